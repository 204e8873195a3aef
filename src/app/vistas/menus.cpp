/*
 * Builds the menu bar and ties its entries to the parts of the program held in Comandos. Entries
 * made with item carry a test that greys them out while their part is absent and guards the action
 * when it fires, so the bar can be built before those parts are connected. The remaining entries
 * act directly on Navegacion, the web address or the application. Comandos is captured by
 * reference and read at the moment of use, so it must outlive the menus.
 */
#include "app/vistas/menus.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "app/producto.h"
#include "app/servicio.h"
#include "app/vistas/escalado.h"
#include "platform/escritorio.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include <algorithm>

namespace {

// An item whose action exists only once its part of the program has connected it.
QAction* item(QMenu* menu, const QString& titulo, const QKeySequence& atajo, std::function<bool()> disponible,
              std::function<void()> accion)
{
    QAction* a = menu->addAction(titulo);
    a->setShortcut(atajo);
    QObject::connect(a, &QAction::triggered, a, [disponible, accion] {
        // The enabled state dates from the last time the menu opened, and a shortcut fires without
        // opening it. Testing again here keeps the action from reaching for a part that is no
        // longer there.
        if (disponible())
            accion();
    });
    // The action is the context object, so this connection ends with it.
    QObject::connect(menu, &QMenu::aboutToShow, a, [a, disponible] { a->setEnabled(disponible()); });
    a->setEnabled(disponible());
    return a;
}

void acercaDe(QWidget* padre)
{
    // The box can live on the stack because exec() returns only once it has been closed.
    QMessageBox caja(padre);
    caja.setWindowTitle(L("Acerca de Vireluna"));
    caja.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    caja.setText(QStringLiteral("<b>") + Producto::nombre() + QStringLiteral("</b>"));
    caja.setInformativeText(L("El pool, Zenobra y tu música en un solo lugar.") + QStringLiteral("<br>")
                            + dominioServicio());
    caja.exec();
}

} // namespace

