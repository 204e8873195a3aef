/*
 * Drives a Reproductor against fakes and checks its effect on two media players, the back stack
 * and history, the clock and the system's now-playing record. A typical test sets stored settings
 * or the fade length, calls crear(), puts tracks on disk with enDisco() or leaves them to the fake
 * resolver, and then plays. Positions, ends and failures are injected on the fake players, while a
 * crossfade also needs the fake clock advanced and the event loop run. The two players trade roles
 * on a preloaded start or a crossfade, so av() and av2() name a role and not a fixed object.
 * init() builds new fakes before each run and cleanup() destroys the player before what it was
 * built on.
 */
#include "base/anotar.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/reloj_falso.h"
#include "support/temas.h"
#include "vecinos_falsos.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;
using prueba::tema;

namespace {

// The id is part of the title and artist, so expected texts follow from it: pista("1") is "Tema 1"
// by "Artista 1". The default length of 200 s is what infoAhora() expects to find published.
Tema pista(const QString& id, double duracion = 200, bool video = false, Origen origen = Origen::pool)
{
    Tema t = tema(origen, id, QStringLiteral("Tema ") + id, QStringLiteral("Artista ") + id);
    t.duracion = duracion;
    t.esVideo = video;
    return t;
}

// Carries the id, so a test can tell which answer was loaded, and differs from the disk path that
// archivoMusica() gives for the same id.
QUrl red(const QString& id)
{
    return QUrl(QStringLiteral("https://pool.example/") + id);
}

} // namespace

