/*
 * Drives the feedback dialog, the report dialog and the question about a run that closed by
 * itself, and checks what they show and which form fields reach a fake service. init() gives each
 * test a temporary home, a test clock and a plain "{}" answer; the test then calls armarTodo() for
 * the account, the report and an exposed parent window. retener() swaps that answer for one that
 * is held, so a test can look at a dialog in the middle of sending until soltarRetenidas() lets
 * the reply go. The service is shared by the whole run, so its record and its route are set afresh
 * before each test.
 */
#include "banco_informes.h"
#include "app/cuenta.h"
#include "app/llavero.h"
#include "catalogue/ajustes.h"
#include "install/cierre.h"
#include "install/equipo.h"
#include "install/informe.h"
#include "install/informes/preguntacierre.h"
#include "install/informes/vistacomentarios.h"
#include "install/informes/vistainforme.h"
#include "install/reportecierre.h"
#include "support/archivos_prueba.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/elegido.h"
#include "support/entorno.h"
#include "support/motor_falso.h"
#include "support/nucleo_prueba.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "ui/apariencia.h"

#include "app/servicio.h"

#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {
// Feedback, report and closing question post to this same route, so a count or a read on it sees
// whichever of them sent. The report can be told apart by its "seccion" field, "Informe".
const QString kComentario = QStringLiteral("/wp-json/vrln/v1/app/comentario");
} // namespace

