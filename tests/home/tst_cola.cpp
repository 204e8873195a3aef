/*
 * Drives the house play queue and the real player together, over fake media, a fake clock and a
 * table of canned song searches. A test builds a short playlist, fills the table with the songs
 * that can be found, asks the queue to play, download or send, lets the event loop turn, and then
 * compares the player's state with what the fake recorded. Searches can be held and answered by
 * hand, which lets a test change the playlist or the network while one is under way. The queue
 * keeps references to the player and the fake, so it has to be destroyed before both. The fixture
 * is rebuilt for each test and data row.
 */
#include "app/red.h"
#include "catalogue/ajustes.h"
#include "catalogue/descargas.h"
#include "home/cola.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "resoluciones_falsas.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/esperar.h"
#include "support/notas.h"
#include "support/reloj_falso.h"
#include "support/temas.h"
#include "vecinos_falsos.h"

#include <QDir>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// A house playlist of `n` songs titled "s0", "s1"…
PlaylistVireluna lista(const QString& id, int n, const QString& titulo = QStringLiteral("Fiesta"))
{
    // Ids are the position plus one, so song 0 has id 1 and a test that confuses id with position
    // fails. Titles depend on the position alone: two playlists made here share "s0", "s1" and so
    // on, and therefore share their answers in the search table, unless a test renames an item.
    PlaylistVireluna pl;
    pl.id = id;
    pl.titulo = titulo;
    for (int i = 0; i < n; ++i)
        pl.temas.append(TopItem{i + 1, QStringLiteral("s") + QString::number(i), QStringLiteral("Artista"), std::nullopt});
    return pl;
}

Tema pista(const QString& id, double duracion = 60)
{
    // Tracks built from the same id and duration hold the same values, which lets the tests
    // compare the one playing with one made afresh. The 60 seconds by default also set where a
    // crossfade starts in `sigueElFundido`.
    Tema t = prueba::tema(Origen::zenobra, id, QStringLiteral("Tema ") + id, QStringLiteral("Artista"));
    t.duracion = duracion;
    return t;
}

QList<int> desdeCero(int n)
{
    // Gives 0 to n - 1, the sorted form a shuffled order of n songs must have: for 5, the list 0,
    // 1, 2, 3, 4.
    QList<int> r(n);
    std::iota(r.begin(), r.end(), 0);
    return r;
}

} // namespace

