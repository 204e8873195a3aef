/*
 * Feeds made-up deck reports into a live state, steps frames by hand and compares what the knob,
 * fader and pitch widgets expose: shown value, arc ends, cap and bar rectangles, colours and
 * texts. A test puts a report with poner(), builds the widget on that live state and its frame
 * clock, shows it in a window and calls cuadro() so that the widget takes the values. The
 * painted-frame counters tell a real repaint from an idle frame. The widgets refer to parts of
 * m_c, so each window is a local of its test and is gone before cleanup() drops m_c.
 */
#include "consola_prueba.h"
#include "console/acercar.h"
#include "console/estilovdj.h"
#include "console/vistas/fadercapas.h"
#include "console/vistas/perillacapas.h"
#include "console/vistas/pitchcapas.h"
#include "support/captura.h"
#include "ui/apariencia.h"
#include "ui/colores.h"

#include <QGridLayout>
#include <QLabel>
#include <QTest>

using namespace std::chrono_literals;
using prueba::deckVDJ;

namespace {

// Deck 1 with the mixer values of a 1.2.8 plugin.
DeckVDJ conMezclador(std::optional<double> gain, std::optional<double> pitch = 0.5,
                     std::optional<double> rango = 0.08, std::optional<double> pitchValor = 100, double bpm = 128)
{
    DeckVDJ d = deckVDJ(1, 300, 100, false);
    d.gain = gain;
    // The same in every deck built here; tests that need another value set it on the result.
    d.volumen = 0.7;
    d.pitch = pitch;
    d.pitchRango = rango;
    // In percent of the track's own tempo: 100 is no change, 104 is +4 %.
    d.pitchValor = pitchValor;
    d.bpm = bpm;
    return d;
}

} // namespace

// The knob, fader and pitch read-out over a driven live state: what each shows, the glide toward
// VirtualDJ's values with the poll's pace, the user's own value followed at once, and no repaint
// while nothing changes.
class TstMandosCapas : public QObject
{
    Q_OBJECT
    std::unique_ptr<prueba::ConsolaPrueba> m_c;

    // Valid only between init() and cleanup(), as m_c is null outside them.
    VivoVDJ& vivo() { return m_c->vivo; }
    // Polls every `cada` for a while, so the live state's poll interval settles there.
    void asentar(const DeckVDJ& d, std::chrono::milliseconds cada)
    {
        // Forty equal rounds are enough for the measured interval to come within 2 ms of `cada`,
        // which deslizaConElRitmoDelSondeo checks before it relies on it.
        for (int i = 0; i < 40; ++i) {
            m_c->poner({d});
            m_c->pasan(cada);
        }
        // One more report with no wait after it, so the caller stands right at a poll and can
        // count frames up to the next one.
        m_c->poner({d});
    }

