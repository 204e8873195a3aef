#include "admin/vistas/tablaadm.h"
#include "admin/vistas/vistaadmdj.h"
#include "app/accesoadmin.h"
#include "app/navegacion.h"
#include "app/vistas/vireluna.h"
#include "base/programa.h"
#include "companion/ancho/companeroancho.h"
#include "companion/columna/ventanacompanero.h"
#include "companion/modo.h"
#include "community/vistas/estantedjsquesigo.h"
#include "community/vistas/tarjetasdjs.h"
#include "community/vistas/vistaperfildj.h"
#include "community/vistas/vistaplaylistdj.h"
#include "platform/procesos.h"
#include "requests/vistas/filapeticion.h"
#include "requests/vistas/listapeticiones.h"
#include "requests/vistas/vistapeticiones.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/nucleo_prueba.h"
#include "support/programa_lanzado.h"
#include "support/servicio_admin.h"
#include "support/servicio_djs.h"
#include "support/servicio_muestra.h"
#include "support/servicio_peticiones.h"
#include "support/sesion_prueba.h"
#include "support/ventanas_falsas.h"
#include "ui/pantallas.h"
#include "vdj/bridge/puentevdj.h"
#include "window/pantallas.h"
#include "window/vecinosventana.h"
#include "window/ventanaprincipal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Generous bounds against a hang only: every wait below ends on what it waits for.
constexpr int kHasta = 60'000;
constexpr qint64 kPidVDJ = 4343;

QJsonObject objeto(std::initializer_list<QPair<QString, QJsonValue>> campos)
{
    QJsonObject o;
    for (const auto& [k, v] : campos)
        o.insert(k, v);
    return o;
}

// What the DJ community's fake answers: two featured DJs, a playlist of the week, and a feed with a
// playlist from a DJ the member follows (on the directory's news and on the home page's shelf).
void responderComunidad(ServicioDJsFalso& djs)
{
    const QJsonObject ana = ServicioDJsFalso::dj(1, QStringLiteral("ana"), QStringLiteral("Ana"));
    const QJsonObject beto = ServicioDJsFalso::dj(2, QStringLiteral("beto"), QStringLiteral("Beto"));
    djs.responder(QStringLiteral("descubrir"),
                  RespuestaFalsa::json(objeto({{QStringLiteral("djs"), QJsonArray{ana, beto}},
                                               {QStringLiteral("destacados"), QJsonArray{ana, beto}},
                                               {QStringLiteral("playlists"),
                                                QJsonArray{ServicioDJsFalso::playlist(7, QStringLiteral("Semana"), beto)}},
                                               {QStringLiteral("playlists_tipo"), QStringLiteral("semana")}})));
    QJsonObject nueva = ServicioDJsFalso::playlist(9, QStringLiteral("Nueva"), ana);
    nueva.insert(QStringLiteral("feed"), QStringLiteral("nueva"));
    djs.responder(QStringLiteral("feed"), RespuestaFalsa::json(objeto({{QStringLiteral("sigo"), 1},
                                                                        {QStringLiteral("playlists"), QJsonArray{nueva}}})));
}

// A click as the member makes it: pressed and released at the widget's centre, on whatever lies
// there (a label or picture inside a card hands the click on to the card, as on screen).
void clicEnCentro(QWidget* w)
{
    const QPoint centro = w->rect().center();
    QWidget* hijo = w->childAt(centro);
    QWidget* destino = hijo ? hijo : w;
    QTest::mouseClick(destino, Qt::LeftButton, {}, destino->mapFrom(w, centro));
}

} // namespace

