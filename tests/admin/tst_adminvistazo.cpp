/*
 * Runs three admin screens without a real server: each test hands a canned JSON reply to a fake
 * service, shows the screen, waits for its load to end, and compares what cards, tables and
 * navigation hold with literal strings. One fake service lasts for the whole run, while the bench
 * with the account, clock and navigation is rebuilt for each test. Tests that show a screen first
 * pass the staff check in personal(), then mostly go through mostrar(), which ties one request to
 * one finished load. Conversion rules such as filters, minutes and percentages are checked
 * directly on the screens' static functions, with one data row per odd input.
 */
#include "admin/admin.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/tablaadm.h"
#include "admin/vistas/tarjetaadm.h"
#include "admin/vistas/vistaadmenvivo.h"
#include "admin/vistas/vistaadmpase.h"
#include "admin/vistas/vistaadmsubidas.h"
#include "app/navegacion.h"
#include "support/captura.h"
#include "support/texto_visto.h"
#include "ui/apariencia.h"

#include "banco_admin.h"
#include "support/plazos.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// A malformed text or one whose top level is not an object comes back as an empty object, so a
// typo in a literal below looks like an empty reply, not like a parse error.
QJsonObject objeto(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Decodes UTF-8 explicitly because the sample names and places carry accents.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// A weekend pass as the service reports it: thirty members, some on it now, some who used it,
// some who paid afterwards.
QJsonObject paseRealista()
{
    QJsonArray djs;
    const char* nombres[] = {"Ana", "Bruno", "Carla", "Diego", "Elena", "Fabián"};
    // Ids run from 700 to 729 and the six names repeat, so the running number at the end of each
    // name keeps them distinct. The conditions fix the head counts: i < 5 marks five as active,
    // and i % 3 != 0 marks twenty as having used the pass.
    for (int i = 0; i < 30; ++i) {
        QJsonObject m{{s("id"), 700 + i},
                      {s("nombre"), QStringLiteral("DJ %1 %2").arg(s(nombres[i % 6])).arg(i)},
                      {s("email"), QStringLiteral("dj%1@correo.example").arg(i)},
                      {s("desde"), QStringLiteral("2025-03-%1 18:00").arg(1 + i % 4 * 7, 2, 10, QLatin1Char('0'))},
                      {s("hasta"), QStringLiteral("2025-03-%1 08:00").arg(4 + i % 4 * 7, 2, 10, QLatin1Char('0'))},
                      {s("activo"), i < 5},
                      {s("entro"), i % 3 != 0},
                      {s("descargas"), i % 3 != 0 ? 3 * i : 0}};
        // Matches i = 1, 6, 11, 16, 21 and 26, six payments dated the day after their pass ends.
        // Members 6 and 21 paid without having used it, so paying does not imply using.
        if (i % 5 == 1)
            m.insert(s("pago"), QStringLiteral("2025-03-%1 12:30:00").arg(5 + i % 4 * 7, 2, 10, QLatin1Char('0')));
        djs.append(m);
    }
    // These totals are written by hand to agree with the loop: 30 members, 5 active, 20 users, 6
    // payers, and 6 of 30 is 20 %. Changing a condition above means changing them too.
    return QJsonObject{{s("cuentas"), QJsonObject{{s("total"), 30}, {s("activos"), 5}, {s("usaron"), 20}, {s("pagaron"), 6},
                                                  {s("conversion"), 20}}},
                       {s("djs"), djs}};
}

// A busy evening: twelve connected, the latest downloads, who listens most, and paying members
// who went quiet.
QJsonObject enVivoRealista()
{
    QJsonArray conectados;
    const char* lugares[] = {"Ciudad de México, MX", "Bogotá, CO", "Madrid, ES", "Lima, PE"};
    // The seconds go from 0 to 275, under the five minutes the card speaks of, so the table shows
    // from 0 to 4 minutes.
    for (int i = 0; i < 12; ++i)
        conectados.append(QJsonObject{{s("name"), QStringLiteral("DJ Conectado %1").arg(i)}, {s("geo"), s(lugares[i % 4])},
                                      {s("ago"), 25 * i}});
    QJsonArray recientes;
    // Newest first, from minute 50 down to 29, which keeps two digits without padding. Names
    // repeat after five, so one member can have several downloads.
    for (int i = 0; i < 8; ++i)
        recientes.append(QJsonObject{{s("name"), QStringLiteral("DJ Conectado %1").arg(i % 5)},
                                     {s("track"), QStringLiteral("Artista %1 - Tema de prueba (Extended Mix)").arg(i)},
                                     {s("when"), QStringLiteral("2025-03-07 21:%1:11").arg(50 - i * 3)}});
    QJsonArray escuchan;
    for (int i = 0; i < 5; ++i)
        escuchan.append(QJsonObject{{s("name"), QStringLiteral("DJ Oyente %1").arg(i)}, {s("min"), 240 - 30 * i}, {s("geo"), s(lugares[i % 4])}});
    QJsonArray dormidos;
    // Even positions pay, which leaves three rows of six in the table; capturas() relies on that
    // three. Position 2 pays and has null days, so the picture also contains a "nunca".
    for (int i = 0; i < 6; ++i)
        dormidos.append(QJsonObject{{s("id"), 900 + i}, {s("name"), QStringLiteral("DJ Dormido %1").arg(i)},
                                    {s("days"), i == 2 ? QJsonValue() : QJsonValue(10 + i)}, {s("paid"), i % 2 == 0}});
    return QJsonObject{{s("conectados"), conectados}, {s("descargas_hoy"), 342}, {s("escucharon_hoy"), 57},
                       {s("minutos_hoy"), 4810}, {s("vdj_hoy"), 21}, {s("vdj_semana"), 96},
                       {s("recientes"), recientes}, {s("escuchan_mas"), escuchan}, {s("dormidos"), dormidos}};
}

// Two weeks of uploads and the log of the processes that brought them.
QJsonObject subidasRealista()
{
    QJsonArray dias;
    // Counts the days down from 14 to 01, newest first, padded so that they stay valid dates.
    for (int i = 0; i < 14; ++i)
        dias.append(QJsonObject{{s("dia"), QStringLiteral("2025-03-%1").arg(14 - i, 2, 10, QLatin1Char('0'))},
                                {s("temas"), 120 + 17 * (i % 5)}, {s("videos"), 8 + i % 3}});
    QJsonArray generos;
    const char* nombres[] = {"Reggaetón", "House", "Cumbia", "Salsa", ""};
    // The last name is empty, so the full picture includes a row with the substitute text for a
    // missing genre.
    for (int i = 0; i < 5; ++i)
        generos.append(QJsonObject{{s("genero"), s(nombres[i])}, {s("temas"), 300 - 50 * i}});
    // The null store does for this table what the empty name does for the genres.
    QJsonArray tiendas{QJsonObject{{s("tienda"), s("Beatport")}, {s("temas"), 410}},
                       QJsonObject{{s("tienda"), s("Traxsource")}, {s("temas"), 220}},
                       QJsonObject{{s("tienda"), QJsonValue()}, {s("temas"), 31}}};
    QJsonArray actividad;
    const char* tipos[] = {"sync", "r2", "generos"};
    // The hour is a literal 0 followed by 9 - i, giving 09:15 down to 01:15. It works for at most
    // ten entries, since 9 - i must stay a single digit from 0 to 9.
    for (int i = 0; i < 9; ++i)
        actividad.append(QJsonObject{{s("created_at"), QStringLiteral("2025-03-14 0%1:15:42").arg(9 - i)}, {s("kind"), s(tipos[i % 3])},
                                     {s("detail"), QStringLiteral("lote %1 terminado").arg(40 - i)}, {s("n"), 50 + i}});
    // 47980 of 48210 is 99.52 %, which the screen must cut to "99%"; capturas() checks exactly
    // that.
    return QJsonObject{{s("ultima"), s("2025-03-14 09:41:05")},
                       {s("totales"), QJsonObject{{s("total"), 48210}, {s("en_r2"), 47980}, {s("otros"), 312}}},
                       {s("sync_pausado"), false},
                       {s("por_dia"), dias},
                       {s("generos7"), generos},
                       {s("tiendas7"), tiendas},
                       {s("actividad"), actividad}};
}

// Nested layouts settle one level per pass of the event loop: a picture taken at once can show a
// table cut at its previous height.
void fotografiar(QWidget& w, const QString& nombre)
{
    QTest::qWait(100);
    prueba::captura(w, nombre);
}

// Clicks the first column of a row as it stands on screen, not in the reply. The event goes to the
// viewport because that is the widget that receives the mouse in an item view, and visualRect() is
// expressed in its coordinates. The row must already exist, so callers first wait for the table to
// fill.
void tocarFila(TablaAdm* t, int fila)
{
    QAbstractItemModel* m = t->vista()->model();
    QTest::mouseClick(t->vista()->viewport(), Qt::LeftButton, {}, t->vista()->visualRect(m->index(fila, 0)).center());
}

// Gathers the values in card order so that a single comparison covers the whole strip and also
// notices a missing or an extra card.
QStringList valoresDe(const QList<TarjetaAdm*>& tarjetas)
{
    QStringList r;
    for (const TarjetaAdm* t : tarjetas)
        r << t->valor();
    return r;
}

// Same idea for the small line under each figure; a card without one contributes an empty string,
// which keeps positions aligned.
QStringList subsDe(const QList<TarjetaAdm*>& tarjetas)
{
    QStringList r;
    for (const TarjetaAdm* t : tarjetas)
        r << t->sub();
    return r;
}

} // namespace

