/*
 * Checks which addresses plataforma::abrirDireccion hands to the desktop, and where aLaPapelera
 * puts a file when XDG_DATA_HOME is unset. The address test runs once per table row against a fake
 * desktop that records what was opened. The trash test moves a real file in a temporary home, and
 * for that changes the environment and the current folder, both shared by the whole process.
 */
#include "platform/escritorio.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Addresses from outside reach the browser only when they are web addresses (or mail, where a
// screen asks for it); nothing else is handed to the system.
class TstEscritorio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void abrirDireccion_data()
    {
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<bool>("conCorreo");
        QTest::addColumn<bool>("abre");
        QTest::newRow("https") << "https://vireluna.com/membresia" << false << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/x" << false << true;
        QTest::newRow("mayúsculas") << "HTTPS://vireluna.com/" << false << true;
        // The scheme is a web one, but the three slashes leave the host empty and /etc/passwd as
        // the path.
        QTest::newRow("http sin host") << "http:///etc/passwd" << false << false;
        QTest::newRow("archivo") << "file:///etc/passwd" << false << false;
        QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false << false;
        QTest::newRow("esquema de un programa") << "vdj://cargar?x=1" << false << false;
        QTest::newRow("relativa") << "membresia" << false << false;
        QTest::newRow("correo sin pedirlo") << "mailto:dj@vireluna.com" << false << false;
        QTest::newRow("correo pedido") << "mailto:dj@vireluna.com" << true << true;
        QTest::newRow("correo vacío") << "mailto:" << true << false;
        QTest::newRow("archivo aunque se pida correo") << "file:///etc/passwd" << true << false;
    }
    void abrirDireccion()
    {
        QFETCH(QString, direccion);
        QFETCH(bool, conCorreo);
        QFETCH(bool, abre);
        EscritorioFalso escritorio;
        const QUrl url(direccion);
        QCOMPARE(plataforma::abrirDireccion(url, conCorreo), abre);
        // The record is checked as well as the result: a refused address must leave the list
        // empty.
        QCOMPARE(escritorio.abiertas, abre ? QList<QUrl>{url} : QList<QUrl>{});
    }

    // A home without its data folder yet: the file goes to the home's trash, never to a "files"
    // folder beside wherever the program happens to run.
    void papeleraSinCarpetaDeDatos()
    {
        HogarTemporal hogar;
        const QByteArray datosAntes = qgetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_HOME");
        QTemporaryDir trabajo;
        const QString antes = QDir::currentPath();
        // An empty current folder shows up a trash path resolved relative to it; the last check
        // finds the folder still empty.
        QVERIFY(QDir::setCurrent(trabajo.path()));
        const QString ruta = hogar.en(QStringLiteral("tema.mp3"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(!QFileInfo::exists(hogar.en(QStringLiteral(".local/share"))));

        const bool movido = plataforma::Escritorio::actual().aLaPapelera(ruta);
        // Restored before the checks, since a failing QVERIFY returns at once and later tests
        // would inherit the changed folder and environment.
        QDir::setCurrent(antes);
        qputenv("XDG_DATA_HOME", datosAntes);
        QVERIFY(movido);
        QVERIFY(!QFileInfo::exists(ruta));
        QVERIFY(QFileInfo::exists(hogar.en(QStringLiteral(".local/share/Trash/files/tema.mp3"))));
        QVERIFY(QDir(trabajo.path()).isEmpty());
    }
};

VRLN_TEST_MAIN(TstEscritorio)
#include "tst_escritorio.moc"
