/*
 * Plugs the announcements, the staff messages, the day's counters and the likes into the window,
 * the home page, the rows and the other places that show them. Each small class here implements an
 * interface of one such place and forwards to the model it refers to, so that place needs to know
 * only the interface. The two instalar() functions fetch the shared objects, create these adapters
 * through Programa, connect them, register the screens and mark each part once its pieces are in
 * place.
 */
#include "services/vistas/instalar.h"

#include "app/vistas/vecinospantallasapp.h"
#include "app/vistas/vireluna.h"
#include "app/comandos.h"
#include "app/preferencias.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "companion/navegador/listacompa.h"
#include "player/vistas/vecinospantallasreproductor.h"
#include "home/vistas/vecinosinicio.h"
#include "services/anuncios.h"
#include "services/medidor.h"
#include "services/megusta.h"
#include "services/mensajes.h"
#include "services/vistas/avisoinicio.h"
#include "services/vistas/botonmegusta.h"
#include "services/vistas/medidorhoy.h"
#include "services/vistas/vistamegusta.h"
#include "services/vistas/vistaanuncios.h"
#include "services/vistas/vistamensaje.h"
#include "tracks/vecinosfila.h"
#include "ui/pantallas.h"
#include "window/vecinosventana.h"

#include <QApplication>
#include <QMainWindow>

namespace partes::pantallasServicios {

namespace {

class AnunciosDeVentana final : public AnunciosVentana
{
public:
    explicit AnunciosDeVentana(Anuncios& an) : m_an(an) {}
    QCoro::Task<> cargarAnuncios() override { return m_an.cargar(); }

private:
    Anuncios& m_an;
};

class AvisoDelInicio final : public PiezaAviso
{
public:
    explicit AvisoDelInicio(Anuncios& an) : m_an(an) {}
    // The banner is made without a parent: whoever asks for it has to place it.
    QWidget* crear(std::function<void()> abrir) override { return new AvisoInicio(m_an, std::move(abrir)); }

private:
    Anuncios& m_an;
};

class MensajesDeVentana final : public MensajesVentana
{
public:
    explicit MensajesDeVentana(Mensajes& m) : m_m(m) {}
    QDialog* hojaMensaje(QWidget* padre) override
    {
        // Null tells the window there is no sheet to open; the check also makes the dereference
        // below valid.
        if (!m_m.actual())
            return nullptr;
        return new VistaMensaje(*m_m.actual(), m_m, padre);
    }
    void cerrarMensaje() override { m_m.cerrar(); }

private:
    Mensajes& m_m;
};

class PiezaMedidor final : public Pieza
{
public:
    // The default constructor finds the shared model and account by itself, so this adapter holds
    // nothing.
    QWidget* crear() override { return new MedidorHoy(); }
};

} // namespace

void instalar(Programa& programa)
{
    Anuncios& anuncios = Programa::de<Anuncios>();
    Mensajes& mensajes = Programa::de<Mensajes>();
    VecinosVentana& ventana = Programa::de<VecinosVentana>();

    ventana.anuncios.conectar(&programa.crear<AnunciosDeVentana>(anuncios));
    // The home page is looked up and may be absent; the banner is then left out and the rest is
    // installed all the same.
    if (VecinosInicio* inicio = VecinosInicio::buscar())
        inicio->aviso.conectar(&programa.crear<AvisoDelInicio>(anuncios));
    pantallas::registrar(Seccion::Caso::anuncios,
                         [](const Seccion&, pantallas::Contexto&) -> QWidget* { return new VistaAnuncios(); });
    programa.marcar(Parte::anuncios);

    ventana.mensajes.conectar(&programa.crear<MensajesDeVentana>(mensajes));
    // A new message bounces the window once, as an eviction does.
    Vireluna& vireluna = Programa::de<Vireluna>();
    // `vireluna` is also the connection's context, so the captured reference is not used after it
    // is gone. The main window is asked for at each signal because there may be none at that
    // moment. Mensajes sets the message before it emits, so the sheet's contents are ready by
    // then.
    QObject::connect(&mensajes, &Mensajes::atencion, &vireluna, [&vireluna] {
        if (QMainWindow* principal = vireluna.ventanaPrincipal())
            QApplication::alert(principal, 1000);
    });
    programa.marcar(Parte::mensajes);

    VecinosPantallasApp::shared().medidor.conectar(&programa.crear<PiezaMedidor>());
    programa.marcar(Parte::medidor);
}

} // namespace partes::pantallasServicios

namespace partes::pantallasMeGusta {

namespace {

class MandoDeMeGusta final : public MandoMeGusta
{
public:
    explicit MandoDeMeGusta(MeGusta& mg) : m_mg(mg) {}
    void alternarMeGusta(const Tema& tema) override { m_mg.alternar(tema); }

private:
    MeGusta& m_mg;
};

class CorazonDeBarra final : public PiezaMeGusta
{
public:
    explicit CorazonDeBarra(MeGusta& mg) : m_mg(mg) {}
    // The size comes from the caller here, while the rows' heart below keeps its default of 12.5.
    QWidget* crear(const Tema& tema, qreal lado) override { return new CorazonMeGusta(m_mg, tema, lado); }

private:
    MeGusta& m_mg;
};

class MeGustaDeCompa final : public MeGustaCompa
{
public:
    explicit MeGustaDeCompa(MeGusta& mg) : m_mg(mg) {}
    // Asks the store on each call, so the list is as current as the likes are.
    QList<Tema> temas() const override { return m_mg.temas(); }

private:
    MeGusta& m_mg;
};

} // namespace

void instalar(Programa& programa)
{
    MeGusta& mg = Programa::de<MeGusta>();
    Programa::de<VecinosVentana>().meGusta.conectar(&programa.crear<MeGustaDeVentana>(mg, Programa::de<Descargas>()));
    Programa::de<Comandos>().meGusta.conectar(&programa.crear<MandoDeMeGusta>(mg));
    VecinosFila& filas = Programa::de<VecinosFila>();
    // One heart object serves all the rows: it is given the track with each call and keeps none of
    // its own.
    filas.meGusta.conectar(&programa.crear<BotonMeGusta>(mg));
    filas.opcionMeGusta.conectar(&programa.crear<OpcionMeGusta>(mg));
    // The rows' heart has no signal of its own, so without this a like made elsewhere would show
    // only at the rows' next repaint.
    QObject::connect(&mg, &MeGusta::itemsChanged, &filas, &VecinosFila::repintar);
    Programa::de<VecinosPantallasReproductor>().meGusta.conectar(&programa.crear<CorazonDeBarra>(mg));
    Programa::de<ListaCompa>().meGusta.conectar(&programa.crear<MeGustaDeCompa>(mg));
    // Nothing is captured: the store and the preferences are looked up when the screen is built,
    // not now.
    pantallas::registrar(Seccion::Caso::meGusta, [](const Seccion&, pantallas::Contexto&) -> QWidget* {
        return new VistaMeGusta(Programa::de<MeGusta>(), Programa::de<Preferencias>());
    });
    programa.marcar(Parte::meGusta);
}

} // namespace partes::pantallasMeGusta