// The program's real wiring and window, met as a member meets them: a card or a row whose click (or
// Return) changes the section takes the screen it lies on away; companion mode entered and left over
// VirtualDJ windows of every common size.
class TstComoMiembro : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<VentanasFalsas> m_ventanas;
    std::unique_ptr<ProgramaLanzado> m_lanzado;

    // Signed in with `token`, the program launched as it launches (VirtualDJ runs only when a test
    // says so); its main window once it shows the full window (nullptr when it did not within the
    // bound).
    VentanaPrincipal* lanzar(const QByteArray& token)
    {
        m_lanzado->ponerSesion(token);
        m_lanzado->lanzar();
        VentanaPrincipal* ventana = m_lanzado->esperarCompleta();
        return ventana && m_lanzado->mostrar(QSize(1300, 850)) ? ventana : nullptr;
    }
    ColumnaDetalle* columna(VentanaPrincipal* v) { return v->completa() ? v->completa()->columna() : nullptr; }

    // The first widget of type W inside the shown screen's part named `parte` (the screen itself
    // when empty), once it exists and shows.
    template <typename W>
    W* esperarEn(ColumnaDetalle* col, const QString& parte)
    {
        W* hallado = nullptr;
        std::ignore = QTest::qWaitFor([&] {
            QWidget* pantalla = col->pantalla();
            QWidget* dentro = !pantalla || parte.isEmpty() ? pantalla : pantalla->findChild<QWidget*>(parte);
            hallado = nullptr;
            if (dentro) {
                for (W* w : dentro->findChildren<W*>()) {
                    if (w->isVisible()) {
                        hallado = w;
                        break;
                    }
                }
            }
            return hallado != nullptr;
        }, kHasta);
        return hallado;
    }

    // The section shown now is `s`, on a screen of type W that is visible.
    template <typename W>
    bool muestra(VentanaPrincipal* v, const Seccion& s)
    {
        return QTest::qWaitFor([&] {
            ColumnaDetalle* col = columna(v);
            auto* w = col ? qobject_cast<W*>(col->pantalla()) : nullptr;
            return Programa::de<Navegacion>().seccion() == std::optional<Seccion>(s) && w && w->isVisible();
        }, kHasta);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(prueba::cerrarAfuera());
        QVERIFY(prueba::arrancarServicio(m_servicio));
    }

    void init()
    {
        m_ventanas = std::make_unique<VentanasFalsas>();
        m_ventanas->deVDJ = {kPidVDJ};
        m_lanzado = std::make_unique<ProgramaLanzado>(ProgramaLanzado::Opciones{.nombre = QStringLiteral("vireluna-comomiembro-")});
    }
    void cleanup()
    {
        m_lanzado.reset();
        m_ventanas.reset();
        m_servicio.olvidarRecibidas();
    }

    // A DJ's card and a shared playlist's card, wherever the member meets them: the click opens the
    // DJ's profile or the playlist on the screen that replaces the one the card lay on.
    void tarjetasDeLaComunidad_data()
    {
        QTest::addColumn<bool>("enInicio");
        QTest::addColumn<QString>("estante");
        QTest::addColumn<bool>("deDJ");
        QTest::addColumn<QString>("dj");
        QTest::addColumn<qint64>("playlist");
        QTest::newRow("DJ destacado") << false << "destacados" << true << "ana" << qint64(0);
        QTest::newRow("playlist de la semana") << false << "plsSemana" << false << "" << qint64(7);
        QTest::newRow("playlist en las noticias") << false << "noticias" << false << "" << qint64(9);
        QTest::newRow("inicio: de los DJs que sigues") << true << "" << false << "" << qint64(9);
    }
    void tarjetasDeLaComunidad()
    {
        QFETCH(bool, enInicio);
        QFETCH(QString, estante);
        QFETCH(bool, deDJ);
        QFETCH(QString, dj);
        QFETCH(qint64, playlist);
        ServicioDJsFalso djs(m_servicio);
        responderComunidad(djs);
        VentanaPrincipal* v = lanzar(prueba::tokenDe(5));
        QVERIFY(v);
        Navegacion& nav = Programa::de<Navegacion>();
        if (!enInicio)
            nav.setSeccion(Seccion::de(Seccion::Caso::areaDJs));
        ColumnaDetalle* col = columna(v);
        QVERIFY(col);
        QWidget* tarjeta = nullptr;
        if (enInicio) {
            auto* shelf = esperarEn<EstanteDJsQueSigo>(col, QString());
            QVERIFY(shelf);
            QVERIFY(QTest::qWaitFor([&] { return (tarjeta = shelf->findChild<TarjetaPlaylistDJ*>()) && tarjeta->isVisible(); }, kHasta));
        } else if (deDJ) {
            tarjeta = esperarEn<TarjetaDJMini>(col, estante);
        } else {
            tarjeta = esperarEn<TarjetaPlaylistDJ>(col, estante);
        }
        QVERIFY2(tarjeta, "no card shows");
        QPointer<QWidget> vieja = col->pantalla();
        clicEnCentro(tarjeta);
        if (deDJ) {
            QVERIFY(muestra<VistaPerfilDJ>(v, Seccion::djPerfil(dj)));
            QCOMPARE(qobject_cast<VistaPerfilDJ*>(col->pantalla())->dj(), dj);
        } else {
            QVERIFY(muestra<VistaPlaylistDJ>(v, Seccion::djPlaylist(playlist)));
            QCOMPARE(qobject_cast<VistaPlaylistDJ*>(col->pantalla())->id(), playlist);
        }
        // The screen the card lay on left the window at once and is gone once the click is over.
        QVERIFY(!vieja || (vieja->isHidden() && !v->isAncestorOf(vieja)));
        QTRY_VERIFY_WITH_TIMEOUT(!vieja, kHasta);
        // The new screen asked the service for what it shows.
        QTRY_VERIFY_WITH_TIMEOUT(!djs.pedidas(deDJ ? QStringLiteral("perfil") : QStringLiteral("playlist")).isEmpty(), kHasta);
    }

    // A request row's buttons leave the requests page where the member scrolled it, in the
    // program's own window: the page is drawn again under the same position.
    void peticionesGuardanElSitio_data()
    {
        QTest::addColumn<int>("zona");
        QTest::addColumn<QString>("estado");
        QTest::newRow("A la cola") << int(FilaPeticion::Zona::aLaCola) << "en_cola";
        QTest::newRow("Tocada") << int(FilaPeticion::Zona::tocada) << "tocada";
    }
    void peticionesGuardanElSitio()
    {
        QFETCH(int, zona);
        QFETCH(QString, estado);
        const QByteArray token = prueba::tokenDe(1);
        ServicioMuestra noche(m_servicio, token);
        m_lanzado->sesionDePrueba(token, m_servicio.url(ServicioMuestra::kBase));
        m_lanzado->lanzar();
        VentanaPrincipal* v = m_lanzado->esperarCompleta();
        QVERIFY(v);
        QVERIFY(m_lanzado->mostrar(QSize(900, 579)));
        ServicioPeticionesFalso& pet = noche.peticiones;
        Programa::de<Navegacion>().setSeccion(Seccion::de(Seccion::Caso::peticiones));
        QVERIFY(muestra<VistaPeticiones>(v, Seccion::de(Seccion::Caso::peticiones)));
        auto* vista = qobject_cast<VistaPeticiones*>(columna(v)->pantalla());
        QPointer<ListaPeticiones> l;
        QVERIFY(QTest::qWaitFor([&] {
            l = vista->findChild<ListaPeticiones*>(QStringLiteral("filasMusica"));
            return l && l->isVisible() && l->modelo()->rowCount() >= 2 && l->viewport()->width() > 300;
        }, kHasta));
        QScrollBar* barra = vista->verticalScrollBar();
        QTRY_VERIFY_WITH_TIMEOUT(barra->maximum() > 200, kHasta);
        const QRect r = l->rectDeFila(l->modelo()->index(0));
        const int y = l->viewport()->mapTo(vista->widget(), r.center()).y();
        barra->setValue(std::clamp(y - vista->viewport()->height() / 2, 150, barra->maximum()));
        const int sitio = barra->value();
        QVERIFY(sitio >= 150);
        const QRect boton = l->rectDe(0, FilaPeticion::Zona(zona));
        QVERIFY(vista->viewport()->rect().contains(l->viewport()->mapTo(vista->viewport(), boton.center())));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, boton.center());
        QTRY_VERIFY_WITH_TIMEOUT(!pet.acciones(QStringLiteral("marcar")).isEmpty(), kHasta);
        QCOMPARE(pet.acciones(QStringLiteral("marcar")).first().campo(QStringLiteral("estado")), estado);
        // Drawn again, and settled.
        QTRY_VERIFY_WITH_TIMEOUT(l.isNull(), kHasta);
        QTRY_VERIFY_WITH_TIMEOUT(vista->findChild<ListaPeticiones*>(QStringLiteral("filasMusica")), kHasta);
        RelojFalso::procesarHastaCalma();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(barra->value(), sitio);
    }

    // A member's row in the staff console ("DJs", and "Dinero" → "Últimos cobros"): one click asks
    // for that member's account and shows its page.
    void filasDelPersonal_data()
    {
        QTest::addColumn<int>("pantalla");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("conTeclado");
        QTest::newRow("DJs") << int(PantallaAdmin::djs) << "djs" << "djs" << "id" << false;
        QTest::newRow("Dinero: últimos cobros") << int(PantallaAdmin::dinero) << "dinero" << "recientes" << "user_id" << false;
        QTest::newRow("DJs, con Tab y Return") << int(PantallaAdmin::djs) << "djs" << "djs" << "id" << true;
        QTest::newRow("Dinero, con Tab y Espacio") << int(PantallaAdmin::dinero) << "dinero" << "recientes" << "user_id" << true;
    }
    void filasDelPersonal()
    {
        QFETCH(int, pantalla);
        QFETCH(QString, ruta);
        QFETCH(QString, lista);
        QFETCH(QString, clave);
        QFETCH(bool, conTeclado);
        const QByteArray personal = prueba::tokenDe(1);
        ServicioAdminFalso falso(m_servicio, personal, prueba::tokenDe(2));
        const QJsonObject fila = objeto({{clave, 812},
                                         {QStringLiteral("nombre"), QStringLiteral("Ana")},
                                         {QStringLiteral("dj"), QStringLiteral("Ana")},
                                         {QStringLiteral("usuario"), QStringLiteral("ana")},
                                         {QStringLiteral("email"), QStringLiteral("ana@ejemplo.com")},
                                         {QStringLiteral("fecha"), QStringLiteral("2026-12-01")},
                                         {QStringLiteral("total"), QStringLiteral("20.00")}});
        falso.responder(ruta, RespuestaFalsa::json(objeto({{lista, QJsonArray{fila}}})));
        VentanaPrincipal* v = lanzar(personal);
        QVERIFY(v);
        AdminVentana* admin = Programa::de<VecinosVentana>().admin.get();
        QVERIFY(admin);
        QVERIFY(prueba::terminar(admin->comprobarAdmin()));
        QVERIFY(AccesoAdmin::shared().esAdmin());
        Programa::de<Navegacion>().setSeccion(Seccion::admin(static_cast<PantallaAdmin>(pantalla)));
        ColumnaDetalle* col = columna(v);
        QVERIFY(col);
        VistaTablaAdm* tabla = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            tabla = nullptr;
            if (QWidget* p = col->pantalla()) {
                for (VistaTablaAdm* t : p->findChildren<VistaTablaAdm*>()) {
                    if (!t->isVisible() || t->model()->rowCount() != 1)
                        continue;
                    for (int c = 0; c < t->model()->columnCount(); ++c) {
                        if (t->model()->index(0, c).data().toString() == QStringLiteral("Ana"))
                            tabla = t;
                    }
                }
            }
            return tabla != nullptr;
        }, kHasta));
        const int antes = falso.pedidas(QStringLiteral("dj")).size();
        QPointer<QWidget> vieja = col->pantalla();
        if (conTeclado) {
            // From the screen's first control, Tab by Tab to the table, then the row's Return.
            col->pantalla()->setFocus(Qt::OtherFocusReason);
            for (int i = 0; i < 60 && QApplication::focusWidget() != tabla; ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : v->window(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), tabla);
            QVERIFY(tabla->currentIndex().isValid());
            QTest::keyClick(tabla, pantalla == int(PantallaAdmin::dinero) ? Qt::Key_Space : Qt::Key_Return);
        } else {
            const QRect celda = tabla->visualRect(tabla->model()->index(0, 0));
            QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, celda.center());
        }
        QVERIFY(muestra<VistaAdmDJ>(v, Seccion::adminDJ(812)));
        QCOMPARE(qobject_cast<VistaAdmDJ*>(col->pantalla())->id(), qint64(812));
        QTRY_VERIFY_WITH_TIMEOUT(!vieja, kHasta);
        QTRY_VERIFY_WITH_TIMEOUT(falso.pedidas(QStringLiteral("dj")).size() > antes, kHasta);
        const auto campos = falso.campos(QStringLiteral("dj"), antes);
        QVERIFY(campos.contains(qMakePair(QStringLiteral("id"), QStringLiteral("812"))));
    }

    // The cards are keyboard stops: Tab reaches a card, the arrows go to the next, Return or Space
    // opens the one with the focus.
    void tarjetaConTeclado_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("flecha");
        QTest::newRow("Return") << int(Qt::Key_Return) << false;
        QTest::newRow("Espacio") << int(Qt::Key_Space) << false;
        QTest::newRow("flecha y Return") << int(Qt::Key_Return) << true;
    }
    void tarjetaConTeclado()
    {
        QFETCH(int, tecla);
        QFETCH(bool, flecha);
        ServicioDJsFalso djs(m_servicio);
        responderComunidad(djs);
        VentanaPrincipal* v = lanzar(prueba::tokenDe(5));
        QVERIFY(v);
        Programa::de<Navegacion>().setSeccion(Seccion::de(Seccion::Caso::areaDJs));
        ColumnaDetalle* col = columna(v);
        QVERIFY(esperarEn<TarjetaDJMini>(col, QStringLiteral("destacados")));
        col->pantalla()->setFocus(Qt::OtherFocusReason);
        TarjetaDJMini* enfocada = nullptr;
        for (int i = 0; i < 200 && !enfocada; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : v->window(), Qt::Key_Tab);
            enfocada = qobject_cast<TarjetaDJMini*>(QApplication::focusWidget());
        }
        QVERIFY2(enfocada, "Tab never reaches a DJ card");
        // The focus shows on the card.
        auto* anillo = enfocada->findChild<QWidget*>(QStringLiteral("anilloFoco"));
        QVERIFY(anillo && anillo->isVisible());
        if (flecha) {
            QTest::keyClick(enfocada, Qt::Key_Right);
            auto* siguiente = qobject_cast<TarjetaDJMini*>(QApplication::focusWidget());
            QVERIFY(siguiente && siguiente != enfocada);
            // The next card of the same row, to the right.
            QCOMPARE(siguiente->parentWidget(), enfocada->parentWidget());
            QVERIFY(siguiente->x() > enfocada->x());
            QVERIFY(!anillo->isVisible());
            enfocada = siguiente;
        }
        const QString dj = claveDJ(enfocada->dj());
        QTest::keyClick(enfocada, static_cast<Qt::Key>(tecla));
        QVERIFY(muestra<VistaPerfilDJ>(v, Seccion::djPerfil(dj)));
    }

    // Companion mode over VirtualDJ windows of every common size, wide (VirtualDJ running: the
    // program enters by itself and leaves when it quits) and narrow (the member's own toggle), and a
    // VirtualDJ window that changes size while the companion is being built and placed.
    void companeroPorTamanos_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<bool>("ancho");
        QTest::addColumn<QSize>("luego");
        const QList<QSize> tamanos{{640, 480}, {1000, 700}, {1280, 720}, {1440, 900}, {1920, 1080}, {2560, 1440}};
        for (const bool ancho : {true, false}) {
            for (const QSize& t : tamanos) {
                QTest::addRow("%s %dx%d", ancho ? "ancho" : "columna", t.width(), t.height()) << t << ancho << QSize();
            }
        }
        QTest::newRow("ancho, crece mientras se arma") << QSize(640, 480) << true << QSize(1920, 1080);
        QTest::newRow("ancho, encoge mientras se arma") << QSize(2560, 1440) << true << QSize(1000, 700);
        QTest::newRow("columna, cambia mientras se arma") << QSize(1280, 720) << false << QSize(640, 480);
    }
    void companeroPorTamanos()
    {
        QFETCH(QSize, tamano);
        QFETCH(bool, ancho);
        QFETCH(QSize, luego);
        // The member's VirtualDJ folder, without the program's plugin: the plugin notice is due, and
        // the wide layout builds with it.
        QVERIFY(QDir().mkpath(QDir::homePath() + QStringLiteral("/Documents/VirtualDJ")));
        VentanaPrincipal* v = lanzar(prueba::tokenDe(5));
        QVERIFY(v);
        Modo& modo = Programa::de<Modo>();
        const auto vdjEn = [this](const QSize& t) {
            m_ventanas->ventanas = QList<plataforma::VentanaListada>{
                VentanasFalsas::ventana(7, QRect(QPoint(0, 0), t), kPidVDJ)};
        };
        vdjEn(tamano);
        if (ancho)
            Programa::de<plataforma::Procesos>().simular(PuenteVDJ::bundle, true);
        else
            modo.entrar();
        if (luego.isValid()) {
            // Before the companion settles: VirtualDJ's window and the program's own change size.
            vdjEn(luego);
            v->window()->resize(luego / 2);
            if (modo.compa())
                modo.recolocar();
        }
        QVERIFY(QTest::qWaitFor([&] { return modo.compa() && v->modo() == VentanaPrincipal::Modo::companero; }, kHasta));
        RelojFalso::procesarHastaCalma();
        m_lanzado->reloj().avanzar(Modo::kAsentar);
        RelojFalso::procesarHastaCalma();
        QCOMPARE(modo.ancho(), ancho);
        auto* companero = v->findChild<VentanaCompanero*>();
        QVERIFY(companero);
        QVERIFY(companero->isVisible());
        auto* wide = v->findChild<CompaneroAncho*>();
        if (ancho) {
            QVERIFY(wide);
            QTRY_VERIFY_WITH_TIMEOUT(wide->isVisible(), kHasta);
            // Every part the layout placed lies inside it.
            QVERIFY(wide->filaPaneles()->isVisible());
            QVERIFY(wide->rect().contains(wide->filaPaneles()->geometry()));
            QVERIFY(wide->franja()->isVisible());
        } else {
            QVERIFY(!wide || !wide->isVisible());
        }
        // Leaving: VirtualDJ quits (the mode it opened goes with it), or the member's toggle.
        if (ancho)
            Programa::de<plataforma::Procesos>().simular(PuenteVDJ::bundle, false);
        else
            modo.salir();
        QVERIFY(QTest::qWaitFor([&] { return !modo.compa() && v->modo() == VentanaPrincipal::Modo::completa; }, kHasta));
        RelojFalso::procesarHastaCalma();
        QVERIFY(v->completa());
        QTRY_VERIFY_WITH_TIMEOUT(v->completa()->isVisible(), kHasta);
        QTRY_VERIFY_WITH_TIMEOUT(!v->findChild<VentanaCompanero*>(), kHasta);
    }
};

// One screen as large as the largest VirtualDJ window in the table, with window frames.
VRLN_TEST_MAIN_PANTALLAS(TstComoMiembro,
    R"({"windowFrameMargins": true, "screens": [
        {"name": "principal", "x": 0, "y": 0, "width": 2560, "height": 1440, "logicalDpi": 96}]})")

#include "tst_comomiembro.moc"