    // A knob and a vertical fader of deck 1's gain in `ventana`, shown.
    std::pair<PerillaCapas*, FaderCapas*> mandosDeGain(QWidget& ventana)
    {
        // No deck or field is set on the knob: its defaults already make it read deck 1's gain.
        // Both controls are children of `ventana` and are deleted with it.
        auto* perilla = new PerillaCapas(vivo(), m_c->latido, &ventana);
        perilla->setGeometry(0, 0, 36, 36);
        auto* fader = new FaderCapas(vivo(), m_c->latido, &ventana);
        fader->setGeometry(40, 0, 30, 120);
        // The reader gives the value and the key tells the fader whose value it is. Without the
        // key it could not see that a change comes from the user's hand and would glide toward it.
        fader->setLeer([this] { return vivo().mixer(1, QStringLiteral("gain")); });
        fader->setClave(VivoVDJ::clave(1, QStringLiteral("gain")));
        ventana.resize(80, 120);
        ventana.show();
        return {perilla, fader};
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    // A new live state for every data row, so no local value or measured poll interval carries
    // over from the row before.
    void init() { m_c = std::make_unique<prueba::ConsolaPrueba>(); }
    void cleanup() { m_c.reset(); }

    // The value shown is the gain, else the default, else the centre, held within 0 and 1. The arc
    // joins the centre and that value, with the smaller of the two as its start.
    void perilla_data()
    {
        QTest::addColumn<std::optional<double>>("gain");
        QTest::addColumn<std::optional<double>>("defecto");
        QTest::addColumn<double>("centro");
        QTest::addColumn<double>("visto");
        QTest::addColumn<double>("desde");
        QTest::addColumn<double>("hasta");
        // Value and centre are both 0.5 here, which would leave an arc of no length; it is kept
        // 0.003 long so that a mark can still be seen.
        QTest::newRow("sin valor: el centro, una marca mínima")
            << std::optional<double>() << std::optional<double>() << 0.5 << 0.5 << 0.5 << 0.503;
        QTest::newRow("sin valor: el defecto") << std::optional<double>() << std::optional<double>(0.8) << 0.5 << 0.8
                                               << 0.5 << 0.8;
        // Below the centre the ends change places: the arc starts at the value, 0.2, and stops at
        // the centre, 0.5.
        QTest::newRow("bipolar bajo el centro") << std::optional<double>(0.2) << std::optional<double>() << 0.5 << 0.2
                                                << 0.2 << 0.5;
        QTest::newRow("desde el mínimo") << std::optional<double>(0.3) << std::optional<double>() << 0.0 << 0.3 << 0.0
                                         << 0.3;
        // 1.4 is cut to 1.0 before both the value and the arc are taken from it.
        QTest::newRow("fuera de rango") << std::optional<double>(1.4) << std::optional<double>() << 0.5 << 1.0 << 0.5
                                        << 1.0;
    }
    void perilla()
    {
        QFETCH(std::optional<double>, gain);
        QFETCH(std::optional<double>, defecto);
        QFETCH(double, centro);
        QFETCH(double, visto);
        QFETCH(double, desde);
        QFETCH(double, hasta);
        // The report comes before the knob exists, so the first frame takes the value as it is
        // instead of gliding to it from somewhere else.
        m_c->poner({conMezclador(gain)});
        auto* perilla = new PerillaCapas(vivo(), m_c->latido);
        perilla->setCentro(centro);
        perilla->setDefecto(defecto);
        const auto ventana = prueba::ventanaCon(perilla, QSize(36, 36));
        m_c->cuadro();
        QCOMPARE(perilla->visto(), visto);
        QCOMPARE(perilla->arcoDesde(), desde);
        // A tolerance, because 0.5 + 0.003 and the literal 0.503 need not be the same double.
        QVERIFY(std::abs(perilla->arcoHasta() - hasta) < 1e-12);
        // The turn covers 270 degrees, centred on straight up: 0 gives -135, 0.5 gives 0, 1 gives
        // 135, and the row with 0.2 gives 54 - 135 = -81.
        QCOMPARE(perilla->giro(), visto * 270 - 135);
        QVERIFY(!perilla->animando());
    }

    // One row for each branch of the clamp: 50 ms gives 0.0175 and is raised to 0.03, 0.5 s gives
    // 0.175 and stays, 1 s gives 0.35 and is cut to 0.3.
    void deslizaConElRitmoDelSondeo_data()
    {
        QTest::addColumn<int>("cadaMs");
        QTest::addColumn<double>("tau");
        // τ = 0.35 × interval, within 0.03 … 0.3 s.
        QTest::newRow("sondeo de 50 ms") << 50 << 0.03;
        QTest::newRow("sondeo de 0.5 s") << 500 << 0.175;
        QTest::newRow("sondeo de 1 s") << 1000 << 0.3;
    }
    void deslizaConElRitmoDelSondeo()
    {
        QFETCH(int, cadaMs);
        QFETCH(double, tau);
        // Settled at 0.5 before the controls are built, so they start at rest and the later jump
        // to 1 is the only movement to measure.
        asentar(conMezclador(0.5), std::chrono::milliseconds(cadaMs));
        QWidget ventana;
        auto [perilla, fader] = mandosDeGain(ventana);
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        m_c->cuadro();
        QCOMPARE(perilla->visto(), 0.5);
        QCOMPARE(fader->visto(), 0.5);
        QVERIFY(std::abs(vivo().intervalo() - cadaMs / 1000.0) < 0.002);
        // Frames until the next poll is due, then VirtualDJ reports 1: both glide there.
        for (auto t = 16ms; t < std::chrono::milliseconds(cadaMs); t += 16ms)
            m_c->cuadro(16ms);
        m_c->poner({conMezclador(1.0)});
        // Whole 16 ms frames do not add up to the poll exactly (50 ms gets three of them, 48 ms),
        // so the last report may shift the interval a little. The glide is therefore worked out
        // from the live interval, and the row's own figure only has to agree within 0.01.
        const double tauVivo = std::clamp(0.35 * vivo().intervalo(), 0.03, 0.3);
        QVERIFY2(std::abs(tauVivo - tau) < 0.01, qPrintable(QString::number(tauVivo)));
        m_c->cuadro(16ms);
        // One frame's worth of approach from 0.5 to 1. Knob and fader are held to the same figure,
        // so the two cannot drift apart when they show one value.
        const double esperado = acercar(0.5, 1.0, tauVivo, 0.016);
        QVERIFY2(std::abs(perilla->visto() - esperado) < 0.002, qPrintable(QString::number(perilla->visto())));
        QVERIFY2(std::abs(fader->visto() - esperado) < 0.002, qPrintable(QString::number(fader->visto())));
        QVERIFY(perilla->animando());
        QVERIFY(fader->animando());
        // The limit of 300 frames, 4.8 s of glide, turns an animation that never ends into a
        // failed comparison below instead of a hung test.
        int cuadros = 0;
        while ((perilla->animando() || fader->animando()) && cuadros < 300) {
            m_c->cuadro(16ms);
            ++cuadros;
        }
        QCOMPARE(perilla->visto(), 1.0);
        QCOMPARE(fader->visto(), 1.0);
        // Nothing new: nothing painted.
        const int pintadas = perilla->pintadas() + fader->pintadas();
        // The controls have arrived, so these frames must leave both paint counters where they
        // are; a control that repaints at rest would cost work on every frame.
        for (int i = 0; i < 10; ++i)
            m_c->cuadro();
        QCOMPARE(perilla->pintadas() + fader->pintadas(), pintadas);
    }

    void sigueElValorPropio()
    {
        // The slowest poll gives the longest glide, 0.3 s, so a control that glided toward the
        // user's value would be clearly behind after one frame.
        asentar(conMezclador(0.5), 1000ms);
        QWidget ventana;
        auto [perilla, fader] = mandosDeGain(ventana);
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        m_c->cuadro();
        // The user's hand: shown in the very next frame, no lag.
        for (const double v : {0.62, 0.8, 0.1}) {
            // The local value replaces the reported gain in the live state and marks its key as
            // the user's own, which is what makes both controls jump. The steps go up and down, so
            // the jump is checked in both directions.
            vivo().fijarLocal(VivoVDJ::clave(1, QStringLiteral("gain")), v);
            m_c->cuadro();
            QCOMPARE(perilla->visto(), v);
            QCOMPARE(fader->visto(), v);
        }
        // A fader without a key never counts as the user's own: it glides.
        fader->setClave({});
        vivo().fijarLocal(VivoVDJ::clave(1, QStringLiteral("gain")), 0.9);
        m_c->cuadro();
        // The knob builds its key from its own deck and field, so clearing the fader's key does
        // not affect it.
        QCOMPARE(perilla->visto(), 0.9);
        // The fader stood at 0.1 and is heading for 0.9: strictly between the two means it has set
        // off and has not arrived, which only a glide gives.
        QVERIFY(fader->visto() > 0.1 && fader->visto() < 0.9);
    }

    // The cap is 16 long and 5 short of each side, so on a vertical fader its top is at (1 -
    // value) × 200, or value × 200 when inverted. The bar is 3 wide, centred at x 18.5, and starts
    // from the cap's middle, 8 below its top.
    void fader_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("invertido");
        QTest::addColumn<bool>("desdeCentro");
        QTest::addColumn<std::optional<double>>("valor");
        QTest::addColumn<QRectF>("tapa");
        QTest::addColumn<QRectF>("barra");
        // Vertical, 40 × 216: the cap runs over 200 points.
        QTest::newRow("sin valor: en medio") << true << false << false << std::optional<double>() << QRectF(5, 100, 30, 16)
                                             << QRectF(18.5, 108, 3, 108);
        // The cap's top is at 0, so the bar starts at its middle, 8, and fills the remaining 208
        // down to the bottom at 216.
        QTest::newRow("arriba") << true << false << false << std::optional<double>(1) << QRectF(5, 0, 30, 16)
                                << QRectF(18.5, 8, 3, 208);
        // Inverted, 1 is at the bottom and the bar hangs from the top instead: from 0 to the cap's
        // middle, 200 + 8 = 208.
        QTest::newRow("invertido a 1: abajo") << true << true << false << std::optional<double>(1)
                                              << QRectF(5, 200, 30, 16) << QRectF(18.5, 0, 3, 208);
        QTest::newRow("invertido a 0.25: la barra baja desde arriba") << true << true << false << std::optional<double>(0.25)
                                                                   << QRectF(5, 50, 30, 16) << QRectF(18.5, 0, 3, 58);
        // Here the bar joins the cap's middle, 50 + 8 = 58, to the middle of the track, 108, so it
        // is 50 long; at 0.5 it would have no length.
        QTest::newRow("desde el centro, arriba") << true << false << true << std::optional<double>(0.75)
                                                 << QRectF(5, 50, 30, 16) << QRectF(18.5, 58, 3, 50);
        // The mirror of the row above: the cap's middle is at 158, so the bar starts at the
        // track's middle and runs 50 down.
        QTest::newRow("desde el centro, abajo") << true << false << true << std::optional<double>(0.25)
                                                << QRectF(5, 150, 30, 16) << QRectF(18.5, 108, 3, 50);
        // Horizontal, 216 × 40: no bar.
        QTest::newRow("horizontal") << false << false << false << std::optional<double>(0.25) << QRectF(50, 5, 16, 30)
                                    << QRectF();
    }
    void fader()
    {
        QFETCH(bool, vertical);
        QFETCH(bool, invertido);
        QFETCH(bool, desdeCentro);
        QFETCH(std::optional<double>, valor);
        QFETCH(QRectF, tapa);
        QFETCH(QRectF, barra);
        auto* f = new FaderCapas(vivo(), m_c->latido);
        f->setVertical(vertical);
        f->setInvertido(invertido);
        f->setDesdeCentro(desdeCentro);
        // The reader runs later, on frames, so it takes its own copy of the value. An empty
        // optional is a legal answer and puts the cap in the middle.
        f->setLeer([valor] { return valor; });
        const auto ventana = prueba::ventanaCon(f, vertical ? QSize(40, 216) : QSize(216, 40));
        m_c->cuadro();
        QCOMPARE(f->tapa(), tapa);
        QCOMPARE(f->barra(), barra);
        // An inactive fader hides its bar and greys its cap.
        f->setActiva(false);
        // No frame is stepped after setActiva(), so the geometry and the colours must follow the
        // new state at once.
        QCOMPARE(f->barra(), QRectF());
        // QColor keeps its channels as 16-bit integers, so 0.3 does not come back exactly.
        QVERIFY(std::abs(f->degradado().first.alphaF() - 0.3f) < 0.001f);
    }

