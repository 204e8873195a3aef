/*
 * Runs the VirtualDJ queue panel through its states and gestures in Qt Test, with the plugin,
 * clock, media and menu gestures replaced by fakes. Before each data row a fresh set of
 * collaborators is built; a test then usually fills the queue, connects the bridge and shows the
 * panel, in an order that suits the case. Gestures go in as Qt events on the list, the block or
 * the buttons, and results are read back from the widgets, the commands the fake plugin received
 * and the saved queue file. The panel holds pointers to its collaborators, so teardown destroys it
 * first.
 */
#include "app/claves.h"
#include "catalogue/bajar_entorno.h"
#include "companion/cola/filacolavdj.h"
#include "companion/cola/listacolavdj.h"
#include "companion/cola/seccioncolavdj.h"
#include "console/arrastrecompa.h"
#include "console/vistas/latido.h"
#include "console/vistas/restavdj.h"
#include "console/vistas/soltarencola.h"
#include "player/medios_falsos.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vecinos_falsos.h"
#include "support/banco_vdj.h"
#include "support/captura.h"
#include "support/gestos_falsos.h"
#include "support/notas.h"
#include "support/plazos.h"
#include "support/reloj_falso.h"
#include "support/temas.h"
#include "support/textos.h"
#include "tracks/lineatexto.h"
#include "ui/instalar.h"
#include "tracks/listatemas.h"
#include "ui/apariencia.h"
#include "ui/colores.h"
#include "vdj/bridge/colavdj.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

// Holds every long-track question open: a Mix now of a long track stays under way.
class PreguntaAbierta final : public PreguntaLargoVDJ
{
public:
    // Suspends on m_espera whatever the track is, then answers false once cerrar() wakes it. A Mix
    // now that asked the question therefore stays pending for the whole test and ends as declined
    // during cleanup.
    QCoro::Task<bool> confirmar(Tema) override
    {
        co_await m_espera;
        co_return false;
    }
    // Wakes the suspended questions. cleanup() calls it while the queue still exists, so the
    // resumed coroutine can finish against live objects.
    void cerrar() { m_espera.despertar(); }

private:
    // Suspended calls of confirmar() wait in here, so this object has to outlive them; cleanup()
    // destroys it after the queue.
    Esperas m_espera;
};

// The plugin's placeholder as the plugin manager would lend it.
class PlacaFalsa final : public PlacaSinPuente
{
public:
    // The parent owns the label. The object name is what lets sinPuente() tell that the panel is
    // showing this very widget and not a placeholder of its own.
    QWidget* crear(QWidget* padre) override
    {
        auto* l = new QLabel(QStringLiteral("Palcoral no responde"), padre);
        l->setObjectName(QStringLiteral("placaFalsa"));
        return l;
    }
};

// Keeps the order of the tracks, so two queues can be compared by key without comparing every
// field of each track.
QStringList clavesDe(const QList<Tema>& temas)
{
    // An empty list gives an empty result, which compares equal to an empty queue.
    QStringList r;
    for (const Tema& t : temas)
        r << t.clave();
    return r;
}

// How the decks stand in the reported state.
enum class Decks { masterUno, sinMaster, vacioYSinTempo, sinLargo };

} // namespace

// Test data columns travel inside QVariant, which needs these types registered. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Decks)
Q_DECLARE_METATYPE(FilaColaVDJ::Zona)

