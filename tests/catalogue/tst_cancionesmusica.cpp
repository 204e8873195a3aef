/*
 * Checks the song search of CancionesMusica against a local fake of the music site. Small builders
 * nest JSON rows as the site does, a test stores the reply in m_respuesta, and the route handler
 * returns it to the next request. The tests then compare the tracks read from it, or count
 * requests to tell a remembered answer from a fresh one. The remembered answers and the pause
 * after a refusal depend on time, which a fake clock moves. What the search remembers is cleared
 * before each test.
 */
#include "app/informacion.h"
#include "catalogue/cancionesmusica.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kRuta = QStringLiteral("/youtubei/v1/search");

// A page type turns the run into a link to an artist, album or channel; without one it is plain
// text, such as a separator or a duration.
QJsonObject run(const QString& texto, const QString& pagina = {})
{
    QJsonObject r{{QStringLiteral("text"), texto}};
    if (!pagina.isEmpty()) {
        const QJsonObject musica{{QStringLiteral("pageType"), pagina}};
        const QJsonObject browse{
            {QStringLiteral("browseId"), QStringLiteral("UC123")},
            {QStringLiteral("browseEndpointContextSupportedConfigs"),
             QJsonObject{{QStringLiteral("browseEndpointContextMusicConfig"), musica}}}};
        r.insert(QStringLiteral("navigationEndpoint"), QJsonObject{{QStringLiteral("browseEndpoint"), browse}});
    }
    return r;
}

QJsonObject columna(const QJsonArray& runs)
{
    return QJsonObject{{QStringLiteral("musicResponsiveListItemFlexColumnRenderer"),
                        QJsonObject{{QStringLiteral("text"), QJsonObject{{QStringLiteral("runs"), runs}}}}}};
}

// One song row as the site sends it; `tipo` empty leaves the video type out.
QJsonObject fila(const QString& id, const QString& tipo, const QJsonArray& columnas, bool idEnEndpoint = true)
{
    QJsonObject ver;
    // With the flag off, the id is left only in playlistItemData, the second place where a row
    // carries it.
    if (idEnEndpoint)
        ver.insert(QStringLiteral("videoId"), id);
    if (!tipo.isEmpty()) {
        ver.insert(QStringLiteral("watchEndpointMusicSupportedConfigs"),
                   QJsonObject{{QStringLiteral("watchEndpointMusicConfig"),
                                QJsonObject{{QStringLiteral("musicVideoType"), tipo}}}});
    }
    const QJsonObject boton{{QStringLiteral("playNavigationEndpoint"), QJsonObject{{QStringLiteral("watchEndpoint"), ver}}}};
    const QJsonObject overlay{
        {QStringLiteral("musicItemThumbnailOverlayRenderer"),
         QJsonObject{{QStringLiteral("content"), QJsonObject{{QStringLiteral("musicPlayButtonRenderer"), boton}}}}}};
    return QJsonObject{{QStringLiteral("musicResponsiveListItemRenderer"),
                        QJsonObject{{QStringLiteral("overlay"), overlay},
                                    {QStringLiteral("flexColumns"), columnas},
                                    {QStringLiteral("playlistItemData"), QJsonObject{{QStringLiteral("videoId"), id}}}}}};
}

// The video type used here is the one the search accepts. By default the second column is present
// but has no runs, so the track has neither artist nor duration.
QJsonObject cancion(const QString& id, const QString& titulo, const QJsonArray& segunda = {})
{
    return fila(id, QStringLiteral("MUSIC_VIDEO_TYPE_ATV"), QJsonArray{columna(QJsonArray{run(titulo)}), columna(segunda)});
}

// A reply that holds the rows inside a shelf, the way the site nests them.
RespuestaFalsa conFilas(const QJsonArray& filas)
{
    const QJsonObject estante{{QStringLiteral("musicShelfRenderer"), QJsonObject{{QStringLiteral("contents"), filas}}}};
    return RespuestaFalsa::json(QJsonObject{
        {QStringLiteral("contents"),
         QJsonObject{{QStringLiteral("sectionListRenderer"), QJsonObject{{QStringLiteral("contents"), QJsonArray{estante}}}}}}});
}

