/*
 * Exercises three staff screens by showing them, clicking on them and reading back their widgets,
 * while a fake service supplies the JSON. Full replies come from the fixture builders, and the
 * data tables feed short JSON fragments with odd values. One service runs for the whole class, and
 * a new bench is built on it for each test run. Tests that load staff figures first call
 * personal(), then a loader that sets the reply, shows the view and waits for it to settle. The
 * loaders compare request counts before and after, so replies are set and counts read before a
 * view is made.
 */
#include "admin/admin.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/graficoadm.h"
#include "admin/vistas/tablaadm.h"
#include "admin/vistas/tarjetaadm.h"
#include "admin/vistas/vistaadmcrecimiento.h"
#include "admin/vistas/vistaadmdinero.h"
#include "admin/vistas/vistaadmsuscriptores.h"
#include "app/navegacion.h"
#include "support/captura.h"
#include "ui/apariencia.h"
#include "ui/textoplano.h"

#include "banco_admin.h"
#include "support/plazos.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Text that is not valid JSON, or whose top level is not an object, gives an empty object and no
// error. A typo in a literal therefore reaches the view as an empty reply.
QJsonObject objeto(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Decodes as UTF-8, which the accented texts in the fixtures need, such as "pago atrasado 3 días".
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// What the service sends on a normal day: a year of charges, three gateways, twenty charges.
QJsonObject dineroRealista()
{
    QJsonArray meses;
    const char* nombres[] = {"2024-04", "2024-05", "2024-06", "2024-07", "2024-08", "2024-09",
                             "2024-10", "2024-11", "2024-12", "2025-01", "2025-02", "2025-03"};
    // Totals rise by 310.5 a month except at index 7, "2024-11", which drops by 900: 3663 for
    // October is followed by 3073.5. The chart then has one bar shorter than the one before it.
    for (int i = 0; i < 12; ++i)
        meses.append(QJsonObject{{s("mes"), s(nombres[i])}, {s("total"), 1800.0 + 310.5 * i - (i == 7 ? 900 : 0)},
                                 {s("cobros"), 90 + 11 * i}, {s("djs"), 70 + 9 * i}});
    QJsonArray recientes;
    QJsonArray fallidos;
    const char* pasarelas[] = {"stripe", "paypal", ""};
    for (int i = 0; i < 20; ++i) {
        // The day counts down from 20 and wraps at index 19, so index 0 gives "2025-03-20
        // 10:20:05", index 18 gives "2025-03-02 18:20:05" and index 19 is back on day 20. The hour
        // stays within 10 to 19 and the minute within 20 to 25.
        const QString fecha = QStringLiteral("2025-03-%1 1%2:2%3:05").arg(20 - i % 19, 2, 10, QLatin1Char('0')).arg(i % 10).arg(i % 6);
        QJsonObject c{{s("fecha"), fecha}, {s("dj"), QStringLiteral("DJ Nocturno %1").arg(i)}, {s("total"), i % 3 ? 24.99 : 249.0},
                      {s("pasarela"), s(pasarelas[i % 3])}, {s("nivel"), i % 3 ? s("mensual") : s("anual")}, {s("user_id"), 800 + i}};
        recientes.append(c);
        // The first six charges also go to the failed list. The object was already appended to
        // "recientes" by value, so the e-mail and status added here show up in "fallidos" alone.
        if (i < 6) {
            c.insert(s("email"), QStringLiteral("dj%1@correo.example").arg(i));
            c.insert(s("estado"), i % 2 ? s("fallido") : s("devuelto"));
            fallidos.append(c);
        }
    }
    // One "djs" is sent as text, "87", among numbers, and one gateway has an empty name, so the
    // full reply also covers mixed types. Its three gateways are the three cards that
    // dineroAntesQueStripe() expects.
    return QJsonObject{{s("meses"), meses},
                       {s("por_pasarela"), QJsonArray{QJsonObject{{s("pasarela"), s("stripe")}, {s("djs"), 412}},
                                                      QJsonObject{{s("pasarela"), s("paypal")}, {s("djs"), s("87")}},
                                                      QJsonObject{{s("pasarela"), s("")}, {s("djs"), 5}}}},
                       {s("recientes"), recientes},
                       {s("fallidos"), fallidos},
                       {s("nota"), s("Los importes son brutos, antes de comisiones.")}};
}

// The summary agrees with the list: four failures, of which the even indexes 0 and 2 are
// "radar_block", matching "bloqueados_radar" 2. mitadesQueFallan() relies on "n" being 4 when it
// checks how the Stripe line starts.
QJsonObject stripeRealista()
{
    QJsonArray fallidos;
    for (int i = 0; i < 4; ++i)
        fallidos.append(QJsonObject{{s("fecha"), QStringLiteral("2025-03-0%1 14:22:05").arg(i + 1)},
                                    {s("dj"), QStringLiteral("DJ Radar %1").arg(i)},
                                    {s("email"), QStringLiteral("radar%1@correo.example").arg(i)},
                                    {s("total"), 24.99},
                                    {s("motivo"), i % 2 ? s("card_declined") : s("radar_block")},
                                    {s("pais"), i % 2 ? s("MX") : s("CO")},
                                    {s("user_id"), 900 + i}});
    return QJsonObject{{s("n"), 4}, {s("bloqueados_radar"), 2}, {s("nota"), s("Datos de Stripe en vivo.")}, {s("fallidos"), fallidos}};
}

// Builds three lists of five members each. The numbers in "cuentas" are deliberately separate
// figures, 120 against a list of 5 for "al_dia", so a card filled from the list length would show
// the wrong value.
QJsonObject suscriptoresRealista()
{
    QJsonObject listas;
    const char* grupos[] = {"impago", "cancelo", "al_dia"};
    for (int g = 0; g < 3; ++g) {
        QJsonArray lista;
        for (int i = 0; i < 5; ++i) {
            // Ids run in tens by group: 500 to 504, 510 to 514 and 520 to 524, so no two members
            // share one.
            QJsonObject m{{s("id"), 500 + 10 * g + i},
                          {s("nombre"), QStringLiteral("DJ %1-%2").arg(s(grupos[g])).arg(i)},
                          {s("email"), QStringLiteral("%1%2@correo.example").arg(s(grupos[g])).arg(i)},
                          {s("nivel"), i % 2 ? s("mensual") : s("anual")},
                          {s("ultimo_cobro"), QStringLiteral("2025-0%1-01 14:22:05").arg(i + 1)}};
            // The extra field depends on the group: a reason for "impago", an end date from
            // 2025-04-10 to 2025-04-14 for "cancelo", and nothing more for "al_dia".
            if (g == 0)
                m.insert(s("motivo"), i % 2 ? s("tarjeta rechazada") : s("pago atrasado 3 días"));
            if (g == 1)
                m.insert(s("vence"), QStringLiteral("2025-04-%1").arg(10 + i));
            lista.append(m);
        }
        listas.insert(s(grupos[g]), lista);
    }
    return QJsonObject{{s("explica"), s("Cuenta solo a quien pagó en los últimos 35 días.")},
                       {s("mrr_real"), 1234.5},
                       {s("cuentas"), QJsonObject{{s("al_dia"), 120}, {s("impago"), 7}, {s("cancelo"), s("3")}, {s("pase"), 15}}},
                       {s("listas"), listas}};
}

// Fourteen months, one of them empty, so thirteen bars are left to draw; capturas() checks that
// number.
QJsonObject crecimientoRealista()
{
    QJsonArray meses;
    for (int i = 0; i < 14; ++i) {
        // The month is shifted by one so that the series crosses a year: index 0 is "2024-02",
        // index 10 is "2024-12", index 11 is "2025-01" and index 13 is "2025-03".
        const QString mes = QStringLiteral("%1-%2").arg(2024 + (i + 1) / 12).arg((i + 1) % 12 + 1, 2, 10, QLatin1Char('0'));
        if (i == 3) {
            // A month with nothing at all: left out.
            meses.append(QJsonObject{{s("mes"), mes}, {s("pagando"), 0}, {s("registros"), 0}});
            continue;
        }
        // "neto" is kept equal to "nuevos" minus "perdidos": at index 4 that is 15 - 4 = 11.
        // Income is the paying count times 24.99.
        meses.append(QJsonObject{{s("mes"), mes}, {s("pagando"), 40 + 12 * i}, {s("nuevos"), 15 + i % 4},
                                 {s("perdidos"), i % 5}, {s("neto"), 15 + i % 4 - i % 5},
                                 {s("ingresos"), (40 + 12 * i) * 24.99}, {s("registros"), 60 + 3 * i}});
    }
    QJsonArray semanas;
    // The start day comes from the index modulo 4, giving 03, 10, 17 and 24, and then 03 and 10
    // again for the last two weeks.
    for (int i = 0; i < 6; ++i)
        semanas.append(QJsonObject{{s("desde"), QStringLiteral("2025-02-%1").arg(3 + 7 * (i % 4), 2, 10, QLatin1Char('0'))},
                                   {s("n"), 10 + i}});
    return QJsonObject{{s("meses"), meses}, {s("registros_semana"), semanas}, {s("nota"), s("Pagando: con un cobro en los últimos 35 días.")}};
}

// Reads one column from top to bottom, in the order the table shows its rows. A row too short for
// the column gives an empty string instead of an out-of-range access.
QStringList columna(const TablaAdm* t, int c)
{
    QStringList r;
    for (const QStringList& f : t->filas())
        r << f.value(c);
    return r;
}

// Sends a real click to the middle of the row's first cell. It goes to the viewport because item
// views take mouse input there and visualRect() uses its coordinates. The view must already be
// shown and laid out, with the row in sight.
void tocarFila(TablaAdm* t, int fila)
{
    QAbstractItemModel* m = t->vista()->model();
    QTest::mouseClick(t->vista()->viewport(), Qt::LeftButton, {}, t->vista()->visualRect(m->index(fila, 0)).center());
}

} // namespace

