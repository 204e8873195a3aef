#pragma once

#include "app/cuenta.h"
#include "community/registrosdjs.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class Avisos;
class EstadoVecinos;
class MisPlaylists;
class Navegacion;

// The DJ community: the member's own DJ profile and how their playlists are shared, the other DJs'
// playlists they follow, the feed of the DJs they follow and the directory, with every call to the
// service's community routes ("/app/djs/…"). One instance, on the main thread. It loads nothing by
// itself and keeps nothing on disk; the screens ask.
//
// Each published value belongs to the member signed in when it was asked for: signing out clears
// them all and drops the answers still on their way. Of the directory, the feed and the followed
// playlists, the newest request's answer is the one kept: an older one that arrives later is dropped.
class AreaDJs : public QObject
{
    Q_OBJECT
public:
    // One DJ's public profile, or the text that says why not: exactly one of the two.
    struct Perfil
    {
        std::optional<QJsonObject> dj;
        std::optional<QString> error;
    };
    // One shared playlist with its tracks, or the text that says why not.
    struct Abierta
    {
        std::optional<PlaylistDJ> playlist;
        std::optional<QString> error;
    };

    // What the service allows to share when it does not say.
    static constexpr qint64 kTope = 50;

    static AreaDJs& shared();
    AreaDJs(Cuenta& cuenta, Avisos& avisos, Navegacion& nav, MisPlaylists& mis, EstadoVecinos& estado,
            QObject* parent = nullptr);

    // --- Published state ----------------------------------------------------------------------
    // The member's own DJ profile as the service sends it, and whether it is switched on ("activo").
    const QJsonObject& perfil() const { return m_perfil; }
    bool perfilActivo() const;
    // How the member's playlists are shared, by playlist id.
    const QHash<QString, MiCompartida>& mias() const { return m_mias; }
    qint64 compartidas() const { return m_compartidas; }
    qint64 tope() const { return m_tope; }
    // Other DJs' playlists the member follows, in the service's order.
    const QList<PlaylistDJ>& seguidas() const { return m_seguidas; }
    const QList<PlaylistDJ>& feedPls() const { return m_feedPls; }
    const QList<NocheDJ>& feedNoches() const { return m_feedNoches; }
    // How many DJs the member follows.
    qint64 sigo() const { return m_sigo; }
    // The directory for the last query.
    const QList<DJMini>& djs() const { return m_djs; }
    const QList<DJMini>& destacados() const { return m_destacados; }
    const QList<DJMini>& curadores() const { return m_curadores; }
    const QList<PlaylistDJ>& plsSemana() const { return m_plsSemana; }
    // What kind of playlists plsSemana holds; "semana" for the week's.
    const QString& plsTipo() const { return m_plsTipo; }
    const QList<GeneroDJ>& generos() const { return m_generos; }
    const QList<PaisDJ>& paises() const { return m_paises; }
    // A directory query runs.
    bool cargando() const { return m_cargando; }
    // The last directory query got no answer it could read (the lists keep what they had); changes
    // with the directory.
    bool directorioFallo() const { return m_directorioFallo; }
    // Changes at each sign-out: what was loaded under another number belongs to a member who left.
    quint64 sesion() const { return m_sesion; }

    // --- The member's profile and sharing -----------------------------------------------------
    // Whether the service's answer was applied.
    QCoro::Task<bool> cargarYo();
    // The problems to show; empty when all went well.
    QCoro::Task<QStringList> guardarPerfil(QJsonObject datos);
    // A playlist with changes the service has not received is synced first.
    QCoro::Task<> compartir(QString id, std::optional<bool> compartida, std::optional<bool> ordenImporta);

    // --- Following, the feed, the directory ---------------------------------------------------
    // Whether the service answered.
    QCoro::Task<bool> cargarSeguidas();
    QCoro::Task<> cargarFeed();
    // An empty text is no filter.
    QCoro::Task<> descubrir(QString genero, QString pais, QString region, QString q);
    // The unfiltered directory, leaving the published state alone; nothing when the service did
    // not answer.
    QCoro::Task<std::optional<QList<DJMini>>> todosLosDJs();
    // `dj` is the slug, or the DJ's number in decimal. The service's new following state; nothing
    // on failure (with a warning) or when the answer does not say.
    QCoro::Task<std::optional<bool>> seguirDJ(QString dj, bool seguir);
    // Returns once the followed list shows the change.
    QCoro::Task<std::optional<bool>> seguirPlaylist(qint64 id, bool seguir);

    // --- One DJ, one playlist -----------------------------------------------------------------
    // None of these changes the published state.
    QCoro::Task<Perfil> perfilDe(QString dj);
    QCoro::Task<Abierta> playlist(qint64 id);
    // The like as the service now has it; nothing on failure or when the answer does not say.
    QCoro::Task<std::optional<bool>> gustaPlaylist(qint64 id, bool megusta);
    // The service copies it into the member's playlists; they are synced, the copy is opened and a
    // note says so. Whether the service took the copy.
    QCoro::Task<bool> copiar(PlaylistDJ p);
    QCoro::Task<> reportar(QString tipo, QString id, QString motivo, QString texto);

    // --- Requests -----------------------------------------------------------------------------
    // POSTs `campos` and "v" = "1" (over any "v" given) to "/app/djs/" + `ruta`.
    QCoro::Task<Cuenta::Resultado> api(QString ruta, Campos campos = {});
    // The reply's "message" as it stands (even empty); the no-network text at status 0; else `base`
    // with the status, "… (código N).".
    static QString mensaje(int estado, const QJsonObject& respuesta, const QString& base);

Q_SIGNALS:
    // perfil, mias, compartidas or tope.
    void yoChanged();
    void seguidasChanged();
    void feedChanged();
    // The directory's lists and filters.
    void directorioChanged();
    void cargandoChanged();

private:
    void aplicarYo(const QJsonObject& r);
    void setSeguidas(QList<PlaylistDJ> seguidas);
    void setCargando(bool v);
    void alCambiarSesion();
    // The answer belongs to the member still signed in.
    bool vigente(quint64 sesion) const { return sesion == m_sesion; }

    Cuenta& m_cuenta;
    Avisos& m_avisos;
    Navegacion& m_nav;
    MisPlaylists& m_mis;
    EstadoVecinos& m_estado;

    QJsonObject m_perfil;
    QHash<QString, MiCompartida> m_mias;
    qint64 m_compartidas = 0;
    qint64 m_tope = kTope;
    QList<PlaylistDJ> m_seguidas;
    QList<PlaylistDJ> m_feedPls;
    QList<NocheDJ> m_feedNoches;
    qint64 m_sigo = 0;
    QList<DJMini> m_djs;
    QList<DJMini> m_destacados;
    QList<DJMini> m_curadores;
    QList<PlaylistDJ> m_plsSemana;
    QString m_plsTipo = QStringLiteral("semana");
    QList<GeneroDJ> m_generos;
    QList<PaisDJ> m_paises;
    bool m_cargando = false;
    bool m_directorioFallo = false;

    // Changes at each sign-out: what was asked before belongs to the member who left.
    quint64 m_sesion = 0;
    // The newest request of each load.
    quint64 m_vezSeguidas = 0;
    quint64 m_vezFeed = 0;
    quint64 m_vezDescubrir = 0;
};
