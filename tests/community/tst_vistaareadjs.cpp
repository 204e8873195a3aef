/*
 * Drives the DJ directory screen through its widgets' signals and key presses while a fake service
 * answers, then compares what was asked with what is on show. Tests queue answers, open the view,
 * wait for the requests and for the model to stop loading, then find child widgets by object name.
 * The service is started once and shared by the whole run, while the temporary home and the bench
 * are built again for each test. Request counts run from the last time the log was emptied, so a
 * step that expects one query depends on the step before it having cleared the log. The expected
 * texts are Spanish literals.
 */
#include "banco_vistasdjs.h"
#include "community/idiomadjs.h"
#include "community/vistas/rejilladjs.h"
#include "community/vistas/tarjetasdjs.h"
#include "community/vistas/vistaareadjs.h"
#include "home/vistas/estante.h"
#include "support/calma.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/disposicion.h"
#include "support/entorno.h"
#include "support/plazos.h"
#include "app/idioma.h"
#include "ui/apariencia.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

#include <tuple>

using prueba::J;
using prueba::captura;
using prueba::objeto;
using prueba::respuestaDJs;

namespace {

// Flattens the box into "text=data" strings, so one comparison covers labels, stored keys and
// order together. An entry with empty data ends in a bare "=", as in "Todas=".
QStringList opciones(const QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i) + u'=' + c->itemData(i).toString();
    return r;
}

// Numbers run from 1 to n, so dj600 sits at index 599 of a directory of 600, an offset that
// rejillaPerezosa uses. With n = 0 the array is empty, which is how the tests make a directory
// without DJs.
QJsonArray djsDe(int n)
{
    QJsonArray a;
    for (int i = 1; i <= n; ++i)
        a.append(ServicioDJsFalso::dj(i, QStringLiteral("dj") + QString::number(i), QStringLiteral("DJ ") + QString::number(i)));
    return a;
}

// A directory answer: `n` DJs and the filters every test reads.
QJsonObject directorio(int n, const char* extra = "{}")
{
    // The extra keys go in first and djs is written over them, so a djs list given in extra would
    // be lost. A filtros object in extra is kept, since the default one goes in when none is
    // there.
    QJsonObject r = objeto(extra);
    r.insert(QStringLiteral("djs"), djsDe(n));
    if (!r.contains(QStringLiteral("filtros")))
        r.insert(QStringLiteral("filtros"),
                 objeto("{'generos':[{'clave':'salsa','nombre':'Salsa','n':3},{'clave':'bachata','nombre':'Bachata','n':1}],"
                        "'paises':{'PR':{'djs':5,'regiones':{'SJ':'San Juan','PO':'Ponce'}},'US':{'djs':2},"
                        "'QQ':{'djs':1}}}"));
    return r;
}

} // namespace

