/*
 * Checks which steps a Delegado runs at launch and at quitting, and in what order, by connecting
 * lambdas that append their names to one list and comparing that list with the expected one. The
 * wait before the last launch step hangs on a fake clock that the tests advance by hand, while
 * QTRY macros turn the real event loop so the start task can progress. Reopening is checked first
 * as values returned by the delegate, then as its effect on a real main window built by Vireluna.
 */
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/llavero.h"
#include "app/producto.h"
#include "app/vistas/vecinospantallasapp.h"
#include "app/vistas/vireluna.h"
#include "support/captura.h"
#include "support/compania_falsa.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/nucleo_prueba.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Paso = Delegado::Paso;

class TstDelegado : public QObject
{
    Q_OBJECT
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<HogarConNucleo> m_entorno;
    // Names of the steps in the order they ran. The connected lambdas reach it through this, so
    // what they write can be read at any point of a test.
    QStringList m_orden;

    // Connects every step so that it writes its name when it runs.
    void conectarTodos(Delegado& d)
    {
        // The order of this table does not set the order of running: ordenDeArranque connects
        // instalarMotor after all of these and still expects it sixth, between acomodar and
        // actualizador.
        const QList<QPair<Paso, QString>> pasos{
            {Paso::olvidarEscala, QStringLiteral("olvidarEscala")},
            {Paso::alArrancar, QStringLiteral("alArrancar")},
            {Paso::meGusta, QStringLiteral("meGusta")},
            {Paso::teclas, QStringLiteral("teclas")},
            {Paso::acomodar, QStringLiteral("acomodar")},
            {Paso::actualizador, QStringLiteral("actualizador")},
            {Paso::mensajes, QStringLiteral("mensajes")},
            {Paso::peticiones, QStringLiteral("peticiones")},
            {Paso::puenteVDJ, QStringLiteral("puenteVDJ")},
            {Paso::pluginVDJ, QStringLiteral("pluginVDJ")},
            {Paso::pluginZenobra, QStringLiteral("pluginZenobra")},
            {Paso::carpetasVDJ, QStringLiteral("carpetasVDJ")},
            {Paso::miVirtualDJ, QStringLiteral("miVirtualDJ")},
            {Paso::alCerrar, QStringLiteral("alCerrar")},
            {Paso::limpiarCache, QStringLiteral("limpiarCache")},
            {Paso::instalarActualizacion, QStringLiteral("instalarActualizacion")},
        };
        // The init capture copies the name into the lambda, which runs after this local table is
        // gone.
        for (const auto& [paso, nombre] : pasos)
            d.conectar(paso, [this, nombre = nombre] { m_orden << nombre; });
        // A coroutine step that never suspends: it writes its name and is finished. The start task
        // takes it as a QCoro::Task, unlike the plain callables above.
        d.conectar(Paso::chequeoMotor, [this]() -> QCoro::Task<> {
            m_orden << QStringLiteral("chequeoMotor");
            co_return;
        });
    }

private Q_SLOTS:
    // The clock exists before the environment, and cleanup() releases them in the reverse order,
    // so the environment never outlives it.
    void init()
    {
        m_reloj = std::make_unique<RelojFalso>();
        m_entorno = std::make_unique<HogarConNucleo>();
        m_orden.clear();
    }
    void cleanup()
    {
        m_entorno.reset();
        m_reloj.reset();
    }

    void ordenDeArranque_data()
    {
        QTest::addColumn<bool>("sesionNormal");
        QTest::newRow("con sesion") << true;
        QTest::newRow("sin sesion") << false;
    }
    // The list is read at fixed points: 4 names when the launch method returns, 6 while the engine
    // install is suspended, 14 when the start task reaches its pause, and the final count once the
    // task ends.
    void ordenDeArranque()
    {
        QFETCH(bool, sesionNormal);
        Delegado d;
        conectarTodos(d);
        // The engine install is awaited: nothing after it starts until it ends.
        d.conectar(Paso::instalarMotor, [this]() -> QCoro::Task<> {
            m_orden << QStringLiteral("instalarMotor");
            // Waits on a RelojSistema and not on the fake clock, so the 50 ms pass without anyone
            // advancing m_reloj.
            co_await RelojSistema().esperar(50ms);
        });
        // Set up before the launch so that the signal cannot be missed.
        QSignalSpy terminada(&d, &Delegado::tareaDeInicioTerminada);

        d.alTerminarArranque();
        // The start task runs only after the launch method returned.
        QCOMPARE(m_orden, (QStringList{QStringLiteral("olvidarEscala"), QStringLiteral("alArrancar"),
                                       QStringLiteral("meGusta"), QStringLiteral("teclas")}));
        // Four names from the launch method plus acomodar and instalarMotor. The count holds at 6
        // for the 50 ms the install stays suspended.
        QTRY_COMPARE(m_orden.size(), 6);
        QCOMPARE(m_orden.last(), QStringLiteral("instalarMotor"));
        // One waiter on the fake clock means the start task has reached its pause, so the whole
        // list can be compared without racing against it.
        QTRY_COMPARE(m_reloj->esperando(), 1);
        const QStringList antesDeLaPausa{
            QStringLiteral("olvidarEscala"), QStringLiteral("alArrancar"),  QStringLiteral("meGusta"),
            QStringLiteral("teclas"),        QStringLiteral("acomodar"),    QStringLiteral("instalarMotor"),
            QStringLiteral("actualizador"),  QStringLiteral("mensajes"),    QStringLiteral("peticiones"),
            QStringLiteral("puenteVDJ"),     QStringLiteral("pluginVDJ"),   QStringLiteral("pluginZenobra"),
            QStringLiteral("carpetasVDJ"),   QStringLiteral("miVirtualDJ")};
        QCOMPARE(m_orden, antesDeLaPausa);

        // The health check waits 20 s, and only runs for a normal session (told by the account).
        SecretosMemoria secretos;
        // The secret goes in before the account is made, because dentro() is checked right after
        // construction.
        if (sesionNormal)
            secretos.poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        Cuenta cuenta;
        QCOMPARE(cuenta.dentro(), sesionNormal);
        // The account is connected while the pause is running, so the delegate has to ask about
        // the session when the wait ends, not at launch.
        d.cuenta.conectar(&cuenta);
        // 19 s is just short of the wait and must end nothing; one more second completes the 20.
        m_reloj->avanzar(19s);
        QCOMPARE(terminada.size(), 0);
        m_reloj->avanzar(1s);
        QTRY_COMPARE(terminada.size(), 1);
        // With a session the 14 names become 15; without one they stay 14, and the signal that the
        // task ended comes in both cases.
        QCOMPARE(m_orden.size(), antesDeLaPausa.size() + (sesionNormal ? 1 : 0));
        if (sesionNormal)
            QCOMPARE(m_orden.last(), QStringLiteral("chequeoMotor"));
    }

