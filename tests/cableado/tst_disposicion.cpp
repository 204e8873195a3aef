#include "app/idioma.h"
#include "app/llavero.h"
#include "app/navegacion.h"
#include "app/vistas/vireluna.h"
#include "base/programa.h"
#include "cableado/cableado.h"
#include "companion/ancho/companeroancho.h"
#include "companion/modo.h"
#include "home/datosinicio.h"
#include "home/lonuevo.h"
#include "home/vistas/vistainicio.h"
#include "home/vistas/vistaplaylist.h"
#include "install/actualizador.h"
#include "install/vistas/avisopluginvdj.h"
#include "karaoke/vistas/pantallaexterna.h"
#include "platform/instancia.h"
#include "platform/procesos.h"
#include "requests/peticiones.h"
#include "requests/vistas/qrenpantalla.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/disposicion.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "support/plugin_vdj_falso.h"
#include "support/esperar.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_muestra.h"
#include "support/sesion_prueba.h"
#include "support/ventanas_falsas.h"
#include "tracks/notaflotante.h"
#include "vdj/bridge/estadovdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"
#include "window/ventanaprincipal.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// A bound against a hang only: every wait below ends on what it waits for.
constexpr int kHastaDisposicion = 60'000;
constexpr qint64 kPidVDJDisposicion = 4545;

// Names long enough to need every pixel of the smallest window.
const QString kTituloLargo = QStringLiteral("Lo más pedido de la semana en bodas, quinceañeros y noches de salsa");
const QString kCancionLarga = QStringLiteral("Vivir mi vida entre la playa y la montaña (versión extendida)");

QJsonObject etiquetaTop(const QString& t)
{
    return QJsonObject{{QStringLiteral("label"), t}};
}

enum class Pantalla { inicio, playlist, companero, externa };

QString nombrePantalla(Pantalla p)
{
    switch (p) {
    case Pantalla::inicio:
        return QStringLiteral("inicio");
    case Pantalla::playlist:
        return QStringLiteral("playlist");
    case Pantalla::companero:
        return QStringLiteral("companero");
    case Pantalla::externa:
        return QStringLiteral("externa");
    }
    return {};
}

// VirtualDJ's state comes from the test, as a walkthrough phase shows it: the companion's strip then
// shows what a connected VirtualDJ gives it (the decks, "Grabar la noche").
struct GuionDisposicion final : GuionEnCurso
{
    bool enGuion() const override { return true; }
};

} // namespace

