#pragma once

#include "console/lectoraudio.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// What the audio benchmarks share: files generated with the system's ffmpeg in one temporary folder
// for the run, and the bare decode they are measured against.

// Runs ffmpeg quietly, overwriting; true when it ended well.
inline bool ffmpegCallado(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error")} + args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline QTemporaryDir& carpetaGenerada()
{
    static QTemporaryDir d;
    return d;
}

// The bare decode: every chunk read through the streaming reader, one sample of each touched.
inline double decodificar(const QString& ruta, double bloque = LectorAudio::Opciones().bloque)
{
    LectorAudio l;
    if (!l.abrir(ruta, LectorAudio::Opciones{0, 0, bloque}))
        return 0;
    double s = 0;
    for (qint64 n = l.leer(); n > 0; n = l.leer())
        s += l.canal(0)[n - 1];
    return s;
}
