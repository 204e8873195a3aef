#pragma once

#include "community/registrosdjs.h"
#include "tracks/filatema.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class AreaDJs;
class BotonTodoCola;
class ColaVDJ;
class EnOrden;
class ListaTemasDJ;
class MenuReportar;
class Navegacion;
class PuenteVDJ;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTimer;

// Another DJ's shared playlist: a spinner while it loads, the reason when it cannot be shown (and the
// way back to the directory), or its header (owner, title, figures, play in order, all to
// VirtualDJ's queue, copy, follow, like, its web page, report) over its tracks. Follow and like
// change at once and then take the service's answer; without an answer they go back. A new
// playlist is a new screen.
class VistaPlaylistDJ : public QWidget
{
    Q_OBJECT
public:
    struct Modelos
    {
        AreaDJs* a = nullptr;
        EnOrden* orden = nullptr;
        Navegacion* nav = nullptr;
        // Null is VirtualDJ's queue not there.
        ColaVDJ* cola = nullptr;
        PuenteVDJ* puente = nullptr;
        ModelosFila fila;

        static Modelos delPrograma();
    };

    VistaPlaylistDJ(qint64 id, const Modelos& m, QWidget* parent = nullptr);
    explicit VistaPlaylistDJ(qint64 id, QWidget* parent = nullptr);

    qint64 id() const { return m_id; }
    const std::optional<PlaylistDJ>& playlist() const { return m_p; }
    const std::optional<QString>& error() const { return m_error; }
    // Loading, failed or loaded.
    enum class Estado { cargando, error, cargada };
    Estado estado() const;

    // The header, as the walkthroughs' views place it; null until loaded.
    QWidget* cabecera() const { return m_cabecera; }
    ListaTemasDJ* lista() const { return m_lista; }

    // How often the library files are looked at again while the screen shows.
    static constexpr int kRevisarMs = 5000;

    // Shows `p` (as AreaDJs::playlist answers it) without asking the service.
    void mostrar(const PlaylistDJ& p);

    void seguir();
    void gustar();
    void copiar();
    void escucharEnOrden();
    void todoALaCola();

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QCoro::Task<> cargar();
    QCoro::Task<> revisar();
    QCoro::Task<> pedirSeguir(bool nuevo, bool antes, qint64 seguidoresAntes, quint64 vez);
    QCoro::Task<> pedirGusta(bool nuevo, bool antes, qint64 megustaAntes, quint64 vez);
    QCoro::Task<> pedirCopia(PlaylistDJ p);
    QWidget* construirCabecera(const PlaylistDJ& p);
    void actualizarCabecera();

    Modelos m_m;
    qint64 m_id;
    std::optional<PlaylistDJ> m_p;
    std::optional<QString> m_error;
    bool m_pedido = false;
    quint64 m_vezSeguir = 0;
    quint64 m_vezGusta = 0;

    QStackedLayout* m_pila;
    QLabel* m_textoError;
    QWidget* m_cargada = nullptr;
    QWidget* m_cabecera = nullptr;
    ListaTemasDJ* m_lista = nullptr;
    QLabel* m_canciones = nullptr;
    QLabel* m_cifras = nullptr;
    QPushButton* m_escuchar = nullptr;
    BotonTodoCola* m_cola = nullptr;
    QPushButton* m_copiar = nullptr;
    QPushButton* m_seguir = nullptr;
    QPushButton* m_gusta = nullptr;
    QTimer* m_revisar;
};