    // Puts the fader in its pointer-over state directly, without a mouse event, and reads the
    // cap's two gradient colours before and after.
    void tapaBajoElPuntero()
    {
        auto* f = new FaderCapas(vivo(), m_c->latido);
        const auto ventana = prueba::ventanaCon(f, QSize(40, 216));
        QCOMPARE(f->degradado().first, QColor::fromRgbF(0.82f, 0.82f, 0.82f));
        f->setEncima(true);
        QCOMPARE(f->degradado().first, QColor::fromRgbF(0.92f, 0.92f, 0.92f));
        QCOMPARE(f->degradado().second, QColor::fromRgbF(0.55f, 0.55f, 0.55f));
    }

    // The percentage is (pitch - 0.5) × 2 × range × 100. The BPM is the reported one with the
    // reported pitchValor divided out and the shown percentage put in; without a pitchValor the
    // reported BPM counts as the track's own.
    void pitch_data()
    {
        QTest::addColumn<std::optional<double>>("pitch");
        QTest::addColumn<std::optional<double>>("rango");
        QTest::addColumn<std::optional<double>>("pitchValor");
        QTest::addColumn<std::optional<double>>("local");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("bpm");
        const std::optional<double> nada;
        QTest::newRow("en el centro") << std::optional<double>(0.5) << std::optional<double>(0.5) << nada << nada
                                      << "+0.0 %" << "128.0 BPM";
        // The exact figure is -0.0016 %, which plain formatting would print as -0.0; the read-out
        // must say +0.0.
        QTest::newRow("casi en el centro") << std::optional<double>(0.4999) << std::optional<double>(0.08) << nada << nada
                                           << "+0.0 %" << "128.0 BPM";
        // 0.5 × 2 × 8 = +8 %, and 128 × 1.08 = 138.24.
        QTest::newRow("arriba del todo, ±8 %") << std::optional<double>(1.0) << std::optional<double>(0.08) << nada << nada
                                               << "+8.0 %" << "138.2 BPM";
        // A missing range counts as 8 %, so the bottom end gives -8 % and 128 × 0.92 = 117.76.
        QTest::newRow("sin rango: ±8 %") << std::optional<double>(0.0) << nada << nada << nada << "-8.0 %" << "117.8 BPM";
        // Without a pitch there is nothing to compute: a dash, and an empty BPM line even though
        // the deck reports a BPM.
        QTest::newRow("sin pitch") << nada << std::optional<double>(0.08) << nada << nada << "—" << "";
        // VirtualDJ at +4 % (pitchValor 104) on a 123.08 BPM track reports 128: the line says 128.0;
        // while the user's fader stands at +6 %, it says 130.5 before VirtualDJ answers.
        QTest::newRow("+4 % informado") << std::optional<double>(0.75) << std::optional<double>(0.08)
                                        << std::optional<double>(104) << nada << "+4.0 %" << "128.0 BPM";
        // The hand's 0.875 gives 0.375 × 2 × 8 = +6 %, and 128 / 1.04 × 1.06 = 130.46. Multiplying
        // the reported 128 by 1.06 would count the 4 % twice.
        QTest::newRow("+6 % en la mano") << std::optional<double>(0.75) << std::optional<double>(0.08)
                                         << std::optional<double>(104) << std::optional<double>(0.875) << "+6.0 %"
                                         << "130.5 BPM";
    }
    void pitch()
    {
        QFETCH(std::optional<double>, pitch);
        QFETCH(std::optional<double>, rango);
        QFETCH(std::optional<double>, pitchValor);
        QFETCH(std::optional<double>, local);
        QFETCH(QString, texto);
        QFETCH(QString, bpm);
        m_c->poner({conMezclador(0.5, pitch, rango, pitchValor)});
        // Laid over the report, so the read-out has to prefer the hand's value to the reported
        // pitch.
        if (local)
            vivo().fijarLocal(VivoVDJ::clave(1, QStringLiteral("pitch")), *local);
        auto* p = new PitchCapas(vivo(), m_c->latido);
        p->setConBpm(true);
        const auto ventana = prueba::ventanaCon(p, QSize(90, 30));
        m_c->cuadro();
        QCOMPARE(p->texto(), texto);
        QCOMPARE(p->bpm(), bpm);
        // Without the BPM line, only the pitch.
        p->setConBpm(false);
        // Again with no frame in between: the texts follow the setting at once, and the pitch text
        // does not depend on the BPM line.
        QCOMPARE(p->texto(), texto);
        QCOMPARE(p->bpm(), QString());
    }

