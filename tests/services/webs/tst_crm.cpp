/*
 * Drives the business pane's address lookup, its rules on which links stay inside, and its widget,
 * against a fake local service. A lookup asks that service for a pass, the returned address is
 * moved to the base preference's host when one is set, and the pane loads it while the fake's
 * pages record what was fetched under "crm:". The service lives for the whole run, but init()
 * builds a new BancoWebs for each test and data row and cleanup() destroys it. Request counts,
 * preferences, profiles and the action log therefore start afresh each time.
 */
#include "app/claves.h"
#include "app/informacion.h"
#include "services/webs/crm.h"
#include "services/webs/vistacrm.h"
#include "services/webs/webcrm.h"
#include "support/captura.h"
#include "ui/apariencia.h"
#include "support/direcciones.h"
#include "support/esperar.h"

#include "banco_webs.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineProfile>

#include <memory>

using namespace std::chrono_literals;

namespace {
// The .test ending is reserved and has no public sites, so a load that missed the move to the
// local base fails instead of leaving the machine.
const QString kOrvalia = QStringLiteral("https://orvalia.test");
} // namespace

// The business pane: the address it asks for, what stays in it, its three states, and what signing
// out leaves behind; the pages come from the fake service, on the real engine offscreen.
class TstCRM : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Null outside init() to cleanup(), so the helpers below may run only within a test. Declared
    // after m_servicio, which the bench's pages are built on, so it is destroyed first.
    std::unique_ptr<BancoWebs> m_b;

    Preferencias& pref() { return m_b->nucleo.preferencias; }
    // Counts from the making of the bench, whose constructor forgets earlier requests.
    int pases() const { return static_cast<int>(m_servicio.recibidasEn(ServicioWebsFalso::kPase).size()); }
    // Orvalia's pass, served by the fake: the base stands for this machine.
    void paseLocal()
    {
        // The explicit QString matters when string concatenation yields a builder object, which
        // would not convert to a JSON value in one step.
        m_b->paginas.urlPase = QString(kOrvalia + QStringLiteral("/crm/abc"));
        pref().fijar(claves::crmBase, m_servicio.url().toString());
    }
    // Returns with the first page recorded but perhaps still loading, so a caller that clicks must
    // wait for the load to end. A timeout gives null, because QVERIFY cannot be used in a function
    // that returns a value.
    std::unique_ptr<VistaCRM> vistaConPanel()
    {
        // Comes before the view exists, so that its first lookup already gets the local address.
        paseLocal();
        auto v = std::make_unique<VistaCRM>(*m_b->cuenta, pref(), m_b->perfiles);
        v->resize(900, 600);
        v->show();
        if (!QTest::qWaitFor([&] { return v->estado() == VistaCRM::Estado::panel; }, prueba::kPlazoCuelgue))
            return nullptr;
        // The panel state arrives before the page does: cargaCortada() sees it with the load still
        // pending. Hence this second wait, which also fixes the starting count of 1 that enlaces()
        // relies on.
        if (!QTest::qWaitFor([&] { return m_b->paginas.registrados(QStringLiteral("crm:")).size() == 1; }, prueba::kPlazoCuelgue))
            return nullptr;
        return v;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip every test, so none runs without a service.
        QVERIFY(prueba::arrancarServicio(m_servicio));
        aplicarAparienciaOscura(*qApp);
    }
    void init()
    {
        // The previous bench must be gone by now: assignment builds the new one before destroying
        // the old, and the old destructor would clear the log destination just set. The reset in
        // cleanup() keeps that order.
        m_b = std::make_unique<BancoWebs>(m_servicio);
        QVERIFY(m_b->leida && m_b->cuenta->dentro());
        // After the core, which leads every outside address to a closed port.
        prueba::apuntar(QUrl(kOrvalia), {"VRLNOrvalia"});
    }
    void cleanup()
    {
        // Held replies go first, such as the one cargaCortada() leaves, since a request waiting on
        // one could keep its turn. The turns are shared by the process, so one still taken would
        // carry over into the next test.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_b.reset();
    }

    // A null crmUrl or crmBase leaves that preference unset, while a blank one is written. An
    // empty "esperada" means no address is expected, and an empty "anotada" means the log must
    // stay empty.
    void direccion_data()
    {
        QTest::addColumn<QString>("crmUrl");
        QTest::addColumn<QString>("crmBase");
        QTest::addColumn<int>("estado");
        // A JSON value rather than text, so that rows can also answer with a number or with
        // nothing.
        QTest::addColumn<QJsonValue>("urlPase");
        QTest::addColumn<bool>("pidePase");
        QTest::addColumn<QString>("esperada");
        QTest::addColumn<QString>("anotada");
        // The site appears twice, as the host and inside the "vuelta" parameter, to show that a
        // base replaces both.
        const QString pase = kOrvalia + QStringLiteral("/crm/pase?t=9&vuelta=") + kOrvalia + QStringLiteral("/crm/");
        // A base and a valid pass are on offer too, so using either would change the result.
        QTest::newRow("crm.url como está, sin pase ni base")
            << QStringLiteral("https://prueba.example/x?y=1") << QStringLiteral("http://otra:8080") << 200
            << QJsonValue(pase) << false << QStringLiteral("https://prueba.example/x?y=1") << QString();
        QTest::newRow("crm.url en blanco") << QStringLiteral("  ") << QString() << 200 << QJsonValue(pase) << true << pase
                                           << QString();
        QTest::newRow("crm.url ilegible") << QStringLiteral("no es una dirección") << QString() << 200
                                          << QJsonValue(pase) << true << pase << QString();
        // Both occurrences of the site become the base with port 8, and t=9 is kept.
        QTest::newRow("pase con la base de crm.base")
            << QString() << QStringLiteral("http://127.0.0.1:8") << 200 << QJsonValue(pase) << true
            << QStringLiteral("http://127.0.0.1:8/crm/pase?t=9&vuelta=http://127.0.0.1:8/crm/") << QString();
        // The reply succeeds and the host is right, but the path is not under /crm/. The log still
        // carries the reply's status, 200, though the address was refused.
        QTest::newRow("fuera de /crm/") << QString() << QString() << 200 << QJsonValue(kOrvalia + QStringLiteral("/panel"))
                                        << true << QString() << QStringLiteral("CRM: sin pase (código 200)");
        // The host starts with the whole expected name, so a plain prefix comparison would let it
        // through.
        QTest::newRow("otro sitio") << QString() << QString() << 200
                                    << QJsonValue(QStringLiteral("https://orvalia.test.mal/crm/x")) << true << QString()
                                    << QStringLiteral("CRM: sin pase (código 200)");
        QTest::newRow("url no es texto") << QString() << QString() << 200 << QJsonValue(7) << true << QString()
                                         << QStringLiteral("CRM: sin pase (código 200)");
        // QJsonObject drops a key given an undefined value, which makes this a reply without the
        // field.
        QTest::newRow("sin url") << QString() << QString() << 200 << QJsonValue(QJsonValue::Undefined) << true
                                 << QString() << QStringLiteral("CRM: sin pase (código 200)");
        // The address in the reply is good, so the status alone causes the refusal.
        QTest::newRow("rechazado") << QString() << QString() << 403 << QJsonValue(pase) << true << QString()
                                   << QStringLiteral("CRM: sin pase (código 403)");
    }
    void direccion()
    {
        QFETCH(QString, crmUrl);
        QFETCH(QString, crmBase);
        QFETCH(int, estado);
        QFETCH(QJsonValue, urlPase);
        QFETCH(bool, pidePase);
        QFETCH(QString, esperada);
        QFETCH(QString, anotada);
        if (!crmUrl.isNull())
            pref().fijar(claves::crmUrl, crmUrl);
        if (!crmBase.isNull())
            pref().fijar(claves::crmBase, crmBase);
        m_b->paginas.estadoPase = estado;
        m_b->paginas.urlPase = urlPase;

        // Two layers: the outer value tells that the lookup ended, the inner one whether it gave
        // an address. The outer must be checked before it is dereferenced.
        const auto url = prueba::terminar(CRM::direccion(*m_b->cuenta, pref()));
        QVERIFY(url.has_value());
        QCOMPARE(url->has_value(), !esperada.isEmpty());
        if (!esperada.isEmpty())
            QCOMPARE((*url)->toString(), esperada);
        QCOMPARE(pases(), pidePase ? 1 : 0);
        if (pidePase)
            QCOMPARE(m_servicio.ultima(ServicioWebsFalso::kPase).metodo, QStringLiteral("POST"));
        // Compares the whole log, so an extra line fails as well as a missing one.
        QCOMPARE(m_b->acciones, anotada.isEmpty() ? QStringList() : QStringList{anotada});
    }

    // Signed out, nothing is asked: the notice, and the status in the log.
    void sinSesionNoPide()
    {
        // The 401 logged below does not come from a pass reply, since no pass is requested.
        m_b->cuenta->salir();
        const auto url = prueba::terminar(CRM::direccion(*m_b->cuenta, pref()));
        QVERIFY(url.has_value());
        QVERIFY(!url->has_value());
        QCOMPARE(pases(), 0);
        QCOMPARE(m_b->acciones, QStringList{QStringLiteral("CRM: sin pase (código 401)")});
    }

    void esDelCRM_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("crmBase");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("el dominio") << QStringLiteral("https://orvalia.test/crm/a") << QString() << true;
        QTest::newRow("mayúsculas") << QStringLiteral("https://ORVALIA.test/") << QString() << true;
        QTest::newRow("subdominio") << QStringLiteral("https://app.orvalia.test/x") << QString() << true;
        // Ends with the same letters as the domain but without a dot before them, so a bare suffix
        // comparison would wrongly accept it.
        QTest::newRow("x delante") << QStringLiteral("https://xorvalia.test/") << QString() << false;
        QTest::newRow("otro") << QStringLiteral("https://vireluna.com/") << QString() << false;
        // Only the host counts: the base has a capital letter and no port, the address has port 9,
        // and they still match.
        QTest::newRow("host de crm.base") << QStringLiteral("https://pruebas.example:9/x")
                                          << QStringLiteral("https://Pruebas.example") << true;
        // Without a scheme the text parses as a relative path, so the base has no host to match.
        QTest::newRow("crm.base sin host") << QStringLiteral("https://pruebas.example/x") << QStringLiteral("pruebas")
                                           << false;
        QTest::newRow("localhost") << QStringLiteral("http://localhost:5000/") << QString() << true;
        QTest::newRow("127.0.0.1") << QStringLiteral("http://127.0.0.1/") << QString() << true;
        // In a mail address the domain is part of the path, and QUrl reports an empty host.
        QTest::newRow("sin host") << QStringLiteral("mailto:dj@orvalia.test") << QString() << false;
    }
    void esDelCRM()
    {
        QFETCH(QString, url);
        QFETCH(QString, crmBase);
        QFETCH(bool, esperado);
        if (!crmBase.isNull())
            pref().fijar(claves::crmBase, crmBase);
        QCOMPARE(CRM::esDelCRM(QUrl(url), pref()), esperado);
    }

    void seQueda_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("vacía") << QString() << true;
        QTest::newRow("about") << QStringLiteral("about:blank") << true;
        QTest::newRow("data") << QStringLiteral("data:text/html,hola") << true;
        // QUrl sees no host in a blob address, so the host rule alone could not keep it.
        QTest::newRow("blob") << QStringLiteral("blob:https://orvalia.test/123") << true;
        QTest::newRow("Orvalia") << QStringLiteral("https://orvalia.test/crm/") << true;
        QTest::newRow("correo") << QStringLiteral("mailto:dj@example.com") << false;
        QTest::newRow("otro sitio") << QStringLiteral("https://fuera.test/") << false;
    }
    void seQueda()
    {
        QFETCH(QString, url);
        QFETCH(bool, esperado);
        QCOMPARE(WebCRM::seQueda(QUrl(url), pref()), esperado);
    }

    // Spinner, notice, "Reintentar" (the spinner at once and a new pass), then the pane. Nothing starts
    // the engine before the pane.
    void estados()
    {
        // Set before the view is made, so that its first lookup is the one that fails.
        m_b->paginas.estadoPase = 500;
        VistaCRM v(*m_b->cuenta, pref(), m_b->perfiles);
        v.resize(900, 600);
        v.show();
        QCOMPARE(v.estado(), VistaCRM::Estado::cargando);
        prueba::captura(v, QStringLiteral("crm-cargando.png"));
        QTRY_COMPARE(v.estado(), VistaCRM::Estado::aviso);
        QVERIFY(v.conectando());
        // The profile is made on demand, and a failed lookup must not create it.
        QVERIFY(!m_b->perfiles.hayCRM());
        prueba::captura(v, QStringLiteral("crm-aviso.png"));

        // The service is put right before the click, which starts the new lookup at once.
        paseLocal();
        m_b->paginas.estadoPase = 200;
        auto* boton = v.findChild<QPushButton*>(QStringLiteral("reintentar"));
        QVERIFY(boton);
        QCOMPARE(boton->text(), QStringLiteral("Reintentar"));
        QTest::mouseClick(boton, Qt::LeftButton);
        // No wait here: the click is delivered synchronously, and the spinner must be back before
        // any reply can arrive.
        QCOMPARE(v.estado(), VistaCRM::Estado::cargando);
        QCOMPARE(v.intento(), 1);
        QTRY_COMPARE(v.estado(), VistaCRM::Estado::panel);
        // One pass for the 500 and one for the retry.
        QCOMPARE(pases(), 2);
        QVERIFY(v.web());
        QCOMPARE(v.web()->url(), m_servicio.url(QStringLiteral("/crm/abc")));
        QVERIFY(m_b->perfiles.hayCRM());
        QTRY_COMPARE(m_b->paginas.registrados(QStringLiteral("crm:")), QStringList{QStringLiteral("/crm/abc")});
        // Painting can lag behind the end of the load, so the colour below gets a wait of its own.
        QTRY_VERIFY(!v.web()->cargando());
        // The page painted: its links' colour is in the picture.
        QTRY_VERIFY(prueba::tieneColor(v, QColor(0x33, 0x34, 0x3a)));
        prueba::captura(v, QStringLiteral("crm-panel.png"));
    }

    // The service sees the program's name and version at the end of the pane's user agent.
    void agenteConVersion()
    {
        auto v = vistaConPanel();
        QVERIFY(v);
        const QByteArray agente = m_servicio.ultima(QStringLiteral("/crm/abc")).cabeceras.value("user-agent");
        // A version of "?" means none is known, and the agent then ends at the slash.
        const QString version = informacion::version() == u"?" ? QString() : informacion::version();
        const QByteArray fin = QByteArray(" Vireluna/") + version.toUtf8();
        QVERIFY2(agente.endsWith(fin), agente.constData());
        QVERIFY(agente.startsWith("Mozilla/"));
        QCOMPARE(PerfilesWeb::agenteCRM(QStringLiteral("M")), QStringLiteral("M Vireluna/") + version);
    }

    // Clicked links: Orvalia's stay, others go to the browser (e-mail too), an unknown scheme goes
    // nowhere and only its scheme is logged; a new window goes to the browser, Orvalia's too.
    void enlaces_data()
    {
        // Each row fills exactly one of "abierta", "cargada" and "anotada", and enlaces() picks
        // its wait by which one it is.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("abierta");
        QTest::addColumn<QString>("cargada");
        QTest::addColumn<QString>("anotada");
        QTest::newRow("Orvalia") << QStringLiteral("dentro") << QString() << QStringLiteral("/crm/otra") << QString();
        QTest::newRow("fuera") << QStringLiteral("fuera") << QStringLiteral("https://fuera.test/pagina") << QString()
                               << QString();
        QTest::newRow("correo") << QStringLiteral("correo") << QStringLiteral("mailto:dj@example.com") << QString()
                                << QString();
        QTest::newRow("esquema raro") << QStringLiteral("raro") << QString() << QString()
                                      << QStringLiteral("Web: dirección no abierta (esquema \"zoommtg\")");
        // This address would stay in the pane as an ordinary link, so it is the new window that
        // sends it out.
        QTest::newRow("ventana nueva") << QStringLiteral("nueva") << QStringLiteral("https://orvalia.test/crm/x")
                                       << QString() << QString();
    }
    void enlaces()
    {
        QFETCH(QString, id);
        QFETCH(QString, abierta);
        QFETCH(QString, cargada);
        QFETCH(QString, anotada);
        auto v = vistaConPanel();
        QVERIFY(v);
        // clicar() asks the page's script where the element is, so the document has to be there
        // first.
        QTRY_VERIFY(!v->web()->cargando());
        QVERIFY(prueba::clicar(*v->web()->vista(), id));
        if (!cargada.isEmpty()) {
            QTRY_COMPARE(m_b->paginas.registrados(QStringLiteral("crm:")).size(), 2);
            QCOMPARE(m_b->paginas.registrados(QStringLiteral("crm:")).last(), cargada);
        } else if (!abierta.isEmpty()) {
            QTRY_COMPARE(m_b->escritorio.abiertas.size(), 1);
            QCOMPARE(m_b->escritorio.abiertas.first().toString(), abierta);
        } else {
            QTRY_VERIFY(m_b->acciones.contains(anotada));
        }
        // The waits above end at the first sign of the expected effect. This pause gives an
        // unwanted second opening or load time to show up before the counts are checked again.
        QTest::qWait(300);
        QTRY_COMPARE(m_b->escritorio.abiertas.size(), abierta.isEmpty() ? 0 : 1);
        // The pane stays where it was unless the page was Orvalia's.
        QCOMPARE(m_b->paginas.registrados(QStringLiteral("crm:")).size(), cargada.isEmpty() ? 1 : 2);
        QCOMPARE(v->web()->pagina()->url().path(), cargada.isEmpty() ? QStringLiteral("/crm/abc") : cargada);
    }

    // A "crm.url" off Orvalia and this machine: its first load goes to the browser, the pane stays blank.
    void crmUrlAjenaAlNavegador()
    {
        pref().fijar(claves::crmUrl, QStringLiteral("https://fuera.test/negocio"));
        VistaCRM v(*m_b->cuenta, pref(), m_b->perfiles);
        v.show();
        QTRY_COMPARE(v.estado(), VistaCRM::Estado::panel);
        QTRY_COMPARE(m_b->escritorio.abiertas, QList<QUrl>{QUrl(QStringLiteral("https://fuera.test/negocio"))});
        // An address set by hand needs no pass, and the empty record shows that the pane fetched
        // no page from the service either.
        QCOMPARE(pases(), 0);
        QVERIFY(m_b->paginas.registro.isEmpty());
    }

    // A page that never finishes is stopped after 60 s on the clock.
    void cargaCortada()
    {
        m_b->paginas.retenerCRM = true;
        paseLocal();
        VistaCRM v(*m_b->cuenta, pref(), m_b->perfiles);
        v.show();
        QTRY_COMPARE(v.estado(), VistaCRM::Estado::panel);
        // The web panel is there to spy on only once the state is "panel".
        QSignalSpy cortada(v.web(), &PanelWeb::cargaCortada);
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QVERIFY(v.web()->cargando());
        // The fake clock moves, not real time: 59 s must leave the load alone, and one more second
        // reaches the limit of 60.
        m_b->reloj.avanzar(59s);
        QCOMPARE(cortada.size(), 0);
        QVERIFY(v.web()->cargando());
        m_b->reloj.avanzar(1s);
        QCOMPARE(cortada.size(), 1);
        // The signal comes during the clock step, but the engine may report the stopped load
        // later, hence the wait.
        QTRY_VERIFY(!v.web()->cargando());
    }

    // Signing out drops the business profile once no pane holds it; with none there is nothing to drop,
    // and nothing starts.
    void salirOlvida()
    {
        // First with no profile at all, where forgetting must neither fail nor create one.
        m_b->perfiles.olvidarCRM();
        QVERIFY(!m_b->perfiles.hayCRM());

        auto v = vistaConPanel();
        QVERIFY(v);
        // A weak pointer watches the profile without keeping it alive. The block below confines
        // the strong copy, which would otherwise keep "viejo" from expiring.
        std::weak_ptr<QWebEngineProfile> viejo;
        {
            auto p = m_b->perfiles.crm();
            QCOMPARE(p.get(), v->web()->perfil());
            // Nothing of Orvalia's is kept on disk.
            QVERIFY(p->isOffTheRecord());
            viejo = p;
        }
        // The bench leaves account and profiles unconnected, so the test joins them. The direct
        // call means the effect can be checked right after salir().
        QObject::connect(m_b->cuenta.get(), &Cuenta::olvidarSesionWeb, &m_b->perfiles, &PerfilesWeb::olvidarCRM);
        m_b->cuenta->salir();
        // Still shown: the pane keeps it until it goes.
        QVERIFY(!viejo.expired());
        // The store has let go of the profile while the pane still owns it, so each is checked
        // apart.
        QVERIFY(!m_b->perfiles.hayCRM());
        v.reset();
        QVERIFY(viejo.expired());
        // The next pane starts from nothing.
        auto nuevo = m_b->perfiles.crm();
        // Not compared with the old pointer, since a new object may be given the freed address.
        QVERIFY(nuevo.get() != nullptr);
    }
};

// Supplies main(), which sets up the engine before creating the QApplication, as context sharing
// requires. The moc include follows because the Q_OBJECT class is defined in this source file.
VRLN_TEST_MAIN_WEB(TstCRM)
#include "tst_crm.moc"
