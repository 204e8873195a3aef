/*
 * Drives the requests screen by clicking its widgets while a fake web service answers, and checks
 * both what is drawn and what is posted. The usual path is to build a night as JSON, let noche()
 * hand it to the model and to the fake service and redraw, find widgets by object name, click, and
 * compare the actions the service received. One server runs for the whole program, but init()
 * makes the home, the service's state, the bench and the neighbours anew around each test, and
 * cleanup() takes them down once no request is in flight. A redraw replaces widgets, so tests look
 * them up again by name after a change. Answers arrive through the event loop, which is why
 * results are awaited with the QTRY macros, and retener holds answers back so the moment before
 * them can be examined.
 */
#include "app/claves.h"
#include "banco_peticiones.h"
#include "leer_qr.h"
#include "requests/vistas/avisoath.h"
#include "requests/vistas/filapeticion.h"
#include "requests/vistas/listapeticiones.h"
#include "requests/vistas/vecinospeticiones.h"
#include "requests/vistas/vistaconfigpeticiones.h"
#include "requests/vistas/vistapeticiones.h"
#include "requests/vistas/vistaqr.h"
#include "support/captura.h"
#include "support/dialogos_abiertos.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/servicio_peticiones.h"
#include "support/solapes.h"
#include "ui/instalar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

using SP = ServicioPeticionesFalso;

// Literals here carry accents, emoji and typographic quotes, so they are decoded as UTF-8
// explicitly; a Latin-1 conversion would garble both the expected texts and the names looked up.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// Seconds since the epoch of today at this local time.
qint64 alas(int h, int m)
{
    // The date is read at each call and the time is local, so the result depends on the machine's
    // time zone. The expected texts are built from a QTime in that same local time, and therefore
    // agree wherever the test runs.
    return QDateTime(QDate::currentDate(), QTime(h, m)).toSecsSinceEpoch();
}

// Takes the configuration by value and returns the changed copy, so calls can be nested inside a
// night's construction. An empty string for a channel is still inserted, and stands for a channel
// that is not set: with both empty, the tips section is expected to stay away.
QJsonObject conPropinas(QJsonObject config, const char* paypal, const char* ath)
{
    // Tips are turned on whatever the two channels hold, so a row that passes two empty strings
    // tests the lack of a channel and not the switch.
    config.insert(s("propinas"), true);
    config.insert(s("paypal"), s(paypal));
    config.insert(s("ath"), s(ath));
    return config;
}

// The DJ card as its part will lend it: a plain sheet.
class TarjetaFalsa final : public Hoja
{
public:
    // How many sheets were made, so a test can tell that one click opened exactly one.
    int hechas = 0;
    // The sheet is owned by the parent it is given. hojas() later finds it by its object name
    // among the screen's children, so the name set here and the parent passed in both matter.
    QDialog* crear(QWidget* padre) override
    {
        ++hechas;
        auto* d = new QDialog(padre);
        d->setObjectName(s("tarjetaFalsa"));
        return d;
    }
};

} // namespace

// The requests screen against the fake service: the header's switch, status lines, address and QR;
// tonight's row with its override buttons; the tips with their ATH confirmation; the singer on stage
// through a stand-in karaoke mode; the working sections, their texts and bulk actions; the
// confirmation that empties the night; the poll of each showing; and screenshots of four nights.
class TstVistaPeticiones : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Held by pointer, as are the service, the bench and the neighbours below, so that init() can
    // replace them for each test and cleanup() can destroy them in a chosen order.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<SP> m_web;
    std::unique_ptr<BancoPeticiones> m_b;
    // Held by value, so its address stays the same for the whole run. That is what lets the model
    // keep a pointer to it during a test; init() resets its contents by assignment, and cleanup()
    // disconnects it.
    KaraokeFalso m_karaoke;
    std::unique_ptr<VecinosPeticiones> m_vecinos;

    // Usable only between init() and cleanup(), since outside them the bench pointer is null.
    Peticiones& pet() { return m_b->pet; }
    // Returns a new screen, not yet shown. It is built on references into the bench and the
    // neighbours, so it has to be destroyed before cleanup() resets those; a local unique_ptr in
    // the test does that by itself.
    std::unique_ptr<VistaPeticiones> vista()
    {
        auto v = std::make_unique<VistaPeticiones>(pet(), m_b->nucleo.preferencias, m_b->nucleo.avisos, m_b->cat,
                                                   ModelosFila{.dl = &m_b->dl}, *m_vecinos);
        // A fixed starting size, so layouts do not depend on the desktop. Tests about scrolling or
        // small windows resize it again before showing it.
        v->resize(900, 900);
        return v;
    }
    // Applies a night and draws the screen from it.
    void noche(VistaPeticiones& v, const QJsonObject& estado)
    {
        // The model comes first, because reconstruir() draws from what the model holds at that
        // moment.
        pet().aplicar(estado);
        // The fake service gets the same night, so an answer made from its state agrees with the
        // model and does not bring back an earlier night.
        m_web->estado = estado;
        // Drawing directly, without waiting for the model's own notice, lets the caller look for
        // widgets on the very next line. Widget pointers taken before this call should be looked
        // up again.
        v.reconstruir();
    }
    // The type is part of the search: a widget with the right name but another class is not found.
    // With the default QWidget the name alone decides, which suits checks that only ask whether
    // something is there.
    template <class W = QWidget>
    static W* de(VistaPeticiones& v, const QString& nombre)
    {
        // The search starts at the page inside the scroll area, and a null result is how tests
        // read that something is not drawn. Dialogs are found from the screen itself instead, with
        // findChild on v.
        return v.widget()->findChild<W*>(nombre);
    }
    // Gives an empty string both for an absent label and for a label without text, so a data row
    // can write QString() for a line that should not appear.
    static QString textoDe(VistaPeticiones& v, const char* nombre)
    {
        auto* l = de<QLabel>(v, s(nombre));
        return l ? l->text() : QString();
    }
    // Collects the names in the order of the object tree, not by position on the screen, so
    // comparisons with a list also fix the order in which the buttons were added. QToolButtons are
    // left out, because findChildren asks for QPushButton.
    static QStringList botonesDe(QWidget* w)
    {
        QStringList r;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            r << b->objectName();
        return r;
    }
    QWidget* panelNoche(VistaPeticiones& v)
    {
        // Several widgets may share the name panel; the dynamic property noche is what singles out
        // tonight's row. An unset property reads as an invalid variant, which toBool() turns into
        // false.
        for (QWidget* w : v.widget()->findChildren<QWidget*>(s("panel")))
            if (w->property("noche").toBool())
                return w;
        // A null result means the row is not drawn, and filaDeLaNoche() relies on that for a
        // closed night without a schedule.
        return nullptr;
    }
    // A busy night: new, queued and played requests of both kinds, a pending ATH tip and a
    // verified one, tonight's row past its closing with names that would not sing, tips by PayPal
    // and ATH, and the DJ's own karaokes.
    static QJsonObject nocheLlena()
    {
        // Six names to go with the no_cantaran figure of 6 below; the two are separate fields of
        // the schedule and have to be kept in step by hand.
        const QStringList seis{s("Ana"), s("Bea"), s("Cris"), s("Dani"), s("Eva"), s("Fer")};
        // The ids matter later: request 5 is the one karaoke in the queue, so it is the one
        // cantaElPrimero() puts on stage, and tip a is the pending ATH tip that
        // enteraEnCadaTamano() also attaches to a request.
        QJsonObject n = SP::noche(
            {SP::peticion(s("1"), s("nueva"), s("musica"), {{s("titulo"), s("Despacito")}, {s("nombre"), s("Luis")}}),
             SP::peticion(s("2"), s("nueva"), s("karaoke"), {{s("cancion"), s("Bamboléo")}, {s("nombre"), s("Ana")}}),
             SP::peticion(s("3"), s("en_cola"), s("musica"), {{s("titulo"), s("Gasolina")}, {s("orden"), 1}}),
             SP::peticion(s("4"), s("en_cola"), s("musica"), {{s("titulo"), s("Vivir mi vida")}, {s("orden"), 2}}),
             SP::peticion(s("5"), s("en_cola"), s("karaoke"), {{s("titulo"), s("La bamba")}, {s("orden"), 3}}),
             SP::peticion(s("6"), s("tocada"), s("musica"), {{s("titulo"), s("Suavemente")}})},
            {SP::propina(s("a"), 20, s("ath"), {{s("ult4"), s("4321")}}),
             SP::propina(s("b"), 5, s("paypal"), {{s("estado"), s("verificada")}, {s("verificada"), 1}, {s("nombre"), s("Mari")}})});
        // The expected end, 23:50, lies 50 minutes after the closing time, 23:00. That gap is what
        // makes the row overrun, and capturas() checks it through the property sePasa.
        n.insert(s("horario"), QJsonObject{{s("fila_seg"), 5400},
                                           {s("fin_ts"), alas(23, 50)},
                                           {s("cierre_ts"), alas(23, 0)},
                                           {s("no_cantaran"), 6},
                                           {s("no_cantaran_nombres"), QJsonArray::fromStringList(seis)}});
        // Karaoke is on and both tip channels are set, so the header's karaoke line and the ATH
        // explanation have what they need to be drawn.
        n.insert(s("config"), conPropinas({{s("karaoke"), true}}, "dj@x.com", "7875550000"));
        // One pending tip, matching tip a above. The figure is given apart from the list, as the
        // service does, so adding another pending tip means changing it too.
        n.insert(s("ath_pendientes"), 1);
        // Only the verified 5 counts towards the night; the 20 by ATH is still waiting to be
        // confirmed.
        n.insert(s("propinas_noche"), 5);
        n.insert(s("disco_firma"), s("f"));
        // Above a thousand on purpose, so the header has to write a number with its digits
        // grouped.
        n.insert(s("disco_n"), 1250);
        return n;
    }
    // Karaoke mode on with the first of the karaoke queue on stage, and the screen drawn again.
    bool cantaElPrimero(VistaPeticiones& v)
    {
        pet().karaoke.conectar(&m_karaoke);
        m_karaoke.encendido = true;
        // The request on stage is a copy of the queue's first, so it carries the same id the
        // screen compares and shows.
        m_karaoke.enEscena = pet().colaKaraoke().first();
        m_karaoke.cantandoAhora = true;
        v.reconstruir();
        // The label with the singer's name stands for the whole block; callers wrap the result in
        // QVERIFY, since a picture without the block would prove nothing.
        return de(v, s("quienCanta")) != nullptr;
    }
    // Returns what the service has received so far for that action, in order of arrival: tests use
    // size() to wait for a request, and first() or last() to read its fields.
    QList<PeticionRecibida> acciones(const char* a) const { return m_web->acciones(s(a)); }

