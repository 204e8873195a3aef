/*
 * Runs visibles() over a seeded download index, and ModeloGrupos over a fake search whose answers
 * the test controls. Before each test the index gets the wanted songs plus decoys that differ in
 * medium, origin or title, so a table row shows which rule let a song in. The model tests leave
 * that index alone and watch the model's signals and the state it keeps under each group's id.
 */
#include "busca_extra_falsa.h"
#include "home/grupotema.h"
#include "home/modelogrupos.h"
#include "support/banco_catalogo.h"
#include "support/entorno.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Title and artist follow from the id unless a title is given: "a1" is "Tema a1" by "Artista a1".
// The extension follows the medium, and apuntar uses it to name the file.
Tema pool(const QString& id, const QString& genero = {}, bool video = false, const QString& titulo = {})
{
    Tema t;
    t.id = id;
    t.origen = Origen::pool;
    t.titulo = titulo.isEmpty() ? QStringLiteral("Tema ") + id : titulo;
    t.artista = QStringLiteral("Artista ") + id;
    t.genero = genero;
    t.esVideo = video;
    t.ext = video ? QStringLiteral("mp4") : QStringLiteral("mp3");
    return t;
}

// Keeps the order of the groups, so comparing the result checks the sorting as well as the
// contents.
QStringList ids(const QList<GrupoTema>& grupos)
{
    QStringList r;
    for (const GrupoTema& g : grupos)
        r << g.id();
    return r;
}

} // namespace

