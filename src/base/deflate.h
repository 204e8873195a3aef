#pragma once

#include <QByteArray>

#include <optional>

// Raw DEFLATE (RFC 1951: no zlib or gzip header, zlib's window bits -15), as the service and the
// plugins expect it where a body carries "z": the Base64 of these bytes.

// The bytes compressed at zlib's default level.
QByteArray comprimirDeflate(const QByteArray& datos);

// The bytes of one whole raw DEFLATE stream; nothing when the input is not one (corrupt, cut short
// or followed by other bytes) or when it would come to more than `tope` bytes.
std::optional<QByteArray> descomprimirDeflate(const QByteArray& comprimidos, qsizetype tope);