// Builds the whole track, so a comparison also covers the derived fields: the "a_" before the id,
// the fixed genre and extension, and the cover address made from the id.
Tema esperado(const QString& id, const QString& titulo, const QString& artista, double duracion)
{
    Tema t;
    t.id = QStringLiteral("a_") + id;
    t.origen = Origen::zenobra;
    t.titulo = titulo;
    t.artista = artista;
    t.genero = QStringLiteral("Zenobra");
    // The host must match the one apuntarA puts in VRLNMiniaturas.
    t.portada = QStringLiteral("https://miniaturas.test/vi/") + id + QStringLiteral("/hqdefault.jpg");
    t.ext = QStringLiteral("m4a");
    t.duracion = duracion;
    return t;
}

// Flattens the two optionals, so a task that did not end and a search without a result both give
// nullopt. An empty list is different: the search was answered and had no songs.
std::optional<QList<Tema>> buscar(const QString& texto)
{
    return prueba::terminar(CancionesMusica::buscar(texto)).value_or(std::nullopt);
}

} // namespace

// The music site's song search against a fake of the site on 127.0.0.1.
class TstCancionesMusica : public QObject
{
    Q_OBJECT
    ServicioFalso m_sitio;
    std::unique_ptr<RelojFalso> m_reloj;
    // Read by the handler when a request arrives, so assigning it changes the next reply without
    // registering the route again.
    RespuestaFalsa m_respuesta;

    // Counts from the start of the current test, because init clears what the fake has received.
    int pedidas() const { return static_cast<int>(m_sitio.recibidasEn(kRuta).size()); }

    void apuntarA(const QUrl& origen)
    {
        // Starts from the current data and changes two keys, so the other settings keep their
        // values.
        QJsonObject info = informacion::datos();
        info.insert(QStringLiteral("VRLNMusica"), origen.toString());
        info.insert(QStringLiteral("VRLNMiniaturas"), QStringLiteral("https://miniaturas.test"));
        informacion::sustituir(info);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Listening comes first, because init asks for the address and the port is part of it.
        QVERIFY(m_sitio.escuchar());
        m_sitio.ruta(QStringLiteral("POST"), kRuta, [this](const PeticionRecibida&) { return m_respuesta; });
    }

    void init()
    {
        apuntarA(m_sitio.url());
        m_reloj = std::make_unique<RelojFalso>();
        // The search is reached through static calls, so what it remembers outlives a test and
        // would answer the next one without a request.
        CancionesMusica::olvidar();
        m_sitio.olvidarRecibidas();
        // The default reply is a valid one with no songs. Tests that only care whether a request
        // was sent can use it as it is.
        m_respuesta = conFilas({});
    }

    void cleanup() { m_reloj.reset(); }

