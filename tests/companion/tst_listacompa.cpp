/*
 * Drives the central list through whole loads and checks what it publishes: rows, hint, marks,
 * selection, signals, and the requests that left for the service and the engine. The service,
 * engine, clock and neighbours are fakes, so each test first scripts their answers, then starts a
 * load, moves the clock past the typing pause and waits for the coroutine to end. The service
 * object lives for the whole run, while the list and what it is built from are made anew for each
 * test; shared state is therefore reset by hand between tests. Many tests come in pairs, a _data
 * slot with the cases and a slot that runs one case.
 */
#include "app/claves.h"
#include "app/servicio.h"
#include "base/turnos.h"
#include "catalogue/cancionesmusica.h"
#include "companion/navegador/listacompa.h"
#include "console/arrastrecompa.h"
#include "support/banco_catalogo.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/motor_falso.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"
#include "support/textos.h"
#include "vecinos_lista_falsos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// QTest keeps the values of data columns as QVariant, so a node can be a column type in addColumn
// and QFETCH only once it is declared as a metatype.
Q_DECLARE_METATYPE(NodoCompa)

namespace {

using prueba::J;

const QString kBase = QStringLiteral("/wp-json/vrln/v1");
// Used both to script the answer and to read back the requests received, so the two sides of a
// test cannot drift apart.
const QString kTracks = QStringLiteral("/wp-json/vrln/v1/vdj/tracks");

// The artist is fixed to "Art" unless a test overwrites it. The id given here is the bare one; the
// list's rows show it behind its origin, so "/m/1" with the default origin is expected as
// "vdj:/m/1".
Tema tema(const QString& id, const QString& titulo, Origen origen = Origen::vdj, const QString& version = {})
{
    Tema t;
    t.id = id;
    t.origen = origen;
    t.titulo = titulo;
    t.artista = QStringLiteral("Art");
    t.version = version;
    return t;
}

// A library track with a key and a tempo.
Tema pista(const QString& ruta, const QString& tono, qint64 bpm)
{
    // The title is the last part of the path: "/m/doble" gets the title "doble". The energy test
    // relies on this to read its order back as plain letters.
    Tema t = tema(ruta, ruta.section(u'/', -1));
    t.tono = tono;
    t.bpm = bpm;
    return t;
}

QStringList ids(const QList<FilaDato>& filas)
{
    QStringList r;
    for (const FilaDato& f : filas)
        r << f.id;
    return r;
}

// The community's shared playlist: the answer the test set, and which tracks are on this computer.
class ComunidadFalsa final : public ComunidadCompa
{
public:
    // Both fields are handed back as a pair whatever playlist id is asked. A test sets one of
    // them, to play a playlist that arrives or a failure with the service's own text.
    std::optional<PlaylistDJCompa> respuesta;
    std::optional<QString> error;
    // Holds bare track ids such as "/no", not row ids such as "vdj:/no", because temaDisponible
    // looks up the track's own id.
    QSet<QString> ausentes;

    QCoro::Task<bool> cargarSeguidas() override { co_return true; }
    QList<PlaylistDJCompa> seguidas() const override { return {}; }
    QCoro::Task<std::optional<QList<DJCompa>>> todosLosDJs() override { co_return std::nullopt; }
    QCoro::Task<std::optional<QList<PlaylistDJCompa>>> playlistsDe(QString) override { co_return std::nullopt; }
    QCoro::Task<std::pair<std::optional<PlaylistDJCompa>, std::optional<QString>>> playlist(qint64) override
    {
        std::pair<std::optional<PlaylistDJCompa>, std::optional<QString>> r{respuesta, error};
        co_return r;
    }
    bool temaDisponible(const Tema& t) const override { return !ausentes.contains(t.id); }
};

// Karaoke with the pool's folder open: its tracks show with the version "Karaoke".
class KaraokeFalso final : public KaraokeBuscar
{
public:
    // Answering true is what makes the list ask the pool for its karaoke folder; with no karaoke
    // connected, karaokeConTexto expects no request at all.
    bool poolListo() const override { return true; }
    Tema comoKaraoke(const Tema& tema) const override
    {
        // Works on a copy and changes the version alone, so the id and title still identify the
        // track the pool sent.
        Tema t = tema;
        t.version = QStringLiteral("Karaoke");
        return t;
    }
};

// A deck counts as loaded when it has a path. An empty key leaves the optional key unset rather
// than set to an empty text, which is the "sin key" case of the compatible tracks. The title "Ref"
// is what the expected hints quote.
DeckVDJ deck(int n, const QString& ruta, bool sonando, const QString& key = {}, double bpm = 0)
{
    DeckVDJ d;
    d.deck = n;
    d.titulo = QStringLiteral("Ref");
    d.ruta = ruta;
    d.cargado = !ruta.isEmpty();
    d.sonando = sonando;
    d.bpm = bpm;
    if (!key.isEmpty())
        d.key = key;
    return d;
}

QJsonObject pistaPool(const QString& id, const QString& titulo)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("title"), titulo}, {QStringLiteral("artist"), QStringLiteral("P")}};
}

QByteArray tracks(const QJsonArray& lista)
{
    // With an empty list this still gives a well-formed answer, an object whose "tracks" is an
    // empty array, so a test can tell "nothing found" from a failed request.
    return QJsonDocument(QJsonObject{{QStringLiteral("tracks"), lista}}).toJson(QJsonDocument::Compact);
}

QJsonObject salidaMotor(const QJsonArray& pistas)
{
    // The engine's result is JSON carried as text inside another JSON object: the inner document
    // is written out first and then stored as the string "salida". Putting the array there
    // directly would change the shape the reader has to parse.
    return QJsonObject{{QStringLiteral("salida"), QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("tracks"), pistas}})
                                                                        .toJson(QJsonDocument::Compact))}};
}

QJsonObject delMotor(const char* id, const char* titulo, bool video)
{
    // The isVideo flag decides which rows survive in the karaoke and branded folders, so each
    // scripted result states it. The texts go through fromUtf8 because they arrive as plain char
    // pointers.
    return QJsonObject{{QStringLiteral("id"), QString::fromUtf8(id)}, {QStringLiteral("title"), QString::fromUtf8(titulo)},
                       {QStringLiteral("isVideo"), video}};
}

// What one publication of the rows showed: the ids, then whether it was loading and searching more.
struct Fase
{
    QStringList ids;
    bool cargando;
    bool buscandoMas;
    // QCOMPARE needs an equality operator; the defaulted one compares the ids in order and then
    // both flags.
    friend bool operator==(const Fase&, const Fase&) = default;
};

} // namespace

namespace QTest {
// Lets a failed QCOMPARE print the phase in readable form, for example "vdj:/m/1,pool:7 cargando=0
// mas=1". It has to be declared before the first comparison of two phases, or the general template
// would already have been chosen.
template <>
inline char* toString(const Fase& f)
{
    // QTest frees the returned text with delete[], so it has to be a fresh copy. qstrdup makes
    // that copy while the temporary byte array still exists, which is until the end of this
    // expression.
    return qstrdup((f.ids.join(u',') + QStringLiteral(" cargando=") + QString::number(f.cargando)
                    + QStringLiteral(" mas=") + QString::number(f.buscandoMas))
                       .toUtf8()
                       .constData());
}
} // namespace QTest

// The central list: clicks, marks and drags, the house playlist's rows, the reference, and every
// branch of the load against the fake service, the fake engine and fake neighbours.
class TstListaCompa : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // The list is built from the objects declared above it, so it comes last here, is created last
    // in init and goes first in cleanup.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoCatalogo> m_b;
    std::unique_ptr<MotorFalso> m_motor;
    std::unique_ptr<ArrastreCompa> m_arrastre;
    std::unique_ptr<VecinosListaFalsos> m_v;
    std::unique_ptr<ListaCompa> m_lista;

    // Runs one load to its end, the pause included.
    void cargar(std::optional<NodoCompa> nodo, const QString& q)
    {
        // The load must be started before the clock moves. Its pause is measured from the moment
        // it starts, and the fake clock advances only when told to; moving it first would leave
        // the pause waiting. For a load that has no pause, the extra advance changes nothing.
        QCoro::Task<> t = m_lista->cargar(std::move(nodo), q);
        m_reloj->avanzar(ListaCompa::kPausa);
        // By default a failed check here returns from this helper alone: the test is marked as
        // failed, but the calling slot carries on with its next line.
        QVERIFY(prueba::terminar(std::move(t)));
    }
    // N rows of my playlist "0".
    void filas(int n)
    {
        // The tracks get the ids "/m/0", "/m/1" and so on, so the same index gives the same row id
        // in a later call. Calling filas(5) and then filas(3) therefore keeps the first three rows
        // and removes the last two.
        QList<Tema> temas;
        for (int i = 0; i < n; ++i)
            temas << tema(QStringLiteral("/m/") + QString::number(i), QStringLiteral("T") + QString::number(i));
        // The fake holds a single playlist, and the node "0" names it by its place. The assignment
        // replaces whatever playlists an earlier call left.
        m_v->mias = {temas};
        cargar(NodoCompa::miPlaylist(QStringLiteral("0")), QString());
        QCOMPARE(m_lista->filas().size(), n);
    }
    void pool(const QByteArray& cuerpo)
    {
        // Setting the route again replaces the earlier answer, which lets one test load twice with
        // different contents.
        m_servicio.ruta(QStringLiteral("GET"), kTracks, RespuestaFalsa::crudo(cuerpo));
    }

