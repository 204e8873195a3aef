/*
 * Runs the home page and the house playlist screen offscreen and checks what they show, where
 * presses land and which requests leave. A test sets canned answers on the fake servers, shows a
 * page built over the fixture's models, and polls with QTRY until the answers have come through.
 * Clicks then act on the models, and the checks read the queue, the player, the navigation or the
 * recorded requests. Models are rebuilt around each test, while the three servers and the shared
 * singletons live on, so their counts and limits are reset. A page must be gone before the models
 * it refers to, which is why the tests hold theirs in local variables.
 */
#include "app/claves.h"
#include "app/idioma.h"
#include "base/programa.h"
#include "base/turnos.h"
#include "home/cola.h"
#include "home/datosinicio.h"
#include "home/favoritosexplorar.h"
#include "home/lonuevo.h"
#include "home/portadas.h"
#include "home/vistas/baldosa.h"
#include "home/vistas/encima.h"
#include "home/vistas/estante.h"
#include "home/vistas/estantefavoritos.h"
#include "home/vistas/filatop.h"
#include "home/vistas/vistainicio.h"
#include "home/vistas/vecinosinicio.h"
#include "home/vistas/vistaplaylist.h"
#include "medios_falsos.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "resoluciones_falsas.h"
#include "support/banco_catalogo.h"
#include "support/calma.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/gestos_falsos.h"
#include "support/menus.h"
#include "support/servicio_falso.h"
#include "support/textos.h"
#include "support/vecinos_fila_falsos.h"
#include "tracks/vistapreviaarrastre.h"
#include "ui/apariencia.h"
#include "ui/colores.h"
#include "ui/instalar.h"
#include "vecinos_falsos.h"

#include "catalogue/descargas.h"
#include "support/plazos.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using prueba::J;

namespace {

// The paths must match what the page asks for to the letter, since a fake answer is registered
// under a method and a path. The first six belong to the service and kTop to the chart host, which
// has a server of its own here.
const QString kBase = QStringLiteral("/wp-json/vrln/v1");
const QString kPool = kBase + QStringLiteral("/vdj/tracks");
const QString kPlaylists = kBase + QStringLiteral("/app/playlists");
const QString kTemas = kBase + QStringLiteral("/app/temas");
const QString kExplorar = kBase + QStringLiteral("/app/explorar");
const QString kFavoritos = kBase + QStringLiteral("/app/favoritos");
const QString kTop = QStringLiteral("/us/rss/topsongs/limit=50/genre=12/json");

// Body of the pool's track list with ids "1" to n. With n = 6, tracks 1, 3 and 5 carry counts and
// 2, 4 and 6 have none, so one answer covers tiles with the optional figures and tiles without
// them.
RespuestaFalsa hot(int n)
{
    QJsonArray pistas;
    for (int i = 1; i <= n; ++i) {
        QJsonObject o{{QStringLiteral("id"), QString::number(i)},
            {QStringLiteral("title"), QStringLiteral("Hot %1").arg(i)}, {QStringLiteral("artist"), QStringLiteral("DJ %1").arg(i)},
            {QStringLiteral("ext"), QStringLiteral("mp3")}};
        // Only some tracks carry the counts of the last 30 days.
        if (i % 2 == 1) {
            // The figures grow with the index, so a tile showing another track's count is noticed:
            // track 1 has 1500 plays, track 3 has 4500.
            o.insert(QStringLiteral("plays30"), 1500 * i);
            o.insert(QStringLiteral("descargas30"), 300 * i);
        }
        pistas.append(o);
    }
    return RespuestaFalsa::json(QJsonObject{{QStringLiteral("tracks"), pistas}});
}

// Body of the chart feed with n songs. The feed wraps each text in an object with a "label", which
// is what the small lambda builds. The image list is left empty, so a page fed by this has no
// cover address for its number one.
RespuestaFalsa chart(int n)
{
    const auto etiqueta = [](const QString& t) { return QJsonObject{{QStringLiteral("label"), t}}; };
    QJsonArray entradas;
    for (int i = 1; i <= n; ++i)
        entradas.append(QJsonObject{{QStringLiteral("im:name"), etiqueta(QStringLiteral("Canción %1").arg(i))},
            {QStringLiteral("im:artist"), etiqueta(QStringLiteral("Artista %1").arg(i))}, {QStringLiteral("im:image"), QJsonArray{}}});
    return RespuestaFalsa::json(QJsonObject{{QStringLiteral("feed"), QJsonObject{{QStringLiteral("entry"), entradas}}}});
}

// Widgets of one type under `w` that are not hidden. isVisibleTo(&w) asks about the chain up to
// `w` and not about the screen, so the answer does not depend on the state of anything above `w`.
// A shelf that was built and then hidden is left out.
template <class T>
QList<T*> visibles(QWidget& w)
{
    QList<T*> r;
    for (T* x : w.findChildren<T*>())
        if (x->isVisibleTo(&w))
            r << x;
    return r;
}

// First unhidden button whose text is exactly `texto`, or nullptr. The text changes with the state
// ("Tocar" turns into "Buscando…"), so look the button up again after a change, and check for null
// where its presence is not yet proven.
QPushButton* boton(QWidget& w, const QString& texto)
{
    for (QPushButton* b : visibles<QPushButton>(w))
        if (b->text() == texto)
            return b;
    return nullptr;
}

// Titles of the shelves on view, in the order findChildren walks the object tree and not by their
// position on screen. Tests compare the whole list, so a shelf too many, one missing or one out of
// turn fails them.
QStringList titulos(QWidget& w)
{
    QStringList r;
    for (Estante* e : visibles<Estante>(w))
        r << e->titulo();
    return r;
}

} // namespace

