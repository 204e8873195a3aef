/*
 * Drives AnilloCapas, TiemposCapas and RestaCapas with made-up deck states and checks what they
 * would show. A test feeds a deck into the console's live state with poner, steps time by hand
 * with cuadro, then reads the widget's own account of itself: its drawing values, texts, colours,
 * paint count and whether it is still animating. The widgets share the live state and ticker held
 * by m_c, so the local window that holds them is gone before cleanup() drops m_c. Frames of 0 ms
 * are used where a playing deck must be judged at exactly the position it was given.
 */
#include "consola_prueba.h"
#include "console/estilovdj.h"
#include "console/vistas/anillocapas.h"
#include "console/vistas/restacapas.h"
#include "console/vistas/tiemposcapas.h"
#include "support/captura.h"
#include "ui/apariencia.h"

#include <QGridLayout>
#include <QLabel>
#include <QTest>

#include <numbers>

using namespace std::chrono_literals;
using prueba::deckVDJ;

// The platter's ring and the deck's time texts over a driven live state: when they turn red, when
// the ring breathes, how the dot turns, and that a frame with nothing new paints nothing.
class TstAnilloTiempos : public QObject
{
    Q_OBJECT
    std::unique_ptr<prueba::ConsolaPrueba> m_c;

    VivoVDJ& vivo() { return m_c->vivo; }
    // The colour a time text must have when it is not red. It is read from the application
    // palette, so it follows the appearance set once in initTestCase().
    QColor etiqueta() const { return qApp->palette().color(QPalette::WindowText); }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    // Runs before each data row too, so no row inherits the clock, decks or ticker state of the
    // one before.
    void init() { m_c = std::make_unique<prueba::ConsolaPrueba>(); }
    void cleanup() { m_c.reset(); }

    void anillo_data()
    {
        // progreso is pos / largo, and marca is where the last 30 s begin as a share of the track:
        // 1 - 30 / 300 = 0.9. With 30 s or less in the whole track there is no room for that mark,
        // so it stays at 1.
        QTest::addColumn<double>("largo");
        QTest::addColumn<double>("pos");
        QTest::addColumn<bool>("sonando");
        QTest::addColumn<double>("progreso");
        QTest::addColumn<double>("marca");
        QTest::addColumn<bool>("rojo");
        QTest::newRow("sin pista") << 0.0 << 0.0 << false << 0.0 << 1.0 << false;
        QTest::newRow("25 s: sin arco de fin, rojo desde el principio") << 25.0 << 0.0 << false << 0.0 << 1.0 << true;
        // This row and the next pin the limit: 31 s left keeps the deck's colour, while exactly 30
        // s left is already red. The ring turns red on a paused deck as well, as the last row
        // shows.
        QTest::newRow("quedan 31 s") << 300.0 << 269.0 << true << 269 / 300.0 << 0.9 << false;
        QTest::newRow("quedan 30 s justos") << 300.0 << 270.0 << true << 0.9 << 0.9 << true;
        QTest::newRow("pausado, quedan 8 s") << 300.0 << 292.0 << false << 292 / 300.0 << 0.9 << true;
    }
    void anillo()
    {
        QFETCH(double, largo);
        QFETCH(double, pos);
        QFETCH(bool, sonando);
        QFETCH(double, progreso);
        QFETCH(double, marca);
        QFETCH(bool, rojo);
        m_c->poner({deckVDJ(1, largo, pos, sonando)});
        auto* anillo = new AnilloCapas(vivo(), m_c->latido);
        anillo->setColor(EstiloVDJ::color(1));
        anillo->setLargo(largo);
        const auto ventana = prueba::ventanaCon(anillo, QSize(156, 156));
        // A step of 0 ms draws the state without moving it. Any real step would push a playing
        // deck past 269 s and break both the 1e-9 comparison and the exact 30 s row.
        m_c->cuadro(0ms);
        const AnilloCapas::Dibujo& d = anillo->dibujo();
        QCOMPARE(d.brazoVisible, largo > 0);
        QVERIFY(std::abs(d.progresoFin - progreso) < 1e-9);
        QVERIFY(std::abs(d.marcaInicio - marca) < 1e-9);
        // With no track the arm is hidden and the progress colour is left unchecked. Otherwise the
        // colour must already be final on this first frame: a deck first seen near its end is red
        // at once, without a blend.
        if (largo > 0)
            QCOMPARE(d.colorProgreso, rojo ? EstiloVDJ::rojo() : EstiloVDJ::color(1));
        // A paused deck never breathes.
        if (!sonando)
            QCOMPARE(d.respiro, 1.0);
    }

