/*
 * Drives the drag-to-seek gesture with synthetic mouse events and checks what the deck displays
 * show and which commands reach the fake plugin. A test connects the bridge to a chosen plugin
 * state, presses and moves on a display, and reads the previewed position from the shared live
 * state. It then releases, lets the bridge settle and reads the recorded commands. Targets are in
 * seconds while the plugin receives percentages, so with the 200 s track used here 50 s arrives as
 * 25. Time and frames move only by hand, so a display has to be ticked before its drawn values are
 * compared.
 */
#include "consola_prueba.h"
#include "console/estilovdj.h"
#include "console/vistas/adelantar.h"
#include "console/vistas/minionda.h"
#include "console/vistas/miniagujacapas.h"
#include "console/vistas/ondagrande.h"
#include "console/vistas/tiemposcapas.h"
#include "support/banco_vdj.h"
#include "support/captura.h"
#include "support/notas.h"
#include "support/plazos.h"
#include "ui/apariencia.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <numbers>

using namespace std::chrono_literals;

namespace {

// The state of a plugin of `version` with mixer controls: deck 1 holds a 200 s track at `pos`.
QJsonObject estado(const QString& version, double pos, bool sonando = false,
                   const QString& ruta = QStringLiteral("/m/uno.mp3"))
{
    const QJsonObject a =
        PluginVDJFalso::conMezclador(PluginVDJFalso::deck(1, QStringLiteral("Uno"), {}, ruta, sonando, pos, 200));
    // Only decks 1 and 2 are listed; the refusal test relies on this when it drags on deck 4.
    const QJsonObject b = PluginVDJFalso::conMezclador(PluginVDJFalso::deck(2));
    return PluginVDJFalso::estado(version, {a, b});
}

// A pointer move sent to the widget itself (QTest moves the system's cursor when no button is down).
void mover(QWidget* w, QPointF p, Qt::MouseButtons botones)
{
    // The event names no causing button, as is normal for a move; `botones` is what counts as
    // held. Passing none in the middle of a drag imitates a release that was never delivered.
    // sendEvent runs the handler before returning, so the caller can check the effect on its next
    // line.
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Seeking a deck by dragging on its displays, against the fake plugin: the target each form gives,
// the preview every display shows meanwhile, the one seek at release, the label and the cursors,
// and the end of the gesture however it ends.
class TstAdelantar : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    // The members are declared in the order init() builds them: the ticker refers to the bench's
    // live state, the notes to its notices, and the waveform cache to a folder in the temporary
    // home.
    std::unique_ptr<InterfazPrueba> m_nucleo;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<BancoVDJ> m_vdj;
    std::unique_ptr<Latido> m_latido;
    std::unique_ptr<Ondas> m_ondas;
    std::unique_ptr<NotasVistas> m_notas;

    VivoVDJ& vivo() { return m_vdj->vivo; }
    PuenteVDJ& puente() { return *m_vdj->puente; }
    // A failed check inside a helper returns from that helper only, so the calling test carries on
    // with its next line.
    void asentar() { QCOMPARE(m_vdj->asentar(), 0); }
    void conectar(const QJsonObject& e)
    {
        // The state is in place before the bridge starts, so the connection is made against the
        // version and decks the test asked for. The commands recorded so far are dropped at the
        // end, which leaves the counts to the gesture alone.
        m_vdj->plugin.fijarEstado(e);
        puente().arrancar();
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        asentar();
        QVERIFY(puente().conectado());
        m_vdj->plugin.olvidar();
    }
    // The seeks that reached the plugin, as percentages.
    QList<double> adelantos() const
    {
        // Only seeks on deck 1 are gathered. A test that drags on another deck has to look at the
        // whole command list instead.
        QList<double> r;
        for (const QJsonObject& c : m_vdj->plugin.comandos()) {
            if (c.value(QStringLiteral("verbo")).toString() == u"song_pos" && c.value(QStringLiteral("deck")).toInt() == 1)
                r << c.value(QStringLiteral("valor")).toDouble();
        }
        return r;
    }
    // After a release: one seek to `destino` reached the plugin (a percentage of the 200 s track), or
    // none when nothing was chosen.
    void unAdelantoA(std::optional<double> destino)
    {
        asentar();
        if (destino) {
            // The count is checked first, so a missing seek fails here and does not reach at(0) on
            // an empty list.
            QCOMPARE(adelantos().size(), qsizetype(1));
            // Seconds over 200 times 100 is the same as half the seconds: a target of 28 s has to
            // arrive as 14. The tolerance absorbs the rounding of the conversions.
            QVERIFY(std::abs(adelantos().at(0) - *destino / 2) < 1e-9);
        } else {
            QVERIFY(adelantos().isEmpty());
        }
    }
    // A plain widget of `tam` with the gesture laid over it, shown.
    std::pair<std::unique_ptr<QWidget>, Adelantar*> zona(Adelantar::Forma forma, QSize tam)
    {
        auto v = std::make_unique<QWidget>();
        v->resize(tam);
        // The window owns the gesture widget, so the raw pointer is good only while the returned
        // unique_ptr lives. Callers must keep both halves of the pair.
        auto* a = new Adelantar(v.get(), forma, vivo(), puente());
        a->setDeck(1);
        a->setLargo(200);
        v->show();
        if (!QTest::qWaitForWindowExposed(v.get()))
            qWarning("the window was not exposed");
        return {std::move(v), a};
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<InterfazPrueba>();
        // The fake clock is made before the bench and the ticker and released after them, so
        // neither outlives it.
        m_reloj = std::make_unique<RelojFalso>();
        m_vdj = std::make_unique<BancoVDJ>();
        QVERIFY(m_vdj->escucha);
        m_latido = std::make_unique<Latido>(m_vdj->vivo);
        m_latido->fijarManual(true);
        m_ondas = std::make_unique<Ondas>(m_hogar->en(QStringLiteral("ondas")));
        m_notas = std::make_unique<NotasVistas>(m_vdj->avisos);
    }
    // The bench is closed and given three steps of 10 s of fake time, settling after each, so that
    // pending work can run while its objects still exist. The objects then go in the reverse of
    // their building order, since the notes and the ticker hold on to parts of the bench.
    void cleanup()
    {
        m_vdj->cerrarVDJ(false);
        for (int i = 0; i < 3; ++i) {
            m_reloj->avanzar(10s);
            m_vdj->asentar();
        }
        m_notas.reset();
        m_ondas.reset();
        m_latido.reset();
        m_vdj.reset();
        m_reloj.reset();
        m_nucleo.reset();
        m_hogar.reset();
    }

    // One click on the overview, followed from press to release through the live state, the time
    // label, the needle and the plugin.
    void clicEnLaVistaGeneral()
    {
        conectar(estado(QStringLiteral("1.3.0"), 120));
        QWidget ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* mini = new MiniOnda(*m_ondas, vivo(), puente(), *m_latido);
        auto* tiempos = new TiemposCapas(vivo(), *m_latido);
        tiempos->setFixedSize(136, 34);
        // With 200 s over 400 points, each point is worth half a second, so x = 100 means 50 s.
        mini->setFixedWidth(400);
        capa->addWidget(mini);
        capa->addWidget(tiempos);
        mini->setDeck(*puente().deck(1));
        tiempos->setLargo(200);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        Adelantar* a = mini->adelantar();
        QCOMPARE(a->size(), QSize(400, 30));
        // A click at a quarter of the width of a 200 s track.
        const int x = 100;
        QTest::mousePress(a, Qt::LeftButton, {}, QPoint(x, 15));
        // While the button is held every display of the deck shows the target.
        QCOMPARE(a->destino(), std::optional<double>(50));
        QCOMPARE(vivo().posicion(1), *a->destino());
        // The live state already answers with the target, but the ticker is in manual mode, so the
        // time text and the needle are compared only after a tick.
        m_latido->tic();
        QCOMPARE(tiempos->pasado(), QStringLiteral("0:50"));
        QCOMPARE(mini->aguja()->aguja().center().x(), 100.0);
        QCOMPARE(a->etiqueta(), QStringLiteral("0:50"));
        QVERIFY(adelantos().isEmpty());
        QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(x, 15));
        asentar();
        // 50 s of 200 s, as a percentage.
        QCOMPARE(adelantos(), QList<double>{25});
        QCOMPARE(a->destino(), std::nullopt);
        QCOMPARE(a->etiqueta(), QString());
        // The bridge moved the deck there at once.
        QCOMPARE(vivo().posicion(1), 50.0);
    }

