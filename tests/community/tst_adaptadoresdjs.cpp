/*
 * Checks the adapters that lend the community model, AreaDJs, to the companion's browser, to
 * navigation and to the main window. A case scripts replies in the fake service, runs an adapter's
 * call to its end, and compares what the adapter returns, the state behind it and, where it
 * matters, the requests received. init builds the home, the bench, the play order and the
 * companion's adapter in that sequence, because the later ones are built from the earlier; cleanup
 * lets pending work settle and releases them in reverse. The fake service lives through the whole
 * run, so init also forgets its earlier requests.
 */
#include "app/estadovecinos.h"
#include "app/servicio.h"
#include "banco_djs.h"
#include "community/adaptadores.h"
#include "community/enorden.h"
#include "community/vistas/areadjsventana.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/puente_falso.h"
#include "support/textos.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using prueba::J;

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object, so a typo
// in a reply behaves like "{}" and raises no error here.
QJsonObject objeto(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// The status is apart from the body, so a case can send a full body with a failing status and show
// that the status alone decides.
RespuestaFalsa json(const QByteArray& texto, int estado = 200)
{
    return RespuestaFalsa::json(objeto(texto), estado);
}

// Nothing is played here.
class SinDestino final : public DestinoEnOrden
{
public:
    // EnOrden's constructor takes a destination, so one has to exist; both overrides drop what
    // they are given.
    void cargarEnVDJ(const Tema&) override {}
    void tocar(const Tema&, const QList<Tema>&, const OrigenSonido&) override {}
};

// Flattens each playlist to "id:name:count:DJ", for example "7:Boda:12:Ana". List order is kept,
// so a comparison also checks the order.
QStringList ids(const QList<PlaylistDJCompa>& l)
{
    QStringList r;
    for (const PlaylistDJCompa& p : l)
        r << QString::number(p.id) + u':' + p.nombre + u':' + QString::number(p.n) + u':' + p.djNombre;
    return r;
}

} // namespace

