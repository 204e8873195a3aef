/*
 * Drives the offline copies of playlists through a real download manager, with a fake service
 * whose answers can be held back. A test usually registers how each track's resolution is
 * answered, opens a store over a prepared file, asks for a run, and then releases the held answers
 * to fix the order in which downloads end. Results are read from four places: the requests the
 * service saw, the run's progress, the notes shown to the user, and the store's file read back.
 * Between tests only the fake service and the process-wide limits live on, so the setup and
 * teardown steps must leave both at rest.
 */
#include "banco_copias.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/textos.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace std::chrono_literals;
using R = BancoCopias::Respuesta;

namespace {

const QString P = QStringLiteral("P");
const QString Q = QStringLiteral("Q");

using prueba::leer;
using prueba::temas;

// The store lists a playlist's downloads by track key, not by bare pool id, so expectations go
// through here before they are compared with `bajadas`.
QString clave(const QString& id)
{
    return prueba::pool(id).clave();
}

// Keeps the order of `ids`. Several callers compare the result with a sorted list, so they pass
// their ids in ascending order.
QStringList claves(const QStringList& ids)
{
    QStringList r;
    for (const QString& id : ids)
        r << clave(id);
    return r;
}

} // namespace

// The playlists kept available without internet, against the local download server: two downloads
// at a time over all playlists, one run per playlist, cancels that touch only their own downloads,
// the outcome notes, what survives a restart, the trash, and the VirtualDJ copy at the end of a run.
class TstCopiasPlaylists : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared before the bench so that the bench, whose files live in this home, is destroyed
    // first.
    std::unique_ptr<HogarTemporal> m_hogar;
    // New for each test. The copies and the store inside it exist only after `abrir`, so
    // `copias()` and `mis()` must not be used earlier.
    std::unique_ptr<BancoCopias> m_b;
    // The value of XDG_DATA_HOME before the test changed it, put back by `cleanup`.
    QByteArray m_datosAnterior;

    BancoCopias& b() { return *m_b; }
    CopiasPlaylists& copias() { return *m_b->copias; }
    MisPlaylists& mis() { return m_b->mis(); }

    // The store opened over these playlists, those in `sinInternet` kept offline.
    void abrir(const QList<MiPlaylist>& lista, const QHash<QString, MisPlaylists::Offline>& sinInternet = {})
    {
        // The file has to be written before the bench opens, because the store loads it while it
        // is being built.
        MisPlaylists::Disco d;
        d.lista = lista;
        d.sinInternet = sinInternet;
        b().b.escribirDisco(d);
        QVERIFY(b().abrir());
    }
    // Tells "not kept offline" (no value) apart from "kept offline with nothing downloaded yet"
    // (an entry whose `bajadas` is empty). It returns a copy, so the caller's value does not
    // follow later changes.
    std::optional<MisPlaylists::Offline> offline(const QString& id) const
    {
        const auto it = m_b->mis().sinInternet().constFind(id);
        return it == m_b->mis().sinInternet().cend() ? std::nullopt : std::optional(*it);
    }
    // The program starts again over the same files.
    void reiniciar()
    {
        // Pending writes must end first, or the new store would read an older file.
        QVERIFY(prueba::terminar(mis().esperarGuardado()));
        // The copies hold a reference to the store and the store a pointer to the copies. The
        // pointer is cleared first, then the copies go, then the store, so neither is left
        // reaching into a destroyed object. The download manager and the clock are not rebuilt, so
        // files on disk stay known and times can still be compared.
        mis().copias.conectar(nullptr);
        b().copias.reset();
        b().b.mis.reset();
        QVERIFY(b().abrir());
    }
    // Lets the held answers go one at a time, each once the one before was handled by the run.
    void soltarDeAUno(const QString& id)
    {
        // Answers released so far. Each one ends a track as done or failed, so the run's `hechos +
        // fallos` must catch up with this number before the next release.
        int vistos = 0;
        while (!b().sinTanda(id)) {
            // After a release the run may start another download whose request has not reached the
            // service yet, so wait for either a held answer or the end of the run.
            QTRY_VERIFY(b().servicio.retenidas() > 0 || b().sinTanda(id));
            // The wait above may have ended because the run did, and then there is no answer left
            // to let go.
            if (b().sinTanda(id))
                break;
            b().servicio.soltarRetenidas(1);
            ++vistos;
            // The last track removes the run from `progreso`, where a missing entry reads as zeros
            // and would never match `vistos`. The end of the run therefore counts as handled too.
            QTRY_VERIFY(b().sinTanda(id)
                        || mis().progreso().value(id).hechos + mis().progreso().value(id).fallos == vistos);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes the time zone so that dates do not depend on the machine running the tests.
        qputenv("TZ", "UTC");
        QVERIFY(prueba::arrancarServicio(m_servicio));
    }
    void init()
    {
        // The home comes before the bench, which finds its files through it.
        m_hogar = std::make_unique<HogarTemporal>();
        // The desktop's trash inside the test's home.
        m_datosAnterior = qgetenv("XDG_DATA_HOME");
        // The folder is created before the variable points at it, so that what asks for the data
        // location finds an existing directory.
        QVERIFY(QDir().mkpath(m_hogar->en(QStringLiteral(".local/share"))));
        qputenv("XDG_DATA_HOME", m_hogar->en(QStringLiteral(".local/share")).toUtf8());
        m_b = std::make_unique<BancoCopias>(m_servicio);
        QVERIFY(m_b->b.c.cargada);
        // This object is shared by the whole process, so what an earlier test left in it would
        // otherwise carry over.
        FrenoServidor::shared().reiniciar();
    }
    void cleanup()
    {
        // A download whose answer is still held never ends, and the waits below would run out.
        m_servicio.soltarRetenidas();
        // A test that stopped before opening the store has no runs or writes of its own to wait
        // for.
        if (m_b->b.mis) {
            QTRY_VERIFY(mis().progreso().isEmpty());
            QTRY_VERIFY(!mis().sincronizando());
            QVERIFY(prueba::terminar(mis().esperarGuardado()));
            // Every turn came back, however its download ended.
            QTRY_COMPARE(m_b->cupo.libres(), CupoTandas::kTurnos);
        }
        QVERIFY(prueba::terminar(m_b->dl().esperarGuardado()));
        // These turns are shared by the whole process. One still taken here would leave the next
        // test with fewer than four.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // The bench goes while its home and its environment still exist, and the home is removed
        // last.
        m_b.reset();
        qputenv("XDG_DATA_HOME", m_datosAnterior);
        m_hogar.reset();
    }

    // --- Turns and runs ---------------------------------------------------------------------------

    // Two runs at once: two downloads in all, each next one to the track that asked first.
    void dosALaVezPorOrdenDeLlegada()
    {
        // With the expected order a1, a2, b1, b2, a3, b3, each run has at most two tracks asked
        // for at a time. A takes both turns with a1 and a2, and B queues b1 and b2. When a1 ends,
        // b1 gets its turn and a3 joins the queue behind b2. That is why a3 comes fifth although A
        // was asked first.
        abrir({prueba::miPlaylist(P, QStringLiteral("A"), temas(prueba::textos({"a1", "a2", "a3"}))),
               prueba::miPlaylist(Q, QStringLiteral("B"), temas(prueba::textos({"b1", "b2", "b3"})))});
        for (const QString& id : prueba::textos({"a1", "a2", "a3", "b1", "b2", "b3"}))
            b().respuestas.insert(id, R::retener);
        copias().bajarLoQueFalta(P, false);
        copias().bajarLoQueFalta(Q, false);
        QTRY_COMPARE(b().pedidos, prueba::textos({"a1", "a2"}));
        // The two waiting are b1 and b2. Track a3 has not asked for a turn yet, since A already
        // has two tracks under way.
        QTRY_COMPARE(b().cupo.esperando(), 2);
        // Leaves time for a third download to start wrongly before the count is checked again.
        QTest::qWait(50);
        QTRY_COMPARE(b().pedidos.size(), 2);
        // One answer released frees one turn, so exactly one more request must appear: the third
        // after the first release, the sixth after the fourth.
        for (int n = 3; n <= 6; ++n) {
            b().servicio.soltarRetenidas(1);
            QTRY_COMPARE(b().pedidos.size(), n);
        }
        // Four answers have gone by now, and the last two downloads are still held.
        b().servicio.soltarRetenidas();
        QTRY_VERIFY(b().sinTanda(P) && b().sinTanda(Q));
        QCOMPARE(b().pedidos, prueba::textos({"a1", "a2", "b1", "b2", "a3", "b3"}));
        QCOMPARE(b().enCursoMaximo, 2);
        // The two runs may end in either order, so their notes are sorted before comparing.
        QCOMPARE(prueba::ordenadas(b().notas()), prueba::textos({"✓ «A»: bajadas 3 de 3.", "✓ «B»: bajadas 3 de 3."}));
        QCOMPARE(mis().enDisco(*mis().playlist(P)), 3);
    }

    // A request during a run starts nothing and says nothing; one quiet run follows it, which fetches
    // what was added meanwhile.
    void unaTandaYUnaRepeticionCallada()
    {
        abrir({prueba::miPlaylist(P, QStringLiteral("Salsa"), temas(prueba::textos({"1", "2"})))}, {{P, {}}});
        b().respuestas.insert(QStringLiteral("1"), R::retener);
        b().respuestas.insert(QStringLiteral("2"), R::retener);
        // Counts the changes from "no run" to "run". The signal also fires for each finished
        // track, so counting signals would not count runs.
        int tandas = 0;
        bool habia = false;
        QObject contexto;
        connect(&mis(), &MisPlaylists::progresoChanged, &contexto, [&] {
            const bool hay = mis().progreso().contains(P);
            tandas += hay && !habia;
            habia = hay;
        });
        copias().bajarLoQueFalta(P, false);
        QTRY_COMPARE(b().pedidos.size(), 2);
        // One loud and one quiet request arrive during the run, and the added track below brings a
        // third. Together they lead to a single repeat.
        copias().bajarLoQueFalta(P, false);
        copias().bajarLoQueFalta(P, true);
        // The store's own request for a track added to an offline playlist.
        QCOMPARE(mis().anadir({prueba::pool(QStringLiteral("3"))}, P), 1);
        // The total is fixed when the run starts: it stays at 2 although the playlist now has
        // three tracks.
        QCOMPARE(mis().progreso().value(P), (MisPlaylists::Progreso{0, 2, 0}));
        QCOMPARE(b().notas(), QStringList{});

        b().servicio.soltarRetenidas();
        // The third request belongs to the repeat, which finds 1 and 2 on disk and asks only for
        // 3.
        QTRY_COMPARE(b().pedidos.size(), 3);
        QTRY_VERIFY(b().sinTanda(P));
        QTest::qWait(50);
        // Exactly two: the first run and one repeat, however many requests came in between.
        QTRY_COMPARE(tandas, 2);
        QCOMPARE(b().pedidos, prueba::textos({"1", "2", "3"}));
        // The repeat stays quiet even though one of the requests behind it was loud, so the only
        // note is the first run's, with its own count of 2.
        QCOMPARE(b().notas(), QStringList{QStringLiteral("✓ «Salsa»: bajadas 2 de 2.")});
        QCOMPARE(prueba::ordenadas(offline(P)->bajadas), claves(prueba::textos({"1", "2", "3"})));
        QCOMPARE(offline(P)->ultima, std::optional(b().b.reloj.ahora()));
    }

    // Cancelling A while B downloads a track both hold: only A's own download stops, and A's late
    // results change nothing.
    void cancelarSoloLoSuyo()
    {
        const Tema x = prueba::pool(QStringLiteral("x"));
        const Tema y = prueba::pool(QStringLiteral("y"));
        // A lists y before x. B has x in flight, so A gets the second turn for y and then queues
        // for x, which gives the request order x, y.
        abrir({prueba::miPlaylist(P, QStringLiteral("A"), {y, x}), prueba::miPlaylist(Q, QStringLiteral("B"), {x})},
              {{P, {}}, {Q, {}}});
        b().respuestas.insert(x.id, R::retener);
        b().respuestas.insert(y.id, R::retener);
        copias().bajarLoQueFalta(Q, true);
        copias().bajarLoQueFalta(P, false);
        QTRY_COMPARE(b().pedidos, prueba::textos({"x", "y"}));
        // A's x waits for a turn; it never starts one of its own.
        QTRY_COMPARE(b().cupo.esperando(), 1);

        copias().cancelarTanda(P);
        // The run disappears at once, while its download is still being torn down; the two ends
        // are not the same moment.
        QVERIFY(b().sinTanda(P));
        QVERIFY(b().dl().cancelando(y.clave()));
        // B started this download, so A's cancel must leave it alone although A holds the track
        // too.
        QVERIFY(!b().dl().cancelando(x.clave()));

        // The answer for y is a good one and still arrives, but after the cancel it must not leave
        // a file or an entry in A's `bajadas`.
        b().servicio.soltarRetenidas();
        QTRY_VERIFY(b().sinTanda(Q));
        QTRY_VERIFY(!b().dl().cancelando(y.clave()));
        QTRY_VERIFY(b().dl().ruta(x));
        QVERIFY(!b().dl().ruta(y));
        // The turn A was waiting for never became a request: x was resolved once, for B.
        QCOMPARE(b().pedidos, prueba::textos({"x", "y"}));
        QVERIFY(b().sinTanda(P));
        QCOMPARE(offline(P)->bajadas, QStringList{});
        QCOMPARE(offline(P)->ultima, std::nullopt);
        QCOMPARE(offline(Q)->bajadas, QStringList{x.clave()});
        // A quiet run without failures, and a cancelled one: nothing to say.
        QCOMPARE(b().notas(), QStringList{});
    }

    // A run started again right after a cancel waits until the cancelled download of the same track
    // is torn down, then downloads it; the cancelled run's failure is not counted in the new run.
    void otraTandaTrasCancelar()
    {
        const Tema y = prueba::pool(QStringLiteral("y"));
        abrir({prueba::miPlaylist(P, QStringLiteral("A"), {y})});
        b().respuestas.insert(y.id, R::retener);
        copias().bajarLoQueFalta(P, false);
        QTRY_COMPARE(b().pedidos.size(), 1);
        copias().cancelarTanda(P);
        QVERIFY(b().dl().cancelando(y.clave()));
        copias().bajarLoQueFalta(P, false);
        // The new run is already counted as 0 of 1, although its only download cannot start until
        // the old one is gone.
        QCOMPARE(mis().progreso().value(P), (MisPlaylists::Progreso{0, 1, 0}));
        QTest::qWait(50);
        // Still one request: starting now would collide with the cancelled download of the same
        // track.
        QTRY_COMPARE(b().pedidos.size(), 1);

        // The answer is chosen when a request arrives, so this must change before the release. The
        // first request stays as it was, and the second one is served without being held.
        b().respuestas.insert(y.id, R::servir);
        b().servicio.soltarRetenidas();
        QTRY_VERIFY(b().sinTanda(P));
        QCOMPARE(b().pedidos, prueba::textos({"y", "y"}));
        QVERIFY(b().dl().ruta(y));
        // One note, counting 1 of 1: the cancelled run says nothing, and its aborted download is
        // not added as a failure.
        QCOMPARE(b().notas(), QStringList{QStringLiteral("✓ «A»: bajadas 1 de 1.")});
    }

    // Deleting the playlist cancels its run, which then ends without a word.
    void borrarDuranteLaTanda()
    {
        abrir({prueba::miPlaylist(P, QStringLiteral("Salsa"), temas(prueba::textos({"1"})))}, {{P, {}}});
        b().respuestas.insert(QStringLiteral("1"), R::retener);
        copias().bajarLoQueFalta(P, false);
        QTRY_COMPARE(b().pedidos.size(), 1);
        mis().borrar(P);
        QVERIFY(b().sinTanda(P));
        // The offline entry goes together with the playlist.
        QVERIFY(!offline(P));
        b().servicio.soltarRetenidas();
        // The cancelled download outlives the playlist, so its late result must find no run to
        // report to.
        QTRY_VERIFY(b().dl().enCurso().isEmpty());
        QTest::qWait(50);
        QTRY_COMPARE(b().notas(),
                 QStringList{QStringLiteral("Playlist «Salsa» borrada. Lo que ya bajaste se queda en tu disco.")});
    }

    // The outcome of a run: when it stops launching, what it counts, and what its note says.
    void resultadoDeUnaTanda_data()
    {
        // One letter per track in playlist order: F is refused, anything else is served.
        QTest::addColumn<QString>("patron");
        QTest::addColumn<bool>("caeLaRed");
        // How many tracks were requested before the run gave up or finished, which can be fewer
        // than the playlist holds.
        QTest::addColumn<int>("lanzados");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QStringList>("bajadas");

        const QString no = QStringLiteral(" no: ") + BancoCopias::kMotivo;
        // Two downloads run at once. The failure of t0 launches t2 and that of t1 launches t3. The
        // failure of t2 is the third in a row and stops the launching, but t3 is already under way
        // and fails too. Hence 4 launched and 4 failed, out of a total that still says 10.
        QTest::newRow("diez fallan: para en la tercera seguida")
            << "FFFFFFFFFF" << false << 4 << QStringLiteral("✓ «Salsa»: bajadas 0 de 10. 4") + no << QStringList{};
        // Only consecutive failures count. After t0 and t1 fail, the success of t2 clears the
        // streak, and t3 and t4 bring it back to just 2. The run reaches the end with 4 failures
        // in all.
        QTest::newRow("fallo, fallo, bien, fallo, fallo: sigue")
            << "FFOFF" << false << 5 << QStringLiteral("✓ «Salsa»: bajadas 1 de 5. 4") + no
            << QStringList{clave(QStringLiteral("t2"))};
        // Both t0 and t1 are in flight when the network goes. The first failure is enough to stop
        // launching, and t1 ends as the second one.
        QTest::newRow("sin red para al primer fallo")
            << "FFFFF" << true << 2 << QStringLiteral("✓ «Salsa»: bajadas 0 de 5. 2") + no << QStringList{};
        QTest::newRow("todo bien") << "OOO" << false << 3 << "✓ «Salsa»: bajadas 3 de 3."
                                   << claves(prueba::textos({"t0", "t1", "t2"}));
    }
    void resultadoDeUnaTanda()
    {
        QFETCH(QString, patron);
        QFETCH(bool, caeLaRed);
        QFETCH(int, lanzados);
        QFETCH(QString, nota);
        QFETCH(QStringList, bajadas);

        QStringList ids;
        for (qsizetype i = 0; i < patron.size(); ++i) {
            ids << QStringLiteral("t%1").arg(i);
            // Refusals are held as well, so that failures and successes reach the run one at a
            // time and in playlist order. The streak of failures depends on that order.
            b().respuestas.insert(ids.last(), patron.at(i) == u'F' ? R::retenerFallo : R::retener);
        }
        abrir({prueba::miPlaylist(P, QStringLiteral("Salsa"), temas(ids))}, {{P, {}}});
        copias().bajarLoQueFalta(P, false);
        // Both first downloads must be under way before the network drops, or the run would have
        // fewer than two in flight.
        QTRY_COMPARE(b().pedidos.size(), 2);
        if (caeLaRed)
            b().red().alCambiarRuta(false);
        soltarDeAUno(P);
        QTest::qWait(50);
        // Confirms that nothing more was launched after the run ended.
        QTRY_COMPARE(b().pedidos.size(), lanzados);
        QCOMPARE(b().notas(), QStringList{nota});
        QCOMPARE(prueba::ordenadas(offline(P)->bajadas), bajadas);
        // Only a run without failures marks the playlist complete.
        const bool completa = !patron.contains(u'F');
        QCOMPARE(offline(P)->ultima, completa ? std::optional(b().b.reloj.ahora()) : std::nullopt);
        // The file must hold the same entry as memory, after failed runs as well as complete ones.
        QCOMPARE(b().b.enDisco().sinInternet.value(P), *offline(P));
    }

    // `progreso` moves once per finished track: a screen repaints its count, never each byte.
    void progresoUnaVezPorTema()
    {
        abrir({prueba::miPlaylist(P, QStringLiteral("Salsa"), temas(prueba::textos({"1", "2", "3", "4", "5"})))});
        // An empty value records a signal that arrived when the run was no longer listed.
        QList<std::optional<MisPlaylists::Progreso>> vistos;
        QObject contexto;
        connect(&mis(), &MisPlaylists::progresoChanged, &contexto, [&] {
            const auto it = mis().progreso().constFind(P);
            vistos << (it == mis().progreso().cend() ? std::nullopt : std::optional(*it));
        });
        copias().bajarLoQueFalta(P, true);
        QTRY_VERIFY(b().sinTanda(P));
        // Seven signals for five tracks: the start at 0 of 5, one for each finished track, and the
        // removal of the run.
        QCOMPARE(vistos.size(), 7);
        for (int i = 0; i <= 5; ++i)
            QCOMPARE(vistos.at(i), std::optional(MisPlaylists::Progreso{i, 5, 0}));
        QCOMPARE(vistos.last(), std::nullopt);
    }

    // --- Requests with nothing to fetch, or without network ------------------------------------------

    void nadaQueBajar_data()
    {
        QTest::addColumn<bool>("callado");
        QTest::addColumn<bool>("sinInternet");
        QTest::addColumn<QStringList>("notas");

        // The same sentence is expected whether or not the playlist is kept offline.
        const QStringList ya{QStringLiteral("Ya tienes en tu disco todo lo de «Salsa».")};
        QTest::newRow("en voz alta, sin internet") << false << true << ya;
        QTest::newRow("callada, sin internet") << true << true << QStringList{};
        QTest::newRow("en voz alta") << false << false << ya;
        QTest::newRow("callada") << true << false << QStringList{};
    }
    void nadaQueBajar()
    {
        QFETCH(bool, callado);
        QFETCH(bool, sinInternet);
        QFETCH(QStringList, notas);

        const Tema t = prueba::pool(QStringLiteral("1"));
        // A library track is never fetched; one whose file is gone is not either.
        const Tema local = prueba::tema(Origen::vdj, m_hogar->en(QStringLiteral("Music/no-esta.mp3")));
        QHash<QString, MisPlaylists::Offline> entradas;
        if (sinInternet)
            entradas.insert(P, {});
        abrir({prueba::miPlaylist(P, QStringLiteral("Salsa"), {t, local})}, entradas);
        // With this track on disk and the library one never fetched, the run would have nothing to
        // do.
        b().enDisco(t);
        // Created after the store is open, so that only signals caused by the request are counted.
        QSignalSpy progreso(&mis(), &MisPlaylists::progresoChanged);
        copias().bajarLoQueFalta(P, callado);
        QCOMPARE(progreso.count(), 0);
        QCOMPARE(b().notas(), notas);
        // Asking for the missing tracks must not turn a playlist into an offline one.
        QCOMPARE(offline(P).has_value(), sinInternet);
        if (sinInternet) {
            // Finding nothing to fetch counts as complete, so the time is renewed and saved even
            // though no run took place.
            QCOMPARE(offline(P)->ultima, std::optional(b().b.reloj.ahora()));
            QCOMPARE(b().b.enDisco().sinInternet.value(P).ultima, std::optional(b().b.reloj.ahora()));
        }
        QTest::qWait(30);
        QCOMPARE(b().pedidos, QStringList{});
    }

    void sinRed_data()
    {
        QTest::addColumn<bool>("callado");
        QTest::addColumn<QStringList>("notas");
        QTest::newRow("en voz alta") << false << QStringList{QStringLiteral("Sin internet: se bajan al volver la red.")};
        QTest::newRow("callada") << true << QStringList{};
    }
    void sinRed()
    {
        QFETCH(bool, callado);
        QFETCH(QStringList, notas);
        abrir({prueba::miPlaylist(P, QStringLiteral("Salsa"), temas(prueba::textos({"1"})))});
        // Tells the program that the network is gone; the local servers go on answering, so a
        // request sent by mistake would be seen.
        b().red().alCambiarRuta(false);
        copias().bajarLoQueFalta(P, callado);
        QVERIFY(b().sinTanda(P));
        QCOMPARE(b().notas(), notas);
        // Nothing is remembered: a playlist that is not offline waits for the next request.
        b().red().alCambiarRuta(true);
        // The network's return sets off a synchronisation, which must be over before concluding
        // that no download followed.
        QTRY_VERIFY(!mis().sincronizando());
        QTest::qWait(50);
        QCOMPARE(b().pedidos, QStringList{});
    }

    // --- Switching on and off -----------------------------------------------------------------------

    void activarUnaVez()
    {
        abrir({prueba::miPlaylist(P, QStringLiteral("Salsa"), temas(prueba::textos({"1", "2"})))});
        // Holding track 1 keeps the run alive for the second switch-on below.
        b().respuestas.insert(QStringLiteral("1"), R::retener);
        copias().activarSinInternet(P);
        QVERIFY(copias().esSinInternet(P));
        // The entry is already saved while the run is still going, so closing the program halfway
        // would not lose it.
        QVERIFY(b().b.enDisco().sinInternet.contains(P));
        QTRY_COMPARE(b().pedidos.size(), 2);
        // Already on: nothing happens, not even a repeat once the run ends.
        copias().activarSinInternet(P);
        b().servicio.soltarRetenidas();
        QTRY_VERIFY(b().sinTanda(P));
        QTest::qWait(50);
        // A plain request during the run would have queued a repeat, whereas switching on twice
        // does not.
        QTRY_COMPARE(b().pedidos.size(), 2);
        QCOMPARE(b().notas(), QStringList{QStringLiteral("✓ «Salsa»: bajadas 2 de 2.")});
        // A playlist that does not exist is never switched on.
        copias().activarSinInternet(QStringLiteral("nadie"));
        QVERIFY(!copias().esSinInternet(QStringLiteral("nadie")));
    }

    void desactivar_data()
    {
        // The ids that A's offline entry lists as brought by it, which are the only candidates for
        // the trash.
        QTest::addColumn<QStringList>("bajadasDeA");
        QTest::addColumn<bool>("borrar");
        QTest::addColumn<QStringList>("aLaPapelera");
        QTest::addColumn<QString>("nota");

        // Of the four files only x goes: y is a track of B, z is listed in C's offline entry
        // although C has no tracks, and w was never in A's `bajadas`.
        QTest::newRow("a la papelera solo lo suyo") << prueba::textos({"x", "y", "z"}) << true << prueba::textos({"x"})
                                                    << "1 archivos a la Papelera.";
        // Without x in the list, each file A brought is in use elsewhere, so the request to delete
        // ends with nothing to remove.
        QTest::newRow("todo lo usa otra playlist")
            << prueba::textos({"y", "z"}) << true << QStringList{}
            << "No había archivos que quitar (los usa otra playlist o ya no estaban).";
        QTest::newRow("los archivos se quedan") << prueba::textos({"x", "y", "z"}) << false << QStringList{}
                                                << "Ya no está disponible sin internet. Los archivos se quedan en tu disco.";
    }
    void desactivar()
    {
        QFETCH(QStringList, bajadasDeA);
        QFETCH(bool, borrar);
        QFETCH(QStringList, aLaPapelera);
        QFETCH(QString, nota);

        // A brought x, y and z offline; w was on disk before. B holds y; C, offline, brought z.
        const QList<Tema> deA = temas(prueba::textos({"x", "y", "z", "w"}));
        abrir({prueba::miPlaylist(P, QStringLiteral("A"), deA),
               prueba::miPlaylist(Q, QStringLiteral("B"), temas(prueba::textos({"y"}))),
               prueba::miPlaylist(QStringLiteral("C"), QStringLiteral("C"))},
              {{P, {claves(bajadasDeA), std::nullopt}}, {QStringLiteral("C"), {{clave(QStringLiteral("z"))}, std::nullopt}}});
        // The paths are noted now because the download manager forgets a track once its file goes
        // to the trash.
        QHash<QString, QString> archivos;
        for (const Tema& t : deA) {
            b().enDisco(t);
            archivos.insert(t.id, *b().dl().ruta(t));
        }
        copias().desactivarSinInternet(P, borrar);
        QVERIFY(!copias().esSinInternet(P));
        QVERIFY(copias().esSinInternet(QStringLiteral("C")));
        QCOMPARE(b().notas(), QStringList{nota});
        // Reading the file back waits for the store's writes, so this checks what was really
        // saved.
        QVERIFY(!b().b.enDisco().sinInternet.contains(P));

        const QString papelera = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                 + QStringLiteral("/Trash/files");
        // Stops the test if the trash is not inside the temporary home, where the listing below
        // would show the user's own files.
        QVERIFY2(papelera.startsWith(m_hogar->ruta()), qPrintable(papelera));
        QStringList enPapelera = QDir(papelera).entryList(QDir::Files);
        enPapelera.sort();
        QStringList esperados;
        for (const QString& id : aLaPapelera)
            esperados << QFileInfo(archivos.value(id)).fileName();
        QCOMPARE(enPapelera, esperados);
        for (const Tema& t : deA) {
            // The disk and the download index must agree: a trashed file is gone from both, and a
            // kept one remains in both.
            const bool fuera = aLaPapelera.contains(t.id);
            QCOMPARE(QFileInfo::exists(archivos.value(t.id)), !fuera);
            QCOMPARE(b().dl().ruta(t).has_value(), !fuera);
        }
    }

    // Switching off a playlist that is not offline still stops its run, and nothing else happens.
    void desactivarLaQueNoLoEsta()
    {
        abrir({prueba::miPlaylist(P, QStringLiteral("Salsa"), temas(prueba::textos({"1"})))});
        b().respuestas.insert(QStringLiteral("1"), R::retener);
        copias().bajarLoQueFalta(P, false);
        QTRY_COMPARE(b().pedidos.size(), 1);
        // Writes left over from opening must end before the spy exists, or they would be counted
        // as caused by the switch-off.
        QVERIFY(prueba::terminar(mis().esperarGuardado()));
        QSignalSpy guardado(&mis(), &MisPlaylists::archivoGuardado);
        // Deletion is asked for, but with no offline entry there is nothing to trash, save or
        // announce.
        copias().desactivarSinInternet(P, true);
        QVERIFY(b().sinTanda(P));
        QVERIFY(b().dl().cancelando(clave(QStringLiteral("1"))));
        b().servicio.soltarRetenidas();
        QTRY_VERIFY(b().dl().enCurso().isEmpty());
        QTest::qWait(50);
        // The store's file was not written again, since no offline entry changed.
        QCOMPARE(guardado.count(), 0);
        QCOMPARE(b().notas(), QStringList{});
    }

    // --- After a restart, and when the network returns ----------------------------------------------

    void sobreviveAlReinicio()
    {
        const Tema antes = prueba::pool(QStringLiteral("antes"));
        abrir({prueba::miPlaylist(P, QStringLiteral("Salsa"), {antes, prueba::pool(QStringLiteral("1")), prueba::pool(QStringLiteral("2"))})});
        // Already on disk before the run, so this track is left out of the total: the note says 1
        // of 2 for a playlist of three.
        b().enDisco(antes);
        b().respuestas.insert(QStringLiteral("2"), R::fallar);
        copias().activarSinInternet(P);
        QTRY_VERIFY(b().sinTanda(P));
        QCOMPARE(b().notas(), QStringList{QStringLiteral("✓ «Salsa»: bajadas 1 de 2. 1 no: ") + BancoCopias::kMotivo});
        // Only what the run downloaded anew is the playlist's own; the failure leaves `ultima` unset.
        const MisPlaylists::Offline esperado{{clave(QStringLiteral("1"))}, std::nullopt};
        QCOMPARE(*offline(P), esperado);

        reiniciar();
        QCOMPARE(*offline(P), esperado);
        QVERIFY(b().dl().ruta(prueba::pool(QStringLiteral("1"))));

        // Complete at last: `ultima` is kept too.
        b().respuestas.insert(QStringLiteral("2"), R::servir);
        // Only track 2 is still missing. Its key joins the one kept from before the restart
        // instead of replacing the list.
        copias().bajarLoQueFalta(P, true);
        QTRY_VERIFY(b().sinTanda(P));
        reiniciar();
        QCOMPARE(prueba::ordenadas(offline(P)->bajadas), claves(prueba::textos({"1", "2"})));
        QCOMPARE(offline(P)->ultima, std::optional(b().b.reloj.ahora()));
    }

    // The network's return and the start after sign-in take the offline playlists up quietly, and
    // leave the others alone.
    void retomaCallada_data()
    {
        QTest::addColumn<bool>("alArrancar");
        QTest::newRow("vuelve la red") << false;
        QTest::newRow("arrancar") << true;
    }
    void retomaCallada()
    {
        QFETCH(bool, alArrancar);
        // An older time than the clock's, so that a renewed `ultima` can be told from the stored
        // one.
        const QDateTime ayer = b().b.reloj.ahora().addDays(-1);
        // The second playlist has a missing track but no offline entry, so a request for 3 would
        // mean that it was taken up too.
        abrir({prueba::miPlaylist(P, QStringLiteral("Salsa"), temas(prueba::textos({"1", "2"}))),
               prueba::miPlaylist(Q, QStringLiteral("Otra"), temas(prueba::textos({"3"})))},
              {{P, {{clave(QStringLiteral("1"))}, ayer}}});
        b().enDisco(prueba::pool(QStringLiteral("1")));
        if (alArrancar) {
            mis().arrancar();
        } else {
            // The network goes down first so that the next call is a return and not a repeat of
            // the same state.
            b().red().alCambiarRuta(false);
            b().red().alCambiarRuta(true);
        }
        QTRY_COMPARE(b().pedidos, QStringList{QStringLiteral("2")});
        QTRY_VERIFY(b().sinTanda(P) && !mis().sincronizando());
        QTest::qWait(50);
        // Checked again after a pause, in case a second pass or the other playlist asked for
        // something more.
        QTRY_COMPARE(b().pedidos, QStringList{QStringLiteral("2")});
        // The member's lists were also asked for, so the retry of the downloads goes along with a
        // synchronisation.
        QVERIFY(b().b.web.listasPedidas > 0);
        QCOMPARE(b().notas(), QStringList{});
        QCOMPARE(prueba::ordenadas(offline(P)->bajadas), claves(prueba::textos({"1", "2"})));
        QCOMPARE(offline(P)->ultima, std::optional(b().b.reloj.ahora()));
        QCOMPARE(b().b.enDisco().sinInternet.value(P), *offline(P));
    }

    // --- VirtualDJ at the end of a run ----------------------------------------------------------------

    void virtualDJAlTerminar_data()
    {
        QTest::addColumn<bool>("conVirtualDJ");
        QTest::addColumn<bool>("callado");
        // An empty name means that the playlist is not renamed during the run.
        QTest::addColumn<QString>("renombrar");
        QTest::addColumn<QStringList>("notas");

        const QString sufijo = QStringLiteral(" En VirtualDJ → Playlists → «VRLN - Salsa».");
        QTest::newRow("callada: sin nota, pero VirtualDJ al día") << true << true << QString() << QStringList{};
        QTest::newRow("en voz alta") << true << false << QString()
                                     << QStringList{QStringLiteral("✓ «Salsa»: bajadas 1 de 1.") + sufijo};
        // The note takes the name the playlist has when the run ends, not the one it had at the
        // start.
        QTest::newRow("renombrada durante la tanda")
            << true << false << QStringLiteral("Boda: mayo")
            << QStringList{QStringLiteral("✓ «Boda: mayo»: bajadas 1 de 1. En VirtualDJ → Playlists → «VRLN - Boda: mayo».")};
        QTest::newRow("sin VirtualDJ") << false << false << QString()
                                       << QStringList{QStringLiteral("✓ «Salsa»: bajadas 1 de 1.")};
    }
    void virtualDJAlTerminar()
    {
        QFETCH(bool, conVirtualDJ);
        QFETCH(bool, callado);
        QFETCH(QString, renombrar);
        QFETCH(QStringList, notas);

        // A library track that is on disk, outside the downloads: it is not fetched, but it must
        // appear in the exported list.
        const QString propio = m_hogar->en(QStringLiteral("Music/Mis temas/Bad Bunny - Tití.mp3"));
        prueba::escribir(propio, "id3");
        const Tema local = prueba::tema(Origen::vdj, propio);
        const Tema t = prueba::pool(QStringLiteral("1"));
        const QString casa = m_hogar->en(QStringLiteral("Documents/VirtualDJ"));
        if (conVirtualDJ)
            prueba::casaVDJ(casa);
        abrir({prueba::miPlaylist(P, QStringLiteral("Salsa"), {local, t})});
        // Held so that the rename falls in the middle of the run.
        b().respuestas.insert(t.id, R::retener);
        copias().bajarLoQueFalta(P, callado);
        QTRY_COMPARE(b().pedidos.size(), 1);
        if (!renombrar.isEmpty())
            mis().renombrar(P, renombrar);
        b().servicio.soltarRetenidas();
        QTRY_VERIFY(b().sinTanda(P));
        QCOMPARE(b().notas(), notas);

        // The file name cannot keep the colon, which becomes a space. With the space that followed
        // it, "Boda: mayo" gives two spaces, while the note keeps the colon.
        const QString nombre = renombrar.isEmpty() ? QStringLiteral("Salsa") : QStringLiteral("Boda  mayo");
        const QString m3u = casa + QStringLiteral("/Playlists/VRLN - ") + nombre + QStringLiteral(".m3u");
        QCOMPARE(QFileInfo::exists(m3u), conVirtualDJ);
        if (conVirtualDJ) {
            // Entries follow the playlist's order. The library track is shown by its file name
            // without the extension, and the pool one as artist and title.
            const QByteArray esperado = "#EXTM3U\n#EXTINF:-1,Bad Bunny - Tití\n" + propio.toUtf8()
                                        + "\n#EXTINF:-1,Ana - Tema 1\n" + b().dl().ruta(t)->toUtf8() + '\n';
            QCOMPARE(leer(m3u), esperado);
            // After a rename there must be one list, under the new name, and none left under the
            // old one.
            QCOMPARE(QDir(casa + QStringLiteral("/Playlists")).entryList(QDir::Files).size(), 1);
        }
    }

    // --- The export to VirtualDJ from the playlist's menu -------------------------------------------

    void aVirtualDJ_data()
    {
        QTest::addColumn<QStringList>("casas");
        QTest::addColumn<bool>("enDisco");
        QTest::addColumn<QString>("nota");

        // The same advice is expected in two cases: nothing of the playlist on disk, and no
        // VirtualDJ folder to write to.
        const QString primero = QStringLiteral("Primero baja algo de «Boda: 2024/Mayo»: VirtualDJ solo ve lo que está en tu disco.");
        const QString hecho = QStringLiteral("✓ En VirtualDJ → Playlists → «VRLN - Boda: 2024/Mayo» (lo que ya está en tu disco).");
        const QString soporte = QStringLiteral("Library/Application Support/VirtualDJ");
        const QString documentos = QStringLiteral("Documents/VirtualDJ");
        QTest::newRow("solo Documents") << QStringList{documentos} << true << hecho;
        // With both folders present the list must be written in each, but announced once.
        QTest::newRow("las dos") << QStringList{soporte, documentos} << true << hecho;
        QTest::newRow("sin VirtualDJ") << QStringList{} << true << primero;
        QTest::newRow("nada en disco") << QStringList{soporte, documentos} << false << primero;
    }
    void aVirtualDJ()
    {
        QFETCH(QStringList, casas);
        QFETCH(bool, enDisco);
        QFETCH(QString, nota);

        const Tema t = prueba::pool(QStringLiteral("1"));
        // The second track never reaches the disk, so the exported list must leave it out.
        abrir({prueba::miPlaylist(P, QStringLiteral("Boda: 2024/Mayo"), {t, prueba::pool(QStringLiteral("2"))})});
        // These folders are made after the store opens, because opening the bench removes
        // VirtualDJ's support folder.
        for (const QString& c : casas)
            prueba::casaVDJ(m_hogar->en(c));
        if (enDisco)
            b().enDisco(t);
        copias().aVirtualDJ(P);
        // An unknown playlist adds no note, which the single expected note confirms.
        copias().aVirtualDJ(QStringLiteral("nadie"));
        QCOMPARE(b().notas(), QStringList{nota});
        for (const QString& c : casas) {
            // The colon and the slash each become a space, so "Boda: 2024/Mayo" is saved as "Boda
            // 2024 Mayo", with two spaces after the first word.
            const QString m3u = m_hogar->en(c) + QStringLiteral("/Playlists/VRLN - Boda  2024 Mayo.m3u");
            QCOMPARE(QFileInfo::exists(m3u), enDisco);
            if (enDisco)
                QCOMPARE(leer(m3u), "#EXTM3U\n#EXTINF:-1,Ana - Tema 1\n" + b().dl().ruta(t)->toUtf8() + '\n');
        }
        // The store and the download index are left as they were.
        QCOMPARE(mis().playlist(P)->pendiente, false);
    }
};

// The test class is declared in this source file and not in a header, so the output of moc has to
// be included after it.
VRLN_TEST_MAIN(TstCopiasPlaylists)
#include "tst_copiasplaylists.moc"
