/*
 * Checks when the ticker Latido gives a frame to a VistaCapas widget and how long a step it
 * reports. VistaPrueba stands in as the widget and records each call the base makes, and the clock
 * is a fake one moved by pasan(). Most tests follow one path: ventanaCon() shows a view, which
 * registers it, sonar() feeds a deck state, and tic() runs one tick by hand. A visible view is
 * updated on a tick when a deck plays, the live state has changed or the view says it is
 * animating. The last test covers CapaTexto, the text layer, by painting into an image.
 */
#include "console/acercar.h"
#include "console/vistas/capatexto.h"
#include "console/vistas/latido.h"
#include "console/vistas/vistacapas.h"
#include "support/entorno.h"
#include "support/interfaz_prueba.h"
#include "support/plazos.h"
#include "support/reloj_falso.h"
#include "ui/letras.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

// A layer widget that records what the base asks of it. It glides toward `meta` and repaints only
// when its value moved.
class VistaPrueba : public VistaCapas
{
public:
    using VistaCapas::VistaCapas;

    // Public counters, one for each hook of the base, so that a test can compare the numbers
    // before and after an event.
    int armadas = 0;
    int colocadas = 0;
    int coloreadas = 0;
    int pintadas = 0;
    // The dt of every update, in order.
    QList<double> dts;
    // The value glides to meta, which a test sets from outside. While both are 0 the view has
    // nothing to move and nothing to repaint.
    double valor = 0;
    double meta = 0;

protected:
    void armar() override { ++armadas; }
    void colocar() override { ++colocadas; }
    void colores() override { ++coloreadas; }
    void actualizar() override
    {
        // Each call is recorded, those made outside the ticker included; those carry a dt of 0.
        dts.append(dt());
        const double antes = valor;
        valor = acercar(valor, meta, 0.1, dt());
        // Compares the doubles exactly, so it relies on acercar ending on meta itself. If it only
        // came ever closer, the view would ask for frames for ever. With a dt of 0 the value stays
        // put but a distant meta still sets the flag, which is how a glide begins.
        setAnimando(valor != meta);
        if (valor != antes)
            update();
    }
    void pintar(QPainter& p) override
    {
        ++pintadas;
        // The value becomes the red channel, so it has to stay between 0 and 1.
        p.fillRect(rect(), QColor::fromRgbF(static_cast<float>(valor), 0, 0));
    }
};

// A loaded deck 10 s into a 300 s track, far from either end, so that playing or paused is the one
// thing that varies.
DeckVDJ deck(bool sonando)
{
    DeckVDJ d;
    d.deck = 1;
    d.ruta = QStringLiteral("/a.mp3");
    d.titulo = QStringLiteral("T");
    d.cargado = true;
    d.sonando = sonando;
    d.largo = 300;
    d.posicion = 10;
    return d;
}

} // namespace

// The frame ticker and the layer-widget base, driven by hand on a fake clock.
class TstCapas : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<InterfazPrueba> m_nucleo;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<VivoVDJ> m_vivo;
    std::unique_ptr<Latido> m_latido;

    // Time goes by on the media clock.
    void pasan(std::chrono::milliseconds t) { m_reloj->avanzar(t); }
    void sonar(bool sonando)
    {
        EstadoVDJ e;
        e.version = QStringLiteral("1.3.1");
        e.decks = {deck(sonando)};
        // Stamped with the live state's own present time, so the position counts as fresh when it
        // is received.
        m_vivo->recibir(e, m_vivo->ahoraPared());
    }
    // A window holding one layer view, shown.
    std::unique_ptr<QWidget> ventanaCon(VistaPrueba*& vista)
    {
        // The layout hands the view to the window, which owns it. The pointer given back through
        // vista is valid only while the returned window lives.
        auto v = std::make_unique<QWidget>();
        auto* capa = new QVBoxLayout(v.get());
        vista = new VistaPrueba(*m_vivo, *m_latido);
        capa->addWidget(vista);
        v->resize(200, 60);
        v->show();
        // Only a warning, because QVERIFY leaves the function with a plain return, which does not
        // fit one that returns a pointer.
        if (!QTest::qWaitForWindowExposed(v.get()))
            qWarning("the window was not exposed");
        return v;
    }