    void pitchSoloRepintaSiCambia()
    {
        m_c->poner({conMezclador(0.5, 0.6)});
        auto* p = new PitchCapas(vivo(), m_c->latido);
        p->setConBpm(true);
        const auto ventana = prueba::ventanaCon(p, QSize(90, 30));
        m_c->cuadro();
        // Taken after the first frame, so the paints needed to show the window do not count.
        const int pintadas = p->pintadas();
        // Another mixer value moves: the read-out draws the same and paints nothing.
        m_c->poner({conMezclador(0.9, 0.6)});
        m_c->cuadro();
        QCOMPARE(p->pintadas(), pintadas);
        m_c->poner({conMezclador(0.9, 0.61)});
        m_c->cuadro();
        // 0.6 reads +1.6 % and 0.61 reads +1.8 %: the text differs, and that costs exactly one
        // paint.
        QCOMPARE(p->pintadas(), pintadas + 1);
    }

    void capturas()
    {
        DeckVDJ d = conMezclador(0.8, 0.7, 0.08, 103.2, 128);
        d.bajos = 0.2;
        d.agudos = 0.5;
        d.filtro = 0.65;
        // A deck with no pitch at all, for the read-out that shows a dash.
        DeckVDJ sinPitch = deckVDJ(2, 200, 10, false, QStringLiteral("/m/dos.mp3"));
        sinPitch.volumen = 0.3;
        sinPitch.gain = 0.5;
        m_c->poner({d, sinPitch});
        QWidget ventana;
        auto* rejilla = new QGridLayout(&ventana);
        rejilla->setSpacing(12);
        struct Perilla
        {
            QString nombre;
            QString campo;
            double centro;
            bool activa;
            QColor color;
        };
        // The knobs cover both kinds of centre and the inactive look; the one with its centre at 0
        // draws its arc from the minimum.
        const QList<Perilla> perillas{
            {QStringLiteral("gain 0.8"), QStringLiteral("gain"), 0.5, true, EstiloVDJ::color(1)},
            {QStringLiteral("bajos 0.2"), QStringLiteral("bajos"), 0.5, true, EstiloVDJ::color(1)},
            {QStringLiteral("agudos 0.5"), QStringLiteral("agudos"), 0.5, true, EstiloVDJ::color(2)},
            {QStringLiteral("filtro desde 0"), QStringLiteral("filtro"), 0.0, true, colores::pool()},
            {QStringLiteral("inactiva"), QStringLiteral("gain"), 0.5, false, EstiloVDJ::color(1)},
        };
        for (int i = 0; i < perillas.size(); ++i) {
            const Perilla& p = perillas.at(i);
            // No deck is set, so every knob reads deck 1, also the one in deck 2's colour: colour
            // and deck are independent settings.
            auto* k = new PerillaCapas(vivo(), m_c->latido);
            k->setCampo(p.campo);
            k->setCentro(p.centro);
            k->setActiva(p.activa);
            k->setColor(p.color);
            k->setFixedSize(40, 40);
            rejilla->addWidget(new QLabel(p.nombre), 0, i);
            rejilla->addWidget(k, 1, i, Qt::AlignCenter);
        }
        struct Fader
        {
            QString nombre;
            bool vertical;
            bool invertido;
            bool desdeCentro;
            bool activa;
            QString campo;
            int deck;
        };
        const QList<Fader> faders{
            {QStringLiteral("volumen"), true, false, false, true, QStringLiteral("volumen"), 1},
            {QStringLiteral("invertido"), true, true, false, true, QStringLiteral("volumen"), 2},
            {QStringLiteral("desde el centro"), true, false, true, true, QStringLiteral("pitch"), 1},
            {QStringLiteral("inactivo"), true, false, false, false, QStringLiteral("volumen"), 1},
            {QStringLiteral("horizontal"), false, false, false, true, QStringLiteral("volumen"), 2},
        };
        for (int i = 0; i < faders.size(); ++i) {
            const Fader& f = faders.at(i);
            auto* w = new FaderCapas(vivo(), m_c->latido);
            w->setVertical(f.vertical);
            w->setInvertido(f.invertido);
            w->setDesdeCentro(f.desdeCentro);
            w->setActiva(f.activa);
            w->setColor(EstiloVDJ::color(f.deck));
            // Copies for the reader, which runs on later frames. `ventana` is declared before
            // `faders` and so outlives it; a reader holding a reference to `f` would be left with
            // a dead one.
            const int deck = f.deck;
            const QString campo = f.campo;
            w->setLeer([this, deck, campo] { return vivo().mixer(deck, campo); });
            w->setFixedSize(f.vertical ? QSize(40, 140) : QSize(140, 40));
            rejilla->addWidget(new QLabel(f.nombre), 2, i);
            rejilla->addWidget(w, 3, i, Qt::AlignCenter);
        }
        // Deck 1's pitch of 0.7 with a range of 0.08 gives 0.2 × 2 × 8 = +3.2 %, which agrees with
        // its pitchValor of 103.2.
        const QList<std::pair<QString, int>> pitches{{QStringLiteral("+3.2 % (±8 %)"), 1}, {QStringLiteral("sin pitch"), 2}};
        for (int i = 0; i < pitches.size(); ++i) {
            auto* p = new PitchCapas(vivo(), m_c->latido);
            p->setDeck(pitches.at(i).second);
            p->setConBpm(true);
            p->setColor(EstiloVDJ::color(pitches.at(i).second));
            p->setFixedSize(90, 30);
            rejilla->addWidget(new QLabel(pitches.at(i).first), 4, i);
            rejilla->addWidget(p, 5, i);
        }
        // Left with its default deck, 1, and without the BPM line, hence the smaller height.
        auto* solo = new PitchCapas(vivo(), m_c->latido);
        solo->setFixedSize(90, 24);
        rejilla->addWidget(new QLabel(QStringLiteral("sin BPM")), 4, 2);
        rejilla->addWidget(solo, 5, 2);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // A single frame is enough: the values were reported before the controls were built, so
        // nothing is gliding when the picture is taken.
        m_c->cuadro();
        prueba::captura(ventana, QStringLiteral("consola-mandos.png"));
    }
};

// The moc include that follows is required because the Q_OBJECT class is defined in this source
// file and not in a header.
VRLN_TEST_MAIN(TstMandosCapas)
#include "tst_mandoscapas.moc"
