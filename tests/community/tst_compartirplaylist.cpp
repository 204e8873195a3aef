/*
 * Opens the strip for playlist "p1" on a test bench and checks both what it shows and what it asks
 * the fake service. A test first sets the answer to "yo", then opens the strip, which asks for it
 * on showing; the answer is kept in the bench's area, and later clicks go out as "compartir".
 * Answers come in through the event loop, so checks on them wait with the QTRY_ macros. The fake
 * service is shared by all the tests while the bench and home folder are new for each row, so
 * requests are forgotten in init() and held answers released in cleanup().
 */
#include "banco_vistasdjs.h"
#include "community/vistas/compartirplaylist.h"
#include "support/calma.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "ui/apariencia.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using prueba::J;
using prueba::captura;
using prueba::respuestaDJs;

namespace {

// A child that doesn't exist reads the same as a hidden one, so a check for absence holds
// whichever way the strip leaves a part out. isVisible() is true only when the parents are shown
// too, so the strip itself must be on screen before this can return true.
bool visible(const QWidget& w, const char* nombre)
{
    const auto* h = w.findChild<QWidget*>(QString::fromLatin1(nombre));
    return h && h->isVisible();
}

} // namespace

// The strip that shares one of the member's playlists on their DJ profile, against the service's
// fake: what it shows for each stored state, the switch that follows the stored state and not the
// click, the order flag sent alone, the link and the profile prompt.
class TstCompartirPlaylist : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    // Made after m_hogar and dropped before it, so the bench finds the temporary home in place for
    // its whole life.
    std::unique_ptr<BancoVistasDJs> m_b;

    ServicioDJsFalso& djs() { return m_b->djs(); }

    // The strip has no parent, so the returned pointer owns it. It is built on the bench's area,
    // navigation and notices and must be gone before cleanup() drops the bench; each test keeps it
    // in a local variable for that.
    std::unique_ptr<CompartirPlaylist> abrir()
    {
        auto w = std::make_unique<CompartirPlaylist>(QStringLiteral("p1"), m_b->area(), m_b->nav(), m_b->avisos());
        w->resize(900, 40);
        w->show();
        return w;
    }
    QCheckBox* interruptor(QWidget& w) { return w.findChild<QCheckBox*>(QStringLiteral("interruptor")); }

