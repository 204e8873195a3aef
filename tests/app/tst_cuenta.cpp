/*
 * Runs the account through sign-in, renewal, eviction and sign-out against a local fake server, a
 * secret store in memory, a temporary home and a fake clock. A test stores a session if it needs
 * one, sets the server's answers, and then builds Cuenta, which takes up the stored session as it
 * starts. Results are read from the requests received, the store, the tokens file shared with
 * VirtualDJ, and the log. The server lives through all the tests, so init restores its common
 * answers and cleanup waits until no request is under way.
 */
#include "app/cuenta.h"
#include "app/informacion.h"
#include "app/llavero.h"
#include "base/anotar.h"
#include "base/rutas.h"
#include "support/direcciones.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/esperar.h"
#include "support/http_crudo.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "support/puente_falso.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace std::chrono_literals;

// Lets a whole server answer be a column of a data table, as the rejected exchange test uses it.
Q_DECLARE_METATYPE(RespuestaFalsa)

namespace {

const QString kBase = QStringLiteral("/wp-json/vrln/v1");

// A token like the service's: three parts, the middle one Base64URL JSON without padding.
QString token(const QJsonObject& claims, const QString& firma = QStringLiteral("firma"))
{
    const QByteArray medio = QJsonDocument(claims).toJson(QJsonDocument::Compact)
                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // The third part is filler: the tests read claims from the middle part, so any text will do.
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") + QString::fromLatin1(medio) + u'.' + firma;
}

// A file that is missing, unreadable or not a JSON object gives an empty object. Tests that must
// tell these apart ask whether the file exists.
QJsonObject leerJson(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}


} // namespace

