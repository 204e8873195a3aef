#pragma once

#include "records/tema.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The video platform's music site searched for songs: every song row of its answer becomes a
// track of origin zenobra ("a_" + video id) that the engine can later resolve and fetch like its
// own results. No sign-in, nothing sent to the service, no engine process. Answers are remembered
// for 1800 s; a refusal (403, 429) leaves the site alone for 600 s. Main thread only.
class CancionesMusica
{
public:
    CancionesMusica() = delete;

    // No list: nothing could be asked or no usable answer came. An empty list: the site answered and
    // no row qualified. Never shows or logs anything.
    static QCoro::Task<std::optional<QList<Tema>>> buscar(QString texto);

    // The music site's origin (scheme and host): the embedded setting "VRLNMusica".
    static QUrl origen();
    // The memo's key of a query: trimmed as recortar() does, lower-cased.
    static QString clave(const QString& texto);
    // White space (spaces, tabs and other space characters) trimmed at both ends; line breaks stay.
    static QString recortar(const QString& texto);

    // For tests: forgets every answer and lifts a pause.
    static void olvidar();

    // The songs of one answer of the site, in document order, each once; nothing when it is no JSON.
    static std::optional<QList<Tema>> temasDe(const QByteArray& cuerpo);

private:
    static std::optional<Tema> cancion(const QJsonObject& fila);
};
