/*
 * Drives the DJ profile view through real widgets while a fake service supplies its answers. A
 * test queues or sets a reply, opens the view, waits for the request to arrive, and then compares
 * what the widgets show with the view's own state. Replies that are held back let a test look at
 * the moment between request and answer, until soltarRetenidas lets them go. The fake service is
 * shared by the whole run, whereas the bench and the temporary home are rebuilt around a test row,
 * so a view must be gone before cleanup takes its bench away.
 */
#include "banco_vistasdjs.h"
#include "community/vistas/rejilladjs.h"
#include "community/vistas/tarjetasdjs.h"
#include "community/vistas/vistaperfildj.h"
#include "support/calma.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "ui/apariencia.h"
#include "ui/pantallas.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>

using prueba::J;
using prueba::captura;
using prueba::respuestaDJs;

namespace {

// A missing label yields "∅" instead of a null dereference, so the comparison fails with a
// readable value that differs from a label that exists but is blank.
QString textoDe(const QWidget& w, const char* nombre)
{
    const auto* l = w.findChild<QLabel*>(QString::fromLatin1(nombre));
    return l ? l->text() : QStringLiteral("∅");
}

// Searches the whole subtree by object name and tests existence, not visibility: a widget that was
// built but hidden still counts.
bool hay(const QWidget& w, const char* nombre)
{
    return w.findChild<QWidget*>(QString::fromLatin1(nombre)) != nullptr;
}

} // namespace

