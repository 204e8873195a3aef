#include "app/red.h"
#include "app/servicio.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/servicio_falso.h"

#include <QTest>

// With "VRLN_SIN_RED=1" nothing is sent anywhere for the whole run.
class TstSinRed : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("VRLN_SIN_RED", "1");
        QVERIFY(m_servicio.escuchar());
        qputenv("VRLN_TOKEN_PRUEBA", "prueba");
        qputenv("VRLN_API", m_servicio.url(QStringLiteral("/wp-json/vrln/v1")).toString().toUtf8());
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/wp-json/vrln/v1/x"), RespuestaFalsa());
        m_servicio.ruta(QStringLiteral("POST"), QStringLiteral("/wp-json/vrln/v1/x"), RespuestaFalsa());
    }

    void nadaSaleYTodoEsCero()
    {
        QVERIFY(sinRedSimulada());
        // Read once: changing the environment later changes nothing.
        qputenv("VRLN_SIN_RED", "0");
        QVERIFY(sinRedSimulada());
        for (const auto& campos : {std::optional<Campos>(), std::optional<Campos>(Campos{{QStringLiteral("a"), {}}})}) {
            const auto r = prueba::terminar(pedir(QUrl(API() + QStringLiteral("/x")), campos));
            QVERIFY(r);
            QCOMPARE(r->estado, 0);
            QVERIFY(!r->cuerpo);
        }
        const auto fuera = prueba::terminar(pedir(QUrl(QStringLiteral("http://[::1]:9/feed"))));
        QCOMPARE(fuera->estado, 0);
        QTest::qWait(50);
        QVERIFY(m_servicio.recibidas().isEmpty());
    }
};

VRLN_TEST_MAIN(TstSinRed)
#include "tst_sinred.moc"
