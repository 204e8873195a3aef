/*
 * Drives the filter screen, which lists the songs of a genre or shop, through its real widgets
 * against a local fake service. The service makes up pages whose titles spell out the order,
 * medium and page requested, so a title on screen proves which request it came from. Tests set
 * preferences, answers and the rule for holding them, build the view with mostrar(), then compare
 * the rows, the recorded requests and the state of the player, navigation and downloads. Rows are
 * painted on a canvas that records texts and fills, and mouse events go to the list's viewport at
 * positions the rows themselves report. Each test gets fresh objects, created and destroyed in a
 * strict order because they refer to one another.
 */
#include "app/claves.h"
#include "base/turnos.h"
#include "busca_extra_falsa.h"
#include "home/favoritosexplorar.h"
#include "home/modelogrupos.h"
#include "home/vistas/filagrupo.h"
#include "home/vistas/listagrupos.h"
#include "home/vistas/rejillagrupos.h"
#include "home/vistas/vistafiltro.h"
#include "medios_falsos.h"
#include "pantallas_explorar.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "support/banco_catalogo.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/gestos_falsos.h"
#include "support/servicio_falso.h"
#include "support/textos_pintados.h"
#include "support/vecinos_fila_falsos.h"
#include "ui/apariencia.h"
#include "ui/colores.h"
#include "ui/instalar.h"
#include "vecinos_falsos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMouseEvent>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

const QString kBase = QStringLiteral("/wp-json/vrln/v1");
const QString kTemas = kBase + QStringLiteral("/app/temas");
const QString kExplorar = kBase + QStringLiteral("/app/explorar");
const QString kFavoritos = kBase + QStringLiteral("/app/favoritos");

QAbstractButton* botonDe(QWidget& w, const QString& texto)
{
    return prueba::botonMostrado(w, texto);
}

// Tells a field sent with an empty value from one that was not sent, by looking at the names in
// the form and not at the values.
bool tieneCampo(const PeticionRecibida& p, const QString& nombre)
{
    for (const auto& [n, v] : p.formulario)
        if (n == nombre)
            return true;
    return false;
}

// The main track's title of each group, in list order; the versions are left out.
QStringList titulos(const QList<GrupoTema>& grupos)
{
    QStringList r;
    for (const GrupoTema& g : grupos)
        r << g.principal.titulo;
    return r;
}

// The two filters differ in what they can be split into: a genre into subgenres, a shop into
// genres.
const Filtro kGenero(QStringLiteral("genero"), QStringLiteral("reggaeton"), QStringLiteral("Reggaetón"));
const Filtro kTienda(QStringLiteral("tienda"), QStringLiteral("t1"), QStringLiteral("Tienda Uno"));

} // namespace

