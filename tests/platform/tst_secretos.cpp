#include "platform/secretos.h"
#include "platform/secretossistema.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/secretos_memoria.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using plataforma::Secretos;
using plataforma::SecretosSistema;

class TstSecretos : public QObject
{
    Q_OBJECT

    // Unique to this run, so that parallel runs and the user's own items never meet.
    static QString servicioPrueba()
    {
        return QStringLiteral("com.vireluna.prueba.") + QString::number(QCoreApplication::applicationPid());
    }
    static QString cuentaPrueba() { return QStringLiteral("sesion"); }

    // Every byte value, NUL and bytes that are not UTF-8 included.
    static QByteArray binario(int tamano, int semilla)
    {
        QByteArray datos;
        for (int i = 0; i < tamano; ++i)
            datos.append(static_cast<char>((i * 37 + semilla) & 0xff));
        return datos;
    }

    static bool hecho(QCoro::Task<bool>&& tarea)
    {
        const auto r = prueba::terminar(std::move(tarea), 20'000);
        return r && *r;
    }
    // What a read answered once it ended; nothing also when it never ended.
    static std::optional<QByteArray> leido(QCoro::Task<Secretos::Lectura>&& tarea)
    {
        const auto r = prueba::terminar(std::move(tarea), 20'000);
        return r ? r->dato() : std::nullopt;
    }
    // How a read ended; no answer also when it never ended.
    static Secretos::Lectura::Estado estado(QCoro::Task<Secretos::Lectura>&& tarea)
    {
        const auto r = prueba::terminar(std::move(tarea), 20'000);
        return r ? r->estado : Secretos::Lectura::Estado::sinRespuesta;
    }

private Q_SLOTS:
    void cleanupTestCase()
    {
        // Leave nothing behind in the secret service, whatever failed above.
        const bool hijo = !qEnvironmentVariableIsEmpty("VRLN_SECRETOS_HIJO");
        if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !hijo) {
            SecretosSistema sistema;
            for (const QString& cuenta : {cuentaPrueba(), QStringLiteral("otra")})
                prueba::terminar(sistema.borrar(servicioPrueba(), cuenta));
        }
    }

    void instalarYRestaurar()
    {
        Secretos* sistema = &Secretos::actual();
        QVERIFY(dynamic_cast<SecretosSistema*>(sistema));
        {
            SecretosMemoria memoria;
            QCOMPARE(&Secretos::actual(), &memoria);
        }
        QCOMPARE(&Secretos::actual(), sistema);
        SecretosMemoria memoria;
        Secretos::instalar(nullptr);
        QCOMPARE(&Secretos::actual(), sistema);
    }

    void memoriaEscrituraFallidaConservaLoAnterior()
    {
        SecretosMemoria memoria;
        Secretos& s = Secretos::actual();
        const QString servicio = QStringLiteral("com.vireluna.app");
        const QString cuenta = cuentaPrueba();

        QVERIFY(!leido(s.leer(servicio, cuenta)));
        QVERIFY(hecho(s.guardar(servicio, cuenta, QByteArrayLiteral("vieja"))));
        memoria.fallarProximaEscritura();
        QVERIFY(!hecho(s.guardar(servicio, cuenta, QByteArrayLiteral("nueva"))));
        QCOMPARE(leido(s.leer(servicio, cuenta)).value_or(QByteArray()), QByteArrayLiteral("vieja"));
        QCOMPARE(memoria.dato(servicio, cuenta).value_or(QByteArray()), QByteArrayLiteral("vieja"));

        // Only that one write fails.
        QVERIFY(hecho(s.guardar(servicio, cuenta, QByteArrayLiteral("nueva"))));
        QCOMPARE(leido(s.leer(servicio, cuenta)).value_or(QByteArray()), QByteArrayLiteral("nueva"));
        QCOMPARE(memoria.escrituras(), 3);

        // A store out of reach reads nothing and changes nothing.
        memoria.fijarInalcanzable(true);
        QVERIFY(!leido(s.leer(servicio, cuenta)));
        QVERIFY(!hecho(s.guardar(servicio, cuenta, QByteArrayLiteral("otra"))));
        QVERIFY(!hecho(s.borrar(servicio, cuenta)));
        QCOMPARE(memoria.dato(servicio, cuenta).value_or(QByteArray()), QByteArrayLiteral("nueva"));
        memoria.fijarInalcanzable(false);

        QVERIFY(hecho(s.borrar(servicio, cuenta)));
        QVERIFY(!leido(s.leer(servicio, cuenta)));
        QVERIFY(hecho(s.borrar(servicio, cuenta)));
        QCOMPARE(memoria.cuantos(), 0);
    }

    // The real secret service of the test session (gnome-keyring under scripts/headless).
    void sistemaGuardaLeeReemplazaYBorra()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("No session bus (DBUS_SESSION_BUS_ADDRESS is unset), so no secret service; scripts/headless "
                  "provides one");
        Secretos& s = Secretos::actual();
        QVERIFY(dynamic_cast<SecretosSistema*>(&s));
        const QString servicio = servicioPrueba();
        const QString cuenta = cuentaPrueba();
        QVERIFY(hecho(s.borrar(servicio, cuenta)));
        // Told apart from a store that does not answer.
        QCOMPARE(estado(s.leer(servicio, cuenta)), Secretos::Lectura::Estado::ausente);

        const QByteArray primero = binario(300, 1);
        QVERIFY2(hecho(s.guardar(servicio, cuenta, primero)),
                 "the secret service refused the write: is a secret service (gnome-keyring) running and unlocked?");
        QCOMPARE(leido(s.leer(servicio, cuenta)).value_or(QByteArray()), primero);
        QCOMPARE(estado(s.leer(servicio, cuenta)), Secretos::Lectura::Estado::hallada);

        // Replaced in place, with a longer value.
        const QByteArray segundo = binario(4096, 7);
        QVERIFY(hecho(s.guardar(servicio, cuenta, segundo)));
        QCOMPARE(leido(s.leer(servicio, cuenta)).value_or(QByteArray()), segundo);

        // Another account of the same service is a separate item.
        const QString otra = QStringLiteral("otra");
        QVERIFY(hecho(s.guardar(servicio, otra, QByteArrayLiteral("{\"a\":1}"))));
        QVERIFY(hecho(s.borrar(servicio, cuenta)));
        QVERIFY(!leido(s.leer(servicio, cuenta)));
        QCOMPARE(leido(s.leer(servicio, otra)).value_or(QByteArray()), QByteArrayLiteral("{\"a\":1}"));
        QVERIFY(hecho(s.borrar(servicio, otra)));
        QVERIFY(!leido(s.leer(servicio, otra)));

        // Deleting what is not there succeeds.
        QVERIFY(hecho(s.borrar(servicio, cuenta)));
    }

    // The same store in a child process whose session bus is missing or never answers: it must
    // fail (at once, or when its bound passes), never crash or hang, and write the secret nowhere else.
    void sinBusFalla_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("direccion");
        QTest::newRow("socket inexistente") << QStringLiteral("falla") << QStringLiteral("unix:path=%1/no-hay-bus");
        QTest::newRow("sin direccion") << QStringLiteral("falla") << QString();
        QTest::newRow("bus mudo") << QStringLiteral("mudo") << QStringLiteral("unix:path=%1/bus-mudo");
    }

