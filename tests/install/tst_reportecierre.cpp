/*
 * Drives the crash report from its source files to the request that sends it, mostly against a
 * fake service, a temporary home and a clock moved by hand. The static summary functions are
 * checked first, on text and files alone. The later tests build the session and the report
 * objects, leave a marker as an unfinished run would, call alArrancar() and then look at the
 * pending text, the question and the sending. That order matters: the marker must be on disk
 * before alArrancar(), and the clock moves after it. The last test crashes a real helper process
 * and picks up what it left behind.
 */
#include "banco_informes.h"
#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/informacion.h"
#include "app/llavero.h"
#include "app/servicio.h"
#include "base/rutas.h"
#include "install/cierre.h"
#include "install/equipo.h"
#include "install/reportecierre.h"
#include "platform/escritorio.h"
#include "support/archivos_prueba.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "support/plazos.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {
// The route the fake service answers, and the key under which the tests look up what it received.
const QString kComentario = QStringLiteral("/wp-json/vrln/v1/app/comentario");
// Fixed start of the fake clock; the file times in the tests are offsets from it, so limits can be
// checked to the second.
const QDateTime kAhora(QDate(2026, 5, 4), QTime(21, 7, 9));

// Compact output has no line breaks, which lets dosPartes() use the first one as the border
// between its parts.
QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A crash report in the two JSON parts of the Mac's form.
QString dosPartes(const QJsonObject& cabecera, const QJsonObject& cuerpo)
{
    // The header takes exactly one line. The body is indented JSON over several lines, so a reader
    // must split at the first line break only, not at each one.
    return QString::fromUtf8(json(cabecera)) + u'\n' + QString::fromUtf8(QJsonDocument(cuerpo).toJson());
}

// Frames without a symbol, each with its own offset (100, 101, 102...), so a lost or reordered
// frame shows up in the expected text.
QJsonArray marcos(int n)
{
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(QJsonObject{{QStringLiteral("imageIndex"), 0}, {QStringLiteral("imageOffset"), 100 + i}});
    return a;
}
} // namespace

