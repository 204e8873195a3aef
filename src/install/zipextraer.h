#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

// Unpacking an archive too large to hold in memory (the program's own updates): the same archives the
// zip reader takes (stored or deflated entries, no encryption, no ZIP64, one file), read and written
// in pieces, each entry checked against its size and CRC-32 as it is written.
namespace zip {

struct TopesDisco
{
    qint64 bytes = qint64(2) * 1024 * 1024 * 1024;
    int entradas = 4096;
};

// Unpacks `archivo` (open for reading, seekable) into the existing folder `carpeta`. Only plain files
// and folders below it: a link, a device, an absolute or climbing name, or a name given twice refuses
// the whole archive, as does any damage. The names written, in the archive's order; nothing, with
// `motivo` saying why, on any failure (what was written is then left for the caller to remove).
// Blocks: meant for a background thread.
std::optional<QStringList> extraer(QIODevice& archivo, const QString& carpeta, const TopesDisco& topes = {},
                                   QString* motivo = nullptr);

} // namespace zip
