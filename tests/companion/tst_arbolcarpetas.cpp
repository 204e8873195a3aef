/*
 * Checks the folder tree's row model, and the view painted from it, against a local fake service.
 * Each test gets a fresh chain of objects: the bank, the favourites, the tree that loads children,
 * and the model that turns tree and stored preferences into rows. A toggle writes the open ids to
 * the preferences, may start a load, and changes the rows, which the tests read back as short
 * strings. Answers can be held by the service so that the loading state stays visible until the
 * test releases them. The service outlives the tests, so its request record is emptied before each
 * one.
 */
#include "app/claves.h"
#include "app/preferencias.h"
#include "base/turnos.h"
#include "companion/navegador/modeloarbolcompa.h"
#include "companion/navegador/vistas/arbolcarpetas.h"
#include "home/favoritosexplorar.h"
#include "home/lonuevo.h"
#include "playlists/misplaylists.h"
#include "support/esperar.h"
#include "support/gestos_falsos.h"
#include "support/temas.h"
#include "support/banco_catalogo.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/servicio_falso.h"
#include "support/textos.h"
#include "ui/apariencia.h"
#include "ui/instalar.h"

#include <QApplication>
#include <QMimeData>

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using prueba::J;
using Tipo = ModeloArbolCompa::Tipo;

const QString kFavoritos = QStringLiteral("/wp-json/vrln/v1/app/favoritos");

// "nivel:id" of a folder row, "nivel:…" of a spinner, "nivel:vacía" and "nivel:nueva"; an open
// folder is marked with "-", a lit one with "*".
QStringList vistas(const ModeloArbolCompa& m)
{
    // An open, unlit "fav" at the top level reads "0:fav-"; open and lit it reads "0:fav-*". The
    // marks come in that order, so searching for "mia:A*" finds lit rows of that playlist only
    // while they carry no open mark.
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i) {
        const ModeloArbolCompa::Fila& f = *m.fila(i);
        QString t = QString::number(f.nivel) + u':';
        switch (f.tipo) {
        case Tipo::carpeta:
            t += f.item.id;
            if (f.abierta)
                t += u'-';
            // The lit state is asked through the model's data role, the way a view would ask it,
            // while the other parts come straight from the row struct.
            if (m.data(m.index(i), ModeloArbolCompa::RolElegida).toBool())
                t += u'*';
            break;
        case Tipo::cargando: t += QStringLiteral("…"); break;
        case Tipo::vacia: t += QStringLiteral("vacía"); break;
        case Tipo::nueva: t += QStringLiteral("nueva"); break;
        // A failure row carries the id of the folder that failed, so "1:fallo:fav" is the child
        // row of "fav" and not a folder of its own.
        case Tipo::fallo: t += QStringLiteral("fallo:") + f.item.id; break;
        }
        r << t;
    }
    return r;
}

int filaDe(const ModeloArbolCompa& m, const QString& id)
{
    // The type check matters because a failure row holds the same id as its folder. With repeated
    // folders the first row wins; -1 means that no folder row has the id, as when its parent is
    // closed.
    for (int i = 0; i < m.rowCount(); ++i) {
        if (m.fila(i)->tipo == Tipo::carpeta && m.fila(i)->item.id == id)
            return i;
    }
    return -1;
}

} // namespace

