/*
 * Checks how the store of likes keeps in step with the service: when a pass starts, how pending
 * changes are delivered, and how the pulled list is merged. A pass first delivers the pending
 * changes in order, then pulls with the mark of the last pull. Tests write a starting state to
 * disk, open the store over it, and move the bench's clock by hand, so waits of minutes take no
 * real time. The results are then compared in several places: the requests received, the store in
 * memory and its file. cleanup() lets any running pass end before the store goes.
 */
#include "app/estadovecinos.h"
#include "app/red.h"
#include "banco_megusta.h"
#include "base/anotar.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/textos.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The delivery addresses are this one plus a last segment, and rutas() relies on that to tell them
// apart.
const QString kTraer = ServicioMeGustaFalso::kBase + QStringLiteral("/app/megusta");
const QString kPoner = kTraer + QStringLiteral("/poner");
const QString kQuitar = kTraer + QStringLiteral("/quitar");

// The default date is the same as in item(), so a like and the stored item for one id match unless
// a test gives other dates.
MeGusta::Cambio like(const QString& id, double fecha = 1)
{
    return MeGusta::Cambio{true, prueba::clave(id), prueba::pool(id), fecha};
}

// An unlike has no track: its key is all that is delivered.
MeGusta::Cambio unlike(const QString& id, double fecha = 1)
{
    return MeGusta::Cambio{false, prueba::clave(id), std::nullopt, fecha};
}

MeGusta::Item item(const QString& id, double fecha = 1)
{
    return MeGusta::Item{prueba::pool(id), fecha};
}

// A store with these pool tracks liked, these changes pending and this mark.
MeGusta::Disco disco(const QStringList& gustan, const QList<MeGusta::Cambio>& pendientes = {}, double ahora = 0)
{
    MeGusta::Disco d;
    for (const QString& id : gustan)
        d.items.insert(prueba::clave(id), item(id));
    // Pending changes aren't checked against the liked tracks, so a test that wants a pending like
    // to be listed as well must name it in both.
    d.pendientes = pendientes;
    d.ahora = ahora;
    return d;
}

// Cuts the five characters of "pool:", so "pool:A" gives "A". It expects keys with that prefix and
// doesn't check for it.
QStringList ids(const QStringList& claves)
{
    QStringList r;
    for (const QString& c : claves)
        r << c.mid(5);
    return r;
}

} // namespace