// The free weekend, live users and pool uploads screens offscreen on the fake service: what each
// reply shows, the pass filter, where rows lead, when each screen asks, what a failed load keeps.
class TstAdminVistazo : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Created in init() and dropped in cleanup(), so request counts, navigation and clock start
    // afresh for each test and each data row. It is declared after m_servicio, on which it is
    // built, and is therefore destroyed before it.
    std::unique_ptr<BancoAdmin> m_b;

    // Has to run before a screen is shown: it makes the account pass the staff check and waits
    // until the one "resumen" request has been counted, so that request is already out when a test
    // starts counting its own.
    void personal()
    {
        QVERIFY(m_b->comprobar());
        QVERIFY(m_b->adm.esAdmin());
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("resumen")), 1);
    }

    // Shows a screen and hands it over once its first load has ended. The reply is registered
    // before the screen exists, because showing it is what sends the request. The factory lets
    // screens with different constructor arguments share this path, and its raw pointer goes
    // straight into a unique_ptr. On a timeout the result is null, so callers check it before use.
    template <class V>
    std::unique_ptr<V> mostrar(const QString& ruta, const QJsonObject& r, std::function<V*()> crear)
    {
        m_b->falso.responder(ruta, RespuestaFalsa::json(r));
        // Measured as a difference because a test may open a second screen on the same route, as
        // menuDelPase() does.
        const int antes = m_b->cuantas(ruta);
        std::unique_ptr<V> v(crear());
        v->resize(1000, 1500);
        v->show();
        // Both halves are needed: before the request goes out the screen may not be loading yet,
        // and once it is counted the reply may still be on its way. The equality also makes a
        // screen that asks twice time out here.
        if (!QTest::qWaitFor([&] { return m_b->cuantas(ruta) == antes + 1 && !v->carga().cargando(); }, prueba::kPlazoCuelgue))
            return nullptr;
        return v;
    }

    std::unique_ptr<VistaAdmPase> pase(const QJsonObject& r)
    {
        return mostrar<VistaAdmPase>(u"pase"_s, r, [this] { return new VistaAdmPase(m_b->adm, m_b->nucleo.nav); });
    }
    std::unique_ptr<VistaAdmEnVivo> enVivo(const QJsonObject& r)
    {
        return mostrar<VistaAdmEnVivo>(u"envivo"_s, r, [this] { return new VistaAdmEnVivo(m_b->adm, m_b->nucleo.nav); });
    }
    // Unlike the other two screens, this one is built without the navigation object.
    std::unique_ptr<VistaAdmSubidas> subidas(const QJsonObject& r)
    {
        return mostrar<VistaAdmSubidas>(u"subidas"_s, r, [this] { return new VistaAdmSubidas(m_b->adm); });
    }


