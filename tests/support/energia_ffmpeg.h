#pragma once

#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

// The two ffmpeg runs the energy measurement replaces, in the form Debian's ffmpeg 5.1 accepts (its
// aspectralstats has no "measure" option and its ebur128 no "framelog"), for the reference test and
// the benchmark.
namespace prueba {

inline const QString& cadenaEnergia1()
{
    static const QString c = QStringLiteral("aformat=channel_layouts=mono,aresample=44100,aspectralstats=win_size=2048:overlap=0.5,"
                                            "ametadata=mode=print:file=-,astats=metadata=0:reset=0,ebur128");
    return c;
}

inline const QString& cadenaEnergia2()
{
    static const QString c = QStringLiteral("aformat=channel_layouts=mono,aresample=44100,lowpass=f=150,asetnsamples=n=1024:p=0,"
                                            "astats=metadata=1:reset=1,ametadata=mode=print:key=lavfi.astats.Overall.RMS_level:file=-");
    return c;
}

// "ffmpeg -hide_banner -nostats -ss <inicio> -t 60 -i <archivo> -vn -af <cadena> -f null -": its
// standard output and standard error.
inline QPair<QString, QString> corridaEnergia(const QString& archivo, const QString& inicio, const QString& cadena)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"), QStringLiteral("-nostats"), QStringLiteral("-ss"), inicio,
                                       QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-i"), archivo,
                                       QStringLiteral("-vn"), QStringLiteral("-af"), cadena, QStringLiteral("-f"),
                                       QStringLiteral("null"), QStringLiteral("-")});
    p.waitForFinished(120'000);
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace prueba
