/*
 * Runs the real test program phase by phase and checks its log against what the fakes saw and what
 * ended up on disk. The playlist and pool fakes hang from one HTTP service, while a separate
 * server supplies the track bodies and can stop them half-way. These servers are started once and
 * shared, so init() puts their records and switches back before each test. Timing is steered from
 * the log: a test waits for a line, then lets go of a paused body or a held reply, so the stop or
 * the deletion falls in the middle of the work. The expected numbers are recounted from the
 * requests received, which lets a check accept either order where two requests race.
 */
#include "support/archivos_prueba.h"
#include "support/corrida_guion.h"
#include "support/entorno.h"
#include "support/motor_falso.h"
#include "support/plazos.h"
#include "support/servicio_falso.h"
#include "support/servicio_playlists.h"
#include "support/servicio_pool.h"
#include "support/servidor_bajadas.h"
#include "walkthroughs/guionapp_comprobaciones.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

// The separator between the parts of a log line; the expected lines are built with it, so they
// must match the program's text to the character.
const QString kPunto = QStringLiteral(" \u00B7 ");
// Size in bytes of each track body, as text; the pool's address callback turns it into a number,
// and half of it, 2048, is where a paused body stops.
const QString kTamano = QStringLiteral("4096");

// The first line that begins with `inicio`; empty when none does.
QString lineaQueEmpieza(const QStringList& lineas, const QString& inicio)
{
    for (const QString& l : lineas) {
        if (l.startsWith(inicio))
            return l;
    }
    return {};
}

// Every file below `carpeta`, by its absolute path.
QStringList archivosBajo(const QString& carpeta)
{
    QStringList r;
    // Hidden entries are included because the checks for leftovers search the whole home, where
    // the trash lies under ".local"; without the flag a ".parte" file there would go unseen. A
    // folder that does not exist gives an empty list.
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    // The iterator promises no order; sorting keeps the lists printed on a failure comparable
    // between runs.
    r.sort();
    return r;
}

// The name, without its folder, of the first file whose name contains `trozo`; empty when none
// does. It matches any part of the name, so "Cancelar 1" would also find "Cancelar 10": a caller
// that needs one exact track has to add what follows the number.
QString nombreDe(const QStringList& archivos, const QString& trozo)
{
    for (const QString& a : archivos) {
        if (QFileInfo(a).fileName().contains(trozo))
            return QFileInfo(a).fileName();
    }
    return {};
}

// A clip of `ancho` × `alto` with sound, one second long.
bool clip(const QString& archivo, int ancho, int alto)
{
    // ffmpeg takes the size as one word, such as "1280x720".
    const QString tamano = QString::number(ancho) + u'x' + QString::number(alto);
    // execute() gives a negative value when ffmpeg cannot start or crashes, so comparing with 0
    // covers those cases as well as an error of its own. Picture and tone come from ffmpeg's
    // generators, so no media file has to be kept with the tests.
    return QProcess::execute(QStringLiteral("ffmpeg"),
                             {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                              QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("testsrc=duration=1:rate=10:size=") + tamano, QStringLiteral("-f"),
                              QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=1"),
                              QStringLiteral("-shortest"), archivo})
           == 0;
}

// The height of the file's first video stream, as ffprobe reads it; empty when it cannot.
QString altoDe(const QString& archivo)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                        QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                                        QStringLiteral("stream=height"), QStringLiteral("-of"),
                                        QStringLiteral("csv=p=0"), archivo});
    // waitForFinished() is also false when ffprobe never started, so a missing tool and a hung one
    // both give the empty string, which equals no expected height.
    if (!p.waitForFinished(prueba::kPlazoCuelgue) || p.exitCode() != 0)
        return {};
    // ffprobe ends its answer with a line break; trimmed, it compares equal to a plain "720".
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Whether ffmpeg decodes the whole file without an error.
bool decodifica(const QString& archivo)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), archivo,
                                       QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    // The exit code alone is not enough: ffmpeg can report damaged frames and still end with 0. At
    // this log level it writes nothing but errors, so any text at all counts as a failure.
    return p.waitForFinished(prueba::kPlazoCuelgue) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
           && p.readAllStandardError().isEmpty();
}

