/*
 * Exercises the view that chooses which folders VirtualDJ shows, against a fake web service and
 * fake plugin and process states. init() installs the service answers and builds the model and the
 * bridge; abrir() then shows a view over them. Tests change the view's working copy through its
 * methods or keys, and read it back from b(), the widgets, the model and the saves that the
 * service received. The working copy reaches the model and the service only on saving. The service
 * lives for the whole run, so each test clears its record and lets held answers go.
 */
#include "app/estadovecinos.h"
#include "base/turnos.h"
#include "support/banco_carpetasvdj.h"
#include "support/banco_vdj.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/menus.h"
#include "support/plazos.h"
#include "support/servicio_falso.h"
#include "ui/apariencia.h"
#include "ui/instalar.h"
#include "vdj/library/vistas/vistacarpetasvdj.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Decodes the literal as UTF-8, so the accents, emoji and rules in the expected texts compare as
// characters.
QString operator""_q(const char* s, size_t n)
{
    return QString::fromUtf8(s, static_cast<qsizetype>(n));
}

// One address with two uses: GET brings the genre tree and POST saves the choice, which is why
// posts() can count saves.
const QString kCarpetas = "/wp-json/vrln/v1/app/vdj-carpetas"_q;
const QString kExplorar = "/wp-json/vrln/v1/app/explorar"_q;

// The audio genres of the fake tree. House forms the section "en" and the other seven the section
// "es"; the expected results in generos_data() rest on that split.
const QStringList kTodosAudio{"Bachata"_q, "Cumbia"_q, "Dembow"_q, "House"_q, "Merengue"_q, "Reggaeton"_q, "Salsa"_q, "Vallenato"_q};

// Takes the list by value, so removing names leaves the caller's constant whole.
QStringList sin(QStringList l, const QStringList& quitar)
{
    for (const QString& x : quitar)
        l.removeAll(x);
    return l;
}

} // namespace

// Lets a ListaOTodos be used as a column type in the test tables.
Q_DECLARE_METATYPE(ListaOTodos)

class TstVistaCarpetasVDJ : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCarpetasVDJ> m_b;
    std::unique_ptr<BancoVDJ> m_vdj;
    // Answer to the GET of the tree. The route reads it when a request arrives, so a test can
    // replace it or hold it back at any time before opening the view.
    RespuestaFalsa m_carga;

    // Keeps a view together with the number of times it asked to be closed. The callback just
    // counts, so the view stays usable after a close and teclas() can go on with it.
    struct Abierta
    {
        std::unique_ptr<VistaCarpetasVDJ> v;
        int cerrada = 0;
    };
    // The view as the window holds it, shown and (unless told) filled.
    std::unique_ptr<Abierta> abrir(bool esperar = true)
    {
        auto a = std::make_unique<Abierta>();
        // The callback keeps this plain pointer. It stays valid when the unique_ptr is returned,
        // because the object itself does not move.
        Abierta* p = a.get();
        a->v = std::make_unique<VistaCarpetasVDJ>([p] { ++p->cerrada; }, *m_b->m, *m_vdj->puente);
        a->v->resize(900, 640);
        a->v->show();
        // On a timeout the caller gets null, so each test checks the result before using it.
        if (esperar && !QTest::qWaitFor([p] { return p->v->listo(); }, prueba::kPlazoCuelgue))
            return nullptr;
        return a;
    }
    QList<PeticionRecibida> posts() const { return postsCarpetas(m_servicio); }

