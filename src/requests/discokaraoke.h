#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The list of the DJ's own karaokes as the public request page receives it: [title, artist] pairs,
// written as compact JSON, signed with its SHA-1 and sent compressed.
namespace discokaraoke {

// At most this many pairs go.
inline constexpr int kTope = 40000;

// The pairs as compact JSON: the same bytes for the same list, run after run (the service compares
// the signature it holds with ours).
QByteArray json(const QList<QStringList>& pares);
// The SHA-1 of the JSON text, 40 lower-case hexadecimal digits.
QString firma(const QByteArray& json);
// The JSON compressed as raw DEFLATE in URL-safe Base64 without padding; nothing when the
// compression failed.
std::optional<QString> lista(const QByteArray& json, qsizetype* bytes = nullptr);

// One list read from the library index, ready to go: the number of pairs, its signature and its
// payload with the compressed size. `igual`: the signature is the one the service holds, nothing
// to send.
struct Preparado
{
    qint64 pares = 0;
    QString firma;
    bool igual = false;
    QString lista;
    qsizetype bytes = 0;
};
// Reads the index and prepares the list; nothing when the index is not open, nothing was read into
// it yet, its query failed or the compression failed. Blocks: runs off the main thread.
std::optional<Preparado> preparar(const std::optional<QString>& servidor);

} // namespace discokaraoke
