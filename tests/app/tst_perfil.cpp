/*
 * Checks how Perfil loads a DJ's name and photo and uploads a new one, against a fake HTTP service
 * in the same process. A test prepares a reply for a route, runs the call to its end, and then
 * compares the profile, the notices shown and the request the service received. Each test gets a
 * new home folder, notices and in-memory secrets; a session exists only if conSesion runs before
 * the Cuenta is built. The service, its address, the request turns and the brake outlast a test,
 * so init and cleanup put them back.
 */
#include "app/cuenta.h"
#include "app/informacion.h"
#include "app/llavero.h"
#include "app/perfil.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/notas.h"
#include "support/esperar.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

// Needed for the replies and optional photos to pass through the QVariant cells of the data
// tables.
Q_DECLARE_METATYPE(RespuestaFalsa)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace QTest {
// Lets a failed QCOMPARE print the optional. The quotes tell an empty string, shown as "", from an
// absent value, shown as (none). QtTest releases the result with delete[], so both branches must
// return memory allocated the way qstrdup does. The specialisation has to come before the first
// comparison that uses it.
template <>
inline char* toString(const std::optional<QString>& v)
{
    return v ? QTest::toString(QString(u'"' + *v + u'"')) : qstrdup("(none)");
}
} // namespace QTest

namespace {

const QString kBase = QStringLiteral("/wp-json/vrln/v1");
const QString kDjMe = kBase + QStringLiteral("/dj/me");
const QString kAvatar = kBase + QStringLiteral("/user/avatar");
// The photo a profile has before the step under test. No reply for an upload uses this address, so
// finding it afterwards proves the old photo was kept.
const QString kFotoVieja = QStringLiteral("https://cdn.example/vieja.jpg");

} // namespace

