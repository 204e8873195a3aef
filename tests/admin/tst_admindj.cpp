/*
 * Drives the member search and the member page with real key and mouse events, then checks the
 * requests that reached a fake service and the texts the views show. The service lives for the
 * whole run, while the bench holding the session, clock and navigation is rebuilt around it before
 * every test function and data row, so request counts start afresh. A test scripts its replies,
 * opens a view through a helper that waits for the first load, acts, and compares counts, ordered
 * field lists and texts. Since requests are asynchronous, what should happen is polled for, and
 * what should not happen is given a short real pause before the count is read.
 */
#include "admin/admin.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/tablaadm.h"
#include "admin/vistas/tarjetaadm.h"
#include "admin/vistas/vistaadmdj.h"
#include "admin/vistas/vistaadmdjs.h"
#include "app/avisos.h"
#include "app/idioma.h"
#include "app/informacion.h"
#include "app/navegacion.h"
#include "support/captura.h"
#include "support/texto_visto.h"
#include "ui/apariencia.h"

#include "banco_admin.h"
#include "support/plazos.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Campos = QList<QPair<QString, QString>>;

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object instead of
// an error. The "sin conexión" row of notas_data relies on this: its body is empty text, which
// becomes an object with no keys.
QJsonObject objetoDJ(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Data rows carry JSON in QString columns. The text goes back to UTF-8 because that is the
// encoding the JSON parser reads, so accents and symbols in the rows survive the trip.
QJsonObject objetoDJ(const QString& json)
{
    return objetoDJ(json.toUtf8());
}

// Raw literals such as kCuenta need this exact match: a const char* converts equally well to
// QByteArray and to QString, and without this overload the call would be ambiguous.
QJsonObject objetoDJ(const char* json)
{
    return objetoDJ(QByteArray(json));
}

// The id as text, since the recorded form fields are compared as strings. It has to stay equal to
// the default id of abrirPagina and to the "id" in kCuenta.
const QString kIdDJ = QStringLiteral("812");

// An account with every block: suspended with a PayPal link sent, two computers, every table.
const char* const kCuenta = R"({"id":812,"nombre":"Ana Ríos","estado":"gratis","usuario":"anarios","email":"ana@correo.mx",
  "tel":"(55) 1234-5678","alta":"2023-04-02","suspendido":{"desde":"2025-02-20 08:15:00","motivo":"pago rechazado"},
  "paypal_enviado":"2025-02-21 10:00:30","nivel":"Pro","vence":"2025-03-20","pagado_total":"240.5",
  "cobros":[{"fecha":"2025-01-20 08:00:00","total":20,"estado":"success","pasarela":"stripe","nivel":"Pro"},
            {"fecha":"2025-02-20 08:00:00","total":"20","estado":"card_declined","pasarela":"stripe","nivel":"Pro"}],
  "descargas":1532,"visto":"2025-03-01 14:22","uso_pase":true,
  "computadoras":[{"id":"m-1","nombre":"MacBook de Ana","visto":"2025-03-01 14:22:05"},{"id":7,"nombre":"","visto":"2025-02-11 09:00:00"}],
  "limite_computadoras":2,"asientos_extra":2,
  "comentarios":[{"fecha":"2025-02-01 12:00:00","tipo":"error","mensaje":"No baja","version":"3.2"}],
  "mensajes":[{"fecha":"2025-02-02 12:00:00","texto":"Hola","leido":1},{"fecha":"2025-02-03 12:00:00","texto":"¿Sigues?","leido":"1"}],
  "bitacora":[{"cuando":"2025-02-21 10:00:30","quien":"luis","que":"paypal","detalle":"enviado"}],
  "ultimas_descargas":[{"fecha":"2025-03-01 14:00:59","tema":"Tema uno"}]})";

} // namespace

// The member search and one member's account, offscreen, on the fake service and a stopped clock:
// when the search asks and what it shows, what the account page shows for each kind of reply,
// each support action's exact request, the forms' rules, the notes, and that a late reply never
// fills the wrong page.
class TstAdminDJ : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // One bench for each test run, made in init and dropped in cleanup. The views are built over
    // its members and are locals of the test functions, so they are destroyed before cleanup lets
    // the bench go.
    std::unique_ptr<BancoAdmin> m_b;

    // Makes the session a staff one before a view is opened. The admin check is itself a request,
    // "soy", so it is not counted among the "djs" and "dj" requests the tests look at.
    // miembroNoVeNada does the same check by hand because it expects the opposite answer.
    void personal()
    {
        QVERIFY(m_b->comprobar());
        QVERIFY(m_b->adm.esAdmin());
    }

    // Opens the search without waiting for its load. The view is really shown because isVisible,
    // used by several checks, is false for a child of a hidden window, and mouse clicks need a
    // laid-out widget to land on.
    std::unique_ptr<VistaAdmDJs> busqueda()
    {
        auto v = std::make_unique<VistaAdmDJs>(m_b->adm, m_b->nucleo.nav);
        v->resize(980, 640);
        v->show();
        return v;
    }

    // Requests for the member list so far in this test, the first load included. A search caused
    // by the test is therefore number 2, and its fields are at index 1.
    int djsPedidas() const { return m_b->cuantas(QStringLiteral("djs")); }

    // The search shown, its first load done.
    std::unique_ptr<VistaAdmDJs> busquedaCargada()
    {
        auto v = busqueda();
        // Both halves are needed: the count says that the request reached the service, and the
        // loading flag says that its reply was dealt with. The count is compared with 1 outright,
        // so this helper suits the first search of a test. A timeout returns null because QVERIFY
        // cannot leave a function that returns a value; the callers check the pointer.
        if (!QTest::qWaitFor([&] { return djsPedidas() == 1 && !v->carga().cargando(); }, prueba::kPlazoCuelgue))
            return nullptr;
        return v;
    }

    // Opens a member's page without waiting, for the tests that hold a reply back or expect no
    // load. The tall size leaves room for the cards and tables, which the captures are taken from.
    std::unique_ptr<VistaAdmDJ> abrirPagina(qint64 id = 812)
    {
        auto v = std::make_unique<VistaAdmDJ>(m_b->adm, m_b->nucleo.nav, m_b->nucleo.avisos, id);
        v->resize(1100, 1300);
        v->show();
        return v;
    }

    // The page of 812 shown with `respuesta` loaded.
    std::unique_ptr<VistaAdmDJ> paginaCon(const QJsonObject& respuesta, int estado = 200)
    {
        // The reply is scripted before the page exists, because showing the page is enough to make
        // it ask. It stays in place for later requests too, so the reload after an action gets the
        // same account.
        m_b->falso.responder(QStringLiteral("dj"), RespuestaFalsa::json(respuesta, estado));
        // The count is taken before opening, and the wait is for one more than that, so the helper
        // does not depend on being the first load of the test.
        const int antes = m_b->cuantas(QStringLiteral("dj"));
        auto v = abrirPagina();
        if (!QTest::qWaitFor([&] { return m_b->cuantas(QStringLiteral("dj")) == antes + 1 && !v->carga().cargando(); }, prueba::kPlazoCuelgue))
            return nullptr;
        return v;
    }

    // What the page shows, a line per thing.
    static QStringList foto(const VistaAdmDJ& v)
    {
        // Turns the page into flat "name: value" lines so that a data row can list just the lines
        // it cares about. The match is on the whole line, so a changed label, separator or space
        // here has to be repeated in pagina_data.
        QStringList r;
        r << QStringLiteral("titulo: ") + v.cabecera()->titulo() << QStringLiteral("sub: ") + v.cabecera()->sub();
        // A hidden notice is written as "-", which keeps it apart from a visible notice with an
        // empty text.
        r << QStringLiteral("aviso: ") + (v.aviso()->isVisible() ? v.aviso()->text() : QStringLiteral("-"));
        // Red is read from the label having a style sheet of its own. The suspended rows expect 1,
        // and the row with just a PayPal link expects 0 although its notice is visible.
        r << QStringLiteral("aviso rojo: ") + (v.aviso()->isVisible() && !v.aviso()->styleSheet().isEmpty() ? u'1' : u'0');
        // The two texts go into a single arg call, which fills both places at once. With chained
        // calls, a percent sign followed by a digit in the first text would be taken as a place
        // for the second.
        for (qsizetype i = 0; i < v.tarjetas().size(); ++i)
            r << QStringLiteral("tarjeta %1: %2 | %3").arg(i).arg(v.tarjetas()[i]->valor(), v.tarjetas()[i]->sub());
        r << QStringLiteral("compus: ") + v.tituloComputadoras()->text();
        r << QStringLiteral("sin compus: ") + (v.sinComputadoras()->isVisible() ? u'1' : u'0');
        for (const QString& c : v.computadoras())
            r << QStringLiteral("compu: ") + c;
        for (const QStringList& f : v.tablaCobros()->filas())
            r << QStringLiteral("cobro: ") + f.join(u'|');
        QStringList botones;
        // This order is the order of the names in the expected "botones" lines, so adding or
        // moving one here changes those rows. Visibility is what is read, not whether the button
        // is enabled; sinCuentaNoSeActua covers that.
        for (const char* b : {"reset", "escribir", "pase", "paypal", "levantar", "regalar", "editar", "chat"}) {
            if (v.boton(QString::fromLatin1(b))->isVisible())
                botones << QString::fromLatin1(b);
        }
        r << QStringLiteral("botones: ") + botones.join(u' ');
        QString secciones;
        // One digit for each optional table, in the order the view returns them. "0100" means that
        // the second table, the messages, is the one on show.
        for (TablaAdm* t : v.tablasOpcionales())
            secciones += t->isVisible() ? u'1' : u'0';
        r << QStringLiteral("secciones: ") + secciones;
        for (qsizetype i = 0; i < v.tablasOpcionales().size(); ++i) {
            for (const QStringList& f : v.tablasOpcionales()[i]->filas())
                r << QStringLiteral("tabla %1: %2").arg(i).arg(f.join(u'|'));
        }
        return r;
    }

    // Gives the open question once its window is exposed, so that a click on its buttons is
    // delivered. Null means that there is no question or that it did not appear in time, and the
    // callers check for it.
    QMessageBox* confirmacion(VistaAdmDJ& v)
    {
        QMessageBox* c = v.confirmacion();
        return c && QTest::qWaitForWindowExposed(c) ? c : nullptr;
    }

