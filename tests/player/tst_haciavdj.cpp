/*
 * Checks where a chosen track goes: to the program's own player while there is no link to
 * VirtualDJ, or to VirtualDJ's deck queue once the bridge is connected. The bridge under test is
 * fed by a fake plugin, simulated processes and a fake clock, so a test moves time and state by
 * hand. A test that needs the link calls conectar before it acts, and colaInstalada lends the
 * recording queue. Results are then read from that queue, from the player or from the texts and
 * states of the menu entries. With a link but no queue, the track is expected in neither place.
 */
#include "banco_reproductor.h"
#include "catalogue/descargas.h"
#include "platform/procesos.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vistas/haciavdj.h"
#include "player/vistas/menuvdj.h"
#include "player/vistas/vecinospantallasreproductor.h"
#include "support/banco_vdj.h"
#include "support/entorno.h"
#include "support/entorno.h"
#include "support/menus.h"
#include "support/plugin_vdj_falso.h"
#include "support/reloj_falso.h"
#include "support/temas.h"
#include "support/vecinos_fila_falsos.h"
#include "tracks/vecinosfila.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTest>

using namespace std::chrono_literals;
using prueba::accion;
using prueba::tema;
using prueba::textos;

namespace {

// The name under which the tests make the VirtualDJ process appear and disappear in the simulated
// process list.
const QString vdj = PuenteVDJ::bundle;

// Decks A and B as the plugin reports them; any other deck number is one it never reported.
QJsonObject estado(bool aSuena, bool bSuena)
{
    // Only the two playing flags vary between calls: estado(true, false) has deck 1 (A) playing
    // and deck 2 (B) stopped, with the same tracks loaded.
    return PluginVDJFalso::estado(
        QStringLiteral("1.3.2"),
        {PluginVDJFalso::deck(1, QStringLiteral("Uno"), QStringLiteral("A"), QStringLiteral("/m/uno.mp3"), aSuena, 40, 200),
         PluginVDJFalso::deck(2, QStringLiteral("Dos"), QStringLiteral("B"), QStringLiteral("/m/dos.mp3"), bSuena, 10, 180)});
}

// One recorded load request. The defaulted comparison covers key, deck and force flag, so
// comparing whole lists also checks the number and order of requests.
struct Carga
{
    QString clave;
    // 0 when the hand-off names no deck; a menu entry passes its own number, such as 2 for Deck B.
    int deck;
    bool forzar;
    friend bool operator==(const Carga&, const Carga&) = default;
};

// VirtualDJ's deck queue as a test lends it: what it was asked to load, mix and queue is written down.
class ColaVDJFalsa final : public MandosColaVDJ
{
public:
    QList<Carga> cargas;
    QStringList mix;
    QStringList cola;

    // Keeps the track's key rather than the track, which is enough for the tests to compare
    // against t.clave().
    void cargar(const Tema& t, int deck, bool forzar) override { cargas.append({t.clave(), deck, forzar}); }
    void mixNow(const Tema& t) override { mix.append(t.clave()); }
    void anadir(const Tema& t) override { cola.append(t.clave()); }
};

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each run and each data
// row. The helpers above the slots are plain methods, so they are not run as tests.
class TstHaciaVDJ : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoVDJ> m_vdj;
    std::unique_ptr<BancoReproductor> m_b;
    // The neighbours of the hand-off and of the menu: the test's own, the later parts not built.
    std::unique_ptr<VecinosPantallasReproductor> m_vecinos;
    std::unique_ptr<VecinosFila> m_filas;
    // Held by value because colaInstalada lends out its address; init empties it by assignment,
    // which keeps that address the same.
    ColaVDJFalsa m_cola;

    HaciaVDJ::Modelos modelos()
    {
        // Gathers non-owning pointers to the current fixtures, so the result must not be used
        // after cleanup has destroyed them.
        return {m_vdj->puente.get(), &m_b->rep, &*m_b->pre, &m_b->dl, m_vecinos.get(), m_filas.get()};
    }

