/*
 * Plays a playlist through EnOrden with the program's real destination behind it, and checks the
 * far ends: the player's track, list and origin, or the commands that reach a fake VirtualDJ
 * plugin. Two bridges take part: m_decide only tells EnOrden whether one is online, while the
 * bridge inside BancoVDJ carries the commands and has to be connected with conectar(). The
 * playlist's files are checked on disk before playing, because EnOrden chooses among tracks from
 * those stored answers.
 */
#include "app/estadovecinos.h"
#include "community/adaptadores.h"
#include "community/enorden.h"
#include "community/registrosdjs.h"
#include "player/banco_reproductor.h"
#include "support/banco_vdj.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/puente_falso.h"
#include "support/reloj_falso.h"
#include "support/temas.h"
#include "vdj/bridge/colavdj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace std::chrono_literals;

// Another DJ's playlist played in order through the program's own player and VirtualDJ's deck
// queue: what the player is handed (list, origin) and what VirtualDJ is asked to load.
class TstDestinoDJs : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoVDJ> m_vdj;
    std::unique_ptr<BancoReproductor> m_b;
    std::unique_ptr<ColaVDJ> m_cola;
    std::unique_ptr<EstadoVecinos> m_estado;
    std::unique_ptr<DestinoDelPrograma> m_destino;
    std::unique_ptr<EnOrden> m_orden;
    // Where the playlist goes is decided from here; the real bridge carries the load.
    PuenteFalso m_decide;

    // The clock moves first and the bench settles after, so what falls due at the new time is done
    // before the caller goes on.
    void avanzar(std::chrono::milliseconds cuanto)
    {
        m_reloj->avanzar(cuanto);
        m_vdj->asentar();
    }
    void conectar()
    {
        // The plugin's state, two loaded decks, is in place before the bridge starts, so the
        // bridge's first look already finds it.
        m_vdj->plugin.fijarEstado(PluginVDJFalso::estado(
            QStringLiteral("1.3.2"), {PluginVDJFalso::deck(1, QStringLiteral("Uno"), QStringLiteral("A"), QStringLiteral("/m/uno.mp3"), false, 40, 200),
                                      PluginVDJFalso::deck(2, QStringLiteral("Dos"), QStringLiteral("B"), QStringLiteral("/m/dos.mp3"), false, 10, 180)}));
        m_vdj->puente->arrancar();
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        m_vdj->asentar();
        QVERIFY(m_vdj->puente->conectado());
    }
    // A file of the owner's library that this computer also has at the same path.
    Tema aqui(const QString& nombre)
    {
        const QString ruta = m_hogar->en(QStringLiteral("Music/") + nombre);
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        // On failure QVERIFY runs a bare return, which doesn't compile in a function that returns
        // a value; the lambda gives it a void function to leave. The test is still marked as
        // failed.
        [&] { QVERIFY(f.open(QIODevice::WriteOnly) && f.write("ID3") == 3); }();
        return prueba::tema(Origen::vdj, ruta, nombre);
    }
    PlaylistDJ playlist(const QList<Tema>& temas)
    {
        PlaylistDJ p;
        p.id = 77;
        p.nombre = QStringLiteral("Boda");
        p.djNombre = QStringLiteral("Ana");
        p.temas = temas;
        // The check has to end before the playlist is played: a library track that hasn't been
        // checked counts as missing and would be skipped.
        [&] { QVERIFY(prueba::terminar(m_orden->revisar(temas))); }();
        return p;
    }