private Q_SLOTS:
    void init()
    {
        // Built from the ground up: the ticker is made from the live state, so m_vivo must exist
        // first and must outlive it. cleanup() takes them down in the reverse order.
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<InterfazPrueba>();
        m_reloj = std::make_unique<RelojFalso>();
        m_vivo = std::make_unique<VivoVDJ>();
        m_latido = std::make_unique<Latido>(*m_vivo);
        // From here on ticks come from tic() alone, which makes the number of updates and their
        // steps exact. One test below turns this off again.
        m_latido->fijarManual(true);
    }
    void cleanup()
    {
        m_latido.reset();
        m_vivo.reset();
        m_reloj.reset();
        m_nucleo.reset();
        m_hogar.reset();
    }

    void fueraDeLaVistaNoSeActualiza_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("ventana oculta") << QStringLiteral("oculta");
        QTest::newRow("vista oculta") << QStringLiteral("vista");
        QTest::newRow("minimizada") << QStringLiteral("minimizada");
        QTest::newRow("transparente") << QStringLiteral("transparente");
    }
    void fueraDeLaVistaNoSeActualiza()
    {
        QFETCH(QString, como);
        VistaPrueba* vista = nullptr;
        const auto ventana = ventanaCon(vista);
        // A playing deck makes each tick update the views on screen, so a missing update later can
        // only be due to the view being out of sight.
        sonar(true);
        m_latido->tic();
        // With no earlier tick to measure from, the first step is taken as one frame at 60 Hz.
        QCOMPARE(vista->dts.last(), 1.0 / 60);
        // One switch for both directions: true takes the view off the screen in the way the row
        // names, false brings it back the same way.
        const auto quitar = [&](bool fuera) {
            if (como == u"oculta")
                ventana->setVisible(!fuera);
            else if (como == u"vista")
                vista->setVisible(!fuera);
            else if (como == u"minimizada")
                fuera ? ventana->showMinimized() : ventana->showNormal();
            else
                ventana->setWindowOpacity(fuera ? 0 : 1);
        };
        quitar(true);
        const qsizetype antes = vista->dts.size();
        // Half a second goes by in ticks that the unseen view must not notice.
        for (int i = 0; i < 5; ++i) {
            pasan(100ms);
            m_latido->tic();
        }
        QCOMPARE(vista->dts.size(), antes);
        // Back on screen, its first step is one frame, not the length of the pause.
        quitar(false);
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        pasan(50ms);
        // Counted again after the window is back, so that updates caused by showing it are not
        // taken for the tick's.
        const qsizetype previas = vista->dts.size();
        m_latido->tic();
        QCOMPARE(vista->dts.size(), previas + 1);
        // Neither the 50 ms since it came back nor the 550 ms since its last tick may appear here;
        // a long step would make animations jump.
        QCOMPARE(vista->dts.last(), 1.0 / 60);
    }

    void sinMostrarNuncaSeRegistra()
    {
        // Built but never shown. A view joins the ticker when it is shown, not in its constructor,
        // so the ticker has no one to serve and does not start.
        VistaPrueba suelta(*m_vivo, *m_latido);
        sonar(true);
        m_latido->tic();
        QVERIFY(suelta.dts.isEmpty());
        QVERIFY(!m_latido->corriendo());
        QVERIFY(m_latido->vistas().isEmpty());
    }

    void pasoDeCuadro_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<double>("dt");
        // The step is the time between ticks in seconds, with a ceiling of 0.1: 16 ms gives 0.016,
        // while 500 ms gives 0.1 and not 0.5.
        QTest::newRow("un cuadro") << 16 << 0.016;
        QTest::newRow("medio segundo se queda en 0.1") << 500 << 0.1;
    }
    void pasoDeCuadro()
    {
        QFETCH(int, ms);
        QFETCH(double, dt);
        VistaPrueba* vista = nullptr;
        const auto ventana = ventanaCon(vista);
        sonar(true);
        const qsizetype antes = vista->dts.size();
        // The first tick only sets the point to measure from; the step under test is that of the
        // second.
        m_latido->tic();
        pasan(std::chrono::milliseconds(ms));
        m_latido->tic();
        QCOMPARE(vista->dts.size(), antes + 2);
        QVERIFY(std::abs(vista->dts.last() - dt) < 1e-9);
        // Outside the ticker dt is 0 again.
        QCOMPARE(vista->dt(), 0.0);
    }

    void quietoSoloConCambios()
    {
        VistaPrueba* vista = nullptr;
        const auto ventana = ventanaCon(vista);
        // Paused, so neither playing nor animation gives the view a reason for frames.
        sonar(false);
        // The first frame draws the state it never drew.
        m_latido->tic();
        // Showing the window can already have caused updates, so the count is taken as the base
        // and only has to be at least one.
        const qsizetype primeras = vista->dts.size();
        QVERIFY(primeras >= 1);
        for (int i = 0; i < 3; ++i) {
            pasan(16ms);
            m_latido->tic();
        }
        QCOMPARE(vista->dts.size(), primeras);
        // A change of the live state: one frame, whose step is the time since the last tick.
        pasan(20ms);
        // The ticks without an update above still moved the point to measure from. The step is
        // therefore 20 ms, not the 3 × 16 + 20 = 68 ms since this view last drew.
        m_vivo->fijarLocal(VivoVDJ::clave(1, QStringLiteral("volumen")), 0.3);
        m_latido->tic();
        QCOMPARE(vista->dts.size(), primeras + 1);
        QVERIFY(std::abs(vista->dts.last() - 0.02) < 1e-9);
        pasan(16ms);
        m_latido->tic();
        QCOMPARE(vista->dts.size(), primeras + 1);
    }

    void animaHastaLlegar()
    {
        VistaPrueba* vista = nullptr;
        const auto ventana = ventanaCon(vista);
        // With the deck paused, the view's own request is what keeps the frames coming.
        sonar(false);
        m_latido->tic();
        vista->meta = 1;
        // The host sets a field and refreshes: dt 0, nothing moves yet, but it asks for frames.
        vista->refrescar();
        QCOMPARE(vista->dts.last(), 0.0);
        QVERIFY(vista->animando());
        int cuadros = 0;
        // Steps of 16 ms: 7.8 τ are 0.78 s, about 49 frames. The bound of 200 makes a glide that
        // never ends fail the checks below instead of hanging.
        while (vista->animando() && cuadros < 200) {
            pasan(16ms);
            m_latido->tic();
            ++cuadros;
        }
        QCOMPARE(vista->valor, 1.0);
        // About a second at τ = 0.1 s (−ln 0.0004 ≈ 7.8 τ).
        QVERIFY2(cuadros > 40 && cuadros < 60, qPrintable(QString::number(cuadros)));
        // Once it has arrived the flag is off, so a further tick must leave the view alone.
        const qsizetype hechas = vista->dts.size();
        pasan(16ms);
        m_latido->tic();
        QCOMPARE(vista->dts.size(), hechas);
    }

    void repintaSoloSiCambia()
    {
        VistaPrueba* vista = nullptr;
        const auto ventana = ventanaCon(vista);
        sonar(true);
        // Lets the paints from showing the window arrive, so that they fall before the count and
        // not into it.
        QTest::qWait(20);
        const int pintadas = vista->pintadas;
        for (int i = 0; i < 10; ++i) {
            pasan(16ms);
            m_latido->tic();
        }
        // update() only queues a paint, so the event loop has to run before the count can prove
        // that none was asked for. The view was updated ten times, but its value never moved.
        QTest::qWait(20);
        QCOMPARE(vista->pintadas, pintadas);
        vista->meta = 1;
        pasan(16ms);
        m_latido->tic();
        QTRY_VERIFY(vista->pintadas > pintadas);
    }

    void anfitrion()
    {
        VistaPrueba* a = nullptr;
        VistaPrueba* b = nullptr;
        const auto ventanaA = ventanaCon(a);
        const auto ventanaB = ventanaCon(b);
        QVERIFY(m_latido->corriendo());
        // The first view shown hosts the ticker, and it stays host when the second one joins.
        QCOMPARE(m_latido->anfitrion(), a);
        QCOMPARE(m_latido->vistas().size(), qsizetype(2));
        QVERIFY(m_latido->intervalo() >= 16 && m_latido->intervalo() <= 34);
        // The host leaves: the ticker goes on, hosted by the other.
        ventanaA->hide();
        QVERIFY(m_latido->corriendo());
        QCOMPARE(m_latido->anfitrion(), b);
        // A view that is not the host leaves: nothing else changes.
        ventanaA->show();
        // Coming back does not win the role back: the current host keeps it until it leaves.
        QCOMPARE(m_latido->anfitrion(), b);
        ventanaA->hide();
        // The last one leaves: stopped.
        ventanaB->hide();
        QVERIFY(!m_latido->corriendo());
        QCOMPARE(m_latido->anfitrion(), nullptr);
        // And it starts again with the next one.
        ventanaA->show();
        QVERIFY(m_latido->corriendo());
        QCOMPARE(m_latido->anfitrion(), a);
    }

    void unaVistaDestruidaSeVa()
    {
        VistaPrueba* a = nullptr;
        const auto ventana = ventanaCon(a);
        QCOMPARE(m_latido->vistas().size(), qsizetype(1));
        // Deleted directly, while its window is still shown, so the view's own destruction has to
        // take it off the list.
        delete a;
        QVERIFY(m_latido->vistas().isEmpty());
        QVERIFY(!m_latido->corriendo());
        // A tick with no views left must pass without reaching for the deleted one.
        m_latido->tic();
    }

    void cicloDeVida()
    {
        VistaPrueba* vista = nullptr;
        const auto ventana = ventanaCon(vista);
        // The layers are set up once, when the view is first shown. Placing and colouring may
        // happen several times, so only a lower bound is checked for them.
        QCOMPARE(vista->armadas, 1);
        QVERIFY(vista->colocadas >= 1);
        QVERIFY(vista->coloreadas >= 1);
        const int coloreadas = vista->coloreadas;
        const int colocadas = vista->colocadas;
        ventana->resize(300, 80);
        QTRY_VERIFY(vista->colocadas > colocadas);
        // Placing draws at once, outside the ticker.
        QCOMPARE(vista->dts.last(), 0.0);
        const qsizetype antes = vista->dts.size();
        QPalette otra = vista->palette();
        otra.setColor(QPalette::WindowText, Qt::yellow);
        vista->setPalette(otra);
        // A palette change recolours once and updates once straight away, without waiting for a
        // tick.
        QCOMPARE(vista->coloreadas, coloreadas + 1);
        QCOMPARE(vista->dts.size(), antes + 1);
        // Hiding and showing again must not set the layers up a second time.
        ventana->hide();
        ventana->show();
        QCOMPARE(vista->armadas, 1);
        // Layer views never take the mouse.
        QVERIFY(vista->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void sigueDuranteLosMenus()
    {
        // Back to the ticker's own timing, since a menu's event loop leaves no place to call tic()
        // by hand.
        m_latido->fijarManual(false);
        VistaPrueba* vista = nullptr;
        const auto ventana = ventanaCon(vista);
        sonar(true);
        QMenu menu;
        menu.addAction(QStringLiteral("Uno"));
        const qsizetype antes = vista->dts.size();
        // Frames keep coming while the menu's own loop runs: it closes once six have come, or at the
        // bound against a hang, however slow the machine.
        QTimer mirar;
        // This timer is served by the menu's own loop, as exec() below blocks until the menu
        // closes. Both ways of closing it must therefore be set up before that call.
        connect(&mirar, &QTimer::timeout, &menu, [&] {
            if (vista->dts.size() - antes > 5)
                menu.close();
        });
        mirar.start(10);
        QTimer::singleShot(prueba::kPlazoCuelgue, &menu, [&menu] { menu.close(); });
        menu.exec(ventana->mapToGlobal(QPoint(10, 10)));
        const qsizetype durante = vista->dts.size();
        // If the menu was closed by the time bound instead, too few frames came, and the message
        // gives how many.
        QVERIFY2(durante - antes > 5, qPrintable(QString::number(durante - antes)));
    }

    void capaTexto()
    {
        // The leading :: is needed because this test has the same name as the free function and
        // would hide it.
        CapaTexto c = ::capaTexto(20, QFont::Bold);
        QCOMPARE(c.letra.pixelSize(), letras::tamano(20));
        QCOMPARE(c.letra.weight(), QFont::Bold);
        QVERIFY(c.derecha);
        c.texto = QStringLiteral("12:34");
        c.color = Qt::white;
        // The frame runs from x = 10 to x = 190 in an image 200 wide, so text that ignores it and
        // sticks to the image's edge is noticed.
        c.marco = QRectF(10, 0, 180, 40);
        QImage img(200, 40, QImage::Format_ARGB32_Premultiplied);
        // Finds the first and last columns with any ink. A blank image gives {200, -1}, which
        // fails both checks below, so painting nothing cannot pass.
        const auto extremos = [&img] {
            int izq = img.width();
            int der = -1;
            for (int y = 0; y < img.height(); ++y) {
                for (int x = 0; x < img.width(); ++x) {
                    if (qAlpha(img.pixel(x, y)) > 0) {
                        izq = std::min(izq, x);
                        der = std::max(der, x);
                    }
                }
            }
            return std::pair{izq, der};
        };
        img.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is read.
            QPainter p(&img);
            c.pintar(p);
        }
        auto [izq, der] = extremos();
        // Aligned right, the ink must end within 6 pixels of the frame's right edge at 190 and
        // leave the left part empty.
        QVERIFY2(der >= 184 && der < 190 && izq > 60, qPrintable(QStringLiteral("%1 %2").arg(izq).arg(der)));
        c.derecha = false;
        // Cleared first, or the ink of the right-aligned text would still count in the extremes.
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            c.pintar(p);
        }
        std::tie(izq, der) = extremos();
        QVERIFY2(izq >= 10 && izq < 16 && der < 140, qPrintable(QStringLiteral("%1 %2").arg(izq).arg(der)));
    }
};

VRLN_TEST_MAIN(TstCapas)
#include "tst_capas.moc"
