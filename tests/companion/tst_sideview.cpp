/*
 * Drives the side panel and its queue tab through the settings, the app state and the queue, then
 * reads the resulting widgets. The panel tests store a tab name or change the request state and
 * look at what crearSide() built; the queue tests fill the queue, optionally connect the bridge,
 * and look at a tab built alone by crearCola(). The widgets borrow pointers to the models, so
 * cleanup() destroys them first. init() waits for the queue to load and cleanup() for it to be
 * saved, which keeps each test's changes apart.
 */
#include "app/claves.h"
#include "companion/ancho/companeroancho.h"
#include "companion/ancho/sidecola.h"
#include "companion/ancho/sideview.h"
#include "companion/cola/listacolavdj.h"
#include "companion/cola/seccioncolavdj.h"
#include "companion/columna/ventanacompanero.h"
#include "support/captura.h"
#include "tracks/listatemas.h"
#include "support/esperar.h"
#include "support/notas.h"
#include "support/solapes.h"
#include "support/temas.h"
#include "ui/apariencia.h"
#include "ui/pieza.h"
#include "banco_ancho.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

// The requests pane as the requests part would lend it.
class PeticionesFalsas final : public PeticionesColumna
{
public:
    // Keeps the search action handed over by the panel so that a test can fire it as the pane
    // would. It is empty until crearPanel() has been called.
    std::function<void(const PeticionBuscada&)> buscar;
    // Constant on purpose: in peticiones() the panel shows its "off" text even with this pane
    // lent, so what it follows is the open flag in the app state.
    bool abierto() const override { return true; }
    QWidget* crearPanel(std::function<void(const PeticionBuscada&)> b) override
    {
        buscar = std::move(b);
        auto* l = new QLabel(QStringLiteral("Panel de peticiones"));
        // The tests recognise the pane by this object name.
        l->setObjectName(QStringLiteral("panelPeticiones"));
        return l;
    }
};

// The side panel and its queue tab over the real settings, bridge and queue: which tab shows for
// each stored text, who switches it, the badge, and the queue tab's states and actions.
class TstSideView : public QObject
{
    Q_OBJECT
    std::unique_ptr<BancoAncho> b;
    // Connected to the queue in init(), so cleanup() frees it only after the queue is gone.
    std::unique_ptr<PreguntaRetenida> m_pregunta;
    std::unique_ptr<NotasVistas> m_notas;
    std::unique_ptr<SideView> m_side;
    std::unique_ptr<SideCola> m_cola;
    // Lives as long as the test class, so it outlasts each panel that borrows its address.
    PeticionesFalsas m_peticiones;
    // Titles received by the panel's search action. cleanup() does not empty it, so a test that
    // reads it clears it first.
    QStringList m_buscadas;

    Preferencias& prefs() { return b->prefs(); }
    // Hands out plain addresses without ownership: a SideCola must be destroyed before the objects
    // behind them.
    ModelosCola modelos() { return {&b->puente(), &b->cola, &b->banco.dl, nullptr, &b->arrastre}; }

