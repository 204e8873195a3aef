/*
 * Drives a real MisPlaylists store against a fake service and checks what it keeps in memory, what
 * it writes to disk, and what it asks of its neighbours. Before a case runs, init() makes a
 * temporary home and a new BancoPlaylists bench inside it. The case may write a Disco as the file
 * to find, opens the store with abrir(), edits it through mis(), and reads results back from the
 * store, from enDisco() and from the bench's recorded notes, copy orders and list requests. Time
 * comes from the bench's clock, which moves only when told to, so edit stamps and the sync pause
 * can be checked exactly. cleanup() lets a running sync and save end before the bench and the home
 * go.
 */
#include "app/estadovecinos.h"
#include "banco_playlists.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/textos.h"
#include "support/montajes_falsos.h"
#include "support/plazos.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString A = QStringLiteral("A");
// The expected copy orders further down spell this id out ("bajar:P1:callado", "cancelar:P1"), so
// changing it means changing them too.
const QString kId = QStringLiteral("P1");

using prueba::leer;
using prueba::temas;

// Lets the data tables write a track order as a word: "ABA" becomes the three ids "A", "B", "A",
// and an empty text gives an empty list.
QStringList letras(const QString& texto)
{
    QStringList r;
    for (const QChar c : texto)
        r << QString(c);
    return r;
}

} // namespace