// The money, subscribers and growth screens offscreen on the fake service: what each reply shows,
// the order of the two payment reports, where rows and cards lead, what a failed load keeps, and
// that only staff get anything.
class TstAdminDinero : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Holds the account, navigation and fake replies for one test run. It is declared after
    // m_servicio, on which it is built, so it is destroyed first. Views keep to the test's own
    // scope and are gone before cleanup() resets it.
    std::unique_ptr<BancoAdmin> m_b;

    // Runs the staff check, then waits for the one "resumen" request that comes with it. That
    // request is thus already counted when a view starts to ask for its own routes.
    void personal()
    {
        QVERIFY(m_b->comprobar());
        QVERIFY(m_b->adm.esAdmin());
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("resumen")), 1);
    }

    // Shows the view and hands it back. Being shown matters because isVisible() is false for a
    // child of a hidden window, and the tall size leaves room for the rows and cards that the
    // tests click.
    template <class V>
    static std::unique_ptr<V> mostrar(std::unique_ptr<V> v)
    {
        v->resize(900, 1400);
        v->show();
        return v;
    }

    // Loads the money screen with both replies in place; without a second argument "stripe"
    // answers an empty object. Returns null on a timeout, since QVERIFY cannot be used in a
    // function that returns a value; callers check the pointer themselves.
    std::unique_ptr<VistaAdmDinero> dinero(const QJsonObject& r, const QJsonObject& st = {})
    {
        m_b->falso.responder(QStringLiteral("dinero"), RespuestaFalsa::json(r));
        m_b->falso.responder(QStringLiteral("stripe"), RespuestaFalsa::json(st));
        // Counting from here, and not from zero, lets a test call the loader again on the same
        // bench. The count has to be read before the view exists, or its request could already be
        // included.
        const int antes = m_b->cuantas(QStringLiteral("stripe"));
        auto v = mostrar(std::make_unique<VistaAdmDinero>(m_b->adm, m_b->nucleo.nav));
        // Waiting for "stripe" is enough to cover both halves, because it is asked second. The
        // cargando() check then waits for its reply to be handled, not just for the request to
        // arrive.
        if (!QTest::qWaitFor([&] { return m_b->cuantas(QStringLiteral("stripe")) == antes + 1 && !v->cargando(); }, prueba::kPlazoCuelgue))
            return nullptr;
        return v;
    }

    // The wait for views with a single route. `antes` is the request count taken before the view
    // was made; the request must have arrived and the load must have ended, or the result is false
    // after the time limit.
    template <class V>
    bool esperar(V& v, const QString& ruta, int antes)
    {
        return QTest::qWaitFor([&] { return m_b->cuantas(ruta) == antes + 1 && !v.carga().cargando(); }, prueba::kPlazoCuelgue);
    }

    // Same steps as dinero(): set the reply, take the count, show the view, wait. The view is
    // handed over once it has settled, and on a timeout it is destroyed here and null comes back.
    std::unique_ptr<VistaAdmSuscriptores> suscriptores(const QJsonObject& r)
    {
        m_b->falso.responder(QStringLiteral("suscriptores"), RespuestaFalsa::json(r));
        const int antes = m_b->cuantas(QStringLiteral("suscriptores"));
        auto v = mostrar(std::make_unique<VistaAdmSuscriptores>(m_b->adm, m_b->nucleo.nav));
        return esperar(*v, QStringLiteral("suscriptores"), antes) ? std::move(v) : nullptr;
    }

    // Sets the "crecimiento" reply and waits like suscriptores(), but this view is built from the
    // staff object alone, with no navigation.
    std::unique_ptr<VistaAdmCrecimiento> crecimiento(const QJsonObject& r)
    {
        m_b->falso.responder(QStringLiteral("crecimiento"), RespuestaFalsa::json(r));
        const int antes = m_b->cuantas(QStringLiteral("crecimiento"));
        auto v = mostrar(std::make_unique<VistaAdmCrecimiento>(m_b->adm));
        return esperar(*v, QStringLiteral("crecimiento"), antes) ? std::move(v) : nullptr;
    }


