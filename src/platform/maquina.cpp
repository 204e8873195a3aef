/*
 * Reads the machine id from one of two system files and turns it into a UUID text with a keyed
 * hash. A missing or malformed id passes through as an empty string, so the result is either a
 * whole UUID or empty.
 */
#include "maquina.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

namespace plataforma {

namespace {

bool esHex32(const QString& id)
{
    static const QRegularExpression hex32(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return hex32.match(id).hasMatch();
}

QString leerId(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    const QString id = QString::fromLatin1(archivo.readAll()).trimmed();
    return esHex32(id) ? id : QString();
}

} // namespace

QString idDeAplicacion(const QString& idMaquina)
{
    if (!esHex32(idMaquina))
        return {};
    const QByteArray clave = QByteArray::fromHex(idMaquina.toLatin1());
    const QByteArray aplicacion = QByteArray::fromHex(kIdAplicacion);
    // The 32-byte digest is cut to the 16 bytes a UUID holds.
    QByteArray id = QMessageAuthenticationCode::hash(aplicacion, clave, QCryptographicHash::Sha256).left(16);
    // Marked as a random (version 4) UUID, as systemd does with these ids.
    id[6] = static_cast<char>((id[6] & 0x0F) | 0x40);
    // Sets the top two bits to 10 and keeps the other six: 0xFF becomes 0xBF.
    id[8] = static_cast<char>((id[8] & 0x3F) | 0x80);
    const QString h = QString::fromLatin1(id.toHex());
    return h.left(8) + u'-' + h.mid(8, 4) + u'-' + h.mid(12, 4) + u'-' + h.mid(16, 4) + u'-' + h.mid(20);
}

QString uuidMaquina()
{
    QString id = leerId(QStringLiteral("/etc/machine-id"));
    if (id.isEmpty())
        id = leerId(QStringLiteral("/var/lib/dbus/machine-id"));
    return idDeAplicacion(id);
}

} // namespace plataforma
