/*
 * Checks that a pool track is reported to the service once it has settled on a deck, with its
 * measured length, size, tempo and key, and what becomes of the queue when delivery fails. A deck
 * reaches the reporter through the bridge's polls or straight through mirar; after 3 s unchanged
 * its id is looked up in the plugin's index files and in the downloads, and the record waits in
 * cola for the next batch. The fake clock drives the waits, but file reading and requests finish
 * in real time, so a clock step is often followed by a QTRY check before the next one.
 */
#include "app/servicio.h"
#include "base/rutas.h"
#include "support/banco_catalogo.h"
#include "support/banco_vdj.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/plugin_vdj_falso.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"
#include "vdj/acople/datosvdj.h"
#include "vdj/bridge/puentevdj.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kBase = QStringLiteral("/wp-json/vrln/v1");
// The route that initTestCase serves is also the one that envios and ultimoLote read back, so they
// share this constant.
const QString kDatos = kBase + QStringLiteral("/vdj/datos");

// Creates the folders first, because opening a file does not and the temporary home is new for
// each test. Existing content is replaced.
void escribir(const QString& ruta, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A deck of the plugin with the track's length, tempo and key.
QJsonObject deckCon(int n, const QString& ruta, double largo, double bpm, const QString& key = {})
{
    QJsonObject d = PluginVDJFalso::deck(n, QStringLiteral("Tema"), QStringLiteral("Artista"), ruta, true, 10, largo);
    d.insert(QStringLiteral("bpm"), bpm);
    // An absent key leaves the field out instead of sending it empty; casos checks that the record
    // then has no key either.
    if (!key.isEmpty())
        d.insert(QStringLiteral("key"), key);
    return d;
}

// A deck for calling mirar directly. It has a length and a tempo from the start, so it need not
// wait longer than the 3 s of settling.
DeckVDJ deckVDJ(int n, const QString& ruta)
{
    DeckVDJ d;
    d.deck = n;
    d.ruta = ruta;
    d.cargado = true;
    d.largo = 200;
    d.bpm = 120;
    return d;
}

} // namespace

