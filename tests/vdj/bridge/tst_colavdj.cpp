/*
 * Tests a saved queue of tracks that loads, mixes and sends them to a DJ program through a bridge,
 * with a fake plugin, service and clock around it. init() sets up these surroundings and nueva()
 * puts a queue over them; the tests act on the queue and read back its list, its file, the notes,
 * the log and the commands the plugin got. Tests that expect commands call conectar() first, and
 * reportar() feeds them later deck states. prueba::terminar() waits for saving and loading, the
 * QTRY macros for replies and downloads, and avanzar() moves the fake time.
 */
#include "app/claves.h"
#include "base/esperas.h"
#include "catalogue/bajar_entorno.h"
#include "support/banco_vdj.h"
#include "support/notas.h"
#include "support/reloj_falso.h"
#include "support/textos.h"
#include "vdj/bridge/colavdj.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

using namespace std::chrono_literals;
using prueba::textos;

namespace {

const QString vdj = PuenteVDJ::bundle;
// No position given to insertar and the like.
constexpr int kSin = -1000;

// The data tables hold plain ints, so kSin stands for no position and becomes nullopt. Values such
// as -4 or 99 pass through unchanged, because how the queue treats them is part of what is tested.
std::optional<int> posicion(int en)
{
    return en == kSin ? std::nullopt : std::optional<int>(en);
}

// The long-track question as a test answers it: at once with `respuesta`, or, without one, when the
// test calls responder().
class PreguntaFalsa final : public PreguntaLargoVDJ
{
public:
    // The tracks asked about, in order, noted before the answer; the tests count them to tell a
    // question that was asked from one that was skipped.
    QList<Tema> preguntas;
    std::optional<bool> respuesta;

    // Takes the track by value, so the coroutine's own copy stays valid while it is suspended,
    // whatever becomes of the caller's.
    QCoro::Task<bool> confirmar(Tema tema) override
    {
        preguntas << tema;
        if (respuesta)
            co_return *respuesta;
        co_await m_espera;
        co_return m_dada;
    }
    // One call serves all the questions that are open: largoPreguntaUnaVez() has two waiting and
    // expects both commands after a single responder(true).
    void responder(bool si)
    {
        // Stored before waking, because confirmar() reads m_dada as soon as it resumes.
        m_dada = si;
        m_espera.despertar();
    }
    int abiertas() const { return m_espera.cuantas(); }

private:
    Esperas m_espera;
    bool m_dada = false;
};

QStringList clavesDe(const QList<Tema>& temas)
{
    QStringList r;
    for (const Tema& t : temas)
        r << t.clave();
    return r;
}

// Decks A and B as the plugin reports them.
QJsonObject decks(bool aSuena, double aPos, double aLargo, bool bSuena = false,
                  const QString& aRuta = QStringLiteral("/m/uno.mp3"))
{
    // Only deck A's file, position and length vary; deck B stays at 10 s of 180 and bSuena just
    // decides whether it sounds too. The time left on A is aLargo - aPos, so decks(true, 180.5,
    // 200) leaves 19.5 s.
    return PluginVDJFalso::estado(
        QStringLiteral("1.3.2"),
        {PluginVDJFalso::deck(1, QStringLiteral("Uno"), QStringLiteral("A"), aRuta, aSuena, aPos, aLargo),
         PluginVDJFalso::deck(2, QStringLiteral("Dos"), QStringLiteral("B"), QStringLiteral("/m/dos.mp3"), bSuena, 10,
                              180)});
}

} // namespace

class TstColaVDJ : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // From here on the members are rebuilt for each test by init(); m_servicio above is prepared
    // once and shared by them all. The queue gets references into e and m_vdj and a pointer to
    // m_pregunta, so it is the first to go in cleanup().
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<prueba::EntornoBajar> e;
    std::unique_ptr<BancoVDJ> m_vdj;
    std::unique_ptr<ColaVDJ> m_cola;
    std::unique_ptr<NotasVistas> m_notas;
    std::unique_ptr<PreguntaFalsa> m_pregunta;

    ColaVDJ& cola() { return *m_cola; }
    PluginVDJFalso& plugin() { return m_vdj->plugin; }
    QStringList notas() const { return m_notas->notas; }
    QList<QJsonObject> comandos() const { return m_vdj->plugin.comandos(); }

    void asentar() { QCOMPARE(m_vdj->asentar(), 0); }
    // The clock moves first and the bench settles afterwards, so that what the jump made due has
    // run before the caller checks anything.
    void avanzar(std::chrono::milliseconds cuanto)
    {
        m_reloj->avanzar(cuanto);
        asentar();
    }
    void conectar(const QJsonObject& estado = decks(false, 0, 0))
    {
        plugin().fijarEstado(estado);
        m_vdj->puente->arrancar();
        m_vdj->procesos.simular(vdj, true);
        asentar();
        QVERIFY(m_vdj->puente->conectado());
        // Forgets what the plugin recorded during the connection, so comandos() and cuantas()
        // start from nothing in the test itself.
        plugin().olvidar();
    }
    // The state the plugin reports from now on, once the bridge has polled it (one slow tick).
    void reportar(const QJsonObject& estado)
    {
        plugin().fijarEstado(estado);
        // Long enough for one poll and too short for two. largoPreguntaUnaVez() relies on the same
        // step when it expects three steps to add exactly three state requests.
        avanzar(1100ms);
    }

    // The default of 200 s is far under the 1200 s above which the queue asks, so only tests that
    // pass a longer duration meet the question. The title is built from the id, as in «Tema 9»,
    // which the expected notes quote.
    static Tema pool(const QString& id, double duracion = 200)
    {
        Tema t = prueba::tema(Origen::pool, id, QStringLiteral("Tema ") + id, QStringLiteral("Ana"));
        t.duracion = duracion;
        return t;
    }
    // A track of the DJ's library whose file may not exist.
    Tema biblioteca(const QString& nombre)
    {
        // The path serves as the track's id, so a second call with the same name gives a track the
        // queue takes for the same one. That is how the tests name a track already queued.
        Tema t = prueba::tema(Origen::vdj, e->hogar->en(QStringLiteral("Musica/") + nombre), nombre);
        t.duracion = 200;
        return t;
    }
    // A pool track already downloaded: its file.
    QString enDisco(const Tema& t)
    {
        // The file has to exist and also be entered in the downloads under the track's key; with
        // both, the queue uses this path and fetches nothing. Three bytes will do, as the tests
        // compare the path and not the sound.
        const QString ruta = e->musica(QStringLiteral("Pool/") + t.nombreArchivo());
        prueba::escribir(ruta, "ID3");
        e->dl->apuntar(t, t.clave(), ruta);
        return ruta;
    }
    void nueva()
    {
        // The old queue finishes its save before it is dropped, so the new one reads the complete
        // last state and not an earlier one.
        if (m_cola)
            QVERIFY(prueba::terminar(m_cola->esperarGuardado()));
        m_cola.reset();
        m_cola = std::make_unique<ColaVDJ>(*m_vdj->puente, *e->dl, e->nucleo->avisos, e->nucleo->preferencias);
        m_cola->pregunta.conectar(m_pregunta.get());
        // Reading the file goes on after the constructor returns. Once this wait is over, a test
        // can take temas() as the full saved list.
        QVERIFY(prueba::terminar(m_cola->esperarCarga()));
    }
    // Tracks of the library (never fetched ahead) already queued, without their notes.
    void llenar(const QStringList& nombres)
    {
        QList<Tema> l;
        for (const QString& n : nombres)
            l << biblioteca(n);
        cola().anadirTodos(l);
        // Also catches a table row that repeats a name, since the queue holds a track only once
        // and would come out shorter.
        QCOMPARE(cola().temas().size(), nombres.size());
        m_notas->notas.clear();
        e->log.clear();
    }
    QStringList nombres() const
    {
        QStringList r;
        for (const Tema& t : m_cola->temas())
            r << t.titulo;
        return r;
    }
    QByteArray archivo() const { return prueba::leer(ColaVDJ::archivo()); }
    // Writes the expected file from the tracks in memory, so comparing it with archivo() covers
    // order, fields and layout byte by byte.
    static QByteArray comoArchivo(const QList<Tema>& temas)
    {
        QJsonArray a;
        for (const Tema& t : temas)
            a.append(t.toJson());
        return QJsonDocument(a).toJson(QJsonDocument::Compact);
    }

