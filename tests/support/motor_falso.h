#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace prueba {
// The argument lists a fake tool recorded in `archivo`, one JSON array a line, in order.
QList<QStringList> llamadasDe(const QString& archivo);
} // namespace prueba

// The fake engine script (motor_falso/ytp) installed as the engine's "ytp" in the engine folder of
// the current home. It answers each command as the test sets it and records every call.
class MotorFalso
{
public:
    // With `conInterprete`, the engine folder also gets its interpreter (a link to the system's
    // Python 3), as an installed engine has; without it the runner falls back to "/usr/bin/env python3".
    explicit MotorFalso(bool conInterprete = true);

    // The engine folder it is installed in.
    QString carpeta() const { return m_carpeta; }

    // The answer to `comando` (a command word, or "command argument" for one argument only); see
    // motor_falso/ytp for its members.
    void responder(const QString& comando, const QJsonObject& respuesta);
    // The arguments of every call so far, in the order the calls started.
    QList<QStringList> llamadas() const;

private:
    void guardar() const;

    QString m_carpeta;
    QJsonObject m_respuestas;
};
