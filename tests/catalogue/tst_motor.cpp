/*
 * Exercises the engine's folder on disk: unpacking an archive into it, bringing "ytp" up to date
 * on a later install, repairing and editing config.json, and choosing the interpreter, the yt-dlp
 * command and ffmpeg. A test usually packs a small tar, selects it with Motor::usarArchivo,
 * installs, and compares the files on disk with what Motor answers. Every test starts in a fresh
 * temporary home, so the folder begins without an installation. The archive choice is set through
 * a static call and outlives a test, so cleanup has to put it back.
 */
#include "base/rutas.h"
#include "base/turnos.h"
#include "catalogue/motor.h"
#include "catalogue/zenobra.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "support/esperar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {


// A file that cannot be opened reads as empty. A comparison with an empty array therefore also
// passes when the file is missing, which is why laAltura checks existence separately.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Motor::carpeta() is asked on each call, so the path belongs to the home of the running test.
QString enMotor(const QString& relativa)
{
    return Motor::carpeta() + u'/' + relativa;
}

// The isFile() test matters because folders normally carry the x bit too.
bool ejecutable(const QString& ruta)
{
    const QFileInfo i(ruta);
    return i.isFile() && i.isExecutable();
}

// What an archive holds: file name to content; names listed in `ejecutables` get the x bit.
struct Contenido
{
    // Names may hold slashes: "python/bin/python3.12" ends up in subfolders of the archive.
    QList<QPair<QString, QByteArray>> archivos;
    // Matched against the whole name in `archivos`, path included; a name without an entry there
    // has no effect.
    QStringList ejecutables;
};

// A gzip-compressed tar whose top level holds the given files, as the program's archive does.
QString empaquetar(const QString& destino, const Contenido& contenido)
{
    // Removed with its files on return, by which time tar has finished reading them.
    QTemporaryDir origen;
    QStringList miembros;
    for (const auto& [nombre, datos] : contenido.archivos) {
        prueba::escribir(origen.filePath(nombre), datos, contenido.ejecutables.contains(nombre));
        // tar takes a folder with all it holds, so only the first part of a name is passed:
        // "python/bin/python3.12" gives "python". A second file under "python" must not add it
        // again, or its content would be stored twice.
        const QString primero = nombre.section(u'/', 0, 0);
        if (!miembros.contains(primero))
            miembros.append(primero);
    }
    // tar does not create the folder of the archive it writes.
    QDir().mkpath(QFileInfo(destino).absolutePath());
    // The arguments go to tar as a list, without a shell, so a destination with quotes or "$(...)"
    // arrives unchanged. "-C" makes the member names relative to the temporary folder, which puts
    // them at the top level of the archive.
    const int r = QProcess::execute(QStringLiteral("tar"), QStringList{QStringLiteral("-czf"), destino,
                                                                      QStringLiteral("-C"), origen.path()}
                                                               + miembros);
    // execute() gives a negative number when tar cannot start or crashes, so those cases return an
    // empty path as well as a plain tar error.
    return r == 0 ? destino : QString();
}

// Exits with 0 whatever its arguments are, which is enough where a test only needs an interpreter
// that can run.
const QByteArray kInterprete = "#!/bin/sh\nexit 0\n";

// Only the two interpreters get the x bit. "ytp", "ffmpeg" and "qjs" are packed without it, so
// finding them executable afterwards shows that the installation set it. The content of "ytp" is a
// parameter so that two archives can differ in that file alone.
Contenido completo(const QByteArray& ytp)
{
    return Contenido{{{QStringLiteral("ytp"), ytp},
                      {QStringLiteral("yt-dlp"), "# yt-dlp\n"},
                      {QStringLiteral("ffmpeg"), "#!/bin/sh\n"},
                      {QStringLiteral("qjs"), "#!/bin/sh\n"},
                      {QStringLiteral("python-x86_64/bin/python3.12"), kInterprete},
                      {QStringLiteral("python/bin/python3.12"), kInterprete}},
                     {QStringLiteral("python-x86_64/bin/python3.12"), QStringLiteral("python/bin/python3.12")}};
}

} // namespace

