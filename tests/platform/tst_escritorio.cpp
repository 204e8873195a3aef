#include "platform/escritorio.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"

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
        QCOMPARE(escritorio.abiertas, abre ? QList<QUrl>{url} : QList<QUrl>{});
    }
};

VRLN_TEST_MAIN(TstEscritorio)
#include "tst_escritorio.moc"
