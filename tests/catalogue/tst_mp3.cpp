/*
 * Checks how an MP3 is taken from a video track: from a file already downloaded, or from one
 * fetched for the purpose, through the engine's ffmpeg. Tests put the system's ffmpeg or a small
 * script in the engine's folder, start the job and wait for its finishing signal, then compare
 * notices, records and files. The fake service is shared by the whole class, while the environment
 * with the home and the downloads is rebuilt for each test. A job must have ended before that
 * environment is destroyed.
 */
#include "bajar_entorno.h"
#include "catalogue/motor.h"
#include "support/escritorio_falso.h"
#include "support/plazos.h"
#include "support/procesos_prueba.h"
#include "support/reloj_falso.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

namespace {

// Title, artist and genre are the same for every id, so two of these tracks want the same file
// name. unFFmpegQueFallaNoPisaNada depends on that clash.
Tema video(const QString& id = QStringLiteral("1"))
{
    Tema t = prueba::tema(Origen::pool, id, QStringLiteral("Uno"), QStringLiteral("Ana"), {}, QStringLiteral("mp4"));
    t.genero = QStringLiteral("Salsa");
    t.esVideo = true;
    return t;
}

// A short video made by the system's ffmpeg; `conSonido` adds a tone.
bool hacerVideo(const QString& ruta, bool conSonido)
{
    // ffmpeg does not create the folder of its output.
    QDir().mkpath(QFileInfo(ruta).path());
    QStringList args{QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=duration=1:size=64x48:rate=10")};
    if (conSonido)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:duration=1");
    // These go after the inputs and before the path because ffmpeg applies options to the file
    // that follows them.
    args << QStringLiteral("-metadata") << QStringLiteral("title=Uno") << QStringLiteral("-shortest") << ruta;
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), args);
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    // Running past the limit also counts as failure.
    return p.waitForFinished(prueba::kPlazoCuelgue) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TstMP3 : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<prueba::EntornoBajar> e;

    QString ffmpegDelMotor() const { return Motor::carpeta() + QStringLiteral("/bin/ffmpeg"); }
    void instalarFFmpeg()
    {
        QDir().mkpath(QFileInfo(ffmpegDelMotor()).path());
        // A link is enough, since the engine only needs a program it can run at this path; its
        // folder has to exist first.
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")), ffmpegDelMotor()));
    }
    // A tool that writes something at its output, notes its input, and fails.
    void instalarFFmpegRoto()
    {
        // The loop leaves the last argument, the output, in `ultimo`. "$5" is the input because
        // the command starts with "-y -loglevel error -i", four arguments; a change to
        // argumentosMP3 that moves the input must be matched here.
        prueba::escribir(ffmpegDelMotor(),
                         "#!/bin/sh\nfor a; do ultimo=$a; done\nprintf '%s' \"$5\" > \"$HOME/entrada\"\n"
                         "printf 'medio' > \"$ultimo\"\nexit 1\n",
                         true);
    }
    QString grabarVideo(const Tema& t, bool conSonido)
    {
        const QString ruta = e->musica(QStringLiteral("Pool/Video/Salsa/") + t.nombreArchivo());
        if (!hacerVideo(ruta, conSonido))
            qWarning("the test video could not be made");
        // Recording the file under the track's key is what lets bajarMP3 use it as a source
        // without asking the service.
        e->dl->apuntar(t, t.clave(), ruta);
        return ruta;
    }
    // True means that the job of this track ended, well or badly; the success flag, the signal's
    // second argument, is not looked at. Tests of failures rely on that and check the notice
    // afterwards.
    bool terminar(const Tema& t)
    {
        // Must exist before the job starts, or an early signal would be lost.
        QSignalSpy fin(e->dl.get(), &Descargas::mp3Terminado);
        e->dl->bajarMP3(t);
        return fin.wait(prueba::kPlazoCuelgue) && fin.at(0).at(0).toString() == Descargas::claveMP3(t);
    }

private Q_SLOTS:
    void initTestCase() { prueba::EntornoBajar::prepararServicio(m_servicio); }
    void init()
    {
        e = std::make_unique<prueba::EntornoBajar>(m_servicio);
        QVERIFY(e->listo());
    }
    void cleanup()
    {
        // A job still running uses objects owned by the environment, so it has to finish before
        // they go.
        QTRY_VERIFY(e->dl->enCurso().isEmpty());
        e.reset();
    }