// One fake service lives through the whole run, while init() and cleanup() replace everything else
// around each test and each data row.
class TstReporteCierre : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared in the order they are built: the report holds on to the closing object, the account
    // and the notices of the core, so those must outlive it.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<NucleoPrueba> m_nucleo;
    std::unique_ptr<SecretosMemoria> m_secretos;
    std::unique_ptr<Cuenta> m_cuenta;
    std::unique_ptr<Cierre> m_cierre;
    std::unique_ptr<ReporteCierre> m_reporte;

    // The program's pieces over the fake service: a session unless told otherwise.
    void armarTodo(bool dentro = true)
    {
        QVERIFY(armarCuenta(m_nucleo, m_secretos, m_cuenta, dentro));
        // The closing object comes first because the report is built on it, and the two are joined
        // last, once both exist. alArrancar() is left to each test, which needs to place its
        // marker and logs before.
        m_cierre = std::make_unique<Cierre>();
        m_reporte = std::make_unique<ReporteCierre>(*m_cierre, *m_cuenta, m_nucleo->avisos);
        m_cierre->informe.conectar(m_reporte.get());
    }
    // The copy of the pending report on disk. Tests check it together with pendiente(), since the
    // two must appear and vanish together.
    QString guardado() const { return appSupport() + QStringLiteral("/cierre-pendiente.txt"); }
    // Plays a previous run that never closed properly. It has to be written before alArrancar(),
    // which turns it into a pending report.
    void dejarMarca(const QByteArray& marca) { prueba::escribir(appSupport() + QStringLiteral("/sesion-abierta.json"), marca); }
    // Leaves a crash file whose modification time is chosen by the test, as that time decides
    // whether it belongs to the session.
    void escribirFallo(const QString& nombre, const QByteArray& datos, const QDateTime& fecha)
    {
        const QString ruta = rutas::informesFallo() + u'/' + nombre;
        prueba::escribir(ruta, datos);
        QFile f(ruta);
        // The time is set after the content, because writing would move it to the present.
        // ReadWrite keeps the content just written; WriteOnly alone would empty the file.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(fecha, QFileDevice::FileModificationTime));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>(kAhora);
        // The service is shared, so requests of earlier tests are dropped; otherwise a count such
        // as the single request expected while a send is held would include them.
        m_servicio.olvidarRecibidas();
    }
    void cleanup()
    {
        // A test that failed halfway may have left an answer held; it is let go before the objects
        // that wait for it disappear.
        m_servicio.soltarRetenidas();
        // Reverse order of building: the report goes before the objects it refers to, and the
        // clock and home go last because the others work on top of them.
        m_reporte.reset();
        m_cierre.reset();
        m_cuenta.reset();
        m_secretos.reset();
        m_nucleo.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // --- The summary of a crash report -----------------------------------------------------------
    void resumen_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperadas");
        const QJsonObject cabecera{{QStringLiteral("app_version"), QStringLiteral("2.1")},
                                   {QStringLiteral("build_version"), QStringLiteral("77")},
                                   {QStringLiteral("timestamp"), QStringLiteral("2026-05-04 21:00:00")},
                                   {QStringLiteral("os_version"), QStringLiteral("macOS 14.5")}};
        // The position in this list is what imageIndex points to: 0 is the program, 1 is
        // libsystem.
        const QJsonArray imagenes{QJsonObject{{QStringLiteral("name"), QStringLiteral("Vireluna")}},
                                  QJsonObject{{QStringLiteral("name"), QStringLiteral("libsystem")}}};
        // QJsonObject keeps its keys sorted, so the expected line shows "signal" before "type"
        // although they are written here the other way round.
        const QJsonObject excepcion{{QStringLiteral("type"), QStringLiteral("EXC_BAD_ACCESS")}, {QStringLiteral("signal"), QStringLiteral("SIGSEGV")}};

        // Three frames, three ways to print. Image 1 with a symbol gives "libsystem  abort + 12".
        // Index 7 is past the two images, so the name is "?", and without a symbol the offset is
        // shown, "+4096". The index given as the string "0" still ends at image 0, and the missing
        // symbolLocation prints as "+ 0".
        QJsonObject hiloBueno{{QStringLiteral("name"), QStringLiteral("principal")},
                              {QStringLiteral("queue"), QStringLiteral("com.apple.main-thread")},
                              {QStringLiteral("frames"), QJsonArray{
                                  QJsonObject{{QStringLiteral("imageIndex"), 1}, {QStringLiteral("symbol"), QStringLiteral("abort")}, {QStringLiteral("symbolLocation"), 12}},
                                  QJsonObject{{QStringLiteral("imageIndex"), 7}, {QStringLiteral("imageOffset"), 4096}},
                                  QJsonObject{{QStringLiteral("imageIndex"), QStringLiteral("0")}, {QStringLiteral("symbol"), QStringLiteral("main")}},
                              }}};
        // faultingThread 1 skips the empty thread 0. The "asi" value is a string instead of an
        // object, so its line stays but shows a dash; the later rows, without "asi" or
        // "termination", have no such lines at all.
        QTest::newRow("completo")
            << dosPartes(cabecera, QJsonObject{{QStringLiteral("exception"), excepcion},
                                               {QStringLiteral("termination"), QJsonObject{{QStringLiteral("code"), 11}}},
                                               {QStringLiteral("asi"), QStringLiteral("texto suelto")},
                                               {QStringLiteral("faultingThread"), 1},
                                               {QStringLiteral("usedImages"), imagenes},
                                               {QStringLiteral("threads"), QJsonArray{QJsonObject{}, hiloBueno}}})
            << QStringList{QStringLiteral("Archivo: Vireluna-x.ips"),
                           QStringLiteral("App 2.1 (77) · 2026-05-04 21:00:00 · macOS 14.5"),
                           QStringLiteral("Excepción: {\"signal\":\"SIGSEGV\",\"type\":\"EXC_BAD_ACCESS\"}"),
                           QStringLiteral("Terminación: {\"code\":11}"),
                           QStringLiteral("Mensaje: —"),
                           QStringLiteral("Hilo que falló: 1 (principal) cola com.apple.main-thread"),
                           QStringLiteral(" 0  libsystem  abort + 12"),
                           QStringLiteral(" 1  ?  +4096"),
                           QStringLiteral(" 2  Vireluna  main + 0")};

        // No faultingThread: the first triggered thread; the header's texts missing.
        QTest::newRow("hilo disparado, cabecera vacía")
            << dosPartes(QJsonObject{}, QJsonObject{{QStringLiteral("exception"), 5},
                                                    {QStringLiteral("threads"), QJsonArray{QJsonObject{{QStringLiteral("frames"), marcos(1)}},
                                                                                           QJsonObject{{QStringLiteral("triggered"), true}}}}})
            << QStringList{QStringLiteral("Archivo: Vireluna-x.ips"), QStringLiteral("App ? (?) ·  · "),
                           QStringLiteral("Excepción: —"), QStringLiteral("Hilo que falló: 1")};

        // Neither: thread 0; its frames cut at 45, numbered from 0 with one-digit numbers padded.
        QStringList cuarentaYCinco{QStringLiteral("Archivo: Vireluna-x.ips"), QStringLiteral("App 2.1 (77) · 2026-05-04 21:00:00 · macOS 14.5"),
                                   QStringLiteral("Excepción: —"), QStringLiteral("Hilo que falló: 0")};
        // Frame 9 gives " 9  ?  +109" and frame 10 gives "10  ?  +110"; the last one kept is 44,
        // "+144". The name is "?" because this report lists no images.
        for (int i = 0; i < 45; ++i)
            cuarentaYCinco << QString::asprintf("%2d", i) + QStringLiteral("  ?  +") + QString::number(100 + i);
        QTest::newRow("sesenta marcos")
            << dosPartes(cabecera, QJsonObject{{QStringLiteral("threads"), QJsonArray{QJsonObject{{QStringLiteral("frames"), marcos(60)}}}}})
            << cuarentaYCinco;

        // An index of -1 does not fall back to thread 0: the summary ends after the exception,
        // with neither a thread line nor frames.
        QTest::newRow("hilo fuera de la lista")
            << dosPartes(cabecera, QJsonObject{{QStringLiteral("faultingThread"), -1}, {QStringLiteral("threads"), QJsonArray{QJsonObject{}}}})
            << QStringList{QStringLiteral("Archivo: Vireluna-x.ips"), QStringLiteral("App 2.1 (77) · 2026-05-04 21:00:00 · macOS 14.5"),
                           QStringLiteral("Excepción: —")};

        // Anything but the two JSON parts: the start of the text as it is.
        const QString largo = QStringLiteral("Vireluna 0.1.0\nSeñal: 11 (SIGSEGV)\n") + QString(30000, u'x');
        // The cut is at 30000 characters of the text itself, with the "Archivo:" line not counted.
        // The two opening lines take 35, so the last 35 of the x's are lost.
        QTest::newRow("texto del programa") << largo
                                            << QStringList{QStringLiteral("Archivo: Vireluna-x.ips"), largo.left(30000)};
        // A valid header with nothing after the line break is not a two-part report, so it comes
        // back untouched, final line break included.
        QTest::newRow("una sola parte") << QString::fromUtf8(json(cabecera)) + u'\n'
                                        << QStringList{QStringLiteral("Archivo: Vireluna-x.ips"), QString::fromUtf8(json(cabecera)) + u'\n'};
    }
    void resumen()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperadas);
        // Compared line by line so that a failure points at the line that differs. The expected
        // list is joined and split again because some rows hold several lines in one entry.
        QCOMPARE(ReporteCierre::resumenDeFallo(QStringLiteral("Vireluna-x.ips"), texto).split(u'\n'),
                 esperadas.join(u'\n').split(u'\n'));
    }

    void eligeElInformeDeEsaSesion()
    {
        const QDateTime desde = kAhora.addSecs(-3600);
        // The limit is inclusive: this file is dated exactly on it, 20:07:04 for a session opened
        // at 20:07:09, and must be found. The one a second older must not be.
        escribirFallo(QStringLiteral("Vireluna-justo.crash"), "justo", desde.addSecs(-5));
        escribirFallo(QStringLiteral("Vireluna-antes.crash"), "antes", desde.addSecs(-6));
        const QDateTime limite = desde.addSecs(-5);
        QCOMPARE(ReporteCierre::informeDeFallo(limite, rutas::informesFallo()),
                 std::optional<QString>(QStringLiteral("Archivo: Vireluna-justo.crash\njusto")));
        // Newer ones win, but only with the program's name and a crash report's extension.
        escribirFallo(QStringLiteral("Vireluna-nuevo.hang"), "nuevo", desde.addSecs(60));
        // Three decoys, each newer than the .hang file and each breaking one rule: another
        // program's name, an extension that is not a crash report's, and the right name in lower
        // case.
        escribirFallo(QStringLiteral("Otro-mas-nuevo.crash"), "otro", desde.addSecs(120));
        escribirFallo(QStringLiteral("Vireluna-mas-nuevo.txt"), "txt", desde.addSecs(120));
        escribirFallo(QStringLiteral("vireluna-mas-nuevo.ips"), "minusculas", desde.addSecs(120));
        QCOMPARE(ReporteCierre::informeDeFallo(limite, rutas::informesFallo()),
                 std::optional<QString>(QStringLiteral("Archivo: Vireluna-nuevo.hang\nnuevo")));
        // The limit is one second past the newest files, so nothing qualifies. A folder that does
        // not exist gives the same empty result as one without matches.
        QCOMPARE(ReporteCierre::informeDeFallo(desde.addSecs(121), rutas::informesFallo()), std::nullopt);
        QCOMPARE(ReporteCierre::informeDeFallo(limite, m_hogar->en(QStringLiteral("no-hay"))), std::nullopt);
    }

    // --- The report --------------------------------------------------------------------------------
    void informeDeUnaMarcaVacia()
    {
        armarTodo();
        QStringList log;
        // 130 steps, ten more than the report keeps. They are written with a blank line between
        // them, so counting blank lines towards the 120 would leave only half the steps.
        for (int i = 0; i < 130; ++i)
            log << QStringLiteral("2026-05-04 20:00:00  paso %1").arg(i);
        // The last line carries a token in its address: the report must mask its value and leave
        // the parameter after it alone.
        log.last() = QStringLiteral("2026-05-04 20:00:00  GET /x?access_token=eyJ.abc&app=1");
        prueba::escribir(appSupport() + QStringLiteral("/acciones.log"), (log.join(QStringLiteral("\n\n")) + u'\n').toUtf8());
        // A marker with no fields still yields a report: the version reads "?" and the opening
        // time falls back to second 0 of the epoch.
        dejarMarca("{}");
        m_cierre->alArrancar();
        QVERIFY(m_cierre->pendiente());
        const QStringList lineas = m_cierre->pendiente()->split(u'\n');
        // The epoch is formatted here in local time instead of written out, since its text depends
        // on the time zone of the machine.
        QCOMPARE(lineas.at(0), QStringLiteral("La app se cerró sola. Sesión anterior: versión ?, abierta el ")
                                   + QDateTime::fromSecsSinceEpoch(0).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'.');
        QCOMPARE(lineas.at(1), QStringLiteral("Ahora: versión ") + informacion::version() + QStringLiteral(" · Linux · ")
                                   + QSysInfo::prettyProductName() + QStringLiteral(" · ") + equipo::maquina()
                                   + QStringLiteral(" · RAM ") + QString::number(equipo::ramGB()) + QStringLiteral(" GB"));
        // The line above compares ramGB() with itself and would accept a zero; this rules that
        // out.
        QVERIFY(equipo::ramGB() > 0);
        // Layout by index: 0 and 1 are the session and system lines, 2 is blank, 3 the heading, 4
        // to 123 the actions, 124 blank, and from 125 the crash section.
        QCOMPARE(lineas.mid(2, 2), (QStringList{QString(), QStringLiteral("== Últimas acciones ==")}));
        // The previous run's last 120 lines, empty ones dropped.
        QStringList esperadas = log.mid(10);
        esperadas.last() = QStringLiteral("2026-05-04 20:00:00  GET /x?access_token=…&app=1");
        QCOMPARE(lineas.mid(4, 120), esperadas);
        QCOMPARE(lineas.mid(124), (QStringList{QString(), QStringLiteral("== Informe de fallo de la app =="),
                                              QStringLiteral("No hay informe de fallo de esa sesión (puede que la forzaran a "
                                                             "cerrar, se colgara o la cerrara el sistema).")}));
        QCOMPARE(QString::fromUtf8(prueba::leer(guardado())), *m_cierre->pendiente());
    }

    // The report is limited to 58000 UTF-16 units, but a cut that would fall inside a surrogate
    // pair moves one unit on, so the character stays whole.
    void informeCortadoSinPartirUnCaracter()
    {
        armarTodo();
        // A log whose 58000th character is one of two UTF-16 units.
        const QString cabeza = m_reporte->armar(QJsonObject{}).section(QStringLiteral("== Últimas acciones =="), 0, 0)
                               + QStringLiteral("== Últimas acciones ==\n");
        // The filler ends one unit short of the limit. With a heading of 200 units there would be
        // 57799 a's, the first emoji would take units 58000 and 58001, and a plain cut would keep
        // just its first half.
        const qsizetype antes = cabeza.size();
        QString linea = QString(58000 - antes - 1, u'a') + QStringLiteral("🎧🎧 fin");
        prueba::escribir(appSupport() + QStringLiteral("/acciones.log"), linea.toUtf8());
        const QString informe = m_reporte->armar(QJsonObject{});
        QVERIFY(informe.startsWith(cabeza));
        QCOMPARE(informe.size(), 58000 + 1);
        QVERIFY(informe.endsWith(QStringLiteral("a🎧")));
        // Cutting again changes nothing, even though the text is one unit over the limit.
        QCOMPARE(equipo::primeros(informe, 58000), informe);
    }

    // --- Asking and sending ------------------------------------------------------------------------
    void preguntaSoloConSesionNormal()
    {
        armarTodo(false);
        dejarMarca("{\"version\":\"0.0.9\",\"inicio\":1}");
        m_cierre->alArrancar();
        QVERIFY(m_cierre->pendiente());
        // The same wait that brings up the question in mandar(); here nobody is signed in, so the
        // report stays pending without a question.
        m_reloj->avanzar(2500ms);
        QVERIFY(!m_reporte->preguntar());
        // Signing in during the run asks.
        m_secretos->poner(Llavero::servicio(), Llavero::cuenta(), "{\"access_token\":\"a\"}");
        // The link is undone before the report is destroyed, so the closing object is not left
        // pointing at it; then the report goes before the account it refers to.
        m_cierre->informe.conectar(nullptr);
        m_reporte.reset();
        m_cuenta.reset();
        // Reads are held before the account is built, so it starts without knowing whether there
        // is a session. In that state the report must not ask; the question comes once the read is
        // released and dentro() turns true.
        m_secretos->retenerLecturas();
        m_cuenta = std::make_unique<Cuenta>();
        m_reporte = std::make_unique<ReporteCierre>(*m_cierre, *m_cuenta, m_nucleo->avisos);
        m_cierre->informe.conectar(m_reporte.get());
        QVERIFY(!m_reporte->preguntar());
        m_secretos->soltarLecturas();
        QTRY_VERIFY(m_cuenta->dentro());
        QVERIFY(m_reporte->preguntar());
        // Asked once: a second call changes nothing.
        QSignalSpy cambios(m_reporte.get(), &ReporteCierre::preguntarChanged);
        m_reporte->quizasPreguntar();
        QCOMPARE(cambios.size(), 0);
    }

    void laSesionDePruebaNoPregunta()
    {
        // Set only while the objects are built, then removed so it cannot leak into later tests.
        // The account keeps its test state afterwards.
        qputenv("VRLN_TOKEN_PRUEBA", "prueba");
        armarTodo(false);
        qunsetenv("VRLN_TOKEN_PRUEBA");
        QVERIFY(m_cuenta->prueba() && m_cuenta->dentro());
        dejarMarca("{}");
        m_cierre->alArrancar();
        m_reloj->avanzar(2500ms);
        QVERIFY(!m_reporte->preguntar());
        // Only the question is suppressed: the report remains in memory and on disk.
        QVERIFY(m_cierre->pendiente());
        QVERIFY(QFile::exists(guardado()));
    }

    // "nota" is the text after a success and "aviso" the one after a failure, so each row fills
    // one and leaves the other empty. "queda" says whether the report survives the attempt.
    void mandar_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<bool>("queda");
        QTest::newRow("200") << 200 << QByteArray("{}") << QStringLiteral("Informe enviado. ¡Gracias! Lo revisamos.")
                             << QString() << false;
        QTest::newRow("500") << 500 << QByteArray("{}") << QString()
                             << QStringLiteral("No se pudo enviar el informe (error 500). Se vuelve a preguntar la próxima vez.")
                             << true;
        // A "message" in the answer replaces the general text with the error number, which the 500
        // row gets because its body is empty JSON.
        QTest::newRow("mensaje") << 403 << QByteArray("{\"message\":\"Cuenta vencida\"}") << QString()
                                 << QStringLiteral("Cuenta vencida") << true;
    }
    void mandar()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, nota);
        QFETCH(QString, aviso);
        QFETCH(bool, queda);
        m_servicio.ruta(QStringLiteral("POST"), kComentario, RespuestaFalsa::crudo(cuerpo, estado));
        armarTodo();
        dejarMarca("{\"version\":\"0.0.9\"}");
        m_cierre->alArrancar();
        m_reloj->avanzar(2500ms);
        QVERIFY(m_reporte->preguntar());
        // Copied before sending, because a successful send clears the pending text that the
        // request is compared with.
        const QString informe = *m_cierre->pendiente();
        m_reporte->mandar();
        // The question disappears at once, before any answer, and enviando() covers the time until
        // the answer arrives.
        QVERIFY(!m_reporte->preguntar());
        QVERIFY(m_reporte->enviando());
        QTRY_VERIFY(!m_reporte->enviando());
        const PeticionRecibida p = m_servicio.ultima(kComentario);
        // Each of the six fields is checked below, so a field added to the form makes this count
        // fail first.
        QCOMPARE(p.formulario.size(), 6);
        QCOMPARE(p.campo(QStringLiteral("tipo")), QStringLiteral("informe"));
        QCOMPARE(p.campo(QStringLiteral("mensaje")), QStringLiteral("AUTOMÁTICO: la app se cerró sola la última vez."));
        QCOMPARE(p.campo(QStringLiteral("informe")), informe);
        QCOMPARE(p.campo(QStringLiteral("version")), equipo::campoVersion());
        QCOMPARE(p.campo(QStringLiteral("sistema")), QStringLiteral("Linux · ") + QSysInfo::prettyProductName()
                                                         + QStringLiteral(" · ") + plataforma::nombreEquipo());
        QCOMPARE(p.campo(QStringLiteral("seccion")), QStringLiteral("Cierre inesperado"));
        QCOMPARE(m_nucleo->avisos.nota().value_or(QString()), nota);
        QCOMPARE(m_nucleo->avisos.aviso().value_or(QString()), aviso);
        // File and memory must agree: both gone after a success, both kept after a failure so the
        // next start can ask again.
        QCOMPARE(QFile::exists(guardado()), queda);
        QCOMPARE(m_cierre->pendiente().has_value(), queda);
    }

    void ahoraNoLoBorra()
    {
        armarTodo();
        dejarMarca("{}");
        m_cierre->alArrancar();
        QVERIFY(QFile::exists(guardado()));
        m_reporte->descartar();
        QVERIFY(!QFile::exists(guardado()));
        QVERIFY(!m_cierre->pendiente());
        // Never offered again.
        Cierre otra;
        // A second object over the same home plays the next start; neither the saved text nor the
        // marker may bring the discarded report back.
        otra.alArrancar();
        QVERIFY(!otra.pendiente());
    }

    // While a report is on its way, a new sign-in must not raise the question again, or the same
    // report could be sent twice.
    void unaEntradaMientrasSeEnviaNoPreguntaOtraVez()
    {
        m_servicio.ruta(QStringLiteral("POST"), kComentario, [](const PeticionRecibida&) {
            RespuestaFalsa r = RespuestaFalsa::crudo("{}", 500);
            // The answer is held by the service, which keeps the send open for as long as the test
            // needs.
            r.retener = true;
            return r;
        });
        armarTodo();
        dejarMarca("{}");
        m_cierre->alArrancar();
        m_reloj->avanzar(2500ms);
        m_reporte->mandar();
        // Waits until the request has really reached the service; only then is the new sign-in
        // tried in the middle of a send.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m_reporte->quizasPreguntar();
        QVERIFY(!m_reporte->preguntar());
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!m_reporte->enviando());
        QCOMPARE(m_servicio.recibidasEn(kComentario).size(), 1);
        // After the failed send a new sign-in may ask again.
        m_reporte->quizasPreguntar();
        QVERIFY(m_reporte->preguntar());
    }

    // --- A real crash ------------------------------------------------------------------------------
    void unFalloDejaSuInformeYLaSiguienteVezViaja()
    {
        // The crash happens in a separate process, since it would otherwise take the test program
        // down with it.
        QProcess ayudante;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // The helper gets the temporary home, so its marker, actions and crash file land where
        // this process looks for them. The test token is taken out so that it runs like a normal
        // start.
        entorno.insert(QStringLiteral("HOME"), m_hogar->ruta());
        entorno.remove(QStringLiteral("VRLN_TOKEN_PRUEBA"));
        ayudante.setProcessEnvironment(entorno);
        ayudante.start(QStringLiteral(AYUDANTE_FALLO), {});
        QVERIFY(ayudante.waitForFinished(prueba::kPlazoCuelgue));
        if (ayudante.exitStatus() == QProcess::NormalExit && ayudante.exitCode() == 3)
            QSKIP("AddressSanitizer keeps its own crash handler in this build");
        QCOMPARE(ayudante.exitStatus(), QProcess::CrashExit);
        const QStringList informes = QDir(rutas::informesFallo()).entryList({QStringLiteral("Vireluna-*.crash")}, QDir::Files);
        QCOMPARE(informes.size(), 1);
        const QString texto = QString::fromUtf8(prueba::leer(rutas::informesFallo() + u'/' + informes.first()));
        QVERIFY2(texto.contains(QStringLiteral("Señal: 11 (SIGSEGV)")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("ayudante_fallo")), qPrintable(texto));

        // The next start finds the marker the helper left, and its crash file.
        m_reloj.reset();
        // The helper ran on real time, so its files carry today's date and the clock must match.
        // The old clock is destroyed first: assigning directly would build the new one while the
        // old still existed and run the old destructor last.
        m_reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTime());
        armarTodo();
        m_cierre->alArrancar();
        QVERIFY(m_cierre->pendiente());
        const QString informe = *m_cierre->pendiente();
        // This test never writes that text itself, so finding it shows that the report took it
        // from the helper's run.
        QVERIFY2(informe.contains(QStringLiteral("a punto de fallar")), qPrintable(informe));
        QVERIFY2(informe.contains(QStringLiteral("Archivo: ") + informes.first()), qPrintable(informe));
        QVERIFY2(informe.contains(QStringLiteral("Señal: 11 (SIGSEGV)")), qPrintable(informe));
    }
};

VRLN_TEST_MAIN(TstReporteCierre)
#include "tst_reportecierre.moc"
