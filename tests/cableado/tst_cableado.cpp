#include "admin/admin.h"
#include "admin/vistas/vistaadmdj.h"
#include "app/accesoadmin.h"
#include "app/avisos.h"
#include "app/claves.h"
#include "app/comandos.h"
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/estadovecinos.h"
#include "app/informacion.h"
#include "app/llavero.h"
#include "app/navegacion.h"
#include "app/vistas/menus.h"
#include "app/vistas/vireluna.h"
#include "base/programa.h"
#include "base/turnos.h"
#include "base/vecino.h"
#include "catalogue/ajustes.h"
#include "catalogue/descargas.h"
#include "catalogue/motor.h"
#include "catalogue/vistas/vecinospantallascatalogo.h"
#include "companion/ancho/companeroancho.h"
#include "companion/ancho/franjadecks.h"
#include "companion/ancho/sideinfo.h"
#include "companion/ancho/sideview.h"
#include "companion/navegador/listacompa.h"
#include "companion/navegador/vistas/listacentro.h"
#include "companion/columna/ventanacompanero.h"
#include "companion/navegador/vistas/arbolcarpetas.h"
#include "companion/peticiones/peticionescompactas.h"
#include "requests/vistas/listapeticiones.h"
#include "community/vistas/vecinoscomunidad.h"
#include "community/vistas/vistaareadjs.h"
#include "community/vistas/vistaperfildj.h"
#include "community/vistas/vistaplaylistdj.h"
#include "home/vistas/vecinosinicio.h"
#include "home/vistas/vistaexplorar.h"
#include "home/vistas/vistafiltro.h"
#include "console/estilovdj.h"
#include "install/actualizador.h"
#include "install/desinstalador.h"
#include "install/vistas/vistadesinstalar.h"
#include "install/pluginvdj.h"
#include "install/vistas/avisopluginvdj.h"
#include "install/vistas/estadosinpuente.h"
#include "install/vistas/filapluginvdj.h"
#include "install/vistas/hojaqueesplugin.h"
#include "companion/ancho/vecinosancho.h"
#include "companion/cola/seccioncolavdj.h"
#include "console/vistas/mixervdj.h"
#include "support/dialogos_abiertos.h"
#include "install/vistas/avisoactualizacion.h"
#include "karaoke/karaokecomun.h"
#include "karaoke/modokaraoke.h"
#include "karaoke/vecinospantalla.h"
#include "karaoke/vistas/controleskaraoke.h"
#include "karaoke/vistas/franjakaraoke.h"
#include "karaoke/vistas/pantallaexterna.h"
#include "karaoke/vistas/vistapantallaexterna.h"
#include "karaoke/vistas/sidekaraoke.h"
#include "karaoke/vistas/vistakaraoke.h"
#include "player/reproductor.h"
#include "player/vistas/haciavdj.h"
#include "player/vistas/vecinospantallasreproductor.h"
#include "playlists/misplaylists.h"
#include "requests/peticiones.h"
#include "requests/vistas/vecinospeticiones.h"
#include "requests/vistas/vistapeticiones.h"
#include "services/webs/perfilesweb.h"
#include "settings/vistas/vecinosajustes.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/nucleo_prueba.h"
#include "support/programa_lanzado.h"
#include "support/servicio_admin.h"
#include "support/sesion_prueba.h"
#include "support/temas.h"
#include "tracks/vecinosfila.h"
#include "tracks/vistas/vecinosbuscar.h"
#include "ui/pantallas.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/carpetasvdj.h"
#include "vdj/library/mivirtualdj.h"
#include "venues/tarjetaestado.h"
#include "venues/venues.h"
#include "venues/vistas/selectorvenue.h"
#include "venues/vistas/vistatarjeta.h"
#include "window/vecinosventana.h"
#include "window/ventanaprincipal.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace std::chrono_literals;

namespace {
// What a part still being built already lends: nothing today, every part being in.
const QStringList kAdelantados;
} // namespace

// Runs the same wiring as the program, in a temporary home, and checks that every part installed
// has its neighbours connected: a neighbour left null here is a part that forgot to wire itself,
// not a part still to come.
class TstCableado : public QObject
{
    Q_OBJECT
    // What the launch asks of the service (the plugins' packages among it) stays on this machine.
    ServicioFalso m_servicio;
    std::unique_ptr<ProgramaLanzado> m_lanzado;

private Q_SLOTS:
    // The launch order asks the service (plugin packages, song requests): the fake answers it, and
    // every other address leads to a closed port, never past this machine.
    void initTestCase()
    {
        QVERIFY(prueba::cerrarAfuera());
        QVERIFY(prueba::arrancarServicio(m_servicio));
    }

    void init()
    {
        m_lanzado = std::make_unique<ProgramaLanzado>(ProgramaLanzado::Opciones{.nombre = QStringLiteral("vireluna-cableado-")});
        m_lanzado->instalar();
    }
    void cleanup() { m_lanzado.reset(); }

    void partesEnOrden()
    {
        const QList<Parte> esperadas{Parte::nucleo,       Parte::instalacion,       Parte::catalogo,
                                     Parte::reproductor,  Parte::puente,            Parte::biblioteca,
                                     Parte::carpetasVDJ,  Parte::consola,           Parte::arrastreConsola,
                                     Parte::acople,       Parte::inicio,            Parte::navegadorCompa, Parte::energia,
                                     Parte::interfaz,     Parte::pistas,            Parte::pantallasApp,
                                     Parte::pantallasCatalogo, Parte::pantallasReproductor, Parte::buscar,
                                     Parte::ventana,      Parte::colaVDJ,           Parte::compa,
                                     Parte::misPlaylists, Parte::sets,              Parte::anuncios,
                                     Parte::mensajes,     Parte::medidor,           Parte::meGusta,
                                     Parte::admin,          Parte::ventanaAjustes,    Parte::comunidad,
                                     Parte::karaoke,        Parte::tarjetaDJ,         Parte::peticiones,
                                     Parte::venues,
                                     Parte::informes,
                                     Parte::webs,
                                     Parte::actualizador,   Parte::plugins,           Parte::guiones};
        QCOMPARE(m_lanzado->programa().partes(), esperadas);
    }

