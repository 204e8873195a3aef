/*
 * Builds the playlist and track menus and carries out what is picked in them. The functions in the
 * playlists namespace fill a menu for one playlist or handle a drop on it, and the classes below
 * adapt them to the track rows and the sidebar. All of them work on a ModelosPlaylists, a set of
 * pointers that may be null, so entries are left out or disabled when their model is missing.
 * Actions capture copies of ids, tracks or playlists, because they fire after the filling function
 * has returned. Prompts are put off to the event loop rather than opened inside the action.
 */
#include "playlists/vistas/menuplaylist.h"

#include "app/idioma.h"
#include "catalogue/descargas.h"
#include "playlists/copiasplaylists.h"
#include "playlists/misplaylists.h"
#include "playlists/soltar.h"
#include "playlists/vistas/dialogosplaylist.h"
#include "playlists/vistas/exportarm3u.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "vdj/bridge/colavdj.h"
#include "ui/textomenu.h"

#include <QAction>
#include <QMenu>
#include <QPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace playlists {

namespace {

// Runs `trabajo` once the menu's action has returned and the menu has closed.
void despues(QObject* contexto, std::function<void()> trabajo)
{
    // A zero timer fires on the next pass of the event loop. If contexto is destroyed before that,
    // Qt drops the call, so the work never runs against a dead model.
    QTimer::singleShot(0, contexto, std::move(trabajo));
}

void pedirRenombrar(const MiPlaylist& p, const ModelosPlaylists& m, QWidget* padre)
{
    // The name prompt may outlive the store, so its callback checks a QPointer, and it finds the
    // playlist by id instead of holding the one passed in.
    QPointer<MisPlaylists> mis = m.mis;
    const QString id = p.id;
    pedirNombre(
        [] { return L("Renombrar la playlist"); }, p.nombre,
        [mis, id](const QString& nombre) {
            if (mis)
                mis->renombrar(id, nombre);
        },
        {}, padre);
}

void anadirBajar(QMenu& menu, const MiPlaylist& p, const ModelosPlaylists& m)
{
    QAction* bajar = menu.addAction(L("Bajar solo lo que falta"));
    // Disabled without a copies model, when no track is missing, or while this playlist already
    // has a progress entry, so the same download isn't started twice from here.
    bajar->setEnabled(m.copias && !m.mis->faltan(p).isEmpty() && !m.mis->progreso().contains(p.id));
    QPointer<CopiasPlaylists> copias = m.copias;
    QObject::connect(bajar, &QAction::triggered, &menu, [copias, id = p.id] {
        if (copias)
            copias->bajarLoQueFalta(id, false);
    });
}

void anadirCola(QMenu& menu, const MiPlaylist& p, const ModelosPlaylists& m)
{
    // Without a connection or a queue the entry is left out altogether; an empty playlist only
    // disables it.
    if (!m.conectado() || !m.cola)
        return;
    QAction* cola = menu.addAction(L("Todo a la cola de VirtualDJ"));
    cola->setEnabled(!p.temas.isEmpty());
    QPointer<ColaVDJ> c = m.cola;
    // The tracks are copied when the menu is built, so the queue receives the playlist as it was
    // then, even if it changes while the menu is open.
    QObject::connect(cola, &QAction::triggered, &menu, [c, temas = p.temas, nombre = p.nombre] {
        if (c)
            c->anadirTodos(temas, nombre, 0, std::nullopt);
    });
}

void anadirActivar(QMenu& menu, const MiPlaylist& p, const ModelosPlaylists& m)
{
    QAction* activar = menu.addAction(L("Disponible sin internet"));
    activar->setEnabled(m.copias);
    QPointer<CopiasPlaylists> copias = m.copias;
    QObject::connect(activar, &QAction::triggered, &menu, [copias, id = p.id] {
        if (copias)
            copias->activarSinInternet(id);
    });
}

} // namespace

