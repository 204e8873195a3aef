#include "app/claves.h"
#include "banco_modo.h"
#include "base/anotar.h"
#include "support/temas.h"
#include "support/ventanas_falsas.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::optional<QRect>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Seccion::Caso)
Q_DECLARE_METATYPE(QList<plataforma::VentanaListada>)

namespace {

constexpr qint64 kPid = 4242;
// Where VirtualDJ's window is unless a test moves it: on the primary screen (1600 × 1000).
const QRect kMarcoVDJ(200, 100, 1200, 800);
// The full window before companion mode.
const QRect kMarcoCompleto(150, 80, 1240, 800);

// The compact column on the primary screen: 400 wide, 10 from its right and top edges.
const QRect kColumna(1600 - 410, 10, 400, 820);
// VirtualDJ's browser band: the lower 46 % of its window.
const QRect kNavegador(200, 100 + 800 - 368, 1200, 368);

} // namespace

class TstModo : public QObject
{
    Q_OBJECT
    std::unique_ptr<VentanasFalsas> m_ventanas;
    std::unique_ptr<AtajoFalso> m_atajo;
    std::unique_ptr<BancoModo> m_b;
    std::unique_ptr<QWidget> m_ventana;
    QStringList m_log;

    Modo& modo() { return m_b->modo; }
    QWindow& ventana() { return *m_ventana->windowHandle(); }
    QRect marco() { return ventana().frameGeometry(); }
    Preferencias& prefs() { return m_b->prefs(); }
    RelojFalso& reloj() { return m_b->reloj; }
    // VirtualDJ's one main window at `marco`.
    void vdjEn(const QRect& marco, bool enPantalla = true)
    {
        m_ventanas->ventanas = QList<plataforma::VentanaListada>{VentanasFalsas::ventana(7, marco, kPid, enPantalla)};
    }
    void asentar() { m_b->asentar(); }
    // Wide over VirtualDJ, settled.
    void abrirAncho()
    {
        QVERIFY(m_b->vdjCorre(true));
        vdjEn(kMarcoVDJ);
        modo().entrar();
        asentar();
        QVERIFY(modo().ancho());
    }

private Q_SLOTS:
    void init()
    {
        m_ventanas = std::make_unique<VentanasFalsas>();
        m_ventanas->deVDJ = {kPid};
        m_atajo = std::make_unique<AtajoFalso>();
        m_b = std::make_unique<BancoModo>();
        m_log.clear();
        fijarDestinoAnotar([this](const QString& t) { m_log << t; });

        m_ventana = std::make_unique<QWidget>();
        m_ventana->setGeometry(kMarcoCompleto.marginsRemoved(QMargins(2, 2, 2, 2)));
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
        // The platform's frame: the window's own rectangle and its decorations.
        QCOMPARE(marco().size(), kMarcoCompleto.size());
        m_ventana->windowHandle()->setFramePosition(kMarcoCompleto.topLeft());
        QCOMPARE(marco(), kMarcoCompleto);
        modo().fijarVentana(m_ventana->windowHandle());
    }
    void cleanup()
    {
        fijarDestinoAnotar(nullptr);
        m_ventana.reset();
        m_b.reset();
        m_atajo.reset();
        m_ventanas.reset();
    }

    void pantallasDePrueba()
    {
        // The test platform's two screens, the primary first.
        const QList<colocacion::Pantalla> p = Modo::pantallas();
        QCOMPARE(p.size(), 2);
        QCOMPARE(p[0].marco, QRect(0, 0, 1600, 1000));
        QCOMPARE(p[1].marco, QRect(1600, 0, 1280, 800));
    }

