/*
 * Checks how a chart song becomes something playable: reading the chart, asking the pool and the
 * engine for the song, falling back from one source to the next, and listing its versions. Local
 * fake servers answer for the pool and the chart, while `MotorFalso` and `YtdlpFalso` answer for
 * the two programs, so a test sees both the choice made and the requests behind it. The servers
 * last for the whole run; the home and the catalogue are made again for each row. Shared state is
 * reset before a row, and running work must end before they are destroyed.
 */
#include "app/red.h"
#include "app/servicio.h"
#include "base/turnos.h"
#include "catalogue/cancionesmusica.h"
#include "catalogue/catalogo.h"
#include "catalogue/plegar.h"
#include "catalogue/zenobra.h"
#include "support/banco_catalogo.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/motor_falso.h"
#include "support/servicio_falso.h"
#include "support/temas.h"
#include "support/textos.h"
#include "support/ytdlp_falso.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

const QString kPool = QStringLiteral("/wp-json/vrln/v1/vdj/tracks");
// The limit and the genre are part of the path itself, so a chart request has no query string.
const QString kTop = QStringLiteral("/us/rss/topsongs/limit=50/genre=12/json");

// Position and cover are left blank because the resolving tests look only at title and artist.
TopItem item(const QString& titulo, const QString& artista)
{
    return TopItem{0, titulo, artista, std::nullopt};
}

// A pool track record of "/vdj/tracks".
QJsonObject pista(const char* id, const char* titulo, const char* artista, const char* remix = "",
    const char* ext = "mp3", bool video = false)
{
    // The defaults describe a plain mp3 audio with no version. The pool writes its video flag as 1
    // or 0, not as a JSON boolean.
    return QJsonObject{{QStringLiteral("id"), QString::fromUtf8(id)},
        {QStringLiteral("title"), QString::fromUtf8(titulo)}, {QStringLiteral("artist"), QString::fromUtf8(artista)},
        {QStringLiteral("remix"), QString::fromUtf8(remix)}, {QStringLiteral("ext"), QString::fromUtf8(ext)},
        {QStringLiteral("video"), video ? 1 : 0}};
}

RespuestaFalsa delPool(const QJsonArray& pistas)
{
    return RespuestaFalsa::json(QJsonObject{{QStringLiteral("tracks"), pistas}});
}

// The engine script's "search" output.
QJsonObject busquedaDelMotor(const QJsonArray& pistas)
{
    // The script's JSON travels as text inside another JSON object, so it is serialized here once
    // before the fake engine wraps it.
    return QJsonObject{{QStringLiteral("salida"),
        QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("tracks"), pistas}}).toJson(QJsonDocument::Compact))}};
}

// "isVideo" is a real boolean here, unlike the number in the pool's records.
QJsonObject delMotor(const char* id, const char* titulo, const char* artista, bool video = false)
{
    return QJsonObject{{QStringLiteral("id"), QString::fromUtf8(id)},
        {QStringLiteral("title"), QString::fromUtf8(titulo)}, {QStringLiteral("artist"), QString::fromUtf8(artista)},
        {QStringLiteral("isVideo"), video}};
}

// One entry of yt-dlp's flat search.
QJsonObject entrada(const char* id, const char* titulo, const char* canal)
{
    return QJsonObject{{QStringLiteral("id"), QString::fromUtf8(id)},
        {QStringLiteral("title"), QString::fromUtf8(titulo)}, {QStringLiteral("channel"), QString::fromUtf8(canal)}};
}

// A search that never ended gets a text of its own. With an empty string for both cases, a timeout
// would pass in the rows that expect no match.
QString idDe(const std::optional<std::optional<Tema>>& t)
{
    if (!t)
        return QStringLiteral("(sin terminar)");
    return *t ? (*t)->clave() : QString();
}

// The key names the source as well as the id, as in "pool:1", so equal ids from two sources stay
// apart.
QStringList claves(const QList<Tema>& temas)
{
    QStringList r;
    for (const Tema& t : temas)
        r << t.clave();
    return r;
}

