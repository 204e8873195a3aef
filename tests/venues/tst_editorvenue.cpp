/*
 * Opens the venue editor on profiles placed in the model and checks its tabs, its header and the
 * requests it sends. init lists three profiles, a normal venue A, a paused one P and the DJ's own
 * "yo", both in the fake service's state and in the requests model. abrir then shows the editor on
 * one of them, and the tests act through its buttons, keys and copy. Holding the service's replies
 * lets a test look at the editor between a click and its answer. cleanup removes the editor and
 * releases held replies before the objects under it go.
 */
#include "banco_venues.h"

#include "support/captura.h"
#include "support/direcciones.h"
#include "support/notas.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "venues/regiones.h"
#include "venues/vistas/editorvenue.h"
#include "venues/vistas/seccionnoches.h"
#include "venues/vistas/seccionofertas.h"
#include "venues/vistas/seccionpeticionesvenue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Reads the literal as UTF-8, which the accented titles and the emoji in the section names need.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// Builds one entry of the service's "perfiles" list. The id "yo" is the only one marked as not a
// venue. Extra keys come in "mas", but id, venue and nombre are written last and win over the same
// keys there.
QJsonObject perfil(const char* id, const char* nombre, QJsonObject mas = {})
{
    mas.insert(s("id"), s(id));
    mas.insert(s("venue"), QString::fromLatin1(id) != s("yo"));
    mas.insert(s("nombre"), s(nombre));
    return mas;
}

} // namespace

