/*
 * Drives the screen that shows one folder of tracks against a fake local service, from loading and
 * emptiness to switching folders, saving as a playlist and deleting a crate. A test sets the
 * service's answers, builds the view, shows it, which sends the request, and then compares the
 * view's state with the requests the service received. Answers can be held back and released
 * later, which makes loading states and late replies repeatable. The service lives for the whole
 * run, while the other fixture objects are renewed before each test and torn down in a fixed order
 * after it.
 */
#include "app/cuenta.h"
#include "app/informacion.h"
#include "app/llavero.h"
#include "app/navegacion.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "app/servicio.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "catalogue/vistas/vecinospantallascatalogo.h"
#include "catalogue/vistas/vistacarpeta.h"
#include "support/banco_catalogo.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/entorno.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "tracks/instalar.h"
#include "tracks/listatemas.h"
#include "ui/apariencia.h"
#include "ui/instalar.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QSignalSpy>
#include <QTest>

namespace {

// The paths below are built from this one when the program starts, so it has to stay defined
// before them.
const QString kBase = QStringLiteral("/wp-json/vrln/v1");
const QString kTemas = kBase + QStringLiteral("/vdj/tracks");
const QString kBorrar = kBase + QStringLiteral("/vdj/crate-del");
const QString kCarpetas = kBase + QStringLiteral("/vdj/folders");

// The service's answer with `n` tracks whose titles start with `prefijo`.
RespuestaFalsa pistas(const QString& prefijo, int n, bool retener = false)
{
    // Ids count from 0 and titles from 1: "Pool" with 3 gives ids Pool0 to Pool2 and titles "Pool
    // tema 1" to "Pool tema 3". Tests rely on those title numbers to tell which tracks were kept.
    QJsonArray lista;
    for (int i = 0; i < n; ++i)
        lista.append(QJsonObject{{QStringLiteral("id"), QString(prefijo + QString::number(i))},
                                 {QStringLiteral("title"), QString(prefijo + QStringLiteral(" tema ") + QString::number(i + 1))},
                                 {QStringLiteral("artist"), QString(QStringLiteral("Artista ") + QString::number(i % 7))},
                                 {QStringLiteral("genre"), QStringLiteral("Salsa")},
                                 {QStringLiteral("bpm"), 96 + i % 30},
                                 {QStringLiteral("length"), 200 + i}});
    RespuestaFalsa r = RespuestaFalsa::json(QJsonObject{{QStringLiteral("tracks"), lista}});
    // A held answer stays pending in the service until soltarRetenidas lets it go.
    r.retener = retener;
    return r;
}

// No DJ is nullopt, not an empty name; the view's label, author line and playlist name depend on
// that difference.
CarpetaPool carpeta(const QString& id, const QString& nombre, std::optional<QString> dj = std::nullopt)
{
    CarpetaPool c;
    c.id = id;
    c.nombre = nombre;
    c.dj = std::move(dj);
    return c;
}

// The member's playlists as a test lends them: each playlist asked for is written down and answered
// with the id `id` and the name it was asked for.
struct PlaylistsFalsas final : CreadorPlaylists
{
    // Holds copies of the arguments, so a test can look at them after the call has returned.
    struct Pedida
    {
        QString nombre;
        QList<Tema> temas;
        QString fuente;
        QString enlace;
    };
    // A test sets this before clicking, to recognise the same id later in the navigation.
    QString id = QStringLiteral("id");
    QList<Pedida> pedidas;

    PlaylistCreada crear(const QString& nombre, const QList<Tema>& temas, const QString& fuente,
                         const QString& enlace) override
    {
        pedidas.append({nombre, temas, fuente, enlace});
        return {id, nombre};
    }
};

// Reduces tracks to their titles in list order, so a comparison checks both content and order.
QStringList titulos(const QList<Tema>& temas)
{
    QStringList r;
    for (const Tema& t : temas)
        r << t.titulo;
    return r;
}

} // namespace

