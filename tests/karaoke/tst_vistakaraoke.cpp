/*
 * Checks the shared karaoke helpers and then the search page, which joins two sources: pool tracks
 * from a fake web service and videos from a fake engine process. A test registers the answers,
 * changes the query by code or by keys, moves the fake clock past the typing pause, waits in real
 * time for the run to end, and compares the lists on screen with the requests recorded. Answers
 * can be held on the server to look at the page while it loads. Every test starts with empty
 * answers and no recorded requests, and held answers must be let go before the bench is taken
 * down.
 */
#include "../requests/banco_peticiones.h"
#include "app/red.h"
#include "catalogue/ajustes.h"
#include "catalogue/cancionesmusica.h"
#include "karaoke/karaokecomun.h"
#include "karaoke/vistas/vistakaraoke.h"
#include "ui/filaconflechas.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/motor_falso.h"
#include "support/plazos.h"
#include "support/temas.h"
#include "tracks/listatemas.h"
#include "ui/instalar.h"

#include <QApplication>
#include <QFile>
#include <QTimeZone>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QString kPool = QStringLiteral("/wp-json/vrln/v1/vdj/tracks");
const QString kMusica = QStringLiteral("/youtubei/v1/search");

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// The genre is deliberately not Karaoke, so a test can see that the page changed it.
QJsonObject delPool(const char* id, const char* titulo)
{
    return QJsonObject{{s("id"), s(id)}, {s("title"), s(titulo)}, {s("artist"), s("Ana")}, {s("genre"), s("Salsa")}};
}

// isVideo decides whether the page keeps the track: a result without video is left out of the
// karaokes.
QJsonObject delMotor(const char* id, const char* titulo, bool video)
{
    return QJsonObject{{s("id"), s(id)}, {s("title"), s(titulo)}, {s("artist"), s("Ana")}, {s("isVideo"), video}};
}

// The fake engine's answer is text, so the JSON is printed here and placed as a string under
// "salida", not nested as an object.
QString salida(const QJsonArray& pistas)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{s("tracks"), pistas}}).toJson(QJsonDocument::Compact));
}

QStringList titulos(const QList<Tema>& temas)
{
    QStringList r;
    for (const Tema& t : temas)
        r << t.titulo;
    return r;
}

} // namespace

