/*
 * Drives the settings window through its real widgets and checks what it shows, what it stores in
 * QSettings and what it asks of other parts of the program. Before each test, init() builds a
 * temporary home, a fake clock, a secrets store, a desktop and panels, and then arrancar() wires a
 * signed-out Programa on top of them. The view is built only when vista() or control() first asks
 * for it, so a test can prepare settings, hooks or server routes beforehand. A restart is imitated
 * by dropping the view and the program and wiring a new program over the same stored data.
 * Teardown runs in the opposite order: view, program, then the fakes. Local fakes lent to a hook
 * are taken back before their test slot ends.
 */
#include "app/claves.h"
#include "app/comandos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/informacion.h"
#include "app/llavero.h"
#include "app/navegacion.h"
#include "app/perfil.h"
#include "app/vistas/vireluna.h"
#include "app/vozkaraoke.h"
#include "base/programa.h"
#include "base/turnos.h"
#include "cableado/cableado.h"
#include "base/rutas.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "install/pluginvdj.h"
#include "platform/instancia.h"
#include "platform/procesos.h"
#include "player/preescucha.h"
#include "settings/vistas/vecinosajustes.h"
#include "settings/vistas/ventanaajustes.h"
#include "settings/vistas/vistaajustes.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/esperar.h"
#include "support/paneles_falsos.h"
#include "support/reloj_falso.h"
#include "support/archivos_prueba.h"
#include "support/montajes_falsos.h"
#include "vdj/library/bibliotecavdj.h"
#include "vdj/library/pistavdj.h"
#include "../vdj/library/fixture.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "support/temas.h"
#include "support/ventana_falsos.h"
#include "ui/apariencia.h"
#include "ui/avatar.h"
#include "vdj/acople/acopletempo.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vistas/suenaenvdj.h"
#include "vdj/library/carpetasvdj.h"
#include "vdj/library/mivirtualdj.h"
#include "window/vecinosventana.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Builds a QString from a UTF-8 literal, so accents and "…" survive. The compiler passes n in
// bytes, not characters, which is the length fromUtf8 expects.
QString operator""_q(const char* s, size_t n)
{
    return QString::fromUtf8(s, static_cast<qsizetype>(n));
}

// Common prefix of the service's routes. The fake answers and the counts of received requests both
// build on it, so they have to agree.
const QString kBase = "/wp-json/vrln/v1"_q;

// What a control shows: a switch its state, a picker its value, a slider its position, a text its
// words (a path cut to fit: the whole path).
QVariant muestra(QWidget* w)
{
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked();
    // Pickers are compared by their item data, not by their visible text, so translated labels
    // don't matter to the expected values.
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentData();
    if (auto* c = qobject_cast<QSlider*>(w))
        return c->value();
    if (auto* c = qobject_cast<QLineEdit*>(w))
        return c->text();
    // A label with a tooltip answers with the tooltip, because its visible text may be shortened.
    // One without a tooltip answers with its own text.
    if (auto* c = qobject_cast<QLabel*>(w))
        return c->toolTip().isEmpty() ? c->text() : c->toolTip();
    // Reached for other widget types and for a null pointer, since qobject_cast gives null for
    // null. The invalid QVariant then fails the caller's comparison instead of crashing.
    return {};
}

// Acts on a control as the member would.
void poner(QWidget* w, const QVariant& valor)
{
    // QCheckBox is also a QAbstractButton, so it has to be tried before the click-count branch at
    // the end of this chain.
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // A click only toggles. If the switch already had the wanted value, the click would move
        // it away from it, so that case fails here.
        QCOMPARE_NE(c->isChecked(), valor.toBool());
        c->click();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // The value is looked up in the item data. findData returns -1 for a value the picker
        // doesn't offer, and the next check stops there.
        const int i = c->findData(valor);
        QVERIFY(i >= 0);
        c->setCurrentIndex(i);
        // Qt sends activated only when the user picks an item, not on setCurrentIndex, so it is
        // emitted by hand to reach code that listens to the user's choice.
        Q_EMIT c->activated(i);
    } else if (auto* c = qobject_cast<QSlider*>(w)) {
        c->setValue(valor.toInt());
    } else if (auto* c = qobject_cast<QLineEdit*>(w)) {
        // The keys are typed into whatever the field already holds; nothing is cleared first. The
        // callers use it on an empty field, so the typed text is the whole text.
        c->setFocus();
        QTest::keyClicks(c, valor.toString());
    } else if (auto* c = qobject_cast<QAbstractButton*>(w)) {
        // For a plain button the value is a number of clicks, not a state: 3 on "acopleMas" takes
        // 8 % to 11 %.
        for (int i = 0; i < valor.toInt(); ++i)
            c->click();
    } else {
        // The QtTest macros used here return from this helper only. The test is marked as failed,
        // but the calling slot goes on with its next line.
        QFAIL("control desconocido");
    }
}

class KaraokeFalso final : public ModoKaraokeAjustes
{
public:
    bool m_activo = false;
    bool activo() const override { return m_activo; }
    void setActivo(bool v) override
    {
        m_activo = v;
        Preferencias::shared().fijar(claves::pantallaKaraoke, v);
    }
};

// The external screen's logo as the test sees it: it stores what the row asks, and counts the asks.
class LogoFalso final : public LogoAjustes
{
public:
    int escogidos = 0;
    void escogerLogo(QWidget*) override
    {
        ++escogidos;
        Preferencias::shared().fijar(claves::pantallaLogo, QStringLiteral("/fotos/logo.png"));
    }
    void quitarLogo() override { Preferencias::shared().fijar(claves::pantallaLogo, QString()); }
};

// Collects the sentences in order instead of speaking them, so a test can compare the exact words
// after the marks were filled in.
class VozFalsa final : public VozAjustes
{
public:
    QStringList dichas;
    QString nombreVoz() const override { return "Mónica (español)"_q; }
    void decir(const QString& texto) override { dichas << texto; }
};

// Counts redraw requests, which lets a test demand exactly one per change of the switch.
class PeticionesFalsas final : public PeticionesAjustes
{
public:
    int redibujadas = 0;
    void redibujar() override { ++redibujadas; }
};

class RevisionFalsa final : public RevisionAjustes
{
public:
    QObject avisador;
    bool m_revisando = false;
    bool revisando() const override { return m_revisando; }
    QMetaObject::Connection alCambiar(QObject* contexto, std::function<void()> hacer) override
    {
        // contexto is the receiver's context, so Qt drops the connection when that object is
        // destroyed and hacer isn't called on a view that is gone.
        return QObject::connect(&avisador, &QObject::objectNameChanged, contexto, std::move(hacer));
    }
    void poner(bool v)
    {
        // The flag changes before the name does, because setObjectName runs the listeners at once
        // and they read revisando(). Setting the same name again emits nothing, so repeating a
        // value gives no second notice.
        m_revisando = v;
        avisador.setObjectName(v ? "si"_q : "no"_q);
    }
};

// Counts the searches asked for and reports no update as ready, so the button's behaviour depends
// only on the hook being connected and on the check's state.
class ActualizacionesFalsas final : public Actualizaciones
{
public:
    int buscadas = 0;
    void buscar() override { ++buscadas; }
    bool lista() const override { return false; }
};

// Encodes an 8 by 8 red square as PNG in memory. The fake service sends it as a real, decodable
// profile photo, so no image file is needed.
QByteArray png()
{
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

} // namespace