class TstVistasInformes : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared in the order they are built: what comes later is made from what comes earlier.
    // cleanup() resets them in exactly the opposite order, so a new member needs its place in both
    // lists.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<NucleoPrueba> m_nucleo;
    std::unique_ptr<SecretosMemoria> m_secretos;
    std::unique_ptr<Cuenta> m_cuenta;
    std::unique_ptr<Ajustes> m_ajustes;
    std::unique_ptr<Informe> m_informe;
    std::unique_ptr<QMainWindow> m_ventana;

    // With dentro false the account is armed without a session, which the tests use to get the 401
    // message. Call it once at the start of a test, before comentarios() or any use of m_informe,
    // since those pointers are null until then.
    void armarTodo(bool dentro = true)
    {
        QVERIFY(armarCuenta(m_nucleo, m_secretos, m_cuenta, dentro));
        m_ajustes = std::make_unique<Ajustes>();
        m_informe = std::make_unique<Informe>(Informe::Entorno{*m_cuenta, m_nucleo->preferencias, *m_ajustes});
        m_ventana = std::make_unique<QMainWindow>();
        m_ventana->resize(900, 600);
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
    }
    // The window is the dialog's parent and WA_DeleteOnClose also deletes the dialog once it
    // closes, so callers don't delete it. A test that goes on after the dialog closes has to keep
    // it in a QPointer.
    VistaComentarios* comentarios()
    {
        auto* v = new VistaComentarios(*m_cuenta, m_nucleo->nav, m_nucleo->avisos, m_ventana.get());
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->setWindowModality(Qt::WindowModal);
        // open() returns at once, where exec() would block here until the dialog closed and the
        // test could not drive it.
        v->open();
        return v;
    }
    // Gives a null string when the label is missing or hidden, so comparing with the expected text
    // checks that the error is on screen and not just that it was set.
    static QString errorVisible(QDialog* d)
    {
        auto* e = d->findChild<QLabel*>(QStringLiteral("error"));
        return e && e->isVisible() ? e->text() : QString();
    }
    // Replaces the route's plain answer, so it must run before the click that sends. The request
    // then stays open until soltarRetenidas(), and init() puts the plain answer back for the next
    // test.
    void retener()
    {
        m_servicio.ruta(QStringLiteral("POST"), kComentario, [](const PeticionRecibida&) {
            RespuestaFalsa r = RespuestaFalsa::crudo("{}");
            r.retener = true;
            return r;
        });
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        // The service outlives the tests. Without this, ultima() and the checks that nothing was
        // received would still see requests from the test before.
        m_servicio.olvidarRecibidas();
        m_servicio.ruta(QStringLiteral("POST"), kComentario, RespuestaFalsa::crudo("{}"));
    }
    void cleanup()
    {
        // Held replies are let go while the account and the dialogs that wait for them still
        // exist. Next goes the window, which takes with it a dialog left open, as
        // enviarHabilitado() leaves one; only then go the objects those dialogs were given.
        m_servicio.soltarRetenidas();
        m_ventana.reset();
        m_informe.reset();
        m_ajustes.reset();
        m_cuenta.reset();
        m_secretos.reset();
        m_nucleo.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // --- Feedback ----------------------------------------------------------------------------------
    void enviarHabilitado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("habilitado");
        QTest::newRow("vacío") << "" << false;
        QTest::newRow("dos letras") << "ok" << false;
        // Nine characters but only two once the blanks around them are dropped, so the button must
        // stay off. With "mal" in the next row the limit is pinned at three letters that count.
        QTest::newRow("dos letras entre blancos") << "  \n ok \n\t" << false;
        QTest::newRow("tres letras") << "mal" << true;
    }
    void enviarHabilitado()
    {
        QFETCH(QString, texto);
        QFETCH(bool, habilitado);
        armarTodo();
        VistaComentarios* v = comentarios();
        v->findChild<QPlainTextEdit*>(QStringLiteral("mensaje"))->setPlainText(texto);
        QCOMPARE(v->botonEnviar()->isEnabled(), habilitado);
    }

    void comentarioEnviadoComoSeEscribio()
    {
        armarTodo();
        // Set before the dialog opens, so the form must carry "Karaoke" as its section.
        m_nucleo->nav.setSeccion(Seccion::de(Seccion::Caso::karaoke));
        retener();
        QPointer<VistaComentarios> v = comentarios();
        prueba::captura(*v, QStringLiteral("comentarios-vacio.png"));
        QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("tipo_idea")), Qt::LeftButton);
        v->findChild<QPlainTextEdit*>(QStringLiteral("mensaje"))->setPlainText(QStringLiteral("  falta el modo oscuro \n"));
        QTest::mouseClick(v->botonEnviar(), Qt::LeftButton);
        // Checked straight after the click, with no event loop in between: the dialog must mark
        // itself as sending, change the label and turn the button off inside the click itself,
        // which leaves no gap for a second click.
        QVERIFY(v->enviando());
        QCOMPARE(v->botonEnviar()->text(), QStringLiteral("Enviando…"));
        QVERIFY(!v->botonEnviar()->isEnabled());
        // ultima() has nothing to read until the request has arrived, so wait for the service to
        // be holding it.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        prueba::captura(*v, QStringLiteral("comentarios-enviando.png"));
        const PeticionRecibida p = m_servicio.ultima(kComentario);
        // The exact count makes a field added to the form fail here, even if the five below are
        // still right.
        QCOMPARE(p.formulario.size(), 5);
        QCOMPARE(p.campo(QStringLiteral("tipo")), QStringLiteral("idea"));
        // Blanks are ignored when deciding whether the text is long enough, but the message is
        // sent with its leading spaces and its line break.
        QCOMPARE(p.campo(QStringLiteral("mensaje")), QStringLiteral("  falta el modo oscuro \n"));
        QCOMPARE(p.campo(QStringLiteral("version")), equipo::campoVersion());
        QCOMPARE(p.campo(QStringLiteral("sistema")), equipo::sistema());
        QCOMPARE(p.campo(QStringLiteral("seccion")), m_nucleo->nav.aqui().nombre);
        QCOMPARE(p.campo(QStringLiteral("seccion")), QStringLiteral("Karaoke"));
        m_servicio.soltarRetenidas();
        // The dialog is deleted from the event loop after it closes, so its end is polled for. The
        // QPointer turning null shows that success closed it.
        QTRY_VERIFY(!v);
        QCOMPARE(m_nucleo->avisos.nota(), std::optional<QString>(QStringLiteral("¡Gracias! Lo recibimos.")));
    }

    // Without a session the attempt fails before anything reaches the comment route, as the empty
    // list of requests shows, and yet the user reads an error 401. The dialog must stay open with
    // the text untouched, so that nothing typed is lost.
    void sinSesionElErrorQuedaYElTextoTambien()
    {
        armarTodo(false);
        QPointer<VistaComentarios> v = comentarios();
        auto* mensaje = v->findChild<QPlainTextEdit*>(QStringLiteral("mensaje"));
        mensaje->setPlainText(QStringLiteral("no me deja entrar"));
        QTest::mouseClick(v->botonEnviar(), Qt::LeftButton);
        QTRY_VERIFY(!v->enviando());
        QVERIFY(v);
        QCOMPARE(errorVisible(v), QStringLiteral("No se pudo enviar (error 401). Prueba otra vez."));
        QCOMPARE(v->findChild<QLabel*>(QStringLiteral("error"))->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(mensaje->toPlainText(), QStringLiteral("no me deja entrar"));
        QVERIFY(m_servicio.recibidasEn(kComentario).isEmpty());
        prueba::captura(*v, QStringLiteral("comentarios-error.png"));
        // A new attempt clears the line before it runs.
        retener();
        m_secretos->poner(Llavero::servicio(), Llavero::cuenta(), "{\"access_token\":\"a\"}");
        // Counts the closings on its own, so the number can be read whatever becomes of the
        // dialog. Escape has to finish it once and send nothing.
        QSignalSpy cerrada(v.data(), &QDialog::finished);
        QTest::keyClick(v, Qt::Key_Escape);
        QCOMPARE(cerrada.size(), 1);
        QVERIFY(m_servicio.recibidasEn(kComentario).isEmpty());
    }

    // --- The report's sheet ------------------------------------------------------------------------
    void informeRevisandoYError()
    {
        armarTodo(false);
        MotorFalso motor;
        const QString marca = m_hogar->en(QStringLiteral("sigue"));
        // The fake search does not answer until the file named here exists. That keeps the dialog
        // in its checking state for as long as the test needs; writing the file further down ends
        // it.
        motor.responder(QStringLiteral("search"), QJsonObject{{QStringLiteral("esperar"), marca}});
        auto* v = new VistaInforme(*m_informe, m_nucleo->avisos, m_ventana.get());
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->open();
        QPointer<VistaInforme> vivo(v);
        prueba::captura(*v, QStringLiteral("informe-vacio.png"));
        QTest::mouseClick(v->botonEnviar(), Qt::LeftButton);
        QCOMPARE(v->botonEnviar()->text(), QStringLiteral("Revisando… (hasta un minuto)"));
        QVERIFY(!v->botonEnviar()->isEnabled());
        // The window answers while the engine's test search runs.
        QTRY_COMPARE(motor.llamadas().size(), 2);
        // The pressed signal shows that the dialog still takes input while the search runs. The
        // release falls outside the button, at (-5, -5), so it doesn't count as a click and the
        // dialog isn't cancelled.
        QSignalSpy pulsado(v->findChild<QPushButton*>(QStringLiteral("cancelar")), &QPushButton::pressed);
        QTest::mousePress(v->findChild<QPushButton*>(QStringLiteral("cancelar")), Qt::LeftButton);
        QCOMPARE(pulsado.size(), 1);
        QTest::mouseRelease(v->findChild<QPushButton*>(QStringLiteral("cancelar")), Qt::LeftButton, {}, QPoint(-5, -5));
        prueba::captura(*v, QStringLiteral("informe-revisando.png"));
        prueba::escribir(marca, "");
        QTRY_VERIFY(!v->enviando());
        QVERIFY(vivo);
        QCOMPARE(errorVisible(v), QStringLiteral("No se pudo enviar (error 401)."));
        QCOMPARE(v->botonEnviar()->text(), QStringLiteral("Enviar informe"));
        prueba::captura(*v, QStringLiteral("informe-error.png"));
    }

    void informeEnviado()
    {
        armarTodo();
        auto* v = new VistaInforme(*m_informe, m_nucleo->avisos, m_ventana.get());
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->open();
        QPointer<VistaInforme> vivo(v);
        v->findChild<QPlainTextEdit*>(QStringLiteral("texto"))->setPlainText(QStringLiteral("no busca"));
        QTest::mouseClick(v->botonEnviar(), Qt::LeftButton);
        QTRY_VERIFY(!vivo);
        QCOMPARE(m_nucleo->avisos.nota(), std::optional<QString>(QStringLiteral("Informe enviado. Te escribimos pronto.")));
        const PeticionRecibida p = m_servicio.ultima(kComentario);
        QCOMPARE(p.campo(QStringLiteral("mensaje")), QStringLiteral("no busca"));
        QCOMPARE(p.campo(QStringLiteral("seccion")), QStringLiteral("Informe"));
    }

    // --- The question ------------------------------------------------------------------------------
    void preguntaSobreLaVentanaAunqueLlegueDespues_data()
    {
        QTest::addColumn<bool>("ventanaAntes");
        QTest::addColumn<bool>("mandar");
        QTest::newRow("ventana antes, mandar") << true << true;
        QTest::newRow("ventana después, ahora no") << false << false;
    }
    void preguntaSobreLaVentanaAunqueLlegueDespues()
    {
        QFETCH(bool, ventanaAntes);
        QFETCH(bool, mandar);
        armarTodo();
        m_ventana->hide();
        // The question gets its window through a lambda that reads this pointer by reference, so a
        // window assigned later is seen the next time it asks. While it is null there is nothing
        // to ask over.
        QPointer<QMainWindow> principal;
        // Declared before the question, so it is destroyed after it and the box does not lose its
        // parent first.
        std::unique_ptr<QMainWindow> tarde;
        if (ventanaAntes)
            principal = m_ventana.get();
        Cierre cierre;
        ReporteCierre reporte(cierre, *m_cuenta, m_nucleo->avisos);
        cierre.informe.conectar(&reporte);
        PreguntaCierre pregunta(reporte, [&principal]() -> QWidget* { return principal; });
        // A session file still in place at startup stands for a run that did not close properly.
        // It has to be there before alArrancar() is called.
        prueba::escribir(appSupport() + QStringLiteral("/sesion-abierta.json"), "{}");
        cierre.alArrancar();
        // Moves the test clock, not real time. The question is then due, but with no window
        // showing no box may appear yet.
        m_reloj->avanzar(2500ms);
        QVERIFY(reporte.preguntar());
        QVERIFY(!pregunta.alerta());
        if (ventanaAntes) {
            m_ventana->show();
        } else {
            tarde = std::make_unique<QMainWindow>();
            tarde->resize(900, 600);
            principal = tarde.get();
            tarde->show();
        }
        QTRY_VERIFY(pregunta.alerta());
        QMessageBox* caja = pregunta.alerta();
        QCOMPARE(caja->parentWidget(), principal.data());
        QCOMPARE(caja->windowModality(), Qt::WindowModal);
        QCOMPARE(caja->text(), QStringLiteral("La app se cerró sola la última vez"));
        QTRY_VERIFY(caja->isVisible());
        prueba::captura(*caja, QStringLiteral("pregunta-cierre.png"));
        // Sending clears the pending mark only after the exchange with the service, so that is
        // polled; Escape clears it at once and sends nothing. In both cases preguntar() must then
        // answer false.
        if (mandar) {
            caja->findChild<QPushButton*>(QStringLiteral("mandar"))->click();
            QTRY_COMPARE(m_servicio.recibidasEn(kComentario).size(), 1);
            QTRY_VERIFY(!cierre.pendiente());
        } else {
            QTest::keyClick(caja, Qt::Key_Escape);
            QVERIFY(!cierre.pendiente());
            QVERIFY(m_servicio.recibidasEn(kComentario).isEmpty());
        }
        QVERIFY(!reporte.preguntar());
        QTRY_VERIFY(!pregunta.alerta());
    }

    // The kind of comment chosen shows as chosen ("Algo no funciona" at first); a click on another
    // shows at once and unmarks the first. Last of the file: it puts the program's own look on the
    // whole test program.
    void tipoElegidoSeVe_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("Tengo una idea") << QStringLiteral("idea");
        QTest::newRow("Otro") << QStringLiteral("otro");
    }
    void tipoElegidoSeVe()
    {
        QFETCH(QString, tipo);
        aplicarAparienciaOscura(*qApp);
        armarTodo();
        VistaComentarios* v = comentarios();
        QVERIFY(QTest::qWaitForWindowExposed(v));
        auto* primero = v->findChild<QPushButton*>(QStringLiteral("tipo_problema"));
        auto* boton = v->findChild<QPushButton*>(QStringLiteral("tipo_") + tipo);
        QVERIFY(primero && boton);
        QVERIFY(primero->isChecked());
        // This call is also what chooses the button, since nothing else here clicks it and the
        // first must be unmarked afterwards. An empty result means the mark shows; otherwise the
        // text says what is wrong and becomes the failure message.
        const QString falta = prueba::marcaQueSeVe(*boton, false);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
        QVERIFY(!primero->isChecked());
        // Compares the average colours of both buttons as drawn, so a checked state that changes
        // nothing on screen would fail.
        QVERIFY(prueba::distancia(prueba::colorMedio(primero->grab().toImage()), prueba::colorMedio(boton->grab().toImage()))
                >= prueba::kDistanciaElegido);
        prueba::captura(*v, QStringLiteral("comentarios_elegido_%1.png").arg(tipo));
    }
};

VRLN_TEST_MAIN(TstVistasInformes)
#include "tst_vistasinformes.moc"
