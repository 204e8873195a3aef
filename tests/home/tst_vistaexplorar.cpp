/*
 * Runs the browse screen as a real widget against a local fake service and checks what it asks
 * for, what it draws and where a click leads. The tests put JSON answers in a table keyed by the
 * requested "tipo", build the view, wait for its loading to end and then compare the cards, the
 * labels and the recorded requests. Preferences and navigation come from a bank of objects rebuilt
 * for each test, so a tab or answer that differs from the defaults must be set before the step
 * that requests it. One data-driven test skips the widget and calls the static functions that
 * group months and weeks by year.
 */
#include "app/claves.h"
#include "base/turnos.h"
#include "home/vistas/rejillagrupos.h"
#include "home/vistas/vistaexplorar.h"
#include "pantallas_explorar.h"
#include "support/banco_catalogo.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/menus.h"
#include "support/servicio_falso.h"
#include "ui/apariencia.h"
#include "ui/instalar.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QString kExplorar = QStringLiteral("/wp-json/vrln/v1/app/explorar");

// Builds the service's answer from id and name pairs, in the order given. The counts are filler:
// "cuantos" is fixed, and "nuevos" is 1 for an id of odd length and 0 for an even one, so "salsa"
// gets 1 and "t1" gets 0 and both cases get drawn.
QJsonObject lista(const QList<std::pair<QString, QString>>& grupos)
{
    QJsonArray a;
    for (const auto& [id, nombre] : grupos)
        a.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}, {QStringLiteral("cuantos"), 12345},
                             {QStringLiteral("nuevos"), id.size() % 2}});
    return QJsonObject{{QStringLiteral("lista"), a}};
}

// Finds a card by its exact text among the grids now shown, and gives null when none has it. The
// tests click the result without checking it, so they call this after the load has ended.
BotonTarjeta* tarjeta(QWidget& w, const QString& nombre)
{
    for (RejillaGrupos* g : prueba::mostrados<RejillaGrupos>(w))
        for (BotonTarjeta* b : g->botones())
            if (b->text() == nombre)
                return b;
    return nullptr;
}

QAbstractButton* pestana(QWidget& w, const QString& texto)
{
    return prueba::botonMostrado(w, texto);
}

} // namespace

// The browse screen against the fake service: each tab's groups, the dates as years with the newest
// month's weeks, the empty text, and answers a change of tab overtook.
class TstVistaExplorar : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // The bank is built after this home directory and destroyed before it; init() and cleanup()
    // keep that order.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_b;
    // The answers by "tipo"; `retener` holds every answer while set.
    QHash<QString, QJsonObject> m_respuestas;
    bool m_retener = false;

    // Builds the view on the bank's catalogue, navigation and preferences. A test that wants
    // another first tab must store the preference before calling this.
    std::unique_ptr<VistaExplorar> mostrar()
    {
        auto v = std::make_unique<VistaExplorar>(m_b->cat, m_b->nav, m_b->nucleo.preferencias);
        v->resize(900, 900);
        v->show();
        return v;
    }
    // The "tipo" of each request received since init(), in order of arrival. Comparing the whole
    // list also proves that no extra request was sent.
    QStringList tipos() const
    {
        QStringList r;
        for (const PeticionRecibida& p : m_servicio.recibidasEn(kExplorar))
            r << p.campo(QStringLiteral("tipo"));
        return r;
    }