    void vecinosDeLasPartesInstaladasConectados()
    {
        QStringList sueltos;
        int vistos = 0;
        for (const Costura* c : Costura::vivas()) {
            if (!m_lanzado->programa().instalada(c->proveedor()))
                continue;
            ++vistos;
            if (!c->conectada())
                sueltos << QString::fromLatin1(c->nombre()) + QStringLiteral(" (") + nombreDe(c->proveedor()) + u')';
        }
        QVERIFY2(sueltos.isEmpty(), qPrintable(sueltos.join(QStringLiteral(", "))));
        // The check saw the neighbours of the parts that exist.
        QVERIFY(vistos > 0);
    }

    void vecinosDePartesPorVenirNulos()
    {
        // A part that does not exist lends nothing: its neighbours stay null, visibly. What a part
        // being built already lends is connected, every one of them.
        QStringList adelantados;
        for (const Costura* c : Costura::vivas()) {
            if (m_lanzado->programa().instalada(c->proveedor()))
                continue;
            const QString nombre = QString::fromLatin1(c->nombre());
            if (kAdelantados.contains(nombre)) {
                QVERIFY2(c->conectada(), c->nombre());
                adelantados << nombre;
            } else {
                QVERIFY2(!c->conectada(), c->nombre());
            }
        }
        adelantados.sort();
        QStringList esperados = kAdelantados;
        esperados.sort();
        QCOMPARE(adelantados, esperados);
    }

    // Karaoke mode comes back on as it was left, steering the player before any track; VirtualDJ's
    // new file on air reaches it, and the settings window's switch turns it off.
    void modoKaraokeEnElPrograma()
    {
        m_lanzado->cerrar();
        QSettings().setValue(QStringLiteral("pantallaKaraoke"), true);
        m_lanzado->instalar();
        ModoKaraoke& modo = Programa::de<ModoKaraoke>();
        QVERIFY(modo.activo());
        QVERIFY(Programa::de<Reproductor>().director);
        const QJsonObject turno{{QStringLiteral("id"), QStringLiteral("A")},
                                {QStringLiteral("estado"), QStringLiteral("en_cola")},
                                {QStringLiteral("tipo"), QStringLiteral("karaoke")},
                                {QStringLiteral("nombre"), QStringLiteral("Ana")},
                                {QStringLiteral("titulo"), QStringLiteral("Amapola")}};
        Programa::de<Peticiones>().aplicar(QJsonObject{{QStringLiteral("peticiones"), QJsonArray{turno}}});
        QCOMPARE(modo.cola().size(), 1);
        DeckVDJ deck;
        deck.deck = 1;
        deck.titulo = QStringLiteral("Amapola");
        deck.ruta = QStringLiteral("/vdj/amapola.mp4");
        Q_EMIT Programa::de<PuenteVDJ>().empezoEnAire(deck);
        QCOMPARE(modo.enVDJ() ? modo.enVDJ()->id : QString(), QStringLiteral("A"));
        // The requests model reaches the mode: the requests screen shows the singer on stage, and
        // its header holds the mode's controls.
        Peticiones& pet = Programa::de<Peticiones>();
        QVERIFY(pet.karaoke);
        QVERIFY(pet.karaoke->activo());
        QCOMPARE(pet.karaoke->actual() ? pet.karaoke->actual()->id : QString(), QStringLiteral("A"));
        QVERIFY(pet.karaoke->cantando());
        auto pantalla = std::make_unique<VistaPeticiones>();
        pantalla->resize(900, 700);
        pantalla->show();
        const auto quienCanta = [&pantalla]() -> QString {
            const auto* l = pantalla->findChild<QLabel*>(QStringLiteral("quienCanta"));
            return l ? l->text() : QString();
        };
        QCOMPARE(quienCanta(), QStringLiteral("Ahora canta: Ana"));
        QVERIFY(pantalla->findChild<ControlesKaraoke*>());
        // The searches' view of karaoke is one object, the same the requests model reads.
        QVERIFY(VecinosBuscar::shared().karaoke);
        QCOMPARE(VecinosBuscar::shared().karaoke.get(), Programa::de<ListaCompa>().karaoke.get());
        QCOMPARE(pet.karaoke->poolListo(), VecinosBuscar::shared().karaoke->poolListo());
        Tema microfono;
        microfono.titulo = QStringLiteral("🎤 Amapola");
        QCOMPARE(pet.karaoke->comoKaraoke(microfono), VecinosBuscar::shared().karaoke->comoKaraoke(microfono));
        QCOMPARE(pet.karaoke->comoKaraoke(microfono).titulo, QStringLiteral("Amapola"));
        // The karaoke section has its page.
        TextoBusqueda q;
        pantallas::Contexto contexto{q, Navegacion::shared(), {}};
        std::unique_ptr<QWidget> seccion(pantallas::crear(Seccion::de(Seccion::Caso::karaoke), contexto));
        QVERIFY(qobject_cast<VistaKaraoke*>(seccion.get()));
        // The wide companion's side panel has its karaoke tab.
        QVERIFY(VecinosAncho::delPrograma()->karaoke);
        std::unique_ptr<QWidget> tab(VecinosAncho::delPrograma()->karaoke->crear());
        QVERIFY(qobject_cast<SideKaraoke*>(tab.get()));
        // The player bar's button opens the external screen, with its content on the program's
        // models (the banner over karaoke mode); the settings' logo row stores the screen's logo;
        // the venue model lends it its logo.
        MandoPantallaExterna* mando = VecinosPantallasReproductor::shared().pantalla.get();
        QVERIFY(mando);
        QVERIFY(!mando->activa());
        mando->alternar();
        QVERIFY(mando->activa());
        QVERIFY(PantallaExterna::shared().activa());
        auto* contenido = PantallaExterna::shared().ventana()->findChild<VistaPantallaExterna*>();
        QVERIFY(contenido);
        QVERIFY(contenido->franja()->muestra());
        mando->alternar();
        QVERIFY(!PantallaExterna::shared().activa());
        PantallaExterna::shared().setLogo(QStringLiteral("/tmp/logo.png"));
        VecinosAjustes::shared().logo->quitarLogo();
        QCOMPARE(QSettings().value(QStringLiteral("pantallaLogo")).toString(), QString());
        QVERIFY(VecinosPantalla::shared().logoVenue);
        QVERIFY(VecinosPantalla::shared().logoVenue->logo().isNull());

        VecinosAjustes::shared().karaoke->setActivo(false);
        QVERIFY(!modo.activo());
        // The screen follows the mode switched off elsewhere.
        QTRY_VERIFY(quienCanta().isEmpty());
        pantalla.reset();
        QVERIFY(!Programa::de<Reproductor>().director);
        QCOMPARE(QSettings().value(QStringLiteral("pantallaKaraoke")).toBool(), false);
    }

