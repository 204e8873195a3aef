#pragma once

#include "base/vecino.h"
#include "companion/colocacion.h"
#include "records/tema.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWindow>

#include <chrono>
#include <optional>

class EstadoVecinos;
class Navegacion;
class Preferencias;
class PuenteVDJ;
class Reproductor;
namespace plataforma {
struct VentanaListada;
}

// The wide companion's central list, as the keys ask for its chosen row's track.
class SeleccionCompa
{
public:
    virtual ~SeleccionCompa() = default;
    virtual std::optional<Tema> seleccion() const = 0;
};

// Companion mode: the program's own main window turned into a companion of VirtualDJ and back. No
// second window is made: the same one is resized, kept over the others, shown on every desktop and
// hidden while VirtualDJ is, then put back where it was. While VirtualDJ runs the companion is wide
// and covers VirtualDJ's browser band, its whole window or a frame the member chose, following it
// once a second; otherwise it is a column at the right edge of the screen. While wide, Ctrl+Shift+V
// makes it see-through from any program.
//
// The window system is reached through plataforma::Ventanas and plataforma::AtajoGlobal, read at
// each use so that tests can install theirs; the follow tick and the short waits run on the
// program's clock.
class Modo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool compa READ compa NOTIFY compaChanged)
    Q_PROPERTY(bool ancho READ ancho NOTIFY anchoChanged)
    Q_PROPERTY(bool mirando READ mirando NOTIFY mirandoChanged)
public:
    static constexpr std::chrono::milliseconds kTick{1000};
    static constexpr std::chrono::milliseconds kAsentar{300};
    static constexpr std::chrono::milliseconds kVolverPantallaCompleta{500};

    static Modo& shared();
    Modo(PuenteVDJ& puente, Reproductor& reproductor, Navegacion& nav, EstadoVecinos& estado, Preferencias& prefs,
         QObject* parent = nullptr);
    ~Modo() override;

    // --- Published state ------------------------------------------------------------------------
    bool compa() const { return m_compa; }
    // Wide over VirtualDJ (it runs); false is the compact column.
    bool ancho() const { return m_ancho; }
    // Look-through: see-through and letting clicks pass.
    bool mirando() const { return m_mirando; }
    // Kept over other windows while in companion mode (the setting "companeroEncima").
    bool encima() const;
    void setEncima(bool v);
    // "navegador", "todo" or "libre" (the setting "companeroTapar").
    QString tapar() const;

    // The window used as companion. The main window hands it over when it is first shown; it is
    // kept while it lives.
    QWindow* ventana() const { return m_ventana; }
    void fijarVentana(QWindow* ventana);

    // --- Operations ------------------------------------------------------------------------------
    void entrar();
    void salir();
    void alternar();
    // Wide or compact again, as VirtualDJ runs or not (the bridge calls it when that changes).
    void recolocar();
    // Covers VirtualDJ as `modo` says ("navegador", "todo", "libre") from now on.
    void taparVDJ(const QString& modo);
    // Brings back the window hidden because VirtualDJ was; true when it did.
    bool traerSiEscondida();
    // Hides the window as if VirtualDJ had become invisible (the walkthroughs).
    void esconderParaPrueba();
    void mirar(bool on);
    void alternarMirar();

    // --- VirtualDJ's window --------------------------------------------------------------------
    // The frame of VirtualDJ's main window; nothing when it does not run or shows none that is
    // readable.
    std::optional<QRect> ventanaVDJ();
    // Whether VirtualDJ shows a main window on screen; nothing when it does not run or the window
    // list cannot be read.
    std::optional<bool> vdjALaVista();

    // --- Inner state, for tests -------------------------------------------------------------------
    bool escondido() const { return m_escondido; }
    bool colocando() const { return m_colocando; }
    bool siguiendo() const { return m_siguiendo != 0; }
    bool conAtajo() const { return m_atajo; }
    const std::optional<QRect>& marcoGuardado() const { return m_marco; }

    // The desktop's screens, the primary first.
    static QList<colocacion::Pantalla> pantallas();

    // The companion browser's list; until it exists no row is chosen there.
    Vecino<SeleccionCompa> lista{"Modo.lista", Parte::navegadorCompa};

Q_SIGNALS:
    void compaChanged();
    void anchoChanged();
    void mirandoChanged();

private:
    void setCompa(bool v);
    void setAncho(bool v);
    void setMirando(bool v);
    void colocar(QWindow& w);
    void prepararAncho(QWindow& w);
    void soltarAncho(QWindow& w);
    void vigilar(QWindow& w);
    void alMoverse();
    void tick();
    void seguirVDJ();
    void registrarAtajo();
    void aplicarNivel();
    void verTransparente(QWindow& w, bool on);
    void fijarMarco(QWindow& w, const QRect& marco);
    void delante(QWindow& w);
    void mostrar(QWindow& w);
    QRect marcoSobreVDJ(QWindow& w, bool todo, const std::optional<QRect>& vdj);
    // The window list while VirtualDJ runs; nothing when it does not or the list cannot be read.
    std::optional<QList<plataforma::VentanaListada>> listaConVDJ();
    std::optional<qint64> pidVDJ(const QList<plataforma::VentanaListada>& lista);
    QCoro::Task<> seguir(quint64 vuelta);
    QCoro::Task<> asentar(quint64 numero);
    QCoro::Task<> volverAPantallaCompleta(QPointer<QWindow> w);

    PuenteVDJ& m_puente;
    Reproductor& m_reproductor;
    Navegacion& m_nav;
    EstadoVecinos& m_estado;
    Preferencias& m_prefs;

    bool m_compa = false;
    bool m_ancho = false;
    bool m_mirando = false;
    // The follow tick's run (0: wide mode not prepared); a newer run ends an older one.
    quint64 m_siguiendo = 0;
    quint64 m_vueltas = 0;
    // The key is held.
    bool m_atajo = false;
    QPointer<QWindow> m_ventana;
    // The frame when companion mode was entered.
    std::optional<QRect> m_marco;
    // A placement of this model is under way: its own moves are not the member's.
    bool m_colocando = false;
    quint64 m_colocaciones = 0;
    // The frame this model last asked for; a window manager may report it late.
    std::optional<QRect> m_pedido;
    QPointer<QWindow> m_vigilada;
    bool m_moviendose = false;
    bool m_escondido = false;
    bool m_eraPantallaCompleta = false;
    // Waiting for the window to leave full screen before entering.
    bool m_esperandoNormal = false;
    // The window was asked onto every desktop.
    bool m_enTodos = false;
    // Look-through hid the window (no compositor to make it see-through).
    bool m_ocultaParaMirar = false;
    // The window chosen last time, and the last process confirmed as VirtualDJ.
    std::optional<quint32> m_ultimaVentanaVDJ;
    qint64 m_pidVDJVisto = 0;
};
