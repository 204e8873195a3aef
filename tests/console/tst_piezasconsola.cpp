/*
 * Exercises the console's drawing pieces at two levels: EstiloPad painted straight into small
 * images, and real BotonVDJ and LienzoFijo widgets shown in windows. Pad colours are checked by
 * comparing whole images or single pixels, while button tests send mouse events and read size
 * hints, clicks and visible text. Two of the tests save a picture, one of buttons in many states
 * and one of a waveform drawn through the canvas. The dark appearance is applied once for the
 * whole run, and each test gets its own temporary home and core.
 */
#include "console/estilovdj.h"
#include "console/ondas.h"
#include "console/pintoronda.h"
#include "console/vistas/botonvdj.h"
#include "console/vistas/estilopad.h"
#include "console/vistas/lienzofijo.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/interfaz_prueba.h"
#include "ui/apariencia.h"
#include "ui/colores.h"

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Paints one pad state on black with a 4-pixel margin around a 72 × 28 pad. The fixed geometry is
// what gives the sample points below their meaning: (40, 18) is the middle of the pad and (4, 18)
// lies on its left edge. Two states that should look alike can be compared as whole images.
QImage padPintado(const EstiloPad& estilo, const EstiloPad::Estado& e)
{
    QImage img(80, 36, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    estilo.pintar(p, QRectF(4, 4, 72, 28), e);
    return img;
}

} // namespace

// The console's pads, pad button and canvas, drawn offscreen: states checked in pixels and saved as
// pictures to look at.
class TstPiezasConsola : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<InterfazPrueba> m_nucleo;