void llenarMenuPlaylist(QMenu& menu, const MiPlaylist& p, std::function<void()> pedirApagar,
                        const ModelosPlaylists& m, QWidget* padre)
{
    if (!m.mis)
        return;
    anadirBajar(menu, p, m);
    anadirCola(menu, p, m);
    QPointer<CopiasPlaylists> copias = m.copias;
    // Without a copies model this falls to the else branch, where the offline entry shows
    // disabled.
    if (m.copias && m.copias->esSinInternet(p.id)) {
        QObject::connect(menu.addAction(L("Quitar de «Disponible sin internet»…")), &QAction::triggered, &menu,
                         [pedirApagar] {
                             // Calling an empty std::function throws, so a host that gave no
                             // question gets no action.
                             if (pedirApagar)
                                 pedirApagar();
                         });
    } else {
        anadirActivar(menu, p, m);
    }
    menu.addSeparator();
    QPointer<QWidget> donde = padre;
    // The playlist is captured whole, by value, since p is only a reference to the caller's
    // object. The deferred prompt hangs on the store and not on the menu, which may be gone by the
    // time it opens.
    QObject::connect(menu.addAction(L("Renombrar…")), &QAction::triggered, &menu, [p, m, donde] {
        despues(m.mis, [p, m, donde] { pedirRenombrar(p, m, donde); });
    });
    QPointer<MisPlaylists> mis = m.mis;
    QObject::connect(menu.addAction(L("Duplicar")), &QAction::triggered, &menu, [mis, id = p.id] {
        if (mis)
            mis->duplicar(id);
    });
    QAction* exportar = menu.addAction(L("Exportar .m3u…"));
    exportar->setEnabled(m.copias);
    QObject::connect(exportar, &QAction::triggered, &menu, [copias, id = p.id, donde] {
        if (copias)
            despues(copias, [copias, id, donde] {
                // Checked a second time because the model could go away between the click and the
                // deferred call; exportarM3U takes it by reference and needs a live one.
                if (copias)
                    exportarM3U(*copias, id, donde);
            });
    });
    // Depends on VirtualDJ being installed, not connected, unlike the queue entry above.
    if (Descargas::virtualDJInstalado() && m.copias) {
        QObject::connect(menu.addAction(L("Poner en las Playlists de VirtualDJ")), &QAction::triggered, &menu,
                         [copias, id = p.id] {
                             if (copias)
                                 copias->aVirtualDJ(id);
                         });
    }
    menu.addSeparator();
    QObject::connect(menu.addAction(L("Borrar playlist…")), &QAction::triggered, &menu, [p, m, donde] {
        despues(m.mis, [p, m, donde] { confirmarBorrar(p, m, donde); });
    });
}

void llenarMenuPlaylistCompa(QMenu& menu, const MiPlaylist& p, const ModelosPlaylists& m)
{
    if (!m.mis)
        return;
    anadirCola(menu, p, m);
    anadirBajar(menu, p, m);
    QPointer<CopiasPlaylists> copias = m.copias;
    // Here the offline copy is turned off at once, with no question and no pedirApagar; the false
    // argument goes with the label's promise that the files stay.
    if (m.copias && m.copias->esSinInternet(p.id)) {
        QObject::connect(menu.addAction(L("Quitar de «Disponible sin internet» (los archivos se quedan)")),
                         &QAction::triggered, &menu, [copias, id = p.id] {
                             if (copias)
                                 copias->desactivarSinInternet(id, false);
                         });
    } else {
        anadirActivar(menu, p, m);
    }
    QObject::connect(menu.addAction(L("Renombrar…")), &QAction::triggered, &menu, [p, m] {
        // No parent widget is at hand in this menu, so the prompts get a null one.
        despues(m.mis, [p, m] { pedirRenombrar(p, m, nullptr); });
    });
    QObject::connect(menu.addAction(L("Borrar playlist…")), &QAction::triggered, &menu, [p, m] {
        despues(m.mis, [p, m] { confirmarBorrar(p, m, nullptr); });
    });
}

bool soltarEn(const QString& id, const QMimeData& datos, bool nuestro, const ModelosPlaylists& m)
{
    // Descargas is needed to turn the drop's data into tracks. Without it or the store the drop is
    // refused before anything is read.
    if (!m.mis || !m.dl)
        return false;
    // Each track goes in its own call with a one-element list: a drop of three tracks makes three
    // calls, in the order soltar::temas gives them.
    for (const Tema& t : soltar::temas(datos, nuestro, *m.dl))
        m.mis->anadirConNota({t}, id);
    // Accepted whatever it carried, as the drop is taken before its tracks are read.
    return true;
}

} // namespace playlists

void MenuAnadirPlaylist::anadir(QMenu& menu, const QList<Tema>& temas)
{
    if (!m_m.mis || temas.isEmpty())
        return;
    QMenu* sub = menu.addMenu(L("Añadir a playlist"));
    // Keys are gathered once so each playlist is checked by lookup. One match is enough for the
    // mark: with tracks A, B and C and a playlist holding only B, the entry shows the ✓, and
    // picking it still passes all three to the store.
    QSet<QString> claves;
    for (const Tema& t : temas)
        claves.insert(t.clave());
    QPointer<MisPlaylists> mis = m_m.mis;
    for (const MiPlaylist& p : m_m.mis->lista()) {
        const bool esta = std::any_of(p.temas.cbegin(), p.temas.cend(),
                                      [&claves](const Tema& t) { return claves.contains(t.clave()); });
        // The name is the member's own, never translated.
        const QString nombre = textoPlano::menu(p.nombre);
        QAction* a = sub->addAction(esta ? nombre + QStringLiteral("  ✓") : nombre);
        QObject::connect(a, &QAction::triggered, sub, [mis, temas, id = p.id] {
            if (mis)
                mis->anadirConNota(temas, id);
        });
    }
    // The separator would have nothing above it when there are no playlists yet.
    if (!m_m.mis->lista().isEmpty())
        sub->addSeparator();
    // Copied to a local so the lambda doesn't capture this: MenuFila::llenar calls anadir on a
    // temporary that is gone before the user picks anything.
    const ModelosPlaylists m = m_m;
    QObject::connect(sub->addAction(L("Nueva playlist…")), &QAction::triggered, sub,
                     [temas, m] { playlists::nuevaPlaylist(temas, false, m); });
}