// Holds the fixture that init builds and cleanup takes down around every test row. Views are local
// to the tests, so they are gone before cleanup frees the objects they point to.
class TstVistaCarpeta : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Created before the bench and the network object and released after both.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_c;
    std::unique_ptr<Red> m_red;
    // Not owned: the program inside m_c creates it, so it is set to null before m_c goes.
    VecinosPantallasCatalogo* m_vecinos = nullptr;
    PlaylistsFalsas m_playlists;

    // Lends raw pointers to fixture objects. The network pointer is read at the moment of the
    // call, so a test that replaces m_red must do it before building its view.
    ModelosFila modelos()
    {
        return {nullptr, &m_c->dl, &Seleccion::shared(), nullptr, m_red.get(), &m_c->nucleo.estado, &VecinosFila::shared()};
    }
    // The member's playlists take the folder's tracks from now on.
    void conPlaylists() { m_vecinos->crearPlaylist.conectar(&m_playlists); }

    // Returns the view hidden, and loading waits until it is shown, so a test can still prepare
    // things in between. The fixed size keeps captures comparable.
    std::unique_ptr<VistaCarpeta> vista(const CarpetaPool& c)
    {
        auto v = std::make_unique<VistaCarpeta>(c, nullptr, m_c->cat, m_c->dl, m_c->nav, modelos());
        v->resize(820, 520);
        return v;
    }

    void apuntarServicioA(const QUrl& url)
    {
        prueba::apuntar(url);
    }