    void respiraSoloSonandoAlFinal_data()
    {
        QTest::addColumn<double>("falta");
        QTest::addColumn<bool>("sonando");
        QTest::addColumn<bool>("respira");
        // The limit lies at 10 s left. The 12 s row is chosen so that it stays above it for the
        // whole test: after 1.6 s of playing it still has 10.4 s.
        QTest::newRow("sonando, quedan 10 s") << 10.0 << true << true;
        QTest::newRow("sonando, quedan 12 s") << 12.0 << true << false;
        QTest::newRow("pausado, quedan 5 s") << 5.0 << false << false;
    }
    void respiraSoloSonandoAlFinal()
    {
        QFETCH(double, falta);
        QFETCH(bool, sonando);
        QFETCH(bool, respira);
        // The position is worked back from the time left, so 10 s left in a 300 s track means
        // position 290.
        m_c->poner({deckVDJ(1, 300, 300 - falta, sonando)});
        auto* anillo = new AnilloCapas(vivo(), m_c->latido);
        anillo->setLargo(300);
        const auto ventana = prueba::ventanaCon(anillo, QSize(156, 156));
        // Both start at the opposite end of the range, so the first sample replaces them and the
        // loop ends with the true extremes seen.
        double menor = 1;
        double mayor = 0;
        // One pulse (1.6 s): a playing deck then has 1.6 s less left.
        for (int i = 0; i < 80; ++i) {
            // 80 frames of 20 ms make the 1.6 s of one whole pulse, so both its lowest and highest
            // points are passed whatever the phase at the start.
            m_c->cuadro(20ms);
            menor = std::min(menor, anillo->dibujo().respiro);
            mayor = std::max(mayor, anillo->dibujo().respiro);
        }
        // The limits 0.45 and 0.95 leave a margin because samples 20 ms apart may fall beside the
        // exact lowest and highest points.
        if (respira) {
            // A pulse between 0.4 and 1 every 1.6 s.
            QVERIFY2(menor < 0.45 && mayor > 0.95, qPrintable(QStringLiteral("%1 %2").arg(menor).arg(mayor)));
            QVERIFY(anillo->animando());
        } else {
            // A lowest value of exactly 1 means that no frame was dimmed, not even slightly.
            QCOMPARE(menor, 1.0);
        }
    }

    void dejaDeRespirarAlParar()
    {
        auto* anillo = new AnilloCapas(vivo(), m_c->latido);
        anillo->setLargo(300);
        const auto ventana = prueba::ventanaCon(anillo, QSize(156, 156));
        // Find a moment of the pulse well below 1.
        for (int i = 0; i < 100 && (i < 2 || anillo->dibujo().respiro > 0.6); ++i) {
            // The deck is put back at 295 s before each frame, so it stays about 5 s from the end
            // however long the search takes. At most 100 frames of 20 ms are tried, 2 s, which is
            // longer than one pulse; the first two are drawn before the opacity is believed.
            m_c->poner({deckVDJ(1, 300, 295, true)});
            m_c->cuadro(20ms);
        }
        // The search may also end by running out of frames, so the dimmed start is checked before
        // the rest relies on it.
        QVERIFY(anillo->dibujo().respiro <= 0.6);
        // Same position, now paused: the one change is that the deck stops, so what follows is the
        // fade back and nothing else.
        m_c->poner({deckVDJ(1, 300, 295, false)});
        int cuadros = 0;
        // The bound of 200 frames turns an animation that never ends into a failed check instead
        // of a hang. For scale, a gap of 0.4 shrinks to 0.001 in about ln 400 ≈ 6 τ, or 0.72 s.
        while (anillo->animando() && cuadros < 200) {
            m_c->cuadro();
            ++cuadros;
        }
        // Back to full opacity with τ = 0.12 s: well under a second.
        QVERIFY2(cuadros > 10 && cuadros < 60, qPrintable(QString::number(cuadros)));
        QVERIFY(anillo->dibujo().respiro >= 0.999);
        // Counted once the animation has ended; ten more frames on a paused deck must not add a
        // single paint.
        const int pintadas = anillo->pintadas();
        for (int i = 0; i < 10; ++i)
            m_c->cuadro();
        QCOMPARE(anillo->pintadas(), pintadas);
    }