// The DJ area's directory against the service's fake: the three loads on showing, the reloads on
// each filter and Return, the pickers, the header, the news and the shelves by their conditions, the
// empty notices and the spinner, and the grid that builds only the cards near sight.
class TstVistaAreaDJs : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared before the bench, so that member destruction, which runs backwards, also takes the
    // bench down before its home, the same order cleanup uses.
    std::unique_ptr<HogarTemporal> m_hogar;
    // Null between cleanup and the next init. The views are built on its area and navigator, so a
    // view has to be gone before this is reset; the tests get that by holding the view in a local
    // variable.
    std::unique_ptr<BancoVistasDJs> m_b;

    // Read through the bench on each call and not kept, because init replaces the bench and a
    // stored reference would be left dangling.
    ServicioDJsFalso& djs() { return m_b->djs(); }

    // Showing the view is what starts its loads, so the answers have to be queued before this
    // call. The fixed size decides how many columns and cards the grid makes, and rejillaPerezosa
    // counts on it.
    std::unique_ptr<VistaAreaDJs> abrir()
    {
        auto v = std::make_unique<VistaAreaDJs>(m_b->area(), m_b->nav());
        v->resize(1000, 800);
        v->show();
        return v;
    }
    // The directory queries' fields since the last look, each as "k=v,…".
    QStringList consultas()
    {
        // One entry for each query received, even if it had no fields, in which case the entry is
        // an empty string. The length of the list is therefore the number of queries.
        QStringList r;
        for (const PeticionRecibida& p : djs().pedidas(QStringLiteral("descubrir")))
            r << prueba::camposDe(p).join(u',');
        // Empties the whole log, not just the directory queries, so a second call gives an empty
        // list and the next size check starts from zero. Wait for the expected number of requests
        // before calling: one that arrives later is counted in the next step.
        m_servicio.olvidarRecibidas();
        return r;
    }
    // Searches the whole subtree and gives null when no child has both the name and the type. For
    // pistaSeguir null is a result that secciones checks; the callers that use the pointer at once
    // count on the widget being there.
    template <typename W>
    W* hijo(QWidget& v, const char* nombre)
    {
        return v.findChild<W*>(QString::fromLatin1(nombre));
    }
    // Shown and loaded with the given answers.
    std::unique_ptr<VistaAreaDJs> abrirCon(const QJsonObject& descubrir, const char* feed = "{}", const char* yo = "{}")
    {
        // The three answers are in place before the view appears, since it sends its requests
        // while being shown.
        djs().responder(QStringLiteral("descubrir"), RespuestaFalsa::json(descubrir));
        djs().responder(QStringLiteral("feed"), respuestaDJs(feed));
        djs().responder(QStringLiteral("yo"), respuestaDJs(yo));
        // The wait that follows needs both conditions: until the directory query has gone out,
        // cargando() may still be false and would end the wait before the load began.
        auto v = abrir();
        // The caller checks the load's end; the wait is bounded here.
        std::ignore = QTest::qWaitFor([this] { return !djs().pedidas(QStringLiteral("descubrir")).isEmpty() && !m_b->area().cargando(); }, prueba::kPlazoCuelgue);
        // What the load asked besides is answered before it is forgotten.
        (void)prueba::calma();
        // From here a test that expects one query can wait for a size of 1 without counting those
        // of the load.
        m_servicio.olvidarRecibidas();
        return v;
    }