private Q_SLOTS:
    // Started once for all tests, since only the state behind the server has to be new each time.
    // A failure here makes Qt Test skip the rest of the run.
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        // Fills the three pointers with a new home, service state and bench, so settings, recorded
        // actions and prepared answers do not pass from one test to the next.
        QVERIFY(prueba::nuevaNoche(m_servicio, m_hogar, m_web, m_b));
        m_karaoke = KaraokeFalso();
        // New neighbours have nothing connected, which is why the DJ card's button starts out
        // disabled in hojas().
        m_vecinos = std::make_unique<VecinosPeticiones>();
        // The find-a-track sheet's covers come through the program's picture loader.
        partes::interfaz::instalar(m_b->nucleo.programa);
    }
    void cleanup()
    {
        // Stop holding before letting go: were the order reversed, a request arriving in between
        // would be held again and the wait below would not end.
        m_web->retener = false;
        m_servicio.soltarRetenidas();
        // Waits until all four turns are free, that is, until no request is in flight. The objects
        // destroyed next are the ones an answer would still reach.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // Taken out while the bench still exists, since pet() goes through it.
        pet().karaoke.conectar(nullptr);
        // Torn down from the outside in: the neighbours, then the bench that talks to the service,
        // then the service's state, and the home folder last.
        m_vecinos.reset();
        m_b.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // The status line and the karaoke-list line of the header for each state of the page.
    void encabezado_data()
    {
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<qint64>("hasta");
        QTest::addColumn<bool>("karaoke");
        QTest::addColumn<qint64>("discoN");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("disco");
        QTest::addColumn<qint64>("cierre");
        // One closing time for all the rows; the test formats 23:30 itself, so changing this means
        // changing the QTime in encabezado() as well.
        const qint64 h = alas(23, 30);
        // When closed, the status line is this sentence and nothing else.
        const QString cerradas = s("Cerradas: quien abra la dirección ve «El DJ no está recibiendo peticiones ahora».");
        // A closing time and twenty karaokes are given although the page is closed, to show that
        // neither reaches the header in that state.
        QTest::newRow("cerrada") << false << h << true << qint64(20) << cerradas << QString() << qint64(0);
        // The mark %hora is replaced in the test, because the way an hour is written depends on
        // the locale in force at that point.
        QTest::newRow("abierta con hora") << true << h << false << qint64(0)
                                          << s("Abiertas · se cierran solas a las %hora") << QString() << qint64(0);
        QTest::newRow("abierta sin hora") << true << qint64(0) << false << qint64(0) << s("Abiertas · sin hora de cierre")
                                          << QString() << qint64(0);
        // This is the one row where the karaoke line shows: it takes an open page, karaoke on and
        // a list that is not empty. The two rows after it remove karaoke and the list in turn.
        QTest::newRow("cuatro cifras") << true << qint64(0) << true << qint64(1234) << s("Abiertas · sin hora de cierre")
                                       << s("🎤 %n karaokes de tu disco salen primero en la página del público.") << qint64(0);
        QTest::newRow("sin karaoke") << true << qint64(0) << false << qint64(1234) << s("Abiertas · sin hora de cierre")
                                     << QString() << qint64(0);
        QTest::newRow("disco vacío") << true << qint64(0) << true << qint64(0) << s("Abiertas · sin hora de cierre")
                                     << QString() << qint64(0);
        // The night's closing time without one of the page's own: said once, on the night's row.
        QTest::newRow("abierta con cierre de la noche") << true << qint64(0) << false << qint64(0) << s("Abiertas")
                                                        << QString() << alas(7, 43);
        // With both times given, the header states the page's own 23:30 while the night's 7:43
        // stays on its row, so neither hides the other.
        QTest::newRow("hora propia y cierre de la noche")
            << true << h << false << qint64(0) << s("Abiertas · se cierran solas a las %hora") << QString() << alas(7, 43);
    }
    void encabezado()
    {
        QFETCH(bool, abierto);
        QFETCH(qint64, hasta);
        QFETCH(bool, karaoke);
        QFETCH(qint64, discoN);
        QFETCH(QString, estado);
        QFETCH(QString, disco);
        QFETCH(qint64, cierre);
        // In the locale the program set up for the test.
        estado.replace(s("%hora"), QLocale().toString(QTime(23, 30), QLocale::ShortFormat));
        // Turns %n into 1234 in the locale's own form, such as 1,234 in an English one.
        disco.replace(s("%n"), QLocale().toString(qint64(1234)));
        auto v = vista();
        QJsonObject n = SP::noche({}, {}, abierto);
        // Zero means no closing time of the page's own, and it is sent as a number rather than
        // left out.
        n.insert(s("hasta"), hasta);
        n.insert(s("config"), QJsonObject{{s("karaoke"), karaoke}});
        n.insert(s("disco_firma"), s("f"));
        n.insert(s("disco_n"), discoN);
        // Zero means that the row of data has no closing time for the night, and then the schedule
        // is not touched at all.
        if (cierre)
            n.insert(s("horario"), QJsonObject{{s("cierre_ts"), cierre}});
        noche(*v, n);
        // SP::noche received abierto as its third argument, and the switch has to show that same
        // state.
        QCOMPARE(de<QCheckBox>(*v, s("recibir"))->isChecked(), abierto);
        // The label cierre belongs to tonight's row and has to be there exactly when the schedule
        // brought a closing time, also on an open page with its own hour.
        QCOMPARE(de(*v, s("cierre")) != nullptr, cierre != 0);
        QCOMPARE(textoDe(*v, "estado"), estado);
        QCOMPARE(textoDe(*v, "disco"), disco);
        // Guards the comparison above: in a locale without digit grouping the expected text would
        // contain a plain 1234, and the row would no longer show that the number is formatted.
        if (!disco.isEmpty())
            QVERIFY(!disco.contains(s("1234")));
        // The QR of the full address, faded while the page is closed; the short address in the row.
        auto* qr = de<VistaQR>(*v, s("qr"));
        // The pointer is used straight away below, so stop here if the QR is not drawn.
        QVERIFY(qr);
        QCOMPARE(qr->texto(), pet().url());
        // QCOMPARE needs both sides to have the same type, hence the explicit qreal.
        QCOMPARE(qr->lado(), qreal(150));
        // graphicsEffect() is null when no effect is set, so the presence of the effect is itself
        // the test for a closed page; an open page carries none, not one at full opacity.
        auto* tenue = qobject_cast<QGraphicsOpacityEffect*>(qr->graphicsEffect());
        QCOMPARE(tenue != nullptr, !abierto);
        if (tenue)
            QCOMPARE(tenue->opacity(), 0.35);
        QCOMPARE(textoDe(*v, "corta"), s("vrl.example/abc"));
        // No list, no "Vaciar la lista…"; the neighbours' places stay empty.
        QVERIFY(!de(*v, s("vaciarLista")));
        // These two exist even when empty, so neighbours can fill them. isHidden() reads the
        // widget's own flag and works although the screen is not shown in this test, where
        // isVisible() would be false for everything.
        QVERIFY(de(*v, s("selectorVenue"))->isHidden());
        QVERIFY(de(*v, s("controlesKaraoke"))->isHidden());
    }

    // Without an address there is no QR; without a short one, no address row.
    void sinDireccion()
    {
        auto v = vista();
        QJsonObject n = SP::noche({});
        // An empty full address takes away the QR only; the short address still has its row.
        n.insert(s("url"), QString());
        noche(*v, n);
        QVERIFY(!de(*v, s("qr")));
        QCOMPARE(textoDe(*v, "corta"), s("vrl.example/abc"));
        // Built again from nothing, so the full address is back and only the short one is empty.
        n = SP::noche({});
        n.insert(s("corta"), QString());
        noche(*v, n);
        QVERIFY(de(*v, s("qr")));
        QVERIFY(!de(*v, s("corta")));
        // The copy button goes away with the short address's row, although the address it copies
        // is the full one.
        QVERIFY(!de(*v, s("copiar")));
    }

    // The QR drawn on the screen reads back as the page's full address.
    void qrSeLee()
    {
        auto v = vista();
        noche(*v, SP::noche({}));
        // Shown before the grab, so the QR has its final size and is drawn as a user would meet
        // it.
        v->show();
        auto* qr = de<VistaQR>(*v, s("qr"));
        // The drawn pixels are decoded, not the text the widget holds, so colours, margins and
        // scale are tested too. An unreadable picture gives an empty optional, which differs from
        // any address and fails the comparison.
        QCOMPARE(prueba::leerQR(qr->grab().toImage()), std::optional<QString>(pet().url()));
    }

    // The switch moves only with the model: a refused close leaves it on and shows why; while the
    // change is under way it cannot be moved.
    void interruptor()
    {
        auto v = vista();
        noche(*v, SP::noche({}));
        v->show();
        QCheckBox* recibir = de<QCheckBox>(*v, s("recibir"));
        // The refusal is prepared before the click, since the answer is made from these two tables
        // when the request arrives.
        m_web->codigoDe.insert(s("abrir"), 500);
        m_web->cuerpoDe.insert(s("abrir"), QByteArrayLiteral("{\"message\":\"<b>No</b> se pudo\"}"));
        // Holding the answer freezes the moment in which the change is under way, which would
        // otherwise be too short to examine.
        m_web->retener = true;
        recibir->click();
        // A checkbox flips by itself when clicked, so finding it still checked right after the
        // click shows that the screen put it back to the model's state.
        QCOMPARE(recibir->isChecked(), true);
        QTRY_COMPARE(acciones("abrir").size(), 1);
        // The value 0 asks for the page to be closed, so the click was understood as a change from
        // on to off even though the box still looks on.
        QCOMPARE(acciones("abrir").first().campo(s("abierto")), s("0"));
        // Looked up by name on each try, because the redraw that disables the switch may replace
        // the widget clicked above.
        QTRY_VERIFY(!de<QCheckBox>(*v, s("recibir"))->isEnabled());
        m_web->retener = false;
        // Holding is switched off on the line before, so that what follows is answered normally
        // while this call frees the request already waiting.
        m_servicio.soltarRetenidas();
        // The null check comes first because a try may fall in the middle of a redraw, when the
        // switch is not there to be asked.
        QTRY_VERIFY(de<QCheckBox>(*v, s("recibir")) && de<QCheckBox>(*v, s("recibir"))->isEnabled());
        QVERIFY(de<QCheckBox>(*v, s("recibir"))->isChecked());
        QTRY_COMPARE(textoDe(*v, "error"), s("<b>No</b> se pudo"));
        // The message comes from the service and is shown as plain text, so its tags appear as
        // written instead of turning into formatting.
        QCOMPARE(de<QLabel>(*v, s("error"))->textFormat(), Qt::PlainText);
    }

    // "Copiar" and "Abrir" act on the full address while the row shows the short one.
    void direccion()
    {
        // Has to exist before the click on the open button: it records the addresses the program
        // asks the desktop to open, and no browser starts.
        EscritorioFalso escritorio;
        auto v = vista();
        noche(*v, SP::noche({}));
        // Emptied first, so that text left by something else cannot pass for the copy.
        QGuiApplication::clipboard()->clear();
        de<QPushButton>(*v, s("copiar"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), pet().url());
        de<QPushButton>(*v, s("abrir"))->click();
        QCOMPARE(escritorio.abiertas, QList<QUrl>{QUrl(pet().url())});
        // "pantallaQR" follows the switch.
        de<QCheckBox>(*v, s("pantallaQR"))->click();
        // The box starts checked, so a single click has to leave false in the preferences. Reading
        // the stored value, and not the box, shows that the click was saved.
        QCOMPARE(m_b->nucleo.preferencias.valor(claves::pantallaQR), false);
    }

    // "Mi tarjeta" is disabled until the DJ card's part lends its sheet, then opens it; the settings
    // form opens from its button.
    void hojas()
    {
        auto v = vista();
        noche(*v, SP::noche({}));
        v->show();
        // Nothing is connected yet in this test's new neighbours, so there is no sheet the button
        // could open.
        QVERIFY(!de<QPushButton>(*v, s("tarjeta"))->isEnabled());
        TarjetaFalsa tarjeta;
        m_vecinos->tarjeta.conectar(&tarjeta);
        // The button takes its state when it is drawn, so the screen is drawn again after the
        // sheet is lent; a click on the disabled button would do nothing.
        v->reconstruir();
        de<QPushButton>(*v, s("tarjeta"))->click();
        QCOMPARE(tarjeta.hechas, 1);
        // v->tarjeta() tells whether the screen considers the card open; it has to follow the
        // dialog both when it opens and when it closes below.
        QVERIFY(v->tarjeta());
        QDialog* d = v->findChild<QDialog*>(s("tarjetaFalsa"));
        d->reject();
        // Waited for, as the screen may learn of the closing through the event loop.
        QTRY_VERIFY(!v->tarjeta());
        de<QPushButton>(*v, s("configurar"))->click();
        QVERIFY(v->configurando());
        // The form is a child of the screen and not of the page inside it, so it is searched from
        // v.
        v->findChild<VistaConfigPeticiones*>()->reject();
        QTRY_VERIFY(!v->configurando());
    }

    // The settings sheet open while the language changes is made again in the new language over the
    // window, and it is still the screen's open sheet.
    void hojaSigueElIdioma()
    {
        auto v = vista();
        noche(*v, SP::noche({}));
        v->show();
        QTest::mouseClick(de<QPushButton>(*v, s("configurar")), Qt::LeftButton);
        // A QPointer turns null when its widget is destroyed, which is how the test knows that the
        // old sheet really went away and was not just given new texts.
        QPointer<VistaConfigPeticiones> hoja = v->findChild<VistaConfigPeticiones*>();
        QVERIFY(hoja);
        QCOMPARE(hoja->findChild<QPushButton*>(s("guardar"))->text(), s("Guardar"));
        Idioma& idioma = m_b->nucleo.idioma;
        idioma.setCodigo(s("en"));
        // Only after the old sheet is gone can findChild below be trusted to return the new one,
        // since both have the same class.
        QTRY_VERIFY(!hoja);
        hoja = v->findChild<VistaConfigPeticiones*>();
        QVERIFY(hoja);
        QVERIFY(hoja->isVisible());
        // The new sheet has to be registered with the screen as the old one was; otherwise the
        // screen would believe that nothing is open while a form stands over it.
        QVERIFY(v->configurando());
        QCOMPARE(hoja->findChild<QPushButton*>(s("guardar"))->text(), s("Save"));
        // Changed back to Spanish with the sheet open, which shows that the replacement follows
        // the language as the first one did.
        idioma.setCodigo(s("es"));
        QTRY_VERIFY(!hoja);
        hoja = v->findChild<VistaConfigPeticiones*>();
        QVERIFY(hoja);
        QCOMPARE(hoja->findChild<QPushButton*>(s("guardar"))->text(), s("Guardar"));
        hoja->reject();
        QTRY_VERIFY(!v->configurando());

        // So is the question before emptying the night, which still answers for the screen.
        v->preguntarVaciar();
        QPointer<QMessageBox> caja = v->findChild<QMessageBox*>();
        QVERIFY(caja && v->vaciar());
        idioma.setCodigo(s("en"));
        // Runs however the function ends, also when a check below fails and returns early, so the
        // language does not stay in English.
        const auto alFinal = qScopeGuard([&idioma] { idioma.setCodigo(s("es")); });
        QTRY_VERIFY(!caja);
        caja = v->findChild<QMessageBox*>();
        // Three things at once: there is a box, it is on view, and the screen still counts the
        // question as open.
        QVERIFY(caja && caja->isVisible() && v->vaciar());
        QCOMPARE(caja->text(), s("Empty the request list?"));
        // The answer is given in the box made by the language change, not in the original, to show
        // that its buttons are connected too.
        QTest::mouseClick(prueba::botonDe(caja, s("Empty")), Qt::LeftButton);
        QTRY_COMPARE(acciones("limpiar").size(), 1);
        QCOMPARE(acciones("limpiar").last().campo(s("todo")), s("1"));
        QTRY_VERIFY(!v->vaciar());
    }

    // Tonight's row for each schedule: whether it shows, its lines and its override buttons.
    void filaDeLaNoche_data()
    {
        // The columns sinCierre and sePasa are the label for a night without a closing time and
        // the property for an end past it. When hay is false the test returns early and the
        // columns after it are not compared.
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<QJsonObject>("horario");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("nadie");
        QTest::addColumn<QStringList>("botones");
        QTest::addColumn<bool>("sinCierre");
        QTest::addColumn<bool>("sePasa");
        const qint64 cierre = alas(23, 0);
        // Two names more than the row writes out: the last case expects Ana to Fer and leaves out
        // Gil and Hugo, while the count still says 8.
        const QStringList ocho{s("Ana"), s("Bea"), s("Cris"), s("Dani"), s("Eva"), s("Fer"), s("Gil"), s("Hugo")};
        QTest::newRow("cerrada sin cierre") << false << QJsonObject{} << false << QString() << QString() << QStringList()
                                            << false << false;
        // A closing time is enough to show the row on a closed page, which the case before, with
        // an empty schedule, does not.
        QTest::newRow("cerrada con cierre") << false << QJsonObject{{s("cierre_ts"), cierre}} << true << QString()
                                            << QString() << QStringList{s("seguir"), s("cerrarYa")} << false << false;
        // With no forced mode there is nothing to undo, so the automatic button is left out and
        // both override buttons are offered.
        QTest::newRow("sin forzar") << true << QJsonObject{{s("fila_seg"), 600}} << true << QString() << QString()
                                    << QStringList{s("seguir"), s("cerrarYa")} << true << false;
        // The mode in force loses its own button and gains the automatic one: under seguir, what
        // remains is cerrarYa and automatico.
        QTest::newRow("seguir") << true << QJsonObject{{s("forzar"), s("seguir")}, {s("cierre_ts"), cierre}} << true
                                << QString() << QString() << QStringList{s("cerrarYa"), s("automatico")} << false << false;
        // The list is full in both kinds as well, yet the notice says that the DJ closed it: a
        // forced closing takes precedence over the messages about a full list.
        QTest::newRow("cerrada por ti")
            << true
            << QJsonObject{{s("forzar"), s("cerrar")}, {s("llena"), true}, {s("musica_llena"), true}}
            << true << s("🎤 Lista de karaoke cerrada por ti.") << QString()
            << QStringList{s("seguir"), s("automatico")} << true << false;
        // A mode the screen does not know hides neither override button and still counts as
        // forced, so all three are there. The notice falls back to the one for a full list.
        QTest::newRow("otro modo") << true << QJsonObject{{s("forzar"), s("raro")}, {s("llena"), true}} << true
                                   << s("🎤 Lista de karaoke llena: ya no se aceptan más karaokes.") << QString()
                                   << QStringList{s("seguir"), s("cerrarYa"), s("automatico")} << true << false;
        // The flag musica_llena adds the music to the sentence; the case before has llena alone
        // and speaks only of karaokes.
        QTest::newRow("llena con música")
            << true << QJsonObject{{s("llena"), true}, {s("musica_llena"), true}} << true
            << s("🎤 Lista de karaoke llena: ya no se aceptan más karaokes ni música.") << QString()
            << QStringList{s("seguir"), s("cerrarYa")} << true << false;
        QTest::newRow("últimos") << true << QJsonObject{{s("ultimos"), true}} << true
                                 << s("🎤 Últimos turnos de la noche (el público lo ve).") << QString()
                                 << QStringList{s("seguir"), s("cerrarYa")} << true << false;
        // Checks the singular wording, and a name with markup that has to be shown letter by
        // letter.
        QTest::newRow("una persona")
            << true << QJsonObject{{s("no_cantaran"), 1}, {s("no_cantaran_nombres"), QJsonArray{s("<i>Ana</i>")}}}
            << true << QString()
            << s("⚠︎ 1 persona no cantaría si no alcanza: <i>Ana</i>. Las primeras de cada quien ya van antes que las "
                 "segundas.")
            << QStringList{s("seguir"), s("cerrarYa")} << true << false;
        // The end is 1800 seconds after the closing time, half an hour, so the row has to be
        // marked as overrunning. In this table, this is the one case with an expected end, so it
        // also tests the longer form of the queue's line.
        QTest::newRow("ocho personas se pasa")
            << true
            << QJsonObject{{s("no_cantaran"), 8},
                           {s("no_cantaran_nombres"), QJsonArray::fromStringList(ocho)},
                           {s("fin_ts"), cierre + 1800},
                           {s("cierre_ts"), cierre}}
            << true << QString()
            << s("⚠︎ 8 personas no cantarían si no alcanza: Ana, Bea, Cris, Dani, Eva, Fer. Las primeras de cada quien "
                 "ya van antes que las segundas.")
            << QStringList{s("seguir"), s("cerrarYa")} << false << true;
    }
    void filaDeLaNoche()
    {
        QFETCH(bool, abierto);
        QFETCH(QJsonObject, horario);
        QFETCH(bool, hay);
        QFETCH(QString, aviso);
        QFETCH(QString, nadie);
        QFETCH(QStringList, botones);
        QFETCH(bool, sinCierre);
        QFETCH(bool, sePasa);
        auto v = vista();
        QJsonObject n = SP::noche({}, {}, abierto);
        n.insert(s("horario"), horario);
        noche(*v, n);
        QWidget* fila = panelNoche(*v);
        QCOMPARE(fila != nullptr, hay);
        // For a night without a row there is nothing more to compare, and the lines below would
        // use a null pointer.
        if (!fila)
            return;
        QCOMPARE(textoDe(*v, "avisoLista"), aviso);
        QCOMPARE(textoDe(*v, "noCantaran"), nadie);
        if (!nadie.isEmpty())
            QCOMPARE(de<QLabel>(*v, s("noCantaran"))->textFormat(), Qt::PlainText);
        // Both the set of buttons and their order are compared.
        QCOMPARE(botonesDe(fila), botones);
        QCOMPARE(de(*v, s("sinCierre")) != nullptr, sinCierre);
        QCOMPARE(fila->property("sePasa").toBool(), sePasa);
        const HorarioNoche& h = pet().horario();
        // The expected line is put together from the model's own queue text and the screen's hour
        // format, so this checks how the line is composed and when the end appears, not how either
        // piece is written.
        QCOMPARE(textoDe(*v, "lineaFila"), h.fin ? s("Fila: %1 · termina ≈ %2").arg(h.filaTexto(), VistaPeticiones::hora(*h.fin))
                                                 : s("Fila: %1").arg(h.filaTexto()));
        // The closing label and the label sinCierre are separate widgets; each is checked against
        // its own condition.
        QCOMPARE(de(*v, s("cierre")) != nullptr, h.cierre.has_value());
    }

    // Each override button posts its mode.
    void forzar()
    {
        auto v = vista();
        QJsonObject n = SP::noche({});
        // An unknown mode is used because it is the case in which the row offers all three
        // buttons, so one night serves the whole loop.
        n.insert(s("horario"), QJsonObject{{s("forzar"), s("raro")}});
        noche(*v, n);
        // The modes posted do not match the button names one for one: cerrarYa sends cerrar, and
        // automatico sends auto. Both lists are read by the same index.
        const QStringList modos{s("seguir"), s("cerrar"), s("auto")};
        const char* nombres[] = {"seguir", "cerrarYa", "automatico"};
        for (int i = 0; i < 3; ++i) {
            // Fetched anew on each turn of the loop, since the previous click may have had the row
            // drawn again.
            QWidget* fila = panelNoche(*v);
            fila->findChild<QPushButton*>(s(nombres[i]))->click();
            // The service keeps earlier requests, so the expected count grows by one with each
            // click: 1, 2, 3.
            QTRY_COMPARE(acciones("forzar").size(), i + 1);
            QCOMPARE(acciones("forzar").last().campo(s("modo")), modos.at(i));
            QTRY_VERIFY(panelNoche(*v));
        }
    }

    // When the tips section shows, and its title.
    void seccionPropinas_data()
    {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QJsonArray>("propinas");
        QTest::addColumn<qint64>("athPendientes");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("explicaATH");
        // Tips switched on but no way to receive them, which is different from tips switched off
        // in the last case.
        const QJsonObject sinCanal = conPropinas({}, "", "");
        QTest::newRow("sin dónde recibir") << sinCanal << QJsonArray{} << qint64(0) << false << QString() << false;
        QTest::newRow("paypal sin propinas") << conPropinas({}, "dj@x.com", "") << QJsonArray{} << qint64(0) << true
                                             << s("💸 Propinas · esta noche $0") << false;
        // The explanation about ATH depends on the ATH channel being set, not on there being any
        // tip; with PayPal alone it is not expected.
        QTest::newRow("ath sin propinas") << conPropinas({}, "", "7875550000") << QJsonArray{} << qint64(0) << true
                                          << s("💸 Propinas · esta noche $0") << true;
        // The section stays while there is a tip to show, even with tips switched off. The title
        // takes its count from ath_pendientes, so it says 2 although the list holds a single tip.
        QTest::newRow("apagadas con una") << QJsonObject{{s("propinas"), false}} << QJsonArray{SP::propina(s("t1"), 5)}
                                          << qint64(2) << true
                                          << s("💸 Propinas · esta noche $0 · 2 de ATH por verificar") << false;
    }
    void seccionPropinas()
    {
        QFETCH(QJsonObject, config);
        QFETCH(QJsonArray, propinas);
        QFETCH(qint64, athPendientes);
        QFETCH(bool, hay);
        QFETCH(QString, titulo);
        QFETCH(bool, explicaATH);
        auto v = vista();
        QJsonObject n = SP::noche({}, propinas);
        n.insert(s("config"), config);
        n.insert(s("ath_pendientes"), athPendientes);
        noche(*v, n);
        QCOMPARE(de(*v, s("seccionPropinas")) != nullptr, hay);
        if (!hay)
            return;
        QCOMPARE(de<QToolButton>(*v, s("tituloPropinas"))->text(), titulo);
        // The text for an empty list follows the list and not the amount of the night.
        QCOMPARE(de(*v, s("sinPropinas")) != nullptr, propinas.isEmpty());
        QCOMPARE(de(*v, s("explicaATH")) != nullptr, explicaATH);
        // Collapsed, only the title row is left.
        de<QToolButton>(*v, s("tituloPropinas"))->click();
        // The state changes with the click itself, before any redraw, so it is read without
        // waiting.
        QVERIFY(!v->verPropinas());
        // Drawn by hand so the checks below see the collapsed section at once.
        v->reconstruir();
        QVERIFY(de(*v, s("tituloPropinas")));
        QVERIFY(!de(*v, s("sinPropinas")));
        QVERIFY(!de(*v, s("explicaATH")));
        // Rows are named propina_ plus the tip's id, so the prefix finds them all, whatever the
        // ids.
        QVERIFY(v->widget()->findChildren<QWidget*>(QRegularExpression(s("^propina_"))).isEmpty());
    }

    // Each tip's row by its state, and the ATH buttons acting on their own tip.
    void filasPropina()
    {
        auto v = vista();
        // Four tips, one for each kind of row: a pending ATH tip, an overdue one, a rejected one
        // and one verified by PayPal.
        QJsonArray lista{SP::propina(s("ath1"), 20, s("ath"),
                                     {{s("ult4"), s("1234")}, {s("nombre"), s("Ana")}, {s("mensaje"), s("<b>x</b>")}}),
                         SP::propina(s("ath2"), 10, s("ath"), {{s("vencida"), true}}),
                         SP::propina(s("rech"), 3, s("ath"), {{s("estado"), s("rechazada")}}),
                         SP::propina(s("pp"), 7, s("paypal"), {{s("estado"), s("verificada")}, {s("verificada"), 1}})};
        // Thirty more make 34 in all, enough to go past what the section draws.
        for (int i = 0; i < 30; ++i)
            lista.append(SP::propina(s("mas%1").arg(i), 1, s("paypal"),
                                     {{s("estado"), s("verificada")}, {s("verificada"), 1}}));
        noche(*v, SP::noche({}, lista));
        QCOMPARE(pet().propinas().size(), 34);
        // The model keeps the 34 but the screen stops at 30 rows. The four special tips come first
        // in the list, and the checks below need them among the rows drawn.
        QCOMPARE(v->widget()->findChildren<QWidget*>(QRegularExpression(s("^propina_"))).size(), 30);
        // Looks the row up on each call, so using it inside a QTRY check follows the row through a
        // redraw.
        const auto fila = [&v](const char* id) { return de(*v, s("propina_") + s(id)); };
        // The row must exist, since it is used unchecked; an absent label gives an empty string.
        const auto etiqueta = [](QWidget* f, const char* nombre) {
            auto* l = f->findChild<QLabel*>(s(nombre));
            return l ? l->text() : QString();
        };
        QWidget* ath1 = fila("ath1");
        QCOMPARE(etiqueta(ath1, "quien"), s("Ana · ••1234"));
        // The quotes are added by the screen, and the markup inside them has to stay as text.
        QCOMPARE(etiqueta(ath1, "mensaje"), s("“<b>x</b>”"));
        QCOMPARE(ath1->findChild<QLabel*>(s("mensaje"))->textFormat(), Qt::PlainText);
        QCOMPARE(etiqueta(ath1, "preguntaATH"), s("por ATH Móvil · ¿te llegó?"));
        QCOMPARE(botonesDe(ath1), (QStringList{s("verificar"), s("rechazar")}));
        // An overdue tip keeps its question but also says that it does not count while unverified.
        QCOMPARE(etiqueta(fila("ath2"), "preguntaATH"), s("por ATH Móvil · ¿te llegó? (sin verificar: no cuenta)"));
        QWidget* rech = fila("rech");
        QVERIFY(botonesDe(rech).isEmpty());
        QCOMPARE(etiqueta(rech, "noLlego"), s("no llegó"));
        // A rejected amount stays on view crossed out, so the row is kept rather than taken off
        // the list.
        QVERIFY(rech->findChild<QLabel*>(s("monto"))->font().strikeOut());
        QCOMPARE(etiqueta(fila("pp"), "verificada"), s("verificada por PayPal"));

        // Refused at once, before the service answers.
        m_web->retener = true;
        // The answer is being held from the line above, so whatever changes in the row next cannot
        // come from the service.
        fila("ath2")->findChild<QPushButton*>(s("rechazar"))->click();
        QTRY_COMPARE(acciones("propina/verificar").size(), 1);
        QCOMPARE(acciones("propina/verificar").last().campo(s("id")), s("ath2"));
        QCOMPARE(acciones("propina/verificar").last().campo(s("ok")), s("0"));
        // Still before any answer: the model marks the tip as rejected on its own, and the row
        // loses its question and buttons.
        QTRY_COMPARE(etiqueta(fila("ath2"), "noLlego"), s("no llegó"));
        QVERIFY(botonesDe(fila("ath2")).isEmpty());
        m_web->retener = false;
        m_servicio.soltarRetenidas();
        // The other tip is confirmed after the release, which shows that the first answer did not
        // leave the remaining buttons tied to the wrong id.
        fila("ath1")->findChild<QPushButton*>(s("verificar"))->click();
        QTRY_COMPARE(acciones("propina/verificar").size(), 2);
        QCOMPARE(acciones("propina/verificar").last().campo(s("id")), s("ath1"));
        QCOMPARE(acciones("propina/verificar").last().campo(s("ok")), s("1"));
    }

    // The working sections by the state of the night, with their titles and texts.
    void secciones_data()
    {
        // An empty title means that the section is not drawn; an empty text for vacioNuevas means
        // that there are new requests or no section at all.
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<QJsonArray>("peticiones");
        QTest::addColumn<QString>("nuevas");
        QTest::addColumn<QString>("vacioNuevas");
        QTest::addColumn<bool>("todos");
        QTest::addColumn<bool>("sub");
        QTest::addColumn<QString>("cola");
        QTest::addColumn<QString>("atendidas");
        // Builds a request with just id, state and kind; the kind is music unless given.
        const auto p = [](const char* id, const char* estado, const char* tipo = "musica") {
            return SP::peticion(s(id), s(estado), s(tipo));
        };
        // Closed and with nothing in it, the page shows none of the working sections.
        QTest::newRow("cerrada y vacía") << false << QJsonArray{} << QString() << QString() << false << false << QString()
                                         << QString();
        QTest::newRow("abierta y vacía") << true << QJsonArray{} << s("Nuevas · 0")
                                         << s("Todavía no hay peticiones. Llegan aquí solas.") << false << false
                                         << s("En cola · 0") << QString();
        // The page is closed, but two attended requests keep all the sections on view, and the
        // text for no new requests differs from the one on an open page.
        QTest::newRow("cerrada con atendidas")
            << false << QJsonArray{p("1", "tocada"), p("2", "descartada")} << s("Nuevas · 0")
            << s("No hay peticiones nuevas.") << false << false << s("En cola · 0") << s("Tocadas y descartadas · 2");
        // A single new karaoke does not bring the bulk button, which is expected from two on.
        QTest::newRow("un karaoke") << true << QJsonArray{p("1", "nueva", "karaoke")} << s("Nuevas · 1") << QString()
                                    << false << false << s("En cola · 0") << QString();
        // Two karaokes and no music: the bulk button appears but the karaoke subtitle does not,
        // since there is nothing to separate them from.
        QTest::newRow("solo karaokes") << true << QJsonArray{p("1", "nueva", "karaoke"), p("2", "nueva", "karaoke")}
                                       << s("Nuevas · 2") << QString() << true << false << s("En cola · 0") << QString();
        // The counts come from seven requests: three new of both kinds, three queued and one
        // played. With music beside the karaokes, the subtitle appears.
        QTest::newRow("de todo") << true
                                 << QJsonArray{p("1", "nueva"), p("2", "nueva", "karaoke"), p("3", "nueva", "karaoke"),
                                               p("4", "en_cola"), p("5", "en_cola"), p("6", "en_cola"), p("7", "tocada")}
                                 << s("Nuevas · 3") << QString() << true << true << s("En cola · 3")
                                 << s("Tocadas y descartadas · 1");
    }
    void secciones()
    {
        QFETCH(bool, abierto);
        QFETCH(QJsonArray, peticiones);
        QFETCH(QString, nuevas);
        QFETCH(QString, vacioNuevas);
        QFETCH(bool, todos);
        QFETCH(bool, sub);
        QFETCH(QString, cola);
        QFETCH(QString, atendidas);
        auto v = vista();
        noche(*v, SP::noche(peticiones, {}, abierto));
        QCOMPARE(textoDe(*v, "tituloNuevas"), nuevas);
        QCOMPARE(textoDe(*v, "vacioNuevas"), vacioNuevas);
        QCOMPARE(de(*v, s("todosKaraokes")) != nullptr, todos);
        QCOMPARE(de(*v, s("subKaraoke")) != nullptr, sub);
        QCOMPARE(textoDe(*v, "tituloCola"), cola);
        // The text for an empty queue is tied to the title with a zero, so it is absent both when
        // the queue has something and when the section is not drawn.
        QCOMPARE(de(*v, s("vacioCola")) != nullptr, cola == s("En cola · 0"));
        auto* at = de<QToolButton>(*v, s("tituloAtendidas"));
        QCOMPARE(at ? at->text() : QString(), atendidas);
        QCOMPARE(de(*v, s("quitarAtendidas")) != nullptr, !atendidas.isEmpty());
        // Any request at all is enough for the button that empties the list, whatever its state.
        QCOMPARE(de(*v, s("vaciarLista")) != nullptr, !peticiones.isEmpty());
    }

    // The bulk actions: every new karaoke to the queue in the lists' order, the attended taken away,
    // and the whole list emptied only through its confirmation.
    void accionesDeLaLista()
    {
        auto v = vista();
        v->show();
        // k1 arrives first but belongs to the second round, so the order of arrival and the order
        // of the list differ; t is there to give the next step something to take away.
        const QJsonArray lista{SP::peticion(s("k1"), s("nueva"), s("karaoke"), {{s("ronda"), 2}}),
                               SP::peticion(s("k2"), s("nueva"), s("karaoke"), {{s("ronda"), 1}}),
                               SP::peticion(s("t"), s("tocada"))};
        noche(*v, SP::noche(lista));
        const QStringList orden = prueba::idsDe(pet().nuevasKaraoke());
        // The lower round goes first. Fixing the order here makes the comparison of the posted ids
        // mean something.
        QCOMPARE(orden, (QStringList{s("k2"), s("k1")}));
        de<QPushButton>(*v, s("todosKaraokes"))->click();
        QTRY_COMPARE(acciones("marcar").size(), 1);
        // The ids travel in one field joined by commas, k2,k1, so the service can queue them in
        // the order shown.
        QCOMPARE(acciones("marcar").first().campo(s("ids")), orden.join(u','));
        QCOMPARE(acciones("marcar").first().campo(s("estado")), s("en_cola"));

        // Waits for the page to settle after the first action before pressing the next button.
        QTRY_VERIFY(de(*v, s("quitarAtendidas")));
        de<QPushButton>(*v, s("quitarAtendidas"))->click();
        QTRY_COMPARE(acciones("limpiar").size(), 1);
        QCOMPARE(acciones("limpiar").first().campo(s("v")), s("1"));
        QVERIFY(acciones("limpiar").first().campo(s("todo")).isEmpty());

        // Cancelled, nothing leaves; "Vaciar" sends todo=1.
        QTRY_VERIFY(de(*v, s("vaciarLista")));
        de<QPushButton>(*v, s("vaciarLista"))->click();
        QVERIFY(v->vaciar());
        QMessageBox* caja = v->findChild<QMessageBox*>();
        QCOMPARE(caja->text(), s("¿Vaciar la lista de peticiones?"));
        // The default answer is to cancel, so pressing Enter without reading does not empty the
        // night.
        QCOMPARE(caja->defaultButton()->text(), s("Cancelar"));
        prueba::botonDe(caja, s("Cancelar"))->click();
        QTRY_VERIFY(!v->vaciar());
        // Gives a request sent by mistake time to arrive. Without the pause the comparison below
        // would pass at once, as the count is already 1.
        QTest::qWait(50);
        QTRY_COMPARE(acciones("limpiar").size(), 1);
        de<QPushButton>(*v, s("vaciarLista"))->click();
        // The box is looked for again because the second click opens a new question.
        caja = v->findChild<QMessageBox*>();
        prueba::botonDe(caja, s("Vaciar"))->click();
        // Two in total: the attended ones taken away before, and this one.
        QTRY_COMPARE(acciones("limpiar").size(), 2);
        QCOMPARE(acciones("limpiar").last().campo(s("todo")), s("1"));
        QTRY_VERIFY(!v->vaciar());
    }

    // The attended list starts collapsed and the tips expanded with every new screen.
    void estadoInicial()
    {
        auto v = vista();
        noche(*v, SP::noche({SP::peticion(s("1"), s("tocada"))}));
        QVERIFY(v->verPropinas());
        QVERIFY(!v->verAtendidas());
        de<QToolButton>(*v, s("tituloAtendidas"))->click();
        QVERIFY(v->verAtendidas());
        // The first screen is destroyed before the second is made, so nothing can be carried over
        // except through the model or the preferences, and the checks show that the expanded
        // sections are not.
        v.reset();
        auto otra = vista();
        QVERIFY(otra->verPropinas());
        QVERIFY(!otra->verAtendidas());
    }

    // Each showing polls once; the lists follow the model without being asked.
    void alMostrar()
    {
        // The night is given to the service only, and noche() is not used, so the model can learn
        // that the page is open only from the poll.
        m_web->estado = SP::noche({});
        auto v = vista();
        // Counted from here, so any poll made while setting up is left out of the comparison.
        const qsizetype antes = m_web->revisiones().size();
        v->show();
        // Waits for the first poll; the second showing then has to bring the count to two more
        // than at the start.
        QTRY_COMPARE(m_web->revisiones().size(), antes + 1);
        QTRY_COMPARE(pet().abierto(), true);
        QTRY_COMPARE(textoDe(*v, "tituloNuevas"), s("Nuevas · 0"));
        v->hide();
        v->show();
        QTRY_COMPARE(m_web->revisiones().size(), antes + 2);
        // Applied without calling reconstruir(), to show that a change in the model is enough for
        // the screen to draw itself again.
        pet().aplicar(SP::noche({SP::peticion(s("1"))}));
        QTRY_COMPARE(textoDe(*v, "tituloNuevas"), s("Nuevas · 1"));
    }

    // The singer on stage: who, what, who next, and the turn's buttons by the stage's state.
    void cantandoAhora_data()
    {
        QTest::addColumn<int>("enCola");
        QTest::addColumn<bool>("enEscena");
        QTest::addColumn<bool>("conPista");
        QTest::addColumn<QString>("quien");
        QTest::addColumn<QString>("proximo");
        QTest::addColumn<QStringList>("botones");
        QTest::addColumn<QString>("terminar");
        // With one singer there is no next turn, so the line proximo is empty and the finishing
        // button has its short text. Without a track, the button to look for one takes the place
        // of the one that plays it.
        QTest::newRow("uno, le toca, sin pista") << 1 << false << false << s("Le toca a: Ana") << QString()
                                                 << QStringList{s("buscarPista"), s("terminar")} << s("✓ Terminó");
        // The second request has no name and is shown as Invitado. A singer waiting behind also
        // lengthens the text of the finishing button.
        QTest::newRow("dos, le toca, con pista")
            << 2 << false << true << s("Le toca a: Ana") << s("Próximo: Invitado — Otra")
            << QStringList{s("poner"), s("terminar")} << s("✓ Terminó · pasar al próximo");
        // Once the singer is on stage, the heading changes from whose turn it is to who is
        // singing, and only the finishing button is left.
        QTest::newRow("dos, canta") << 2 << true << true << s("Ahora canta: Ana") << s("Próximo: Invitado — Otra")
                                    << QStringList{s("terminar")} << s("✓ Terminó · pasar al próximo");
    }
    void cantandoAhora()
    {
        QFETCH(int, enCola);
        QFETCH(bool, enEscena);
        QFETCH(bool, conPista);
        QFETCH(QString, quien);
        QFETCH(QString, proximo);
        QFETCH(QStringList, botones);
        QFETCH(QString, terminar);
        // Connected and switched on before the screen exists, so the first drawing already takes
        // karaoke mode into account.
        pet().karaoke.conectar(&m_karaoke);
        m_karaoke.encendido = true;
        auto v = vista();
        QJsonObject primera{{s("nombre"), s("Ana")}, {s("titulo"), s("Bamboléo")}, {s("orden"), 1}};
        // The track id is the only difference between a request with a track and one without.
        if (conPista)
            primera.insert(s("tema_id"), s("77"));
        QJsonArray lista{SP::peticion(s("k1"), s("en_cola"), s("karaoke"), primera)};
        if (enCola > 1)
            lista.append(SP::peticion(s("k2"), s("en_cola"), s("karaoke"), {{s("cancion"), s("Otra")}, {s("orden"), 2}}));
        noche(*v, SP::noche(lista));
        // Without this step nobody is on stage and the block announces the first of the queue. The
        // request is read from the model, so it has to come after noche().
        if (enEscena) {
            m_karaoke.enEscena = pet().colaKaraoke().first();
            m_karaoke.cantandoAhora = true;
            v->reconstruir();
        }
        QCOMPARE(textoDe(*v, "quienCanta"), quien);
        QCOMPARE(textoDe(*v, "queCanta"), s("Bamboléo"));
        QCOMPARE(textoDe(*v, "proximo"), proximo);
        // The buttons are counted in the label's own parent, which keeps those of the rest of the
        // page out of the comparison.
        QWidget* bloque = de<QLabel>(*v, s("quienCanta"))->parentWidget();
        QCOMPARE(botonesDe(bloque), botones);
        QCOMPARE(bloque->findChild<QPushButton*>(s("terminar"))->text(), terminar);
        bloque->findChild<QPushButton*>(s("terminar"))->click();
        QCOMPARE(m_karaoke.terminadas, QStringList{s("k1")});
        // Present only in the case with a track and nobody on stage; in the other cases the check
        // is skipped, as the list of buttons was compared above.
        if (auto* poner = bloque->findChild<QPushButton*>(s("poner"))) {
            poner->click();
            QCOMPARE(m_karaoke.puestas, QStringList{s("k1")});
        }
        if (auto* buscar = bloque->findChild<QPushButton*>(s("buscarPista"))) {
            buscar->click();
            QVERIFY(v->buscando());
            // The sheet has to be looking for the request that was pressed, so its id is compared
            // and not just that something is open.
            QCOMPARE(v->buscando()->id, s("k1"));
            v->findChild<QDialog*>()->reject();
            QTRY_VERIFY(!v->buscando());
        }
        // Karaoke mode off, or on with an empty karaoke queue: no block.
        m_karaoke.encendido = false;
        v->reconstruir();
        QVERIFY(!de(*v, s("quienCanta")));
        m_karaoke.encendido = true;
        // The queue is not empty, but it holds music only, which does not count as a turn to sing.
        noche(*v, SP::noche({SP::peticion(s("m"), s("en_cola"))}));
        QVERIFY(!de(*v, s("quienCanta")));
    }

    // A request's ATH tips in both forms: a line each in the request's order, the buttons acting on
    // their own tip, and the line's text from the tip.
    void avisoATH_data()
    {
        // The two forms differ in the texts of their buttons and in whether the line may wrap.
        QTest::addColumn<bool>("compacto");
        QTest::addColumn<QString>("si");
        QTest::addColumn<QString>("no");
        QTest::newRow("completo") << false << s("✓ Verificado") << s("✗ No llegó");
        QTest::newRow("compacto") << true << s("✓") << s("✗");
    }
    void avisoATH()
    {
        QFETCH(bool, compacto);
        QFETCH(QString, si);
        QFETCH(QString, no);
        // The tips differ on purpose: the first has the last four digits and no name; the second
        // has a name with markup, no digits, and is overdue.
        const QJsonArray ath{QJsonObject{{s("id"), s("a1")}, {s("monto"), 20}, {s("ult4"), s("4321")}},
                             QJsonObject{{s("id"), s("a2")}, {s("monto"), 5}, {s("nombre"), s("<i>Eva</i>")},
                                         {s("vencida"), true}}};
        pet().aplicar(SP::noche({SP::peticion(s("p"), s("nueva"), s("musica"), {{s("ath"), ath}})}));
        // Read back from the model, so the request has gone through the same parsing as one from
        // the service. It is a copy and does not change when the model does.
        const Peticion p = pet().lista().first();
        // Tested by itself, without a screen, so no redraw replaces the lines while they are being
        // pressed.
        AvisoATH aviso(p, compacto, pet());
        const QList<QWidget*> lineas = aviso.findChildren<QWidget*>(QRegularExpression(s("^ath_")));
        QCOMPARE(lineas.size(), 2);
        QCOMPARE(lineas.at(0)->objectName(), s("ath_a1"));
        QLabel* uno = lineas.at(0)->findChild<QLabel*>(s("texto"));
        // Without a name the line says Alguien, and the digits follow.
        QCOMPARE(uno->text(), s("💸 ") + dolares(20) + s(" por ATH Móvil · Alguien · ••4321 · ¿te llegó?"));
        QLabel* dos = lineas.at(1)->findChild<QLabel*>(s("texto"));
        // Without digits that part is left out together with its separator, and an overdue tip
        // adds that it is not verified.
        QCOMPARE(dos->text(), s("💸 ") + dolares(5) + s(" por ATH Móvil · <i>Eva</i> · ¿te llegó? (sin verificar)"));
        QCOMPARE(dos->textFormat(), Qt::PlainText);
        // Only the full form wraps its text; the compact one keeps to a single line.
        QCOMPARE(uno->wordWrap(), !compacto);
        QCOMPARE(lineas.at(0)->findChild<QPushButton*>(s("verificar"))->text(), si);
        QCOMPARE(lineas.at(0)->findChild<QPushButton*>(s("rechazar"))->text(), no);
        // The second line is pressed first, so a button tied to the first tip by mistake would
        // show up as the wrong id.
        lineas.at(1)->findChild<QPushButton*>(s("verificar"))->click();
        QTRY_COMPARE(acciones("propina/verificar").size(), 1);
        QCOMPARE(acciones("propina/verificar").last().campo(s("id")), s("a2"));
        QCOMPARE(acciones("propina/verificar").last().campo(s("ok")), s("1"));
        lineas.at(0)->findChild<QPushButton*>(s("rechazar"))->click();
        QTRY_COMPARE(acciones("propina/verificar").size(), 2);
        QCOMPARE(acciones("propina/verificar").last().campo(s("id")), s("a1"));
        QCOMPARE(acciones("propina/verificar").last().campo(s("ok")), s("0"));
        // A request left without pending tips shows nothing.
        Peticion sin = p;
        sin.ath.clear();
        // Changed on the widget already built, so hiding has to work on an update and not only
        // when it is made.
        aviso.setPeticion(sin);
        QVERIFY(aviso.isHidden());
    }

    // A row's buttons for each state and kind, with and without a track.
    void botonesDeFila_data()
    {
        using Z = FilaPeticion::Zona;
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("conPista");
        // The zones are compared as a list of numbers, and the position in the list is the order
        // of the buttons in the row.
        QTest::addColumn<QList<int>>("botones");
        // Without a track the first button searches; with one, as in the next case, it plays. The
        // other three stay the same.
        QTest::newRow("nueva sin pista") << s("nueva") << s("musica") << false
                                         << QList<int>{int(Z::buscar), int(Z::aLaCola), int(Z::tocada), int(Z::descartar)};
        QTest::newRow("nueva karaoke con pista") << s("nueva") << s("karaoke") << true
                                                 << QList<int>{int(Z::tocar), int(Z::aLaCola), int(Z::tocada), int(Z::descartar)};
        // Queued rows gain the two arrows at the front and the button that sends them back at the
        // end.
        QTest::newRow("en cola") << s("en_cola") << s("musica") << true
                                 << QList<int>{int(Z::subir), int(Z::bajar), int(Z::tocar), int(Z::tocada), int(Z::descartar), int(Z::devolver)};
        QTest::newRow("tocada") << s("tocada") << s("musica") << true << QList<int>{int(Z::tocar), int(Z::devolver)};
        QTest::newRow("descartada") << s("descartada") << s("karaoke") << false << QList<int>{int(Z::buscar), int(Z::devolver)};
        // A state the row does not know gets the same buttons as an attended request without a
        // track, so it can still be returned.
        QTest::newRow("otro estado") << s("raro") << s("musica") << false << QList<int>{int(Z::buscar), int(Z::devolver)};
    }
    void botonesDeFila()
    {
        QFETCH(QString, estado);
        QFETCH(QString, tipo);
        QFETCH(bool, conPista);
        QFETCH(QList<int>, botones);
        // Filled in by hand, without the service's JSON, since a row depends only on these fields.
        Peticion p;
        p.id = s("1");
        p.estado = estado;
        p.tipo = tipo;
        p.cancion = s("algo");
        if (conPista)
            p.temaId = s("9");
        const FilaPeticion f(p, std::nullopt, false, false, &pet(), {});
        QList<int> hay;
        // The zones are turned into numbers one by one, to match the type of the data column.
        for (const FilaPeticion::Zona z : f.botones())
            hay << int(z);
        QCOMPARE(hay, botones);
        // The hint is asked of every case, also of those whose row does not have the search
        // button, since it depends on the kind and not on the state.
        QCOMPARE(f.ayuda(FilaPeticion::Zona::buscar), p.esKaraoke() ? s("Buscar la pista de karaoke")
                                                                    : s("Buscarla en el Pool, la Fonarium y la Cinarium"));
    }

    // What the copy item copies, and the item naming the title with its "&" kept.
    void copia_data()
    {
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("copia");
        QTest::addColumn<QString>("item");
        // In a Qt menu a single & marks the shortcut letter and is not shown, so the item has to
        // double it; the copied text keeps just one.
        QTest::newRow("artista y título") << s("Ana") << s("Tom & Jerry") << s("Ana - Tom & Jerry")
                                          << s("Copiar «Tom && Jerry»");
        // With no title, the words of the request itself take its place, both in the copy and in
        // the item.
        QTest::newRow("artista sin título") << s("Ana") << QString() << s("Ana - la que dice") << s("Copiar «la que dice»");
        // Without an artist, the copy is the request as it was written, although the item still
        // names the title.
        QTest::newRow("sin artista") << QString() << s("Título") << s("la que dice") << s("Copiar «Título»");
    }
    void copia()
    {
        QFETCH(QString, artista);
        QFETCH(QString, titulo);
        QFETCH(QString, copia);
        QFETCH(QString, item);
        Peticion p;
        p.id = s("1");
        p.artista = artista;
        p.titulo = titulo;
        // Set in every case, so that each one shows whether the copy used the artist and title or
        // fell back to these words.
        p.cancion = s("la que dice");
        const FilaPeticion f(p, std::nullopt, false, false, &pet(), {});
        QMenu menu;
        f.llenarMenu(menu);
        // The action is found by its object name, which does not change with the language or with
        // the title in its text.
        QAction* copiar = menu.findChild<QAction*>(s("copiar"));
        QCOMPARE(copiar->text(), item);
        copiar->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), copia);
    }

    // The rows on the screen: the queue numbered with its ends known, each button reaching the
    // service with its request, a double click on a row without a track opening the sheet.
    void filasEnLaPantalla()
    {
        using Z = FilaPeticion::Zona;
        auto v = vista();
        v->show();
        const auto enCola = [](const char* id, int orden) {
            return SP::peticion(s(id), s("en_cola"), s("musica"), {{s("orden"), orden}, {s("titulo"), s(id)}});
        };
        // Three in the queue give a first, a middle and a last row; the new one has votes and a
        // note, for the hint and the height.
        noche(*v, SP::noche({enCola("a", 1), enCola("b", 2), enCola("c", 3),
                             SP::peticion(s("n"), s("nueva"), s("musica"), {{s("votos"), 2}, {s("nota"), s("<b>x</b>")}})}));
        auto* cola = de<ListaPeticiones>(*v, s("filasCola"));
        QVERIFY(cola);
        // Laid out as the next frame would.
        QTRY_VERIFY(cola->isVisible() && cola->viewport()->width() > 300);
        QCOMPARE(cola->modelo()->rowCount(), 3);
        // Moving up is off for the first row and moving down for the last, while the middle one
        // has both.
        QVERIFY(!cola->fila(0).activo(Z::subir));
        QVERIFY(cola->fila(0).activo(Z::bajar));
        QVERIFY(cola->fila(1).activo(Z::subir) && cola->fila(1).activo(Z::bajar));
        QVERIFY(!cola->fila(2).activo(Z::bajar));
        // A request without votes has no hint, rather than one that says zero.
        QCOMPARE(cola->fila(1).ayuda(Z::fila), QString());
        auto* nuevas = de<ListaPeticiones>(*v, s("filasMusica"));
        QCOMPARE(nuevas->fila(0).ayuda(Z::fila), s("2 votos"));
        // Rows as tall as their text: the one with a note is taller.
        QVERIFY(nuevas->fila(0).alto(v->font(), 600) > cola->fila(0).alto(v->font(), 600));

        // The buttons are painted inside the list and are not widgets of their own, so the click
        // goes to the viewport at the place the list reports for that button.
        QTest::mouseClick(cola->viewport(), Qt::LeftButton, {}, cola->rectDe(1, Z::subir).center());
        QTRY_COMPARE(acciones("ordenar").size(), 1);
        // Moving b up over a gives b,a,c: the whole queue is sent in its new order, not only the
        // request that moved.
        QCOMPARE(acciones("ordenar").first().campo(s("ids")), s("b,a,c"));
        // The action had the sections drawn again, so the pointer is renewed inside the check
        // itself, and the list must have its width before positions are asked of it.
        QTRY_VERIFY((cola = de<ListaPeticiones>(*v, s("filasCola"))) && cola->isVisible() && cola->viewport()->width() > 300);
        QTest::mouseClick(cola->viewport(), Qt::LeftButton, {}, cola->rectDe(0, Z::tocada).center());
        QTRY_COMPARE(acciones("marcar").size(), 1);
        QCOMPARE(acciones("marcar").first().campo(s("estado")), s("tocada"));
        // Pressing the first row's disabled arrow sends nothing.
        QTRY_VERIFY((cola = de<ListaPeticiones>(*v, s("filasCola"))) && cola->isVisible() && cola->viewport()->width() > 300);
        QTest::mouseClick(cola->viewport(), Qt::LeftButton, {}, cola->rectDe(0, Z::subir).center());
        // Time for an unwanted request to arrive, since the count to compare is already true when
        // the click is made.
        QTest::qWait(100);
        QTRY_COMPARE(acciones("ordenar").size(), 1);

        QTRY_VERIFY((nuevas = de<ListaPeticiones>(*v, s("filasMusica"))) && nuevas->isVisible());
        const QRect r = nuevas->rectDeFila(nuevas->modelo()->index(0));
        // The point is near the row's left edge and its top, over its content and away from the
        // buttons, so the double click counts as one on the row.
        QTest::mouseDClick(nuevas->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 120, r.top() + 10));
        QVERIFY(v->buscando());
        QCOMPARE(v->buscando()->id, s("n"));
        v->findChild<QDialog*>()->reject();
        QTRY_VERIFY(!v->buscando());
    }

    // Each action of a request row leaves the page where the member scrolled it: the sections are
    // drawn again under the same position, even when the row pressed had the keyboard and goes away.
    void accionGuardaElSitio_data()
    {
        using Z = FilaPeticion::Zona;
        // Rows are numbered from 0 within their own list. The ATH cases need row 0, because the
        // test attaches a tip only to the first request of each list.
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("fila");
        // A row's button, or an ATH tip's confirm (athSi) or reject (athNo) button.
        QTest::addColumn<int>("zona");
        QTest::addColumn<QString>("accion");
        QTest::newRow("✓ Verificado en nuevas") << s("filasMusica") << 0 << int(Z::athSi) << s("propina/verificar");
        QTest::newRow("✓ Verificado en la cola") << s("filasCola") << 0 << int(Z::athSi) << s("propina/verificar");
        QTest::newRow("✗ No llegó") << s("filasCola") << 0 << int(Z::athNo) << s("propina/verificar");
        // Row 1 has no tip, so the rows below move up when it leaves the queue.
        QTest::newRow("Tocada") << s("filasCola") << 1 << int(Z::tocada) << s("marcar");
        QTest::newRow("A la cola") << s("filasMusica") << 2 << int(Z::aLaCola) << s("marcar");
    }
    void accionGuardaElSitio()
    {
        using Z = FilaPeticion::Zona;
        QFETCH(QString, lista);
        QFETCH(int, fila);
        QFETCH(int, zona);
        QFETCH(QString, accion);
        auto v = vista();
        // Low enough for the page to be much longer than what is visible; without scrolling there
        // would be no position to keep.
        v->resize(900, 500);
        v->show();
        v->activateWindow();
        // A widget can hold the keyboard focus only in an active window, and losing the focused
        // row is one of the situations tested.
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
        // Four new requests and six queued, the first of each with an ATH tip waiting.
        const auto conATH = [](const char* id, double monto) {
            return QJsonArray{QJsonObject{{s("id"), s(id)}, {s("monto"), monto}, {s("ult4"), s("4321")}}};
        };
        QJsonArray peticiones;
        // Three of the four new requests carry no tip, so row 2 of this list is a plain one.
        for (int i = 0; i < 4; ++i) {
            QJsonObject mas{{s("titulo"), s("Nueva %1").arg(i)}};
            if (i == 0)
                mas.insert(s("ath"), conATH("a2", 5));
            peticiones.append(SP::peticion(s("n%1").arg(i), s("nueva"), s("musica"), mas));
        }
        for (int i = 0; i < 6; ++i) {
            QJsonObject mas{{s("orden"), i + 1}, {s("titulo"), s("En cola %1").arg(i)}};
            if (i == 0)
                mas.insert(s("ath"), conATH("a1", 20));
            peticiones.append(SP::peticion(s("c%1").arg(i), s("en_cola"), s("musica"), mas));
        }
        // Tip a1 is given here as well as inside its request c0, tied to it by the field pet, so
        // confirming it affects both the tips section and the row.
        QJsonObject n = SP::noche(peticiones, {SP::propina(s("a1"), 20, s("ath"), {{s("ult4"), s("4321")}, {s("pet"), s("c0")}})});
        n.insert(s("config"), conPropinas({{s("karaoke"), true}}, "dj@x.com", "7875550000"));
        n.insert(s("ath_pendientes"), 1);
        noche(*v, n);
        // Turns null when the redraw destroys this list, which the test later uses as the sign
        // that the sections were really drawn again.
        QPointer<ListaPeticiones> l = de<ListaPeticiones>(*v, lista);
        QVERIFY(l);
        QTRY_VERIFY(l->isVisible() && l->viewport()->width() > 300);
        // The row in the middle of the page, the page scrolled well below its header.
        QScrollBar* barra = v->verticalScrollBar();
        // More than 300 also keeps the limits below in order: the upper one, the maximum less 100,
        // then stays above the lower one of 200, as std::clamp requires.
        QTRY_VERIFY(barra->maximum() > 300);
        const QRect r = l->rectDeFila(l->modelo()->index(fila));
        // The row's position is taken in the page's coordinates, which do not change with
        // scrolling.
        const int y = l->viewport()->mapTo(v->widget(), r.center()).y();
        // Centres the row, within limits that leave room to notice a jump either way. In a
        // viewport 500 high, a row at 700 gives 450, while one at 300 would give 50 and is raised
        // to 200.
        barra->setValue(std::clamp(y - v->viewport()->height() / 2, 200, barra->maximum() - 100));
        // Read back from the bar, so the later comparison uses the value it really took.
        const int sitio = barra->value();
        QVERIFY(sitio >= 200);
        // Tip buttons and row buttons are laid out separately: the first are asked for by the
        // index of the tip, here 0, and by whether it is the confirming one.
        const QRect boton = zona == int(Z::athSi) || zona == int(Z::athNo) ? l->rectATH(fila, 0, zona == int(Z::athSi))
                                                                           : l->rectDe(fila, Z(zona));
        // The button has to be in the visible part, as it would be for someone pressing it.
        QVERIFY(v->viewport()->rect().contains(l->viewport()->mapTo(v->viewport(), boton.center())));

        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, boton.center());
        QTRY_COMPARE(acciones(accion.toUtf8().constData()).size(), 1);
        // Drawn again, and settled.
        QTRY_VERIFY(l.isNull());
        // Each try looks for the new list and checks that it exists before asking whether it is
        // visible.
        QTRY_VERIFY(de<ListaPeticiones>(*v, lista) && de<ListaPeticiones>(*v, lista)->isVisible());
        // Delivers the layout requests still waiting, so the scroll bar's range is final before
        // its position is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Exact equality: a shift of a single pixel fails.
        QCOMPARE(barra->value(), sitio);
    }

    // A fast service answers A la cola while the page is still settling from the member's own
    // change: the sections are drawn a second time before the scroll area has taken the first
    // ones' size, and the page stays where it was.
    void respuestaRapidaGuardaElSitio()
    {
        auto v = vista();
        v->resize(900, 500);
        v->show();
        v->activateWindow();
        // As in the test before, the pressed list must be able to have the keyboard.
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
        QJsonArray peticiones;
        for (int i = 0; i < 4; ++i)
            peticiones.append(SP::peticion(s("n%1").arg(i), s("nueva"), s("musica"), {{s("titulo"), s("Nueva %1").arg(i)}}));
        for (int i = 0; i < 6; ++i)
            peticiones.append(SP::peticion(s("c%1").arg(i), s("en_cola"), s("musica"),
                                           {{s("orden"), i + 1}, {s("titulo"), s("En cola %1").arg(i)}}));
        noche(*v, SP::noche(peticiones));
        QPointer<ListaPeticiones> l = de<ListaPeticiones>(*v, s("filasMusica"));
        QVERIFY(l);
        QTRY_VERIFY(l->isVisible() && l->viewport()->width() > 300);
        QScrollBar* barra = v->verticalScrollBar();
        QTRY_VERIFY(barra->maximum() > 300);
        // Row 2 is the request n2, the one that the hand-made answer later moves to the queue.
        const QRect r = l->rectDeFila(l->modelo()->index(2));
        const int y = l->viewport()->mapTo(v->widget(), r.center()).y();
        barra->setValue(std::clamp(y - v->viewport()->height() / 2, 200, barra->maximum() - 100));
        const int sitio = barra->value();
        QVERIFY(sitio >= 200);
        // Measured before anything changes, since the click has to land on the list as it is now
        // drawn.
        const QRect boton = l->rectDe(2, FilaPeticion::Zona::aLaCola);
        QVERIFY(v->viewport()->rect().contains(l->viewport()->mapTo(v->viewport(), boton.center())));

        // The service's own answer waits: the test brings the answer in at the moment it lands.
        m_web->retener = true;
        // With the answer held, the only change the screen can have seen is the one the model
        // makes by itself on the click.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, boton.center());
        // The member's change drawn, and the page's body laid out once; the scroll area's turn is still to come.
        QCoreApplication::sendPostedEvents(v.get(), QEvent::MetaCall);
        // The new list is already in place although the old one may still be waiting to be
        // deleted, so the pointers are compared instead of expecting null.
        QVERIFY(de<ListaPeticiones>(*v, s("filasMusica")) != l.data());
        // Only the page receives its layout request; the scroll area has not yet adjusted, and
        // that half-finished state is what the test needs.
        QCoreApplication::sendPostedEvents(v->widget(), QEvent::LayoutRequest);
        // The answer: the request queued, and one more that came in meanwhile.
        peticiones[2] = SP::peticion(s("n2"), s("en_cola"), s("musica"), {{s("orden"), 7}, {s("titulo"), s("Nueva 2")}});
        // The extra request makes the second drawing differ from the first, as it would with a
        // real answer.
        peticiones.append(SP::peticion(s("n4"), s("nueva"), s("musica"), {{s("titulo"), s("Nueva 4")}}));
        pet().aplicar(SP::noche(peticiones));
        // Delivers only the calls queued on the screen, so the second drawing happens before the
        // event loop can finish the first one's layout.
        QCoreApplication::sendPostedEvents(v.get(), QEvent::MetaCall);
        QVERIFY(de<ListaPeticiones>(*v, s("filasMusica")));
        // n0, n1, n3 and n4: four to begin with, less the one queued, plus the one that came in.
        QCOMPARE(de<ListaPeticiones>(*v, s("filasMusica"))->modelo()->rowCount(), 4);

        // Settled.
        QTRY_VERIFY(l.isNull());
        // From here the event loop runs freely, and everything left pending above finishes.
        QTRY_VERIFY(de<ListaPeticiones>(*v, s("filasMusica"))->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(barra->value(), sitio);
    }

    // The screen whole at the program's smallest window and at a large one, in both languages, on
    // a busy night, on one without a closing time and with a singer on stage: the page only scrolls down, so nothing may
    // reach past its visible width; no control lies over another or out of its parent; no text is
    // cut (a label or button narrower than its text, a wrapped label shorter than its lines); and
    // each row's buttons stand inside its list.
    void enteraEnCadaTamano_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("noche");
        // The screen's size in the program's window at its smallest (900×579) and at 1920×1200:
        // the window less the sidebar, the toolbar and the player bar.
        const QList<std::pair<const char*, QSize>> tamanos{{"mínima", QSize(656, 427)}, {"grande", QSize(1676, 1048)}};
        // Two sizes, two languages and three nights give twelve cases, each named after its three
        // values, such as «mínima es karaoke».
        for (const auto& [nombre, tamano] : tamanos)
            for (const char* idioma : {"es", "en"})
                for (const char* noche : {"llena", "sin cierre", "karaoke"})
                    QTest::addRow("%s %s %s", nombre, idioma, noche) << tamano << s(idioma) << s(noche);
    }
    void enteraEnCadaTamano()
    {
        QFETCH(QSize, tamano);
        QFETCH(QString, idioma);
        // Besides choosing the night, this ends the picture's name with its spaces removed: the
        // case «sin cierre» at the small size gives peticiones_656x427_es_sincierre.png.
        QFETCH(QString, noche);
        Idioma& i = m_b->nucleo.idioma;
        // Set before the screen is made, so every text is drawn in this language from the start.
        i.setCodigo(idioma);
        const auto alFinal = qScopeGuard([&i] { i.setCodigo(s("es")); });
        auto v = vista();
        v->resize(tamano);
        v->show();
        // Sizes and visibility are only worth measuring once the window is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        QJsonObject n = nocheLlena();
        QJsonArray peticiones = n.value(s("peticiones")).toArray();
        // The widest kind of row: an artist, a long note and a tip waiting, which gives the small
        // size the most to fit. Its tip is the one with id a from the night's list.
        peticiones.append(SP::peticion(
            s("7"), s("nueva"), s("musica"),
            {{s("titulo"), s("Propuesta indecente")},
             {s("artista"), s("Romeo Santos")},
             {s("nota"), s("para Carmen, que hoy cumple años y no se lo espera")},
             {s("ath"), QJsonArray{QJsonObject{{s("id"), s("a")}, {s("monto"), 20}, {s("ult4"), s("4321")}}}}}));
        n.insert(s("peticiones"), peticiones);
        // The whole schedule is replaced, so the names that would not sing and the expected end go
        // away together with the closing time.
        if (noche == s("sin cierre"))
            n.insert(s("horario"), QJsonObject{{s("fila_seg"), 1800}});
        // The variable noche hides the method of the same name, hence the explicit this.
        this->noche(*v, n);
        if (noche == s("karaoke")) {
            QVERIFY(cantaElPrimero(*v));
        }
        // Opens the attended list, which starts collapsed, so its rows are measured too; the
        // redraw comes later, and the next checks wait for it.
        v->setVerAtendidas(true);
        QTRY_VERIFY(de<ListaPeticiones>(*v, s("filasAtendidas")));
        QTRY_VERIFY(de<ListaPeticiones>(*v, s("filasAtendidas"))->isVisible());
        // Pending layouts are settled first; measured halfway, widgets would seem to overlap or be
        // cut.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The whole page, also what is scrolled out of view.
        prueba::captura(*v->widget(), s("peticiones_%1x%2_%3%4.png")
                                .arg(tamano.width())
                                .arg(tamano.height())
                                .arg(idioma, s("_") + QString(noche).remove(u' ')));

        // Problems are gathered in a list and reported together, so one run shows everything wrong
        // at that size.
        QStringList faltas = prueba::solapes(v->widget());
        const QRect visible = v->viewport()->rect();
        for (QWidget* w : v->widget()->findChildren<QWidget*>()) {
            // Hidden widgets may keep an old size, and windows are placed by themselves, so
            // neither says anything about the page.
            if (!w->isVisible() || w->isWindow())
                continue;
            // Widgets without an object name are reported by their class, so the message still
            // points somewhere.
            const QString nombre = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                             : w->objectName();
            // Measured against the viewport, but only its sides are compared: the page scrolls
            // down, so being above or below the visible part is normal.
            const QRect r(w->mapTo(v->viewport(), QPoint(0, 0)), w->size());
            // QRect::right() is the last column inside, so in a viewport 656 wide the limit is
            // 655, and a widget ending there still fits.
            if (r.right() > visible.right() || r.left() < visible.left())
                faltas << s("%1 past the visible width (%2..%3 of %4)").arg(nombre).arg(r.left()).arg(r.right()).arg(visible.width());
            QString texto;
            bool cortado = false;
            // A wrapped label is cut when it is shorter than its lines need at its present width;
            // a single-line one, when it is narrower than its size hint.
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
                texto = l->text();
                cortado = l->wordWrap() ? l->heightForWidth(l->width()) > l->height() : l->width() < l->sizeHint().width();
            } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
                texto = b->text();
                // A button does not wrap, so its width against the size hint is enough.
                cortado = b->width() < b->sizeHint().width();
            }
            if (cortado)
                faltas << s("«%1» cut (%2 of %3 wide)").arg(texto).arg(w->width()).arg(w->sizeHint().width());
        }
        // Row buttons are painted and not widgets, so the loop above does not see them and they
        // are checked here by their rectangles.
        for (ListaPeticiones* l : v->widget()->findChildren<ListaPeticiones*>()) {
            for (int f = 0; f < l->modelo()->rowCount(); ++f) {
                const QRect fila = l->rectDeFila(l->modelo()->index(f));
                // Tested against the row and also against the list's visible area, since a row
                // could itself reach past the viewport.
                for (const FilaPeticion::Zona z : l->fila(f).botones())
                    if (!fila.contains(l->rectDe(f, z)) || !l->viewport()->rect().contains(l->rectDe(f, z)))
                        faltas << s("button %1 of %2's row %3 out of the row").arg(int(z)).arg(l->objectName()).arg(f);
            }
        }
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(u'\n')));
    }

    // Four nights to look at.
    void capturas()
    {
        auto v = vista();
        v->show();
        noche(*v, SP::noche({}, {}, false));
        // Lets the event loop lay out and paint before the picture is taken.
        QTest::qWait(100);
        prueba::captura(*v, s("peticiones_cerrada_vacia.png"));
        noche(*v, SP::noche({}));
        QTest::qWait(100);
        prueba::captura(*v, s("peticiones_abierta_vacia.png"));

        noche(*v, nocheLlena());
        // A refused closing is prepared, so that the busy night's picture also has the error line
        // in it.
        m_web->codigoDe.insert(s("abrir"), 500);
        m_web->cuerpoDe.insert(s("abrir"), QByteArrayLiteral("{\"message\":\"No se pudo cerrar: sin conexión\"}"));
        pet().abrir(false);
        // The picture needs the error, which arrives only with the service's answer.
        QTRY_VERIFY(pet().error());
        v->setVerAtendidas(true);
        // Drawn once more by hand, so the attended list and the error are both in place for the
        // check on the next line.
        v->reconstruir();
        // Makes sure that the picture shows the overrunning row: the night ends at 23:50 and
        // closes at 23:00.
        QVERIFY(panelNoche(*v)->property("sePasa").toBool());
        QTest::qWait(100);
        prueba::captura(*v, s("peticiones_noche_llena.png"));

        // Uses the night already in the model, whose queue has one karaoke, so this picture is the
        // busy night with a singer added.
        QVERIFY(cantaElPrimero(*v));
        QTest::qWait(100);
        prueba::captura(*v, s("peticiones_karaoke.png"));
    }
};

// The class is declared in a source file and not in a header, so its moc output has to be included
// here, after the class, for its slots and signals to be linked.
VRLN_TEST_MAIN(TstVistaPeticiones)
#include "tst_vistapeticiones.moc"