private Q_SLOTS:
    // Runs once. The service must be up before the first bench is built on it, and the dark look
    // is applied to the application before a screen is created.
    void initTestCase()
    {
        QVERIFY(prueba::arrancarServicio(m_servicio));
        aplicarAparienciaOscura(*qApp);
    }
    // QtTest calls this before each test function and again before each of its data rows. A bench
    // that is not signed in would make personal() fail for the wrong reason, so it is checked
    // here.
    void init()
    {
        m_b = std::make_unique<BancoAdmin>(m_servicio);
        QVERIFY(m_b->leida && m_b->cuenta.dentro());
    }
    // Outstanding requests are finished while the bench still exists; otherwise a late one could
    // reach the shared service during the next test. QtTest calls this after a failed test too.
    void cleanup()
    {
        QVERIFY(m_b->terminarPendientes());
        m_b.reset();
    }

    // ---- The free weekend ----

    void filtroDelPase_data()
    {
        // Each row is one member as raw JSON, so that missing, null and wrongly typed fields can
        // be told apart.
        QTest::addColumn<QByteArray>("miembro");
        // Kept by "", "activo", "entro", "noentro", "pago", and an unknown filter.
        QTest::addColumn<QList<bool>>("queda");
        QTest::newRow("usó y pagó") << QByteArray(R"({"entro":true,"pago":"2024-05-03 18:20:11"})")
                                   << QList<bool>{true, false, true, false, true, true};
        // A missing "entro" counts as not having used the pass, so "noentro" is the exact opposite
        // of "entro", here and in the other rows.
        QTest::newRow("sin entro") << QByteArray(R"({"activo":true})") << QList<bool>{true, true, false, true, false, true};
        // The number 1 is as good as true for both flags.
        QTest::newRow("entro 1, activo 1") << QByteArray(R"({"entro":1,"activo":1})") << QList<bool>{true, true, true, false, false, true};
        // Text does not count as true, neither "true" nor "1", so this member is not active and
        // lands in "noentro".
        QTest::newRow("entro en texto") << QByteArray(R"({"entro":"true","activo":"1"})")
                                        << QList<bool>{true, false, false, true, false, true};
        // Among numbers, 1 alone means true: 2 does not, while 1.0 does because JSON does not
        // distinguish it from 1.
        QTest::newRow("entro 2, activo 1.0") << QByteArray(R"({"entro":2,"activo":1.0})")
                                             << QList<bool>{true, true, false, true, false, true};
        // An empty payment date means no payment, as a null one does further down.
        QTest::newRow("pago vacío") << QByteArray(R"({"entro":false,"pago":""})") << QList<bool>{true, false, false, true, false, true};
        // The filter asks whether there is something written in "pago", not whether it is a date,
        // so a number passes.
        QTest::newRow("pago como número") << QByteArray(R"({"pago":20240503})") << QList<bool>{true, false, false, true, true, true};
        QTest::newRow("pago nulo") << QByteArray(R"({"pago":null})") << QList<bool>{true, false, false, true, false, true};
    }
    // Calls the static rule without a screen. The list of filters must keep the order of the
    // "queda" column, since both are read with the same index. The message names the filter that
    // failed. "otro" stands for an unknown filter and keeps everyone, just as the empty one does.
    void filtroDelPase()
    {
        QFETCH(QByteArray, miembro);
        QFETCH(QList<bool>, queda);
        const QStringList filtros{u""_s, u"activo"_s, u"entro"_s, u"noentro"_s, u"pago"_s, u"otro"_s};
        for (int i = 0; i < filtros.size(); ++i)
            QVERIFY2(VistaAdmPase::queda(objeto(miembro), filtros.at(i)) == queda.at(i), qPrintable(filtros.at(i)));
    }

    void filaDelPase_data()
    {
        QTest::addColumn<QByteArray>("miembro");
        QTest::addColumn<QStringList>("fila");
        // The payment is cut to its first ten characters, which drops the time: "2024-05-03
        // 18:20:11" becomes "2024-05-03". The period dates are shown whole.
        QTest::newRow("completo") << QByteArray(R"({"nombre":"Ana","email":"ana@x","desde":"2024-05-01 18:00","hasta":"2024-05-04 08:00",
          "entro":true,"descargas":12,"pago":"2024-05-03 18:20:11"})")
                                  << QStringList{u"Ana"_s, u"ana@x"_s, u"2024-05-01 18:00"_s, u"2024-05-04 08:00"_s, u"✓"_s, u"12"_s,
                                                 u"💰 2024-05-03"_s};
        // Missing fields give empty cells, except the use mark, which turns into a dash. The
        // downloads "0" arrive as text and stay visible, so zero is not confused with missing.
        QTest::newRow("sin entro ni pago") << QByteArray(R"({"nombre":"Bea","descargas":"0"})")
                                           << QStringList{u"Bea"_s, u""_s, u""_s, u""_s, u"—"_s, u"0"_s, u""_s};
        // Text shorter than ten characters is kept whole instead of being padded or dropped.
        QTest::newRow("pago corto, entro 1") << QByteArray(R"({"entro":1,"pago":"ayer"})")
                                             << QStringList{u""_s, u""_s, u""_s, u""_s, u"✓"_s, u""_s, u"💰 ayer"_s};
        // A number is written out first and cut afterwards: 123456789012 leaves 1234567890. The
        // text "si" does not count as having used the pass.
        QTest::newRow("pago número") << QByteArray(R"({"entro":"si","pago":123456789012})")
                                     << QStringList{u""_s, u""_s, u""_s, u""_s, u"—"_s, u""_s, u"💰 1234567890"_s};
        // Lists, objects and nulls become empty cells, and without a payment the money sign
        // disappears as well.
        QTest::newRow("valores de otro tipo") << QByteArray(R"({"nombre":["x"],"email":{"a":1},"descargas":null})")
                                              << QStringList{u""_s, u""_s, u""_s, u""_s, u"—"_s, u""_s, u""_s};
    }
    void filaDelPase()
    {
        QFETCH(QByteArray, miembro);
        QFETCH(QStringList, fila);
        QCOMPARE(VistaAdmPase::fila(objeto(miembro)), fila);
    }

    void tarjetasDelPase_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("conversion");
        // "5" as text and 30 as a number print alike, and the fraction in 12.5 survives.
        QTest::newRow("completa") << QByteArray(R"({"cuentas":{"total":30,"activos":"5","usaron":20,"pagaron":6,"conversion":12.5}})")
                                  << QStringList{u"30"_s, u"5"_s, u"20"_s, u"6"_s} << u"12.5% de conversión"_s;
        // Text is shown as received: "20.0" keeps its zero, which it would lose if it were
        // converted to a number.
        QTest::newRow("conversión en texto") << QByteArray(R"({"cuentas":{"conversion":"20.0"}})")
                                             << QStringList{u"—"_s, u"—"_s, u"—"_s, u"—"_s} << u"20.0% de conversión"_s;
        // A figure absent from a reply that did arrive shows a dash. That differs from the empty
        // figure of a screen that has not had a good reply yet, see capturas().
        QTest::newRow("sin conversión") << QByteArray(R"({"cuentas":{"total":3}})") << QStringList{u"3"_s, u"—"_s, u"—"_s, u"—"_s}
                                        << u"—% de conversión"_s;
        // A list under "cuentas" is treated as if nothing were there, and the "total" outside it
        // is not used in its place.
        QTest::newRow("cuentas no es objeto") << QByteArray(R"({"cuentas":[30,5],"total":30})") << QStringList{u"—"_s, u"—"_s, u"—"_s, u"—"_s}
                                              << u"—% de conversión"_s;
        QTest::newRow("vacía") << QByteArray("{}") << QStringList{u"—"_s, u"—"_s, u"—"_s, u"—"_s} << u"—% de conversión"_s;
    }
    void tarjetasDelPase()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QStringList, valores);
        QFETCH(QString, conversion);
        personal();
        auto v = pase(objeto(respuesta));
        QVERIFY(v);
        // Checked first because the at() calls below need four cards.
        QCOMPARE(v->tarjetas().size(), 4);
        QCOMPARE(valoresDe(v->tarjetas()), valores);
        QCOMPARE(subsDe(v->tarjetas()), (QStringList{u""_s, u"hasta el lunes 8:00 am"_s, u"entraron o bajaron"_s, conversion}));
        QCOMPARE((QStringList{v->tarjetas().at(0)->titulo(), v->tarjetas().at(3)->titulo()}),
                 (QStringList{u"Lo han tenido"_s, u"Se quedaron pagando"_s}));
        // These cards are figures, not shortcuts, so none may offer itself for touching.
        for (const TarjetaAdm* t : v->tarjetas())
            QVERIFY(!t->tocable());
        QCOMPARE(v->cabecera()->titulo(), u"Fin de semana gratis"_s);
        QCOMPARE(v->cabecera()->sub(), u"Quién lo tuvo, quién lo usó y quién se quedó pagando."_s);
    }

    // The menu filters the reply on screen, in the reply's order, and asks nothing.
    void menuDelPase()
    {
        personal();
        // The four members combine use and payment so that each filter leaves a different set: A
        // and C used it, B and D did not, A and D paid, and nobody is active. D paid with "entro"
        // false, which shows that the two filters are independent.
        auto v = pase(objeto(R"({"cuentas":{"total":4,"activos":0},"djs":[
          {"id":1,"nombre":"A","entro":true,"pago":"2025-01-01"},{"id":2,"nombre":"B"},
          {"id":3,"nombre":"C","entro":true},{"id":4,"nombre":"D","entro":false,"pago":"2025-02-02"}]})"));
        QVERIFY(v);
        QComboBox* menu = v->menuFiltro();
        QStringList textos;
        for (int i = 0; i < menu->count(); ++i)
            textos << menu->itemText(i);
        // The texts also pin the positions, which the setCurrentIndex() calls below depend on: 1
        // is active, 2 used, 3 not used, 4 paid.
        QCOMPARE(textos, (QStringList{u"Todos"_s, u"Activo ahora"_s, u"Lo usaron"_s, u"No lo han usado"_s, u"Pagaron"_s}));
        QCOMPARE(menu->width(), 220);
        QCOMPARE(v->filtro(), QString());
        // Reads the table again on each call, so it can be retried while a load is in progress. It
        // holds v by reference and therefore must not be called after v.reset().
        const auto nombres = [&] {
            QStringList r;
            for (const QStringList& f : v->tabla()->filas())
                r << f.value(0);
            return r;
        };
        QCOMPARE(nombres(), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
        // Taken once the first load is over, so that a request caused by the menu would lengthen
        // the list compared below.
        const QStringList antes = m_b->pedidasDePantalla();
        menu->setCurrentIndex(2);
        QCOMPARE(v->filtro(), u"entro"_s);
        QCOMPARE(nombres(), (QStringList{u"A"_s, u"C"_s}));
        menu->setCurrentIndex(3);
        QCOMPARE(nombres(), (QStringList{u"B"_s, u"D"_s}));
        menu->setCurrentIndex(4);
        QCOMPARE(nombres(), (QStringList{u"A"_s, u"D"_s}));
        // Nobody on it now: the table says so, the cards keep their figures.
        menu->setCurrentIndex(1);
        QVERIFY(v->tabla()->vacia());
        QVERIFY(v->tabla()->etiquetaVacia()->isVisible());
        QCOMPARE(v->tabla()->etiquetaVacia()->text(), u"Nada que enseñar."_s);
        // The cards come from "cuentas" and not from the rows on screen, so 4 and 0 stay while the
        // table is empty.
        QCOMPARE(valoresDe(v->tarjetas()).mid(0, 2), (QStringList{u"4"_s, u"0"_s}));
        // Absence cannot be waited for, so this leaves a stray request some time to reach the
        // service before the lists are compared.
        QTest::qWait(50);
        QCOMPARE(m_b->pedidasDePantalla(), antes);

        // A new reply is filtered by the filter chosen; a new screen starts with everyone.
        m_b->falso.responder(u"pase"_s, RespuestaFalsa::json(objeto(R"({"djs":[{"nombre":"E","activo":1},{"nombre":"F"}]})")));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        // The menu is still on "activo", so of the new pair only E, active with a 1, may appear.
        QTRY_COMPARE(nombres(), QStringList{u"E"_s});
        v.reset();
        auto otra = pase(paseRealista());
        QVERIFY(otra);
        // The choice lives in the screen and is not carried over to the next one.
        QCOMPARE(otra->filtro(), QString());
        QCOMPARE(otra->tabla()->filas().size(), 30);
    }

    // Row n of the filtered list opens that member, whatever stands at n in the reply.
    void filaDelPaseAbre_data()
    {
        // Holds the id as raw JSON, quotes included, so that the text "417" and the number 417 are
        // separate cases. An empty value means the field is left out.
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("texto 417") << QByteArray(R"("417")") << qint64(417);
        QTest::newRow("número 417") << QByteArray("417") << qint64(417);
        QTest::newRow("letras") << QByteArray(R"("abc")") << qint64(0);
        // A number with a fraction is not cut to 417; it gives 0, as letters and a missing id do.
        QTest::newRow("decimal") << QByteArray("417.5") << qint64(0);
        QTest::newRow("sin id") << QByteArray() << qint64(0);
    }
    void filaDelPaseAbre()
    {
        QFETCH(QByteArray, id);
        QFETCH(qint64, esperado);
        personal();
        const QByteArray tocado = id.isEmpty() ? QByteArray(R"({"nombre":"T","entro":true})")
                                               : QByteArray(R"({"nombre":"T","entro":true,"id":)" + id + "}");
        // The touched member stands third in the reply but is row 1 after filtering, since X did
        // not use the pass. Looking up row 1 in the unfiltered reply would open Y, with id 2.
        auto v = pase(objeto(R"({"djs":[{"id":1,"nombre":"X"},{"id":2,"nombre":"Y","entro":true},)" + tocado + "]}"));
        QVERIFY(v);
        v->setFiltro(u"entro"_s);
        QCOMPARE(v->tabla()->filas().size(), 2);
        tocarFila(v->tabla(), 1);
        // The 0 cases are compared in the same way: the row still leads to the member section,
        // with 0 as id.
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::adminDJ(esperado)));
    }

    // ---- Live users ----

    void hace_data()
    {
        QTest::addColumn<QByteArray>("ago");
        QTest::addColumn<QString>("texto");
        // Seconds turn into whole minutes and the rest is dropped, so 59 is still 0 and 119 is 1.
        QTest::newRow("59") << QByteArray("59") << u"0 min"_s;
        QTest::newRow("60") << QByteArray("60") << u"1 min"_s;
        QTest::newRow("119") << QByteArray("119") << u"1 min"_s;
        QTest::newRow("3600") << QByteArray("3600") << u"60 min"_s;
        // A number with a fraction reads as 0 and is not truncated first: 90 seconds would have
        // given 1 minute.
        QTest::newRow("90.5") << QByteArray("90.5") << u"0 min"_s;
        // The division cuts toward zero: -61 / 60 gives -1, where rounding down would give -2.
        QTest::newRow("-61") << QByteArray("-61") << u"-1 min"_s;
        // Text made of digits is read as a number: 125 / 60 leaves 2. Other text counts as 0, as
        // null does.
        QTest::newRow("texto 125") << QByteArray(R"("125")") << u"2 min"_s;
        QTest::newRow("letras") << QByteArray(R"("hace poco")") << u"0 min"_s;
        QTest::newRow("nulo") << QByteArray("null") << u"0 min"_s;
    }
    void hace()
    {
        QFETCH(QByteArray, ago);
        QFETCH(QString, texto);
        // A JSON document has a list or an object at its top, so the bare value is wrapped in a
        // list of one and taken out again.
        const QJsonValue v = QJsonDocument::fromJson("[" + ago + "]").array().at(0);
        QCOMPARE(VistaAdmEnVivo::hace(v), texto);
    }

    void tarjetasEnVivo_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QStringList>("subs");
        // The first card counts the entries of "conectados", here three; the others print their
        // field as it came, number or text.
        QTest::newRow("completa") << QByteArray(R"({"conectados":[{"name":"a"},{"name":"b"},{"name":"c"}],"descargas_hoy":342,
          "escucharon_hoy":"57","minutos_hoy":4810,"vdj_hoy":21,"vdj_semana":"96"})")
                                  << QStringList{u"3"_s, u"342"_s, u"57"_s, u"21"_s}
                                  << QStringList{u"últimos 5 minutos"_s, u""_s, u"4810 minutos"_s, u"96 esta semana"_s};
        // An absent list counts as 0 people, while an absent figure is unknown and shows a dash,
        // also inside the small lines.
        QTest::newRow("vacía") << QByteArray("{}") << QStringList{u"0"_s, u"—"_s, u"—"_s, u"—"_s}
                               << QStringList{u"últimos 5 minutos"_s, u""_s, u"— minutos"_s, u"— esta semana"_s};
        // An object in place of the list counts as no one, even though it looks like a member, and
        // a list in place of a figure gives the dash.
        QTest::newRow("conectados no es lista") << QByteArray(R"({"conectados":{"name":"a"},"descargas_hoy":[1]})")
                                                << QStringList{u"0"_s, u"—"_s, u"—"_s, u"—"_s}
                                                << QStringList{u"últimos 5 minutos"_s, u""_s, u"— minutos"_s, u"— esta semana"_s};
    }
    void tarjetasEnVivo()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QStringList, valores);
        QFETCH(QStringList, subs);
        personal();
        auto v = enVivo(objeto(respuesta));
        QVERIFY(v);
        QCOMPARE(valoresDe(v->tarjetas()), valores);
        QCOMPARE(subsDe(v->tarjetas()), subs);
        QCOMPARE(v->tarjetas().at(0)->titulo(), u"Conectados ahora"_s);
        QCOMPARE(v->cabecera()->titulo(), u"En vivo"_s);
        QCOMPARE(v->cabecera()->sub(), u"Se refresca solo cada minuto."_s);
    }

    void tablasEnVivo()
    {
        personal();
        // Mixes "ago" as number and as text, leaves out one place and omits "dormidos", so a
        // single reply covers full, partial and empty tables.
        auto v = enVivo(objeto(R"({"conectados":[{"name":"Ana","geo":"Lima, PE","ago":61},{"name":"Bea","ago":"3600"}],
          "recientes":[{"name":"Ana","track":"Tema 1","when":"2024-05-03 18:20:11"}],
          "escuchan_mas":[{"name":"Cata","min":240,"geo":"Bogotá"}]})"));
        QVERIFY(v);
        QCOMPARE(v->tablaConectados()->columnas(), (QStringList{u"DJ"_s, u"Dónde"_s, u"Hace"_s}));
        // 61 seconds cut to 1 minute, and the missing place leaves an empty cell instead of
        // shifting the columns.
        QCOMPARE(v->tablaConectados()->filas(), (TablaAdm::Filas{{u"Ana"_s, u"Lima, PE"_s, u"1 min"_s}, {u"Bea"_s, u""_s, u"60 min"_s}}));
        QCOMPARE(v->tablaRecientes()->columnas(), (QStringList{u"DJ"_s, u"Tema"_s, u"Cuándo"_s}));
        // The moment loses its seconds: the first sixteen characters remain.
        QCOMPARE(v->tablaRecientes()->filas(), (TablaAdm::Filas{{u"Ana"_s, u"Tema 1"_s, u"2024-05-03 18:20"_s}}));
        QVERIFY(v->tituloRecientes()->isVisible());
        QVERIFY(v->tablaRecientes()->isVisible());
        QCOMPARE(v->tablaEscuchan()->columnas(), (QStringList{u"DJ"_s, u"Minutos"_s, u"Dónde"_s}));
        QCOMPARE(v->tablaEscuchan()->filas(), (TablaAdm::Filas{{u"Cata"_s, u"240"_s, u"Bogotá"_s}}));
        QVERIFY(v->tablaDormidos()->vacia());
        QVERIFY(v->tablaDormidos()->etiquetaVacia()->isVisible());
        // The two columns stand side by side, the listeners on the left.
        QVERIFY(v->tablaEscuchan()->mapTo(v.get(), QPoint()).x() < v->tablaDormidos()->mapTo(v.get(), QPoint()).x());

        // With no recent download neither the title nor the table shows, and the two columns
        // follow the connected members' table.
        for (const QByteArray& recientes : {QByteArray(R"("recientes":[],)"), QByteArray()}) {
            // The first round sends an empty list and the second leaves the key out; both must
            // hide the block in the same way.
            m_b->falso.responder(u"envivo"_s, RespuestaFalsa::json(objeto("{" + recientes + R"("conectados":[{"name":"Ana"}]})")));
            QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
            QTRY_VERIFY(!v->tablaRecientes()->isVisible());
            QVERIFY(!v->tituloRecientes()->isVisible());
            QVERIFY(v->tablaEscuchan()->etiquetaVacia()->isVisible());
            // Both edges are mapped to the screen's own coordinates, because the tables may have
            // different parents and their positions could not be compared directly.
            const int bajoConectados = v->tablaConectados()->mapTo(v.get(), QPoint(0, v->tablaConectados()->height())).y();
            const int titulos = v->tablaEscuchan()->mapTo(v.get(), QPoint()).y();
            QVERIFY(titulos > bajoConectados);
            // Allows for the column title and some spacing, but not for a gap left behind by the
            // hidden title and table.
            QVERIFY(titulos - bajoConectados < 80);
        }
    }

    // Only paying members are listed, and a row opens the member at that row of this list.
    void dormidos_data()
    {
        QTest::addColumn<QByteArray>("dormidos");
        QTest::addColumn<TablaAdm::Filas>("filas");
        QTest::addColumn<int>("tocar");
        QTest::addColumn<qint64>("abre");
        // B is second in the reply and first in the table. Touching row 0 must open 2; an index
        // into the unfiltered list would open 1.
        QTest::newRow("uno de tres paga") << QByteArray(R"([{"id":1,"name":"A","days":3},{"id":2,"name":"B","days":4,"paid":true},
          {"id":3,"name":"C","paid":false}])") << TablaAdm::Filas{{u"B"_s, u"4"_s}} << 0 << qint64(2);
        // Payment follows the same rule as the pass flags: 1 counts, the text "true" does not.
        // Empty days read as "nunca" whereas 0 is a real figure. Row 1 is C, whose id "7" arrives
        // as text.
        QTest::newRow("paid 1 y texto") << QByteArray(R"([{"id":5,"name":"A","paid":"true"},{"id":6,"name":"B","paid":1,"days":""},
          {"id":"7","name":"C","paid":true,"days":0}])") << TablaAdm::Filas{{u"B"_s, u"nunca"_s}, {u"C"_s, u"0"_s}} << 1 << qint64(7);
        // An id that is no number still opens the member section, with 0.
        QTest::newRow("sin id usable") << QByteArray(R"([{"id":"x9","name":"A","paid":true,"days":null}])")
                                       << TablaAdm::Filas{{u"A"_s, u"nunca"_s}} << 0 << qint64(0);
        // 2 is not true and 1.0 is, so B alone remains.
        QTest::newRow("paid 2 y 1.0") << QByteArray(R"([{"id":8,"name":"A","paid":2},{"id":9,"name":"B","paid":1.0,"days":"12"}])")
                                      << TablaAdm::Filas{{u"B"_s, u"12"_s}} << 0 << qint64(9);
    }
    void dormidos()
    {
        QFETCH(QByteArray, dormidos);
        QFETCH(TablaAdm::Filas, filas);
        QFETCH(int, tocar);
        QFETCH(qint64, abre);
        personal();
        auto v = enVivo(objeto("{\"dormidos\":" + dormidos + "}"));
        QVERIFY(v);
        QCOMPARE(v->tablaDormidos()->columnas(), (QStringList{u"DJ"_s, u"Días"_s}));
        QCOMPARE(v->tablaDormidos()->filas(), filas);
        tocarFila(v->tablaDormidos(), tocar);
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::adminDJ(abre)));
        // The other tables open nothing.
        m_b->nucleo.nav.setSeccion(Seccion::admin(PantallaAdmin::envivo));
        // Navigation was just set to a known section, so a table that did lead somewhere would
        // change it. Each of the three tables gets one row, because a click needs a row to land
        // on.
        m_b->falso.responder(u"envivo"_s, RespuestaFalsa::json(objeto(R"({"conectados":[{"name":"A"}],"escuchan_mas":[{"name":"B"}],
          "recientes":[{"name":"C"}]})")));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        // The clicks must wait for the new reply, which arrives asynchronously.
        QTRY_COMPARE(v->tablaConectados()->filas().size(), 1);
        for (TablaAdm* t : {v->tablaConectados(), v->tablaEscuchan(), v->tablaRecientes()})
            tocarFila(t, 0);
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::admin(PantallaAdmin::envivo)));
    }

    // Loads when shown, at each tick while shown and on "Actualizar"; none once hidden or gone.
    void cuandoCargaEnVivo()
    {
        personal();
        auto v = enVivo(enVivoRealista());
        QVERIFY(v);
        const auto pedidas = [this] { return m_b->cuantas(u"envivo"_s); };
        // mostrar() has already waited for the load caused by showing the screen.
        QCOMPARE(pedidas(), 1);
        m_b->minutos(1);
        // Each tick waits for its request before the next one, so the count tells which step
        // asked.
        QTRY_COMPARE(pedidas(), 2);
        m_b->minutos(1);
        QTRY_COMPARE(pedidas(), 3);
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_COMPARE(pedidas(), 4);
        // The last load must be over before hiding, so that what follows concerns new requests
        // alone.
        QTRY_VERIFY(!v->carga().cargando());
        v->hide();
        m_b->minutos(1);
        QTest::qWait(50);
        QTRY_COMPARE(pedidas(), 4);
        // Destroying the screen must also end its ticks: two more minutes pass and the count stays
        // at four.
        v.reset();
        m_b->minutos(2);
        QTest::qWait(50);
        QCOMPARE(pedidas(), 4);
        QCOMPARE(m_b->falso.campos(u"envivo"_s, 0), (QList<QPair<QString, QString>>{}));
    }

    // A tick during a slow load asks again; the older reply, arriving last, does not replace the
    // newer one.
    void tickDuranteUnaCargaLenta()
    {
        personal();
        // Both replies fill the same fields with different words, so whichever was applied last
        // can be read from the screen.
        RespuestaFalsa lenta = RespuestaFalsa::json(objeto(R"({"descargas_hoy":"vieja","conectados":[{"name":"Viejo"}]})"));
        lenta.retener = true;
        // The queued reply serves the first request and is held back by the service; the standing
        // one, set next, answers the request that follows.
        m_b->falso.encolar(u"envivo"_s, lenta);
        m_b->falso.responder(u"envivo"_s, RespuestaFalsa::json(objeto(R"({"descargas_hoy":"nueva","conectados":[{"name":"Nuevo"}]})")));
        // Built by hand because mostrar() waits for the load to end, which cannot happen while the
        // reply is held.
        auto v = std::make_unique<VistaAdmEnVivo>(m_b->adm, m_b->nucleo.nav);
        v->resize(1000, 1500);
        v->show();
        // Makes sure that the first request has arrived and its reply is being held before the
        // clock moves; otherwise the tick could overtake it.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QVERIFY(v->carga().cargando());
        m_b->reloj.avanzar(Admin::kMinuto);
        QTRY_COMPARE(m_b->cuantas(u"envivo"_s), 2);
        QTRY_COMPARE(v->tarjetas().at(1)->valor(), u"nueva"_s);
        // The newer reply ends the loading state even though the older request is still
        // unanswered.
        QVERIFY(!v->carga().cargando());
        // Lets the old reply go once the new figures are on screen, which is the order that could
        // overwrite them.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(m_servicio.retenidas(), 0);
        QTRY_COMPARE(v->tarjetas().at(1)->valor(), u"nueva"_s);
        QCOMPARE(v->tablaConectados()->filas(), (TablaAdm::Filas{{u"Nuevo"_s, u""_s, u"0 min"_s}}));
    }

    // ---- Pool uploads ----

    void parteEnR2_data()
    {
        QTest::addColumn<QByteArray>("totales");
        QTest::addColumn<QString>("parte");
        QTest::newRow("450 de 1000") << QByteArray(R"({"total":1000,"en_r2":450})") << u"45%"_s;
        // 299 * 100 / 300 is 99.67 and shows as 99: the share is cut, not rounded, so 100% does
        // not appear while something is missing.
        QTest::newRow("299 de 300") << QByteArray(R"({"total":300,"en_r2":299})") << u"99%"_s;
        QTest::newRow("999 de 1000") << QByteArray(R"({"total":1000,"en_r2":999})") << u"99%"_s;
        QTest::newRow("textos 3 y 2") << QByteArray(R"({"total":"3","en_r2":"2"})") << u"66%"_s;
        QTest::newRow("todo") << QByteArray(R"({"total":50,"en_r2":50})") << u"100%"_s;
        // Without a positive total there is no share to speak of, so the text is empty; that
        // covers zero, missing and negative totals.
        QTest::newRow("total 0") << QByteArray(R"({"total":0,"en_r2":5})") << u""_s;
        QTest::newRow("sin total") << QByteArray(R"({"en_r2":5})") << u""_s;
        QTest::newRow("total negativo") << QByteArray(R"({"total":-4,"en_r2":5})") << u""_s;
        // A missing part is taken as 0 and still gives a percentage, unlike a missing total.
        QTest::newRow("sin en_r2") << QByteArray(R"({"total":10})") << u"0%"_s;
        // Numbers in text may use an exponent: 250 of 1000 is 25%.
        QTest::newRow("exponente") << QByteArray(R"({"total":"1e3","en_r2":"2.5e2"})") << u"25%"_s;
        QTest::newRow("total nan") << QByteArray(R"({"total":"nan","en_r2":5})") << u""_s;
        QTest::newRow("total inf") << QByteArray(R"({"total":"inf","en_r2":5})") << u""_s;
        // A part that is not a finite number counts as 0, whereas the same in the total leaves the
        // text empty.
        QTest::newRow("en_r2 inf") << QByteArray(R"({"total":10,"en_r2":"inf"})") << u"0%"_s;
        QTest::newRow("en_r2 nan") << QByteArray(R"({"total":10,"en_r2":"NaN"})") << u"0%"_s;
        // The total is positive here, but 1e10 * 100 / 1e-300 would be 1e312, more than even a
        // double can hold, so nothing is shown.
        QTest::newRow("fuera de 64 bits") << QByteArray(R"({"total":"1e-300","en_r2":"1e10"})") << u""_s;
        // 9.2e16 * 100 is 9.2e18, just under 2^63, which is about 9.223e18. The result is absurd
        // as a share but still fits a 64-bit integer, so it is shown; the next two rows go past
        // the range on either side.
        QTest::newRow("justo bajo 2^63") << QByteArray(R"({"total":100,"en_r2":9.2e16})") << u"92000000000000000%"_s;
        QTest::newRow("sobre 2^63") << QByteArray(R"({"total":100,"en_r2":1e19})") << u""_s;
        QTest::newRow("negativo fuera") << QByteArray(R"({"total":1,"en_r2":-1e18})") << u""_s;
        QTest::newRow("letras") << QByteArray(R"({"total":"mil","en_r2":5})") << u""_s;
    }
    void parteEnR2()
    {
        QFETCH(QByteArray, totales);
        QFETCH(QString, parte);
        // value() on a key that is not there gives an undefined value, which is how the rows
        // without a total or a part reach the function.
        const QJsonObject t = objeto(totales);
        QCOMPARE(VistaAdmSubidas::parteEnR2(t.value(u"total"_s), t.value(u"en_r2"_s)), parte);
    }

    void tarjetasDeSubidas_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("parte");
        // The fourth value is the state of the synchronisation and is present in all rows, since
        // it has a default.
        QTest::newRow("1000, 450, 12") << QByteArray(R"({"totales":{"total":1000,"en_r2":450,"otros":12}})")
                                       << QStringList{u"1000"_s, u"450"_s, u"12"_s, u"Corriendo"_s} << u"45%"_s;
        QTest::newRow("en pausa") << QByteArray(R"({"totales":{"total":"3","en_r2":"2"},"sync_pausado":true})")
                                  << QStringList{u"3"_s, u"2"_s, u"—"_s, u"En pausa"_s} << u"66%"_s;
        // The pause flag accepts true and 1; 0, false, text and absence all read as running.
        QTest::newRow("pausa 1") << QByteArray(R"({"sync_pausado":1})") << QStringList{u"—"_s, u"—"_s, u"—"_s, u"En pausa"_s} << u""_s;
        QTest::newRow("pausa 0") << QByteArray(R"({"sync_pausado":0})") << QStringList{u"—"_s, u"—"_s, u"—"_s, u"Corriendo"_s} << u""_s;
        QTest::newRow("pausa falso") << QByteArray(R"({"sync_pausado":false})") << QStringList{u"—"_s, u"—"_s, u"—"_s, u"Corriendo"_s} << u""_s;
        QTest::newRow("pausa en texto") << QByteArray(R"({"sync_pausado":"true"})") << QStringList{u"—"_s, u"—"_s, u"—"_s, u"Corriendo"_s}
                                        << u""_s;
        // Totals in a list are ignored, and the "total" next to them is not used instead.
        QTest::newRow("totales no es objeto") << QByteArray(R"({"totales":[1000,450],"total":1000})")
                                              << QStringList{u"—"_s, u"—"_s, u"—"_s, u"Corriendo"_s} << u""_s;
        QTest::newRow("vacía") << QByteArray("{}") << QStringList{u"—"_s, u"—"_s, u"—"_s, u"Corriendo"_s} << u""_s;
    }
    void tarjetasDeSubidas()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QStringList, valores);
        QFETCH(QString, parte);
        personal();
        auto v = subidas(objeto(respuesta));
        QVERIFY(v);
        QCOMPARE(valoresDe(v->tarjetas()), valores);
        // The share sits under the second card and stays empty when it cannot be worked out, with
        // no dash in its place.
        QCOMPARE(subsDe(v->tarjetas()), (QStringList{u""_s, parte, u"por clasificar"_s, u""_s}));
        QCOMPARE(v->tarjetas().at(2)->titulo(), u"Sin género («Otros»)"_s);
        for (const TarjetaAdm* t : v->tarjetas())
            QVERIFY(!t->tocable());
    }

    void filasActividad_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<TablaAdm::Filas>("filas");
        // With both dates present "created_at" wins, and the seconds are cut off.
        QTest::newRow("las dos fechas") << QByteArray(R"([{"created_at":"2025-03-02 10:00:00","fecha":"2025-03-01 14:22:05","kind":"sync",
          "detail":"lote","n":5}])") << TablaAdm::Filas{{u"2025-03-02 10:00"_s, u"sync"_s, u"lote"_s, u"5"_s}};
        QTest::newRow("solo fecha") << QByteArray(R"([{"fecha":"2025-03-01 14:22:05"}])")
                                    << TablaAdm::Filas{{u"2025-03-01 14:22"_s, u""_s, u""_s, u""_s}};
        // The presence of the key decides, not its content: a null "created_at" gives an empty
        // cell and "fecha" is not consulted. The next row shows the same for an empty one.
        QTest::newRow("created_at nulo") << QByteArray(R"([{"created_at":null,"fecha":"2025-03-01 14:22:05","n":"7"}])")
                                         << TablaAdm::Filas{{u""_s, u""_s, u""_s, u"7"_s}};
        QTest::newRow("created_at vacío") << QByteArray(R"([{"created_at":"","fecha":"2025-03-01"}])")
                                          << TablaAdm::Filas{{u""_s, u""_s, u""_s, u""_s}};
        // The rows keep the service's order; sorting them would put "a" first.
        QTest::newRow("en orden") << QByteArray(R"([{"kind":"b"},{"kind":"a"}])")
                                  << TablaAdm::Filas{{u""_s, u"b"_s, u""_s, u""_s}, {u""_s, u"a"_s, u""_s, u""_s}};
        QTest::newRow("ninguno") << QByteArray("[]") << TablaAdm::Filas{};
    }
    void filasActividad()
    {
        QFETCH(QByteArray, items);
        QFETCH(TablaAdm::Filas, filas);
        QList<QJsonObject> lista;
        for (const QJsonValue& v : QJsonDocument::fromJson(items).array())
            lista << v.toObject();
        QCOMPARE(VistaAdmSubidas::filasActividad(lista), filas);
    }

    void tablasDeSubidas()
    {
        personal();
        // Genre and store come filled, empty and null, and one genre lacks the key, to see that
        // they all end in the same substitute text.
        auto v = subidas(objeto(R"({"ultima":"2025-03-01 14:22:05",
          "por_dia":[{"dia":"2025-03-01","temas":120,"videos":"8"},{"dia":"2025-02-28"}],
          "generos7":[{"genero":"House","temas":40},{"genero":"","temas":3},{"temas":2},{"genero":null,"temas":1}],
          "tiendas7":[{"tienda":"Beatport","temas":30},{"tienda":null,"temas":4},{"tienda":"","temas":1}],
          "actividad":[{"created_at":"2025-03-01 14:22:05","kind":"sync","detail":"ok","n":3}]})"));
        QVERIFY(v);
        QCOMPARE(v->cabecera()->titulo(), u"Subidas del pool"_s);
        QCOMPARE(v->cabecera()->sub(), u"Última música nueva: 2025-03-01 14:22"_s);
        QCOMPARE(v->tablaDias()->columnas(), (QStringList{u"Día"_s, u"Temas"_s, u"Videos"_s}));
        QCOMPARE(v->tablaDias()->filas(), (TablaAdm::Filas{{u"2025-03-01"_s, u"120"_s, u"8"_s}, {u"2025-02-28"_s, u""_s, u""_s}}));
        QCOMPARE(v->tablaGeneros()->columnas(), (QStringList{u"Género"_s, u"Temas"_s}));
        // The nameless genres stay as separate rows with their own counts; they are not added up
        // to 6.
        QCOMPARE(v->tablaGeneros()->filas(), (TablaAdm::Filas{{u"House"_s, u"40"_s}, {u"(sin género)"_s, u"3"_s},
                                                              {u"(sin género)"_s, u"2"_s}, {u"(sin género)"_s, u"1"_s}}));
        QCOMPARE(v->tablaTiendas()->columnas(), (QStringList{u"Tienda"_s, u"Temas"_s}));
        QCOMPARE(v->tablaTiendas()->filas(), (TablaAdm::Filas{{u"Beatport"_s, u"30"_s}, {u"(sin tienda)"_s, u"4"_s}, {u"(sin tienda)"_s, u"1"_s}}));
        QCOMPARE(v->tablaActividad()->columnas(), (QStringList{u"Cuándo"_s, u"Qué"_s, u"Detalle"_s, u"N"_s}));
        QCOMPARE(v->tablaActividad()->filas(), (TablaAdm::Filas{{u"2025-03-01 14:22"_s, u"sync"_s, u"ok"_s, u"3"_s}}));
        QVERIFY(v->tituloActividad()->isVisible());
        QVERIFY(v->tablaActividad()->isVisible());
        QVERIFY(v->tablaGeneros()->mapTo(v.get(), QPoint()).x() < v->tablaTiendas()->mapTo(v.get(), QPoint()).x());

        // No log: no title and no table; the other tables say there is nothing.
        m_b->falso.responder(u"subidas"_s, RespuestaFalsa::json(objeto(R"({"actividad":[],"generos7":"House"})")));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_VERIFY(!v->tablaActividad()->isVisible());
        QVERIFY(!v->tituloActividad()->isVisible());
        // A good reply without the date shows a dash.
        QCOMPARE(v->cabecera()->sub(), u"Última música nueva: —"_s);
        for (TablaAdm* t : {v->tablaDias(), v->tablaGeneros(), v->tablaTiendas()})
            QVERIFY(t->etiquetaVacia()->isVisible());
    }

    // ---- All three ----

    // The pass and the uploads load when shown and on "Actualizar" only; the minute tick leaves
    // them alone. None sends a field.
    void sinTic_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::newRow("pase") << u"pase"_s;
        QTest::newRow("subidas") << u"subidas"_s;
    }
    void sinTic()
    {
        QFETCH(QString, ruta);
        personal();
        // Held through the base class the screens share, because which one is built depends on the
        // data row.
        std::unique_ptr<MarcoAdm> v;
        if (ruta == u"pase"_s)
            v = pase(paseRealista());
        else
            v = subidas(subidasRealista());
        QVERIFY(v);
        m_b->minutos(2);
        QTest::qWait(50);
        // The whole list is compared, so this also rules out requests to other routes by the
        // screen.
        QTRY_COMPARE(m_b->pedidasDePantalla(), QStringList{ruta});
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_COMPARE(m_b->pedidasDePantalla(), (QStringList{ruta, ruta}));
        QCOMPARE(m_b->falso.campos(ruta, 0), (QList<QPair<QString, QString>>{}));
        QCOMPARE(m_b->falso.campos(ruta, 1), (QList<QPair<QString, QString>>{}));
        // The request carries no fields, yet it is sent as a POST.
        QCOMPARE(m_b->falso.pedidas(ruta).at(0).metodo, u"POST"_s);
    }

    // After good figures, a failed load keeps them and says why under the header.
    void cargaFallidaMantiene_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("linea");
        // Gives two rows per screen. State 0 is a convention of this test for a connection that
        // ends without an HTTP answer, as opposed to an answer with an error code.
        for (const char* r : {"pase", "envivo", "subidas"}) {
            QTest::newRow(QByteArray(r + QByteArray(" 500")).constData()) << s(r) << 500 << u"No se pudo actualizar (error 500)."_s;
            QTest::newRow(QByteArray(r + QByteArray(" sin conexión")).constData()) << s(r) << 0 << u"Sin conexión con el servicio."_s;
        }
    }
    void cargaFallidaMantiene()
    {
        QFETCH(QString, ruta);
        QFETCH(int, estado);
        QFETCH(QString, linea);
        personal();
        std::unique_ptr<MarcoAdm> v;
        // Sums up the visible state as one string, so that before and after can be compared
        // without knowing the screen.
        std::function<QString()> figura;
        if (ruta == u"pase"_s) {
            auto p = pase(paseRealista());
            QVERIFY(p);
            // The lambda takes the raw pointer before the unique_ptr is moved into v; moving does
            // not change the address, so it stays valid as long as v lives. With this reply the
            // string is "30", "20% de conversión" and "30" joined together.
            figura = [p = p.get()]() -> QString { return p->tarjetas().at(0)->valor() + p->tarjetas().at(3)->sub() + QString::number(p->tabla()->filas().size()); };
            v = std::move(p);
        } else if (ruta == u"envivo"_s) {
            auto e = enVivo(enVivoRealista());
            QVERIFY(e);
            // Gives "12", "4810 minutos" and "3", followed by a plus sign if the recent downloads
            // are visible, so hiding that block would be noticed too.
            figura = [e = e.get()]() -> QString {
                return e->tarjetas().at(0)->valor() + e->tarjetas().at(2)->sub() + QString::number(e->tablaDormidos()->filas().size()) +
                       (e->tablaRecientes()->isVisible() ? u"+"_s : u"-"_s);
            };
            v = std::move(e);
        } else {
            auto u = subidas(subidasRealista());
            QVERIFY(u);
            // Joins the date in the header, the "99%" share, the 14 days and a sign for the log's
            // visibility.
            figura = [u = u.get()]() -> QString {
                return u->cabecera()->sub() + u->tarjetas().at(1)->sub() + QString::number(u->tablaDias()->filas().size()) +
                       (u->tablaActividad()->isVisible() ? u"+"_s : u"-"_s);
            };
            v = std::move(u);
        }
        // Taken after the good load and before the failing reply is registered.
        const QString antes = figura();
        QVERIFY(!v->lineaFallo()->isVisible());
        if (estado == 0) {
            RespuestaFalsa cortada;
            cortada.noHttp = true;
            m_b->falso.responder(ruta, cortada);
        } else {
            m_b->falso.responder(ruta, RespuestaFalsa::json({}, estado));
        }
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        // The failure line is the signal that the second load has ended; comparing the figures
        // earlier would prove nothing.
        QTRY_VERIFY(v->lineaFallo()->isVisible());
        QCOMPARE(v->lineaFallo()->text(), linea);
        QCOMPARE(figura(), antes);
    }

    // What the service writes shows as written.
    void textosDelServicioComoTexto()
    {
        personal();
        // The date has 17 characters counting its tags and is cut to 16, so the last digit goes.
        // Were the tags interpreted, the cut would fall elsewhere.
        auto u = subidas(objeto(R"({"ultima":"<b>2025</b>-03-01","totales":{"total":"<i>9</i>"}})"));
        QVERIFY(u);
        QCOMPARE(u->cabecera()->sub(), u"Última música nueva: <b>2025</b>-03-0"_s);
        QCOMPARE(u->tarjetas().at(0)->valor(), u"<i>9</i>"_s);
        // Uses tags that would change the size of the text or turn into an image if a label took
        // them as rich text.
        auto e = enVivo(objeto(R"({"descargas_hoy":"<h1>3</h1>","minutos_hoy":"<img src='http://127.0.0.1:9/x.png'>"})"));
        QVERIFY(e);
        QCOMPARE(e->tarjetas().at(2)->sub(), u"<img src='http://127.0.0.1:9/x.png'> minutos"_s);
        auto p = pase(objeto(R"({"cuentas":{"conversion":"<u>5</u>"},"djs":[{"nombre":"<b>Ana</b>"}]})"));
        QVERIFY(p);
        QCOMPARE(p->tabla()->filas().at(0).at(0), u"<b>Ana</b>"_s);
        // The three screens are cast to one common type because the braced list needs a single
        // element type.
        for (QWidget* w : {static_cast<QWidget*>(u.get()), static_cast<QWidget*>(e.get()), static_cast<QWidget*>(p.get())}) {
            const QList<QLabel*> etiquetas = w->findChildren<QLabel*>();
            // Guards the loop below, which would pass without checking anything if no labels were
            // found.
            QVERIFY(etiquetas.size() > 10);
            // Compares what each label displays with the string it holds: a label reading
            // "<h1>3</h1>" as rich text would display just 3.
            for (const QLabel* l : etiquetas)
                QCOMPARE(prueba::loQueSeVe(l), l->text());
        }
    }

    // Pictures to look at: each screen with a full reply, and each after a failed first load.
    void capturas()
    {
        // Each screen lives in its own block, so it is gone before the next one is shown. The
        // counts checked before each picture make sure it is not taken of an empty screen.
        personal();
        {
            auto v = pase(paseRealista());
            QVERIFY(v);
            QCOMPARE(v->tabla()->filas().size(), 30);
            fotografiar(*v, u"admin-pase.png"_s);
        }
        {
            auto v = enVivo(enVivoRealista());
            QVERIFY(v);
            QCOMPARE(v->tablaConectados()->filas().size(), 12);
            QCOMPARE(v->tablaDormidos()->filas().size(), 3);
            fotografiar(*v, u"admin-envivo.png"_s);
        }
        {
            auto v = subidas(subidasRealista());
            QVERIFY(v);
            QCOMPARE(v->tablaDias()->filas().size(), 14);
            QCOMPARE(v->tarjetas().at(1)->sub(), u"99%"_s);
            fotografiar(*v, u"admin-subidas.png"_s);
        }
        // From here on each route answers with an error, so the screens below are created without
        // ever having had good data.
        for (const QString& r : {u"pase"_s, u"envivo"_s, u"subidas"_s})
            m_b->falso.responder(r, RespuestaFalsa::json({}, 500));
        {
            // mostrar() cannot be used for these, since it would replace the failing reply with a
            // good one.
            std::unique_ptr<MarcoAdm> v = std::make_unique<VistaAdmPase>(m_b->adm, m_b->nucleo.nav);
            v->resize(1000, 900);
            v->show();
            QTRY_VERIFY(v->lineaFallo()->isVisible());
            // Without a single good reply the figure is empty, not a dash: the dash is kept for
            // replies that lack the value.
            QCOMPARE(static_cast<VistaAdmPase*>(v.get())->tarjetas().at(3)->sub(), u"% de conversión"_s);
            fotografiar(*v, u"admin-pase-fallo.png"_s);
        }
        {
            auto v = std::make_unique<VistaAdmEnVivo>(m_b->adm, m_b->nucleo.nav);
            v->resize(1000, 900);
            v->show();
            QTRY_VERIFY(v->lineaFallo()->isVisible());
            // The count of connected members starts at 0, because it comes from a list that is
            // still empty.
            QCOMPARE(v->tarjetas().at(0)->valor(), u"0"_s);
            QVERIFY(!v->tablaRecientes()->isVisible());
            fotografiar(*v, u"admin-envivo-fallo.png"_s);
        }
        {
            auto v = std::make_unique<VistaAdmSubidas>(m_b->adm);
            v->resize(1000, 900);
            v->show();
            QTRY_VERIFY(v->lineaFallo()->isVisible());
            // Running is the state shown until a reply says otherwise, even when the first load
            // fails.
            QCOMPARE(v->tarjetas().at(3)->valor(), u"Corriendo"_s);
            QCOMPARE(v->cabecera()->sub(), u"Última música nueva: "_s);
            fotografiar(*v, u"admin-subidas-fallo.png"_s);
        }
    }
};

// Supplies main() with the application object that the widgets need. The include after it brings
// in the moc output, required because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TstAdminVistazo)
#include "tst_adminvistazo.moc"
