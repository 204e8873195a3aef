/*
 * Exercises the sheet where members edit their DJ profile, from loading it to what reaches the
 * service and the shared model on saving. Tests queue a "yo" answer, open the sheet, wait for the
 * load to end, edit the fields and read back the record posted to "yo/guardar". Answers held by
 * the fake freeze a load or a save midway, so that the busy state can be examined. The upload
 * neighbour and its fake live as long as the test class and are reset by init, while the bench
 * with account, model and recorded notes is built anew each time. The genre splitting, the country
 * list and the status line are static functions and are also called directly.
 */
#include "app/servicio.h"
#include "banco_vistasdjs.h"
#include "community/idiomadjs.h"
#include "community/vistas/vistamiperfildj.h"
#include "support/calma.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/paneles_falsos.h"
#include "support/plazos.h"
#include "support/subida_falsa.h"
#include "ui/apariencia.h"
#include "ui/avatar.h"
#include "ui/colores.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using prueba::J;
using prueba::captura;
using prueba::objeto;
using prueba::respuestaDJs;

namespace {

// The stored profile most tests start from: switched on, two genres, a country, a photo and a
// slug. Several tests repeat its values in their checks, so a change here has to be carried there.
// The single quotes are not valid JSON; the test helpers turn them into double ones.
const char* kPerfil = "{'perfil':{'activo':true,'bio':'Salsa de Ponce','generos':['Salsa','Bachata'],'pais':'PR',"
                      "'region':'Ponce','foto':'https://img.example/vieja.png','nombre':'Ana','slug':'ana',"
                      "'url':'https://pool.example/dj/ana'}}";

} // namespace

// The member's own DJ profile sheet against the service's fake: load then fill, the status line,
// the bio's counter, the genres and countries, what a save sends and what it shows, "Guardar" only
// once the member's profile loaded, the photo through the upload neighbour (and the notice while
// it is missing), the keys, and a save that ends after the sheet closed.
class TstVistaMiPerfilDJ : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Goes down after the bench, both here, by the order of declaration, and in cleanup.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoVistasDJs> m_b;
    // One neighbour for the whole class, handed to each sheet by address, so it has to outlive
    // them. With nothing connected to it the sheet cannot upload.
    Vecino<SubidaImagen> m_vecino{"prueba.subirImagen", Parte::venues};
    // Notes in archivos the paths it is given and answers with direccion; while direccion is
    // unset, the upload counts as refused.
    SubidaFalsa m_subida;

    ServicioDJsFalso& djs() { return m_b->djs(); }

    template <typename W>
    static W* hijo(QWidget& v, const char* nombre)
    {
        return v.findChild<W*>(QString::fromLatin1(nombre));
    }
    // Shown, with the "yo" answer given, and loaded.
    std::unique_ptr<VistaMiPerfilDJ> abrir(const char* yo = kPerfil, int estado = 200, bool conSubida = false)
    {
        // The sheet asks for the profile when it opens, so the answer has to be queued first.
        djs().responder(QStringLiteral("yo"), respuestaDJs(yo, estado));
        if (conSubida)
            m_vecino.conectar(&m_subida);
        // Any upload has been connected by now, so the sheet finds the neighbour in its final
        // state from the start.
        auto v = std::make_unique<VistaMiPerfilDJ>(m_b->area(), m_b->avisos(), &m_vecino);
        v->show();
        // A test that needs the profile loaded checks it; one that does not goes on after the wait.
        static_cast<void>(QTest::qWaitFor([&v] { return v->cargado(); }, prueba::kPlazoCuelgue));
        // cargado() is true after a failed load as well, as the 500 in guardarSoloTrasCargar
        // shows: it tells that the load has ended, not that the form was filled.
        return v;
    }
    // The record of the last save received.
    QJsonObject enviado()
    {
        // The record travels as JSON text inside the form field datos, so it is parsed again here.
        // Taking the last request lets foto save several times without emptying the log. With no
        // save received the result is an empty object.
        const QList<PeticionRecibida> p = djs().pedidas(QStringLiteral("yo/guardar"));
        return p.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(p.last().campo(QStringLiteral("datos")).toUtf8()).object();
    }