private Q_SLOTS:
    // Started once for all tests. Its routes and its record of requests outlive each test, which
    // is why init sets and clears them again.
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio, {"VRLNServicio", "VRLNMusica"})); }

    void init()
    {
        prueba::apuntar(m_servicio.url(), {"VRLNServicio", "VRLNMusica"});
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_b = std::make_unique<BancoCatalogo>();
        m_b->nucleo.red.alCambiarRuta(true);
        m_motor = std::make_unique<MotorFalso>();
        m_arrastre = std::make_unique<ArrastreCompa>(m_b->dl);
        m_v = std::make_unique<VecinosListaFalsos>();
        m_lista = std::make_unique<ListaCompa>(m_b->cat, *m_arrastre, m_b->nucleo.preferencias, *m_v, m_b->cuenta);
        // Fixed here so that the compatible tracks come in their ranked order in all tests but the
        // one about energy, which switches the re-ranking on for itself.
        m_lista->setOstrial(false);
        // This search route starts each test answering with a 500, so the engine rows a test
        // expects are the ones it scripts in the fake engine.
        m_servicio.ruta(QStringLiteral("POST"), QStringLiteral("/youtubei/v1/search"), RespuestaFalsa::json({}, 500));
        CancionesMusica::olvidar();
        // Tests count requests exactly, so the record is cleared after the objects are built;
        // whatever was asked while setting up does not count.
        m_servicio.olvidarRecibidas();
        // A process-wide object that a test's rebuilt members do not cover; without the reset,
        // what one test left in it would carry over into the next.
        FrenoServidor::shared().reiniciar();
    }

    void cleanup()
    {
        // The list goes first, while the neighbours, the drag helper and the catalogue it was
        // built with still exist.
        m_lista.reset();
        // Turns the event loop until all four of the shared turns are free again. Requests still
        // under way can then finish before the catalogue, the engine and the clock are destroyed
        // below, and the next test starts with no turn taken.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_v.reset();
        m_arrastre.reset();
        m_motor.reset();
        m_b.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // --- Clicks, marks and drags ------------------------------------------------------------------

    // Clicks as "index" with "S" (Shift) and "C" (Ctrl) before it; the marked rows and the selection after them.
    void clics_data()
    {
        QTest::addColumn<QStringList>("clics");
        QTest::addColumn<QList<int>>("marcadas");
        QTest::addColumn<int>("seleccion");
        QTest::newRow("clic simple") << prueba::textos({"2"}) << QList<int>{} << 2;
        // The selection is the anchor and stays at 7: Shift marks the range from it to the clicked
        // row, both ends included and in either direction, without moving it.
        QTest::newRow("Shift de 7 a 3") << prueba::textos({"7", "S3"}) << QList<int>{3, 4, 5, 6, 7} << 7;
        QTest::newRow("Shift hacia abajo") << prueba::textos({"1", "S3"}) << QList<int>{1, 2, 3} << 1;
        QTest::newRow("Shift sin selección es clic") << prueba::textos({"S3"}) << QList<int>{} << 3;
        // With no anchor there is no range, so Shift gives way to Ctrl and the row is marked. With
        // Shift alone, as in the case above, the click is a plain one.
        QTest::newRow("Shift+Ctrl sin selección marca") << prueba::textos({"SC3"}) << QList<int>{3} << 3;
        QTest::newRow("Shift gana a Ctrl") << prueba::textos({"1", "SC2"}) << QList<int>{1, 2} << 1;
        // The first Ctrl click also marks the row that was merely selected, so that going from one
        // row to several does not lose it. The selection then moves to the clicked row.
        QTest::newRow("Ctrl con selección marca las dos") << prueba::textos({"1", "C4"}) << QList<int>{1, 4} << 4;
        // After "1" and "C4" the marks are 1 and 4; "C1" takes 1 out again but still moves the
        // selection there. The selected row can therefore be one that is not marked.
        QTest::newRow("Ctrl alterna") << prueba::textos({"1", "C4", "C1"}) << QList<int>{4} << 1;
        // Nothing is selected at first, so the first click marks 4 alone and the second removes
        // it. The marks end empty while the selection stays on 4.
        QTest::newRow("Ctrl quita la última") << prueba::textos({"C4", "C4"}) << QList<int>{} << 4;
        QTest::newRow("clic simple limpia") << prueba::textos({"1", "C4", "6"}) << QList<int>{} << 6;
    }
    void clics()
    {
        QFETCH(QStringList, clics);
        QFETCH(QList<int>, marcadas);
        QFETCH(int, seleccion);
        filas(8);
        // Each click is taken by copy because the prefixes are cut off it. Shift is read before
        // Ctrl, so both together must be written "SC": in "CS3" the S would stay, toInt would fail
        // and row 0 would be clicked.
        for (QString c : clics) {
            Qt::KeyboardModifiers m;
            if (c.startsWith(u'S')) {
                m |= Qt::ShiftModifier;
                c.remove(0, 1);
            }
            if (c.startsWith(u'C')) {
                m |= Qt::ControlModifier;
                c.remove(0, 1);
            }
            m_lista->tocarFila(m_lista->filas().at(c.toInt()), m);
        }
        // Marks are kept by row id, not by position, so the expected indexes are translated
        // through the current rows.
        QSet<QString> esperadas;
        for (int i : marcadas)
            esperadas.insert(m_lista->filas().at(i).id);
        QCOMPARE(m_lista->marcadas(), esperadas);
        QCOMPARE(m_lista->seleccion()->id, m_lista->filas().at(seleccion).id);
        for (int i = 0; i < 8; ++i) {
            // With no marks, the selected row is the one reported as marked; as soon as there are
            // marks, they alone count. In "Ctrl alterna" the selection is row 1 yet marcada gives
            // true for row 4 only.
            const bool marcada = marcadas.isEmpty() ? i == seleccion : marcadas.contains(i);
            QCOMPARE(m_lista->marcada(m_lista->filas().at(i)), marcada);
        }
    }

    // A reload that removed the anchor: Shift acts as a plain click.
    void shiftConAnclaQueYaNoEsta()
    {
        // Row 4 becomes the anchor and the shorter reload removes it. Were the anchor still
        // honoured, the Shift click on row 1 would mark a range towards a row that is no longer in
        // the list.
        filas(5);
        m_lista->tocarFila(m_lista->filas().at(4), {});
        filas(3);
        m_lista->tocarFila(m_lista->filas().at(1), Qt::ShiftModifier);
        QVERIFY(m_lista->marcadas().isEmpty());
        QCOMPARE(m_lista->seleccion()->id, m_lista->filas().at(1).id);
    }

    void arrastres()
    {
        PlaylistVireluna pl;
        pl.id = QStringLiteral("casa");
        for (int i = 0; i < 4; ++i)
            pl.temas << TopItem{i, QStringLiteral("S") + QString::number(i), QStringLiteral("A"), {}};
        // A found track is filed under the playlist's id and the zero-based place in it, "casa|0".
        // Place 1 is left out on purpose: that row is shown and can be marked, but it has no track
        // to drag.
        m_v->resueltos.insert(QStringLiteral("casa|0"), tema(QStringLiteral("0"), QStringLiteral("S0"), Origen::pool));
        m_v->resueltos.insert(QStringLiteral("casa|2"), tema(QStringLiteral("2"), QStringLiteral("S2"), Origen::pool));
        m_v->resueltos.insert(QStringLiteral("casa|3"), tema(QStringLiteral("3"), QStringLiteral("S3"), Origen::pool));
        cargar(NodoCompa::playlist(pl), QString());
        const QList<FilaDato> f = m_lista->filas();
        m_lista->tocarFila(f.at(0), {});
        m_lista->tocarFila(f.at(1), Qt::ControlModifier);
        m_lista->tocarFila(f.at(2), Qt::ControlModifier);
        // Three marked, one of them still without its track.
        QCOMPARE(m_lista->cuantasArrastra(f.at(0)), 2);
        // The caller owns the returned data, hence the smart pointer. The row that was grabbed, 2,
        // becomes the current track, while the full set follows the order of the rows, so it still
        // begins with 0.
        std::unique_ptr<QMimeData> d(m_lista->arrastrar(f.at(2)));
        QCOMPARE(m_arrastre->actual()->id, QStringLiteral("2"));
        QStringList varios;
        for (const Tema& t : m_arrastre->varios())
            varios << t.id;
        QCOMPARE(varios, prueba::textos({"0", "2"}));
        // An unmarked row goes alone.
        QCOMPARE(m_lista->cuantasArrastra(f.at(3)), 1);
        d.reset(m_lista->arrastrar(f.at(3)));
        QCOMPARE(m_arrastre->actual()->id, QStringLiteral("3"));
        QVERIFY(m_arrastre->varios().isEmpty());
        // A row without a track drags nothing.
        d.reset(m_lista->arrastrar(f.at(1)));
        // Even then an object comes back, only with no formats in it, so the caller can ask it
        // without testing for null.
        QVERIFY(d->formats().isEmpty());
    }

    // The house playlist keeps the full list's positions in its ids and gains tracks as they are found.
    void filasDeLaCasa()
    {
        PlaylistVireluna pl;
        pl.id = QStringLiteral("h");
        // The number inside each item starts at 1, but the row ids use the zero-based place in the
        // list: "Despacito" is "h|0" and "Despechá" is "h|2". The second item does not match
        // "desp", and its place is skipped instead of being given to the next row.
        pl.temas = {TopItem{1, QStringLiteral("Despacito"), QStringLiteral("Fonsi"), {}}, TopItem{2, QStringLiteral("Otra"), QStringLiteral("X"), {}},
                    TopItem{3, QStringLiteral("Despechá"), QStringLiteral("Rosalía"), {}}};
        cargar(NodoCompa::playlist(pl), QStringLiteral("desp"));
        QCOMPARE(ids(m_lista->filas()), prueba::textos({"h|0", "h|2"}));
        // The rows appear at once without tracks, and the neighbour is asked to find them. The
        // list does not wait for that search before showing the playlist.
        QVERIFY(!m_lista->filas().constFirst().tema);
        QCOMPARE(m_v->resolviendo, prueba::textos({"h"}));
        QCOMPARE(m_lista->playlist()->id, QStringLiteral("h"));
        QCOMPARE(m_lista->filtroPl(), QStringLiteral("desp"));
        // The track is found after the load has ended. refrescarPlaylist then rebuilds the rows of
        // the playlist on show with its filter still applied, so the ids stay the same and just
        // the second row gains a track.
        m_v->resueltos.insert(QStringLiteral("h|2"), tema(QStringLiteral("9"), QStringLiteral("Despechá"), Origen::pool));
        m_lista->refrescarPlaylist();
        QCOMPARE(ids(m_lista->filas()), prueba::textos({"h|0", "h|2"}));
        QCOMPARE(m_lista->filas().at(1).tema->id, QStringLiteral("9"));
        // One character filters nothing.
        cargar(NodoCompa::playlist(pl), QStringLiteral("d"));
        QCOMPARE(m_lista->filas().size(), 3);
        // Without a playlist on show the rows stay as they are.
        filas(2);
        // A load of another kind of folder clears the house playlist, which leaves
        // refrescarPlaylist with nothing to rebuild.
        QVERIFY(!m_lista->playlist());
        m_lista->refrescarPlaylist();
        QCOMPARE(m_lista->filas().size(), 2);
    }

    // --- What each folder asks ---------------------------------------------------------------------

    void peticionesAlPool_data()
    {
        QTest::addColumn<NodoCompa>("nodo");
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("consulta");
        using C = NodoCompa::Caso;
        // The folders of hot and new tracks ask for 200, those of a DJ or a crate for 500. The
        // expected text is the whole query, so the order of its parameters is checked too.
        QTest::newRow("hot") << NodoCompa::de(C::hot) << QString() << QStringLiteral("limit=200&genero=@hot&app=1&access_token=a");
        // The text is trimmed before it is sent: " salsa " goes out as q=salsa.
        QTest::newRow("nuevos con texto") << NodoCompa::de(C::nuevos) << QStringLiteral(" salsa ")
                                          << QStringLiteral("limit=200&genero=@nuevos&q=salsa&app=1&access_token=a");
        // For a DJ's node the typed text is not sent to the pool: the request carries no q
        // although the load was given "salsa".
        QTest::newRow("un DJ") << NodoCompa::dj(12, QStringLiteral("ana")) << QStringLiteral("salsa") << QStringLiteral("limit=500&genero=@dj:12&app=1&access_token=a");
        QTest::newRow("un crate") << NodoCompa::crateDJ(QStringLiteral("@crate:3")) << QString() << QStringLiteral("limit=500&genero=@crate:3&app=1&access_token=a");
    }
    void peticionesAlPool()
    {
        QFETCH(NodoCompa, nodo);
        QFETCH(QString, q);
        QFETCH(QString, consulta);
        pool(tracks({}));
        cargar(nodo, q);
        const QList<PeticionRecibida> r = m_servicio.recibidasEn(kTracks);
        QCOMPARE(r.size(), 1);
        // Compared fully decoded, so that the expected values can be written with a plain @ and
        // colon whatever escaping the request used.
        QCOMPARE(r.constFirst().consulta.toString(QUrl::FullyDecoded), consulta);
    }

    void listadoAgrupado_data()
    {
        QTest::addColumn<QString>("medio");
        QTest::addColumn<QString>("enviado");
        QTest::newRow("sin ajuste: audio") << QString() << QStringLiteral("audio");
        QTest::newRow("video") << QStringLiteral("video") << QStringLiteral("video");
    }
    void listadoAgrupado()
    {
        QFETCH(QString, medio);
        QFETCH(QString, enviado);
        // In the first case the preference is left unset, not set to an empty text, so the case
        // covers the default, which is audio.
        if (!medio.isEmpty())
            m_b->nucleo.preferencias.fijar(claves::explorarMedio, medio);
        // Two groups: track 1 is "Extended" with a version "Intro", and track 3 is "Clean" with a
        // version "Extended". The word searched for thus sits on the main track of the first and
        // only on a version of the second.
        m_servicio.ruta(QStringLiteral("POST"), kBase + QStringLiteral("/app/temas"),
                        RespuestaFalsa::crudo(J("{'temas':[{'id':1,'title':'Uno','artist':'A','remix':'Extended',"
                                                "'versiones':[{'id':2,'title':'Uno','remix':'Intro'}]},"
                                                "{'id':3,'title':'Dos','artist':'B','remix':'Clean','versiones':[{'id':4,'remix':'Extended'}]}]}")));
        const Filtro f(QStringLiteral("genero"), QStringLiteral("salsa"), QStringLiteral("Salsa"));
        cargar(NodoCompa::filtro(f), QStringLiteral("extended"));
        const PeticionRecibida p = m_servicio.ultima(kBase + QStringLiteral("/app/temas"));
        // The form is a list of pairs, so order and empty values count as well. The text
        // "extended" is not among them, which shows that it never left for the service.
        QCOMPARE(p.formulario, (QList<QPair<QString, QString>>{{QStringLiteral("agrupar"), QStringLiteral("1")},
                                                               {QStringLiteral("clean"), QString()},
                                                               {QStringLiteral("genero"), QStringLiteral("salsa")},
                                                               {QStringLiteral("medio"), enviado},
                                                               {QStringLiteral("orden"), QStringLiteral("nuevo")},
                                                               {QStringLiteral("pagina"), QStringLiteral("0")}}));
        // The query narrows locally, on the main track's version only.
        QCOMPARE(ids(m_lista->filas()), prueba::textos({"pool:1"}));
        // The versions of a row are the other tracks of its group; the main track itself is not
        // counted among them.
        QCOMPARE(m_lista->filas().constFirst().versiones.size(), 1);
        // A favourite runs the same grouped listing from its stored filter. With no text both
        // groups stay, which confirms that the second one was missing above because of the query.
        cargar(NodoCompa::favorito(f), QString());
        QCOMPARE(ids(m_lista->filas()), prueba::textos({"pool:1", "pool:3"}));
    }

    void filtroLocal_data()
    {
        QTest::addColumn<QString>("q");
        QTest::addColumn<QStringList>("quedan");
        QTest::newRow("sin consulta") << QString() << prueba::textos({"a", "b", "c"});
        QTest::newRow("acentos y mayúsculas") << QStringLiteral("CORAZON") << prueba::textos({"a"});
        QTest::newRow("artista") << QStringLiteral("bad bunny") << prueba::textos({"b"});
        QTest::newRow("versión") << QStringLiteral("intro") << prueba::textos({"c"});
        // Two characters are enough to count as a query, but no word is left of them once the
        // punctuation goes. The result is then no rows, and not the unfiltered list.
        QTest::newRow("solo puntuación") << QStringLiteral("?!") << QStringList();
        // The words are looked for across title and artist together: "corazón" is in the title and
        // "rauw" in the artist, and neither field holds both.
        QTest::newRow("título y artista juntos") << QStringLiteral("corazón rauw") << prueba::textos({"a"});
    }
    void filtroLocal()
    {
        QFETCH(QString, q);
        QFETCH(QStringList, quedan);
        Tema a = tema(QStringLiteral("a"), QStringLiteral("Corazón"));
        a.artista = QStringLiteral("Rauw");
        Tema b = tema(QStringLiteral("b"), QStringLiteral("Tití"));
        b.artista = QStringLiteral("Bad Bunny");
        Tema c = tema(QStringLiteral("c"), QStringLiteral("Otra"), Origen::vdj, QStringLiteral("Intro Clean"));
        QStringList r;
        // Both functions are static and need no load, so the filter is tested on its own. The ids
        // read back are those of the tracks, without the origin the row ids carry.
        for (const FilaDato& f : ListaCompa::filtrar(ListaCompa::de({a, b, c}), q))
            r << f.tema->id;
        QCOMPARE(r, quedan);
    }

    // --- The wide search ---------------------------------------------------------------------------

    void busquedaAmplia_data()
    {
        QTest::addColumn<NodoCompa>("nodo");
        QTest::addColumn<QStringList>("final");
        using C = NodoCompa::Caso;
        // The library's rows come first in both cases. The node decides only whether the pool's or
        // the engine's rows follow them.
        QTest::newRow("pool: el pool antes del motor") << NodoCompa::de(C::pool)
                                                       << prueba::textos({"vdj:/m/1", "pool:7", "zenobra:v1"});
        QTest::newRow("djs: el motor antes del pool") << NodoCompa::de(C::djs)
                                                      << prueba::textos({"vdj:/m/1", "zenobra:v1", "pool:7"});
    }
    void busquedaAmplia()
    {
        QFETCH(NodoCompa, nodo);
        QFETCH(QStringList, final);
        m_v->biblioteca = {tema(QStringLiteral("/m/1"), QStringLiteral("Uno"))};
        // Track 8 and the engine's k1 are karaoke and are missing from all the expected phases:
        // the wide search leaves karaoke out of both sources.
        pool(tracks({pistaPool(QStringLiteral("7"), QStringLiteral("Siete")), pistaPool(QStringLiteral("8"), QStringLiteral("🎤 Karaoke"))}));
        m_motor->responder(QStringLiteral("search"), salidaMotor({delMotor("v1", "Uno (Video)", true), delMotor("k1", "Uno Karaoke", true)}));
        // Each phase as the window sees it once the load waits again.
        QList<Fase> fases;
        // The connection is queued because the rows are announced before the loading flags of the
        // same phase are settled. The slot reads the list later, from the event loop, and so sees
        // rows and flags that belong together; a direct call would record the flags of the phase
        // before.
        connect(
            m_lista.get(), &ListaCompa::filasChanged, this,
            [&] { fases << Fase{ids(m_lista->filas()), m_lista->cargando(), m_lista->buscandoMas()}; }, Qt::QueuedConnection);
        cargar(nodo, QStringLiteral("uno"));
        // The load can end without going back to the event loop, so the last queued announcement
        // may still be pending. Without this the third phase could be missing.
        QCoreApplication::processEvents();
        QCOMPARE(fases.size(), 3);
        // First the library alone, still loading. Then the pool's rows arrive, loading ends and
        // the search for more begins. Last come the engine's rows, with both flags off. For the
        // DJs' node the engine's row is inserted before the pool's, so rows already shown can move
        // down.
        QCOMPARE(fases.at(0), (Fase{prueba::textos({"vdj:/m/1"}), true, false}));
        QCOMPARE(fases.at(1), (Fase{prueba::textos({"vdj:/m/1", "pool:7"}), false, true}));
        QCOMPARE(fases.at(2), (Fase{final, false, false}));
        QVERIFY(!m_lista->cargando());
        QVERIFY(!m_lista->buscandoMas());
        QCOMPARE(m_v->busquedas, prueba::textos({"uno|todo|0|50|1"}));
        QCOMPARE(m_servicio.ultima(kTracks).consulta.toString(QUrl::FullyDecoded), QStringLiteral("limit=80&q=uno&app=1&access_token=a"));
        QCOMPARE(m_motor->llamadas(), (QList<QStringList>{{QStringLiteral("search"), QStringLiteral("uno")}}));
    }

    // The library not in use: phase 1 empties the list, and no library search is made.
    void busquedaAmpliaSinBiblioteca()
    {
        // Starts with two rows on show, so that the emptying of phase 1 can be seen as a size of 0
        // before the pool's single row arrives.
        filas(2);
        m_v->activa = false;
        pool(tracks({pistaPool(QStringLiteral("7"), QStringLiteral("Siete"))}));
        QList<int> tamanos;
        // Connected directly, unlike the test before: here the size at each announcement matters,
        // not the flags.
        connect(m_lista.get(), &ListaCompa::filasChanged, this, [&] { tamanos << int(m_lista->filas().size()); });
        // Having no node at all still runs the wide search when the text is long enough.
        cargar(std::nullopt, QStringLiteral("siete"));
        QCOMPARE(tamanos, (QList<int>{0, 1}));
        QVERIFY(m_v->busquedas.isEmpty());
    }

    // A text is asked of a source only after 0.3 s unchanged, and only with two characters or more.
    void pausaDesdeDosCaracteres()
    {
        pool(tracks({}));
        QSignalSpy cargando(m_lista.get(), &ListaCompa::cargandoChanged);
        QCoro::Task<> t = m_lista->cargar(NodoCompa::de(NodoCompa::Caso::hot), QStringLiteral("\tab "));
        // One millisecond short of the pause nothing may have happened: no request, and no loading
        // flag either, so the list does not flicker while someone types.
        m_reloj->avanzar(std::chrono::milliseconds(299));
        QVERIFY(m_servicio.recibidasEn(kTracks).isEmpty());
        QVERIFY(cargando.isEmpty());
        // This last step completes the 300 ms. Moving the fake clock resumes the waiting load at
        // once, so the flag can be checked before the event loop runs.
        m_reloj->avanzar(std::chrono::milliseconds(1));
        QVERIFY(!cargando.isEmpty());
        QVERIFY(prueba::terminar(std::move(t)));
        QCOMPARE(m_servicio.ultima(kTracks).consulta.queryItemValue(QStringLiteral("q")), QStringLiteral("ab"));
        // One character (an accented letter counts once) goes without a pause, and is no query.
        m_servicio.olvidarRecibidas();
        // An e followed by a combining accent is two code units but one character. Counted by
        // length it would be a query with a pause, and since the clock is not moved here, the load
        // would not end.
        QVERIFY(prueba::terminar(m_lista->cargar(NodoCompa::de(NodoCompa::Caso::hot), QStringLiteral("e\u0301"))));
        // The folder itself is still asked, just without a text: a single character counts as no
        // query rather than stopping the load.
        QVERIFY(!m_servicio.ultima(kTracks).consulta.hasQueryItem(QStringLiteral("q")));
    }

    void unCaracterNoPreguntaANadie_data()
    {
        QTest::addColumn<bool>("conNodo");
        QTest::addColumn<QString>("pista");
        // Both cases end empty and differ in the hint alone, since with no node there is no folder
        // to open.
        QTest::newRow("sin nodo") << false << QStringLiteral("Usa la barra de búsqueda para buscar");
        QTest::newRow("con nodo") << true << QStringLiteral("Abre una carpeta o usa la barra de búsqueda");
    }
    void unCaracterNoPreguntaANadie()
    {
        QFETCH(bool, conNodo);
        QFETCH(QString, pista);
        // The two rows prove that the list is cleared, and was not simply empty from the start.
        filas(2);
        // The cast gives both branches of the conditional a common type; a bare node and nullopt
        // have none. The clock is not advanced because a single character brings no pause.
        QVERIFY(prueba::terminar(m_lista->cargar(conNodo ? std::optional<NodoCompa>(NodoCompa::de(NodoCompa::Caso::pool)) : std::nullopt,
                                                 QStringLiteral("é"))));
        QVERIFY(m_lista->filas().isEmpty());
        QCOMPARE(m_lista->pista(), pista);
        QVERIFY(m_servicio.recibidasEn(kTracks).isEmpty());
        QVERIFY(m_motor->llamadas().isEmpty());
        QCOMPARE(m_v->busquedas.size(), 0);
        QVERIFY(!m_lista->cargando());
    }

    // --- Karaoke and the branded libraries --------------------------------------------------------

    void karaokeConTexto()
    {
        m_v->biblioteca = {tema(QStringLiteral("/k/1"), QStringLiteral("Uno karaoke"))};
        // The second result is karaoke too, but an audio: the folder keeps videos only, so a1 does
        // not reach the rows.
        m_motor->responder(QStringLiteral("search"), salidaMotor({delMotor("v1", "Uno (Karaoke Version)", true), delMotor("a1", "Uno karaoke audio", false)}));
        // Unlike the wide search, the list keeps loading while the engine is searched.
        QList<bool> cargandoAlBuscarMas;
        // Reads the loading flag at the very moment the second search starts, hence the direct
        // connection. The comparison below also fails if that search starts more than once.
        connect(m_lista.get(), &ListaCompa::buscandoMasChanged, this, [&] {
            if (m_lista->buscandoMas())
                cargandoAlBuscarMas << m_lista->cargando();
        });
        cargar(NodoCompa::de(NodoCompa::Caso::karaoke), QStringLiteral("uno"));
        QCOMPARE(cargandoAlBuscarMas, QList<bool>{true});
        QCOMPARE(m_v->busquedas, prueba::textos({"uno|karaoke|0|60|0"}));
        // The engine gets the word "karaoke" in front of the text, while the library receives the
        // text alone and the karaoke filter beside it.
        QCOMPARE(m_motor->llamadas(), (QList<QStringList>{{QStringLiteral("search"), QStringLiteral("karaoke uno")}}));
        // Without karaoke built the pool's karaoke folder is not asked.
        QVERIFY(m_servicio.recibidasEn(kTracks).isEmpty());
        QCOMPARE(ids(m_lista->filas()), prueba::textos({"vdj:/k/1", "zenobra:v1"}));
        QVERIFY(!m_lista->buscandoMas());
        QVERIFY(!m_lista->cargando());
    }

    void karaokeSinTexto()
    {
        cargar(NodoCompa::de(NodoCompa::Caso::karaoke), QString());
        // With no text the folder lists the library's karaoke, up to 150 instead of the 60 of a
        // search.
        QCOMPARE(m_v->busquedas, prueba::textos({"|karaoke|0|150|0"}));
        QCOMPARE(m_lista->pista(), QStringLiteral("Escribe qué quieren cantar (no hace falta poner «karaoke»)"));
    }

    // With the pool's karaoke folder: up to 150 of it without a text, 60 with one, in karaoke form,
    // after the library's karaoke tracks and before the engine's karaoke videos.
    void karaokeDelPool_data()
    {
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QStringList>("filas");
        QTest::newRow("sin texto") << QString() << QStringLiteral("limit=150&genero=@karall&app=1&access_token=a")
                                   << prueba::textos({"vdj:/k/1", "pool:5"});
        QTest::newRow("con texto") << QStringLiteral("uno") << QStringLiteral("limit=60&genero=@karall&q=uno&app=1&access_token=a")
                                   << prueba::textos({"vdj:/k/1", "pool:5", "zenobra:v1"});
    }
    void karaokeDelPool()
    {
        QFETCH(QString, q);
        QFETCH(QString, consulta);
        QFETCH(QStringList, filas);
        // A local object that the list only points to, so it has to live for as long as it is
        // connected.
        KaraokeFalso karaoke;
        m_lista->karaoke.conectar(&karaoke);
        m_v->biblioteca = {tema(QStringLiteral("/k/1"), QStringLiteral("Uno"))};
        // The same kind of title that the wide search drops is wanted here, so the pool's track
        // takes its place after the library's.
        pool(tracks({pistaPool(QStringLiteral("5"), QStringLiteral("🎤 Uno"))}));
        m_motor->responder(QStringLiteral("search"), salidaMotor({delMotor("v1", "Uno (Karaoke Version)", true)}));
        cargar(NodoCompa::de(NodoCompa::Caso::karaoke), q);
        QCOMPARE(m_servicio.ultima(kTracks).consulta.toString(QUrl::FullyDecoded), consulta);
        QCOMPARE(ids(m_lista->filas()), filas);
        // Row 1 is the pool's track after comoKaraoke. With a text there is a third row, the
        // engine's video, and it shows the same version.
        QCOMPARE(m_lista->filas().at(1).tema->version, QStringLiteral("Karaoke"));
        if (!q.isEmpty())
            QCOMPARE(m_lista->filas().at(2).tema->version, QStringLiteral("Karaoke"));
        QVERIFY(!m_lista->cargando());
        // The list lives until cleanup but the karaoke object ends with this slot, so the link is
        // cut first.
        m_lista->karaoke.conectar(nullptr);
    }

    void marcasPropias_data()
    {
        QTest::addColumn<bool>("fonarium");
        QTest::addColumn<QStringList>("quedan");
        QTest::newRow("fonarium: solo audio") << true << prueba::textos({"zenobra:a1"});
        // k1 is a video as well, yet the video folder expects v1 alone: karaoke is left out of it.
        // The audio folder drops both videos by their flag.
        QTest::newRow("cinarium: solo video") << false << prueba::textos({"zenobra:v1"});
    }
    void marcasPropias()
    {
        QFETCH(bool, fonarium);
        QFETCH(QStringList, quedan);
        m_motor->responder(QStringLiteral("search"),
                           salidaMotor({delMotor("a1", "Uno (Official Audio)", false), delMotor("v1", "Uno (Video)", true),
                                        delMotor("k1", "Uno (Karaoke Version)", true)}));
        cargar(NodoCompa::de(fonarium ? NodoCompa::Caso::fonarium : NodoCompa::Caso::cinarium), QStringLiteral("uno"));
        QCOMPARE(ids(m_lista->filas()), quedan);
    }

    // --- My VirtualDJ ---------------------------------------------------------------------------------

    void miVirtualDJ_data()
    {
        QTest::addColumn<int>("tamano");
        QTest::addColumn<int>("coincidencias");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("q");
        QTest::addColumn<int>("filas");
        // In this column -1 stands for "no total": the list keeps the total as an optional, and
        // the test reads it with value_or(-1).
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("pista");
        // The rows stop at 1,000 while the total tells how many matched, 1,200. The total is set
        // only when some rows were left out.
        QTest::newRow("1.200 coincidencias") << 1200 << -1 << QString() << QString() << 1000 << qint64(1200) << QStringLiteral("Nada aquí.");
        // Exactly 1,000 matches fill the limit with none left out, so no total is set. The single
        // character is passed on to the library search, but the hint does not quote it.
        QTest::newRow("justo 1.000") << 1000 << -1 << QString() << QStringLiteral("a") << 1000 << qint64(-1) << QStringLiteral("Nada aquí.");
        QTest::newRow("vídeo sin nada") << 0 << -1 << QStringLiteral("video") << QString() << 0 << qint64(-1) << QStringLiteral("Nada con ese filtro.");
        QTest::newRow("filtro desconocido es todo") << 0 << -1 << QStringLiteral("raro") << QString() << 0 << qint64(-1) << QStringLiteral("Nada aquí.");
        QTest::newRow("consulta sin nada") << 0 << -1 << QString() << QStringLiteral("zzz") << 0 << qint64(-1) << QStringLiteral("Nada con «zzz» aquí.");
    }
    void miVirtualDJ()
    {
        QFETCH(int, tamano);
        QFETCH(int, coincidencias);
        QFETCH(QString, filtro);
        QFETCH(QString, q);
        QFETCH(int, filas);
        QFETCH(qint64, total);
        QFETCH(QString, pista);
        for (int i = 0; i < tamano; ++i)
            m_v->biblioteca << tema(QStringLiteral("/m/") + QString::number(i), QStringLiteral("T"));
        m_v->coincidencias = coincidencias;
        if (!filtro.isEmpty())
            m_b->nucleo.preferencias.fijar(claves::compaMiVDJFiltro, filtro);
        cargar(NodoCompa::de(NodoCompa::Caso::miVDJ), q);
        QCOMPARE(m_lista->filas().size(), filas);
        QCOMPARE(m_lista->total().value_or(-1), total);
        QCOMPARE(m_lista->pista(), pista);
        const QString f = filtro == QStringLiteral("video") ? filtro : QStringLiteral("todo");
        QCOMPARE(m_v->busquedas, QStringList{q + u'|' + f + QStringLiteral("|0|1000|0")});
    }

    // --- Hints --------------------------------------------------------------------------------------------

    void pistas_data()
    {
        QTest::addColumn<NodoCompa>("nodo");
        QTest::addColumn<QString>("q");
        QTest::addColumn<bool>("biblioteca");
        QTest::addColumn<QString>("pista");
        using C = NodoCompa::Caso;
        // All cases end with no rows. What varies is the source of the hint: the kind of folder,
        // whether there is a text, and whether the library is in use.
        QTest::newRow("fonarium sin texto") << NodoCompa::de(C::fonarium) << QString() << true << QStringLiteral("Usa la barra de búsqueda para buscar");
        QTest::newRow("mi VirtualDJ sin biblioteca") << NodoCompa::de(C::miVDJ) << QString() << false
                                                     << QStringLiteral("Abre «Mi VirtualDJ» en la app completa una vez para leer tu biblioteca.");
        QTest::newRow("compatibles sin biblioteca") << NodoCompa::de(C::compatibles) << QString() << false
                                                    << QStringLiteral("Abre «Mi VirtualDJ» en la app completa una vez para leer tu biblioteca.");
        QTest::newRow("compatibles sin referencia") << NodoCompa::de(C::compatibles) << QString() << true
                                                    << QStringLiteral("Pon a sonar un tema en VirtualDJ y aquí salen los de tu biblioteca que pegan con él: la misma key o una vecina, y un BPM parecido.");
        QTest::newRow("mis playlists sin texto") << NodoCompa::de(C::misPlaylists) << QString() << true
                                                 << QStringLiteral("Abre una de tus playlists o usa la barra de búsqueda");
        // An id that names none of the playlists gives the same hint as a playlist that exists and
        // is empty.
        QTest::newRow("mi playlist vacía") << NodoCompa::miPlaylist(QStringLiteral("no-existe")) << QString() << true
                                           << QStringLiteral("Vacía: añade con clic derecho → «Añadir a playlist» o arrastrando aquí");
        QTest::newRow("me gusta vacío") << NodoCompa::de(C::meGusta) << QString() << true
                                        << QStringLiteral("Nada en Me gusta todavía: dale ♡ a una canción (o L).");
        // A text of two characters or more outranks the folder's own hint, so the empty playlist
        // says what was searched instead of how to add tracks.
        QTest::newRow("mi playlist vacía con texto") << NodoCompa::miPlaylist(QStringLiteral("x")) << QStringLiteral("zz") << true
                                                     << QStringLiteral("Nada con «zz» aquí.");
        QTest::newRow("un DJ sin temas") << NodoCompa::dj(4, QString()) << QString() << true << QStringLiteral("Abre una de sus playlists con el +");
        // No community is connected in this test, so there is nobody to ask, and the load reports
        // that it could not open the playlist.
        QTest::newRow("playlist de DJ sin la comunidad") << NodoCompa::djPlaylist(4) << QString() << true << QStringLiteral("No se pudo abrir la playlist");
        QTest::newRow("crate vacío") << NodoCompa::crateDJ(QStringLiteral("@crate:1")) << QString() << true << QStringLiteral("Nada por aquí.");
        QTest::newRow("hot vacío con texto") << NodoCompa::de(C::hot) << QStringLiteral("abc") << true << QStringLiteral("Nada con «abc» aquí.");
    }
    void pistas()
    {
        QFETCH(NodoCompa, nodo);
        QFETCH(QString, q);
        QFETCH(bool, biblioteca);
        QFETCH(QString, pista);
        // Must be set before the load, which decides by it whether to search the library or to
        // explain how to get it read.
        m_v->activa = biblioteca;
        pool(tracks({}));
        cargar(nodo, q);
        QVERIFY(m_lista->filas().isEmpty());
        QCOMPARE(m_lista->pista(), pista);
        QVERIFY(!m_lista->cargando());
    }

    // A load that finds rows leaves the hint an earlier load wrote.
    void pistaQueSeQueda()
    {
        pool(tracks({}));
        cargar(NodoCompa::de(NodoCompa::Caso::hot), QString());
        QCOMPARE(m_lista->pista(), QStringLiteral("Nada por aquí."));
        pool(tracks({pistaPool(QStringLiteral("1"), QStringLiteral("Uno"))}));
        cargar(NodoCompa::de(NodoCompa::Caso::nuevos), QString());
        QCOMPARE(m_lista->filas().size(), 1);
        // Harmless to look at while there are rows, but a check on the hint after a successful
        // load may see old text. The folders of my VirtualDJ and of compatible tracks differ:
        // their tests expect a new hint even when rows are found.
        QCOMPARE(m_lista->pista(), QStringLiteral("Nada por aquí."));
    }

    // One row per track across my playlists, at its first place, with its last record.
    void buscarEnMisPlaylists()
    {
        Tema a = tema(QStringLiteral("/a"), QStringLiteral("Salsa A"));
        Tema b = tema(QStringLiteral("/b"), QStringLiteral("Salsa B"));
        Tema a2 = a;
        // The same track id with another tempo, so the test can tell which of the two records was
        // kept.
        a2.bpm = 99;
        // "/a" comes up in both playlists and "/c" does not match "salsa". The result keeps the
        // first place of "/a", ahead of "/b", but the record with 99 from the second playlist.
        m_v->mias = {{a, b}, {tema(QStringLiteral("/c"), QStringLiteral("Otra")), a2}};
        cargar(NodoCompa::de(NodoCompa::Caso::misPlaylists), QStringLiteral("salsa"));
        QCOMPARE(ids(m_lista->filas()), prueba::textos({"vdj:/a", "vdj:/b"}));
        QCOMPARE(m_lista->filas().constFirst().tema->bpm, 99);
    }

    void playlistDeUnDJ_data()
    {
        QTest::addColumn<bool>("llega");
        // A "-" here is a marker for the test and not a query: it makes both tracks absent, and
        // the load then runs with an empty text.
        QTest::addColumn<QString>("q");
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("pista");
        QTest::newRow("llega, uno falta en este equipo") << true << QString() << prueba::textos({"vdj:/si"}) << QStringLiteral("Boda · Ana")
                                                         << QStringLiteral("Usa la barra de búsqueda para buscar");
        QTest::newRow("llega, todos faltan") << true << QStringLiteral("-") << QStringList() << QStringLiteral("Boda · Ana")
                                             << QStringLiteral("Nada de esta playlist está en Vireluna.");
        QTest::newRow("falla: el texto del servicio") << false << QString() << QStringList() << QStringLiteral("-")
                                                      << QStringLiteral("Esa playlist ya no está");
        // With a text the common hint wins over the error the service sent, as it does over the
        // hints of the other folders.
        QTest::newRow("falla con consulta: la pista común") << false << QStringLiteral("abc") << QStringList() << QStringLiteral("-")
                                                            << QStringLiteral("Nada con «abc» aquí.");
    }
    void playlistDeUnDJ()
    {
        QFETCH(bool, llega);
        QFETCH(QString, q);
        QFETCH(QStringList, filas);
        QFETCH(QString, titulo);
        QFETCH(QString, pista);
        ComunidadFalsa comunidad;
        if (llega)
            comunidad.respuesta = PlaylistDJCompa{5, QStringLiteral("Boda"), 2, QStringLiteral("Ana"),
                                                  QList<Tema>{tema(QStringLiteral("/si"), QStringLiteral("Sí")), tema(QStringLiteral("/no"), QStringLiteral("No"))}};
        else
            comunidad.error = QStringLiteral("Esa playlist ya no está");
        // Of the two tracks, "/no" is absent from this computer, so the playlist arrives with one
        // row fewer than it was sent with.
        comunidad.ausentes = {QStringLiteral("/no")};
        if (q == QStringLiteral("-"))
            comunidad.ausentes.insert(QStringLiteral("/si"));
        m_lista->comunidad.conectar(&comunidad);
        cargar(NodoCompa::djPlaylist(5), q == QStringLiteral("-") ? QString() : q);
        QCOMPARE(ids(m_lista->filas()), filas);
        QCOMPARE(m_lista->tituloDJ().value_or(QStringLiteral("-")), titulo);
        QCOMPARE(m_lista->pista(), pista);
        // The community object is a local of this slot and the list outlives it, so it is
        // disconnected before it ends.
        m_lista->comunidad.conectar(nullptr);
    }

    // The crate's title from the catalogue: its name and its DJ; empty when both are, none when unknown.
    void tituloDeUnCrate_data()
    {
        QTest::addColumn<QString>("crate");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("nombre y DJ") << QStringLiteral("@crate:1") << QStringLiteral("Mix · Zeta");
        // A known crate with neither name nor DJ has a title, an empty one. That differs from a
        // crate the catalogue does not know, which has no title; the test shows that one as "-".
        QTest::newRow("sin nombre ni DJ") << QStringLiteral("@crate:2") << QString();
        QTest::newRow("fuera del catálogo") << QStringLiteral("@crate:9") << QStringLiteral("-");
    }
    void tituloDeUnCrate()
    {
        QFETCH(QString, crate);
        QFETCH(QString, titulo);
        m_servicio.ruta(QStringLiteral("GET"), kBase + QStringLiteral("/vdj/folders"),
                        RespuestaFalsa::crudo(J("{'folders':[{'id':'@crate:1','name':'Mix','dj':'Zeta','dj_id':5},{'id':'@crate:2','name':''}]}")));
        // The title comes from the folders already loaded in the catalogue and not from the
        // crate's own answer, so they have to be there before the crate is opened.
        QVERIFY(prueba::terminar(m_b->cat.cargarCarpetas()));
        pool(tracks({pistaPool(QStringLiteral("1"), QStringLiteral("Uno"))}));
        cargar(NodoCompa::crateDJ(crate), QString());
        QCOMPARE(ids(m_lista->filas()), prueba::textos({"pool:1"}));
        QCOMPARE(m_lista->tituloDJ().value_or(QStringLiteral("-")), titulo);
    }

    // --- Compatibles ----------------------------------------------------------------------------------------

    void compatibles()
    {
        m_v->estado = EstadoVDJ{};
        // Deck 1 is both the master and playing, so it is the reference. Deck 2 is stopped, yet
        // its track must not be offered either, because it is already loaded.
        m_v->estado->master = 1;
        m_v->estado->decks = {deck(1, QStringLiteral("/Música/Ref.MP3"), true, QStringLiteral("Am"), 128), deck(2, QStringLiteral("/m/OTRO.mp3"), false)};
        // The reference is 8A (written "Am") at 128. The first two are dropped as tracks on a
        // deck, paths being compared without regard to case; "choque" falls by its key and "borde"
        // by its tempo, 8/128 = 0.0625 against a limit of 0.06.
        m_v->compatiblesRespuesta = {
            pista(QStringLiteral("/música/ref.mp3"), QStringLiteral("8A"), 128),   // the reference itself, in another case
            pista(QStringLiteral("/m/otro.MP3"), QStringLiteral("8A"), 128),      // on deck 2
            pista(QStringLiteral("/m/vecina"), QStringLiteral("9A"), 128),        // relation 1
            pista(QStringLiteral("/m/lejos"), QStringLiteral("8A"), 135),         // relation 0, farther
            pista(QStringLiteral("/m/igual1"), QStringLiteral("Am"), 129),        // relation 0
            pista(QStringLiteral("/m/igual2"), QStringLiteral("8A"), 127),        // same distance: library order
            pista(QStringLiteral("/m/choque"), QStringLiteral("3B"), 128),        // no relation
            pista(QStringLiteral("/m/borde"), QStringLiteral("8B"), 120),         // 120 is 0.0625 away
            pista(QStringLiteral("/m/doble"), QStringLiteral("8A"), 64),          // half tempo, distance 0
        };
        cargar(NodoCompa::de(NodoCompa::Caso::compatibles), QString());
        // The library is asked with the reference's tempo and the tolerance. The list then applies
        // its own rules to the answer, since the fake also returns tracks outside the limit.
        QCOMPARE(m_v->compatiblesPedidos, (QList<double>{128, 0.06}));
        // The key relation orders first and the tempo distance second. "doble" at 64 counts as
        // 128, distance 0; the two "igual" are both 1/128 away and keep the library's order;
        // "lejos" is 7/128 away. "vecina" has distance 0 but comes last because its relation is 1.
        QCOMPARE(ids(m_lista->filas()), prueba::textos({"vdj:/m/doble", "vdj:/m/igual1", "vdj:/m/igual2", "vdj:/m/lejos", "vdj:/m/vecina"}));
        QCOMPARE(m_lista->compat()->deck, 1);
        // The signature joins the path in lower case, the key in Camelot form and the tempo, so
        // "Am" and "8A" give the same one.
        QCOMPARE(m_lista->firmaCompat(), QStringLiteral("/música/ref.mp3|8A|128"));
        QCOMPARE(m_lista->sugerido(), std::optional<QString>(QStringLiteral("vdj:/m/doble")));
        QCOMPARE(m_lista->pista(), QStringLiteral("Nada en tu VirtualDJ pega con «Ref» (8A · 128.0 BPM)."));
        // With a query: narrowed, no suggestion.
        cargar(NodoCompa::de(NodoCompa::Caso::compatibles), QStringLiteral("igual"));
        QCOMPARE(ids(m_lista->filas()), prueba::textos({"vdj:/m/igual1", "vdj:/m/igual2"}));
        QVERIFY(!m_lista->sugerido());
        QCOMPARE(m_lista->pista(), QStringLiteral("Nada con «igual» aquí."));
    }

    void compatiblesSugeridoYTope()
    {
        m_v->estado = EstadoVDJ{};
        // A stopped deck with no master named still serves as the reference. Its tempo is compared
        // as it is, and only the hint rounds it, from 127.96 to 128.0.
        m_v->estado->decks = {deck(1, QStringLiteral("/r"), false, QStringLiteral("1A"), 127.96)};
        for (int i = 0; i < 301; ++i)
            m_v->compatiblesRespuesta << pista(QStringLiteral("/m/") + QString::number(i), QStringLiteral("1A"), 128);
        cargar(NodoCompa::de(NodoCompa::Caso::compatibles), QString());
        // All 301 candidates tie in key and tempo, so they keep the library's order: rows 0 to 299
        // stay and the last one is cut. The suggestion is the first row.
        QCOMPARE(m_lista->filas().size(), 300);
        QCOMPARE(m_lista->filas().constLast().id, QStringLiteral("vdj:/m/299"));
        QCOMPARE(m_lista->sugerido(), std::optional<QString>(QStringLiteral("vdj:/m/0")));
        QCOMPARE(m_lista->pista(), QStringLiteral("Nada en tu VirtualDJ pega con «Ref» (1A · 128.0 BPM)."));
    }

    // The tolerance's boundary: a distance equal to it stays in.
    void compatiblesEnElBorde()
    {
        m_v->estado = EstadoVDJ{};
        m_v->estado->decks = {deck(1, QStringLiteral("/r"), true, QStringLiteral("1A"), 100)};
        // From a reference of 100, a tempo of 106 is 6/100 away, exactly the tolerance, and 107 is
        // over it. The way the distance is computed matters: 1.06 - 1 comes out slightly above
        // 0.06 in floating point and would drop the first track.
        m_v->compatiblesRespuesta = {pista(QStringLiteral("/m/dentro"), QStringLiteral("1A"), 106), pista(QStringLiteral("/m/fuera"), QStringLiteral("1A"), 107)};
        cargar(NodoCompa::de(NodoCompa::Caso::compatibles), QString());
        QCOMPARE(ids(m_lista->filas()), prueba::textos({"vdj:/m/dentro"}));
    }

    void compatiblesSinKeyOTempo_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("bpm");
        // Any one of these is enough to rule the search out: a tempo of 0, a missing key, or a key
        // text that cannot be turned into a Camelot one.
        QTest::newRow("tempo 0") << QStringLiteral("8A") << 0.0;
        QTest::newRow("sin key") << QString() << 120.0;
        QTest::newRow("key que no es Camelot") << QStringLiteral("Xyz") << 120.0;
    }
    void compatiblesSinKeyOTempo()
    {
        QFETCH(QString, key);
        QFETCH(double, bpm);
        filas(2);
        m_v->estado = EstadoVDJ{};
        m_v->estado->decks = {deck(1, QStringLiteral("/r"), true, key, bpm)};
        cargar(NodoCompa::de(NodoCompa::Caso::compatibles), QString());
        QVERIFY(m_lista->filas().isEmpty());
        // There is no usable reference and the library is not asked, but the signature is still
        // published. It identifies the deck's state as seen by this load even though nothing could
        // be compared with it.
        QVERIFY(!m_lista->compat());
        QVERIFY(m_v->compatiblesPedidos.isEmpty());
        QCOMPARE(m_lista->firmaCompat(), refCompat(m_v->estado)->firma());
        QCOMPARE(m_lista->pista(), QStringLiteral("VirtualDJ todavía no sabe la key o el BPM de «Ref». Analízalo en VirtualDJ y vuelve aquí."));
    }

    // The fields are told in the order the views rely on.
    void compatiblesPublicanEnOrden()
    {
        m_v->estado = EstadoVDJ{};
        m_v->estado->decks = {deck(1, QStringLiteral("/r"), true, QStringLiteral("1A"), 100)};
        m_v->compatiblesRespuesta = {pista(QStringLiteral("/m/a"), QStringLiteral("1A"), 100)};
        QStringList orden;
        connect(m_lista.get(), &ListaCompa::compatChanged, this, [&] { orden << QStringLiteral("compat"); });
        connect(m_lista.get(), &ListaCompa::filasChanged, this, [&] { orden << QStringLiteral("filas"); });
        connect(m_lista.get(), &ListaCompa::sugeridoChanged, this, [&] { orden << QStringLiteral("sugerido"); });
        connect(m_lista.get(), &ListaCompa::pistaChanged, this, [&] { orden << QStringLiteral("pista"); });
        connect(m_lista.get(), &ListaCompa::cargandoChanged, this, [&] { orden << QStringLiteral("cargando"); });
        cargar(NodoCompa::de(NodoCompa::Caso::compatibles), QString());
        // The loading flag goes on before everything and off after everything. A view that reacts
        // to its last change therefore finds the reference, the rows, the suggestion and the hint
        // already in place.
        QCOMPARE(orden, prueba::textos({"cargando", "compat", "filas", "sugerido", "pista", "cargando"}));
    }

    // The set-building edition re-ranks the compatible tracks by how well each follows the reference
    // with the wanted energy movement; a reference without a measured energy keeps the ranked order.
    void compatiblesPorEnergia_data()
    {
        QTest::addColumn<int>("movimiento");
        QTest::addColumn<qint64>("energia");
        QTest::addColumn<QStringList>("orden");
        // The reference has energy 5 and the candidates A 2, B 6, C 8 and D none. Staying level
        // favours B, one step away; A and C are both three away and keep the library's order; D,
        // with no energy, falls between near and far.
        QTest::newRow("mantener") << 0 << qint64(5) << prueba::textos({"B", "D", "A", "C"});
        QTest::newRow("7 cuenta como mantener") << 7 << qint64(5) << prueba::textos({"B", "D", "A", "C"});
        // Going up puts the small rise, B, before the large one, C. A lies below the reference and
        // ends after even D, whose energy is not known.
        QTest::newRow("subir") << 1 << qint64(5) << prueba::textos({"B", "C", "D", "A"});
        QTest::newRow("bajar") << -1 << qint64(5) << prueba::textos({"A", "B", "D", "C"});
        // An energy of 0 means not measured. The wanted movement is then ignored and the ranked
        // order stays, which here is the library's.
        QTest::newRow("referencia sin energía") << 1 << qint64(0) << prueba::textos({"A", "B", "C", "D"});
    }
    void compatiblesPorEnergia()
    {
        QFETCH(int, movimiento);
        QFETCH(qint64, energia);
        QFETCH(QStringList, orden);
        m_lista->setOstrial(true);
        m_b->nucleo.preferencias.fijar(claves::sigmixMovimiento, qint64(movimiento));
        m_v->estado = EstadoVDJ{};
        m_v->estado->decks = {deck(1, QStringLiteral("/r"), true, QStringLiteral("8A"), 127.96)};
        // The reference's energy is looked up by the path of its track through the neighbours,
        // because the deck itself carries none.
        m_v->energias.insert(QStringLiteral("/r"), energia);
        const QList<std::pair<const char*, std::optional<qint64>>> candidatos{{"A", 2}, {"B", 6}, {"C", 8}, {"D", std::nullopt}};
        for (const auto& [nombre, e] : candidatos) {
            // All candidates share key and tempo, so the ranking before ties completely and the
            // energy alone explains the final order.
            Tema t = pista(QStringLiteral("/m/") + QString::fromLatin1(nombre), QStringLiteral("8A"), 128);
            t.energia = e;
            m_v->compatiblesRespuesta << t;
        }
        cargar(NodoCompa::de(NodoCompa::Caso::compatibles), QString());
        QStringList r;
        for (const FilaDato& f : m_lista->filas())
            r << f.tema->titulo;
        QCOMPARE(r, orden);
        QCOMPARE(m_lista->compatEnergia(), energia);
    }

    // --- Superseded loads ------------------------------------------------------------------------------------

    // A slow load of the folder left before never replaces the rows of the folder chosen now.
    void soloPublicaLaMasNueva()
    {
        RespuestaFalsa lenta = RespuestaFalsa::crudo(tracks({pistaPool(QStringLiteral("1"), QStringLiteral("Vieja"))}));
        // The service keeps this answer back until soltarRetenidas, which makes the older load
        // finish after the newer one without depending on real time.
        lenta.retener = true;
        m_servicio.ruta(QStringLiteral("GET"), kTracks, lenta);
        m_v->mias = {{tema(QStringLiteral("/n"), QStringLiteral("Nueva"))}};
        QCoro::Task<> vieja = m_lista->cargar(NodoCompa::de(NodoCompa::Caso::hot), QString());
        // Waits until the request has really reached the service. Started too early, the second
        // load could overtake one that had not asked yet, and the late answer would go untested.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QVERIFY(m_lista->cargando());
        QCoro::Task<> nueva = m_lista->cargar(NodoCompa::miPlaylist(QStringLiteral("0")), QString());
        QVERIFY(prueba::terminar(std::move(nueva)));
        QCOMPARE(ids(m_lista->filas()), prueba::textos({"vdj:/n"}));
        // The flag belongs to the newest load: it goes off here although the older one is still
        // waiting for its answer.
        QVERIFY(!m_lista->cargando());
        // The spies are created after the new load has ended, so anything they count can come only
        // from the old one.
        QSignalSpy filas(m_lista.get(), &ListaCompa::filasChanged);
        QSignalSpy cargando(m_lista.get(), &ListaCompa::cargandoChanged);
        m_servicio.soltarRetenidas();
        QVERIFY(prueba::terminar(std::move(vieja)));
        QCOMPARE(ids(m_lista->filas()), prueba::textos({"vdj:/n"}));
        QCOMPARE(filas.size(), 0);
        QCOMPARE(cargando.size(), 0);
    }

    // A second change within the pause: the first asks nothing, its resets stay, it publishes nothing.
    void cambioDuranteLaPausa()
    {
        filas(3);
        m_lista->tocarFila(m_lista->filas().at(0), {});
        m_lista->tocarFila(m_lista->filas().at(1), Qt::ControlModifier);
        pool(tracks({}));
        QCoro::Task<> primera = m_lista->cargar(NodoCompa::de(NodoCompa::Caso::hot), QStringLiteral("ab"));
        // The marks are cleared as soon as the load is called, before its pause, so superseding
        // the load does not bring them back.
        QVERIFY(m_lista->marcadas().isEmpty());
        // The first load is due at 300 ms and the second, started at 100, at 400. The next advance
        // reaches both at once, so the first does wake up and has to notice by itself that it is
        // no longer the newest.
        m_reloj->avanzar(std::chrono::milliseconds(100));
        QCoro::Task<> segunda = m_lista->cargar(NodoCompa::de(NodoCompa::Caso::hot), QStringLiteral("abc"));
        m_reloj->avanzar(ListaCompa::kPausa);
        QVERIFY(prueba::terminar(std::move(primera)));
        QVERIFY(prueba::terminar(std::move(segunda)));
        const QList<PeticionRecibida> r = m_servicio.recibidasEn(kTracks);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.constFirst().consulta.queryItemValue(QStringLiteral("q")), QStringLiteral("abc"));
        // Only the marks are reset by a load; the selected row survives both calls even though the
        // new folder is empty.
        QVERIFY(m_lista->seleccion());
    }

    // A superseded wide search calls its engine run off and publishes nothing after it.
    void laCanceladaCortaSuMotor()
    {
        pool(tracks({}));
        // Makes the fake engine hang instead of answering, so the load can end only if its run is
        // cut.
        m_motor->responder(QStringLiteral("search"), QJsonObject{{QStringLiteral("colgar"), true}});
        QCoro::Task<> primera = m_lista->cargar(NodoCompa::de(NodoCompa::Caso::pool), QStringLiteral("uno"));
        m_reloj->avanzar(ListaCompa::kPausa);
        QTRY_VERIFY(m_lista->buscandoMas());
        // Waits for the engine to have been called, not just for the flag before it; otherwise the
        // cancellation might find no run to cut.
        QTRY_COMPARE(m_motor->llamadas().size(), 1);
        // Created after the library and pool phases were published, so any count above zero would
        // come from the cancelled load.
        QSignalSpy filas(m_lista.get(), &ListaCompa::filasChanged);
        // Both flags go off within the call itself, with the old coroutine not yet finished.
        m_lista->cancelar();
        QVERIFY(!m_lista->buscandoMas());
        QVERIFY(!m_lista->cargando());
        // The hung engine was cut: the load ends well before the engine's own time limit.
        QVERIFY(prueba::terminar(std::move(primera), 8000));
        QCOMPARE(filas.size(), 0);
        QVERIFY(!m_lista->cargando());
    }

    // --- Sign-out ---------------------------------------------------------------------------------------------

    void laSalidaOlvidaLaSeleccion()
    {
        // The sign-in has to be complete first, so that signing out is a real change of the
        // account's state.
        QTRY_VERIFY(m_b->cuenta.dentro());
        filas(3);
        m_lista->tocarFila(m_lista->filas().at(0), {});
        m_lista->tocarFila(m_lista->filas().at(2), Qt::ControlModifier);
        // The checks follow without turning the event loop, so the list must clear its selection,
        // marks and rows during the call itself. The hint goes back to the one for no folder and
        // no text.
        m_b->cuenta.salir();
        QVERIFY(!m_lista->seleccion());
        QVERIFY(m_lista->marcadas().isEmpty());
        QVERIFY(m_lista->filas().isEmpty());
        QCOMPARE(m_lista->pista(), QStringLiteral("Usa la barra de búsqueda para buscar"));
    }
};

// The generated moc file is included after it because a class with Q_OBJECT is defined in this
// source and not in a header; without it the class's meta-object code would be missing at link
// time.
VRLN_TEST_MAIN(TstListaCompa)
#include "tst_listacompa.moc"