// What the DJ community lends the companion's browser, navigation and the main window, over the
// model and the service's fake.
class TstAdaptadoresDJs : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // This and the other owning pointers are remade for every case, so no model state passes from
    // one case to the next.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoDJs> m_banco;
    PuenteFalso m_puente;
    SinDestino m_destino;
    std::unique_ptr<EnOrden> m_orden;
    std::unique_ptr<ComunidadDeCompa> m_compa;

    AreaDJs& area() { return m_banco->area; }
    ServicioDJsFalso& djs() { return m_banco->djs; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        // The home comes first: the bench loads its downloads and playlists while it is being
        // constructed, so the temporary folders must be in place by then.
        m_hogar = std::make_unique<HogarTemporal>();
        m_banco = std::make_unique<BancoDJs>(m_servicio);
        QVERIFY(m_banco->abierta);
        // Sign-in finishes on the event loop. A request made before it would go without a session.
        QTRY_VERIFY(m_banco->b.c.cuenta.dentro());
        m_orden = std::make_unique<EnOrden>(m_puente, m_banco->b.c.nucleo.estado, m_destino);
        m_compa = std::make_unique<ComunidadDeCompa>(area(), *m_orden);
        // This object is shared by the whole process, so what earlier failing replies left in it
        // would otherwise carry over into this case.
        FrenoServidor::shared().reiniciar();
        // Drops the requests made while signing in, so checks on the order of routes begin from an
        // empty list.
        m_servicio.olvidarRecibidas();
    }
    void cleanup()
    {
        // A sync still running would be working on the bench that is destroyed a few lines below.
        QTRY_VERIFY(!m_banco->b.mis->sincronizando());
        // Turns are shared across cases too. Waiting for four free ones makes sure that no request
        // of this case still holds one when the next case starts.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_compa.reset();
        m_orden.reset();
        m_banco.reset();
        m_hogar.reset();
    }

    // --- The companion's browser ---------------------------------------------------------------

    void compaSeguidas_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("respondio");
        QTest::addColumn<QStringList>("seguidas");
        QTest::newRow("respondió") << 200 << true << prueba::textos({"7:Boda:12:Ana"});
        // Not remembered as "follows nothing": the browser asks again.
        QTest::newRow("no respondió") << 500 << false << QStringList();
    }
    void compaSeguidas()
    {
        QFETCH(int, estado);
        QFETCH(bool, respondio);
        QFETCH(QStringList, seguidas);
        // Both rows send the same playlist in the body; with status 500 it must be ignored, and
        // the list stays empty.
        djs().responder(QStringLiteral("playlists-seguidas"),
                        json(J("{'playlists':[{'id':7,'nombre':'Boda','n':12,'dj':{'nombre':'Ana'}}]}"), estado));
        // The outer optional tells whether the task ended, the inner bool whether the service
        // answered, so one comparison covers both.
        QCOMPARE(prueba::terminar(m_compa->cargarSeguidas()), std::optional<bool>(respondio));
        QCOMPARE(ids(m_compa->seguidas()), seguidas);
    }

    void compaDirectorio()
    {
        // Queued replies are used one per request: the first call gets the list, the second the
        // 503. The list also tries loose data: a count sent as the text '2' must read as 2, and DJ
        // 4, with no name, must be called "DJ".
        djs().encolar(QStringLiteral("descubrir"), json(J("{'djs':[{'id':3,'slug':'ana','nombre':'Ana','n_playlists':'2'},{'id':4}]}")));
        djs().encolar(QStringLiteral("descubrir"), json(J("{}"), 503));
        const auto todos = prueba::terminar(m_compa->todosLosDJs());
        QVERIFY(todos && *todos);
        QCOMPARE((*todos)->size(), 2);
        const DJCompa ana = (*todos)->at(0);
        QCOMPARE(ana.id, qint64(3));
        QCOMPARE(ana.slug, QStringLiteral("ana"));
        QCOMPARE(ana.nombre, QStringLiteral("Ana"));
        QCOMPARE(ana.nPlaylists, qint64(2));
        QCOMPARE((*todos)->at(1).nombre, QStringLiteral("DJ"));
        const auto fallo = prueba::terminar(m_compa->todosLosDJs());
        QVERIFY(fallo);
        QVERIFY(!*fallo);
        // The full list goes to the caller only. The directory that the model publishes stays
        // empty.
        QVERIFY(area().djs().isEmpty());
    }

    void compaPlaylistsDe_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<QStringList>("playlists");
        QTest::newRow("sus playlists") << 200 << J("{'dj':{'nombre':'Ana','playlists':[{'id':5,'nombre':'Boda','n':3,'dj':{'nombre':'Ana'}}]}}")
                                       << true << prueba::textos({"5:Boda:3:Ana"});
        // A profile without playlists is still an answer, an empty list. The two rows after it
        // have no profile at all and must give no value, even when the status is 200.
        QTest::newRow("perfil sin playlists") << 200 << J("{'dj':{'nombre':'Ana'}}") << true << QStringList();
        QTest::newRow("perfil apagado") << 404 << J("{}") << false << QStringList();
        QTest::newRow("sin perfil") << 200 << J("{}") << false << QStringList();
    }
    void compaPlaylistsDe()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, respuesta);
        QFETCH(bool, hay);
        QFETCH(QStringList, playlists);
        djs().responder(QStringLiteral("perfil"), json(respuesta, estado));
        const auto r = prueba::terminar(m_compa->playlistsDe(QStringLiteral("ana")));
        QVERIFY(r);
        QCOMPARE(r->has_value(), hay);
        if (hay)
            QCOMPARE(ids(**r), playlists);
        QCOMPARE(djs().pedidas(QStringLiteral("perfil")).value(0).campo(QStringLiteral("dj")), QStringLiteral("ana"));
    }

    void compaPlaylistSabeQueSuena()
    {
        // Another DJ's library: one file at the same path here, one not.
        const QString aqui = m_hogar->en(QStringLiteral("Music/uno.mp3"));
        QVERIFY(QDir().mkpath(QFileInfo(aqui).path()));
        // Opening for writing creates an empty file; its existence is all this case needs.
        QFile f(aqui);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const Tema uno = prueba::tema(Origen::vdj, aqui);
        const Tema dos = prueba::tema(Origen::vdj, m_hogar->en(QStringLiteral("Music/dos.mp3")));
        // A pool song is named by an id and not by a path, so it must count as available with no
        // file made for it.
        const Tema pool = prueba::tema(Origen::pool, QStringLiteral("8"));
        QJsonObject p = ServicioDJsFalso::playlist(9, QStringLiteral("Boda"), ServicioDJsFalso::dj(4, QStringLiteral("ana"), QStringLiteral("Ana")),
                                                   QJsonArray{uno.toJson(), dos.toJson(), pool.toJson()});
        djs().responder(QStringLiteral("playlist"), RespuestaFalsa::json(QJsonObject{{QStringLiteral("playlist"), p}}));
        const auto r = prueba::terminar(m_compa->playlist(9));
        QVERIFY(r);
        QVERIFY(r->first);
        QVERIFY(!r->second);
        QCOMPARE(r->first->djNombre, QStringLiteral("Ana"));
        QCOMPARE(r->first->temas, std::optional<QList<Tema>>(QList<Tema>{uno, dos, pool}));
        // Known as soon as the playlist is handed over, without asking the disk.
        QVERIFY(m_compa->temaDisponible(uno));
        QVERIFY(!m_compa->temaDisponible(dos));
        QVERIFY(m_compa->temaDisponible(pool));

        // Replaces the standing reply for the route. The same playlist now gives no first value,
        // and the second carries the text for the member.
        djs().responder(QStringLiteral("playlist"), json(J("{}"), 404));
        const auto gone = prueba::terminar(m_compa->playlist(9));
        QVERIFY(gone);
        QVERIFY(!gone->first);
        QCOMPARE(gone->second, std::optional<QString>(QStringLiteral("Esa playlist ya no se comparte.")));
    }

    // --- Navigation ----------------------------------------------------------------------------

    void nombres()
    {
        // Two playlists share the name "Boda", so only the DJ's name after the dot tells them
        // apart.
        djs().responder(QStringLiteral("playlists-seguidas"),
                        json(J("{'playlists':[{'id':7,'nombre':'Boda','dj':{'nombre':'Ana'}},{'id':8,'nombre':'Boda','dj':{'nombre':'Leo'}}]}")));
        QVERIFY(prueba::terminar(area().cargarSeguidas()));
        NombresDeDJs nombres(area());
        QCOMPARE(nombres.nombreDe(Seccion::djPlaylist(7)), std::optional<QString>(QStringLiteral("Boda · Ana")));
        QCOMPARE(nombres.nombreDe(Seccion::djPlaylist(8)), std::optional<QString>(QStringLiteral("Boda · Leo")));
        QCOMPARE(nombres.nombreDe(Seccion::djPlaylist(9)), std::optional<QString>());
        // The member's own playlist has the id "7" as text; it must not be taken for the DJ's
        // playlist 7.
        QCOMPARE(nombres.nombreDe(Seccion::miPlaylist(QStringLiteral("7"))), std::optional<QString>());
        // As navigation names the place: a playlist not followed keeps the generic name.
        Navegacion& nav = m_banco->b.c.nav;
        nav.nombresDJs.conectar(&nombres);
        QCOMPARE(nav.nombreDe(Seccion::djPlaylist(7)), QStringLiteral("Boda · Ana"));
        QCOMPARE(nav.nombreDe(Seccion::djPlaylist(9)), QStringLiteral("Playlist de un DJ"));
        // `nombres` is local to this function while navigation lives until cleanup, so it must be
        // disconnected before it goes out of scope.
        nav.nombresDJs.conectar(nullptr);
    }

    // --- The main window -----------------------------------------------------------------------

    void ventana()
    {
        AreaDJsDeVentana ventana(area());
        // The first reply is for the explicit load, the second for the reload that follows
        // unfollowing playlist 7.
        djs().encolar(QStringLiteral("playlists-seguidas"), json(J("{'playlists':[{'id':7,'nombre':'Boda'},{'id':8,'nombre':'Fiesta'}]}")));
        djs().encolar(QStringLiteral("playlists-seguidas"), json(J("{'playlists':[{'id':8,'nombre':'Fiesta'}]}")));
        djs().responder(QStringLiteral("feed"), json(J("{'playlists':[{'id':3}],'sigo':4}")));
        djs().responder(QStringLiteral("playlist/seguir"), json(J("{'siguiendo':false}")));
        QVERIFY(prueba::terminar(ventana.cargarSeguidas()));
        QVERIFY(prueba::terminar(ventana.cargarFeed()));
        QCOMPARE(area().seguidas().size(), 2);
        QCOMPARE(area().sigo(), qint64(4));
        // The model also copies the followed playlists into the shared state, which is checked
        // here apart from its own list.
        QCOMPARE(m_banco->b.c.nucleo.estado.seguidas().size(), 2);

        // The sidebar's "Dejar de seguir": the row goes once the service agrees.
        ventana.dejarDeSeguir(7);
        // Nothing is awaited from the call, so the test polls until the reloaded list, holding
        // only playlist 8, has arrived.
        QTRY_COMPARE(m_banco->b.c.nucleo.estado.seguidas().size(), 1);
        QCOMPARE(m_banco->b.c.nucleo.estado.seguidas().first().id, qint64(8));
        const PeticionRecibida p = djs().pedidas(QStringLiteral("playlist/seguir")).value(0);
        QCOMPARE(p.campo(QStringLiteral("id")), QStringLiteral("7"));
        QCOMPARE(p.campo(QStringLiteral("seguir")), QStringLiteral("0"));
        QCOMPARE(djs().orden(), prueba::textos({"playlists-seguidas", "feed", "playlist/seguir", "playlists-seguidas"}));

        // Refused: the row stays, with a warning.
        djs().responder(QStringLiteral("playlist/seguir"), json(J("{'message':'Ahora no'}"), 500));
        // Without this the order check below would still see the requests of the accepted
        // unfollow.
        m_servicio.olvidarRecibidas();
        ventana.dejarDeSeguir(8);
        QTRY_COMPARE(m_banco->b.notas.avisos, QStringList{QStringLiteral("Ahora no")});
        QCOMPARE(area().seguidas().size(), 1);
        // A refused unfollow must not trigger a reload: its own request is the only one.
        QCOMPARE(djs().orden(), QStringList{QStringLiteral("playlist/seguir")});
    }
};

VRLN_TEST_MAIN(TstAdaptadoresDJs)
#include "tst_adaptadoresdjs.moc"
