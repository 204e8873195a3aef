/*
 * Drives the tempo coupling through whole mixes and checks what it sends, shows and logs: when a
 * starting deck gets coupled, how both pitch sliders follow the crossfader, and what drops, blocks
 * or rehearses a coupling. A test describes the mixer in a Mesa; poner publishes it and moves the
 * fake clock a second so that the bridge polls it, and tic lets the coupling act on it. The first
 * tick after a start begins the coupling and sends the sync, the next works out the slider
 * positions, and bombear gives them time to leave. A tick made before the poll would judge the
 * previous state.
 */
#include "app/claves.h"
#include "app/preferencias.h"
#include "base/rutas.h"
#include "platform/recados.h"
#include "support/banco_vdj.h"
#include "support/hogar_con_nucleo.h"
#include "support/plazos.h"
#include "support/plugin_vdj_falso.h"
#include "support/reloj_falso.h"
#include "vdj/acople/acopletempo.h"
#include "vdj/acople/bitacoraacople.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// VirtualDJ's mixer as the test sets it: two decks of plugin 1.3.1 (or older, without tempo data),
// optionally decks 3 and 4.
struct Mesa
{
    // Deck 2's end of the crossfader is 1, so at 0.9 a mix from deck 2 to deck 1 is a tenth done.
    double xf = 0.9;
    bool suena1 = false;
    bool suena2 = true;
    // Each deck's own tempo and range; both play at their own tempo.
    double nativo1 = 128;
    double nativo2 = 124;
    // Half the slider's travel as a fraction: 0.08 lets the pitch go from -8 % to +8 % of the
    // native tempo.
    double rango1 = 0.08;
    double rango2 = 0.08;
    bool conTempo = true;
    // Decks 3 and 4, with 3 starting while 4 plays.
    bool cuatro = false;
    bool suena3 = false;
};

// Without conTempo the deck lacks its native tempo and range, although estadoDe still reports
// version 1.3.1: the coupling has to notice the missing data itself.
QJsonObject deckDe(int n, bool suena, double nativo, double rango, bool conTempo)
{
    QJsonObject d = PluginVDJFalso::conMezclador(PluginVDJFalso::deck(
        n, QStringLiteral("Tema %1").arg(n), QStringLiteral("Artista"), QStringLiteral("/m/%1.mp3").arg(n), suena, 60, 300));
    return conTempo ? PluginVDJFalso::conTempo(d, nativo, rango) : d;
}

QJsonObject estadoDe(const Mesa& m)
{
    QJsonArray decks{deckDe(1, m.suena1, m.nativo1, m.rango1, m.conTempo),
                     deckDe(2, m.suena2, m.nativo2, m.rango2, m.conTempo)};
    // Deck 4 plays whenever the second pair exists, so setting suena3 is enough to make a start
    // over a playing deck.
    if (m.cuatro) {
        decks << deckDe(3, m.suena3, 128, 0.08, m.conTempo) << deckDe(4, true, 124, 0.08, m.conTempo);
    }
    QJsonObject e = PluginVDJFalso::estado(QStringLiteral("1.3.1"), decks);
    // The crossfader belongs to the whole mixer, so it goes on the state's top level and not
    // inside a deck.
    e.insert(QStringLiteral("crossfader"), m.xf);
    return e;
}

} // namespace