    void giroDelPunto_data()
    {
        // The dot makes one turn in 1.8 s, so the angle is 2π times the part of a turn done. For
        // 2.25 s that is 0.45 / 1.8 = 0.25 of a turn, 0.5π. A whole turn must wrap to 0 and not
        // read 2π, which the 1.8 s row checks.
        QTest::addColumn<double>("pos");
        QTest::addColumn<double>("giro");
        QTest::newRow("0 s arriba") << 0.0 << 0.0;
        QTest::newRow("0.9 s media vuelta") << 0.9 << std::numbers::pi;
        QTest::newRow("1.8 s otra vez arriba") << 1.8 << 0.0;
        QTest::newRow("2.25 s tres cuartos") << 2.25 << 0.5 * std::numbers::pi;
    }
    void giroDelPunto()
    {
        QFETCH(double, pos);
        QFETCH(double, giro);
        // Paused, so the position drawn is exactly the one in the row.
        m_c->poner({deckVDJ(1, 300, pos, false)});
        auto* anillo = new AnilloCapas(vivo(), m_c->latido);
        anillo->setLargo(300);
        const auto ventana = prueba::ventanaCon(anillo, QSize(156, 156));
        m_c->cuadro(0ms);
        QVERIFY2(std::abs(anillo->dibujo().giro - giro) < 1e-9, qPrintable(QString::number(anillo->dibujo().giro)));
    }

    void colorFundeAlRojo()
    {
        auto* anillo = new AnilloCapas(vivo(), m_c->latido);
        anillo->setColor(EstiloVDJ::color(1));
        anillo->setLargo(300);
        // Starts with 30.5 s left, just before the limit, so the red is reached by playing and not
        // found on the first frame. The 600 ms step below then leaves 29.9 s.
        m_c->poner({deckVDJ(1, 300, 269.5, true)});
        const auto ventana = prueba::ventanaCon(anillo, QSize(156, 156));
        m_c->cuadro(0ms);
        QCOMPARE(anillo->dibujo().colorProgreso, EstiloVDJ::color(1));
        // 30 s left: the colour blends to red over 0.4 s.
        m_c->cuadro(600ms);
        m_c->cuadro(100ms);
        // Partway through, the colour must be neither end of the blend, which tells a fade from a
        // jump.
        const QColor medio = anillo->dibujo().colorProgreso;
        QVERIFY(medio != EstiloVDJ::color(1) && medio != EstiloVDJ::rojo());
        QVERIFY(anillo->animando());
        // Enough frames to finish the blend. The comparison after it is exact, so the fade has to
        // land on the red itself and not merely come close.
        for (int i = 0; i < 30; ++i)
            m_c->cuadro();
        QCOMPARE(anillo->dibujo().colorProgreso, EstiloVDJ::rojo());
    }

    void anilloQuietoNoRepinta()
    {
        m_c->poner({deckVDJ(1, 300, 100, false)});
        auto* anillo = new AnilloCapas(vivo(), m_c->latido);
        anillo->setLargo(300);
        const auto ventana = prueba::ventanaCon(anillo, QSize(156, 156));
        // One frame first, so that the initial painting is not counted against the idle frames.
        m_c->cuadro();
        const int pintadas = anillo->pintadas();
        for (int i = 0; i < 20; ++i)
            m_c->cuadro();
        QCOMPARE(anillo->pintadas(), pintadas);
        // Playing turns the dot every frame.
        m_c->poner({deckVDJ(1, 300, 100, true)});
        for (int i = 0; i < 10; ++i)
            m_c->cuadro();
        // Exactly one paint per frame: a dot that moved must be painted, and nothing else may add
        // a second paint.
        QCOMPARE(anillo->pintadas(), pintadas + 10);
    }

