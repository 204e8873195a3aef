/*
 * Checks the waveform widgets through their own counters and geometry instead of comparing
 * pictures with stored ones. Each test gets a fresh console, bridge and waveform cache. A test
 * reports deck states with poner and then runs a frame with cuadro, and that frame is when the
 * widgets pick up the new position, so the checks come after it. The strip tests hand over their
 * data directly with setDatos, while the tests of the two file-based views give them a deck with a
 * path and wait, with events running, until the cache answers. The last test puts every state of
 * those views in one window and saves a picture.
 */
#include "consola_prueba.h"
#include "console/estilovdj.h"
#include "console/vistas/adelantar.h"
#include "console/vistas/miniagujacapas.h"
#include "console/vistas/minionda.h"
#include "console/vistas/ondacapas.h"
#include "console/vistas/ondagrande.h"
#include "platform/procesos.h"
#include "support/captura.h"
#include "support/plazos.h"
#include "ui/apariencia.h"
#include "vdj/bridge/puentevdj.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;
using prueba::deckVDJ;

namespace {

// A scrolling waveform whose screen's pixel ratio the test chooses.
class OndaEscalada : public OndaCapas
{
public:
    using OndaCapas::OndaCapas;
    // Set by the test after the strip exists. The strip does not learn of the change by itself
    // here: the new ratio takes effect at the next update.
    qreal ratio = 1;

protected:
    // Replaces the real screen's ratio, so a test can act out a move between screens on a machine
    // with a single one.
    qreal escala() const override { return ratio; }
};

} // namespace

// The deck's waveforms: the scrolling strip and its tiles, the overview's needle, and the two views
// that switch to the waveform when the cache publishes it.
class TstOndasDeck : public QObject
{
    Q_OBJECT
    std::unique_ptr<prueba::ConsolaPrueba> m_c;
    // The declaration order is the order of need: the bridge is built from the console's live
    // state and notices and from the process object, so it must be created after both and
    // destroyed before them.
    std::unique_ptr<plataforma::Procesos> m_procesos;
    std::unique_ptr<PuenteVDJ> m_puente;
    std::unique_ptr<Ondas> m_ondas;

    VivoVDJ& vivo() { return m_c->vivo; }

    // A file in the home whose waveform the cache finds already computed.
    QString conOnda(const QString& nombre, const OndaBandas& onda)
    {
        const QString ruta = m_c->hogar.en(nombre);
        // A failed write only warns and the path is returned all the same, so the warning in the
        // log is the first thing to look for when a test that uses this path fails.
        if (!prueba::conOnda(*m_ondas, ruta, onda))
            qWarning("the files were not written");
        return ruta;
    }
    // A file the cache cannot read as sound.
    QString sinSonido(const QString& nombre)
    {
        const QString ruta = m_c->hogar.en(nombre);
        // The file object is local, so it is closed and its bytes are written out before the
        // caller uses the path.
        QFile audio(ruta);
        if (!audio.open(QIODevice::WriteOnly) || audio.write(QByteArray(4096, 'x')) < 0)
            qWarning("the file was not written");
        return ruta;
    }
    // True means that the cache has answered for this path, not that it could read it: a broken
    // file gets an entry too, and fallo tells the two apart. False means that the time ran out.
    // Waiting runs the event loop, so the views receive the cache's news meanwhile.
    bool esperarOnda(const QString& ruta)
    {
        // Another file's answer (a broken one fails at once) may change the data first: wait for this one.
        return QTest::qWaitFor([&] { return m_ondas->datos().contains(ruta); }, prueba::kPlazoCuelgue);
    }

private Q_SLOTS:
    // Runs once before all the tests, so every widget is created and painted under the dark look.
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    // Runs before each test and each data row, so paint counters, deck states and the cache's
    // folder start anew and no row depends on another.
    void init()
    {
        m_c = std::make_unique<prueba::ConsolaPrueba>();
        m_procesos = std::make_unique<plataforma::Procesos>();
        m_puente = std::make_unique<PuenteVDJ>(m_c->vivo, *m_procesos, m_c->nucleo.avisos);
        m_ondas = std::make_unique<Ondas>(m_c->hogar.en(QStringLiteral("ondas")));
    }
    // Takes things down in the reverse order of init. Without it the next init would assign m_c
    // first, destroying the old console while the old bridge built on it was still alive. The
    // tests' windows and stack widgets are locals, already gone when this runs.
    void cleanup()
    {
        m_ondas.reset();
        m_puente.reset();
        m_procesos.reset();
        m_c.reset();
    }