// The played-track report against the fake service: the bridge's states from the fake plugin, the
// program's clock driven by the test.
class TstDatosVDJ : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // What "/vdj/datos" answers, in turn; 200 once they run out.
    QList<int> m_estados;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoCatalogo> m_c;
    std::unique_ptr<BancoVDJ> m_vdj;
    // Built on the bridge, the account and the downloads held above, so it is the first to go in
    // cleanup.
    std::unique_ptr<DatosVDJ> m_datos;

    DatosVDJ& datos() { return *m_datos; }
    PluginVDJFalso& plugin() { return m_vdj->plugin; }
    QString archivo(const QString& nombre) const { return m_hogar->en(QStringLiteral("Music/Vireluna/Pool/") + nombre); }
    int envios() const { return static_cast<int>(m_servicio.recibidasEn(kDatos).size()); }
    // The batch travels as JSON text inside the form field "temas", so it is parsed again here.
    QJsonArray ultimoLote() const
    {
        return QJsonDocument::fromJson(m_servicio.ultima(kDatos).campo(QStringLiteral("temas")).toUtf8()).array();
    }

    void asentar() { QCOMPARE(m_vdj->asentar(), 0); }
    void avanzar(std::chrono::milliseconds cuanto)
    {
        m_reloj->avanzar(cuanto);
        asentar();
    }
    // Second by second, as the bridge polls.
    void segundos(int n)
    {
        for (int i = 0; i < n; ++i)
            avanzar(1s);
    }
    // The decks are set before the bridge starts, so the first poll sees them at once. The seconds
    // that the tests count begin here.
    void conectar(const QJsonArray& decks)
    {
        plugin().fijarEstado(PluginVDJFalso::estado(QStringLiteral("1.3.2"), decks));
        m_vdj->puente->arrancar();
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        asentar();
        QVERIFY(m_vdj->puente->conectado());
    }
    void indice(const QString& ruta, const QJsonObject& pares)
    {
        escribir(ruta, QJsonDocument(pares).toJson());
    }
    // The track at `ruta` seen on a deck now and again 3 s later, when it has settled.
    void mirarHastaQueSeAsiente(const QString& ruta)
    {
        // Works without a connected bridge. Both looks have to carry the same deck, since a change
        // in its length would start the 3 s again.
        datos().mirar({deckVDJ(1, ruta)});
        avanzar(3s);
        datos().mirar({deckVDJ(1, ruta)});
    }
    // A pool track the plugin's cache index names `id`, settled on a deck.
    void encolar(const QString& ruta, const QString& id)
    {
        // Rewrites the index with this one pair, so a second call forgets the earlier track's id;
        // in estados that track has been queued and sent by then.
        escribir(ruta, "abc");
        indice(DatosVDJ::archivosCache().at(0), {{ruta, id}});
        mirarHastaQueSeAsiente(ruta);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(prueba::arrancarServicio(m_servicio));
        m_servicio.ruta(QStringLiteral("POST"), kDatos, [this](const PeticionRecibida&) {
            // Read at each request and not when the route is set up, so a test can fill m_estados
            // after the service has started.
            const int estado = m_estados.isEmpty() ? 200 : m_estados.takeFirst();
            RespuestaFalsa r = RespuestaFalsa::json({}, estado);
            // The service's brake lets go within the next attempt's wait.
            if (estado == 503 || estado == 429)
                r.cabeceras << qMakePair(QByteArray("Retry-After"), QByteArray("1"));
            return r;
        });
        m_servicio.ruta(QStringLiteral("GET"), kBase + QStringLiteral("/vdj/ping"), RespuestaFalsa::json({}));
    }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_c = std::make_unique<BancoCatalogo>();
        QVERIFY(m_c->cargada);
        QTRY_VERIFY(m_c->cuenta.dentro());
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        // Comes last: it needs the bridge, and an account that is already signed in.
        m_datos = std::make_unique<DatosVDJ>(*m_vdj->puente, m_c->cuenta, m_c->dl);
        m_servicio.olvidarRecibidas();
        m_estados.clear();
        // The brake is shared by the whole process. A wait noted by an earlier test's 503 would
        // otherwise hold back this one's first batch, so it is cleared here and again in cleanup.
        FrenoServidor::shared().reiniciar();
    }

    void cleanup()
    {
        m_vdj->cerrarVDJ(true);
        for (int i = 0; i < 3; ++i)
            avanzar(10s);
        // All four turns are free when no request is under way any more; until then an answer
        // could still arrive for the objects destroyed below.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_datos.reset();
        m_vdj.reset();
        // The downloads may still be writing their list into the temporary home, so that write has
        // to end before the catalogue and the home go.
        QVERIFY(prueba::terminar(m_c->dl.esperarGuardado()));
        m_c.reset();
        m_reloj.reset();
        m_hogar.reset();
        FrenoServidor::shared().reiniciar();
    }

    // A pool track settles on a deck: one report 20 s later, never again this run.
    void reportaUnaVez()
    {
        const QString ruta = archivo(QStringLiteral("uno.mp3"));
        // An odd size that none of the deck's fields holds, so the reported bytes can have come
        // from the file alone.
        const QByteArray bytes(12345, 'x');
        escribir(ruta, bytes);
        indice(DatosVDJ::archivosCache().at(0), {{ruta, QStringLiteral("123")}});
        // The values need rounding: 245.36 s is reported as 245.4 and 127.95 BPM as 128.
        conectar({deckCon(1, ruta, 245.36, 127.95, QStringLiteral("8A")), PluginVDJFalso::deck(2)});
        // Settled 3 s after it was first seen.
        segundos(2);
        QCOMPARE(datos().cola().size(), 0);
        avanzar(1s);
        QTRY_COMPARE(datos().cola().size(), 1);
        // The wait of 20 s runs from the queueing, not from the moment the deck was first seen:
        // nothing leaves at 19 s and the batch goes at 20.
        segundos(19);
        QCOMPARE(envios(), 0);
        avanzar(1s);
        QTRY_COMPARE(envios(), 1);
        const QJsonArray esperado{QJsonObject{{QStringLiteral("id"), QStringLiteral("123")},
                                              {QStringLiteral("dur"), 245.4},
                                              {QStringLiteral("bytes"), bytes.size()},
                                              {QStringLiteral("bpm"), 128},
                                              {QStringLiteral("key"), QStringLiteral("8A")}}};
        QCOMPARE(ultimoLote(), esperado);
        const PeticionRecibida p = m_servicio.ultima(kDatos);
        QCOMPARE(p.metodo, QStringLiteral("POST"));
        QCOMPARE(p.formulario.size(), 1);
        QVERIFY(p.consulta.hasQueryItem(QStringLiteral("access_token")));

        // Loaded on the other deck, and loaded again: not again.
        plugin().fijarEstado(PluginVDJFalso::estado(QStringLiteral("1.3.2"),
                                                    {PluginVDJFalso::deck(1), deckCon(2, ruta, 245.36, 127.95)}));
        // Long enough for the track to settle on deck 2, had the reporter not remembered its path.
        // These loads also lack the key, and that difference brings no second report either.
        segundos(5);
        plugin().fijarEstado(PluginVDJFalso::estado(QStringLiteral("1.3.2"),
                                                    {deckCon(1, ruta, 245.36, 127.95), PluginVDJFalso::deck(2)}));
        // Covers the 3 s of settling and the 20 s of waiting with room to spare.
        segundos(60);
        QCOMPARE(envios(), 1);
    }

    void casos_data()
    {
        QTest::addColumn<QJsonObject>("deck");
        // How the pool id is known: "indice" the plugin's cache index, "descarga" the downloads,
        // "descarga#" a downloaded version whose key holds "#", "descarga#+indice" both, "" nowhere.
        QTest::addColumn<QString>("id");
        // Seconds after the deck was first seen that the report is queued; -1 never.
        QTest::addColumn<int>("listo");
        QTest::addColumn<bool>("conBpm");

        // casos puts the real path in, because this table is built before init has made the
        // temporary home for the row.
        const QString r = QStringLiteral("RUTA");
        QTest::newRow("listo") << deckCon(1, r, 200, 124) << "indice" << 3 << true;
        QTest::newRow("por las descargas") << deckCon(1, r, 200, 124) << "descarga" << 3 << true;
        // A length of 4 s is too short for a report, even with an id and a tempo.
        QTest::newRow("4 s") << deckCon(1, r, 4, 124) << "indice" << -1 << true;
        // A deck without a tempo gets more time for one to appear. At 16 s it is queued anyway,
        // with the bpm field left out.
        QTest::newRow("sin tempo") << deckCon(1, r, 200, 0) << "indice" << 16 << false;
        QJsonObject sinRuta = deckCon(1, QString(), 200, 124);
        // Marked as loaded by hand, so that the empty path is what keeps the deck out. The next
        // row does the reverse, with a good path on a deck that is not loaded.
        sinRuta.insert(QStringLiteral("cargado"), true);
        QTest::newRow("ruta vacía") << sinRuta << "indice" << -1 << true;
        QJsonObject sinCargar = deckCon(1, r, 200, 124);
        sinCargar.insert(QStringLiteral("cargado"), false);
        QTest::newRow("sin cargar") << sinCargar << "indice" << -1 << true;
        // A download whose key holds "#" is not accepted as a source for the id. The row after it
        // shows that the same track is reported once the index names it.
        QTest::newRow("descarga con #") << deckCon(1, r, 200, 124) << "descarga#" << -1 << true;
        QTest::newRow("descarga con # y en el índice") << deckCon(1, r, 200, 124) << "descarga#+indice" << 3 << true;
        QTest::newRow("sin id") << deckCon(1, r, 200, 124) << "" << -1 << true;
    }
    void casos()
    {
        QFETCH(QJsonObject, deck);
        QFETCH(QString, id);
        QFETCH(int, listo);
        QFETCH(bool, conBpm);

        const QString ruta = archivo(QStringLiteral("dos.mp3"));
        escribir(ruta, "abc");
        if (deck.value(QStringLiteral("ruta")) == QStringLiteral("RUTA"))
            deck.insert(QStringLiteral("ruta"), ruta);
        // Uses the second index file, where reportaUnaVez uses the first, so each location is read
        // on its own in some test.
        if (id.contains(QStringLiteral("indice")))
            indice(DatosVDJ::archivosCache().at(1), {{ruta, QStringLiteral("77")}});
        if (id.startsWith(QStringLiteral("descarga"))) {
            Tema t;
            t.id = QStringLiteral("77");
            m_c->dl.apuntar(t, id.startsWith(QStringLiteral("descarga#")) ? QStringLiteral("pool:77#v2") : t.clave(),
                            ruta);
        }
        conectar({deck, PluginVDJFalso::deck(2)});
        // 100 s outlasts the 16 s allowed for a missing tempo, the second id lookup a minute after
        // the first, and the 20 s before a send.
        if (listo < 0) {
            segundos(100);
            QCOMPARE(datos().cola().size(), 0);
            QCOMPARE(envios(), 0);
            return;
        }
        // Checks both sides of the limit: nothing is queued one second early, and the record is
        // there on the second itself.
        segundos(listo - 1);
        QCOMPARE(datos().cola().size(), 0);
        avanzar(1s);
        QTRY_COMPARE(datos().cola().size(), 1);
        const QJsonObject registro = datos().cola().first();
        QCOMPARE(registro.value(QStringLiteral("id")).toString(), QStringLiteral("77"));
        // The size of the three letters written above.
        QCOMPARE(registro.value(QStringLiteral("bytes")).toInteger(), 3);
        QCOMPARE(registro.contains(QStringLiteral("bpm")), conBpm);
        QVERIFY(!registro.contains(QStringLiteral("key")));
        segundos(20);
        QTRY_COMPARE(envios(), 1);
    }

    // A length that keeps changing (VirtualDJ still analysing) is reported 3 s after it settles.
    void largoQueCambia()
    {
        const QString ruta = archivo(QStringLiteral("tres.mp3"));
        escribir(ruta, "abc");
        indice(DatosVDJ::archivosCache().at(0), {{ruta, QStringLiteral("9")}});
        const auto poner = [&](double largo) {
            plugin().fijarEstado(PluginVDJFalso::estado(QStringLiteral("1.3.2"),
                                                        {deckCon(1, ruta, largo, 124), PluginVDJFalso::deck(2)}));
        };
        conectar({deckCon(1, ruta, 100, 124), PluginVDJFalso::deck(2)});
        // These lengths are polled at 1, 2, 3 and 4 s, so 210 is first seen at 4 s and may be
        // queued at 7 s. Counted from the first length the track would have gone at 3 s with a
        // wrong duration.
        for (double largo : {150.0, 200.0, 200.3, 210.0}) {
            poner(largo);
            avanzar(1s);
        }
        // 200.3 was within 0.5 s of 200; 210 settled just now.
        segundos(2);
        QCOMPARE(datos().cola().size(), 0);
        avanzar(1s);
        QTRY_COMPARE(datos().cola().size(), 1);
        QCOMPARE(datos().cola().first().value(QStringLiteral("dur")).toDouble(), 210.0);
    }

    // A path without an id is looked up again only after a minute.
    void sinIdOtraVezAlMinuto()
    {
        const QString ruta = archivo(QStringLiteral("cuatro.mp3"));
        escribir(ruta, "abc");
        conectar({deckCon(1, ruta, 200, 124), PluginVDJFalso::deck(2)});
        segundos(3);
        // The lookup runs in the background. It has to finish before the download is noted below,
        // or the first lookup could already find the id.
        QTRY_VERIFY(!datos().leyendoIndice());
        avanzar(1s);
        // Looked up at 3 s: nothing. Downloaded meanwhile: found at the next lookup, 60 s later.
        Tema t;
        t.id = QStringLiteral("55");
        m_c->dl.apuntar(t, t.clave(), ruta);
        // The clock goes from 4 s to 62 s here, one second short of the next lookup at 3 + 60 = 63
        // s.
        segundos(58);
        QCOMPARE(datos().cola().size(), 0);
        avanzar(1s);
        QTRY_COMPARE(datos().cola().size(), 1);
        QCOMPARE(datos().cola().first().value(QStringLiteral("id")).toString(), QStringLiteral("55"));
    }

    // A batch takes at most 50 records, so 120 leave as 50, 50 and 20, with 20 s before each. The
    // rest stays queued in its order.
    void lotes()
    {
        QJsonObject pares;
        QList<DeckVDJ> decks;
        for (int i = 0; i < 120; ++i) {
            const QString ruta = archivo(QStringLiteral("lote%1.mp3").arg(i));
            escribir(ruta, "x");
            pares.insert(ruta, QString::number(1000 + i));
            decks << deckVDJ(1, ruta);
        }
        indice(DatosVDJ::archivosCache().at(0), pares);
        // mirar takes a list of any length, so 120 tracks can settle together although a mixer has
        // far fewer decks.
        datos().mirar(decks);
        avanzar(3s);
        datos().mirar(decks);
        QTRY_COMPARE(datos().cola().size(), 120);
        QList<int> tamanos;
        for (int i = 0; i < 3; ++i) {
            avanzar(19s);
            QCOMPARE(envios(), i);
            avanzar(1s);
            QTRY_COMPARE(envios(), i + 1);
            // Lets the answer arrive before the clock moves on, so that the next 19 s do not run
            // while a batch is still out.
            QTRY_VERIFY(!datos().enVuelo());
            tamanos << static_cast<int>(ultimoLote().size());
        }
        QCOMPARE(tamanos, (QList<int>{50, 50, 20}));
        // The ids run from 1000 to 1119, so the last one closing the third batch shows that the
        // order was kept.
        QCOMPARE(ultimoLote().last().toObject().value(QStringLiteral("id")).toString(), QStringLiteral("1119"));
        avanzar(60s);
        QCOMPARE(envios(), 3);
    }

    void estados_data()
    {
        QTest::addColumn<QList<int>>("estados");
        // Seconds between the queueing and each send, then between sends.
        QTest::addColumn<QList<int>>("pausas");
        QTest::addColumn<int>("fallos");
        QTest::newRow("200") << QList<int>{200} << QList<int>{20} << 0;
        // A 404 counts as an answer: the batch is dropped without a retry and the failure count
        // goes back to zero, as after a 200.
        QTest::newRow("404 se descarta") << QList<int>{404} << QList<int>{20} << 0;
        QTest::newRow("503 y luego 404 reinicia los fallos") << QList<int>{503, 404} << QList<int>{20, 40} << 0;
        // The wait is (failures + 1) × 20 s, so it grows through 20, 40, 60 and 80 s. The fourth
        // failure in a row drops the batch but leaves the count at 4.
        QTest::newRow("503 cuatro veces se descarta") << QList<int>{503, 503, 503, 503} << QList<int>{20, 40, 60, 80} << 4;
        QTest::newRow("503 y luego 200") << QList<int>{503, 200} << QList<int>{20, 40} << 0;
        // An expired session or a busy service is not a delivery: kept and tried again.
        QTest::newRow("401 se reintenta") << QList<int>{401, 200} << QList<int>{20, 40} << 0;
        QTest::newRow("429 se reintenta") << QList<int>{429, 200} << QList<int>{20, 40} << 0;
    }
    void estados()
    {
        QFETCH(QList<int>, estados);
        QFETCH(QList<int>, pausas);
        QFETCH(int, fallos);
        // Set before the track is queued, so the first request already takes its answer from this
        // list. Once it runs out the service answers 200.
        m_estados = estados;
        encolar(archivo(QStringLiteral("cinco.mp3")), QStringLiteral("5"));
        QTRY_COMPARE(datos().cola().size(), 1);
        for (int i = 0; i < pausas.size(); ++i) {
            avanzar(std::chrono::seconds(pausas.at(i) - 1));
            QCOMPARE(envios(), i);
            avanzar(1s);
            QTRY_COMPARE(envios(), i + 1);
            // The answer decides how long the next wait is, so it must be in before the clock
            // moves again.
            QTRY_VERIFY(!datos().enVuelo());
        }
        QTRY_COMPARE(datos().fallos(), fallos);
        QCOMPARE(datos().cola().size(), 0);
        // Longer than any wait in the table, so a batch that was kept instead of dropped would
        // show up as one more request.
        avanzar(200s);
        QCOMPARE(envios(), pausas.size());
        // The next report waits (failures + 1) × 20 s.
        encolar(archivo(QStringLiteral("seis.mp3")), QStringLiteral("6"));
        QTRY_COMPARE(datos().cola().size(), 1);
        // With no failures the next report leaves at 20 s. After four it waits 100 s, since
        // dropping the batch does not reset the count.
        avanzar(std::chrono::seconds((fallos + 1) * 20 - 1));
        QCOMPARE(envios(), pausas.size());
        avanzar(1s);
        QTRY_COMPARE(envios(), pausas.size() + 1);
    }

    // The program's own brake answers 429 without sending: the batch waits, nothing failed.
    void frenoPropio()
    {
        // Sets the brake for 50 s before the track is queued at 3 s. The turns then fall at 23, 43
        // and 63 s, and the third is the first one past the brake. They stay 20 s apart because a
        // held batch is not counted as a failure.
        FrenoServidor::shared().anotar(503, QByteArray("50"));
        encolar(archivo(QStringLiteral("siete.mp3")), QStringLiteral("7"));
        QTRY_COMPARE(datos().cola().size(), 1);
        avanzar(20s);
        QTRY_VERIFY(!datos().enVuelo());
        QCOMPARE(envios(), 0);
        QCOMPARE(datos().fallos(), 0);
        QCOMPARE(datos().cola().size(), 1);
        // The brake lets go at 50 s; the batch leaves at the next turn.
        avanzar(20s);
        QTRY_VERIFY(!datos().enVuelo());
        QCOMPARE(envios(), 0);
        avanzar(20s);
        QTRY_COMPARE(envios(), 1);
        QTRY_COMPARE(datos().cola().size(), 0);
    }

    void sinSesionSeDescarta()
    {
        encolar(archivo(QStringLiteral("ocho.mp3")), QStringLiteral("8"));
        QTRY_COMPARE(datos().cola().size(), 1);
        // Signed out before the batch's turn: the turn then empties the queue without sending.
        // This differs from the service's own 401, after which the batch is kept.
        m_c->cuenta.salir();
        avanzar(20s);
        QCOMPARE(datos().cola().size(), 0);
        QVERIFY(!datos().enVuelo());
        QCOMPARE(envios(), 0);
    }

    void indiceDelPlugin_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("valido");
        QTest::newRow("objeto de textos") << QByteArray(R"({"/m/a.mp3":"1","/m/b.mp3":"2"})") << true;
        QTest::newRow("no es JSON") << QByteArray("{\"/m/a.mp3\":") << false;
        QTest::newRow("lista") << QByteArray(R"(["/m/a.mp3","1"])") << false;
        // One value that is not text makes the whole file invalid, even though its other entry is
        // good.
        QTest::newRow("un número") << QByteArray(R"({"/m/a.mp3":"1","/m/b.mp3":2})") << false;
        QTest::newRow("nulo") << QByteArray(R"({"/m/a.mp3":null})") << false;
    }
    void indiceDelPlugin()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, valido);
        const QStringList archivos = DatosVDJ::archivosCache();
        // The order of the two files matters, because the entries of the second replace those of
        // the first.
        QCOMPARE(archivos, (QStringList{rutas::soporteVDJ() + QStringLiteral("/Vireluna-cache-index.json"),
                                        rutas::documentos() + QStringLiteral("/VirtualDJ/Vireluna-cache-index.json")}));
        // A file that does not exist gives no value at all, the same answer as unusable content.
        QVERIFY(!DatosVDJ::leerCache(archivos.at(0)));
        escribir(archivos.at(0), contenido);
        const auto pares = DatosVDJ::leerCache(archivos.at(0));
        QCOMPARE(pares.has_value(), valido);
        if (valido)
            QCOMPARE(pares->value(QStringLiteral("/m/b.mp3")), QStringLiteral("2"));
    }

    // Both files are read, the second's entries winning.
    void segundoIndiceGana()
    {
        const QString ruta = archivo(QStringLiteral("nueve.mp3"));
        escribir(ruta, "abc");
        indice(DatosVDJ::archivosCache().at(0), {{ruta, QStringLiteral("111")}});
        indice(DatosVDJ::archivosCache().at(1), {{ruta, QStringLiteral("222")}});
        // Both files name the same path with different ids, so the queued record shows which of
        // them was taken.
        mirarHastaQueSeAsiente(ruta);
        QTRY_COMPARE(datos().cola().size(), 1);
        QCOMPARE(datos().cola().first().value(QStringLiteral("id")).toString(), QStringLiteral("222"));
    }

    void redondeo_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("redondeado");
        // One decimal is kept: 2453.6 tenths round to 2454, hence 245.4.
        QTest::newRow("245.36") << 245.36 << 245.4;
        QTest::newRow("127.95") << 127.95 << 128.0;
        // printf would give 0.2 (halves to even); the report rounds halves away from zero.
        QTest::newRow("0.25") << 0.25 << 0.3;
        QTest::newRow("-0.25") << -0.25 << -0.3;
    }
    void redondeo()
    {
        QFETCH(double, valor);
        QFETCH(double, redondeado);
        QCOMPARE(DatosVDJ::redondear(valor), redondeado);
    }
};

VRLN_TEST_MAIN(TstDatosVDJ)
#include "tst_datosvdj.moc"
