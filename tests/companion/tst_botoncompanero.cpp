/*
 * Runs the real companion controller and bridge against simulated processes and fake windows, and
 * checks how the button, the bubble and the main window respond. Setup builds the chain anew for a
 * test: the process list, then the bridge that reads it, then Modo, then the installed window
 * hooks. A test changes an input, such as whether VirtualDJ runs or a flag in the shared
 * EstadoVecinos, and reads the outcome from the widget or from Modo. Tests that enter companion
 * mode leave it before they end, because the controller outlives the windows they create on the
 * stack.
 */
#include "companion/modo.h"
#include "companion/vistas/botonappcompleta.h"
#include "companion/vistas/botoncompanero.h"
#include "companion/vistas/globocompanero.h"
#include "companion/vistas/instalar.h"
#include "platform/procesos.h"
#include "player/banco_reproductor.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/ventanas_falsas.h"
#include "tracks/barrapreescucha.h"
#include "ui/apariencia.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"
#include "window/vecinosventana.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

// QTest stores table columns as meta-types, so addColumn and QFETCH in estados() need this
// declaration, at global scope and ahead of their use.
Q_DECLARE_METATYPE(std::optional<PruebaCompanero>)

namespace {
// Taken from the bridge itself, so the process simulated here is the one whose state abierto()
// reports.
const QString kVDJ = PuenteVDJ::bundle;
} // namespace