    // Without VirtualDJ: the column at the screen's right edge, kept on top, with no tick and no key.
    void entrarSinVirtualDJ()
    {
        QSignalSpy compa(&modo(), &Modo::compaChanged);
        modo().entrar();
        QVERIFY(modo().compa());
        QVERIFY(!modo().ancho());
        QVERIFY(m_b->banco.nucleo.estado.compa());
        QCOMPARE(compa.count(), 1);
        QCOMPARE(m_log, QStringList{QStringLiteral("Modo compañero: entrar")});
        QCOMPARE(modo().marcoGuardado(), std::optional(kMarcoCompleto));
        // The frame changes on the next turn of the event loop, as a placement of its own.
        QCOMPARE(marco(), kMarcoCompleto);
        RelojFalso::procesarHastaCalma();
        QCOMPARE(marco(), kColumna);
        QVERIFY(ventana().flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(modo().colocando());
        reloj().avanzar(Modo::kAsentar);
        QVERIFY(!modo().colocando());
        QVERIFY(!modo().siguiendo());
        QCOMPARE(m_atajo->tomas, 0);
        QVERIFY(m_ventanas->escritorios.isEmpty());
        // No key is taken: Ctrl+Shift+V reaches the program in front.
        QVERIFY(!m_atajo->pulsar());
        // Its own move did not count as the member's.
        QCOMPARE(modo().tapar(), QStringLiteral("navegador"));
    }

    void entrarDosVeces()
    {
        modo().entrar();
        asentar();
        modo().entrar();
        RelojFalso::procesarHastaCalma();
        QCOMPARE(modo().marcoGuardado(), std::optional(kMarcoCompleto));
        QCOMPARE(m_log.size(), 1);
        QCOMPARE(marco(), kColumna);
    }

    void entrarSinVentana()
    {
        m_ventana->hide();
        modo().fijarVentana(nullptr);
        modo().entrar();
        QVERIFY(!modo().compa());
        QVERIFY(m_log.isEmpty());
    }

    void entrarAncho_data()
    {
        QTest::addColumn<QString>("tapar");
        QTest::addColumn<QString>("libre");
        QTest::addColumn<QRect>("esperado");
        QTest::newRow("navegador") << "navegador" << QString() << kNavegador;
        QTest::newRow("todo") << "todo" << QString() << kMarcoVDJ;
        QTest::newRow("libre") << "libre" << "{{100, 150}, {900, 300}}" << QRect(100, 150, 900, 300);
        QTest::newRow("libre sin marco") << "libre" << QString() << kNavegador;
        QTest::newRow("libre chico") << "libre" << "{{100, 150}, {499, 800}}" << kNavegador;
        QTest::newRow("libre en pantalla desconectada") << "libre" << "{{5000, 150}, {900, 300}}" << kNavegador;
    }
    void entrarAncho()
    {
        QFETCH(QString, tapar);
        QFETCH(QString, libre);
        QFETCH(QRect, esperado);
        prefs().fijar(claves::companeroTapar, tapar);
        if (!libre.isEmpty())
            prefs().fijar(claves::companeroVDJMarco, libre);
        // The program's own player does not play over VirtualDJ.
        const Tema t = prueba::tema(Origen::pool, QStringLiteral("1"));
        m_b->banco.rep.tocar(t, QList<Tema>{t});
        QTRY_VERIFY(m_b->banco.rep.sonando());

        abrirAncho();
        QCOMPARE(marco(), esperado);
        QVERIFY(!m_b->banco.rep.sonando());
        QVERIFY(ventana().flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(modo().siguiendo());
        QCOMPARE(m_atajo->tomada, std::optional(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V)));
        QCOMPARE(m_ventanas->escritorios, (QList<std::pair<QWindow*, bool>>{{&ventana(), true}}));
        QCOMPARE(modo().tapar(), tapar);
    }

    // The follow tick moves the window onto VirtualDJ's when they differ by more than 2 points.
    void sigueAVirtualDJ()
    {
        abrirAncho();
        QCOMPARE(marco(), kNavegador);
        vdjEn(kMarcoVDJ.translated(2, 0));
        reloj().avanzar(Modo::kTick);
        QCOMPARE(marco(), kNavegador);
        vdjEn(kMarcoVDJ.translated(3, 0));
        reloj().avanzar(Modo::kTick);
        QCOMPARE(marco(), kNavegador.translated(3, 0));
        // VirtualDJ moved to the second screen: the companion goes with it.
        const QRect alla(1700, 50, 1000, 700);
        vdjEn(alla);
        reloj().avanzar(Modo::kAsentar);
        reloj().avanzar(Modo::kTick);
        QCOMPARE(marco(), QRect(1700, 50 + 700 - 322, 1000, 322));
        QCOMPARE(modo().tapar(), QStringLiteral("navegador"));
        // Its window gone from the list: the companion stays where it is.
        m_ventanas->ventanas = QList<plataforma::VentanaListada>();
        reloj().avanzar(Modo::kAsentar);
        reloj().avanzar(Modo::kTick);
        QCOMPARE(marco(), QRect(1700, 50 + 700 - 322, 1000, 322));
    }

    // Dragged by the member while wide: "libre" with the frame kept, and the tick leaves it there.
    void arrastrarLaDejaLibre()
    {
        abrirAncho();
        // A window manager's late report of the program's own move is not the member's.
        ventana().setFramePosition(kNavegador.topLeft() + QPoint(1, 2));
        RelojFalso::procesarHastaCalma();
        QCOMPARE(modo().tapar(), QStringLiteral("navegador"));

        const QRect puesta(300, 200, 1000, 368);
        ventana().setFramePosition(puesta.topLeft());
        ventana().resize(puesta.size() - QSize(4, 4));
        RelojFalso::procesarHastaCalma();
        QCOMPARE(modo().tapar(), QStringLiteral("libre"));
        QCOMPARE(prefs().valor(claves::companeroVDJMarco), QStringLiteral("{{300, 200}, {1000, 368}}"));
        vdjEn(kMarcoVDJ.translated(50, 0));
        reloj().avanzar(Modo::kTick);
        QCOMPARE(marco(), puesta);
        // The next wide placement uses it.
        modo().recolocar();
        asentar();
        QCOMPARE(marco(), puesta);
    }

    // A move while the program places the window is its own.
    void movidaMientrasColoca()
    {
        abrirAncho();
        modo().taparVDJ(QStringLiteral("todo"));
        QVERIFY(modo().colocando());
        ventana().setFramePosition(QPoint(10, 10));
        RelojFalso::procesarHastaCalma();
        QCOMPARE(modo().tapar(), QStringLiteral("todo"));
        QCOMPARE(marco(), kMarcoVDJ);
    }

    // VirtualDJ hidden while the member works in the companion: it stays; once they go elsewhere it
    // is hidden; opening the program again brings it back.
    void vdjEscondido()
    {
        abrirAncho();
        vdjEn(kMarcoVDJ, false);
        reloj().avanzar(Modo::kTick);
        QVERIFY(m_ventana->isVisible());
        QVERIFY(!modo().escondido());

        m_ventanas->activa = false;
        reloj().avanzar(Modo::kTick);
        QVERIFY(!m_ventana->isVisible());
        QVERIFY(modo().escondido());
        reloj().avanzar(Modo::kTick);
        QVERIFY(!m_ventana->isVisible());

        QVERIFY(modo().traerSiEscondida());
        QVERIFY(m_ventana->isVisible());
        QVERIFY(!modo().escondido());
        QVERIFY(!modo().traerSiEscondida());
    }

    void vdjVuelveAVerse_data()
    {
        QTest::addColumn<bool>("vdjVisible");
        QTest::addColumn<bool>("activa");
        QTest::newRow("VirtualDJ a la vista") << true << false;
        QTest::newRow("el miembro vuelve a la app") << false << true;
    }
    void vdjVuelveAVerse()
    {
        QFETCH(bool, vdjVisible);
        QFETCH(bool, activa);
        abrirAncho();
        m_ventanas->activa = false;
        vdjEn(kMarcoVDJ, false);
        reloj().avanzar(Modo::kTick);
        QVERIFY(modo().escondido());
        vdjEn(kMarcoVDJ, vdjVisible);
        m_ventanas->activa = activa;
        reloj().avanzar(Modo::kTick);
        QVERIFY(!modo().escondido());
        QVERIFY(m_ventana->isVisible());
    }

    // An unreadable window list changes nothing.
    void sinListaNadaCambia()
    {
        abrirAncho();
        m_ventanas->ventanas.reset();
        m_ventanas->activa = false;
        reloj().avanzar(Modo::kTick);
        QVERIFY(m_ventana->isVisible());
        QCOMPARE(marco(), kNavegador);
    }

    // Leaving while wide and see-through: everything wide mode did is undone, and the frame comes back.
    void salirDelAncho()
    {
        abrirAncho();
        QVERIFY(m_atajo->pulsar());
        RelojFalso::procesarHastaCalma();
        QVERIFY(modo().mirando());
        m_log.clear();

        modo().salir();
        QVERIFY(!modo().compa());
        QVERIFY(!modo().ancho());
        QVERIFY(!m_b->banco.nucleo.estado.compa());
        QVERIFY(!modo().mirando());
        QCOMPARE(ventana().opacity(), 1.0);
        QVERIFY(!ventana().flags().testFlag(Qt::WindowTransparentForInput));
        QVERIFY(!ventana().flags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(m_atajo->sueltas, 1);
        QVERIFY(!m_atajo->pulsar());
        QCOMPARE(m_ventanas->escritorios.size(), 2);
        QCOMPARE(m_ventanas->escritorios.last(), (std::pair<QWindow*, bool>{&ventana(), false}));
        QCOMPARE(m_log, QStringList{QStringLiteral("Modo compañero: salir")});
        RelojFalso::procesarHastaCalma();
        QCOMPARE(marco(), kMarcoCompleto);
        QVERIFY(!modo().colocando());
        // The tick has stopped.
        const int listas = m_ventanas->listas;
        reloj().avanzar(Modo::kTick);
        QCOMPARE(m_ventanas->listas, listas);
        // Leaving again changes nothing.
        modo().salir();
        QCOMPARE(m_log.size(), 1);
    }

    // The frame saved at entry lies on a screen that is gone: the window comes back on the primary
    // one instead of off every screen.
    void salirSinLaPantallaDelMarco()
    {
        const QRect lejos(5000, 3000, 1240, 800);
        ventana().setFramePosition(lejos.topLeft());
        modo().entrar();
        asentar();
        QCOMPARE(modo().marcoGuardado(), std::optional(lejos));
        modo().salir();
        RelojFalso::procesarHastaCalma();
        QCOMPARE(marco(), QRect(180, 100, 1240, 800));
    }

    void pantallaCompleta()
    {
        m_ventana->showFullScreen();
        QCOMPARE(marco().size(), QSize(1600, 1000));
        modo().entrar();
        // Companion mode begins once the window has left full screen.
        QVERIFY(!modo().compa());
        QVERIFY(!ventana().windowStates().testFlag(Qt::WindowFullScreen));
        RelojFalso::procesarHastaCalma();
        QVERIFY(modo().compa());
        QCOMPARE(modo().marcoGuardado(), std::optional(kMarcoCompleto));
        asentar();
        QCOMPARE(marco(), kColumna);

        modo().salir();
        RelojFalso::procesarHastaCalma();
        QCOMPARE(marco(), kMarcoCompleto);
        QVERIFY(!ventana().windowStates().testFlag(Qt::WindowFullScreen));
        reloj().avanzar(Modo::kVolverPantallaCompleta);
        QVERIFY(ventana().windowStates().testFlag(Qt::WindowFullScreen));
        // Only once.
        m_ventana->showNormal();
        modo().entrar();
        asentar();
        modo().salir();
        reloj().avanzar(Modo::kVolverPantallaCompleta);
        QVERIFY(!ventana().windowStates().testFlag(Qt::WindowFullScreen));
    }

    // Pressed again while the window's notice of leaving full screen is still on its way: the window
    // has left it, so companion mode begins at once, and the late notice does not enter a second time.
    void pantallaCompletaDosVeces()
    {
        m_ventana->showFullScreen();
        modo().entrar();
        QVERIFY(!modo().compa());
        modo().entrar();
        QVERIFY(modo().compa());
        QCOMPARE(modo().marcoGuardado(), std::optional(kMarcoCompleto));
        RelojFalso::procesarHastaCalma();
        QCOMPARE(m_log, QStringList{QStringLiteral("Modo compañero: entrar")});
        asentar();
        QCOMPARE(marco(), kColumna);
    }

    void ladoDePeticiones_data()
    {
        QTest::addColumn<Seccion::Caso>("caso");
        QTest::addColumn<std::optional<QString>>("lado");
        QTest::newRow("peticiones") << Seccion::Caso::peticiones << std::optional(QStringLiteral("Peticiones"));
        QTest::newRow("descargas") << Seccion::Caso::descargas << std::optional<QString>();
    }
    void ladoDePeticiones()
    {
        QFETCH(Seccion::Caso, caso);
        QFETCH(std::optional<QString>, lado);
        m_b->banco.nucleo.nav.setSeccion(Seccion::de(caso));
        modo().entrar();
        QCOMPARE(prefs().guardado(claves::compaSide), lado);
    }

    void encima()
    {
        // While off, the setting leaves the level normal.
        modo().setEncima(false);
        modo().setEncima(true);
        QVERIFY(!ventana().flags().testFlag(Qt::WindowStaysOnTopHint));
        modo().entrar();
        asentar();
        QVERIFY(ventana().flags().testFlag(Qt::WindowStaysOnTopHint));
        // The setting changed anywhere applies at once.
        prefs().fijar(claves::companeroEncima, false);
        QVERIFY(!ventana().flags().testFlag(Qt::WindowStaysOnTopHint));
        modo().setEncima(true);
        QVERIFY(ventana().flags().testFlag(Qt::WindowStaysOnTopHint));
        modo().salir();
        QVERIFY(!ventana().flags().testFlag(Qt::WindowStaysOnTopHint));
        // Placing again keeps the setting off.
        modo().setEncima(false);
        modo().entrar();
        asentar();
        QVERIFY(!ventana().flags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void mirar_data()
    {
        QTest::addColumn<bool>("compositor");
        QTest::newRow("con compositor") << true;
        QTest::newRow("sin compositor") << false;
    }
    void mirar()
    {
        QFETCH(bool, compositor);
        m_ventanas->compositor = compositor;
        abrirAncho();
        QSignalSpy mirando(&modo(), &Modo::mirandoChanged);
        QVERIFY(m_atajo->pulsar());
        QVERIFY(!modo().mirando());
        RelojFalso::procesarHastaCalma();
        QVERIFY(modo().mirando());
        if (compositor) {
            QCOMPARE(ventana().opacity(), 0.0);
            QVERIFY(ventana().flags().testFlag(Qt::WindowTransparentForInput));
            QVERIFY(m_ventana->isVisible());
        } else {
            // Without a compositor the opacity would change nothing: the window goes away.
            QVERIFY(!m_ventana->isVisible());
        }
        // See-through, it is neither hidden nor shown by the tick, yet it keeps to VirtualDJ.
        m_ventanas->activa = false;
        vdjEn(kMarcoVDJ.translated(20, 0), false);
        reloj().avanzar(Modo::kTick);
        QVERIFY(!modo().escondido());
        QCOMPARE(marco(), kNavegador.translated(20, 0));
        modo().mirar(true);
        QCOMPARE(mirando.count(), 1);

        QVERIFY(m_atajo->pulsar());
        RelojFalso::procesarHastaCalma();
        QVERIFY(!modo().mirando());
        QCOMPARE(ventana().opacity(), 1.0);
        QVERIFY(!ventana().flags().testFlag(Qt::WindowTransparentForInput));
        QVERIFY(m_ventana->isVisible());
        QCOMPARE(mirando.count(), 2);
    }

    // Look-through needs the key to come back: in compact mode, or with the key refused, it stays off.
    void mirarSinAtajo()
    {
        modo().entrar();
        asentar();
        modo().mirar(true);
        QVERIFY(!modo().mirando());
        modo().salir();
        RelojFalso::procesarHastaCalma();

        m_atajo->rechazar = true;
        m_log.clear();
        abrirAncho();
        QVERIFY(!modo().conAtajo());
        QCOMPARE(m_log.filter(QStringLiteral("Ctrl+Shift+V")).size(), 1);
        modo().mirar(true);
        QVERIFY(!modo().mirando());
        QCOMPARE(ventana().opacity(), 1.0);
    }

    // VirtualDJ starting and quitting switches between wide and compact.
    void recolocar()
    {
        modo().entrar();
        asentar();
        QCOMPARE(marco(), kColumna);
        QVERIFY(m_b->vdjCorre(true));
        vdjEn(kMarcoVDJ);
        modo().recolocar();
        asentar();
        QVERIFY(modo().ancho());
        QCOMPARE(marco(), kNavegador);
        QVERIFY(m_atajo->tomada);

        QVERIFY(m_b->vdjCorre(false));
        modo().recolocar();
        asentar();
        QVERIFY(!modo().ancho());
        QCOMPARE(marco(), kColumna);
        QVERIFY(!m_atajo->tomada);
        QVERIFY(!modo().siguiendo());
        QCOMPARE(m_ventanas->escritorios.last(), (std::pair<QWindow*, bool>{&ventana(), false}));
        // Leaving compact mode undoes nothing twice.
        modo().salir();
        QCOMPARE(m_atajo->sueltas, 1);
        QCOMPARE(m_ventanas->escritorios.size(), 2);
    }

    // Where the compositor places windows (Wayland), the window keeps its frame and level.
    void sinColocarVentanas()
    {
        m_ventanas->coloca = false;
        modo().entrar();
        asentar();
        QVERIFY(modo().compa());
        QCOMPARE(marco(), kMarcoCompleto);
        QVERIFY(!ventana().flags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void ventanaVDJ_data()
    {
        QTest::addColumn<QList<plataforma::VentanaListada>>("lista");
        QTest::addColumn<std::optional<QRect>>("esperada");
        using V = VentanasFalsas;
        const QRect r(100, 100, 1200, 800);
        QTest::newRow("ninguna") << QList<plataforma::VentanaListada>{} << std::optional<QRect>();
        QTest::newRow("1200 × 499") << QList{V::ventana(1, QRect(0, 0, 1200, 499), kPid)} << std::optional<QRect>();
        QTest::newRow("800 × 500") << QList{V::ventana(1, QRect(0, 0, 800, 500), kPid)}
                                   << std::optional(QRect(0, 0, 800, 500));
        QTest::newRow("otra capa") << QList{V::ventana(1, r, kPid, true, 3)} << std::optional<QRect>();
        QTest::newRow("de otro programa") << QList{V::ventana(1, r, 99)} << std::optional<QRect>();
        // A process whose names say nothing, whose window's class says VirtualDJ.
        QTest::newRow("por su clase") << QList{V::ventana(1, r, 99, true, 0, QStringLiteral("VirtualDJ.exe"))}
                                      << std::optional(r);
        QTest::newRow("el proceso antes que la clase")
            << QList{V::ventana(1, QRect(0, 0, 900, 600), 99, true, 0, QStringLiteral("virtualdj")),
                     V::ventana(2, r, kPid)}
            << std::optional(r);
        QTest::newRow("fuera de pantalla cuenta") << QList{V::ventana(1, r, kPid, false)} << std::optional(r);
    }
    void ventanaVDJ()
    {
        QFETCH(QList<plataforma::VentanaListada>, lista);
        QFETCH(std::optional<QRect>, esperada);
        QCOMPARE(modo().ventanaVDJ(), std::optional<QRect>());
        QVERIFY(m_b->vdjCorre(true));
        m_ventanas->ventanas = lista;
        QCOMPARE(modo().ventanaVDJ(), esperada);
        m_ventanas->ventanas.reset();
        QCOMPARE(modo().ventanaVDJ(), std::optional<QRect>());
    }

    void vdjALaVista()
    {
        QCOMPARE(modo().vdjALaVista(), std::optional<bool>());
        QVERIFY(m_b->vdjCorre(true));
        vdjEn(kMarcoVDJ);
        QCOMPARE(modo().vdjALaVista(), std::optional(true));
        // Running, without any window on screen.
        vdjEn(kMarcoVDJ, false);
        QCOMPARE(modo().vdjALaVista(), std::optional(false));
        vdjEn(QRect(0, 0, 799, 900));
        QCOMPARE(modo().vdjALaVista(), std::optional(false));
        m_ventanas->ventanas.reset();
        QCOMPARE(modo().vdjALaVista(), std::optional<bool>());
    }

    // A process is asked once per list, and the one found is remembered for the next list.
    void procesoRecordado()
    {
        QVERIFY(m_b->vdjCorre(true));
        m_ventanas->ventanas = QList{VentanasFalsas::ventana(1, QRect(0, 0, 300, 200), 11),
                                     VentanasFalsas::ventana(2, QRect(0, 0, 300, 200), 11), VentanasFalsas::ventana(3, kMarcoVDJ, kPid),
                                     VentanasFalsas::ventana(4, QRect(0, 0, 300, 200), kPid)};
        QCOMPARE(modo().ventanaVDJ(), std::optional(kMarcoVDJ));
        QCOMPARE(m_ventanas->preguntasProceso, 2);
        m_ventanas->preguntasProceso = 0;
        QCOMPARE(modo().ventanaVDJ(), std::optional(kMarcoVDJ));
        QCOMPARE(m_ventanas->preguntasProceso, 1);
        // A larger window of VirtualDJ appearing later does not take over.
        m_ventanas->ventanas->prepend(VentanasFalsas::ventana(5, QRect(0, 0, 1600, 1000), kPid));
        QCOMPARE(modo().ventanaVDJ(), std::optional(kMarcoVDJ));
    }
};

// Two screens side by side, the primary 1600 × 1000, with window frames of 2 points.
VRLN_TEST_MAIN_PANTALLAS(TstModo,
    R"({"windowFrameMargins": true, "screens": [
        {"name": "principal", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96},
        {"name": "proyector", "x": 1600, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96}]})")

#include "tst_modo.moc"