// The house play queue driving the real player over fake media, with canned resolutions.
class TstCola : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_hogar;
    // The members from here on depend on one another, and `cleanup` releases them in the reverse
    // of the order in which `init` makes them.
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<FabricaFalsa> m_fabrica;
    std::unique_ptr<VecinosFalsos> m_v;
    std::unique_ptr<Tiempo> m_tiempo;
    std::unique_ptr<Reproductor> m_r;
    std::unique_ptr<ResolucionesFalsas> m_res;
    std::unique_ptr<Cola> m_cola;
    std::unique_ptr<NotasVistas> m_notas;

    // The cast is unchecked. It holds because `crearReproductor` gives the player the fake
    // factory; a player built over another one would make this undefined behaviour.
    MedioFalso& av() { return static_cast<MedioFalso&>(m_r->av()); }
    void dejarCorrer()
    {
        // An answered search resumes on a later turn of the event loop, and what it resumes may
        // leave more work for the next, so one pass is not enough. The number is fixed: longer
        // chains are waited for with the QTRY macros.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Songs "s0"… of the playlist resolve to tracks "t0"…, except the titles given.
    void resolverTodasSalvo(const PlaylistVireluna& pl, const QSet<int>& faltan = {})
    {
        // `faltan` holds positions, not ids. A song left out has no entry in the table, which the
        // fake answers as not found. Entries are added without clearing earlier ones.
        for (int i = 0; i < pl.temas.size(); ++i) {
            if (!faltan.contains(i))
                m_res->temas.insert(pl.temas.at(i).titulo, pista(QStringLiteral("t") + QString::number(i)));
        }
    }
    // The track that `resolverTodasSalvo` stores for position `i`, rebuilt. It is an optional so
    // that it compares directly with what the player and the queue return.
    std::optional<Tema> t(int i) const { return pista(QStringLiteral("t") + QString::number(i)); }
    void crearReproductor(double fundido = 0)
    {
        // The fade length is set before the player is built. The queue takes references to the
        // player and to the fake, so it is made last, and then connected to the player. When
        // calling this a second time, reset `m_cola` and then `m_r` first: assigning over a live
        // player would destroy it while the old queue still refers to it.
        m_v->segundosFundido = fundido;
        m_r = std::make_unique<Reproductor>(*m_fabrica, *m_v, nullptr, *m_tiempo);
        m_cola = std::make_unique<Cola>(*m_r, m_hogar->nucleo.avisos, *m_res);
        m_r->cola.conectar(m_cola.get());
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so no canned answer, recorded
    // request or queue state passes from one row to the next.
    void init()
    {
        m_hogar = std::make_unique<HogarConNucleo>();
        m_reloj = std::make_unique<RelojFalso>();
        m_fabrica = std::make_unique<FabricaFalsa>();
        m_v = std::make_unique<VecinosFalsos>();
        m_v->todoEnDisco = true;
        m_tiempo = std::make_unique<Tiempo>();
        m_res = std::make_unique<ResolucionesFalsas>();
        m_notas = std::make_unique<NotasVistas>(m_hogar->nucleo.avisos);
        crearReproductor();
    }
    void cleanup()
    {
        // The order matters. The queue goes before the player it refers to, and before `m_res`,
        // whose destructor resumes the searches still waiting; those belong to the queue's
        // requests, so the fake must outlast it. The notes and the queue both use the notices in
        // `m_hogar`, which goes last.
        m_notas.reset();
        m_cola.reset();
        m_r.reset();
        m_res.reset();
        m_tiempo.reset();
        m_v.reset();
        m_fabrica.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    void ordenSinMezclar_data()
    {
        // From position 2 of five songs the order runs to the end and wraps: 2, 3, 4, then 0, 1. A
        // start of 5 is one past the last position and gives the plain order, not an empty one.
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("desde");
        QTest::addColumn<QList<int>>("orden");
        QTest::newRow("5 desde 2: rotación") << 5 << 2 << QList<int>{2, 3, 4, 0, 1};
        QTest::newRow("desde 0") << 5 << 0 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("desde n: en orden") << 5 << 5 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("vacía") << 0 << 0 << QList<int>{};
    }
    void ordenSinMezclar()
    {
        QFETCH(int, n);
        QFETCH(int, desde);
        QFETCH(QList<int>, orden);
        const PlaylistVireluna pl = lista(QStringLiteral("p"), n);
        resolverTodasSalvo(pl);
        m_cola->tocar(pl, desde, false);
        // The order, position and hooks are checked before any event runs: they must be set inside
        // the call itself, whereas the track arrives only once its search has been resumed.
        QCOMPARE(m_cola->orden(), orden);
        QCOMPARE(m_cola->pos(), 0);
        QVERIFY(!m_cola->aleatorio());
        QVERIFY(m_r->siguienteExterno);
        QVERIFY(m_r->proximoExterno);
        dejarCorrer();
        // For the empty playlist nothing may play, and `first()` is not evaluated, since it needs
        // a list with something in it.
        QCOMPARE(m_r->actual(), n ? t(orden.first()) : std::nullopt);
        QCOMPARE(m_cola->buscando(), std::nullopt);
        if (n) {
            QCOMPARE(m_r->origen()->playlist, std::optional<PlaylistVireluna>(pl));
            QCOMPARE(m_r->origen()->nombre, pl.titulo);
            QCOMPARE(m_r->origen()->seccion, std::optional<Seccion>(Seccion::de(Seccion::Caso::inicio)));
        }
    }

    void ordenMezclado_data()
    {
        QTest::addColumn<int>("desde");
        QTest::newRow("desde 3: primero el 3") << 3;
        QTest::newRow("desde 0: nada forzado") << 0;
    }
    void ordenMezclado()
    {
        // Whatever the start, sorting the order must give back 0 to 4, so no song is lost or
        // repeated. Starting from 3 puts 3 first in all 60 rounds. From 0 at least two different
        // firsts must turn up; were the five equally likely, 60 equal ones would have a chance of
        // 1 in 5 to the 59th.
        QFETCH(int, desde);
        const PlaylistVireluna pl = lista(QStringLiteral("p"), 5);
        resolverTodasSalvo(pl);
        QSet<int> primeros;
        for (int vez = 0; vez < 60; ++vez) {
            m_cola->tocar(pl, desde, true);
            QVERIFY(m_cola->aleatorio());
            QList<int> ordenado = m_cola->orden();
            std::sort(ordenado.begin(), ordenado.end());
            QCOMPARE(ordenado, desdeCero(5));
            primeros.insert(m_cola->orden().first());
        }
        if (desde)
            QCOMPARE(primeros, QSet<int>{desde});
        else
            QVERIFY2(primeros.size() > 1, "the first item of a shuffle from 0 is not forced");
    }

    void recorreYPrecargaSinFundido()
    {
        // Starting at 1, the order is 1, 2, 0. Each time the track ends the queue moves one place
        // and the song after it is preloaded: t1 with t2 ready, t2 with t0 ready, then t0 with
        // nothing ready.
        const PlaylistVireluna pl = lista(QStringLiteral("p"), 3);
        resolverTodasSalvo(pl);
        m_cola->tocar(pl, 1, false);
        dejarCorrer();
        QCOMPARE(m_r->actual(), t(1));
        // The next item of the order is resolved and preloaded.
        QCOMPARE(m_r->temaPrecargado(), t(2));
        av().terminar();
        dejarCorrer();
        QCOMPARE(m_cola->pos(), 1);
        QCOMPARE(m_r->actual(), t(2));
        QCOMPARE(m_r->temaPrecargado(), t(0));
        av().terminar();
        dejarCorrer();
        QCOMPARE(m_r->actual(), t(0));
        QCOMPARE(m_r->temaPrecargado(), std::nullopt);
        // The last one ends: the queue has nothing more and the player stops.
        av().terminar();
        dejarCorrer();
        // The position counts places in the order, not songs: place 2 holds song 0.
        QCOMPARE(m_cola->pos(), 2);
        QCOMPARE(m_r->actual(), t(0));
        QVERIFY(!m_r->sonando());
        // Each item was searched once.
        QCOMPARE(m_res->pedidas, (QStringList{QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s0")}));
    }

    void sigueElFundido()
    {
        // The fixture's player has no fade, so both are rebuilt with one of 2 seconds, the queue
        // going first because it refers to the player.
        m_cola.reset();
        m_r.reset();
        crearReproductor(2.0);
        const PlaylistVireluna pl = lista(QStringLiteral("p"), 3);
        resolverTodasSalvo(pl);
        m_cola->tocar(pl, 0, false);
        dejarCorrer();
        QCOMPARE(m_r->temaPrecargado(), t(1));
        // The track lasts 60 seconds and the fade 2, so it begins at 60 - 2 = 58. The player's
        // current track and the queue's position must change at once, when the fade starts and not
        // when it ends.
        av().avanzarA(58.0);
        QCOMPARE(m_r->actual(), t(1));
        QCOMPARE(m_cola->pos(), 1);
        for (int i = 0; i < 30; ++i) {
            // The division is between integers: 66 ms a step, 1980 ms over the 30 steps. Events
            // run after each one so that work driven by the clock can follow it.
            m_reloj->avanzar(std::chrono::milliseconds(2000 / 30));
            dejarCorrer();
        }
        QVERIFY(!m_r->fundiendo());
        QCOMPARE(m_r->temaPrecargado(), t(2));
        // Nothing else was asked of the player: the crossfade was the step.
        QCOMPARE(m_res->pedidas, (QStringList{QStringLiteral("s0"), QStringLiteral("s1"), QStringLiteral("s2")}));
    }

    // A request made straight to the player takes it away from the queue: both hooks must be empty
    // afterwards, so the end of the loose track advances nothing and the queue stays at position
    // 0.
    void otraPeticionQuitaLosGanchos()
    {
        const PlaylistVireluna pl = lista(QStringLiteral("p"), 3);
        resolverTodasSalvo(pl);
        m_cola->tocar(pl, 0, false);
        dejarCorrer();
        const Tema suelta = pista(QStringLiteral("buscada"));
        m_r->tocar(suelta, QList<Tema>{suelta});
        QVERIFY(!m_r->siguienteExterno);
        QVERIFY(!m_r->proximoExterno);
        av().terminar();
        dejarCorrer();
        // The queue keeps its state for the screens but no longer drives the player.
        QCOMPARE(m_cola->pl(), std::optional<PlaylistVireluna>(pl));
        QCOMPARE(m_cola->pos(), 0);
        QCOMPARE(m_r->actual(), suelta);
        QVERIFY(!m_r->sonando());
    }

    void ganchosSinCola()
    {
        const PlaylistVireluna pl = lista(QStringLiteral("p"), 2);
        resolverTodasSalvo(pl);
        m_cola->tocar(pl, 0, false);
        dejarCorrer();
        // Copies of the hooks are kept so that they can be called once the queue is gone, as a
        // caller already holding one might. They must then answer that there is nothing next,
        // without reaching the destroyed queue.
        const auto siguiente = m_r->siguienteExterno;
        const auto proximo = m_r->proximoExterno;
        m_r->cola.conectar(nullptr);
        m_cola.reset();
        QVERIFY(!siguiente());
        auto tarea = proximo();
        // The expected value is a full outer optional around an empty one: the task has to deliver
        // a result, and that result is "no track".
        QCOMPARE(prueba::terminar(std::move(tarea)), std::optional<std::optional<Tema>>(std::optional<Tema>()));
    }

    void sinEncontrar_data()
    {
        // With song 1 missing, t0 is followed by t2 and nobody is told. With song 2 missing there
        // is nothing left to skip to, so the warning names it and t1 stays as the current track.
        QTest::addColumn<int>("falta");
        QTest::addColumn<QStringList>("avisos");
        QTest::addColumn<std::optional<Tema>>("suena");
        QTest::newRow("en medio: se salta callado") << 1 << QStringList() << std::optional<Tema>(pista(QStringLiteral("t2")));
        QTest::newRow("el último: aviso") << 2 << QStringList{QStringLiteral("No encontré «s2».")}
                                        << std::optional<Tema>(pista(QStringLiteral("t1")));
    }
    void sinEncontrar()
    {
        QFETCH(int, falta);
        QFETCH(QStringList, avisos);
        QFETCH(std::optional<Tema>, suena);
        const PlaylistVireluna pl = lista(QStringLiteral("p"), 3);
        resolverTodasSalvo(pl, {falta});
        m_cola->tocar(pl, 0, false);
        dejarCorrer();
        av().terminar();
        dejarCorrer();
        // When the missing song is the last one, t1 has to play and end before the queue runs out,
        // hence a second ending. In the other row the first ending already reaches the gap.
        if (falta == 2) {
            QCOMPARE(m_r->actual(), t(1));
            av().terminar();
            dejarCorrer();
        }
        QCOMPARE(m_r->actual(), suena);
        QCOMPARE(m_notas->avisos, avisos);
        QVERIFY(m_cola->sinEncontrar().contains(Cola::clave(pl, falta)));
        QCOMPARE(m_cola->buscando(), std::nullopt);
    }

    // Offline a failed search says the pool cannot be reached: no song is marked missing, none is
    // skipped, and no warning names one song later.
    void sinRed_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("tocar ya sin red") << QStringLiteral("tocar");
        QTest::newRow("la red se cae mientras busca") << QStringLiteral("cae");
        QTest::newRow("marcar la lista sin red") << QStringLiteral("todos");
        QTest::newRow("bajar todo sin red") << QStringLiteral("bajar");
        QTest::newRow("a la cola de VirtualDJ sin red") << QStringLiteral("colaVDJ");
    }
    void sinRed()
    {
        QFETCH(QString, como);
        const QString texto = QStringLiteral("Sin conexión: no puedo llegar al pool para buscar los temas.");
        Red& red = m_hogar->nucleo.red;
        const PlaylistVireluna pl = lista(QStringLiteral("p"), 5);
        // The fake answers "not found" to every song, as a search without network ends.
        if (como == QStringLiteral("cae")) {
            // Holding the search lets the network drop between the question and its answer. In the
            // other rows the network is gone before anything is asked.
            m_res->retener = true;
            m_cola->tocar(pl, 0, false);
            QTRY_COMPARE(m_res->retenidas(), 1);
            red.alCambiarRuta(false);
            QVERIFY(m_res->soltar(QStringLiteral("s0")));
        } else {
            red.alCambiarRuta(false);
            if (como == QStringLiteral("tocar"))
                m_cola->tocar(pl, 0, false);
            else if (como == QStringLiteral("todos"))
                m_cola->resolverTodos(pl);
            else if (como == QStringLiteral("bajar"))
                m_cola->bajarTodo(pl);
            else
                m_cola->todoALaColaVDJ(pl, std::nullopt);
        }
        dejarCorrer();
        // Marking, downloading and sending work through the whole playlist, so their end is waited
        // for rather than assumed after a fixed number of turns.
        QTRY_VERIFY(!m_cola->resolviendo(pl.id));
        QVERIFY(m_cola->sinEncontrar().isEmpty());
        QCOMPARE(m_r->actual(), std::nullopt);
        QCOMPARE(m_cola->buscando(), std::nullopt);
        // At most the one search under way when the network went; the rest wait for it.
        QVERIFY(m_res->pedidas.size() <= 1);
        // Notes and warnings are joined because this test asks whether the message was given, not
        // by which of the two it came.
        const QStringList dichos = m_notas->notas + m_notas->avisos;
        // Marking the rows is nobody's request: it stops without a word.
        QVERIFY2(dichos.contains(texto) == (como != QStringLiteral("todos")), qPrintable(dichos.join(u'|')));
        for (const QString& d : dichos)
            QVERIFY2(!d.startsWith(QStringLiteral("No encontré")), qPrintable(d));
        QVERIFY(m_res->bajadas.empty());
        QVERIFY(m_res->alaCola.empty());

        // Back online, the songs are searched and found.
        red.alCambiarRuta(true);
        // The table is filled only now. Playing s0 proves that the earlier failure was not
        // remembered as a missing song.
        resolverTodasSalvo(pl);
        m_res->retener = false;
        m_cola->tocar(pl, 0, false);
        QTRY_COMPARE(m_r->actual(), t(0));
    }

    // A search overtaken by a newer play request neither plays, nor skips, nor clears the newer mark.
    void busquedaVieja_data()
    {
        QTest::addColumn<bool>("viejaHalla");
        QTest::newRow("la vieja halla su tema") << true;
        QTest::newRow("la vieja no halla nada") << false;
    }
    void busquedaVieja()
    {
        QFETCH(bool, viejaHalla);
        const PlaylistVireluna vieja = lista(QStringLiteral("vieja"), 3);
        PlaylistVireluna nueva = lista(QStringLiteral("nueva"), 2);
        // Both playlists would otherwise begin with title "s0" and id 1. The new title lets the
        // test release each search on its own, and id 10 shows whose mark `buscando` carries.
        nueva.temas[0].titulo = QStringLiteral("n0");
        nueva.temas[0].id = 10;
        if (viejaHalla)
            m_res->temas.insert(QStringLiteral("s0"), pista(QStringLiteral("viejo")));
        m_res->temas.insert(QStringLiteral("n0"), pista(QStringLiteral("nuevo")));
        m_res->retener = true;
        m_cola->tocar(vieja, 0, false);
        m_cola->tocar(nueva, 0, false);
        QCOMPARE(m_cola->buscando(), std::optional<qint64>(10));
        // The old search is answered while the new one is still held. If the queue took a late
        // "not found" for its own it would skip ahead and ask for "s1", which the list of requests
        // below would show.
        QVERIFY(m_res->soltar(QStringLiteral("s0")));
        dejarCorrer();
        QCOMPARE(m_r->actual(), std::nullopt);
        QCOMPARE(m_cola->pos(), 0);
        QCOMPARE(m_cola->buscando(), std::optional<qint64>(10));
        QCOMPARE(m_res->pedidas, (QStringList{QStringLiteral("s0"), QStringLiteral("n0")}));
        QVERIFY(m_res->soltar(QStringLiteral("n0")));
        dejarCorrer();
        QCOMPARE(m_r->actual(), pista(QStringLiteral("nuevo")));
        QCOMPARE(m_cola->buscando(), std::nullopt);
        QVERIFY(m_notas->avisos.isEmpty());
    }

    // The track to preload found for an order that was replaced meanwhile is not preloaded.
    void precargaDeOtroOrden()
    {
        const PlaylistVireluna vieja = lista(QStringLiteral("vieja"), 3);
        PlaylistVireluna nueva = lista(QStringLiteral("nueva"), 2);
        nueva.temas[0].titulo = QStringLiteral("n0");
        resolverTodasSalvo(vieja);
        m_res->temas.insert(QStringLiteral("n0"), pista(QStringLiteral("nuevo")));
        // With every search held, releasing "s0" starts the old playlist, and its preload then
        // stops at "s1". That leaves a preload under way when the order is replaced.
        m_res->retener = true;
        m_cola->tocar(vieja, 0, false);
        QVERIFY(m_res->soltar(QStringLiteral("s0")));
        dejarCorrer();
        QCOMPARE(m_r->actual(), t(0));
        // The preload of the old order's next item is still searching.
        QCOMPARE(m_res->pedidas.constLast(), QStringLiteral("s1"));
        m_cola->tocar(nueva, 0, false);
        // Only the old preload can answer to this title: the new playlist also has an "s1", but
        // its first song is still being searched.
        QVERIFY(m_res->soltar(QStringLiteral("s1")));
        dejarCorrer();
        QCOMPARE(m_r->temaPrecargado(), std::nullopt);
        QVERIFY(m_res->soltar(QStringLiteral("n0")));
        dejarCorrer();
        QCOMPARE(m_r->actual(), pista(QStringLiteral("nuevo")));
    }

    void resolverTodosUnaVez()
    {
        // The second call comes while the first is working and must add nothing: one search held,
        // and four requests in all for four songs. Song 2 is not found, so a later call asks for
        // that one alone, making five.
        const PlaylistVireluna pl = lista(QStringLiteral("p"), 4);
        resolverTodasSalvo(pl, {2});
        m_res->retener = true;
        m_cola->resolverTodos(pl);
        m_cola->resolverTodos(pl);
        QVERIFY(m_cola->resolviendo(pl.id));
        QCOMPARE(m_res->retenidas(), 1);
        // One item at a time, in playlist order.
        for (int i = 0; i < 4; ++i) {
            // The next search starts only after the previous answer has been resumed, so its
            // arrival is waited for before releasing it by title.
            QTRY_COMPARE(m_res->retenidas(), 1);
            QVERIFY(m_res->soltar(QStringLiteral("s") + QString::number(i)));
            dejarCorrer();
        }
        QVERIFY(!m_cola->resolviendo(pl.id));
        QCOMPARE(m_res->pedidas.size(), 4);
        QCOMPARE(m_cola->resuelto(pl, 3), t(3));
        QCOMPARE(m_cola->resuelto(pl, 2), std::nullopt);
        // Again: only the item not found is searched.
        m_res->retener = false;
        m_cola->resolverTodos(pl);
        dejarCorrer();
        QCOMPARE(m_res->pedidas.size(), 5);
        QCOMPARE(m_res->pedidas.constLast(), QStringLiteral("s2"));
        QVERIFY(!m_cola->resolviendo(pl.id));
    }

    void bajarTodo_data()
    {
        // `faltan` and `bajados` hold positions. An empty playlist must end like one with no song
        // found: nothing is downloaded and one warning is given.
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<int>>("faltan");
        QTest::addColumn<QList<int>>("bajados");
        QTest::newRow("todos") << 3 << QList<int>{} << QList<int>{0, 1, 2};
        QTest::newRow("falta uno") << 3 << QList<int>{1} << QList<int>{0, 2};
        QTest::newRow("ninguno") << 2 << QList<int>{0, 1} << QList<int>{};
        QTest::newRow("vacía") << 0 << QList<int>{} << QList<int>{};
    }
    void bajarTodo()
    {
        QFETCH(int, n);
        QFETCH(QList<int>, faltan);
        QFETCH(QList<int>, bajados);
        // A service title is not a folder name: it reaches the downloads as it is.
        const QString titulo = QStringLiteral("AC/DC ../.. Hits");
        const PlaylistVireluna pl = lista(QStringLiteral("p"), n, titulo);
        resolverTodasSalvo(pl, QSet<int>(faltan.begin(), faltan.end()));
        m_cola->bajarTodo(pl);
        // Checked before events run, so the note has to be given as soon as the download is asked
        // for. The number is the playlist's size, missing songs included: 3 in the row where only
        // two are downloaded.
        QCOMPARE(m_notas->notas.value(0), QStringLiteral("Buscando los ") + QString::number(n) + QStringLiteral(" temas de «AC/DC ../.. Hits»…"));
        dejarCorrer();
        if (bajados.isEmpty()) {
            QVERIFY(m_res->bajadas.empty());
            QCOMPARE(m_notas->avisos, QStringList{QStringLiteral("No encontré los temas de «AC/DC ../.. Hits».")});
            return;
        }
        QCOMPARE(m_res->bajadas.size(), size_t(1));
        QList<Tema> esperados;
        for (const int i : bajados)
            esperados << *t(i);
        // The songs go down in one batch and in playlist order, with the missing ones left out: 0
        // and 2 when 1 is not found.
        QCOMPARE(m_res->bajadas.front().temas, esperados);
        QCOMPARE(m_res->bajadas.front().nombre, titulo);
        QVERIFY(m_notas->avisos.isEmpty());
    }

    // The queue hands the service's title over as it is; the downloads make it one folder, where a
    // plain name's folder goes.
    void carpetaDelTitulo_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::newRow("barra y puntos") << "AC/DC ../.. Hits";
        QTest::newRow("solo puntos") << "..";
        QTest::newRow("subir dos") << "../../etc";
    }
    void carpetaDelTitulo()
    {
        QFETCH(QString, titulo);
        const PlaylistVireluna pl = lista(QStringLiteral("p"), 1, titulo);
        resolverTodasSalvo(pl);
        m_cola->bajarTodo(pl);
        dejarCorrer();
        QCOMPARE(m_res->bajadas.size(), size_t(1));
        QCOMPARE(m_res->bajadas.front().nombre, titulo);
        m_hogar->nucleo.programa.crear<Ajustes>();
        Descargas dl(m_hogar->nucleo.avisos);
        const QString carpeta = dl.carpeta(*t(0), false, titulo);
        const QString llana = dl.carpeta(*t(0), false, QStringLiteral("Hits"));
        // A path that cleaning leaves unchanged has no "..", "." or doubled separator in it.
        QCOMPARE(QDir::cleanPath(carpeta), carpeta);
        // `absolutePath` is the directory that holds the folder. A slash left in the title would
        // make it deeper than that of "Hits", and a ".." taken as a step up would make it higher;
        // being equal means the title became one folder beside it.
        QCOMPARE(QFileInfo(carpeta).absolutePath(), QFileInfo(llana).absolutePath());
    }

    void todoALaColaVDJ_data()
    {
        // `solo` lists positions to send, in the order wanted, and no value means the whole
        // playlist. Song 2 is missing in both rows but counts only when asked for: 4 and 1 give no
        // missing songs, while all five give four sent and one missing.
        QTest::addColumn<std::optional<QList<int>>>("solo");
        QTest::addColumn<QStringList>("pedidas");
        QTest::addColumn<QList<int>>("enviados");
        QTest::addColumn<int>("sinEncontrar");
        QTest::newRow("4 y 1, en ese orden") << std::optional<QList<int>>(QList<int>{4, 1})
                                              << QStringList{QStringLiteral("s4"), QStringLiteral("s1")} << QList<int>{4, 1} << 0;
        QTest::newRow("todos, falta el 2") << std::optional<QList<int>>()
                                           << QStringList{QStringLiteral("s0"), QStringLiteral("s1"), QStringLiteral("s2"),
                                                          QStringLiteral("s3"), QStringLiteral("s4")}
                                           << QList<int>{0, 1, 3, 4} << 1;
    }
    void todoALaColaVDJ()
    {
        QFETCH(std::optional<QList<int>>, solo);
        QFETCH(QStringList, pedidas);
        QFETCH(QList<int>, enviados);
        QFETCH(int, sinEncontrar);
        const PlaylistVireluna pl = lista(QStringLiteral("p"), 5, QStringLiteral("Boda"));
        resolverTodasSalvo(pl, {2});
        m_cola->todoALaColaVDJ(pl, solo);
        // The number announced is that of the songs asked for, 2 or 5, and not the playlist's
        // size.
        QCOMPARE(m_notas->notas.value(0), QStringLiteral("Buscando los ") + QString::number(pedidas.size())
                                              + QStringLiteral(" temas de «Boda» para la cola…"));
        dejarCorrer();
        QCOMPARE(m_res->pedidas, pedidas);
        QCOMPARE(m_res->alaCola.size(), size_t(1));
        QList<Tema> esperados;
        for (const int i : enviados)
            esperados << *t(i);
        QCOMPARE(m_res->alaCola.front().temas, esperados);
        QCOMPARE(m_res->alaCola.front().nombre, QStringLiteral("Boda"));
        QCOMPARE(m_res->alaCola.front().sinEncontrar, sinEncontrar);
    }

    void tocarVariacionEnLaMisma()
    {
        // A version of a song in the playlist already playing keeps the shuffled order and only
        // moves to that song's place in it: in an order 0, 4, 3, 1, 2, song 3 would be at position
        // 2.
        const PlaylistVireluna pl = lista(QStringLiteral("p"), 5);
        resolverTodasSalvo(pl);
        m_cola->tocar(pl, 0, true);
        dejarCorrer();
        const QList<int> orden = m_cola->orden();
        const Tema version = pista(QStringLiteral("video"));
        m_cola->tocarVariacion(pl, 3, version);
        dejarCorrer();
        QCOMPARE(m_cola->orden(), orden);
        QVERIFY(m_cola->aleatorio());
        QCOMPARE(m_cola->pos(), orden.indexOf(3));
        QCOMPARE(m_r->actual(), version);
        QVERIFY(m_r->siguienteExterno);
    }

    void tocarVariacionEnOtra()
    {
        // A version from another playlist replaces the queue: the shuffle is dropped and the order
        // starts at the chosen song, 2, 3, 0, 1 for four songs from 2.
        const PlaylistVireluna pl = lista(QStringLiteral("p"), 5);
        const PlaylistVireluna otra = lista(QStringLiteral("otra"), 4);
        resolverTodasSalvo(pl);
        m_cola->tocar(pl, 0, true);
        dejarCorrer();
        // Playing the first playlist has already made requests, so their number is kept and only
        // those after it are compared.
        const int buscadas = static_cast<int>(m_res->pedidas.size());
        const Tema version = pista(QStringLiteral("video"));
        m_cola->tocarVariacion(otra, 2, version);
        dejarCorrer();
        QCOMPARE(m_cola->pl()->id, QStringLiteral("otra"));
        QCOMPARE(m_cola->orden(), (QList<int>{2, 3, 0, 1}));
        QVERIFY(!m_cola->aleatorio());
        QCOMPARE(m_cola->pos(), 0);
        QCOMPARE(m_r->actual(), version);
        QVERIFY(m_r->proximoExterno);
        // The version itself is not searched; the item after it is, for the preload.
        QCOMPARE(m_res->pedidas.mid(buscadas), QStringList{QStringLiteral("s3")});
    }

    void variacionesUnaVez()
    {
        // The second load must be answered from what the first one kept, so the fake sees one
        // request. That request carries t1, the song's own track, which means the song is resolved
        // before its other versions are asked for.
        const PlaylistVireluna pl = lista(QStringLiteral("p"), 2);
        resolverTodasSalvo(pl);
        m_res->otras.insert(QStringLiteral("s1"), {pista(QStringLiteral("v1")), pista(QStringLiteral("v2"))});
        m_cola->cargarVariaciones(pl, 1);
        dejarCorrer();
        m_cola->cargarVariaciones(pl, 1);
        dejarCorrer();
        QCOMPARE(m_res->variacionesPedidas.size(), 1);
        QCOMPARE(m_res->variacionesPedidas.constFirst().first, QStringLiteral("s1"));
        QCOMPARE(m_res->variacionesPedidas.constFirst().second, t(1));
        QCOMPARE(m_cola->variaciones().value(Cola::clave(pl, 1)).size(), 2);
    }
};

VRLN_TEST_MAIN(TstCola)
#include "tst_cola.moc"