// The store of the member's playlists: its file, the one-time migration, the edits and what of a
// playlist is on disk.
class TstMisPlaylists : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Has to outlive m_b, whose store writes files in it: init() makes it first and cleanup()
    // drops it last. The order of these two members gives the same result on destruction.
    std::unique_ptr<HogarTemporal> m_hogar;
    // Rebuilt for every case and data row, so counters and recorded notes start afresh and an
    // assertion on them sees only its own case.
    std::unique_ptr<BancoPlaylists> m_b;

    // Valid only once the case has opened the store, through abrir() or by filling m_b->mis
    // itself; before that the pointer is null.
    MisPlaylists& mis() { return *m_b->mis; }
    // The store opened over one playlist "Salsa" holding the tracks named by `ids` (one letter each).
    void abrirCon(const QString& ids, bool sinInternet = false)
    {
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(kId, QStringLiteral("Salsa"), temas(letras(ids)))};
        // An entry with no tracks and no date is enough, because the cases that use this flag
        // depend only on the playlist's id being a key here.
        if (sinInternet)
            d.sinInternet.insert(kId, {});
        m_b->escribirDisco(d);
        // On failure QVERIFY marks the running case as failed but returns only from this helper.
        QVERIFY(m_b->abrir());
    }
    // Whether the store asked the service for its list once the edits' wait is over.
    // Moves the clock past the sync's pause: whether the lists were asked for and the sync ended. A
    // sync the case expects is waited for until it ends (the bound only against a hang); one it does
    // not expect is given a moment to show.
    bool sincronizo(bool esperada = true)
    {
        m_b->reloj.avanzar(2s);
        // Turns the event loop for a moment of real time so that what the clock's jump set off can
        // start before the condition is first read.
        QTest::qWait(100);
        // listasPedidas counts from the bench's creation and is not reset here, so a request made
        // earlier in the case would count as well. Both halves must hold at once: a sync that has
        // asked but not ended keeps the wait going. With `esperada` false, a quiet store costs the
        // full 1500 ms.
        return QTest::qWaitFor([this] { return m_b->web.listasPedidas > 0 && !m_b->mis->sincronizando(); },
                               esperada ? prueba::kPlazoCuelgue : 1500);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes the process's time zone so that no conversion to local time depends on the machine
        // running the cases.
        qputenv("TZ", "UTC");
        QVERIFY(prueba::arrancarServicio(m_servicio));
    }
    // Qt Test calls this before each case and again before each data row, so rows of one table
    // share nothing but the fake service.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoPlaylists>(m_servicio);
        QVERIFY(m_b->c.cargada);
    }
    void cleanup()
    {
        // Also runs after a case that failed before opening its store, when there is nothing to
        // wait for.
        if (m_b->mis) {
            // A sync or a save still under way would otherwise be cut off by the resets below, or
            // would touch files of a home that is being removed.
            QTRY_VERIFY(!m_b->mis->sincronizando());
            QVERIFY(prueba::terminar(m_b->mis->esperarGuardado()));
        }
        m_b.reset();
        m_hogar.reset();
    }

    // --- The file -----------------------------------------------------------------------------------

    void archivoCompacto()
    {
        MisPlaylists::Disco d;
        MiPlaylist p = prueba::miPlaylist(kId, QStringLiteral("Boda"), temas({A}), 1772366400000.0, true, false);
        p.crate = 4;
        d.lista = {p};
        d.borradas = {QStringLiteral("X")};
        // 100 s and 250.5 s after 2001-01-01 00:00:00 UTC.
        d.sinInternet.insert(kId, {{QStringLiteral("pool:A")}, QDateTime::fromSecsSinceEpoch(978307350, Qt::UTC).addMSecs(500)});
        // Dates are stored as seconds counted from 2001-01-01 UTC, which is 978307200 in Unix
        // time: 978307300 − 978307200 gives the 100 looked for below.
        d.ultimaSinc = QDateTime::fromSecsSinceEpoch(978307300, Qt::UTC);
        d.cuenta = 7;
        const QByteArray texto = d.codificar();
        QVERIFY(!texto.contains('\n'));
        // Works as a check for compact JSON only while no text in this Disco contains a colon
        // followed by a space; a playlist name with one would trip it.
        QVERIFY(!texto.contains(": "));
        // The closing brace right after the number pins two things: a whole second is written
        // without decimals, and this key comes last in the object.
        QVERIFY2(texto.contains("\"ultimaSinc\":100}"), texto.constData());
        // 978307350 plus 500 ms, less 978307200, is 150.5, so fractions of a second survive the
        // encoding.
        QVERIFY2(texto.contains("\"ultima\":150.5"), texto.constData());
        // This field is in milliseconds since 1970, unlike the two dates above. The trailing comma
        // proves the number is written out in full, with no exponent or decimals.
        QVERIFY2(texto.contains("\"actualizada\":1772366400000,"), texto.constData());
        QVERIFY2(texto.contains("\"cuenta\":7"), texto.constData());
        // Starts false so that the check after the read proves leer() set it. It tells a file read
        // completely from one where something had to be dropped.
        bool entero = false;
        QCOMPARE(MisPlaylists::Disco::leer(texto, &entero), d);
        QVERIFY(entero);

        // Nothing optional is written when absent.
        const QByteArray vacio = MisPlaylists::Disco().codificar();
        // The three containers are written even when empty, while ultimaSinc and cuenta disappear
        // when they have no value.
        QCOMPARE(vacio, QByteArray(R"({"borradas":[],"lista":[],"sinInternet":{}})"));
    }

    // One bad record costs only itself; the file as it was stays beside it until the next save.
    void cargaTolerante_data()
    {
        // `ids` are the playlists expected to survive, `temasDeA` the tracks left in playlist A,
        // and `roto` whether a copy of the damaged file should appear beside it.
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("temasDeA");
        QTest::addColumn<QStringList>("borradas");
        QTest::addColumn<bool>("roto");

        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(QStringLiteral("A"), QStringLiteral("Uno"), temas(prueba::textos({"1", "2"}))),
                   prueba::miPlaylist(QStringLiteral("B"), QStringLiteral("Dos"))};
        d.borradas = {QStringLiteral("X")};
        // The rows start from the store's own encoding and damage one spot of it, so a new
        // required field is picked up here without editing the table.
        const QByteArray bien = d.codificar();
        const QJsonObject o = QJsonDocument::fromJson(bien).object();
        // Changes a copy of the root object; `o` stays intact, so the damage of one row does not
        // leak into the next.
        const auto cambiado = [&o](const std::function<void(QJsonObject&)>& cambio) {
            QJsonObject copia = o;
            cambio(copia);
            return QJsonDocument(copia).toJson(QJsonDocument::Compact);
        };
        // Reaches into the first playlist, A. Qt's JSON values are copies once taken out, so the
        // changed playlist must be put back in the array and the array back in the root, or the
        // change would be lost.
        const auto enPrimera = [&o](const std::function<void(QJsonObject&)>& cambio) {
            QJsonObject copia = o;
            QJsonArray lista = copia.value(QLatin1String("lista")).toArray();
            QJsonObject primera = lista[0].toObject();
            cambio(primera);
            lista[0] = primera;
            copia.insert(QStringLiteral("lista"), lista);
            return QJsonDocument(copia).toJson(QJsonDocument::Compact);
        };

        QTest::newRow("entero") << bien << prueba::textos({"A", "B"}) << prueba::textos({"1", "2"}) << prueba::textos({"X"}) << false;
        // A playlist without this field is dropped whole, not given a default, and B is kept. The
        // empty track list is not compared, since A no longer exists.
        QTest::newRow("una sin pendiente") << enPrimera([](QJsonObject& p) { p.remove(QStringLiteral("pendiente")); })
                                           << prueba::textos({"B"}) << QStringList() << prueba::textos({"X"}) << true;
        // Damage inside a track costs just that track: the first is replaced by one whose id is a
        // number, and A survives with "2" alone.
        QTest::newRow("un tema roto") << enPrimera([](QJsonObject& p) {
            QJsonArray t = p.value(QLatin1String("temas")).toArray();
            t[0] = QJsonObject{{QStringLiteral("id"), 1}};
            p.insert(QStringLiteral("temas"), t);
        }) << prueba::textos({"A", "B"}) << prueba::textos({"2"}) << prueba::textos({"X"}) << true;
        // The 5 is skipped and "X" is kept, but skipping it still counts as damage, so the copy is
        // made.
        QTest::newRow("borrada no texto") << cambiado([](QJsonObject& x) {
            x.insert(QStringLiteral("borradas"), QJsonArray{QStringLiteral("X"), 5});
        }) << prueba::textos({"A", "B"}) << prueba::textos({"1", "2"}) << prueba::textos({"X"}) << true;
        // A date of the wrong type costs neither playlists nor deleted ids; only the date is
        // unreadable.
        QTest::newRow("fecha que no es número") << cambiado([](QJsonObject& x) {
            x.insert(QStringLiteral("ultimaSinc"), QStringLiteral("ayer"));
        }) << prueba::textos({"A", "B"}) << prueba::textos({"1", "2"}) << prueba::textos({"X"}) << true;
        // Cut-off JSON leaves nothing to rescue, so the store opens empty and the copy is the only
        // place where the old content remains.
        QTest::newRow("no es JSON") << QByteArray("{\"lista\":[") << QStringList() << QStringList() << QStringList() << true;
        // Empty bytes tell the case to write no file at all. A missing file is a normal first
        // start, not damage, so no copy is expected.
        QTest::newRow("sin archivo") << QByteArray() << QStringList() << QStringList() << QStringList() << false;
    }
    void cargaTolerante()
    {
        QFETCH(QByteArray, archivo);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, temasDeA);
        QFETCH(QStringList, borradas);
        QFETCH(bool, roto);
        if (!archivo.isEmpty())
            prueba::escribir(BancoPlaylists::archivo(), archivo);
        QVERIFY(m_b->abrir());
        QCOMPARE(prueba::ids(mis().lista()), ids);
        // A is gone in some rows, so its tracks are checked only where it survived.
        if (const auto a = mis().playlist(QStringLiteral("A")); a) {
            QCOMPARE(prueba::ids(a->temas), temasDeA);
            // The account's copy brings the dropped track back: nothing to upload for it.
            QVERIFY(!a->pendiente);
        }
        // mis().borradas() is an unordered set. Comparing it as a list is stable because no row
        // expects more than one id; a row with two would need sorting.
        QStringList b(mis().borradas().cbegin(), mis().borradas().cend());
        QCOMPARE(b, borradas);
        const QString copia = BancoPlaylists::archivo() + QStringLiteral(".roto");
        QCOMPARE(QFileInfo::exists(copia), roto);

        // The next save keeps what was read; the original stays aside.
        mis().crear(QStringLiteral("Nueva"), {});
        const MisPlaylists::Disco escrito = m_b->enDisco();
        QCOMPARE(prueba::ids(escrito.lista).size(), ids.size() + 1);
        // What was read keeps its order and the new playlist goes after it.
        QCOMPARE(prueba::ids(escrito.lista).mid(0, ids.size()), ids);
        if (roto)
            QCOMPARE(leer(copia), archivo);
    }

    void lasEdicionesAntesDeLeerElArchivoSeQuedan()
    {
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(QStringLiteral("A"), QStringLiteral("Uno"))};
        m_b->escribirDisco(d);
        // Built by hand instead of through abrir(), so that the case holds a store that has not
        // taken in its file yet.
        m_b->mis = std::make_unique<MisPlaylists>(m_b->c.cuenta, m_b->c.dl, m_b->c.nav, m_b->c.nucleo.estado, m_b->c.nucleo.red);
        // Before the background read lands.
        QVERIFY(!mis().cargado());
        // The store must accept this edit without knowing what the file holds, and put the two
        // together when the read lands.
        const MiPlaylist nueva = mis().crear(QStringLiteral("Antes"), {});
        QVERIFY(prueba::terminar(mis().esperarCarga()));
        QCOMPARE(prueba::ids(mis().lista()), QStringList({QStringLiteral("A"), nueva.id}));
        // Writing the early edit on its own would have erased A from the file; both have to be
        // there, the file's playlist first.
        QCOMPARE(prueba::ids(m_b->enDisco().lista), QStringList({QStringLiteral("A"), nueva.id}));
    }

    // --- The old imported playlists, once ------------------------------------------------------------

    void migracion()
    {
        const Tema t = prueba::pool(QStringLiteral("1"));
        const QString uuid1 = QStringLiteral("6f1c3a52-9d1b-4c55-8a0e-2b7f7d1e9a10");
        const QString uuid2 = QStringLiteral("7a2d4b63-ae2c-4d66-9b1f-3c8f8e2fab21");
        // The file below already has this id in upper case. The old list has it in lower case, so
        // recognising it depends on the ids being converted before they are compared.
        const QString uuid3 = QStringLiteral("8b3e5c74-bf3d-4e77-ac20-4d909f30bc32");
        // `fecha` counts seconds from 2001, as the old file did; the migration has to turn it into
        // the milliseconds from 1970 that playlists use.
        const auto crate = [&t](const QString& id, const QString& nombre, double fecha) {
            return QJsonObject{{QStringLiteral("id"), id},
                               {QStringLiteral("nombre"), nombre},
                               {QStringLiteral("enlace"), QStringLiteral("https://open.spotify.com/playlist/x")},
                               {QStringLiteral("fuente"), QStringLiteral("Spotify")},
                               {QStringLiteral("fecha"), fecha},
                               {QStringLiteral("temas"), QJsonArray{t.toJson()}},
                               {QStringLiteral("crateServidor"), 44}};
        };
        // The third is already a playlist here.
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(uuid3.toUpper(), QStringLiteral("Ya está"))};
        m_b->escribirDisco(d);
        const QString crates = appSupport() + QStringLiteral("/crates-importadas.json");
        const QByteArray viejo = QJsonDocument(QJsonArray{crate(uuid1, QStringLiteral("Uno"), 700000000.25),
                                                          crate(uuid2, QStringLiteral("Dos"), 700000000.0005),
                                                          crate(uuid3, QStringLiteral("Tres"), 1)})
                                     .toJson(QJsonDocument::Compact);
        prueba::escribir(crates, viejo);
        QVERIFY(m_b->abrir());

        // "Tres" is not added a second time, and the playlist already here keeps its place at the
        // front. The migrated ones follow as Dos, then Uno, the reverse of their order in the old
        // file.
        QCOMPARE(prueba::ids(mis().lista()), QStringList({uuid3.toUpper(), uuid2.toUpper(), uuid1.toUpper()}));
        const MiPlaylist uno = *mis().playlist(uuid1.toUpper());
        QCOMPARE(uno.nombre, QStringLiteral("Uno"));
        QCOMPARE(uno.fuente, QStringLiteral("Spotify"));
        QCOMPARE(uno.temas, QList<Tema>{t});
        // 700000000.25 + 978307200 is 1678307200.25 s, so the playlist must carry 1678307200250
        // ms.
        QCOMPARE(uno.actualizada, (700000000.25 + 978307200.0) * 1000.0);
        // Half a millisecond rounds away from zero.
        QCOMPARE(mis().playlist(uuid2.toUpper())->actualizada, 1678307200001.0);
        QVERIFY(uno.pendiente);
        QVERIFY(!uno.subida);
        // The old record's crateServidor of 44 is not carried over; the playlist starts without a
        // crate and as never uploaded.
        QCOMPARE(uno.crate, std::nullopt);
        // Being marked as pending is not enough here: opening and migrating leave the lists
        // unasked for, whereas the edit cases below expect a request.
        QVERIFY(!sincronizo(false));

        // On disk first, then the old file goes aside.
        QCOMPARE(prueba::ids(m_b->enDisco().lista), prueba::ids(mis().lista()));
        QVERIFY(!QFileInfo::exists(crates));
        QCOMPARE(leer(appSupport() + QStringLiteral("/crates-importadas.migradas.json")), viejo);
    }

    void migracionIlegibleNoSeToca()
    {
        const QString crates = appSupport() + QStringLiteral("/crates-importadas.json");
        // Valid JSON, but the record has nothing except an id. The file must keep its name and
        // bytes, and no playlists file may be created from an empty result.
        prueba::escribir(crates, "[{\"id\":\"no\"}]");
        QVERIFY(m_b->abrir());
        QVERIFY(mis().lista().isEmpty());
        QCOMPARE(leer(crates), QByteArray("[{\"id\":\"no\"}]"));
        QVERIFY(!QFileInfo::exists(BancoPlaylists::archivo()));
    }

    // --- Saving ---------------------------------------------------------------------------------------

    void guardadosJuntosYEnOrden()
    {
        QVERIFY(m_b->abrir());
        const MiPlaylist p = mis().crear(QStringLiteral("Boda"), {});
        // Set up after crear(), so it may or may not catch the write of the creation itself; the
        // checks below therefore give a range and not an exact count.
        QSignalSpy escrituras(&mis(), &MisPlaylists::archivoGuardado);
        // The loop does not return to the event loop, so the renames pile up while a write is
        // running. The last one, "Boda 199", must be what ends up on disk.
        for (int i = 0; i < 200; ++i)
            mis().renombrar(p.id, QStringLiteral("Boda %1").arg(i));
        const MisPlaylists::Disco d = m_b->enDisco();
        QCOMPARE(d.lista.size(), 1);
        QCOMPARE(d.lista[0].nombre, QStringLiteral("Boda 199"));
        // Edits that come while a write runs go together into the next.
        QVERIFY2(escrituras.size() < 200, qPrintable(QString::number(escrituras.size())));
        QVERIFY(escrituras.size() >= 1);
    }

    // The file is read straight after terminarGuardado(), with no wait in between, so that call
    // may return only when the latest edit has been written.
    void alSalirQuedaLoUltimo()
    {
        QVERIFY(m_b->abrir());
        const MiPlaylist p = mis().crear(QStringLiteral("Boda"), {});
        mis().renombrar(p.id, QStringLiteral("Al salir"));
        // No event loop between the edit and the quit.
        mis().terminarGuardado();
        // value(0) yields a default playlist if the list came out empty, so the case fails on the
        // name and does not index past the end.
        QCOMPARE(MisPlaylists::Disco::leer(leer(BancoPlaylists::archivo())).lista.value(0).nombre, QStringLiteral("Al salir"));
    }

    // Quitting before the background read ended: the file's playlists and the edits made meanwhile
    // are both written; without edits the file is left as it was.
    void alSalirAntesDeLeerElArchivo_data()
    {
        QTest::addColumn<bool>("editar");
        QTest::newRow("con una playlist nueva") << true;
        QTest::newRow("sin cambios") << false;
    }
    void alSalirAntesDeLeerElArchivo()
    {
        QFETCH(bool, editar);
        MisPlaylists::Disco d;
        d.lista = {prueba::miPlaylist(QStringLiteral("A"), QStringLiteral("Uno"), temas({A})),
                   prueba::miPlaylist(QStringLiteral("B"), QStringLiteral("Dos"))};
        // Only the file knows about this entry when the store quits, so it shows whether more than
        // the list of playlists is carried over.
        d.sinInternet.insert(QStringLiteral("A"), {{prueba::pool(A).clave()}, std::nullopt});
        m_b->escribirDisco(d);
        // Kept as raw bytes: without edits the file has to match byte for byte, not merely decode
        // to the same content.
        const QByteArray antes = leer(BancoPlaylists::archivo());
        m_b->mis = std::make_unique<MisPlaylists>(m_b->c.cuenta, m_b->c.dl, m_b->c.nav, m_b->c.nucleo.estado, m_b->c.nucleo.red);
        QVERIFY(!mis().cargado());
        // The expected order, with the file's playlists first and the early one appended after
        // them.
        QStringList ids{QStringLiteral("A"), QStringLiteral("B")};
        if (editar)
            ids << mis().crear(QStringLiteral("Antes de leer"), {}).id;
        // No event loop between the edit and the quit.
        mis().terminarGuardado();
        const QByteArray escrito = leer(BancoPlaylists::archivo());
        if (!editar)
            QCOMPARE(escrito, antes);
        const MisPlaylists::Disco quedo = MisPlaylists::Disco::leer(escrito);
        QCOMPARE(prueba::ids(quedo.lista), ids);
        // Compares the whole playlist with its tracks, where the line above looks only at ids.
        QCOMPARE(quedo.lista.first(), d.lista.first());
        QCOMPARE(quedo.sinInternet, d.sinInternet);

        // The background read that lands afterwards changes nothing.
        QVERIFY(prueba::terminar(mis().esperarCarga()));
        // The late read may find the quit's merged result already in place. Merging again would
        // show A and B twice, so the list must settle on the same ids.
        QTRY_COMPARE(prueba::ids(mis().lista()), ids);
        QCOMPARE(prueba::ids(m_b->enDisco().lista), ids);
    }

    // --- Edits ------------------------------------------------------------------------------------

    void crear_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("guardados");
        // A name with nothing visible in it falls back to the default name.
        QTest::newRow("solo blancos") << " \t " << "Mi playlist" << "AB" << "AB";
        // Creating keeps the surrounding blanks as typed, whereas renombrar() trims them; the two
        // tables fix that difference.
        QTest::newRow("blancos alrededor") << "  Salsa " << "  Salsa " << "AB" << "AB";
        // A playlist holds a track once, and the first occurrence decides its place: "ABA" is kept
        // as "AB".
        QTest::newRow("el mismo tema dos veces") << "Salsa" << "Salsa" << "ABA" << "AB";
    }
    void crear()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, queda);
        QFETCH(QString, ids);
        QFETCH(QString, guardados);
        QVERIFY(m_b->abrir());
        // Gives the new playlist something to differ from in id and something to be placed after.
        const MiPlaylist anterior = mis().crear(QStringLiteral("Primera"), {});
        const MiPlaylist p = mis().crear(nombre, temas(letras(ids)), QStringLiteral("Spotify"), QStringLiteral("https://x"));
        QCOMPARE(p.nombre, queda);
        QCOMPARE(prueba::ids(p.temas), letras(guardados));
        // 36 characters is a UUID with hyphens and without braces; with the next check, it must be
        // in upper case.
        QCOMPARE(p.id.size(), 36);
        QCOMPARE(p.id, p.id.toUpper());
        QVERIFY(p.id != anterior.id);
        QCOMPARE(p.actualizada, double(m_b->reloj.ahora().toMSecsSinceEpoch()));
        QVERIFY(p.pendiente);
        QVERIFY(!p.subida);
        QCOMPARE(p.fuente, QStringLiteral("Spotify"));
        QCOMPARE(mis().lista().last(), p);
        QCOMPARE(m_b->enDisco().lista.last(), p);
        // The store also publishes its playlists in the app's state, which must follow the edit
        // too.
        QCOMPARE(m_b->c.nucleo.estado.misPlaylists().last().nombre, queda);
        QCOMPARE(m_b->c.nucleo.estado.misPlaylists().last().simbolo, QStringLiteral("square.and.arrow.down.on.square"));
        QVERIFY(sincronizo());
    }

    void insertar_data()
    {
        QTest::addColumn<QString>("nuevos");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("cuantos");
        QTest::addColumn<QString>("queda");
        // Stands for "no position given", as an int column cannot hold an empty optional.
        // insertar() tests for the same -100, so the two must change together, and no row can use
        // it as a real position.
        const int sin = -100;
        QTest::newRow("al final sin posición") << "C" << sin << 1 << "ABC";
        // Negative positions are brought up to 0 and those past the end down to the size, as the
        // 99 row shows; neither is refused.
        QTest::newRow("-3 es el principio") << "C" << -3 << 1 << "CAB";
        QTest::newRow("0") << "CD" << 0 << 2 << "CDAB";
        QTest::newRow("en medio") << "C" << 1 << 1 << "ACB";
        QTest::newRow("más allá es el final") << "C" << 99 << 1 << "ABC";
        // A is already in the playlist and the three Cs count as one, so a single track goes in at
        // 0 and the call returns 1.
        QTest::newRow("repetidos una vez") << "CCAC" << 0 << 1 << "CAB";
        QTest::newRow("nada nuevo") << "BA" << 0 << 0 << "AB";
    }
    void insertar()
    {
        QFETCH(QString, nuevos);
        QFETCH(int, pos);
        QFETCH(int, cuantos);
        QFETCH(QString, queda);
        abrirCon(QStringLiteral("AB"));
        // Opening may leave a write pending. It has to finish before the spy exists, or it would
        // be counted as the insertion's.
        QVERIFY(prueba::terminar(mis().esperarGuardado()));
        QSignalSpy escrituras(&mis(), &MisPlaylists::archivoGuardado);
        m_b->reloj.avanzar(1s);
        const std::optional<qsizetype> donde = pos == -100 ? std::nullopt : std::optional<qsizetype>(pos);
        QCOMPARE(mis().insertar(temas(letras(nuevos)), kId, donde), cuantos);
        const MiPlaylist p = *mis().playlist(kId);
        QCOMPARE(prueba::ids(p.temas), letras(queda));
        QCOMPARE(p.pendiente, cuantos > 0);
        // 1000.0 is the stamp the playlist brought from the file. With nothing inserted it must
        // stay, so that an empty insertion does not pass for a newer edit.
        QCOMPARE(p.actualizada, cuantos > 0 ? double(m_b->reloj.ahora().toMSecsSinceEpoch()) : 1000.0);
        QVERIFY(prueba::terminar(mis().esperarGuardado()));
        // One call gives one write however many tracks it adds, and none when it adds none.
        QCOMPARE(escrituras.size(), cuantos > 0 ? 1 : 0);
        QCOMPARE(sincronizo(cuantos > 0), cuantos > 0);
        // An unknown playlist is answered with 0.
        QCOMPARE(mis().insertar(temas(prueba::textos({"Z"})), QStringLiteral("nadie")), 0);
    }

    void anadirConNota_data()
    {
        // `copias` lists the orders expected at the fake copies service; an empty list means no
        // download may be asked for.
        QTest::addColumn<QString>("nuevos");
        QTest::addColumn<bool>("sinInternet");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QStringList>("copias");
        QTest::newRow("ninguna") << "A" << false << "Ya estaba en «Salsa»." << QStringList();
        // With nothing added there is nothing to fetch, so the offline setting alters neither the
        // note nor the orders.
        QTest::newRow("ninguna, sin internet") << "A" << true << "Ya estaba en «Salsa»." << QStringList();
        QTest::newRow("una") << "B" << false << "Añadida a «Salsa»" << QStringList();
        QTest::newRow("dos") << "BC" << false << "2 canciones añadidas a «Salsa»" << QStringList();
        QTest::newRow("una, sin internet")
            << "B" << true << "Añadida a «Salsa» · se baja porque esta playlist tiene prendido «Disponible sin internet»"
            << prueba::textos({"bajar:P1:callado"});
        // Two new tracks still give a single order, because it names the playlist and not its
        // tracks.
        QTest::newRow("dos, sin internet")
            << "BC" << true << "2 canciones añadidas a «Salsa» · se baja porque esta playlist tiene prendido «Disponible sin internet»"
            << prueba::textos({"bajar:P1:callado"});
    }
    void anadirConNota()
    {
        QFETCH(QString, nuevos);
        QFETCH(bool, sinInternet);
        QFETCH(QString, nota);
        QFETCH(QStringList, copias);
        abrirCon(QStringLiteral("A"), sinInternet);
        mis().anadirConNota(temas(letras(nuevos)), kId);
        QCOMPARE(m_b->notas.notas, QStringList{nota});
        QCOMPARE(m_b->copias.hechos, copias);
        // An unknown playlist adds no note, so the count stays at the one from before.
        mis().anadirConNota(temas(prueba::textos({"Z"})), QStringLiteral("nadie"));
        QCOMPARE(m_b->notas.notas.size(), 1);
    }

    void quitar_data()
    {
        // A row uses either `posiciones` or `tema`; an empty `tema` makes the case call the
        // overload that takes positions.
        QTest::addColumn<QString>("hay");
        QTest::addColumn<QList<qsizetype>>("posiciones");
        QTest::addColumn<QString>("tema");
        QTest::addColumn<QString>("queda");
        // Positions refer to the list as it was before the call: A and C go, leaving "BD".
        // Removing 0 first and then 2 from the shortened list would wrongly leave "BC".
        QTest::newRow("posiciones") << "ABCD" << QList<qsizetype>{0, 2} << "" << "BD";
        QTest::newRow("posiciones fuera") << "ABCD" << QList<qsizetype>{-1, 4, 99} << "" << "ABCD";
        // Removing by track takes out every occurrence, while removing by position touches only
        // the places given. The file can hold repeats that crear() would not let in.
        QTest::newRow("tema repetido") << "ABAC" << QList<qsizetype>() << "A" << "BC";
        QTest::newRow("tema que no está") << "AB" << QList<qsizetype>() << "Z" << "AB";
    }
    void quitar()
    {
        QFETCH(QString, hay);
        QFETCH(QList<qsizetype>, posiciones);
        QFETCH(QString, tema);
        QFETCH(QString, queda);
        abrirCon(hay);
        // Moves the clock off the opening moment, so a stamp equal to now must come from this
        // edit.
        m_b->reloj.avanzar(1s);
        if (tema.isEmpty())
            mis().quitar(QSet<qsizetype>(posiciones.cbegin(), posiciones.cend()), kId);
        else
            mis().quitar(prueba::pool(tema), kId);
        const MiPlaylist p = *mis().playlist(kId);
        QCOMPARE(prueba::ids(p.temas), letras(queda));
        // Whatever it changed, the member acted on the playlist.
        QVERIFY(p.pendiente);
        QCOMPARE(p.actualizada, double(m_b->reloj.ahora().toMSecsSinceEpoch()));
        QCOMPARE(prueba::ids(m_b->enDisco().lista.value(0).temas), letras(queda));
        QVERIFY(sincronizo());
    }

    void mover_data()
    {
        QTest::addColumn<QList<qsizetype>>("posiciones");
        QTest::addColumn<int>("destino");
        QTest::addColumn<QString>("queda");
        // The target is counted in the list before anything is taken out: 3 is the gap in front of
        // D, so A and B land there and give "CABD".
        QTest::newRow("{0,1} a 3") << QList<qsizetype>{0, 1} << 3 << "CABD";
        QTest::newRow("{3} a 0") << QList<qsizetype>{3} << 0 << "DABC";
        // A target equal to the size is valid and means after the last track; 5 in a list of four
        // is refused further down.
        QTest::newRow("{0} a 4") << QList<qsizetype>{0} << 4 << "BCDA";
        // The moved tracks keep the order they had in the playlist, B before D, whatever order the
        // positions were given in.
        QTest::newRow("{1,3} a 0") << QList<qsizetype>{3, 1} << 0 << "BDAC";
        QTest::newRow("al mismo sitio") << QList<qsizetype>{1} << 1 << "ABCD";
        QTest::newRow("posiciones fuera") << QList<qsizetype>{9, -2} << 0 << "ABCD";
        // A bad position is ignored by itself and the good one still moves. A bad target, in the
        // next rows, leaves the order untouched.
        QTest::newRow("una fuera, otra no") << QList<qsizetype>{9, 3} << 0 << "DABC";
        QTest::newRow("destino fuera") << QList<qsizetype>{0} << 5 << "ABCD";
        QTest::newRow("destino negativo") << QList<qsizetype>{1} << -1 << "ABCD";
    }
    void mover()
    {
        QFETCH(QList<qsizetype>, posiciones);
        QFETCH(int, destino);
        QFETCH(QString, queda);
        abrirCon(QStringLiteral("ABCD"));
        m_b->reloj.avanzar(1s);
        mis().mover(kId, QSet<qsizetype>(posiciones.cbegin(), posiciones.cend()), destino);
        const MiPlaylist p = *mis().playlist(kId);
        QCOMPARE(prueba::ids(p.temas), letras(queda));
        // Expected even in the rows that leave the order as it was: asking for a move counts as an
        // edit, as removing does.
        QVERIFY(p.pendiente);
        QCOMPARE(p.actualizada, double(m_b->reloj.ahora().toMSecsSinceEpoch()));
        QVERIFY(sincronizo());
    }

    void renombrar_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<bool>("cambia");
        QTest::newRow("con blancos") << " \tBoda  " << "Boda" << true;
        // A blank name is not an edit: the old name stays, the playlist is not marked as pending
        // and no sync follows.
        QTest::newRow("solo blancos") << " \t " << "Salsa" << false;
        // Typing the same name again does count as an edit, so it is marked and synced.
        QTest::newRow("el mismo") << "Salsa" << "Salsa" << true;
    }
    void renombrar()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, queda);
        QFETCH(bool, cambia);
        abrirCon(QStringLiteral("A"));
        mis().renombrar(kId, nombre);
        const MiPlaylist p = *mis().playlist(kId);
        QCOMPARE(p.nombre, queda);
        QCOMPARE(p.pendiente, cambia);
        QCOMPARE(sincronizo(cambia), cambia);
    }

    void dosEdicionesEnElMismoMilisegundo()
    {
        abrirCon(QStringLiteral("AB"));
        mis().renombrar(kId, QStringLiteral("Uno"));
        // The clock is not moved between the two renames, so a stamp taken straight from it would
        // come out equal. The store has to push the second one beyond the first.
        const double primera = mis().playlist(kId)->actualizada;
        mis().renombrar(kId, QStringLiteral("Dos"));
        // Each edit is told apart from the one an upload took with it.
        QVERIFY(mis().playlist(kId)->actualizada > primera);
    }

    void duplicar()
    {
        abrirCon(QStringLiteral("AB"));
        // Taken by value before duplicating, so that the later comparison can show the original
        // was not changed.
        MiPlaylist original = *mis().playlist(kId);
        const auto copia = mis().duplicar(kId);
        QVERIFY(copia);
        QCOMPARE(copia->nombre, QStringLiteral("Salsa (copia)"));
        QVERIFY(copia->id != kId);
        QCOMPARE(copia->temas, original.temas);
        QVERIFY(copia->pendiente);
        QVERIFY(!copia->subida);
        QCOMPARE(prueba::ids(mis().lista()), QStringList({kId, copia->id}));
        QCOMPARE(*mis().playlist(kId), original);
        QCOMPARE(m_b->notas.notas, QStringList{QStringLiteral("Duplicada: «Salsa (copia)».")});
        // An unknown id yields an empty optional and leaves the list as it was.
        QVERIFY(!mis().duplicar(QStringLiteral("nadie")));
        QCOMPARE(mis().lista().size(), 2);
    }

    void borrar_data()
    {
        QTest::addColumn<bool>("mostrada");
        QTest::newRow("la que se ve") << true;
        QTest::newRow("otra") << false;
    }
    void borrar()
    {
        QFETCH(bool, mostrada);
        // Opened with the offline entry so that there is something to drop from sinInternet and a
        // download to cancel.
        abrirCon(QStringLiteral("A"), true);
        const Seccion otra = Seccion::de(Seccion::Caso::explorar);
        m_b->c.nav.setSeccion(mostrada ? Seccion::miPlaylist(kId) : otra);
        mis().borrar(kId);
        QVERIFY(mis().lista().isEmpty());
        QVERIFY(mis().sinInternet().isEmpty());
        QVERIFY(m_b->c.nucleo.estado.misPlaylists().isEmpty());
        // Deleting the playlist on screen sends the member to the start section; deleting another
        // leaves the current section alone.
        QCOMPARE(m_b->c.nav.seccion(), mostrada ? Seccion::de(Seccion::Caso::inicio) : otra);
        QCOMPARE(m_b->copias.hechos, QStringList{QStringLiteral("cancelar:P1")});
        QCOMPARE(m_b->notas.notas,
                 QStringList{QStringLiteral("Playlist «Salsa» borrada. Lo que ya bajaste se queda en tu disco.")});
        const MisPlaylists::Disco d = m_b->enDisco();
        QVERIFY(d.lista.isEmpty());
        // The id outlives its playlist in the file, so the deletion is still known after a
        // restart.
        QCOMPARE(d.borradas, QSet<QString>{kId});
        mis().borrar(QStringLiteral("nadie"));
        QCOMPARE(m_b->notas.notas.size(), 1);
    }

    // --- What is on disk ------------------------------------------------------------------------

    void estado_data()
    {
        // `caso` picks the set-up in estado() by its text, prefixes included, so a new row has to
        // fit those tests or add its own.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("esperado");
        QTest::addColumn<double>("progreso");
        using C = MisPlaylists::Estado::Caso;
        QTest::newRow("biblioteca, archivo") << "vdj-esta" << int(C::local) << 0.0;
        QTest::newRow("biblioteca, disco montado sin archivo") << "vdj-borrado" << int(C::noEsta) << 0.0;
        QTest::newRow("biblioteca, disco desenchufado") << "vdj-desenchufado" << int(C::desconectada) << 0.0;
        // The track also has a file recorded, so this row fixes the priority: a download in
        // progress wins over the copy already on disk.
        QTest::newRow("pool bajando con copia vieja") << "pool-bajando" << int(C::bajando) << 0.4;
        QTest::newRow("pool en disco") << "pool-disco" << int(C::enDisco) << 0.0;
        QTest::newRow("motor sin bajar") << "motor" << int(C::sinBajar) << 0.0;
    }
    void estado()
    {
        QFETCH(QString, caso);
        QFETCH(int, esperado);
        QFETCH(double, progreso);
        QVERIFY(m_b->abrir());
        // Replaces the machine's mounts, so the path under /media/dj/Disco counts as a plugged-in
        // disk without one being there.
        MontajesFalsos montajes({QStringLiteral("/"), QStringLiteral("/media/dj/Disco")});
        const QString propio = m_hogar->en(QStringLiteral("Music/propio.mp3"));
        prueba::escribir(propio, "x");
        Tema t = prueba::pool(QStringLiteral("9"));
        // Must be tested before the "vdj-" prefix, which this name matches as well; the other way
        // round, the existing file would never be used.
        if (caso == QLatin1String("vdj-esta"))
            t = prueba::tema(Origen::vdj, propio);
        else if (caso.startsWith(QLatin1String("vdj-")))
            t = prueba::tema(Origen::vdj, QStringLiteral("/media/dj/Disco/Salsa/x.mp3"));
        // Same track and same absent file as in "vdj-borrado"; only the mount differs, which is
        // what separates a missing file from an unplugged disk.
        if (caso == QLatin1String("vdj-desenchufado"))
            montajes.desmontar(QStringLiteral("/media/dj/Disco"));
        if (caso == QLatin1String("motor"))
            t = prueba::tema(Origen::zenobra, QStringLiteral("abc"));
        if (caso.startsWith(QLatin1String("pool-")))
            m_b->c.dl.apuntar(t, t.clave(), propio);
        if (caso == QLatin1String("pool-bajando"))
            m_b->c.dl.ponerEnCurso(t.clave(), 0.4);
        const MisPlaylists::Estado e = mis().estado(t);
        QCOMPARE(int(e.caso), esperado);
        QCOMPARE(e.progreso, progreso);
        // Called for every row, including those that never set a download in progress, so that
        // none is left running for cleanup().
        m_b->c.dl.quitarEnCurso(t.clave());
    }

    void loQueFaltaYLoQueHay()
    {
        QVERIFY(m_b->abrir());
        MontajesFalsos montajes({QStringLiteral("/")});
        const QString propio = m_hogar->en(QStringLiteral("Music/propio.mp3"));
        // The contents are chosen for their length: 5 bytes here and 3 in the next file, which
        // bytes() adds up below.
        prueba::escribir(propio, "12345");
        const QString bajado = m_hogar->en(QStringLiteral("Music/Vireluna/bajado.mp3"));
        prueba::escribir(bajado, "123");
        const Tema vdj = prueba::tema(Origen::vdj, propio);
        const Tema vdjIdo = prueba::tema(Origen::vdj, m_hogar->en(QStringLiteral("Music/ido.mp3")));
        const Tema enDisco = prueba::pool(QStringLiteral("1"));
        const Tema sinTamano = prueba::pool(QStringLiteral("2"));
        const Tema falta = prueba::pool(QStringLiteral("3"));
        m_b->c.dl.apuntar(enDisco, enDisco.clave(), bajado);
        // Recorded as downloaded, with no file there to measure.
        m_b->c.dl.apuntar(sinTamano, sinTamano.clave(), m_hogar->en(QStringLiteral("Music/Vireluna/otro.mp3")));
        // One track for each situation: library with and without its file, downloaded with and
        // without its file, and one not downloaded, passed twice to show that it is reported once.
        const MiPlaylist p = mis().crear(QStringLiteral("Mezcla"), {vdj, vdjIdo, enDisco, sinTamano, falta, falta});
        QCOMPARE(prueba::ids(mis().faltan(p)), QStringList({QStringLiteral("3")}));
        // Counts vdj, enDisco and sinTamano. A pool track counts by its download record even with
        // no file behind it, while a library track needs the file.
        QCOMPARE(mis().enDisco(p), 3);
        // sinTamano counts as on disk above but adds nothing here, as there is no file to measure.
        QCOMPARE(mis().bytes(p), qint64(5 + 3));

        // Only library tracks: nothing is ever missing; only those whose file is there count.
        const MiPlaylist soloVdj = mis().crear(QStringLiteral("VDJ"), {vdj, vdjIdo});
        QVERIFY(mis().faltan(soloVdj).isEmpty());
        QCOMPARE(mis().enDisco(soloVdj), 1);
        QCOMPARE(mis().bytes(mis().crear(QStringLiteral("Sin tamaño"), {sinTamano})), qint64(0));
    }

    // --- Start ------------------------------------------------------------------------------------

    void laRedVuelve()
    {
        QVERIFY(m_b->abrir());
        m_b->c.nucleo.red.alCambiarRuta(false);
        // Only the return of the network may reach the copies service: one "volver" for the two
        // changes, and nothing for the loss.
        m_b->c.nucleo.red.alCambiarRuta(true);
        QCOMPARE(m_b->copias.hechos, QStringList{QStringLiteral("volver")});
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is declared in a .cpp;
// without it the slots could not be found or linked.
VRLN_TEST_MAIN(TstMisPlaylists)
#include "tst_misplaylists.moc"