private Q_SLOTS:
    // Runs once, before the first test. The appearance is set on the application ahead of the
    // first view, because colours and screenshots depend on it.
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        QVERIFY(prueba::arrancarServicio(m_servicio));
    }
    void init()
    {
        // The home comes before the bench, so that whatever the bench reads or writes while being
        // built lands in the temporary one.
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoVistasDJs>(m_servicio);
        QVERIFY(m_b->d.abierta);
        // Signing in ends some time after the bench is built. Waiting for it and then emptying the
        // log keeps its requests out of the tests' counts.
        QTRY_VERIFY(m_b->d.b.c.cuenta.dentro());
        m_servicio.olvidarRecibidas();
    }
    void cleanup()
    {
        // Held answers are let go and the traffic dies down while the bench still exists; after
        // that the bench goes, and the home last, the reverse of init.
        QVERIFY(prueba::soltarYCalmar(m_servicio));
        m_b.reset();
        m_hogar.reset();
    }

    // The profile, the feed and the directory go out together, before any answers; the spinner
    // shows while the directory loads, and neither empty notice does.
    void alMostrarTresALaVez()
    {
        // The last argument holds the answers back until soltarRetenidas. Without it the load
        // could be over before the spinner is looked at.
        for (const char* r : {"yo", "feed", "descubrir"})
            djs().responder(QString::fromLatin1(r), respuestaDJs("{}", 200, true));
        auto v = abrir();
        // Nothing has been answered at this point, so reaching three requests shows that none of
        // them waits for another.
        QTRY_COMPARE(djs().orden().size(), 3);
        QStringList orden = djs().orden();
        // Sorted because the three may reach the service in any order; the test is about which
        // they are.
        orden.sort();
        QCOMPARE(orden, (QStringList{QStringLiteral("descubrir"), QStringLiteral("feed"), QStringLiteral("yo")}));
        // With no filter chosen the query carries no fields at all, not fields with empty values.
        QCOMPARE(prueba::camposDe(djs().pedidas(QStringLiteral("descubrir")).first()), QStringList());
        QVERIFY(!hijo<QProgressBar>(*v, "cargando")->isHidden());
        QVERIFY(hijo<QLabel>(*v, "vacio")->isHidden());
        captura(*v, QStringLiteral("areadjs-cargando.png"));
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(hijo<QProgressBar>(*v, "cargando")->isHidden());
        QVERIFY(!hijo<QLabel>(*v, "vacio")->isHidden());
        // Typing sends nothing; Return sends the name without spaces and tabs around it.
        m_servicio.olvidarRecibidas();
        QLineEdit* q = hijo<QLineEdit>(*v, "q");
        QTest::keyClicks(q, QStringLiteral(" \tAna "));
        // Gives a reload triggered by typing, even one sent after a short delay, time to show up
        // in the log before it is checked to be empty.
        QTest::qWait(400);
        QCOMPARE(consultas(), QStringList());
        QTest::keyClick(q, Qt::Key_Return);
        QTRY_COMPARE(djs().pedidas(QStringLiteral("descubrir")).size(), 1);
        QCOMPARE(consultas(), QStringList{QStringLiteral("q=Ana")});
    }

    // Each filter reloads with every filter set; a new country empties the region first, which is
    // a reload of its own.
    void filtrosRecargan()
    {
        auto v = abrirCon(directorio(3));
        QComboBox* generos = hijo<QComboBox>(*v, "generos");
        QComboBox* paises = hijo<QComboBox>(*v, "paises");
        QComboBox* regiones = hijo<QComboBox>(*v, "regiones");
        // The first entry has empty data and means no filter. The others keep the order of the
        // answer and show the count in brackets.
        QCOMPARE(opciones(generos), (QStringList{QStringLiteral("Todos los géneros="), QStringLiteral("Salsa (3)=salsa"),
                                                 QStringLiteral("Bachata (1)=bachata")}));
        // The countries arrive as a JSON object, whose keys Qt keeps sorted as PR, QQ, US. The
        // menu is expected as PR 5, US 2, QQ 1, which follows the counts. QQ is no known country,
        // so its code serves as its name.
        QCOMPARE(opciones(paises), (QStringList{QStringLiteral("Todos los países="),
                                                nombrePais(QStringLiteral("PR")) + QStringLiteral(" (5)=PR"),
                                                nombrePais(QStringLiteral("US")) + QStringLiteral(" (2)=US"),
                                                QStringLiteral("QQ (1)=QQ")}));
        QCOMPARE(nombrePais(QStringLiteral("US")), QStringLiteral("Estados Unidos"));
        QVERIFY(regiones->isHidden());

        // Qt emits activated when the user picks an entry, so emitting it takes the same path. It
        // does not move the box's current index: the view has to go by the argument, and 1 is
        // Salsa.
        generos->activated(1);
        QTRY_COMPARE(djs().pedidas(QStringLiteral("descubrir")).size(), 1);
        QCOMPARE(consultas(), QStringList{QStringLiteral("genero=salsa")});
        paises->activated(1);
        QTRY_COMPARE(djs().pedidas(QStringLiteral("descubrir")).size(), 1);
        QCOMPARE(consultas(), QStringList{QStringLiteral("genero=salsa,pais=PR")});
        QTRY_VERIFY(!regiones->isHidden());
        // Ponce comes before San Juan although the answer names SJ first, so index 2, picked
        // below, is SJ.
        QCOMPARE(opciones(regiones), (QStringList{QStringLiteral("Todas="), QStringLiteral("Ponce=PO"),
                                                  QStringLiteral("San Juan=SJ")}));
        regiones->activated(2);
        QTRY_COMPARE(djs().pedidas(QStringLiteral("descubrir")).size(), 1);
        QCOMPARE(consultas(), QStringList{QStringLiteral("genero=salsa,pais=PR,region=SJ")});
        captura(*v, QStringLiteral("areadjs-filtros.png"));
        // Another country with a region set: two queries, neither with the region.
        paises->activated(2);
        // Emptying the region sends one query and the new country another. The country is already
        // US when the first goes out, so both read the same; with the steps the other way round
        // one of them would ask for region SJ inside US.
        QTRY_COMPARE(djs().pedidas(QStringLiteral("descubrir")).size(), 2);
        QCOMPARE(v->region(), QString());
        QCOMPARE(consultas(), (QStringList{QStringLiteral("genero=salsa,pais=US"), QStringLiteral("genero=salsa,pais=US")}));
        // A country without regions has no region menu; nor has "all countries".
        QTRY_VERIFY(regiones->isHidden());
        // No region is set by now, so each pick sends a single query: PR, then all countries,
        // makes the two counted below. Waiting for the menu after each pick keeps the steps apart.
        paises->activated(1);
        QTRY_VERIFY(!regiones->isHidden());
        paises->activated(0);
        QTRY_VERIFY(regiones->isHidden());
        QTRY_COMPARE(djs().pedidas(QStringLiteral("descubrir")).size(), 2);
        QCOMPARE(consultas(), (QStringList{QStringLiteral("genero=salsa,pais=PR"), QStringLiteral("genero=salsa")}));
    }

    void cabecera_data()
    {
        // The column web says whether the button to the public page is on show. It takes both
        // activo as a real boolean and an acceptable address: the string '1' counts as switched
        // off, while a javascript: address hides the button and leaves the profile active.
        QTest::addColumn<QByteArray>("yo");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<bool>("web");
        QTest::newRow("activo con web") << J("{'perfil':{'activo':true,'url':'https://pool.example/dj/yo'}}")
                                        << QStringLiteral("Mi perfil de DJ") << true;
        QTest::newRow("apagado con web") << J("{'perfil':{'activo':false,'url':'https://pool.example/dj/yo'}}")
                                         << QStringLiteral("Activar mi perfil de DJ") << false;
        QTest::newRow("activo texto") << J("{'perfil':{'activo':'1','url':'https://pool.example/dj/yo'}}")
                                      << QStringLiteral("Activar mi perfil de DJ") << false;
        QTest::newRow("activo sin web") << J("{'perfil':{'activo':true}}") << QStringLiteral("Mi perfil de DJ") << false;
        QTest::newRow("activo web rara") << J("{'perfil':{'activo':true,'url':'javascript:alert(1)'}}")
                                         << QStringLiteral("Mi perfil de DJ") << false;
    }
    void cabecera()
    {
        QFETCH(QByteArray, yo);
        QFETCH(QString, boton);
        QFETCH(bool, web);
        auto v = abrirCon(directorio(0), "{}", yo.constData());
        QTRY_COMPARE(hijo<QPushButton>(*v, "miPerfil")->text(), boton);
        QCOMPARE(!hijo<QPushButton>(*v, "miWeb")->isHidden(), web);
        // In every row this button leads to the profile sheet; the state changes its label, not
        // where it goes.
        hijo<QPushButton>(*v, "miPerfil")->click();
        QVERIFY(m_b->nav().perfilDJ());
        if (web) {
            hijo<QPushButton>(*v, "miWeb")->click();
            // The bench's desktop records addresses, so the click can be checked without a
            // browser.
            QCOMPARE(m_b->escritorio.abiertas, QList<QUrl>{QUrl(QStringLiteral("https://pool.example/dj/yo"))});
            captura(*v, QStringLiteral("areadjs-cabecera.png"));
        }
    }

    // The news shelf (at most six nights), or the hint to follow a DJ, or nothing; the shelves by
    // their lists; the empty notices.
    void secciones_data()
    {
        // The column noticias names the widget expected at the top: "estante" for the news shelf,
        // "pista" for the hint, empty for neither. An empty vacio means that the notice is hidden.
        QTest::addColumn<int>("djs");
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("noticias");
        QTest::addColumn<int>("noches");
        QTest::addColumn<QStringList>("estantes");
        QTest::addColumn<QString>("vacio");
        const QByteArray noche = "{'codigo':'v','ini':%1,'venue':'V','cuando':'hoy','dj':{'nombre':'Ana'}}";
        // Seven nights, with ini from 0 to 6, against six expected: one more than the limit, so
        // the row shows that the list is cut.
        QStringList siete;
        for (int i = 0; i < 7; ++i)
            siete << QString::fromLatin1(noche).arg(i);
        const QByteArray feed7 = "{'sigo':1,'noches':[" + siete.join(u',').toLatin1() + "],'playlists':[{'id':1,'nombre':'A','feed':'nueva'}]}";
        // The hint needs somebody to follow. With sigo 0 it is expected for 3 DJs but not for 0,
        // where the empty notice takes over; with sigo 1 and no news there is neither shelf nor
        // hint.
        QTest::newRow("sin seguir con djs") << 3 << J("{'sigo':0}") << J("{}") << QStringLiteral("pista") << 0 << QStringList()
                                            << QString();
        QTest::newRow("sigo sin noticias") << 3 << J("{'sigo':1}") << J("{}") << QString() << 0 << QStringList() << QString();
        QTest::newRow("sin seguir sin djs") << 0 << J("{'sigo':0}") << J("{}") << QString() << 0 << QStringList()
                                            << QStringLiteral("Todavía ningún DJ comparte playlists. Activa tu perfil de DJ y "
                                                              "comparte una de Mis playlists para salir aquí.");
        QTest::newRow("siete noches") << 2 << J(feed7.constData()) << J("{}") << QStringLiteral("estante") << 6 << QStringList()
                                      << QString();
        // The feed {} has no sigo, which counts as following nobody, so the hint is expected along
        // with the three shelves.
        QTest::newRow("estantes semana")
            << 2 << J("{}")
            << J("{'destacados':[{'id':1,'nombre':'A'}],'curadores':[{'id':2,'nombre':'B'}],'playlists':[{'id':3,'nombre':'C'}],"
                 "'playlists_tipo':'semana'}")
            << QStringLiteral("pista") << 0
            << QStringList{QStringLiteral("Destacados"), QStringLiteral("Curadores de la semana"),
                           QStringLiteral("Playlists de la semana")}
            << QString();
        // Only 'semana' gives the weekly title in these rows: 'mes' here and the empty string in
        // the next one both give "Playlists recientes".
        QTest::newRow("recientes") << 2 << J("{}") << J("{'playlists':[{'id':3,'nombre':'C'}],'playlists_tipo':'mes'}")
                                   << QStringLiteral("pista") << 0 << QStringList{QStringLiteral("Playlists recientes")}
                                   << QString();
        QTest::newRow("tipo vacio") << 2 << J("{}") << J("{'playlists':[{'id':3,'nombre':'C'}],'playlists_tipo':''}")
                                    << QStringLiteral("pista") << 0 << QStringList{QStringLiteral("Playlists recientes")}
                                    << QString();
    }
    void secciones()
    {
        // This local hides the method of the same name for the rest of the test, so the model's
        // list is read through m_b->area().
        QFETCH(int, djs);
        QFETCH(QByteArray, feed);
        QFETCH(QByteArray, extra);
        QFETCH(QString, noticias);
        QFETCH(int, noches);
        QFETCH(QStringList, estantes);
        QFETCH(QString, vacio);
        auto v = abrirCon(directorio(djs, extra.constData()), feed.constData());
        // The wait inside abrirCon gives no verdict, so the load is confirmed here by the number
        // of DJs in the model.
        QTRY_COMPARE(m_b->area().djs().size(), qsizetype(djs));
        Estante* e = v->findChild<Estante*>(QStringLiteral("noticias"));
        QLabel* pista = hijo<QLabel>(*v, "pistaSeguir");
        // Shelf and hint exist only when they are needed, so their absence is a null pointer. The
        // label vacio is different: it is there in all rows and gets hidden.
        QCOMPARE(e != nullptr, noticias == u"estante");
        QCOMPARE(pista != nullptr, noticias == u"pista");
        if (e) {
            QCOMPARE(e->titulo(), QStringLiteral("De los DJs que sigues"));
            // The secondary line is optional, so a shelf without one can be told from a shelf with
            // an empty one.
            QCOMPARE(e->sub(), std::optional<QString>(QStringLiteral("lo nuevo y lo actualizado de los últimos 30 días")));
            QCOMPARE(e->findChildren<FilaNoche*>().size(), noches);
            QVERIFY(!e->findChildren<TarjetaPlaylistDJ*>().isEmpty());
        }
        if (pista)
            QCOMPARE(pista->text(), QStringLiteral("Sigue a algún DJ y aquí te sale lo nuevo que comparta y dónde toca esta semana."));
        QStringList titulos;
        // The names are looked up in a fixed order and missing ones are skipped, so the titles
        // line up with the row's list. The order on the page is not checked here.
        for (const char* n : {"destacados", "curadores", "plsSemana"}) {
            if (auto* s = v->findChild<Estante*>(QString::fromLatin1(n)))
                titulos << s->titulo();
        }
        QCOMPARE(titulos, estantes);
        if (auto* c = v->findChild<Estante*>(QStringLiteral("curadores")))
            QCOMPARE(c->sub(), std::optional<QString>(QStringLiteral("los DJs cuyas playlists más se guardaron y siguieron")));
        QLabel* l = hijo<QLabel>(*v, "vacio");
        QCOMPARE(!l->isHidden(), !vacio.isEmpty());
        if (!vacio.isEmpty())
            QCOMPARE(l->text(), vacio);
        // The row's name goes into the file name with dashes for spaces: "siete noches" is saved
        // as areadjs-siete-noches.png, so rows do not overwrite each other.
        captura(*v, QStringLiteral("areadjs-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + QStringLiteral(".png"));
    }

    // A directory that does not answer says so, not that nobody shares; the next answer clears it.
    void directorioSinRespuesta_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("500") << 500 << QByteArray();
        QTest::newRow("404") << 404 << QByteArray();
        // A 200 that does not read is the same failure, not an empty directory.
        QTest::newRow("página web") << 200 << QByteArray("<html><body>Mantenimiento</body></html>");
        // 1e999 is too large for a double, so the body cannot be read although it looks like
        // proper JSON. Taken leniently, its empty djs list would give the notice that nobody
        // shares yet.
        QTest::newRow("número fuera de rango") << 200 << QByteArray(R"({"djs":[],"total":1e999})");
    }
    void directorioSinRespuesta()
    {
        QFETCH(int, codigo);
        QFETCH(QByteArray, cuerpo);
        // The raw form takes bytes and not a JSON object, which is what lets the HTML page and the
        // oversized number through.
        djs().responder(QStringLiteral("descubrir"), RespuestaFalsa::crudo(cuerpo, codigo));
        djs().responder(QStringLiteral("feed"), respuestaDJs("{}"));
        djs().responder(QStringLiteral("yo"), respuestaDJs("{}"));
        auto v = abrir();
        QTRY_VERIFY(!djs().pedidas(QStringLiteral("descubrir")).isEmpty() && !m_b->area().cargando());
        QVERIFY(m_b->area().directorioFallo());
        QLabel* vacio = hijo<QLabel>(*v, "vacio");
        QTRY_VERIFY(vacio->isVisible());
        QCOMPARE(vacio->text(),
                 QStringLiteral("No pude cargar el directorio de DJs. Revisa tu conexión y vuelve a abrir esta sección."));
        djs().responder(QStringLiteral("descubrir"), RespuestaFalsa::json(directorio(0)));
        // Return in the empty name field is a reload without filters, the same query that has just
        // failed.
        QTest::keyClick(hijo<QLineEdit>(*v, "q"), Qt::Key_Return);
        // The log has not been emptied since opening, so 2 means the failed load plus this one.
        QTRY_COMPARE(djs().pedidas(QStringLiteral("descubrir")).size(), 2);
        QTRY_VERIFY(!m_b->area().cargando());
        QVERIFY(!m_b->area().directorioFallo());
        QVERIFY(vacio->text().startsWith(QStringLiteral("Todavía ningún DJ")));
    }

    // With a filter, spaces alone in the field still count as no name; a genre makes it "no DJs with
    // those filters".
    void avisoConFiltros()
    {
        auto v = abrirCon(directorio(0));
        QLineEdit* q = hijo<QLineEdit>(*v, "q");
        QTest::keyClicks(q, QStringLiteral("  \t"));
        QTest::keyClick(q, Qt::Key_Return);
        QTRY_COMPARE(djs().pedidas(QStringLiteral("descubrir")).size(), 1);
        QTRY_VERIFY(!m_b->area().cargando());
        QTRY_VERIFY(hijo<QLabel>(*v, "vacio")->text().startsWith(QStringLiteral("Todavía ningún DJ")));
        // The same answer without DJs serves this query too, so the change of notice comes from
        // the filter being set and not from what came back. That answer still brings filtros,
        // which is why entry 1 exists.
        hijo<QComboBox>(*v, "generos")->activated(1);
        QTRY_COMPARE(djs().pedidas(QStringLiteral("descubrir")).size(), 2);
        QTRY_VERIFY(!m_b->area().cargando());
        QTRY_COMPARE(hijo<QLabel>(*v, "vacio")->text(), QStringLiteral("No hay DJs con esos filtros todavía."));
        QVERIFY(!hijo<QLabel>(*v, "vacio")->isHidden());
        captura(*v, QStringLiteral("areadjs-sin-resultados.png"));
    }

    // At the program's smallest window the screen gets about 645 px: every shelf, with its titles and
    // the line beside one, and the header's text stay inside the view, in both languages (a shelf's
    // secondary line that kept its whole width made the page wider than its view, cut at the right).
    void enteraEnLaVentanaMasChica_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("español") << QStringLiteral("es");
        QTest::newRow("inglés") << QStringLiteral("en");
    }
    void enteraEnLaVentanaMasChica()
    {
        QFETCH(QString, idioma);
        Idioma& i = m_b->d.b.c.nucleo.idioma;
        i.setCodigo(idioma);
        // Puts Spanish back on any way out of the function, also when a failed check returns
        // early. Being declared before the view, it runs after the view has been destroyed.
        const auto devolver = qScopeGuard([&i] { i.setCodigo(QStringLiteral("es")); });
        // Fills all four shelves, the news included, so that the titles and secondary lines of
        // each take part in the measuring.
        auto v = abrirCon(directorio(3, "{'destacados':[{'id':1,'nombre':'Ana'},{'id':2,'nombre':'Beto'}],"
                                        "'curadores':[{'id':3,'nombre':'Caro'}],'playlists':[{'id':3,'nombre':'C'}],"
                                        "'playlists_tipo':'semana'}"),
                          "{'sigo':1,'playlists':[{'id':1,'nombre':'A','feed':'nueva'}]}");
        QTRY_VERIFY(v->findChild<Estante*>(QStringLiteral("curadores")) && v->findChild<Estante*>(QStringLiteral("noticias")));
        v->resize(645, 700);
        // A layout posts its work as LayoutRequest events. Sending them now brings the geometry up
        // to date; otherwise the measuring could still see the old width.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // One text for each problem found: an empty list passes, and a failure prints the whole
        // list.
        const QStringList faltas = prueba::problemasDeDisposicion(v.get());
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(u'\n')));
        captura(*v, QStringLiteral("areadjs-chica-") + idioma + QStringLiteral(".png"));
        // With room, each shelf's line shows whole again.
        v->resize(1400, 700);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (Estante* e : v->findChildren<Estante*>()) {
            // Direct children only, so that a label of the same name deeper inside is not taken
            // for the shelf's own line. The check after it lets the label be missing just where
            // the shelf has no secondary line.
            auto* linea = e->findChild<QLabel*>(QStringLiteral("subEstante"), Qt::FindDirectChildrenOnly);
            QVERIFY(linea || !e->sub());
            if (linea)
                QCOMPARE(linea->text(), *e->sub());
        }
    }

    // A long directory builds the cards in sight and a screenful more, and more as it scrolls; a
    // card opens its DJ.
    void rejillaPerezosa()
    {
        auto v = abrirCon(directorio(600));
        RejillaDJs* r = v->findChild<RejillaDJs*>(QStringLiteral("rejilla"));
        QVERIFY(r);
        QCOMPARE(r->cuantos(), qsizetype(600));
        // hechos() counts the cards built so far and cuantos() the DJs known: 600 known against
        // fewer than 200 built is what shows that the grid is lazy.
        QTRY_VERIFY(r->rejilla()->hechos() > 0);
        const qsizetype antes = r->rejilla()->hechos();
        QVERIFY2(antes < 200, qPrintable(QString::number(antes)));
        QVERIFY(r->columnas() >= 4);
        // Under load the page may not have its full height yet when the first cards are there.
        QScrollBar* barra = v->verticalScrollBar();
        QTRY_VERIFY(barra->maximum() > 0);
        // Jumps straight to the end. The cards there get built but those passed over do not, so
        // the count grows and still stays under 600.
        barra->setValue(barra->maximum());
        QTRY_VERIFY(r->rejilla()->hechos() > antes);
        QVERIFY(r->rejilla()->hechos() < 600);
        auto* ultima = qobject_cast<TarjetaDJMini*>(r->rejilla()->item(599));
        // The single = assigns: each retry looks item 599 up again, and the cast stays null until
        // a real card is there. The pointer is then the one used below.
        QTRY_VERIFY(ultima = qobject_cast<TarjetaDJMini*>(r->rejilla()->item(599)));
        QCOMPARE(ultima->dj().slug, QStringLiteral("dj600"));
        captura(*v, QStringLiteral("areadjs-rejilla.png"));
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so its moc output has
// to be included after it.
VRLN_TEST_MAIN(TstVistaAreaDJs)
#include "tst_vistaareadjs.moc"