class TstPerfil : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<Avisos> m_avisos;
    // Built on *m_avisos, so it has to be created after it and destroyed before it.
    std::unique_ptr<NotasVistas> m_vistas;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<SecretosMemoria> m_secretos;

    void servicioEn(const QUrl& web)
    {
        // The address applies to the process, not to one Perfil. A test that changes it relies on
        // cleanup to point back to the fake service.
        prueba::apuntar(web);
    }

    void conSesion()
    {
        // Call it before building the Cuenta, as the tests here do. The stored token "a" is what
        // they later look for in the query of the requests.
        m_secretos->poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
    }

    QString archivo(const QString& nombre, const QByteArray& datos)
    {
        const QString ruta = m_hogar->en(QStringLiteral("fotos/") + nombre);
        // Creates the folder on first use. The names in the tables, quotes and line breaks
        // included, become real file names, so the file system has to accept them. An empty result
        // means the file could not be opened.
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        // The file closes when f goes out of scope, so the bytes are written out before the caller
        // hands the path to an upload.
        f.write(datos);
        return ruta;
    }

    // Runs one upload to its end.
    void subir(Perfil& perfil, const QString& ruta)
    {
        // The call returns while the upload is still running, and the wait keeps the event loop
        // turning until it ends. If nothing was started the wait is over at once, so callers also
        // check requests, signals or notices.
        perfil.subirArchivo(ruta);
        QTRY_VERIFY(!perfil.subiendo());
    }

    // A profile that already shows a DJ, so that clearing and keeping can be told apart.
    void cargado(Perfil& perfil)
    {
        m_servicio.ruta(QStringLiteral("GET"), kDjMe,
                        RespuestaFalsa::json({{QStringLiteral("name"), QStringLiteral("Dj Nova")},
                                              {QStringLiteral("avatar"), kFotoVieja}}));
        QVERIFY(prueba::terminar(perfil.cargar()));
        QCOMPARE(perfil.foto(), std::optional<QString>(kFotoVieja));
        // Forgets the preparatory request, so that later checks on this route see just what the
        // test itself causes. The route stays installed until it is replaced.
        m_servicio.olvidarRecibidas();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_servicio.escuchar());
        // Removes a value the process may have inherited, so the results do not depend on the
        // environment the tests are started from.
        qunsetenv("VRLN_TOKEN_PRUEBA");
        servicioEn(m_servicio.url());
    }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_avisos = std::make_unique<Avisos>();
        m_vistas = std::make_unique<NotasVistas>(*m_avisos);
        m_reloj = std::make_unique<RelojFalso>();
        m_secretos = std::make_unique<SecretosMemoria>();
        m_servicio.olvidarRecibidas();
        // The brake is shared by the process, so it is reset here as well as in cleanup; one left
        // on could hold back requests that have nothing to do with it.
        FrenoServidor::shared().reiniciar();
        // By default an upload succeeds with this photo. It is installed again before each test
        // because respuestas replaces the route and the service outlives the test.
        m_servicio.ruta(QStringLiteral("POST"), kAvatar,
                        RespuestaFalsa::json({{QStringLiteral("url"), QStringLiteral("https://cdn.example/nueva.png")}}));
    }

    void cleanup()
    {
        // Held replies must go out first: the requests waiting for them keep their turns. Only
        // then can the wait below see all 4 turns free, and without it the next test could start
        // with none.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        FrenoServidor::shared().reiniciar();
        servicioEn(m_servicio.url());
        // Released in the reverse order of their creation in init, so the viewer of notices goes
        // before the notices it watches.
        m_secretos.reset();
        m_reloj.reset();
        m_vistas.reset();
        m_avisos.reset();
        m_hogar.reset();
    }

    // --- Loading ---------------------------------------------------------------------------------

    void cargar_data()
    {
        QTest::addColumn<RespuestaFalsa>("respuesta");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<std::optional<QString>>("foto");
        const auto json = [](const QByteArray& j, int estado = 200) {
            RespuestaFalsa r;
            r.estado = estado;
            r.cuerpo = j;
            return r;
        };
        QTest::newRow("nombre y foto") << json(QByteArrayLiteral("{\"name\":\"Dj Alfa\",\"avatar\":\"https://cdn.example/alfa.jpg\"}"))
                                       << QStringLiteral("Dj Alfa")
                                       << std::optional<QString>(QStringLiteral("https://cdn.example/alfa.jpg"));
        // An empty address counts as no photo, the same as a missing field in the next row.
        QTest::newRow("avatar vacio") << json(QByteArrayLiteral("{\"name\":\"Dj Alfa\",\"avatar\":\"\"}")) << QStringLiteral("Dj Alfa")
                                      << std::optional<QString>();
        QTest::newRow("sin avatar") << json(QByteArrayLiteral("{\"name\":\"Dj Alfa\"}")) << QStringLiteral("Dj Alfa")
                                    << std::optional<QString>();
        // Values of another type are treated as missing and not converted: the number 7 does not
        // become the name "7".
        QTest::newRow("tipos ajenos") << json(QByteArrayLiteral("{\"name\":7,\"avatar\":[\"x\"]}")) << QString() << std::optional<QString>();
        // A refused or failed load also empties the profile. cargar starts from "Dj Nova" with a
        // photo, so the empty values expected here can only come from clearing.
        QTest::newRow("rechazada") << json(QByteArrayLiteral("{\"code\":\"rest_forbidden_x\"}"), 403) << QString()
                                   << std::optional<QString>();
        QTest::newRow("fallo del servidor") << json("<html>error</html>", 500) << QString() << std::optional<QString>();
    }
    void cargar()
    {
        QFETCH(RespuestaFalsa, respuesta);
        QFETCH(QString, nombre);
        QFETCH(std::optional<QString>, foto);
        conSesion();
        Cuenta cuenta;
        Perfil perfil(cuenta, *m_avisos);
        cargado(perfil);

        // Replaces the reply cargado installed on the same route, so the second load gets the
        // row's answer.
        m_servicio.ruta(QStringLiteral("GET"), kDjMe, respuesta);
        QVERIFY(prueba::terminar(perfil.cargar()));
        QCOMPARE(perfil.nombre(), nombre);
        QCOMPARE(perfil.foto(), foto);
        const PeticionRecibida p = m_servicio.ultima(kDjMe);
        QCOMPARE(p.metodo, QStringLiteral("GET"));
        QCOMPARE(p.consulta.queryItemValue(QStringLiteral("access_token")), QStringLiteral("a"));
    }

    void cargarSinSesionLoBorra()
    {
        conSesion();
        Cuenta cuenta;
        Perfil perfil(cuenta, *m_avisos);
        cargado(perfil);
        QSignalSpy nombres(&perfil, &Perfil::nombreChanged);
        QSignalSpy fotos(&perfil, &Perfil::fotoChanged);
        // The spies are already attached, so the single change expected of each property covers
        // signing out and loading together. A second clearing that announced itself again would
        // fail.
        cuenta.salir();
        QVERIFY(prueba::terminar(perfil.cargar()));
        QCOMPARE(perfil.nombre(), QString());
        QCOMPARE(perfil.foto(), std::optional<QString>());
        QCOMPARE(nombres.count(), 1);
        QCOMPARE(fotos.count(), 1);
        // Nothing was asked without a session.
        QVERIFY(m_servicio.recibidasEn(kDjMe).isEmpty());
    }

    // --- Uploading -------------------------------------------------------------------------------

    void partesDeLaSubida_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<QByteArray>("enCabecera");
        QTest::newRow("PNG mayusculas") << QStringLiteral("Mi Foto.PNG") << QByteArrayLiteral("image/png")
                                        << QByteArrayLiteral("Mi Foto.PNG");
        QTest::newRow("webp") << QStringLiteral("perfil.webp") << QByteArrayLiteral("image/webp")
                              << QByteArrayLiteral("perfil.webp");
        QTest::newRow("jpeg") << QStringLiteral("perfil.jpeg") << QByteArrayLiteral("image/jpeg")
                              << QByteArrayLiteral("perfil.jpeg");
        // The type comes from the extension, whatever its case. A name without one is sent as
        // image/jpeg, as the next row expects.
        QTest::newRow("jpg") << QStringLiteral("perfil.jpg") << QByteArrayLiteral("image/jpeg")
                             << QByteArrayLiteral("perfil.jpg");
        QTest::newRow("sin extension") << QStringLiteral("perfil") << QByteArrayLiteral("image/jpeg")
                                       << QByteArrayLiteral("perfil");
        // Spaces stay as they are and accented letters go as raw UTF-8; neither is
        // percent-encoded.
        QTest::newRow("espacios y acentos") << QStringLiteral("Dj Ñandú en vivo.png") << QByteArrayLiteral("image/png")
                                            << QStringLiteral("Dj Ñandú en vivo.png").toUtf8();
        // A bare quote would end the quoted filename early, so it is sent as %22.
        QTest::newRow("comillas") << QStringLiteral("dj \"nova\".jpg") << QByteArrayLiteral("image/jpeg")
                                  << QByteArrayLiteral("dj %22nova%22.jpg");
        QTest::newRow("salto de linea") << QStringLiteral("una\nfoto.png") << QByteArrayLiteral("image/png")
                                        << QByteArrayLiteral("una%0Afoto.png");
        // Carriage return and line feed become %0D and %0A. Left raw, the rest of the name would
        // begin a header line of its own inside the part. The type still follows the final ".jpg".
        QTest::newRow("retorno y cabecera inyectada")
            << QStringLiteral("x\r\nContent-Type: text-html.jpg") << QByteArrayLiteral("image/jpeg")
            << QByteArrayLiteral("x%0D%0AContent-Type: text-html.jpg");
    }
    void partesDeLaSubida()
    {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, tipo);
        QFETCH(QByteArray, enCabecera);
        conSesion();
        Cuenta cuenta;
        Perfil perfil(cuenta, *m_avisos);
        // References to the live lists, so the checks at the end see what arrived during the
        // upload.
        const QStringList& notas = m_vistas->notas;
        const QStringList& avisos = m_vistas->avisos;
        // Bytes that look like the format's markers are sent as they are.
        static const char crudo[] = "\x89PNG\r\n\x1a\n--datos--\r\n\0\xff";
        // The explicit length keeps the zero byte inside the data and drops just the terminator:
        // 22 in the array, 21 sent. Built from the pointer alone, the data would stop at that zero
        // and lose the last byte.
        const QByteArray datos(crudo, sizeof(crudo) - 1);
        const QString ruta = archivo(nombre, datos);
        QVERIFY(!ruta.isEmpty());

        subir(perfil, ruta);
        QCOMPARE(m_servicio.recibidasEn(kAvatar).size(), 1);
        const PeticionRecibida p = m_servicio.ultima(kAvatar);
        QCOMPARE(p.metodo, QStringLiteral("POST"));
        // The token is the one query item.
        QCOMPARE(p.consulta.queryItems().size(), 1);
        QCOMPARE(p.consulta.queryItemValue(QStringLiteral("access_token")), QStringLiteral("a"));
        QCOMPARE(QString::fromUtf8(p.cabeceras.value("user-agent")), UA());

        // The boundary cannot be known beforehand, so its form is checked and the value captured.
        // The expected body is then built around it.
        static const QRegularExpression forma(
            QStringLiteral("^multipart/form-data; boundary=(VRLN-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})$"));
        const auto coincide = forma.match(QString::fromLatin1(p.cabeceras.value("content-type")));
        QVERIFY2(coincide.hasMatch(), p.cabeceras.value("content-type").constData());
        const QByteArray frontera = coincide.captured(1).toLatin1();

        // The body is compared whole, so each line break counts: a blank line between headers and
        // data, one break after the data, and a closing boundary ending in "--".
        const QByteArray esperado = "--" + frontera + "\r\n"
            + "Content-Disposition: form-data; name=\"file\"; filename=\"" + enCabecera + "\"\r\n"
            + "Content-Type: " + tipo + "\r\n\r\n" + datos + "\r\n--" + frontera + "--\r\n";
        QCOMPARE(p.cuerpo, esperado);
        // The raw name goes in and the same bytes come out, which shows that the escaping of the
        // name happens inside cuerpoMultiparte.
        QCOMPARE(Perfil::cuerpoMultiparte(frontera, nombre, datos), esperado);

        QCOMPARE(perfil.foto(), std::optional<QString>(QStringLiteral("https://cdn.example/nueva.png")));
        QCOMPARE(notas.count(), 1);
        QCOMPARE(notas.first(), QStringLiteral("Foto de perfil actualizada."));
        QCOMPARE(avisos.count(), 0);
    }

    void limiteDeTamano_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("sube");
        // 4 × 1024 × 1024 = 4,194,304 bytes. The limit itself is accepted and one byte more is
        // refused.
        QTest::newRow("exactamente 4 MB") << qint64(4'194'304) << true;
        QTest::newRow("un byte mas") << qint64(4'194'305) << false;
    }
    void limiteDeTamano()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, sube);
        conSesion();
        Cuenta cuenta;
        Perfil perfil(cuenta, *m_avisos);
        const QStringList& avisos = m_vistas->avisos;
        QSignalSpy subidas(&perfil, &Perfil::subiendoChanged);
        QByteArray datos(bytes, 'x');
        // Distinct first and last bytes make a shift or a cut at either end visible, which a run
        // of equal bytes could hide.
        datos[0] = 'a';
        datos[bytes - 1] = 'z';
        const QString ruta = archivo(QStringLiteral("grande.jpg"), datos);

        perfil.subirArchivo(ruta);
        // The refusal is immediate: the notice is there when the call returns, and subiendo never
        // changed. An accepted file has subiendo already true at that same point.
        if (!sube) {
            QCOMPARE(avisos.count(), 1);
            QCOMPARE(avisos.first(), QStringLiteral("La foto es muy grande (máximo 4 MB)."));
            QVERIFY(!perfil.subiendo());
            QCOMPARE(subidas.count(), 0);
            // Give a stray request the time to arrive: none may.
            QTest::qWait(200);
            QVERIFY(m_servicio.recibidasEn(kAvatar).isEmpty());
            return;
        }
        QVERIFY(perfil.subiendo());
        QTRY_VERIFY(!perfil.subiendo());
        QCOMPARE(avisos.count(), 0);
        QCOMPARE(m_servicio.recibidasEn(kAvatar).size(), 1);
        const QByteArray cuerpo = m_servicio.ultima(kAvatar).cuerpo;
        // The first blank line ends the part's headers, and +4 steps over it. The photo holds no
        // line breaks, so the last "\r\n--VRLN-" is the closing boundary and the distance between
        // the two is the size of the data.
        const qsizetype inicio = cuerpo.indexOf("\r\n\r\n") + 4;
        const qsizetype fin = cuerpo.lastIndexOf("\r\n--VRLN-");
        QCOMPARE(fin - inicio, bytes);
        QVERIFY(cuerpo.mid(inicio, fin - inicio) == datos);
    }

    void respuestas_data()
    {
        QTest::addColumn<RespuestaFalsa>("respuesta");
        QTest::addColumn<std::optional<QString>>("foto");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("aviso");
        const QString noSubio = QStringLiteral("No se pudo subir la foto.");
        const auto json = [](const QByteArray& j, int estado) {
            RespuestaFalsa r;
            r.estado = estado;
            r.cuerpo = j;
            return r;
        };
        // Success takes both status 200 and a url that is text. The other rows keep the old photo
        // and show a warning: the server's message if it sent one, otherwise the generic sentence.
        QTest::newRow("200 con url") << json(QByteArrayLiteral("{\"url\":\"https://cdn.example/n.png\"}"), 200)
                                     << std::optional<QString>(QStringLiteral("https://cdn.example/n.png"))
                                     << QStringLiteral("Foto de perfil actualizada.") << QString();
        QTest::newRow("200 sin url") << json(QByteArrayLiteral("{\"ok\":true}"), 200) << std::optional<QString>(kFotoVieja) << QString()
                                     << noSubio;
        QTest::newRow("200 sin url con mensaje") << json(QByteArrayLiteral("{\"message\":\"Formato no válido\"}"), 200)
                                                 << std::optional<QString>(kFotoVieja) << QString()
                                                 << QStringLiteral("Formato no válido");
        QTest::newRow("200 url no texto") << json(QByteArrayLiteral("{\"url\":5}"), 200) << std::optional<QString>(kFotoVieja)
                                          << QString() << noSubio;
        // A 201 is not a success here, even with a valid url: the photo stays. With a message, as
        // in the next row, that text is shown as the warning, "Creada" included.
        QTest::newRow("201 con url") << json(QByteArrayLiteral("{\"url\":\"https://cdn.example/n.png\"}"), 201)
                                     << std::optional<QString>(kFotoVieja) << QString() << noSubio;
        QTest::newRow("201 con url y mensaje") << json(QByteArrayLiteral("{\"url\":\"https://cdn.example/n.png\",\"message\":\"Creada\"}"), 201)
                                               << std::optional<QString>(kFotoVieja) << QString()
                                               << QStringLiteral("Creada");
        QTest::newRow("413 con mensaje") << json(QByteArrayLiteral("{\"message\":\"Muy grande para el servidor\"}"), 413)
                                         << std::optional<QString>(kFotoVieja) << QString()
                                         << QStringLiteral("Muy grande para el servidor");
        QTest::newRow("500 sin json") << json("<html>oops</html>", 500) << std::optional<QString>(kFotoVieja)
                                      << QString() << noSubio;
    }
    void respuestas()
    {
        QFETCH(RespuestaFalsa, respuesta);
        QFETCH(std::optional<QString>, foto);
        QFETCH(QString, nota);
        QFETCH(QString, aviso);
        conSesion();
        Cuenta cuenta;
        Perfil perfil(cuenta, *m_avisos);
        // Starts from a profile with name and photo, so a failed upload has something it could
        // wrongly erase.
        cargado(perfil);
        const QStringList& notas = m_vistas->notas;
        const QStringList& avisos = m_vistas->avisos;
        m_servicio.ruta(QStringLiteral("POST"), kAvatar, respuesta);

        subir(perfil, archivo(QStringLiteral("foto.png"), QByteArrayLiteral("png")));
        QCOMPARE(perfil.foto(), foto);
        QCOMPARE(perfil.nombre(), QStringLiteral("Dj Nova"));
        // An empty cell means that kind of message must not appear at all. A row therefore allows
        // exactly one note or one warning, never both.
        QCOMPARE(notas.count(), nota.isEmpty() ? 0 : 1);
        if (!nota.isEmpty())
            QCOMPARE(notas.first(), nota);
        QCOMPARE(avisos.count(), aviso.isEmpty() ? 0 : 1);
        if (!aviso.isEmpty())
            QCOMPARE(avisos.first(), aviso);
        // The profile is not asked for again after an upload.
        QVERIFY(m_servicio.recibidasEn(kDjMe).isEmpty());
    }

    void sinRespuesta()
    {
        conSesion();
        Cuenta cuenta;
        Perfil perfil(cuenta, *m_avisos);
        const QStringList& avisos = m_vistas->avisos;
        // A port where nobody listens: the connection is refused, no HTTP answer at all.
        quint16 libre = 0;
        {
            QTcpServer s;
            // Port 0 lets the system pick a free port. The server closes at the end of the block,
            // leaving a number where connections are refused.
            QVERIFY(s.listen(QHostAddress::LocalHost, 0));
            libre = s.serverPort();
        }
        QUrl web = m_servicio.url();
        web.setPort(libre);
        servicioEn(web);

        subir(perfil, archivo(QStringLiteral("foto.jpg"), QByteArrayLiteral("jpg")));
        QCOMPARE(avisos.count(), 1);
        QCOMPARE(avisos.first(), QStringLiteral("No se pudo subir la foto."));
        // This profile was never loaded, so no photo is expected, unlike the failures in
        // respuestas, which keep the old one.
        QCOMPARE(perfil.foto(), std::optional<QString>());
    }

    void sinTokenEnSilencio()
    {
        // conSesion is not called and the secrets are new, so the account starts signed out.
        Cuenta cuenta;
        QVERIFY(!cuenta.dentro());
        Perfil perfil(cuenta, *m_avisos);
        const QStringList& notas = m_vistas->notas;
        const QStringList& avisos = m_vistas->avisos;
        QSignalSpy subidas(&perfil, &Perfil::subiendoChanged);

        subir(perfil, archivo(QStringLiteral("foto.jpg"), QByteArrayLiteral("jpg")));
        // It did start (the file was fine) and ended without a word.
        QCOMPARE(subidas.count(), 2);
        QCOMPARE(notas.count(), 0);
        QCOMPARE(avisos.count(), 0);
        QTest::qWait(100);
        // Looks at the requests on any route, after a short wait that gives a late one time to
        // arrive.
        QVERIFY(m_servicio.recibidas().isEmpty());
    }

    void archivoIlegibleNoHaceNada()
    {
        conSesion();
        Cuenta cuenta;
        Perfil perfil(cuenta, *m_avisos);
        const QStringList& avisos = m_vistas->avisos;
        QSignalSpy subidas(&perfil, &Perfil::subiendoChanged);
        // A missing file and a folder are dropped before the upload starts: no change of state and
        // no notice, whereas a file that is too large does give one.
        perfil.subirArchivo(m_hogar->en(QStringLiteral("no-existe.jpg")));
        perfil.subirArchivo(m_hogar->ruta()); // a folder
        QCOMPARE(subidas.count(), 0);
        QCOMPARE(avisos.count(), 0);
        QTest::qWait(100);
        QVERIFY(m_servicio.recibidas().isEmpty());
    }

    // The upload does not wait for a turn of the service's requests nor stop at the brake.
    void sinTurnoNiFreno()
    {
        conSesion();
        Cuenta cuenta;
        Perfil perfil(cuenta, *m_avisos);
        RespuestaFalsa retenida;
        retenida.retener = true;
        m_servicio.ruta(QStringLiteral("GET"), kBase + QStringLiteral("/x"), retenida);
        // These requests take the 4 turns and keep them, because the service holds the replies.
        // Waiting until it has received all four makes sure that none is still on its way.
        for (int i = 0; i < 4; ++i)
            cuenta.get(QStringLiteral("/x"));
        QTRY_COMPARE(m_servicio.retenidas(), 4);
        QCOMPARE(TurnosServidor::shared().libres(), 0);
        // With the turns gone, a 429 also sets the brake. Both obstacles are confirmed first, so
        // an upload that completes proves it depends on neither.
        FrenoServidor::shared().anotar(429, QByteArrayLiteral("600"));
        QVERIFY(FrenoServidor::shared().activo());

        subir(perfil, archivo(QStringLiteral("foto.png"), QByteArrayLiteral("png")));
        // The upload arrives while the other four are still held; cleanup lets them go and waits
        // for their turns to come back.
        QCOMPARE(m_servicio.recibidasEn(kAvatar).size(), 1);
        QCOMPARE(perfil.foto(), std::optional<QString>(QStringLiteral("https://cdn.example/nueva.png")));
    }
};

VRLN_TEST_MAIN(TstPerfil)
#include "tst_perfil.moc"
