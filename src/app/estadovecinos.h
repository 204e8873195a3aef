#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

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
    // Its number of tracks; an offline batch of it runs; it is kept available without internet.
    qint64 cuantas = 0;
    bool bajando = false;
    bool sinInternet = false;

    friend bool operator==(const PlaylistBarra&, const PlaylistBarra&) = default;
};

// A DJ's shared playlist that the member follows, with its DJ.
struct PlaylistSeguida
{
    qint64 id = 0;
    QString nombre;
    QString djNombre;
    std::optional<QString> djFoto;
    // Its DJ says the order of its tracks matters.
    bool ordenImporta = false;

    friend bool operator==(const PlaylistSeguida&, const PlaylistSeguida&) = default;
};

// What the screens read of the parts that come after the core (companion, playlists, likes, DJ
// area, announcements, requests, staff console, service messages, plugins). Each part copies its
// published values here as they change; until a part exists its values keep their neutral start
// (nothing to count, nothing open, no companion).
class EstadoVecinos : public QObject
{
    Q_OBJECT
public:
    static EstadoVecinos& shared();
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
    // A sync pass of the likes runs (the playlists' own is sincronizando()).
    bool sincronizandoMeGusta() const { return m_sincronizandoMeGusta; }
    void setSincronizandoMeGusta(bool v);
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
    // The booth plugin is installed (PluginVDJ.hayPlugin), once the plugin manager knows; until
    // then the bridge alone tells.
    std::optional<bool> hayPlugin() const { return m_hayPlugin; }
    void setHayPlugin(std::optional<bool> v);
    // The one-time bubble of the companion button is due (PluginVDJ.globoCompa); the button lowers
    // it when it is dismissed or used.
    bool globoCompa() const { return m_globoCompa; }
    void setGloboCompa(bool v);

Q_SIGNALS:
    void compaChanged();
    // Any of the sidebar's data changed.
    void barraChanged();
    void hayMensajeChanged();
    void verQueEsPluginChanged();
    void hayPluginChanged();
    void globoCompaChanged();

private:
    bool m_compa = false;
    qint64 m_anunciosNoLeidos = 0;
    qint64 m_peticionesNuevas = 0;
    bool m_peticionesAbierto = false;
    QList<PlaylistBarra> m_misPlaylists;
    bool m_sincronizando = false;
    std::optional<qint64> m_meGusta;
    bool m_sincronizandoMeGusta = false;
    QList<PlaylistSeguida> m_seguidas;
    qint64 m_adminImpago = 0;
    qint64 m_adminPendientes = 0;
    bool m_hayMensaje = false;
    bool m_verQueEsPlugin = false;
    std::optional<bool> m_hayPlugin;
    bool m_globoCompa = false;
};