private Q_SLOTS:
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        QVERIFY(m_servicio.escuchar());
        // A value inherited from the shell that starts the tests must not change their outcome.
        qunsetenv("VRLN_TOKEN_PRUEBA");
    }

    // Runs before every row, not just once per test. The service address is set before anything
    // that might use it is built.
    void init()
    {
        apuntarServicioA(m_servicio.url());
        m_hogar = std::make_unique<HogarTemporal>();
        m_c = std::make_unique<BancoCatalogo>();
        // A failed check in init makes Qt Test skip the test body, so no test runs on a bench that
        // did not load.
        QVERIFY(m_c->cargada);
        partes::interfaz::instalar(m_c->nucleo.programa);
        partes::pistas::instalar(m_c->nucleo.programa);
        // The screen's neighbours as the program builds them: the member's playlists not built.
        m_vecinos = &m_c->nucleo.programa.crear<VecinosPantallasCatalogo>();
        // Assigned in place, so the object keeps its address and starts with no recorded requests.
        m_playlists = PlaylistsFalsas{};
        m_red = std::make_unique<Red>(false);
        // The service outlives each test. Forgetting here, after the bench is built, makes the
        // request counts in the tests start from zero.
        m_servicio.olvidarRecibidas();
        // Default answer of three tracks; a test that needs another one sets the same route again
        // before showing its view.
        m_servicio.ruta(QStringLiteral("GET"), kTemas, pistas(QStringLiteral("Pool"), 3));
        m_servicio.ruta(QStringLiteral("GET"), kCarpetas, RespuestaFalsa::json(QJsonObject{{QStringLiteral("folders"), QJsonArray{}}}));
        // This object is shared by the whole process, so what an earlier test left in it, such as
        // after the error 500, would carry over.
        FrenoServidor::shared().reiniciar();
    }

    // Also runs after a failed test, so it must cope with answers still held. The order matters:
    // let requests finish, wait for the pending save, then destroy what they use.
    void cleanup()
    {
        m_servicio.soltarRetenidas();
        // Four free turns means no request is under way; a request in flight takes one, as the
        // folder-switching test shows with its 3.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QVERIFY(prueba::terminar(m_c->dl.esperarGuardado()));
        m_vecinos = nullptr;
        m_red.reset();
        m_c.reset();
        m_hogar.reset();
    }

    // --- The three kinds of folder ---------------------------------------------------------------

    void cabeceraSegunElTipo_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<std::optional<QString>>("dj");
        QTest::addColumn<bool>("cabecera");
        QTest::addColumn<bool>("etiqueta");
        QTest::addColumn<bool>("borrar");
        // A plain pool folder has no header, while ids that start with "@" get one. The label
        // needs a DJ, and deleting needs a crate without one.
        QTest::newRow("carpeta del pool") << "salsa" << std::optional<QString>() << false << false << false;
        QTest::newRow("carpeta de un DJ") << "@dj:12" << std::optional<QString>(QStringLiteral("Dj Nova")) << true << true << false;
        QTest::newRow("crate propia") << "@crate:15" << std::optional<QString>() << true << false << true;
        // Same kind of id as the row above, but the DJ makes it someone else's: the label appears
        // and the delete button goes.
        QTest::newRow("crate de un DJ") << "@crate:16" << std::optional<QString>(QStringLiteral("Dj Nova")) << true << true << false;
    }

    void cabeceraSegunElTipo()
    {
        QFETCH(QString, id);
        QFETCH(std::optional<QString>, dj);
        QFETCH(bool, cabecera);
        QFETCH(bool, etiqueta);
        QFETCH(bool, borrar);
        auto v = vista(carpeta(id, QStringLiteral("Mi carpeta"), dj));
        v->show();
        // The view must be on screen first, because isVisible is false for any child of a hidden
        // window.
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(v->cabecera()->isVisible(), cabecera);
        QCOMPARE(v->etiquetaDJ()->isVisible(), etiqueta);
        QCOMPARE(v->botonBorrar()->isVisible(), borrar);
        QCOMPARE(v->botonGuardar()->isVisible(), cabecera);
        // The list's own author line follows the DJ.
        QCOMPARE(v->lista()->muestraAutor(), dj.has_value());
        if (dj)
            QCOMPARE(v->etiquetaDJ()->text(), QStringLiteral("Playlist de ") + *dj);
        QCOMPARE(v->lista()->campos().titulo, QStringLiteral("Mi carpeta"));
        // Each row writes its own image: "crate propia" becomes carpeta-crate-propia.png.
        const QString nombre = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        prueba::captura(*v, QStringLiteral("carpeta-") + nombre + QStringLiteral(".png"));
    }

    // --- Loading ----------------------------------------------------------------------------------

    void cargaLaCarpetaYLaMuestra()
    {
        // The answer is held so that the loading state lasts long enough to be examined.
        m_servicio.ruta(QStringLiteral("GET"), kTemas, pistas(QStringLiteral("Pool"), 3, true));
        auto v = vista(carpeta(QStringLiteral("@crate:15"), QStringLiteral("Mi crate")));
        // Nothing asks the service before the screen shows; then the spinner shows from the first frame.
        QVERIFY(v->cargando());
        QCOMPARE(m_servicio.recibidasEn(kTemas).size(), 0);
        v->show();
        // Once the service holds an answer, the request has certainly arrived and can be read
        // below.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QVERIFY(v->lista()->muestraSpinner());
        QVERIFY(!v->botonGuardar()->isEnabled());
        prueba::captura(*v, QStringLiteral("carpeta-cargando.png"));

        const PeticionRecibida p = m_servicio.ultima(kTemas);
        // The folder id travels in the genero parameter. It is fully decoded because "@" and ":"
        // may arrive percent-encoded.
        QCOMPARE(p.consulta.queryItemValue(QStringLiteral("genero"), QUrl::FullyDecoded), QStringLiteral("@crate:15"));
        QCOMPARE(p.consulta.queryItemValue(QStringLiteral("limit")), QStringLiteral("500"));
        // A folder is listed whole, so no search text goes with the request.
        QVERIFY(!p.consulta.hasQueryItem(QStringLiteral("q")));

        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(titulos(v->temas()), (QStringList{QStringLiteral("Pool tema 1"), QStringLiteral("Pool tema 2"), QStringLiteral("Pool tema 3")}));
        QCOMPARE(v->lista()->modelo()->rowCount(), 3);
        QVERIFY(!v->lista()->muestraSpinner());
        QVERIFY(!v->lista()->muestraVacio());
        prueba::captura(*v, QStringLiteral("carpeta-resultados.png"));
    }

    void sinTemasOSinRespuestaQuedaVacia_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("vacia") << 200 << QByteArray(R"({"tracks":[]})");
        // The body is not JSON either. The screen must end like an empty folder, not stay loading.
        QTest::newRow("error del servicio") << 500 << QByteArray("<html>error</html>");
    }

    void sinTemasOSinRespuestaQuedaVacia()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        RespuestaFalsa r;
        r.estado = estado;
        r.cuerpo = cuerpo;
        m_servicio.ruta(QStringLiteral("GET"), kTemas, r);
        auto v = vista(carpeta(QStringLiteral("@crate:15"), QStringLiteral("Crate sin nada")));
        v->show();
        QTRY_VERIFY(!v->cargando());
        QVERIFY(v->temas().isEmpty());
        QVERIFY(v->lista()->muestraVacio());
        QCOMPARE(v->lista()->textoVacio(), QStringLiteral("Nada por aquí."));
        // Nothing to save.
        conPlaylists();
        // Setting the same folder again refreshes the button without a new request. Without this
        // step it could be off merely because the playlists were connected late.
        v->setCarpeta(v->carpeta());
        QVERIFY(!v->botonGuardar()->isEnabled());
        if (estado == 200)
            prueba::captura(*v, QStringLiteral("carpeta-vacia.png"));
    }

    void sinRedQuedaVacia()
    {
        // A port nobody listens on: the request fails in transport, as without a network.
        QTcpServer cerrado;
        // Listening lets the system pick a free port, and closing it leaves a port number where
        // connections are refused.
        QVERIFY(cerrado.listen(QHostAddress::LocalHost));
        const quint16 puerto = cerrado.serverPort();
        cerrado.close();
        apuntarServicioA(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(puerto)));
        // Replaced before the view is built, since the view receives the pointer at that point.
        m_red = std::make_unique<Red>(false);
        m_red->alCambiarRuta(false);
        auto v = vista(carpeta(QStringLiteral("salsa"), QStringLiteral("Salsa")));
        v->show();
        QTRY_VERIFY(!v->cargando());
        QVERIFY(v->temas().isEmpty());
        QCOMPARE(v->lista()->textoVacio(), QStringLiteral("Nada por aquí."));
        prueba::captura(*v, QStringLiteral("carpeta-sinred.png"));
    }

    void muestraHastaQuinientos_data()
    {
        QTest::addColumn<int>("responde");
        QTest::addColumn<int>("muestra");
        QTest::newRow("500") << 500 << 500;
        // A service that ignores the limit still gives no more than the first 500.
        QTest::newRow("600") << 600 << 500;
    }

    void muestraHastaQuinientos()
    {
        QFETCH(int, responde);
        QFETCH(int, muestra);
        m_servicio.ruta(QStringLiteral("GET"), kTemas, pistas(QStringLiteral("Grande"), responde));
        auto v = vista(carpeta(QStringLiteral("salsa"), QStringLiteral("Salsa")));
        v->show();
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(v->temas().size(), muestra);
        QCOMPARE(v->lista()->modelo()->rowCount(), muestra);
        QCOMPARE(v->temas().first().titulo, QStringLiteral("Grande tema 1"));
        // Titles count from 1, so with 600 answered the last one shown is "Grande tema 500": the
        // first 500 are kept, not the last.
        QCOMPARE(v->temas().last().titulo, QStringLiteral("Grande tema %1").arg(muestra));
        // The last row can be reached and drawn.
        v->lista()->scrollToBottom();
        // With the list scrolled to its end, the last row's rectangle must overlap the visible
        // area.
        QVERIFY(v->lista()->rectFila(muestra - 1).intersects(v->lista()->viewport()->rect()));
    }

    // --- Another folder while one loads ------------------------------------------------------------

    void otraCarpetaNuncaMuestraLaVieja_data()
    {
        QTest::addColumn<bool>("viejaPrimero");
        QTest::newRow("la vieja responde antes") << true;
        QTest::newRow("la vieja responde después") << false;
    }

    void otraCarpetaNuncaMuestraLaVieja()
    {
        QFETCH(bool, viejaPrimero);
        // The old folder's answer is always held; the new one only when the old must arrive first.
        m_servicio.ruta(QStringLiteral("GET"), kTemas, [viejaPrimero](const PeticionRecibida& p) {
            const bool vieja = p.consulta.queryItemValue(QStringLiteral("genero")) == QStringLiteral("a");
            // With viejaPrimero both answers are held, so the test decides their order. Without it
            // just the old one is held and the new one arrives at once.
            return pistas(vieja ? QStringLiteral("Vieja") : QStringLiteral("Nueva"), 2, vieja || viejaPrimero);
        });
        auto v = vista(carpeta(QStringLiteral("a"), QStringLiteral("Carpeta A")));
        v->show();
        // Waits until the first request is in the service; switching earlier might leave no old
        // answer to arrive.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        QSignalSpy cargas(v.get(), &VistaCarpeta::cargada);
        v->setCarpeta(carpeta(QStringLiteral("b"), QStringLiteral("Carpeta B")));
        // Title and tracks change at once, before the new answer: the old tracks must not stand
        // under the new name.
        QCOMPARE(v->lista()->campos().titulo, QStringLiteral("Carpeta B"));
        QVERIFY(v->lista()->campos().temas.isEmpty());
        // The second request goes out although the first has not finished.
        QTRY_COMPARE(m_servicio.recibidasEn(kTemas).size(), 2);

        if (viejaPrimero) {
            QTRY_COMPARE(m_servicio.retenidas(), 2);
            // Lets out one of the two held answers, the older one, and the new folder's stays
            // pending.
            m_servicio.soltarRetenidas(1);
            // The old answer arrives and is dropped: still loading, still no tracks.
            QTRY_COMPARE(TurnosServidor::shared().libres(), 3);
            // Nothing announces that an answer was dropped, so the event loop runs for a moment to
            // give a wrong update time to show.
            QTest::qWait(50);
            QVERIFY(v->cargando());
            QCOMPARE(v->lista()->modelo()->rowCount(), 0);
            m_servicio.soltarRetenidas();
            QTRY_VERIFY(!v->cargando());
        } else {
            QTRY_VERIFY(!v->cargando());
            QCOMPARE(titulos(v->temas()), (QStringList{QStringLiteral("Nueva tema 1"), QStringLiteral("Nueva tema 2")}));
            // Now the old one finishes late.
            m_servicio.soltarRetenidas();
            QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
            QTest::qWait(50);
        }
        // The spy started before the switch, so a signal for the dropped answer would make this 2.
        QCOMPARE(cargas.count(), 1);
        QCOMPARE(titulos(v->temas()), (QStringList{QStringLiteral("Nueva tema 1"), QStringLiteral("Nueva tema 2")}));
        QCOMPARE(titulos(v->lista()->campos().temas), titulos(v->temas()));
        QCOMPARE(v->lista()->modelo()->rowCount(), 2);
    }

    // The id decides whether to load again. Here it stays "salsa" while the name changes, so the
    // title is updated and the three tracks remain without a second request.
    void laMismaCarpetaNoRecarga()
    {
        auto v = vista(carpeta(QStringLiteral("salsa"), QStringLiteral("Salsa")));
        v->show();
        QTRY_VERIFY(!v->cargando());
        QCOMPARE(m_servicio.recibidasEn(kTemas).size(), 1);
        v->setCarpeta(carpeta(QStringLiteral("salsa"), QStringLiteral("Salsa y más")));
        // The count is already 1, so the check below would pass at once; the pause gives an
        // unwanted request time to arrive.
        QTest::qWait(50);
        QTRY_COMPARE(m_servicio.recibidasEn(kTemas).size(), 1);
        QCOMPARE(v->temas().size(), 3);
        QCOMPARE(v->lista()->campos().titulo, QStringLiteral("Salsa y más"));
    }

    // --- Saving as a playlist ------------------------------------------------------------------------

    void guardarComoPlaylist_data()
    {
        QTest::addColumn<std::optional<QString>>("dj");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("crate propia") << std::optional<QString>() << "Mi crate";
        // A DJ's name goes in front of the folder's, so the saved playlist still tells where it
        // came from.
        QTest::newRow("carpeta de un DJ") << std::optional<QString>(QStringLiteral("Dj Nova")) << "Dj Nova - Mi crate";
    }

    void guardarComoPlaylist()
    {
        QFETCH(std::optional<QString>, dj);
        QFETCH(QString, nombre);
        auto v = vista(carpeta(dj ? QStringLiteral("@dj:3") : QStringLiteral("@crate:15"), QStringLiteral("Mi crate"), dj));
        v->show();
        QTRY_VERIFY(!v->cargando());
        // Without the member's playlists there is nowhere to save: the button stays off.
        QVERIFY(!v->botonGuardar()->isEnabled());

        m_playlists.id = QStringLiteral("uuid-1");
        conPlaylists();
        // The button's state was worked out before the playlists were connected. Setting the same
        // folder works it out again and keeps the loaded tracks.
        v->setCarpeta(v->carpeta());
        QVERIFY(v->botonGuardar()->isEnabled());
        QTest::mouseClick(v->botonGuardar(), Qt::LeftButton);
        // Checked without waiting: the playlist is created within the click itself.
        QCOMPARE(m_playlists.pedidas.size(), 1);
        const PlaylistsFalsas::Pedida& pedida = m_playlists.pedidas.first();
        QCOMPARE(pedida.nombre, nombre);
        QCOMPARE(pedida.temas, v->temas());
        QVERIFY(pedida.fuente.isEmpty());
        QVERIFY(pedida.enlace.isEmpty());
        // The view moves to the playlist through the id that crear returned, not through its name.
        QCOMPARE(m_c->nav.seccion(), std::optional<Seccion>(Seccion::miPlaylist(QStringLiteral("uuid-1"))));
        QCOMPARE(m_c->dl.avisos().nota(), std::optional<QString>(QStringLiteral("«") + nombre + QStringLiteral("» en Mis playlists: baja solo lo que vas a usar.")));
    }

    // --- Deleting a crate ----------------------------------------------------------------------------

    void borrarCrate_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("cancela") << false;
        QTest::newRow("confirma") << true;
    }

    void borrarCrate()
    {
        QFETCH(bool, confirma);
        m_servicio.ruta(QStringLiteral("GET"), kBorrar, RespuestaFalsa::json(QJsonObject{{QStringLiteral("ok"), true}}));
        const CarpetaPool c = carpeta(QStringLiteral("@crate:15"), QStringLiteral("Mi crate"));
        // Navigation starts on the crate itself, so going to inicio or staying put can be told
        // apart at the end.
        m_c->nav.setSeccion(Seccion::carpeta(c));
        auto v = vista(c);
        v->show();
        QTRY_VERIFY(!v->cargando());
        QVERIFY(!v->confirmar());
        // The click returns while the question is still open. A dialog that blocked here would
        // keep the test from ever answering it.
        QTest::mouseClick(v->botonBorrar(), Qt::LeftButton);
        QVERIFY(v->confirmar());
        QMessageBox* caja = v->confirmacion();
        QVERIFY(caja);
        QCOMPARE(caja->text(), QStringLiteral("¿Borrar la crate «Mi crate»?"));
        QCOMPARE(caja->informativeText(),
                 QStringLiteral("Se quita de la app y de la web. Los temas que ya bajaste se quedan en tu computadora."));
        prueba::captura(*caja, QStringLiteral("carpeta-confirmar-borrado.png"));
        if (confirma) {
            QAbstractButton* borrar = nullptr;
            // The delete button carries its own text and is looked up by its role; Cancel is a
            // standard button and can be asked for directly.
            for (QAbstractButton* b : caja->buttons())
                if (caja->buttonRole(b) == QMessageBox::DestructiveRole)
                    borrar = b;
            QVERIFY(borrar);
            QCOMPARE(borrar->text(), QStringLiteral("Borrar"));
            borrar->click();
        } else {
            caja->button(QMessageBox::Cancel)->click();
        }
        QTRY_VERIFY(!v->confirmar());
        if (confirma) {
            QTRY_COMPARE(m_servicio.recibidasEn(kBorrar).size(), 1);
            // The service gets the bare number: "@crate:15" is sent as "15".
            QCOMPARE(m_servicio.ultima(kBorrar).consulta.queryItemValue(QStringLiteral("crate")), QStringLiteral("15"));
            // The notice depends on the service's answer, so it needs waiting for. By then the
            // view has left the deleted crate.
            QTRY_COMPARE(m_c->dl.avisos().nota(), std::optional<QString>(QStringLiteral("Crate «Mi crate» borrada.")));
            QCOMPARE(m_c->nav.seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::inicio)));
        } else {
            // Gives a deletion sent by mistake time to reach the service before the count is
            // checked.
            QTest::qWait(50);
            QCOMPARE(m_servicio.recibidasEn(kBorrar).size(), 0);
            QCOMPARE(m_c->nav.seccion(), std::optional<Seccion>(Seccion::carpeta(c)));
            QCOMPARE(v->temas().size(), 3);
        }
    }

    void otraCarpetaCierraLaPregunta()
    {
        // The question was about the crate that was shown: another folder withdraws it.
        auto v = vista(carpeta(QStringLiteral("@crate:15"), QStringLiteral("Mi crate")));
        v->show();
        QTRY_VERIFY(!v->cargando());
        QTest::mouseClick(v->botonBorrar(), Qt::LeftButton);
        QVERIFY(v->confirmar());
        v->setCarpeta(carpeta(QStringLiteral("@crate:16"), QStringLiteral("Otra crate")));
        QTRY_VERIFY(!v->confirmar());
        QTest::qWait(50);
        // Closing the question this way counts as a no: neither the old crate nor the new one is
        // deleted.
        QCOMPARE(m_servicio.recibidasEn(kBorrar).size(), 0);
    }

    void guardarDuranteLaCargaNoUsaLaCarpetaVieja()
    {
        conPlaylists();
        m_servicio.ruta(QStringLiteral("GET"), kTemas, [](const PeticionRecibida& p) {
            const bool vieja = p.consulta.queryItemValue(QStringLiteral("genero"), QUrl::FullyDecoded) == QStringLiteral("@crate:15");
            // Here the new folder's answer is the held one, so the first folder loads fully before
            // the switch.
            return pistas(vieja ? QStringLiteral("Vieja") : QStringLiteral("Nueva"), 2, !vieja);
        });
        auto v = vista(carpeta(QStringLiteral("@crate:15"), QStringLiteral("Vieja")));
        v->show();
        QTRY_VERIFY(!v->cargando());
        QVERIFY(v->botonGuardar()->isEnabled());
        // While the next folder loads there is nothing of it to save.
        v->setCarpeta(carpeta(QStringLiteral("@crate:16"), QStringLiteral("Nueva")));
        QVERIFY(v->cargando());
        // The button was on a moment ago. Left on, a click now could save the old tracks under the
        // new folder's name.
        QVERIFY(!v->botonGuardar()->isEnabled());
        QVERIFY(v->lista()->campos().temas.isEmpty());
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!v->cargando());
        // It comes back on by itself once the new tracks arrive, as the playlists are still
        // connected.
        QVERIFY(v->botonGuardar()->isEnabled());
    }
};

// The moc output below needs the full class definition above it, because the Q_OBJECT class is
// declared in this source file.
VRLN_TEST_MAIN(TstVistaCarpeta)
#include "tst_vistacarpeta.moc"