// The tempo coupling against the fake plugin through the real bridge: states polled from the plugin,
// commands checked on its "/cmd" log, both clocks and the ticks driven by the test.
class TstAcopleTempo : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoVDJ> m_vdj;
    // Built on the bridge and the live values inside m_vdj, so it has to go before them.
    std::unique_ptr<AcopleTempo> m_acople;

    PuenteVDJ& puente() { return *m_vdj->puente; }
    PluginVDJFalso& plugin() { return m_vdj->plugin; }
    AcopleTempo& acople() { return *m_acople; }
    Preferencias& prefs() { return m_hogar->nucleo.preferencias; }

    void asentar() { QCOMPARE(m_vdj->asentar(), 0); }
    // Moving the clock makes timers due; settling afterwards lets the work they start finish
    // before the test looks at the result.
    void avanzar(std::chrono::milliseconds cuanto)
    {
        m_reloj->avanzar(cuanto);
        asentar();
    }
    // The state is set before the bridge starts, so the first poll already finds these decks. The
    // link coming up starts the coupling's timer, which is why that timer is stopped at the end
    // and not earlier.
    void conectar(const Mesa& m)
    {
        plugin().fijarEstado(estadoDe(m));
        puente().arrancar();
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        asentar();
        QVERIFY(puente().conectado());
        sinLatidosReales();
    }
    // The ticks are the test's own: the real 75 ms timer would tick between a state and the poll
    // that reads it, at whatever moment a loaded machine lets it.
    void sinLatidosReales()
    {
        // reloj() is null until the bridge's link first changes, and it hands out a const pointer,
        // so stopping the timer takes a cast.
        if (const QTimer* r = acople().reloj())
            const_cast<QTimer*>(r)->stop();
    }
    // The plugin's next state, read by the bridge's next poll (one a second).
    void poner(const Mesa& m)
    {
        // The fake plugin keeps the pitch it was sent when a new state is set, so a ramp carries
        // on from one call to the next.
        plugin().fijarEstado(estadoDe(m));
        avanzar(1s);
    }
    void tic()
    {
        // Stopped again before each beat, in case the link changed since the last one.
        sinLatidosReales();
        acople().latir();
        asentar();
    }
    // Until the slider pump has sent what it holds.
    void bombear() { avanzar(100ms); }
    // With the switch on, deck 1 starts while deck 2 plays.
    void arrancarDeck1(Mesa& m)
    {
        // The first tick sees deck 1 stopped and the second sees it playing. A coupling begins on
        // that change, so a deck that already played when the switch went on would not count as
        // starting.
        prefs().fijar(claves::acopleTempo, true);
        conectar(m);
        tic();
        m.suena1 = true;
        poner(m);
        tic();
    }
    // A coupling from deck 2 (124 BPM) to deck 1 (128 BPM) with the crossfader at 0.9, its first
    // slider positions sent.
    void acoplar(Mesa& m)
    {
        // Ends on the tick that begins the coupling. The tick after it works out the first
        // positions for a progress of 1 - 0.9 = 0.1, and bombear lets them reach the plugin.
        arrancarDeck1(m);
        QVERIFY(acople().mezcla());
        tic();
        bombear();
    }

    // Keeps the order in which the plugin received the commands, so the last element is the
    // newest.
    QList<QJsonObject> comandos(const QString& verbo, int deck) const
    {
        QList<QJsonObject> r;
        for (const QJsonObject& c : m_vdj->plugin.comandos()) {
            if (c.value(QStringLiteral("accion")) == QStringLiteral("control") && c.value(QStringLiteral("verbo")) == verbo
                && c.value(QStringLiteral("deck")).toInt() == deck)
                r << c;
        }
        return r;
    }
    // Percent of the slider's travel, 50 being the deck's native tempo. It gives -1 when nothing
    // was sent, a value that no real position can equal.
    double ultimoPitch(int deck) const
    {
        const auto c = comandos(QStringLiteral("pitch_slider"), deck);
        return c.isEmpty() ? -1 : c.last().value(QStringLiteral("valor")).toDouble();
    }
    // Waits for the log first, so that entries still being written are in the file when it is
    // read. A log that cannot be opened gives an empty list.
    QStringList registro()
    {
        acople().bitacora().esperar();
        QFile f(BitacoraAcople::archivo());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Compares the end of a line because each entry opens with its time, which depends on how far
    // the test has moved the clock.
    bool enRegistro(const QString& texto)
    {
        const QStringList lineas = registro();
        return std::any_of(lineas.begin(), lineas.end(), [&](const QString& l) { return l.endsWith(texto); });
    }

private Q_SLOTS:
    // The clock is in place before the bridge and the coupling are built on it. Its fixed start
    // lets the log tests compare whole timestamps.
    void init()
    {
        m_hogar = std::make_unique<HogarConNucleo>();
        m_reloj = std::make_unique<RelojFalso>(QDateTime(QDate(2025, 1, 31), QTime(22, 5, 8), Qt::UTC));
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        m_acople = std::make_unique<AcopleTempo>(puente(), m_vdj->vivo);
    }

    // Closes VirtualDJ and runs the clock on 30 s while the objects still exist, so that what is
    // due by then happens here and not during destruction. The coupling then goes before the
    // bridge it listens to, and the home goes last.
    void cleanup()
    {
        m_vdj->cerrarVDJ(true);
        for (int i = 0; i < 3; ++i)
            avanzar(10s);
        m_acople.reset();
        m_vdj.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // Progress counts from the outgoing deck's end of the crossfader: the position itself when
    // deck 1 leaves, one minus it when deck 2 leaves. Positions are clamped first, so -0.2 gives 0
    // for deck 1 and 1 for deck 2, never 1.2.
    void formulas_data()
    {
        QTest::addColumn<double>("crossfader");
        QTest::addColumn<int>("sale");
        QTest::addColumn<double>("progreso");
        QTest::newRow("sale 1") << 0.3 << 1 << 0.3;
        QTest::newRow("sale 2") << 0.3 << 2 << 0.7;
        QTest::newRow("por debajo") << -0.2 << 1 << 0.0;
        QTest::newRow("por encima") << -0.2 << 2 << 1.0;
    }
    void formulas()
    {
        QFETCH(double, crossfader);
        QFETCH(int, sale);
        QFETCH(double, progreso);
        QCOMPARE(AcopleTempo::progreso(crossfader, sale), progreso);
        // The target runs in a straight line between both tempos: 124 + 0.5 × (128 - 124) = 126.
        QCOMPARE(AcopleTempo::bpmMeta(124, 128, 0.5), 126.0);
        QCOMPARE(*AcopleTempo::slider(128, 128, 0.08), 0.5);
        // A native tempo or a range of zero leaves nothing to measure the pitch against, so the
        // result is empty instead of a position.
        QVERIFY(!AcopleTempo::slider(128, 0, 0.08));
        QVERIFY(!AcopleTempo::slider(128, 128, 0));
        // 124 BPM needs 3.1 % below 128: beyond a ±1 % range.
        QVERIFY(!AcopleTempo::slider(124, 128, 0.01));
        // The same 3.125 % fits a ±4 % range: 0.5 - 0.03125 / 0.08 puts the slider at about 0.11.
        QVERIFY(AcopleTempo::slider(124, 128, 0.04));
        QCOMPARE(AcopleTempo::f1(3.125), QStringLiteral("3.1"));
        QCOMPARE(AcopleTempo::f1(126), QStringLiteral("126.0"));
    }

    // The coupling from its start to the middle of the crossfade, as the plugin receives it.
    void acoplaUnaMezcla()
    {
        Mesa m;
        acoplar(m);
        // Deck 2 leaves with the crossfader at 0.9, so progress is 0.1 and the tempo now is 124 +
        // 0.1 × 4 = 124.4.
        QCOMPARE(acople().estado(), QStringLiteral("Acoplando 124.0 → 128.0 BPM · ahora 124.4"));
        // The first command the plugin got syncs the incoming deck; then both pitch sliders move.
        const QList<QJsonObject> todos = plugin().comandos();
        // One sync and one slider move for each deck make at least three commands.
        QVERIFY(todos.size() >= 3);
        QCOMPARE(todos.first().value(QStringLiteral("verbo")).toString(), QStringLiteral("sync"));
        QCOMPARE(todos.first().value(QStringLiteral("deck")).toInt(), 1);
        QCOMPARE(comandos(QStringLiteral("sync"), 1).size(), 1);
        QCOMPARE(comandos(QStringLiteral("sync"), 2).size(), 0);
        QCOMPARE(comandos(QStringLiteral("pitch_slider"), 1).size(), 1);
        QCOMPARE(comandos(QStringLiteral("pitch_slider"), 2).size(), 1);

        // Halfway: both decks driven towards 126 BPM.
        m.xf = 0.5;
        poner(m);
        tic();
        bombear();
        QVERIFY(acople().mezcla());
        // 126 is 1.6129 % above 124. On a ±8 % range that is 0.5 + 0.016129 / 0.16 = 0.60081, sent
        // as a percentage with three decimals.
        QCOMPARE(ultimoPitch(2), 60.081);
        // 126 is 1.5625 % below 128, hence 0.5 - 0.015625 / 0.16 = 0.40234.
        QCOMPARE(ultimoPitch(1), 40.234);
        QCOMPARE(acople().estado(), QStringLiteral("Acoplando 124.0 → 128.0 BPM · ahora 126.0"));
        // A still crossfader sends nothing more.
        const int enviados = plugin().comandos().size();
        poner(m);
        tic();
        bombear();
        QCOMPARE(plugin().comandos().size(), enviados);

        // The start is stamped 22:05:09, a second after the clock's first value, because poner has
        // moved it once by then. The difference is taken over the incoming tempo: 4 / 128 = 3.125
        // %, where over 124 it would be 3.23 %.
        const QStringList lineas = registro();
        QVERIFY(lineas.contains(QStringLiteral("2025-01-31T22:05:09Z empieza: sale deck 2 a 124.00 BPM (nativo 124.00), "
                                               "entra deck 1 nativo 128.00, diferencia 3.12 %")));
        QVERIFY(enRegistro(QStringLiteral("xf=0.500 f=0.500 meta=126.00 BPM deck 2 slider=0.6008 (+1.61 %)")));
        QVERIFY(enRegistro(QStringLiteral("xf=0.500 f=0.500 meta=126.00 BPM deck 1 slider=0.4023 (-1.56 %)")));
    }

    // A start couples when the mix is at most 0.15 done: 0.85 with deck 2 leaving, 0.15 with deck
    // 1 leaving. The rows at 0.84 and 0.16 sit one hundredth past that limit and must leave both
    // decks alone, without a message.
    void empieza_data()
    {
        QTest::addColumn<int>("arranca");
        QTest::addColumn<double>("xf");
        QTest::addColumn<double>("nativoSale");
        QTest::addColumn<bool>("conTempo");
        // 0: the switch stays off; 1: on before the deck starts; 2: on after it started.
        QTest::addColumn<int>("prender");
        QTest::addColumn<bool>("acopla");
        QTest::addColumn<QString>("estado");

        // There is no "ahora" part yet: empieza makes a single tick after the start, and the
        // current tempo joins the text with the next one.
        const QString acoplando = QStringLiteral("Acoplando 124.0 → 128.0 BPM");
        QTest::newRow("deck 1 con el crossfader en 0.85") << 1 << 0.85 << 124.0 << true << 1 << true << acoplando;
        QTest::newRow("deck 1 con el crossfader en 0.84") << 1 << 0.84 << 124.0 << true << 1 << false << QString();
        QTest::newRow("deck 1 con el crossfader en 0.5") << 1 << 0.5 << 124.0 << true << 1 << false << QString();
        QTest::newRow("deck 2 con el crossfader en 0.15")
            << 2 << 0.15 << 128.0 << true << 1 << true << QStringLiteral("Acoplando 128.0 → 124.0 BPM");
        QTest::newRow("deck 2 con el crossfader en 0.16") << 2 << 0.16 << 128.0 << true << 1 << false << QString();
        QTest::newRow("ya sonaba al prenderlo") << 1 << 0.9 << 124.0 << true << 2 << false << QString();
        QTest::newRow("apagado") << 1 << 0.9 << 124.0 << true << 0 << false << QString();
        // (128 - 116.48) / 128 = 9 %, one point over the default limit of 8.
        QTest::newRow("9 % contra 8") << 1 << 0.9 << 116.48 << true << 1 << false
                                      << QStringLiteral("Diferencia grande de BPM (9.0 %): mezcla normal, sin acople.");
        QTest::newRow("plugin sin tempo") << 1 << 0.9 << 124.0 << false << 1 << false
                                          << QStringLiteral("El acople necesita el plugin 1.3.1.");
        // Deck 3 starts over deck 4 with the crossfader and tempos that couple decks 2 and 1, so
        // the deck numbers alone keep it out.
        QTest::newRow("decks 3 y 4") << 3 << 0.9 << 124.0 << true << 1 << false << QString();
    }
    void empieza()
    {
        QFETCH(int, arranca);
        QFETCH(double, xf);
        QFETCH(double, nativoSale);
        QFETCH(bool, conTempo);
        QFETCH(int, prender);
        QFETCH(bool, acopla);
        QFETCH(QString, estado);

        Mesa m;
        m.xf = xf;
        m.conTempo = conTempo;
        m.cuatro = arranca == 3;
        m.suena1 = arranca == 2;
        // The deck that does not start plays from the beginning. It is the one that would leave
        // the mix, so nativoSale becomes its tempo.
        m.suena2 = arranca == 1;
        (arranca == 2 ? m.nativo1 : m.nativo2) = nativoSale;
        prefs().fijar(claves::acopleTempo, prender == 1);
        conectar(m);
        tic();
        if (arranca == 1)
            m.suena1 = true;
        else if (arranca == 2)
            m.suena2 = true;
        else
            m.suena3 = true;
        poner(m);
        tic();
        // Switched on late, with deck 1 already playing: neither of the two ticks may take that
        // for a start.
        if (prender == 2) {
            prefs().fijar(claves::acopleTempo, true);
            tic();
            tic();
        }
        bombear();
        QCOMPARE(acople().mezcla().has_value(), acopla);
        QCOMPARE(acople().estado(), estado);
        // Counted after bombear, so a sync sent by mistake in a row that must not couple would
        // have arrived by now.
        QCOMPARE(comandos(QStringLiteral("sync"), arranca).size(), acopla ? 1 : 0);
        if (acopla) {
            QCOMPARE(acople().mezcla()->entra, arranca);
            // Decks 1 and 2 form the pair, so 3 minus one of them is the other.
            QCOMPARE(acople().mezcla()->sale, 3 - arranca);
            QVERIFY(!acople().mezcla()->ensayo);
        }
        if (estado.startsWith(QStringLiteral("Diferencia")))
            QVERIFY(enRegistro(QStringLiteral(" no hay rampa: diferencia mayor que 8.0 %")));
        if (!conTempo)
            QVERIFY(enRegistro(QStringLiteral(" sin datos de pitch (¿plugin 1.3.1?)")));
    }

    // Each row starts a coupling from deck 2 to deck 1 at a progress of 0.1, makes one event
    // happen and ticks once. In the messages deck A is deck 1 and deck B is deck 2.
    void suelta_data()
    {
        QTest::addColumn<QString>("evento");
        QTest::addColumn<bool>("sigue");
        QTest::addColumn<QString>("estado");

        // At a crossfader of 0.01 the mix is 0.99 done and 124 + 3.96 shows as 128.0; an outgoing
        // deck that stops that late does not drop the coupling. At 0.97 the same stop does.
        QTest::newRow("sale parado al 99 %") << "sale99" << true << QStringLiteral("Acoplando 124.0 → 128.0 BPM · ahora 128.0");
        QTest::newRow("sale parado al 97 %") << "sale97" << false << QStringLiteral("Acople suelto: el deck que sale se paró.");
        QTest::newRow("entra parado") << "entra" << false << QStringLiteral("Acople suelto: el deck que entra se paró.");
        QTest::newRow("rango corto") << "rango" << false
                                     << QStringLiteral("Acople suelto: el pitch del deck A no alcanza (rango).");
        QTest::newRow("rango cero") << "rango0" << false
                                    << QStringLiteral("Acople suelto: el pitch del deck A no alcanza (rango).");
        QTest::newRow("pitch a 0.003 de lo enviado") << "cerca" << true
                                                     << QStringLiteral("Acoplando 124.0 → 128.0 BPM · ahora 124.4");
        QTest::newRow("pitch movido en VirtualDJ") << "vdj" << false
                                                   << QStringLiteral("Acople suelto: el pitch del deck B se movió a mano.");
        QTest::newRow("pitch movido en el programa") << "app" << false
                                                     << QStringLiteral("Acople suelto: el DJ movió el pitch del deck A.");
        QTest::newRow("crossfade completo") << "fin" << false << QString();
        QTest::newRow("interruptor apagado") << "apagado" << false << QStringLiteral("Acople suelto: apagado.");
        QTest::newRow("VirtualDJ se cierra") << "puente" << false << QStringLiteral("Acople suelto: se cayó el puente.");
    }
    void suelta()
    {
        QFETCH(QString, evento);
        QFETCH(bool, sigue);
        QFETCH(QString, estado);

        Mesa m;
        // The first target, 124.4 BPM, is 2.8 % below deck 1's native 128 and cannot be reached
        // with ±1 %.
        if (evento == QStringLiteral("rango"))
            m.rango1 = 0.01;
        if (evento == QStringLiteral("rango0"))
            m.rango1 = 0;
        arrancarDeck1(m);
        QVERIFY(acople().mezcla());
        // In the range rows the next tick already drops the coupling, so it is left to the one
        // tick made after the event.
        if (!evento.startsWith(QStringLiteral("rango"))) {
            tic();
            bombear();
            QVERIFY(acople().mezcla());
        }

        if (evento == QStringLiteral("sale99") || evento == QStringLiteral("sale97")) {
            m.xf = evento == QStringLiteral("sale99") ? 0.01 : 0.03;
            m.suena2 = false;
            poner(m);
        } else if (evento == QStringLiteral("entra")) {
            m.suena1 = false;
            poner(m);
        } else if (evento == QStringLiteral("cerca") || evento == QStringLiteral("vdj")) {
            // Moves the slider on the plugin's side, by a fraction of its travel. A drift of 0.003
            // from what was sent is tolerated, 0.01 counts as a hand on the slider. poner is
            // needed afterwards, as the bridge learns the position by polling.
            plugin().moverPitch(2, plugin().pitch(2) + (evento == QStringLiteral("cerca") ? 0.003 : 0.01));
            poner(m);
        } else if (evento == QStringLiteral("app")) {
            avanzar(1s);
            // Changes the program's own value and not the plugin's, a case that the coupling tells
            // apart with a message of its own.
            m_vdj->vivo.fijarLocal(VivoVDJ::clave(1, QStringLiteral("pitch")), 0.45);
        } else if (evento == QStringLiteral("fin")) {
            // Progress reaches 1 and the coupling ends by itself: the status is left empty, but
            // the log still gets its line.
            m.xf = 0;
            poner(m);
        } else if (evento == QStringLiteral("apagado")) {
            acople().setPrendido(false);
        } else if (evento == QStringLiteral("puente")) {
            // The clock need not move here: the link falls when the process is seen to go, not at
            // the next poll.
            m_vdj->procesos.simular(PuenteVDJ::bundle, false);
            asentar();
        }
        tic();
        QCOMPARE(acople().mezcla().has_value(), sigue);
        QCOMPARE(acople().estado(), estado);
        if (!sigue) {
            // Drops the 15 characters of "Acople suelto: " and the final full stop, so "Acople
            // suelto: apagado." is looked up in the log as "apagado". The finished mix has no
            // status text, so its reason is given here.
            const QString motivo = estado.isEmpty() ? QStringLiteral("mezcla terminada")
                                                    : estado.mid(15, estado.size() - 16);
            QVERIFY2(enRegistro(QStringLiteral(" se suelta: ") + motivo), qPrintable(motivo));
            // Every release blocks new starts for 2 s.
            QCOMPARE(acople().bloqueadoHasta(), m_vdj->vivo.ahoraMedia() + 2);
        }
    }

    // VirtualDJ answers a slider move a moment later: a mismatch right after a send is not the DJ.
    void desajusteRecienEnviado()
    {
        Mesa m;
        acoplar(m);
        // The next send lands 0.7 s after a poll.
        m.xf = 0.8;
        poner(m);
        // The bridge polls once a second, so a send made late in that second has a poll close
        // behind it, one that reads the slider while the send is still fresh.
        avanzar(700ms);
        tic();
        bombear();
        // At a crossfader of 0.8 the ramp asks deck 2 for 124.8 BPM, a slider near 0.54, so 0.9 is
        // far outside the drift tolerated in suelta.
        plugin().moverPitch(2, 0.9);
        avanzar(200ms);
        tic();
        QVERIFY(acople().mezcla());
        // The mismatch has not changed, but 500 ms after bombear it is too old to be the send's
        // own delay.
        avanzar(300ms);
        tic();
        QVERIFY(!acople().mezcla());
        QCOMPARE(acople().estado(), QStringLiteral("Acople suelto: el pitch del deck B se movió a mano."));
    }

    // How many seconds new starts stay blocked: 2 after a coupling is dropped, 20 after one is
    // refused for too large a tempo difference.
    void bloqueos_data()
    {
        QTest::addColumn<bool>("rechazo");
        QTest::addColumn<int>("bloqueo");
        QTest::newRow("suelta") << false << 2;
        QTest::newRow("rechazo") << true << 20;
    }
    void bloqueos()
    {
        QFETCH(bool, rechazo);
        QFETCH(int, bloqueo);
        Mesa m;
        if (rechazo)
            m.nativo2 = 116.48;
        arrancarDeck1(m);
        if (!rechazo) {
            QVERIFY(acople().mezcla());
            m.suena1 = false;
            poner(m);
            tic();
        }
        QVERIFY(!acople().mezcla());
        // Nothing moves the clock between the tick that set the block and this reading, so the
        // block's end can be compared exactly.
        const double t0 = m_vdj->vivo.ahoraMedia();
        QCOMPARE(acople().bloqueadoHasta(), t0 + bloqueo);
        // The pair would now couple, but not before the block ends.
        acople().setMaxDif(12);
        // After a refusal deck 1 is still playing, and it has to stop before it can start again.
        if (m.suena1) {
            m.suena1 = false;
            poner(m);
            tic();
        }
        // Rounds to whole milliseconds, since the live time is a double in seconds and plain
        // truncation could fall one short.
        const auto hasta = [&](double t) {
            avanzar(std::chrono::milliseconds(qRound64((t - m_vdj->vivo.ahoraMedia()) * 1000)));
        };
        // Counted from t0, the steps after a release are a blocked start at 1 s, a stop at 2 s and
        // a good start at 3 s, past the 2 s block. After a refusal the clock first jumps to 18 s,
        // and the same steps fall at 19, 20 and 21 s.
        if (m_vdj->vivo.ahoraMedia() < t0 + bloqueo - 2)
            hasta(t0 + bloqueo - 2);
        m.suena1 = true;
        poner(m);
        tic();
        QVERIFY(!acople().mezcla());
        m.suena1 = false;
        poner(m);
        tic();
        m.suena1 = true;
        poner(m);
        tic();
        QVERIFY(m_vdj->vivo.ahoraMedia() > t0 + bloqueo);
        QVERIFY(acople().mezcla());
    }

    void estadoSeBorra_data()
    {
        QTest::addColumn<bool>("otraMezcla");
        QTest::newRow("sin otra mezcla") << false;
        QTest::newRow("con otra mezcla") << true;
    }
    void estadoSeBorra()
    {
        QFETCH(bool, otraMezcla);
        Mesa m;
        acoplar(m);
        m.suena1 = false;
        poner(m);
        tic();
        const QString suelto = QStringLiteral("Acople suelto: el deck que entra se paró.");
        QCOMPARE(acople().estado(), suelto);
        // Counted from the release: without another mix the text still stands at 3 s and is gone
        // at 4 s, with no tick in between. With one, the new coupling begins at 3 s, once the 2 s
        // block is over, and the clearing due at 4 s must not wipe its text.
        avanzar(2s);
        tic();
        if (otraMezcla) {
            m.suena1 = true;
            poner(m);
            tic();
            QVERIFY(acople().mezcla());
        } else {
            avanzar(1s);
            tic();
            QCOMPARE(acople().estado(), suelto);
        }
        avanzar(1s);
        if (otraMezcla)
            // Deck 2 now plays at the tempo the first coupling left it at.
            QVERIFY2(acople().estado().startsWith(QStringLiteral("Acoplando 124.4 → 128.0 BPM")),
                     qPrintable(acople().estado()));
        else
            QCOMPARE(acople().estado(), QString());
    }

    // The limit stays between 2 and 20 and falls back to 8 when the store holds nothing usable.
    // Text that reads as a number is taken as that number.
    void ajustes_data()
    {
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<double>("escrito");
        QTest::addColumn<double>("leido");
        // An invalid variant stores nothing; escrito < 0 writes nothing.
        QTest::newRow("ausente") << QVariant() << -1.0 << 8.0;
        QTest::newRow("no es un número") << QVariant(QStringLiteral("mucho")) << -1.0 << 8.0;
        QTest::newRow("número como texto") << QVariant(QStringLiteral("12")) << -1.0 << 12.0;
        QTest::newRow("30 se guarda como 20") << QVariant() << 30.0 << 20.0;
        QTest::newRow("1 se guarda como 2") << QVariant() << 1.0 << 2.0;
        QTest::newRow("10 tal cual") << QVariant() << 10.0 << 10.0;
    }
    void ajustes()
    {
        QFETCH(QVariant, guardado);
        QFETCH(double, escrito);
        QFETCH(double, leido);
        // Uses the numeric setting's key with a text type, which puts a value in the store without
        // passing through setMaxDif.
        if (guardado.isValid())
            prefs().fijar(Clave<QString>{"acopleMaxDif", {}}, guardado.toString());
        QSignalSpy cambio(&acople(), &AcopleTempo::maxDifChanged);
        if (escrito >= 0) {
            acople().setMaxDif(escrito);
            // One signal for one call, also when the value was brought back into range on the way.
            QCOMPARE(cambio.count(), 1);
            QCOMPARE(*prefs().guardado(claves::acopleMaxDif), leido);
        }
        QCOMPARE(acople().maxDif(), leido);

        // The switch's setting is the store's, whoever writes it.
        QSignalSpy prendido(&acople(), &AcopleTempo::prendidoChanged);
        QVERIFY(!acople().prendido());
        prefs().fijar(claves::acopleTempo, true);
        QVERIFY(acople().prendido());
        acople().setPrendido(false);
        QVERIFY(!prefs().valor(claves::acopleTempo));
        // One signal for the direct write to the store and one for setPrendido.
        QCOMPARE(prendido.count(), 2);
    }

    // sale is the deck that must leave, or 0 for a text that must be refused. The decks have to be
    // 1 and 2, in either order; a third part, as in "1>2>x", is ignored.
    void ensayo_data()
    {
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<int>("sale");
        QTest::newRow("1>2") << "1>2" << 1;
        QTest::newRow("2>1") << "2>1" << 2;
        QTest::newRow("1>2>x") << "1>2>x" << 1;
        QTest::newRow("1>3") << "1>3" << 0;
        QTest::newRow("1>1") << "1>1" << 0;
        QTest::newRow("1") << "1" << 0;
        QTest::newRow("a>b") << "a>b" << 0;
    }
    void ensayo()
    {
        QFETCH(QString, objeto);
        QFETCH(int, sale);
        // Both decks stopped and the switch off: a rehearsal needs neither.
        Mesa m;
        m.suena2 = false;
        // Puts the crossfader at the finished end for either direction: progress is 1 - 0 with
        // deck 2 leaving and 1 with deck 1 leaving. An ordinary coupling would end there.
        m.xf = sale == 2 ? 0.0 : 1.0;
        conectar(m);
        acople().ensayar(objeto);
        if (sale == 0) {
            QVERIFY(!acople().mezcla());
            QVERIFY(enRegistro(QStringLiteral(" ensayo: objeto inválido «") + objeto + QStringLiteral("»")));
            return;
        }
        QVERIFY(acople().mezcla());
        QCOMPARE(acople().mezcla()->sale, sale);
        QVERIFY(acople().mezcla()->ensayo);
        QVERIFY(enRegistro(QStringLiteral(" [ENSAYO]")));
        // The ramp runs to the end of the crossfade and stays there; no sync, no end by itself.
        tic();
        // The crossfader has not moved, so this second beat must add nothing: below, each deck has
        // received exactly one slider move.
        tic();
        bombear();
        QVERIFY(acople().mezcla());
        QCOMPARE(comandos(QStringLiteral("sync"), 3 - sale).size(), 0);
        QCOMPARE(comandos(QStringLiteral("pitch_slider"), 1).size(), 1);
        QCOMPARE(comandos(QStringLiteral("pitch_slider"), 2).size(), 1);
        // The same entry point ends a rehearsal when it gets "fin" instead of a pair of decks.
        acople().ensayar(QStringLiteral("fin"));
        QVERIFY(!acople().mezcla());
        QCOMPARE(acople().estado(), QStringLiteral("Acople suelto: fin del ensayo."));
    }

    // The tick starts with the bridge's first link change and runs from then on; a rehearsal comes
    // over the session bus only with the developer's test credentials.
    void arranca_data()
    {
        QTest::addColumn<bool>("credenciales");
        QTest::newRow("sin credenciales de prueba") << false;
        QTest::newRow("con credenciales de prueba") << true;
    }
    void arranca()
    {
        QFETCH(bool, credenciales);
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus");
        // The program a test before this one ran with test credentials may still be leaving the bus
        // (the bus daemon is slow to drop its name on a loaded machine): the name is free first.
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("com.vireluna.acople")).value());
        if (credenciales)
            qputenv("VRLN_TOKEN_PRUEBA", "prueba");
        // Declared before recados and the coupling, so it runs after both are gone. A failed check
        // returns early, and the variable must not reach the next row or test even then.
        const auto quitar = qScopeGuard([] { qunsetenv("VRLN_TOKEN_PRUEBA"); });
        plataforma::Recados recados;
        // A second coupling beside m_acople, this one with the message channel, and declared after
        // recados so that it is destroyed first. conectar stops the timer of m_acople alone, so
        // this one keeps beating.
        AcopleTempo a(puente(), m_vdj->vivo, &recados);
        QVERIFY(!a.reloj());
        Mesa m;
        m.suena2 = false;
        conectar(m);
        const QTimer* reloj = a.reloj();
        QVERIFY(reloj);
        QVERIFY(reloj->isActive());
        QCOMPARE(reloj->interval(), AcopleTempo::kPeriodoMs);
        QCOMPARE(reloj->timerType(), Qt::PreciseTimer);
        QSignalSpy latidos(const_cast<QTimer*>(reloj), &QTimer::timeout);
        // Waits in real time for a real beat, as the fake clock has no part in this check.
        QVERIFY(latidos.wait(prueba::kPlazoCuelgue));
        // Another link change keeps the same timer.
        m_vdj->procesos.simular(PuenteVDJ::bundle, false);
        asentar();
        QCOMPARE(a.reloj(), reloj);

        const QString servicio = QStringLiteral("com.vireluna.acople");
        QCOMPARE(recados.escuchando(), credenciales);
        QCOMPARE(QDBusConnection::sessionBus().interface()->isServiceRegistered(servicio).value(), credenciales);
        if (!credenciales)
            return;
        // VirtualDJ was closed for the check above, so its link is brought back before the
        // rehearsal is sent.
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        asentar();
        // Another program of the session sends the rehearsal.
        QDBusConnection otro = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("otro"));
        const auto cerrar = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("otro")); });
        QDBusMessage mensaje = QDBusMessage::createMethodCall(servicio, QStringLiteral("/com/vireluna/acople"), servicio,
                                                              QStringLiteral("ensayo"));
        mensaje << QStringLiteral("2>1");
        // Sent without blocking because the receiver lives in this same thread: a blocking call
        // would hold up the event loop that has to deliver and answer it.
        const QDBusPendingCall llamada = otro.asyncCall(mensaje);
        QTRY_VERIFY(a.mezcla());
        QCOMPARE(a.mezcla()->sale, 2);
        QVERIFY(a.mezcla()->ensayo);
        QTRY_VERIFY(llamada.isFinished());
        QVERIFY(!llamada.isError());
    }

    // The file begins ten lines over what the log keeps. The next entry cuts it to the newest
    // kGuardadas lines and then adds its own, which leaves kGuardadas + 1. The old lines are
    // numbered from 0, so the first survivor is number 10.
    void registroRecortado()
    {
        QDir().mkpath(rutas::registros());
        QFile f(BitacoraAcople::archivo());
        QVERIFY(f.open(QIODevice::WriteOnly));
        const qsizetype viejas = BitacoraAcople::kGuardadas + 10;
        for (qsizetype i = 0; i < viejas; ++i)
            f.write("2025-01-30T10:00:00Z linea " + QByteArray::number(i) + '\n');
        f.close();
        Mesa m;
        // With both decks stopped no coupling can start and add a line of its own.
        m.suena2 = false;
        conectar(m);
        acople().ensayar(QStringLiteral("x"));
        const QStringList lineas = registro();
        QCOMPARE(lineas.size(), BitacoraAcople::kGuardadas + 1);
        QCOMPARE(lineas.first(), QStringLiteral("2025-01-30T10:00:00Z linea 10"));
        QCOMPARE(lineas.last(), QStringLiteral("2025-01-31T22:05:08Z ensayo: objeto inválido «x»"));
    }
};

// The test class is defined in this .cpp, so the moc output has to be included here, after the
// class is complete.
VRLN_TEST_MAIN(TstAcopleTempo)
#include "tst_acopletempo.moc"
