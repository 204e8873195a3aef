#pragma once

#include "app/estadovecinos.h"
#include "base/vecino.h"
#include "ui/pieza.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QString>
#include <QStringList>

#include <optional>

class QDialog;
class QMenu;
class QMimeData;
class QWidget;

// The song a link names.
struct CancionEnlace
{
    QString titulo;
    QString artista;
};

// A sheet another part lends the window, made for its parent each time it is due. The window shows
// it window-modal and deletes it when it closes.
class Hoja
{
public:
    virtual ~Hoja() = default;
    virtual QDialog* crear(QWidget* padre) = 0;
};

// The member's playlists, started with the full window: a sync, then their offline copies go on.
class ArranqueMisPlaylists
{
public:
    virtual ~ArranqueMisPlaylists() = default;
    virtual void arrancar() = 0;
};

// The member's playlists in the sidebar: the button, row menus and drops.
class PlaylistsVentana
{
public:
    virtual ~PlaylistsVentana() = default;
    virtual void nuevaDesdeBarra() = 0;
    // Adds the playlist's actions to its row's menu.
    virtual void menuPlaylist(QMenu& menu, const QString& id) = 0;
    // The drag types a playlist row takes, and tracks dropped onto one; false when nothing was taken.
    virtual QStringList tiposSoltar() const = 0;
    virtual bool soltarEnPlaylist(const QString& id, const QMimeData& datos) = 0;
};

// Reads a link typed into the search field.
class LectorEnlaces
{
public:
    virtual ~LectorEnlaces() = default;
    // The song the link names, or nothing for a playlist link or a page without a title. The read,
    // and the engine run it starts, end when `dueno` is destroyed.
    virtual QCoro::Task<std::optional<CancionEnlace>> leerCancion(QString enlace, QObject* dueno) = 0;
};

// Likes: started with the full window; the likes row takes dropped tracks.
class MeGustaVentana
{
public:
    virtual ~MeGustaVentana() = default;
    virtual void arrancarMeGusta() = 0;
    virtual QStringList tiposSoltar() const = 0;
    virtual bool soltarEnMeGusta(const QMimeData& datos) = 0;
};

// The DJ area: the followed playlists and the feed, loaded with the full window, in that order.
class AreaDJsVentana
{
public:
    virtual ~AreaDJsVentana() = default;
    virtual QCoro::Task<> cargarSeguidas() = 0;
    virtual QCoro::Task<> cargarFeed() = 0;
    virtual void dejarDeSeguir(qint64 id) = 0;
};

// The announcements, loaded once the catalogue's folders are.
class AnunciosVentana
{
public:
    virtual ~AnunciosVentana() = default;
    virtual QCoro::Task<> cargarAnuncios() = 0;
};

// Whether the member is staff, asked with the full window.
class AdminVentana
{
public:
    virtual ~AdminVentana() = default;
    virtual QCoro::Task<> comprobarAdmin() = 0;
};

// The service message shown now (EstadoVecinos::hayMensaje): its sheet, and marking it read, which
// brings the next one.
class MensajesVentana
{
public:
    virtual ~MensajesVentana() = default;
    virtual QDialog* hojaMensaje(QWidget* padre) = 0;
    virtual void cerrarMensaje() = 0;
};

// Companion mode's hold on the window that hosts the main window's content.
class CompaVentana
{
public:
    virtual ~CompaVentana() = default;
    virtual void alColocarVentana(QWidget* ventana) = 0;
};

// What the main window reaches of the parts after it. Null means the part is not built: its load is
// passed over, its piece is not shown, its sheet does not open.
class VecinosVentana
{
public:
    static VecinosVentana& shared();

    // The player's screens: the bar under the sidebar split, the picture's panel and corner in the
    // section column.
    Vecino<Pieza> barraReproductor{"VentanaPrincipal.barraReproductor", Parte::pantallasReproductor};
    Vecino<Pieza> panelVideo{"VentanaPrincipal.panelVideo", Parte::pantallasReproductor};
    Vecino<Pieza> videoMini{"VentanaPrincipal.videoMini", Parte::pantallasReproductor};
    // The bar of what is pre-listened, on top of the section column.
    Vecino<Pieza> barraPreEscucha{"VentanaPrincipal.barraPreEscucha", Parte::pistas};

    Vecino<ArranqueMisPlaylists> arrancarMisPlaylists{"VentanaPrincipal.arrancarMisPlaylists", Parte::misPlaylists};
    Vecino<PlaylistsVentana> playlists{"VentanaPrincipal.playlists", Parte::misPlaylists};
    Vecino<LectorEnlaces> lectorEnlaces{"VentanaPrincipal.lectorEnlaces", Parte::misPlaylists};
    Vecino<Hoja> hojaImportar{"VentanaPrincipal.hojaImportar", Parte::misPlaylists};
    Vecino<MeGustaVentana> meGusta{"VentanaPrincipal.meGusta", Parte::meGusta};
    Vecino<AreaDJsVentana> areaDJs{"VentanaPrincipal.areaDJs", Parte::comunidad};
    Vecino<Hoja> hojaMiPerfilDJ{"VentanaPrincipal.hojaMiPerfilDJ", Parte::comunidad};
    Vecino<AnunciosVentana> anuncios{"VentanaPrincipal.anuncios", Parte::anuncios};
    Vecino<AdminVentana> admin{"VentanaPrincipal.admin", Parte::admin};
    Vecino<MensajesVentana> mensajes{"VentanaPrincipal.mensajes", Parte::mensajes};

    // The booth plugin's notice in the section column, and its explanation; closing the sheet (its
    // own buttons too) lowers EstadoVecinos::verQueEsPlugin.
    Vecino<Pieza> avisoPlugin{"VentanaPrincipal.avisoPlugin", Parte::plugins};
    Vecino<Hoja> hojaQueEsPlugin{"VentanaPrincipal.hojaQueEsPlugin", Parte::plugins};
    // The update notice in the toolbar.
    Vecino<Pieza> avisoActualizacion{"VentanaPrincipal.avisoActualizacion", Parte::actualizador};
    Vecino<Hoja> hojaComentarios{"VentanaPrincipal.hojaComentarios", Parte::informes};
    Vecino<Hoja> hojaInforme{"VentanaPrincipal.hojaInforme", Parte::informes};
    Vecino<Hoja> hojaDesinstalar{"VentanaPrincipal.hojaDesinstalar", Parte::informes};

    // The companion's content, its button in the toolbar, and its hold on the window.
    Vecino<Pieza> companero{"VentanaPrincipal.companero", Parte::compa};
    Vecino<Pieza> botonCompanero{"VentanaPrincipal.botonCompanero", Parte::compa};
    Vecino<CompaVentana> compa{"VentanaPrincipal.compa", Parte::compa};
    // The Ostrial edition's body in place of the sidebar split.
    Vecino<Pieza> cuerpoSigmix{"VentanaPrincipal.cuerpoSigmix", Parte::sets};
};

// The neighbour's piece, or nullptr while its part is not built.
QWidget* crearPieza(const Vecino<Pieza>& pieza);