// The home page and the house playlist screen, drawn offscreen against the fake service, a fake
// chart host and a queue whose searches the test answers.
class TstVistaInicio : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // The chart has its own server so that its requests can be counted apart: several tests
    // compare m_top.recibidas().size() with an exact number.
    ServicioFalso m_top;
    // The covers' API: a page's tracks without a cover of their own are looked up there, and here
    // none is found.
    ServicioFalso m_portadas;
    // The order of these members is the order init() builds them in. Later ones take references to
    // earlier ones: the queue refers to the player, and the player to the factory, the neighbours
    // and the clock.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_b;
    std::unique_ptr<FabricaFalsa> m_fabrica;
    std::unique_ptr<Tiempo> m_tiempo;
    std::unique_ptr<VecinosFalsos> m_vecinos;
    std::unique_ptr<Reproductor> m_rep;
    std::unique_ptr<ResolucionesFalsas> m_res;
    std::unique_ptr<Cola> m_cola;
    std::unique_ptr<LoNuevo> m_nuevo;
    std::unique_ptr<Portadas> m_por;
    std::unique_ptr<FavoritosExplorar> m_favs;

    // Bundles the fixture's objects for a page. The player and the others are passed as the
    // objects the test itself inspects, so what a click does on the page can be read from m_rep,
    // m_cola or m_b->nav afterwards.
    VistaInicio::Modelos modelos()
    {
        return {m_b->cat, *m_rep, m_b->nav, *m_cola, *m_nuevo, *m_por, *m_favs, m_b->dl};
    }
    // The stores are "Tienda 0"… unless the test names them.
    void responderTodo(int temasTop, const QStringList& nombresTiendas = {})
    {
        // Registers a good answer for what the page loads, except the favourites, which the tests
        // that need them add. A test may register a path again afterwards to replace one answer
        // and keep the rest.
        m_servicio.ruta(QStringLiteral("GET"), kPool, hot(6));
        m_top.ruta(QStringLiteral("GET"), kTop, chart(temasTop));
        // The three sources are chosen to fall on three different shelves: "Apple Music",
        // "SPOTIFY" in capitals, which must still come out under "Playlists de Spotify", and an
        // empty one, which goes to "Más playlists".
        m_servicio.ruta(QStringLiteral("POST"), kPlaylists, RespuestaFalsa::crudo(J(
            "{'playlists':["
            "{'id':'a','titulo':'Éxitos Latinos','fuente':'Apple Music','actualizada':'2026-03-05','temas':[['Ana','Uno'],['Bea','Dos']]},"
            "{'id':'s','titulo':'Viral','fuente':'SPOTIFY','actualizada':'2026-03-04','temas':[['Cid','Tres']]},"
            "{'id':'o','titulo':'Otra','fuente':'','temas':[['Dan','Cuatro']]}]}")));
        m_servicio.ruta(QStringLiteral("POST"), kTemas, RespuestaFalsa::crudo(J("{'temas':[]}")));
        QJsonArray tiendas;
        // Five stores, t0 to t4, with 1200, 1201, 0, 1203 and 1204 new tracks. The third has none,
        // so it must get no button. value() falls back to "Tienda N" for places the given list
        // does not reach.
        for (int i = 0; i < 5; ++i)
            tiendas.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("t%1").arg(i)},
                {QStringLiteral("nombre"), nombresTiendas.value(i, QStringLiteral("Tienda %1").arg(i))},
                {QStringLiteral("cuantos"), 100},
                {QStringLiteral("nuevos"), i == 2 ? 0 : 1200 + i}});
        m_servicio.ruta(QStringLiteral("POST"), kExplorar, RespuestaFalsa::json(QJsonObject{{QStringLiteral("lista"), tiendas}}));
    }
    // A page over the fixture's models, already shown, with an empty function for opening the
    // announcements. Showing it is what starts the loading, so the answers have to be registered
    // before this call. The caller owns the page.
    std::unique_ptr<VistaInicio> mostrar()
    {
        auto v = std::make_unique<VistaInicio>(std::function<void()>{}, modelos());
        v->resize(1100, 1500);
        v->show();
        return v;
    }
    // True once both the chart and the stores have arrived. It says nothing of the pool tracks,
    // the playlists or the favourites, so a test about those waits for a sign of its own.
    static bool cargada(VistaInicio& v) { return !v.datos().top().isEmpty() && !v.datos().tiendas().isEmpty(); }

    // "Tema 1" as the queue finds it, with its official video and a pool version at 128 BPM.
    static std::tuple<Tema, Tema, Tema> tema1ConVersiones()
    {
        // The video is a copy of the original with another id and the video flag, so it keeps the
        // title and the origin. The extended version starts from an empty track instead. Callers
        // put the two in a list in this order, which makes index 0 the video and index 1 the pool
        // version.
        Tema original;
        original.id = QStringLiteral("o1");
        original.origen = Origen::zenobra;
        original.titulo = QStringLiteral("Tema 1");
        Tema video = original;
        video.id = QStringLiteral("yt1");
        video.esVideo = true;
        Tema extendida;
        extendida.id = QStringLiteral("55");
        extendida.titulo = QStringLiteral("Tema 1");
        extendida.version = QStringLiteral("Extended");
        extendida.bpm = 128;
        return {original, video, extendida};
    }

    // A playlist whose first item resolves with two versions (a video and a pool version) and whose
    // second is never found, shown with the rows' lent buttons and menus, its first row open.
    struct PlaylistConBotones
    {
        // Everything the screen points at lives here next to it: the neighbours hold pointers to
        // the fake buttons and menu entries, and the view holds one to the neighbours.
        PlaylistVireluna pl;
        Tema original;
        QList<Tema> versiones;
        VecinosFila vecinos;
        BotonFalso corazon;
        BotonFalso menu;
        EntradasFalsas meGusta{QStringLiteral("Me gusta")};
        EntradasFalsas anadir{QStringLiteral("Añadir a una playlist")};
        // Declared last, so it is destroyed first, while the neighbours and the fakes it uses
        // still exist.
        std::unique_ptr<VistaPlaylist> v;
    };
    std::unique_ptr<PlaylistConBotones> playlistConBotones()
    {
        // Built on the heap because pointers to its members are handed out below; the object must
        // not move once they have been.
        auto f = std::make_unique<PlaylistConBotones>();
        f->pl.id = QStringLiteral("b");
        f->pl.titulo = QStringLiteral("Botones");
        // "Tema 1" and "Tema 2". The second title is given no track in m_res, and that is what
        // makes it an item that is not found.
        for (int i = 1; i <= 2; ++i)
            f->pl.temas.append(TopItem{i, QStringLiteral("Tema %1").arg(i), QStringLiteral("Artista"), std::nullopt});
        const auto [original, video, extendida] = tema1ConVersiones();
        f->original = original;
        f->versiones = {video, extendida};
        // The fake searches are keyed by title, first the track itself and then its versions, so
        // both entries must be in place before the view is shown and the queue begins to look.
        m_res->temas.insert(QStringLiteral("Tema 1"), f->original);
        m_res->otras.insert(QStringLiteral("Tema 1"), f->versiones);
        // Two plain colours, so that in a capture the lent heart can be told from the lent menu
        // button.
        f->corazon.color = Qt::magenta;
        f->menu.color = Qt::cyan;
        f->vecinos.meGusta.conectar(&f->corazon);
        f->vecinos.menuFila.conectar(&f->menu);
        f->vecinos.opcionMeGusta.conectar(&f->meGusta);
        f->vecinos.menuAnadirPlaylist.conectar(&f->anadir);
        f->v = std::make_unique<VistaPlaylist>(f->pl, std::function<void()>{}, *m_cola, *m_por, *m_rep,
                                               ModelosFila{.dl = &m_b->dl, .vecinos = &f->vecinos});
        f->v->resize(1000, 600);
        f->v->show();
        // Nothing when the queue does not get there: the test then fails on it.
        if (!QTest::qWaitFor([&] { return m_cola->resuelto(f->pl, 0) && m_cola->sinEncontrar().contains(Cola::clave(f->pl, 1)); }, prueba::kPlazoCuelgue))
            return nullptr;
        // The click lands on the first row's arrow. The rectangle of version 1, the second in the
        // list, becomes valid once the row is open and its versions are laid out, so waiting for
        // it covers both.
        QTest::mouseClick(f->v->lista()->viewport(), Qt::LeftButton, {}, f->v->rectDe(0, {VistaPlaylist::Zona::flecha}).center());
        if (!QTest::qWaitFor([&] { return f->v->rectDe(0, {VistaPlaylist::Zona::version, 1}).isValid(); }, prueba::kPlazoCuelgue))
            return nullptr;
        return f;
    }

    // A press at `desde` on `w`, a move with the button held to `hasta` and the release there.
    static void arrastrarDe(QWidget* w, const QPoint& desde, const QPoint& hasta)
    {
        // Done as three events in a row. Callers have a GestosFalsos alive at this point and read
        // the drag from its list, so the end must be far enough from the start to count as a drag
        // and not as a click.
        QTest::mousePress(w, Qt::LeftButton, {}, desde);
        // Built by hand to say that the left button is held while no button changed, which is how
        // Qt describes a move during a press. The global position is derived from the same point,
        // so the two agree whichever one the widget reads.
        QMouseEvent mover(QEvent::MouseMove, QPointF(hasta), w->mapToGlobal(QPointF(hasta)), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &mover);
        QTest::mouseRelease(w, Qt::LeftButton, {}, hasta);
    }

    // A pool track; a video when `video`.
    static Tema temaDePool(const QString& id, bool video)
    {
        // The extension goes with the kind, mp4 for a video and mp3 for audio, since the tile
        // offers a video two handles and an audio track one.
        Tema t;
        t.id = id;
        t.titulo = QStringLiteral("Hot %1").arg(id);
        t.artista = QStringLiteral("DJ");
        t.esVideo = video;
        t.ext = video ? QStringLiteral("mp4") : QStringLiteral("mp3");
        return t;
    }
    // A file in the test's home, for the downloads to point at.
    QString archivo(const QString& nombre)
    {
        // One byte is enough: what the tests need is a path to a file that exists, and they
        // compare the path and not the content.
        const QString ruta = QDir(m_hogar->ruta()).filePath(nombre);
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
        return ruta;
    }
    static bool textoVisible(QWidget& w, const QString& texto)
    {
        // Looks at labels and nothing else, by their exact text; a text on a button is found with
        // boton() instead.
        for (QLabel* l : visibles<QLabel>(w))
            if (l->text() == texto)
                return true;
        return false;
    }

    // A tile shown with the program's row neighbours lending a heart.
    struct BaldosaConCorazon
    {
        BaldosaConCorazon(TstVistaInicio& t, const Tema& tema) : t(tema)
        {
            // The neighbours are looked up in the program and created when there are none yet.
            // They belong to the program and outlast this struct, so the destructor has to take
            // back the heart lent to them.
            vecinos = Programa::buscar<VecinosFila>();
            if (!vecinos)
                vecinos = &t.m_b->nucleo.programa.crear<VecinosFila>();
            corazon.color = Qt::magenta;
            vecinos->meGusta.conectar(&corazon);
            // The tile gets a list holding just its own track as the row it plays within.
            b = std::make_unique<Baldosa>(tema, QList<Tema>{tema}, *t.m_rep, t.m_b->dl);
            b->resize(b->sizeHint());
            b->show();
            // The offscreen screen's pointer may stand over the new window: it starts away from the tile.
            QCoreApplication::processEvents();
            // The pending events go first, so an enter event caused by showing the window cannot
            // arrive after this leave and undo it. The fade is animated, hence the wait until it
            // reads exactly 0.
            QEvent fuera(QEvent::Leave);
            QApplication::sendEvent(b.get(), &fuera);
            QTRY_COMPARE(avance(), 0.0);
        }
        ~BaldosaConCorazon()
        {
            // The tile goes before the heart is taken away, as it may still use it. After that the
            // neighbours must drop their pointer, because `corazon` dies with this struct and they
            // do not.
            b.reset();
            vecinos->meGusta.conectar(nullptr);
        }
        // The pointer comes over the tile; the controls have faded in once this returns.
        void entrar()
        {
            // The event is sent straight to the tile, so the test does not depend on where the
            // real pointer is. The checks that follow read controls that depend on the fade, so it
            // has to have reached 1.
            QEnterEvent e(QPointF(80, 80), QPointF(80, 80), b->mapToGlobal(QPointF(80, 80)));
            QApplication::sendEvent(b.get(), &e);
            QTRY_COMPARE(avance(), 1.0);
        }
        // How far the controls' fade over the cover has gone: 0 away, 1 over.
        qreal avance() const { return b->findChild<Encima*>(QString(), Qt::FindDirectChildrenOnly)->avance(); }
        // A copy of the track, for the tests to compare with what the heart or the drag received.
        Tema t;
        VecinosFila* vecinos;
        BotonFalso corazon;
        std::unique_ptr<Baldosa> b;
    };

