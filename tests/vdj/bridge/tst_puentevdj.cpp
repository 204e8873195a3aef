/*
 * Runs the VirtualDJ bridge against a fake plugin, a simulated process table and a fake clock, and
 * checks what it requests, stores and signals. A test sets the plugin's reply, starts the bridge,
 * announces VirtualDJ as running and then moves the clock, letting requests finish before it looks
 * at signals, state and the requests the plugin recorded. Bench, clock and companion are built
 * anew for each test, while the captured log and the tokens in use pile up over the whole run for
 * a final check that no token was logged. Most timing is exact to the millisecond because it
 * follows the fake clock; the hung plugin test uses real time.
 */
#include "base/anotar.h"
#include "platform/procesos.h"
#include "support/entorno.h"
#include "support/banco_vdj.h"
#include "support/hogar_con_nucleo.h"
#include "support/plugin_vdj_falso.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

// The key under which the simulated process table is told that VirtualDJ starts or quits. It is
// taken from the bridge itself, so both sides look for the same program.
const QString vdj = PuenteVDJ::bundle;

// A two-deck state, enough for the bridge to count as connected. Deck 1 stands at 40 of 200
// seconds, which the live position check relies on, and it is the one that sounds when `suena` is
// set. `mezclador` false leaves out the mixer fields.
QJsonObject estadoCon(const QString& version, bool mezclador = true, bool suena = false)
{
    QJsonObject a = PluginVDJFalso::deck(1, QStringLiteral("Uno"), QStringLiteral("A"), QStringLiteral("/m/uno.mp3"),
                                         suena, 40, 200);
    QJsonObject b = PluginVDJFalso::deck(2, QStringLiteral("Dos"), QStringLiteral("B"), QStringLiteral("/m/dos.mp3"));
    if (mezclador) {
        a = PluginVDJFalso::conMezclador(a);
        b = PluginVDJFalso::conMezclador(b);
    }
    return PluginVDJFalso::estado(version, {a, b});
}

// A companion window stand-in with switches the test sets.
struct CompaneroFalso final : CompaneroPuente
{
    // Set directly by a test to play the user opening the companion; entrar() and salir() also
    // change it, so the bridge sees the effect of its own calls.
    bool enCompa = false;
    bool esAncho = false;
    bool estaMirando = false;
    // False stands for a main window that does not exist yet, which makes the bridge look again
    // later.
    bool conVentana = true;
    int entradas = 0;
    int salidas = 0;
    int recolocadas = 0;
    // Mutable because ventana() is const and yet has to count how often it is asked; the retry
    // test depends on that count.
    mutable int consultas = 0;
    mutable QWindow laVentana;

    bool compa() const override { return enCompa; }
    bool ancho() const override { return esAncho; }
    bool mirando() const override { return estaMirando; }
    void entrar() override
    {
        // Counts and also switches the state on. Without the second part the bridge would find the
        // companion still off at the next launch notice and open it again.
        ++entradas;
        enCompa = true;
    }
    void salir() override
    {
        ++salidas;
        enCompa = false;
    }
    void recolocar() override { ++recolocadas; }
    QWindow* ventana() const override
    {
        // Counted before the answer is chosen, so a query that gets no window counts as well.
        ++consultas;
        return conVentana ? &laVentana : nullptr;
    }
};

} // namespace