// The fixture is shared by all tests of the class; whatever is not rebuilt in init() carries over
// from one to the next.
class TstReproductor : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarConNucleo> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<FabricaFalsa> m_fabrica;
    std::unique_ptr<VecinosFalsos> m_v;
    std::unique_ptr<AhoraFalso> m_ahora;
    std::unique_ptr<Tiempo> m_tiempo;
    std::unique_ptr<Reproductor> m_r;
    // Held by value and so not rebuilt between tests; init() sets its counter back to zero.
    ColaFalsa m_cola;
    // Log lines caught by the sink that init() installs. Tests clear it just before the step whose
    // lines they want to count.
    QStringList m_registro;

    // Not part of init(), because the stored volume has to be in place before the player is
    // constructed. A test that wants a second player resets the first one beforehand: plain
    // assignment would build the new one while the old one still exists.
    void crear()
    {
        m_r = std::make_unique<Reproductor>(*m_fabrica, *m_v, m_ahora.get(), *m_tiempo);
        m_r->cola.conectar(&m_cola);
    }
    // Asks the player on each call, since the object behind the role changes when the two swap. A
    // test that must follow one object across a swap keeps a pointer to it instead. The cast is
    // unchecked and relies on the fake factory making MedioFalso objects.
    MedioFalso& av() { return static_cast<MedioFalso&>(m_r->av()); }
    MedioFalso& av2() { return static_cast<MedioFalso&>(m_r->av2()); }
    // Every track of the list is on disk.
    void enDisco(const QList<Tema>& temas)
    {
        for (const Tema& t : temas)
            m_v->archivos.insert(t.clave(), archivoMusica(t.id));
    }
    // The second pass gives work queued while the first one ran a chance to run as well.
    void dejarCorrer()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Runs a whole crossfade of `largo` seconds on the fake clock.
    void correrFundido(double largo)
    {
        // Thirty equal steps cut to whole milliseconds: 3 s gives steps of 100 ms, 2 s gives 66
        // ms, 1980 ms in all.
        const auto paso = std::chrono::milliseconds(static_cast<qint64>(largo / 30 * 1000));
        for (int i = 0; i < 30; ++i) {
            // The loop runs after each step, so that what one step wakes is done before the clock
            // moves again.
            m_reloj->avanzar(paso);
            dejarCorrer();
        }
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so rows do not
    // see each other's player or fakes.
    void init()
    {
        m_hogar = std::make_unique<HogarConNucleo>();
        m_reloj = std::make_unique<RelojFalso>();
        m_fabrica = std::make_unique<FabricaFalsa>();
        m_v = std::make_unique<VecinosFalsos>();
        m_ahora = std::make_unique<AhoraFalso>();
        m_tiempo = std::make_unique<Tiempo>();
        m_cola.avances = 0;
        // The place a start is attributed to when tocar() is given no origin; tests find it again
        // as the name "Inicio" in origen().
        m_v->lugar = OrigenSonido{Seccion::de(Seccion::Caso::inicio), std::nullopt, QStringLiteral("Inicio")};
        m_registro.clear();
        // The sink captures this fixture, which is why cleanup() takes it out again.
        fijarDestinoAnotar([this](const QString& linea) { m_registro << linea; });
    }
    void cleanup()
    {
        // Removed before anything is destroyed, so lines written during teardown no longer reach
        // the fixture.
        fijarDestinoAnotar(nullptr);
        // The player goes first: it was constructed from the factory, the neighbours, the
        // now-playing object and the clock, which have to outlive it.
        m_r.reset();
        m_v.reset();
        m_ahora.reset();
        m_tiempo.reset();
        m_fabrica.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // --- Start-up and volume ---------------------------------------------------------------------

    void volumenGuardado_data()
    {
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<float>("esperado");
        // An invalid QVariant stands for a key that was never written; the player then starts at
        // 0.8.
        QTest::newRow("nada") << QVariant() << 0.8f;
        QTest::newRow("0.25") << QVariant(0.25) << 0.25f;
        // A settings file can hand numbers back as text, so "0.5" has to be read as 0.5.
        QTest::newRow("texto del archivo") << QVariant(QStringLiteral("0.5")) << 0.5f;
        // Text that is no number converts to 0 in QVariant, with only the ok flag telling it apart
        // from a stored zero. It must give the default and not silence.
        QTest::newRow("no es número") << QVariant(QStringLiteral("alto")) << 0.8f;
        // Zero is a valid stored volume and must not be taken for a missing one.
        QTest::newRow("cero") << QVariant(0) << 0.0f;
    }
    // The setting is written before crear(), since the volume is compared right after
    // construction, with no call in between.
    void volumenGuardado()
    {
        QFETCH(QVariant, guardado);
        QFETCH(float, esperado);
        if (guardado.isValid())
            QSettings().setValue(QStringLiteral("volumen"), guardado);
        crear();
        QCOMPARE(m_r->volumen(), esperado);
        QCOMPARE(av().volumen(), esperado);
        // From the start only the main player is audible; the second one waits muted for a
        // preload.
        QVERIFY(av2().mudo());
        QVERIFY(!av().mudo());
        // Starting only reads the volume: the settings keep what they held (nothing when nothing).
        QCOMPARE(QSettings().contains(QStringLiteral("volumen")), guardado.isValid());
        // Compared as text, so a row may store a double or a string without its type having to
        // survive the settings.
        if (guardado.isValid())
            QCOMPARE(QSettings().value(QStringLiteral("volumen")).toString(), guardado.toString());
    }

    void volumenSeGuarda()
    {
        crear();
        QSignalSpy cambio(m_r.get(), &Reproductor::volumenChanged);
        m_r->setVolumen(0.3f);
        // One change gives exactly one signal, and the new value is already in the settings when
        // setVolumen() returns.
        QCOMPARE(cambio.count(), 1);
        QCOMPARE(av().volumen(), 0.3f);
        QCOMPARE(QSettings().value(QStringLiteral("volumen")).toFloat(), 0.3f);
        // A new player starts at the stored volume.
        m_r.reset();
        crear();
        QCOMPARE(m_r->volumen(), 0.3f);
    }

    // --- Starting a track --------------------------------------------------------------------

    void tocaArchivoDelDisco()
    {
        // With the file on disk the whole start happens inside tocar(): the checks follow without
        // running the event loop and without a resolver answer.
        crear();
        const Tema a = pista(QStringLiteral("1"), 180);
        enDisco({a});
        QSignalSpy cargando(m_r.get(), &Reproductor::cargandoChanged);
        m_r->tocar(a, QList<Tema>{a});
        QCOMPARE(av().url(), archivoMusica(QStringLiteral("1")));
        QVERIFY(av().reproduciendo);
        QVERIFY(m_r->sonando());
        QVERIFY(!m_r->cargando());
        QCOMPARE(cargando.count(), 2); // true, then false
        QCOMPARE(m_r->actual(), a);
        QCOMPARE(m_r->historial(), QList<Tema>{a});
        QCOMPARE(m_r->origen()->nombre, QStringLiteral("Inicio"));
        // The fake has reported no length yet, so this one comes from the track's record.
        QCOMPARE(m_tiempo->duracion(), 180.0);
        // Neither the start nor a preload asked for an address: the list ends with the track that
        // is playing.
        QVERIFY(m_v->resolutor.pedidas.isEmpty());
        QCOMPARE(m_registro.first(), QStringLiteral("Tocar «Tema 1» (pool:1) desde Inicio"));
        QVERIFY(m_ahora->info.has_value());
        QCOMPARE(m_ahora->sonando, true);
    }

    // The first track is on disk and sounds at once; the second is not, so its start has to wait
    // for the resolver.
    void tocaPorLaRed()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        const Tema viejo = pista(QStringLiteral("0"));
        enDisco({viejo});
        m_r->tocar(viejo);
        m_r->tocar(a, QList<Tema>{a});
        // While the address is on its way the previous track keeps sounding.
        QVERIFY(m_r->cargando());
        QCOMPARE(av().url(), archivoMusica(QStringLiteral("0")));
        QVERIFY(av().reproduciendo);
        // The current track changes with the request and not with the arrival, so during the wait
        // actual() already names the new track while the old one is still heard.
        QCOMPARE(m_r->actual(), a);
        // The answer is handled inside responder(); the track has started when it returns, without
        // running the event loop.
        QVERIFY(m_v->resolutor.responder(a.clave(), Direccion::ok(red(QStringLiteral("1")))));
        QVERIFY(!m_r->cargando());
        QVERIFY(m_r->sonando());
        QCOMPARE(av().url(), red(QStringLiteral("1")));
        QVERIFY(av().reproduciendo);
    }

    void falloDeDireccion_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("con texto") << QStringLiteral("Ese archivo ya no está en tu disco.");
        // A failure without a text stops the music just the same but sets no error and writes no
        // log line.
        QTest::newRow("sin texto") << QString();
    }
    void falloDeDireccion()
    {
        QFETCH(QString, texto);
        crear();
        const Tema viejo = pista(QStringLiteral("0"));
        const Tema a = pista(QStringLiteral("1"));
        enDisco({viejo});
        m_r->tocar(viejo);
        m_r->tocar(a);
        // Drops the lines written by the two starts, so that what is left comes from the failure
        // alone.
        m_registro.clear();
        m_v->resolutor.responder(a.clave(), Direccion::fallo(texto));
        QVERIFY(!m_r->cargando());
        QVERIFY(!m_r->sonando());
        QVERIFY(!av().reproduciendo);
        // The old item stays loaded but stopped, while actual() keeps naming the track that
        // failed.
        QCOMPARE(av().url(), archivoMusica(QStringLiteral("0")));
        QCOMPARE(m_r->actual(), a);
        if (texto.isEmpty()) {
            QCOMPARE(m_r->error(), std::nullopt);
            QVERIFY(m_registro.isEmpty());
        } else {
            QCOMPARE(m_r->error(), texto);
            QCOMPARE(m_registro, QStringList{QStringLiteral("No sonó «Tema 1»: ") + texto});
        }
        // The next request plays.
        enDisco({a});
        // A failure does not stick: the next start plays and clears the error text.
        m_r->tocar(a);
        QVERIFY(m_r->sonando());
        QCOMPARE(m_r->error(), std::nullopt);
    }

    // Each request replaces the one before, and an answer to a replaced request is dropped,
    // whether it is a failure or an address.
    void soloGanaLaUltimaPeticion()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        const Tema b = pista(QStringLiteral("2"));
        m_r->tocar(a);
        m_r->tocar(b);
        m_v->resolutor.responder(a.clave(), Direccion::fallo(QStringLiteral("no")));
        // The late failure of the first track must neither end the wait for the second nor show
        // its message.
        QVERIFY(m_r->cargando());
        QCOMPARE(m_r->error(), std::nullopt);
        QCOMPARE(av().item(), 0u);
        m_v->resolutor.responder(b.clave(), Direccion::ok(red(QStringLiteral("2"))));
        QCOMPARE(av().url(), red(QStringLiteral("2")));
        QVERIFY(m_r->sonando());

        // The same track asked for twice: only the second answer starts it.
        m_r->tocar(a);
        // Both requests are for the same track, so comparing tracks is not enough to tell which of
        // them an answer belongs to.
        m_r->tocar(a);
        m_v->resolutor.responder(a.clave(), Direccion::ok(red(QStringLiteral("1"))));
        QVERIFY(m_r->cargando());
        QCOMPARE(av().url(), red(QStringLiteral("2")));
        m_v->resolutor.responder(a.clave(), Direccion::ok(red(QStringLiteral("1"))));
        QCOMPARE(av().url(), red(QStringLiteral("1")));
        // One load for track 2 and one for track 1: the dropped answers never reached the player.
        QCOMPARE(av().cargas, 2);
    }

    // A stop while the address is on its way must not let the track start by itself when the
    // address arrives (after an eviction the music would start on its own).
    void detenerCancelaElArranquePendiente()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        m_r->tocar(a);
        // A stop withdraws the intention to play, not the request. The address is still loaded
        // when it comes, and the player then stays silent.
        m_r->detener();
        m_v->resolutor.responder(a.clave(), Direccion::ok(red(QStringLiteral("1"))));
        QVERIFY(!m_r->cargando());
        QVERIFY(!m_r->sonando());
        QVERIFY(!av().reproduciendo);
        QCOMPARE(av().url(), red(QStringLiteral("1")));
        QCOMPARE(m_r->actual(), a);
        // Loaded, ready for a deliberate start.
        m_r->alternar();
        QVERIFY(av().reproduciendo);
        QVERIFY(m_r->sonando());
    }

    // The wish to play can change while the address is on its way, and its last state counts.
    // Playing again needs no second request: a single answer starts the track.
    void reproducirDuranteLaCargaArrancaAlLlegar()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        m_r->tocar(a);
        m_r->detener();
        m_r->alternar(); // play again before the address arrives
        m_v->resolutor.responder(a.clave(), Direccion::ok(red(QStringLiteral("1"))));
        QVERIFY(m_r->sonando());
        QVERIFY(av().reproduciendo);
    }

    void historial()
    {
        crear();
        QList<Tema> temas;
        // One more than the 200 entries the history keeps, so track "0" falls off the end and
        // "200" stands at the front.
        for (int i = 0; i < 201; ++i)
            temas << pista(QString::number(i));
        enDisco(temas);
        for (const Tema& t : temas)
            m_r->tocar(t);
        QCOMPARE(m_r->historial().size(), 200);
        QCOMPARE(m_r->historial().first(), temas.last());
        QVERIFY(!m_r->historial().contains(temas.first()));
        // Replaying moves to the front without growing.
        m_r->tocar(temas.at(100));
        QCOMPARE(m_r->historial().size(), 200);
        QCOMPARE(m_r->historial().first(), temas.at(100));
        QCOMPARE(m_r->historial().count(temas.at(100)), 1);
        // A record of the same track with other play counts is another entry.
        Tema otro = temas.at(100);
        // Entries are compared as whole records, so a different play count is enough for both to
        // stay, the new one in front of the old.
        otro.plays30 = 7;
        m_r->tocar(otro);
        QCOMPARE(m_r->historial().at(0), otro);
        QCOMPARE(m_r->historial().at(1), temas.at(100));
    }

    // A start pushes the track it leaves onto the back stack, unless it is the same track or the
    // start is itself a step back.
    void pilaAtras()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        const Tema b = pista(QStringLiteral("2"));
        enDisco({a, b});
        m_r->tocar(a);
        m_r->tocar(a); // the same track again: nothing pushed, started again
        QVERIFY(m_r->atras().isEmpty());
        QCOMPARE(av().cargas, 2);
        m_r->tocar(b);
        QCOMPARE(m_r->atras(), QList<Tema>{a});
        // The third argument marks a step back: b is not pushed. The stack still holds a
        // afterwards, because taking the entry off is the work of anterior() and not of tocar().
        m_r->tocar(a, std::nullopt, true);
        QCOMPARE(m_r->atras(), QList<Tema>{a});
    }

    // The limit is 3 s and belongs to going back: at 3.0 the previous track returns, at 3.01 the
    // current one starts over.
    void anterior_data()
    {
        QTest::addColumn<double>("posicion");
        QTest::addColumn<bool>("vuelve");
        QTest::newRow("al empezar") << 0.0 << true;
        QTest::newRow("3 s justos") << 3.0 << true;
        QTest::newRow("3.01 s") << 3.01 << false;
        QTest::newRow("a mitad") << 90.0 << false;
    }
    void anterior()
    {
        QFETCH(double, posicion);
        QFETCH(bool, vuelve);
        crear();
        const Tema a = pista(QStringLiteral("1"));
        const Tema b = pista(QStringLiteral("2"));
        enDisco({a, b});
        m_r->tocar(a);
        m_r->tocar(b);
        // The position is set on the fake player, from where anterior() has to take it to choose
        // between the two outcomes.
        av().avanzarA(posicion);
        m_r->anterior();
        if (vuelve) {
            QCOMPARE(m_r->actual(), a);
            QVERIFY(m_r->atras().isEmpty());
        } else {
            QCOMPARE(m_r->actual(), b);
            // Starting over is one seek to 0 on the loaded item, and the music goes on.
            QCOMPARE(av().busquedas, QList<double>{0.0});
            QVERIFY(av().reproduciendo);
        }
    }

    void anteriorSinPilaVuelveAlPrincipio()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        enDisco({a});
        m_r->tocar(a);
        // Paused first, to show that going to the start does not resume the music.
        m_r->alternar();
        m_r->anterior();
        QCOMPARE(av().busquedas, QList<double>{0.0});
        QVERIFY(!av().reproduciendo);
        QCOMPARE(m_r->actual(), a);
    }

    // Paused well into a track, "previous" goes back to its start and the clock follows at once (a
    // paused player sends no tick to move it).
    void anteriorEnPausaPoneElRelojACero()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        enDisco({a});
        m_r->tocar(a);
        av().avanzarA(20);
        m_r->alternar();
        // Confirms that the clock stood at 20 before, so the zero below can only come from the
        // seek.
        QCOMPARE(m_tiempo->posicion(), 20.0);
        m_r->anterior();
        QCOMPARE(av().busquedas, QList<double>{0.0});
        QCOMPARE(m_tiempo->posicion(), 0.0);
    }

    void alternarYCerrar()
    {
        crear();
        m_r->alternar(); // nothing loaded: nothing happens
        QVERIFY(!m_r->sonando());
        QVERIFY(!av().reproduciendo);
        const Tema a = pista(QStringLiteral("1"), 150);
        enDisco({a});
        m_r->tocar(a);
        m_r->alternar();
        QVERIFY(!m_r->sonando());
        QVERIFY(!av().reproduciendo);
        QCOMPARE(m_ahora->sonando, false);
        // A pause is published as rate 0 and the record stays; a playing track is published at
        // rate 1.
        QCOMPARE(m_ahora->info->ritmo, 0.0);
        m_r->alternar();
        QVERIFY(m_r->sonando());
        // Closing goes further than stopping: the track, the loaded item and the length go, and
        // the now-playing record is withdrawn instead of being shown as paused.
        m_r->cerrar();
        QCOMPARE(m_r->actual(), std::nullopt);
        QCOMPARE(av().item(), 0u);
        QVERIFY(!m_r->sonando());
        QCOMPARE(m_tiempo->duracion(), 0.0);
        QCOMPARE(m_ahora->info, std::nullopt);
    }

    // The queue steers the player through two hooks, which live only as long as the starts come
    // from the queue itself.
    void ganchosDeLaCola()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        const Tema b = pista(QStringLiteral("2"));
        enDisco({a, b});
        const OrigenSonido cola{std::nullopt, std::nullopt, QStringLiteral("Playlist de la casa")};
        m_r->siguienteExterno = [] { return false; };
        m_r->proximoExterno = []() -> QCoro::Task<std::optional<Tema>> { co_return std::nullopt; };
        // The fourth argument marks a start made by the queue. It keeps the hooks that were
        // installed just before, and the last argument gives the origin to show.
        m_r->tocar(a, std::nullopt, false, true, cola);
        QVERIFY(m_r->siguienteExterno);
        QCOMPARE(m_r->origen(), cola);
        // The queue's next start keeps its origin.
        m_r->tocar(b, std::nullopt, false, true);
        QCOMPARE(m_r->origen(), cola);
        QVERIFY(m_r->proximoExterno);
        // Any other start removes the queue's hooks, not karaoke's.
        m_r->director = Reproductor::Director{[] { return false; }, {}};
        // A start without the queue mark belongs to the user: both queue hooks go and the origin
        // is once more the place the neighbours report.
        m_r->tocar(a);
        QVERIFY(!m_r->siguienteExterno);
        QVERIFY(!m_r->proximoExterno);
        QVERIFY(m_r->director.has_value());
        QCOMPARE(m_r->origen()->nombre, QStringLiteral("Inicio"));
    }

    // --- Preloading and advancing -------------------------------------------------------------

    void precargaYArranqueSinEspera()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        const Tema b = pista(QStringLiteral("2"));
        m_v->archivos.insert(a.clave(), archivoMusica(a.id));
        // Answered by the resolver as soon as it is asked, so the preload is complete when tocar()
        // returns. A network address also makes any further request visible in pedidas.
        m_v->resolutor.inmediatas.insert(b.clave(), Direccion::ok(red(b.id)));
        m_r->tocar(a, QList<Tema>{a, b});
        QCOMPARE(m_r->temaPrecargado(), b);
        QCOMPARE(av2().url(), red(b.id));
        QVERIFY(av2().mudo());
        QVERIFY(!av2().reproduciendo);

        // Kept as a pointer, because after the swap the same object is reached through av2().
        MedioFalso* antes = &av();
        QSignalSpy cambioAv(m_r.get(), &Reproductor::avChanged);
        QSignalSpy cargando(m_r.get(), &Reproductor::cargandoChanged);
        const int pedidas = m_v->resolutor.pedidas.size();
        QVERIFY(m_r->siguiente());
        // The players swapped: the preloaded one sounds, at once, without a new resolution.
        QCOMPARE(cambioAv.count(), 1);
        QCOMPARE(&av2(), antes);
        QCOMPARE(av().url(), red(b.id));
        QVERIFY(av().reproduciendo);
        QVERIFY(!av().mudo());
        QCOMPARE(av().volumen(), m_r->volumen());
        QVERIFY(!antes->reproduciendo);
        QVERIFY(antes->mudo());
        QCOMPARE(m_r->actual(), b);
        QVERIFY(!m_r->cargando());
        // Loading goes on and off even when nothing has to be waited for.
        QCOMPARE(cargando.count(), 2);
        QCOMPARE(m_v->resolutor.pedidas.size(), pedidas);
        QCOMPARE(m_r->atras(), QList<Tema>{a});
        // The clock follows the new main player.
        av().avanzarA(10);
        QCOMPARE(m_tiempo->posicion(), 10.0);
        // Ticks of the player that left the main role must not move the clock: it stays at 10 and
        // does not jump to 50.
        antes->avanzarA(50);
        QCOMPARE(m_tiempo->posicion(), 10.0);
    }

    void alFinalDeLaLista()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        const Tema b = pista(QStringLiteral("2"));
        enDisco({a, b});
        // The current track is the last of its list, so there is nothing to preload and
        // siguiente() returns false and stops the music.
        m_r->tocar(b, QList<Tema>{a, b});
        QCOMPARE(m_r->temaPrecargado(), std::nullopt);
        QVERIFY(!m_r->siguiente());
        QVERIFY(!m_r->sonando());
        QCOMPARE(av().url(), archivoMusica(b.id)); // the finished item stays
        QCOMPARE(m_r->actual(), b);
        // A track that is not in the list does not advance, nor preload.
        const Tema suelto = pista(QStringLiteral("3"));
        enDisco({suelto});
        // A start without a list keeps the one given before, here a and b, in which this track is
        // not found.
        m_r->tocar(suelto);
        QCOMPARE(m_r->temaPrecargado(), std::nullopt);
        QVERIFY(!m_r->siguiente());
    }

    // The end of the main item moves on to the next track by itself. av() is asked again before
    // each end, since a preloaded start has swapped the players.
    void finDelTemaAvanza()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        const Tema b = pista(QStringLiteral("2"));
        const Tema c = pista(QStringLiteral("3"));
        enDisco({a, b, c});
        m_r->tocar(a, QList<Tema>{a, b, c});
        // The end of an item that no longer sounds is not the end of the track.
        av2().terminar();
        QCOMPARE(m_r->actual(), a);
        av().terminar();
        QCOMPARE(m_r->actual(), b);
        QVERIFY(m_r->sonando());
        av().terminar();
        QCOMPARE(m_r->actual(), c);
        // After the last track the music stops and the track stays current.
        av().terminar();
        QCOMPARE(m_r->actual(), c);
        QVERIFY(!m_r->sonando());
    }

    void listaConElActualDosVeces()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        const Tema b = pista(QStringLiteral("2"));
        const Tema c = pista(QStringLiteral("3"));
        enDisco({a, b, c});
        // The place in the list is that of the first matching entry, so from a the next is b and
        // not c.
        m_r->tocar(a, QList<Tema>{a, b, a, c});
        QVERIFY(m_r->siguiente());
        QCOMPARE(m_r->actual(), b);
        // A record that differs from the list's entry is not found in the list.
        Tema otro = b;
        otro.plays30 = 3;
        m_r->tocar(otro);
        QVERIFY(!m_r->siguiente());
    }

    void gemelo_data()
    {
        QTest::addColumn<Tema>("t");
        QTest::addColumn<QList<Tema>>("lista");
        QTest::addColumn<std::optional<Tema>>("esperado");
        Tema video = tema(Origen::zenobra, QStringLiteral("v9"), QStringLiteral("Canción"), QStringLiteral("Ártista"));
        video.esVideo = true;
        // Title and artist differ on purpose: only the id, the video's with "a_" in front, can
        // make this one match.
        const Tema porId = tema(Origen::zenobra, QStringLiteral("a_v9"), QStringLiteral("Otra"), QStringLiteral("X"));
        // Matches the video by name alone, once case, accents and punctuation are set aside:
        // "canción!" against "Canción", "artista" against "Ártista".
        const Tema porNombre = tema(Origen::zenobra, QStringLiteral("z1"), QStringLiteral("canción!"), QStringLiteral("artista"));
        Tema otroVideo = porNombre;
        otroVideo.esVideo = true;
        const Tema dePool = tema(Origen::pool, QStringLiteral("a_v9"), QStringLiteral("Canción"), QStringLiteral("Ártista"));
        Tema audio = video;
        audio.esVideo = false;
        // The name match stands first in the list and still loses, because a match by id comes
        // before one by name.
        QTest::newRow("por id") << video << QList<Tema>{porNombre, porId} << std::optional<Tema>(porId);
        // The pool track has the fitting id and name and stands first, but its origin rules it
        // out.
        QTest::newRow("por nombre doblado") << video << QList<Tema>{dePool, porNombre} << std::optional<Tema>(porNombre);
        QTest::newRow("un vídeo no es gemelo") << video << QList<Tema>{otroVideo} << std::optional<Tema>();
        QTest::newRow("del pool no cuenta") << video << QList<Tema>{dePool} << std::optional<Tema>();
        // Only a video has a twin; the same record without the video mark finds none, although the
        // id would fit.
        QTest::newRow("no es vídeo") << audio << QList<Tema>{porId} << std::optional<Tema>();
    }
    void gemelo()
    {
        QFETCH(Tema, t);
        QFETCH(QList<Tema>, lista);
        QFETCH(std::optional<Tema>, esperado);
        // A free function, checked directly and without a player.
        QCOMPARE(gemeloFonarium(t, lista), esperado);
    }

    void saltaElVideoConSuAudio()
    {
        crear();
        const Tema antes = pista(QStringLiteral("0"), 200, false, Origen::zenobra);
        Tema video = pista(QStringLiteral("v1"), 200, true, Origen::zenobra);
        Tema audio = pista(QStringLiteral("a_v1"), 200, false, Origen::zenobra);
        enDisco({antes, video, audio});
        // The entry after the first is the video, but its audio twin is in the same list, so
        // preload and advance both go to a_v1.
        m_r->tocar(antes, QList<Tema>{antes, video, audio});
        QCOMPARE(m_r->temaPrecargado(), audio);
        QVERIFY(m_r->siguiente());
        QCOMPARE(m_r->actual(), audio);
    }

    // The order is the same for advancing and for preloading: karaoke's director, then the queue's
    // hook, then the list.
    void karaokeYColaDecidenPrimero()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        const Tema b = pista(QStringLiteral("2"));
        const Tema k = pista(QStringLiteral("k"));
        const Tema q = pista(QStringLiteral("q"));
        enDisco({a, b, k, q});
        m_r->tocar(a, QList<Tema>{a, b});

        // Karaoke's answer wins the advance.
        int karaoke = 0;
        int cola = 0;
        m_r->director = Reproductor::Director{[&] {
                                                  ++karaoke;
                                                  return true;
                                              },
                                              {}};
        // Set after tocar(), because a start without the queue mark takes the queue's hooks away.
        m_r->siguienteExterno = [&] {
            ++cola;
            return true;
        };
        QVERIFY(m_r->siguiente());
        QCOMPARE(karaoke, 1);
        QCOMPARE(cola, 0);
        // A hook that returns true has taken care of the advance, so the player leaves its own
        // track as it was.
        QCOMPARE(m_r->actual(), a);
        // Karaoke passes: the queue's turn.
        m_r->director->siguiente = [&] {
            ++karaoke;
            return false;
        };
        QVERIFY(m_r->siguiente());
        QCOMPARE(cola, 1);
        QCOMPARE(m_r->actual(), a);

        // Preloading: karaoke's track first.
        m_r->director->proximo = [k]() -> QCoro::Task<std::optional<Tema>> { co_return k; };
        // The preload is asked for again by hand after each change of the hooks.
        m_r->precargarSiguiente();
        QCOMPARE(m_r->temaPrecargado(), k);
        // Karaoke has none: the queue's.
        m_r->director->proximo = []() -> QCoro::Task<std::optional<Tema>> { co_return std::nullopt; };
        // The coroutine reads q from the lambda object itself, so that object has to live until
        // the task is done.
        m_r->proximoExterno = [q]() -> QCoro::Task<std::optional<Tema>> { co_return q; };
        m_r->precargarSiguiente();
        QCOMPARE(m_r->temaPrecargado(), q);
        // The queue has none: the list is not asked, the old preload stays.
        m_r->proximoExterno = []() -> QCoro::Task<std::optional<Tema>> { co_return std::nullopt; };
        m_r->precargarSiguiente();
        QCOMPARE(m_r->temaPrecargado(), q);
        // Neither hook: the list.
        m_r->proximoExterno = nullptr;
        m_r->precargarSiguiente();
        QCOMPARE(m_r->temaPrecargado(), b);
    }

    void precargaQueNoSuena()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        const Tema b = pista(QStringLiteral("2"));
        m_v->archivos.insert(a.clave(), archivoMusica(a.id));
        m_v->resolutor.inmediatas.insert(b.clave(), Direccion::ok(red(b.id)));
        m_r->tocar(a, QList<Tema>{a, b});
        QCOMPARE(m_r->temaPrecargado(), b);
        // A failed preload is dropped and its player emptied; the track that sounds is not
        // touched.
        av2().fallar();
        QCOMPARE(m_r->temaPrecargado(), std::nullopt);
        QCOMPARE(av2().item(), 0u);
        // The next track is resolved afresh instead of swapping in a broken item.
        const int pedidas = m_v->resolutor.pedidas.size();
        av().terminar();
        QCOMPARE(m_r->actual(), b);
        // Exactly one more request: with the preload gone, the advance takes the ordinary way
        // through the resolver.
        QCOMPARE(m_v->resolutor.pedidas.size(), pedidas + 1);
        QCOMPARE(av().url(), red(b.id));
        QVERIFY(av().reproduciendo);
    }

    // A file that cannot be decoded leaves the player stopped, not stuck; no message of ours.
    void archivoQueNoSeDescodifica()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        const Tema b = pista(QStringLiteral("2"));
        enDisco({a, b});
        m_r->tocar(a);
        m_registro.clear();
        av().fallar();
        QVERIFY(!m_r->sonando());
        QVERIFY(!m_r->cargando());
        // The failure goes to the log only, unlike an address that fails with a text, which also
        // sets error().
        QCOMPARE(m_r->error(), std::nullopt);
        QCOMPARE(m_registro.size(), 1);
        QVERIFY(m_registro.first().startsWith(QStringLiteral("No sonó «Tema 1»")));
        m_r->tocar(b);
        QVERIFY(m_r->sonando());
        QCOMPARE(av().url(), archivoMusica(b.id));
    }

    // --- Crossfade ------------------------------------------------------------------------------

    void fundido_data()
    {
        QTest::addColumn<double>("largo");
        QTest::addColumn<double>("duracion");
        QTest::addColumn<double>("posicion");
        QTest::addColumn<bool>("funde");
        // The fade begins at the length minus the fade time, here 12.5 - 6 = 6.5, so 6.4 is still
        // too early.
        QTest::newRow("antes del punto") << 6.0 << 12.5 << 6.4 << false;
        QTest::newRow("en el punto") << 6.0 << 12.5 << 6.5 << true;
        // At 11.0 the point 12 - 6 = 6 is long past, yet a track of just twice the fade time does
        // not fade; the one of 12.5 s does.
        QTest::newRow("demasiado corto") << 6.0 << 12.0 << 11.0 << false;
        // A fade time of zero turns crossfading off, even one second before the end.
        QTest::newRow("sin fundido") << 0.0 << 200.0 << 199.0 << false;
        QTest::newRow("largo normal") << 6.0 << 200.0 << 194.0 << true;
    }
    void fundido()
    {
        QFETCH(double, largo);
        QFETCH(double, duracion);
        QFETCH(double, posicion);
        QFETCH(bool, funde);
        // Set before crear(), so the player has the fade time from its construction on.
        m_v->segundosFundido = largo;
        crear();
        const Tema a = pista(QStringLiteral("1"), duracion);
        const Tema b = pista(QStringLiteral("2"), 180);
        enDisco({a, b});
        m_r->tocar(a, QList<Tema>{a, b});
        // A fade needs the next track ready in the other player, so this has to hold before the
        // position means anything.
        QCOMPARE(m_r->temaPrecargado(), b);
        av().avanzarA(posicion);
        QCOMPARE(m_r->fundiendo(), funde);
        // The next track becomes current when the fade begins, not when it ends.
        QCOMPARE(m_r->actual(), funde ? b : a);
        // Lets the fade run to its end instead of leaving it under way for cleanup().
        if (funde)
            correrFundido(largo);
    }

    void fundidoCompleto()
    {
        m_v->segundosFundido = 3.0;
        crear();
        m_r->setVolumen(0.6f);
        const Tema a = pista(QStringLiteral("1"), 100);
        const Tema b = pista(QStringLiteral("2"), 120);
        const Tema c = pista(QStringLiteral("3"), 140);
        enDisco({a, b, c});
        m_r->proximoExterno = nullptr;
        m_r->tocar(a, QList<Tema>{a, b, c});
        // Both objects are kept by pointer, since the roles swap as soon as the fade begins.
        MedioFalso* viejo = &av();
        MedioFalso* nuevo = &av2();
        // 100 - 3 = 97, exactly where the fade begins.
        av().avanzarA(97.0);
        QVERIFY(m_r->fundiendo());
        QCOMPARE(&av(), nuevo);
        QVERIFY(nuevo->reproduciendo);
        QVERIFY(!nuevo->mudo());
        // The incoming player is already running and unmuted, but starts from zero volume.
        QCOMPARE(nuevo->volumen(), 0.0f);
        QCOMPARE(m_r->actual(), b);
        QCOMPARE(m_r->atras(), QList<Tema>{a});
        QCOMPARE(m_r->historial().first(), b);
        QCOMPARE(m_tiempo->duracion(), 120.0);
        QCOMPARE(m_tiempo->posicion(), 0.0);
        // Both players are busy during a fade, so there is no room for a preload until the
        // outgoing one is free.
        QCOMPARE(m_r->temaPrecargado(), std::nullopt);
        QCOMPARE(m_ahora->info->titulo, b.titulo);
        QCOMPARE(m_cola.avances, 0); // no queue
        // The end of the fading item is not an advance.
        viejo->terminar();
        QCOMPARE(m_r->actual(), b);

        // Half way.
        for (int i = 0; i < 15; ++i) {
            // Fifteen steps of 100 ms make 1.5 s, half of the 3 s fade.
            m_reloj->avanzar(100ms);
            dejarCorrer();
        }
        // Both volumes move in a straight line: half way each is at 0.6 x 0.5 = 0.3. The small
        // margin allows for float rounding.
        QVERIFY(std::abs(nuevo->volumen() - 0.3f) < 1e-4);
        QVERIFY(std::abs(viejo->volumen() - 0.3f) < 1e-4);
        // A volume change during the fade is taken at its end.
        m_r->setVolumen(0.9f);
        for (int i = 0; i < 15; ++i) {
            m_reloj->avanzar(100ms);
            dejarCorrer();
        }
        QVERIFY(!m_r->fundiendo());
        QVERIFY(!viejo->reproduciendo);
        QVERIFY(viejo->mudo());
        // The outgoing player gets back the volume in force when the fade began, while the
        // incoming one ends at the volume set meanwhile.
        QCOMPARE(viejo->volumen(), 0.6f);
        QCOMPARE(nuevo->volumen(), 0.9f);
        // The faded-out player was emptied and now holds the next track, preloaded.
        QCOMPARE(&av2(), viejo);
        QCOMPARE(viejo->url(), archivoMusica(c.id));
        QCOMPARE(m_r->temaPrecargado(), c);
    }

    // Something said over the music: whichever player sounds plays at the lowered volume, through a
    // preloaded start, a fresh load and a crossfade; the volume as it is then comes back after.
    void atenuacion()
    {
        m_v->segundosFundido = 2.0;
        crear();
        m_r->setVolumen(0.5f);
        const Tema a = pista(QStringLiteral("1"), 100);
        const Tema b = pista(QStringLiteral("2"), 120);
        const Tema c = pista(QStringLiteral("3"), 140);
        enDisco({a, b, c});
        m_r->tocar(a, QList<Tema>{a, b, c});
        // The factor multiplies the volume: 0.5 x 0.2 = 0.1.
        m_r->setAtenuacion(0.2f);
        QCOMPARE(av().volumen(), 0.1f);
        // The preloaded b takes over the other player.
        MedioFalso* antes = &av();
        m_r->tocar(b);
        QVERIFY(&av() != antes);
        QCOMPARE(av().volumen(), 0.1f);
        // A crossfade into c ends at the lowered volume.
        av().ponerDuracion(120);
        // With a 2 s fade the point is 120 - 2 = 118, already passed at 119. The next track is c
        // because the list given with a is still in force.
        av().avanzarA(119);
        QVERIFY(m_r->fundiendo());
        // Forty steps of 100 ms are 4 s, well beyond the 2 s fade.
        for (int i = 0; i < 40; ++i) {
            m_reloj->avanzar(100ms);
            dejarCorrer();
        }
        QVERIFY(!m_r->fundiendo());
        QCOMPARE(m_r->actual(), c);
        QCOMPARE(av().volumen(), 0.1f);
        m_r->setVolumen(0.7f);
        // The factor stays in force for a new volume: 0.7 x 0.2 = 0.14.
        QCOMPARE(av().volumen(), 0.14f);
        m_r->setAtenuacion(1.0f);
        // A factor of 1 brings back the volume set in the meantime, not the 0.5 from before.
        QCOMPARE(av().volumen(), 0.7f);
    }

    // A pause that keeps the preloaded next track; stopping drops it.
    void pausarGuardaLaPrecarga()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"), 100);
        const Tema b = pista(QStringLiteral("2"), 120);
        enDisco({a, b});
        m_r->tocar(a, QList<Tema>{a, b});
        QCOMPARE(m_r->temaPrecargado(), b);
        m_r->pausar();
        QVERIFY(!m_r->sonando());
        QVERIFY(!av().reproduciendo);
        QCOMPARE(m_r->actual(), a);
        QCOMPARE(m_r->temaPrecargado(), b);
        m_r->detener();
        QCOMPARE(m_r->temaPrecargado(), std::nullopt);
    }

    void fundidoConLaColaAvisa()
    {
        m_v->segundosFundido = 2.0;
        crear();
        ColaFalsa instalada;
        // Takes the place of the queue that crear() connected, so the notices are counted on this
        // object.
        m_r->cola.conectar(&instalada);
        const Tema a = pista(QStringLiteral("1"), 60);
        const Tema q = pista(QStringLiteral("q"), 60);
        enDisco({a, q});
        m_r->siguienteExterno = [] { return false; };
        m_r->proximoExterno = [q]() -> QCoro::Task<std::optional<Tema>> { co_return q; };
        m_r->tocar(a, std::nullopt, false, true);
        QCOMPARE(m_r->temaPrecargado(), q);
        // 60 - 2 = 58 is the fade point.
        av().avanzarA(58.0);
        QCOMPARE(m_r->actual(), q);
        // The fade starts the preloaded track by itself, and the queue is told once so that it can
        // move on.
        QCOMPARE(instalada.avances, 1);
        // A fade into the queue's track counts as a start of the queue, so its hooks stay.
        QVERIFY(m_r->siguienteExterno);
        QVERIFY(m_r->proximoExterno);
        correrFundido(2.0);
    }

    // A fade needs audio on both sides and a preload that has finished loading; each row breaks
    // one of these conditions.
    void sinFundido_data()
    {
        QTest::addColumn<bool>("actualVideo");
        QTest::addColumn<bool>("siguienteVideo");
        QTest::addColumn<bool>("listo");
        QTest::newRow("vídeo sonando") << true << false << true;
        QTest::newRow("vídeo después") << false << true << true;
        QTest::newRow("precarga sin cargar") << false << false << false;
    }
    void sinFundido()
    {
        QFETCH(bool, actualVideo);
        QFETCH(bool, siguienteVideo);
        QFETCH(bool, listo);
        m_v->segundosFundido = 6.0;
        crear();
        const Tema a = pista(QStringLiteral("1"), 100, actualVideo);
        const Tema b = pista(QStringLiteral("2"), 100, siguienteVideo);
        enDisco({a, b});
        m_r->tocar(a, QList<Tema>{a, b});
        // Set after tocar(), since it applies to the item that was preloaded there.
        av2().ponerListo(listo);
        // Past the fade point of 100 - 6 = 94, so only the row's condition holds the fade back.
        av().avanzarA(95.0);
        QVERIFY(!m_r->fundiendo());
        QCOMPARE(m_r->actual(), a);
        if (!listo) {
            // Ready on a later tick: the fade starts then.
            av2().ponerListo(true);
            // The fade is not tied to the moment the point is crossed: a later tick that finds the
            // preload ready starts it.
            av().avanzarA(95.25);
            QVERIFY(m_r->fundiendo());
            correrFundido(6.0);
        } else {
            // At the end the preloaded track follows at once.
            av().terminar();
            QCOMPARE(m_r->actual(), b);
            QVERIFY(av().reproduciendo);
        }
    }

    void cuatroFundidosSeguidos()
    {
        m_v->segundosFundido = 1.0;
        crear();
        QList<Tema> temas;
        for (int i = 0; i < 5; ++i)
            temas << pista(QString::number(i), 30);
        enDisco(temas);
        m_r->tocar(temas.first(), temas);
        for (int i = 1; i <= 4; ++i) {
            // Past the point 30 - 1 = 29. Each round depends on the fade before it having freed a
            // player and preloaded the next track there.
            av().avanzarA(29.5);
            QCOMPARE(m_r->actual(), temas.at(i));
            correrFundido(1.0);
        }
        // The back stack runs from oldest to newest, whereas the history has the newest first.
        QCOMPARE(m_r->atras(), temas.mid(0, 4));
        QCOMPARE(m_r->historial().size(), 5);
        QCOMPARE(m_r->historial().first(), temas.last());
    }

    void tocarDuranteElFundidoNoReusaLaPrecarga()
    {
        m_v->segundosFundido = 2.0;
        crear();
        const Tema a = pista(QStringLiteral("1"), 60);
        const Tema b = pista(QStringLiteral("2"), 60);
        const Tema c = pista(QStringLiteral("3"), 60);
        enDisco({a, b, c});
        m_r->tocar(a, QList<Tema>{a, b, c});
        av().avanzarA(58.5);
        QVERIFY(m_r->fundiendo());
        // After the swap the second player holds a, which is fading out, and not a preload.
        MedioFalso* saliente = &av2();
        // The list's next track is asked for in the middle of the fade. It must be loaded afresh
        // into the main player, with the outgoing one emptied at once. As c is the last of the
        // list, no preload fills that player again.
        m_r->tocar(c);
        QCOMPARE(saliente->item(), 0u);
        QCOMPARE(av().url(), archivoMusica(c.id));
        // The clock still passes the length of the fade, so steps left waiting by the interrupted
        // fade can wake before cleanup().
        correrFundido(2.0);
    }

    // --- Clock and now playing ------------------------------------------------------------------

    void reloj()
    {
        crear();
        Tema stream = pista(QStringLiteral("1"), 240);
        enDisco({stream});
        m_r->tocar(stream);
        QSignalSpy posicion(m_tiempo.get(), &Tiempo::posicionChanged);
        av().avanzarA(0.1);
        QCOMPARE(posicion.count(), 0); // less than 0.2 s
        // Only 0.15 s after the last tick but 0.25 s after the published position: the 0.2 s step
        // is measured from what the clock shows.
        av().avanzarA(0.25);
        QCOMPARE(m_tiempo->posicion(), 0.25);
        // A position that is not a number is shown as 0 and does not reach the clock as NaN.
        av().avanzarA(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(m_tiempo->posicion(), 0.0);
        // A length that is not known keeps the record's; a known one replaces it.
        QCOMPARE(m_tiempo->duracion(), 240.0);
        av().ponerDuracion(241.5);
        // The player's own length is taken over with a tick, which also refreshes position and
        // length in the now-playing record.
        av().avanzarA(1.0);
        QCOMPARE(m_tiempo->duracion(), 241.5);
        QCOMPARE(m_ahora->info->posicion, 1.0);
        QCOMPARE(m_ahora->info->duracion, 241.5);
    }

    void infoAhora_data()
    {
        // The origin travels as an int and is cast back in the test, so the column needs no type
        // of its own.
        QTest::addColumn<int>("origen");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("album");
        QTest::newRow("pool") << int(Origen::pool) << QString() << "Tema 1" << "Pool · Vireluna";
        // A version is added to the title in brackets; without one the title stays as it is.
        QTest::newRow("vdj con versión") << int(Origen::vdj) << "Extended" << "Tema 1 (Extended)"
                                         << "Mi VirtualDJ · Vireluna";
        QTest::newRow("motor") << int(Origen::zenobra) << QString() << "Tema 1" << "Zenobra · Vireluna";
    }
    void infoAhora()
    {
        QFETCH(int, origen);
        QFETCH(QString, version);
        QFETCH(QString, titulo);
        QFETCH(QString, album);
        crear();
        Tema t = pista(QStringLiteral("1"), 200, false, static_cast<Origen>(origen));
        t.version = version;
        enDisco({t});
        m_r->tocar(t);
        QCOMPARE(m_ahora->info->titulo, titulo);
        QCOMPARE(m_ahora->info->artista, QStringLiteral("Artista 1"));
        QCOMPARE(m_ahora->info->album, album);
        QCOMPARE(m_ahora->info->ritmo, 1.0);
        QCOMPARE(m_ahora->info->duracion, 200.0);
    }

    // Only "alternar" toggles. Play while playing and pause while paused must change nothing, as
    // the equal before and after values show.
    void teclas_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<bool>("sonandoAntes");
        QTest::addColumn<bool>("sonandoDespues");
        QTest::newRow("alternar sonando") << "alternar" << true << false;
        QTest::newRow("alternar en pausa") << "alternar" << false << true;
        QTest::newRow("play sonando") << "reproducir" << true << true;
        QTest::newRow("play en pausa") << "reproducir" << false << true;
        QTest::newRow("pausa sonando") << "pausar" << true << false;
        QTest::newRow("pausa en pausa") << "pausar" << false << false;
    }
    void teclas()
    {
        QFETCH(QString, orden);
        QFETCH(bool, sonandoAntes);
        QFETCH(bool, sonandoDespues);
        crear();
        const Tema a = pista(QStringLiteral("1"));
        enDisco({a});
        m_r->tocar(a);
        if (!sonandoAntes)
            m_r->alternar();
        // Called by name, so that one test body serves all rows. The temporary byte array lives
        // until the end of the statement, long enough for the name to be read.
        QMetaObject::invokeMethod(m_ahora.get(), orden.toLatin1().constData());
        // Runs the loop before the checks, so a key delivered through a queued event is counted
        // too.
        dejarCorrer();
        QCOMPARE(m_r->sonando(), sonandoDespues);
        QCOMPARE(av().reproduciendo, sonandoDespues);
    }

    // A paused player sends no tick: the seek itself moves the clock and the system's position.
    void irEnPausaMueveElReloj()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        enDisco({a});
        m_r->tocar(a, QList<Tema>{a});
        dejarCorrer();
        m_r->alternar();
        QVERIFY(!m_r->sonando());
        m_r->ir(73);
        QCOMPARE(av().busquedas.last(), 73.0);
        QCOMPARE(m_r->posicion(), 73.0);
        QCOMPARE(m_ahora->info->posicion, 73.0);
    }

    void teclasSiguienteAnteriorPosicion()
    {
        crear();
        const Tema a = pista(QStringLiteral("1"));
        const Tema b = pista(QStringLiteral("2"));
        enDisco({a, b});
        m_r->tocar(a, QList<Tema>{a, b});
        Q_EMIT m_ahora->irA(42.5);
        dejarCorrer();
        QCOMPARE(av().busquedas, QList<double>{42.5});
        Q_EMIT m_ahora->siguiente();
        dejarCorrer();
        QCOMPARE(m_r->actual(), b);
        // The new track is still at its beginning, within the 3 s limit, so "previous" returns to
        // a. The 42.5 belonged to the other item and must not count here.
        Q_EMIT m_ahora->anterior();
        dejarCorrer();
        QCOMPARE(m_r->actual(), a);
    }
};

// Supplies the program's entry point. The .moc include below is needed because the Q_OBJECT class
// is defined in this source file and not in a header.
VRLN_TEST_MAIN(TstReproductor)
#include "tst_reproductor.moc"