// The companion's entry and exit buttons and the bubble, over the real controller (in a test
// platform that places windows, with no other program's windows), and companion mode's hold on the
// main window as the program wires it.
class TstBotonCompanero : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<VentanasFalsas> m_ventanas;
    std::unique_ptr<AtajoFalso> m_atajo;
    std::unique_ptr<BancoReproductor> m_banco;
    // Non-owning pointers to objects created in the bank's programa. They are valid only between
    // init() and cleanup(), and init() sets them again.
    plataforma::Procesos* m_procesos = nullptr;
    PuenteVDJ* m_puente = nullptr;
    Modo* m_modo = nullptr;

    // Looked up on each call, because init() replaces the bank and a stored reference would
    // outlive its object.
    EstadoVecinos& estado() { return m_banco->nucleo.estado; }

    void vdjCorre(bool corre)
    {
        // The bridge may learn of the process change later, so this waits until abierto() agrees.
        // Callers can then check titles and modes without waiting for the bridge themselves.
        m_procesos->simular(kVDJ, corre);
        QTRY_COMPARE(m_puente->abierto(), corre);
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    // QTest calls this before each test function and again before each data row, so a changed flag
    // or a running VirtualDJ does not leak into the next row.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_ventanas = std::make_unique<VentanasFalsas>();
        m_atajo = std::make_unique<AtajoFalso>();
        m_banco = std::make_unique<BancoReproductor>(false);
        Programa& programa = m_banco->nucleo.programa;
        m_procesos = &programa.crear<plataforma::Procesos>();
        // Set before the bridge exists, so it starts from "not running" whatever runs on the
        // machine doing the test.
        m_procesos->simular(kVDJ, false);
        auto& vivo = programa.crear<VivoVDJ>();
        m_puente = &programa.crear<PuenteVDJ>(vivo, *m_procesos, m_banco->nucleo.avisos);
        m_puente->arrancar();
        m_modo = &programa.crear<Modo>(*m_puente, m_banco->rep, m_banco->nucleo.nav, estado(),
                                       m_banco->nucleo.preferencias);
        programa.crear<VecinosVentana>();
        // Installed last, once the bridge, Modo and VecinosVentana are in the program;
        // laVentanaPrincipal() uses the hooks through the shared VecinosVentana.
        partes::pantallasCompa::instalar(programa);
    }
    void cleanup()
    {
        // Reverse order of init(): the bank goes first, with the program inside it, so the fake
        // windows, the shortcut and the temporary home still exist while it is torn down.
        m_banco.reset();
        m_atajo.reset();
        m_ventanas.reset();
        m_hogar.reset();
    }

    void estados_data()
    {
        QTest::addColumn<std::optional<PruebaCompanero>>("prueba");
        QTest::addColumn<bool>("vdjCorre");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("subtitulo");
        QTest::addColumn<QString>("ayuda");
        QTest::addColumn<QString>("captura");
        const QString encima = QStringLiteral(
            "Pone la app encima de VirtualDJ: busca, cola, Mix now y peticiones sin salir de la cabina (Ctrl+Shift+K)");
        const QString encoge = QStringLiteral(
            "Encoge la app para usarla encima de VirtualDJ o al lado de Serato, rekordbox o Traktor (Ctrl+Shift+K)");
        QTest::newRow("sin VirtualDJ")
            << std::optional<PruebaCompanero>() << false << "Modo compañero" << "para usar encima de VirtualDJ"
            << encoge << "boton-companero-sin-vdj.png";
        QTest::newRow("con VirtualDJ y plugin")
            << std::optional(PruebaCompanero{true, true}) << false << "Controlar VirtualDJ desde aquí"
            << "modo compañero · Ctrl+Shift+K" << encima << "boton-companero-con-plugin.png";
        // The test state stands, whatever the bridge says.
        QTest::newRow("con VirtualDJ sin plugin")
            << std::optional(PruebaCompanero{true, false}) << false << "Abrir encima de VirtualDJ"
            << "modo compañero · Ctrl+Shift+K" << encima << "boton-companero-sin-plugin.png";
        // The opposite conflict: the bridge reports VirtualDJ open while the test state denies it,
        // and the test state wins. Its plugin flag is true but changes nothing without VirtualDJ.
        QTest::newRow("prueba sin VirtualDJ aunque corra")
            << std::optional(PruebaCompanero{false, true}) << true << "Modo compañero" << "para usar encima de VirtualDJ"
            << encoge << QString();
    }
    void estados()
    {
        QFETCH(std::optional<PruebaCompanero>, prueba);
        QFETCH(bool, vdjCorre);
        QFETCH(QString, titulo);
        QFETCH(QString, subtitulo);
        QFETCH(QString, ayuda);
        QFETCH(QString, captura);
        // The fetched bool hides the method of the same name, hence the explicit this.
        if (vdjCorre)
            this->vdjCorre(true);
        QWidget marco;
        marco.setAutoFillBackground(true);
        auto* capa = new QHBoxLayout(&marco);
        auto* boton = new BotonCompanero(*m_puente, estado(), *m_modo, prueba, &marco);
        capa->addWidget(boton);
        marco.show();
        QVERIFY(QTest::qWaitForWindowExposed(&marco));
        QCOMPARE(boton->titulo(), titulo);
        QCOMPARE(boton->subtitulo(), subtitulo);
        QCOMPARE(boton->toolTip(), ayuda);
        // The hint must exceed the bare title's width, leaving room for what surrounds the text;
        // an equal width would fail.
        QVERIFY(boton->sizeHint().width() > boton->fontMetrics().horizontalAdvance(titulo));
        // An empty name means the row takes no picture. The prueba:: in the call still finds the
        // namespace, because a name before :: ignores variables such as the local prueba.
        if (!captura.isEmpty())
            prueba::captura(marco, captura);
    }

    // The live states: the bridge says whether VirtualDJ runs, the plugin manager (once it exists)
    // whether the plugin is installed.
    void estadoVivo()
    {
        // Built without a test state, so vdj() and plugin() follow the bridge and EstadoVecinos.
        // The button is never shown, so its texts cannot depend on being visible.
        BotonCompanero boton(*m_puente, estado(), *m_modo);
        QVERIFY(!boton.vdj());
        QCOMPARE(boton.titulo(), QStringLiteral("Modo compañero"));
        vdjCorre(true);
        QVERIFY(boton.vdj());
        QVERIFY(!boton.plugin());
        QCOMPARE(boton.titulo(), QStringLiteral("Abrir encima de VirtualDJ"));
        // No event loop runs between this change and the next check, so the new title has to be
        // there as soon as the setter returns.
        estado().setHayPlugin(true);
        QCOMPARE(boton.titulo(), QStringLiteral("Controlar VirtualDJ desde aquí"));
        QVERIFY(boton.toolTip().startsWith(QStringLiteral("Pone la app encima")));
    }

    // Pressing enters companion mode in every state: without VirtualDJ, the column.
    void pulsarEntra()
    {
        QMainWindow ventana;
        ventana.resize(1240, 800);
        auto* boton = new BotonCompanero(*m_puente, estado(), *m_modo);
        ventana.setCentralWidget(boton);
        ventana.show();
        // The window must be on screen first: windowHandle(), compared below, is null until the
        // native window exists.
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QTest::mouseClick(boton, Qt::LeftButton);
        QVERIFY(m_modo->compa());
        // init() left VirtualDJ stopped, so the narrow column is expected here rather than the
        // wide form.
        QVERIFY(!m_modo->ancho());
        QCOMPARE(m_modo->ventana(), ventana.windowHandle());
        m_modo->salir();
    }

    void globo()
    {
        QWidget marco;
        marco.resize(600, 200);
        auto* capa = new QVBoxLayout(&marco);
        auto* boton = new BotonCompanero(*m_puente, estado(), *m_modo, std::nullopt, &marco);
        capa->addWidget(boton, 0, Qt::AlignTop | Qt::AlignHCenter);
        // Not built while it has nothing to show.
        estado().setGloboCompa(false);
        marco.show();
        QVERIFY(QTest::qWaitForWindowExposed(&marco));
        QVERIFY(!boton->globo());
        estado().setGloboCompa(true);
        // Showing the bubble may take a turn of the event loop, so this polls. The null test comes
        // first because globo() was still null just above.
        QTRY_VERIFY(boton->globo() && boton->globo()->isVisible());
        // Under the button, its arrow on its top edge.
        const QRect globo = boton->globo()->geometry();
        const QPoint bajo = boton->mapToGlobal(QPoint(boton->width() / 2, boton->height()));
        QCOMPARE(globo.top(), bajo.y());
        // One pixel of slack covers integer rounding: a 300-wide rectangle starting at 0 has its
        // QRect centre at 149, while half its width is 150.
        QVERIFY(std::abs(globo.center().x() - bajo.x()) <= 1);
        auto* contenido = boton->globo()->findChild<GloboCompanero*>();
        QVERIFY(contenido);
        QCOMPARE(contenido->width(), 300);
        QVERIFY(contenido->findChild<QLabel*>(QStringLiteral("texto"))->text().contains(QStringLiteral("Nuevo:")));
        prueba::captura(*boton->globo(), QStringLiteral("globo-companero.png"));

        // A click on it closes it for good.
        QTest::mouseClick(contenido, Qt::LeftButton);
        // The flag itself must be cleared, not just the widget hidden, since the flag decides
        // whether the bubble shows again. The bubble object survives, as the next line still reads
        // it.
        QVERIFY(!estado().globoCompa());
        QVERIFY(!boton->globo()->isVisible());
        QVERIFY(!m_modo->compa());

        // Shown again and closed by a click elsewhere.
        estado().setGloboCompa(true);
        QVERIFY(boton->globo()->isVisible());
        // Calling close() directly takes the place of the outside click, and this path has to
        // clear the flag as well.
        boton->globo()->close();
        QVERIFY(!estado().globoCompa());
    }

    // Pressing the button while the bubble shows closes it for good and enters companion mode.
    void pulsarConGlobo()
    {
        estado().setGloboCompa(true);
        QWidget marco;
        auto* capa = new QVBoxLayout(&marco);
        auto* boton = new BotonCompanero(*m_puente, estado(), *m_modo, std::nullopt, &marco);
        capa->addWidget(boton);
        marco.show();
        QVERIFY(QTest::qWaitForWindowExposed(&marco));
        QTRY_VERIFY(boton->globo()->isVisible());
        // click() triggers the button without sending a mouse event, so the closing checked below
        // comes from the button's own handling and not from a press landing outside the bubble.
        boton->click();
        QVERIFY(!estado().globoCompa());
        QVERIFY(!boton->globo()->isVisible());
        QVERIFY(m_modo->compa());
        m_modo->salir();
    }

    void appCompleta()
    {
        QWidget marco;
        marco.setAutoFillBackground(true);
        auto* capa = new QHBoxLayout(&marco);
        auto* boton = new BotonAppCompleta(*m_modo, &marco);
        capa->addWidget(boton);
        marco.show();
        QVERIFY(QTest::qWaitForWindowExposed(&marco));
        QCOMPARE(boton->text(), QStringLiteral("App completa"));
        QCOMPARE(boton->toolTip(), QStringLiteral("Volver a la app completa (Ctrl+Shift+K)"));
        QVERIFY(!boton->icon().isNull());
        prueba::captura(marco, QStringLiteral("boton-app-completa.png"));
        // Entered through the controller, since this button only leads out; the click then has a
        // mode to leave.
        m_modo->entrar();
        QVERIFY(m_modo->compa());
        QTest::mouseClick(boton, Qt::LeftButton);
        QVERIFY(!m_modo->compa());
    }

    // The main window hands itself over once; its smallest size is the companion's while companion
    // mode is on, and the content's again after.
    void laVentanaPrincipal()
    {
        VecinosVentana& v = VecinosVentana::shared();
        QVERIFY(v.botonCompanero);
        // The created widget has no parent here, so the test takes ownership and deletes it.
        std::unique_ptr<QWidget> pieza(v.botonCompanero->crear());
        QVERIFY(qobject_cast<BotonCompanero*>(pieza.get()));

        QMainWindow ventana;
        auto* contenido = new QWidget();
        // Gives the main window a content-driven minimum, which becomes the value that must come
        // back after companion mode.
        contenido->setMinimumSize(900, 560);
        ventana.setCentralWidget(contenido);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QMainWindow otra;
        otra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&otra));
        const QSize otraAntes = otra.minimumSize();
        QVERIFY(v.compa);
        v.compa->alColocarVentana(&ventana);
        // The second window must be ignored: Modo keeps the first one, and the minimum size of
        // this one is compared at the end.
        v.compa->alColocarVentana(&otra);
        QCOMPARE(m_modo->ventana(), ventana.windowHandle());

        const QSize completo = ventana.minimumSize();
        QVERIFY(completo.width() >= 900);
        m_modo->entrar();
        QCOMPARE(ventana.minimumSize(), QSize(320, 420));
        // The width is polled because the resize may reach the window later, whereas the minimum
        // size above is expected at once.
        QTRY_COMPARE(ventana.frameGeometry().width(), 400);
        m_modo->salir();
        // Wide over VirtualDJ.
        vdjCorre(true);
        m_modo->entrar();
        QCOMPARE(ventana.minimumSize(), QSize(640, 220));
        m_modo->salir();
        // Lets posted events such as layout requests run, so the content's minimum is in force
        // again before it is compared.
        QCoreApplication::processEvents();
        QCOMPARE(ventana.minimumSize(), completo);
        QCOMPARE(otra.minimumSize(), otraAntes);
    }
};

VRLN_TEST_MAIN(TstBotonCompanero)
#include "tst_botoncompanero.moc"
