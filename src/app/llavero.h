#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

// The program's own session between runs: one item of the system's secret store holding the session
// object as compact JSON.
namespace Llavero {

// "com.vireluna.ostrial" in the Ostrial edition, "com.vireluna.app" otherwise.
QString servicio();
inline QString cuenta() { return QStringLiteral("sesion"); }

// The stored session object; empty when there is none or it cannot be read.
QCoro::Task<QJsonObject> leer();
// Whether the store held a session when it last answered; nothing while that is unknown. Kept in the
// settings, so a start can tell before the store answers.
std::optional<bool> haySesion();
// Replaces the item; when the write fails the previous session stays stored.
QCoro::Task<bool> guardar(QJsonObject sesion);
QCoro::Task<bool> borrar();

} // namespace Llavero

// The claims of a token's payload (the middle of its three "."-separated parts, Base64URL JSON);
// empty when the token is missing or malformed. No signature is checked: it is read only to compare
// member, device and expiry.
QJsonObject datosToken(const QString& token);