private Q_SLOTS:
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        QVERIFY(prueba::arrancarServicio(m_servicio));
    }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        // The service and the objects behind shared() outlive a test, so requests and brake state
        // from the previous one are cleared before anything new is sent.
        m_servicio.olvidarRecibidas();
        FrenoServidor::shared().reiniciar();
        m_carga = RespuestaFalsa::json(QJsonObject{{"arbol"_q, arbolServicio()}});
        m_servicio.ruta("GET"_q, kCarpetas, [this](const PeticionRecibida&) { return m_carga; });
        // Any save succeeds with an empty object.
        m_servicio.ruta("POST"_q, kCarpetas, RespuestaFalsa::json(QJsonObject()));
        // The store list depends on the language sent. Ids start at 1 in both lists, so "1" is
        // "bachata mix" in one and "House Nation" in the other; tiendas() relies on that clash.
        m_servicio.ruta("POST"_q, kExplorar, [](const PeticionRecibida& p) {
            const bool es = p.campo("idioma"_q) == "es"_q;
            QJsonArray lista;
            const QStringList nombres = es ? QStringList{"bachata mix"_q, "Salsa <b>Brava</b>"_q, "Urbano"_q}
                                           : QStringList{"House Nation"_q, "Pop Hits"_q} + prueba::nombresConAmpersand();
            // The counts follow the position, 40 for the first store and 41 for the second, and
            // the tests repeat those numbers when they build a GrupoExplorar by hand.
            for (int i = 0; i < nombres.size(); ++i)
                lista.append(QJsonObject{{"id"_q, QString::number(i + 1)}, {"nombre"_q, nombres.at(i)}, {"cuantos"_q, 40 + i}});
            return RespuestaFalsa::json(QJsonObject{{"lista"_q, lista}});
        });
        m_b = std::make_unique<BancoCarpetasVDJ>(7);
        QVERIFY(m_b->leida);
        partes::interfaz::instalar(m_b->nucleo.programa);
        m_vdj = std::make_unique<BancoVDJ>();
    }

    void cleanup()
    {
        // Held answers are released first, since a request still waiting would keep its server
        // turn and the next line would run out of time.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // Deleted at once and before the benches: its view holds references to the model and to
        // the bridge.
        if (QWidget* w = VentanaCarpetasVDJ::ventana())
            delete w;
        m_vdj.reset();
        m_b.reset();
        m_hogar.reset();
    }

    // --- The working copy -------------------------------------------------------------------------------

    void sinEleccionEsTodo()
    {
        auto a = abrir();
        QVERIFY(a);
        QCOMPARE(a->v->b(), VistaCarpetasVDJ::todo());
        for (const GrupoCarpetasVDJ& g : gruposVDJ())
            for (const auto& [clave, titulo] : g.items)
                QCOMPARE(a->v->interruptor(clave), !clave.startsWith("lonuevo_"_q));
        QVERIFY(a->v->interruptor("generos"_q));
        QVERIFY(a->v->b().generos.todos && a->v->b().generos_video.todos);
        QVERIFY(a->v->b().tiendas.isEmpty());
        // The stores come from a request of their own, so they may still be missing when the view
        // reports listo().
        QTRY_VERIFY(!m_b->m->tiendas().isEmpty());
        prueba::captura(*a->v, "carpetasvdj-cargada.png"_q);
    }

    void rapidas()
    {
        auto a = abrir();
        QVERIFY(a);
        // Makes the genre list a partial one. With "every genre" the test could not tell a list
        // that was kept from one that was reset.
        a->v->setGenero("Salsa"_q, false, false);
        const ListaOTodos antes = a->v->b().generos;
        a->v->setTienda(GrupoExplorar{"1"_q, "bachata mix"_q, 40, 0}, true);
        // Turns the switches off and empties the stores, but leaves the genre lists alone, so that
        // switching genres on again restores the earlier choice.
        a->v->ponerNada();
        for (const GrupoCarpetasVDJ& g : gruposVDJ())
            for (const auto& [clave, titulo] : g.items)
                QVERIFY(!a->v->interruptor(clave));
        QVERIFY(!a->v->interruptor("generos"_q));
        QVERIFY(a->v->b().tiendas.isEmpty());
        QCOMPARE(a->v->b().generos, antes);
        QVERIFY(a->v->entradas().isEmpty());
        QCOMPARE(a->v->lineaCuenta(), "0 carpetas de 12"_q);
        prueba::captura(*a->v, "carpetasvdj-previa-vacia.png"_q);
        // The earlier genre choice comes back with the switch.
        a->v->setInterruptor("generos"_q, true);
        QCOMPARE(a->v->b().generos, antes);

        a->v->ponerPorDefecto();
        QCOMPARE(a->v->b(), m_b->m->porDefecto());
        a->v->ponerTodo();
        QCOMPARE(a->v->b(), VistaCarpetasVDJ::todo());
    }

    void generos_data()
    {
        // Actions are short codes: "+X" or "-X" for one genre, "T:s" or "N:s" for all or none of
        // section s, and a bare "T" or "N" for the whole card.
        QTest::addColumn<ListaOTodos>("antes");
        QTest::addColumn<QString>("accion");
        QTest::addColumn<ListaOTodos>("despues");
        const ListaOTodos todos = ListaOTodos::deTodos();
        // "Every genre" is a flag without ids. Taking one away must write out the seven that
        // remain, and putting it back must return to the flag instead of a list of eight.
        QTest::newRow("quitar uno de todos") << todos << "-Salsa"_q << ListaOTodos::solo(sin(kTodosAudio, {"Salsa"_q}));
        QTest::newRow("volver a ponerlo") << ListaOTodos::solo(sin(kTodosAudio, {"Salsa"_q})) << "+Salsa"_q << todos;
        QTest::newRow("poner uno")
            << ListaOTodos::solo({"Salsa"_q}) << "+Bachata"_q << ListaOTodos::solo({"Bachata"_q, "Salsa"_q});
        QTest::newRow("poner uno que ya esta") << ListaOTodos::solo({"Salsa"_q}) << "+Salsa"_q << ListaOTodos::solo({"Salsa"_q});
        // House plus the seven genres of "es" makes eight, the full set, so the result becomes the
        // flag again. With "T:en" on Salsa the union has just two, and it stays a list.
        QTest::newRow("seccion todos completa")
            << ListaOTodos::solo({"House"_q}) << "T:es"_q << todos;
        QTest::newRow("seccion ninguno sobre todos") << todos << "N:es"_q << ListaOTodos::solo({"House"_q});
        QTest::newRow("seccion todos parcial")
            << ListaOTodos::solo({"Salsa"_q}) << "T:en"_q << ListaOTodos::solo({"House"_q, "Salsa"_q});
        // An empty list means no genre at all and must stay distinct from the flag for every
        // genre.
        QTest::newRow("tarjeta ninguno") << todos << "N"_q << ListaOTodos::solo({});
        QTest::newRow("tarjeta todos") << ListaOTodos::solo({"Salsa"_q}) << "T"_q << todos;
    }
    void generos()
    {
        QFETCH(ListaOTodos, antes);
        QFETCH(QString, accion);
        QFETCH(ListaOTodos, despues);
        auto a = abrir();
        QVERIFY(a);
        // Reaches the starting state through the view's own calls: everything on, then each genre
        // missing from the row switched off. The comparison below makes sure that the state is
        // right before the action runs.
        a->v->generosTodos(false);
        if (!antes.todos)
            for (const QString& id : kTodosAudio)
                if (!antes.ids.contains(id))
                    a->v->setGenero(id, false, false);
        QCOMPARE(a->v->b().generos, antes);
        const QList<SeccionGenerosVDJ> secciones = m_b->m->secciones(false);
        // Looks a section up by id and dereferences the result directly, so the rows may name only
        // sections that exist in the tree.
        const auto seccion = [&](const QString& id) {
            return *std::find_if(secciones.begin(), secciones.end(), [&](const SeccionGenerosVDJ& s) { return s.id == id; });
        };
        // The prefix is cut off to get the name: one character for a genre, two for a section.
        // What matches no earlier case is the bare "N".
        if (accion.startsWith(u'+') || accion.startsWith(u'-'))
            a->v->setGenero(accion.mid(1), false, accion.startsWith(u'+'));
        else if (accion.startsWith("T:"_q) || accion.startsWith("N:"_q))
            a->v->seccion(seccion(accion.mid(2)), false, accion.startsWith(u'T'));
        else if (accion == "T"_q)
            a->v->generosTodos(false);
        else
            a->v->generosNinguno(false);
        QCOMPARE(a->v->b().generos, despues);
        // The checkboxes follow.
        for (const QString& id : kTodosAudio)
            QCOMPARE(a->v->genero(id, false), despues.tiene(id));
    }

    void generosSinArbol()
    {
        // Must be set before opening, because the view asks for the tree as it opens. A failed
        // load still ends in listo(), with an empty tree.
        m_carga = RespuestaFalsa::json(QJsonObject(), 503);
        auto a = abrir();
        QVERIFY(a);
        QVERIFY(m_b->m->arbol().isEmpty());
        // With no tree there are no names to write out, so taking one from "every genre" leaves an
        // empty list.
        a->v->setGenero("Salsa"_q, false, false);
        QCOMPARE(a->v->b().generos, ListaOTodos::solo({}));
        a->v->setGenero("Salsa"_q, false, true);
        a->v->setGenero("Bachata"_q, false, true);
        // Never "every genre" without a tree to compare with.
        QCOMPARE(a->v->b().generos, ListaOTodos::solo({"Bachata"_q, "Salsa"_q}));
        // Without a tree the folders cannot be counted, and the line keeps the same mark it shows
        // while loading.
        QCOMPARE(a->v->lineaCuenta(), "…"_q);
        const auto textos = a->v->izquierda()->findChildren<QLabel*>();
        QVERIFY(std::any_of(textos.begin(), textos.end(),
                            [](QLabel* l) { return l->text() == "No pude traer los géneros. Revisa el internet."_q; }));
        prueba::captura(*a->v, "carpetasvdj-sin-arbol.png"_q);
    }

    void videos()
    {
        auto a = abrir();
        QVERIFY(a);
        a->v->setInterruptor("videos"_q, true);
        // The second argument picks the list: true for video genres, false for audio.
        a->v->setGenero("Salsa"_q, true, false);
        // The only video genre gone: an empty list, not "every genre".
        QCOMPARE(a->v->b().generos_video, ListaOTodos::solo({}));
        a->v->generosTodos(true);
        QCOMPARE(a->v->b().generos_video, ListaOTodos::deTodos());
        a->v->generosNinguno(true);
        QCOMPARE(a->v->b().generos_video, ListaOTodos::solo({}));
        // The audio list has kept its flag through the video changes above, so the two lists are
        // independent.
        QCOMPARE(a->v->b().generos, ListaOTodos::deTodos());
    }

    void tiendas()
    {
        auto a = abrir();
        QVERIFY(a);
        // The list must have arrived before its entries can be looked up or filtered.
        QTRY_VERIFY(!m_b->m->tiendas().isEmpty());
        QCOMPARE(a->v->textoEscogidas(), "0 escogidas"_q);
        const GrupoExplorar uno{"1"_q, "bachata mix"_q, 40, 0};
        a->v->setTienda(uno, true);
        QCOMPARE(a->v->textoEscogidas(), "1 escogida"_q);
        a->v->setSecTienda("mundial"_q);
        // The id exists in this section too, but a choice belongs to a section and an id together,
        // so the store chosen in "latino" is not marked here.
        QVERIFY(!a->v->tienda(uno));
        // A store's name from the service shows whole on its check box, "&" and all.
        const auto casillasVistas = [&] {
            QStringList r;
            for (QCheckBox* c : a->v->izquierda()->findChildren<QCheckBox*>())
                r << prueba::textoVisible(c->text());
            return r;
        };
        for (const QString& n : prueba::nombresConAmpersand())
            QTRY_VERIFY2(casillasVistas().contains(n), qPrintable(n + " in "_q + casillasVistas().join(u'|')));
        // Same id as the earlier choice, under the other section: it is added as a second store
        // and does not replace the first.
        a->v->setTienda(GrupoExplorar{"1"_q, "House Nation"_q, 40, 0}, true);
        QCOMPARE(a->v->textoEscogidas(), "2 escogidas"_q);
        QCOMPARE(a->v->b().tiendas, (QList<TiendaVDJ>{{"latino"_q, "1"_q, "bachata mix"_q}, {"mundial"_q, "1"_q, "House Nation"_q}}));
        // Removing it must match the section as well, or the "latino" store with the same id would
        // go with it.
        a->v->setTienda(GrupoExplorar{"1"_q, "House Nation"_q, 40, 0}, false);
        QCOMPARE(a->v->b().tiendas, (QList<TiendaVDJ>{{"latino"_q, "1"_q, "bachata mix"_q}}));
        a->v->setSecTienda("latino"_q);
        QVERIFY(a->v->tienda(uno));

        const auto nombres = [&] {
            QStringList r;
            for (const GrupoExplorar& t : a->v->tiendasVisibles())
                r << t.nombre;
            return r;
        };
        // The search ignores case but needs the letters together: "BACH" finds "bachata mix",
        // while "bchta", the same word with letters left out, finds nothing.
        a->v->setBuscaTienda("BACH"_q);
        QCOMPARE(nombres(), QStringList{"bachata mix"_q});
        a->v->setBuscaTienda("bchta"_q);
        QCOMPARE(nombres(), QStringList());
        // Filtered out, still chosen.
        QCOMPARE(a->v->b().tiendas.size(), 1);
        a->v->setBuscaTienda(QString());
        QCOMPARE(nombres(), (QStringList{"bachata mix"_q, "Salsa <b>Brava</b>"_q, "Urbano"_q}));
        // Names from the service are plain text.
        const auto casillas = a->v->izquierda()->findChildren<QCheckBox*>();
        QVERIFY(std::any_of(casillas.begin(), casillas.end(), [](QCheckBox* c) { return c->text() == "Salsa <b>Brava</b>"_q; }));
        a->v->tiendasNinguna();
        QCOMPARE(a->v->textoEscogidas(), "0 escogidas"_q);
    }

    void avisoVersion_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("aviso");
        // The state travels as an int in the table and is cast back in the test.
        const int alDia = int(PluginCarpetasVDJ::Estado::alDia);
        // 1.3.2 is the first version that needs no notice, so 1.3.1 and 1.3.2 stand on the two
        // sides of the limit. An empty text in the last column means no notice.
        QTest::newRow("1.3.1") << alDia << "1.3.1"_q
                               << "Actualiza el plugin para escoger qué se ve: tienes la 1.3.1 y hace falta la 1.3.2. Con la 1.3.1 VirtualDJ sigue enseñando todo."_q;
        QTest::newRow("1.3.2") << alDia << "1.3.2"_q << QString();
        QTest::newRow("1.4") << alDia << "1.4"_q << QString();
        QTest::newRow("sin plugin") << int(PluginCarpetasVDJ::Estado::falta) << QString()
                                    << "Instala el plugin de Vireluna (Ajustes → VirtualDJ) para verlo en VirtualDJ."_q;
        // A missing VirtualDJ takes precedence: the version, 1.4, would be good enough, yet the
        // notice still appears.
        QTest::newRow("sin VirtualDJ") << int(PluginCarpetasVDJ::Estado::sinVDJ) << "1.4"_q
                                       << "VirtualDJ no está en esta computadora. Lo que escojas se guarda en tu cuenta para cuando lo instales."_q;
    }
    void avisoVersion()
    {
        QFETCH(int, estado);
        QFETCH(QString, version);
        QFETCH(QString, aviso);
        // The plugin state is set before the view opens, and an empty version becomes an unset
        // one, as when no plugin file is found.
        m_b->plugin.e = PluginCarpetasVDJ::Estado(estado);
        m_b->plugin.disco = version.isEmpty() ? std::nullopt : std::optional(version);
        auto a = abrir();
        QVERIFY(a);
        QCOMPARE(a->v->avisoVersion().value_or(QString()), aviso);
    }

    // The notice follows the plugin manager while the window is open.
    void avisoVersionSigueAlPlugin()
    {
        m_b->plugin.e = PluginCarpetasVDJ::Estado::alDia;
        m_b->plugin.disco = "1.3.2"_q;
        auto a = abrir();
        QVERIFY(a);
        auto* etiqueta = a->v->findChild<QLabel*>("avisoVersion"_q);
        QVERIFY(etiqueta);
        // isVisibleTo() asks whether the label itself is hidden inside the view, whatever the
        // state of the window on screen.
        QVERIFY(!etiqueta->isVisibleTo(a->v.get()));
        m_b->plugin.disco = "1.3.1"_q;
        // Changing the fake's fields tells nobody; this call makes the model announce it, and the
        // label must be up to date on return, without waiting.
        m_b->m->avisarPlugin();
        QVERIFY(etiqueta->isVisibleTo(a->v.get()));
        QCOMPARE(etiqueta->text(), a->v->avisoVersion().value_or(QString()));
        m_b->plugin.e = PluginCarpetasVDJ::Estado::sinVDJ;
        m_b->m->avisarPlugin();
        QVERIFY(etiqueta->text().startsWith("VirtualDJ no está"_q));
    }

    // --- Preview and footer ------------------------------------------------------------------------------

    void cargandoYPrevia()
    {
        // Holds the tree back, so the loading state lasts until the test releases it. For the same
        // reason abrir() is told not to wait.
        m_carga.retener = true;
        auto a = abrir(false);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QVERIFY(!a->v->listo());
        QVERIFY(!a->v->botonGuardar()->isEnabled());
        // Going back to the usual folders does not depend on the tree, so its button works during
        // loading while saving has to wait.
        QVERIFY(a->v->botonComoSiempre()->isEnabled());
        QCOMPARE(a->v->etiquetaCuenta()->text(), "…"_q);
        prueba::captura(*a->v, "carpetasvdj-cargando.png"_q);
        // Return while loading saves nothing.
        QTest::keyClick(a->v.get(), Qt::Key_Return);
        QCOMPARE(a->cerrada, 0);
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(a->v->listo());
        QVERIFY(a->v->botonGuardar()->isEnabled());
        QCOMPARE(a->v->lineaCuenta(), "12 carpetas de 12"_q);

        // The preview shows the separators without counts and the chosen store in its place.
        a->v->setTienda(GrupoExplorar{"2"_q, "Salsa <b>Brava</b>"_q, 41, 0}, true);
        // Collects the preview's texts in the order findChildren() gives them, leaving out labels
        // without text.
        QStringList filas;
        for (QLabel* l : a->v->previa()->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                filas << l->text();
        QCOMPARE(filas.first(), "Vireluna"_q);
        QVERIFY(filas.contains("Bachata (1204)"_q));
        QVERIFY(filas.contains("🏷️ Salsa <b>Brava</b>"_q));
        QVERIFY(filas.contains("─── Latino ───"_q));
        // Store names come from the service. As plain text their tags are shown literally, where
        // automatic detection would turn them into formatting.
        for (QLabel* l : a->v->previa()->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                QCOMPARE(l->textFormat(), Qt::PlainText);
        // Neither the Return key during loading nor the choice of a store has saved anything.
        QVERIFY(posts().isEmpty());
    }

    void aviso()
    {
        auto a = abrir();
        QVERIFY(a);
        const QString cerrado = "Se aplica la próxima vez que abras VirtualDJ."_q;
        QCOMPARE(a->v->etiquetaAviso()->text(), cerrado);
        // The bridge has to be running to notice the simulated process, and it notices a little
        // later, hence the waiting checks.
        m_vdj->puente->arrancar();
        m_vdj->procesos.simular(PuenteVDJ::bundle, true);
        QTRY_VERIFY(m_vdj->puente->abierto());
        QVERIFY(a->v->etiquetaAviso()->text().startsWith("VirtualDJ está abierto"_q));
        m_vdj->cerrarVDJ(true);
        QTRY_COMPARE(a->v->etiquetaAviso()->text(), cerrado);
    }

    void teclas()
    {
        auto a = abrir();
        QVERIFY(a);
        QTest::keyClick(a->v.get(), Qt::Key_Escape);
        // The count adds up over the test: Escape makes 1, saving with Return 2 and the button 3.
        // Escape must leave both the service and the model untouched.
        QCOMPARE(a->cerrada, 1);
        QVERIFY(posts().isEmpty());
        QVERIFY(!m_b->m->sel());

        a->v->setInterruptor("hot"_q, false);
        QTest::keyClick(a->v.get(), Qt::Key_Return);
        // Saving closes the view later, not within the key press, so the count is waited for
        // before the results are read.
        QTRY_COMPARE(a->cerrada, 2);
        QVERIFY(!a->v->guardando());
        QCOMPARE(posts().size(), 1);
        QVERIFY(m_b->m->sel());
        QVERIFY(!m_b->m->sel()->ve("hot"_q));
        // The choice is stored in three places, the service, the model and the local copy, and the
        // last two must agree.
        QCOMPARE(CarpetasVDJ::leerLocal(), m_b->m->sel());

        a->v->botonComoSiempre()->click();
        QTRY_COMPARE(a->cerrada, 3);
        QCOMPARE(posts().size(), 2);
        // Going back to the usual folders is also a save: an empty "carpetas" is sent and the
        // model is left with no selection.
        QCOMPARE(posts().last().campo("carpetas"_q), QString());
        QVERIFY(!m_b->m->sel());
    }

    // --- The window ------------------------------------------------------------------------------------------

    void unaVentana()
    {
        // Set before opening, because the window takes its stay-on-top flag from this state when
        // it is created.
        EstadoVecinos::shared().setCompa(true);
        VentanaCarpetasVDJ::abrir(*m_b->m, *m_vdj->puente);
        QWidget* w = VentanaCarpetasVDJ::ventana();
        QVERIFY(w);
        QCOMPARE(w->size(), QSize(900, 640));
        QCOMPARE(w->minimumSize(), QSize(760, 520));
        QCOMPARE(w->windowTitle(), "Qué ver en VirtualDJ"_q);
        QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        auto* v = w->findChild<VistaCarpetasVDJ*>();
        QVERIFY(v);
        QTRY_VERIFY(v->listo());
        // An unsaved change that marks this window: it must survive a second opening and be gone
        // after cancelling.
        v->setInterruptor("djs"_q, false);
        // A second opening brings the same window forward, with its unsaved change.
        VentanaCarpetasVDJ::abrir(*m_b->m, *m_vdj->puente);
        QCOMPARE(VentanaCarpetasVDJ::ventana(), w);
        QCOMPARE(w->findChildren<VistaCarpetasVDJ*>().size(), 1);
        QVERIFY(!v->interruptor("djs"_q));
        // Cancelling closes it; the next one is new, from the model, and not on top.
        EstadoVecinos::shared().setCompa(false);
        v->botonCancelar()->click();
        // The window goes away some time after the click, so the test waits for it; opening sooner
        // could bring the old one forward. The pointers w and v are dead from here until they are
        // assigned again.
        QTRY_VERIFY(!VentanaCarpetasVDJ::ventana());
        VentanaCarpetasVDJ::abrir(*m_b->m, *m_vdj->puente);
        w = VentanaCarpetasVDJ::ventana();
        QVERIFY(w);
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        v = w->findChild<VistaCarpetasVDJ*>();
        QTRY_VERIFY(v->listo());
        QVERIFY(v->interruptor("djs"_q));
        QCOMPARE(v->secTienda(), "latino"_q);
        QCOMPARE(v->buscaTienda(), QString());
        EstadoVecinos::shared().setCompa(true);
        // A change of the state while the window is open does not alter its flags.
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
};

QTEST_MAIN(TstVistaCarpetasVDJ)
#include "tst_vistacarpetasvdj.moc"