    void primeraVentanaEsperaLaSesion_data()
    {
        QTest::addColumn<bool>("conSesion");
        // What the settings remember of the store: -1 nothing yet, 0 no session, 1 a session.
        QTest::addColumn<int>("recuerdo");
        QTest::addColumn<bool>("espera");
        QTest::newRow("con sesión") << true << 1 << true;
        QTest::newRow("con sesión, sin recuerdo") << true << -1 << true;
        QTest::newRow("sin sesión, sin recuerdo") << false << -1 << true;
        QTest::newRow("sin sesión, recordada") << false << 0 << false;
        // The store gained a session behind the program's back: the sign-in screen first, then it.
        QTest::newRow("sesión no recordada") << true << 0 << false;
    }
    void primeraVentanaEsperaLaSesion()
    {
        QFETCH(bool, conSesion);
        QFETCH(int, recuerdo);
        QFETCH(bool, espera);
        // A store that answers late: the program is built meanwhile; the window waits for the answer
        // unless the store last said it held no session.
        m_lanzado->cerrar();
        m_lanzado->secretos().retenerLecturas();
        if (conSesion)
            m_lanzado->ponerSesion("a");
        QSettings ajustes;
        if (recuerdo < 0)
            ajustes.remove(QLatin1String(claves::sesionEnLlavero.nombre));
        else
            ajustes.setValue(QLatin1String(claves::sesionEnLlavero.nombre), recuerdo == 1);
        ajustes.sync();
        m_lanzado->instalar();
        QApplication::setWindowIcon(QIcon());
        m_lanzado->lanzar();
        Vireluna& vireluna = Programa::de<Vireluna>();
        QCoreApplication::processEvents();
        QCOMPARE(m_lanzado->secretos().lecturasRetenidas(), 1);
        QCOMPARE(vireluna.ventanaPrincipal() == nullptr, espera);
        std::unique_ptr<QSignalSpy> modos;
        if (!espera) {
            auto* ventana = vireluna.ventanaPrincipal()->findChild<VentanaPrincipal*>();
            QVERIFY(ventana);
            QCOMPARE(ventana->modo(), VentanaPrincipal::Modo::fuera);
            modos = std::make_unique<QSignalSpy>(ventana, &VentanaPrincipal::modoChanged);
        }

        m_lanzado->secretos().soltarLecturas();
        QTRY_VERIFY(vireluna.ventanaPrincipal());
        auto* ventana = vireluna.ventanaPrincipal()->findChild<VentanaPrincipal*>();
        QVERIFY(ventana);
        QTRY_COMPARE(ventana->modo(), conSesion ? VentanaPrincipal::Modo::completa : VentanaPrincipal::Modo::fuera);
        // The right screen from the first frame on: never the other one first, unless the store
        // gained a session the settings did not know of.
        if (!modos)
            modos = std::make_unique<QSignalSpy>(ventana, &VentanaPrincipal::modoChanged);
        QTest::qWait(50);
        QTRY_COMPARE(modos->count(), !espera && conSesion ? 1 : 0);
        // What the store answered is remembered for the next start.
        QCOMPARE(Llavero::haySesion(), std::optional<bool>(conSesion));
        // The icon follows the first frame.
        QTRY_VERIFY(!QApplication::windowIcon().isNull());
    }

    void formasDeLaBibliotecaSonLasDeLaConsola()
    {
        // The library's key filter asks the console's own rules.
        MiVirtualDJ& biblioteca = Programa::de<MiVirtualDJ>();
        QVERIFY(biblioteca.formas);
        QCOMPARE(biblioteca.formas->formas(QStringLiteral("8A")), EstiloVDJ::formas(QStringLiteral("8A")));
        QVERIFY(biblioteca.formas->formas(QStringLiteral("8A")).contains(QStringLiteral("Am")));
    }

    void laColaDeVirtualDJLlegaALasPantallas()
    {
        ColaVDJ& cola = ColaVDJ::shared();
        QVERIFY(prueba::terminar(cola.esperarCarga()));
        QVERIFY(cola.pregunta);
        // The hand-off and the menu beside VirtualDJ queue into the program's one queue.
        MandosColaVDJ* mandos = HaciaVDJ::cola();
        QVERIFY(mandos);
        const Tema t = prueba::tema(Origen::vdj, QStringLiteral("/m/a.mp3"), QStringLiteral("A"));
        mandos->anadir(t);
        QCOMPARE(cola.temas(), QList<Tema>{t});
        // The rows' button shows only while VirtualDJ answers, which it does not here.
        QVERIFY(VecinosFila::shared().masCola);
        QVERIFY(!VecinosFila::shared().masCola->tamano(t));
        QVERIFY(prueba::terminar(cola.esperarGuardado()));
    }

