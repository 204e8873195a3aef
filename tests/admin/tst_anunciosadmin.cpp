/*
 * Drives two staff views, the announcements editor and the audit log, against a fake service and
 * checks what they show, send and open. Each test gets a fresh bench built on one shared service;
 * replies are set on the bench, the view is shown, and the test waits for its first load before
 * touching widgets. Progress is followed by counting the requests the service has received, so the
 * counts expected in a test build on the loads and presses before them. Replies can be held back
 * to look at a view in mid-request and must then be released for the test to go on.
 */
#include "admin/admin.h"
#include "admin/cargaadm.h"
#include "admin/vistas/cabeceraadm.h"
#include "admin/vistas/tablaadm.h"
#include "admin/vistas/vistaadmanuncios.h"
#include "admin/vistas/vistaadmbitacora.h"
#include "app/navegacion.h"
#include "app/idioma.h"
#include "support/captura.h"
#include "support/disposicion.h"
#include "support/notas.h"
#include "support/texto_visto.h"
#include "ui/apariencia.h"

#include "banco_admin.h"
#include "support/plazos.h"

#include <QComboBox>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// Text that does not parse gives an empty object, not an error, so a typing slip in a fixture
// shows up later as missing fields.
QJsonObject deJson(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QJsonObject deJson(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The three differ on purpose: the ids come as number and as text, the second is hidden, and the
// third lacks both "tipo" and "oculto" and has a date without a day. Tests pick them by position,
// so the order matters.
QList<QJsonObject> anunciosDePrueba()
{
    return {deJson(R"({"id":3,"titulo":"Nuevo pack de remixes","texto":"Ya está en el pool: 40 remixes de cumbia.",
                      "tipo":"Nuevo","fecha":"2024-05-03 18:20:11","oculto":false})"),
            deJson(R"({"id":"2","titulo":"Mantenimiento","texto":"El domingo de 2 a 4 no habrá descargas.",
                      "tipo":"Importante","fecha":"2024-04-28 09:00:00","oculto":true})"),
            deJson(R"({"id":1,"titulo":"Bienvenidos","texto":"Sin tipo y con fecha corta.","fecha":"2024-04"})")};
}

// bitacoraAbre addresses these entries by row number, so new ones belong at the end of a list.
// Admin rows 2 to 6 are the ones that must not open an account: "dj_id" absent, 0, -4, "abc" and
// empty. The first payment carries both "user_id" 88 and "dj_id" 999, which shows which of the two
// is used.
const char* const kBitacora = R"({
  "admin":[{"cuando":"2024-05-03 18:20:11","quien":"rosa","que":"regalo","dj":"DJ Luna","detalle":"7 días","dj_id":417},
           {"cuando":"2024-05-02 10:00:00","quien":"rosa","que":"mensaje","dj":"Rafa","detalle":"","dj_id":"52"},
           {"cuando":"2024-05-01","quien":"pepe","que":"nota","dj":"","detalle":"sin DJ"},
           {"cuando":"2024-05-01","quien":"pepe","que":"nota","dj":"x","dj_id":0},
           {"cuando":"2024-05-01","quien":"pepe","que":"nota","dj":"x","dj_id":-4},
           {"cuando":"2024-05-01","quien":"pepe","que":"nota","dj":"x","dj_id":"abc"},
           {"cuando":"2024-05-01","quien":"pepe","que":"nota","dj":"x","dj_id":""}],
  "cobros":[{"cuando":"2024-05-03 07:00:00","quien":"DJ Luna","que":"Stripe: pago fallido","detalle":"tarjeta rechazada",
             "user_id":"88","dj_id":999},
            {"cuando":"2024-05-02 07:00:00","quien":"Rafa","que":"PayPal: suspensión","detalle":"","dj_id":77}]})";

} // namespace

