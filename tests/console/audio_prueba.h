#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace prueba {

// Runs the system's ffmpeg quietly; true when it ended well and made `salida`.
inline bool ffmpeg(QStringList args, const QString& salida)
{
    QDir().mkpath(QFileInfo(salida).absolutePath());
    args.prepend(QStringLiteral("error"));
    args.prepend(QStringLiteral("-loglevel"));
    args.prepend(QStringLiteral("-y"));
    args << salida;
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), args);
    return p.waitForFinished(120'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
           && QFileInfo(salida).size() > 0;
}

// A sound from one of ffmpeg's generators ("sine=...", "aevalsrc=...", "anullsrc=..."), with the
// output options `opciones` (codec, channels, length).
inline bool sonido(const QString& salida, const QString& fuente, const QStringList& opciones = {})
{
    return ffmpeg(QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), fuente} + opciones,
                  salida);
}

// 2 s at 100 Hz then 2 s at 5 kHz, mono, 44.1 kHz, both halves at the same level.
inline QString dosTonos()
{
    return QStringLiteral("aevalsrc=exprs='0.5*sin(2*PI*if(lt(t,2),100,5000)*t)':s=44100:d=4");
}

} // namespace prueba
