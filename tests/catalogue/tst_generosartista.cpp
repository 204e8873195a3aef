/*
 * Checks how an artist name becomes a genre: cleaning the name, building the HTTP request, reading
 * the reply and remembering the result in QSettings. A fake local server answers with whatever
 * m_respuesta holds when the request arrives, so a test sets that field before it asks. The checks
 * keep three outcomes apart: a genre, an empty text meaning that the service answered without a
 * usable genre, and an empty optional meaning that the lookup failed. The first two are stored and
 * not asked for again, while a failure leaves nothing behind. init() restores the address, the
 * request log and the default reply before each test.
 */
#include "app/informacion.h"
#include "catalogue/generosartista.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"
#include "support/temas.h"

#include <QJsonArray>
#include <QSettings>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;

// Lets a whole fake reply travel through QTest::addColumn and QFETCH, as the failure table further
// down does.
Q_DECLARE_METATYPE(RespuestaFalsa)

namespace {

// Shared by the route registration, the request count and the lookup of the last request, which
// have to agree on the path.
const QString kRuta = QStringLiteral("/search");

// An undefined `genero` leaves the key out altogether. Other values go in as they are, so a caller
// can also build an entry whose genre is a number.
QJsonObject artista(const QString& nombre, const QJsonValue& genero)
{
    QJsonObject o{{QStringLiteral("wrapperType"), QStringLiteral("artist")},
                  {QStringLiteral("artistType"), QStringLiteral("Artist")},
                  {QStringLiteral("artistName"), nombre},
                  {QStringLiteral("artistId"), 12345}};
    if (!genero.isUndefined())
        o.insert(QStringLiteral("primaryGenreName"), genero);
    return o;
}

// resultCount is taken from the list, so the two cannot disagree in a test's reply.
RespuestaFalsa resultados(const QJsonArray& lista)
{
    return RespuestaFalsa::json(QJsonObject{{QStringLiteral("resultCount"), lista.size()}, {QStringLiteral("results"), lista}});
}

// Two levels of optional meet here: the outer one says whether the task finished, the inner one is
// the lookup's own answer. An unfinished task becomes a visible text, because an empty optional
// would pass for a failed lookup and satisfy the tests that expect one.
std::optional<QString> preguntar(const QString& nombre)
{
    return prueba::terminar(GenerosArtista::preguntarApple(nombre)).value_or(QStringLiteral("(sin terminar)"));
}

} // namespace

// The artist-to-genre lookup against a fake of the iTunes Search API on 127.0.0.1.
class TstGenerosArtista : public QObject
{
    Q_OBJECT
    ServicioFalso m_api;
    std::unique_ptr<HogarConNucleo> m_hogar;
    // The route handler returns a copy of this for each request, so assigning to it changes the
    // next reply without registering the route again.
    RespuestaFalsa m_respuesta;

    // Counts since init() last cleared the log, not since the server started.
    int pedidas() const { return static_cast<int>(m_api.recibidasEn(kRuta).size()); }

