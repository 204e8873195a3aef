/*
 * Builds a test double of the whole playlist environment (account service, track pool, file
 * server, engine) and drives the real program through its walkthrough phases, judging it by log
 * lines, pictures and files left behind. Launches in one test share a CorridaGuion, so what a
 * phase writes in its home is the next phase's starting point; cadena relies on that order and
 * sinDatos on its absence. Each launch goes through correr, which returns the log lines that the
 * helpers at the top then search and measure. The fakes outlive a single test, so both long tests
 * set the fake state they need before launching. Two short tests check the phases' track and
 * playlist selection without launching anything.
 */
#include "playlists/miplaylist.h"
#include "records/tema.h"
#include "support/corrida_guion.h"
#include "support/entorno.h"
#include "support/motor_falso.h"
#include "support/nucleo_prueba.h"
#include "support/plazos.h"
#include "support/servicio_falso.h"
#include "support/servicio_playlists.h"
#include "support/servicio_pool.h"
#include "support/servidor_bajadas.h"
#include "walkthroughs/guionapp_playlists.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kPunto = QStringLiteral(" \u00B7 ");

// The title repeats the id, so a case in the selection tests differs only in what it states:
// extension and whether it is a video. playlistPrueba overwrites the title afterwards.
Tema tema(const QString& id, const QString& ext, bool video = false)
{
    Tema t;
    t.id = id;
    t.titulo = id;
    t.ext = ext;
    t.esVideo = video;
    return t;
}

// The one line that begins with `inicio`; empty when there is none, or more than one.
QString linea(const QStringList& lineas, const QString& inicio)
{
    // The anchor matters because some prefixes occur inside other lines: without it "sin internet:
    // " would also match "añadida con sin internet: ", giving two hits and so an empty result.
    // Escaping keeps punctuation in the prefix literal.
    const QStringList halladas = lineas.filter(QRegularExpression(u'^' + QRegularExpression::escape(inicio)));
    return halladas.size() == 1 ? halladas.constFirst() : QString();
}

