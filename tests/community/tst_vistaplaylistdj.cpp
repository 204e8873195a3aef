#include "app/estadovecinos.h"
#include "app/seleccion.h"
#include "banco_vistasdjs.h"
#include "community/enorden.h"
#include "community/vistas/filatemadj.h"
#include "community/vistas/tarjetasdjs.h"
#include "community/vistas/vistaplaylistdj.h"
#include "support/calma.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/banco_vdj.h"
#include "support/puente_falso.h"
#include "support/temas.h"
#include "ui/apariencia.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vistas/botontodocola.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>

using prueba::J;
using prueba::captura;
using prueba::respuestaDJs;

namespace {

// Where a playlist played in order went.
class DestinoVisto final : public DestinoEnOrden
{
public:
    void cargarEnVDJ(const Tema& t) override { enVDJ << t; }
    // Keeps just the latest call, while enVDJ grows with each load. Two parameters share their
    // names with fields, hence the this-> below.
    void tocar(const Tema& t, const QList<Tema>& lista, const OrigenSonido& origen) override
    {
        tocado = t;
        this->lista = lista;
        this->origen = origen;
    }
    QList<Tema> enVDJ;
    // Empty until tocar is called, so a test can tell that nothing was played here.
    std::optional<Tema> tocado;
    QList<Tema> lista;
    std::optional<OrigenSonido> origen;
};

// A missing label gives "∅" instead of a crash, which also keeps it distinct from a label that
// exists but is empty.
QString textoDe(const QWidget& w, const char* nombre)
{
    const auto* l = w.findChild<QLabel*>(QString::fromLatin1(nombre));
    return l ? l->text() : QStringLiteral("∅");
}

// Null when the button does not exist. The header test uses that to check absence; tests that
// click or read the button directly need it to be there.
QPushButton* boton(const QWidget& w, const char* nombre)
{
    return w.findChild<QPushButton*>(QString::fromLatin1(nombre));
}

} // namespace

// Another DJ's shared playlist against the service's fake: loading, failing (and a followed one that
// is gone leaving the followed list), the header of one's own and of another's, follow and like at
// once then the service's answer (back without one), copying, and the rows: which tracks are here,
// what they show, and playing in order from a row.
class TstVistaPlaylistDJ : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Built before the bank and dropped after it, so the temporary home outlasts the models that
    // work over it.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoVistasDJs> m_b;
    PuenteFalso m_puente;
    // Outlives m_orden, which reports to it; init() empties it in place instead of replacing it.
    DestinoVisto m_destino;
    Seleccion m_sel;
    // Built over the bridge, the destination and the state inside the bank, so it has to go before
    // m_b does.
    std::unique_ptr<EnOrden> m_orden;

    ServicioDJsFalso& djs() { return m_b->djs(); }

    // Opens the view as a test would see it, already shown. The caller owns it, and as a local it
    // dies before cleanup() drops the models it points to. The queue and the VirtualDJ bridge are
    // not filled in here; the test that needs them builds its own view.
    std::unique_ptr<VistaPlaylistDJ> abrir(qint64 id)
    {
        VistaPlaylistDJ::Modelos m;
        m.a = &m_b->area();
        m.orden = m_orden.get();
        m.nav = &m_b->nav();
        m.fila.sel = &m_sel;
        m.fila.estado = &m_b->d.b.c.nucleo.estado;
        auto v = std::make_unique<VistaPlaylistDJ>(id, m);
        // A fixed size keeps row rectangles and captures independent of the view's size hint.
        v->resize(900, 600);
        v->show();
        return v;
    }
    // A library file of the owner that is on this computer, and one that is not.
    QString archivoAqui(const QString& nombre)
    {
        const QString ruta = m_hogar->en(QStringLiteral("Music/") + nombre);
        // Opening a file does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        // Opening for writing is enough to create the file, empty; it closes when f goes out of
        // scope. The tests need it to exist, not to hold audio.
        f.open(QIODevice::WriteOnly);
        return ruta;
    }
    // Wraps the playlist in the object the route answers with. Call it before abrir(), which is
    // what makes the view ask. With `retener` the reply waits until soltarRetenidas().
    void responderPlaylist(const QJsonObject& p, bool retener = false)
    {
        RespuestaFalsa r = RespuestaFalsa::json(QJsonObject{{QStringLiteral("playlist"), p}});
        r.retener = retener;
        djs().responder(QStringLiteral("playlist"), r);
    }
    static QJsonObject ana() { return ServicioDJsFalso::dj(4, QStringLiteral("ana"), QStringLiteral("Ana")); }