private Q_SLOTS:
    // Runs once for the whole class: the look and the service are shared, and what a single row
    // changes is undone by init() and cleanup().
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
        // The login goes through the service too, so it has to be over before the requests are
        // forgotten below; otherwise one of its own could land in a test's counts.
        QTRY_VERIFY(m_b->d.b.c.cuenta.dentro());
        // The tests compare exact counts, such as one "yo" after opening, so the record has to
        // start empty.
        m_servicio.olvidarRecibidas();
    }
    void cleanup()
    {
        // interruptor() asks for a held answer, and a failed check returns from the test before
        // releasing it. Releasing here, while the bench still exists, keeps that answer from
        // reaching the next row.
        QVERIFY(prueba::soltarYCalmar(m_servicio));
        m_b.reset();
        m_hogar.reset();
    }

    // "yo" answers the member's sharing; the strip shows the stored entry of "p1".
    void muestra_data()
    {
        QTest::addColumn<QByteArray>("yo");
        QTest::addColumn<int>("estado");
        // The HTTP status that goes with the "yo" body.
        QTest::addColumn<bool>("encendido");
        // Covers the order box and the figures together: both are expected exactly when the
        // playlist is shared.
        QTest::addColumn<bool>("resto");
        QTest::addColumn<QString>("cuentas");
        QTest::addColumn<bool>("enlaces");
        QTest::addColumn<bool>("oculta");
        QTest::addColumn<bool>("activar");
        // A failed load leaves no entry for "p1", so the strip shows the switch off and nothing
        // else. It is also the row where showing the strip again must ask again.
        QTest::newRow("sin entrada, yo falla") << J("{}") << 500 << false << false << "" << false << false << false;
        // The entry has figures and a good link, yet none of it may show: being shared decides,
        // not having the data.
        QTest::newRow("no compartida, con cifras y url")
            << J("{'perfil':{'activo':true},'playlists':[{'id':'p1','compartida':false,'guardadas':4,'url':'https://pool.example/p/1'}]}")
            << 200 << false << false << "" << false << false << false;
        QTest::newRow("compartida, perfil activo")
            << J("{'perfil':{'activo':true},'playlists':[{'id':'p1','compartida':true,'guardadas':4,'seguidores':2,'megusta':1,'url':'https://pool.example/p/1'}]}")
            << 200 << true << true << "4 guardadas · 2 la siguen · 1 ♥" << true << false << false;
        // Figures missing from the answer read as zero, and an empty link hides both link buttons
        // while the rest stays.
        QTest::newRow("compartida, url vacía, cifras en cero")
            << J("{'perfil':{'activo':true},'playlists':[{'id':'p1','compartida':true,'url':''}]}") << 200 << true << true
            << "0 guardadas · 0 la siguen · 0 ♥" << false << false << false;
        // A link that isn't a web address is treated like no link: neither copied nor opened.
        QTest::newRow("compartida, url no web")
            << J("{'perfil':{'activo':true},'playlists':[{'id':'p1','compartida':true,'url':'file:///etc/passwd'}]}") << 200
            << true << true << "0 guardadas · 0 la siguen · 0 ♥" << false << false << false;
        // With the playlist hidden and the profile inactive at once, only the hidden notice is
        // expected, not the prompt to activate the profile.
        QTest::newRow("escondida, perfil inactivo")
            << J("{'perfil':{'activo':false},'playlists':[{'id':'p1','compartida':true,'oculta_por_admin':true}]}") << 200
            << true << true << "0 guardadas · 0 la siguen · 0 ♥" << false << true << false;
        // The text '1' doesn't count as active, so the prompt shows. The link buttons stay, since
        // they depend on the link and not on the profile.
        QTest::newRow("perfil inactivo")
            << J("{'perfil':{'activo':'1'},'playlists':[{'id':'p1','compartida':true,'url':'https://pool.example/p/1'}]}")
            << 200 << true << true << "0 guardadas · 0 la siguen · 0 ♥" << true << false << true;
    }
    void muestra()
    {
        QFETCH(QByteArray, yo);
        QFETCH(int, estado);
        QFETCH(bool, encendido);
        QFETCH(bool, resto);
        QFETCH(QString, cuentas);
        QFETCH(bool, enlaces);
        QFETCH(bool, oculta);
        QFETCH(bool, activar);
        djs().responder(QStringLiteral("yo"), RespuestaFalsa::json(QJsonDocument::fromJson(yo).object(), estado));
        auto w = abrir();
        QTRY_COMPARE(djs().pedidas(QStringLiteral("yo")).size(), 1);
        // The request carries no fields: it asks for all the member's sharing, and the strip picks
        // out "p1" by itself.
        QCOMPARE(prueba::camposDe(djs().pedidas(QStringLiteral("yo")).first()), QStringList());
        QTRY_COMPARE(interruptor(*w)->isChecked(), encendido);
        QVERIFY(interruptor(*w)->isVisible());
        QCOMPARE(visible(*w, "ordenImporta"), resto);
        QCOMPARE(visible(*w, "cuentas"), resto);
        // The label's text is compared only where it is visible; in the other rows the column is
        // just empty.
        if (resto)
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("cuentas"))->text(), cuentas);
        QCOMPARE(visible(*w, "copiarEnlace"), enlaces);
        QCOMPARE(visible(*w, "abrir"), enlaces);
        QCOMPARE(visible(*w, "oculta"), oculta);
        QCOMPARE(visible(*w, "activarPerfil"), activar);
        QVERIFY(!visible(*w, "trabajando"));
        // Shown again with the entry there: not asked again; without it, asked again. Whether it is
        // there is read once the area's own loads are in, before the screen shows again.
        QVERIFY(prueba::calma());
        // Total expected after showing again: 1 when the entry is stored, 2 when it isn't, as
        // after the 500 answer.
        const int pedidas = m_b->area().mias().contains(QStringLiteral("p1")) ? 1 : 2;
        w->hide();
        w->show();
        // Gives an unwanted second request time to go out. Without the wait, a count of 1 would
        // match at once, before the strip had a chance to ask.
        QTest::qWait(50);
        QTRY_COMPARE(djs().pedidas(QStringLiteral("yo")).size(), pedidas);
        // Four of the rows also leave a picture; the others are only checked.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        if (tag == u"compartida, perfil activo")
            captura(*w, QStringLiteral("compartir-activa.png"));
        else if (tag == u"escondida, perfil inactivo")
            captura(*w, QStringLiteral("compartir-escondida.png"));
        else if (tag == u"perfil inactivo")
            captura(*w, QStringLiteral("compartir-sin-perfil.png"));
        else if (tag == u"sin entrada, yo falla")
            captura(*w, QStringLiteral("compartir-apagada.png"));
    }

    // The switch asks and shows the stored answer: greyed with a spinner meanwhile, back where it
    // was when refused.
    void interruptor_data()
    {
        QTest::addColumn<bool>("antes");
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("despues");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("encender") << false << 200 << true << "Compartida en tu perfil de DJ, en tu orden." << "";
        QTest::newRow("apagar") << true << 200 << false << "Ya no se comparte." << "";
        // On refusal the state after equals the state before, the note stays empty and the notice
        // carries the status code.
        QTest::newRow("rechazado") << false << 500 << false << "" << "No se pudo compartir (código 500).";
    }
    void interruptor()
    {
        QFETCH(bool, antes);
        QFETCH(int, estado);
        QFETCH(bool, despues);
        QFETCH(QString, nota);
        QFETCH(QString, aviso);
        // Builds the stored entry for both answers. The link is there in both states, so the copy
        // button appearing or not depends on "compartida" alone.
        const auto entrada = [](bool compartida) {
            return QJsonObject{{QStringLiteral("id"), QStringLiteral("p1")},
                               {QStringLiteral("compartida"), compartida},
                               {QStringLiteral("url"), QStringLiteral("https://pool.example/p/1")}};
        };
        djs().responder(QStringLiteral("yo"),
                        RespuestaFalsa::json(QJsonObject{{QStringLiteral("perfil"), QJsonObject{{QStringLiteral("activo"), true}}},
                                                         {QStringLiteral("playlists"), QJsonArray{entrada(antes)}}}));
        auto w = abrir();
        QTRY_COMPARE(interruptor(*w)->isChecked(), antes);
        // In the rows that start switched off, the check above can match before the answer is in,
        // so this waits for the entry itself before clicking.
        QTRY_VERIFY(m_b->area().mias().contains(QStringLiteral("p1")));
        // Success answers with the opposite state, as the service would store it; refusal answers
        // with an empty object and the status.
        RespuestaFalsa r = estado == 200 ? RespuestaFalsa::json(QJsonObject{{QStringLiteral("playlist"), entrada(!antes)}})
                                         : RespuestaFalsa::json(QJsonObject{}, estado);
        // Held back so the state between click and answer lasts long enough to be checked.
        r.retener = true;
        djs().responder(QStringLiteral("compartir"), r);
        interruptor(*w)->click();
        // Not the click: the stored state, greyed, with the spinner.
        QCOMPARE(interruptor(*w)->isChecked(), antes);
        QVERIFY(!interruptor(*w)->isEnabled());
        QVERIFY(w->trabajando());
        QVERIFY(visible(*w, "trabajando"));
        QTRY_COMPARE(djs().pedidas(QStringLiteral("compartir")).size(), 1);
        // Sends the wanted state, not the current one: starting from off, the fields are "id=p1"
        // and "compartida=1".
        QCOMPARE(prueba::camposDe(djs().pedidas(QStringLiteral("compartir")).first()),
                 QStringList({QStringLiteral("id=p1"), QStringLiteral("compartida=") + (antes ? u'0' : u'1')}));
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!w->trabajando());
        QVERIFY(interruptor(*w)->isEnabled());
        QVERIFY(!visible(*w, "trabajando"));
        QCOMPARE(interruptor(*w)->isChecked(), despues);
        QCOMPARE(visible(*w, "ordenImporta"), despues);
        QCOMPARE(visible(*w, "copiarEnlace"), despues);
        // No message and an empty message count as the same here, which lets the tables use "" for
        // none.
        QCOMPARE(m_b->avisos().nota().value_or(QString()), nota);
        QCOMPARE(m_b->avisos().aviso().value_or(QString()), aviso);
    }

    // Walks through the other controls of a shared playlist in one go. The profile object is
    // empty, so "activo" is missing and the activation prompt has to show at the end.
    void ordenEnlaceYPerfil()
    {
        djs().responder(QStringLiteral("yo"), respuestaDJs("{'perfil':{},'playlists':[{'id':'p1','compartida':true,"
                                                           "'url':'https://pool.example/p/1'}]}"));
        auto w = abrir();
        QTRY_VERIFY(visible(*w, "ordenImporta"));
        djs().responder(QStringLiteral("compartir"),
                        respuestaDJs("{'playlist':{'id':'p1','compartida':true,'orden_importa':true,'url':'https://pool.example/p/1'}}"));
        auto* orden = w->findChild<QCheckBox*>(QStringLiteral("ordenImporta"));
        orden->click();
        QTRY_COMPARE(djs().pedidas(QStringLiteral("compartir")).size(), 1);
        // Only the order flag goes with the id. Sending "compartida" as well would touch the
        // sharing state in a click that is only about order.
        QCOMPARE(prueba::camposDe(djs().pedidas(QStringLiteral("compartir")).first()),
                 QStringList({QStringLiteral("id=p1"), QStringLiteral("orden_importa=1")}));
        // The answer brings "orden_importa" as true, and the box ends up checked from it; the
        // strip must no longer be busy by then.
        QTRY_VERIFY(orden->isChecked());
        QVERIFY(!w->trabajando());

        w->findChild<QPushButton*>(QStringLiteral("copiarEnlace"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://pool.example/p/1"));
        QCOMPARE(m_b->avisos().nota(), std::optional<QString>(QStringLiteral("Enlace copiado.")));
        w->findChild<QPushButton*>(QStringLiteral("abrir"))->click();
        // The bench writes down the addresses instead of opening a browser. Comparing the whole
        // list also proves the link was opened just once, and that copying it opened nothing.
        QCOMPARE(m_b->escritorio.abiertas, QList<QUrl>{QUrl(QStringLiteral("https://pool.example/p/1"))});
        QVERIFY(visible(*w, "activarPerfil"));
        w->findChild<QPushButton*>(QStringLiteral("activarPerfil"))->click();
        QVERIFY(m_b->nav().perfilDJ());
    }
};

QTEST_MAIN(TstCompartirPlaylist)
#include "tst_compartirplaylist.moc"
