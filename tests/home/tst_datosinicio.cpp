/*
 * Runs the home page's loads against two local fake servers, one for the service and one for the
 * chart host. init() points the addresses at the fakes and builds a new chain of objects, with
 * DatosInicio last. A network test scripts replies by route, starts a load and then either waits
 * for it or holds replies back to choose their order of arrival. cleanup() lets held replies go
 * and waits for the server turns to come back before taking the chain apart. The last tests call
 * static functions of DatosInicio and need no reply.
 */
#include "base/turnos.h"
#include "home/datosinicio.h"
#include "home/lonuevo.h"
#include "home/playlistsvireluna.h"
#include "support/banco_catalogo.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/servicio_falso.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kBase = QStringLiteral("/wp-json/vrln/v1");
const QString kPool = kBase + QStringLiteral("/vdj/tracks");
const QString kPlaylists = kBase + QStringLiteral("/app/playlists");
const QString kTemas = kBase + QStringLiteral("/app/temas");
const QString kExplorar = kBase + QStringLiteral("/app/explorar");
// The limit and genre sit in the path, not in a query, so a change to either in the request needs
// the same change here.
const QString kTop = QStringLiteral("/us/rss/topsongs/limit=50/genre=12/json");

// Only the id and the title vary: "2" gives "Tema 2", with the artist and extension fixed.
QJsonObject pista(const QString& id)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("title"), QString(QStringLiteral("Tema ") + id)},
        {QStringLiteral("artist"), QStringLiteral("Ana")}, {QStringLiteral("ext"), QStringLiteral("mp3")}};
}

// Pool reply with ids "1" to n. With retener set, the fake keeps the answer until
// soltarRetenidas(), which lets a test decide when it lands.
RespuestaFalsa hot(int n, bool retener = false)
{
    QJsonArray pistas;
    for (int i = 1; i <= n; ++i)
        pistas.append(pista(QString::number(i)));
    RespuestaFalsa r = RespuestaFalsa::json(QJsonObject{{QStringLiteral("tracks"), pistas}});
    r.retener = retener;
    return r;
}

RespuestaFalsa chart(int n, bool retener = false)
{
    // The feed wraps each text in an object under "label", so a plain string would not have the
    // shape of a chart entry.
    const auto etiqueta = [](const QString& t) { return QJsonObject{{QStringLiteral("label"), t}}; };
    QJsonArray entradas;
    for (int i = 1; i <= n; ++i)
        entradas.append(QJsonObject{{QStringLiteral("im:name"), etiqueta(QStringLiteral("Canción %1").arg(i))},
            {QStringLiteral("im:artist"), etiqueta(QStringLiteral("Artista"))}, {QStringLiteral("im:image"), QJsonArray{}}});
    RespuestaFalsa r = RespuestaFalsa::json(
        QJsonObject{{QStringLiteral("feed"), QJsonObject{{QStringLiteral("entry"), entradas}}}});
    r.retener = retener;
    return r;
}

// cuantos is fixed at 100 and only nuevos varies, so what the page picks can be traced to nuevos
// and to the order of the list.
QJsonObject tienda(const QString& id, qint64 nuevos)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("nombre"), id.toUpper()},
        {QStringLiteral("cuantos"), 100}, {QStringLiteral("nuevos"), nuevos}};
}

// The title repeats the id. A test that needs two playlists with one id tells them apart by
// overwriting titulo.
PlaylistVireluna playlist(const QString& id, const QString& fuente = {})
{
    PlaylistVireluna pl;
    pl.id = id;
    pl.titulo = id;
    pl.fuente = fuente;
    pl.nueva = true;
    return pl;
}

// Keeps the order of the list, so comparing the result checks position as well as membership.
QStringList ids(const QList<PlaylistVireluna>& pls)
{
    QStringList r;
    for (const PlaylistVireluna& pl : pls)
        r << pl.id;
    return r;
}

} // namespace

