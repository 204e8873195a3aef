/*
 * Drives PuenteVDJ against a fake plugin and checks what it sends as JSON to /cmd and which notes
 * it shows the user. A test first calls conectar() with a state built by estado(), whose version
 * and mixer values decide what the bridge agrees to send. It then calls the bridge, lets pending
 * work run with asentar() and reads the requests back from the plugin. One-off commands go through
 * mandar(), control() and their relatives, while deslizar() feeds a pump that limits the rate of
 * each control. Time comes from a fake clock that avanzar() moves by hand, except in the drag
 * test, which uses the real one.
 */
#include "app/idioma.h"
#include "platform/procesos.h"
#include "support/entorno.h"
#include "support/notas.h"
#include "support/esperar.h"
#include "support/banco_vdj.h"
#include "support/hogar_con_nucleo.h"
#include "support/plugin_vdj_falso.h"
#include "support/reloj_falso.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace std::chrono_literals;

namespace {

const QString vdj = PuenteVDJ::bundle;

// A state of the given plugin generation: with mixer values from 1.2.8, recording from 1.2.8.
QJsonObject estado(const QString& version, bool controles, double largo = 300)
{
    // Deck 1 is loaded with a real length, which the seek tests clamp against. Deck 2 has length 0
    // and serves as the deck that cannot be seeked.
    QJsonObject a = PluginVDJFalso::deck(1, QStringLiteral("Uno"), {}, QStringLiteral("/m/uno.mp3"), true, 10, largo);
    QJsonObject b = PluginVDJFalso::deck(2, QStringLiteral("Dos"), {}, QStringLiteral("/m/dos.mp3"), false, 0, 0);
    QJsonObject e;
    // The flag is independent of the version string, so a test can pair a recent version with a
    // state that lacks mixer values and see which of the two the bridge goes by.
    if (controles) {
        e = PluginVDJFalso::estado(version, {PluginVDJFalso::conMezclador(a), PluginVDJFalso::conMezclador(b)});
        e.insert(QStringLiteral("grabando"), false);
    } else {
        e = PluginVDJFalso::estado(version, {a, b});
    }
    return e;
}

} // namespace

class TstComandosVDJ : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_hogar;
    // Null in the drag test. avanzar() and cleanup() branch on that.
    std::unique_ptr<RelojFalso> m_reloj;
    // The waits pending before the test began; on the real clock its end waits for the rest to end.
    int m_esperasAntes = 0;
    std::unique_ptr<BancoVDJ> m_vdj;
    std::unique_ptr<NotasVistas> m_vistas;

    PuenteVDJ& puente() { return *m_vdj->puente; }
    PluginVDJFalso& plugin() { return m_vdj->plugin; }

    // By default a failed QCOMPARE here records the failure and returns from this helper only, so
    // the calling test carries on with its next line.
    void asentar() { QCOMPARE(m_vdj->asentar(), 0); }
    void avanzar(std::chrono::milliseconds cuanto)
    {
        // Without the fake clock no time passes here, and the call only lets pending work finish.
        // The settling comes after the jump so that whatever the new time woke has run before the
        // test looks at the result.
        if (m_reloj)
            m_reloj->avanzar(cuanto);
        asentar();
    }
    void conectar(const QJsonObject& e)
    {
        // The state is in place before the bridge starts and before VirtualDJ appears as running,
        // so the first thing the bridge can read is already the one under test. The requests made
        // while connecting are forgotten at the end, which lets tests count commands from zero.
        plugin().fijarEstado(e);
        puente().arrancar();
        m_vdj->procesos.simular(vdj, true);
        asentar();
        QVERIFY(puente().conectado());
        plugin().olvidar();
    }
    QList<QJsonObject> comandos() const { return m_vdj->plugin.comandos(); }
    PuenteVDJ::Respuesta mandar(const QString& accion, const QString& ruta, int deck, const QJsonObject& extra = {})
    {
        // If the command does not finish in time, the caller gets a default Respuesta after the
        // warning instead of reading an empty optional, and its own checks then run on that.
        const auto r = prueba::terminar(puente().mandar(accion, ruta, deck, extra));
        if (!r)
            qWarning("the command did not finish");
        return r.value_or(PuenteVDJ::Respuesta{});
    }

