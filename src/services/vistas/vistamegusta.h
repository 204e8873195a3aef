#pragma once

#include "playlists/vistas/modelosplaylists.h"
#include "services/listamegusta.h"
#include "window/vecinosventana.h"

#include <QWidget>

#include <functional>

class BotonTodoCola;
class Descargas;
class ListaTemas;
class MeGusta;
class Preferencias;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class QToolButton;

// Over the likes list while it is empty: the heart, why it is empty, and the dashed outline while
// tracks hover over it.
class VaciaMeGusta : public QWidget
{
    Q_OBJECT
public:
    explicit VaciaMeGusta(QWidget* parent = nullptr);
    void setSinNada(bool sinNada);
    void setEncima(bool encima);
    bool encima() const { return m_encima; }
    QString titulo() const;
    bool muestraPista() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* m_titulo;
    QLabel* m_pista;
    bool m_encima = false;
};

// The member's likes: a heading that counts them all, play and shuffle, VirtualDJ's queue, a
// playlist, a search and three orders over the rows. It keeps nothing but the search: the list
// follows the store, and each show asks for a sync.
class VistaMeGusta : public QWidget
{
    Q_OBJECT
public:
    explicit VistaMeGusta(MeGusta& mg, Preferencias& pref, const ModelosPlaylists& m = ModelosPlaylists::delPrograma(),
                          QWidget* parent = nullptr);

    // The tracks on show, in their order.
    const QList<Tema>& lista();
    // Plays the list (a copy shuffled when `aleatorio`): its first track to a free deck while
    // VirtualDJ is connected in companion mode, else in the player from this screen.
    void tocar(bool aleatorio);
    // Likes what a drop brings, one track at a time in drop order.
    void soltarAqui(const QMimeData& datos, bool nuestro);
    void llenarMenuPlaylists(QMenu& menu);

    // The parts tests look at.
    QLabel* etiquetaCuenta() const { return m_cuenta; }
    QPushButton* botonTocar() const { return m_tocar; }
    QPushButton* botonAleatorio() const { return m_aleatorio; }
    BotonTodoCola* botonCola() const { return m_cola; }
    QToolButton* botonPlaylist() const { return m_playlist; }
    QLineEdit* campoBuscar() const { return m_buscar; }
    QComboBox* selectorOrden() const { return m_orden; }
    ListaTemas* listaTemas() const { return m_lista; }
    VaciaMeGusta* vacia() const { return m_vacia; }
    const listaMeGusta::Cache& cache() const { return m_cache; }

    // Shuffles for "Aleatorio"; tests pass a fixed one.
    std::function<void(QList<Tema>&)> barajar;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void actualizar();
    void colocarVacia();
    QString orden() const;
    bool acepta(const QMimeData* datos) const;
    void setEncima(bool encima);

    MeGusta& m_mg;
    Preferencias& m_pref;
    ModelosPlaylists m_m;
    listaMeGusta::Cache m_cache;

    QLabel* m_cuenta;
    QPushButton* m_tocar;
    QPushButton* m_aleatorio;
    BotonTodoCola* m_cola = nullptr;
    QToolButton* m_playlist;
    QLineEdit* m_buscar;
    QToolButton* m_limpiar;
    QComboBox* m_orden;
    ListaTemas* m_lista;
    VaciaMeGusta* m_vacia;
};

// The main window's side of the likes: the start of their sync, and the sidebar row's drops, liked
// one by one in drop order, each with its note.
class MeGustaDeVentana final : public MeGustaVentana
{
public:
    MeGustaDeVentana(MeGusta& mg, Descargas& dl) : m_mg(mg), m_dl(dl) {}
    void arrancarMeGusta() override;
    QStringList tiposSoltar() const override;
    bool soltarEnMeGusta(const QMimeData& datos) override;

private:
    MeGusta& m_mg;
    Descargas& m_dl;
};
