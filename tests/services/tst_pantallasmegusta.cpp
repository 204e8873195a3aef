/*
 * Runs Qt tests over the likes feature through its real widgets: hearts, menu entry, drops,
 * filtering and sorting, and the full screen. Before each test or data row, init() builds a new
 * temporary home, playlist bench, likes store and player, and cleanup() waits for pending saves
 * before taking them down; the service is started once and shared. Tests change the store through
 * mg(), or by clicking and dropping, then read the effect back from widgets, the recorded notes,
 * the player or the fake VirtualDJ plugin. Views hold raw pointers to these fixtures, so they live
 * inside a test function and are gone before cleanup() runs.
 */
#include "app/claves.h"
#include "app/preferencias.h"
#include "player/medios_falsos.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vecinos_falsos.h"
#include "playlists/banco_playlists.h"
#include "playlists/soltar.h"
#include "services/listamegusta.h"
#include "services/megusta.h"
#include "services/vistas/botonmegusta.h"
#include "services/vistas/vistamegusta.h"
#include "support/banco_vdj.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/menus.h"
#include "support/servicio_megusta.h"
#include "tracks/listatemas.h"
#include "tracks/vecinosfila.h"
#include "ui/apariencia.h"
#include "ui/colores.h"
#include "ui/instalar.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vistas/botontodocola.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The id alone decides which track this is for the store: cache() likes pista("b", "Dos") and
// removes it with a bare pista("b"). Use different ids for different tracks, even when the titles
// differ.
Tema pista(const QString& id, QStringView titulo = u"Tema", QStringView artista = {}, QStringView version = {})
{
    return prueba::tema(Origen::pool, id, titulo.toString(), artista.toString(), version.toString());
}

// Differs from pista() only in the microphone at the start of the title, and that is enough for
// the tests to expect no heart and no menu entry.
Tema karaoke(const QString& id)
{
    return pista(id, u"\U0001F3A4 Cantada"_s);
}

// Builds the store's map without a store. The number is the like's date, larger meaning newer. A
// repeated key would keep its last entry, and a QHash has no order, so the order the tests see
// comes from listaMeGusta::visibles.
QHash<QString, MeGusta::Item> items(const QList<std::pair<Tema, double>>& lista)
{
    QHash<QString, MeGusta::Item> r;
    for (const auto& [t, fecha] : lista)
        r.insert(t.clave(), MeGusta::Item{t, fecha});
    return r;
}

} // namespace

// The hearts, the like entry of the track menus, the sidebar row's drops and the likes screen, over
// a real store, the member's playlists, the downloads and the player.
class TstPantallasMeGusta : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Pointers, so that init() can build everything anew for each data row and cleanup() can
    // choose the order of destruction instead of leaving it to the members' declaration order.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoPlaylists> m_b;
    std::unique_ptr<MeGusta> m_mg;
    std::unique_ptr<FabricaFalsa> m_fabrica;
    std::unique_ptr<Tiempo> m_tiempo;
    std::unique_ptr<VecinosFalsos> m_vecinos;
    std::unique_ptr<Reproductor> m_rep;

    // Valid between init() and cleanup() only, since it dereferences a pointer that is empty
    // outside them.
    MeGusta& mg() { return *m_mg; }
    NucleoPrueba& nucleo() { return m_b->c.nucleo; }
    // Returned by mutable reference, so a test can clear the notes and count just the ones that
    // follow.
    QStringList& notas() { return m_b->notas.notas; }

    // The rows' hearts, as the program connects them.
    VecinosFila m_filas;
    // m_filas is a plain member that outlives this heart, so the two must be disconnected before
    // the heart is destroyed.
    std::unique_ptr<BotonMeGusta> m_corazon;

    // Gathers raw pointers to the fixtures and owns nothing. The bridge and the queue are left
    // unset, which is why vacia() finds no queue button; conVirtualDJ() fills them in on its own
    // copy before building the screen.
    ModelosPlaylists modelos()
    {
        ModelosPlaylists m;
        m.mis = m_b->mis.get();
        m.dl = &m_b->c.dl;
        m.nav = &nucleo().nav;
        m.estado = &nucleo().estado;
        m.avisos = &nucleo().avisos;
        m.red = &nucleo().red;
        m.fila = {m_rep.get(), &m_b->c.dl, &nucleo().seleccion, nullptr, &nucleo().red, &nucleo().estado, &m_filas};
        return m;
    }
    // Liked in this order, a millisecond apart (the store stamps each call with the clock's time);
    // no wait of the store comes due.
    void gustar(const QList<Tema>& temas)
    {
        // The clock moves before each like, so the last track given is the newest: {Uno, Dos} is
        // listed by date as Dos, Uno. With equal times the date order would have nothing to tell
        // them apart.
        for (const Tema& t : temas) {
            m_b->reloj.cambiarHora(m_b->reloj.ahora().addMSecs(1));
            mg().poner({t}, false);
        }
    }
    static QStringList titulos(const QList<Tema>& temas)
    {
        QStringList r;
        for (const Tema& t : temas)
            r << t.titulo;
        return r;
    }