// The likes' sync against the service's fake: when passes run and that they run one at a time,
// what a delivery sends and what each answer does, the pull and its merge, and another member's
// list on the service.
class TstSincMeGusta : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Made before the bench and dropped after it, so it is still there for the store's last save.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoMeGusta> m_b;
    QStringList m_registro;

    // Valid only after abrir() or crear(): before that, and once a test has dropped the store, the
    // pointer is null. cleanup() asks for that reason.
    MeGusta& mg() { return *m_b->mg; }
    ServicioMeGustaFalso& web() { return m_b->web; }
    // Starts a test from a known file: writes it, waits for the store to read it, then forgets the
    // requests made so far so that the counts begin at zero.
    void abrir(const MeGusta::Disco& d)
    {
        MeGusta::Disco conDueno = d;
        // 7 is the member the bench signs in, as the token check in formaDeLaEntrega shows. The
        // likes on disk have to be that member's own.
        conDueno.dueno = 7;
        m_b->escribirDisco(conDueno);
        QVERIFY(m_b->abrir());
        m_servicio.olvidarRecibidas();
    }
    // The likes' paths the store asked for, in order: "traer", "poner", "quitar" (the session's own
    // heartbeat goes on beside them).
    QStringList rutas() const
    {
        // Takes the part after the slash: ".../megusta/poner" gives "poner". Other requests are
        // dropped, so a heartbeat can't upset an expected order.
        QStringList r;
        for (const PeticionRecibida& p : m_servicio.recibidas()) {
            if (p.ruta == kTraer)
                r << QStringLiteral("traer");
            else if (p.ruta.startsWith(kTraer + u'/'))
                r << p.ruta.mid(kTraer.size() + 1);
        }
        return r;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    // The brake is shared by the whole process, so one left on by an earlier test would silently
    // stop this one's requests.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoMeGusta>(m_servicio);
        QVERIFY(m_b->leida);
        FrenoServidor::shared().reiniciar();
        m_registro.clear();
        // Keeps the log lines for the tests that count them. The function captures this object, so
        // cleanup() takes it out again.
        fijarDestinoAnotar([this](const QString& t) { m_registro << t; });
    }
    void cleanup()
    {
        fijarDestinoAnotar(nullptr);
        // Holding is turned off before the release. Otherwise the next request of the same pass
        // would be held in turn, and the wait below would never see the pass end.
        web().retenerTraer = false;
        web().retenerPoner = false;
        web().retenerQuitar = false;
        m_servicio.soltarRetenidas();
        // One test drops the store itself, so there may be nothing to wait for.
        if (m_b->mg) {
            QTRY_VERIFY(!mg().sincronizando());
            // A save may still be running after the pass; it has to end before the temporary home
            // is removed.
            QVERIFY(prueba::terminar(mg().esperarGuardado()));
        }
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_hogar.reset();
        FrenoServidor::shared().reiniciar();
    }

    // --- When passes run ---------------------------------------------------------------------------

    void disparadores_data()
    {
        // The wait is in milliseconds of the bench's clock, not of real time.
        QTest::addColumn<QString>("disparador");
        QTest::addColumn<int>("espera");
        QTest::newRow("arrancar: al momento") << "arrancar" << 0;
        // "reloj" has no branch in the test: moving the clock is all that row does.
        QTest::newRow("cada 180 s desde que se crea") << "reloj" << 180'000;
        QTest::newRow("un cambio: 1 s") << "cambio" << 1000;
        QTest::newRow("el programa se activa: 0,5 s") << "activa" << 500;
        QTest::newRow("vuelve la red: 1 s") << "red" << 1000;
    }
    void disparadores()
    {
        QFETCH(QString, disparador);
        QFETCH(int, espera);
        abrir({});
        if (disparador == QLatin1String("arrancar"))
            mg().arrancar();
        else if (disparador == QLatin1String("cambio"))
            mg().poner(prueba::temas({"A"}), false);
        else if (disparador == QLatin1String("activa"))
            Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        else if (disparador == QLatin1String("red")) {
            // The network has to go before it can come back; it is the return that starts the
            // wait.
            m_b->nucleo.red.alCambiarRuta(false);
            m_b->nucleo.red.alCambiarRuta(true);
        }
        if (espera > 0) {
            // Stops one millisecond short and checks that nothing was sent, then adds the last
            // one. For a change that is 999 ms and 1 ms, so a wait that is too short fails as
            // surely as one that is too long.
            m_b->reloj.avanzar(std::chrono::milliseconds(espera - 1));
            // Real time, so that a request sent too early has a chance to reach the service and be
            // seen.
            QTest::qWait(30);
            QCOMPARE(web().desdes.size(), 0);
            m_b->reloj.avanzar(1ms);
        }
        QTRY_COMPARE(web().desdes.size(), 1);
        QTRY_VERIFY(!mg().sincronizando());
        // A second look after the pass: one trigger must not lead to two pulls.
        QTest::qWait(30);
        QTRY_COMPARE(web().desdes.size(), 1);
    }

    void nadaSinSesionOSinRed_data()
    {
        QTest::addColumn<bool>("dentro");
        QTest::addColumn<bool>("red");
        QTest::newRow("sin sesión") << false << true;
        QTest::newRow("sin red") << true << false;
    }
    void nadaSinSesionOSinRed()
    {
        QFETCH(bool, dentro);
        QFETCH(bool, red);
        // One like is pending, so there is something to send and the silence below means
        // something.
        abrir(disco({}, {like(QStringLiteral("A"))}));
        if (!dentro)
            m_b->cuenta->salir();
        m_b->nucleo.red.alCambiarRuta(red);
        // The pass still ends normally; it just sends nothing.
        QVERIFY(m_b->sincronizar());
        // A whole period goes by, so the regular pass is shown to respect the same conditions as
        // the one asked for by hand.
        m_b->reloj.avanzar(MeGusta::kCadaSinc);
        QTest::qWait(50);
        QCOMPARE(rutas(), QStringList());
        QVERIFY(!mg().sincronizando());
        // The like isn't lost: it stays pending until it can be delivered.
        QCOMPARE(mg().pendientes().size(), 1);
    }

    // A pass waiting for a read that never ends finishes when the store goes, and so does any other
    // wait for the read; neither is left parked (under the leak check its frame would be lost).
    void laPasadaQueEsperaLaLecturaAcabaConElAlmacen()
    {
        // Only creates the store, without waiting for its file as abrir() does, so both futures
        // below start out waiting.
        m_b->crear();
        auto pasada = mg().sincronizar();
        auto carga = mg().esperarCarga();
        QTest::qWait(20);
        QVERIFY(!pasada.isReady());
        QVERIFY(!carga.isReady());
        // Destroying the store has to finish both futures.
        m_b->mg.reset();
        QVERIFY(pasada.isReady());
        // The wait ends with false, meaning that the list was never read.
        QCOMPARE(prueba::terminar(std::move(carga)), std::optional<bool>(false));
        QCOMPARE(rutas(), QStringList());
    }

    // Each change starts the 1 s wait again. The likes fall at 0, 400 and 900 ms, so the pass
    // comes at 1900 ms, not at 1000.
    void tresLikesRapidosUnaPasada()
    {
        abrir({});
        mg().poner(prueba::temas({"A"}), false);
        m_b->reloj.avanzar(400ms);
        mg().poner(prueba::temas({"B"}), false);
        m_b->reloj.avanzar(500ms);
        mg().poner(prueba::temas({"C"}), false);
        // Brings the clock to 1899 ms, one short of a full second since the last like.
        m_b->reloj.avanzar(999ms);
        QTest::qWait(30);
        QCOMPARE(m_servicio.recibidas().size(), 0);
        m_b->reloj.avanzar(1ms);
        QTRY_COMPARE(rutas(), prueba::textos({"poner", "traer"}));
        // The three likes go in a single batch, in the order they were made.
        QCOMPARE(ServicioMeGustaFalso::claves(web().ponerRecibidas.at(0)), prueba::textos({"pool:A", "pool:B", "pool:C"}));
    }

    // A pass asked for while one runs makes exactly one more exchange, and the published flags
    // follow the pass (the playlists' own flag is theirs).
    void unaPasadaALaVez()
    {
        abrir({});
        // Holding the pull keeps the first pass open while the others are asked for.
        web().retenerTraer = true;
        QSignalSpy banderas(&mg(), &MeGusta::sincronizandoChanged);
        mg().arrancar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QVERIFY(mg().sincronizando());
        QVERIFY(m_b->nucleo.estado.sincronizandoMeGusta());
        QVERIFY(!m_b->nucleo.estado.sincronizando());
        // These return while the first pass is still held, so asking again neither starts a second
        // exchange nor waits for the first to end.
        QVERIFY(m_b->sincronizar());
        QVERIFY(m_b->sincronizar());
        mg().arrancar();
        QCOMPARE(web().desdes.size(), 1);
        // Turned off before the release so that the follow-up pull isn't held too.
        web().retenerTraer = false;
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!mg().sincronizando());
        // Three more passes were asked for, yet there is only one extra pull: requests made during
        // a pass are merged into one.
        QCOMPARE(web().desdes.size(), 2);
        // One change to on and one to off. The flag doesn't flicker between the two exchanges.
        QCOMPARE(banderas.size(), 2);
        QVERIFY(!m_b->nucleo.estado.sincronizandoMeGusta());
    }

    // A pass asked for later never cuts the running one short: a batch the service took is never
    // sent again.
    void programarNoCortaLaPasada()
    {
        abrir({});
        // Keeps the batch with A on its way, the moment when a cut would do harm: the service
        // might have taken A while the store still had it as pending.
        web().retenerPoner = true;
        mg().poner(prueba::temas({"A"}), false);
        m_b->reloj.avanzar(1s);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // B is added while A is in flight, so it can't be part of that batch.
        mg().poner(prueba::temas({"B"}), false);
        // Both waits, 1 s for the change and 0.5 s for the activation, run out while the pass is
        // still held.
        m_b->reloj.avanzar(1s);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        m_b->reloj.avanzar(500ms);
        QTest::qWait(30);
        web().retenerPoner = false;
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!mg().sincronizando());
        QCOMPARE(web().ponerRecibidas.size(), 2);
        QCOMPARE(ServicioMeGustaFalso::claves(web().ponerRecibidas.at(0)), prueba::textos({"pool:A"}));
        QCOMPARE(ServicioMeGustaFalso::claves(web().ponerRecibidas.at(1)), prueba::textos({"pool:B"}));
        // B goes right after A, before the first pull. The pass asked for meanwhile finds nothing
        // to deliver, so it only pulls.
        QCOMPARE(rutas(), prueba::textos({"poner", "poner", "traer", "traer"}));
        QVERIFY(mg().pendientes().isEmpty());
    }

    // --- Delivery ----------------------------------------------------------------------------------

    void entregaPorTandas()
    {
        MeGusta::Disco d;
        // 1200 changes at 500 a batch make 500, 500 and 200. The item's date equals the change's,
        // so both describe the same like.
        for (int i = 0; i < 1200; ++i) {
            const QString id = QString::number(i);
            d.items.insert(prueba::clave(id), item(id, i));
            d.pendientes.append(like(id, i));
        }
        abrir(d);
        web().retenerPoner = true;
        mg().arrancar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // A save after each batch the service took.
        for (const int quedan : {700, 200}) {
            m_servicio.soltarRetenidas();
            // The next batch is held again, so the file is read in the middle of the pass and not
            // after its final save.
            QTRY_COMPARE(m_servicio.retenidas(), 1);
            // Read straight from the file: if the program ended here, the batches already taken
            // wouldn't be sent again next time.
            QTRY_COMPARE(MeGusta::Disco::leer(prueba::leer(BancoMeGusta::archivo())).pendientes.size(), quedan);
        }
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!mg().sincronizando());
        QCOMPARE(rutas(), prueba::textos({"poner", "poner", "poner", "traer"}));
        QCOMPARE(web().ponerRecibidas.size(), 3);
        QCOMPARE(web().ponerRecibidas[0].size(), 500);
        QCOMPARE(web().ponerRecibidas[1].size(), 500);
        QCOMPARE(web().ponerRecibidas[2].size(), 200);
        // The second batch begins at 500, the first one left out of 0 to 499, so the order is kept
        // across batches.
        QCOMPARE(ServicioMeGustaFalso::claves(web().ponerRecibidas[1]).first(), prueba::clave(QStringLiteral("500")));
        QVERIFY(mg().pendientes().isEmpty());
        QCOMPARE(m_b->enDisco().pendientes.size(), 0);
        QCOMPARE(mg().cuantos(), 1200);
    }

    // A batch ends where the kind of change does. Joining the two likes would move C ahead of the
    // unlike of B and lose the order in which the member made them.
    void ordenDeLikesYUnlikes()
    {
        MeGusta::Disco d;
        d.items.insert(prueba::clave(QStringLiteral("A")), item(QStringLiteral("A")));
        d.items.insert(prueba::clave(QStringLiteral("C")), item(QStringLiteral("C")));
        d.pendientes = {like(QStringLiteral("A")), unlike(QStringLiteral("B")), like(QStringLiteral("C"))};
        abrir(d);
        QVERIFY(m_b->sincronizar());
        QCOMPARE(rutas(), prueba::textos({"poner", "quitar", "poner", "traer"}));
        QCOMPARE(ServicioMeGustaFalso::claves(web().ponerRecibidas.at(0)), prueba::textos({"pool:A"}));
        QCOMPARE(web().quitarRecibidas, (QList<QStringList>{prueba::textos({"pool:B"})}));
        QCOMPARE(ServicioMeGustaFalso::claves(web().ponerRecibidas.at(1)), prueba::textos({"pool:C"}));
    }

    // "z" is the Base64 of raw DEFLATE of a JSON array of tracks, each with its date as a whole
    // number; "claves" the keys as a JSON array.
    void formaDeLaEntrega_data()
    {
        QTest::addColumn<double>("fecha");
        QTest::addColumn<QByteArray>("escrita");
        QTest::newRow("milisegundos") << 1772366400123.0 << QByteArray("\"fecha\":1772366400123");
        QTest::newRow("fracción: se corta") << 1772366400123.9 << QByteArray("\"fecha\":1772366400123");
        // Cut toward zero, so -12.9 becomes -12; rounding down would give -13.
        QTest::newRow("negativa: hacia el cero") << -12.9 << QByteArray("\"fecha\":-12");
    }
    void formaDeLaEntrega()
    {
        QFETCH(double, fecha);
        QFETCH(QByteArray, escrita);
        Tema conTodo = prueba::pool(QStringLiteral("A"));
        // The plus sign and the slashes have to survive JSON, compression, Base64 and the form
        // unchanged.
        conTodo.portada = QStringLiteral("https://cdn.example.com/a+b/c.jpg");
        conTodo.energia = 7;
        MeGusta::Disco d;
        d.items.insert(prueba::clave(QStringLiteral("A")), MeGusta::Item{conTodo, fecha});
        // The unlike's key has accented letters, a slash and a quote, each of which could be
        // spoiled on the way to the service.
        d.pendientes = {MeGusta::Cambio{true, prueba::clave(QStringLiteral("A")), conTodo, fecha}, unlike(QStringLiteral("Ñ/ü\""))};
        abrir(d);
        QVERIFY(m_b->sincronizar());
        // The service was able to undo every batch it got.
        QCOMPARE(web().ilegibles, 0);

        const PeticionRecibida poner = m_servicio.ultima(kPoner);
        // Exactly two fields and in this order, the format version first.
        QCOMPARE(poner.formulario.size(), 2);
        QCOMPARE(poner.formulario[0], (QPair<QString, QString>{QStringLiteral("v"), QStringLiteral("1")}));
        QCOMPARE(poner.formulario[1].first, QStringLiteral("z"));
        const QString z = poner.formulario[1].second;
        QVERIFY(!z.contains(u'\n'));
        // Whole groups of four characters, so the Base64 padding was not dropped.
        QCOMPARE(z.size() % 4, 0);
        // Looks at the raw text because parsed numbers would hide the difference: 1772366400123
        // and the same value written with an exponent compare as equal.
        QVERIFY(web().ponerTextos.at(0).contains(escrita));
        QJsonObject esperado = conTodo.toJson();
        esperado.insert(QStringLiteral("fecha"), std::trunc(fecha));
        QCOMPARE(web().ponerRecibidas.at(0), QJsonArray{esperado});

        // In the expected text only the quote is escaped; the slash and the accented letters
        // travel as they are.
        const PeticionRecibida quitar = m_servicio.ultima(kQuitar);
        QCOMPARE(quitar.formulario,
                 (QList<QPair<QString, QString>>{{QStringLiteral("v"), QStringLiteral("1")},
                                                 {QStringLiteral("claves"), QStringLiteral("[\"pool:Ñ/ü\\\"\"]")}}));
        for (const PeticionRecibida& p : m_servicio.recibidas())
            QCOMPARE(p.consulta.queryItemValue(QStringLiteral("access_token")), QString::fromLatin1(prueba::tokenDe(7)));
    }

    // "entregada" means that the changes are no longer pending, whether the service took them or
    // refused them for good. In "estado", 0 is no reply at all and -429 is a 429 without a
    // message.
    void estadosDeEntrega_data()
    {
        QTest::addColumn<bool>("poner");
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("entregada");
        QTest::addColumn<QStringList>("pedidas");
        QTest::addColumn<QStringList>("avisos");
        // Whether a line goes to the log, which only a 400 causes.
        QTest::addColumn<bool>("linea");
        // Likes left here once the pass ended.
        QTest::addColumn<int>("quedan");
        const QStringList nada;
        const QStringList ponerYTraer = prueba::textos({"poner", "traer"});
        const QStringList soloPoner = prueba::textos({"poner"});
        const QStringList quitarYTraer = prueba::textos({"quitar", "traer"});
        const QStringList soloQuitar = prueba::textos({"quitar"});
        QTest::newRow("me gusta: 200") << true << 200 << true << ponerYTraer << nada << false << 2;
        // Refused for good: and the whole list pulled next leaves them out.
        QTest::newRow("me gusta: 400, una línea") << true << 400 << true << ponerYTraer << nada << true << 0;
        // The service's 429 also puts the brake on: the pull is answered by it, nothing is sent.
        QTest::newRow("me gusta: 429 con mensaje") << true << 429 << true << soloPoner
                                                    << prueba::textos({"Tu plan guarda 500."}) << false << 2;
        // With no message from the service, the notice falls back to the program's own words.
        QTest::newRow("me gusta: 429 sin mensaje") << true << -429 << true << soloPoner
                                                    << prueba::textos({"Llegaste al máximo de canciones en Me gusta."})
                                                    << false << 2;
        // A failure that may pass keeps the changes and ends the pass before the pull, so a list
        // that lacks them can't be merged.
        QTest::newRow("me gusta: 500") << true << 500 << false << soloPoner << nada << false << 2;
        QTest::newRow("me gusta: 401") << true << 401 << false << soloPoner << nada << false << 2;
        QTest::newRow("me gusta: sin respuesta") << true << 0 << false << soloPoner << nada << false << 2;
        QTest::newRow("no me gusta: 200") << false << 200 << true << quitarYTraer << nada << false << 0;
        QTest::newRow("no me gusta: 400, una línea") << false << 400 << true << quitarYTraer << nada << true << 0;
        // A 429 drops a like but keeps an unlike: a full list is a reason to refuse one more
        // track, not to refuse taking one out.
        QTest::newRow("no me gusta: 429") << false << 429 << false << soloQuitar << nada << false << 0;
        QTest::newRow("no me gusta: 503") << false << 503 << false << soloQuitar << nada << false << 0;
        QTest::newRow("no me gusta: sin respuesta") << false << 0 << false << soloQuitar << nada << false << 0;
    }
    void estadosDeEntrega()
    {
        QFETCH(bool, poner);
        QFETCH(int, estado);
        QFETCH(bool, entregada);
        QFETCH(QStringList, pedidas);
        QFETCH(QStringList, avisos);
        QFETCH(bool, linea);
        QFETCH(int, quedan);
        MeGusta::Disco d;
        // A pending like is also on the list, while a pending unlike has already left it. That is
        // why the unlike rows end with 0 tracks.
        if (poner) {
            d.items.insert(prueba::clave(QStringLiteral("A")), item(QStringLiteral("A")));
            d.items.insert(prueba::clave(QStringLiteral("B")), item(QStringLiteral("B")));
            d.pendientes = {like(QStringLiteral("A")), like(QStringLiteral("B"))};
        } else {
            d.pendientes = {unlike(QStringLiteral("A")), unlike(QStringLiteral("B"))};
        }
        abrir(d);
        // Only the positive value sets a message; the next statement drops the sign, so both rows
        // answer with a real 429.
        if (estado == 429)
            web().mensaje = QStringLiteral("Tu plan guarda 500.");
        (poner ? web().estadoPoner : web().estadoQuitar) = std::abs(estado);
        QVERIFY(m_b->sincronizar());
        // A transport failure may be sent again by the network layer before it gives up.
        QStringList vistas = rutas();
        vistas.removeDuplicates();
        QCOMPARE(vistas, pedidas);
        QCOMPARE(mg().pendientes().isEmpty(), entregada);
        // The file has to agree with memory, or a restart would send a settled change again or
        // lose one still pending.
        QCOMPARE(m_b->enDisco().pendientes.isEmpty(), entregada);
        QCOMPARE(mg().cuantos(), quedan);
        QCOMPARE(m_b->notas.avisos, avisos);
        QStringList lineas;
        for (const QString& l : std::as_const(m_registro)) {
            if (l.startsWith(QStringLiteral("Me gusta: ")))
                lineas << l;
        }
        // One line for the whole refused batch, not one for each track; the check below wants it
        // to say how many, 2 here.
        QCOMPARE(lineas.size(), linea ? 1 : 0);
        if (linea)
            QVERIFY2(lineas.first().contains(QStringLiteral(" 2 ")), qPrintable(lineas.first()));
    }

    // The program's own brake sends nothing: everything stays for a later pass, without a word.
    void frenoPropio()
    {
        abrir(disco({QStringLiteral("A")}, {like(QStringLiteral("A"))}));
        // Puts the brake on for 60 s without any request, so what stops the pass is the program
        // and not an answer. The 61 s further down are just past it.
        FrenoServidor::shared().anotar(503, QByteArray("60"));
        QVERIFY(m_b->sincronizar());
        QCOMPARE(rutas(), QStringList());
        QCOMPARE(mg().pendientes().size(), 1);
        QVERIFY(m_b->notas.avisos.isEmpty());
        // Once the brake lets go, the next pass delivers.
        m_b->reloj.avanzar(61s);
        QVERIFY(m_b->sincronizar());
        QTRY_COMPARE(rutas(), prueba::textos({"poner", "traer"}));
        QVERIFY(mg().pendientes().isEmpty());
    }

    // An unlike made while its like is on its way takes the like's place, survives that delivery,
    // and is delivered after it.
    void quitarMientrasSeEntrega()
    {
        // Starts with nothing liked, so what is pending comes only from the two changes made
        // below.
        abrir({});
        web().retenerPoner = true;
        mg().poner(prueba::temas({"A"}), false);
        m_b->reloj.avanzar(1s);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // Puts the unlike a little later than the like instead of at the very same instant.
        m_b->reloj.avanzar(3ms);
        mg().quitar(prueba::temas({"A"}), false);
        // Still one change: the unlike replaced the like with the same key instead of queuing
        // behind it.
        QCOMPARE(mg().pendientes().size(), 1);
        QVERIFY(!mg().pendientes().first().poner);
        web().retenerPoner = false;
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!mg().sincronizando());
        // The answer to the like must not clear the unlike that now holds its key. If it did,
        // "quitar" would be missing here and the track would come back with the pull.
        QCOMPARE(rutas(), prueba::textos({"poner", "quitar", "traer"}));
        QVERIFY(mg().pendientes().isEmpty());
        QVERIFY(!mg().tiene(prueba::pool(QStringLiteral("A"))));
        QVERIFY(web().cuenta.value(prueba::clave(QStringLiteral("A"))).borrada);
    }

    // --- Pull and merge ----------------------------------------------------------------------------

    void marca_data()
    {
        QTest::addColumn<double>("ahora");
        QTest::addColumn<std::optional<QString>>("desde");
        // A mark of 0 means that nothing was pulled yet: the field is left out, which asks for the
        // whole list.
        QTest::newRow("sin marca: sin desde") << 0.0 << std::optional<QString>();
        QTest::newRow("entera") << 1234.0 << std::optional<QString>(QStringLiteral("1234"));
        QTest::newRow("con fracción") << 1772366400123.75 << std::optional<QString>(QStringLiteral("1772366400123"));
        // A large mark has to be written with all its digits, not as 1e+17.
        QTest::newRow("grande") << 1e17 << std::optional<QString>(QStringLiteral("100000000000000000"));
    }
    void marca()
    {
        QFETCH(double, ahora);
        QFETCH(std::optional<QString>, desde);
        MeGusta::Disco d;
        d.ahora = ahora;
        abrir(d);
        QVERIFY(m_b->sincronizar());
        // One pull only, carrying the mark as a whole number with its fraction cut.
        QCOMPARE(web().desdes, QList<std::optional<QString>>{desde});
        // The service's new mark is sent back next time.
        QCOMPARE(mg().ahora(), double(web().marca));
        QVERIFY(m_b->sincronizar());
        QCOMPARE(web().desdes.last(), std::optional<QString>(QString::number(web().marca)));
        // The mark is saved too, so after a restart the store goes on from here instead of asking
        // for the whole list again.
        QCOMPARE(m_b->enDisco().ahora, double(web().marca));
    }

    // Each row gives the local likes, the mark, what is changed during the pull and the raw reply,
    // then what must be left. "publicada" says whether the merge itself announces a new list.
    void mezcla_data()
    {
        QTest::addColumn<QStringList>("locales");
        QTest::addColumn<double>("ahora");
        // Likes ("+A") and unlikes ("-A") made while the reply is on its way: still pending at the merge.
        QTest::addColumn<QStringList>("durante");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QStringList>("quedan");
        QTest::addColumn<double>("ahoraLuego");
        QTest::addColumn<std::optional<qint64>>("usuario");
        QTest::addColumn<bool>("publicada");
        // The tracks are put into the replies as finished JSON, so a row can bend the fields
        // around them while the track stays valid.
        const QByteArray b = QJsonDocument(prueba::pool(QStringLiteral("B")).toJson()).toJson(QJsonDocument::Compact);
        const QByteArray a = QJsonDocument(prueba::pool(QStringLiteral("A")).toJson()).toJson(QJsonDocument::Compact);
        const auto r = [](const QByteArray& texto) { return prueba::J(texto.constData()); };
        const QStringList nada;
        const QStringList soloA = prueba::textos({"A"});
        const std::optional<qint64> siete = 7;
        const std::optional<qint64> nadie;
        // A complete reply replaces the list: A isn't in it and isn't pending, so it goes.
        QTest::newRow("completa: lo local que no vuelve se va")
            << soloA << 10.0 << nada << r("{'megusta':[{'clave':'pool:B','tema':" + b + ",'fecha':2}],'completa':true,'ahora':20}")
            << prueba::textos({"B"}) << 20.0 << nadie << true;
        // The store had no mark, so it had asked for the whole list, and the reply counts as
        // complete without saying so.
        QTest::newRow("sin completa y sin marca: completa")
            << soloA << 0.0 << nada << r("{'megusta':[{'clave':'pool:B','tema':" + b + ",'fecha':2}],'ahora':20}")
            << prueba::textos({"B"}) << 20.0 << nadie << true;
        // With a mark the same reply is only a set of changes: B is added and A stays.
        QTest::newRow("sin completa con marca: cambios")
            << soloA << 10.0 << nada << r("{'megusta':[{'clave':'pool:B','tema':" + b + ",'fecha':2}],'ahora':20}")
            << prueba::textos({"A", "B"}) << 20.0 << nadie << true;
        // Only a real true counts as complete. Taking 1 for it would delete A.
        QTest::newRow("completa de otro tipo con marca: cambios")
            << soloA << 10.0 << nada << r("{'megusta':[{'clave':'pool:B','tema':" + b + ",'fecha':2}],'completa':1,'ahora':20}")
            << prueba::textos({"A", "B"}) << 20.0 << nadie << true;
        QTest::newRow("completa: un pendiente se queda")
            << QStringList() << 10.0 << prueba::textos({"+A"})
            << r("{'megusta':[{'clave':'pool:B','tema':" + b + ",'fecha':2}],'completa':true,'ahora':20}")
            << prueba::textos({"A", "B"}) << 20.0 << nadie << true;
        // The reply has no "ahora", so the mark stays at 10.
        QTest::newRow("borrada") << soloA << 10.0 << nada << r("{'megusta':[{'clave':'pool:A','borrada':true}],'completa':false}")
                                 << QStringList() << 10.0 << nadie << true;
        // Both rows say deleted, but A has a like made during the pull and stays, while C has
        // nothing pending and goes.
        QTest::newRow("borrada de un pendiente: gana el pendiente")
            << prueba::textos({"C"}) << 10.0 << prueba::textos({"+A"})
            << r("{'megusta':[{'clave':'pool:A','borrada':true},{'clave':'pool:C','borrada':true}],'completa':false,'ahora':20}")
            << soloA << 20.0 << nadie << true;
        // Not announced by the merge: B had left the list when it was unliked, and skipping its
        // row changes nothing more.
        QTest::newRow("no me gusta pendiente: la fila no lo devuelve")
            << prueba::textos({"B"}) << 10.0 << prueba::textos({"-B"})
            << r("{'megusta':[{'clave':'pool:B','tema':" + b + ",'fecha':2}],'completa':false,'ahora':20}") << QStringList()
            << 20.0 << nadie << false;
        // Four bad rows: no key, a key that is a number, a track with just an id, and a track that
        // is text. Each is skipped alone and the good last row still counts.
        QTest::newRow("filas sin clave o con tema malo se saltan")
            << QStringList() << 0.0 << nada
            << r("{'megusta':[{'tema':" + b + "},{'clave':5,'tema':" + b + "},{'clave':'pool:C','tema':{'id':'C'}},{'clave':'pool:C','tema':'x'},{'clave':'pool:B','tema':" + b + ",'fecha':2}],'ahora':3}")
            << prueba::textos({"B"}) << 3.0 << nadie << true;
        // The row's key decides where the item is kept, even if the track inside would give
        // another: Z holds track B.
        QTest::newRow("bajo la clave de la fila")
            << QStringList() << 0.0 << nada << r("{'megusta':[{'clave':'pool:Z','tema':" + b + ",'fecha':2}],'ahora':3}")
            << prueba::textos({"Z"}) << 3.0 << nadie << true;
        QTest::newRow("ahora como texto no cuenta")
            << soloA << 10.0 << nada << r("{'megusta':[],'completa':false,'ahora':'99'}") << soloA << 10.0 << nadie << false;
        // The same track with the same date leaves the list equal, so nothing is announced, though
        // the mark moves to 11 and the user is noted.
        QTest::newRow("nada cambia: no se publica")
            << soloA << 10.0 << nada
            << r("{'megusta':[{'clave':'pool:A','tema':" + a + ",'fecha':1}],'completa':true,'ahora':11,'usuario':7}")
            << soloA << 11.0 << siete << false;
        // Here text is accepted as a number, unlike for "ahora" two rows above.
        QTest::newRow("usuario como texto") << soloA << 10.0 << nada << r("{'megusta':[],'completa':false,'usuario':'7'}")
                                            << soloA << 10.0 << siete << false;
        // Without a list the whole reply is dropped: neither its mark of 20 nor its user 8 is
        // kept.
        QTest::newRow("sin megusta: nada") << soloA << 10.0 << nada << r("{'completa':true,'ahora':20,'usuario':8}") << soloA
                                           << 10.0 << nadie << false;
        // An entry that isn't an object voids the whole reply, B included, whereas a bad object
        // only loses its own row.
        QTest::newRow("megusta con algo que no es objeto: nada")
            << soloA << 10.0 << nada << r("{'megusta':[{'clave':'pool:B','tema':" + b + "},3],'completa':true,'ahora':20}")
            << soloA << 10.0 << nadie << false;
    }
    void mezcla()
    {
        QFETCH(QStringList, locales);
        QFETCH(double, ahora);
        QFETCH(QStringList, durante);
        QFETCH(QByteArray, respuesta);
        QFETCH(QStringList, quedan);
        QFETCH(double, ahoraLuego);
        QFETCH(std::optional<qint64>, usuario);
        QFETCH(bool, publicada);
        MeGusta::Disco d;
        for (const QString& id : std::as_const(locales))
            d.items.insert(prueba::clave(id), item(id));
        d.ahora = ahora;
        abrir(d);
        web().respuestaTraer = RespuestaFalsa::crudo(respuesta);
        // Held so that the changes in "durante" are made after the request has left and before its
        // answer is merged.
        web().retenerTraer = true;
        mg().arrancar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // The sign picks the action and the rest is the id: "+A" likes A, "-B" unlikes B.
        for (const QString& paso : std::as_const(durante)) {
            const QList<Tema> temas{prueba::pool(paso.mid(1))};
            if (paso.startsWith(u'+'))
                mg().poner(temas, false);
            else
                mg().quitar(temas, false);
        }
        QCOMPARE(mg().pendientes().size(), durante.size());
        // Created after those changes, so it counts only what the merge announces.
        QSignalSpy publicados(&mg(), &MeGusta::itemsChanged);
        web().retenerTraer = false;
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!mg().sincronizando());
        // The changes made meanwhile aren't delivered by this pass; their own wait hasn't run out,
        // since the clock isn't moved.
        QCOMPARE(rutas(), prueba::textos({"traer"}));
        // Compared in sorted order, so the rows must list their ids sorted.
        QCOMPARE(prueba::ordenadas(ids(mg().items().keys())), quedan);
        QCOMPARE(mg().ahora(), ahoraLuego);
        QCOMPARE(mg().usuario(), usuario);
        QCOMPARE(publicados.size(), publicada ? 1 : 0);
        QCOMPARE(m_b->nucleo.estado.meGusta(), std::optional<qint64>(quedan.size()));
        // What was made meanwhile is still to deliver.
        QCOMPARE(mg().pendientes().size(), durante.size());
        if (quedan.contains(QStringLiteral("Z")))
            QCOMPARE(mg().items().value(prueba::clave(QStringLiteral("Z"))).tema, prueba::pool(QStringLiteral("B")));
        // The file has to hold the same result as memory, including the changes still to deliver.
        const MeGusta::Disco escrito = m_b->enDisco();
        QCOMPARE(escrito.items, mg().items());
        QCOMPARE(escrito.pendientes, mg().pendientes());
        QCOMPARE(escrito.ahora, ahoraLuego);
    }

    void fechaDeUnaFila_data()
    {
        QTest::addColumn<QJsonValue>("fecha");
        QTest::addColumn<double>("esperada");
        // The expected "now" is noon UTC on 1 March 2026, the time at which the bench's clock
        // stands.
        const double ahora = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
        // The half millisecond is kept in the store; a date is cut to a whole number only when it
        // is delivered.
        QTest::newRow("número") << QJsonValue(1772000000000.5) << 1772000000000.5;
        // Text isn't read as a date even when it holds digits, so it is treated like a missing
        // one.
        QTest::newRow("texto: ahora") << QJsonValue(QStringLiteral("1772000000000")) << ahora;
        QTest::newRow("falta: ahora") << QJsonValue(QJsonValue::Undefined) << ahora;
    }
    void fechaDeUnaFila()
    {
        QFETCH(QJsonValue, fecha);
        QFETCH(double, esperada);
        abrir({});
        QJsonObject fila{{QStringLiteral("clave"), prueba::clave(QStringLiteral("B"))},
                         {QStringLiteral("tema"), prueba::pool(QStringLiteral("B")).toJson()}};
        if (!fecha.isUndefined())
            fila.insert(QStringLiteral("fecha"), fecha);
        web().respuestaTraer = RespuestaFalsa::json({{QStringLiteral("megusta"), QJsonArray{fila}}});
        QVERIFY(m_b->sincronizar());
        QCOMPARE(mg().items().value(prueba::clave(QStringLiteral("B"))).fecha, esperada);
    }

    // The service says the list is another member's: the store starts over and pulls the whole list
    // again in the same pass.
    void otroUsuarioEnElServicio()
    {
        MeGusta::Disco d;
        d.items.insert(prueba::clave(QStringLiteral("A")), item(QStringLiteral("A")));
        d.ahora = 10;
        // The stored list came from the service's user 3, while the service will answer as user 8.
        d.usuario = 3;
        abrir(d);
        web().poner(prueba::pool(QStringLiteral("B")).toJson(), 5);
        web().usuario = 8;
        QVERIFY(m_b->sincronizar());
        // The first pull goes with the old mark and reveals the other user. The second has no
        // mark, because a mark from another list would hide whatever is older than it.
        QCOMPARE(web().desdes, (QList<std::optional<QString>>{QStringLiteral("10"), std::nullopt}));
        QCOMPARE(mg().items().keys(), prueba::textos({"pool:B"}));
        QCOMPARE(mg().usuario(), std::optional<qint64>(8));
        // The owner is the member signed in here and doesn't change; only the service's user does.
        QCOMPARE(mg().dueno(), std::optional<qint64>(7));
        QCOMPARE(m_b->enDisco().usuario, std::optional<qint64>(8));
    }

    // A change of member while a pass is out: its answers land nowhere, and the next exchange is the
    // new member's.
    void cambioDeMiembroDuranteLaPasada()
    {
        abrir(disco({QStringLiteral("A")}, {like(QStringLiteral("A"))}));
        // The delivery for member 7 is left unanswered while member 5 signs in.
        web().retenerPoner = true;
        mg().arrancar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QVERIFY(m_b->entrarComo(5));
        // Waits for member 5's own likes to be read, so the empty list below is theirs and not
        // just one not yet loaded.
        QVERIFY(prueba::terminar(mg().esperarCarga()) == true);
        QVERIFY(mg().items().isEmpty());
        web().retenerPoner = false;
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!mg().sincronizando());
        // Checked again after the late answer for member 7 came in: it must not add anything to
        // member 5.
        QVERIFY(mg().items().isEmpty());
        QVERIFY(mg().pendientes().isEmpty());
        // Member 7's like stays pending in their copy: that delivery's answer never reached it. The copy
        // is written in the background once member 5's likes are read.
        QVERIFY(prueba::terminar(mg().esperarGuardado()));
        const MeGusta::Disco deSiete = MeGusta::Disco::leer(prueba::leer(BancoMeGusta::copia(7)));
        QCOMPARE(deSiete.pendientes.size(), 1);
    }
};

VRLN_TEST_MAIN(TstSincMeGusta)
#include "tst_sincmegusta.moc"
