/*
 * Drives the library browser of the set builder from reading a library to the filtered list, its
 * menus, the detail panel, playback, dragging and set membership. Loads are asynchronous and
 * counted by the view: asentada first waits out the refresh that showing the view starts, then a
 * test notes cargas, acts, and uses cargadas to wait for an exact number of new loads. Dragging
 * and revealing a file go to fakes that record the request. The fixtures are built and destroyed
 * around each data row, the later ones depending on the earlier.
 */
#include "banco_biblioteca.h"
#include "app/claves.h"
#include "app/seleccion.h"
#include "sets/vistas/barrasigmix.h"
#include "sets/vistas/botonsigmix.h"
#include "sets/vistas/cuerposigmix.h"
#include "sets/vistas/filapistasigmix.h"
#include "sets/vistas/medidorsigmix.h"
#include "sets/vistas/panelpistasigmix.h"
#include "sets/vistas/piesigmix.h"
#include "sets/vistas/vistabibliotecasigmix.h"
#include "support/captura.h"
#include "support/escritorio_falso.h"
#include "support/gestos_falsos.h"
#include "support/menus.h"
#include "support/plazos.h"
#include "ui/apariencia.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

// The set builder's library browser: its loads and filters, texts, rows, menu and detail panel.
class TstVistaBibliotecaSigmix : public QObject
{
    Q_OBJECT
    std::unique_ptr<BancoSets> m_b;
    // Built from the sets bench, so it has to be created after m_b and released before it.
    std::unique_ptr<BancoBiblioteca> m_bib;
    // Records the drags that the view starts, so the test can read their contents; a real drag
    // would run its own loop and wait for the mouse.
    std::unique_ptr<GestosFalsos> m_gestos;
    // Records the paths the view asks to reveal instead of opening a file manager.
    std::unique_ptr<EscritorioFalso> m_escritorio;

    BancoSets& b() { return *m_b; }
    BancoBiblioteca& bib() { return *m_bib; }

    // Showing the view starts a refresh, so a test that counts loads must call asentada before
    // noting its baseline. The caller owns the view, and as a local it is destroyed before cleanup
    // releases the models it uses.
    std::unique_ptr<VistaBibliotecaSigmix> vista()
    {
        auto v = std::make_unique<VistaBibliotecaSigmix>(bib().modelos());
        // Row rectangles, visible widgets and the scroll range depend on the size, so it is fixed
        // for the tests that click or scroll.
        v->resize(1000, 700);
        v->show();
        return v;
    }

    // Waits until the refresh that showing the browser asks for has ended and the list is loaded
    // for it: from then on every load is the test's own.
    bool asentada(VistaBibliotecaSigmix& v)
    {
        QDeadlineTimer fin(prueba::kPlazoCuelgue);
        // All three parts are needed: right after show no refresh may have started yet, and a view
        // that has not loaded once has nothing to be compared against.
        const auto quieta = [this, &v] { return !bib().vdj.refrescando() && v.alDia() && v.cargas() >= 1; };
        while (!fin.hasExpired()) {
            // qWait keeps the event loop running, which lets the load results arrive; a plain
            // sleep would block them.
            while (!quieta() && !fin.hasExpired())
                QTest::qWait(5);
            // Still so a little later: no refresh was about to start.
            const int cargas = v.cargas();
            // If the count goes from 1 to 2 during this pause, the view was not settled and the
            // outer loop starts over.
            QTest::qWait(150);
            if (quieta() && v.cargas() == cargas)
                return true;
        }
        // Running out of time is returned, not asserted, so the QVERIFY in the calling test fails
        // and ends that test.
        return false;
    }

    // Waits until `n` loads have written their result, and no more.
    static bool cargadas(VistaBibliotecaSigmix& v, int n)
    {
        QDeadlineTimer fin(prueba::kPlazoCuelgue);
        // Leaves as soon as the count reaches n, so a load that comes later is not noticed here.
        // Tests that must rule one out wait again and compare cargas themselves.
        while (v.cargas() < n && !fin.hasExpired())
            QTest::qWait(5);
        // Equality catches both failures: too few loads when time runs out, and too many, as when
        // 4 are counted where 3 were expected.
        return v.cargas() == n;
    }

    // Returns the stored titles in list order, with any bracketed suffix that the panel would
    // leave out.
    QStringList titulos(const VistaBibliotecaSigmix& v)
    {
        QStringList r;
        for (const PistaVDJ& p : v.pistas())
            r << p.titulo;
        return r;
    }