private Q_SLOTS:
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        m_b = std::make_unique<BancoReproductor>();
        m_cola = std::make_unique<ColaVDJ>(*m_vdj->puente, m_b->dl, m_b->nucleo.avisos, m_b->nucleo.preferencias);
        m_estado = std::make_unique<EstadoVecinos>();
        m_destino = std::make_unique<DestinoDelPrograma>(m_b->rep, *m_b->pre, *m_cola);
        m_orden = std::make_unique<EnOrden>(m_decide, *m_estado, *m_destino);
        // m_decide is a plain member that outlives each test, so the value left by the previous
        // row has to be cleared.
        m_decide.enLinea = false;
    }
    void cleanup()
    {
        m_vdj->cerrarVDJ(true);
        // Thirty seconds of fake time in three steps, settling after each, so whatever the closing
        // sets off on the clock happens while its objects still exist.
        for (int i = 0; i < 3; ++i)
            avanzar(10s);
        // The reverse of the order in init(): EnOrden is built on the destination, the destination
        // on the player and the queue, and the queue on both benches, so each goes before what it
        // uses.
        m_orden.reset();
        m_destino.reset();
        m_estado.reset();
        m_cola.reset();
        m_b.reset();
        m_vdj.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // Three of the four combinations of bridge and companion, all ending in the program's player;
    // enVirtualDJ() takes the fourth, with both on.
    void enElReproductor_data()
    {
        QTest::addColumn<bool>("puente");
        QTest::addColumn<bool>("compa");
        QTest::newRow("sin puente") << false << false;
        // Connected, but the window is not the companion: the member listens here.
        QTest::newRow("puente sin compañero") << true << false;
        QTest::newRow("compañero sin puente") << false << true;
    }
    void enElReproductor()
    {
        QFETCH(bool, puente);
        QFETCH(bool, compa);
        if (puente)
            conectar();
        m_decide.enLinea = puente;
        m_estado->setCompa(compa);
        // This path is never written to disk, so the check finds it missing.
        const Tema falta = prueba::tema(Origen::vdj, m_hogar->en(QStringLiteral("Music/no-esta.mp3")));
        const Tema uno = aqui(QStringLiteral("uno.mp3"));
        const Tema pool = prueba::tema(Origen::pool, QStringLiteral("2"));
        // Row 0 is the missing track, so playing starts at the next one. The list handed over
        // drops it too: {falta, uno, pool} becomes {uno, pool}.
        m_orden->tocarEnOrden(playlist({falta, uno, pool}), 0);
        QCOMPARE(m_b->rep.actual(), std::optional<Tema>(uno));
        QCOMPARE(m_b->rep.listaActual(), (QList<Tema>{uno, pool}));
        QCOMPARE(m_b->rep.origen(),
                 std::optional<OrigenSonido>(OrigenSonido{Seccion::djPlaylist(77), std::nullopt, QStringLiteral("Boda · Ana")}));
        // Lets the bench settle before looking for commands; one still on its way would otherwise
        // go unseen and the empty list would prove nothing.
        m_vdj->asentar();
        QVERIFY(m_vdj->plugin.comandos().isEmpty());
    }

    // Both conditions hold here, so the track goes to VirtualDJ. The real bridge has to be
    // connected as well, since m_decide only answers whether it is online and carries nothing.
    void enVirtualDJ()
    {
        conectar();
        m_decide.enLinea = true;
        m_estado->setCompa(true);
        const Tema falta = prueba::tema(Origen::vdj, m_hogar->en(QStringLiteral("Music/no-esta.mp3")));
        const Tema uno = aqui(QStringLiteral("uno.mp3"));
        const Tema dos = aqui(QStringLiteral("dos.mp3"));
        m_orden->tocarEnOrden(playlist({falta, uno, dos}), 0);
        // Only the first track that plays here, to VirtualDJ's free deck; never the program's player.
        QTRY_COMPARE(m_vdj->plugin.comandos().size(), 1);
        // A library track's id is its file path, so it is sent as it is. The whole object is
        // compared, so an extra field would fail the test as well.
        QCOMPARE(m_vdj->plugin.comandos().first(), (QJsonObject{{QStringLiteral("accion"), QStringLiteral("cargar")},
                                                                {QStringLiteral("ruta"), uno.id},
                                                                {QStringLiteral("deck"), 0}}));
        // The two destinations exclude each other: what goes to VirtualDJ must leave the player
        // without a track.
        QVERIFY(!m_b->rep.actual());
    }
};

VRLN_TEST_MAIN(TstDestinoDJs)
#include "tst_destinodjs.moc"