// Every screen whole at the window's least, usual and largest size, in both languages: no control
// out of what its window or scroll area can show, none over another, no text cut mid-word. The
// program runs on its own wiring against the fake service's evening, with an update waiting, an
// announcement, a chart and a house playlist with long names, VirtualDJ's window for the companion
// and the external screen with the requests QR.
class TstDisposicion : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<ServicioMuestra> m_muestra;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<SecretosMemoria> m_secretos;
    std::unique_ptr<VentanasFalsas> m_ventanas;
    std::unique_ptr<Programa> m_programa;
    std::unique_ptr<plataforma::InstanciaUnica> m_instancia;
    GuionDisposicion m_guion;
    std::optional<EstadoVDJ> m_vdj;

    // The main window's content: built again when the language changes.
    VentanaPrincipal* ventana() const
    {
        QMainWindow* p = Programa::de<Vireluna>().ventanaPrincipal();
        return p ? p->findChild<VentanaPrincipal*>() : nullptr;
    }
    QWidget* marco() const { return ventana()->window(); }

    // The service's answers the walk needs beyond the sample evening.
    void responderExtras()
    {
        // A version newer than any build: this copy cannot replace itself, so the notice offers the page.
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/miembros/wp-content/uploads/vdj/app-mac.json"),
                        RespuestaFalsa::json(QJsonObject{{QStringLiteral("version"), QStringLiteral("9.9.9")},
                                                         {QStringLiteral("zip"), QString(m_servicio.url().toString() + QStringLiteral("/nada.zip"))},
                                                         {QStringLiteral("dmg"), QString(m_servicio.url().toString() + QStringLiteral("/nada.dmg"))}}));
        // The chart's number one with a long name.
        QJsonArray entradas;
        for (int i = 1; i <= 12; ++i)
            entradas.append(QJsonObject{{QStringLiteral("im:name"), etiquetaTop(i == 1 ? kCancionLarga : QStringLiteral("Canción %1").arg(i))},
                                        {QStringLiteral("im:artist"), etiquetaTop(QStringLiteral("Artista %1").arg(i))},
                                        {QStringLiteral("im:image"), QJsonArray{}}});
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/us/rss/topsongs/limit=50/genre=12/json"),
                        RespuestaFalsa::json(QJsonObject{{QStringLiteral("feed"), QJsonObject{{QStringLiteral("entry"), entradas}}}}));
        // A house playlist with a long title.
        m_servicio.ruta(QStringLiteral("POST"), ServicioMuestra::kBase + QStringLiteral("/app/playlists"),
                        RespuestaFalsa::json(QJsonObject{{QStringLiteral("playlists"), QJsonArray{QJsonObject{
                            {QStringLiteral("id"), QStringLiteral("nuevo-1")},
                            {QStringLiteral("titulo"), kTituloLargo},
                            {QStringLiteral("sub"), QStringLiteral("Esta semana")},
                            {QStringLiteral("temas"), QJsonArray{QJsonArray{QStringLiteral("Artista 1"), QStringLiteral("Canción 1"), 1},
                                                                 QJsonArray{QStringLiteral("Artista 2"), QStringLiteral("Canción 2"), 2}}}}}}}));
        // The night's page takes tips by both channels: the QR card carries every line.
        QJsonObject noche = m_muestra->peticiones.estado;
        noche.insert(QStringLiteral("abierto"), true);
        noche.insert(QStringLiteral("config"), QJsonObject{{QStringLiteral("propinas"), true},
                                                           {QStringLiteral("paypal"), QStringLiteral("djluna")},
                                                           {QStringLiteral("ath"), QStringLiteral("7875550000")}});
        m_muestra->peticiones.estado = noche;
    }

    bool esperar(const std::function<bool()>& hecho)
    {
        const bool ok = QTest::qWaitFor([&] {
            RelojFalso::procesarHastaCalma();
            return hecho();
        }, kHastaDisposicion);
        RelojFalso::procesarHastaCalma();
        return ok;
    }

    // The home page shown with what it loads: the chart's number one, the announcement's banner
    // and the update notice in the toolbar.
    QWidget* abrirInicio()
    {
        Navegacion& nav = Programa::de<Navegacion>();
        nav.setPlaylist(std::nullopt);
        nav.setSeccion(Seccion::de(Seccion::Caso::inicio));
        VistaInicio* inicio = nullptr;
        const bool listo = esperar([&] {
            inicio = ventana()->findChild<VistaInicio*>();
            QWidget* banner = inicio ? inicio->findChild<QWidget*>(QStringLiteral("avisoInicio")) : nullptr;
            QWidget* aviso = ventana()->findChild<QWidget*>(QStringLiteral("avisoActualizacion"));
            return inicio && inicio->isVisible() && !inicio->datos().top().isEmpty() && banner && banner->isVisible()
                && aviso && aviso->isVisible();
        });
        return listo ? marco() : nullptr;
    }

    QWidget* abrirPlaylist()
    {
        Navegacion& nav = Programa::de<Navegacion>();
        nav.setSeccion(Seccion::de(Seccion::Caso::inicio));
        if (!esperar([] { return !LoNuevo::shared().lista().isEmpty(); }))
            return nullptr;
        nav.setPlaylist(LoNuevo::shared().lista().constFirst());
        const bool listo = esperar([&] {
            auto* pl = ventana()->findChild<VistaPlaylist*>();
            return pl && pl->isVisible();
        });
        return listo ? marco() : nullptr;
    }

    // Companion mode over VirtualDJ's window, the wide layout made `tamano` as the member can make
    // it (its least width is the 640-px strip).
    QWidget* abrirCompanero(const QSize& tamano)
    {
        m_ventanas->ventanas = QList<plataforma::VentanaListada>{
            VentanasFalsas::ventana(7, QRect(0, 0, 1920, 1200), kPidVDJDisposicion)};
        Modo& modo = Programa::de<Modo>();
        Programa::de<plataforma::Procesos>().simular(PuenteVDJ::bundle, true);
        if (!esperar([&] { return modo.compa() && ventana()->modo() == VentanaPrincipal::Modo::companero; }))
            return nullptr;
        m_reloj->avanzar(Modo::kAsentar);
        // VirtualDJ's state as its plugin reports it once the companion watches it.
        Programa::de<PuenteVDJ>().ponerPrueba(*m_vdj);
        if (!esperar([&] {
                auto* ancho = ventana()->findChild<CompaneroAncho*>();
                return ancho && ancho->isVisible();
            }))
            return nullptr;
        marco()->resize(tamano);
        const bool listo = esperar([&] {
            auto* ancho = ventana()->findChild<CompaneroAncho*>();
            return marco()->size() == tamano && ancho && ancho->isVisible() && ancho->width() == tamano.width();
        });
        return listo ? marco() : nullptr;
    }

    void dejarCompanero()
    {
        Modo& modo = Programa::de<Modo>();
        Programa::de<plataforma::Procesos>().simular(PuenteVDJ::bundle, false);
        QVERIFY(esperar([&] { return !modo.compa() && ventana() && ventana()->modo() == VentanaPrincipal::Modo::completa; }));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(prueba::cerrarAfuera());
        // The plugin notice's slide in is a moment between two layouts, not one of them.
        AvisoPluginVDJ::setAnimar(false);
        QVERIFY(prueba::arrancarServicio(m_servicio, {"VRLNServicio", "VRLNTop"}));
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_secretos = std::make_unique<SecretosMemoria>();
        m_ventanas = std::make_unique<VentanasFalsas>();
        m_ventanas->deVDJ = {kPidVDJDisposicion};
        m_muestra = std::make_unique<ServicioMuestra>(m_servicio, QByteArrayLiteral("sin-personal"));
        responderExtras();

        m_secretos->poner(Llavero::servicio(), Llavero::cuenta(), "{\"access_token\":\"" + prueba::tokenDe(5) + "\"}");
        m_programa = std::make_unique<Programa>();
        cableado::instalarPrograma(*m_programa);
        Programa::de<plataforma::Procesos>().simular(PuenteVDJ::bundle, false);
        m_instancia = std::make_unique<plataforma::InstanciaUnica>(
            QStringLiteral("vireluna-disposicion-") + QString::number(QCoreApplication::applicationPid()));
        cableado::lanzar(*m_programa, *m_instancia);
        QVERIFY(esperar([&] { return ventana() && ventana()->modo() == VentanaPrincipal::Modo::completa && ventana()->completa(); }));
        marco()->show();
        QVERIFY(QTest::qWaitForWindowExposed(marco(), kHastaDisposicion));
        PuenteVDJ& puente = Programa::de<PuenteVDJ>();
        puente.guion.conectar(&m_guion);
        m_vdj = EstadoVDJ::fromJson(PluginVDJFalso::estado(
            QStringLiteral("1.3.2"),
            QJsonArray{PluginVDJFalso::con13(PluginVDJFalso::conMezclador(
                           PluginVDJFalso::deck(1, kCancionLarga, QStringLiteral("Ana"), QStringLiteral("/m/1.mp3"), true, 10, 200))),
                       PluginVDJFalso::con13(PluginVDJFalso::conMezclador(
                           PluginVDJFalso::deck(2, QStringLiteral("Dos"), QStringLiteral("Beto"), QStringLiteral("/m/2.mp3"), false, 0, 180)))}));
        QVERIFY(m_vdj);
        VivoVDJ::shared().recibir(*m_vdj, 0);
        puente.ponerPrueba(*m_vdj);
        QVERIFY(puente.conectado());
        QVERIFY(prueba::terminar(Actualizador::shared().revisar(false)));
        QVERIFY(Actualizador::shared().versionLista().has_value());
        QVERIFY(prueba::terminar(Peticiones::shared().revisar()));
        // The program's own look may have gone after this one: then its answer is the one applied.
        QTRY_VERIFY(Peticiones::shared().abierto());
    }

    void cleanupTestCase()
    {
        if (m_programa)
            Programa::de<PuenteVDJ>().guion.conectar(nullptr);
        if (PantallaExterna::shared().activa())
            PantallaExterna::shared().cerrar();
        m_programa.reset();
        m_instancia.reset();
        m_muestra.reset();
        m_ventanas.reset();
        m_secretos.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    void pantallaEntera_data()
    {
        QTest::addColumn<int>("cual");
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<QString>("idioma");
        // The window's least size (the program's own minimum), its first size and the largest.
        const QList<QSize> ventana{{900, 579}, {1240, 800}, {1920, 1200}};
        // The companion covers VirtualDJ's window: from the 640-px strip to a large one.
        const QList<QSize> vdj{{640, 480}, {1240, 800}, {1920, 1200}};
        // The external screen's own window with one display, and a projector's whole screen.
        const QList<QSize> externa{{PantallaExterna::kAncho, PantallaExterna::kAlto}, {1920, 1080}};
        const QList<QPair<Pantalla, QList<QSize>>> pantallas{
            {Pantalla::inicio, ventana}, {Pantalla::playlist, ventana}, {Pantalla::companero, vdj}, {Pantalla::externa, externa}};
        for (const QString& idioma : {QStringLiteral("es"), QStringLiteral("en")})
            for (const auto& [p, tamanos] : pantallas)
                for (const QSize& t : tamanos)
                    QTest::addRow("%s %dx%d %s", qPrintable(nombrePantalla(p)), t.width(), t.height(), qPrintable(idioma))
                        << int(p) << t << idioma;
    }
    void pantallaEntera()
    {
        QFETCH(int, cual);
        const auto pantalla = static_cast<Pantalla>(cual);
        QFETCH(QSize, tamano);
        QFETCH(QString, idioma);
        Idioma::shared().setCodigo(idioma);
        QVERIFY(esperar([&] { return ventana() && ventana()->isVisible() && ventana()->modo() == VentanaPrincipal::Modo::completa; }));

        QWidget* raiz = nullptr;
        switch (pantalla) {
        case Pantalla::inicio:
        case Pantalla::playlist:
            marco()->resize(tamano);
            QVERIFY(esperar([&] { return marco()->size() == tamano; }));
            raiz = pantalla == Pantalla::inicio ? abrirInicio() : abrirPlaylist();
            break;
        case Pantalla::companero:
            raiz = abrirCompanero(tamano);
            break;
        case Pantalla::externa: {
            PantallaExterna& externa = PantallaExterna::shared();
            if (!externa.activa())
                externa.abrir();
            QVERIFY(esperar([&] { return externa.ventana() && externa.ventana()->isVisible(); }));
            externa.ventana()->resize(tamano);
            QVERIFY(esperar([&] {
                auto* qr = externa.ventana()->findChild<QREnPantalla*>();
                return externa.ventana()->size() == tamano && qr && qr->size() == tamano && qr->muestra();
            }));
            raiz = externa.ventana();
            break;
        }
        }
        QVERIFY2(raiz, "the screen did not show with its data");
        // A note that slides in (the language just changed, the screen opened) is checked where it
        // rests.
        QVERIFY(esperar([&] {
            for (NotaFlotante* nota : raiz->findChildren<NotaFlotante*>())
                if (!nota->findChildren<QAbstractAnimation*>().isEmpty())
                    return false;
            return true;
        }));
        QCoreApplication::processEvents();
        const QString foto = QStringLiteral("disposicion_%1_%2x%3_%4.png")
                                 .arg(nombrePantalla(pantalla))
                                 .arg(tamano.width())
                                 .arg(tamano.height())
                                 .arg(idioma);
        QVERIFY(prueba::guardarCaptura(raiz->grab(), foto));

        QStringList faltas = prueba::problemasDeDisposicion(raiz);
        if (pantalla == Pantalla::inicio || pantalla == Pantalla::playlist) {
            // A page follows its view's width: it scrolls down, never sideways.
            for (QScrollArea* area : raiz->findChildren<QScrollArea*>()) {
                if (area->isVisible() && area->widgetResizable() && area->horizontalScrollBar()->maximum() > 0)
                    faltas << QStringLiteral("%1 is %2 px wider than its view")
                                  .arg(prueba::disposicion::nombre(area->widget()))
                                  .arg(area->horizontalScrollBar()->maximum());
            }
        }
        if (pantalla == Pantalla::externa) {
            // The QR card's lines are painted: each stays readable from across the room.
            auto* qr = raiz->findChild<QREnPantalla*>();
            const QList<QRectF> cajas = qr->cajasLineas();
            const QStringList lineas = qr->lineas();
            QCOMPARE(lineas.size(), 3);
            const qreal minimo = 0.02 * tamano.height();
            for (int i = 0; i < cajas.size(); ++i) {
                if (cajas.at(i).height() < minimo)
                    faltas << QStringLiteral("«%1» is %2 px tall, under %3 px").arg(lineas.at(i)).arg(cajas.at(i).height()).arg(minimo);
                if (!qr->rect().contains(cajas.at(i).toAlignedRect()))
                    faltas << QStringLiteral("«%1» out of the screen").arg(lineas.at(i));
            }
        }
        if (pantalla == Pantalla::companero)
            dejarCompanero();
        QVERIFY2(faltas.isEmpty(), qPrintable(QStringLiteral("\n") + faltas.join(u'\n')));
    }
};

// One screen as large as the largest window in the table, with window frames.
VRLN_TEST_MAIN_PANTALLAS(TstDisposicion,
    R"({"windowFrameMargins": true, "screens": [
        {"name": "principal", "x": 0, "y": 0, "width": 2560, "height": 1440, "logicalDpi": 96}]})")

#include "tst_disposicion.moc"