    // Replaces one entry in a copy of the program's information and installs the whole copy, so
    // the other entries keep their values.
    void apuntarA(const QUrl& host)
    {
        QJsonObject info = informacion::datos();
        info.insert(QStringLiteral("VRLNGeneros"), host.toString());
        informacion::sustituir(info);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_api.escuchar());
        m_api.ruta(QStringLiteral("GET"), kRuta, [this](const PeticionRecibida&) { return m_respuesta; });
    }

    void init()
    {
        m_hogar = std::make_unique<HogarConNucleo>();
        apuntarA(m_api.url());
        m_api.olvidarRecibidas();
        m_respuesta = resultados({artista(QStringLiteral("Shakira"), QStringLiteral("Latin"))});
    }

    void cleanup()
    {
        // A test that stops halfway may leave a reply on hold; releasing it here keeps it out of
        // the next test.
        m_api.soltarRetenidas();
        m_hogar.reset();
    }

    void norm_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Accents and the tilde go, and a run of separators such as " & " shrinks to one space,
        // giving "pena diaz ruiz".
        QTest::newRow("mayúsculas, acentos, eñe, & y guion") << "Peña & DÍAZ-Ruiz" << "pena diaz ruiz";
        QTest::newRow("solo puntuación") << "¡¿...!?" << "";
        QTest::newRow("espacios de sobra") << "  Beyoncé   Knowles " << "beyonce knowles";
        QTest::newRow("barra") << "AC/DC" << "ac dc";
        QTest::newRow("cifras") << "Blink-182" << "blink 182";
        QTest::newRow("eñe mayúscula") << "ÑENGO Flow" << "nengo flow";
    }
    void norm()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(GenerosArtista::norm(texto), esperado);
    }

    void artistaDe_data()
    {
        QTest::addColumn<QString>("elArtista");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("esperado");
        // The title is consulted when the artist is empty: the part before " - " is the name. The
        // next row has no such dash and so gives no name at all.
        QTest::newRow("del título") << "" << "Bad Bunny - Tití Me Preguntó" << "Bad Bunny";
        QTest::newRow("título sin guion") << "" << "Tití Me Preguntó" << "";
        QTest::newRow("feat.") << "Karol G feat. Shakira" << "" << "Karol G";
        QTest::newRow("featuring") << "Karol G featuring Shakira" << "" << "Karol G";
        QTest::newRow("ft sin punto") << "Wisin ft Yandel" << "" << "Wisin";
        QTest::newRow("coma") << "Peso Pluma, Natanael Cano" << "" << "Peso Pluma";
        QTest::newRow("y") << "Wisin y Yandel" << "" << "Wisin";
        QTest::newRow("ampersand") << "Rauw Alejandro & Bad Bunny" << "" << "Rauw Alejandro";
        QTest::newRow("vs.") << "Tiësto vs. Diplo" << "" << "Tiësto";
        // The "x" separates two artists when it stands between spaces. "Xavix" ends in the same
        // letter and must stay whole.
        QTest::newRow("x con espacios") << "Xavi x Manuel Turizo" << "" << "Xavi";
        QTest::newRow("x sin espacios") << "Xavix" << "" << "Xavix";
        QTest::newRow("VEVO") << "Shakira VEVO" << "" << "Shakira";
        QTest::newRow("Topic") << "Grupo Frontera - Topic" << "" << "Grupo Frontera";
        QTest::newRow("Music dentro de una palabra") << "Musical Youth" << "" << "al Youth";
        QTest::newRow("Official") << "Bad Bunny Official" << "" << "Bad Bunny";
    }
    void artistaDe()
    {
        QFETCH(QString, elArtista);
        QFETCH(QString, titulo);
        QFETCH(QString, esperado);
        QCOMPARE(GenerosArtista::artista(prueba::tema(Origen::zenobra, QStringLiteral("x"), titulo, elArtista)), esperado);
    }

    void laPeticion()
    {
        // The name carries characters with a meaning in a query. An unescaped "&" would end the
        // term after "Zion " and add another item to the list below. The default reply holds just
        // Shakira, so nobody matches and the answer is an empty text, not a failure.
        QCOMPARE(preguntar(QStringLiteral("Zion & Lennox + Ñejo=1")), QString());
        const PeticionRecibida p = m_api.ultima(kRuta);
        QCOMPARE(p.metodo, QStringLiteral("GET"));
        const auto items = p.consulta.queryItems(QUrl::FullyDecoded);
        QCOMPARE(items, (QList<QPair<QString, QString>>{{QStringLiteral("term"), QStringLiteral("Zion & Lennox + Ñejo=1")},
                                                        {QStringLiteral("entity"), QStringLiteral("musicArtist")},
                                                        {QStringLiteral("limit"), QStringLiteral("5")},
                                                        {QStringLiteral("country"), QStringLiteral("us")}}));
        QCOMPARE(p.cabeceras.value("user-agent"), QByteArray("curl/8.4.0"));
    }

    void laRespuesta_data()
    {
        QTest::addColumn<QJsonArray>("lista");
        QTest::addColumn<QString>("esperado");
        const QString nombre = QStringLiteral("Peña y Díaz");
        // Names are compared in normalised form, so the capitals of the second entry do not
        // matter. The first entry's "Rock" must not be taken merely for coming first, and
        // "Hip-Hop/Rap" is translated to the program's own "Hip-Hop".
        QTest::newRow("el segundo es el que coincide")
            << QJsonArray{artista(QStringLiteral("Otro Artista"), QStringLiteral("Rock")),
                          artista(QStringLiteral("PEÑA y Díaz"), QStringLiteral("Hip-Hop/Rap")),
                          artista(QStringLiteral("pena diaz"), QStringLiteral("Pop"))}
            << "Hip-Hop";
        QTest::newRow("acentos del género") << QJsonArray{artista(nombre, QStringLiteral("Música Mexicana"))} << "Regional";
        QTest::newRow("alté") << QJsonArray{artista(nombre, QStringLiteral("Alté"))} << "Afrobeat";
        QTest::newRow("fuera de la tabla") << QJsonArray{artista(nombre, QStringLiteral("Polka"))} << "";
        // A missing genre, like the number in the next row, still counts as an answer: the artist
        // was found but has no usable genre.
        QTest::newRow("sin género") << QJsonArray{artista(nombre, QJsonValue(QJsonValue::Undefined))} << "";
        QTest::newRow("género que no es texto") << QJsonArray{artista(nombre, 14)} << "";
        QTest::newRow("nadie coincide") << QJsonArray{artista(QStringLiteral("Otra"), QStringLiteral("Pop"))} << "";
        QTest::newRow("sin resultados") << QJsonArray{} << "";
    }
    void laRespuesta()
    {
        QFETCH(QJsonArray, lista);
        QFETCH(QString, esperado);
        m_respuesta = resultados(lista);
        // An empty expected text still requires a filled optional, so a lookup that failed cannot
        // pass these rows.
        QCOMPARE(preguntar(QStringLiteral("Peña y Díaz")), esperado);
    }

    void unFalloNoEsRespuesta_data()
    {
        QTest::addColumn<RespuestaFalsa>("respuesta");
        // The body alone would be a valid empty result; the status 500 is what has to turn it into
        // a failure.
        QTest::newRow("error del servidor") << RespuestaFalsa::json(QJsonObject{{QStringLiteral("results"), QJsonArray{}}}, 500);
        QTest::newRow("limitado") << RespuestaFalsa::json({}, 403);
        QTest::newRow("html") << RespuestaFalsa{200, "<html>no</html>", {}, "text/html"};
        QTest::newRow("results no es lista") << RespuestaFalsa::json(QJsonObject{{QStringLiteral("results"), 3}});
        // One element that is not an object spoils the whole reply, even though the entry before
        // it matches and has a genre.
        QTest::newRow("lista con algo que no es objeto")
            << RespuestaFalsa::json(QJsonObject{{QStringLiteral("results"), QJsonArray{artista(QStringLiteral("Shakira"), QStringLiteral("Pop")), 1}}});
    }
    void unFalloNoEsRespuesta()
    {
        QFETCH(RespuestaFalsa, respuesta);
        m_respuesta = respuesta;
        QCOMPARE(preguntar(QStringLiteral("Shakira")), std::optional<QString>());
    }

    void sinConexionNoHayRespuesta()
    {
        // Listening and closing yields a port number on which nothing is listening any more, so
        // the connection fails without needing a fixed port.
        QTcpServer cerrado;
        QVERIFY(cerrado.listen(QHostAddress::LocalHost));
        const quint16 puerto = cerrado.serverPort();
        cerrado.close();
        apuntarA(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(puerto)));
        QCOMPARE(preguntar(QStringLiteral("Shakira")), std::optional<QString>());
    }

    void seRecuerdaParaSiempre()
    {
        GenerosArtista generos;
        QVERIFY(prueba::terminar(generos.asegurar(QStringLiteral("SHAKIRA"))));
        QCOMPARE(generos.conocido(QStringLiteral("shakira")), QStringLiteral("Pop Latino"));
        // The key is the normalised name and the value is the translated genre: "SHAKIRA" with
        // "Latin" is kept as "shakira" with "Pop Latino".
        QCOMPARE(QSettings().value(QStringLiteral("generosArtista")).toMap(),
                 (QVariantMap{{QStringLiteral("shakira"), QStringLiteral("Pop Latino")}}));

        // Asked once: neither this instance nor one made later asks again.
        QVERIFY(prueba::terminar(generos.asegurar(QStringLiteral("Shakira"))));
        GenerosArtista otra;
        QCOMPARE(otra.conocido(QStringLiteral("Shakira")), QStringLiteral("Pop Latino"));
        QVERIFY(prueba::terminar(otra.asegurar(QStringLiteral("Shakira"))));
        QCOMPARE(pedidas(), 1);
    }

    void unaRespuestaSinGeneroTambienSeRecuerda()
    {
        // "Polka" has no entry in the table. The stored empty text marks the artist as already
        // asked: conocido() still returns nothing, but the second asegurar() sends no request.
        m_respuesta = resultados({artista(QStringLiteral("Los Polkeros"), QStringLiteral("Polka"))});
        GenerosArtista generos;
        QVERIFY(prueba::terminar(generos.asegurar(QStringLiteral("Los Polkeros"))));
        QCOMPARE(generos.conocido(QStringLiteral("Los Polkeros")), std::optional<QString>());
        QVERIFY(prueba::terminar(generos.asegurar(QStringLiteral("Los Polkeros"))));
        QCOMPARE(pedidas(), 1);
        QCOMPARE(QSettings().value(QStringLiteral("generosArtista")).toMap(),
                 (QVariantMap{{QStringLiteral("los polkeros"), QString()}}));
    }

    // One offline moment must not file an artist under "Otros" for ever.
    void unFalloSeVuelveAPreguntar()
    {
        m_respuesta = RespuestaFalsa::json({}, 503);
        GenerosArtista generos;
        QVERIFY(prueba::terminar(generos.asegurar(QStringLiteral("Shakira"))));
        QCOMPARE(generos.conocido(QStringLiteral("Shakira")), std::optional<QString>());
        // The failure must leave no entry, since even an empty one would count as an answer and
        // stop the second request expected below.
        QVERIFY(!QSettings().contains(QStringLiteral("generosArtista")));
        QCOMPARE(generos.buscando(), 0);

        m_respuesta = resultados({artista(QStringLiteral("Shakira"), QStringLiteral("Latin"))});
        QVERIFY(prueba::terminar(generos.asegurar(QStringLiteral("Shakira"))));
        QCOMPARE(pedidas(), 2);
        QCOMPARE(generos.conocido(QStringLiteral("Shakira")), QStringLiteral("Pop Latino"));
    }

    void laEsperaTieneUnLimite()
    {
        RelojFalso reloj;
        m_respuesta.retener = true;
        GenerosArtista generos;
        bool hecho = false;
        auto tarea = generos.asegurar(QStringLiteral("Shakira")).then([&hecho] { hecho = true; });
        bool otroHecho = false;
        // "shakira!" normalises to the same key, so this call joins the lookup already running,
        // with a longer limit of its own. That is why one request is held and one is counted at
        // the end.
        auto otra = generos.asegurar(QStringLiteral("shakira!"), 5).then([&otroHecho] { otroHecho = true; });
        QTRY_COMPARE(m_api.retenidas(), 1);

        // The default wait is 2000 ms: at 1999 it must still be pending, and one more millisecond
        // ends it although no reply has come.
        reloj.avanzar(1999ms);
        QVERIFY(!hecho);
        reloj.avanzar(1ms);
        QTRY_VERIFY(hecho);
        // The lookup goes on and fills the cache when it ends; the other wait ends with it.
        QVERIFY(!otroHecho);
        QCOMPARE(generos.conocido(QStringLiteral("Shakira")), std::optional<QString>());
        QCOMPARE(generos.buscando(), 1);
        m_api.soltarRetenidas();
        QTRY_VERIFY(otroHecho);
        QCOMPARE(generos.conocido(QStringLiteral("Shakira")), QStringLiteral("Pop Latino"));
        QCOMPARE(generos.buscando(), 0);
        QCOMPARE(pedidas(), 1);
    }

    void unNombreCortoNoSePregunta()
    {
        GenerosArtista generos;
        // Normalising leaves the single letter "a", too short to ask about, so the task is ready
        // at once.
        auto tarea = generos.asegurar(QStringLiteral(" ¡A! "));
        QVERIFY(tarea.isReady());
        // Gives a request sent by mistake the time to reach the server; checking at once could
        // miss it.
        QTest::qWait(50);
        QCOMPARE(pedidas(), 0);
    }

    void unValorQueNoEsTextoVaciaLoGuardado()
    {
        // The number under "otro" makes the whole map be discarded, including the good "shakira"
        // entry. The second half stores that entry alone and a new instance accepts it.
        QSettings().setValue(QStringLiteral("generosArtista"),
                             QVariantMap{{QStringLiteral("shakira"), QStringLiteral("Pop")}, {QStringLiteral("otro"), 5}});
        GenerosArtista generos;
        QCOMPARE(generos.conocido(QStringLiteral("Shakira")), std::optional<QString>());

        QSettings().setValue(QStringLiteral("generosArtista"), QVariantMap{{QStringLiteral("shakira"), QStringLiteral("Pop")}});
        GenerosArtista buena;
        QCOMPARE(buena.conocido(QStringLiteral("Shakira")), QStringLiteral("Pop"));
    }

    void laTablaTieneSusFilas()
    {
        // Adding or removing a row of the table means changing this count. Keys are looked up in
        // lower case, while the values are the names as shown.
        QCOMPARE(GenerosArtista::mapa().size(), 61);
        QCOMPARE(GenerosArtista::mapa().value(QStringLiteral("corridos")), QStringLiteral("Corridos Belicos"));
        QCOMPARE(GenerosArtista::mapa().value(QStringLiteral("vallenato")), QStringLiteral("Vallenatico"));
    }
};

VRLN_TEST_MAIN(TstGenerosArtista)
#include "tst_generosartista.moc"
