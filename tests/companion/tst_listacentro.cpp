/*
 * Drives the central list widget from outside, with the service, clock, bridge plugin and gestures
 * replaced by fakes. A typical test puts the library's answers in `m_v`, tells the view which
 * folder to show, runs the load on `m_lc` and then checks the view, its model, the queue or the
 * drag. Showing and loading are separate steps: `mostrar` sets the folder, while `cargar` runs the
 * list's coroutine and moves the fake clock past its pause. `colgada` and `soltar` hold a load
 * open and finish it, for the states that exist only while loading. `init` builds a fresh set of
 * objects around each test and `cleanup` releases them starting from the view, which points into
 * the others.
 */
#include "app/claves.h"
#include "base/turnos.h"
#include "companion/navegador/vistas/franjacompat.h"
#include "companion/navegador/vistas/listacentro.h"
#include "console/arrastrecompa.h"
#include "playlists/misplaylists.h"
#include "support/banco_catalogo.h"
#include "support/banco_vdj.h"
#include "support/plugin_vdj_falso.h"
#include "support/direcciones.h"
#include "support/motor_falso.h"
#include "support/servicio_falso.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/gestos_falsos.h"
#include "support/reloj_falso.h"
#include "support/temas.h"
#include "support/textos.h"
#include "tracks/botonpre.h"
#include "tracks/vecinosfila.h"
#include "ui/apariencia.h"
#include "ui/instalar.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/vistas/botontodocola.h"
#include "vecinos_lista_falsos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

// QTest columns travel as QVariant, so `addColumn` and `QFETCH` need both the plain and the
// optional folder type known to the meta-type system.
Q_DECLARE_METATYPE(NodoCompa)
Q_DECLARE_METATYPE(std::optional<NodoCompa>)

namespace {

// The number alone decides the whole track, so tests can build the same one twice and compare.
// `pista(13)` is "/musica/13.mp3", 124 BPM (120 + 13 % 9), key "2A" (1 + 13 % 12) and 313 seconds
// long. The version goes into the path too, so two versions of one number differ in path.
Tema pista(int n, const QString& version = {}, Origen origen = Origen::vdj)
{
    Tema t = prueba::tema(origen, QStringLiteral("/musica/%1%2.mp3").arg(n).arg(version), QStringLiteral("Tema %1").arg(n),
                          QStringLiteral("Artista %1").arg(n), version);
    t.bpm = 120 + n % 9;
    t.tono = QStringLiteral("%1A").arg(1 + n % 12);
    t.duracion = 170 + n * 11;
    return t;
}

// A deck with a song loaded and playing. The path is what tests change later to stand for another
// track; the title depends on the deck number alone.
DeckVDJ deckEn(int n, const QString& ruta, double bpm, const QString& key)
{
    DeckVDJ d;
    d.deck = n;
    d.titulo = QStringLiteral("Suena %1").arg(n);
    d.ruta = ruta;
    d.cargado = true;
    d.sonando = true;
    d.bpm = bpm;
    d.key = key;
    return d;
}

} // namespace