// The karaoke items every screen shares, and the karaoke page against the fake service and the fake
// engine on the fake clock: what it asks for an empty, a one-letter and a longer query, the pause
// that makes a burst of keys one search, what it shows before and after the pool's karaoke folder
// opens, and runs that a newer query or leaving the page leaves behind.
class TstVistaKaraoke : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<BancoPeticiones> m_b;
    std::unique_ptr<MotorFalso> m_motor;
    // Pool answers by query text ("" for none); held for the texts in `m_retener`.
    QHash<QString, QJsonArray> m_respuestas;
    // Read when a request arrives. Adding a text later does not hold a request already answered,
    // and letting the held ones go does not take their texts out of this set.
    QSet<QString> m_retener;

    // Takes the pool's state as an argument, so the page does not depend on the date. The page
    // works with the bench's catalogue and downloads, so tests keep it in a local variable, which
    // is destroyed before cleanup resets m_b.
    std::unique_ptr<VistaKaraoke> vista(bool poolListo)
    {
        auto v = std::make_unique<VistaKaraoke>(m_b->cat, poolListo, ModelosFila{.dl = &m_b->dl});
        v->resize(900, 640);
        return v;
    }
    // Pool requests since the last olvidarRecibidas, which is why tests call that just before the
    // step they want to count.
    QList<PeticionRecibida> alPool() const { return m_servicio.recibidasEn(kPool); }
    static QString campo(const PeticionRecibida& p, const char* nombre)
    {
        return p.consulta.queryItemValue(s(nombre), QUrl::FullyDecoded);
    }
    // The typing pause runs on this clock, so nothing is searched until a test moves it, and the
    // limit can be checked to the millisecond.
    void avanzar(std::chrono::milliseconds cuanto) { m_b->reloj.avanzar(cuanto); }
    // The run of the last query ended.
    static bool quieta(VistaKaraoke& v)
    {
        return QTest::qWaitFor([&v] { return !v.cargando(); }, prueba::kPlazoCuelgue);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio, {"VRLNServicio", "VRLNMusica"})); }
    void init()
    {
        prueba::apuntar(m_servicio.url(), {"VRLNServicio", "VRLNMusica"});
        QVERIFY(prueba::nuevaNoche(m_servicio, m_hogar, m_web, m_b));
        partes::interfaz::instalar(m_b->nucleo.programa);
        Red::shared().alCambiarRuta(true);
        m_respuestas.clear();
        m_retener.clear();
        // The answer is looked up at request time, so a test may add texts after init, even with
        // the page open. A request without q reads as "", and a text with no entry gets an empty
        // list.
        m_servicio.ruta(s("GET"), kPool, [this](const PeticionRecibida& p) {
            const QString q = campo(p, "q");
            RespuestaFalsa r = RespuestaFalsa::json(QJsonObject{{s("tracks"), m_respuestas.value(q)}});
            r.retener = m_retener.contains(q);
            return r;
        });
        // The music site fails, so none of its songs can slip into the results.
        m_servicio.ruta(s("POST"), kMusica, RespuestaFalsa::json({}, 500));
        CancionesMusica::olvidar();
        m_motor = std::make_unique<MotorFalso>();
        // By default the engine finds nothing; a test that wants results replaces this answer. The
        // new object also starts with no recorded calls.
        m_motor->responder(s("search"), QJsonObject{{s("salida"), salida({})}});
        // Comes last so that whatever the preparation asked for is not counted by the tests.
        m_servicio.olvidarRecibidas();
    }
    void cleanup()
    {
        // Held answers go first: the requests waiting for them may still occupy turns, and the
        // next wait needs all four free.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_motor.reset();
        m_b.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // --- The shared items ----------------------------------------------------------------------

    void poolListo_data()
    {
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<QByteArray>("zona");
        QTest::addColumn<bool>("listo");
        const QByteArray pr = QByteArrayLiteral("America/Puerto_Rico");
        // Puerto Rico keeps UTC-4 all year: its midnight of 7 October is 04:00 UTC.
        QTest::newRow("un segundo antes") << QDateTime(QDate(2026, 10, 7), QTime(3, 59, 59), Qt::UTC) << pr << false;
        QTest::newRow("medianoche allá") << QDateTime(QDate(2026, 10, 7), QTime(4, 0), Qt::UTC) << pr << true;
        // The opening is a moment, not a day: once past, the folder stays open.
        QTest::newRow("un año después") << QDateTime(QDate(2027, 10, 7), QTime(0, 0), Qt::UTC) << pr << true;
        // Madrid is two hours ahead of UTC on that date, so its midnight is 22:00 UTC of the 6th,
        // 18:00 in Puerto Rico. The moment counts, not the calendar date it is written with.
        QTest::newRow("medianoche en Madrid") << QDateTime(QDate(2026, 10, 7), QTime(0, 0), QTimeZone(QByteArrayLiteral("Europe/Madrid")))
                                              << pr << false;
        // A zone that does not exist counts as open, even for a date years before the opening, so
        // a bad zone name cannot keep the folder shut.
        QTest::newRow("sin zona") << QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC)
                                  << QByteArrayLiteral("Nada/Ninguna") << true;
    }
    void poolListo()
    {
        QFETCH(QDateTime, momento);
        QFETCH(QByteArray, zona);
        QFETCH(bool, listo);
        QCOMPARE(karaokePoolListo(momento, zona), listo);
    }

    // The flag is read once, from the program's clock, and then stays whatever the clock does.
    void poolListoDeUnaVez()
    {
        // The bench's clock stands before the opening.
        QVERIFY(m_b->reloj.ahora() < QDateTime(QDate(2026, 10, 7), QTime(4, 0), Qt::UTC));
        // This call must come before the clock is changed, because the first reading is the one
        // that stays.
        const bool primero = karaokePoolListo();
        QVERIFY(!primero);
        m_b->reloj.cambiarHora(QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC));
        // Given a moment, the function does follow the clock: 1 December is past the opening. Only
        // the form without arguments, and the BuscarKaraoke built from it, keep the first value.
        QVERIFY(karaokePoolListo(m_b->reloj.ahora()));
        QCOMPARE(karaokePoolListo(), primero);
        QCOMPARE(BuscarKaraoke().poolListo(), primero);
    }

    // Every microphone is removed, wherever it is, and the ends are trimmed. If that would leave
    // nothing, the title stays exactly as it came, so a track never loses its whole title.
    // Removing one in the middle adds no space: "Luna🎤Sol" becomes "LunaSol".
    void comoKaraoke_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("queda");
        QTest::newRow("solo el micrófono") << s("🎤") << s("🎤");
        QTest::newRow("micrófono y nombre") << s("🎤 Nombre") << s("Nombre");
        QTest::newRow("varios y tabuladores") << s("\t🎤🎤 Luna 🎤 \t") << s("Luna");
        QTest::newRow("en medio") << s("Luna🎤Sol") << s("LunaSol");
        QTest::newRow("sin micrófono") << s("Bésame mucho") << s("Bésame mucho");
        QTest::newRow("solo espacios") << s("  \t ") << s("  \t ");
    }
    void comoKaraoke()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, queda);
        // The fields are given values of their own, so the comparison of whole tracks below
        // notices one that is lost or changed.
        Tema t;
        t.id = s("77");
        t.origen = Origen::zenobra;
        t.titulo = titulo;
        t.artista = s("Ana");
        t.version = s("Clean");
        t.genero = s("Salsa");
        t.bpm = 98;
        t.portada = s("https://127.0.0.1/p.jpg");
        t.esVideo = true;
        t.ext = s("mp4");
        t.duracion = 201.5;
        t.plays30 = 4;
        t.descargas30 = 5;
        t.tono = s("8A");
        t.energia = 7;
        // The colons pick the free function; without them the name would mean this test slot.
        const Tema k = ::comoKaraoke(t);
        // Only the title, the genre and the four optional figures differ: plays, downloads, key
        // and energy are emptied. Version, tempo, cover, video mark, extension and duration pass
        // through as they were.
        Tema esperado = t;
        esperado.titulo = queda;
        esperado.genero = s("Karaoke");
        esperado.plays30.reset();
        esperado.descargas30.reset();
        esperado.tono.reset();
        esperado.energia.reset();
        QCOMPARE(k, esperado);
        QVERIFY(k.esKaraoke());
        QCOMPARE(BuscarKaraoke().comoKaraoke(t), k);
        // A download of the copy lands in the karaoke folder, the original's elsewhere.
        Ajustes ajustes;
        // The downloads get a pointer to a local object, so it is taken away again at the end of
        // the test, before that object is destroyed.
        m_b->dl.usarAjustes(&ajustes);
        const QString carpetaKaraoke = ajustes.carpetaKaraokeReal();
        QVERIFY(carpetaKaraoke.endsWith(s("/Karaoke")));
        // The folder is checked with a pool track, while the comparison above used the other
        // origin.
        Tema delPool = t;
        delPool.origen = Origen::pool;
        QCOMPARE(m_b->dl.carpeta(::comoKaraoke(delPool), true), carpetaKaraoke);
        if (!delPool.esKaraoke())
            QVERIFY(m_b->dl.carpeta(delPool, true) != carpetaKaraoke);
        m_b->dl.usarAjustes(nullptr);
    }

    void sugerencias()
    {
        const QStringList& l = sugerenciasKaraoke();
        QCOMPARE(l.size(), 8);
        QCOMPARE(QSet<QString>(l.begin(), l.end()).size(), 8);
        // Compares addresses: each call returns the same list, so a caller may keep the reference.
        QCOMPARE(&sugerenciasKaraoke(), &l);
    }

    // --- The page -------------------------------------------------------------------------------

    void primeraVista()
    {
        // One title of each kind: a microphone to remove, a lone microphone that must stay, and a
        // plain title.
        m_respuestas.insert(QString(), QJsonArray{delPool("1", "🎤 Amapola"), delPool("2", "🎤"), delPool("3", "Luna")});
        m_retener.insert(QString());
        auto v = vista(true);
        // Building the page asks for nothing; the folder is requested when it is shown.
        QVERIFY(alPool().isEmpty());
        v->show();
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(v->campo()));
        QTRY_COMPARE(alPool().size(), 1);
        const PeticionRecibida p = alPool().first();
        // The opening request is for the whole karaoke folder, up to 100 tracks and with no text.
        QCOMPARE(campo(p, "genero"), s("@karall"));
        QCOMPARE(campo(p, "limit"), s("100"));
        QVERIFY(!p.consulta.hasQueryItem(s("q")));
        // Loading with nothing on screen: the spinner.
        QVERIFY(v->cargando());
        QVERIFY(v->lista()->muestraSpinner());
        prueba::captura(*v, s("karaoke_cargando.png"));
        // Until this point the answer was held, which kept the page in its loading state long
        // enough to look at it.
        m_servicio.soltarRetenidas();
        QVERIFY(quieta(*v));
        // Pool tracks pass through the same conversion as comoKaraoke, so the title loses its
        // microphone and the genre changes before they are listed.
        QCOMPARE(titulos(v->pool()), (QStringList{s("Amapola"), s("🎤"), s("Luna")}));
        for (const Tema& t : v->pool())
            QCOMPARE(t.genero, s("Karaoke"));
        const ListaTemas::Campos& c = v->lista()->campos();
        QCOMPARE(c.titulo, s("Karaokes del Pool"));
        QCOMPARE(c.subtitulo, std::optional<QString>(s("Escribe arriba o toca una sugerencia; no hace falta poner la palabra karaoke.")));
        QCOMPARE(titulos(c.temas), titulos(v->pool()));
        QVERIFY(!v->lista()->muestraSpinner());
        QVERIFY(v->sugerencias()->isVisible());
        QCOMPARE(v->sugerencias()->findChildren<QPushButton*>(s("sugerencia")).size(), 8);
        QVERIFY(!v->limpiar()->isVisible());
        // Nothing asked of the engine for an empty query.
        QVERIFY(m_motor->llamadas().isEmpty());
        prueba::captura(*v, s("karaoke_vacia.png"));
        // Eight chips run past a narrow window: the row's forward arrow says so, and turns it.
        auto* fila = qobject_cast<FilaConFlechas*>(v->sugerencias());
        QVERIFY(fila);
        v->resize(600, v->height());
        // The arrows follow the layout, which may come after the resize, so the test waits for
        // them. Only the forward one shows at the start of the row, and at 2400 wide neither is
        // needed.
        QTRY_VERIFY(fila->adelante()->isVisible());
        QVERIFY(!fila->atras()->isVisible());
        QVERIFY(fila->adelante()->geometry().bottom() < fila->height());
        fila->adelante()->click();
        QVERIFY(fila->atras()->isVisible());
        v->resize(2400, v->height());
        QTRY_VERIFY(!fila->adelante()->isVisible() && !fila->atras()->isVisible());
    }

    void unaLetra_data()
    {
        QTest::addColumn<QString>("q");
        QTest::newRow("una letra") << s("a");
        // Spaces are a query for the title, but search as nothing.
        QTest::newRow("espacios") << s("   ");
        QTest::newRow("una letra entre espacios") << s(" \tñ ");
    }
    // A query with fewer than two characters, once trimmed, shows the whole folder and leaves the
    // engine alone. " \tñ " trims to one letter; the ñ counts as one although it takes two bytes
    // in UTF-8.
    void unaLetra()
    {
        QFETCH(QString, q);
        m_respuestas.insert(QString(), QJsonArray{delPool("1", "Amapola")});
        m_respuestas.insert(s("ab"), QJsonArray{delPool("2", "Abril")});
        m_motor->responder(s("search"), QJsonObject{{s("salida"), salida({delMotor("v1", "Abril karaoke", true)})}});
        auto v = vista(true);
        v->show();
        QVERIFY(quieta(*v));
        v->setQ(s("ab"));
        avanzar(VistaKaraoke::kPausa);
        QVERIFY(quieta(*v));
        // One track from each source, so that emptying both lists further down means something.
        QCOMPARE(v->pool().size() + v->zenobra().size(), 2);
        m_servicio.olvidarRecibidas();
        // The server's record can be cleared, but the engine's calls are counted from this number.
        const int motor = static_cast<int>(m_motor->llamadas().size());

        v->setQ(q);
        // Both lists go at once, before any answer.
        QVERIFY(v->pool().isEmpty());
        QVERIFY(v->zenobra().isEmpty());
        // The title keeps the query as typed, spaces included; only the search trims it.
        QCOMPARE(v->lista()->campos().titulo, s("Karaoke de “%1”").arg(q));
        QVERIFY(!v->sugerencias()->isVisible());
        // The clock has not moved since the query changed, so the folder request for a short query
        // does not wait for the pause.
        QTRY_COMPARE(alPool().size(), 1);
        QCOMPARE(campo(alPool().first(), "genero"), s("@karall"));
        QCOMPARE(campo(alPool().first(), "limit"), s("100"));
        QVERIFY(!alPool().first().consulta.hasQueryItem(s("q")));
        QVERIFY(quieta(*v));
        QCOMPARE(titulos(v->pool()), QStringList{s("Amapola")});
        avanzar(VistaKaraoke::kPausa);
        // Real time for a stray request to arrive; the comparison after it would otherwise pass at
        // once.
        QTest::qWait(50);
        QTRY_COMPARE(alPool().size(), 1);
        QCOMPARE(m_motor->llamadas().size(), motor);
    }

    void buscar()
    {
        m_respuestas.insert(s("ab"), QJsonArray{delPool("p1", "🎤 Abril"), delPool("p2", "Abrazo")});
        m_motor->responder(s("search"),
                           QJsonObject{{s("salida"), salida({delMotor("a1", "Abril (Official Audio)", false),
                                                             delMotor("v1", "🎤 Abril karaoke", true),
                                                             delMotor("v2", "Abrazo karaoke", true)})}});
        auto v = vista(true);
        v->show();
        QVERIFY(quieta(*v));
        // The first key is a one-letter query (the folder again); the second one searches.
        v->campo()->setFocus();
        QTest::keyClicks(v->campo(), s("a"));
        // The folder request of the first key has to end before the record is cleared, or it would
        // be counted with the search of the second.
        QVERIFY(quieta(*v));
        m_servicio.olvidarRecibidas();
        QTest::keyClicks(v->campo(), s("b"));
        QCOMPARE(v->q(), s("ab"));
        QVERIFY(v->limpiar()->isVisible());
        // One millisecond short of the pause neither source has been asked; the next millisecond
        // starts both.
        avanzar(VistaKaraoke::kPausa - 1ms);
        QTest::qWait(50);
        QVERIFY(alPool().isEmpty());
        QVERIFY(m_motor->llamadas().isEmpty());
        avanzar(1ms);
        QVERIFY(quieta(*v));
        QCOMPARE(alPool().size(), 1);
        const PeticionRecibida p = alPool().first();
        QCOMPARE(campo(p, "genero"), s("@karall"));
        // A search asks for at most 60 tracks, the folder for 100.
        QCOMPARE(campo(p, "limit"), s("60"));
        QCOMPARE(campo(p, "q"), s("ab"));
        // The word karaoke is put before the query for the engine only; the pool gets the bare
        // text, since its folder already limits it.
        QCOMPARE(m_motor->llamadas(), (QList<QStringList>{{s("search"), s("karaoke ab")}}));
        // No music-site songs; no audio of the engine.
        QVERIFY(m_servicio.recibidasEn(kMusica).isEmpty());
        QCOMPARE(prueba::ids(v->pool()), (QStringList{s("p1"), s("p2")}));
        // a1 is missing because it is not a video. The titles that remain lose their microphone
        // just like the pool's.
        QCOMPARE(prueba::ids(v->zenobra()), (QStringList{s("v1"), s("v2")}));
        QCOMPARE(titulos(v->zenobra()), (QStringList{s("Abril karaoke"), s("Abrazo karaoke")}));
        for (const Tema& t : v->pool() + v->zenobra())
            QVERIFY(t.esKaraoke());
        const ListaTemas::Campos& c = v->lista()->campos();
        // Pool tracks come first and the engine's after them, each group in the order it arrived.
        // The subtitle counts the two groups apart.
        QCOMPARE(prueba::ids(c.temas), (QStringList{s("p1"), s("p2"), s("v1"), s("v2")}));
        QCOMPARE(c.titulo, s("Karaoke de “ab”"));
        QCOMPARE(c.subtitulo, std::optional<QString>(s("2 del Pool · 2 de la Cinarium")));
        prueba::captura(*v, s("karaoke_resultados.png"));
    }

    // A burst of keys is one search, for the last query; a newer query's pending search shows the
    // older results meanwhile, without the spinner.
    void rafaga()
    {
        m_respuestas.insert(s("ab"), QJsonArray{delPool("p1", "Abril")});
        m_respuestas.insert(s("abc"), QJsonArray{delPool("p2", "Abc")});
        m_retener.insert(s("abc"));
        auto v = vista(true);
        v->show();
        QVERIFY(quieta(*v));
        m_servicio.olvidarRecibidas();
        v->setQ(s("ab"));
        // Each change restarts the pause. "ab" is typed at 0 ms and "abc" at 200; at 400 nothing
        // has gone out, though "ab" is 400 ms old, and at 550, with "abc" 350 ms old, the only
        // search is for "abc".
        avanzar(200ms);
        v->setQ(s("abc"));
        avanzar(200ms);
        QVERIFY(alPool().isEmpty());
        avanzar(150ms);
        QTRY_COMPARE(alPool().size(), 1);
        QCOMPARE(campo(alPool().first(), "q"), s("abc"));
        QTRY_COMPARE(m_motor->llamadas(), (QList<QStringList>{{s("search"), s("karaoke abc")}}));
        m_servicio.soltarRetenidas();
        QVERIFY(quieta(*v));
        QCOMPARE(prueba::ids(v->pool()), QStringList{s("p2")});

        // Another query: the results stay while it loads, and the spinner stays away.
        m_retener.insert(s("abd"));
        v->setQ(s("abd"));
        avanzar(VistaKaraoke::kPausa);
        QTRY_COMPARE(alPool().size(), 2);
        QVERIFY(v->cargando());
        QCOMPARE(prueba::ids(v->lista()->campos().temas), QStringList{s("p2")});
        // The page is loading, but the list is not told so while it has older results to show;
        // that is what keeps the spinner away.
        QVERIFY(!v->lista()->campos().cargando);
        QVERIFY(!v->lista()->muestraSpinner());
    }

    // A held answer of an older query never writes over a newer one's, and the window keeps
    // answering while it is held.
    void respuestaRetenida()
    {
        m_respuestas.insert(s("ab"), QJsonArray{delPool("viejo", "Viejo")});
        m_respuestas.insert(s("xy"), QJsonArray{delPool("nuevo", "Nuevo")});
        m_retener.insert(s("ab"));
        auto v = vista(true);
        v->show();
        QVERIFY(quieta(*v));
        v->setQ(s("ab"));
        avanzar(VistaKaraoke::kPausa);
        // Waits until the server really holds the request for "ab", so the newer query overtakes a
        // run already under way and not one still in its pause.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        bool latio = false;
        // This timer can fire only if the event loop is turning, so it shows that the page does
        // not block the window while waiting.
        QTimer::singleShot(10, this, [&latio] { latio = true; });
        QTRY_VERIFY(latio);
        v->setQ(s("xy"));
        avanzar(VistaKaraoke::kPausa);
        QVERIFY(quieta(*v));
        QCOMPARE(prueba::ids(v->pool()), QStringList{s("nuevo")});
        m_servicio.soltarRetenidas();
        // The lists already show "nuevo", so a comparison made right away would prove nothing.
        // Four free turns mean that the late answer has been received.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QTRY_COMPARE(prueba::ids(v->pool()), QStringList{s("nuevo")});
        QCOMPARE(prueba::ids(v->lista()->campos().temas), QStringList{s("nuevo")});
        QVERIFY(!v->cargando());
    }

    // Leaving the section ends the engine's run of the search in progress.
    void salirTerminaLaBusqueda()
    {
        const QString pid = m_hogar->en(s("motor.pid"));
        // The engine hangs instead of answering and writes its process id to the file, so the test
        // can follow the real process.
        m_motor->responder(s("search"), QJsonObject{{s("colgar"), true}, {s("pid"), pid}});
        auto v = vista(true);
        v->show();
        QVERIFY(quieta(*v));
        v->setQ(s("ab"));
        avanzar(VistaKaraoke::kPausa);
        // Gives 0 while the file is missing or still empty, which the wait below takes as not
        // started yet.
        const auto leer = [&pid]() -> qint64 {
            QFile f(pid);
            return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
        };
        QTRY_VERIFY(leer() > 0);
        const qint64 n = leer();
        // Signal 0 sends nothing; it only asks whether the process exists, and 0 means that it
        // does.
        QCOMPARE(::kill(static_cast<pid_t>(n), 0), 0);
        // Destroying the page is what leaving the section amounts to here.
        v.reset();
        // A process that has ended but has not been collected by its parent still counts as
        // existing, so this also waits for that.
        QTRY_VERIFY(::kill(static_cast<pid_t>(n), 0) != 0);
    }

    // With the pool's folder still closed the page works from the engine alone. No query, short or
    // long, may reach the pool.
    void antesDelLanzamiento()
    {
        m_motor->responder(s("search"), QJsonObject{{s("salida"), salida({delMotor("v1", "Abril karaoke", true)})}});
        auto v = vista(false);
        v->show();
        // Real time for a request to arrive, if showing the page had made one.
        QTest::qWait(100);
        QVERIFY(alPool().isEmpty());
        QVERIFY(!v->cargando());
        const ListaTemas::Campos& c = v->lista()->campos();
        QCOMPARE(c.titulo, s("¿Qué quieren cantar?"));
        QVERIFY(v->lista()->muestraVacio());
        QCOMPARE(v->lista()->textoVacio(), s("Nada para “”."));
        prueba::captura(*v, s("karaoke_antes.png"));
        v->setQ(s("ab"));
        avanzar(VistaKaraoke::kPausa);
        QVERIFY(quieta(*v));
        // Going from two letters to one and back also covers the short query, which would ask for
        // the whole folder if it were open.
        v->setQ(s("a"));
        avanzar(VistaKaraoke::kPausa);
        QVERIFY(quieta(*v));
        v->setQ(s("ab"));
        avanzar(VistaKaraoke::kPausa);
        QVERIFY(quieta(*v));
        QVERIFY(alPool().isEmpty());
        QCOMPARE(prueba::ids(v->zenobra()), QStringList{s("v1")});
        // The subtitle leaves out the pool's count altogether; it does not say 0.
        QCOMPARE(v->lista()->campos().subtitulo, std::optional<QString>(s("1 de la Cinarium")));
        prueba::captura(*v, s("karaoke_antes_resultados.png"));
    }

    // Neither source has an entry for "zzz", so both give the empty answers set in init. Both
    // counts appear as 0, unlike before the opening, when the pool is not mentioned.
    void nadaHallado()
    {
        auto v = vista(true);
        v->show();
        QVERIFY(quieta(*v));
        v->setQ(s("zzz"));
        avanzar(VistaKaraoke::kPausa);
        QVERIFY(quieta(*v));
        QVERIFY(v->lista()->muestraVacio());
        QCOMPARE(v->lista()->textoVacio(), s("Nada para “zzz”."));
        QCOMPARE(v->lista()->campos().subtitulo, std::optional<QString>(s("0 del Pool · 0 de la Cinarium")));
        prueba::captura(*v, s("karaoke_nada.png"));
    }

    void sugerenciaYLimpiar()
    {
        auto v = vista(true);
        v->show();
        QVERIFY(quieta(*v));
        m_servicio.olvidarRecibidas();
        const QList<QPushButton*> botones = v->sugerencias()->findChildren<QPushButton*>(s("sugerencia"));
        QCOMPARE(botones.size(), 8);
        QPushButton* tercera = botones.at(2);
        QCOMPARE(tercera->text(), sugerenciasKaraoke().at(2));
        // A suggestion fills the field and the query together and then waits for the same pause as
        // typing. Changing both must still lead to a single search, which the count of one request
        // checks.
        tercera->click();
        QCOMPARE(v->q(), sugerenciasKaraoke().at(2));
        QCOMPARE(v->campo()->text(), v->q());
        QVERIFY(!v->sugerencias()->isVisible());
        avanzar(VistaKaraoke::kPausa);
        QVERIFY(quieta(*v));
        QCOMPARE(alPool().size(), 1);
        QCOMPARE(campo(alPool().first(), "q"), sugerenciasKaraoke().at(2));
        QCOMPARE(m_motor->llamadas(), (QList<QStringList>{{s("search"), s("karaoke ") + sugerenciasKaraoke().at(2)}}));
        // Clearing empties the field and the query together and brings the page back to its first
        // look, with the suggestions shown and this button hidden.
        v->limpiar()->click();
        QVERIFY(v->q().isEmpty());
        QVERIFY(v->campo()->text().isEmpty());
        QVERIFY(v->sugerencias()->isVisible());
        QVERIFY(!v->limpiar()->isVisible());
    }
};

QTEST_MAIN(TstVistaKaraoke)
#include "tst_vistakaraoke.moc"