std::optional<QSizeF> MenuFila::tamano(const Tema&) const
{
    return QSizeF(20, 20);
}

void MenuFila::pintar(QPainter& p, const QRectF& donde, const Tema&, const QPalette& paleta) const
{
    // The icon is asked for at the device's pixel ratio to stay sharp on dense screens; a painter
    // without a device counts as 1.
    const qreal escala = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPixmap px = iconos::pixmap("ellipsis", 14, paleta.color(QPalette::Text), escala);
    // Centres a 14 by 14 icon in the button. For a 20 by 20 button at (100, 50) the centre is
    // (110, 60) and the icon starts at (103, 53), leaving 3 units on each side.
    const QRectF cuadro(donde.center().x() - 7, donde.center().y() - 7, 14, 14);
    p.drawPixmap(cuadro, px, QRectF(px.rect()));
}

void MenuFila::llenar(QMenu& menu, const Tema& tema) const
{
    const QList<Tema> solo{tema};
    // The like entry and the queue entry further down come from other parts through slots; an
    // unfilled slot gives null and its entries are skipped.
    if (EntradasMenu* e = m_m.fila.de(&VecinosFila::opcionMeGusta))
        e->anadir(menu, solo);
    MenuAnadirPlaylist(m_m).anadir(menu, solo);
    menu.addSeparator();
    if (Descargas* dl = m_m.dl) {
        // A track with a known path offers its folder, any other offers the download, so the two
        // entries never appear together.
        if (dl->ruta(tema))
            QObject::connect(menu.addAction(L("Mostrar en la carpeta")), &QAction::triggered, &menu,
                             [dl, tema] { dl->mostrarEnFinder(tema); });
        else
            QObject::connect(menu.addAction(L("Bajar")), &QAction::triggered, &menu, [dl, tema] { dl->bajar(tema); });
    }
    if (EntradasMenu* e = m_m.fila.de(&VecinosFila::menuMasCola))
        e->anadir(menu, solo);
}

void MenuFila::pulsar(const Tema& tema, QWidget* vista, const QRect& donde)
{
    // The menu lives on the stack and ends with this function, and the connections that use it as
    // context end with it.
    QMenu menu(vista);
    llenar(menu, tema);
    Gestos::actual().mostrarMenu(menu, donde.bottomLeft());
}

QString MenuFila::ayuda(const Tema&) const
{
    return L("Más: pre-escuchar, añadir a playlist, bajar…");
}

void PlaylistsDeVentana::nuevaDesdeBarra()
{
    playlists::nuevaDesdeBarra(m_m);
}

void PlaylistsDeVentana::menuPlaylist(QMenu& menu, const QString& id)
{
    if (!m_m.mis)
        return;
    const std::optional<MiPlaylist> p = m_m.mis->playlist(id);
    if (!p)
        return;
    const ModelosPlaylists m = m_m;
    // The question opens after this function has returned, so it works on its own copy of the
    // playlist rather than on the local optional.
    const MiPlaylist copia = *p;
    playlists::llenarMenuPlaylist(menu, *p, [copia, m] {
        // Put off like the other prompts, so the question doesn't open inside the menu's action.
        // The store is the timer's context and was checked for null above.
        QTimer::singleShot(0, m.mis, [copia, m] { playlists::preguntarApagar(copia, {}, m); });
    }, m_m);
}

QStringList PlaylistsDeVentana::tiposSoltar() const
{
    return soltar::tipos();
}

bool PlaylistsDeVentana::soltarEnPlaylist(const QString& id, const QMimeData& datos)
{
    // The sidebar's model sees no drop event: a drag of ours still runs while its data lives.
    const bool nuestro = m_m.dl && m_m.dl->ultimoArrastrado() && m_m.dl->arrastrando(m_m.dl->ultimoArrastrado()->clave());
    return playlists::soltarEn(id, datos, nuestro, m_m);
}