// The log lines followed by everything the program printed, for the message of a failed check;
// borrar() also searches it for words that must appear in neither.
QString volcado(const QStringList& lineas, const prueba::CorridaGuion& corrida)
{
    return lineas.join(u'\n') + u'\n' + QString::fromUtf8(corrida.salida());
}

} // namespace

// The walkthrough's phases that stop an offline batch, delete during a sync and fetch engine videos,
// each run as a program of its own against the fakes this test hosts (and, for the videos, the
// engine script the program installs, on clips made here).
class TstGuionesComprobacionesCI : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Both fakes are built on m_servicio in initTestCase() and declared after it, so they are
    // destroyed before it.
    std::unique_ptr<ServicioPlaylistsFalso> m_playlists;
    std::unique_ptr<ServicioPoolFalso> m_pool;
    // Serves the track bodies. The pool fake hands out this server's addresses, so asking for an
    // address and fetching the body are separate steps, and cancelar() can count the first while
    // the second is paused.
    ServidorBajadas m_archivos;
    // Tracks 4 to 21 stop half-way until the test lets them go.
    bool m_pausar = true;
    // The list request to hold: the first one after the log has this line.
    QString m_retenerTras;
    // The log file the request handler searches for m_retenerTras. It is left as it was between
    // tests, which does no harm because an empty m_retenerTras stops the handler before it reads
    // the file.
    QString m_logRetencion;

    QString api() const { return m_servicio.url(ServicioPlaylistsFalso::kBase).toString(); }
    QString ruta(const QString& r) const { return ServicioPlaylistsFalso::kBase + r; }

    int resolucionesBajar() const
    {
        // Counts only the resolve requests that carry "bajar=1"; a resolve for any other purpose
        // hands out no download address and must not move the counter.
        int n = 0;
        for (const PeticionRecibida& p : m_servicio.recibidasEn(ruta(QStringLiteral("/vdj/resolve"))))
            n += p.consulta.queryItemValue(QStringLiteral("bajar")) == QStringLiteral("1") ? 1 : 0;
        return n;
    }

    // The uploaded ids and the deleted ones, in the order the requests arrived.
    QList<std::pair<QString, QString>> pedidosDePlaylists() const
    {
        // Uploads and deletions go into a single list because borrar() needs their relative order:
        // an upload that comes after the deletion of the same id would bring the playlist back. An
        // upload whose packed body cannot be opened is kept with an empty id, so its place is not
        // lost.
        QList<std::pair<QString, QString>> r;
        for (const PeticionRecibida& p : m_servicio.recibidas()) {
            if (p.ruta == ruta(QStringLiteral("/app/mis-playlists/borrar"))) {
                r.append({QStringLiteral("borrar"), p.campo(QStringLiteral("id"))});
            } else if (p.ruta == ruta(QStringLiteral("/app/mis-playlists/guardar"))) {
                const auto o = ServicioPlaylistsFalso::desempaquetar(p.campo(QStringLiteral("z")));
                r.append({QStringLiteral("subir"), o ? o->value(QStringLiteral("id")).toString() : QString()});
            }
        }
        return r;
    }

    // The program's waits are real: the lines come as its steps end.
    QStringList esperarInicio(prueba::CorridaGuion& corrida, const QString& inicio, int ms)
    {
        // Unlike esperarLinea(), which is given a whole line, this needs only the beginning, for
        // lines whose end is what the test wants to check. When the time runs out it returns the
        // last log read, so the caller must check that the line is there.
        QDeadlineTimer limite(ms);
        QStringList lineas;
        while (!limite.hasExpired()) {
            lineas = corrida.leerLog();
            if (!lineaQueEmpieza(lineas, inicio).isEmpty())
                break;
            // The wait keeps this process's event loop turning, and the fakes need that to answer
            // the program; a plain sleep here would stall both sides.
            QTest::qWait(50);
        }
        return lineas;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The servers must be listening before any address is built, since both the program's
        // environment and the pool's download addresses carry their URLs.
        QVERIFY(m_servicio.escuchar());
        m_playlists = std::make_unique<ServicioPlaylistsFalso>(m_servicio);
        QVERIFY(m_archivos.escuchar());
        m_pool = std::make_unique<ServicioPoolFalso>(m_servicio, ServicioPlaylistsFalso::kBase);
        m_pool->generos = {{QStringLiteral("qa"), QStringLiteral("QA")}};
        // Ids run from "qa1" to "qa22" and titles from "Cancelar 1" to "Cancelar 22"; the log
        // checks use the ids and the disk checks the titles.
        for (int i = 1; i <= 22; ++i) {
            const QString n = QString::number(i);
            m_pool->temas << ServicioPoolFalso::tema(QStringLiteral("qa") + n, QStringLiteral("Cancelar ") + n,
                                                     QStringLiteral("QA"), QStringLiteral("qa"), 100, false, 180,
                                                     QStringLiteral("Clean"));
        }
        // Called for each address handed out, so the body is set up with the value m_pausar has at
        // that moment. The same track can stop half-way the first time and come whole on the
        // resume.
        m_pool->direccion = [this](const QString& id, const QString& ext) {
            const QString r = u'/' + id + u'.' + ext;
            // Skips the two letters of "qa", so "qa14" gives 14.
            const int n = id.mid(2).toInt();
            ServidorBajadas::Cuerpo cuerpo{.tamano = kTamano.toInt()};
            if (m_pausar && n >= 4 && n <= 21)
                cuerpo.pausarEn = cuerpo.tamano / 2;
            m_archivos.servir(r, cuerpo);
            return m_archivos.url(r);
        };
        // The service's test counter: the download addresses it has handed out.
        m_servicio.ruta(QStringLiteral("GET"), ruta(QStringLiteral("/qa/contador")), [this](const PeticionRecibida&) {
            // The test recounts these same requests later, so the number the program prints can be
            // checked against it. The second key holds a string, which makes the program print a
            // dictionary of mixed values.
            return RespuestaFalsa::json(QJsonObject{{QStringLiteral("resolve_bajar"), resolucionesBajar()},
                                                    {QStringLiteral("otros"), QStringLiteral("x")}});
        });
        // Ties the hold to the program's own progress: when a list request arrives, the log is
        // read to see whether the awaited line has been written. Counting requests instead would
        // depend on how many syncs ran before.
        connect(&m_servicio, &ServicioFalso::recibida, this, [this](const PeticionRecibida& p) {
            if (m_retenerTras.isEmpty() || p.ruta != ruta(QStringLiteral("/app/mis-playlists")))
                return;
            if (QString::fromUtf8(prueba::leer(m_logRetencion)).contains(m_retenerTras)) {
                m_playlists->retenerLista = true;
                // Disarms the trigger so it fires once. retenerLista stays on until the test turns
                // it off.
                m_retenerTras.clear();
            }
        });
    }

    // The checks count requests from the start of their own test, so whatever an earlier one left
    // in the shared fakes has to go, including a hold or a lifted pause.
    void init()
    {
        m_servicio.olvidarRecibidas();
        m_playlists->playlists.clear();
        m_playlists->borrarPedidas.clear();
        m_playlists->subidas.clear();
        m_playlists->retenerLista = false;
        m_pausar = true;
        m_retenerTras.clear();
    }

    // The phase downloads track 22 by hand, then a batch that is switched off once three tracks
    // are done, and later resumes it. Tracks 4 to 21 stay half-way until the switch-off is in the
    // log, so the batch cannot run past the point where it must be stopped.
    void cancelar()
    {
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        // The desktop trash lives under XDG_DATA_HOME. Pointing it into the run's home keeps the
        // real one untouched and puts the deleted track where the end of this test looks for it.
        corrida.poner(QStringLiteral("XDG_DATA_HOME"), corrida.home() + QStringLiteral("/.local/share"));
        QVERIFY(corrida.empezar(QStringLiteral("cancelar"), api()));

        // Waiting for this line before letting the bodies go is what makes the test meaningful:
        // released earlier, tracks 4 and 5 could finish before the stop and there would be nothing
        // in flight to cancel.
        QStringList lineas = esperarInicio(corrida, QStringLiteral("al apagar: "), prueba::kPlazoCorrida);
        QVERIFY2(!lineaQueEmpieza(lineas, QStringLiteral("al apagar: ")).isEmpty(), qPrintable(volcado(lineas, corrida)));
        // What was in flight may now finish, and the resume fetches whole bodies.
        m_pausar = false;
        m_archivos.soltar();
        lineas = corrida.esperarLinea(QStringLiteral("== fin fase cancelar"), 240'000);
        // The program is ended before the folders are examined, so nothing changes on disk while
        // the checks read it.
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        const QString todo = volcado(lineas, corrida);
        QVERIFY2(lineas.constLast() == QStringLiteral("== fin fase cancelar"), qPrintable(todo));

        const QString musica = corrida.home() + QStringLiteral("/Music/Vireluna");
        const QStringList enMusica = archivosBajo(musica);
        const QString veintidos = nombreDe(enMusica, QStringLiteral("Cancelar 22"));
        QVERIFY2(!veintidos.isEmpty(), qPrintable(enMusica.join(u'\n')));
        QVERIFY2(lineas.contains(QStringLiteral("a mano: 22 \u2192 ") + veintidos), qPrintable(todo));

        // The download addresses the service had handed out when each counter was asked for, in the
        // order the requests came.
        int resueltas = 0;
        // For example, requests in the order 22, 1, 2, 3, 4, counter, 5, counter give 5 and then
        // 6.
        QList<int> c;
        for (const PeticionRecibida& p : m_servicio.recibidas()) {
            if (p.ruta == ruta(QStringLiteral("/qa/contador")))
                c << resueltas;
            else if (p.ruta == ruta(QStringLiteral("/vdj/resolve"))
                     && p.consulta.queryItemValue(QStringLiteral("bajar")) == QStringLiteral("1"))
                ++resueltas;
        }
        // One reading when three tracks are done, one 8 s after the stop and one after the resume;
        // the checks below rely on these positions.
        QCOMPARE(c.size(), 3);
        auto servidor = [](int n) -> QString {
            return QStringLiteral("servidor [\"otros\": \"x\", \"resolve_bajar\": ") + QString::number(n) + u']';
        };
        // Track 22 by hand, 1 to 4, and 5 unless the snapshot came before it was asked for (a loaded
        // machine): then 5 is not in flight yet either.
        const QString aLos3 = lineaQueEmpieza(lineas, QStringLiteral("a los 3: "));
        const QString comun = QStringLiteral("a los 3: hechos 3") + kPunto
                              + QStringLiteral("bajadas [\"pool:qa1\", \"pool:qa2\", \"pool:qa3\"]") + kPunto;
        // Both 4 and 5 in flight means six addresses were given out: 22, 1, 2, 3, 4 and 5.
        const QString dos = comun + QStringLiteral("en curso [\"pool:qa4\", \"pool:qa5\"]") + kPunto + servidor(6);
        // With only 4 in flight the count may be 5, or 6 when the request for track 5 slipped in
        // between the snapshot and the counter. The line must then carry the number the service
        // really gave.
        const QString una = comun + QStringLiteral("en curso [\"pool:qa4\"]") + kPunto + servidor(c.at(0));
        QVERIFY2(aLos3 == dos || (aLos3 == una && (c.at(0) == 5 || c.at(0) == 6)), qPrintable(aLos3));
        const QString alApagar = QStringLiteral("al apagar: progreso nil") + kPunto + QStringLiteral("sin internet false")
                                 + kPunto + QStringLiteral("nota ");
        // The extra character in the length check means that a note of a single sign, such as a
        // dash, does not pass as a note.
        const QString apagado = lineaQueEmpieza(lineas, QStringLiteral("al apagar: "));
        // The note of the switch-off, whatever its wording: there is one.
        QVERIFY2(apagado.startsWith(alApagar) && apagado.size() > alApagar.size() + 1, qPrintable(apagado));
        QCOMPARE(lineaQueEmpieza(lineas, QStringLiteral("1.5 s despu\u00E9s: ")),
                 QStringLiteral("1.5 s despu\u00E9s: en curso []"));
        // Nothing asked for after the stop; the resume fetched the 19 that were missing (track 3 had
        // gone to the trash), no more.
        QVERIFY(c.at(1) == 5 || c.at(1) == 6);
        // Of the 22 tracks, 1, 2 and 22 are still on disk, which leaves 19: the total goes from 5
        // to 24 or from 6 to 25. A higher number would mean that a track already there was asked
        // for again.
        QCOMPARE(c.at(2), c.at(1) + 19);
        // The program's printed number has to equal the test's own count, and nothing may still be
        // in flight.
        QCOMPARE(lineaQueEmpieza(lineas, QStringLiteral("8 s despu\u00E9s: ")),
                 QStringLiteral("8 s despu\u00E9s: ") + servidor(c.at(1)) + kPunto + QStringLiteral("en curso []"));
        // The check says what the service saw: a fifth address that arrived after the first counter
        // counts as one handed out after it.
        QVERIFY2(lineas.contains(QStringLiteral("CHEQUEO servidor no sube: ")
                                 + (c.at(0) == c.at(1) ? QStringLiteral("OK") : QStringLiteral("FALLA"))),
                 qPrintable(todo));
        // One sign per track in order: ticks for 1 and 2, nineteen dots for 3 to 21, and a tick
        // for 22.
        QCOMPARE(lineaQueEmpieza(lineas, QStringLiteral("en disco ")),
                 QStringLiteral("en disco (1\u202622): \u2713\u2713") + QString(19, u'\u00B7') + u'\u2713');
        const QString listado = lineaQueEmpieza(lineas, QStringLiteral("archivos en la carpeta: "));
        QVERIFY2(listado.contains(veintidos) && !listado.contains(QStringLiteral(".parte")), qPrintable(listado));
        for (const QString& que : {QStringLiteral("parar"), QStringLiteral("a medias no terminan"),
                                   QStringLiteral("Papelera solo lo decidido"), QStringLiteral("reanuda limpio")})
            QVERIFY2(lineas.contains(QStringLiteral("CHEQUEO ") + que + QStringLiteral(": OK")), qPrintable(todo));
        // After the resume the row must be ticks from end to end, 22 of them, this time with
        // spaces between.
        QStringList marcas;
        for (int i = 0; i < 22; ++i)
            marcas << QStringLiteral("\u2713");
        QVERIFY2(lineaQueEmpieza(lineas, QStringLiteral("reanudar: ")).startsWith(QStringLiteral("reanudar: ")
                                                                                    + marcas.join(u' ') + kPunto),
                 qPrintable(todo));

        // Track 3 went to the trash; 1, 2 and 22 never left; nothing half-written anywhere.
        const QStringList papelera = archivosBajo(corrida.home() + QStringLiteral("/.local/share/Trash/files"));
        QVERIFY2(!nombreDe(papelera, QStringLiteral("Cancelar 3")).isEmpty(), qPrintable(papelera.join(u'\n')));
        // Exactly one file: the tracks cut off half-way must not reach the trash, only the one the
        // phase chose to delete.
        QCOMPARE(papelera.size(), 1);
        const QStringList alFinal = archivosBajo(musica);
        // The " (" after the number closes it, so "Cancelar 1 (" is not satisfied by the file of
        // track 10 or 11.
        for (int i = 1; i <= 22; ++i)
            QVERIFY2(!nombreDe(alFinal, QStringLiteral("Cancelar ") + QString::number(i) + QStringLiteral(" (")).isEmpty(),
                     qPrintable(alFinal.join(u'\n')));
        QVERIFY(alFinal.filter(QStringLiteral(".parte")).isEmpty());
        // The whole home this time, so a partial file moved out of the music folder, to the trash
        // for instance, is found too.
        QVERIFY(archivosBajo(corrida.home()).filter(QStringLiteral(".parte")).isEmpty());
        // Both playlists of the phase must still be in the saved file: stopping and resuming
        // downloads does not remove them.
        const QByteArray guardadas = prueba::leer(corrida.appSupport() + QStringLiteral("/mis-playlists.json"));
        QVERIFY(guardadas.contains("qa- Cancelar"));
        QVERIFY(guardadas.contains("qa- Otra con 1 y 2"));
    }

    // B goes while the sync started after A's deletion waits for the service's list, which still
    // names B; then the same run with the list answered at once, and one without network.
    void borrar()
    {
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        // The log path and the awaited line are set before the program starts, because the handler
        // uses them from the first list request on.
        m_logRetencion = corrida.log();
        m_retenerTras = QStringLiteral("A tras la pasada: ");
        QVERIFY(corrida.empezar(QStringLiteral("borrar"), api()));
        // This line is written while the list request is still held, so returning here proves that
        // B's deletion did not wait for the sync.
        QStringList lineas = esperarInicio(corrida, QStringLiteral("B: sincronizando "), prueba::kPlazoCorrida);
        QVERIFY2(lineas.contains(QStringLiteral("B: sincronizando true al borrar")), qPrintable(volcado(lineas, corrida)));
        QCOMPARE(m_servicio.retenidas(), 1);
        // Turned off before the held reply is let go; otherwise the next list request would be
        // held too and the phase would not reach its end.
        m_playlists->retenerLista = false;
        m_servicio.soltarRetenidas();
        lineas = corrida.esperarLinea(QStringLiteral("== fin fase borrar"));
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        QString todo = volcado(lineas, corrida);
        // Neither playlist is waiting to go up, so both were on the service before they were
        // deleted. That is the case in which a late list could bring them back.
        QVERIFY2(lineas.contains(QStringLiteral("subidas: A pend false") + kPunto + QStringLiteral("B pend false")),
                 qPrintable(todo));
        QVERIFY2(lineas.contains(QStringLiteral("A tras la pasada: no est\u00E1")), qPrintable(todo));
        QVERIFY2(lineas.contains(QStringLiteral("B tras la pasada: no est\u00E1")), qPrintable(todo));
        QString final = lineaQueEmpieza(lineas, QStringLiteral("al final: "));
        QVERIFY2(final.startsWith(QStringLiteral("al final: A no est\u00E1") + kPunto + QStringLiteral("B no est\u00E1")
                                  + kPunto + QStringLiteral("lista [")),
                 qPrintable(todo));
        QVERIFY2(!final.contains(QStringLiteral("qa- Borrar")), qPrintable(final));
        QVERIFY(!todo.contains(QStringLiteral("REVIVI\u00D3")));

        // Both were uploaded, then deleted, and never uploaded again after their deletion.
        const auto pedidos = pedidosDePlaylists();
        // The program makes the ids, so they are found through the names of what it uploaded. One
        // playlist may go up several times, hence the removal of duplicates before counting two.
        QStringList ids;
        for (const QJsonObject& s : m_playlists->subidas) {
            if (s.value(QStringLiteral("nombre")).toString().startsWith(QStringLiteral("qa- Borrar")))
                ids << s.value(QStringLiteral("id")).toString();
        }
        ids.removeDuplicates();
        QCOMPARE(ids.size(), 2);
        for (const QString& id : ids) {
            QVERIFY2(m_playlists->borrarPedidas.contains(id), qPrintable(id));
            // Position of the first deletion of this id; from there to the end of the list no
            // upload of it may appear.
            const auto borrado = pedidos.indexOf(std::pair{QStringLiteral("borrar"), id});
            QVERIFY(borrado >= 0);
            QVERIFY2(!pedidos.mid(borrado).contains(std::pair{QStringLiteral("subir"), id}), qPrintable(id));
        }

        // The service answers at once: the sync is over before the deletion.
        QVERIFY(corrida.empezar(QStringLiteral("borrar"), api()));
        lineas = corrida.esperarLinea(QStringLiteral("== fin fase borrar"));
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        todo = volcado(lineas, corrida);
        QVERIFY2(lineas.contains(QStringLiteral("B: sincronizando false al borrar")), qPrintable(todo));
        QVERIFY2(!todo.contains(QStringLiteral("REVIVI\u00D3")), qPrintable(todo));
        QVERIFY2(!lineaQueEmpieza(lineas, QStringLiteral("al final: ")).contains(QStringLiteral("qa- Borrar")),
                 qPrintable(todo));

        // Without network nothing goes up, and the marks are still written.
        corrida.poner(QStringLiteral("VRLN_SIN_RED"), QStringLiteral("1"));
        // The variables set earlier stay in place, so this run differs from the previous one only
        // in having no network. Both uploads remain pending, yet the deletions must give the same
        // result in the program's own list.
        QVERIFY(corrida.empezar(QStringLiteral("borrar"), api()));
        lineas = corrida.esperarLinea(QStringLiteral("== fin fase borrar"));
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        todo = volcado(lineas, corrida);
        QVERIFY2(lineas.contains(QStringLiteral("subidas: A pend true") + kPunto + QStringLiteral("B pend true")),
                 qPrintable(todo));
        QVERIFY2(lineas.contains(QStringLiteral("A tras la pasada: no est\u00E1")), qPrintable(todo));
        QVERIFY2(lineas.contains(QStringLiteral("B: sincronizando false al borrar")), qPrintable(todo));
        QVERIFY2(lineas.contains(QStringLiteral("B tras la pasada: no est\u00E1")), qPrintable(todo));
        QVERIFY2(lineaQueEmpieza(lineas, QStringLiteral("al final: "))
                     .startsWith(QStringLiteral("al final: A no est\u00E1") + kPunto + QStringLiteral("B no est\u00E1")),
                 qPrintable(todo));
    }

    // The engine the program installs, its platform replaced by clips made here and named after the
    // walkthrough's test videos; the member's quality setting is back where it was.
    void calidad()
    {
        // A missing tool fails the test instead of skipping it, since the engine's downloads
        // cannot be checked without these four.
        for (const char* herramienta : {"ffmpeg", "ffprobe", "yt-dlp", "python3"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(herramienta)).isEmpty(), herramienta);
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        const QString medios = corrida.home() + QStringLiteral("/../medios");
        // The folder has to exist before canonicalPath() is called below: that call resolves the
        // ".." in the path and returns an empty string for a folder that is not there.
        QVERIFY(QDir().mkpath(medios));
        QVERIFY(clip(medios + u'/' + comprobaciones::kVideo720 + QStringLiteral(".mp4"), 1280, 720));
        QVERIFY(clip(medios + u'/' + comprobaciones::kVideo1080 + QStringLiteral(".mp4"), 1920, 1080));
        QVERIFY(clip(medios + u'/' + comprobaciones::kVideoMP3 + QStringLiteral(".mp4"), 320, 240));
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        corrida.poner(QStringLiteral("VRLN_PRUEBA_MOTOR"), QStringLiteral("real"));
        // The "{id}" is left for the engine to fill in, which is why each clip is named after its
        // video id. An id without a clip gives the failed download that the last part of this test
        // expects.
        corrida.poner(QStringLiteral("YTP_FUENTE"),
                      QStringLiteral("file://") + QDir(medios).canonicalPath() + QStringLiteral("/{id}.mp4"));
        const QString conf = corrida.home() + QStringLiteral("/.config/Vireluna/Vireluna.conf");
        {
            // The block ends the settings object's life here, which writes the value to the file
            // before the program starts and reads it.
            QSettings ajustes(conf, QSettings::IniFormat);
            // A value different from both 720 and 1080, so finding 480 again at the end shows that
            // the phase put the setting back.
            ajustes.setValue(QStringLiteral("calidadVideo"), 480);
        }
        // The start installs the engine beside the walkthrough: a first run of the chain leaves it
        // installed, as a member's earlier launch would have.
        QVERIFY(corrida.empezar(QStringLiteral("nada"), api()));
        corrida.esperarLinea(QStringLiteral("== fin fase nada"));
        const QString zenobra = corrida.home() + QStringLiteral("/Library/Application Support/Zenobra");
        // The installation runs beside the phase and may outlast its final line, so both
        // executables are awaited for up to 60 s before the program is ended.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(zenobra + QStringLiteral("/ytp")).isExecutable()
                                     && QFileInfo(zenobra + QStringLiteral("/bin/ffmpeg")).isExecutable(),
                                 60'000);
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        QVERIFY(corrida.empezar(QStringLiteral("calidad"), api()));
        const QStringList lineas = corrida.esperarLinea(QStringLiteral("== fin fase calidad"), 300'000);
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        const QString todo = volcado(lineas, corrida);
        QVERIFY2(lineas.constLast() == QStringLiteral("== fin fase calidad"), qPrintable(todo));

        // What the engine's cache index holds now, by id.
        const QString indice = QString::fromUtf8(
            prueba::leer(zenobra + QStringLiteral("/cache/indice.json")));
        // The id is searched with its quotes, so a longer word that merely contains it does not
        // count. The answer is text because it is compared with what the program logged.
        auto enIndice = [&indice](const QString& id) {
            return indice.contains(u'"' + id + u'"') ? QStringLiteral("true") : QStringLiteral("false");
        };
        const QString musica = corrida.home() + QStringLiteral("/Music/Vireluna/");
        const QList<std::pair<QString, QString>> pasadas{{QStringLiteral("720"), comprobaciones::kVideo720},
                                                         {QStringLiteral("1080"), comprobaciones::kVideo1080}};
        for (const auto& [alto, id] : pasadas) {
            // Cuts off the beginning, 12 characters for "ARCHIVO 720 " and 13 for "ARCHIVO 1080 ".
            // When the line is missing the result is empty and fails the folder check that
            // follows.
            const QString archivo = lineaQueEmpieza(lineas, QStringLiteral("ARCHIVO ") + alto + u' ')
                                        .mid(QStringLiteral("ARCHIVO ").size() + alto.size() + 1);
            QVERIFY2(archivo.startsWith(musica) && QFileInfo(archivo).isFile(), qPrintable(todo));
            // The height is read from the file itself, so a wrong quality is noticed even when the
            // log claims the right one.
            QCOMPARE(altoDe(archivo), alto);
            QVERIFY2(lineas.contains(QStringLiteral("sigue en la caché del motor ") + alto + QStringLiteral(": ")
                                     + enIndice(id)),
                     qPrintable(todo));
            // The manager has the engine forget the copy it took.
            QCOMPARE(enIndice(id), QStringLiteral("false"));
        }
        const QString mp3 = lineaQueEmpieza(lineas, QStringLiteral("MP3 ")).mid(4);
        QVERIFY2(mp3.endsWith(QStringLiteral(".mp3")) && QFileInfo(mp3).isFile(), qPrintable(todo));
        // The extension says nothing about the content; decoding the file to its end shows that
        // the conversion left complete audio.
        QVERIFY(decodifica(mp3));
        QVERIFY2(lineas.contains(QStringLiteral("sigue en la caché del motor mp3: ")
                                 + enIndice(comprobaciones::kVideoMP3)),
                 qPrintable(todo));
        const QString inicio = QStringLiteral("video que no existe: nil") + kPunto + QStringLiteral("motivo: ");
        const QString malo = lineaQueEmpieza(lineas, QStringLiteral("video que no existe: "));
        QVERIFY2(malo.startsWith(inicio), qPrintable(todo));
        // The failed download must give a reason: neither nothing at all nor the lone dash passes.
        QVERIFY2(malo.size() > inicio.size() && !malo.endsWith(QStringLiteral("motivo: -")), qPrintable(malo));

        // Opened once the program has ended, so this reads the value it left behind.
        QSettings ajustes(conf, QSettings::IniFormat);
        QCOMPARE(ajustes.value(QStringLiteral("calidadVideo")).toInt(), 480);
    }
};

VRLN_TEST_MAIN(TstGuionesComprobacionesCI)
#include "tst_guiones_comprobaciones_ci.moc"