// The companion's central list as the member works it: the bar's count, the empty state and "Todo a
// la cola" by folder, the reloads it starts on its own, clicks, marks and drags on the rows, the
// compatibility strip, and the screen itself.
class TstListaCentro : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // These are in order of dependence: the queue refers to the bridge inside `m_vdj`, the list to
    // `m_b`, `m_arrastre` and `m_v`, and the view to nearly all of them. A new member belongs
    // after the ones it refers to, and needs its line in both `init` and `cleanup`.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<MotorFalso> m_motor;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoCatalogo> m_b;
    std::unique_ptr<BancoVDJ> m_vdj;
    std::unique_ptr<ColaVDJ> m_cola;
    std::unique_ptr<ArrastreCompa> m_arrastre;
    std::unique_ptr<VecinosListaFalsos> m_v;
    std::unique_ptr<ListaCompa> m_lc;
    std::unique_ptr<GestosFalsos> m_gestos;
    std::unique_ptr<ListaCentro> m_vista;
    // The member's playlists, for the tests that need them.
    MisPlaylists* m_mis = nullptr;

    // Gathers plain pointers to objects the fixture owns, so a view built from them must be
    // destroyed before they are. `m.fila.vecinos` is not set here; `meGustaConLaMismaCuenta` fills
    // it in before building its own view.
    ModelosCentro modelos(bool ostrial = false)
    {
        ModelosCentro m;
        m.lc = m_lc.get();
        m.pref = &m_b->nucleo.preferencias;
        m.colaVDJ = m_cola.get();
        m.fila.dl = &m_b->dl;
        m.fila.red = &m_b->nucleo.red;
        m.fila.sel = &m_b->nucleo.seleccion;
        m.fila.estado = &m_b->nucleo.estado;
        m.hacia.p = m_vdj->puente.get();
        m.hacia.dl = &m_b->dl;
        m.arrastre = m_arrastre.get();
        // The pointer is read at this moment. A test with playlists must set `m_mis` before it
        // calls `abrir`; setting it later leaves the existing view without them.
        m.mis = m_mis;
        m.ostrial = ostrial;
        return m;
    }
    void abrir(bool ostrial = false)
    {
        // Replaces any earlier view, and the new one is constructed before the old one is
        // destroyed. The new view has been given no folder, so callers go through `mostrar` again.
        m_vista = std::make_unique<ListaCentro>(modelos(ostrial));
        m_vista->resize(1180, 520);
    }
    // Runs one load to its end, the pause included.
    void cargar(const std::optional<NodoCompa>& nodo, const QString& q = {})
    {
        // A QCoro task starts running at the call, so the load is already under way when the clock
        // moves. Without the advance the pause would never end, since the fake clock does not move
        // by itself. A failed `QVERIFY` in a helper like this one records the failure but returns
        // only from the helper, not from the test that called it.
        QCoro::Task<> t = m_lc->cargar(nodo, q);
        m_reloj->avanzar(ListaCompa::kPausa);
        QVERIFY(prueba::terminar(std::move(t)));
    }
    // My playlist "0" with `n` songs, shown and loaded; with `pool`, every third one from the pool.
    void conFilas(int n, bool pool = false)
    {
        // With `pool`, the rows 2, 5, 8 and so on come from the pool, so seven songs give two of
        // them.
        QList<Tema> temas;
        for (int i = 0; i < n; ++i)
            temas << pista(i, {}, pool && i % 3 == 2 ? Origen::pool : Origen::vdj);
        // A playlist's id in these tests is its position in `mias`: this one is "0", and
        // `otraCarpetaEmpiezaArriba` appends a second list and opens it as "1".
        m_v->mias = {temas};
        m_vista->mostrar(NodoCompa::miPlaylist(QStringLiteral("0")));
        cargar(NodoCompa::miPlaylist(QStringLiteral("0")));
        // Tests index rows by number right after this, so the count is checked here first.
        QCOMPARE(m_lc->filas().size(), n);
    }
    // A load left running: the compatible list, waiting on the library while the rows stay.
    QCoro::Task<> colgada()
    {
        // The compatible list needs a reference, so a deck is put in place before the load. The
        // appointment must also exist before `cargar` is called, because the coroutine starts
        // inside that call and could otherwise get its answer at once.
        EstadoVDJ e;
        e.decks = {deckEn(1, QStringLiteral("/musica/ref.mp3"), 124, QStringLiteral("8A"))};
        m_v->estado = e;
        m_v->citaCompatibles = nuevaCita();
        return m_lc->cargar(NodoCompa::de(NodoCompa::Caso::compatibles), QString());
    }
    void soltar(QCoro::Task<> t)
    {
        // The counterpart of `colgada`: the appointment is kept, then dropped so that a later load
        // does not wait on it, and only then is the task run to its end. The task is taken by
        // value because a QCoro task can be moved but not copied.
        cumplirCita(m_v->citaCompatibles, false);
        m_v->citaCompatibles.reset();
        QVERIFY(prueba::terminar(std::move(t)));
    }
    // The centre of a part of the line `index`.
    QPoint en(const QModelIndex& index, DelegadoCentro::Zona zona)
    {
        // Joins two steps: the view gives the rectangle of the whole line and the delegate finds
        // the part inside it. The result is in viewport coordinates, so mouse events must go to
        // the viewport and not to the view. A part that isn't drawn has an empty rectangle and its
        // centre means nothing; `botones` checks for that before clicking.
        VistaCentro* v = m_vista->vista();
        return v->delegado().rectDe(index, v->rectDe(index), zona, v->font()).center();
    }
    // A top-level row. The versions of a song are children of its row and are reached with that
    // row as parent, as `versiones` does.
    QModelIndex fila(int n) { return m_vista->modelo().index(n, 0); }
    // VirtualDJ runs with deck A holding `ruta`, and the bridge is connected to it.
    void conectar(const QString& ruta)
    {
        // The plugin's state is set before the bridge starts and before the process is simulated,
        // so the first state the bridge reads already has the track on deck A. The connection
        // comes through the event loop, hence the wait, and the bridge is then left to settle so
        // that no late work falls inside the test's own checks.
        QVERIFY(m_vdj->escucha);
        const QJsonObject d = PluginVDJFalso::deck(1, QStringLiteral("Suena"), QStringLiteral("Ana"), ruta, true, 10, 200);
        m_vdj->plugin.fijarEstado(PluginVDJFalso::estado(QStringLiteral("1.3.2"), QJsonArray{d, PluginVDJFalso::deck(2)}, 1));
        m_vdj->puente->arrancar();
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        QTRY_VERIFY(m_vdj->puente->conectado());
        QCOMPARE(m_vdj->asentar(), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The cast holds because `QTEST_MAIN` creates a full QApplication when the widgets module
        // is in use.
        aplicarAparienciaOscura(*static_cast<QApplication*>(QCoreApplication::instance()));
        // One service serves the whole run. When this fails, Qt Test runs none of the test
        // functions.
        QVERIFY(prueba::arrancarServicio(m_servicio, {"VRLNServicio", "VRLNMusica"}));
    }

    void init()
    {
        // The service address and the temporary home come first, before any object that might use
        // them is built. `enDeck` writes below the home folder and counts on it being this test's
        // own.
        prueba::apuntar(m_servicio.url(), {"VRLNServicio", "VRLNMusica"});
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_motor = std::make_unique<MotorFalso>();
        m_b = std::make_unique<BancoCatalogo>();
        // Tests begin online; `capturas` switches the network off and on again for its offline
        // picture.
        m_b->nucleo.red.alCambiarRuta(true);
        partes::interfaz::instalar(m_b->nucleo.programa);
        m_vdj = std::make_unique<BancoVDJ>();
        m_cola = std::make_unique<ColaVDJ>(*m_vdj->puente, m_b->dl, m_b->nucleo.avisos, m_b->nucleo.preferencias);
        m_arrastre = std::make_unique<ArrastreCompa>(m_b->dl);
        m_v = std::make_unique<VecinosListaFalsos>();
        m_lc = std::make_unique<ListaCompa>(m_b->cat, *m_arrastre, m_b->nucleo.preferencias, *m_v, m_b->cuenta);
        // The trial mode lives in two places, the list and the view's models. Both begin as false
        // here, and a test that turns it on must change both, as `franja` does.
        m_lc->setOstrial(false);
        m_gestos = std::make_unique<GestosFalsos>();
        // Last, since the view is given pointers to everything built above.
        abrir();
    }

    void cleanup()
    {
        // The view goes first because it holds plain pointers to the rest; after it, what refers
        // to others goes before what is referred to.
        m_vista.reset();
        m_gestos.reset();
        m_lc.reset();
        // The turns are shared by the whole process, so one still taken by a load would pass into
        // the next test. The wait runs the event loop, which lets unfinished work give its turn
        // back, and it happens while `m_v` is still alive to answer that work.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_v.reset();
        m_arrastre.reset();
        m_cola.reset();
        m_vdj.reset();
        m_b.reset();
        m_motor.reset();
        m_reloj.reset();
        m_hogar.reset();
        m_servicio.soltarRetenidas();
    }

    // --- The bar and the empty state --------------------------------------------------------------

    void estado_data()
    {
        // The count shows "…" during any of these loads, with rows or without. The hint needs an
        // empty list at rest, and the spinner an empty list that is loading, so the two never
        // appear together in this table.
        QTest::addColumn<int>("filas");
        QTest::addColumn<bool>("recargando");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<bool>("pista");
        QTest::addColumn<bool>("girando");
        QTest::newRow("filas") << 3 << false << QStringLiteral("3 temas") << false << false;
        QTest::newRow("filas mientras carga otra vez") << 3 << true << QStringLiteral("…") << false << false;
        QTest::newRow("vacía") << 0 << false << QStringLiteral("0 temas") << true << false;
        QTest::newRow("vacía mientras carga") << 0 << true << QStringLiteral("…") << false << true;
    }
    void estado()
    {
        QFETCH(int, filas);
        QFETCH(bool, recargando);
        QFETCH(QString, cuenta);
        QFETCH(bool, pista);
        QFETCH(bool, girando);
        conFilas(filas);
        // A task starts as soon as it is created, so it is held in an optional and made only for
        // the reloading cases, once the rows are in place.
        std::optional<QCoro::Task<>> otra;
        if (recargando)
            otra.emplace(colgada());
        QCOMPARE(m_lc->cargando(), recargando);
        QCOMPARE(m_vista->cuenta()->text(), cuenta);
        // Rows present while a load runs stay.
        QCOMPARE(m_vista->modelo().rowCount(), filas);
        // `isHidden` reads the widget's own flag. `isVisible` would be false here in every case,
        // because the window itself is not shown.
        QCOMPARE(!m_vista->vacio()->isHidden(), pista);
        if (pista) {
            QVERIFY(!m_lc->pista().isEmpty());
            QCOMPARE(m_vista->vacio()->text(), m_lc->pista());
        }
        // There is one spinner and it stays in the viewport; loading shows or hides it, so the
        // count is the same in all four cases.
        const QList<Girando*> giros = m_vista->vista()->viewport()->findChildren<Girando*>();
        QCOMPARE(giros.size(), 1);
        QCOMPARE(giros.first()->isHidden(), !girando);
        // The load has to finish inside the test, or its turn would still be taken when `cleanup`
        // waits for them.
        if (otra)
            soltar(std::move(*otra));
    }

    void total()
    {
        m_v->biblioteca.clear();
        for (int i = 0; i < 5; ++i)
            m_v->biblioteca << pista(i);
        // The library may find more than it returns: five rows arrive while 12345 matches are
        // reported, and the bar shows both.
        m_v->coincidencias = 12345;
        m_vista->mostrar(NodoCompa::de(NodoCompa::Caso::miVDJ));
        cargar(NodoCompa::de(NodoCompa::Caso::miVDJ));
        QCOMPARE(m_lc->total(), std::optional<qint64>(12345));
        // The number is formatted with the same locale as the program, so the test passes whatever
        // the machine's language; an English one gives "5 de 12,345".
        QCOMPARE(m_vista->cuenta()->text(), QStringLiteral("5 de ") + QLocale().toString(12345) + QStringLiteral(" · escribe para afinar"));
    }

    // Which folders offer "Todo a la cola", and with what name.
    void todoCola_data()
    {
        QTest::addColumn<std::optional<NodoCompa>>("nodo");
        QTest::addColumn<QString>("tituloDJ");
        QTest::addColumn<bool>("boton");
        // The button and the playlist name go together. Of these folders only "Me gusta" has a
        // name to give; the DJ's playlist has no title loaded and the house playlist is an empty
        // value.
        QTest::newRow("sin carpeta") << std::optional<NodoCompa>() << QString() << false;
        QTest::newRow("Me gusta") << std::optional<NodoCompa>(NodoCompa::de(NodoCompa::Caso::meGusta)) << QString() << true;
        QTest::newRow("Mi VirtualDJ") << std::optional<NodoCompa>(NodoCompa::de(NodoCompa::Caso::miVDJ)) << QString() << false;
        QTest::newRow("un DJ") << std::optional<NodoCompa>(NodoCompa::dj(4, QStringLiteral("ana"))) << QString() << false;
        QTest::newRow("playlist de un DJ sin título aún")
            << std::optional<NodoCompa>(NodoCompa::djPlaylist(9)) << QString() << false;
        QTest::newRow("house playlist sin cargar")
            << std::optional<NodoCompa>(NodoCompa::playlist(PlaylistVireluna{})) << QString() << false;
    }
    void todoCola()
    {
        QFETCH(std::optional<NodoCompa>, nodo);
        QFETCH(bool, boton);
        // The rows are loaded once from playlist "0" and stay in the list when `mostrar` changes
        // the folder, so the four songs the button counts are these.
        conFilas(4);
        m_vista->mostrar(nodo);
        QCOMPARE(m_vista->conTodoCola(), boton);
        QCOMPARE(m_vista->nombrePlaylist().has_value(), boton);
        if (!boton)
            return;
        QCOMPARE(m_vista->botonTodoCola()->cuantas(), 4);
        m_vista->todoALaCola();
        QCOMPARE(m_cola->temas().size(), 4);
        // A song from the middle, to check that the queue keeps the order of the list.
        QCOMPARE(m_cola->temas().at(2).clave(), m_lc->filas().at(2).tema->clave());
        // Hidden while a load runs.
        QCoro::Task<> otra = colgada();
        QVERIFY(m_lc->cargando());
        QVERIFY(!m_vista->conTodoCola());
        soltar(std::move(otra));
        QVERIFY(m_vista->conTodoCola());
    }

    // --- Reloads of its own -----------------------------------------------------------------------

    void filtro_data()
    {
        // `recargas` is also the number of library searches expected, since `mostrar` alone starts
        // none.
        QTest::addColumn<NodoCompa>("nodo");
        QTest::addColumn<int>("recargas");
        QTest::newRow("Mi VirtualDJ") << NodoCompa::de(NodoCompa::Caso::miVDJ) << 1;
        QTest::newRow("pool") << NodoCompa::de(NodoCompa::Caso::pool) << 0;
    }
    void filtro()
    {
        QFETCH(NodoCompa, nodo);
        QFETCH(int, recargas);
        m_vista->mostrar(nodo);
        QCOMPARE(!m_vista->filtro()->isHidden(), nodo.caso == NodoCompa::Caso::miVDJ);
        // Only the preference changes; the view has to notice it and start the load without a call
        // from the test.
        m_b->nucleo.preferencias.fijar(claves::compaMiVDJFiltro, QStringLiteral("video"));
        QCOMPARE(m_vista->recargas(), recargas);
        // The library is asked again with the new filter, only from its own folder.
        QCOMPARE(m_v->busquedas.size(), recargas);
        if (recargas)
            QVERIFY(m_v->busquedas.constLast().contains(QStringLiteral("|video|")));
        if (nodo.caso != NodoCompa::Caso::miVDJ)
            return;
        // The chosen chip stands out from the others: their tops differ clearly in lightness.
        const QList<QToolButton*> chips = m_vista->filtro()->findChildren<QToolButton*>();
        QCOMPARE(chips.size(), 4);
        // Average lightness, from 0 to 255, of the pixels two rows below the top edge, over the
        // middle half of the chip. A chip 80 pixels wide is read from x = 20 to 59, 40 samples,
        // and divided by 40. The `max` avoids dividing by zero on an image under two pixels wide.
        const auto luz = [](QToolButton* b) {
            const QImage i = b->grab().toImage();
            int suma = 0;
            for (int x = i.width() / 4; x < 3 * i.width() / 4; ++x)
                suma += i.pixelColor(x, 2).lightness();
            return suma / std::max(1, i.width() / 2);
        };
        QVERIFY(chips.at(2)->isChecked());
        prueba::captura(*m_vista->filtro(), QStringLiteral("filtro-mivdj-elegido.png"));
        // A gap of over 60 steps, so a faint difference in shade does not pass. Both values are
        // printed on failure.
        QVERIFY2(luz(chips.at(2)) - luz(chips.at(0)) > 60, qPrintable(QStringLiteral("%1 / %2").arg(luz(chips.at(2))).arg(luz(chips.at(0)))));
    }

    // Bridge states many times a second reload the compatible list only when the reference's
    // track changes, once.
    void referencia()
    {
        m_v->compatiblesRespuesta = {pista(1), pista(2)};
        const NodoCompa compatibles = NodoCompa::de(NodoCompa::Caso::compatibles);
        EstadoVDJ e;
        e.decks = {deckEn(1, QStringLiteral("/musica/A.mp3"), 124, QStringLiteral("8A"))};
        m_v->estado = e;
        m_vista->mostrar(compatibles);
        cargar(compatibles);
        PuenteVDJ& p = *m_vdj->puente;
        // The same deck with the same track, announced thirty times: the view compares the
        // reference before loading, so nothing starts.
        for (int i = 0; i < 30; ++i)
            Q_EMIT p.cambiado();
        QCOMPARE(m_vista->recargas(), 0);
        e.decks.first().ruta = QStringLiteral("/musica/B.mp3");
        // `m_v` holds its own copy of the state, so a change to `e` has no effect until it is
        // assigned again.
        m_v->estado = e;
        // The first signal finds a new track and starts the load. The other 29 arrive while that
        // load is still running and must not start another.
        for (int i = 0; i < 30; ++i)
            Q_EMIT p.cambiado();
        QCOMPARE(m_vista->recargas(), 1);
        // The view started this load by itself, so there is no task to wait for: the clock is
        // moved past the pause and the loading flag is watched instead.
        m_reloj->avanzar(ListaCompa::kPausa);
        QTRY_VERIFY(!m_lc->cargando());
        // The list must now carry the signature of track B. That is what makes the next signal,
        // with the same track, count as no change.
        const RefCompat nueva{1, {}, QStringLiteral("/musica/B.mp3"), QStringLiteral("8A"), 124};
        QCOMPARE(m_lc->firmaCompat(), nueva.firma());
        Q_EMIT p.cambiado();
        QCOMPARE(m_vista->recargas(), 1);
        // The movement reloads the compatible list, and only it.
        m_b->nucleo.preferencias.fijar(claves::sigmixMovimiento, qint64(1));
        QCOMPARE(m_vista->recargas(), 2);
        m_reloj->avanzar(ListaCompa::kPausa);
        QTRY_VERIFY(!m_lc->cargando());
        m_vista->mostrar(NodoCompa::de(NodoCompa::Caso::pool));
        // With the pool on show, both triggers are tried, a different movement and a different
        // track, and the count stays at 2.
        m_b->nucleo.preferencias.fijar(claves::sigmixMovimiento, qint64(-1));
        e.decks.first().ruta = QStringLiteral("/musica/C.mp3");
        m_v->estado = e;
        Q_EMIT p.cambiado();
        QCOMPARE(m_vista->recargas(), 2);
    }

    // The member's playlists change: the playlist on show loads again and goes to the queue under
    // Another folder starts at its top, however far down the last one was scrolled; loading the same
    // folder again keeps the place.
    void otraCarpetaEmpiezaArriba_data()
    {
        QTest::addColumn<QString>("otra");
        QTest::addColumn<bool>("arriba");
        QTest::newRow("otra carpeta") << QStringLiteral("1") << true;
        QTest::newRow("la misma") << QStringLiteral("0") << false;
    }
    void otraCarpetaEmpiezaArriba()
    {
        QFETCH(QString, otra);
        QFETCH(bool, arriba);
        abrir();
        // The scroll bar has a range only once the view is laid out on screen.
        m_vista->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_vista.get()));
        conFilas(200);
        // The second playlist has the same 200 songs. With a shorter one the bar's range would
        // shrink and move the position by itself, which would hide whether the view had reset it.
        m_v->mias.append(m_v->mias.constFirst());
        QScrollBar* barra = m_vista->vista()->verticalScrollBar();
        QTRY_VERIFY(barra->maximum() > 0);
        barra->setValue(barra->maximum());
        const int abajo = barra->value();
        m_vista->mostrar(NodoCompa::miPlaylist(otra));
        cargar(NodoCompa::miPlaylist(otra));
        // Lets any layout or scrolling left for the event loop take place before the position is
        // read.
        QCoreApplication::processEvents();
        QCOMPARE(barra->value(), arriba ? 0 : abajo);
        m_vista.reset();
    }

    // its name; no other folder loads.
    void misPlaylists_data()
    {
        QTest::addColumn<bool>("suya");
        QTest::addColumn<int>("recargas");
        QTest::newRow("su playlist") << true << 1;
        QTest::newRow("otra carpeta") << false << 0;
    }
    void misPlaylists()
    {
        QFETCH(bool, suya);
        QFETCH(int, recargas);
        // Local to the test, so the view that points to it has to be destroyed before the function
        // ends; hence the reset and the null pointer at the bottom.
        MisPlaylists mis(m_b->cuenta, m_b->dl, m_b->nav, m_b->nucleo.estado, m_b->nucleo.red);
        // The initial load is finished first, so that it cannot cause a change while reloads are
        // being counted.
        QVERIFY(prueba::terminar(mis.esperarCarga()));
        m_mis = &mis;
        abrir();
        // Created after the view is open but before the folder is shown, so the only change the
        // count can register is the rename.
        const MiPlaylist p = mis.crear(QStringLiteral("Boda de Marta"), {pista(1)});
        m_vista->mostrar(suya ? NodoCompa::miPlaylist(p.id) : NodoCompa::de(NodoCompa::Caso::pool));
        QCOMPARE(m_vista->nombrePlaylist(), suya ? std::optional<QString>(p.nombre) : std::nullopt);
        mis.renombrar(p.id, QStringLiteral("Boda de Marta y Luis"));
        QCOMPARE(m_vista->recargas(), recargas);
        if (suya)
            QCOMPARE(m_vista->nombrePlaylist(), std::optional<QString>(QStringLiteral("Boda de Marta y Luis")));
        m_vista.reset();
        m_mis = nullptr;
    }

    // A change of the likes loads "Me gusta" again, and no other folder; a sidebar change that
    // leaves the likes alone loads nothing.
    void meGusta_data()
    {
        QTest::addColumn<NodoCompa>("nodo");
        QTest::addColumn<int>("recargas");
        QTest::newRow("Me gusta") << NodoCompa::de(NodoCompa::Caso::meGusta) << 1;
        QTest::newRow("pool") << NodoCompa::de(NodoCompa::Caso::pool) << 0;
    }
    void meGusta()
    {
        QFETCH(NodoCompa, nodo);
        QFETCH(int, recargas);
        EstadoVecinos& estado = m_b->nucleo.estado;
        // Sets the starting count before the folder is shown. Going from 3 to 4 later is then the
        // one change in the likes.
        estado.setMeGusta(3);
        m_vista->mostrar(nodo);
        estado.setAnunciosNoLeidos(2);
        QCOMPARE(m_vista->recargas(), 0);
        estado.setMeGusta(4);
        QCOMPARE(m_vista->recargas(), recargas);
        estado.setAnunciosNoLeidos(5);
        QCOMPARE(m_vista->recargas(), recargas);
    }

    // Unliking one track and liking another keeps the count: the likes folder loads again all the
    // same, at the rows' repaint that every change of the likes brings; a repaint that leaves the
    // likes alone loads nothing.
    void meGustaConLaMismaCuenta()
    {
        // A list of likes the test can swap without any signal, so that only `repintar` can tell
        // the view about it.
        struct MeGustaFijo final : MeGustaCompa
        {
            QList<Tema> lista;
            QList<Tema> temas() const override { return lista; }
        } gustos;
        gustos.lista = {pista(1), pista(2)};
        m_lc->meGusta.conectar(&gustos);
        VecinosFila filas;
        ModelosCentro m = modelos();
        m.fila.vecinos = &filas;
        // `modelos` leaves the row neighbours out, so the view is built again with them; without
        // them the repaint would not reach it.
        m_vista = std::make_unique<ListaCentro>(m);
        m_b->nucleo.estado.setMeGusta(2);
        m_vista->mostrar(NodoCompa::de(NodoCompa::Caso::meGusta));
        // The baseline is read after `mostrar`, so only the repaints below are measured.
        const int antes = m_vista->recargas();
        filas.repintar();
        QCOMPARE(m_vista->recargas(), antes);
        // Song 2 leaves and song 3 enters, so there are still two and `setMeGusta` is not called
        // again. The view can only notice by comparing the songs.
        gustos.lista = {pista(3), pista(1)};
        filas.repintar();
        QCOMPARE(m_vista->recargas(), antes + 1);
        // The view is released before the local objects it points to. `m_lc` outlives this
        // function, so its link to `gustos` has to be cut as well.
        m_vista.reset();
        m_lc->meGusta.conectar(nullptr);
    }

    // --- Rows -------------------------------------------------------------------------------------

    // A click selects and gives the keyboard back to the list; Ctrl marks; Shift extends.
    void clics()
    {
        conFilas(6);
        m_vista->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_vista.get()));
        m_vista->activateWindow();
        // The search field takes the focus first; otherwise losing it to the click would prove
        // nothing.
        m_vista->buscador()->setFocus();
        QTRY_VERIFY(m_vista->buscador()->hasFocus());
        QWidget* vp = m_vista->vista()->viewport();
        QTest::mouseClick(vp, Qt::LeftButton, {}, en(fila(1), DelegadoCentro::Zona::fila));
        QCOMPARE(m_lc->seleccion()->id, m_lc->filas().at(1).id);
        QVERIFY(!m_vista->buscador()->hasFocus());
        // Row 1 counts as marked from the plain click before it, so Ctrl on row 4 gives a set of
        // two.
        QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, en(fila(4), DelegadoCentro::Zona::fila));
        QCOMPARE(m_lc->marcadas(), (QSet<QString>{m_lc->filas().at(1).id, m_lc->filas().at(4).id}));
        // The drag carries both marked songs and says so.
        QTest::mousePress(vp, Qt::LeftButton, {}, en(fila(4), DelegadoCentro::Zona::fila));
        // Forty pixels is well beyond Qt's usual distance for starting a drag.
        QTest::mouseMove(vp, en(fila(4), DelegadoCentro::Zona::fila) + QPoint(0, 40));
        QCOMPARE(m_gestos->arrastres.size(), 1);
        QCOMPARE(m_arrastre->varios().size(), 2);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, en(fila(4), DelegadoCentro::Zona::fila) + QPoint(0, 40));
    }

    // Versions: the badge opens them, a click chooses one without touching the marks, a drag
    // carries it alone.
    void versiones()
    {
        QList<Tema> temas{pista(0), pista(1), pista(2)};
        m_v->mias = {temas};
        m_vista->mostrar(NodoCompa::miPlaylist(QStringLiteral("0")));
        cargar(NodoCompa::miPlaylist(QStringLiteral("0")));
        QList<FilaDato> filas = m_lc->filas();
        filas[1].versiones = {pista(1, QStringLiteral("Clean")), pista(1, QStringLiteral("Dirty"))};
        // The versions are put straight into the model, while the list keeps its rows without
        // them. The ids are the same, so selection and marks still match.
        m_vista->modelo().setFilas(filas);
        m_vista->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_vista.get()));
        QWidget* vp = m_vista->vista()->viewport();
        // Rows 0 and 2 are marked and row 1 is left out, so a click on one of its versions would
        // show any effect on the marks.
        m_lc->tocarFila(filas.at(0), Qt::NoModifier);
        m_lc->tocarFila(filas.at(2), Qt::ControlModifier);
        const QSet<QString> marcadas = m_lc->marcadas();
        QCOMPARE(marcadas.size(), 2);
        // Drawing and hit testing must agree: the centre of the rectangle given for the badge has
        // to be recognised as the badge.
        QCOMPARE(m_vista->vista()->delegado().zona(fila(1), m_vista->vista()->rectDe(fila(1)),
                                                 en(fila(1), DelegadoCentro::Zona::versiones), m_vista->font()),
                 DelegadoCentro::Zona::versiones);
        QTest::mouseClick(vp, Qt::LeftButton, {}, en(fila(1), DelegadoCentro::Zona::versiones));
        QVERIFY(m_vista->vista()->isExpanded(fila(1)));
        const QModelIndex clean = m_vista->modelo().index(0, 0, fila(1));
        QCOMPARE(m_vista->modelo().version(clean)->version, QStringLiteral("Clean"));
        QTest::mouseClick(vp, Qt::LeftButton, {}, en(clean, DelegadoCentro::Zona::fila));
        // The selection holds the chosen version itself and not the song of the parent row.
        QCOMPARE(m_lc->seleccion()->tema, m_vista->modelo().version(clean));
        QCOMPARE(m_lc->marcadas(), marcadas);
        QTest::mousePress(vp, Qt::LeftButton, {}, en(clean, DelegadoCentro::Zona::fila));
        QTest::mouseMove(vp, en(clean, DelegadoCentro::Zona::fila) + QPoint(0, 40));
        QCOMPARE(m_gestos->arrastres.size(), 1);
        // The drag starts on an unmarked version, so it must not take the two marked songs along;
        // `varios` stays empty and `actual` carries the version.
        QVERIFY(m_arrastre->varios().isEmpty());
        QCOMPARE(m_arrastre->actual()->version, QStringLiteral("Clean"));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, en(clean, DelegadoCentro::Zona::fila) + QPoint(0, 40));
        prueba::captura(*m_vista, QStringLiteral("listacentro_versiones.png"));
    }

    // A row still being found is inert: no menu, no drag, no double click.
    void buscando()
    {
        conFilas(2);
        QList<FilaDato> filas = m_lc->filas();
        // Only an id and a title: the missing track is what makes this a row still being found.
        FilaDato sin;
        sin.id = QStringLiteral("boda|3");
        sin.titulo = QStringLiteral("Aún sin encontrar");
        // Placed at the top, so the first real song moves down to row 1.
        filas.insert(0, sin);
        m_vista->modelo().setFilas(filas);
        m_vista->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_vista.get()));
        QWidget* vp = m_vista->vista()->viewport();
        const QPoint p = en(fila(0), DelegadoCentro::Zona::fila);
        // The point does fall on the row, so the missing drag and menu below are due to the row's
        // state and not to a click that missed.
        QCOMPARE(m_vista->vista()->zonaEn(p + QPoint(0, 0)), DelegadoCentro::Zona::fila);
        QTest::mousePress(vp, Qt::LeftButton, {}, p);
        QTest::mouseMove(vp, p + QPoint(0, 40));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, p + QPoint(0, 40));
        QVERIFY(m_gestos->arrastres.isEmpty());
        // Qt Test's mouse functions do not produce context menu events, so one is built and sent
        // directly. `sendEvent` delivers it before returning, which is why it can live on the
        // stack.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, p, vp->mapToGlobal(p));
        QApplication::sendEvent(vp, &menu);
        QVERIFY(m_gestos->menus.isEmpty());
        // A row with a track has the menu.
        const QPoint q = en(fila(1), DelegadoCentro::Zona::fila);
        QContextMenuEvent otro(QContextMenuEvent::Mouse, q, vp->mapToGlobal(q));
        QApplication::sendEvent(vp, &otro);
        QCOMPARE(m_gestos->menus.size(), 1);
        QVERIFY(m_gestos->menus.first().textos.contains(QStringLiteral("Reproducir")));
    }

    // What the row's buttons say and do, with VirtualDJ connected or not.
    void botones_data()
    {
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<QString>("ayuda");
        QTest::addColumn<QString>("enMenu");
        QTest::newRow("sin VirtualDJ") << false << QStringLiteral("Tocar") << QStringLiteral("Reproducir");
        QTest::newRow("con VirtualDJ") << true << QStringLiteral("Cargar en el deck libre de VirtualDJ (baja la canción)")
                                       << QStringLiteral("+ Cola");
    }
    void botones()
    {
        QFETCH(bool, conectado);
        QFETCH(QString, ayuda);
        QFETCH(QString, enMenu);
        // The path belongs to none of the rows, so the buttons are tested with a connection but
        // with no row's song on a deck.
        if (conectado)
            conectar(QStringLiteral("/otro/sitio.mp3"));
        conFilas(3);
        m_vista->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_vista.get()));
        VistaCentro& v = *m_vista->vista();
        QCOMPARE(v.delegado().ayuda(fila(1), DelegadoCentro::Zona::play, false), ayuda);
        // The queue button only while VirtualDJ is connected; it queues the song.
        const QRect cola = v.delegado().rectDe(fila(1), v.rectDe(fila(1)), DelegadoCentro::Zona::cola, v.font());
        // Without a connection the queue button takes no space at all, so there is nothing there
        // to hit.
        QCOMPARE(cola.isEmpty(), !conectado);
        if (conectado) {
            QCOMPARE(v.zonaEn(cola.center()), DelegadoCentro::Zona::cola);
            QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, cola.center());
            QCOMPARE(m_cola->temas().size(), 1);
            QCOMPARE(m_cola->temas().first().clave(), m_lc->filas().at(1).tema->clave());
            // A press there is no row click.
            QVERIFY(!m_lc->seleccion());
        }
        const QPoint p = en(fila(1), DelegadoCentro::Zona::fila);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, p, v.viewport()->mapToGlobal(p));
        QApplication::sendEvent(v.viewport(), &menu);
        QCOMPARE(m_gestos->menus.size(), 1);
        // On failure the message lists the texts of the menu that did open.
        QVERIFY2(m_gestos->menus.first().textos.contains(enMenu), qPrintable(m_gestos->menus.first().textos.join(u'|')));
    }

    // The title turns to the pool colour only when a deck holds exactly the song's file on disk.
    void enDeck_data()
    {
        QTest::addColumn<bool>("enDisco");
        QTest::addColumn<QString>("enElDeck");
        QTest::addColumn<bool>("resultado");
        // The comparison respects upper and lower case, also on a disk that does not, so
        // "TEMA.mp3" is not "Tema.mp3".
        QTest::newRow("el mismo archivo") << true << QStringLiteral("Tema.mp3") << true;
        QTest::newRow("otra letra mayúscula") << true << QStringLiteral("TEMA.mp3") << false;
        QTest::newRow("otro archivo") << true << QStringLiteral("Otro.mp3") << false;
        QTest::newRow("no está en disco") << false << QStringLiteral("Tema.mp3") << false;
    }
    void enDeck()
    {
        QFETCH(bool, enDisco);
        QFETCH(QString, enElDeck);
        QFETCH(bool, resultado);
        const QString carpeta = QDir::home().filePath(QStringLiteral("Musica"));
        QVERIFY(QDir().mkpath(carpeta));
        const QString ruta = carpeta + QStringLiteral("/Tema.mp3");
        if (enDisco) {
            // An empty file is enough, since what counts is that the path exists. It closes at the
            // end of the block, before it is looked up.
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Tema t = pista(1);
        t.id = ruta;
        // Before the connection no deck holds anything, so even the right file gives false.
        QVERIFY(!m_vista->vista()->delegado().enDeck(t));
        conectar(carpeta + u'/' + enElDeck);
        QCOMPARE(m_vista->vista()->delegado().enDeck(t), resultado);
        QVERIFY(!m_vista->vista()->delegado().enDeck(std::nullopt));
    }

    // --- The compatibility strip ------------------------------------------------------------------

    void franja_data()
    {
        QTest::addColumn<bool>("ostrial");
        QTest::addColumn<qint64>("energia");
        QTest::addColumn<int>("deck");
        QTest::addColumn<double>("bpm");
        QTest::addColumn<QStringList>("textos");
        // The tempo is shown with one decimal: 127.96 reads "128.0" and 99.94 reads "99.9". Decks
        // 1 and 2 are shown as letters and deck 3 as a number. Energy enters the texts only in the
        // trial mode, where 0 reads as not measured.
        QTest::newRow("completa") << false << qint64(7) << 1 << 127.96
                                  << prueba::textos({"Pegan con", "«Suena»", "Deck A", "8A", "128.0 BPM",
                                                     "· misma key primero, después las vecinas · BPM ±6 %"});
        QTest::newRow("Ostrial sin medir") << true << qint64(0) << 2 << 128.0
                                           << prueba::textos({"Pegan con", "«Suena»", "Deck B", "8A", "128.0 BPM",
                                                              "· energía sin medir"});
        QTest::newRow("Ostrial con energía")
            << true << qint64(6) << 3 << 99.94
            << prueba::textos({"Pegan con", "«Suena»", "Deck 3", "8A", "99.9 BPM", "energía 6", "▼ Bajar", "= Mantener",
                               "▲ Subir"});
    }
    void franja()
    {
        QFETCH(bool, ostrial);
        QFETCH(qint64, energia);
        QFETCH(int, deck);
        QFETCH(double, bpm);
        QFETCH(QStringList, textos);
        const QString ruta = QStringLiteral("/musica/ref.mp3");
        m_v->energias.insert(ruta, energia);
        // Candidates that mix with the reference: its key and tempo, each with an energy.
        m_v->compatiblesRespuesta.clear();
        // The four candidates have energies 4 to 7, around the reference's 6 in the last case, and
        // its tempo rounded to a whole number: 99.94 becomes 100. The filter by movement therefore
        // still leaves rows to show.
        for (int i = 1; i <= 4; ++i) {
            Tema t = pista(i);
            t.tono = QStringLiteral("8A");
            t.bpm = qRound(bpm);
            t.energia = 3 + i;
            m_v->compatiblesRespuesta << t;
        }
        m_lc->setOstrial(ostrial);
        // The view takes the trial flag in its constructor, so it has to be built again after the
        // list's flag changes.
        abrir(ostrial);
        EstadoVDJ e;
        DeckVDJ d = deckEn(deck, ruta, bpm, QStringLiteral("8A"));
        d.titulo = QStringLiteral("Suena");
        e.decks = {d};
        m_v->estado = e;
        const NodoCompa compatibles = NodoCompa::de(NodoCompa::Caso::compatibles);
        m_vista->mostrar(compatibles);
        cargar(compatibles);
        QVERIFY(m_lc->compat());
        FranjaCompat* franja = m_vista->franja();
        QVERIFY(!franja->isHidden());
        QCOMPARE(franja->textos(), textos);
        QVERIFY(!m_lc->filas().isEmpty());
        m_vista->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_vista.get()));
        // The case's name becomes part of the file name, with underscores for spaces, so the cases
        // do not overwrite one another's picture.
        prueba::captura(*m_vista, QStringLiteral("listacentro_compatibles_%1.png").arg(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'_')));
        if (energia >= 1) {
            // With nothing stored yet, the middle movement is the chosen one. Clicking the third
            // stores 1, and the strip then follows the preference.
            QCOMPARE(franja->elegido(), franja->botones().at(1));
            franja->botones().at(2)->click();
            QCOMPARE(m_b->nucleo.preferencias.valor(claves::sigmixMovimiento), qint64(1));
            QCOMPARE(franja->elegido(), franja->botones().at(2));
            // A stored value that names no movement leaves none chosen.
            m_b->nucleo.preferencias.fijar(claves::sigmixMovimiento, qint64(5));
            QCOMPARE(franja->elegido(), nullptr);
        }
        // Another folder: no strip.
        m_vista->mostrar(NodoCompa::de(NodoCompa::Caso::pool));
        QVERIFY(franja->isHidden());
    }

    // The search field's placeholder reads whole: the short one when the pane is too narrow for the
    // full one, the full one as soon as it fits.
    void indicacion_data()
    {
        QTest::addColumn<bool>("carpeta");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("todo, estrecha") << false << 280 << QStringLiteral("Buscar");
        QTest::newRow("carpeta, estrecha") << true << 280 << QStringLiteral("Buscar");
        QTest::newRow("todo, ancha") << false << 900 << QStringLiteral("Buscar en todo");
        QTest::newRow("carpeta, ancha") << true << 900 << QStringLiteral("Buscar en esta carpeta");
    }
    void indicacion()
    {
        QFETCH(bool, carpeta);
        QFETCH(int, ancho);
        QFETCH(QString, esperada);
        // The two wide texts differ by folder: with none the search covers everything. No load is
        // needed, since the text depends only on the folder and the width.
        m_vista->mostrar(carpeta ? std::optional<NodoCompa>(NodoCompa::miPlaylist(QStringLiteral("0"))) : std::nullopt);
        m_vista->resize(ancho, 400);
        m_vista->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_vista.get()));
        QLineEdit* b = m_vista->buscador();
        // The text is adjusted when the new size arrives, so it may take a turn of the event loop.
        QTRY_COMPARE(b->placeholderText(), esperada);
        // Measured in the field's own font, with at least four pixels to spare, so the expected
        // text is also one that can be read whole.
        QVERIFY2(b->fontMetrics().horizontalAdvance(esperada) < b->width() - 4, qPrintable(QString::number(b->width())));
        prueba::captura(*m_vista, QStringLiteral("listacentro_indicacion_%1.png").arg(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'_').remove(u',')));
        // Widened or narrowed, it follows.
        m_vista->resize(ancho < 500 ? 900 : 280, 400);
        QTRY_VERIFY(b->placeholderText() != esperada);
    }

    // --- Screens ----------------------------------------------------------------------------------

    void capturas()
    {
        // Enough rows to fill the screen well past its end, with both origins among them: of the
        // two marked below, row 2 comes from the pool and row 4 does not.
        conFilas(1000, true);
        m_lc->tocarFila(m_lc->filas().at(2), Qt::NoModifier);
        m_lc->tocarFila(m_lc->filas().at(4), Qt::ControlModifier);
        m_vista->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_vista.get()));
        prueba::captura(*m_vista, QStringLiteral("listacentro_marcadas.png"));
        // Offline: what is not on disk dims.
        m_b->nucleo.red.alCambiarRuta(false);
        prueba::captura(*m_vista, QStringLiteral("listacentro_sinred.png"));
        // Back online before the next load, so the loading picture is not dimmed as well.
        m_b->nucleo.red.alCambiarRuta(true);
        // Loading over the rows, then an empty folder's hint.
        QCoro::Task<> t = colgada();
        QVERIFY(m_lc->cargando());
        prueba::captura(*m_vista, QStringLiteral("listacentro_cargando.png"));
        soltar(std::move(t));
        // The search text appears in no title or artist made by `pista`, so the playlist keeps its
        // songs but the list comes out empty.
        cargar(NodoCompa::miPlaylist(QStringLiteral("0")), QStringLiteral("zzz"));
        QVERIFY(m_lc->filas().isEmpty());
        QVERIFY(!m_vista->vacio()->isHidden());
        prueba::captura(*m_vista, QStringLiteral("listacentro_vacia.png"));
    }
};

// Creates the application and runs the slots. The class is declared in a source file, so the
// output of moc has to be included after it for its meta-object to be compiled.
QTEST_MAIN(TstListaCentro)
#include "tst_listacentro.moc"
