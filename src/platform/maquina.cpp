#include "maquina.h"

#include <QFile>
#include <QRegularExpression>

namespace plataforma {

namespace {
QString leerId(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    const QString id = QString::fromLatin1(archivo.readAll()).trimmed();
    static const QRegularExpression hex32(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return hex32.match(id).hasMatch() ? id : QString();
}
}

QString uuidMaquina()
{
    QString id = leerId(QStringLiteral("/etc/machine-id"));
    if (id.isEmpty())
        id = leerId(QStringLiteral("/var/lib/dbus/machine-id"));
    if (id.isEmpty())
        return {};
    return id.left(8) + u'-' + id.mid(8, 4) + u'-' + id.mid(12, 4) + u'-' + id.mid(16, 4) + u'-'
        + id.mid(20);
}

} // namespace plataforma
