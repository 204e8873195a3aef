/*
 * Reads a whole zip held in memory and returns its entries already unpacked, or nothing and a
 * reason at the first fault; there is no partial result. leer() finds the end record at the tail,
 * takes from it the place of the central directory, walks that directory and follows each entry to
 * its local header and data. Sizes and offsets are checked against the buffer and the caller's
 * limits before they are used.
 */
#include "install/zip.h"

#include "base/deflate.h"

#include <zlib.h>

namespace {

constexpr quint32 kFinDirectorio = 0x06054b50;
constexpr quint32 kEntradaCentral = 0x02014b50;
constexpr quint32 kCabeceraLocal = 0x04034b50;
constexpr qsizetype kLargoFin = 22;
constexpr qsizetype kLargoCentral = 46;
constexpr qsizetype kLargoLocal = 30;

// Little-endian reads that never go past the buffer.
struct Lector
{
    const QByteArray& b;

    // Compares with the room left instead of adding, so large values cannot overflow. With 100
    // bytes, 20 from position 90 do not fit, as only 10 remain. u16() and u32() do not check by
    // themselves: callers must have established the range first.
    bool cabe(qsizetype en, qsizetype n) const { return en >= 0 && n >= 0 && en <= b.size() && n <= b.size() - en; }
    quint16 u16(qsizetype en) const
    {
        // Read as unsigned, because a plain char above 0x7F could be negative and spoil the
        // combined value.
        const auto* p = reinterpret_cast<const uchar*>(b.constData() + en);
        return quint16(p[0] | (p[1] << 8));
    }
    quint32 u32(qsizetype en) const { return quint32(u16(en)) | (quint32(u16(en + 2)) << 16); }
};

// `motivo` may be null when the caller wants no reason. Returning the empty result lets leer()
// report and leave in one statement.
std::optional<QList<zip::Entrada>> falla(QString* motivo, const QString& texto)
{
    if (motivo)
        *motivo = texto;
    return std::nullopt;
}

// For a Unix entry with `externos` 0x81A40000, the upper half is 0100644 in octal; masked with
// 0170000 it gives 0100000, a file. Without a usable mode, a trailing slash in the name means a
// folder.
zip::Entrada::Tipo tipoDe(quint16 hechoEn, quint32 externos, const QString& nombre)
{
    // Made on Unix (3): the upper half is the file's mode.
    if ((hechoEn >> 8) == 3 && (externos >> 16) != 0) {
        switch ((externos >> 16) & 0170000) {
        case 0100000:
            return zip::Entrada::Tipo::archivo;
        case 0040000:
            return zip::Entrada::Tipo::carpeta;
        case 0120000:
            return zip::Entrada::Tipo::enlace;
        case 0:
            // Permissions with no type (Python's zipfile.writestr writes them so): a plain entry,
            // told by its name as one made elsewhere is.
            break;
        default:
            return zip::Entrada::Tipo::otro;
        }
    }
    return nombre.endsWith(u'/') ? zip::Entrada::Tipo::carpeta : zip::Entrada::Tipo::archivo;
}

} // namespace