class TstVistaAjustes : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // The members from here down are declared in the order they are built. C++ destroys them in
    // reverse, so the view would still go before the program, and the program before the fakes it
    // uses, if cleanup() did not run.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<SecretosMemoria> m_secretos;
    std::unique_ptr<EscritorioFalso> m_escritorio;
    std::unique_ptr<PanelesFalsos> m_paneles;
    std::unique_ptr<Programa> m_programa;
    // Stays null until vista() is called. Resetting it is how a test forces the next access to
    // build a view from the current settings and hooks.
    std::unique_ptr<VistaAjustes> m_vista;

    // The program as it wires itself, in this test's home; signed in when asked.
    void arrancar(bool dentro)
    {
        // The view goes first because it is attached to the parts of the program that the next
        // line destroys.
        m_vista.reset();
        m_programa.reset();
        if (dentro) {
            // A session still valid for a while, as an earlier run stored it.
            const QJsonObject sesion{{"access_token"_q, "a"_q},
                                     {"refresh_token"_q, "r"_q},
                                     {"expires_in"_q, 3600},
                                     {"obtained_at"_q, m_reloj->ahora().toSecsSinceEpoch() - 600}};
            // Stored before the new Programa exists, so that it finds the session on starting. By
            // the fake clock it was obtained 600 s ago and lasts 3600 s, which leaves 3000 s of
            // validity.
            m_secretos->poner(Llavero::servicio(), Llavero::cuenta(), QJsonDocument(sesion).toJson(QJsonDocument::Compact));
        }
        else
            QVERIFY(prueba::terminar(m_secretos->borrar(Llavero::servicio(), Llavero::cuenta())));
        // The old program was destroyed above, before the secrets were changed, so two programs
        // never exist at once and the new one starts from what is stored.
        m_programa = std::make_unique<Programa>();
        cableado::instalarPrograma(*m_programa);
        // Declares VirtualDJ as not running, so the results don't depend on what is open on the
        // machine that runs the tests.
        Programa::de<plataforma::Procesos>().simular(PuenteVDJ::bundle, false);
        // The account may be read after the wiring returns. dentro() is compared only once that
        // reading has ended, otherwise a signed-in start could still look signed out.
        QTRY_VERIFY(Cuenta::shared().leida());
        QCOMPARE(Cuenta::shared().dentro(), dentro);
    }

    // Builds the view on first use and returns the same one until m_vista is reset. It is shown at
    // once because isVisible() is false for every widget of a window that isn't.
    VistaAjustes& vista()
    {
        if (!m_vista) {
            m_vista = std::make_unique<VistaAjustes>();
            m_vista->show();
        }
        return *m_vista;
    }
    template <class W = QWidget>
    W* control(const QString& nombre)
    {
        // findChild searches the whole tree, so controls on tabs that aren't in front are found
        // too. Asking for the wrong class gives null just like a wrong name.
        auto* w = vista().findChild<W*>(nombre);
        if (!w)
            qWarning("falta %s", qPrintable(nombre));
        return w;
    }
    // Leaves the view of this "run" and opens a new one as after a restart.
    void reiniciar(bool dentro = false)
    {
        // Flushes the settings to storage, so the next run starts from what was really written.
        // Pointers to widgets of the old view are dangling after this call and have to be fetched
        // again with control().
        QSettings().sync();
        arrancar(dentro);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One service is started for the whole class. Each init() clears its record and sets the
        // basic routes again.
        QVERIFY(prueba::arrancarServicio(m_servicio));
        aplicarAparienciaOscura(*qApp);
    }

    void init()
    {
        // The home comes first and goes last, because settings, caches and downloads are meant to
        // land inside it. The clock must exist before arrancar(), which reads it to date a stored
        // session.
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_secretos = std::make_unique<SecretosMemoria>();
        m_escritorio = std::make_unique<EscritorioFalso>();
        m_paneles = std::make_unique<PanelesFalsos>();
        // Forgets the requests of earlier tests. Checks such as "one request to /vdj/salir" count
        // from here.
        m_servicio.olvidarRecibidas();
        m_servicio.ruta("POST"_q, kBase + "/vdj/salir"_q, RespuestaFalsa::json({{"ok"_q, true}}));
        // An empty profile is the default answer. Tests that need a name or a photo replace this
        // route before they sign in.
        m_servicio.ruta("GET"_q, kBase + "/dj/me"_q, RespuestaFalsa::json({}));
        // Every test starts signed out. Those that need a member call arrancar(true), which
        // replaces this program.
        arrancar(false);
    }

    void cleanup()
    {
        m_vista.reset();
        m_programa.reset();
        // Waits until the four server turns are free again, so that no request of this test is
        // still running when the fakes below disappear or the next test begins.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // The fakes go in the reverse order of init(), with the home last so that nothing above it
        // loses its files while still alive.
        m_paneles.reset();
        m_escritorio.reset();
        m_secretos.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // --- The keys ----------------------------------------------------------------------------------

    // Every key the window sets: its default with nothing stored, written at once when the member
    // changes it, and shown again after a restart. A hooked control (no part to store it yet)
    // shows its default only.
    void claves_data()
    {
        // "clave" is the stored key and "objeto" the widget that is read. "mando" is the widget
        // acted on, when it isn't the same one. "pone" is what poner() receives, "guardado" the
        // stored value as text and "despues" what the widget shows after the restart.
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QVariant>("porDefecto");
        QTest::addColumn<QString>("mando");
        QTest::addColumn<QVariant>("pone");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QVariant>("despues");

        // An invalid QVariant in "pone" ends the row after the default has been checked; the
        // columns after it are then unused.
        const QVariant nada;
        QTest::newRow("porGenero") << "porGenero" << "porGenero" << QVariant(true) << "" << QVariant(false) << "false" << QVariant(false);
        QTest::newRow("porOrigen") << "porOrigen" << "porOrigen" << QVariant(true) << "" << QVariant(false) << "false" << QVariant(false);
        QTest::newRow("calidadVideo") << "calidadVideo" << "calidadVideo" << QVariant(720) << "" << QVariant(1080) << "1080" << QVariant(1080);
        // A double is stored, but QVariant turns 2.0 into the text "2", which is why the expected
        // text has no decimals.
        QTest::newRow("cacheTopeGB") << "cacheTopeGB" << "topeCache" << QVariant(5.0) << "" << QVariant(2.0) << "2" << QVariant(2.0);
        QTest::newRow("fundido") << "fundido" << "fundido" << QVariant(6) << "" << QVariant(11) << "11" << QVariant(11);
        // Moves the slider and reads the label beside it: 6 reads "6 s", and 0 reads "Apagado"
        // instead of "0 s".
        QTest::newRow("fundido apagado") << "fundido" << "fundidoTexto" << QVariant("6 s"_q) << "fundido" << QVariant(0) << "0" << QVariant("Apagado"_q);
        QTest::newRow("compaConVDJ") << "compaConVDJ" << "compaConVDJ" << QVariant(true) << "" << QVariant(false) << "false" << QVariant(false);
        QTest::newRow("vdj.peticiones") << "vdj.peticiones" << "vdjPeticiones" << QVariant(true) << "" << QVariant(false) << "false" << QVariant(false);
        QTest::newRow("acopleTempo") << "acopleTempo" << "acopleTempo" << QVariant(false) << "" << QVariant(true) << "true" << QVariant(true);
        // Three clicks of one point each: 8 + 3 = 11.
        QTest::newRow("acopleMaxDif") << "acopleMaxDif" << "acopleMaxDif" << QVariant("8 %"_q) << "acopleMas" << QVariant(3) << "11" << QVariant("11 %"_q);
        // Fourteen clicks would reach 22. Twelve of them arrive at the top of 20 and the last two
        // must change nothing.
        QTest::newRow("acopleMaxDif tope") << "acopleMaxDif" << "acopleMaxDif" << QVariant("8 %"_q) << "acopleMas" << QVariant(14) << "20" << QVariant("20 %"_q);
        // Eight clicks down would reach 0. Six of them arrive at the floor of 2 and the other two
        // must change nothing.
        QTest::newRow("acopleMaxDif suelo") << "acopleMaxDif" << "acopleMaxDif" << QVariant("8 %"_q) << "acopleMenos" << QVariant(8) << "2" << QVariant("2 %"_q);
        QTest::newRow("pantallaSuenaVDJ") << "pantallaSuenaVDJ" << "suenaVDJ" << QVariant(true) << "" << QVariant(false) << "false" << QVariant(false);
        QTest::newRow("pantallaQR") << "pantallaQR" << "qr" << QVariant(true) << "" << QVariant(false) << "false" << QVariant(false);
        QTest::newRow("pantallaQRLugar") << "pantallaQRLugar" << "qrLugar" << QVariant("abajoDerecha"_q) << "" << QVariant("abajoCentro"_q) << "abajoCentro" << QVariant("abajoCentro"_q);
        // The slider works in whole thousandths and the key holds the fraction: the default 120 is
        // 0.12, and 300 is stored as 0.3.
        QTest::newRow("pantallaQRTam") << "pantallaQRTam" << "qrTam" << QVariant(120) << "" << QVariant(300) << "0.3" << QVariant(300);
        // 89 is the last slider step before "Mediano", which begins at 0.09. The row ties the
        // label to the slider's own scale.
        QTest::newRow("pantallaQRTam etiqueta") << "pantallaQRTam" << "qrTamTexto" << QVariant("Mediano"_q) << "qrTam" << QVariant(89) << "0.089" << QVariant("Pequeño"_q);
        QTest::newRow("pantallaQRRatos") << "pantallaQRRatos" << "qrRatos" << QVariant(0) << "" << QVariant(5) << "5" << QVariant(5);
        QTest::newRow("karaokeVoz") << "karaokeVoz" << "vozKaraoke" << QVariant(false) << "" << QVariant(true) << "true" << QVariant(true);
        // The field is empty by default; the built-in sentence appears only as its placeholder, so
        // text() gives an empty string here.
        QTest::newRow("karaokeVozTexto") << "karaokeVozTexto" << "vozTexto" << QVariant(QString()) << "" << QVariant("Arriba {nombre}"_q) << "Arriba {nombre}" << QVariant("Arriba {nombre}"_q);
        QTest::newRow("informesAuto") << "informesAuto" << "informesAuto" << QVariant(true) << "" << QVariant(false) << "false" << QVariant(false);
        // The hooked and the chosen-by-panel ones, here at their default.
        QTest::newRow("pantallaKaraoke") << "pantallaKaraoke" << "modoKaraoke" << QVariant(false) << "" << nada << "" << nada;
        QTest::newRow("pantallaLogo") << "pantallaLogo" << "logo" << QVariant("Sin logo (pantalla negra)"_q) << "" << nada << "" << nada;
        QTest::newRow("carpetaBase") << "carpetaBase" << "carpetaBase" << QVariant("~/Music/Vireluna"_q) << "" << nada << "" << nada;
        QTest::newRow("carpetaKaraoke") << "carpetaKaraoke" << "carpetaKaraoke" << QVariant("Dentro de la carpeta (Karaoke)"_q) << "" << nada << "" << nada;
        QTest::newRow("vdj.carpeta") << "vdj.carpeta" << "carpetaExtra" << QVariant("Ninguna (solo las automáticas)"_q) << "" << nada << "" << nada;
        // The entry for the system's output carries an empty string as its data, and that is what
        // the picker gives while no device has been chosen.
        QTest::newRow("preescuchaSalida") << "preescuchaSalida" << "suenaPor" << QVariant(QString()) << "" << nada << "" << nada;
    }
    void claves()
    {
        QFETCH(QString, clave);
        QFETCH(QString, objeto);
        QFETCH(QVariant, porDefecto);
        QFETCH(QString, mando);
        QFETCH(QVariant, pone);
        QFETCH(QString, guardado);
        QFETCH(QVariant, despues);

        // Proves that the home starts without this key, so the value shown next is the program's
        // default and not a leftover.
        QVERIFY(!QSettings().contains(clave));
        QWidget* w = control(objeto);
        QVERIFY(w);
        QCOMPARE(muestra(w), porDefecto);
        if (!pone.isValid())
            return;
        poner(control(mando.isEmpty() ? objeto : mando), pone);
        // Comparing as text lets one column serve switches, numbers and words: false becomes
        // "false" and 1080 becomes "1080". No wait is made, since the change has to be stored at
        // once.
        QCOMPARE(QSettings().value(clave).toString(), guardado);

        reiniciar();
        // The widget is looked up again because w belonged to the view that reiniciar() destroyed.
        QCOMPARE(muestra(control(objeto)), despues);
    }

    // An older version's maximum out of today's range shows as it is until the member changes it,
    // then it is stored within the range.
    void maxDifFueraDeRango_data()
    {
        QTest::addColumn<double>("viejo");
        QTest::addColumn<QString>("mando");
        QTest::addColumn<QString>("muestra");
        QTest::addColumn<bool>("menos");
        QTest::addColumn<bool>("mas");
        QTest::addColumn<QString>("guardado");
        // One step down from 30 would be 29, still above the top, so a single click has to land on
        // 20. Only the button that leads back towards the range is enabled.
        QTest::newRow("30 baja") << 30.0 << "acopleMenos" << "30 %" << true << false << "20";
        // One step up from 1 gives 2, the floor of the range. Going further down is disabled.
        QTest::newRow("1 sube") << 1.0 << "acopleMas" << "1 %" << false << true << "2";
    }
    void maxDifFueraDeRango()
    {
        QFETCH(double, viejo);
        QFETCH(QString, mando);
        QFETCH(QString, muestra);
        QFETCH(bool, menos);
        QFETCH(bool, mas);
        QFETCH(QString, guardado);
        // Written before the first control() call, because that call builds the view and the view
        // has to start from this old value.
        QSettings().setValue("acopleMaxDif"_q, viejo);
        QCOMPARE(control<QLabel>("acopleMaxDif"_q)->text(), muestra);
        QCOMPARE(control<QToolButton>("acopleMenos"_q)->isEnabled(), menos);
        QCOMPARE(control<QToolButton>("acopleMas"_q)->isEnabled(), mas);
        control<QToolButton>(mando)->click();
        QCOMPARE(QSettings().value("acopleMaxDif"_q).toString(), guardado);
        // The label follows the stored number at once, without a restart. The guardado text serves
        // for both, as whole values have no decimals.
        QCOMPARE(control<QLabel>("acopleMaxDif"_q)->text(), guardado + " %"_q);
    }

    void tamanoQR_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        // The pair 0.089 and 0.09 fixes the first boundary: 0.09 itself already counts as
        // "Mediano".
        QTest::newRow("suelo") << 0.06 << "Pequeño";
        QTest::newRow("justo antes") << 0.089 << "Pequeño";
        QTest::newRow("mediano") << 0.09 << "Mediano";
        QTest::newRow("defecto") << 0.12 << "Mediano";
        // The second boundary lies above 0.12 and no higher than 0.16, which already counts as
        // "Grande".
        QTest::newRow("grande") << 0.16 << "Grande";
        QTest::newRow("techo") << 0.3 << "Grande";
    }
    void tamanoQR()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        // The naming function is static, so the exact fractions can be checked without a view or a
        // slider.
        QCOMPARE(VistaAjustes::tamanoQR(valor), texto);
        // The slider never leaves its range.
        auto* tam = control<QSlider>("qrTam"_q);
        // QSlider clamps the value to its range before it signals the change: 1000 becomes 300,
        // stored as 0.3, and 0 becomes 60, stored as 0.06.
        tam->setValue(1000);
        QCOMPARE(QSettings().value("pantallaQRTam"_q).toDouble(), 0.3);
        tam->setValue(0);
        QCOMPARE(QSettings().value("pantallaQRTam"_q).toDouble(), 0.06);
    }

    // Turning the QR off hides its three controls and keeps their values.
    void qrApagadoGuardaLoSuyo()
    {
        // isVisible() is false for widgets on a tab that isn't in front, so the tab has to be
        // opened before visibility can say anything about the switch.
        vista().setTab("pantalla"_q);
        poner(control("qrLugar"_q), "arribaIzquierda"_q);
        QVERIFY(control("opcionesQR"_q)->isVisible());
        control<QCheckBox>("qr"_q)->click();
        QVERIFY(!control("opcionesQR"_q)->isVisible());
        control<QCheckBox>("qr"_q)->click();
        QVERIFY(control("opcionesQR"_q)->isVisible());
        QCOMPARE(muestra(control("qrLugar"_q)), QVariant("arribaIzquierda"_q));
    }

    void fundidoSoloSegundosEnteros()
    {
        auto* f = control<QSlider>("fundido"_q);
        QCOMPARE(f->minimum(), 0);
        QCOMPARE(f->maximum(), 12);
        QCOMPARE(f->singleStep(), 1);
        // A stored fraction shows rounded.
        QSettings().setValue("fundido"_q, 4.6);
        reiniciar();
        // 4.6 has to read as 5; cutting off the decimals would give 4. The slider is fetched again
        // because f died with the earlier view.
        QCOMPARE(control<QSlider>("fundido"_q)->value(), 5);
        QCOMPARE(control<QLabel>("fundidoTexto"_q)->text(), "5 s"_q);
    }

    // --- The frame ---------------------------------------------------------------------------------

    void tabGuardada_data()
    {
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QString>("abre");
        // A null string means that nothing is stored under the key, which is different from
        // storing an empty one. Both this row and an unknown name fall back to "cuenta".
        QTest::newRow("nada") << QString() << "cuenta";
        QTest::newRow("ayuda") << "ayuda" << "ayuda";
        QTest::newRow("vdj") << "vdj" << "vdj";
        QTest::newRow("desconocida") << "lejos" << "cuenta";
    }
    void tabGuardada()
    {
        QFETCH(QString, guardada);
        QFETCH(QString, abre);
        if (!guardada.isNull())
            QSettings().setValue("ajustesTab"_q, guardada);
        // The first vista() call happens here, after the key was written, so the view picks its
        // opening tab from it.
        QCOMPARE(vista().tab(), abre);
        for (int i = 0; i < vista().pestanas()->count(); ++i)
            QCOMPARE(vista().pestanas()->widget(i)->size(), QSize(620, 560));
        // Choosing another writes it at once; it is the one shown after a restart.
        vista().pestanas()->setCurrentIndex(VistaAjustes::tabs().indexOf("pantalla"_q));
        // The index comes from tabs(), so reordering the tabs doesn't break the test. What is
        // stored is the tab's name, not its position.
        QCOMPARE(QSettings().value("ajustesTab"_q).toString(), "pantalla"_q);
        reiniciar();
        QCOMPARE(vista().tab(), "pantalla"_q);
    }

    // The menu item, the footer and the downloads screen open one window, and bring it forward.
    void unaSolaVentana()
    {
        // The hook is checked before it is used; the program's own wiring has to have connected
        // it.
        QVERIFY(Comandos::shared().ajustes);
        Comandos::shared().ajustes->abrirAjustes();
        QWidget* v = VentanaAjustes::shared().ventana();
        QVERIFY(v);
        QVERIFY(v->isVisible());
        QVERIFY(!v->isModal());
        QVERIFY(v->findChild<VistaAjustes*>());
        Comandos::shared().ajustes->abrirAjustes();
        QCOMPARE(VentanaAjustes::shared().ventana(), v);
        const QWidgetList arriba = QApplication::topLevelWidgets();
        // Counts the top-level windows by object name, since a second window could exist even
        // while VentanaAjustes keeps returning the first one.
        QCOMPARE(std::count_if(arriba.begin(), arriba.end(),
                               [](QWidget* w) { return w->objectName() == "ventanaAjustes"_q; }),
                 1);

        // The keyboard closes it, and the next opening is a new window.
        for (const QKeySequence& tecla : {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)}) {
            // A QPointer becomes null when its widget is deleted, so the wait below proves that
            // the window was destroyed and not merely hidden.
            QPointer<QWidget> abierta = VentanaAjustes::shared().ventana();
            // Key presses reach shortcuts only in the active window, so activation has to finish
            // before the sequence is sent.
            QVERIFY(QTest::qWaitForWindowActive(abierta));
            QTest::keySequence(abierta, tecla);
            QTRY_VERIFY(!abierta);
            QVERIFY(!VentanaAjustes::shared().ventana());
            // Opens a new window for the next key to close, and shows that closing leaves the
            // command usable.
            Comandos::shared().ajustes->abrirAjustes();
        }
    }

    // --- Account -----------------------------------------------------------------------------------

    // "English" rebuilds the window from inside its own picker's signal.
    void idiomaCambiaLaVentanaAlMomento()
    {
        Comandos::shared().ajustes->abrirAjustes();
        QWidget* v = VentanaAjustes::shared().ventana();
        // Held in a QPointer because the picker is deleted by the very change it starts.
        QPointer<QComboBox> picker = v->findChild<QComboBox*>("idioma"_q);
        QVERIFY(picker);
        QCOMPARE(picker->itemText(0), "Español"_q);
        QCOMPARE(picker->itemText(1), "English"_q);
        QCOMPARE(v->windowTitle(), "Ajustes"_q);

        // The language in use again: nothing stored, no change pending.
        picker->setCurrentIndex(0);
        Q_EMIT picker->activated(0);
        // Gives a rebuild that was put off to the event loop its chance to run, so the two checks
        // below would notice a change made by mistake.
        QCoreApplication::processEvents();
        QVERIFY(!QSettings().contains("idioma"_q));
        QVERIFY(!Idioma::shared().cambioPendiente());

        picker->setCurrentIndex(1);
        Q_EMIT picker->activated(1);
        // Waits for the old picker to be deleted, since the rebuild can't destroy the sender while
        // its signal is still running. The window v itself stays and only its content is replaced.
        QTRY_VERIFY(!picker);
        QCOMPARE(QSettings().value("idioma"_q).toString(), "en"_q);
        auto* nueva = v->findChild<VistaAjustes*>();
        QVERIFY(nueva);
        QCOMPARE(nueva->pestanas()->tabText(0), "Account"_q);
        QCOMPARE(v->windowTitle(), "Settings"_q);
        // The language names read the same in both languages.
        QCOMPARE(v->findChild<QComboBox*>("idioma"_q)->itemText(0), "Español"_q);
        QCOMPARE(v->findChild<QComboBox*>("idioma"_q)->currentData().toString(), "en"_q);
        prueba::captura(*v, "ajustes_cuenta_en.png"_q);
        // The language is shared beyond this window and other tests compare Spanish texts, so it
        // is put back.
        Idioma::shared().setCodigo("es"_q);
    }

    void perfil_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("foto");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<bool>("conFoto");
        // Without a name the line falls back to "Tu cuenta". In the next row the address has no
        // picture behind it: the name must show and the symbol must stay.
        QTest::newRow("sin nada") << "" << "" << "Tu cuenta" << false;
        QTest::newRow("foto que falla") << "Dj Nova" << "/no-hay.png" << "Dj Nova" << false;
        QTest::newRow("nombre y foto") << "Dj Nova" << "/foto.png" << "Dj Nova" << true;
    }
    void perfil()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, foto);
        QFETCH(QString, linea);
        QFETCH(bool, conFoto);
        // This route uses a function so that the answer can carry the image type along with the
        // raw bytes.
        m_servicio.ruta("GET"_q, "/foto.png"_q, [](const PeticionRecibida&) {
            RespuestaFalsa r = RespuestaFalsa::crudo(png());
            r.tipo = "image/png";
            return r;
        });
        QJsonObject yo{{"name"_q, nombre}};
        if (!foto.isEmpty())
            yo.insert("avatar"_q, m_servicio.url(foto).toString());
        m_servicio.ruta("GET"_q, kBase + "/dj/me"_q, RespuestaFalsa::json(yo));
        // The profile route is replaced first because signing in may already ask for it. The view
        // is built after this, with a member inside.
        arrancar(true);
        auto* avatar = control<Avatar>("fotoPerfil"_q);
        // Before the profile arrives the avatar has to show its symbol, which is also what remains
        // when there is no photo.
        QCOMPARE(QString::fromLatin1(avatar->simbolo()), "person.crop.circle.fill"_q);
        QVERIFY(prueba::terminar(Perfil::shared().cargar()));
        QCOMPARE(control<QLabel>("nombrePerfil"_q)->text(), linea);
        // Waits until the photo has been asked for exactly once. Without it, the failing row could
        // pass simply because no request had been made yet.
        if (!foto.isEmpty())
            QTRY_VERIFY(m_servicio.recibidasEn(foto).size() == 1);
        QTRY_COMPARE(avatar->muestraFoto(), conFoto);
        QTRY_COMPARE(avatar->muestraFoto(), conFoto);

        // Signed out, the window left open no longer shows the member who left.
        Cuenta::shared().cerrarSesion();
        // Checked without waiting: the open view has to drop the member's name as soon as
        // cerrarSesion() returns.
        QCOMPARE(control<QLabel>("nombrePerfil"_q)->text(), "Sin sesión"_q);
        QVERIFY(!avatar->muestraFoto());
    }

    // Signed out there is no plan to manage and no session to end: both buttons wait for a member.
    void planYSalida()
    {
        QVERIFY(!control<QPushButton>("cerrarSesion"_q)->isEnabled());
        QVERIFY(!control<QPushButton>("administrarPlan"_q)->isEnabled());
        // mouseClick sends real mouse events, which a disabled button ignores, so the fake desktop
        // must not have been asked to open an address.
        QTest::mouseClick(control<QPushButton>("administrarPlan"_q), Qt::LeftButton);
        QVERIFY(m_escritorio->abiertas.isEmpty());

        arrancar(true);
        auto* plan = control<QPushButton>("administrarPlan"_q);
        QVERIFY(plan->isEnabled());
        QTest::mouseClick(plan, Qt::LeftButton);
        // Comparing the whole list also proves that one click opens one address and no more.
        QCOMPARE(m_escritorio->abiertas, QList<QUrl>{m_servicio.url("/my-account/"_q)});
        auto* salir = control<QPushButton>("cerrarSesion"_q);
        QVERIFY(salir->isEnabled());
        salir->click();
        // The session ends locally at once and both buttons follow without a rebuild. The server
        // is told separately, which is why only the request at the end is waited for.
        QVERIFY(!Cuenta::shared().dentro());
        QVERIFY(!salir->isEnabled());
        QVERIFY(!plan->isEnabled());
        QTRY_COMPARE(m_servicio.recibidasEn(kBase + "/vdj/salir"_q).size(), 1);
    }

    // --- Downloads and sound -----------------------------------------------------------------------

    void carpetasPorElPanel()
    {
        // Sets what the fake panel will answer the next time a button opens it. It keeps giving
        // that answer until it is changed.
        m_paneles->respuesta = m_hogar->en("Musica"_q);
        control<QPushButton>("cambiarBase"_q)->click();
        QCOMPARE(QSettings().value("carpetaBase"_q).toString(), m_hogar->en("Musica"_q));
        QCOMPARE(muestra(control("carpetaBase"_q)), QVariant(m_hogar->en("Musica"_q)));

        vista().setTab("descargas"_q);
        // isVisibleTo() asks whether the widget would show if the view does. The tab still has to
        // be in front, because a hidden page counts as a hidden parent.
        QVERIFY(!control("comoAntes"_q)->isVisibleTo(&vista()));
        m_paneles->respuesta = m_hogar->en("Karaokes"_q);
        control<QPushButton>("cambiarKaraoke"_q)->click();
        QCOMPARE(muestra(control("carpetaKaraoke"_q)), QVariant(m_hogar->en("Karaokes"_q)));
        QVERIFY(control("comoAntes"_q)->isVisibleTo(&vista()));
        control<QPushButton>("comoAntes"_q)->click();
        // Going back stores an empty path, which stands for "inside the main folder", and the
        // button hides because there is nothing left to undo.
        QCOMPARE(QSettings().value("carpetaKaraoke"_q).toString(), QString());
        QVERIFY(!control("comoAntes"_q)->isVisibleTo(&vista()));

        // Cancelling changes nothing.
        m_paneles->respuesta.reset();
        // With no answer set, the panel behaves as if it had been cancelled; the folder chosen
        // earlier has to stay.
        control<QPushButton>("cambiarBase"_q)->click();
        QCOMPARE(QSettings().value("carpetaBase"_q).toString(), m_hogar->en("Musica"_q));
    }

    // The rows follow the download manager live; "Vaciar" needs something to empty, and empties
    // it without the window waiting for the disk.
    void cacheEnVivo()
    {
        // A listening cache of one track, as an earlier run left it.
        const Tema t = prueba::tema(Origen::pool, "7"_q, "Siete"_q, "Ana"_q);
        const QString escuchar = rutas::caches() + "/Vireluna/escuchar"_q;
        const QString archivo = escuchar + u'/' + Descargas::carpetaDeClave(t.clave()) + u'/' + t.nombreArchivo();
        // The file sits where the download manager looks for it: a folder derived from the track's
        // key, then the track's own file name. Its 1500 bytes match the size noted in the index
        // entry.
        prueba::escribir(archivo, QByteArray(1500, 'x'));
        const QJsonObject entrada{{"ruta"_q, archivo},
                                  {"uso"_q, m_reloj->ahora().toMSecsSinceEpoch() / 1000.0},
                                  {"bytes"_q, 1500},
                                  {"tema"_q, t.toJson()}};
        prueba::escribir(escuchar + "/indice.json"_q, QJsonDocument(QJsonObject{{t.clave(), entrada}}).toJson());
        // The program from init() started before these files existed. A new one has to be wired so
        // that it reads the index.
        arrancar(false);
        Descargas& dl = Descargas::shared();
        // The index is read in the background, so the counts are not final until this wait ends.
        QVERIFY(prueba::terminar(dl.esperarCarga()));
        QCOMPARE(dl.cacheEscuchar().size(), 1);

        QCOMPARE(control<QLabel>("ocupaDescargas"_q)->text(), formatoBytes(0) + " · 0 temas"_q);
        QCOMPARE(control<QLabel>("ocupaCache"_q)->text(), formatoBytes(1500) + " · 1 canciones"_q);
        auto* vaciar = control<QPushButton>("vaciar"_q);
        QVERIFY(vaciar->isEnabled());
        vaciar->click();
        // The totals drop to zero as soon as the click returns, before the disk work has to be
        // finished.
        QCOMPARE(control<QLabel>("ocupaCache"_q)->text(), formatoBytes(0) + " · 0 canciones"_q);
        QVERIFY(!vaciar->isEnabled());
        // The file must be gone from its place at once, even if the deletion itself is still going
        // on.
        QVERIFY(!QFileInfo::exists(archivo));
        // Lets the deletion in the background end before the temporary home is removed.
        QTRY_COMPARE(dl.borrandoAhora(), 0);
    }

    // "Suena por" asks the system each time the tab is built; a chosen device that is gone is shown
    // as missing, never as the system output.
    void salidas()
    {
        const QList<Salida> hay = PreEscucha::salidas();
        // The test run's own output device (a null sink) is there to be chosen.
        QVERIFY(!hay.isEmpty());
        auto* c = control<QComboBox>("suenaPor"_q);
        // The system's output takes the first place, so device i of the list is item i + 1 of the
        // picker.
        QCOMPARE(c->count(), hay.size() + 1);
        QCOMPARE(c->itemText(0), "La salida del sistema"_q);
        for (int i = 0; i < hay.size(); ++i) {
            QCOMPARE(c->itemData(i + 1).toString(), hay.at(i).uid);
            QCOMPARE(c->itemText(i + 1), hay.at(i).nombre);
        }
        poner(c, hay.first().uid);
        QCOMPARE(QSettings().value("preescuchaSalida"_q).toString(), hay.first().uid);
        // The choice has to reach the running player as well as the settings, with no restart
        // between them.
        QCOMPARE(PreEscucha::shared().salida(), hay.first().uid);

        // An id that no device has, written behind the view's back. After the restart the picker
        // keeps it as its current data, so looking at the tab doesn't change the stored choice.
        QSettings().setValue("preescuchaSalida"_q, "ya-no-esta"_q);
        reiniciar();
        c = control<QComboBox>("suenaPor"_q);
        QCOMPARE(c->currentData().toString(), "ya-no-esta"_q);
        QCOMPARE(c->currentText(), "ya-no-esta (no está conectada)"_q);
        QVERIFY(c->currentIndex() != 0);
    }

    // --- VirtualDJ ---------------------------------------------------------------------------------

    void avanzadoYBiblioteca()
    {
        vista().setTab("vdj"_q);
        QVERIFY(!control("bibliotecas"_q)->isVisibleTo(&vista()));
        QVERIFY(!control("acople"_q)->isVisibleTo(&vista()));
        control<QCheckBox>("verAvanzado"_q)->click();
        QVERIFY(control("bibliotecas"_q)->isVisibleTo(&vista()));
        QVERIFY(control("acople"_q)->isVisibleTo(&vista()));
        // Opening the advanced part must not reveal this button, since no extra folder has been
        // set yet.
        QVERIFY(!control("quitarExtra"_q)->isVisibleTo(&vista()));

        // The folder is changed through the library's own object, not through the window, so the
        // row has to follow changes made elsewhere.
        MiVirtualDJ::shared().setCarpetaExtra(m_hogar->en("VDJ"_q));
        QCOMPARE(muestra(control("carpetaExtra"_q)), QVariant(m_hogar->en("VDJ"_q)));
        QVERIFY(control("quitarExtra"_q)->isVisibleTo(&vista()));
        control<QPushButton>("quitarExtra"_q)->click();
        // Removing the folder leaves the key present with an empty value; it isn't erased. Both
        // checks are needed, as a missing key would also read as empty.
        QVERIFY(QSettings().contains("vdj.carpeta"_q));
        QCOMPARE(QSettings().value("vdj.carpeta"_q).toString(), QString());
        QCOMPARE(muestra(control("carpetaExtra"_q)), QVariant("Ninguna (solo las automáticas)"_q));

        // The booth plugin's manager has not looked yet (nothing was launched here): VirtualDJ counts
        // as missing. Once it finds VirtualDJ the folders can be chosen, with the tab still open.
        QVERIFY(!control<QPushButton>("escogerCarpetas"_q)->isEnabled());
        // Creates a VirtualDJ home in the test's documents folder, so the next look finds
        // VirtualDJ there but not the plugin, which is the state "falta".
        prueba::casaVDJ(rutas::documentos() + "/VirtualDJ"_q);
        QVERIFY(prueba::terminar(PluginVDJ::shared().revisar()));
        QCOMPARE(PluginVDJ::shared().estado(), PluginVDJ::Estado::falta);
        QVERIFY(control<QPushButton>("escogerCarpetas"_q)->isEnabled());
        QCOMPARE(control<QLabel>("resumenCarpetas"_q)->text(), CarpetasVDJ::shared().resumen());
        // The plugins' part lends its log.
        QVERIFY(control<QPushButton>("verRegistro"_q)->isEnabled());
    }

    // "Escoger…" waits only for a VirtualDJ known to be missing.
    void escogerCarpetasSegunElPlugin_data()
    {
        // The state travels as an int, which QtTest can store without registering the enum, and
        // the test casts it back.
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("activo");
        QTest::newRow("sin VirtualDJ") << int(PluginCarpetasVDJ::Estado::sinVDJ) << false;
        QTest::newRow("falta") << int(PluginCarpetasVDJ::Estado::falta) << true;
        QTest::newRow("viejo") << int(PluginCarpetasVDJ::Estado::viejo) << true;
        QTest::newRow("al día") << int(PluginCarpetasVDJ::Estado::alDia) << true;
    }
    void escogerCarpetasSegunElPlugin()
    {
        QFETCH(int, estado);
        QFETCH(bool, activo);
        // The smallest plugin that the interface allows: only estado() matters, and the two
        // version queries answer that they know nothing.
        struct Plugin final : PluginCarpetasVDJ
        {
            Estado e;
            Estado estado() const override { return e; }
            std::optional<QString> corriendo() const override { return std::nullopt; }
            std::optional<QString> enDisco() const override { return std::nullopt; }
            void anotar(const QString&) override {}
        } plugin;
        plugin.e = static_cast<PluginCarpetasVDJ::Estado>(estado);
        // Connected before control() builds the view, so the button is created with this state
        // already in place.
        CarpetasVDJ::shared().plugin.conectar(&plugin);
        QCOMPARE(control<QPushButton>("escogerCarpetas"_q)->isEnabled(), activo);
        // The view goes before the hook is emptied, and the hook is emptied before the local
        // plugin goes out of scope, so neither keeps a pointer to it.
        m_vista.reset();
        CarpetasVDJ::shared().plugin.conectar(nullptr);
    }

    // A library read shows as one row with its count, and can be forgotten.
    void fuentesDeLaBiblioteca()
    {
        const QString raiz = m_hogar->en("Disco"_q);
        // Creates a small library on the fake disk. An empty result means it couldn't be made, and
        // the rest would have nothing to read.
        QVERIFY(!prueba::bibliotecaDePrueba(raiz).isEmpty());
        // The index the launch would open, on disks that are all mounted.
        MontajesFalsos montajes(QStringList{"/"_q});
        MiVirtualDJ::usarBiblioteca(BibliotecaVDJ::abrir(MiVirtualDJ::archivoCache()));
        // The library rows belong to the advanced part, so it has to be open before they can be
        // looked at or photographed.
        vista().setAvanzado(true);
        MiVirtualDJ& mvdj = MiVirtualDJ::shared();
        mvdj.setCarpetaExtra(raiz);
        // Setting the folder starts a reading that ends later, so the first source has to be
        // waited for.
        QTRY_VERIFY(!mvdj.fuentes().isEmpty());
        // Taken as a copy because its file name is still needed after the source has been
        // forgotten and has left the list.
        const EstadoFuenteVDJ f = mvdj.fuentes().first();
        QVERIFY(f.pistas > 0);
        QLabel* pistas = nullptr;
        // Each row's count label is named "pistas:" plus the library's file, which tells one
        // source's row from another's.
        QTRY_VERIFY((pistas = vista().findChild<QLabel*>("pistas:"_q + f.archivo)) != nullptr);
        // QLocale groups the digits as the window does, and the suffix depends on whether the disk
        // is connected, so the expected text is built from the source itself.
        QCOMPARE(pistas->text(), QLocale().toString(f.pistas) + (f.conectada ? " pistas"_q : " pistas · disco desconectado"_q));
        vista().setTab("vdj"_q);
        qobject_cast<QScrollArea*>(vista().pestanas()->currentWidget())->ensureWidgetVisible(pistas);
        prueba::captura(vista(), "ajustes_vdj_fuentes.png"_q);

        // Several rows may have a button with this name, so it is searched for inside the label's
        // own row. value(0) gives null instead of failing when there is none.
        auto* olvidar = qobject_cast<QPushButton*>(pistas->parentWidget()->findChildren<QPushButton*>("olvidar"_q).value(0));
        QVERIFY(olvidar);
        olvidar->click();
        QTRY_VERIFY(mvdj.fuentes().isEmpty());
        QTRY_VERIFY(!vista().findChild<QLabel*>("pistas:"_q + f.archivo));
        m_vista.reset();
        // A refresh may still be using the library, so it has to end before the library is taken
        // away in the next line.
        QTRY_VERIFY(!mvdj.refrescando());
        MiVirtualDJ::usarBiblioteca(nullptr);
    }

    void version_data()
    {
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QString>("muestra");
        QTest::newRow("con versión") << "2.4.1" << "2.4.1";
        // Here the field is removed from the program's information altogether, and the version has
        // to read "0" instead of an empty text.
        QTest::newRow("sin versión") << QString() << "0";
    }
    void version()
    {
        QFETCH(QString, guardada);
        QFETCH(QString, muestra);
        // The information is shared by the whole process, so a copy is kept and put back at the
        // end of the test.
        const QJsonObject antes = informacion::datos();
        QJsonObject info = antes;
        info.remove("CFBundleShortVersionString"_q);
        if (!guardada.isNull())
            info.insert("CFBundleShortVersionString"_q, guardada);
        informacion::sustituir(info);
        QCOMPARE(VistaAjustes::versionActual(), muestra);
        QCOMPARE(control<QLabel>("version"_q)->text(), "Versión "_q + muestra);
        informacion::sustituir(antes);
    }

    void peticionesOlvidaYRedibuja()
    {
        PeticionesFalsas peticiones;
        VecinosAjustes::shared().peticiones.conectar(&peticiones);
        auto* s = control<QCheckBox>("vdjPeticiones"_q);
        // Two clicks bring the switch back to on. Each one has to ask for a redraw, and "true" has
        // to be stored explicitly although it equals the default.
        s->click();
        s->click();
        QCOMPARE(peticiones.redibujadas, 2);
        QCOMPARE(QSettings().value("vdj.peticiones"_q).toString(), "true"_q);
        // The view is destroyed first so that it can't reach the local fake through the hook once
        // the test is over.
        m_vista.reset();
        VecinosAjustes::shared().peticiones.conectar(nullptr);
    }

    // --- Screen ------------------------------------------------------------------------------------

    void pantallaSuenaVDJLaSigueAlMomento()
    {
        SuenaEnVDJ suena;
        int pintadas = 0;
        suena.resize(400, 300);
        suena.show();
        QVERIFY(QTest::qWaitForWindowExposed(&suena));
        // Lets the paints caused by showing the window go by. The counter is installed afterwards,
        // so that those aren't taken for a reaction to the switch.
        QTest::qWait(50);
        struct Contar : QObject
        {
            int* n;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    ++*n;
                // Returning false passes the event on, so the widget still paints normally while
                // it is being counted.
                return false;
            }
        } contar;
        contar.n = &pintadas;
        suena.installEventFilter(&contar);
        control<QCheckBox>("suenaVDJ"_q)->click();
        // Nothing else in the test touches the widget, so a paint after the click shows that it
        // follows the preference by itself.
        QTRY_VERIFY(pintadas > 0);
        QCOMPARE(QSettings().value("pantallaSuenaVDJ"_q).toString(), "false"_q);
    }

    // The help tab says what this copy does with a new version.
    void notaDeActualizaciones_data()
    {
        QTest::addColumn<QString>("seActualiza");
        QTest::addColumn<QString>("nota");
        QTest::newRow("paquete o desarrollo")
            << "no"_q
            << "Te avisa cuando hay versión nueva. Esta copia no se cambia sola: ponla con el paquete de tu sistema o desde la página de descarga."_q;
        QTest::newRow("hecha para cambiarse sola")
            << "si"_q << "Se baja sola, sin cortar lo que suena, y se pone al cerrar la app o al reiniciar desde el aviso."_q;
    }
    void notaDeActualizaciones()
    {
        QFETCH(QString, seActualiza);
        QFETCH(QString, nota);
        const QJsonObject antes = informacion::datos();
        QJsonObject info = antes;
        info.insert("VRLNSeActualizaSolo"_q, seActualiza);
        informacion::sustituir(info);
        // Drops any view built before, so the note is chosen from the replaced information.
        m_vista.reset();
        QStringList textos;
        for (const QLabel* l : vista().findChildren<QLabel*>())
            textos << l->text();
        // Restored before the check, because a failing QVERIFY leaves the slot at once and would
        // skip it. The texts were already copied, so the check doesn't need the replaced
        // information.
        informacion::sustituir(antes);
        QVERIFY(textos.contains(nota));
    }

    void ganchosDeLoQueVendra()
    {
        // The updates' part is built: without its neighbours the check is disabled too; karaoke mode
        // already lends its switch, voice and screen logo in the program: taken away here.
        Comandos::shared().actualizaciones.conectar(nullptr);
        VecinosAjustes::shared().revision.conectar(nullptr);
        VecinosAjustes::shared().karaoke.conectar(nullptr);
        VecinosAjustes::shared().voz.conectar(nullptr);
        VecinosAjustes::shared().logo.conectar(nullptr);
        // The reports and the uninstaller lend the window their sheets in the program: taken away too.
        VecinosVentana::shared().hojaInforme.conectar(nullptr);
        VecinosVentana::shared().hojaComentarios.conectar(nullptr);
        VecinosVentana::shared().hojaDesinstalar.conectar(nullptr);
        // The view is built anew so that it starts with the hooks empty.
        m_vista.reset();
        // Without their parts: disabled, or absent.
        QVERIFY(!control("modoKaraoke"_q)->isEnabled());
        QVERIFY(!control("escogerLogo"_q)->isEnabled());
        QVERIFY(!control("buscarActualizaciones"_q)->isEnabled());
        QVERIFY(!control("enviarInforme"_q)->isEnabled());
        QVERIFY(!control("enviarComentarios"_q)->isEnabled());
        QVERIFY(!control("desinstalar"_q)->isEnabled());
        // Uses findChild directly because the absence is expected here; control() would write a
        // warning about it.
        QVERIFY(!vista().findChild<QWidget*>("probarVoz"_q));
        QVERIFY(!vista().findChild<QWidget*>("lineaVoz"_q));
        QCOMPARE(control<QLineEdit>("vozTexto"_q)->placeholderText(), "Próximo en cantar: {nombre}, con {cancion}"_q);

        // With them: the karaoke mode stores its own key; the voice speaks the sentence; the
        // update check follows the updater.
        KaraokeFalso karaoke;
        // These fakes live on the stack of this slot, so each hook they are lent to has to be
        // emptied before the slot returns.
        VozFalsa voz;
        RevisionFalsa revision;
        ActualizacionesFalsas actualizaciones;
        LogoFalso logo;
        VecinosAjustes::shared().logo.conectar(&logo);
        VecinosAjustes::shared().karaoke.conectar(&karaoke);
        VecinosAjustes::shared().voz.conectar(&voz);
        VecinosAjustes::shared().revision.conectar(&revision);
        Comandos::shared().actualizaciones.conectar(&actualizaciones);
        // Built again now that the hooks are full, as the voice controls were absent from the
        // previous view.
        m_vista.reset();
        auto* modo = control<QCheckBox>("modoKaraoke"_q);
        QVERIFY(modo->isEnabled());
        modo->click();
        QVERIFY(karaoke.m_activo);
        QCOMPARE(QSettings().value("pantallaKaraoke"_q).toString(), "true"_q);
        QCOMPARE(control<QLabel>("lineaVoz"_q)->text(), "Voz: Mónica (español). Usa {nombre} y {cancion}."_q);
        // With the field still empty, the built-in sentence is spoken with the sample names
        // "Lucía" and "La Bamba".
        control<QPushButton>("probarVoz"_q)->click();
        // Typed into the empty field and tried at once. The repeated mark shows that each {nombre}
        // is replaced, not just the first.
        poner(control("vozTexto"_q), "{nombre} y {nombre}: {cancion}"_q);
        control<QPushButton>("probarVoz"_q)->click();
        QCOMPARE(voz.dichas, (QStringList{"Próximo en cantar: Lucía, con La Bamba"_q, "Lucía y Lucía: La Bamba"_q}));
        auto* buscar = control<QPushButton>("buscarActualizaciones"_q);
        QVERIFY(buscar->isEnabled());
        buscar->click();
        QCOMPARE(actualizaciones.buscadas, 1);
        // The fake's notice arrives within this call, so the button's text and state can be
        // compared without waiting.
        revision.poner(true);
        QCOMPARE(buscar->text(), "Revisando…"_q);
        QVERIFY(!buscar->isEnabled());
        revision.poner(false);
        QCOMPARE(buscar->text(), "Buscar actualizaciones"_q);
        QVERIFY(buscar->isEnabled());
        // The logo row asks the screen's part and shows the file it stored.
        auto* escoger = control<QPushButton>("escogerLogo"_q);
        QVERIFY(escoger->isEnabled());
        escoger->click();
        QCOMPARE(logo.escogidos, 1);
        // The fake stored "/fotos/logo.png", while the row's tooltip gives only the file name. The
        // label is fetched on every attempt, in case the row is rebuilt in between.
        QTRY_COMPARE(vista().findChild<QLabel*>("logo"_q)->toolTip(), "logo.png"_q);
        control<QPushButton>("quitarLogo"_q)->click();
        QTRY_COMPARE(vista().findChild<QLabel*>("logo"_q)->toolTip(), "Sin logo (pantalla negra)"_q);
        m_vista.reset();
        VecinosAjustes::shared().logo.conectar(nullptr);
        VecinosAjustes::shared().karaoke.conectar(nullptr);
        VecinosAjustes::shared().voz.conectar(nullptr);
        VecinosAjustes::shared().revision.conectar(nullptr);
        Comandos::shared().actualizaciones.conectar(nullptr);
    }

    void voz_data()
    {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("dicha");
        QTest::newRow("la de siempre") << "Próximo en cantar: {nombre}, con {cancion}" << "Próximo en cantar: Ana, con Uno";
        QTest::newRow("sin marcas") << "¡Siguiente!" << "¡Siguiente!";
        QTest::newRow("dos nombres") << "{nombre}, {nombre}" << "Ana, Ana";
        // The marks are case-sensitive: "{Nombre}" isn't recognised and stays in the sentence as
        // it was typed.
        QTest::newRow("mayúsculas no") << "{Nombre} {cancion}" << "{Nombre} Uno";
    }
    void voz()
    {
        QFETCH(QString, plantilla);
        QFETCH(QString, dicha);
        QCOMPARE(vozKaraoke::llenar(plantilla, "Ana"_q, "Uno"_q), dicha);
        // An emptied field brings the built-in sentence back.
        Preferencias::shared().fijar(claves::karaokeVozTexto, plantilla);
        // Reads the sentence back through the function that applies the fallback, so a stored text
        // is shown to win over the built-in one.
        QCOMPARE(vozKaraoke::plantilla(Preferencias::shared()), plantilla);
        Preferencias::shared().fijar(claves::karaokeVozTexto, QString());
        QCOMPARE(vozKaraoke::plantilla(Preferencias::shared()), "Próximo en cantar: {nombre}, con {cancion}"_q);
    }

    // --- Handing over to the main window -----------------------------------------------------------

    void abrirEnPrincipal_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<bool>("conVentana");
        QTest::newRow("mis descargas") << "verMisDescargas" << true;
        QTest::newRow("mis descargas sin ventana") << "verMisDescargas" << false;
        QTest::newRow("informe") << "enviarInforme" << false;
        QTest::newRow("comentarios") << "enviarComentarios" << false;
        QTest::newRow("desinstalar") << "desinstalar" << false;
    }
    void abrirEnPrincipal()
    {
        QFETCH(QString, boton);
        QFETCH(bool, conVentana);
        // The buttons for these sheets are disabled while their hooks are empty, so all three are
        // connected whichever row is running.
        HojaFalsa informe, comentarios, desinstalar;
        VecinosVentana& vv = VecinosVentana::shared();
        vv.hojaInforme.conectar(&informe);
        vv.hojaComentarios.conectar(&comentarios);
        vv.hojaDesinstalar.conectar(&desinstalar);
        std::unique_ptr<plataforma::InstanciaUnica> instancia;
        if (conVentana) {
            // The process number keeps the instance's name apart from those of other test
            // processes running at the same time.
            instancia = std::make_unique<plataforma::InstanciaUnica>("vireluna-ajustes-"_q
                                                                     + QString::number(QCoreApplication::applicationPid()));
            cableado::lanzar(*m_programa, *instancia);
            QTRY_VERIFY(Programa::de<Vireluna>().ventanaPrincipal());
            // Hidden on purpose, so that being visible later can only come from the button.
            Programa::de<Vireluna>().ventanaPrincipal()->hide();
        }
        Comandos::shared().ajustes->abrirAjustes();
        QPointer<QWidget> ventana = VentanaAjustes::shared().ventana();
        Navegacion& nav = Navegacion::shared();
        // Tells whether the button's own effect has reached the navigation: a section for the
        // downloads, and a flag of its own for each of the sheets.
        const auto hecho = [&] {
            if (boton == "verMisDescargas"_q)
                return nav.seccion() == Seccion::de(Seccion::Caso::descargas);
            if (boton == "enviarInforme"_q)
                return nav.informando();
            if (boton == "enviarComentarios"_q)
                return nav.comentando();
            return nav.desinstalando();
        };
        auto* b = ventana->findChild<QPushButton*>(boton);
        QVERIFY(b->isEnabled());
        b->click();
        // The settings window closes first. The QPointer shows that it is really gone before the
        // delayed step is examined.
        QTRY_VERIFY(!ventana);
        if (conVentana)
            QVERIFY(Programa::de<Vireluna>().ventanaPrincipal()->isVisible());
        // The hand-over waits 200 ms by the fake clock: after 199 nothing may have happened, and
        // one more has to trigger it. No real time passes.
        m_reloj->avanzar(199ms);
        QVERIFY(!hecho());
        m_reloj->avanzar(1ms);
        QVERIFY(hecho());
        // Puts the navigation flags back and then empties the hooks, so the local sheets aren't
        // referred to once the slot ends.
        nav.setInformando(false);
        nav.setComentando(false);
        nav.setDesinstalando(false);
        vv.hojaInforme.conectar(nullptr);
        vv.hojaComentarios.conectar(nullptr);
        vv.hojaDesinstalar.conectar(nullptr);
    }

    // --- Pictures ----------------------------------------------------------------------------------

    void capturas_data()
    {
        QTest::addColumn<bool>("dentro");
        QTest::addColumn<bool>("conValores");
        QTest::newRow("fuera") << false << false;
        QTest::newRow("dentro con valores") << true << true;
    }
    void capturas()
    {
        QFETCH(bool, dentro);
        QFETCH(bool, conValores);
        if (conValores) {
            // Values far from the defaults, to see how the layout copes: a long path, a fade of 0,
            // and a maximum of 30 that lies outside today's range. They are written before
            // arrancar() so that the program starts with them.
            QSettings s;
            s.setValue("carpetaKaraoke"_q, "/media/dj/Karaokes de toda la vida/2024"_q);
            s.setValue("fundido"_q, 0.0);
            s.setValue("cacheTopeGB"_q, 20.0);
            s.setValue("calidadVideo"_q, 1080);
            s.setValue("pantallaQR"_q, false);
            s.setValue("pantallaLogo"_q, "/home/dj/Imágenes/logo-del-bar.png"_q);
            s.setValue("karaokeVozTexto"_q, "¡Arriba {nombre}! Te toca {cancion}"_q);
            s.setValue("acopleMaxDif"_q, 30.0);
            s.setValue("vdj.carpeta"_q, "/media/dj/USB/VirtualDJ"_q);
            s.setValue("informesAuto"_q, false);
        }
        m_servicio.ruta("GET"_q, kBase + "/dj/me"_q, RespuestaFalsa::json({{"name"_q, "Dj Nova"_q}}));
        arrancar(dentro);
        if (dentro)
            QVERIFY(prueba::terminar(Perfil::shared().cargar()));
        if (conValores)
            vista().setAvanzado(true);
        // Keeps the two sets of pictures apart, for instance ajustes_vdj_defecto.png and
        // ajustes_vdj_valores.png.
        const QString sufijo = conValores ? "_valores"_q : "_defecto"_q;
        for (const QString& t : VistaAjustes::tabs()) {
            vista().setTab(t);
            prueba::captura(vista(), "ajustes_"_q + t + sufijo + ".png"_q);
            if (t == "vdj"_q && conValores) {
                auto* area = qobject_cast<QScrollArea*>(vista().pestanas()->currentWidget());
                // The advanced part may lie below what the scroll area shows, so it is scrolled
                // into view for a second picture of the same tab.
                area->ensureWidgetVisible(control("acople"_q));
                prueba::captura(vista(), "ajustes_vdj_avanzado.png"_q);
            }
        }
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included after it;
// without that its meta-object, which QtTest uses to find the slots, would not be defined.
VRLN_TEST_MAIN(TstVistaAjustes)
#include "tst_vistaajustes.moc"
