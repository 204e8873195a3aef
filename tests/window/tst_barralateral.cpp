/*
 * Checks the sidebar as a user meets it: a real window is shown, fed by a fake server, and its
 * rows are read back as plain text lines. Data reaches the rows by two roads, folders through
 * cargar and the catalogue, and badges, playlists and sync flags through m_estado. Clicks and
 * drags go to the tree's viewport, and the results are read from the navigation, the settings or
 * m_hechos, the log that the lent fakes write to. init builds the whole chain anew before each
 * test and cleanup takes it down in the order the parts depend on each other.
 */
#include "app/accesoadmin.h"
#include "app/claves.h"
#include "app/cuenta.h"
#include "app/informacion.h"
#include "app/llavero.h"
#include "app/navegacion.h"
#include "app/servicio.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "support/banco_catalogo.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/entorno.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "support/textos.h"
#include "support/ventana_falsos.h"
#include "ui/apariencia.h"
#include "ui/instalar.h"
#include "window/barralateral.h"
#include "window/modelobarra.h"
#include "window/vecinosventana.h"

#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QJsonArray>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// Leaves the fields not given here at their defaults. The crate number ties a playlist to a pool
// folder: with 58, the folder "@crate:58" counts as already imported and gets no row of its own.
PlaylistBarra playlist(const QString& id, const QString& nombre, std::optional<qint64> crate)
{
    PlaylistBarra p;
    p.id = id;
    p.nombre = nombre;
    p.crate = crate;
    return p;
}

// The one route cargar answers; the catalogue under test has to ask for exactly this path.
const QString kCarpetas = QStringLiteral("/wp-json/vrln/v1/vdj/folders");

// Builds one folder as the server would send it. The DJ keys go in only when given, so a folder
// without a DJ lacks the keys altogether instead of carrying a null or an empty name.
QJsonObject carpeta(const QString& id, const QString& nombre, int cuantos = 0, std::optional<qint64> djId = {},
                    const QString& dj = {})
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("name"), nombre}, {QStringLiteral("count"), cuantos}};
    if (djId)
        o.insert(QStringLiteral("dj_id"), *djId);
    if (!dj.isEmpty())
        o.insert(QStringLiteral("dj"), dj);
    return o;
}

// The list as a person reads it: "# " section titles, "▸ "/"▾ " group headers, rows with their
// badge in brackets, crates of a DJ indented, the selected row marked with "*".
QStringList leer(const ArbolBarra& arbol)
{
    const ModeloBarra& m = arbol.modelo();
    QStringList r;
    // Top level holds sections and groups, their children are the rows. A closed group has no
    // children in the model, so its header is the only line it gives.
    for (int i = 0; i < m.rowCount(); ++i) {
        const QModelIndex s = m.index(i, 0);
        const auto* n = m.nodo(s);
        // A title gets "# " before the fold state is looked at, since only groups fold. The
        // trailing " ~" stands for the spinner.
        r << (n->tipo == ModeloBarra::Tipo::titulo ? QStringLiteral("# ") : n->abierto ? QStringLiteral("▾ ") : QStringLiteral("▸ "))
                 + n->titulo + (n->girando ? QStringLiteral(" ~") : QString());
        for (int j = 0; j < m.rowCount(s); ++j) {
            const QModelIndex f = m.index(j, 0, s);
            const auto* x = m.nodo(f);
            QString t = (x->sangria ? QStringLiteral("    ") : QStringLiteral("  ")) + x->titulo;
            // A badge of zero is not written, so a row with nothing to count reads as its bare
            // title.
            if (x->insignia > 0)
                t += QStringLiteral(" (%1)").arg(x->insignia);
            if (x->chevron)
                t += x->abierto ? QStringLiteral(" v") : QStringLiteral(" >");
            // Selection is asked of the view, not of the navigation, so a test can tell when the
            // two differ: a section may be set while no row is marked.
            if (arbol.selectionModel()->isSelected(f))
                t += QStringLiteral(" *");
            r << t;
        }
    }
    return r;
}

} // namespace

// Per-test objects sit behind pointers so that init and cleanup control their lifetime, while the
// server and the fakes are plain members shared by the whole run. A new test can assume an empty
// catalogue, default settings, the section "inicio" and no neighbour connected.
class TstBarraLateral : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Destroyed last in cleanup, after everything that may still read or write settings and files.
    // Tests rely on a fresh start here: the "mis DJs" case expects a closed group even though
    // earlier tests set barra.djs to true.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_c;
    // Borrowed from m_c, so it is valid only between init and cleanup.
    AccesoAdmin* m_admin = nullptr;
    // The model is built on this object and follows its setters, so it has to outlive m_barra.
    std::unique_ptr<EstadoVecinos> m_estado;
    std::unique_ptr<BarraLateral> m_barra;
    // Log of what the fakes were asked to do, one entry per call, such as "nueva" or "soltar:p1".
    // It must be declared before the fakes, because members are built in declaration order and
    // each fake is given this list.
    QStringList m_hechos;
    // Owned by the program inside m_c. Nothing is connected at first; a test calls conectar on the
    // part it needs, and some tests check the behaviour without it.
    VecinosVentana* m_vecinos = nullptr;
    // What a test lends the sidebar; they outlive every test's window.
    PlaylistsFalsas m_playlists{m_hechos};
    MeGustaFalso m_meGusta{m_hechos};
    AreaDJsFalsa m_areaDJs{m_hechos};

    // Needs a live m_barra, so it can be used only from the end of init until cleanup.
    ArbolBarra& arbol() { return *m_barra->arbol(); }

    // Replaces the server's whole folder list and waits for the catalogue to take it in. A second
    // call is a full reload, not an addition: conservaElDesplazamiento sends all 80 folders again
    // plus the new one. A QVERIFY that fails here records the failure but returns only from this
    // helper.
    void cargar(const QJsonArray& carpetas)
    {
        m_servicio.ruta(QStringLiteral("GET"), kCarpetas, RespuestaFalsa::json({{QStringLiteral("folders"), carpetas}}));
        QVERIFY(prueba::terminar(m_c->cat.cargarCarpetas()));
    }

    // Clicks the row with this key. The offset counts from the row's top left corner, and a null
    // one, which includes (0, 0), means the centre.
    void clic(const QString& clave, const QPoint& donde = {})
    {
        const QModelIndex ix = arbol().modelo().indiceDeClave(clave);
        QVERIFY2(ix.isValid(), qPrintable(clave));
        // visualRect gives viewport coordinates, so the row has to be scrolled into view first or
        // the click would land outside the viewport.
        arbol().scrollTo(ix);
        const QRect r = arbol().visualRect(ix);
        QTest::mouseClick(arbol().viewport(), Qt::LeftButton, {}, donde.isNull() ? r.center() : r.topLeft() + donde);
    }

    // Asks the delegate where the chevron lies, so the click follows the layout instead of a fixed
    // offset. Nothing is scrolled here: the row must already be in view, as it is for these short
    // lists in the 900 pixel high window.
    void pulsarChevron(const QString& clave)
    {
        const QModelIndex ix = arbol().modelo().indiceDeClave(clave);
        QVERIFY(ix.isValid());
        const QRect r = DelegadoBarra::rectChevron(arbol().visualRect(ix));
        QTest::mouseClick(arbol().viewport(), Qt::LeftButton, {}, r.center());
    }