    // With one step connected and no account, the start task still goes through its pause and
    // still announces its end.
    void pasosSinConectarSeSaltan()
    {
        Delegado d;
        d.conectar(Paso::alArrancar, [this] { m_orden << QStringLiteral("alArrancar"); });
        QVERIFY(d.conectado(Paso::alArrancar));
        QVERIFY(!d.conectado(Paso::chequeoMotor));
        QSignalSpy terminada(&d, &Delegado::tareaDeInicioTerminada);
        d.alTerminarArranque();
        QTRY_COMPARE(m_reloj->esperando(), 1);
        m_reloj->avanzar(20s);
        QTRY_COMPARE(terminada.size(), 1);
        QCOMPARE(m_orden, QStringList{QStringLiteral("alArrancar")});
    }

    void ordenDeCierre_data()
    {
        QTest::addColumn<bool>("actualizacion");
        QTest::newRow("sin actualizacion") << false;
        QTest::newRow("con actualizacion") << true;
    }
    // The list is compared with no turn of the event loop after alTerminar(), so the closing steps
    // have to run before it returns.
    void ordenDeCierre()
    {
        QFETCH(bool, actualizacion);
        Delegado d;
        conectarTodos(d);
        // Stands in for the updater: only the answer of lista() matters here, and it decides
        // whether instalarActualizacion is run.
        struct Lista final : Actualizaciones
        {
            bool hay = false;
            void buscar() override {}
            bool lista() const override { return hay; }
        } lista;
        lista.hay = actualizacion;
        d.actualizaciones.conectar(&lista);
        d.alTerminar();
        QStringList esperado{QStringLiteral("alCerrar"), QStringLiteral("limpiarCache")};
        if (actualizacion)
            esperado << QStringLiteral("instalarActualizacion");
        QCOMPARE(m_orden, esperado);
    }

    void reapertura()
    {
        Delegado d;
        QCOMPARE(d.alReabrir(true), Delegado::Reapertura::porDefecto);
        QCOMPARE(d.alReabrir(false), Delegado::Reapertura::mostrarVentanas);
        CompaniaFalsa compa;
        compa.escondida = true;
        d.compa.conectar(&compa);
        // The hidden companion window answers for one reopening only: the next identical call is
        // back to mostrarVentanas.
        QCOMPARE(d.alReabrir(false), Delegado::Reapertura::nada);
        QCOMPARE(d.alReabrir(false), Delegado::Reapertura::mostrarVentanas);
    }

    void ventanaPrincipal()
    {
        m_entorno->nucleo.programa.crear<VecinosPantallasApp>();
        Delegado d;
        Vireluna v(d);
        v.construirEscenas();
        QMainWindow* w = v.ventanaPrincipal();
        QVERIFY(w);
        // The size and the capture below need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->objectName(), QStringLiteral("principal"));
        QCOMPARE(w->windowTitle(), Producto::nombre());
        QCOMPARE(w->size(), QSize(1240, 800));
        auto* salir = w->findChild<QAction*>(QStringLiteral("salir"));
        QVERIFY(salir);
        QCOMPARE(salir->shortcut(), QKeySequence(QKeySequence::Quit));
        prueba::captura(*w, QStringLiteral("ventana-principal.png"));

        // Closing the window hides it; reopening brings it back.
        w->close();
        QVERIFY(!w->isVisible());
        v.reabrir();
        QVERIFY(w->isVisible());

        // A minimised window counts as hidden: it comes back normal.
        w->showMinimized();
        QVERIFY(w->isMinimized());
        v.reabrir();
        QVERIFY(w->isVisible());
        QVERIFY(!w->isMinimized());

        // A companion window hidden by the companion mode is the only thing brought back.
        w->close();
        CompaniaFalsa compa;
        compa.escondida = true;
        d.compa.conectar(&compa);
        v.reabrir();
        // The delegate answered for the companion, so the main window, closed just before, stays
        // hidden.
        QVERIFY(!w->isVisible());
    }
};

VRLN_TEST_MAIN(TstDelegado)
#include "tst_delegado.moc"