    void asentar() { m_vdj->asentar(); }
    void avanzar(std::chrono::milliseconds cuanto)
    {
        // The clock moves first, so that settling afterwards deals with whatever fell due in that
        // time.
        m_reloj->avanzar(cuanto);
        asentar();
    }
    void conectar(const QJsonObject& e = estado(false, false))
    {
        // The state is set before the bridge starts and the process appears, so the decks are
        // already in place when the link comes up.
        m_vdj->plugin.fijarEstado(e);
        m_vdj->puente->arrancar();
        m_vdj->procesos.simular(vdj, true);
        asentar();
        // A failed check here leaves this helper but not the calling test, which goes on with the
        // failure recorded.
        QVERIFY(m_vdj->puente->conectado());
    }
    // The state the plugin reports from now on, once the bridge has polled it.
    void reportar(const QJsonObject& e)
    {
        // Needs an earlier conectar. The 1100 ms pass on the fake clock, not in real waiting.
        m_vdj->plugin.fijarEstado(e);
        avanzar(1100ms);
    }
    // Called only by tests that want a queue; without it the bridge may be connected while there
    // is nowhere to send a track.
    void colaInstalada() { m_vecinos->cola.conectar(&m_cola); }
    void enDisco(const Tema& t)
    {
        // Puts the file in place first and then adds the key to the downloaded set; menuSeRehace
        // relies on an open menu noticing this.
        QVERIFY(!m_b->enDisco(t).isEmpty());
        m_b->v.bajados.insert(t.clave());
    }

private Q_SLOTS:
    void init()
    {
        // The temporary home and the fake clock come before the benches, so that those are built
        // with both in place.
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        m_b = std::make_unique<BancoReproductor>();
        m_vecinos = std::make_unique<VecinosPantallasReproductor>();
        m_filas = std::make_unique<VecinosFila>();
        // The queue object lives as long as the test class, so requests from the previous test
        // have to be dropped here.
        m_cola = ColaVDJFalsa{};
    }
    void cleanup()
    {
        // Closes VirtualDJ and lets 3 × 10 s of fake time pass while the bridge and its neighbours
        // still exist, so that pending work finishes before they are destroyed.
        m_vdj->cerrarVDJ(true);
        for (int i = 0; i < 3; ++i)
            avanzar(10s);
        // Reverse order of init: the users go before the clock and the home they were built on.
        m_filas.reset();
        m_vecinos.reset();
        m_b.reset();
        m_vdj.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // --- The hand-off ----------------------------------------------------------------------------

    void sinPuenteSuenaAqui()
    {
        // The queue is installed on purpose: it shows that the missing link, not a missing queue,
        // is what sends the track to the program's player.
        colaInstalada();
        const Tema a = tema(Origen::pool, QStringLiteral("1"));
        const Tema b = tema(Origen::pool, QStringLiteral("2"));
        QVERIFY(!HaciaVDJ::activo(modelos()));
        HaciaVDJ::tocar(b, {a, b}, modelos());
        QCOMPARE(m_b->rep.actual(), std::optional<Tema>(b));
        // The surrounding list travels with the track, so the player holds both a and b although b
        // is the one started.
        QCOMPARE(m_b->rep.listaActual(), (QList<Tema>{a, b}));
        QVERIFY(m_cola.cargas.isEmpty());
    }

    void conPuenteVaAlDeckLibre()
    {
        colaInstalada();
        conectar();
        QVERIFY(HaciaVDJ::activo(modelos()));
        const Tema lejos = tema(Origen::pool, QStringLiteral("1"));
        // The tip is off beforehand, so finding it on afterwards can be put down to the hand-off.
        QVERIFY(!m_b->pre->avisoDobleClic());
        HaciaVDJ::tocar(lejos, {lejos}, modelos());
        // Never in the program's player; the free deck, not forced; the tip once for a track not on disk.
        QVERIFY(!m_b->rep.actual());
        QCOMPARE(m_cola.cargas, (QList<Carga>{{lejos.clave(), 0, false}}));
        QVERIFY(m_b->pre->avisoDobleClic());
        m_b->pre->setAvisoDobleClic(false);
        HaciaVDJ::tocar(lejos, {lejos}, modelos());
        QVERIFY(!m_b->pre->avisoDobleClic());
        // Dismissing the tip does not affect loading: the second hand-off still adds its own
        // request.
        QCOMPARE(m_cola.cargas.size(), 2);
    }

    void enDiscoSinAviso()
    {
        colaInstalada();
        conectar();
        const Tema aqui = tema(Origen::pool, QStringLiteral("7"));
        // Marked as downloaded before the hand-off, because that alone is the difference from the
        // previous test: same load, no tip.
        enDisco(aqui);
        HaciaVDJ::tocar(aqui, {aqui}, modelos());
        QVERIFY(!m_b->pre->avisoDobleClic());
        QCOMPARE(m_cola.cargas, (QList<Carga>{{aqui.clave(), 0, false}}));
    }

    void sinColaNoCaeEnElReproductor()
    {
        // Connected but with no queue lent. Starting the track in the program's player would be
        // the wrong fallback, so it must stay empty.
        conectar();
        const Tema t = tema(Origen::pool, QStringLiteral("1"));
        HaciaVDJ::tocar(t, {t}, modelos());
        QVERIFY(!m_b->rep.actual());
    }

    void libre_data()
    {
        QTest::addColumn<bool>("aSuena");
        QTest::addColumn<bool>("bSuena");
        // The expected answers for decks 1, 2 and 3, in that order.
        QTest::addColumn<QList<bool>>("libres");
        QTest::newRow("ninguno suena") << false << false << QList<bool>{true, true, true};
        // With A playing, deck 1 is taken, deck 2 is stopped and so free, and deck 3, which the
        // plugin did not report, also counts as free.
        QTest::newRow("suena A") << true << false << QList<bool>{false, true, true};
        QTest::newRow("suenan los dos") << true << true << QList<bool>{false, false, true};
    }
    void libre()
    {
        QFETCH(bool, aSuena);
        QFETCH(bool, bSuena);
        QFETCH(QList<bool>, libres);
        conectar(estado(aSuena, bSuena));
        QCOMPARE((QList<bool>{HaciaVDJ::libre(1, modelos()), HaciaVDJ::libre(2, modelos()),
                              HaciaVDJ::libre(3, modelos())}),
                 libres);
    }

    // --- The track menu --------------------------------------------------------------------------

    void menuSinPuente()
    {
        const Tema t = tema(Origen::pool, QStringLiteral("1"));
        QMenu menu;
        MenuVDJ(t, modelos()).llenar(menu);
        // Separators show up as "---" in the list of texts, so their place is checked along with
        // the entries.
        QCOMPARE(textos(menu), (QStringList{QStringLiteral("Reproducir"), QStringLiteral("🎧 Pre-escuchar (espacio)"),
                                            QStringLiteral("---"), QStringLiteral("Bajar")}));
        QVERIFY(accion(menu, QStringLiteral("Bajar"))->isEnabled());
        accion(menu, QStringLiteral("Reproducir"))->trigger();
        QCOMPARE(m_b->rep.actual(), std::optional<Tema>(t));
        // Played from the menu, the track is its own whole list, unlike the hand-off from a list
        // above.
        QCOMPARE(m_b->rep.listaActual(), QList<Tema>{t});
    }

    void menuEnDisco()
    {
        const Tema t = tema(Origen::pool, QStringLiteral("1"));
        enDisco(t);
        QMenu menu;
        MenuVDJ(t, modelos()).llenar(menu);
        // mid(2) skips the play and pre-listen entries, so the comparison starts at the separator.
        QCOMPARE(textos(menu).mid(2), (QStringList{QStringLiteral("---"), QStringLiteral("Bajar"),
                                                   QStringLiteral("Mostrar en la carpeta")}));
        QVERIFY(!accion(menu, QStringLiteral("Bajar"))->isEnabled());
    }

    void menuConPuente()
    {
        colaInstalada();
        EntradasFalsas meGusta(QStringLiteral("Me gusta"));
        EntradasFalsas playlist(QStringLiteral("Añadir a playlist"));
        m_filas->opcionMeGusta.conectar(&meGusta);
        m_filas->menuAnadirPlaylist.conectar(&playlist);
        // Deck A is playing, which should both change its label and switch its entry off, while
        // Deck B stays usable.
        conectar(estado(true, false));
        const Tema t = tema(Origen::pool, QStringLiteral("1"));
        QMenu menu;
        MenuVDJ(t, modelos()).llenar(menu);
        QCOMPARE(textos(menu),
                 (QStringList{QStringLiteral("Cargar en Deck A (está sonando)"), QStringLiteral("Cargar en Deck B"),
                              QString::fromUtf8("\u25B6\uFE0E Mix now"), QStringLiteral("+ Cola"),
                              QStringLiteral("🎧 Pre-escuchar (espacio)"), QStringLiteral("Me gusta"),
                              QStringLiteral("Añadir a playlist"), QStringLiteral("---"), QStringLiteral("Bajar")}));
        // The outer list is the requests and the inner one the tracks: a single request holding
        // just t.
        QCOMPARE(meGusta.pedidas, QList<QList<Tema>>{{t}});
        QCOMPARE(playlist.pedidas, QList<QList<Tema>>{{t}});
        QVERIFY(!accion(menu, QStringLiteral("Cargar en Deck A (está sonando)"))->isEnabled());
        accion(menu, QStringLiteral("Cargar en Deck B"))->trigger();
        // The label includes U+FE0E, which asks for the text form of the symbol, so a lookup
        // without it would not match.
        accion(menu, QString::fromUtf8("\u25B6\uFE0E Mix now"))->trigger();
        accion(menu, QStringLiteral("+ Cola"))->trigger();
        // Deck B arrives as deck 2, not forced; Mix now and + Cola leave no load behind and are
        // found in their own lists.
        QCOMPARE(m_cola.cargas, (QList<Carga>{{t.clave(), 2, false}}));
        QCOMPARE(m_cola.mix, QStringList{t.clave()});
        QCOMPARE(m_cola.cola, QStringList{t.clave()});
        QVERIFY(!m_b->rep.actual());
    }

    void menuSinColaApagado()
    {
        // No queue is lent, so the four deck entries are still listed but must be disabled; the
        // label is printed if one is not.
        conectar();
        const Tema t = tema(Origen::pool, QStringLiteral("1"));
        QMenu menu;
        MenuVDJ(t, modelos()).llenar(menu);
        for (const QString& texto : {QStringLiteral("Cargar en Deck A"), QStringLiteral("Cargar en Deck B"),
                                     QString::fromUtf8("\u25B6\uFE0E Mix now"), QStringLiteral("+ Cola")})
            QVERIFY2(!accion(menu, texto)->isEnabled(), qPrintable(texto));
    }

    // An open menu follows the decks, the link and the disk.
    void menuSeRehace()
    {
        colaInstalada();
        conectar();
        const Tema t = tema(Origen::pool, QStringLiteral("1"));
        QMenu menu;
        // Uses poner instead of llenar: from here on the same menu is expected to change without
        // another call.
        MenuVDJ(t, modelos()).poner(menu);
        QCOMPARE(textos(menu).first(), QStringLiteral("Cargar en Deck A"));
        reportar(estado(true, false));
        QCOMPARE(textos(menu).first(), QStringLiteral("Cargar en Deck A (está sonando)"));
        // Ending the process drops the link, which should turn the deck entries back into the play
        // entry.
        m_vdj->procesos.simular(vdj, false);
        asentar();
        QVERIFY(!m_vdj->puente->conectado());
        // Gives a rebuild waiting in the event loop its turn before the texts are read.
        QCoreApplication::processEvents();
        QCOMPARE(textos(menu).first(), QStringLiteral("Reproducir"));
        QVERIFY(!textos(menu).contains(QStringLiteral("+ Cola")));
        enDisco(t);
        QCoreApplication::processEvents();
        QCOMPARE(textos(menu).last(), QStringLiteral("Mostrar en la carpeta"));
    }

    void preEscucharAlterna()
    {
        // No link is needed here. The same entry is triggered twice: first it starts
        // pre-listening, then it stops it.
        const Tema t = tema(Origen::pool, QStringLiteral("1"));
        QMenu menu;
        MenuVDJ(t, modelos()).llenar(menu);
        accion(menu, QStringLiteral("🎧 Pre-escuchar (espacio)"))->trigger();
        QCOMPARE(m_b->pre->tema(), std::optional<Tema>(t));
        accion(menu, QStringLiteral("🎧 Pre-escuchar (espacio)"))->trigger();
        QVERIFY(!m_b->pre->tema());
    }
};

VRLN_TEST_MAIN(TstHaciaVDJ)
#include "tst_haciavdj.moc"
