#include "app/cuenta.h"
#include "app/llavero.h"
#include "base/rutas.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// A run with test credentials from the environment never touches the secret store or the file
// shared with the DJ program's plugins.
class TstCuentaPrueba : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_servicio.escuchar());
        qputenv("VRLN_TOKEN_PRUEBA", "tok-prueba");
        qputenv("VRLN_API", m_servicio.url(QStringLiteral("/wp-json/vrln/v1")).toString().toUtf8());
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/wp-json/vrln/v1/x"), RespuestaFalsa());
    }

    void sesionDePrueba()
    {
        HogarTemporal hogar;
        RelojFalso reloj;
        SecretosMemoria secretos;
        secretos.poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"guardado\"}"));
        const QString compartido = rutas::soporteVDJ() + QStringLiteral("/Vireluna.tokens");

        Cuenta c;
        QVERIFY(c.prueba());
        QVERIFY(c.dentro());
        QCOMPARE(c.tokens().value(QStringLiteral("expires_in")).toInt(), 1800);
        QCOMPARE(secretos.lecturas(), 0);
        QVERIFY(!QFile::exists(compartido));

        // Past its lifetime the same token keeps going out: there is nothing to renew it with.
        reloj.avanzar(2000s);
        prueba::terminar(c.get(QStringLiteral("/x")));
        QCOMPARE(m_servicio.ultima().consulta.queryItemValue(QStringLiteral("access_token")),
                 QStringLiteral("tok-prueba"));

        // The heartbeat that fell due meanwhile has its answer before the account goes away.
        QTRY_VERIFY(!m_servicio.recibidasEn(QStringLiteral("/wp-json/vrln/v1/vdj/ping")).isEmpty());
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QSignalSpy fin(&c, &Cuenta::salidaTerminada);
        m_servicio.olvidarRecibidas();
        c.cerrarSesion();
        QTRY_COMPARE(fin.size(), 1);
        QVERIFY(!c.dentro());
        QVERIFY(m_servicio.recibidas().isEmpty());
        QCOMPARE(secretos.escrituras() + secretos.borrados() + secretos.lecturas(), 0);
        QVERIFY(secretos.dato(Llavero::servicio(), Llavero::cuenta()).has_value());
        QVERIFY(!QFile::exists(compartido));
    }
};

VRLN_TEST_MAIN(TstCuentaPrueba)
#include "tst_cuenta_prueba.moc"