    // The companion's wide form as the program builds it: the deck strip, the tree that chooses the
    // central list's folder, and the side panel that the strip's badge switches.
    void elCompaneroAnchoDelPrograma()
    {
        QVERIFY(VecinosCompanero::shared().ancho);
        std::unique_ptr<QWidget> w(VecinosCompanero::shared().ancho->crear());
        auto* ancho = qobject_cast<CompaneroAncho*>(w.get());
        QVERIFY(ancho);
        QVERIFY(qobject_cast<FranjaDecks*>(ancho->franja()));
        auto* arbol = qobject_cast<ArbolCarpetas*>(ancho->arbol());
        QVERIFY(arbol);
        auto* side = qobject_cast<SideView*>(ancho->side());
        QVERIFY(side);
        ancho->resize(1200, 500);
        ancho->show();
        QVERIFY(QTest::qWaitForWindowExposed(ancho));
        Preferencias::shared().fijar(claves::compaSide, QStringLiteral("Info"));
        QCOMPARE(side->mostrada(), PestanaSide::info);
        QVERIFY(qobject_cast<SideInfo*>(side->contenido()));
        auto* centro = qobject_cast<ListaCentro*>(ancho->centro());
        QVERIFY(centro);
        arbol->modelo().setSeleccion(NodoCompa::de(NodoCompa::Caso::karaoke));
        QCOMPARE(ancho->nodo(), std::optional<NodoCompa>(NodoCompa::de(NodoCompa::Caso::karaoke)));
        // The central list shows the chosen folder; its search field and the layout share one text.
        QCOMPARE(centro->nodo(), ancho->nodo());
        centro->buscador()->setText(QStringLiteral("luna"));
        QCOMPARE(ancho->q(), QStringLiteral("luna"));
        ancho->setQ(QStringLiteral("sol"));
        QCOMPARE(centro->q(), QStringLiteral("sol"));
        prueba::captura(*ancho, QStringLiteral("companeroancho_programa.png"));
        w.reset();
        QCoreApplication::processEvents();
    }

    // The night's requests in both companions as the program builds them: the column's pane and the
    // side panel's requests tab, each searching from a request in its own place.
    void peticionesEnElCompanero()
    {
        Peticiones& pet = Programa::de<Peticiones>();
        const QJsonObject pide{{QStringLiteral("id"), QStringLiteral("m")},
                               {QStringLiteral("estado"), QStringLiteral("nueva")},
                               {QStringLiteral("tipo"), QStringLiteral("musica")},
                               {QStringLiteral("titulo"), QStringLiteral("Tusa")},
                               {QStringLiteral("artista"), QStringLiteral("Karol G")}};
        pet.aplicar(QJsonObject{{QStringLiteral("abierto"), true}, {QStringLiteral("peticiones"), QJsonArray{pide}}});
        QVERIFY(pet.abierto());
        QVERIFY(VecinosCompanero::shared().peticiones);
        QVERIFY(VecinosCompanero::shared().peticiones->abierto());

        std::unique_ptr<QWidget> w(VecinosVentana::shared().companero->crear());
        auto* columna = qobject_cast<VentanaCompanero*>(w.get());
        QVERIFY(columna);
        auto* panel = qobject_cast<PeticionesCompactas*>(columna->panelPeticiones());
        QVERIFY(panel);
        columna->resize(400, 800);
        columna->show();
        QVERIFY(QTest::qWaitForWindowExposed(columna));
        QVERIFY(panel->isVisibleTo(columna));
        QCOMPARE(panel->nuevas()->modelo()->peticiones().size(), 1);
        prueba::captura(*columna, QStringLiteral("companero_peticiones_programa.png"));
        panel->nuevas()->fila(0).tocar();
        QCOMPARE(pet.buscandoPara() ? pet.buscandoPara()->id : QString(), QStringLiteral("m"));
        QCOMPARE(columna->buscador()->text(), QStringLiteral("Tusa Karol G"));
        w.reset();
        pet.setBuscandoPara(std::nullopt);

        std::unique_ptr<QWidget> a(VecinosCompanero::shared().ancho->crear());
        auto* ancho = qobject_cast<CompaneroAncho*>(a.get());
        QVERIFY(ancho);
        auto* side = qobject_cast<SideView*>(ancho->side());
        QVERIFY(side);
        Preferencias::shared().fijar(claves::compaSide, QStringLiteral("Peticiones"));
        ancho->resize(1200, 500);
        ancho->show();
        QVERIFY(QTest::qWaitForWindowExposed(ancho));
        auto* lateral = qobject_cast<PeticionesCompactas*>(side->contenido());
        QVERIFY(lateral);
        prueba::captura(*ancho, QStringLiteral("companeroancho_peticiones_programa.png"));
        lateral->nuevas()->fila(0).tocar();
        QCOMPARE(pet.buscandoPara() ? pet.buscandoPara()->id : QString(), QStringLiteral("m"));
        QCOMPARE(ancho->q(), QStringLiteral("Tusa Karol G"));
        QVERIFY(!ancho->nodo());
        a.reset();
        QCoreApplication::processEvents();
    }

    void explorarYFiltroTienenPantalla()
    {
        TextoBusqueda q;
        pantallas::Contexto contexto{q, Navegacion::shared(), {}};
        std::unique_ptr<QWidget> explorar(pantallas::crear(Seccion::de(Seccion::Caso::explorar), contexto));
        QVERIFY(qobject_cast<VistaExplorar*>(explorar.get()));
        const Filtro tienda(QStringLiteral("tienda"), QStringLiteral("t1"), QStringLiteral("Tienda"));
        std::unique_ptr<QWidget> pantalla(pantallas::crear(Seccion::filtro(tienda), contexto));
        auto* filtro = qobject_cast<VistaFiltro*>(pantalla.get());
        QVERIFY(filtro);
        QCOMPARE(filtro->filtro(), tienda);
        // Another filter goes to the same screen, which keeps its order.
        filtro->setOrden(QStringLiteral("bpm"));
        const Filtro genero = tienda.mas(QStringLiteral("genero"), QStringLiteral("salsa"), QStringLiteral("Salsa"));
        QVERIFY(pantallas::mismaPantalla(Seccion::filtro(tienda), Seccion::filtro(genero)));
        QVERIFY(pantallas::cambiar(filtro, Seccion::filtro(genero)));
        QCOMPARE(filtro->filtro(), genero);
        QCOMPARE(filtro->orden(), QStringLiteral("bpm"));
    }

