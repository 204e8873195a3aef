/*
 * Runs the service client against two local servers: m_servicio plays the service, at the address
 * placed in VRLN_API, and m_afuera plays an unrelated host. Requests to the service go through two
 * shared objects: TurnosServidor, which lets four run at once, and FrenoServidor, which answers in
 * the server's place for a while after a refusal. Both outlive a test, so init resets the brake
 * and cleanup waits until the turns are free. The brake's waits are crossed by moving RelojFalso,
 * not by sleeping. Further tests cover the parsing of bodies and the identifier of the machine.
 */
#include "app/servicio.h"
#include "base/rutas.h"
#include "platform/maquina.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"
#include "support/servidor_bajadas.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>
#include <QTest>

#include <vector>

using namespace std::chrono_literals;

// Needed by the column of optional bodies in dicDeCuerpos_data.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {
// Goes through dic, so a reply with no body, or with one that is not a JSON object, gives an empty
// string.
QString mensaje(const Respuesta& r)
{
    return dic(r.cuerpo).value(QStringLiteral("message")).toString();
}
}

class TstServicio : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    ServicioFalso m_afuera;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;

    // Asks API() on each call, so it follows VRLN_API. The path must bring its own leading slash.
    QUrl enServicio(const QString& ruta) const { return QUrl(API() + ruta); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_servicio.escuchar());
        if (!m_afuera.escuchar(QHostAddress::LocalHostIPv6))
            QSKIP("no IPv6 loopback for the outside host");
        // VRLN_API is only heeded while this variable is set, as baseYDominio shows, so both are
        // needed to reach the local server.
        qputenv("VRLN_TOKEN_PRUEBA", "prueba");
        qputenv("VRLN_API", m_servicio.url(QStringLiteral("/wp-json/vrln/v1")).toString().toUtf8());
    }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        // A wait or a count of refusals left by the previous test would change the answers in this
        // one.
        FrenoServidor::shared().reiniciar();
        m_servicio.olvidarRecibidas();
        m_afuera.olvidarRecibidas();
    }

    void cleanup()
    {
        // A held reply keeps its turn taken. The replies are released first, and then all four
        // turns must come back, or the next test would start with fewer.
        m_servicio.soltarRetenidas();
        m_afuera.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_reloj.reset();
        m_hogar.reset();
    }

    void baseYDominio()
    {
        QCOMPARE(API(), m_servicio.url(QStringLiteral("/wp-json/vrln/v1")).toString());
        QCOMPARE(dominioServicio(), QStringLiteral("127.0.0.1"));
        // Port 1 is not the local server's port, and the address still belongs to the service.
        QVERIFY(esDelServicio(QUrl(QStringLiteral("http://127.0.0.1:1/x"))));
        QVERIFY(!esDelServicio(m_afuera.url(QStringLiteral("/x"), QStringLiteral("::1"))));
        QVERIFY(!esDelServicio(QUrl(QStringLiteral("file:///tmp/x"))));

        // Without test credentials the developer's overrides are ignored.
        qunsetenv("VRLN_TOKEN_PRUEBA");
        QCOMPARE(API(), QStringLiteral("https://vireluna.com/wp-json/vrln/v1"));
        QCOMPARE(appSupport(), m_hogar->ruta() + QStringLiteral("/Library/Application Support/Vireluna"));
        qputenv("VRLN_TOKEN_PRUEBA", "prueba");
        // The override is used as the complete folder, with no program name added to it. The check
        // on exists() shows that asking for the path does not create it.
        qputenv("VRLN_APPSUPPORT", m_hogar->en(QStringLiteral("otra")).toUtf8());
        QCOMPARE(appSupport(), m_hogar->en(QStringLiteral("otra")));
        QVERIFY(!QDir(appSupport()).exists());
        qunsetenv("VRLN_APPSUPPORT");
    }

    void getLlevaAgenteYDevuelveCuerpo()
    {
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/wp-json/vrln/v1/dj/me"),
                        RespuestaFalsa::json({{QStringLiteral("nombre"), QStringLiteral("DJ Uno")}}));
        // The route was registered without the query, which the server hands over apart from the
        // path.
        const auto r = prueba::terminar(pedir(enServicio(QStringLiteral("/dj/me?app=1"))));
        QVERIFY(r);
        QCOMPARE(r->estado, 200);
        QCOMPARE(dic(r->cuerpo).value(QStringLiteral("nombre")).toString(), QStringLiteral("DJ Uno"));
        const auto p = m_servicio.ultima();
        QCOMPARE(p.metodo, QStringLiteral("GET"));
        QCOMPARE(p.consulta.queryItemValue(QStringLiteral("app")), QStringLiteral("1"));
        QCOMPARE(QString::fromUtf8(p.cabeceras.value("user-agent")), UA());
        // Fixes the length as well, so a change of UA() that makes it longer or shorter is noticed
        // here.
        QCOMPARE(UA().size(), 126);
        QVERIFY(p.cuerpo.isEmpty());
    }

    void erroresDevuelvenCuerpo()
    {
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/wp-json/vrln/v1/x"),
                        RespuestaFalsa::json({{QStringLiteral("code"), QStringLiteral("device_removed")}}, 401));
        // An HTTP error is still an answer: the caller gets its status and its body, and can read
        // the code that explains the 401.
        const auto r = prueba::terminar(pedir(enServicio(QStringLiteral("/x"))));
        QVERIFY(r);
        QCOMPARE(r->estado, 401);
        QCOMPARE(dic(r->cuerpo).value(QStringLiteral("code")).toString(), QStringLiteral("device_removed"));
    }

    void sinConexionEsCero()
    {
        // Port 1 of the loopback: nobody listens there.
        const auto r = prueba::terminar(pedir(QUrl(QStringLiteral("http://127.0.0.1:1/nada"))));
        QVERIFY(r);
        // Status 0 stands for no HTTP answer. The body is absent, not merely empty, and the brake
        // stays off because the server refused nothing.
        QCOMPARE(r->estado, 0);
        QVERIFY(!r->cuerpo);
        QVERIFY(!FrenoServidor::shared().activo());
    }

    // The host itself or a name under it; a host that merely ends with the same letters is not.
    void esDelServicioSoloSuDominio_data()
    {
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<bool>("es");
        QTest::newRow("el dominio") << "https://vireluna.com/x" << true;
        QTest::newRow("subdominio") << "https://cdn.vireluna.com/x" << true;
        QTest::newRow("mayúsculas") << "https://CDN.Vireluna.COM/x" << true;
        QTest::newRow("pegado delante") << "https://evilvireluna.com/x" << false;
        // The service's name is only the front of this host, which really lies under evil.net.
        QTest::newRow("detrás otro dominio") << "https://vireluna.com.evil.net/x" << false;
        // Here the name is in the path and the host is empty.
        QTest::newRow("sin host") << "file:///vireluna.com" << false;
    }
    void esDelServicioSoloSuDominio()
    {
        QFETCH(QString, direccion);
        QFETCH(bool, es);
        // The rows need the real domain, so the address is swapped just for the question. It is
        // put back before QCOMPARE, which leaves the function when it fails and would leave the
        // later tests pointed at the real service.
        qputenv("VRLN_API", "https://vireluna.com/wp-json/vrln/v1");
        const bool resultado = esDelServicio(QUrl(direccion));
        qputenv("VRLN_API", m_servicio.url(QStringLiteral("/wp-json/vrln/v1")).toString().toUtf8());
        QCOMPARE(resultado, es);
    }

    // A transfer cut short is no answer: status 0, no body, and the brake is not told (a 429 that
    // broke off does not hold the service back).
    void transferenciaCortadaEsCero_data()
    {
        QTest::addColumn<int>("estado");
        QTest::newRow("200") << 200;
        QTest::newRow("429") << 429;
    }
    void transferenciaCortadaEsCero()
    {
        QFETCH(int, estado);
        ServidorBajadas archivos;
        QVERIFY(archivos.escuchar());
        // If this server did not count as the service, the brake would have no part in the request
        // and the last check would prove nothing.
        QVERIFY(esDelServicio(archivos.url(QStringLiteral("/cortada"))));
        // The reply is to have 1000 bytes and breaks off at 20, after the status has been sent.
        // That is why the 429 row could reach the brake if the status alone were enough.
        archivos.servir(QStringLiteral("/cortada"), {.tamano = 1000, .estado = estado, .cortarEn = 20});
        const auto r = prueba::terminar(pedir(archivos.url(QStringLiteral("/cortada"))));
        QVERIFY(r);
        QCOMPARE(r->estado, 0);
        QVERIFY(!r->cuerpo);
        QVERIFY(!FrenoServidor::shared().activo());
    }

    // A reply past the size cap is not read, whether its size is announced or not.
    void respuestaDemasiadoGrande_data()
    {
        QTest::addColumn<bool>("conLargo");
        QTest::newRow("anunciada") << true;
        QTest::newRow("sin anunciar") << false;
    }
    void respuestaDemasiadoGrande()
    {
        QFETCH(bool, conLargo);
        ServidorBajadas archivos;
        QVERIFY(archivos.escuchar());
        // One byte over the cap is the smallest size that has to be refused.
        archivos.servir(QStringLiteral("/grande"), {.tamano = kTopeRespuesta + 1, .conLargo = conLargo});
        // Given a longer limit because, when the size is not announced, the excess shows only
        // after the whole cap has been transferred.
        const auto r = prueba::terminar(pedir(archivos.url(QStringLiteral("/grande"))), 60'000);
        QVERIFY(r);
        QCOMPARE(r->estado, 0);
        // Unlike a failed connection, this status 0 does carry a body, with a message that the
        // program itself writes.
        QCOMPARE(mensaje(*r), QStringLiteral("La respuesta del servidor pasa de 32 MB; no se leyó."));
        QVERIFY(!FrenoServidor::shared().activo());
    }

    void formularioSeDecodificaIgual()
    {
        m_servicio.ruta(QStringLiteral("POST"), QStringLiteral("/wp-json/vrln/v1/oauth/token"), RespuestaFalsa());
        // The fields hold what a form could confuse: "&" and "=" separate fields, "+" stands for a
        // space, and a literal "%20" must come back as those three characters. An empty value must
        // keep its key.
        const Campos campos{
            {QStringLiteral("a&b"), QStringLiteral("1=2")},
            {QStringLiteral("mas"), QStringLiteral("x+y z")},
            {QStringLiteral("acento"), QStringLiteral("Canción ñ 🎤")},
            {QStringLiteral("vacio"), QString()},
            {QStringLiteral("raros"), QStringLiteral("%20;/?#[]@!$'()*,~")},
        };
        // Passing fields is what turns the request into a POST.
        const auto r = prueba::terminar(pedir(enServicio(QStringLiteral("/oauth/token")), campos));
        QVERIFY(r);
        QCOMPARE(r->estado, 200);
        const auto p = m_servicio.ultima();
        QCOMPARE(p.metodo, QStringLiteral("POST"));
        QCOMPARE(p.cabeceras.value("content-type"), QByteArrayLiteral("application/x-www-form-urlencoded"));
        // Compares the decoded fields and not the raw bytes, so what counts is that the server
        // reads back what was sent.
        QCOMPARE(p.formulario, campos);
        QCOMPARE(codificarFormulario({}), QByteArray());
    }

    // Sends five requests whose replies are held back, so that the first four keep their turns and
    // the fifth has to wait in the queue.
    void cuatroALaVezEnOrden()
    {
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/wp-json/vrln/v1/lento"), [](const PeticionRecibida&) {
            RespuestaFalsa r;
            r.retener = true;
            return r;
        });
        // Given its full size at once, because each coroutine keeps a reference to its element and
        // growing the vector would move them.
        std::vector<std::optional<Respuesta>> resultados(5);
        for (int i = 0; i < 5; ++i) {
            // The lambda captures nothing on purpose: the lambda object is gone after this
            // statement while its coroutine is still suspended, so captures would dangle.
            // Parameters live in the coroutine's own frame, and url is taken by value for the same
            // reason.
            [](std::optional<Respuesta>& destino, QUrl url) -> QCoro::Task<> {
                destino = co_await pedir(url);
            }(resultados[i], enServicio(QStringLiteral("/lento?n=%1").arg(i)));
        }
        QTRY_COMPARE(m_servicio.retenidas(), 4);
        // Leaves time for a fifth request to slip through; the count must still be 4 afterwards.
        QTest::qWait(100);
        QTRY_COMPARE(m_servicio.retenidas(), 4);
        QCOMPARE(TurnosServidor::shared().esperando(), 1);

        // Another host is never limited, even while the service's four turns are taken.
        const auto fuera = prueba::terminar(pedir(m_afuera.url(QStringLiteral("/feed"), QStringLiteral("::1"))));
        QVERIFY(fuera);
        QCOMPARE(fuera->estado, 404);
        QCOMPARE(QString::fromUtf8(m_afuera.ultima().cabeceras.value("user-agent")), UA());

        // Releasing one reply frees one turn. Request 0 must be the one that ends, and the waiting
        // request then brings the total received to 5.
        m_servicio.soltarRetenidas(1);
        QTRY_VERIFY(resultados[0].has_value());
        QTRY_COMPARE(m_servicio.recibidas().size(), 5);
        // The fifth is the one that went out last.
        QCOMPARE(m_servicio.ultima().consulta.queryItemValue(QStringLiteral("n")), QStringLiteral("4"));
        m_servicio.soltarRetenidas();
        for (auto& r : resultados)
            QTRY_VERIFY(r.has_value());
        QCOMPARE(TurnosServidor::shared().libres(), 4);
    }

    // Follows one brake of 120 s from the refusal to its end. The server's count of requests shows
    // which answers came from it and which were made by the brake.
    void frenoConRetryAfter()
    {
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/wp-json/vrln/v1/x"), [](const PeticionRecibida&) {
            RespuestaFalsa r = RespuestaFalsa::json({{QStringLiteral("message"), QStringLiteral("lleno")}}, 429);
            r.cabeceras = {{"Retry-After", "120"}};
            return r;
        });
        auto r = prueba::terminar(pedir(enServicio(QStringLiteral("/x"))));
        QCOMPARE(r->estado, 429);
        QCOMPARE(mensaje(*r), QStringLiteral("lleno"));
        // This 429 came from the server, so it keeps the server's own message and is not marked as
        // the brake's.
        QVERIFY(!r->delFreno);
        QCOMPARE(m_servicio.recibidas().size(), 1);

        // From now on the brake answers here, at once, and its number counts down; its answer says
        // that nothing was sent.
        r = prueba::terminar(pedir(enServicio(QStringLiteral("/x"))));
        QCOMPARE(r->estado, 429);
        QVERIFY(r->delFreno);
        QCOMPARE(mensaje(*r), QStringLiteral("El servidor de Vireluna está ocupado. Vuelvo a intentar en 120 s."));
        m_reloj->avanzar(30s);
        // The brake holds back a POST as well as a GET. After 30 s of the 120, it announces 90.
        r = prueba::terminar(pedir(enServicio(QStringLiteral("/x")), Campos{{QStringLiteral("a"), QStringLiteral("b")}}));
        QCOMPARE(r->estado, 429);
        QCOMPARE(mensaje(*r), QStringLiteral("El servidor de Vireluna está ocupado. Vuelvo a intentar en 90 s."));
        // 30 + 89.5 s have passed, so 0.5 s remain. The message rounds that up to 1, so it does
        // not announce 0 s while the brake still holds.
        m_reloj->avanzar(89s + 500ms);
        r = prueba::terminar(pedir(enServicio(QStringLiteral("/x"))));
        QCOMPARE(mensaje(*r), QStringLiteral("El servidor de Vireluna está ocupado. Vuelvo a intentar en 1 s."));
        QCOMPARE(m_servicio.recibidas().size(), 1);

        // Other hosts go out normally meanwhile.
        r = prueba::terminar(pedir(m_afuera.url(QStringLiteral("/x"), QStringLiteral("::1"))));
        QCOMPARE(r->estado, 404);
        QCOMPARE(m_afuera.recibidas().size(), 1);

        // Brings the time to exactly 120 s, when the brake must already be off. The next request
        // then reaches the server, which makes two received in all.
        m_reloj->avanzar(500ms);
        QVERIFY(!FrenoServidor::shared().activo());
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/wp-json/vrln/v1/x"), RespuestaFalsa());
        r = prueba::terminar(pedir(enServicio(QStringLiteral("/x"))));
        QCOMPARE(r->estado, 200);
        QCOMPARE(m_servicio.recibidas().size(), 2);
    }

    // With no usable Retry-After the wait starts at 30 s and doubles with each refusal up to 600:
    // after 480 the next would be 960, and is cut. An expected wait of 0 means that the brake is
    // off.
    void esperasDelFreno_data()
    {
        QTest::addColumn<QList<int>>("estados");
        QTest::addColumn<QList<QByteArray>>("retryAfter");
        QTest::addColumn<QList<int>>("esperas");
        // Each refusal arrives after the previous brake ended.
        QTest::newRow("seis 503 y un septimo")
            << QList<int>{503, 503, 503, 503, 503, 503, 503} << QList<QByteArray>{}
            << QList<int>{30, 60, 120, 240, 480, 600, 600};
        // A wait requested by the server has its own cap, 900 s, above the 600 s of the program's
        // own waits.
        QTest::newRow("retry after grande se corta") << QList<int>{429} << QList<QByteArray>{"5000"} << QList<int>{900};
        // A 508 brakes too, and a Retry-After of zero is not taken as leave to retry at once: the
        // wait is the usual 30 s.
        QTest::newRow("retry after cero") << QList<int>{508} << QList<QByteArray>{"0"} << QList<int>{30};
        QTest::newRow("retry after vacio") << QList<int>{429} << QList<QByteArray>{""} << QList<int>{30};
        QTest::newRow("retry after fecha")
            << QList<int>{429} << QList<QByteArray>{"Wed, 21 Oct 2026 07:28:00 GMT"} << QList<int>{30};
        // The leading space keeps the value from being read as a number, so the usual 30 s apply
        // and not 120.
        QTest::newRow("retry after con espacio") << QList<int>{429} << QList<QByteArray>{" 120"} << QList<int>{30};
        // A decimal is accepted. The expected 3 is 2.5 after the test's own rounding up.
        QTest::newRow("retry after decimal") << QList<int>{429} << QList<QByteArray>{"2.5"} << QList<int>{3};
        // The 200 clears the count, so the next refusal waits 30 s. Without it, the fourth refusal
        // would wait 240.
        QTest::newRow("200 tras tres golpes reinicia") << QList<int>{429, 429, 429, 200, 429} << QList<QByteArray>{}
                                                       << QList<int>{30, 60, 120, 0, 30};
        QTest::newRow("401 tambien reinicia") << QList<int>{503, 401, 503} << QList<QByteArray>{}
                                              << QList<int>{30, 0, 30};
        // A 500 leaves the count as it was, so the second 429 waits 60 s, as a second refusal in a
        // row does.
        QTest::newRow("500 ni frena ni reinicia") << QList<int>{429, 500, 429} << QList<QByteArray>{}
                                                  << QList<int>{30, 0, 60};
        QTest::newRow("cero ni frena ni reinicia") << QList<int>{503, 0, 503} << QList<QByteArray>{}
                                                   << QList<int>{30, 0, 60};
    }
    void esperasDelFreno()
    {
        QFETCH(QList<int>, estados);
        QFETCH(QList<QByteArray>, retryAfter);
        QFETCH(QList<int>, esperas);
        auto& freno = FrenoServidor::shared();
        for (int i = 0; i < estados.size(); ++i) {
            std::optional<QByteArray> ra;
            // Past the end of the list the header is absent (nullopt), which is not the same input
            // as the empty header of one of the rows.
            if (i < retryAfter.size())
                ra = retryAfter[i];
            freno.anotar(estados[i], ra);
            const auto quedan = freno.activo();
            QCOMPARE(quedan ? qRound(std::ceil(*quedan)) : 0, esperas[i]);
            // Rounded up to a whole millisecond so the brake has surely ended. With a fraction
            // left, the next refusal would arrive during the brake, which does not lengthen it.
            if (quedan)
                m_reloj->avanzar(std::chrono::milliseconds(qint64(std::ceil(*quedan * 1000))));
        }
    }

    void rechazoDuranteElFrenoNoLoAlarga()
    {
        auto& freno = FrenoServidor::shared();
        freno.anotar(429, QByteArray("60"));
        m_reloj->avanzar(10s);
        // A refusal of a request sent before the brake engaged.
        freno.anotar(503, QByteArray("600"));
        // 60 less the 10 s passed leaves 50; the 600 asked for by the late refusal is ignored.
        QCOMPARE(qRound(*freno.activo()), 50);
        // A success while it holds clears the strikes but leaves the end where it was.
        freno.anotar(200, std::nullopt);
        QCOMPARE(qRound(*freno.activo()), 50);
        m_reloj->avanzar(50s);
        freno.anotar(429, std::nullopt);
        // The wait is 30 s because the 200 cleared the earlier refusals; with one still counted,
        // it would be 60.
        QCOMPARE(qRound(*freno.activo()), 30);
    }

    // Whatever is not a JSON object gives an empty one, so a caller can look up a key without
    // first checking the body. A key whose value is null still counts, hence 3 in the first row.
    void dicDeCuerpos_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("cuerpo");
        QTest::addColumn<int>("claves");
        QTest::newRow("objeto") << std::optional<QByteArray>("{\"a\":1,\"b\":[1],\"c\":null}") << 3;
        QTest::newRow("lista") << std::optional<QByteArray>("[{\"a\":1}]") << 0;
        QTest::newRow("vacio") << std::optional<QByteArray>(QByteArray()) << 0;
        QTest::newRow("ninguno") << std::optional<QByteArray>() << 0;
        QTest::newRow("no json") << std::optional<QByteArray>("<html>") << 0;
    }
    void dicDeCuerpos()
    {
        QFETCH(std::optional<QByteArray>, cuerpo);
        QFETCH(int, claves);
        QCOMPARE(::dic(cuerpo).size(), claves);
    }

    // A stored device_id is kept as written, capitals included, unless it is missing, empty or
    // starts with the digits shared by the last two rows, in either case of the letter F. It is
    // then replaced.
    void identificadorDelEquipo_data()
    {
        QTest::addColumn<QByteArray>("guardado");
        QTest::addColumn<bool>("seConserva");
        QTest::newRow("sin archivo") << QByteArray() << false;
        QTest::newRow("no es objeto") << QByteArrayLiteral("[1]") << false;
        QTest::newRow("sin clave") << QByteArrayLiteral("{\"vdj_carpetas\":[\"a\"]}") << false;
        QTest::newRow("vacio") << QByteArrayLiteral("{\"device_id\":\"\",\"vdj_carpetas\":[\"a\"]}") << false;
        QTest::newRow("mayusculas se conserva")
            << QByteArrayLiteral("{\"device_id\":\"ABCD-1234\",\"vdj_carpetas\":[\"a\"]}") << true;
        QTest::newRow("roto en minusculas")
            << QByteArrayLiteral("{\"device_id\":\"6465766963655f69640a\",\"vdj_carpetas\":[\"a\"]}") << false;
        QTest::newRow("roto en mayusculas")
            << QByteArrayLiteral("{\"device_id\":\"6465766963655F6964AB\",\"vdj_carpetas\":[\"a\"]}") << false;
    }
    void identificadorDelEquipo()
    {
        QFETCH(QByteArray, guardado);
        QFETCH(bool, seConserva);
        const QString ruta = rutas::soporteVDJ() + QStringLiteral("/Vireluna.config");
        // The row without a file creates nothing here, so hardwareUUID() itself must leave a
        // readable file behind for the check below.
        if (!guardado.isEmpty()) {
            QDir().mkpath(rutas::soporteVDJ());
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(guardado);
        }
        const QJsonObject antes = QJsonDocument::fromJson(guardado).object();
        const QString id = hardwareUUID();
        QVERIFY(!id.isEmpty());
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject despues = QJsonDocument::fromJson(f.readAll()).object();
        if (seConserva) {
            QCOMPARE(id, antes.value(QStringLiteral("device_id")).toString());
        } else {
            QCOMPARE(id, id.toLower());
            // The prefix is compared in lower case only, which is enough because the line above
            // has shown that a new id has no capitals.
            QVERIFY(!id.startsWith(QStringLiteral("6465766963655f6964")));
            QCOMPARE(despues.value(QStringLiteral("device_id")).toString(), id);
        }
        // The plugins' keys in the shared file are kept.
        for (auto it = antes.begin(); it != antes.end(); ++it) {
            // device_id is left out because it may rightly have been replaced.
            if (it.key() != QStringLiteral("device_id"))
                QCOMPARE(despues.value(it.key()), it.value());
        }
        // The same identifier every time.
        QCOMPARE(hardwareUUID(), id);
    }

    // The identifier sent to the service is this program's keyed hash of the machine id, never the
    // machine id itself: the same as systemd's own tool derives for this program's id.
    void identificadorNoExponeLaMaquina()
    {
        QFile maquina(QStringLiteral("/etc/machine-id"));
        if (!maquina.open(QIODevice::ReadOnly))
            QSKIP("this system has no machine id");
        const QString crudo = QString::fromLatin1(maquina.readAll()).trimmed().toLower();
        const QString id = hardwareUUID();
        // The machine id is written without dashes, so they are taken out of the identifier first;
        // with them in place the search could not find a match.
        QVERIFY(!QString(id).remove(u'-').contains(crudo));
        QCOMPARE(id, plataforma::uuidMaquina());
        // The hash is shaped as a version 4 UUID, so it passes for a random one although it is the
        // same on each call.
        QVERIFY(QUuid::fromString(id).version() == QUuid::Random);
        QCOMPARE(plataforma::idDeAplicacion(crudo), id);
        // Text that is not a machine id gives an empty result, not a hash of that text.
        QCOMPARE(plataforma::idDeAplicacion(QStringLiteral("no es un id")), QString());
        const QString herramienta = QStandardPaths::findExecutable(QStringLiteral("systemd-id128"));
        // The checks that need no external tool have already run at this point.
        if (herramienta.isEmpty())
            QSKIP("systemd-id128 is not installed");
        QProcess p;
        // The -u option prints the result as a UUID with dashes, the form in which hardwareUUID()
        // returns it, so the two texts can be compared directly.
        p.start(herramienta, {QStringLiteral("machine-id"), QStringLiteral("--app-specific=")
                                  + QLatin1String(plataforma::kIdAplicacion), QStringLiteral("-u")});
        QVERIFY(p.waitForFinished(prueba::kPlazoCuelgue));
        QCOMPARE(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), id);
    }
};

VRLN_TEST_MAIN(TstServicio)
#include "tst_servicio.moc"