// The VirtualDJ queue panel over the real bridge, queue and downloads, against the fake plugin:
// what it shows in each state, and every gesture checked on the plugin's commands and the queue file.
class TstSeccionColaVDJ : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Created first in init() and destroyed last in cleanup(), so the fake time is in place for
    // the whole life of everything built on top of it.
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<prueba::EntornoBajar> e;
    std::unique_ptr<BancoVDJ> m_vdj;
    std::unique_ptr<PreguntaAbierta> m_pregunta;
    std::unique_ptr<ColaVDJ> m_cola;
    std::unique_ptr<ArrastreCompa> m_arrastre;
    std::unique_ptr<Latido> m_latido;
    std::unique_ptr<NotasVistas> m_notas;
    std::unique_ptr<GestosFalsos> m_gestos;
    std::unique_ptr<PlacaFalsa> m_placa;
    // Pre-listening over fake media, every track playing from a local file.
    std::unique_ptr<FabricaFalsa> m_medios;
    std::unique_ptr<Tiempo> m_tiempo;
    std::unique_ptr<VecinosFalsos> m_vecinosRep;
    std::unique_ptr<Reproductor> m_rep;
    std::unique_ptr<PreEscucha> m_pre;
    // Built by mostrar(), not by init(), so a test can prepare the queue and the bridge before the
    // panel exists. s() and lista() dereference it and need mostrar() to have run.
    std::unique_ptr<SeccionColaVDJ> m_seccion;

    ColaVDJ& cola() { return *m_cola; }
    PluginVDJFalso& plugin() { return m_vdj->plugin; }
    SeccionColaVDJ& s() { return *m_seccion; }
    ListaColaVDJ& lista() { return *s().lista(); }
    // Waits for the bridge to settle and expects nothing left over. QCOMPARE inside a helper
    // leaves just the helper, so after a failure here the calling test goes on to its next line,
    // with the failure already recorded.
    void asentar() { QCOMPARE(m_vdj->asentar(), 0); }

    ModelosCola modelos()
    {
        // Plain pointers with no ownership passed on: the objects stay with the fixture and must
        // outlive the panel that receives them.
        return {m_vdj->puente.get(), m_cola.get(), e->dl.get(), m_pre.get(), m_arrastre.get()};
    }
    // Builds the report of one loaded deck. A length or tempo of 0 stands for a value the plugin
    // does not know, and the deck row then hides the matching label.
    static QJsonObject deck(int n, const QString& titulo, bool suena, double largo = 200, double bpm = 124,
                            const QString& ruta = QStringLiteral("/m/x.mp3"))
    {
        QJsonObject d = PluginVDJFalso::deck(n, titulo, QStringLiteral("Ana"), ruta, suena, 10, largo);
        // The tempo is set on the finished object, so each test can give its own, such as 98.6 to
        // see the rounding or 0 to see the label vanish.
        d.insert(QStringLiteral("bpm"), bpm);
        return d;
    }
    // Connects the bridge to the fake plugin with the given decks. A master of 0 means that no
    // deck is on the air.
    void conectar(const QJsonArray& decks, int master = 1)
    {
        // The state has to be in place before the bridge starts, because the first report it gets
        // is what the tests then check on screen.
        plugin().fijarEstado(PluginVDJFalso::estado(QStringLiteral("1.3.2"), decks, master));
        m_vdj->puente->arrancar();
        // Starting the bridge is not enough: VirtualDJ must also appear as a running process
        // before the link is expected to come up.
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        asentar();
        QVERIFY(m_vdj->puente->conectado());
        // Drops what the plugin recorded while connecting, so a test that expects exactly one
        // command, or none, counts just what its own gesture caused.
        plugin().olvidar();
    }
    // Deck 1 playing and deck 2 loaded and stopped.
    void conectar() { conectar({deck(1, QStringLiteral("Uno"), true), deck(2, QStringLiteral("Dos"), false)}); }
    // Keeps the commands whose "accion" matches, in the order the plugin lists them. Tests check
    // the size before calling first(), which needs a list that is not empty.
    QList<QJsonObject> comandos(const QString& accion) const
    {
        QList<QJsonObject> r;
        for (const QJsonObject& c : m_vdj->plugin.comandos())
            if (c.value(QStringLiteral("accion")).toString() == accion)
                r << c;
        return r;
    }
    // The id also goes into the title, so "largo" becomes "Tema largo", the text the Mix now
    // button is expected to show. The default of 200 seconds raises no long-track question; tests
    // that want one pass 3000.
    static Tema pool(const QString& id, double duracion = 200)
    {
        Tema t = prueba::tema(Origen::pool, id, QStringLiteral("Tema ") + id, QStringLiteral("Ana"));
        t.duracion = duracion;
        return t;
    }
    QString enDisco(const Tema& t)
    {
        // Both halves are needed for a downloaded track: a real file at the path, and an entry in
        // the downloads that ties the track's key to that path. The content is a mere tag marker,
        // with no audio behind it.
        const QString ruta = e->musica(QStringLiteral("Pool/") + t.nombreArchivo());
        prueba::escribir(ruta, "ID3");
        e->dl->apuntar(t, t.clave(), ruta);
        return ruta;
    }
    // Downloaded pool tracks, queued in this order.
    QList<Tema> llenar(int n)
    {
        QList<Tema> l;
        for (int i = 0; i < n; ++i) {
            // Ids run a, b, c and so on, one letter each. A queue's order can then be read by
            // joining its ids: four tracks give "abcd", and moving the first to the end gives
            // "bcda".
            const Tema t = pool(QString(QChar(u'a' + i)));
            enDisco(t);
            l << t;
        }
        cola().anadirTodos(l);
        QCoreApplication::processEvents();
        return l;
    }
    QByteArray archivoCola()
    {
        // The queue saves in the background, so the file is read after the pending save ends. A
        // timeout returns a text that is not JSON, which makes the comparison fail with a readable
        // reason instead of matching old content.
        if (!prueba::terminar(cola().esperarGuardado()))
            return "sin terminar";
        QFile f(ColaVDJ::archivo());
        // A file that cannot be opened gives empty bytes, which differ from "[]", the content of a
        // saved empty queue.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
    // The bytes the queue file must hold: a compact JSON array in queue order. Comparing bytes
    // also catches a change in order or format; no tracks gives "[]".
    static QByteArray comoArchivo(const QList<Tema>& temas)
    {
        QJsonArray a;
        for (const Tema& t : temas)
            a.append(t.toJson());
        return QJsonDocument(a).toJson(QJsonDocument::Compact);
    }
    void mostrar()
    {
        m_seccion = std::make_unique<SeccionColaVDJ>(modelos(), m_vdj->vivo, *m_latido, m_placa.get());
        m_seccion->resize(360, 420);
        m_seccion->show();
        // Visibility checks and row rectangles mean something once the window is exposed and laid
        // out, so this wait comes before any test reads a position or sends a click.
        QVERIFY(QTest::qWaitForWindowExposed(m_seccion.get()));
        QCoreApplication::processEvents();
    }
    // The centre of the row's part, in the list's viewport.
    QPoint en(int fila, FilaColaVDJ::Zona zona)
    {
        // The position is worked out at each call from the current layout, so it stays right after
        // rows have moved or the list has changed height.
        const QRect r = lista().rectDeFila(lista().modelo()->index(fila));
        // The row itself: on its title, clear of the buttons.
        if (zona == FilaColaVDJ::Zona::fila)
            return QPoint(r.left() + 40, r.center().y());
        // Asks the row for the same rectangle it uses for its buttons, so the tests need no button
        // sizes of their own and follow a change of layout or font.
        return lista().fila(fila).rectDe(zona, r, lista().font()).center().toPoint();
    }
    // A point a quarter down row `fila` (the place before it), or below the last row.
    QPoint antesDe(int fila)
    {
        // Places run from 0 to the row count. With four rows, place 4 gives a point just above the
        // bottom edge of the last row, in its lower half, which the list takes as "after it". The
        // queue must have at least one row, since the last one is measured here.
        const int n = lista().modelo()->rowCount();
        if (fila >= n) {
            const QRect r = lista().visualRect(lista().modelo()->index(n - 1));
            return QPoint(r.center().x(), r.bottom() - 2);
        }
        const QRect r = lista().visualRect(lista().modelo()->index(fila));
        // A quarter of the height stays in the upper half of the row, where the drop counts as
        // before it; the middle would be on the border between two places.
        return QPoint(r.center().x(), r.top() + r.height() / 4);
    }
    // Sends enter, move and drop straight to the widget, in the order Qt delivers them, and
    // returns whether the drop was accepted. The drop goes out even if the first two were refused,
    // so a refusal has to come from the drop handler as well.
    static bool soltarEn(QWidget* w, const QPoint& p, const QMimeData& d)
    {
        QDragEnterEvent entra(p, Qt::CopyAction | Qt::MoveAction, &d, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &entra);
        QDragMoveEvent mueve(p, Qt::CopyAction | Qt::MoveAction, &d, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &mueve);
        QDropEvent suelta(p, Qt::CopyAction | Qt::MoveAction, &d, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &suelta);
        return suelta.isAccepted();
    }
    // Presses row `fila` and drags it past the drag distance; `durante` drops it.
    void arrastrarFila(int fila)
    {
        QWidget* vp = lista().viewport();
        // The press lands on the title, clear of the row's buttons, which would otherwise take it
        // as a click on themselves.
        const QPoint p = en(fila, FilaColaVDJ::Zona::fila);
        QTest::mousePress(vp, Qt::LeftButton, {}, p);
        // Built by hand to report a move with the left button held: the changed button is none and
        // the held buttons include the left one. Without the held button a view sees plain
        // hovering and starts no drag. Thirty pixels is well over Qt's default start distance of
        // 10.
        QMouseEvent mueve(QEvent::MouseMove, QPointF(p + QPoint(0, 30)), vp->mapToGlobal(QPointF(p + QPoint(0, 30))),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &mueve);
        // Ends the press even though a drag took place, so the list is not left believing the
        // button is down when the next gesture comes.
        QTest::mouseRelease(vp, Qt::LeftButton, {}, p + QPoint(0, 30));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs before any data function, so estadoFila_data() reads its secondary colour from the
        // same palette the rows are painted with.
        aplicarAparienciaOscura(*static_cast<QApplication*>(QCoreApplication::instance()));
        // The service is prepared once and shared by all tests; everything else is rebuilt in
        // init() for each data row.
        prueba::EntornoBajar::prepararServicio(m_servicio);
    }

    void init()
    {
        // The order below follows the references: each object is made after those it is built
        // with, and cleanup() takes them down with that in mind. A new collaborator needs its
        // place in both lists.
        m_reloj = std::make_unique<RelojFalso>();
        e = std::make_unique<prueba::EntornoBajar>(m_servicio);
        QVERIFY(e->listo());
        // The shared picture loader the drag previews draw with.
        partes::interfaz::instalar(e->nucleo->programa);
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        m_notas = std::make_unique<NotasVistas>(e->nucleo->avisos);
        m_pregunta = std::make_unique<PreguntaAbierta>();
        m_cola = std::make_unique<ColaVDJ>(*m_vdj->puente, *e->dl, e->nucleo->avisos, e->nucleo->preferencias);
        // The queue gets its question before any test can start a Mix now, so a long track meets
        // the open question and not a missing one.
        m_cola->pregunta.conectar(m_pregunta.get());
        // The saved queue is loaded in the background. Waiting here keeps a late load from mixing
        // with the tracks a test adds.
        QVERIFY(prueba::terminar(m_cola->esperarCarga()));
        m_arrastre = std::make_unique<ArrastreCompa>(*e->dl);
        m_latido = std::make_unique<Latido>(m_vdj->vivo);
        m_latido->fijarManual(true);
        m_gestos = std::make_unique<GestosFalsos>();
        m_placa = std::make_unique<PlacaFalsa>();
        m_medios = std::make_unique<FabricaFalsa>();
        m_tiempo = std::make_unique<Tiempo>();
        m_vecinosRep = std::make_unique<VecinosFalsos>();
        m_vecinosRep->todoEnDisco = true;
        m_rep = std::make_unique<Reproductor>(*m_medios, *m_vecinosRep, nullptr, *m_tiempo);
        m_pre = std::make_unique<PreEscucha>(*m_medios, *m_rep, *m_vecinosRep, e->nucleo->avisos);
    }
    void cleanup()
    {
        // The panel goes first, because it points at the queue, the bridge, the downloads, the
        // pre-listening and the placeholder source.
        m_seccion.reset();
        // Releases a Mix now that a test left at the long-track question, and the event loop turn
        // after it lets the coroutine run to its end before the queue is destroyed.
        m_pregunta->cerrar();
        QCoreApplication::processEvents();
        // A save still under way must finish while the queue and its environment exist; otherwise
        // it could write into the next test's run.
        QVERIFY(prueba::terminar(m_cola->esperarGuardado()));
        m_cola.reset();
        m_arrastre.reset();
        m_vdj->cerrarVDJ(true);
        // Moves the fake clock 30 seconds in three steps and settles after each one, so a wait
        // that is armed by the first step can still run out in a later one before the bridge goes.
        for (int i = 0; i < 3; ++i) {
            m_reloj->avanzar(10s);
            asentar();
        }
        // Dependants go before what they refer to: the pre-listening before the player, and the
        // player before its neighbours, its time and its media.
        m_pre.reset();
        m_rep.reset();
        m_vecinosRep.reset();
        m_tiempo.reset();
        m_medios.reset();
        m_gestos.reset();
        m_latido.reset();
        m_vdj.reset();
        m_notas.reset();
        m_pregunta.reset();
        m_placa.reset();
        e.reset();
        m_reloj.reset();
    }

    // --- States ---------------------------------------------------------------------------------
    void sinPuente()
    {
        // The queue is filled on purpose: with three tracks waiting, the hidden block can be
        // explained just by the missing link and not by an empty queue.
        llenar(3);
        mostrar();
        // Header only, the plugin's placeholder in place of the decks, and no queue at all.
        QVERIFY(s().placa()->isVisible());
        QCOMPARE(s().placa()->objectName(), QStringLiteral("placaFalsa"));
        QVERIFY(!s().sola()->isVisible());
        QVERIFY(!s().paso()->isVisible());
        QVERIFY(s().filasDecks().isEmpty());
        QVERIFY(!s().bloqueCola()->isVisible());
        QVERIFY(!s().mixNow()->isVisible());
        QVERIFY(!s().lista()->isVisible());
        prueba::captura(s(), QStringLiteral("seccioncolavdj_sinpuente.png"));

        // Connecting brings the decks and the queue; dropping the link takes them away again.
        conectar();
        QVERIFY(!s().placa()->isVisible());
        QCOMPARE(s().filasDecks().size(), 2);
        QVERIFY(s().bloqueCola()->isVisible());
        // Closing VirtualDJ with the panel open checks the change of state live, after the first
        // half of the test checked the state the panel was built in.
        m_vdj->cerrarVDJ(true);
        asentar();
        QVERIFY(!m_vdj->puente->conectado());
        QVERIFY(s().placa()->isVisible());
        QVERIFY(s().filasDecks().isEmpty());
        QVERIFY(!s().bloqueCola()->isVisible());
    }

    void estadosCola_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("cuenta");
        // One row takes 48 pixels and four take 168, which is 40 per row plus 8. Five would need
        // 208 but stop at 170, as twelve do, and the list scrolls from there. The 0 of the empty
        // queue is not compared, because the list is hidden then.
        QTest::addColumn<int>("alto");
        QTest::newRow("vacía") << 0 << "Cola vacía · añade con «+ Cola»" << 0;
        QTest::newRow("una") << 1 << "Cola · 1" << 48;
        QTest::newRow("cuatro") << 4 << "Cola · 4" << 168;
        QTest::newRow("cinco") << 5 << "Cola · 5" << 170;
        QTest::newRow("doce") << 12 << "Cola · 12" << 170;
    }
    void estadosCola()
    {
        QFETCH(int, n);
        QFETCH(int, alto);
        // The queue and the link are ready before the panel is built, so it has to read the
        // current state itself and cannot rely on change signals.
        const QList<Tema> temas = llenar(n);
        conectar();
        mostrar();
        QTEST(s().cuenta()->text(), "cuenta");
        QCOMPARE(s().vaciar()->isVisible(), n > 0);
        QCOMPARE(s().lista()->isVisible(), n > 0);
        QCOMPARE(s().mixNow()->isVisible(), n > 0);
        if (n > 0) {
            QCOMPARE(s().lista()->height(), alto);
            QCOMPARE(s().mixNow()->text(), QStringLiteral("Mix now: ") + temas.first().titulo);
            QVERIFY(s().mixNow()->isEnabled());
            QVERIFY(!s().mixNow()->girando());
        }
        prueba::captura(s(), QStringLiteral("seccioncolavdj_cola_%1.png").arg(n));
    }

    void mixNowPendiente()
    {
        // A long track: its Mix now stays under way at the long-track question.
        const Tema largo = pool(QStringLiteral("largo"), 3000);
        // Just this track gets a file. Its row would be able to mix at once, so a disabled button
        // on it can come from nothing but the Mix now pending elsewhere.
        const Tema otro = pool(QStringLiteral("otro"));
        enDisco(otro);
        cola().anadirTodos({largo, otro});
        conectar();
        mostrar();
        cola().mixNow(largo);
        // Checked right after the call, with no event loop turn: the queue marks the track as
        // awaited before the question is answered.
        QCOMPARE(cola().esperando(), std::optional<QString>(largo.clave()));
        // The text depends on whether the awaited track has a download in progress. With one it
        // says that it is downloading; once the entry is removed below, the same pending Mix now
        // reads as mixing.
        e->dl->ponerEnCurso(largo.clave(), 0.3);
        QCOMPARE(s().mixNow()->text(), QStringLiteral("Bajando «Tema largo»…"));
        QVERIFY(s().mixNow()->girando());
        QVERIFY(!s().mixNow()->isEnabled());
        prueba::captura(s(), QStringLiteral("seccioncolavdj_bajando.png"));

        e->dl->quitarEnCurso(largo.clave());
        QCOMPARE(s().mixNow()->text(), QStringLiteral("Mezclando…"));
        QVERIFY(s().mixNow()->girando());
        QVERIFY(!s().mixNow()->isEnabled());
        prueba::captura(s(), QStringLiteral("seccioncolavdj_mezclando.png"));

        // Every row's Mix now is off too, also for another track's row.
        QVERIFY(!lista().fila(1).mixNowActivo());
        // Cleared so that a notice found after the click can come from that click alone: a
        // disabled button must do nothing, not even complain.
        m_notas->notas.clear();
        QTest::mouseClick(lista().viewport(), Qt::LeftButton, {}, en(1, FilaColaVDJ::Zona::mixNow));
        QVERIFY(m_notas->notas.isEmpty());
        QCOMPARE(cola().esperando(), std::optional<QString>(largo.clave()));
    }

    void mixNowOtroPendiente()
    {
        // A Mix now under way for a track that is not the next one still disables the button.
        const QList<Tema> temas = llenar(2);
        conectar();
        mostrar();
        // This track is not in the queue, and its 3000 seconds keep it at the open question. The
        // label must keep naming the next queued track and not spin, yet the button stays
        // disabled, since one Mix now at a time is allowed.
        cola().mixNow(pool(QStringLiteral("fuera"), 3000));
        QVERIFY(cola().esperando());
        QCOMPARE(s().mixNow()->text(), QStringLiteral("Mix now: ") + temas.first().titulo);
        QVERIFY(!s().mixNow()->girando());
        QVERIFY(!s().mixNow()->isEnabled());
    }

    // --- Deck rows ------------------------------------------------------------------------------
    void decks_data()
    {
        QTest::addColumn<Decks>("como");
        QTest::addColumn<int>("master");
        QTest::addColumn<QStringList>("nombres");
        // This list and the next hold one value per deck, in deck order, for whether the tempo and
        // the remaining time are visible.
        QTest::addColumn<QList<bool>>("tempo");
        QTest::addColumn<QList<bool>>("resta");
        QTest::newRow("deck 1 en el aire") << Decks::masterUno << 1 << prueba::textos({"Uno – Ana", "Dos – Ana"})
                                          << QList<bool>{true, true} << QList<bool>{true, true};
        QTest::newRow("sin master") << Decks::sinMaster << 0 << prueba::textos({"Uno – Ana", "Dos – Ana"})
                                    << QList<bool>{true, true} << QList<bool>{true, true};
        // Deck 1 is loaded but reports tempo 0, so it loses the tempo and keeps its remaining
        // time; deck 2 is empty and loses both.
        QTest::newRow("deck vacío, tempo 0") << Decks::vacioYSinTempo << 1 << prueba::textos({"Uno – Ana", "—"})
                                             << QList<bool>{false, false} << QList<bool>{true, false};
        // A length of 0 leaves nothing to count down, so deck 2 hides its remaining time and still
        // shows its tempo.
        QTest::newRow("largo 0") << Decks::sinLargo << 1 << prueba::textos({"Uno – Ana", "Dos – Ana"})
                                 << QList<bool>{true, true} << QList<bool>{true, false};
    }
    void decks()
    {
        QFETCH(Decks, como);
        QFETCH(int, master);
        QFETCH(QStringList, nombres);
        QFETCH(QList<bool>, tempo);
        QFETCH(QList<bool>, resta);
        QJsonArray d;
        switch (como) {
        case Decks::masterUno:
            d = {deck(1, QStringLiteral("Uno"), true), deck(2, QStringLiteral("Dos"), false, 180, 98.6)};
            break;
        case Decks::sinMaster:
            d = {deck(1, QStringLiteral("Uno"), false), deck(2, QStringLiteral("Dos"), false)};
            break;
        case Decks::vacioYSinTempo: {
            // Made with the deck number alone, which is how the fake plugin describes an empty
            // deck.
            QJsonObject vacio = PluginVDJFalso::deck(2);
            vacio.insert(QStringLiteral("bpm"), 0);
            d = {deck(1, QStringLiteral("Uno"), true, 200, 0), vacio};
            break;
        }
        case Decks::sinLargo:
            d = {deck(1, QStringLiteral("Uno"), true), deck(2, QStringLiteral("Dos"), false, 0)};
            break;
        }
        conectar(d);
        mostrar();
        const QList<FilaDeckVDJ*> filas = s().filasDecks();
        QCOMPARE(filas.size(), 2);
        QStringList vistos;
        for (int i = 0; i < filas.size(); ++i) {
            FilaDeckVDJ* f = filas.at(i);
            // Decks are numbered from 1, so a master of 0 matches no row and both must look like
            // ordinary decks.
            const bool esMaster = f->deck().deck == master;
            QCOMPARE(f->master(), esMaster);
            QCOMPARE(f->etiqueta()->text(), QStringLiteral("Deck %1").arg(i + 1));
            // Comparing the test with esMaster checks both directions: the master must have the
            // accent colour and the other deck must not.
            QCOMPARE(f->etiqueta()->palette().color(QPalette::WindowText) == colores::pool(), esMaster);
            QCOMPARE(f->nombre()->font().bold(), esMaster);
            vistos << f->nombre()->texto();
            QCOMPARE(f->tempo()->isVisible(), tempo.at(i));
            QCOMPARE(f->resta()->isVisible(), resta.at(i));
            QCOMPARE(f->resta()->deck(), i + 1);
            QVERIFY(f->menu()->isVisible());
        }
        QCOMPARE(vistos, nombres);
        // Deck 2 reports 98.6, and the label rounds it to 99; cutting the decimals would show 98.
        if (como == Decks::masterUno)
            QCOMPARE(filas.at(1)->tempo()->text(), QStringLiteral("99"));
        // The case number goes into the picture's name, so the data rows do not overwrite each
        // other's captures.
        prueba::captura(s(), QStringLiteral("seccioncolavdj_decks_%1.png").arg(int(como)));
    }

    void restaVDJ()
    {
        // The frame is 3.6 × and 1.35 × the size, whatever the digits.
        for (const qreal tam : {11.0, 13.0}) {
            // At size 11 the products are 39.6 and 14.85, so the hint is 40 by 15; at size 13 they
            // are 46.8 and 17.55, so it is 47 by 18. Rounding up keeps the digits from being cut.
            RestaVDJ r(2, tam, m_vdj->vivo, *m_latido);
            QCOMPARE(r.sizeHint(), QSize(qCeil(3.6 * tam), qCeil(1.35 * tam)));
            QCOMPARE(r.deck(), 2);
        }
    }

    void menuDeck_data()
    {
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("elige");
        QTest::addColumn<QStringList>("entradas");
        QTest::addColumn<QList<bool>>("activas");
        // An empty action means that no command may leave, as when the chosen entry is disabled.
        QTest::addColumn<QString>("accion");
        // Deck 1 plays, deck 2 is loaded and stopped, deck 3 is empty.
        QTest::newRow("suena: Ya suena") << 0 << "Ya suena" << prueba::textos({"Ya suena", "Sync"}) << QList<bool>{false, true} << "";
        QTest::newRow("suena: Sync") << 0 << "Sync" << prueba::textos({"Ya suena", "Sync"}) << QList<bool>{false, true} << "sync";
        QTest::newRow("parado: Play") << 1 << "▶︎ Play" << prueba::textos({"▶︎ Play", "Sync"}) << QList<bool>{true, true} << "play";
        QTest::newRow("parado: Sync") << 1 << "Sync" << prueba::textos({"▶︎ Play", "Sync"}) << QList<bool>{true, true} << "sync";
        QTest::newRow("vacío: Play") << 2 << "▶︎ Play" << prueba::textos({"▶︎ Play", "Sync"}) << QList<bool>{false, false} << "";
        QTest::newRow("vacío: Sync") << 2 << "Sync" << prueba::textos({"▶︎ Play", "Sync"}) << QList<bool>{false, false} << "";
    }
    void menuDeck()
    {
        QFETCH(int, fila);
        QFETCH(QString, elige);
        QFETCH(QStringList, entradas);
        QFETCH(QList<bool>, activas);
        QFETCH(QString, accion);
        conectar({deck(1, QStringLiteral("Uno"), true), deck(2, QStringLiteral("Dos"), false), PluginVDJFalso::deck(3)});
        mostrar();
        FilaDeckVDJ* f = s().filasDecks().at(fila);
        QMenu menu;
        // Fills a menu of the test's own to read the entries and their enabled state. The real
        // menu is opened further down through the button, where the fake gestures make the choice.
        f->llenarMenu(menu);
        QCOMPARE(prueba::textos(menu), entradas);
        QList<bool> vistas;
        for (QAction* a : menu.actions())
            vistas << a->isEnabled();
        QCOMPARE(vistas, activas);

        // The choice has to be set before the click, because the menu is answered while the click
        // is being handled.
        m_gestos->elegir = {elige};
        f->menu()->click();
        QCOMPARE(m_gestos->menus.size(), 1);
        // Commands travel to the plugin asynchronously. Settling first makes an empty list mean
        // that nothing was sent, not that it has yet to arrive.
        asentar();
        const QList<QJsonObject> enviados = plugin().comandos();
        if (accion.isEmpty()) {
            QVERIFY(enviados.isEmpty());
            return;
        }
        // Compares the whole list, so a second command or an extra field fails too. Rows count
        // from 0 and decks from 1, hence row 1 sends deck 2; the path is sent empty, as these
        // actions load no file.
        QCOMPARE(enviados, (QList<QJsonObject>{{{QStringLiteral("accion"), accion},
                                                {QStringLiteral("deck"), fila + 1},
                                                {QStringLiteral("ruta"), QString()}}}));
    }

    // --- Automatic Mix now ----------------------------------------------------------------------
    void solaYSegundos()
    {
        conectar();
        mostrar();
        QVERIFY(s().sola()->isVisible());
        QVERIFY(!s().sola()->isChecked());
        QVERIFY(!s().paso()->isVisible());
        prueba::captura(s(), QStringLiteral("seccioncolavdj_sola_no.png"));

        s().sola()->click();
        QCOMPARE(e->nucleo->preferencias.valor(claves::colaVDJSola), true);
        QVERIFY(s().paso()->isVisible());
        // No value has been set yet, so this is the default the panel shows.
        QCOMPARE(s().segundos()->text(), QStringLiteral("20 s"));
        prueba::captura(s(), QStringLiteral("seccioncolavdj_sola_si.png"));

        // Whole seconds in the label and the help; steps of 5 between 5 and 60.
        cola().setSegundos(22.7);
        // 22.7 is cut down to 22, not rounded to 23, and the help text below uses the same whole
        // number.
        QCOMPARE(s().segundos()->text(), QStringLiteral("22 s"));
        QCOMPARE(s().sola()->toolTip(),
                 QStringLiteral("Cuando al deck que suena le queden 22 s, hace Mix now con la siguiente de la cola"));
        // From 10 one step down reaches 5, the lower limit, and the button turns itself off. The
        // second click on the disabled button must leave the stored value alone.
        cola().setSegundos(10);
        s().menos()->click();
        QCOMPARE(e->nucleo->preferencias.valor(claves::colaVDJSegundos), 5.0);
        QVERIFY(!s().menos()->isEnabled());
        s().menos()->click();
        QCOMPARE(e->nucleo->preferencias.valor(claves::colaVDJSegundos), 5.0);
        // The same at the top: 55 plus one step of 5 is 60, where the other button turns off.
        cola().setSegundos(55);
        s().mas()->click();
        QCOMPARE(e->nucleo->preferencias.valor(claves::colaVDJSegundos), 60.0);
        QVERIFY(!s().mas()->isEnabled());
        QCOMPARE(s().segundos()->text(), QStringLiteral("60 s"));

        s().sola()->click();
        QCOMPARE(e->nucleo->preferencias.valor(claves::colaVDJSola), false);
        QVERIFY(!s().paso()->isVisible());
    }

    // --- Mix now --------------------------------------------------------------------------------
    void mixNow_data()
    {
        QTest::addColumn<bool>("tecla");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("pendiente");
        QTest::addColumn<int>("mixes");
        QTest::newRow("botón") << false << 2 << false << 1;
        QTest::newRow("tecla") << true << 2 << false << 1;
        // With nothing queued the button is hidden, so the shortcut is the way left to ask for a
        // mix, and it must send nothing.
        QTest::newRow("tecla, cola vacía") << true << 0 << false << 0;
        QTest::newRow("tecla, otro Mix now en camino") << true << 2 << true << 0;
        QTest::newRow("botón, otro Mix now en camino") << false << 2 << true << 0;
    }
    void mixNow()
    {
        QFETCH(bool, tecla);
        QFETCH(int, n);
        QFETCH(bool, pendiente);
        QFETCH(int, mixes);
        const QList<Tema> temas = llenar(n);
        conectar();
        mostrar();
        QCOMPARE(s().mixNow()->toolTip(),
                 QStringLiteral("Carga la siguiente en el deck libre y VirtualDJ hace la transición (Ctrl+Shift+Return)"));
        // Leaves a Mix now of a track outside the queue waiting at the question, so the gesture
        // under test meets one already under way.
        if (pendiente)
            cola().mixNow(pool(QStringLiteral("fuera"), 3000));
        // A window shortcut fires just while its window is active, so without this wait the key
        // case could fail, or pass for the wrong reason when no mix is expected.
        s().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s()));
        if (tecla)
            QTest::keyClick(&s(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::mouseClick(s().mixNow(), Qt::LeftButton);
        if (mixes) {
            QTRY_COMPARE(comandos(QStringLiteral("mix_now")).size(), mixes);
            QCOMPARE(comandos(QStringLiteral("mix_now")).first().value(QStringLiteral("ruta")).toString(),
                     *e->dl->ruta(temas.first()));
            // The mixed track leaves the queue after the plugin has answered, hence the retry. Of
            // the two tracks the second one remains.
            QTRY_COMPARE(clavesDe(cola().temas()), QStringList{temas.at(1).clave()});
        } else {
            // Nothing to wait for: once the bridge has nothing in flight, no command went out.
            asentar();
            QCOMPARE(comandos(QStringLiteral("mix_now")).size(), 0);
        }
    }

    // --- Reordering and drops -------------------------------------------------------------------
    void mover_data()
    {
        QTest::addColumn<QList<int>>("filas");
        // A place between rows, counted with the dragged rows still in the list, from 0 to 4 for
        // four tracks.
        QTest::addColumn<int>("a");
        QTest::addColumn<QString>("orden");
        QTest::newRow("primera al final") << QList<int>{0} << 4 << "bcda";
        QTest::newRow("última al principio") << QList<int>{3} << 0 << "dabc";
        QTest::newRow("sobre su sitio") << QList<int>{1} << 1 << "abcd";
        // Places 1 and 2 are the two edges of row 1 itself, so dropping it on either changes
        // nothing.
        QTest::newRow("justo detrás de sí") << QList<int>{1} << 2 << "abcd";
        // Taking b out of "abcd" leaves "acd" and shifts place 3 down to 2, so b goes in after c:
        // "acbd". Without the shift it would land after d.
        QTest::newRow("segunda tras la tercera") << QList<int>{1} << 3 << "acbd";
        QTest::newRow("varias al final") << QList<int>{0, 2} << 4 << "bdac";
    }
    void mover()
    {
        QFETCH(QList<int>, filas);
        QFETCH(int, a);
        QFETCH(QString, orden);
        const QList<Tema> temas = llenar(4);
        conectar();
        mostrar();
        QList<Tema> juntos;
        for (int f : filas)
            juntos << temas.at(f);
        bool aceptada = false;
        // Runs while the fake drag is in progress, which is when a real drop would arrive, so it
        // has to be set before the drag starts. It captures locals by reference and is used within
        // this test.
        m_gestos->durante = [&](QWidget* origen, const QMimeData& datos) {
            QCOMPARE(origen, &lista());
            // Several rows travel as one selection of the queue's tracks.
            std::unique_ptr<QMimeData> varios;
            if (juntos.size() > 1)
                varios.reset(m_arrastre->proveedor(juntos.first(), juntos));
            // A single row is dropped with the data the list itself produced, so that case also
            // checks what the list puts into a drag.
            aceptada = soltarEn(lista().viewport(), antesDe(a), varios ? *varios : datos);
        };
        arrastrarFila(filas.first());
        QCOMPARE(m_gestos->arrastres.size(), 1);
        QVERIFY(aceptada);
        QString visto;
        for (const Tema& t : cola().temas())
            visto += t.id;
        QCOMPARE(visto, orden);
        // The new order must reach the disk as well, not just the queue in memory.
        QCOMPARE(archivoCola(), comoArchivo(cola().temas()));
    }

    void soltarEntreFilas_data()
    {
        QTest::addColumn<QStringList>("nuevos");
        QTest::addColumn<int>("a");
        QTest::addColumn<QString>("orden");
        QTest::newRow("uno en medio") << prueba::textos({"x"}) << 1 << "axbc";
        QTest::newRow("uno al final") << prueba::textos({"x"}) << 3 << "abcx";
        // A track already queued is moved, not added twice: c leaves "abc" and goes in at place 0,
        // giving "cab".
        QTest::newRow("uno ya en la cola: se mueve") << prueba::textos({"c"}) << 0 << "cab";
        QTest::newRow("varios al principio") << prueba::textos({"x", "y"}) << 0 << "xyabc";
        // The b is taken out first, leaving "ac", and then x and b go in together at place 1,
        // giving "axbc". The queue grows by one, not by two.
        QTest::newRow("varios, uno ya en la cola") << prueba::textos({"x", "b"}) << 1 << "axbc";
    }
    void soltarEntreFilas()
    {
        QFETCH(QStringList, nuevos);
        QFETCH(int, a);
        QFETCH(QString, orden);
        const QList<Tema> temas = llenar(3);
        conectar();
        mostrar();
        QList<Tema> sel;
        for (const QString& id : nuevos) {
            // Uses the queue's own track when the id is already there, and otherwise makes a new
            // pool track that has no file yet.
            const auto ya = std::find_if(temas.begin(), temas.end(), [&id](const Tema& t) { return t.id == id; });
            sel << (ya != temas.end() ? *ya : pool(id));
        }
        // A drag from another list: never a move, whatever it carries.
        std::unique_ptr<QMimeData> d(m_arrastre->proveedor(sel.first(), sel.size() > 1 ? sel : QList<Tema>{}));
        // While it hovers the list, the list marks the place and the block its outline.
        QDragEnterEvent entra(antesDe(a), Qt::CopyAction, d.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lista().viewport(), &entra);
        QVERIFY(entra.isAccepted());
        QCOMPARE(lista().marca(), std::optional<int>(a));
        QVERIFY(s().soltar()->encima());
        // soltarEn() sends its own enter event again, which must be harmless after the one above.
        // Once dropped, both the place mark and the outline have to go.
        QVERIFY(soltarEn(lista().viewport(), antesDe(a), *d));
        QVERIFY(!lista().marca());
        QVERIFY(!s().soltar()->encima());
        QString visto;
        for (const Tema& t : cola().temas())
            visto += t.id;
        QCOMPARE(visto, orden);
        QCOMPARE(archivoCola(), comoArchivo(cola().temas()));
    }

    void soltarNadaLegible()
    {
        llenar(2);
        conectar();
        mostrar();
        QMimeData texto;
        // Plain text has no track in it, so the list must refuse the drop itself.
        texto.setText(QStringLiteral("hola"));
        QVERIFY(!soltarEn(lista().viewport(), antesDe(0), texto));
        // A key dragged in no drag of this run reads as no track.
        QMimeData ajena;
        ajena.setData(ArrastreCompa::tipo(), "pool:999");
        // The data has the right type but names no known track. What counts is that the queue
        // keeps its two tracks, so the result of the drop is left unchecked.
        soltarEn(lista().viewport(), antesDe(0), ajena);
        QCOMPARE(cola().temas().size(), 2);
    }

    void soltarEnElBloque_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("cola vacía") << 0;
        QTest::newRow("con temas") << 2;
    }
    void soltarEnElBloque()
    {
        QFETCH(int, n);
        llenar(n);
        conectar();
        mostrar();
        const Tema x = pool(QStringLiteral("x"));
        std::unique_ptr<QMimeData> d(m_arrastre->proveedor(x));
        // On the count row, outside the list: appended.
        QWidget* bloque = s().bloqueCola();
        // Drag positions are relative to the widget that receives the event, so the label's centre
        // is converted to the block's coordinates.
        const QPoint p = s().cuenta()->mapTo(bloque, s().cuenta()->rect().center());
        QDragEnterEvent entra(p, Qt::CopyAction, d.get(), Qt::LeftButton, Qt::NoModifier);
        // The enter event is sent on its own so that the outline can be checked and captured while
        // the drag is still hovering.
        QApplication::sendEvent(bloque, &entra);
        QVERIFY(s().soltar()->encima());
        prueba::captura(s(), QStringLiteral("seccioncolavdj_soltar_%1.png").arg(n));
        QDropEvent suelta(p, Qt::CopyAction, d.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bloque, &suelta);
        QVERIFY(suelta.isAccepted());
        QCOMPARE(cola().temas().size(), n + 1);
        QCOMPARE(cola().temas().last().clave(), x.clave());
    }

    // --- Rows -----------------------------------------------------------------------------------
    void estadoFila_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("negrita");
        // Read from the palette that initTestCase() installed; a fixed colour would stop matching
        // if the theme changed.
        const QColor sec = QApplication::palette().color(QPalette::PlaceholderText);
        // The failed track is also given a download at 50%, so this row fixes the priority: the
        // failure message wins over the progress.
        QTest::newRow("fallo, bajando otra vez") << "fallo" << "⚠︎ No se pudo bajar." << QColor(255, 149, 0) << false;
        QTest::newRow("bajando") << "bajando" << "⬇︎ 45%" << sec << false;
        QTest::newRow("sin bajar") << "sinBajar" << "sin bajar" << sec << false;
        QTest::newRow("en disco") << "enDisco" << "✓ lista" << colores::verde() << true;
        QTest::newRow("archivo de la biblioteca") << "biblioteca" << "✓ lista" << colores::verde() << true;
        QTest::newRow("archivo de la biblioteca perdido") << "perdido" << "sin bajar" << sec << false;
    }
    void estadoFila()
    {
        QFETCH(QString, caso);
        Tema t = pool(QStringLiteral("1"));
        if (caso == u"biblioteca" || caso == u"perdido") {
            // Both library cases use the same path and differ in whether the file is written. The
            // one left without its file must read as not downloaded.
            const QString ruta = e->musica(QStringLiteral("Sueltos/uno.mp3"));
            if (caso == u"biblioteca")
                prueba::escribir(ruta, "ID3");
            t = prueba::tema(Origen::vdj, ruta, QStringLiteral("Uno"));
        }
        if (caso == u"enDisco")
            enDisco(t);
        // Has to be set before the load below asks the service for the track, so that its download
        // ends in a failure.
        if (caso == u"fallo")
            e->fallarPool(QStringLiteral("1"), QStringLiteral("No existe"), 404);
        conectar();
        cola().anadir(t);
        mostrar();
        if (caso == u"fallo") {
            // Loading is what makes the queue attempt the download. The progress entry is added
            // after the failure is recorded, so the row holds both states at once.
            cola().cargar(t, 0);
            QTRY_VERIFY(cola().fallos().contains(t.clave()));
            e->dl->ponerEnCurso(t.clave(), 0.5);
        }
        // 0.456 shows as 45%: the decimals of 45.6 are cut, not rounded.
        if (caso == u"bajando")
            e->dl->ponerEnCurso(t.clave(), 0.456);
        if (t.origen == Origen::vdj) {
            // A library file as the list last saw it.
            QSignalSpy mirados(lista().modelo(), &ModeloTemas::archivosMirados);
            // Library files are looked up in the background. The spy is connected before the
            // request, so the signal cannot slip past, and the wait has a limit in case it does
            // not come.
            lista().modelo()->revisarArchivos();
            QVERIFY(mirados.wait(prueba::kPlazoCuelgue));
        }
        const FilaColaVDJ::Estado estado = lista().fila(0).estado(lista().palette());
        QTEST(estado.texto, "texto");
        QTEST(estado.color, "color");
        QTEST(estado.negrita, "negrita");
        prueba::captura(s(), QStringLiteral("seccioncolavdj_fila_%1.png").arg(caso));
    }

    void botonesFila_data()
    {
        QTest::addColumn<FilaColaVDJ::Zona>("zona");
        QTest::addColumn<QString>("accion");
        // The row's own buttons choose no deck, so 0 is expected. toInt() also gives 0 when the
        // field is absent.
        QTest::addColumn<int>("deck");
        QTest::addColumn<QString>("quedan");
        QTest::newRow("Cargar") << FilaColaVDJ::Zona::cargar << "cargar" << 0 << "ac";
        QTest::newRow("Mix now") << FilaColaVDJ::Zona::mixNow << "mix_now" << 0 << "ac";
        QTest::newRow("quitar") << FilaColaVDJ::Zona::quitar << "" << 0 << "ac";
    }
    void botonesFila()
    {
        QFETCH(FilaColaVDJ::Zona, zona);
        QFETCH(QString, accion);
        QFETCH(int, deck);
        QFETCH(QString, quedan);
        const QList<Tema> temas = llenar(3);
        conectar();
        mostrar();
        // The click goes to the middle row, b, so a mistake by one row in either direction would
        // leave something other than "ac".
        QTest::mouseClick(lista().viewport(), Qt::LeftButton, {}, en(1, zona));
        if (!accion.isEmpty()) {
            QTRY_COMPARE(comandos(accion).size(), 1);
            QCOMPARE(comandos(accion).first().value(QStringLiteral("ruta")).toString(), *e->dl->ruta(temas.at(1)));
            QCOMPARE(comandos(accion).first().value(QStringLiteral("deck")).toInt(), deck);
        }
        // For loading and mixing, the track leaves the queue some time after the command is sent,
        // hence the retry; removing it sends no command.
        QTRY_COMPARE(cola().temas().size(), 2);
        QString visto;
        for (const Tema& t : cola().temas())
            visto += t.id;
        QCOMPARE(visto, quedan);
        QCOMPARE(archivoCola(), comoArchivo(cola().temas()));
    }

    void menuFila_data()
    {
        QTest::addColumn<bool>("unoSuena");
        QTest::addColumn<bool>("conDeck1");
        QTest::addColumn<QString>("elige");
        QTest::addColumn<QList<bool>>("activas");
        QTest::addColumn<QString>("accion");
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("quedan");
        // One value per entry, separator left out. With deck 1 playing, just the first entry,
        // loading into Deck A, is disabled.
        const QList<bool> unoOcupado{false, true, true, true, true};
        const QList<bool> libres{true, true, true, true, true};
        // Choosing the disabled entry sends nothing, and both tracks stay in the queue.
        QTest::newRow("A con el deck 1 sonando") << true << true << "Cargar en Deck A" << unoOcupado << "" << 0 << 2;
        QTest::newRow("B con el deck 1 sonando") << true << true << "Cargar en Deck B" << unoOcupado << "cargar" << 2 << 1;
        QTest::newRow("A sin deck 1") << true << false << "Cargar en Deck A" << libres << "cargar" << 1 << 1;
        QTest::newRow("A con el deck 1 parado") << false << true << "Cargar en Deck A" << libres << "cargar" << 1 << 1;
        // Handing a track to the automix sends a command without a deck and, unlike loading,
        // leaves it in the queue.
        QTest::newRow("automix") << true << true << "Añadir al automix de VirtualDJ" << unoOcupado << "automix" << 0 << 2;
        QTest::newRow("quitar") << true << true << "Quitar de la cola" << unoOcupado << "" << 0 << 1;
    }
    void menuFila()
    {
        QFETCH(bool, unoSuena);
        QFETCH(bool, conDeck1);
        QFETCH(QString, elige);
        QFETCH(QList<bool>, activas);
        QFETCH(QString, accion);
        QFETCH(int, numero);
        QFETCH(int, quedan);
        const QList<Tema> temas = llenar(2);
        QJsonArray d;
        if (conDeck1)
            d.append(deck(1, QStringLiteral("Uno"), unoSuena));
        d.append(deck(2, QStringLiteral("Dos"), false));
        // When deck 1 is left out, deck 3 plays in its place and becomes the master, so the case
        // has something on the air and differs just in deck 1 being absent.
        d.append(deck(3, QStringLiteral("Tres"), !conDeck1));
        conectar(d, conDeck1 ? 1 : 3);
        mostrar();
        QMenu menu;
        lista().fila(0).llenarMenu(menu);
        QCOMPARE(prueba::textos(menu), (prueba::textos({"Cargar en Deck A", "Cargar en Deck B", "🎧 Pre-escuchar",
                                                    "Añadir al automix de VirtualDJ", "---", "Quitar de la cola"})));
        QList<bool> vistas;
        for (QAction* a : menu.actions())
            if (!a->isSeparator())
                vistas << a->isEnabled();
        QCOMPARE(vistas, activas);

        m_gestos->elegir = {elige};
        const QPoint p = en(0, FilaColaVDJ::Zona::fila);
        QContextMenuEvent ev(QContextMenuEvent::Mouse, p, lista().viewport()->mapToGlobal(p));
        QApplication::sendEvent(lista().viewport(), &ev);
        QCOMPARE(m_gestos->menus.size(), 1);
        if (!accion.isEmpty()) {
            QTRY_COMPARE(comandos(accion).size(), 1);
            QCOMPARE(comandos(accion).first().value(QStringLiteral("ruta")).toString(), *e->dl->ruta(temas.first()));
            QCOMPARE(comandos(accion).first().value(QStringLiteral("deck")).toInt(), numero);
        } else {
            // Settling makes the absence of a load command a real result. The queue size below
            // then tells the disabled entry, which keeps 2, from the removal, which leaves 1.
            asentar();
            QVERIFY(comandos(QStringLiteral("cargar")).isEmpty());
        }
        QTRY_COMPARE(cola().temas().size(), quedan);
        QCOMPARE(archivoCola(), comoArchivo(cola().temas()));
    }

    void preEscucha_data()
    {
        QTest::addColumn<bool>("porMenu");
        QTest::newRow("botón de la fila") << false;
        QTest::newRow("menú") << true;
    }
    void preEscucha()
    {
        QFETCH(bool, porMenu);
        const QList<Tema> temas = llenar(2);
        conectar();
        mostrar();
        // Both ways must toggle the same pre-listening, so the test presses twice through this one
        // lambda: the first press starts it and the second stops it.
        const auto pulsar = [&] {
            if (porMenu) {
                m_gestos->elegir = {QStringLiteral("🎧 Pre-escuchar")};
                const QPoint p = en(1, FilaColaVDJ::Zona::fila);
                QContextMenuEvent ev(QContextMenuEvent::Mouse, p, lista().viewport()->mapToGlobal(p));
                QApplication::sendEvent(lista().viewport(), &ev);
            } else {
                QTest::mouseClick(lista().viewport(), Qt::LeftButton, {}, en(1, FilaColaVDJ::Zona::pre));
            }
        };
        pulsar();
        QCOMPARE(m_pre->tema(), std::optional<Tema>(temas.at(1)));
        QCOMPARE(lista().fila(1).ayuda(FilaColaVDJ::Zona::pre), QStringLiteral("Parar la pre-escucha"));
        prueba::captura(s(), QStringLiteral("seccioncolavdj_preescucha.png"));
        // The same track again stops it; nothing goes to VirtualDJ and the queue stays.
        pulsar();
        QVERIFY(!m_pre->sonando());
        asentar();
        // Pre-listening is local, and the plugin's record was emptied on connecting, so any
        // command found here would come from these presses.
        QVERIFY(plugin().comandos().isEmpty());
        QCOMPARE(cola().temas(), temas);
    }

    void arrastreDeFila()
    {
        const QList<Tema> temas = llenar(2);
        conectar();
        mostrar();
        // No drop is set up for this drag, so the fake gestures just record it and it ends without
        // a target.
        arrastrarFila(1);
        QCOMPARE(m_gestos->arrastres.size(), 1);
        const GestosFalsos::Arrastre& a = m_gestos->arrastres.first();
        // The drag carries the track twice over: its key for the app's own lists, and the file's
        // address for programs that accept files.
        QCOMPARE(a.datos.value(ArrastreCompa::tipo()), temas.at(1).clave().toUtf8());
        QCOMPARE(a.urls, QList<QUrl>{QUrl::fromLocalFile(*e->dl->ruta(temas.at(1)))});
        QVERIFY(!a.imagen.isNull());
        // One row travels as a single track, so no selection of several may be left behind in the
        // shared drag object.
        QVERIFY(m_arrastre->varios().isEmpty());
        // A drag that ends elsewhere leaves the queue as it was.
        QCOMPARE(cola().temas(), temas);
    }

    void vaciar()
    {
        llenar(3);
        conectar();
        mostrar();
        // Confirms that the three tracks were on disk first, so the "[]" below is the result of
        // emptying and not of a file that was never filled.
        QCOMPARE(archivoCola(), comoArchivo(cola().temas()));
        s().vaciar()->click();
        QVERIFY(cola().temas().isEmpty());
        QCOMPARE(archivoCola(), QByteArray("[]"));
        QCOMPARE(s().cuenta()->text(), QStringLiteral("Cola vacía · añade con «+ Cola»"));
        QVERIFY(!s().lista()->isVisible());
        QVERIFY(!s().vaciar()->isVisible());
        QVERIFY(!s().mixNow()->isVisible());
    }

    void unTicUnaFila()
    {
        // Ten library tracks whose files are not there (never fetched ahead); one downloads.
        QList<Tema> l;
        for (int i = 0; i < 10; ++i)
            l << prueba::tema(Origen::vdj, e->musica(QStringLiteral("Sueltos/%1.mp3").arg(i)), QString::number(i));
        cola().anadirTodos(l);
        conectar();
        mostrar();
        // The file check has to be over before painting is counted, since its result can itself
        // repaint rows.
        QSignalSpy mirados(lista().modelo(), &ModeloTemas::archivosMirados);
        lista().modelo()->revisarArchivos();
        QVERIFY(mirados.wait(prueba::kPlazoCuelgue));
        QStringList pintadas;
        // Notes the key of each row as it is painted. The callback refers to a local list, so it
        // is meant for the span of this test.
        lista().delegado()->alPintar = [&pintadas](const Tema& t) { pintadas << t.clave(); };
        // The first tick starts the download and may repaint more than its row. The wait lets that
        // settle, and the record is cleared so that later ticks alone are counted.
        e->dl->ponerEnCurso(l.at(2).clave(), 0.1);
        QTest::qWait(50);
        pintadas.clear();
        for (int i = 2; i <= 6; ++i) {
            e->dl->ponerEnCurso(l.at(2).clave(), i / 10.0);
            // Handles events after each tick so that its repaint can happen on its own and not be
            // merged with the next.
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(!pintadas.isEmpty());
        // Gives a late repaint of another row time to show up; checking at once could miss it.
        QTest::qWait(30);
        // The same row may be painted several times over the five ticks, which is fine. What must
        // not appear is the key of any other row.
        pintadas.removeDuplicates();
        QCOMPARE(pintadas, QStringList{l.at(2).clave()});
        // The last tick was 6 of 10, so the row must end at 60%: painting little may not mean
        // showing an old value.
        QCOMPARE(lista().fila(2).estado(lista().palette()).texto, QStringLiteral("⬇︎ 60%"));
    }
};

// Creates the QApplication that initTestCase() casts to. The include after it brings in the
// generated meta-object code, needed because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_MAIN(TstSeccionColaVDJ)
#include "tst_seccioncolavdj.moc"