QJsonObject feed(const QJsonArray& entradas)
{
    return QJsonObject{{QStringLiteral("feed"), QJsonObject{{QStringLiteral("entry"), entradas}}}};
}

// The feed wraps its texts in an object with a "label", which the code under test has to unwrap
// for name, artist and images.
QJsonObject entradaTop(const char* nombre, const char* artista, const QJsonArray& imagenes)
{
    const auto etiqueta = [](const char* t) { return QJsonObject{{QStringLiteral("label"), QString::fromUtf8(t)}}; };
    return QJsonObject{{QStringLiteral("im:name"), etiqueta(nombre)}, {QStringLiteral("im:artist"), etiqueta(artista)},
        {QStringLiteral("im:image"), imagenes}};
}

} // namespace

class TstResolver : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // The chart has its own server, so its requests are counted apart from those of the pool.
    ServicioFalso m_top;
    // Declared before the catalogue so that, if `cleanup` does not get to reset them, the
    // catalogue is still destroyed first.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_c;

    // The query is decoded in full, so accents, spaces and "&" can be compared as plain text.
    QString consultaPool() const
    {
        return m_servicio.ultima(kPool).consulta.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The music site answers nothing useful: merged searches keep the engine's official audio.
        QVERIFY(prueba::arrancarServicio(m_servicio, {"VRLNServicio", "VRLNMusica"}));
        // The 500 is set once for the whole run, as no test here needs a useful answer from this
        // route.
        m_servicio.ruta(
            QStringLiteral("POST"), QStringLiteral("/youtubei/v1/search"), RespuestaFalsa::crudo("{}", 500));
        QVERIFY(m_top.escuchar());
        prueba::apuntar(m_top.url(), {"VRLNTop"});
    }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_c = std::make_unique<BancoCatalogo>();
        QVERIFY(m_c->cargada);
        // Tests count requests and read the last one, so those of earlier rows have to be
        // forgotten.
        m_servicio.olvidarRecibidas();
        m_top.olvidarRecibidas();
        // This object is shared by the whole process and outlives a row. Without the reset, what a
        // failed request leaves in it could change how the next row's requests are treated.
        FrenoServidor::shared().reiniciar();
        CancionesMusica::olvidar();
    }

    void cleanup()
    {
        // The order matters. All server and engine turns must be back, so that no request is still
        // using the catalogue. Pending saves then finish while their home exists, and only after
        // that do the catalogue and the home go, in that order.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QTRY_COMPARE(Zenobra::turnos().libres(), 2);
        QVERIFY(prueba::terminar(m_c->dl.esperarGuardado()));
        m_c.reset();
        m_hogar.reset();
    }

    // --- Folding --------------------------------------------------------------------------------

    void plegar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("plegado");
        QTest::newRow("acentos") << QStringLiteral("Canción Pública") << QStringLiteral("cancion publica");
        QTest::newRow("eñe y mayúsculas") << QStringLiteral("ÑANDÚ") << QStringLiteral("nandu");
        // The accent arrives as a separate combining character, and the result must be the same as
        // for a single é.
        QTest::newRow("ya descompuesto") << QStringLiteral("Cafe\u0301") << QStringLiteral("cafe");
        // Folding changes letters only. Signs and double spaces stay, so code that looks for " ("
        // or "&" still finds them in folded text.
        QTest::newRow("signos y espacios quedan")
            << QStringLiteral("A-B  (Live) & C")
            << QStringLiteral("a-b  (live) & c");
        // Unicode lowercases İ to an i followed by a combining dot. The expected text has a plain
        // i, so that mark must be dropped after lowercasing as well.
        QTest::newRow("sin locale: İ turca") << QStringLiteral("İSTANBUL") << QStringLiteral("istanbul");
        QTest::newRow("diéresis") << QStringLiteral("PINGÜINO") << QStringLiteral("pinguino");
    }
    void plegar()
    {
        QFETCH(QString, texto);
        QFETCH(QString, plegado);
        // The leading :: is required: inside the class, the plain name would find this slot
        // instead of the free function.
        QCOMPARE(::plegar(texto), plegado);
    }

    // --- The chart --------------------------------------------------------------------------------

    void topLatinoLeeLaListaSinToken()
    {
        // The result comes from the last image of the list, and both "170x170" parts of its
        // address become "600x600".
        const QJsonArray imagenes{QJsonObject{{QStringLiteral("label"), QStringLiteral("https://img/55x55bb.jpg")}},
            QJsonObject{{QStringLiteral("label"), QStringLiteral("https://img/170x170bb/170x170bb.jpg")}}};
        // The third entry has a bare text where an object with "label" is expected. It stays in
        // the list with empty texts, which keeps the numbering in step with the feed.
        m_top.ruta(QStringLiteral("GET"), kTop,
            RespuestaFalsa::json(
                feed({entradaTop("Uno (feat. X)", "A, B", imagenes), entradaTop("Dos", "C", QJsonArray{}),
                    QJsonObject{{QStringLiteral("im:name"), QStringLiteral("sin label")}}})));
        const auto top = prueba::terminar(m_c->cat.topLatino());
        QVERIFY(top);
        // Positions are counted from 1 in feed order, and an entry with no images has no cover
        // instead of an empty one.
        QCOMPARE(*top,
            (QList<TopItem>{
                {1, QStringLiteral("Uno (feat. X)"), QStringLiteral("A, B"),
                    QStringLiteral("https://img/600x600bb/600x600bb.jpg")},
                {2, QStringLiteral("Dos"), QStringLiteral("C"), std::nullopt},
                {3, QString(), QString(), std::nullopt},
            }));
        QCOMPARE(m_top.recibidas().size(), 1);
        const PeticionRecibida p = m_top.ultima();
        QCOMPARE(p.metodo, QStringLiteral("GET"));
        QCOMPARE(p.ruta, kTop);
        QVERIFY(p.consulta.isEmpty());

        // Kept for the rest of the run, even when the feed changes: every later call gets all of it.
        m_top.ruta(QStringLiteral("GET"), kTop, RespuestaFalsa::json(feed({entradaTop("Otra", "D", {})})));
        for (int vez = 1; vez <= 3; ++vez)
            QCOMPARE(prueba::terminar(m_c->cat.topLatino()), top);
        // Still a single request after four calls: the later ones were answered from the kept
        // list.
        QCOMPARE(m_top.recibidas().size(), 1);
    }

    void topLatinoVacioSeVuelveAPedir_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        // Each of these replies has to end as an empty list, whatever the status or the shape of
        // the body.
        QTest::newRow("lista vacia") << 200 << QByteArray(R"({"feed":{"entry":[]}})");
        QTest::newRow("no es JSON") << 200 << QByteArray("<rss/>");
        QTest::newRow("error sin cuerpo util") << 500 << QByteArray("{}");
        QTest::newRow("entry no es lista") << 200 << QByteArray(R"({"feed":{"entry":{"im:name":{"label":"x"}}}})");
        // One element that is not an object empties the whole list, including the good entry
        // before it. An object with a missing label is treated more gently and keeps its place.
        QTest::newRow("entry con algo que no es objeto")
            << 200
            << QByteArray(R"({"feed":{"entry":[{"im:name":{"label":"x"}},5]}})");
        QTest::newRow("feed no es objeto") << 200 << QByteArray(R"({"feed":[1,2]})");
    }
    void topLatinoVacioSeVuelveAPedir()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        m_top.ruta(QStringLiteral("GET"), kTop, RespuestaFalsa::crudo(cuerpo, estado));
        // Comparing with a filled optional that holds an empty list makes a call that never
        // finished fail here.
        QCOMPARE(prueba::terminar(m_c->cat.topLatino()), std::optional<QList<TopItem>>(QList<TopItem>{}));
        // An empty list is not kept: once the feed works, the next call has to ask again, which
        // makes two requests in all. Keeping it would leave the chart empty for the rest of the
        // run.
        m_top.ruta(QStringLiteral("GET"), kTop, RespuestaFalsa::json(feed({entradaTop("Uno", "A", {})})));
        QCOMPARE(prueba::terminar(m_c->cat.topLatino()).value_or(QList<TopItem>{}).size(), 1);
        QCOMPARE(m_top.recibidas().size(), 2);
    }

    // --- The pool's audio of a song ---------------------------------------------------------------

    void resolverPoolDeLista_data()
    {
        QTest::addColumn<TopItem>("item");
        QTest::addColumn<QJsonArray>("pool");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("elegido");
        // The query becomes "Artist song": the title is cut at " (" and folded, while the artist
        // keeps its capitals.
        const TopItem song = item(QStringLiteral("Song (feat. Other)"), QStringLiteral("Artist"));
        // The wanted track is last in the reply, so the version decides and not the order. "Clean
        // Extended" also shows that the word may be just a part of the remix text.
        QTest::newRow("clean antes que vacío y dirty")
            << song
            << QJsonArray{pista("1", "Song", "Artist", "Dirty"),
                          pista("2", "Song", "Artist"),
                          pista("3", "Song", "Artist", "Clean Extended")}
            << QStringLiteral("Artist song")
            << QStringLiteral("pool:3");
        QTest::newRow("mismo peso: el primero")
            << song
            << QJsonArray{pista("1", "Song", "Artist"), pista("2", "Song", "Artist")}
            << QStringLiteral("Artist song")
            << QStringLiteral("pool:1");
        // "Original Mix" is preferred to an unrelated version such as "Intro", even when it comes
        // later.
        QTest::newRow("original antes que otra versión")
            << song
            << QJsonArray{pista("1", "Song", "Artist", "Intro"), pista("2", "Song", "Artist", "Original Mix")}
            << QStringLiteral("Artist song")
            << QStringLiteral("pool:2");
        // "Explicit" ranks below a version with no special weight, so the intro is taken although
        // it comes second.
        QTest::newRow("explicit al final")
            << song
            << QJsonArray{pista("1", "Song", "Artist", "Explicit"), pista("2", "Song", "Artist", "Intro")}
            << QStringLiteral("Artist song")
            << QStringLiteral("pool:2");
        // All three match the song, but only mp3 audio that is not karaoke is accepted, so the
        // result is empty instead of the least bad one.
        QTest::newRow("ni m4a ni video ni karaoke")
            << song
            << QJsonArray{pista("1", "Song", "Artist", "", "m4a"),
                          pista("2", "Song", "Artist", "", "mp4", true),
                          pista("3", "Song (Karaoke)", "Artist")}
            << QStringLiteral("Artist song")
            << QString();
        QTest::newRow("MP3 en mayúsculas")
            << song
            << QJsonArray{pista("1", "SONG", "ARTIST", "", "MP3")}
            << QStringLiteral("Artist song")
            << QStringLiteral("pool:1");
        // The song's title only has to appear inside the track's, so "Songbird" passes for "Song"
        // while "Other" does not.
        QTest::newRow("título contenido en el del tema")
            << song
            << QJsonArray{pista("1", "Songbird", "Artist"), pista("2", "Other", "Artist")}
            << QStringLiteral("Artist song")
            << QStringLiteral("pool:1");
        // Two cuts of the artist are in use. The query stops at the comma and keeps "Bad Bunny &
        // Jhay Cortez"; the match uses just "Bad Bunny", which rejects the first track and finds
        // the name inside the second one's longer artist.
        QTest::newRow("varios artistas: consulta con el primero, prueba con el principal")
            << item(QStringLiteral("Dakiti"), QStringLiteral("Bad Bunny & Jhay Cortez, Otro"))
            << QJsonArray{pista("1", "Dakiti", "Jhay Cortez"), pista("2", "Dakiti", "Bad Bunny feat. Jhay Cortez")}
            << QStringLiteral("Bad Bunny & Jhay Cortez dakiti")
            << QStringLiteral("pool:2");
        // The query sends the artist with its Ñ and the title folded; the comparison folds both
        // sides, so "Nengo Flow" matches.
        QTest::newRow("acentos y eñes")
            << item(QStringLiteral("Canción"), QStringLiteral("Ñengo Flow"))
            << QJsonArray{pista("1", "CANCION", "Nengo Flow")}
            << QStringLiteral("Ñengo Flow cancion")
            << QStringLiteral("pool:1");
        // An empty text is contained in any other, so an empty artist must be refused explicitly.
        // The request still goes out, with a leading space.
        QTest::newRow("sin artista no hay coincidencia")
            << item(QStringLiteral("Song"), QString())
            << QJsonArray{pista("1", "Song", "")}
            << QStringLiteral(" song")
            << QString();
        // Cutting at " (" leaves nothing of this title. As with the empty artist, that must match
        // no track, not even one with the very same title.
        QTest::newRow("título que empieza con ' (': nada")
            << item(QStringLiteral(" (Intro)"), QStringLiteral("Artist"))
            << QJsonArray{pista("1", " (Intro)", "Artist")}
            << QStringLiteral("Artist ")
            << QString();
        QTest::newRow("artista que no coincide")
            << song
            << QJsonArray{pista("1", "Song", "Someone")}
            << QStringLiteral("Artist song")
            << QString();
    }
    void resolverPoolDeLista()
    {
        QFETCH(TopItem, item);
        QFETCH(QJsonArray, pool);
        QFETCH(QString, consulta);
        QFETCH(QString, elegido);
        m_servicio.ruta(QStringLiteral("GET"), kPool, delPool(pool));
        QCOMPARE(idDe(prueba::terminar(m_c->cat.resolverPoolDeLista(item))), elegido);
        QCOMPARE(consultaPool(), consulta);
        QCOMPARE(m_servicio.ultima(kPool).consulta.queryItemValue(QStringLiteral("limit")), QStringLiteral("20"));
        // The genre is left out of the request, so the search covers the pool without that filter.
        QVERIFY(!m_servicio.ultima(kPool).consulta.hasQueryItem(QStringLiteral("genero")));
    }

    // --- Any playable track -----------------------------------------------------------------------

    void resolver_data()
    {
        QTest::addColumn<QJsonArray>("motor");
        QTest::addColumn<QJsonArray>("pool");
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<bool>("preguntaAlPool");
        // The video and the karaoke are passed over although they come first; among what is left,
        // the first audio wins.
        QTest::newRow("el primer audio del motor")
            << QJsonArray{delMotor("v1", "Song (Official Video)", "Artist", true),
                          delMotor("a_k", "Song (Official Audio) Karaoke", "Artist"),
                          delMotor("a_1", "Song (Official Audio)", "Artist")}
            << QJsonArray{}
            << QStringLiteral("zenobra:a_1")
            << false;
        // Without any audio a video will do, so the pool is not asked.
        QTest::newRow("solo videos: el primero")
            << QJsonArray{delMotor("v1", "Song", "A", true), delMotor("v2", "Song", "A", true)}
            << QJsonArray{}
            << QStringLiteral("zenobra:v1")
            << false;
        // A karaoke is refused even as the only result, which sends the search to the pool. There
        // the title alone decides: track 3 has another artist, is an m4a and is marked as a video,
        // and is still taken.
        QTest::newRow("solo karaoke: el pool, sin pruebas de artista ni formato")
            << QJsonArray{delMotor("kv", "Song Karaoke", "A", true)}
            << QJsonArray{pista("1", "Song (Karaoke)", "X"),
                          pista("2", "Other", "X"),
                          pista("3", "Song", "Nadie", "", "m4a", true)}
            << QStringLiteral("pool:3")
            << true;
        QTest::newRow("nada en ninguno") << QJsonArray{} << QJsonArray{pista("1", "Otra", "X")} << QString() << true;
    }
    void resolver()
    {
        QFETCH(QJsonArray, motor);
        QFETCH(QJsonArray, pool);
        QFETCH(QString, elegido);
        QFETCH(bool, preguntaAlPool);
        MotorFalso falso;
        falso.responder(QStringLiteral("search"), busquedaDelMotor(motor));
        m_servicio.ruta(QStringLiteral("GET"), kPool, delPool(pool));
        QCOMPARE(idDe(prueba::terminar(
                     m_c->cat.resolver(item(QStringLiteral("Song (Remix)"), QStringLiteral("Ártist, B"))))),
            elegido);
        // The engine gets the whole artist and the short title, unfolded.
        QCOMPARE(falso.llamadas(), (QList<QStringList>{{QStringLiteral("search"), QStringLiteral("Ártist, B Song")}}));
        // The pool is a fallback, so a hit in the engine must cost it no request.
        QCOMPARE(m_servicio.recibidasEn(kPool).size(), preguntaAlPool ? 1 : 0);
        if (preguntaAlPool) {
            // The pool query differs from the engine's: the artist is cut at the comma and the
            // title is folded.
            QCOMPARE(consultaPool(), QStringLiteral("Ártist song"));
            QCOMPARE(m_servicio.ultima(kPool).consulta.queryItemValue(QStringLiteral("limit")), QStringLiteral("10"));
        }
    }

    // --- The song's original -----------------------------------------------------------------------

    void resolverFonariumPrefiereElAudioOriginal()
    {
        MotorFalso motor;
        YtdlpFalso ytdlp;
        // The engine gets no answer prepared, because a match here must end the search before the
        // engine or the pool is asked.
        ytdlp.responder(QStringLiteral("*"), QJsonArray{entrada("AAAAAAAAAAA", "Song", "Artist - Topic")});
        QCOMPARE(
            idDe(prueba::terminar(m_c->cat.resolverFonarium(item(QStringLiteral("Song"), QStringLiteral("Artist"))))),
            QStringLiteral("zenobra:a_AAAAAAAAAAA"));
        QVERIFY(motor.llamadas().isEmpty());
        QVERIFY(m_servicio.recibidasEn(kPool).isEmpty());
    }

    void resolverFonariumSigueConElMejorDelMotor()
    {
        MotorFalso motor;
        YtdlpFalso ytdlp;
        // yt-dlp has no answer set, so the engine's results are scored. The live one comes first
        // and the video second, yet the official audio from the Topic channel is taken.
        motor.responder(QStringLiteral("search"),
            busquedaDelMotor({delMotor("a_1", "Song (Live) (Official Audio)", "Artist"),
                delMotor("v1", "Song (Official Video)", "Artist", true),
                delMotor("a_2", "Song (Official Audio)", "Artist - Topic")}));
        QCOMPARE(idDe(prueba::terminar(
                     m_c->cat.resolverFonarium(item(QStringLiteral("Song (Remix)"), QStringLiteral("Artist"))))),
            QStringLiteral("zenobra:a_2"));
        // The whole title this time.
        QCOMPARE(
            motor.llamadas(), (QList<QStringList>{{QStringLiteral("search"), QStringLiteral("Artist Song (Remix)")}}));
        // The single call shows that the original audio was looked for before turning to the
        // engine.
        QCOMPARE(ytdlp.llamadas().size(), 1);
    }

    void resolverFonariumAcabaEnResolver()
    {
        MotorFalso motor;
        YtdlpFalso ytdlp;
        // Only a video: no original, nothing for mejorOriginal, and resolver() takes the video.
        motor.responder(QStringLiteral("search"), busquedaDelMotor({delMotor("v1", "Song", "Artist", true)}));
        QCOMPARE(idDe(prueba::terminar(
                     m_c->cat.resolverFonarium(item(QStringLiteral("Song (Remix)"), QStringLiteral("Artist"))))),
            QStringLiteral("zenobra:v1"));
        // Two engine searches in this order: one with the whole title for the scored choice, then
        // the one `resolver` makes with the title cut at " (".
        QCOMPARE(motor.llamadas(),
            (QList<QStringList>{{QStringLiteral("search"), QStringLiteral("Artist Song (Remix)")},
                {QStringLiteral("search"), QStringLiteral("Artist Song")}}));
    }

    void mejorOriginal_data()
    {
        QTest::addColumn<QList<Tema>>("candidatos");
        QTest::addColumn<TopItem>("item");
        QTest::addColumn<QString>("elegido");
        const auto z = [](const char* id, const char* titulo, const char* artista) {
            return prueba::tema(
                Origen::zenobra, QString::fromUtf8(id), QString::fromUtf8(titulo), QString::fromUtf8(artista));
        };
        // Both texts have extra parts, yet candidates with just "Song" and "Artist" have to match
        // it.
        const TopItem x = item(QStringLiteral("Song (feat. Y)"), QStringLiteral("Artist & Other"));
        // The last candidate is the bare title and differs only in case, and still loses:
        // "Official" adds points to a title that already counts as exact.
        QTest::newRow("título exacto y official")
            << QList<Tema>{z("1", "Song Remastered", "Artist"),
                           z("2", "Song (Official Audio)", "Artist"),
                           z("3", "song", "Artist")}
            << x
            << QStringLiteral("2");
        // The loss is large enough for a title that is not exact, and comes second, to win.
        QTest::newRow("en vivo pierde 8")
            << QList<Tema>{z("1", "Song (Live)", "Artist"), z("2", "Song - Remastered", "Artist")}
            << x
            << QStringLiteral("2");
        // The song's own title contains "live", so the word costs nothing and the first candidate
        // stays ahead.
        QTest::newRow("en vivo no pierde si el título lo lleva")
            << QList<Tema>{z("1", "Live Forever (Live)", "Oasis"), z("2", "Live Forever Extended", "Oasis")}
            << item(QStringLiteral("Live Forever"), QStringLiteral("Oasis"))
            << QStringLiteral("1");
        // The channel holds just one word of the artist's name, and the " - Topic" ending must not
        // spoil the match.
        QTest::newRow("canal Topic")
            << QList<Tema>{z("1", "Song", "Bunny - Topic")}
            << item(QStringLiteral("Song"), QStringLiteral("Bad Bunny"))
            << QStringLiteral("1");
        // The "y" joins two names, so a candidate that lacks it is still the same artist.
        QTest::newRow("y entre artistas")
            << QList<Tema>{z("1", "Song", "Wisin Yandel")}
            << item(QStringLiteral("Song"), QStringLiteral("Wisin y Yandel"))
            << QStringLiteral("1");
        QTest::newRow("empate: el primero")
            << QList<Tema>{z("1", "Song!", "Artist"), z("2", "Song?", "Artist")}
            << x
            << QStringLiteral("1");
        // Two such words take away more than title and artist give, and a candidate without a
        // positive score is refused even when it is the only one.
        QTest::newRow("dos palabras malas: fuera")
            << QList<Tema>{z("1", "Song (Live) [Cover]", "Artist")}
            << x
            << QString();
        // An exact title alone is not enough when the song has no artist to compare.
        QTest::newRow("artista vacío: sin puntos")
            << QList<Tema>{z("1", "Song", "Artist")}
            << item(QStringLiteral("Song"), QString())
            << QString();
        QTest::newRow("otro artista u otro título")
            << QList<Tema>{z("1", "Song", "Else"), z("2", "Other", "Artist")}
            << x
            << QString();
        QTest::newRow("lista vacía") << QList<Tema>{} << x << QString();
    }
    void mejorOriginal()
    {
        QFETCH(QList<Tema>, candidatos);
        QFETCH(TopItem, item);
        QFETCH(QString, elegido);
        const auto t = Catalogo::mejorOriginal(candidatos, item);
        QCOMPARE(t ? t->id : QString(), elegido);
    }

    // --- Versions ---------------------------------------------------------------------------------

    void variacionesVideosPrimeroSinRepetir()
    {
        YtdlpFalso ytdlp;
        ytdlp.responder(QStringLiteral("*"),
            QJsonArray{entrada("VVVVVVVVVV1", "Song (Official Video)", "ArtistVEVO"),
                entrada("VVVVVVVVVV2", "Song (Live)", "Artist")});
        // Held, to see that the video search runs meanwhile.
        m_servicio.ruta(QStringLiteral("GET"), kPool, [](const PeticionRecibida&) {
            // Each record tests one rule: track 2 is karaoke, 3 has another title, the second 1 is
            // a repeat, and 4 is the version the caller asks to leave out. Only the first should
            // survive.
            RespuestaFalsa r = delPool(
                {pista("1", "Song", "Artist"), pista("2", "Song (Karaoke)", "Artist"), pista("3", "Other", "Artist"),
                    pista("1", "Song", "Artist"), pista("4", "Song", "Artist", "Clean", "mp4", true)});
            r.retener = true;
            return r;
        });
        const TopItem x = item(QStringLiteral("Song (feat. B)"), QStringLiteral("Artist, B"));
        // The track to leave out, usually the one already in use by the caller, has the same
        // source and id as record 4.
        Tema sin = prueba::tema(Origen::pool, QStringLiteral("4"), QStringLiteral("Song"), QStringLiteral("Artist"),
            QStringLiteral("Clean"), QStringLiteral("mp4"));
        sin.esVideo = true;
        // The continuation writes here through a reference, so this variable is declared before
        // the task and outlives it.
        std::optional<QList<Tema>> lista;
        auto tarea = m_c->cat.variaciones(x, sin).then([&lista](QList<Tema> l) { lista = l; });
        // The pool's answer is being held while yt-dlp has already been called, so neither search
        // waits for the other. The list must remain unset until both have ended.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QTRY_COMPARE(ytdlp.llamadas().size(), 1);
        QVERIFY(!lista);
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(lista.has_value());
        // Videos come first even though their search may end earlier or later than the pool's; the
        // order does not depend on timing.
        QCOMPARE(claves(*lista), prueba::textos({"zenobra:VVVVVVVVVV1", "zenobra:VVVVVVVVVV2", "pool:1"}));
        QCOMPARE(ytdlp.llamadas().value(0),
            (QStringList{QStringLiteral("--flat-playlist"), QStringLiteral("-J"),
                QStringLiteral("ytsearch20:Artist, B Song (feat. B) video")}));
        // The two searches use different texts: the video query above has the whole artist and
        // title, the pool's the first artist and the short folded title.
        QCOMPARE(consultaPool(), QStringLiteral("Artist song"));
        QCOMPARE(m_servicio.ultima(kPool).consulta.queryItemValue(QStringLiteral("limit")), QStringLiteral("40"));

        // Without `sin` the pool's video stays.
        ytdlp.responder(QStringLiteral("*"), QString());
        // The same track 4 is now returned, so it was the `sin` argument that removed it before.
        // Its being a video is no obstacle here, unlike in `resolverPoolDeLista`.
        m_servicio.ruta(QStringLiteral("GET"), kPool,
            delPool({pista("1", "Song", "Artist"), pista("4", "Song", "Artist", "Clean", "mp4", true)}));
        QCOMPARE(claves(prueba::terminar(m_c->cat.variaciones(x, std::nullopt)).value_or(QList<Tema>{})),
            prueba::textos({"pool:1", "pool:4"}));
    }
};

VRLN_TEST_MAIN(TstResolver)
#include "tst_resolver.moc"
