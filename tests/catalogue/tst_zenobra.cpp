/*
 * Tests how Zenobra starts the engine, limits it and reads what it prints, with MotorFalso in the
 * engine's place. A test sets the answer for a command, runs it, and then looks at the result, the
 * recorded calls and the free turns. The turns are shared by the whole process, two general ones
 * and one for video, so a test has to leave them all free, and cleanup waits for that. The tests
 * of hung runs share colgar and pidsDe: they start a tree of three processes, learn its pids from
 * files, end the run in different ways and check that nothing of it stays alive. The tests of the
 * output readers need no process at all and feed them fixed text.
 */
#include "base/anotar.h"
#include "base/programa.h"
#include "base/rutas.h"
#include "base/turnos.h"
#include "catalogue/motor.h"
#include "catalogue/zenobra.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/motor_falso.h"
#include "support/procesos_prueba.h"
#include "support/reloj_falso.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

#include <vector>

using namespace std::chrono_literals;

namespace {


// A file that does not exist yet reads as an empty string, which lets pidsDe be called over and
// over while the processes are still starting.
QString leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

using prueba::algunoVivo;
using prueba::MatarAlSalir;
using prueba::todosVivos;

QJsonObject salida(const QString& texto)
{
    return QJsonObject{{QStringLiteral("salida"), texto}};
}

// The answer of a "cached" command with a single track, holding only the two fields that
// videoBueno's test needs.
QJsonObject cacheCon(const QString& id, const QString& direccion)
{
    const QJsonObject pista{{QStringLiteral("id"), id}, {QStringLiteral("streamUrl"), direccion}};
    return salida(QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("tracks"), QJsonArray{pista}}}).toJson(QJsonDocument::Compact)));
}

// Takes a turn and keeps it in `tomados` until the test lets it go.
QCoro::Task<> tomarTurno(Turnos& turnos, std::vector<Turnos::Turno>& tomados)
{
    // Waits here while no turn is free. The vector then owns the turn, and clearing it gives the
    // turn back, so the vector has to outlive this coroutine.
    tomados.push_back(co_await turnos.tomar());
}

// Takes the arguments by value because the coroutine is suspended while the engine runs, long
// after the caller's temporary list is gone. The outputs are appended in the order in which the
// runs end, and that list must outlive them all.
QCoro::Task<> correrA(QStringList argumentos, QStringList& salidas)
{
    const QString s = co_await Zenobra::correr(std::move(argumentos));
    salidas.append(s);
}

// A run of the fake engine that never answers, with a child in its group and one in a session of
// its own: the files where it writes the three pids.
QStringList colgar(MotorFalso& motor, const QString& comando, const HogarTemporal& hogar)
{
    // The order is fixed: main process, child in its group, child in its own session. No run
    // starts here; the files appear once a test sends the command.
    const QStringList archivos{hogar.en(QStringLiteral("pid")), hogar.en(QStringLiteral("nieto")),
                               hogar.en(QStringLiteral("aparte"))};
    motor.responder(comando, QJsonObject{{QStringLiteral("colgar"), true},
                                         {QStringLiteral("pid"), archivos.at(0)},
                                         {QStringLiteral("nieto"), archivos.at(1)},
                                         {QStringLiteral("nietoAparte"), archivos.at(2)}});
    return archivos;
}

// The pids once all three files are written.
QList<qint64> pidsDe(const QStringList& archivos)
{
    QList<qint64> pids;
    for (const QString& a : archivos) {
        const qint64 pid = leer(a).toLongLong();
        // toLongLong gives 0 for empty or unfinished text. One such file empties the whole result:
        // with two pids written and the third missing, the caller gets none and asks again, so it
        // never works with part of the tree.
        if (pid <= 0)
            return {};
        pids << pid;
    }
    return pids;
}


} // namespace

// The engine runner: argument lists, throttles, time limits and the reading of the engine's output.
class TstZenobra : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;