// The home page's own loads against the fake service and a fake chart host: what is asked, in which
// order the answers are applied, and what is dropped once the page has gone.
class TstDatosInicio : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // A server of its own for the chart, so its requests are counted and its replies released
    // apart from the service's.
    ServicioFalso m_top;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_b;
    std::unique_ptr<LoNuevo> m_nuevo;
    // Built from m_b->cat and *m_nuevo, so it is the last to be made and the first to go.
    std::unique_ptr<DatosInicio> m_datos;

    // cargar() also asks for playlists and temas. Empty lists here let a test script only the
    // routes it is about.
    void responderResto()
    {
        m_servicio.ruta(QStringLiteral("POST"), kPlaylists, RespuestaFalsa::json(QJsonObject{{QStringLiteral("playlists"), QJsonArray{}}}));
        m_servicio.ruta(QStringLiteral("POST"), kTemas, RespuestaFalsa::json(QJsonObject{{QStringLiteral("temas"), QJsonArray{}}}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(prueba::arrancarServicio(m_servicio));
        QVERIFY(m_top.escuchar());
    }

    // The addresses are set first, so the objects built below already find the fakes. The received
    // requests are forgotten after the building, which makes the counts in a test start at zero,
    // and the shared brake is reset because it outlives a single test.
    void init()
    {
        prueba::apuntar(m_servicio.url());
        prueba::apuntar(m_top.url(), {"VRLNTop"});
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoCatalogo>();
        m_nuevo = std::make_unique<LoNuevo>(m_b->cuenta, m_b->cat);
        m_datos = std::make_unique<DatosInicio>(m_b->cat, *m_nuevo);
        m_servicio.olvidarRecibidas();
        m_top.olvidarRecibidas();
        FrenoServidor::shared().reiniciar();
        responderResto();
    }

    void cleanup()
    {
        // Held replies must go first: a request still waiting for its answer keeps its turn, and
        // the wait for 4 free turns would run out.
        m_servicio.soltarRetenidas();
        m_top.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // Taken apart in the reverse order of init(), so an object goes before the ones it was
        // built from.
        m_datos.reset();
        m_nuevo.reset();
        m_b.reset();
        m_hogar.reset();
    }

    void cadaVisitaPideLoSuyo()
    {
        m_servicio.ruta(QStringLiteral("GET"), kPool, hot(3));
        m_top.ruta(QStringLiteral("GET"), kTop, chart(5));
        m_servicio.ruta(QStringLiteral("POST"), kExplorar, RespuestaFalsa::json(QJsonObject{{QStringLiteral("lista"), QJsonArray{}}}));
        // Started but not waited for, which is why the check on kExplorar below retries while the
        // ones on playlists and temas do not.
        m_datos->cargarTiendas();
        QVERIFY(prueba::terminar(m_datos->cargar()));

        const PeticionRecibida pool = m_servicio.ultima(kPool);
        QCOMPARE(pool.consulta.queryItemValue(QStringLiteral("genero"), QUrl::FullyDecoded), QStringLiteral("@hot"));
        QCOMPARE(pool.consulta.queryItemValue(QStringLiteral("limit")), QStringLiteral("24"));
        QCOMPARE(m_servicio.recibidasEn(kPlaylists).size(), 1);
        // A single cargar() sends two requests to this route, against one for the playlists.
        QCOMPARE(m_servicio.recibidasEn(kTemas).size(), 2);
        QTRY_COMPARE(m_servicio.recibidasEn(kExplorar).size(), 1);
        QCOMPARE(m_servicio.ultima(kExplorar).campo(QStringLiteral("tipo")), QStringLiteral("tiendas"));
        QCOMPARE(m_datos->hot().size(), 3);
        QCOMPARE(m_datos->top().size(), 5);
        QCOMPARE(m_top.recibidas().size(), 1);

        // The chart is kept by the catalogue once it gave items: later visits, of the same page or of
        // one made anew (the window is rebuilt after the companion), show it without reading it again.
        for (const bool nueva : {false, false, true, true}) {
            if (nueva)
                m_datos = std::make_unique<DatosInicio>(m_b->cat, *m_nuevo);
            QVERIFY(prueba::terminar(m_datos->cargar()));
            QCOMPARE(m_datos->top().size(), 5);
            QVERIFY(!m_datos->topFallo());
        }
        QCOMPARE(m_top.recibidas().size(), 1);
        // One first visit plus the four of the loop: the pool is read again on each visit, while
        // the chart count stays at 1.
        QCOMPARE(m_servicio.recibidasEn(kPool).size(), 5);
    }

    // Both rows expect the same final order; only the arrival of the replies changes.
    void seAplicaEnOrdenFijo_data()
    {
        QTest::addColumn<bool>("chartPrimero");
        QTest::newRow("el chart llega antes que los temas") << true;
        QTest::newRow("los temas llegan antes") << false;
    }
    void seAplicaEnOrdenFijo()
    {
        QFETCH(bool, chartPrimero);
        m_servicio.ruta(QStringLiteral("GET"), kPool, hot(2, true));
        m_top.ruta(QStringLiteral("GET"), kTop, chart(3, true));
        QSignalSpy hotCambio(m_datos.get(), &DatosInicio::hotChanged);
        QSignalSpy topCambio(m_datos.get(), &DatosInicio::topChanged);
        QSignalSpy cargado(m_datos.get(), &DatosInicio::cargado);
        // Two separate spies cannot tell which signal came first, so both handlers write to one
        // list.
        QStringList orden;
        connect(m_datos.get(), &DatosInicio::hotChanged, this, [&] { orden << QStringLiteral("hot"); });
        connect(m_datos.get(), &DatosInicio::topChanged, this, [&] { orden << QStringLiteral("top"); });
        m_datos->cargar();
        // Both requests must be held before either is released. Otherwise the release could come
        // before a request had arrived, and the arrival order would not be the one the row asks
        // for.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QTRY_COMPARE(m_top.retenidas(), 1);

        if (chartPrimero) {
            m_top.soltarRetenidas();
            // A fixed wait, because the expected outcome is that nothing happens: the chart has
            // been answered but must not show until the pool has been applied.
            QTest::qWait(100);
            QVERIFY(m_datos->top().isEmpty());
            QCOMPARE(topCambio.size(), 0);
            m_servicio.soltarRetenidas();
        } else {
            m_servicio.soltarRetenidas();
            // In this direction nothing waits: the pool is applied as soon as it arrives, while
            // the chart is still held.
            QTRY_COMPARE(hotCambio.size(), 1);
            QVERIFY(m_datos->top().isEmpty());
            m_top.soltarRetenidas();
        }
        // cargado comes once for the whole load, after both parts are in, so the sizes below can
        // be read without retrying.
        QTRY_COMPARE(cargado.size(), 1);
        QCOMPARE(orden, (QStringList{QStringLiteral("hot"), QStringLiteral("top")}));
        QCOMPARE(m_datos->hot().size(), 2);
        QCOMPARE(m_datos->top().size(), 3);
    }

    void loQueLlegaTarde_data()
    {
        QTest::addColumn<bool>("destruida");
        QTest::newRow("la página se fue") << false;
        QTest::newRow("los datos ya no existen") << true;
    }
    void loQueLlegaTarde()
    {
        QFETCH(bool, destruida);
        m_servicio.ruta(QStringLiteral("GET"), kPool, hot(2, true));
        m_top.ruta(QStringLiteral("GET"), kTop, chart(3));
        // Three new items would get this store past the filter on nuevos, so an empty list later
        // shows that the reply was dropped, not filtered out.
        RespuestaFalsa tiendas = RespuestaFalsa::json(QJsonObject{{QStringLiteral("lista"), QJsonArray{tienda(QStringLiteral("a"), 3)}}});
        tiendas.retener = true;
        m_servicio.ruta(QStringLiteral("POST"), kExplorar, tiendas);
        QSignalSpy hotCambio(m_datos.get(), &DatosInicio::hotChanged);
        QSignalSpy tiendasCambio(m_datos.get(), &DatosInicio::tiendasChanged);
        m_datos->cargar();
        m_datos->cargarTiendas();
        // The pool and the stores are held; the chart is not. Waiting for 2 makes sure both
        // requests are under way before the page lets go of them.
        QTRY_COMPARE(m_servicio.retenidas(), 2);
        if (destruida)
            m_datos.reset();
        else
            m_datos->olvidarCargas();
        m_servicio.soltarRetenidas();
        // Four free turns mean the released requests have ended. The extra wait then leaves time
        // for a late signal to show up in the spies.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QTest::qWait(100);
        QCOMPARE(hotCambio.size(), 0);
        QCOMPARE(tiendasCambio.size(), 0);
        // The spies can still be read after their object is destroyed, but the lists can only be
        // asked for when m_datos exists.
        if (!destruida) {
            QVERIFY(m_datos->hot().isEmpty());
            QVERIFY(m_datos->top().isEmpty());
            QVERIFY(m_datos->tiendas().isEmpty());
        }
    }

    void tiendasConNovedades()
    {
        QJsonArray lista{tienda(QStringLiteral("cero"), 0)};
        // t0, t3, t6, t9, t12, t15 and t18 get 0, which leaves 13 stores with something new. The
        // ten u stores follow, so u0 is the 14th and u1 is the first one cut.
        for (int i = 0; i < 20; ++i)
            lista.append(tienda(QStringLiteral("t%1").arg(i), i % 3 == 0 ? 0 : i));
        for (int i = 0; i < 10; ++i)
            lista.append(tienda(QStringLiteral("u%1").arg(i), 2));
        m_servicio.ruta(QStringLiteral("POST"), kExplorar, RespuestaFalsa::json(QJsonObject{{QStringLiteral("lista"), lista}}));
        QVERIFY(prueba::terminar(m_datos->cargarTiendas()));
        // The rule worked out apart: more than 0 new items, in the order of the reply, up to 14.
        // The amount does not sort them: t1 with 1 comes before t19 with 19.
        QStringList esperadas;
        for (const QJsonValue& v : lista)
            if (v.toObject().value(QStringLiteral("nuevos")).toInteger() > 0 && esperadas.size() < 14)
                esperadas << v.toObject().value(QStringLiteral("id")).toString();
        QStringList vistas;
        for (const GrupoExplorar& g : m_datos->tiendas())
            vistas << g.id;
        QCOMPARE(vistas.size(), 14);
        QCOMPARE(vistas, esperadas);
        QVERIFY(!vistas.contains(QStringLiteral("cero")));
        // The first 14 entries of the reply end at t12, so finding u0 proves that the limit counts
        // stores that passed the filter.
        QVERIFY(vistas.contains(QStringLiteral("u0")));
    }

    // Chart ids start at 1 and indexes at 0, so 21 gives 20. Ids below 1 stop at 0: -4 gives 0 and
    // not -5.
    void indiceDelChart_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("indice");
        QTest::newRow("número 1") << qint64(1) << 0;
        QTest::newRow("número 21") << qint64(21) << 20;
        QTest::newRow("id 0") << qint64(0) << 0;
        QTest::newRow("id negativo") << qint64(-4) << 0;
    }
    void indiceDelChart()
    {
        QFETCH(qint64, id);
        QFETCH(int, indice);
        QCOMPARE(DatosInicio::indiceTop(TopItem{id, QStringLiteral("t"), QStringLiteral("a"), std::nullopt}), indice);
    }

    // The word is looked for inside the source, whatever its case. A source naming both services
    // goes into both groups, and one naming neither, or empty, goes to otras.
    void copiasPorFuente_data()
    {
        QTest::addColumn<QString>("fuente");
        QTest::addColumn<bool>("apple");
        QTest::addColumn<bool>("spotify");
        QTest::addColumn<bool>("otra");
        QTest::newRow("Apple Music") << QStringLiteral("Apple Music") << true << false << false;
        QTest::newRow("SPOTIFY en mayúsculas") << QStringLiteral("de SPOTIFY") << false << true << false;
        QTest::newRow("vacía") << QString() << false << false << true;
        QTest::newRow("las dos") << QStringLiteral("apple y spotify") << true << true << false;
        QTest::newRow("otra") << QStringLiteral("Tidal") << false << false << true;
    }
    void copiasPorFuente()
    {
        QFETCH(QString, fuente);
        QFETCH(bool, apple);
        QFETCH(bool, spotify);
        QFETCH(bool, otra);
        // "antes" belongs to otras in every row and comes first, so the last check also covers
        // that the order is kept.
        const auto c = DatosInicio::copias({playlist(QStringLiteral("antes"), QStringLiteral("Tidal")), playlist(QStringLiteral("x"), fuente)});
        QCOMPARE(ids(c.apple).contains(QStringLiteral("x")), apple);
        QCOMPARE(ids(c.spotify).contains(QStringLiteral("x")), spotify);
        QCOMPARE(ids(c.otras), otra ? (QStringList{QStringLiteral("antes"), QStringLiteral("x")}) : QStringList{QStringLiteral("antes")});
    }

    // The lists are searched in the order they are passed. p1 is in the first and the third with
    // different titles, and the first one wins.
    void buscarPorIdPrefiereLasSemanas()
    {
        PlaylistVireluna semana = playlist(QStringLiteral("p1"));
        semana.titulo = QStringLiteral("de la semana");
        PlaylistVireluna propia = playlist(QStringLiteral("p1"));
        propia.titulo = QStringLiteral("propia");
        const auto encontrada = DatosInicio::buscar(QStringLiteral("p1"), {semana}, {playlist(QStringLiteral("p2"))}, {propia});
        QVERIFY(encontrada);
        QCOMPARE(encontrada->titulo, QStringLiteral("de la semana"));
        const QString propiaId = playlistsVireluna().constFirst().id;
        QCOMPARE(DatosInicio::buscar(propiaId, {}, {}, playlistsVireluna())->id, propiaId);
        // An unknown id gives an empty result, so callers have to test it before reading it.
        QVERIFY(!DatosInicio::buscar(QStringLiteral("no-existe"), {semana}, {}, playlistsVireluna()));
    }

    void chartComoPlaylist()
    {
        const QList<TopItem> top{TopItem{1, QStringLiteral("Uno"), QStringLiteral("A"), std::nullopt}};
        const PlaylistVireluna pl = DatosInicio::plTop(top);
        QCOMPARE(pl.id, QStringLiteral("top50"));
        QCOMPARE(pl.titulo, QStringLiteral("Top 50 Latino"));
        QCOMPARE(pl.temas, top);
        QVERIFY(!pl.nueva);
        QVERIFY(!pl.ranking);
        // A chart with one track equals one built from no tracks, so this comparison must not
        // depend on temas.
        QVERIFY(pl == DatosInicio::plTop({}));
    }
};

QTEST_GUILESS_MAIN(TstDatosInicio)
#include "tst_datosinicio.moc"
