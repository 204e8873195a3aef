/*
 * Runs the built program as a child process through the set builder's phases and holds its log,
 * data files and pictures against values worked out here. The track library is made once, before
 * the tests, and every run reads that same copy. Each test then prepares a home folder of its own,
 * starts the child, waits for the "fin" line and lets it end before opening what it left on disk.
 * The index read back from the first run is the yardstick for the counts, energies and marks in
 * the log. The second run reuses the first one's home, so it has to come after those checks.
 */
#include "companion/ancho/sideview.h"
#include "companion/navegador/arbolcompa.h"
#include "support/archivos_prueba.h"
#include "support/corrida_guion.h"
#include "support/entorno.h"
#include "support/motor_falso.h"
#include "support/servicio_falso.h"
#include "support/servicio_playlists.h"
#include "vdj/library/bibliotecavdj.h"
#include "vdj/library/pistavdj.h"

#include "../console/audio_prueba.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Separator between the parts of a log line; the live rows are split on it and the tree and tab
// names joined with it.
const QString kPunto = QStringLiteral(" \u00B7 ");
// Limit for each wait on "fin". A run has to get through indexing, measuring and the pictures
// within it.
constexpr int kEsperaFin = 420'000;

// One track of the fixture: tempo 0 and an empty key are written as VirtualDJ leaves them out.
struct Cancion
{
    // Relative to the fixture folder. The extension decides how hacer() makes the file.
    QString archivo;
    QString titulo;
    double bpm = 0;
    QString key;
    // Used twice, as the length of the sound made and as the SongLength written in the database,
    // so the two agree.
    int segundos = 90;
    // What sox's synth makes: from a quiet sine (energy 1) to loud pulsing brown noise (energy 10).
    QString sonido;
};

// Every file in a folder with its contents, to tell it was left alone.
QHash<QString, QByteArray> contenido(const QString& carpeta)
{
    // Keyed by path, so comparing two snapshots shows files added, removed or changed, hidden ones
    // included. Empty folders and file times do not count.
    QHash<QString, QByteArray> r;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        r.insert(f, prueba::leer(f));
    }
    return r;
}

// The lines from the one that starts with `desde` to the one before the next that starts with `hasta`.
QStringList tramo(const QStringList& lineas, const QString& desde, const QString& hasta)
{
    // Empty if no line starts with `desde`; runs to the end of the log if none after it starts
    // with `hasta`.
    QStringList r;
    bool dentro = false;
    for (const QString& l : lineas) {
        // The opening line is never tested against `hasta`, so the result keeps its heading: a
        // heading and eight tracks give nine lines.
        if (!dentro && l.startsWith(desde))
            dentro = true;
        else if (dentro && l.startsWith(hasta))
            break;
        if (dentro)
            r << l;
    }
    return r;
}

} // namespace

