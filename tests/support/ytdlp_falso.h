#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The fake yt-dlp (motor_falso/yt-dlp) installed as "bin/yt-dlp" in the engine folder of the current
// home, where the runner finds it when the engine has no "yt-dlp" script of its own. It prints the
// output set for a search text and records the arguments of every run.
class YtdlpFalso
{
public:
    YtdlpFalso();

    // What a run whose last argument is `busqueda` prints; "*" answers any other search.
    void responder(const QString& busqueda, const QString& salida);
    // The same, as a flat search's JSON: {"entries": entradas}.
    void responder(const QString& busqueda, const QJsonArray& entradas);
    // The arguments of every run so far, in the order the runs started.
    QList<QStringList> llamadas() const;

private:
    void guardar() const;

    QString m_carpeta;
    QJsonObject m_respuestas;
};
