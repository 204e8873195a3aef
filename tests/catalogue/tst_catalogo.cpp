/*
 * Drives the catalogue end to end with Qt Test: parsing of folders and tracks, merging of search
 * results, resolving of addresses and deletion of crates. The static functions of Catalogo get
 * JSON or paths built in place, while the asynchronous ones run against routes set on a fake HTTP
 * service and a fake engine, and prueba::terminar waits for their result. The service lives as
 * long as the class, whereas the temporary home and the bench are rebuilt for each test.
 * Process-wide state (network flag, server brake, turns, remembered songs) outlives a test, so
 * init and cleanup have to put it back.
 */
#include "app/cuenta.h"
#include "app/informacion.h"
#include "app/llavero.h"
#include "app/navegacion.h"
#include "app/red.h"
#include "app/servicio.h"
#include "catalogue/cancionesmusica.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "catalogue/zenobra.h"
#include "support/direcciones.h"
#include "support/archivos_prueba.h"
#include "support/banco_catalogo.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/entorno.h"
#include "support/montajes_falsos.h"
#include "support/motor_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "support/temas.h"
#include "support/textos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// Lets Direccion be the type of a test data column, as direccionDePool_data needs. The macro
// specialises a Qt template, so it has to stay outside the anonymous namespace below.
Q_DECLARE_METATYPE(Direccion)

namespace {

// Globals in one source file are initialised from top to bottom, so kBase must stay above the
// paths that append to it.
const QString kBase = QStringLiteral("/wp-json/vrln/v1");
const QString kCarpetas = kBase + QStringLiteral("/vdj/folders");
const QString kTemas = kBase + QStringLiteral("/vdj/tracks");
const QString kResolver = kBase + QStringLiteral("/vdj/resolve");
const QString kBorrar = kBase + QStringLiteral("/vdj/crate-del");

// Text that does not parse, or whose top level is not an object, gives an empty object and no
// error. A typo in a literal therefore shows up as absent fields in the test that uses it.
QJsonObject json(const char* texto)
{
    return QJsonDocument::fromJson(QByteArray(texto)).object();
}

// The body is kept as raw bytes so that a test can also serve HTML or JSON of the wrong shape.
RespuestaFalsa crudo(const QByteArray& cuerpo, int estado = 200)
{
    RespuestaFalsa r;
    r.estado = estado;
    r.cuerpo = cuerpo;
    return r;
}

Tema delMotor(const QString& id, const QString& titulo, bool video)
{
    Tema t = prueba::tema(Origen::zenobra, id, titulo);
    t.esVideo = video;
    return t;
}

// Keeps the order of the tracks, so comparing its result checks their order as well as which ones
// are there.
QStringList ids(const QList<Tema>& temas)
{
    QStringList r;
    for (const Tema& t : temas)
        r << t.id;
    return r;
}

// A task that did not finish becomes a one-item list that matches no expected one. Returning an
// empty list instead would let a timeout pass wherever no tracks are expected.
QStringList ids(const std::optional<QList<Tema>>& temas)
{
    return temas ? ids(*temas) : QStringList{QStringLiteral("(sin terminar)")};
}

// Same idea for addresses: an unfinished task turns into a failure with its own text, so it cannot
// equal an expected address or an expected message.
Direccion dir(const std::optional<Direccion>& d)
{
    return d.value_or(Direccion::fallo(QStringLiteral("(sin terminar)")));
}

QJsonObject pista(const char* id, const char* titulo, bool video)
{
    return QJsonObject{{QStringLiteral("id"), QString::fromUtf8(id)},
                       {QStringLiteral("title"), QString::fromUtf8(titulo)},
                       {QStringLiteral("isVideo"), video}};
}

// The engine's answer is JSON inside JSON: the track list is serialised to text and that text is
// the value of "salida". Code that reads it has to parse twice.
QJsonObject salidaBusqueda(const QJsonArray& pistas)
{
    return QJsonObject{{QStringLiteral("salida"), QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("tracks"), pistas}})
                                                                        .toJson(QJsonDocument::Compact))}};
}

} // namespace

class TstCatalogo : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared before the bench so that, on destruction in reverse order, the home outlives the
    // bench that works in it.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_c;

