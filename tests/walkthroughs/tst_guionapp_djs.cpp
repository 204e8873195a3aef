/*
 * Runs FaseDJs from start to end against the fake community routes and compares what it leaves
 * behind: the lines collected by Guion and the PNG files in its picture folder. A row of
 * correr_data sets the answers, correr installs them on the routes, and recorrer turns the event
 * loop and the bench's clock until the phase's task ends. The bench, the order model, the log and
 * the phase are built anew for each test and taken down in reverse, while a single fake service is
 * shared by the whole run. The remaining tests call the phase's helper functions directly, without
 * running it.
 */
#include "app/estadovecinos.h"
#include "community/banco_vistasdjs.h"
#include "community/enorden.h"
#include "community/vistas/tarjetasdjs.h"
#include "community/vistas/vistaperfildj.h"
#include "community/vistas/vistaplaylistdj.h"
#include "playlists/vistas/vistamiplaylist.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/puente_falso.h"
#include "ui/apariencia.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionapp_djs.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Lets an EnOrden be built with nothing behind it: requests to load or play a track end here
// without effect.
class DestinoNinguno final : public DestinoEnOrden
{
public:
    void cargarEnVDJ(const Tema&) override {}
    void tocar(const Tema&, const QList<Tema>&, const OrigenSonido&) override {}
};

// Starts from the fake's own DJ object, passing the name in lower case as its second argument
// ("Ana" gives "ana"), then sets the place fields and the playlist count on top. The place texts
// go through fromUtf8 because they may hold accents, as in "Perú".
QJsonObject dj(qint64 id, const QString& nombre, const char* origen, const char* region, const char* pais, int pls)
{
    QJsonObject d = ServicioDJsFalso::dj(id, nombre.toLower(), nombre);
    d.insert(QStringLiteral("origen"), QString::fromUtf8(origen));
    d.insert(QStringLiteral("region"), QString::fromUtf8(region));
    d.insert(QStringLiteral("pais_nombre"), QString::fromUtf8(pais));
    d.insert(QStringLiteral("n_playlists"), pls);
    return d;
}

// Builds a real Tema and lets it write itself, so the JSON has the keys that type produces. A bpm
// of 0 is passed on unchanged and shows up as the 0 in the "orden" line.
QJsonObject tema(const QString& id, int bpm)
{
    Tema t;
    t.id = id;
    t.origen = Origen::pool;
    t.titulo = QStringLiteral("Tema ") + id;
    t.artista = QStringLiteral("QA");
    t.bpm = bpm;
    t.ext = QStringLiteral("mp3");
    return t.toJson();
}

// The directory's three DJs: a place text of their own, a region and a country, a country only.
QJsonArray tresDJs()
{
    return {dj(1, QStringLiteral("Ana"), "Lima centro", "Lima", "Perú", 2), dj(2, QStringLiteral("Beto"), "", "Maule", "Chile", 1),
            dj(3, QStringLiteral("Caro"), "", "", "Chile", 0)};
}

} // namespace