private Q_SLOTS:
    // Done once for the whole run. The servers keep listening from test to test, and init() points
    // the program at them again each time.
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        QVERIFY(prueba::arrancarServicio(m_servicio));
        QVERIFY(m_top.escuchar());
        QVERIFY(m_portadas.escuchar());
    }

    // Builds the models afresh from the bottom up, so that no queue, player or favourite carries
    // over from the test before.
    void init()
    {
        // The general address is set first and the two named ones after it, so that the chart and
        // the covers go to their own servers and the rest to the service.
        prueba::apuntar(m_servicio.url());
        prueba::apuntar(m_top.url(), {"VRLNTop"});
        prueba::apuntar(m_portadas.url(), {"VRLNPortadas"});
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoCatalogo>();
        // Installed before the models and the page, so that the interface's parts are in the
        // program when these are built.
        partes::interfaz::instalar(m_b->nucleo.programa);
        m_fabrica = std::make_unique<FabricaFalsa>();
        m_tiempo = std::make_unique<Tiempo>();
        m_vecinos = std::make_unique<VecinosFalsos>();
        m_vecinos->todoEnDisco = true;
        m_rep = std::make_unique<Reproductor>(*m_fabrica, *m_vecinos, nullptr, *m_tiempo);
        m_res = std::make_unique<ResolucionesFalsas>();
        m_cola = std::make_unique<Cola>(*m_rep, m_b->nucleo.avisos, *m_res);
        m_nuevo = std::make_unique<LoNuevo>(m_b->cuenta, m_b->cat);
        m_por = std::make_unique<Portadas>();
        m_favs = std::make_unique<FavoritosExplorar>(m_b->cuenta, m_b->nucleo.avisos);
        // The servers outlive the tests, so their record has to be emptied here: a check such as
        // "one chart request" would otherwise count those of earlier tests too.
        m_servicio.olvidarRecibidas();
        m_top.olvidarRecibidas();
        // The brake is shared by the whole process. Several tests answer with 500 on purpose, and
        // what that leaves in it must not slow the next one down.
        FrenoServidor::shared().reiniciar();
    }

    // Lets the work in flight finish before anything is destroyed, then takes the models down in
    // the reverse of the order init() used, so no object outlives one it refers to.
    void cleanup()
    {
        // Tests that set `retener` may end with searches still held. Releasing them lets the queue
        // receive its answers while it still exists.
        m_res->soltarTodas();
        // Four free turns means that no request holds one, so no answer is still on its way to a
        // model about to go.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_favs.reset();
        m_por.reset();
        m_nuevo.reset();
        m_cola.reset();
        m_res.reset();
        m_rep.reset();
        m_vecinos.reset();
        m_tiempo.reset();
        m_fabrica.reset();
        m_b.reset();
        m_hogar.reset();
    }

    // First visit with everything failing and no network, second visit with everything answering.
    // The header must move from its offline text to the number one without a new page being built.
    void sinRedEsperaAlChart()
    {
        // The pool is read with GET and the other four with POST; a route registered under the
        // wrong method would not be the one the page meets.
        for (const QString& ruta : {kPool, kPlaylists, kTemas, kExplorar, kFavoritos})
            m_servicio.ruta(ruta == kPool ? QStringLiteral("GET") : QStringLiteral("POST"), ruta, RespuestaFalsa::crudo("", 500));
        m_top.ruta(QStringLiteral("GET"), kTop, RespuestaFalsa::crudo("", 500));
        // Without network the header says the chart comes back with it, whatever the chart host answered.
        m_b->nucleo.red.alCambiarRuta(false);
        // The network is already reported down when the page appears, so this covers the state it
        // starts in and not a change under way.
        auto v = mostrar();
        // The request for the chart leaves even with the network reported down. Waiting for it
        // ensures that the failure below is a real answer and not just the page's initial state.
        QTRY_COMPARE(m_top.recibidas().size(), 1);
        // The failed answers have been applied; the pause is for anything that must not follow.
        QVERIFY(prueba::calma());
        QTest::qWait(50);
        QVERIFY(boton(*v, QStringLiteral("Tocar")));
        QVERIFY(!boton(*v, QStringLiteral("Tocar"))->isEnabled());
        // Disabled, it loses the accent colour it has once it can play.
        const QPalette tocar = boton(*v, QStringLiteral("Tocar"))->palette();
        // The palette keeps both groups, so the enabled colour can be read while the button is
        // disabled: Active gives the accent, Disabled must give something else for the button and
        // not pure white for its text.
        QCOMPARE(tocar.color(QPalette::Active, QPalette::Button), colores::pool());
        QVERIFY(tocar.color(QPalette::Disabled, QPalette::Button) != colores::pool());
        QVERIFY(tocar.color(QPalette::Disabled, QPalette::ButtonText) != QColor(Qt::white));
        // This button depends on the pool's tracks, which failed as well, and not on the chart.
        QVERIFY(!boton(*v, QStringLiteral("Lo Hot de Vireluna"))->isEnabled());
        QStringList textos;
        for (QLabel* l : visibles<QLabel>(*v))
            textos << l->text();
        QVERIFY(textos.contains(QStringLiteral("Vireluna")));
        QVERIFY(textos.contains(VistaInicio::textoTopSinRed()));
        QVERIFY(!textos.contains(QStringLiteral("Cargando lo Hot…")));
        // With nothing loaded this shelf alone remains. The chart, the hot tracks and the stores
        // leave no empty shelves with a title behind.
        QCOMPARE(titulos(*v), QStringList{QStringLiteral("Playlists de Vireluna")});
        prueba::captura(*v, QStringLiteral("inicio-sin-red.png"));

        // The chart arrives on the next visit: the header shows the number one by itself.
        responderTodo(5);
        // The network comes back before the page is shown again, so the new visit starts in the
        // connected state.
        m_b->nucleo.red.alCambiarRuta(true);
        // Hiding and showing the same page is what counts as another visit; its data is asked for
        // again.
        v->hide();
        v->show();
        QTRY_VERIFY(cargada(*v));
        // The button is looked up on each try, since its text depends on the state, and the null
        // check comes first so that a missing button means another try and not a crash.
        QTRY_VERIFY(boton(*v, QStringLiteral("Tocar")) && boton(*v, QStringLiteral("Tocar"))->isEnabled());
        QStringList despues;
        for (QLabel* l : visibles<QLabel>(*v))
            despues << l->text();
        QVERIFY(despues.contains(QStringLiteral("Canción 1")));
        QVERIFY(despues.contains(QStringLiteral("Artista 1")));
    }

    // One song more than the twenty rows the chart shows at first, which is what brings up the
    // button for the rest.
    void cargadaMuestraSusEstantes()
    {
        responderTodo(21);
        auto v = mostrar();
        QTRY_VERIFY(cargada(*v));
        // cargada() does not cover the playlists, so their three shelves would not be certain
        // without this wait.
        QTRY_COMPARE(m_nuevo->lista().size(), 3);
        QCOMPARE(titulos(*v), (QStringList{QStringLiteral("Top 50 Latino"), QStringLiteral("Playlists de Vireluna"),
                                           QStringLiteral("Playlists de Apple Music"), QStringLiteral("Playlists de Spotify"),
                                           QStringLiteral("Más playlists"), QStringLiteral("Lo más Hot en Vireluna"),
                                           QStringLiteral("Tiendas con música nueva")}));
        const QList<Baldosa*> baldosas = visibles<Baldosa>(*v);
        QCOMPARE(baldosas.size(), 6);
        // Tile 0 is track 1, with 1500 plays. Tile 1 is track 2, whose answer has no counts, and
        // its value must be absent rather than zero.
        QCOMPARE(baldosas.value(0)->tema().plays30.value_or(0), 1500);
        QVERIFY(!baldosas.value(1)->tema().plays30);
        // No play button yet: the pointer is not over the tile and nothing is playing. Once its
        // track plays, the button stays without the pointer.
        QVERIFY(!baldosas.value(1)->conBoton());
        // A click plays the tile's track within its row; the play button then stays.
        QTest::mouseClick(baldosas.value(1), Qt::LeftButton, {}, QPoint(80, 80));
        // The second tile was clicked, so the title shows that the row started at the tile pressed
        // and not at its first track.
        QTRY_VERIFY(m_rep->actual() && m_rep->actual()->titulo == QStringLiteral("Hot 2"));
        QVERIFY(baldosas.value(1)->conBoton());
        QVERIFY(!baldosas.value(2)->conBoton());
        // Twenty of the twenty-one songs.
        QCOMPARE(visibles<FilaTop>(*v).size(), 20);
        // Stores without new music are left out.
        QVERIFY(boton(*v, QStringLiteral("Tienda 0 · 1,200")) || boton(*v, QStringLiteral("Tienda 0 · 1.200")));
        // The store with zero new tracks has no button. The check above allows for either
        // thousands separator, as that depends on the locale.
        QVERIFY(!boton(*v, QStringLiteral("Tienda 2 · 0")));
        prueba::captura(*v, QStringLiteral("inicio-cargada.png"));

        // The button names the whole count, 21, and not the one that is left. After the press it
        // is replaced by "Ver menos", so that one has to be looked up anew.
        QPushButton* mas = boton(*v, QStringLiteral("Ver los 21"));
        QVERIFY(mas);
        mas->click();
        QTRY_COMPARE(visibles<FilaTop>(*v).size(), 21);
        QVERIFY(v->verTodo());
        QPushButton* menos = boton(*v, QStringLiteral("Ver menos"));
        QVERIFY(menos);
        menos->click();
        QTRY_COMPARE(visibles<FilaTop>(*v).size(), 20);
    }

    // The boundary of the case with 21: exactly twenty songs fill the rows and leave nothing to
    // unfold, so neither of the two buttons may appear.
    void veinteFilasSinBotonDeMas()
    {
        responderTodo(20);
        auto v = mostrar();
        QTRY_VERIFY(cargada(*v));
        QTRY_COMPARE(visibles<FilaTop>(*v).size(), 20);
        QVERIFY(!boton(*v, QStringLiteral("Ver los 20")));
        QVERIFY(!boton(*v, QStringLiteral("Ver menos")));
    }

    void tocarEmpiezaElChartYBusca()
    {
        responderTodo(5);
        // With the searches held, the "Buscando…" state lasts until the test releases them, and it
        // can be checked without racing the answers.
        m_res->retener = true;
        auto v = mostrar();
        QTRY_VERIFY(cargada(*v));
        boton(*v, QStringLiteral("Tocar"))->click();
        QVERIFY(m_cola->pl());
        QCOMPARE(m_cola->pl()->id, QStringLiteral("top50"));
        // orden() holds item indexes in playing order and pos() is the place within it, so the
        // value at pos() is the item now due, whatever the order. Here that is item 0, the first
        // song.
        QCOMPARE(m_cola->orden().value(m_cola->pos()), 0);
        QTRY_VERIFY(boton(*v, QStringLiteral("Buscando…")));
        const QList<FilaTop*> filas = visibles<FilaTop>(*v);
        // The first row alone shows that it is being searched for; the second one waits its turn.
        QVERIFY(filas.value(0) && filas.value(0)->buscando());
        QVERIFY(!filas.value(1)->buscando());
        prueba::captura(*v, QStringLiteral("inicio-buscando.png"));

        // A row starts the queue at its own place.
        QTest::mouseClick(filas.value(3), Qt::LeftButton);
        // The fourth row was clicked, index 3, and the queue moves there even though the search
        // for the first song is still held.
        QCOMPARE(m_cola->orden().value(m_cola->pos()), 3);
        // No track was registered for these titles, so the released searches find nothing. The
        // queue stops looking and the button goes back to its resting text.
        m_res->soltarTodas();
        QTRY_VERIFY(boton(*v, QStringLiteral("Tocar")));
    }

    void tiendasAbrenSuFiltroOExplorar()
    {
        responderTodo(5);
        // Set to another tab first, so that finding "tiendas" afterwards can only come from the
        // click.
        Preferencias::shared().fijar(claves::explorarTab, QStringLiteral("generos"));
        auto v = mostrar();
        QTRY_VERIFY(cargada(*v));
        QPushButton* todas = boton(*v, QStringLiteral("Todas las tiendas ›"));
        QVERIFY(todas);
        todas->click();
        QCOMPARE(Preferencias::shared().valor(claves::explorarTab), QStringLiteral("tiendas"));
        QVERIFY(m_b->nav.seccion());
        QCOMPARE(m_b->nav.seccion()->caso, Seccion::Caso::explorar);

        QPushButton* tienda = nullptr;
        // The count on the button is grouped by the locale, so the store is recognised by the part
        // before it. The separator in the prefix keeps a name such as "Tienda 10" from matching.
        for (QPushButton* b : visibles<QPushButton>(*v))
            if (b->text().startsWith(QStringLiteral("Tienda 1 · ")))
                tienda = b;
        QVERIFY(tienda);
        tienda->click();
        QCOMPARE(m_b->nav.seccion()->caso, Seccion::Caso::filtro);
        // como<Filtro>() gives a pointer, null when the section is of another kind, so it is
        // checked before its fields are read.
        const Filtro* f = m_b->nav.seccion()->como<Filtro>();
        QVERIFY(f);
        // The filter works with the store's id, while the name travels beside it for display.
        // Mixing up the two would show here, as "t1" and "Tienda 1" differ.
        QCOMPARE(f->campos.value(QStringLiteral("tienda")), QStringLiteral("t1"));
        QCOMPARE(f->nombre, QStringLiteral("Tienda 1"));
    }

    // A store's name from the service shows whole on its button, "&" and all.
    void tiendasConAmpersand()
    {
        // The third store has nothing new and no button: the names go around it.
        const QStringList nombres = prueba::nombresConAmpersand();
        // The names go to places 0, 1 and 3, and place 4 falls back to "Tienda 4". The test needs
        // exactly three names from the helper: with fewer, at(2) fails, and with more, the loop
        // below looks for one that was not served.
        responderTodo(5, {nombres.at(0), nombres.at(1), QStringLiteral("Tienda 2"), nombres.at(2)});
        auto v = mostrar();
        QTRY_VERIFY(cargada(*v));
        QStringList vistas;
        // In a button's text a single "&" marks a shortcut and is not drawn, so the text is first
        // turned into what the eye sees and then compared.
        for (QPushButton* b : visibles<QPushButton>(*v))
            vistas << prueba::textoVisible(b->text());
        for (const QString& n : nombres) {
            const QString esperado = n + QStringLiteral(" · ");
            // On failure the message lists the texts of the buttons on view, which tells a mangled
            // name from a missing one.
            QVERIFY2(std::any_of(vistas.cbegin(), vistas.cend(), [&](const QString& t) { return t.startsWith(esperado); }),
                     qPrintable(n + QStringLiteral(" in ") + vistas.join(u'|')));
        }
    }

    void playlistEncimaYVuelta()
    {
        responderTodo(5);
        auto v = mostrar();
        QTRY_VERIFY(cargada(*v));
        // Counted before leaving the page, so that the end of the test can tell the request made
        // on coming back from those of the first load.
        const int pedidasAntes = static_cast<int>(m_servicio.recibidasEn(kPool).size());
        QPushButton* comoPlaylist = boton(*v, QStringLiteral("Ver como playlist · Aleatorio y arrastrar ›"));
        QVERIFY(comoPlaylist);
        comoPlaylist->click();
        // mostrada() is the screen now on view. The cast gives null for any other kind of screen,
        // so it checks that the playlist really is in front.
        auto* pl = qobject_cast<VistaPlaylist*>(v->mostrada());
        QVERIFY(pl);
        QCOMPARE(pl->playlist().id, QStringLiteral("top50"));
        // The page keeps its data behind the playlist.
        QCOMPARE(v->datos().top().size(), 5);

        // Searched within the playlist screen and not in the whole page, as the button belongs to
        // that screen.
        QPushButton* atras = boton(*pl, QStringLiteral("Inicio"));
        QVERIFY(atras);
        atras->click();
        QVERIFY(!m_b->nav.playlist());
        QVERIFY(!qobject_cast<VistaPlaylist*>(v->mostrada()));
        QCOMPARE(v->datos().top().size(), 5);
        // Coming back counts as a visit: the pool is asked once more, while the chart's five songs
        // were on view at once from the data kept.
        QTRY_COMPARE(static_cast<int>(m_servicio.recibidasEn(kPool).size()), pedidasAntes + 1);
    }

    void variableAbreUnaSolaVez()
    {
        responderTodo(5);
        // Replaces the playlists that responderTodo registered with a single one whose id is the
        // one asked for below.
        m_servicio.ruta(QStringLiteral("POST"), kPlaylists, RespuestaFalsa::crudo(J(
            "{'playlists':[{'id':'x1','titulo':'Del servicio','temas':[['Ana','Uno']]}]}")));
        // Has to be in the program before the page is built and the playlists arrive, because that
        // arrival is when the id is matched.
        m_b->nucleo.programa.crear<AbrirAlArrancar>(QStringLiteral("x1"));
        auto v = mostrar();
        QTRY_VERIFY(m_b->nav.playlist());
        QCOMPARE(m_b->nav.playlist()->titulo, QStringLiteral("Del servicio"));
        // Closing the playlist brings the page back, and with it a new request for the playlists.
        // Their answer contains "x1" again, which is the moment it could wrongly reopen.
        m_b->nav.setPlaylist(std::nullopt);
        const int pedidas = static_cast<int>(m_servicio.recibidasEn(kPlaylists).size());
        QTRY_VERIFY(m_servicio.recibidasEn(kPlaylists).size() > pedidas);
        // Free turns mean the answers are in. The pause after it leaves time for a reopening that
        // must not happen, which no condition could wait for.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QTest::qWait(100);
        QVERIFY(!m_b->nav.playlist());
    }

    // Three states of the same shelf in turn: an empty list, two favourites on the next visit, and
    // none again after a removal.
    void favoritosSeCarganEnCadaVisita()
    {
        responderTodo(5);
        m_servicio.ruta(QStringLiteral("POST"), kFavoritos, RespuestaFalsa::crudo(J("{'favoritos':[]}")));
        auto v = mostrar();
        QTRY_COMPARE(m_servicio.recibidasEn(kFavoritos).size(), 1);
        QTRY_VERIFY(cargada(*v));
        // An empty list: no shelf at all, not an empty one with its title.
        QVERIFY(!titulos(*v).contains(QStringLiteral("Mis favoritos")));

        // The new answer has no effect by itself; it is picked up when the page is hidden and
        // shown again below.
        m_servicio.ruta(QStringLiteral("POST"), kFavoritos, RespuestaFalsa::crudo(J(
            "{'favoritos':[{'id':'f1','nombre':'Salsa brava','filtro':{'genero':'Salsa'}},"
            "{'id':'f2','nombre':'Tienda X','filtro':{'tienda':'X'}}]}")));
        v->hide();
        v->show();
        QTRY_COMPARE(m_servicio.recibidasEn(kFavoritos).size(), 2);
        QTRY_COMPARE(m_favs->lista().size(), 2);
        QTRY_VERIFY(titulos(*v).contains(QStringLiteral("Mis favoritos")));
        // The favourites come before the other shelves, the chart included.
        QCOMPARE(titulos(*v).indexOf(QStringLiteral("Mis favoritos")), 0);
        prueba::captura(*v, QStringLiteral("inicio-favoritos.png"));

        // A chip shows the saved name and opens its filter.
        QPushButton* chip = boton(*v, QStringLiteral("Salsa brava"));
        QVERIFY(chip);
        chip->click();
        QVERIFY(m_b->nav.seccion());
        QCOMPARE(m_b->nav.seccion()->caso, Seccion::Caso::filtro);
        // The chip carries the saved filter's own fields: "Salsa brava" is the name on it and
        // "Salsa" the genre it filters by.
        QCOMPARE(m_b->nav.seccion()->como<Filtro>()->campos.value(QStringLiteral("genero")), QStringLiteral("Salsa"));

        // Removing the last one makes the shelf go.
        m_servicio.ruta(QStringLiteral("POST"), kFavoritos + QStringLiteral("/quitar"), RespuestaFalsa::crudo(J("{'favoritos':[]}")));
        // Toggling a filter that is already saved removes it, so the request goes to "/quitar"
        // with the favourite's id. Two were stored and one is removed, yet the reply lists none:
        // it is the list in the reply that empties the shelf.
        QVERIFY(prueba::terminar(m_favs->alternar(m_favs->lista().constFirst().filtro)));
        QCOMPARE(m_servicio.ultima(kFavoritos + QStringLiteral("/quitar")).campo(QStringLiteral("id")), QStringLiteral("f1"));
        QTRY_VERIFY(!titulos(*v).contains(QStringLiteral("Mis favoritos")));
    }

    // The separator is taken from the program's own locale, so the expected text holds wherever
    // the tests run: 12345 gives "12", the separator and "345 temas". The other rows cover the
    // singular of both words. An empty label stands for no label at all.
    void tarjetaDeGrupo_data()
    {
        QTest::addColumn<qint64>("cuantos");
        QTest::addColumn<qint64>("nuevos");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("etiqueta");
        const QString grupo = Idioma::localeActual().groupSeparator();
        QTest::newRow("miles agrupados, sin nuevos") << qint64(12345) << qint64(0) << QString(u"12" + grupo + u"345 temas") << QString();
        QTest::newRow("un nuevo") << qint64(7) << qint64(1) << QStringLiteral("7 temas") << QStringLiteral("1 nuevo");
        QTest::newRow("un tema, dos nuevos") << qint64(1) << qint64(2) << QStringLiteral("1 tema") << QStringLiteral("2 nuevos");
    }
    void tarjetaDeGrupo()
    {
        QFETCH(qint64, cuantos);
        QFETCH(qint64, nuevos);
        QFETCH(QString, cuenta);
        QFETCH(QString, etiqueta);
        // The name is longer than a card 180 wide can show on one line, so the check also covers
        // the card keeping its height with a text that does not fit.
        TarjetaGrupo t(GrupoExplorar{QStringLiteral("g"), QStringLiteral("Reggaetón de los dos mil y pico, nombre largo"), cuantos, nuevos});
        t.resize(180, 110);
        t.show();
        QStringList textos;
        for (QLabel* l : visibles<QLabel>(t))
            textos << l->text();
        QVERIFY(textos.contains(cuenta));
        // For an empty `etiqueta` this asks that no label with an empty text was left on view.
        QCOMPARE(textos.contains(etiqueta), !etiqueta.isEmpty());
        // Two labels are the name and the count; the third appears only when there is something
        // new.
        QCOMPARE(textos.size(), etiqueta.isEmpty() ? 2 : 3);
        QVERIFY(t.height() >= 78);
        prueba::captura(t, QStringLiteral("tarjeta-grupo-%1.png").arg(nuevos));
    }

    // The size line agrees in number with the songs.
    void lineaTamano_data()
    {
        // One and two items are the two sides of the plural. The end of the sentence changes as
        // well as the noun: "ábrelo" for one, "abre cada tema" for more.
        QTest::addColumn<int>("temas");
        QTest::addColumn<QString>("linea");
        QTest::newRow("uno") << 1 << QStringLiteral("1 tema · suena la Fonarium · ábrelo (›) para sus versiones del Pool y el video");
        QTest::newRow("dos") << 2 << QStringLiteral("2 temas · suena la Fonarium · abre cada tema (›) para sus versiones del Pool y el video");
    }
    void lineaTamano()
    {
        QFETCH(int, temas);
        PlaylistVireluna pl;
        for (int i = 1; i <= temas; ++i)
            pl.temas.append(TopItem{i, QStringLiteral("Tema %1").arg(i), QStringLiteral("Artista"), std::nullopt});
        // QTEST compares with the column named here, so `linea` needs no fetch of its own.
        QTEST(VistaPlaylist::lineaTamano(pl), "linea");
    }

    // The main button of a house playlist reads on its colour (at least 4.5:1, as text must).
    void tocarSeLee()
    {
        // Measures the contrast from the two palette colours of the button. The colours are
        // computed with and not drawn, so fonts and smoothing have no part in the result.
        PlaylistVireluna pl;
        pl.id = QStringLiteral("v");
        pl.titulo = QStringLiteral("Lo de la casa");
        pl.temas.append(TopItem{1, QStringLiteral("Tema 1"), QStringLiteral("Artista"), std::nullopt});
        VistaPlaylist v(pl, {}, *m_cola, *m_por, *m_rep);
        v.resize(1000, 700);
        v.show();
        QPushButton* tocar = boton(v, QStringLiteral("Tocar"));
        QVERIFY(tocar);
        // Relative luminance as the web accessibility guidelines define it: each channel is taken
        // from sRGB back to linear light and weighted, green most and blue least. Black gives 0
        // and white gives 1.
        const auto luz = [](const QColor& c) {
            const auto canal = [](float x) { return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f); };
            return 0.2126f * canal(c.redF()) + 0.7152f * canal(c.greenF()) + 0.0722f * canal(c.blueF());
        };
        const float fondo = luz(tocar->palette().color(QPalette::Button));
        const float letra = luz(tocar->palette().color(QPalette::ButtonText));
        // The lighter colour goes on top whichever of the two it is, so the ratio is at least 1.
        // White on black gives 1.05 / 0.05 = 21, and two equal colours give 1.
        const float contraste = (std::max(fondo, letra) + 0.05f) / (std::min(fondo, letra) + 0.05f);
        prueba::captura(v, QStringLiteral("playlist-casa-tocar.png"));
        QVERIFY2(contraste >= 4.5f, qPrintable(QString::number(contraste)));
    }

    // Follows one row through its states (versions still being looked for, found, played, closed
    // and opened again) with a second row that has none.
    void versionesDeUnaFila()
    {
        PlaylistVireluna pl;
        pl.id = QStringLiteral("v");
        pl.titulo = QStringLiteral("Versiones");
        for (int i = 1; i <= 3; ++i)
            pl.temas.append(TopItem{i, QStringLiteral("Tema %1").arg(i), QStringLiteral("Artista"), std::nullopt});
        const auto [original, video, extendida] = tema1ConVersiones();
        m_res->retener = true;
        m_res->temas.insert(QStringLiteral("Tema 1"), original);
        // Both titles resolve to the same track, so what tells the two rows apart is their list of
        // versions, which is looked up by title.
        m_res->temas.insert(QStringLiteral("Tema 2"), original);
        m_res->otras.insert(QStringLiteral("Tema 1"), {video, extendida});
        // An empty list is an answer too. It ends as a key with nothing in it, unlike a row that
        // has not been looked up, which has no key.
        m_res->otras.insert(QStringLiteral("Tema 2"), {});
        VistaPlaylist v(pl, {}, *m_cola, *m_por, *m_rep);
        v.resize(1000, 700);
        v.show();
        QListView* lista = v.lista();
        // A point measured from the top left corner of a row. The rectangle is read again on each
        // call, because opening a row moves those below it.
        const auto punto = [lista](int fila, int x, int y) {
            return lista->visualRect(lista->model()->index(fila, 0)).topLeft() + QPoint(x, y);
        };
        // Taken with all the rows closed, to see the list grow as the first one opens. It grows
        // itself instead of scrolling its content.
        const int alto = lista->height();

        // Open while the item is still being looked for: the versions are being looked for too.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, punto(0, 19, VistaPlaylist::kAltoFila / 2));
        QTRY_VERIFY(lista->height() > alto);
        // No key yet: the lookup is held, so the row is open without knowing its versions.
        QVERIFY(!m_cola->variaciones().contains(Cola::clave(pl, 0)));
        prueba::captura(v, QStringLiteral("playlist-versiones-buscando.png"));

        // Released as they come until the item is resolved (bounded only against a hang).
        const QDeadlineTimer limite(prueba::kPlazoCuelgue);
        // One release is not enough: the queue asks for the next thing once an answer is in, and
        // that search is held in turn.
        while (m_cola->resolviendo(pl.id) && !limite.hasExpired()) {
            m_res->soltarTodas();
            QTest::qWait(20);
        }
        QTRY_VERIFY(m_cola->variaciones().contains(Cola::clave(pl, 0)));
        QCOMPARE(m_cola->variaciones().value(Cola::clave(pl, 0)).size(), 2);
        // The second row finds none.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, punto(1, 19, VistaPlaylist::kAltoFila / 2));
        // The second row was opened after the first had grown, so this also shows that its arrow
        // is found in its new place.
        QTRY_VERIFY(m_cola->variaciones().contains(Cola::clave(pl, 1)));
        // Three item rows and the two version lines of the first, plus fixed amounts for what the
        // two open rows add. A change in either row's layout has to be carried over to this sum.
        QTRY_COMPARE(lista->height(), 3 * VistaPlaylist::kAltoFila + 2 * 6 + 2 * VistaPlaylist::kAltoVersion + 30 + 2);
        prueba::captura(v, QStringLiteral("playlist-versiones.png"));

        // Double click on the pool's version plays it.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, punto(0, 300, VistaPlaylist::kAltoFila + VistaPlaylist::kAltoVersion + 14));
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, punto(0, 300, VistaPlaylist::kAltoFila + VistaPlaylist::kAltoVersion + 14));
        // Id "55" is the pool's extended version, so neither the item's own track nor the video
        // was taken.
        QTRY_VERIFY(m_rep->actual() && m_rep->actual()->id == QStringLiteral("55"));

        // Closing and opening again does not look them up again.
        const auto pedidas = m_res->variacionesPedidas.size();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, punto(0, 19, VistaPlaylist::kAltoFila / 2));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, punto(0, 19, VistaPlaylist::kAltoFila / 2));
        QTest::qWait(50);
        QTRY_COMPARE(m_res->variacionesPedidas.size(), pedidas);
    }

    void botonesDeFilasYVersiones_data()
    {
        // The zone travels as an int, which the data table takes as it is, and is turned back into
        // the enum in the test.
        QTest::addColumn<int>("zona");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("esCorazon");
        QTest::addColumn<int>("esperado");
        using Z = VistaPlaylist::Zona;
        // `esperado`: -1 the item's track, else the version's index.
        QTest::newRow("corazón del tema") << int(Z::meGusta) << -1 << true << -1;
        // A version of -1 means the press is on the item's own line.
        QTest::newRow("menú del tema") << int(Z::menu) << -1 << false << -1;
        QTest::newRow("corazón del video") << int(Z::meGustaVersion) << 0 << true << 0;
        // Version 1 is the pool's one. The two version cases use different indexes, so a mistake
        // that picks the first version for both is caught.
        QTest::newRow("menú de la versión del Pool") << int(Z::menuVersion) << 1 << false << 1;
    }
    void botonesDeFilasYVersiones()
    {
        QFETCH(int, zona);
        QFETCH(int, version);
        QFETCH(bool, esCorazon);
        QFETCH(int, esperado);
        auto f = playlistConBotones();
        QVERIFY(f);
        const VistaPlaylist::Punto punto{VistaPlaylist::Zona(zona), version};
        const QPoint centro = f->v->rectDe(0, punto).center();
        // The rectangle of a zone and the zone found at its centre must agree. They are two
        // separate questions to the view, one for drawing and one for pressing.
        QCOMPARE(int(f->v->en(centro).second.zona), zona);
        QTest::mouseClick(f->v->lista()->viewport(), Qt::LeftButton, {}, centro);
        const Tema tema = esperado < 0 ? f->original : f->versiones.at(esperado);
        // The whole list is compared, so one press must reach the button exactly once and with the
        // right track. The other button must have received nothing.
        QCOMPARE((esCorazon ? f->corazon : f->menu).pulsados, QList<Tema>{tema});
        QVERIFY((esCorazon ? f->menu : f->corazon).pulsados.isEmpty());
        if (zona == int(VistaPlaylist::Zona::meGusta))
            prueba::captura(*f->v, QStringLiteral("playlist-botones.png"));
    }

    // The second row is the one that was not found. It has neither a track nor a file to act on,
    // yet its line can still be pressed and dragged.
    void unaFilaSinResolverNoTieneBotonesNiMenuNiArrastre()
    {
        auto f = playlistConBotones();
        QVERIFY(f);
        GestosFalsos gestos;
        using Z = VistaPlaylist::Zona;
        // The first row works as the control: the same three zones exist there, so their absence
        // in the second is due to the item and not to the layout.
        for (const Z z : {Z::meGusta, Z::agarradera, Z::menu}) {
            QVERIFY(f->v->rectDe(0, {z}).isValid());
            QVERIFY(!f->v->rectDe(1, {z}).isValid());
        }
        // The far end of the unresolved line is the line itself.
        const QRect linea = f->v->rectDe(1, {Z::linea});
        // Four pixels from the right edge, towards the end of the row where nothing but the line
        // may answer the press.
        const QPoint fin(linea.right() - 4, linea.center().y());
        QCOMPARE(f->v->en(fin).second.zona, Z::linea);
        QTest::mouseClick(f->v->lista()->viewport(), Qt::LeftButton, {}, fin);
        QVERIFY(f->corazon.pulsados.isEmpty() && f->menu.pulsados.isEmpty());
        QContextMenuEvent menu(QContextMenuEvent::Mouse, fin, f->v->lista()->viewport()->mapToGlobal(fin));
        QApplication::sendEvent(f->v->lista()->viewport(), &menu);
        // The right click was handled by the view, and no menu was recorded, not even an empty
        // one.
        QVERIFY(gestos.menus.isEmpty());
        QTest::mousePress(f->v->lista()->viewport(), Qt::LeftButton, {}, fin);
        // Forty pixels to the left, well beyond the distance at which Qt takes a press for a drag.
        QMouseEvent mover(QEvent::MouseMove, QPointF(fin - QPoint(40, 0)),
                          f->v->lista()->viewport()->mapToGlobal(QPointF(fin - QPoint(40, 0))), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f->v->lista()->viewport(), &mover);
        QTest::mouseRelease(f->v->lista()->viewport(), Qt::LeftButton, {}, fin - QPoint(40, 0));
        // The drag carries no file, only the item's title under the pointer.
        QCOMPARE(gestos.arrastres.size(), 1);
        QVERIFY(gestos.arrastres.at(0).formatos.isEmpty());
        // The expected picture is drawn with the list's own font and palette and the view's pixel
        // ratio, since any of these being different would change its pixels.
        const QImage titulo = VistaPlaylist::imagenTitulo(QStringLiteral("Tema 2"), f->v->lista()->font(),
                                                          f->v->lista()->palette(), f->v->devicePixelRatioF())
                                  .toImage();
        QCOMPARE(gestos.arrastres.at(0).imagen.toImage(), titulo);
        // Shows that the picture depends on the title. If it did not, the comparison above would
        // pass with the wrong item's picture.
        QVERIFY(titulo != VistaPlaylist::imagenTitulo(QStringLiteral("Tema 1"), f->v->lista()->font(),
                                                      f->v->lista()->palette(), f->v->devicePixelRatioF())
                              .toImage());
        QVERIFY(!m_rep->actual());
    }

    // The same gestures on the item's line and on each of its two versions; -1 stands for the item
    // itself.
    void menuYArrastreDeTemaYVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("tema") << -1;
        QTest::newRow("video") << 0;
        QTest::newRow("versión del Pool") << 1;
    }
    void menuYArrastreDeTemaYVersion()
    {
        QFETCH(int, version);
        auto f = playlistConBotones();
        QVERIFY(f);
        GestosFalsos gestos;
        const Tema tema = version < 0 ? f->original : f->versiones.at(version);
        // An item and a version have different zones for their line, but both are asked for
        // through the same kind of point.
        const VistaPlaylist::Punto punto{version < 0 ? VistaPlaylist::Zona::linea : VistaPlaylist::Zona::version, version};
        const QRect r = f->v->rectDe(0, punto);
        // Between the texts and the buttons: the line itself.
        const QPoint donde(r.left() + r.width() / 2, r.center().y());
        QCOMPARE(f->v->en(donde).second.zona, punto.zona);
        QWidget* vp = f->v->lista()->viewport();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, donde, vp->mapToGlobal(donde));
        QApplication::sendEvent(vp, &menu);
        QCOMPARE(gestos.menus.size(), 1);
        // The exact list: with these neighbours the menu holds the two lent entries, in this
        // order, and nothing else.
        QCOMPARE(gestos.menus.at(0).textos, (QStringList{QStringLiteral("Me gusta"), QStringLiteral("Añadir a una playlist")}));
        // A menu entry is asked for once and with a single track, so a version's menu does not act
        // on the whole item or on its other versions.
        QCOMPARE(f->meGusta.pedidas, QList<QList<Tema>>{{tema}});
        QCOMPARE(f->anadir.pedidas, QList<QList<Tema>>{{tema}});

        QTest::mousePress(vp, Qt::LeftButton, {}, donde);
        // Thirty pixels down, over the neighbouring lines. What is dragged is decided by where the
        // press began.
        const QPoint lejos = donde + QPoint(0, 30);
        QMouseEvent mover(QEvent::MouseMove, QPointF(lejos), vp->mapToGlobal(QPointF(lejos)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &mover);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, lejos);
        QCOMPARE(gestos.arrastres.size(), 1);
        // The drag carries the track's own key, by which the side that receives it can tell a
        // version from the item's track.
        QCOMPARE(gestos.arrastres.at(0).datos.value(Descargas::tipoTema), tema.clave().toUtf8());
        // A drag is no click: nothing was chosen or played.
        QVERIFY(!m_rep->actual());
    }

    void corazonDeUnaFilaDelChart_data()
    {
        QTest::addColumn<bool>("enCorazon");
        QTest::newRow("corazón") << true;
        QTest::newRow("resto de la fila") << false;
    }
    void corazonDeUnaFilaDelChart()
    {
        QFETCH(bool, enCorazon);
        // Two chart rows built on their own, without a page, on the same playlist and queue. One
        // title has a track and the other has none.
        PlaylistVireluna pl;
        pl.id = QStringLiteral("top50");
        for (int i = 1; i <= 2; ++i)
            pl.temas.append(TopItem{i, QStringLiteral("Tema %1").arg(i), QStringLiteral("Artista"), std::nullopt});
        const Tema original = std::get<0>(tema1ConVersiones());
        m_res->temas.insert(QStringLiteral("Tema 1"), original);
        VecinosFila vecinos;
        BotonFalso corazon;
        vecinos.meGusta.conectar(&corazon);
        // Records what each row does when it is pressed, in place of the page starting the queue.
        QList<TopItem> tocados;
        const auto al = [&tocados](const TopItem& t) { tocados << t; };
        FilaTop uno(pl.temas.at(0), al, false, pl, m_cola.get(), ModelosFila{.dl = &m_b->dl, .vecinos = &vecinos});
        FilaTop dos(pl.temas.at(1), al, false, pl, m_cola.get(), ModelosFila{.dl = &m_b->dl, .vecinos = &vecinos});
        for (FilaTop* f : {&uno, &dos}) {
            f->resize(500, 60);
            f->show();
        }
        // No heart before the queue has found the item's track.
        QVERIFY(!uno.rectCorazon());
        m_cola->resolverTodos(pl);
        // The queue looks items up in order, so once the second is known to be missing the first
        // has been settled as well.
        QTRY_VERIFY(m_cola->sinEncontrar().contains(Cola::clave(pl, 1)));
        QVERIFY(uno.rectCorazon());
        // A row that was not found keeps no place for a heart, so the whole of it stays the row's
        // own.
        QVERIFY(!dos.rectCorazon());
        const QPoint donde = enCorazon ? uno.rectCorazon()->center().toPoint() : QPoint(60, 30);
        QTest::mouseClick(&uno, Qt::LeftButton, {}, donde);
        // Exactly one of the two receives the press: on the heart the row's action does not run,
        // and elsewhere on the row the heart is left alone.
        QCOMPARE(corazon.pulsados, enCorazon ? QList<Tema>{original} : QList<Tema>{});
        QCOMPARE(tocados.size(), enCorazon ? 0 : 1);
    }

    void cabeceraCuandoElChartNoLlega()
    {
        responderTodo(5);
        // Replaces the chart's good answer; everything else loads. The failure has to show in the
        // header without holding back the rest of the page.
        m_top.ruta(QStringLiteral("GET"), kTop, RespuestaFalsa::crudo("", 500));
        auto v = mostrar();
        QTRY_VERIFY(v->datos().topFallo());
        // Waiting for the pool as well leaves the page in its final state, so the text checked
        // next is not one it is passing through.
        QTRY_VERIFY(!v->datos().hot().isEmpty());
        // Online, the header says the chart could not be loaded instead of waiting for good.
        QTRY_VERIFY(textoVisible(*v, VistaInicio::textoTopFallido()));
        QVERIFY(!textoVisible(*v, QStringLiteral("Cargando lo Hot…")));
        QVERIFY(!boton(*v, QStringLiteral("Tocar"))->isEnabled());
        prueba::captura(*v, QStringLiteral("inicio-sin-chart.png"));
        // Offline nothing loads: the header says so instead of "loading".
        m_b->nucleo.red.alCambiarRuta(false);
        // Checked without waiting, since the header follows the change of network at once. The
        // same holds three lines below, where the failure is shown again because it is still
        // remembered.
        QVERIFY(textoVisible(*v, VistaInicio::textoTopSinRed()));
        QVERIFY(!textoVisible(*v, QStringLiteral("Cargando lo Hot…")));
        m_b->nucleo.red.alCambiarRuta(true);
        QVERIFY(textoVisible(*v, VistaInicio::textoTopFallido()));

        // The next visit asks the chart host again, waits, and shows the number one.
        m_top.ruta(QStringLiteral("GET"), kTop, chart(5));
        v->hide();
        v->show();
        // A new visit clears the failure as it starts, before any answer has come, so the header
        // goes back to waiting instead of keeping the old text.
        QVERIFY(!v->datos().topFallo());
        QVERIFY(textoVisible(*v, QStringLiteral("Cargando lo Hot…")));
        // The one that failed and the one of this visit.
        QTRY_COMPARE(m_top.recibidas().size(), 2);
        QTRY_VERIFY(textoVisible(*v, QStringLiteral("Canción 1")));
        QVERIFY(!textoVisible(*v, VistaInicio::textoTopFallido()));
        QVERIFY(boton(*v, QStringLiteral("Tocar"))->isEnabled());
    }

    // The rule behind the table: the handle shows with the pointer over the tile, or when the file
    // is on disk or coming down; the heart shows with the pointer over it, or when the track is
    // liked. The last row has several causes at once.
    void controlesDeUnaBaldosa_data()
    {
        QTest::addColumn<bool>("encima");
        QTest::addColumn<bool>("enDisco");
        QTest::addColumn<bool>("bajando");
        QTest::addColumn<bool>("gustada");
        QTest::addColumn<bool>("agarradera");
        QTest::addColumn<bool>("corazon");
        QTest::newRow("nada") << false << false << false << false << false << false;
        QTest::newRow("encima") << true << false << false << false << true << true;
        QTest::newRow("en disco") << false << true << false << false << true << false;
        QTest::newRow("bajando") << false << false << true << false << true << false;
        QTest::newRow("gustada") << false << false << false << true << false << true;
        QTest::newRow("en disco, gustada, encima") << true << true << false << true << true << true;
    }
    void controlesDeUnaBaldosa()
    {
        QFETCH(bool, encima);
        QFETCH(bool, enDisco);
        QFETCH(bool, bajando);
        QFETCH(bool, gustada);
        QFETCH(bool, agarradera);
        QFETCH(bool, corazon);
        // An audio track, so there is a single handle. The states are set after the tile was
        // built, which checks that it takes them up while on view.
        BaldosaConCorazon f(*this, temaDePool(QStringLiteral("81"), false));
        if (enDisco)
            m_b->dl.apuntar(f.t, f.t.clave(), archivo(QStringLiteral("81.mp3")));
        if (bajando)
            m_b->dl.ponerEnCurso(f.t.clave(), 0.4);
        if (gustada)
            f.corazon.conMarca << f.t;
        if (encima)
            f.entrar();
        QCOMPARE(f.b->conAgarradera(), agarradera);
        QCOMPARE(f.b->conCorazon(), corazon);
        // The play button depends on the pointer alone here, as nothing is playing yet.
        QCOMPARE(f.b->conBoton(), encima);
        // The places of the controls are known even while they are hidden. That is what lets the
        // test press where a hidden control would be.
        const Baldosa::Capas c = f.b->capas();
        QVERIFY(!c.agarraderaMP3);
        // A control takes its press only while it shows; otherwise the press is the tile's.
        QCOMPARE(f.b->zona(c.agarradera.center().toPoint()),
                 agarradera ? Baldosa::Zona::agarradera : Baldosa::Zona::baldosa);
        QCOMPARE(f.b->zona(c.corazon->center().toPoint()), corazon ? Baldosa::Zona::corazon : Baldosa::Zona::baldosa);
        // The same press has two outcomes: with the heart on view it goes to the heart, and
        // without it the tile takes it and plays.
        QTest::mouseClick(f.b.get(), Qt::LeftButton, {}, c.corazon->center().toPoint());
        QCOMPARE(f.corazon.pulsados, corazon ? QList<Tema>{f.t} : QList<Tema>{});
        // Only a press on the tile itself plays.
        QCOMPARE(m_rep->actual().has_value(), !corazon);
        // Takes the track out of the downloads under way, so it does not stay there after the tile
        // has gone.
        if (bajando)
            m_b->dl.quitarEnCurso(f.t.clave());
    }

    // The same journey twice, once for each handle, over the three places where a video can
    // appear: a tile, a version in a playlist row and a playlist item.
    void parDeAgarraderasDeUnVideo_data()
    {
        QTest::addColumn<bool>("mp3");
        QTest::newRow("MP4") << false;
        QTest::newRow("MP3") << true;
    }
    void parDeAgarraderasDeUnVideo()
    {
        QFETCH(bool, mp3);
        BaldosaConCorazon f(*this, temaDePool(QStringLiteral("82"), true));
        const QString video = archivo(QStringLiteral("82.mp4"));
        const QString audio = archivo(QStringLiteral("82.mp3"));
        // One track with two files, each under its own key: the track's key for the video and
        // claveMP3 for the audio taken from it.
        m_b->dl.apuntar(f.t, f.t.clave(), video);
        m_b->dl.apuntar(f.t, Descargas::claveMP3(f.t), audio);
        f.corazon.conMarca << f.t;
        // On disk and liked: handles and heart show without the pointer over the tile.
        QVERIFY(f.b->conAgarradera() && f.b->conCorazon() && !f.b->encima());
        QVERIFY(prueba::guardarCaptura(f.b->grab(), QStringLiteral("baldosa-video.png")));
        f.entrar();
        QVERIFY(prueba::guardarCaptura(f.b->grab(), QStringLiteral("baldosa-video-encima.png")));
        const Baldosa::Capas c = f.b->capas();
        QVERIFY(c.agarraderaMP3);
        // The two handles may not overlap, or a press between them would depend on which one is
        // asked first.
        QVERIFY(!c.agarraderaMP3->intersects(c.agarradera));
        const QRectF asa = mp3 ? *c.agarraderaMP3 : c.agarradera;
        QCOMPARE(f.b->zona(asa.center().toPoint()), mp3 ? Baldosa::Zona::agarraderaMP3 : Baldosa::Zona::agarradera);
        GestosFalsos gestos;
        // Upwards and a short way, enough to be a drag. What matters is the handle it starts on.
        arrastrarDe(f.b.get(), asa.center().toPoint(), asa.center().toPoint() + QPoint(0, -30));
        QCOMPARE(gestos.arrastres.size(), 1);
        // The file is the one of the handle that was held, and it is the only one in the drag.
        QCOMPARE(gestos.arrastres.at(0).urls, QList<QUrl>{QUrl::fromLocalFile(mp3 ? audio : video)});
        QVERIFY(!m_rep->actual());

        // The playlist rows give a video the same pair, its versions too; an audio track keeps one.
        auto p = playlistConBotones();
        QVERIFY(p);
        using Z = VistaPlaylist::Zona;
        // The first item of this playlist is an audio track, so its line has a single handle. Its
        // version 0 is the video and has the pair; version 1 is audio again.
        QVERIFY(!p->v->rectDe(0, {Z::agarraderaMP3}).isValid());
        const QRect parVersion = p->v->rectDe(0, {mp3 ? Z::agarraderaMP3Version : Z::agarraderaVersion, 0});
        QVERIFY(parVersion.isValid());
        QCOMPARE(p->v->en(parVersion.center()).second.zona, mp3 ? Z::agarraderaMP3Version : Z::agarraderaVersion);
        QVERIFY(!p->v->rectDe(0, {Z::agarraderaMP3Version, 1}).isValid());
        // The versions are other tracks with other ids, so the file has to be noted for this one
        // before it can be dragged.
        m_b->dl.apuntar(p->versiones.at(0), mp3 ? Descargas::claveMP3(p->versiones.at(0)) : p->versiones.at(0).clave(),
                        mp3 ? audio : video);
        QWidget* vp = p->v->lista()->viewport();
        arrastrarDe(vp, parVersion.center(), parVersion.center() + QPoint(0, 30));
        // The fake keeps the drags in one list across the whole test, so this is the second one
        // and the item below gives the third.
        QCOMPARE(gestos.arrastres.size(), 2);
        QCOMPARE(gestos.arrastres.at(1).urls, QList<QUrl>{QUrl::fromLocalFile(mp3 ? audio : video)});

        // An item found as a video: its line has the pair, captioned, and drags the file asked for.
        PlaylistVireluna pl;
        pl.id = QStringLiteral("v");
        pl.titulo = QStringLiteral("Videos");
        pl.temas.append(TopItem{1, QStringLiteral("Tema V"), QStringLiteral("Artista"), std::nullopt});
        // The item resolves to the tile's track, whose two files were already noted at the
        // beginning, so nothing has to be added for this part.
        m_res->temas.insert(QStringLiteral("Tema V"), f.t);
        VistaPlaylist videos(pl, {}, *m_cola, *m_por, *m_rep, ModelosFila{.dl = &m_b->dl});
        videos.resize(1000, 400);
        videos.show();
        QTRY_VERIFY(m_cola->resuelto(pl, 0));
        const QRect parItem = videos.rectDe(0, {mp3 ? Z::agarraderaMP3 : Z::agarradera});
        QVERIFY(parItem.isValid());
        // The other handle of the pair, whichever one is under test.
        QVERIFY(!parItem.intersects(videos.rectDe(0, {mp3 ? Z::agarradera : Z::agarraderaMP3})));
        QCOMPARE(videos.en(parItem.center()).second.zona, mp3 ? Z::agarraderaMP3 : Z::agarradera);
        QWidget* vpv = videos.lista()->viewport();
        arrastrarDe(vpv, parItem.center(), parItem.center() + QPoint(0, 30));
        QCOMPARE(gestos.arrastres.size(), 3);
        QCOMPARE(gestos.arrastres.at(2).urls, QList<QUrl>{QUrl::fromLocalFile(mp3 ? audio : video)});
        prueba::captura(videos, QStringLiteral("playlist-video.png"));
    }

    void arrastreDeUnaBaldosa()
    {
        BaldosaConCorazon f(*this, temaDePool(QStringLiteral("83"), false));
        GestosFalsos gestos;
        // Sixty pixels up and to the left of the play button's centre, clear of the button. The
        // next line checks that the point does belong to the tile, since otherwise the drag would
        // test something else.
        const QPoint centro = f.b->capas().boton.center().toPoint() - QPoint(60, 60);
        QCOMPARE(f.b->zona(centro), Baldosa::Zona::baldosa);
        arrastrarDe(f.b.get(), centro, centro + QPoint(40, 0));
        // The track goes as the download manager hands it over, under its drag card; nothing plays.
        QCOMPARE(gestos.arrastres.size(), 1);
        QCOMPARE(gestos.arrastres.at(0).datos.value(Descargas::tipoTema), f.t.clave().toUtf8());
        // The card is drawn for one track at the tile's pixel ratio, so the two pictures can be
        // compared pixel by pixel.
        QCOMPARE(gestos.arrastres.at(0).imagen.toImage(),
                 VistaPreviaArrastre::imagen(f.t, 1, f.b->devicePixelRatioF()).toImage());
        QVERIFY(!m_rep->actual());
    }

    void piezasDeOtrasPartes()
    {
        // What the announcements' and the DJ area's parts lend the page.
        struct Aviso final : PiezaAviso
        {
            // Gives a new button each time it is called. The button is also the context of the
            // connection, so this ends when the button goes.
            QWidget* crear(std::function<void()> abrir) override
            {
                auto* b = new QPushButton(QStringLiteral("Ver anuncios"));
                QObject::connect(b, &QPushButton::clicked, b, abrir);
                return b;
            }
        } aviso;
        struct DJs final : Pieza
        {
            QWidget* crear() override { return new QLabel(QStringLiteral("De los DJs que sigues")); }
        } djs;
        // Created before the first page, so both pages find it. What changes between the two is
        // whether something is connected to it.
        auto& vecinos = m_b->nucleo.programa.crear<VecinosInicio>();
        responderTodo(5);
        m_servicio.ruta(QStringLiteral("POST"), kFavoritos, RespuestaFalsa::crudo(J("{'favoritos':[]}")));
        // Counts how often the function handed to the page was called, to see that the banner's
        // button gets through to it.
        int anuncios = 0;
        const auto mostrarCon = [&] {
            auto v = std::make_unique<VistaInicio>([&anuncios] { ++anuncios; }, modelos());
            v->resize(1100, 1500);
            v->show();
            return v;
        };
        {
            // Until their parts lend them, neither takes room.
            auto v = mostrarCon();
            // This page is gone at the end of the block, so the second is built afresh with the
            // pieces already connected.
            QTRY_VERIFY(cargada(*v));
            QVERIFY(!boton(*v, QStringLiteral("Ver anuncios")));
            QVERIFY(!textoVisible(*v, QStringLiteral("De los DJs que sigues")));
        }
        vecinos.aviso.conectar(&aviso);
        vecinos.djsQueSigo.conectar(&djs);
        auto v = mostrarCon();
        QTRY_VERIFY(cargada(*v));
        QPushButton* ver = boton(*v, QStringLiteral("Ver anuncios"));
        QVERIFY(ver);
        QLabel* cabecera = nullptr;
        QLabel* estanteDJs = nullptr;
        for (QLabel* l : visibles<QLabel>(*v)) {
            if (l->text() == QStringLiteral("Canción 1"))
                cabecera = l;
            if (l->text() == QStringLiteral("De los DJs que sigues"))
                estanteDJs = l;
        }
        QVERIFY(cabecera && estanteDJs);
        // The widgets have different parents, so their own coordinates cannot be compared; they
        // are carried over to the page first.
        const auto y = [&](QWidget* w) { return w->mapTo(v.get(), QPoint()).y(); };
        // The banner above the header; the DJs above the first shelf, the chart.
        QVERIFY(y(ver) < y(cabecera));
        QVERIFY(y(cabecera) < y(estanteDJs));
        const QList<Estante*> estantes = visibles<Estante>(*v);
        QVERIFY(!estantes.isEmpty());
        // With an empty list of favourites their shelf is missing and the chart is the first one.
        QCOMPARE(estantes.constFirst()->titulo(), QStringLiteral("Top 50 Latino"));
        QVERIFY(y(estanteDJs) < y(estantes.constFirst()));
        ver->click();
        QCOMPARE(anuncios, 1);
        // The pieces are local to this test while the neighbours belong to the program, so they
        // are disconnected before they go out of scope.
        vecinos.aviso.conectar(nullptr);
        vecinos.djsQueSigo.conectar(nullptr);
    }

    void fondoDifuminado_data()
    {
        QTest::addColumn<QImage>("imagen");
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("maximo");
        // A board of one-pixel squares comes out an even grey; one colour stays that colour.
        QImage tablero(64, 64, QImage::Format_RGB32);
        // Black and white alternate in both directions, so their mean is about 127. The blur has
        // to be wide enough to leave every checked point between 90 and 165.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                tablero.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        // Twice as wide as high and asked for as a square, so it has to be made to fit. The range
        // of 195 to 205 around 200 leaves room for rounding and nothing more.
        QImage rojo(40, 20, QImage::Format_RGB32);
        rojo.fill(qRgb(200, 0, 0));
        QTest::newRow("tablero") << tablero << QSize(300, 120) << 90 << 165;
        QTest::newRow("un color, apaisada") << rojo << QSize(250, 250) << 195 << 205;
    }
    void fondoDifuminado()
    {
        QFETCH(QImage, imagen);
        QFETCH(QSize, tamano);
        QFETCH(int, minimo);
        QFETCH(int, maximo);
        const QImage d = VistaInicio::difuminar(imagen, tamano, 26);
        QCOMPARE(d.size(), tamano);
        // The centre and two points near the edges. A blur that mixed in emptiness from beyond the
        // border would darken those two while the centre stayed right.
        for (const QPoint punto : {QPoint(tamano.width() / 2, tamano.height() / 2), QPoint(10, 10), QPoint(tamano.width() - 11, 30)}) {
            const int rojo = qRed(d.pixel(punto));
            QVERIFY2(rojo >= minimo && rojo <= maximo, qPrintable(QString::number(rojo)));
        }
        // Without a picture there is no backdrop: the answer is a null image, even though a size
        // was asked for.
        QVERIFY(VistaInicio::difuminar(QImage(), tamano, 26).isNull());
    }

    // Item i begins at 28 + 110 × i. For a view of 300 the limit is 600: item 5 begins at 578 and
    // is built, item 6 at 688 and is not. The 4000 view exceeds the row's 3346, so nothing is left
    // out.
    void filaPerezosa_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("alEmpezar");
        QTest::addColumn<bool>("medioTrasDesplazar");
        // Items of 100 with 10 between, 28 at the sides: a view of 300 builds itself and one more
        // view's width, items 0 to 5; one wider than the row builds all 30.
        QTest::newRow("estrecha") << 300 << 6 << false;
        QTest::newRow("más ancha que la fila") << 4000 << 30 << true;
    }
    void filaPerezosa()
    {
        QFETCH(int, ancho);
        QFETCH(int, alEmpezar);
        QFETCH(bool, medioTrasDesplazar);
        struct Caja final : QWidget
        {
            QSize sizeHint() const override { return {100, 50}; }
        };
        QList<qsizetype> pedidos;
        // The row calls this with the index of an item when it needs it. The list of calls shows
        // both which items were made and whether one was made twice.
        auto* fila = new FilaPerezosa(30, 10, QMargins(28, 6, 28, 6), [&pedidos](qsizetype i) {
            pedidos << i;
            return new Caja;
        });
        // The scroll area takes the row in, so `fila` is valid for as long as `area` is.
        std::unique_ptr<QWidget> area(filaDesplazable(fila));
        area->resize(ancho, area->height());
        area->show();
        QCOMPARE(fila->hechos(), alEmpezar);
        // 28 + 3000 + 290 + 28 = 3346 across and 6 + 50 + 6 = 62 high. The full size is known
        // before the items are made, which lets the scroll bar have its whole range from the
        // beginning.
        QCOMPARE(fila->sizeHint(), QSize(28 + 30 * 100 + 29 * 10 + 28, 62));
        auto* desplazable = static_cast<QScrollArea*>(area.get());
        // One jump to the end. The items passed over never come near the view, so item 10 stays
        // unmade in the narrow case.
        desplazable->horizontalScrollBar()->setValue(desplazable->horizontalScrollBar()->maximum());
        QVERIFY(fila->item(29));
        QCOMPARE(fila->item(10) != nullptr, medioTrasDesplazar);
        // Each item made once, in its place.
        QCOMPARE(QSet<qsizetype>(pedidos.begin(), pedidos.end()).size(), pedidos.size());
        // Items made out of order still have to stand where their index says: item 29 begins at
        // 3218, whether or not those before it exist.
        for (qsizetype i = 0; i < fila->cuantos(); ++i)
            if (QWidget* w = fila->item(i))
                QCOMPARE(w->geometry(), QRect(static_cast<int>(28 + i * 110), 6, 100, 50));
    }

    void flechasDeUnaFila_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("pulsaciones");
        QTest::addColumn<bool>("atras");
        QTest::addColumn<bool>("adelante");
        // A row of 3,346 px: what it hides at either end shows as an arrow at that end.
        QTest::newRow("al principio") << 600 << 0 << false << true;
        // The cases are positions reached by pressing: none, one, and more presses than it takes
        // to reach the end.
        QTest::newRow("en medio") << 600 << 1 << true << true;
        QTest::newRow("al final") << 600 << 20 << true << false;
        QTest::newRow("cabe entera") << 4000 << 0 << false << false;
    }
    void flechasDeUnaFila()
    {
        QFETCH(int, ancho);
        QFETCH(int, pulsaciones);
        QFETCH(bool, atras);
        QFETCH(bool, adelante);
        struct Caja final : QWidget
        {
            QSize sizeHint() const override { return {100, 50}; }
        };
        // The same row as in filaPerezosa, 3346 wide, here with its arrows under test.
        auto* fila = new FilaPerezosa(30, 10, QMargins(28, 6, 28, 6), [](qsizetype) { return new Caja; });
        std::unique_ptr<QWidget> area(filaDesplazable(fila));
        area->resize(ancho, area->height());
        area->show();
        // The arrows are checked with isVisible(), which needs the window itself to be on screen.
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        // The arrows show no text to look for, so they are told apart by the name given to screen
        // readers.
        const auto flecha = [&area](const QString& nombre) {
            for (auto* b : area->findChildren<QAbstractButton*>())
                if (b->accessibleName() == nombre)
                    return b;
            return static_cast<QAbstractButton*>(nullptr);
        };
        QAbstractButton* izquierda = flecha(QStringLiteral("Ver anteriores"));
        QAbstractButton* derecha = flecha(QStringLiteral("Ver más"));
        QVERIFY(izquierda && derecha);
        QScrollBar* barra = static_cast<QScrollArea*>(area.get())->horizontalScrollBar();
        for (int i = 0; i < pulsaciones; ++i) {
            const int antes = barra->value();
            QVERIFY(derecha->isVisible());
            QTest::mouseClick(derecha, Qt::LeftButton);
            // Most of a view at a time, so the item at the edge stays in sight.
            QCOMPARE(barra->value(), std::min(barra->maximum(), antes + (ancho * 4 / 5)));
            // At the end the arrow goes away, and pressing it again would fail the check above.
            // With a width of 600 that is after the sixth press, well before the twenty asked for.
            if (!derecha->isVisible())
                break;
        }
        QCOMPARE(izquierda->isVisible(), atras);
        QCOMPARE(derecha->isVisible(), adelante);
        // Over the row, at its ends, and above the items.
        if (adelante)
            QCOMPARE(area->childAt(derecha->geometry().center()), derecha);
        if (atras) {
            QVERIFY(izquierda->geometry().left() < 20);
            // One press back from the end uncovers something on the right again, so that arrow
            // must return.
            QTest::mouseClick(izquierda, Qt::LeftButton);
            QVERIFY(derecha->isVisible());
        }
    }

    void fondoDeLaCabeceraConLaPortada_data()
    {
        QTest::addColumn<bool>("conPortada");
        QTest::newRow("portada del número uno") << true;
        QTest::newRow("sin dirección de portada") << false;
    }
    void fondoDeLaCabeceraConLaPortada()
    {
        QFETCH(bool, conPortada);
        responderTodo(5);
        // A blue cover on the chart host, asked at its large size.
        QImage azul(60, 60, QImage::Format_RGB32);
        // Strongly blue on purpose: blurred and darkened it still cannot be mistaken for the
        // reddish tint used without a cover.
        azul.fill(qRgb(20, 60, 230));
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        azul.save(&b, "PNG");
        // The picture is served at the large size alone, while the chart names it at 170. The page
        // has to turn one address into the other, or it gets no picture.
        m_top.ruta(QStringLiteral("GET"), QStringLiteral("/portada/600x600bb.png"), RespuestaFalsa::crudo(png));
        const auto etiqueta = [](const QString& t) { return QJsonObject{{QStringLiteral("label"), t}}; };
        QJsonArray imagenes;
        // The address is built from the fake host's own, so the request for the picture is
        // recorded there as well. Without it the list stays empty, as in a chart song with no
        // cover.
        if (conPortada)
            imagenes.append(etiqueta(m_top.url().toString() + QStringLiteral("/portada/170x170bb.png")));
        m_top.ruta(QStringLiteral("GET"), kTop, RespuestaFalsa::json(QJsonObject{{QStringLiteral("feed"), QJsonObject{
            {QStringLiteral("entry"), QJsonArray{QJsonObject{{QStringLiteral("im:name"), etiqueta(QStringLiteral("Azul"))},
                {QStringLiteral("im:artist"), etiqueta(QStringLiteral("Cielo"))}, {QStringLiteral("im:image"), imagenes}}}}}}}));
        auto v = mostrar();
        QTRY_VERIFY(textoVisible(*v, QStringLiteral("Azul")));
        if (conPortada)
            QTRY_VERIFY(!m_top.recibidasEn(QStringLiteral("/portada/600x600bb.png")).isEmpty());
        // The backdrop's top, above the gradient's darkening: the blurred cover, or the pool's tint.
        const auto arriba = [&] { return QColor(v->grab().toImage().pixel(60, 30)); };
        if (conPortada)
            QTRY_VERIFY(arriba().blue() > arriba().red() + 40);
        else
            QVERIFY(arriba().red() > arriba().blue() + 20);
        prueba::captura(*v, conPortada ? QStringLiteral("inicio-cabecera-portada.png") : QStringLiteral("inicio-cabecera-sin-portada.png"));
    }

    // Rows are 54 apart. With a page of 200 the limit is 400: row 7 begins at 378 and is built,
    // row 8 at 432 and is not, which makes 8 × 2 = 16 items. The grid is 1346 high, so a page of
    // 2000 takes in all of it.
    void rejillaPerezosa_data()
    {
        QTest::addColumn<int>("alto");
        QTest::addColumn<int>("alEmpezar");
        QTest::addColumn<bool>("medioTrasDesplazar");
        // 50 items of 50 high in two columns, 4 between rows: a page of 200 builds its rows and one
        // more page below, rows 0 to 7; a page taller than the grid builds all.
        QTest::newRow("página corta") << 200 << 16 << false;
        QTest::newRow("página más alta que la rejilla") << 2000 << 50 << true;
    }
    void rejillaPerezosa()
    {
        QFETCH(int, alto);
        QFETCH(int, alEmpezar);
        QFETCH(bool, medioTrasDesplazar);
        QList<qsizetype> pedidos;
        // The numbers are the count, the columns, the item height, the gap between columns, the
        // gap between rows and the margins; the sums below follow from them.
        auto* rejilla = new RejillaPerezosa(50, 2, 50, 18, 4, QMargins(22, 0, 22, 0), [&pedidos](qsizetype i) {
            pedidos << i;
            return new QWidget;
        });
        QScrollArea pagina;
        pagina.setWidgetResizable(true);
        auto* hoja = new QWidget;
        auto* columna = new QVBoxLayout(hoja);
        columna->setContentsMargins(0, 0, 0, 0);
        // The grid is one element of a longer page here, and so it has to find out what is in view
        // from the scroll area around it.
        columna->addWidget(rejilla);
        // In a page taller than the grid the stretch takes what is left over, and the rows keep
        // their height.
        columna->addStretch(1);
        pagina.setWidget(hoja);
        pagina.resize(400, alto);
        pagina.show();
        // Waits, since the layout has to give the grid its size before it can tell which rows are
        // in view.
        QTRY_COMPARE(rejilla->hechos(), alEmpezar);
        QCOMPARE(rejilla->sizeHint().height(), 25 * 50 + 24 * 4);
        pagina.verticalScrollBar()->setValue(pagina.verticalScrollBar()->maximum());
        QTRY_VERIFY(rejilla->item(49));
        // Item 20 is in row 10, which begins at 540: below what the short page builds at first and
        // far above its end.
        QCOMPARE(rejilla->item(20) != nullptr, medioTrasDesplazar);
        QCOMPARE(QSet<qsizetype>(pedidos.begin(), pedidos.end()).size(), pedidos.size());
        // Two equal columns between the side insets, filled row by row.
        const int ancho = (rejilla->width() - 44 - 18) / 2;
        for (qsizetype i = 0; i < rejilla->cuantos(); ++i)
            if (QWidget* w = rejilla->item(i))
                QCOMPARE(w->geometry(), QRect(static_cast<int>(22 + (i % 2) * (ancho + 18)), static_cast<int>((i / 2) * 54), ancho, 50));
    }

    void menuDeUnaBaldosa()
    {
        // What the track widgets' part lends the rows, as the program has it.
        VecinosFila* vecinos = &m_b->nucleo.programa.crear<VecinosFila>();
        EntradasFalsas meGusta(QStringLiteral("Me gusta"));
        EntradasFalsas anadir(QStringLiteral("Añadir a una playlist"));
        vecinos->opcionMeGusta.conectar(&meGusta);
        vecinos->menuAnadirPlaylist.conectar(&anadir);
        Tema t;
        t.id = QStringLiteral("77");
        t.titulo = QStringLiteral("Hot");
        Baldosa b(t, {t}, *m_rep, m_b->dl);
        b.resize(b.sizeHint());
        b.show();
        GestosFalsos gestos;
        // A right click on the cover. The event is handled before sendEvent returns, so the menu
        // has been recorded by then.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 20), b.mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(&b, &menu);
        // Disconnected before the checks and not after them: a failed check leaves the test at
        // once, and the neighbours would keep pointers to entries that no longer exist.
        vecinos->opcionMeGusta.conectar(nullptr);
        vecinos->menuAnadirPlaylist.conectar(nullptr);
        QCOMPARE(gestos.menus.size(), 1);
        const QStringList textos = gestos.menus.at(0).textos;
        // The entries are looked for one by one, so the menu may hold others. "Bajar" is the
        // tile's own and the other two are lent.
        for (const QString& e : {QStringLiteral("Me gusta"), QStringLiteral("Añadir a una playlist"), QStringLiteral("Bajar")})
            QVERIFY2(textos.contains(e), qPrintable(textos.join(QLatin1Char('|'))));
        // Both lent entries were asked for once, with the tile's track alone.
        QCOMPARE(meGusta.pedidas, QList<QList<Tema>>{{t}});
        QCOMPARE(anadir.pedidas, QList<QList<Tema>>{{t}});
    }

    // The parts are joined with a dot and those that are empty leave no dot behind. The day loses
    // its leading zero, the year is dropped and the whole is in capitals. A playlist that is not
    // new has a fixed line, whatever source and day it brings.
    void lineaDeTipo_data()
    {
        QTest::addColumn<bool>("nueva");
        QTest::addColumn<QString>("fuente");
        QTest::addColumn<QString>("actualizada");
        QTest::addColumn<QString>("linea");
        QTest::newRow("todo") << true << QStringLiteral("Apple Music") << QStringLiteral("2026-03-05")
                              << QStringLiteral("LO NUEVO · APPLE MUSIC · 5 DE MARZO");
        QTest::newRow("sin fuente") << true << QString() << QStringLiteral("2026-03-05") << QStringLiteral("LO NUEVO · 5 DE MARZO");
        QTest::newRow("solo lo nuevo") << true << QString() << QString() << QStringLiteral("LO NUEVO");
        QTest::newRow("propia") << false << QStringLiteral("Spotify") << QStringLiteral("2026-03-05")
                                << QStringLiteral("PLAYLIST DE VIRELUNA");
    }
    void lineaDeTipo()
    {
        QFETCH(bool, nueva);
        QFETCH(QString, fuente);
        QFETCH(QString, actualizada);
        QFETCH(QString, linea);
        PlaylistVireluna pl;
        // The other fields stay empty, as the line depends on the three set below.
        pl.id = QStringLiteral("p");
        pl.nueva = nueva;
        pl.fuente = fuente;
        pl.actualizada = actualizada;
        QCOMPARE(VistaPlaylist::lineaTipo(pl), linea);
    }

    void pantallaDePlaylistSigueLaResolucion()
    {
        PlaylistVireluna pl;
        pl.id = QStringLiteral("p");
        pl.titulo = QStringLiteral("Merengue de Siempre");
        pl.sub = QStringLiteral("Para la fiesta");
        pl.ranking = true;
        // Thirty items, more than the test resolves, so that most of the rows are still waiting
        // when it ends.
        for (int i = 1; i <= 30; ++i)
            pl.temas.append(TopItem{i, QStringLiteral("Tema %1").arg(i), QStringLiteral("Artista"), std::nullopt});
        m_res->retener = true;
        // An empty track still counts as found. What decides is that the search gave one back, and
        // not what is in it.
        m_res->temas.insert(QStringLiteral("Tema 1"), Tema{});
        VistaPlaylist v(pl, {}, *m_cola, *m_por, *m_rep);
        v.resize(1000, 900);
        v.show();
        QCOMPARE(VistaPlaylist::lineaTamano(pl), QStringLiteral("30 temas · suena la Fonarium · abre cada tema (›) para sus versiones del Pool y el video"));
        // Showing the screen is enough to start the search; nothing has been pressed yet.
        QVERIFY(m_cola->resolviendo(QStringLiteral("p")));
        QCOMPARE(v.lista()->model()->rowCount(), 30);
        QVERIFY(boton(v, QStringLiteral("Tocar")));
        QVERIFY(boton(v, QStringLiteral("Aleatorio")));
        QVERIFY(boton(v, QStringLiteral("Bajar todo")));
        QVERIFY(!boton(v, QStringLiteral("Todo a la cola")));
        prueba::captura(v, QStringLiteral("playlist-resolviendo.png"));
        // Releases the first title by name. The result is checked, so a title that is not being
        // held fails the test here.
        QVERIFY(m_res->soltar(QStringLiteral("Tema 1")));
        QTRY_VERIFY(m_cola->resuelto(pl, 0));
        // The second search leaves once the first has been answered: the queue looks up one item
        // at a time and not the thirty at once.
        QTRY_COMPARE(m_res->pedidas.size(), 2);
        QVERIFY(m_res->soltar(QStringLiteral("Tema 2")));
        // No track was registered for "Tema 2", so it ends among the items not found, and that is
        // a settled state as well.
        QTRY_VERIFY(m_cola->sinEncontrar().contains(Cola::clave(pl, 1)));
        prueba::captura(v, QStringLiteral("playlist-resuelta.png"));

        // Double click starts the queue at the row, resolved or not.
        const QRect fila = v.lista()->visualRect(v.lista()->model()->index(2, 0));
        // A click comes before the double click, as with a real mouse, and it must not start
        // anything that the second would spoil.
        QTest::mouseClick(v.lista()->viewport(), Qt::LeftButton, {}, fila.center());
        QTest::mouseDClick(v.lista()->viewport(), Qt::LeftButton, {}, fila.center());
        QVERIFY(m_cola->pl());
        // Index 2 is the row that was double-clicked, read through orden() as the item now due.
        QCOMPARE(m_cola->orden().value(m_cola->pos()), 2);
    }
};

// Starts the application and runs the private slots. The class with Q_OBJECT is declared in this
// source and not in a header, so the code generated for it has to be included after it.
QTEST_MAIN(TstVistaInicio)
#include "tst_vistainicio.moc"