private Q_SLOTS:
    void init()
    {
        m_hogar = std::make_unique<HogarConNucleo>();
        // The drag test paces itself on the real clock.
        if (qstrcmp(QTest::currentTestFunction(), "arrastreDeUnSegundo") != 0)
            m_reloj = std::make_unique<RelojFalso>();
        // Built after the home and the clock, and destroyed before them in cleanup(), so both
        // exist for the whole life of the bridge.
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        m_vistas = std::make_unique<NotasVistas>(m_vdj->avisos);
        // Read after the bench exists, so waits that building it may have started belong to the
        // baseline and cleanup() does not wait for them.
        m_esperasAntes = Reloj::esperasPendientes();
    }

    void cleanup()
    {
        m_vdj->cerrarVDJ(false);
        if (m_reloj) {
            // Three steps instead of a single jump of 30 s: each one settles, so a wait begun by a
            // loop that woke in one step can run out in the next.
            for (int i = 0; i < 3; ++i)
                avanzar(10s);
        } else {
            // The bridge's loops wake on their own time, see VirtualDJ gone and end.
            QTRY_VERIFY(Reloj::esperasPendientes() <= m_esperasAntes);
            asentar();
        }
        // Reverse order of init(): the bridge goes while its clock and home are still there.
        m_vdj.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    void sinConexionNoSeManda()
    {
        // No state is set and no VirtualDJ process is simulated, so the bridge is started but
        // stays unconnected.
        puente().arrancar();
        const auto r = mandar(QStringLiteral("cargar"), QStringLiteral("/a.mp3"), 1);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, L("VirtualDJ no contesta. Ábrelo con el plugin de Vireluna."));
        // Counts requests of every kind, so the refusal comes from the bridge itself without
        // trying the network.
        QCOMPARE(plugin().recibidas().size(), 0);
        // The controls say so to the user.
        puente().control(QStringLiteral("play"), 1, 0, 0, {});
        QTRY_COMPARE(m_vistas->notas.size(), 1);
        QCOMPARE(m_vistas->notas.at(0), r.error);
    }

    void cuerpoDelComando()
    {
        conectar(estado(QStringLiteral("1.3.2"), true));
        // A decomposed accent (as the Mac's file system writes it) goes out composed.
        const QString descompuesta = QStringLiteral("/m/Cancio\u0301n.mp3");
        // The extra keys are merged into the top level of the body, next to accion, ruta and deck,
        // and not nested in an object of their own.
        QJsonObject extra{{QStringLiteral("forzar"), true}};
        const auto r = mandar(QStringLiteral("cargar"), descompuesta, 2, extra);
        QVERIFY(r.ok);
        QCOMPARE(r.deck, 2);
        QCOMPARE(r.error, QString());
        const auto recibidas = plugin().en(QStringLiteral("/cmd"));
        QCOMPARE(recibidas.size(), 1);
        const auto& p = recibidas.at(0);
        QCOMPARE(p.metodo, QStringLiteral("POST"));
        QVERIFY(p.autorizada);
        QCOMPARE(p.cabeceras.value("content-type"), "application/json");
        QCOMPARE(p.cabeceras.value("connection").toLower(), "close");
        const QJsonObject esperado{{QStringLiteral("accion"), QStringLiteral("cargar")},
                                   {QStringLiteral("ruta"), QStringLiteral("/m/Canci\u00f3n.mp3")},
                                   {QStringLiteral("deck"), 2},
                                   {QStringLiteral("forzar"), true}};
        // Compares the whole object, so an unexpected additional key fails the test as well as a
        // missing one.
        QCOMPARE(p.json, esperado);
        // A further key with one of the three names replaces it.
        mandar(QStringLiteral("automix"), QStringLiteral("/a.mp3"), 0, {{QStringLiteral("deck"), 9}});
        // The deck argument was 0 and the extra key says 9: the extra one is what reaches the
        // plugin. last() is needed because the first command is still in the list.
        QCOMPARE(comandos().last().value(QStringLiteral("deck")).toInt(), 9);
    }

    void respuestas_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<int>("estadoHttp");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        // Stays as the untranslated source text, because Qt runs data functions before init().
        // respuestas() passes it through L() when it compares.
        const QString sin = QStringLiteral("VirtualDJ no contestó.");
        QTest::newRow("rechazo") << QByteArray(R"({"ok":false,"error":"deck ocupado"})") << 200 << false
                                 << "deck ocupado";
        QTest::newRow("no es json") << QByteArray("hecho") << 200 << false << sin;
        QTest::newRow("lista") << QByteArray("[true]") << 200 << false << sin;
        QTest::newRow("estado 500") << QByteArray() << 500 << false << sin;
        // A text in place of the boolean does not count as true. The error stays empty and is not
        // the "no answer" message, since the body was a readable JSON object.
        QTest::newRow("ok texto") << QByteArray(R"({"ok":"yes","deck":"2"})") << 200 << false << "";
    }
    void respuestas()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, estadoHttp);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        // Connects while the plugin still answers normally. The failure is set up afterwards, so
        // it hits the command and not the connection.
        conectar(estado(QStringLiteral("1.3.2"), true));
        if (estadoHttp != 200)
            plugin().fijarModo(PluginVDJFalso::Modo::estado, estadoHttp);
        else
            plugin().fijarRespuestaCmdCruda(cuerpo);
        const auto r = mandar(QStringLiteral("mix_now"), QStringLiteral("/a.mp3"), 0);
        QCOMPARE(r.ok, ok);
        // Only the bridge's own message is translated. Text that comes from the plugin is expected
        // exactly as it was sent.
        QCOMPARE(r.error, error == QStringLiteral("VirtualDJ no contestó.") ? L("VirtualDJ no contestó.") : error);
    }

    void grabar_data()
    {
        QTest::addColumn<bool>("controles");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QString>("nota");
        // grabar() connects with version 1.3.2 in every row, so this refusal follows from the
        // state lacking mixer values and the recording flag, not from the version number.
        QTest::newRow("sin plugin 1.2.8") << false << true << QByteArray() << "Para grabar desde aquí hace falta el plugin 1.2.8.";
        QTest::newRow("empieza") << true << true << QByteArray() << "⏺ VirtualDJ está grabando la noche.";
        QTest::newRow("para") << true << false << QByteArray()
                              << "⏹ Grabación parada. VirtualDJ la guardó en su carpeta de grabaciones.";
        QTest::newRow("rechazo") << true << true << QByteArray(R"({"ok":false,"error":"sin disco"})") << "sin disco";
    }
    void grabar()
    {
        QFETCH(bool, controles);
        QFETCH(bool, on);
        QFETCH(QByteArray, respuesta);
        QFETCH(QString, nota);
        conectar(estado(QStringLiteral("1.3.2"), controles));
        if (!respuesta.isEmpty())
            plugin().fijarRespuestaCmdCruda(respuesta);
        // Waiting for the call to end is enough: the note has been shown by then, so no further
        // settling is needed before reading it.
        QVERIFY(prueba::terminar(puente().grabar(on)));
        QCOMPARE(m_vistas->notas, QStringList{nota});
        if (!controles) {
            QCOMPARE(comandos().size(), 0);
            return;
        }
        // Recording belongs to no track or deck, so ruta goes out empty and deck as 0, but both
        // keys are still present.
        const QJsonObject esperado{{QStringLiteral("accion"), QStringLiteral("grabar")},
                                   {QStringLiteral("ruta"), QString()},
                                   {QStringLiteral("deck"), 0},
                                   {QStringLiteral("on"), on}};
        QCOMPARE(comandos(), QList<QJsonObject>{esperado});
    }

    void controles_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("conMezclador");
        QTest::addColumn<QString>("verbo");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QString>("accion");  // empty: nothing sent
        QTest::addColumn<QString>("nota");    // empty: nothing shown
        // Without mixer values, play and sync still work because they go out as actions of their
        // own. With mixer values the same play is sent as accion "control" with the verb inside,
        // as a row below shows.
        QTest::newRow("play 1.2.7") << "1.2.7" << false << "play" << QByteArray() << "play" << "";
        QTest::newRow("sync 1.2.7") << "1.2.7" << false << "sync" << QByteArray() << "sync" << "";
        QTest::newRow("pause 1.2.7") << "1.2.7" << false << "pause" << QByteArray() << ""
                                     << "Este control necesita el plugin 1.2.8.";
        QTest::newRow("loop") << "1.2.8" << true << "loop" << QByteArray() << "control" << "";
        QTest::newRow("play con controles") << "1.2.8" << true << "play" << QByteArray() << "control" << "";
        // For a verb without special wording the plugin's error reaches the user unchanged.
        QTest::newRow("rechazo") << "1.2.8" << true << "hot_cue" << QByteArray(R"({"ok":false,"error":"sin cue"})")
                                 << "control" << "sin cue";
        // song_pos and unload turn a refusal containing "no permitido" into advice to install
        // 1.3.0. Any other refusal of theirs, as in the "otro" rows, keeps the plugin's text
        // behind a prefix.
        QTest::newRow("song_pos no permitido")
            << "1.2.8" << true << "song_pos" << QByteArray(R"({"ok":false,"error":"verbo no permitido"})") << "control"
            << "Instala el plugin 1.3.0 para adelantar la canción.";
        QTest::newRow("song_pos otro") << "1.2.8" << true << "song_pos"
                                       << QByteArray(R"({"ok":false,"error":"fuera"})") << "control"
                                       << "No se pudo adelantar: fuera";
        QTest::newRow("unload no permitido")
            << "1.2.8" << true << "unload" << QByteArray(R"({"ok":false,"error":"no permitido"})") << "control"
            << "Instala el plugin 1.3.0 para expulsar desde aquí.";
        QTest::newRow("unload otro") << "1.2.8" << true << "unload" << QByteArray(R"({"ok":false,"error":"suena"})")
                                     << "control" << "No se pudo expulsar: suena";
    }
    void controles()
    {
        QFETCH(QString, version);
        QFETCH(bool, conMezclador);
        QFETCH(QString, verbo);
        QFETCH(QByteArray, respuesta);
        QFETCH(QString, accion);
        QFETCH(QString, nota);
        conectar(estado(version, conMezclador));
        if (!respuesta.isEmpty())
            plugin().fijarRespuestaCmdCruda(respuesta);
        // Deck, n and value all differ, so two arguments swapped on their way into the JSON would
        // show up below.
        puente().control(verbo, 2, 3, 0.75, QStringLiteral("vocal"));
        asentar();
        QCOMPARE(m_vistas->notas, nota.isEmpty() ? QStringList() : QStringList{nota});
        if (accion.isEmpty()) {
            QCOMPARE(comandos().size(), 0);
            return;
        }
        QCOMPARE(comandos().size(), 1);
        const QJsonObject c = comandos().at(0);
        QCOMPARE(c.value(QStringLiteral("accion")).toString(), accion);
        QCOMPARE(c.value(QStringLiteral("deck")).toInt(), 2);
        QCOMPARE(c.value(QStringLiteral("ruta")).toString(), QString());
        if (accion == QStringLiteral("control")) {
            QCOMPARE(c.value(QStringLiteral("verbo")).toString(), verbo);
            QCOMPARE(c.value(QStringLiteral("n")).toInt(), 3);
            QCOMPARE(c.value(QStringLiteral("valor")).toDouble(), 0.75);
            QCOMPARE(c.value(QStringLiteral("stem")).toString(), QStringLiteral("vocal"));
            // One-off commands close their connection.
            QCOMPARE(plugin().en(QStringLiteral("/cmd")).at(0).cabeceras.value("connection").toLower(), "close");
        } else {
            // The plain form carries accion, ruta and deck and nothing else: n, the value and the
            // stem passed to control() are dropped.
            QCOMPARE(c.keys().size(), 3);
        }
    }

    void expulsar_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("conMezclador");
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QString>("nota");
        // expulsar() checks the version before sending. That differs from control("unload"), which
        // controles() sends even to 1.2.8 and leaves for the plugin to refuse.
        QTest::newRow("1.2.9") << "1.2.9" << true << false << "Instala el plugin 1.3.0 para expulsar desde aquí.";
        QTest::newRow("1.3.0") << "1.3.0" << true << true << "";
        // The version would be enough here, but missing mixer values stop the command first and
        // choose the note.
        QTest::newRow("1.3.0 sin mezclador") << "1.3.0" << false << false << "Este control necesita el plugin 1.2.8.";
    }
    void expulsar()
    {
        QFETCH(QString, version);
        QFETCH(bool, conMezclador);
        QFETCH(bool, sale);
        QFETCH(QString, nota);
        conectar(estado(version, conMezclador));
        puente().expulsar(1);
        asentar();
        QCOMPARE(m_vistas->notas, nota.isEmpty() ? QStringList() : QStringList{nota});
        QCOMPARE(comandos().size(), sale ? 1 : 0);
        if (sale)
            QCOMPARE(comandos().at(0).value(QStringLiteral("verbo")).toString(), QStringLiteral("unload"));
    }

    void adelantar()
    {
        conectar(estado(QStringLiteral("1.3.0"), true));
        // 500 s lies past the end of the 300 s track, so the target is held 0.05 s before the end,
        // at 299.95.
        puente().adelantar(1, 500);
        // The needle moves before any answer.
        QCOMPARE(m_vdj->vivo.saltos().value(1).pos, 299.95);
        asentar();
        QCOMPARE(comandos().size(), 1);
        const QJsonObject c = comandos().at(0);
        QCOMPARE(c.value(QStringLiteral("verbo")).toString(), QStringLiteral("song_pos"));
        // The plugin gets a percentage of the length, not seconds: 299.95 of 300 is about 99.98.
        QCOMPARE(c.value(QStringLiteral("valor")).toDouble(), 299.95 / 300 * 100);
        // A negative target is clamped to the start of the track.
        puente().adelantar(1, -5);
        asentar();
        QCOMPARE(comandos().at(1).value(QStringLiteral("valor")).toDouble(), 0.0);
        // No such deck, or a deck without length: nothing at all.
        puente().adelantar(2, 10);
        // estado() describes decks 1 and 2 only, so deck 4 is unknown to the bridge. Deck 2 is
        // known but has length 0, which would leave nothing to divide by.
        puente().adelantar(4, 10);
        asentar();
        QCOMPARE(comandos().size(), 2);
        QVERIFY(m_vistas->notas.isEmpty());
    }

    void adelantarConPluginViejo()
    {
        conectar(estado(QStringLiteral("1.2.9"), true));
        puente().adelantar(1, 50);
        asentar();
        QCOMPARE(m_vistas->notas, QStringList{QStringLiteral("Instala el plugin 1.3.0 para adelantar la canción.")});
        // The version is checked before the needle is moved ahead of the answer. Otherwise the
        // display would jump to a position VirtualDJ never went to.
        QVERIFY(!m_vdj->vivo.saltos().contains(1));
        QCOMPARE(comandos().size(), 0);
    }

    void cuantizar_data()
    {
        QTest::addColumn<QString>("verbo");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("enviado");
        // Input is a fraction from 0 to 1 and output a percentage. 1.2 is clamped to 1 and gives
        // 100; in the next row -0.3 gives 0.
        QTest::newRow("encima") << "volume" << 1.2 << 100.0;
        QTest::newRow("debajo") << "volume" << -0.3 << 0.0;
        // pitch_slider keeps three decimals: 51.23456 becomes 51.235. The gain row below keeps
        // one, so 12.345 becomes 12.3.
        QTest::newRow("pitch fino") << "pitch_slider" << 0.5123456 << 51.235;
        QTest::newRow("paso de 0.1") << "gain" << 0.12345 << 12.3;
        // 0.0005 is 0.05 percent, exactly half a step of 0.1, and goes up to 0.1 instead of down
        // to 0.
        QTest::newRow("mitad hacia arriba") << "gain" << 0.0005 << 0.1;
        // NaN fails every ordinary comparison, so clamping alone need not catch it. The expected
        // result is 0, a number JSON can carry.
        QTest::newRow("nan") << "eq_low" << std::nan("") << 0.0;
    }
    void cuantizar()
    {
        QFETCH(QString, verbo);
        QFETCH(double, valor);
        QFETCH(double, enviado);
        QCOMPARE(PuenteVDJ::cuantizar(verbo, valor), enviado);
    }

    // 100 moves of a fader in one go: the first value goes at once, the newest one after the pause;
    // everything in between is dropped.
    void rafagaDeCienMovimientos()
    {
        conectar(estado(QStringLiteral("1.3.2"), true));
        // The loop never returns to the event loop, so all 100 calls are in before anything is
        // settled. The first value, 0.01, goes out as 1.0, and each later one overwrites the
        // pending entry until 100.0 is left.
        for (int i = 1; i <= 100; ++i)
            puente().deslizar(QStringLiteral("volume"), 1, i / 100.0, {});
        asentar();
        QCOMPARE(comandos().size(), 1);
        QCOMPARE(comandos().at(0).value(QStringLiteral("valor")).toDouble(), 1.0);
        // The key is deck, verb and stem joined by bars. The stem is empty here, hence the
        // trailing bar.
        QCOMPARE(puente().pendientes().value(QStringLiteral("1|volume|")), 100.0);
        // The pause of 1/30 s, on the program's clock.
        avanzar(33ms);
        // 1/30 s is 33.3 ms, so at 33 ms the pause is still running and the next millisecond ends
        // it.
        QCOMPARE(comandos().size(), 1);
        avanzar(1ms);
        QCOMPARE(comandos().size(), 2);
        const QJsonObject ultimo = comandos().at(1);
        QCOMPARE(ultimo.value(QStringLiteral("accion")).toString(), QStringLiteral("control"));
        QCOMPARE(ultimo.value(QStringLiteral("verbo")).toString(), QStringLiteral("volume"));
        QCOMPARE(ultimo.value(QStringLiteral("valor")).toDouble(), 100.0);
        QCOMPARE(ultimo.value(QStringLiteral("n")).toInt(), 0);
        // A further second shows that the pump stops once nothing is pending and does not repeat
        // the last value.
        avanzar(1s);
        QCOMPARE(comandos().size(), 2);
        QVERIFY(puente().enVuelo().isEmpty());
        QVERIFY(puente().pendientes().isEmpty());
        // The pump's session keeps its connection.
        for (const auto& p : plugin().en(QStringLiteral("/cmd")))
            QVERIFY(p.cabeceras.value("connection").toLower() != "close");
    }

    void mismoValorNoSeRepite()
    {
        conectar(estado(QStringLiteral("1.3.2"), true));
        puente().deslizar(QStringLiteral("gain"), 2, 0.5, {});
        asentar();
        // Longer than the 1/30 s pause, so the next slide is held back by the comparison with the
        // last value and not by the rate limit.
        avanzar(40ms);
        // 0.50004 quantises to the value already sent.
        puente().deslizar(QStringLiteral("gain"), 2, 0.50004, {});
        asentar();
        // Gives a value that was merely waiting for the pause time to go out, so the count below
        // proves it was dropped.
        avanzar(40ms);
        QCOMPARE(comandos().size(), 1);
        // Let go: 0.7 s later the memory is cleared and the same value is sent again.
        puente().soltarDeslizador(QStringLiteral("gain"), 2, {});
        // Together with the 1 ms step below this makes exactly 700 ms, which pins the moment the
        // remembered value is cleared from both sides.
        avanzar(699ms);
        QVERIFY(puente().ultimoEnviado().contains(QStringLiteral("2|gain|")));
        avanzar(1ms);
        QVERIFY(!puente().ultimoEnviado().contains(QStringLiteral("2|gain|")));
        puente().deslizar(QStringLiteral("gain"), 2, 0.5, {});
        asentar();
        QCOMPARE(comandos().size(), 2);
    }

    void controlesIndependientes()
    {
        conectar(estado(QStringLiteral("1.3.2"), true));
        puente().deslizar(QStringLiteral("volume"), 1, 0.2, {});
        puente().deslizar(QStringLiteral("volume"), 2, 0.3, {});
        puente().deslizar(QStringLiteral("stem_volume"), 1, 0.4, QStringLiteral("vocal"));
        puente().deslizar(QStringLiteral("crossfader"), 0, 0.6, {});
        // The clock is not advanced, yet all four values go out: the pause holds per key and not
        // for the pump as a whole. The checks below also rely on the sends keeping the order of
        // the calls.
        asentar();
        QCOMPARE(comandos().size(), 4);
        QCOMPARE(comandos().at(2).value(QStringLiteral("stem")).toString(), QStringLiteral("vocal"));
        QCOMPARE(comandos().at(3).value(QStringLiteral("deck")).toInt(), 0);
        // The stem is part of the key, so two stems of one deck are limited and remembered
        // separately.
        QVERIFY(puente().ultimoEnviado().contains(QStringLiteral("1|stem_volume|vocal")));
    }

    void bombaSinRespuestaReintentaUnaVez()
    {
        conectar(estado(QStringLiteral("1.3.2"), true));
        // Set after connecting, so it is the pump's send that fails.
        plugin().fijarModo(PluginVDJFalso::Modo::estado, 500);
        puente().deslizar(QStringLiteral("filter"), 1, 0.3, {});
        asentar();
        // The retry goes after the port is read again from the discovery file.
        QCOMPARE(plugin().cuantas(QStringLiteral("/cmd")), 2);
        // Two failed attempts give a single note, so the user is not told about the first one.
        QCOMPARE(m_vistas->notas, QStringList{L("VirtualDJ no contestó.")});
        // A value that never arrived must not be remembered as sent. Otherwise sliding to 0.3
        // again below would be taken for a repeat and dropped.
        QVERIFY(!puente().ultimoEnviado().contains(QStringLiteral("1|filter|")));
        plugin().fijarModo(PluginVDJFalso::Modo::normal);
        avanzar(40ms);
        puente().deslizar(QStringLiteral("filter"), 1, 0.3, {});
        asentar();
        // One and not three: comandos() leaves out the two requests answered with status 500.
        QCOMPARE(comandos().size(), 1);
    }

    // A refusal is final, whatever its text: also one that reads like the program's own "no answer".
    void bombaRechazadaNoReintenta_data()
    {
        QTest::addColumn<QString>("error");
        QTest::newRow("rechazo") << "mezclador bloqueado";
        QTest::newRow("rechazo con el texto de sin respuesta") << "VirtualDJ no contestó.";
    }
    void bombaRechazadaNoReintenta()
    {
        QFETCH(QString, error);
        conectar(estado(QStringLiteral("1.3.2"), true));
        // The body is built through QJsonDocument so the error text is escaped correctly whatever
        // the row contains.
        plugin().fijarRespuestaCmdCruda(
            QJsonDocument(QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}}).toJson());
        puente().deslizar(QStringLiteral("eq_high"), 1, 0.3, {});
        asentar();
        // In the second row the text equals the bridge's own message, yet there is still one
        // request. The retry must therefore depend on whether an answer came, never on comparing
        // error texts.
        QCOMPARE(plugin().cuantas(QStringLiteral("/cmd")), 1);
        QCOMPARE(m_vistas->notas, QStringList{error});
        QVERIFY(!puente().ultimoEnviado().contains(QStringLiteral("1|eq_high|")));
    }

    void deslizarSinCapacidad_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("conMezclador");
        QTest::addColumn<QString>("verbo");
        QTest::addColumn<QString>("nota");
        QTest::newRow("sin mezclador") << "1.2.7" << false << "volume" << "Este control necesita el plugin 1.2.8.";
        // Mixer values are present here, so the general check passes and stem_volume meets a
        // version requirement of its own.
        QTest::newRow("stems 1.2.9") << "1.2.9" << true << "stem_volume"
                                     << "Instala el plugin 1.3.0 para las perillas de stems.";
    }
    void deslizarSinCapacidad()
    {
        QFETCH(QString, version);
        QFETCH(bool, conMezclador);
        QFETCH(QString, verbo);
        QFETCH(QString, nota);
        conectar(estado(version, conMezclador));
        puente().deslizar(verbo, 1, 0.5, QStringLiteral("vocal"));
        asentar();
        QCOMPARE(m_vistas->notas, QStringList{nota});
        QCOMPARE(comandos().size(), 0);
        // A refused value must not stay queued, or the pump could send it later to a plugin that
        // lacks the control.
        QVERIFY(puente().pendientes().isEmpty());
    }

    // A fader dragged through 200 positions in about a second, on the real clock: about 30 sends,
    // never more than one per 1/30 s, and the final position arrives.
    void arrastreDeUnSegundo()
    {
        // No library refresh 2 s after VirtualDJ quits: this test ends sooner on the real clock.
        QSettings().setValue(QStringLiteral("vdj.activo"), false);
        conectar(estado(QStringLiteral("1.3.2"), true));
        int i = 0;
        QTimer arrastre;
        QElapsedTimer cronometro;
        // 200 ticks of 5 ms make about one second, and the last one slides to 200/200, which is
        // sent as 100.0. The timer stops itself there, which ends the first wait below.
        connect(&arrastre, &QTimer::timeout, this, [&] {
            ++i;
            puente().deslizar(QStringLiteral("pitch_slider"), 1, i / 200.0, {});
            if (i == 200)
                arrastre.stop();
        });
        cronometro.start();
        arrastre.start(5);
        QTRY_VERIFY(!arrastre.isActive());
        // Both have to be empty: the final position may still sit in the pending values during a
        // pause, when nothing is in flight.
        QTRY_VERIFY(puente().enVuelo().isEmpty() && puente().pendientes().isEmpty());
        // Taken after the pump has emptied, so the limit below covers the whole time in which it
        // could send.
        const qint64 ms = cronometro.elapsed();
        asentar();
        const auto enviados = comandos();
        QVERIFY2(enviados.size() >= 2, qPrintable(QString::number(enviados.size())));
        // 30 sends per second of measured time, plus 2 for the immediate first send and for
        // rounding: 1000 ms allow at most 32. Using the measured time keeps the limit valid on a
        // slow machine where the timer lags.
        QVERIFY2(enviados.size() <= ms * 30 / 1000 + 2,
                 qPrintable(QStringLiteral("%1 in %2 ms").arg(enviados.size()).arg(ms)));
        QCOMPARE(enviados.last().value(QStringLiteral("valor")).toDouble(), 100.0);
        qInfo("%lld sends for 200 positions in %lld ms", qint64(enviados.size()), ms);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the class definition.
VRLN_TEST_MAIN(TstComandosVDJ)
#include "tst_comandosvdj.moc"