private Q_SLOTS:
    void init() { m_hogar = std::make_unique<HogarTemporal>(); }

    void cleanup()
    {
        // Runs finish through the event loop, which QTRY_COMPARE keeps turning while it waits. The
        // home goes only after that, so no run is still using files in it, and the next test
        // starts with 2 general turns and 1 for video.
        QTRY_COMPARE(Zenobra::turnos().libres(), 2);
        QTRY_COMPARE(Zenobra::turnosVideo().libres(), 1);
        m_hogar.reset();
    }

    void sinMotorNoEsperaTurnoYProcesoSigue()
    {
        // Both turns busy: a run without engine answers at once all the same.
        std::vector<Turnos::Turno> tomados;
        QVERIFY(prueba::terminar(tomarTurno(Zenobra::turnos(), tomados)));
        QVERIFY(prueba::terminar(tomarTurno(Zenobra::turnos(), tomados)));
        QCOMPARE(Zenobra::turnos().libres(), 0);
        const QStringList argumentos{QStringLiteral("search"), QStringLiteral("salsa")};
        auto tarea = Zenobra::correr(argumentos);
        // Ready without a single pass through the event loop. Had correr asked for a turn before
        // looking for the engine, it would now be waiting behind the two turns held above.
        QVERIFY(tarea.isReady());
        QCOMPARE(prueba::terminar(std::move(tarea)), QString());
        tomados.clear();

        // proceso runs a given program by its path and needs no engine; its output comes back
        // untouched, with the final newline.
        const QStringList eco{QStringLiteral("hola")};
        QCOMPARE(prueba::terminar(Zenobra::proceso(QStringLiteral("/bin/echo"), eco)), QStringLiteral("hola\n"));
    }

    void sinInterpretePropioUsaElDelSistema()
    {
        // The false leaves the engine without a Python of its own, so Motor::python() is empty and
        // the run must still reach the script with its arguments unchanged.
        MotorFalso motor(false);
        QVERIFY(!Motor::python());
        motor.responder(QStringLiteral("resolve"), salida(QStringLiteral("https://cdn.example/a.m4a")));
        const QStringList argumentos{QStringLiteral("resolve"), QStringLiteral("a_AbCdEfGhIjK")};
        QCOMPARE(prueba::terminar(Zenobra::correr(argumentos)), QStringLiteral("https://cdn.example/a.m4a"));
        QCOMPARE(motor.llamadas(), (QList<QStringList>{argumentos}));
    }

    // Each text would change if a shell read it, if it were split at spaces or if its encoding
    // were lost. The recorded call must match it character for character.
    void argumentosLleganTalCual_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("comillas y orden del shell") << "\"; rm -rf ~";
        QTest::newRow("parece una opción") << "-rf";
        QTest::newRow("opción larga") << "--exec=touch PWNED";
        QTest::newRow("sustitución") << "$(touch PWNED)";
        QTest::newRow("comillas invertidas") << "`touch PWNED`";
        QTest::newRow("espacios") << "  dos  espacios ";
        QTest::newRow("acentos y emoji") << "Ñandú 🎵 café";
    }
    void argumentosLleganTalCual()
    {
        QFETCH(QString, texto);
        MotorFalso motor;
        motor.responder(QStringLiteral("search"), salida(QStringLiteral("{\"tracks\":[]}")));
        const QStringList argumentos{QStringLiteral("search"), texto};
        QCOMPARE(prueba::terminar(Zenobra::correr(argumentos)), QStringLiteral("{\"tracks\":[]}"));
        QCOMPARE(motor.llamadas(), (QList<QStringList>{argumentos}));
        // A shell that ran one of these texts would create PWNED in its working folder, so both
        // the home and the current folder are checked.
        QVERIFY(!QFile::exists(m_hogar->en(QStringLiteral("PWNED"))));
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("PWNED"))));

        // yt-dlp gets texts from outside after "--", so they can never be options.
        prueba::escribir(Motor::carpeta() + QStringLiteral("/bin/yt-dlp"),
                 "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done\n", true);
        const QStringList opciones{QStringLiteral("--flat-playlist"), QStringLiteral("-J")};
        const QStringList entradas{texto};
        // The small script prints each argument on a line of its own, which makes the order
        // visible. For the text "-rf" the result is --flat-playlist, -J, -- and -rf, one per line.
        QCOMPARE(prueba::terminar(Zenobra::ytdlp(opciones, entradas)),
                 QStringLiteral("--flat-playlist\n-J\n--\n") + texto + u'\n');
    }

    void losTurnosSeDanEnOrdenDeLlegada()
    {
        MotorFalso motor;
        const QStringList nombres{QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres"),
                                  QStringLiteral("cuatro")};
        // Each search gets its own answer, matched by command and text, and holds it back until
        // its "soltar-" file exists. The test thus decides when each run ends.
        for (const QString& n : nombres) {
            QJsonObject r = salida(n);
            r.insert(QStringLiteral("esperar"), m_hogar->en(QStringLiteral("soltar-") + n));
            motor.responder(QStringLiteral("search ") + n, r);
        }
        const auto soltar = [this](const QString& n) {
            prueba::escribir(m_hogar->en(QStringLiteral("soltar-") + n), "1");
        };
        // A set, because the first two runs start side by side and may be recorded in either
        // order. The list made by empezadas serves later, when a single run starts at a time and
        // its place matters.
        const auto empezadasJuntas = [&motor] {
            QSet<QString> e;
            for (const QStringList& l : motor.llamadas())
                e.insert(l.value(1));
            return e;
        };
        const auto empezadas = [&motor] {
            QStringList e;
            for (const QStringList& l : motor.llamadas())
                e.append(l.value(1));
            return e;
        };

        QStringList salidas;
        // The returned task is dropped at once, and the coroutine goes on without it. Four runs
        // for two turns: "uno" and "dos" start, "tres" and "cuatro" wait.
        for (const QString& n : nombres)
            correrA(QStringList{QStringLiteral("search"), n}, salidas);
        QCOMPARE(Zenobra::turnos().libres(), 0);
        QCOMPARE(Zenobra::turnos().esperando(), 2);
        QTRY_COMPARE(empezadasJuntas(), (QSet<QString>{QStringLiteral("uno"), QStringLiteral("dos")}));

        // The turn that comes free goes to the oldest waiter, and only then.
        QTest::qWait(300);
        QTRY_COMPARE(empezadas().size(), 2);
        // The second run is released before the first, which shows that the order of ending is
        // free while the order of waiting is not: the turn must go to "tres".
        soltar(QStringLiteral("dos"));
        QTRY_COMPARE(salidas, QStringList{QStringLiteral("dos")});
        QTRY_COMPARE(empezadas().size(), 3);
        QCOMPARE(empezadas().last(), QStringLiteral("tres"));
        // Time for a fourth run to start wrongly. With one turn freed, the count has to stay at 3.
        QTest::qWait(300);
        QTRY_COMPARE(empezadas().size(), 3);

        soltar(QStringLiteral("uno"));
        QTRY_COMPARE(empezadas().size(), 4);
        QCOMPARE(empezadas().last(), QStringLiteral("cuatro"));
        soltar(QStringLiteral("tres"));
        soltar(QStringLiteral("cuatro"));
        QTRY_COMPARE(salidas.size(), 4);
        // "tres" and "cuatro" were released together and may end in either order, so only the
        // first two outputs are compared.
        QCOMPARE(salidas.mid(0, 2), (QStringList{QStringLiteral("dos"), QStringLiteral("uno")}));
    }

    void programaQueNoArrancaDaVacio_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::newRow("no existe") << "/no/existe/programa";
        QTest::newRow("no ejecutable") << "texto";
        QTest::newRow("carpeta") << "carpeta";
    }
    // Names without a leading slash are looked up in the home, where one is a plain text file and
    // the other a folder. A program that cannot start must give an empty answer at once and leave
    // both turns free.
    void programaQueNoArrancaDaVacio()
    {
        QFETCH(QString, programa);
        prueba::escribir(m_hogar->en(QStringLiteral("texto")), "hola");
        QDir().mkpath(m_hogar->en(QStringLiteral("carpeta")));
        const QString ruta = programa.startsWith(u'/') ? programa : m_hogar->en(programa);
        QCOMPARE(prueba::terminar(Zenobra::proceso(ruta, {})), QString());
        QCOMPARE(Zenobra::turnos().libres(), 2);
    }

    void muchoRuidoEnErrorNoTraba()
    {
        MotorFalso motor;
        QJsonObject r = salida(QStringLiteral("listo"));
        // Some four million characters of noise on the error output, far more than a pipe holds.
        // If nobody emptied that pipe, the engine would block while writing and "listo" would
        // never come.
        r.insert(QStringLiteral("ruido"), 4 * 1024 * 1024);
        motor.responder(QStringLiteral("search"), r);
        const QStringList argumentos{QStringLiteral("search"), QStringLiteral("x")};
        QCOMPARE(prueba::terminar(Zenobra::correr(argumentos)), QStringLiteral("listo"));
    }

    void unaSalidaLargaLlegaEntera()
    {
        MotorFalso motor;
        // Each ñ takes two bytes in UTF-8, so this is over 4 MiB and arrives in many reads. A read
        // that stops at an odd byte cuts a character in half, so the pieces must not be decoded
        // one by one. The "fin" shows that the tail is not lost.
        const QString larga = QString(2 * 1024 * 1024, u'ñ') + QStringLiteral("fin");
        motor.responder(QStringLiteral("search"), salida(larga));
        const QStringList argumentos{QStringLiteral("search"), QStringLiteral("x")};
        QCOMPARE(prueba::terminar(Zenobra::correr(argumentos)), larga);
    }

    void salidaQueNoEsUtf8DaVacio()
    {
        MotorFalso motor;
        // The bytes travel as Base64 because JSON text cannot hold them raw. 0xff never occurs in
        // UTF-8, and the whole output is then dropped, including the readable "ok".
        motor.responder(QStringLiteral("search"),
                        QJsonObject{{QStringLiteral("salidaBase64"), QString::fromLatin1(QByteArray("ok\xff\xfe").toBase64())}});
        const QStringList argumentos{QStringLiteral("search"), QStringLiteral("x")};
        QCOMPARE(prueba::terminar(Zenobra::correr(argumentos)), QString());
    }

    // The limits are written out in seconds here instead of being taken from Zenobra's constants,
    // so a change to one of those shows up as a failure.
    void unaEjecucionColgadaSeCortaEnSuLimite_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<int>("segundos");
        QTest::newRow("search") << "search" << 90;
        QTest::newRow("resolve") << "resolve" << 90;
        QTest::newRow("forget") << "forget" << 30;
        QTest::newRow("otra orden") << "version" << 120;
    }
    void unaEjecucionColgadaSeCortaEnSuLimite()
    {
        QFETCH(QString, comando);
        QFETCH(int, segundos);
        // Made before the run starts, so the limit is counted on this clock and no real 90 seconds
        // go by.
        RelojFalso reloj;
        MotorFalso motor;
        const QStringList archivos = colgar(motor, comando, *m_hogar);
        QStringList registro;
        fijarDestinoAnotar([&registro](const QString& linea) { registro.append(linea); });
        // An optional, so that "no answer yet" differs from "answered with an empty string", which
        // is what a cut run gives.
        std::optional<QString> resultado;
        const QStringList argumentos{comando, QStringLiteral("consulta privada")};
        auto tarea = Zenobra::correr(argumentos).then([&resultado](QString s) { resultado = s; });
        QTRY_VERIFY(!pidsDe(archivos).isEmpty());
        const QList<qint64> pids = pidsDe(archivos);
        // Lives until the test function returns. A failed check returns at once, and this object's
        // destructor is then what stands between the hung processes and the rest of the session.
        const MatarAlSalir matar{pids};
        QVERIFY(todosVivos(pids));
        QCOMPARE(Zenobra::turnos().libres(), 1);

        // Stops one second short of the limit: for "search", 89 of 90 seconds. The real 200 ms
        // after it let the event loop act on a limit that fired too early.
        reloj.avanzar(std::chrono::seconds(segundos) - 1s);
        QTest::qWait(200);
        QVERIFY(!resultado);
        QVERIFY(todosVivos(pids));

        // At its limit the run ends with everything it started, also the child that left its group,
        // and its turn comes free.
        reloj.avanzar(1s);
        QTRY_VERIFY(resultado);
        QCOMPARE(*resultado, QString());
        QCOMPARE(Zenobra::turnos().libres(), 2);
        QTRY_VERIFY(!algunoVivo(pids));
        // The lambda writes to the local list, so it must be taken off before that list is
        // destroyed.
        fijarDestinoAnotar(nullptr);
        // The log names the command, never what was asked.
        QCOMPARE(registro, QStringList{QStringLiteral("Zenobra: ytp %1 pasó de %2 s y se detuvo").arg(comando).arg(segundos)});
    }

    // A cut run ends with its whole tree at once, gives its turn back and answers nothing; a run cut
    // while it waits for its turn never starts.
    void cortarTerminaTodo()
    {
        MotorFalso motor;
        const QStringList archivos = colgar(motor, QStringLiteral("search"), *m_hogar);
        // Shared between the test and the run, so the cut can be ordered from here while the run
        // is suspended.
        auto corte = std::make_shared<CorteMotor>();
        std::optional<QString> resultado;
        const QStringList argumentos{QStringLiteral("search"), QStringLiteral("x")};
        auto tarea = Zenobra::correr(argumentos, corte).then([&resultado](QString s) { resultado = s; });
        QTRY_VERIFY(!pidsDe(archivos).isEmpty());
        const QList<qint64> pids = pidsDe(archivos);
        const MatarAlSalir matar{pids};
        QVERIFY(todosVivos(pids));
        corte->cortar();
        QTRY_VERIFY(resultado);
        QCOMPARE(*resultado, QString());
        QCOMPARE(Zenobra::turnos().libres(), 2);
        QTRY_VERIFY(!algunoVivo(pids));

        // Second half: with both turns held, the next run can only wait.
        std::vector<Turnos::Turno> tomados;
        QVERIFY(prueba::terminar(tomarTurno(Zenobra::turnos(), tomados)));
        QVERIFY(prueba::terminar(tomarTurno(Zenobra::turnos(), tomados)));
        auto otro = std::make_shared<CorteMotor>();
        std::optional<QString> enEspera;
        const QStringList y{QStringLiteral("search"), QStringLiteral("y")};
        auto espera = Zenobra::correr(y, otro).then([&enEspera](QString s) { enEspera = s; });
        // The cut comes before the turns are given back. When a turn then reaches the run, it is
        // already cut and has to finish empty without starting the engine.
        otro->cortar();
        tomados.clear();
        QTRY_VERIFY(enEspera);
        QCOMPARE(*enEspera, QString());
        // The one call is the hung run of the first half; the search for "y" never reached the
        // engine.
        QCOMPARE(motor.llamadas().size(), 1);
    }

    // The program's quit ends every run with everything it started.
    void alSalirTerminaTodo()
    {
        MotorFalso motor;
        const QStringList archivos = colgar(motor, QStringLiteral("search"), *m_hogar);
        std::optional<QString> resultado;
        const QStringList argumentos{QStringLiteral("search"), QStringLiteral("x")};
        auto tarea = Zenobra::correr(argumentos).then([&resultado](QString s) { resultado = s; });
        QTRY_VERIFY(!pidsDe(archivos).isEmpty());
        const QList<qint64> pids = pidsDe(archivos);
        const MatarAlSalir matar{pids};
        QVERIFY(todosVivos(pids));
        // quit has no effect before the event loop runs, so it is queued and takes effect once
        // exec has started.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QTRY_VERIFY(resultado);
        QCOMPARE(*resultado, QString());
        QTRY_VERIFY(!algunoVivo(pids));
    }

    // When the program context goes (after the event loop has ended, as in main), a run still
    // going is cut there and then: its tree ends, its turn comes back and its caller gets nothing,
    // instead of a frame left waiting for a process nobody reaps.
    void alCerrarElProgramaLaCorridaTermina()
    {
        MotorFalso motor;
        const QStringList archivos = colgar(motor, QStringLiteral("search"), *m_hogar);
        std::optional<QString> resultado;
        // Declared outside the block so that it outlives the program context; its pids are filled
        // in as soon as they are known.
        MatarAlSalir matar;
        {
            Programa programa;
            const QStringList argumentos{QStringLiteral("search"), QStringLiteral("x")};
            // On leaving the block this task object is destroyed before the context, but that does
            // not stop the run. What cuts it is the end of the context.
            auto tarea = Zenobra::correr(argumentos).then([&resultado](QString s) { resultado = s; });
            QTRY_VERIFY(!pidsDe(archivos).isEmpty());
            matar.pids = pidsDe(archivos);
            QVERIFY(todosVivos(matar.pids));
            QVERIFY(!resultado);
        }
        // A plain QVERIFY on purpose: the answer must be there as soon as the context is gone,
        // with no event loop to bring it. Only the death of the processes, further down, is given
        // time.
        QVERIFY(resultado);
        QCOMPARE(*resultado, QString());
        QCOMPARE(Zenobra::turnos().libres(), 2);
        QTRY_VERIFY(!algunoVivo(matar.pids));
    }

    // A program killed outright (SIGKILL, no quit order) still takes its runs' trees with it.
    void programaMatadoNoDejaNada()
    {
        MotorFalso motor;
        const QStringList archivos = colgar(motor, QStringLiteral("search"), *m_hogar);
        // The run starts in a separate program, since SIGKILL would otherwise end the test itself.
        QProcess programa;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // The same home, so the other program finds the fake engine and the answer set above, and
        // the pids are written where this test reads them.
        entorno.insert(QStringLiteral("HOME"), m_hogar->ruta());
        programa.setProcessEnvironment(entorno);
        programa.start(QStringLiteral(VRLN_CORREDOR), {});
        QVERIFY(programa.waitForStarted());
        QTRY_VERIFY(!pidsDe(archivos).isEmpty());
        const QList<qint64> pids = pidsDe(archivos);
        const MatarAlSalir matar{pids};
        QVERIFY(todosVivos(pids));
        // On Unix this sends SIGKILL, so no destructor or quit handler of that program runs. Its
        // processes must end without its help.
        programa.kill();
        QVERIFY(programa.waitForFinished(prueba::kPlazoCuelgue));
        QTRY_VERIFY(!algunoVivo(pids));
    }

    void losLimitesVanConLaOrden()
    {
        QCOMPARE(Zenobra::limiteDe(QStringLiteral("search")), Zenobra::kLimiteBuscar);
        QCOMPARE(Zenobra::limiteDe(QStringLiteral("fetch")), Zenobra::kLimiteTraer);
        // A fetch gets at least ten times as long as a search or a resolve. With those at 90
        // seconds, that means 900 seconds or more.
        QVERIFY(Zenobra::kLimiteBuscar * 10 <= Zenobra::kLimiteTraer);
        QVERIFY(Zenobra::kLimiteResolver * 10 <= Zenobra::kLimiteTraer);
    }

    void busquedaATemas()
    {
        // Five entries, three tracks: the one whose id is a number and the one that is no object
        // are skipped without spoiling the rest.
        const QString salidaMotor = QString::fromUtf8(R"json({"tracks":[
            {"id":"a_AbCdEfGhIjK","isVideo":false,"title":"Tema (en cache)","artist":"Artista","length":201.5},
            {"id":"AbCdEfGhIjK","isVideo":true,"title":"Tema","artist":"Artista","length":201},
            {"id":12345,"isVideo":true,"title":"Sin id de texto"},
            {"id":"ZyXwVuTsRqP","isVideo":"si"},
            "no soy un objeto"]})json");
        Tema audio;
        // The prefix "a_" stays in the id but not in the cover address, and the "(en cache)" at
        // the end of the title is removed.
        audio.id = QStringLiteral("a_AbCdEfGhIjK");
        audio.origen = Origen::zenobra;
        audio.titulo = QStringLiteral("Tema");
        audio.artista = QStringLiteral("Artista");
        audio.genero = QStringLiteral("Zenobra");
        audio.portada = QStringLiteral("https://i.ytimg.com/vi/AbCdEfGhIjK/hqdefault.jpg");
        audio.ext = QStringLiteral("m4a");
        audio.duracion = 201.5;
        Tema video = audio;
        video.id = QStringLiteral("AbCdEfGhIjK");
        video.esVideo = true;
        video.ext = QStringLiteral("mp4");
        video.duracion = 201;
        // Missing fields keep the defaults of Tema. An "isVideo" that is text, not a boolean,
        // counts as false, hence m4a.
        Tema raro;
        raro.id = QStringLiteral("ZyXwVuTsRqP");
        raro.origen = Origen::zenobra;
        raro.genero = QStringLiteral("Zenobra");
        raro.portada = QStringLiteral("https://i.ytimg.com/vi/ZyXwVuTsRqP/hqdefault.jpg");
        raro.ext = QStringLiteral("m4a");
        QCOMPARE(Zenobra::temasDeBusqueda(salidaMotor), (QList<Tema>{audio, video, raro}));

        // No output, text that is not JSON and "tracks" of the wrong type all give an empty list,
        // not a failure.
        QVERIFY(Zenobra::temasDeBusqueda(QString()).isEmpty());
        QVERIFY(Zenobra::temasDeBusqueda(QStringLiteral("Traceback (most recent call last)")).isEmpty());
        QVERIFY(Zenobra::temasDeBusqueda(QStringLiteral(R"({"tracks":{"id":"x"}})")).isEmpty());
    }

    void resolveADireccion_data()
    {
        QTest::addColumn<QString>("salidaMotor");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("mensaje");
        // Progress lines may come first; the last line is the one that counts.
        QTest::newRow("progreso y dirección")
            << "[youtube] AbC: Downloading webpage\n[info] formato 18\nhttps://cdn.example/v.mp4?x=1\n"
            << "https://cdn.example/v.mp4?x=1" << "";
        QTest::newRow("error con mensaje") << "ERROR: Video no disponible\n" << "" << "Video no disponible";
        // Still a refusal, though with an empty message, so callers must ask esOk() and not judge
        // by the text.
        QTest::newRow("error a secas") << "ERROR" << "" << "";
        QTest::newRow("solo espacios") << "  \n\t " << "" << "Zenobra no respondió.";
        QTest::newRow("última línea rara") << "https://cdn.example/v.mp4\nesto no es una dirección" << ""
                                            << "Zenobra devolvió algo raro.";
        // A file only from the engine's own cache ("<cache>" and "<hogar>" stand for the folders' file
        // addresses, percent-encoded as the engine writes them).
        const QString raro = QStringLiteral("Zenobra devolvió algo raro.");
        QTest::newRow("archivo de su caché") << "<cache>/a.mp4" << "<cache>/a.mp4" << "";
        QTest::newRow("archivo ajeno") << "<hogar>/secreto.txt\n" << "" << raro;
        // These two begin with the cache's own address and yet lead outside it, one through ".."
        // and one through a link. Comparing the start of the text would accept both, so the real
        // place of the file has to be compared.
        QTest::newRow("sale con ..") << "<cache>/../../../../secreto.txt" << "" << raro;
        QTest::newRow("enlace que sale") << "<cache>/enlace.mp4" << "" << raro;
        QTest::newRow("carpeta de su caché") << "<cache>/sub" << "" << raro;
        QTest::newRow("no existe") << "<cache>/falta.mp4" << "" << raro;
        // "<ruta-cache>" begins with a slash, so "otro" becomes the host. The path is the same as
        // in the accepted row; the host alone makes it refused.
        QTest::newRow("file con host") << "file://otro<ruta-cache>/a.mp4" << "" << raro;
        QTest::newRow("data") << "data:audio/mp3;base64,AAAA" << "" << raro;
        QTest::newRow("javascript") << "javascript:alert(1)" << "" << raro;
        QTest::newRow("relativa") << "a.mp4" << "" << raro;
        QTest::newRow("ftp") << "ftp://cdn.example/v.mp4" << "" << raro;
    }
    void resolveADireccion()
    {
        QFETCH(QString, salidaMotor);
        QFETCH(QString, url);
        QFETCH(QString, mensaje);
        const QString cache = Motor::carpeta() + QStringLiteral("/cache");
        // The files really exist, so the rows for a foreign file, a link or a folder are refused
        // for where or what they are, not because nothing is there.
        prueba::escribir(cache + QStringLiteral("/a.mp4"), "video");
        prueba::escribir(m_hogar->en(QStringLiteral("secreto.txt")), "secreto");
        QDir().mkpath(cache + QStringLiteral("/sub"));
        QFile::link(m_hogar->en(QStringLiteral("secreto.txt")), cache + QStringLiteral("/enlace.mp4"));
        // Takes its text by value and returns the filled-in copy. "<cache>" does not match inside
        // "<ruta-cache>", so the order of the replacements is free.
        const auto poner = [&](QString s) {
            return s.replace(QStringLiteral("<cache>"), QUrl::fromLocalFile(cache).toString(QUrl::FullyEncoded))
                .replace(QStringLiteral("<hogar>"), QUrl::fromLocalFile(m_hogar->ruta()).toString(QUrl::FullyEncoded))
                .replace(QStringLiteral("<ruta-cache>"), QUrl::fromLocalFile(cache).path(QUrl::FullyEncoded));
        };
        salidaMotor = poner(salidaMotor);
        url = poner(url);
        const Direccion d = Zenobra::direccionDeResolve(salidaMotor);
        // An empty expected address means that the row must be refused.
        QCOMPARE(d.esOk(), !url.isEmpty());
        QCOMPARE(d.url(), QUrl(url));
        QCOMPARE(d.mensaje(), mensaje);
    }

    void videoBueno_data()
    {
        QTest::addColumn<bool>("antes");
        QTest::addColumn<bool>("loTrae");
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<bool>("quedarse");
        // "antes" puts the file there beforehand and "loTrae" lets the fetch create it. A file
        // that was already there is fetched all the same, but comes back with quedarse set.
        QTest::newRow("ya estaba: igual se trae") << true << false << "file://" << true << true;
        QTest::newRow("lo trae") << false << true << "file://" << true << false;
        QTest::newRow("sin file://") << false << true << "" << true << false;
        // The list names the file although it does not exist, so being listed is not enough to
        // count as a video.
        QTest::newRow("no lo trae") << false << false << "file://" << false << false;
        // The file is created, but its listed address begins with https, so it is not taken as a
        // local copy.
        QTest::newRow("dirección de red") << false << true << "https://cdn.example" << false << false;
    }
    void videoBueno()
    {
        QFETCH(bool, antes);
        QFETCH(bool, loTrae);
        QFETCH(QString, prefijo);
        QFETCH(bool, hay);
        QFETCH(bool, quedarse);
        MotorFalso motor;
        prueba::escribir(Motor::carpeta() + QStringLiteral("/config.json"), Motor::configPorDefecto());
        const QString id = QStringLiteral("AbCdEfGhIjK");
        const QString archivo = Motor::carpeta() + QStringLiteral("/cache/") + id + QStringLiteral(".mp4");
        if (antes)
            prueba::escribir(archivo, "video");
        // Both "cached" calls get this same answer; what changes between them is whether the file
        // exists.
        motor.responder(QStringLiteral("cached"), cacheCon(id, prefijo + archivo));
        // The fetch waits for the "soltar" file, which keeps it running while the turns are
        // counted.
        QJsonObject traer{{QStringLiteral("esperar"), m_hogar->en(QStringLiteral("soltar"))}};
        if (loTrae)
            traer.insert(QStringLiteral("crear"), archivo);
        motor.responder(QStringLiteral("fetch"), traer);

        // The outer optional says whether the task has answered, the inner one whether there is a
        // video.
        std::optional<std::optional<Zenobra::Video>> resultado;
        auto tarea = Zenobra::videoBueno(id, 1080).then([&resultado](std::optional<Zenobra::Video> v) {
            resultado = v;
        });
        // The fetch holds the single video turn, not a general one.
        QTRY_COMPARE(motor.llamadas().size(), 2);
        QTRY_COMPARE(Zenobra::turnosVideo().libres(), 0);
        QCOMPARE(Zenobra::turnos().libres(), 2);
        prueba::escribir(m_hogar->en(QStringLiteral("soltar")), "1");
        QTRY_VERIFY(resultado);

        const auto esperado = hay ? std::optional<Zenobra::Video>(Zenobra::Video{archivo, quedarse}) : std::nullopt;
        QCOMPARE(*resultado, esperado);
        // The engine is asked for its list before the fetch and again after it, with nothing in
        // between but the fetch.
        QCOMPARE(motor.llamadas(), (QList<QStringList>{{QStringLiteral("cached")},
                                                      {QStringLiteral("fetch"), id},
                                                      {QStringLiteral("cached")}}));
        // The height given to videoBueno must have been written into the configuration file laid
        // down at the start.
        const auto config = QJsonDocument::fromJson(leer(Motor::carpeta() + QStringLiteral("/config.json")).toUtf8());
        QCOMPARE(config.object().value(QStringLiteral("max_height")).toInt(), 1080);
    }
};

VRLN_TEST_MAIN(TstZenobra)
#include "tst_zenobra.moc"