class TstCuenta : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<SecretosMemoria> m_secretos;
    std::unique_ptr<EscritorioFalso> m_escritorio;
    // The fake clock's time in seconds when the test began. It does not follow later advances, so
    // expiry times are counted from the start of the test.
    qint64 m_ahora = 0;
    QString m_dispositivo;

    QString compartido() const { return rutas::soporteVDJ() + QStringLiteral("/Vireluna.tokens"); }
    QString ruta(const QString& r) const { return kBase + r; }

    // What the store holds now, read past the account; an empty object when nothing is stored.
    QJsonObject guardada() const
    {
        const auto d = m_secretos->dato(Llavero::servicio(), Llavero::cuenta());
        return d ? QJsonDocument::fromJson(*d).object() : QJsonObject();
    }

    // A signed-in session stored from an earlier run, valid for another `quedan` seconds.
    void sesionGuardada(const QString& at, const std::optional<QString>& rt, qint64 quedan = 3000)
    {
        // The age is set through "obtained_at". With 3000 s left the token was obtained 600 s ago,
        // with 10 left 3590 s ago, and with -500 it ran out 500 s ago.
        QJsonObject s{{QStringLiteral("access_token"), at},
                      {QStringLiteral("expires_in"), 3600},
                      {QStringLiteral("obtained_at"), m_ahora - (3600 - quedan)}};
        if (rt)
            s.insert(QStringLiteral("refresh_token"), *rt);
        m_secretos->poner(Llavero::servicio(), Llavero::cuenta(), QJsonDocument(s).toJson(QJsonDocument::Compact));
    }

    // An empty device leaves the claim out altogether, which is not the same as a claim with empty
    // text.
    QString tokenDe(qint64 uid, const QString& dev, qint64 vence) const
    {
        QJsonObject c{{QStringLiteral("uid"), uid}, {QStringLiteral("exp"), vence}};
        if (!dev.isEmpty())
            c.insert(QStringLiteral("dev"), dev);
        return token(c);
    }

    // Empty text when the log file does not exist, that is, when nothing was logged in this test.
    QString registro() const
    {
        QFile f(m_hogar->en(QStringLiteral("acciones.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Started once for the class; starting it for each test is not needed, since init resets
        // what it answers.
        QVERIFY(prueba::arrancarServicio(m_servicio));
    }

    void init()
    {
        // The home is made first and destroyed last, because the log written through the callback
        // below lies inside it.
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_secretos = std::make_unique<SecretosMemoria>();
        // Taken from the fake clock, so that stored times and the account's own reading of the
        // time agree to the second.
        m_ahora = m_reloj->ahora().toSecsSinceEpoch();
        m_dispositivo = hardwareUUID();
        // Many tests count requests, and those of the test before would be counted too.
        m_servicio.olvidarRecibidas();
        m_escritorio = std::make_unique<EscritorioFalso>();
        // This object is shared by the whole process, so what one test leaves in it would reach
        // the next.
        FrenoServidor::shared().reiniciar();
        fijarDestinoAnotar([this](const QString& t) {
            // Opened and closed for each line, so the file is complete on disk whenever a test
            // reads it.
            QFile f(m_hogar->en(QStringLiteral("acciones.txt")));
            if (f.open(QIODevice::Append))
                f.write(t.toUtf8() + '\n');
        });
        // Default answers; tests replace what they look at.
        for (const char* r : {"/vdj/ping", "/x", "/vdj/resolve"})
            m_servicio.ruta(QStringLiteral("GET"), ruta(QLatin1String(r)), RespuestaFalsa());
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/x")), RespuestaFalsa());
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/vdj/salir")),
                        RespuestaFalsa::json({{QStringLiteral("ok"), true}}));
        // By default a renewal is refused. A test that wants a new token has to say so.
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/oauth/token")),
                        RespuestaFalsa::json({{QStringLiteral("error"), QStringLiteral("invalid_grant")}}, 400));
    }

    void cleanup()
    {
        // Removed before the home goes, since the callback writes into it.
        fijarDestinoAnotar({});
        // A held answer keeps its request open, and the wait on the next line would then not end
        // well.
        m_servicio.soltarRetenidas();
        // All four turns free means no request is still running that could touch the store or the
        // clock after they are destroyed.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_escritorio.reset();
        m_secretos.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // --- Token payloads ------------------------------------------------------------------------

    void datosDelToken_data()
    {
        QTest::addColumn<QString>("tok");
        QTest::addColumn<bool>("tieneDatos");
        QTest::newRow("valido") << token({{QStringLiteral("uid"), 7}}) << true;
        // This row and the next have the same middle part and differ in the number of parts, so
        // that number alone must be enough to refuse them.
        QTest::newRow("dos partes") << QStringLiteral("a.eyJ1aWQiOjd9") << false;
        QTest::newRow("cuatro partes") << QStringLiteral("a.eyJ1aWQiOjd9.b.c") << false;
        QTest::newRow("medio vacio") << QStringLiteral("a..c") << false;
        QTest::newRow("vacio") << QString() << false;
        // One character outside the alphabet spoils the whole part; it is not skipped.
        QTest::newRow("caracter ajeno") << QStringLiteral("a.eyJ1aWQiOjd9*.c") << false;
        QTest::newRow("no es objeto") << QStringLiteral("a.WzFd.c") << false; // [1]
    }
    void datosDelToken()
    {
        QFETCH(QString, tok);
        QFETCH(bool, tieneDatos);
        QCOMPARE(!datosToken(tok).isEmpty(), tieneDatos);
    }

    void relleno()
    {
        // 16 bytes give 22 Base64URL characters, which need two "="; 17 bytes give 23, which need one.
        const QByteArray veintidos = QByteArrayLiteral("{\"a\":\"bcdefghi\"}");
        // Checks the sample itself: with another length the test would no longer cover the case of
        // two missing signs.
        QCOMPARE(veintidos.toBase64(QByteArray::OmitTrailingEquals).size(), 22);
        const QString t22 = QStringLiteral("x.") + QString::fromLatin1(veintidos.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) + QStringLiteral(".y");
        QCOMPARE(datosToken(t22).value(QStringLiteral("a")).toString(), QStringLiteral("bcdefghi"));
        const QByteArray veintitres = QByteArrayLiteral("{\"a\":\"bcdefghij\"}");
        QCOMPARE(veintitres.toBase64(QByteArray::OmitTrailingEquals).size(), 23);
        const QString t23 = QStringLiteral("x.") + QString::fromLatin1(veintitres.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) + QStringLiteral(".y");
        QCOMPARE(datosToken(t23).value(QStringLiteral("a")).toString(), QStringLiteral("bcdefghij"));
        // "-" and "_" read as "+" and "/".
        const QByteArray conSignos = QByteArrayLiteral("{\"a\":\">>>???\"}");
        const QString urlSafe = QString::fromLatin1(conSignos.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        // Also a check of the sample: without one of these characters the line below would pass
        // with the ordinary alphabet too.
        QVERIFY(urlSafe.contains(u'-') || urlSafe.contains(u'_'));
        QCOMPARE(datosToken(QStringLiteral("x.") + urlSafe + QStringLiteral(".y")).value(QStringLiteral("a")).toString(),
                 QStringLiteral(">>>???"));
    }

    // --- Start-up ------------------------------------------------------------------------------

    void inicioDesdeElAlmacen_data()
    {
        QTest::addColumn<QByteArray>("guardado");
        QTest::addColumn<bool>("dentro");
        QTest::newRow("sesion") << QByteArrayLiteral("{\"access_token\":\"a1\"}") << true;
        QTest::newRow("no json") << QByteArrayLiteral("basura") << false;
        QTest::newRow("lista") << QByteArrayLiteral("[{\"access_token\":\"a1\"}]") << false;
        // A refresh token alone does not count as a session.
        QTest::newRow("sin token") << QByteArrayLiteral("{\"refresh_token\":\"r\"}") << false;
        QTest::newRow("nada") << QByteArray() << false;
    }
    void inicioDesdeElAlmacen()
    {
        QFETCH(QByteArray, guardado);
        QFETCH(bool, dentro);
        // An empty column means that nothing is stored, not that an empty entry is.
        if (!guardado.isEmpty())
            m_secretos->poner(Llavero::servicio(), Llavero::cuenta(), guardado);
        Cuenta c;
        QCOMPARE(c.dentro(), dentro);
        // A session found at the start is written to the shared file at once; without a session no
        // file is made.
        QCOMPARE(QFile::exists(compartido()), dentro);
    }

    // The settings remember whether the store held a session when it last answered, or was last
    // written: a start with nothing there shows the sign-in screen without waiting for the store.
    void recuerdaSiHaySesion()
    {
        // Three answers are possible: nothing known yet, no session, or a session. The first is
        // what a new home gives.
        const auto recuerdo = [] { return Llavero::haySesion(); };
        QCOMPARE(recuerdo(), std::nullopt);
        QVERIFY(prueba::terminar(Llavero::leer()));
        QCOMPARE(recuerdo(), false);
        QVERIFY(prueba::terminar(Llavero::guardar(QJsonObject{{QStringLiteral("access_token"), QStringLiteral("a1")}})));
        QCOMPARE(recuerdo(), true);
        QVERIFY(prueba::terminar(Llavero::borrar()));
        QCOMPARE(recuerdo(), false);
        // A store that does not answer tells nothing.
        sesionGuardada(QStringLiteral("a1"), std::nullopt);
        m_secretos->fijarInalcanzable(true);
        QVERIFY(prueba::terminar(Llavero::leer()));
        QVERIFY(!prueba::terminar(Llavero::guardar(QJsonObject{{QStringLiteral("access_token"), QStringLiteral("a2")}})).value());
        QCOMPARE(recuerdo(), false);
        m_secretos->fijarInalcanzable(false);

        // Nothing remembered in the store: the account is known at once, and a session the store
        // holds after all (written behind the program's back) still signs in when it answers.
        m_secretos->retenerLecturas();
        {
            // In its own block, so this account is gone before the next one starts with reads
            // held.
            Cuenta c;
            // The read is still held, yet the account counts as read, because the memory says
            // there is nothing to wait for.
            QVERIFY(c.leida());
            QVERIFY(!c.dentro());
            m_secretos->soltarLecturas();
            QTRY_VERIFY(c.dentro());
            QCOMPARE(recuerdo(), true);
        }
        // A session remembered: the account waits for the store.
        m_secretos->retenerLecturas();
        Cuenta c;
        // The block above left a session remembered. With the same held reads, this account must
        // not claim to know its state.
        QVERIFY(!c.leida());
        // In place before the reads are released, so the signal cannot be missed.
        QSignalSpy leida(&c, &Cuenta::sesionLeida);
        m_secretos->soltarLecturas();
        QTRY_COMPARE(leida.count(), 1);
        QVERIFY(c.dentro());
    }

    // Without a session both kinds of call end with a 401 and an empty body made on this side; the
    // server's list of requests stays empty.
    void sinSesionNadaSale()
    {
        Cuenta c;
        const auto r = prueba::terminar(c.get(QStringLiteral("/vdj/ping")));
        QCOMPARE(r->estado, 401);
        QVERIFY(r->respuesta.isEmpty());
        const auto p = prueba::terminar(c.post(QStringLiteral("/x"), {}));
        QCOMPARE(p->estado, 401);
        QVERIFY(!prueba::terminar(c.token()).value());
        QVERIFY(m_servicio.recibidas().isEmpty());
    }

    // --- Authenticated calls -------------------------------------------------------------------

    void consultaDeGetYPost()
    {
        sesionGuardada(QStringLiteral("a1"), QStringLiteral("r1"));
        Cuenta c;
        prueba::terminar(c.get(QStringLiteral("/x")));
        // The whole query is compared, so order counts: the default "app" first and the token
        // last.
        QCOMPARE(m_servicio.ultima().consulta.toString(), QStringLiteral("app=1&access_token=a1"));
        // A caller's own "app" takes the place of the default, which is why three items are
        // expected below and not four. The "+", the space and the "&" show whether the value is
        // escaped on its way.
        prueba::terminar(c.get(QStringLiteral("/x"), {{QStringLiteral("app"), QStringLiteral("2")},
                                                      {QStringLiteral("q"), QStringLiteral("a+b & c")}}));
        const auto p = m_servicio.ultima();
        QCOMPARE(p.consulta.queryItemValue(QStringLiteral("app")), QStringLiteral("2"));
        QCOMPARE(p.consulta.queryItems(QUrl::FullyDecoded).last().first, QStringLiteral("access_token"));
        QCOMPARE(p.consulta.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("a+b & c"));
        QCOMPARE(p.consulta.queryItems().size(), 3);

        prueba::terminar(c.post(QStringLiteral("/x"), {{QStringLiteral("campo"), QStringLiteral("v")}}));
        const auto post = m_servicio.ultima();
        QCOMPARE(post.metodo, QStringLiteral("POST"));
        // A POST carries the token in the address without "app"; the fields travel in the body.
        QCOMPARE(post.consulta.toString(), QStringLiteral("access_token=a1"));
        QCOMPARE(post.campo(QStringLiteral("campo")), QStringLiteral("v"));
    }

    void renovacion()
    {
        // No "obtained_at": the first request renews.
        m_secretos->poner(Llavero::servicio(), Llavero::cuenta(),
                          QByteArrayLiteral("{\"access_token\":\"viejo\",\"refresh_token\":\"r1\"}"));
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/oauth/token")),
                        RespuestaFalsa::json({{QStringLiteral("access_token"), QStringLiteral("nuevo")},
                                              {QStringLiteral("refresh_token"), QStringLiteral("r2")},
                                              {QStringLiteral("expires_in"), 3600}}));
        Cuenta c;
        // Read after the account is built, because building it writes this file.
        const QJsonObject archivoAntes = leerJson(compartido());
        prueba::terminar(c.get(QStringLiteral("/x")));
        const auto renov = m_servicio.recibidasEn(ruta(QStringLiteral("/oauth/token")));
        QCOMPARE(renov.size(), 1);
        QCOMPARE(renov[0].campo(QStringLiteral("grant_type")), QStringLiteral("refresh_token"));
        QCOMPARE(renov[0].campo(QStringLiteral("refresh_token")), QStringLiteral("r1"));
        QCOMPARE(renov[0].campo(QStringLiteral("device")), m_dispositivo);
        // The renewal identifies itself by the refresh token in its form, so the old access token
        // stays out of the address.
        QVERIFY(!renov[0].consulta.hasQueryItem(QStringLiteral("access_token")));
        QCOMPARE(m_servicio.ultima(ruta(QStringLiteral("/x"))).consulta.queryItemValue(QStringLiteral("access_token")),
                 QStringLiteral("nuevo"));
        // Polled, because the store may be written after the request itself has finished.
        QTRY_COMPARE(guardada().value(QStringLiteral("access_token")).toString(), QStringLiteral("nuevo"));
        QCOMPARE(guardada().value(QStringLiteral("obtained_at")).toInteger(), m_ahora);
        // The shared file is not rewritten by a refresh.
        QCOMPARE(leerJson(compartido()), archivoAntes);

        // Fresh now: the next request does not renew; 121 s before the end it does again.
        prueba::terminar(c.get(QStringLiteral("/x")));
        QCOMPARE(m_servicio.recibidasEn(ruta(QStringLiteral("/oauth/token"))).size(), 1);
        // (The heartbeat that falls due meanwhile may renew in parallel: renewals are not single-flight.)
        m_reloj->avanzar(std::chrono::seconds(3600 - 120));
        prueba::terminar(c.get(QStringLiteral("/x")));
        const auto otra = m_servicio.recibidasEn(ruta(QStringLiteral("/oauth/token")));
        QVERIFY(otra.size() >= 2);
        // The refresh token from the first answer has replaced "r1"; using the old one again would
        // show here.
        QCOMPARE(otra.last().campo(QStringLiteral("refresh_token")), QStringLiteral("r2"));
    }

    void renovacionFallidaConservaLaSesion_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("escrituraFalla");
        // The first two rows refuse the new token; the third grants it and then fails to store it.
        QTest::newRow("rechazo") << 400 << false;
        QTest::newRow("error del servidor") << 500 << false;
        QTest::newRow("almacen falla al guardar la nueva") << 200 << true;
    }
    void renovacionFallidaConservaLaSesion()
    {
        QFETCH(int, estado);
        QFETCH(bool, escrituraFalla);
        // Ten seconds left, so the request below has to try a renewal before it goes out.
        sesionGuardada(QStringLiteral("viejo"), QStringLiteral("r1"), 10);
        if (estado == 200)
            m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/oauth/token")),
                            RespuestaFalsa::json({{QStringLiteral("access_token"), QStringLiteral("nuevo")},
                                                  {QStringLiteral("refresh_token"), QStringLiteral("r2")}}));
        else
            m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/oauth/token")), RespuestaFalsa::json({}, estado));
        if (escrituraFalla)
            m_secretos->fallarProximaEscritura();
        Cuenta c;
        prueba::terminar(c.get(QStringLiteral("/x")));
        QVERIFY(c.dentro());
        const auto enX = m_servicio.recibidasEn(ruta(QStringLiteral("/x")));
        QCOMPARE(enX.size(), 1);
        const QString enviado = enX.last().consulta.queryItemValue(QStringLiteral("access_token"));
        // After a refusal the request still goes out with the old token. After a failed write it
        // uses the new one, which the account holds in memory.
        QCOMPARE(enviado, estado == 200 ? QStringLiteral("nuevo") : QStringLiteral("viejo"));
        // Leaves time for a late write or deletion, so the check below sees the store as it ends
        // up.
        QTest::qWait(20);
        // Whatever happened, a session stays stored: a failed write never loses the old one.
        QVERIFY(guardada().contains(QStringLiteral("access_token")));
    }

    void sinRefrescoSigueConElMismo()
    {
        // Ran out 500 s ago and has no refresh token: there is nothing to renew with, so the old
        // token is sent as it is and the server decides.
        sesionGuardada(QStringLiteral("a1"), std::nullopt, -500);
        Cuenta c;
        prueba::terminar(c.get(QStringLiteral("/x")));
        QVERIFY(m_servicio.recibidasEn(ruta(QStringLiteral("/oauth/token"))).isEmpty());
        QCOMPARE(m_servicio.ultima().consulta.queryItemValue(QStringLiteral("access_token")), QStringLiteral("a1"));
    }

    // --- Eviction and verification -------------------------------------------------------------

    void desalojoAlRenovar()
    {
        // Ten seconds left makes the request renew first, and it is that renewal which brings the
        // news of the eviction.
        sesionGuardada(QStringLiteral("a1"), QStringLiteral("r1"), 10);
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/oauth/token")),
                        RespuestaFalsa::json({{QStringLiteral("error"), QStringLiteral("device_removed")},
                                              {QStringLiteral("message"), QStringLiteral("Abierta en otra")}},
                                             400));
        Cuenta c;
        QSignalSpy atencion(&c, &Cuenta::atencion);
        QSignalSpy detener(&c, &Cuenta::detenerReproductor);
        const auto r = prueba::terminar(c.get(QStringLiteral("/x")));
        // This 401 is made here: the request itself was not sent, as the next check shows.
        QCOMPARE(r->estado, 401);
        QVERIFY(m_servicio.recibidasEn(ruta(QStringLiteral("/x"))).isEmpty());
        QVERIFY(!c.dentro());
        // The server's own message is shown when it sends one; the next test covers the answer
        // without one.
        QCOMPARE(c.error().value_or(QString()), QStringLiteral("Abierta en otra"));
        QCOMPARE(atencion.size(), 1);
        // Losing the session also asks the player to stop, once.
        QCOMPARE(detener.size(), 1);
        QTRY_VERIFY(!m_secretos->dato(Llavero::servicio(), Llavero::cuenta()));
    }

    void desalojoEnRespuesta()
    {
        sesionGuardada(QStringLiteral("a1"), QStringLiteral("r1"));
        // The token is fresh, so the request goes out and the eviction comes in its answer. The
        // mark can stand under "code", as here, or under "error", as in the renewal above.
        m_servicio.ruta(QStringLiteral("GET"), ruta(QStringLiteral("/x")),
                        RespuestaFalsa::json({{QStringLiteral("code"), QStringLiteral("device_removed")}}, 401));
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/x")),
                        RespuestaFalsa::json({{QStringLiteral("error"), QStringLiteral("device_removed")}}, 401));
        Cuenta c;
        QSignalSpy atencion(&c, &Cuenta::atencion);
        // Taken after the account has started and written the file, to compare with what is there
        // after the eviction.
        const QByteArray archivo = QJsonDocument(leerJson(compartido())).toJson();
        prueba::terminar(c.get(QStringLiteral("/x")));
        QVERIFY(!c.dentro());
        QCOMPARE(c.error().value_or(QString()),
                 QStringLiteral("Tu cuenta se abrió en otra computadora, así que aquí se cerró la sesión."));
        // Eviction leaves the shared file alone.
        QCOMPARE(QJsonDocument(leerJson(compartido())).toJson(), archivo);
        // Already out: a second answer changes nothing.
        c.desalojado(QStringLiteral("otra vez"));
        // Neither a second signal nor the new text: the first reason stays on screen.
        QCOMPARE(atencion.size(), 1);
        QCOMPARE(c.error().value_or(QString()),
                 QStringLiteral("Tu cuenta se abrió en otra computadora, así que aquí se cerró la sesión."));
    }

    void verificacion_data()
    {
        QTest::addColumn<int>("estadoRenovacion");
        QTest::addColumn<int>("estadoPing");
        QTest::addColumn<bool>("sigueDentro");
        QTest::addColumn<bool>("hayPing");
        // A 401 with no mention of eviction is checked in two steps: a renewal, and if that is
        // refused, a ping with the present token. The session closes when both are refused.
        QTest::newRow("rechazo y ping bien") << 400 << 200 << true << true;
        QTest::newRow("rechazo y ping 401") << 400 << 401 << false << true;
        // A server that is down proves nothing about the session, so there is no ping, though it
        // would have answered 401, and the member stays in.
        QTest::newRow("servidor caido") << 503 << 401 << true << false;
    }
    void verificacion()
    {
        QFETCH(int, estadoRenovacion);
        QFETCH(int, estadoPing);
        QFETCH(bool, sigueDentro);
        QFETCH(bool, hayPing);
        // With 3000 s left the request does not renew beforehand, so the renewal counted below
        // belongs to the check.
        sesionGuardada(QStringLiteral("a1"), QStringLiteral("r1"));
        m_servicio.ruta(QStringLiteral("GET"), ruta(QStringLiteral("/x")),
                        RespuestaFalsa::json({{QStringLiteral("code"), QStringLiteral("rest_forbidden")}}, 401));
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/x")),
                        RespuestaFalsa::json({{QStringLiteral("code"), QStringLiteral("rest_forbidden")}}, 401));
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/oauth/token")), [estadoRenovacion](const PeticionRecibida&) {
            RespuestaFalsa r = RespuestaFalsa::json({}, estadoRenovacion);
            // Held, so that the check is still open when the next two requests arrive.
            r.retener = true;
            return r;
        });
        m_servicio.ruta(QStringLiteral("GET"), ruta(QStringLiteral("/vdj/ping")), RespuestaFalsa::json({}, estadoPing));
        Cuenta c;
        // Returns with its 401 while the check goes on in the background.
        prueba::terminar(c.get(QStringLiteral("/x")));
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // While it runs, neither a second GET nor a POST starts another.
        prueba::terminar(c.get(QStringLiteral("/x")));
        prueba::terminar(c.post(QStringLiteral("/x"), {}));
        // Time for a second renewal to show up, if one had been started by mistake.
        QTest::qWait(30);
        QTRY_COMPARE(m_servicio.recibidasEn(ruta(QStringLiteral("/oauth/token"))).size(), 1);
        m_servicio.soltarRetenidas();
        if (hayPing)
            QTRY_COMPARE(m_servicio.recibidasEn(ruta(QStringLiteral("/vdj/ping"))).size(), 1);
        // Time for an unwanted ping to arrive; in the last row the count must still be zero after
        // it.
        QTest::qWait(50);
        QTRY_COMPARE(m_servicio.recibidasEn(ruta(QStringLiteral("/vdj/ping"))).size(), hayPing ? 1 : 0);
        if (hayPing) {
            const auto ping = m_servicio.ultima(ruta(QStringLiteral("/vdj/ping")));
            // This ping has no "app=1", unlike the heartbeat, which sends "app=1&access_token=a1".
            QCOMPARE(ping.consulta.toString(), QStringLiteral("access_token=a1"));
        }
        QCOMPARE(c.dentro(), sigueDentro);
        QCOMPARE(c.error().has_value(), !sigueDentro);
        if (!sigueDentro)
            QCOMPARE(*c.error(), QStringLiteral("Tu sesión se cerró. Entra otra vez con tu cuenta."));
    }

    void contadoresDelDia()
    {
        sesionGuardada(QStringLiteral("a1"), QStringLiteral("r1"));
        m_servicio.ruta(QStringLiteral("GET"), ruta(QStringLiteral("/vdj/resolve")), RespuestaFalsa::json({}, 500));
        Cuenta c;
        QSignalSpy medidor(&c, &Cuenta::refrescarMedidor);
        // The answer is a 500 and the meter is still asked to refresh: it is the request with
        // "bajar=1" that counts, not its result. With "0", or without the item, nothing is asked.
        prueba::terminar(c.get(QStringLiteral("/vdj/resolve"), {{QStringLiteral("bajar"), QStringLiteral("1")}}));
        QCOMPARE(medidor.size(), 1);
        prueba::terminar(c.get(QStringLiteral("/vdj/resolve"), {{QStringLiteral("bajar"), QStringLiteral("0")}}));
        prueba::terminar(c.get(QStringLiteral("/vdj/resolve")));
        QCOMPARE(medidor.size(), 1);
    }

    void latidoCadaMinuto()
    {
        // Far from its end, so no renewal mixes with the heartbeats.
        sesionGuardada(QStringLiteral("a1"), QStringLiteral("r1"), 100000);
        Cuenta c;
        m_reloj->avanzar(59s);
        // Lets the network deliver a ping sent too early; the fake clock stands still meanwhile.
        QTest::qWait(30);
        QVERIFY(m_servicio.recibidasEn(ruta(QStringLiteral("/vdj/ping"))).isEmpty());
        m_reloj->avanzar(1s);
        QTRY_COMPARE(m_servicio.recibidasEn(ruta(QStringLiteral("/vdj/ping"))).size(), 1);
        QCOMPARE(m_servicio.recibidasEn(ruta(QStringLiteral("/vdj/ping")))[0].consulta.toString(),
                 QStringLiteral("app=1&access_token=a1"));
        c.salir();
        // Waits until one wait is left on the fake clock before moving it, so that the heartbeat
        // has had time to stop. A full minute more then brings no second ping.
        QTRY_COMPARE(m_reloj->esperando(), 1);
        m_reloj->avanzar(60s);
        QTest::qWait(30);
        QTRY_COMPARE(m_servicio.recibidasEn(ruta(QStringLiteral("/vdj/ping"))).size(), 1);
    }

    // --- The shared tokens file ----------------------------------------------------------------

    void archivoCompartidoAlArrancar_data()
    {
        QTest::addColumn<QString>("suyo");
        QTest::addColumn<bool>("seReemplaza");
        QTest::addColumn<QString>("motivo");
        // The file is kept if its token is alive and belongs to this computer. The other rows each
        // break one of these conditions and name the reason that must be logged.
        QTest::newRow("vivo de esta computadora") << "propio" << false << "";
        // With no refresh token in the file, its access token is judged in its place.
        QTest::newRow("refresco vacio, acceso propio") << "accesoPropio" << false << "";
        QTest::newRow("de otra computadora") << "otra" << true << "era de otra computadora";
        QTest::newRow("sin computadora") << "sinDev" << true << "no decía de qué computadora era";
        QTest::newRow("vencido") << "vencido" << true << "estaba vencida o dañada";
        QTest::newRow("danado") << "danado" << true << "estaba vencida o dañada";
        QTest::newRow("no json") << "nojson" << true << "estaba vencida o dañada";
        // No file at all: one is written, but with nothing replaced there is nothing to log.
        QTest::newRow("no existe") << "" << true << "";
    }
    void archivoCompartidoAlArrancar()
    {
        QFETCH(QString, suyo);
        QFETCH(bool, seReemplaza);
        QFETCH(QString, motivo);
        // Differs from each token put in the file below, so finding it there proves that the app's
        // session was written.
        const QString mio = tokenDe(7, m_dispositivo, m_ahora + 3000);
        sesionGuardada(mio, tokenDe(7, m_dispositivo, m_ahora + 90000));
        QByteArray contenido;
        const auto objeto = [](const QString& refresh, const QString& access) {
            return QJsonDocument(QJsonObject{{QStringLiteral("refresh"), refresh}, {QStringLiteral("access"), access}})
                .toJson(QJsonDocument::Compact);
        };
        // The device id is written in upper case and must still count as this computer. Ten
        // seconds of life left are enough to keep the file.
        if (suyo == QStringLiteral("propio"))
            contenido = objeto(tokenDe(7, m_dispositivo.toUpper(), m_ahora + 10), QString());
        else if (suyo == QStringLiteral("accesoPropio"))
            contenido = objeto(QString(), tokenDe(7, m_dispositivo, m_ahora + 10));
        else if (suyo == QStringLiteral("otra"))
            contenido = objeto(tokenDe(7, QStringLiteral("otra-maquina"), m_ahora + 10), QString());
        else if (suyo == QStringLiteral("sinDev"))
            contenido = objeto(tokenDe(7, QString(), m_ahora + 10), QString());
        else if (suyo == QStringLiteral("vencido"))
            contenido = objeto(tokenDe(7, m_dispositivo, m_ahora - 1), QString());
        else if (suyo == QStringLiteral("danado"))
            contenido = objeto(QStringLiteral("no.es-un.token!"), QString());
        else if (suyo == QStringLiteral("nojson"))
            contenido = "{roto";
        if (!suyo.isEmpty())
            prueba::escribir(compartido(), contenido);

        // The check runs while the account is built, so the file can be read right after this
        // line.
        Cuenta c;
        QVERIFY(c.dentro());
        QFile f(compartido());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray ahora = f.readAll();
        if (!seReemplaza) {
            // Kept byte for byte, not read and written again.
            QCOMPARE(ahora, contenido);
            QVERIFY(registro().isEmpty());
            return;
        }
        const QJsonObject o = QJsonDocument::fromJson(ahora).object();
        QCOMPARE(o.value(QStringLiteral("access")).toString(), mio);
        QVERIFY(o.contains(QStringLiteral("refresh")));
        // Just the two tokens: nothing else of the stored session goes into the shared file.
        QCOMPARE(o.size(), 2);
        QVERIFY(!ahora.contains('\n'));
        // Neither the group nor other users get any permission on a file that holds tokens.
        QCOMPARE(f.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QCOMPARE(registro().trimmed(),
                 motivo.isEmpty() ? QString() : QStringLiteral("motor: la sesión de VirtualDJ ") + motivo + QStringLiteral("; se puso la de la app"));
        // No token ever reaches the log.
        QVERIFY(!registro().contains(mio));
    }

    // --- Sign-out ------------------------------------------------------------------------------

    void cierreDeSesion_data()
    {
        QTest::addColumn<QJsonObject>("respuesta");
        QTest::addColumn<bool>("vdj");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("linea");
        const QString cortada = QStringLiteral("sesión: el servidor cortó las sesiones de esta computadora");
        // An answer of "ok" without "fuera" counts as sessions cut. In the next row "fuera" is
        // false and they do not, although the status is 200 as well.
        QTest::newRow("cortadas, vdj abierto") << QJsonObject{{QStringLiteral("ok"), true}} << true
            << "También se cerró en VirtualDJ. Cuando vuelvas a entrar, cierra VirtualDJ y ábrelo otra vez para que tome tu sesión."
            << cortada;
        QTest::newRow("no cortadas") << QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("fuera"), false}} << true
            << "Cierra VirtualDJ ahora. Si lo dejas abierto, VirtualDJ y Zenobra vuelven a entrar solos con tu cuenta."
            << "sesión: el servidor no las cortó (200)";
        // With VirtualDJ closed there is nothing for the member to do, so no notice is given; the
        // log line is the same.
        QTest::newRow("vdj cerrado") << QJsonObject{{QStringLiteral("ok"), true}} << false << "" << cortada;
    }
    void cierreDeSesion()
    {
        QFETCH(QJsonObject, respuesta);
        QFETCH(bool, vdj);
        QFETCH(QString, aviso);
        QFETCH(QString, linea);
        const QString rt = tokenDe(7, m_dispositivo, m_ahora + 90000);
        sesionGuardada(tokenDe(7, m_dispositivo, m_ahora + 3000), rt);
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/vdj/salir")), RespuestaFalsa::json(respuesta));
        // Put there so that its removal can be seen.
        prueba::escribir(rutas::motor() + QStringLiteral("/gate.json"), "{}");
        Cuenta c;
        // Makes sure the account wrote the file at the start; otherwise its absence below would
        // prove nothing.
        QVERIFY(QFile::exists(compartido()));
        PuenteFalso puente;
        puente.enLinea = vdj;
        c.puente.conectar(&puente);
        QSignalSpy avisos(&c, &Cuenta::avisoSalida);
        QSignalSpy fin(&c, &Cuenta::salidaTerminada);
        QSignalSpy web(&c, &Cuenta::olvidarSesionWeb);
        // Works in two stages. The session, the web session and the files are gone when this
        // returns; the server is told afterwards, and salidaTerminada marks the end of that.
        c.cerrarSesion();
        QVERIFY(!c.dentro());
        QCOMPARE(web.size(), 1);
        QVERIFY(!QFile::exists(compartido()));
        QVERIFY(!QFile::exists(rutas::motor() + QStringLiteral("/gate.json")));
        QVERIFY(fin.wait(prueba::kPlazoCuelgue));
        const auto salida = m_servicio.recibidasEn(ruta(QStringLiteral("/vdj/salir")));
        QCOMPARE(salida.size(), 1);
        // The refresh token is the whole form and the address has no query, so the access token is
        // not sent.
        QCOMPARE(salida[0].formulario, (QList<QPair<QString, QString>>{{QStringLiteral("refresh_token"), rt}}));
        QVERIFY(salida[0].consulta.isEmpty());
        QCOMPARE(avisos.size(), aviso.isEmpty() ? 0 : 1);
        if (!aviso.isEmpty())
            QCOMPARE(avisos[0][0].toString(), aviso);
        QVERIFY(registro().contains(QStringLiteral("sesión: cerrada también en VirtualDJ y Zenobra")));
        QVERIFY(registro().contains(linea));
        QVERIFY(!registro().contains(rt));
        // Polled, since the store may be emptied after the end of the sign-out is signalled.
        QTRY_VERIFY(!m_secretos->dato(Llavero::servicio(), Llavero::cuenta()));
    }

    void cierreConArchivoDeOtroMiembro()
    {
        sesionGuardada(tokenDe(7, m_dispositivo, m_ahora + 3000), tokenDe(7, m_dispositivo, m_ahora + 90000));
        Cuenta c;
        const QByteArray ajeno = QJsonDocument(QJsonObject{{QStringLiteral("access"), tokenDe(42, m_dispositivo, m_ahora + 10)}})
                                     .toJson(QJsonDocument::Compact);
        // Written once the account is running, so it replaces the file the account made. Its token
        // is for member 42, while the session is for member 7.
        prueba::escribir(compartido(), ajeno);
        prueba::escribir(rutas::motor() + QStringLiteral("/gate.json"), "{}");
        PuenteFalso puente;
        puente.enLinea = true;
        c.puente.conectar(&puente);
        QSignalSpy avisos(&c, &Cuenta::avisoSalida);
        QSignalSpy fin(&c, &Cuenta::salidaTerminada);
        c.cerrarSesion();
        QVERIFY(fin.wait(prueba::kPlazoCuelgue));
        // As the file belongs to someone else, both it and the gate file stay, and there is no
        // notice even with VirtualDJ online.
        QVERIFY(QFile::exists(rutas::motor() + QStringLiteral("/gate.json")));
        QFile f(compartido());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), ajeno);
        QCOMPARE(avisos.size(), 0);
    }

    // --- Browser sign-in -----------------------------------------------------------------------

    void entrarPorElNavegador()
    {
        const QString nuevoRt = tokenDe(7, m_dispositivo, m_ahora + 90000);
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/oauth/token")),
                        RespuestaFalsa::json({{QStringLiteral("access_token"), QStringLiteral("a-nuevo")},
                                              {QStringLiteral("refresh_token"), nuevoRt},
                                              {QStringLiteral("expires_in"), 3600},
                                              {QStringLiteral("otra_cosa"), 5}}));
        Cuenta c;
        QSignalSpy alFrente(&c, &Cuenta::alFrente);
        c.entrar();
        QVERIFY(c.entrando());
        // The second call opens no second page.
        c.entrar(); // only one attempt at a time
        QCOMPARE(m_escritorio->abiertas.size(), 1);
        const QUrl pagina = m_escritorio->abiertas[0];
        QCOMPARE(pagina.path(), QStringLiteral("/"));
        QCOMPARE(pagina.port(), m_servicio.puerto());
        const auto items = QUrlQuery(pagina).queryItems(QUrl::FullyDecoded);
        // The order matters to the other sign-in tests: they take the return address from position
        // 2 and the state from position 3.
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0], (QPair<QString, QString>{QStringLiteral("vrln_vdj_oauth"), QStringLiteral("1")}));
        QCOMPARE(items[1], (QPair<QString, QString>{QStringLiteral("response_type"), QStringLiteral("code")}));
        QCOMPARE(items[2].first, QStringLiteral("redirect_uri"));
        QCOMPARE(items[3].first, QStringLiteral("state"));
        const QString estado = items[3].second;
        QCOMPARE(estado.size(), 36);
        QCOMPARE(estado, estado.toUpper());
        const QUrl vuelta(items[2].second);
        QCOMPARE(vuelta.host(), QStringLiteral("127.0.0.1"));
        // The port is read from the return address, because the account chooses where it listens.
        const quint16 puerto = static_cast<quint16>(vuelta.port());

        // The icon, a wrong state, a missing state, "error_code": answered, nothing exchanged.
        for (const QByteArray& p : {QByteArrayLiteral("GET /favicon.ico HTTP/1.1\r\n\r\n"),
                                    prueba::redireccion("code=abc&state=OTRO"),
                                    prueba::redireccion("code=abc"),
                                    prueba::redireccion("error_code=abc&state=" + estado.toLatin1())}) {
            const QByteArray r = prueba::pedirCrudo(puerto, p);
            QVERIFY2(r.startsWith("HTTP/1.1 200 OK\r\n"), r.constData());
            QVERIFY(r.contains("No llegó el código"));
            QVERIFY(r.contains("Intenta otra vez desde la app."));
        }
        QVERIFY(c.entrando());
        QVERIFY(m_servicio.recibidasEn(ruta(QStringLiteral("/oauth/token"))).isEmpty());

        // The code is the last item: it ends at the space before the protocol, and goes on as received.
        const QByteArray r = prueba::pedirCrudo(puerto, prueba::redireccion("state=" + estado.toLatin1() + "&code=ab%2Fc+d"));
        QVERIFY(r.contains("<h2>Vireluna</h2><p>Listo. Vuelve a la app.</p>"));
        QVERIFY(r.contains("Content-Type: text/html; charset=utf-8"));
        QTRY_VERIFY(c.dentro());
        QVERIFY(!c.entrando());
        const auto canje = m_servicio.recibidasEn(ruta(QStringLiteral("/oauth/token")));
        QCOMPARE(canje.size(), 1);
        QCOMPARE(canje[0].campo(QStringLiteral("grant_type")), QStringLiteral("authorization_code"));
        // Decoding on the way would have turned this into "ab/c d".
        QCOMPARE(canje[0].campo(QStringLiteral("code")), QStringLiteral("ab%2Fc+d"));
        QCOMPARE(canje[0].campo(QStringLiteral("device")), m_dispositivo);
        QVERIFY(!canje[0].campo(QStringLiteral("device_name")).isEmpty());
        // After the sign-in the app asks once to come to the front, since the member is in the
        // browser.
        QCOMPARE(alFrente.size(), 1);
        QTRY_COMPARE(guardada().value(QStringLiteral("access_token")).toString(), QStringLiteral("a-nuevo"));
        // A field the account has no use for is stored as it came, next to the "obtained_at" that
        // it adds.
        QCOMPARE(guardada().value(QStringLiteral("otra_cosa")).toInt(), 5);
        QCOMPARE(guardada().value(QStringLiteral("obtained_at")).toInteger(), m_ahora);
        const QJsonObject archivo = leerJson(compartido());
        QCOMPARE(archivo.value(QStringLiteral("access")).toString(), QStringLiteral("a-nuevo"));
        QCOMPARE(archivo.value(QStringLiteral("refresh")).toString(), nuevoRt);
        // The listener is gone.
        QVERIFY(prueba::pedirCrudo(puerto, prueba::redireccion("code=x"), 500).isEmpty());
    }

    void dosRedireccionesUnSoloCanje()
    {
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/oauth/token")),
                        RespuestaFalsa::json({{QStringLiteral("access_token"), QStringLiteral("a")}}));
        Cuenta c;
        c.entrar();
        const auto items = QUrlQuery(m_escritorio->abiertas.last()).queryItems(QUrl::FullyDecoded);
        const quint16 puerto = static_cast<quint16>(QUrl(items[2].second).port());
        const QByteArray peticion = prueba::redireccion("code=c1&state=" + items[3].second.toLatin1());
        QTcpSocket a, b;
        // Both are connected before either writes, so the second request is already on its way
        // when the first one's code is taken.
        for (QTcpSocket* s : {&a, &b}) {
            s->connectToHost(QHostAddress::LocalHost, puerto);
            QVERIFY(s->waitForConnected(prueba::kPlazoCuelgue));
        }
        a.write(peticion);
        b.write(peticion);
        QTRY_VERIFY(c.dentro());
        // Time for a second exchange to reach the server, if there were one.
        QTest::qWait(50);
        QTRY_COMPARE(m_servicio.recibidasEn(ruta(QStringLiteral("/oauth/token"))).size(), 1);
        // No "refresh_token" in the answer: no "refresh" in the shared file.
        QVERIFY(!leerJson(compartido()).contains(QStringLiteral("refresh")));
    }

    void peticionEnorme()
    {
        Cuenta c;
        c.entrar();
        const auto items = QUrlQuery(m_escritorio->abiertas.last()).queryItems(QUrl::FullyDecoded);
        const quint16 puerto = static_cast<quint16>(QUrl(items[2].second).port());
        // The state lies past the first 8192 bytes: not looked at.
        const QByteArray relleno(9000, 'x');
        // Without the state the request is treated like one with a wrong state: a page that says
        // to try again, and the attempt goes on.
        const QByteArray r = prueba::pedirCrudo(
            puerto, prueba::redireccion("code=c1&p=" + relleno + "&state=" + items[3].second.toLatin1()));
        QVERIFY(r.contains("No llegó el código"));
        QVERIFY(c.entrando());
    }

    void canjeRechazado_data()
    {
        QTest::addColumn<RespuestaFalsa>("respuesta");
        QTest::addColumn<QString>("error");
        QTest::newRow("403 con mensaje")
            << RespuestaFalsa::json({{QStringLiteral("message"), QStringLiteral("Membresía vencida")}}, 403)
            << "Membresía vencida";
        // A status of 200 is not enough: without an access token the exchange has failed.
        QTest::newRow("200 sin token") << RespuestaFalsa::json({{QStringLiteral("ok"), true}})
                                        << "No se pudo entrar. Intenta otra vez.";
        RespuestaFalsa noJson;
        noJson.cuerpo = "<html>";
        QTest::newRow("no json") << noJson << "No se pudo entrar. Intenta otra vez.";
    }
    void canjeRechazado()
    {
        QFETCH(RespuestaFalsa, respuesta);
        QFETCH(QString, error);
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/oauth/token")), respuesta);
        Cuenta c;
        c.entrar();
        const auto items = QUrlQuery(m_escritorio->abiertas.last()).queryItems(QUrl::FullyDecoded);
        // The listener accepts this redirect, since the state is right; it is the exchange that
        // fails. So this time the attempt ends, unlike after a bad redirect.
        prueba::pedirCrudo(static_cast<quint16>(QUrl(items[2].second).port()),
                           prueba::redireccion("code=c&state=" + items[3].second.toLatin1()));
        QTRY_VERIFY(!c.entrando());
        QVERIFY(!c.dentro());
        QCOMPARE(c.error().value_or(QString()), error);
        // A refused sign-in leaves nothing for VirtualDJ to pick up.
        QVERIFY(!QFile::exists(compartido()));
        // A new attempt clears the message.
        c.entrar();
        QVERIFY(!c.error());
    }

    // No browser takes the sign-in page: the member is told at once, with the address to open by
    // hand, and the attempt goes on waiting for it.
    void sinNavegador()
    {
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/oauth/token")),
                        RespuestaFalsa::json({{QStringLiteral("access_token"), QStringLiteral("a")}}));
        m_escritorio->sinNavegador = true;
        Cuenta c;
        c.entrar();
        QVERIFY(c.entrando());
        // The page was asked for once and not retried; the fake desktop notes it even when it
        // reports that no browser took it.
        QCOMPARE(m_escritorio->abiertas.size(), 1);
        const QUrl pagina = m_escritorio->abiertas.last();
        QVERIFY(c.error());
        QVERIFY2(c.error()->startsWith(QStringLiteral("No se pudo abrir tu navegador.")), qPrintable(*c.error()));
        // The address is in its encoded form and stands at the very end, so it can be copied
        // whole.
        QVERIFY2(c.error()->endsWith(QStringLiteral(": ") + pagina.toString(QUrl::FullyEncoded)), qPrintable(*c.error()));

        const auto items = QUrlQuery(pagina).queryItems(QUrl::FullyDecoded);
        const quint16 puerto = static_cast<quint16>(QUrl(items[2].second).port());
        // Stands for the member who opened the address by hand: the listener was still waiting.
        const QByteArray r = prueba::pedirCrudo(puerto, prueba::redireccion("code=c&state=" + items[3].second.toLatin1()));
        QVERIFY(r.contains("Listo. Vuelve a la app."));
        QTRY_VERIFY(c.dentro());
        QVERIFY(!c.entrando());
        // The message about the browser goes away once the sign-in succeeds.
        QVERIFY(!c.error());
    }

    void intentoSinRespuestaVence()
    {
        Cuenta c;
        c.entrar();
        const auto items = QUrlQuery(m_escritorio->abiertas.last()).queryItems(QUrl::FullyDecoded);
        const quint16 puerto = static_cast<quint16>(QUrl(items[2].second).port());
        // One second short of the limit the attempt is still open; the second that follows ends
        // it.
        m_reloj->avanzar(Cuenta::kEsperaNavegador - 1s);
        QVERIFY(c.entrando());
        m_reloj->avanzar(1s);
        QTRY_VERIFY(!c.entrando());
        QVERIFY(c.error().has_value());
        // No answer at all on the old port: the listener closed with the attempt.
        QVERIFY(prueba::pedirCrudo(puerto, prueba::redireccion("code=x"), 500).isEmpty());
        // The member can start again.
        c.entrar();
        QVERIFY(c.entrando());
        QCOMPARE(m_escritorio->abiertas.size(), 2);
    }

    void entrarEsperaAQueTermineLaSalida()
    {
        sesionGuardada(tokenDe(7, m_dispositivo, m_ahora + 3000), tokenDe(7, m_dispositivo, m_ahora + 90000));
        m_servicio.ruta(QStringLiteral("POST"), ruta(QStringLiteral("/vdj/salir")), [](const PeticionRecibida&) {
            RespuestaFalsa r = RespuestaFalsa::json({{QStringLiteral("ok"), true}});
            // Holds the sign-out open for as long as the test needs.
            r.retener = true;
            return r;
        });
        Cuenta c;
        c.cerrarSesion();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        c.entrar();
        // The attempt counts as started although no page has been opened, so the member sees that
        // the click was taken.
        QVERIFY(c.entrando());
        QTest::qWait(30);
        QVERIFY(m_escritorio->abiertas.isEmpty());
        // The sign-out can end now, and the waiting attempt opens its page without another call to
        // entrar.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(m_escritorio->abiertas.size(), 1);
        QVERIFY(c.entrando());
    }
};

VRLN_TEST_MAIN(TstCuenta)
#include "tst_cuenta.moc"