// The engine's folder, its installation from the archive and its settings file.
class TstMotor : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;

    // Archives are kept under "archivos/" in the temporary home, apart from the engine's folder,
    // so they cannot be taken for installed files.
    QString archivo(const QString& nombre, const Contenido& contenido)
    {
        return empaquetar(m_hogar->en(QStringLiteral("archivos/") + nombre), contenido);
    }

    // Checks that the installation ends, not that it worked: with a broken archive it passes too.
    // Each test must look at the resulting files itself.
    void instalar()
    {
        QVERIFY(prueba::terminar(Motor::instalarSiFalta(), 60'000));
    }

private Q_SLOTS:
    void init() { m_hogar = std::make_unique<HogarTemporal>(); }

    void cleanup()
    {
        // std::nullopt goes back to the archive built into the program. It differs from an empty
        // path, which sinArchivoSoloSeArreglaLaConfiguracion uses for having no archive.
        Motor::usarArchivo(std::nullopt);
        // Both turns must be free before the home is removed; otherwise work still holding one
        // could go on in a folder that is gone.
        QTRY_COMPARE(Zenobra::turnos().libres(), 2);
        m_hogar.reset();
    }

    void laCarpetaSigueAlHogar()
    {
        QCOMPARE(Motor::carpeta(), m_hogar->en(QStringLiteral("Library/Application Support/Zenobra")));
        QCOMPARE(Motor::ytp(), m_hogar->en(QStringLiteral("Library/Application Support/Zenobra/ytp")));
        QVERIFY(!Motor::listo());
    }

    // The archive built into the program: our own "ytp" and Debian's tools, ready to run.
    void primeraInstalacionConElArchivoPropio()
    {
        instalar();
        QVERIFY(ejecutable(Motor::ytp()));
        // VRLN_YTP is a path fixed at build time; the installed copy must match that file byte for
        // byte.
        QCOMPARE(leer(Motor::ytp()), leer(QStringLiteral(VRLN_YTP)));
        QVERIFY(QFileInfo(enMotor(QStringLiteral("bin"))).isDir());
        QVERIFY(ejecutable(enMotor(QStringLiteral("bin/ffmpeg"))));
        // Checked along with "bin/ffmpeg": the tool must end up in "bin" and leave no copy at the
        // top level.
        QVERIFY(!QFileInfo(enMotor(QStringLiteral("ffmpeg"))).exists());
        QCOMPARE(leer(enMotor(QStringLiteral("config.json"))), Motor::configPorDefecto());
        QVERIFY(Motor::listo());
        QCOMPARE(Motor::ffmpeg(), enMotor(QStringLiteral("bin/ffmpeg")));
        // The script form is a command of two parts, the interpreter and then the script, not one
        // program.
        QCOMPARE(Motor::ytdlp(), (QStringList{*Motor::python(), enMotor(QStringLiteral("yt-dlp"))}));
        // Both run here, offline.
        const QString version = prueba::terminar(Zenobra::ytdlp(QStringList{QStringLiteral("--version")})).value_or(QString());
        QVERIFY2(!version.trimmed().isEmpty(), qPrintable(version));
        const QStringList ayuda{QStringLiteral("-c"), QStringLiteral("import sys; print(sys.version_info[0])")};
        // The output comes back untrimmed, so the newline written by print() is part of the
        // expected text.
        QCOMPARE(prueba::terminar(Zenobra::proceso(*Motor::python(), ayuda)), QStringLiteral("3\n"));
    }

    void unArchivoConTodoQuedaEnSuSitio()
    {
        Motor::usarArchivo(archivo(QStringLiteral("motor.tgz"), completo("uno")));
        instalar();
        // The archive held these files at its top level and without the x bit, so both their place
        // and their permission come from the installation.
        for (const char* herramienta : {"ytp", "bin/ffmpeg", "bin/qjs"})
            QVERIFY2(ejecutable(enMotor(QString::fromLatin1(herramienta))), herramienta);
        QVERIFY(QFileInfo(enMotor(QStringLiteral("yt-dlp"))).isExecutable());
        QVERIFY(!QFile::exists(enMotor(QStringLiteral("ffmpeg"))));
        QVERIFY(!QFile::exists(enMotor(QStringLiteral("qjs"))));
        QCOMPARE(leer(enMotor(QStringLiteral("config.json"))), Motor::configPorDefecto());
        QVERIFY(Motor::listo());
        QCOMPARE(leer(Motor::ytp()), QByteArray("uno"));
    }

    // The second archive has another file name in both rows. Only the content of "ytp" differs, so
    // that alone must decide whether the installed file is replaced.
    void elYtpSePoneAlDia_data()
    {
        QTest::addColumn<QByteArray>("nuevo");
        QTest::newRow("igual") << QByteArray("uno");
        QTest::newRow("distinto") << QByteArray("dos");
    }
    void elYtpSePoneAlDia()
    {
        QFETCH(QByteArray, nuevo);
        Motor::usarArchivo(archivo(QStringLiteral("viejo.tgz"), completo("uno")));
        instalar();
        QVERIFY(Motor::listo());
        // Three days back is far enough that a rewritten file, dated now, cannot be mistaken for
        // an untouched one.
        const QDateTime antiguo = QDateTime::currentDateTimeUtc().addDays(-3);
        {
            // setFileTime() needs an open file. The inner block closes it before the second
            // installation works on the same path.
            QFile ytp(Motor::ytp());
            QVERIFY(ytp.open(QIODevice::ReadWrite));
            QVERIFY(ytp.setFileTime(antiguo, QFileDevice::FileModificationTime));
        }
        // A later launch after an update: only "ytp" is brought up to date.
        prueba::escribir(enMotor(QStringLiteral("bin/ffmpeg")), "propio", true);
        Motor::usarArchivo(archivo(QStringLiteral("nuevo.tgz"), completo(nuevo)));
        instalar();
        QCOMPARE(leer(Motor::ytp()), nuevo);
        QVERIFY(ejecutable(Motor::ytp()));
        // No file of this name may stay beside "ytp", whether or not it was replaced.
        QVERIFY(!QFile::exists(enMotor(QStringLiteral("ytp.nuevo"))));
        QCOMPARE(leer(enMotor(QStringLiteral("bin/ffmpeg"))), QByteArray("propio"));
        const bool igual = nuevo == "uno";
        // With "uno" the old date must survive, which shows the file was not rewritten; with "dos"
        // it must change. Whole seconds are compared because a file system may store less
        // precision than QDateTime holds.
        QCOMPARE(QFileInfo(Motor::ytp()).lastModified().toUTC().toSecsSinceEpoch() == antiguo.toSecsSinceEpoch(),
                 igual);
    }

    // The home holds a double quote, a dollar sign, backticks, spaces and single quotes, and the
    // archive's name holds a command. If a shell expanded either one, the files would land
    // elsewhere or a file "PWNED" would appear.
    void lasRutasNoLasLeeElShell()
    {
        const QString raro = m_hogar->en(QStringLiteral("a\"b$HOME`id` 'c'"));
        QDir().mkpath(raro);
        // The engine's folder follows HOME, so this has to come before the installation.
        qputenv("HOME", raro.toUtf8());
        const QString tgz = empaquetar(raro + QStringLiteral("/$(touch PWNED).tgz"), completo("uno"));
        QVERIFY(!tgz.isEmpty());
        Motor::usarArchivo(tgz);
        instalar();
        // The path is spelled out from `raro` instead of taken from Motor, so a wrongly read home
        // cannot agree with itself.
        QCOMPARE(leer(raro + QStringLiteral("/Library/Application Support/Zenobra/ytp")), QByteArray("uno"));
        QVERIFY(Motor::listo());
        QVERIFY(!QFile::exists(raro + QStringLiteral("/PWNED")));
        // "touch PWNED" names a relative path, so it would write to the current folder of
        // whichever process ran it; the test's own folder is checked as well as the home.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("PWNED"))));
    }

    // Shows the order of the steps: "bin" is made first, then unpacking fails, and config.json,
    // which comes later, is never written.
    void unPasoQueFallaDetieneLaInstalacion()
    {
        const QString roto = m_hogar->en(QStringLiteral("archivos/roto.tgz"));
        prueba::escribir(roto, "esto no es un tar");
        Motor::usarArchivo(roto);
        instalar();
        QVERIFY(QFileInfo(enMotor(QStringLiteral("bin"))).isDir());
        QVERIFY(!QFile::exists(Motor::ytp()));
        QVERIFY(!QFile::exists(enMotor(QStringLiteral("config.json"))));
    }

    void sinArchivoSoloSeArreglaLaConfiguracion()
    {
        // An empty path means there is no archive, so nothing is unpacked but the settings are
        // still repaired.
        Motor::usarArchivo(QString());
        prueba::escribir(enMotor(QStringLiteral("config.json")), R"({"playback":"local","max_height":480})");
        instalar();
        QVERIFY(!QFile::exists(Motor::ytp()));
        const QJsonObject c = QJsonDocument::fromJson(leer(enMotor(QStringLiteral("config.json")))).object();
        // "local" becomes "stream", the absent "playback_audio" is added and the height stays at
        // 480 instead of going back to the default 720. Comparing objects leaves key order and
        // spacing out of it.
        QCOMPARE(c, (QJsonObject{{QStringLiteral("playback"), QStringLiteral("stream")},
                                 {QStringLiteral("playback_audio"), QStringLiteral("stream")},
                                 {QStringLiteral("max_height"), 480}}));
    }

    // The files are compared byte for byte. Repaired rows expect compact JSON with sorted keys, as
    // QJsonDocument writes it; in "otro playback", "content" therefore moves ahead of "playback".
    void laConfiguracionSeArregla_data()
    {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<QByteArray>("despues");
        // The spaces are deliberate: rewriting the file would drop them, so equal bytes show it
        // was left alone.
        const QByteArray bien = R"({ "playback": "stream", "playback_audio": "stream", "max_height": 720 })";
        QTest::newRow("ya en stream: intacta") << bien << bien;
        QTest::newRow("otro playback")
            << QByteArray(R"({"playback":"local","playback_audio":"stream","content":"audio"})")
            << QByteArray(R"({"content":"audio","playback":"stream","playback_audio":"stream"})");
        QTest::newRow("sin playback") << QByteArray(R"({"max_length":60})")
                                      << QByteArray(R"({"max_length":60,"playback":"stream","playback_audio":"stream"})");
        QTest::newRow("playback_audio en número")
            << QByteArray(R"({"playback":"stream","playback_audio":1})")
            << QByteArray(R"({"playback":"stream","playback_audio":"stream"})");
        // Text that does not parse is kept as it is, and so is valid JSON whose top level is not
        // an object.
        QTest::newRow("dañada: intacta") << QByteArray("{no json") << QByteArray("{no json");
        QTest::newRow("no es objeto: intacta") << QByteArray("[1,2]") << QByteArray("[1,2]");
    }
    void laConfiguracionSeArregla()
    {
        QFETCH(QByteArray, antes);
        QFETCH(QByteArray, despues);
        Motor::usarArchivo(archivo(QStringLiteral("motor.tgz"), completo("uno")));
        // Written before the first installation, so the default settings would show up here if
        // they were laid over an existing file.
        prueba::escribir(enMotor(QStringLiteral("config.json")), antes);
        // Twice: the first launch installs, the second only refreshes; neither replaces the file.
        instalar();
        instalar();
        QCOMPARE(leer(enMotor(QStringLiteral("config.json"))), despues);
    }

    void laAltura_data()
    {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<qint64>("altura");
        QTest::addColumn<QByteArray>("despues");
        const QByteArray porDefecto = Motor::configPorDefecto();
        // The expected text comes from the default settings with one value changed, so it stays
        // right if other defaults change.
        QJsonObject alta = QJsonDocument::fromJson(porDefecto).object();
        alta.insert(QStringLiteral("max_height"), 1080);
        const QByteArray con1080 = QJsonDocument(alta).toJson(QJsonDocument::Compact);
        QTest::newRow("cambia") << porDefecto << qint64(1080) << con1080;
        // The default height is 720, so asking for 720 changes nothing.
        QTest::newRow("igual: no escribe") << porDefecto << qint64(720) << porDefecto;
        // A height stored as text counts as equal to the same number. The space after the colon
        // would be lost in a rewrite, so its survival shows there was none.
        QTest::newRow("texto igual: no escribe") << QByteArray(R"({"max_height": "1080"})") << qint64(1080)
                                                  << QByteArray(R"({"max_height": "1080"})");
        QTest::newRow("sin la clave") << QByteArray("{}") << qint64(480) << QByteArray(R"({"max_height":480})");
        QTest::newRow("dañada") << QByteArray("max_height=720") << qint64(1080) << QByteArray("max_height=720");
        // An empty `antes` stands for no file at all, not for an empty file.
        QTest::newRow("no existe") << QByteArray() << qint64(1080) << QByteArray();
    }
    void laAltura()
    {
        QFETCH(QByteArray, antes);
        QFETCH(qint64, altura);
        QFETCH(QByteArray, despues);
        if (!antes.isEmpty())
            prueba::escribir(enMotor(QStringLiteral("config.json")), antes);
        // Nothing is installed here: setting the height works on config.json alone.
        Motor::ponerAltura(altura);
        QCOMPARE(leer(enMotor(QStringLiteral("config.json"))), despues);
        // An absent file must stay absent; leer() cannot tell that from an empty one.
        QCOMPARE(QFile::exists(enMotor(QStringLiteral("config.json"))), !antes.isEmpty());
    }

    // Each machine prefers its own build and falls back on the other when that is the only one:
    // "x86_64" with both takes "python-x86_64", but with only "python" present it takes that.
    void elInterpreteSegunLaMaquina_data()
    {
        QTest::addColumn<QString>("maquina");
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QString>("esperado");
        const QString arm = QStringLiteral("python/bin/python3.12");
        const QString intel = QStringLiteral("python-x86_64/bin/python3.12");
        QTest::newRow("arm64 con los dos") << "arm64" << QStringList{arm, intel} << arm;
        QTest::newRow("aarch64 con los dos") << "aarch64" << QStringList{arm, intel} << arm;
        QTest::newRow("x86_64 con los dos") << "x86_64" << QStringList{arm, intel} << intel;
        QTest::newRow("arm64 solo intel") << "arm64" << QStringList{intel} << intel;
        QTest::newRow("x86_64 solo arm") << "x86_64" << QStringList{arm} << arm;
        QTest::newRow("ninguno") << "x86_64" << QStringList{} << "";
    }
    void elInterpreteSegunLaMaquina()
    {
        QFETCH(QString, maquina);
        QFETCH(QStringList, presentes);
        QFETCH(QString, esperado);
        for (const QString& p : presentes)
            prueba::escribir(enMotor(p), kInterprete, true);
        // One that is there but cannot run never counts.
        if (!presentes.isEmpty())
            prueba::escribir(enMotor(QStringLiteral("python-arm/bin/python3.12")), kInterprete);
        // The machine's name is passed in, so every row can be checked on any computer.
        const auto python = Motor::python(maquina);
        QCOMPARE(python.value_or(QString()), esperado.isEmpty() ? QString() : enMotor(esperado));
    }

    // The folder grows step by step, and each file added may change the answer. Without an
    // interpreter the script "yt-dlp" does not count, so the command stays "bin/yt-dlp" until the
    // last step.
    void laOrdenDeYtdlp()
    {
        QVERIFY(!Motor::ytdlp());
        // The self-contained one, when it can run.
        prueba::escribir(enMotor(QStringLiteral("bin/yt-dlp")), "#!/bin/sh\n");
        QVERIFY(!Motor::ytdlp());
        prueba::escribir(enMotor(QStringLiteral("bin/yt-dlp")), "#!/bin/sh\n", true);
        QCOMPARE(Motor::ytdlp(), QStringList{enMotor(QStringLiteral("bin/yt-dlp"))});
        // The script form with an interpreter comes first.
        prueba::escribir(enMotor(QStringLiteral("yt-dlp")), "# yt-dlp\n");
        QCOMPARE(Motor::ytdlp(), QStringList{enMotor(QStringLiteral("bin/yt-dlp"))});
        // Motor::ytdlp() takes no machine name, so the interpreter written is the one preferred
        // where the test runs.
        const QString interprete = Motor::maquina() == u"x86_64" ? QStringLiteral("python-x86_64/bin/python3.12")
                                                                 : QStringLiteral("python/bin/python3.12");
        prueba::escribir(enMotor(interprete), kInterprete, true);
        QCOMPARE(Motor::ytdlp(), (QStringList{enMotor(interprete), enMotor(QStringLiteral("yt-dlp"))}));
    }

    // The same file is written twice and only the x bit differs, so the permission alone decides
    // the answer.
    void ffmpegSoloSiSePuedeCorrer()
    {
        QVERIFY(!Motor::ffmpeg());
        prueba::escribir(enMotor(QStringLiteral("bin/ffmpeg")), "#!/bin/sh\n");
        QVERIFY(!Motor::ffmpeg());
        prueba::escribir(enMotor(QStringLiteral("bin/ffmpeg")), "#!/bin/sh\n", true);
        QCOMPARE(Motor::ffmpeg(), enMotor(QStringLiteral("bin/ffmpeg")));
    }
};

VRLN_TEST_MAIN(TstMotor)
#include "tst_motor.moc"