    void tiempos_data()
    {
        QTest::addColumn<double>("largo");
        QTest::addColumn<double>("pos");
        QTest::addColumn<bool>("sonando");
        // Both texts drop the fraction, each on its own: 187.6 s passed reads 3:07, and the 3537.4
        // s left of 3725 read -58:57. Their sum may therefore be a second short of the length.
        QTest::addColumn<QString>("pasado");
        QTest::addColumn<QString>("falta");
        QTest::addColumn<bool>("rojo");
        QTest::addColumn<bool>("restaRoja");
        QTest::newRow("sin pista") << 0.0 << 0.0 << false << "0:00" << "-0:00" << false << false;
        // The texts differ from the ring at this limit: at exactly 30 s left they keep the label
        // colour and turn red only below it. They also need a playing deck, so the paused row with
        // 8 s left stays uncoloured.
        QTest::newRow("quedan 30 s justos") << 300.0 << 270.0 << true << "4:30" << "-0:30" << false << false;
        QTest::newRow("quedan 29.5 s") << 300.0 << 270.5 << true << "4:30" << "-0:29" << true << true;
        QTest::newRow("pausado, quedan 8 s") << 300.0 << 292.0 << false << "4:52" << "-0:08" << false << false;
        QTest::newRow("187.6 s") << 3725.0 << 187.6 << true << "3:07" << "-58:57" << false << false;
        // The remaining-time label asks nothing of the length (the deck reports its time left).
        QTest::newRow("sin largo, quedan 20 s") << 0.0 << 0.0 << true << "0:00" << "-0:20" << false << true;
    }
    void tiempos()
    {
        QFETCH(double, largo);
        QFETCH(double, pos);
        QFETCH(bool, sonando);
        QFETCH(QString, pasado);
        QFETCH(QString, falta);
        QFETCH(bool, rojo);
        QFETCH(bool, restaRoja);
        DeckVDJ d = deckVDJ(1, largo, pos, sonando);
        // Matches the last row alone, the one that plays without a length. Its time left cannot
        // come from length minus position, so it is set by hand.
        if (largo == 0 && sonando)
            d.falta = 20;
        m_c->poner({d});
        QWidget ventana;
        // Both widgets are children of the local window, which deletes them when the test returns.
        auto* tiempos = new TiemposCapas(vivo(), m_c->latido, &ventana);
        auto* resta = new RestaCapas(vivo(), m_c->latido, &ventana);
        tiempos->setLargo(largo);
        tiempos->setGeometry(0, 0, 136, 34);
        resta->setGeometry(0, 40, 47, 18);
        ventana.resize(140, 60);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        m_c->cuadro(0ms);
        QCOMPARE(tiempos->pasado(), pasado);
        QCOMPARE(tiempos->falta(), falta);
        QCOMPARE(tiempos->rojo(), rojo);
        // Like the ring, a text first drawn below the limit must have its full red at once; the
        // blend belongs to crossing the limit while shown.
        QCOMPARE(tiempos->colorFalta(), rojo ? EstiloVDJ::rojo() : etiqueta());
        QCOMPARE(resta->texto(), falta);
        QCOMPARE(resta->rojo(), restaRoja);
        QCOMPARE(resta->colorTexto(), restaRoja ? EstiloVDJ::rojo() : etiqueta());
    }

    void textosSoloRepintanAlCambiarElSegundo()
    {
        QWidget ventana;
        auto* tiempos = new TiemposCapas(vivo(), m_c->latido, &ventana);
        tiempos->setLargo(300);
        tiempos->setGeometry(0, 0, 136, 34);
        ventana.resize(140, 40);
        // At half a second past, with a length in whole seconds, both texts change at the same
        // instant, when the position reaches 101 s.
        m_c->poner({deckVDJ(1, 300, 100.5, true)});
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        m_c->cuadro(0ms);
        const int pintadas = tiempos->pintadas();
        // 0.48 s of frames: still 1:40 and -3:19.
        for (int i = 0; i < 24; ++i)
            m_c->cuadro(20ms);
        QCOMPARE(tiempos->pintadas(), pintadas);
        QCOMPARE(tiempos->pasado(), QStringLiteral("1:40"));
        // From 100.98 s to 101.02 s: the time left falls from 199.02 s to 198.98 s in the same
        // step, so both texts change and must share a single paint.
        m_c->cuadro(40ms);
        QCOMPARE(tiempos->pasado(), QStringLiteral("1:41"));
        QCOMPARE(tiempos->pintadas(), pintadas + 1);
    }

