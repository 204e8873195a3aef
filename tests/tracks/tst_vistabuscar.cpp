/*
 * Follows the search screen from typed text to merged rows, with a clock moved by hand and sources
 * whose answers can be held back. A test stores a source selection, prepares replies in
 * FuentesFalsas, opens a screen with vista(), lets the typing pause run out with pausa() and reads
 * the lists, chips and texts. Questions put to the fake are recorded with their arguments, so the
 * tests can check what was asked as well as what becomes of late, reversed or abandoned answers.
 * One test puts the program's own pool and engine sources behind the same fake and runs on the
 * real clock. Held calls must be opened before teardown, while the objects their searches use
 * still exist.
 */
#include "app/claves.h"
#include "app/cuenta.h"
#include "app/informacion.h"
#include "app/llavero.h"
#include "app/navegacion.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "banco_filas.h"
#include "catalogue/cancionesmusica.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/entorno.h"
#include "support/motor_falso.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "support/temas.h"
#include "support/textos.h"
#include "tracks/vistas/vecinosbuscar.h"
#include "tracks/vistas/vistabuscar.h"
#include "ui/apariencia.h"
#include "vdj/library/mivirtualdj.h"

#include <QCheckBox>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using namespace std::chrono_literals;
using prueba::tema;

// Lets a held answer of a fake source go.
class Puerta : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // A suspended answer waits for this signal. Emitting it when nothing waits does nothing, so a
    // call may be opened more than once.
    void abierta();
};

namespace {

// One question a source was asked.
struct Llamada
{
    // The source and the text together form the key under which the prepared answer is found.
    QString fuente; // "biblioteca", "pool", "zenobra"
    QString texto;
    FiltroVDJ filtro = FiltroVDJ::todo;
    qint64 limite = 0;
    // The fields from `filtro` to `corte` are filled in by the source they belong to; for the
    // others they keep these defaults.
    bool sinKaraoke = false;
    std::optional<QString> carpeta;
    bool canciones = false;
    // Kept so that a test can see whether the screen called this engine search off.
    Corte corte;
    QList<Tema> respuesta;
    // Copied from `retener` when the question is asked, so changing that switch later does not
    // release a call already held.
    bool retenida = false;
    // Each call has a gate of its own, so the answers can be let go one by one and in any order.
    std::shared_ptr<Puerta> puerta = std::make_shared<Puerta>();
};

// Takes the call by shared_ptr value, which puts it in the coroutine frame and keeps the gate and
// the answer alive while it is suspended. As a free function it does not touch FuentesFalsas when
// it resumes. A call that is not held finishes without suspending.
QCoro::Task<QList<Tema>> contestar(std::shared_ptr<Llamada> ll)
{
    if (ll->retenida)
        co_await qCoro(ll->puerta.get(), &Puerta::abierta);
    co_return ll->respuesta;
}

// The sources answer from `respuestas` ("fuente texto" -> tracks), at once or, with `retener`, when
// the test opens the call. With `catalogo`, the pool and the engine are that one's instead.
struct FuentesFalsas final : FuentesBusqueda
{
    bool activa = true;
    bool retener = false;
    // The key is the source, a space and the exact text asked, such as "pool salsa" or "zenobra
    // karaoke salsa". A missing key gives an empty list, that is, a source that found nothing.
    QHash<QString, QList<Tema>> respuestas;
    // In the order asked. The shared pointers let a test keep copies of calls while the vector
    // goes on growing.
    std::vector<std::shared_ptr<Llamada>> llamadas;
    // Not owned. While it is set, questions to the pool and the engine pass through without being
    // recorded, so the counts leave them out.
    FuentesBusqueda* catalogo = nullptr;

    // Fixes the answer and whether it is held at the moment of asking; later changes to
    // `respuestas` reach later questions only. The call is recorded before it is answered, so a
    // test can find it while it waits.
    QCoro::Task<QList<Tema>> pedir(std::shared_ptr<Llamada> ll)
    {
        ll->respuesta = respuestas.value(ll->fuente + u' ' + ll->texto);
        ll->retenida = retener;
        llamadas.push_back(ll);
        return contestar(ll);
    }

    // Answered from `respuestas` even when `catalogo` is set, so the library stays a fake in all
    // tests.
    QCoro::Task<QList<Tema>> biblioteca(QString texto, FiltroVDJ filtro, int limite, bool sinKaraoke) override
    {
        auto ll = std::make_shared<Llamada>();
        ll->fuente = QStringLiteral("biblioteca");
        ll->texto = texto;
        ll->filtro = filtro;
        ll->limite = limite;
        ll->sinKaraoke = sinKaraoke;
        return pedir(ll);
    }
    QCoro::Task<QList<Tema>> pool(std::optional<QString> carpeta, QString texto, qint64 limite) override
    {
        if (catalogo)
            return catalogo->pool(std::move(carpeta), std::move(texto), limite);
        auto ll = std::make_shared<Llamada>();
        ll->fuente = QStringLiteral("pool");
        ll->texto = texto;
        ll->carpeta = carpeta;
        ll->limite = limite;
        return pedir(ll);
    }
    QCoro::Task<QList<Tema>> zenobra(QString texto, bool canciones, Corte corte) override
    {
        if (catalogo)
            return catalogo->zenobra(std::move(texto), canciones, std::move(corte));
        auto ll = std::make_shared<Llamada>();
        ll->fuente = QStringLiteral("zenobra");
        ll->texto = texto;
        ll->canciones = canciones;
        // Corte is handed over by the screen and kept with the call, since that is where the
        // cancelling of an old search becomes visible.
        ll->corte = std::move(corte);
        return pedir(ll);
    }
    bool bibliotecaActiva() const override { return activa; }

