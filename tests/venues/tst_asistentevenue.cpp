/*
 * Drives the venue set-up wizard through its buttons and its editable copy, then checks what
 * reached the fake service and what the window shows. init builds a signed-in bench for each test
 * run and abrir puts a wizard on it. siguiente presses the main button and waits for the save to
 * end, after which ultimo and datos read the request that was sent. Steps count from 0 in paso()
 * and from 1 in the title, and 6 is the final screen. cleanup removes the wizard and lets held
 * requests go before the bench is taken down.
 */
#include "banco_venues.h"

#include "support/captura.h"
#include "support/direcciones.h"
#include "app/perfil.h"
#include "ui/cargadorimagenes.h"
#include "venues/regiones.h"
#include "venues/vistas/asistentevenue.h"
#include "venues/vistas/seccionqr.h"
#include "venues/vistas/tarjetadirectorio.h"
#include "venues/vistas/vistapreviapagina.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Decodes as UTF-8 because many of the expected texts carry accents, «…» or "·", which Latin-1
// would turn into other characters.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

} // namespace

// The set-up wizard over the real venue model, against the fake service: the name that lets it
// start, what each step's save sends, the messages it keeps or drops, the form held while a save
// runs, the way back and ahead without saving, and the final screen.
class TstAsistenteVenue : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // From here down to m_cargador, the order is the one init builds in: each object may use the
    // ones above it, so cleanup resets them from the dependent ones back to the home.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;
    std::unique_ptr<Regiones> m_reg;
    std::unique_ptr<Perfil> m_dj;
    std::unique_ptr<CargadorImagenes> m_cargador;
    // Becomes null when the wizard is destroyed, so waiting for !m_a is how a test sees that the
    // window has closed.
    QPointer<AsistenteVenue> m_a;

    AsistenteVenue& abrir()
    {
        // The wizard has no parent. It is freed by WA_DeleteOnClose when it closes, or by cleanup
        // if the test leaves it open, so the returned reference must not be used after closing.
        m_a = new AsistenteVenue(m_b->venues, *m_reg, m_b->k.b.cat, m_b->avisos(), *m_dj, nullptr, m_cargador.get());
        m_a->setAttribute(Qt::WA_DeleteOnClose);
        m_a->open();
        return *m_a;
    }
    // The name has to be the object name of an existing push button, since callers use the result
    // straight away.
    QPushButton* boton(const char* nombre) const { return m_a->findChild<QPushButton*>(QString::fromLatin1(nombre)); }
    // Asks whether the widget would show inside the wizard, following the hidden state of its
    // parents up to it. A name that matches no widget counts as not visible.
    bool visible(const char* nombre) const
    {
        auto* w = m_a->findChild<QWidget*>(QString::fromLatin1(nombre));
        return w && w->isVisibleTo(m_a);
    }
    void nombre(const QString& n)
    {
        // Changes the wizard's working copy directly instead of typing in the field. The tests
        // check the button right after it, so the wizard has to react within the call.
        m_a->copia().cambiar([&n](PerfilVenue& p) { p.nombre = n; });
    }
    // Presses the main button and waits for its save.
    void siguiente()
    {
        // Counted before the click so the helper works on later steps too: with one save already
        // received, it waits for the second.
        const qsizetype antes = m_perfiles->acciones(s("guardar")).size();
        boton("principal")->click();
        // Two separate moments: first the request reaches the service, then the wizard has dealt
        // with the reply. Only after the second are the step, the copy and the messages settled.
        QTRY_COMPARE(m_perfiles->acciones(s("guardar")).size(), antes + 1);
        QTRY_VERIFY(!m_a->guardando());
    }
    // Needs at least one save received, because constLast must not be called on an empty list.
    PeticionRecibida ultimo() const { return m_perfiles->acciones(s("guardar")).constLast(); }
    // The profile travels as JSON text inside the form field "datos". Text that does not parse
    // gives an empty object, so the value checks then fail.
    QJsonObject datos() const { return QJsonDocument::fromJson(ultimo().campo(s("datos")).toUtf8()).object(); }
    QStringList avisosVistos() const
    {
        // A hidden message box gives an empty list even if labels are still inside it: only what
        // the DJ can see counts.
        QStringList r;
        auto* lista = m_a->findChild<QWidget*>(s("avisos"));
        if (lista->isVisibleTo(m_a)) {
            for (QLabel* l : lista->findChildren<QLabel*>())
                r << l->text();
        }
        return r;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        // Has to come first: it returns true once the account is signed in, and the objects below
        // are built on that bench's account and notices.
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        m_reg = std::make_unique<Regiones>(m_b->k.b.cuenta);
        m_dj = std::make_unique<Perfil>(m_b->k.b.cuenta, m_b->avisos());
        m_cargador = std::make_unique<CargadorImagenes>(QString());
    }
    void cleanup()
    {
        // The wizard was built over the objects reset below, so it goes before them. If the test
        // already closed it the pointer is null, and deleting null does nothing.
        delete m_a.data();
        // A test can stop at a failed check while the service still holds a request. Releasing it
        // here lets the wait below finish.
        m_servicio.soltarRetenidas();
        // The turns are shared by the whole process, so all 4 must be free again or one test's
        // pending request would spill into the next.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_cargador.reset();
        m_reg.reset();
        m_dj.reset();
        m_b.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    void nombreParaEmpezar_data()
    {
        // White space at the ends does not count towards the two characters needed: "  A\t " comes
        // down to one letter and stays blocked, while "AB" may start.
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("puede");
        QTest::newRow("vacío") << QString() << false;
        QTest::newRow("una letra") << s("A") << false;
        QTest::newRow("espacios y tabuladores") << s(" \t  \t") << false;
        QTest::newRow("una letra entre espacios") << s("  A\t ") << false;
        QTest::newRow("dos letras") << s("AB") << true;
    }
    void nombreParaEmpezar()
    {
        QFETCH(QString, nombre);
        AsistenteVenue& a = abrir();
        QCOMPARE(a.size(), QSize(640, 600));
        QCOMPARE(a.titulo()->text(), s("Venue nuevo · paso 1 de 6: Nombre y logo"));
        QVERIFY(visible("cerrar"));
        QVERIFY(!visible("atras"));
        QVERIFY(!visible("luego"));
        QVERIFY(!visible("guardado"));
        // The fetched variable hides the method of the same name, so the call needs this->.
        this->nombre(nombre);
        // QTEST compares with the "puede" column of the current row, so that column needs no
        // QFETCH.
        QTEST(boton("principal")->isEnabled(), "puede");
    }

    // Each step's save: the first creates the venue and asks for its report link; the later ones
    // update it, with "pasos" and the request settings where they belong.
    void recorrido()
    {
        AsistenteVenue& a = abrir();
        nombre(s("Bar Luna"));
        prueba::captura(a, s("asistente-paso-1.png"));
        siguiente();
        // A venue that does not exist yet is saved under "nuevo". The reply gives the copy its id,
        // v1, and the saves in the loop below must use that one.
        QCOMPARE(ultimo().campo(s("perfil")), s("nuevo"));
        QCOMPARE(datos().value(s("informe_crear")), QJsonValue(1));
        QCOMPARE(a.paso(), 1);
        QCOMPARE(a.copia()->id, s("v1"));
        QVERIFY(visible("guardado"));
        QCOMPARE(a.titulo()->text(), s("Venue nuevo · paso 2 de 6: Dirección"));
        // Runs for steps 1 to 5. The title and the screenshots are one ahead: step 1 is "paso 2 de
        // 6". The save of step 5 leads to the final screen.
        for (int paso = 1; paso < AsistenteVenue::kPasos; ++paso) {
            QCOMPARE(a.paso(), paso);
            QVERIFY(visible("atras") && visible("luego") && !visible("cerrar"));
            QCOMPARE(boton("principal")->text(), paso == 5 ? s("Terminar") : s("Siguiente"));
            prueba::captura(a, s("asistente-paso-%1.png").arg(paso + 1));
            // The text is put in the copy before the save of step 4 and stays there. Step 5 is
            // therefore the one that shows the settings being left out, as before step 4 there was
            // no such text to send.
            if (paso == 4)
                a.copia().cambiar([](PerfilVenue& p) { p.config.bienvenida = s("¡Pide tu canción!"); });
            siguiente();
            QCOMPARE(ultimo().campo(s("perfil")), s("v1"));
            const QJsonObject d = datos();
            QVERIFY(!d.contains(s("informe_crear")));
            // Undefined is what value() returns for a missing key, so steps 1 to 3 check that
            // "pasos" is absent and not merely null or empty.
            const QJsonValue pasos = paso == 4   ? QJsonValue(QJsonArray{s("peticiones")})
                                     : paso == 5 ? QJsonValue(QJsonArray{s("directorio")})
                                                 : QJsonValue(QJsonValue::Undefined);
            QCOMPARE(d.value(s("pasos")), pasos);
            // The settings go with the requests step only.
            QCOMPARE(d.value(s("config")).toObject().value(s("bienvenida")).toString() == s("¡Pide tu canción!"),
                     paso == 4);
        }
        QCOMPARE(a.paso(), 6);
        QCOMPARE(a.titulo()->text(), s("¡Listo! Así se ve"));
        QVERIFY(!visible("guardado"));
        QVERIFY(!visible("atras") && !visible("luego") && !visible("cerrar"));
        QVERIFY(visible("activar"));
        QCOMPARE(boton("principal")->text(), s("Listo"));
        // Escape does not leave the final screen.
        a.reject();
        QVERIFY(a.isVisible());
    }

    void mensajes_data()
    {
        // "paso" is where the save is pressed and "despues" where the wizard ends up. The same
        // town message is dropped at step 3, which moves on to 4, but holds the wizard at step 1,
        // where the address is asked for.
        QTest::addColumn<int>("paso");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QStringList>("vistos");
        QTest::addColumn<int>("despues");
        QTest::newRow("pueblo fuera de la dirección, avanza") << 3 << 200 << QStringList{} << 4;
        QTest::newRow("pueblo en la dirección, se queda") << 1 << 200 << QStringList{s("Falta el pueblo.")} << 1;
        // "vistos" is empty here because it is not used for a failed reply: the test compares with
        // the message of the 500 body instead.
        QTest::newRow("sin id todo se ve") << 3 << 500 << QStringList{} << 3;
        QTest::newRow("otro mensaje se queda") << 2 << 200 << QStringList{s("El teléfono no es válido.")} << 2;
    }
    // What a save's messages do, by step.
    void mensajes()
    {
        QFETCH(int, paso);
        QFETCH(int, codigo);
        AsistenteVenue& a = abrir();
        nombre(s("Bar Luna"));
        // This first save runs before any error is set up, so the venue has its id v1 in all the
        // rows.
        siguiente();
        // Reaches the step without saving: for step 3 it clicks twice, 1 to 2 and 2 to 3.
        for (int i = 1; i < paso; ++i)
            boton("luego")->click();
        QCOMPARE(a.paso(), paso);
        if (codigo == 200) {
            if (paso == 1 || paso == 3)
                m_perfiles->errores = QJsonArray{s("Falta el pueblo.")};
            else
                m_perfiles->errores = QJsonArray{s("El teléfono no es válido.")};
        } else {
            // Replaces the reply to "guardar" with an error whose body has a message but no id.
            // The wizard then stays where it was and shows the message, even about the town at
            // step 3.
            m_perfiles->codigoDe.insert(s("guardar"), codigo);
            m_perfiles->cuerpoDe.insert(s("guardar"), QByteArray(R"({"message":"No hay pueblo con ese nombre."})"));
        }
        siguiente();
        QTEST(a.paso(), "despues");
        QFETCH(QStringList, vistos);
        if (codigo == 200) {
            QCOMPARE(avisosVistos(), vistos);
        } else {
            // No id: every message, the town's too.
            QCOMPARE(avisosVistos(), QStringList{s("No hay pueblo con ese nombre.")});
        }
        // Neither warnings nor a failed save may lose the id, or the next save would go out as a
        // new venue.
        QCOMPARE(a.copia()->id, s("v1"));
        if (!avisosVistos().isEmpty())
            prueba::captura(a, s("asistente-avisos-paso-%1.png").arg(paso + 1));
    }

    // While a save runs, nothing moves and nothing is edited; its reply lands on its own step.
    void mientrasGuarda()
    {
        AsistenteVenue& a = abrir();
        nombre(s("Bar Luna"));
        siguiente();
        // Set only after the first save, since siguiente waits for the reply and a held one would
        // make it time out.
        m_perfiles->retener = true;
        // Clicks directly because siguiente would wait for the save to end, and the checks below
        // need it still running.
        boton("principal")->click();
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QCOMPARE(boton("principal")->text(), s("Guardando…"));
        QVERIFY(!boton("principal")->isEnabled());
        QVERIFY(!boton("atras")->isEnabled());
        QVERIFY(!boton("luego")->isEnabled());
        QVERIFY(!a.findChild<QWidget*>(s("paginas"))->isEnabled());
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!a.guardando());
        // The step did not change while the reply was held, so it moves on exactly one, from 1 to
        // 2.
        QCOMPARE(a.paso(), 2);
        QVERIFY(boton("atras")->isEnabled());
    }

    // "Atrás" and "Llenar luego" save nothing; back on the first step "Cancelar" leaves the venue made.
    void atrasYLuego()
    {
        AsistenteVenue& a = abrir();
        nombre(s("Bar Luna"));
        siguiente();
        boton("luego")->click();
        boton("luego")->click();
        QCOMPARE(a.paso(), 3);
        boton("atras")->click();
        boton("atras")->click();
        boton("atras")->click();
        QCOMPARE(a.paso(), 0);
        // The only save is the one that created the venue; the two skips and the three steps back
        // added none.
        QCOMPARE(m_perfiles->acciones(s("guardar")).size(), 1);
        QVERIFY(visible("cerrar"));
        QCOMPARE(boton("cerrar")->text(), s("Cancelar"));
        boton("cerrar")->click();
        QTRY_VERIFY(!m_a);
        // Cancelling closes the window but does not undo the venue, which the model still lists.
        QCOMPARE(m_b->venues.perfiles().size(), 1);
    }

    void final_data()
    {
        QTest::addColumn<bool>("directorio");
        QTest::addColumn<bool>("activar");
        QTest::newRow("con directorio, activándolo") << true << true;
        QTest::newRow("sin directorio, sin activarlo") << false << false;
    }
    // The final screen: the directory card or its note, what is left, and "Listo".
    void final()
    {
        QFETCH(bool, directorio);
        QFETCH(bool, activar);
        AsistenteVenue& a = abrir();
        nombre(s("Bar Luna"));
        // Set before the only save of this test, because the final screen is reached by skipping
        // the other steps.
        a.copia().cambiar([directorio](PerfilVenue& p) { p.directorio = directorio; });
        siguiente();
        for (int i = 1; i < AsistenteVenue::kPasos; ++i)
            boton("luego")->click();
        QCOMPARE(a.paso(), 6);
        QVERIFY(visible("final"));
        // The note and the directory card exclude each other: exactly one of them shows, depending
        // on the venue's directory setting.
        QCOMPARE(visible("sinDirectorio"), !directorio);
        auto* tarjeta = a.findChild<TarjetaDirectorio*>();
        QCOMPARE(tarjeta && tarjeta->isVisibleTo(&a), directorio);
        QVERIFY(a.findChild<VistaPreviaPagina*>()->isVisibleTo(&a));
        QVERIFY(a.findChild<SeccionQR*>()->isVisibleTo(&a));
        // "quedan" shows exactly when the copy still has pending steps.
        QCOMPARE(a.copia()->pendientes.isEmpty(), !visible("quedan"));
        prueba::captura(a, s("asistente-final-%1.png").arg(directorio ? s("directorio") : s("sin-directorio")));
        a.findChild<QCheckBox*>(s("activar"))->setChecked(activar);
        // Forgets the earlier requests so the counts below are about the press of "Listo" alone.
        m_servicio.olvidarRecibidas();
        boton("principal")->click();
        QTRY_VERIFY(!m_a);
        if (activar) {
            // Waits again after the wizard has gone, as the activation may reach the service later
            // than the window closes.
            QTRY_COMPARE(m_perfiles->acciones(s("activar")).size(), 1);
            QCOMPARE(m_perfiles->acciones(s("activar")).constFirst().campo(s("perfil")), s("v1"));
        } else {
            // An absence cannot be waited for, so a stray request gets 50 ms to arrive before the
            // list is checked.
            QTest::qWait(50);
            QVERIFY(m_perfiles->acciones(s("activar")).isEmpty());
        }
    }
};

// Supplies main and the application object. The test class is declared in this .cpp, so its moc
// output is included right after.
QTEST_MAIN(TstAsistenteVenue)
#include "tst_asistentevenue.moc"