    // Each row gives the positions to visit in turn and the tiles held after the last one. The
    // expected numbers fit tiles 1024 points wide: at 100 s the view covers points 4700 to 5300,
    // which lie in tiles 4 (from 4096) and 5 (from 5120).
    void mosaicos_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<double>("segundos");
        QTest::addColumn<QList<double>>("posiciones");
        QTest::addColumn<QList<int>>("esperados");
        // 600 points: 50 points a second, the view's left edge at (pos − 6) × 50.
        QTest::newRow("a 100 s") << 600 << 300.0 << QList<double>{100} << QList<int>{4, 5};
        // At 60 s the view covers 2700 to 3300, tiles 2 and 3. After the jump to 100 s it needs 4
        // and 5; tile 3 is next to them and is kept, tile 2 is two away and is dropped.
        QTest::newRow("de 60 a 100: el 3 queda, el 2 se va") << 600 << 300.0 << QList<double>{60, 100} << QList<int>{3, 4, 5};
        // The same rule on the other side: 140 s needs tiles 6 and 7, and back at 100 s tile 6
        // borders on 5 and stays.
        QTest::newRow("de 140 a 100: el 6 queda, el 7 se va") << 600 << 300.0 << QList<double>{140, 100} << QList<int>{4, 5, 6};
        // The view starts at point −300, before the track, and no tile with a negative number may
        // appear.
        QTest::newRow("al principio") << 600 << 300.0 << QList<double>{0} << QList<int>{0};
        // Ten seconds are 500 points, all in tile 0. At 20 s the view covers 700 to 1300, so tile
        // 0 is still in sight although its data has ended, and tile 1 has nothing to paint.
        QTest::newRow("10 s de datos") << 600 << 10.0 << QList<double>{20} << QList<int>{0};
        // At 40 s the view covers 1700 to 2300, beyond the only tile with data, so none is held.
        QTest::newRow("10 s de datos, pasado el final") << 600 << 10.0 << QList<double>{40} << QList<int>{};
    }
    void mosaicos()
    {
        QFETCH(int, ancho);
        QFETCH(double, segundos);
        QFETCH(QList<double>, posiciones);
        QFETCH(QList<int>, esperados);
        m_c->poner({deckVDJ(1, 300, posiciones.first(), false)});
        auto* onda = new OndaCapas(vivo(), m_c->latido);
        const auto ventana = prueba::ventanaCon(onda, QSize(ancho, 120));
        onda->setDatos(prueba::ondaDePrueba(segundos));
        for (const double pos : posiciones) {
            m_c->poner({deckVDJ(1, 300, pos, false)});
            m_c->cuadro();
            // The needle is over the position: time 0 lies pos × pps to its left.
            QCOMPARE(onda->origen(), ancho * 0.5 - pos * ancho / 12.0);
        }
        // Compared once, after the whole route, because the tiles kept depend on where the view
        // came from and not only on where it ends.
        QCOMPARE(onda->mosaicos(), esperados);
    }

    void pintaCadaMosaicoUnaVez()
    {
        auto* onda = new OndaCapas(vivo(), m_c->latido);
        const auto ventana = prueba::ventanaCon(onda, QSize(600, 120));
        m_c->poner({deckVDJ(1, 300, 100, false)});
        onda->setDatos(prueba::ondaDePrueba(300));
        m_c->cuadro();
        // Tiles 4 and 5, the two that the view from 4700 to 5300 touches.
        QCOMPARE(onda->mosaicosPintados(), 2);
        const int pintadas = onda->pintadas();
        // Nothing moves: no tile painted, no repaint at all.
        for (int i = 0; i < 20; ++i)
            m_c->cuadro();
        QCOMPARE(onda->mosaicosPintados(), 2);
        QCOMPARE(onda->pintadas(), pintadas);

        // A minute of play at 20 frames a second, VirtualDJ reporting every second: the view's left
        // edge goes from 4700 to 7700 points, through tiles 6, 7 and 8.
        double pos = 100;
        // The same position, now playing: from here the frames themselves move the strip between
        // two reports.
        m_c->poner({deckVDJ(1, 300, pos, true)});
        for (int s = 0; s < 60; ++s) {
            for (int f = 0; f < 20; ++f)
                m_c->cuadro(50ms);
            pos += 1;
            m_c->poner({deckVDJ(1, 300, pos, true)});
        }
        // A frame of no duration takes in the last report without moving time on, so the position
        // can be compared with exactly 100 + 60 = 160 s.
        m_c->cuadro(0ms);
        QVERIFY2(std::abs(vivo().posicion(1) - 160) < 0.01, qPrintable(QString::number(vivo().posicion(1))));
        // The two tiles from the start plus 6, 7 and 8, each painted once. A higher count would
        // mean that a tile was thrown away while still needed, or painted again on each report.
        QCOMPARE(onda->mosaicosPintados(), 5);
        // Tile 6 stays, one to the left of the view.
        QCOMPARE(onda->mosaicos(), (QList<int>{6, 7, 8}));
        // The strip moved every frame.
        QVERIFY2(onda->pintadas() - pintadas > 1000, qPrintable(QString::number(onda->pintadas() - pintadas)));
    }

    void otraOndaBorraLosMosaicos_data()
    {
        QTest::addColumn<bool>("igual");
        QTest::newRow("la misma onda otra vez") << true;
        QTest::newRow("otra pista del mismo largo que empieza en silencio") << false;
    }
    void otraOndaBorraLosMosaicos()
    {
        QFETCH(bool, igual);
        // Two tracks of the same length, both silent at the start: equal count and first low value.
        OndaBandas una = prueba::ondaDePrueba(300, 1);
        OndaBandas otra = prueba::ondaDePrueba(300, 2);
        // Makes the two waves agree in everything a quick comparison might look at, so that only
        // comparing the contents further on can tell them apart.
        una.bajos[0] = otra.bajos[0] = 0;
        QCOMPARE(una.count(), otra.count());
        auto* onda = new OndaCapas(vivo(), m_c->latido);
        const auto ventana = prueba::ventanaCon(onda, QSize(600, 120));
        m_c->poner({deckVDJ(1, 300, 100, false)});
        onda->setDatos(una);
        m_c->cuadro();
        const QImage antes = onda->grab().toImage();
        // Counted after the grab on purpose: taking the picture paints the widget but must not
        // paint its tiles again.
        QCOMPARE(onda->mosaicosPintados(), 2);
        onda->setDatos(igual ? OndaBandas(una) : otra);
        m_c->cuadro();
        // An equal copy leaves the 2 tiles as they are; a different wave has tiles 4 and 5 painted
        // again, 2 + 2 = 4. The pictures then confirm it, since a stale tile would make the second
        // grab equal to the first.
        QCOMPARE(onda->mosaicosPintados(), igual ? 2 : 4);
        QCOMPARE(onda->grab().toImage() == antes, igual);
    }

    void sinDatosNoHayMosaicos()
    {
        auto* onda = new OndaCapas(vivo(), m_c->latido);
        const auto ventana = prueba::ventanaCon(onda, QSize(600, 120));
        m_c->poner({deckVDJ(1, 300, 100, false)});
        onda->setDatos(prueba::ondaDePrueba(300));
        m_c->cuadro();
        QCOMPARE(onda->mosaicos().size(), qsizetype(2));
        // An empty wave has to drop the tiles already painted, or the previous track would stay on
        // screen.
        onda->setDatos({});
        m_c->cuadro();
        QVERIFY(onda->mosaicos().isEmpty());
        // The strip still follows the deck.
        m_c->poner({deckVDJ(1, 300, 50, false)});
        m_c->cuadro();
        // Half of the 600 points minus 50 s at 50 points a second gives −2200: the origin is
        // worked out from the position and the width, with or without data.
        QCOMPARE(onda->origen(), 300 - 50 * 50.0);
        QVERIFY(onda->mosaicos().isEmpty());
    }

    void otraEscalaPintaDeNuevo()
    {
        auto* onda = new OndaEscalada(vivo(), m_c->latido);
        const auto ventana = prueba::ventanaCon(onda, QSize(600, 120));
        m_c->poner({deckVDJ(1, 300, 100, false)});
        onda->setDatos(prueba::ondaDePrueba(300));
        m_c->cuadro();
        QCOMPARE(onda->escalaMosaicos(), 1.0);
        QCOMPARE(onda->mosaicosPintados(), 2);
        // The window moved to a screen of pixel ratio 2: the next update paints them again.
        onda->ratio = 2;
        // Called directly, without a frame, to show that the update itself notices the ratio. The
        // deck is stopped and the view is the same, so the ratio is the only reason for the 2 new
        // tiles.
        onda->refrescar();
        QCOMPARE(onda->escalaMosaicos(), 2.0);
        QCOMPARE(onda->mosaicosPintados(), 4);
        // A further frame at the same ratio must not paint again, which shows that the new scale
        // was stored along with the tiles.
        m_c->cuadro();
        QCOMPARE(onda->mosaicosPintados(), 4);
    }

    void anchoPequenoGuardaLosMosaicos()
    {
        auto* onda = new OndaCapas(vivo(), m_c->latido);
        const auto ventana = prueba::ventanaCon(onda, QSize(600, 120));
        m_c->poner({deckVDJ(1, 300, 100, false)});
        onda->setDatos(prueba::ondaDePrueba(300));
        m_c->cuadro();
        // 604 / 12 would be 50.33 points a second, but so small a change keeps the old 50 and with
        // it the painted tiles. Otherwise each pixel of a window resize would paint everything
        // again.
        onda->resize(604, 120);
        m_c->cuadro();
        QCOMPARE(onda->mosaicosPintados(), 2);
        QCOMPARE(onda->pps(), 50.0);
        // 640 / 12 is 53.33, far enough from 50 to be adopted. Tiles painted at the old scale no
        // longer fit, so the count has to grow.
        onda->resize(640, 120);
        m_c->cuadro();
        QCOMPARE(onda->pps(), 640 / 12.0);
        QVERIFY(onda->mosaicosPintados() > 2);
    }

    void colorDeLaAguja()
    {
        auto* onda = new OndaCapas(vivo(), m_c->latido);
        // The needle is at x = 300, the middle of the 600 points, so the pixel at (302, 30) lies
        // just to its right at half height, in the glow and not on the needle.
        const auto ventana = prueba::ventanaCon(onda, QSize(600, 60));
        m_c->cuadro();
        // Without a colour the glow strip beside the needle stays dark.
        const QColor sinColor = onda->grab().toImage().pixelColor(302, 30);
        onda->setColor(EstiloVDJ::color(1));
        const QColor conColor = onda->grab().toImage().pixelColor(302, 30);
        QVERIFY(conColor.blueF() > sinColor.blueF() + 0.05);
        QVERIFY(sinColor.blueF() < 0.06);
    }

    // In a widget 300 points wide, x is pos / largo × 300, and the needle is 1.5 wide and centred
    // there: 5 s of 20 gives 75, so it starts at 74.25. The dark part runs from the left edge to
    // the needle's centre.
    void miniAguja_data()
    {
        QTest::addColumn<double>("largo");
        QTest::addColumn<double>("pos");
        QTest::addColumn<QRectF>("oscuro");
        QTest::addColumn<QRectF>("fin");
        QTest::addColumn<QRectF>("aguja");
        QTest::newRow("sin pista") << 0.0 << 0.0 << QRectF() << QRectF() << QRectF();
        // Too short for a red zone, yet the rectangle is not null: it has no width and sits at the
        // right edge. The row without a track expects default rectangles instead.
        QTest::newRow("20 s: sin zona roja") << 20.0 << 5.0 << QRectF(0, 0, 75, 30) << QRectF(300, 0, 0, 30)
                                             << QRectF(74.25, 0, 1.5, 30);
        QTest::newRow("300 s: el último décimo rojo") << 300.0 << 150.0 << QRectF(0, 0, 150, 30)
                                                      << QRectF(270, 0, 30, 30) << QRectF(149.25, 0, 1.5, 30);
        // 400 s of 300 would fall at x = 400; the needle is held at 300, so half of it, from
        // 299.25, is still inside the widget.
        QTest::newRow("pasado el final: en el borde") << 300.0 << 400.0 << QRectF(0, 0, 300, 30)
                                                      << QRectF(270, 0, 30, 30) << QRectF(299.25, 0, 1.5, 30);
    }
    void miniAguja()
    {
        QFETCH(double, largo);
        QFETCH(double, pos);
        QFETCH(QRectF, oscuro);
        QFETCH(QRectF, fin);
        QFETCH(QRectF, aguja);
        auto* mini = new MiniAgujaCapas(vivo(), m_c->latido);
        const auto ventana = prueba::ventanaCon(mini, QSize(300, 30));
        // The live state clamps positions to the length it knows: this deck reports none.
        m_c->poner({deckVDJ(1, 0, pos, false)});
        // The length comes from the widget's own setter, so the position of 400 s reaches it whole
        // and the widget's own limit is what gets tested.
        mini->setLargo(largo);
        m_c->cuadro();
        QCOMPARE(mini->oscuro(), oscuro);
        QCOMPARE(mini->fin(), fin);
        QCOMPARE(mini->aguja(), aguja);
    }

    void miniAgujaSoloRepintaAlMoverse()
    {
        auto* mini = new MiniAgujaCapas(vivo(), m_c->latido);
        const auto ventana = prueba::ventanaCon(mini, QSize(300, 30));
        mini->setLargo(300);
        m_c->poner({deckVDJ(1, 300, 100, false)});
        m_c->cuadro();
        // The starting count is taken after the first frame, so the paints of showing the window
        // and of placing the needle do not matter, only the differences do.
        const int pintadas = mini->pintadas();
        for (int i = 0; i < 10; ++i)
            m_c->cuadro();
        QCOMPARE(mini->pintadas(), pintadas);
        m_c->poner({deckVDJ(1, 300, 150, false)});
        m_c->cuadro();
        QCOMPARE(mini->pintadas(), pintadas + 1);
        QCOMPARE(mini->aguja().center().x(), 150.0);
    }

    void ondaGrandeEsperaYMuestra()
    {
        const QString ruta = conOnda(QStringLiteral("uno.mp3"), prueba::ondaDePrueba(200));
        // Never shown: the notice and the data are state that changes with the cache's answer, not
        // with painting.
        OndaGrande grande(*m_ondas, vivo(), *m_puente, m_c->latido);
        grande.resize(600, 90);
        grande.setDeck(deckVDJ(1, 200, 50, false, ruta));
        // Asking started the computation: the notice shows until the cache publishes.
        QCOMPARE(grande.aviso(), QStringLiteral("calculando la onda…"));
        QVERIFY(grande.capas()->datos().vacia());
        QVERIFY(esperarOnda(ruta));
        QCOMPARE(grande.aviso(), QString());
        QCOMPARE(grande.capas()->datos(), prueba::ondaDePrueba(200));
        // The tape's seek knows the deck.
        QCOMPARE(grande.adelantar()->largo(), 200.0);
        QCOMPARE(grande.adelantar()->forma(), Adelantar::Forma::cinta);
    }

    void ondaGrandeQueNoSePuedeLeer()
    {
        const QString ruta = sinSonido(QStringLiteral("roto.mp3"));
        OndaGrande grande(*m_ondas, vivo(), *m_puente, m_c->latido);
        MiniOnda mini(*m_ondas, vivo(), *m_puente, m_c->latido);
        grande.setDeck(deckVDJ(1, 200, 50, false, ruta));
        mini.setDeck(deckVDJ(1, 200, 50, false, ruta));
        QVERIFY(esperarOnda(ruta));
        // The wait also ends on a failure, so this check makes sure that the notice below comes
        // from a file that could not be read.
        QVERIFY(m_ondas->fallo(ruta));
        QCOMPARE(grande.aviso(), QStringLiteral("no se pudo leer la onda"));
        QVERIFY(mini.datos().vacia());
        // And a deck without a file shows no notice at all.
        grande.setDeck(deckVDJ(1, 0, 0, false));
        QCOMPARE(grande.aviso(), QString());
    }

    void otroArchivoEnElDeck()
    {
        const OndaBandas una = prueba::ondaDePrueba(200, 1);
        const QString a = conOnda(QStringLiteral("a.mp3"), una);
        // Both tracks last 200 s, so their length cannot reveal which wave is on show.
        const QString b = conOnda(QStringLiteral("b.mp3"), prueba::ondaDePrueba(200, 2));
        OndaGrande grande(*m_ondas, vivo(), *m_puente, m_c->latido);
        grande.setDeck(deckVDJ(1, 200, 50, false, a));
        // The first wave must have arrived before the change of file; otherwise the empty data
        // seen afterwards would prove nothing.
        QVERIFY(esperarOnda(a));
        QCOMPARE(grande.capas()->datos(), una);
        // Another file: the old waveform goes at once, while the new one is computed.
        grande.setDeck(deckVDJ(1, 200, 50, false, b));
        QVERIFY(grande.capas()->datos().vacia());
        QVERIFY(esperarOnda(b));
        QCOMPARE(grande.capas()->datos(), prueba::ondaDePrueba(200, 2));
    }

    void miniOndaPintaUnaVez()
    {
        const QString ruta = conOnda(QStringLiteral("uno.mp3"), prueba::ondaDePrueba(200));
        auto* mini = new MiniOnda(*m_ondas, vivo(), *m_puente, m_c->latido);
        const auto ventana = prueba::ventanaCon(mini, QSize(400, MiniOnda::alto));
        // setDeck tells the view which file to ask for, while poner feeds the live position that
        // its needle follows; the test needs both.
        mini->setDeck(deckVDJ(1, 200, 50, true, ruta));
        m_c->poner({deckVDJ(1, 200, 50, true, ruta)});
        QVERIFY(mini->datos().vacia());
        QVERIFY(esperarOnda(ruta));
        QCOMPARE(mini->datos(), prueba::ondaDePrueba(200));
        m_c->cuadro();
        QCOMPARE(mini->ondasPintadas(), 1);
        // Playing moves the needle, not the waveform.
        const int agujas = mini->aguja()->pintadas();
        // Three seconds of play. At 400 points for 200 s the needle advances about 6 points,
        // enough for the more than 5 repaints asked for below.
        for (int i = 0; i < 30; ++i)
            m_c->cuadro(100ms);
        QCOMPARE(mini->ondasPintadas(), 1);
        QVERIFY(mini->aguja()->pintadas() > agujas + 5);
        QCOMPARE(mini->height(), 30);
    }

    void capturas()
    {
        const QString ruta = conOnda(QStringLiteral("uno.mp3"), prueba::ondaDePrueba(240));
        const QString roto = sinSonido(QStringLiteral("roto.mp3"));
        QWidget ventana;
        auto* rejilla = new QVBoxLayout(&ventana);
        rejilla->setSpacing(10);
        struct Caso
        {
            QString nombre;
            DeckVDJ d;
        };
        // The order matters: further down, index 1 is the deck being computed and index 2 the
        // unreadable one.
        const QList<Caso> casos{
            {QStringLiteral("Deck vacío"), deckVDJ(1, 0, 0, false)},
            {QStringLiteral("Calculando"), deckVDJ(2, 240, 60, false, m_c->hogar.en(QStringLiteral("nuevo.mp3")))},
            {QStringLiteral("No se pudo leer"), deckVDJ(1, 240, 60, false, roto)},
            {QStringLiteral("Sonando"), deckVDJ(1, 240, 97, true, ruta)},
            {QStringLiteral("Últimos 30 s"), deckVDJ(2, 240, 221, true, ruta)},
        };
        // The rows share deck numbers 1 and 2, and the live state gets one report for each. Deck 2
        // is at 221 s of 240, with 19 s left, so inside the last 30.
        m_c->poner({deckVDJ(1, 240, 97, true, ruta), deckVDJ(2, 240, 221, true, ruta)});
        QList<OndaGrande*> grandes;
        QList<MiniOnda*> minis;
        for (int i = 0; i < casos.size(); ++i) {
            // The deck being computed gets its file just before the picture.
            const Caso& c = casos.at(i);
            // Only the deck state is held back. The colours below still come from the case itself,
            // and the deck number is 2 either way.
            const DeckVDJ d = i == 1 ? deckVDJ(2, 0, 0, false) : c.d;
            auto* titulo = new QLabel(c.nombre);
            auto* grande = new OndaGrande(*m_ondas, vivo(), *m_puente, m_c->latido);
            grande->setFixedHeight(90);
            auto* mini = new MiniOnda(*m_ondas, vivo(), *m_puente, m_c->latido);
            grande->setColor(EstiloVDJ::color(c.d.deck));
            mini->setColor(EstiloVDJ::color(c.d.deck));
            grande->setDeck(d);
            mini->setDeck(d);
            // The layout belongs to the window, so adding the widgets makes them its children and
            // they are deleted with it.
            rejilla->addWidget(titulo);
            rejilla->addWidget(grande);
            rejilla->addWidget(mini);
            grandes << grande;
            minis << mini;
        }
        ventana.resize(620, 720);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // The computing notice lasts only until the cache answers: this deck gets its file at once
        // before the picture, with no event in between.
        const DeckVDJ calculando = casos.at(1).d;
        // Both answers must be in before the picture, or these rows would still show the computing
        // notice.
        QVERIFY(esperarOnda(ruta));
        QVERIFY(esperarOnda(roto));
        m_c->cuadro();
        QCOMPARE(grandes.at(2)->aviso(), QStringLiteral("no se pudo leer la onda"));
        grandes.at(1)->setDeck(calculando);
        minis.at(1)->setDeck(calculando);
        // Checked right after setDeck, and grab then paints the window directly without returning
        // to the event loop, so the notice cannot change in between.
        QCOMPARE(grandes.at(1)->aviso(), QStringLiteral("calculando la onda…"));
        QVERIFY(prueba::guardarCaptura(ventana.grab(), QStringLiteral("consola-ondas.png")));
    }
};

VRLN_TEST_MAIN(TstOndasDeck)
#include "tst_ondasdeck.moc"
