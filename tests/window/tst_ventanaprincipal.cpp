/*
 * Drives the main window against a fake service and a clock moved by hand, and checks what it
 * shows and requests as its mode, search text, notices and section change. init() builds the
 * shared models for each test; the test connects the fakes it needs to m_vecinos, and
 * crearConCatalogo() makes the account, catalogue and window. Tests then act through m_nav,
 * m_estado and the notices, or with real keys and clicks, and read the outcome from the window,
 * the service's request log or m_hechos. cleanup() takes the window down first, because it was
 * built on references to the rest.
 */
#include "app/accesoadmin.h"
#include "app/claves.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/informacion.h"
#include "app/llavero.h"
#include "app/navegacion.h"
#include "app/perfil.h"
#include "app/preferencias.h"
#include "app/red.h"
#include "app/servicio.h"
#include "app/vistas/campobuscar.h"
#include "app/vistas/vecinospantallasapp.h"
#include "app/vistas/vistaentrada.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/interfaz_prueba.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "support/texto_visto.h"
#include "support/ventana_falsos.h"
#include "tracks/instalar.h"
#include "tracks/notaflotante.h"
#include "ui/apariencia.h"
#include "window/barralateral.h"
#include "window/pantallas.h"
#include "window/ventanaprincipal.h"

#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Fills three fields by name and leaves the others at their defaults; a playlist tied to no crate
// passes std::nullopt.
PlaylistBarra playlist(const QString& id, const QString& nombre, std::optional<qint64> crate)
{
    PlaylistBarra p;
    p.id = id;
    p.nombre = nombre;
    p.crate = crate;
    return p;
}

const QString kBase = QStringLiteral("/wp-json/vrln/v1");
const QString kCarpetas = kBase + QStringLiteral("/vdj/folders");
const QString kBorrar = kBase + QStringLiteral("/vdj/crate-del");
const QString kSpotify = QStringLiteral("https://open.spotify.com/track/abc");
const QString kLista = QStringLiteral("https://www.youtube.com/playlist?list=PL9");

// One entry of the "folders" array in the service's answer; the count is 0 unless given.
QJsonObject carpeta(const QString& id, const QString& nombre, int cuantos = 0)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), nombre}, {QStringLiteral("count"), cuantos}};
}

// A screen registered by a test, to watch what the column does with it.
class PantallaPrueba : public QLabel
{
public:
    // The class has no Q_OBJECT, so qobject_cast cannot pick it out: tests recognise it by this
    // object name and reach its fields with static_cast.
    explicit PantallaPrueba(const Seccion& s) : seccion(s) { setObjectName(QStringLiteral("pantallaPrueba")); }
    Seccion seccion;
    // Counts the times a kept screen was handed another section; making the screen does not count.
    int cambios = 0;
};

// Finds a button by its visible label, so the text passed must be in the language the alert was
// made in. The result is null when no label matches or the match is not a QPushButton.
QPushButton* boton(QMessageBox* caja, const QString& texto)
{
    for (QAbstractButton* b : caja->buttons())
        if (b->text() == texto)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

} // namespace