    void menusDelTemaQueSuena()
    {
        QMainWindow ventana;
        construirMenus(*ventana.menuBar());
        QMenu* controles = ventana.findChild<QMenu*>(QStringLiteral("menuControles"));
        QVERIFY(controles);
        QAction* bajar = nullptr;
        QAction* mostrar = nullptr;
        for (QAction* a : controles->actions()) {
            if (a->text() == QStringLiteral("Bajar el tema que suena"))
                bajar = a;
            else if (a->text() == QStringLiteral("Mostrar en la carpeta"))
                mostrar = a;
        }
        QVERIFY(bajar && mostrar);
        Programa::de<Reproductor>().tocar(prueba::tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Uno")));
        Q_EMIT controles->aboutToShow();
        QVERIFY(bajar->isEnabled());
        QVERIFY(mostrar->isEnabled());
        Programa::de<Reproductor>().cerrar();
    }

    // The folder screen saves into the member's playlists, and navigation names them.
    void lasPlaylistsDelMiembro()
    {
        MisPlaylists& mis = Programa::de<MisPlaylists>();
        QVERIFY(prueba::terminar(mis.esperarCarga()));
        const Tema t = prueba::tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Uno"));
        const PlaylistCreada p = VecinosPantallasCatalogo::shared().crearPlaylist->crear(
            QStringLiteral("Boda"), {t, t}, QString(), QString());
        QCOMPARE(p.nombre, QStringLiteral("Boda"));
        QCOMPARE(mis.playlist(p.id)->temas, QList<Tema>{t});
        Navegacion& nav = Programa::de<Navegacion>();
        QCOMPARE(nav.nombreDe(Seccion::miPlaylist(p.id)), QStringLiteral("Boda"));
        QCOMPARE(nav.nombreDe(Seccion::miPlaylist(QStringLiteral("nadie"))), QStringLiteral("Mi playlist"));
        QCOMPARE(Programa::de<EstadoVecinos>().misPlaylists().value(0).id, p.id);
        QVERIFY(prueba::terminar(mis.esperarGuardado()));
    }

    // The plugin managers start in the launch order, and the browser folders' notices follow the
    // booth plugin's.
    void losPluginsEnElPrograma()
    {
        PluginVDJ& palcoral = PluginVDJ::shared();
        QCOMPARE(palcoral.cual(), PluginVDJ::Cual::palcoral);
        QCOMPARE(PluginVDJ::zenobra().cual(), PluginVDJ::Cual::zenobra);
        CarpetasVDJ& carpetas = CarpetasVDJ::shared();
        QCOMPARE(carpetas.plugin.get(), static_cast<PluginCarpetasVDJ*>(&palcoral));
        const Delegado& delegado = Programa::de<Delegado>();
        QVERIFY(delegado.conectado(Delegado::Paso::pluginVDJ));
        QVERIFY(delegado.conectado(Delegado::Paso::pluginZenobra));
        QSignalSpy aviso(&carpetas, &CarpetasVDJ::pluginChanged);
        Preferencias::shared().fijar(claves::pluginVDJForzar, QStringLiteral("viejo"));
        QVERIFY(prueba::terminar(palcoral.revisar()));
        // The state and the version on disk changed.
        QCOMPARE(aviso.count(), 2);
    }

    // The plugins' views fill every place the screens keep for them, each in its form and size; the
    // settings' booth row opens the tab's own explanation; removing a plugin asks first.
    void lasVistasDelPluginEnElPrograma()
    {
        QVERIFY(m_lanzado->programa().instalada(Parte::plugins));
        const auto aviso = [](Pieza* pieza) {
            return std::unique_ptr<AvisoPluginVDJ>(qobject_cast<AvisoPluginVDJ*>(pieza ? pieza->crear() : nullptr));
        };
        const auto principal = aviso(VecinosVentana::shared().avisoPlugin.get());
        QVERIFY(principal && !principal->columna());
        const auto ancho = aviso(VecinosAncho::delPrograma()->avisoPlugin.get());
        QVERIFY(ancho && !ancho->columna());
        const auto columna = aviso(VecinosCompanero::shared().avisoPlugin.get());
        QVERIFY(columna && columna->columna());

        QWidget padre;
        const auto placa = [](QWidget* w) { return qobject_cast<EstadoSinPuente*>(w); };
        EstadoSinPuente* consola = placa(Programa::de<VecinosConsola>().sinPuente->crearEstadoSinPuente(true, &padre));
        QVERIFY(consola && consola->grande());
        EstadoSinPuente* franja = placa(VecinosAncho::delPrograma()->estadoSinPuente->crear(&padre));
        QVERIFY(franja && franja->grande());
        EstadoSinPuente* cola = placa(Programa::de<VecinosSeccionColaVDJ>().estadoSinPuente->crear(&padre));
        QVERIFY(cola && !cola->grande());
        std::unique_ptr<QDialog> hoja(VecinosVentana::shared().hojaQueEsPlugin->crear(nullptr));
        QVERIFY(qobject_cast<HojaQueEsPlugin*>(hoja.get()));

        QWidget* filas = VecinosAjustes::shared().plugins->filas(&padre);
        const QList<FilaPluginVDJ*> dos = filas->findChildren<FilaPluginVDJ*>();
        QCOMPARE(dos.size(), 2);
        QCOMPARE(dos[0]->objectName(), QStringLiteral("filaPalcoral"));
        QCOMPARE(dos[1]->objectName(), QStringLiteral("filaZenobra"));
        QVERIFY(!dos[0]->queEs()->isHidden());
        QVERIFY(dos[1]->queEs()->isHidden());
        QVERIFY(!padre.findChild<HojaQueEsPlugin*>());
        dos[0]->queEs()->click();
        QVERIFY(padre.findChild<HojaQueEsPlugin*>());

        auto quitar = PluginVDJ::shared().desinstalar();
        QMessageBox* caja = nullptr;
        QTRY_VERIFY((caja = prueba::abierto<QMessageBox>()));
        QCOMPARE(caja->text(), QStringLiteral("¿Desinstalar ") + PluginVDJ::shared().nombre() + u'?');
        prueba::botonDe(caja, QStringLiteral("Cancelar"))->click();
        QVERIFY(prueba::terminar(std::move(quitar)));
    }

    // The uninstaller as the program wires it: the window's sheet over it, the engine's own folder, and
    // the program file only in the copy that replaces it.
    void elDesinstaladorEnElPrograma()
    {
        QVERIFY(m_lanzado->programa().instalada(Parte::informes));
        const Desinstalador& d = Desinstalador::shared();
        QCOMPARE(d.entorno().motor, Motor::carpeta());
        QCOMPARE(d.entorno().quitarEjecutable, informacion::seActualizaSolo());
        QCOMPARE(d.entorno().ejecutable, QCoreApplication::applicationFilePath());
        QCOMPARE(&d.entorno().cuenta, &Cuenta::shared());
        QVERIFY(d.entorno().renunciarActualizacion && d.entorno().salir);
        std::unique_ptr<QDialog> hoja(VecinosVentana::shared().hojaDesinstalar->crear(nullptr));
        QVERIFY(qobject_cast<VistaDesinstalar*>(hoja.get()));
        QVERIFY(!d.enCurso());
    }

    // The updates as the program wires them: the launch order's steps, the quit's install, the menu
    // item and the settings' check, and the toolbar's notice.
    void lasActualizacionesEnElPrograma()
    {
        Actualizador& act = Actualizador::shared();
        Delegado& delegado = Programa::de<Delegado>();
        for (const Delegado::Paso paso : {Delegado::Paso::acomodar, Delegado::Paso::actualizador,
                                          Delegado::Paso::instalarActualizacion})
            QVERIFY(delegado.conectado(paso));
        QCOMPARE(delegado.actualizaciones.get(), static_cast<Actualizaciones*>(&act));
        QCOMPARE(Comandos::shared().actualizaciones.get(), static_cast<Actualizaciones*>(&act));
        QVERIFY(VecinosVentana::shared().avisoActualizacion);
        std::unique_ptr<QWidget> aviso(VecinosVentana::shared().avisoActualizacion->crear());
        QVERIFY(qobject_cast<AvisoActualizacion*>(aviso.get()));
        QVERIFY(VecinosAjustes::shared().revision);

        // The menu's item asks the service's manifest (none here), and tells so.
        QMainWindow ventana;
        construirMenus(*ventana.menuBar());
        QMenu* menuApp = ventana.findChild<QMenu*>(QStringLiteral("menuApp"));
        QVERIFY(menuApp);
        QAction* buscar = nullptr;
        for (QAction* a : menuApp->actions()) {
            if (a->text() == QStringLiteral("Buscar actualizaciones…"))
                buscar = a;
        }
        QVERIFY(buscar && buscar->isEnabled());
        QSignalSpy revisando(&act, &Actualizador::revisandoChanged);
        buscar->trigger();
        QVERIFY(VecinosAjustes::shared().revision->revisando());
        QTRY_VERIFY(!act.revisando());
        QCOMPARE(revisando.count(), 2);
        QCOMPARE(Avisos::shared().nota(), std::optional(QStringLiteral("No pude revisar si hay versión nueva. Prueba más tarde.")));
        QCOMPARE(m_servicio.recibidasEn(Actualizador::manifiesto().path()).size(), 1);
        QVERIFY(!act.lista());
    }

    // The song requests as the program wires them: started by the launch order, redrawn when the
    // library finds a request's song or the settings' switch changes, counted in the sidebar, and
    // polled again on entering their section.
    void lasPeticionesDelPrograma()
    {
        // Signed in, so that a poll shows (the fake service has no requests route: it changes nothing).
        m_lanzado->cerrar();
        m_lanzado->ponerSesion("a");
        m_lanzado->instalar();
        QTRY_VERIFY(Programa::de<Cuenta>().dentro());
        Peticiones& p = Peticiones::shared();
        QVERIFY(Programa::de<Delegado>().conectado(Delegado::Paso::peticiones));
        QSignalSpy lista(&p, &Peticiones::listaChanged);
        Q_EMIT MiVirtualDJ::shared().peticionHallada();
        QCOMPARE(lista.size(), 1);
        QVERIFY(VecinosAjustes::shared().peticiones);
        VecinosAjustes::shared().peticiones->redibujar();
        QCOMPARE(lista.size(), 2);
        const auto peticion = [](const char* id, const char* estado) {
            return QJsonObject{{QStringLiteral("id"), QString::fromUtf8(id)},
                               {QStringLiteral("estado"), QString::fromUtf8(estado)}};
        };
        p.aplicar(QJsonObject{{QStringLiteral("abierto"), true},
                              {QStringLiteral("peticiones"), QJsonArray{peticion("1", "nueva"), peticion("2", "nueva"),
                                                                        peticion("3", "tocada")}}});
        EstadoVecinos& estado = Programa::de<EstadoVecinos>();
        QCOMPARE(estado.peticionesNuevas(), qint64(2));
        QVERIFY(estado.peticionesAbierto());
        QVERIFY(!p.ultimaRevision());
        Programa::de<Navegacion>().setSeccion(Seccion::de(Seccion::Caso::peticiones));
        QVERIFY(p.ultimaRevision());
        // The section has its screen, and the header its neighbours.
        QVERIFY(pantallas::registrada(Seccion::de(Seccion::Caso::peticiones)));
        QVERIFY(VecinosPeticiones::shared().tarjeta);
        QVERIFY(VecinosPeticiones::shared().selectorVenue);
        QVERIFY(VecinosPeticiones::shared().controlesKaraoke);
        // The header's venue picker reads the program's venue model.
        VistaPeticiones vista;
        QVERIFY(vista.findChild<SelectorVenue*>());
        p.aplicar(QJsonObject{{QStringLiteral("perfiles"),
                               QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("7")}, {QStringLiteral("venue"), true},
                                                      {QStringLiteral("nombre"), QStringLiteral("Bar Luna")}}}},
                              {QStringLiteral("perfil"), QStringLiteral("7")}});
        // The new profiles rebuild the header, picker and all.
        QTRY_VERIFY(vista.findChild<SelectorVenue*>()
                    && vista.findChild<SelectorVenue*>()->menuVenue()->text() == QStringLiteral("Bar Luna"));
    }

    // "Mi tarjeta" in the requests header opens the DJ card's sheet on the program's card model.
    void miTarjetaAbreLaHoja()
    {
        // The sheet edits the program's card: the card the model holds is the one it opens on.
        TarjetaEstado::shared().aplicar(
            QJsonObject{{QStringLiteral("tarjeta"), QJsonObject{{QStringLiteral("slug"), QStringLiteral("dj-luna")}}},
                        {QStringLiteral("url"), QStringLiteral("https://vireluna.example/dj/dj-luna")}});
        VistaPeticiones vista;
        auto* boton = vista.findChild<QPushButton*>(QStringLiteral("tarjeta"));
        QVERIFY(boton);
        QVERIFY(boton->isEnabled());
        boton->click();
        QVERIFY(vista.tarjeta());
        auto* hoja = vista.findChild<VistaTarjeta*>();
        QVERIFY(hoja);
        QVERIFY(hoja->isVisible());
        QVERIFY(hoja->isModal());
        QCOMPARE(hoja->copia().slug, QStringLiteral("dj-luna"));
        QCOMPARE(hoja->enlace(), QStringLiteral("https://vireluna.example/dj/dj-luna"));
        // One sheet at a time.
        boton->click();
        QCOMPARE(vista.findChildren<VistaTarjeta*>().size(), 1);
        hoja->reject();
        QTRY_VERIFY(!vista.tarjeta());
    }

    // The venue model as the program wires it: every state the requests model applies reaches it
    // first, and the active venue's settings reach karaoke mode.
    void losVenuesDelPrograma()
    {
        Peticiones& p = Peticiones::shared();
        Venues& v = Venues::shared();
        QCOMPARE(p.venues.get(), static_cast<VenuesPeticiones*>(&v));
        const auto estado = [](const char* activo) {
            const QJsonObject config{{QStringLiteral("karaoke"), 0}};
            const QJsonArray perfiles{
                QJsonObject{{QStringLiteral("id"), QStringLiteral("7")}, {QStringLiteral("venue"), true},
                            {QStringLiteral("nombre"), QStringLiteral("Bar Luna")}, {QStringLiteral("config"), config}},
                QJsonObject{{QStringLiteral("id"), QStringLiteral("yo")}, {QStringLiteral("venue"), false}}};
            return QJsonObject{{QStringLiteral("perfiles"), perfiles}, {QStringLiteral("perfil"), QString::fromUtf8(activo)}};
        };
        p.aplicar(estado("yo"));
        QCOMPARE(v.perfiles().size(), 2);
        QCOMPARE(v.actual() ? v.actual()->etiqueta() : QString(), QStringLiteral("Yo como DJ"));
        ModoKaraoke& modo = Programa::de<ModoKaraoke>();
        modo.setActivo(true);
        p.aplicar(estado("7"));
        QCOMPARE(v.actual() ? v.actual()->nombre : QString(), QStringLiteral("Bar Luna"));
        QVERIFY(!modo.activo());
        // Arriving customers' videos are fetched as karaokes, through the one shared karaoke view.
        QCOMPARE(v.karaoke.get(), static_cast<KaraokeBuscar*>(&Programa::de<BuscarKaraoke>()));
    }

    // The staff console as the program wires it: the window's check reaches the staff model, whose
    // answer alone raises the flag the sidebar and the footer read; a member who is not staff costs
    // the service one "soy" and nothing more.
    void laConsolaDelPersonal_data()
    {
        QTest::addColumn<bool>("personal");
        QTest::newRow("personal") << true;
        QTest::newRow("miembro") << false;
    }
    void laConsolaDelPersonal()
    {
        QFETCH(bool, personal);
        const QByteArray dePersonal = prueba::tokenDe(1);
        const QByteArray deMiembro = prueba::tokenDe(2);
        ServicioAdminFalso falso(m_servicio, dePersonal, deMiembro);
        m_lanzado->cerrar();
        m_lanzado->ponerSesion(personal ? dePersonal : deMiembro);
        m_lanzado->instalar();
        QTRY_VERIFY(Programa::de<Cuenta>().dentro());
        m_servicio.olvidarRecibidas();
        AdminVentana* comprobar = Programa::de<VecinosVentana>().admin.get();
        QVERIFY(comprobar);
        QVERIFY(prueba::terminar(comprobar->comprobarAdmin()));
        QCOMPARE(Admin::shared().esAdmin(), personal);
        QCOMPARE(AccesoAdmin::shared().esAdmin(), personal);
        QVERIFY(pantallas::registrada(Seccion::admin(PantallaAdmin::resumen)));
        // The money and the membership; members' comments, the announcements and the audit log.
        // The free weekend, who is on now and the pool's new music.
        for (const PantallaAdmin p : {PantallaAdmin::dinero, PantallaAdmin::suscriptores, PantallaAdmin::crecimiento,
                                      PantallaAdmin::comentarios, PantallaAdmin::anuncios, PantallaAdmin::bitacora,
                                      PantallaAdmin::pase, PantallaAdmin::envivo, PantallaAdmin::subidas})
            QVERIFY(pantallas::registrada(Seccion::admin(p)));
        Navegacion& nav = Programa::de<Navegacion>();
        // The member search, and the account page, which takes another member in place.
        QVERIFY(pantallas::registrada(Seccion::admin(PantallaAdmin::djs)));
        QVERIFY(pantallas::registrada(Seccion::adminDJ(812)));
        {
            TextoBusqueda q;
            pantallas::Contexto contexto{q, nav, {}};
            std::unique_ptr<QWidget> cuenta(pantallas::crear(Seccion::adminDJ(812), contexto));
            QVERIFY(qobject_cast<VistaAdmDJ*>(cuenta.get()));
            QVERIFY(pantallas::cambiar(cuenta.get(), Seccion::adminDJ(813)));
            QCOMPARE(qobject_cast<VistaAdmDJ*>(cuenta.get())->id(), qint64(813));
        }
        nav.setSeccion(Seccion::admin(PantallaAdmin::resumen));
        QCOMPARE(nav.seccion() == std::optional<Seccion>(Seccion::admin(PantallaAdmin::resumen)), personal);
        m_lanzado->reloj().avanzar(std::chrono::minutes(1));
        if (personal) {
            QTRY_VERIFY(falso.ordenDe(dePersonal).contains(QStringLiteral("resumen")));
        } else {
            QTest::qWait(50);
            QCOMPARE(falso.orden(), QStringList{QStringLiteral("soy")});
        }
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
    }

    // The DJ area's directory, a DJ's profile and a shared playlist have their screens; another DJ or
    // playlist is another screen. The area is complete: the sheet, the home shelf and the sharing
    // strip are lent; the photo's upload comes from the venues.
    void pantallasDeLaComunidad()
    {
        QVERIFY(pantallas::registrada(Seccion::de(Seccion::Caso::areaDJs)));
        QVERIFY(pantallas::registrada(Seccion::djPerfil(QStringLiteral("ana"))));
        QVERIFY(pantallas::registrada(Seccion::djPlaylist(7)));
        TextoBusqueda q;
        pantallas::Contexto contexto{q, Programa::de<Navegacion>(), {}};
        std::unique_ptr<QWidget> area(pantallas::crear(Seccion::de(Seccion::Caso::areaDJs), contexto));
        QVERIFY(qobject_cast<VistaAreaDJs*>(area.get()));
        std::unique_ptr<QWidget> perfil(pantallas::crear(Seccion::djPerfil(QStringLiteral("ana")), contexto));
        auto* vista = qobject_cast<VistaPerfilDJ*>(perfil.get());
        QVERIFY(vista);
        QCOMPARE(vista->dj(), QStringLiteral("ana"));
        QVERIFY(!pantallas::cambiar(perfil.get(), Seccion::djPerfil(QStringLiteral("beto"))));
        std::unique_ptr<QWidget> playlist(pantallas::crear(Seccion::djPlaylist(7), contexto));
        auto* pl = qobject_cast<VistaPlaylistDJ*>(playlist.get());
        QVERIFY(pl);
        QCOMPARE(pl->id(), 7);
        QCOMPARE(pl->estado(), VistaPlaylistDJ::Estado::cargando);
        QVERIFY(!pantallas::cambiar(playlist.get(), Seccion::djPlaylist(8)));
        QVERIFY(m_lanzado->programa().instalada(Parte::comunidad));
        QVERIFY(Programa::de<VecinosVentana>().hojaMiPerfilDJ);
        QVERIFY(Programa::de<VecinosVentana>().areaDJs);
        QVERIFY(VecinosInicio::buscar() && VecinosInicio::buscar()->djsQueSigo);
        QVERIFY(Programa::de<Navegacion>().nombresDJs);
        QVERIFY(VecinosComunidad::buscar());
        QVERIFY(VecinosComunidad::buscar()->subirImagen);
    }

    // The launch order starts the staff's messages; the announcements have their screen.
    void serviciosDelMiembro()
    {
        QVERIFY(Programa::de<Delegado>().conectado(Delegado::Paso::mensajes));
        QVERIFY(pantallas::registrada(Seccion::de(Seccion::Caso::anuncios)));
    }

    // The web panes have their sections; the engine waits for the first pane, and signing out with
    // none shown starts nothing.
    void panelesWeb()
    {
        for (const auto caso : {Seccion::Caso::crm, Seccion::Caso::flyers, Seccion::Caso::clasificados})
            QVERIFY(pantallas::registrada(Seccion::de(caso)));
        PerfilesWeb& perfiles = Programa::de<PerfilesWeb>();
        QVERIFY(!perfiles.hayCRM() && !perfiles.hayFlyers());
        Programa::de<Cuenta>().salir();
        QVERIFY(!perfiles.hayCRM() && !perfiles.hayFlyers());
    }

    void cambiarLaBaseRevisaLasDescargas()
    {
        RelojFalso& reloj = m_lanzado->reloj();
        Descargas& dl = Programa::de<Descargas>();
        QVERIFY(prueba::terminar(dl.esperarCarga()));
        Ajustes& ajustes = Programa::de<Ajustes>();
        reloj.avanzar(1s);
        ajustes.setCarpetaBase(QStringLiteral("/nueva"));
        QCOMPARE(dl.ultimoRefresco(), reloj.ahora());
        // The same folder again still looks again.
        reloj.avanzar(1s);
        ajustes.setCarpetaBase(QStringLiteral("/nueva"));
        QCOMPARE(dl.ultimoRefresco(), reloj.ahora());
        QVERIFY(prueba::terminar(dl.esperarRefresco()));
        QVERIFY(prueba::terminar(dl.esperarGuardado()));
    }
};

VRLN_TEST_MAIN(TstCableado)
#include "tst_cableado.moc"