    // Returns the earliest call with that source and text, or null when there is none. If a query
    // was asked twice, the first is found, so such tests count calls or open them all.
    std::shared_ptr<Llamada> llamada(const QString& fuente, const QString& texto) const
    {
        for (const auto& ll : llamadas)
            if (ll->fuente == fuente && ll->texto == texto)
                return ll;
        return nullptr;
    }
    // Counts by source whatever the text, so one extra question with unexpected words is noticed
    // too.
    int cuantas(const QString& fuente) const
    {
        return static_cast<int>(std::count_if(llamadas.begin(), llamadas.end(),
                                              [&](const auto& ll) { return ll->fuente == fuente; }));
    }
    // Opens one held answer and then runs the event loop, so whatever the screen does in response
    // is finished before the next check. A call that was not made fails the test with its key as
    // the message.
    void abrir(const QString& fuente, const QString& texto)
    {
        const auto ll = llamada(fuente, texto);
        QVERIFY2(ll, qPrintable(fuente + u' ' + texto));
        Q_EMIT ll->puerta->abierta();
        QCoreApplication::processEvents();
    }
    // Opening a call may make others (a search goes on to its next source, now or from the event
    // loop): those are opened too, until none is left waiting, so no search outlives the test.
    void abrirTodas()
    {
        std::size_t abiertas = 0;
        do {
            // An index is used because opening a call can append to the vector and move its
            // elements. The size is read again on each turn: if opening the third of three calls
            // adds a fourth, the same loop reaches it, and the outer one catches those added by
            // the event loop.
            for (; abiertas < llamadas.size(); ++abiertas) {
                // A copy and not a reference, since the vector may move its storage while the
                // signal is being handled.
                const std::shared_ptr<Llamada> ll = llamadas[abiertas];
                Q_EMIT ll->puerta->abierta();
            }
            QCoreApplication::processEvents();
        } while (abiertas < llamadas.size());
    }
};

// Karaoke as a test lends it: the pool's karaoke folder is there, and a karaoke shows with the genre
// "Karaoke".
class KaraokeFalso final : public KaraokeBuscar
{
public:
    // Lets the karaoke search ask the pool. With no neighbour connected that question is left out.
    bool poolListo() const override { return true; }
    // Works on a copy, so the track in the prepared answer keeps its own genre and a test can see
    // where the change was applied.
    Tema comoKaraoke(const Tema& tema) const override
    {
        Tema k = tema;
        k.genero = QStringLiteral("Karaoke");
        return k;
    }
};

// The video flag is what sends an engine track to the Cinarium or the Fonarium, so one helper
// makes both kinds. The titles contain "Salsa", the word most tests search for.
Tema delMotor(const QString& id, bool video)
{
    Tema t = tema(Origen::zenobra, id, QStringLiteral("Salsa ") + id, QStringLiteral("Motor"));
    t.esVideo = video;
    if (video)
        t.ext = QStringLiteral("mp4");
    return t;
}

// Reduces tracks to keys such as "pool:2", so a comparison covers identity and order and a failure
// prints something readable. Differences in other fields, the genre among them, pass unnoticed and
// are checked apart.
QStringList clavesDe(const QList<Tema>& temas)
{
    QStringList r;
    for (const Tema& t : temas)
        r << t.clave();
    return r;
}

// One entry of the "tracks" array in the engine's search output, as the test against the fake
// engine prepares it.
QJsonObject pista(const char* id, const char* titulo, bool video)
{
    return QJsonObject{{QStringLiteral("id"), QString::fromUtf8(id)},
                       {QStringLiteral("title"), QString::fromUtf8(titulo)},
                       {QStringLiteral("isVideo"), video}};
}

} // namespace