void construirMenus(QMenuBar& barra, Comandos& c)
{
    // Read once, so the bar must already sit in its window by now: the About box takes this as its
    // parent.
    QWidget* ventana = barra.window();

    // On the Mac this is the application menu.
    QMenu* app = barra.addMenu(Producto::nombre());
    app->setObjectName(QStringLiteral("menuApp"));
    QAction* acerca = app->addAction(L("Acerca de Vireluna"));
    // On the Mac, Qt uses the roles to place About, Preferences and Quit in the application menu;
    // on other systems the entries stay where they are added.
    acerca->setMenuRole(QAction::AboutRole);
    QObject::connect(acerca, &QAction::triggered, ventana, [ventana] { acercaDe(ventana); });
    item(app, L("Buscar actualizaciones…"), {}, [&c] { return bool(c.actualizaciones); },
         [&c] { c.actualizaciones->buscar(); });
    // Qt reads Qt::CTRL as the Command key on the Mac, so the shortcut is Command and comma there.
    QAction* ajustes = item(app, L("Ajustes…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), [&c] { return bool(c.ajustes); },
                            [&c] { c.ajustes->abrirAjustes(); });
    ajustes->setMenuRole(QAction::PreferencesRole);
    app->addSeparator();
    QAction* salir = app->addAction(L("Salir de %@", Producto::nombre()));
    salir->setObjectName(QStringLiteral("salir"));
    salir->setShortcut(QKeySequence::Quit);
    salir->setMenuRole(QAction::QuitRole);
    // Queued, so that quitting starts from the event loop, after the menu has finished handling
    // the click.
    QObject::connect(salir, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    QMenu* archivo = barra.addMenu(L("Archivo"));
    QAction* importar = archivo->addAction(L("Importar playlist…"));
    importar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    QObject::connect(importar, &QAction::triggered, [] { Navegacion::shared().setImportando(true); });

    QMenu* controles = barra.addMenu(L("Controles"));
    controles->setObjectName(QStringLiteral("menuControles"));
    // Looks at c.reproductor each time it is called, so a player connected after the bar was built
    // still enables these entries.
    const auto hayReproductor = [&c] { return bool(c.reproductor); };
    item(controles, L("Reproducir / Pausar"), {}, hayReproductor, [&c] { c.reproductor->reproducirPausar(); });
    item(controles, L("Siguiente"), QKeySequence(Qt::CTRL | Qt::Key_Right), hayReproductor,
         [&c] { c.reproductor->siguiente(); });
    item(controles, L("Anterior"), QKeySequence(Qt::CTRL | Qt::Key_Left), hayReproductor,
         [&c] { c.reproductor->anterior(); });
    controles->addSeparator();
    // The volume moves in steps of 0.1 and stops at 1.0: from 0.95 the sum of 1.05 is cut to 1.0.
    item(controles, L("Subir volumen"), QKeySequence(Qt::CTRL | Qt::Key_Up), hayReproductor,
         [&c] { c.reproductor->fijarVolumen(std::min(c.reproductor->volumen() + 0.1, 1.0)); });
    // Stops at 0.0 in the same way: from 0.05 the difference of -0.05 becomes 0.0.
    item(controles, L("Bajar volumen"), QKeySequence(Qt::CTRL | Qt::Key_Down), hayReproductor,
         [&c] { c.reproductor->fijarVolumen(std::max(c.reproductor->volumen() - 0.1, 0.0)); });
    controles->addSeparator();
    // Calls the same function as the bare L key in TeclasGlobales, so a change there affects both.
    item(controles, L("♥ Me gusta (la escogida o la que suena)"), QKeySequence(Qt::CTRL | Qt::Key_L),
         [&c] { return bool(c.meGusta); }, [&c] { alternarMeGustaEscogida(c); });
    // On the track that plays, when there is one.
    const auto haySonando = [&c] { return c.descargas && c.reproductor && c.reproductor->temaSonando(); };
    // haySonando checks the downloads, the player and its current track, in that order, before
    // this dereferences them. The track is read when the action fires, so it is the one playing
    // then and not the one from when the menu opened.
    item(controles, L("Bajar el tema que suena"), QKeySequence(Qt::CTRL | Qt::Key_D), haySonando,
         [&c] { c.descargas->bajar(*c.reproductor->temaSonando()); });
    item(controles, L("Mostrar en la carpeta"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), haySonando,
         [&c] { c.descargas->mostrarEnCarpeta(*c.reproductor->temaSonando()); });

    QMenu* ver = barra.addMenu(L("Ver"));
    ver->setObjectName(QStringLiteral("menuVer"));
    QAction* compa = item(ver, L("Modo compañero"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K),
                          [&c] { return bool(c.compa); }, [&c] { c.compa->alternar(); });
    compa->setObjectName(QStringLiteral("modoCompa"));
    // The text is chosen as the menu opens, so it names what the click would do at that moment.
    // Without a companion part the test stops at c.compa and the plain name is used.
    QObject::connect(ver, &QMenu::aboutToShow, compa, [compa, &c] {
        compa->setText(c.compa && c.compa->activa() ? L("Volver a la app completa") : L("Modo compañero"));
    });
    ver->addSeparator();
    // Decided once, while the bar is built. With the switch off the divider above is the last
    // entry, and QMenu by default does not show a separator at the end.
    if (TamanoUI::activo)
        TamanoUI::agregarMenu(*ver);

    QMenu* ayuda = barra.addMenu(L("Ayuda"));
    QAction* comentarios = ayuda->addAction(L("Enviar comentarios…"));
    QObject::connect(comentarios, &QAction::triggered, [] { Navegacion::shared().setComentando(true); });
    QAction* informe = ayuda->addAction(L("Enviar informe…"));
    QObject::connect(informe, &QAction::triggered, [] { Navegacion::shared().setInformando(true); });
    QAction* web = ayuda->addAction(L("Ayuda de Vireluna"));
    QObject::connect(web, &QAction::triggered, [] { plataforma::abrirDireccion(raizWeb()); });
}
