/*
 * Hands karaoke's objects to the places other screens left open for them. The small classes in the
 * unnamed namespace are adapters: each implements an interface the other side knows, holds a
 * reference to the mode or to the external screen, and forwards every call without state of its
 * own. instalar looks up the objects that already exist, makes the adapters through programa.crear
 * and connects each to its place. The external screen is made before the two adapters that refer
 * to it, and karaoke is marked as done last, once every place is filled.
 */
#include "karaoke/vistas/instalar.h"

#include "app/avisos.h"
#include "app/preferencias.h"
#include "app/vistas/vireluna.h"
#include "base/programa.h"
#include "companion/ancho/vecinosancho.h"
#include "companion/navegador/listacompa.h"
#include "karaoke/karaokecomun.h"
#include "karaoke/modokaraoke.h"
#include "karaoke/vistas/controleskaraoke.h"
#include "karaoke/vistas/pantallaexterna.h"
#include "karaoke/vistas/sidekaraoke.h"
#include "karaoke/vistas/vistakaraoke.h"
#include "player/vistas/vecinospantallasreproductor.h"
#include "requests/vistas/vecinospeticiones.h"
#include "settings/vistas/vecinosajustes.h"
#include "tracks/vistas/vecinosbuscar.h"
#include "ui/pantallas.h"

namespace partes::pantallasKaraoke {

namespace {

class ModoDeAjustes final : public ModoKaraokeAjustes
{
public:
    explicit ModoDeAjustes(ModoKaraoke& m) : m_m(m) {}
    bool activo() const override { return m_m.activo(); }
    void setActivo(bool activo) override { m_m.setActivo(activo); }

private:
    ModoKaraoke& m_m;
};

class VozDeAjustes final : public VozAjustes
{
public:
    explicit VozDeAjustes(ModoKaraoke& m) : m_m(m) {}
    // The voice's name comes from a static function, so it does not depend on the mode held here.
    QString nombreVoz() const override { return ModoKaraoke::nombreVoz(); }
    // A try-out: a turn's call waiting to end keeps its continuation.
    void decir(const QString& texto) override { m_m.decir(texto); }

private:
    ModoKaraoke& m_m;
};

class MandoDePantalla final : public MandoPantallaExterna
{
public:
    explicit MandoDePantalla(PantallaExterna& pe) : m_pe(pe) {}
    bool activa() const override { return m_pe.activa(); }
    void alternar() override { m_pe.alternar(); }
    QMetaObject::Connection alCambiar(QObject* contexto, std::function<void()> hacer) override
    {
        // With contexto as the receiver, Qt drops the connection when that object is destroyed;
        // the returned connection lets the caller end it sooner.
        return QObject::connect(&m_pe, &PantallaExterna::activaChanged, contexto, std::move(hacer));
    }

private:
    PantallaExterna& m_pe;
};

class LogoDePantalla final : public LogoAjustes
{
public:
    explicit LogoDePantalla(PantallaExterna& pe) : m_pe(pe) {}
    void escogerLogo(QWidget* padre) override { m_pe.escogerLogo(padre); }
    void quitarLogo() override { m_pe.quitarLogo(); }

private:
    PantallaExterna& m_pe;
};

class PiezaControles final : public Pieza
{
public:
    // Each call builds a new widget without a parent, so whoever asks for it has to place it or
    // delete it.
    QWidget* crear() override { return new ControlesKaraoke(); }
};

class PiezaSide final : public Pieza
{
public:
    QWidget* crear() override { return new SideKaraoke(); }
};

} // namespace

void instalar(Programa& programa)
{
    ModoKaraoke& modo = Programa::de<ModoKaraoke>();
    VecinosAjustes& ajustes = Programa::de<VecinosAjustes>();
    ajustes.karaoke.conectar(&programa.crear<ModoDeAjustes>(modo));
    ajustes.voz.conectar(&programa.crear<VozDeAjustes>(modo));

    // One BuscarKaraoke serves both the search screen and the companion's list.
    BuscarKaraoke& buscar = Programa::de<BuscarKaraoke>();
    VecinosBuscar::shared().karaoke.conectar(&buscar);
    Programa::de<ListaCompa>().karaoke.conectar(&buscar);
    VecinosPeticiones::shared().controlesKaraoke.conectar(&programa.crear<PiezaControles>());
    // delPrograma can answer null; the side tab's piece is then not even created.
    if (VecinosAncho* ancho = VecinosAncho::delPrograma())
        ancho->karaoke.conectar(&programa.crear<PiezaSide>());
    pantallas::registrar(Seccion::Caso::karaoke,
                         [](const Seccion&, pantallas::Contexto&) -> QWidget* { return new VistaKaraoke(); });

    // The external screen: the player bar's button and the settings window's logo row.
    Vireluna& vireluna = Programa::de<Vireluna>();
    // The main window is looked up through the lambda each time the screen opens, not now. The
    // lambda keeps a reference to vireluna, which must therefore outlive its calls. With no
    // content factory given, the window shows VistaPantallaExterna.
    PantallaExterna& pantalla = programa.crear<PantallaExterna>(
        Programa::de<Preferencias>(), Programa::de<Avisos>(),
        [&vireluna]() -> QWidget* { return vireluna.ventanaPrincipal(); });
    VecinosPantallasReproductor::shared().pantalla.conectar(&programa.crear<MandoDePantalla>(pantalla));
    ajustes.logo.conectar(&programa.crear<LogoDePantalla>(pantalla));
    // The venue's specials come with the DJ card.
    programa.marcar(Parte::karaoke);
}

} // namespace partes::pantallasKaraoke
