/*
 * Packs bytes into one raw deflate stream and unpacks such a stream under a size cap. Packing
 * sizes its buffer up front and finishes in one call, while unpacking grows the output chunk by
 * chunk until zlib reports the end or an error. Both free the zlib state before judging the
 * result, so a failed run releases it too.
 */
#include "deflate.h"

#include <zlib.h>

#include <algorithm>

namespace {
// Shared by both directions: the window used to inflate must not be smaller than the one used to
// deflate.
constexpr int kBitsVentana = -15;
constexpr qsizetype kTrozo = 64 * 1024;
} // namespace

QByteArray comprimirDeflate(const QByteArray& datos)
{
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kBitsVentana, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray salida(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(datos.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
    z.avail_in = static_cast<uInt>(datos.size());
    z.next_out = reinterpret_cast<Bytef*>(salida.data());
    z.avail_out = static_cast<uInt>(salida.size());
    // deflateBound() leaves room for the whole stream, so one call finishes it.
    const int r = deflate(&z, Z_FINISH);
    const auto escritos = static_cast<qsizetype>(z.total_out);
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        return {};
    salida.truncate(escritos);
    return salida;
}

std::optional<QByteArray> descomprimirDeflate(const QByteArray& comprimidos, qsizetype tope)
{
    z_stream z{};
    if (inflateInit2(&z, kBitsVentana) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(comprimidos.constData()));
    z.avail_in = static_cast<uInt>(comprimidos.size());
    QByteArray salida;
    int r = Z_OK;
    // With a cap of 100000 the first pass offers 65536 bytes and the second 100001 - 65536 =
    // 34465.
    while (r == Z_OK) {
        // One byte past the cap is room enough to tell that the output would pass it.
        const qsizetype hueco = std::min(kTrozo, tope + 1 - salida.size());
        const qsizetype antes = salida.size();
        salida.resize(antes + hueco);
        z.next_out = reinterpret_cast<Bytef*>(salida.data() + antes);
        z.avail_out = static_cast<uInt>(hueco);
        r = inflate(&z, Z_NO_FLUSH);
        // Drops the unused tail of the chunk, so the cap test counts real bytes and the next pass
        // appends right after them.
        salida.resize(antes + hueco - static_cast<qsizetype>(z.avail_out));
        if (salida.size() > tope)
            r = Z_BUF_ERROR;
        else if (r == Z_BUF_ERROR && z.avail_in == 0)
            r = Z_DATA_ERROR; // cut short: more input was needed
        else if (r == Z_BUF_ERROR && z.avail_out == 0)
            r = Z_OK;
    }
    const bool entero = r == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!entero)
        return std::nullopt;
    return salida;
}