private Q_SLOTS:
    // Applied before any test because the text colours are read from the application palette.
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<InterfazPrueba>();
    }
    void cleanup()
    {
        // The core is released before the temporary home it was created in.
        m_nucleo.reset();
        m_hogar.reset();
    }

    void relleno_data()
    {
        QTest::addColumn<bool>("encima");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<bool>("claro");
        QTest::newRow("en reposo") << false << true << false;
        QTest::newRow("bajo el puntero") << true << true << true;
        // Being disabled wins over the pointer: this row expects the resting fill although the
        // pointer is over the pad.
        QTest::newRow("deshabilitado bajo el puntero") << true << false << false;
        QTest::newRow("deshabilitado") << false << false << false;
    }
    void relleno()
    {
        QFETCH(bool, encima);
        QFETCH(bool, habilitado);
        QFETCH(bool, claro);
        // relleno is static and takes just the two flags, so the rule can be checked without
        // painting.
        QCOMPARE(EstiloPad::relleno(encima, habilitado), claro ? EstiloVDJ::padEncima() : EstiloVDJ::pad());
        // And so it is painted.
        EstiloPad pad;
        // The row's state must give the same image as an enabled pad whose hover flag is the
        // expected result. For the disabled pad under the pointer that means {true, false, 0, 0}
        // looks exactly like {false, true, 0, 0}.
        QCOMPARE(padPintado(pad, {encima, habilitado, 0, 0}), padPintado(pad, {claro, true, 0, 0}));
    }

    void encendidoIgnoraElPuntero()
    {
        EstiloPad pad;
        pad.activo = true;
        // With the last value of the state at 1 the pad is fully lit, and hovering may not change
        // a single pixel.
        QCOMPARE(padPintado(pad, {true, true, 0, 1}), padPintado(pad, {false, true, 0, 1}));
        // Lit, it shows its colour; off, it does not.
        const QColor centro = padPintado(pad, {false, true, 0, 1}).pixelColor(40, 18);
        QVERIFY(std::abs(centro.hueF() - colores::pool().hueF()) < 0.05);
        // activo is still true here. The colour disappears because the lit amount in the state is
        // 0, so painting follows that amount and not the flag alone.
        QVERIFY(padPintado(pad, {false, true, 0, 0}).pixelColor(40, 18).saturationF() < 0.1);
        // Pressing shrinks the pad: its corner goes back to the background.
        const QImage pulsado = padPintado(pad, {false, true, 1, 1});
        QCOMPARE(pulsado.pixelColor(4, 18), QColor(Qt::black));
        QVERIFY(padPintado(pad, {false, true, 0, 1}).pixelColor(4, 18) != QColor(Qt::black));
    }

    void colorDelTexto()
    {
        const QPalette paleta = qApp->palette();
        // On a lit pad the text turns nearly black whatever the palette says; at lit amount 0 it
        // is the window's text colour.
        QCOMPARE(EstiloPad::colorTexto(paleta, true, 1), QColor::fromRgbF(0, 0, 0, 0.85f));
        QCOMPARE(EstiloPad::colorTexto(paleta, true, 0), paleta.color(QPalette::WindowText));
        const QColor apagado = EstiloPad::colorTexto(paleta, false, 0);
        // Disabled text takes the placeholder colour's alpha times 0.6. The tolerance absorbs the
        // rounding of a stored alpha.
        QVERIFY(std::abs(apagado.alphaF() - paleta.color(QPalette::PlaceholderText).alphaF() * 0.6) < 0.01);
    }

    void colorKey_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("propio");
        QTest::newRow("8A") << QStringLiteral("8A") << false;
        QTest::newRow("vacía") << QString() << true;
        QTest::newRow("13A") << QStringLiteral("13A") << true;
    }
    void colorKey()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, propio);
        // The tone is an optional, dereferenced only in the row whose code has one; the other rows
        // expect the general colour.
        QCOMPARE(EstiloVDJ::colorKey(codigo), propio ? colores::miVDJ() : *EstiloVDJ::tonoDeKey(codigo));
    }

    void boton()
    {
        BotonVDJ b(QStringLiteral("SYNC"));
        QCOMPARE(b.sizeHint().height(), 28);
        // Until a width is set the button stretches with its layout. Setting one below switches
        // the horizontal policy to Fixed and makes the hint exactly that size.
        QCOMPARE(b.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        b.setAncho(60);
        b.setAlto(22);
        QCOMPARE(b.sizeHint(), QSize(60, 22));
        QCOMPARE(b.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        b.resize(b.sizeHint());
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        // The whole pad is clickable, not only its text.
        QSignalSpy clic(&b, &QAbstractButton::clicked);
        // A click at the very corner, away from the centred text, must count.
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(clic.count(), 1);
        b.setEnabled(false);
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(30, 11));
        // Still 1: the click on the disabled button emitted nothing.
        QCOMPARE(clic.count(), 1);
        b.setEnabled(true);
        QTest::mouseMove(&b, QPoint(30, 11));
        // Retried, because the hover state may arrive through the event loop after the move.
        QTRY_VERIFY(b.encima());
    }

    // A narrow pad reads its whole text, then its short label, and cuts only when neither fits.
    void botonRotulo_data()
    {
        QTest::addColumn<QString>("corto");
        QTest::addColumn<int>("cabe");
        QTest::addColumn<QString>("visto");
        QTest::newRow("ancho: el texto") << QStringLiteral("VOC") << 0 << QStringLiteral("Vocal");
        QTest::newRow("justo para el corto") << QStringLiteral("VOC") << 1 << QStringLiteral("VOC");
        // Index 2 picks the 16-point width, where "Vocal" cannot be read whole and there is no
        // short label to fall back on.
        QTest::newRow("sin corto se encoge y se corta") << QString() << 2 << QStringLiteral("…");
        QTest::newRow("ni el corto cabe") << QStringLiteral("VOC") << 2 << QStringLiteral("…");
    }
    void botonRotulo()
    {
        QFETCH(QString, corto);
        QFETCH(int, cabe);
        QFETCH(QString, visto);
        BotonVDJ b(QStringLiteral("Vocal"));
        b.setLetra(11);
        // The short label is set before measuring so that anchoLegible is taken with the same
        // label in each row. The row's own label, which may be empty, replaces it afterwards.
        b.setCorto(QStringLiteral("VOC"));
        // 0: room for the text at its size; 1: the short label's readable width; 2: far less.
        const int anchos[] = {b.sizeHint().width() + 2, b.anchoLegible(), 16};
        b.setCorto(corto);
        b.resize(anchos[cabe], 28);
        if (visto == u"…") {
            // Cut: neither label whole, at most a start and the ellipsis.
            const QString t = b.textoVisible();
            // An empty result is accepted as well as a cut one, since at 16 points there may be no
            // room even for the ellipsis.
            QVERIFY2(t != u"Vocal" && t != u"VOC" && (t.isEmpty() || t.endsWith(u'…')), qPrintable(t));
        } else {
            QCOMPARE(b.textoVisible(), visto);
        }
    }

    void estados()
    {
        QWidget fondo;
        fondo.setAutoFillBackground(true);
        QPalette p = fondo.palette();
        p.setColor(QPalette::Window, EstiloVDJ::fondoDeck());
        fondo.setPalette(p);
        auto* rejilla = new QGridLayout(&fondo);
        rejilla->setSpacing(static_cast<int>(EstiloVDJ::aire) * 2);
        rejilla->setContentsMargins(16, 16, 16, 16);
        // Puts a button and its caption in the grid and returns the button for further setup. Each
        // logical row takes two grid rows: fila 1 places the button in row 2 and the note in row
        // 3. The layout parents both to fondo, which deletes them.
        const auto nuevo = [&](const QString& texto, int fila, int col, const QString& nota) {
            auto* b = new BotonVDJ(texto);
            b->setAncho(96);
            rejilla->addWidget(b, fila * 2, col);
            auto* l = new QLabel(nota);
            l->setStyleSheet(QStringLiteral("color: gray; font-size: 9px"));
            rejilla->addWidget(l, fila * 2 + 1, col);
            return b;
        };
        nuevo(QStringLiteral("CUE"), 0, 0, QStringLiteral("apagado"));
        nuevo(QStringLiteral("PLAY"), 0, 1, QStringLiteral("encendido"))->setActivo(true);
        auto* deck = nuevo(QStringLiteral("SYNC"), 0, 2, QStringLiteral("color del deck B"));
        deck->setColor(EstiloVDJ::color(2));
        deck->setActivo(true);
        nuevo(QStringLiteral("KEY"), 0, 3, QStringLiteral("deshabilitado"))->setEnabled(false);
        auto* icono = nuevo(QString(), 1, 0, QStringLiteral("solo símbolo"));
        icono->setIcono("play.fill");
        auto* ambos = nuevo(QStringLiteral("Expulsar"), 1, 1, QStringLiteral("símbolo y texto"));
        ambos->setIcono("eject.fill");
        nuevo(QStringLiteral("Un texto largo que no cabe"), 1, 2, QStringLiteral("se encoge y se corta"));
        nuevo(QString(), 1, 3, QStringLiteral("vacío"));
        auto* redondo = nuevo(QStringLiteral("1"), 2, 0, QStringLiteral("cue 1"));
        redondo->setColor(EstiloVDJ::cues()[0]);
        redondo->setActivo(true);
        auto* encima = nuevo(QStringLiteral("LOOP"), 2, 1, QStringLiteral("bajo el puntero"));
        auto* pulsado = nuevo(QStringLiteral("PFL"), 2, 2, QStringLiteral("pulsado"));
        pulsado->setColor(EstiloVDJ::verde());
        pulsado->setActivo(true);
        fondo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fondo));
        // Hovering is done and confirmed before the press, since the mouse events that follow go
        // to another button.
        QTest::mouseMove(encima, QPoint(10, 10));
        QTRY_VERIFY(encima->encima());
        QTest::mousePress(pulsado, Qt::LeftButton, {}, QPoint(10, 10));
        // Past the press and lighting animations.
        QTest::qWait(200);
        prueba::captura(fondo, QStringLiteral("botonvdj-estados.png"));
        // Let go so that the button is not destroyed while still held down.
        QTest::mouseRelease(pulsado, Qt::LeftButton, {}, QPoint(10, 10));
    }

    void lienzo()
    {
        // A deck's overview strip: the canvas hands the painter its bounds.
        // Two minutes of a made-up track: quiet intro and outro, a break in the middle.
        OndaBandas o;
        // 2400 slices over the 120 seconds painted below make 20 per second. At i = 1200 fase is
        // 0.5, inside the break, so forma is 0.15; at i = 600 it is 1.0.
        for (int i = 0; i < 2400; ++i) {
            const double fase = i / 2400.0;
            const double forma = fase < 0.1 || fase > 0.9 ? 0.35 : (fase > 0.45 && fase < 0.55 ? 0.15 : 1.0);
            // Deterministic noise of at most 0.15 either way, so each run draws the same wave. It
            // can push a value out of range, hence the clamps to 0..1.
            const double ruido = 0.15 * std::sin(i * 12.9898) * std::sin(i * 78.233);
            o.bajos << static_cast<float>(std::clamp(forma * (i % 10 < 3 ? 0.9 : 0.35) + ruido, 0.0, 1.0));
            o.medios << static_cast<float>(std::clamp(forma * (0.45 + 0.25 * std::sin(i * 0.02)) + ruido, 0.0, 1.0));
            o.agudos << static_cast<float>(std::clamp(forma * (i % 5 == 0 ? 0.7 : 0.25) - ruido, 0.0, 1.0));
        }
        QWidget fondo;
        fondo.setAutoFillBackground(true);
        QPalette p = fondo.palette();
        p.setColor(QPalette::Window, EstiloVDJ::fondoDeck());
        fondo.setPalette(p);
        fondo.resize(480, 60);
        auto* lienzo = new LienzoFijo(&fondo);
        lienzo->setGeometry(0, 8, 480, 44);
        QRectF visto;
        // The callback runs inside the paint event and records the rectangle it was given, which
        // is why visto is compared after the window has been exposed.
        lienzo->setPintar([&](QPainter& pintor, const QRectF& r) {
            visto = r;
            PintorOnda::pintar(pintor, r, o, 0, 120, 45.0, 2);
        });
        // Mouse events must pass through the canvas to what lies beneath, and since it does not
        // claim to be opaque, Qt still paints the parent's background behind the wave.
        QVERIFY(lienzo->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(!lienzo->testAttribute(Qt::WA_OpaquePaintEvent));
        fondo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fondo));
        prueba::captura(fondo, QStringLiteral("lienzo-onda.png"));
        // The bounds are in the canvas's own coordinates: the origin is 0, 0 although the canvas
        // sits 8 points down in its parent.
        QCOMPARE(visto, QRectF(0, 0, 480, 44));
    }
};

VRLN_TEST_MAIN(TstPiezasConsola)
#include "tst_piezasconsola.moc"