    // A small library: genres only where asked, a video, keys and tempos of every filter.
    QList<PistaVDJ> fixture(bool conGenero)
    {
        // The values are picked for the filters: 92 falls in 90–105, 127.5 and 124 in 120–135, and
        // 0 in no tested range. "Am" is 8A in another notation. The last numbers order the tracks
        // by when they were added, and not in the order written here.
        QList<PistaVDJ> r{
            bib().pista(QStringLiteral("Aurora"), 92, QStringLiteral("8A"), conGenero ? QStringLiteral("House") : QString(), 241, 1'600'000'010),
            bib().pista(QStringLiteral("Brisa"), 127.5, QStringLiteral("Am"), QString(), 200, 1'600'000'050),
            bib().pista(QStringLiteral("Calima [dQw4w9WgXcQ]"), 124, QStringLiteral("12B"), QString(), 305, 1'600'000'020),
            bib().pista(QStringLiteral("Duna"), 0, QString(), QString(), 0, 1'600'000'030),
        };
        // Leaves Duna without an artist, which the copy entry of the track menu needs in order to
        // give " - Duna".
        r[3].artista.clear();
        return r;
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    void init()
    {
        // The library bench takes the sets bench as its argument, so the order of these
        // constructions is fixed.
        m_b = std::make_unique<BancoSets>();
        QVERIFY(b().listo);
        m_bib = std::make_unique<BancoBiblioteca>(b());
        m_gestos = std::make_unique<GestosFalsos>();
        m_escritorio = std::make_unique<EscritorioFalso>();
    }
    void cleanup()
    {
        // Dialogs left by a test that stopped halfway are removed while the models they may use
        // still exist.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                delete w;
        // Released in the reverse order of init; the library bench must go before the sets bench
        // it was built from.
        m_escritorio.reset();
        m_gestos.reset();
        m_bib.reset();
        m_b.reset();
    }

    // --- Texts ----------------------------------------------------------------------------------

    void textoCuenta_data()
    {
        QTest::addColumn<qint64>("cuantas");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ninguna") << qint64(0) << QStringLiteral("0 pistas");
        QTest::newRow("una") << qint64(1) << QStringLiteral("1 pista");
        QTest::newRow("dos") << qint64(2) << QStringLiteral("2 pistas");
        // 400 is the most the list shows, so the plain wording still holds there; at 401 the count
        // stays true and a hint about the hidden rest is added.
        QTest::newRow("400") << qint64(400) << QStringLiteral("400 pistas");
        QTest::newRow("401") << qint64(401)
                             << QStringLiteral("401 pistas (se ven las primeras 400: busca o filtra para afinar)");
    }
    void textoCuenta()
    {
        QFETCH(qint64, cuantas);
        QFETCH(QString, texto);
        QCOMPARE(VistaBibliotecaSigmix::textoCuenta(cuantas), texto);
    }

    void textoDesconectadas_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ninguna") << qint64(0) << QString();
        QTest::newRow("una") << qint64(1) << QStringLiteral("· 1 en discos desconectados");
        // Thousands are grouped with a comma, also in the Spanish text.
        QTest::newRow("agrupadas") << qint64(1500) << QStringLiteral("· 1,500 en discos desconectados");
    }
    void textoDesconectadas()
    {
        QFETCH(qint64, n);
        QFETCH(QString, texto);
        // With nothing disconnected the function may return no value; value_or turns that into the
        // empty string of the first row.
        QCOMPARE(VistaBibliotecaSigmix::textoDesconectadas(n).value_or(QString()), texto);
    }

    void datosDelPanel_data()
    {
        QTest::addColumn<double>("bpm");
        QTest::addColumn<QString>("tono");
        QTest::addColumn<double>("duracion");
        QTest::addColumn<qint64>("energia");
        QTest::addColumn<QStringList>("datos");
        // The tempo is rounded, 127.5 to "128"; "Am" is shown on the wheel as "8A"; and 245
        // seconds become 4 * 60 + 5, "4:05".
        QTest::newRow("completa") << 127.5 << QStringLiteral("Am") << 245.0 << qint64(7)
                                  << QStringList{QStringLiteral("128"), QStringLiteral("8A"), QStringLiteral("4:05"),
                                                 QStringLiteral("7")};
        // Zero and an empty key stand for unknown, and the panel shows a dash instead of the
        // number.
        QTest::newRow("sin nada") << 0.0 << QString() << 0.0 << qint64(0)
                                  << QStringList{QStringLiteral("–"), QStringLiteral("–"), QStringLiteral("–"),
                                                 QStringLiteral("–")};
    }
    void datosDelPanel()
    {
        QFETCH(double, bpm);
        QFETCH(QString, tono);
        QFETCH(double, duracion);
        QFETCH(qint64, energia);
        QFETCH(QStringList, datos);
        PistaVDJ p;
        p.bpm = bpm;
        p.tono = tono;
        p.duracion = duracion;
        p.energia = energia;
        QCOMPARE(PanelPistaSigmix::datos(p), datos);
        // The row rounds tempo like the panel but leaves an unknown one blank, where the panel
        // puts a dash.
        QCOMPARE(FilaPistaSigmix::textoBpm(bpm), bpm > 0 ? datos.first() : QString());
    }

    void subtituloYCopia_data()
    {
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("genero");
        QTest::addColumn<QString>("subtitulo");
        QTest::addColumn<QString>("copia");
        QTest::newRow("los dos") << QStringLiteral("Ana") << QStringLiteral("House") << QStringLiteral("Ana · House")
                                 << QStringLiteral("Ana - Calima [dQw4w9WgXcQ]");
        // The subtitle skips an empty part together with its separator. The copied text keeps " -
        // " even without an artist, and keeps the bracketed suffix of the title.
        QTest::newRow("sin artista") << QString() << QStringLiteral("House") << QStringLiteral("House")
                                     << QStringLiteral(" - Calima [dQw4w9WgXcQ]");
        QTest::newRow("nada") << QString() << QString() << QString() << QStringLiteral(" - Calima [dQw4w9WgXcQ]");
    }
    void subtituloYCopia()
    {
        QFETCH(QString, artista);
        QFETCH(QString, genero);
        QFETCH(QString, subtitulo);
        QFETCH(QString, copia);
        PistaVDJ p;
        p.titulo = QStringLiteral("Calima [dQw4w9WgXcQ]");
        p.artista = artista;
        p.genero = genero;
        QCOMPARE(PanelPistaSigmix::subtitulo(p), subtitulo);
        QCOMPARE(MenuPistaSigmix::copiado(p), copia);
    }

    // --- Loading ----------------------------------------------------------------------------------

    void primeraVezYAjustesDesconocidos()
    {
        // Stored before the view exists, so that it starts from values it does not know. The view
        // must fall back to artist order and no type filter.
        Preferencias::shared().fijar(claves::sigmixOrden, QStringLiteral("rareza"));
        Preferencias::shared().fijar(claves::sigmixTipo, QStringLiteral("karaoke"));
        QVERIFY(bib().leer(fixture(false)));
        auto v = vista();
        QVERIFY(asentada(*v));
        QCOMPARE(VistaBibliotecaSigmix::orden(), OrdenVDJ::artista);
        QCOMPARE(VistaBibliotecaSigmix::tipo(), FiltroVDJ::todo);
        QCOMPARE(v->valorMenu(QStringLiteral("Orden")), QStringLiteral("Artista"));
        QCOMPARE(v->valorMenu(QStringLiteral("Tipo")), QStringLiteral("Todo"));
        QCOMPARE(v->valorMenu(QStringLiteral("BPM")), QStringLiteral("todos"));
        QCOMPARE(v->valorMenu(QStringLiteral("Key")), QStringLiteral("todas"));
        QCOMPARE(v->valorMenu(QStringLiteral("Energía")), QStringLiteral("todas"));
        // A default, or a fallback to one, must not look like a filter the user has chosen.
        for (const QString& m : {QStringLiteral("Tipo"), QStringLiteral("BPM"), QStringLiteral("Key"),
                                 QStringLiteral("Energía"), QStringLiteral("Orden")})
            QVERIFY2(!v->menuActivo(m), qPrintable(m));
        QCOMPARE(v->pistas().size(), qsizetype(4));
        // Not rewritten.
        QCOMPARE(Preferencias::shared().valor(claves::sigmixOrden), QStringLiteral("rareza"));
        QCOMPARE(Preferencias::shared().valor(claves::sigmixTipo), QStringLiteral("karaoke"));
        QVERIFY(!v->sinBiblioteca());
        QCOMPARE(v->textoPie(), QStringLiteral("4 pistas"));
    }

    void menusYSusValores_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("activo");
        QTest::addColumn<QStringList>("quedan");
        // The tracks have no measured energy to sort by here, so the empty list means the order is
        // not checked; the test body handles this case.
        QTest::newRow("energía de más a menos") << QStringLiteral("Orden") << QStringLiteral("Energía (de más a menos)")
                                                << QStringLiteral("Energía") << false << QStringList();
        // Newest first by the added time: 50 for Brisa, 30 for Duna, 20 for Calima and 10 for
        // Aurora, counting from the common base.
        QTest::newRow("recientes") << QStringLiteral("Orden") << QStringLiteral("Recién añadidas")
                                   << QStringLiteral("Recientes") << false
                                   << QStringList{QStringLiteral("Brisa"), QStringLiteral("Duna"),
                                                  QStringLiteral("Calima [dQw4w9WgXcQ]"), QStringLiteral("Aurora")};
        // Aurora is stored as "8A" and Brisa as "Am"; the filter has to compare the key itself and
        // not its spelling to find both.
        QTest::newRow("key 8A también en otra notación") << QStringLiteral("Key") << QStringLiteral("8A") << QStringLiteral("8A")
                                                       << true << QStringList{QStringLiteral("Aurora"), QStringLiteral("Brisa")};
        QTest::newRow("key 12B") << QStringLiteral("Key") << QStringLiteral("12B") << QStringLiteral("12B") << true
                                 << QStringList{QStringLiteral("Calima [dQw4w9WgXcQ]")};
        QTest::newRow("bpm 90–105") << QStringLiteral("BPM") << QStringLiteral("90–105") << QStringLiteral("90–105") << true
                                    << QStringList{QStringLiteral("Aurora")};
        // Takes 127.5 and 124. Duna's tempo of 0 counts as unknown and is left out.
        QTest::newRow("bpm 120–135") << QStringLiteral("BPM") << QStringLiteral("120–135") << QStringLiteral("120–135")
                                     << true << QStringList{QStringLiteral("Brisa"), QStringLiteral("Calima [dQw4w9WgXcQ]")};
        QTest::newRow("video") << QStringLiteral("Tipo") << QStringLiteral("Video") << QStringLiteral("Video") << true
                               << QStringList();
    }
    void menusYSusValores()
    {
        QFETCH(QString, menu);
        QFETCH(QString, entrada);
        QFETCH(QString, valor);
        QFETCH(bool, activo);
        QFETCH(QStringList, quedan);
        QVERIFY(bib().leer(fixture(false)));
        auto v = vista();
        QVERIFY(asentada(*v));
        // Settling may take more than one load, so later counts are relative to this value.
        const int n0 = v->cargas();
        QAction* a = prueba::accion(*v->menu(menu), entrada);
        QVERIFY(a);
        a->trigger();
        // Read before waiting for the load: the menu shows its new value at once, while the list
        // follows later.
        QCOMPARE(v->valorMenu(menu), valor);
        QCOMPARE(v->menuActivo(menu), activo);
        QVERIFY(cargadas(*v, n0 + 1));
        // An empty expectation has two meanings. For a filter it says that no track remains; for
        // the order menu it says that the sequence is not checked.
        if (!quedan.isEmpty() || menu != QStringLiteral("Orden"))
            QCOMPARE(titulos(*v), quedan);
        // The key filter is also undone through the menu, to show that "Todas" clears the stored
        // key and not just the label.
        if (menu == QStringLiteral("Key")) {
            QCOMPARE(v->fKey(), entrada);
            prueba::accion(*v->menu(menu), QStringLiteral("Todas"))->trigger();
            QVERIFY(v->fKey().isEmpty());
            QVERIFY(!v->menuActivo(menu));
        }
        // The order is saved under a fixed code, not under the translated label, so it can be read
        // back in either language.
        if (menu == QStringLiteral("Orden"))
            QCOMPARE(Preferencias::shared().valor(claves::sigmixOrden),
                     entrada == QStringLiteral("Recién añadidas") ? QStringLiteral("recientes") : QStringLiteral("energia"));
    }

    void menusCompletos()
    {
        // No library is read: the menus are complete from the start and do not depend on the
        // tracks.
        auto v = vista();
        QCOMPARE(prueba::textos(*v->menu(QStringLiteral("Tipo"))),
                 (QStringList{QStringLiteral("Todo"), QStringLiteral("Audio"), QStringLiteral("Video")}));
        QCOMPARE(prueba::textos(*v->menu(QStringLiteral("Energía"))),
                 (QStringList{QStringLiteral("Todas"), QStringLiteral("1–3 · baja"), QStringLiteral("4–6 · media"),
                              QStringLiteral("7–8 · alta"), QStringLiteral("9–10 · tope")}));
        QCOMPARE(prueba::textos(*v->menu(QStringLiteral("BPM"))),
                 (QStringList{QStringLiteral("Todos"), QStringLiteral("< 90"), QStringLiteral("90–105"),
                              QStringLiteral("105–120"), QStringLiteral("120–135"), QStringLiteral("135 +")}));
        const QStringList keys = prueba::textos(*v->menu(QStringLiteral("Key")));
        // One entry for no filter plus 12 wheel positions in two letters: 1 + 12 * 2 = 25.
        QCOMPARE(keys.size(), 25);
        QCOMPARE(keys.mid(0, 3), (QStringList{QStringLiteral("Todas"), QStringLiteral("1A"), QStringLiteral("1B")}));
        QCOMPARE(keys.last(), QStringLiteral("12B"));
        QCOMPARE(prueba::textos(*v->menu(QStringLiteral("Orden"))),
                 (QStringList{QStringLiteral("Artista"), QStringLiteral("Título"), QStringLiteral("BPM"),
                              QStringLiteral("Energía (de más a menos)"), QStringLiteral("Recién añadidas")}));
    }

    void busquedaEsperaYLaUltimaGana()
    {
        QVERIFY(bib().leer(fixture(false)));
        auto v = vista();
        QVERIFY(asentada(*v));
        const int n0 = v->cargas();
        // Typing: one load, after the pause, for the last text.
        QTest::keyClicks(v->campo(), QStringLiteral("Bri"));
        // The text is taken at once but the load is delayed, so q already has the three letters
        // while cargas is unchanged.
        QCOMPARE(v->q(), QStringLiteral("Bri"));
        QVERIFY(v->botonLimpiar()->isVisible());
        QCOMPARE(v->cargas(), n0);
        QVERIFY(cargadas(*v, n0 + 1));
        QCOMPARE(titulos(*v), QStringList{QStringLiteral("Brisa")});
        // Long enough for a late load from "B" or "Br" to show up; three keystrokes must end in a
        // single load.
        QTest::qWait(300);
        QCOMPARE(v->cargas(), n0 + 1);
        // Typing then clearing at once: the cleared list loads without the wait; the typed one never writes.
        QTest::keyClicks(v->campo(), QStringLiteral("x"));
        // Clicked while the load for "x" is still waiting. Clearing must cancel it, otherwise its
        // result could arrive after the full list and replace it.
        v->botonLimpiar()->click();
        QVERIFY(v->q().isEmpty());
        QVERIFY(!v->botonLimpiar()->isVisible());
        QVERIFY(cargadas(*v, n0 + 2));
        QTest::qWait(300);
        // Two loads in total since the start: one for "Bri" and one for the cleared field. A third
        // would be the abandoned "x".
        QCOMPARE(v->cargas(), n0 + 2);
        QCOMPARE(v->pistas().size(), qsizetype(4));
    }

    void cuatrocientasYUnaMas_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("pie");
        QTest::newRow("400") << 400 << QStringLiteral("400 pistas");
        QTest::newRow("401") << 401 << QStringLiteral("401 pistas (se ven las primeras 400: busca o filtra para afinar)");
    }
    void cuatrocientasYUnaMas()
    {
        QFETCH(int, n);
        QFETCH(QString, pie);
        QList<PistaVDJ> pistas;
        // Numbers are padded to three digits, as in "Tema 007", so that text order and numeric
        // order agree.
        for (int i = 0; i < n; ++i)
            pistas << bib().pista(QStringLiteral("Tema %1").arg(i, 3, 10, QLatin1Char('0')), 100 + i % 40);
        QVERIFY(bib().leer(pistas));
        auto v = vista();
        QVERIFY(asentada(*v));
        QCOMPARE(v->pistas().size(), qsizetype(400));
        // cuantas is the number of matches, while pistas and the model stop at 400; the footer
        // needs the former to say that some are hidden.
        QCOMPARE(v->cuantas(), qint64(n));
        QCOMPARE(v->textoPie(), pie);
        QCOMPARE(v->lista()->model()->rowCount(), 400);
    }

    void columnaGenero_data()
    {
        // One track with a genre is enough to bring in the column; with none it would be an empty
        // strip.
        QTest::addColumn<bool>("conGenero");
        QTest::newRow("ninguna tiene") << false;
        QTest::newRow("una tiene") << true;
    }
    void columnaGenero()
    {
        QFETCH(bool, conGenero);
        QVERIFY(bib().leer(fixture(conGenero)));
        auto v = vista();
        QVERIFY(asentada(*v));
        QCOMPARE(v->muestraGenero(), conGenero);
        // The view and the row model each hold this flag, and the rows would be drawn wrongly if
        // they disagreed.
        QCOMPARE(v->lista()->modelo()->conGenero(), conGenero);
    }

    void sinBibliotecaPrimeroLeyendo()
    {
        auto v = vista();
        // Before the first read has ended, an absent library cannot be told from a slow one, so
        // the view says that it is reading and does not offer the folder button yet.
        QVERIFY(!v->sinBiblioteca());
        QCOMPARE(v->textoVacio(), std::optional<QString>(QStringLiteral("Leyendo tu biblioteca…")));
        // Nothing was read in this test, so the refresh ends without a library and the view
        // changes to the folder prompt.
        QTRY_VERIFY(v->sinBiblioteca());
        QVERIFY(v->botonEscoger()->isVisible());
        QCOMPARE(v->botonEscoger()->text(), QStringLiteral("Escoger la carpeta de VirtualDJ…"));
        QVERIFY(!v->lista()->isVisible());
        // A library read afterwards brings the list back.
        QVERIFY(bib().leer(fixture(false)));
        // The view learns of the new library through the event loop, and the tracks arrive in a
        // later load, so both are waited for.
        QTRY_VERIFY(!v->sinBiblioteca());
        QTRY_COMPARE(v->pistas().size(), qsizetype(4));
        QVERIFY(v->lista()->isVisible());
    }

    void nadaConEsosFiltros()
    {
        QVERIFY(bib().leer(fixture(false)));
        auto v = vista();
        QVERIFY(asentada(*v));
        const int n0 = v->cargas();
        v->setQ(QStringLiteral("zzzz"));
        QVERIFY(cargadas(*v, n0 + 1));
        QVERIFY(v->pistas().isEmpty());
        // A filter that matches nothing has its own message, so the user is not sent to choose a
        // folder when the library is there.
        QCOMPARE(v->textoVacio(), std::optional<QString>(QStringLiteral("Nada con esos filtros.")));
        QVERIFY(!v->sinBiblioteca());
    }

    // --- Rows, menu and panel -------------------------------------------------------------------

    void clicEligeYDobleClicToca()
    {
        QVERIFY(bib().leer(fixture(false)));
        auto v = vista();
        QVERIFY(asentada(*v));
        ListaPistasSigmix* l = v->lista();
        // Row 1 and not row 0, so a view that simply chose the first track would fail.
        const QRect fila1 = l->visualRect(l->model()->index(1, 0));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, fila1.center());
        QVERIFY(v->elegida());
        const PistaVDJ elegida = *v->elegida();
        QCOMPARE(elegida.ruta, v->pistas().at(1).ruta);
        QVERIFY(v->panel()->isVisible());
        // The panel hides a bracketed suffix. Which track is in row 1 depends on the sort order,
        // so the expected title is worked out from the track.
        QCOMPARE(v->panel()->titulo(), elegida.titulo.contains(u'[') ? QStringLiteral("Calima") : elegida.titulo);
        // The choice is also published to the program's shared selection, where other parts can
        // read it.
        QCOMPARE(b().c.nucleo.seleccion.tema(), std::optional<Tema>(elegida.tema()));
        // A single click never plays.
        QVERIFY(!b().rep.actual());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, fila1.center());
        // Playback starts asynchronously, so the current track is waited for.
        QTRY_VERIFY(b().rep.actual());
        QCOMPARE(b().rep.actual()->clave(), elegida.tema().clave());
        // With the whole list shown, in its order.
        QList<Tema> lista;
        for (const PistaVDJ& p : v->pistas())
            lista << p.tema();
        QCOMPARE(b().rep.listaActual(), lista);
        QVERIFY(FilaPistaSigmix::marca(elegida, bib().modelos()));
        // The mark belongs to the playing row; another row has to give null, which also rules out
        // marking them all.
        QCOMPARE(FilaPistaSigmix::marca(v->pistas().at(0), bib().modelos()), nullptr);
    }

