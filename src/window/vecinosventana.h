#pragma once

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QMenu;
class QMimeData;
class QWidget;

// One of the member's playlists as the sidebar shows it.
struct PlaylistBarra
{
    QString id;
    QString nombre;
    // The service crate the playlist was imported from.
    std::optional<qint64> crate;
    // The row's symbol; the playlists part chooses it.
    QString simbolo = QStringLiteral("music.note.list");
    QString ayuda;

    friend bool operator==(const PlaylistBarra&, const PlaylistBarra&) = default;
};

// A DJ's shared playlist that the member follows.
struct PlaylistSeguida
{
    qint64 id = 0;
    QString nombre;

    friend bool operator==(const PlaylistSeguida&, const PlaylistSeguida&) = default;
};

// The song a link names.
struct CancionEnlace
{
    QString titulo;
    QString artista;
};

// What the main window reads of the parts that come after it (companion, playlists, likes, DJ
// area, announcements, requests, staff console, service messages, plugins). Each part copies its
// published values here as they change; until a part exists its values keep their neutral start
// (nothing to count, nothing open, no companion).
class EstadoVecinos : public QObject
{
    Q_OBJECT
public:
    static EstadoVecinos& shared();
    // A state of its own; the program uses shared().
    explicit EstadoVecinos(QObject* parent = nullptr) : QObject(parent) {}

    // Companion mode (Modo.compa).
    bool compa() const { return m_compa; }
    void setCompa(bool v);

    // Sidebar data.
    qint64 anunciosNoLeidos() const { return m_anunciosNoLeidos; }
    void setAnunciosNoLeidos(qint64 v);
    qint64 peticionesNuevas() const { return m_peticionesNuevas; }
    void setPeticionesNuevas(qint64 v);
    bool peticionesAbierto() const { return m_peticionesAbierto; }
    void setPeticionesAbierto(bool v);
    const QList<PlaylistBarra>& misPlaylists() const { return m_misPlaylists; }
    void setMisPlaylists(const QList<PlaylistBarra>& v);
    bool sincronizando() const { return m_sincronizando; }
    void setSincronizando(bool v);
    // The number of likes, once the likes part knows it.
    std::optional<qint64> meGusta() const { return m_meGusta; }
    void setMeGusta(std::optional<qint64> v);
    const QList<PlaylistSeguida>& seguidas() const { return m_seguidas; }
    void setSeguidas(const QList<PlaylistSeguida>& v);
    qint64 adminImpago() const { return m_adminImpago; }
    void setAdminImpago(qint64 v);
    qint64 adminPendientes() const { return m_adminPendientes; }
    void setAdminPendientes(qint64 v);

    // A service message waits to be shown (Mensajes.actual holds one).
    bool hayMensaje() const { return m_hayMensaje; }
    void setHayMensaje(bool v);
    // The booth plugin's explanation is asked for (PluginVDJ.verQueEs).
    bool verQueEsPlugin() const { return m_verQueEsPlugin; }
    void setVerQueEsPlugin(bool v);

Q_SIGNALS:
    void compaChanged();
    // Any of the sidebar's data changed.
    void barraChanged();
    void hayMensajeChanged();
    void verQueEsPluginChanged();

private:
    bool m_compa = false;
    qint64 m_anunciosNoLeidos = 0;
    qint64 m_peticionesNuevas = 0;
    bool m_peticionesAbierto = false;
    QList<PlaylistBarra> m_misPlaylists;
    bool m_sincronizando = false;
    std::optional<qint64> m_meGusta;
    QList<PlaylistSeguida> m_seguidas;
    qint64 m_adminImpago = 0;
    qint64 m_adminPendientes = 0;
    bool m_hayMensaje = false;
    bool m_verQueEsPlugin = false;
};

// What the main window calls of the later parts and the views they lend it. A missing entry means the
// part does not exist yet: its load is passed over, its piece is not shown, its sheet does not open.
struct VecinosVentana
{
    // Start-up loads.
    std::function<QCoro::Task<>()> cargarAnuncios;
    std::function<void()> arrancarMisPlaylists;
    std::function<void()> arrancarMeGusta;
    std::function<QCoro::Task<>()> cargarSeguidas;
    std::function<QCoro::Task<>()> cargarFeed;
    std::function<QCoro::Task<>()> comprobarAdmin;

    // The song a link names, or nothing for a playlist link or a page without a title.
    std::function<QCoro::Task<std::optional<CancionEnlace>>(QString enlace)> leerCancion;

    // Pieces of the full window, each made anew when the full window is.
    std::function<QWidget*()> avisoActualizacion;
    std::function<QWidget*()> botonCompanero;
    std::function<QWidget*()> barraReproductor;
    std::function<QWidget*()> cuerpoSigmix;
    // Pieces of the section column.
    std::function<QWidget*()> barraPreEscucha;
    std::function<QWidget*()> avisoPlugin;
    std::function<QWidget*()> panelVideo;
    std::function<QWidget*()> videoMini;
    // The companion's content.
    std::function<QWidget*()> companero;
    // The member's footer under the sidebar; PieUsuario on the shared profile when not given.
    std::function<QWidget*()> pieUsuario;

    // Sheets; each dialog is shown window-modal and deleted when it closes.
    std::function<QDialog*(QWidget* padre)> hojaImportar;
    std::function<QDialog*(QWidget* padre)> hojaComentarios;
    std::function<QDialog*(QWidget* padre)> hojaInforme;
    std::function<QDialog*(QWidget* padre)> hojaDesinstalar;
    std::function<QDialog*(QWidget* padre)> hojaMiPerfilDJ;
    // The shown service message; closing it while the message is still current calls cerrarMensaje.
    std::function<QDialog*(QWidget* padre)> hojaMensaje;
    std::function<void()> cerrarMensaje;
    // The booth plugin's explanation, with the action that closes it.
    std::function<QDialog*(QWidget* padre, std::function<void()> cerrar)> hojaQueEsPlugin;

    // The window that hosts the main window's content (Modo.ventana).
    std::function<void(QWidget* ventana)> alColocarVentana;

    // Sidebar actions of the playlists, likes and DJ area.
    std::function<void()> nuevaDesdeBarra;
    std::function<void(QMenu& menu, const QString& id)> menuPlaylist;
    std::function<bool(const QString& id, const QMimeData& datos)> soltarEnPlaylist;
    std::function<bool(const QMimeData& datos)> soltarEnMeGusta;
    std::function<void(qint64 id)> dejarDeSeguir;
    // The drag types the playlists and likes rows accept.
    QStringList tiposSoltar;

    static VecinosVentana& shared();
};