// The venue editor over the real venue model, against the fake service: its tabs and sections for a
// venue and for the DJ's own profile, the header, saving (what it sends, its warnings, its failures,
// the form held while it runs, a save that outlives the sheet), pausing and deleting.
class TstEditorVenue : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;
    std::unique_ptr<Regiones> m_reg;
    std::unique_ptr<CargadorImagenes> m_cargador;
    // Turns null when the editor is destroyed, which is how the tests notice that it closed.
    QPointer<EditorVenue> m_e;

    Venues& venues() { return m_b->venues; }
    void aplicar(const QJsonObject& cambios)
    {
        // Writes each change into the fake service's state as well as the model below, so a later
        // reply built from that state agrees with what the model was given.
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            m_web->estado.insert(it.key(), it.value());
        m_b->pet().aplicar(cambios);
    }
    // The editor on the model's profile `id`, shown as the picker shows it.
    EditorVenue& abrir(const char* id)
    {
        // Takes the profile from the model's list, as init left it. An id that is not listed
        // leaves p as a default-made profile.
        PerfilVenue p;
        for (const PerfilVenue& q : venues().perfiles()) {
            if (q.id == s(id))
                p = q;
        }
        // Without a parent, the editor is freed by WA_DeleteOnClose or by cleanup. References
        // returned by abrir end with it, so a test that closes one and goes on must call abrir
        // again.
        m_e = new EditorVenue(p, venues(), *m_reg, m_b->k.b.cat, m_b->avisos(), nullptr, m_cargador.get());
        m_e->setAttribute(Qt::WA_DeleteOnClose);
        m_e->open();
        return *m_e;
    }
    QStringList titulos() const
    {
        QStringList r;
        // Only titles visible inside the editor are kept, so sections on the other tabs drop out
        // and the result is the chosen tab's sections.
        for (QLabel* l : m_e->findChild<QWidget*>(s("paginas"))->findChildren<QLabel*>(s("tituloSeccion"))) {
            if (l->isVisibleTo(m_e))
                r << l->text();
        }
        return r;
    }
    // Expects the object name of an existing push button; the callers click or read it without
    // looking first.
    QPushButton* boton(const char* nombre) const { return m_e->findChild<QPushButton*>(QString::fromLatin1(nombre)); }
    // Checks the hidden state up to the editor, not whether the window is on screen. An unknown
    // name gives false.
    bool visible(const char* nombre) const
    {
        auto* w = m_e->findChild<QWidget*>(QString::fromLatin1(nombre));
        return w && w->isVisibleTo(m_e);
    }
    QStringList avisosVistos() const
    {
        QStringList r;
        auto* lista = m_e->findChild<QWidget*>(s("avisos"));
        // With the box hidden nothing is on show, whatever labels it may still hold.
        if (!lista->isVisibleTo(m_e))
            return r;
        for (QLabel* l : lista->findChildren<QLabel*>()) {
            // The box can hold labels that are not messages, so only those drawn in the zenobra
            // colour are counted.
            if (l->palette().color(QPalette::WindowText) == colores::zenobra())
                r << l->text();
        }
        return r;
    }
    QJsonObject ultimoGuardado() const
    {
        // Needs a save already received. It reads from the service and not the editor, so it still
        // works once the editor has closed.
        const PeticionRecibida p = m_perfiles->acciones(s("guardar")).constLast();
        return QJsonDocument::fromJson(p.campo(s("datos")).toUtf8()).object();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        // Comes before everything else, as the bench it builds and signs in is what the objects
        // and the profiles below rest on.
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        m_reg = std::make_unique<Regiones>(m_b->k.b.cuenta);
        m_cargador = std::make_unique<CargadorImagenes>(QString());
        // A has one pending step, P is paused and "yo" has two pending steps and no name. The
        // header, pause and save tests depend on these values, and guardadoLimpio also on A being
        // first.
        aplicar(QJsonObject{
            {s("perfiles"),
             QJsonArray{perfil("A", "Bar A", {{s("pendientes"), QJsonArray{s("directorio")}}}),
                        perfil("P", "Bar P", {{s("pausado"), 1}}),
                        perfil("yo", "", {{s("pendientes"), QJsonArray{s("peticiones"), s("directorio")}}})}},
            {s("perfil"), s("A")}});
    }
    void cleanup()
    {
        // Goes first because the editor uses the objects reset below. After a test that closed it,
        // the pointer is null and this does nothing.
        delete m_e.data();
        m_servicio.soltarRetenidas();
        // Waits for requests still under way to give back their turns. The counter is shared by
        // the process, so the next test would otherwise start with fewer than 4.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // Dependent objects go first: the regions were built on the bench's account, and the venue
        // routes on the requests' fake service.
        m_cargador.reset();
        m_reg.reset();
        m_b.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    void pestanas_data()
    {
        // "estado" says whether the pause and delete area, "estadoVenue", shows: only on the
        // general tab, and only for a venue. The own profile has a country and time zone section
        // there in place of the address and the directory.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("parte");
        QTest::addColumn<QStringList>("titulos");
        QTest::addColumn<bool>("estado");
        QTest::newRow("venue general") << s("A") << s("general")
                                       << QStringList{s("Nombre y logo"), s("QR"), s("Dónde queda"), s("Directorio")}
                                       << true;
        QTest::newRow("venue noches") << s("A") << s("noches") << QStringList{s("Noches")} << false;
        QTest::newRow("venue peticiones") << s("A") << s("peticiones") << QStringList{s("Peticiones")} << false;
        QTest::newRow("venue extras") << s("A") << s("extras")
                                      << QStringList{s("🍹 Especiales de la noche"), s("📅 Próximos eventos"),
                                                     s("Enlaces del local")}
                                      << false;
        QTest::newRow("en pausa general") << s("P") << s("general")
                                          << QStringList{s("Nombre y logo"), s("QR"), s("Dónde queda"), s("Directorio")}
                                          << true;
        QTest::newRow("yo general") << s("yo") << s("general")
                                    << QStringList{s("Logo"), s("QR"), s("País y zona horaria de tus noches")} << false;
        QTest::newRow("yo noches") << s("yo") << s("noches") << QStringList{s("Noches")} << false;
    }
    void pestanas()
    {
        QFETCH(QString, id);
        QFETCH(QString, parte);
        // The temporary UTF-8 bytes live until the end of this statement, so the pointer is valid
        // for the whole call to abrir.
        EditorVenue& e = abrir(id.toUtf8().constData());
        QCOMPARE(e.size(), QSize(680, 640));
        QVERIFY(e.isModal());
        // The editor starts on the general tab whatever the profile, so each row switches from
        // there.
        QCOMPARE(e.parte(), s("general"));
        e.setParte(parte);
        QCOMPARE(e.parte(), parte);
        QTEST(titulos(), "titulos");
        QTEST(visible("estadoVenue"), "estado");
        prueba::captura(e, s("editor-%1-%2.png").arg(id, parte));
    }

    void pestanasEnteras_data()
    {
        QTest::addColumn<QSize>("ventana");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("nombre");
        // Two window sizes by two headers make four rows. An empty name means the profile keeps
        // its own.
        for (const QSize tam : {QSize(900, 579), QSize(1920, 1200)}) {
            const QString t = s("%1x%2 ").arg(tam.width()).arg(tam.height());
            QTest::newRow(qPrintable(t + s("yo, dos pendientes"))) << tam << s("yo") << QString();
            QTest::newRow(qPrintable(t + s("nombre largo"))) << tam << s("A") << s("La Terraza Bar & Grill de San Juan");
        }
    }
    // Every tab whole and readable beside the header's name and pending steps, over the smallest and
    // the largest window.
    void pestanasEnteras()
    {
        QFETCH(QSize, ventana);
        QFETCH(QString, id);
        QFETCH(QString, nombre);
        // Owns the editor as its parent. If a check below fails and the function returns, the
        // window takes the editor with it and m_e becomes null, which leaves cleanup nothing to
        // delete.
        QWidget principal;
        principal.resize(ventana);
        principal.show();
        PerfilVenue p;
        for (const PerfilVenue& q : venues().perfiles()) {
            if (q.id == id)
                p = q;
        }
        // Only the copy handed to the editor gets the long name; the model keeps "Bar A".
        if (!nombre.isEmpty())
            p.nombre = nombre;
        m_e = new EditorVenue(p, venues(), *m_reg, m_b->k.b.cat, m_b->avisos(), &principal, m_cargador.get());
        m_e->open();
        // The geometry means nothing until the window is shown and laid out, so the test waits for
        // that and then handles the events still queued.
        QVERIFY(QTest::qWaitForWindowExposed(m_e));
        QCoreApplication::processEvents();
        auto* tabs = m_e->findChild<QTabBar*>(s("partes"));
        QCOMPARE(tabs->count(), 4);
        QVERIFY(tabs->isVisibleTo(m_e));
        // The bar's position is relative to its own parent, so it is mapped to the editor's
        // coordinates before asking whether the editor contains it.
        const QRect barra(tabs->mapTo(m_e.data(), QPoint(0, 0)), tabs->size());
        QVERIFY2(m_e->rect().contains(barra), qPrintable(s("%1,%2 %3x%4").arg(barra.x()).arg(barra.y()).arg(barra.width()).arg(barra.height())));
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect r = tabs->tabRect(i);
            QVERIFY2(tabs->rect().contains(r), qPrintable(tabs->tabText(i)));
            // The tab must be strictly wider than its text, so one that leaves no room at all
            // around the label fails.
            QVERIFY2(r.width() > tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)), qPrintable(tabs->tabText(i)));
        }
        // With eliding on, tabs could pass the checks above and still show their text cut short
        // with dots.
        QCOMPARE(tabs->elideMode(), Qt::ElideNone);
        // No scroll arrows: with them a tab is out of sight.
        for (QToolButton* flecha : tabs->findChildren<QToolButton*>())
            QVERIFY(!flecha->isVisible());
        prueba::captura(*m_e, s("editor-pestanas-%1-%2.png").arg(id).arg(ventana.width()));
        // This editor was opened without WA_DeleteOnClose, so it is deleted by hand, before its
        // parent window leaves scope.
        delete m_e.data();
    }

    // The header follows the name as it is typed; the pending steps show for the own profile too.
    void cabecera()
    {
        EditorVenue& e = abrir("A");
        QCOMPARE(e.titulo()->text(), s("Bar A"));
        // One pending step gives the singular and two give the plural, as the own profile shows
        // further down.
        QCOMPARE(e.findChild<QLabel*>(s("pendientes"))->text(), s("Completa tu venue (1 pendiente)"));
        e.copia().cambiar([](PerfilVenue& p) { p.nombre = s("Bar Luna"); });
        QCOMPARE(e.titulo()->text(), s("Bar Luna"));
        e.reject();
        // Waits for the first editor to be destroyed before m_e is given the second one. From here
        // on the reference e is no longer valid.
        QTRY_VERIFY(!m_e);
        EditorVenue& yo = abrir("yo");
        // The own profile's name is empty, so the header uses a fixed text for it.
        QCOMPARE(yo.titulo()->text(), s("Yo como DJ"));
        QCOMPARE(yo.findChild<QLabel*>(s("pendientes"))->text(), s("Completa tu venue (2 pendientes)"));
    }

    void pasosDelGuardado_data()
    {
        // Saving marks the step that belongs to the open tab: "directorio" for a venue's general
        // tab, "peticiones" for the requests tab. The general tab of "yo" has no directory, so it
        // sends no "pasos", like the nights and extras tabs.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("parte");
        QTest::addColumn<QJsonValue>("pasos");
        QTest::newRow("venue general") << s("A") << s("general") << QJsonValue(QJsonArray{s("directorio")});
        QTest::newRow("venue peticiones") << s("A") << s("peticiones") << QJsonValue(QJsonArray{s("peticiones")});
        QTest::newRow("venue noches") << s("A") << s("noches") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("venue extras") << s("A") << s("extras") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("yo general") << s("yo") << s("general") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("yo peticiones") << s("yo") << s("peticiones") << QJsonValue(QJsonArray{s("peticiones")});
    }
    // Unchanged or not, the whole copy goes with its settings; "pasos" by the tab.
    void pasosDelGuardado()
    {
        QFETCH(QString, id);
        QFETCH(QString, parte);
        EditorVenue& e = abrir(id.toUtf8().constData());
        e.setParte(parte);
        // Saves with the Return key instead of the button, so this route is covered as well.
        QTest::keyClick(&e, Qt::Key_Return);
        QTRY_COMPARE(m_perfiles->acciones(s("guardar")).size(), 1);
        QCOMPARE(m_perfiles->acciones(s("guardar")).constFirst().campo(s("perfil")), id);
        const QJsonObject enviado = ultimoGuardado();
        // In the rows that expect Undefined this checks that the key is missing, since that is
        // what value() gives for an absent one.
        QTEST(enviado.value(s("pasos")), "pasos");
        // The settings go with a save from any of the tabs tried here, while the set-up wizard
        // sends them with its requests step only.
        QVERIFY(enviado.value(s("config")).isObject());
    }

    // A clean save closes the editor and names the profile as the model holds it afterwards.
    void guardadoLimpio()
    {
        // Created before the save so that it is already listening when the note comes.
        NotasVistas notas(m_b->avisos());
        EditorVenue& e = abrir("A");
        e.copia().cambiar([](PerfilVenue& p) { p.nombre = s("Bar Luna"); });
        boton("guardar")->click();
        // Nothing but the save can close the editor here, so this also waits for the reply. The
        // checks below use the service, the notes and the model, and no longer e.
        QTRY_VERIFY(!m_e);
        QCOMPARE(ultimoGuardado().value(s("nombre")).toString(), s("Bar Luna"));
        QVERIFY(notas.notas.contains(s("«Bar Luna» guardado.")));
        QCOMPARE(venues().perfiles().constFirst().nombre, s("Bar Luna"));
    }

    // Warnings keep the editor open on every tab; the copy takes the service's version; a later
    // clean save closes it.
    void guardadoConAvisos()
    {
        NotasVistas notas(m_b->avisos());
        // Added to a reply that still succeeds: the profile is saved, but the messages ask for
        // something more.
        m_perfiles->errores = QJsonArray{s("Falta el teléfono."), s("Falta el pueblo.")};
        EditorVenue& e = abrir("A");
        e.setParte(s("noches"));
        boton("guardar")->click();
        QTRY_VERIFY(!e.guardando());
        // The messages appear in the order the service sent them.
        QCOMPARE(avisosVistos(), (QStringList{s("Falta el teléfono."), s("Falta el pueblo.")}));
        QCOMPARE(e.parte(), s("noches"));
        e.setParte(s("extras"));
        // Changing tab must not clear them, as they belong to the whole profile and not to one
        // tab.
        QCOMPARE(avisosVistos().size(), 2);
        prueba::captura(e, s("editor-avisos.png"));
        // The "guardado" note is kept for a save without warnings, so the total at the end is one
        // note for two saves.
        QVERIFY(notas.notas.isEmpty());
        m_perfiles->errores = {};
        boton("guardar")->click();
        QTRY_VERIFY(!m_e);
        QCOMPARE(notas.notas.size(), 1);
    }

    // A failed save keeps the editor open with the DJ's edits, ready to try again.
    void guardadoFallido()
    {
        m_perfiles->codigoDe.insert(s("guardar"), 500);
        EditorVenue& e = abrir("A");
        e.copia().cambiar([](PerfilVenue& p) { p.nombre = s("Bar Luna"); });
        boton("guardar")->click();
        QTRY_VERIFY(!e.guardando());
        // The pointer is what tells whether the editor is still there; e would not show it.
        QVERIFY(m_e);
        QVERIFY(!avisosVistos().isEmpty());
        // The copy keeps the typed name and does not go back to "Bar A", so pressing save again
        // sends the same edit.
        QCOMPARE(e.copia()->nombre, s("Bar Luna"));
        QVERIFY(boton("guardar")->isEnabled());
    }

    // While a save runs nothing can be edited or sent again; "Cerrar" still closes, and the reply
    // still lands with its note.
    void mientrasGuarda()
    {
        NotasVistas notas(m_b->avisos());
        m_perfiles->retener = true;
        EditorVenue& e = abrir("A");
        boton("guardar")->click();
        // Waits until the service really holds the request, so the checks below run with the save
        // under way.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QCOMPARE(boton("guardar")->text(), s("Guardando…"));
        QVERIFY(!boton("guardar")->isEnabled());
        QVERIFY(!e.findChild<QWidget*>(s("paginas"))->isEnabled());
        // Return is the other way to save and does not pass through the disabled button, so it is
        // tried separately.
        QTest::keyClick(&e, Qt::Key_Return);
        // Gives a second save time to arrive; without the pause the count would be 1 simply
        // because it was read too early.
        QTest::qWait(50);
        QTRY_COMPARE(m_perfiles->acciones(s("guardar")).size(), 1);
        prueba::captura(e, s("editor-guardando.png"));
        QVERIFY(boton("cerrar")->isEnabled());
        boton("cerrar")->click();
        QTRY_VERIFY(!m_e);
        m_servicio.soltarRetenidas();
        // The editor is already gone when the reply is released, so the note cannot depend on it.
        QTRY_VERIFY(notas.notas.contains(s("«Bar A» guardado.")));
    }

    void pausar_data()
    {
        // An accepted change ends in the opposite state to the one it began in, and a refused one
        // ends where it began: P with a 500 stays paused.
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("quedaPausado");
        QTest::newRow("pausar aceptado") << s("A") << 200 << true;
        QTest::newRow("pausar rechazado") << s("A") << 500 << false;
        QTest::newRow("reactivar aceptado") << s("P") << 200 << false;
        QTest::newRow("reactivar rechazado") << s("P") << 500 << true;
    }
    // The controls switch at the click; a refusal puts them back.
    void pausar()
    {
        QFETCH(QString, id);
        QFETCH(int, codigo);
        // P is the one profile that init lists as paused.
        const bool estaba = id == s("P");
        if (codigo != 200)
            m_perfiles->codigoDe.insert(s("pausar"), codigo);
        // Holding the reply keeps apart the two states under test: the one right after the click
        // and the one after the answer.
        m_perfiles->retener = true;
        EditorVenue& e = abrir(id.toUtf8().constData());
        QCOMPARE(visible("enPausa"), estaba);
        QCOMPARE(visible("reactivar"), estaba);
        QCOMPARE(visible("pausar"), !estaba);
        QCOMPARE(boton("pausar")->toolTip().isEmpty(), false);
        boton(estaba ? "reactivar" : "pausar")->click();
        // Checked without waiting, so the copy and the buttons must change inside the click
        // itself, before any reply.
        QCOMPARE(e.copia()->pausado, !estaba);
        QCOMPARE(visible("reactivar"), !estaba);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // The request carries the state wanted, not the current one: pausing A sends "1" and
        // reactivating P sends "0".
        QCOMPARE(m_perfiles->acciones(s("pausar")).constFirst().campo(s("pausado")), estaba ? s("0") : s("1"));
        m_servicio.soltarRetenidas();
        QFETCH(bool, quedaPausado);
        // In the refused rows this waits for the copy to switch back. In the accepted ones it
        // already holds the value since the click.
        QTRY_COMPARE(e.copia()->pausado, quedaPausado);
        QCOMPARE(visible("reactivar"), quedaPausado);
    }

    // Cancel is the default and only hides the question; "Borrar" posts and closes at once.
    void borrar()
    {
        // No reply to a delete comes during the test, so the editor closing near the end cannot be
        // due to one.
        m_perfiles->retener = true;
        EditorVenue& e = abrir("A");
        boton("borrar")->click();
        // The question opens without blocking, since the click returns and the test goes on to use
        // the box. preguntaBorrar gives null once it has closed.
        QMessageBox* pregunta = e.preguntaBorrar();
        QVERIFY(pregunta);
        QCOMPARE(pregunta->text(), s("¿Borrar «Bar A»?"));
        // With cancel as the default, pressing Return on the question does not delete the venue.
        QCOMPARE(pregunta->defaultButton(), pregunta->findChild<QPushButton*>(s("cancelarBorrar")));
        prueba::captura(*pregunta, s("editor-borrar.png"));
        pregunta->defaultButton()->click();
        QTRY_VERIFY(!e.preguntaBorrar());
        QVERIFY(m_e);
        // Leaves time for a wrongly sent delete to show up before checking that there is none.
        QTest::qWait(50);
        QVERIFY(m_perfiles->acciones(s("borrar")).isEmpty());
        boton("borrar")->click();
        e.preguntaBorrar()->findChild<QPushButton*>(s("confirmarBorrar"))->click();
        // The editor goes at the confirmation, with the request still on its way; the held count
        // below confirms that it was sent.
        QTRY_VERIFY(!m_e);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QCOMPARE(m_perfiles->acciones(s("borrar")).constFirst().campo(s("perfil")), s("A"));
    }
};

// Provides main with an application object. The include below brings in the moc code for the class
// declared above.
QTEST_MAIN(TstEditorVenue)
#include "tst_editorvenue.moc"
