/*
 * Checks how VivoVDJ turns periodic deck snapshots into a smooth live view: playing position,
 * meters, mixer values and the user's own overrides. Tests build snapshots with deck() and
 * estado(), hand them over with an arrival time in seconds, then ask for positions at times of
 * their choosing, so no test has to wait. Overrides and live meters age on the fake clock instead,
 * which pasan() moves. State builds up from one snapshot to the next within a test, so the order
 * of calls matters, while init() gives each test a new object and clock.
 */
#include "support/entorno.h"
#include "support/reloj_falso.h"
#include "vdj/bridge/vivovdj.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Remaining time is derived from length and position and never goes below zero: a length of 0 with
// position 500 gives 0. The default path keeps successive snapshots on the same file, since a
// different path resets the deck's rate and glide. `audible` follows `sonando`, which decides
// whether the deck counts towards the master level.
DeckVDJ deck(int n, bool sonando, double posicion, double largo = 300, const QString& ruta = QStringLiteral("/a.mp3"))
{
    DeckVDJ d;
    d.deck = n;
    d.ruta = ruta;
    d.titulo = QStringLiteral("T");
    d.cargado = true;
    d.sonando = sonando;
    d.audible = sonando;
    d.largo = largo;
    d.posicion = posicion;
    d.falta = std::max(largo - posicion, 0.0);
    d.bpm = 124;
    return d;
}

// `t` is the plugin's time in milliseconds, while arrival times are in seconds: 1000'050.0 here
// matches an arrival at 1000.05. Left out, the snapshot carries no time and its arrival is the
// reference.
EstadoVDJ estado(QList<DeckVDJ> decks, std::optional<double> t = std::nullopt)
{
    EstadoVDJ e;
    e.version = QStringLiteral("1.3.1");
    e.decks = std::move(decks);
    e.t = t;
    return e;
}

} // namespace

class TstVivoVDJ : public QObject
{
    Q_OBJECT
    std::unique_ptr<RelojFalso> m_reloj;
    // Declared after the clock, so it is also destroyed before it should cleanup() not run.
    std::unique_ptr<VivoVDJ> m_v;

    VivoVDJ& v() { return *m_v; }
    // The wall clock set to `segundos` since 1970.
    void horaEn(double segundos)
    {
        // Rounded, not truncated, because a value such as 1000.325 may sit just below its decimal
        // form in binary and would lose a millisecond.
        m_reloj->cambiarHora(QDateTime::fromMSecsSinceEpoch(qRound64(segundos * 1000), Qt::UTC));
    }
    // Time goes by, on the media clock too.
    void pasan(double segundos) { m_reloj->avanzar(std::chrono::milliseconds(qRound64(segundos * 1000))); }
    double media() const { return std::chrono::duration<double>(m_reloj->monotono()).count(); }
    // A snapshot without plugin time, arriving at wall time `llegada`.
    void en(double llegada, QList<DeckVDJ> decks)
    {
        // The wall clock is moved to the arrival first, so calls that take no time argument, such
        // as saltar(), happen at the moment of the last snapshot.
        horaEn(llegada);
        v().recibir(estado(std::move(decks)), llegada);
    }

private Q_SLOTS:
    void init()
    {
        // The fake clock is in place and set to 1000 before the object is built; cleanup() takes
        // them down in the reverse order.
        m_reloj = std::make_unique<RelojFalso>();
        horaEn(1000);
        m_v = std::make_unique<VivoVDJ>();
    }
    void cleanup()
    {
        m_v.reset();
        m_reloj.reset();
    }

