/*
 * Checks the text of the diagnostic report that Informe builds, the removal of secrets from it,
 * and its delivery to the service, whether the user sends it or the engine check does so by
 * itself. Tests that need an Informe call armarTodo first, with or without a session, and then
 * place a fake engine, settings files or VirtualDJ folders in a temporary home. They read the
 * report as text, or the form that reached the local HTTP server. The clock is fixed, so the
 * printed time and the one-day limit can be checked to the second.
 */
#include "banco_informes.h"
#include "app/claves.h"
#include "app/cuenta.h"
#include "app/informacion.h"
#include "app/llavero.h"
#include "base/rutas.h"
#include "catalogue/ajustes.h"
#include "catalogue/motor.h"
#include "install/equipo.h"
#include "install/informe.h"
#include "support/archivos_prueba.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/motor_falso.h"
#include "support/nucleo_prueba.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"

#include <QDir>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;

namespace {
// Reports sent by hand and automatic ones both arrive at this path.
const QString kComentario = QStringLiteral("/wp-json/vrln/v1/app/comentario");
} // namespace

class TstInforme : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Informe is built from the account, the preferences and the settings, so cleanup releases it
    // first and then goes back through the rest, ending with the home.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<NucleoPrueba> m_nucleo;
    std::unique_ptr<SecretosMemoria> m_secretos;
    std::unique_ptr<Cuenta> m_cuenta;
    std::unique_ptr<Ajustes> m_ajustes;
    std::unique_ptr<Informe> m_informe;

    // Not part of init because the session is the test's choice, and because the tests of cola and
    // sinSecretos call static functions that need none of this.
    void armarTodo(bool dentro = true)
    {
        QVERIFY(armarCuenta(m_nucleo, m_secretos, m_cuenta, dentro));
        m_ajustes = std::make_unique<Ajustes>();
        m_informe = std::make_unique<Informe>(Informe::Entorno{*m_cuenta, m_nucleo->preferencias, *m_ajustes});
    }
    // Waits for the report. If it doesn't finish, the returned marker makes the comparisons fail
    // with a readable text instead of reading an empty optional.
    QString armar()
    {
        const auto r = prueba::terminar(m_informe->armar());
        return r.value_or(QStringLiteral("(sin terminar)"));
    }
    // Tells whether the reason's key is stored at all, not what time it holds.
    bool sellado(const QString& motivo) const
    {
        // The key takes a bare pointer into these bytes, so they are kept in a local that outlives
        // the call.
        const QByteArray nombre = Informe::claveAuto(motivo).toUtf8();
        return m_nucleo->preferencias.contiene(Clave<double>{nombre.constData(), 0.0});
    }
    // The search command line expected from Informe, script path first. The fake engine records
    // only what follows the script, hence the mid(1) where the two are compared.
    static QStringList busqueda()
    {
        return {Motor::ytp(), QStringLiteral("--source"), QStringLiteral("youtube"), QStringLiteral("--content"),
                QStringLiteral("both"), QStringLiteral("search"), Informe::consultaPrueba()};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        // A fixed UTC time lets sinMotor compare the header whole, with its seconds and its +0000
        // offset.
        m_reloj = std::make_unique<RelojFalso>(QDateTime(QDate(2026, 5, 4), QTime(21, 7, 9), Qt::UTC));
        m_servicio.olvidarRecibidas();
        // Set again for each test because enviar replaces this route with one that answers 502.
        m_servicio.ruta(QStringLiteral("POST"), kComentario, RespuestaFalsa::crudo("{}"));
    }
    void cleanup()
    {
        m_informe.reset();
        m_ajustes.reset();
        m_cuenta.reset();
        m_secretos.reset();
        m_nucleo.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    void colaDeUnArchivo_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        // How many pieces, split at line breaks, to keep from the end.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("menos líneas") << QByteArray("a\nb") << 5 << "a\nb";
        QTest::newRow("últimas") << QByteArray("1\n2\n3\n4") << 2 << "3\n4";
        // A final line break leaves an empty last piece, which counts.
        QTest::newRow("salto final") << QByteArray("1\n2\n3\n") << 2 << "3\n";
        // Bytes that aren't valid UTF-8 give the same text as a file that doesn't exist.
        QTest::newRow("no utf-8") << QByteArray("\xff\xfe") << 5 << "(no existe)";
    }
    void colaDeUnArchivo()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(int, n);
        QFETCH(QString, esperado);
        const QString ruta = m_hogar->en(QStringLiteral("f.txt"));
        prueba::escribir(ruta, contenido);
        QCOMPARE(Informe::cola(ruta, n), esperado);
        QCOMPARE(Informe::cola(m_hogar->en(QStringLiteral("no.txt")), n), QStringLiteral("(no existe)"));
    }

    void sinSecretos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // The key, the spacing and the quotes stay and only the value is replaced; max_height
        // isn't a secret and keeps its 720.
        QTest::newRow("json") << R"({"access_token": "eyJ.abc", "max_height": 720, "refresh_token":"r-1"})"
                              << R"({"access_token": "…", "max_height": 720, "refresh_token":"…"})";
        // "cookies_browser" and the capitalised "Password" are recognised too. An empty value is
        // replaced like a full one, so the report doesn't tell whether it was set.
        QTest::newRow("cookies vacías y password") << R"({"cookies_browser": "", "Password" : "x y z"})"
                                                   << R"({"cookies_browser": "…", "Password" : "…"})";
        // The escaped quote doesn't end the value: stopping there would leave the b behind.
        QTest::newRow("escapes") << "{\"secret\": \"a\\\"b\", \"ok\": \"c\"}" << "{\"secret\": \"…\", \"ok\": \"c\"}";
        // A bare number is replaced without adding quotes, so the result is text to be read and no
        // longer valid JSON.
        QTest::newRow("número") << R"({"gate_token": 12345, "n": 1})" << R"({"gate_token": …, "n": 1})";
        // In log lines a query value ends at the &, so app=1 survives, while an Authorization
        // header is blanked to the end of its line and no further.
        QTest::newRow("registro") << "21:00 GET /x?access_token=abc&app=1 ok\nAuthorization: Bearer zzz\nnada más"
                                  << "21:00 GET /x?access_token=…&app=1 ok\nAuthorization: …\nnada más";
        QTest::newRow("sin claves") << "search Bad Bunny: 25 resultados" << "search Bad Bunny: 25 resultados";
    }
    void sinSecretos()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(Informe::sinSecretos(texto), esperado);
    }

    // With neither engine nor session the report must still be complete, each section saying what
    // it didn't find.
    void sinMotor()
    {
        armarTodo(false);
        const QStringList lineas = armar().split(u'\n');
        QCOMPARE(lineas.at(0), QStringLiteral("Vireluna ") + informacion::version() + QStringLiteral(" · Linux · ")
                                   + QSysInfo::prettyProductName() + QStringLiteral(" · ") + equipo::maquina()
                                   + QStringLiteral(" · 2026-05-04 21:07:09 +0000"));
        // The middle of this line isn't compared; only its start and the session state at its end
        // are fixed.
        QVERIFY(lineas.at(1).startsWith(QStringLiteral("Equipo: ")));
        QVERIFY(lineas.at(1).endsWith(QStringLiteral(" · sesión abierta: no")));
        QCOMPARE(lineas.at(2), QStringLiteral("Carpetas: audio ") + m_ajustes->carpetaAudio() + QStringLiteral(" · video ")
                                   + m_ajustes->carpetaVideo() + QStringLiteral(" · por género ")
                                   + (m_ajustes->porGenero() ? QStringLiteral("true") : QStringLiteral("false")));
        const QStringList esperadas{
            QString(),
            QStringLiteral("== Motor de la Fonarium y la Cinarium =="),
            QStringLiteral("Carpeta: ") + Motor::carpeta() + QStringLiteral(" → NO EXISTE"),
            QStringLiteral("Contenido: —"),
            QStringLiteral("Python: NO ENCONTRADO"),
            QStringLiteral("config.json: (no existe)"),
            QStringLiteral("gate.json: (no existe)"),
            QStringLiteral("Sesión para el motor (Vireluna.tokens): NO existe"),
            QString(),
            QStringLiteral("-- ytp.log (últimas 60) --"),
            QStringLiteral("(no existe)"),
            QString(),
            QStringLiteral("== VirtualDJ =="),
            QStringLiteral("VirtualDJ en Wine: no"),
        };
        // Compares everything after the third line, so an extra section, such as an engine test
        // that shouldn't have run, fails as well.
        QCOMPARE(lineas.mid(3), esperadas);
    }

    void motorCalladoYPlugins()
    {
        armarTodo();
        MotorFalso motor;
        // The gate writes to both of its outputs, so the report can show how it joins them.
        motor.responder(QStringLiteral("gate"), QJsonObject{{QStringLiteral("salida"), QStringLiteral("puerta abierta\n")},
                                                            {QStringLiteral("error"), QStringLiteral("aviso de puerta\n")}});
        // The search writes only an error, with a token in it: the report has to call the output
        // empty and still blank the token in the error text.
        motor.responder(QStringLiteral("search"), QJsonObject{{QStringLiteral("error"), QStringLiteral("ERROR: sin red token=abc\n")}});
        prueba::escribir(Motor::carpeta() + QStringLiteral("/config.json"), "{\n  \"max_height\": 720,\n  \"cookies\": \"sid=1\"\n}\n");
        prueba::escribir(Motor::carpeta() + QStringLiteral("/gate.json"), R"({"access_token":"eyJ.x","vence":1})");
        // The content doesn't matter, since the report only says whether this file exists.
        prueba::escribir(rutas::soporteVDJ() + QStringLiteral("/Vireluna.tokens"), "{}");
        // VirtualDJ's two homes: one with 120 online sources, one without plugin folders.
        prueba::casaVDJ(rutas::soporteVDJ());
        // Numbers are padded to three digits, 7 becoming fuente007.dll, so that order by name
        // equals order by number.
        for (int i = 0; i < 120; ++i)
            prueba::escribir(rutas::soporteVDJ() + QStringLiteral("/Plugins64/OnlineSources/fuente%1.dll").arg(i, 3, 10, QLatin1Char('0')), "x");
        // Its name starts like a plugin folder but it holds no OnlineSources, and the expected
        // ending has no line for it.
        QDir().mkpath(rutas::soporteVDJ() + QStringLiteral("/PluginsSinFuentes"));
        prueba::casaVDJ(rutas::documentos() + QStringLiteral("/VirtualDJ"));

        const QString informe = armar();
        QVERIFY2(informe.contains(QStringLiteral("\nPython: ") + *Motor::python() + QStringLiteral("\nPython dice: Python 3.")),
                 qPrintable(informe));
        // The file texts go in whole, line breaks included. config.json ends with a break of its
        // own, which is why an empty line follows it, while gate.json has none and the next entry
        // comes right after.
        QVERIFY2(informe.contains(QStringLiteral("\nconfig.json: {\n  \"max_height\": 720,\n  \"cookies\": \"…\"\n}\n\ngate.json: "
                                                 "{\"access_token\":\"…\",\"vence\":1}\nSesión para el motor (Vireluna.tokens): existe\n")),
                 qPrintable(informe));
        // The gate's error output merged into its output; the search's read from its own pipe.
        QVERIFY2(informe.contains(QStringLiteral("\n\n-- ytp gate --\naviso de puerta\npuerta abierta\n")), qPrintable(informe));
        // An empty output gets an explanation in place of a blank, and the error text passes
        // through the same removal of secrets as the files.
        QVERIFY2(informe.contains(QStringLiteral("\n\n-- búsqueda como la hace el plugin --\nsalida: (VACÍA: esto es el «No "
                                                 "arrancó el motor»)\nerrores: ERROR: sin red token=…\n\nyt-dlp: \n")),
                 qPrintable(informe));
        // The report lists the first 90 names, fuente000 to fuente089, but gives the full count of
        // 120 in brackets.
        QStringList noventa;
        for (int i = 0; i < 90; ++i)
            noventa << QStringLiteral("fuente%1.dll").arg(i, 3, 10, QLatin1Char('0'));
        // Matching the end of the report shows that the second home adds its own line and nothing
        // after it. A failure prints just the last 400 characters.
        QVERIFY2(informe.endsWith(QStringLiteral("\nCarpeta: ") + rutas::soporteVDJ() + QStringLiteral("\n  Plugins64/OnlineSources (120): ")
                                  + noventa.join(QStringLiteral(", ")) + QStringLiteral("\nCarpeta: ") + rutas::documentos()
                                  + QStringLiteral("/VirtualDJ")),
                 qPrintable(informe.right(400)));
        // The engine ran as the plugin runs it: arguments, never a shell line.
        const QList<QStringList> llamadas = motor.llamadas();
        QCOMPARE(llamadas.size(), 2);
        QCOMPARE(llamadas.at(0), QStringList{QStringLiteral("gate")});
        QCOMPARE(llamadas.at(1), busqueda().mid(1));
    }

    void pythonSinScript()
    {
        armarTodo();
        MotorFalso motor;
        // The fake engine's Python stays and only its script goes. The report still gives the
        // Python version but skips the parts that need the script.
        QFile::remove(Motor::ytp());
        const QString informe = armar();
        QVERIFY(informe.contains(QStringLiteral("\nPython dice: Python 3.")));
        QVERIFY(!informe.contains(QStringLiteral("-- ytp gate --")));
        QVERIFY(!informe.contains(QStringLiteral("yt-dlp: ")));
    }

    // Holds the engine in the middle of its search and checks that the event loop keeps running
    // meanwhile.
    void armarNoBloqueaLaVentana()
    {
        armarTodo();
        MotorFalso motor;
        const QString marca = m_hogar->en(QStringLiteral("sigue"));
        // Makes the fake search wait until the marker file appears.
        motor.responder(QStringLiteral("search"), QJsonObject{{QStringLiteral("esperar"), marca}});
        int latidos = 0;
        QTimer latido;
        connect(&latido, &QTimer::timeout, this, [&latidos] { ++latidos; });
        latido.start(10);
        auto tarea = m_informe->armar();
        // The second call is the search, so from this point the report is waiting on an engine
        // that won't answer.
        QTRY_COMPARE(motor.llamadas().size(), 2);
        const int antes = latidos;
        // More than five further ticks of the 10 ms timer can only arrive if the event loop is
        // free, since the marker doesn't exist yet.
        QTRY_VERIFY(latidos > antes + 5);
        // Lets the search end, so that the report can finish and no engine process is left
        // waiting.
        prueba::escribir(marca, "");
        QVERIFY(prueba::terminar(std::move(tarea)).has_value());
    }

    void enviar()
    {
        armarTodo();
        const auto envio = prueba::terminar(m_informe->enviar(QStringLiteral("  no suena  "), false));
        // Two separate questions: the optional tells whether the call finished at all, and ok
        // whether the service accepted the report.
        QVERIFY(envio && envio->ok);
        const PeticionRecibida p = m_servicio.ultima(kComentario);
        // Five of the six fields are checked by name below; the count catches one added or lost.
        QCOMPARE(p.formulario.size(), 6);
        QCOMPARE(p.campo(QStringLiteral("tipo")), QStringLiteral("informe"));
        // The user's message is sent as typed, outer spaces included.
        QCOMPARE(p.campo(QStringLiteral("mensaje")), QStringLiteral("  no suena  "));
        QVERIFY(p.campo(QStringLiteral("informe")).startsWith(QStringLiteral("Vireluna ")));
        QCOMPARE(p.campo(QStringLiteral("seccion")), QStringLiteral("Informe"));
        QCOMPARE(p.campo(QStringLiteral("sistema")), equipo::campoSistema(true));

        // Takes the place of the route set in init, to see the HTTP status come through in the
        // message shown to the user.
        m_servicio.ruta(QStringLiteral("POST"), kComentario, RespuestaFalsa::crudo("{}", 502));
        const auto fallo = prueba::terminar(m_informe->enviar(QString(), false));
        QVERIFY(fallo && !fallo->ok);
        QCOMPARE(fallo->mensaje, std::optional<QString>(QStringLiteral("No se pudo enviar (error 502).")));
    }

    void enviarSinSesion()
    {
        armarTodo(false);
        const auto envio = prueba::terminar(m_informe->enviar(QString(), false));
        QVERIFY(envio && !envio->ok);
        QCOMPARE(envio->mensaje, std::optional<QString>(QStringLiteral("No se pudo enviar (error 401).")));
        // Nothing reached the server, so the 401 in the message is the app's own answer to having
        // no session.
        QVERIFY(m_servicio.recibidasEn(kComentario).isEmpty());
    }

    // --- The engine check --------------------------------------------------------------------------
    void chequeo_data()
    {
        QTest::addColumn<int>("motor");  // 0 none, 1 the fake answering `salida`
        QTest::addColumn<QString>("salida");
        QTest::addColumn<QString>("motivo");  // empty: no report
        QTest::newRow("sin motor") << 0 << QString() << Informe::kSinMotor;
        // Output made only of blanks counts as no answer.
        QTest::newRow("vacía") << 1 << QStringLiteral(" \n") << Informe::kNoContesta;
        // No tracks, but a stated reason of "pago": the engine works and the account is what's
        // lacking, so nothing is reported.
        QTest::newRow("pago") << 1 << QStringLiteral(R"({"tracks": [], "motivo": "pago"})") << QString();
        QTest::newRow("temas") << 1 << QStringLiteral(R"({"tracks": [{"id": "a_x"}]})") << QString();
        QTest::newRow("ninguno") << 1 << QStringLiteral(R"({"tracks": []})") << Informe::kSinResultados;
        // The engine's error is added to the reason but cut: 100 letters go in and 80 come out.
        QTest::newRow("ninguno con error")
            << 1 << QStringLiteral("{\"tracks\": [], \"error\": \"") + QString(100, u'e') + QStringLiteral("\"}")
            << Informe::kSinResultados + QStringLiteral(": ") + QString(80, u'e');
        // Text that isn't JSON counts as no results, and the text itself isn't added to the
        // reason.
        QTest::newRow("no es json") << 1 << QStringLiteral("Traceback") << Informe::kSinResultados;
    }
    void chequeo()
    {
        QFETCH(int, motor);
        QFETCH(QString, salida);
        QFETCH(QString, motivo);
        armarTodo();
        // Stays null in the row without an engine, so nothing is installed in the home and the
        // check finds none.
        std::unique_ptr<MotorFalso> falso;
        if (motor) {
            falso = std::make_unique<MotorFalso>();
            falso->responder(QStringLiteral("search"), QJsonObject{{QStringLiteral("salida"), salida}});
        }
        QSignalSpy enCamino(m_informe.get(), &Informe::automaticoEnCamino);
        QVERIFY(prueba::terminar(m_informe->chequeoMotor()));
        // value(0) gives an empty list if the engine was never called, so that case fails the
        // comparison instead of reading out of range.
        if (falso)
            QCOMPARE(falso->llamadas().value(0), busqueda().mid(1));
        if (motivo.isEmpty()) {
            QCOMPARE(enCamino.size(), 0);
            return;
        }
        // The signal has already been counted when the check returns, but the report is still on
        // its way, so its arrival is waited for.
        QCOMPARE(enCamino.size(), 1);
        QTRY_COMPARE(m_servicio.recibidasEn(kComentario).size(), 1);
        const PeticionRecibida p = m_servicio.ultima(kComentario);
        QCOMPARE(p.campo(QStringLiteral("mensaje")), QStringLiteral("AUTOMÁTICO: ") + motivo);
        QCOMPARE(p.campo(QStringLiteral("seccion")), QStringLiteral("Automático"));
        // The reason is stored along with the sending, which is what holds back a repeat on the
        // same day.
        QVERIFY(sellado(motivo));
    }

    void unoAlDiaPorMotivo()
    {
        armarTodo();
        // The key is a prefix plus the first 60 characters of the reason, which is why the text
        // breaks off at "plugin" with its parenthesis still open.
        QCOMPARE(Informe::claveAuto(Informe::kNoContesta),
                 QStringLiteral("autoInforme.El motor no contesta (es el «No arrancó el motor» del plugin"));
        QVERIFY(m_informe->automatico(Informe::kNoContesta));
        QVERIFY(!m_informe->automatico(Informe::kNoContesta));
        // Another reason has its own day.
        QVERIFY(m_informe->automatico(Informe::kSinResultados));
        // One second short of 24 hours. The clock started at 21:07, so midnight has passed and the
        // reason is still refused: the day runs from the last report, not by the calendar. The
        // next second makes 86400 and opens it again.
        m_reloj->avanzar(86399s);
        QVERIFY(!m_informe->automatico(Informe::kNoContesta));
        m_reloj->avanzar(1s);
        QVERIFY(m_informe->automatico(Informe::kNoContesta));
        // The same first 60 characters share the key.
        const QString largo = Informe::kSinResultados + QStringLiteral(": ") + QString(30, u'x');
        QVERIFY(m_informe->automatico(largo + QStringLiteral("uno")));
        QVERIFY(!m_informe->automatico(largo + QStringLiteral("dos")));
        // Four were accepted: two for kNoContesta, one for kSinResultados and one for the long
        // reason. The refused calls must have sent nothing.
        QTRY_COMPARE(m_servicio.recibidasEn(kComentario).size(), 4);
    }

    void apagadoOSinSesionNadaNiSello_data()
    {
        QTest::addColumn<bool>("dentro");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("apagado") << true << false;
        QTest::newRow("sin sesión") << false << true;
    }
    // Either condition alone is enough to hold the report back: the setting switched off with a
    // session open, or no session with the setting on.
    void apagadoOSinSesionNadaNiSello()
    {
        QFETCH(bool, dentro);
        QFETCH(bool, permitido);
        armarTodo(dentro);
        m_nucleo->preferencias.fijar(claves::informesAuto, permitido);
        QVERIFY(!m_informe->automatico(Informe::kSinMotor));
        // No key is stored for a refused report, so the same reason can still go out that day once
        // the setting or the session allows it.
        QVERIFY(!sellado(Informe::kSinMotor));
        // Accepted reports arrive a little after the call, so the event loop gets time to deliver
        // one before its absence is checked.
        QTest::qWait(100);
        QVERIFY(m_servicio.recibidasEn(kComentario).isEmpty());
    }
};

VRLN_TEST_MAIN(TstInforme)
#include "tst_informe.moc"
