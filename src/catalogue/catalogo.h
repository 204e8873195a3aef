#pragma once

#include "records/grupoexplorar.h"
#include "records/seccion.h"
#include "catalogue/zenobra.h"
#include "records/tema.h"
#include "records/topitem.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

class Cuenta;
class Descargas;
class Navegacion;

// The pool side of the service and the local download engine, for every screen: the pool's
// folders and the member's crates, the pool's tracks, engine searches merged with the music site's
// songs, the address of any track, and crate deletion. One shared instance on the main thread;
// operations interleave at their waits.
class Catalogo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<CarpetaPool> carpetas READ carpetas NOTIFY carpetasChanged)
public:
    using Carpeta = CarpetaPool;

    static Catalogo& shared();
    // A catalogue of its own over the given neighbours; the program uses shared().
    Catalogo(Cuenta& cuenta, Navegacion& navegacion, Descargas& descargas, QObject* parent = nullptr);

    const QList<Carpeta>& carpetas() const { return m_carpetas; }

    // A list the service answered, or why it could not be had: a failure is not an empty list.
    struct Carga
    {
        QList<Tema> temas;
        std::optional<QString> error;
        // The service's status code; 0 when no answer came.
        int estado = 0;
        bool ok() const { return !error; }
    };

    // Replaces the folder list with the service's answer. A failed call keeps the list there was
    // and asks again when the network comes back (alVolverLaRed). True when the list came.
    QCoro::Task<bool> cargarCarpetas();
    // Asks for the folders again when the last load failed.
    void alVolverLaRed();
    bool carpetasFallidas() const { return m_carpetasFallidas; }
    // `carpeta` given (even empty) sends "genero"; an empty `q` sends none.
    QCoro::Task<Carga> cargarTemasDePool(std::optional<QString> carpeta, std::optional<QString> q,
                                         qint64 limite = 200);
    // The same, a failure read as an empty list.
    QCoro::Task<QList<Tema>> temasDePool(std::optional<QString> carpeta, std::optional<QString> q,
                                         qint64 limite = 200);
    // The engine's search; with `canciones`, the music site's songs lead and replace its audio.
    // `corte` calls the engine's run off (an empty list then).
    QCoro::Task<QList<Tema>> temasDeZenobra(QString q, bool canciones, Corte corte = {});
    // `bajar`: the address is wanted for a download rather than for playing.
    QCoro::Task<Direccion> direccion(Tema tema, bool bajar);
    // Only the member's own crates ("@crate:N" without a DJ); others are left alone.
    QCoro::Task<> borrarCrate(Carpeta carpeta);

    // The parts of the work that need no network, apart for the tests.
    static QList<Carpeta> carpetasDe(const QJsonObject& respuesta);
    static QList<Tema> temasDe(const QJsonObject& respuesta);
    static QList<Tema> mezclar(const QList<Tema>& delMotor, const std::optional<QList<Tema>>& canciones);
    // The pool's answer to "/vdj/resolve": only a web address may be downloaded or streamed.
    static Direccion direccionDePool(int estado, const QJsonObject& respuesta);
    static Direccion direccionDeBiblioteca(const QString& ruta);

    // --- Browsing the pool by group. Neither call reports failure: it gives an empty list.

    // One song of a grouped list: the track that heads it and its other versions, in the service's
    // order (the service decides the grouping).
    struct Cancion
    {
        Tema tema;
        QList<Tema> versiones;
    };
    struct PaginaAgrupada
    {
        QList<Cancion> canciones;
        // The service has a further page.
        bool hayMas = false;
    };

    // The groups of one family ("generos", "tiendas", "meses", "idiomas", "semanas"...), counted
    // within the filter's fields `dentro` (empty: the whole pool).
    QCoro::Task<QList<GrupoExplorar>> explorar(QString tipo, QMap<QString, QString> dentro = {});
    // The same, nothing when the service did not answer with a 200 (an empty list is an answer).
    QCoro::Task<std::optional<QList<GrupoExplorar>>> explorarCarga(QString tipo, QMap<QString, QString> dentro = {});
    // One page of the filter's pool tracks, one entry per song; `medio` is "audio" or "video".
    QCoro::Task<PaginaAgrupada> temasAgrupados(Filtro f, QString orden, int pagina, QString medio, bool soloClean);
    // One track record of the browse replies; nothing without an id.
    static std::optional<Tema> temaDeApp(const QJsonObject& d);
    static QList<GrupoExplorar> gruposDe(const QJsonObject& respuesta);
    static PaginaAgrupada agrupadosDe(const QJsonObject& respuesta);

    // --- Chart and playlist items matched to tracks, by title and artist alone. None of these
    // reports failure: a song that cannot be matched gives nothing or an empty list.

    // The public top-songs chart (50 Latin songs), read once per run: after a non-empty answer later
    // calls make no request.
    QCoro::Task<QList<TopItem>> topLatino();
    static QList<TopItem> topDe(const QJsonObject& respuesta);
    // The chart's host: the embedded setting "VRLNTop".
    static QString hostTop();
    // The pool's MP3 audio of the song, its clean version first.
    QCoro::Task<std::optional<Tema>> resolverPoolDeLista(TopItem item);
    // Any playable track: one the engine finds, else a pool track with a matching title.
    QCoro::Task<std::optional<Tema>> resolver(TopItem item);
    // The song's original audio on the video platform, else the best engine track, else resolver().
    QCoro::Task<std::optional<Tema>> resolverFonarium(TopItem item);
    // The engine's first audio result that is not karaoke, else its first such video.
    static std::optional<Tema> primeroDelMotor(const QList<Tema>& temas);
    // The best original among engine tracks found by other means, by score.
    static std::optional<Tema> mejorOriginal(const QList<Tema>& candidatos, const TopItem& item);
    // The song's official videos, then its pool tracks, without `sin` and without repeated keys.
    QCoro::Task<QList<Tema>> variaciones(TopItem item, std::optional<Tema> sin);
    // The song's best audio upload on the video platform, searched with the engine's yt-dlp.
    static QCoro::Task<std::optional<Tema>> audioOriginal(TopItem item);
    // Up to `maximo` music videos of the song (official, live or remastered), best first, labelled.
    static QCoro::Task<QList<Tema>> videosOriginales(TopItem item, int maximo = 4);

Q_SIGNALS:
    void carpetasChanged();

private:
    Cuenta& m_cuenta;
    Navegacion& m_navegacion;
    Descargas& m_descargas;
    QList<Carpeta> m_carpetas;
    // The chart once it was read with at least one item, for the rest of the run.
    std::optional<QList<TopItem>> m_cacheTop;
    bool m_carpetasFallidas = false;
};