    void argumentos()
    {
        // Splitting at spaces works because no path or option here contains one.
        QCOMPARE(Descargas::argumentosMP3(QStringLiteral("/a/b.mp4"), QStringLiteral("/c/d.mp3")),
                 QStringLiteral("-y -loglevel error -i /a/b.mp4 -vn -c:a libmp3lame -b:a 320k -map_metadata 0 /c/d.mp3")
                     .split(u' '));
        // The MP3 goes under "Audio" although the track itself is a video, with the genre folder
        // kept.
        QCOMPARE(e->dl->destinoMP3(video()), e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3")));
    }

    // Without the tool no job is started, so there is only a notice and no finishing signal to
    // wait for.
    void sinFFmpegSoloAvisa()
    {
        e->dl->bajarMP3(video());
        QCOMPARE(e->dl->avisos().aviso(),
                 std::optional<QString>(QStringLiteral("Para sacar el MP3 hace falta Zenobra instalado (127.0.0.1/cinarium).")));
        QVERIFY(e->dl->enCurso().isEmpty());
        // Present but not executable counts as missing.
        prueba::escribir(ffmpegDelMotor(), "#!/bin/sh\n");
        QCOMPARE(Descargas::ffmpeg(), std::nullopt);
    }

    void deUnVideoBajado()
    {
        instalarFFmpeg();
        const Tema t = video();
        const QString fuente = grabarVideo(t, true);
        QSignalSpy curso(e->dl.get(), &Descargas::progreso);
        QVERIFY(terminar(t));
        const QString mp3 = e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3"));
        QCOMPARE(e->dl->rutaMP3(t), std::optional<QString>(mp3));
        QVERIFY(QFileInfo(mp3).size() > 1000);
        // An ID3 tag at the start shows that a real tagged MP3 was written, not just some bytes.
        QCOMPARE(prueba::leer(mp3).left(3), QByteArray("ID3"));
        QCOMPARE(e->dl->avisos().nota(), std::optional<QString>(QStringLiteral("✓ MP3 de «Uno» listo.")));
        QCOMPARE(e->dl->ficha(Descargas::claveMP3(t))->ext, QStringLiteral("mp3"));
        QVERIFY(!e->dl->ficha(Descargas::claveMP3(t))->esVideo);
        // The source stays; no file of the tool's is left beside the MP3; no resolution was needed.
        QVERIFY(QFileInfo::exists(fuente));
        QCOMPARE(QDir(QFileInfo(mp3).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ana - Uno.mp3")});
        QCOMPARE(m_servicio.recibidasEn(prueba::kResolver).size(), 0);
        QCOMPARE(curso.at(0).at(1).toDouble(), 0.02);
        // Progress stops at 0.9; the end is told by mp3Terminado, not by a progress of 1.
        QCOMPARE(curso.last().at(1).toDouble(), 0.9);
        // Done once: a second start does nothing.
        QSignalSpy otra(e->dl.get(), &Descargas::mp3Terminado);
        e->dl->bajarMP3(t);
        QVERIFY(e->dl->enCurso().isEmpty());
        QCOMPARE(otra.count(), 0);
    }

    // "-vn" drops the picture, so with no sound there is no stream left to write and ffmpeg fails.
    void unVideoSinSonidoNoDejaNada()
    {
        instalarFFmpeg();
        const Tema t = video();
        grabarVideo(t, false);
        QVERIFY(terminar(t));
        QCOMPARE(e->dl->avisos().aviso(), std::optional<QString>(QStringLiteral("No se pudo sacar el MP3 de «Uno».")));
        QCOMPARE(e->dl->rutaMP3(t), std::nullopt);
        // The folder may or may not have been created by then; either is accepted as long as no
        // file is in it, hidden ones included.
        QVERIFY(!QFileInfo::exists(e->musica(QStringLiteral("Pool/Audio"))) ||
                QDir(e->musica(QStringLiteral("Pool/Audio/Salsa"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void unFFmpegQueFallaNoPisaNada()
    {
        instalarFFmpegRoto();
        const Tema t = video();
        // This track has no recorded file, so its video has to come from the service.
        e->servirPool(QStringLiteral("1"), 5000);
        // Another track's MP3 has the same name; an earlier, unrecorded file of this one too.
        const Tema otro = video(QStringLiteral("2"));
        const QString suyo = e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno.mp3"));
        prueba::escribir(suyo, "mp3 del otro");
        e->dl->apuntar(otro, Descargas::claveMP3(otro), suyo);
        // The plain name is recorded as the other track's, so this one gets " (2)".
        QCOMPARE(e->dl->destinoMP3(t), e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno (2).mp3")));
        prueba::escribir(e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno (2).mp3")), "viejo");

        QVERIFY(terminar(t));
        QCOMPARE(e->dl->avisos().aviso(), std::optional<QString>(QStringLiteral("No se pudo sacar el MP3 de «Uno».")));
        QCOMPARE(prueba::leer(suyo), QByteArray("mp3 del otro"));
        // The tool wrote "medio" to its output before failing. Finding "viejo" here shows that it
        // was not writing straight to the final path.
        QCOMPARE(prueba::leer(e->musica(QStringLiteral("Pool/Audio/Salsa/Ana - Uno (2).mp3"))), QByteArray("viejo"));
        // The exact list also rules out a leftover partial file. The space in " (2)" sorts before
        // the dot of ".mp3", hence the order.
        QCOMPARE(prueba::archivosEn(e->musica(QStringLiteral("Pool/Audio/Salsa"))),
                 (QStringList{QStringLiteral("Ana - Uno (2).mp3"), QStringLiteral("Ana - Uno.mp3")}));
        // The pool track was fetched into a temporary ".mp4", which is gone.
        const QString entrada = QString::fromUtf8(prueba::leer(e->hogar->en(QStringLiteral("entrada"))));
        QVERIFY2(entrada.startsWith(QDir::tempPath() + u'/') && entrada.endsWith(QStringLiteral(".mp4")), qPrintable(entrada));
        QVERIFY(!QFileInfo::exists(entrada));
        QCOMPARE(m_servicio.ultima(prueba::kResolver).consulta.queryItemValue(QStringLiteral("bajar")), QStringLiteral("1"));
    }

    // An ffmpeg that never ends is ended at its limit, with what it started: the key comes free and
    // the member is told.
    void unFFmpegColgadoSeCortaEnSuLimite()
    {
        // "$$" is the script itself and "$!" the sleep it started. The numbers are written to
        // another name and then moved, so the test never reads a half-written file; "wait" keeps
        // the script alive.
        prueba::escribir(ffmpegDelMotor(),
                         "#!/bin/sh\nsleep 100000 &\necho $$ $! > \"$HOME/pids.tmp\"\n"
                         "mv \"$HOME/pids.tmp\" \"$HOME/pids\"\nwait\n",
                         true);
        // Created before the job starts, so that the limit is measured on this clock and not in
        // real time.
        RelojFalso reloj;
        const Tema t = video();
        const QString fuente = e->musica(QStringLiteral("Pool/Video/Salsa/Ana - Uno.mp4"));
        // The content need not be a real video, because the script never reads its input.
        prueba::escribir(fuente, "video");
        e->dl->apuntar(t, t.clave(), fuente);
        QSignalSpy fin(e->dl.get(), &Descargas::mp3Terminado);
        e->dl->bajarMP3(t);
        QTRY_VERIFY(QFileInfo::exists(e->hogar->en(QStringLiteral("pids"))));
        QList<qint64> pids;
        for (const QByteArray& p : prueba::leer(e->hogar->en(QStringLiteral("pids"))).trimmed().split(' '))
            pids << p.toLongLong();
        QCOMPARE(pids.size(), 2);
        // Set up before the checks that follow, because a failed check returns from the test at
        // once and the processes would otherwise be left running.
        const prueba::MatarAlSalir matar{pids};
        QVERIFY(prueba::todosVivos(pids));

        // One second short of the limit nothing may happen, even after some real time for events;
        // the next second reaches it exactly.
        reloj.avanzar(Descargas::kLimiteMP3 - std::chrono::seconds(1));
        QTest::qWait(100);
        QCOMPARE(fin.count(), 0);
        reloj.avanzar(std::chrono::seconds(1));
        QTRY_COMPARE(fin.count(), 1);
        QVERIFY(!fin.at(0).at(1).toBool());
        QVERIFY(e->dl->enCurso().isEmpty());
        QCOMPARE(e->dl->avisos().aviso(), std::optional<QString>(QStringLiteral("No se pudo sacar el MP3 de «Uno».")));
        // Both processes must go, the script and its child; ending them can take a moment, hence
        // the retry.
        QTRY_VERIFY(!prueba::algunoVivo(pids));
        QCOMPARE(prueba::archivosEn(e->musica(QStringLiteral("Pool/Audio/Salsa"))), QStringList{});
    }

    // An unsuccessful resolution with an empty reason ends the job without a notice; the other two
    // cases each have their own text.
    void fallosAntesDeConvertir_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<std::optional<QString>>("aviso");
        QTest::newRow("resolución") << 0 << std::optional<QString>(QStringLiteral("No se pudo abrir «Uno»."));
        QTest::newRow("resolución sin texto") << 1 << std::optional<QString>();
        QTest::newRow("transferencia") << 2 << std::optional<QString>(QStringLiteral("No se pudo bajar «Uno»."));
    }
    void fallosAntesDeConvertir()
    {
        QFETCH(int, caso);
        QFETCH(std::optional<QString>, aviso);
        // Used as a probe: if conversion were reached, the script would leave the file "entrada",
        // so its absence shows that the job stopped earlier.
        instalarFFmpegRoto();
        if (caso == 0)
            e->fallarPool(QStringLiteral("1"), QStringLiteral("Agotado"));
        else if (caso == 1)
            e->fallarPool(QStringLiteral("1"), QString());
        else
            e->servirPool(QStringLiteral("1"), 100, 404);
        QVERIFY(terminar(video()));
        QCOMPARE(e->dl->avisos().aviso(), aviso);
        QVERIFY(!QFileInfo::exists(e->hogar->en(QStringLiteral("entrada"))));
        QCOMPARE(prueba::archivosEn(e->musica()), QStringList{});
    }

    // A track without a recorded file reveals nothing; once its path is recorded, exactly that
    // path is shown.
    void mostrarEnFinder()
    {
        EscritorioFalso escritorio;
        const Tema t = prueba::tema(Origen::pool, QStringLiteral("1"));
        e->dl->mostrarEnFinder(t);
        QVERIFY(escritorio.reveladas.isEmpty());
        const QString ruta = e->musica(QStringLiteral("x.mp3"));
        prueba::escribir(ruta, "x");
        e->dl->apuntar(t, t.clave(), ruta);
        e->dl->mostrarEnFinder(t);
        QCOMPARE(escritorio.reveladas, QStringList{ruta});
    }
};

VRLN_TEST_MAIN(TstMP3)
#include "tst_mp3.moc"