private Q_SLOTS:
    // Runs once, before any widget exists, so all tests paint with the same dark palette. If the
    // service does not start, Qt runs none of the tests.
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        QVERIFY(prueba::arrancarServicio(m_servicio));
    }
    // The order follows the dependencies: the bench needs the service, the store takes the bench's
    // account, notices, state and network, and the player takes the factory, neighbours and clock
    // built just before it.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoPlaylists>(m_servicio);
        QVERIFY(m_b->c.cargada);
        QVERIFY(m_b->abrir());
        partes::interfaz::instalar(nucleo().programa);
        m_mg = std::make_unique<MeGusta>(m_b->c.cuenta, nucleo().avisos, nucleo().estado, nucleo().red);
        m_mg->cargar();
        // Loading is asynchronous. A test must not touch the store until it has ended, and it has
        // to end with true.
        QVERIFY(prueba::terminar(m_mg->esperarCarga()) == true);
        m_fabrica = std::make_unique<FabricaFalsa>();
        m_tiempo = std::make_unique<Tiempo>();
        m_vecinos = std::make_unique<VecinosFalsos>();
        m_vecinos->todoEnDisco = true;
        m_rep = std::make_unique<Reproductor>(*m_fabrica, *m_vecinos, nullptr, *m_tiempo);
        m_corazon = std::make_unique<BotonMeGusta>(*m_mg);
        m_filas.meGusta.conectar(m_corazon.get());
    }
    void cleanup()
    {
        // Goes first: m_filas survives from test to test and would otherwise keep a pointer to a
        // heart destroyed on the next line.
        m_filas.meGusta.conectar(nullptr);
        m_corazon.reset();
        m_rep.reset();
        m_vecinos.reset();
        m_tiempo.reset();
        m_fabrica.reset();
        // The save has to end while the account, the bench and the temporary home still exist, so
        // the store is waited for before it and they are released. The playlists get the same wait
        // below.
        QVERIFY(prueba::terminar(m_mg->esperarGuardado()));
        m_mg.reset();
        QVERIFY(prueba::terminar(m_b->mis->esperarGuardado()));
        m_b.reset();
        m_hogar.reset();
    }

    // --- The heart ----------------------------------------------------------------------------------

    void corazon_data()
    {
        QTest::addColumn<Tema>("tema");
        QTest::addColumn<bool>("gustada");
        QTest::addColumn<bool>("muestra");
        QTest::addColumn<QString>("ayuda");
        QTest::newRow("sin gustar") << pista(u"a"_s) << false << true << u"Me gusta (L) · no se baja"_s;
        QTest::newRow("gustada") << pista(u"a"_s) << true << true << u"Quitar de Me gusta (L)"_s;
        QTest::newRow("karaoke") << karaoke(u"k"_s) << false << false << QString();
    }
    void corazon()
    {
        QFETCH(Tema, tema);
        QFETCH(bool, gustada);
        QFETCH(bool, muestra);
        QFETCH(QString, ayuda);
        if (gustada)
            mg().poner({tema}, false);
        BotonMeGusta boton(mg());
        // An empty size is how the heart says it is not drawn for a track. The karaoke row gets
        // one, so the size is dereferenced only under the check that follows.
        QCOMPARE(boton.tamano(tema).has_value(), muestra);
        QCOMPARE(boton.conEstado(tema), gustada);
        if (muestra) {
            QCOMPARE(*boton.tamano(tema), QSizeF(22, 22));
            QCOMPARE(boton.ayuda(tema), ayuda);
        }
        const QPalette paleta = qApp->palette();
        const QColor color = corazon::color(gustada, paleta);
        QCOMPARE(QString::fromLatin1(corazon::simbolo(gustada)), gustada ? u"heart.fill"_s : u"heart"_s);
        if (gustada) {
            QCOMPARE(color, colores::zenobra());
        } else {
            // rgb() drops the alpha, so this compares the hue alone and the opacity is checked
            // apart on the next line.
            QCOMPARE(color.rgb(), paleta.color(QPalette::PlaceholderText).rgb());
            // QCOMPARE gives floats a small tolerance, which is needed because a colour channel
            // stored in 16 bits cannot hold 0.55 exactly.
            QCOMPARE(color.alphaF(), 0.55f);
        }
        // The player bar's heart follows the same store; none for a karaoke track.
        CorazonMeGusta barra(mg(), tema, corazon::kLadoBarra);
        QCOMPARE(!barra.isHidden(), muestra);
        QCOMPARE(barra.lleno(), gustada);
        // Holds for the karaoke row too: the hidden heart still has its 22 by 22 size.
        QCOMPARE(barra.size(), QSize(22, 22));
    }

    // Each click reads the store at that moment: like, then unlike; every change repaints the rows.
    void dosClics()
    {
        const Tema t = pista(u"a"_s);
        BotonMeGusta boton(mg());
        VecinosFila filas;
        // The test makes this link itself on a local VecinosFila. The spy then counts store
        // changes that reached the rows, and two clicks must give exactly two, so a click that
        // signalled twice would fail.
        connect(&mg(), &MeGusta::itemsChanged, &filas, &VecinosFila::repintar);
        QSignalSpy repintes(&filas, &VecinosFila::cambiaron);
        boton.pulsar(t, nullptr, {});
        QVERIFY(mg().tiene(t));
        QCOMPARE(boton.ayuda(t), u"Quitar de Me gusta (L)"_s);
        boton.pulsar(t, nullptr, {});
        QVERIFY(!mg().tiene(t));
        // The whole list is compared, not just the last note, so each click has to leave one note
        // and no more.
        QCOMPARE(notas(), (QStringList{u"♥ Añadida a Me gusta (no se baja)."_s, u"Quitada de Me gusta."_s}));
        QCOMPARE(repintes.count(), 2);

        // The bar's heart: the whole square clicks.
        CorazonMeGusta barra(mg(), t, corazon::kLadoBarra);
        barra.show();
        // The point (1, 1) is in the corner of the 22 by 22 square, away from the middle where a
        // click would prove little.
        QTest::mouseClick(&barra, Qt::LeftButton, {}, QPoint(1, 1));
        QVERIFY(mg().tiene(t));
        QVERIFY(barra.lleno());
        QCOMPARE(barra.toolTip(), u"Quitar de Me gusta (L)"_s);
    }

    // A row in each state, as the lists paint it.
    void filasConCorazon()
    {
        VecinosFila filas;
        BotonMeGusta boton(mg());
        filas.meGusta.conectar(&boton);
        ModelosPlaylists m = modelos();
        // Swaps the fixture's neighbours for the local ones, so the rows use the heart connected
        // above. The list is declared after both and is therefore destroyed before them.
        m.fila.vecinos = &filas;
        const Tema gustada = pista(u"a"_s, u"Gustada", u"Artista");
        mg().poner({gustada}, false);
        ListaTemas lista({.titulo = u"Corazones"_s, .temas = {gustada, pista(u"b"_s, u"Sin gustar", u"Artista")}}, nullptr,
                         m.fila);
        lista.resize(640, 200);
        prueba::captura(lista, u"megusta_corazones.png"_s);
        // The list keeps the order it was given, so the liked track is in the first row of the
        // capture.
        QVERIFY(lista.fila(0).tema().clave() == gustada.clave());
    }

    // --- The menu entry -----------------------------------------------------------------------------

    void opcion_data()
    {
        QTest::addColumn<QList<Tema>>("temas");
        QTest::addColumn<QList<Tema>>("gustadas");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QStringList>("despues");
        QTest::addColumn<QString>("nota");
        // The rows below follow one rule: karaoke tracks do not count, and the entry offers to
        // like as long as one of the remaining tracks is not liked. With a and b liked and c not,
        // it likes; with a liked and k karaoke, only a counts, so it removes.
        const Tema a = pista(u"a"_s), b = pista(u"b"_s), c = pista(u"c"_s), k = karaoke(u"k"_s);
        QTest::newRow("solo karaoke") << QList<Tema>{k} << QList<Tema>{} << QString() << QStringList{} << QString();
        QTest::newRow("todas gustadas") << QList<Tema>{a, b, c} << QList<Tema>{a, b, c} << u"Quitar de Me gusta"_s
                                        << QStringList{} << u"3 quitadas de Me gusta."_s;
        // The note is in the singular although three tracks were given, because c is the only one
        // added; a and b were liked already and stay so.
        QTest::newRow("una sin gustar") << QList<Tema>{a, b, c} << QList<Tema>{a, b} << u"♥ Me gusta"_s
                                        << QStringList{a.clave(), b.clave(), c.clave()}
                                        << u"♥ Añadida a Me gusta (no se baja)."_s;
        QTest::newRow("gustada y karaoke") << QList<Tema>{a, k} << QList<Tema>{a} << u"Quitar de Me gusta"_s
                                           << QStringList{} << u"Quitada de Me gusta."_s;
    }
    void opcion()
    {
        QFETCH(QList<Tema>, temas);
        QFETCH(QList<Tema>, gustadas);
        QFETCH(QString, entrada);
        QFETCH(QStringList, despues);
        QFETCH(QString, nota);
        mg().poner(gustadas, false);
        OpcionMeGusta opcion(mg());
        QMenu menu;
        opcion.anadir(menu, temas);
        // With nothing but karaoke tracks the menu must stay empty, without so much as a divider.
        QCOMPARE(prueba::textos(menu), entrada.isEmpty() ? QStringList{} : QStringList{entrada});
        if (entrada.isEmpty())
            return;
        prueba::accion(menu, entrada)->trigger();
        // The keys come out of a hash in no fixed order, so they are sorted before being compared
        // with the expected list.
        QStringList claves = mg().items().keys();
        claves.sort();
        QCOMPARE(claves, despues);
        QCOMPARE(notas().last(), nota);
    }

    // --- The sidebar row's drops --------------------------------------------------------------------

    // Tracks dragged from a row (the download manager's drag) and files, liked one by one in drop
    // order; one already liked says so.
    void soltarEnLaBarra()
    {
        MeGustaDeVentana ventana(mg(), m_b->c.dl);
        QCOMPARE(ventana.tiposSoltar(), (QStringList{u"com.vireluna.tema"_s, u"text/uri-list"_s}));
        const Tema t = pista(u"a"_s, u"Arrastrada");
        // The test takes ownership of the drag data. It can be dropped twice because
        // soltarEnMeGusta receives it by reference.
        std::unique_ptr<QMimeData> fila(m_b->c.dl.arrastrar(t));
        QVERIFY(ventana.soltarEnMeGusta(*fila));
        QVERIFY(mg().tiene(t));
        QCOMPARE(notas(), QStringList{u"♥ Añadida a Me gusta (no se baja)."_s});
        // A repeated drop still returns true: it was taken, though the store does not change. The
        // note tells the user why, and the count stays at 1.
        QVERIFY(ventana.soltarEnMeGusta(*fila));
        QCOMPARE(notas().last(), u"Ya estaba en Me gusta."_s);
        QCOMPARE(mg().cuantos(), 1);

        QMimeData archivos;
        // The test never creates these files. Each track is made from its URL, so calling
        // temaDeArchivo again with the same URL gives the same key, which the checks below depend
        // on.
        archivos.setUrls({QUrl::fromLocalFile(u"/m/Uno - Primera.mp3"_s), QUrl::fromLocalFile(u"/m/Dos - Segunda.mp3"_s)});
        // Removes the notes of the row drops, so the size checked at the end counts the two files
        // alone.
        notas().clear();
        QVERIFY(ventana.soltarEnMeGusta(archivos));
        QCOMPARE(mg().cuantos(), 3);
        QVERIFY(mg().tiene(soltar::temaDeArchivo(QUrl::fromLocalFile(u"/m/Uno - Primera.mp3"_s))));
        QVERIFY(mg().tiene(soltar::temaDeArchivo(QUrl::fromLocalFile(u"/m/Dos - Segunda.mp3"_s))));
        // One note per track: the last one stays.
        QCOMPARE(notas().size(), 2);
    }

    // --- The visible list ---------------------------------------------------------------------------

    void buscar_data()
    {
        // Case, accents and punctuation are ignored on both sides: "lópez" finds the artist
        // "Lopez", and "a-b" finds "A.B.". A search made of signs alone has nothing left to look
        // for and therefore shows everything, like an empty one. Version and artist are searched
        // as well as the title.
        QTest::addColumn<QString>("q");
        QTest::addColumn<QStringList>("quedan");
        QTest::newRow("sin acentos") << u"cafe"_s << QStringList{u"Café con leche"_s};
        QTest::newRow("puntuacion") << u"a-b"_s << QStringList{u"Himno de A.B."_s};
        QTest::newRow("version") << u"EXTENDED"_s << QStringList{u"Noche"_s};
        QTest::newRow("artista") << u"lópez"_s << QStringList{u"Noche"_s};
        QTest::newRow("vacia") << u""_s << QStringList{u"Noche"_s, u"Himno de A.B."_s, u"Café con leche"_s};
        QTest::newRow("solo signos") << u" - . "_s << QStringList{u"Noche"_s, u"Himno de A.B."_s, u"Café con leche"_s};
        QTest::newRow("ninguna") << u"zzz"_s << QStringList{};
    }
    void buscar()
    {
        QFETCH(QString, q);
        QFETCH(QStringList, quedan);
        // The dates 1, 2 and 3 make "Noche" the newest, so rows that keep everything expect Noche,
        // Himno de A.B., Café con leche.
        const auto it = items({{pista(u"1"_s, u"Café con leche", u"Rubén"), 1},
                               {pista(u"2"_s, u"Himno de A.B.", u"Coro"), 2},
                               {pista(u"3"_s, u"Noche", u"Lopez", u"Extended Mix"), 3}});
        QCOMPARE(titulos(listaMeGusta::visibles(it, q, u"fecha"_s)), quedan);
    }

    void ordenes_data()
    {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QStringList>("titulos");
        // Newest like first; an unknown order sorts the same.
        const QStringList porFecha{u"b"_s, u"B2"_s, u"a"_s, u"c"_s, u"Z"_s};
        // The likes in ordenes() are dated 1 to 5 in the order written, so newest first reads them
        // backwards: b (5), B2 (4), a (3), c (2), Z (1).
        QTest::newRow("fecha") << u"fecha"_s << porFecha;
        QTest::newRow("desconocido") << u"popularidad"_s << porFecha;
        // Artists without capitals count as one and go by title; "Á" after "z".
        QTest::newRow("artista") << u"artista"_s << QStringList{u"a"_s, u"b"_s, u"B2"_s, u"c"_s, u"Z"_s};
        // Case is ignored: with raw code points "B2" and "Z" would come before "a". "b" goes
        // before "B2" because it is the start of it.
        QTest::newRow("titulo") << u"titulo"_s << QStringList{u"a"_s, u"b"_s, u"B2"_s, u"c"_s, u"Z"_s};
    }
    void ordenes()
    {
        QFETCH(QString, orden);
        QFETCH(QStringList, titulos);
        const auto it = items({{pista(u"1"_s, u"Z", u"Álvaro"), 1},
                               {pista(u"2"_s, u"c", u"zeta"), 2},
                               {pista(u"3"_s, u"a", u"Luna"), 3},
                               {pista(u"4"_s, u"B2", u"luna"), 4},
                               {pista(u"5"_s, u"b", u"LUNA"), 5}});
        // The class name is needed because the fetched local variable titulos hides the function
        // of the same name.
        QCOMPARE(TstPantallasMeGusta::titulos(listaMeGusta::visibles(it, QString(), orden)), titulos);
    }

    // Code points, not a collation: "Árbol" after "zapato", and a composed and a decomposed "É"
    // sort as one.
    void ordenPorPuntos()
    {
        // "á" is U+00E1, past "z" at U+007A, so "Árbol" follows "zapato". If the decomposed "É"
        // were not composed first, it would start with a plain "e" and land between "ala" and
        // "zapato". The titles come back in the spelling they were given.
        const auto it = items({{pista(u"1"_s, u"Árbol"), 1}, {pista(u"2"_s, u"zapato"), 2}, {pista(u"3"_s, u"ala"), 3},
                               {pista(u"4"_s, u"E\u0301xito 2"_s), 4}, {pista(u"5"_s, u"Éxito 1"), 5}});
        QCOMPARE(titulos(listaMeGusta::visibles(it, QString(), u"titulo"_s)),
                 (QStringList{u"ala"_s, u"zapato"_s, u"Árbol"_s, u"Éxito 1"_s, u"E\u0301xito 2"_s}));
    }

    // The list is built again only when the store, the search or the order moved.
    void cache()
    {
        gustar({pista(u"a"_s, u"Uno"), pista(u"b"_s, u"Dos")});
        listaMeGusta::Cache c;
        QCOMPARE(titulos(c.lista(mg(), QString(), u"fecha"_s)), (QStringList{u"Dos"_s, u"Uno"_s}));
        // The result is dropped on purpose: the same store, search and order must return the list
        // already built, leaving the count at 1.
        c.lista(mg(), QString(), u"fecha"_s);
        QCOMPARE(c.construidas(), 1);
        QCOMPARE(titulos(c.lista(mg(), u"uno"_s, u"fecha"_s)), QStringList{u"Uno"_s});
        QCOMPARE(titulos(c.lista(mg(), QString(), u"titulo"_s)), (QStringList{u"Dos"_s, u"Uno"_s}));
        // One build for the first list, one for the search and one for the new order.
        QCOMPARE(c.construidas(), 3);
        // A keystroke or another order folds no like again.
        QCOMPARE(c.indexadas(), 1);
        gustar({pista(u"c"_s, u"Tres")});
        QCOMPARE(titulos(c.lista(mg(), QString(), u"titulo"_s)), (QStringList{u"Dos"_s, u"Tres"_s, u"Uno"_s}));
        QCOMPARE(c.construidas(), 4);
        // A new like does need folding again, so both counters go up by one: builds from 3 to 4,
        // indexing from 1 to 2.
        QCOMPARE(c.indexadas(), 2);
        // Removal goes by key, so the default title of this track does not matter.
        mg().quitar({pista(u"b"_s)}, false);
        QCOMPARE(titulos(c.lista(mg(), QString(), u"titulo"_s)), (QStringList{u"Tres"_s, u"Uno"_s}));
    }

    // --- The screen ---------------------------------------------------------------------------------

    void vacia()
    {
        VistaMeGusta v(mg(), nucleo().preferencias, modelos());
        v.resize(900, 500);
        QCOMPARE(v.etiquetaCuenta()->text(), u"0 canciones · no se bajan solas"_s);
        // The screen is never shown in this test, so isVisible() would be false for all its
        // children. isHidden() tells whether the screen itself hid the widget.
        QVERIFY(!v.vacia()->isHidden());
        QCOMPARE(v.vacia()->titulo(), u"Todavía no te gusta nada"_s);
        // The hint belongs to a store without likes. When a search leaves nothing, the same
        // placeholder appears without it, as llenaYSinCoincidencias() checks.
        QVERIFY(v.vacia()->muestraPista());
        QVERIFY(!v.botonTocar()->isEnabled());
        QVERIFY(!v.botonAleatorio()->isEnabled());
        QVERIFY(!v.botonPlaylist()->isEnabled());
        // Not connected to VirtualDJ: no "Todo a la cola".
        QVERIFY(!v.botonCola());
        prueba::captura(v, u"megusta_vacia.png"_s);

        // A drag over the empty list outlines it; the drop likes it.
        QMimeData datos;
        datos.setUrls({QUrl::fromLocalFile(u"/m/Uno - Primera.mp3"_s)});
        // In a scroll area drag and drop events arrive at the viewport, so the test sends them
        // there and not to the list itself.
        QWidget* vp = v.listaTemas()->viewport();
        // The event keeps only a pointer to the data, which must stay alive until the drop has
        // been handled.
        QDragEnterEvent entra(QPoint(50, 50), Qt::CopyAction, &datos, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &entra);
        QVERIFY(entra.isAccepted());
        QVERIFY(v.vacia()->encima());
        prueba::captura(v, u"megusta_arrastre.png"_s);
        QDropEvent suelta(QPointF(50, 50), Qt::CopyAction, &datos, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &suelta);
        // The drop has to clear the outline itself, since no leave event is sent after it.
        QVERIFY(!v.vacia()->encima());
        QCOMPARE(mg().cuantos(), 1);
        QCOMPARE(notas().last(), u"♥ Añadida a Me gusta (no se baja)."_s);
        QVERIFY(v.vacia()->isHidden());
        QCOMPARE(v.etiquetaCuenta()->text(), u"1 canciones · no se bajan solas"_s);

        // A web page's text is no track: not taken, no outline.
        QMimeData texto;
        texto.setText(u"hola"_s);
        QDragEnterEvent otro(QPoint(50, 50), Qt::CopyAction, &texto, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &otro);
        QVERIFY(!otro.isAccepted());
    }

    void llenaYSinCoincidencias()
    {
        gustar({pista(u"a"_s, u"Café", u"Rubén"), pista(u"b"_s, u"Noche", u"Luna", u"Extended Mix")});
        VistaMeGusta v(mg(), nucleo().preferencias, modelos());
        v.resize(900, 500);
        QCOMPARE(titulos(v.lista()), (QStringList{u"Noche"_s, u"Café"_s}));
        // Checks that the list widget shows exactly what the screen says is visible, so later
        // checks may read either one.
        QCOMPARE(v.listaTemas()->campos().temas, v.lista());
        QVERIFY(v.vacia()->isHidden());
        QVERIFY(v.botonTocar()->isEnabled());
        prueba::captura(v, u"megusta_llena.png"_s);

        // The filter acts within setText(): the checks below run without returning to the event
        // loop, so a delayed search would break them.
        v.campoBuscar()->setText(u"zzz"_s);
        QVERIFY(!v.vacia()->isHidden());
        QCOMPARE(v.vacia()->titulo(), u"Nada con ese filtro"_s);
        QVERIFY(!v.vacia()->muestraPista());
        // The heading still counts every like.
        QCOMPARE(v.etiquetaCuenta()->text(), u"2 canciones · no se bajan solas"_s);
        QVERIFY(!v.botonTocar()->isEnabled());
        prueba::captura(v, u"megusta_sin_coincidencias.png"_s);

        // A drag over a list with rows draws no outline.
        v.campoBuscar()->clear();
        QMimeData datos;
        datos.setUrls({QUrl::fromLocalFile(u"/m/Tres.mp3"_s)});
        QDragEnterEvent entra(QPoint(50, 50), Qt::CopyAction, &datos, Qt::LeftButton, {});
        QApplication::sendEvent(v.listaTemas()->viewport(), &entra);
        QVERIFY(entra.isAccepted());
        QVERIFY(!v.vacia()->encima());

        // A newly liked track goes to the top at once.
        gustar({pista(u"c"_s, u"Nueva")});
        // Reads the list widget's own fields right after the like, with no event loop in between,
        // so the store's change must reach the widget synchronously.
        QCOMPARE(titulos(v.listaTemas()->campos().temas), (QStringList{u"Nueva"_s, u"Noche"_s, u"Café"_s}));
    }

    // The order is kept under "meGusta.orden"; an unknown value shows and sorts as the date.
    void ordenGuardado()
    {
        gustar({pista(u"a"_s, u"Beta"), pista(u"b"_s, u"Alfa")});
        // Set before the screen is built, because the selector is expected to show the stored
        // order from the start.
        nucleo().preferencias.fijar(claves::meGustaOrden, u"raro"_s);
        VistaMeGusta v(mg(), nucleo().preferencias, modelos());
        QCOMPARE(v.selectorOrden()->currentText(), u"Más recientes"_s);
        QCOMPARE(titulos(v.lista()), (QStringList{u"Alfa"_s, u"Beta"_s}));
        // The positions follow the entries checked at the end: 0 is the date, 1 the artist, 2 the
        // title. Choosing one saves its key and sorts the list again at once.
        v.selectorOrden()->setCurrentIndex(2);
        QCOMPARE(nucleo().preferencias.valor(claves::meGustaOrden), u"titulo"_s);
        QCOMPARE(titulos(v.listaTemas()->campos().temas), (QStringList{u"Alfa"_s, u"Beta"_s}));
        v.selectorOrden()->setCurrentIndex(0);
        QCOMPARE(nucleo().preferencias.valor(claves::meGustaOrden), u"fecha"_s);
        QStringList entradas;
        for (int i = 0; i < v.selectorOrden()->count(); ++i)
            entradas << v.selectorOrden()->itemText(i);
        QCOMPARE(entradas, (QStringList{u"Más recientes"_s, u"Artista"_s, u"Título"_s}));
    }

    // Outside companion mode the player plays the visible list from this screen, in order or
    // shuffled, so the bar leads back here.
    void tocar_data()
    {
        QTest::addColumn<bool>("aleatorio");
        QTest::addColumn<QStringList>("lista");
        // Uno, Dos, Tres are liked in that order, so the screen shows Tres, Dos, Uno. The fixed
        // shuffle turns that round, which gives the expected Uno, Dos, Tres of the next row.
        QTest::newRow("en orden") << false << QStringList{u"Tres"_s, u"Dos"_s, u"Uno"_s};
        QTest::newRow("aleatorio") << true << QStringList{u"Uno"_s, u"Dos"_s, u"Tres"_s};
    }
    void tocar()
    {
        QFETCH(bool, aleatorio);
        QFETCH(QStringList, lista);
        gustar({pista(u"a"_s, u"Uno"), pista(u"b"_s, u"Dos"), pista(u"c"_s, u"Tres")});
        VistaMeGusta v(mg(), nucleo().preferencias, modelos());
        // A fixed shuffle: reversed.
        v.barajar = [](QList<Tema>& l) { std::reverse(l.begin(), l.end()); };
        (aleatorio ? v.botonAleatorio() : v.botonTocar())->click();
        QCOMPARE(titulos(m_rep->listaActual()), lista);
        QVERIFY(m_rep->actual());
        QCOMPARE(m_rep->actual()->titulo, lista.first());
        QVERIFY(m_rep->origen());
        // The section and the name travel with the playback, and they are what lets the bar find
        // its way back to this screen.
        QCOMPARE(m_rep->origen()->seccion, std::optional<Seccion>(Seccion::de(Seccion::Caso::meGusta)));
        QCOMPARE(m_rep->origen()->nombre, u"Me gusta"_s);
        // The visible list itself keeps its order.
        QCOMPARE(titulos(v.lista()), (QStringList{u"Tres"_s, u"Dos"_s, u"Uno"_s}));
    }

    // The shuffle is uniform: over many draws each track leads about as often.
    void barajaUniforme()
    {
        gustar({pista(u"a"_s, u"Uno"), pista(u"b"_s, u"Dos"), pista(u"c"_s, u"Tres")});
        VistaMeGusta v(mg(), nucleo().preferencias, modelos());
        QHash<QString, int> primeras;
        for (int i = 0; i < 3000; ++i) {
            // A new copy for each draw, so every shuffle starts from the same order. Shuffling the
            // previous result again would blur a bias and hide it.
            QList<Tema> l = v.lista();
            v.barajar(l);
            ++primeras[l.first().titulo];
        }
        for (const QString& t : {u"Uno"_s, u"Dos"_s, u"Tres"_s})
            QVERIFY2(primeras.value(t) > 850 && primeras.value(t) < 1150, qPrintable(t));
    }

    // With VirtualDJ's bridge connected, "Todo a la cola" shows and queues the visible list in its
    // order; "Tocar" loads the first track into a free deck only in companion mode, else the
    // player plays it.
    void conVirtualDJ_data()
    {
        QTest::addColumn<bool>("compa");
        QTest::newRow("ventana") << false;
        QTest::newRow("compañera") << true;
    }
    void conVirtualDJ()
    {
        QFETCH(bool, compa);
        BancoVDJ vdj;
        QVERIFY(vdj.escucha);
        ColaVDJ cola(*vdj.puente, m_b->c.dl, nucleo().avisos, nucleo().preferencias);
        vdj.plugin.fijarEstado(PluginVDJFalso::estado(
            QStringLiteral("1.3.2"), {PluginVDJFalso::deck(1, u"Uno"_s, u"A"_s, u"/m/uno.mp3"_s, true, 40, 200),
                                      PluginVDJFalso::deck(2, u"Dos"_s, u"B"_s, u"/m/dos.mp3"_s, false, 10, 180)}));
        vdj.puente->arrancar();
        vdj.procesos.simular(PuenteVDJ::bundle, true);
        QCOMPARE(vdj.asentar(), 0);
        QVERIFY(vdj.puente->conectado());
        // Comes after the connection has settled and before any click, so the commands counted
        // below are those the buttons cause.
        vdj.plugin.olvidar();

        QList<Tema> propias;
        for (const QString& nombre : {u"Primera.mp3"_s, u"Segunda.mp3"_s}) {
            // The file's path doubles as the track's id, which is why the path in the plugin's
            // command can be compared with the id later on.
            const QString ruta = m_hogar->en(u"Music/"_s + nombre);
            prueba::escribir(ruta, "id3");
            propias << prueba::tema(Origen::vdj, ruta, nombre);
        }
        gustar(propias);
        nucleo().estado.setCompa(compa);
        ModelosPlaylists m = modelos();
        // Both pointers must be in place before the screen is built from this copy. The screen is
        // declared after the bridge and the queue, so it is destroyed first.
        m.puente = vdj.puente.get();
        m.cola = &cola;
        VistaMeGusta v(mg(), nucleo().preferencias, m);
        QVERIFY(v.botonCola());
        QVERIFY(!v.botonCola()->isHidden());
        QCOMPARE(v.botonCola()->cuantas(), 2);

        v.botonTocar()->click();
        if (compa) {
            // The command reaches the plugin asynchronously, so this polls. Its track is
            // Segunda.mp3: it was liked last and therefore leads the list.
            QTRY_COMPARE(vdj.plugin.comandos().size(), 1);
            QCOMPARE(vdj.plugin.comandos().first().value(QStringLiteral("ruta")).toString(), v.lista().first().id);
            QVERIFY(!m_rep->actual());
        } else {
            QVERIFY(m_rep->actual());
            QCOMPARE(m_rep->actual()->id, v.lista().first().id);
            // Lets the bridge settle before looking for commands. Without this the check could
            // pass simply because a stray command had not arrived yet.
            QCOMPARE(vdj.asentar(), 0);
            QVERIFY(vdj.plugin.comandos().isEmpty());
        }
        v.botonCola()->click();
        // The whole visible list is queued in both modes, including the track that "Tocar" has
        // just loaded or played.
        QCOMPARE(cola.temas(), v.lista());
        nucleo().estado.setCompa(false);
        vdj.cerrarVDJ(true);
        QCOMPARE(vdj.asentar(), 0);
    }

    // Each show asks for a sync: while a pass runs it starts no second one (the running pass makes
    // one more exchange); signed in with no network, none.
    void sincronizaAlMostrarse()
    {
        ServicioMeGustaFalso web(m_servicio);
        // Holds back the first fetch, which keeps the pass running for as long as the test needs
        // while the screen is shown.
        web.retenerTraer = true;
        mg().arrancar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        VistaMeGusta v(mg(), nucleo().preferencias, modelos());
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // Still one exchange: showing the screen during a pass starts nothing at that moment.
        QCOMPARE(web.desdes.size(), 1);
        // Must be lifted before the held request is released. Otherwise the extra exchange would
        // be held as well and the pass would not end.
        web.retenerTraer = false;
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!mg().sincronizando());
        // The second exchange is the one owed to the show that happened during the pass. The next
        // show, with no pass running, brings the count to 3.
        QCOMPARE(web.desdes.size(), 2);

        v.hide();
        v.show();
        QTRY_COMPARE(web.desdes.size(), 3);
        QTRY_VERIFY(!mg().sincronizando());

        nucleo().red.alCambiarRuta(false);
        v.hide();
        v.show();
        // QTRY_COMPARE passes as soon as the count is 3, which it already is. The wait gives an
        // unwanted sync time to start and be noticed.
        QTest::qWait(50);
        QTRY_COMPARE(web.desdes.size(), 3);
        QVERIFY(!mg().sincronizando());
    }

    // One entry per playlist, then "Nueva playlist…"; no divider without playlists.
    void menuDePlaylists()
    {
        gustar({pista(u"a"_s, u"Uno"), pista(u"b"_s, u"Dos")});
        VistaMeGusta v(mg(), nucleo().preferencias, modelos());
        QMenu vacio;
        v.llenarMenuPlaylists(vacio);
        QCOMPARE(prueba::textos(vacio), QStringList{u"Nueva playlist…"_s});

        // Created after the screen, yet it appears below because the entries are read each time a
        // menu is filled.
        const MiPlaylist p = m_b->mis->crear(u"Boda"_s, {});
        QMenu menu;
        v.llenarMenuPlaylists(menu);
        QCOMPARE(prueba::textos(menu), (QStringList{u"Boda"_s, u"---"_s, u"Nueva playlist…"_s}));
        prueba::accion(menu, u"Boda"_s)->trigger();
        // The playlist is looked up again by id because p is a copy made before the tracks were
        // added. They go in as the screen shows them, newest first.
        QCOMPARE(titulos(m_b->mis->playlist(p.id)->temas), (QStringList{u"Dos"_s, u"Uno"_s}));
    }

    // The member's own playlist names show whole in the menu, "&" and all.
    void menuDePlaylistsConAmpersand_data()
    {
        prueba::filasConAmpersand();
    }
    void menuDePlaylistsConAmpersand()
    {
        QFETCH(QString, nombre);
        gustar({pista(u"a"_s, u"Uno")});
        VistaMeGusta v(mg(), nucleo().preferencias, modelos());
        const MiPlaylist p = m_b->mis->crear(nombre, {});
        QMenu menu;
        v.llenarMenuPlaylists(menu);
        QAction* suya = menu.actions().first();
        // In a menu text a single "&" marks the shortcut letter and is not drawn, so a name such
        // as "R&B" has to be written "R&&B". The comparison is therefore with the text as the user
        // sees it.
        QCOMPARE(prueba::textoVisible(suya->text()), nombre);
        suya->trigger();
        QCOMPARE(titulos(m_b->mis->playlist(p.id)->temas), QStringList{u"Uno"_s});
    }
};

// Supplies main() with the application object that qApp and the widgets need. The .moc include
// below is required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TstPantallasMeGusta)
#include "tst_pantallasmegusta.moc"