// The phase over the DJ community against the community's fake routes: its lines and which
// pictures it draws, for a full run and for each answer that leaves a step out; and the rules of the
// profile line and of the copies.
class TstGuionAppDJs : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared in the order init builds them, each from earlier ones: m_orden takes the bench's
    // state, and m_fase takes the log, the bench and the view factories. Cleanup must therefore
    // release them from last to first.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoVistasDJs> m_b;
    PuenteFalso m_puente;
    DestinoNinguno m_destino;
    std::unique_ptr<EnOrden> m_orden;
    std::unique_ptr<Guion> m_guion;
    std::unique_ptr<FaseDJs> m_fase;

    // Lives inside m_b, so it can be used only between init and cleanup.
    NucleoPrueba& nucleo() { return m_b->d.b.c.nucleo; }

    // Gives the phase real views over the bench's models. The lambdas keep only this and read m_b
    // and m_orden when they are called, so both must still exist whenever the phase asks for a
    // view. Each call makes a new view, which belongs to the caller.
    FaseDJs::Vistas vistas()
    {
        FaseDJs::Vistas v;
        v.perfil = [this](const QString& dj) { return std::make_unique<VistaPerfilDJ>(dj, m_b->area(), m_b->nav()); };
        v.playlistDJ = [this](qint64 id) {
            VistaPlaylistDJ::Modelos m;
            m.a = &m_b->area();
            m.orden = m_orden.get();
            m.nav = &m_b->nav();
            m.fila.sel = &nucleo().seleccion;
            m.fila.estado = &nucleo().estado;
            return std::make_unique<VistaPlaylistDJ>(id, m);
        };
        v.miPlaylist = [this](const QString& id) {
            ModelosPlaylists m;
            m.mis = m_b->d.b.mis.get();
            m.dl = &m_b->d.b.c.dl;
            m.nav = &m_b->nav();
            m.estado = &nucleo().estado;
            m.avisos = &nucleo().avisos;
            m.red = &nucleo().red;
            // Filled by position, so the values must follow the field order of the type; the null
            // entries are models this bench does not hand to the row.
            m.fila = {nullptr, &m_b->d.b.c.dl, &nucleo().seleccion, nullptr, &nucleo().red, &nucleo().estado, nullptr};
            return std::make_unique<VistaMiPlaylist>(id, m);
        };
        return v;
    }

    // Runs the phase to its end. Its three-second wait after the copy is on the bench's clock, which
    // moves only once the copy was asked for and the sync it brings is over.
    bool recorrer()
    {
        // Empty means still running; a value is what the task returned. It is shared with the
        // continuation so that a late end, after the time limit has made this function return,
        // still writes to live memory.
        auto hecho = std::make_shared<std::optional<bool>>();
        auto tarea = m_fase->correr().then([hecho](bool entera) { *hecho = entera; });
        // Real time, not the bench's clock: it bounds a phase that never ends, which then counts
        // as false through value_or.
        QDeadlineTimer limite(60'000);
        while (!*hecho && !limite.hasExpired()) {
            // When the playlist is refused no copy is asked for, so this stays false and the
            // bench's clock never moves in that row.
            const bool tras = !m_b->djs().pedidas(QStringLiteral("playlist/copiar")).isEmpty() && !m_b->d.b.mis->sincronizando();
            // Time moves only if something is waiting on the clock; otherwise steps would be spent
            // before the wait begins. Three seconds take six steps of 500 ms, with the event loop
            // running between them.
            if (tras && m_b->d.b.reloj.esperando() > 0)
                m_b->d.b.reloj.avanzar(500ms);
            QTest::qWait(5);
        }
        return hecho->value_or(false);
    }

    // Reads the size of a picture the phase saved. A file that is absent gives an invalid QSize,
    // which correr takes as "not drawn".
    static QSize tamano(const char* nombre)
    {
        return QImageReader(Guion::carpetaFotos() + u'/' + QString::fromLatin1(nombre) + QStringLiteral(".png")).size();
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
        // The session opens asynchronously, so the phase is not built until the account is in.
        QTRY_VERIFY(m_b->d.b.c.cuenta.dentro());
        m_orden = std::make_unique<EnOrden>(m_puente, nucleo().estado, m_destino);
        m_guion = std::make_unique<Guion>();
        m_fase = std::make_unique<FaseDJs>(*m_guion, m_b->area(), *m_b->d.b.mis, m_b->nav(), vistas());
        // Drops the requests recorded while setting up, so that the record starts with the test
        // itself.
        m_servicio.olvidarRecibidas();
    }
    void cleanup()
    {
        // Held answers go first: a sync waiting for one could not finish, and the wait below would
        // run out.
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!m_b->d.b.mis->sincronizando());
        // The phase goes before the log, the order model and the bench it was built from.
        m_fase.reset();
        m_guion.reset();
        m_orden.reset();
        m_b.reset();
        m_hogar.reset();
    }

    // Each row gives the answers of the routes and what must come out: whether the directory has
    // DJs, whether Ana's profile carries her playlists, and the HTTP status of the playlist and of
    // the copy request. The expected lines are in the order the phase writes them.
    void correr_data()
    {
        QTest::addColumn<bool>("directorio");
        QTest::addColumn<bool>("conPlaylists");
        QTest::addColumn<int>("estadoPlaylist");
        QTest::addColumn<int>("estadoCopia");
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<QStringList>("fotos");
        // The place shown is the DJ's own text if there is one: Ana has a region and a country
        // too, yet only "Lima centro" appears. Without it, region and country are joined, or the
        // country stands alone.
        const QString djs = QStringLiteral("djs: Ana [Lima centro] 2 pl \u00B7 Beto [Maule, Chile] 1 pl \u00B7 Caro [Chile] 0 pl");
        // The count is the length of the profile's list, not n_playlists: in "sin DJs" Ana still
        // has n_playlists 2 and the line says 0.
        const QString perfil = QStringLiteral("perfil: Ana \u00B7 Lima centro \u00B7 2 playlists");
        // The bpm of the three tracks in playlist order, with the one that has none kept as 0 in
        // its place.
        const QString orden = QStringLiteral("orden: 96,0,124");
        // Comes from a route that answers the same in every row, so this line and its picture are
        // expected even when the playlist or the copy is refused.
        const QString sigo = QStringLiteral("sigo: Boda de Ana \u00B7 Cumbia de Beto");
        const QStringList todas{QStringLiteral("mac-1-lista"), QStringLiteral("mac-2-perfil"), QStringLiteral("mac-3-playlist"),
                                QStringLiteral("mac-4-copia"), QStringLiteral("mac-5-seguida")};
        QTest::newRow("completa") << true << true << 200 << 200
                                  << QStringList{djs, perfil, orden, QStringLiteral("copias: Boda / curador Ana"), sigo}
                                  << todas;
        // The copy refused: the line without it, no picture of it.
        QTest::newRow("copia rechazada") << true << true << 200 << 403
                                         << QStringList{djs, perfil, orden, QStringLiteral("copias: "), sigo}
                                         << QStringList{todas.at(0), todas.at(1), todas.at(2), todas.at(4)};
        // The playlist refused: nothing of it, nor of a copy.
        QTest::newRow("playlist rechazada") << true << true << 404 << 200 << QStringList{djs, perfil, sigo}
                                            << QStringList{todas.at(0), todas.at(1), todas.at(4)};
        // No DJs, and a profile without its playlists.
        QTest::newRow("sin DJs") << false << false << 200 << 200
                                 << QStringList{QStringLiteral("djs: "), QStringLiteral("perfil: Ana \u00B7 Lima centro \u00B7 0 playlists"),
                                                orden, QStringLiteral("copias: Boda / curador Ana"), sigo}
                                 << todas;
    }
    void correr()
    {
        QFETCH(bool, directorio);
        QFETCH(bool, conPlaylists);
        QFETCH(int, estadoPlaylist);
        QFETCH(int, estadoCopia);
        QFETCH(QStringList, lineas);
        QFETCH(QStringList, fotos);

        ServicioDJsFalso& rutas = m_b->djs();
        rutas.responder(QStringLiteral("descubrir"),
                        RespuestaFalsa::json({{QStringLiteral("djs"), directorio ? tresDJs() : QJsonArray()}}));
        QJsonObject ana = tresDJs().at(0).toObject();
        // The two playlists are made from Ana as she is before the insert, so her list does not
        // contain itself. When this is skipped the profile simply lacks the key.
        if (conPlaylists)
            ana.insert(QStringLiteral("playlists"), QJsonArray{ServicioDJsFalso::playlist(2, QStringLiteral("Boda"), ana),
                                                              ServicioDJsFalso::playlist(5, QStringLiteral("Salsa"), ana)});
        rutas.responder(QStringLiteral("perfil"), RespuestaFalsa::json({{QStringLiteral("dj"), ana}}));
        const QJsonArray temas{tema(QStringLiteral("a"), 96), tema(QStringLiteral("b"), 0), tema(QStringLiteral("c"), 124)};
        // The body is the same in every row; only the status decides whether the phase gets the
        // playlist.
        rutas.responder(QStringLiteral("playlist"),
                        RespuestaFalsa::json({{QStringLiteral("playlist"), ServicioDJsFalso::playlist(2, QStringLiteral("Boda"), ana, temas)}},
                                             estadoPlaylist));
        // The answer carries no copy, not even with 200. The copy reaches the phase through the
        // user's own playlists, filled by the slot below.
        rutas.responder(QStringLiteral("playlist/copiar"),
                        RespuestaFalsa::json({{QStringLiteral("message"), QStringLiteral("No")}}, estadoCopia));
        // The service makes the copy when it takes it: the sync that follows brings it.
        connect(&m_servicio, &ServicioFalso::recibida, m_fase.get(), [this, estadoCopia, temas](const PeticionRecibida& p) {
            // Only an accepted copy request adds the playlist, so with 403 the sync finds nothing
            // new and the line ends at "copias: ". The phase is the context of the connection,
            // which therefore ends with it in cleanup and does not act on the next row.
            if (!p.ruta.endsWith(QStringLiteral("/playlist/copiar")) || estadoCopia != 200)
                return;
            QJsonObject copia = ServicioPlaylistsFalso::playlist(QStringLiteral("copia-2"), QStringLiteral("Boda"), 2000, temas);
            // The source "dj" is what faseDJs::copias selects by, and the curator is the "Ana" at
            // the end of the "copias" line.
            copia.insert(QStringLiteral("fuente"), QStringLiteral("dj"));
            copia.insert(QStringLiteral("curador"), QStringLiteral("Ana"));
            m_b->d.b.web.poner(copia);
        });
        const QJsonObject beto = tresDJs().at(1).toObject();
        rutas.responder(QStringLiteral("playlists-seguidas"),
                        RespuestaFalsa::json({{QStringLiteral("playlists"),
                                               QJsonArray{ServicioDJsFalso::playlist(2, QStringLiteral("Boda"), ana),
                                                          ServicioDJsFalso::playlist(7, QStringLiteral("Cumbia"), beto)}}}));

        // Must hold for the refused rows too: a step left out does not make the phase report
        // failure.
        QVERIFY(recorrer());
        QCOMPARE(m_guion->lineas(), lineas);
        // The slug and the playlist the test service keeps for the walkthrough.
        QCOMPARE(rutas.pedidas(QStringLiteral("perfil")).value(0).campo(QStringLiteral("dj")), QStringLiteral("qa-djs-a"));
        // With no request recorded, value(0) gives a default one, so the comparison fails instead
        // of reading past the end of the list.
        QCOMPARE(rutas.pedidas(QStringLiteral("playlist")).value(0).campo(QStringLiteral("id")), QStringLiteral("2"));
        // A refused copy was still asked for once; a refused playlist stops the phase before it
        // asks.
        QCOMPARE(rutas.pedidas(QStringLiteral("playlist/copiar")).size(), estadoPlaylist == 200 ? 1 : 0);

        // Each picture at its width and the margins; the others not drawn.
        const QHash<QString, int> anchos{{QStringLiteral("mac-1-lista"), 720},    {QStringLiteral("mac-2-perfil"), 1120},
                                         {QStringLiteral("mac-3-playlist"), 1120}, {QStringLiteral("mac-4-copia"), 1120},
                                         {QStringLiteral("mac-5-seguida"), 280}};
        // The hash has no fixed order, which does not matter as each picture is checked by itself.
        for (auto it = anchos.cbegin(); it != anchos.cend(); ++it) {
            const QSize t = tamano(it.key().toLatin1().constData());
            if (fotos.contains(it.key())) {
                // The width is exact; the height only has to show that something was drawn.
                QVERIFY2(t.width() == it.value(), qPrintable(it.key()));
                QVERIFY2(t.height() > 40, qPrintable(it.key()));
                // Kept under the build's pictures, to be looked at.
                const QString archivo = Guion::carpetaFotos() + u'/' + it.key() + QStringLiteral(".png");
                // The row's name is part of the file name, with spaces made hyphens, so rows do
                // not overwrite each other: "copia rechazada" gives
                // "guion-djs-copia-rechazada-mac-1-lista.png".
                prueba::guardarCaptura(QPixmap(archivo), QStringLiteral("guion-djs-") + QString::fromUtf8(QTest::currentDataTag())
                                                              .replace(u' ', u'-') + u'-' + it.key() + QStringLiteral(".png"));
            } else {
                QVERIFY2(!t.isValid(), qPrintable(it.key()));
            }
        }
    }

    void lineaPerfil_data()
    {
        QTest::addColumn<QJsonObject>("perfil");
        QTest::addColumn<QString>("linea");
        // Missing keys print as empty text, so only the spaces around the separators remain.
        QTest::newRow("vacío") << QJsonObject() << QStringLiteral("perfil:  \u00B7  \u00B7 0 playlists");
        QTest::newRow("textos") << QJsonObject{{QStringLiteral("nombre"), QStringLiteral("Ana")},
                                               {QStringLiteral("origen"), QStringLiteral("Lima")},
                                               {QStringLiteral("playlists"), QJsonArray{1, 2, 3}}}
                                << QStringLiteral("perfil: Ana \u00B7 Lima \u00B7 3 playlists");
        // Values that are not texts as the decoded objects print; "playlists" not a list counts 0.
        QTest::newRow("otros valores") << QJsonObject{{QStringLiteral("nombre"), 7},
                                                      {QStringLiteral("origen"), QJsonValue::Null},
                                                      {QStringLiteral("playlists"), QStringLiteral("3")}}
                                       << QStringLiteral("perfil: 7 \u00B7 <null> \u00B7 0 playlists");
        // A missing "origen" prints nothing, unlike the null above, which prints "<null>"; true
        // prints as 1.
        QTest::newRow("lista vacía") << QJsonObject{{QStringLiteral("nombre"), true}, {QStringLiteral("playlists"), QJsonArray()}}
                                     << QStringLiteral("perfil: 1 \u00B7  \u00B7 0 playlists");
    }
    void lineaPerfil()
    {
        QFETCH(QJsonObject, perfil);
        QFETCH(QString, linea);
        QCOMPARE(faseDJs::lineaPerfil(perfil), linea);
    }

    // Only the copies of shared playlists, in list order.
    void copias()
    {
        // Four sources are tried: "dj" twice, an empty one and another service's. Only "a" and "d"
        // may remain, in that order.
        QList<MiPlaylist> lista;
        for (const auto& [id, fuente] : QList<std::pair<QString, QString>>{
                 {QStringLiteral("a"), QStringLiteral("dj")}, {QStringLiteral("b"), QString()},
                 {QStringLiteral("c"), QStringLiteral("spotify")}, {QStringLiteral("d"), QStringLiteral("dj")}}) {
            MiPlaylist p;
            p.id = id;
            p.fuente = fuente;
            lista << p;
        }
        QStringList ids;
        for (const MiPlaylist& p : faseDJs::copias(lista))
            ids << p.id;
        // The extra parentheses keep the commas of the braced list from being read as macro
        // arguments.
        QCOMPARE(ids, (QStringList{QStringLiteral("a"), QStringLiteral("d")}));
    }

    // An empty directory still shows its title and line, over a row without cards; one card per DJ
    // otherwise.
    void directorio()
    {
        QList<DJMini> djs;
        for (const QJsonValue& v : tresDJs())
            djs << DJMini::desde(v.toObject());
        // The same list cut to none and to all three, so both forms of the view go through the
        // same checks.
        for (const qsizetype cuantos : {qsizetype(0), qsizetype(3)}) {
            const auto vista = faseDJs::vistaDirectorio(djs.mid(0, cuantos), m_b->area(), m_b->nav());
            QStringList textos;
            // Direct children only, which leaves out labels inside the cards; the count is then
            // two whatever the number of DJs. The search for cards below is recursive, as they may
            // sit deeper.
            for (const QLabel* l : vista->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
                textos << l->text();
            QCOMPARE(textos.size(), 2);
            QCOMPARE(textos.at(0), QStringLiteral("Todos los DJs"));
            QVERIFY(textos.at(1).startsWith(QStringLiteral("Los DJs con su perfil público activo")));
            QCOMPARE(vista->findChildren<TarjetaDJMini*>().size(), cuantos);
        }
    }
};

QTEST_MAIN(TstGuionAppDJs)
#include "tst_guionapp_djs.moc"