// QtTest creates one object of this class and calls init() and cleanup() around each test, and
// around each data row. Members reset there are private to a test; the log and the token list are
// not.
class TstPuenteVDJ : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoVDJ> m_vdj;
    std::unique_ptr<CompaneroFalso> m_compa;
    // Kept for the whole run, so a test that looks for a line must use text which an earlier test
    // could not have logged already, or accept that it may be older.
    QStringList m_log;
    // Each token a fake plugin takes on has to be added here, or the final search of the log would
    // not look for it.
    QStringList m_tokens;

    PuenteVDJ& puente() { return *m_vdj->puente; }
    PluginVDJFalso& plugin() { return m_vdj->plugin; }

    // Lets queued work run and waits until no request of the bridge is in flight.
    void asentar() { QCOMPARE(m_vdj->asentar(), 0); }
    // Moving the clock wakes what is due; settling then lets the resulting requests finish. A
    // count read without settling could miss a request still on its way.
    void avanzar(std::chrono::milliseconds cuanto)
    {
        m_reloj->avanzar(cuanto);
        asentar();
    }
    // Also used while VirtualDJ is already open, to repeat the launch notice.
    void abrirVDJ()
    {
        m_vdj->procesos.simular(vdj, true);
        asentar();
    }
    // The state is set before VirtualDJ opens because the first poll goes out at once. Afterwards
    // exactly one /estado request has been made and no fake time has passed, the baseline for the
    // counts in the tests. Companion and settings have to be arranged before this call if they are
    // to affect the launch.
    void conectar(const QJsonObject& estado = estadoCon(QStringLiteral("1.3.2")))
    {
        plugin().fijarEstado(estado);
        puente().arrancar();
        abrirVDJ();
        QVERIFY(puente().conectado());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Replaces the destination of the action log for the whole program. The function captures
        // this object, so it has to be removed before the object goes away.
        fijarDestinoAnotar([this](const QString& linea) { m_log << linea; });
    }

    void init()
    {
        m_hogar = std::make_unique<HogarConNucleo>();
        m_reloj = std::make_unique<RelojFalso>();
        // The test says when VirtualDJ runs; the process table is never read.
        m_vdj = std::make_unique<BancoVDJ>();
        // If the fake plugin could not open its port, the test stops here instead of failing later
        // with a misleading connection error.
        QVERIFY(m_vdj->escucha);
        m_tokens << plugin().token();
        m_compa = std::make_unique<CompaneroFalso>();
    }

    void cleanup()
    {
        // VirtualDJ quits, every sleeping loop wakes up and ends, nothing is left in flight.
        m_vdj->cerrarVDJ(true);
        // One step might not be enough for a loop that sleeps again after waking, so the clock
        // moves three times by 10 seconds, more than the waits the tests use.
        for (int i = 0; i < 3; ++i)
            avanzar(10s);
        // The bridge goes first: it holds a plain pointer to the companion and takes its time from
        // the clock, so both must outlive it.
        m_vdj.reset();
        m_compa.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    void cleanupTestCase()
    {
        fijarDestinoAnotar({});
        // These two lines prove that the log was really being captured. With an empty list the
        // token search below would pass without checking anything.
        QVERIFY(m_log.contains(QStringLiteral("VirtualDJ abierto")));
        QVERIFY(m_log.contains(QStringLiteral("VirtualDJ cerrado")));
        // The bridge's token never reaches the action log.
        for (const QString& linea : std::as_const(m_log)) {
            for (const QString& token : std::as_const(m_tokens))
                QVERIFY2(!linea.contains(token), qPrintable(linea));
        }
    }

    // Five seconds would be enough for several polls, yet with VirtualDJ closed neither a signal
    // nor a request may appear.
    void sinVirtualDJNoHayTrafico()
    {
        QSignalSpy abierto(&puente(), &PuenteVDJ::abiertoChanged);
        puente().arrancar();
        avanzar(5s);
        QVERIFY(!puente().abierto());
        QVERIFY(!puente().conectado());
        QCOMPARE(abierto.count(), 0);
        QCOMPARE(plugin().recibidas().size(), 0);
    }

    void conectaAlAbrirseVirtualDJ()
    {
        plugin().fijarEstado(estadoCon(QStringLiteral("1.3.2")));
        // The spies are attached before the bridge starts because arrancar() itself already emits:
        // one enlaceCambiado and, with VirtualDJ closed, an empty deck list.
        QSignalSpy abierto(&puente(), &PuenteVDJ::abiertoChanged);
        QSignalSpy conectado(&puente(), &PuenteVDJ::conectadoChanged);
        QSignalSpy cambiado(&puente(), &PuenteVDJ::cambiado);
        QSignalSpy decks(&puente(), &PuenteVDJ::decksVistos);
        QSignalSpy acople(&puente(), &PuenteVDJ::enlaceCambiado);
        puente().arrancar();
        QCOMPARE(acople.count(), 1);
        abrirVDJ();
        QVERIFY(puente().abierto());
        QVERIFY(puente().conectado());
        QCOMPARE(abierto.count(), 1);
        QCOMPARE(conectado.count(), 1);
        // The empty state installed at start does not count as a change, so there is one
        // `cambiado` against two `decksVistos`.
        QCOMPARE(cambiado.count(), 1);
        // The empty state installed at start (VirtualDJ not running yet), then the first state.
        QCOMPARE(decks.count(), 2);
        QVERIFY(decks.at(0).at(0).value<QList<DeckVDJ>>().isEmpty());
        QCOMPARE(decks.at(1).at(0).value<QList<DeckVDJ>>().size(), 2);
        QCOMPARE(acople.count(), 2);
        QCOMPARE(puente().estado().version, QStringLiteral("1.3.2"));
        QCOMPARE(puente().deck(2)->titulo, QStringLiteral("Dos"));
        // An unknown deck number gives an empty result. The number is the deck's own, as the
        // plugin reports it.
        QVERIFY(!puente().deck(3));
        QVERIFY(puente().conControles());
        QCOMPARE(puente().puerto(), int(plugin().puerto()));
        // The live positions got the state too.
        QCOMPARE(m_vdj->vivo.decks().size(), 2);
        // 40 is the position that estadoCon() gives to deck 1, so the value travelled from the
        // reply to the live object.
        QCOMPARE(m_vdj->vivo.posicion(1), 40.0);

        const auto pedidas = plugin().en(QStringLiteral("/estado"));
        QCOMPARE(pedidas.size(), 1);
        QVERIFY(pedidas.at(0).autorizada);
        QCOMPARE(pedidas.at(0).metodo, QStringLiteral("GET"));
        // The bridge must address the loopback by number and include the port in the Host header,
        // exactly as compared here.
        QCOMPARE(pedidas.at(0).cabeceras.value("host"), "127.0.0.1:" + QByteArray::number(plugin().puerto()));
        QVERIFY(m_log.contains(QStringLiteral("Plugin de VirtualDJ conectado (versión 1.3.2)")));
    }

    void virtualDJYaAbiertoAlArrancar()
    {
        m_vdj->procesos.simular(vdj, true);
        // Delivers the launch notice while the bridge is not yet started. It therefore has to find
        // out by asking the process table, not by waiting for a notice that has already gone by.
        QCoreApplication::processEvents();
        puente().arrancar();
        // True straight after arrancar(), before anything settles; being connected needs the first
        // reply and is checked after asentar().
        QVERIFY(puente().abierto());
        asentar();
        QVERIFY(puente().conectado());
    }

    void sondeaCadaSegundo()
    {
        conectar();
        QCOMPARE(puente().periodoEstado(), 1.0);
        // One millisecond short of the period there is still just the poll made on connecting; the
        // next step reaches the full second and brings the second one.
        avanzar(999ms);
        QCOMPARE(plugin().cuantas(QStringLiteral("/estado")), 1);
        avanzar(1ms);
        QCOMPARE(plugin().cuantas(QStringLiteral("/estado")), 2);
        // Two separate seconds, so that each poll has finished before the next is due: 2 + 2 = 4.
        avanzar(1s);
        avanzar(1s);
        QCOMPARE(plugin().cuantas(QStringLiteral("/estado")), 4);
        // No meters at the slow rate.
        QCOMPARE(plugin().cuantas(QStringLiteral("/vu")), 0);
    }

    void periodo_data()
    {
        QTest::addColumn<bool>("compa");
        QTest::addColumn<bool>("ancho");
        QTest::addColumn<bool>("mirando");
        QTest::addColumn<QString>("version");
        QTest::addColumn<double>("periodo");
        // The fast rate needs the companion on, wide and not in look-through; each row that breaks
        // one of these falls back to one second. The plugin version then decides between 30 and 20
        // polls a second.
        QTest::newRow("ancho 1.3.0") << true << true << false << "1.3.0" << 1.0 / 30.0;
        // 1.10.0 is newer than 1.3.0 but sorts before it as text, so this row fails if versions
        // are compared as strings.
        QTest::newRow("ancho 1.10.0") << true << true << false << "1.10.0" << 1.0 / 30.0;
        QTest::newRow("ancho 1.2.9") << true << true << false << "1.2.9" << 0.05;
        QTest::newRow("estrecho") << true << false << false << "1.3.2" << 1.0;
        QTest::newRow("mirando") << true << true << true << "1.3.2" << 1.0;
        QTest::newRow("sin compa") << false << true << false << "1.3.2" << 1.0;
    }
    void periodo()
    {
        QFETCH(bool, compa);
        QFETCH(bool, ancho);
        QFETCH(bool, mirando);
        QFETCH(QString, version);
        QFETCH(double, periodo);
        // Keeps the bridge from opening the companion by itself on launch. Otherwise the row
        // without a companion would end up with one.
        QSettings().setValue(QStringLiteral("compaConVDJ"), false);
        m_compa->enCompa = compa;
        m_compa->esAncho = ancho;
        m_compa->estaMirando = mirando;
        // Connected before the first poll, so the wait after it already follows the row's
        // switches.
        puente().companero.conectar(m_compa.get());
        conectar(estadoCon(version));
        QCOMPARE(puente().periodoEstado(), periodo);
        // One thirtieth of a second becomes 33 ms: after 32 ms there must be one poll, after 33 ms
        // two. For 0.05 the limits are 49 and 50 ms.
        const auto paso = std::chrono::milliseconds(qRound(periodo * 1000));
        avanzar(paso - 1ms);
        QCOMPARE(plugin().cuantas(QStringLiteral("/estado")), 1);
        avanzar(1ms);
        QCOMPARE(plugin().cuantas(QStringLiteral("/estado")), 2);
        // Disconnected, the rate falls back to once a second.
        plugin().fijarEstado(PluginVDJFalso::estado(version, {PluginVDJFalso::deck(1)}));
        // The reply now has a single deck, which is not enough to stay connected. A full second is
        // sure to include the next poll at any of the rates in the table.
        avanzar(1s);
        QVERIFY(!puente().conectado());
        QCOMPARE(puente().periodoEstado(), 1.0);
    }

    void medidoresEnElCompaneroAncho()
    {
        QSettings().setValue(QStringLiteral("compaConVDJ"), false);
        m_compa->enCompa = true;
        m_compa->esAncho = true;
        puente().companero.conectar(m_compa.get());
        // One general level and one per deck would not fit the check further down: nivel(2) is
        // expected to be 0.2, the second of these three values.
        plugin().fijarVu({0.1, 0.2, 0.3});
        conectar(estadoCon(QStringLiteral("1.3.0"), true, false));
        // Nothing plays: the meter loop only checks its conditions every 0.25 s.
        QVERIFY(!puente().medirVu());
        avanzar(250ms);
        QCOMPARE(plugin().cuantas(QStringLiteral("/vu")), 0);

        plugin().fijarEstado(estadoCon(QStringLiteral("1.3.0"), true, true));
        // 34 ms is just over one 33 ms period, so the poll that brings the sounding deck has been
        // made.
        avanzar(34ms);
        QVERIFY(puente().medirVu());
        // The meter loop may have just started one of its 0.25 s pauses, so this is the longest it
        // can take to notice that deck 1 sounds.
        avanzar(250ms);
        // The count so far depends on where in its pause the loop was, so only a minimum is asked.
        // The exact check is the single extra reading in the following 17 ms.
        const int vu = plugin().cuantas(QStringLiteral("/vu"));
        QVERIFY(vu >= 1);
        QVERIFY(m_vdj->vivo.vuVivo());
        QCOMPARE(m_vdj->vivo.nivel(2), 0.2);
        avanzar(17ms);
        QCOMPARE(plugin().cuantas(QStringLiteral("/vu")), vu + 1);

        // Look-through stops the meters.
        m_compa->estaMirando = true;
        // The answer follows the companion at once, with no clock step and no new poll in between.
        QVERIFY(!puente().medirVu());
    }

    void alCerrarseVirtualDJ()
    {
        conectar();
        // The refresh asked for by the start (VirtualDJ was not running then) has gone by.
        avanzar(2s);
        // Attached only now, so what the spies count comes from the closing alone.
        QSignalSpy biblioteca(&puente(), &PuenteVDJ::refrescarBiblioteca);
        QSignalSpy decks(&puente(), &PuenteVDJ::decksVistos);
        m_vdj->procesos.simular(vdj, false);
        asentar();
        QVERIFY(!puente().abierto());
        QVERIFY(!puente().conectado());
        QVERIFY(puente().estado().decks.isEmpty());
        // Closing sends one empty deck list, so listeners do not keep showing decks of a program
        // that is gone.
        QCOMPARE(decks.count(), 1);
        QVERIFY(decks.last().at(0).value<QList<DeckVDJ>>().isEmpty());
        QVERIFY(m_vdj->vivo.decks().isEmpty());
        // Zero means that the discovery data was dropped; after the next launch the plugin may
        // have another port.
        QCOMPARE(puente().puerto(), 0);
        const int antes = plugin().recibidas().size();
        // The library refresh waits two seconds after closing: nothing at 1999 ms, one signal at
        // 2000 ms.
        avanzar(1999ms);
        QCOMPARE(biblioteca.count(), 0);
        avanzar(1ms);
        QCOMPARE(biblioteca.count(), 1);
        QCOMPARE(biblioteca.at(0).at(0).toBool(), false);
        avanzar(10s);
        QCOMPARE(plugin().recibidas().size(), antes);
    }

    void sinIndiceNoRefresca()
    {
        // Written before the bridge starts. With this setting off, closing VirtualDJ asks for no
        // refresh, and the three seconds below go past the usual two-second delay.
        QSettings().setValue(QStringLiteral("vdj.activo"), false);
        QSignalSpy biblioteca(&puente(), &PuenteVDJ::refrescarBiblioteca);
        conectar();
        m_vdj->procesos.simular(vdj, false);
        asentar();
        avanzar(3s);
        QCOMPARE(biblioteca.count(), 0);
    }

    void tokenEquivocado()
    {
        conectar();
        // Changes what the plugin accepts but leaves the discovery file as it was, so the bridge
        // goes on sending the old token.
        plugin().cambiarToken(QStringLiteral("otro-token-91c2"));
        m_tokens << plugin().token();
        avanzar(1s);
        QVERIFY(!puente().conectado());
        // A refusal clears the port, which makes the next poll read the discovery file again. That
        // is how the new token is picked up later without a restart.
        QCOMPARE(puente().puerto(), 0);
        QVERIFY(m_log.contains(QStringLiteral("Plugin de VirtualDJ sin respuesta: estado 401")));
        // The old discovery file still gives the old token: refused again, nothing else happens.
        avanzar(1s);
        QVERIFY(!puente().conectado());
        QVERIFY(!plugin().en(QStringLiteral("/estado")).last().autorizada);
        // The plugin writes its new token: the next poll reads it and connects.
        plugin().escribirDescubrimiento();
        avanzar(1s);
        QVERIFY(puente().conectado());
        QVERIFY(plugin().en(QStringLiteral("/estado")).last().autorizada);
    }

    // A plugin that accepts the connection and never answers: the window keeps running, and after
    // the 2 s limit the link shows as not answering.
    void pluginColgado()
    {
        conectar();
        plugin().fijarModo(PluginVDJFalso::Modo::colgar);
        int latidos = 0;
        QTimer ventana;
        // A real timer that ticks every 10 ms in the same event loop. If the bridge blocked while
        // waiting for the plugin, the ticks would stop.
        connect(&ventana, &QTimer::timeout, this, [&latidos] { ++latidos; });
        ventana.start(10);
        QElapsedTimer cronometro;
        cronometro.start();
        // The clock is moved directly because avanzar() would also wait for the request to end,
        // and this one stays open until its time limit.
        m_reloj->avanzar(1s);
        QTRY_VERIFY(plugin().conexiones() > 0);
        // Once the connection has reached the plugin, the link still counts as good: waiting alone
        // is not a failure, only the expired limit is.
        QVERIFY(puente().conectado());
        QTRY_VERIFY(!puente().conectado());
        const qint64 ms = cronometro.elapsed();
        // The lower bound is looser than the 2 s limit to allow for timer tolerance, yet high
        // enough to show that the bridge really waited.
        QVERIFY2(ms >= 1500, qPrintable(QString::number(ms)));
        // In 2000 ms about 200 ticks are due and more than 50 are asked for, a quarter, so a slow
        // machine passes but a blocked loop does not.
        QVERIFY2(latidos > ms / 10 / 4, qPrintable(QString::number(latidos)));
        QCOMPARE(puente().puerto(), 0);
        // The expired request has to be finished, not just ignored, or hung requests would add up
        // with each poll.
        QCOMPARE(puente().peticionesEnCurso(), 0);
    }

    void pluginCierraLaConexion()
    {
        conectar();
        plugin().fijarModo(PluginVDJFalso::Modo::cortar);
        QSignalSpy conectado(&puente(), &PuenteVDJ::conectadoChanged);
        avanzar(1s);
        QVERIFY(plugin().conexiones() > 0);
        QVERIFY(!puente().conectado());
        // Read before the plugin recovers: losing the link is reported once.
        QCOMPARE(conectado.count(), 1);
        QCOMPARE(puente().puerto(), 0);
        plugin().fijarModo(PluginVDJFalso::Modo::normal);
        // A dropped connection does not end the polling; the next one, a second later, finds the
        // plugin answering and connects again.
        avanzar(1s);
        QVERIFY(puente().conectado());
    }

    void unFalloReleeElArchivo()
    {
        conectar();
        // The plugin answers 503 once, then starts again elsewhere.
        plugin().fijarModo(PluginVDJFalso::Modo::estado, 503);
        // An HTTP error counts as a failed request even though the plugin did answer, so the link
        // goes down and the port is forgotten.
        avanzar(1s);
        QVERIFY(!puente().conectado());
        QCOMPARE(puente().puerto(), 0);
        // A second plugin with its own port and token. The bridge is not told about it directly,
        // so connecting to it requires reading the discovery file anew.
        PluginVDJFalso otro;
        QVERIFY(otro.escuchar(QStringLiteral("segundo-token-55")));
        m_tokens << otro.token();
        avanzar(1s);
        QVERIFY(puente().conectado());
        QCOMPARE(puente().puerto(), int(otro.puerto()));
        QCOMPARE(otro.cuantas(QStringLiteral("/estado")), 1);
        // VirtualDJ is closed before `otro` goes out of scope, so the bridge has no more polls to
        // send to a server that no longer exists.
        m_vdj->procesos.simular(vdj, false);
        asentar();
    }

    void unSoloDeckNoConecta()
    {
        conectar();
        const EstadoVDJ antes = puente().estado();
        QSignalSpy decks(&puente(), &PuenteVDJ::decksVistos);
        // A well-formed reply with too few decks: the link goes down, but the last good state
        // stays and no deck list is sent out.
        plugin().fijarEstado(PluginVDJFalso::estado(QStringLiteral("1.3.2"), {PluginVDJFalso::deck(1)}));
        avanzar(1s);
        QVERIFY(!puente().conectado());
        QCOMPARE(puente().estado(), antes);
        QCOMPARE(decks.count(), 0);
        // Unlike a failed request, an answer that cannot be used keeps the port, since the plugin
        // was found where the file says.
        QCOMPARE(puente().puerto(), int(plugin().puerto()));
        // Cut JSON is handled in the same way as the single deck: not connected, previous state
        // kept.
        plugin().fijarEstadoCrudo(R"({"version":"1.3.2","decks":[)");
        avanzar(1s);
        QVERIFY(!puente().conectado());
        QCOMPARE(puente().estado(), antes);
    }

    void archivoDeDescubrimiento_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("conecta");
        // The content is a template: %1 becomes the port and %2 a filler of 100 KiB. The word
        // "texto" selects the fake plugin's own writer with the port as a string, and an empty
        // content means no file.
        QTest::newRow("puerto como texto") << QByteArray("texto") << true;
        QTest::newRow("token vacio") << QByteArray(R"({"port":%1,"token":""})") << false;
        QTest::newRow("no es json") << QByteArray("port=%1") << false;
        QTest::newRow("no existe") << QByteArray() << false;
        // Well-formed JSON with the real port, so it is the size that has to make the bridge
        // refuse it.
        QTest::newRow("enorme") << QByteArray(R"({"port":%1,"token":"prueba-token-7f3a","x":"%2"})") << false;
    }
    void archivoDeDescubrimiento()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, conecta);
        const QString archivo = PluginVDJFalso::archivoDescubrimiento();
        // Removes the file left by the setup; otherwise the rows without one would connect through
        // it.
        QFile::remove(archivo);
        if (contenido == "texto") {
            plugin().escribirDescubrimiento(plugin().puerto(), plugin().token(), true);
        } else if (!contenido.isEmpty()) {
            QByteArray c = contenido;
            c.replace("%1", QByteArray::number(plugin().puerto()));
            c.replace("%2", QByteArray(100 * 1024, 'x'));
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(c);
        }
        puente().arrancar();
        abrirVDJ();
        // Gives the bridge a second attempt, so a row that must not connect is checked on more
        // than the first poll.
        avanzar(1s);
        QCOMPARE(puente().conectado(), conecta);
        // Without a usable file nothing goes out at all.
        if (!conecta)
            QCOMPARE(plugin().recibidas().size(), 0);
    }

    // A redirect from whatever answers on the port would carry the token elsewhere: it is not
    // followed.
    void redireccionNoSeSigue()
    {
        ServicioFalso otro;
        QVERIFY(otro.escuchar());
        // The target answers with a valid state. If the redirect were followed, the bridge would
        // connect and the request would show up in `otro`.
        otro.ruta(QStringLiteral("GET"), QStringLiteral("/estado"), RespuestaFalsa::json(estadoCon(QStringLiteral("1.3.2"))));
        conectar();
        // The name localhost differs from the numeric address the bridge uses, so the redirect
        // leads to another host as well as another port.
        plugin().redirigirA(otro.url(QStringLiteral("/estado"), QStringLiteral("localhost")));
        avanzar(1s);
        avanzar(1s);
        QVERIFY(!puente().conectado());
        QCOMPARE(otro.recibidas().size(), 0);
    }

    void dosAvisosDeArranque()
    {
        m_compa->conVentana = true;
        puente().companero.conectar(m_compa.get());
        QSignalSpy acople(&puente(), &PuenteVDJ::enlaceCambiado);
        conectar();
        QCOMPARE(m_compa->entradas, 1);
        QVERIFY(puente().compaAutomatico());
        // Baselines taken after the first launch, so the checks below count only what the second
        // notice causes.
        const int acoples = acople.count();
        const int pedidas = plugin().cuantas(QStringLiteral("/estado"));
        abrirVDJ();
        QCOMPARE(acople.count(), acoples + 1);
        // The companion is on already: not opened again; loops started afresh (one new poll at once).
        QCOMPARE(m_compa->entradas, 1);
        QCOMPARE(plugin().cuantas(QStringLiteral("/estado")), pedidas + 1);
        QVERIFY(puente().conectado());
        // Only the fresh loop is left: one poll a second.
        avanzar(1s);
        // One poll from the restart and one from the second that has passed. A surviving first
        // loop would have added a third.
        QCOMPARE(plugin().cuantas(QStringLiteral("/estado")), pedidas + 2);
    }

    void companeroAutomatico_data()
    {
        QTest::addColumn<QVariant>("ajuste");
        QTest::addColumn<bool>("abiertoAntes");
        QTest::addColumn<int>("entradas");
        QTest::addColumn<int>("salidas");
        // An invalid QVariant means that the setting is not written, so this row shows the
        // default: the companion opens with VirtualDJ and closes with it.
        QTest::newRow("por defecto") << QVariant() << false << 1 << 1;
        QTest::newRow("ajuste texto") << QVariant(QStringLiteral("true")) << false << 1 << 1;
        // A number is no clear yes or no for this setting, and the expected result is the default,
        // on.
        QTest::newRow("ajuste raro") << QVariant(5) << false << 1 << 1;
        QTest::newRow("ajuste apagado") << QVariant(false) << false << 0 << 0;
        // A companion the user had open is neither opened nor closed by the bridge; only one it
        // opened itself is closed again.
        QTest::newRow("abierto por el usuario") << QVariant() << true << 0 << 0;
    }
    void companeroAutomatico()
    {
        QFETCH(QVariant, ajuste);
        QFETCH(bool, abiertoAntes);
        QFETCH(int, entradas);
        QFETCH(int, salidas);
        if (ajuste.isValid())
            QSettings().setValue(QStringLiteral("compaConVDJ"), ajuste);
        m_compa->enCompa = abiertoAntes;
        puente().companero.conectar(m_compa.get());
        conectar();
        QCOMPARE(m_compa->entradas, entradas);
        // The flag marks a companion opened by the bridge, which is what later decides whether
        // closing VirtualDJ also closes it.
        QCOMPARE(puente().compaAutomatico(), entradas == 1);
        m_vdj->procesos.simular(vdj, false);
        asentar();
        QCOMPARE(m_compa->salidas, salidas);
        // The flag is down in all rows once VirtualDJ is closed. The last check then expects two
        // re-placements for a companion the user had open, one for a companion the bridge opened
        // and none when it stayed off.
        QVERIFY(!puente().compaAutomatico());
        // Re-placed on each change while the companion is on.
        QCOMPARE(m_compa->recolocadas, (entradas == 1 || abiertoAntes) ? (abiertoAntes ? 2 : 1) : 0);
    }

    void sinVentanaReintenta()
    {
        m_compa->conVentana = false;
        puente().companero.conectar(m_compa.get());
        puente().arrancar();
        abrirVDJ();
        // The first look for a window happens on launch, with no clock step.
        QCOMPARE(m_compa->consultas, 1);
        // Twelve steps make 8.4 s, more than the retries last. The total of nine queries is the
        // first one plus eight retries, so the bridge does give up in the end.
        for (int i = 0; i < 12; ++i)
            avanzar(700ms);
        QCOMPARE(m_compa->consultas, 9);
        QCOMPARE(m_compa->entradas, 0);
        QVERIFY(!puente().compaAutomatico());
    }

    void ventanaVisibleSirve()
    {
        m_compa->conVentana = false;
        puente().companero.conectar(m_compa.get());
        // The companion reports no window of its own, but a visible top-level window of the
        // application is accepted in its place, so the companion opens at once without a retry.
        QWindow visible;
        visible.resize(200, 100);
        visible.show();
        puente().arrancar();
        abrirVDJ();
        QCOMPARE(m_compa->entradas, 1);
        QVERIFY(puente().compaAutomatico());
    }

    void deckMaster_data()
    {
        QTest::addColumn<int>("master");
        QTest::addColumn<QString>("suenan");  // per deck: s sounding and audible, m sounding but muted, - stopped
        QTest::addColumn<int>("elegido");
        QTest::newRow("master suena") << 1 << "sm" << 1;
        // A stopped master hands over to a deck that sounds, even a muted one as in the next row,
        // but an audible deck goes before a muted one whatever their order.
        QTest::newRow("master parado, B audible") << 1 << "-s" << 2;
        QTest::newRow("master parado, B muda") << 1 << "-m" << 2;
        QTest::newRow("audible antes que muda") << 3 << "ms" << 2;
        QTest::newRow("nadie") << 1 << "--" << 0;
        // Master 0 matches no deck, so the choice falls to what is sounding.
        QTest::newRow("master desconocido") << 0 << "s-" << 1;
    }
    void deckMaster()
    {
        QFETCH(int, master);
        QFETCH(QString, suenan);
        QFETCH(int, elegido);
        QJsonArray decks;
        for (int i = 0; i < suenan.size(); ++i) {
            QJsonObject d = PluginVDJFalso::deck(i + 1, QStringLiteral("T"), {}, QStringLiteral("/%1.mp3").arg(i + 1),
                                                 suenan.at(i) != u'-', 10, 100);
            // Replaces the fake's value so that sounding and audible can differ: "m" sounds but is
            // not audible, "-" is neither.
            d.insert(QStringLiteral("audible"), suenan.at(i) == u's');
            decks.append(d);
        }
        conectar(PluginVDJFalso::estado(QStringLiteral("1.3.2"), decks, master));
        const auto d = puente().deckMaster();
        // No chosen deck is turned into 0, the value the table uses for nobody.
        QCOMPARE(d ? d->deck : 0, elegido);
    }

    void alAireYLatido()
    {
        QSettings().setValue(QStringLiteral("compaConVDJ"), false);
        m_compa->enCompa = true;
        m_compa->esAncho = true;
        puente().companero.conectar(m_compa.get());
        QSignalSpy latido(&puente(), &PuenteVDJ::latido);
        QSignalSpy empezo(&puente(), &PuenteVDJ::empezoEnAire);
        QSignalSpy alAire(&puente(), &PuenteVDJ::enAire);
        // Position 29 lies one second below the mark at which `enAire` starts, so the first beats
        // signal the new file but not that it is on air.
        QJsonObject a = PluginVDJFalso::deck(1, QStringLiteral("Uno"), {}, QStringLiteral("/uno.mp3"), true, 29, 200);
        conectar(PluginVDJFalso::estado(QStringLiteral("1.3.2"), {a, PluginVDJFalso::deck(2)}));
        QCOMPARE(latido.count(), 1);
        QCOMPARE(empezo.count(), 1);
        QCOMPARE(empezo.at(0).at(0).value<DeckVDJ>().ruta, QStringLiteral("/uno.mp3"));
        QCOMPARE(alAire.count(), 0);
        QCOMPARE(puente().sonandoRuta(), QStringLiteral("/uno.mp3"));
        // 30 polls a second, but the slow logic at most every 0.9 s.
        for (int i = 0; i < 26; ++i)
            avanzar(34ms);
        // 26 steps of 34 ms make 884 ms, still under 0.9 s. The 27th reaches 918 ms and lets the
        // slow logic run a second time.
        QCOMPARE(latido.count(), 1);
        avanzar(34ms);
        QCOMPARE(latido.count(), 2);
        QCOMPARE(alAire.count(), 0);
        // Moves the deck to exactly 30, which must already count as on air. The 27 steps that
        // follow again last 918 ms, enough for one more beat.
        a.insert(QStringLiteral("posicion"), 30);
        plugin().fijarEstado(PluginVDJFalso::estado(QStringLiteral("1.3.2"), {a, PluginVDJFalso::deck(2)}));
        for (int i = 0; i < 27; ++i)
            avanzar(34ms);
        QCOMPARE(alAire.count(), 1);
        QCOMPARE(alAire.at(0).at(0).value<DeckVDJ>().deck, 1);
        // Same file: the karaoke start is not signalled again; another file is.
        QCOMPARE(empezo.count(), 1);
        a.insert(QStringLiteral("ruta"), QStringLiteral("/otro.mp3"));
        plugin().fijarEstado(PluginVDJFalso::estado(QStringLiteral("1.3.2"), {a, PluginVDJFalso::deck(2)}));
        for (int i = 0; i < 27; ++i)
            avanzar(34ms);
        // The new file brings a second start signal. The position is still 30, so it is also on
        // air at the same beat.
        QCOMPARE(empezo.count(), 2);
        QCOMPARE(alAire.count(), 2);
    }

    // The system clock set back an hour does not hold the slow logic for an hour.
    void relojAtrasado()
    {
        QSignalSpy latido(&puente(), &PuenteVDJ::latido);
        conectar();
        QCOMPARE(latido.count(), 1);
        // The time since the last beat is now about minus one hour. Taken simply as less than 0.9
        // s, it would silence the slow logic until the clock caught up.
        m_reloj->avanzar(-1h);
        // The repeated launch notice starts the loops afresh and polls at once, so the test need
        // not wait for timers set before the clock went back.
        abrirVDJ();
        QCOMPARE(latido.count(), 2);
        m_reloj->avanzar(1h);
    }

    void cambioSoloDeValoresVivos()
    {
        conectar();
        QSignalSpy cambiado(&puente(), &PuenteVDJ::cambiado);
        QSignalSpy decks(&puente(), &PuenteVDJ::decksVistos);
        QJsonObject e = estadoCon(QStringLiteral("1.3.2"));
        e.insert(QStringLiteral("crossfader"), 0.9);
        plugin().fijarEstado(e);
        avanzar(1s);
        // The crossfader is a live value: it is stored and the deck list goes out with the poll,
        // but `cambiado` stays quiet so that listeners do not redo their work for each fader move.
        QCOMPARE(cambiado.count(), 0);
        QCOMPARE(decks.count(), 1);
        QCOMPARE(puente().estado().crossfader, 0.9);
        // Automix is not among the live values, so this difference alone, with the crossfader left
        // at 0.9, must raise the signal.
        e.insert(QStringLiteral("automix"), true);
        plugin().fijarEstado(e);
        avanzar(1s);
        QCOMPARE(cambiado.count(), 1);
    }

    void sinMezcladorNoHayControles()
    {
        // The link itself is up, as conectar() checks; what is missing without the mixer fields is
        // only the offer of controls.
        conectar(estadoCon(QStringLiteral("1.2.7"), false));
        QVERIFY(!puente().conControles());
    }

    void ponerPruebaSoloEnGuion()
    {
        EstadoVDJ e;
        e.version = QStringLiteral("9.9.9");
        // With no script source connected the call must have no effect at all: the link stays down
        // and the version stays empty.
        puente().ponerPrueba(e);
        QVERIFY(!puente().conectado());
        QCOMPARE(puente().estado().version, QString());
        struct Guion final : GuionEnCurso
        {
            bool activo = true;
            bool enGuion() const override { return activo; }
        } guion;
        // From here on the bridge can ask whether a script is running, and the answer is yes.
        puente().guion.conectar(&guion);
        QSignalSpy cambiado(&puente(), &PuenteVDJ::cambiado);
        puente().ponerPrueba(e);
        // The test state is taken as connected although it has no decks and no plugin was
        // contacted, and it is announced like a real change.
        QVERIFY(puente().conectado());
        QCOMPARE(puente().estado().version, QStringLiteral("9.9.9"));
        QCOMPARE(cambiado.count(), 1);
    }
};

VRLN_TEST_MAIN(TstPuenteVDJ)
#include "tst_puentevdj.moc"
