#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class AreaDJs;
class Guion;
class GuionApp;
class MisPlaylists;
class Navegacion;
class QWidget;
class VistaMiPlaylist;
class VistaPerfilDJ;
class VistaPlaylistDJ;
struct DJMini;
struct MiPlaylist;
struct PlaylistDJ;

// The lines and pictures of the phase over the DJ community.
namespace faseDJs {

// The DJ whose profile the phase opens and the shared playlist it opens and copies: the test
// service keeps both for the walkthrough.
inline const QString kDJ = QStringLiteral("qa-djs-a");
constexpr qint64 kPlaylist = 2;

// "perfil: <nombre> · <origen> · <n> playlists": the values as Swift interpolates them (an absent
// one empty), n the items of "playlists", 0 when it is absent or not a list.
QString lineaPerfil(const QJsonObject& perfil);
// The member's copies of other DJs' shared playlists ("dj" as their source), in list order.
QList<MiPlaylist> copias(const QList<MiPlaylist>& lista);

// The directory's title and line over one card per DJ, in one row.
std::unique_ptr<QWidget> vistaDirectorio(const QList<DJMini>& djs, AreaDJs& area, Navegacion& nav);
// The followed playlists as the sidebar lists them: the DJ's picture, the name and the DJ's name.
std::unique_ptr<QWidget> vistaSeguidas(const QList<PlaylistDJ>& seguidas);

} // namespace faseDJs

// The app walkthrough's phase "djs": the directory, a DJ's profile, a shared playlist and its copy
// into the member's playlists, and the followed playlists, each logged and drawn with the pieces
// of the screens that show them.
class FaseDJs : public QObject
{
    Q_OBJECT
public:
    // The screens the pictures take their pieces from, made for a DJ's slug or a playlist's id
    // over the models they show.
    struct Vistas
    {
        std::function<std::unique_ptr<VistaPerfilDJ>(const QString&)> perfil;
        std::function<std::unique_ptr<VistaPlaylistDJ>(qint64)> playlistDJ;
        std::function<std::unique_ptr<VistaMiPlaylist>(const QString&)> miPlaylist;
        // Over the program's models.
        static Vistas delPrograma();
    };

    FaseDJs(Guion& guion, AreaDJs& area, MisPlaylists& mis, Navegacion& nav, Vistas vistas, QObject* parent = nullptr);
    ~FaseDJs() override;

    void poner(GuionApp& app);
    // False when the program quits during the phase.
    QCoro::Task<bool> correr();

    // The profile's body as the DJ's screen draws it for `perfil`.
    std::unique_ptr<QWidget> vistaPerfil(const QJsonObject& perfil);
    // The shared playlist screen's header over its rows.
    std::unique_ptr<QWidget> vistaPlaylist(const PlaylistDJ& p);
    // The member's playlist screen's header over its rows, for the playlist with that id.
    std::unique_ptr<QWidget> vistaCopia(const QString& id);

private:
    Guion& m_guion;
    AreaDJs& m_area;
    MisPlaylists& m_mis;
    Navegacion& m_nav;
    Vistas m_vistas;
};
