#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Zip archives as the plugins' packages come: entries stored or deflated, no encryption, no ZIP64,
// no archive split over several files. The whole archive is read from memory and every entry is
// checked against its CRC-32; anything else, a damaged or cut archive, or one that would unpack to
// more than the caps, gives nothing.
namespace zip {

struct Entrada
{
    enum class Tipo { archivo, carpeta, enlace, otro };
    // The name as the archive writes it ("/" between folders, a folder's ending in "/").
    QString nombre;
    Tipo tipo = Tipo::archivo;
    QByteArray datos;
};

struct Topes
{
    qsizetype bytes = 64 * 1024 * 1024;
    int entradas = 4096;
};

// The entries in the central directory's order; `motivo` says why there are none.
std::optional<QList<Entrada>> leer(const QByteArray& archivo, const Topes& topes = {}, QString* motivo = nullptr);

} // namespace zip