    void elegidaFiltradaSigueEnElPanel()
    {
        QVERIFY(bib().leer(fixture(false)));
        auto v = vista();
        QVERIFY(asentada(*v));
        const int n0 = v->cargas();
        v->lista()->elegir(0);
        // Title and path are copied before the filter changes, because the chosen row is about to
        // leave the list.
        const QString titulo = v->panel()->titulo();
        const QString ruta = v->elegida()->ruta;
        v->setQ(QStringLiteral("Duna"));
        QVERIFY(cargadas(*v, n0 + 1));
        QCOMPARE(titulos(*v), QStringList{QStringLiteral("Duna")});
        QVERIFY(v->panel()->isVisible());
        QCOMPARE(v->panel()->titulo(), titulo);
        // The choice is kept as a track and not as a row number, so it survives when its row
        // disappears.
        QCOMPARE(v->elegida()->ruta, ruta);
    }

    void arrastrarFuera()
    {
        QVERIFY(bib().leer(fixture(false)));
        auto v = vista();
        QVERIFY(asentada(*v));
        ListaPistasSigmix* l = v->lista();
        const QPoint desde = l->visualRect(l->model()->index(0, 0)).center();
        QTest::mousePress(l->viewport(), Qt::LeftButton, {}, desde);
        // Built by hand so that it reports the left button as held, with no button changing, as in
        // a real move during a drag. Forty pixels is well past Qt's default distance for starting
        // one.
        QMouseEvent mueve(QEvent::MouseMove, QPointF(desde + QPoint(40, 0)), l->viewport()->mapToGlobal(desde + QPoint(40, 0)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &mueve);
        // sendEvent delivers directly, so the drag is already recorded on return and no waiting is
        // needed.
        QCOMPARE(m_gestos->arrastres.size(), 1);
        // The file URL serves other programs; the extra format below carries the track for drops
        // inside this one.
        QCOMPARE(m_gestos->arrastres.first().urls, QList<QUrl>{QUrl::fromLocalFile(v->pistas().at(0).ruta)});
        QVERIFY(m_gestos->arrastres.first().formatos.contains(QStringLiteral("com.vireluna.tema")));
    }

    void menuDeLaPista()
    {
        QVERIFY(bib().leer(fixture(false)));
        auto v = vista();
        QVERIFY(asentada(*v));
        // Looked up by title because its row depends on the sort order; -1 would mean that the
        // track is missing.
        const int duna = static_cast<int>(titulos(*v).indexOf(QStringLiteral("Duna")));
        QVERIFY(duna >= 0);
        {
            // The block ends this menu before sets are created; a menu lists the sets that exist
            // when it is filled.
            QMenu menu;
            v->lista()->llenarMenu(menu, duna);
            QCOMPARE(prueba::textos(menu), (QStringList{QStringLiteral("Escuchar"), QStringLiteral("Añadir a un set"),
                                                        QStringLiteral("---"), QStringLiteral("Mostrar en la carpeta"),
                                                        QStringLiteral("Copiar «Artista - Título»")}));
            // The submenu is found by its object name, which does not change with the language.
            QMenu* anadir = menu.findChild<QMenu*>(QStringLiteral("anadirASet"));
            // No sets: only the new set, without a divider.
            QCOMPARE(prueba::textos(*anadir), QStringList{QStringLiteral("Set nuevo con este tema…")});
            prueba::accion(menu, QStringLiteral("Mostrar en la carpeta"))->trigger();
            QCOMPARE(m_escritorio->reveladas, QStringList{v->pistas().at(duna).ruta});
            prueba::accion(menu, QStringLiteral("Copiar «Artista - Título»"))->trigger();
            // Duna has no artist, so the copied text begins with the separator.
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" - Duna"));
        }
        // Returns a copy taken at creation, so the checks below ask the store again by id instead
        // of reading uno.pistas.
        const SetSigmix uno = b().sets().crear(QStringLiteral("Uno"), {});
        const SetSigmix dos = b().sets().crear(QStringLiteral("Dos & más"), {});
        QMenu menu;
        v->lista()->llenarMenu(menu, duna);
        QMenu* anadir = menu.findChild<QMenu*>(QStringLiteral("anadirASet"));
        // An ampersand in a menu text marks a shortcut key, so the set's name is doubled to "&&"
        // to be shown literally. The notice further down uses the plain name.
        QCOMPARE(prueba::textos(*anadir), (QStringList{QStringLiteral("Dos && más"), QStringLiteral("Uno"), QStringLiteral("---"),
                                                       QStringLiteral("Set nuevo con este tema…")}));
        prueba::accion(*anadir, QStringLiteral("Uno"))->trigger();
        QCOMPARE(b().sets().set(uno.id)->pistas.size(), qsizetype(1));
        QCOMPARE(b().c.nucleo.avisos.nota(), std::optional<QString>(QStringLiteral("Añadida a «Uno».")));
        // Adding the same track again keeps the count at 1 and changes the notice, so the user can
        // tell that nothing was added.
        prueba::accion(*anadir, QStringLiteral("Uno"))->trigger();
        QCOMPARE(b().sets().set(uno.id)->pistas.size(), qsizetype(1));
        QCOMPARE(b().c.nucleo.avisos.nota(), std::optional<QString>(QStringLiteral("Ya estaba en «Uno».")));
        prueba::accion(*anadir, QStringLiteral("Dos && más"))->trigger();
        QCOMPARE(b().c.nucleo.avisos.nota(), std::optional<QString>(QStringLiteral("Añadida a «Dos & más».")));
        QCOMPARE(b().sets().set(dos.id)->pistas.size(), qsizetype(1));
        // Listening plays the whole list in the program's player.
        prueba::accion(menu, QStringLiteral("Escuchar"))->trigger();
        // Playback starts from the event loop, not within the trigger.
        QTRY_VERIFY(b().rep.actual());
        QCOMPARE(b().rep.actual()->titulo, QStringLiteral("Duna"));
    }

    void recargaConservaElLugar()
    {
        // Two hundred tracks are more than the view can show at once, which gives the list
        // something to scroll.
        QList<PistaVDJ> pistas;
        for (int i = 0; i < 200; ++i)
            pistas << bib().pista(QStringLiteral("Tema %1").arg(i, 3, 10, QLatin1Char('0')), 100 + i % 40);
        QVERIFY(bib().leer(pistas));
        auto v = vista();
        QVERIFY(asentada(*v));
        v->lista()->elegir(150);
        QScrollBar* barra = v->lista()->verticalScrollBar();
        // The scroll range is known only after layout; with a maximum of 0 the middle would be 0
        // too and the test would show nothing.
        QTRY_VERIFY(barra->maximum() > 0);
        barra->setValue(barra->maximum() / 2);
        const int donde = barra->value();
        // A reset puts the bar at 0, so the starting place has to be somewhere else for a loss to
        // be noticed.
        QVERIFY(donde > 0);
        // Fresh levels for the same tracks: the rows update in place.
        QVERIFY(bib().medir(pistas));
        // The same tracks in the same order with another energy, so the model can update its rows
        // without a reset that would lose scroll and choice.
        QList<PistaVDJ> nuevas = v->pistas();
        for (PistaVDJ& p : nuevas)
            p.energia = 5;
        v->lista()->modelo()->poner(nuevas);
        QCOMPARE(barra->value(), donde);
        QCOMPARE(v->lista()->modelo()->elegida(), v->elegida()->ruta);
        // A library refresh reloads through the key, keeping the place and the choice.
        const int antes = v->cargas();
        QSignalSpy fin(&bib().vdj, &MiVirtualDJ::refrescoTerminado);
        // Changes the library so the refresh has something new to load. One track fewer leaves the
        // middle of the list reachable, so the bar can stay put.
        pistas.removeLast();
        QVERIFY(bib().leer(pistas));
        QTRY_VERIFY(v->cargas() > antes);
        QCOMPARE(barra->value(), donde);
        QVERIFY(v->elegida());
        QCOMPARE(v->lista()->modelo()->elegida(), v->elegida()->ruta);
    }

    // --- Screens, looked at -------------------------------------------------------------------------

    void capturas()
    {
        // Set before the browser is built, so it opens in energy order, where the levels are
        // easiest to see.
        Preferencias::shared().fijar(claves::sigmixOrden, QStringLiteral("energia"));
        QList<PistaVDJ> pistas;
        const QStringList generos{QStringLiteral("House"), QStringLiteral("Reggaetón"), QString(), QStringLiteral("Techno")};
        const QStringList keys{QStringLiteral("8A"), QStringLiteral("Am"), QStringLiteral("11B"), QString(), QStringLiteral("3A")};
        // Every ninth track has no tempo; the others rise by 0.75 from 88, so those from number 43
        // on pass 120 (88 + 43 * 0.75 = 120.25) and can match the filter used below. Keys and
        // genres repeat in cycles of 5 and 4 that include blanks.
        for (int i = 0; i < 60; ++i)
            pistas << bib().pista(QStringLiteral("Canción %1").arg(i + 1) + (i == 2 ? QStringLiteral(" [dQw4w9WgXcQ]") : QString()),
                                  i % 9 == 0 ? 0 : 88 + i * 0.75, keys[i % keys.size()], generos[i % generos.size()],
                                  150 + i * 3, 1'600'000'000 + i);
        b().sets().crear(QStringLiteral("Boda de Ana y Luis"), {pistas[0], pistas[1], pistas[5]});
        b().sets().crear(QStringLiteral("Viernes en la playa"), {pistas[2], pistas[3]});

        // No library anywhere.
        {
            // Kept in its own block so that this window is gone before the library is read and the
            // second one is built.
            CuerpoSigmix cuerpo(bib().modelos());
            cuerpo.resize(1240, 800);
            cuerpo.show();
            auto* v = qobject_cast<VistaBibliotecaSigmix*>(cuerpo.contenido());
            QTRY_VERIFY(v->sinBiblioteca());
            prueba::captura(cuerpo, QStringLiteral("sigmix_sin_biblioteca.png"));
        }
        QVERIFY(bib().leer(pistas));
        QVERIFY(bib().medir(pistas));
        CuerpoSigmix cuerpo(bib().modelos());
        cuerpo.resize(1240, 800);
        cuerpo.show();
        auto* v = qobject_cast<VistaBibliotecaSigmix*>(cuerpo.contenido());
        QVERIFY(asentada(*v));
        const int n0 = v->cargas();
        v->lista()->elegir(1);
        prueba::captura(cuerpo, QStringLiteral("sigmix_biblioteca_panel.png"));

        prueba::accion(*v->menu(QStringLiteral("BPM")), QStringLiteral("120–135"))->trigger();
        prueba::accion(*v->menu(QStringLiteral("Energía")), QStringLiteral("9–10 · tope"))->trigger();
        // The two filter changes may end in one load or two, so any increase is accepted and alDia
        // then confirms that the last one is in.
        QTRY_VERIFY(v->cargas() > n0);
        QTRY_VERIFY(v->alDia());
        // The tempo range includes 120 and excludes 135, so a track on a limit belongs to one
        // range alone.
        for (const PistaVDJ& p : v->pistas())
            QVERIFY(p.bpm >= 120 && p.bpm < 135 && p.energia >= 9);
        // The loop above passes on an empty list, so it needs this check to mean anything.
        QVERIFY(!v->pistas().isEmpty());
        prueba::captura(cuerpo, QStringLiteral("sigmix_biblioteca_filtros.png"));
        prueba::accion(*v->menu(QStringLiteral("BPM")), QStringLiteral("Todos"))->trigger();
        prueba::accion(*v->menu(QStringLiteral("Energía")), QStringLiteral("Todas"))->trigger();
        // Both filters are lifted and the full 60 tracks awaited, so the next capture does not
        // show a list halfway through loading.
        QTRY_VERIFY(v->alDia() && v->pistas().size() == pistas.size());

        // Figures are given straight to the meter, which allows a picture of measuring in progress
        // without running any.
        cuerpo.barra()->medidor()->mostrar(1234, 766, true);
        prueba::captura(cuerpo, QStringLiteral("sigmix_midiendo.png"));

        PieSigmix* pie = cuerpo.barra()->pie();
        pie->boton()->click();
        QVERIFY(pie->menu()->isVisible());
        // Lets the menu that has just opened finish its pending events before it is captured.
        QCoreApplication::processEvents();
        prueba::captura(*pie->menu(), QStringLiteral("sigmix_menu_pie.png"));
        // Closed through the footer, so that its open state and its menu end together before the
        // window is destroyed.
        pie->setAbierto(false);
    }
};

QTEST_MAIN(TstVistaBibliotecaSigmix)
#include "tst_vistabibliotecasigmix.moc"
