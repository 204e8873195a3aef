/*
 * Pastes text into LeerPlaylist and checks both the answer and the requests made to get it. The
 * Spotify, Apple Music and Tidal addresses are pointed at one fake server, while video links go to
 * a fake yt-dlp that records its arguments. Results are flattened to a single string by resumen so
 * that data rows can state them whole. The server lives as long as the class, so its recorded
 * requests are cleared before each row; the exact counts depend on that.
 */
#include "base/reloj.h"
#include "paginas.h"
#include "playlists/leerplaylist.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/nucleo_prueba.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"
#include "support/ytdlp_falso.h"

#include <QTest>

#include <memory>

#include <signal.h>

using namespace std::chrono_literals;

namespace {

// Expected when no reader takes the link, including links that merely contain the platform's
// domain somewhere.
const QString kPega = QStringLiteral("Pega el enlace de una playlist o de una canción de Spotify, Apple Music, Tidal o "
                                     "de la plataforma de videos (o de su app de música).");
// Expected when yt-dlp's error text says the list is private or does not exist.
const QString kPrivada = QStringLiteral(
    "La plataforma de videos dice que esa playlist no existe: casi siempre es porque es PRIVADA. Pídele al cliente "
    "que allí la cambie a «No listada» o «Pública» (Compartir → visibilidad) y te mande el enlace otra vez.");
// The general failure of a list: nothing usable came out, or yt-dlp was cut off for taking too
// long.
const QString kListaNoPude =
    QStringLiteral("No pude leer esa playlist de la plataforma de videos. ¿Es pública o no listada?");
const QString kVideoNoPude = QStringLiteral("No pude leer ese video. ¿Es público?");
// The closing "--" ends the options, so whatever follows it is read as an address even if it
// starts with a dash. Tests compare the full argument list, so a changed or reordered option fails
// them.
const QStringList kOpciones{QStringLiteral("--flat-playlist"), QStringLiteral("-J"), QStringLiteral("--no-warnings"),
                            QStringLiteral("--")};

// "fallo: <message>", or the name, the source and each song as "id:title:artist", joined by " | ".
QString resumen(const LeerPlaylist::Resultado& r)
{
    // A failure is told apart by its type, not by its text, so a playlist with an odd name cannot
    // pass for one.
    if (const auto* f = std::get_if<LeerPlaylist::Fallo>(&r))
        return QStringLiteral("fallo: ") + f->m;
    const auto& p = std::get<LeerPlaylist::Playlist>(r);
    QStringList partes{p.nombre, p.fuente};
    // The number is part of the string so that gaps show: 1, 2, 4 means the third entry was
    // dropped and kept its place. Title and artist go in with a single arg() call, so a "%3"
    // inside a title is not replaced.
    for (const TopItem& t : p.temas)
        partes << QStringLiteral("%1:%2:%3").arg(t.id).arg(t.titulo, t.artista);
    return partes.join(QStringLiteral(" | "));
}

// A song found always has the bar in its string, even with no artist ("Uno|"), so it cannot be
// mistaken for "(nada)".
QString resumen(const std::optional<LeerPlaylist::Cancion>& c)
{
    return c ? c->titulo + u'|' + c->artista : QStringLiteral("(nada)");
}

QString json(const QJsonObject& o)
{
    return QString::fromUtf8(prueba::compacto(o));
}

// The key can be changed because yt-dlp may give the name as "uploader" instead of "channel".
QJsonObject entrada(const QString& titulo, const QString& canal, const char* clave = "channel")
{
    return QJsonObject{{QStringLiteral("title"), titulo}, {QString::fromLatin1(clave), canal}};
}

bool vivo(qint64 pid)
{
    // Signal 0 sends nothing and only asks whether the process exists. A dead child that nobody
    // has collected still counts as existing, which is why the tests poll for its end.
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

} // namespace

// Reading a client's link: the four readers, their failures, what is fetched and what reaches yt-dlp.
class TstLeerPlaylist : public QObject
{
    Q_OBJECT
    ServicioFalso m_web;
    std::unique_ptr<HogarConNucleo> m_entorno;

