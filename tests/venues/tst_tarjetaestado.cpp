/*
 * Runs the DJ card model against a fake web service and compares both its state and the requests
 * it sent. For each test, init builds a temporary home, the fake's card side and a signed-in
 * bench. The test then sets canned answers, calls the model through small helpers that wait for
 * its task, and reads the getters and the recorded requests. The tests of overlapping replies have
 * the fake hold one kind of reply, act meanwhile, then release it. The service itself is shared by
 * the whole run, so init clears its record and cleanup lets held replies go before anything is
 * destroyed.
 */
#include "banco_tarjeta.h"

#include "app/servicio.h"
#include "base/turnos.h"
#include "support/direcciones.h"
#include "support/plazos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Decodes as UTF-8, so accented texts such as "código" or "¡Está libre!" compare equal to what the
// model produces.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// Text that does not parse gives an empty object rather than an error, the same as "{}".
QJsonObject objeto(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Every field with something in it. (Slashes escaped: two in a row would end the file for moc.)
const char* const kEstadoLleno = R"({"tarjeta":{"slug":"antes"},"url":"https:\/\/antes.example/dj/antes","corta":"c","sugerido":"s","nombre":"n","foto":"https:\/\/f.example/f.png","base":"https:\/\/antes.example/dj/","en_vivo":{"venue":"Otro"},"agenda":[{"venue":"X"}],"venues_directorio":5})";

} // namespace

// The DJ card's model against the fake service: what each call sends, how a reply is read key by key,
// the failure texts, and the order of replies that overlap.
class TstTarjetaEstado : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Members are destroyed in reverse order, so even without cleanup the bench goes first, then
    // the fake card side, then the home, and the service last.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioTarjetaFalso> m_web;
    std::unique_ptr<BancoTarjeta> m_b;

    // Replaces the bench. With a session it waits until the account reports being signed in, and
    // returns false if that takes longer than the hang limit; without one there is nothing to wait
    // for and it returns true at once.
    bool nuevo(bool conSesion)
    {
        // The old bench is destroyed before the new one is built. Assigning make_unique directly
        // would have both alive for a moment.
        m_b.reset();
        m_b = std::make_unique<BancoTarjeta>(conSesion);
        return !conSesion || QTest::qWaitFor([this] { return m_b->cuenta.dentro(); }, prueba::kPlazoCuelgue);
    }
    // True means the load ended in time, not that it succeeded: a load answered with 500 and one
    // without a session both return true here.
    bool cargar() { return prueba::terminar(m_b->e.cargar()); }
    // A save that does not end in time becomes a failed result with its own text, so the
    // comparison that follows fails and shows why.
    TarjetaEstado::Guardado guardar(const TarjetaDJ& t)
    {
        return prueba::terminar(m_b->e.guardar(t)).value_or(TarjetaEstado::Guardado{false, {s("(sin terminar)")}});
    }
    // The placeholder sits in the slug field, where no test expects it, so a check that hangs
    // cannot pass for a real answer.
    TarjetaEstado::Revision revisar(const QString& slug)
    {
        return prueba::terminar(m_b->e.revisar(slug)).value_or(TarjetaEstado::Revision{true, s("(sin terminar)"), {}});
    }