private Q_SLOTS:
    void initTestCase() { prueba::EntornoBajar::prepararServicio(m_servicio); }

    void init()
    {
        m_reloj = std::make_unique<RelojFalso>();
        e = std::make_unique<prueba::EntornoBajar>(m_servicio);
        QVERIFY(e->listo());
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        m_notas = std::make_unique<NotasVistas>(e->nucleo->avisos);
        m_pregunta = std::make_unique<PreguntaFalsa>();
        // Last, because the queue takes the bridge, the downloads, the preferences and the
        // question made above. The notes are already being watched, so one raised while loading
        // would be seen too.
        nueva();
    }
    void cleanup()
    {
        // A save still under way ends before the queue and the environment around it are
        // destroyed.
        QVERIFY(prueba::terminar(m_cola->esperarGuardado()));
        m_cola.reset();
        m_vdj->cerrarVDJ(true);
        // Three jumps with a settle after each, so that work started by one jump can come due in
        // the next while the bench is still there.
        for (int i = 0; i < 3; ++i)
            avanzar(10s);
        m_vdj.reset();
        m_pregunta.reset();
        m_notas.reset();
        e.reset();
        m_reloj.reset();
    }

    // --- The file -------------------------------------------------------------------------------

    void sobreviveAlReinicio()
    {
        const Tema a = biblioteca(QStringLiteral("a.mp3"));
        // Carries a cover and an energy as well, so that the comparison after the restart covers
        // more than id and title.
        Tema b = pool(QStringLiteral("2"));
        b.portada = QStringLiteral("https://x/2.jpg");
        b.energia = 7;
        enDisco(b);
        cola().anadir(a);
        cola().anadir(b);
        // Placed at 0, this makes the order c, a, b, so a file that kept the order of arrival
        // would fail.
        cola().insertar(biblioteca(QStringLiteral("c.mp3")), 0);
        const QList<Tema> antes = cola().temas();
        QVERIFY(prueba::terminar(cola().esperarGuardado()));
        // A compact array, each track as the record writes itself.
        QCOMPARE(archivo(), comoArchivo(antes));
        nueva();
        QCOMPARE(cola().temas(), antes);
    }

    void archivoDanado_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QStringList>("quedan");
        // apartado expects the original bytes in a second file ending in .roto; reescrito expects
        // the queue's own file written anew from what was kept.
        QTest::addColumn<bool>("apartado");
        QTest::addColumn<bool>("reescrito");
        const Tema a = prueba::tema(Origen::vdj, QStringLiteral("/m/a.mp3"), QStringLiteral("A"));
        const Tema b = prueba::tema(Origen::pool, QStringLiteral("9"), QStringLiteral("B"));
        QJsonObject sinTitulo = b.toJson();
        sinTitulo.remove(QStringLiteral("titulo"));
        // Two of the five elements survive: a and the complete b. The b without a title and the
        // number 4 are no tracks, and the second a repeats the first.
        const QByteArray tres = QJsonDocument(QJsonArray{a.toJson(), sinTitulo, 4, b.toJson(), a.toJson()})
                                    .toJson(QJsonDocument::Compact);
        QTest::newRow("elementos malos") << tres << QStringList{a.clave(), b.clave()} << true << true;
        QTest::newRow("no es una lista") << QByteArray(R"({"temas":[]})") << QStringList{} << true << false;
        QTest::newRow("ilegible") << QByteArray("[{\"id\":") << QStringList{} << true << false;
        QTest::newRow("sin archivo") << QByteArray() << QStringList{} << false << false;
    }
    void archivoDanado()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QStringList, quedan);
        QFETCH(bool, apartado);
        QFETCH(bool, reescrito);
        // Empty contents mean that no file is made at all, which is the first run of a new user.
        if (!contenido.isEmpty())
            prueba::escribir(ColaVDJ::archivo(), contenido);
        // The queue made by init() never changed, so it has nothing to save over the damaged file
        // before this second queue reads it.
        nueva();
        QVERIFY(prueba::terminar(cola().esperarGuardado()));
        QCOMPARE(clavesDe(cola().temas()), quedan);
        const QString roto = ColaVDJ::archivo() + QStringLiteral(".roto");
        QCOMPARE(QFileInfo::exists(roto), apartado);
        if (apartado)
            QCOMPARE(prueba::leer(roto), contenido);
        // What was kept is written back; a file that gave nothing stays until the queue changes.
        QCOMPARE(archivo(), reescrito ? comoArchivo(cola().temas()) : contenido);
        // The first change replaces the queue's file even where nothing could be read from it; the
        // .roto copy must keep the old bytes after that.
        cola().anadir(biblioteca(QStringLiteral("nuevo.mp3")));
        QVERIFY(prueba::terminar(cola().esperarGuardado()));
        QCOMPARE(archivo(), comoArchivo(cola().temas()));
        if (apartado)
            QCOMPARE(prueba::leer(roto), contenido);
    }

    // Makes many changes in one burst, without waiting for a save in between. The file must end up
    // with the last state, whatever saves were started on the way.
    void laUltimaLlegaUltima()
    {
        QSignalSpy cambios(&cola(), &ColaVDJ::temasChanged);
        for (int i = 0; i < 40; ++i)
            cola().anadir(biblioteca(QString::number(i) + QStringLiteral(".mp3")));
        // Takes 0, 1 and 2 from the front to behind 39, so 2.mp3 ends up last. With 40 additions,
        // this move and the removal below, there are 42 signals and 39 tracks left.
        cola().mover({0, 1, 2}, 40);
        cola().quitar(biblioteca(QStringLiteral("7.mp3")));
        QCOMPARE(cambios.size(), 42);
        QVERIFY(prueba::terminar(cola().esperarGuardado()));
        QCOMPARE(archivo(), comoArchivo(cola().temas()));
        QCOMPARE(cola().temas().size(), 39);
        QCOMPARE(cola().temas().last().titulo, QStringLiteral("2.mp3"));
    }

    // --- Lining up ------------------------------------------------------------------------------

    void anadirEInsertar_data()
    {
        QTest::addColumn<QStringList>("antes");
        // Chooses between insertar() and anadir(); the position in en matters only to the first.
        QTest::addColumn<bool>("insertar");
        QTest::addColumn<QString>("tema");
        QTest::addColumn<int>("en");
        QTest::addColumn<QStringList>("despues");
        QTest::addColumn<QStringList>("notasEsperadas");
        const QStringList dos{QStringLiteral("1"), QStringLiteral("2")};
        const QStringList tres{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        QTest::newRow("añadir") << dos << false << "3" << kSin << tres << textos({"+ Cola: «3» (3 en cola)."});
        QTest::newRow("añadir repetido") << dos << false << "2" << kSin << dos
                                         << textos({"«2» ya está en la cola."});
        // Without a position, a queued track is refused with a note and stays where it is; with
        // one, as in the last rows, it moves and no note appears.
        QTest::newRow("insertar repetido sin posición") << dos << true << "1" << kSin << dos
                                                        << textos({"«1» ya está en la cola."});
        // Positions outside the list are brought to its nearest end: 99 puts the track last and
        // -4, in the next row, puts it first.
        QTest::newRow("pasado el final") << dos << true << "3" << 99 << tres << textos({"+ Cola: «3» (3 en cola)."});
        QTest::newRow("negativo") << dos << true << "3" << -4 << textos({"3", "1", "2"})
                                  << textos({"+ Cola: «3» (3 en cola)."});
        QTest::newRow("en medio") << dos << true << "3" << 1 << textos({"1", "3", "2"})
                                  << textos({"+ Cola: «3» (3 en cola)."});
        // The position counts in the list as it was before the move: 3 is the end of 1, 2, 3, so
        // taking 1 out and putting it there gives 2, 3, 1.
        QTest::newRow("repetido con posición se mueve") << tres << true << "1" << 3 << textos({"2", "3", "1"})
                                                        << QStringList{};
        QTest::newRow("repetido al principio") << tres << true << "3" << 0 << textos({"3", "1", "2"})
                                               << QStringList{};
    }
    void anadirEInsertar()
    {
        QFETCH(QStringList, antes);
        QFETCH(bool, insertar);
        QFETCH(QString, tema);
        QFETCH(int, en);
        QFETCH(QStringList, despues);
        QFETCH(QStringList, notasEsperadas);
        llenar(antes);
        if (insertar)
            cola().insertar(biblioteca(tema), posicion(en));
        else
            cola().anadir(biblioteca(tema));
        QCOMPARE(nombres(), despues);
        QCOMPARE(notas(), notasEsperadas);
    }

    void anadirTodos_data()
    {
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("de");
        QTest::addColumn<int>("sinEncontrar");
        QTest::addColumn<int>("en");
        QTest::addColumn<QStringList>("despues");
        QTest::addColumn<QString>("nota");
        // The line expected in the log. Unlike the note, which leaves out what is zero, it gives
        // both counts in full.
        QTest::addColumn<QString>("linea");
        const QStringList siete = textos({"q0", "q1", "q2", "q3", "q4", "q5", "q6"});
        // Of the six tracks given, q1 and q2 were queued already, which makes the 2; n1, n2 and n3
        // are new, so 7 + 3 = 10. The second n1 repeats the list itself and counts neither as
        // added nor as already there.
        QTest::newRow("el ejemplo") << siete << textos({"n1", "q1", "n2", "n1", "q2", "n3"}) << QString() << 1 << kSin
                                    << siete + textos({"n1", "n2", "n3"})
                                    << "+ Cola: 3 canciones (10 en cola) · 2 ya estaban · 1 no se encontró."
                                    << "Todo a la cola: 3 (ya estaban 2, sin encontrar 1)";
        // The negative position puts the whole block at the front in its own order, and the note
        // names the list instead of saying «canciones».
        QTest::newRow("de una lista, al principio")
            << textos({"q0"}) << textos({"n1", "n2"}) << "Fiesta" << 0 << -2 << textos({"n1", "n2", "q0"})
            << "+ Cola: 2 de «Fiesta» (3 en cola)." << "Todo a la cola: 2 de «Fiesta» (ya estaban 0, sin encontrar 0)";
        QTest::newRow("una, en medio") << textos({"q0", "q1"}) << textos({"n1"}) << QString() << 0 << 1
                                       << textos({"q0", "n1", "q1"}) << "+ Cola: 1 canción (3 en cola)."
                                       << "Todo a la cola: 1 (ya estaban 0, sin encontrar 0)";
        // q0 comes twice in the list but counts as one that was already there.
        QTest::newRow("nada nuevo de una lista")
            << textos({"q0"}) << textos({"q0", "q0"}) << "Fiesta" << 0 << kSin << textos({"q0"})
            << "Nada nuevo de «Fiesta» para la cola · 1 ya estaba."
            << "Todo a la cola: 0 de «Fiesta» (ya estaban 1, sin encontrar 0)";
        // An empty list still gives a note when there are tracks that were not found.
        QTest::newRow("nada nuevo") << QStringList{} << QStringList{} << QString() << 2 << kSin << QStringList{}
                                    << "Nada nuevo para la cola · 2 no se encontraron."
                                    << "Todo a la cola: 0 (ya estaban 0, sin encontrar 2)";
    }
    void anadirTodos()
    {
        QFETCH(QStringList, antes);
        QFETCH(QStringList, lista);
        QFETCH(QString, de);
        QFETCH(int, sinEncontrar);
        QFETCH(int, en);
        QFETCH(QStringList, despues);
        QFETCH(QString, nota);
        QFETCH(QString, linea);
        llenar(antes);
        // The save started by llenar() has to end first, or it could bring back the file that is
        // about to be removed.
        QVERIFY(prueba::terminar(cola().esperarGuardado()));
        // Nothing new leaves the file alone: one removed here stays removed.
        QFile::remove(ColaVDJ::archivo());
        QList<Tema> temas;
        for (const QString& n : lista)
            temas << biblioteca(n);
        cola().anadirTodos(temas, de.isEmpty() ? std::nullopt : std::optional<QString>(de), sinEncontrar,
                           posicion(en));
        QCOMPARE(nombres(), despues);
        QCOMPARE(notas(), QStringList{nota});
        QCOMPARE(e->log, QStringList{linea});
        QVERIFY(prueba::terminar(cola().esperarGuardado()));
        // With the file removed, its presence tells whether the queue saved again, which it should
        // do only if the list changed.
        QCOMPARE(QFileInfo::exists(ColaVDJ::archivo()), despues != antes);
    }

    void soltar()
    {
        llenar({QStringLiteral("1"), QStringLiteral("2")});
        cola().soltar({});
        QCOMPARE(nombres(), (textos({"1", "2"})));
        QVERIFY(notas().isEmpty());
        // One track is an insertion: a queued one moves silently.
        cola().soltar({biblioteca(QStringLiteral("2"))}, 0);
        QCOMPARE(nombres(), (textos({"2", "1"})));
        QVERIFY(notas().isEmpty());
        cola().soltar({biblioteca(QStringLiteral("3"))}, 1);
        QCOMPARE(nombres(), (textos({"2", "3", "1"})));
        QCOMPARE(notas(), textos({"+ Cola: «3» (3 en cola)."}));
        // Several are one block with no list name.
        cola().soltar({biblioteca(QStringLiteral("4")), biblioteca(QStringLiteral("1"))}, 0);
        // 4 goes in at the front while 1, already queued, keeps its place at the end. In a block,
        // repeated tracks are counted and not moved, unlike the single track dropped above.
        QCOMPARE(nombres(), (textos({"4", "2", "3", "1"})));
        QCOMPARE(notas().last(), QStringLiteral("+ Cola: 1 canción (4 en cola) · 1 ya estaba."));
    }

    void mover_data()
    {
        QTest::addColumn<QList<int>>("desde");
        QTest::addColumn<int>("a");
        QTest::addColumn<QStringList>("despues");
        QTest::newRow("dos al principio") << QList<int>{1, 3} << 0 << textos({"1", "3", "0", "2", "4"});
        QTest::newRow("al final") << QList<int>{0} << 5 << textos({"1", "2", "3", "4", "0"});
        // The target is a position in the list before the move: 3 lies between 2 and 3, so lifting
        // 0 and 1 out and putting them there gives 2, 0, 1, 3, 4.
        QTest::newRow("hacia abajo") << QList<int>{0, 1} << 3 << textos({"2", "0", "1", "3", "4"});
        QTest::newRow("hacia arriba") << QList<int>{4} << 2 << textos({"0", "1", "4", "2", "3"});
        // The list has five tracks, so index 7 names none and nothing moves. A target past the
        // end, as in the next row, is taken as the end.
        QTest::newRow("fuera de la lista") << QList<int>{7} << 0 << textos({"0", "1", "2", "3", "4"});
        QTest::newRow("destino pasado el final") << QList<int>{1} << 50 << textos({"0", "2", "3", "4", "1"});
    }
    void mover()
    {
        QFETCH(QList<int>, desde);
        QFETCH(int, a);
        QFETCH(QStringList, despues);
        llenar(textos({"0", "1", "2", "3", "4"}));
        // A set carries no order, so the moved tracks have to keep the order they had in the
        // queue.
        cola().mover(QSet<int>(desde.cbegin(), desde.cend()), a);
        QCOMPARE(nombres(), despues);
    }

    void quitar()
    {
        llenar({QStringLiteral("1"), QStringLiteral("2")});
        conectar();
        // A library file that is gone leaves its reason for the row.
        const Tema falta = biblioteca(QStringLiteral("2"));
        cola().cargar(falta, 0);
        // The load runs on after the call returns; its reason is in fallos() only once the track
        // has left preparando().
        QTRY_VERIFY(cola().preparando().isEmpty());
        QCOMPARE(cola().fallos().value(falta.clave()), QStringLiteral("El archivo no está en el disco."));
        // Removing the track also drops its reason, so fallos() does not keep entries for tracks
        // that have left.
        cola().quitar(falta);
        QCOMPARE(nombres(), textos({"1"}));
        QVERIFY(!cola().fallos().contains(falta.clave()));
        // A track that is not queued leaves the queue as it was.
        cola().quitar(biblioteca(QStringLiteral("9")));
        QCOMPARE(nombres(), textos({"1"}));
    }

    // --- Fetching ahead -------------------------------------------------------------------------

    void prepararSiguientes()
    {
        const Tema listo = pool(QStringLiteral("1"));
        enDisco(listo);
        const Tema tercero = pool(QStringLiteral("3"));
        const Tema cuarto = pool(QStringLiteral("4"));
        e->servirPool(QStringLiteral("3"));
        e->servirPool(QStringLiteral("4"));
        // Of the first three, the one on disk and the library file need nothing; the fourth waits.
        cola().anadirTodos({listo, biblioteca(QStringLiteral("2")), tercero, cuarto});
        QTRY_VERIFY(e->dl->cacheEscuchar().contains(tercero.clave()));
        // Waits until no fetch is running before looking at the keys, so that a fetch of the
        // fourth track started too early would show up in the exact comparison.
        QTRY_VERIFY(e->dl->cacheEnCurso().isEmpty());
        QCOMPARE(e->dl->cacheEscuchar().keys(), QStringList{tercero.clave()});
        // Removing the first brings the fourth among the first three.
        cola().quitar(listo);
        // The first three are now the library file, the third and the fourth, and only the last of
        // them still lacks a file.
        QTRY_VERIFY(e->dl->cacheEscuchar().contains(cuarto.clave()));
        QTRY_VERIFY(e->dl->cacheEnCurso().isEmpty());
    }

    void anadirBuscaEnCache()
    {
        const Tema lejos = pool(QStringLiteral("5"));
        e->servirPool(QStringLiteral("5"));
        const Tema aqui = pool(QStringLiteral("6"));
        enDisco(aqui);
        cola().anadir(aqui);
        cola().anadir(lejos);
        QTRY_VERIFY(e->dl->cacheEscuchar().contains(lejos.clave()));
        QTRY_VERIFY(e->dl->cacheEnCurso().isEmpty());
        // The exact list shows that the track on disk was not fetched again, although it was added
        // in the same way.
        QCOMPARE(e->dl->cacheEscuchar().keys(), QStringList{lejos.clave()});
    }

    // --- Loading on a deck ----------------------------------------------------------------------

    void cargarDelDisco_data()
    {
        QTest::addColumn<QJsonObject>("respuesta");
        QTest::addColumn<int>("deck");
        QTest::addColumn<bool>("forzar");
        QTest::addColumn<QString>("nota");
        // Whether the track leaves the queue. It does when the plugin accepts, and stays when the
        // plugin refuses.
        QTest::addColumn<bool>("sale");
        // The deck in the reply names the deck in the note, not the one that was asked for: 1 is
        // A, 2 is B, 3 stays a number and a reply without a deck gives just VirtualDJ. The first
        // row asks for 0 and is told 1.
        const auto ok = [](std::optional<int> deck) {
            QJsonObject r{{QStringLiteral("ok"), true}};
            if (deck)
                r.insert(QStringLiteral("deck"), *deck);
            return r;
        };
        QTest::newRow("deck A") << ok(1) << 0 << false << "«Canción» cargada en el Deck A." << true;
        QTest::newRow("deck B forzado") << ok(2) << 2 << true << "«Canción» cargada en el Deck B." << true;
        QTest::newRow("deck 3") << ok(3) << 0 << false << "«Canción» cargada en el Deck 3." << true;
        QTest::newRow("sin deck") << ok(std::nullopt) << 1 << false << "«Canción» cargada en VirtualDJ." << true;
        QTest::newRow("rechazo") << QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("Deck ocupado")}}
                                 << 1 << false << "Deck ocupado" << false;
    }
    void cargarDelDisco()
    {
        QFETCH(QJsonObject, respuesta);
        QFETCH(int, deck);
        QFETCH(bool, forzar);
        QFETCH(QString, nota);
        QFETCH(bool, sale);
        // A library file whose name came decomposed, as the Mac's file system writes it.
        const QString descompuesta = e->hogar->en(QStringLiteral("Musica/Cancio\u0301n.mp3"));
        prueba::escribir(descompuesta, "ID3");
        Tema t = prueba::tema(Origen::vdj, descompuesta, QStringLiteral("Canción"));
        llenar({QStringLiteral("otra")});
        cola().anadir(t);
        m_notas->notas.clear();
        conectar();
        plugin().fijarRespuestaCmd([respuesta](const QJsonObject&) { return respuesta; });
        cola().cargar(t, deck, forzar);
        QTRY_COMPARE(comandos().size(), 1);
        // The whole object is compared, so the row without forzar also checks that the key is left
        // out and not sent as false. The path goes in composed form although the file was named in
        // decomposed form.
        QJsonObject esperado{{QStringLiteral("accion"), QStringLiteral("cargar")},
                             {QStringLiteral("ruta"), descompuesta.normalized(QString::NormalizationForm_C)},
                             {QStringLiteral("deck"), deck}};
        if (forzar)
            esperado.insert(QStringLiteral("forzar"), true);
        QCOMPARE(comandos().first(), esperado);
        // The plugin sees the command before the queue has dealt with the reply, so the note and
        // the list are checked only after this wait.
        QTRY_VERIFY(cola().preparando().isEmpty());
        // The library file goes as it lies: never "Bajando".
        QCOMPARE(notas(), QStringList{nota});
        QCOMPARE(clavesDe(cola().temas()).contains(t.clave()), !sale);
        // A refusal keeps the plugin's own error text as the reason on the track, the same words
        // as in the note.
        QCOMPARE(cola().fallos().value(t.clave()), sale ? QString() : nota);
        // The log names the deck that was asked for, with 0 as «libre», while the note names the
        // one that was reported.
        const QString deckLog = deck == 0 ? QStringLiteral("libre") : deck == 1 ? QStringLiteral("A") : QStringLiteral("B");
        QVERIFY(e->log.contains(QStringLiteral("Cargar en el deck ") + deckLog + QStringLiteral(": «Canción» (")
                                + t.clave() + u')'));
        QVERIFY(cola().bajandoPara().isEmpty());
    }

    void cargarBajando_data()
    {
        QTest::addColumn<int>("deck");
        QTest::newRow("deck libre") << 0;
        QTest::newRow("deck A") << 1;
    }
    void cargarBajando()
    {
        QFETCH(int, deck);
        const Tema t = pool(QStringLiteral("9"));
        e->servirPool(QStringLiteral("9"), 4000);
        // The server stops after 1000 of the 4000 bytes, which holds the download open until
        // soltar() and leaves time to try a second load.
        e->archivos->servir(QStringLiteral("/f/9"), {.tamano = 4000, .pausarEn = 1000});
        conectar();
        QSignalSpy bajando(&cola(), &ColaVDJ::bajandoParaChanged);
        cola().cargar(t, deck);
        QCOMPARE(notas(), textos({"Bajando «Tema 9» para VirtualDJ…"}));
        const QHash<int, QString> esperado =
            deck == 0 ? QHash<int, QString>() : QHash<int, QString>{{deck, QStringLiteral("Tema 9")}};
        // Filled within the call itself, before any waiting, so the deck can show the title from
        // the first moment.
        QCOMPARE(cola().bajandoPara(), esperado);
        QTRY_COMPARE(e->archivos->enPausa(), 1);
        // A second load of the same track while the first runs is refused.
        cola().cargar(t, deck);
        QCOMPARE(notas().last(), QStringLiteral("Ya estoy preparando «Tema 9» para VirtualDJ: espera un momento."));
        QCOMPARE(comandos().size(), 0);
        e->archivos->soltar();
        QTRY_COMPARE(comandos().size(), 1);
        // The path is known only after the download; the command has to carry this one and not an
        // address of the service.
        const auto ruta = e->dl->ruta(t);
        QVERIFY(ruta);
        QCOMPARE(comandos().first().value(QStringLiteral("ruta")).toString(), *ruta);
        QCOMPARE(comandos().first().value(QStringLiteral("deck")).toInt(), deck);
        QTRY_VERIFY(cola().preparando().isEmpty());
        QVERIFY(cola().bajandoPara().isEmpty());
        // Deck 0 never shows in the downloading map.
        QCOMPARE(bajando.size(), deck == 0 ? 0 : 2);
        // Loaded from any list: a track that was not queued leaves the queue alone.
        QVERIFY(cola().temas().isEmpty());
    }

    void cargarSinArchivo_data()
    {
        QTest::addColumn<bool>("deLaBiblioteca");
        QTest::addColumn<QString>("fallo");
        QTest::newRow("falta el archivo") << true << "El archivo no está en el disco.";
        QTest::newRow("no se pudo bajar") << false << "No se pudo bajar.";
    }
    void cargarSinArchivo()
    {
        QFETCH(bool, deLaBiblioteca);
        QFETCH(QString, fallo);
        const Tema t = deLaBiblioteca ? biblioteca(QStringLiteral("perdido.mp3")) : pool(QStringLiteral("8"));
        if (!deLaBiblioteca)
            e->fallarPool(QStringLiteral("8"), QStringLiteral("No existe"), 404);
        conectar();
        cola().anadir(t);
        cola().cargar(t, 1);
        QTRY_VERIFY(cola().preparando().isEmpty());
        QCOMPARE(cola().fallos().value(t.clave()), fallo);
        QVERIFY(cola().bajandoPara().isEmpty());
        // Settling first gives a command sent by mistake the chance to arrive before they are
        // counted.
        asentar();
        QCOMPARE(plugin().cuantas(QStringLiteral("/cmd")), 0);
        QVERIFY(clavesDe(cola().temas()).contains(t.clave()));
        // A missing library file is told in a note. For a failed download the queue adds no note
        // of its own, so the last one is still the one from the start, and the reason stays in
        // fallos().
        if (deLaBiblioteca)
            QCOMPARE(notas().last(), fallo);
        else
            QCOMPARE(notas().last(), QStringLiteral("Bajando «Tema 8» para VirtualDJ…"));
        // Added again, the track starts clean.
        cola().quitar(t);
        cola().anadir(t);
        QVERIFY(!cola().fallos().contains(t.clave()));
    }

    // --- Automix and Mix now --------------------------------------------------------------------

    void automix_data()
    {
        QTest::addColumn<QJsonObject>("respuesta");
        QTest::addColumn<QString>("nota");
        QTest::newRow("aceptado") << QJsonObject{{QStringLiteral("ok"), true}} << "«Tema 1» añadida al automix de VirtualDJ.";
        QTest::newRow("rechazo") << QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("Sin automix")}}
                                 << "Sin automix";
    }
    void automix()
    {
        QFETCH(QJsonObject, respuesta);
        QFETCH(QString, nota);
        // At 5000 s this track would bring up the question in cargar() and mixNow(), whose limit
        // is 1200 s; the automix must send it without asking.
        Tema t = pool(QStringLiteral("1"), 5000);
        const QString ruta = enDisco(t);
        cola().anadir(t);
        m_notas->notas.clear();
        conectar();
        plugin().fijarRespuestaCmd([respuesta](const QJsonObject&) { return respuesta; });
        cola().alAutomix(t);
        QTRY_COMPARE(comandos().size(), 1);
        QCOMPARE(comandos().first(), (QJsonObject{{QStringLiteral("accion"), QStringLiteral("automix")},
                                                  {QStringLiteral("ruta"), ruta},
                                                  {QStringLiteral("deck"), 0}}));
        QTRY_COMPARE(notas(), QStringList{nota});
        // No question for a long track, no failure kept, and the track stays queued.
        QVERIFY(m_pregunta->preguntas.isEmpty());
        QVERIFY(cola().fallos().isEmpty());
        QCOMPARE(cola().temas(), QList<Tema>{t});
    }

    void mixNow_data()
    {
        QTest::addColumn<QJsonObject>("respuesta");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<bool>("sale");
        // The note gives the deck as a number, «deck 2», where a plain load would say «Deck B».
        QTest::newRow("deck 2") << QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("deck"), 2}}
                                << "▶︎ Mezclando «Tema 1» en el deck 2." << true;
        QTest::newRow("sin deck") << QJsonObject{{QStringLiteral("ok"), true}} << "▶︎ Mezclando «Tema 1» en VirtualDJ."
                                  << true;
        QTest::newRow("rechazo") << QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("Nada suena")}}
                                 << "Nada suena" << false;
    }
    void mixNow()
    {
        QFETCH(QJsonObject, respuesta);
        QFETCH(QString, nota);
        QFETCH(bool, sale);
        const Tema t = pool(QStringLiteral("1"));
        const QString ruta = enDisco(t);
        const Tema otro = biblioteca(QStringLiteral("otro.mp3"));
        cola().anadirTodos({otro, t});
        m_notas->notas.clear();
        conectar();
        plugin().fijarRespuestaCmd([respuesta](const QJsonObject&) { return respuesta; });
        QSignalSpy esperando(&cola(), &ColaVDJ::esperandoChanged);
        cola().mixNow(t);
        // Taken within the call, before any reply or download, and this is what lets the very next
        // call be turned away.
        QCOMPARE(cola().esperando(), std::optional<QString>(t.clave()));
        // One at a time.
        cola().mixNow(otro);
        QCOMPARE(notas(), textos({"Espera: ya hay un Mix now en camino."}));
        QTRY_VERIFY(!cola().esperando());
        // One signal when the track is taken and one when it is let go. The refused call adds
        // none.
        QCOMPARE(esperando.size(), 2);
        // The command asks for deck 0; the deck in the note comes only from the reply.
        QCOMPARE(comandos(), (QList<QJsonObject>{{{QStringLiteral("accion"), QStringLiteral("mix_now")},
                                                  {QStringLiteral("ruta"), ruta},
                                                  {QStringLiteral("deck"), 0}}}));
        QCOMPARE(notas().last(), nota);
        QCOMPARE(clavesDe(cola().temas()), (sale ? QStringList{otro.clave()} : QStringList{otro.clave(), t.clave()}));
        QCOMPARE(cola().fallos().value(t.clave()), sale ? QString() : nota);
    }

    void mixNowSinArchivo()
    {
        const Tema t = pool(QStringLiteral("8"));
        e->fallarPool(QStringLiteral("8"), QStringLiteral("No existe"), 404);
        conectar();
        cola().mixNow(t);
        QTRY_VERIFY(!cola().esperando());
        QCOMPARE(notas().last(), QStringLiteral("No se pudo preparar «Tema 8»."));
        QCOMPARE(cola().fallos().value(t.clave()), QStringLiteral("No se pudo bajar."));
        asentar();
        QCOMPARE(plugin().cuantas(QStringLiteral("/cmd")), 0);
        // The next Mix now is free to start.
        const Tema listo = pool(QStringLiteral("2"));
        enDisco(listo);
        // The failed track was never queued, so the queue is empty here and the call must do
        // nothing. Once a track is added, the same call sends its command, which shows that the
        // failure left no Mix now pending.
        cola().mixNowSiguiente();
        QVERIFY(!cola().esperando());
        cola().anadir(listo);
        cola().mixNowSiguiente();
        QTRY_COMPARE(comandos().size(), 1);
    }

    // --- The long-track question ----------------------------------------------------------------

    void largo_data()
    {
        QTest::addColumn<bool>("mix");
        QTest::addColumn<double>("duracion");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<int>("preguntas");
        QTest::addColumn<int>("mandados");
        // Exactly 1200 s is still sent without asking: the prepared answer is no, yet one command
        // goes out. From 1200.5 s on the question comes first and the answer decides.
        QTest::newRow("carga de 1200 s") << false << 1200.0 << false << 0 << 1;
        QTest::newRow("carga de 1200.5 s, cancelada") << false << 1200.5 << false << 1 << 0;
        QTest::newRow("carga de 1200.5 s, igual") << false << 1200.5 << true << 1 << 1;
        QTest::newRow("mix de 1200 s") << true << 1200.0 << false << 0 << 1;
        QTest::newRow("mix de 1200.5 s, cancelado") << true << 1200.5 << false << 1 << 0;
        QTest::newRow("mix de 1200.5 s, igual") << true << 1200.5 << true << 1 << 1;
    }
    void largo()
    {
        QFETCH(bool, mix);
        QFETCH(double, duracion);
        QFETCH(bool, respuesta);
        QFETCH(int, preguntas);
        QFETCH(int, mandados);
        const Tema t = pool(QStringLiteral("1"), duracion);
        enDisco(t);
        conectar();
        // With the answer already set, confirmar() returns without suspending, so the test needs
        // no call to responder().
        m_pregunta->respuesta = respuesta;
        if (mix)
            cola().mixNow(t);
        else
            cola().cargar(t, 0);
        // A load shows itself in preparando() and a Mix now in esperando(); waiting for both to be
        // clear serves the two kinds of row.
        QTRY_VERIFY(cola().preparando().isEmpty() && !cola().esperando());
        asentar();
        QCOMPARE(m_pregunta->preguntas.size(), preguntas);
        QCOMPARE(plugin().cuantas(QStringLiteral("/cmd")), mandados);
        // Cancelled, nothing happened and nothing was logged.
        if (mandados == 0) {
            for (const QString& linea : std::as_const(e->log))
                QVERIFY2(!linea.startsWith(QStringLiteral("Cargar")) && !linea.startsWith(QStringLiteral("Mix now")),
                         qPrintable(linea));
            QVERIFY(notas().isEmpty());
        }
    }

    void largoPreguntaUnaVez()
    {
        const Tema largo = pool(QStringLiteral("1"), 4000);
        const Tema otro = pool(QStringLiteral("2"), 3000);
        enDisco(largo);
        enDisco(otro);
        conectar();
        cola().cargar(largo, 1);
        cola().mixNow(otro);
        // No answer was set, so both coroutines hang at their question: a load and a Mix now do
        // not block each other.
        QCOMPARE(m_pregunta->abiertas(), 2);
        // While they are open, another load of that track or another Mix now asks nothing more.
        cola().cargar(largo, 2);
        QCOMPARE(notas().last(), QStringLiteral("Ya estoy preparando «Tema 1» para VirtualDJ: espera un momento."));
        cola().mixNow(largo);
        QCOMPARE(notas().last(), QStringLiteral("Espera: ya hay un Mix now en camino."));
        QCOMPARE(m_pregunta->preguntas.size(), 2);
        // The bridge goes on polling meanwhile.
        const int antes = plugin().cuantas(QStringLiteral("/estado"));
        for (int i = 0; i < 3; ++i)
            avanzar(1100ms);
        // Three steps, three more polls: an open question suspends only its own coroutine and not
        // the bridge.
        QCOMPARE(plugin().cuantas(QStringLiteral("/estado")), antes + 3);
        m_pregunta->responder(true);
        QTRY_COMPARE(comandos().size(), 2);
        // The commands leave in the order in which the calls were made, the load first.
        QCOMPARE(comandos().at(0).value(QStringLiteral("accion")).toString(), QStringLiteral("cargar"));
        QCOMPARE(comandos().at(0).value(QStringLiteral("deck")).toInt(), 1);
        QCOMPARE(comandos().at(1).value(QStringLiteral("accion")).toString(), QStringLiteral("mix_now"));
    }

    void sinPreguntaNoSeManda()
    {
        const Tema largo = pool(QStringLiteral("1"), 4000);
        enDisco(largo);
        conectar();
        // With nobody connected to ask, a long track counts as not confirmed and nothing is sent.
        cola().pregunta.conectar(nullptr);
        cola().cargar(largo, 0);
        QTRY_VERIFY(cola().preparando().isEmpty());
        asentar();
        QCOMPARE(plugin().cuantas(QStringLiteral("/cmd")), 0);
    }

    // --- The automatic Mix now --------------------------------------------------------------------

    void automatico_data()
    {
        QTest::addColumn<QJsonObject>("estado");
        QTest::addColumn<bool>("sola");
        QTest::addColumn<bool>("pendiente");
        QTest::addColumn<int>("mixes");
        // With the limit at 20 s, 200 - 180.5 = 19.5 s left fires, and so does exactly 20 in the
        // next row; 20.5 does not.
        QTest::newRow("a 19.5 s del final") << decks(true, 180.5, 200) << true << false << 1;
        QTest::newRow("justo en el umbral") << decks(true, 180, 200) << true << false << 1;
        QTest::newRow("a 20.5 s") << decks(true, 179.5, 200) << true << false << 0;
        QTest::newRow("apagado") << decks(true, 180.5, 200) << false << false << 0;
        QTest::newRow("en pausa") << decks(false, 180.5, 200) << true << false << 0;
        QTest::newRow("sin largo") << decks(true, 0, 0) << true << false << 0;
        // Nothing left does not fire either, so the time left has to be above 0 and at most 20 s.
        QTest::newRow("sin tiempo") << decks(true, 200, 200) << true << false << 0;
        // Two decks sounding mean that a mix is already under way, so the same 19.5 s left on deck
        // A starts nothing.
        QTest::newRow("dos decks suenan") << decks(true, 180.5, 200, true) << true << false << 0;
        QTest::newRow("un Mix now pendiente") << decks(true, 180.5, 200) << true << true << 0;
    }
    void automatico()
    {
        QFETCH(QJsonObject, estado);
        QFETCH(bool, sola);
        QFETCH(bool, pendiente);
        QFETCH(int, mixes);
        const Tema a = pool(QStringLiteral("1"));
        const QString ruta = enDisco(a);
        cola().anadir(a);
        cola().setSola(sola);
        cola().setSegundos(20);
        // The decks given here are stopped, so connecting cannot fire the mix before the row's own
        // state is reported.
        conectar();
        if (pendiente) {
            // A Mix now waits at its long-track question.
            cola().mixNow(pool(QStringLiteral("2"), 3000));
            QVERIFY(cola().esperando());
        }
        reportar(estado);
        // The second identical report gives the rows that expect nothing another chance to fire by
        // mistake.
        reportar(estado);
        // In the pending row the Mix now stays open until the question is answered, so there is
        // nothing to wait for yet.
        QTRY_VERIFY(pendiente || !cola().esperando());
        QList<QJsonObject> mix;
        for (const QJsonObject& c : comandos()) {
            if (c.value(QStringLiteral("accion")) == QStringLiteral("mix_now"))
                mix << c;
        }
        QCOMPARE(mix.size(), mixes);
        if (mixes)
            QCOMPARE(mix.first().value(QStringLiteral("ruta")).toString(), ruta);
        // Lets the coroutine that hangs at the question end with a no before cleanup() destroys
        // the queue and the question.
        if (pendiente)
            m_pregunta->responder(false);
    }

    void automaticoUnaVezPorArchivo()
    {
        const Tema a = pool(QStringLiteral("1"));
        const Tema b = pool(QStringLiteral("2"));
        const QString rutaA = enDisco(a);
        enDisco(b);
        cola().anadirTodos({a, b});
        cola().setSola(true);
        cola().setSegundos(20);
        conectar();
        // The Mix now is refused: the track stays, but this file on the master never fires again.
        plugin().fijarRespuestaCmd([](const QJsonObject&) {
            return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("No")}};
        });
        reportar(decks(true, 180.5, 200));
        QTRY_COMPARE(comandos().size(), 1);
        // Waits until the refused Mix now is over. Otherwise the silence after the next reports
        // could come from a Mix now still pending and not from the rule of once per file.
        QTRY_VERIFY(!cola().esperando());
        // 19.4 s and then 19 s are left, both within the limit, so only the memory of this file
        // holds the mix back.
        reportar(decks(true, 180.6, 200));
        reportar(decks(true, 181, 200));
        QCOMPARE(comandos().size(), 1);
        QCOMPARE(comandos().first().value(QStringLiteral("ruta")).toString(), rutaA);
        // The next file on the master deck arms it again.
        plugin().fijarRespuestaCmd([](const QJsonObject&) { return QJsonObject{{QStringLiteral("ok"), true}}; });
        // A new file with 100 s left is too early to fire, which keeps the count at one; the next
        // report leaves 19.5 s and does.
        reportar(decks(true, 100, 200, false, QStringLiteral("/m/siguiente.mp3")));
        QCOMPARE(comandos().size(), 1);
        reportar(decks(true, 180.5, 200, false, QStringLiteral("/m/siguiente.mp3")));
        QTRY_COMPARE(comandos().size(), 2);
        // The refused track never left the head of the queue, so it is sent again. Accepted this
        // time, it goes and leaves only b.
        QCOMPARE(comandos().at(1).value(QStringLiteral("ruta")).toString(), rutaA);
        QTRY_COMPARE(clavesDe(cola().temas()), QStringList{b.clave()});
    }

    void ajustesEnPreferencias()
    {
        QSignalSpy sola(&cola(), &ColaVDJ::solaChanged);
        QSignalSpy segundos(&cola(), &ColaVDJ::segundosChanged);
        // With nothing written yet, the defaults apply: the automatic mix is off and its limit is
        // 20 s.
        QCOMPARE(cola().sola(), false);
        QCOMPARE(cola().segundos(), 20.0);
        // Written anywhere (the queue panel, the settings), the queue follows at once.
        e->nucleo->preferencias.fijar(claves::colaVDJSola, true);
        e->nucleo->preferencias.fijar(claves::colaVDJSegundos, 12.5);
        // Two settings were written and each signal came once, so a change to one does not
        // announce the other.
        QCOMPARE(sola.size(), 1);
        QCOMPARE(segundos.size(), 1);
        QVERIFY(cola().sola());
        QCOMPARE(cola().segundos(), 12.5);
    }
};

VRLN_TEST_MAIN(TstColaVDJ)
#include "tst_colavdj.moc"