// The companion's folder tree as rows: opening and closing through the stored ids, the spinner and
// "vacía" under a folder, the member's playlists, choosing and clearing, and the painted column.
class TstArbolCarpetas : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared in the order they are built: each later object is made from references to earlier
    // ones, so they must be destroyed from the bottom up.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_b;
    std::unique_ptr<FavoritosExplorar> m_favs;
    std::unique_ptr<LoNuevo> m_nuevo;
    std::unique_ptr<ArbolCompa> m_arbol;
    std::unique_ptr<ModeloArbolCompa> m_modelo;

    // Refers into the bank, so it is usable only between init and cleanup, and what one test
    // stores there is not seen through the next test's bank.
    Preferencias& prefs() { return m_b->nucleo.preferencias; }
    void favoritos(const QByteArray& cuerpo, int estado = 200, bool retener = false)
    {
        // A later call replaces the answer for the route, which lets a test fail the first load
        // and serve the second. With retener the request is received but its answer waits for
        // soltarRetenidas.
        RespuestaFalsa r = RespuestaFalsa::crudo(cuerpo, estado);
        r.retener = retener;
        m_servicio.ruta(QStringLiteral("POST"), kFavoritos, r);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The cast relies on QTEST_MAIN creating a QApplication, which it does when Qt Widgets is
        // in use.
        aplicarAparienciaOscura(*static_cast<QApplication*>(QCoreApplication::instance()));
        QVERIFY(prueba::arrancarServicio(m_servicio));
    }

    void init()
    {
        // The service address and the temporary home are set up before the bank and everything
        // built on it.
        prueba::apuntar(m_servicio.url());
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoCatalogo>();
        m_favs = std::make_unique<FavoritosExplorar>(m_b->cuenta, m_b->nucleo.avisos);
        m_nuevo = std::make_unique<LoNuevo>(m_b->cuenta, m_b->cat);
        m_arbol = std::make_unique<ArbolCompa>(m_b->cat, *m_favs, *m_nuevo, m_b->cuenta);
        m_modelo = std::make_unique<ModeloArbolCompa>(*m_arbol, prefs());
        // The tests compare absolute request counts, so whatever the service received earlier has
        // to be dropped here.
        m_servicio.olvidarRecibidas();
        // This object is shared by the whole process; without the restart, a test that serves a
        // 500 would leave its state to the next test.
        FrenoServidor::shared().reiniciar();
    }

    void cleanup()
    {
        // Held answers go out first: a request still waiting for its answer keeps its turn, and
        // the wait below would time out. captura() relies on this, as it ends with one answer
        // held.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // Reverse order of construction, so that nothing outlives an object it refers to; the
        // temporary home goes last.
        m_modelo.reset();
        m_arbol.reset();
        m_nuevo.reset();
        m_favs.reset();
        m_b.reset();
        m_hogar.reset();
    }

    void alternar_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("despues");
        // Stored ids are one string, separated by newlines and kept sorted. Toggling an absent id
        // adds it and toggling a present one removes it, so "pool" plus "fav" gives "fav\npool".
        QTest::newRow("abre la primera") << u""_s << u"pool"_s << u"pool"_s;
        QTest::newRow("en orden") << u"pool"_s << u"fav"_s << u"fav\npool"_s;
        QTest::newRow("cierra una") << u"fav\npool"_s << u"fav"_s << u"pool"_s;
        QTest::newRow("cierra la última") << u"pool"_s << u"pool"_s << u""_s;
        // Empty pieces vanish on the next toggle: "\n\nzz\n" holds just "zz", and adding "aa"
        // gives "aa\nzz". The row after it shows that an unsorted stored value is put in order as
        // well.
        QTest::newRow("piezas vacías fuera") << u"\n\nzz\n"_s << u"aa"_s << u"aa\nzz"_s;
        QTest::newRow("ordena lo guardado") << u"zz\nbb"_s << u"mm"_s << u"bb\nmm\nzz"_s;
    }
    void alternar()
    {
        QFETCH(QString, antes);
        QFETCH(QString, id);
        QFETCH(QString, despues);
        QCOMPARE(arbolCompa::alternar(antes, id), despues);
    }

    // Opening "pool" then "fav" stores both in order; closing both leaves nothing.
    void abrirYCerrarGuarda()
    {
        // Opening "fav" sends a request, so its route needs an answer even though this test looks
        // at the stored ids.
        favoritos(J("{'favoritos':[]}"));
        m_modelo->alternar(QStringLiteral("pool"));
        m_modelo->alternar(QStringLiteral("fav"));
        QCOMPARE(prefs().valor(claves::compaAbiertas), QStringLiteral("fav\npool"));
        QCOMPARE(m_modelo->fila(filaDe(*m_modelo, QStringLiteral("fav")))->abierta, true);
        m_modelo->alternar(QStringLiteral("pool"));
        m_modelo->alternar(QStringLiteral("fav"));
        // A null QString equals an empty one in this comparison, so the check holds whether the
        // key was removed or set to an empty text.
        QCOMPARE(prefs().valor(claves::compaAbiertas), QString());
        QVERIFY(!vistas(*m_modelo).join(u' ').contains(u'-'));
    }

    // The spinner stands under a folder until its children arrive; no children show "vacía".
    void cargandoYVacia_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QStringList>("debajo");
        // The child's id is built from the filter's fields, not from the id '9' that the service
        // sends.
        QTest::newRow("con hijos") << J("{'favoritos':[{'id':'9','nombre':'Salsa','filtro':{'genero':'salsa'}}]}")
                                   << QStringList{QStringLiteral("1:fav:genero=salsa")};
        QTest::newRow("sin hijos") << J("{'favoritos':[]}") << QStringList{QStringLiteral("1:vacía")};
    }
    void cargandoYVacia()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(QStringList, debajo);
        // Held, because the spinner can be checked reliably only while the answer is pending.
        favoritos(cuerpo, 200, true);
        m_modelo->alternar(QStringLiteral("fav"));
        const int fav = filaDe(*m_modelo, QStringLiteral("fav"));
        QCOMPARE(vistas(*m_modelo).value(fav + 1), QStringLiteral("1:…"));
        // The request must have reached the service before the release; released earlier, there
        // would be no held answer to let go.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m_servicio.soltarRetenidas();
        // The slice takes the folder and its expected children: with one child, two rows, "0:fav-"
        // and the child. The check after it wants a top-level row next, so a leftover spinner
        // would fail.
        QTRY_COMPARE(vistas(*m_modelo).mid(fav, 1 + debajo.size()), QStringList{QStringLiteral("0:fav-")} + debajo);
        QVERIFY(vistas(*m_modelo).value(fav + 1 + debajo.size()).startsWith(QStringLiteral("0:")));
        QCOMPARE(m_servicio.recibidasEn(kFavoritos).size(), 1);
    }

    // Children that need no request (the fixed playlist groups) stand under the row at once.
    void hijosSinPedido()
    {
        m_modelo->alternar(QStringLiteral("pls"));
        const int pls = filaDe(*m_modelo, QStringLiteral("pls"));
        QTRY_COMPARE(vistas(*m_modelo).value(pls + 1), QStringLiteral("1:pl:vireluna"));
        QVERIFY(!vistas(*m_modelo).contains(QStringLiteral("1:…")));
        // Counts requests on every route, so a load through some other endpoint would be noticed
        // too.
        QCOMPARE(m_servicio.recibidas().size(), 0);
    }

    // A failed load shows the failure with its retry, never a spinner for good; a redraw asks
    // nothing, the retry and the next opening ask again.
    void fallaMuestraReintentar_data()
    {
        QTest::addColumn<bool>("reabrir");
        QTest::newRow("reintentar") << false;
        QTest::newRow("cerrar y abrir") << true;
    }
    void fallaMuestraReintentar()
    {
        QFETCH(bool, reabrir);
        favoritos(QByteArrayLiteral("{}"), 500);
        m_modelo->alternar(QStringLiteral("fav"));
        // The folder leaves the loading set when its load ends, whether it succeeded or not; the
        // failure row is expected from then on.
        QTRY_VERIFY(!m_arbol->cargando().contains(QStringLiteral("fav")));
        const int fav = filaDe(*m_modelo, QStringLiteral("fav"));
        QCOMPARE(vistas(*m_modelo).value(fav + 1), QStringLiteral("1:fallo:fav"));
        QCOMPARE(m_modelo->data(m_modelo->index(fav + 1)).toString(), QStringLiteral("No se pudo cargar · Reintentar"));
        m_modelo->reconstruir();
        // The count is already 1 here, so the comparison alone would pass at once. The pause gives
        // an unwanted second request time to arrive.
        QTest::qWait(50);
        QTRY_COMPARE(m_servicio.recibidasEn(kFavoritos).size(), 1);
        // The new answer is held so that the return from the failure row to the spinner can be
        // seen before "vacía" replaces it.
        favoritos(J("{'favoritos':[]}"), 200, true);
        if (reabrir) {
            // The first toggle closes the folder and the second opens it again; a failed load left
            // no children to reuse, so the opening asks anew.
            m_modelo->alternar(QStringLiteral("fav"));
            m_modelo->alternar(QStringLiteral("fav"));
        } else {
            // The row right under "fav" is the failure row, and clicking it retries the load
            // instead of choosing anything.
            m_modelo->clic(fav + 1);
        }
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QCOMPARE(vistas(*m_modelo).value(fav + 1), QStringLiteral("1:…"));
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(vistas(*m_modelo).value(fav + 1), QStringLiteral("1:vacía"));
        QCOMPARE(m_servicio.recibidasEn(kFavoritos).size(), 2);
    }

    // Under "Mis playlists": the likes (once they exist), the playlists in order, the button last,
    // never a spinner nor "vacía".
    void misPlaylists_data()
    {
        QTest::addColumn<bool>("conMeGusta");
        QTest::addColumn<bool>("conMias");
        QTest::addColumn<QStringList>("debajo");
        QTest::newRow("nada") << false << false << QStringList{QStringLiteral("1:nueva")};
        QTest::newRow("solo me gusta") << true << false << QStringList{QStringLiteral("1:megusta"), QStringLiteral("1:nueva")};
        // "B" is handed over before "A" and stays before it: the rows follow the given order, not
        // the alphabet.
        QTest::newRow("todo") << true << true
                              << QStringList{QStringLiteral("1:megusta"), QStringLiteral("1:mia:B"), QStringLiteral("1:mia:A"),
                                             QStringLiteral("1:nueva")};
    }
    void misPlaylists()
    {
        QFETCH(bool, conMeGusta);
        QFETCH(bool, conMias);
        QFETCH(QStringList, debajo);
        // Without this call there is no likes row at all, which is what the "nada" case expects.
        if (conMeGusta)
            m_modelo->setMeGusta(3);
        if (conMias)
            m_modelo->setMias({{QStringLiteral("B"), QStringLiteral("Boda"), 0, true}, {QStringLiteral("A"), QStringLiteral("Antro"), 12, false}});
        m_modelo->alternar(QStringLiteral("mias"));
        const int mias = filaDe(*m_modelo, QStringLiteral("mias"));
        QCOMPARE(vistas(*m_modelo).mid(mias + 1, debajo.size()), debajo);
        // No further child may follow the expected ones. Past the last row value() gives an empty
        // string, which passes as well.
        QCOMPARE(vistas(*m_modelo).value(mias + 1 + debajo.size()).startsWith(u'1'), false);
        if (conMias) {
            // The last field of each entry picks the symbol: true for "B" gives the download
            // arrow, false for "A" the plain list. The count is carried over unchanged, 12 for
            // "A".
            const ItemCarpeta boda = m_modelo->fila(filaDe(*m_modelo, QStringLiteral("mia:B")))->item;
            QCOMPARE(boda.icono, QStringLiteral("arrow.down.circle.fill"));
            QCOMPARE(boda.nodo, NodoCompa::miPlaylist(QStringLiteral("B")));
            const ItemCarpeta antro = m_modelo->fila(filaDe(*m_modelo, QStringLiteral("mia:A")))->item;
            QCOMPARE(antro.icono, QStringLiteral("music.note.list"));
            QCOMPARE(antro.cuantos, 12);
        }
        QCOMPARE(m_servicio.recibidas().size(), 0);
    }

    // A click chooses, a second one clears; every row of the node is lit; a double click opens only
    // what can be opened.
    void elegirYDobleClic()
    {
        // The same playlist twice gives two rows with one node, which is how the test tells
        // choosing a node from choosing a row.
        m_modelo->setMias({{QStringLiteral("A"), QStringLiteral("Antro"), 1, false}, {QStringLiteral("A"), QStringLiteral("Antro"), 1, false}});
        m_modelo->alternar(QStringLiteral("mias"));
        const int primera = filaDe(*m_modelo, QStringLiteral("mia:A"));
        m_modelo->clic(primera);
        QCOMPARE(m_modelo->seleccion(), std::optional<NodoCompa>(NodoCompa::miPlaylist(QStringLiteral("A"))));
        // filter() with a string looks for plain text, so the asterisk is the lit mark of vistas()
        // and not a wildcard.
        QCOMPARE(vistas(*m_modelo).filter(QStringLiteral("mia:A*")).size(), 2);
        // This is the other row of the same node. It clears the choice because the click is
        // compared by node; compared by row, it would have chosen again.
        m_modelo->clic(primera + 1);
        QCOMPARE(m_modelo->seleccion(), std::nullopt);
        QCOMPARE(vistas(*m_modelo).join(u' ').count(u'*'), 0);

        const QString antes = prefs().valor(claves::compaAbiertas);
        // A playlist has nothing to open, so the stored ids must stay as they were. The next
        // double click hits "mias", which is open, and closes it, taking its child rows away.
        m_modelo->dobleClic(primera);
        QCOMPARE(prefs().valor(claves::compaAbiertas), antes);
        m_modelo->dobleClic(filaDe(*m_modelo, QStringLiteral("mias")));
        QCOMPARE(prefs().valor(claves::compaAbiertas), QString());
        QCOMPARE(filaDe(*m_modelo, QStringLiteral("mia:A")), -1);
    }

    // Closing a folder keeps its open children stored; reopening shows them open at once.
    void cerrarGuardaLoDeDebajo()
    {
        // Written behind the back of a model that already exists, so the toggle has to work from
        // the stored value. Closing "mias" then removes its own id and leaves "mia:A".
        prefs().fijar(claves::compaAbiertas, QStringLiteral("mia:A\nmias"));
        m_modelo->setMias({{QStringLiteral("A"), QStringLiteral("Antro"), 1, false}});
        m_modelo->alternar(QStringLiteral("mias"));
        QCOMPARE(prefs().valor(claves::compaAbiertas), QStringLiteral("mia:A"));
        m_modelo->alternar(QStringLiteral("mias"));
        QVERIFY(vistas(*m_modelo).contains(QStringLiteral("1:mia:A")));
    }

    // Tracks dropped on one of the member's playlists go into it; other rows take nothing; the
    // playlist's menu opens on a secondary click.
    void soltarEnPlaylist()
    {
        partes::interfaz::instalar(m_b->nucleo.programa);
        // Declared before the view, which reaches it through a pointer in mp, so it is destroyed
        // after the view.
        MisPlaylists mis(m_b->cuenta, m_b->dl, m_b->nav, m_b->nucleo.estado, m_b->nucleo.red);
        QVERIFY(prueba::terminar(mis.esperarCarga()));
        const MiPlaylist boda = mis.crear(QStringLiteral("Boda"), {});
        ModelosPlaylists mp;
        mp.mis = &mis;
        mp.dl = &m_b->dl;
        mp.avisos = &m_b->nucleo.avisos;
        GestosFalsos gestos;
        ArbolCarpetas vista(*m_arbol, prefs(), mp);
        vista.resize(300, 520);
        vista.modelo().setMias({{boda.id, boda.nombre, 0, false}});
        vista.modelo().alternar(QStringLiteral("mias"));
        vista.show();
        // The view has to be shown and laid out before visualRect gives usable positions for the
        // events below.
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        const auto centro = [&vista](const QString& id) {
            return vista.visualRect(vista.model()->index(filaDe(vista.modelo(), id), 0)).center();
        };
        // The answer is the bare playlist id, without the "mia:" prefix of the row; a folder row
        // gives no value.
        QCOMPARE(vista.playlistEn(centro(QStringLiteral("mia:") + boda.id)), std::optional<QString>(boda.id));
        QCOMPARE(vista.playlistEn(centro(QStringLiteral("mias"))), std::nullopt);

        const auto soltarEn = [&](const QString& id, const Tema& t) {
            // The events keep only a raw pointer to the data, so this owner has to live until the
            // drop has been handled.
            std::unique_ptr<QMimeData> datos(m_b->dl.arrastrar(t));
            const QPoint p = centro(id);
            QDragEnterEvent entra(p, Qt::CopyAction, datos.get(), Qt::LeftButton, {});
            QApplication::sendEvent(vista.viewport(), &entra);
            QDragMoveEvent mueve(p, Qt::CopyAction, datos.get(), Qt::LeftButton, {});
            QApplication::sendEvent(vista.viewport(), &mueve);
            // Lit while over a playlist.
            if (mueve.isAccepted() != vista.playlistEn(p).has_value())
                return false;
            // Sent even when the move was refused, so the view must turn the drop down by itself
            // on rows that are not playlists.
            QDropEvent suelta(QPointF(p), Qt::CopyAction, datos.get(), Qt::LeftButton, {});
            QApplication::sendEvent(vista.viewport(), &suelta);
            return suelta.isAccepted();
        };
        const Tema uno = prueba::tema(Origen::pool, QStringLiteral("77"), QStringLiteral("Suelta"));
        // The refused drop comes first, while the playlist is empty, so a track put there by
        // mistake would show at once.
        QVERIFY(!soltarEn(QStringLiteral("mias"), uno));
        QVERIFY(mis.playlist(boda.id)->temas.isEmpty());
        QVERIFY(soltarEn(QStringLiteral("mia:") + boda.id, uno));
        QCOMPARE(mis.playlist(boda.id)->temas.size(), 1);
        QCOMPARE(mis.playlist(boda.id)->temas.first().clave(), uno.clave());

        const QPoint p = centro(QStringLiteral("mia:") + boda.id);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, p, vista.viewport()->mapToGlobal(p));
        QApplication::sendEvent(vista.viewport(), &menu);
        QCOMPARE(gestos.menus.size(), 1);
        QVERIFY(gestos.menus.first().textos.contains(QStringLiteral("Borrar playlist…")));
        const QPoint q = centro(QStringLiteral("mias"));
        QContextMenuEvent otro(QContextMenuEvent::Mouse, q, vista.viewport()->mapToGlobal(q));
        QApplication::sendEvent(vista.viewport(), &otro);
        // Still one menu, the playlist's: the secondary click on "mias" opened none.
        QCOMPARE(gestos.menus.size(), 1);
    }

    // The column as drawn: open folders, a spinner, "vacía", the member's playlists and a lit row.
    void captura()
    {
        partes::interfaz::instalar(m_b->nucleo.programa);
        favoritos(J("{'favoritos':[]}"));
        ArbolCarpetas vista(*m_arbol, prefs());
        vista.resize(300, 520);
        vista.modelo().setMeGusta(7);
        vista.modelo().setMias({{QStringLiteral("A"), QStringLiteral("Antro del sábado"), 24, false},
                                {QStringLiteral("B"), QStringLiteral("Boda Marta & Luis"), 0, true}});
        vista.modelo().alternar(QStringLiteral("mias"));
        vista.modelo().alternar(QStringLiteral("fav"));
        vista.modelo().alternar(QStringLiteral("pls"));
        QTRY_VERIFY(vistas(vista.modelo()).contains(QStringLiteral("1:vacía")));
        // Set just before "djs" is opened, so its load fails and the picture includes a failure
        // row.
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/wp-json/vrln/v1/vdj/folders"), RespuestaFalsa::crudo("{}", 500));
        vista.modelo().alternar(QStringLiteral("djs"));
        QTRY_VERIFY(vistas(vista.modelo()).contains(QStringLiteral("1:fallo:djs")));
        // This answer stays held to the end of the test, which keeps the spinner in the picture;
        // cleanup releases it.
        m_servicio.ruta(QStringLiteral("POST"), QStringLiteral("/wp-json/vrln/v1/app/explorar"),
                        [](const PeticionRecibida&) {
                            RespuestaFalsa r = RespuestaFalsa::crudo(J("{'lista':[]}"));
                            r.retener = true;
                            return r;
                        });
        vista.modelo().alternar(QStringLiteral("pool"));
        // The row is looked up after all the toggles, because opening folders above it moves it
        // down.
        vista.modelo().clic(filaDe(vista.modelo(), QStringLiteral("mia:A")));
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        QVERIFY(vistas(vista.modelo()).contains(QStringLiteral("1:…")));
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        prueba::captura(vista, QStringLiteral("arbolcarpetas.png"));
    }
};

QTEST_MAIN(TstArbolCarpetas)
#include "tst_arbolcarpetas.moc"
