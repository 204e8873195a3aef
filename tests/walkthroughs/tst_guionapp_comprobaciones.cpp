/*
 * Feeds the walkthrough's check functions with made-up evidence: which tracks were downloading,
 * which files are on disk, and what the service's counter said. The disk is a function answering
 * per track, built by disco from a list of numbers, so the rules for unfinished downloads and the
 * trash run without files. The remaining tests cover the helpers that read integers, print marks,
 * list a folder, search the engine's cached output and make a test video; the folder listing alone
 * uses real files in a temporary home.
 */
#include "records/tema.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "walkthroughs/describir.h"
#include "walkthroughs/guionapp_comprobaciones.h"
#include "walkthroughs/textoswift.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace comprobaciones;

namespace {

// The 22 test tracks, and a disk that holds the files of the numbers given.
const QList<Tema> kTemas = describir::temasSinteticos(1, 22);

// Numbers become keys, so 4 stands for "pool:qa4". The returned function holds its own copy of the
// set and stays usable after this call ends.
EnDisco disco(const QList<int>& numeros)
{
    QSet<QString> claves;
    for (int n : numeros)
        claves.insert(QStringLiteral("pool:qa") + QString::number(n));
    return [claves](const Tema& t) { return claves.contains(t.clave()); };
}

// With an empty list it gives the whole range from 1 to 22, a disk where every test track is
// present.
QList<int> todosMenos(const QList<int>& fuera)
{
    QList<int> r;
    for (int n = 1; n <= 22; ++n) {
        if (!fuera.contains(n))
            r << n;
    }
    return r;
}

// Text that does not parse gives an empty object, so a mistyped row would behave like one without
// the counter.
QJsonObject objeto(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

// The rules behind the check lines of the walkthrough's phases "cancelar" and "calidad", each
// fed what a run could see.
class TstGuionAppComprobaciones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aMedias_data()
    {
        QTest::addColumn<QStringList>("enCurso");
        QTest::addColumn<QList<int>>("enDisco");
        QTest::addColumn<bool>("ok");
        // Having every file on disk is fine when nothing was running at the stop.
        QTest::newRow("nada corría") << QStringList() << todosMenos({}) << true;
        // Tracks 4 and 5 were running and neither is on disk, so both stayed unfinished.
        QTest::newRow("quedaron a medias") << QStringList{QStringLiteral("pool:qa4"), QStringLiteral("pool:qa5")}
                                           << QList<int>{1, 2, 3, 22} << true;
        // Track 5 was running and is now on disk: one finished download is enough to fail.
        QTest::newRow("una terminó") << QStringList{QStringLiteral("pool:qa4"), QStringLiteral("pool:qa5")}
                                     << QList<int>{1, 2, 3, 5, 22} << false;
        // A download of something else that ran then is none of the phase's business.
        QTest::newRow("ajena") << QStringList{QStringLiteral("pool:otro"), QStringLiteral("zenobra:qa4")}
                               << todosMenos({}) << true;
    }
    void aMedias()
    {
        QFETCH(QStringList, enCurso);
        QFETCH(QList<int>, enDisco);
        QFETCH(bool, ok);
        QCOMPARE(aMediasNoTerminan(enCurso, kTemas, disco(enDisco)), ok);
    }

    void papelera_data()
    {
        QTest::addColumn<QStringList>("bajadas");
        QTest::addColumn<QList<int>>("enDisco");
        QTest::addColumn<bool>("ok");
        const QStringList tres{QStringLiteral("pool:qa1"), QStringLiteral("pool:qa2"), QStringLiteral("pool:qa3")};
        // The copy fetched 1, 2 and 3. Track 3 had to go and did; 1 and 2 were set aside, and 22
        // must remain though the copy did not fetch it.
        QTest::newRow("como debe") << tres << QList<int>{1, 2, 22} << true;
        QTest::newRow("la del medio sigue") << tres << QList<int>{1, 2, 3, 22} << false;
        // 1 and 2 are out of the trash test, but must stay.
        QTest::newRow("la 1 se fue") << tres << QList<int>{2, 22} << false;
        QTest::newRow("la 2 se fue") << tres << QList<int>{1, 22} << false;
        QTest::newRow("la 22 se fue") << tres << QList<int>{1, 2} << false;
        // Tracks 1 and 2 must be on disk even when the copy did not fetch them.
        QTest::newRow("1 y 2 sin bajar en la copia") << QStringList{QStringLiteral("pool:qa3")}
                                                     << QList<int>{1, 2, 22} << true;
        QTest::newRow("ajena en disco") << QStringList{QStringLiteral("pool:qa1"), QStringLiteral("pool:qa99")}
                                        << QList<int>{1, 2, 22} << true;
        // Only 1 and 2 are left out: track 22 among the copy's own fetches had to go.
        QTest::newRow("la 22 en la copia") << QStringList{QStringLiteral("pool:qa22")} << QList<int>{1, 2, 22}
                                           << false;
        // With nothing fetched no file has to be gone, and the three that must stay are there.
        QTest::newRow("copia vacía") << QStringList() << QList<int>{1, 2, 22} << true;
    }
    void papelera()
    {
        QFETCH(QStringList, bajadas);
        QFETCH(QList<int>, enDisco);
        QFETCH(bool, ok);
        const QStringList apartadas{kTemas.at(0).clave(), kTemas.at(1).clave()};
        // Indexes 0, 1 and 21 are tracks 1, 2 and 22, the ones that must still be on disk.
        const QList<Tema> quedan{kTemas.at(0), kTemas.at(1), kTemas.at(21)};
        QCOMPARE(papeleraSoloLoDecidido(bajadas, apartadas, quedan, kTemas, disco(enDisco)), ok);
    }

    void contador_data()
    {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<QByteArray>("despues");
        QTest::addColumn<bool>("ok");
        // Other counters may move freely; resolve_bajar is the one compared.
        QTest::newRow("igual") << QByteArray(R"({"resolve_bajar": 3, "otro": 1})")
                               << QByteArray(R"({"resolve_bajar": 3, "otro": 9})") << true;
        QTest::newRow("subió") << QByteArray(R"({"resolve_bajar": 3})") << QByteArray(R"({"resolve_bajar": 4})")
                               << false;
        QTest::newRow("ninguno lo tiene") << QByteArray("{}") << QByteArray(R"({"otro": 2})") << true;
        // A counter at 0 is not the same as no counter, so this pair fails.
        QTest::newRow("solo el primero") << QByteArray(R"({"resolve_bajar": 0})") << QByteArray("{}") << false;
        QTest::newRow("solo el segundo") << QByteArray("{}") << QByteArray(R"({"resolve_bajar": 5})") << false;
        // Not an integer reads as none.
        QTest::newRow("texto") << QByteArray(R"({"resolve_bajar": "3"})") << QByteArray("{}") << true;
        QTest::newRow("texto y número") << QByteArray(R"({"resolve_bajar": "3"})")
                                        << QByteArray(R"({"resolve_bajar": 3})") << false;
        QTest::newRow("fracción") << QByteArray(R"({"resolve_bajar": 2.5})") << QByteArray(R"({"resolve_bajar": null})")
                                  << true;
        // A boolean is not taken as a number: true reads as none, which differs from 1.
        QTest::newRow("bandera") << QByteArray(R"({"resolve_bajar": true})") << QByteArray(R"({"resolve_bajar": 1})")
                                 << false;
        // A whole number written with a decimal point is still an integer, so 7.0 equals 7.
        QTest::newRow("entero con punto") << QByteArray(R"({"resolve_bajar": 7.0})")
                                          << QByteArray(R"({"resolve_bajar": 7})") << true;
    }
    void contador()
    {
        QFETCH(QByteArray, antes);
        QFETCH(QByteArray, despues);
        QFETCH(bool, ok);
        QCOMPARE(servidorNoSube(objeto(antes), objeto(despues)), ok);
        // The rule must give the same answer both ways round, so a counter that falls from 4 to 3
        // fails just like one that rises.
        QCOMPARE(servidorNoSube(objeto(despues), objeto(antes)), ok);
    }

    void enteros()
    {
        QCOMPARE(entero(QJsonValue(12)), std::optional<qint64>(12));
        QCOMPARE(entero(QJsonValue(-4.0)), std::optional<qint64>(-4));
        // Fractions give no value instead of being rounded.
        QCOMPARE(entero(QJsonValue(0.5)), std::nullopt);
        // Whole but far beyond what 64 bits can hold, so it gives no value instead of overflowing.
        QCOMPARE(entero(QJsonValue(1e30)), std::nullopt);
        QCOMPARE(entero(QJsonValue(QStringLiteral("12"))), std::nullopt);
        QCOMPARE(entero(QJsonValue()), std::nullopt);
    }

    // The counter object prints with its keys sorted, so two runs compare line by line.
    void contadorImpreso()
    {
        QCOMPARE(textoSwift::json(objeto(R"({"resolve_bajar": 4, "bajadas": 2})")),
                 QStringLiteral("[\"bajadas\": 2, \"resolve_bajar\": 4]"));
    }

    void marcas()
    {
        // One mark per track with nothing between them: two ticks, 19 dots and a tick make the 22.
        QCOMPARE(marcasEnDisco(kTemas, disco({1, 2, 22})),
                 QStringLiteral("\u2713\u2713") + QString(19, u'\u00B7') + QStringLiteral("\u2713"));
        QCOMPARE(marcasEnDisco(kTemas, disco(todosMenos({}))), QString(22, u'\u2713'));
        // The length follows the track list, so no tracks means an empty text whatever the disk
        // holds.
        QCOMPARE(marcasEnDisco({}, disco({1})), QString());
    }

    void listado()
    {
        HogarTemporal hogar;
        const QString carpeta = hogar.en(QStringLiteral("Music/Vireluna"));
        prueba::escribir(carpeta + QStringLiteral("/Audio/QA/b.mp3"), "x");
        // A partial download is listed like a finished file, so leftovers of a stopped copy show
        // up.
        prueba::escribir(carpeta + QStringLiteral("/Audio/QA/c.mp3.parte"), "x");
        prueba::escribir(carpeta + QStringLiteral("/a.mp3"), "x");
        // A name without a dot is left out of the listing, while the hidden file below, which
        // starts with one, is kept.
        prueba::escribir(carpeta + QStringLiteral("/sin punto"), "x");
        prueba::escribir(carpeta + QStringLiteral("/.oculto"), "x");
        QDir().mkpath(carpeta + QStringLiteral("/Video"));
        // Paths are relative to the folder and sorted by character code: the dot comes before
        // capitals and capitals before small letters. The empty Video folder gives no entry.
        QCOMPARE(archivosEn(carpeta), (QStringList{QStringLiteral(".oculto"), QStringLiteral("Audio/QA/b.mp3"),
                                                   QStringLiteral("Audio/QA/c.mp3.parte"), QStringLiteral("a.mp3")}));
        // A folder that does not exist gives an empty list, the same as one with nothing to show.
        QCOMPARE(archivosEn(hogar.en(QStringLiteral("no existe"))), QStringList());
    }

    void cache_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("esta");
        QTest::newRow("el mismo") << QStringLiteral("abcdefghijk") << true;
        // One cached id is the other plus a character, so both must be found as whole ids.
        QTest::newRow("el otro") << QStringLiteral("abcdefghijk2") << true;
        // Begins like a cached one: not in the cache.
        QTest::newRow("prefijo") << QStringLiteral("abcdefghij") << false;
        // Only in a path, not as an id.
        QTest::newRow("en la ruta") << QStringLiteral("zzz") << false;
        QTest::newRow("ninguno") << QStringLiteral("xxxxxxxxxxx") << false;
    }
    void cache()
    {
        QFETCH(QString, id);
        QFETCH(bool, esta);
        // As the engine prints "cached".
        const QString salida = QStringLiteral(
            R"({"tracks": [{"id": "abcdefghijk", "streamUrl": "file:///c/zzz.mp4"}, )"
            R"({"id": "abcdefghijk2", "streamUrl": "file:///c/b.mp4"}]})"
            "\n");
        // The output ends in a line break, as printed, and must still be read.
        QCOMPARE(enCache(salida, id), esta);
        // Empty output means nothing is cached, whichever id is asked for.
        QVERIFY(!enCache(QString(), id));
    }

    void videoDePrueba()
    {
        const Tema t = video(QStringLiteral("abc"), QStringLiteral("720"));
        // The key is the origin and the id joined by a colon; the second argument of video goes
        // into the title alone.
        QCOMPARE(t.clave(), QStringLiteral("zenobra:abc"));
        QCOMPARE(t.titulo, QStringLiteral("QA calidad 720"));
        QCOMPARE(t.artista, QStringLiteral("QA"));
        QVERIFY(t.esVideo);
        QCOMPARE(t.ext, QStringLiteral("mp4"));
        // The id meant to be missing has the same length as the 720 one, so it cannot be told
        // apart by its size.
        QCOMPARE(kVideoQueNoExiste.size(), kVideo720.size());
    }
};

VRLN_TEST_MAIN(TstGuionAppComprobaciones)
#include "tst_guionapp_comprobaciones.moc"