// The whole number after `palabra` in a line ("hechas 6" → 6); -1 when it is not there.
int numero(const QString& texto, const QString& palabra)
{
    // Takes the first occurrence only. The -1 also makes comparisons fail properly: in cadena, two
    // lines lacking "hechas" would compare -1 with -1 + 1 = 0 and not pass as equal.
    const auto m = QRegularExpression(QRegularExpression::escape(palabra) + QStringLiteral(" (\\d+)")).match(texto);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Asks the reader for the dimensions without decoding the pixels. A missing or unreadable picture
// gives an invalid size of -1 by -1, so a check against an expected width fails instead of
// crashing.
QSize tamano(const QString& png)
{
    return QImageReader(png).size();
}

// The brightest grey of the last `alto` pixels above the bottom margin of a picture.
int brillo(const QString& png, int alto)
{
    // An unreadable picture loads as a null image with height 0; the loop below then never starts
    // and the result is 0.
    const QImage imagen(png);
    int max = 0;
    // Pictures have a 10-pixel margin on each side, left out here. With height 220 and alto 50 the
    // rows scanned are 160 to 209. If alto exceeds the space above the margin, y starts negative
    // and nothing is scanned.
    for (int y = imagen.height() - 10 - alto; y >= 0 && y < imagen.height() - 10; ++y) {
        for (int x = 10; x < imagen.width() - 10; ++x)
            max = std::max(max, qGray(imagen.pixel(x, y)));
    }
    return max;
}

// Gives bare file names from the folder and its subfolders, without their paths, so two files of
// the same name in different subfolders appear twice. A folder that does not exist gives an empty
// list.
QStringList archivosEn(const QString& carpeta)
{
    QStringList r;
    QDirIterator it(carpeta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QFileInfo(it.next()).fileName();
    // The iterator promises no order; sorting lets two listings be compared directly as lists.
    r.sort();
    return r;
}

// Failure text: the log lines, then the last 4000 bytes of the program's own output, enough to see
// why a phase stopped without flooding the report.
QString mensaje(const QStringList& lineas, const prueba::CorridaGuion& corrida)
{
    return lineas.join(u'\n') + QStringLiteral("\n---\n") + QString::fromUtf8(corrida.salida().right(4000));
}

} // namespace

// The walkthrough's phases over the member's own playlists, as CI runs them: four launches of the
// program sharing a home, a program folder and the fake account, which holds a playlist
// "qa- Prueba" whose tracks are not on disk. The pool's files are 20-second MP3s made here, the
// engine is the fake one, pre-listening sounds on the suite's null sink.
class TstGuionesPlaylists : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Both fakes are built on m_servicio and are declared after it, so they are destroyed before
    // it. Keep that order.
    std::unique_ptr<ServicioPlaylistsFalso> m_playlists;
    std::unique_ptr<ServicioPoolFalso> m_pool;
    ServidorBajadas m_archivos;
    QTemporaryDir m_dir;
    // Path of the generated tone inside m_dir, filled in by initTestCase. Pool tracks and the
    // engine's address alike are served from this one file.
    QString m_mp3;

    QString api() const { return m_servicio.url(ServicioPlaylistsFalso::kBase).toString(); }

    // The tracks the pool's searches find: six by the first artist (one with its extension in
    // capitals, one a video; the first plain MP3 third), three by the second (a video first).
    static QList<QJsonObject> temasDelPool()
    {
        const QString a = FasesPlaylists::kPool;
        const QString b = FasesPlaylists::kPoolOtro;
        // The insert below replaces the extension the fake gives by default, leaving a track that
        // is audio but must be passed over because "MP3" is not exactly "mp3".
        QJsonObject mayusculas = ServicioPoolFalso::tema(QStringLiteral("b1"), QStringLiteral("Uno"), a, QStringLiteral("reggaeton"));
        mayusculas.insert(QStringLiteral("ext"), QStringLiteral("MP3"));
        // Order and titles are part of the test: cadena expects "Tres" to be the track
        // pre-listened, and "Ocho" (k2), the first non-video of the second artist, to be the one
        // added in phase "2".
        return {mayusculas,
                ServicioPoolFalso::tema(QStringLiteral("b2"), QStringLiteral("Dos"), a, QStringLiteral("reggaeton"), 100, true),
                ServicioPoolFalso::tema(QStringLiteral("b3"), QStringLiteral("Tres"), a, QStringLiteral("reggaeton")),
                ServicioPoolFalso::tema(QStringLiteral("b4"), QStringLiteral("Cuatro"), a, QStringLiteral("reggaeton")),
                ServicioPoolFalso::tema(QStringLiteral("b5"), QStringLiteral("Cinco"), a, QStringLiteral("reggaeton")),
                ServicioPoolFalso::tema(QStringLiteral("b6"), QStringLiteral("Seis"), a, QStringLiteral("reggaeton")),
                ServicioPoolFalso::tema(QStringLiteral("k1"), QStringLiteral("Siete"), b, QStringLiteral("reggaeton"), 100, true),
                ServicioPoolFalso::tema(QStringLiteral("k2"), QStringLiteral("Ocho"), b, QStringLiteral("reggaeton")),
                ServicioPoolFalso::tema(QStringLiteral("k3"), QStringLiteral("Nueve"), b, QStringLiteral("reggaeton"))};
    }

    // The account's "qa- Prueba": two pool tracks nobody downloads, with covers on the fake service.
    QJsonObject playlistPrueba() const
    {
        QJsonArray temas;
        for (const QString& id : {QStringLiteral("p1"), QStringLiteral("p2")}) {
            Tema t = tema(id, QStringLiteral("mp3"));
            // Phase "3" quotes "Prueba Uno" in the notice for a track that is not on disk, so this
            // title is checked word for word in cadena.
            t.titulo = id == QStringLiteral("p1") ? QStringLiteral("Prueba Uno") : QStringLiteral("Prueba Dos");
            t.artista = QStringLiteral("QA");
            // initTestCase answers these two cover addresses with 404, so the rows are drawn
            // without any cover arriving.
            t.portada = m_servicio.url(QStringLiteral("/portadas/") + id + QStringLiteral(".jpg")).toString();
            temas.append(t.toJson());
        }
        return ServicioPlaylistsFalso::playlist(QStringLiteral("PRUEBA"), FasesPlaylists::kPrueba, 1000, temas);
    }

    // The engine in the run's home: its searches answer `pistas`, its addresses lead to the MP3.
    void instalarMotor(prueba::CorridaGuion& corrida, const QJsonArray& pistas)
    {
        // HOME is pointed at the run's home only while the fake engine is constructed, then put
        // back at once so that the rest of the test process keeps its own home.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", corrida.home().toUtf8());
        MotorFalso motor;
        qputenv("HOME", home);
        // The search reply is text holding JSON: the tracks are serialised compactly first, and
        // that string becomes the value of "salida".
        const QString salida = QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("tracks"), pistas}}).toJson(QJsonDocument::Compact));
        motor.responder(QStringLiteral("search"), QJsonObject{{QStringLiteral("salida"), salida}});
        // The address ends in .m4a but the bytes are those of the generated MP3. The "resolve"
        // answer is fixed to this address whichever track is asked for.
        m_archivos.servir(QStringLiteral("/motor/m1.m4a"), {.archivo = m_mp3});
        motor.responder(QStringLiteral("resolve"),
                        QJsonObject{{QStringLiteral("salida"), m_archivos.url(QStringLiteral("/motor/m1.m4a")).toString()}});
    }

    // One search result in the engine's form. The length of 20 agrees with the 20-second tone that
    // is served for it.
    static QJsonObject pista(const QString& id, const QString& titulo, bool video)
    {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("title"), titulo},
                           {QStringLiteral("artist"), QStringLiteral("Bad Bunny")},
                           {QStringLiteral("isVideo"), video},
                           {QStringLiteral("length"), 20}};
    }

    // The store as the program left it on disk, read afresh at each call. A missing or unparsable
    // file gives an empty object, and the lookups built on it then give empty values too.
    static QJsonObject archivoPlaylists(const prueba::CorridaGuion& corrida)
    {
        QFile f(corrida.appSupport() + QStringLiteral("/mis-playlists.json"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    // The id of the renamed test playlist in the store's file; empty when it is not there.
    static QString idDePrueba(const prueba::CorridaGuion& corrida)
    {
        // The name must match whole, so the copy, whose name goes on with " (copia)", is never
        // taken for the renamed playlist.
        for (const QJsonValue& v : archivoPlaylists(corrida).value(QStringLiteral("lista")).toArray()) {
            if (v.toObject().value(QStringLiteral("nombre")).toString() == QStringLiteral("qa- Guion 1 renombrada"))
                return v.toObject().value(QStringLiteral("id")).toString();
        }
        return {};
    }
    // Keyed by playlist id; cadena expects exactly one key after phase "2" and none after phase
    // "4".
    static QJsonObject copiasSinInternet(const prueba::CorridaGuion& corrida)
    {
        return archivoPlaylists(corrida).value(QStringLiteral("sinInternet")).toObject();
    }

    // One launch of the program for one phase, from start to end. An empty list means it did not
    // start; a phase that did not finish in time shows as a missing end line, which is why callers
    // look for that line or count the lines first.
    QStringList correr(prueba::CorridaGuion& corrida, const QString& fase, bool sinRed = false)
    {
        // Set on every launch, with or without network, because the same corrida is reused:
        // otherwise the offline setting of phase "3" would carry over into phase "4".
        corrida.poner(QStringLiteral("VRLN_SIN_RED"), sinRed ? QStringLiteral("1") : QString());
        if (!corrida.empezar(fase, api()))
            return {};
        // Allows up to 120 seconds, since a phase includes real waiting and playing. The lines are
        // kept before the program is ended, and they are returned even if the end line never came.
        const QStringList lineas = corrida.esperarLinea(QStringLiteral("== fin fase ") + fase, 120'000);
        corrida.terminar();
        return lineas;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_servicio.escuchar());
        m_playlists = std::make_unique<ServicioPlaylistsFalso>(m_servicio);
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/portadas/p1.jpg"), RespuestaFalsa::crudo("x", 404));
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/portadas/p2.jpg"), RespuestaFalsa::crudo("x", 404));
        QVERIFY(m_archivos.escuchar());
        m_pool = std::make_unique<ServicioPoolFalso>(m_servicio, ServicioPlaylistsFalso::kBase);
        // Called when an address is requested, not here, so it may read m_mp3 although that is
        // only assigned further down. It registers the route before giving out its address: id
        // "b3" with "mp3" becomes /b3.mp3.
        m_pool->direccion = [this](const QString& id, const QString& ext) {
            const QString ruta = u'/' + id + u'.' + ext;
            m_archivos.servir(ruta, {.archivo = m_mp3});
            return m_archivos.url(ruta);
        };
        // 20 seconds of sound, long enough to be still sounding when the phases look.
        m_mp3 = m_dir.filePath(QStringLiteral("tono.mp3"));
        QProcess ffmpeg;
        // A 440 Hz mono sine at 32 kbit/s: 20 seconds come to about 80,000 bytes, well over the
        // 10,000 asked for below, which would catch a truncated or nearly empty file.
        ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                                QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                QStringLiteral("sine=frequency=440:duration=20"), QStringLiteral("-ac"),
                                                QStringLiteral("1"), QStringLiteral("-b:a"), QStringLiteral("32k"), m_mp3});
        QVERIFY(ffmpeg.waitForFinished(prueba::kPlazoCuelgue));
        QCOMPARE(ffmpeg.exitCode(), 0);
        QVERIFY(QFileInfo(m_mp3).size() > 10'000);
    }

    // The pool track pre-listened: an audio whose extension is exactly "mp3", the first such.
    void primeroMp3_data()
    {
        QTest::addColumn<QList<Tema>>("temas");
        QTest::addColumn<QString>("elegido");
        // Here "a" fails on its capitals and "v" on being a video, so "b" wins; "c" would do as
        // well but comes later.
        QTest::newRow("mayúsculas y video pasan") << QList<Tema>{tema(QStringLiteral("a"), QStringLiteral("MP3")),
                                                                 tema(QStringLiteral("v"), QStringLiteral("mp3"), true),
                                                                 tema(QStringLiteral("b"), QStringLiteral("mp3")),
                                                                 tema(QStringLiteral("c"), QStringLiteral("mp3"))}
                                                  << QStringLiteral("b");
        // The trailing space in "mp3 " is deliberate: the extension is compared as it stands,
        // neither trimmed nor lowered.
        QTest::newRow("otra extensión") << QList<Tema>{tema(QStringLiteral("a"), QStringLiteral("m4a")),
                                                       tema(QStringLiteral("b"), QStringLiteral("mp3 "))}
                                        << QString();
        QTest::newRow("el primero") << QList<Tema>{tema(QStringLiteral("a"), QStringLiteral("mp3")),
                                                   tema(QStringLiteral("b"), QStringLiteral("mp3"))}
                                    << QStringLiteral("a");
        QTest::newRow("ninguno") << QList<Tema>{} << QString();
    }
    void primeroMp3()
    {
        QFETCH(QList<Tema>, temas);
        QFETCH(QString, elegido);
        // No match is an empty optional, turned into an empty string below so that one column can
        // express both outcomes.
        const std::optional<Tema> t = FasesPlaylists::primeroMp3(temas);
        QCOMPARE(t ? t->id : QString(), elegido);
    }

    // The test playlist by its prefix, the first in the list's order.
    void primeraCon()
    {
        // This name holds the prefix, but after an "x": a search for the prefix anywhere in the
        // name would wrongly pick it. The other two start as copies of it and change only id and
        // name.
        MiPlaylist otra;
        otra.id = QStringLiteral("o");
        otra.nombre = QStringLiteral("xqa- Guion 1");
        MiPlaylist vieja = otra;
        vieja.id = QStringLiteral("v");
        vieja.nombre = QStringLiteral("qa- Guion 1 renombrada");
        MiPlaylist nueva = otra;
        nueva.id = QStringLiteral("n");
        nueva.nombre = QStringLiteral("qa- Guion 1");
        // The same two candidates in both orders show that position decides, not the name or which
        // was made first.
        QCOMPARE(FasesPlaylists::primeraCon({otra, vieja, nueva}, FasesPlaylists::kPrefijo)->id, QStringLiteral("v"));
        QCOMPARE(FasesPlaylists::primeraCon({otra, nueva, vieja}, FasesPlaylists::kPrefijo)->id, QStringLiteral("n"));
        QVERIFY(!FasesPlaylists::primeraCon({otra}, FasesPlaylists::kPrefijo));
    }

    // "1", "2", "3" without network and "4", one after the other in one home.
    void cadena()
    {
        // The fakes are shared with sinDatos, which empties them and makes deletions fail, so
        // everything this test relies on is set again. Clearing the recorded uploads and deletions
        // matters too, as the deletions are later compared as a whole list.
        m_pool->temas = temasDelPool();
        m_playlists->playlists = {playlistPrueba()};
        m_playlists->estadoBorrarOtras = 200;
        m_playlists->borrarPedidas.clear();
        m_playlists->subidas.clear();
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        // Two videos, then the song's audio.
        instalarMotor(corrida, {pista(QStringLiteral("v1"), QStringLiteral("Tití Me Preguntó (Video Oficial)"), true),
                                pista(QStringLiteral("v2"), QStringLiteral("Tití Me Preguntó (Live)"), true),
                                pista(QStringLiteral("m1"), QStringLiteral("Tití Me Preguntó (Official Audio)"), false)});
        const QString fotos = corrida.fotos();

        // --- "1"
        QStringList l = correr(corrida, QStringLiteral("1"));
        QVERIFY2(l.contains(QStringLiteral("== fin fase 1")), qPrintable(mensaje(l, corrida)));
        QVERIFY2(l.contains(QStringLiteral("pool 6 \u00B7 fonarium 1")), qPrintable(mensaje(l, corrida)));
        // Lines with fixed wording are looked up whole; lines with variable parts go through linea
        // and a pattern.
        QVERIFY(l.contains(QStringLiteral("añadidas 5 \u00B7 repetidas 0")));
        // Five tracks not on disk yet: nothing downloads before the request.
        QCOMPARE(linea(l, QStringLiteral("estado: ")),
                 QStringLiteral("estado: \u2601\uFE0E \u2601\uFE0E \u2601\uFE0E \u2601\uFE0E \u2601\uFE0E \u00B7 faltan 5 \u00B7 enCurso 0"));
        // The third pool track, the first plain MP3, sounds; asked again, it stops.
        QVERIFY2(linea(l, QStringLiteral("pre-escucha pool: ")).startsWith(QStringLiteral("pre-escucha pool: tema Tres sonando true")),
                 qPrintable(mensaje(l, corrida)));
        QVERIFY(l.contains(QStringLiteral("otra vez = parar: tema nil")));
        QCOMPARE(tamano(fotos + QStringLiteral("/barra-preescucha.png")).width(), 1120);
        // Both uploaded: the service gave each a crate number of its own.
        const QString sinc = linea(l, QStringLiteral("tras sinc: "));
        const auto renombrada =
            QRegularExpression(QStringLiteral("qa- Guion 1 renombrada\\(4, crate (\\d+), pend false\\)")).match(sinc);
        const auto suCopia =
            QRegularExpression(QStringLiteral("qa- Guion 1 renombrada \\(copia\\)\\(5, crate (\\d+), pend false\\)")).match(sinc);
        QVERIFY2(renombrada.hasMatch() && suCopia.hasMatch(), qPrintable(sinc));
        // Kept for phase "2", which must report the same crate number: a later sync updates the
        // same playlist on the service instead of creating another.
        const QString crate = renombrada.captured(1);
        // "0" stands for a playlist without a number yet, so both a missing number and one shared
        // with the copy are rejected.
        QVERIFY(crate != QStringLiteral("0") && crate != suCopia.captured(1));
        const QString borrada = linea(l, QStringLiteral("tras borrar la copia: "));
        QVERIFY2(!borrada.contains(QStringLiteral("(copia)")) && borrada.contains(QStringLiteral("qa- Guion 1 renombrada"))
                     && borrada.endsWith(QStringLiteral(" \u00B7 borradas pendientes ok")),
                 qPrintable(borrada));
        // The service was told of the copy's deletion.
        QString copia;
        // A playlist can be uploaded more than once; the id taken is that of the last upload whose
        // name ends in "(copia)".
        for (const QJsonObject& s : std::as_const(m_playlists->subidas)) {
            if (s.value(QStringLiteral("nombre")).toString().endsWith(QStringLiteral("(copia)")))
                copia = s.value(QStringLiteral("id")).toString();
        }
        QVERIFY(!copia.isEmpty());
        QCOMPARE(m_playlists->borrarPedidas, QStringList{copia});
        // The height of this picture with four rows is the yardstick for the row arithmetic in
        // phases "2" and "3".
        const QSize filas4 = tamano(fotos + QStringLiteral("/filas-playlist.png"));
        QCOMPARE(filas4.width(), 1120);
        QVERIFY(filas4.height() > 20);
        QVERIFY(!idDePrueba(corrida).isEmpty());

        // --- "2": phase "1" fetched everything, so the copy fetches nothing until a track comes.
        l = correr(corrida, QStringLiteral("2"));
        QVERIFY2(l.contains(QStringLiteral("== fin fase 2")), qPrintable(mensaje(l, corrida)));
        QCOMPARE(linea(l, QStringLiteral("estado antes: ")),
                 QStringLiteral("estado antes: \u2713 \u2713 \u2713 \u2713 \u00B7 faltan 0"));
        const QString sinInternet = linea(l, QStringLiteral("sin internet: "));
        QVERIFY2(sinInternet.startsWith(QStringLiteral("sin internet: \u2713 \u2713 \u2713 \u2713 \u00B7 hechas ")),
                 qPrintable(sinInternet));
        // Nothing was fetched on turning the copy on, because the four tracks were already on disk
        // from phase "1".
        QVERIFY2(sinInternet.contains(QStringLiteral(" \u00B7 bajadas 0 \u00B7 última ")), qPrintable(sinInternet));
        QVERIFY2(!sinInternet.contains(QStringLiteral("última - ")), qPrintable(sinInternet));
        const QString anadida = linea(l, QStringLiteral("añadida con sin internet: "));
        QVERIFY2(anadida.startsWith(QStringLiteral("añadida con sin internet: \u2713 \u2713 \u2713 \u2713 \u2713 \u00B7 hechas ")),
                 qPrintable(mensaje(l, corrida)));
        // Exactly one more file than before the addition: the new track was fetched and the others
        // were not fetched again.
        QCOMPARE(numero(anadida, QStringLiteral("hechas")), numero(sinInternet, QStringLiteral("hechas")) + 1);
        // Four rows, then five: every row drawn, each as tall as the others.
        const QSize filas5 = tamano(fotos + QStringLiteral("/filas-playlist-bajada.png"));
        QCOMPARE(filas5.width(), 1120);
        // Removes the two 10-pixel margins and compares height per row without dividing. With rows
        // of 50, four give 220 and five give 270: 250 × 4 = 200 × 5 = 1000.
        QCOMPARE((filas5.height() - 20) * 4, (filas4.height() - 20) * 5);
        QCOMPARE(tamano(fotos + QStringLiteral("/mis-descargas.png")), QSize(1320, 520));
        // Only the sound is required; whether it is still loading at that instant depends on
        // timing, so both values are accepted.
        QVERIFY(l.contains(QStringLiteral("pre-escucha de lo bajado: sonando true cargando false"))
                || l.contains(QStringLiteral("pre-escucha de lo bajado: sonando true cargando true")));
        QVERIFY2(l.contains(QStringLiteral("sinc: pend false crate ") + crate), qPrintable(mensaje(l, corrida)));
        const QStringList bajados = archivosEn(corrida.home() + QStringLiteral("/Music"));
        QVERIFY2(bajados.filter(QStringLiteral("Ocho")).size() == 1, qPrintable(bajados.join(u'|')));
        // Ties the log's count to the disk: every file under Music is one the program counts as
        // done, with no strays or duplicates.
        QCOMPARE(bajados.size(), numero(anadida, QStringLiteral("hechas")));
        // The copy's own downloads: only the added track.
        const QJsonObject offline = copiasSinInternet(corrida);
        QCOMPARE(offline.keys(), QStringList{idDePrueba(corrida)});
        // The four tracks fetched in phase "1" are not listed as belonging to the copy. That is
        // what lets phase "4" remove this one and keep them.
        QCOMPARE(offline.value(idDePrueba(corrida)).toObject().value(QStringLiteral("bajadas")).toArray(),
                 QJsonArray{QStringLiteral("pool:k2")});

        // --- "3" without network: the service hears nothing.
        const qsizetype pedidas = m_servicio.recibidas().size();
        l = correr(corrida, QStringLiteral("3"), true);
        QVERIFY2(l.contains(QStringLiteral("== fin fase 3")), qPrintable(mensaje(l, corrida)));
        QVERIFY(l.constFirst().contains(QStringLiteral(" \u00B7 red false \u00B7 ")));
        // The count was taken just before the launch, so even one request during the offline phase
        // makes it differ.
        QCOMPARE(m_servicio.recibidas().size(), pedidas);
        QVERIFY2(linea(l, QStringLiteral("offline: ")).endsWith(QStringLiteral(" \u00B7 sin internet true \u00B7 hechas ")
                                                               + QString::number(bajados.size())),
                 qPrintable(mensaje(l, corrida)));
        // Checks only the form of a duration, such as "0.03 s", with two decimals; it sets no
        // limit on the time itself.
        const QRegularExpression dos(QStringLiteral("^\\d+\\.\\d\\d s$"));
        const QString sincSinRed = linea(l, QStringLiteral("sincronizar sin red tardó "));
        // Cuts just after "tardó ": the position of the "ó" plus two skips that letter and the
        // space. With an empty line nothing is left to match and the check fails.
        QVERIFY2(dos.match(sincSinRed.mid(sincSinRed.indexOf(u'ó') + 2)).hasMatch(), qPrintable(sincSinRed));
        const QString post = linea(l, QStringLiteral("post offline: "));
        // 19 is the length of "post offline: 0 en ", so the rest is the duration. Changing the
        // wording means changing this number.
        QVERIFY2(post.startsWith(QStringLiteral("post offline: 0 en ")) && dos.match(post.mid(19)).hasMatch(), qPrintable(post));
        const QString buscar = linea(l, QStringLiteral("buscar pool offline: "));
        // Likewise 28 is the length of "buscar pool offline: 0 0 en "; both zeros are required by
        // the prefix check.
        QVERIFY2(buscar.startsWith(QStringLiteral("buscar pool offline: 0 0 en ")) && dos.match(buscar.mid(28)).hasMatch(),
                 qPrintable(buscar));
        QCOMPARE(linea(l, QStringLiteral("pre-escucha bajada offline: ")),
                 QStringLiteral("pre-escucha bajada offline: sonando true item Tres"));
        QCOMPARE(linea(l, QStringLiteral("pre-escucha NO bajada offline: ")),
                 QStringLiteral("pre-escucha NO bajada offline: tema nil nota Sin internet: «Prueba Uno» no está bajada."));
        // The banner above the two rows of "qa- Prueba", and above the five of the test playlist.
        const QSize gris = tamano(fotos + QStringLiteral("/gris-sin-red.png"));
        const QSize aviso = tamano(fotos + QStringLiteral("/aviso-sin-red.png"));
        QCOMPARE(gris.width(), 1120);
        // Height of one row, from the four-row picture without its margins: 220 gives (220 - 20) /
        // 4 = 50.
        const int fila = (filas4.height() - 20) / 4;
        // Five rows against two: banner and margins are in both pictures and cancel out, leaving
        // three rows.
        QCOMPARE(aviso.height() - gris.height(), 3 * fila);
        // Margins and two rows alone would give equality, so being taller shows that the banner
        // takes up room.
        QVERIFY(gris.height() > 20 + 2 * fila);
        // Rows of tracks not on disk are drawn faded; those on disk are not.
        const int apagada = brillo(fotos + QStringLiteral("/gris-sin-red.png"), fila);
        // Only the last row is measured, which keeps the banner, drawn above the rows, from
        // lifting either value.
        const int encendida = brillo(fotos + QStringLiteral("/aviso-sin-red.png"), fila);
        // The faded row must stay below 70% of the normal one, in whole numbers: against 200, 139
        // passes (1390 < 1400) and 140 does not.
        QVERIFY2(apagada * 10 < encendida * 7, qPrintable(QString::number(apagada) + u' ' + QString::number(encendida)));
        QVERIFY(l.contains(QStringLiteral("creada sin red: pend true")));
        QVERIFY(l.contains(QStringLiteral("tras 65 s sin red: dentro true")));

        // --- "4": only the added track was the copy's own; it goes to the trash, the rest stays.
        l = correr(corrida, QStringLiteral("4"));
        QVERIFY2(l.contains(QStringLiteral("== fin fase 4")), qPrintable(mensaje(l, corrida)));
        const QString conRed = linea(l, QStringLiteral("con red: "));
        // Once the network is back, the playlist made offline has been uploaded and the test
        // playlist still holds its five tracks.
        QVERIFY2(conRed.contains(QStringLiteral("qa- Guion 1 renombrada(5, pend false)"))
                     && conRed.contains(QStringLiteral("qa- Hecha sin red 2(0, pend false)")),
                 qPrintable(conRed));
        const QString apagado = linea(l, QStringLiteral("apagado con Papelera: hechas "));
        const auto m = QRegularExpression(QStringLiteral("^apagado con Papelera: hechas (\\d+) \u2192 (\\d+) \u00B7 nota "))
                           .match(apagado);
        QVERIFY2(m.hasMatch(), qPrintable(mensaje(l, corrida)));
        // The first number must agree with the files counted on disk after phase "2", the second
        // must be one less.
        QCOMPARE(m.captured(1).toInt(), bajados.size());
        QCOMPARE(m.captured(1).toInt() - m.captured(2).toInt(), 1);
        // The freedesktop trash layout: the file itself goes under files, and a companion with the
        // same name plus .trashinfo under info.
        const QString papelera = corrida.home() + QStringLiteral("/.local/share/Trash");
        const QStringList tirados = archivosEn(papelera + QStringLiteral("/files"));
        QCOMPARE(tirados.size(), 1);
        QVERIFY2(tirados.constFirst().contains(QStringLiteral("Ocho")), qPrintable(tirados.join(u'|')));
        QCOMPARE(archivosEn(papelera + QStringLiteral("/info")), QStringList{tirados.constFirst() + QStringLiteral(".trashinfo")});
        // The expected remainder comes from the listing of phase "2"; removing one entry keeps it
        // sorted, so it can be compared directly with a new listing.
        QStringList quedan = bajados;
        quedan.removeAll(tirados.constFirst());
        QCOMPARE(archivosEn(corrida.home() + QStringLiteral("/Music")), quedan);
        // No longer available offline.
        QVERIFY(copiasSinInternet(corrida).isEmpty());
    }

    // A home without the test playlist: each phase says so and ends. Then phase "1" with searches
    // that find nothing and a service that refuses deletions, and phase "3" without "qa- Prueba".
    void sinDatos()
    {
        // Clears what cadena may have left in the shared fakes. The status 500 makes the service
        // refuse the deletion that phase "1" asks for later.
        m_pool->temas.clear();
        m_playlists->playlists.clear();
        m_playlists->estadoBorrarOtras = 500;
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        instalarMotor(corrida, {});

        // Phases "2", "3" and "4" come first, while the home has no test playlist; phase "1"
        // creates it, after which they would take another path.
        QStringList l = correr(corrida, QStringLiteral("2"));
        // The size is checked before at(2), which must not be called beyond the end. Four lines
        // also prove that the phase stopped there instead of going on.
        QVERIFY2(l.size() == 4, qPrintable(mensaje(l, corrida)));
        QCOMPARE(l.at(2), QStringLiteral("no está la playlist del guion 1"));
        l = correr(corrida, QStringLiteral("3"), true);
        QVERIFY2(l.size() == 4, qPrintable(mensaje(l, corrida)));
        QCOMPARE(l.at(2), QStringLiteral("no está la playlist"));
        l = correr(corrida, QStringLiteral("4"));
        QVERIFY2(l.size() == 4, qPrintable(mensaje(l, corrida)));
        // With no playlists the list after the colon is empty, and the end line follows at once.
        QCOMPARE(l.at(2), QStringLiteral("con red: "));
        QCOMPARE(l.at(3), QStringLiteral("== fin fase 4"));

        // Same home, now creating the playlist. The searches find nothing, so it stays empty and
        // the steps that need tracks are left out.
        l = correr(corrida, QStringLiteral("1"));
        QVERIFY2(l.contains(QStringLiteral("== fin fase 1")), qPrintable(mensaje(l, corrida)));
        QVERIFY(l.contains(QStringLiteral("pool 0 \u00B7 fonarium 0")));
        QVERIFY(l.contains(QStringLiteral("añadidas 0 \u00B7 repetidas 0")));
        QVERIFY(linea(l, QStringLiteral("pre-escucha pool: ")).isEmpty());
        QVERIFY(l.contains(QStringLiteral("la playlist quedó vacía: no se mueve ni se quita ningún tema")));
        // The copy is gone from the list but the service has not taken its deletion.
        const QString borrada = linea(l, QStringLiteral("tras borrar la copia: "));
        // The copy has left the local list, yet its deletion stays pending after the 500; in
        // cadena, with 200, the same line ends in "ok".
        QCOMPARE(borrada, QStringLiteral("tras borrar la copia: qa- Guion 1 renombrada \u00B7 borradas pendientes FALLA"));
        // With no track to pre-listen there is no bar to photograph, so the picture must not
        // exist.
        QVERIFY(!QFileInfo::exists(corrida.fotos() + QStringLiteral("/barra-preescucha.png")));

        l = correr(corrida, QStringLiteral("3"), true);
        QVERIFY2(l.constLast() == QStringLiteral("== fin fase 3"), qPrintable(mensaje(l, corrida)));
        // This time the test playlist is there, left by phase "1", and it is the missing "qa-
        // Prueba" that ends the phase, in the line just before the last.
        QCOMPARE(l.at(l.size() - 2), QStringLiteral("no está la playlist qa- Prueba: no sigue la fase"));
        m_playlists->estadoBorrarOtras = 200;
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included here,
// after the class.
VRLN_TEST_MAIN(TstGuionesPlaylists)
#include "tst_guiones_playlists.moc"