    void sinBusFalla()
    {
        QFETCH(QString, modo);
        QFETCH(QString, direccion);
        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        // Accepts connections and never says a word, as a bus that has stopped answering.
        QLocalServer mudo;
        if (modo == QStringLiteral("mudo"))
            QVERIFY(mudo.listen(carpeta.filePath(QStringLiteral("bus-mudo"))));

        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("VRLN_SECRETOS_HIJO"), modo);
        // No user bus socket in the runtime folder and no display to start a bus for.
        entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), carpeta.path());
        entorno.remove(QStringLiteral("DISPLAY"));
        entorno.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (direccion.isEmpty())
            entorno.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        else
            entorno.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), direccion.arg(carpeta.path()));

        QProcess hijo;
        hijo.setProcessEnvironment(entorno);
        hijo.setProgram(QCoreApplication::applicationFilePath());
        hijo.setArguments({QStringLiteral("hijoSinBus")});
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        hijo.start();
        QVERIFY(hijo.waitForStarted());
        // The event loop keeps running meanwhile, so the silent bus takes the child's connection.
        QDeadlineTimer limite(60'000);
        while (hijo.state() != QProcess::NotRunning && !limite.hasExpired())
            QTest::qWait(20);
        const bool acabo = hijo.state() == QProcess::NotRunning;
        if (!acabo) {
            hijo.kill();
            hijo.waitForFinished();
        }
        const QByteArray salida = hijo.readAll();
        QVERIFY2(acabo, salida.constData());
        QCOMPARE(hijo.exitStatus(), QProcess::NormalExit);
        QVERIFY2(hijo.exitCode() == 0, salida.constData());
        // It really ran, rather than skipping.
        QVERIFY2(salida.contains("PASS   : TstSecretos::hijoSinBus()"), salida.constData());
    }

    // Runs only as the child of sinBusFalla, which checks that it passed.
    void hijoSinBus()
    {
        const QString modo = qEnvironmentVariable("VRLN_SECRETOS_HIJO");
        if (modo.isEmpty())
            QSKIP("Runs only as the child process of sinBusFalla");
        const bool mudo = modo == QStringLiteral("mudo");
        constexpr qint64 limiteMs = 1'500;
        SecretosSistema s{std::chrono::milliseconds(limiteMs), std::chrono::milliseconds(limiteMs)};
        const QString servicio = servicioPrueba();
        const QString cuenta = cuentaPrueba();
        const QByteArray marca =
            QByteArrayLiteral("vrln-marca-secreta-") + QByteArray::number(QCoreApplication::applicationPid());

        // Without a bus the failure comes at once; a silent bus is given up when the bound passes.
        QElapsedTimer reloj;
        const auto aTiempo = [&] {
            const qint64 ms = reloj.elapsed();
            // Coarse timers may fire up to 5 % early.
            const bool bien = mudo ? ms >= limiteMs * 9 / 10 && ms < limiteMs + 3'000 : ms < limiteMs / 2;
            if (!bien)
                qWarning("took %lld ms", ms);
            return bien;
        };
        reloj.start();
        QCOMPARE(estado(s.leer(servicio, cuenta)), Secretos::Lectura::Estado::sinRespuesta);
        QVERIFY(aTiempo());
        reloj.restart();
        const auto guardado = prueba::terminar(s.guardar(servicio, cuenta, marca));
        QVERIFY2(guardado.has_value(), "the write never finished");
        QVERIFY(!*guardado);
        QVERIFY(aTiempo());
        reloj.restart();
        const auto borrado = prueba::terminar(s.borrar(servicio, cuenta));
        QVERIFY2(borrado.has_value(), "the delete never finished");
        QVERIFY(!*borrado);
        QVERIFY(aTiempo());
        QVERIFY(!leido(s.leer(servicio, cuenta)));

        // No plain-text fallback: the secret is in no file of the home, configuration or data folders.
        QCoreApplication::processEvents();
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            QDirIterator archivos(qEnvironmentVariable(variable), QDir::Files | QDir::Hidden,
                                  QDirIterator::Subdirectories);
            while (archivos.hasNext()) {
                QFile archivo(archivos.next());
                QVERIFY(archivo.open(QIODevice::ReadOnly));
                const QByteArray contenido = archivo.readAll();
                QVERIFY2(!contenido.contains(marca) && !contenido.contains(marca.toBase64()),
                         qPrintable(archivo.fileName()));
            }
        }
    }
};

VRLN_TEST_MAIN(TstSecretos)
#include "tst_secretos.moc"
