/*
 * Runs the installed engine script for real and checks both its text answers and the files it
 * leaves on disk. For each test, init makes a temporary home, installs the engine, has ffmpeg make
 * a one-second clip there and points YTP_FUENTE at it; cleanup takes this away again. The tests
 * send commands through correr or Zenobra::videoBueno, and what one command leaves for the next
 * lives in config.json and the cache folder under Motor::carpeta(). The order of calls inside a
 * test therefore matters: a copy must be fetched before it can be listed, played or forgotten.
 */
#include "base/rutas.h"
#include "catalogue/motor.h"
#include "catalogue/zenobra.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/textos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// Eleven characters, with '-' and '_' among them. The clip made in init carries this id as its
// file name, so a fetch of another id would find no source.
const QString kId = QStringLiteral("AbCdEfGh-_0");

// Text that is not JSON, a missing "tracks" or one that is not an array all end as an empty array.
// A size of 1 thus also shows that the engine answered properly, while an empty result needs a
// second check beside it.
QJsonArray guardadas(const QString& salida)
{
    return QJsonDocument::fromJson(salida.toUtf8()).object().value(QStringLiteral("tracks")).toArray();
}

} // namespace

// Our own engine script, installed from the program's archive and run on Debian's yt-dlp and ffmpeg.
// The platform is replaced by a local media file (YTP_FUENTE), so nothing leaves the machine.
class TstYtp : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;

    QString config() const { return Motor::carpeta() + QStringLiteral("/config.json"); }

    // Waits at most 60 seconds. A run that does not end in that time gives a visible text instead
    // of an empty string, so a failed comparison tells the two apart.
    QString correr(const QStringList& argumentos)
    {
        return prueba::terminar(Zenobra::correr(argumentos), 60'000).value_or(QStringLiteral("(sin respuesta)"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tool's name doubles as the failure message. A failure here stops the whole class, as
        // Qt Test runs no test after a failed initTestCase.
        for (const char* herramienta : {"ffmpeg", "yt-dlp", "python3"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(herramienta)).isEmpty(), herramienta);
    }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        QVERIFY(prueba::terminar(Motor::instalarSiFalta(), 60'000));
        QVERIFY(Motor::listo());
        // The clip lies in the temporary home but outside the engine's cache, which
        // resuelveALaFuenteOAlaCopia relies on to tell source from copy.
        const QString medios = m_hogar->en(QStringLiteral("medios"));
        QDir().mkpath(medios);
        // Two generated inputs, a 160x120 picture at 10 frames a second and a tone, each one
        // second long, so the clip has both a video and an audio track.
        const QStringList ffmpeg{QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                                 QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                 QStringLiteral("testsrc=duration=1:size=160x120:rate=10"), QStringLiteral("-f"),
                                 QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=1"),
                                 QStringLiteral("-shortest"), medios + u'/' + kId + QStringLiteral(".mp4")};
        // QProcess::execute gives a negative number when the program cannot start or crashes, so
        // comparing with 0 covers those cases as well as ffmpeg's own errors.
        QCOMPARE(QProcess::execute(QStringLiteral("ffmpeg"), ffmpeg), 0);
        // {id} goes into the variable as written, for the engine to fill in. Child processes
        // inherit it, so it must be set before a test runs its first command.
        qputenv("YTP_FUENTE", (QStringLiteral("file://") + medios + QStringLiteral("/{id}.mp4")).toUtf8());
    }

    void cleanup()
    {
        qunsetenv("YTP_FUENTE");
        m_hogar.reset();
    }

    void traeGuardaYOlvida()
    {
        const auto primera = prueba::terminar(Zenobra::videoBueno(kId, 480), 60'000);
        // Two optionals are nested here: the outer one is empty when time ran out, the inner one
        // when no video came. Both are checked before the double dereference below.
        QVERIFY(primera && *primera);
        const Zenobra::Video video = **primera;
        QVERIFY(!video.quedarse);
        QVERIFY(video.archivo.startsWith(Motor::carpeta() + QStringLiteral("/cache/")));
        QVERIFY(QFileInfo(video.archivo).size() > 0);
        // videoBueno passes the wanted height through config.json. If the file cannot be opened,
        // the lambda gives no bytes, toInt gives 0 and the comparison with 480 fails.
        QCOMPARE(QJsonDocument::fromJson([&] {
                     QFile f(config());
                     return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                 }())
                     .object()
                     .value(QStringLiteral("max_height"))
                     .toInt(),
                 480);

        const QJsonArray lista = guardadas(correr({QStringLiteral("cached")}));
        QCOMPARE(lista.size(), 1);
        QCOMPARE(lista.at(0).toObject().value(QStringLiteral("id")).toString(), kId);
        QCOMPARE(lista.at(0).toObject().value(QStringLiteral("streamUrl")).toString(),
                 QStringLiteral("file://") + video.archivo);

        // Fetched again: the engine keeps its copy, and says so.
        const auto segunda = prueba::terminar(Zenobra::videoBueno(kId, 480), 60'000);
        QVERIFY(segunda && *segunda);
        QCOMPARE(**segunda, (Zenobra::Video{video.archivo, true}));

        // Both traces must go, the file and its entry in the list. The file is checked directly
        // because guardadas is also empty for an unreadable answer.
        correr({QStringLiteral("forget"), kId});
        QVERIFY(!QFile::exists(video.archivo));
        QVERIFY(guardadas(correr({QStringLiteral("cached")})).isEmpty());
    }

    // An unreadable config.json must not stop a fetch. The answer may not begin with ERROR, and
    // the list must then hold the one copy.
    void conLaConfiguracionDanadaUsaLosValoresPorDefecto()
    {
        QFile f(config());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{no json");
        // Closing writes out the buffered text before the engine, a separate process, reads the
        // file.
        f.close();
        const QStringList traer{QStringLiteral("fetch"), kId};
        const QString salida = correr(traer);
        QVERIFY2(!salida.startsWith(QStringLiteral("ERROR")), qPrintable(salida));
        QCOMPARE(guardadas(correr({QStringLiteral("cached")})).size(), 1);
    }

    void resuelveALaFuenteOAlaCopia()
    {
        const QStringList resolver{QStringLiteral("resolve"), kId};
        // Here the platform is a folder of local files: the engine answers the source's own file
        // address, which lies outside its cache, so the program refuses it as it would any file of
        // this computer.
        const QString salida = correr(resolver);
        QVERIFY2(salida.trimmed().startsWith(QUrl::fromLocalFile(m_hogar->en(QStringLiteral("medios"))).toString()),
                 qPrintable(salida));
        const Direccion directa = Zenobra::direccionDeResolve(salida);
        QVERIFY(!directa.esOk());

        // Playing from the engine's own copy when "playback" asks for it.
        QVERIFY(prueba::terminar(Zenobra::videoBueno(kId, 720), 60'000).value_or(std::nullopt));
        // Replaces the whole file, and only after videoBueno, which writes its height there. The
        // copy must already be in the cache when "playback" asks for it.
        QFile f(config());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(R"({"playback":"cache"})");
        f.close();
        const Direccion copia = Zenobra::direccionDeResolve(correr(resolver));
        QVERIFY(copia.esOk());
        QVERIFY(copia.url().path().startsWith(Motor::carpeta() + QStringLiteral("/cache/")));
    }

    void unIdentificadorRaroNoLlegaAYtdlp_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("id");
        QTest::newRow("resolve opción") << "resolve" << "--exec=touch PWNED";
        QTest::newRow("fetch ruta") << "fetch" << "../../PWNED";
        QTest::newRow("fetch comillas") << "fetch" << "\"; touch PWNED";
        // Seen from the cache folder, ../config.json is the very file that config() names, hence
        // the closing check that it still exists.
        QTest::newRow("forget ruta") << "forget" << "../config.json";
    }
    void unIdentificadorRaroNoLlegaAYtdlp()
    {
        QFETCH(QString, comando);
        QFETCH(QString, id);
        const QStringList argumentos{comando, id};
        // direccionDeResolve reads the refusal of all three commands here, since it turns the text
        // after "ERROR: " into mensaje().
        const Direccion d = Zenobra::direccionDeResolve(correr(argumentos));
        QVERIFY(!d.esOk());
        QCOMPARE(d.mensaje(), QStringLiteral("identificador no válido"));
        QVERIFY(!QFile::exists(m_hogar->en(QStringLiteral("PWNED"))));
        QVERIFY(QFile::exists(config()));
    }

    void buscarSinTextoNoPregunta()
    {
        // Three spaces count as no text, and the answer is still valid JSON with an empty list.
        const QStringList buscar{QStringLiteral("search"), QStringLiteral("   ")};
        QCOMPARE(correr(buscar).trimmed(), QStringLiteral("{\"tracks\": []}"));
    }

    // The engine plugin puts its choices before the command; the diagnostic report asks "gate".
    void comoLoLlamaElPlugin_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("opciones y búsqueda vacía")
            << prueba::textos({"--source", "youtube", "--content", "both", "search", "  "}) << QStringLiteral("{\"tracks\": []}");
        // An unknown source also answers with an empty "tracks" beside its error, so a reader of
        // the list finds no songs rather than broken text.
        QTest::newRow("otra fuente")
            << prueba::textos({"--source", "otra", "search", "algo"})
            << QStringLiteral("{\"tracks\": [], \"error\": \"fuente desconocida: otra\"}");
    }
    void comoLoLlamaElPlugin()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, esperado);
        QCOMPARE(correr(argumentos).trimmed(), esperado);
    }

    void puertaSinSecretos()
    {
        // Puts a recognisable token in the session file: the report must say that the file exists
        // without showing anything of its content.
        prueba::escribir(rutas::soporteVDJ() + QStringLiteral("/Vireluna.tokens"), "{\"access_token\":\"secreto-1\"}");
        const QString salida = correr({QStringLiteral("gate")});
        // The newline after "existe" makes the line end there, and the one before "yt-dlp" in the
        // next check ties that entry to the start of a line.
        QVERIFY2(salida.contains(QStringLiteral("sesión (Vireluna.tokens): existe\n")), qPrintable(salida));
        QVERIFY2(salida.contains(QStringLiteral("\nyt-dlp: ")), qPrintable(salida));
        QVERIFY(!salida.contains(QStringLiteral("secreto-1")));
        QVERIFY(!salida.contains(QStringLiteral("orden desconocida")));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
VRLN_TEST_MAIN(TstYtp)
#include "tst_ytp.moc"