private Q_SLOTS:
    void initTestCase()
    {
        // The music site answers nothing useful, so merged searches fall back to the engine's audio.
        QVERIFY(prueba::arrancarServicio(m_servicio, {"VRLNServicio", "VRLNMusica"}));
        // Set once for the whole class. Forgetting the received requests in init leaves the routes
        // in place, so this one holds until a test replaces it.
        m_servicio.ruta(QStringLiteral("POST"), QStringLiteral("/youtubei/v1/search"), crudo("{}", 500));
    }

    // Qt Test calls this before each test function and again before each row of a data-driven one,
    // so rows do not share a bench.
    void init()
    {
        // The home comes first so that it is already in place when the bench is built.
        m_hogar = std::make_unique<HogarTemporal>();
        m_c = std::make_unique<BancoCatalogo>();
        QVERIFY(m_c->cargada);
        // These three live outside the bench, so rebuilding it does not clear them. Requests,
        // brake state or songs left by an earlier test could change what the next one sends and
        // counts.
        m_servicio.olvidarRecibidas();
        FrenoServidor::shared().reiniciar();
        CancionesMusica::olvidar();
    }

    void cleanup()
    {
        // All four server turns and both engine turns must be free again before the bench goes,
        // which shows that no request or engine run still holds one. The QTRY form keeps the event
        // loop running while it waits.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QTRY_COMPARE(Zenobra::turnos().libres(), 2);
        // Lets a pending save finish while the home it belongs to still exists.
        QVERIFY(prueba::terminar(m_c->dl.esperarGuardado()));
        // Undoes what temasDeZenobraSinRedNoCorreNada does to the shared network flag. Without it
        // the tests after that one would run as if offline.
        Red::shared().alCambiarRuta(true);
        // The bench goes before the home, the reverse of the order in init.
        m_c.reset();
        m_hogar.reset();
    }

    // --- Folders --------------------------------------------------------------------------------

    void carpetasDe()
    {
        // Three of the six entries survive. The separator, the entry whose id is a number and the
        // one with no name are dropped one by one, without spoiling their neighbours.
        const QJsonObject r = json(R"({"folders":[)"
            R"({"id":"@sep1","name":"-----"},)"
            R"({"id":"salsa","name":"\u2500\u2500\u2500\u2500\u2500  \ud83c\udff7\ufe0f TIENDAS  \u2500\u2500\u2500\u2500\u2500","count":42},)"
            R"({"id":"@crate:15","name":"Mi crate","count":"7","dj":"Dj Nova","dj_id":9,"dj_avatar":""},)"
            "{\"id\":\"@crate:16\",\"name\":\"Otra\",\"count\":3.5,\"dj_id\":\"9\",\"dj_avatar\":\"https://cdn.example/a.jpg\"},"
            R"({"id":17,"name":"sin id de texto"},)"
            R"({"id":"sin-nombre"})"
            R"(]})");
        const QList<CarpetaPool> c = Catalogo::carpetasDe(r);
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[0].id, QStringLiteral("salsa"));
        // The box rules and the variation selector go; the tag emoji keeps its plain form.
        QVERIFY(!c[0].nombre.contains(QChar(0x2500)));
        QVERIFY(!c[0].nombre.contains(QChar(0xFE0F)));
        QVERIFY(c[0].nombre.endsWith(QStringLiteral("TIENDAS")));
        QVERIFY(!c[0].nombre.startsWith(u' '));
        QCOMPARE(c[0].cuantos, 42);
        QCOMPARE(c[0].dj, std::nullopt);
        // A count sent as the text "7" is not converted: it becomes 0, while the numeric dj_id 9
        // beside it is kept.
        QCOMPARE(c[1].cuantos, 0);
        QCOMPARE(c[1].dj, std::optional<QString>(QStringLiteral("Dj Nova")));
        QCOMPARE(c[1].djId, std::optional<qint64>(9));
        // An empty avatar text counts as no photo, so users of the field need to check only for
        // nullopt.
        QCOMPARE(c[1].djFoto, std::nullopt);
        // 3.5 is not whole, so the count falls to 0. The DJ's number "9" is text, so it falls to
        // nullopt: a count has a default, an identity does not.
        QCOMPARE(c[2].cuantos, 0);
        QCOMPARE(c[2].djId, std::nullopt);
        QCOMPARE(c[2].djFoto, std::optional<QString>(QStringLiteral("https://cdn.example/a.jpg")));

        // An element that is not an object (the 7) voids the whole list, valid folder included,
        // unlike an object lacking a field, which is dropped alone. An object where the array
        // belongs also gives no folders.
        QVERIFY(Catalogo::carpetasDe(json(R"({"folders":[{"id":"a","name":"A"},7]})")).isEmpty());
        QVERIFY(Catalogo::carpetasDe(json(R"({"folders":{"id":"a","name":"A"}})")).isEmpty());
    }

    // The count and the DJ's number are whole JSON numbers; anything else, however large, counts
    // as missing (1e300 once went through a cast before its range was checked).
    void numerosDeCarpeta_data()
    {
        // Each row's literal goes into both "count" and "dj_id", so one row checks the two
        // fallbacks together: 0 for the count and nullopt for the DJ.
        QTest::addColumn<QByteArray>("numero");
        QTest::addColumn<qint64>("cuantos");
        QTest::addColumn<std::optional<qint64>>("djId");
        QTest::newRow("12") << QByteArray("12") << qint64(12) << std::optional<qint64>(12);
        QTest::newRow("12.0") << QByteArray("12.0") << qint64(12) << std::optional<qint64>(12);
        QTest::newRow("12.5") << QByteArray("12.5") << qint64(0) << std::optional<qint64>();
        QTest::newRow("texto 12") << QByteArray("\"12\"") << qint64(0) << std::optional<qint64>();
        QTest::newRow("1e300") << QByteArray("1e300") << qint64(0) << std::optional<qint64>();
        QTest::newRow("-1e300") << QByteArray("-1e300") << qint64(0) << std::optional<qint64>();
        QTest::newRow("texto NaN") << QByteArray("\"NaN\"") << qint64(0) << std::optional<qint64>();
        // Just above the largest qint64, about 9.22e18. It is whole, so only a range check can
        // reject it.
        QTest::newRow("9.3e18") << QByteArray("9.3e18") << qint64(0) << std::optional<qint64>();
        QTest::newRow("nulo") << QByteArray("null") << qint64(0) << std::optional<qint64>();
    }
    void numerosDeCarpeta()
    {
        QFETCH(QByteArray, numero);
        QFETCH(qint64, cuantos);
        QFETCH(std::optional<qint64>, djId);
        // The number is spliced in as raw text so that the parser sees the exact literal, be it
        // 12.0, a quoted text or null. Building a QJsonObject from C++ values would lose that
        // difference.
        const QByteArray texto = QByteArray("{\"folders\":[{\"id\":\"a\",\"name\":\"A\",\"count\":") + numero
                                 + QByteArray(",\"dj_id\":") + numero + QByteArray("}]}");
        const QList<CarpetaPool> c = Catalogo::carpetasDe(json(texto.constData()));
        QCOMPARE(c.size(), 1);
        QCOMPARE(c[0].cuantos, cuantos);
        QCOMPARE(c[0].djId, djId);
    }

    // A failed load keeps the folders there were and asks again when the network comes back; an
    // empty answer is an empty list.
    void cargarCarpetasGuardaLasDeAntesAlFallar()
    {
        m_servicio.ruta(QStringLiteral("GET"), kCarpetas, crudo(R"({"folders":[{"id":"a","name":"A"},{"id":"b","name":"B"}]})"));
        // Counts the change signals. After one good load and one failed load it must still read 1,
        // since a failure leaves the list as it was.
        QSignalSpy cambios(&m_c->cat, &Catalogo::carpetasChanged);
        QCOMPARE(prueba::terminar(m_c->cat.cargarCarpetas()), std::optional<bool>(true));
        QCOMPARE(m_c->cat.carpetas().size(), 2);
        QCOMPARE(m_servicio.ultima(kCarpetas).consulta.queryItemValue(QStringLiteral("app")), QStringLiteral("1"));

        m_servicio.ruta(QStringLiteral("GET"), kCarpetas, crudo("<html>error</html>", 500));
        QCOMPARE(prueba::terminar(m_c->cat.cargarCarpetas()), std::optional<bool>(false));
        QCOMPARE(m_c->cat.carpetas().size(), 2);
        QVERIFY(m_c->cat.carpetasFallidas());
        QCOMPARE(cambios.count(), 1);

        m_servicio.ruta(QStringLiteral("GET"), kCarpetas, crudo(R"({"folders":[{"id":"c","name":"C"}]})"));
        // Clears the record so that the count of 1 checked below covers only the requests made
        // after the network came back.
        m_servicio.olvidarRecibidas();
        m_c->cat.alVolverLaRed();
        QTRY_COMPARE(m_c->cat.carpetas().size(), 1);
        QVERIFY(!m_c->cat.carpetasFallidas());
        // Nothing failed: the network coming back asks for nothing.
        m_c->cat.alVolverLaRed();
        // One request is already recorded here, so the comparison below would pass at once. The
        // wait gives an unwanted second request time to arrive and be counted.
        QTest::qWait(100);
        QTRY_COMPARE(m_servicio.recibidasEn(kCarpetas).size(), 1);

        // A successful empty answer does replace the list, unlike the 500 above, which kept the
        // two folders.
        m_servicio.ruta(QStringLiteral("GET"), kCarpetas, crudo(R"({"folders":[]})"));
        QCOMPARE(prueba::terminar(m_c->cat.cargarCarpetas()), std::optional<bool>(true));
        QVERIFY(m_c->cat.carpetas().isEmpty());
    }

    // The pool's lists tell a failure from an empty answer.
    void cargarTemasDePoolDiceElFallo_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<int>("estado");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::newRow("vacía") << QByteArray(R"({"tracks":[]})") << 200 << std::optional<QString>();
        QTest::newRow("error con mensaje") << QByteArray(R"({"message":"Sin permiso"})") << 403
                                           << std::optional<QString>(QStringLiteral("Sin permiso"));
        QTest::newRow("error sin mensaje") << QByteArray("<html>") << 500
                                           << std::optional<QString>(QStringLiteral("No se pudo cargar la lista (error 500)."));
        // Success needs the track list as well as a good status. A 200 without "tracks" is
        // reported as an error, and its text carries the 200.
        QTest::newRow("200 sin lista") << QByteArray("{}") << 200
                                       << std::optional<QString>(QStringLiteral("No se pudo cargar la lista (error 200)."));
    }
    void cargarTemasDePoolDiceElFallo()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, estado);
        QFETCH(std::optional<QString>, error);
        m_servicio.ruta(QStringLiteral("GET"), kTemas, crudo(cuerpo, estado));
        const auto carga = prueba::terminar(m_c->cat.cargarTemasDePool(std::nullopt, QStringLiteral("x")));
        // Checks that the task finished at all. The load's own failure is in its error field,
        // compared next.
        QVERIFY(carga);
        QCOMPARE(carga->error, error);
        QVERIFY(carga->temas.isEmpty());
        // The status comes with the tracks, whatever the body held.
        QCOMPARE(carga->estado, estado);
    }

    // Thousands of tracks come whole (turned into records off the window's thread).
    void muchosTemasLleganEnteros()
    {
        // The ids are the numbers 0 to 4999, so finding "4999" last shows that nothing was cut off
        // and that the end of the order held.
        QJsonArray pistas;
        for (int i = 0; i < 5000; ++i)
            pistas.append(QJsonObject{{QStringLiteral("id"), i}, {QStringLiteral("title"), QStringLiteral("T")}});
        m_servicio.ruta(QStringLiteral("GET"), kTemas,
                        crudo(QJsonDocument(QJsonObject{{QStringLiteral("tracks"), pistas}}).toJson(QJsonDocument::Compact)));
        const auto carga = prueba::terminar(m_c->cat.cargarTemasDePool(std::nullopt, QStringLiteral("x"), 5000));
        QVERIFY(carga && carga->ok());
        QCOMPARE(carga->estado, 200);
        QCOMPARE(carga->temas.size(), 5000);
        QCOMPARE(carga->temas.last().id, QStringLiteral("4999"));
    }

    // --- Pool tracks ----------------------------------------------------------------------------

    void temasDe()
    {
        // Three of the five entries survive: the ones with an empty id and with no id are dropped.
        // A numeric id is accepted here and becomes the text "123", while carpetasDe drops a
        // folder with a numeric id. A track without a title, such as x3, is kept.
        const QJsonObject r = json(R"({"tracks":[)"
            "{\"id\":123,\"title\":\"Uno\",\"artist\":\"A\",\"remix\":\"Extended\",\"genre\":\"Salsa\",\"bpm\":98,\"cover\":\"https://c/1.jpg\","
            R"("video":1,"ext":"mp4","length":215.5,"plays30":"17","descargas30":4},)"
            R"({"id":"abc","title":"Dos","bpm":"120","video":0},)"
            R"({"id":"x3","bpm":97.5,"video":"1","length":"200"},)"
            R"({"id":""},)"
            R"({"title":"sin id"})"
            R"(]})");
        const QList<Tema> t = Catalogo::temasDe(r);
        QCOMPARE(ids(t), (QStringList{QStringLiteral("123"), QStringLiteral("abc"), QStringLiteral("x3")}));
        QCOMPARE(t[0].origen, Origen::pool);
        QCOMPARE(t[0].titulo, QStringLiteral("Uno"));
        QCOMPARE(t[0].version, QStringLiteral("Extended"));
        QCOMPARE(t[0].genero, QStringLiteral("Salsa"));
        QCOMPARE(t[0].bpm, 98);
        QCOMPARE(t[0].portada, std::optional<QString>(QStringLiteral("https://c/1.jpg")));
        QVERIFY(t[0].esVideo);
        QCOMPARE(t[0].ext, QStringLiteral("mp4"));
        QCOMPARE(t[0].duracion, 215.5);
        // The 30-day figures accept digits sent as text: "17" becomes 17. This is looser than bpm
        // and length, where text counts as absent.
        QCOMPARE(t[0].plays30, std::optional<qint64>(17));
        QCOMPARE(t[0].descargas30, std::optional<qint64>(4));
        QCOMPARE(t[0].tono, std::nullopt);
        // The bpm "120" is text, so it falls to 0. In the third track 97.5 is a number but not
        // whole, and it falls to 0 too.
        QCOMPARE(t[1].bpm, 0);
        QVERIFY(!t[1].esVideo);
        // With no "ext" in the answer, this non-video track gets mp3.
        QCOMPARE(t[1].ext, QStringLiteral("mp3"));
        QCOMPARE(t[1].portada, std::nullopt);
        QCOMPARE(t[1].plays30, std::nullopt);
        QCOMPARE(t[2].bpm, 0);
        // Only the number form of the flag is taken: video 1 makes the first track a video, while
        // the text "1" does not.
        QVERIFY(!t[2].esVideo);
        QCOMPARE(t[2].duracion, 0.0);
    }

    void temasDePoolPregunta_data()
    {
        // An absent folder leaves "genero" out, but an empty one is sent as "genero=". An empty
        // search text is left out just like an absent one. The limit of 200 goes with each of the
        // three.
        QTest::addColumn<std::optional<QString>>("carpeta");
        QTest::addColumn<std::optional<QString>>("q");
        QTest::addColumn<QString>("consulta");
        QTest::newRow("nada") << std::optional<QString>() << std::optional<QString>() << "limit=200";
        QTest::newRow("carpeta vacia") << std::optional<QString>(QString()) << std::optional<QString>(QString())
                                       << "limit=200&genero=";
        QTest::newRow("carpeta y texto") << std::optional<QString>(QStringLiteral("@crate:3"))
                                         << std::optional<QString>(QStringLiteral("bad bunny & co"))
                                         << "limit=200&genero=@crate:3&q=bad bunny & co";
    }
    void temasDePoolPregunta()
    {
        QFETCH(std::optional<QString>, carpeta);
        QFETCH(std::optional<QString>, q);
        QFETCH(QString, consulta);
        // Answers 201 to show that a success status other than 200 is accepted. The numeric ids
        // come back as text.
        m_servicio.ruta(QStringLiteral("GET"), kTemas, crudo(R"({"tracks":[{"id":1},{"id":2}]})", 201));
        QCOMPARE(ids(prueba::terminar(m_c->cat.temasDePool(carpeta, q))), prueba::textos({"1", "2"}));
        QUrlQuery recibida = m_servicio.ultima(kTemas).consulta;
        // What every authenticated call carries.
        recibida.removeAllQueryItems(QStringLiteral("access_token"));
        recibida.removeAllQueryItems(QStringLiteral("app"));
        // Compared fully decoded so that the expected column can hold plain text with spaces. The
        // items must also come in the order limit, genero, q.
        QCOMPARE(recibida.toString(QUrl::FullyDecoded), consulta);
    }

    // --- Engine and music-site merge ------------------------------------------------------------

    void mezclar_data()
    {
        // The second column has three meanings: nullopt is no answer from the music site, a filled
        // list is its songs, and an empty list is an answer without songs. Each takes a different
        // path through the merge.
        QTest::addColumn<QList<Tema>>("motor");
        QTest::addColumn<std::optional<QList<Tema>>>("canciones");
        QTest::addColumn<QStringList>("resultado");
        // An audio id is "a_" plus a video's id, so a_1 and 1 are the same item, as are a_X in the
        // songs below and X. The titles vary in case, language and extra words to probe what
        // counts as official audio.
        const QList<Tema> motor{
            delMotor(QStringLiteral("v1"), QStringLiteral("Canción (Video Oficial)"), true),
            delMotor(QStringLiteral("a_1"), QStringLiteral("Canción (Official Audio)"), false),
            delMotor(QStringLiteral("X"), QStringLiteral("Otra"), true),
            delMotor(QStringLiteral("a_2"), QStringLiteral("Canción (OFFICIAL AUDIO) Visualizer"), false),
            delMotor(QStringLiteral("a_3"), QStringLiteral("Canción (Audio Oficial) Lyric Video"), false),
            delMotor(QStringLiteral("a_4"), QStringLiteral("Canción en vivo"), false),
            delMotor(QStringLiteral("a_5"), QStringLiteral("Tema - audio oficial"), false),
            delMotor(QStringLiteral("1"), QStringLiteral("El video de a_1"), true),
        };
        // Nothing is filtered here: all the audio comes first and then all the video, each in
        // engine order. Video 1 stays even though a_1 is listed.
        QTest::newRow("sin canciones: audio y luego video")
            << motor << std::optional<QList<Tema>>()
            << prueba::textos({"a_1", "a_2", "a_3", "a_4", "a_5", "v1", "X", "1"});
        const QList<Tema> musica{delMotor(QStringLiteral("a_X"), QStringLiteral("Otra"), false),
                                 delMotor(QStringLiteral("a_Q"), QStringLiteral("Q"), false)};
        // The songs lead in their own order and replace the engine's audio. Video X goes because
        // a_X is a song; video 1 stays because a_1 is no longer in the result.
        QTest::newRow("canciones del sitio: sus videos fuera, sin audio del motor")
            << motor << std::optional<QList<Tema>>(musica) << prueba::textos({"a_X", "a_Q", "v1", "1"});
        // Only a_1 and a_5 pass as official audio. a_2 and a_3 carry the words but also
        // "Visualizer" and "Lyric Video", and a_4 lacks them. Video 1 then goes because a_1 was
        // kept.
        QTest::newRow("sitio vacio: solo el audio oficial")
            << motor << std::optional<QList<Tema>>(QList<Tema>{}) << prueba::textos({"a_1", "a_5", "v1", "X"});
    }
    void mezclar()
    {
        QFETCH(QList<Tema>, motor);
        QFETCH(std::optional<QList<Tema>>, canciones);
        QFETCH(QStringList, resultado);
        QCOMPARE(ids(Catalogo::mezclar(motor, canciones)), resultado);
    }

    void temasDeZenobraCorreMotorYSitio()
    {
        MotorFalso motor;
        const QJsonArray pistas{pista("a_1", "Tema (Official Audio)", false), pista("a_2", "Tema en vivo", false),
                                pista("1", "Tema (Official Video)", true), pista("cc3", "Otro", true)};
        motor.responder(QStringLiteral("search"), salidaBusqueda(pistas));

        // With the flag false the music site is not asked, and all four tracks come back.
        QCOMPARE(ids(prueba::terminar(m_c->cat.temasDeZenobra(QStringLiteral("-tema"), false))),
                 prueba::textos({"a_1", "a_2", "1", "cc3"}));
        QVERIFY(m_servicio.recibidasEn(QStringLiteral("/youtubei/v1/search")).isEmpty());

        // With the flag true the site is asked once and answers 500. The result follows the
        // empty-site rule: a_2 is not official audio and goes, and video 1 goes because a_1 stands
        // for it.
        QCOMPARE(ids(prueba::terminar(m_c->cat.temasDeZenobra(QStringLiteral("tema"), true))),
                 prueba::textos({"a_1", "cc3"}));
        QCOMPARE(m_servicio.recibidasEn(QStringLiteral("/youtubei/v1/search")).size(), 1);
        const QList<QStringList> llamadas = motor.llamadas();
        QCOMPARE(llamadas.size(), 2);
        // A query starting with a dash reaches the engine unchanged, as an argument of its own
        // after the command.
        QCOMPARE(llamadas[0], (QStringList{QStringLiteral("search"), QStringLiteral("-tema")}));
    }

    void temasDeZenobraSinRedNoCorreNada()
    {
        MotorFalso motor;
        // The engine has an answer ready, so an empty result can come only from the network being
        // down.
        motor.responder(QStringLiteral("search"), salidaBusqueda(QJsonArray{pista("aa1", "x (official audio)", false)}));
        Red::shared().alCambiarRuta(false);
        auto tarea = m_c->cat.temasDeZenobra(QStringLiteral("tema"), true);
        // The task must be finished as soon as it is returned, before the event loop runs. This
        // shows that the offline check comes ahead of any waiting.
        QVERIFY(tarea.isReady());
        QCOMPARE(ids(prueba::terminar(std::move(tarea))), QStringList());
        QVERIFY(motor.llamadas().isEmpty());
        QVERIFY(m_servicio.recibidas().isEmpty());
    }

    // --- Addresses ------------------------------------------------------------------------------

    void direccionDePool_data()
    {
        // An address is accepted only with an http or https scheme and a host. Otherwise the
        // server's own message wins if it is text, and the fixed texts follow, as the rows below
        // trace.
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<Direccion>("esperada");
        const auto no = [](const QString& m) { return Direccion::fallo(m); };
        QTest::newRow("https") << 200 << QByteArray("{\"url\":\"https://cdn.example/t.mp3?sig=1\"}")
                               << Direccion::ok(QUrl(QStringLiteral("https://cdn.example/t.mp3?sig=1")));
        QTest::newRow("http") << 200 << QByteArray("{\"url\":\"http://cdn.example/t.mp3\"}")
                              << Direccion::ok(QUrl(QStringLiteral("http://cdn.example/t.mp3")));
        QTest::newRow("archivo local") << 200 << QByteArray("{\"url\":\"file:///etc/passwd\"}")
                                       << no(QStringLiteral("El servidor dio una dirección que no se puede abrir."));
        // The message sent with the refused address replaces the fixed text about addresses that
        // cannot be opened.
        QTest::newRow("otro esquema con mensaje") << 200 << QByteArray("{\"url\":\"ftp://h/x\",\"message\":\"Nope\"}")
                                                  << no(QStringLiteral("Nope"));
        QTest::newRow("sin host") << 200 << QByteArray("{\"url\":\"https:///x\"}")
                                  << no(QStringLiteral("El servidor dio una dirección que no se puede abrir."));
        QTest::newRow("vacia") << 200 << QByteArray("{}") << no(QStringLiteral("No se pudo abrir el tema (error 200)."));
        // Status 0 means that no answer came, so the no-network text is used and the message in
        // the body is ignored.
        QTest::newRow("sin red") << 0 << QByteArray(R"({"message":"x"})") << no(Red::sinRed());
        QTest::newRow("mensaje") << 403 << QByteArray(R"({"message":"Tu plan no incluye videos."})")
                                 << no(QStringLiteral("Tu plan no incluye videos."));
        // 503 has its own wording when the server gives no message, instead of the general text
        // with the number.
        QTest::newRow("503") << 503 << QByteArray("{}") << no(QStringLiteral("Este tema no está disponible por ahora."));
        // A message that is not text is ignored, and the general text with the status is used.
        QTest::newRow("mensaje no texto") << 500 << QByteArray(R"({"message":5})")
                                          << no(QStringLiteral("No se pudo abrir el tema (error 500)."));
    }
    void direccionDePool()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, respuesta);
        QFETCH(Direccion, esperada);
        QCOMPARE(Catalogo::direccionDePool(estado, QJsonDocument::fromJson(respuesta).object()), esperada);
    }

    void direccionPreguntaAlServicio()
    {
        m_servicio.ruta(QStringLiteral("GET"), kResolver, crudo("{\"url\":\"https://cdn.example/t.mp3\"}"));
        const Tema t = prueba::tema(Origen::pool, QStringLiteral("77"));
        QVERIFY(dir(prueba::terminar(m_c->cat.direccion(t, false))).esOk());
        QUrlQuery q = m_servicio.ultima(kResolver).consulta;
        QCOMPARE(q.queryItemValue(QStringLiteral("file")), QStringLiteral("77"));
        // "bajar" is left out altogether for playing and sent as 1 for downloading, so the service
        // can tell the two uses apart.
        QVERIFY(!q.hasQueryItem(QStringLiteral("bajar")));
        QVERIFY(dir(prueba::terminar(m_c->cat.direccion(t, true))).esOk());
        QCOMPARE(m_servicio.ultima(kResolver).consulta.queryItemValue(QStringLiteral("bajar")), QStringLiteral("1"));

        // The server's text for a refusal must reach the caller word for word, here the daily
        // limit.
        m_servicio.ruta(QStringLiteral("GET"), kResolver, crudo(R"({"message":"Límite diario alcanzado."})", 429));
        QCOMPARE(dir(prueba::terminar(m_c->cat.direccion(t, true))).mensaje(), QStringLiteral("Límite diario alcanzado."));
    }

    void direccionDelMotor()
    {
        MotorFalso motor;
        // The engine's output ends in a newline, which must be trimmed before the address is
        // built. The expected address has none.
        motor.responder(QStringLiteral("resolve"),
                        QJsonObject{{QStringLiteral("salida"), QStringLiteral("https://media.example/a.m4a\n")}});
        const Tema t = prueba::tema(Origen::zenobra, QStringLiteral("a_AbC"));
        QCOMPARE(dir(prueba::terminar(m_c->cat.direccion(t, false))),
                 Direccion::ok(QUrl(QStringLiteral("https://media.example/a.m4a"))));
        QCOMPARE(motor.llamadas().value(0), (QStringList{QStringLiteral("resolve"), QStringLiteral("a_AbC")}));
    }

    void direccionDeBiblioteca()
    {
        const QString existe = m_hogar->en(QStringLiteral("Music/a.mp3"));
        prueba::escribir(existe, "x");
        QCOMPARE(Catalogo::direccionDeBiblioteca(existe), Direccion::ok(QUrl::fromLocalFile(existe)));
        QCOMPARE(Catalogo::direccionDeBiblioteca(m_hogar->en(QStringLiteral("Music/no.mp3"))),
                 Direccion::fallo(QStringLiteral("Ese archivo ya no está en tu disco.")));

        // Replaces the list of mounted disks. While "Disco" is mounted, an absent file on it is
        // reported as gone from the disk.
        MontajesFalsos montajes({QStringLiteral("/"), QStringLiteral("/media/dj/Disco")});
        QCOMPARE(Catalogo::direccionDeBiblioteca(QStringLiteral("/media/dj/Disco/Salsa/x.mp3")),
                 Direccion::fallo(QStringLiteral("Ese archivo ya no está en tu disco.")));
        // Same path, but now its disk is not mounted, so the message names the disk instead of
        // saying the file is gone. The name is the last folder of the mount point.
        montajes.desmontar(QStringLiteral("/media/dj/Disco"));
        QCOMPARE(Catalogo::direccionDeBiblioteca(QStringLiteral("/media/dj/Disco/Salsa/x.mp3")),
                 Direccion::fallo(QStringLiteral("Ese tema está en el disco «Disco», que no está conectado.")));
        // A macOS-style path gets the same treatment: the disk's name is the folder right under
        // /Volumes, spaces included.
        QCOMPARE(Catalogo::direccionDeBiblioteca(QStringLiteral("/Volumes/Mi Disco/Salsa/x.mp3")),
                 Direccion::fallo(QStringLiteral("Ese tema está en el disco «Mi Disco», que no está conectado.")));
    }

    // --- Crates ---------------------------------------------------------------------------------

    void borrarCrate_data()
    {
        // Only the note differs between the rows. Whether the server accepts or refuses, the
        // section goes back to the start and the folders are loaded again.
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("nota");
        QTest::newRow("borrada") << 200 << QStringLiteral("Crate «Fiesta» borrada.");
        QTest::newRow("rechazada") << 500 << QStringLiteral("No se pudo borrar «Fiesta» (código 500).");
    }
    void borrarCrate()
    {
        QFETCH(int, estado);
        QFETCH(QString, nota);
        m_servicio.ruta(QStringLiteral("GET"), kBorrar, crudo("{}", estado));
        m_servicio.ruta(QStringLiteral("GET"), kCarpetas, crudo(R"({"folders":[{"id":"@crate:16","name":"Otra"}]})"));
        CarpetaPool c{QStringLiteral("@crate:15"), QStringLiteral("Fiesta"), 3, std::nullopt, std::nullopt, std::nullopt};
        // The crate must be on screen before it is deleted, or the move back to the start could
        // not be seen.
        m_c->nav.setSeccion(Seccion::carpeta(c));

        QVERIFY(prueba::terminar(m_c->cat.borrarCrate(c)));
        // Only the part after "@crate:" is sent, so "@crate:15" goes out as 15.
        QCOMPARE(m_servicio.ultima(kBorrar).consulta.queryItemValue(QStringLiteral("crate")), QStringLiteral("15"));
        QCOMPARE(m_c->nav.seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::inicio)));
        QCOMPARE(m_c->cat.carpetas().size(), 1);
        QCOMPARE(m_c->dl.avisos().nota(), std::optional<QString>(nota));
    }

    void borrarCrateAjenaOPoolNoHaceNada()
    {
        // The route would accept the deletion, so a wrongly sent request would succeed and be
        // recorded, and the check for no requests would catch it.
        m_servicio.ruta(QStringLiteral("GET"), kBorrar, crudo("{}"));
        // Two reasons to refuse: this one has a DJ, which marks it as someone else's, and the next
        // has an id without the "@crate:" prefix, which marks it as a pool folder.
        CarpetaPool ajena{QStringLiteral("@crate:15"), QStringLiteral("De otro"), 3, QStringLiteral("Dj Nova"), 9, std::nullopt};
        CarpetaPool pool{QStringLiteral("salsa"), QStringLiteral("Salsa"), 3, std::nullopt, std::nullopt, std::nullopt};
        CarpetaPool otra{QStringLiteral("@crate:16"), QStringLiteral("Otra"), 0, std::nullopt, std::nullopt, std::nullopt};
        m_c->nav.setSeccion(Seccion::carpeta(otra));
        QVERIFY(prueba::terminar(m_c->cat.borrarCrate(ajena)));
        QVERIFY(prueba::terminar(m_c->cat.borrarCrate(pool)));
        QVERIFY(m_servicio.recibidas().isEmpty());
        QCOMPARE(m_c->dl.avisos().nota(), std::nullopt);

        // Another crate shown stays shown.
        CarpetaPool mia{QStringLiteral("@crate:15"), QStringLiteral("Mía"), 0, std::nullopt, std::nullopt, std::nullopt};
        // The user's own crate is deleted for real here, so the folders may be asked for again.
        // What matters is the section: only showing the deleted crate itself sends the user back
        // to the start.
        m_servicio.ruta(QStringLiteral("GET"), kCarpetas, crudo("{}"));
        QVERIFY(prueba::terminar(m_c->cat.borrarCrate(mia)));
        QCOMPARE(m_c->nav.seccion(), std::optional<Seccion>(Seccion::carpeta(otra)));
    }
};

// The test class is defined in this source file, so the moc output has to be included after it. Qt
// Test finds the test slots through the meta-object defined there.
VRLN_TEST_MAIN(TstCatalogo)
#include "tst_catalogo.moc"