// One object serves all the tests: the service starts once, while the unique_ptr members are
// rebuilt by init() or the test and dropped by cleanup(). The fakes held by value live on from
// test to test, which is why cleanup() puts some of their counts back to zero.
class TstVentanaPrincipal : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<InterfazPrueba> m_nucleo;
    std::unique_ptr<SecretosMemoria> m_secretos;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<Cuenta> m_cuenta;
    std::unique_ptr<Perfil> m_perfil;
    std::unique_ptr<Navegacion> m_nav;
    std::unique_ptr<Descargas> m_dl;
    std::unique_ptr<Catalogo> m_cat;
    std::unique_ptr<AccesoAdmin> m_admin;
    std::unique_ptr<Red> m_red;
    std::unique_ptr<EstadoVecinos> m_estado;
    // Created inside m_nucleo->programa, which hands back a reference; this pointer is therefore
    // cleared in cleanup(), not deleted.
    VecinosVentana* m_vecinos = nullptr;
    std::unique_ptr<VentanaPrincipal> m_ventana;
    // A log shared by the fake loads and the fake link reader, which both take it by reference and
    // append to it. Tests compare its order as well as its content, so a new kind of entry can
    // upset existing checks.
    QStringList m_hechos;
    // What a test lends the window; they outlive the window's waits.
    std::unique_ptr<CargasFalsas> m_cargas;
    std::unique_ptr<LectorEnlacesFalso> m_lector;
    HojaFalsa m_hojaImportar;
    HojaFalsa m_hojaComentarios;
    MensajesFalsos m_mensajes;
    PiezaFalsa m_companero{QStringLiteral("companero")};
    PiezaFalsa m_preEscucha{QStringLiteral("preEscucha")};
    // Has a size of its own, which piezasDeLaColumna() relies on when it checks the piece against
    // the column's corner.
    PiezaFalsa m_videoMini{QStringLiteral("videoMini"), QSize(160, 90)};
    PiezaFalsa m_avisoActualizacion{QStringLiteral("avisoActualizacion")};
    PiezaFalsa m_botonCompanero{QStringLiteral("botonCompanero")};
    PiezaFalsa m_barraReproductor{QStringLiteral("barraReproductor")};
    PiezaFalsa m_avisoPlugin{QStringLiteral("avisoPlugin")};
    HojaFalsa m_hojaPlugin;
    std::unique_ptr<CompaVentanaFalsa> m_compa;

    // A failed QVERIFY in here returns from this helper alone: the test is marked as failed, but
    // its caller carries on with the next line.
    void mostrar()
    {
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
    }

    // Null while another mode is on screen. Ask for it again after a change of mode instead of
    // keeping the pointer, since coming back makes a new full window.
    VentanaCompleta* completa() { return m_ventana->completa(); }

    // Loads that note what ran, in order; the announcements wait until the folders have answered.
    void anotarCargas()
    {
        // Dereferences m_cat, so crearConCatalogo() must have run. The fakes must also be
        // connected before the window is shown, because showing it starts the loads. The 100 ms
        // pass on the test clock.
        m_cargas = std::make_unique<CargasFalsas>(m_hechos, *m_cat, 100ms);
        m_cargas->conectar(*m_vecinos);
    }

    // The link reader: a song for track links, nothing for the rest, after a moment on the clock.
    void lectorDeEnlaces()
    {
        // The answer comes one second later on the test clock, so a test decides whether something
        // else happens before it.
        m_lector = std::make_unique<LectorEnlacesFalso>(m_hechos, 1s);
        m_vecinos->lectorEnlaces.conectar(m_lector.get());
    }

    // The catalogue is built on the test's account, made with the window.
    void crearConCatalogo(bool dentro = true)
    {
        // The token must be stored before Cuenta is constructed below for the window to open
        // signed in. With dentro false nothing is stored, and the window opens on the sign-in
        // screen.
        if (dentro)
            m_secretos->poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        // The order follows the references: the profile and the catalogue take the account, and
        // the window takes them all.
        m_cuenta = std::make_unique<Cuenta>();
        m_perfil = std::make_unique<Perfil>(*m_cuenta, m_nucleo->avisos);
        m_cat = std::make_unique<Catalogo>(*m_cuenta, *m_nav, *m_dl);
        m_ventana = std::make_unique<VentanaPrincipal>(*m_cuenta, *m_perfil, *m_cat, *m_dl, *m_nav, *m_admin, *m_red,
                                                       *m_estado, *m_vecinos);
        m_ventana->resize(1240, 800);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The service is started once for the whole run, so its routes and request log carry over
        // between tests until init() sets them again.
        QVERIFY(prueba::arrancarServicio(m_servicio));
        aplicarAparienciaOscura(*qApp);
    }

    void init()
    {
        // The temporary home is made first and dropped last, so it is there for as long as the
        // objects built after it.
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<InterfazPrueba>();
        partes::pistas::instalar(m_nucleo->programa);
        m_nucleo->programa.crear<VecinosPantallasApp>();
        m_secretos = std::make_unique<SecretosMemoria>();
        m_reloj = std::make_unique<RelojFalso>();
        // Several tests compare exact numbers of requests, which hold only if the log starts
        // empty.
        m_servicio.olvidarRecibidas();
        // Set again for each test, since a test may replace a route, as cargasEnSuOrden() does
        // with this one. The three folders give the announcements their "anuncios:3", and the
        // crate at index 1 is the one borrarCrate() deletes.
        m_servicio.ruta(QStringLiteral("GET"), kCarpetas,
                        RespuestaFalsa::json({{QStringLiteral("folders"),
                                               QJsonArray{carpeta(QStringLiteral("@hot"), QStringLiteral("Lo más bajado")),
                                                          carpeta(QStringLiteral("@crate:57"), QStringLiteral("Sábado"), 9),
                                                          carpeta(QStringLiteral("salsa"), QStringLiteral("Salsa"), 30)}}}));
        m_servicio.ruta(QStringLiteral("GET"), kBorrar, RespuestaFalsa::json({}));
        m_servicio.ruta(QStringLiteral("GET"), kBase + QStringLiteral("/dj/me"),
                        RespuestaFalsa::json({{QStringLiteral("name"), QStringLiteral("Dj Nova")}}));
        m_admin = std::make_unique<AccesoAdmin>();
        m_nav = std::make_unique<Navegacion>(m_nucleo->avisos, *m_admin);
        m_dl = std::make_unique<Descargas>(m_nucleo->avisos);
        // The load must be over before a test starts, so that it cannot finish halfway through
        // one.
        QVERIFY(prueba::terminar(m_dl->esperarCarga()));
        m_red = std::make_unique<Red>(false);
        m_estado = std::make_unique<EstadoVecinos>();
        m_vecinos = &m_nucleo->programa.crear<VecinosVentana>();
        m_hechos.clear();
        // Idioma is shared by the whole process. An open language question holds back the beta
        // notice, so it is closed here and avisoBeta() opens it on purpose.
        Idioma::shared().setPreguntar(false);
    }

    void cleanup()
    {
        // Goes first, while the models it refers to still exist.
        m_ventana.reset();
        // Waits still pending on the test clock end now and find the window gone.
        m_reloj->avanzar(std::chrono::hours(1));
        // The registered functions outlive the test that registered them, and those of
        // columnaSigueLaSeccion() capture its local variables by reference. They must be gone
        // before another window asks for a screen.
        pantallas::olvidar();
        // Waits until the shared count of free turns is back at 4, so that no turn is still taken
        // when the catalogue and the account go.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // A save still running would otherwise meet a destroyed m_dl or a home that is gone.
        QVERIFY(prueba::terminar(m_dl->esperarGuardado()));
        m_compa.reset();
        m_lector.reset();
        // The fake loads were given a reference to *m_cat, so they go before the catalogue does.
        m_cargas.reset();
        m_hojaImportar.hechas = 0;
        m_hojaComentarios.hechas = 0;
        // A fresh value also drops the pointer to m_estado that some tests store in it, before
        // that object is destroyed below.
        m_mensajes = MensajesFalsos();
        // From here the order is roughly the reverse of construction: the catalogue before the
        // account, the downloads and the navigation it was built on, and those last two before
        // m_nucleo, whose notices they use.
        m_cat.reset();
        m_perfil.reset();
        m_cuenta.reset();
        m_vecinos = nullptr;
        m_estado.reset();
        m_red.reset();
        m_admin.reset();
        m_dl.reset();
        m_nav.reset();
        m_reloj.reset();
        m_secretos.reset();
        m_nucleo.reset();
        m_hogar.reset();
    }

    // --- Modes ---------------------------------------------------------------------------------

    void sinSesionSoloLaEntrada()
    {
        // No token is stored, so the account starts signed out.
        crearConCatalogo(false);
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
        QCOMPARE(m_ventana->modo(), VentanaPrincipal::Modo::fuera);
        QVERIFY(qobject_cast<VistaEntrada*>(m_ventana->contenido()));
        QCOMPARE(m_ventana->contenido()->minimumSize(), QSize(900, 560));
        QVERIFY(!m_ventana->findChild<CampoBuscar*>());
        // No toolbar, no loads, no navigation sheets.
        m_vecinos->hojaImportar.conectar(&m_hojaImportar);
        // With the sheet's part connected, this flag opens a sheet in the full window; here it
        // must open none.
        m_nav->setImportando(true);
        // Something that must not happen cannot be waited for, so 50 ms of real time give a stray
        // request or sheet the chance to appear.
        QTest::qWait(50);
        QVERIFY(m_servicio.recibidasEn(kCarpetas).isEmpty());
        QVERIFY(!m_ventana->findChild<QDialog*>());
    }

    void modosYEstadoDeLaVentana()
    {
        crearConCatalogo();
        m_vecinos->companero.conectar(&m_companero);
        // Connected before the window is shown, so the first round of loads is noted too.
        anotarCargas();
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
        QCOMPARE(m_ventana->modo(), VentanaPrincipal::Modo::completa);
        QVERIFY(completa());
        QCOMPARE(completa()->minimumSize(), QSize(900, 560));
        QTRY_COMPARE(m_servicio.recibidasEn(kCarpetas).size(), 1);
        // The number is the count of folders received: three from init(), against "anuncios:1" in
        // cargasEnSuOrden(), whose answer has one.
        QTRY_VERIFY(m_hechos.contains(QStringLiteral("anuncios:3")));
        m_ventana->q().setTexto(QStringLiteral("bad bunny"));

        m_estado->setCompa(true);
        QCOMPARE(m_ventana->modo(), VentanaPrincipal::Modo::companero);
        QCOMPARE(m_ventana->contenido()->objectName(), QStringLiteral("companero"));
        // The full window no longer exists in this mode; what must survive is kept outside it,
        // like the search text read back below.
        QVERIFY(!completa());

        // Back from the companion: a new full window, the same search text, every load again.
        m_hechos.clear();
        // The log was emptied just before, so the names found from here on belong to the second
        // round of loads.
        m_estado->setCompa(false);
        QVERIFY(completa());
        QCOMPARE(completa()->campo()->texto(), QStringLiteral("bad bunny"));
        // The request log was not emptied, so the second round brings the total to two.
        QTRY_COMPARE(m_servicio.recibidasEn(kCarpetas).size(), 2);
        QTRY_VERIFY(m_hechos.contains(QStringLiteral("anuncios:3")));
        QVERIFY(m_hechos.contains(QStringLiteral("admin")));
        QVERIFY(m_hechos.contains(QStringLiteral("misPlaylists")));

        // Signing out shows the sign-in screen, also from the companion, which it leaves: the
        // sign-in screen gets the window's own frame back instead of the companion's band.
        struct CompaniaFalsa final : Compania
        {
            // The same state object the window follows, so salir() changes the window's mode just
            // as a direct setCompa(false) would.
            EstadoVecinos& estado;
            int salidas = 0;
            explicit CompaniaFalsa(EstadoVecinos& e) : estado(e) {}
            bool activa() const override { return estado.compa(); }
            void alternar() override {}
            void salir() override
            {
                // Counted because the lowered flag alone would not show that the navigation asked
                // the companion to leave.
                ++salidas;
                estado.setCompa(false);
            }
            std::optional<Tema> seleccion() const override { return std::nullopt; }
            bool traerSiEscondida() override { return false; }
        } compania(*m_estado);
        m_nav->compa.conectar(&compania);
        m_estado->setCompa(true);
        // Signing out happens while the companion is on, so leaving it and going to the sign-in
        // screen come from this one call.
        m_cuenta->salir();
        QCOMPARE(compania.salidas, 1);
        QVERIFY(!m_estado->compa());
        QCOMPARE(m_ventana->modo(), VentanaPrincipal::Modo::fuera);
        auto* entrada = qobject_cast<VistaEntrada*>(m_ventana->contenido());
        QVERIFY(entrada);
        QCOMPARE(entrada->minimumSize(), QSize(900, 560));
        QCOMPARE(m_ventana->q().texto(), QStringLiteral("bad bunny"));
        // compania is a local of this test while m_nav lives until cleanup(), so the navigation
        // must let go of it here.
        m_nav->compa.conectar(nullptr);
    }

    void cargasEnSuOrden()
    {
        crearConCatalogo();
        anotarCargas();
        RespuestaFalsa retenida = RespuestaFalsa::json({{QStringLiteral("folders"), QJsonArray{carpeta(QStringLiteral("a"), QStringLiteral("A"))}}});
        // The service keeps this answer back until soltarRetenidas(), which holds the folders at
        // "asked for, not answered".
        retenida.retener = true;
        m_servicio.ruta(QStringLiteral("GET"), kCarpetas, retenida);
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
        // The member's loads run beside the catalogue's; the announcements wait for the folders.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // The whole list is compared: with the folders unanswered and the clock still, exactly
        // these four loads have begun, and "feed" is not among them.
        QCOMPARE(m_hechos, QStringList({QStringLiteral("misPlaylists"), QStringLiteral("meGusta"), QStringLiteral("seguidas"),
                                        QStringLiteral("admin")}));
        // The fake loads take 100 ms on this clock, so this step lets them finish.
        m_reloj->avanzar(100ms);
        QTRY_VERIFY(m_hechos.contains(QStringLiteral("feed")));
        // The feed must come straight after the end of the followed list: if "seguidas-fin" is at
        // index 5, "feed" has to be at 6.
        QCOMPARE(m_hechos.indexOf(QStringLiteral("feed")), m_hechos.indexOf(QStringLiteral("seguidas-fin")) + 1);
        // Joining the log into one text finds an announcements entry whatever number follows its
        // colon.
        QVERIFY(!m_hechos.join(u'|').contains(QStringLiteral("anuncios")));
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(m_hechos.contains(QStringLiteral("anuncios:1")));
        // The token stored by crearConCatalogo() travels in the query of the folders request.
        QCOMPARE(m_servicio.ultima(kCarpetas).consulta.queryItemValue(QStringLiteral("access_token")), QStringLiteral("a"));
    }

    // --- The beta notice -----------------------------------------------------------------------

    void avisoBeta()
    {
        crearConCatalogo();
        // init() closed the language question; this opens it again before the window appears.
        Idioma::shared().setPreguntar(true);
        mostrar();
        // The notice's full delay of 2.5 s goes by, yet it stays away while the question is open.
        m_reloj->avanzar(2500ms);
        QVERIFY(!completa()->alertaBeta());
        // Within half a second of the language question closing.
        Idioma::shared().setPreguntar(false);
        m_reloj->avanzar(500ms);
        QTRY_VERIFY(completa()->alertaBeta());
        QMessageBox* beta = completa()->alertaBeta();
        QCOMPARE(beta->text(), QStringLiteral("🧪 Versión beta"));
        // Checks the blank line between the paragraphs as well as the words.
        QVERIFY(beta->informativeText().contains(QStringLiteral("puliendo.\n\nPruébalo con calma")));
        QVERIFY(m_ventana->verBeta());
        boton(beta, QStringLiteral("Entendido"))->click();
        QTRY_VERIFY(!m_ventana->verBeta());
        // This stored value keeps the notice from coming back; captura() sets the same key
        // beforehand.
        QVERIFY(QSettings().value(QStringLiteral("avisoBeta")).toBool());

        // Acknowledged once, never again.
        m_estado->setCompa(true);
        // A new full window would start the notice's delay afresh, so this puts the stored value
        // to the test.
        m_estado->setCompa(false);
        // Twice the 2.5 s delay, so a notice that was still going to come would be up by now.
        m_reloj->avanzar(5s);
        QVERIFY(!completa()->alertaBeta());
    }

    void avisoBetaSeVaConLaVentana()
    {
        crearConCatalogo();
        mostrar();
        // The window leaves at 2.0 s of the 2.5 s. The clock then goes on to 3.0 s, past the
        // moment the notice was due, and nothing may open.
        m_reloj->avanzar(2000ms);
        m_estado->setCompa(true);
        m_reloj->avanzar(1000ms);
        QVERIFY(!m_ventana->verBeta());
        // Back again: the notice comes 2.5 s after this appearance.
        m_estado->setCompa(false);
        // Counted from the return, 2.4 s is still too early. A delay carried over from the first
        // appearance would have run out long ago.
        m_reloj->avanzar(2400ms);
        QVERIFY(!m_ventana->verBeta());
        m_reloj->avanzar(100ms);
        QTRY_VERIFY(m_ventana->verBeta());
    }

    // --- Search text and links -----------------------------------------------------------------

    void escribirLlevaABuscar()
    {
        crearConCatalogo();
        mostrar();
        QLineEdit* campo = completa()->campo()->findChild<QLineEdit*>();
        QVERIFY(campo);
        // A real key press goes through the field's own editing path, unlike setTexto() on the
        // window's text.
        QTest::keyClick(campo, Qt::Key_A);
        QCOMPARE(m_ventana->q().texto(), QStringLiteral("a"));
        QCOMPARE(m_nav->seccion()->caso, Seccion::Caso::buscar);
        // Moves away from the search section, so that staying put and going back can be told apart
        // below.
        m_nav->setSeccion(Seccion::de(Seccion::Caso::karaoke));
        // Emptying the field leaves the member where they are.
        m_ventana->q().setTexto(QString());
        QCOMPARE(m_nav->seccion()->caso, Seccion::Caso::karaoke);
        QCOMPARE(campo->text(), QString());
        // Three blanks are not an empty text: they lead to the search section, so the text is not
        // trimmed before that choice.
        m_ventana->q().setTexto(QStringLiteral("   "));
        QCOMPARE(m_nav->seccion()->caso, Seccion::Caso::buscar);
        // A text with a space inside a link is a search, too.
        m_nav->setSeccion(Seccion::de(Seccion::Caso::karaoke));
        m_ventana->q().setTexto(QStringLiteral("https://open.spotify.com/track/a b"));
        QCOMPARE(m_nav->seccion()->caso, Seccion::Caso::buscar);
    }

    void enlaceDeCancion()
    {
        crearConCatalogo();
        lectorDeEnlaces();
        mostrar();
        // A text set in one go is read at once, while typed keys wait for a pause. The blanks
        // around it test the trimming: the reader must get the bare link.
        m_ventana->q().setTexto(QStringLiteral("  ") + kSpotify + QStringLiteral("\t"));
        QCOMPARE(m_nucleo->avisos.nota(), std::optional<QString>(QStringLiteral("Leyendo el enlace…")));
        QCOMPARE(m_hechos, QStringList{QStringLiteral("leer:") + kSpotify});
        // A link being read is not a search yet, so the section stays where it was until the
        // answer comes.
        QCOMPARE(m_nav->seccion()->caso, Seccion::Caso::inicio);
        m_reloj->avanzar(1s);
        // The song read from the link replaces the link as search text, artist first and then
        // title.
        QTRY_COMPARE(m_ventana->q().texto(), QStringLiteral("Karol G Tusa"));
        QCOMPARE(completa()->campo()->texto(), QStringLiteral("Karol G Tusa"));
        QCOMPARE(m_nav->seccion()->caso, Seccion::Caso::buscar);
        // The request for a search is used up once it is served; left in place, it would still be
        // pending.
        QCOMPARE(m_nav->buscarTexto(), std::nullopt);
        QCOMPARE(m_nucleo->avisos.nota(), std::optional<QString>(QStringLiteral("«Tusa» · Karol G: aquí la tienes para tocarla o bajarla.")));
    }

    void enlaceDeListaAbreLaImportacion()
    {
        crearConCatalogo();
        lectorDeEnlaces();
        m_vecinos->hojaImportar.conectar(&m_hojaImportar);
        mostrar();
        m_nav->setSeccion(Seccion::de(Seccion::Caso::karaoke));
        // Capitals do not stop the link from being recognised, but it must reach the import as
        // written, since the list's identifier may depend on its case.
        m_ventana->q().setTexto(kLista.toUpper());
        // The reader finds no song in a list link, and that answer opens the import instead of a
        // search.
        m_reloj->avanzar(1s);
        QTRY_VERIFY(m_nav->importando());
        QCOMPARE(m_nav->importarEnlace(), std::optional<QString>(kLista.toUpper()));
        QCOMPARE(m_ventana->q().texto(), QString());
        // Opening the import empties the field, and an emptied field does not change the section.
        QCOMPARE(m_nav->seccion()->caso, Seccion::Caso::karaoke);
        QCOMPARE(m_hojaImportar.hechas, 1);
        QDialog* hoja = completa()->hoja(QStringLiteral("importando"));
        QVERIFY(hoja && hoja->isVisible());
        // Closing the sheet lowers the flag that opened it, so the same flag can open it again
        // later.
        hoja->reject();
        QVERIFY(!m_nav->importando());
    }

    void lecturaViejaNoHaceNada()
    {
        crearConCatalogo();
        lectorDeEnlaces();
        mostrar();
        // Three texts follow one another without the clock moving, so neither read can have ended
        // when the next text arrives.
        m_ventana->q().setTexto(kLista);
        m_ventana->q().setTexto(kSpotify);
        // Something else typed before either read ends.
        m_ventana->q().setTexto(QStringLiteral("otra cosa"));
        // Long enough for either read to have answered, had it not been cut off.
        m_reloj->avanzar(1s);
        // Each newer text ended the older read, and the engine run with it.
        const QString leer = QStringLiteral("leer:");
        const QString cortar = QStringLiteral("cortar:");
        // Each read is cut before the next begins, and the third text is no link, so it adds no
        // entry.
        QCOMPARE(m_hechos, (QStringList{leer + kLista, cortar + kLista, leer + kSpotify, cortar + kSpotify}));
        QCOMPARE(m_ventana->q().texto(), QStringLiteral("otra cosa"));
        QVERIFY(!m_nav->importando());
        QCOMPARE(m_nav->buscarTexto(), std::nullopt);
        // The same text again starts no read.
        m_ventana->q().setTexto(QStringLiteral("otra cosa"));
        // Still the four entries from above.
        QCOMPARE(m_hechos.size(), 4);
    }

    // A link typed key by key is read once, when whole: after the typing pause, or at Return; never
    // a cut "…?list" on the way.
    void enlaceTecleadoSeLeeUnaVez_data()
    {
        QTest::addColumn<bool>("conReturn");
        QTest::newRow("tras la pausa") << false;
        QTest::newRow("con Return") << true;
    }
    void enlaceTecleadoSeLeeUnaVez()
    {
        QFETCH(bool, conReturn);
        crearConCatalogo();
        lectorDeEnlaces();
        m_vecinos->hojaImportar.conectar(&m_hojaImportar);
        mostrar();
        auto* campo = completa()->campo()->findChild<QLineEdit*>(QStringLiteral("texto"));
        QVERIFY(campo);
        QTest::keyClicks(campo, kLista);
        // The window's text follows each key at once; it is the reading of the link that waits.
        QCOMPARE(m_ventana->q().texto(), kLista);
        // Typing alone, however long the link, reads nothing; nor does a pause just short of the full one.
        m_reloj->avanzar(TextoBusqueda::kPausa - 1ms);
        QCOMPARE(m_hechos, QStringList());
        if (conReturn)
            QTest::keyClick(campo, Qt::Key_Return);
        else
            m_reloj->avanzar(1ms);
        // Both rows have read the link once by now. With Return the clock still stands 1 ms short
        // of the pause, so the key itself started the read.
        QCOMPARE(m_hechos, QStringList{QStringLiteral("leer:") + kLista});
        m_reloj->avanzar(1s);
        QTRY_VERIFY(m_nav->importando());
        QCOMPARE(m_nav->importarEnlace(), std::optional<QString>(kLista));
        // The second that passed also took the Return row beyond the end of the typing pause, and
        // that must not start a second read.
        QCOMPARE(m_hechos, QStringList{QStringLiteral("leer:") + kLista});
    }

    void sinLectorElEnlaceSeQueda()
    {
        crearConCatalogo();
        mostrar();
        // Clears any earlier note, so that finding none below says something about this link.
        m_nucleo->avisos.setNota(std::nullopt);
        m_ventana->q().setTexto(kSpotify);
        // With no reader connected, the link stays in the field and is neither searched for nor
        // imported.
        QCOMPARE(m_ventana->q().texto(), kSpotify);
        QCOMPARE(m_nav->seccion()->caso, Seccion::Caso::inicio);
        QCOMPARE(m_nucleo->avisos.nota(), std::nullopt);
        QVERIFY(!m_nav->importando());
    }

    void textoPedidoDesdeFuera()
    {
        crearConCatalogo();
        mostrar();
        // A text asked for from outside is handed over once: the window puts it in the field,
        // moves to the search section and clears the request.
        m_nav->setBuscarTexto(QStringLiteral("Tusa"));
        QCOMPARE(m_ventana->q().texto(), QStringLiteral("Tusa"));
        QCOMPARE(completa()->campo()->texto(), QStringLiteral("Tusa"));
        QCOMPARE(m_nav->buscarTexto(), std::nullopt);
        QCOMPARE(m_nav->seccion()->caso, Seccion::Caso::buscar);
    }

    // --- Sheets and alerts ---------------------------------------------------------------------

    void hojasDeNavegacion()
    {
        crearConCatalogo();
        // Only the comments sheet is connected, so the other flag raised below has nothing to
        // open.
        m_vecinos->hojaComentarios.conectar(&m_hojaComentarios);
        mostrar();
        m_nav->setComentando(true);
        QDialog* hoja = completa()->hoja(QStringLiteral("comentando"));
        QVERIFY(hoja && hoja->isVisible());
        QCOMPARE(hoja->windowModality(), Qt::WindowModal);
        // Another flag without its part opens nothing and stays raised.
        m_nav->setInformando(true);
        QVERIFY(!completa()->hoja(QStringLiteral("informando")));
        QVERIFY(m_nav->informando());
        // Each sheet answers for its own flag: this one is lowered and informando stays raised.
        hoja->accept();
        QVERIFY(!m_nav->comentando());
        QVERIFY(m_nav->informando());
    }

    void mensajeDelServicio()
    {
        crearConCatalogo(false);
        // Gives the fake the state object, so that closing the sheet can lower the flag that
        // raised it.
        m_mensajes.estado = m_estado.get();
        m_vecinos->mensajes.conectar(&m_mensajes);
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
        // Shown in every mode, the sign-in screen included.
        m_estado->setHayMensaje(true);
        QPointer<QDialog> hoja = m_ventana->findChild<QDialog*>();
        QVERIFY(hoja && hoja->isVisible());
        hoja->reject();
        QCOMPARE(m_mensajes.cerrados, 1);
        // The sheet is deleted after it closes, not during; QPointer turns null at that moment, so
        // the check has to wait for it.
        QTRY_VERIFY(!hoja);
        // Taken away by its model: closed without marking it again.
        m_estado->setHayMensaje(true);
        hoja = m_ventana->findChild<QDialog*>();
        QVERIFY(hoja);
        // Counts the finished signals, to show the sheet closes exactly once when the flag drops.
        QSignalSpy cerrada(hoja, &QDialog::finished);
        // Back to zero, since the first sheet already counted as one closed by the member.
        m_mensajes.cerrados = 0;
        // Without the state object the fake cannot touch the flag, so what follows comes from
        // setHayMensaje(false) alone.
        m_mensajes.estado = nullptr;
        m_estado->setHayMensaje(false);
        QCOMPARE(cerrada.count(), 1);
        QCOMPARE(m_mensajes.cerrados, 0);
    }

    // The message's sheet follows a change of language: made again in its place, and not marked read
    // for it; closed afterwards, it is.
    void mensajeSigueElIdioma()
    {
        crearConCatalogo(false);
        m_mensajes.estado = m_estado.get();
        m_vecinos->mensajes.conectar(&m_mensajes);
        m_ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
        m_estado->setHayMensaje(true);
        QPointer<QDialog> primera = m_ventana->findChild<QDialog*>();
        QVERIFY(primera && primera->isVisible());
        QCOMPARE(m_mensajes.hechas, 1);
        Idioma& idioma = Idioma::shared();
        const QString antes = idioma.codigo();
        // Picks whichever of the two languages is not in use, so the change is real whatever the
        // run started in.
        idioma.setCodigo(antes == QStringLiteral("en") ? QStringLiteral("es") : QStringLiteral("en"));
        QTRY_VERIFY(!primera);
        // A second sheet was made, while the count of closed messages must stay at zero: replacing
        // the sheet is not the member reading it.
        QCOMPARE(m_mensajes.hechas, 2);
        QCOMPARE(m_mensajes.cerrados, 0);
        // Looks for a visible dialog, because findChild() could return a closed one that is still
        // waiting to be deleted.
        const auto abierta = [this]() -> QDialog* {
            for (QDialog* d : m_ventana->findChildren<QDialog*>())
                if (d->isVisible())
                    return d;
            return nullptr;
        };
        QPointer<QDialog> segunda = abierta();
        QVERIFY(segunda);
        QCOMPARE(segunda->windowModality(), Qt::WindowModal);
        idioma.setCodigo(antes);
        QTRY_VERIFY(!segunda);
        // One for the first opening, one for the change and one for the change back.
        QCOMPARE(m_mensajes.hechas, 3);
        segunda = abierta();
        QVERIFY(segunda);
        QTest::keyClick(segunda, Qt::Key_Escape);
        // This time the member closed it with Escape, so it counts as read and the flag goes down.
        QCOMPARE(m_mensajes.cerrados, 1);
        QVERIFY(!m_estado->hayMensaje());
    }

    // The beta notice open while the language changes is made again in the new language, and its
    // button still answers for it.
    void avisoBetaSigueElIdioma()
    {
        crearConCatalogo();
        mostrar();
        m_reloj->avanzar(2500ms);
        QTRY_VERIFY(completa()->alertaBeta());
        QPointer<QMessageBox> primera = completa()->alertaBeta();
        // The Spanish label also establishes which language the test starts from.
        QVERIFY(boton(primera, QStringLiteral("Entendido")));
        Idioma& idioma = Idioma::shared();
        const QString antes = idioma.codigo();
        // Idioma is shared with the other tests. A failed check returns early, and the guard still
        // puts the language back.
        const auto devolver = qScopeGuard([&idioma, antes] { idioma.setCodigo(antes); });
        idioma.setCodigo(QStringLiteral("en"));
        QTRY_VERIFY(!primera);
        QMessageBox* segunda = completa()->alertaBeta();
        QVERIFY(segunda && segunda->isVisible());
        QCOMPARE(segunda->windowModality(), Qt::WindowModal);
        // The new alert has to be found by its new label, and its click must still reach the
        // window's beta state.
        QTest::mouseClick(boton(segunda, QStringLiteral("Got it")), Qt::LeftButton);
        QTRY_VERIFY(!completa()->alertaBeta());
        QVERIFY(!m_ventana->verBeta());
        // Answering the replacement is stored just as answering the first alert would be.
        QVERIFY(Preferencias::shared().valor(claves::avisoBeta));
    }

    // The notices that open by themselves come one at a time: with the service's message and the
    // beta notice both pending, one is on screen; closing it (a key or its button) brings the other.
    void unAvisoALaVez_data()
    {
        QTest::addColumn<bool>("mensajePrimero");
        QTest::newRow("el mensaje y luego el aviso beta") << true;
        QTest::newRow("el aviso beta y luego el mensaje") << false;
    }
    void unAvisoALaVez()
    {
        QFETCH(bool, mensajePrimero);
        crearConCatalogo();
        m_mensajes.estado = m_estado.get();
        m_vecinos->mensajes.conectar(&m_mensajes);
        mostrar();
        // Counts what is on screen; a dialog that is closed but not yet deleted is left out.
        const auto visibles = [this] {
            QList<QDialog*> v;
            for (QDialog* d : m_ventana->findChildren<QDialog*>())
                if (d->isVisible())
                    v << d;
            return v;
        };
        // The fake message sheet is a bare dialog; the beta notice an alert.
        const auto hojaMensaje = [&visibles]() -> QDialog* {
            for (QDialog* d : visibles())
                if (!qobject_cast<QMessageBox*>(d))
                    return d;
            return nullptr;
        };
        if (mensajePrimero) {
            m_estado->setHayMensaje(true);
            QVERIFY(hojaMensaje());
        }
        // Makes the beta notice due in both rows: behind the open message in one, on a free screen
        // in the other.
        m_reloj->avanzar(2500ms);
        // verBeta() tells that the notice is due, alertaBeta() that it is on screen. With the
        // message first, the one becomes true while the other stays null.
        QTRY_VERIFY(m_ventana->verBeta());
        if (!mensajePrimero) {
            QTRY_VERIFY(completa()->alertaBeta());
            m_estado->setHayMensaje(true);
        }
        QCOMPARE(visibles().size(), 1);
        if (mensajePrimero) {
            QVERIFY(!completa()->alertaBeta());
            QTest::keyClick(hojaMensaje(), Qt::Key_Escape);
            QCOMPARE(m_mensajes.cerrados, 1);
            QTRY_VERIFY(completa()->alertaBeta());
            QVERIFY(completa()->alertaBeta()->isVisible());
        } else {
            QVERIFY(!hojaMensaje());
            // The message that has to wait keeps its flag raised, which is how it can open later.
            QVERIFY(m_estado->hayMensaje());
            QTest::mouseClick(boton(completa()->alertaBeta(), QStringLiteral("Entendido")), Qt::LeftButton);
            QTRY_VERIFY(hojaMensaje());
            QVERIFY(!completa()->alertaBeta());
        }
        // Still a single notice: the second took the first one's place and did not join it.
        QCOMPARE(visibles().size(), 1);
    }

    void hojaDelPlugin()
    {
        crearConCatalogo(false);
        m_vecinos->hojaQueEsPlugin.conectar(&m_hojaPlugin);
        mostrar();
        // Shown in every mode, the sign-in screen included; closing it lowers the flag.
        m_estado->setVerQueEsPlugin(true);
        QPointer<QDialog> hoja = m_ventana->findChild<QDialog*>();
        QVERIFY(hoja && hoja->isVisible());
        QCOMPARE(hoja->windowModality(), Qt::WindowModal);
        // Closed by the member, so the sheet must lower the flag; further down the flag closes the
        // sheet instead.
        hoja->accept();
        QVERIFY(!m_estado->verQueEsPlugin());
        QTRY_VERIFY(!hoja);
        // Lowered by its model: the open sheet closes.
        m_estado->setVerQueEsPlugin(true);
        hoja = m_ventana->findChild<QDialog*>();
        QVERIFY(hoja && hoja->isVisible());
        m_estado->setVerQueEsPlugin(false);
        // Closing by the flag takes effect within the call, while the deletion is waited for
        // afterwards.
        QVERIFY(!hoja->isVisible());
        QCOMPARE(m_hojaPlugin.hechas, 2);
        QTRY_VERIFY(!hoja);
        // A change of language makes it again, still open and still the window's.
        m_estado->setVerQueEsPlugin(true);
        hoja = m_ventana->findChild<QDialog*>();
        QVERIFY(hoja && hoja->isVisible());
        Idioma& idioma = Idioma::shared();
        const QString antes = idioma.codigo();
        // Puts the shared language back even when a check below returns early.
        const auto devolver = qScopeGuard([&idioma, antes] { idioma.setCodigo(antes); });
        idioma.setCodigo(antes == QStringLiteral("en") ? QStringLiteral("es") : QStringLiteral("en"));
        QTRY_VERIFY(!hoja);
        // The third sheet came with the flag raised again, and the fourth replaced it in the other
        // language.
        QCOMPARE(m_hojaPlugin.hechas, 4);
        // Taking the old sheet away must not look like the member closing it, which would lower
        // the flag.
        QVERIFY(m_estado->verQueEsPlugin());
        hoja = m_ventana->findChild<QDialog*>();
        QVERIFY(hoja && hoja->isVisible());
        hoja->accept();
        QVERIFY(!m_estado->verQueEsPlugin());
    }

    void alertaAviso()
    {
        crearConCatalogo();
        mostrar();
        m_nucleo->avisos.setAviso(QStringLiteral("No se pudo guardar tu foto."));
        QTRY_VERIFY(completa()->alertaAviso());
        QMessageBox* aviso = completa()->alertaAviso();
        QCOMPARE(aviso->text(), QStringLiteral("Aviso"));
        QCOMPARE(aviso->informativeText(), QStringLiteral("No se pudo guardar tu foto."));
        boton(aviso, QStringLiteral("OK"))->click();
        // Answering the alert clears the warning itself, without which it would remain pending.
        QTRY_COMPARE(m_nucleo->avisos.aviso(), std::nullopt);
        QTRY_VERIFY(!completa()->alertaAviso());
    }

    // A warning that carries the service's or the engine's own words shows them as written: markup
    // in them is neither drawn nor followed.
    void avisoConMarcasSeLeeTalCual()
    {
        crearConCatalogo();
        mostrar();
        // An image, bold text and a link in one warning: read as rich text, the tags would
        // disappear from what is seen.
        const QString texto = QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\"><b>Falló</b> <a href=\"http://127.0.0.1:9\">aquí</a>");
        m_nucleo->avisos.setAviso(texto);
        QTRY_VERIFY(completa()->alertaAviso());
        QMessageBox* aviso = completa()->alertaAviso();
        // Without this, the loop would pass quietly if no label carried the text at all.
        bool visto = false;
        for (const QLabel* l : aviso->findChildren<QLabel*>()) {
            if (l->text() == texto) {
                visto = true;
                QCOMPARE(prueba::loQueSeVe(l), texto);
                QVERIFY(!l->openExternalLinks());
            }
        }
        QVERIFY(visto);
        boton(aviso, QStringLiteral("OK"))->click();
        QTRY_VERIFY(!completa()->alertaAviso());
    }

    void borrarCrate_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::newRow("cancelar") << false;
        QTest::newRow("borrar") << true;
    }

    void borrarCrate()
    {
        QFETCH(bool, confirmar);
        crearConCatalogo();
        mostrar();
        // The tree and the index used below need the folders, which arrive from the service after
        // the window is shown.
        QTRY_COMPARE(m_cat->carpetas().size(), 3);
        const CarpetaPool crate = m_cat->carpetas().at(1);
        // The tree's key is "crate:" followed by the folder's id, and the id is itself
        // "@crate:57", hence the doubled word.
        QMenu* menu = completa()->barra()->arbol()->menuPara(
            completa()->barra()->arbol()->modelo().indiceDeClave(QStringLiteral("crate:@crate:57")), m_ventana.get());
        QVERIFY(menu);
        menu->actions().first()->trigger();
        // The menu is this test's to delete. Its action has already run, so the pending crate does
        // not depend on it.
        delete menu;
        QCOMPARE(m_ventana->porBorrar(), std::optional<CarpetaPool>(crate));
        QTRY_VERIFY(completa()->confirmacion());
        QMessageBox* caja = completa()->confirmacion();
        QCOMPARE(caja->text(), QStringLiteral("¿Borrar la crate «Sábado»?"));
        QCOMPARE(caja->informativeText(),
                 QStringLiteral("Se quita de la app y de la web. Los temas que ya bajaste se quedan en tu computadora."));
        // Forgets the requests made while opening, so the log then shows what the answer to the
        // question caused.
        m_servicio.olvidarRecibidas();
        // Found by object name, so the labels can change without touching the test.
        caja->findChild<QPushButton*>(confirmar ? QStringLiteral("borrar") : QStringLiteral("cancelar"))->click();
        QTRY_COMPARE(m_ventana->porBorrar(), std::nullopt);
        if (confirmar) {
            QTRY_COMPARE(m_servicio.recibidasEn(kBorrar).size(), 1);
            // The request carries the bare number 57, taken from the id "@crate:57".
            QCOMPARE(m_servicio.ultima(kBorrar).consulta.queryItemValue(QStringLiteral("crate")), QStringLiteral("57"));
            QTRY_VERIFY(m_nucleo->avisos.nota().has_value());
        } else {
            // Cancelling must send nothing, so a short real wait gives a wrong request time to
            // show up.
            QTest::qWait(50);
            QVERIFY(m_servicio.recibidasEn(kBorrar).isEmpty());
        }
    }

    void crateSinNombre()
    {
        crearConCatalogo();
        mostrar();
        m_ventana->setPorBorrar(CarpetaPool{QStringLiteral("@crate:3"), QString(), 0, {}, {}, {}});
        QTRY_VERIFY(completa()->confirmacion());
        // An empty name leaves empty quotation marks in the question instead of preventing it.
        QCOMPARE(completa()->confirmacion()->text(), QStringLiteral("¿Borrar la crate «»?"));
        // Pending when the full window leaves, still pending when it comes back.
        m_estado->setCompa(true);
        // The crate to delete is kept by the window, so it survives the full window that was
        // asking, and the next one asks again.
        QVERIFY(m_ventana->porBorrar().has_value());
        m_estado->setCompa(false);
        QTRY_VERIFY(completa()->confirmacion());
    }

    // --- The section column --------------------------------------------------------------------

    void columnaSigueLaSeccion()
    {
        int creadas = 0;
        // The first function makes a screen for a section, and the second hands a new section to
        // the screen already shown. Both are registered before the window exists.
        pantallas::registrar(
            Seccion::Caso::carpeta,
            [&creadas](const Seccion& s, pantallas::Contexto&) {
                ++creadas;
                return new PantallaPrueba(s);
            },
            [](QWidget* w, const Seccion& s) {
                // Safe as a cast only because the function above makes nothing but PantallaPrueba
                // for this case.
                auto* p = static_cast<PantallaPrueba*>(w);
                p->seccion = s;
                ++p->cambios;
            });
        pantallas::registrarAdmin(PantallaAdmin::resumen, [](const Seccion& s, pantallas::Contexto&) { return new PantallaPrueba(s); });
        // The search screen's function keeps the address of the text it is handed, for the
        // comparison near the end.
        TextoBusqueda* visto = nullptr;
        pantallas::registrar(Seccion::Caso::buscar, [&visto](const Seccion& s, pantallas::Contexto& c) {
            visto = &c.q;
            return new PantallaPrueba(s);
        });
        crearConCatalogo();
        mostrar();
        ColumnaDetalle* col = completa()->columna();
        // The home page has no screen yet: its name alone.
        QCOMPARE(col->pantalla()->objectName(), QStringLiteral("paginaVacia"));
        QCOMPARE(col->pantalla()->findChild<QLabel*>(QStringLiteral("tituloSeccion"))->text(), QStringLiteral("Inicio"));

        const CarpetaPool a{QStringLiteral("salsa"), QStringLiteral("Salsa"), 30, {}, {}, {}};
        const CarpetaPool b{QStringLiteral("@hot"), QStringLiteral("Lo más bajado"), 0, {}, {}, {}};
        m_nav->setSeccion(Seccion::carpeta(a));
        QPointer<QWidget> primera = col->pantalla();
        // The first folder makes the screen; the next one must leave this count at 1 and raise
        // cambios to 1 instead.
        QCOMPARE(creadas, 1);
        // Another folder keeps the screen and hands it the folder.
        m_nav->setSeccion(Seccion::carpeta(b));
        QCOMPARE(col->pantalla(), primera.data());
        QCOMPARE(static_cast<PantallaPrueba*>(primera.data())->cambios, 1);
        QCOMPARE(*static_cast<PantallaPrueba*>(primera.data())->seccion.como<CarpetaPool>(), b);
        QCOMPARE(creadas, 1);
        // Another case replaces it: the old one leaves the column at once (the change may come from
        // its own click) and is gone once the change's event is over.
        m_nav->setSeccion(Seccion::de(Seccion::Caso::karaoke));
        QVERIFY(!primera || (primera->isHidden() && !col->isAncestorOf(primera)));
        // Deletion is put off, so it is waited for, with up to a minute instead of the usual five
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!primera, 60'000);
        // No screen is registered for this case, so the column shows the section's title alone.
        QCOMPARE(col->pantalla()->findChild<QLabel*>(QStringLiteral("tituloSeccion"))->text(), QStringLiteral("Karaoke"));
        // Sets have no screen in this column, not even a title.
        m_nav->setSeccion(Seccion::set(QStringLiteral("s1")));
        QCOMPARE(col->pantalla()->objectName(), QStringLiteral("sinPantalla"));
        QVERIFY(!col->pantalla()->findChild<QLabel*>());
        // Each staff screen is its own (the service said this member is staff).
        m_admin->setEsAdmin(true);
        m_nav->setSeccion(Seccion::admin(PantallaAdmin::resumen));
        QPointer<QWidget> resumen = col->pantalla();
        QCOMPARE(resumen->objectName(), QStringLiteral("pantallaPrueba"));
        // Still the admin case but another staff screen: unlike two folders, the two do not share
        // a widget.
        m_nav->setSeccion(Seccion::admin(PantallaAdmin::dinero));
        QVERIFY(!resumen || (resumen->isHidden() && !col->isAncestorOf(resumen)));
        QTRY_VERIFY_WITH_TIMEOUT(!resumen, 60'000);
        QCOMPARE(col->pantalla()->findChild<QLabel*>(QStringLiteral("tituloSeccion"))->text(), QStringLiteral("Admin · Dinero"));
        // The search screen gets the window's own search text.
        m_nav->setSeccion(Seccion::de(Seccion::Caso::buscar));
        // Compares addresses: the screen must receive the very object the window uses, since a
        // copy would stop following what is typed.
        QCOMPARE(visto, &m_ventana->q());
        // Choosing the section shown keeps the screen.
        QPointer<QWidget> busqueda = col->pantalla();
        m_nav->setSeccion(Seccion::de(Seccion::Caso::buscar));
        QCOMPARE(col->pantalla(), busqueda.data());
    }

    // The plugin notice's frame in the section column shows and hides with the notice: a hidden
    // notice leaves no margins above the screen.
    void marcoDelAvisoPlugin()
    {
        m_vecinos->avisoPlugin.conectar(&m_avisoPlugin);
        crearConCatalogo();
        mostrar();
        ColumnaDetalle* col = completa()->columna();
        QWidget* aviso = col->findChild<QWidget*>(QStringLiteral("avisoPlugin"));
        QWidget* marco = col->findChild<QWidget*>(QStringLiteral("marcoAvisoPlugin"));
        QVERIFY(aviso && marco && marco->isVisible());
        const int arriba = col->pantalla()->y();
        // The frame leaves 8 above the notice and 2 below, so a notice 40 high pushes the screen
        // down to at least 50.
        QVERIFY(arriba >= 8 + aviso->height() + 2);
        aviso->hide();
        QVERIFY(marco->isHidden());
        // The frame hides at once, but the layout moves the screen up in a later event.
        QTRY_COMPARE(col->pantalla()->y(), 0);
        aviso->show();
        QVERIFY(marco->isVisible());
        // The screen must return to exactly its former place, so hiding and showing leaves no
        // margin behind.
        QTRY_COMPARE(col->pantalla()->y(), arriba);
    }

    void piezasDeLaColumna()
    {
        m_vecinos->barraPreEscucha.conectar(&m_preEscucha);
        m_vecinos->videoMini.conectar(&m_videoMini);
        crearConCatalogo();
        mostrar();
        ColumnaDetalle* col = completa()->columna();
        QWidget* pre = col->findChild<QWidget*>(QStringLiteral("preEscucha"));
        QVERIFY(pre && pre->isVisible());
        QWidget* mini = col->findChild<QWidget*>(QStringLiteral("videoMini"));
        QVERIFY(mini && mini->isVisible());
        // The small video is held in the column's bottom right corner; the wait leaves the layout
        // time to settle.
        QTRY_COMPARE(mini->geometry().bottomRight(), col->rect().bottomRight());
        m_nav->setSeccion(Seccion::de(Seccion::Caso::karaoke));
        // The same pointer as before: the preview bar belongs to the column and is not remade when
        // the section changes.
        QCOMPARE(col->findChild<QWidget*>(QStringLiteral("preEscucha")), pre);
        QTRY_COMPARE(mini->geometry().bottomRight(), col->rect().bottomRight());
    }

    void piezasDeLaVentana()
    {
        m_vecinos->avisoActualizacion.conectar(&m_avisoActualizacion);
        m_vecinos->botonCompanero.conectar(&m_botonCompanero);
        m_vecinos->barraReproductor.conectar(&m_barraReproductor);
        // Kept in a member, because the window uses it until it is destroyed in cleanup().
        m_compa = std::make_unique<CompaVentanaFalsa>();
        m_vecinos->compa.conectar(m_compa.get());
        crearConCatalogo();
        mostrar();
        // The update notice and the companion's button in the toolbar, the player bar at the bottom.
        QWidget* barra = completa()->findChild<QWidget*>(QStringLiteral("barraHerramientas"));
        QVERIFY(barra);
        for (const QString& nombre : {QStringLiteral("avisoActualizacion"), QStringLiteral("botonCompanero")}) {
            QWidget* pieza = barra->findChild<QWidget*>(nombre);
            QVERIFY2(pieza && pieza->isVisible(), qPrintable(nombre));
        }
        QWidget* reproductor = completa()->findChild<QWidget*>(QStringLiteral("barraReproductor"));
        QVERIFY(reproductor && reproductor->isVisible());
        QWidget* split = completa()->findChild<QWidget*>(QStringLiteral("completaSplit"));
        // The player bar starts no higher than the bottom of the split, so it never covers the
        // list or the section.
        QVERIFY(reproductor->geometry().top() >= split->geometry().bottom());
        // The companion holds the window it is shown in, again at each change of mode.
        QVERIFY(!m_compa->colocadas.isEmpty());
        // The two counts agree only if every placement so far named this window.
        QCOMPARE(m_compa->colocadas.count(m_ventana.get()), m_compa->colocadas.size());
        const qsizetype antes = m_compa->colocadas.size();
        m_estado->setCompa(true);
        // One more placement for one change of mode, neither none nor several.
        QCOMPARE(m_compa->colocadas.size(), antes + 1);
        QCOMPARE(m_compa->colocadas.last(), m_ventana.get());
        // A new full window makes its pieces anew.
        m_estado->setCompa(false);
        // One piece for the first full window and one for the second.
        QCOMPARE(m_botonCompanero.hechas, 2);
        QCOMPARE(m_barraReproductor.hechas, 2);
    }

    // --- The picture ---------------------------------------------------------------------------

    void captura()
    {
        // What the picture should show is set before the window is built: the network state, two
        // unread announcements and a playlist.
        m_red->alCambiarRuta(false);
        m_estado->setAnunciosNoLeidos(2);
        m_estado->setMisPlaylists({playlist(QStringLiteral("p1"), QStringLiteral("Boda de Ana"), std::nullopt)});
        // Marks the beta notice as already acknowledged, so it cannot open over the picture.
        QSettings().setValue(QStringLiteral("avisoBeta"), true);
        crearConCatalogo();
        mostrar();
        // The folders have to be in the column before the picture is taken.
        QTRY_COMPARE(m_cat->carpetas().size(), 3);
        m_ventana->q().setTexto(QStringLiteral("cumbia"));
        m_nucleo->avisos.setNota(QStringLiteral("Crate «Viernes» borrada."));
        // Real time for painting and layout, which do not follow the test clock.
        QTest::qWait(100);
        // The floating note is there, over the top of the content (grab() cannot paint its fade).
        auto* nota = completa()->findChild<NotaFlotante*>();
        QVERIFY(nota);
        // Waits for the note's text, so the picture is not taken before the note has it.
        QTRY_COMPARE(nota->texto(), QStringLiteral("Crate «Viernes» borrada."));
        prueba::captura(*m_ventana, QStringLiteral("ventana_principal.png"));
        m_red->alCambiarRuta(true);
    }
};

// The .moc file included below is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
VRLN_TEST_MAIN(TstVentanaPrincipal)
#include "tst_ventanaprincipal.moc"