// The set builder's walkthrough as CI runs it: the Ostrial edition's program against a VirtualDJ
// library of its own ("VRLN_VDJ_SOLO"), made at test time with sox and ffmpeg: tracks whose loudness
// and density spread the energies, tempos from 118 to 136, keys in several notations, and the awkward
// ones (under a minute, no key, no tempo, a video). No plugin: the decks come only from the
// walkthrough's own test state. The full edition's run builds nothing.
class TstGuionSigmixCI : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Built on m_servicio, so it is declared after it and destroyed before it.
    std::unique_ptr<ServicioPlaylistsFalso> m_playlists;
    // The database holds absolute paths into this folder, so it has to last through all the runs;
    // it is removed with the test object.
    QTemporaryDir m_fixture;
    // Filled once in initTestCase(). Its size is the track count expected in the log and in the
    // index.
    QList<Cancion> m_temas;

    QString api() const { return m_servicio.url(ServicioPlaylistsFalso::kBase).toString(); }
    QString carpetaVDJ() const { return m_fixture.filePath(QStringLiteral("VirtualDJ")); }

    // sox makes the sound; ffmpeg the MP3s and the video.
    bool hacer(const Cancion& t)
    {
        const QString ruta = m_fixture.filePath(t.archivo);
        // Neither tool creates missing folders, so "Musica" and "Videos" are made on first use.
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        // The video has a picture and a noise track of its own, so `sonido` is not used for it.
        if (t.archivo.endsWith(QStringLiteral(".mp4"))) {
            return prueba::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                   QStringLiteral("testsrc=s=160x120:r=10:d=%1").arg(t.segundos), QStringLiteral("-f"),
                                   QStringLiteral("lavfi"), QStringLiteral("-i"),
                                   QStringLiteral("anoisesrc=c=pink:a=0.3:d=%1").arg(t.segundos), QStringLiteral("-c:v"),
                                   QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                                   QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest")},
                                  ruta);
        }
        const bool mp3 = t.archivo.endsWith(QStringLiteral(".mp3"));
        // An MP3 goes through a WAV beside it, which ffmpeg then encodes. For the other extensions
        // sox writes the final file directly, picking the format from its name.
        const QString wav = mp3 ? ruta + QStringLiteral(".wav") : ruta;
        QProcess sox;
        // There is no input file (-n). The words of `sonido` become separate arguments after the
        // length, so "sine 300 vol 0.05" ends up as "synth 90 sine 300 vol 0.05": a generator
        // first, then the effects on it.
        sox.start(QStringLiteral("sox"), QStringList{QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                                                     QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"),
                                                     QStringLiteral("16"), wav, QStringLiteral("synth"),
                                                     QString::number(t.segundos)}
                                             + t.sonido.split(u' '));
        // Also false when sox could not be started, since there is then nothing to wait for.
        if (!sox.waitForFinished(60'000) || sox.exitCode() != 0)
            return false;
        if (!mp3)
            return true;
        const bool hecho = prueba::ffmpeg({QStringLiteral("-i"), wav, QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
                                           QStringLiteral("-b:a"), QStringLiteral("192k")},
                                          ruta);
        // Removed whether or not the encoding worked, so no extra audio file stays in the library
        // folder.
        QFile::remove(wav);
        return hecho;
    }

    // The index the run left, read by the test itself.
    QList<PistaVDJ> indice(const prueba::CorridaGuion& corrida) const
    {
        // Call it once the child has ended. If the index cannot be opened the list is empty, and
        // the caller's size check fails.
        const auto b = BibliotecaVDJ::abrir(corrida.appSupport() + QStringLiteral("/mi-virtualdj.sqlite"));
        if (!b)
            return {};
        b->activarEnergia();
        return b->buscar(QString(), FiltroVDJ::todo, OrdenVDJ::titulo, 10'000, true).pistas;
    }

    void preparar(prueba::CorridaGuion& corrida, const QString& edicion)
    {
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        corrida.poner(QStringLiteral("VRLN_PRUEBA_EDICION"), edicion);
        corrida.poner(QStringLiteral("VRLN_VDJ_SOLO"), carpetaVDJ());
        // HOME points at the child's home only while MotorFalso is built, so a folder it derives
        // from HOME lands there. It is put back at once, because the rest of the test runs in this
        // same process.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", corrida.home().toUtf8());
        MotorFalso motor;
        qputenv("HOME", home);
        QDir().mkpath(motor.carpeta() + QStringLiteral("/bin"));
        // The system's ffmpeg appears under the engine's folder, and the run's second log line
        // must name a path ending in /bin/ffmpeg.
        QFile::link(QStringLiteral("/usr/bin/ffmpeg"), motor.carpeta() + QStringLiteral("/bin/ffmpeg"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here skips every test in the class, as none can run without the library.
        if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("sox and ffmpeg make the walkthrough's library");
        QVERIFY(m_servicio.escuchar());
        m_playlists = std::make_unique<ServicioPlaylistsFalso>(m_servicio);

        // Enough tracks for every key notation and sound, both lists of eight and a set, and no more:
        // the child indexes and measures each one.
        const QList<double> tempos{118, 119.5, 120, 122, 124, 126, 128, 128, 130, 132, 134.995, 136};
        // Ten keys for twelve tracks, taken in turn: tracks 10 and 11 get 8A and Am again.
        const QStringList keys{QStringLiteral("8A"),  QStringLiteral("Am"),  QStringLiteral("F#m"), QStringLiteral("11B"),
                               QStringLiteral("C"),   QStringLiteral("Dbm"), QStringLiteral("5A"),  QStringLiteral("Gmaj"),
                               QStringLiteral("10b"), QStringLiteral("E")};
        const QStringList ext{QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("flac")};
        // Loudness, spectrum and pulse, roughly from energy 1 to 10.
        const QStringList sonidos{QStringLiteral("sine 300 vol 0.05"),
                                  QStringLiteral("pinknoise vol 0.05"),
                                  QStringLiteral("whitenoise vol 0.05"),
                                  QStringLiteral("whitenoise vol 0.3"),
                                  QStringLiteral("brownnoise tremolo 2 90 vol 0.05"),
                                  QStringLiteral("brownnoise tremolo 2 80 vol 0.06"),
                                  QStringLiteral("pinknoise tremolo 2 90 vol 0.3"),
                                  QStringLiteral("pinknoise vol 0.2"),
                                  QStringLiteral("brownnoise vol 0.1"),
                                  QStringLiteral("brownnoise tremolo 2 50 vol 0.3")};
        // 7 and 10 share no factor, so the first ten tracks get each sound once, in the order 0,
        // 7, 4, 1, 8, 5, 2, 9, 6, 3. Track 3, for instance, is pista03.wav with sound 1.
        for (int i = 0; i < tempos.size(); ++i) {
            // Scrambled, so energy does not follow tempo.
            m_temas << Cancion{QStringLiteral("Musica/pista%1.%2").arg(i, 2, 10, QChar(u'0')).arg(ext.at(i % 3)),
                               QStringLiteral("Pista %1").arg(i, 2, 10, QChar(u'0')), tempos.at(i), keys.at(i % keys.size()), 90,
                               sonidos.at((i * 7) % sonidos.size())};
        }
        // Each one lacks a single thing: length, key, tempo, or being audio. With the twelve above
        // they make 16 tracks.
        m_temas << Cancion{QStringLiteral("Musica/corta.wav"), QStringLiteral("Corta"), 126, QStringLiteral("8A"), 45, sonidos.at(4)}
                << Cancion{QStringLiteral("Musica/sinkey.wav"), QStringLiteral("Sin key"), 126, QString(), 90, sonidos.at(6)}
                << Cancion{QStringLiteral("Musica/sintempo.wav"), QStringLiteral("Sin tempo"), 0, QStringLiteral("9A"), 90, sonidos.at(3)}
                << Cancion{QStringLiteral("Videos/video.mp4"), QStringLiteral("Video"), 125, QStringLiteral("8A"), 90, QString()};

        // Values are put into the XML as they are, so paths, titles and keys in the fixture must
        // have no &, < or double quotes.
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n";
        for (const Cancion& t : std::as_const(m_temas)) {
            QVERIFY2(hacer(t), qPrintable(t.archivo));
            xml += "<Song FilePath=\"" + m_fixture.filePath(t.archivo).toUtf8() + "\"><Tags Author=\"QA\" Title=\""
                   + t.titulo.toUtf8() + '"';
            // An unknown tempo or key leaves the attribute out altogether instead of writing 0 or
            // an empty string.
            if (t.bpm > 0)
                xml += " Bpm=\"" + QByteArray::number(t.bpm, 'g', 10) + '"';
            if (!t.key.isEmpty())
                xml += " Key=\"" + t.key.toUtf8() + '"';
            xml += " /><Infos SongLength=\"" + QByteArray::number(t.segundos) + "\" /></Song>\n";
        }
        // Written last, once every file it names has been made.
        prueba::escribir(carpetaVDJ() + QStringLiteral("/database.xml"), xml + "</VirtualDJ_Database>\n");
    }

    void ostrial()
    {
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        preparar(corrida, QStringLiteral("ostrial"));
        // A VirtualDJ folder of the DJ's own and the library's: the run writes into neither.
        const QString suya = corrida.home() + QStringLiteral("/Documents/VirtualDJ");
        prueba::casaVDJ(suya);
        // The walkthrough reports a MyLists/order of its own further on, so a write that went to
        // this folder by mistake would replace the marker and show in the comparison.
        prueba::escribir(suya + QStringLiteral("/MyLists/order"), "centinela\n");
        // Both snapshots are taken after the marker is written and before the child starts.
        const auto antesSuya = contenido(suya);
        const auto antesFixture = contenido(carpetaVDJ());

        QVERIFY(corrida.empezar(QStringLiteral("sigmix"), api()));
        const QStringList lineas = corrida.esperarLinea(QStringLiteral("fin"), kEsperaFin);
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        const QString todo = lineas.join(u'\n') + u'\n' + QString::fromUtf8(corrida.salida());
        // A run that stopped early: what the program said first, then where its log stopped (a
        // failure's message is cut at about a thousand characters).
        QVERIFY2(!lineas.isEmpty() && lineas.constLast() == QStringLiteral("fin"),
                 qPrintable(QString::fromUtf8(corrida.salida()) + u'\n' + lineas.mid(lineas.size() - 4).join(u'\n')));

        // The first six lines are checked by position, so a new line near the start of the phase
        // shifts all these checks.
        QVERIFY2(lineas.at(0).startsWith(QStringLiteral("== fase sigmix \u00B7 producto ostrial (")), qPrintable(todo));
        QVERIFY2(lineas.at(1).startsWith(QStringLiteral("ffmpeg del motor: /")) && lineas.at(1).endsWith(QStringLiteral("/bin/ffmpeg")),
                 qPrintable(lineas.at(1)));
        // In this edition both sections lead to miVirtualDJ; completa() expects each to lead to
        // itself.
        QCOMPARE(lineas.at(2), QStringLiteral("Karaoke \u2192 Optional(Vireluna.Seccion.miVirtualDJ) (debe ser miVirtualDJ)"));
        QCOMPARE(lineas.at(3), QStringLiteral("Peticiones \u2192 Optional(Vireluna.Seccion.miVirtualDJ) (debe ser miVirtualDJ)"));
        const QString cuantas = QString::number(m_temas.size());
        QVERIFY2(lineas.at(4).startsWith(QStringLiteral("biblioteca: ") + cuantas + QStringLiteral(" pistas \u00B7 fuentes "))
                     && lineas.at(4).endsWith(u' ' + cuantas + QStringLiteral(" \u00B7 desconectadas 0")),
                 qPrintable(lineas.at(4)));

        // What the index holds, read here.
        const QList<PistaVDJ> pistas = indice(corrida);
        // Every fixture track must be indexed, even those without key or tempo, before the counts
        // below mean anything.
        QCOMPARE(pistas.size(), m_temas.size());
        QHash<QString, PistaVDJ> porTitulo;
        qsizetype medidas = 0;
        qsizetype altas = 0;
        qsizetype bajas = 0;
        qsizetype tempo = 0;
        for (const PistaVDJ& p : pistas) {
            // Titles are unique in the fixture, so they can serve as keys for finding a track
            // again from a log line.
            porTitulo.insert(p.titulo, p);
            // Energy 0 means not measured; the levels run from 1 to 10.
            medidas += p.energia > 0 ? 1 : 0;
            altas += p.energia >= 8 && p.energia <= 10 ? 1 : 0;
            bajas += p.energia >= 1 && p.energia <= 3 ? 1 : 0;
            // The log calls this range 120–135, but its upper end is 134.99, which leaves the
            // 134.995 track out. Of the tempos the fixture writes, eleven fall inside.
            tempo += p.bpm >= 120 && p.bpm <= 134.99 ? 1 : 0;
        }
        QVERIFY2(lineas.at(5).startsWith(QStringLiteral("energía: ") + QString::number(medidas)
                                         + QStringLiteral(" con medida \u00B7 0 por medir \u00B7 ")),
                 qPrintable(lineas.at(5)));
        // The fixture spreads the levels: both ends and the middle are there.
        QVERIFY2(bajas > 0 && altas > 0, qPrintable(todo));
        // Comparing the whole filtered list also checks that the line appears just once.
        QCOMPARE(lineas.filter(QStringLiteral("filtros: ")),
                 QStringList{QStringLiteral("filtros: energía 8\u201310 \u2192 ") + QString::number(altas)
                             + QStringLiteral(" \u00B7 energía 1\u20133 \u2192 ") + QString::number(bajas)
                             + QStringLiteral(" \u00B7 BPM 120\u2013135 \u2192 ") + QString::number(tempo)});

        // The energy file: the audio tracks, most energetic first, five keys each.
        const QByteArray json = prueba::leer(corrida.appSupport() + QStringLiteral("/sigmix-energia.json"));
        QVERIFY(!json.contains('\n'));
        const QJsonArray arreglo = QJsonDocument::fromJson(json).array();
        // The video is the one track left out: 15 entries for 16 tracks.
        QCOMPARE(arreglo.size(), m_temas.size() - 1);
        // Starts at the top of the scale, so the first entry always passes; after that energies
        // may repeat but not rise.
        qint64 antes = 10;
        for (const QJsonValue& v : arreglo) {
            const QJsonObject o = v.toObject();
            QCOMPARE(o.keys().size(), 5);
            // An unknown title gives a default track, whose path then fails the comparison below.
            const PistaVDJ p = porTitulo.value(o.value(QStringLiteral("titulo")).toString());
            QCOMPARE(o.value(QStringLiteral("ruta")).toString(), p.ruta);
            QCOMPARE(o.value(QStringLiteral("key")).toString(), p.tono);
            QCOMPARE(o.value(QStringLiteral("bpm")).toDouble(), p.bpm);
            QCOMPARE(o.value(QStringLiteral("energia")).toInteger(), p.energia);
            QVERIFY(p.energia <= antes);
            antes = p.energia;
            QVERIFY(!p.video);
        }
        const QStringList mas = tramo(lineas, QStringLiteral("las de más energía:"), QStringLiteral("las de menos"));
        const QStringList menos = tramo(lineas, QStringLiteral("las de menos energía:"), QStringLiteral("filtros:"));
        // A heading and eight tracks in each list.
        QCOMPARE(mas.size(), 9);
        QCOMPARE(menos.size(), 9);
        QVERIFY(mas.at(1).startsWith(QStringLiteral("   E") + QString::number(arreglo.at(0)[QStringLiteral("energia")].toInteger())));

        // The test set: numbered lines, verdicts, no set track among what could follow.
        const QStringList set = tramo(lineas, QStringLiteral("set «"), QStringLiteral("después de «"));
        // A heading and at least two tracks; the check on moving the first one needs
        // titulosSet.at(1).
        QVERIFY2(set.size() >= 3, qPrintable(todo));
        const qsizetype n = set.size() - 1;
        QVERIFY2(set.at(0).startsWith(QStringLiteral("set «qa- Set de prueba»: ") + QString::number(n) + QStringLiteral(" temas \u00B7 ")),
                 qPrintable(set.at(0)));
        // Captures position, energy, title and the optional verdict. The title is matched lazily,
        // so a line ending in "Pista 04 ← VERDE (...)" gives "Pista 04" and not the verdict with
        // it. The tempo must be digits, so a track without one fails here.
        static const QRegularExpression lineaSet(
            QStringLiteral("^   (\\d\\d) E(\\d+) \u00B7 \\d+ BPM \u00B7 \\S+ \u00B7 (.+?)( \u2190 (VERDE|ÁMBAR|ROJO) \\(.*\\))?$"));
        QStringList titulosSet;
        for (qsizetype i = 1; i <= n; ++i) {
            const auto m = lineaSet.match(set.at(i));
            QVERIFY2(m.hasMatch(), qPrintable(set.at(i)));
            QCOMPARE(m.captured(1).toInt(), i);
            // A verdict judges the step from the track before, so the first line has none and
            // every later one must have it.
            QCOMPARE(m.captured(4).isEmpty(), i == 1);
            titulosSet << m.captured(3);
            QCOMPARE(m.captured(2).toLongLong(), porTitulo.value(m.captured(3)).energia);
        }
        const QStringList siguen = lineas.filter(QRegularExpression(QStringLiteral("^después de «")));
        QCOMPARE(siguen.size(), 3);
        // One line for each movement, in this order; the live lines further down follow the same
        // order.
        const QStringList palabras{QStringLiteral("BAJAR"), QStringLiteral("MANTENER"), QStringLiteral("SUBIR")};
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(siguen.at(i).contains(u"), " + palabras.at(i) + u": "), qPrintable(siguen.at(i)));
            const QString lista = siguen.at(i).section(u"), " + palabras.at(i) + u": ", 1);
            for (const QString& entrada : lista.split(QStringLiteral(" | "), Qt::SkipEmptyParts)) {
                // An entry reads like "87% E5 Pista 04": dropping the first two words leaves the
                // title, spaces included.
                const QString titulo = entrada.section(u' ', 2);
                QVERIFY2(!titulosSet.contains(titulo), qPrintable(entrada));
            }
        }
        // Moving the first track down one puts the second at the head.
        QCOMPARE(lineas.filter(QStringLiteral("mover el 1 un puesto abajo")),
                 QStringList{QStringLiteral("mover el 1 un puesto abajo: ahora empieza con «") + titulosSet.at(1) + u'»'});
        QVERIFY(lineas.contains(QStringLiteral("añadir una que ya está: entraron 0 (debe ser 0)")));
        // The stored set is back in its built order.
        const QJsonArray sets = QJsonDocument::fromJson(prueba::leer(corrida.appSupport() + QStringLiteral("/mis-sets.json"))).array();
        QStringList guardados;
        for (const QJsonValue& s : sets) {
            // Other sets may be in the file; only the test set's tracks are collected.
            if (s[QStringLiteral("nombre")].toString() != QStringLiteral("qa- Set de prueba"))
                continue;
            for (const QJsonValue& p : s[QStringLiteral("pistas")].toArray())
                guardados << p[QStringLiteral("titulo")].toString();
        }
        // The move above must not remain in the file: the stored order is the one the log first
        // listed.
        QCOMPARE(guardados, titulosSet);

        // VirtualDJ: only the two test folders.
        const QStringList vdj = tramo(lineas, QStringLiteral("a VirtualDJ (prueba): "), QStringLiteral("En vivo"));
        QVERIFY2(vdj.size() >= 6, qPrintable(todo));
        QCOMPARE(vdj.at(0), QStringLiteral("a VirtualDJ (prueba): 2 listas \u00B7 ") + QString::number(n) + QStringLiteral(" temas \u00B7 faltan 0"));
        QCOMPARE(vdj.at(1), QStringLiteral("MyLists/Sigmix - qa- Set de prueba.vdjfolder (") + QString::number(n) + QStringLiteral(" temas):"));
        // Taken from the end, because the number of lines between the folder's heading and these
        // is not fixed here.
        QCOMPARE(vdj.mid(vdj.size() - 3),
                 (QStringList{QStringLiteral("MyLists/order: youtube | Sigmix - qa- Set de prueba | "),
                              QStringLiteral("Playlists/\u2026.m3u (VirtualDJ viejo): ") + QString::number(n) + QStringLiteral(" rutas"),
                              QStringLiteral("la lista es XML válido: true")}));
        // Same files and same bytes as before the run, in the DJ's own folder and in the fixture.
        QCOMPARE(contenido(suya), antesSuya);
        QCOMPARE(contenido(carpetaVDJ()), antesFixture);

        // Live: each row marked against the reference energy of its line.
        const QStringList vivo = lineas.filter(QRegularExpression(QStringLiteral("^En vivo")));
        QCOMPARE(vivo.size(), 3);
        // Captures the playing track's energy, the movement, the number of compatible tracks and
        // the rows shown.
        static const QRegularExpression lineaVivo(QStringLiteral("^En vivo, suena «.+» \\(E(\\d+) \u00B7 \\d+ BPM \u00B7 \\S+\\), (\\w+): (\\d+) compatibles \u2192 (.*)$"));
        for (int i = 0; i < 3; ++i) {
            const auto m = lineaVivo.match(vivo.at(i));
            QVERIFY2(m.hasMatch(), qPrintable(vivo.at(i)));
            QCOMPARE(m.captured(2), palabras.at(i));
            const qint64 r = m.captured(1).toLongLong();
            const QStringList filas = m.captured(4).split(QStringLiteral(" | "), Qt::SkipEmptyParts);
            // At most four rows are shown: 7 compatible tracks give 4 rows, 2 give 2, and none
            // gives an empty list.
            QCOMPARE(filas.size(), std::min<qsizetype>(4, m.captured(3).toLongLong()));
            for (const QString& f : filas) {
                // A row is a mark, the separator and a title. The energy comes from the index by
                // that title, so the mark is worked out apart from the log: against a reference of
                // 5, energy 8 must read "sube 3" and energy 2 "baja 3".
                const qint64 e = porTitulo.value(f.section(kPunto, 1)).energia;
                const QString marca = e > r ? QStringLiteral("\u25B2 sube ") + QString::number(e - r)
                                      : e == r ? QStringLiteral("= mantiene")
                                               : QStringLiteral("\u25BC baja ") + QString::number(r - e);
                QCOMPARE(f.section(kPunto, 0, 0), marca);
            }
        }
        // The expected names come from the program's own classes, called in this process, so
        // renaming a root or a tab needs no change here.
        QStringList raices;
        for (const ItemCarpeta& i : ArbolCompa::raices(true))
            raices << i.nombre;
        QStringList pestanas;
        for (PestanaSide p : pestanaSide::visibles(true))
            pestanas << pestanaSide::nombre(p);
        QCOMPARE(lineas.filter(QStringLiteral("árbol del compañero")),
                 QStringList{QStringLiteral("árbol del compañero en Sigmix: ") + raices.join(kPunto)
                             + QStringLiteral(" \u00B7 pestañas: ") + pestanas.join(kPunto)});
        // An absent movement setting ends stored as 0.
        const QSettings ajustes(corrida.home() + QStringLiteral("/.config/Sigmix/Sigmix.conf"), QSettings::IniFormat);
        QCOMPARE(ajustes.value(QStringLiteral("sigmix.movimiento")).toLongLong(), 0);

        // The closing pictures: the content of a 1440 × 900 frame (offscreen, 2 px a side).
        for (const QString& foto : {QStringLiteral("sigmix-biblioteca"), QStringLiteral("sigmix-set")}) {
            // The size is checked twice, as the log reports it and as the saved PNG has it.
            QCOMPARE(lineas.filter(u"foto " + foto), QStringList{u"foto " + foto + QStringLiteral(": 1436\u00D7896")});
            QCOMPARE(QImage(corrida.fotos() + u'/' + foto + QStringLiteral(".png")).size(), QSize(1436, 896));
        }
        // Only the width is fixed; the height is left open.
        QCOMPARE(QImage(corrida.fotos() + QStringLiteral("/sigmix-medidor.png")).width(), 256);

        // A second run, with a movement stored: the same set, the same VirtualDJ lines, the setting kept.
        {
            // The inner block matters: QSettings writes its file when destroyed, and the child
            // must find the value there when it starts.
            QSettings escribir(corrida.home() + QStringLiteral("/.config/Sigmix/Sigmix.conf"), QSettings::IniFormat);
            escribir.setValue(QStringLiteral("sigmix.movimiento"), 1);
        }
        // The same home as before, so this run starts with the first one's index, stored set and
        // settings.
        QVERIFY(corrida.empezar(QStringLiteral("sigmix-otra"), api()));
        const QStringList otra = corrida.esperarLinea(QStringLiteral("fin"), kEsperaFin);
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        QCOMPARE(otra.constLast(), QStringLiteral("fin"));
        // Covers the set, what could follow it and the VirtualDJ lines. The live lines are left
        // out of the comparison.
        QCOMPARE(tramo(otra, QStringLiteral("set «"), QStringLiteral("En vivo")), tramo(lineas, QStringLiteral("set «"), QStringLiteral("En vivo")));
        const QSettings despues(corrida.home() + QStringLiteral("/.config/Sigmix/Sigmix.conf"), QSettings::IniFormat);
        QCOMPARE(despues.value(QStringLiteral("sigmix.movimiento")).toLongLong(), 1);
    }

    // The full edition: the sections stay, nothing is measured, no set.
    void completa()
    {
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        // The same library as the other test, so the differences below come from the edition
        // alone.
        preparar(corrida, QStringLiteral("vireluna"));
        QVERIFY(corrida.empezar(QStringLiteral("sigmix"), api()));
        const QStringList lineas = corrida.esperarLinea(QStringLiteral("fin"), kEsperaFin);
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        const QString todo = lineas.join(u'\n') + u'\n' + QString::fromUtf8(corrida.salida());
        QVERIFY2(lineas.size() > 6, qPrintable(todo));
        // The text in brackets is the same in both editions, so here it stands beside a different
        // section and the line is still the expected one.
        QCOMPARE(lineas.at(2), QStringLiteral("Karaoke \u2192 Optional(Vireluna.Seccion.karaoke) (debe ser miVirtualDJ)"));
        QCOMPARE(lineas.at(3), QStringLiteral("Peticiones \u2192 Optional(Vireluna.Seccion.peticiones) (debe ser miVirtualDJ)"));
        QVERIFY2(lineas.at(5).startsWith(QStringLiteral("energía: 0 con medida \u00B7 0 por medir \u00B7 ")), qPrintable(todo));
        // With no energies measured there is nothing to build a set from, so the phase says so and
        // goes straight to "fin".
        QCOMPARE(lineas.mid(lineas.size() - 2),
                 (QStringList{QStringLiteral("no hay pistas con energía, BPM y key para armar un set"), QStringLiteral("fin")}));
    }
};

VRLN_TEST_MAIN(TstGuionSigmixCI)
#include "tst_guionsigmix_ci.moc"