    void repetidoPorTNoCambiaNada()
    {
        v().recibir(estado({deck(1, true, 10)}, 1000'000.0), 1000.0);
        v().recibir(estado({deck(1, true, 10.05)}, 1000'050.0), 1000.05);
        const double intervalo = v().intervalo();
        const quint64 version = v().version();
        const auto decks = v().decks();
        // Same `t` as the snapshot before, so neither position 99 nor the later arrival may leave
        // a trace, not even in the measured interval.
        v().recibir(estado({deck(1, true, 99)}, 1000'050.0), 1000.5);
        QCOMPARE(v().intervalo(), intervalo);
        QCOMPARE(v().version(), version);
        QCOMPARE(v().decks(), decks);
        QCOMPARE(v().ultimaT(), 1000'050.0);
        // Without a timestamp a snapshot is never a repeat.
        v().recibir(estado({deck(1, true, 20)}), 1000.6);
        v().recibir(estado({deck(1, true, 20)}), 1000.7);
        // A snapshot without time puts the last time back to -1, and the arrival becomes the
        // deck's reference.
        QCOMPARE(v().ultimaT(), -1.0);
        QCOMPARE(v().deck(1).t, 1000.7);
    }

    // The plugin's time, divided by 1000, is believed only when positive and close to the arrival
    // at 1000: 4 s off either way is accepted, 6 s is not and the arrival is used. The exact limit
    // between the two is not pinned down here.
    void referenciaDelPlugin_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("referencia");
        QTest::newRow("4 s") << 1004'000.0 << 1004.0;
        QTest::newRow("-4 s") << 996'000.0 << 996.0;
        QTest::newRow("6 s") << 1006'000.0 << 1000.0;
        QTest::newRow("cero") << 0.0 << 1000.0;
        QTest::newRow("negativo") << -5.0 << 1000.0;
    }
    void referenciaDelPlugin()
    {
        QFETCH(double, t);
        QFETCH(double, referencia);
        v().recibir(estado({deck(1, false, 10)}, t), 1000.0);
        QCOMPARE(v().deck(1).t, referencia);
        QCOMPARE(v().ultimaLlegada(), referencia);
    }

    // The interval is a running average, 0.7 of the old value plus 0.3 of the new gap, with the
    // gap held between 0.01 and 2 s. It starts at 0.05; a gap of 0.001 counts as 0.01 and gives
    // 0.038, then a gap of 10 counts as 2 and gives 0.6266.
    void intervalo()
    {
        en(1000, {deck(1, false, 0)});
        QCOMPARE(v().intervalo(), 0.05);
        en(1000.001, {deck(1, false, 0)});
        QCOMPARE(v().intervalo(), 0.7 * 0.05 + 0.3 * 0.01);
        const double antes = v().intervalo();
        en(1010, {deck(1, false, 0)});
        QCOMPARE(v().intervalo(), 0.7 * antes + 0.3 * 2.0);
        const double tras = v().intervalo();
        v().limpiar();
        QCOMPARE(v().intervalo(), tras);
        // Clearing keeps the average but forgets the last arrival, so the 90 s since 1010 are not
        // measured as a gap.
        en(1100, {deck(1, false, 0)});
        QCOMPARE(v().intervalo(), tras);
    }

    // A playing deck advances from its last snapshot for at most 2.5 s, so 10 becomes 12.5 and
    // stays there if snapshots stop coming. A time before the snapshot does not move it back, and
    // an unknown deck answers 0.
    void extrapolaYSeCongela()
    {
        en(1000, {deck(1, true, 10)});
        QCOMPARE(v().posicion(1, 1001.0), 11.0);
        QCOMPARE(v().falta(1, 1001.0), 289.0);
        QCOMPARE(v().posicion(1, 1002.5), 12.5);
        QCOMPARE(v().posicion(1, 1010.0), 12.5);
        QCOMPARE(v().posicion(1, 990.0), 10.0);
        QCOMPARE(v().posicion(7, 1001.0), 0.0);
        QCOMPARE(v().falta(7, 1001.0), 0.0);
    }

    void limites()
    {
        // 299.5 plus 2 s would be 301.5 and is cut to the length, 300. A length of 0 sets no upper
        // limit, so deck 2 runs on to 502.
        en(1000, {deck(1, true, 299.5, 300), deck(2, true, 500, 0)});
        QCOMPARE(v().posicion(1, 1002.0), 300.0);
        QCOMPARE(v().posicion(2, 1002.0), 502.0);
        en(1001, {deck(1, false, -4, 300)});
        QCOMPARE(v().posicion(1, 1001.0), 0.0);
    }

    // At 1000.2 the display shows 10.2 and the report says 10.4, so the 0.2 s lag is made up over
    // 0.25 s instead of jumping. Halfway, 10.4 + 0.125 less half the lag gives 10.425; at the end
    // the display is on the report's line, 10.4 + 0.25 = 10.65.
    void alcanzaCuandoVaAtrasado()
    {
        en(1000, {deck(1, true, 10)});
        en(1000.2, {deck(1, true, 10.4)});
        QCOMPARE(v().deck(1).correccionDur, 0.25);
        QCOMPARE(v().posicion(1, 1000.2), 10.2);
        QVERIFY(qAbs(v().posicion(1, 1000.325) - 10.425) < 1e-9);
        QVERIFY(qAbs(v().posicion(1, 1000.45) - 10.65) < 1e-9);
    }

    // The display is at 11.0 when the report says 10.2. Being 0.8 s ahead, it glides for twice
    // that, 1.6 s, and so runs at half speed rather than backwards: it gains 0.8 s and meets the
    // report's line at 10.2 + 1.6 = 11.8. The measured rate of 0.2 is out of range, so `ritmo`
    // stays 1.
    void adelantadoNuncaRetrocede()
    {
        en(1000, {deck(1, true, 10)});
        en(1001, {deck(1, true, 10.2)});
        QCOMPARE(v().deck(1).ritmo, 1.0);
        QCOMPARE(v().deck(1).correccionDur, 1.6);
        double antes = v().posicion(1, 1001.0);
        QVERIFY(qAbs(antes - 11.0) < 1e-9);
        // The sweep runs past the end of the glide at 1002.6, so a step back where the correction
        // ends would show too. The tolerance only absorbs rounding.
        for (double x = 1001.01; x < 1003.0; x += 0.01) {
            const double p = v().posicion(1, x);
            QVERIFY2(p >= antes - 1e-9, qPrintable(QString::number(x)));
            antes = p;
        }
        QVERIFY(qAbs(v().posicion(1, 1002.6) - 11.8) < 1e-9);
    }

    // Two seconds ahead (11 against 9) is too far to glide: the position is taken at once, and a
    // `correccionEn` of 0 means no glide is under way.
    void saltaCuandoVaMuyAdelantado()
    {
        en(1000, {deck(1, true, 10)});
        en(1001, {deck(1, true, 9)});
        QCOMPARE(v().deck(1).correccionEn, 0.0);
        QCOMPARE(v().posicion(1, 1001.0), 9.0);
    }

    // The rate is the advance since the anchor over the time since it, blended as 0.4 new plus 0.6
    // old: 1.1 s in 1 s gives 1.04. The later jump from 11.1 to 30 would be a rate of 18.9, so
    // 1.04 stays.
    void mideElRitmo()
    {
        en(1000, {deck(1, true, 10)});
        en(1000.2, {deck(1, true, 10.22)});
        // Too soon after the anchor: no measurement, the anchor stays.
        QCOMPARE(v().deck(1).ritmo, 1.0);
        QCOMPARE(v().anclas().value(1), (VivoVDJ::Marca{10, 1000}));
        en(1001, {deck(1, true, 11.1)});
        QVERIFY(qAbs(v().deck(1).ritmo - (0.4 * 1.1 + 0.6)) < 1e-9);
        QCOMPARE(v().anclas().value(1), (VivoVDJ::Marca{11.1, 1001}));
        // A rate out of 0.5…2 is not believed, but the anchor moves.
        en(1002, {deck(1, true, 30)});
        QVERIFY(qAbs(v().deck(1).ritmo - (0.4 * 1.1 + 0.6)) < 1e-9);
        QCOMPARE(v().anclas().value(1), (VivoVDJ::Marca{30, 1002}));
    }

    // A new file, or a start after a stop, must not inherit the measured 1.04 or glide from the
    // old position: the rate returns to 1 and the anchor is set afresh at the starting point.
    void otroArchivoOArrancarReinicia()
    {
        en(1000, {deck(1, true, 10)});
        en(1001, {deck(1, true, 11.1)});
        QVERIFY(v().deck(1).ritmo != 1.0);
        en(1002, {deck(1, true, 0, 300, QStringLiteral("/b.mp3"))});
        QCOMPARE(v().deck(1).ritmo, 1.0);
        QCOMPARE(v().deck(1).correccionEn, 0.0);
        en(1003, {deck(1, false, 5, 300, QStringLiteral("/b.mp3"))});
        en(1004, {deck(1, true, 5, 300, QStringLiteral("/b.mp3"))});
        QCOMPARE(v().deck(1).ritmo, 1.0);
        QCOMPARE(v().deck(1).correccionEn, 0.0);
        QCOMPARE(v().anclas().value(1), (VivoVDJ::Marca{5, 1004}));
    }

    // The display has reached 12.0 when the stop arrives. A stop at 11.7 is 0.3 s back and glides
    // there in 0.15 s; one at 9.0 is 3 s back and is shown at once.
    void alPararseVuelveAtras_data()
    {
        QTest::addColumn<double>("parada");
        QTest::addColumn<bool>("desliza");
        QTest::newRow("0.3 s") << 11.7 << true;
        QTest::newRow("3 s") << 9.0 << false;
    }
    void alPararseVuelveAtras()
    {
        QFETCH(double, parada);
        QFETCH(bool, desliza);
        en(1000, {deck(1, true, 10)});
        en(1001, {deck(1, true, 11)});
        en(1002, {deck(1, false, parada)});
        // A stopped deck keeps no anchor, so the pause cannot enter a later rate measurement.
        QVERIFY(!v().anclas().contains(1));
        if (desliza) {
            QVERIFY(qAbs(v().posicion(1, 1002.0) - 12.0) < 1e-9);
            QCOMPARE(v().deck(1).correccionDur, 0.15);
            QVERIFY(qAbs(v().posicion(1, 1002.15) - parada) < 1e-9);
        } else {
            QCOMPARE(v().posicion(1, 1002.0), parada);
        }
    }

    // After a seek the display runs on from the target while reports of the old position are set
    // aside: 60 at 1000.1 becomes 60.5 at 1000.6. Only that deck is held back; deck 2 in the same
    // snapshot is updated.
    void saltoPendiente()
    {
        en(1000, {deck(1, true, 10)});
        horaEn(1000.1);
        v().saltar(1, 60);
        QCOMPARE(v().posicion(1, 1000.1), 60.0);
        QCOMPARE(v().deck(1).falta, 240.0);
        // Still the old position half a second later: ignored for that deck.
        en(1000.6, {deck(1, true, 20.6), deck(2, false, 3)});
        QVERIFY(qAbs(v().posicion(1, 1000.6) - 60.5) < 1e-9);
        QVERIFY(v().saltos().contains(1));
        QCOMPARE(v().posicion(2, 1000.6), 3.0);
        // Confirmed.
        en(1000.6, {deck(1, true, 60.4)});
        QVERIFY(!v().saltos().contains(1));
        // The display, a little ahead, glides instead of stepping back.
        QVERIFY(qAbs(v().posicion(1, 1000.6) - 60.5) < 1e-9);
        // The 0.1 s glide is long over, so the position is 60.4 plus 1 s.
        QVERIFY(qAbs(v().posicion(1, 1001.6) - 61.4) < 1e-9);
    }

    // A seek that is not confirmed stops shielding the deck: 1.6 s later the reported 21 is
    // believed, and being some 40 s behind the display it is taken without a glide.
    void saltoCaduca()
    {
        en(1000, {deck(1, true, 10)});
        v().saltar(1, 60);
        en(1001.6, {deck(1, true, 21)});
        QVERIFY(!v().saltos().contains(1));
        QCOMPARE(v().posicion(1, 1001.6), 21.0);
    }

    // A preview stands still at its value whatever time is asked for, and the remaining time
    // follows it. Dropping it reveals the extrapolated position, 11, because the deck's own state
    // was not touched. A seek ends the preview, otherwise 30 would hide the new 40.
    void previa()
    {
        en(1000, {deck(1, true, 10)});
        const quint64 antes = v().version();
        v().previsualizar(1, 30.0);
        QVERIFY(v().version() > antes);
        QCOMPARE(v().posicion(1, 1001.0), 30.0);
        QCOMPARE(v().falta(1, 1001.0), 270.0);
        v().previsualizar(1, std::nullopt);
        QCOMPARE(v().posicion(1, 1001.0), 11.0);
        v().previsualizar(1, 30.0);
        v().saltar(1, 40);
        QCOMPARE(v().posicion(1, 1000.0), 40.0);
    }

    void medidores()
    {
        EstadoVDJ e = estado({deck(1, true, 10), deck(2, false, 0)});
        e.decks[0].vu = 0.6;
        e.decks[1].vu = 0.9;
        v().recibir(e, 1000);
        // Only audible decks count towards the master level when the plugin sends none.
        QCOMPARE(v().vuMaster(), 0.6);
        QCOMPARE(v().nivel(1), 0.6);
        // Deck 2 reports 0.9 but is not audible, so its snapshot level reads as 0; index 0 is the
        // master.
        QCOMPARE(v().nivel(2), 0.0);
        QCOMPARE(v().nivel(0), 0.6);
        QVERIFY(!v().vuVivo());
        QCOMPARE(v().intervaloNivel(), v().intervalo());

        const quint64 version = v().version();
        // Two values are too few: deck 1, deck 2 and master are needed, in that order. Extra
        // values do no harm, as the next call shows.
        v().recibirVu({0.1, 0.2});
        QVERIFY(!v().vuVivo());
        v().recibirVu({0.1, 0.2, 0.3, 0.4});
        QCOMPARE(v().version(), version);
        QVERIFY(v().vuVivo());
        QCOMPARE(v().nivel(1), 0.1);
        // Live levels are given as received, even for a deck that is not audible.
        QCOMPARE(v().nivel(2), 0.2);
        QCOMPARE(v().nivel(0), 0.3);
        QCOMPARE(v().intervaloNivel(), 0.05);
        pasan(0.1);
        v().recibirVu({0.1, 0.2, 0.3});
        // The meter interval is averaged with 0.8 old and 0.2 new: 0.04 + 0.02 = 0.06.
        QVERIFY(qAbs(v().intervaloVu() - (0.8 * 0.05 + 0.2 * 0.1)) < 1e-12);
        // With no levels for 0.35 s the live meters lapse and the snapshot's own levels are used
        // again.
        pasan(0.35);
        QVERIFY(!v().vuVivo());
        QCOMPARE(v().nivel(0), 0.6);
        QCOMPARE(v().nivel(2), 0.0);

        EstadoVDJ mudo = estado({deck(1, false, 10)});
        mudo.decks[0].vu = 0.8;
        v().recibir(mudo, 1001);
        QCOMPARE(v().vuMaster(), 0.0);
        // A master level sent by the plugin takes precedence over the one worked out from audible
        // decks.
        mudo.vuMaster = 0.33;
        v().recibir(mudo, 1002);
        QCOMPARE(v().vuMaster(), 0.33);
    }

    void mezclador()
    {
        EstadoVDJ e = estado({deck(1, true, 10)});
        e.decks[0].volumen = 0.8;
        e.decks[0].pitchRango = 0.08;
        e.decks[0].stems = QMap<QString, double>{{QStringLiteral("vocal"), 0.5}};
        e.crossfader = 0.3;
        v().recibir(e, 1000);
        const auto& m = v().deck(1).mixer;
        QCOMPARE(m.value(QStringLiteral("volumen")), 0.8);
        QCOMPARE(m.value(QStringLiteral("pitchRango")), 0.08);
        QCOMPARE(m.value(QStringLiteral("bpm")), 124.0);
        QCOMPARE(m.value(QStringLiteral("stem_vocal")), 0.5);
        // A control the snapshot did not give has no entry, so mixer() answers with nothing rather
        // than 0, as it does for an unknown deck.
        QVERIFY(!m.contains(QStringLiteral("gain")));
        QCOMPARE(v().mixer(1, QStringLiteral("volumen")), 0.8);
        QVERIFY(!v().mixer(1, QStringLiteral("gain")));
        QVERIFY(!v().mixer(3, QStringLiteral("volumen")));
        QCOMPARE(v().crossfader(), 0.3);
        QCOMPARE(v().crossfaderVisto(), 0.3);
        QVERIFY(v().algunoSuena());
    }

    void perillaSoltadaEsperaAVirtualDJ()
    {
        EstadoVDJ e = estado({deck(1, true, 10)});
        e.decks[0].gain = 0.40;
        v().recibir(e, 1000);
        const QString clave = VivoVDJ::clave(1, QStringLiteral("gain"));
        QCOMPARE(clave, QStringLiteral("1|gain"));
        v().fijarLocal(clave, 0.50);
        // The moment of touching is kept on the monotonic clock, not the wall clock.
        QCOMPARE(v().tocadoEn().value(clave), media());
        // Held: its own value, however long.
        pasan(100);
        QCOMPARE(v().mixer(1, QStringLiteral("gain")), 0.50);
        QVERIFY(v().esLocal(clave));
        v().soltarLocal(clave);
        pasan(1.0);
        // VirtualDJ still reports 0.40: the released override holds.
        QCOMPARE(v().mixer(1, QStringLiteral("gain")), 0.50);
        // VirtualDJ catches up (within 0.006) more than 0.6 s after release: the override goes.
        e.decks[0].gain = 0.505;
        v().recibir(e, 1001);
        QCOMPARE(v().mixer(1, QStringLiteral("gain")), 0.505);
        QVERIFY(!v().esLocal(clave));
    }

    void perillaSoltadaCaduca()
    {
        EstadoVDJ e = estado({deck(1, true, 10)});
        e.decks[0].gain = 0.40;
        v().recibir(e, 1000);
        const QString clave = VivoVDJ::clave(1, QStringLiteral("gain"));
        v().fijarLocal(clave, 0.50);
        v().soltarLocal(clave);
        // Half a second after release is under the 0.6 s before agreement counts, so the equal
        // value does not end the override. With 0.40 back, it holds at 2.4 s and is gone at 2.6 s,
        // past the 2.5 s limit, although the values still differ.
        pasan(0.5);
        e.decks[0].gain = 0.50;
        v().recibir(e, 1001);
        // Agreeing too early keeps the override a little longer.
        QVERIFY(v().esLocal(clave));
        e.decks[0].gain = 0.40;
        v().recibir(e, 1002);
        pasan(1.9);
        QCOMPARE(v().mixer(1, QStringLiteral("gain")), 0.50);
        pasan(0.2);
        QCOMPARE(v().mixer(1, QStringLiteral("gain")), 0.40);
    }

    // Changing the system time by an hour must neither end a released override early nor keep it
    // for an hour more.
    void crossfaderLocal_data()
    {
        QTest::addColumn<double>("cambioDeHora");
        QTest::newRow("misma hora") << 0.0;
        QTest::newRow("una hora adelante") << 3600.0;
        QTest::newRow("una hora atrás") << -3600.0;
    }
    void crossfaderLocal()
    {
        QFETCH(double, cambioDeHora);
        v().recibir(estado({deck(1, false, 0)}), 1000);
        // The crossfader belongs to no deck and uses deck number 0 in its key.
        const QString clave = VivoVDJ::clave(0, QStringLiteral("crossfader"));
        v().fijarLocal(clave, 0.9);
        QCOMPARE(v().crossfaderVisto(), 0.9);
        v().soltarLocal(clave);
        // The override waits on the monotonic clock, whatever is done to the system's time.
        horaEn(1000 + cambioDeHora);
        pasan(0.7);
        // Real value 0.5, far from 0.9: held until 2.5 s.
        QCOMPARE(v().crossfaderVisto(), 0.9);
        pasan(2.0);
        QCOMPARE(v().crossfaderVisto(), 0.5);
    }

    void clavesRaras()
    {
        EstadoVDJ e = estado({deck(1, true, 10)});
        e.decks[0].gain = 0.2;
        v().recibir(e, 1000);
        // Deck part not a number: compared against deck 0, which does not exist, so the real value is
        // absent and the released override goes after 0.6 s.
        v().fijarLocal(QStringLiteral("x|gain"), 0.2);
        v().soltarLocal(QStringLiteral("x|gain"));
        // No "|": the empty name.
        v().fijarLocal(QStringLiteral("1"), 0.7);
        v().soltarLocal(QStringLiteral("1"));
        QVERIFY(!v().esLocal(QStringLiteral("nada")));
        pasan(0.61);
        QVERIFY(!v().esLocal(QStringLiteral("x|gain")));
        QVERIFY(!v().esLocal(QStringLiteral("1")));
        // The same value under a proper key stays until VirtualDJ agrees.
        v().fijarLocal(QStringLiteral("1|gain"), 0.7);
        v().soltarLocal(QStringLiteral("1|gain"));
        pasan(0.61);
        // Deck 1 really reports 0.2, far from 0.7, and the 2.5 s limit has not passed.
        QVERIFY(v().esLocal(QStringLiteral("1|gain")));
    }

    void limpiarVacia()
    {
        EstadoVDJ e = estado({deck(1, true, 10)}, 1000'000.0);
        e.grabTiempo = QStringLiteral("0:42");
        e.crossfader = 0.2;
        // One signal is expected when the snapshot brings the text and a second when limpiar()
        // empties it.
        QSignalSpy grab(&v(), &VivoVDJ::grabTiempoChanged);
        v().recibir(e, 1000);
        QCOMPARE(v().grabTiempo(), QStringLiteral("0:42"));
        QCOMPARE(grab.count(), 1);
        v().recibirVu({1, 1, 1});
        v().saltar(1, 50);
        v().fijarLocal(QStringLiteral("1|gain"), 0.3);
        const quint64 version = v().version();
        v().limpiar();
        QVERIFY(v().version() > version);
        QVERIFY(v().decks().isEmpty() && v().anclas().isEmpty() && v().saltos().isEmpty());
        QCOMPARE(v().ultimaT(), -1.0);
        QCOMPARE(v().grabTiempo(), QString());
        QCOMPARE(grab.count(), 2);
        QCOMPARE(v().vuMaster(), 0.0);
        QVERIFY(!v().vuVivo());
        QCOMPARE(v().nivel(1), 0.0);
        // Kept: the crossfader and the user's overrides.
        QCOMPARE(v().crossfader(), 0.2);
        QVERIFY(v().esLocal(QStringLiteral("1|gain")));
        QVERIFY(!v().algunoSuena());
        // The same timestamp after clearing is not a repeat.
        v().recibir(e, 1000);
        QCOMPARE(v().decks().size(), 1);
    }

    // The list of decks follows the latest snapshot: a deck left out of it is dropped, and asking
    // for it yields a default one, not its last state.
    void decksQueDesaparecen()
    {
        en(1000, {deck(1, true, 10), deck(2, true, 5)});
        en(1001, {deck(1, true, 11)});
        QVERIFY(!v().decks().contains(2));
        QCOMPARE(v().deck(2), VivoVDJ::Deck());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code is included below
// it, where the full definition is visible.
VRLN_TEST_MAIN(TstVivoVDJ)
#include "tst_vivovdj.moc"