class TstVistaBuscar : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoFilas> m_b;
    // Owned by the program inside m_b; it is set back to null in cleanup() before that owner goes.
    VecinosBuscar* m_vecinos = nullptr;
    // The screen holds a reference to it, so it has to outlast m_vista.
    std::unique_ptr<FuentesFalsas> m_f;
    std::unique_ptr<VistaBuscar> m_vista;

    ModelosFila modelos() { return m_b->modelos(); }

    // Opens a screen over the shared bench and replaces the one before. The new screen is built
    // before the old one is destroyed, so the two exist together for a moment. The returned
    // reference is valid until the next call or until m_vista is reset.
    VistaBuscar& vista(const QString& q = {})
    {
        m_vista = std::make_unique<VistaBuscar>(q, m_b->dl, m_b->red, *m_f, nullptr, modelos());
        // At this width the header fits on one row, which the test of the narrow header relies on.
        m_vista->resize(900, 520);
        m_vista->show();
        return *m_vista;
    }

    // The typing pause runs out.
    void pausa()
    {
        // Moves the clock by exactly the screen's own pause, so the tests keep working when its
        // length changes.
        m_reloj->avanzar(VistaBuscar::kPausa);
        // Two rounds, because the first may post more work, such as a resumed answer, that the
        // second then carries out.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Reads the model behind the list, that is, the merged and filtered rows, whereas pool(),
    // zenobra() and local() give what each source brought.
    QList<Tema> mostradas() const { return m_vista->lista()->modelo()->temas(); }

    // A file on disk recorded as the track's download.
    void enDisco(const Tema& t) { QVERIFY(!m_b->enDisco(t).isEmpty()); }

    // A selection stored elsewhere (another screen, the settings): an open screen follows it.
    void guardarFuentes(const QString& texto) { Preferencias::shared().fijar(claves::fuentesBusqueda, texto); }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        // In place before the bench and the screens, so that their pauses run on the clock the
        // tests move.
        m_reloj = std::make_unique<RelojFalso>();
        m_b = std::make_unique<BancoFilas>();
        // The stored downloads finish loading before a test adds its own with enDisco().
        QVERIFY(prueba::terminar(m_b->dl.esperarCarga()));
        // The search screen's neighbours as the program builds them: karaoke not built.
        m_vecinos = &m_b->nucleo.programa.crear<VecinosBuscar>();
        // Fresh for each slot, so recorded calls and prepared answers start empty.
        m_f = std::make_unique<FuentesFalsas>();
    }

    void cleanup()
    {
        // Done first, while the screen and the sources are still there to receive the answers; a
        // search left suspended would outlive what it refers to.
        m_f->abrirTodas();
        m_vista.reset();
        // Runs what the destroyed screen left posted before its sources go as well.
        QCoreApplication::processEvents();
        m_f.reset();
        m_vecinos = nullptr;
        m_b.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // --- Sources and the chips ---------------------------------------------------------------

    void pulsarChips_data()
    {
        // Each press in "pulsadas" is paired with the text that must be stored right after it in
        // "guardados", so a row describes a whole sequence.
        QTest::addColumn<bool>("activa");
        QTest::addColumn<QStringList>("pulsadas");
        QTest::addColumn<QStringList>("guardados");
        // The second press on the one chip that is lit leaves nothing chosen, which means
        // everything and is stored as an empty text.
        QTest::newRow("pool y otra vez pool") << true << prueba::textos({"pool", "pool"})
                                              << prueba::textos({"pool", ""});
        QTest::newRow("cuatro de cinco, luego cinco") << true
            << prueba::textos({"mivdj", "fonarium", "cinarium", "pool", "karaoke"})
            << prueba::textos({"mivdj", "mivdj,fonarium", "mivdj,fonarium,cinarium", "mivdj,fonarium,cinarium,pool", ""});
        // Without the library four sources remain, so the complete selection is reached one press
        // earlier.
        QTest::newRow("sin biblioteca: la cuarta ya es todo") << false
            << prueba::textos({"fonarium", "cinarium", "pool", "karaoke"})
            << prueba::textos({"fonarium", "fonarium,cinarium", "fonarium,cinarium,pool", ""});
        // The stored text follows the order in which the sources are declared, not the order of
        // pressing: "pool" and then "mivdj" gives "mivdj,pool".
        QTest::newRow("orden de declaracion y todo") << true << prueba::textos({"pool", "mivdj", "todo"})
                                                     << prueba::textos({"pool", "mivdj,pool", ""});
    }
    void pulsarChips()
    {
        QFETCH(bool, activa);
        QFETCH(QStringList, pulsadas);
        QFETCH(QStringList, guardados);
        m_f->activa = activa;
        VistaBuscar& v = vista();
        QVERIFY(v.chip(std::nullopt)->encendido());
        QCOMPARE(v.chip(FuenteBuscar::mivdj) != nullptr, activa);
        for (int i = 0; i < pulsadas.size(); ++i) {
            const std::optional<FuenteBuscar> f = fuentes::desdeTexto(pulsadas[i]);
            QTest::mouseClick(v.chip(f), Qt::LeftButton);
            // Read straight from the settings under its raw key, so what is checked is the text
            // really stored and not the screen's idea of it.
            QCOMPARE(QSettings().value(QStringLiteral("buscar.fuentes")).toString(), guardados[i]);
            QCOMPARE(v.chip(std::nullopt)->encendido(), guardados[i].isEmpty());
            if (f)
                QCOMPARE(v.chip(f)->encendido(), guardados[i].split(u',').contains(pulsadas[i]));
        }
    }

    void leerSeleccion_data()
    {
        QTest::addColumn<bool>("activa");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QStringList>("sel");
        // A stored source that is not available now is skipped on reading and the rest of the
        // selection stands.
        QTest::newRow("biblioteca apagada") << false << "mivdj,pool" << prueba::textos({"pool"});
        // Unknown and empty words are dropped one by one. When nothing readable remains, as in the
        // next row, the result is empty and means everything.
        QTest::newRow("palabra mal escrita") << true << "pol,,cinarium" << prueba::textos({"cinarium"});
        QTest::newRow("ilegible") << true << "???" << QStringList{};
    }
    void leerSeleccion()
    {
        QFETCH(bool, activa);
        QFETCH(QString, guardado);
        QFETCH(QStringList, sel);
        QStringList r;
        for (FuenteBuscar f : fuentes::leer(guardado, fuentes::disponibles(activa)))
            r << fuentes::texto(f);
        // Sorted because the test is about which sources survive, not about the order in which
        // they are read.
        r.sort();
        QCOMPARE(r, sel);
    }

    void fuenteDeUnTema()
    {
        // Karaoke in the title comes before the origin: this track is from the pool and still
        // counts as karaoke. Engine tracks are then divided by their video flag.
        Tema k = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Hola (Karaoke)"));
        QCOMPARE(fuentes::de(k), FuenteBuscar::karaoke);
        QCOMPARE(fuentes::de(tema(Origen::vdj, QStringLiteral("/m/a.mp3"))), FuenteBuscar::mivdj);
        QCOMPARE(fuentes::de(tema(Origen::pool, QStringLiteral("2"))), FuenteBuscar::pool);
        QCOMPARE(fuentes::de(delMotor(QStringLiteral("v"), true)), FuenteBuscar::cinarium);
        QCOMPARE(fuentes::de(delMotor(QStringLiteral("a"), false)), FuenteBuscar::fonarium);
    }

    // --- The query pipeline ------------------------------------------------------------------

    void unaLetraLimpiaTodo()
    {
        m_f->respuestas[QStringLiteral("pool salsa")] = {tema(Origen::pool, QStringLiteral("1"))};
        VistaBuscar& v = vista(QStringLiteral("salsa"));
        pausa();
        QCOMPARE(v.pool().size(), 1);
        // Trimmed, this leaves a single letter, too little to search for. The checks below run
        // before any pause, so the lists must empty at once and not when the timer fires.
        v.setQ(QStringLiteral(" s\t"));
        QVERIFY(v.pool().isEmpty());
        QVERIFY(!v.buscando());
        QVERIFY(v.hecho().isEmpty());
        QVERIFY(!v.lista()->muestraSpinner());
        pausa();
        // The count is still that of the first search: no question follows once the pause has run
        // out.
        QCOMPARE(m_f->cuantas(QStringLiteral("pool")), 1);
    }

    // A link is read by the window, never searched as words: no source is asked for its text, and
    // what showed for the words before goes. Words around a link are words.
    void unEnlaceNoSeBusca_data()
    {
        // "busca" says whether the text goes to the sources. A text counts as a link when, trimmed
        // and whatever its case, the whole of it is an http or https address. An address among
        // other words, or one without a scheme, is searched as words.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("busca");
        QTest::newRow("video") << QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ") << false;
        QTest::newRow("playlist con espacios") << QStringLiteral("  HTTPS://open.spotify.com/playlist/37i9dQZF1DX10zKzsJ2jva\t")
                                               << false;
        QTest::newRow("otro sitio") << QStringLiteral("http://example.com/salsa") << false;
        QTest::newRow("palabras y un enlace") << QStringLiteral("salsa https://youtu.be/x") << true;
        QTest::newRow("sin esquema") << QStringLiteral("youtube.com/salsa") << true;
    }
    void unEnlaceNoSeBusca()
    {
        QFETCH(QString, texto);
        QFETCH(bool, busca);
        m_f->respuestas[QStringLiteral("pool salsa")] = {tema(Origen::pool, QStringLiteral("1"))};
        VistaBuscar& v = vista(QStringLiteral("salsa"));
        pausa();
        m_f->abrirTodas();
        QCOMPARE(v.pool().size(), 1);
        // Later questions are measured against this number, so even one asked with altered words
        // would be noticed.
        const std::size_t antes = m_f->llamadas.size();
        v.setQ(texto);
        pausa();
        m_f->abrirTodas();
        const QString recortado = texto.trimmed();
        // Sources receive the trimmed text, so the call has to be looked up in that form.
        QCOMPARE(m_f->llamada(QStringLiteral("zenobra"), recortado) != nullptr, busca);
        QCOMPARE(m_f->llamadas.size() > antes, busca);
        if (!busca) {
            QVERIFY(v.pool().isEmpty());
            QVERIFY(!v.buscando());
            QVERIFY(!v.lista()->muestraSpinner());
        }
    }

    void soloLaConsultaQueQuedaQuieta()
    {
        VistaBuscar& v = vista();
        v.setQ(QStringLiteral("sa"));
        m_reloj->avanzar(200ms);
        QCoreApplication::processEvents();
        v.setQ(QStringLiteral("sal"));
        m_reloj->avanzar(200ms);
        QCoreApplication::processEvents();
        // 0.4 s after "sa", 0.2 s after "sal": nothing asked yet.
        QVERIFY(m_f->llamadas.empty());
        // This makes 350 ms since "sal". Nothing was asked at 200 ms, so the pause has to lie
        // above 200 and not exceed 350. The second letter restarted it: counted from "sa", 400 ms
        // had already gone by without a question.
        m_reloj->avanzar(150ms);
        QCoreApplication::processEvents();
        QCOMPARE(m_f->cuantas(QStringLiteral("biblioteca")), 1);
        QCOMPARE(m_f->cuantas(QStringLiteral("pool")), 1);
        QCOMPARE(m_f->cuantas(QStringLiteral("zenobra")), 1);
        QVERIFY(m_f->llamada(QStringLiteral("pool"), QStringLiteral("sal")));
        QVERIFY(!m_f->llamada(QStringLiteral("pool"), QStringLiteral("sa")));
        // The key of a finished search is the trimmed text, a bar and the stored selection. With
        // everything selected nothing follows the bar.
        QCOMPARE(v.hecho(), QStringLiteral("sal|"));
        QVERIFY(!v.buscando());
    }

    void espacioFinalNoRepite()
    {
        VistaBuscar& v = vista(QStringLiteral("salsa"));
        pausa();
        QCOMPARE(m_f->cuantas(QStringLiteral("pool")), 1);
        // The key is made from the trimmed text, so it is still that of the finished search. The
        // checkbox and the network below change which rows are shown, not what is asked.
        v.setQ(QStringLiteral("salsa "));
        pausa();
        v.casilla()->setChecked(true);
        m_b->red.alCambiarRuta(false);
        pausa();
        QCOMPARE(m_f->cuantas(QStringLiteral("pool")), 1);
        // A new selection is a new search.
        v.tocar(FuenteBuscar::pool);
        pausa();
        QCOMPARE(m_f->cuantas(QStringLiteral("pool")), 2);
        // The selection is part of the key, so the same words with another selection count as a
        // search not yet done.
        QCOMPARE(v.hecho(), QStringLiteral("salsa|pool"));
    }

    void preguntasDeCadaFuente_data()
    {
        // "limite" and "canciones" matter only in rows where the library or the engine is asked;
        // elsewhere they are fillers that no check reads.
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<int>("limite");
        QTest::addColumn<QStringList>("preguntadas");
        QTest::addColumn<bool>("canciones");
        QTest::newRow("todo") << "" << 50 << prueba::textos({"biblioteca", "pool", "zenobra"}) << true;
        // The library alone is asked for up to 500 rows, against 50 when it shares the list with
        // other sources.
        QTest::newRow("solo biblioteca") << "mivdj" << 500 << prueba::textos({"biblioteca"}) << false;
        // With video as the only engine source, the engine is told to leave the song search out;
        // with audio selected it is included.
        QTest::newRow("solo video") << "cinarium" << 0 << prueba::textos({"zenobra"}) << false;
        QTest::newRow("audio y pool") << "fonarium,pool" << 0 << prueba::textos({"pool", "zenobra"}) << true;
    }
    void preguntasDeCadaFuente()
    {
        QFETCH(QString, guardado);
        QFETCH(int, limite);
        QFETCH(QStringList, preguntadas);
        QFETCH(bool, canciones);
        // Stored before the screen is opened, so the screen reads this selection as it would at a
        // normal start.
        guardarFuentes(guardado);
        vista(QStringLiteral("salsa"));
        pausa();
        QStringList r;
        for (const auto& ll : m_f->llamadas)
            r << ll->fuente;
        r.sort();
        QCOMPARE(r, preguntadas);
        // A source that the row does not expect has no call, and its checks are skipped; the list
        // compared above has already settled which ones were asked.
        if (const auto b = m_f->llamada(QStringLiteral("biblioteca"), QStringLiteral("salsa"))) {
            QCOMPARE(b->limite, qint64(limite));
            QCOMPARE(b->filtro, FiltroVDJ::todo);
            QVERIFY(b->sinKaraoke);
        }
        if (const auto p = m_f->llamada(QStringLiteral("pool"), QStringLiteral("salsa"))) {
            QCOMPARE(p->limite, qint64(100));
            QCOMPARE(p->carpeta, std::nullopt);
        }
        if (const auto z = m_f->llamada(QStringLiteral("zenobra"), QStringLiteral("salsa")))
            QCOMPARE(z->canciones, canciones);
    }

    // The sources answer in the reverse order; each list shows only when those before it are in.
    void listasEnSuOrden()
    {
        const Tema lib = tema(Origen::vdj, QStringLiteral("/m/salsa.mp3"), QStringLiteral("Salsa mía"));
        const Tema p = tema(Origen::pool, QStringLiteral("7"), QStringLiteral("Salsa del pool"));
        const Tema a = delMotor(QStringLiteral("a1"), false);
        m_f->respuestas[QStringLiteral("biblioteca salsa")] = {lib};
        m_f->respuestas[QStringLiteral("pool salsa")] = {p};
        m_f->respuestas[QStringLiteral("zenobra salsa")] = {a};
        // Set before the pause runs out, since whether an answer is held is decided when its
        // question is asked.
        m_f->retener = true;
        VistaBuscar& v = vista(QStringLiteral("salsa"));
        pausa();
        QVERIFY(v.buscando());
        QVERIFY(v.lista()->muestraSpinner());
        // All three questions are out before any answer has come, so a slow source does not delay
        // the others' questions.
        QCOMPARE(m_f->llamadas.size(), size_t(3));

        // The engine answers first and its tracks are ready, yet its list stays empty until the
        // library and the pool are in. Without that wait, rows would appear and then be pushed
        // down by lists that belong above them.
        m_f->abrir(QStringLiteral("zenobra"), QStringLiteral("salsa"));
        QVERIFY(v.zenobra().isEmpty());
        QVERIFY(mostradas().isEmpty());
        m_f->abrir(QStringLiteral("pool"), QStringLiteral("salsa"));
        QVERIFY(v.pool().isEmpty());
        QVERIFY(v.zenobra().isEmpty());
        m_f->abrir(QStringLiteral("biblioteca"), QStringLiteral("salsa"));
        // All three were in: the lists follow one another at once.
        QCOMPARE(clavesDe(v.local()), clavesDe({lib}));
        QCOMPARE(clavesDe(v.pool()), clavesDe({p}));
        QCOMPARE(clavesDe(v.zenobra()), clavesDe({a}));
        QVERIFY(!v.buscando());
        // Merged: library, engine, pool.
        QCOMPARE(clavesDe(mostradas()), clavesDe({lib, a, p}));
    }

    void librariaLuegoPool()
    {
        const Tema lib = tema(Origen::vdj, QStringLiteral("/m/salsa.mp3"), QStringLiteral("Salsa mía"));
        const Tema p = tema(Origen::pool, QStringLiteral("7"), QStringLiteral("Salsa del pool"));
        m_f->respuestas[QStringLiteral("biblioteca salsa")] = {lib};
        m_f->respuestas[QStringLiteral("pool salsa")] = {p};
        m_f->retener = true;
        VistaBuscar& v = vista(QStringLiteral("salsa"));
        pausa();
        m_f->abrir(QStringLiteral("biblioteca"), QStringLiteral("salsa"));
        QCOMPARE(clavesDe(mostradas()), clavesDe({lib}));
        // The spinner stands in for an empty list and goes as soon as there are rows, while
        // buscando() stays true until the last source has answered.
        QVERIFY(!v.lista()->muestraSpinner());
        QVERIFY(v.buscando());
        m_f->abrir(QStringLiteral("pool"), QStringLiteral("salsa"));
        QCOMPARE(clavesDe(mostradas()), clavesDe({lib, p}));
        QVERIFY(v.buscando());
        m_f->abrir(QStringLiteral("zenobra"), QStringLiteral("salsa"));
        QVERIFY(!v.buscando());
    }

    void mezclaSinRepetidos()
    {
        const Tema lib = tema(Origen::vdj, QStringLiteral("/m/x.mp3"), QStringLiteral("X"));
        const Tema a = delMotor(QStringLiteral("a1"), false);
        const Tema vid = delMotor(QStringLiteral("v1"), true);
        const Tema p = tema(Origen::pool, QStringLiteral("7"), QStringLiteral("P"));
        // Karaoke by its title, so it is left out of the pool's own list although the pool
        // returned it.
        const Tema pk = tema(Origen::pool, QStringLiteral("8"), QStringLiteral("P (Karaoke)"));
        m_f->respuestas[QStringLiteral("biblioteca salsa")] = {lib};
        // The engine's answer carries a pool track too: listed once, at the engine's place.
        m_f->respuestas[QStringLiteral("zenobra salsa")] = {a, p, vid};
        m_f->respuestas[QStringLiteral("pool salsa")] = {p, pk};
        VistaBuscar& v = vista(QStringLiteral("salsa"));
        pausa();
        QCOMPARE(clavesDe(v.pool()), clavesDe({p}));
        QCOMPARE(clavesDe(mostradas()), clavesDe({lib, a, p, vid}));
        // The line counts by list, the chips below by row. The engine brought {a, p, vid}: two
        // that are not video, hence 2 de la Fonarium, and one video. On the chips p counts for the
        // pool, so the Fonarium has 1 there.
        QCOMPARE(v.lista()->campos().subtitulo,
                 std::optional<QString>(QStringLiteral("1 en tu VirtualDJ · 2 de la Fonarium · 1 de la Cinarium · 1 del Pool")));
        // Counts on the chips under "Todo": rows by source; karaoke none.
        QCOMPARE(v.chip(FuenteBuscar::mivdj)->n(), std::optional<int>(1));
        QCOMPARE(v.chip(FuenteBuscar::fonarium)->n(), std::optional<int>(1));
        QCOMPARE(v.chip(FuenteBuscar::cinarium)->n(), std::optional<int>(1));
        QCOMPARE(v.chip(FuenteBuscar::pool)->n(), std::optional<int>(1));
        QCOMPARE(v.chip(FuenteBuscar::karaoke)->n(), std::nullopt);
        // The selection filters the rows.
        guardarFuentes(QStringLiteral("cinarium"));
        v.setQ(QStringLiteral("salsa "));
        QCOMPARE(clavesDe(mostradas()), clavesDe({vid}));
        QCOMPARE(v.chip(FuenteBuscar::cinarium)->n(), std::nullopt);
    }

    // Two searches are open at once, and their answers arrive with the newer ones first. Results
    // must be tied to the search that asked for them, since otherwise whichever came last would
    // win.
    void unaConsultaViejaNoPisaLaNueva()
    {
        m_f->retener = true;
        m_f->respuestas[QStringLiteral("pool vieja")] = {tema(Origen::pool, QStringLiteral("1"))};
        m_f->respuestas[QStringLiteral("zenobra vieja")] = {delMotor(QStringLiteral("a1"), false)};
        m_f->respuestas[QStringLiteral("pool nueva")] = {tema(Origen::pool, QStringLiteral("2"))};
        VistaBuscar& v = vista(QStringLiteral("vieja"));
        pausa();
        v.setQ(QStringLiteral("nueva"));
        pausa();
        // The engine's run of the old search is called off; the new one's is not.
        QVERIFY(m_f->llamada(QStringLiteral("zenobra"), QStringLiteral("vieja"))->corte->cortado());
        QVERIFY(!m_f->llamada(QStringLiteral("zenobra"), QStringLiteral("nueva"))->corte->cortado());
        for (const char* fuente : {"biblioteca", "pool", "zenobra"})
            m_f->abrir(QString::fromUtf8(fuente), QStringLiteral("nueva"));
        QCOMPARE(clavesDe(v.pool()), prueba::textos({"pool:2"}));
        QVERIFY(!v.buscando());
        // The old answers arrive last and are dropped.
        for (const char* fuente : {"biblioteca", "pool", "zenobra"})
            m_f->abrir(QString::fromUtf8(fuente), QStringLiteral("vieja"));
        QCOMPARE(clavesDe(v.pool()), prueba::textos({"pool:2"}));
        // The old engine answer held one track, so an empty list shows that it was dropped and not
        // merged in.
        QVERIFY(v.zenobra().isEmpty());
        QCOMPARE(v.hecho(), QStringLiteral("nueva|"));
        QCOMPARE(clavesDe(mostradas()), prueba::textos({"pool:2"}));
    }

    // A search cut short before its answers is not done: going back to its query searches again,
    // and the spinner stops.
    void busquedaCortadaNoCuentaComoHecha()
    {
        m_f->retener = true;
        m_f->respuestas[QStringLiteral("pool salsa")] = {tema(Origen::pool, QStringLiteral("1"))};
        VistaBuscar& v = vista(QStringLiteral("salsa"));
        pausa();
        QVERIFY(v.buscando());
        // A third letter and back within the typing pause.
        v.setQ(QStringLiteral("salsax"));
        // The text is that of the search under way a moment ago, but the letter in between has
        // already called it off. Its key must not count as done, or no search would follow.
        v.setQ(QStringLiteral("salsa"));
        QVERIFY(v.hecho().isEmpty());
        pausa();
        QCOMPARE(m_f->cuantas(QStringLiteral("pool")), 2);
        QVERIFY(v.buscando());
        // Opens the abandoned calls and the new ones together. The single pool row at the end
        // comes from the second search alone.
        m_f->abrirTodas();
        QVERIFY(!v.buscando());
        QVERIFY(!v.lista()->muestraSpinner());
        QCOMPARE(v.hecho(), QStringLiteral("salsa|"));
        QCOMPARE(clavesDe(mostradas()), prueba::textos({"pool:1"}));
    }

    void mismaClaveEnCaminoSigue()
    {
        m_f->retener = true;
        VistaBuscar& v = vista(QStringLiteral("salsa"));
        pausa();
        // The trimmed text never changed here, so the search in flight still fits and goes on. One
        // pool question in all is the proof.
        v.setQ(QStringLiteral("salsa "));
        pausa();
        QCOMPARE(m_f->cuantas(QStringLiteral("pool")), 1);
        m_f->abrirTodas();
        QVERIFY(!v.buscando());
        QCOMPARE(v.hecho(), QStringLiteral("salsa|"));
    }

    void ventanaSigueViva()
    {
        m_f->retener = true;
        // Library, engine, pool and karaoke at once.
        guardarFuentes(QStringLiteral("mivdj,fonarium,pool,karaoke"));
        VistaBuscar& v = vista(QStringLiteral("salsa"));
        pausa();
        // The library is asked once for its own list and once for karaoke. The karaoke search goes
        // through its sources one after another, and its first answer is held, so the engine has
        // been asked just once so far.
        QCOMPARE(m_f->cuantas(QStringLiteral("biblioteca")), 2);
        QCOMPARE(m_f->cuantas(QStringLiteral("pool")), 1);
        QCOMPARE(m_f->cuantas(QStringLiteral("zenobra")), 1);
        QVERIFY(v.buscando());
        // While every source waits, the event loop keeps turning and the screen takes input.
        bool tic = false;
        // Fires only if control returns to the event loop, so it would fail if the screen blocked
        // while waiting for its sources.
        QTimer::singleShot(0, [&tic] { tic = true; });
        QTRY_VERIFY(tic);
        QTest::mouseClick(v.chip(std::nullopt), Qt::LeftButton);
        QCOMPARE(QSettings().value(QStringLiteral("buscar.fuentes")).toString(), QString());
        QVERIFY(!v.buscando());
    }

    // The screen goes away while its sources still work: their late answers land nowhere.
    void pantallaCerradaEnMedio()
    {
        m_f->retener = true;
        m_f->respuestas[QStringLiteral("pool salsa")] = {tema(Origen::pool, QStringLiteral("1"))};
        vista(QStringLiteral("salsa"));
        pausa();
        QCOMPARE(m_f->llamadas.size(), size_t(3));
        // The copies keep the old calls and their gates within reach for opening after the screen
        // that asked has gone.
        const auto viejas = m_f->llamadas;
        m_vista.reset();
        // Coming back: the lists start empty and the query is searched again after the pause.
        VistaBuscar& v = vista(QStringLiteral("salsa"));
        QVERIFY(v.pool().isEmpty());
        QVERIFY(v.hecho().isEmpty());
        // These answers belong to the destroyed screen. They arrive while a new one shows the same
        // query, which must not take them for its own.
        for (const auto& ll : viejas)
            Q_EMIT ll->puerta->abierta();
        QCoreApplication::processEvents();
        QVERIFY(v.pool().isEmpty());
        QVERIFY(!v.buscando());
        pausa();
        QCOMPARE(m_f->cuantas(QStringLiteral("pool")), 2);
        m_f->abrirTodas();
        QCOMPARE(v.pool().size(), 1);
        QCOMPARE(v.hecho(), QStringLiteral("salsa|"));
    }

    void karaoke()
    {
        KaraokeFalso karaoke;
        m_vecinos->karaoke.conectar(&karaoke);
        const Tema libK = tema(Origen::vdj, QStringLiteral("/m/karaoke/uno.mp4"), QStringLiteral("Uno"));
        // Nothing in its title says karaoke. It counts as one because of the folder it came from,
        // and comoKaraoke() then gives it the genre.
        const Tema poolK = tema(Origen::pool, QStringLiteral("9"), QStringLiteral("Dos"));
        const Tema vid = delMotor(QStringLiteral("v9"), true);
        const Tema aud = delMotor(QStringLiteral("a9"), false);
        m_f->respuestas[QStringLiteral("biblioteca salsa")] = {libK};
        m_f->respuestas[QStringLiteral("pool salsa")] = {poolK};
        // The engine is asked with "karaoke " in front of the words. Of its answer the video is
        // kept and the audio track left out.
        m_f->respuestas[QStringLiteral("zenobra karaoke salsa")] = {aud, vid};
        guardarFuentes(QStringLiteral("karaoke"));
        VistaBuscar& v = vista(QStringLiteral("salsa"));
        pausa();
        // Karaoke has its own library question, restricted by the filter and limited to 60 rows,
        // in place of the general one that excludes karaoke.
        const auto b = m_f->llamada(QStringLiteral("biblioteca"), QStringLiteral("salsa"));
        QVERIFY(b);
        QCOMPARE(b->filtro, FiltroVDJ::karaoke);
        QCOMPARE(b->limite, qint64(60));
        QVERIFY(!b->sinKaraoke);
        const auto p = m_f->llamada(QStringLiteral("pool"), QStringLiteral("salsa"));
        QVERIFY(p);
        QCOMPARE(p->carpeta, std::optional<QString>(QStringLiteral("@karall")));
        QCOMPARE(p->limite, qint64(60));
        QCOMPARE(m_f->llamada(QStringLiteral("zenobra"), QStringLiteral("karaoke salsa"))->canciones, false);
        // The order inside the list is library, pool, engine, as opposed to the general list,
        // where the engine goes before the pool.
        QCOMPARE(clavesDe(v.karaoke()), clavesDe({libK, poolK, vid}));
        QCOMPARE(v.karaoke()[1].genero, QStringLiteral("Karaoke"));
        QCOMPARE(v.karaoke()[2].genero, QStringLiteral("Karaoke"));
        QCOMPARE(clavesDe(mostradas()), clavesDe({libK, poolK, vid}));
        QCOMPARE(v.lista()->campos().subtitulo, std::optional<QString>(QStringLiteral("3 de Karaoke")));
    }

    void karaokeSinPoolListo()
    {
        guardarFuentes(QStringLiteral("karaoke"));
        vista(QStringLiteral("salsa"));
        pausa();
        // No neighbour is connected here, so the pool's part is skipped; the search must still go
        // on to the engine and not stop there.
        QCOMPARE(m_f->cuantas(QStringLiteral("pool")), 0);
        QCOMPARE(m_f->cuantas(QStringLiteral("zenobra")), 1);
    }

    // --- Only what is on disk, offline ---------------------------------------------------------

    // Two open search screens stay in step, also with a change made elsewhere: each shows what a
    // screen opened afresh on the same settings shows.
    void pantallasAlPaso_data()
    {
        // "cambio" names the way the setting is changed: through one of the screens or straight in
        // the preferences. The other two columns are the state that must result in both.
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("guardadas");
        QTest::addColumn<bool>("soloBajado");
        QTest::newRow("chip en la otra") << "chip" << "pool" << false;
        QTest::newRow("casilla en la otra") << "casilla" << "" << true;
        QTest::newRow("fuentes desde fuera") << "fuentes" << "cinarium,pool" << false;
        QTest::newRow("solo lo bajado desde fuera") << "soloBajado" << "" << true;
    }
    void pantallasAlPaso()
    {
        QFETCH(QString, cambio);
        QFETCH(QString, guardadas);
        QFETCH(bool, soloBajado);
        const Tema lib = tema(Origen::vdj, QStringLiteral("/m/x.mp3"), QStringLiteral("X"));
        const Tema a = delMotor(QStringLiteral("a1"), false);
        const Tema vid = delMotor(QStringLiteral("v1"), true);
        const Tema p = tema(Origen::pool, QStringLiteral("7"), QStringLiteral("Salsa del pool"));
        // One track is on disk, so showing only downloads leaves a list that differs from the full
        // one and is not empty.
        enDisco(p);
        m_f->respuestas[QStringLiteral("biblioteca salsa")] = {lib};
        m_f->respuestas[QStringLiteral("zenobra salsa")] = {a, vid};
        m_f->respuestas[QStringLiteral("pool salsa")] = {p};
        // Builds a screen outside m_vista, because vista() would destroy the one already open.
        const auto nueva = [this] {
            auto v = std::make_unique<VistaBuscar>(QStringLiteral("salsa"), m_b->dl, m_b->red, *m_f, nullptr,
                                                   modelos());
            v->show();
            return v;
        };
        VistaBuscar& una = vista(QStringLiteral("salsa"));
        const std::unique_ptr<VistaBuscar> otra = nueva();
        pausa();
        // Kept to prove below that the change altered the rows; without it, screens that ignored
        // the change altogether would agree with each other.
        const QStringList antes = clavesDe(otra->filas());

        Preferencias& pref = Preferencias::shared();
        if (cambio == QLatin1String("chip"))
            QTest::mouseClick(una.chip(FuenteBuscar::pool), Qt::LeftButton);
        else if (cambio == QLatin1String("casilla"))
            una.casilla()->setChecked(true);
        else if (cambio == QLatin1String("fuentes"))
            pref.fijar(claves::fuentesBusqueda, guardadas);
        else
            pref.fijar(claves::soloBajado, true);
        pausa();
        QCOMPARE(pref.valor(claves::fuentesBusqueda), guardadas);

        // The screen opened last serves as the reference: it reads the stored settings from the
        // start and has not lived through the change.
        const std::unique_ptr<VistaBuscar> fresca = nueva();
        pausa();
        const QStringList esperadas = clavesDe(fresca->filas());
        QVERIFY(esperadas != antes);
        for (VistaBuscar* v : {&una, otra.get()}) {
            QCOMPARE(clavesDe(v->filas()), esperadas);
            QCOMPARE(v->casilla()->isChecked(), soloBajado);
            QCOMPARE(v->chip(std::nullopt)->encendido(), guardadas.isEmpty());
            for (FuenteBuscar f : fuentes::todas())
                QCOMPARE(v->chip(f)->encendido(), fresca->chip(f)->encendido());
        }
    }

    void soloLoBajado()
    {
        // The library row stays although its title lacks the searched word: that source's answer
        // is taken as it comes, and its tracks are on disk by nature.
        const Tema lib = tema(Origen::vdj, QStringLiteral("/m/x.mp3"), QStringLiteral("Otra cosa"));
        const Tema bajado = tema(Origen::pool, QStringLiteral("5"), QStringLiteral("Mi Salsa"), QStringLiteral("Rubén"));
        // Downloaded but not matching "salsa", so it must not enter the list when only downloads
        // are shown; they are filtered by the query.
        const Tema otroBajado = tema(Origen::pool, QStringLiteral("6"), QStringLiteral("Cumbia"));
        const Tema karaokeBajado = tema(Origen::pool, QStringLiteral("4"), QStringLiteral("Salsa (Karaoke)"));
        const Tema enLineaBajado = delMotor(QStringLiteral("a1"), false);
        const Tema enLineaNo = delMotor(QStringLiteral("a2"), false);
        enDisco(bajado);
        enDisco(otroBajado);
        enDisco(karaokeBajado);
        enDisco(enLineaBajado);
        m_f->respuestas[QStringLiteral("biblioteca salsa")] = {lib};
        m_f->respuestas[QStringLiteral("pool salsa")] = {bajado};
        m_f->respuestas[QStringLiteral("zenobra salsa")] = {enLineaNo, enLineaBajado};
        VistaBuscar& v = vista(QStringLiteral("salsa"));
        pausa();
        QCOMPARE(clavesDe(mostradas()), clavesDe({lib, enLineaNo, enLineaBajado, bajado}));
        v.casilla()->setChecked(true);
        QVERIFY(QSettings().value(QStringLiteral("buscar.soloBajado")).toBool());
        // Library, matching downloads (sorted by key, karaoke left out), then online rows on disk.
        QCOMPARE(clavesDe(mostradas()), clavesDe({lib, bajado, enLineaBajado}));
        // The three are the library track, the matching pool download and the engine track on
        // disk. The engine track that was not downloaded is gone.
        QCOMPARE(v.lista()->campos().subtitulo, std::optional<QString>(QStringLiteral("3 en tu disco")));
        v.casilla()->setChecked(false);
        // Being offline narrows the rows just as the checkbox does, here with the box off again.
        // Only the ending of the subtitle tells the two apart.
        m_b->red.alCambiarRuta(false);
        QCOMPARE(clavesDe(mostradas()), clavesDe({lib, bajado, enLineaBajado}));
        QCOMPARE(v.lista()->campos().subtitulo, std::optional<QString>(QStringLiteral("3 en tu disco · sin internet")));
    }

    // --- Texts ------------------------------------------------------------------------------------

    void textos_data()
    {
        // A row gives the typed text, the stored selection and the four texts or flags that follow
        // from them with no source finding anything.
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("subtitulo");
        QTest::addColumn<QString>("vacio");
        QTest::addColumn<bool>("boton");
        QTest::newRow("vacia, todo")
            << "" << "" << "Buscar"
            << "Busca en la Fonarium, la Cinarium y el Pool a la vez (lo de tu VirtualDJ, arriba de todo)."
            << "Escribe arriba: artista, canción o género." << false;
        // The sources are named in declaration order although the stored text has them the other
        // way round.
        QTest::newRow("vacia, dos") << "" << "cinarium,mivdj" << "Buscar" << "Busca solo en: Mi VirtualDJ, Cinarium."
                                    << "Escribe arriba: artista, canción o género." << false;
        // The title and the empty message show the text as typed, with its final space, while the
        // search itself uses the trimmed one. The library is left out of the counts when it has
        // nothing.
        QTest::newRow("nada, todo") << "zzz " << "" << "“zzz ”"
                                    << "0 de la Fonarium · 0 de la Cinarium · 0 del Pool"
                                    << "Nada con “zzz ”." << false;
        QTest::newRow("nada, una") << "zzz" << "pool" << "“zzz”" << "0 del Pool"
                                   << "Nada de «zzz» en el Pool.\nQuizás está en otra fuente." << true;
        QTest::newRow("nada, varias") << "zzz" << "pool,karaoke" << "“zzz”" << "0 del Pool · 0 de Karaoke"
                                      << "Nada de «zzz» en lo que marcaste.\nQuizás está en otra fuente." << true;
    }
    void textos()
    {
        QFETCH(QString, q);
        QFETCH(QString, guardado);
        QFETCH(QString, titulo);
        QFETCH(QString, subtitulo);
        QFETCH(QString, vacio);
        QFETCH(bool, boton);
        guardarFuentes(guardado);
        VistaBuscar& v = vista(q);
        pausa();
        const ListaTemas::Campos& c = v.lista()->campos();
        QCOMPARE(c.titulo, titulo);
        QCOMPARE(c.subtitulo, std::optional<QString>(subtitulo));
        QCOMPARE(c.vacio, std::optional<QString>(vacio));
        QCOMPARE(c.accionVacia.has_value(), boton);
        if (boton) {
            QCOMPARE(c.accionVacia->titulo, QStringLiteral("Buscar en todo"));
            c.accionVacia->accion();
            QCOMPARE(QSettings().value(QStringLiteral("buscar.fuentes")).toString(), QString());
            QVERIFY(v.chip(std::nullopt)->encendido());
        }
    }

    void cabeceraEnDosLineas()
    {
        VistaBuscar& v = vista();
        v.show();
        QVERIFY(v.cabeceraEnFila());
        v.resize(420, 400);
        // The header is arranged anew when the resize is handled, so events have to run before its
        // state is read.
        QCoreApplication::processEvents();
        QVERIFY(!v.cabeceraEnFila());
        QVERIFY(v.casilla()->geometry().top() > v.chip(std::nullopt)->mapTo(&v, QPoint()).y());
        prueba::captura(v, QStringLiteral("buscar-estrecha.png"));
        v.resize(900, 400);
        QCoreApplication::processEvents();
        QVERIFY(v.cabeceraEnFila());
    }

    // --- Screens ----------------------------------------------------------------------------------

    void capturas()
    {
        m_f->retener = true;
        VistaBuscar& v = vista(QStringLiteral("salsa"));
        v.show();
        pausa();
        QVERIFY(v.lista()->muestraSpinner());
        prueba::captura(v, QStringLiteral("buscar-cargando.png"));
        // No answer was prepared for "salsa", so once the calls are opened the search ends with
        // nothing found and the empty message takes the spinner's place.
        m_f->abrirTodas();
        QVERIFY(v.lista()->muestraVacio());
        prueba::captura(v, QStringLiteral("buscar-vacio.png"));

        // From here on the answers come at once, so one pause is enough to fill the list.
        m_f->retener = false;
        const Tema lib = tema(Origen::vdj, QStringLiteral("/m/salsa.mp3"), QStringLiteral("La salsa de mi disco"),
                              QStringLiteral("DJ Casa"));
        const Tema p = tema(Origen::pool, QStringLiteral("7"), QStringLiteral("Salsa del pool"), QStringLiteral("Orquesta"),
                            QStringLiteral("Extended"));
        Tema vid = delMotor(QStringLiteral("v1"), true);
        m_f->respuestas[QStringLiteral("biblioteca salsa brava")] = {lib};
        m_f->respuestas[QStringLiteral("pool salsa brava")] = {p};
        m_f->respuestas[QStringLiteral("zenobra salsa brava")] = {delMotor(QStringLiteral("a1"), false), vid};
        enDisco(p);
        v.setQ(QStringLiteral("salsa brava"));
        pausa();
        QCOMPARE(mostradas().size(), 4);
        prueba::captura(v, QStringLiteral("buscar-resultados.png"));
        m_b->red.alCambiarRuta(false);
        // Of the four rows, offline leaves the library track and the pool track recorded on disk;
        // the two engine tracks go.
        QCOMPARE(mostradas().size(), 2);
        prueba::captura(v, QStringLiteral("buscar-sin-red.png"));
    }

    // --- Against the fake service and the fake engine ----------------------------------------

    void conElCatalogo()
    {
        ServicioFalso servicio;
        QVERIFY(prueba::arrancarServicio(servicio, {"VRLNServicio", "VRLNMusica"}));
        // This route fails with 500, so the engine's list is expected to hold the fake engine's
        // tracks alone. The failure must not spoil the rest of the search.
        servicio.ruta(QStringLiteral("POST"), QStringLiteral("/youtubei/v1/search"), RespuestaFalsa::json({}, 500));
        servicio.ruta(QStringLiteral("GET"), QStringLiteral("/wp-json/vrln/v1/vdj/tracks"),
                      RespuestaFalsa::json(QJsonDocument::fromJson(R"({"tracks":[{"id":11,"title":"Salsa pool"}]})").object()));
        SecretosMemoria secretos;
        secretos.poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        Cuenta cuenta;
        Catalogo cat(cuenta, m_b->nucleo.nav, m_b->dl);
        // Drops what is remembered from earlier song searches, so this one starts without it.
        CancionesMusica::olvidar();
        MotorFalso motor;
        const QJsonArray pistas{pista("aa1", "Salsa (Official Audio)", false), pista("vv1", "Salsa (Video)", true)};
        // The engine's output is text, so the tracks are written as compact JSON and carried as a
        // string inside the outer object.
        motor.responder(QStringLiteral("search"),
                        QJsonObject{{QStringLiteral("salida"),
                                     QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("tracks"), pistas}})
                                                           .toJson(QJsonDocument::Compact))}});
        m_b->red.alCambiarRuta(true);
        // The real clock: this search runs as the program's does.
        m_reloj.reset();
        MiVirtualDJ biblioteca;
        // Receives a library because its constructor asks for one, but the fake does not pass
        // library questions on, so only its pool and engine parts are used.
        FuentesDelPrograma reales(biblioteca, cat);
        m_f->catalogo = &reales;
        m_vista = std::make_unique<VistaBuscar>(QStringLiteral("salsa"), m_b->dl, m_b->red, *m_f, nullptr, modelos());
        // hecho() is filled when the whole search is done, so waiting for it covers the typing
        // pause and all sources on the real clock.
        QTRY_VERIFY(!m_vista->hecho().isEmpty());
        QCOMPARE(clavesDe(m_vista->pool()), prueba::textos({"pool:11"}));
        QCOMPARE(clavesDe(m_vista->zenobra()), prueba::textos({"zenobra:aa1", "zenobra:vv1"}));
        QCOMPARE(servicio.ultima(QStringLiteral("/wp-json/vrln/v1/vdj/tracks")).consulta.queryItemValue(QStringLiteral("q")),
                 QStringLiteral("salsa"));
        QCOMPARE(servicio.ultima(QStringLiteral("/wp-json/vrln/v1/vdj/tracks")).consulta.queryItemValue(QStringLiteral("limit")),
                 QStringLiteral("100"));
        // The screen goes before the local sources and the service it searches through, and the
        // pointer to them is cleared because they end with this slot. The fake clock is then put
        // back for cleanup().
        m_vista.reset();
        m_f->catalogo = nullptr;
        m_reloj = std::make_unique<RelojFalso>();
    }
};

VRLN_TEST_MAIN(TstVistaBuscar)
#include "tst_vistabuscar.moc"