private Q_SLOTS:
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        QVERIFY(prueba::arrancarServicio(m_servicio));
    }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoVistasDJs>(m_servicio);
        QVERIFY(m_b->d.abierta);
        // A sheet refuses to save once the member has signed out, so the account has to be in
        // before one opens. The requests this takes are then dropped from the log.
        QTRY_VERIFY(m_b->d.b.c.cuenta.dentro());
        m_servicio.olvidarRecibidas();
        // These objects keep their state between tests. Without the reset, a test that uploads
        // would leave the later ones with a working upload button, old paths and an old address.
        m_vecino.conectar(nullptr);
        m_subida.archivos.clear();
        m_subida.direccion.reset();
    }
    void cleanup()
    {
        // Requests still open are settled while the model they report to is alive, since some
        // tests finish with a sheet or an answer still pending.
        QVERIFY(prueba::soltarYCalmar(m_servicio));
        m_b.reset();
        m_hogar.reset();
    }

    // A spinner and no way to save until the profile is in; then the form, filled from it.
    void cargaLuegoLlena()
    {
        // Holding the answer keeps the sheet on its loading page until soltarRetenidas. The helper
        // abrir would not do here, because it waits for the load to end.
        djs().responder(QStringLiteral("yo"), respuestaDJs(kPerfil, 200, true));
        VistaMiPerfilDJ v(m_b->area(), m_b->avisos(), &m_vecino);
        v.show();
        QCOMPARE(v.size(), QSize(600, 620));
        QTRY_COMPARE(djs().pedidas(QStringLiteral("yo")).size(), 1);
        // Page 0 is the spinner and page 1 the form.
        QCOMPARE(hijo<QStackedWidget>(v, "")->currentIndex(), 0);
        QVERIFY(!v.cargado());
        QVERIFY(!hijo<QPushButton>(v, "guardar")->isEnabled());
        captura(v, QStringLiteral("miperfildj-cargando.png"));
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(v.cargado());
        QCOMPARE(v.findChild<QStackedWidget*>()->currentIndex(), 1);
        QVERIFY(hijo<QCheckBox>(v, "activo")->isChecked());
        QCOMPARE(hijo<QPlainTextEdit>(v, "bio")->toPlainText(), QStringLiteral("Salsa de Ponce"));
        // The stored array is joined with ", " for editing; cortarGeneros takes the text apart
        // again when saving.
        QCOMPARE(hijo<QLineEdit>(v, "generos")->text(), QStringLiteral("Salsa, Bachata"));
        // The code is kept as the entry's data and the name as its text, so what gets saved does
        // not depend on the language on screen.
        QCOMPARE(hijo<QComboBox>(v, "pais")->currentData().toString(), QStringLiteral("PR"));
        QCOMPARE(hijo<QComboBox>(v, "pais")->currentText(), nombrePais(QStringLiteral("PR")));
        QCOMPARE(hijo<QComboBox>(v, "pais")->itemText(0), QStringLiteral("Sin país"));
        QCOMPARE(hijo<QLineEdit>(v, "region")->text(), QStringLiteral("Ponce"));
        QCOMPARE(v.foto(), QStringLiteral("https://img.example/vieja.png"));
        QCOMPARE(hijo<Avatar>(v, "avatar")->url(), std::optional<QString>(QStringLiteral("https://img.example/vieja.png")));
        // The host is taken from raizWeb(), as the sheet's text has it, so the check holds for
        // whatever web root is in use.
        QCOMPARE(hijo<QLabel>(v, "estado")->text(), QStringLiteral("Tu perfil sale en ") + raizWeb().host()
                                                         + QStringLiteral("/dj/ana y en el Área de DJs, con las playlists que compartas."));
        QVERIFY(hijo<QPushButton>(v, "guardar")->isEnabled());
        QVERIFY(!hijo<QPushButton>(v, "web")->isHidden());
        QVERIFY(hijo<QWidget>(v, "avisos")->isHidden());
        captura(v, QStringLiteral("miperfildj-cargado.png"));
        hijo<QPushButton>(v, "web")->click();
        QCOMPARE(m_b->escritorio.abiertas, QList<QUrl>{QUrl(QStringLiteral("https://pool.example/dj/ana"))});
        // The line follows the switch at once.
        hijo<QCheckBox>(v, "activo")->click();
        // Nothing has been saved, so the text has to follow the check box and not the stored
        // profile.
        QCOMPARE(hijo<QLabel>(v, "estado")->text(),
                 QStringLiteral("Apagado, nada tuyo sale: ni tu perfil ni tus playlists. Nunca se enseña tu correo."));
    }

    void lineaDeEstado_data()
    {
        // How the end of the address is picked: a slug that is not empty wins; otherwise sugerido
        // is used if it is a string; failing that, "…". An empty sugerido is still a string and
        // leaves "/dj/" with nothing after it, while the number 5 is not one and gives "…".
        QTest::addColumn<bool>("activo");
        QTest::addColumn<QByteArray>("perfil");
        QTest::addColumn<QString>("slug");
        QTest::newRow("slug") << true << J("{'slug':'ana','sugerido':'otra'}") << QStringLiteral("ana");
        QTest::newRow("sugerido") << true << J("{'sugerido':'ana-pr'}") << QStringLiteral("ana-pr");
        QTest::newRow("slug vacio sugerido") << true << J("{'slug':'','sugerido':'ana-pr'}") << QStringLiteral("ana-pr");
        QTest::newRow("sugerido vacio") << true << J("{'slug':'','sugerido':''}") << QString();
        QTest::newRow("ninguno") << true << J("{}") << QStringLiteral("…");
        QTest::newRow("sugerido numero") << true << J("{'sugerido':5}") << QStringLiteral("…");
        QTest::newRow("apagado") << false << J("{'slug':'ana'}") << QString();
    }
    void lineaDeEstado()
    {
        QFETCH(bool, activo);
        QFETCH(QByteArray, perfil);
        QFETCH(QString, slug);
        const QString t = VistaMiPerfilDJ::textoEstado(activo, QJsonDocument::fromJson(perfil).object());
        // Switched off, the text names no address, so the slug of the row plays no part and its
        // expected column stays empty.
        if (!activo) {
            QCOMPARE(t, QStringLiteral("Apagado, nada tuyo sale: ni tu perfil ni tus playlists. Nunca se enseña tu correo."));
            return;
        }
        QCOMPARE(t, QStringLiteral("Tu perfil sale en ") + raizWeb().host() + QStringLiteral("/dj/") + slug
                        + QStringLiteral(" y en el Área de DJs, con las playlists que compartas."));
    }

    // Counted as the member sees characters: 280 is fine, 281 is not.
    void contadorDeBio_data()
    {
        // What counts is whole visible characters, not QChar units. The thumb with a skin tone
        // takes four units but adds one, so 279 letters and the thumb make 280. The family, three
        // emoji held together by joiners, also adds one: 280 letters and the family make 281, one
        // too many.
        QTest::addColumn<QString>("bio");
        QTest::addColumn<int>("n");
        QTest::newRow("280") << QString(280, u'a') << 280;
        QTest::newRow("281") << QString(281, u'a') << 281;
        QTest::newRow("emoji con tono cuenta uno") << QString(279, u'a') + QStringLiteral("👍🏽") << 280;
        QTest::newRow("familia cuenta uno") << QString(280, u'a') + QStringLiteral("👨‍👩‍👧") << 281;
    }
    void contadorDeBio()
    {
        QFETCH(QString, bio);
        QFETCH(int, n);
        auto v = abrir();
        QVERIFY(v->cargado());
        // Setting the text emits textChanged just as typing does, so the counter and the button
        // are brought up to date before the next line.
        hijo<QPlainTextEdit>(*v, "bio")->setPlainText(bio);
        QLabel* c = hijo<QLabel>(*v, "contador");
        QCOMPARE(c->text(), QString::number(n) + QStringLiteral(" de 280 · sin enlaces (tus redes van en tu tarjeta)"));
        const QColor color = c->palette().color(QPalette::WindowText);
        // Compares two booleans, so it fails both when the warning colour is missing above 280 and
        // when it is there at 280 or below.
        QCOMPARE(color == QColor(255, 149, 0), n > 280);
        if (n <= 280)
            QCOMPARE(color, colores::secundario(c));
        // A bio that is too long blocks the save and is not cut. The button and puedeGuardar()
        // must agree, as Return and direct calls do not go through the button.
        QCOMPARE(hijo<QPushButton>(*v, "guardar")->isEnabled(), n <= 280);
        QCOMPARE(v->puedeGuardar(), n <= 280);
        if (n == 281)
            captura(*v, QStringLiteral("miperfildj-bio-larga.png"));
    }

    void generos_data()
    {
        // The text is split at commas, spaces and tabs are taken off both ends of each piece, and
        // empty pieces are dropped: " Salsa , ,Bachata," gives two genres. A line break is not
        // trimmed, so "Salsa\n" keeps it.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("lista");
        QTest::newRow("blancos y vacios") << QStringLiteral(" Salsa , ,Bachata,") << QStringList{QStringLiteral("Salsa"), QStringLiteral("Bachata")};
        QTest::newRow("vacio") << QString() << QStringList();
        QTest::newRow("solo blancos") << QStringLiteral(" \t , ") << QStringList();
        QTest::newRow("tabuladores") << QStringLiteral("\tSalsa\t,Bomba") << QStringList{QStringLiteral("Salsa"), QStringLiteral("Bomba")};
        QTest::newRow("salto se queda") << QStringLiteral("Salsa\n") << QStringList{QStringLiteral("Salsa\n")};
        // Twelve genres come through uncut, so the sheet sets no limit at or below that number.
        QStringList doce;
        for (int i = 1; i <= 12; ++i)
            doce << QStringLiteral("G") + QString::number(i);
        QTest::newRow("doce") << doce.join(QStringLiteral(", ")) << doce;
    }
    void generos()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, lista);
        // Checked twice: here the function alone, then the record sent, which shows that guardar()
        // passes the field through the same splitting.
        QCOMPARE(VistaMiPerfilDJ::cortarGeneros(texto), lista);
        auto v = abrir();
        hijo<QLineEdit>(*v, "generos")->setText(texto);
        djs().responder(QStringLiteral("yo/guardar"), respuestaDJs(kPerfil));
        v->guardar();
        QTRY_COMPARE(djs().pedidas(QStringLiteral("yo/guardar")).size(), 1);
        QStringList enviados;
        for (const QJsonValue& g : enviado().value(QStringLiteral("generos")).toArray())
            enviados << g.toString();
        // Without this check an absent genre list would look the same as an empty one, as both
        // leave enviados empty. Clearing the genres has to send an empty array.
        QVERIFY(enviado().value(QStringLiteral("generos")).isArray());
        QCOMPARE(enviados, lista);
    }

    // The fixed countries and the current one, by their names in the chosen language.
    void paises_data()
    {
        // antes and despues are two codes whose order shows the sorting by translated name: España
        // comes before Estados Unidos in Spanish, Puerto Rico before Spain in English.
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<int>("cuantos");
        QTest::newRow("es") << QStringLiteral("es") << QString() << QStringLiteral("ES") << QStringLiteral("US") << 22;
        QTest::newRow("en") << QStringLiteral("en") << QString() << QStringLiteral("PR") << QStringLiteral("ES") << 22;
        // Brazil is not among the 22 fixed countries, so having it as the current one makes 23.
        // Mexico already is, and the count stays at 22 instead of listing it twice.
        QTest::newRow("brasil es") << QStringLiteral("es") << QStringLiteral("BR") << QStringLiteral("BO") << QStringLiteral("BR") << 23;
        QTest::newRow("brasil en") << QStringLiteral("en") << QStringLiteral("BR") << QStringLiteral("BR") << QStringLiteral("CA") << 23;
        QTest::newRow("de la lista") << QStringLiteral("es") << QStringLiteral("MX") << QStringLiteral("CO") << QStringLiteral("MX") << 22;
    }
    void paises()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, actual);
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        QFETCH(int, cuantos);
        Idioma& i = m_b->d.b.c.nucleo.idioma;
        // The list is sorted by the names in the language of the moment, so it is set just for the
        // call and put back before a failing check can leave the function.
        i.setCodigo(idioma);
        const QStringList p = VistaMiPerfilDJ::paisesOfrecidos(actual);
        i.setCodigo(QStringLiteral("es"));
        QCOMPARE(p.size(), cuantos);
        // removeDuplicates changes the list in place and returns how many it took out, so it works
        // on a copy and 0 means that no code is repeated.
        QCOMPARE(QStringList(p).removeDuplicates(), 0);
        // A code that is missing gives -1, which would pass as coming before the other, so the
        // first position is checked on its own.
        QVERIFY(p.indexOf(antes) >= 0 && p.indexOf(antes) < p.indexOf(despues));
        QStringList nombres;
        i.setCodigo(idioma);
        for (const QString& c : p)
            nombres << nombrePais(c);
        i.setCodigo(QStringLiteral("es"));
        // Compares neighbours, starting at the second name: none may sort strictly before the one
        // ahead of it. Equal names would pass.
        for (int k = 1; k < nombres.size(); ++k)
            QVERIFY2(!djs::antesPorPuntos(nombres[k], nombres[k - 1]), qPrintable(nombres.join(u',')));
    }

    // What a save sends, what the sheet shows after it, and the note.
    void guardar_data()
    {
        // activo is what the member chooses and activoDespues what the sheet shows in the end. An
        // accepted save shows what the service answered; a refused one goes back to the stored
        // state. In "falla" the member switches off, gets a 500, and the box is on again.
        QTest::addColumn<bool>("activo");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<bool>("activoDespues");
        // Notices and note exclude each other in these rows: remarks or a failure stay in the
        // sheet and leave no note, while a save without remarks leaves one note and no notices.
        QTest::addColumn<QStringList>("avisos");
        QTest::addColumn<QString>("nota");
        QTest::newRow("listo") << true << 200 << J("{'perfil':{'activo':true},'errores':[]}") << true << QStringList()
                               << QStringLiteral("Tu perfil de DJ quedó listo.");
        QTest::newRow("apagado") << false << 200 << J("{'perfil':{'activo':false}}") << false << QStringList()
                                 << QStringLiteral("Perfil guardado (apagado: no sale en público).");
        QTest::newRow("el servicio lo deja publico") << false << 200 << J("{'perfil':{'activo':true}}") << true << QStringList()
                                                     << QStringLiteral("Tu perfil de DJ quedó listo.");
        QTest::newRow("con reparos") << true << 200 << J("{'perfil':{'activo':true},'errores':['La bio lleva un enlace.']}")
                                     << true << QStringList{QStringLiteral("La bio lleva un enlace.")} << QString();
        QTest::newRow("falla") << false << 500 << J("{}") << true << QStringList{QStringLiteral("No se pudo guardar (código 500).")}
                               << QString();
        // A message from the service replaces the general text with the status code that the row
        // above gets for an empty body.
        QTest::newRow("mensaje") << true << 403 << J("{'message':'Despacio.'}") << true << QStringList{QStringLiteral("Despacio.")}
                                 << QString();
    }
    void guardar()
    {
        QFETCH(bool, activo);
        QFETCH(int, estado);
        QFETCH(QByteArray, respuesta);
        QFETCH(bool, activoDespues);
        QFETCH(QStringList, avisos);
        QFETCH(QString, nota);
        auto v = abrir();
        // A click toggles, so it is made only if the state differs; kPerfil opens the sheet
        // switched on.
        if (hijo<QCheckBox>(*v, "activo")->isChecked() != activo)
            hijo<QCheckBox>(*v, "activo")->click();
        hijo<QPlainTextEdit>(*v, "bio")->setPlainText(QStringLiteral("Nueva bio\ncon dos líneas"));
        // The region is sent as typed, with its outer spaces, unlike the genres, which are
        // trimmed.
        hijo<QLineEdit>(*v, "region")->setText(QStringLiteral(" Área metro "));
        // "Sin país".
        hijo<QComboBox>(*v, "pais")->setCurrentIndex(0);
        // Moving the index by code does not emit activated, so the signal a user's pick would give
        // is sent by hand.
        hijo<QComboBox>(*v, "pais")->activated(0);
        RespuestaFalsa r = RespuestaFalsa::json(QJsonDocument::fromJson(respuesta).object(), estado);
        // Held so that the saving state can be seen; the checks after Return run before any answer
        // can arrive.
        r.retener = true;
        djs().responder(QStringLiteral("yo/guardar"), r);
        QTest::keyClick(hijo<QLineEdit>(*v, "region"), Qt::Key_Return);
        // Checked without waiting: the flag is up as soon as the key press has been handled, and
        // that is what turns the second call below into nothing.
        QVERIFY(v->guardando());
        QCOMPARE(hijo<QPushButton>(*v, "guardar")->text(), QStringLiteral("Guardando…"));
        QVERIFY(!hijo<QPushButton>(*v, "guardar")->isEnabled());
        // One save at a time.
        v->guardar();
        QTRY_COMPARE(djs().pedidas(QStringLiteral("yo/guardar")).size(), 1);
        const QJsonObject d = enviado();
        // The whole object is compared, so a surplus key fails too: there is no foto, since none
        // was uploaded. Having no country is sent as an empty string and not as a missing key.
        QCOMPARE(d, QJsonObject({{QStringLiteral("activo"), activo},
                                 {QStringLiteral("bio"), QStringLiteral("Nueva bio\ncon dos líneas")},
                                 {QStringLiteral("pais"), QString()},
                                 {QStringLiteral("region"), QStringLiteral(" Área metro ")},
                                 {QStringLiteral("generos"), QJsonArray{QStringLiteral("Salsa"), QStringLiteral("Bachata")}}}));
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!v->guardando());
        QCOMPARE(v->avisos(), avisos);
        QCOMPARE(hijo<QWidget>(*v, "avisos")->isHidden(), avisos.isEmpty());
        QCOMPARE(hijo<QCheckBox>(*v, "activo")->isChecked(), activoDespues);
        // The box must also match the shared model, which the rest of the DJ area reads, and not
        // just the row's value.
        QCOMPARE(hijo<QCheckBox>(*v, "activo")->isChecked(), m_b->area().perfilActivo());
        QCOMPARE(m_b->notas().notas, nota.isEmpty() ? QStringList() : QStringList{nota});
        // The sheet stays, with what the member typed.
        QVERIFY(v->isVisible());
        QCOMPARE(hijo<QLineEdit>(*v, "region")->text(), QStringLiteral(" Área metro "));
        QCOMPARE(hijo<QPushButton>(*v, "guardar")->text(), QStringLiteral("Guardar"));
        if (!avisos.isEmpty()) {
            const QLabel* l = hijo<QWidget>(*v, "avisos")->findChild<QLabel*>();
            QCOMPARE(l->text(), avisos.first());
            QCOMPARE(l->palette().color(QPalette::WindowText), colores::zenobra());
            captura(*v, QStringLiteral("miperfildj-avisos.png"));
        }
    }

    // "Guardar" waits for the member's own profile: a failed load leaves the empty form unsaveable,
    // and signing out takes the loaded one away.
    void guardarSoloTrasCargar()
    {
        auto v = abrir("{}", 500);
        QVERIFY(v->cargado());
        // A failed load still brings up the form, but an empty one. Saving it would send blanks
        // over the stored profile, so both the direct call and Return have to send nothing.
        QCOMPARE(v->findChild<QStackedWidget*>()->currentIndex(), 1);
        QVERIFY(!hijo<QPushButton>(*v, "guardar")->isEnabled());
        v->guardar();
        QTest::keyClick(hijo<QLineEdit>(*v, "generos"), Qt::Key_Return);
        // There is no event to wait for when nothing should happen, so a stray request gets a
        // moment to arrive before the count.
        QTest::qWait(100);
        QCOMPARE(djs().pedidas(QStringLiteral("yo/guardar")).size(), 0);
        captura(*v, QStringLiteral("miperfildj-sin-cargar.png"));

        // The new answer replaces the 500 and this second sheet does load, so the button is
        // enabled before the sign-out and its change can be seen.
        auto otra = abrir();
        QVERIFY(hijo<QPushButton>(*otra, "guardar")->isEnabled());
        m_b->d.b.c.cuenta.salir();
        // The sheet stays open through the sign-out, so the lock has to reach a form already
        // filled and on show, and the direct call after it has to be refused too.
        QTRY_VERIFY(!hijo<QPushButton>(*otra, "guardar")->isEnabled());
        otra->guardar();
        QTest::qWait(50);
        QCOMPARE(djs().pedidas(QStringLiteral("yo/guardar")).size(), 0);
    }

    // The photo: only through the upload neighbour; a new address travels with every save until the
    // stored profile holds it.
    void foto()
    {
        // init left the neighbour disconnected, so this first sheet is the case without upload.
        auto sin = abrir();
        QVERIFY(!hijo<QPushButton>(*sin, "subir")->isEnabled());
        QCOMPARE(hijo<QLabel>(*sin, "notaFoto")->text(),
                 QStringLiteral("La foto no se puede subir desde esta versión todavía; la de tu tarjeta sigue igual."));
        captura(*sin, QStringLiteral("miperfildj-sin-subida.png"));
        sin.reset();

        // Takes the place of the file panel while in scope: it records the titles asked for and
        // returns respuesta, which is empty at first and counts as a cancelled panel.
        PanelesFalsos paneles;
        auto v = abrir(kPerfil, 200, true);
        QPushButton* subir = hijo<QPushButton>(*v, "subir");
        QVERIFY(subir->isEnabled());
        QCOMPARE(subir->text(), QStringLiteral("Subir foto…"));
        QCOMPARE(hijo<QLabel>(*v, "notaFoto")->text(), QStringLiteral("Es la misma foto de tu tarjeta (/dj/…)."));
        // A cancelled panel uploads nothing.
        subir->click();
        QCOMPARE(m_subida.archivos, QStringList());
        QCOMPARE(paneles.preguntas.value(0), QStringLiteral("Escoge la foto de tu perfil de DJ"));
        // A refused upload leaves the photo.
        paneles.respuesta = QStringLiteral("/tmp/grande.png");
        // direccion is still unset from init, so the file is handed over but no address comes
        // back.
        subir->click();
        QTRY_COMPARE(m_subida.archivos, QStringList{QStringLiteral("/tmp/grande.png")});
        QCOMPARE(v->foto(), QStringLiteral("https://img.example/vieja.png"));
        // Saving without a new photo sends none.
        djs().responder(QStringLiteral("yo/guardar"), respuestaDJs(kPerfil));
        v->guardar();
        QTRY_COMPARE(djs().pedidas(QStringLiteral("yo/guardar")).size(), 1);
        QTRY_VERIFY(!v->guardando());
        // The key is left out altogether, not sent with the old address.
        QVERIFY(!enviado().contains(QStringLiteral("foto")));

        // From here the upload succeeds. The new address shows in the sheet at once, but reaches
        // the service with the next save.
        m_subida.direccion = QStringLiteral("https://img.example/nueva.png");
        paneles.respuesta = QStringLiteral("/tmp/yo.webp");
        subir->click();
        QTRY_COMPARE(v->foto(), QStringLiteral("https://img.example/nueva.png"));
        QCOMPARE(hijo<Avatar>(*v, "avatar")->url(), std::optional<QString>(QStringLiteral("https://img.example/nueva.png")));
        QCOMPARE(m_subida.archivos.last(), QStringLiteral("/tmp/yo.webp"));
        QVERIFY(!v->subiendo());
        v->guardar();
        // The log is not emptied during this test, so the counts run on from 1 to 4 and enviado()
        // reads the newest.
        QTRY_COMPARE(djs().pedidas(QStringLiteral("yo/guardar")).size(), 2);
        QTRY_VERIFY(!v->guardando());
        // This save was answered with kPerfil, whose photo is still vieja.png. A successful answer
        // alone does not show that the photo was stored, so the address stays pending.
        QCOMPARE(enviado().value(QStringLiteral("foto")).toString(), QStringLiteral("https://img.example/nueva.png"));
        // The service still holds the old one: sent again.
        djs().responder(QStringLiteral("yo/guardar"),
                        respuestaDJs("{'perfil':{'activo':true,'foto':'https://img.example/nueva.png'}}"));
        // The request goes out before its answer is known, so it still carries the photo. The
        // answer then holds nueva.png, equal to the pending address, and that ends the sending.
        v->guardar();
        QTRY_COMPARE(djs().pedidas(QStringLiteral("yo/guardar")).size(), 3);
        QTRY_VERIFY(!v->guardando());
        QCOMPARE(enviado().value(QStringLiteral("foto")).toString(), QStringLiteral("https://img.example/nueva.png"));
        // Now stored: no longer sent.
        v->guardar();
        QTRY_COMPARE(djs().pedidas(QStringLiteral("yo/guardar")).size(), 4);
        QTRY_VERIFY(!v->guardando());
        QVERIFY(!enviado().contains(QStringLiteral("foto")));
    }

    // Escape closes; a save still under way when the sheet has gone reaches the model and the note.
    void guardarTrasCerrar()
    {
        auto v = abrir();
        djs().responder(QStringLiteral("yo/guardar"),
                        respuestaDJs("{'perfil':{'activo':false,'bio':'guardada'}}", 200, true));
        // With the answer held, the save stays open while the sheet is closed and destroyed below.
        v->guardar();
        QTRY_COMPARE(djs().pedidas(QStringLiteral("yo/guardar")).size(), 1);
        // Escape takes QDialog's usual way out, hence Rejected, and a save under way does not keep
        // the sheet open.
        QTest::keyClick(v.get(), Qt::Key_Escape);
        QVERIFY(!v->isVisible());
        QCOMPARE(v->result(), int(QDialog::Rejected));
        // The sheet is destroyed here, not just hidden, so what runs when the answer comes may not
        // touch it. The model and the notes belong to the bench and are still there.
        v.reset();
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(m_b->notas().notas, QStringList{QStringLiteral("Perfil guardado (apagado: no sale en público).")});
        // "guardada" comes from the answer and was not typed in the form, so the model keeps what
        // the service says it stored.
        QCOMPARE(m_b->area().perfil().value(QStringLiteral("bio")).toString(), QStringLiteral("guardada"));
    }
};

VRLN_TEST_MAIN(TstVistaMiPerfilDJ)
#include "tst_vistamiperfildj.moc"
