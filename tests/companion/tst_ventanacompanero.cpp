/*
 * Drives the companion window as a user would and checks what it shows, what it stores and what it
 * asks of the fake service. Before each test init builds a fresh environment from the temporary
 * home up to the account and catalogue, and cleanup takes it down in reverse. A test then sets
 * canned tracks, settings or the requests pane as it needs, calls ventana(), and waits for the
 * window to be exposed. Network replies and bridge changes arrive through the event loop, so
 * checks on them retry with the QTRY macros, while direct effects of a click are compared at once.
 */
#include "app/claves.h"
#include "app/cuenta.h"
#include "catalogue/catalogo.h"
#include "companion/columna/columnacompa.h"
#include "companion/columna/listacompacta.h"
#include "companion/columna/minireproductor.h"
#include "companion/columna/ventanacompanero.h"
#include "companion/modo.h"
#include "platform/procesos.h"
#include "player/banco_reproductor.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "support/ventanas_falsas.h"
#include "app/llavero.h"
#include "ui/apariencia.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"
#include "vdj/library/mivirtualdj.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Both the canned reply in pool() and the look-ups of the last request use this path, so the two
// stay in step.
const QString kTracks = QStringLiteral("/wp-json/vrln/v1/vdj/tracks");

// The requests pane as the requests part would lend it: open or not as the test says, and the
// search action the column handed it.
class PeticionesFalsas final : public PeticionesColumna
{
public:
    // Changing this flag alone tells nobody: abiertoChanged has to be emitted afterwards, as
    // divisor() does.
    bool abiertas = true;
    // Empty until crearPanel runs, and not cleared between tests, so call it only once the current
    // test has built its window with the pane connected.
    std::function<void(const PeticionBuscada&)> buscar;
    bool abierto() const override { return abiertas; }
    QWidget* crearPanel(std::function<void(const PeticionBuscada&)> b) override
    {
        buscar = std::move(b);
        return new QLabel(QStringLiteral("Peticiones"));
    }
};

} // namespace

// The companion view over the real controller and bridge, against the fake service.
class TstVentanaCompanero : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<VentanasFalsas> m_ventanas;
    std::unique_ptr<SecretosMemoria> m_secretos;
    std::unique_ptr<BancoReproductor> m_banco;
    // These three are plain pointers to what programa.crear returns inside m_banco. init sets them
    // again for each test; use them only between init and cleanup, and do not delete them.
    plataforma::Procesos* m_procesos = nullptr;
    PuenteVDJ* m_puente = nullptr;
    Modo* m_modo = nullptr;
    std::unique_ptr<Cuenta> m_cuenta;
    std::unique_ptr<Catalogo> m_cat;
    std::unique_ptr<MiVirtualDJ> m_biblioteca;
    std::unique_ptr<VecinosCompanero> m_vecinos;
    // Lives as long as the test object, unlike m_vecinos, which is rebuilt for each test. A test
    // that wants the pane must therefore connect it again, and init must put its flag back.
    PeticionesFalsas m_pet;

    // Builds and shows the window over the objects init made, so it cannot be called before init
    // has finished. The caller owns the result; held in a local of the test, it is destroyed
    // before cleanup resets the objects it was built on. With ostrial true it opens the edition
    // the ostrial test covers.
    std::unique_ptr<VentanaCompanero> ventana(bool ostrial = false)
    {
        ModelosCompacta filas;
        filas.fila = {&m_banco->rep, &m_banco->dl, &m_banco->nucleo.seleccion, &*m_banco->pre, &m_banco->nucleo.red,
                      &m_banco->nucleo.estado, nullptr};
        filas.hacia.rep = &m_banco->rep;
        filas.hacia.p = m_puente;
        VentanaCompanero::Modelos m{*m_modo, *m_puente, m_banco->nucleo.preferencias, *m_cat, *m_biblioteca, *m_cuenta,
                                    ostrial, *m_vecinos,
                                    [] {
                                        // A plain label takes the place of the queue, since these
                                        // tests only ask whether it is visible. The minimum height
                                        // gives it room in the layout.
                                        auto* cola = new QLabel(QStringLiteral("Cola de VirtualDJ"));
                                        cola->setObjectName(QStringLiteral("cola"));
                                        cola->setMinimumHeight(60);
                                        return cola;
                                    },
                                    [this] { return new MiniReproductor(m_banco->rep, m_banco->tiempo, m_banco->nucleo.nav); },
                                    filas};
        auto v = std::make_unique<VentanaCompanero>(m);
        v->resize(400, 700);
        v->show();
        return v;
    }

    // Sets the reply by method and path alone, so a search gets the same tracks as the hot list;
    // tests of a search look at the query that was sent, not at the rows. Call it before ventana()
    // to replace the three tracks init leaves, as textosVacios does with an empty list.
    void pool(const QJsonArray& lista)
    {
        m_servicio.ruta(QStringLiteral("GET"), kTracks,
                        RespuestaFalsa::crudo(QJsonDocument(QJsonObject{{QStringLiteral("tracks"), lista}}).toJson()));
    }
    static QJsonObject pista(const QString& id, const QString& titulo)
    {
        return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("title"), titulo},
                           {QStringLiteral("artist"), QString(QStringLiteral("Artista ") + id)}, {QStringLiteral("bpm"), 124},
                           {QStringLiteral("duration"), 230}};
    }