    // The page at `ruta` answers `cuerpo`; nothing else is served.
    void servir(const QString& ruta, const QByteArray& cuerpo)
    {
        // An empty route marks a row that must not ask for any page, so there is nothing to
        // register. The query is never part of the route; comprobarPedido() checks it apart.
        if (!ruta.isEmpty())
            m_web.ruta(QStringLiteral("GET"), ruta, RespuestaFalsa::crudo(cuerpo));
    }
    // Exactly one page was asked, at `ruta` (with `consulta`), and without the member's token; or
    // none when `ruta` is empty.
    void comprobarPedido(const QString& ruta, const QString& consulta = {})
    {
        // A failed check returns from this helper, not from the test that called it, so the
        // callers leave it for last.
        if (ruta.isEmpty()) {
            QCOMPARE(m_web.recibidas().size(), 0);
            return;
        }
        QCOMPARE(m_web.recibidas().size(), 1);
        const PeticionRecibida& p = m_web.recibidas().first();
        QCOMPARE(p.metodo, QStringLiteral("GET"));
        QCOMPARE(p.ruta, ruta);
        // Compared in its encoded form, so a value that was decoded or encoded again on the way
        // would show.
        QCOMPARE(p.consulta.toString(QUrl::FullyEncoded), consulta);
        // The token could travel in the query or in a header, so both places are checked.
        QVERIFY(!p.consulta.hasQueryItem(QStringLiteral("access_token")));
        QVERIFY(!p.cabeceras.contains("authorization"));
        QVERIFY(p.cabeceras.value("user-agent").endsWith("VRLN-App/0.1"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The server listens before its address is handed out, so the readers are pointed at a
        // port that is already open.
        QVERIFY(m_web.escuchar());
        prueba::apuntar(m_web.url(), {"VRLNSpotify", "VRLNAppleMusic", "VRLNTidal"});
    }
    void init()
    {
        m_entorno = std::make_unique<HogarConNucleo>();
        // The server is shared by all the rows. Without this, the check for exactly one request
        // would count those of earlier rows.
        m_web.olvidarRecibidas();
    }
    void cleanup()
    {
        m_entorno.reset();
    }

    // --- The link in the text -----------------------------------------------------------------------

    void soloEnlace_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("enlace");
        // The link ends at the line break, then the full stop and the bracket come off its end.
        // The query "?si=x" is part of the link and stays.
        QTest::newRow("signos de cierre fuera") << QStringLiteral("  Mira: https://open.spotify.com/playlist/ABC123?si=x).\n ")
                                                << QStringLiteral("https://open.spotify.com/playlist/ABC123?si=x");
        // Closing marks are removed one after another until another character is met: all five of
        // "];,.)" go and "x" stays.
        QTest::newRow("corchetes, comas y puntos y comas") << QStringLiteral("(https://a.com/x];,.)")
                                                          << QStringLiteral("https://a.com/x");
        // Exclamation and question marks can belong to an address, so they are not treated as
        // closing marks.
        QTest::newRow("exclamación se queda") << QStringLiteral("https://a.com/x!") << QStringLiteral("https://a.com/x!");
        QTest::newRow("interrogación se queda") << QStringLiteral("https://a.com/x?") << QStringLiteral("https://a.com/x?");
        // With no scheme there is no link to cut out, so the whole text is returned without the
        // spaces around it. The readers deal with a missing scheme themselves.
        QTest::newRow("sin esquema: el texto recortado") << QStringLiteral("\t open.spotify.com/playlist/ABC \n")
                                                         << QStringLiteral("open.spotify.com/playlist/ABC");
        // A space ends the first link; the second one is ignored.
        QTest::newRow("el primero de dos") << QStringLiteral("http://a.com/1 y https://b.com/2")
                                           << QStringLiteral("http://a.com/1");
    }
    void soloEnlace()
    {
        QFETCH(QString, texto);
        QFETCH(QString, enlace);
        QCOMPARE(LeerPlaylist::soloEnlace(texto), enlace);
    }

    void limpiarTitulo_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("canal");
        QTest::addColumn<QString>("esperado");
        // " - Topic" is taken off the channel, which leaves "Artista". That matches the left side
        // of the dash, so the right side is the title, and the "(Video Oficial)" label goes.
        QTest::newRow("canal Topic y video oficial") << QStringLiteral("Artista - Canción (Video Oficial)")
                                                     << QStringLiteral("Artista - Topic") << QStringLiteral("Canción|Artista");
        // Here the channel matches the right side of the dash, so the two sides swap roles.
        QTest::newRow("artista a la derecha") << QStringLiteral("Canción - Artista [Lyric Video]") << QStringLiteral("Artista")
                                              << QStringLiteral("Canción|Artista");
        // What follows the bar is dropped. There is no dash to give an artist, so the channel is
        // used.
        QTest::newRow("barra") << QStringLiteral("Canción | Extra") << QStringLiteral("Otro") << QStringLiteral("Canción|Otro");
        // With no channel to compare against, the left side is taken as the artist and the right
        // side as the title.
        QTest::newRow("sin canal") << QStringLiteral("A - B") << QString() << QStringLiteral("B|A");
        // Labels about the video go, but a remix is a different recording and its mark has to
        // survive.
        QTest::newRow("remix se queda") << QStringLiteral("Canción (Remix)") << QStringLiteral("X")
                                        << QStringLiteral("Canción (Remix)|X");
        // The label is matched whatever its case, and the tab and spaces at the ends do not stop
        // it from being found.
        QTest::newRow("mayúsculas y espacios") << QStringLiteral("  Uno - Dos (OFFICIAL AUDIO)\t") << QStringLiteral("Dos")
                                               << QStringLiteral("Uno|Dos");
        // The tab in front and the last space go, but the line break and the space before it stay.
        // QString::trimmed() would remove them too, so it cannot stand in for this trimming.
        QTest::newRow("saltos de línea se quedan") << QStringLiteral("\tCanción \n ") << QStringLiteral("X")
                                                   << QStringLiteral("Canción \n|X");
    }
    void limpiarTitulo()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, canal);
        QFETCH(QString, esperado);
        const LeerPlaylist::Cancion c = LeerPlaylist::limpiarTitulo(titulo, canal);
        QCOMPARE(c.titulo + u'|' + c.artista, esperado);
    }

    // --- Playlists from web pages -------------------------------------------------------------------

    void leerPagina_data()
    {
        QTest::addColumn<QString>("texto");
        // The path the fake server must be asked for. Empty means the link has to be turned down
        // without asking for any page.
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QByteArray>("pagina");
        QTest::addColumn<QString>("esperado");

        // The page read is the embed one, not the link itself, and the link's "?si=x" is not sent
        // on: the expected query is empty.
        const QString embed = QStringLiteral("/embed/playlist/ABC123");
        // The third track has no title and is skipped but keeps its number; the fourth has no
        // artist and stays. Hence 1, 2, 4 in the expected text. The no-break spaces around "y"
        // come out as plain ones.
        const QByteArray lista = prueba::playlistSpotify(
            QStringLiteral("Boda"),
            {prueba::pistaSpotify(QStringLiteral("Uno"), QStringLiteral("Ana\u00a0y\u00a0Luis")),
             prueba::pistaSpotify(QStringLiteral("Dos"), QStringLiteral("Bea")),
             prueba::pistaSpotify(QString(), QStringLiteral("Sin título")),
             QJsonObject{{QStringLiteral("title"), QStringLiteral("Cuatro")}}});
        QTest::newRow("spotify: huecos y espacios duros")
            << QStringLiteral("Mira: https://open.spotify.com/playlist/ABC123?si=x).") << embed << QString() << lista
            << QStringLiteral("Boda | Spotify | 1:Uno:Ana y Luis | 2:Dos:Bea | 4:Cuatro:");
        QTest::newRow("spotify: sin esquema") << QStringLiteral("open.spotify.com/playlist/ABC123") << embed << QString()
                                              << lista << QStringLiteral("Boda | Spotify | 1:Uno:Ana y Luis | 2:Dos:Bea | 4:Cuatro:");
        // An empty name is replaced by a fixed one, so the playlist never reaches the library
        // without a name.
        QTest::newRow("spotify: sin nombre")
            << QStringLiteral("https://open.spotify.com/playlist/ABC123") << embed << QString()
            << prueba::playlistSpotify(QString(), {prueba::pistaSpotify(QStringLiteral("Uno"), QStringLiteral("Ana"))})
            << QStringLiteral("Playlist de Spotify | Spotify | 1:Uno:Ana");
        // Albums and songs are on the right host but are turned down by their path, before any
        // request.
        QTest::newRow("spotify: álbum") << QStringLiteral("https://open.spotify.com/album/XYZ") << QString() << QString()
                                        << QByteArray() << QStringLiteral("fallo: Ese enlace de Spotify no es de una playlist.");
        QTest::newRow("spotify: canción") << QStringLiteral("https://open.spotify.com/track/XYZ") << QString() << QString()
                                          << QByteArray() << QStringLiteral("fallo: Ese enlace de Spotify no es de una playlist.");
        const QString noPudeSpotify = QStringLiteral("fallo: No pude leer esa playlist de Spotify. ¿Es pública?");
        QTest::newRow("spotify: sin script") << QStringLiteral("https://open.spotify.com/playlist/ABC123") << embed
                                             << QString() << QByteArrayLiteral("<html></html>") << noPudeSpotify;
        // The data block opens but never closes, so its end is unknown and it counts as not found.
        QTest::newRow("spotify: script sin cierre")
            << QStringLiteral("https://open.spotify.com/playlist/ABC123") << embed << QString()
            << prueba::paginaSpotifyCruda("{}", false).replace("</script>", "") << noPudeSpotify;
        // The list itself is intact. The two bytes added at the end can never appear in UTF-8, and
        // they are enough to reject the whole page.
        QTest::newRow("spotify: no es UTF-8") << QStringLiteral("https://open.spotify.com/playlist/ABC123") << embed
                                              << QString() << QByteArray(lista).append("\xff\xfe") << noPudeSpotify;
        // The block is there but cannot be parsed, which is told as an empty playlist and not as a
        // page that could not be read.
        QTest::newRow("spotify: JSON roto")
            << QStringLiteral("https://open.spotify.com/playlist/ABC123") << embed << QString()
            << prueba::paginaSpotifyCruda("{\"props\": [") << QStringLiteral("fallo: La playlist de Spotify vino vacía. ¿Es pública?");

        // Songs sit at different depths, one of them under an extra key, so they have to be
        // searched for through the whole tree. An object with only a title is not a song. "Uno" by
        // "Ana" comes twice and is kept once, and the numbers count kept songs: Uno 1, Dos 2, Tres
        // 3.
        const QJsonObject datosApple{{QStringLiteral("data"),
            QJsonArray{QJsonObject{{QStringLiteral("sections"),
                QJsonArray{QJsonObject{{QStringLiteral("items"),
                               QJsonArray{prueba::cancionApple(QStringLiteral("Uno"), QStringLiteral("Ana")),
                                          prueba::cancionApple(QStringLiteral("Dos"), QString()),
                                          prueba::cancionApple(QStringLiteral("Uno"), QStringLiteral("Ana"))}}},
                           QJsonObject{{QStringLiteral("title"), QStringLiteral("Solo título")}},
                           QJsonObject{{QStringLiteral("items"),
                               QJsonArray{QJsonObject{{QStringLiteral("x"),
                                   prueba::cancionApple(QStringLiteral("Tres"), QStringLiteral("Cris"))}}}}}}}}}}};
        const QString rutaApple = QStringLiteral("/us/playlist/fiesta/pl.u-123");
        // Unlike Spotify's, this link's query is sent on. The name is cut before " on Apple Music"
        // and "&amp;" becomes "&".
        QTest::newRow("apple: repetidas una vez, nombre con &amp;")
            << QStringLiteral("https://music.apple.com/us/playlist/fiesta/pl.u-123?l=es") << rutaApple
            << QStringLiteral("l=es") << prueba::paginaApple(prueba::compacto(datosApple), "Fiesta &amp; Baile on Apple Music\"")
            << QStringLiteral("Fiesta & Baile | Apple Music | 1:Uno:Ana | 2:Dos: | 3:Tres:Cris");
        // Without the ending that marks where the name stops, the name is not guessed and the
        // fixed one is used. The songs are still read.
        QTest::newRow("apple: título sin cierre")
            << QStringLiteral("https://music.apple.com/us/playlist/fiesta/pl.u-123") << rutaApple << QString()
            << prueba::paginaApple(prueba::compacto(datosApple), "Fiesta")
            << QStringLiteral("Playlist de Apple Music | Apple Music | 1:Uno:Ana | 2:Dos: | 3:Tres:Cris");
        const QString noEsApple = QStringLiteral("fallo: Ese enlace de Apple Music no es de una playlist ni de una canción.");
        QTest::newRow("apple: álbum") << QStringLiteral("https://music.apple.com/us/album/x/123") << QString() << QString()
                                      << QByteArray() << noEsApple;
        // The host has to match exactly; one that merely begins with Apple's is another site.
        QTest::newRow("apple: otro host") << QStringLiteral("https://music.apple.com.example.org/us/playlist/x")
                                          << QString() << QString() << QByteArray() << noEsApple;
        // The same text inside a path proves nothing about who serves the page.
        QTest::newRow("apple: otro host con el de Apple en la ruta")
            << QStringLiteral("http://127.0.0.1:9/music.apple.com/us/playlist/x") << QString() << QString() << QByteArray()
            << noEsApple;
        // A file link has no host at all, and nothing may be read from the member's disk through a
        // pasted link.
        QTest::newRow("apple: archivo") << QStringLiteral("file:///music.apple.com/us/playlist/x") << QString()
                                        << QString() << QByteArray() << noEsApple;
        const QString noPudeApple = QStringLiteral("fallo: No pude leer esa playlist de Apple Music. ¿Es pública?");
        QTest::newRow("apple: sin datos") << QStringLiteral("https://music.apple.com/us/playlist/fiesta/pl.u-123")
                                          << rutaApple << QString() << QByteArrayLiteral("<html></html>") << noPudeApple;
        // Broken data here gives the message for an unreadable page, whereas Spotify's reader
        // calls the same case empty.
        QTest::newRow("apple: datos que no son JSON")
            << QStringLiteral("https://music.apple.com/us/playlist/fiesta/pl.u-123") << rutaApple << QString()
            << prueba::paginaApple("{no") << noPudeApple;
        // Valid JSON with no song anywhere in it is the case that counts as empty.
        QTest::newRow("apple: vacía") << QStringLiteral("https://music.apple.com/us/playlist/fiesta/pl.u-123")
                                      << rutaApple << QString() << prueba::paginaApple("[{\"a\":1}]")
                                      << QStringLiteral("fallo: La playlist de Apple Music vino vacía. ¿Es pública?");

        // Written in capitals to show that the id is lowered before the page is asked for, at
        // "/playlists/" whatever path the link had.
        const QString uuid = QStringLiteral("0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D");
        const QString rutaTidal = QStringLiteral("/playlists/") + uuid.toLower();
        // Keyed by track id. "33" has no title and cannot become a song; "44" has no artist and
        // can.
        const QJsonObject meta{{QStringLiteral("11"), prueba::pistaTidal(QStringLiteral("Uno"), QStringLiteral("Ana"))},
                               {QStringLiteral("22"), prueba::pistaTidal(QStringLiteral("Dos"), QStringLiteral("Bea"))},
                               {QStringLiteral("33"), QJsonObject{{QStringLiteral("artist"), QStringLiteral("Sin")}}},
                               {QStringLiteral("44"), QJsonObject{{QStringLiteral("title"), QStringLiteral("Cuatro")}}}};
        // The rows give the order and the metadata give the names. Of 22, 33, 99, 11, 22, the 33
        // has no title and the 99 has no metadata, so neither takes a number. The second 22 is a
        // real repeat and stays: Dos 1, Uno 2, Dos 3.
        QTest::newRow("tidal: filas en orden, id en minúsculas, &#39;")
            << QStringLiteral("https://tidal.com/browse/playlist/") + uuid << rutaTidal << QString()
            << prueba::paginaTidal({QStringLiteral("22"), QStringLiteral("33"), QStringLiteral("99"), QStringLiteral("11"),
                                    QStringLiteral("22")},
                                   meta, "Rock &#39;n&#39; roll &amp; m&#34;&quot;&lt;&gt;")
            << QStringLiteral("Rock 'n' roll & m\"\"<> | Tidal | 1:Dos:Bea | 2:Uno:Ana | 3:Dos:Bea");
        // With no rows to give an order, the metadata are used in the order of their keys. 33 is
        // left out again, so 44 becomes number 3.
        QTest::newRow("tidal: sin filas, los metadatos")
            << QStringLiteral("https://listen.tidal.com/playlist/") + uuid << rutaTidal << QString()
            << prueba::paginaTidal({}, meta) << QStringLiteral("Playlist de Tidal | Tidal | 1:Uno:Ana | 2:Dos:Bea | 3:Cuatro:");
        // A song link has a message of its own and no page is asked for here; cancion() is the
        // call that reads it.
        QTest::newRow("tidal: canción") << QStringLiteral("https://tidal.com/browse/track/123") << QString() << QString()
                                        << QByteArray() << QStringLiteral("fallo: No pude leer esa canción de Tidal.");
        QTest::newRow("tidal: álbum") << QStringLiteral("https://tidal.com/browse/album/123") << QString() << QString()
                                      << QByteArray()
                                      << QStringLiteral("fallo: Ese enlace de Tidal no es de una playlist ni de una canción.");
        // An answer with no content did arrive, so this is an unreadable playlist and not a lost
        // connection.
        QTest::newRow("tidal: página vacía") << QStringLiteral("https://tidal.com/browse/playlist/") + uuid << rutaTidal
                                             << QString() << QByteArray()
                                             << QStringLiteral("fallo: No pude leer esa playlist de Tidal. ¿Es pública?");

        QTest::newRow("ningún servicio") << QStringLiteral("hola, ¿me pones algo?") << QString() << QString()
                                         << QByteArray() << QStringLiteral("fallo: ") + kPega;
    }
    void leerPagina()
    {
        QFETCH(QString, texto);
        QFETCH(QString, ruta);
        QFETCH(QString, consulta);
        QFETCH(QByteArray, pagina);
        QFETCH(QString, esperado);
        servir(ruta, pagina);
        // The outer check below is about the read having ended at all; only then is the result
        // opened.
        const auto r = prueba::terminar(LeerPlaylist::leer(texto));
        QVERIFY(r);
        QCOMPARE(resumen(*r), esperado);
        comprobarPedido(ruta, consulta);
    }

    // A page that never answers is the connection's fault, not a private playlist.
    void paginaSinLlegar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("ruta");
        // Already in small letters, so the route can be built from it as it is.
        const QString uuid = QStringLiteral("0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d");
        QTest::newRow("spotify") << QStringLiteral("https://open.spotify.com/playlist/ABC123")
                                 << QStringLiteral("/embed/playlist/ABC123");
        QTest::newRow("apple") << QStringLiteral("https://music.apple.com/us/playlist/fiesta/pl.u-123")
                               << QStringLiteral("/us/playlist/fiesta/pl.u-123");
        QTest::newRow("tidal") << QStringLiteral("https://tidal.com/browse/playlist/") + uuid
                               << QStringLiteral("/playlists/") + uuid;
    }
    void paginaSinLlegar()
    {
        QFETCH(QString, texto);
        QFETCH(QString, ruta);
        RespuestaFalsa colgada;
        colgada.colgar = true;
        m_web.ruta(QStringLiteral("GET"), ruta, colgada);
        const auto r = prueba::terminar(LeerPlaylist::leer(texto));
        QVERIFY(r);
        QCOMPARE(resumen(*r), QStringLiteral("fallo: No pude llegar a la página. Revisa tu conexión y prueba otra vez."));
        // The network layer may send a GET again on a connection that closed under it.
        QVERIFY(!m_web.recibidas().isEmpty());
        // The number of requests is not fixed here, so comprobarPedido(), which wants exactly one,
        // cannot be used. Each one must at least be for the right page.
        for (const PeticionRecibida& p : m_web.recibidas())
            QCOMPARE(p.ruta, ruta);
    }

    // --- Playlists through yt-dlp -------------------------------------------------------------------

    void leerVideos_data()
    {
        QTest::addColumn<QString>("texto");
        // The address yt-dlp gets after "--"; empty: yt-dlp never runs.
        QTest::addColumn<QString>("direccion");
        // What the fake yt-dlp is told to answer as output and as error text. Both can be set at
        // once, to see which one wins.
        QTest::addColumn<QString>("salida");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("esperado");

        // Six entries, of which the private one, the deleted one and the one without a title are
        // dropped. The others keep their places, so the expected numbers are 1, 3 and 6. The third
        // gives its name as "uploader", and "VEVO" is not cut from the sixth as " - Topic" is from
        // the first.
        const QString lista = json(QJsonObject{
            {QStringLiteral("title"), QStringLiteral("Para la boda")},
            {QStringLiteral("entries"),
             QJsonArray{entrada(QStringLiteral("Ana - Uno (Video Oficial)"), QStringLiteral("Ana - Topic")),
                        entrada(QStringLiteral("[Private video]"), QString()),
                        entrada(QStringLiteral("Dos - Bea [Lyric Video]"), QStringLiteral("Bea"), "uploader"),
                        entrada(QStringLiteral("[Deleted video]"), QString()), entrada(QString(), QStringLiteral("X")),
                        entrada(QStringLiteral("Tres"), QStringLiteral("Cris VEVO"))}}});
        const QString leida = QStringLiteral("Para la boda | YouTube | 1:Uno:Ana | 3:Dos:Bea | 6:Tres:Cris VEVO");
        // Only the list's value is kept: the address is built again from it, and the video and the
        // index are left behind.
        QTest::newRow("lista: se rehace con su valor")
            << QStringLiteral("https://www.youtube.com/watch?v=abc&list=PL1&index=2")
            << QStringLiteral("https://www.youtube.com/playlist?list=PL1") << lista << QString() << leida;
        // The music host is kept, because its lists are asked for there. The mobile host in the
        // next row becomes the usual one instead.
        QTest::newRow("lista de la app de música") << QStringLiteral("music.youtube.com/playlist?list=OLAK5")
                                                   << QStringLiteral("https://music.youtube.com/playlist?list=OLAK5")
                                                   << lista << QString() << leida;
        // With two lists in the query the first wins and the second is not passed on.
        QTest::newRow("la primera lista") << QStringLiteral("https://m.youtube.com/playlist?list=A&list=B")
                                          << QStringLiteral("https://www.youtube.com/playlist?list=A") << lista
                                          << QString() << leida;
        // The value looks like an option but stays inside the address, after "list=", and its
        // "%20" is not decoded into spaces. The second parameter is dropped.
        QTest::newRow("valor de la lista codificado")
            << QStringLiteral("https://youtube.com/playlist?list=--exec%20touch%20x&x=1")
            << QStringLiteral("https://www.youtube.com/playlist?list=--exec%20touch%20x") << lista << QString() << leida;
        QTest::newRow("sin nombre") << QStringLiteral("https://youtube.com/playlist?list=PL1")
                                    << QStringLiteral("https://www.youtube.com/playlist?list=PL1")
                                    << json(QJsonObject{{QStringLiteral("entries"),
                                                         QJsonArray{entrada(QStringLiteral("Uno"), QStringLiteral("Ana"))}}})
                                    << QString() << QStringLiteral("Playlist importada | YouTube | 1:Uno:Ana");
        // The error text is looked at before the output, so a full list does not hide that it is
        // private. The word is found in capitals too.
        QTest::newRow("privada aunque haya salida") << QStringLiteral("https://youtube.com/playlist?list=PL1")
                                                    << QStringLiteral("https://www.youtube.com/playlist?list=PL1") << lista
                                                    << QStringLiteral("ERROR: This playlist is PRIVATE.")
                                                    << QStringLiteral("fallo: ") + kPrivada;
        QTest::newRow("no existe") << QStringLiteral("https://youtube.com/playlist?list=PL1")
                                   << QStringLiteral("https://www.youtube.com/playlist?list=PL1") << QString()
                                   << QStringLiteral("ERROR: The playlist does not exist.")
                                   << QStringLiteral("fallo: ") + kPrivada;
        // The error says neither private nor missing, and there are no entries, so the general
        // message is given.
        QTest::newRow("lista vacía") << QStringLiteral("https://youtube.com/playlist?list=PL1")
                                     << QStringLiteral("https://www.youtube.com/playlist?list=PL1")
                                     << json(QJsonObject{{QStringLiteral("entries"), QJsonArray{}}})
                                     << QStringLiteral("ERROR: unavailable") << QStringLiteral("fallo: ") + kListaNoPude;
        // There is no list to rebuild the address from, so it goes unchanged, time mark included.
        // An answer without entries then gets the message for a video, not the one for a list.
        QTest::newRow("un video: tal cual") << QStringLiteral("https://youtu.be/abc?t=3")
                                            << QStringLiteral("https://youtu.be/abc?t=3")
                                            << json(QJsonObject{{QStringLiteral("title"), QStringLiteral("Uno")}})
                                            << QString() << QStringLiteral("fallo: ") + kVideoNoPude;

        // What is pasted never becomes an option of yt-dlp.
        QTest::newRow("opción con el dominio") << QStringLiteral("--config-location=/tmp/x youtube.com") << QString()
                                               << QString() << QString() << QStringLiteral("fallo: ") + kPega;
        // The domain is there, but the text before it cannot be a host, so yt-dlp is not run.
        QTest::newRow("opción que parece host") << QStringLiteral("--exec=youtube.com") << QString() << QString()
                                                << QString() << QStringLiteral("fallo: ") + kPega;
        QTest::newRow("otro host") << QStringLiteral("https://youtube.com.example.org/playlist?list=PL1") << QString()
                                   << QString() << QString() << QStringLiteral("fallo: ") + kPega;
        QTest::newRow("el dominio en la ruta") << QStringLiteral("https://example.org/youtu.be/abc") << QString()
                                               << QString() << QString() << QStringLiteral("fallo: ") + kPega;
        QTest::newRow("archivo") << QStringLiteral("file:///home/youtube.com") << QString() << QString() << QString()
                                 << QStringLiteral("fallo: ") + kPega;
        // Only the link is taken from the text; the words before it never reach yt-dlp. The fake
        // answers nothing, hence the failure at the end.
        QTest::newRow("opciones delante del enlace") << QStringLiteral("-o /tmp/x https://www.youtube.com/watch?v=abc")
                                                     << QStringLiteral("https://www.youtube.com/watch?v=abc") << QString()
                                                     << QString() << QStringLiteral("fallo: ") + kVideoNoPude;
    }
    void leerVideos()
    {
        QFETCH(QString, texto);
        QFETCH(QString, direccion);
        QFETCH(QString, salida);
        QFETCH(QString, error);
        QFETCH(QString, esperado);
        // Made in every row, also where yt-dlp must not run: it is what can tell that nobody
        // called it.
        YtdlpFalso ytdlp;
        if (!direccion.isEmpty())
            ytdlp.responder(direccion, salida, error);
        const auto r = prueba::terminar(LeerPlaylist::leer(texto));
        QVERIFY(r);
        QCOMPARE(resumen(*r), esperado);
        const QList<QStringList> llamadas = ytdlp.llamadas();
        if (direccion.isEmpty()) {
            QCOMPARE(llamadas.size(), 0);
        } else {
            QCOMPARE(llamadas.size(), 1);
            // The whole list is compared, so the address has to be the single argument after "--".
            QCOMPARE(llamadas.first(), kOpciones + QStringList{direccion});
        }
        // A video link is read by yt-dlp alone, without asking the web server for anything.
        QCOMPARE(m_web.recibidas().size(), 0);
    }

    void sinMotor()
    {
        // No engine installed: nothing to run yt-dlp with.
        const auto r = prueba::terminar(LeerPlaylist::leer(QStringLiteral("https://youtube.com/playlist?list=PL1")));
        // No fake yt-dlp is made in this test, so the fresh home has no engine to run.
        QVERIFY(r);
        QCOMPARE(resumen(*r), QStringLiteral("fallo: El motor de la Fonarium todavía se está preparando. Prueba otra "
                                             "vez en un minuto."));
        const auto c = prueba::terminar(LeerPlaylist::cancion(QStringLiteral("https://youtu.be/abc")));
        QVERIFY(c);
        // cancion() has no room for a reason: the read ended, which is the outer value, and there
        // is no song, which is the inner one.
        QVERIFY(!*c);
    }

    void ytdlpColgadoSeCorta_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("lista") << QStringLiteral("https://youtube.com/playlist?list=PL1")
                               << QStringLiteral("https://www.youtube.com/playlist?list=PL1")
                               << QStringLiteral("fallo: ") + kListaNoPude;
        QTest::newRow("video") << QStringLiteral("https://youtu.be/abc") << QStringLiteral("https://youtu.be/abc")
                               << QStringLiteral("fallo: ") + kVideoNoPude;
    }
    void ytdlpColgadoSeCorta()
    {
        QFETCH(QString, texto);
        QFETCH(QString, direccion);
        QFETCH(QString, esperado);
        // Made before the read starts, so that the limit is measured on this clock and the test
        // does not have to wait for it.
        RelojFalso reloj;
        YtdlpFalso ytdlp;
        ytdlp.colgar(direccion);
        std::optional<LeerPlaylist::Resultado> r;
        auto tarea = LeerPlaylist::leer(texto).then([&r](LeerPlaylist::Resultado v) { r = std::move(v); });
        // The clock may only move once the process is really running. Advanced earlier, the time
        // could pass before the limit had begun to count.
        QTRY_VERIFY(ytdlp.pidColgado());
        const qint64 pid = *ytdlp.pidColgado();
        // One second short of the limit nothing may have been cut. The real pause after it gives a
        // cut made too early time to show.
        reloj.avanzar(LeerPlaylist::kLimiteYtdlp - 1s);
        QTest::qWait(100);
        QVERIFY(!r);
        QVERIFY(vivo(pid));
        // This last second reaches the limit exactly. The read must end with a message, and the
        // process must be gone too, not merely forgotten.
        reloj.avanzar(1s);
        QTRY_VERIFY(r);
        QCOMPARE(resumen(*r), esperado);
        QTRY_VERIFY(!vivo(pid));
    }

    void duenoQueSeVaCortaLaLectura()
    {
        YtdlpFalso ytdlp;
        const QString direccion = QStringLiteral("https://youtu.be/abc");
        ytdlp.colgar(direccion);
        auto dueno = std::make_unique<QObject>();
        // Two levels: the outer one is empty until the read ends, and the inner one is empty when
        // there is no song.
        std::optional<std::optional<LeerPlaylist::Cancion>> c;
        auto tarea = LeerPlaylist::cancion(direccion, dueno.get()).then([&c](std::optional<LeerPlaylist::Cancion> v) {
            c = std::move(v);
        });
        QTRY_VERIFY(ytdlp.pidColgado());
        const qint64 pid = *ytdlp.pidColgado();
        // Shows that the read is really held up, so that its end below can only come from the
        // owner going away.
        QTest::qWait(50);
        QVERIFY(!c);
        // Whoever waits for the song still gets an answer, an empty one, and the hung process does
        // not outlive its owner.
        dueno.reset();
        QTRY_VERIFY(c);
        QVERIFY(!*c);
        QTRY_VERIFY(!vivo(pid));
    }

    // --- Single songs -------------------------------------------------------------------------------

    void cancion_data()
    {
        QTest::addColumn<QString>("texto");
        // The page asked ("/ruta?consulta") or the address yt-dlp gets ("https:..."); empty: neither.
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QString>("esperado");

        // The name is preferred to the title. Artists are joined with a comma, and the one without
        // a name is skipped instead of leaving a gap: "Ana, Bea". The no-break space in the name
        // is kept as it came.
        const QJsonObject pista{{QStringLiteral("name"), QStringLiteral("Uno\u00a0Dos")},
                                {QStringLiteral("title"), QStringLiteral("Otro")},
                                {QStringLiteral("artists"),
                                 QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Ana")}},
                                            QJsonObject{{QStringLiteral("uri"), QStringLiteral("x")}},
                                            QJsonObject{{QStringLiteral("name"), QStringLiteral("Bea")}}}}};
        QTest::newRow("spotify") << QStringLiteral("https://open.spotify.com/track/T1?si=1") << QStringLiteral("/embed/track/T1")
                                 << prueba::paginaSpotify(pista) << QStringLiteral("Uno\u00a0Dos|Ana, Bea");
        QTest::newRow("spotify: el título si no hay nombre")
            << QStringLiteral("https://open.spotify.com/track/T1") << QStringLiteral("/embed/track/T1")
            << prueba::paginaSpotify(QJsonObject{{QStringLiteral("title"), QStringLiteral("Otro")}}) << QStringLiteral("Otro|");
        QTest::newRow("spotify: sin script") << QStringLiteral("https://open.spotify.com/track/T1")
                                             << QStringLiteral("/embed/track/T1") << QByteArrayLiteral("<html></html>")
                                             << QStringLiteral("(nada)");
        // The reverse of leer(): here a playlist is what gets turned down without a request.
        QTest::newRow("spotify: una playlist no es canción") << QStringLiteral("https://open.spotify.com/playlist/P1")
                                                             << QString() << QByteArray() << QStringLiteral("(nada)");

        // A title may contain "by" itself, so the split is made at the last one: "Canción by X" is
        // the title and "Y" the artist.
        QTest::newRow("apple: el último «by»")
            << QStringLiteral("https://music.apple.com/us/song/x/123") << QStringLiteral("/us/song/x/123")
            << prueba::paginaApple("{}", "Canción by X by Y on Apple Music\"") << QStringLiteral("Canción by X|Y");
        // An album link with "i=" in its query points at one song, so the query has to be sent on.
        // The no-break space before "by" counts as a space. The literal is split in two because
        // "b" would otherwise be read as another digit of "\xa0".
        QTest::newRow("apple: entidades y espacios duros")
            << QStringLiteral("https://music.apple.com/us/album/x/1?i=123") << QStringLiteral("/us/album/x/1?i=123")
            << prueba::paginaApple("{}", "R&amp;B &quot;Uno&quot; &#39;Dos&#39;\xc2\xa0"
                                   "by Ana on Apple Music\"")
            << QStringLiteral("R&B \"Uno\" 'Dos'|Ana");
        // Both marks are needed: without the ending, or without "by" as in the next row, there is
        // no telling title from artist and nothing is returned.
        QTest::newRow("apple: sin «on Apple Music»") << QStringLiteral("https://music.apple.com/us/song/x/123")
                                                     << QStringLiteral("/us/song/x/123")
                                                     << prueba::paginaApple("{}", "Canción by X\"") << QStringLiteral("(nada)");
        QTest::newRow("apple: sin «by»") << QStringLiteral("https://music.apple.com/us/song/x/123")
                                         << QStringLiteral("/us/song/x/123")
                                         << prueba::paginaApple("{}", "Canción on Apple Music\"") << QStringLiteral("(nada)");
        QTest::newRow("apple: otro host") << QStringLiteral("https://example.org/music.apple.com/song/1") << QString()
                                          << QByteArray() << QStringLiteral("(nada)");

        // The link's query is dropped, and its id is the key looked up in the metadata. A missing
        // artist leaves an empty one and does not spoil the song.
        QTest::newRow("tidal") << QStringLiteral("https://tidal.com/browse/track/123?u") << QStringLiteral("/tracks/123")
                               << prueba::paginaTidal({}, QJsonObject{{QStringLiteral("123"),
                                                                      prueba::pistaTidal(QStringLiteral("Uno"), QString())}})
                               << QStringLiteral("Uno|");
        QTest::newRow("tidal: sin metadatos") << QStringLiteral("https://tidal.com/browse/track/123")
                                              << QStringLiteral("/tracks/123") << QByteArrayLiteral("<html></html>")
                                              << QStringLiteral("(nada)");

        // Title and channel go through the same cleaning as limpiarTitulo().
        QTest::newRow("video") << QStringLiteral("https://www.youtube.com/watch?v=abc")
                               << QStringLiteral("https://www.youtube.com/watch?v=abc")
                               << prueba::compacto(entrada(QStringLiteral("Ana - Uno (Video Oficial)"), QStringLiteral("Ana - Topic")))
                               << QStringLiteral("Uno|Ana");
        // When the platform names the track and the artist, they are used as they are: "(En vivo)"
        // stays and the title is not split. The link had no scheme, and yt-dlp gets it with one.
        QTest::newRow("video: pista y artista de la plataforma")
            << QStringLiteral("youtu.be/abc") << QStringLiteral("https://youtu.be/abc")
            << prueba::compacto(QJsonObject{{QStringLiteral("title"), QStringLiteral("Ana - Uno")},
                                            {QStringLiteral("track"), QStringLiteral("Uno (En vivo)")},
                                            {QStringLiteral("artist"), QStringLiteral("Ana, Bea")}})
            << QStringLiteral("Uno (En vivo)|Ana, Bea");
        // The title alone would be enough for a song, so the type has to be looked at to refuse a
        // list.
        QTest::newRow("video: es una lista")
            << QStringLiteral("https://youtu.be/abc") << QStringLiteral("https://youtu.be/abc")
            << prueba::compacto(QJsonObject{{QStringLiteral("title"), QStringLiteral("L")}, {QStringLiteral("_type"), QStringLiteral("playlist")}})
            << QStringLiteral("(nada)");
        // The list in the query makes it a playlist link, so yt-dlp is not even run.
        QTest::newRow("video con lista: no es canción") << QStringLiteral("https://www.youtube.com/watch?v=a&list=PL1")
                                                        << QString() << QByteArray() << QStringLiteral("(nada)");
        QTest::newRow("video: opción pegada") << QStringLiteral("--config-location=/tmp/x youtube.com") << QString()
                                              << QByteArray() << QStringLiteral("(nada)");
        QTest::newRow("nada") << QStringLiteral("hola") << QString() << QByteArray() << QStringLiteral("(nada)");
    }
    void cancion()
    {
        QFETCH(QString, texto);
        QFETCH(QString, pedido);
        QFETCH(QByteArray, respuesta);
        QFETCH(QString, esperado);
        YtdlpFalso ytdlp;
        // One column serves both kinds of request: a full address is for yt-dlp, and a path is for
        // the web server.
        const bool esVideo = pedido.startsWith(QStringLiteral("https:"));
        // "/us/album/x/1?i=123" is served as "/us/album/x/1", and "i=123" is checked later. An
        // empty request gives an empty route, which registers nothing.
        const QString ruta = pedido.section(u'?', 0, 0);
        if (esVideo)
            ytdlp.responder(pedido, QString::fromUtf8(respuesta), QString());
        else
            servir(ruta, respuesta);
        const auto c = prueba::terminar(LeerPlaylist::cancion(texto));
        QVERIFY(c);
        QCOMPARE(resumen(*c), esperado);
        // Each side also checks that the other was left alone, so a link cannot be read in both
        // ways at once.
        if (esVideo) {
            QCOMPARE(ytdlp.llamadas(), QList<QStringList>{kOpciones + QStringList{pedido}});
            QCOMPARE(m_web.recibidas().size(), 0);
        } else {
            QCOMPARE(ytdlp.llamadas().size(), 0);
            comprobarPedido(ruta, pedido.section(u'?', 1));
        }
    }
};

// As Q_OBJECT is used in a .cpp, the generated moc code is included after the class.
VRLN_TEST_MAIN(TstLeerPlaylist)
#include "tst_leerplaylist.moc"