namespace zip {

std::optional<QList<Entrada>> leer(const QByteArray& archivo, const Topes& topes, QString* motivo)
{
    const Lector l{archivo};
    // The end record is in the last 22 + 65535 bytes (its comment at most that long).
    qsizetype fin = -1;
    // Goes backwards and accepts a signature only if its comment length reaches exactly the end of
    // the archive, which passes over most chance matches inside a comment. In 100 bytes without a
    // comment, the record is at 78: 78 + 22 + 0 = 100. An archive under 22 bytes never enters the
    // loop.
    for (qsizetype i = archivo.size() - kLargoFin; i >= 0 && i >= archivo.size() - kLargoFin - 0xFFFF; --i) {
        if (l.u32(i) == kFinDirectorio && i + kLargoFin + l.u16(i + 20) == archivo.size()) {
            fin = i;
            break;
        }
    }
    if (fin < 0)
        return falla(motivo, QStringLiteral("no es un zip"));
    // The offsets that follow are used as positions in this one buffer, which holds only for an
    // archive in a single volume.
    if (l.u16(fin + 4) != 0 || l.u16(fin + 6) != 0 || l.u16(fin + 8) != l.u16(fin + 10))
        return falla(motivo, QStringLiteral("zip en varias partes"));
    const int cuantas = l.u16(fin + 10);
    const qsizetype tamDirectorio = l.u32(fin + 12);
    const qsizetype inicio = l.u32(fin + 16);
    if (cuantas > topes.entradas)
        return falla(motivo, QStringLiteral("demasiadas entradas"));
    if (!l.cabe(inicio, tamDirectorio) || inicio + tamDirectorio > fin)
        return falla(motivo, QStringLiteral("directorio fuera del archivo"));

    QList<Entrada> entradas;
    qsizetype total = 0;
    qsizetype en = inicio;
    for (int n = 0; n < cuantas; ++n) {
        if (!l.cabe(en, kLargoCentral) || l.u32(en) != kEntradaCentral)
            return falla(motivo, QStringLiteral("directorio dañado"));
        const quint16 hechoEn = l.u16(en + 4);
        const quint16 banderas = l.u16(en + 8);
        const quint16 metodo = l.u16(en + 10);
        const quint32 crc = l.u32(en + 16);
        const quint32 comprimido = l.u32(en + 20);
        const quint32 tamano = l.u32(en + 24);
        const qsizetype largoNombre = l.u16(en + 28);
        const qsizetype largoExtra = l.u16(en + 30);
        const qsizetype largoComentario = l.u16(en + 32);
        const quint32 externos = l.u32(en + 38);
        const qsizetype local = l.u32(en + 42);
        // The three lengths are 16-bit values, so their sum cannot overflow.
        if (!l.cabe(en + kLargoCentral, largoNombre + largoExtra + largoComentario))
            return falla(motivo, QStringLiteral("directorio dañado"));
        if (banderas & 0x1)
            return falla(motivo, QStringLiteral("entrada cifrada"));
        // All ones in these fields means that the real value is in a zip64 extra field, which this
        // reader does not parse.
        if (comprimido == 0xFFFFFFFF || tamano == 0xFFFFFFFF || local == 0xFFFFFFFF)
            return falla(motivo, QStringLiteral("zip64"));
        // Method 0 is stored as it is, 8 is deflate; no other is unpacked here.
        if (metodo != 0 && metodo != 8)
            return falla(motivo, QStringLiteral("método %1").arg(metodo));
        Entrada e;
        const QByteArray crudo = archivo.mid(en + kLargoCentral, largoNombre);
        e.nombre = QString::fromUtf8(crudo);
        // Invalid UTF-8 becomes replacement characters when decoded, so encoding it again gives
        // different bytes and the name is refused.
        if (e.nombre.toUtf8() != crudo || crudo.contains('\0'))
            return falla(motivo, QStringLiteral("nombre no válido"));
        e.tipo = tipoDe(hechoEn, externos, e.nombre);
        en += kLargoCentral + largoNombre + largoExtra + largoComentario;

        // The declared size is charged to the limit before anything is unpacked: with a limit of
        // 100 and 70 used, an entry of 40 is refused. The unpacked data must later have exactly
        // this size.
        if (qsizetype(tamano) > topes.bytes - total)
            return falla(motivo, QStringLiteral("demasiado grande"));
        total += tamano;
        if (!l.cabe(local, kLargoLocal) || l.u32(local) != kCabeceraLocal)
            return falla(motivo, QStringLiteral("cabecera local dañada"));
        // The local header has its own name and extra lengths, which may differ from the
        // directory's, so the data's start is worked out from these.
        const qsizetype datos = local + kLargoLocal + l.u16(local + 26) + l.u16(local + 28);
        // The data must also end before the central directory starts.
        if (!l.cabe(datos, comprimido) || datos + comprimido > inicio)
            return falla(motivo, QStringLiteral("datos fuera del archivo"));
        const QByteArray cuerpo = archivo.mid(datos, comprimido);
        if (metodo == 0) {
            if (comprimido != tamano)
                return falla(motivo, QStringLiteral("tamaño distinto"));
            e.datos = cuerpo;
        } else {
            std::optional<QByteArray> abierto = descomprimirDeflate(cuerpo, tamano);
            if (!abierto || abierto->size() != qsizetype(tamano))
                return falla(motivo, QStringLiteral("datos comprimidos dañados"));
            e.datos = std::move(*abierto);
        }
        // The checksum covers the unpacked content, so it is taken after either method has filled
        // `e.datos`; one mismatch rejects the whole archive.
        const auto suma = quint32(crc32(0, reinterpret_cast<const Bytef*>(e.datos.constData()), uInt(e.datos.size())));
        if (suma != crc)
            return falla(motivo, QStringLiteral("CRC distinto en ") + e.nombre);
        entradas << std::move(e);
    }
    return entradas;
}

} // namespace zip
