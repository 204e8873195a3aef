/*
 * Checks that with the no-network variable set, engine runs and web lookups end promptly with
 * empty results. A fake engine and a local server would record any call that got through, so each
 * test looks at the answer and then at those records. The variable and the replaced addresses are
 * set once, before the first test, while the home is new for each.
 */
#include "app/informacion.h"
#include "app/red.h"
#include "catalogue/cancionesmusica.h"
#include "catalogue/generosartista.h"
#include "catalogue/zenobra.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/motor_falso.h"
#include "support/servicio_falso.h"

#include <QTest>

// With "VRLN_SIN_RED=1" the engine, the music site and the genre lookup send nothing anywhere.
class TstMotorSinRed : public QObject
{
    Q_OBJECT
    ServicioFalso m_sitio;
    std::unique_ptr<HogarConNucleo> m_hogar;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("VRLN_SIN_RED", "1");
        QVERIFY(sinRedSimulada());
        QVERIFY(m_sitio.escuchar());
        // Both routes would answer, so a request that slipped out would be received and recorded.
        m_sitio.ruta(QStringLiteral("POST"), QStringLiteral("/youtubei/v1/search"), RespuestaFalsa());
        m_sitio.ruta(QStringLiteral("GET"), QStringLiteral("/search"), RespuestaFalsa());
        QJsonObject info = informacion::datos();
        // The other entries are kept; only the two service addresses now point at the local
        // server.
        info.insert(QStringLiteral("VRLNMusica"), m_sitio.url().toString());
        info.insert(QStringLiteral("VRLNGeneros"), m_sitio.url().toString());
        informacion::sustituir(info);
    }

    void init() { m_hogar = std::make_unique<HogarConNucleo>(); }
    void cleanup() { m_hogar.reset(); }

    void elMotorNoCorre()
    {
        MotorFalso motor;
        // Had the engine run, this text would come back instead of the empty string expected
        // below.
        motor.responder(QStringLiteral("search"), QJsonObject{{QStringLiteral("salida"), QStringLiteral("algo")}});
        const QStringList buscar{QStringLiteral("search"), QStringLiteral("salsa")};
        QCOMPARE(prueba::terminar(Zenobra::correr(buscar)), QString());
        QCOMPARE(prueba::terminar(Zenobra::ytdlp(QStringList{QStringLiteral("--version")})), QString());
        const auto video = prueba::terminar(Zenobra::videoBueno(QStringLiteral("AbCdEfGhIjK"), 720));
        // Two levels: the task must end, and its result must be that there is no video.
        QVERIFY(video && !*video);
        QVERIFY(motor.llamadas().isEmpty());
        // Programs that are not the engine still run (the installer's shell, checks).
        const QStringList eco{QStringLiteral("hola")};
        QCOMPARE(prueba::terminar(Zenobra::proceso(QStringLiteral("/bin/echo"), eco)), QStringLiteral("hola\n"));
    }

    void nadaSaleHaciaAfuera()
    {
        QVERIFY(!prueba::terminar(CancionesMusica::buscar(QStringLiteral("salsa"))).value_or(std::nullopt));
        const auto genero = prueba::terminar(GenerosArtista::preguntarApple(QStringLiteral("Shakira")));
        QVERIFY(genero && !*genero);
        GenerosArtista generos;
        // The lookup must still finish, though it learns nothing about the artist.
        QVERIFY(prueba::terminar(generos.asegurar(QStringLiteral("Shakira"))));
        QCOMPARE(generos.conocido(QStringLiteral("Shakira")), std::optional<QString>());
        // Gives a late request time to reach the server; an immediate check could miss it.
        QTest::qWait(50);
        QVERIFY(m_sitio.recibidas().isEmpty());
    }
};

VRLN_TEST_MAIN(TstMotorSinRed)
#include "tst_motor_sinred.moc"