    // The target is the clockwise angle from twelve o'clock as a fraction of a full turn, times
    // 200 s. The points with a target lie about 70 from the centre, inside the band.
    void anillo_data()
    {
        QTest::addColumn<QPoint>("punto");
        QTest::addColumn<std::optional<double>>("destino");
        // A 156-point platter: the centre at (78, 78), the band from radius 62 to 78.
        QTest::newRow("justo debajo del centro: la mitad") << QPoint(78, 148) << std::optional<double>(100);
        QTest::newRow("a las tres: un cuarto") << QPoint(148, 78) << std::optional<double>(50);
        // One point left of the vertical and 70 above the centre gives an angle of about -0.0143
        // rad. Adding a full turn makes it 0.9977 of the circle, about 199.55 s, so the ring must
        // wrap to the end of the track and not to its start.
        QTest::newRow("justo a la izquierda de las doce: casi todo")
            << QPoint(77, 8) << std::optional<double>((1 + std::atan2(-1.0, 70.0) / (2 * std::numbers::pi)) * 200);
        QTest::newRow("en el centro: nada") << QPoint(78, 78) << std::optional<double>();
        // 58 points above the centre, short of the band's inner radius of 62.
        QTest::newRow("dentro del aro interior: nada") << QPoint(78, 20) << std::optional<double>();
    }
    // On the ring the press alone chooses the target. A press outside the band must choose
    // nothing, send nothing on release and leave the deck at 10 s.
    void anillo()
    {
        QFETCH(QPoint, punto);
        QFETCH(std::optional<double>, destino);
        conectar(estado(QStringLiteral("1.3.0"), 10));
        auto [ventana, a] = zona(Adelantar::Forma::anillo, QSize(156, 156));
        QTest::mousePress(a, Qt::LeftButton, {}, punto);
        QCOMPARE(a->destino().has_value(), destino.has_value());
        if (destino) {
            QVERIFY2(std::abs(*a->destino() - *destino) < 1e-9, qPrintable(QString::number(*a->destino())));
            // The label sits below the platter's centre.
            QCOMPARE(a->centroEtiqueta(), QPointF(78, 108));
        }
        QTest::mouseRelease(a, Qt::LeftButton, {}, punto);
        unAdelantoA(destino);
        if (!destino)
            QCOMPARE(vivo().posicion(1), 10.0);
    }

