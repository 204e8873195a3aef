#pragma once


#include "support/plazos.h"

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace prueba {

// What a camera reads in the picture: the text of its one QR code, decoded by zbarimg (Debian's
// zbar-tools) as raw bytes taken for UTF-8. Nothing when no code is found.
inline std::optional<QString> leerQR(const QImage& imagen)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("qr.png"));
    if (!dir.isValid() || !imagen.save(ruta, "PNG"))
        return std::nullopt;
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), ruta});
    if (!zbar.waitForFinished(prueba::kPlazoCuelgue) || zbar.exitStatus() != QProcess::NormalExit || zbar.exitCode() != 0)
        return std::nullopt;
    QByteArray salida = zbar.readAllStandardOutput();
    // zbarimg ends each code with a line feed.
    if (salida.endsWith('\n'))
        salida.chop(1);
    return QString::fromUtf8(salida);
}

} // namespace prueba