private Q_SLOTS:
    // Once for the whole run: the appearance belongs to the application, and the service keeps its
    // address for each bank built over it.
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        QVERIFY(prueba::arrancarServicio(m_servicio));
    }
    // Starts each test signed in, with the player stubs empty and no requests on record.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoVistasDJs>(m_servicio);
        QVERIFY(m_b->d.abierta);
        // Signing in finishes on the event loop. Waiting here keeps its traffic out of the test's
        // own counts.
        QTRY_VERIFY(m_b->d.b.c.cuenta.dentro());
        m_orden = std::make_unique<EnOrden>(m_puente, m_b->d.b.c.nucleo.estado, m_destino);
        // Clears the contents but not the address, so the m_orden just built still reports to this
        // same object.
        m_destino = {};
        // The fake bridge survives from test to test, so it goes back offline here. Companion mode
        // needs no such reset, because it lives in the bank, which is new.
        m_puente.enLinea = false;
        m_sel.setTema(std::nullopt);
        // Last, so that the requests made while signing in are dropped too and pedidas() counts
        // from zero.
        m_servicio.olvidarRecibidas();
    }
    // Held answers are released and the sync allowed to end while the models still exist; then
    // things go in reverse order of their making, the users before what they use.
    void cleanup()
    {
        QVERIFY(prueba::soltarYCalmar(m_servicio));
        QTRY_VERIFY(!m_b->d.b.mis->sincronizando());
        m_orden.reset();
        m_b.reset();
        m_hogar.reset();
    }

    // --- States --------------------------------------------------------------------------------

    void fallo_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("seguida");
        QTest::addColumn<QString>("error");
        // How many times the followed list is asked for after the failure: once if the playlist
        // was followed, whether the code is 404 or 500, and not at all if it was not.
        QTest::addColumn<int>("recargas");
        QTest::newRow("404 seguida") << 404 << true << QStringLiteral("Esa playlist ya no se comparte.") << 1;
        QTest::newRow("404 no seguida") << 404 << false << QStringLiteral("Esa playlist ya no se comparte.") << 0;
        QTest::newRow("500 seguida") << 500 << true << QStringLiteral("No se pudo abrir la playlist (código 500).") << 1;
    }
    void fallo()
    {
        QFETCH(int, estado);
        QFETCH(bool, seguida);
        QFETCH(QString, error);
        QFETCH(int, recargas);
        // Makes playlist 7 a followed one by really loading a list that contains it, then swaps
        // the answer for an empty list, so that the reload after the failure finds it gone.
        if (seguida) {
            djs().responder(QStringLiteral("playlists-seguidas"),
                            respuestaDJs("{'playlists':[{'id':7,'nombre':'Boda','dj':{'nombre':'Ana'}}]}"));
            QVERIFY(prueba::terminar(m_b->area().cargarSeguidas()));
            djs().responder(QStringLiteral("playlists-seguidas"), respuestaDJs("{'playlists':[]}"));
            // The load just made is preparation; left on record it would make `recargas` one too
            // many.
            m_servicio.olvidarRecibidas();
        }
        // Held back, so that the loading state can be observed before the failure arrives.
        djs().responder(QStringLiteral("playlist"), respuestaDJs("{}", estado, true));
        auto v = abrir(7);
        QTRY_COMPARE(djs().pedidas(QStringLiteral("playlist")).size(), 1);
        // The whole form is compared, so an extra field sent by the view would fail here as well.
        QCOMPARE(prueba::camposDe(djs().pedidas(QStringLiteral("playlist")).first()), QStringList{QStringLiteral("id=7")});
        QCOMPARE(v->estado(), VistaPlaylistDJ::Estado::cargando);
        if (estado == 404 && seguida)
            captura(*v, QStringLiteral("playlistdj-cargando.png"));
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(v->estado(), VistaPlaylistDJ::Estado::error);
        QCOMPARE(textoDe(*v, "error"), error);
        QTRY_COMPARE(djs().pedidas(QStringLiteral("playlists-seguidas")).size(), recargas);
        // With 0 expected, the check above passes at once. The pause gives an unwanted reload time
        // to show up before the count is checked again.
        QTest::qWait(50);
        QTRY_COMPARE(djs().pedidas(QStringLiteral("playlists-seguidas")).size(), recargas);
        if (seguida)
            QTRY_VERIFY(m_b->area().seguidas().isEmpty());
        if (estado == 404 && seguida)
            captura(*v, QStringLiteral("playlistdj-error.png"));
        // The error state still offers a way out: back to the DJs area.
        boton(*v, "volver")->click();
        QVERIFY(m_b->nav().seccion() == std::optional<Seccion>(Seccion::de(Seccion::Caso::areaDJs)));
    }

    void cabecera_data()
    {
        // JSON laid over the base playlist, so a row states just what differs. The key `sin_slug`
        // is a signal to the test, which then removes the owner's slug.
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("mia");
        QTest::addColumn<bool>("orden");
        QTest::addColumn<bool>("web");
        // The key the owner's profile opens with: the slug, or the DJ's number as text when there
        // is no slug.
        QTest::addColumn<QString>("perfil");
        QTest::newRow("ajena") << J("{'url':'https://pool.example/p/7','orden_importa':true,'guardadas':3,'seguidores':2,'megusta':1}")
                               << false << true << true << QStringLiteral("ana");
        QTest::newRow("mía") << J("{'es_mia':true,'url':'https://pool.example/p/7'}") << true << false << true
                             << QStringLiteral("ana");
        // The address has a scheme that is not a web one, so no button may appear for it. Without
        // a slug the profile falls back to the number given in ana(), 4.
        QTest::newRow("url no web, sin slug") << J("{'url':'javascript:alert(1)','sin_slug':true}") << false << false
                                             << false << QStringLiteral("4");
        QTest::newRow("url vacía") << J("{'url':''}") << false << false << false << QStringLiteral("ana");
    }
    void cabecera()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, mia);
        QFETCH(bool, orden);
        QFETCH(bool, web);
        QFETCH(QString, perfil);
        QJsonObject dj = ana();
        QJsonObject p = ServicioDJsFalso::playlist(7, QStringLiteral("Boda"), dj,
                                                   QJsonArray{prueba::tema(Origen::pool, QStringLiteral("1")).toJson(),
                                                              prueba::tema(Origen::pool, QStringLiteral("2")).toJson()});
        const QJsonObject mas = QJsonDocument::fromJson(extra).object();
        // Inserting replaces a key that is already there, so the row's values win over the
        // defaults.
        for (auto it = mas.begin(); it != mas.end(); ++it)
            p.insert(it.key(), it.value());
        // p holds its own copy of the owner, made when the playlist was built. Removing the slug
        // from `dj` alone would not reach it, so the owner is inserted again.
        if (mas.contains(QStringLiteral("sin_slug"))) {
            dj.remove(QStringLiteral("slug"));
            p.insert(QStringLiteral("dj"), dj);
        }
        responderPlaylist(p);
        auto v = abrir(7);
        QTRY_COMPARE(v->estado(), VistaPlaylistDJ::Estado::cargada);
        QWidget& c = *v->cabecera();
        QCOMPARE(textoDe(c, "deQuien"), QStringLiteral("Playlist de Ana"));
        QCOMPARE(textoDe(c, "titulo"), QStringLiteral("Boda"));
        QCOMPARE(textoDe(c, "canciones"), QStringLiteral("2 canciones"));
        // The row with `orden` is the one that brings counters: 3 saves, 2 followers and 1 like,
        // shown in that order. The others show zeros.
        QCOMPARE(textoDe(c, "cifras"), mia ? QStringLiteral("0 guardadas · 0 la siguen · 0 ♥")
                                          : (orden ? QStringLiteral("3 guardadas · 2 la siguen · 1 ♥")
                                                   : QStringLiteral("0 guardadas · 0 la siguen · 0 ♥")));
        QCOMPARE(c.findChild<QLabel*>(QStringLiteral("esTuya")) != nullptr, mia);
        QCOMPARE(c.findChild<QLabel*>(QStringLiteral("ordenImporta")) != nullptr, orden);
        // On one's own playlist these buttons do not exist at all, rather than being disabled.
        for (const char* nombre : {"copiar", "seguir", "gusta"})
            QCOMPARE(boton(c, nombre) != nullptr, !mia);
        QCOMPARE(c.findChild<MenuReportar*>() != nullptr, !mia);
        QVERIFY(boton(c, "escuchar")->isEnabled());
        QCOMPARE(boton(c, "web") != nullptr, web);
        if (web) {
            // The address is recorded by the bank's desktop, so the exact URL can be compared.
            boton(c, "web")->click();
            QCOMPARE(m_b->escritorio.abiertas, QList<QUrl>{QUrl(QStringLiteral("https://pool.example/p/7"))});
        }
        // The report carries the playlist's number as text, not the DJ's.
        if (!mia)
            QCOMPARE(c.findChild<MenuReportar*>()->id(), QStringLiteral("7"));
        boton(c, "dueno")->click();
        QVERIFY(m_b->nav().seccion() == std::optional<Seccion>(Seccion::djPerfil(perfil)));
        if (qstrcmp(QTest::currentDataTag(), "ajena") == 0)
            captura(*v, QStringLiteral("playlistdj-ajena.png"));
        if (mia)
            captura(*v, QStringLiteral("playlistdj-mia.png"));
    }

    // A playlist without tracks is loaded, not failed: the header stays and counts 0, but there is
    // nothing to play, so its play button is disabled.
    void sinTemas()
    {
        responderPlaylist(ServicioDJsFalso::playlist(7, QStringLiteral("Vacía"), ana(), QJsonArray{}));
        auto v = abrir(7);
        QTRY_COMPARE(v->estado(), VistaPlaylistDJ::Estado::cargada);
        QCOMPARE(textoDe(*v->cabecera(), "canciones"), QStringLiteral("0 canciones"));
        QVERIFY(!boton(*v->cabecera(), "escuchar")->isEnabled());
        QCOMPARE(v->lista()->model()->rowCount(), 0);
    }

    // --- Follow, like, copy ---------------------------------------------------------------------

    void seguirYGustar_data()
    {
        // The two presses share one test: the route, the form field and the reply tell them apart.
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("final");
        // Both counters start at 2 and the press makes them 3. A 200 keeps the 3 even if its flag
        // says no; a 500 brings back the 2.
        QTest::addColumn<int>("cuenta");
        // The service's flag; the counter stays as the press left it.
        QTest::newRow("seguir aceptado") << QStringLiteral("playlist/seguir") << QStringLiteral("seguir")
                                         << J("{'siguiendo':true}") << 200 << true << 3;
        QTest::newRow("seguir, el servicio dice que no") << QStringLiteral("playlist/seguir") << QStringLiteral("seguir")
                                                         << J("{'siguiendo':false}") << 200 << false << 3;
        // No answer: both go back.
        QTest::newRow("seguir rechazado") << QStringLiteral("playlist/seguir") << QStringLiteral("seguir") << J("{}")
                                          << 500 << false << 2;
        QTest::newRow("gustar aceptado") << QStringLiteral("playlist/megusta") << QStringLiteral("megusta")
                                         << J("{'me_gusta':true}") << 200 << true << 3;
        QTest::newRow("gustar rechazado") << QStringLiteral("playlist/megusta") << QStringLiteral("megusta") << J("{}")
                                          << 500 << false << 2;
    }
    void seguirYGustar()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, campo);
        QFETCH(QByteArray, respuesta);
        QFETCH(int, estado);
        QFETCH(bool, final);
        QFETCH(int, cuenta);
        QJsonObject p = ServicioDJsFalso::playlist(7, QStringLiteral("Boda"), ana(), QJsonArray{});
        p.insert(QStringLiteral("seguidores"), 2);
        p.insert(QStringLiteral("megusta"), 2);
        responderPlaylist(p);
        // Following also makes the view's models ask for the followed list again, so that route
        // needs an answer ready.
        djs().responder(QStringLiteral("playlists-seguidas"), respuestaDJs("{'playlists':[]}"));
        auto v = abrir(7);
        QTRY_COMPARE(v->estado(), VistaPlaylistDJ::Estado::cargada);
        RespuestaFalsa r = RespuestaFalsa::json(QJsonDocument::fromJson(respuesta).object(), estado);
        // Held, so the checks right after the click see the view's own change and not the
        // service's reply.
        r.retener = true;
        djs().responder(ruta, r);
        const bool seguir = campo == u"seguir";
        boton(*v->cabecera(), seguir ? "seguir" : "gusta")->click();
        // At once.
        QCOMPARE(seguir ? v->playlist()->laSigo : v->playlist()->meGusta, true);
        // Read with no wait in between: the counter has to go from 2 to 3 within the click itself.
        QCOMPARE(seguir ? v->playlist()->seguidores : v->playlist()->megusta, 3);
        if (seguir)
            QCOMPARE(boton(*v->cabecera(), "seguir")->text(), QStringLiteral("Siguiendo la playlist"));
        QTRY_COMPARE(djs().pedidas(ruta).size(), 1);
        // The form states the wanted value, 1 for on, rather than asking the service to flip
        // whatever it has.
        QCOMPARE(djs().pedidas(ruta).first().campo(campo), QStringLiteral("1"));
        QCOMPARE(djs().pedidas(ruta).first().campo(QStringLiteral("id")), QStringLiteral("7"));
        m_servicio.soltarRetenidas();
        // In the rows that end in false, this waits for the reply to undo or correct what the
        // press showed.
        QTRY_COMPARE(seguir ? v->playlist()->laSigo : v->playlist()->meGusta, final);
        QTRY_COMPARE(seguir ? v->playlist()->seguidores : v->playlist()->megusta, static_cast<qint64>(cuenta));
        // The header has to follow the playlist's data, not just the data change.
        QCOMPARE(textoDe(*v->cabecera(), "cifras").contains(QString::number(cuenta)), true);
    }

    // Following then unfollowing before any answer: +1 then -1, and each answer sets the flag.
    void seguirYDejarAntesDeLaRespuesta()
    {
        QJsonObject p = ServicioDJsFalso::playlist(7, QStringLiteral("Boda"), ana(), QJsonArray{});
        p.insert(QStringLiteral("seguidores"), 5);
        responderPlaylist(p);
        djs().responder(QStringLiteral("playlists-seguidas"), respuestaDJs("{'playlists':[]}"));
        auto v = abrir(7);
        QTRY_COMPARE(v->estado(), VistaPlaylistDJ::Estado::cargada);
        // One answer queued for each press, in order and both held, so that the two requests are
        // under way at the same time.
        djs().encolar(QStringLiteral("playlist/seguir"), respuestaDJs("{'siguiendo':true}", 200, true));
        djs().encolar(QStringLiteral("playlist/seguir"), respuestaDJs("{'siguiendo':false}", 200, true));
        // The same call follows and unfollows, going by the flag as it stands: 5 becomes 6 and the
        // flag goes on, then 6 becomes 5 and it goes off.
        v->seguir();
        QCOMPARE(v->playlist()->seguidores, 6);
        v->seguir();
        QCOMPARE(v->playlist()->seguidores, 5);
        QCOMPARE(v->playlist()->laSigo, false);
        // The second request leaves without waiting for the first one's answer.
        QTRY_COMPARE(djs().pedidas(QStringLiteral("playlist/seguir")).size(), 2);
        // Each answer sets the flag as it arrives; the counter stays.
        m_servicio.soltarRetenidas(1);
        // The older answer briefly turns the flag on again, although the last press was to
        // unfollow. The counter must not react, or it would drift from 5 to 6.
        QTRY_COMPARE(v->playlist()->laSigo, true);
        QCOMPARE(v->playlist()->seguidores, 5);
        m_servicio.soltarRetenidas();
        // Two presses, two reloads of the followed list.
        QTRY_COMPARE(djs().pedidas(QStringLiteral("playlists-seguidas")).size(), 2);
        QTRY_COMPARE(v->playlist()->laSigo, false);
        QCOMPARE(v->playlist()->seguidores, 5);
    }

    void copiar_data()
    {
        QTest::addColumn<bool>("laCopie");
        QTest::addColumn<int>("estado");
        // The playlist comes with 3 saves. A first copy makes 4; one already copied was counted
        // before, so it stays at 3.
        QTest::addColumn<int>("guardadas");
        QTest::addColumn<QString>("texto");
        QTest::newRow("primera") << false << 200 << 4 << QStringLiteral("Guardar otra copia");
        QTest::newRow("ya copiada") << true << 200 << 3 << QStringLiteral("Guardar otra copia");
        // A refused copy is no copy.
        QTest::newRow("rechazada") << false << 500 << 3 << QStringLiteral("Guardar copia");
    }
    void copiar()
    {
        QFETCH(bool, laCopie);
        QFETCH(int, estado);
        QFETCH(int, guardadas);
        QFETCH(QString, texto);
        QJsonObject p = ServicioDJsFalso::playlist(7, QStringLiteral("Boda"), ana(), QJsonArray{});
        p.insert(QStringLiteral("guardadas"), 3);
        p.insert(QStringLiteral("la_copie"), laCopie);
        responderPlaylist(p);
        auto v = abrir(7);
        QTRY_COMPARE(v->estado(), VistaPlaylistDJ::Estado::cargada);
        QCOMPARE(boton(*v->cabecera(), "copiar")->text(),
                 laCopie ? QStringLiteral("Guardar otra copia") : QStringLiteral("Guardar copia"));
        // Stands for both presses of this test, so the second copy succeeds as the first one did.
        djs().responder(QStringLiteral("playlist/copiar"), respuestaDJs("{}", estado));
        boton(*v->cabecera(), "copiar")->click();
        QTRY_COMPARE(djs().pedidas(QStringLiteral("playlist/copiar")).size(), 1);
        // Waits for the syncing of one's own playlists to end, then a little longer, so that a
        // late change to the counter would be seen.
        QTRY_VERIFY(!m_b->d.b.mis->sincronizando());
        QTest::qWait(50);
        QTRY_COMPARE(boton(*v->cabecera(), "copiar")->text(), texto);
        QCOMPARE(v->playlist()->guardadas, guardadas);
        // A refusal is told in a notice with the service's code, while the header stays as it was.
        if (estado != 200)
            QCOMPARE(m_b->avisos().aviso(), std::optional<QString>(QStringLiteral("No se pudo guardar la copia (código 500).")));
        // A second successful copy adds nothing more.
        if (estado == 200) {
            // The first copy has set the mark that it was copied, so the counter holds: 3, 4, 4
            // for a first copy, and 3, 3, 3 for one copied before.
            boton(*v->cabecera(), "copiar")->click();
            QTRY_COMPARE(djs().pedidas(QStringLiteral("playlist/copiar")).size(), 2);
            QTRY_VERIFY(!m_b->d.b.mis->sincronizando());
            QTest::qWait(50);
            QCOMPARE(v->playlist()->guardadas, guardadas);
        }
    }

    // --- Rows ------------------------------------------------------------------------------------

    // Row 2 is another DJ's file that is not here; rows 1 and 3 are.
    void filas_data()
    {
        // Counted from 0, while the row names count from 1: "la 3" is index 2, track C.
        QTest::addColumn<int>("fila");
        QTest::addColumn<bool>("compa");
        QTest::addColumn<bool>("puente");
        QTest::addColumn<QStringList>("lista");
        // The track played here and, in the next column, the one loaded in VirtualDJ. An empty
        // text means that nothing went that way.
        QTest::addColumn<QString>("tocado");
        QTest::addColumn<QString>("enVDJ");
        // The list is not cut at the pressed row: A still comes before C. It holds the tracks that
        // can be played, in playlist order, and the pressed one is where it starts.
        QTest::newRow("doble clic en la 3") << 2 << false << false << prueba::textos({"A", "C", "D"}) << "C" << "";
        QTest::newRow("doble clic en la 1") << 0 << false << false << prueba::textos({"A", "C", "D"}) << "A" << "";
        // Not here: nothing plays.
        QTest::newRow("doble clic en la 2") << 1 << false << false << QStringList() << "" << "";
        // VirtualDJ's free deck while companion and bridge.
        QTest::newRow("en VirtualDJ") << 2 << true << true << QStringList() << "" << "C";
        // Companion mode alone is not enough to use a deck: with the bridge offline the track
        // plays here, with the same list as outside companion mode.
        QTest::newRow("companion sin puente") << 2 << true << false << prueba::textos({"A", "C", "D"}) << "C" << "";
    }
    void filas()
    {
        QFETCH(int, fila);
        QFETCH(bool, compa);
        QFETCH(bool, puente);
        QFETCH(QStringList, lista);
        QFETCH(QString, tocado);
        QFETCH(QString, enVDJ);
        // Both conditions are set before the view opens, so its rows are built under them.
        m_b->d.b.c.nucleo.estado.setCompa(compa);
        m_puente.enLinea = puente;
        Tema a = prueba::tema(Origen::vdj, archivoAqui(QStringLiteral("a.mp3")), QStringLiteral("A"), QStringLiteral("Ana"));
        // In the same folder as A, but never created, so B is the one that is not here.
        Tema b = prueba::tema(Origen::vdj, m_hogar->en(QStringLiteral("Music/no.mp3")), QStringLiteral("B"));
        // Pool tracks count as available with no file on this computer, so C and D need none.
        Tema c = prueba::tema(Origen::pool, QStringLiteral("7"), QStringLiteral("C"), QStringLiteral("Leo"), QStringLiteral("Intro"));
        c.bpm = 98;
        Tema d = prueba::tema(Origen::pool, QStringLiteral("8"), QStringLiteral("D"));
        responderPlaylist(ServicioDJsFalso::playlist(
            7, QStringLiteral("Boda"), ana(), QJsonArray{a.toJson(), b.toJson(), c.toJson(), d.toJson()}));
        auto v = abrir(7);
        QTRY_COMPARE(v->estado(), VistaPlaylistDJ::Estado::cargada);
        ListaTemasDJ& l = *v->lista();
        // Availability is found out after the playlist is loaded, so reaching the loaded state is
        // not enough to press a row.
        QTRY_VERIFY(l.modelo()->disponible(0));
        QCOMPARE(l.modelo()->disponible(1), false);
        QCOMPARE(l.modelo()->cuantasDisponibles(), 3);
        // The rectangle is in the viewport's coordinates, which is why the mouse events go to the
        // viewport and not to the list.
        const QRect r = l.visualRect(l.model()->index(fila, 0));
        QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, r.center());
        // A single click selects the row's track; on the row that is not here the selection stays
        // empty.
        QCOMPARE(m_sel.tema(), fila == 1 ? std::optional<Tema>() : std::optional<Tema>(l.fila(fila).tema()));
        QTest::mouseDClick(l.viewport(), Qt::LeftButton, {}, r.center());
        QStringList titulos;
        for (const Tema& t : std::as_const(m_destino.lista))
            titulos << t.titulo;
        QCOMPARE(titulos, lista);
        QCOMPARE(m_destino.tocado ? m_destino.tocado->titulo : QString(), tocado);
        QCOMPARE(m_destino.enVDJ.isEmpty() ? QString() : m_destino.enVDJ.first().titulo, enVDJ);
        // Set just when something played here; the name joins the playlist and its DJ.
        if (m_destino.origen)
            QCOMPARE(m_destino.origen->nombre, QStringLiteral("Boda · Ana"));
        // The menu: empty for the track that is not here.
        QMenu menu;
        // Filled without being opened, so no popup takes over the event loop.
        l.fila(fila).llenarMenu(menu);
        QCOMPARE(menu.actions().isEmpty(), fila == 1);
        if (fila != 1)
            QCOMPARE(menu.actions().first()->text(), QStringLiteral("Reproducir desde aquí (en orden)"));
        QCOMPARE(l.fila(1).ayuda(FilaTemaDJ::Zona::fila), FilaTemaDJ::ayudaArchivoDJ());
        if (qstrcmp(QTest::currentDataTag(), "doble clic en la 3") == 0)
            captura(*v, QStringLiteral("playlistdj-filas.png"));
    }

    // "Todo a la cola" sends only what plays here, in order, and counts those.
    void todoALaColaSoloLoQueSuena()
    {
        // Has its own bridge and queue, which abrir() does not pass, so the view is built by hand.
        // The order of the locals matters: they die in reverse, the view first, then the queue,
        // then the bridge they both use.
        BancoVDJ vdj;
        ColaVDJ cola(*vdj.puente, m_b->d.b.c.dl, m_b->avisos(), m_b->d.b.c.nucleo.preferencias);
        Tema a = prueba::tema(Origen::vdj, archivoAqui(QStringLiteral("a.mp3")), QStringLiteral("A"));
        Tema b = prueba::tema(Origen::vdj, m_hogar->en(QStringLiteral("Music/no.mp3")), QStringLiteral("B"));
        // Library files only: a pool track would be prepared through the catalogue.
        Tema c = prueba::tema(Origen::vdj, archivoAqui(QStringLiteral("c.mp3")), QStringLiteral("C"));
        responderPlaylist(ServicioDJsFalso::playlist(7, QStringLiteral("Boda"), ana(), QJsonArray{a.toJson(), b.toJson(), c.toJson()}));
        VistaPlaylistDJ::Modelos m;
        m.a = &m_b->area();
        m.orden = m_orden.get();
        m.nav = &m_b->nav();
        m.cola = &cola;
        m.puente = vdj.puente.get();
        VistaPlaylistDJ v(7, m);
        v.show();
        QTRY_COMPARE(v.estado(), VistaPlaylistDJ::Estado::cargada);
        // This local hides the helper of the same name for the rest of the test.
        auto* boton = v.cabecera()->findChild<BotonTodoCola*>();
        QVERIFY(boton);
        // Waits until the files have been checked: of the three tracks, A and C are here, so the
        // button counts 2.
        QTRY_COMPARE(boton->cuantas(), 2);
        v.todoALaCola();
        QStringList titulos;
        for (const Tema& t : cola.temas())
            titulos << t.titulo;
        QCOMPARE(titulos, prueba::textos({"A", "C"}));
    }

    // What a row lays out: the pre-listen button only in companion mode and only where the track is
    // here, the tempo only from 1 bpm, no buttons for a track that is not here.
    void disposicion()
    {
        // Rows are built directly, with no view or service: layout depends on the playlist, the
        // row's index, whether it is here, and companion mode.
        Tema a = prueba::tema(Origen::pool, QStringLiteral("1"), QStringLiteral("A"));
        a.bpm = 0;
        Tema b = prueba::tema(Origen::vdj, QStringLiteral("/no/existe.mp3"), QStringLiteral("B"));
        b.bpm = 120;
        PlaylistDJ p;
        p.id = 7;
        p.temas = QList<Tema>{a, b};
        // Both rows share this one constant playlist and pick their track by index.
        auto pl = std::make_shared<const PlaylistDJ>(p);
        ModelosFila m;
        m.estado = &m_b->d.b.c.nucleo.estado;
        const QRect r(0, 0, 700, 44);
        const QFont f = QApplication::font();
        for (const bool compa : {false, true}) {
            m_b->d.b.c.nucleo.estado.setCompa(compa);
            // The third argument says whether the track is here. It is given by hand, so the disk
            // has no part in the result.
            const FilaTemaDJ aqui(pl, 0, true, m_orden.get(), m);
            const FilaTemaDJ fuera(pl, 1, false, m_orden.get(), m);
            // The pre-listen button follows companion mode, while the drag handle below is there
            // in both modes.
            QCOMPARE(!aqui.rectDe(FilaTemaDJ::Zona::pre, r, f).isNull(), compa);
            QVERIFY(!aqui.rectDe(FilaTemaDJ::Zona::agarradera, r, f).isNull());
            QVERIFY(fuera.rectDe(FilaTemaDJ::Zona::pre, r, f).isNull());
            QVERIFY(fuera.rectDe(FilaTemaDJ::Zona::agarradera, r, f).isNull());
            // Every press on it lands on the row, which does nothing.
            QCOMPARE(fuera.zona(r, QPoint(690, 22), f), FilaTemaDJ::Zona::fila);
        }
    }

    // Painting reads the availability the list last saw: a file that appears is picked up by the
    // next check, not by a paint.
    void pintarNoMiraElDisco()
    {
        // Just a path for now: the file must not exist when the list makes its first check.
        const QString ruta = m_hogar->en(QStringLiteral("Music/luego.mp3"));
        Tema a = prueba::tema(Origen::vdj, ruta, QStringLiteral("A"));
        responderPlaylist(ServicioDJsFalso::playlist(7, QStringLiteral("Boda"), ana(), QJsonArray{a.toJson()}));
        auto v = abrir(7);
        QTRY_COMPARE(v->estado(), VistaPlaylistDJ::Estado::cargada);
        ListaTemasDJ& l = *v->lista();
        int pintadas = 0;
        QList<bool> vistas;
        // Called for each row painted; it notes what the row believed about its file at that
        // moment.
        l.delegado()->alPintar = [&](int fila) {
            ++pintadas;
            vistas << l.fila(fila).disponible();
        };
        // Asks for a paint through the event loop, which proves that the hook works before the
        // file appears.
        l.viewport()->update();
        QTRY_VERIFY(pintadas > 0);
        QVERIFY(!l.modelo()->disponible(0));
        archivoAqui(QStringLiteral("luego.mp3"));
        // Starts over, so that the next checks look at paints made after the file was created.
        pintadas = 0;
        vistas.clear();
        // Paints at once, without returning to the event loop, so no pending check can slip in
        // between the file's creation and this paint.
        l.viewport()->repaint();
        QVERIFY(pintadas > 0);
        QVERIFY(!vistas.contains(true));
        // Shown again: checked again, and the row follows.
        v->hide();
        // Showing the view again is what triggers the new check; hiding it alone would change
        // nothing.
        v->show();
        QTRY_VERIFY(l.modelo()->disponible(0));
        // The model knowing is not enough: a paint must also have seen the row as available.
        QTRY_VERIFY(vistas.contains(true));
    }
};

// Creates the QApplication the widgets need and runs the slots. The moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstVistaPlaylistDJ)
#include "tst_vistaplaylistdj.moc"
