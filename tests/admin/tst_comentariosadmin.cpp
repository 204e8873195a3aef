/*
 * Drives the comments inbox of the admin area against a fake service and checks both what the
 * screen shows and which requests it sends. Each test gets a fresh bench from init(), signs in as
 * staff with personal(), gives the fake its comments and then opens the view with mostrar(), in
 * that order, because showing the view starts its first load. Clicks go through pulsar(), which
 * asks the list where a part of a row is painted. Later loads are awaited by their running total,
 * so a test has to know how many list requests came before. Replies queued on the fake are used up
 * one per request, which is how failures and slow answers are staged.
 */
#include "admin/admin.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/listacomentarios.h"
#include "admin/vistas/vistaadmcomentarios.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "support/captura.h"
#include "support/gestos_falsos.h"
#include "support/notas.h"
#include "support/texto_visto.h"
#include "ui/apariencia.h"

#include "banco_admin.h"
#include "support/plazos.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QImage>
#include <QPointer>
#include <QScopeGuard>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Text that is not valid JSON, or whose top level is not an object, gives an empty object here, so
// a mistyped literal shows up as missing fields and not as a parse error.
QJsonObject deJson(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// Takes raw literals straight as UTF-8 bytes, so accents and the middle dot in them arrive
// unchanged.
QJsonObject deJson(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The inbox of the screenshots and most cases: a report from a member, feedback without an account,
// and a reply from a member.
QList<QJsonObject> bandeja()
{
    return {deJson(R"({"id":11,"id_dj":417,"nombre":"DJ Luna","usuario":"luna","tipo":"informe",
                      "fecha":"2025-03-01 14:22:05","version":"1.4.2","sistema":"Mac · macOS 14.5",
                      "mensaje":"El programa se cerró solo al bajar un video.","informe":"Vireluna 1.4.2\nPila: ...",
                      "atendido":false})"),
            deJson(R"({"id":"12","id_dj":0,"nombre":"","usuario":"anon","tipo":"opinion",
                      "fecha":"2025-02-28 09:01:00","version":"1.4.1","sistema":"Linux",
                      "mensaje":"Me gusta mucho la nueva lista.","atendido":false})"),
            deJson(R"({"id":13,"id_dj":"52","nombre":"Rafa","usuario":"rafa","tipo":"respuesta",
                      "fecha":"2025-02-27 20:10:00","version":"1.4.2","sistema":"Mac · macOS 15.0",
                      "mensaje":"Gracias, ya funciona.","atendido":true})")};
}

using Zona = FilaComentario::Zona;

// A click on a part of a row of the inbox, where the list paints it.
void pulsar(VistaAdmComentarios& v, int fila, Zona zona)
{
    // The rows have no widgets of their own, so the press goes to the viewport at the centre of
    // the rectangle the list reports. The rectangle is asked for at each call, because a reload or
    // a resize moves the rows.
    ListaComentarios* l = v.lista();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->rectDe(fila, zona).center());
}

} // namespace

// The comments inbox on the fake service: its cards for each kind of comment, which load sets the
// badge, answering and marking (and what a failure keeps), the report sheet, the minute's reload
// while a sheet is open, and members' words shown as written.
class TstComentariosAdmin : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Made anew by init() and dropped by cleanup(), while the service above it lives for the whole
    // run. Members are destroyed in reverse order, so the service also outlives a bench that is
    // still there at the end.
    std::unique_ptr<BancoAdmin> m_b;

    // Waits for the one "resumen" request that follows becoming staff, so that it is already in
    // the record when a test starts to compare requests.
    void personal()
    {
        QVERIFY(m_b->comprobar());
        QVERIFY(m_b->adm.esAdmin());
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("resumen")), 1);
    }

    // Counts list requests only; a mark goes to "comentarios/atendido" and is not included. That
    // is why one press of the mark button raises this total by one, through the reload after it.
    int cargas() const { return m_b->cuantas(QStringLiteral("comentarios")); }

    // The screen shown, its first load done.
    std::unique_ptr<VistaAdmComentarios> mostrar()
    {
        // The total is taken before the view exists, so its first load is the one that makes antes
        // + 1. Both conditions are needed: the request reaches the service before the view has
        // read the reply. On a timeout the caller gets null, which it must check.
        const int antes = cargas();
        auto v = std::make_unique<VistaAdmComentarios>(m_b->adm, m_b->nucleo.nav, m_b->nucleo.avisos);
        v->resize(760, 700);
        v->show();
        if (!QTest::qWaitFor([&] { return cargas() == antes + 1 && !v->carga().cargando(); }, prueba::kPlazoCuelgue))
            return nullptr;
        return v;
    }

    // Here n is the total of list requests on this bench, the first load included, and not the
    // number of further loads. After mostrar() the next load is therefore 2. The match is exact,
    // so an unexpected extra request makes the wait fail.
    bool esperarCarga(VistaAdmComentarios& v, int n)
    {
        return QTest::qWaitFor([&] { return cargas() == n && !v.carga().cargando(); }, prueba::kPlazoCuelgue);
    }