private Q_SLOTS:
    // Runs once, before any bench exists, because every BancoAdmin is built over the running
    // service. The dark look is set on the application here so that all captures share it.
    void initTestCase()
    {
        QVERIFY(prueba::arrancarServicio(m_servicio));
        aplicarAparienciaOscura(*qApp);
    }

    void init()
    {
        // The second argument decides whether the signed-in member is staff. It is false for one
        // test, picked by the name of its function, so renaming miembroNoVeNada means changing
        // this text too. init also runs again for every data row.
        m_b = std::make_unique<BancoAdmin>(m_servicio, QByteArray(QTest::currentTestFunction()) != "miembroNoVeNada");
        QVERIFY(m_b->leida && m_b->cuenta.dentro());
    }
    void cleanup()
    {
        // This is asked of the bench itself, so it has to come before the reset. It makes requests
        // left unfinished part of the test's result rather than letting them run into the next
        // one.
        QVERIFY(m_b->terminarPendientes());
        m_b.reset();
    }

    // Keys load once they rest 0.4 s; typing and deleting gives one search for the empty text.
    void busquedaEspera_data()
    {
        QTest::addColumn<QStringList>("teclas");
        QTest::addColumn<QString>("q");
        QTest::newRow("tres letras") << QStringList{u"a"_s, u"n"_s, u"a"_s} << u"ana"_s;
        QTest::newRow("dos y borradas") << QStringList{u"a"_s, u"b"_s, u"\b"_s, u"\b"_s} << u""_s;
    }
    void busquedaEspera()
    {
        QFETCH(QStringList, teclas);
        QFETCH(QString, q);
        personal();
        auto v = busquedaCargada();
        QVERIFY(v);
        for (const QString& t : teclas) {
            // The "\b" entries in the rows are pressed as the Backspace key. In the second row a,
            // b and two Backspaces leave the field empty again, and the single search that follows
            // carries an empty "q".
            if (t == QLatin1String("\b"))
                QTest::keyClick(v->campoBusqueda(), Qt::Key_Backspace);
            else
                QTest::keyClicks(v->campoBusqueda(), t);
            // Moves the stopped clock by less than the 400 ms rest after every key, so each key
            // has to start the wait again. With three letters the keys fall at 0, 100 and 200 ms;
            // a wait counted from the first would end at 400, while the right one ends at 600.
            m_b->reloj.avanzar(100ms);
        }
        // 0.4 s after the last key, not before.
        m_b->reloj.avanzar(299ms);
        // The real pause lets a request sent too early arrive. The comparison after it passes as
        // soon as it sees 1, so without the pause it could pass before such a request was counted.
        // At this point 100 + 299 = 399 ms have gone by since the last key.
        QTest::qWait(30);
        QTRY_COMPARE(djsPedidas(), 1);
        m_b->reloj.avanzar(1ms);
        QTRY_COMPARE(djsPedidas(), 2);
        // Two more seconds on the clock show that the wait fires once and does not repeat.
        m_b->reloj.avanzar(2s);
        QTest::qWait(30);
        QTRY_COMPARE(djsPedidas(), 2);
        // Index 1 is the search that typing caused, index 0 being the first load. Campos is a list
        // of pairs, not a map, so the comparison also fixes the order of the fields and that
        // nothing else is sent.
        QCOMPARE(m_b->falso.campos(QStringLiteral("djs"), 1), (Campos{{u"q"_s, q}, {u"estado"_s, u""_s}}));
    }

    // The filter starts from the console's, a change or Return loads at once, and each load writes
    // the filter back.
    void filtroYEnter()
    {
        personal();
        // Set before the view is built, because the view takes its starting filter from here: the
        // menu has to show it and the very first request has to carry it.
        m_b->adm.setFiltro(QStringLiteral("pase"));
        auto v = busquedaCargada();
        QVERIFY(v);
        QCOMPARE(v->menuFiltro()->currentText(), QStringLiteral("Con el pase"));
        QCOMPARE(m_b->falso.campos(QStringLiteral("djs"), 0), (Campos{{u"q"_s, u""_s}, {u"estado"_s, u"pase"_s}}));
        v->menuFiltro()->setCurrentIndex(4);
        // QComboBox emits activated when a user picks an entry, not when the index is set from
        // code, so the test emits it itself after moving the index.
        Q_EMIT v->menuFiltro()->activated(4);
        QTRY_COMPARE(djsPedidas(), 2);
        QCOMPARE(m_b->falso.campos(QStringLiteral("djs"), 1), (Campos{{u"q"_s, u""_s}, {u"estado"_s, u"sin nivel"_s}}));
        QCOMPARE(m_b->adm.filtro(), QStringLiteral("sin nivel"));
        v->campoBusqueda()->setText(QStringLiteral("ana@"));
        QTest::keyClick(v->campoBusqueda(), Qt::Key_Return);
        QTRY_COMPARE(djsPedidas(), 3);
        QCOMPARE(m_b->falso.campos(QStringLiteral("djs"), 2), (Campos{{u"q"_s, u"ana@"_s}, {u"estado"_s, u"sin nivel"_s}}));
        // The text's own wait still runs, and finds it unchanged.
        m_b->reloj.avanzar(400ms);
        // Return does not cancel the wait that the text change began, so the same search is sent
        // once more. The four requests are the first load, the menu, Return and the wait.
        QTRY_COMPARE(djsPedidas(), 4);
    }

    // Count, seven columns, cut dates, state texts; a row opens its member (0 when "id" does not
    // read).
    void resultados()
    {
        personal();
        // The rows mix good and odd values. The first has full dates, cut to the day or to the
        // minute; the second has its id as text, an unknown state and dates too short to cut, all
        // shown as they came; the third has an id that is not a number and a state with a text of
        // its own. Missing keys become empty cells.
        m_b->falso.responder(QStringLiteral("djs"), RespuestaFalsa::json(objetoDJ(R"({"djs":[
          {"id":812,"nombre":"Ana","usuario":"ana","email":"a@b.c","estado":"pago","vence":"2025-04-01 00:00:00",
           "visto":"2024-05-01 10:22:31","alta":"2023-01-02"},
          {"id":"813","nombre":"Beto","estado":"vip","vence":"2025-04","visto":"ayer"},
          {"id":"x9","nombre":"Ceci","estado":"sin nivel"}]})")));
        auto v = busquedaCargada();
        QVERIFY(v);
        QCOMPARE(v->cuenta()->text(), QStringLiteral("3 DJs"));
        QVERIFY(v->cuenta()->isVisible());
        QCOMPARE(v->tabla()->columnas(), (QStringList{u"DJ"_s, u"Usuario"_s, u"Correo"_s, u"Estado"_s, u"Vence"_s, u"Última vez"_s, u"Alta"_s}));
        QCOMPARE(v->tabla()->filas().value(0),
                 (QStringList{u"Ana"_s, u"ana"_s, u"a@b.c"_s, u"🟢 De pago"_s, u"2025-04-01"_s, u"2024-05-01 10:22"_s, u"2023-01-02"_s}));
        QCOMPARE(v->tabla()->filas().value(1), (QStringList{u"Beto"_s, u""_s, u""_s, u"vip"_s, u"2025-04"_s, u"ayer"_s, u""_s}));
        QCOMPARE(v->tabla()->filas().value(2).value(3), QStringLiteral("Sin nivel"));
        // Layouts settle over more than one pass once the table fills.
        QTest::qWait(100);
        prueba::captura(*v, QStringLiteral("admin-djs.png"));
        // 813 came as the text "813" and still reads as a number, while "x9" does not and gives 0.
        // Navigation takes place within the click, so the section is compared with no wait.
        const qint64 ids[] = {812, 813, 0};
        for (int i = 0; i < 3; ++i) {
            const QModelIndex celda = v->tabla()->vista()->model()->index(i, 0);
            // An item view gets its mouse events through its viewport, and visualRect is in
            // viewport coordinates, so the click goes there and not to the table widget.
            QTest::mouseClick(v->tabla()->vista()->viewport(), Qt::LeftButton, {},
                              v->tabla()->vista()->visualRect(celda).center());
            QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::adminDJ(ids[i])));
        }
    }

    // A failed search keeps the list it had and says why; the newest search fills the table even
    // when an older reply arrives after it.
    void fallidaYLaMasNueva()
    {
        personal();
        // The replies are queued one by one, and each search takes the next: a good list, then a
        // 500, then the held one and its newer rival. Their order has to follow the order of the
        // clicks below.
        m_b->falso.encolar(QStringLiteral("djs"), RespuestaFalsa::json(objetoDJ(R"({"djs":[{"id":1,"nombre":"Ana"}]})")));
        auto v = busquedaCargada();
        QVERIFY(v);
        m_b->falso.encolar(QStringLiteral("djs"), RespuestaFalsa::json({}, 500));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_VERIFY(v->lineaFallo()->isVisible());
        QCOMPARE(v->lineaFallo()->text(), QStringLiteral("No se pudo actualizar (error 500)."));
        // The single row is Ana from the first load: the failure adds its line without emptying
        // the table.
        QCOMPARE(v->tabla()->filas().size(), 1);
        prueba::captura(*v, QStringLiteral("admin-djs-fallo.png"));

        RespuestaFalsa vieja = RespuestaFalsa::json(objetoDJ(R"({"djs":[{"id":1,"nombre":"Vieja"}]})"));
        // A held reply stays in the service until soltarRetenidas, which is how the older answer
        // is made to arrive after the newer one.
        vieja.retener = true;
        m_b->falso.encolar(QStringLiteral("djs"), vieja);
        m_b->falso.encolar(QStringLiteral("djs"), RespuestaFalsa::json(objetoDJ(R"({"djs":[{"id":2,"nombre":"Nueva"}]})")));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        // Waits until the first of the two searches has taken the held reply. Starting the second
        // before that could hand the replies out the wrong way round.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        v->campoBusqueda()->setText(QStringLiteral("nu"));
        QTest::keyClick(v->campoBusqueda(), Qt::Key_Return);
        QTRY_COMPARE(v->tabla()->filas().value(0).value(0), QStringLiteral("Nueva"));
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(m_servicio.retenidas(), 0);
        QTRY_COMPARE(v->tabla()->filas().value(0).value(0), QStringLiteral("Nueva"));
        // The overtaken reply has to leave the loading state alone too, or the view would go on as
        // if a search were still running.
        QVERIFY(!v->carga().cargando());
    }

    // The page for each kind of reply: only the lines a row names are checked.
    void pagina_data()
    {
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<QStringList>("lineas");
        // Every block is filled, so all buttons and all four optional tables show. The total
        // "240.5" comes as text and is shown as $240.50, a computer with an empty name gets a
        // general one, and the last visit is split into day and time. A message counts as read for
        // the number 1 but not for the text "1".
        QTest::newRow("completa") << kCuenta << QStringList{
            u"titulo: Ana Ríos  Gratis"_s,
            u"sub: anarios · ana@correo.mx · (55) 1234-5678 · desde 2023-04-02"_s,
            u"aviso: ⛔ Suspendido desde 2025-02-20 08:15 (pago rechazado). No puede bajar hasta que pague. Enlace de PayPal "
            "enviado el 2025-02-21 10:00."_s,
            u"aviso rojo: 1"_s,
            u"tarjeta 0: Pro | vence 2025-03-20"_s, u"tarjeta 1: $240.50 | 2 cobros"_s, u"tarjeta 2: 1532 | "_s,
            u"tarjeta 3: 2025-03-01 | 14:22"_s, u"tarjeta 4: Ya lo usó | "_s,
            u"compus: Computadoras (2 de 2)"_s, u"sin compus: 0"_s,
            u"compu: MacBook de Ana"_s, u"compu: Computadora"_s,
            u"cobro: 2025-01-20 08:00|$20.00|✅ cobrado|stripe|Pro"_s, u"cobro: 2025-02-20 08:00|$20.00|⚠️ card_declined|stripe|Pro"_s,
            u"botones: reset escribir pase paypal levantar regalar editar chat"_s,
            u"secciones: 1111"_s,
            u"tabla 0: 2025-02-01 12:00|error|No baja|3.2"_s, u"tabla 1: 2025-02-02 12:00|Hola|✓"_s, u"tabla 1: 2025-02-03 12:00|¿Sigues?|—"_s,
            u"tabla 2: 2025-02-21 10:00|luis|paypal|enviado"_s, u"tabla 3: 2025-03-01 14:00|Tema uno"_s};
        // An account with no keys is still a valid page: dashes, zeros and the line for no
        // computers stand in for the data. "levantar" is absent because nothing is suspended, and
        // "chat" because there is no phone.
        QTest::newRow("vacía") << u"{}"_s << QStringList{
            u"titulo: —"_s, u"sub: desde —"_s, u"aviso: -"_s, u"tarjeta 0: Ninguno | "_s, u"tarjeta 1: $0.00 | 0 cobros"_s, u"tarjeta 2: — | "_s,
            u"tarjeta 3: — | "_s, u"tarjeta 4: No lo ha usado | "_s, u"compus: Computadoras (0 de —)"_s, u"sin compus: 1"_s,
            u"botones: reset escribir pase paypal regalar editar"_s, u"secciones: 0000"_s};
        // A paying member loses the buttons for the free weekend and for the gift, "pase" and
        // "regalar".
        QTest::newRow("pago") << R"({"estado":"pago","nombre":"Ana","alta":""})"
                              << QStringList{u"titulo: Ana  🟢 De pago"_s, u"botones: reset escribir paypal editar"_s};
        // What suspends an account is "suspendido" being an object, even an empty one. The three
        // rows after this one show that false, null and a text do not count, not even a text that
        // says yes.
        QTest::newRow("suspendido vacío") << R"({"suspendido":{}})" << QStringList{
            u"aviso: ⛔ Suspendido. No puede bajar hasta que pague."_s, u"aviso rojo: 1"_s,
            u"botones: reset escribir pase paypal levantar regalar editar"_s};
        QTest::newRow("suspendido false") << R"({"suspendido":false})" << QStringList{u"aviso: -"_s, u"botones: reset escribir pase paypal regalar editar"_s};
        QTest::newRow("suspendido null") << R"({"suspendido":null})" << QStringList{u"aviso: -"_s, u"botones: reset escribir pase paypal regalar editar"_s};
        QTest::newRow("suspendido texto") << R"({"suspendido":"sí"})" << QStringList{u"aviso: -"_s, u"botones: reset escribir pase paypal regalar editar"_s};
        QTest::newRow("paypal solo") << R"({"paypal_enviado":"2025-02-21 10:00:30"})"
                                     << QStringList{u"aviso: Enlace de PayPal enviado el 2025-02-21 10:00."_s, u"aviso rojo: 0"_s};
        // The chat button depends on the phone having digits, not on the field being filled.
        QTest::newRow("teléfono sin dígitos") << R"({"tel":"no tiene"})" << QStringList{u"botones: reset escribir pase paypal regalar editar"_s};
        QTest::newRow("teléfono con dígitos") << R"({"tel":"+52 55 1234 5678","estado":"pago"})"
                                              << QStringList{u"botones: reset escribir paypal editar chat"_s};
        // The day is the first ten characters and the time comes after it. With ten characters or
        // fewer there is no time to show, and a shorter text appears whole.
        QTest::newRow("visto corto") << R"({"visto":"2025-03-01"})" << QStringList{u"tarjeta 3: 2025-03-01 | "_s};
        QTest::newRow("visto cortísimo") << R"({"visto":"2025-03"})" << QStringList{u"tarjeta 3: 2025-03 | "_s};
        QTest::newRow("pase 1") << R"({"uso_pase":1})" << QStringList{u"tarjeta 4: Ya lo usó | "_s};
        QTest::newRow("pase texto") << R"({"uso_pase":"1"})" << QStringList{u"tarjeta 4: No lo ha usado | "_s};
        // Just 1 and true mark a message as read; 2 and a missing key do not. For payments the
        // state is compared with its case, so "Success" is not taken as collected, and a total
        // that is not a number shows as $0.00 while the payment still counts towards the 2.
        QTest::newRow("leído y cobros raros") << R"({"mensajes":[{"texto":"a","leido":2},{"texto":"b"},{"texto":"c","leido":true}],
            "cobros":[{"estado":""},{"estado":"Success","total":"abc"}]})"
            << QStringList{u"tabla 1: |a|—"_s, u"tabla 1: |b|—"_s, u"tabla 1: |c|✓"_s, u"cobro: |$0.00|⚠️ ||"_s, u"cobro: |$0.00|⚠️ Success||"_s,
                           u"tarjeta 1: $0.00 | 2 cobros"_s, u"secciones: 0100"_s};
    }
    void pagina()
    {
        QFETCH(QString, respuesta);
        QFETCH(QStringList, lineas);
        personal();
        auto v = paginaCon(objetoDJ(respuesta));
        QVERIFY(v);
        // The id travels as the only field, whatever the reply holds.
        QCOMPARE(m_b->falso.campos(QStringLiteral("dj"), 0), (Campos{{u"id"_s, u"812"_s}}));
        const QStringList vistas = foto(*v);
        for (const QString& l : lineas)
            QVERIFY2(vistas.contains(l), qPrintable(QString(l + QStringLiteral("\n  en:\n") + vistas.join(u'\n'))));
        // Layouts settle over more than one pass once the tables fill.
        QTest::qWait(100);
        // Two of the rows are enough as pictures: the fullest page and the emptiest.
        if (QByteArray(QTest::currentDataTag()) == "completa")
            prueba::captura(*v, QStringLiteral("admin-dj.png"));
        if (QByteArray(QTest::currentDataTag()) == "vacía")
            prueba::captura(*v, QStringLiteral("admin-dj-vacia.png"));
    }

    // Back to the list; "Actualizar" reloads.
    void volverYActualizar()
    {
        personal();
        auto v = paginaCon(objetoDJ(kCuenta));
        QVERIFY(v);
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        // The first request is the load made by paginaCon and the second is the button's.
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("dj")), 2);
        QTest::mouseClick(v->botonVolver(), Qt::LeftButton);
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::admin(PantallaAdmin::djs)));
    }

    // The nine actions: each one's exact fields at its route ("_2" never sent), the note and the
    // reload.
    void acciones_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<Campos>("campos");
        const QString a1 = QStringLiteral("dj/accion");
        const QString a2 = QStringLiteral("dj/accion2");
        QTest::newRow("reset") << u"reset"_s << a1 << Campos{{u"id"_s, kIdDJ}, {u"accion"_s, u"reset"_s}};
        QTest::newRow("pase") << u"pase"_s << a1 << Campos{{u"id"_s, kIdDJ}, {u"accion"_s, u"pase"_s}};
        QTest::newRow("paypal") << u"paypal"_s << a2 << Campos{{u"id"_s, kIdDJ}, {u"accion"_s, u"paypal"_s}};
        QTest::newRow("levantar") << u"levantar"_s << a2 << Campos{{u"id"_s, kIdDJ}, {u"accion"_s, u"levantar"_s}};
        // The device is 7 because the test presses the second disconnect button, and the second
        // computer in kCuenta has the number 7 as its id. It is sent as text, like the other
        // fields.
        QTest::newRow("desconectar") << u"desconectar"_s << a1 << Campos{{u"id"_s, kIdDJ}, {u"accion"_s, u"desconectar"_s}, {u"device"_s, u"7"_s}};
        QTest::newRow("regalar") << u"regalar"_s << a2 << Campos{{u"id"_s, kIdDJ}, {u"accion"_s, u"regalar"_s}, {u"dias"_s, u"15"_s}};
        // Both fields of the form are sent although just the phone was changed; the e-mail goes as
        // the account had it.
        QTest::newRow("editar") << u"editar"_s << a2
                                << Campos{{u"id"_s, kIdDJ}, {u"accion"_s, u"editar"_s}, {u"email"_s, u"ana@correo.mx"_s}, {u"tel"_s, u"5550001111"_s}};
        // Reached through the account form, by changing the seats from 2 to 3 and leaving e-mail
        // and phone alone, so no "editar" request goes with it.
        QTest::newRow("asientos") << u"asientos"_s << a2 << Campos{{u"id"_s, kIdDJ}, {u"accion"_s, u"asientos"_s}, {u"n"_s, u"3"_s}};
        // The text is sent as typed, with its spaces and line break. Trimming serves to decide
        // whether it can be sent, as enviarHabilitado shows, and does not change it.
        QTest::newRow("mensaje") << u"escribir"_s << a1 << Campos{{u"id"_s, kIdDJ}, {u"accion"_s, u"mensaje"_s}, {u"texto"_s, u"  Hola Ana \n"_s}};
    }
    void acciones()
    {
        QFETCH(QString, boton);
        QFETCH(QString, ruta);
        QFETCH(Campos, campos);
        personal();
        auto v = paginaCon(objetoDJ(kCuenta));
        QVERIFY(v);
        // The reply has the name of the action in it, so the note checked at the end can be tied
        // to this very request.
        m_b->falso.responder(ruta, RespuestaFalsa::json({{QStringLiteral("msg"), QString(QStringLiteral("Hecho: ") + boton)}}));
        QSignalSpy notas(&m_b->nucleo.avisos, &Avisos::notaEscrita);
        if (boton == QLatin1String("desconectar")) {
            QCOMPARE(v->botonesDesconectar().size(), 2);
            QTest::mouseClick(v->botonesDesconectar().at(1), Qt::LeftButton);
        } else if (boton == QLatin1String("asientos")) {
            QTest::mouseClick(v->boton(QStringLiteral("editar")), Qt::LeftButton);
        } else {
            QTest::mouseClick(v->boton(boton), Qt::LeftButton);
        }
        // Actions that need something typed open a form and the rest ask a question first. The
        // pointer is a QPointer because sending closes the form, which may be gone by the time it
        // is looked at again below.
        if (QPointer<QDialog> hoja = v->hoja(); hoja && hoja->isVisible()) {
            if (boton == QLatin1String("regalar")) {
                // The gift form starts at 7 days. The test sends 15 so that the request proves
                // that the typed value was used and not the one the form began with.
                QCOMPARE(hoja->findChild<QLineEdit*>(QStringLiteral("dias"))->text(), QStringLiteral("7"));
                hoja->findChild<QLineEdit*>(QStringLiteral("dias"))->setText(QStringLiteral("15"));
                QTest::mouseClick(hoja->findChild<QPushButton*>(QStringLiteral("regalar")), Qt::LeftButton);
            } else if (boton == QLatin1String("editar") || boton == QLatin1String("asientos")) {
                auto* campo = hoja->findChild<QLineEdit*>(boton == QLatin1String("editar") ? QStringLiteral("telefono")
                                                                                           : QStringLiteral("asientos"));
                campo->setText(boton == QLatin1String("editar") ? QStringLiteral("5550001111") : QStringLiteral("3"));
                QTest::mouseClick(hoja->findChild<QPushButton*>(QStringLiteral("guardar")), Qt::LeftButton);
            } else {
                hoja->findChild<QPlainTextEdit*>(QStringLiteral("texto"))->setPlainText(QStringLiteral("  Hola Ana \n"));
                QTest::mouseClick(hoja->findChild<QPushButton*>(QStringLiteral("enviar")), Qt::LeftButton);
            }
            // Checked with no wait: the form closes within the click, before the service has
            // answered.
            QVERIFY(!hoja || !hoja->isVisible());
        } else {
            QMessageBox* c = confirmacion(*v);
            QVERIFY(c);
            QTest::mouseClick(c->findChild<QPushButton*>(QStringLiteral("si")), Qt::LeftButton);
        }
        QTRY_COMPARE(m_b->cuantas(ruta), 1);
        QCOMPARE(m_b->falso.campos(ruta, 0), campos);
        // The page loads again after the action, giving two "dj" requests. The note is then read
        // without waiting, so it has to be written by the time the reload reaches the service.
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("dj")), 2);
        QCOMPARE(notas.size(), 1);
        QCOMPARE(notas.at(0).at(0).toString(), QStringLiteral("Hecho: ") + boton);
        // One action, one request: nothing went to the other route.
        QCOMPARE(m_b->cuantas(QStringLiteral("dj/accion")) + m_b->cuantas(QStringLiteral("dj/accion2")), 1);
    }

    // "Cancelar" sends nothing.
    void cancelarNoHaceNada()
    {
        personal();
        auto v = paginaCon(objetoDJ(kCuenta));
        QVERIFY(v);
        QTest::mouseClick(v->boton(QStringLiteral("reset")), Qt::LeftButton);
        QMessageBox* c = confirmacion(*v);
        QVERIFY(c);
        QTest::mouseClick(c->findChild<QPushButton*>(QStringLiteral("cancelar")), Qt::LeftButton);
        // Polled because the question need not be gone by the time the click returns. It has to be
        // gone before the next button is tried.
        QTRY_VERIFY(!v->confirmacion());
        QTest::mouseClick(v->boton(QStringLiteral("regalar")), Qt::LeftButton);
        QVERIFY(v->hoja());
        QTest::mouseClick(v->hoja()->findChild<QPushButton*>(QStringLiteral("cancelar")), Qt::LeftButton);
        // Gives a request that cancelling might have sent the time to arrive before the count is
        // compared with zero.
        QTest::qWait(100);
        QCOMPARE(m_b->cuantas(QStringLiteral("dj/accion")) + m_b->cuantas(QStringLiteral("dj/accion2")), 0);
    }

    // Saving the account form: what changed decides what is sent, in this order.
    void guardarCuenta_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("asientos");
        QTest::addColumn<QList<Campos>>("enviadas");
        const QString correo = QStringLiteral("ana@correo.mx");
        const QString tel = QStringLiteral("(55) 1234-5678");
        QTest::newRow("nada") << correo << tel << u"2"_s << QList<Campos>{};
        // Seats are compared as numbers, so "02" equals 2 and nothing is sent.
        QTest::newRow("dos con cero delante") << correo << tel << u"02"_s << QList<Campos>{};
        QTest::newRow("solo el teléfono") << correo << u"555"_s << u"2"_s
                                          << QList<Campos>{{{u"id"_s, kIdDJ}, {u"accion"_s, u"editar"_s}, {u"email"_s, correo}, {u"tel"_s, u"555"_s}}};
        QTest::newRow("de 2 a 3") << correo << tel << u"3"_s << QList<Campos>{{{u"id"_s, kIdDJ}, {u"accion"_s, u"asientos"_s}, {u"n"_s, u"3"_s}}};
        // An empty or wordy value is not a number and so differs from 2. It is sent just as it was
        // typed, and the form does not turn it down.
        QTest::newRow("vacío con 2") << correo << tel << u""_s << QList<Campos>{{{u"id"_s, kIdDJ}, {u"accion"_s, u"asientos"_s}, {u"n"_s, u""_s}}};
        QTest::newRow("letras con 2") << correo << tel << u"tres"_s << QList<Campos>{{{u"id"_s, kIdDJ}, {u"accion"_s, u"asientos"_s}, {u"n"_s, u"tres"_s}}};
        // Two changes make two requests, the account data first and the seats after it, each with
        // its own note and reload.
        QTest::newRow("correo y asientos") << u"nuevo@correo.mx"_s << tel << u"4"_s
                                           << QList<Campos>{{{u"id"_s, kIdDJ}, {u"accion"_s, u"editar"_s}, {u"email"_s, u"nuevo@correo.mx"_s}, {u"tel"_s, tel}},
                                                            {{u"id"_s, kIdDJ}, {u"accion"_s, u"asientos"_s}, {u"n"_s, u"4"_s}}};
    }
    void guardarCuenta()
    {
        QFETCH(QString, email);
        QFETCH(QString, tel);
        QFETCH(QString, asientos);
        QFETCH(QList<Campos>, enviadas);
        personal();
        auto v = paginaCon(objetoDJ(kCuenta));
        QVERIFY(v);
        QSignalSpy notas(&m_b->nucleo.avisos, &Avisos::notaEscrita);
        QTest::mouseClick(v->boton(QStringLiteral("editar")), Qt::LeftButton);
        QDialog* hoja = v->hoja();
        QVERIFY(hoja);
        // The form has to start from the loaded account. The rows that leave a value alone count
        // on these three texts being what "unchanged" means.
        QCOMPARE(hoja->findChild<QLineEdit*>(QStringLiteral("correo"))->text(), QStringLiteral("ana@correo.mx"));
        QCOMPARE(hoja->findChild<QLineEdit*>(QStringLiteral("telefono"))->text(), QStringLiteral("(55) 1234-5678"));
        QCOMPARE(hoja->findChild<QLineEdit*>(QStringLiteral("asientos"))->text(), QStringLiteral("2"));
        hoja->findChild<QLineEdit*>(QStringLiteral("correo"))->setText(email);
        hoja->findChild<QLineEdit*>(QStringLiteral("telefono"))->setText(tel);
        hoja->findChild<QLineEdit*>(QStringLiteral("asientos"))->setText(asientos);
        QTest::mouseClick(hoja->findChild<QPushButton*>(QStringLiteral("guardar")), Qt::LeftButton);
        // One load for opening the page and one more for every request sent: 1 when nothing
        // changed, 3 when both the e-mail and the seats did. The pause after it leaves time for a
        // request too many to show up.
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("dj")), 1 + static_cast<int>(enviadas.size()));
        QTest::qWait(100);
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("dj/accion2")), enviadas.size());
        QCOMPARE(m_b->cuantas(QStringLiteral("dj/accion")), 0);
        for (qsizetype i = 0; i < enviadas.size(); ++i)
            QCOMPARE(m_b->falso.campos(QStringLiteral("dj/accion2"), static_cast<int>(i)), enviadas.at(i));
        QCOMPARE(notas.size(), enviadas.size());
    }

    // "Enviar" needs two characters once the spaces around are gone.
    void enviarHabilitado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("habilitado");
        // The rows stand on both sides of the limit. "  a \\n" trims to one character and stays
        // disabled, while " a b " trims to "a b", whose inner space is kept, and is enabled.
        QTest::newRow("vacío") << u""_s << false;
        QTest::newRow("una letra") << u"a"_s << false;
        QTest::newRow("una entre espacios") << u"  a \n"_s << false;
        QTest::newRow("solo blancos") << u" \n\t \n"_s << false;
        QTest::newRow("dos letras") << u"ab"_s << true;
        QTest::newRow("dos entre espacios") << u" a b "_s << true;
    }
    void enviarHabilitado()
    {
        QFETCH(QString, texto);
        QFETCH(bool, habilitado);
        personal();
        auto v = paginaCon(objetoDJ(kCuenta));
        QVERIFY(v);
        QTest::mouseClick(v->boton(QStringLiteral("escribir")), Qt::LeftButton);
        QVERIFY(v->hoja());
        auto* enviar = v->hoja()->findChild<QPushButton*>(QStringLiteral("enviar"));
        // The form opens with no text, so the button has to start disabled rather than wait for
        // the first edit.
        QVERIFY(!enviar->isEnabled());
        v->hoja()->findChild<QPlainTextEdit*>(QStringLiteral("texto"))->setPlainText(texto);
        QCOMPARE(enviar->isEnabled(), habilitado);
    }

    // A question or a form open while the language changes is made again in the new language, with
    // what was typed, and still acts.
    void hojasSiguenElIdioma()
    {
        personal();
        auto v = paginaCon(objetoDJ(kCuenta));
        QVERIFY(v);
        Idioma& idioma = Idioma::shared();
        const QString antes = idioma.codigo();
        // The language is shared by the whole process, and a failed check returns from the middle
        // of the test. The guard puts it back on that path too, so later tests keep their Spanish
        // texts.
        const auto devolver = qScopeGuard([&idioma, antes] { idioma.setCodigo(antes); });
        m_b->falso.responder(QStringLiteral("dj/accion"), RespuestaFalsa::json({{QStringLiteral("msg"), QStringLiteral("Hecho")}}));

        QTest::mouseClick(v->boton(QStringLiteral("escribir")), Qt::LeftButton);
        QPointer<QDialog> hoja = v->hoja();
        QVERIFY(hoja);
        hoja->findChild<QPlainTextEdit*>(QStringLiteral("texto"))->setPlainText(QStringLiteral("Hola Ana"));
        idioma.setCodigo(QStringLiteral("en"));
        // The old form is destroyed and replaced, not translated in place, so the QPointer has to
        // become null before the page is asked for its form again. A plain pointer kept from
        // before the change would be left dangling.
        QTRY_VERIFY(!hoja);
        hoja = v->hoja();
        QVERIFY(hoja && hoja->isVisible());
        QCOMPARE(hoja->findChild<QPlainTextEdit*>(QStringLiteral("texto"))->toPlainText(), QStringLiteral("Hola Ana"));
        QStringList lineas;
        for (const QLabel* l : hoja->findChildren<QLabel*>())
            lineas << l->text();
        QVERIFY2(lineas.contains(QStringLiteral("It shows up inside their app.")), qPrintable(lineas.join(u'|')));
        QTest::mouseClick(hoja->findChild<QPushButton*>(QStringLiteral("enviar")), Qt::LeftButton);
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("dj/accion")), 1);
        // Index 2 is the text, after the id and the action. It shows that the rebuilt form is
        // wired to send and not just to display.
        QCOMPARE(m_b->falso.campos(QStringLiteral("dj/accion"), 0).value(2).second, QStringLiteral("Hola Ana"));
        // Lets the reload that follows the action finish, so the question opened next belongs to a
        // settled page.
        QTRY_VERIFY(!v->carga().cargando());

        // Set outright, not put back to the saved language, because the next check expects the
        // Spanish "Sí".
        idioma.setCodigo(QStringLiteral("es"));
        QTest::mouseClick(v->boton(QStringLiteral("reset")), Qt::LeftButton);
        QPointer<QMessageBox> pregunta = confirmacion(*v);
        QVERIFY(pregunta);
        QCOMPARE(pregunta->findChild<QPushButton*>(QStringLiteral("si"))->text(), QStringLiteral("Sí"));
        idioma.setCodigo(QStringLiteral("en"));
        QTRY_VERIFY(!pregunta);
        pregunta = confirmacion(*v);
        QVERIFY(pregunta);
        QCOMPARE(pregunta->findChild<QPushButton*>(QStringLiteral("si"))->text(), QStringLiteral("Yes"));
        QTest::mouseClick(pregunta->findChild<QPushButton*>(QStringLiteral("si")), Qt::LeftButton);
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("dj/accion")), 2);
        QCOMPARE(m_b->falso.campos(QStringLiteral("dj/accion"), 1).value(1).second, QStringLiteral("reset"));
        QTRY_VERIFY(!v->carga().cargando());
    }

    // The note an action ends in: the service's words, u"Listo."_s only for a success, else what failed.
    void notas_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("cuerpo");
        QTest::addColumn<QString>("nota");
        // With both keys present "msg" wins. An "error" is shown as it came whatever the status,
        // 200 or 400, and the general texts are used when neither key is there.
        QTest::newRow("msg y error") << 200 << R"({"msg":"Enviado","error":"x"})" << u"Enviado"_s;
        QTest::newRow("solo error") << 200 << R"({"error":"No tiene correo"})" << u"No tiene correo"_s;
        QTest::newRow("error en 400") << 400 << R"({"error":"Días inválidos"})" << u"Días inválidos"_s;
        QTest::newRow("nada, 200") << 200 << u"{}"_s << u"Listo."_s;
        QTest::newRow("nada, 500") << 500 << u"{}"_s << u"No se pudo hacer (error 500)."_s;
        QTest::newRow("sin conexión") << -1 << u""_s << u"Sin conexión con el servicio."_s;
    }
    void notas()
    {
        QFETCH(int, estado);
        QFETCH(QString, cuerpo);
        QFETCH(QString, nota);
        personal();
        auto v = paginaCon(objetoDJ(kCuenta));
        QVERIFY(v);
        // The -1 of the last row stands for no HTTP answer at all. The status is raised to 200
        // just to build the reply, since max(-1, 200) is 200, and noHttp then marks it as a broken
        // connection.
        RespuestaFalsa r = RespuestaFalsa::json(objetoDJ(cuerpo), std::max(estado, 200));
        r.noHttp = estado < 0;
        m_b->falso.responder(QStringLiteral("dj/accion"), r);
        QSignalSpy notas(&m_b->nucleo.avisos, &Avisos::notaEscrita);
        // The action is started directly, skipping the question, and waited for to its end. The
        // note and the reload are then read without polling, so both have to be done or under way
        // by the time it finishes. A failed action reloads the page as well.
        QVERIFY(prueba::terminar(v->accion(QStringLiteral("reset"), {})));
        QCOMPARE(notas.size(), 1);
        QCOMPARE(notas.at(0).at(0).toString(), nota);
        QCOMPARE(m_b->cuantas(QStringLiteral("dj")), 2);
    }

    // The chat address: base, u"1"_s before exactly ten digits, the digits; nothing without digits or a
    // secure base.
    void chat_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("abierta");
        // "(555) 123-45 67" leaves the ten digits 5551234567, so a 1 goes in front. The next row
        // leaves twelve, 525512345678, and they are used as they are. The base ends up with
        // exactly one slash whether it came with none, one or two.
        QTest::newRow("diez dígitos") << u"https://wa.me/"_s << u"(555) 123-45 67"_s << u"https://wa.me/15551234567"_s;
        QTest::newRow("once con más") << u"https://wa.me"_s << u"+52 55 1234 5678"_s << u"https://wa.me/525512345678"_s;
        QTest::newRow("base sin barra") << u"https://chat.ejemplo.com/envia//"_s << u"5551234567"_s << u"https://chat.ejemplo.com/envia/15551234567"_s;
        QTest::newRow("base no segura") << u"http://wa.me/"_s << u"5551234567"_s << u""_s;
        QTest::newRow("sin base") << u""_s << u"5551234567"_s << u""_s;
    }
    void chat()
    {
        QFETCH(QString, base);
        QFETCH(QString, tel);
        QFETCH(QString, abierta);
        personal();
        QJsonObject info = informacion::datos();
        // The base is put into a copy of the current information, so the other keys keep their
        // values, and it replaces the shared one before the page is opened and the button pressed.
        info.insert(VistaAdmDJ::kClaveChat, base);
        informacion::sustituir(info);
        QJsonObject cuenta = objetoDJ(kCuenta);
        cuenta.insert(QStringLiteral("tel"), tel);
        auto v = paginaCon(cuenta);
        QVERIFY(v);
        // Stands in for the desktop and records the addresses that would be opened. It has to
        // exist before the click.
        EscritorioFalso escritorio;
        // The button shows in every row, even where the base is empty or not secure. It depends on
        // the phone alone, and the base is judged when it is pressed.
        QVERIFY(v->boton(QStringLiteral("chat"))->isVisible());
        QTest::mouseClick(v->boton(QStringLiteral("chat")), Qt::LeftButton);
        QCOMPARE(escritorio.abiertas, abierta.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(abierta)});
    }

    // The member's own words show as written in the questions and forms.
    void textosDelMiembroComoTexto()
    {
        personal();
        auto v = paginaCon(objetoDJ(R"({"nombre":"<b>Ana</b>","email":"<b>a@b.c</b>","estado":"<i>x</i>"})"));
        QVERIFY(v);
        // loQueSeVe gives what the label displays and not its source, so the tags have to appear
        // as characters. An unknown state is put in the title as it came, which is why it is tried
        // with markup too.
        QCOMPARE(prueba::loQueSeVe(v->cabecera()->findChild<QLabel*>(QStringLiteral("tituloAdm"))), QStringLiteral("<b>Ana</b>  <i>x</i>"));
        const auto pregunta = [&](const char* boton) {
            QTest::mouseClick(v->boton(QString::fromLatin1(boton)), Qt::LeftButton);
            QMessageBox* c = confirmacion(*v);
            if (!c)
                return QString();
            // "qt_msgbox_label" is the object name Qt gives to the text label inside a
            // QMessageBox. The lambda returns an empty text when no question opened, which fails
            // the comparison, and closes the question so that the next one can open.
            QString r = prueba::loQueSeVe(c->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
            c->close();
            return r;
        };
        QCOMPARE(pregunta("pase"), QStringLiteral("¿Le activamos el fin de semana gratis a <b>Ana</b>?"));
        QCOMPARE(pregunta("reset"), QStringLiteral("¿Le enviamos a <b>a@b.c</b> el enlace para escoger una contraseña nueva?"));
        QTest::mouseClick(v->boton(QStringLiteral("regalar")), Qt::LeftButton);
        QVERIFY(v->hoja());
        QCOMPARE(prueba::loQueSeVe(v->hoja()->findChild<QLabel*>(QStringLiteral("titularHoja"))), QStringLiteral("Regalar el Pro a <b>Ana</b>"));
        v->hoja()->close();
    }

    // With an empty e-mail the reset question keeps both halves around nothing.
    void correoVacio()
    {
        personal();
        auto v = paginaCon(objetoDJ(R"({"nombre":"Ana"})"));
        QVERIFY(v);
        QTest::mouseClick(v->boton(QStringLiteral("reset")), Qt::LeftButton);
        QMessageBox* c = confirmacion(*v);
        QVERIFY(c);
        // Both spaces stay, one from each half of the sentence, with nothing between them.
        QCOMPARE(c->text(), QStringLiteral("¿Le enviamos a  el enlace para escoger una contraseña nueva?"));
        prueba::captura(*c, QStringLiteral("admin-dj-confirmar.png"));
        c->close();
    }

    // Until this id's account came back, nothing can be done to it.
    void sinCuentaNoSeActua_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("cuerpo");
        // Three ways of not getting an account: a failed status, a good status whose body is an
        // error, and a failed status whose body looks like an account. None of them counts as
        // loaded.
        QTest::newRow("500") << 500 << u"{}"_s;
        QTest::newRow("error del servicio") << 200 << R"({"error":"No existe"})";
        QTest::newRow("404 con datos") << 404 << R"({"nombre":"Ana"})";
    }
    void sinCuentaNoSeActua()
    {
        QFETCH(int, estado);
        QFETCH(QString, cuerpo);
        personal();
        auto v = paginaCon(objetoDJ(cuerpo), estado);
        QVERIFY(v);
        QVERIFY(!v->cargada());
        for (const char* b : {"reset", "escribir", "pase", "paypal", "regalar", "editar"})
            QVERIFY2(!v->boton(QString::fromLatin1(b))->isEnabled(), b);
        // Called directly to go past the disabled buttons: the methods have to refuse by
        // themselves, since clicks are not the only way in.
        v->abrirEditar();
        v->abrirEscribir();
        v->abrirRegalar();
        v->preguntar(QStringLiteral("¿?"), QStringLiteral("reset"));
        QVERIFY(!v->hoja());
        QVERIFY(!v->confirmacion());
        // The same account loading well opens it up.
        m_b->falso.responder(QStringLiteral("dj"), RespuestaFalsa::json(objetoDJ(kCuenta)));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_VERIFY(v->cargada());
        QVERIFY(v->boton(QStringLiteral("editar"))->isEnabled());
        QVERIFY(v->botonesDesconectar().at(0)->isEnabled());
    }

    // A member who is not staff: the page asks nothing and offers nothing.
    void miembroNoVeNada()
    {
        QVERIFY(m_b->comprobar());
        QVERIFY(!m_b->adm.esAdmin());
        auto v = abrirPagina();
        // With no request there is no reply to wait for, so the fault line is the sign that the
        // page has settled.
        QTRY_VERIFY(v->lineaFallo()->isVisible());
        QVERIFY(!v->cargada());
        QVERIFY(!v->boton(QStringLiteral("reset"))->isEnabled());
        QVERIFY(prueba::terminar(v->accion(QStringLiteral("reset"), {})));
        // "soy", the admin check itself, is the whole list: neither opening the page nor the
        // direct call to the action reached the service.
        QCOMPARE(m_b->pedidas(), QStringList{QStringLiteral("soy")});
    }

    // Another member on the shown page: a late reply for the previous one fills nothing, and the
    // questions and the form name the new one.
    void otroMiembro()
    {
        personal();
        RespuestaFalsa vieja = RespuestaFalsa::json(objetoDJ(kCuenta));
        vieja.retener = true;
        // The reply is chosen by the id in the request and stays in place, so 812 is held every
        // time it is asked for. The last part of the test uses this again.
        m_b->falso.responderSi(QStringLiteral("dj"), QStringLiteral("id"), QStringLiteral("812"), vieja);
        m_b->falso.responderSi(QStringLiteral("dj"), QStringLiteral("id"), QStringLiteral("813"),
                               RespuestaFalsa::json(objetoDJ(R"({"nombre":"Beto","email":"beto@correo.mx","tel":"1"})")));
        auto v = abrirPagina(812);
        // The request for 812 must be in the service's hands before the page moves on, or there
        // would be no late reply to test.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        v->setId(813);
        QTRY_VERIFY(v->cargada());
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(m_servicio.retenidas(), 0);
        QTRY_COMPARE(v->id(), qint64(813));
        QCOMPARE(v->cabecera()->titulo(), QStringLiteral("Beto"));
        QTest::mouseClick(v->boton(QStringLiteral("editar")), Qt::LeftButton);
        QVERIFY(v->hoja());
        QCOMPARE(v->hoja()->findChild<QLineEdit*>(QStringLiteral("correo"))->text(), QStringLiteral("beto@correo.mx"));
        v->hoja()->findChild<QLineEdit*>(QStringLiteral("telefono"))->setText(QStringLiteral("2"));
        QTest::mouseClick(v->hoja()->findChild<QPushButton*>(QStringLiteral("guardar")), Qt::LeftButton);
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("dj/accion2")), 1);
        // The id has to be that of the member on show, and the e-mail the one from that account. A
        // form filled from the late reply would have sent Ana's.
        QCOMPARE(m_b->falso.campos(QStringLiteral("dj/accion2"), 0),
                 (Campos{{u"id"_s, u"813"_s}, {u"accion"_s, u"editar"_s}, {u"email"_s, u"beto@correo.mx"_s}, {u"tel"_s, u"2"_s}}));
        // A question open for one member goes when the page moves to another.
        QTest::mouseClick(v->boton(QStringLiteral("reset")), Qt::LeftButton);
        QVERIFY(confirmacion(*v));
        v->setId(812);
        QTRY_VERIFY(!v->confirmacion());
        // Reliable without a wait, because the reply for 812 is held again: the page drops the old
        // account when it moves and cannot have the new one until the release below.
        QVERIFY(!v->cargada());
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(v->cargada());
        QCOMPARE(v->cabecera()->titulo(), QStringLiteral("Ana Ríos  Gratis"));
    }

    // A save still waiting for its first answer when the page moves to another member: the seats
    // typed for the first one are not sent for the next, and the late answer reloads nothing.
    void guardarNoSigueEnOtroMiembro()
    {
        personal();
        m_b->falso.responderSi(QStringLiteral("dj"), QStringLiteral("id"), QStringLiteral("812"),
                               RespuestaFalsa::json(objetoDJ(kCuenta)));
        m_b->falso.responderSi(QStringLiteral("dj"), QStringLiteral("id"), QStringLiteral("813"),
                               RespuestaFalsa::json(objetoDJ(R"({"nombre":"Beto","email":"beto@correo.mx","tel":"1"})")));
        RespuestaFalsa hecha = RespuestaFalsa::json(QJsonObject{{u"ok"_s, true}});
        // Holds the answer to the first of the two requests that the save needs. The seats request
        // would follow that answer, so the page can be moved in between.
        hecha.retener = true;
        m_b->falso.encolar(QStringLiteral("dj/accion2"), hecha);
        auto v = abrirPagina(812);
        QTRY_VERIFY(v->cargada());
        QTest::mouseClick(v->boton(QStringLiteral("editar")), Qt::LeftButton);
        QDialog* hoja = v->hoja();
        QVERIFY(hoja);
        hoja->findChild<QLineEdit*>(QStringLiteral("correo"))->setText(QStringLiteral("nuevo@correo.mx"));
        hoja->findChild<QLineEdit*>(QStringLiteral("asientos"))->setText(QStringLiteral("4"));
        QTest::mouseClick(hoja->findChild<QPushButton*>(QStringLiteral("guardar")), Qt::LeftButton);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        v->setId(813);
        QTRY_VERIFY(v->cargada());
        // Taken once 813 has loaded, so any reload that the late answer caused would raise the
        // count above it.
        const int cargas = m_b->cuantas(QStringLiteral("dj"));
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(m_servicio.retenidas(), 0);
        // The late answer has been let go, and this is the time in which a seats request or a
        // reload would show. The one "dj/accion2" request left is the first, still with the id
        // 812.
        QTest::qWait(150);
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("dj/accion2")), 1);
        QCOMPARE(m_b->falso.campos(QStringLiteral("dj/accion2"), 0).value(0), (QPair<QString, QString>{u"id"_s, u"812"_s}));
        QCOMPARE(m_b->cuantas(QStringLiteral("dj")), cargas);
        QCOMPARE(v->cabecera()->titulo(), QStringLiteral("Beto"));
    }

    // The three forms, to look at.
    void capturasHojas()
    {
        personal();
        auto v = paginaCon(objetoDJ(kCuenta));
        QVERIFY(v);
        // Pointers to the member functions that open each form, paired with the name of the
        // picture, so one loop covers the three.
        const std::pair<void (VistaAdmDJ::*)(), const char*> hojas[] = {
            {&VistaAdmDJ::abrirRegalar, "admin-dj-regalar.png"},
            {&VistaAdmDJ::abrirEditar, "admin-dj-editar.png"},
            {&VistaAdmDJ::abrirEscribir, "admin-dj-escribir.png"}};
        for (const auto& [abrir, nombre] : hojas) {
            (v.get()->*abrir)();
            QVERIFY(v->hoja());
            QVERIFY(QTest::qWaitForWindowExposed(v->hoja()));
            prueba::captura(*v->hoja(), QString::fromLatin1(nombre));
            v->hoja()->close();
            // The page has to have let go of this form before the next is opened, or hoja() could
            // still give the old one.
            QTRY_VERIFY(!v->hoja());
        }
    }
};

// Supplies a main that creates the QApplication used by initTestCase and runs the private slots.
// The moc output is included after it because the Q_OBJECT class is declared in a source file and
// not in a header.
QTEST_MAIN(TstAdminDJ)
#include "tst_admindj.moc"