// The announcements editor and the audit log on the fake service: when publishing is allowed, what
// the confirmation sends, what the note says, the hidden blocks and their toggle, the log's rows and
// which of them open an account, and the service's and staff's words shown as written.
class TstAnunciosAdmin : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Rebuilt by init() for each test and dropped in cleanup(), so request counts start again from
    // zero. It is built on m_servicio and declared after it, so it is also destroyed first.
    std::unique_ptr<BancoAdmin> m_b;

    // Brings the bench to a signed-in admin and waits until the "resumen" request has been
    // counted, so that it does not arrive in the middle of a test. A failed check here returns
    // only from this helper: QTest marks the test as failed, but the caller carries on.
    void personal()
    {
        QVERIFY(m_b->comprobar());
        QVERIFY(m_b->adm.esAdmin());
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("resumen")), 1);
    }

    // Counts requests received, not loads finished, so tests pair it with a check that cargando()
    // is false.
    int cargas() const { return m_b->cuantas(QStringLiteral("anuncios")); }

    // Returns a shown view whose first load is over, or null if that takes too long, so callers
    // check the pointer first. The service's list has to be set before this call.
    std::unique_ptr<VistaAdmAnuncios> anuncios()
    {
        const int antes = cargas();
        auto v = std::make_unique<VistaAdmAnuncios>(m_b->adm, m_b->nucleo.avisos);
        v->resize(760, 760);
        v->show();
        // Both halves are needed: cargando() may be false before the request goes out, and the
        // count rises before the reply has been handled. The count is taken relative to antes, so
        // earlier loads do not matter.
        if (!QTest::qWaitFor([&] { return cargas() == antes + 1 && !v->carga().cargando(); }, prueba::kPlazoCuelgue))
            return nullptr;
        return v;
    }

    // The reply is put in place before the view exists, so the first load already gets it. The
    // wait expects a total of exactly one "bitacora" request, so this helper works once per test.
    std::unique_ptr<VistaAdmBitacora> bitacora(const char* json)
    {
        m_b->falso.responder(QStringLiteral("bitacora"), RespuestaFalsa::json(deJson(QString::fromUtf8(json))));
        auto v = std::make_unique<VistaAdmBitacora>(m_b->adm, m_b->nucleo.nav);
        v->resize(900, 700);
        v->show();
        if (!QTest::qWaitFor([&] { return m_b->cuantas(QStringLiteral("bitacora")) == 1 && !v->carga().cargando(); }, prueba::kPlazoCuelgue))
            return nullptr;
        return v;
    }

    // Fills the fields from code rather than by key presses, so spaces and line breaks go in
    // exactly as given and the button has to follow the fields' own change signals.
    void escribir(VistaAdmAnuncios& v, const QString& titulo, const QString& texto)
    {
        v.campoTitulo()->setText(titulo);
        v.campoTexto()->setPlainText(texto);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The service is started once and serves the whole run; only the bench on top of it is
        // renewed between tests.
        QVERIFY(prueba::arrancarServicio(m_servicio));
        aplicarAparienciaOscura(*qApp);
    }
    void init()
    {
        m_b = std::make_unique<BancoAdmin>(m_servicio);
        // If this fails, QTest skips the test function, so the tests can count on a bench that is
        // signed in.
        QVERIFY(m_b->leida && m_b->cuenta.dentro());
    }
    void cleanup()
    {
        // Requests still under way are finished while the bench is alive; resetting it first would
        // leave their replies with nothing to come back to.
        QVERIFY(m_b->terminarPendientes());
        m_b.reset();
    }

    void sePuedePublicar_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("habilitado");
        // Each field needs three characters. The first three rows sit on the limit: 2 and 3 fails,
        // 3 and 2 fails, 3 and 3 passes.
        QTest::newRow("título de dos") << "ab" << "abc" << false;
        QTest::newRow("texto de dos") << "abc" << "ab" << false;
        QTest::newRow("tres y tres") << "abc" << "abc" << true;
        // Nothing is trimmed before counting: three spaces make a title of 3, and " a " a text of
        // 3.
        QTest::newRow("espacios cuentan") << "   " << " a " << true;
        // Each of these emoji takes two UTF-16 units, so QString::size() gives 4 for the pair and
        // would pass the limit. The expected false means whole characters are counted, here 2.
        QTest::newRow("emoji es uno") << "🎉🎉" << "abc" << false;
        QTest::newRow("vacíos") << "" << "" << false;
        QTest::newRow("solo título") << "Hola a todos" << "" << false;
    }
    void sePuedePublicar()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        QFETCH(bool, habilitado);
        QCOMPARE(VistaAdmAnuncios::sePuedePublicar(titulo, texto), habilitado);
        // The same input goes through the static rule and through the widgets, so the two cannot
        // drift apart. This view is never shown, which is why the line's visibility is asked
        // relative to the view: isVisible() would be false in either case.
        VistaAdmAnuncios v(m_b->adm, m_b->nucleo.avisos);
        escribir(v, titulo, texto);
        QCOMPARE(v.botonPublicar()->isEnabled(), habilitado);
        // What is missing is said beside the button, and only while something is.
        QCOMPARE(v.lineaFalta()->isVisibleTo(&v), !habilitado);
        QCOMPARE(v.lineaFalta()->text(), VistaAdmAnuncios::faltaParaPublicar(titulo, texto));
        QCOMPARE(v.lineaFalta()->text().isEmpty(), habilitado);
    }

    // What the line beside "Publicar para todos" says for each missing part.
    void faltaParaPublicar_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("falta");
        QTest::newRow("nada") << "" << "" << "Faltan el título y el texto (3 letras o más cada uno).";
        // A part that is too short counts as missing, just like an empty one: "ab" has 2
        // characters, and the single emoji in the next row counts as 1.
        QTest::newRow("sin título") << "ab" << "Mañana no hay servicio" << "Falta el título (3 letras o más).";
        QTest::newRow("sin texto") << "Aviso" << "🎉" << "Falta el texto (3 letras o más).";
        QTest::newRow("completo") << "Aviso" << "abc" << "";
    }
    void faltaParaPublicar()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        QFETCH(QString, falta);
        QCOMPARE(VistaAdmAnuncios::faltaParaPublicar(titulo, texto), falta);
    }

    // Disabled, "Publicar para todos" looks so (its tint and words fade) and a click on it asks
    // nothing of anyone.
    void publicarApagado()
    {
        personal();
        VistaAdmAnuncios v(m_b->adm, m_b->nucleo.avisos);
        v.resize(760, 600);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QPushButton* b = v.botonPublicar();
        QVERIFY(!b->isEnabled());
        // Taken before anything is typed, while the button is still disabled, to compare with the
        // enabled picture below.
        const QImage apagado = b->grab().toImage();
        QTest::mouseClick(b, Qt::LeftButton);
        // The dialog is looked up by object name among the view's children, so this fails if the
        // click on the disabled button had opened one.
        QVERIFY(!v.findChild<QMessageBox*>(QStringLiteral("confirmarAnuncio")));
        prueba::captura(v, QStringLiteral("admin-anuncios-falta.png"));
        escribir(v, QStringLiteral("Aviso"), QStringLiteral("Mañana no hay servicio"));
        QVERIFY(b->isEnabled());
        const QImage encendido = b->grab().toImage();
        // Despite its name the point lies a quarter of the way across, at half height. It comes
        // from the image's size, not the widget's, because a grab is in device pixels and the two
        // differ on a scaled screen.
        const QPoint centro(apagado.width() / 4, apagado.height() / 2);
        QVERIFY(apagado.pixelColor(centro) != encendido.pixelColor(centro));
        // Saturation runs from 0 to 255, and the enabled tint must beat the disabled one by more
        // than 40: against 60, 100 fails and 101 passes. A bare difference in colour would not
        // show which of the two is faded.
        QVERIFY(encendido.pixelColor(centro).hsvSaturation() > apagado.pixelColor(centro).hsvSaturation() + 40);
    }

    // At the program's smallest window the console gets about 645 px: the editor's note of what is
    // missing wraps beside the buttons, so the page needs no sideways scrolling and the header's
    // "Actualizar" stays in sight, in both languages.
    void enteraEnLaVentanaMasChica_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("español") << QStringLiteral("es");
        QTest::newRow("inglés") << QStringLiteral("en");
    }
    void enteraEnLaVentanaMasChica()
    {
        QFETCH(QString, idioma);
        Idioma& i = m_b->nucleo.idioma;
        i.setCodigo(idioma);
        // Puts Spanish back on whichever path the test ends, including the early return of a
        // failed QVERIFY.
        const auto devolver = qScopeGuard([&i] { i.setCodigo(QStringLiteral("es")); });
        personal();
        m_b->falso.ponerAnuncios(anunciosDePrueba());
        auto v = anuncios();
        QVERIFY(v);
        v->resize(645, 600);
        // Layout changes after a resize are posted as events. Delivering them now means the widths
        // below are the settled ones, not those from before the resize.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QScrollArea* area = v->desplazamiento();
        // A maximum of 0 means there is nothing to scroll to sideways; the next line checks that
        // the page is exactly as wide as the space it is seen through.
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(area->widget()->width(), area->viewport()->width());
        const QStringList faltas = prueba::problemasDeDisposicion(v.get());
        // The problems found are joined into the failure message, so a broken layout says what is
        // wrong and not just that something is.
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(u'\n')));
        prueba::captura(*v, QStringLiteral("admin-anuncios-chica-") + idioma + QStringLiteral(".png"));
    }

    // The blocks: hidden ones dimmed with their line and button; a missing kind leaves no separator behind.
    void bloques()
    {
        personal();
        m_b->falso.ponerAnuncios(anunciosDePrueba());
        auto v = anuncios();
        QVERIFY(v);
        QCOMPARE(v->cabecera()->sub(), QStringLiteral("Les sale a todos los DJs en «Anuncios», en el programa y en la web."));
        QCOMPARE(v->bloques().size(), 3);
        const BloqueAnuncio* visible = v->bloques().at(0);
        const BloqueAnuncio* escondido = v->bloques().at(1);
        const BloqueAnuncio* sinTipo = v->bloques().at(2);
        // The seconds are cut off: "2024-05-03 18:20:11" is shown as "2024-05-03 18:20".
        QCOMPARE(visible->linea()->text(), QStringLiteral("· Nuevo · 2024-05-03 18:20"));
        QCOMPARE(visible->boton()->text(), QStringLiteral("Esconderlo"));
        QCOMPARE(visible->opacidad(), 1.0);
        QCOMPARE(escondido->linea()->text(), QStringLiteral("· Importante · 2024-04-28 09:00 · escondido"));
        QCOMPARE(escondido->boton()->text(), QStringLiteral("Volver a enseñarlo"));
        // QCOMPARE compares doubles with a small tolerance, so 0.55 need not match to the last
        // bit.
        QCOMPARE(escondido->opacidad(), 0.55);
        // With no kind there is one separator, not two, and a date shorter than minutes stays as
        // it is. The entry has no "oculto" either, and the line does not call it hidden.
        QCOMPARE(sinTipo->linea()->text(), QStringLiteral("· 2024-04"));
        QCOMPARE(sinTipo->texto()->text(), QStringLiteral("Sin tipo y con fecha corta."));
        prueba::captura(*v, QStringLiteral("admin-anuncios.png"));
    }

    // The toggle carries only the id, and its button stays off until the reload that follows,
    // so a second press cannot flip it back.
    void esconder()
    {
        personal();
        m_b->falso.ponerAnuncios(anunciosDePrueba());
        auto v = anuncios();
        QVERIFY(v);
        RespuestaFalsa lenta = RespuestaFalsa::json({{QStringLiteral("ok"), true}});
        // The service keeps this reply back until soltarRetenidas(), which leaves time to look at
        // the view while the toggle is still unanswered.
        lenta.retener = true;
        m_b->falso.encolar(QStringLiteral("anuncio/ocultar"), lenta);
        QTest::mouseClick(v->bloques().at(1)->boton(), Qt::LeftButton);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QVERIFY(!v->bloques().at(1)->boton()->isEnabled());
        // Only the pressed block is locked; the others can still be toggled.
        QVERIFY(v->bloques().at(0)->boton()->isEnabled());
        // A reload meanwhile (another press of "Actualizar") leaves it off.
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        // The first load was made by anuncios(), so this refresh is the second. It finishes while
        // the toggle is still held.
        QTRY_COMPARE(cargas(), 2);
        QTRY_VERIFY(!v->carga().cargando());
        QVERIFY(!v->bloques().at(1)->boton()->isEnabled());
        // Calls the method directly, past the disabled button, to show that the method itself also
        // refuses a second request for the same announcement.
        v->ocultar(v->bloques().at(1)->anuncio());
        // The count is already 1, so the check below would pass at once. The pause gives a wrongly
        // sent second request time to arrive and be counted.
        QTest::qWait(50);
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("anuncio/ocultar")), 1);
        m_servicio.soltarRetenidas();
        // The answer to the toggle sets off a third load, and only after that is the button
        // enabled again.
        QTRY_COMPARE(cargas(), 3);
        QTRY_VERIFY(!v->carga().cargando());
        // The whole form is compared, so any extra field would fail. The id travels as text.
        QCOMPARE(m_b->falso.pedidas(QStringLiteral("anuncio/ocultar")).last().formulario,
                 (QList<QPair<QString, QString>>{{QStringLiteral("id"), QStringLiteral("2")}}));
        QVERIFY(v->bloques().at(1)->boton()->isEnabled());

        // Against the service that keeps them: the next press flips it, the list tells.
        QTest::mouseClick(v->bloques().at(0)->boton(), Qt::LeftButton);
        // No reply is queued for this press, so the fake service works on its own list. Block 0
        // started out visible, so after the fourth load its button must offer to show it again.
        QTRY_COMPARE(cargas(), 4);
        QTRY_VERIFY(!v->carga().cargando());
        QCOMPARE(v->bloques().at(0)->boton()->text(), QStringLiteral("Volver a enseñarlo"));
        QVERIFY(v->bloques().at(0)->boton()->isEnabled());
    }

    // Publishing: "Cancelar" sends nothing; "Publicar" sends the fields as typed, the note says
    // the outcome, and only success empties title and text.
    void publicar_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<bool>("vaciado");
        // The reply in this row is never used, because cancelling sends no request.
        QTest::newRow("cancelar") << false << 200 << "{}" << "" << false;
        QTest::newRow("ok y msg") << true << 200 << R"({"ok":true,"msg":"Publicado para 812 DJs."})" << "Publicado para 812 DJs." << true;
        QTest::newRow("ok 1") << true << 200 << R"({"ok":1,"msg":"Hecho."})" << "Hecho." << true;
        // Without a message the note falls back on a fixed text: "Listo." when "ok" holds, "El
        // servicio no lo hizo." when it does not.
        QTest::newRow("ok sin msg") << true << 200 << R"({"ok":true})" << "Listo." << true;
        QTest::newRow("ok falso y msg") << true << 200 << R"({"ok":false,"msg":"Ya hay uno igual."})" << "Ya hay uno igual." << false;
        // Only true and the number 1 count as success. The text "1" does not, so the message is
        // still shown but the fields keep their contents.
        QTest::newRow("ok en texto") << true << 200 << R"({"ok":"1","msg":"?"})" << "?" << false;
        QTest::newRow("ni msg ni ok") << true << 200 << "{}" << "El servicio no lo hizo." << false;
        QTest::newRow("error") << true << 200 << R"({"error":"Sin permiso."})" << "Sin permiso." << false;
        // With a failed HTTP status the note gives the code instead of anything from the body.
        QTest::newRow("fallo 500") << true << 500 << "{}" << "No se pudo actualizar (error 500)." << false;
    }
    void publicar()
    {
        QFETCH(bool, confirmar);
        QFETCH(int, estado);
        QFETCH(QString, respuesta);
        QFETCH(QString, nota);
        QFETCH(bool, vaciado);
        personal();
        auto v = anuncios();
        QVERIFY(v);
        // Set up before anything is pressed, so that it collects the notes from this publish.
        NotasVistas notas(m_b->nucleo.avisos);
        // Outer spaces, tags and the line break in the text are there to be changed by any
        // trimming or escaping; the form sent must carry them untouched.
        const QString titulo = QStringLiteral(" Noche de <b>salsa</b> ");
        const QString texto = QStringLiteral("Este sábado\nen vivo. ");
        escribir(*v, titulo, texto);
        v->campoTipo()->setCurrentText(QStringLiteral("Importante"));
        RespuestaFalsa r = RespuestaFalsa::json(deJson(respuesta), estado);
        // Held so that the state between sending and answer can be checked; the cancelled row
        // never reaches it.
        r.retener = true;
        m_b->falso.encolar(QStringLiteral("anuncio/publicar"), r);
        QTest::mouseClick(v->botonPublicar(), Qt::LeftButton);
        QMessageBox* caja = v->confirmacion();
        QVERIFY(caja);
        QCOMPARE(caja->text(), QStringLiteral("¿Publicarlo para todos los DJs?"));
        if (!confirmar) {
            QVERIFY(QTest::qWaitForWindowExposed(caja));
            prueba::guardarCaptura(caja->grab(), QStringLiteral("admin-anuncios-confirmar.png"));
            QTest::mouseClick(caja->findChild<QPushButton*>(QStringLiteral("cancelarAnuncio")), Qt::LeftButton);
            QTRY_VERIFY(!v->confirmacion());
            // A count of 0 proves nothing right after the click, so a request sent by mistake gets
            // a moment to arrive first.
            QTest::qWait(50);
            QCOMPARE(m_b->cuantas(QStringLiteral("anuncio/publicar")), 0);
            QCOMPARE(v->campoTitulo()->text(), titulo);
            QCOMPARE(v->campoTexto()->toPlainText(), texto);
            QCOMPARE(cargas(), 1);
            return;
        }
        QTest::mouseClick(caja->findChild<QPushButton*>(QStringLiteral("publicarConfirmado")), Qt::LeftButton);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // While it is out, no second publish.
        QVERIFY(v->publicando());
        QVERIFY(!v->botonPublicar()->isEnabled());
        m_servicio.soltarRetenidas();
        // The list is loaded again after a refusal or an error too, not just after success: the
        // rows that keep their fields also have to reach 2.
        QTRY_COMPARE(cargas(), 2);
        QTRY_VERIFY(!v->carga().cargando());
        QCOMPARE(m_b->falso.pedidas(QStringLiteral("anuncio/publicar")).last().formulario,
                 (QList<QPair<QString, QString>>{{QStringLiteral("titulo"), titulo},
                                                 {QStringLiteral("texto"), texto},
                                                 {QStringLiteral("tipo"), QStringLiteral("Importante")}}));
        // The list must match in full, so one publish gives exactly one note.
        QCOMPARE(notas.notas, QStringList{nota});
        QCOMPARE(v->campoTitulo()->text(), vaciado ? QString() : titulo);
        QCOMPARE(v->campoTexto()->toPlainText(), vaciado ? QString() : texto);
        QCOMPARE(v->campoTipo()->currentText(), QStringLiteral("Importante"));
        // Follows from the fields: once emptied they are too short and the button is off, while
        // after a failure the text is still there and can be sent again. The kind stays as chosen
        // either way.
        QCOMPARE(v->botonPublicar()->isEnabled(), !vaciado);
    }

    // Staff's and the service's words as written, in a block and in a log cell.
    void textoComoSeEscribio()
    {
        personal();
        // Tags that Qt would draw as rich text if a label were left to guess the format, so what
        // is seen differs from what was written unless the view prevents it.
        const QString marcado = QStringLiteral("<img src=x> <b>hola</b>");
        m_b->falso.ponerAnuncios({QJsonObject{{QStringLiteral("id"), 1},
                                              {QStringLiteral("titulo"), marcado},
                                              {QStringLiteral("texto"), marcado},
                                              {QStringLiteral("tipo"), QStringLiteral("<i>Aviso</i>")}}});
        auto v = anuncios();
        QVERIFY(v);
        const BloqueAnuncio* b = v->bloques().at(0);
        QCOMPARE(prueba::loQueSeVe(b->titulo()), marcado);
        QCOMPARE(prueba::loQueSeVe(b->texto()), marcado);
        QCOMPARE(prueba::loQueSeVe(b->linea()), QStringLiteral("· <i>Aviso</i>"));

        // The reply has no "cobros" list, and its single row has only some of the fields.
        auto bit = bitacora(R"({"admin":[{"cuando":"x","quien":"<img src=x> <b>hola</b>","dj_id":1}]})");
        QVERIFY(bit);
        const QModelIndex celda = bit->tablaAdmin()->vista()->model()->index(0, 1);
        QCOMPARE(celda.data().toString(), marcado);
        // Qt draws a tooltip as rich text when it looks like markup, so the raw string is not
        // compared here but what a reader would see. The cell's own text, checked above, is plain.
        QCOMPARE(prueba::loQueSeVe(celda.data(Qt::ToolTipRole).toString()), marcado);
    }

    void bitacoraFilas()
    {
        personal();
        auto v = bitacora(kBitacora);
        QVERIFY(v);
        QCOMPARE(v->cabecera()->titulo(), QStringLiteral("Bitácora"));
        const TablaAdm* admin = v->tablaAdmin();
        const TablaAdm* cobros = v->tablaCobros();
        QCOMPARE(admin->columnas(), (QStringList{QStringLiteral("Cuándo"), QStringLiteral("Quién"), QStringLiteral("Qué"),
                                                 QStringLiteral("DJ"), QStringLiteral("Detalle")}));
        // There is no "Quién" column here: the entry's "quien" is shown under "DJ" instead.
        QCOMPARE(cobros->columnas(),
                 (QStringList{QStringLiteral("Cuándo"), QStringLiteral("Qué"), QStringLiteral("DJ"), QStringLiteral("Detalle")}));
        // Rows that cannot open an account are still listed; a bad or absent "dj_id" only affects
        // the click.
        QCOMPARE(admin->filas().size(), 7);
        QCOMPARE(admin->filas().at(0), (QStringList{QStringLiteral("2024-05-03 18:20"), QStringLiteral("rosa"),
                                                    QStringLiteral("regalo"), QStringLiteral("DJ Luna"), QStringLiteral("7 días")}));
        QCOMPARE(admin->filas().at(2).at(0), QStringLiteral("2024-05-01"));
        // In the payments table "DJ" is the member concerned.
        QCOMPARE(cobros->filas().at(0), (QStringList{QStringLiteral("2024-05-03 07:00"), QStringLiteral("Stripe: pago fallido"),
                                                     QStringLiteral("DJ Luna"), QStringLiteral("tarjeta rechazada")}));
        prueba::captura(*v, QStringLiteral("admin-bitacora.png"));
    }

    // Which lines open an account: "dj_id" in the first table, "user_id" in the second.
    void bitacoraAbre_data()
    {
        QTest::addColumn<bool>("deCobros");
        QTest::addColumn<int>("fila");
        QTest::addColumn<qint64>("cuenta");
        // "fila" is the position within the matching list of kBitacora, and -1 stands for a click
        // that must lead nowhere.
        QTest::newRow("número") << false << 0 << qint64(417);
        // The id comes as the text "52" and must open account 52 just as a number would.
        QTest::newRow("texto") << false << 1 << qint64(52);
        QTest::newRow("sin dj_id") << false << 2 << qint64(-1);
        QTest::newRow("cero") << false << 3 << qint64(-1);
        QTest::newRow("negativo") << false << 4 << qint64(-1);
        QTest::newRow("letras") << false << 5 << qint64(-1);
        QTest::newRow("vacío") << false << 6 << qint64(-1);
        QTest::newRow("cobro por user_id") << true << 0 << qint64(88);
        // This entry has "dj_id" 77 but no "user_id". Staying put shows that the payments table
        // does not fall back on the other field.
        QTest::newRow("cobro sin user_id, con dj_id") << true << 1 << qint64(-1);
    }
    void bitacoraAbre()
    {
        QFETCH(bool, deCobros);
        QFETCH(int, fila);
        QFETCH(qint64, cuenta);
        personal();
        // The starting section is set explicitly, so that for the rows that open nothing, staying
        // there is a definite result to compare with.
        m_b->nucleo.nav.setSeccion(Seccion::admin(PantallaAdmin::bitacora));
        auto v = bitacora(kBitacora);
        QVERIFY(v);
        QTableView* vista = (deCobros ? v->tablaCobros() : v->tablaAdmin())->vista();
        // visualRect() gives viewport coordinates, so the click goes to the viewport and not to
        // the table, whose header would shift the point.
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(vista->model()->index(fila, 0)).center());
        const Seccion esperada = cuenta < 0 ? Seccion::admin(PantallaAdmin::bitacora) : Seccion::adminDJ(cuenta);
        QCOMPARE(m_b->nucleo.nav.seccion(), std::optional<Seccion>(esperada));
    }

    // An empty first list beside a full second one; a failed load keeps both and says why.
    void bitacoraVaciaYFallo()
    {
        personal();
        auto v = bitacora(R"({"admin":[],"cobros":[{"cuando":"2024-05-03","que":"PayPal","quien":"Ana"}]})");
        QVERIFY(v);
        QVERIFY(v->tablaAdmin()->vacia());
        QCOMPARE(v->tablaAdmin()->etiquetaVacia()->text(), QStringLiteral("Nada que enseñar."));
        QCOMPARE(v->tablaCobros()->filas().size(), 1);
        // Replaces the reply used for the first load, so the refresh below gets a 502 with an
        // empty body.
        m_b->falso.responder(QStringLiteral("bitacora"), RespuestaFalsa::json({}, 502));
        QTest::mouseClick(v->cabecera()->botonActualizar(), Qt::LeftButton);
        QTRY_COMPARE(m_b->cuantas(QStringLiteral("bitacora")), 2);
        QTRY_VERIFY(!v->carga().cargando());
        // The row from the first load is still there, so a failure does not clear the table.
        QCOMPARE(v->tablaCobros()->filas().size(), 1);
        QCOMPARE(v->lineaFallo()->text(), QStringLiteral("No se pudo actualizar (error 502)."));
    }
};

// The macro creates the application object that initTestCase() reaches through qApp. As the class
// has Q_OBJECT inside a .cpp file, its moc output has to be included after it.
QTEST_MAIN(TstAnunciosAdmin)
#include "tst_anunciosadmin.moc"
