#pragma once

#include "base/esperas.h"
#include "catalogue/descargas.h"
#include "playlists/misplaylists.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class CupoTandas;
class Red;

// Copies of the member's playlists outside the store: the playlists kept available without
// internet (their missing tracks downloaded in runs, two tracks at a time over all playlists, taken
// up again when tracks are added or the network returns), and the playlist written as an M3U file
// where the member chooses or into VirtualDJ's "Playlists". The offline state and the runs'
// progress are the store's published `sinInternet` and `progreso`. One instance, on the main thread.
class CopiasPlaylists final : public QObject, public CopiasSinInternet
{
    Q_OBJECT
public:
    // An M3U export ready for the save panel: what it writes and what the panel says.
    struct PedidoM3U
    {
        QByteArray contenido;
        // Tracks written (those with a file), and tracks in the playlist.
        int archivos = 0;
        int temas = 0;
        // The playlist's name made a file name, with ".m3u".
        QString nombrePropuesto;
        QString mensaje;
    };

    static CopiasPlaylists& shared();
    CopiasPlaylists(MisPlaylists& mis, Descargas& dl, Red& red, CupoTandas& cupo, QObject* parent = nullptr);
    ~CopiasPlaylists() override;

    // --- Available without internet -----------------------------------------------------------
    bool esSinInternet(const QString& id) const;
    // Switches it on and downloads what is missing, telling how it went.
    void activarSinInternet(const QString& id);
    // Switches it off; with `borrarArchivos`, what its runs downloaded and no other playlist holds
    // goes to the trash.
    void desactivarSinInternet(const QString& id, bool borrarArchivos);
    // A request: one run per playlist at a time; a request during a run brings one quiet run more
    // after it. `callado` (automatic requests) notes only failures.
    void bajarLoQueFalta(const QString& id, bool callado) override;
    // Ends the run at once; its late results change nothing. Only the downloads it started itself
    // are cancelled.
    void cancelarTanda(const QString& id) override;
    void alVolverLaRed(bool soloBajar) override;

    // --- Export -------------------------------------------------------------------------------
    // The export of the playlist's tracks on disk; nothing for an unknown playlist, and nothing
    // with the warning when none of its tracks is on disk.
    std::optional<PedidoM3U> pedidoM3U(const QString& id);
    // Writes the export to `ruta` (replacing it, in one step) and tells how it went.
    QCoro::Task<bool> exportarM3U(PedidoM3U pedido, QString ruta);
    // Writes the playlist into VirtualDJ's "Playlists" folders and tells how it went.
    void aVirtualDJ(const QString& id);

private:
    struct Tanda;
    bool viva(const QString& id, const QUuid& token) const;
    void lanzar(const std::shared_ptr<Tanda>& tanda);
    QCoro::Task<> hijo(std::shared_ptr<Tanda> tanda, Tema tema);
    QCoro::Task<Descargas::DeTanda> bajarEnTanda(QString id, QUuid token, Tema tema);
    void alTerminarHijo(const std::shared_ptr<Tanda>& tanda, const Tema& tema, const Descargas::DeTanda& r);
    void terminar(const Tanda& tanda);
    void setNota(const QString& nota);

    MisPlaylists& m_mis;
    Descargas& m_dl;
    Red& m_red;
    CupoTandas& m_cupo;

    // The token of each playlist's live run: a run is alive while its own token is here.
    QHash<QString, QUuid> m_tandaViva;
    // Playlists asked for during their run: one quiet run more when it ends.
    QSet<QString> m_otraVez;
    // The downloads each playlist's run started itself (not those it found running).
    QHash<QString, QSet<QString>> m_enVuelo;
    // Tracks waiting for a cancelled download of theirs to be torn down.
    Esperas m_cambioEnCurso;
};