// The filter screen against the fake service: its pages, options, split, favourites, offline list and
// song rows, and answers a change overtook.
class TstVistaFiltro : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // From here down, each object may refer to those above it, so init() creates them in this
    // order and cleanup() destroys them in reverse.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_b;
    std::unique_ptr<FabricaFalsa> m_fabrica;
    std::unique_ptr<Tiempo> m_tiempo;
    std::unique_ptr<VecinosFalsos> m_vecinos;
    std::unique_ptr<Reproductor> m_rep;
    std::unique_ptr<FavoritosExplorar> m_favs;
    std::unique_ptr<BuscaExtraFalsa> m_busca;
    // Requests whose answer is held while this says so.
    std::function<bool(const PeticionRecibida&)> m_retenerSi;
    // The answers to the group requests by "tipo". A missing entry is sent as an empty object,
    // which the tests use for "nothing to split into".
    QHash<QString, QJsonObject> m_grupos;
    // Read again for each request, so a test can change the saved list between two loads.
    QJsonObject m_favoritos;
    // Songs per page; the service has three pages.
    int m_porPagina = 2;
    // What the rows' lent buttons come from; none unless a test lends them.
    VecinosFila* m_vecinosFila = nullptr;

    // "<orden> <medio> p<pagina> <i>" songs; the first of each page has two versions and a tempo.
    RespuestaFalsa pagina(const PeticionRecibida& p)
    {
        // Pages count from 0, and the number also goes into the ids and titles.
        const int n = p.campo(QStringLiteral("pagina")).toInt();
        QJsonArray temas;
        for (int i = 0; i < m_porPagina; ++i) {
            // In the order "nuevo" with "audio", the first song of page 0 gets the id
            // "nuevoaudio00" and the title "nuevo audio p0 0". Ids therefore differ between
            // orders, media and pages, and the same request yields the same songs again.
            const QString id = QStringLiteral("%1%2%3%4").arg(p.campo(QStringLiteral("orden")), p.campo(QStringLiteral("medio"))).arg(n).arg(i);
            QJsonObject o{{QStringLiteral("id"), id},
                          {QStringLiteral("title"), QStringLiteral("%1 %2 p%3 %4").arg(p.campo(QStringLiteral("orden")), p.campo(QStringLiteral("medio"))).arg(n).arg(i)},
                          {QStringLiteral("artist"), QStringLiteral("Artista %1").arg(i)},
                          {QStringLiteral("genre"), QStringLiteral("Reggaetón")},
                          {QStringLiteral("video"), p.campo(QStringLiteral("medio")) == QStringLiteral("video")}};
            // Only the first song gets a tempo and versions, so one page holds a row with
            // everything and a row with the bare minimum. The versions' ids add "x" and "y" to the
            // song's id, and only the second version has a tempo.
            if (i == 0) {
                o.insert(QStringLiteral("bpm"), 128);
                o.insert(QStringLiteral("remix"), QStringLiteral("Clean"));
                o.insert(QStringLiteral("versiones"), QJsonArray{QJsonObject{{QStringLiteral("id"), QString(id + QStringLiteral("x"))},
                                                                             {QStringLiteral("title"), QStringLiteral("Versión X")},
                                                                             {QStringLiteral("remix"), QStringLiteral("Dirty")}},
                                                                 QJsonObject{{QStringLiteral("id"), QString(id + QStringLiteral("y"))},
                                                                             {QStringLiteral("title"), QStringLiteral("Versión Y")},
                                                                             {QStringLiteral("remix"), QStringLiteral("Intro")},
                                                                             {QStringLiteral("bpm"), 100}}});
            }
            temas.append(o);
        }
        // Pages 0 and 1 say that there are more and page 2 says there are none, which makes three
        // pages in all.
        return RespuestaFalsa::json(QJsonObject{{QStringLiteral("temas"), temas}, {QStringLiteral("hay_mas"), n < 2}});
    }

    // Gathers what the view works with, as pointers and references to the objects of this test.
    // The lent buttons are read here, so m_vecinosFila must be set before mostrar() is called.
    VistaFiltro::Modelos modelos()
    {
        ModelosFila filas;
        filas.rep = m_rep.get();
        filas.dl = &m_b->dl;
        filas.sel = &m_b->nucleo.seleccion;
        filas.red = &m_b->nucleo.red;
        filas.estado = &m_b->nucleo.estado;
        filas.vecinos = m_vecinosFila;
        return {m_b->cat, m_b->nav, m_b->nucleo.preferencias, *m_favs, *m_busca, filas};
    }
    // Shows the screen wide enough for the list but narrower than its bar needs on one line; the
    // view must be destroyed before cleanup() takes away the objects it uses, which its local
    // owner in each test ensures.
    std::unique_ptr<VistaFiltro> mostrar(const Filtro& f)
    {
        auto v = std::make_unique<VistaFiltro>(f, modelos());
        v->resize(1150, 900);
        v->show();
        return v;
    }
    // The song requests since init(), oldest first. Their number shows whether a change asked the
    // service again or was settled on the spot.
    QList<PeticionRecibida> paginas() const { return m_servicio.recibidasEn(kTemas); }
    // Records the track as downloaded under the path "<id>.mp3" in the temporary home. No file is
    // written here, so a test that needs a real one creates it itself.
    void apuntar(const Tema& t)
    {
        m_b->dl.apuntar(t, t.clave(), m_hogar->en(t.id + QStringLiteral(".mp3")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        QVERIFY(prueba::arrancarServicio(m_servicio));
        // Whether to hold an answer is decided when its request arrives; changing the rule later
        // does not let go of one already held. The rule is tested before it is called because an
        // empty std::function throws.
        m_servicio.ruta(QStringLiteral("POST"), kTemas, [this](const PeticionRecibida& p) {
            RespuestaFalsa r = pagina(p);
            r.retener = m_retenerSi && m_retenerSi(p);
            return r;
        });
        m_servicio.ruta(QStringLiteral("POST"), kExplorar, [this](const PeticionRecibida& p) {
            RespuestaFalsa r = RespuestaFalsa::json(m_grupos.value(p.campo(QStringLiteral("tipo"))));
            r.retener = m_retenerSi && m_retenerSi(p);
            return r;
        });
        // Favourites are answered at once, whatever the holding rule says.
        m_servicio.ruta(QStringLiteral("POST"), kFavoritos, [this](const PeticionRecibida&) { return RespuestaFalsa::json(m_favoritos); });
    }

    // Creates the objects from the bottom up: the service's address and the home directory first,
    // then the bank, then the player with its fakes, and last the favourites, which use the bank's
    // account and notices. The requests are forgotten at the end so that the counts in a test
    // start from zero.
    void init()
    {
        prueba::apuntar(m_servicio.url());
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoCatalogo>();
        partes::interfaz::instalar(m_b->nucleo.programa);
        m_fabrica = std::make_unique<FabricaFalsa>();
        m_tiempo = std::make_unique<Tiempo>();
        m_vecinos = std::make_unique<VecinosFalsos>();
        // The player's fake neighbours report every track as being on disk, so that playing one
        // needs no download.
        m_vecinos->todoEnDisco = true;
        m_rep = std::make_unique<Reproductor>(*m_fabrica, *m_vecinos, nullptr, *m_tiempo);
        m_favs = std::make_unique<FavoritosExplorar>(m_b->cuenta, m_b->nucleo.avisos);
        m_busca = std::make_unique<BuscaExtraFalsa>();
        // The test object lives through the whole run, so whatever a test changed in these plain
        // members has to be put back by hand.
        m_retenerSi = {};
        m_porPagina = 2;
        m_vecinosFila = nullptr;
        m_favoritos = {};
        m_grupos.clear();
        QJsonArray generos{QJsonObject{{QStringLiteral("id"), QStringLiteral("reggaeton")}, {QStringLiteral("nombre"), QStringLiteral("Reggaetón")}, {QStringLiteral("cuantos"), 40}},
                           QJsonObject{{QStringLiteral("id"), QStringLiteral("salsa")}, {QStringLiteral("nombre"), QStringLiteral("Salsa")}, {QStringLiteral("cuantos"), 12}}};
        m_grupos.insert(QStringLiteral("generos"), QJsonObject{{QStringLiteral("lista"), generos}});
        QJsonArray subgeneros{QJsonObject{{QStringLiteral("id"), QStringLiteral("perreo")}, {QStringLiteral("nombre"), QStringLiteral("Perreo")}, {QStringLiteral("cuantos"), 7}}};
        m_grupos.insert(QStringLiteral("subgeneros"), QJsonObject{{QStringLiteral("lista"), subgeneros}});
        m_servicio.olvidarRecibidas();
    }

    // The holding rule goes first, so that a request still on its way is not held after the
    // release. Four free turns mean that no request is running, and after that the objects are
    // destroyed in the reverse of their creation, users before what they use.
    void cleanup()
    {
        m_retenerSi = {};
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_busca.reset();
        m_favs.reset();
        m_rep.reset();
        m_vecinos.reset();
        m_tiempo.reset();
        m_fabrica.reset();
        m_b.reset();
        m_hogar.reset();
    }

    // Walks through all three pages. The first comes from showing the view, the second from the
    // button and the third from a direct call, and the button must be gone once the service says
    // there is nothing more.
    void primeraPaginaYCargarMas()
    {
        auto v = mostrar(kGenero);
        QVERIFY(v->cargando());
        prueba::captura(*v, QStringLiteral("filtro-cargando.png"));
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(paginas().size(), 1);
        const PeticionRecibida p = paginas().first();
        QCOMPARE(p.campo(QStringLiteral("genero")), QStringLiteral("reggaeton"));
        QCOMPARE(p.campo(QStringLiteral("orden")), QStringLiteral("nuevo"));
        QCOMPARE(p.campo(QStringLiteral("pagina")), QStringLiteral("0"));
        QCOMPARE(p.campo(QStringLiteral("agrupar")), QStringLiteral("1"));
        QCOMPARE(p.campo(QStringLiteral("medio")), QStringLiteral("audio"));
        // "clean" must be sent even when it is off, as an empty value; the comparison below checks
        // the value and this one that the field is there.
        QVERIFY(tieneCampo(p, QStringLiteral("clean")));
        QCOMPARE(p.campo(QStringLiteral("clean")), QString());
        QCOMPARE(titulos(v->visibles()), (QStringList{QStringLiteral("nuevo audio p0 0"), QStringLiteral("nuevo audio p0 1")}));
        QVERIFY(prueba::etiquetas(*v).contains(QStringLiteral("Reggaetón")));
        QVERIFY(v->botonMas()->isVisible());
        QCOMPARE(v->botonMas()->text(), QStringLiteral("Cargar más"));
        prueba::captura(*v, QStringLiteral("filtro-lista.png"));

        // The spies are attached after the first page, so they count only what loading more does
        // to the model.
        QSignalSpy rehechas(&v->modelo(), &QAbstractItemModel::modelReset);
        QSignalSpy insertadas(&v->modelo(), &QAbstractItemModel::rowsInserted);
        v->botonMas()->click();
        // Checked right after the click, with no wait: the button must be locked before the answer
        // comes, so that a second click cannot ask for the same page.
        QVERIFY(!v->botonMas()->isEnabled());
        QCOMPARE(v->botonMas()->text(), QStringLiteral("Cargando…"));
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(paginas().last().campo(QStringLiteral("pagina")), QStringLiteral("1"));
        QCOMPARE(v->visibles().size(), 4);
        QCOMPARE(v->visibles().at(2).principal.titulo, QStringLiteral("nuevo audio p1 0"));
        // The rows shown stay; the new ones are added below them.
        QCOMPARE(rehechas.size(), 0);
        // Both songs of the page go in with a single insertion. A reset would lose the scroll
        // position and the open rows.
        QCOMPARE(insertadas.size(), 1);
        v->cargarMas();
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(paginas().last().campo(QStringLiteral("pagina")), QStringLiteral("2"));
        QVERIFY(!v->mas());
        // Asks whether the button itself is hidden, whatever the state of the window around it.
        QVERIFY(!v->botonMas()->isVisibleTo(v.get()));
    }

    // Each row names a button, the request field it changes and the value that field must then
    // carry.
    void unCambioEmpiezaEnLaPrimeraPagina_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::newRow("medio") << QStringLiteral("Video") << QStringLiteral("medio") << QStringLiteral("video");
        QTest::newRow("orden") << QStringLiteral("A-Z") << QStringLiteral("orden") << QStringLiteral("az");
        QTest::newRow("clean") << QStringLiteral("Solo Clean") << QStringLiteral("clean") << QStringLiteral("1");
    }

    // Two pages are loaded before the change, so that going back to page 0 can be seen. The
    // requests are page 0, page 1 and then page 0 with the new option, and the four songs shown
    // are replaced by two.
    void unCambioEmpiezaEnLaPrimeraPagina()
    {
        QFETCH(QString, boton);
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        auto v = mostrar(kGenero);
        QTRY_VERIFY(!v->cargando());
        v->cargarMas();
        QTRY_COMPARE(v->visibles().size(), 4);
        botonDe(*v, boton)->click();
        QTRY_COMPARE(paginas().size(), 3);
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(paginas().last().campo(campo), valor);
        QCOMPARE(paginas().last().campo(QStringLiteral("pagina")), QStringLiteral("0"));
        QCOMPARE(v->visibles().size(), 2);
        QCOMPARE(v->pagina(), 0);
    }

    // "Solo lo bajado" filters the songs already loaded, so the list changes within the click and
    // no request follows.
    void soloLoBajadoNoPideNada()
    {
        auto v = mostrar(kGenero);
        QTRY_VERIFY(!v->cargando());
        botonDe(*v, QStringLiteral("Solo lo bajado"))->click();
        QVERIFY(m_b->nucleo.preferencias.valor(claves::explorarSoloBajado));
        QVERIFY(v->visibles().isEmpty());
        QCOMPARE(v->estado(), QStringLiteral("No tienes nada bajado de aquí."));
        prueba::captura(*v, QStringLiteral("filtro-nada-bajado.png"));
        // A version on disk brings its song back at once.
        apuntar(v->grupos().at(0).versiones.at(1));
        // Only the second version was recorded as downloaded, yet the row comes back under its
        // main title: a song counts as downloaded when one of its versions is.
        QCOMPARE(titulos(v->visibles()), QStringList{QStringLiteral("nuevo audio p0 0")});
        botonDe(*v, QStringLiteral("Solo lo bajado"))->click();
        QCOMPARE(v->visibles().size(), 2);
        // A request that should not happen gives nothing to wait for, so some time is allowed
        // before the count is checked. The one request is that of the first showing.
        QTest::qWait(50);
        QTRY_COMPARE(paginas().size(), 1);
    }

    void textosVacios_data()
    {
        QTest::addColumn<QString>("medio");
        QTest::addColumn<QString>("texto");
        QTest::newRow("audio") << QStringLiteral("audio") << QStringLiteral("Nada por aquí todavía.");
        QTest::newRow("video") << QStringLiteral("video") << QStringLiteral("No hay videos aquí todavía.");
    }

    // A page size of 0 makes the service answer with an empty list. The medium is stored before
    // the view is built, since the first request and the empty text both depend on it.
    void textosVacios()
    {
        QFETCH(QString, medio);
        QFETCH(QString, texto);
        m_porPagina = 0;
        m_b->nucleo.preferencias.fijar(claves::explorarMedio, medio);
        auto v = mostrar(kGenero);
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(v->estado(), texto);
        QCOMPARE(v->lista()->medio(), medio);
        prueba::captura(*v, QStringLiteral("filtro-vacio-%1.png").arg(medio));
    }

    // Each row gives the filter, the name of its split button, the "tipo" that must be requested,
    // the card to click and the filter which that card must open. The opened filter is the first
    // one plus one more field.
    void partir_data()
    {
        QTest::addColumn<Filtro>("f");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("tarjeta");
        QTest::addColumn<Filtro>("abre");
        QTest::newRow("una tienda por géneros") << kTienda << QStringLiteral("Géneros") << QStringLiteral("generos")
                                                << QStringLiteral("Salsa") << kTienda.mas(QStringLiteral("genero"), QStringLiteral("salsa"), QStringLiteral("Salsa"));
        QTest::newRow("un género por subgéneros") << kGenero << QStringLiteral("Subgéneros") << QStringLiteral("subgeneros")
                                                  << QStringLiteral("Perreo") << kGenero.mas(QStringLiteral("subgenero"), QStringLiteral("perreo"), QStringLiteral("Perreo"));
    }

    // Follows a split from the button to the card's filter, and then to the empty case. The medium
    // is set to video so that the group request can be seen to carry it too.
    void partir()
    {
        QFETCH(Filtro, f);
        QFETCH(QString, nombre);
        QFETCH(QString, tipo);
        QFETCH(QString, tarjeta);
        QFETCH(Filtro, abre);
        m_b->nucleo.preferencias.fijar(claves::explorarMedio, QStringLiteral("video"));
        auto v = mostrar(f);
        QTRY_VERIFY(!v->cargando());
        QAbstractButton* partir = botonDe(*v, nombre);
        QVERIFY(partir);
        partir->click();
        QVERIFY(v->partiendo());
        QTRY_COMPARE(m_servicio.recibidasEn(kExplorar).size(), 1);
        QTRY_VERIFY(!v->cargando());
        const PeticionRecibida p = m_servicio.recibidasEn(kExplorar).first();
        QCOMPARE(p.campo(QStringLiteral("tipo")), tipo);
        QCOMPARE(p.campo(QStringLiteral("medio")), QStringLiteral("video"));
        // The request must keep the filter's own fields, or the groups would be those of the whole
        // catalogue: splitting the shop "t1" sends tienda=t1 along with tipo=generos.
        for (auto it = f.campos.cbegin(); it != f.campos.cend(); ++it)
            QCOMPARE(p.campo(it.key()), it.value());
        QVERIFY(prueba::etiquetas(*v).contains(f.nombre + QStringLiteral(" · ") + nombre));
        QTRY_VERIFY(prueba::tarjetas(*v).contains(tarjeta));
        prueba::captura(*v, QStringLiteral("filtro-partir-%1.png").arg(tipo));
        // The cards are looked up among the visible buttons, because the grid is drawn inside the
        // filter screen.
        for (BotonTarjeta* b : prueba::mostrados<BotonTarjeta>(*v))
            if (b->text() == tarjeta)
                b->click();
        QCOMPARE(*m_b->nav.seccion(), Seccion::filtro(abre));
        // The title is compared on its own as well, since it is the text the next screen shows
        // above its list.
        QCOMPARE(m_b->nav.seccion()->como<Filtro>()->nombre, abre.nombre);
        // The page requests never carry the split as an order.
        for (const PeticionRecibida& q : paginas())
            QVERIFY(q.campo(QStringLiteral("orden")) != QStringLiteral("partir"));

        // Nothing to split into: the split's own empty text.
        m_grupos.clear();
        // The wider filter keeps the split on, so a second group request goes out. Its answer is
        // now an empty object, and for "Géneros" the text becomes "No hay géneros aquí todavía."
        v->setFiltro(f.mas(QStringLiteral("idioma"), QStringLiteral("es"), QStringLiteral("Español")));
        QTRY_COMPARE(m_servicio.recibidasEn(kExplorar).size(), 2);
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(v->estado(), QStringLiteral("No hay %1 aquí todavía.").arg(nombre.toLower()));
    }

    // One view is moved through several filters with setFiltro(). The chosen split survives a
    // filter that cannot be split, and the group requests count the steps: genres of the shop,
    // subgenres of the genre, then genres of the shop again.
    void elOrdenPasaAlSiguienteFiltro()
    {
        auto v = mostrar(kTienda);
        QTRY_VERIFY(!v->cargando());
        botonDe(*v, QStringLiteral("Géneros"))->click();
        // The end of loading is not enough here; the folders must have arrived too, or the next
        // filter would be set while the split was still empty.
        QTRY_VERIFY(!v->cargando() && !v->carpetas().isEmpty());
        // A genre card's filter shows its subgenres at once.
        const Filtro genero = kTienda.mas(QStringLiteral("genero"), QStringLiteral("reggaeton"), QStringLiteral("Reggaetón"));
        v->setFiltro(genero);
        QTRY_COMPARE(m_servicio.recibidasEn(kExplorar).size(), 2);
        QCOMPARE(m_servicio.recibidasEn(kExplorar).last().campo(QStringLiteral("tipo")), QStringLiteral("subgeneros"));
        // The cards come with the subgroups' answer: waited for themselves, not for the end of a load.
        QTRY_COMPARE(prueba::tarjetas(*v), QStringList{QStringLiteral("Perreo")});
        QVERIFY(!v->cargando());
        QVERIFY(botonDe(*v, QStringLiteral("Subgéneros"))->isChecked());

        // A filter with nothing left to split lists its songs in the newest order, shown as chosen.
        const int antes = static_cast<int>(paginas().size());
        v->setFiltro(genero.mas(QStringLiteral("subgenero"), QStringLiteral("perreo"), QStringLiteral("Perreo")));
        QTRY_COMPARE(paginas().size(), antes + 1);
        QCOMPARE(paginas().last().campo(QStringLiteral("orden")), QStringLiteral("nuevo"));
        QCOMPARE(paginas().last().campo(QStringLiteral("subgenero")), QStringLiteral("perreo"));
        QVERIFY(botonDe(*v, QStringLiteral("Lo nuevo primero"))->isChecked());
        // With the genre and the subgenre both fixed there is nothing left to divide, so no split
        // button may be shown. botonDe() gives null for a text that no visible button has.
        QVERIFY(!botonDe(*v, QStringLiteral("Subgéneros")));
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(v->visibles().size(), 2);

        // Back on a filter that splits, the split shows again.
        v->setFiltro(kTienda);
        // Checked without a wait: the split is back as soon as the filter is set, before its
        // groups are answered.
        QVERIFY(v->partiendo());
        QTRY_COMPARE(m_servicio.recibidasEn(kExplorar).size(), 3);
        QCOMPARE(m_servicio.recibidasEn(kExplorar).last().campo(QStringLiteral("tipo")), QStringLiteral("generos"));

        // Another chosen order carries over to the next filter and reloads it.
        botonDe(*v, QStringLiteral("Por BPM"))->click();
        QTRY_VERIFY(!v->cargando());
        v->setFiltro(kGenero);
        QTRY_COMPARE(paginas().last().campo(QStringLiteral("genero")), QStringLiteral("reggaeton"));
        QCOMPARE(paginas().last().campo(QStringLiteral("orden")), QStringLiteral("bpm"));
    }

    // The favourites are shared by all views of a test. Showing the view for the first time loads
    // them, and hiding and showing it again must not load them a second time.
    void losFavoritosSeCarganUnaVez()
    {
        auto v = mostrar(kGenero);
        QTRY_COMPARE(m_servicio.recibidasEn(kFavoritos).size(), 1);
        QCOMPARE(v->estrella()->text(), QStringLiteral("Favorito"));
        v->hide();
        v->show();
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(m_servicio.recibidasEn(kFavoritos).size(), 1);

        // A saved list makes the next screen ask nothing, and its star shows the filter saved,
        // whatever name it was saved under.
        m_favoritos = QJsonObject{{QStringLiteral("favoritos"),
                                   QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("f1")}, {QStringLiteral("nombre"), QStringLiteral("Mi reggaetón")},
                                                          {QStringLiteral("filtro"), QJsonObject{{QStringLiteral("genero"), QStringLiteral("reggaeton")}}}}}}};
        // This explicit load is the second request. The count stays at 2 after another view is
        // shown, because by then the shared list is filled.
        m_favs->cargar();
        QTRY_COMPARE(m_favs->lista().size(), 1);
        QCOMPARE(v->estrella()->text(), QStringLiteral("En favoritos"));
        auto otra = mostrar(kGenero);
        QTRY_VERIFY(!otra->cargando());
        QCOMPARE(m_servicio.recibidasEn(kFavoritos).size(), 2);
        QCOMPARE(otra->estrella()->text(), QStringLiteral("En favoritos"));
    }

    // The star must follow the service's answer. The click sends the filter to "/guardar", and the
    // list that comes back, which now holds the same fields, is what turns the text to "En
    // favoritos".
    void laEstrellaGuardaElFiltro()
    {
        // The service answers the saving with the list that now holds the filter.
        const QJsonObject guardada{{QStringLiteral("favoritos"),
                                    QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("f9")}, {QStringLiteral("nombre"), QStringLiteral("Reggaetón")},
                                                           {QStringLiteral("filtro"), QJsonObject{{QStringLiteral("genero"), QStringLiteral("reggaeton")}}}}}}};
        m_servicio.ruta(QStringLiteral("POST"), kFavoritos + QStringLiteral("/guardar"), RespuestaFalsa::json(guardada));
        auto v = mostrar(kGenero);
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(v->estrella()->text(), QStringLiteral("Favorito"));
        v->estrella()->click();
        QTRY_COMPARE(v->estrella()->text(), QStringLiteral("En favoritos"));
        const PeticionRecibida p = m_servicio.ultima(kFavoritos + QStringLiteral("/guardar"));
        QCOMPARE(p.campo(QStringLiteral("nombre")), QStringLiteral("Reggaetón"));
        // The filter travels as compact JSON text inside one form field, with its fields alone;
        // the name goes in a field of its own.
        QCOMPARE(p.campo(QStringLiteral("filtro")), QStringLiteral("{\"genero\":\"reggaeton\"}"));
    }

    void atrasLlevaAExplorar()
    {
        m_b->nav.setSeccion(Seccion::filtro(kGenero));
        auto v = mostrar(kGenero);
        botonDe(*v, QStringLiteral("Explorar"))->click();
        QCOMPARE(*m_b->nav.seccion(), Seccion::de(Seccion::Caso::explorar));
    }

    // At 700 and 1000 the sort buttons must sit below the back button, and at 1500 all must fit on
    // one line. The widths lie on both sides of the point where the bar changes its layout.
    void laBarraSeApilaSiNoCabe_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<bool>("apilada");
        QTest::newRow("estrecha") << 700 << true;
        QTest::newRow("la de la ventana") << 1000 << true;
        QTest::newRow("ancha") << 1500 << false;
    }
    void laBarraSeApilaSiNoCabe()
    {
        QFETCH(int, ancho);
        QFETCH(bool, apilada);
        auto v = mostrar(kGenero);
        // The bar never asks for the width of all its buttons: a narrow window keeps its sidebar.
        QVERIFY(v->minimumSizeHint().width() < 700);
        v->resize(ancho, 900);
        QAbstractButton* atras = botonDe(*v, QStringLiteral("Explorar"));
        QAbstractButton* orden = botonDe(*v, QStringLiteral("Lo nuevo primero"));
        QVERIFY(atras && orden);
        // Gives a widget's rectangle in the view's coordinates, so that buttons inside different
        // containers can be compared.
        const auto rect = [&v](QWidget* w) { return QRect(w->mapTo(v.get(), QPoint()), w->size()); };
        // The layout settles after the resize event, so the positions are polled. The last sort
        // button checked must end inside the window in either layout.
        QTRY_VERIFY(rect(orden).right() < ancho);
        // Stacked means that the sort button starts at or below the bottom of the back button. On
        // one line the two centres may differ by less than 8 pixels, which allows for buttons of
        // different heights.
        if (apilada)
            QTRY_VERIFY(rect(orden).top() >= rect(atras).bottom());
        else
            QTRY_VERIFY(qAbs(rect(orden).center().y() - rect(atras).center().y()) < 8);
    }

    // Two races are played out by holding answers. In the first, the page in the order "nuevo" is
    // held while the one in "az" arrives; in the second, page 1 for audio is held while the switch
    // to video starts a load of its own.
    void laCargaMasNuevaGana()
    {
        m_retenerSi = [](const PeticionRecibida& p) { return p.campo(QStringLiteral("orden")) == QStringLiteral("nuevo"); };
        auto v = mostrar(kGenero);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        botonDe(*v, QStringLiteral("A-Z"))->click();
        QTRY_VERIFY(!v->cargando());
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(titulos(v->visibles()), (QStringList{QStringLiteral("az audio p0 0"), QStringLiteral("az audio p0 1")}));

        // A page that a change overtook is not added, and leaves `cargando` to the newer load.
        m_retenerSi = [](const PeticionRecibida& p) { return p.campo(QStringLiteral("pagina")) == QStringLiteral("1"); };
        v->cargarMas();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // The rule is replaced while page 1 is still held. That answer stays held, and the video
        // request joins it, which makes the two held answers awaited below.
        m_retenerSi = [](const PeticionRecibida& p) { return p.campo(QStringLiteral("medio")) == QStringLiteral("video"); };
        botonDe(*v, QStringLiteral("Video"))->click();
        QTRY_COMPARE(m_servicio.retenidas(), 2);
        // Lets go of the older one, page 1 of the audio list. It may neither add its songs nor end
        // the loading that now belongs to the video list.
        m_servicio.soltarRetenidas(1);
        QTest::qWait(100);
        QVERIFY(v->cargando());
        // The list was emptied by the change of medium, so a song here could only come from the
        // overtaken page.
        QVERIFY(v->grupos().isEmpty());
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(titulos(v->visibles()), (QStringList{QStringLiteral("az video p0 0"), QStringLiteral("az video p0 1")}));
    }

    // Two downloads that differ in id and genre are recorded, and only the one in the filter's
    // genre may be listed. Its genre is written in capitals, "REGGAETÓN", so the match must ignore
    // case.
    void sinRedListaLoBajado()
    {
        Tema bajado;
        bajado.id = QStringLiteral("d1");
        bajado.titulo = QStringLiteral("Bajado sin red");
        bajado.artista = QStringLiteral("Alguien");
        bajado.genero = QStringLiteral("REGGAETÓN");
        bajado.ext = QStringLiteral("mp3");
        apuntar(bajado);
        Tema otro = bajado;
        otro.id = QStringLiteral("d2");
        otro.genero = QStringLiteral("Salsa");
        apuntar(otro);
        // This only tells the program that the network is gone. The fake service still answers, so
        // the page loads in the background and is there when the network returns.
        m_b->nucleo.red.alCambiarRuta(false);
        auto v = mostrar(kGenero);
        // Nothing loaded and no network: the downloaded pool tracks of the genre, without waiting.
        QCOMPARE(titulos(v->visibles()), QStringList{QStringLiteral("Bajado sin red")});
        QTRY_VERIFY(!v->cargando());
        prueba::captura(*v, QStringLiteral("filtro-sin-red.png"));
        // The network comes back: the loaded page.
        m_b->nucleo.red.alCambiarRuta(true);
        // No wait and no new request are needed here: the page loaded meanwhile takes the place of
        // the downloads at once.
        QCOMPARE(v->visibles().size(), 2);
        QCOMPARE(v->visibles().at(0).principal.titulo, QStringLiteral("nuevo audio p0 0"));
    }

    void sinRedYNadaBajado()
    {
        m_b->nucleo.red.alCambiarRuta(false);
        // Every answer is held, so that the view is surely still loading when its text is read.
        m_retenerSi = [](const PeticionRecibida&) { return true; };
        auto v = mostrar(kGenero);
        QVERIFY(v->cargando());
        // No spinner offline: the empty text shows while the request is under way.
        QCOMPARE(v->estado(), QStringLiteral("No tienes nada bajado de aquí."));
    }

    // Paints rows on a canvas that keeps the texts, their colours and the fills, and compares
    // those rather than pixels. Row 0 has versions and a tempo and row 1 has neither. Row 0 is
    // then painted again as chosen and as playing, to show that the two marks are independent.
    void laFilaPintaLoSuyo()
    {
        auto v = mostrar(kGenero);
        QTRY_VERIFY(!v->cargando());
        const FilaGrupo conVersiones = v->lista()->fila(0);
        const FilaGrupo sola = v->lista()->fila(1);
        const QRect rect(0, 0, 1000, conVersiones.alto());
        FilaTema::Pintura como;
        como.paleta = v->palette();
        como.base = v->font();
        // The fill of a chosen row is the pool's colour at 12 % opacity; it has to be built the
        // same way as in the row, or the search among the fills would miss it.
        QColor tinte = colores::pool();
        tinte.setAlphaF(0.12f);
        {
            prueba::LienzoTextos lienzo;
            QPainter p(&lienzo);
            conVersiones.pintar(p, rect, como);
            p.end();
            const QStringList t = lienzo.soloTextos();
            QVERIFY2(t.contains(QStringLiteral("+2")), qPrintable(t.join(u'|')));
            QVERIFY(t.contains(QStringLiteral("128 BPM")));
            QVERIFY(t.contains(QStringLiteral("Artista 0  · Clean")));
            QVERIFY(!lienzo.rellenos().contains(tinte));
            QCOMPARE(lienzo.colorDe(QStringLiteral("nuevo audio p0 0")), v->palette().color(QPalette::WindowText));
        }
        {
            prueba::LienzoTextos lienzo;
            QPainter p(&lienzo);
            sola.pintar(p, rect, como);
            p.end();
            const QStringList t = lienzo.soloTextos();
            // A song without versions must show no count at all, not a zero.
            QVERIFY(!t.contains(QStringLiteral("+0")));
            QVERIFY(std::none_of(t.cbegin(), t.cend(), [](const QString& s) { return s.endsWith(QStringLiteral("BPM")); }));
            QVERIFY(t.contains(QStringLiteral("Artista 1")));
        }
        // The count says what it counts; a song without versions has none there.
        const QPoint enMas = conVersiones.rectDe({FilaGrupo::Zona::mas}, rect, v->font()).center();
        QCOMPARE(conVersiones.zona(rect, enMas, v->font()).zona, FilaGrupo::Zona::mas);
        QCOMPARE(conVersiones.ayuda({FilaGrupo::Zona::mas}), QStringLiteral("2 versiones más"));
        QCOMPARE(sola.zona(rect, enMas, v->font()).zona, FilaGrupo::Zona::fila);
        QVERIFY(sola.ayuda({FilaGrupo::Zona::fila}).isEmpty());
        // Chosen but not playing: the tint, and the title keeps its colour.
        m_b->nucleo.seleccion.setTema(conVersiones.grupo().principal);
        {
            prueba::LienzoTextos lienzo;
            QPainter p(&lienzo);
            // The row is fetched again from the list, so that it is painted with the current
            // selection and not as it was when first taken.
            v->lista()->fila(0).pintar(p, rect, como);
            p.end();
            QVERIFY(lienzo.rellenos().contains(tinte));
            QCOMPARE(lienzo.colorDe(QStringLiteral("nuevo audio p0 0")), v->palette().color(QPalette::WindowText));
        }
        // Playing but not chosen: the title in the pool's colour, no tint.
        m_b->nucleo.seleccion.setTema(std::nullopt);
        QTest::mouseDClick(v->lista()->viewport(), Qt::LeftButton, {}, v->lista()->rectDeFila(0).center());
        // Playing a row queues the main tracks of the visible songs, so the list has two entries
        // although the first song also has versions.
        QTRY_VERIFY(m_rep->actual() && *m_rep->actual() == conVersiones.grupo().principal);
        QCOMPARE(m_rep->listaActual().size(), 2);
        QCOMPARE(m_rep->listaActual().at(1), sola.grupo().principal);
        // Cleared again after the double click, so that the missing tint does not depend on
        // whether that click also chose the row.
        m_b->nucleo.seleccion.setTema(std::nullopt);
        {
            prueba::LienzoTextos lienzo;
            QPainter p(&lienzo);
            v->lista()->fila(0).pintar(p, rect, como);
            p.end();
            QVERIFY(!lienzo.rellenos().contains(tinte));
            QCOMPARE(lienzo.colorDe(QStringLiteral("nuevo audio p0 0")), colores::pool());
        }
    }

    // Opens both rows while their searches are held, checks the "searching" text and the room they
    // take, then answers one with nothing and the other with a video. After that it plays from
    // inside the open row and reloads the list.
    void abrirUnaFilaBuscaYMuestraSusVersiones()
    {
        m_busca->retener = true;
        auto v = mostrar(kGenero);
        QTRY_VERIFY(!v->cargando());
        ListaGrupos* lista = v->lista();
        // The middle of the arrow that opens a row: 19 pixels from its left edge and halfway down
        // the first line. It is worked out at each call, because an open row pushes down the ones
        // below it.
        const auto flecha = [lista](int i) {
            const QRect r = lista->rectDeFila(i);
            return QPoint(r.left() + 10 + 9, r.top() + FilaGrupo::kAltoLinea / 2);
        };
        // Row 1 is opened before row 0, so the first search recorded belongs to row 1 and the
        // second to row 0. The answers given by index further down rely on this.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, flecha(1));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, flecha(0));
        QCOMPARE(m_busca->pedidas.size(), 2);
        // The second value says whether only videos are wanted; with audio chosen it is false.
        QCOMPARE(m_busca->pedidas.at(0), (std::pair{QStringLiteral("nuevo audio p0 1"), false}));
        const QRect rect(0, 0, 1000, 400);
        FilaTema::Pintura como;
        como.paleta = v->palette();
        como.base = v->font();
        {
            prueba::LienzoTextos lienzo;
            QPainter p(&lienzo);
            lista->fila(1).pintar(p, rect, como);
            p.end();
            QVERIFY(lienzo.soloTextos().contains(QStringLiteral("Buscando en la Fonarium y la Cinarium…")));
        }
        // The page makes room for the open rows: the button below never covers them.
        QTRY_VERIFY(lista->height() >= lista->fila(0).alto() + lista->fila(1).alto());
        QTRY_VERIFY(v->botonMas()->mapTo(v.get(), QPoint()).y() >= lista->mapTo(v.get(), QPoint(0, lista->height())).y());
        prueba::captura(*v, QStringLiteral("filtro-abiertas-buscando.png"));

        Tema video;
        video.id = QStringLiteral("yt9");
        video.origen = Origen::zenobra;
        video.titulo = QStringLiteral("nuevo audio p0 0 (Video oficial)");
        video.esVideo = true;
        video.ext = QStringLiteral("mp4");
        // Search 0 is that of row 1 and finds nothing; search 1 is that of row 0 and finds the
        // video.
        m_busca->soltar(0, {});
        m_busca->soltar(1, {video});
        // A finished search that found nothing still has a value, an empty one. No value means not
        // yet searched, and that difference decides between the "searching" text and the "no other
        // versions" text.
        QTRY_VERIFY(v->modelo().extra(v->visibles().at(1).id()).has_value());
        QTRY_VERIFY(v->modelo().extra(v->visibles().at(0).id()).has_value());
        {
            prueba::LienzoTextos lienzo;
            QPainter p(&lienzo);
            lista->fila(1).pintar(p, rect, como);
            p.end();
            QVERIFY(lienzo.soloTextos().contains(QStringLiteral("No hay otras versiones de este tema.")));
        }
        {
            prueba::LienzoTextos lienzo;
            QPainter p(&lienzo);
            lista->fila(0).pintar(p, rect, como);
            p.end();
            const QStringList t = lienzo.soloTextos();
            QVERIFY(t.contains(QStringLiteral("Dirty")));
            QVERIFY(t.contains(QStringLiteral("Intro")));
            QVERIFY(t.contains(QStringLiteral("100 BPM")));
            // A found video without a version text is named as the official video.
            QVERIFY(t.contains(QStringLiteral("Video oficial")));
            // Row 0 has versions and a found track, so the text for none must not appear.
            QVERIFY(!t.contains(QStringLiteral("No hay otras versiones de este tema.")));
        }
        prueba::captura(*v, QStringLiteral("filtro-abiertas.png"));

        // A version plays within the versions; a found track within what was found.
        const QRect r0 = lista->rectDeFila(0);
        // The middle of the first version's line, just under the song's own line. Adding one
        // version height reaches "Versión Y", and adding two reaches the found video, which
        // follows the two versions.
        const int yVersion = r0.top() + FilaGrupo::kAltoLinea + FilaGrupo::kAltoVersion / 2;
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, QPoint(r0.left() + 200, yVersion + FilaGrupo::kAltoVersion));
        QTRY_VERIFY(m_rep->actual() && m_rep->actual()->titulo == QStringLiteral("Versión Y"));
        QCOMPARE(m_rep->listaActual(), v->visibles().at(0).versiones);
        // A single click near the left of the found track's line is enough to play it, whereas the
        // version above took a double click further to the right.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(r0.left() + 58 + 8, yVersion + 2 * FilaGrupo::kAltoVersion));
        QTRY_VERIFY(m_rep->actual() && *m_rep->actual() == video);
        QCOMPARE(m_rep->listaActual(), QList<Tema>{video});

        // A reload starts every song closed and not searched.
        botonDe(*v, QStringLiteral("A-Z"))->click();
        botonDe(*v, QStringLiteral("Lo nuevo primero"))->click();
        QTRY_VERIFY(!v->cargando());
        QVERIFY(!v->modelo().abierto(v->visibles().at(0).id()));
        QVERIFY(!v->modelo().extra(v->visibles().at(0).id()));
    }

    // Lends the rows a fake heart button that records the tracks it is pressed for. The click on
    // the song's line must pass the main track, and the click on the second version's line that
    // version.
    void losCorazonesDeLaFilaYDeSusVersiones()
    {
        VecinosFila vecinos;
        BotonFalso corazon;
        vecinos.meGusta.conectar(&corazon);
        // Set before the view is built, since modelos() hands the pointer over at that moment.
        m_vecinosFila = &vecinos;
        auto v = mostrar(kGenero);
        QTRY_VERIFY(!v->cargando());
        ListaGrupos* lista = v->lista();
        v->modelo().alternar(0, lista->medio());
        // Here the fake search answers by itself, and the row's height is final once the result is
        // in; the rectangles are taken after that.
        QTRY_VERIFY(v->modelo().extra(v->visibles().at(0).id()).has_value());
        const QRect r = lista->rectDeFila(0);
        const FilaGrupo f = lista->fila(0);
        const QPoint principal = f.rectDe({FilaGrupo::Zona::meGusta}, r, lista->font()).center();
        // The number in the zone is the version's index from 0, so 1 is the second one, "Versión
        // Y".
        const QPoint segunda = f.rectDe({FilaGrupo::Zona::meGustaVersion, 1}, r, lista->font()).center();
        QCOMPARE(f.zona(r, segunda, lista->font()).zona, FilaGrupo::Zona::meGustaVersion);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, principal);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, segunda);
        QCOMPARE(corazon.pulsados, (QList<Tema>{v->visibles().at(0).principal, v->visibles().at(0).versiones.at(1)}));
        QTRY_VERIFY(v->botonMas()->mapTo(v.get(), QPoint()).y() >= lista->mapTo(v.get(), QPoint(0, lista->height())).y());
        prueba::captura(*v, QStringLiteral("filtro-corazones.png"));
        // The view is destroyed while the lent buttons, which are locals of this test, still
        // exist.
        v.reset();
    }

    // Dragging a downloaded song by its handle must offer its file to other programs. The gesture
    // double records the drag, so the test can read the list of URLs.
    void laAgarraderaArrastraElArchivo()
    {
        GestosFalsos gestos;
        auto v = mostrar(kGenero);
        QTRY_VERIFY(!v->cargando());
        const Tema t = v->visibles().at(1).principal;
        const QString archivo = m_hogar->en(t.id + QStringLiteral(".mp3"));
        // apuntar() only records the path, so the file is written here first, at the same path,
        // for the drag to have something real to point to.
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ID3");
        f.close();
        apuntar(t);
        ListaGrupos* lista = v->lista();
        const QRect r = lista->rectDeFila(1);
        const QPoint asa = lista->fila(1).rectDe({FilaGrupo::Zona::agarradera}, r, lista->font()).center();
        QCOMPARE(lista->fila(1).zona(r, asa, lista->font()).zona, FilaGrupo::Zona::agarradera);
        QTest::mousePress(lista->viewport(), Qt::LeftButton, {}, asa);
        // The event is built by hand because a move during a drag has no button that caused it but
        // the left one still held down. The 12 pixels go beyond Qt's usual drag distance of 10,
        // below which the press would remain a click.
        QMouseEvent mover(QEvent::MouseMove, QPointF(asa + QPoint(12, 0)), lista->viewport()->mapToGlobal(QPointF(asa + QPoint(12, 0))),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lista->viewport(), &mover);
        QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, asa + QPoint(12, 0));
        QCOMPARE(gestos.arrastres.size(), 1);
        // One drag with exactly one local URL: the file of the track, and nothing for its versions
        // or the other row.
        QCOMPARE(gestos.arrastres.at(0).urls, QList<QUrl>{QUrl::fromLocalFile(archivo)});
    }

    // With video chosen, opening a row must search for videos alone: the second value of the
    // recorded search is true, and the text shown while it is held names one source instead of
    // two.
    void conVideoBuscaSoloVideos()
    {
        m_busca->retener = true;
        m_b->nucleo.preferencias.fijar(claves::explorarMedio, QStringLiteral("video"));
        auto v = mostrar(kGenero);
        QTRY_VERIFY(!v->cargando());
        v->modelo().alternar(0, v->lista()->medio());
        QCOMPARE(m_busca->pedidas.last().second, true);
        prueba::LienzoTextos lienzo;
        QPainter p(&lienzo);
        // The row is painted while the search is still held, in a rectangle tall enough for the
        // lines below the song.
        v->lista()->fila(0).pintar(p, QRect(0, 0, 1000, 400), FilaTema::Pintura{v->palette(), v->font()});
        p.end();
        QVERIFY(lienzo.soloTextos().contains(QStringLiteral("Buscando en la Cinarium…")));
    }

    // The menu is built anew each time it is asked for. On the same row it first offers to
    // download the track and then, once the track is recorded as downloaded, to show it in its
    // folder instead.
    void elMenuSigueAlDisco()
    {
        GestosFalsos gestos;
        auto v = mostrar(kGenero);
        QTRY_VERIFY(!v->cargando());
        const QPoint punto = v->lista()->rectDeFila(1).center();
        // The event carries both the point in the viewport and its global position, as a real
        // right click would.
        QContextMenuEvent antes(QContextMenuEvent::Mouse, punto, v->lista()->viewport()->mapToGlobal(punto));
        QApplication::sendEvent(v->lista()->viewport(), &antes);
        QCOMPARE(gestos.menus.size(), 1);
        QVERIFY(gestos.menus.at(0).textos.contains(QStringLiteral("Reproducir")));
        QVERIFY(gestos.menus.at(0).textos.contains(QStringLiteral("Bajar")));
        // Nothing is reloaded between the two menus; the record of downloads alone must change the
        // second one.
        apuntar(v->visibles().at(1).principal);
        QContextMenuEvent despues(QContextMenuEvent::Mouse, punto, v->lista()->viewport()->mapToGlobal(punto));
        QApplication::sendEvent(v->lista()->viewport(), &despues);
        QCOMPARE(gestos.menus.size(), 2);
        QVERIFY(gestos.menus.at(1).textos.contains(QStringLiteral("Mostrar en la carpeta")));
        QVERIFY(!gestos.menus.at(1).textos.contains(QStringLiteral("Bajar")));
    }
};

// As the test class is declared in this .cpp, moc's output for it is included at the end, where
// the class is complete.
QTEST_MAIN(TstVistaFiltro)
#include "tst_vistafiltro.moc"