private Q_SLOTS:
    // Runs once before the first test. Starting the service here lets the benches share it, and
    // the appearance is set on the application before a view is created.
    void initTestCase()
    {
        QVERIFY(prueba::arrancarServicio(m_servicio));
        aplicarAparienciaOscura(*qApp);
    }
    // Qt Test calls this before each test and each data row, so request counts, replies and
    // navigation start afresh. The bench must have read its state and be signed in before the test
    // body runs.
    void init()
    {
        m_b = std::make_unique<BancoAdmin>(m_servicio);
        QVERIFY(m_b->leida && m_b->cuenta.dentro());
    }
    // Finishes pending requests before dropping the bench, so that none of them reaches into the
    // next run through the shared service.
    void cleanup()
    {
        QVERIFY(m_b->terminarPendientes());
        m_b.reset();
    }

    // The heights follow 4 + 140 × proportion, with the proportion kept between 0 and 1: 0.5 gives
    // 74, -0.5 gives 4 and 3.0 gives 144. NaN has its own row because it compares false with both
    // bounds, so a plain clamp would let it through.
    void alturasDeBarra_data()
    {
        QTest::addColumn<double>("proporcion");
        QTest::addColumn<int>("alto");
        QTest::newRow("entera") << 1.0 << 144;
        QTest::newRow("mitad") << 0.5 << 74;
        QTest::newRow("cero") << 0.0 << 4;
        QTest::newRow("negativa") << -0.5 << 4;
        QTest::newRow("por encima") << 3.0 << 144;
        QTest::newRow("no es un número") << std::nan("") << 4;
    }
    void alturasDeBarra()
    {
        QFETCH(double, proporcion);
        QFETCH(int, alto);
        QCOMPARE(GraficoAdm::altoPara(proporcion), alto);
    }

    // "dinero" first; "stripe" only once it answered, with the first half already on screen; no
    // loading bar meanwhile.
    void dineroAntesQueStripe()
    {
        personal();
        RespuestaFalsa d = RespuestaFalsa::json(dineroRealista());
        // The reply is held back by the service until soltarRetenidas(), which freezes the screen
        // between the request and the answer so that the state in the middle can be checked.
        d.retener = true;
        m_b->falso.encolar(QStringLiteral("dinero"), d);
        RespuestaFalsa st = RespuestaFalsa::json(stripeRealista());
        st.retener = true;
        m_b->falso.encolar(QStringLiteral("stripe"), st);
        auto v = mostrar(std::make_unique<VistaAdmDinero>(m_b->adm, m_b->nucleo.nav));
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // The held count shows that "dinero" has arrived. The short pause then gives a "stripe"
        // request sent too early the time to turn up in the list checked next.
        QTest::qWait(50);
        // This list leaves out "resumen", which personal() has already seen asked; only the routes
        // of the screen itself are compared.
        QTRY_COMPARE(m_b->pedidasDePantalla(), QStringList{QStringLiteral("dinero")});
        QVERIFY(!v->indicador()->isVisible());
        QCOMPARE(v->grafico()->cuantas(), 0);
        QVERIFY(v->tablaRecientes()->vacia());

        m_servicio.soltarRetenidas();
        // Lets the first reply go and waits for the second request. That one is held by its own
        // flag, which is why the first half can be checked now while cargando() is still true.
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("stripe")), 1);
        QTRY_COMPARE(v->grafico()->cuantas(), 12);
        QCOMPARE(v->tarjetas().size(), 3);
        QVERIFY(v->tablaStripe()->vacia());
        QVERIFY(v->cargando());
        QVERIFY(!v->indicador()->isVisible());
        // A second release is needed: the earlier call freed the "dinero" reply, before "stripe"
        // had been asked.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(v->tablaStripe()->filas().size(), 4);
        QCOMPARE(m_b->pedidasDePantalla(), (QStringList{QStringLiteral("dinero"), QStringLiteral("stripe")}));

        // The minute tick does not reload it; "Actualizar" does, both halves in order.
        m_b->minutos(2);
        QCOMPARE(m_b->pedidasDePantalla().size(), 2);
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_COMPARE(m_b->pedidasDePantalla().size(), 4);
        // Skips the two requests of the first load, leaving the pair that the button caused.
        QCOMPARE(m_b->pedidasDePantalla().mid(2), (QStringList{QStringLiteral("dinero"), QStringLiteral("stripe")}));
    }

    // Bars are scaled to the largest month: with 100, 50 and 0 the proportions are 1, 0.5 and 0,
    // which give 144, 74 and 4. Numbers sent as text count, while an unreadable total counts as
    // zero. Refund months keep their sign in the label, "$-80.00", but get the lowest bar.
    void graficoDelDinero_data()
    {
        QTest::addColumn<QByteArray>("meses");
        QTest::addColumn<QList<int>>("altos");
        QTest::addColumn<QStringList>("valores");
        QTest::newRow("100, 50, 0") << QByteArray(R"([{"mes":"ene","total":100},{"mes":"feb","total":50},{"mes":"mar","total":0}])")
                                    << QList<int>{144, 74, 4} << QStringList{u"$100.00"_s, u"$50.00"_s, u"$0.00"_s};
        QTest::newRow("un mes de devoluciones") << QByteArray(R"([{"total":"200"},{"total":-80}])") << QList<int>{144, 4}
                                                << QStringList{u"$200.00"_s, u"$-80.00"_s};
        // With no month above zero there is no largest value to divide by, and the bars stay at
        // the minimum of 4 instead of filling the chart.
        QTest::newRow("todo en cero") << QByteArray(R"([{"total":0},{"total":0}])") << QList<int>{4, 4}
                                      << QStringList{u"$0.00"_s, u"$0.00"_s};
        QTest::newRow("todo negativo") << QByteArray(R"([{"total":-10},{"total":-40}])") << QList<int>{4, 4}
                                       << QStringList{u"$-10.00"_s, u"$-40.00"_s};
        QTest::newRow("total ilegible") << QByteArray(R"([{"total":"mucho"},{"total":30},{"total":[1]}])") << QList<int>{4, 144, 4}
                                        << QStringList{u"$0.00"_s, u"$30.00"_s, u"$0.00"_s};
        QTest::newRow("sin meses") << QByteArray("[]") << QList<int>{} << QStringList{};
        // An object in place of the list is treated like an empty list: no bars and no labels.
        QTest::newRow("meses no es lista") << QByteArray(R"({"total":5})") << QList<int>{} << QStringList{};
    }
    void graficoDelDinero()
    {
        QFETCH(QByteArray, meses);
        QFETCH(QList<int>, altos);
        QFETCH(QStringList, valores);
        personal();
        auto v = dinero(objeto("{\"meses\":" + meses + "}"));
        QVERIFY(v);
        QCOMPARE(v->grafico()->altos(), altos);
        QCOMPARE(v->grafico()->valores(), valores);
        // The height is the same for each data row, including those without months, so the chart
        // takes up its space even when it has nothing to draw.
        QCOMPARE(v->grafico()->height(), GraficoAdm::kAlto);
    }

    // Missing counts leave gaps in the tooltip instead of zeros, hence the text " cobros ·  DJs"
    // for the second month. The label with tags must come back exactly as it was sent.
    void ayudaYEtiquetasDelGrafico()
    {
        personal();
        auto v = dinero(objeto(R"({"meses":[{"mes":"2025-01","total":10,"cobros":12,"djs":"9"},{"mes":"<b>feb</b>","total":5}]})"));
        QVERIFY(v);
        QCOMPARE(v->grafico()->etiquetas(), (QStringList{u"2025-01"_s, u"<b>feb</b>"_s}));
        QCOMPARE(v->grafico()->columna(0)->toolTip(), QStringLiteral("12 cobros · 9 DJs"));
        QCOMPARE(v->grafico()->columna(1)->toolTip(), QStringLiteral(" cobros ·  DJs"));
        // The first month stands on the left.
        QTRY_VERIFY(v->grafico()->columna(0)->x() < v->grafico()->columna(1)->x());
        // Measures from the right edge of the first column to the left edge of the second, so the
        // result is the gap alone, without the column's width.
        QCOMPARE(v->grafico()->columna(1)->x() - (v->grafico()->columna(0)->x() + v->grafico()->columna(0)->width()),
                 GraficoAdm::kEspacio);
    }

    // An empty gateway name and a missing one both become "(sin pasarela)", and each keeps its own
    // card. A null count leaves the value blank, and 3.0 is written "3".
    void tarjetasDePasarela()
    {
        personal();
        auto v = dinero(objeto(R"({"por_pasarela":[{"pasarela":"stripe","djs":412},{"pasarela":"","djs":"5"},{"djs":null},
          {"pasarela":"paypal","djs":3.0}]})"));
        QVERIFY(v);
        QCOMPARE(v->tarjetas().size(), 4);
        const QStringList titulos{u"stripe"_s, u"(sin pasarela)"_s, u"(sin pasarela)"_s, u"paypal"_s};
        const QStringList valores{u"412"_s, u"5"_s, u""_s, u"3"_s};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(v->tarjetas().at(i)->titulo(), titulos.at(i));
            QCOMPARE(v->tarjetas().at(i)->valor(), valores.at(i));
            QCOMPARE(v->tarjetas().at(i)->sub(), QStringLiteral("DJs pagando (45 días)"));
            QVERIFY(!v->tarjetas().at(i)->tocable());
        }
        // A new reply replaces the cards, not adds to them.
        m_b->falso.responder(QStringLiteral("dinero"), RespuestaFalsa::json(objeto(R"({"por_pasarela":[{"pasarela":"x","djs":1}]})")));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_COMPARE(v->tarjetas().size(), 1);
        // tarjetas() could have the right size while the old widgets stayed in the window, so the
        // children of the view are counted as well.
        QCOMPARE(v->findChildren<TarjetaAdm*>().size(), 1);
    }

    // Follows each field from the reply to its cell. Money gets two decimals even when sent as
    // text, so "24.5" becomes "$24.50", and the note keeps its outer spaces and its tags because
    // it is shown as plain text.
    void tablasDelDinero()
    {
        personal();
        auto v = dinero(objeto(R"({"recientes":[{"fecha":"2025-03-01 14:22:05","dj":"Ana","total":"24.5","pasarela":"stripe","nivel":"mensual"}],
          "fallidos":[{"fecha":"2025-03-02 09:00:59","dj":"Bea","email":"bea@x","total":-12,"estado":"devuelto","pasarela":"paypal"}],
          "nota":"  brutos <b>sin</b> comisiones "})"),
                        objeto(R"({"n":3,"bloqueados_radar":"1","nota":"ojo","fallidos":[{"fecha":"2025-03-01 14:22:05","dj":"Cata",
          "email":"c@x","total":9,"motivo":"card_declined","pais":"MX"}]})"));
        QVERIFY(v);
        QCOMPARE(v->tablaRecientes()->columnas(), (QStringList{u"Fecha"_s, u"DJ"_s, u"Total"_s, u"Pasarela"_s, u"Nivel"_s}));
        // Dates in this table and the next are cut at the minute: "14:22:05" is shown as "14:22".
        QCOMPARE(v->tablaRecientes()->filas(), (TablaAdm::Filas{{u"2025-03-01 14:22"_s, u"Ana"_s, u"$24.50"_s, u"stripe"_s, u"mensual"_s}}));
        QCOMPARE(v->tablaFallidos()->columnas(), (QStringList{u"Fecha"_s, u"DJ"_s, u"Correo"_s, u"Total"_s, u"Estado"_s, u"Pasarela"_s}));
        QCOMPARE(v->tablaFallidos()->filas(),
                 (TablaAdm::Filas{{u"2025-03-02 09:00"_s, u"Bea"_s, u"bea@x"_s, u"$-12.00"_s, u"devuelto"_s, u"paypal"_s}}));
        QCOMPARE(v->tablaStripe()->columnas(), (QStringList{u"Fecha"_s, u"DJ"_s, u"Correo"_s, u"Total"_s, u"Motivo"_s, u"País"_s}));
        // Unlike the two tables above, this one shows the date whole, seconds included.
        QCOMPARE(v->tablaStripe()->filas(), (TablaAdm::Filas{{u"2025-03-01 14:22:05"_s, u"Cata"_s, u"c@x"_s, u"$9.00"_s, u"card_declined"_s, u"MX"_s}}));
        QCOMPARE(v->nota()->text(), QStringLiteral("  brutos <b>sin</b> comisiones "));
        QCOMPARE(v->nota()->textFormat(), Qt::PlainText);
        // The reply says "n" is 3 but lists one charge, which pins the number to "n" and not to
        // the row count. The service's own note follows after the full stop.
        QCOMPARE(v->lineaStripe()->text(), QStringLiteral("3 cobros fallidos · 1 bloqueados por Stripe. ojo"));
        QCOMPARE(v->cabecera()->titulo(), QStringLiteral("Dinero"));
        QCOMPARE(v->cabecera()->sub(), QStringLiteral("Solo para ver: desde aquí no se mueve dinero."));
    }

    // A row of any of the three tables opens whoever paid that charge.
    void filasDelDineroAbren_data()
    {
        QTest::addColumn<int>("tabla");
        QTest::addColumn<QByteArray>("userId");
        QTest::addColumn<qint64>("id");
        // Runs the same four id forms on each table, twelve data rows in all; the table number is
        // part of the tag to keep the tags distinct.
        for (int t = 0; t < 3; ++t) {
            const QByteArray n = QByteArray::number(t);
            QTest::newRow(QByteArray("número " + n).constData()) << t << QByteArray("812") << qint64(812);
            QTest::newRow(QByteArray("texto " + n).constData()) << t << QByteArray("\"42\"") << qint64(42);
            // An id has to be a whole number. "4.2" is not rounded down to 4, which would be
            // another member's account; it gives 0.
            QTest::newRow(QByteArray("decimal " + n).constData()) << t << QByteArray("\"4.2\"") << qint64(0);
            QTest::newRow(QByteArray("nulo " + n).constData()) << t << QByteArray("null") << qint64(0);
        }
    }
    void filasDelDineroAbren()
    {
        QFETCH(int, tabla);
        QFETCH(QByteArray, userId);
        QFETCH(qint64, id);
        personal();
        // The second row is the one tapped; the first belongs to someone else.
        const QByteArray filas = "[{\"user_id\":7},{\"dj\":\"x\",\"user_id\":" + userId + "}]";
        const QByteArray sinId = "[{\"user_id\":7},{\"dj\":\"x\"}]";
        // For "null" the key is left out altogether, so that data row covers a charge with no
        // "user_id", not one holding a JSON null.
        const QByteArray lista = userId == "null" ? sinId : filas;
        // Only the table under test receives rows, and the other two get empty lists, so the
        // navigation can only come from the tapped table.
        auto v = dinero(objeto("{\"recientes\":" + (tabla == 0 ? lista : QByteArray("[]")) + ",\"fallidos\":" + (tabla == 1 ? lista : QByteArray("[]")) + "}"),
                        objeto("{\"fallidos\":" + (tabla == 2 ? lista : QByteArray("[]")) + "}"));
        QVERIFY(v);
        TablaAdm* t = QList<TablaAdm*>{v->tablaRecientes(), v->tablaFallidos(), v->tablaStripe()}.at(tabla);
        QCOMPARE(t->filas().size(), 2);
        tocarFila(t, 1);
        // Section 7 here would mean that the first row's owner was opened. Ids that cannot be read
        // lead to the section with id 0.
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::adminDJ(id)));
    }

    // Each half fails on its own: the other still loads, the failed one keeps what it showed, and
    // the line under the header says why.
    void mitadesQueFallan_data()
    {
        QTest::addColumn<int>("estadoDinero");
        QTest::addColumn<int>("estadoStripe");
        QTest::addColumn<QString>("linea");
        QTest::newRow("falla dinero") << 500 << 200 << "No se pudo actualizar (error 500).";
        QTest::newRow("falla stripe") << 200 << 502 << "No se pudo actualizar (error 502).";
        // When both halves fail, both reasons are shown, one per line, with "dinero" first.
        QTest::newRow("fallan las dos") << 500 << 502 << "No se pudo actualizar (error 500).\nNo se pudo actualizar (error 502).";
    }
    void mitadesQueFallan()
    {
        QFETCH(int, estadoDinero);
        QFETCH(int, estadoStripe);
        QFETCH(QString, linea);
        personal();
        auto v = dinero(dineroRealista(), stripeRealista());
        QVERIFY(v);
        QVERIFY(!v->lineaFallo()->isVisible());
        const QJsonObject otroDinero = objeto(R"({"recientes":[{"dj":"nuevo"}],"nota":"otra"})");
        const QJsonObject otroStripe = objeto(R"({"n":1,"fallidos":[{"dj":"nuevo"}]})");
        // The body is valid JSON even when the status is an error. If a view read it regardless of
        // the status, the "nuevo" row would replace the old ones and the checks below would fail.
        m_b->falso.responder(QStringLiteral("dinero"), RespuestaFalsa::json(otroDinero, estadoDinero));
        m_b->falso.responder(QStringLiteral("stripe"), RespuestaFalsa::json(otroStripe, estadoStripe));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        // The second "stripe" request is expected for each data row, so a failed "dinero" must
        // still be followed by it.
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("stripe")), 2);
        QTRY_VERIFY(!v->cargando());
        QVERIFY(v->lineaFallo()->isVisible());
        QCOMPARE(v->lineaFallo()->text(), linea);
        if (estadoDinero == 200) {
            QCOMPARE(v->tablaRecientes()->filas().size(), 1);
            // The new reply has no "meses", and a good reply replaces the whole half: the twelve
            // old bars go, they are not carried over.
            QCOMPARE(v->grafico()->cuantas(), 0);
        } else {
            // After a failure the figures of the first load stay: twenty charges, twelve bars and
            // the first note.
            QCOMPARE(v->tablaRecientes()->filas().size(), 20);
            QCOMPARE(v->grafico()->cuantas(), 12);
            QCOMPARE(v->nota()->text(), QStringLiteral("Los importes son brutos, antes de comisiones."));
        }
        QCOMPARE(v->tablaStripe()->filas().size(), estadoStripe == 200 ? 1 : 4);
        // The line opens with "n", so its first number tells which reply is on screen: 4 from the
        // first load or 1 from the second.
        QCOMPARE(v->lineaStripe()->text().startsWith(estadoStripe == 200 ? QStringLiteral("1 ") : QStringLiteral("4 ")), true);

        // Both answer again: the line goes.
        m_b->falso.responder(QStringLiteral("dinero"), RespuestaFalsa::json(otroDinero));
        m_b->falso.responder(QStringLiteral("stripe"), RespuestaFalsa::json(otroStripe));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_VERIFY(!v->lineaFallo()->isVisible());
    }

    // The cards come in the order income, "al_dia", "impago", "cancelo", "pase". A missing count
    // shows a dash, so it cannot be mistaken for a real zero, while missing income shows "$0.00".
    void tarjetasDeSuscriptores_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QStringList>("valores");
        QTest::newRow("completa") << QByteArray(R"({"mrr_real":1234.5,"cuentas":{"al_dia":120,"impago":7,"cancelo":"3","pase":15}})")
                                  << QStringList{u"$1234.50"_s, u"120"_s, u"7"_s, u"3"_s, u"15"_s};
        // Income is read at the top level only: the 99 placed inside "cuentas" is ignored and the
        // card shows "$0.00".
        QTest::newRow("mrr dentro de cuentas") << QByteArray(R"({"cuentas":{"mrr_real":99,"al_dia":1}})")
                                               << QStringList{u"$0.00"_s, u"1"_s, u"—"_s, u"—"_s, u"—"_s};
        QTest::newRow("cuentas no es objeto") << QByteArray(R"({"mrr_real":"10","cuentas":[1,2]})")
                                              << QStringList{u"$10.00"_s, u"—"_s, u"—"_s, u"—"_s, u"—"_s};
        QTest::newRow("vacía") << QByteArray("{}") << QStringList{u"$0.00"_s, u"—"_s, u"—"_s, u"—"_s, u"—"_s};
    }
    void tarjetasDeSuscriptores()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QStringList, valores);
        personal();
        auto v = suscriptores(objeto(respuesta));
        QVERIFY(v);
        const QStringList subs{u"solo los que están al día"_s, u"pagando bien"_s, u"hay que ayudarlos"_s, u"les queda tiempo"_s, u"gratis por ahora"_s};
        QCOMPARE(v->tarjetas().size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(v->tarjetas().at(i)->valor(), valores.at(i));
            QCOMPARE(v->tarjetas().at(i)->sub(), subs.at(i));
            // Index 4 is the "pase" card, the only one of the five that reacts to a tap.
            QCOMPARE(v->tarjetas().at(i)->tocable(), i == 4);
        }
        QCOMPARE(v->cabecera()->titulo(), QStringLiteral("Suscriptores reales"));
    }

    // Only "Con el pase" leads somewhere, and it leaves the member search's filter alone.
    void elPaseAbreSuPantalla()
    {
        personal();
        // Both the section and the filter are set to known values first. Without them, "nothing
        // changed" could not be told apart from a start state that happened to match.
        m_b->nucleo.nav.setSeccion(Seccion::admin(PantallaAdmin::suscriptores));
        m_b->adm.setFiltro(QStringLiteral("gratis"));
        auto v = suscriptores(suscriptoresRealista());
        QVERIFY(v);
        QCOMPARE(v->cabecera()->sub(), QStringLiteral("Cuenta solo a quien pagó en los últimos 35 días."));
        // The first four cards are tapped one after another and the section is compared once
        // afterwards.
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(v->tarjetas().at(i), Qt::LeftButton);
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::admin(PantallaAdmin::suscriptores)));
        QTest::mouseClick(v->tarjetas().at(4), Qt::LeftButton);
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::admin(PantallaAdmin::pase)));
        QCOMPARE(m_b->adm.filtro(), QStringLiteral("gratis"));
    }

    // The number in each heading is the length of its list, and the headings stand even when a
    // list is absent. The order is fixed: failed payments, cancelled, up to date.
    void gruposDeSuscriptores_data()
    {
        QTest::addColumn<QByteArray>("listas");
        QTest::addColumn<QStringList>("encabezados");
        QTest::newRow("sin listas") << QByteArray("null")
                                    << QStringList{u"Pago caído o atrasado (0)"_s, u"Cancelaron, pero les queda tiempo (0)"_s, u"Al día (0)"_s};
        QTest::newRow("sin cancelo") << QByteArray(R"({"impago":[{"id":1},{"id":2},{"id":3}],"al_dia":[{"id":4}]})")
                                     << QStringList{u"Pago caído o atrasado (3)"_s, u"Cancelaron, pero les queda tiempo (0)"_s, u"Al día (1)"_s};
        // One entry that is not an object discards its whole list, so the heading says 0 and not
        // 1. The damage stays within that list: "cancelo" still counts its member.
        QTest::newRow("lista con algo que no es miembro") << QByteArray(R"({"impago":[{"id":1},"x"],"cancelo":[{"id":2}]})")
                                                          << QStringList{u"Pago caído o atrasado (0)"_s,
                                                                         u"Cancelaron, pero les queda tiempo (1)"_s, u"Al día (0)"_s};
    }
    void gruposDeSuscriptores()
    {
        QFETCH(QByteArray, listas);
        QFETCH(QStringList, encabezados);
        personal();
        auto v = suscriptores(objeto("{\"listas\":" + listas + "}"));
        QVERIFY(v);
        QCOMPARE(v->grupos().size(), 3);
        for (int i = 0; i < 3; ++i) {
            const VistaAdmSuscriptores::Grupo& g = v->grupos().at(i);
            QCOMPARE(g.encabezado->text(), encabezados.at(i));
            QVERIFY(g.encabezado->isVisible());
            // The two must agree both ways: the empty-table text shows when there are no rows and
            // is hidden as soon as there is one.
            QCOMPARE(g.tabla->etiquetaVacia()->isVisible(), g.tabla->vacia());
        }
    }

    // The last column depends on the group: the reason for "impago", the end date for "cancelo",
    // and none for "al_dia". A date with no time, "2025-02-01", passes through unchanged, while a
    // longer one loses its seconds.
    void celdasDeSuscriptores()
    {
        personal();
        auto v = suscriptores(objeto(R"({"listas":{
          "impago":[{"id":1,"nombre":"Ana","email":"ana@x","nivel":"mensual","ultimo_cobro":"2025-03-01 14:22:05","motivo":"tarjeta rechazada"}],
          "cancelo":[{"id":2,"nombre":"Bea","email":"bea@x","nivel":"anual","ultimo_cobro":"2025-02-01","vence":"2025-04-30"}],
          "al_dia":[{"id":3,"nombre":"Cata","email":"c@x","nivel":"mensual","ultimo_cobro":"2025-03-10 08:00:00","motivo":"no se muestra"}]}})"));
        QVERIFY(v);
        const auto& g = v->grupos();
        QCOMPARE(g.at(0).tabla->columnas(), (QStringList{u"DJ"_s, u"Correo"_s, u"Nivel"_s, u"Último cobro"_s, u"Qué pasa"_s}));
        QCOMPARE(g.at(0).tabla->filas(), (TablaAdm::Filas{{u"Ana"_s, u"ana@x"_s, u"mensual"_s, u"2025-03-01 14:22"_s, u"tarjeta rechazada"_s}}));
        QCOMPARE(g.at(1).tabla->columnas(), (QStringList{u"DJ"_s, u"Correo"_s, u"Nivel"_s, u"Último cobro"_s, u"Hasta"_s}));
        QCOMPARE(g.at(1).tabla->filas(), (TablaAdm::Filas{{u"Bea"_s, u"bea@x"_s, u"anual"_s, u"2025-02-01"_s, u"2025-04-30"_s}}));
        QCOMPARE(g.at(2).tabla->columnas(), (QStringList{u"DJ"_s, u"Correo"_s, u"Nivel"_s, u"Último cobro"_s}));
        QCOMPARE(g.at(2).tabla->filas(), (TablaAdm::Filas{{u"Cata"_s, u"c@x"_s, u"mensual"_s, u"2025-03-10 08:00"_s}}));
        // Also asks the model behind the view, so a fifth column holding the unused "motivo" would
        // be noticed even if columnas() did not list it.
        QCOMPARE(g.at(2).tabla->vista()->model()->columnCount(), 4);
    }

    // Text with a leading plus sign is accepted, "+812" being 812. Trailing letters and decimals
    // are not: "812a" and 8.5 both give 0 instead of a shortened number that could belong to
    // someone else.
    void suscriptorAbreSuCuenta_data()
    {
        QTest::addColumn<int>("grupo");
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("impago, número") << 0 << QByteArray("812") << qint64(812);
        QTest::newRow("cancelo, texto con signo") << 1 << QByteArray("\"+812\"") << qint64(812);
        QTest::newRow("al día, ilegible") << 2 << QByteArray("\"812a\"") << qint64(0);
        QTest::newRow("al día, decimal") << 2 << QByteArray("8.5") << qint64(0);
    }
    void suscriptorAbreSuCuenta()
    {
        QFETCH(int, grupo);
        QFETCH(QByteArray, id);
        QFETCH(qint64, esperado);
        personal();
        const QByteArray lista = "[{\"id\":5},{\"id\":" + id + "}]";
        // The keys must stand in the same order as grupos(), because one index picks both the list
        // to fill and the table to tap.
        const char* claves[] = {"impago", "cancelo", "al_dia"};
        auto v = suscriptores(objeto("{\"listas\":{\"" + QByteArray(claves[grupo]) + "\":" + lista + "}}"));
        QVERIFY(v);
        tocarFila(v->grupos().at(grupo).tabla, 1);
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::adminDJ(esperado)));
    }

    // A month stays if it has paying members or new accounts, and goes when both are zero. The
    // chart keeps the order of the reply, and the table shows it reversed. The last column is the
    // scale: the largest paying count.
    void mesesDelCrecimiento_data()
    {
        QTest::addColumn<QByteArray>("meses");
        QTest::addColumn<QList<int>>("altos");
        QTest::addColumn<QStringList>("etiquetas");
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<double>("tope");
        QTest::newRow("50, 100, 0") << QByteArray(R"([{"mes":"a","pagando":50,"registros":10},{"mes":"b","pagando":100,"registros":20},
          {"mes":"c","pagando":0,"registros":0}])")
                                    << QList<int>{74, 144} << QStringList{u"a"_s, u"b"_s} << QStringList{u"b"_s, u"a"_s} << 100.0;
        QTest::newRow("sin pagando, con cuentas") << QByteArray(R"([{"mes":"a","pagando":0,"registros":5},{"mes":"b","pagando":"20"}])")
                                                  << QList<int>{4, 144} << QStringList{u"a"_s, u"b"_s} << QStringList{u"b"_s, u"a"_s} << 20.0;
        // New accounts alone keep a month in the list but do not raise the scale. It stays at 0,
        // and both bars get the minimum height of 4.
        QTest::newRow("solo cuentas nuevas") << QByteArray(R"([{"mes":"a","pagando":0,"registros":5},{"mes":"b","registros":"2"}])")
                                             << QList<int>{4, 4} << QStringList{u"a"_s, u"b"_s} << QStringList{u"b"_s, u"a"_s} << 0.0;
        QTest::newRow("pagando negativo") << QByteArray(R"([{"mes":"a","pagando":-3,"registros":9},{"mes":"b","pagando":30}])")
                                          << QList<int>{4, 144} << QStringList{u"a"_s, u"b"_s} << QStringList{u"b"_s, u"a"_s} << 30.0;
        // Text such as "1.5" or " 2" is not read as a whole number, so month "a" has nothing that
        // counts and is left out.
        QTest::newRow("cuentas ilegibles") << QByteArray(R"([{"mes":"a","pagando":"1.5","registros":" 2"},{"mes":"b","pagando":2}])")
                                           << QList<int>{144} << QStringList{u"b"_s} << QStringList{u"b"_s} << 2.0;
        // With 3 as the scale, 1 gives 4 + 140 / 3 = 50.67, rounded to 51, and 2 gives 97.33,
        // rounded to 97. The table is the reply read backwards, which differs here from sorting by
        // month.
        QTest::newRow("no ordena") << QByteArray(R"([{"mes":"2025-03","pagando":3},{"mes":"2025-01","pagando":1},{"mes":"2025-02","pagando":2}])")
                                   << QList<int>{144, 51, 97} << QStringList{u"2025-03"_s, u"2025-01"_s, u"2025-02"_s}
                                   << QStringList{u"2025-02"_s, u"2025-01"_s, u"2025-03"_s} << 3.0;
        // With no month left the scale is 1, unlike the 0 of months that are kept but have nobody
        // paying.
        QTest::newRow("todos fuera") << QByteArray(R"([{"mes":"a","pagando":0,"registros":0}])") << QList<int>{} << QStringList{}
                                     << QStringList{} << 1.0;
        QTest::newRow("sin meses") << QByteArray("null") << QList<int>{} << QStringList{} << QStringList{} << 1.0;
    }
    void mesesDelCrecimiento()
    {
        QFETCH(QByteArray, meses);
        QFETCH(QList<int>, altos);
        QFETCH(QStringList, etiquetas);
        QFETCH(QStringList, filas);
        QFETCH(double, tope);
        personal();
        auto v = crecimiento(objeto("{\"meses\":" + meses + "}"));
        QVERIFY(v);
        QCOMPARE(v->grafico()->altos(), altos);
        QCOMPARE(v->grafico()->etiquetas(), etiquetas);
        QCOMPARE(columna(v->tablaMeses(), 0), filas);
        QCOMPARE(v->tablaMeses()->etiquetaVacia()->isVisible(), filas.isEmpty());
        QCOMPARE(v->grafico()->height(), GraficoAdm::kAlto);
        // Repeats the view's calculation through its static functions on the reply it holds, since
        // the scale itself cannot be read from the chart.
        QCOMPARE(VistaAdmCrecimiento::tope(VistaAdmCrecimiento::mesesConDatos(v->respuesta())), tope);
    }

    // "neto" is copied from the reply and not worked out: the first row sends 7 although 12 - 4 is
    // 8. New members get a plus sign, and losses get the typographic minus U+2212, not a hyphen.
    void filaDelMes_data()
    {
        QTest::addColumn<QByteArray>("mes");
        QTest::addColumn<QStringList>("celdas");
        QTest::newRow("completo") << QByteArray(R"({"mes":"2025-03","pagando":120,"nuevos":12,"perdidos":4,"neto":7,"ingresos":4321.5,"registros":30})")
                                  << QStringList{u"2025-03"_s, u"120"_s, u"+12"_s, u"\u22124"_s, u"+7"_s, u"$4321.50"_s, u"30"_s};
        QTest::newRow("sin pérdidas, neto negativo") << QByteArray(R"({"perdidos":0,"neto":-3,"nuevos":"0"})")
                                                     << QStringList{u""_s, u""_s, u"+0"_s, u"0"_s, u"-3"_s, u"$0.00"_s, u""_s};
        QTest::newRow("perdidos en texto") << QByteArray(R"({"perdidos":"0","neto":0})")
                                           << QStringList{u""_s, u""_s, u"+"_s, u"0"_s, u"0"_s, u"$0.00"_s, u""_s};
        // The zero test for losses does not cover the text "0.0", so it keeps its minus sign. A
        // "neto" of "7.0" is not a whole number and falls back to "0".
        QTest::newRow("neto ilegible") << QByteArray(R"({"perdidos":"0.0","neto":"7.0","ingresos":"12"})")
                                       << QStringList{u""_s, u""_s, u"+"_s, u"\u22120.0"_s, u"0"_s, u"$12.00"_s, u""_s};
        // A sign already present in the text is not doubled: "+1" stays "+1".
        QTest::newRow("neto con signo") << QByteArray(R"({"perdidos":1,"neto":"+1"})")
                                        << QStringList{u""_s, u""_s, u"+"_s, u"\u22121"_s, u"+1"_s, u"$0.00"_s, u""_s};
    }
    // filaMes() is static and works on the month alone, so this needs no view, request or staff
    // account.
    void filaDelMes()
    {
        QFETCH(QByteArray, mes);
        QFETCH(QStringList, celdas);
        QCOMPARE(VistaAdmCrecimiento::filaMes(objeto(mes)), celdas);
    }

    void semanasYNota()
    {
        personal();
        auto v = crecimiento(objeto(R"({"meses":[{"mes":"m","pagando":1,"nuevos":1,"perdidos":0,"neto":1,"ingresos":1,"registros":1}],
          "registros_semana":[{"desde":"A","n":1},{"desde":"B","n":0},{"desde":"C","n":"3"},"no es semana"],"nota":"<i>ojo</i>"})"));
        QVERIFY(v);
        // One item that is not an object drops the list, as every list of the console.
        QVERIFY(v->tablaSemanas()->vacia());
        // The second reply corrects the weeks and leaves "meses" out, so the reload also has to
        // empty the table of months that the first reply had filled.
        m_b->falso.responder(QStringLiteral("crecimiento"),
                             RespuestaFalsa::json(objeto(R"({"registros_semana":[{"desde":"A","n":1},{"desde":"B","n":0},{"desde":"C","n":"3"}],
          "nota":"<i>ojo</i>"})")));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_COMPARE(v->tablaSemanas()->filas().size(), 3);
        QCOMPARE(v->tablaSemanas()->columnas(), (QStringList{u"Semana del"_s, u"Cuentas"_s}));
        // Weeks are shown in reverse order of arrival. Week "B" stays with its 0, whereas a month
        // without figures would be left out.
        QCOMPARE(v->tablaSemanas()->filas(), (TablaAdm::Filas{{u"C"_s, u"3"_s}, {u"B"_s, u"0"_s}, {u"A"_s, u"1"_s}}));
        QCOMPARE(v->tablaMeses()->columnas(),
                 (QStringList{u"Mes"_s, u"Pagando"_s, u"Nuevos"_s, u"Perdidos"_s, u"Neto"_s, u"Ingresos"_s, u"Cuentas nuevas"_s}));
        QVERIFY(v->tablaMeses()->vacia());
        QCOMPARE(v->nota()->text(), QStringLiteral("<i>ojo</i>"));
        QCOMPARE(v->nota()->textFormat(), Qt::PlainText);
        QCOMPARE(v->cabecera()->sub(), QStringLiteral("Mes a mes: cuántos pagan, cuántos llegan y cuántos se van."));
    }

    // After good figures, a failed load keeps them and says why; the minute tick reloads nothing.
    void cargaFallidaMantiene_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::newRow("suscriptores") << "suscriptores";
        QTest::newRow("crecimiento") << "crecimiento";
    }
    void cargaFallidaMantiene()
    {
        QFETCH(QString, ruta);
        personal();
        std::unique_ptr<MarcoAdm> v;
        // Sums up the visible figures as one string, so the same steps can compare either view
        // before and after the failure. It mixes figures from different parts of the view, so
        // losing either one changes the string.
        std::function<QString()> figura;
        if (ruta == QLatin1String("suscriptores")) {
            auto sus = suscriptores(suscriptoresRealista());
            QVERIFY(sus);
            // Captures the bare pointer before ownership moves to `v`. The move leaves the object
            // where it is, so the pointer is good for as long as `v` lives.
            figura = [p = sus.get()]() -> QString { return p->tarjetas().at(0)->valor() + p->grupos().at(2).encabezado->text(); };
            v = std::move(sus);
        } else {
            auto c = crecimiento(crecimientoRealista());
            QVERIFY(c);
            figura = [p = c.get()]() -> QString { return QString::number(p->grafico()->cuantas()) + p->nota()->text(); };
            v = std::move(c);
        }
        const QString antes = figura();
        m_b->minutos(2);
        // Still the one request of the first load, after two minute ticks.
        QCOMPARE(m_b->cuantas(ruta), 1);
        m_b->falso.responder(ruta, RespuestaFalsa::json({}, 500));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_VERIFY(v->lineaFallo()->isVisible());
        QCOMPARE(v->lineaFallo()->text(), QStringLiteral("No se pudo actualizar (error 500)."));
        QCOMPARE(figura(), antes);
    }

    // A member who is not staff gets nothing: no staff route is asked and nothing shows.
    void soloParaElPersonal_data()
    {
        QTest::addColumn<int>("pantalla");
        QTest::newRow("dinero") << 0;
        QTest::newRow("suscriptores") << 1;
        QTest::newRow("crecimiento") << 2;
    }
    void soloParaElPersonal()
    {
        QFETCH(int, pantalla);
        // Drops the staff bench from init() first. Assigning directly would build the second bench
        // while the first was still alive on the same service.
        m_b.reset();
        m_b = std::make_unique<BancoAdmin>(m_servicio, false);
        QVERIFY(m_b->leida && m_b->cuenta.dentro());
        QVERIFY(m_b->comprobar());
        QVERIFY(!m_b->adm.esAdmin());
        // Full replies are in place for the four routes, so a view that did ask would fill up and
        // be caught by the checks at the end.
        for (const QString& r : {QStringLiteral("dinero"), QStringLiteral("stripe"), QStringLiteral("suscriptores"),
                                 QStringLiteral("crecimiento")})
            m_b->falso.responder(r, RespuestaFalsa::json(r == QLatin1String("dinero") ? dineroRealista()
                                                         : r == QLatin1String("stripe") ? stripeRealista()
                                                         : r == QLatin1String("suscriptores") ? suscriptoresRealista()
                                                                                              : crecimientoRealista()));
        std::unique_ptr<MarcoAdm> v;
        std::function<bool()> vacia;
        if (pantalla == 0) {
            auto d = std::make_unique<VistaAdmDinero>(m_b->adm, m_b->nucleo.nav);
            vacia = [p = d.get()] { return p->grafico()->cuantas() == 0 && p->tablaRecientes()->vacia() && p->tablaStripe()->vacia(); };
            v = std::move(d);
        } else if (pantalla == 1) {
            auto sus = std::make_unique<VistaAdmSuscriptores>(m_b->adm, m_b->nucleo.nav);
            // A card is blank until a reply arrives. Even an empty reply would put "$0.00" here,
            // so a blank value shows that nothing was loaded.
            vacia = [p = sus.get()] { return p->tarjetas().at(0)->valor().isEmpty() && p->grupos().at(0).tabla->vacia(); };
            v = std::move(sus);
        } else {
            auto c = std::make_unique<VistaAdmCrecimiento>(m_b->adm);
            vacia = [p = c.get()] { return p->grafico()->cuantas() == 0 && p->tablaMeses()->vacia(); };
            v = std::move(c);
        }
        v->show();
        QTRY_VERIFY(v->lineaFallo()->isVisible());
        // The failure line can appear without a request, so this pause leaves time for a late one
        // to show up before the list is read.
        QTest::qWait(50);
        QVERIFY(vacia());
        // pedidas() holds the whole list of requests, and "soy" is the only one in it: neither the
        // screen routes nor "resumen" were asked.
        QCOMPARE(m_b->pedidas(), QStringList{QStringLiteral("soy")});
    }

    // Pictures to look at: each screen with a full reply, and each after a failed first load.
    void capturas()
    {
        personal();
        {
            auto v = dinero(dineroRealista(), stripeRealista());
            QVERIFY(v);
            prueba::captura(*v, QStringLiteral("admin-dinero.png"));
        }
        {
            auto v = suscriptores(suscriptoresRealista());
            QVERIFY(v);
            prueba::captura(*v, QStringLiteral("admin-suscriptores.png"));
        }
        {
            auto v = crecimiento(crecimientoRealista());
            QVERIFY(v);
            // Fourteen months in the fixture, less the empty one.
            QCOMPARE(v->grafico()->cuantas(), 13);
            prueba::captura(*v, QStringLiteral("admin-crecimiento.png"));
        }
        // Changed only after the good pictures are taken. The views below are new ones, so they
        // have no earlier figures to keep and show what a failed first load looks like.
        for (const QString& r : {QStringLiteral("dinero"), QStringLiteral("stripe"), QStringLiteral("suscriptores"),
                                 QStringLiteral("crecimiento")})
            m_b->falso.responder(r, RespuestaFalsa::json({}, 500));
        {
            auto v = mostrar(std::make_unique<VistaAdmDinero>(m_b->adm, m_b->nucleo.nav));
            // The first "stripe" request came from the good picture on this same bench; the second
            // belongs to this view.
            QTRY_COMPARE(m_b->cuantas(QStringLiteral("stripe")), 2);
            QTRY_VERIFY(!v->cargando());
            QVERIFY(v->lineaFallo()->isVisible());
            prueba::captura(*v, QStringLiteral("admin-dinero-fallo.png"));
        }
        {
            auto v = mostrar(std::make_unique<VistaAdmSuscriptores>(m_b->adm, m_b->nucleo.nav));
            QTRY_VERIFY(v->lineaFallo()->isVisible());
            // A failed first load leaves the card blank and does not claim an income of "$0.00".
            QCOMPARE(v->tarjetas().at(0)->valor(), QString());
            prueba::captura(*v, QStringLiteral("admin-suscriptores-fallo.png"));
        }
        {
            auto v = mostrar(std::make_unique<VistaAdmCrecimiento>(m_b->adm));
            QTRY_VERIFY(v->lineaFallo()->isVisible());
            prueba::captura(*v, QStringLiteral("admin-crecimiento-fallo.png"));
        }
    }
};

QTEST_MAIN(TstAdminDinero)
#include "tst_admindinero.moc"