// Which songs a filter lists, with the network simulated away ("VRLN_SIN_RED=1") and a download index
// the test seeds; and the list model that keeps each song's state by its id.
class TstModeloGrupos : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_b;
    // "Uno" heads a song whose only file on disk is one of its versions; "Dos" has nothing on disk.
    GrupoTema m_uno{pool(QStringLiteral("a1"), QStringLiteral("Reggaetón")),
                    {pool(QStringLiteral("a1v"), QStringLiteral("Reggaetón")), pool(QStringLiteral("a1w"))}};
    GrupoTema m_dos{pool(QStringLiteral("b2"), QStringLiteral("Salsa")), {}};

    // Enters a song in the download index under the given key. The part after the first colon
    // names the file, so "pool:a1v" gives a1v.mp3; slashes become underscores to keep the name in
    // a single folder.
    void apuntar(const Tema& t, const QString& clave)
    {
        // A library key is a path: its file is named after it, inside the home.
        const QString nombre = clave.section(u':', 1).replace(u'/', u'_');
        m_b->dl.apuntar(t, clave, m_hogar->en(nombre + QStringLiteral(".") + t.ext));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the first init() builds a bench, whose network state then reports no
        // connection.
        qputenv("VRLN_SIN_RED", "1");
    }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoCatalogo>();
        QVERIFY(m_b->cargada);
        // Only the version is entered, not a1 itself, so "Uno" can count as downloaded only
        // through its versions.
        apuntar(m_uno.versiones.at(0), QStringLiteral("pool:a1v"));
        // This genre must match "Reggaetón" once case, accent and punctuation are folded away.
        apuntar(pool(QStringLiteral("z9"), QStringLiteral("REGGAETON!")), QStringLiteral("pool:z9"));
        apuntar(pool(QStringLiteral("p2"), QStringLiteral("Salsa")), QStringLiteral("pool:p2"));
        // The songs from here on are decoys for the audio rows: a video, a karaoke title, and two
        // songs of other origins. All have the matching genre, so the genre alone cannot keep them
        // out.
        apuntar(pool(QStringLiteral("v1"), QStringLiteral("Reggaetón"), true), QStringLiteral("pool:v1"));
        apuntar(pool(QStringLiteral("k1"), QStringLiteral("Reggaetón"), false, QStringLiteral("Uno (Karaoke)")),
                QStringLiteral("pool:k1"));
        Tema motor = pool(QStringLiteral("e1"), QStringLiteral("Reggaetón"));
        motor.origen = Origen::zenobra;
        apuntar(motor, QStringLiteral("zenobra:e1"));
        Tema biblioteca = pool(QStringLiteral("/musica/l1"), QStringLiteral("Reggaetón"));
        biblioteca.origen = Origen::vdj;
        apuntar(biblioteca, biblioteca.clave());
    }

    void cleanup()
    {
        // The bench goes first because its index points to files inside the home.
        m_b.reset();
        m_hogar.reset();
    }

    void visiblesSegunElCaso_data()
    {
        QTest::addColumn<QList<GrupoTema>>("grupos");
        QTest::addColumn<bool>("soloBajado");
        QTest::addColumn<QString>("medio");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("enLinea");
        QTest::addColumn<QStringList>("esperadas");

        const QList<GrupoTema> ambas{m_uno, m_dos};
        const QString audio = QStringLiteral("audio");
        const QString genero = QStringLiteral("genero");
        // Online with the switch off, neither the index nor the filter value is applied again: "x"
        // matches no genre and both songs stay.
        QTest::newRow("en línea: lo cargado tal cual") << ambas << false << audio << genero << QStringLiteral("x") << true
                                                       << QStringList{QStringLiteral("pool:a1"), QStringLiteral("pool:b2")};
        QTest::newRow("en línea con el interruptor: la canción de una versión bajada")
            << ambas << true << audio << genero << QStringLiteral("x") << true << QStringList{QStringLiteral("pool:a1")};
        // The index holds matching songs, a1v and z9, but online it must not fill an empty result.
        QTest::newRow("en línea con el interruptor y nada bajado: vacía, sin índice")
            << QList<GrupoTema>{m_dos} << true << audio << genero << QStringLiteral("Reggaetón") << true << QStringList{};
        // Rows already loaded are not filtered again by genre, so a1 stays under "Salsa", and p2
        // is not added from the index.
        QTest::newRow("sin red con filas: solo la bajada, sin índice")
            << ambas << false << audio << genero << QStringLiteral("Salsa") << false << QStringList{QStringLiteral("pool:a1")};
        // With no rows to show, the index is used. A store filter cannot narrow it, so all the
        // pool audio is listed, sorted by key although z9 was entered before p2.
        QTest::newRow("sin red sin filas: el audio del pool bajado, por clave")
            << QList<GrupoTema>{} << false << audio << QStringLiteral("tienda") << QStringLiteral("t1") << false
            << QStringList{QStringLiteral("pool:a1v"), QStringLiteral("pool:p2"), QStringLiteral("pool:z9")};
        // The one loaded row is not on disk, which leaves nothing and brings in the index. Here
        // the genre does narrow it: p2 drops out as salsa.
        QTest::newRow("sin red, género plegado")
            << QList<GrupoTema>{m_dos} << false << audio << genero << QStringLiteral("Reggaetón") << false
            << QStringList{QStringLiteral("pool:a1v"), QStringLiteral("pool:z9")};
        QTest::newRow("sin red, videos") << QList<GrupoTema>{} << true << QStringLiteral("video") << genero
                                         << QStringLiteral("reggaeton") << false << QStringList{QStringLiteral("pool:v1")};
    }

    void visiblesSegunElCaso()
    {
        QFETCH(QList<GrupoTema>, grupos);
        QFETCH(bool, soloBajado);
        QFETCH(QString, medio);
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(bool, enLinea);
        QFETCH(QStringList, esperadas);
        // The simulated absence of network is what the program's network state says.
        QVERIFY(!m_b->nucleo.red.conectada());
        OpcionesVisibles o;
        o.soloBajado = soloBajado;
        o.medio = medio;
        o.campos = {{campo, valor}};
        // The simulated state is offline throughout, so the online rows have to force the flag.
        o.conectada = enLinea || m_b->nucleo.red.conectada();
        const QList<GrupoTema> r = visibles(grupos, o, m_b->dl);
        QCOMPARE(ids(r), esperadas);
        // A kept song keeps all its versions, those not on disk too; index rows have none.
        for (const GrupoTema& g : r) {
            // Rows that came in with the input, other than m_uno, get no check of their versions
            // here.
            if (g.id() == m_uno.id())
                QCOMPARE(g.versiones, m_uno.versiones);
            else if (!grupos.contains(g))
                QVERIFY(g.versiones.isEmpty());
        }
    }

    // Appending must insert rows and not reset the model, since a reset makes an attached view
    // drop its selection and current item.
    void anadirNoRehaceLasFilas()
    {
        BuscaExtraFalsa busca;
        ModeloGrupos m(busca);
        QSignalSpy rehechas(&m, &QAbstractItemModel::modelReset);
        QSignalSpy insertadas(&m, &QAbstractItemModel::rowsInserted);
        m.poner({m_uno});
        m.poner({m_uno, m_dos});
        QCOMPARE(rehechas.size(), 0);
        // One insertion for the first song into the empty model and one for the song added after
        // it.
        QCOMPARE(insertadas.size(), 2);
        // The second argument of rowsInserted is the first new row, so the addition went in after
        // row 0.
        QCOMPARE(insertadas.at(1).at(1).toInt(), 1);
        QCOMPARE(m.rowCount(), 2);
        // The same list again changes nothing; another order rebuilds.
        m.poner({m_uno, m_dos});
        QCOMPARE(insertadas.size(), 2);
        m.poner({m_dos, m_uno});
        QCOMPARE(rehechas.size(), 1);
        QCOMPARE(m.rehechas(), 1);
    }

    void abrirBuscaUnaVezYGuardaPorId()
    {
        BuscaExtraFalsa busca;
        const Tema video = pool(QStringLiteral("yt1"), {}, true);
        // The fake search finds its answers by title; a title without an entry gives an empty
        // result.
        busca.encontrados.insert(m_uno.principal.titulo, {video});
        ModeloGrupos m(busca);
        m.poner({m_uno, m_dos});
        m.alternar(0, QStringLiteral("audio"));
        QVERIFY(m.abierto(m_uno.id()));
        // The result arrives after alternar returns, so the test has to wait for it.
        QTRY_VERIFY(m.extra(m_uno.id()).has_value());
        QCOMPARE(*m.extra(m_uno.id()), QList<Tema>{video});
        // The flag in each recorded search means videos only, and it is false when opened with
        // "audio".
        QCOMPARE(busca.pedidas, (QList<std::pair<QString, bool>>{{m_uno.principal.titulo, false}}));
        // Closed and opened again: the stored result, no second search.
        m.alternar(0, QStringLiteral("audio"));
        QVERIFY(!m.abierto(m_uno.id()));
        m.alternar(0, QStringLiteral("audio"));
        QCOMPARE(busca.pedidas.size(), 1);
        // The state follows the song, not its place in the list.
        m.poner({m_dos, m_uno});
        // m_uno is now in row 1 and still open, while m_dos has taken row 0 and stays closed.
        QVERIFY(m.abierto(m_uno.id()));
        QVERIFY(!m.abierto(m_dos.id()));
        // With video the search looks for videos only.
        m.alternar(0, QStringLiteral("video"));
        QTRY_VERIFY(m.extra(m_dos.id()).has_value());
        QCOMPARE(busca.pedidas.last(), (std::pair{m_dos.principal.titulo, true}));
        // An empty result is still a result: the optional holds an empty list, which differs from
        // never having searched.
        QVERIFY(m.extra(m_dos.id())->isEmpty());
        // A new load: closed and not searched.
        m.olvidar();
        QVERIFY(!m.abierto(m_uno.id()));
        QVERIFY(!m.extra(m_uno.id()));
    }

    // Two searches for one song can overlap, and the one that ends last is kept, whichever started
    // first.
    void laUltimaBusquedaEnAcabarQueda()
    {
        BuscaExtraFalsa busca;
        busca.retener = true;
        ModeloGrupos m(busca);
        m.poner({m_uno});
        m.alternar(0, QStringLiteral("audio"));
        m.alternar(0, QStringLiteral("audio"));
        // Closed while it searched and opened again before it ended: a second search.
        m.alternar(0, QStringLiteral("audio"));
        // Closing the row does not cancel its search, and with no result stored yet the reopening
        // starts another.
        QCOMPARE(busca.retenidas(), 2);
        const Tema primera = pool(QStringLiteral("f1"));
        const Tema segunda = pool(QStringLiteral("f2"));
        // Answers the second search first, so the order of ending is the reverse of the order of
        // starting.
        busca.soltar(1, {segunda});
        QTRY_VERIFY(m.extra(m_uno.id()).has_value());
        QCOMPARE(*m.extra(m_uno.id()), QList<Tema>{segunda});
        // The older search ends now and replaces the result already stored.
        busca.soltar(0, {primera});
        QTRY_COMPARE(*m.extra(m_uno.id()), QList<Tema>{primera});
    }

    // A search that outlives olvidar() must neither store its result nor announce a change, even
    // though the song has the same id.
    void unaBusquedaDeOtraCargaNoCae()
    {
        BuscaExtraFalsa busca;
        busca.retener = true;
        ModeloGrupos m(busca);
        m.poner({m_uno});
        m.alternar(0, QStringLiteral("audio"));
        m.olvidar();
        // Created after olvidar(), so that only signals caused by the late answer are counted.
        QSignalSpy estado(&m, &ModeloGrupos::estadoChanged);
        busca.soltar(0, {pool(QStringLiteral("f1"))});
        // Nothing is expected to happen, so there is no condition to wait on; the pause gives the
        // late answer time to be delivered.
        QTest::qWait(20);
        QVERIFY(!m.extra(m_uno.id()));
        QCOMPARE(estado.size(), 0);
    }
};

// The model and the index run on a QCoreApplication alone, so this test needs no display.
QTEST_GUILESS_MAIN(TstModeloGrupos)
#include "tst_modelogrupos.moc"
