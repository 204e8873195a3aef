#pragma once

#include "records/tema.h"

#include <QCoroTask>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class Turnos;

// Ends engine runs before their time: every run started with it ends when cortar() is called (its
// whole process tree, its turn, an empty answer); a run still waiting for its turn gives it up
// unused. One per piece of work that may be called off (a search superseded by the next one).
class CorteMotor : public QObject
{
    Q_OBJECT
public:
    void cortar();
    bool cortado() const { return m_cortado; }

Q_SIGNALS:
    void alCortar();

private:
    bool m_cortado = false;
};
using Corte = std::shared_ptr<CorteMotor>;

// The runner of the local download engine: starts the engine script "ytp", yt-dlp and other tools
// as child processes with an argument list (never a command line), collects their standard output
// as text and limits how many run at once. Every failure (no engine, no network simulated, a
// program that cannot start, output that is not UTF-8, a run that passes its time limit or is cut)
// gives the empty text; callers turn that into their own messages. No run outlives the program:
// each ends, with everything it started, at its limit, when cut, when the program quits and when
// the program dies (platform/custodia.h).
class Zenobra
{
public:
    Zenobra() = delete;

    // Two runs at once for everything, first come first served; video fetches take the single turn
    // of turnosVideo instead.
    static Turnos& turnos();
    static Turnos& turnosVideo();

    // The engine script's path when the file is there.
    static std::optional<QString> motor();

    // The engine script with these arguments (the command word first).
    static QCoro::Task<QString> correr(QStringList argumentos, Corte corte = {});
    // yt-dlp with these arguments, as the caller wrote them.
    static QCoro::Task<QString> ytdlp(QStringList argumentos, std::chrono::seconds limite = kLimiteYtdlp);
    // yt-dlp with options, then "--", then texts from outside (a query, a pasted link), so that a
    // text beginning with "-" is never taken for an option.
    static QCoro::Task<QString> ytdlp(QStringList opciones, QStringList entradas,
                                      std::chrono::seconds limite = kLimiteYtdlp);
    // What a run outside the turns left.
    struct Corrida
    {
        QByteArray salida;
        // The error output as text; empty when it was not kept or is not UTF-8.
        QString error;
        // Ended before its end: it passed its time limit, or whoever wanted it went away.
        bool cortada = false;
    };
    // yt-dlp outside the engine's turns, its error output kept: options, "--", then texts from
    // outside. Ended, with what it started, when `limite` passes or when `dueno` (when given) is
    // destroyed. Nothing runs without an engine, while no network is simulated or once `dueno` is gone.
    static QCoro::Task<Corrida> ytdlpAparte(QStringList opciones, QStringList entradas, std::chrono::seconds limite,
                                            QObject* dueno = nullptr);
    // Any program under the engine's turns (shell scripts of the installer, checks).
    static QCoro::Task<QString> proceso(QString programa, QStringList argumentos,
                                        std::chrono::seconds limite = kLimiteProceso);

    // Any program under the engine's turns with its error output kept: in its own pipe, or with
    // `unirError` merged into the output (as a shell's "2>&1"). Nothing is run when it cannot start.
    static QCoro::Task<Corrida> procesoConError(QString programa, QStringList argumentos, bool unirError,
                                                std::chrono::seconds limite = kLimiteProceso);

    // Any program run to its end (or its limit), without turns, its output discarded: its exit
    // status, or nothing when it could not start, crashed or passed the limit.
    static QCoro::Task<std::optional<int>> estadoDe(QString programa, QStringList argumentos,
                                                    std::chrono::seconds limite);

    struct Video
    {
        // The video file in the engine's cache.
        QString archivo;
        // It was already in the cache before this fetch, so the engine keeps its copy.
        bool quedarse = false;

        friend bool operator==(const Video&, const Video&) = default;
    };
    // Fetches the video of an engine track at no more than `altura` pixels high.
    static QCoro::Task<std::optional<Video>> videoBueno(QString id, qint64 altura);
    // Where the engine's cache keeps the track's file, when it keeps one that exists.
    static QCoro::Task<std::optional<QString>> enCacheDelMotor(QString id);

    // The output of "search" as tracks.
    static QList<Tema> temasDeBusqueda(const QString& salida);
    // The output of "resolve" as an address or a message for the user: an http or https address,
    // or a file of the engine's own cache (fetched videos); anything else is refused.
    static Direccion direccionDeResolve(const QString& salida);
    // The path when it is a regular file inside the engine's cache folder, links and ".." resolved.
    static std::optional<QString> archivoDelMotor(const QString& ruta);
    // The platform's thumbnail for a video id ("a_" in front is dropped).
    static QString portada(const QString& id);
    // The platform's thumbnail host: the embedded setting "VRLNMiniaturas".
    static QString hostMiniaturas();

    // How long a run may take before it is ended and its turn freed: a hung tool must not hold one
    // of the two turns for ever. Searches and resolutions are short; a video fetch may be long.
    static constexpr std::chrono::seconds kLimiteBuscar{90};
    static constexpr std::chrono::seconds kLimiteResolver{90};
    static constexpr std::chrono::seconds kLimiteCache{30};
    static constexpr std::chrono::seconds kLimiteTraer{30 * 60};
    static constexpr std::chrono::seconds kLimiteOtro{120};
    static constexpr std::chrono::seconds kLimiteYtdlp{300};
    static constexpr std::chrono::seconds kLimiteProceso{600};
    static std::chrono::seconds limiteDe(const QString& comando);

private:
    static QCoro::Task<Corrida> correrHijo(QString programa, QStringList argumentos, std::chrono::milliseconds limite,
                                           QString nombre, bool conError, QPointer<QObject> dueno, bool conDueno,
                                           Corte corte = {}, bool unirError = false);
    // `nombre` names the run in the action log when it passes its limit (never a query or a title).
    static QCoro::Task<QString> procesoLibre(QString programa, QStringList argumentos,
                                             std::chrono::milliseconds limite, QString nombre, Corte corte);
    static QCoro::Task<QString> enTurno(Turnos& turnos, QString programa, QStringList argumentos,
                                        std::chrono::milliseconds limite, QString nombre, Corte corte = {});
};
