/*
 * Checks when a request is marked as played without the DJ's doing, and which of three places a
 * request goes to when it is played. The requests object runs against a fake web service that
 * records the marks sent to it, a bench with a player and a clock moved by hand, and, in some
 * tests, a VirtualDJ bench with a fake plugin. A typical test applies a night of requests, puts a
 * track on, moves the clock or calls the check directly, then compares the local state with the
 * marks received. The benches are rebuilt before each test row and taken down in reverse order of
 * dependency, because later ones are built from parts of earlier ones.
 */
#include "app/servicio.h"
#include "banco_peticiones.h"
#include "support/archivos_prueba.h"
#include "support/banco_vdj.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/servicio_peticiones.h"
#include "support/temas.h"
#include "vdj/bridge/colavdj.h"

#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

using SP = ServicioPeticionesFalso;

// The expected notes hold characters such as « and ✓, so the literals are decoded as UTF-8.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

} // namespace

// Requests played by themselves after 30 s, in the player (the 2 s tick of the injected clock) or on
// VirtualDJ's deck on air (the fake plugin), and a request played where it belongs.
class TstTocarPeticiones : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoPeticiones> m_b;
    std::unique_ptr<SP> m_web;
    // Stays null in the tests that don't use VirtualDJ, so the shared helpers check it before use.
    std::unique_ptr<BancoVDJ> m_vdj;
    // Built from the bridge in m_vdj and from parts of m_b, so it has to be destroyed before both.
    std::unique_ptr<ColaVDJ> m_cola;
    KaraokeFalso m_karaoke;

    Peticiones& pet() { return m_b->pet; }
    // Looks the request up again on every call, so a comparison after a tick reads the current
    // list and not an earlier copy.
    Peticion de(const QString& id) { return prueba::peticionDe(pet().lista(), id); }
    // Counts the marks that reached the fake service, which can lag behind the change in the local
    // list; callers wait for it.
    int marcas() const { return static_cast<int>(m_web->acciones(s("marcar")).size()); }
    // The player sounding its track at `posicion`; the track, given to the requests `ids`.
    Tema sonarPara(const QStringList& ids, double posicion)
    {
        m_b->sonar(200, posicion);
        // The result of actual() is dereferenced unchecked, so sonar() must have put a track on
        // first.
        const Tema t = *m_b->rep.actual();
        for (const QString& id : ids)
            pet().asignarPista(id, t);
        return t;
    }
    void avanzar(std::chrono::milliseconds cuanto)
    {
        // The clock moves first, then the VirtualDJ bench settles whatever that tick set off, so
        // the caller can compare right after.
        m_b->reloj.avanzar(cuanto);
        if (m_vdj)
            QCOMPARE(m_vdj->asentar(), 0);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        // When this fails, Qt Test skips the test row, so no test body runs with missing benches.
        QVERIFY(prueba::nuevaNoche(m_servicio, m_hogar, m_web, m_b));
        // The fake karaoke is a plain member that outlives each row, and tocar() may switch it
        // off, so it is reset by hand.
        m_karaoke.encendido = true;
        m_karaoke.puestas.clear();
    }
    void cleanup()
    {
        // The turns are shared by the whole process: a request still in flight would hold one into
        // the next row and could answer to benches already gone.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        if (m_cola)
            QVERIFY(prueba::terminar(m_cola->esperarGuardado()));
        // The queue goes before the bridge it was built from, and the temporary home goes last.
        // Cleanup also runs after a failed test, when some of these may be null.
        m_cola.reset();
        if (m_vdj)
            m_vdj->cerrarVDJ(true);
        m_vdj.reset();
        m_b.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // --- The player ----------------------------------------------------------------------------

    void enElReproductor_data()
    {
        QTest::addColumn<double>("posicion");
        QTest::addColumn<bool>("sonando");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("marcada");
        // The limit is inclusive: 30.0 is marked and 29.9 is not. The 29.9 row expects no mark
        // even though the clock then moves 2 s, so it relies on the player's position not
        // following that clock.
        QTest::newRow("29.9 s") << 29.9 << true << s("en_cola") << s("musica") << false;
        QTest::newRow("30 s") << 30.0 << true << s("en_cola") << s("musica") << true;
        QTest::newRow("nueva a los 45 s") << 45.0 << true << s("nueva") << s("musica") << true;
        // This row and the two after it sit at 45 s, well past the limit, so the pause, the type
        // or the state is the one thing that can hold the mark back.
        QTest::newRow("en pausa a los 45 s") << 45.0 << false << s("en_cola") << s("musica") << false;
        QTest::newRow("karaoke") << 45.0 << true << s("en_cola") << s("karaoke") << false;
        QTest::newRow("ya tocada") << 45.0 << true << s("tocada") << s("musica") << false;
    }
    void enElReproductor()
    {
        QFETCH(double, posicion);
        QFETCH(bool, sonando);
        QFETCH(QString, estado);
        QFETCH(QString, tipo);
        QFETCH(bool, marcada);
        const QJsonObject noche = SP::noche({SP::peticion(s("m"), estado, tipo, {{s("titulo"), s("Uno")}})});
        m_web->estado = noche;
        // The mark's answer carries the marked state, as the service's does; one carrying the old
        // state would undo the mark whenever it came before the checks below.
        m_web->seguirMarcas = true;
        // The state arrives from the fake service after this call, and the request must be known
        // before a track can be assigned to it.
        pet().arrancar();
        QTRY_VERIFY(pet().conocidas());
        sonarPara({s("m")}, posicion);
        if (!sonando)
            m_b->rep.alternar();
        QCOMPARE(m_b->rep.sonando(), sonando);
        avanzar(2s);
        // The check wakes on the clock's turn, which a loaded machine may run a moment later.
        if (marcada)
            QTRY_COMPARE(de(s("m")).estado, s("tocada"));
        else
            QTest::qWait(50);
        QTRY_COMPARE(de(s("m")).estado, marcada ? s("tocada") : estado);
        // For the row that starts as played, the state is the same with or without a mark; this
        // set tells the two apart.
        QCOMPARE(pet().marcadasSolas().contains(s("m")), marcada);
        QTRY_COMPARE(marcas(), marcada ? 1 : 0);
        if (marcada) {
            QCOMPARE(m_b->notas.notas.last(), s("✓ «Uno» marcada como tocada (sonó 30 s)."));
            QCOMPARE(m_web->acciones(s("marcar")).first().campo(s("ids")), s("m"));
            QCOMPARE(m_web->acciones(s("marcar")).first().campo(s("estado")), s("tocada"));
        }
        // Later ticks mark nothing more.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        avanzar(2s);
        avanzar(2s);
        // A waiting comparison passes at once if the count already matches, so this pause gives an
        // extra mark time to arrive and be counted.
        QTest::qWait(50);
        QTRY_COMPARE(marcas(), marcada ? 1 : 0);
    }

    // Two pending requests with the same song: one per tick, in the list's order; and a request the
    // check marked comes back pending (a state that left before the mark, or the DJ): never again.
    void unaPorVezYUnaSolaVez()
    {
        m_web->estado = SP::noche({SP::peticion(s("a"), s("en_cola")), SP::peticion(s("b"), s("nueva"))});
        pet().aplicar(m_web->estado);
        sonarPara({s("a"), s("b")}, 31);
        // Called directly, without the clock, so each call is exactly one check. The first marks
        // "a" and leaves "b" as it was; the second finds "a" played and moves on to "b".
        pet().revisarSonando();
        QCOMPARE(de(s("a")).estado, s("tocada"));
        QCOMPARE(de(s("b")).estado, s("nueva"));
        pet().revisarSonando();
        QCOMPARE(de(s("b")).estado, s("tocada"));
        QTRY_COMPARE(marcas(), 2);
        // Waits for both marks to finish, so that no late answer lands on top of the pending state
        // applied next.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // Both pending again: no mark, no note.
        pet().aplicar(SP::noche({SP::peticion(s("a"), s("en_cola")), SP::peticion(s("b"), s("nueva"))}));
        m_b->notas.notas.clear();
        pet().revisarSonando();
        pet().revisarSonando();
        QCOMPARE(de(s("a")).estado, s("en_cola"));
        QVERIFY(m_b->notas.notas.isEmpty());
        QTest::qWait(50);
        // Still the two marks from before: the last two checks added none.
        QTRY_COMPARE(marcas(), 2);
    }

    // --- VirtualDJ -----------------------------------------------------------------------------

    void enVirtualDJ_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<double>("posicion");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("marcada");
        QTest::newRow("a los 30 s") << s("/musica/Ana - Luna de miel.mp3") << 30.0 << s("musica") << true;
        QTest::newRow("a los 29 s") << s("/musica/Ana - Luna de miel.mp3") << 29.0 << s("musica") << false;
        // At 40 s the position is enough, so this row shows that a deck without a file path
        // doesn't count, even with title and artist given.
        QTest::newRow("sin archivo") << QString() << 40.0 << s("musica") << false;
        QTest::newRow("karaoke") << s("/musica/Ana - Luna de miel.mp3") << 40.0 << s("karaoke") << false;
    }
    void enVirtualDJ()
    {
        QFETCH(QString, ruta);
        QFETCH(double, posicion);
        QFETCH(QString, tipo);
        QFETCH(bool, marcada);
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        m_cola = std::make_unique<ColaVDJ>(*m_vdj->puente, m_b->dl, m_b->nucleo.avisos, m_b->nucleo.preferencias);
        QVERIFY(prueba::terminar(m_cola->esperarCarga()));
        pet().unirVDJ(*m_vdj->puente, *m_cola);
        // No track is assigned here, so the request has to be matched to the deck by its details,
        // despite "Miel" against "miel" and "Ana & Bea" against "Ana".
        pet().aplicar(SP::noche({SP::peticion(s("v"), s("en_cola"), tipo,
                                              {{s("titulo"), s("Luna de Miel")}, {s("artista"), s("Ana & Bea")}})}));
        m_vdj->plugin.fijarEstado(PluginVDJFalso::estado(
            s("1.3.2"), {PluginVDJFalso::deck(1, s("Luna de miel"), s("Ana"), ruta, true, posicion, 200),
                         PluginVDJFalso::deck(2)}));
        m_vdj->puente->arrancar();
        // Makes the fake process list show VirtualDJ as running; the bridge is expected to be
        // connected once the bench settles.
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        QCOMPARE(m_vdj->asentar(), 0);
        QVERIFY(m_vdj->puente->conectado());
        for (int i = 0; i < 3; ++i)
            avanzar(1s);
        // Compared without waiting, since avanzar() has already settled the bench; the mark sent
        // to the service does need a wait.
        QCOMPARE(de(s("v")).estado, marcada ? s("tocada") : s("en_cola"));
        QTRY_COMPARE(marcas(), marcada ? 1 : 0);
        if (marcada)
            QCOMPARE(m_b->notas.notas.last(), s("✓ «Luna de Miel» marcada como tocada (sonó en VirtualDJ)."));
    }

    // --- Playing a request ---------------------------------------------------------------------

    void tocar_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<bool>("karaokeEncendido");
        QTest::addColumn<bool>("compa");
        QTest::addColumn<bool>("puente");
        // "karaoke", "vdj" or "reproductor".
        QTest::addColumn<QString>("camino");
        // Checked on the "reproductor" path alone, where an empty value means that no note may
        // appear.
        QTest::addColumn<QString>("nota");
        const QString suena = s("Suena «Luna de Miel»: a los 30 s se marca tocada sola.");
        const QString canta = s("🎤 Canta Ana: cuando termine, dale ✓ Tocada y la pantalla pasa al próximo.");
        // The rows fix the order of choice: a karaoke request goes to karaoke mode if that is on;
        // otherwise VirtualDJ takes it if both "compa" and "puente" hold; otherwise the player
        // does. Two later rows drop one of those two conditions at a time.
        QTest::newRow("karaoke al modo karaoke, aunque haya VirtualDJ")
            << s("karaoke") << s("en_cola") << true << true << true << s("karaoke") << QString();
        QTest::newRow("karaoke apagado, compañero con VirtualDJ")
            << s("karaoke") << s("en_cola") << false << true << true << s("vdj") << QString();
        QTest::newRow("canción, compañero con VirtualDJ")
            << s("musica") << s("en_cola") << true << true << true << s("vdj") << QString();
        QTest::newRow("canción, compañero sin puente")
            << s("musica") << s("nueva") << true << true << false << s("reproductor") << suena;
        QTest::newRow("canción, VirtualDJ sin compañero")
            << s("musica") << s("en_cola") << true << false << true << s("reproductor") << suena;
        QTest::newRow("canción ya tocada") << s("musica") << s("tocada") << true << false << false
                                           << s("reproductor") << QString();
        QTest::newRow("karaoke apagado, sin compañero")
            << s("karaoke") << s("en_cola") << false << false << false << s("reproductor") << canta;
    }
    void tocar()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, estado);
        QFETCH(bool, karaokeEncendido);
        QFETCH(bool, compa);
        QFETCH(bool, puente);
        QFETCH(QString, camino);
        QFETCH(QString, nota);
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        m_cola = std::make_unique<ColaVDJ>(*m_vdj->puente, m_b->dl, m_b->nucleo.avisos, m_b->nucleo.preferencias);
        QVERIFY(prueba::terminar(m_cola->esperarCarga()));
        pet().unirVDJ(*m_vdj->puente, *m_cola);
        pet().karaoke.conectar(&m_karaoke);
        m_karaoke.encendido = karaokeEncendido;
        m_b->nucleo.estado.setCompa(compa);
        if (puente) {
            m_vdj->plugin.fijarEstado(PluginVDJFalso::estado(s("1.3.2"), {PluginVDJFalso::deck(1), PluginVDJFalso::deck(2)}));
            m_vdj->puente->arrancar();
            m_vdj->procesos.simular(PuenteVDJ::bundle, true);
            QCOMPARE(m_vdj->asentar(), 0);
            QVERIFY(m_vdj->puente->conectado());
            // Drops what the plugin recorded while connecting, so the single command expected
            // later can come only from tocar().
            m_vdj->plugin.olvidar();
        }
        // A file of the DJ's library: it goes to VirtualDJ as it lies.
        const QString archivo = m_hogar->en(s("Musica/Luna de Miel.mp3"));
        prueba::escribir(archivo, "ID3");
        Tema t = prueba::tema(Origen::vdj, archivo, s("Luna de Miel"), s("Ana"));
        t.duracion = 200;
        pet().aplicar(SP::noche({SP::peticion(s("p"), estado, tipo,
                                              {{s("titulo"), s("Luna de Miel")}, {s("nombre"), s("Ana")}})}));
        pet().asignarPista(s("p"), t);
        // Clears earlier notes, because the whole list is compared with the one expected note.
        m_b->notas.notas.clear();
        m_b->vecinos.todoEnDisco = true;
        pet().tocar(de(s("p")));
        // Checks both directions: the request is there on the karaoke path, and nothing is on the
        // other two.
        QCOMPARE(m_karaoke.puestas, camino == s("karaoke") ? QStringList{s("p")} : QStringList());
        if (camino == s("vdj")) {
            QTRY_COMPARE(m_vdj->plugin.comandos().size(), 1);
            const QJsonObject c = m_vdj->plugin.comandos().first();
            QCOMPARE(c.value(s("accion")).toString(), s("cargar"));
            // The fallback of -1 keeps a missing "deck" field from passing as the expected 0.
            QCOMPARE(c.value(s("deck")).toInt(-1), 0);
        } else if (m_vdj) {
            QTest::qWait(50);
            QVERIFY(m_vdj->plugin.comandos().isEmpty());
        }
        // With nothing on the player, both sides are empty strings, so the other two paths also
        // prove that the player stayed untouched.
        QCOMPARE(m_b->rep.actual() ? m_b->rep.actual()->clave() : QString(),
                 camino == s("reproductor") ? t.clave() : QString());
        if (camino == s("reproductor")) {
            QCOMPARE(m_b->rep.listaActual().size(), 1);
            QCOMPARE(m_b->notas.notas, nota.isEmpty() ? QStringList() : QStringList{nota});
        }
        // Playing never changes the request.
        QCOMPARE(de(s("p")).estado, estado);
        QTest::qWait(50);
        QCOMPARE(marcas(), 0);
    }

    void tocarSinPistaNoHaceNada()
    {
        // init() left karaoke mode on, so the missing track is what stops "k", not the mode.
        pet().karaoke.conectar(&m_karaoke);
        pet().aplicar(SP::noche({SP::peticion(s("p")), SP::peticion(s("k"), s("en_cola"), s("karaoke"))}));
        m_b->notas.notas.clear();
        pet().tocar(de(s("p")));
        pet().tocar(de(s("k")));
        QVERIFY(!m_b->rep.actual());
        QVERIFY(m_karaoke.puestas.isEmpty());
        QVERIFY(m_b->notas.notas.isEmpty());
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included here for its slots
// to be found.
VRLN_TEST_MAIN(TstTocarPeticiones)
#include "tst_tocarpeticiones.moc"