private Q_SLOTS:
    // Runs once for the whole class. The server keeps its routes from one test to the next, so a
    // test that needs folders calls cargar itself.
    void initTestCase()
    {
        QVERIFY(prueba::arrancarServicio(m_servicio));
        aplicarAparienciaOscura(*qApp);
    }

    // Runs before each test and each data row. The home comes first because the settings and the
    // catalogue's files belong in it, and the window comes last because its model needs all the
    // rest.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_c = std::make_unique<BancoCatalogo>();
        QVERIFY(m_c->cargada);
        partes::interfaz::instalar(m_c->nucleo.programa);
        m_vecinos = &m_c->nucleo.programa.crear<VecinosVentana>();
        // The fakes and their log outlive a test, so entries of the previous one would otherwise
        // break the exact comparisons of m_hechos.
        m_hechos.clear();
        // The navigation's own flag: the staff rows open their screens only while it is up.
        m_admin = &m_c->nucleo.acceso;
        m_estado = std::make_unique<EstadoVecinos>();
        // No pointer to the model is kept; tests reach it through arbol().modelo().
        auto* modelo = new ModeloBarra(m_c->cat, m_c->dl, *m_admin, m_c->nav, *m_estado);
        m_barra = std::make_unique<BarraLateral>(modelo, m_c->nav, nullptr);
        m_barra->resize(260, 900);
        m_barra->show();
        // Row rectangles and mouse events mean something only once the window is on screen, so no
        // test starts before that.
        QVERIFY(QTest::qWaitForWindowExposed(m_barra.get()));
    }

    // Takes the chain down from the user's end: first the window, which watches the state and the
    // catalogue, then the state, then the catalogue with its program, and the home at the very
    // end.
    void cleanup()
    {
        // The turns are shared by the whole process, so one still taken would carry over into the
        // next test. QTRY keeps the event loop running while it waits, which lets pending answers
        // arrive.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_barra.reset();
        // Must come before m_c goes, since dl lives in it, and before the home that the saved data
        // is written to disappears.
        QVERIFY(prueba::terminar(m_c->dl.esperarGuardado()));
        m_estado.reset();
        // Both pointers lead into m_c, which is destroyed just below.
        m_admin = nullptr;
        m_vecinos = nullptr;
        m_c.reset();
        m_hogar.reset();
    }

    // Without a call to cargar only the fixed rows remain. "Mis DJs", "El Pool" and the staff
    // group are missing altogether, not merely closed, and the three groups that are shown start
    // open.
    void catalogoVacio()
    {
        QCOMPARE(leer(arbol()), prueba::textos({"# Vireluna", "  Inicio *", "  Buscar", "  Explorar", "  Anuncios", "# En tu evento",
                                        "  Peticiones", "  Karaoke", "  Mi VirtualDJ", "# Herramientas", "  Flyers",
                                        "  Tu negocio", "  Clasificados", "▾ Mi música", "  Mis descargas", "  Historial",
                                        "▾ Mis playlists", "  Me gusta", "  Nueva playlist o enlace…",
                                        "  Importar la de un cliente…", "▾ Área de DJs", "  Descubrir DJs"}));
    }

    void botonConLaListaDesplazada()
    {
        // A short sidebar scrolled down, the selected row ("Inicio") out of view: the press must not
        // scroll the list back to it, or the release would fall on another row and the click be lost.
        m_barra->resize(260, 300);
        // Without this neighbour the button would have nobody to tell, and the log would stay
        // empty even for a click that worked.
        m_vecinos->playlists.conectar(&m_playlists);
        const QModelIndex boton = arbol().modelo().indiceDeClave(QStringLiteral("boton:nueva"));
        QVERIFY(boton.isValid());
        arbol().scrollTo(boton, QAbstractItemView::PositionAtBottom);
        // These two checks guard the setup: if the list had not moved, or "Inicio" were still in
        // view, the click would succeed without the case being tried.
        QVERIFY(arbol().verticalScrollBar()->value() > 0);
        const QRect r = arbol().visualRect(boton);
        QVERIFY(!arbol().visualRect(arbol().modelo().indiceDeClave(QStringLiteral("fila:inicio"))).intersects(
            arbol().viewport()->rect()));
        QTest::mouseClick(arbol().viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(m_hechos, QStringList{QStringLiteral("nueva")});
        // The button acted, yet the section is the one from the start.
        QCOMPARE(m_c->nav.seccion()->caso, Seccion::Caso::inicio);
    }

    void carpetasEnSuSitio()
    {
        // Crate 58 is the one this playlist came from, which is why "Importada" must be missing
        // further down.
        m_estado->setMisPlaylists({playlist(QStringLiteral("p1"), QStringLiteral("Boda"), 58)});
        m_estado->setAnunciosNoLeidos(3);
        m_estado->setPeticionesNuevas(2);
        // Both groups are closed by default and would otherwise show no rows to compare.
        QSettings().setValue(QStringLiteral("barra.djs"), true);
        QSettings().setValue(QStringLiteral("barra.pool"), true);
        // The order is deliberately not the one on screen. The folders without a place are here
        // too: "@fav" has no row in the sidebar, and crate 71 names DJ 99, for whom no "@dj:99"
        // folder exists.
        cargar({carpeta(QStringLiteral("@nuevos"), QStringLiteral("Lo nuevo")),
                carpeta(QStringLiteral("@locker"), QStringLiteral("Mi locker")),
                carpeta(QStringLiteral("@hot"), QStringLiteral("Lo más bajado")),
                carpeta(QStringLiteral("@recent"), QStringLiteral("Recientes")),
                carpeta(QStringLiteral("@fav"), QStringLiteral("Favoritos")),
                carpeta(QStringLiteral("@crate:57"), QStringLiteral("Crate 57"), 9),
                carpeta(QStringLiteral("@crate:58"), QStringLiteral("Importada"), 4),
                carpeta(QStringLiteral("@dj:12"), QStringLiteral("Dj Nova")),
                carpeta(QStringLiteral("@dj:40"), QStringLiteral("Dj Sin Crates")),
                carpeta(QStringLiteral("@crate:70"), QStringLiteral("De Nova"), 5, 12, QStringLiteral("Dj Nova")),
                carpeta(QStringLiteral("@crate:71"), QStringLiteral("Huérfana"), 5, 99, QStringLiteral("Nadie")),
                carpeta(QStringLiteral("salsa"), QStringLiteral("Salsa"), 30),
                carpeta(QStringLiteral("cumbia"), QStringLiteral("Cumbia con DJ"), 8, 12)});
        m_c->dl.avisos().setNota(std::nullopt);
        const QStringList l = leer(arbol());
        // "@hot" leads the first section whatever the order; "Mi música" keeps the catalogue's.
        QCOMPARE(l.mid(0, 7), prueba::textos({"# Vireluna", "  Inicio *", "  Buscar", "  Explorar", "  Lo más bajado", "  Lo nuevo",
                                      "  Anuncios (3)"}));
        // Below, slices are cut from a header onwards, so each comparison checks the rows, their
        // order and that nothing slipped in between.
        QVERIFY(l.contains(QStringLiteral("  Peticiones (2)")));
        const qsizetype mia = l.indexOf(QStringLiteral("▾ Mi música"));
        QCOMPARE(l.mid(mia, 5), prueba::textos({"▾ Mi música", "  Mis descargas", "  Mi locker", "  Recientes", "  Historial"}));
        // The crate already imported as a playlist is not shown again; a DJ's crate never shows here.
        const qsizetype mias = l.indexOf(QStringLiteral("▾ Mis playlists"));
        // Crate 57 has no playlist yet and shows its count of 9; crate 58 is covered by "Boda";
        // crate 70 belongs to DJ 12.
        QCOMPARE(l.mid(mias, 6), prueba::textos({"▾ Mis playlists", "  Me gusta", "  Boda", "  Crate 57 (9)",
                                         "  Nueva playlist o enlace…", "  Importar la de un cliente…"}));
        const qsizetype djs = l.indexOf(QStringLiteral("▾ Mis DJs"));
        QVERIFY(djs > 0);
        // Two folders carry dj_id 12, so Nova can be unfolded; no folder carries 40, so that DJ
        // gets no chevron.
        QCOMPARE(l.mid(djs, 3), prueba::textos({"▾ Mis DJs", "  Dj Nova >", "  Dj Sin Crates"}));
        // A folder with a DJ id and an ordinary id is both a pool folder and the DJ's crate.
        QCOMPARE(l.mid(l.indexOf(QStringLiteral("▾ El Pool"))), prueba::textos({"▾ El Pool", "  Salsa", "  Cumbia con DJ"}));
        QVERIFY(!l.join(u'|').contains(QStringLiteral("Favoritos")));
        QVERIFY(!l.join(u'|').contains(QStringLiteral("Huérfana")));

        // Unfolding the DJ shows its crates, indented, in catalogue order.
        pulsarChevron(QStringLiteral("dj:@dj:12"));
        // The setting holds the folder's id, "@dj:12", without the "dj:" that the row key puts in
        // front.
        QCOMPARE(QSettings().value(QStringLiteral("djs.abiertos")).toString(), QStringLiteral("@dj:12"));
        const QStringList abierto = leer(arbol());
        QCOMPARE(abierto.mid(abierto.indexOf(QStringLiteral("▾ Mis DJs")), 5),
                 prueba::textos({"▾ Mis DJs", "  Dj Nova v", "    De Nova (5)", "    Cumbia con DJ (8)", "  Dj Sin Crates"}));
        // The chevron does not choose the DJ.
        QCOMPARE(m_c->nav.seccion()->caso, Seccion::Caso::inicio);

        // Once the playlist of crate 57 arrives, the crate leaves "Mis playlists".
        m_estado->setMisPlaylists({playlist(QStringLiteral("p1"), QStringLiteral("Boda"), 58),
                                   playlist(QStringLiteral("p2"), QStringLiteral("La 57"), 57)});
        // "La 57" carries crate number 57, so from now on it stands for the folder, just as "Boda"
        // does for 58. No reload of the catalogue is needed.
        QVERIFY(!leer(arbol()).contains(QStringLiteral("  Crate 57 (9)")));
    }

    // The list of unfolded DJs is one string of ids joined by commas. Each case gives the string
    // before, the id to switch and the string expected after.
    void alternar_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("despues");
        // Adding to an empty list gives the id alone, without a leading comma.
        QTest::newRow("agrega") << QString() << QStringLiteral("@dj:12") << QStringLiteral("@dj:12");
        QTest::newRow("al final") << QStringLiteral("@dj:12") << QStringLiteral("@dj:40") << QStringLiteral("@dj:12,@dj:40");
        QTest::newRow("quita") << QStringLiteral("@dj:12,@dj:40") << QStringLiteral("@dj:12") << QStringLiteral("@dj:40");
        // Empty pieces are dropped on the way: ",,@dj:3," holds one real entry, and taking it out
        // leaves an empty string, not leftover commas.
        QTest::newRow("comas sueltas") << QStringLiteral(",,@dj:3,") << QStringLiteral("@dj:3") << QString();
        // Only one of two equal entries goes, so "@dj:3,@dj:3" becomes "@dj:3" and the DJ still
        // counts as unfolded.
        QTest::newRow("solo el primero") << QStringLiteral("@dj:3,@dj:3") << QStringLiteral("@dj:3") << QStringLiteral("@dj:3");
        // Entries are compared whole. A search for text would find "@dj:3" inside "@dj:30" and
        // remove the wrong DJ; here it is absent and so is appended.
        QTest::newRow("exacto") << QStringLiteral("@dj:30") << QStringLiteral("@dj:3") << QStringLiteral("@dj:30,@dj:3");
    }

    void alternar()
    {
        QFETCH(QString, antes);
        QFETCH(QString, id);
        QFETCH(QString, despues);
        QCOMPARE(barra::alternar(antes, id), despues);
    }

    // The same tolerance for stray commas, seen from the sidebar: the stored string is read when
    // the rows are built, and the chevron then writes it back tidied.
    void djsAbiertosConComas()
    {
        QSettings().setValue(QStringLiteral("barra.djs"), true);
        // Set before the folders arrive, so the first rows are already built from it: DJ 3 open,
        // DJ 4 closed.
        QSettings().setValue(QStringLiteral("djs.abiertos"), QStringLiteral(",,@dj:3,"));
        cargar({carpeta(QStringLiteral("@dj:3"), QStringLiteral("Dj Tres")), carpeta(QStringLiteral("@dj:4"), QStringLiteral("Dj Cuatro")),
                carpeta(QStringLiteral("@crate:1"), QStringLiteral("Uno"), 1, 3), carpeta(QStringLiteral("@crate:2"), QStringLiteral("Dos"), 2, 4)});
        QStringList l = leer(arbol());
        QCOMPARE(l.mid(l.indexOf(QStringLiteral("▾ Mis DJs"))),
                 prueba::textos({"▾ Mis DJs", "  Dj Tres v", "    Uno (1)", "  Dj Cuatro >"}));
        pulsarChevron(QStringLiteral("dj:@dj:3"));
        QCOMPARE(QSettings().value(QStringLiteral("djs.abiertos")).toString(), QString());
        // Unfolding again stores "@dj:3" alone; the commas from the start do not come back.
        pulsarChevron(QStringLiteral("dj:@dj:3"));
        QCOMPARE(QSettings().value(QStringLiteral("djs.abiertos")).toString(), QStringLiteral("@dj:3"));
    }

    // A switch changed where this sidebar is not (another window, the footer's staff entry): the
    // open sidebar folds or unfolds at once, and back when the setting is removed.
    void sigueLosAjustes_data()
    {
        // "ajuste" is the position in the grupos array of the test, and 6 means the unfolded DJ,
        // which is not a yes or no setting. "abiertaAntes" is the default state, and "primera" the
        // line expected right under the header when it is open.
        QTest::addColumn<int>("ajuste");
        QTest::addColumn<bool>("abiertaAntes");
        QTest::addColumn<QString>("cerrada");
        QTest::addColumn<QString>("abierta");
        QTest::addColumn<QString>("primera");
        QTest::newRow("admin") << 0 << true << "▸ Vireluna · Admin" << "▾ Vireluna · Admin" << "  Resumen";
        QTest::newRow("mi música") << 1 << true << "▸ Mi música" << "▾ Mi música" << "  Mis descargas";
        QTest::newRow("mis playlists") << 2 << true << "▸ Mis playlists" << "▾ Mis playlists" << "  Me gusta";
        QTest::newRow("área de DJs") << 3 << true << "▸ Área de DJs" << "▾ Área de DJs" << "  Descubrir DJs";
        QTest::newRow("mis DJs") << 4 << false << "▸ Mis DJs" << "▾ Mis DJs" << "  Dj Tres >";
        QTest::newRow("el pool") << 5 << false << "▸ El Pool" << "▾ El Pool" << "  Salsa";
        // Folds a row inside a group instead of a group, so its lines are marked by the chevron,
        // "v" or ">", and its first child is indented.
        QTest::newRow("un DJ") << 6 << false << "  Dj Tres >" << "  Dj Tres v" << "    Uno (1)";
    }
    void sigueLosAjustes()
    {
        // Looks three times: at the default, after the setting is flipped, and after it is
        // removed. The last look has to match the first.
        QFETCH(int, ajuste);
        QFETCH(bool, abiertaAntes);
        QFETCH(QString, cerrada);
        QFETCH(QString, abierta);
        QFETCH(QString, primera);
        // The order must match the numbers in sigueLosAjustes_data. It holds six keys, 0 to 5, so
        // case 6 must never be used as an index.
        const Clave<bool>* grupos[] = {&claves::barraAdmin, &claves::barraMiMusica, &claves::barraMisPlaylists,
                                       &claves::barraAreaDJs, &claves::barraDJs,    &claves::barraPool};
        // Written directly, without touching the sidebar, so it can learn of the change only by
        // listening to the settings.
        Preferencias& p = Preferencias::shared();
        const bool unDJ = ajuste == 6;
        // The DJ's row lies inside "Mis DJs", closed by default, and would not be there to look
        // at.
        if (unDJ)
            p.fijar(claves::barraDJs, true);
        // Only the staff case needs it; in the others the extra group does no harm, as lines are
        // looked up by their text.
        m_admin->setEsAdmin(true);
        cargar({carpeta(QStringLiteral("@dj:3"), QStringLiteral("Dj Tres")), carpeta(QStringLiteral("@crate:1"), QStringLiteral("Uno"), 1, 3),
                carpeta(QStringLiteral("salsa"), QStringLiteral("Salsa"))});
        // Finds the header in the state asked for and then compares the line below it with
        // "primera": equal when open, different when closed. value() returns an empty string past
        // the end, which happens when "El Pool", the last group, is closed.
        const auto seVe = [this, &cerrada, &abierta, &primera](bool abiertaAhora) {
            const QStringList l = leer(arbol());
            const qsizetype i = l.indexOf(abiertaAhora ? abierta : cerrada);
            QVERIFY2(i >= 0, qPrintable(l.join(u'\n')));
            QCOMPARE(l.value(i + 1) == primera, abiertaAhora);
        };
        seVe(abiertaAntes);

        // For a DJ the whole list is set, with "@dj:3" as its only entry; for a group the default
        // is simply inverted.
        if (unDJ)
            p.fijar(claves::djsAbiertos, QStringLiteral("@dj:3"));
        else
            p.fijar(*grupos[ajuste], !abiertaAntes);
        seVe(!abiertaAntes);
        // Removes the value instead of writing the old one, so what is checked next is the default
        // taking over again.
        unDJ ? p.quitar(claves::djsAbiertos) : p.quitar(*grupos[ajuste]);
        seVe(abiertaAntes);
    }

    void gruposQueSePliegan()
    {
        // Shown as " ~" on the group's header, so it can be followed through the folding.
        m_estado->setSincronizando(true);
        // A group's row key is "grupo:" followed by the name of the setting that keeps it open.
        clic(QStringLiteral("grupo:barra.misPlaylists"));
        QCOMPARE(QSettings().value(QStringLiteral("barra.misPlaylists")).toBool(), false);
        const QStringList l = leer(arbol());
        // Closed, the group is its header alone, still showing the sync.
        QCOMPARE(l.mid(l.indexOf(QStringLiteral("▸ Mis playlists ~")), 2), prueba::textos({"▸ Mis playlists ~", "▾ Área de DJs"}));
        // The index is looked up again by its key, since one taken before the click could be stale
        // after the rows change.
        QCOMPARE(arbol().modelo().indiceDeClave(QStringLiteral("grupo:barra.misPlaylists")).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Expandir"));
        clic(QStringLiteral("grupo:barra.misPlaylists"));
        // A missing key would read as false here, so this shows that the second click stored the
        // value and did not just remove it.
        QVERIFY(QSettings().value(QStringLiteral("barra.misPlaylists")).toBool());
        QVERIFY(leer(arbol()).contains(QStringLiteral("  Me gusta")));
        // Folding changes no section.
        QCOMPARE(m_c->nav.seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::inicio)));
    }

    // From row to section and from section to row, then the three cases where the two part: a
    // section without a row, a button, and a folder that has changed.
    void seleccionEnLosDosSentidos()
    {
        cargar({carpeta(QStringLiteral("@hot"), QStringLiteral("Lo más bajado"), 10)});
        QSignalSpy cambios(&m_c->nav, &Navegacion::seccionChanged);
        clic(QStringLiteral("fila:karaoke"));
        QCOMPARE(m_c->nav.seccion()->caso, Seccion::Caso::karaoke);
        QVERIFY(leer(arbol()).contains(QStringLiteral("  Karaoke *")));

        // A change from elsewhere moves the selection; a section without a row leaves none.
        m_c->nav.setSeccion(Seccion::de(Seccion::Caso::descargas));
        QVERIFY(leer(arbol()).contains(QStringLiteral("  Mis descargas *")));
        m_c->nav.setSeccion(Seccion::djPerfil(QStringLiteral("nova")));
        QVERIFY(!leer(arbol()).join(u'|').contains(u'*'));

        // A button carries no section and keeps the selection where it was.
        clic(QStringLiteral("fila:buscar"));
        // Drops the signal of the click on "Buscar", so the count below belongs to the button
        // alone.
        cambios.clear();
        clic(QStringLiteral("boton:importar"));
        QVERIFY(m_c->nav.importando());
        QCOMPARE(cambios.count(), 0);
        QVERIFY(leer(arbol()).contains(QStringLiteral("  Buscar *")));
        // The other button goes to the playlists part, when it exists.
        m_vecinos->playlists.conectar(&m_playlists);
        clic(QStringLiteral("boton:nueva"));
        QCOMPARE(m_hechos, QStringList{QStringLiteral("nueva")});
        QCOMPARE(m_c->nav.seccion()->caso, Seccion::Caso::buscar);

        // A folder stays selected only while the catalogue holds an equal one.
        clic(QStringLiteral("top:@hot"));
        QVERIFY(leer(arbol()).contains(QStringLiteral("  Lo más bajado *")));
        // Kept to compare after the reload, which must clear the mark but leave the navigation
        // where it is.
        const std::optional<Seccion> elegida = m_c->nav.seccion();
        // Same id and name, but the count goes from 10 to 11. That is enough to make the folder
        // unequal to the one held by the section, so the new row is shown without being selected.
        cargar({carpeta(QStringLiteral("@hot"), QStringLiteral("Lo más bajado"), 11)});
        QVERIFY(leer(arbol()).contains(QStringLiteral("  Lo más bajado")));
        QVERIFY(!leer(arbol()).join(u'|').contains(u'*'));
        QCOMPARE(m_c->nav.seccion(), elegida);
    }

    // A reset throws away the view's indexes and state, so a mere change of number should not
    // cause one.
    void insigniasSinReconstruir()
    {
        // Created after the window is up, so it counts only resets caused by the setters below.
        QSignalSpy reinicios(&arbol().modelo(), &QAbstractItemModel::modelReset);
        m_estado->setAnunciosNoLeidos(5);
        m_estado->setMeGusta(12);
        QVERIFY(leer(arbol()).contains(QStringLiteral("  Anuncios (5)")));
        QVERIFY(leer(arbol()).contains(QStringLiteral("  Me gusta (12)")));
        QCOMPARE(reinicios.count(), 0);
        // The same row swaps its symbol while requests are open; the key stays "fila:peticiones".
        m_estado->setPeticionesAbierto(true);
        QCOMPARE(arbol().modelo().indiceDeClave(QStringLiteral("fila:peticiones")).data(ModeloBarra::RolSimbolo).toString(),
                 QStringLiteral("qrcode.viewfinder"));
    }

    // The group follows the admin flag both ways, without a reload of the catalogue.
    void grupoDelPersonal()
    {
        QVERIFY(!leer(arbol()).join(u'|').contains(QStringLiteral("Admin")));
        // Set before the group exists: the numbers have to be there when its rows first appear, 4
        // beside "Suscriptores" and 2 beside "Comentarios".
        m_estado->setAdminImpago(4);
        m_estado->setAdminPendientes(2);
        m_admin->setEsAdmin(true);
        const QStringList l = leer(arbol());
        const qsizetype g = l.indexOf(QStringLiteral("▾ Vireluna · Admin"));
        QVERIFY(g > 0);
        // Twelve lines are the header and its eleven rows.
        QCOMPARE(l.mid(g, 12), prueba::textos({"▾ Vireluna · Admin", "  Resumen", "  DJs", "  Suscriptores (4)", "  Crecimiento",
                                       "  Pase gratis", "  En vivo", "  Dinero", "  Subidas", "  Comentarios (2)", "  Anuncios",
                                       "  Bitácora"}));
        clic(QStringLiteral("admin:comentarios"));
        QCOMPARE(m_c->nav.seccion(), std::optional<Seccion>(Seccion::admin(PantallaAdmin::comentarios)));
        // Withdrawn while a staff screen is the current section, so the section has to move as
        // well.
        m_admin->setEsAdmin(false);
        QVERIFY(!leer(arbol()).join(u'|').contains(QStringLiteral("Admin")));
        // The console closed under its screen: the section gives way to the library with the rows.
        QCOMPARE(m_c->nav.seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::miVirtualDJ)));
    }

    void conservaElDesplazamiento()
    {
        // The pool is closed by default; its 80 rows are what makes the list long enough to
        // scroll.
        QSettings().setValue(QStringLiteral("barra.pool"), true);
        QJsonArray muchas;
        for (int i = 0; i < 80; ++i)
            muchas.append(carpeta(QStringLiteral("g%1").arg(i), QStringLiteral("Género %1").arg(i)));
        cargar(muchas);
        // A lower window leaves more of the list out of view, which the position of 600 needs.
        m_barra->resize(260, 400);
        QScrollBar* barra = arbol().verticalScrollBar();
        // The scroll range is updated when the view lays itself out, which may come later, so it
        // is awaited. Without enough range setValue(600) would be cut down to the maximum.
        QTRY_VERIFY2(barra->maximum() > 600, qPrintable(QString::number(barra->maximum()) + u' ' + QString::number(arbol().height())));
        barra->setValue(600);
        // A new folder rebuilds the rows from scratch.
        muchas.append(carpeta(QStringLiteral("@crate:9"), QStringLiteral("Nueva crate"), 3));
        // Starts after the first load, so exactly one reset is expected from the second.
        QSignalSpy reinicios(&arbol().modelo(), &QAbstractItemModel::modelReset);
        cargar(muchas);
        QCOMPARE(reinicios.count(), 1);
        // What is kept is the bar's value, not the row at the top: the new crate goes in under
        // "Mis playlists", above the pool.
        QCOMPARE(barra->value(), 600);
    }

    void menuDeCrate()
    {
        cargar({carpeta(QStringLiteral("@crate:57"), QStringLiteral("Crate 57"), 9), carpeta(QStringLiteral("@hot"), QStringLiteral("Hot"))});
        QSignalSpy borrar(&arbol(), &ArbolBarra::borrarCrate);
        // Given no parent, the menu belongs to the caller, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(arbol().menuPara(arbol().modelo().indiceDeClave(QStringLiteral("crate:@crate:57")), nullptr));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Borrar crate…"));
        // The action is triggered without opening the menu, so no popup loop blocks the test.
        menu->actions().first()->trigger();
        // The tree only announces the wish to delete, with the whole folder as argument; the count
        // of one shows that a single click sends it once.
        QCOMPARE(borrar.count(), 1);
        QCOMPARE(borrar.first().first().value<CarpetaPool>().id, QStringLiteral("@crate:57"));
        // A folder of the pool has no menu; neither does a followed playlist until the DJ area exists.
        QVERIFY(!arbol().menuPara(arbol().modelo().indiceDeClave(QStringLiteral("top:@hot")), nullptr));
        // The row is there as soon as the state lists it, but its only action needs the DJ area,
        // so the menu appears only after conectar.
        m_estado->setSeguidas({PlaylistSeguida{8, QStringLiteral("De otro DJ"), QStringLiteral("Ana"), std::nullopt, false}});
        QVERIFY(!arbol().menuPara(arbol().modelo().indiceDeClave(QStringLiteral("seguida:8")), nullptr));
        m_vecinos->areaDJs.conectar(&m_areaDJs);
        std::unique_ptr<QMenu> seguir(arbol().menuPara(arbol().modelo().indiceDeClave(QStringLiteral("seguida:8")), nullptr));
        QVERIFY(seguir);
        QCOMPARE(seguir->actions().first()->text(), QStringLiteral("Dejar de seguir"));
        seguir->actions().first()->trigger();
        // The neighbour is told the playlist's id, 8, and not its name.
        QCOMPARE(m_hechos, QStringList{QStringLiteral("dejarDeSeguir:8")});
    }

    // Followed playlists: one row each, even with the same name, with their DJ under the name, the
    // DJ's picture (else initials) and the thread only when the order matters.
    void playlistsSeguidas()
    {
        // Both are called "Boda"; the ids 8 and 9 go into the row keys and keep them apart. The
        // first has no picture and has the thread, the second is the other way round.
        m_estado->setSeguidas({PlaylistSeguida{8, QStringLiteral("Boda"), QStringLiteral("Ana Ruiz"), std::nullopt, true},
                               PlaylistSeguida{9, QStringLiteral("Boda"), QStringLiteral("Leo"),
                                               QStringLiteral("https://pool.example/leo.jpg"), false}});
        ModeloBarra& m = arbol().modelo();
        const QModelIndex ocho = m.indiceDeClave(QStringLiteral("seguida:8"));
        const QModelIndex nueve = m.indiceDeClave(QStringLiteral("seguida:9"));
        QVERIFY(ocho.isValid() && nueve.isValid());
        QCOMPARE(ocho.data().toString(), QStringLiteral("Boda"));
        QCOMPARE(ocho.data(ModeloBarra::RolDJ).toString(), QStringLiteral("Ana Ruiz"));
        QCOMPARE(nueve.data(ModeloBarra::RolDJ).toString(), QStringLiteral("Leo"));
        QCOMPARE(ocho.data(ModeloBarra::RolHilo).toBool(), true);
        QCOMPARE(nueve.data(ModeloBarra::RolHilo).toBool(), false);
        QVERIFY(ocho.data(ModeloBarra::RolFoto).isNull());
        QCOMPARE(nueve.data(ModeloBarra::RolFoto).toString(), QStringLiteral("https://pool.example/leo.jpg"));
        QCOMPARE(ocho.data(Qt::ToolTipRole).toString(), QStringLiteral("Playlist que sigues (solo lectura, siempre como su DJ la tenga)"));
        // Other rows keep no DJ line and their height.
        QVERIFY(!m.indiceDeClave(QStringLiteral("fila:areadjs")).data(ModeloBarra::RolDJ).isValid());
        // The line with the DJ's name under the title makes the row taller than an ordinary one.
        QVERIFY(arbol().visualRect(ocho).height() > arbol().visualRect(m.indiceDeClave(QStringLiteral("fila:areadjs"))).height());
        // Goes to 9 first and then to 8, so both steps are real changes of the current row, and
        // equal names cannot hide a mix-up of ids.
        arbol().setCurrentIndex(nueve);
        QVERIFY(m_c->nav.seccion() == std::optional<Seccion>(Seccion::djPlaylist(9)));
        arbol().setCurrentIndex(ocho);
        QVERIFY(m_c->nav.seccion() == std::optional<Seccion>(Seccion::djPlaylist(8)));
        prueba::captura(*m_barra, QStringLiteral("barra_area_djs.png"));
    }

    // Each case names the row, the type dragged, whether the neighbours are connected, and the log
    // expected. An empty log means the drop must be refused.
    void soltarEnFilas_data()
    {
        const QString tema = Descargas::tipoTema;
        const QString uris = QStringLiteral("text/uri-list");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("conectadas");
        QTest::addColumn<QStringList>("hechos");
        QTest::newRow("playlist") << QStringLiteral("playlist:p1") << tema << true << QStringList{QStringLiteral("soltar:p1")};
        QTest::newRow("archivos en playlist") << QStringLiteral("playlist:p1") << uris << true << QStringList{QStringLiteral("soltar:p1")};
        QTest::newRow("me gusta") << QStringLiteral("fila:megusta") << tema << true << QStringList{QStringLiteral("soltar:meGusta")};
        // Each row takes only what its own part takes.
        QTest::newRow("archivos en me gusta") << QStringLiteral("fila:megusta") << uris << true << QStringList{};
        // Same row and type as the first case; the refusal comes only from there being no
        // neighbour to take the drop.
        QTest::newRow("sin sus partes") << QStringLiteral("playlist:p1") << tema << false << QStringList{};
        QTest::newRow("fila de seccion") << QStringLiteral("fila:descargas") << tema << true << QStringList{};
    }

    void soltarEnFilas()
    {
        QFETCH(QString, clave);
        QFETCH(QString, tipo);
        QFETCH(bool, conectadas);
        QFETCH(QStringList, hechos);
        m_estado->setMisPlaylists({playlist(QStringLiteral("p1"), QStringLiteral("Boda de Ana"), std::nullopt)});
        // The playlists take both types and the likes one, so a file list tells apart a check made
        // per row from one made for the whole sidebar.
        m_playlists.tipos = {Descargas::tipoTema, QStringLiteral("text/uri-list")};
        m_meGusta.tipos = {Descargas::tipoTema};
        if (conectadas) {
            m_vecinos->playlists.conectar(&m_playlists);
            m_vecinos->meGusta.conectar(&m_meGusta);
        }
        ModeloBarra& modelo = arbol().modelo();
        // The model offers what the connected parts take. Both take tipoTema, yet it is listed
        // once; with nothing connected the list is empty.
        QCOMPARE(modelo.mimeTypes(), conectadas ? m_playlists.tipos : QStringList());
        const QModelIndex ix = modelo.indiceDeClave(clave);
        QVERIFY(ix.isValid());
        QMimeData datos;
        datos.setData(tipo, QByteArrayLiteral("1"));
        // Never between rows.
        QVERIFY(!modelo.canDropMimeData(&datos, Qt::CopyAction, 0, 0, ix));
        // Row -1 with a valid parent is Qt's way of saying "onto this item", while row 0 above
        // meant a place between children. The result has to agree with the log: true only if a
        // fake was called.
        QCOMPARE(modelo.dropMimeData(&datos, Qt::CopyAction, -1, 0, ix), !hechos.isEmpty());
        QCOMPARE(m_hechos, hechos);
    }

    // A playlist's row: its count, and while its batch runs only the spinner, else the offline mark.
    void filasDeMisPlaylists()
    {
        PlaylistBarra uno = playlist(QStringLiteral("p1"), QStringLiteral("Boda de Ana"), std::nullopt);
        uno.cuantas = 1234;
        PlaylistBarra bajando = playlist(QStringLiteral("p2"), QStringLiteral("Sábado"), std::nullopt);
        bajando.cuantas = 12;
        bajando.bajando = true;
        // Set together with the batch on purpose, to see which of the two marks wins.
        bajando.sinInternet = true;
        PlaylistBarra offline = playlist(QStringLiteral("p3"), QStringLiteral("Viaje"), std::nullopt);
        // "cuantas" is left alone here, so the count expected for this row is the default, 0.
        offline.sinInternet = true;
        offline.simbolo = QStringLiteral("square.and.arrow.down.on.square");
        m_estado->setMisPlaylists({uno, bajando, offline});
        cargar({carpeta(QStringLiteral("@recent"), QStringLiteral("Recientes"))});
        const ModeloBarra& modelo = arbol().modelo();
        const QModelIndex a = modelo.indiceDeClave(QStringLiteral("playlist:p1"));
        const QModelIndex b = modelo.indiceDeClave(QStringLiteral("playlist:p2"));
        const QModelIndex c = modelo.indiceDeClave(QStringLiteral("playlist:p3"));
        QCOMPARE(a.data(ModeloBarra::RolCuenta), QVariant(qint64(1234)));
        QCOMPARE(b.data(ModeloBarra::RolCuenta), QVariant(qint64(12)));
        QCOMPARE(c.data(ModeloBarra::RolCuenta), QVariant(qint64(0)));
        QCOMPARE(a.data(ModeloBarra::RolGirando).toBool(), false);
        QCOMPARE(b.data(ModeloBarra::RolGirando).toBool(), true);
        // The playlist is marked offline in the state, but while the batch runs the row hides it
        // behind the spinner.
        QCOMPARE(b.data(ModeloBarra::RolSinInternet).toBool(), false);
        QCOMPARE(c.data(ModeloBarra::RolSinInternet).toBool(), true);
        QCOMPARE(c.data(ModeloBarra::RolSimbolo).toString(), QStringLiteral("square.and.arrow.down.on.square"));
        m_barra->resize(260, 700);
        // Gives the event loop a moment to repaint at the new size before the picture is taken.
        QTest::qWait(20);
        prueba::captura(*m_barra, QStringLiteral("barra_mis_playlists.png"));
    }

    // The likes row: its count, the spinner while the likes sync runs, and the outline while a drag
    // it takes is over it (the playlists' rows share the outline); a row that takes nothing gets none.
    void filaMeGusta()
    {
        m_estado->setMisPlaylists({playlist(QStringLiteral("p1"), QStringLiteral("Boda de Ana"), std::nullopt)});
        m_estado->setMeGusta(12);
        // Both fakes take this type, so the drag below may outline either row.
        m_meGusta.tipos = {Descargas::tipoTema};
        m_playlists.tipos = {Descargas::tipoTema};
        m_vecinos->meGusta.conectar(&m_meGusta);
        m_vecinos->playlists.conectar(&m_playlists);
        ModeloBarra& modelo = arbol().modelo();
        const QModelIndex fila = modelo.indiceDeClave(QStringLiteral("fila:megusta"));
        QVERIFY(!fila.data(ModeloBarra::RolGirando).toBool());
        QCOMPARE(fila.data(ModeloBarra::RolColor).toString(), QStringLiteral("zenobra"));
        m_estado->setSincronizandoMeGusta(true);
        // Looked up again instead of using fila, as the state has changed since that index was
        // taken.
        QVERIFY(modelo.indiceDeClave(QStringLiteral("fila:megusta")).data(ModeloBarra::RolGirando).toBool());
        QVERIFY(leer(arbol()).contains(QStringLiteral("  Me gusta (12)")));

        // Must outlive every event sent below: drag events keep only a pointer to the data and do
        // not own it.
        QMimeData datos;
        datos.setData(Descargas::tipoTema, QByteArrayLiteral("pool:1"));
        // Sends the events straight to the viewport, since a real drag would start a loop of its
        // own. Entering comes before moving, the order in which Qt delivers them, and the point is
        // the row's centre.
        const auto arrastrar = [&](const QString& clave) {
            const QPoint punto = arbol().visualRect(modelo.indiceDeClave(clave)).center();
            QDragEnterEvent entra(punto, Qt::CopyAction, &datos, Qt::LeftButton, {});
            QApplication::sendEvent(arbol().viewport(), &entra);
            QDragMoveEvent mueve(punto, Qt::CopyAction, &datos, Qt::LeftButton, {});
            QApplication::sendEvent(arbol().viewport(), &mueve);
        };
        arrastrar(QStringLiteral("fila:megusta"));
        QCOMPARE(arbol().encima(), modelo.indiceDeClave(QStringLiteral("fila:megusta")));
        QTest::qWait(20);
        prueba::captura(*m_barra, QStringLiteral("barra_megusta.png"));
        arrastrar(QStringLiteral("playlist:p1"));
        QCOMPARE(arbol().encima(), modelo.indiceDeClave(QStringLiteral("playlist:p1")));
        arrastrar(QStringLiteral("fila:descargas"));
        // The outline from "playlist:p1" must go when the drag reaches a row that takes nothing,
        // not stay on the last row that did.
        QVERIFY(!arbol().encima().isValid());
        // Dropped near the row's edge: the row takes it all the same.
        const QRect r = arbol().visualRect(modelo.indiceDeClave(QStringLiteral("fila:megusta")));
        // One pixel below the row's top edge is where an item view usually reads a drop as "above
        // this item", and the model refuses drops between rows. The tree has to turn it into a
        // drop on the row.
        QDropEvent suelta(QPointF(r.center().x(), r.top() + 1), Qt::CopyAction, &datos, Qt::LeftButton, {});
        QApplication::sendEvent(arbol().viewport(), &suelta);
        QVERIFY(suelta.isAccepted());
        QCOMPARE(m_hechos, QStringList{QStringLiteral("soltar:meGusta")});
        // The outline is cleared by the drop itself, without a leave event.
        QVERIFY(!arbol().encima().isValid());
        // Brings the outline back, so that the leave event has something to clear.
        arrastrar(QStringLiteral("fila:megusta"));
        QDragLeaveEvent sale;
        QApplication::sendEvent(arbol().viewport(), &sale);
        QVERIFY(!arbol().encima().isValid());
        m_estado->setSincronizandoMeGusta(false);
        QVERIFY(!modelo.indiceDeClave(QStringLiteral("fila:megusta")).data(ModeloBarra::RolGirando).toBool());
    }

    // Fills one window with a bit of each kind, badge, spinner, unfolded DJ, crate and selected
    // row, for a picture to look at. It compares no rows.
    void captura()
    {
        m_estado->setMisPlaylists({playlist(QStringLiteral("p1"), QStringLiteral("Boda de Ana"), std::nullopt)});
        m_estado->setAnunciosNoLeidos(2);
        m_estado->setSincronizando(true);
        // Both settings are needed for the crate to show: one opens the group, the other unfolds
        // DJ 12 inside it.
        QSettings().setValue(QStringLiteral("barra.djs"), true);
        QSettings().setValue(QStringLiteral("djs.abiertos"), QStringLiteral("@dj:12"));
        cargar({carpeta(QStringLiteral("@hot"), QStringLiteral("Lo más bajado")), carpeta(QStringLiteral("@nuevos"), QStringLiteral("Lo nuevo")),
                carpeta(QStringLiteral("@recent"), QStringLiteral("Recientes")), carpeta(QStringLiteral("@crate:57"), QStringLiteral("Sábado"), 9),
                carpeta(QStringLiteral("@dj:12"), QStringLiteral("Dj Nova")),
                carpeta(QStringLiteral("@crate:70"), QStringLiteral("Sus cumbias"), 5, 12, QStringLiteral("Dj Nova")),
                carpeta(QStringLiteral("salsa"), QStringLiteral("Salsa"), 30)});
        m_c->nav.setSeccion(Seccion::de(Seccion::Caso::karaoke));
        m_barra->resize(260, 1000);
        QTest::qWait(20);
        prueba::captura(*m_barra, QStringLiteral("barra_lateral.png"));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// class, for Q_OBJECT to link.
VRLN_TEST_MAIN(TstBarraLateral)
#include "tst_barralateral.moc"
