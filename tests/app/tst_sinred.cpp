/*
 * Checks that one environment variable, set before the tests run, keeps the whole process off the
 * network. A local fake server has answers ready for the addresses used, so a request that did get
 * out would succeed and be recorded. The tests go from plain requests to the picture loader, then
 * to the network model and the widgets that follow it. They share the environment prepared once at
 * the start.
 */
#include "app/red.h"
#include "app/servicio.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/servicio_falso.h"
#include "ui/avisosinred.h"
#include "ui/cargadorimagenes.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// With "VRLN_SIN_RED=1" nothing is sent anywhere for the whole run.
class TstSinRed : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;

private Q_SLOTS:
    void initTestCase()
    {
        // Has to be set before the first call to sinRedSimulada(), because the value found then
        // holds for the rest of the process.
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
        // Runs twice, once with no fields at all and once with a single field "a" that has an
        // empty value.
        for (const auto& campos : {std::optional<Campos>(), std::optional<Campos>(Campos{{QStringLiteral("a"), {}}})}) {
            const auto r = prueba::terminar(pedir(QUrl(API() + QStringLiteral("/x")), campos));
            QVERIFY(r);
            QCOMPARE(r->estado, 0);
            QVERIFY(!r->cuerpo);
        }
        const auto fuera = prueba::terminar(pedir(QUrl(QStringLiteral("http://[::1]:9/feed"))));
        QCOMPARE(fuera->estado, 0);
        // Gives a request sent late the time to reach the server; an immediate check could pass
        // before it arrived.
        QTest::qWait(50);
        QVERIFY(m_servicio.recibidas().isEmpty());
    }

    // The shared picture loader (covers, avatars) fetches nothing either.
    void lasImagenesTampocoSalen()
    {
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/foto.png"), RespuestaFalsa());
        CargadorImagenes cargador(QString{});
        const QUrl foto = m_servicio.url(QStringLiteral("/foto.png"));
        cargador.pedir(foto);
        QVERIFY(!cargador.cargando(foto));
        QTest::qWait(100);
        QVERIFY(m_servicio.recibidasEn(QStringLiteral("/foto.png")).isEmpty());
    }

    void redQuedaApagadaTodaLaEjecucion()
    {
        // The program's own network model, watching the system as in the program.
        Red red(true);
        QVERIFY(!red.conectada());
        QSignalSpy vuelve(&red, &Red::volvioLaRed);
        // Off and on again is the change that would announce a returning network, yet neither the
        // state nor the signal may react.
        red.alCambiarRuta(true);
        red.alCambiarRuta(false);
        red.alCambiarRuta(true);
        QVERIFY(!red.conectada());
        QCOMPARE(vuelve.size(), 0);

        QWidget lista;
        auto* capa = new QVBoxLayout(&lista);
        auto* aviso = new AvisoSinRed(red, &lista);
        capa->addWidget(aviso);
        auto* fila = new QLabel(QStringLiteral("fila"), &lista);
        Tema t;
        t.id = QStringLiteral("1");
        grisSinRed(fila, t, red);
        capa->addWidget(fila);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        QVERIFY(aviso->isVisible());
        auto* efecto = qobject_cast<QGraphicsOpacityEffect*>(fila->graphicsEffect());
        // The row stays in the layout and is only dimmed, drawn at 40 % opacity.
        QVERIFY(efecto->isEnabled());
        QCOMPARE(efecto->opacity(), 0.4);
    }
};

VRLN_TEST_MAIN(TstSinRed)
#include "tst_sinred.moc"
