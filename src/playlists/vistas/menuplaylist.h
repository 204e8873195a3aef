#pragma once

#include "playlists/miplaylist.h"
#include "playlists/vistas/modelosplaylists.h"
#include "tracks/vecinosfila.h"
#include "window/vecinosventana.h"

#include <functional>

class QMenu;
class QWidget;

namespace playlists {

// The actions of one playlist, for its screen's "…" button and its sidebar row. `pedirApagar`
// asks the host to show its turn-off question. Renaming, exporting and deleting open once the menu
// has closed.
void llenarMenuPlaylist(QMenu& menu, const MiPlaylist& p, std::function<void()> pedirApagar,
                        const ModelosPlaylists& m = ModelosPlaylists::delPrograma(), QWidget* padre = nullptr);

// The companion's menu of one playlist: VirtualDJ's queue, downloads, offline, rename, delete.
void llenarMenuPlaylistCompa(QMenu& menu, const MiPlaylist& p,
                             const ModelosPlaylists& m = ModelosPlaylists::delPrograma());

// The tracks a drop onto a playlist brings, added one by one in drop order, each with the store's
// note. `nuestro`: the drag began in this program and still runs.
bool soltarEn(const QString& id, const QMimeData& datos, bool nuestro,
              const ModelosPlaylists& m = ModelosPlaylists::delPrograma());

} // namespace playlists

// "Añadir a playlist" in every track menu: one entry per playlist ("  ✓" when it holds one of the
// tracks), then "Nueva playlist…".
class MenuAnadirPlaylist final : public EntradasMenu
{
public:
    explicit MenuAnadirPlaylist(const ModelosPlaylists& m = ModelosPlaylists::delPrograma()) : m_m(m) {}
    void anadir(QMenu& menu, const QList<Tema>& temas) override;

private:
    ModelosPlaylists m_m;
};

// The "…" button of every track row: likes, add to a playlist, download or show the file, and
// VirtualDJ's queue.
class MenuFila final : public BotonFila
{
public:
    explicit MenuFila(const ModelosPlaylists& m = ModelosPlaylists::delPrograma()) : m_m(m) {}
    std::optional<QSizeF> tamano(const Tema& tema) const override;
    void pintar(QPainter& p, const QRectF& donde, const Tema& tema, const QPalette& paleta) const override;
    void pulsar(const Tema& tema, QWidget* vista, const QRect& donde) override;
    QString ayuda(const Tema& tema) const override;
    // The menu's entries for the track.
    void llenar(QMenu& menu, const Tema& tema) const;

private:
    ModelosPlaylists m_m;
};

// The sidebar's playlists: the new playlist prompt, the rows' menus and drops.
class PlaylistsDeVentana final : public PlaylistsVentana
{
public:
    explicit PlaylistsDeVentana(const ModelosPlaylists& m = ModelosPlaylists::delPrograma()) : m_m(m) {}
    void nuevaDesdeBarra() override;
    void menuPlaylist(QMenu& menu, const QString& id) override;
    QStringList tiposSoltar() const override;
    bool soltarEnPlaylist(const QString& id, const QMimeData& datos) override;

private:
    ModelosPlaylists m_m;
};