private Q_SLOTS:
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        QVERIFY(prueba::arrancarServicio(m_servicio));
        // The route is set once for the whole run, but the lambda reads the table and the hold
        // flag when a request arrives, so a test can change both at any time. A "tipo" missing
        // from the table is answered with an empty object.
        m_servicio.ruta(QStringLiteral("POST"), kExplorar, [this](const PeticionRecibida& p) {
            RespuestaFalsa r = RespuestaFalsa::json(m_respuestas.value(p.campo(QStringLiteral("tipo"))));
            r.retener = m_retener;
            return r;
        });
    }

    // The service's address is set before the bank is built, and the record of requests is cleared
    // last, so that tipos() begins empty for the test. The table is refilled here because a test
    // may have replaced its entries.
    void init()
    {
        prueba::apuntar(m_servicio.url());
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoCatalogo>();
        partes::interfaz::instalar(m_b->nucleo.programa);
        m_respuestas.clear();
        m_respuestas.insert(QStringLiteral("generos"), lista({{QStringLiteral("reggaeton"), QStringLiteral("Reggaetón")},
                                                              {QStringLiteral("salsa"), QStringLiteral("Salsa")},
                                                              {QStringLiteral("house"), QStringLiteral("House")}}));
        m_respuestas.insert(QStringLiteral("tiendas"), lista({{QStringLiteral("t1"), QStringLiteral("Tienda Uno")}}));
        m_retener = false;
        m_servicio.olvidarRecibidas();
    }

    // Held answers are let go first, since a held request would keep its turn. Once all four turns
    // are free, no request is under way and the bank can be destroyed, then the home directory
    // under it.
    void cleanup()
    {
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
        m_hogar.reset();
    }

    // With no stored tab the view must choose the genres by itself, which the first check makes
    // sure of. Loading is already on when mostrar() returns, so waiting for it to end cannot pass
    // before the load has begun.
    void primeraVisitaMuestraLosGeneros()
    {
        QVERIFY(!m_b->nucleo.preferencias.contiene(claves::explorarTab));
        auto v = mostrar();
        QVERIFY(v->cargando());
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(tipos(), QStringList{QStringLiteral("generos")});
        QCOMPARE(prueba::tarjetas(*v), (QStringList{QStringLiteral("Reggaetón"), QStringLiteral("Salsa"), QStringLiteral("House")}));
        QVERIFY(!prueba::etiquetas(*v).contains(QStringLiteral("Nada por aquí todavía.")));
        prueba::captura(*v, QStringLiteral("explorar-generos.png"));

        tarjeta(*v, QStringLiteral("Salsa"))->click();
        QVERIFY(m_b->nav.seccion());
        // The tab asks for "generos", but the card opens a filter on the field "genero", with the
        // group's id as its value and its name as the title.
        QCOMPARE(*m_b->nav.seccion(), Seccion::filtro(Filtro(QStringLiteral("genero"), QStringLiteral("salsa"), QStringLiteral("Salsa"))));
    }

    // A genre's name from the service stays whole as its card's text (what the keyboard and screen
    // readers get), "&" and all, and the card still opens that genre.
    void generosConAmpersand()
    {
        const QStringList nombres = prueba::nombresConAmpersand();
        m_respuestas.insert(QStringLiteral("generos"), lista({{QStringLiteral("g0"), nombres.at(0)},
                                                              {QStringLiteral("g1"), nombres.at(1)},
                                                              {QStringLiteral("g2"), nombres.at(2)}}));
        auto v = mostrar();
        QTRY_VERIFY(!v->cargando());
        // The card's text is turned into what a reader would see before the comparison, because a
        // button takes a plain "&" as the mark of a shortcut.
        QStringList vistas;
        for (const QString& t : prueba::tarjetas(*v))
            vistas << prueba::textoVisible(t);
        QCOMPARE(vistas, nombres);
        QAbstractButton* primera = prueba::mostrados<RejillaGrupos>(*v).constFirst()->botones().constFirst();
        QTest::mouseClick(primera, Qt::LeftButton);
        QCOMPARE(*m_b->nav.seccion(), Seccion::filtro(Filtro(QStringLiteral("genero"), QStringLiteral("g0"), nombres.at(0))));
    }

    // The stored tab decides the first request: "tiendas" is the one entry recorded, so the genres
    // were not loaded first.
    void unaTiendaAbreSuFiltro()
    {
        m_b->nucleo.preferencias.fijar(claves::explorarTab, QStringLiteral("tiendas"));
        auto v = mostrar();
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(tipos(), QStringList{QStringLiteral("tiendas")});
        QVERIFY(pestana(*v, QStringLiteral("Tiendas"))->isChecked());
        tarjeta(*v, QStringLiteral("Tienda Uno"))->click();
        QCOMPARE(*m_b->nav.seccion(), Seccion::filtro(Filtro(QStringLiteral("tienda"), QStringLiteral("t1"), QStringLiteral("Tienda Uno"))));
    }

    // The dates tab needs two answers, months and weeks, and it stores its choice as "meses". Here
    // the newest month is March 2026: its own card gives way to its two weeks, while February and
    // December stay as month cards.
    void porFechaLosAniosYLasSemanas()
    {
        m_respuestas.insert(QStringLiteral("meses"), lista({{QStringLiteral("2026-03"), QStringLiteral("Marzo 2026")},
                                                            {QStringLiteral("2026-02"), QStringLiteral("Febrero 2026")},
                                                            {QStringLiteral("2025-12"), QStringLiteral("Diciembre 2025")}}));
        m_respuestas.insert(QStringLiteral("semanas"), lista({{QStringLiteral("2026-03-1"), QStringLiteral("Semana 1")},
                                                              {QStringLiteral("2026-03-2"), QStringLiteral("Semana 2")}}));
        auto v = mostrar();
        QTRY_VERIFY(!v->cargando());
        pestana(*v, QStringLiteral("Por fecha"))->click();
        QCOMPARE(m_b->nucleo.preferencias.valor(claves::explorarTab), QStringLiteral("meses"));
        QTRY_VERIFY(!v->cargando());
        // The genres come from the first showing; the click adds one request for the months and
        // one for the weeks, in that order.
        QCOMPARE(tipos(), (QStringList{QStringLiteral("generos"), QStringLiteral("meses"), QStringLiteral("semanas")}));
        // The newest month shows as its weeks; every other month as a card under its year.
        QCOMPARE(prueba::tarjetas(*v), (QStringList{QStringLiteral("Semana 1"), QStringLiteral("Semana 2"), QStringLiteral("Febrero 2026"),
                                            QStringLiteral("Diciembre 2025")}));
        const QStringList textos = prueba::etiquetas(*v);
        QVERIFY(textos.indexOf(QStringLiteral("2026")) >= 0);
        QVERIFY(textos.indexOf(QStringLiteral("2026")) < textos.indexOf(QStringLiteral("2025")));
        prueba::captura(*v, QStringLiteral("explorar-fechas.png"));

        tarjeta(*v, QStringLiteral("Semana 2"))->click();
        // A week's own name does not say its month, so the filter's title joins both: "Semana 2"
        // and "Marzo 2026".
        QCOMPARE(*m_b->nav.seccion(), Seccion::filtro(Filtro(QStringLiteral("semana"), QStringLiteral("2026-03-2"),
                                                             QStringLiteral("Semana 2 · Marzo 2026"))));
        tarjeta(*v, QStringLiteral("Diciembre 2025"))->click();
        QCOMPARE(*m_b->nav.seccion(), Seccion::filtro(Filtro(QStringLiteral("mes"), QStringLiteral("2025-12"),
                                                             QStringLiteral("Diciembre 2025"))));
    }

    void anios_data()
    {
        QTest::addColumn<QStringList>("meses");
        QTest::addColumn<QStringList>("semanas");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<QString>("nombreSemana");
        // Each year as "year:week ids|month ids".
        QTest::newRow("sin semanas") << QStringList{QStringLiteral("2025-11"), QStringLiteral("2026-01")} << QStringList{}
                                     << QStringList{QStringLiteral("2026:|2026-01"), QStringLiteral("2025:|2025-11")}
                                     << QString();
        // The only month listed is 2025-12, yet the week's id begins with 2026-01. The year 2026
        // must still appear, with its week and nothing after the bar, and the week's name stands
        // alone because no listed month gives it a second part.
        QTest::newRow("el año del mes más nuevo sin tarjeta de mes")
            << QStringList{QStringLiteral("2025-12")} << QStringList{QStringLiteral("2026-01-1")}
            << QStringList{QStringLiteral("2026:2026-01-1|"), QStringLiteral("2025:|2025-12")} << QStringLiteral("N 2026-01-1");
        // The last week, 2026-02-1, makes 2026-02 the newest month, so that month loses its card.
        // 2026-01 keeps its card although one of the weeks belongs to it.
        QTest::newRow("el mes más nuevo es el de la última semana")
            << QStringList{QStringLiteral("2026-02"), QStringLiteral("2026-01")}
            << QStringList{QStringLiteral("2026-01-4"), QStringLiteral("2026-02-1")}
            << QStringList{QStringLiteral("2026:2026-01-4 2026-02-1|2026-01")} << QStringLiteral("N 2026-02-1 · N 2026-02");
    }

    // Checks the grouping without a screen. Ids become groups named "N " plus the id, and each
    // resulting year is flattened to one string, so the order of years, weeks and months is
    // compared at once.
    void anios()
    {
        QFETCH(QStringList, meses);
        QFETCH(QStringList, semanas);
        QFETCH(QStringList, esperado);
        QFETCH(QString, nombreSemana);
        const auto grupos = [](const QStringList& ids) {
            QList<GrupoExplorar> r;
            for (const QString& id : ids)
                r.append({id, QStringLiteral("N ") + id, 1, 0});
            return r;
        };
        const QList<GrupoExplorar> lista = grupos(meses);
        const QList<GrupoExplorar> sem = grupos(semanas);
        QStringList visto;
        for (const VistaExplorar::Anio& a : VistaExplorar::anios(lista, sem)) {
            QStringList s;
            QStringList m;
            for (const GrupoExplorar& g : a.semanas)
                s << g.id;
            for (const GrupoExplorar& g : a.meses)
                m << g.id;
            // For the year 2026 with weeks 2026-01-4 and 2026-02-1 and month 2026-01 this gives
            // "2026:2026-01-4 2026-02-1|2026-01".
            visto << a.anio + u':' + s.join(u' ') + u'|' + m.join(u' ');
        }
        QCOMPARE(visto, esperado);
        // The row without weeks has no last one to name, and last() must not be called on an empty
        // list.
        if (!sem.isEmpty())
            QCOMPARE(VistaExplorar::nombreSemana(sem.last(), lista, sem), nombreSemana);
    }

    void sinGruposDiceQueNoHayNada()
    {
        // The answer has no "lista" at all, which must read as no groups.
        m_respuestas.insert(QStringLiteral("generos"), QJsonObject{});
        auto v = mostrar();
        QTRY_VERIFY(!v->cargando());
        QVERIFY(prueba::etiquetas(*v).contains(QStringLiteral("Nada por aquí todavía.")));
        QVERIFY(prueba::tarjetas(*v).isEmpty());
        prueba::captura(*v, QStringLiteral("explorar-vacia.png"));
        // Dates with neither months nor weeks say the same.
        pestana(*v, QStringLiteral("Por fecha"))->click();
        // Three requests are the genres, the months and the weeks. Waiting for the count first
        // makes sure that both date requests have gone out before the end of loading is awaited.
        QTRY_COMPARE(tipos().size(), 3);
        QTRY_VERIFY(!v->cargando());
        QVERIFY(prueba::etiquetas(*v).contains(QStringLiteral("Nada por aquí todavía.")));
    }

    // Both answers are held, so the test decides the order in which they arrive: the genres asked
    // for first, then the shops. The late genres must neither fill the list nor end the loading
    // that belongs to the shops.
    void laPestanaMasNuevaGana()
    {
        m_retener = true;
        auto v = mostrar();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        pestana(*v, QStringLiteral("Tiendas"))->click();
        QTRY_COMPARE(m_servicio.retenidas(), 2);
        // The genres answer first: they belong to a tab no longer chosen.
        m_servicio.soltarRetenidas(1);
        // Nothing should change when the overtaken answer arrives, so there is no condition to
        // wait for; a fixed pause gives it time to be handled.
        QTest::qWait(100);
        QVERIFY(v->cargando());
        QVERIFY(v->lista().isEmpty());
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(prueba::tarjetas(*v), QStringList{QStringLiteral("Tienda Uno")});
        QCOMPARE(v->tab(), QStringLiteral("tiendas"));
    }
};

// The test class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included after it.
QTEST_MAIN(TstVistaExplorar)
#include "tst_vistaexplorar.moc"
