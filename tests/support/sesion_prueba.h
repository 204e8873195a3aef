#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace prueba {
// An access token whose payload names the member `uid` (none: a token without one).
inline QByteArray tokenDe(std::optional<qint64> uid)
{
    const QByteArray datos = uid ? QJsonDocument(QJsonObject{{QStringLiteral("uid"), *uid}}).toJson(QJsonDocument::Compact) : "{}";
    return "e30." + datos.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) + ".x";
}
} // namespace prueba

// A stored session whose token names the member `uid` (none: a token without one).
inline QByteArray sesionDe(std::optional<qint64> uid)
{
    return "{\"access_token\":\"" + prueba::tokenDe(uid) + "\"}";
}