private Q_SLOTS:
    // When this fails, Qt Test runs none of the test functions, so they can take a running service
    // for granted.
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    // The service and the shared FrenoServidor outlive each bench, so both are put back to a clean
    // start here. Exact request counts, such as the zero in sinSesion, depend on it. The bench
    // comes last because it needs the home and the fake in place.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_web = std::make_unique<ServicioTarjetaFalso>(m_servicio);
        m_servicio.olvidarRecibidas();
        FrenoServidor::shared().reiniciar();
        QVERIFY(nuevo(true));
    }
    // Runs after a failed test too, so a case that stopped while a reply was held is also
    // released. Waiting for the four free turns lets requests still under way finish before the
    // bench they belong to is destroyed; only then do the fake and the home go.
    void cleanup()
    {
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // The first load: exactly "v"="1", and every key of the reply where it belongs.
    void cargarPideYAplica()
    {
        // The number is given without its "+", and the model is expected to hold "+17875550123".
        m_web->tarjeta = QJsonObject{{s("slug"), s("dj-luna")}, {s("estilo"), s("Salsa")}, {s("whatsapp"), s("17875550123")}};
        m_web->enVivo = s("Bar Luna");
        m_web->agenda = QJsonArray{QJsonObject{{s("cuando"), s("vie 9:00 pm")}, {s("venue"), s("Bar Luna")}}};
        m_web->venuesDirectorio = 2;
        // The spy is attached before the load, so the count at the end covers the whole reply:
        // many fields change, but cargadoChanged fires once.
        QSignalSpy cargado(&m_b->e, &TarjetaEstado::cargadoChanged);
        QVERIFY(!m_b->e.cargado());
        // Until a reply brings a base, the model offers its built-in one, which already ends in
        // "/dj/".
        QCOMPARE(m_b->e.base(), TarjetaEstado::basePorDefecto());
        QVERIFY(m_b->e.base().endsWith(s("/dj/")));
        QVERIFY(cargar());
        // The load is the request without an action name, so the fake files it under an empty key;
        // the save is under "guardar" and the check under "slug".
        const auto pedidas = m_web->pedidas({});
        QCOMPARE(pedidas.size(), 1);
        QCOMPARE(pedidas.constFirst().formulario, (QList<QPair<QString, QString>>{{s("v"), s("1")}}));
        const TarjetaEstado& e = m_b->e;
        QCOMPARE(e.t().slug, s("dj-luna"));
        QCOMPARE(e.t().estilo, s("Salsa"));
        QCOMPARE(e.t().whatsapp, s("+17875550123"));
        QCOMPARE(e.url(), m_web->url(s("dj-luna")));
        QCOMPARE(e.corta(), ServicioTarjetaFalso::corta(s("dj-luna")));
        QCOMPARE(e.sugerido(), m_web->sugerido);
        QCOMPARE(e.nombre(), m_web->nombre);
        QCOMPARE(e.foto(), m_web->foto);
        QCOMPARE(e.base(), m_web->base);
        QCOMPARE(e.enVivo(), std::optional<QString>(s("Bar Luna")));
        QCOMPARE(e.agenda().size(), 1);
        QCOMPARE(e.agenda().constFirst().value(s("venue")).toString(), s("Bar Luna"));
        QCOMPARE(e.venuesDirectorio(), qint64(2));
        QVERIFY(e.cargado());
        QCOMPARE(cargado.size(), 1);
    }

    // Each key read on its own: a value of another kind gives the field's empty value, the base keeps
    // its own, and the card stays when the reply carries none.
    void aplicarRespuesta_data()
    {
        // The columns hold what is expected after the reply is applied on top of kEstadoLleno. The
        // short address, suggestion, name and photo have no column because no row sends them, so
        // the test expects them empty throughout.
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<QString>>("enVivo");
        QTest::addColumn<int>("agenda");
        QTest::addColumn<qint64>("venues");
        QTest::addColumn<QString>("base");
        const std::optional<QString> nadie;
        QTest::newRow("sin tarjeta ni nada") << QByteArray("{}") << s("antes") << QString() << nadie << 0 << qint64(0)
                                             << s("https://antes.example/dj/");
        // Both values are of the wrong kind but end differently: the card stays "antes", while the
        // address is emptied.
        QTest::newRow("tarjeta que no es objeto") << QByteArray(R"({"tarjeta":"x","url":5})") << s("antes") << QString()
                                                  << nadie << 0 << qint64(0) << s("https://antes.example/dj/");
        QTest::newRow("otra tarjeta") << QByteArray(R"({"tarjeta":{"slug":"nueva"},"url":"https:\/\/v.example/dj/nueva"})")
                                      << s("nueva") << s("https://v.example/dj/nueva") << nadie << 0 << qint64(0)
                                      << s("https://antes.example/dj/");
        QTest::newRow("base nueva") << QByteArray(R"({"base":"https:\/\/otra.example/dj/"})") << s("antes") << QString()
                                    << nadie << 0 << qint64(0) << s("https://otra.example/dj/");
        QTest::newRow("base que no es texto") << QByteArray(R"({"base":7})") << s("antes") << QString() << nadie << 0
                                              << qint64(0) << s("https://antes.example/dj/");
        // A number written as text still counts: "3" is read as 3.
        QTest::newRow("venues en texto") << QByteArray(R"({"venues_directorio":"3"})") << s("antes") << QString() << nadie
                                         << 0 << qint64(3) << s("https://antes.example/dj/");
        // Decimals are cut off, not rounded: 2.7 gives 2.
        QTest::newRow("venues con decimales") << QByteArray(R"({"venues_directorio":2.7})") << s("antes") << QString()
                                              << nadie << 0 << qint64(2) << s("https://antes.example/dj/");
        // Text that is not a number gives 0, not the 5 left from the full state.
        QTest::newRow("venues en letras") << QByteArray(R"({"venues_directorio":"tres"})") << s("antes") << QString()
                                          << nadie << 0 << qint64(0) << s("https://antes.example/dj/");
        QTest::newRow("en vivo en texto") << QByteArray(R"({"en_vivo":"Bar Luna"})") << s("antes") << QString() << nadie
                                          << 0 << qint64(0) << s("https://antes.example/dj/");
        // An object alone is not enough: without a venue nobody is shown as live.
        QTest::newRow("en vivo sin venue") << QByteArray(R"({"en_vivo":{"ciudad":"Ponce"}})") << s("antes") << QString()
                                           << nadie << 0 << qint64(0) << s("https://antes.example/dj/");
        QTest::newRow("en vivo") << QByteArray(R"({"en_vivo":{"venue":"Bar Luna"}})") << s("antes") << QString()
                                 << std::optional<QString>(s("Bar Luna")) << 0 << qint64(0)
                                 << s("https://antes.example/dj/");
        QTest::newRow("agenda de objetos") << QByteArray(R"({"agenda":[{"venue":"A"},{"venue":"B"}]})") << s("antes")
                                           << QString() << nadie << 2 << qint64(0) << s("https://antes.example/dj/");
        // One entry that is not an object empties the whole agenda, so the expected size is 0 and
        // not 1.
        QTest::newRow("agenda con un texto") << QByteArray(R"({"agenda":[{"venue":"A"},"B"]})") << s("antes") << QString()
                                             << nadie << 0 << qint64(0) << s("https://antes.example/dj/");
    }
    void aplicarRespuesta()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QString, slug);
        QFETCH(QString, url);
        QFETCH(std::optional<QString>, enVivo);
        QFETCH(int, agenda);
        QFETCH(qint64, venues);
        QFETCH(QString, base);
        // Replies go straight into aplicar with no request, so only the reading of the keys is
        // tested here.
        TarjetaEstado& e = m_b->e;
        // A full state first, so that every field has something to lose.
        e.aplicar(objeto(kEstadoLleno));
        e.aplicar(QJsonDocument::fromJson(respuesta).object());
        QCOMPARE(e.t().slug, slug);
        QCOMPARE(e.url(), url);
        QCOMPARE(e.corta(), QString());
        QCOMPARE(e.sugerido(), QString());
        QCOMPARE(e.nombre(), QString());
        QCOMPARE(e.foto(), QString());
        QCOMPARE(e.enVivo(), enVivo);
        QCOMPARE(e.agenda().size(), agenda);
        QCOMPARE(e.venuesDirectorio(), venues);
        QCOMPARE(e.base(), base);
        // Even "{}" counts as loaded, since a reply was applied.
        QVERIFY(e.cargado());
    }

    // The WhatsApp number gets its "+" once: a service that keeps the "+" it is sent never grows a
    // second one.
    void whatsapp_data()
    {
        // The column holds a raw QJsonValue so that rows can carry a number or an absent value as
        // well as text.
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<QString>("leido");
        QTest::newRow("sin signo") << QJsonValue(s("123")) << s("+123");
        QTest::newRow("con signo") << QJsonValue(s("+123")) << s("+123");
        QTest::newRow("vacio") << QJsonValue(QString()) << QString();
        // A JSON number is not turned into text: 123 gives an empty field, not "+123".
        QTest::newRow("numero") << QJsonValue(123) << QString();
        QTest::newRow("falta") << QJsonValue(QJsonValue::Undefined) << QString();
    }
    void whatsapp()
    {
        QFETCH(QJsonValue, valor);
        QFETCH(QString, leido);
        QJsonObject o{{s("slug"), s("dj-luna")}};
        // Undefined means the key is absent, so the object keeps only its slug.
        if (!valor.isUndefined())
            o.insert(s("whatsapp"), valor);
        const TarjetaDJ t = TarjetaDJ::fromJson(o);
        QCOMPARE(t.whatsapp, leido);
        // Writing the card out must give the text that was read. Otherwise each round of load and
        // save could change the number.
        QCOMPARE(t.dict().value(s("whatsapp")).toString(), leido);
    }

    // A save sends one field, the card as compact JSON with exactly its ten keys; the service's
    // version comes back, and saving it again sends the same number.
    void guardarMandaLaTarjeta()
    {
        QVERIFY(cargar());
        TarjetaDJ t;
        t.slug = s("DJ-Luna");
        t.foto = s("https://img.example/yo.png");
        t.estilo = s("Salsa · Bodas");
        t.instagram = s("@luna");
        t.tiktok = s("luna.tt");
        t.facebook = s("https://facebook.com/luna");
        t.soundcloud = s("luna");
        t.web = s("luna.example");
        // The "+" is added when the card is read from JSON, so the number passes through fromJson
        // here as it would in a real load.
        t.whatsapp = TarjetaDJ::fromJson({{s("whatsapp"), s("17875550123")}}).whatsapp;
        t.contratar = s("https://forms.example/luna");
        const TarjetaEstado::Guardado g = guardar(t);
        QVERIFY(g.hecho);
        QCOMPARE(g.avisos, QStringList());
        const auto pedidas = m_web->pedidas(s("guardar"));
        QCOMPARE(pedidas.size(), 1);
        const auto formulario = pedidas.constFirst().formulario;
        QCOMPARE(formulario.size(), 1);
        QCOMPARE(formulario.constFirst().first, s("datos"));
        const QString datos = formulario.constFirst().second;
        // Compared byte for byte with the compact form of dict(), so spacing and key order count
        // too.
        QCOMPARE(datos.toUtf8(), QJsonDocument(t.dict()).toJson(QJsonDocument::Compact));
        QVERIFY(!datos.contains(u'\n'));
        const QJsonObject enviado = QJsonDocument::fromJson(datos.toUtf8()).object();
        // Sorted to match the alphabetical list below. The lists are compared whole, so a missing
        // key fails just as an extra one does.
        QStringList claves = enviado.keys();
        claves.sort();
        QCOMPARE(claves, (QStringList{s("contratar"), s("estilo"), s("facebook"), s("foto"), s("instagram"), s("slug"),
                                      s("soundcloud"), s("tiktok"), s("web"), s("whatsapp")}));
        QCOMPARE(enviado.value(s("whatsapp")).toString(), s("+17875550123"));
        QCOMPARE(enviado.value(s("slug")).toString(), s("DJ-Luna"));
        // The service's version: its slug in lower case, its address.
        QCOMPARE(m_b->e.t().slug, s("dj-luna"));
        QCOMPARE(m_b->e.url(), m_web->url(s("dj-luna")));
        QCOMPARE(m_b->e.t().whatsapp, s("+17875550123"));
        // Saves the card that came back from the first save; constLast then picks this second
        // request, whose number must still have a single "+".
        QVERIFY(guardar(m_b->e.t()).hecho);
        QCOMPARE(QJsonDocument::fromJson(m_web->pedidas(s("guardar")).constLast().campo(s("datos")).toUtf8())
                     .object()
                     .value(s("whatsapp"))
                     .toString(),
                 s("+17875550123"));
    }

    // Notices come with a stored card: both texts, and the reply applied.
    void guardarConAvisos()
    {
        // These texts travel with a successful reply, so hecho stays true and avisos carries
        // advice. In guardarFalla the same list holds the reason for the failure.
        m_web->errores = QJsonArray{s("Tu Instagram no parece un usuario."), s("El enlace del formulario no abre.")};
        TarjetaDJ t;
        t.slug = s("luna");
        const TarjetaEstado::Guardado g = guardar(t);
        QVERIFY(g.hecho);
        QCOMPARE(g.avisos, (QStringList{s("Tu Instagram no parece un usuario."), s("El enlace del formulario no abre.")}));
        QCOMPARE(m_b->e.t().slug, s("luna"));
        QVERIFY(m_b->e.cargado());
    }

    // The text shown is the reply's "message" when that is a string; otherwise it is a fixed
    // sentence with the status code. A 200 whose card cannot be read gets a text of its own.
    void guardarFalla_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("500") << 500 << QByteArray("{}") << s("No se pudo guardar (código 500).");
        QTest::newRow("500 con mensaje") << 500 << QByteArray(R"({"message":"Ese nombre está reservado."})")
                                         << s("Ese nombre está reservado.");
        QTest::newRow("mensaje que no es texto") << 403 << QByteArray(R"({"message":5})")
                                                 << s("No se pudo guardar (código 403).");
        // Code 0 stands for a request that got no HTTP status, and it appears in the text like any
        // other code.
        QTest::newRow("sin red") << 0 << QByteArray() << s("No se pudo guardar (código 0).");
        // Stored or not, it cannot be told: what was typed stays, and the card is not emptied.
        QTest::newRow("200 que no se lee") << 200 << QByteArray("<html>ok</html>")
                                           << s("No pude leer la respuesta del servidor. Prueba a guardar otra vez.");
        // Stricter than aplicar, which accepts a reply whose card is not an object and keeps the
        // old one: after a save, the same reply counts as a failure.
        QTest::newRow("200 con tarjeta de otro tipo") << 200 << QByteArray(R"({"tarjeta":"otra"})")
                                                      << s("No pude leer la respuesta del servidor. Prueba a guardar otra vez.");
    }
    void guardarFalla()
    {
        QFETCH(int, codigo);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, texto);
        QVERIFY(cargar());
        m_web->codigoDe.insert(s("guardar"), codigo);
        m_web->cuerpoDe.insert(s("guardar"), cuerpo);
        // Attached after the load, so a change signalled from here on could only come from the
        // failed save.
        QSignalSpy cambio(&m_b->e, &TarjetaEstado::tChanged);
        TarjetaDJ t;
        t.slug = s("otra");
        const TarjetaEstado::Guardado g = guardar(t);
        QVERIFY(!g.hecho);
        QCOMPARE(g.avisos, QStringList(texto));
        QCOMPARE(cambio.size(), 0);
        // One request means the model does not repeat a failed save by itself.
        QCOMPARE(m_web->pedidas(s("guardar")).size(), 1);
    }

    // A slug goes exactly as typed; the service's form and message come back.
    void revisar_data()
    {
        // The expected slug is the one in the reply, or the typed text, spaces included, when the
        // reply has none.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("libre");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("mensaje");
        // Code 200 with an empty body tells revisar to leave the fake's own answer in place, which
        // trims and lowers " DJ-X " to "dj-x".
        QTest::newRow("el servicio la lee") << 200 << QByteArray() << true << s("dj-x") << s("¡Está libre!");
        QTest::newRow("solo libre") << 200 << QByteArray(R"({"libre":true})") << true << s(" DJ-X ") << QString();
        // Only a real boolean counts as free: 1 is read as false, though the slug beside it is
        // still used.
        QTest::newRow("libre que no es booleano") << 200 << QByteArray(R"({"libre":1,"slug":"dj-x"})") << false
                                                  << s("dj-x") << QString();
        QTest::newRow("500") << 500 << QByteArray("{}") << false << s(" DJ-X ") << s("No se pudo revisar.");
        QTest::newRow("429 con mensaje") << 429 << QByteArray(R"({"message":"Espera un momento."})") << false
                                         << s(" DJ-X ") << s("Espera un momento.");
        QTest::newRow("sin red") << 0 << QByteArray() << false << s(" DJ-X ") << s("No se pudo revisar.");
    }
    void revisar()
    {
        QFETCH(int, codigo);
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, libre);
        QFETCH(QString, slug);
        QFETCH(QString, mensaje);
        // Only the first row skips this. "sin red" has an empty body too, but its code 0 still
        // sets the canned failure.
        if (!cuerpo.isEmpty() || codigo != 200) {
            m_web->codigoDe.insert(s("slug"), codigo);
            m_web->cuerpoDe.insert(s("slug"), cuerpo);
        }
        QSignalSpy cambios(&m_b->e, &TarjetaEstado::cargadoChanged);
        const TarjetaEstado::Revision v = revisar(s(" DJ-X "));
        QCOMPARE(v, (TarjetaEstado::Revision{libre, slug, mensaje}));
        const auto pedidas = m_web->pedidas(s("slug"));
        QCOMPARE(pedidas.size(), 1);
        QCOMPARE(pedidas.constFirst().formulario, (QList<QPair<QString, QString>>{{s("slug"), s(" DJ-X ")}}));
        // A check is a question about a name and must not mark the card as loaded.
        QCOMPARE(cambios.size(), 0);
    }

    // Without a session nothing is sent: the load changes nothing, the save and the check fail with
    // the status 401.
    void sinSesion()
    {
        // Replaces the signed-in bench that init made.
        QVERIFY(nuevo(false));
        QVERIFY(!m_b->cuenta.dentro());
        QVERIFY(cargar());
        QVERIFY(!m_b->e.cargado());
        TarjetaDJ t;
        t.slug = s("luna");
        const TarjetaEstado::Guardado g = guardar(t);
        QVERIFY(!g.hecho);
        // The model makes up the 401 itself, and it takes the same path to the text as a status
        // from the service.
        QCOMPARE(g.avisos, QStringList(s("No se pudo guardar (código 401).")));
        QCOMPARE(revisar(s("luna")), (TarjetaEstado::Revision{false, s("luna"), s("No se pudo revisar.")}));
        // Counts requests of every kind, so it covers the load, the save and the check together.
        QCOMPARE(m_servicio.recibidas().size(), 0);
        QVERIFY(m_b->e.t() == TarjetaDJ());
    }

    // A load that fails leaves the last card as it was.
    void cargaFallidaNoCambia()
    {
        QVERIFY(cargar());
        QVERIFY(m_b->e.cargado());
        const TarjetaDJ antes = m_b->e.t();
        const QString url = m_b->e.url();
        m_web->codigoDe.insert(QString(), 500);
        // The service now has a different card, so a second load that was applied by mistake would
        // show "otra".
        m_web->tarjeta = QJsonObject{{s("slug"), s("otra")}};
        QVERIFY(cargar());
        QVERIFY(m_b->e.t() == antes);
        QCOMPARE(m_b->e.url(), url);
    }

    // Signing out clears the card: the next member never sees, nor saves, this one's; a reply on its
    // way lands nowhere.
    void salirLimpia()
    {
        m_web->tarjeta = QJsonObject{{s("slug"), s("dj-luna")}, {s("instagram"), s("@luna")}};
        // Differs from the default base, so the later comparison proves that signing out resets
        // it.
        m_web->base = s("https://otra.example/dj/");
        QVERIFY(cargar());
        QCOMPARE(m_b->e.t().slug, s("dj-luna"));
        m_web->retener.insert(QString());
        auto tarea = m_b->e.cargar();
        // Waits until the service really holds the reply, so the sign-out happens with a load
        // under way and not before it was sent.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m_b->cuenta.salir();
        QTRY_VERIFY(!m_b->cuenta.dentro());
        const TarjetaEstado& e = m_b->e;
        QVERIFY(e.t() == TarjetaDJ());
        QCOMPARE(e.url(), QString());
        QCOMPARE(e.sugerido(), QString());
        QCOMPARE(e.nombre(), QString());
        QCOMPARE(e.foto(), QString());
        QCOMPARE(e.agenda().size(), 0);
        QCOMPARE(e.base(), TarjetaEstado::basePorDefecto());
        QVERIFY(!e.cargado());
        m_servicio.soltarRetenidas();
        // The load's task must still end after the sign-out. The checks are then repeated, because
        // a late reply could have filled the card again.
        QVERIFY(prueba::terminar(std::move(tarea)));
        QVERIFY(e.t() == TarjetaDJ());
        QVERIFY(!e.cargado());
    }

    // A load sent before a save answers after it: the saved card stays. A load sent after the save
    // is newer and wins.
    void cargaViejaNoDeshaceGuardado()
    {
        m_web->tarjeta = QJsonObject{{s("slug"), s("vieja")}};
        // Only replies to loads are held, so the save below is answered at once and overtakes the
        // load.
        m_web->retener.insert(QString());
        auto carga = m_b->e.cargar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        TarjetaDJ t;
        t.slug = s("nueva");
        QVERIFY(guardar(t).hecho);
        QCOMPARE(m_b->e.t().slug, s("nueva"));
        m_servicio.soltarRetenidas();
        QVERIFY(prueba::terminar(std::move(carga)));
        QCOMPARE(m_b->e.t().slug, s("nueva"));
        QCOMPARE(m_b->e.url(), m_web->url(s("nueva")));

        // Now the roles are swapped: loads are answered freely and the save's reply is held.
        m_web->retener.clear();
        m_web->retener.insert(s("guardar"));
        t.slug = s("otra");
        auto guardado = m_b->e.guardar(t);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // Sent after the save, answered first: the save's older reply does not undo it.
        m_web->tarjeta = QJsonObject{{s("slug"), s("de-la-web")}};
        QVERIFY(cargar());
        QCOMPARE(m_b->e.t().slug, s("de-la-web"));
        m_servicio.soltarRetenidas();
        const auto g = prueba::terminar(std::move(guardado));
        // The save still reports success, since the service did store it; only its outdated card
        // is left unapplied.
        QVERIFY(g && g->hecho);
        QCOMPARE(m_b->e.t().slug, s("de-la-web"));
    }
};

// Supplies main with an application object, which the waits need to process events. The class with
// Q_OBJECT is defined in this source file, so its moc output has to be included after it.
QTEST_MAIN(TstTarjetaEstado)
#include "tst_tarjetaestado.moc"
