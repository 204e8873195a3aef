#pragma once

#include "records/playlistvireluna.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class Catalogo;
class Cola;
class DatosInicio;
class Descargas;
class EstanteFavoritos;
class EtiquetaRecortada;
class FavoritosExplorar;
class FilaTop;
class LoNuevo;
class Navegacion;
class Portadas;
class QImage;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class Reproductor;

// Opens, once per run, the house playlist named by the developer variable "VRLN_ABRIR_PLAYLIST" when
// the home page finds it; after that the back button reaches the home page as usual.
class AbrirAlArrancar
{
public:
    explicit AbrirAlArrancar(QString id) : m_id(std::move(id)) {}
    const QString& id() const { return m_id; }
    bool hecho() const { return m_hecho || m_id.isEmpty(); }
    void marcar() { m_hecho = true; }

private:
    QString m_id;
    bool m_hecho = false;
};

// The home section: one scrolling column of shelves (the chart's number one, the chart, the weekly
// lists, the house playlists split by where they were copied from, the most-downloaded tracks and the
// stores with new music). While a house playlist is open it shows that playlist's screen instead and
// keeps its own data for the way back. Each time the page comes on screen it loads its data again;
// what arrives after it went away is dropped.
class VistaInicio : public QWidget
{
    Q_OBJECT
public:
    struct Modelos
    {
        Catalogo& cat;
        Reproductor& rep;
        Navegacion& nav;
        Cola& cola;
        LoNuevo& nuevo;
        Portadas& por;
        FavoritosExplorar& favs;
        Descargas& dl;
        static Modelos compartidos();
    };

    explicit VistaInicio(std::function<void()> verAnuncios = {}, QWidget* parent = nullptr);
    VistaInicio(std::function<void()> verAnuncios, const Modelos& modelos, QWidget* parent = nullptr);
    ~VistaInicio() override;

    const DatosInicio& datos() const { return *m_datos; }
    bool verTodo() const { return m_verTodo; }
    // `imagen` filled into `tamano` (cut like a cover) and blurred by about `radio` pixels.
    static QImage difuminar(const QImage& imagen, const QSize& tamano, qreal radio);
    // The header's line while the chart could not be loaded though the network is up.
    static QString textoTopFallido();
    static QString textoTopSinRed();
    // The home page's column, or the open playlist's screen.
    QWidget* mostrada() const;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void seguirPlaylist();
    void alMostrarse();
    void cargar();
    void abrirDelEntorno();
    void ponerCabecera();
    void ponerEstantes();
    void ponerBuscando();
    // The chart item whose track the queue is looking for, while it plays the chart.
    std::optional<qint64> buscandoEnTop() const;
    void tocarTop(const TopItem& item);
    QWidget* filaPlaylists(const QList<PlaylistVireluna>& pls);
    QWidget* estanteTop();
    QWidget* estanteTiendas();

    std::function<void()> m_verAnuncios;
    Modelos m_m;
    DatosInicio* m_datos;
    bool m_verTodo = false;
    QStackedLayout* m_pila;
    QScrollArea* m_pagina;
    QWidget* m_playlist = nullptr;
    QVBoxLayout* m_columna;
    QWidget* m_estantes = nullptr;
    EstanteFavoritos* m_favoritos;
    // The followed DJs' shelf, while its part lends one.
    QWidget* m_djs = nullptr;
    class FondoCabecera* m_fondo;
    class Portada* m_portada;
    QLabel* m_numeroUno;
    EtiquetaRecortada* m_tituloUno;
    QLabel* m_artistaUno;
    QPushButton* m_tocar;
    QPushButton* m_hot;
    QList<FilaTop*> m_filasTop;
};