private Q_SLOTS:
    // The service starts once and is shared by all the tests. The dark look is set before the
    // first widget is made, so every screenshot is taken with it.
    void initTestCase()
    {
        QVERIFY(prueba::arrancarServicio(m_servicio));
        aplicarAparienciaOscura(*qApp);
    }
    // Qt Test runs this before each test function and also before each data row, so no row sees
    // the requests, badge or comments of the one before.
    void init()
    {
        m_b = std::make_unique<BancoAdmin>(m_servicio);
        QVERIFY(m_b->leida && m_b->cuenta.dentro());
    }
    // Requests still under way are finished first, while the objects that wait for their replies
    // exist; only then is the bench destroyed.
    void cleanup()
    {
        QVERIFY(m_b->terminarPendientes());
        m_b.reset();
    }

    // The expected line has up to three parts, each led by a dot: the type, the date down to the
    // minute, and the version with the system. The version and the system share one part, joined
    // by a space.
    void lineaComentario_data()
    {
        QTest::addColumn<QString>("comentario");
        QTest::addColumn<QString>("linea");
        QTest::newRow("completa") << R"({"tipo":"informe","fecha":"2025-03-01 14:22:05","version":"1.4.2","sistema":"Mac · macOS 14.5"})"
                                  << "· informe · 2025-03-01 14:22 · 1.4.2 Mac · macOS 14.5";
        // A missing part leaves no separator of its own behind.
        QTest::newRow("vacía") << "{}" << "";
        QTest::newRow("fecha corta") << R"({"fecha":"2025-03-01"})" << "· 2025-03-01";
        // An object as type and a null system count as missing, while a version sent as a number
        // is written out, so only "· 2" is left.
        QTest::newRow("números y objetos") << R"({"tipo":{"a":1},"version":2,"sistema":null})" << "· 2";
        QTest::newRow("sin tipo") << R"({"fecha":"2026-12-17 22:10:00","version":"2.0","sistema":"Linux"})"
                                  << "· 2026-12-17 22:10 · 2.0 Linux";
        QTest::newRow("sin fecha") << R"({"tipo":"idea","version":"1.4.2"})" << "· idea · 1.4.2";
        QTest::newRow("solo el sistema") << R"({"sistema":"Linux"})" << "· Linux";
        // A type made of blanks counts as missing, and a date that already ends at the minute is
        // kept whole.
        QTest::newRow("tipo en blanco") << R"({"tipo":"  ","fecha":"2026-12-17 22:10"})" << "· 2026-12-17 22:10";
    }
    void lineaComentario()
    {
        QFETCH(QString, comentario);
        QFETCH(QString, linea);
        QCOMPARE(VistaAdmComentarios::lineaComentario(deJson(comentario)), linea);
    }

    // Which buttons a card offers, its heading and whether it is dimmed.
    void tarjeta_data()
    {
        QTest::addColumn<QString>("comentario");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("cuenta");
        QTest::addColumn<bool>("informe");
        QTest::addColumn<bool>("atendido");
        QTest::addColumn<bool>("tenue");
        QTest::newRow("de un DJ") << R"({"id":1,"id_dj":417,"nombre":"Ana"})" << "Ana" << true << false << true << false;
        // An account number sent as text works like the number itself: "417" offers the same
        // buttons as 417.
        QTest::newRow("id_dj en texto") << R"({"id":1,"id_dj":"417","nombre":"Ana"})" << "Ana" << true << false << true << false;
        // Zero means no account, so there is neither a reply nor an account button. The report
        // button depends only on the report text and is still offered.
        QTest::newRow("id_dj 0") << R"({"id":1,"id_dj":0,"informe":"x"})" << "" << false << true << true << false;
        // Without a "nombre" the heading falls back to "usuario".
        QTest::newRow("sin id_dj") << R"({"id":1,"usuario":"dj42"})" << "dj42" << false << false << true << false;
        // This row and the next two hold values that are no usable account number: -3, "4a" and
        // "7.0". Each must leave the card without the two account buttons.
        QTest::newRow("id_dj negativo") << R"({"id":1,"id_dj":-3})" << "" << false << false << true << false;
        QTest::newRow("id_dj con letras") << R"({"id":1,"id_dj":"4a"})" << "" << false << false << true << false;
        QTest::newRow("id_dj 7.0") << R"({"id":1,"id_dj":"7.0"})" << "" << false << false << true << false;
        QTest::newRow("atendido") << R"({"id":1,"id_dj":5,"atendido":true})" << "" << true << false << false << true;
        // The number 1 counts as attended just as true does, while the text "1" in the next row
        // does not. An attended card is dimmed and loses its mark button.
        QTest::newRow("atendido 1") << R"({"id":1,"atendido":1})" << "" << false << false << false << true;
        QTest::newRow("atendido en texto") << R"({"id":1,"atendido":"1"})" << "" << false << false << true << false;
        QTest::newRow("informe vacío") << R"({"id":1,"informe":""})" << "" << false << false << true << false;
        QTest::newRow("nombre antes que usuario") << R"({"nombre":"Ana","usuario":"ana"})" << "Ana" << false << false << true << false;
    }
    // Builds the row straight from the JSON, with no list or service, and checks its heading, its
    // buttons, its opacity and its hit areas together.
    void tarjeta()
    {
        QFETCH(QString, comentario);
        QFETCH(QString, nombre);
        QFETCH(bool, cuenta);
        QFETCH(bool, informe);
        QFETCH(bool, atendido);
        QFETCH(bool, tenue);
        const FilaComentario t(deJson(comentario));
        QCOMPARE(t.nombre(), nombre);
        QCOMPARE(t.botones().contains(Zona::responder), cuenta);
        QCOMPARE(t.botones().contains(Zona::cuenta), cuenta);
        QCOMPARE(t.botones().contains(Zona::informe), informe);
        QCOMPARE(t.botones().contains(Zona::atendido), atendido);
        QCOMPARE(t.tenue(), tenue);
        QCOMPARE(t.opacidad(), tenue ? 0.55 : 1.0);
        // In that order, left to right, where a click finds them.
        const QList<Zona> orden{Zona::responder, Zona::cuenta, Zona::informe, Zona::atendido};
        // Filtering the fixed order by what the card offers gives the list that botones() must
        // equal. The comparison fails on a wrong order, on a repeated button and on any zone
        // outside these four.
        QList<Zona> esperados;
        for (const Zona z : orden) {
            if (t.botones().contains(z))
                esperados << z;
        }
        QCOMPARE(t.botones(), esperados);
        QWidget w;
        // The height is computed for the same width and font that rectDe() and zona() are given
        // below; the three must agree for the hit areas to match.
        const QRect fila(0, 0, 600, t.alto(w.font(), 600));
        // Starts left of the card, so the first button passes even at 0. After that each button
        // has to begin strictly to the right of where the previous one ended, which rules out
        // overlaps.
        qreal x = -1;
        for (const Zona z : t.botones()) {
            const QRectF r = t.rectDe(z, fila, w.font());
            QVERIFY(r.left() > x);
            x = r.right();
            QCOMPARE(t.zona(fila, r.center().toPoint(), w.font()), z);
        }
        // A point on the card that is in none of its parts belongs to the row as a whole.
        QCOMPARE(t.zona(fila, QPoint(590, 4), w.font()), Zona::fila);
    }

    // The unattended view sets the badge from its list; "Ver todos" asks for every comment and
    // leaves the badge alone.
    void cargaYModo()
    {
        // Four loads follow one another here: unattended, all, all but empty, and unattended but
        // empty. The badge should go 2, 7, 7, 0, where the 7 is set by hand.
        personal();
        m_b->falso.ponerComentarios(bandeja());
        auto v = mostrar();
        QVERIFY(v);
        QCOMPARE(v->lista()->cuantos(), 2);
        QCOMPARE(m_b->adm.pendientes(), qint64(2));
        // The count also has to reach the application's shared state, not only the admin object.
        QCOMPARE(m_b->nucleo.estado.adminPendientes(), qint64(2));
        QVERIFY(m_b->falso.pedidas(QStringLiteral("comentarios")).last().formulario.isEmpty());
        QCOMPARE(v->cabecera()->sub(), QStringLiteral("Sin atender, lo más nuevo arriba."));
        QCOMPARE(v->botonTodos()->text(), QStringLiteral("Ver todos"));
        QVERIFY(!v->etiquetaVacia()->isVisible());
        prueba::captura(*v, QStringLiteral("admin-comentarios.png"));

        // The service's count moves, but this view must not read it into the badge.
        m_b->adm.ponerPendientes(7);
        // The badge now holds 7, a number that neither list has as its length (2 or 3), so a reply
        // read into it would be noticed.
        QTest::mouseClick(v->botonTodos(), Qt::LeftButton);
        QVERIFY(esperarCarga(*v, 2));
        QCOMPARE(m_b->falso.pedidas(QStringLiteral("comentarios")).last().campo(QStringLiteral("todos")), QStringLiteral("1"));
        QCOMPARE(v->lista()->cuantos(), 3);
        QCOMPARE(v->cabecera()->sub(), QStringLiteral("Todos, lo más nuevo arriba."));
        QCOMPARE(v->botonTodos()->text(), QStringLiteral("Ver solo sin atender"));
        // Row 2 is the attended comment, id 13, which only this mode lists.
        QVERIFY(v->lista()->fila(2).tenue());
        QVERIFY(!v->lista()->fila(2).botones().contains(Zona::atendido));
        QCOMPARE(m_b->adm.pendientes(), qint64(7));
        prueba::captura(*v, QStringLiteral("admin-comentarios-todos.png"));

        // Nothing to show: the same text in both modes.
        m_b->falso.ponerComentarios({});
        // Refreshing keeps the mode: this is still the view of all comments, so an empty list
        // shows the empty text but leaves the badge at 7.
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QVERIFY(esperarCarga(*v, 3));
        QVERIFY(v->lista()->cuantos() == 0);
        QVERIFY(v->etiquetaVacia()->isVisible());
        QCOMPARE(v->etiquetaVacia()->text(), QStringLiteral("No hay comentarios sin atender. 🎉"));
        QCOMPARE(m_b->adm.pendientes(), qint64(7));
        // Back in the unattended mode the list is the source of the badge again, and an empty one
        // brings it down to 0.
        QTest::mouseClick(v->botonTodos(), Qt::LeftButton);
        QVERIFY(esperarCarga(*v, 4));
        QVERIFY(v->etiquetaVacia()->isVisible());
        QCOMPARE(m_b->adm.pendientes(), qint64(0));
    }

    // A failed load keeps the list and the badge, and says why.
    void cargaFallida()
    {
        personal();
        m_b->falso.ponerComentarios(bandeja());
        auto v = mostrar();
        QVERIFY(v);
        // The queued reply is used for the next list request only. It has to be queued after
        // mostrar(), or the first load would take it.
        m_b->falso.encolar(QStringLiteral("comentarios"), RespuestaFalsa::json({}, 500));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QVERIFY(esperarCarga(*v, 2));
        QCOMPARE(v->lista()->cuantos(), 2);
        QCOMPARE(m_b->adm.pendientes(), qint64(2));
        QCOMPARE(v->lineaFallo()->text(), QStringLiteral("No se pudo actualizar (error 500)."));
    }

    // A flip during a load: the newest load fills the list, and a reply is read in the mode it was
    // asked in, so an older unattended reply never lands and a "todos" reply never sets the badge.
    void modoDuranteLaCarga_data()
    {
        QTest::addColumn<bool>("desdeTodos");
        QTest::newRow("a todos") << false;
        QTest::newRow("a sin atender") << true;
    }
    void modoDuranteLaCarga()
    {
        QFETCH(bool, desdeTodos);
        personal();
        m_b->falso.ponerComentarios(bandeja());
        auto v = mostrar();
        QVERIFY(v);
        // Loads start in the unattended mode, so the second row first has to switch and wait for
        // that load, which makes the total 2.
        if (desdeTodos) {
            v->alternarTodos();
            QVERIFY(esperarCarga(*v, 2));
        }
        // Nine matches none of the list lengths in this test (2, 3 or 5). It must survive when the
        // flip goes to all comments and must become 2 when it goes to the unattended ones.
        m_b->adm.ponerPendientes(9);
        QJsonArray cinco;
        // Five comments, a length that neither mode gives with these data, so the old reply would
        // show up at once if it reached the list.
        for (int i = 0; i < 5; ++i)
            cinco.append(QJsonObject{{QStringLiteral("id"), 100 + i}, {QStringLiteral("mensaje"), QStringLiteral("viejo")}});
        RespuestaFalsa vieja = RespuestaFalsa::json({{QStringLiteral("comentarios"), cinco}});
        // The service keeps this reply back until soltarRetenidas(), which puts the order of the
        // two replies under the test's control.
        vieja.retener = true;
        m_b->falso.encolar(QStringLiteral("comentarios"), vieja);
        // Taken before the held load starts, so antes + 2 covers that request and the one made by
        // the flip.
        const int antes = cargas();
        v->cargar();
        // The flip must wait until the service really holds the first request; otherwise the newer
        // request could take the queued reply.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        v->alternarTodos();
        // The view stops being busy as soon as the newer load ends, although the older reply is
        // still held at the service.
        QVERIFY(esperarCarga(*v, antes + 2));
        QCOMPARE(v->lista()->cuantos(), desdeTodos ? 2 : 3);
        QCOMPARE(m_b->adm.pendientes(), desdeTodos ? qint64(2) : qint64(9));
        // Now the old reply is let go, after the newer one was read; neither the list nor the
        // badge may change.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(v->lista()->cuantos(), desdeTodos ? 2 : 3);
        QCOMPARE(m_b->adm.pendientes(), desdeTodos ? qint64(2) : qint64(9));
    }

    // Blanks around the text do not count: "  a \n" holds one letter and is too short, while "ok"
    // is enough. Two letters with a space between them pass as well.
    void enviarHabilitado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("habilitado");
        QTest::newRow("vacío") << "" << false;
        QTest::newRow("una letra") << "a" << false;
        QTest::newRow("una entre espacios") << "  a \n" << false;
        QTest::newRow("espacios y saltos") << " \n\t \n" << false;
        QTest::newRow("dos") << "ok" << true;
        QTest::newRow("dos con espacios") << " o k " << true;
    }
    // The sheet is made on its own, without the view, since the button depends only on the text
    // typed into it.
    void enviarHabilitado()
    {
        QFETCH(QString, texto);
        QFETCH(bool, habilitado);
        HojaRespuesta h(deJson(R"({"id":1,"id_dj":2,"nombre":"Ana"})"), QString(), true, nullptr);
        h.editor()->setPlainText(texto);
        QCOMPARE(h.enviar()->isEnabled(), habilitado);
    }

    // Answering: the message with the text as typed, then the mark when asked for; the note says
    // how it went; a failure marks nothing and keeps the text for the same comment.
    void responder_data()
    {
        QTest::addColumn<bool>("marcar");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QStringList>("orden");
        // The requests expected after the click, in order. The mark comes only after a message
        // that went out, and the reload follows in each case, even when the message failed.
        const QStringList conMarca{QStringLiteral("dj/accion"), QStringLiteral("comentarios/atendido"), QStringLiteral("comentarios")};
        const QStringList sinMarca{QStringLiteral("dj/accion"), QStringLiteral("comentarios")};
        QTest::newRow("con msg") << true << 200 << R"({"msg":"Mensaje enviado a DJ Luna."})" << "Mensaje enviado a DJ Luna." << conMarca;
        QTest::newRow("sin msg") << true << 200 << "{}" << "Respuesta enviada." << conMarca;
        QTest::newRow("sin marcar") << false << 200 << "{}" << "Respuesta enviada." << sinMarca;
        // A 200 reply that carries an "error" is a failure too: its text becomes the note and no
        // mark is sent.
        QTest::newRow("error del servicio") << true << 200 << R"({"error":"Ese DJ no existe."})" << "Ese DJ no existe." << sinMarca;
        // With no text from the service, the note is built from the status code.
        QTest::newRow("fallo 500") << true << 500 << "{}" << "No se pudo actualizar (error 500)." << sinMarca;
    }
    void responder()
    {
        QFETCH(bool, marcar);
        QFETCH(int, estado);
        QFETCH(QString, respuesta);
        QFETCH(QString, nota);
        QFETCH(QStringList, orden);
        personal();
        m_b->falso.ponerComentarios(bandeja());
        auto v = mostrar();
        QVERIFY(v);
        // Collects the notes from here on, so it must exist before the answer is sent.
        NotasVistas notas(m_b->nucleo.avisos);
        m_b->falso.encolar(QStringLiteral("dj/accion"), RespuestaFalsa::json(deJson(respuesta), estado));
        pulsar(*v, 0, Zona::responder);
        HojaRespuesta* hoja = v->hojaRespuesta();
        QVERIFY(hoja);
        QCOMPARE(hoja->titulo()->text(), QStringLiteral("Responder a DJ Luna"));
        QCOMPARE(hoja->cita()->text(), QStringLiteral("«El programa se cerró solo al bajar un video.»"));
        // The box starts ticked in a new view, so the rows that mark rely on this default as well
        // as on the call below.
        QVERIFY(hoja->marcar()->isChecked());
        // The blanks in front and the line break at the end are there to show that the text is
        // sent exactly as typed, although blanks are left out when the button decides whether
        // there is enough to send.
        const QString texto = QStringLiteral("  Ya está arreglado en la 1.4.3.\n");
        hoja->editor()->setPlainText(texto);
        hoja->marcar()->setChecked(marcar);
        // Remembers how long the record of requests is, so that mid() below returns only what the
        // click caused.
        const int pedidasAntes = static_cast<int>(m_b->pedidas().size());
        QTest::mouseClick(hoja->enviar(), Qt::LeftButton);
        // The sheet closes at once.
        QVERIFY(!v->hojaRespuesta());
        QTRY_COMPARE(m_b->pedidas().mid(pedidasAntes), orden);
        // The reload's request is already in the record while its reply may still be on the way,
        // so the list can be checked only after this wait.
        QTRY_VERIFY(!v->carga().cargando());
        const PeticionRecibida mensaje = m_b->falso.pedidas(QStringLiteral("dj/accion")).last();
        // The whole form is compared, so an extra field or another order fails too. The id is that
        // of the account, 417, and not that of the comment, 11.
        QCOMPARE(mensaje.formulario,
                 (QList<QPair<QString, QString>>{{QStringLiteral("id"), QStringLiteral("417")},
                                                 {QStringLiteral("accion"), QStringLiteral("mensaje")},
                                                 {QStringLiteral("texto"), texto}}));
        QCOMPARE(notas.notas, QStringList{nota});
        const bool bien = estado == 200 && !respuesta.contains(QLatin1String("error"));
        // Three expected requests mean that the comment was marked. The mark carries the comment's
        // own id, unlike the message.
        if (orden.size() == 3)
            QCOMPARE(m_b->falso.pedidas(QStringLiteral("comentarios/atendido")).last().campo(QStringLiteral("id")), QStringLiteral("11"));
        // Marked: it leaves the inbox; otherwise it stays.
        QCOMPARE(v->lista()->cuantos(), orden.size() == 3 ? 1 : 2);
        // The view remembers the tick for the next sheet, whether or not the message went out.
        QCOMPARE(v->marcar(), marcar);

        // The marked comment has left the list, so row 0 is now another one, with no account to
        // answer.
        if (orden.size() == 3)
            return;
        // The next answer to the same comment: the text is kept only when it did not go out.
        pulsar(*v, 0, Zona::responder);
        QVERIFY(v->hojaRespuesta());
        // After a success the sheet opens empty; after a failure it holds the earlier text again,
        // blanks included.
        QCOMPARE(v->hojaRespuesta()->editor()->toPlainText(), bien ? QString() : texto);
        QCOMPARE(v->hojaRespuesta()->marcar()->isChecked(), marcar);
        QTest::mouseClick(v->hojaRespuesta()->cancelar(), Qt::LeftButton);
        QVERIFY(!v->hojaRespuesta());
    }

    // An open answer or report is made again in the new language, with what was typed, and still
    // sends; the report keeps its text.
    void hojasSiguenElIdioma()
    {
        personal();
        m_b->falso.ponerComentarios(bandeja());
        auto v = mostrar();
        QVERIFY(v);
        Idioma& idioma = Idioma::shared();
        const QString antes = idioma.codigo();
        // The language is shared by the whole process. The guard puts it back even when a failed
        // check returns early, so later tests still find their Spanish texts.
        const auto devolver = qScopeGuard([&idioma, antes] { idioma.setCodigo(antes); });

        pulsar(*v, 0, Zona::informe);
        // The pointer turns null when the sheet is destroyed, which is how the test tells a sheet
        // made again from one whose texts were merely replaced.
        QPointer<HojaInforme> informe = v->hojaInforme();
        QVERIFY(informe);
        QCOMPARE(informe->cerrar()->text(), QStringLiteral("Cerrar"));
        idioma.setCodigo(QStringLiteral("en"));
        // The wait runs the event loop, so the old sheet may go some time after the language has
        // changed. The new one must then be fetched from the view again.
        QTRY_VERIFY(!informe);
        QVERIFY(v->hojaInforme() && v->hojaInforme()->isVisible());
        QCOMPARE(v->hojaInforme()->cerrar()->text(), QStringLiteral("Close"));
        QCOMPARE(v->hojaInforme()->texto()->toPlainText(), QStringLiteral("Vireluna 1.4.2\nPila: ..."));
        QTest::mouseClick(v->hojaInforme()->cerrar(), Qt::LeftButton);
        QTRY_VERIFY(!v->hojaInforme());

        idioma.setCodigo(QStringLiteral("es"));
        pulsar(*v, 0, Zona::responder);
        QPointer<HojaRespuesta> hoja = v->hojaRespuesta();
        QVERIFY(hoja);
        QCOMPARE(hoja->titulo()->text(), QStringLiteral("Responder a DJ Luna"));
        hoja->editor()->setPlainText(QStringLiteral("Ya está."));
        // Unticked is the opposite of the default, so a new sheet that forgot the member of
        // staff's choice would be caught below.
        hoja->marcar()->setChecked(false);
        idioma.setCodigo(QStringLiteral("en"));
        QTRY_VERIFY(!hoja);
        hoja = v->hojaRespuesta();
        QVERIFY(hoja && hoja->isVisible());
        QCOMPARE(hoja->titulo()->text(), QStringLiteral("Reply to DJ Luna"));
        QCOMPARE(hoja->marcar()->text(), QStringLiteral("Mark it as handled"));
        QCOMPARE(hoja->editor()->toPlainText(), QStringLiteral("Ya está."));
        QVERIFY(!hoja->marcar()->isChecked());
        // Only the sheet made after the change is left, so this send proves that it is connected
        // to the view like the first one.
        m_b->falso.encolar(QStringLiteral("dj/accion"), RespuestaFalsa::json(deJson(R"({"ok":true})"), 200));
        QTest::mouseClick(hoja->enviar(), Qt::LeftButton);
        QVERIFY(!v->hojaRespuesta());
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("dj/accion")), 1);
        QCOMPARE(m_b->falso.pedidas(QStringLiteral("dj/accion")).last().campo(QStringLiteral("texto")),
                 QStringLiteral("Ya está."));
        // The reload that follows the answer is let finish before the view is destroyed.
        QTRY_VERIFY(!v->carga().cargando());
    }

    // "Cancelar" sends nothing; "✓ Atendido" marks and reloads, and says when the service refused.
    void atendido()
    {
        personal();
        m_b->falso.ponerComentarios(bandeja());
        auto v = mostrar();
        QVERIFY(v);
        NotasVistas notas(m_b->nucleo.avisos);
        pulsar(*v, 0, Zona::responder);
        v->hojaRespuesta()->editor()->setPlainText(QStringLiteral("hola"));
        QTest::mouseClick(v->hojaRespuesta()->cancelar(), Qt::LeftButton);
        // The text was long enough to be sent, so it is the cancel button alone that keeps the
        // message back.
        QCOMPARE(m_b->cuantas(QStringLiteral("dj/accion")), 0);

        // Row 1 is the comment whose id came as the text "12"; it is sent back as 12. The fake
        // then counts it as attended, so the reload lists one row and the badge drops to 1.
        pulsar(*v, 1, Zona::atendido);
        QVERIFY(esperarCarga(*v, 2));
        QCOMPARE(m_b->falso.pedidas(QStringLiteral("comentarios/atendido")).last().formulario,
                 (QList<QPair<QString, QString>>{{QStringLiteral("id"), QStringLiteral("12")}}));
        QCOMPARE(v->lista()->cuantos(), 1);
        QCOMPARE(m_b->adm.pendientes(), qint64(1));
        QVERIFY(notas.notas.isEmpty());

        // The queued refusal takes the place of the fake's own handling, so the comment stays
        // unattended. The view reloads all the same, and the row is still there beside the note.
        m_b->falso.encolar(QStringLiteral("comentarios/atendido"), RespuestaFalsa::json({}, 403));
        pulsar(*v, 0, Zona::atendido);
        QVERIFY(esperarCarga(*v, 3));
        QCOMPARE(notas.notas, QStringList{QStringLiteral("No se pudo actualizar (error 403).")});
        QCOMPARE(v->lista()->cuantos(), 1);
    }

    // A second press of "✓ Atendido" before the reload sends nothing more.
    void unaMarcaPorPulsacion()
    {
        personal();
        m_b->falso.ponerComentarios(bandeja());
        auto v = mostrar();
        QVERIFY(v);
        // This queued reply also replaces the fake's own handling: nothing gets marked, so the
        // reload brings both rows back and row 0 can be checked again.
        RespuestaFalsa lenta = RespuestaFalsa::json({});
        lenta.retener = true;
        m_b->falso.encolar(QStringLiteral("comentarios/atendido"), lenta);
        pulsar(*v, 0, Zona::atendido);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // Only the pressed card's button is switched off while its mark is pending; the other
        // cards can still be marked.
        QVERIFY(!v->lista()->fila(0).activo(Zona::atendido));
        QVERIFY(v->lista()->fila(1).activo(Zona::atendido));
        pulsar(*v, 0, Zona::atendido);
        // Leaves time for an unwanted second request to arrive before they are counted.
        QTest::qWait(50);
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("comentarios/atendido")), 1);
        // The reload's list is fresh: its buttons take a press again.
        m_servicio.soltarRetenidas();
        QVERIFY(esperarCarga(*v, 2));
        QCOMPARE(v->lista()->cuantos(), 2);
        QVERIFY(v->lista()->fila(0).activo(Zona::atendido));
    }

    // Hundreds of comments are rows of one list, not a widget each: the list is as tall as its
    // rows, grows when the width narrows, and a press far down still reaches its row.
    void muchosComentarios()
    {
        personal();
        QList<QJsonObject> cs;
        // The message is repeated 1 + (i % 7) * 6 times, so lengths run in cycles of seven: row 0
        // has it once, row 6 has it 37 times and row 7 once again. The account number is 1000 + i,
        // which ties a click to its row.
        for (int i = 0; i < 500; ++i)
            cs << QJsonObject{{QStringLiteral("id"), i + 1},
                              {QStringLiteral("id_dj"), 1000 + i},
                              {QStringLiteral("nombre"), QStringLiteral("DJ %1").arg(i)},
                              {QStringLiteral("mensaje"), QStringLiteral("Mensaje %1, ").arg(i).repeated(1 + i % 7 * 6)},
                              {QStringLiteral("informe"), QStringLiteral("informe %1").arg(i)}};
        m_b->falso.ponerComentarios(cs);
        // Made by hand and not by mostrar(), because the widgets have to be counted before any
        // comment is loaded.
        auto v = std::make_unique<VistaAdmComentarios>(m_b->adm, m_b->nucleo.nav, m_b->nucleo.avisos);
        const qsizetype vacia = v->findChildren<QWidget*>().size();
        v->resize(760, 700);
        v->show();
        QVERIFY(esperarCarga(*v, 1));
        ListaComentarios* l = v->lista();
        QCOMPARE(l->cuantos(), 500);
        // The count of child widgets must be the same with 500 rows as with none.
        QCOMPARE(v->findChildren<QWidget*>().size(), vacia);
        int suma = 0;
        for (int i = 0; i < 500; ++i)
            suma += l->altoDe(i);
        // The list is given its full height, so it has nothing to scroll inside itself.
        QCOMPARE(l->height(), suma);
        // Longer messages wrap onto more lines.
        QVERIFY(l->altoDe(6) > l->altoDe(0));
        const int alto = l->height();
        v->resize(420, 700);
        // The new height comes with the layout, which may run after resize() returns, hence the
        // wait. The clicks below need the rows at their final places.
        QTRY_VERIFY(l->height() > alto);
        // The last row lies far below the visible part, but the click is sent straight to the
        // viewport at the row's coordinates. Its account is 1000 + 499 = 1499.
        pulsar(*v, 499, Zona::cuenta);
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::adminDJ(1499)));
        pulsar(*v, 250, Zona::informe);
        QVERIFY(v->hojaInforme());
        QCOMPARE(v->hojaInforme()->texto()->toPlainText(), QStringLiteral("informe 250"));
        v->hojaInforme()->reject();
    }

    // The row's menu copies the message as the member wrote it.
    void copiarMensaje()
    {
        personal();
        m_b->falso.ponerComentarios(bandeja());
        auto v = mostrar();
        QVERIFY(v);
        // Stands in for real menus while it lives: it records each one and picks the entry named
        // in "elegir", so no menu waits for the user.
        GestosFalsos gestos;
        gestos.elegir = {QStringLiteral("Copiar")};
        QGuiApplication::clipboard()->clear();
        ListaComentarios* l = v->lista();
        const QPoint donde = l->rectDe(1, Zona::fila).center();
        // The event needs the same point twice, in the viewport's coordinates and on the screen;
        // the row is found from the first and a menu is placed by the second.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, donde, l->viewport()->mapToGlobal(donde));
        QApplication::sendEvent(l->viewport(), &menu);
        QCOMPARE(gestos.menus.size(), 1);
        QCOMPARE(gestos.menus.at(0).textos, QStringList{QStringLiteral("Copiar")});
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Me gusta mucho la nueva lista."));
    }

    // Every card has its "Copiar", at the end of its first line: a click puts the message on the
    // clipboard as the member wrote it.
    void copiarConElBoton()
    {
        personal();
        m_b->falso.ponerComentarios(bandeja());
        auto v = mostrar();
        QVERIFY(v);
        QCOMPARE(v->lista()->cuantos(), 2);
        for (int fila = 0; fila < 2; ++fila) {
            // Emptied in each round, so a click that copies nothing cannot pass on text left from
            // before.
            QGuiApplication::clipboard()->clear();
            pulsar(*v, fila, Zona::copiar);
            QCOMPARE(QGuiApplication::clipboard()->text(), v->lista()->fila(fila).mensaje());
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Me gusta mucho la nueva lista."));
        // The copy part must not act as a press on the card's mark button.
        QCOMPARE(m_b->cuantas(QStringLiteral("comentarios/atendido")), 0);
    }

    // Tab walks the cards' parts in reading order, card after card, and leaves the list after the
    // last; Shift+Tab walks back; Space and Return work the part that has the keyboard.
    void conElTeclado()
    {
        personal();
        m_b->falso.ponerComentarios(bandeja());
        auto v = mostrar();
        QVERIFY(v);
        // Qt gives a focus widget only in the active window, so the Tab keys would go astray
        // without this wait.
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
        ListaComentarios* l = v->lista();
        // Sends the key to whatever has the focus, as a real keyboard does, and to the view itself
        // while nothing has it.
        const auto tab = [&](Qt::KeyboardModifiers mods = {}) {
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : v.get(), Qt::Key_Tab, mods);
        };
        // Other controls come before the list, so their number is left open; the limit of 40 makes
        // an unreachable list fail instead of looping forever.
        for (int i = 0; i < 40 && !l->hasFocus(); ++i)
            tab();
        QVERIFY(l->hasFocus());
        // The unattended view: the member's report, then the feedback without an account.
        QCOMPARE(l->cuantos(), 2);
        // Row 0 has an account and a report and so offers all five parts. Row 1 has neither, which
        // leaves copying and marking: seven stops in all.
        const QList<QPair<int, Zona>> paradas{{0, Zona::copiar}, {0, Zona::responder}, {0, Zona::cuenta},
                                              {0, Zona::informe}, {0, Zona::atendido}, {1, Zona::copiar},
                                              {1, Zona::atendido}};
        for (qsizetype i = 0; i < paradas.size(); ++i) {
            // Arriving in the list already puts the focus on the first part, so the first stop is
            // checked before a further Tab.
            if (i > 0)
                tab();
            QVERIFY(l->hasFocus());
            QCOMPARE(qMakePair(l->filaConFoco(), l->zonaConFoco()), paradas.at(i));
        }
        tab();
        QVERIFY(!l->hasFocus());
        QCOMPARE(l->filaConFoco(), -1);
        // Entering backwards starts at the last part, not at the first one.
        tab(Qt::ShiftModifier);
        QVERIFY(l->hasFocus());
        QCOMPARE(qMakePair(l->filaConFoco(), l->zonaConFoco()), paradas.last());
        prueba::captura(*v, QStringLiteral("admin-comentarios-teclado.png"));

        tab(Qt::ShiftModifier);
        QCOMPARE(qMakePair(l->filaConFoco(), l->zonaConFoco()), qMakePair(1, Zona::copiar));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(l, Qt::Key_Space);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Me gusta mucho la nueva lista."));

        // Moves forward again from copying to marking on row 1, so Return marks comment 12 and
        // causes the second load.
        tab();
        QTest::keyClick(l, Qt::Key_Return);
        QVERIFY(esperarCarga(*v, 2));
        QCOMPARE(m_b->falso.pedidas(QStringLiteral("comentarios/atendido")).last().formulario,
                 (QList<QPair<QString, QString>>{{QStringLiteral("id"), QStringLiteral("12")}}));
    }

    // A word longer than the card breaks at its edge onto more lines: the card grows, and nothing
    // is drawn past its right edge.
    void palabraLarga()
    {
        QWidget w;
        const int ancho = 320;
        const FilaComentario corta(deJson(R"({"id":1,"nombre":"Ana","mensaje":"hola"})"));
        // Two hundred letters without a space give the wrapping no word boundary to use. The short
        // card has the same name, so the difference in height comes from the message alone.
        const FilaComentario larga(deJson(QStringLiteral(R"({"id":1,"nombre":"Ana","mensaje":"%1"})").arg(QString(200, u'W'))));
        const int linea = QFontMetrics(w.font()).lineSpacing();
        QVERIFY2(larga.alto(w.font(), ancho) >= corta.alto(w.font(), ancho) + 2 * linea,
                 qPrintable(QStringLiteral("%1 vs %2").arg(larga.alto(w.font(), ancho)).arg(corta.alto(w.font(), ancho))));
        // Guard zones on both sides of the card.
        const int guarda = 60;
        QImage imagen(ancho + 2 * guarda, larga.alto(w.font(), ancho), QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read. The card is drawn with
            // 60 transparent columns on each side, where anything that runs over would leave a
            // mark.
            QPainter p(&imagen);
            larga.pintar(p, QRect(guarda, 0, ancho, imagen.height()), w.palette(), w.font(), Zona::nada);
        }
        for (int y = 0; y < imagen.height(); ++y) {
            for (int x = 0; x < imagen.width(); ++x) {
                // The card covers columns 60 to 379. One column on each side, 59 and 380, is let
                // off for softened edges, so 0 to 58 and 381 to 439 must stay fully transparent.
                if (x < guarda - 1 || x > guarda + ancho)
                    QCOMPARE(qAlpha(imagen.pixel(x, y)), 0);
            }
        }
    }

    // "Ver su cuenta" opens the member's account.
    void verSuCuenta()
    {
        personal();
        m_b->falso.ponerComentarios(bandeja());
        auto v = mostrar();
        QVERIFY(v);
        pulsar(*v, 0, Zona::cuenta);
        // The section is opened with the account number, 417, and not with the comment's id.
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(Seccion::adminDJ(417)));
    }

    // A minute's tick reloads, except while a sheet is open.
    void ticConHojaAbierta()
    {
        personal();
        m_b->falso.ponerComentarios(bandeja());
        auto v = mostrar();
        QVERIFY(v);
        m_b->minutos(1);
        QVERIFY(esperarCarga(*v, 2));
        pulsar(*v, 0, Zona::responder);
        m_b->minutos(1);
        // Nothing should happen here, so there is no event to wait for; the short pause gives a
        // wrong reload time to reach the service.
        QTest::qWait(50);
        QCOMPARE(cargas(), 2);
        QTest::mouseClick(v->hojaRespuesta()->cancelar(), Qt::LeftButton);
        pulsar(*v, 0, Zona::informe);
        QVERIFY(v->hojaInforme());
        m_b->minutos(1);
        QTest::qWait(50);
        QCOMPARE(cargas(), 2);
        QTest::mouseClick(v->hojaInforme()->cerrar(), Qt::LeftButton);
        QVERIFY(!v->hojaInforme());
        m_b->minutos(1);
        // The two ticks that passed under a sheet are not made up for: closing causes no load, and
        // only this tick brings the total to 3.
        QVERIFY(esperarCarga(*v, 3));
    }

    // A long report shows whole, monospaced, selectable and not editable.
    void informeLargo()
    {
        personal();
        QString largo;
        // Numbered lines make a lost or repeated stretch visible in the comparison, and the tags
        // show that the report is not read as HTML. The last line is cut so that the text has
        // exactly 58000 characters.
        for (int i = 0; largo.size() < 58000; ++i)
            largo += QStringLiteral("%1 <b>línea</b> del informe de la sesión\n").arg(i, 5, 10, QLatin1Char('0'));
        largo.truncate(58000);
        QJsonObject c = bandeja().at(0);
        // Replaces the short report of the copied comment and leaves its other fields alone.
        c.insert(QStringLiteral("informe"), largo);
        m_b->falso.ponerComentarios({c});
        auto v = mostrar();
        QVERIFY(v);
        pulsar(*v, 0, Zona::informe);
        HojaInforme* hoja = v->hojaInforme();
        QVERIFY(hoja);
        // The size is checked once the sheet is on screen, when its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(hoja));
        QCOMPARE(hoja->texto()->toPlainText(), largo);
        QCOMPARE(hoja->texto()->size(), QSize(640, 440));
        // Monospaced: a narrow and a wide letter take the same room.
        const QFontMetrics medida(hoja->texto()->font());
        QCOMPARE(medida.horizontalAdvance(QLatin1Char('i')), medida.horizontalAdvance(QLatin1Char('W')));
        QVERIFY(hoja->texto()->isReadOnly());
        QVERIFY(hoja->texto()->textInteractionFlags() & Qt::TextSelectableByMouse);
        prueba::guardarCaptura(hoja->grab(), QStringLiteral("admin-comentarios-informe.png"));
        hoja->reject();
        QVERIFY(!v->hojaInforme());
    }

    // What members write shows as typed: in the card and in the answer sheet's quote.
    void textoDeMiembros()
    {
        personal();
        // Valid HTML on purpose: a label with automatic text format would take it for rich text
        // and show only the word in bold.
        const QString marcado = QStringLiteral("<img src=x> <b>hola</b>");
        m_b->falso.ponerComentarios({QJsonObject{{QStringLiteral("id"), 1},
                                                  {QStringLiteral("id_dj"), 3},
                                                  {QStringLiteral("nombre"), QStringLiteral("<i>Ana</i>")},
                                                  {QStringLiteral("tipo"), QStringLiteral("<u>x</u>")},
                                                  {QStringLiteral("mensaje"), marcado}}});
        auto v = mostrar();
        QVERIFY(v);
        // The row draws the member's words as text: what it paints is what was sent.
        const FilaComentario fila = v->lista()->fila(0);
        QCOMPARE(fila.mensaje(), marcado);
        QCOMPARE(fila.nombre(), QStringLiteral("<i>Ana</i>"));
        QCOMPARE(fila.linea(), QStringLiteral("· <u>x</u>"));
        // The model has to hand out the same plain text that the row paints.
        QCOMPARE(v->lista()->modelo()->index(0).data().toString(), marcado);
        pulsar(*v, 0, Zona::responder);
        HojaRespuesta* hoja = v->hojaRespuesta();
        // Compares what can be seen and not the label's stored string, which might be escaped and
        // still look right.
        QCOMPARE(prueba::loQueSeVe(hoja->cita()), QStringLiteral("«") + marcado + QStringLiteral("»"));
        QCOMPARE(prueba::loQueSeVe(hoja->titulo()), QStringLiteral("Responder a <i>Ana</i>"));
        hoja->editor()->setPlainText(QStringLiteral("Gracias por escribir."));
        QVERIFY(QTest::qWaitForWindowExposed(hoja));
        prueba::guardarCaptura(hoja->grab(), QStringLiteral("admin-comentarios-respuesta.png"));
        hoja->reject();
    }

    // A member who is not staff: the screen asks nothing and shows nothing.
    void noPersonal()
    {
        // The staff bench from init() is destroyed before its replacement is made on the same
        // service. The checks of init() are then repeated for the new one.
        m_b.reset();
        m_b = std::make_unique<BancoAdmin>(m_servicio, false);
        QVERIFY(m_b->leida && m_b->cuenta.dentro());
        QVERIFY(m_b->comprobar());
        QVERIFY(!m_b->adm.esAdmin());
        m_b->falso.ponerComentarios(bandeja());
        VistaAdmComentarios v(m_b->adm, m_b->nucleo.nav, m_b->nucleo.avisos);
        v.show();
        QTRY_VERIFY(!v.carga().cargando());
        QVERIFY(v.lista()->cuantos() == 0);
        // The member's only request is "soy". The view never asks for the comments, so the 403
        // message below is produced without a reply from the service.
        QCOMPARE(m_b->falso.ordenDe(prueba::kMiembro), QStringList{QStringLiteral("soy")});
        QCOMPARE(m_b->adm.pendientes(), qint64(0));
        QCOMPARE(v.lineaFallo()->text(), QStringLiteral("No se pudo actualizar (error 403)."));
    }
};

// Creates the application object and runs the tests. The class is declared in a source file, so
// the meta-object code that Q_OBJECT calls for has to be included below it.
QTEST_MAIN(TstComentariosAdmin)
#include "tst_comentariosadmin.moc"
