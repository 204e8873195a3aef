/*
 * Checks how Descargas keeps its cache of tracks for listening: loading the index, pruning by age
 * and size, picking a file to play, fetching, and emptying. Tests that need an earlier state write
 * audio files and indice.json to disk first, then call e->abrir(), which loads them. After that
 * they act on e->dl and compare what it holds in memory with what is left on disk. Times come from
 * a fake clock, so ages are exact. Deletion finishes on a worker, so checks on its outcome wait
 * until borrandoAhora() is 0.
 */
#include "base/rutas.h"
#include "bajar_entorno.h"
#include "support/reloj_falso.h"
#include "support/mandos_falsos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

// 2^30 bytes. The size limit is given in this unit, so a limit of 2.0 is exactly reached by one
// entry of kGiB and two of kGiB / 2.
constexpr qint64 kGiB = 1073741824;

// Built on each call rather than held in a constant, so it follows whatever rutas::caches()
// returns at that moment.
QString escuchar()
{
    return rutas::caches() + QStringLiteral("/Vireluna/escuchar");
}

// Text that does not parse gives a null document, whose object is empty, so a damaged index and an
// empty one read the same here.
QJsonObject leerJson(const QString& ruta)
{
    return QJsonDocument::fromJson(prueba::leer(ruta)).object();
}

// A task that ended and answered nothing.
const std::optional<std::optional<QUrl>> kNada = std::make_optional(std::optional<QUrl>());

// The index stores the last use as seconds in a double. Dividing by 1000.0 keeps the milliseconds:
// 1500 ms becomes 1.5, where an integer division would give 1.
double segundos(const QDateTime& t)
{
    return t.toMSecsSinceEpoch() / 1000.0;
}

} // namespace

// The fake service lives as long as the test object and is shared by its tests. The environment
// and the clock are rebuilt around each test, so no cache state is carried over in them.
class TstCacheEscuchar : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<prueba::EntornoBajar> e;
    std::unique_ptr<RelojFalso> m_reloj;

    // Tests compare this with stored uso values for equality, which holds only because time stands
    // still between calls to avanzar.
    double ahora() const { return segundos(m_reloj->ahora()); }

    // A cached file on disk and its index entry, as a run before this one left them.
    QJsonObject entrada(const Tema& t, double uso, qint64 bytes, const QByteArray& contenido = "sonido")
    {
        // Mirrors the cache's own layout: the key pool:1 gives the folder pool_1, and the file in
        // it is named "Ana - Tema 1.mp3".
        const QString ruta = escuchar() + u'/' + Descargas::carpetaDeClave(t.clave()) + u'/' + t.nombreArchivo();
        // The file is really written, but bytes is only recorded in the entry. The default content
        // has 6 bytes, while an entry may claim a whole kGiB, which lets the size tests run
        // without large files.
        prueba::escribir(ruta, contenido);
        return QJsonObject{{QStringLiteral("ruta"), ruta},
                           {QStringLiteral("uso"), uso},
                           {QStringLiteral("bytes"), bytes},
                           {QStringLiteral("tema"), t.toJson()}};
    }
    // Replaces the whole index. It has to run before e->abrir(), because that is when the index is
    // read.
    void escribirIndice(const QJsonObject& indice)
    {
        prueba::escribir(escuchar() + QStringLiteral("/indice.json"), QJsonDocument(indice).toJson());
    }
    // The id shows up in the key, the title and therefore the file name, so each number gives a
    // distinct entry in a folder of its own.
    static Tema pool(const QString& id) { return prueba::tema(Origen::pool, id, QStringLiteral("Tema ") + id, QStringLiteral("Ana")); }

