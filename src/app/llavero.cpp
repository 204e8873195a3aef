#include "llavero.h"

#include "platform/secretos.h"
#include "producto.h"

#include <QJsonDocument>

namespace Llavero {

QString servicio()
{
    return Producto::esOstrial() ? QStringLiteral("com.vireluna.ostrial") : QStringLiteral("com.vireluna.app");
}

QCoro::Task<QJsonObject> leer()
{
    const auto datos = co_await plataforma::Secretos::actual().leer(servicio(), cuenta());
    if (!datos)
        co_return QJsonObject();
    const QJsonDocument doc = QJsonDocument::fromJson(*datos);
    co_return doc.isObject() ? doc.object() : QJsonObject();
}

QCoro::Task<bool> guardar(QJsonObject sesion)
{
    co_return co_await plataforma::Secretos::actual().guardar(servicio(), cuenta(),
                                                              QJsonDocument(sesion).toJson(QJsonDocument::Compact));
}

QCoro::Task<bool> borrar()
{
    co_return co_await plataforma::Secretos::actual().borrar(servicio(), cuenta());
}

} // namespace Llavero

QJsonObject datosToken(const QString& token)
{
    const QStringList partes = token.split(u'.');
    if (partes.size() != 3)
        return {};
    QByteArray medio = partes.at(1).toLatin1();
    if (partes.at(1).toLatin1() != partes.at(1).toUtf8())
        return {};
    medio.replace('-', '+').replace('_', '/');
    while (medio.size() % 4 != 0)
        medio.append('=');
    const auto decodificado = QByteArray::fromBase64Encoding(medio, QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado)
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(*decodificado);
    return doc.isObject() ? doc.object() : QJsonObject();
}
