#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fake yt-dlp (motor_falso/yt-dlp) installed as "bin/yt-dlp" in the engine folder of the current
// home, where the runner finds it when the engine has no "yt-dlp" script of its own. It prints the
// output (and error output) set for a search text or an address and records the arguments of every
// run.
class YtdlpFalso
{
public:
    YtdlpFalso();

    // What a run whose last argument is `busqueda` prints; "*" answers any other search.
    void responder(const QString& busqueda, const QString& salida);
    // The same, as a flat search's JSON: {"entries": entradas}.
    void responder(const QString& busqueda, const QJsonArray& entradas);
    // Output and error output for a run whose last argument is `direccion`.
    void responder(const QString& direccion, const QString& salida, const QString& error);
    // A run whose last argument is `direccion` never ends on its own.
    void colgar(const QString& direccion);
    // The process id of the last run that hung, once it started.
    std::optional<qint64> pidColgado() const;
    // The arguments of every run so far, in the order the runs started.
    QList<QStringList> llamadas() const;

private:
    void guardar() const;

    QString m_carpeta;
    QJsonObject m_respuestas;
};