    // Each row lists the x positions visited after a press at x = 300. The distance counts from
    // the press, not from the move that started the drag.
    void cinta_data()
    {
        QTest::addColumn<double>("desde");
        QTest::addColumn<QList<int>>("recorrido");
        QTest::addColumn<std::optional<double>>("destino");
        // 600 points wide: 50 points a second; dragging right goes back in time.
        QTest::newRow("3 puntos son un clic: nada") << 30.0 << QList<int>{303} << std::optional<double>();
        // 100 points at 50 a second are 2 s back from 30 s. Counting from 304 would give 28.08.
        QTest::newRow("100 puntos a la derecha desde 30 s: 28 s") << 30.0 << QList<int>{304, 400} << std::optional<double>(28);
        QTest::newRow("a la izquierda avanza") << 30.0 << QList<int>{296, 50} << std::optional<double>(35);
        // 200 points to the right are 4 s back from 1 s, which would be -3 and is held at 0.
        QTest::newRow("nunca antes de 0") << 1.0 << QList<int>{310, 500} << std::optional<double>(0);
        // 300 points to the left are 6 s forward from 199 s, which would be 205 and is held just
        // short of the end.
        QTest::newRow("nunca pasado el largo − 0.05") << 199.0 << QList<int>{290, 0} << std::optional<double>(199.95);
    }
    void cinta()
    {
        QFETCH(double, desde);
        QFETCH(QList<int>, recorrido);
        QFETCH(std::optional<double>, destino);
        conectar(estado(QStringLiteral("1.3.0"), desde));
        auto [ventana, a] = zona(Adelantar::Forma::cinta, QSize(600, 90));
        QTest::mousePress(a, Qt::LeftButton, {}, QPoint(300, 45));
        // Unlike the bar and the ring, the strip picks nothing at the press; a target appears only
        // once the pointer has travelled far enough.
        QCOMPARE(a->destino(), std::nullopt);
        for (const int x : recorrido)
            QTest::mouseMove(a, QPoint(x, 45));
        QCOMPARE(a->destino().has_value(), destino.has_value());
        if (destino) {
            QVERIFY2(std::abs(*a->destino() - *destino) < 1e-9, qPrintable(QString::number(*a->destino())));
            QCOMPARE(a->centroEtiqueta(), QPointF(300, 45));
            QCOMPARE(a->cursor().shape(), Qt::ClosedHandCursor);
        }
        QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(recorrido.last(), 45));
        unAdelantoA(destino);
    }

    // The label follows the pointer but its centre keeps 26 points from either edge: x = 3 is
    // pushed to 26, and x = 398 is pulled back to 400 - 26 = 374.
    void etiquetaLejosDeLosBordes_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<double>("centro");
        QTest::newRow("pegado a la izquierda") << 3 << 26.0;
        QTest::newRow("en medio") << 150 << 150.0;
        QTest::newRow("pegado a la derecha") << 398 << 374.0;
    }
    void etiquetaLejosDeLosBordes()
    {
        QFETCH(int, x);
        QFETCH(double, centro);
        conectar(estado(QStringLiteral("1.3.0"), 10));
        auto [ventana, a] = zona(Adelantar::Forma::barra, QSize(400, 30));
        QTest::mousePress(a, Qt::LeftButton, {}, QPoint(x, 15));
        QCOMPARE(a->centroEtiqueta(), QPointF(centro, 15));
        // Handles the pending paint events while the button is still down, so the label is also
        // drawn at that place.
        prueba::ConsolaPrueba::repintar();
        QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(x, 15));
    }

    void cursores_data()
    {
        QTest::addColumn<Adelantar::Forma>("forma");
        QTest::addColumn<QSize>("tam");
        QTest::addColumn<QPoint>("dentro");
        QTest::addColumn<QPoint>("fuera");
        QTest::addColumn<Qt::CursorShape>("encima");
        // An outside point of (-1, -1) means the whole widget reacts, so the test leaves it with a
        // Leave event instead of a move.
        QTest::newRow("barra") << Adelantar::Forma::barra << QSize(400, 30) << QPoint(100, 15) << QPoint(-1, -1)
                               << Qt::PointingHandCursor;
        // (78, 5) is 73 points from the centre, within the band; the centre itself is inside the
        // widget but outside the active zone.
        QTest::newRow("anillo: sólo en el aro") << Adelantar::Forma::anillo << QSize(156, 156) << QPoint(78, 5)
                                                << QPoint(78, 78) << Qt::PointingHandCursor;
        QTest::newRow("cinta") << Adelantar::Forma::cinta << QSize(600, 90) << QPoint(300, 45) << QPoint(-1, -1)
                               << Qt::OpenHandCursor;
    }
    void cursores()
    {
        QFETCH(Adelantar::Forma, forma);
        QFETCH(QSize, tam);
        QFETCH(QPoint, dentro);
        QFETCH(QPoint, fuera);
        QFETCH(Qt::CursorShape, encima);
        conectar(estado(QStringLiteral("1.3.0"), 10));
        auto [ventana, a] = zona(forma, tam);
        // Qt sets this attribute when a widget gets a cursor of its own and clears it on
        // unsetCursor. Reading cursor() alone would not tell, because it falls back to the
        // parent's.
        QVERIFY(!a->testAttribute(Qt::WA_SetCursor));
        mover(a, dentro, Qt::NoButton);
        QVERIFY(a->encima());
        QCOMPARE(a->cursor().shape(), encima);
        if (fuera.x() >= 0) {
            mover(a, fuera, Qt::NoButton);
        } else {
            QEvent sale(QEvent::Leave);
            QApplication::sendEvent(a, &sale);
        }
        QVERIFY(!a->encima());
        QVERIFY(!a->testAttribute(Qt::WA_SetCursor));
        // A drag sets its cursor and gives the hover cursor back at release.
        mover(a, dentro, Qt::NoButton);
        QTest::mousePress(a, Qt::LeftButton, {}, dentro);
        QTest::mouseMove(a, dentro + QPoint(10, 0));
        QTest::mouseMove(a, dentro + QPoint(20, 0));
        // Only the strip changes to the closed hand; the bar and the ring keep their hover cursor
        // during a drag.
        QCOMPARE(a->cursor().shape(), forma == Adelantar::Forma::cinta ? Qt::ClosedHandCursor : encima);
        QTest::mouseRelease(a, Qt::LeftButton, {}, dentro);
        QCOMPARE(a->cursor().shape(), encima);
        // A deck without a length shows no hover cursor at all.
        QEvent sale(QEvent::Leave);
        QApplication::sendEvent(a, &sale);
        a->setLargo(0);
        mover(a, dentro, Qt::NoButton);
        QVERIFY(!a->encima());
        QVERIFY(!a->testAttribute(Qt::WA_SetCursor));
        QTest::mousePress(a, Qt::LeftButton, {}, dentro);
        QTest::mouseMove(a, dentro + QPoint(20, 0));
        QCOMPARE(a->destino(), std::nullopt);
        QTest::mouseRelease(a, Qt::LeftButton, {}, dentro);
        asentar();
        // The one seek belongs to the first drag. The second, on a deck of length 0, added none.
        QCOMPARE(adelantos().size(), qsizetype(1));
    }

    void terminaComoSeaQueTermine_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("ventana oculta") << QStringLiteral("oculta");
        QTest::newRow("ventana desactivada") << QStringLiteral("desactivada");
        QTest::newRow("el botón subió sin aviso") << QStringLiteral("sinSoltar");
        QTest::newRow("la vista deshabilitada") << QStringLiteral("deshabilitada");
        QTest::newRow("otro archivo sin largo") << QStringLiteral("sinLargo");
        QTest::newRow("la vista destruida") << QStringLiteral("destruida");
    }
    // Each row interrupts the same drag, 100 points to the right from 30 s and so previewing 28 s,
    // in a different way before any release arrives.
    void terminaComoSeaQueTermine()
    {
        QFETCH(QString, como);
        conectar(estado(QStringLiteral("1.3.0"), 30));
        auto [ventana, a] = zona(Adelantar::Forma::cinta, QSize(600, 90));
        mover(a, QPoint(300, 45), Qt::NoButton);
        QTest::mousePress(a, Qt::LeftButton, {}, QPoint(300, 45));
        QTest::mouseMove(a, QPoint(400, 45));
        QCOMPARE(vivo().posicion(1), 28.0);
        QVERIFY(a->testAttribute(Qt::WA_SetCursor));
        if (como == u"oculta") {
            ventana->hide();
        } else if (como == u"desactivada") {
            QEvent e(QEvent::WindowDeactivate);
            QApplication::sendEvent(a, &e);
        } else if (como == u"sinSoltar") {
            mover(a, QPointF(420, 45), Qt::NoButton);
        } else if (como == u"deshabilitada") {
            ventana->setEnabled(false);
        } else if (como == u"sinLargo") {
            a->setLargo(0);
        } else {
            // Deleting a child also takes it out of its parent's list, so the window will not
            // delete it again. The null pointer makes the checks on the widget below be skipped.
            delete a;
            a = nullptr;
        }
        // The displays show the live position again, no seek went out, no cursor stays.
        QCOMPARE(vivo().posicion(1), 30.0);
        if (a) {
            QCOMPARE(a->inicio(), std::nullopt);
            QCOMPARE(a->etiqueta(), QString());
            // Some endings leave the pointer over the strip, where the open hand may stay; only
            // the drag's closed hand is ruled out.
            QVERIFY(!a->testAttribute(Qt::WA_SetCursor) || a->cursor().shape() != Qt::ClosedHandCursor);
        }
        // A late release goes to the window, as the gesture widget may be gone by now, and must
        // not bring the seek back.
        QTest::mouseRelease(ventana.get(), Qt::LeftButton, {}, QPoint(420, 45));
        asentar();
        QVERIFY(adelantos().isEmpty());
    }

    void elPuenteRehusaYLaPreviaSeVa_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("deck");
        QTest::addColumn<QString>("nota");
        QTest::newRow("plugin anterior a 1.3.0") << "1.2.9" << 1 << "Instala el plugin 1.3.0 para adelantar la canción.";
        QTest::newRow("un deck que VirtualDJ no lista") << "1.3.0" << 4 << "";
    }
    // The preview appears at the press even when the bridge will refuse: x = 200 of 400 shows 100
    // s on either deck. After the release it must fall back to the live position, with a note only
    // for the old plugin.
    void elPuenteRehusaYLaPreviaSeVa()
    {
        QFETCH(QString, version);
        QFETCH(int, deck);
        QFETCH(QString, nota);
        conectar(estado(version, 30));
        auto [ventana, a] = zona(Adelantar::Forma::barra, QSize(400, 30));
        a->setDeck(deck);
        QTest::mousePress(a, Qt::LeftButton, {}, QPoint(200, 15));
        QCOMPARE(vivo().posicion(deck), 100.0);
        QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(200, 15));
        asentar();
        // Counts every command, since adelantos() would overlook one sent to deck 4.
        QCOMPARE(m_vdj->plugin.comandos().size(), 0);
        QCOMPARE(m_notas->notas, nota.isEmpty() ? QStringList() : QStringList{nota});
        // Nothing moved, and nothing shows a position that never came.
        QCOMPARE(vivo().posicion(deck), deck == 1 ? 30.0 : 0.0);
    }

    void captura()
    {
        const QString ruta = m_hogar->en(QStringLiteral("uno.mp3"));
        QVERIFY(prueba::conOnda(*m_ondas, ruta, prueba::ondaDePrueba(200)));
        // The deck carries the same path the waveform was stored under, which lets both displays
        // find it in the cache.
        conectar(estado(QStringLiteral("1.3.0"), 120, false, ruta));
        QWidget ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* grande = new OndaGrande(*m_ondas, vivo(), puente(), *m_latido);
        grande->setFixedHeight(90);
        auto* mini = new MiniOnda(*m_ondas, vivo(), puente(), *m_latido);
        capa->addWidget(grande);
        capa->addWidget(mini);
        grande->setDeck(*puente().deck(1));
        mini->setDeck(*puente().deck(1));
        grande->setColor(EstiloVDJ::color(1));
        mini->setColor(EstiloVDJ::color(1));
        ventana.resize(420, 150);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QSignalSpy llega(m_ondas.get(), &Ondas::datosChanged);
        // The data may already have come while the window was being exposed, and waiting then
        // could time out. The spy is created before the check, so a later arrival is not missed
        // either.
        QVERIFY(m_ondas->datos().contains(ruta) || llega.wait(prueba::kPlazoCuelgue));
        QTest::mousePress(mini->adelantar(), Qt::LeftButton, {}, QPoint(5, 15));
        m_latido->tic();
        // Taken with the button still down, while the preview and the label near the left edge are
        // on screen.
        prueba::captura(ventana, QStringLiteral("consola-adelantar.png"));
        QTest::mouseRelease(mini->adelantar(), Qt::LeftButton, {}, QPoint(5, 15));
    }
};

VRLN_TEST_MAIN(TstAdelantar)
#include "tst_adelantar.moc"