    // A stored tab has to be set before this call if the test is about what the panel shows on
    // opening. The tabs' contents are given as factories, so the panel builds them itself; a named
    // label stands in for the info tab. Without conPeticiones the panel gets no requests pane at
    // all.
    void crearSide(bool ostrial, bool conPeticiones = false)
    {
        SideView::Modelos m{prefs(), b->estado(), ostrial, [this] { return new SideCola(modelos()); },
                            [] {
                                auto* l = new QLabel(QStringLiteral("info"));
                                l->setObjectName(QStringLiteral("info"));
                                return l;
                            },
                            conPeticiones ? &m_peticiones : nullptr, nullptr,
                            [this](const PeticionBuscada& p) { m_buscadas << p.titulo; }};
        m_side = std::make_unique<SideView>(m);
        m_side->resize(400, 520);
        m_side->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_side.get()));
    }
    void crearCola()
    {
        m_cola = std::make_unique<SideCola>(modelos());
        m_cola->resize(400, 480);
        m_cola->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_cola.get()));
    }
    // The title is built from the id, so "a" becomes "Tema a", the text that the tooltip and note
    // checks expect.
    static Tema pool(const QString& id, double duracion = 200)
    {
        Tema t = prueba::tema(Origen::pool, id, QStringLiteral("Tema ") + id, QStringLiteral("Ana"));
        t.duracion = duracion;
        return t;
    }
    // Queues n tracks with the ids "a", "b", "c" and so on, each put on disk before it is added.
    // With n at 0 the queue stays as it was. The list is returned so that a test can use the same
    // tracks again.
    QList<Tema> llenar(int n)
    {
        QList<Tema> l;
        for (int i = 0; i < n; ++i) {
            const Tema t = pool(QString(QChar(u'a' + i)));
            b->banco.enDisco(t);
            l << t;
        }
        b->cola.anadirTodos(l);
        QCoreApplication::processEvents();
        return l;
    }
    // Shows a state with a single deck and checks that this is enough for the bridge to count as
    // connected.
    void conectar()
    {
        b->mostrar(BancoAncho::estadoDe({BancoAncho::deck(1, QStringLiteral("Uno"), true, true)}));
        QVERIFY(b->puente().conectado());
    }
    // Returns the tracks' ids, not the clave() values by which the queue and the downloads know
    // them.
    QStringList claves() const
    {
        QStringList r;
        for (const Tema& t : b->cola.temas())
            r << t.id;
        return r;
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*static_cast<QApplication*>(QCoreApplication::instance())); }

    void init()
    {
        b = std::make_unique<BancoAncho>();
        // The queue loads asynchronously; without this wait, tracks added by a test could meet the
        // load halfway.
        QVERIFY(prueba::terminar(b->cola.esperarCarga()));
        m_pregunta = std::make_unique<PreguntaRetenida>();
        b->cola.pregunta.conectar(m_pregunta.get());
        m_notas = std::make_unique<NotasVistas>(b->banco.nucleo.avisos);
    }
    void cleanup()
    {
        // Both widgets go first, since they hold pointers into the queue, the bridge and the
        // settings.
        m_side.reset();
        m_cola.reset();
        m_pregunta->cerrar();
        QCoreApplication::processEvents();
        // Saving is asynchronous too, so it is waited for before closing; otherwise the queue
        // could be torn down in the middle of a write.
        QVERIFY(prueba::terminar(b->cola.esperarGuardado()));
        b->cerrar();
        m_notas.reset();
        b.reset();
        m_pregunta.reset();
    }

    // --- The panel ---------------------------------------------------------------------------------

    void mostrada_data()
    {
        // A QVariant can be invalid, which separates "nothing was ever stored" from a stored text.
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<bool>("ostrial");
        QTest::addColumn<QString>("cabecera");
        QTest::newRow("sin guardar") << QVariant() << false << "COLA";
        QTest::newRow("peticiones") << QVariant(QStringLiteral("Peticiones")) << false << "PETICIONES";
        // The stored name is matched with its exact capitals: "peticiones" is not recognised and
        // falls back to the queue, just like an unknown text.
        QTest::newRow("minúsculas") << QVariant(QStringLiteral("peticiones")) << false << "COLA";
        QTest::newRow("otro texto") << QVariant(QStringLiteral("Historial")) << false << "COLA";
        QTest::newRow("info") << QVariant(QStringLiteral("Info")) << false << "INFO";
        QTest::newRow("karaoke") << QVariant(QStringLiteral("Karaoke")) << false << "KARAOKE";
        // With ostrial set there are only two tabs, so a stored Karaoke or Peticiones has no tab
        // to show and the queue takes its place.
        QTest::newRow("ostrial sin karaoke") << QVariant(QStringLiteral("Karaoke")) << true << "COLA";
        QTest::newRow("ostrial sin peticiones") << QVariant(QStringLiteral("Peticiones")) << true << "COLA";
        QTest::newRow("ostrial info") << QVariant(QStringLiteral("Info")) << true << "INFO";
    }
    void mostrada()
    {
        QFETCH(QVariant, guardado);
        QFETCH(bool, ostrial);
        QFETCH(QString, cabecera);
        if (guardado.isValid())
            prefs().fijar(claves::compaSide, guardado.toString());
        crearSide(ostrial);
        QCOMPARE(m_side->cabecera()->text(), cabecera);
        QCOMPARE(m_side->botones().size(), ostrial ? 2 : 4);
        // Counting the chosen tabs catches both none and two at once, which comparing the heading
        // alone would miss.
        int elegidas = 0;
        for (BotonPestana* bt : m_side->botones()) {
            if (bt->elegida()) {
                ++elegidas;
                QCOMPARE(pestanaSide::nombre(bt->pestana()).toUpper(), cabecera);
            }
        }
        QCOMPARE(elegidas, 1);
        // The stored text is left as it was.
        QCOMPARE(prefs().guardado(claves::compaSide), guardado.isValid() ? std::optional<QString>(guardado.toString())
                                                                         : std::nullopt);
        prueba::captura(*m_side, QStringLiteral("sideview-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
    }

    // The bar writes the setting; a write from anywhere switches the panel at once.
    void cambiaConElAjuste()
    {
        crearSide(false);
        QCOMPARE(m_side->mostrada(), PestanaSide::cola);
        QVERIFY(m_side->contenido()->inherits("SideCola"));
        // The bar's order matters in this test: index 3 is the info tab and index 2, clicked
        // further down, is karaoke.
        QTest::mouseClick(m_side->botones().at(3), Qt::LeftButton);
        QCOMPARE(prefs().valor(claves::compaSide), QStringLiteral("Info"));
        QCOMPARE(m_side->mostrada(), PestanaSide::info);
        QCOMPARE(m_side->contenido()->objectName(), QStringLiteral("info"));
        // No events are processed between this write and the checks, so the switch has to happen
        // inside the write itself.
        prefs().fijar(claves::compaSide, QStringLiteral("Karaoke"));
        QCOMPARE(m_side->mostrada(), PestanaSide::karaoke);
        QCOMPARE(m_side->cabecera()->text(), QStringLiteral("KARAOKE"));
        // Clicking the shown tab changes nothing.
        QPointer<QWidget> antes = m_side->contenido();
        QTest::mouseClick(m_side->botones().at(2), Qt::LeftButton);
        QCOMPARE(m_side->contenido(), antes.data());
        prueba::captura(*m_side, QStringLiteral("sideview-karaoke-vacio.png"));
    }

    void insignia_data()
    {
        QTest::addColumn<int>("nuevas");
        QTest::newRow("ninguna") << 0;
        QTest::newRow("tres") << 3;
    }
    void insignia()
    {
        QFETCH(int, nuevas);
        crearSide(false);
        // Set after the panel is built, so the badge has to follow the state live. The other tabs
        // must stay at 0.
        b->estado().setPeticionesNuevas(nuevas);
        for (BotonPestana* bt : m_side->botones())
            QCOMPARE(bt->cuenta(), bt->pestana() == PestanaSide::peticiones ? nuevas : 0);
        if (nuevas)
            prueba::captura(*m_side, QStringLiteral("sideview-insignia.png"));
    }

    // At every width the panel takes, down to its least, each tab's symbol, name and badge lie
    // inside its own tab with room on both sides: narrow, the tabs show their symbols alone and
    // name themselves in their tooltips; wide enough, the names come back.
    void pestanasConAire_data()
    {
        QTest::addColumn<bool>("ostrial");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("nuevas");
        QTest::addColumn<bool>("nombres");
        // Taken from the window's own constant, so these cases follow if the least width changes.
        const int minimo = int(CompaneroAncho::kMinSide);
        QTest::newRow("mínimo") << false << minimo << 0 << false;
        QTest::newRow("mínimo con insignia") << false << minimo << 12 << false;
        QTest::newRow("300") << false << 300 << 0 << false;
        QTest::newRow("400") << false << 400 << 0 << true;
        QTest::newRow("400 con insignia") << false << 400 << 12 << true;
        // Two tabs have room for their names at the width where four do not, so the names are
        // expected here and not in the first case.
        QTest::newRow("Ostrial mínimo") << true << minimo << 0 << true;
    }
    void pestanasConAire()
    {
        QFETCH(bool, ostrial);
        QFETCH(int, ancho);
        QFETCH(int, nuevas);
        QFETCH(bool, nombres);
        crearSide(ostrial);
        b->estado().setPeticionesNuevas(nuevas);
        // crearSide() opens the panel at 400, so the narrow cases also check that the names go
        // away on a resize.
        m_side->resize(ancho, 520);
        const QList<BotonPestana*> bs = m_side->botones();
        // The new width reaches the tabs through the layout, which may need a turn of the event
        // loop, so the value is polled.
        QTRY_COMPARE(bs.constFirst()->conNombre(), nombres);
        QCoreApplication::processEvents();
        QRectF anterior;
        for (BotonPestana* bt : bs) {
            QCOMPARE(bt->conNombre(), nombres);
            // dibujo() is relative to its own tab. Moving it by the tab's position puts all the
            // tabs in one coordinate system, where neighbours can be compared.
            const QRectF d = bt->dibujo().translated(bt->pos());
            const QString donde = QStringLiteral("%1: drawn %2..%3 in %4..%5")
                                      .arg(pestanaSide::nombre(bt->pestana()))
                                      .arg(d.left())
                                      .arg(d.right())
                                      .arg(bt->x())
                                      .arg(bt->x() + bt->width());
            // At least 2 pixels must stay free on each side: a tab from 100 to 180 may draw from
            // 102 to 178.
            QVERIFY2(d.left() >= bt->x() + 2 && d.right() <= bt->x() + bt->width() - 2, qPrintable(donde));
            // The first tab has no neighbour on its left, and the rectangle is still null. From
            // the second on, a drawing that ends at 96 lets the next begin at 100 or later.
            if (!anterior.isNull())
                QVERIFY2(d.left() - anterior.right() >= 4, qPrintable(donde));
            anterior = d;
            // Its name is at hand as its tooltip while it is not on the tab.
            QHelpEvent ayuda(QEvent::ToolTip, bt->rect().center(), bt->mapToGlobal(bt->rect().center()));
            QApplication::sendEvent(bt, &ayuda);
            // A tab that shows its name may have no tooltip or a different one; it just must not
            // repeat the name.
            if (nombres)
                QVERIFY(!QToolTip::isVisible() || QToolTip::text() != pestanaSide::nombre(bt->pestana()));
            else
                QTRY_COMPARE(QToolTip::text(), pestanaSide::nombre(bt->pestana()));
            // Hidden before the next tab, so that one tab's text is not read as another's.
            QToolTip::hideText();
        }
        QStringList faltas = prueba::solapes(m_side.get());
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral("; "))));
        prueba::captura(*m_side, QStringLiteral("sideview-pestanas-%1.png").arg(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'_')));
    }

    void peticiones_data()
    {
        QTest::addColumn<bool>("conPanel");
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<bool>("panel");
        QTest::newRow("apagadas") << true << false << false;
        QTest::newRow("abiertas") << true << true << true;
        QTest::newRow("sin la parte") << false << true << false;
    }
    void peticiones()
    {
        QFETCH(bool, conPanel);
        QFETCH(bool, abierto);
        QFETCH(bool, panel);
        prefs().fijar(claves::compaSide, QStringLiteral("Peticiones"));
        crearSide(false, conPanel);
        // The flag changes after the panel is built with the requests tab already chosen, so the
        // content has to be swapped in place. The pane appears only when it was lent and the flag
        // is on; the other two cases share the same "off" text.
        b->estado().setPeticionesAbierto(abierto);
        QCOMPARE(m_side->contenido()->objectName(),
                 panel ? QStringLiteral("panelPeticiones") : QStringLiteral("vacioPeticiones"));
        if (panel) {
            // The pane searches with the panel's own action.
            m_buscadas.clear();
            QVERIFY(m_peticiones.buscar);
            // Fires the action kept by the fake pane. The title "Tusa" must come back through the
            // function that crearSide() gave to the panel.
            m_peticiones.buscar(PeticionBuscada{false, QStringLiteral("Tusa"), {}, {}});
            QCOMPARE(m_buscadas, QStringList{QStringLiteral("Tusa")});
        }
        if (!panel) {
            QStringList textos;
            for (QLabel* l : m_side->contenido()->findChildren<QLabel*>())
                textos << l->text();
            QCOMPARE(textos, (QStringList{QStringLiteral("Las peticiones están apagadas."),
                                          QStringLiteral("Préndelas en la app completa → Peticiones.")}));
            prueba::captura(*m_side, QStringLiteral("sideview-peticiones-apagadas.png"));
        }
    }

    // --- The queue tab ---------------------------------------------------------------------------

    void colaEstados_data()
    {
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<int>("temas");
        QTest::newRow("desconectado con cola") << false << 2;
        QTest::newRow("conectado vacía") << true << 0;
        QTest::newRow("conectado con cola") << true << 3;
    }
    void colaEstados()
    {
        QFETCH(bool, conectado);
        QFETCH(int, temas);
        if (conectado)
            conectar();
        // The queue and the connection are set before the tab exists, so this checks the state it
        // works out while being built, not its reaction to later changes.
        llenar(temas);
        crearCola();
        // Mix now needs both a connection and a track. The settings button depends on the
        // connection alone, and the clear button and the list on the tracks alone: with two tracks
        // and no connection, the list shows but Mix now does not.
        QCOMPARE(m_cola->mixNow()->isVisible(), conectado && temas > 0);
        QCOMPARE(m_cola->ajustes()->isEnabled(), conectado);
        QCOMPARE(m_cola->vaciar()->isVisible(), temas > 0);
        QCOMPARE(m_cola->lista()->isVisible(), temas > 0);
        QCOMPARE(m_cola->vacio()->isVisible(), temas == 0);
        QCOMPARE(m_cola->lista()->modelo()->rowCount(), temas);
        if (temas == 0)
            QCOMPARE(m_cola->vacio()->text(), QStringLiteral("Cola vacía · añade con «+ Cola» o el menú de cada tema"));
        if (m_cola->mixNow()->isVisible()) {
            QCOMPARE(m_cola->mixNow()->text(), QStringLiteral("Mix now: siguiente"));
            QVERIFY(m_cola->mixNow()->isEnabled());
            // The tooltip names the first track in the queue, which llenar() always titles "Tema
            // a".
            QCOMPARE(m_cola->mixNow()->toolTip(),
                     QStringLiteral("Carga «Tema a» en el deck libre y VirtualDJ hace la transición (Ctrl+Shift+Return)"));
        }
        prueba::captura(*m_cola, QStringLiteral("sidecola-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
    }

    // The Mix now of the next track: downloading, mixing, and held while any Mix now is under way.
    void mixNow()
    {
        const Tema largo = pool(QStringLiteral("largo"), 3000);
        const Tema otro = pool(QStringLiteral("otro"));
        b->banco.enDisco(largo);
        b->banco.enDisco(otro);
        b->cola.anadirTodos({largo, otro});
        conectar();
        crearCola();
        QTest::mouseClick(m_cola->mixNow(), Qt::LeftButton);
        // The queue is now waiting on the first track, identified by its clave(). The label then
        // depends on whether that track is also downloading.
        QCOMPARE(b->cola.esperando(), std::optional<QString>(largo.clave()));
        // The file is already on disk, so the download is simulated by marking it as in progress.
        // Removing the mark below, while the queue still waits, moves the label from "Bajando" to
        // "Mezclando"; the button stays disabled in both.
        b->banco.dl.ponerEnCurso(largo.clave(), 0.3);
        QCOMPARE(m_cola->mixNow()->text(), QStringLiteral("Bajando «Tema largo»…"));
        QVERIFY(m_cola->mixNow()->girando());
        QVERIFY(!m_cola->mixNow()->isEnabled());
        prueba::captura(*m_cola, QStringLiteral("sidecola-bajando.png"));
        b->banco.dl.quitarEnCurso(largo.clave());
        QCOMPARE(m_cola->mixNow()->text(), QStringLiteral("Mezclando…"));
        QVERIFY(!m_cola->mixNow()->isEnabled());
    }

    void mixNowDeOtro()
    {
        const Tema largo = pool(QStringLiteral("largo"), 3000);
        b->banco.enDisco(largo);
        llenar(2);
        conectar();
        crearCola();
        // This track is not in the queue, which holds only "a" and "b". The button therefore keeps
        // its usual label and shows no spinner, but it and its shortcut are disabled, since one
        // Mix now at a time is allowed.
        b->cola.mixNow(largo);
        QVERIFY(b->cola.esperando());
        QCOMPARE(m_cola->mixNow()->text(), QStringLiteral("Mix now: siguiente"));
        QVERIFY(!m_cola->mixNow()->girando());
        QVERIFY(!m_cola->mixNow()->isEnabled());
        QVERIFY(!m_cola->atajo()->isEnabled());
    }

    void paso()
    {
        conectar();
        llenar(1);
        crearCola();
        QVERIFY(!m_cola->paso()->isVisible());
        QVERIFY(m_cola->sola()->toolTip().startsWith(QStringLiteral("Cuando al deck que suena le queden 20 s")));
        // The seconds control stays hidden until automatic mode is switched on, and then starts at
        // 20.
        m_cola->sola()->click();
        QVERIFY(b->cola.sola());
        QVERIFY(m_cola->paso()->isVisible());
        QCOMPARE(m_cola->segundos()->text(), QStringLiteral("20 s antes"));
        // Clicks until the plus button disables itself at the upper limit of 60; the 12 just
        // bounds the number of tries. The second loop does the same downwards, from 60 to the
        // lower limit of 5.
        for (int i = 0; i < 12; ++i)
            if (m_cola->mas()->isEnabled())
                m_cola->mas()->click();
        QCOMPARE(b->cola.segundos(), 60.0);
        QCOMPARE(m_cola->segundos()->text(), QStringLiteral("60 s antes"));
        QVERIFY(!m_cola->mas()->isEnabled());
        for (int i = 0; i < 15; ++i)
            if (m_cola->menos()->isEnabled())
                m_cola->menos()->click();
        QCOMPARE(b->cola.segundos(), 5.0);
        QCOMPARE(m_cola->segundos()->text(), QStringLiteral("5 s antes"));
        QVERIFY(!m_cola->menos()->isEnabled());
        prueba::captura(*m_cola, QStringLiteral("sidecola-sola.png"));
    }

    void vaciar()
    {
        conectar();
        llenar(3);
        crearCola();
        // The queue is checked right after the click, so emptying it must neither ask first nor
        // wait for the event loop.
        m_cola->vaciar()->click();
        QVERIFY(b->cola.temas().isEmpty());
        QVERIFY(m_cola->vacio()->isVisible());
        QVERIFY(!m_cola->vaciar()->isVisible());
        QVERIFY(!m_cola->mixNow()->isVisible());
    }

    // Tracks dropped on the tab's background go to the end; one already queued stays where it is.
    void soltarAlFondo()
    {
        const QList<Tema> l = llenar(2);
        crearCola();
        const Tema nuevo = pool(QStringLiteral("z"));
        b->banco.enDisco(nuevo);
        // The drag events only point at the data and do not own it, so it is held here until both
        // have been delivered.
        std::unique_ptr<QMimeData> d(b->arrastre.proveedor(nuevo));
        const QPoint p(m_cola->width() / 2, m_cola->height() - 10);
        // The enter event goes before the drop, as in a real drag, so the tab gets the same
        // sequence it would from the user.
        QDragEnterEvent entra(p, Qt::CopyAction, d.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_cola.get(), &entra);
        QDropEvent suelta(p, Qt::CopyAction, d.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_cola.get(), &suelta);
        QTRY_COMPARE(claves(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("z")}));
        std::unique_ptr<QMimeData> otra(b->arrastre.proveedor(l.first()));
        QDragEnterEvent entra2(p, Qt::CopyAction, otra.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_cola.get(), &entra2);
        QDropEvent suelta2(p, Qt::CopyAction, otra.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_cola.get(), &suelta2);
        // The note is waited for first because it proves the second drop was handled. The order a,
        // b, z was already true before that drop, so checking it alone would pass too early.
        QTRY_VERIFY(m_notas->notas.contains(QStringLiteral("«Tema a» ya está en la cola.")));
        QCOMPARE(claves(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("z")}));
    }
};

QTEST_MAIN(TstSideView)
#include "tst_sideview.moc"