private Q_SLOTS:
    void initTestCase() { prueba::EntornoBajar::prepararServicio(m_servicio); }

    void init()
    {
        // The clock goes in before the environment, so that whatever the environment sets up
        // already sees fake time.
        m_reloj = std::make_unique<RelojFalso>();
        e = std::make_unique<prueba::EntornoBajar>(m_servicio);
        // A failed check in init makes Qt Test skip the test function, so no test runs on a
        // half-built environment.
        QVERIFY(e->listo());
    }
    void cleanup()
    {
        // Reverse order of init: the environment goes while the clock is still there. Left to the
        // destructor, the members would go the other way round, since m_reloj is declared last.
        e.reset();
        m_reloj.reset();
    }

    // --- Loading --------------------------------------------------------------------------------

    void unaEntradaMalaNoVaciaLaCache()
    {
        const QString fuera = e->musica(QStringLiteral("Pool/Audio/Mio.mp3"));
        prueba::escribir(fuera, "del usuario");
        QJsonObject malo = entrada(pool(QStringLiteral("2")), ahora(), 10);
        // One defect per entry: here a required field is missing, and below uso has the wrong
        // type. Each must cost only its own entry, not the whole index.
        malo.remove(QStringLiteral("bytes"));
        QJsonObject tipo = entrada(pool(QStringLiteral("3")), ahora(), 10);
        tipo.insert(QStringLiteral("uso"), QStringLiteral("ayer"));
        // An entry naming a file outside the cache: pruning it would remove the user's folder.
        QJsonObject ajeno = entrada(pool(QStringLiteral("4")), 0, 10);
        ajeno.insert(QStringLiteral("ruta"), fuera);
        QJsonObject sinArchivo = entrada(pool(QStringLiteral("5")), ahora(), 10);
        // entrada has just written this file; removing it leaves a well-formed entry that points
        // to nothing.
        QFile::remove(sinArchivo.value(QStringLiteral("ruta")).toString());
        escribirIndice(QJsonObject{{QStringLiteral("pool:1"), entrada(pool(QStringLiteral("1")), ahora(), 6)},
                                   {QStringLiteral("pool:2"), malo},
                                   {QStringLiteral("pool:3"), tipo},
                                   {QStringLiteral("pool:4"), ajeno},
                                   {QStringLiteral("pool:5"), sinArchivo}});
        // Left by a fetch that a quit cut short: no entry names it.
        prueba::escribir(escuchar() + QStringLiteral("/zenobra_x/Perdido.m4a"), "resto");
        // Lies directly beside the index rather than in a folder, so that loose files are covered
        // as well as folders.
        prueba::escribir(escuchar() + QStringLiteral("/suelto.tmp"), "resto");

        e->abrir();
        QCOMPARE(e->dl->cacheEscuchar().keys(), QStringList{QStringLiteral("pool:1")});
        // Only the 6 bytes of pool:1 count. Entries 3, 4 and 5 record 10 each and would show up in
        // the total if a rejected entry were still added.
        QCOMPARE(e->dl->bytesCache(), qint64(6));
        // The loaded entry keeps its file; everything no entry names is gone; the user's file stays.
        QCOMPARE(prueba::archivosEn(escuchar()),
                 (QStringList{QStringLiteral("indice.json"), QStringLiteral("pool_1/Ana - Tema 1.mp3")}));
        QCOMPARE(prueba::leer(fuera), QByteArray("del usuario"));
    }

    // Rows whose path only looks like it lies in an entry's folder of the cache: taken in, pruning
    // them removed the whole cache or the folder above it. They are left out, and nothing outside
    // the entries' own folders is touched.
    void unaRutaQueSaleSeRechaza_data()
    {
        // Data functions run before init, when there is no environment to ask for paths. The rows
        // therefore carry placeholders that the test fills in. "ruta" is what the index claims,
        // "archivo" where the file really lies.
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("archivo");
        // The folder of this path is the cache itself, so removing "the entry's folder" would take
        // every entry with it.
        QTest::newRow("punto") << "<escuchar>/./x.mp3" << "<escuchar>/x.mp3";
        QTest::newRow("sube") << "<escuchar>/../x.mp3" << "<escuchar>/../x.mp3";
        // Starts with what looks like a subfolder, but the two steps up end above the cache.
        // Checking only how the path begins would let it through.
        QTest::newRow("baja y sube") << "<escuchar>/a/../../x.mp3" << "<escuchar>/../x.mp3";
        // Without any dots in the path, the text looks proper; only resolving the link shows that
        // the file lies outside.
        QTest::newRow("carpeta que es un enlace") << "<escuchar>/enlace/x.mp3" << "<fuera>/x.mp3";
    }
    void unaRutaQueSaleSeRechaza()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, archivo);
        const QString fuera = e->hogar->en(QStringLiteral("fuera"));
        // Takes the string by value because replace edits it in place; the fetched row stays as it
        // was and can be expanded again for the final check.
        const auto poner = [&](QString s) {
            return s.replace(QStringLiteral("<escuchar>"), escuchar()).replace(QStringLiteral("<fuera>"), fuera);
        };
        QDir().mkpath(escuchar());
        // cleanPath folds the ".." away, so the file is written at the plain path above the cache.
        prueba::escribir(QDir::cleanPath(poner(archivo)), "ajeno");
        QDir().mkpath(fuera);
        // The first argument is the target and the second the link, so the cache gets a
        // folder-like name that leads out of it.
        QFile::link(fuera, escuchar() + QStringLiteral("/enlace"));
        // A sibling of the cache under the same parent. It would be lost if pruning removed the
        // folder above, as the rows that climb out of the cache would bring about.
        const QString vecino = QFileInfo(escuchar()).path() + QStringLiteral("/listos/otro.mp3");
        prueba::escribir(vecino, "vecino");
        // A last use of 0 makes this the entry pruning would pick by age, so a row wrongly
        // accepted at load would do its damage in podarCache below.
        QJsonObject malo = entrada(pool(QStringLiteral("2")), 0, 10);
        malo.insert(QStringLiteral("ruta"), poner(ruta));
        escribirIndice(QJsonObject{{QStringLiteral("pool:1"), entrada(pool(QStringLiteral("1")), ahora(), 6)},
                                   {QStringLiteral("pool:2"), malo}});
        e->abrir();
        e->dl->podarCache();
        // What goes is deleted on a worker: the checks below hold once it has finished too.
        QTRY_COMPARE(e->dl->borrandoAhora(), 0);
        QCOMPARE(e->dl->cacheEscuchar().keys(), QStringList{QStringLiteral("pool:1")});
        QVERIFY(QFileInfo::exists(escuchar() + QStringLiteral("/pool_1/Ana - Tema 1.mp3")));
        QVERIFY(QFileInfo::exists(escuchar() + QStringLiteral("/indice.json")));
        QCOMPARE(prueba::leer(vecino), QByteArray("vecino"));
        // In the "punto" row the file lies loose inside the cache and may be cleared like any
        // leftover. In the other rows it lies outside and must survive with its content.
        if (!archivo.startsWith(QStringLiteral("<escuchar>/x")))
            QCOMPARE(prueba::leer(poner(archivo)), QByteArray("ajeno"));
    }

    void indiceIlegibleEmpiezaVacio()
    {
        // Called only for the file it writes; the returned entry is dropped. With the index
        // unreadable, nothing names pool_1, so opening clears the folder too.
        entrada(pool(QStringLiteral("1")), ahora(), 6);
        prueba::escribir(escuchar() + QStringLiteral("/indice.json"), "{no es json");
        e->abrir();
        QVERIFY(e->dl->cacheEscuchar().isEmpty());
        QVERIFY(!QFileInfo::exists(escuchar() + QStringLiteral("/pool_1")));
    }

    // --- Pruning --------------------------------------------------------------------------------

    void edadLimite_data()
    {
        QTest::addColumn<double>("antiguedad");
        QTest::addColumn<bool>("queda");
        // The limit is inclusive: at 604800 s the entry stays, and at 604800.5 s it goes.
        QTest::newRow("exactamente 7 días") << 7 * 86400.0 << true;
        QTest::newRow("un momento más") << 7 * 86400.0 + 0.5 << false;
        QTest::newRow("ayer") << 86400.0 << true;
    }
    void edadLimite()
    {
        QFETCH(double, antiguedad);
        QFETCH(bool, queda);
        // The age rule takes the playing track too.
        escribirIndice(QJsonObject{{QStringLiteral("pool:1"), entrada(pool(QStringLiteral("1")), ahora(), 6)}});
        // Loaded while its age is 0, so loading cannot be what drops the entry; it grows old only
        // when the clock moves, and podarCache has to notice.
        e->abrir();
        MandosFalsos reproductor;
        reproductor.sonando = pool(QStringLiteral("1"));
        e->dl->reproductor.conectar(&reproductor);
        // Rounded to whole milliseconds, so the half second of the second row survives: 604800.5 s
        // becomes 604800500 ms.
        m_reloj->avanzar(std::chrono::milliseconds(qRound64(antiguedad * 1000)));
        e->dl->podarCache();
        QCOMPARE(e->dl->cacheEscuchar().contains(QStringLiteral("pool:1")), queda);
        QCOMPARE(QFileInfo::exists(escuchar() + QStringLiteral("/pool_1")), queda);
    }

    void topeDeTamano_data()
    {
        QTest::addColumn<double>("topeGB");
        QTest::addColumn<qint64>("extra");
        QTest::addColumn<std::optional<QString>>("sonando");
        QTest::addColumn<QStringList>("quedan");
        const QStringList todas{QStringLiteral("pool:1"), QStringLiteral("pool:2"), QStringLiteral("pool:3")};
        // The three sizes add up to kGiB + kGiB / 2 + kGiB / 2, exactly the limit of 2, and
        // reaching the limit is allowed.
        QTest::newRow("igual al tope") << 2.0 << qint64(0) << std::optional<QString>() << todas;
        // One byte over, so the least recently used entry goes. That leaves kGiB + 1 bytes, and
        // pruning stops there.
        QTest::newRow("un byte más") << 2.0 << qint64(1) << std::optional<QString>()
                                     << QStringList{QStringLiteral("pool:2"), QStringLiteral("pool:3")};
        // The oldest entry is playing and is passed over. The next oldest, pool:2, goes instead,
        // which leaves one and a half kGiB plus one byte, under the limit.
        QTest::newRow("se salva la que suena") << 2.0 << qint64(1) << std::optional<QString>(QStringLiteral("pool:1"))
                                               << QStringList{QStringLiteral("pool:1"), QStringLiteral("pool:3")};
        // Nothing fits under a limit of 0, yet the playing entry is kept, so the cache may end up
        // above its limit.
        QTest::newRow("tope cero") << 0.0 << qint64(0) << std::optional<QString>(QStringLiteral("pool:2"))
                                   << QStringList{QStringLiteral("pool:2")};
    }
    void topeDeTamano()
    {
        QFETCH(double, topeGB);
        QFETCH(qint64, extra);
        QFETCH(std::optional<QString>, sonando);
        QFETCH(QStringList, quedan);
        // Under a generous cap at start; the cap that prunes comes once the player is there.
        QSettings().setValue(QStringLiteral("cacheTopeGB"), 100.0);
        // Least recently used first: 1, then 2, then 3. Recorded sizes count, not the files'.
        escribirIndice(QJsonObject{
            {QStringLiteral("pool:1"), entrada(pool(QStringLiteral("1")), ahora() - 300, kGiB)},
            {QStringLiteral("pool:2"), entrada(pool(QStringLiteral("2")), ahora() - 200, kGiB / 2)},
            {QStringLiteral("pool:3"), entrada(pool(QStringLiteral("3")), ahora() - 100, kGiB / 2 + extra)}});
        e->abrir();
        MandosFalsos reproductor;
        // section takes what follows the colon, turning "pool:1" into the bare id "1" that pool()
        // expects.
        if (sonando)
            reproductor.sonando = pool(sonando->section(u':', 1));
        // The player has to be connected before the limit changes, because setTopeCacheGB prunes
        // before it returns and must already know what is playing.
        e->dl->reproductor.conectar(&reproductor);
        e->dl->setTopeCacheGB(topeGB);
        QStringList claves = e->dl->cacheEscuchar().keys();
        // Sorted so that the comparison does not depend on the order in which the cache hands out
        // its keys.
        claves.sort();
        QCOMPARE(claves, quedan);
        for (const QString& clave : {QStringLiteral("pool:1"), QStringLiteral("pool:2"), QStringLiteral("pool:3")})
            QCOMPARE(QFileInfo::exists(escuchar() + u'/' + Descargas::carpetaDeClave(clave)), quedan.contains(clave));
        // Only a pruning that removed something rewrites the index.
        if (quedan.size() < 3)
            QCOMPARE(leerJson(escuchar() + QStringLiteral("/indice.json")).keys(), quedan);
    }

    void cambiarElTopePoda()
    {
        escribirIndice(QJsonObject{{QStringLiteral("pool:1"), entrada(pool(QStringLiteral("1")), ahora() - 10, 100)},
                                   {QStringLiteral("pool:2"), entrada(pool(QStringLiteral("2")), ahora(), 100)}});
        e->abrir();
        QCOMPARE(e->dl->cacheEscuchar().size(), 2);
        QSignalSpy cambio(e->dl.get(), &Descargas::topeCacheGBChanged);
        // 150 bytes written in units of kGiB. The entries hold 200 together, so the older one goes
        // and 100 remain. Dividing by a power of two is exact in a double, which lets the saved
        // value be compared for equality.
        e->dl->setTopeCacheGB(150.0 / kGiB);
        QCOMPARE(cambio.count(), 1);
        QCOMPARE(QSettings().value(QStringLiteral("cacheTopeGB")).toDouble(), 150.0 / kGiB);
        QCOMPARE(e->dl->cacheEscuchar().keys(), QStringList{QStringLiteral("pool:2")});
    }

    // --- Choosing the file to play --------------------------------------------------------------

    void paraSonarElBajadoAntesQueLaCache()
    {
        const Tema t = pool(QStringLiteral("1"));
        escribirIndice(QJsonObject{{QStringLiteral("pool:1"), entrada(t, ahora() - 50, 6)}});
        e->abrir();
        // Waits for the load to end before recording a download with apuntar, so the two do not
        // overlap.
        QVERIFY(prueba::terminar(e->dl->esperarCarga()));
        const QString bajado = e->musica(QStringLiteral("Pool/Audio/Ana - Tema 1.mp3"));
        prueba::escribir(bajado, "bajado");
        e->dl->apuntar(t, t.clave(), bajado);
        QCOMPARE(e->dl->paraSonar(t), std::optional<QUrl>(QUrl::fromLocalFile(bajado)));
        // The cache was not consulted: its entry keeps its last use.
        QCOMPARE(e->dl->cacheEscuchar().value(t.clave()).uso, ahora() - 50);
        QVERIFY(e->dl->esLocal(t));
    }

    void paraSonarTocaLaEntrada()
    {
        const Tema t = pool(QStringLiteral("1"));
        escribirIndice(QJsonObject{{QStringLiteral("pool:1"), entrada(t, ahora() - 50, 6)}});
        e->abrir();
        QVERIFY(e->dl->esLocal(t));
        // Makes the new use differ from the one loaded: the entry is 60 s old by now, and playing
        // it must bring uso to the present.
        m_reloj->avanzar(10s);
        const auto url = e->dl->paraSonar(t);
        QVERIFY(url);
        QCOMPARE(url->toLocalFile(), escuchar() + QStringLiteral("/pool_1/Ana - Tema 1.mp3"));
        QCOMPARE(e->dl->cacheEscuchar().value(t.clave()).uso, ahora());
        // The new time must be in the file as well, with no closing or reopening in between, so
        // that a later run prunes by the true last use.
        QCOMPARE(leerJson(escuchar() + QStringLiteral("/indice.json"))
                     .value(QStringLiteral("pool:1")).toObject().value(QStringLiteral("uso")).toDouble(),
                 ahora());
    }

    void paraSonarOlvidaLaEntradaSinArchivo()
    {
        const Tema t = pool(QStringLiteral("1"));
        escribirIndice(QJsonObject{{QStringLiteral("pool:1"), entrada(t, ahora(), 6)}});
        e->abrir();
        // Removed after opening, so the entry has already passed the check made at load and only
        // paraSonar can find the file missing.
        QFile::remove(escuchar() + QStringLiteral("/pool_1/Ana - Tema 1.mp3"));
        QCOMPARE(e->dl->paraSonar(t), std::nullopt);
        QVERIFY(e->dl->cacheEscuchar().isEmpty());
        QVERIFY(leerJson(escuchar() + QStringLiteral("/indice.json")).isEmpty());
        // A track that was never cached gets the same answer as one whose file has vanished.
        QCOMPARE(e->dl->paraSonar(pool(QStringLiteral("9"))), std::nullopt);
    }

    // --- Fetching into the cache ----------------------------------------------------------------

    void alCacheTraeYApunta()
    {
        const Tema t = pool(QStringLiteral("7"));
        e->servirPool(QStringLiteral("7"), 4321);
        QVERIFY(!e->dl->listoParaSonar(t));
        const auto url = prueba::terminar(e->dl->alCache(t));
        // Two levels: the outer optional tells whether the task ended while terminar waited, the
        // inner one whether it yielded a file.
        QVERIFY(url && *url);
        const QString archivo = escuchar() + QStringLiteral("/pool_7/Ana - Tema 7.mp3");
        QCOMPARE(url->value().toLocalFile(), archivo);
        QCOMPARE(prueba::leer(archivo), ServidorBajadas::contenido(0, 4321));
        const Descargas::EnCache en = e->dl->cacheEscuchar().value(t.clave());
        QCOMPARE(en.ruta, archivo);
        QCOMPARE(en.bytes, qint64(4321));
        QCOMPARE(en.tema, t);
        QCOMPARE(en.uso, ahora());
        QVERIFY(e->dl->cacheEnCurso().isEmpty());
        QVERIFY(e->dl->listoParaSonar(t));
        // Resolved for playing, not counted as a download; nothing recorded as downloaded.
        QCOMPARE(m_servicio.ultima(prueba::kResolver).consulta.hasQueryItem(QStringLiteral("bajar")), false);
        QVERIFY(e->dl->hechas().isEmpty());
        QVERIFY(std::any_of(e->log.cbegin(), e->log.cend(),
                            [](const QString& l) { return l.startsWith(QStringLiteral("A la caché: «Tema 7» (")); }));
        // The index as the next run reads it.
        e->abrir();
        QCOMPARE(e->dl->cacheEscuchar().value(t.clave()), en);
    }

    void alCacheUnaVezPorTema()
    {
        const Tema t = pool(QStringLiteral("7"));
        e->servirPool(QStringLiteral("7"), 100000);
        const QString ruta = QStringLiteral("/f/7");
        // Serves the same file again, now stopping after 1000 of its 100000 bytes, which holds the
        // first fetch halfway for as long as the test needs.
        e->archivos->servir(ruta, {.tamano = 100000, .pausarEn = 1000});
        auto primera = e->dl->alCache(t);
        QTRY_VERIFY(e->archivos->enPausa() == 1);
        // A track still being fetched already counts as ready, so this does not mean that its file
        // is complete.
        QVERIFY(e->dl->listoParaSonar(t));
        // The second call neither waits for the fetch under way nor starts another: it ends within
        // the second allowed and answers nothing.
        QCOMPARE(prueba::terminar(e->dl->alCache(t), 1000), kNada);
        e->archivos->soltar();
        const auto r = prueba::terminar(std::move(primera));
        QVERIFY(r && *r);
        QCOMPARE(m_servicio.recibidasEn(prueba::kResolver).size(), 1);
    }

    void alCacheSinNadaQueTraer()
    {
        // A library track: its own file, never an entry.
        const QString propio = e->hogar->en(QStringLiteral("Musica/propio.mp3"));
        prueba::escribir(propio, "x");
        const auto vdj = prueba::terminar(e->dl->alCache(prueba::tema(Origen::vdj, propio)));
        QCOMPARE(vdj, std::optional<std::optional<QUrl>>(QUrl::fromLocalFile(propio)));
        // For this origin the id is the path itself, so one extra letter names a file that does
        // not exist.
        const auto falta = prueba::terminar(e->dl->alCache(prueba::tema(Origen::vdj, propio + QStringLiteral("x"))));
        QCOMPARE(falta, kNada);

        // Offline: nothing is resolved.
        Red::shared().alCambiarRuta(false);
        // The track could be served, so an empty answer can only come from being offline.
        e->servirPool(QStringLiteral("7"));
        QCOMPARE(prueba::terminar(e->dl->alCache(pool(QStringLiteral("7")))), kNada);
        QVERIFY(m_servicio.recibidasEn(prueba::kResolver).isEmpty());
        // The change was made on a shared object that outlives this test; left as it was, later
        // fetches would also find themselves offline.
        Red::shared().alCambiarRuta(true);

        // A failed resolution or transfer leaves no entry and no folder.
        e->fallarPool(QStringLiteral("8"), QStringLiteral("No"));
        QCOMPARE(prueba::terminar(e->dl->alCache(pool(QStringLiteral("8")))), kNada);
        // Here resolving succeeds and the file itself answers 404, so the failure comes one step
        // later than for track 8.
        e->servirPool(QStringLiteral("9"), 10, 404);
        QCOMPARE(prueba::terminar(e->dl->alCache(pool(QStringLiteral("9")))), kNada);
        QVERIFY(e->dl->cacheEscuchar().isEmpty());
        QVERIFY(e->dl->cacheEnCurso().isEmpty());
        QCOMPARE(prueba::archivosEn(escuchar()), QStringList{});
    }

    // Emptying or pruning a cache of many files answers at once: what goes leaves its place before
    // the call returns and is deleted by a worker, never under the window's feet; the music folder,
    // the entries that stay and whatever a link points to are never touched.
    void borrarNoSeHaceEnLaVentana_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<QStringList>("quedan");
        QTest::newRow("vaciar") << "vaciar" << QStringList{QStringLiteral("indice.json")};
        QTest::newRow("máximo más bajo")
            << "tope" << QStringList{QStringLiteral("indice.json"), QStringLiteral("pool_2/Ana - Tema 2.mp3")};
        QTest::newRow("edad") << "edad" << QStringList{QStringLiteral("indice.json")};
    }
    void borrarNoSeHaceEnLaVentana()
    {
        QFETCH(QString, como);
        QFETCH(QStringList, quedan);
        const QString fuera = e->hogar->en(QStringLiteral("fuera"));
        prueba::escribir(fuera + QStringLiteral("/mio.mp3"), "mio");
        const QString musica = e->musica(QStringLiteral("Pool/Audio/Mio.mp3"));
        prueba::escribir(musica, "del usuario");
        // Entry 1 is large and old in use, entry 2 small and recent.
        QJsonObject uno = entrada(pool(QStringLiteral("1")), ahora() - 60, 2 * kGiB);
        // Files the index does not know, in the folder of entry 1: they must leave together with
        // it.
        for (int i = 0; i < 200; ++i)
            prueba::escribir(escuchar() + QStringLiteral("/pool_1/parte") + QString::number(i), "x");
        escribirIndice(QJsonObject{{QStringLiteral("pool:1"), uno},
                                   {QStringLiteral("pool:2"), entrada(pool(QStringLiteral("2")), ahora(), 6)}});
        e->abrir();
        // Linked only after opening, since opening also clears what no entry names.
        QFile::link(fuera, escuchar() + QStringLiteral("/enlace"));
        QCOMPARE(e->dl->cacheEscuchar().size(), 2);

        if (como == QStringLiteral("vaciar")) {
            e->dl->vaciarCache();
        } else if (como == QStringLiteral("tope")) {
            // Entry 1 alone takes 2 * kGiB, so it must go; the 6 bytes of entry 2 fit easily.
            e->dl->setTopeCacheGB(1);
        } else {
            // Eight days exceed the limit of seven even for entry 2, which was in use at the
            // start.
            m_reloj->avanzar(std::chrono::hours(24 * 8));
            e->dl->podarCache();
        }
        // Already out of the cache as the call returns.
        QVERIFY(!QFileInfo::exists(escuchar() + QStringLiteral("/pool_1")));
        // Asks about the link itself. QFileInfo::exists would follow it to its target and say
        // nothing about whether the link is still there.
        QVERIFY(!QFileInfo(escuchar() + QStringLiteral("/enlace")).isSymLink());
        QCOMPARE(prueba::archivosEn(escuchar()), quedan);
        QVERIFY(!e->dl->cacheEscuchar().contains(QStringLiteral("pool:1")));

        QTRY_COMPARE(e->dl->borrandoAhora(), 0);
        QCOMPARE(prueba::archivosEn(e->dl->carpetaBorrando()), QStringList{});
        QCOMPARE(prueba::leer(fuera + QStringLiteral("/mio.mp3")), QByteArray("mio"));
        QCOMPARE(prueba::leer(musica), QByteArray("del usuario"));
        // Listed a second time, now that the worker is done, to show that it deleted only what had
        // been moved away.
        QCOMPARE(prueba::archivosEn(escuchar()), quedan);
    }

    // A quit that came before the worker finished leaves the moved files behind; the next start
    // deletes them.
    void loQueQuedoPorBorrarSeBorraAlAbrir()
    {
        // Lies one level below the folder that carpetaBorrando() names, in a subfolder of an
        // earlier run, so the clean-up cannot look only at what this run moved.
        const QString resto = rutas::caches() + QStringLiteral("/Vireluna/.borrando/1-1/0-escuchar/pool_9/x.mp3");
        prueba::escribir(resto, "resto");
        e->abrir();
        QCOMPARE(e->dl->carpetaBorrando(), rutas::caches() + QStringLiteral("/Vireluna/.borrando"));
        QTRY_COMPARE(e->dl->borrandoAhora(), 0);
        QCOMPARE(prueba::archivosEn(e->dl->carpetaBorrando()), QStringList{});
    }

    void vaciarDejaIndiceVacio()
    {
        const Tema t = pool(QStringLiteral("1"));
        escribirIndice(QJsonObject{{QStringLiteral("pool:1"), entrada(t, ahora(), 6)}});
        // A second folder beside the cache, with files of its own, which vaciarCache must remove
        // as well.
        prueba::escribir(rutas::caches() + QStringLiteral("/Vireluna/listos/pool_3/x.mp3"), "x");
        e->abrir();
        e->dl->vaciarCache();
        QVERIFY(e->dl->cacheEscuchar().isEmpty());
        QCOMPARE(prueba::archivosEn(escuchar()), QStringList{QStringLiteral("indice.json")});
        // The index is rewritten as an empty object rather than deleted, so the next start finds a
        // valid file.
        QCOMPARE(prueba::leer(escuchar() + QStringLiteral("/indice.json")), QByteArray("{}"));
        QVERIFY(!QFileInfo::exists(rutas::caches() + QStringLiteral("/Vireluna/listos")));
        QCOMPARE(e->dl->avisos().nota(), std::optional<QString>(QStringLiteral("Caché vaciada. Tu carpeta de música no se tocó.")));
    }
};

VRLN_TEST_MAIN(TstCacheEscuchar)
#include "tst_cacheescuchar.moc"
