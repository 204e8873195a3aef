/*
 * Performs mouse, wheel and menu gestures on the mixer and both pitch columns, and reads back the
 * commands that reach a fake plugin. A test calls conectar() to load a plugin state and bring the
 * bridge up, then armar() to build the window, then acts on controls found by name. Sends are
 * paced, so bombear() has to move the clock before controles() is complete. Time comes from a fake
 * clock and frames from explicit ticks, which lets the tests place themselves just before or after
 * a lapse. Expected values are percentages, while the live state holds fractions from 0 to 1.
 */
#include "consola_prueba.h"
#include "console/vistas/botonvdj.h"
#include "console/vistas/empujon.h"
#include "console/vistas/fader.h"
#include "console/vistas/mixervdj.h"
#include "console/vistas/perilla.h"
#include "console/vistas/pitchvdj.h"
#include "console/vistas/rueda.h"
#include "console/vistas/vucapas.h"
#include "support/banco_vdj.h"
#include "support/captura.h"
#include "support/gestos_falsos.h"
#include "support/notas.h"
#include "ui/apariencia.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

using namespace std::chrono_literals;

namespace {

// What the bridge can make of a state: which plugin and which fields each deck reports.
enum class Plugin { v13, sinB, v127, v128, mudosParciales, v129Stems, muteYCue };

// Deck 1 holds a track with key lock on; deck 2 is empty.
QJsonObject estado(Plugin plugin)
{
    QJsonObject a = PluginVDJFalso::deck(1, QStringLiteral("Uno"), {}, QStringLiteral("/m/uno.mp3"), false, 30, 200);
    // Without deck 2 VirtualDJ still reports two decks: 1 and 3.
    QJsonObject b = PluginVDJFalso::deck(plugin == Plugin::sinB ? 3 : 2);
    // Kept by the cases that do not set their own version.
    QString version = QStringLiteral("1.3.0");
    switch (plugin) {
    // The decks stay as deck() makes them, without the mixer or stem fields, so nearly all the
    // controls have no value to work with.
    case Plugin::v127:
        version = QStringLiteral("1.2.7");
        break;
    case Plugin::v128:
        version = QStringLiteral("1.2.8");
        a = PluginVDJFalso::conMezclador(a);
        b = PluginVDJFalso::conMezclador(b);
        break;
    // The fields of 1.3 under an older version number: the controls find their values and are
    // enabled, while the bridge refuses by the version. stemsAntesDe130 needs exactly this mix.
    case Plugin::v129Stems:
        version = QStringLiteral("1.2.9");
        [[fallthrough]];
    default:
        a = PluginVDJFalso::con13(a);
        b = PluginVDJFalso::con13(b);
        break;
    }
    // Deck 1 reports the mute of only two stems and deck 2 of none, so each mute button has to be
    // judged by its own stem and not by the version.
    if (plugin == Plugin::mudosParciales) {
        a.insert(QStringLiteral("stemsMudos"), QJsonObject{{QStringLiteral("vocal"), false}, {QStringLiteral("kick"), true}});
        b.remove(QStringLiteral("stemsMudos"));
    }
    if (plugin == Plugin::v13 || plugin == Plugin::muteYCue) {
        // Deck B: its headphone cue on and its kick muted.
        b.insert(QStringLiteral("pfl"), true);
        // toObject() returns a copy, so the changed object has to be inserted back; editing the
        // copy alone would leave the deck as it was.
        QJsonObject mudos = b.value(QStringLiteral("stemsMudos")).toObject();
        mudos.insert(QStringLiteral("kick"), true);
        b.insert(QStringLiteral("stemsMudos"), mudos);
    }
    // Differs from v13 in toggles, stem mutes and slider values alike, so switching between the
    // two states moves controls of every kind without a hand on them.
    if (plugin == Plugin::muteYCue) {
        a.insert(QStringLiteral("pfl"), true);
        QJsonObject mudos = a.value(QStringLiteral("stemsMudos")).toObject();
        mudos.insert(QStringLiteral("vocal"), true);
        mudos.insert(QStringLiteral("bass"), true);
        a.insert(QStringLiteral("stemsMudos"), mudos);
        a.insert(QStringLiteral("pitch"), 0.62);
        a.insert(QStringLiteral("gain"), 0.8);
        a.insert(QStringLiteral("bajos"), 0.2);
    }
    QJsonArray decks;
    decks.append(a);
    decks.append(b);
    return PluginVDJFalso::estado(version, decks);
}

// `boton` is the button that caused the event and `botones` those held once it has happened, as Qt
// reports them. The event goes straight to `w` and is handled before this returns.
void raton(QWidget* w, QEvent::Type tipo, QPointF p, Qt::MouseButton boton, Qt::MouseButtons botones)
{
    QMouseEvent e(tipo, p, w->mapToGlobal(p), boton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void pulsar(QWidget* w, QPointF p)
{
    raton(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
}
void mover(QWidget* w, QPointF p)
{
    // A move has no button of its own; the left button among the held ones is what makes it part
    // of a drag. A move with none held means that the release was missed.
    raton(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}
void soltar(QWidget* w, QPointF p)
{
    raton(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}
// Qt delivers a double click as press, release, double click, release, so the control first sees
// an ordinary click. The rows with a double click expect a single command for the whole sequence.
void dobleClic(QWidget* w, QPointF p)
{
    pulsar(w, p);
    soltar(w, p);
    raton(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    soltar(w, p);
}
// One wheel event; true when something took it. Only one that comes from the system (spontaneous)
// travels on to the widgets around when refused.
bool rueda(QWidget* w, QPoint pixeles, QPoint angulo, bool espontaneo = false)
{
    const QPointF p = QRectF(w->rect()).center();
    QWheelEvent e(p, w->mapToGlobal(p), pixeles, angulo, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    if (espontaneo) {
        // As the system delivers it (sendEvent would clear the flag).
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(w, &e);
    } else {
        QApplication::sendEvent(w, &e);
    }
    return e.isAccepted();
}

// Decodes UTF-8, since the texts contain signs such as ±, ✓ and ·.
QStringList lista(std::initializer_list<const char*> textos)
{
    QStringList r;
    for (const char* t : textos)
        r << QString::fromUtf8(t);
    return r;
}

// clicQuieto presses and releases without moving; mantener drifts while held; clic lands at a
// chosen fraction of the control.
enum class Gesto { dobleClic, arrastre, clicQuieto, clic, menu, mantener };

} // namespace

Q_DECLARE_METATYPE(Plugin)
Q_DECLARE_METATYPE(Gesto)
Q_DECLARE_METATYPE(std::optional<double>)

// The console's hands-on controls against the fake plugin through the real bridge: the verbs,
// decks, values and stems each gesture sends, the wheel, what each report enables, the help texts,
// the local value under the hand and its end however a gesture ends.
class TstMandosConsola : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<InterfazPrueba> m_nucleo;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoVDJ> m_vdj;
    std::unique_ptr<Latido> m_latido;
    std::unique_ptr<NotasVistas> m_notas;
    std::unique_ptr<GestosFalsos> m_gestos;
    // Its controls keep references to the bridge, the live state and the frame clock, so it has to
    // be destroyed before any of them.
    std::unique_ptr<QWidget> m_ventana;
    // This and the two below are children of m_ventana, not owned here. They are valid from
    // armar() until the window is destroyed and are not cleared afterwards.
    MixerVDJ* m_mixer = nullptr;
    PitchVDJ* m_pitchA = nullptr;
    PitchVDJ* m_pitchB = nullptr;

    VivoVDJ& vivo() { return m_vdj->vivo; }
    PuenteVDJ& puente() { return *m_vdj->puente; }
    // A failed check leaves only this helper: the test is marked as failed but carries on after
    // the call. The same goes for conectar() and armar().
    void asentar() { QCOMPARE(m_vdj->asentar(), 0); }
    // The pump sends what is pending once its pace allows.
    void bombear()
    {
        // Four rounds move the clock by 200 ms in all, and finSinSoltar counts on that sum. The
        // settling after the loop lets through what the last step released.
        for (int i = 0; i < 4; ++i) {
            asentar();
            m_reloj->avanzar(50ms);
        }
        asentar();
    }
    void conectar(Plugin plugin)
    {
        // Loaded before the bridge starts, so its first report is already the one the test asks
        // for.
        m_vdj->plugin.fijarEstado(estado(plugin));
        puente().arrancar();
        // The bridge has to see VirtualDJ running; the simulated process provides that.
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        asentar();
        QVERIFY(puente().conectado());
    }
    // The console as a window: the mixer between the pitch columns of both decks.
    void armar()
    {
        m_ventana = std::make_unique<QWidget>();
        auto* fila = new QHBoxLayout(m_ventana.get());
        // The three parts share one bridge and one live state, so a value moved in one is seen by
        // the others.
        m_pitchA = new PitchVDJ(1, puente(), vivo(), *m_latido);
        m_mixer = new MixerVDJ(puente(), vivo(), *m_latido);
        m_pitchB = new PitchVDJ(2, puente(), vivo(), *m_latido);
        fila->addWidget(m_pitchA, 0, Qt::AlignTop);
        fila->addWidget(m_mixer);
        fila->addWidget(m_pitchB, 0, Qt::AlignTop);
        m_ventana->resize(m_ventana->sizeHint());
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
        // The frame clock is in manual mode, so without this tick the controls would not have
        // taken the reported values when the test starts.
        m_latido->tic();
        prueba::ConsolaPrueba::repintar();
    }
    // The controls the plugin heard, as "verb|deck|n|value|stem".
    QStringList controles() const
    {
        QStringList r;
        for (const QJsonObject& c : m_vdj->plugin.comandos()) {
            // The plugin also hears requests that are not controls; they are left out so that
            // comparisons do not depend on them.
            if (c.value(QStringLiteral("accion")).toString() != u"control")
                continue;
            // Missing fields read as 0 or an empty text, so "gain|1|0|75|" is gain on deck 1 at 75
            // with no n and no stem.
            r << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(c.value(QStringLiteral("verbo")).toString())
                     .arg(c.value(QStringLiteral("deck")).toInt())
                     .arg(c.value(QStringLiteral("n")).toInt())
                     .arg(c.value(QStringLiteral("valor")).toDouble())
                     .arg(c.value(QStringLiteral("stem")).toString());
        }
        return r;
    }
    // Takes names such as "A.gain", "B.mute.kick", "pitchA.fader" and "crossfader". There is no
    // error for an unknown name: it falls through to the last branch of its group. Needs armar()
    // first.
    QWidget* control(const QString& nombre) const
    {
        // "pitch" takes five characters, so the deck letter is at 5 and the part starts at 7,
        // after the dot.
        if (nombre.startsWith(u"pitch")) {
            PitchVDJ* p = nombre.at(5) == u'A' ? m_pitchA : m_pitchB;
            const QString parte = nombre.mid(7);
            if (parte == u"fader")
                return &p->fader();
            if (parte == u"rango")
                return &p->botonRango();
            if (parte == u"keylock")
                return &p->keyLock();
            return &p->empujon(parte == u"menos" ? -1 : 1);
        }
        // Has to come before the deck is read, because whatever does not start with A is taken as
        // deck 2.
        if (nombre == u"crossfader")
            return &m_mixer->crossfader();
        const int deck = nombre.startsWith(u'A') ? 1 : 2;
        const QString parte = nombre.mid(2);
        if (parte == u"vol")
            return &m_mixer->volumen(deck);
        if (parte == u"pfl")
            return &m_mixer->auriculares(deck);
        if (parte.startsWith(u"mute."))
            return &m_mixer->mute(deck, parte.mid(5));
        // What remains are the knobs, the stem volumes among them: "A.stem_vocal" asks for the
        // field "stem_vocal".
        return &m_mixer->perilla(deck, parte);
    }
    // Every control of the console.
    static QStringList todos()
    {
        // The order matters: habilitacion compares whole lists, and both of its sides are derived
        // from this one.
        QStringList r;
        for (const QString& d : {QStringLiteral("A"), QStringLiteral("B")}) {
            for (const char* c : {"gain", "agudos", "medios", "bajos", "filtro", "vol", "pfl"})
                r << d + u'.' + QLatin1String(c);
            // Taken from the mixer's own table, so a stem added there appears here too; the
            // hand-written lists in habilitacion_data have to follow.
            for (const auto& [k, t] : MixerVDJ::stems())
                r << d + QStringLiteral(".mute.") + k << d + QStringLiteral(".stem_") + k;
            for (const char* c : {"fader", "rango", "keylock", "menos", "mas"})
                r << QStringLiteral("pitch") + d + u'.' + QLatin1String(c);
        }
        r << QStringLiteral("crossfader");
        return r;
    }
    // The controls that work now.
    QStringList habilitados() const
    {
        QStringList r;
        for (const QString& n : todos()) {
            QWidget* w = control(n);
            // A nudge button says whether it works through its own flag, not through Qt's enabled
            // state, so isEnabled() would give the wrong answer for it.
            const auto* e = qobject_cast<Empujon*>(w);
            if (e ? e->habilitado() : w->isEnabled())
                r << n;
        }
        return r;
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<InterfazPrueba>();
        m_reloj = std::make_unique<RelojFalso>();
        m_vdj = std::make_unique<BancoVDJ>();
        // The fake plugin must be listening before anything connects; otherwise every later check
        // would fail for a reason that does not show.
        QVERIFY(m_vdj->escucha);
        m_latido = std::make_unique<Latido>(m_vdj->vivo);
        // No frame happens by itself from here on, only at tic().
        m_latido->fijarManual(true);
        m_notas = std::make_unique<NotasVistas>(m_vdj->avisos);
        m_gestos = std::make_unique<GestosFalsos>();
    }
    void cleanup()
    {
        // First, while the bridge still exists: a control destroyed in the middle of a gesture
        // ends it, and that may still send something.
        m_ventana.reset();
        m_vdj->cerrarVDJ(false);
        // With VirtualDJ closed the clock runs 30 s further, so that waits still pending can run
        // out while the objects behind them are alive.
        for (int i = 0; i < 3; ++i) {
            m_reloj->avanzar(10s);
            m_vdj->asentar();
        }
        // The reverse of the order in init(), since later objects are built on earlier ones.
        m_gestos.reset();
        m_notas.reset();
        m_latido.reset();
        m_vdj.reset();
        m_reloj.reset();
        m_nucleo.reset();
        m_hogar.reset();
    }

    // Under v13 the knobs of deck 1 and 2 start at 50, the stem volumes at 100 and the volume
    // faders at 100. A slider row expects the new percentage; a toggle row expects 0 or 1, the
    // opposite of the reported state.
    void cadaMandoSuVerbo_data()
    {
        QTest::addColumn<QString>("mando");
        QTest::addColumn<Gesto>("gesto");
        // Drag: the vertical movements from the press, in points (up is negative). Click: where,
        // as a fraction of the control's length.
        QTest::addColumn<QList<double>>("cuanto");
        QTest::addColumn<QStringList>("esperado");
        using L = QList<double>;
        // An empty `e` means that the gesture must send nothing at all.
        const auto fila = [](const char* n, const char* m, Gesto g, L c, std::initializer_list<const char*> e) {
            QTest::newRow(n) << QString::fromLatin1(m) << g << c << lista(e);
        };
        fila("HIGH doble clic", "A.agudos", Gesto::dobleClic, {}, {"eq_high|1|0|50|"});
        // The rest position of a stem volume is full, not the middle as with the other knobs.
        fila("stem vocal doble clic", "A.stem_vocal", Gesto::dobleClic, {}, {"stem_volume|1|0|100|vocal"});
        fila("FILTER B doble clic", "B.filtro", Gesto::dobleClic, {}, {"filter|2|0|50|"});
        // A knob crosses its whole range in 180 points: 45 up adds 0.25 to 0.5.
        fila("GAIN 45 arriba", "A.gain", Gesto::arrastre, {-45}, {"gain|1|0|75|"});
        // Both movements count from the press and not from each other: 90 down gives 0, then 90
        // above the press gives 1. The pump sends the first at once and the second when its pace
        // allows.
        fila("LOW 90 abajo y 180 arriba", "A.bajos", Gesto::arrastre, {90, -90}, {"eq_low|1|0|0|", "eq_low|1|0|100|"});
        // 400 points would be far past the end; the value stops at 100.
        fila("MID más allá del tope", "B.medios", Gesto::arrastre, {-400}, {"eq_mid|2|0|100|"});
        // 36 points down are 36 / 180 = 0.2 off a full stem, which leaves 80.
        fila("stem bass arrastre", "B.stem_bass", Gesto::arrastre, {36}, {"stem_volume|2|0|80|bass"});
        // The pitch is inverted, so the top is 0. Half the cap's travel is at most 59 points, so
        // this reaches the end from the middle.
        fila("pitch arriba del todo", "pitchA.fader", Gesto::arrastre, {-59}, {"pitch_slider|1|0|0|"});
        fila("pitch abajo del todo", "pitchA.fader", Gesto::arrastre, {59}, {"pitch_slider|1|0|100|"});
        fila("pitch doble clic", "pitchA.fader", Gesto::dobleClic, {}, {"pitch_slider|1|0|50|"});
        // Pressing the pitch does not move it to the pointer, unlike the volume faders, so a click
        // by accident cannot change the tempo.
        fila("pitch clic quieto", "pitchA.fader", Gesto::clicQuieto, {}, {});
        // The volume jumps to the press: a quarter of the way down from the top is 75.
        fila("volumen A clic", "A.vol", Gesto::clic, {0.25}, {"volume|1|0|75|"});
        // The press alone already sets 50, the middle of the fader, and the drag then reaches 0;
        // that is why two commands arrive.
        fila("volumen B arrastre al fondo", "B.vol", Gesto::arrastre, {300}, {"volume|2|0|50|", "volume|2|0|0|"});
        // The crossfader belongs to no deck and is sent with deck 0.
        fila("crossfader clic", "crossfader", Gesto::clic, {0.2}, {"crossfader|0|0|20|"});
        fila("rango 12", "pitchA.rango", Gesto::menu, {12}, {"pitch_range|1|0|12|"});
        fila("key lock encendido", "pitchA.keylock", Gesto::clic, {0.5}, {"key_lock|1|0|0|"});
        fila("cue A apagado", "A.pfl", Gesto::clic, {0.5}, {"pfl|1|0|1|"});
        fila("cue B encendido", "B.pfl", Gesto::clic, {0.5}, {"pfl|2|0|0|"});
        fila("mute vocal A", "A.mute.vocal", Gesto::clic, {0.5}, {"mute_stem|1|0|1|vocal"});
        fila("mute kick B ya muteado", "B.mute.kick", Gesto::clic, {0.5}, {"mute_stem|2|0|0|kick"});
        // Two commands and no more: 3 on press and 0 on release. The drift while held must not
        // repeat or change the bend.
        fila("nudge + mantenido", "pitchA.mas", Gesto::mantener, {}, {"pitch_bend|1|0|3|", "pitch_bend|1|0|0|"});
        fila("nudge − mantenido", "pitchA.menos", Gesto::mantener, {}, {"pitch_bend|1|0|-3|", "pitch_bend|1|0|0|"});
        // With no track there is nothing to bend, and not even the closing 0 may go out.
        fila("nudge en deck vacío", "pitchB.mas", Gesto::mantener, {}, {});
    }
    void cadaMandoSuVerbo()
    {
        QFETCH(QString, mando);
        QFETCH(Gesto, gesto);
        QFETCH(QList<double>, cuanto);
        QFETCH(QStringList, esperado);
        conectar(Plugin::v13);
        armar();
        // Nothing the report puts on the controls goes back to VirtualDJ.
        m_vdj->plugin.fijarEstado(estado(Plugin::muteYCue));
        // Long enough for the next poll to bring the new report. The state then returns to v13, so
        // the gesture starts from the values the rows are worked out for.
        m_reloj->avanzar(1100ms);
        asentar();
        m_vdj->plugin.fijarEstado(estado(Plugin::v13));
        m_reloj->avanzar(1100ms);
        asentar();
        // The reports moved sliders and toggles back and forth; if a programmatic change counted
        // as a gesture, its commands would be here.
        QCOMPARE(controles(), QStringList());

        QWidget* w = control(mando);
        QVERIFY(w && w->isVisible());
        // A knob's round face is not the middle of its widget, so the gesture has to aim at the
        // face.
        const auto* perilla = qobject_cast<Perilla*>(w);
        const QPointF centro = perilla ? perilla->cara().center() : QRectF(w->rect()).center();
        switch (gesto) {
        case Gesto::dobleClic:
            dobleClic(w, centro);
            break;
        case Gesto::arrastre:
            pulsar(w, centro);
            // Each offset is taken from the press point, which is how the rows are written.
            for (double dy : cuanto)
                mover(w, centro + QPointF(0, dy));
            // Released where the last move ended, so the release brings no new position.
            soltar(w, centro + QPointF(0, cuanto.last()));
            break;
        case Gesto::clicQuieto:
            pulsar(w, centro);
            soltar(w, centro);
            break;
        case Gesto::clic: {
            // A horizontal fader takes the fraction across its width and anything else down its
            // height. For buttons, 0.5 is simply the middle.
            const auto* f = qobject_cast<Fader*>(w);
            const QPointF p = f && !f->vertical() ? QPointF(w->width() * cuanto.first(), centro.y())
                                                  : QPointF(centro.x(), w->height() * cuanto.first());
            pulsar(w, p);
            soltar(w, p);
            break;
        }
        case Gesto::menu:
            // The answer must be ready before the click, because the fake menu picks its entry as
            // soon as it opens.
            m_gestos->elegir = {QStringLiteral("±%1 %").arg(cuanto.first())};
            QTest::mouseClick(w, Qt::LeftButton);
            QCOMPARE(m_gestos->menus.size(), qsizetype(1));
            // The mark sits on ±8 %, the range in the report, and not on the 12 about to be
            // chosen.
            QCOMPARE(m_gestos->menus.first().textos,
                     lista({"±6 %", "✓ ±8 %", "±12 %", "±16 %", "±50 %"}));
            break;
        case Gesto::mantener:
            pulsar(w, centro);
            // Five small steps up to (15, -10), as an unsteady hand would make.
            for (int i = 1; i <= 5; ++i)
                mover(w, centro + QPointF(i * 3, -i * 2));
            soltar(w, centro + QPointF(15, -10));
            break;
        }
        bombear();
        // The whole list is compared, so an extra or repeated command fails as surely as a missing
        // one.
        QCOMPARE(controles(), esperado);
    }

    // The wheel: a knob steps by the precise delta × 0.0025, else by lines of 0.02; a fader one step
    // per event by the delta's sign (reversed on the inverted pitch); the value shows at once.
    void ruedaPasos_data()
    {
        QTest::addColumn<QString>("mando");
        QTest::addColumn<QPoint>("pixeles");
        QTest::addColumn<QPoint>("angulo");
        QTest::addColumn<int>("eventos");
        QTest::addColumn<double>("valor");
        QTest::newRow("perilla, una línea") << "A.gain" << QPoint() << QPoint(0, 120) << 1 << 0.52;
        // With both deltas present the precise one wins: 40 × 0.0025 = 0.1, where the angle would
        // have given 0.02.
        QTest::newRow("perilla, trackpad") << "A.gain" << QPoint(0, 40) << QPoint(0, 120) << 1 << 0.6;
        QTest::newRow("perilla, cinco líneas abajo") << "B.agudos" << QPoint() << QPoint(0, -120) << 5 << 0.4;
        // Starts at 0.5 and reaches 0 after 25 events; the other 25 must be held at the end and
        // still be accepted.
        QTest::newRow("perilla, 50 líneas cubren todo") << "A.bajos" << QPoint() << QPoint(0, -120) << 50 << 0.0;
        // A stem starts at 1: 20 events of 20 points are 400, and 400 × 0.0025 = 1, the whole
        // range.
        QTest::newRow("stem, 400 puntos cubren todo") << "A.stem_vocal" << QPoint(0, -20) << QPoint() << 20 << 0.0;
        // A step is 0.1 % of tempo: in a range of ±8 %, 16 wide, that is 0.1 / 16 = 0.00625, taken
        // off because the pitch is inverted.
        QTest::newRow("pitch invertido sube = baja") << "pitchA.fader" << QPoint() << QPoint(0, 120) << 1 << 0.49375;
        // Two events add 2 × 0.00625 to 0.5; the 300 points of each play no part.
        QTest::newRow("pitch, el tamaño no cuenta") << "pitchA.fader" << QPoint(0, -300) << QPoint() << 2 << 0.5125;
    }
    void ruedaPasos()
    {
        QFETCH(QString, mando);
        QFETCH(QPoint, pixeles);
        QFETCH(QPoint, angulo);
        QFETCH(int, eventos);
        QFETCH(double, valor);
        conectar(Plugin::v13);
        armar();
        QWidget* w = control(mando);
        QString clave;
        // A knob offers its deck and field, a fader its finished key; both lead to the same entry
        // of the live state.
        if (auto* p = qobject_cast<Perilla*>(w))
            clave = VivoVDJ::clave(p->deck(), p->campo());
        else
            clave = qobject_cast<Fader*>(w)->clave();
        for (int i = 0; i < eventos; ++i)
            QVERIFY(rueda(w, pixeles, angulo));
        // The key has the form deck|field, so its two pieces are what mixer() asks for.
        const QStringList partes = clave.split(u'|');
        const auto visto = vivo().mixer(partes.at(0).toInt(), partes.at(1));
        QVERIFY(visto.has_value());
        QVERIFY2(std::abs(*visto - valor) < 1e-9, qPrintable(QString::number(*visto)));
        // Still the user's own after the last event, since no time has passed for the burst to
        // end.
        QVERIFY(vivo().esLocal(clave));
    }

    // A hundred wheel events on a knob: the pump sends a few, the last value arrives; the burst
    // ends once, 0.25 s after the last event (a later event puts the end off), and the knob then
    // goes back to what VirtualDJ reports.
    void ruedaRafaga()
    {
        conectar(Plugin::v13);
        armar();
        Perilla& gain = m_mixer->perilla(1, QStringLiteral("gain"));
        const QString clave = VivoVDJ::clave(1, QStringLiteral("gain"));
        // 12 is a tenth of a full line of 120, so each event adds 0.002 and a hundred add 0.2.
        // Small deltas must not be rounded away one by one.
        for (int i = 0; i < 100; ++i)
            rueda(&gain, QPoint(), QPoint(0, 12));
        QVERIFY(std::abs(*vivo().mixer(1, QStringLiteral("gain")) - 0.7) < 1e-9);
        m_reloj->avanzar(200ms);
        QVERIFY(gain.rueda().enRafaga());
        rueda(&gain, QPoint(), QPoint(0, 12));
        m_reloj->avanzar(200ms);
        // 400 ms after the first burst's start, but only 200 after the last event.
        QVERIFY(gain.rueda().enRafaga());
        // Now 260 ms since the last event, just past the 250 that end a burst.
        m_reloj->avanzar(60ms);
        QVERIFY(!gain.rueda().enRafaga());
        bombear();
        const QStringList enviados = controles();
        QVERIFY2(enviados.size() >= 2 && enviados.size() <= 4, qPrintable(enviados.join(u' ')));
        // The 101st event took the value from 0.7 to 0.702. The pump may skip values in between,
        // but never the last.
        QCOMPARE(enviados.last(), QStringLiteral("gain|1|0|70.2|"));
        // Released at the burst's end: 2.5 s later VirtualDJ's own 0.5 shows again.
        QVERIFY(vivo().esLocal(clave));
        // The release came 250 ms after the last event. The 10 ms left over, bombear()'s 200 and
        // these 2400 make about 2.6 s, past the 2.5 that a released value holds.
        m_reloj->avanzar(2400ms);
        QVERIFY(!vivo().esLocal(clave));
        QCOMPARE(vivo().mixer(1, QStringLiteral("gain")), std::optional<double>(0.5));
        // The pump forgot the last value: the same value goes again on the next gesture.
        QVERIFY(!puente().ultimoEnviado().contains(PuenteVDJ::claveDeslizador(1, QStringLiteral("gain"), {})));
    }

    // Over a control that takes no wheel, the scroll area around the console scrolls.
    void ruedaDesplaza_data()
    {
        QTest::addColumn<QString>("mando");
        QTest::addColumn<bool>("desplaza");
        QTest::newRow("perilla habilitada") << "A.gain" << false;
        QTest::newRow("pitch con paso") << "pitchA.fader" << false;
        // A fader with no wheel step refuses the event even when enabled, so scrolling over the
        // mixer does not change the volume by accident.
        QTest::newRow("volumen sin paso") << "A.vol" << true;
        QTest::newRow("crossfader sin paso") << "crossfader" << true;
        QTest::newRow("perilla de un deck que falta") << "B.gain" << true;
    }
    void ruedaDesplaza()
    {
        QFETCH(QString, mando);
        QFETCH(bool, desplaza);
        conectar(Plugin::sinB);
        armar();
        // setWidget() makes the scroll area the owner, so the window has to let go of it first or
        // it would be deleted twice.
        auto* contenido = m_ventana.release();
        QScrollArea area;
        area.setWidget(contenido);
        // A height of 150 is far less than the console needs, which gives the vertical bar
        // something to scroll.
        area.resize(contenido->width() + 30, 150);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QWidget* w = control(mando);
        // Worked out before scrolling, in the coordinates of the content, as ensureVisible()
        // expects.
        const QPoint enArea = w->mapTo(contenido, QPoint(w->width() / 2, w->height() / 2));
        area.ensureVisible(enArea.x(), enArea.y(), 10, 10);
        const int antes = area.verticalScrollBar()->value();
        // At the very bottom a turn downward could not move the bar, and a row that expects
        // scrolling would fail for the wrong reason.
        QVERIFY(antes < area.verticalScrollBar()->maximum());
        rueda(w, QPoint(), QPoint(0, -120), true);
        QCOMPARE(area.verticalScrollBar()->value() != antes, desplaza);
        // Takes the window back before `area` is destroyed, so that cleanup() deletes it in its
        // usual place, ahead of the bridge.
        m_ventana.reset(area.takeWidget());
    }

    // What each report enables, and that the plugin's answers are what enable it, never a guess.
    void habilitacion_data()
    {
        QTest::addColumn<Plugin>("plugin");
        QTest::addColumn<QStringList>("fuera");
        const QStringList stemsB = lista({"B.mute.vocal", "B.stem_vocal", "B.mute.instru", "B.stem_instru", "B.mute.bass",
                                          "B.stem_bass", "B.mute.kick", "B.stem_kick", "B.mute.hihat", "B.stem_hihat"});
        QStringList stemsA = stemsB;
        // Also turns "pitchB.fader" into "pitchA.fader", since only the letter and the dot are
        // matched.
        stemsA.replaceInStrings(QStringLiteral("B."), QStringLiteral("A."));
        const QStringList deckB = lista({"B.gain", "B.agudos", "B.medios", "B.bajos", "B.filtro", "B.vol", "B.pfl",
                                              "pitchB.fader", "pitchB.rango", "pitchB.keylock"}) +
                                  stemsB;
        QStringList deckA = deckB;
        deckA.replaceInStrings(QStringLiteral("B."), QStringLiteral("A."));
        const QStringList nudges = lista({"pitchA.menos", "pitchA.mas", "pitchB.menos", "pitchB.mas"});
        // Deck B is empty: its nudge buttons never work.
        QTest::newRow("1.3 con los dos decks") << Plugin::v13 << lista({"pitchB.menos", "pitchB.mas"});
        // Deck 2 is not in the report: all its controls are off, while deck 1 and the crossfader
        // keep working.
        QTest::newRow("sin deck B") << Plugin::sinB << deckB + lista({"pitchB.menos", "pitchB.mas"});
        // These lists together name every control, so nothing at all is expected to work.
        QTest::newRow("1.2.7") << Plugin::v127 << deckA + deckB + nudges + lista({"crossfader"});
        QTest::newRow("1.2.8 sin stems ni rango")
            << Plugin::v128 << stemsA + stemsB + lista({"pitchA.rango", "pitchB.rango"}) + nudges;
        // Only the vocal and kick mutes of deck 1 remain. The stem volumes have fields of their
        // own and stay enabled on both decks.
        QTest::newRow("mutes de algunos stems")
            << Plugin::mudosParciales
            << lista({"A.mute.instru", "A.mute.bass", "A.mute.hihat", "B.mute.vocal", "B.mute.instru",
                           "B.mute.bass", "B.mute.kick", "B.mute.hihat", "pitchB.menos", "pitchB.mas"});
    }
    void habilitacion()
    {
        QFETCH(Plugin, plugin);
        QFETCH(QStringList, fuera);
        conectar(plugin);
        armar();
        // Starts from the full list and takes names out, so the order stays the same as in
        // habilitados().
        QStringList esperado = todos();
        for (const QString& n : fuera)
            esperado.removeAll(n);
        QCOMPARE(habilitados(), esperado);
        // Enabling is all a report does: nothing went to VirtualDJ.
        QCOMPARE(controles(), QStringList());
    }

    void ayudas_data()
    {
        QTest::addColumn<Plugin>("plugin");
        QTest::addColumn<QStringList>("textos");
        // The texts stand in the order in which ayudas() collects them. The last one is about deck
        // 2's kick, which v13 reports as muted.
        QTest::newRow("1.3") << Plugin::v13
                             << lista({"GAIN: arrastra arriba/abajo o usa la rueda · doble clic al centro",
                                            "VOCAL: arrastra arriba/abajo o usa la rueda · doble clic al 100 %",
                                            "Pitch: abajo = más tempo (como VirtualDJ) · doble clic = 0 % · rueda = 0,1 %",
                                            "Rango del pitch (pitch_range)", "Crossfader (crossfader N%)",
                                            "Volumen del deck A (volume N%)", "Toca para mute de VOCAL",
                                            "KICK en mute: toca para oírlo"});
        // The volume and mute texts stay the general ones although these controls are disabled
        // here; the others name the plugin version they need.
        QTest::newRow("1.2.7") << Plugin::v127
                               << lista({"GAIN: necesita el plugin 1.2.8", "VOCAL: necesita el plugin 1.3.0",
                                              "Pitch: necesita el plugin 1.2.8", "Rango del pitch: necesita el plugin 1.3.1",
                                              "Crossfader: se ve; moverlo necesita el plugin 1.2.8",
                                              "Volumen del deck A (volume N%)", "Toca para mute de VOCAL",
                                              "Toca para mute de KICK"});
    }
    void ayudas()
    {
        QFETCH(Plugin, plugin);
        QFETCH(QStringList, textos);
        conectar(plugin);
        armar();
        // The crossfader's help is read from its row, not from the fader itself.
        const QStringList vistos = {m_mixer->perilla(1, QStringLiteral("gain")).toolTip(),
                                    m_mixer->perilla(1, QStringLiteral("stem_vocal")).toolTip(),
                                    m_pitchA->fader().toolTip(),
                                    m_pitchA->botonRango().toolTip(),
                                    m_mixer->filaCrossfader().toolTip(),
                                    m_mixer->volumen(1).toolTip(),
                                    m_mixer->mute(1, QStringLiteral("vocal")).toolTip(),
                                    m_mixer->mute(2, QStringLiteral("kick")).toolTip()};
        QCOMPARE(vistos, textos);
    }

    // A stem knob on a plugin before 1.3.0 moves on screen but sends nothing: the bridge explains.
    void stemsAntesDe130()
    {
        conectar(Plugin::v129Stems);
        armar();
        Perilla& vocal = m_mixer->perilla(1, QStringLiteral("stem_vocal"));
        // Enabled, because the stem field is in the report. This makes sure that the gesture
        // reaches the bridge and is stopped there, not by a disabled knob.
        QVERIFY(vocal.isEnabled());
        dobleClic(&vocal, vocal.cara().center());
        // Gives the pump time to send; without it the empty list below would prove nothing.
        bombear();
        QCOMPARE(controles(), QStringList());
        QVERIFY(m_notas->notas.contains(QStringLiteral("Instala el plugin 1.3.0 para las perillas de stems.")));
    }

    // Every change is the local value first: the screen follows the hand before VirtualDJ answers,
    // and the reported value comes back once the override lapses.
    void valorLocalYVuelta()
    {
        conectar(Plugin::v13);
        armar();
        Fader& vol = m_mixer->volumen(1);
        const QString clave = VivoVDJ::clave(1, QStringLiteral("volumen"));
        // 17 is the middle of the fader's width of 34, and 0.75 down from the top is a value of
        // 0.25.
        pulsar(&vol, QPointF(17, vol.height() * 0.75));
        QCOMPARE(vivo().mixer(1, QStringLiteral("volumen")), std::optional<double>(0.25));
        m_latido->tic();
        QCOMPARE(vol.capas().visto(), 0.25);
        // Held: in force however long.
        m_reloj->avanzar(5s);
        QVERIFY(vivo().esLocal(clave));
        soltar(&vol, QPointF(17, vol.height() * 0.75));
        // The count starts at the release: at 2.4 s the hand's value still holds, and 0.2 s later
        // the reported 1.0 is back.
        m_reloj->avanzar(2400ms);
        QVERIFY(vivo().esLocal(clave));
        m_reloj->avanzar(200ms);
        QCOMPARE(vivo().mixer(1, QStringLiteral("volumen")), std::optional<double>(1.0));
    }

    // However a gesture stops, it ends as a release would: a nudge sends its 0, a knob or fader lets
    // its local value lapse and the pump forgets its last value.
    void finSinSoltar_data()
    {
        QTest::addColumn<QString>("mando");
        QTest::addColumn<QString>("como");
        // "rueda" is the gain knob again, this time with an open wheel burst in place of a held
        // button. Four gestures by five endings, less the pair that makes no sense, give 19 rows.
        for (const char* m : {"A.gain", "A.vol", "pitchA.mas", "rueda"}) {
            for (const char* c : {"ocultar", "destruir", "ventana", "boton arriba", "deshabilitar"}) {
                // A wheel burst knows no button.
                if (m != std::string_view("rueda") || c != std::string_view("boton arriba"))
                    QTest::addRow("%s, %s", m, c)
                        << QString::fromLatin1(m) << QString::fromLatin1(c);
            }
        }
    }
    void finSinSoltar()
    {
        QFETCH(QString, mando);
        QFETCH(QString, como);
        conectar(Plugin::v13);
        armar();
        const bool conRueda = mando == u"rueda";
        // A QPointer, because one of the endings deletes the control; afterwards it reads as null
        // instead of dangling.
        QPointer<QWidget> w = control(conRueda ? QStringLiteral("A.gain") : mando);
        // Found out beforehand, as the control may no longer exist when the result is checked.
        const bool empujon = qobject_cast<Empujon*>(w.data()) != nullptr;
        const QString clave = qobject_cast<Fader*>(w.data()) ? VivoVDJ::clave(1, QStringLiteral("volumen"))
                                                               : VivoVDJ::clave(1, QStringLiteral("gain"));
        const QPointF centro = QRectF(w->rect()).center();
        if (conRueda) {
            rueda(w, QPoint(), QPoint(0, 120));
        } else {
            // Press and move are 12 points apart, enough to change the value of a knob or a fader;
            // a nudge button only needs the press.
            pulsar(w, centro + QPointF(0, 8));
            mover(w, centro + QPointF(0, 20));
        }
        // Lets the first command go out before the gesture is cut short, so the nudge rows can
        // expect the 3 and the 0 separately.
        asentar();
        if (como == u"ocultar") {
            w->hide();
        } else if (como == u"destruir") {
            delete w.data();
        } else if (como == u"ventana") {
            // Sent straight to the control, as Qt does with the widgets of a window that loses
            // focus.
            QEvent e(QEvent::WindowDeactivate);
            QApplication::sendEvent(w, &e);
        } else if (como == u"boton arriba") {
            // The pointer moves with no button held: the release went somewhere else, and the
            // control has to notice by itself.
            raton(w, QEvent::MouseMove, centro + QPointF(0, 30), Qt::NoButton, Qt::NoButton);
        } else if (empujon) {
            // Its deck emptied: the button stops working.
            qobject_cast<Empujon*>(w.data())->setHabilitado(false);
        } else {
            w->setEnabled(false);
        }
        asentar();
        if (empujon) {
            // The closing 0 is essential: without it VirtualDJ would keep the tempo bent after the
            // button is gone.
            QCOMPARE(controles(), lista({"pitch_bend|1|0|3|", "pitch_bend|1|0|0|"}));
            return;
        }
        QVERIFY(!controles().isEmpty());
        // Released at once, not at the end of a wheel burst 0.25 s later: 2.51 s on it has lapsed.
        QVERIFY(vivo().esLocal(clave));
        bombear();
        // With bombear()'s 200 ms this makes 2510. Had the burst waited for its own end, the value
        // would hold until 2750 and the check below would fail.
        m_reloj->avanzar(2310ms);
        QVERIFY(!vivo().esLocal(clave));
        // A remembered value would make the pump take the same value in a later gesture for a
        // repeat.
        QVERIFY(puente().ultimoEnviado().isEmpty());
        // After an ending that leaves the knob alive, no starting point of a drag may remain, or
        // the next move would continue the old one.
        if (w)
            QVERIFY(!qobject_cast<Perilla*>(w.data()) || !qobject_cast<Perilla*>(w.data())->inicio());
    }

    // The pitch column's read-outs: the range label and the wheel step.
    void rango_data()
    {
        // The step is 0.1 % of tempo as a share of the fader: 0.001 / (2 × range), at most 0.05.
        // So 0.08 gives 0.00625 and 0.5 gives 0.001, while 0.004 would give 0.125 and is cut. A
        // missing range steps like 8 % but is shown as a dash.
        QTest::addColumn<std::optional<double>>("rango");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("paso");
        QTest::addColumn<QStringList>("marcadas");
        QTest::newRow("sin rango") << std::optional<double>() << "±—" << 0.00625 << QStringList();
        QTest::newRow("8 %") << std::optional<double>(0.08) << "±8 %" << 0.00625 << lista({"✓ ±8 %"});
        QTest::newRow("50 %") << std::optional<double>(0.5) << "±50 %" << 0.001 << lista({"✓ ±50 %"});
        // 0.4 % rounds to 0 in the label and matches no option, so no mark is set.
        QTest::newRow("0,4 %") << std::optional<double>(0.004) << "±0 %" << 0.05 << QStringList();
    }
    void rango()
    {
        QFETCH(std::optional<double>, rango);
        QFETCH(QString, texto);
        QFETCH(double, paso);
        QFETCH(QStringList, marcadas);
        // These are static functions of the range alone, so this test needs neither a connection
        // nor a window.
        QCOMPARE(PitchVDJ::textoRango(rango), texto);
        QVERIFY(std::abs(PitchVDJ::pasoRueda(rango) - paso) < 1e-12);
        // The mark goes on the current option only.
        QCOMPARE(PitchVDJ::opcionesRango(rango).filter(QStringLiteral("✓")), marcadas);
    }

    void capturas_data()
    {
        QTest::addColumn<Plugin>("plugin");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("1.3") << Plugin::v13 << "mixer-13.png";
        QTest::newRow("sin B") << Plugin::sinB << "mixer-sin-b.png";
        QTest::newRow("1.2.7") << Plugin::v127 << "mixer-127.png";
        QTest::newRow("mute y cue") << Plugin::muteYCue << "mixer-mute-cue.png";
        QTest::newRow("pitch sin rango") << Plugin::v128 << "mixer-128-pitch-sin-rango.png";
    }
    void capturas()
    {
        QFETCH(Plugin, plugin);
        QFETCH(QString, nombre);
        conectar(plugin);
        armar();
        // Thirty frames, 480 ms in all, give the meters and gliding values time to come to rest,
        // so the picture does not depend on when it is taken.
        for (int i = 0; i < 30; ++i) {
            m_reloj->avanzar(16ms);
            m_latido->tic();
        }
        prueba::ConsolaPrueba::repintar();
        // Fixed sizes, whatever the plugin reports: the layout must not shift between one state
        // and another.
        QCOMPARE(m_mixer->width(), MixerVDJ::ancho);
        QCOMPARE(m_mixer->vu(0).size(), QSize(12, 214));
        QCOMPARE(m_mixer->volumen(1).size(), QSize(34, 214));
        QCOMPARE(m_pitchA->width(), 70);
        // The 1.2.7 and 1.2.8 states carry no pitch range, so the button shows a dash instead of
        // assuming 8 %.
        QCOMPARE(m_pitchA->botonRango().text(),
                 QString::fromUtf8(plugin == Plugin::v128 || plugin == Plugin::v127 ? "±—" : "±8 %"));
        prueba::captura(*m_ventana, nombre);
    }
};

// As above, the moc include that follows belongs to the Q_OBJECT class defined in this source
// file.
QTEST_MAIN(TstMandosConsola)
#include "tst_mandosconsola.moc"
