#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

// The signature of a plugin package: Ed25519 over the package's SHA-256, in base64, by one of the
// maker's keys the build carries ("VRLNClavesPlugin" of the embedded information).
namespace firma {

// The keys of the build, raw (32 bytes each); the malformed ones are left out.
QList<QByteArray> claves();

struct Veredicto
{
    bool buena = false;
    // Good: which key signed (its first base64 characters); bad: why not.
    QString detalle;
};

// Hashes the device from its start to its end in pieces (it stays open, at its end) and checks the
// signature text against each key. Blocks: meant for a background thread.
Veredicto comprobar(QIODevice& paquete, const QByteArray& firmaBase64, const QList<QByteArray>& claves);

} // namespace firma