    void leeUnaRespuestaRealista()
    {
        QFile f(QStringLiteral(VRLN_DATOS "/musica_busqueda.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Only the body is replaced; the status and headers stay those of the reply set in init.
        m_respuesta.cuerpo = f.readAll();
        const auto temas = buscar(QStringLiteral("salsa"));
        QVERIFY(temas);
        // The music video, the upload and the repeated song are left out.
        QCOMPARE(*temas, (QList<Tema>{
                             esperado(QStringLiteral("Qm1bXo0Z7aA"), QStringLiteral("Noche de Salsa"),
                                      QStringLiteral("Los Soneros, La Orquesta Azul"), 201),
                             esperado(QStringLiteral("Ab3_cD4eF5g"), QStringLiteral("Salsa en la Playa"),
                                      QStringLiteral("Grupo Marea"), 245),
                             esperado(QStringLiteral("Pl5tIt3mDat"), QStringLiteral("Salsa Larga"),
                                      QStringLiteral("DJ Ritmo"), 3723),
                         }));
    }

    void laPeticionEsLaDelSitio()
    {
        // The spaces and the tab around the text must be gone by the time it is sent, as the check
        // of "query" shows.
        QVERIFY(buscar(QStringLiteral("  Marc Anthony\t")));
        const PeticionRecibida p = m_sitio.ultima(kRuta);
        QCOMPARE(p.metodo, QStringLiteral("POST"));
        QCOMPARE(p.consulta.toString(), QStringLiteral("prettyPrint=false"));
        QCOMPARE(p.cabeceras.value("content-type"), QByteArray("application/json"));
        // The origin header follows the configured site address, so here it is the fake's own.
        QCOMPARE(p.cabeceras.value("origin"), m_sitio.url().toString().toUtf8());
        QCOMPARE(p.cabeceras.value("accept-language"), QByteArray("es-US,es;q=0.9,en;q=0.8"));
        QCOMPARE(p.cabeceras.value("user-agent"),
                 QByteArray("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
                            "Chrome/128.0 Safari/537.36"));
        const QJsonObject cuerpo = QJsonDocument::fromJson(p.cuerpo).object();
        QCOMPARE(cuerpo.value(QStringLiteral("query")).toString(), QStringLiteral("Marc Anthony"));
        QCOMPARE(cuerpo.value(QStringLiteral("params")).toString(), QStringLiteral("EgWKAQIIAWoKEAkQBRAKEAMQBA%3D%3D"));
        QCOMPARE(cuerpo.value(QStringLiteral("context")).toObject(),
                 (QJsonObject{{QStringLiteral("client"),
                               QJsonObject{{QStringLiteral("clientName"), QStringLiteral("WEB_REMIX")},
                                           {QStringLiteral("clientVersion"), QStringLiteral("1.20250922.03.00")},
                                           {QStringLiteral("hl"), QStringLiteral("es")},
                                           {QStringLiteral("gl"), QStringLiteral("US")}}}}));
        // Together with the three fields checked above, this rules out any further field in the
        // body.
        QCOMPARE(cuerpo.size(), 3);
    }

    void unaLetraNoSePregunta()
    {
        // The length is judged after trimming: three characters go in and one letter remains,
        // which is too short.
        QCOMPARE(buscar(QStringLiteral(" a ")), std::nullopt);
        // The non-breaking space counts as blank too, so this text ends up empty.
        QCOMPARE(buscar(QStringLiteral("\t\u00a0")), std::nullopt);
        // Leaves time for a request sent in the background to arrive before the count is taken.
        QTest::qWait(50);
        QCOMPARE(pedidas(), 0);
        QVERIFY(buscar(QStringLiteral("ab")));
        QCOMPARE(pedidas(), 1);
    }

    void laMemoriaEsPorTextoSinMayusculas()
    {
        m_respuesta = conFilas({cancion(QStringLiteral("Qm1bXo0Z7aA"), QStringLiteral("Uno"))});
        const auto primera = buscar(QStringLiteral("Salsa"));
        QVERIFY(primera && primera->size() == 1);
        // The site now has no songs, so getting the earlier song back proves that the answer came
        // from memory.
        m_respuesta = conFilas({});
        m_reloj->avanzar(1799s);
        QCOMPARE(buscar(QStringLiteral(" salsa")), primera);
        QCOMPARE(pedidas(), 1);
        // Only the memory key ignores case; the text sent to the site keeps the capitals as typed.
        QCOMPARE(QJsonDocument::fromJson(m_sitio.ultima(kRuta).cuerpo).object().value(QStringLiteral("query")).toString(),
                 QStringLiteral("Salsa"));

        // Once 1800 s old, the entry no longer answers.
        m_reloj->avanzar(1s);
        QCOMPARE(buscar(QStringLiteral("salsa")), QList<Tema>());
        QCOMPARE(pedidas(), 2);
    }

    void unRechazoPausaDiezMinutos_data()
    {
        // "pausa" tells whether the status is taken as a refusal that stops further requests.
        // Other errors fail only the search that met them.
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("pausa");
        QTest::newRow("403") << 403 << true;
        QTest::newRow("429") << 429 << true;
        QTest::newRow("500") << 500 << false;
        QTest::newRow("404") << 404 << false;
    }
    void unRechazoPausaDiezMinutos()
    {
        QFETCH(int, estado);
        QFETCH(bool, pausa);
        // Stored before the refusal, so the test can ask for it again during the pause.
        QVERIFY(buscar(QStringLiteral("guardada")));
        m_respuesta = RespuestaFalsa::json({}, estado);
        QCOMPARE(buscar(QStringLiteral("rechazada")), std::nullopt);
        QCOMPARE(pedidas(), 2);

        m_respuesta = conFilas({});
        m_reloj->avanzar(599s);
        // At 599 s the pause still holds: the search fails without a request and the count stays
        // at 2. For 500 and 404 it goes out as the third.
        QCOMPARE(buscar(QStringLiteral("otra")).has_value(), !pausa);
        QCOMPARE(pedidas(), pausa ? 2 : 3);
        // What the memo holds still answers.
        QCOMPARE(buscar(QStringLiteral("guardada")), QList<Tema>());

        // Reaches exactly 600 s after the refusal, when requests are let through again.
        m_reloj->avanzar(1s);
        // A text not used before, so memory cannot answer it and success needs a real request.
        QVERIFY(buscar(QStringLiteral("una más")));
        QCOMPARE(pedidas(), pausa ? 3 : 4);
    }

    void unCuerpoQueNoEsJsonNoSeGuarda()
    {
        // The status is 200, so only the body shows that this is no search result. Such a reply is
        // neither remembered nor followed by a pause: the same text is asked again at once and
        // succeeds.
        m_respuesta = RespuestaFalsa{200, "<html><body>Consentimiento</body></html>", {}, "text/html"};
        QCOMPARE(buscar(QStringLiteral("salsa")), std::nullopt);
        m_respuesta = conFilas({});
        QCOMPARE(buscar(QStringLiteral("salsa")), QList<Tema>());
        QCOMPARE(pedidas(), 2);
    }

    void sinRespuestaNoHayLista()
    {
        QTcpServer cerrado;
        QVERIFY(cerrado.listen(QHostAddress::LocalHost));
        // Read before closing, since a closed server reports port 0. The server exists only to
        // find a free port where nothing will then be listening.
        const quint16 puerto = cerrado.serverPort();
        cerrado.close();
        apuntarA(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(puerto)));
        QCOMPARE(buscar(QStringLiteral("salsa")), std::nullopt);
    }

    void veinteComoMucho()
    {
        // Each id is "cancion" plus four digits, which makes the 11 characters an id needs, and
        // the ids differ so that none is dropped as a repeat. The first 20 of the 35 must come
        // back in order.
        QJsonArray filas;
        for (int i = 0; i < 35; ++i)
            filas.append(cancion(QStringLiteral("cancion%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("T%1").arg(i)));
        m_respuesta = conFilas(filas);
        const auto temas = buscar(QStringLiteral("muchas"));
        QVERIFY(temas);
        QCOMPARE(temas->size(), 20);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(temas->at(i).titulo, QStringLiteral("T%1").arg(i));
    }

    void laMemoriaSeVaciaAlPasarDeTrescientas()
    {
        // Fills the memory to its limit of 300. These replies hold no songs, but an empty list is
        // remembered like any other.
        for (int i = 1; i <= 300; ++i)
            QVERIFY(buscar(QStringLiteral("consulta %1").arg(i)));
        QVERIFY(buscar(QStringLiteral("consulta 1")));
        QCOMPARE(pedidas(), 300);
        // The 301st key empties it, itself included.
        QVERIFY(buscar(QStringLiteral("consulta 301")));
        QCOMPARE(pedidas(), 301);
        // Neither text is remembered any more, so each costs a request and the count goes from 301
        // to 303.
        QVERIFY(buscar(QStringLiteral("consulta 301")));
        QVERIFY(buscar(QStringLiteral("consulta 1")));
        QCOMPARE(pedidas(), 303);
    }

    void cadaFila_data()
    {
        QTest::addColumn<QJsonObject>("laFila");
        QTest::addColumn<QString>("artista");
        QTest::addColumn<double>("duracion");
        const QString id = QStringLiteral("Qm1bXo0Z7aA");
        const QString atv = QStringLiteral("MUSIC_VIDEO_TYPE_ATV");
        const QString artista = QStringLiteral("MUSIC_PAGE_TYPE_ARTIST");
        const QString album = QStringLiteral("MUSIC_PAGE_TYPE_ALBUM");
        // Without a page type, so it separates and is never taken as an artist. In the first row
        // the " & " run is skipped the same way, the two linked artists are joined with ", ", the
        // album is ignored, and 3:21 gives 3 * 60 + 21 = 201.
        const QJsonObject sep = run(QStringLiteral(" • "));
        const QJsonObject titulo = columna(QJsonArray{run(QStringLiteral("Tema"))});
        // Rejected rows have an empty artist and a negative duration.
        QTest::newRow("dos artistas, álbum y duración")
            << cancion(id, QStringLiteral("Tema"),
                       QJsonArray{run(QStringLiteral("A"), artista), run(QStringLiteral(" & ")), run(QStringLiteral("B"), artista),
                                  sep, run(QStringLiteral("Álbum"), album), sep, run(QStringLiteral("3:21"))})
            << "A, B" << 201.0;
        // A user channel counts as an artist as well, and 2:05 gives 125.
        QTest::newRow("canal de usuario como artista")
            << cancion(id, QStringLiteral("Tema"),
                       QJsonArray{run(QStringLiteral("Canal"), QStringLiteral("MUSIC_PAGE_TYPE_USER_CHANNEL")), sep,
                                  run(QStringLiteral("2:05"))})
            << "Canal" << 125.0;
        // No run is linked here, so the text is split at the bullets and trimmed. The first piece
        // becomes the artist, and 4:05 gives 245.
        QTest::newRow("todo en un texto con viñetas")
            << cancion(id, QStringLiteral("Tema"), QJsonArray{run(QStringLiteral(" Artista Uno • Un Álbum • 4:05"))})
            << "Artista Uno" << 245.0;
        // Three parts are read as hours, minutes and seconds: 3600 + 120 + 3 = 3723.
        QTest::newRow("hora, minutos y segundos")
            << cancion(id, QStringLiteral("Tema"), QJsonArray{run(QStringLiteral("A"), artista), sep, run(QStringLiteral("1:02:03"))})
            << "A" << 3723.0;
        // Seconds need two digits. The row is still accepted, with a duration of 0 for unknown.
        QTest::newRow("3:5 no es duración")
            << cancion(id, QStringLiteral("Tema"), QJsonArray{run(QStringLiteral("A"), artista), sep, run(QStringLiteral("3:5"))})
            << "A" << 0.0;
        // Only the title is required; without a second column the artist is empty and the duration
        // 0.
        QTest::newRow("sin segunda columna") << fila(id, atv, QJsonArray{titulo}) << "" << 0.0;
        QTest::newRow("id solo en playlistItemData") << fila(id, atv, QJsonArray{titulo}, false) << "" << 0.0;
        // A row of another type, or with no type at all, is left out even though its id and title
        // are good.
        QTest::newRow("video musical") << fila(id, QStringLiteral("MUSIC_VIDEO_TYPE_OMV"), QJsonArray{titulo}) << "" << -1.0;
        QTest::newRow("sin tipo") << fila(id, QString(), QJsonArray{titulo}) << "" << -1.0;
        // An id must have exactly 11 characters, so one fewer and one more both reject the row.
        // The next id has the right length but holds a character that is not allowed.
        QTest::newRow("id de 10") << fila(QStringLiteral("Qm1bXo0Z7a"), atv, QJsonArray{titulo}) << "" << -1.0;
        QTest::newRow("id de 12") << fila(QStringLiteral("Qm1bXo0Z7aAB"), atv, QJsonArray{titulo}) << "" << -1.0;
        QTest::newRow("id con punto") << fila(QStringLiteral("Qm1bXo0.7aA"), atv, QJsonArray{titulo}) << "" << -1.0;
        QTest::newRow("sin columnas") << fila(id, atv, QJsonArray{}) << "" << -1.0;
        // Numbers where column objects belong: the row is passed over, and the search as a whole
        // still succeeds.
        QTest::newRow("columnas que no son objetos") << fila(id, atv, QJsonArray{1, 2}) << "" << -1.0;
        QTest::newRow("título vacío") << fila(id, atv, QJsonArray{columna(QJsonArray{run(QString())})}) << "" << -1.0;
    }
    void cadaFila()
    {
        QFETCH(QJsonObject, laFila);
        QFETCH(QString, artista);
        QFETCH(double, duracion);
        m_respuesta = conFilas({laFila});
        const auto temas = buscar(QStringLiteral("fila"));
        QVERIFY(temas);
        if (duracion < 0) {
            // The list is present but empty: a rejected row does not turn the search into a
            // failure.
            QCOMPARE(temas->size(), 0);
            return;
        }
        QCOMPARE(*temas, QList<Tema>{esperado(QStringLiteral("Qm1bXo0Z7aA"), QStringLiteral("Tema"), artista, duracion)});
    }
};

VRLN_TEST_MAIN(TstCancionesMusica)
#include "tst_cancionesmusica.moc"
