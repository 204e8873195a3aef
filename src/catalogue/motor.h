#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// The download engine's folder: where it is, where each tool lies in it, whether the engine is
// ready, its installation from the archive built into the program, and its settings file
// "config.json". It runs no engine command itself (that is Zenobra's job); it only hands out paths.
// Nothing here reports to the user or to the action log: a failure leaves the folder as it was and
// the next launch tries again.
class Motor
{
public:
    Motor() = delete;

    // ~/Library/Application Support/Zenobra. Computed from the home folder on each call, so that
    // tests with a temporary home never touch the real one; within a run it does not change.
    static QString carpeta();
    // The engine script "ytp" in the folder, whether it exists or not.
    static QString ytp();
    // The engine's own interpreter: the first executable one of python/bin/python3.12 and
    // python-x86_64/bin/python3.12, in the order the processor prefers.
    static std::optional<QString> python();
    static std::optional<QString> python(const QString& maquina);
    // The machine name of the system's uname record ("x86_64", "aarch64", ...).
    static QString maquina();
    // The words that start yt-dlp: the interpreter and the script "yt-dlp", or else an executable
    // "bin/yt-dlp" alone.
    static std::optional<QStringList> ytdlp();
    // The script is there and an interpreter for it.
    static bool listo();
    // bin/ffmpeg when it is executable (the MP3 extraction's ffmpeg).
    static std::optional<QString> ffmpeg();

    // Run once at start: unpacks the archive when the engine is not ready, otherwise only brings
    // "ytp" up to date; then forces the playback settings. Never fails towards the caller.
    static QCoro::Task<> instalarSiFalta();
    // Replaces "ytp" with the archive's one when they differ, never leaving a half-written script.
    static QCoro::Task<> ponerYtpAlDia();
    // Makes "max_height" equal to `altura`; writes only when it differs.
    static void ponerAltura(qint64 altura);
    // Makes "playback" and "playback_audio" both "stream"; a damaged file stays as it is.
    static void arreglarConfig();

    // The "config.json" the installation writes when there is none, byte for byte.
    static QByteArray configPorDefecto();

    // For tests: use the archive at `ruta` instead of the built-in one; an empty text stands for a
    // program without archive; nothing restores the built-in one.
    static void usarArchivo(std::optional<QString> ruta);
};