private Q_SLOTS:
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        QVERIFY(prueba::arrancarServicio(m_servicio, {"VRLNServicio", "VRLNMusica"}));
    }

    void init()
    {
        // Points the service addresses at the fake server before the account and catalogue exist.
        prueba::apuntar(m_servicio.url(), {"VRLNServicio", "VRLNMusica"});
        m_hogar = std::make_unique<HogarTemporal>();
        m_ventanas = std::make_unique<VentanasFalsas>();
        m_secretos = std::make_unique<SecretosMemoria>();
        // The saved session goes in before Cuenta is built further down, where init waits for
        // dentro() to become true.
        m_secretos->poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        m_banco = std::make_unique<BancoReproductor>(true);
        Programa& programa = m_banco->nucleo.programa;
        m_procesos = &programa.crear<plataforma::Procesos>();
        // VirtualDJ is set as not running before the bridge starts, so each test begins
        // disconnected; virtualDJCorre turns it on later.
        m_procesos->simular(PuenteVDJ::bundle, false);
        auto& vivo = programa.crear<VivoVDJ>();
        m_puente = &programa.crear<PuenteVDJ>(vivo, *m_procesos, m_banco->nucleo.avisos);
        m_puente->arrancar();
        m_modo = &programa.crear<Modo>(*m_puente, m_banco->rep, m_banco->nucleo.nav, m_banco->nucleo.estado,
                                       m_banco->nucleo.preferencias);
        m_banco->nucleo.red.alCambiarRuta(true);
        m_cuenta = std::make_unique<Cuenta>();
        // On a timeout this macro returns from init, leaving the later members null. Qt Test then
        // skips the test function, and cleanup can still reset null pointers without effect.
        QTRY_VERIFY(m_cuenta->dentro());
        m_cat = std::make_unique<Catalogo>(*m_cuenta, m_banco->nucleo.nav, m_banco->dl);
        m_biblioteca = std::make_unique<MiVirtualDJ>();
        m_vecinos = std::make_unique<VecinosCompanero>();
        // divisor() leaves the shared pane closed, so it is opened again here.
        m_pet.abiertas = true;
        pool({pista(QStringLiteral("1"), QStringLiteral("Luna Llena")), pista(QStringLiteral("2"), QStringLiteral("Sol de Verano")),
              pista(QStringLiteral("3"), QStringLiteral("Noche Larga"))});
    }
    // The order is the exact reverse of init. The catalogue was built from the account and from
    // parts of m_banco, so it goes before both, and the temporary home goes last.
    void cleanup()
    {
        m_vecinos.reset();
        m_biblioteca.reset();
        m_cat.reset();
        m_cuenta.reset();
        m_banco.reset();
        m_secretos.reset();
        m_ventanas.reset();
        m_hogar.reset();
    }

    void columnaConHot()
    {
        auto v = ventana();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        QVERIFY(v->minimumSizeHint().width() >= 320);
        QVERIFY(v->minimumSizeHint().height() >= 420);
        QTRY_COMPARE(v->lista()->temas().size(), 3);
        // The rows can be in place before the spinner stops, so this is a separate wait.
        QTRY_VERIFY(!v->girando());
        // FullyDecoded turns an escaped %40 back into @, so the comparison does not depend on how
        // the query was encoded.
        QCOMPARE(m_servicio.ultima(kTracks).consulta.queryItemValue(QStringLiteral("genero"), QUrl::FullyDecoded),
                 QStringLiteral("@hot"));
        QCOMPARE(v->buscador()->placeholderText(), QStringLiteral("Buscar en Pool, Fonarium y Cinarium"));
        QVERIFY(v->buscador()->hasFocus());
        QVERIFY(v->pestanas().at(0)->isChecked());
        // Not connected: the mini player shows, the hint says a double click plays here.
        QVERIFY(v->mini()->isVisibleTo(v.get()));
        QVERIFY(!v->cola()->isVisibleTo(v.get()));
        QCOMPARE(v->pista(), QStringLiteral("Doble clic toca · ↓ baja · ⋮⋮ arrastra al deck"));
        QVERIFY(!v->botonLimpiar()->isVisibleTo(v.get()));
        prueba::captura(*v, QStringLiteral("companero-hot.png"));

        // The pin flips the setting that Modo applies.
        const bool antes = m_modo->encima();
        QTest::mouseClick(v->botonEncima(), Qt::LeftButton);
        QCOMPARE(m_modo->encima(), !antes);
        QCOMPARE(v->botonEncima()->toolTip(), antes ? QStringLiteral("Siempre encima: no") : QStringLiteral("Siempre encima: sí"));
    }

    // Walks through the three empty texts: a hot list with no tracks, the search tab with nothing
    // typed, and a search with no results.
    void textosVacios()
    {
        pool({});
        auto v = ventana();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        QTRY_COMPARE(v->textoVacio(), QStringLiteral("Nada por aquí."));
        // Enter on an empty field still moves from the hot list to the search tab.
        QTest::keyClick(v->buscador(), Qt::Key_Return);
        QCOMPARE(v->modelo().vista(), ColumnaCompa::Vista::buscar);
        QTRY_COMPARE(v->textoVacio(), QStringLiteral("Escribe arriba y dale Enter."));
        prueba::captura(*v, QStringLiteral("companero-vacio-enter.png"));
        // The first letter shows the clear button without moving the field or the list.
        const auto lugar = [&v](QWidget* w) { return QRect(w->mapTo(v.get(), QPoint()), w->size()); };
        // Both rectangles are taken in window coordinates while the field is empty and the clear
        // button hidden, to compare after typing.
        const QRect campo = lugar(v->buscador());
        const QRect lista = lugar(v->lista());
        QTest::keyClicks(v->buscador(), QStringLiteral(" x "));
        QVERIFY(v->botonLimpiar()->isVisibleTo(v.get()));
        // Lets a pending layout run first; without it the old geometry could be read and a shift
        // missed.
        QCoreApplication::processEvents();
        QCOMPARE(lugar(v->buscador()), campo);
        QCOMPARE(lugar(v->lista()), lista);
        // The message quotes the text as typed, with the spaces around the x kept.
        QTRY_COMPARE(v->textoVacio(), QStringLiteral("Nada con “ x ”."));
        prueba::captura(*v, QStringLiteral("companero-vacio-texto.png"));
        // Clearing also leaves the search tab and goes back to the hot list.
        QTest::mouseClick(v->botonLimpiar(), Qt::LeftButton);
        QCOMPARE(v->buscador()->text(), QString());
        QCOMPARE(v->modelo().vista(), ColumnaCompa::Vista::hot);
        QVERIFY(!v->botonLimpiar()->isVisibleTo(v.get()));
    }

    void ostrial()
    {
        auto v = ventana(true);
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        QCOMPARE(v->buscador()->placeholderText(), QStringLiteral("Busca en tu música"));
        for (QToolButton* b : v->pestanas())
            QVERIFY(!b->isVisibleTo(v.get()));
        // With the tabs hidden, this edition opens straight on the search view.
        QCOMPARE(v->modelo().vista(), ColumnaCompa::Vista::buscar);
        // The requests never show in this edition.
        QVERIFY(!v->divisor()->isVisibleTo(v.get()));
        QTRY_VERIFY(!v->girando());
        prueba::captura(*v, QStringLiteral("companero-ostrial.png"));
    }

    void virtualDJCorre()
    {
        auto v = ventana();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        m_procesos->simular(PuenteVDJ::bundle, true);
        // The bridge learns of the process change by itself, so the test waits for it before
        // looking at the queue.
        QTRY_VERIFY(m_puente->abierto());
        // Running but the plugin not answering: the queue and the mini player both show.
        QVERIFY(v->cola()->isVisibleTo(v.get()));
        QVERIFY(v->mini()->isVisibleTo(v.get()));
        QCOMPARE(v->pista(), QStringLiteral("Doble clic toca · ↓ baja · ⋮⋮ arrastra al deck"));
        QTRY_COMPARE(v->lista()->temas().size(), 3);
        prueba::captura(*v, QStringLiteral("companero-vdj.png"));
        m_procesos->simular(PuenteVDJ::bundle, false);
        QTRY_VERIFY(!m_puente->abierto());
        QVERIFY(!v->cola()->isVisibleTo(v.get()));
    }

    // Drags of the bar and what they store; a stored value below the floor still shows 120.
    // Searching from a request in the pane: the text the column searches, on the search tab, and
    // what reaches the service.
    void buscarPeticion_data()
    {
        // The first four columns make up the request; texto is the search expected from it.
        QTest::addColumn<bool>("karaoke");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("cancion");
        QTest::addColumn<QString>("texto");
        // Title and artist win over the free text: "amapola porfa" is dropped and the search
        // becomes "karaoke Amapola Ana Gabriel".
        QTest::newRow("karaoke con título y artista")
            << true << QStringLiteral("Amapola") << QStringLiteral("Ana Gabriel") << QStringLiteral("amapola porfa")
            << QStringLiteral("karaoke Amapola Ana Gabriel");
        // The word is found whatever its case, so "Bamboleo KARAOKE" gets no second "karaoke" in
        // front, while plain "Bamboleo" in the last row does.
        QTest::newRow("karaoke a mano que ya lo dice") << true << QString() << QString()
                                                       << QStringLiteral("Bamboleo KARAOKE") << QStringLiteral("Bamboleo KARAOKE");
        QTest::newRow("música sin artista") << false << QStringLiteral("Tusa") << QString() << QStringLiteral("tusa")
                                            << QStringLiteral("Tusa");
        // A raw & would end the q value in a query string; the full text must come back from the
        // service's side.
        QTest::newRow("música a mano") << false << QString() << QString() << QStringLiteral("la de la playa & sol")
                                       << QStringLiteral("la de la playa & sol");
        QTest::newRow("karaoke a mano") << true << QString() << QString() << QStringLiteral("Bamboleo")
                                        << QStringLiteral("karaoke Bamboleo");
    }
    void buscarPeticion()
    {
        QFETCH(bool, karaoke);
        QFETCH(QString, titulo);
        QFETCH(QString, artista);
        QFETCH(QString, cancion);
        QFETCH(QString, texto);
        // Connected before the window is built, because the window is what calls crearPanel and
        // hands over the search action.
        m_vecinos->peticiones.conectar(&m_pet);
        auto v = ventana();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        QTRY_COMPARE(v->lista()->temas().size(), 3);
        // Calling an empty std::function throws, so this check comes first.
        QVERIFY(m_pet.buscar);
        m_pet.buscar(PeticionBuscada{karaoke, titulo, artista, cancion});
        QCOMPARE(VentanaCompanero::textoBusqueda(PeticionBuscada{karaoke, titulo, artista, cancion}), texto);
        QCOMPARE(v->buscador()->text(), texto);
        QCOMPARE(v->modelo().vista(), ColumnaCompa::Vista::buscar);
        QVERIFY(v->pestanas().at(2)->isChecked());
        QTRY_COMPARE(m_servicio.ultima(kTracks).consulta.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), texto);
    }

    // Columns: the stored height, the drag in pixels (negative is up), the height stored
    // afterwards and the height shown. Dragging up enlarges the pane: 260 with -50 gives 310. A
    // drag of -1000 would give 1260 but stops at 700, and one of +1000 stops at the floor of 120.
    // In the last row there is no drag, so 50 stays stored although 120 is shown.
    void divisor_data()
    {
        QTest::addColumn<double>("guardado");
        QTest::addColumn<int>("arrastre");
        QTest::addColumn<double>("queda");
        QTest::addColumn<int>("alto");
        QTest::newRow("50 arriba") << 260.0 << -50 << 310.0 << 310;
        QTest::newRow("1000 arriba") << 260.0 << -1000 << 700.0 << 700;
        QTest::newRow("muy abajo") << 260.0 << 1000 << 120.0 << 120;
        QTest::newRow("guardado bajo") << 50.0 << 0 << 50.0 << 120;
    }
    void divisor()
    {
        QFETCH(double, guardado);
        QFETCH(int, arrastre);
        m_banco->nucleo.preferencias.fijar(claves::companeroPeticionesAlto, guardado);
        m_vecinos->peticiones.conectar(&m_pet);
        auto v = ventana();
        // Taller than the 700 ventana() gives, because one row expects the pane alone to reach
        // 700.
        v->resize(400, 1400);
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        QVERIFY(v->divisor()->isVisibleTo(v.get()));
        QVERIFY(v->panelPeticiones()->isVisibleTo(v.get()));
        // A zero drag sends no mouse events at all, so the stored value is tested untouched.
        if (arrastre != 0) {
            DivisorPeticiones* d = v->divisor();
            const QPoint c = d->rect().center();
            QTest::mousePress(d, Qt::LeftButton, {}, c);
            // Built by hand to look like a real drag: no button caused the move, but the left one
            // is held, and the global position matches the local one.
            QMouseEvent mover(QEvent::MouseMove, QPointF(c + QPoint(0, arrastre)), d->mapToGlobal(QPointF(c + QPoint(0, arrastre))),
                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(d, &mover);
            QTest::mouseRelease(d, Qt::LeftButton, {}, c + QPoint(0, arrastre));
        }
        // QTEST compares with the named data column of the current row, which is why queda and
        // alto are not fetched above.
        QTEST(m_banco->nucleo.preferencias.valor(claves::companeroPeticionesAlto), "queda");
        QTEST(v->panelPeticiones()->height(), "alto");
        // The flag changes before the signal, since a directly connected slot runs inside the emit
        // and would read the old state otherwise.
        m_pet.abiertas = false;
        Q_EMIT m_pet.abiertoChanged();
        QVERIFY(!v->divisor()->isVisibleTo(v.get()));
        QVERIFY(!v->panelPeticiones()->isVisibleTo(v.get()));
    }
};

VRLN_TEST_MAIN(TstVentanaCompanero)
#include "tst_ventanacompanero.moc"