    void rojoFundeYTerminaDeAnimar()
    {
        QWidget ventana;
        auto* tiempos = new TiemposCapas(vivo(), m_c->latido, &ventana);
        tiempos->setLargo(300);
        tiempos->setGeometry(0, 0, 136, 34);
        ventana.resize(140, 40);
        // 30.1 s left, so the 200 ms step below crosses the limit and leaves 29.9 s.
        m_c->poner({deckVDJ(1, 300, 269.9, true)});
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        m_c->cuadro(0ms);
        QVERIFY(!tiempos->rojo());
        QVERIFY(!tiempos->animando());
        m_c->cuadro(200ms);
        // rojo() gives the state and not the colour on screen: it is true from the crossing on,
        // while animando() tells that the blend is still running.
        QVERIFY(tiempos->rojo());
        // The colour blends for 0.25 s, then the widget asks for no more frames.
        QVERIFY(tiempos->animando());
        for (int i = 0; i < 20; ++i)
            m_c->cuadro();
        QVERIFY(!tiempos->animando());
    }

    void cambioDeAparienciaConservaElRojo()
    {
        QWidget ventana;
        auto* tiempos = new TiemposCapas(vivo(), m_c->latido, &ventana);
        tiempos->setLargo(300);
        tiempos->setGeometry(0, 0, 136, 34);
        ventana.resize(140, 40);
        m_c->poner({deckVDJ(1, 300, 280, true)});
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        m_c->cuadro(0ms);
        QVERIFY(tiempos->rojo());
        // A copy of the widget's palette with another label colour. Setting it makes the widget
        // work out its colours again, and with 20 s left the result must still be the red, not the
        // new black.
        QPalette clara = tiempos->palette();
        clara.setColor(QPalette::WindowText, Qt::black);
        const int pintadas = tiempos->pintadas();
        tiempos->setPalette(clara);
        prueba::ConsolaPrueba::repintar();
        QVERIFY(tiempos->pintadas() > pintadas);
        QVERIFY(tiempos->rojo());
        QCOMPARE(tiempos->colorFalta(), EstiloVDJ::rojo());
    }

    void capturas()
    {
        // One column of the picture: its caption and the deck state shown below it.
        struct Caso
        {
            QString nombre;
            DeckVDJ d;
        };
        const QList<Caso> casos{{QStringLiteral("Deck vacío"), deckVDJ(1, 0, 0, false)},
                                {QStringLiteral("Sonando"), deckVDJ(2, 240, 97, true)},
                                {QStringLiteral("Últimos 30 s"), deckVDJ(3, 240, 215, true)},
                                {QStringLiteral("Últimos 10 s"), deckVDJ(4, 240, 233, true)},
                                {QStringLiteral("Pausado al final"), deckVDJ(5, 240, 232, false)}};
        QList<DeckVDJ> decks;
        for (const Caso& c : casos)
            decks << c.d;
        // All five decks go into one live state, so each widget below has to be told with setDeck
        // which one to show.
        m_c->poner(decks);
        QWidget ventana;
        auto* rejilla = new QGridLayout(&ventana);
        for (int i = 0; i < casos.size(); ++i) {
            const Caso& c = casos.at(i);
            auto* anillo = new AnilloCapas(vivo(), m_c->latido);
            anillo->setDeck(c.d.deck);
            anillo->setLargo(c.d.largo);
            // Odd deck numbers take colour 1 and even ones colour 0, so both deck colours appear
            // in the picture.
            anillo->setColor(EstiloVDJ::color(c.d.deck % 2));
            anillo->setFixedSize(156, 156);
            auto* tiempos = new TiemposCapas(vivo(), m_c->latido);
            tiempos->setDeck(c.d.deck);
            tiempos->setLargo(c.d.largo);
            tiempos->setFixedSize(136, 34);
            auto* resta = new RestaCapas(vivo(), m_c->latido);
            resta->setDeck(c.d.deck);
            resta->setTam(13);
            resta->setFixedSize(47, 18);
            rejilla->addWidget(new QLabel(c.nombre), 0, i);
            rejilla->addWidget(anillo, 1, i);
            rejilla->addWidget(tiempos, 2, i);
            rejilla->addWidget(resta, 3, i);
        }
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // A moment of the pulse where the breathing arc is dimmed.
        for (int i = 0; i < 15; ++i)
            m_c->cuadro(50ms);
        // By now 0.75 s have passed: the deck that began with 7 s left has 6.25 s, while the
        // paused one still has its 8 s.
        prueba::captura(ventana, QStringLiteral("consola-anillo-tiempos.png"));
    }
};

VRLN_TEST_MAIN(TstAnilloTiempos)
#include "tst_anillotiempos.moc"