// A DJ's public profile against the service's fake: loading, the reason it cannot show, what it
// shows of the profile, following (at once, then the answer; no answer puts it back), and a new DJ
// dropping the old one's answer.
class TstVistaPerfilDJ : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    // Declared after m_hogar so that, if cleanup did not run, destruction in reverse order still
    // drops the bench before the home.
    std::unique_ptr<BancoVistasDJs> m_b;

    // Valid between init and cleanup; outside that span m_b is null.
    ServicioDJsFalso& djs() { return m_b->djs(); }

    // The caller owns the view, but the view is built on the bench's area and navigation. Keeping
    // the result in a local of the test destroys it before cleanup resets m_b.
    std::unique_ptr<VistaPerfilDJ> abrir(const QString& dj)
    {
        auto v = std::make_unique<VistaPerfilDJ>(dj, m_b->area(), m_b->nav());
        v->resize(900, 700);
        v->show();
        return v;
    }
    // The current page of the view's stacked layout tells which state is on screen: spinner, error
    // or body. The view must contain such a layout, since the search result is used unchecked.
    static QWidget* mostrada(VistaPerfilDJ& v)
    {
        return v.findChild<QStackedLayout*>()->currentWidget();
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
        // Sign-in finishes asynchronously, so the event loop has to turn until the account is in.
        // Clearing the log after that, and not before, keeps start-up requests out of the request
        // counts that tests compare with 1.
        QTRY_VERIFY(m_b->d.b.c.cuenta.dentro());
        m_servicio.olvidarRecibidas();
    }
    void cleanup()
    {
        // Runs while the bench still exists; the service outlives it and goes on to the next row.
        // The bench is then dropped before the home, the reverse of init.
        QVERIFY(prueba::soltarYCalmar(m_servicio));
        m_b.reset();
        m_hogar.reset();
    }

    // The 404 row carries a message of its own that must not appear: the text comes from the
    // status. The last row shows that a 200 without a "dj" object is an error too, and reports
    // code 200.
    void cargaYError_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QString>("error");
        QTest::newRow("404") << 404 << J("{'message':'otra cosa'}") << QStringLiteral("Ese DJ no tiene su perfil activo.");
        QTest::newRow("500") << 500 << J("{}") << QStringLiteral("No se pudo abrir el perfil (código 500).");
        QTest::newRow("200 sin dj") << 200 << J("{}") << QStringLiteral("No se pudo abrir el perfil (código 200).");
    }
    void cargaYError()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, respuesta);
        QFETCH(QString, error);
        RespuestaFalsa r = RespuestaFalsa::json(QJsonDocument::fromJson(respuesta).object(), estado);
        // Holding the answer keeps the view in its loading state for as long as the checks need;
        // otherwise the spinner page could be gone before it is examined.
        r.retener = true;
        djs().responder(QStringLiteral("perfil"), r);
        auto v = abrir(QStringLiteral("ana"));
        QTRY_COMPARE(djs().pedidas(QStringLiteral("perfil")).size(), 1);
        QCOMPARE(prueba::camposDe(djs().pedidas(QStringLiteral("perfil")).first()), QStringList{QStringLiteral("dj=ana")});
        // The spinner until the answer.
        QCOMPARE(mostrada(*v)->findChild<QProgressBar*>(QStringLiteral("cargando")) != nullptr, true);
        captura(*v, QStringLiteral("perfildj-cargando.png"));
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(v->error());
        QVERIFY(!v->perfil());
        QCOMPARE(*v->error(), error);
        QCOMPARE(mostrada(*v)->objectName(), QStringLiteral("error"));
        // The error page is itself the QLabel, not a container around one, hence the cast of the
        // current page.
        QCOMPARE(qobject_cast<QLabel*>(mostrada(*v))->text(), error);
        QVERIFY(!v->cuerpo());
        if (estado == 404)
            captura(*v, QStringLiteral("perfildj-error.png"));
    }

    void perfilMuestra_data()
    {
        QTest::addColumn<QByteArray>("dj");
        QTest::addColumn<QString>("cuentas");
        QTest::addColumn<bool>("esYo");
        QTest::addColumn<bool>("web");
        QTest::addColumn<int>("noches");
        QTest::addColumn<int>("playlists");
        // Covers the singular forms: one follower gives "1 seguidor" and one playlist "1
        // playlist", whereas 0 and 2 take the plural in the next row.
        QTest::newRow("otro") << J("{'id':42,'slug':'ana','nombre':'Ana','seguidores':1,'seguidos':0,'n_playlists':1,"
                                   "'url':'https://pool.example/dj/ana','estilo':'Salsa dura','bio':'Desde Ponce.',"
                                   "'region':'Ponce','pais_nombre':'Puerto Rico','generos':['Salsa','Bomba'],'destacado':true,"
                                   "'playlists':[{'id':9,'nombre':'Boda','n':12,'dj':{'nombre':'Ana'}}],"
                                   "'noches':[{'codigo':'p','ini':1,'venue':'La Placita','cuando':'vie'}]}")
                              << QStringLiteral("1 seguidor · sigue a 0 · 1 playlist") << false << true << 1 << 1;
        QTest::newRow("yo con web") << J("{'id':3,'slug':'yo','nombre':'Yo','es_yo':true,'seguidores':2,'seguidos':5,"
                                         "'n_playlists':0,'url':'https://pool.example/dj/yo'}")
                                    << QStringLiteral("2 seguidores · sigue a 5 · 0 playlists") << true << true << 0 << 0;
        // Malformed fields degrade instead of failing the profile: the string '3' counts as 3, 'x'
        // as 0, a playlists value that is not an array as no playlists, and a night that is not an
        // object is skipped.
        QTest::newRow("sin url ni listas") << J("{'id':4,'nombre':'Beto','seguidores':'3','seguidos':'x','url':'',"
                                                "'playlists':'no','noches':[1]}")
                                           << QStringLiteral("3 seguidores · sigue a 0 · 0 playlists") << false << false << 0
                                           << 0;
        // A url with a file scheme gets no web button, just like a blank one. The absent counts
        // read as 0.
        QTest::newRow("url no web") << J("{'id':4,'nombre':'Beto','url':'file:///etc/passwd'}")
                                    << QStringLiteral("0 seguidores · sigue a 0 · 0 playlists") << false << false << 0 << 0;
    }
    void perfilMuestra()
    {
        QFETCH(QByteArray, dj);
        QFETCH(QString, cuentas);
        QFETCH(bool, esYo);
        QFETCH(bool, web);
        QFETCH(int, noches);
        QFETCH(int, playlists);
        QJsonObject r;
        r.insert(QStringLiteral("dj"), QJsonDocument::fromJson(dj).object());
        djs().responder(QStringLiteral("perfil"), RespuestaFalsa::json(r));
        auto v = abrir(QStringLiteral("x"));
        QTRY_VERIFY(v->cuerpo());
        QWidget& c = *v->cuerpo();
        QCOMPARE(textoDe(c, "cuentas"), cuentas);
        // Editing belongs to one's own profile; following and reporting belong to someone else's.
        // The es_yo flag picks between them, and its absence means someone else.
        QCOMPARE(hay(c, "editar"), esYo);
        QCOMPARE(hay(c, "seguir"), !esYo);
        QCOMPARE(c.findChild<MenuReportar*>() != nullptr, !esYo);
        QCOMPARE(hay(c, "web"), web);
        QCOMPARE(c.findChildren<FilaNoche*>().size(), noches);
        QCOMPARE(hay(c, "noches"), noches > 0);
        // The playlist grid exists even when it is empty, with the "sinPlaylists" text beside it,
        // while the "noches" section is not built at all without nights.
        QCOMPARE(c.findChild<RejillaDJs*>(QStringLiteral("playlists"))->cuantos(), qsizetype(playlists));
        QCOMPARE(hay(c, "sinPlaylists"), playlists == 0);
        if (playlists == 0)
            QCOMPARE(textoDe(c, "sinPlaylists"), QStringLiteral("Todavía no comparte ninguna."));
        if (const auto* m = c.findChild<MenuReportar*>()) {
            QCOMPARE(m->tipo(), QStringLiteral("perfil"));
            // The report carries the numeric id from the profile as text: "42" for the first row,
            // not its slug "ana" nor the "x" the view was opened with.
            QCOMPARE(m->id(), QString::number(QJsonDocument::fromJson(dj).object().value(QStringLiteral("id")).toInt()));
        }
        // Spaces in the row name become hyphens, so "yo con web" is saved as
        // perfildj-yo-con-web.png.
        captura(*v, QStringLiteral("perfildj-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + QStringLiteral(".png"));
        if (web) {
            c.findChild<QPushButton*>(QStringLiteral("web"))->click();
            QCOMPARE(m_b->escritorio.abiertas.size(), 1);
        }
        if (esYo) {
            c.findChild<QPushButton*>(QStringLiteral("editar"))->click();
            QVERIFY(m_b->nav().perfilDJ());
        }
        // Pressed last because it changes the section; on one's own profile it comes after the
        // edit screen was requested, and must still lead to the DJ area.
        c.findChild<QPushButton*>(QStringLiteral("volver"))->click();
        QVERIFY(m_b->nav().seccion() == std::optional<Seccion>(Seccion::de(Seccion::Caso::areaDJs)));
    }

    // The count moves with the press; the service's state then sets the button, and no answer puts
    // both back as they were.
    void seguir_data()
    {
        // alPulsar is the count right after the press; sigo and seguidores are the settled state.
        // From 10 followers, a press gives 11. A reply of siguiendo false then turns the button
        // off but leaves 11, while a reply without that field, or a 500, returns to 10.
        QTest::addColumn<bool>("loSigo");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<qint64>("alPulsar");
        QTest::addColumn<bool>("sigo");
        QTest::addColumn<qint64>("seguidores");
        QTest::newRow("sigue") << false << 200 << J("{'siguiendo':true}") << qint64(11) << true << qint64(11);
        QTest::newRow("el servicio dice que no") << false << 200 << J("{'siguiendo':false}") << qint64(11) << false << qint64(11);
        QTest::newRow("sin siguiendo vuelve") << false << 200 << J("{}") << qint64(11) << false << qint64(10);
        QTest::newRow("falla vuelve") << false << 500 << J("{}") << qint64(11) << false << qint64(10);
        QTest::newRow("deja") << true << 200 << J("{'siguiendo':false}") << qint64(9) << false << qint64(9);
        QTest::newRow("deja falla vuelve") << true << 500 << J("{}") << qint64(9) << true << qint64(10);
    }
    void seguir()
    {
        QFETCH(bool, loSigo);
        QFETCH(int, estado);
        QFETCH(QByteArray, respuesta);
        QFETCH(qint64, alPulsar);
        QFETCH(bool, sigo);
        QFETCH(qint64, seguidores);
        // Ten followers is the base for the expected 11 and 9. The followed and playlist counts
        // are left out, which is why the text is later compared with cuentas(n, 0, 0).
        QJsonObject d = prueba::objeto("{'id':0,'slug':'','nombre':'Ana','seguidores':10}");
        d.insert(QStringLiteral("lo_sigo"), loSigo);
        djs().responder(QStringLiteral("perfil"), RespuestaFalsa::json(QJsonObject{{QStringLiteral("dj"), d}}));
        RespuestaFalsa r = RespuestaFalsa::json(QJsonDocument::fromJson(respuesta).object(), estado);
        // With the answer held, the checks right after the click can see just the local change,
        // not the service's word.
        r.retener = true;
        djs().responder(QStringLiteral("seguir"), r);
        // Opened by number: it follows by the same key.
        auto v = abrir(QStringLiteral("77"));
        QTRY_VERIFY(v->cuerpo());
        QCOMPARE(v->sigo(), loSigo);
        QCOMPARE(v->seguidores(), qint64(10));
        auto* boton = v->cuerpo()->findChild<QPushButton*>(QStringLiteral("seguir"));
        QCOMPARE(boton->text(), loSigo ? QStringLiteral("Siguiendo") : QStringLiteral("Seguir"));
        boton->click();
        QCOMPARE(v->sigo(), !loSigo);
        QCOMPARE(v->seguidores(), alPulsar);
        QCOMPARE(boton->text(), !loSigo ? QStringLiteral("Siguiendo") : QStringLiteral("Seguir"));
        QCOMPARE(textoDe(*v->cuerpo(), "cuentas"), VistaPerfilDJ::cuentas(alPulsar, 0, 0));
        QTRY_COMPARE(djs().pedidas(QStringLiteral("seguir")).size(), 1);
        QCOMPARE(prueba::camposDe(djs().pedidas(QStringLiteral("seguir")).first()),
                 (QStringList{QStringLiteral("dj=77"), loSigo ? QStringLiteral("seguir=0") : QStringLiteral("seguir=1")}));
        m_servicio.soltarRetenidas();
        // These waits let the released answer arrive. In the "falla vuelve" row sigo goes from
        // true back to false and the count from 11 to 10.
        QTRY_COMPARE(v->sigo(), sigo);
        QTRY_COMPARE(v->seguidores(), seguidores);
        QTRY_COMPARE(v->sigo(), sigo);
        QCOMPARE(boton->text(), sigo ? QStringLiteral("Siguiendo") : QStringLiteral("Seguir"));
        QCOMPARE(textoDe(*v->cuerpo(), "cuentas"), VistaPerfilDJ::cuentas(seguidores, 0, 0));
        // A 500 leaves one notice. A 200 without siguiendo also puts the state back, but silently.
        QCOMPARE(m_b->notas().avisos.size(), estado == 200 ? 0 : 1);
    }

    // Registered without a way to hand a screen a new DJ: each DJ builds its own screen, and the
    // answer for the one left behind lands nowhere.
    void otroDJOtraPantalla()
    {
        // The screen registry is global, so it is emptied before registering, and again at the end
        // because the factory captures this test and reaches into a bench that cleanup destroys.
        pantallas::olvidar();
        pantallas::registrar(Seccion::Caso::djPerfil, [this](const Seccion& s, pantallas::Contexto&) -> QWidget* {
            return new VistaPerfilDJ(*s.como<QString>(), m_b->area(), m_b->nav());
        });
        TextoBusqueda q;
        pantallas::Contexto contexto{q, m_b->nav(), {}};
        // Queued answers are handed out in request order: the first, held, goes to the old screen
        // and the second, immediate, to the new one.
        djs().encolar(QStringLiteral("perfil"), respuestaDJs("{'dj':{'id':1,'nombre':'Vieja'}}", 200, true));
        djs().encolar(QStringLiteral("perfil"), respuestaDJs("{'dj':{'id':2,'nombre':'Nueva'}}"));
        QPointer<QWidget> vieja(pantallas::crear(Seccion::djPerfil(QStringLiteral("vieja")), contexto));
        vieja->show();
        // The old screen's request must have reached the service before the new screen exists, or
        // the two could take each other's answers.
        QTRY_COMPARE(djs().pedidas(QStringLiteral("perfil")).size(), 1);
        // False means the screen cannot take the new section in place, so the caller has to delete
        // it and create another.
        QVERIFY(!pantallas::cambiar(vieja, Seccion::djPerfil(QStringLiteral("nueva"))));
        // Deleted while its answer is still held, which is the case under test. QPointer turns
        // null here, so no dangling pointer remains.
        delete vieja.data();
        std::unique_ptr<QWidget> nueva(pantallas::crear(Seccion::djPerfil(QStringLiteral("nueva")), contexto));
        nueva->show();
        auto* v = qobject_cast<VistaPerfilDJ*>(nueva.get());
        QTRY_VERIFY(v->perfil());
        QCOMPARE(djs().pedidas(QStringLiteral("perfil")).at(1).campo(QStringLiteral("dj")), QStringLiteral("nueva"));
        // The late answer is released after the new profile is loaded; the name must still read
        // "Nueva".
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(textoDe(*v->cuerpo(), "nombre"), QStringLiteral("Nueva"));
        pantallas::olvidar();
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
VRLN_TEST_MAIN(TstVistaPerfilDJ)
#include "tst_vistaperfildj.moc"
