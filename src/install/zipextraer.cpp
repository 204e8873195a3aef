/*
 * Unpacks a zip from a seekable device to disk, a piece at a time. extraer finds the end record in
 * the file's tail, loads the central directory it points to and walks its records in order,
 * checking each one before creating its file or folder. File data then goes through volcar, which
 * reads, inflates and writes in chunks while it computes the CRC-32. The helpers share the
 * device's position: leerEn seeks before it reads, but volcar starts wherever extraer has placed
 * the device. The first failure ends the walk.
 */
#include "install/zipextraer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QSet>

#include <zlib.h>

#include <memory>

namespace {
// Named apart from the zip reader's own helpers: both files can share one compilation unit.
namespace extraerzip {

// Signatures as u32 returns them: the bytes 50 4b 05 06 in the file, low byte first, make
// 0x06054b50.
constexpr quint32 kFin = 0x06054b50;
constexpr quint32 kCentral = 0x02014b50;
constexpr quint32 kLocal = 0x04034b50;
// Sizes of the fixed parts only; names, extra fields and comments come after and are added from
// each record's own length fields.
constexpr qint64 kLargoFin = 22;
constexpr qint64 kLargoCentral = 46;
constexpr qint64 kLargoLocal = 30;
constexpr qint64 kTrozo = 256 * 1024;
// A directory of 4096 entries with long names stays far below this.
constexpr qint64 kTopeDirectorio = 16 * 1024 * 1024;

// Zip numbers are little-endian, so the bytes 34 12 give 0x1234 whatever the host's byte order.
// There is no bounds check: the caller must know that two bytes exist at `en`, or four for u32.
quint16 u16(const QByteArray& b, qint64 en)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + en);
    return quint16(p[0] | (p[1] << 8));
}
quint32 u32(const QByteArray& b, qint64 en)
{
    return quint32(u16(b, en)) | (quint32(u16(b, en + 2)) << 16);
}

std::optional<QStringList> falla(QString* motivo, const QString& texto)
{
    if (motivo)
        *motivo = texto;
    return std::nullopt;
}

// Reads exactly `n` bytes at `en`; empty when the device cannot.
QByteArray leerEn(QIODevice& d, qint64 en, qint64 n)
{
    if (en < 0 || n < 0 || !d.seek(en))
        return {};
    QByteArray b = d.read(n);
    // A short read counts as a failure. A request for zero bytes also gives an empty array, so the
    // directory, which may be empty, is checked by its size and not with isEmpty().
    return b.size() == n ? b : QByteArray();
}

// A plain file or folder of the archive, by its Unix mode when it was made on Unix.
enum class Clase { archivo, carpeta, otra };
Clase claseDe(quint16 hechoEn, quint32 externos, const QString& nombre)
{
    // A high byte of 3 means made on Unix, with the file mode in the top 16 bits of `externos`.
    // For 0x81A40000 the mode is 0100644, which masks to 0100000, a plain file; a symbolic link's
    // 0120777 falls to the default.
    if ((hechoEn >> 8) == 3 && (externos >> 16) != 0) {
        switch ((externos >> 16) & 0170000) {
        case 0100000:
            return Clase::archivo;
        case 0040000:
            return Clase::carpeta;
        case 0:
            // Permissions with no type (Python's zipfile.writestr writes them so): a plain entry,
            // told by its name as one made elsewhere is.
            break;
        default:
            return Clase::otra;
        }
    }
    return nombre.endsWith(u'/') ? Clase::carpeta : Clase::archivo;
}

// The name without its folder's trailing "/", when it stays below the destination.
std::optional<QString> nombreSeguro(QString nombre, Clase clase)
{
    // Only a folder loses its slash. An entry whose Unix mode says plain file but is named "x/"
    // keeps it, and the empty last part refuses it below.
    if (clase == Clase::carpeta && nombre.endsWith(u'/'))
        nombre.chop(1);
    if (nombre.isEmpty() || nombre.startsWith(u'/') || nombre.contains(u'\\'))
        return std::nullopt;
    // split keeps empty parts, so "a//b" is refused just as "a/../b" is.
    for (const QStringView p : QStringView(nombre).split(u'/')) {
        if (p.isEmpty() || p == u"." || p == u"..")
            return std::nullopt;
    }
    return nombre;
}

struct FinInflar
{
    // inflateEnd comes first because it frees zlib's inner state through the structure that delete
    // then releases.
    void operator()(z_stream* z) const
    {
        inflateEnd(z);
        delete z;
    }
};

// Copies (stored) or inflates (deflated) `comprimido` bytes from the device's position into `salida`;
// the bytes written and their CRC-32, or nothing when the data is damaged or longer than `tamano`.
std::optional<std::pair<qint64, quint32>> volcar(QIODevice& d, qint64 comprimido, int metodo, qint64 tamano, QFile& salida)
{
    std::unique_ptr<z_stream, FinInflar> z;
    if (metodo == 8) {
        auto* s = new z_stream{};
        // Negative window bits select raw deflate, which is how zip stores it, without zlib's
        // header and checksum. Until this succeeds there is no inner state to end, so a plain
        // delete is enough on failure.
        if (inflateInit2(s, -MAX_WBITS) != Z_OK) {
            delete s;
            return std::nullopt;
        }
        z.reset(s);
    }
    QByteArray entrada(kTrozo, Qt::Uninitialized);
    QByteArray abierto(kTrozo, Qt::Uninitialized);
    qint64 quedan = comprimido;
    qint64 escritos = 0;
    uLong crc = crc32(0, nullptr, 0);
    bool terminado = metodo != 8;
    // The limit is checked before writing, so the file never grows past its declared size: with
    // `tamano` 100 and 90 written, a piece of 11 is refused. The count and the CRC advance only
    // after a complete write.
    const auto escribir = [&](const char* datos, qint64 n) {
        if (n > tamano - escritos || salida.write(datos, n) != n)
            return false;
        escritos += n;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(datos), uInt(n));
        return true;
    };
    while (quedan > 0) {
        const qint64 n = d.read(entrada.data(), std::min(quedan, kTrozo));
        if (n <= 0)
            return std::nullopt;
        quedan -= n;
        if (metodo == 0) {
            if (!escribir(entrada.constData(), n))
                return std::nullopt;
            continue;
        }
        if (terminado)
            return std::nullopt;
        z->next_in = reinterpret_cast<Bytef*>(entrada.data());
        z->avail_in = uInt(n);
        // One input chunk can expand to many output buffers, so each pass empties `abierto` before
        // inflate fills it again.
        while (z->avail_in > 0 && !terminado) {
            z->next_out = reinterpret_cast<Bytef*>(abierto.data());
            z->avail_out = uInt(abierto.size());
            const int r = inflate(z.get(), Z_NO_FLUSH);
            if (r != Z_OK && r != Z_STREAM_END)
                return std::nullopt;
            if (!escribir(abierto.constData(), abierto.size() - qint64(z->avail_out)))
                return std::nullopt;
            terminado = r == Z_STREAM_END;
        }
        // The deflate stream must end exactly where the entry's compressed bytes do; anything left
        // over counts as damage.
        if (terminado && (z->avail_in > 0 || quedan > 0))
            return std::nullopt;
    }
    if (metodo == 8) {
        // The last input may still hold output.
        while (!terminado) {
            z->next_out = reinterpret_cast<Bytef*>(abierto.data());
            z->avail_out = uInt(abierto.size());
            // No input is left here, so Z_BUF_ERROR may only mean that the output buffer filled
            // up, and the loop goes on.
            const int r = inflate(z.get(), Z_FINISH);
            if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR)
                return std::nullopt;
            const qint64 n = abierto.size() - qint64(z->avail_out);
            if (!escribir(abierto.constData(), n))
                return std::nullopt;
            terminado = r == Z_STREAM_END;
            // A pass that yields nothing without reaching the end means a cut stream; without this
            // test the loop would never finish.
            if (!terminado && n == 0)
                return std::nullopt;
        }
    }
    return std::make_pair(escritos, quint32(crc));
}

} // namespace extraerzip
} // namespace

namespace zip {

std::optional<QStringList> extraer(QIODevice& archivo, const QString& carpeta, const TopesDisco& topes, QString* motivo)
{
    using namespace extraerzip;
    const qint64 largo = archivo.size();
    if (largo < kLargoFin)
        return falla(motivo, QStringLiteral("no es un zip"));
    // The end record is in the last 22 + 65535 bytes (its comment at most that long).
    const qint64 desde = std::max<qint64>(0, largo - kLargoFin - 0xFFFF);
    const QByteArray cola = leerEn(archivo, desde, largo - desde);
    if (cola.isEmpty())
        return falla(motivo, QStringLiteral("no se pudo leer"));
    qint64 fin = -1;
    for (qint64 i = cola.size() - kLargoFin; i >= 0; --i) {
        // The comment length must reach exactly to the end of the file, which rules out a
        // signature that merely appears inside the comment. With a tail of 1000 bytes and a 5-byte
        // comment, the record is at 973: 973 + 22 + 5 = 1000.
        if (u32(cola, i) == kFin && i + kLargoFin + u16(cola, i + 20) == cola.size()) {
            fin = i;
            break;
        }
    }
    if (fin < 0)
        return falla(motivo, QStringLiteral("no es un zip"));
    if (u16(cola, fin + 4) != 0 || u16(cola, fin + 6) != 0 || u16(cola, fin + 8) != u16(cola, fin + 10))
        return falla(motivo, QStringLiteral("zip en varias partes"));
    const int cuantas = u16(cola, fin + 10);
    const qint64 tamDirectorio = u32(cola, fin + 12);
    const qint64 inicio = u32(cola, fin + 16);
    if (cuantas > topes.entradas)
        return falla(motivo, QStringLiteral("demasiadas entradas"));
    // `fin` counts from the start of the tail, so desde + fin is the record's place in the file.
    // The directory must end at or before it, and its size is capped before it is read into
    // memory.
    if (tamDirectorio > kTopeDirectorio || inicio + tamDirectorio > desde + fin)
        return falla(motivo, QStringLiteral("directorio fuera del archivo"));
    const QByteArray dir = leerEn(archivo, inicio, tamDirectorio);
    if (dir.size() != tamDirectorio)
        return falla(motivo, QStringLiteral("directorio fuera del archivo"));

    const QDir destino(carpeta);
    QStringList hechos;
    QSet<QString> vistos;
    qint64 total = 0;
    qint64 en = 0;
    for (int n = 0; n < cuantas; ++n) {
        if (en + kLargoCentral > dir.size() || u32(dir, en) != kCentral)
            return falla(motivo, QStringLiteral("directorio dañado"));
        const quint16 hechoEn = u16(dir, en + 4);
        const quint16 banderas = u16(dir, en + 8);
        const quint16 metodo = u16(dir, en + 10);
        const quint32 crc = u32(dir, en + 16);
        const quint32 comprimido = u32(dir, en + 20);
        const quint32 tamano = u32(dir, en + 24);
        const qint64 largoNombre = u16(dir, en + 28);
        const qint64 largoResto = qint64(u16(dir, en + 30)) + u16(dir, en + 32);
        const quint32 externos = u32(dir, en + 38);
        const qint64 local = u32(dir, en + 42);
        // The fixed part was checked above; this covers the variable part, before the name is
        // taken and `en` moves on.
        if (en + kLargoCentral + largoNombre + largoResto > dir.size())
            return falla(motivo, QStringLiteral("directorio dañado"));
        if (banderas & 0x1)
            return falla(motivo, QStringLiteral("entrada cifrada"));
        // All ones in a 32-bit field is ZIP64's sign that the real value is kept elsewhere.
        if (comprimido == 0xFFFFFFFF || tamano == 0xFFFFFFFF || local == 0xFFFFFFFF)
            return falla(motivo, QStringLiteral("zip64"));
        if (metodo != 0 && metodo != 8)
            return falla(motivo, QStringLiteral("método %1").arg(metodo));
        const QByteArray crudo = dir.mid(en + kLargoCentral, largoNombre);
        const QString nombreCrudo = QString::fromUtf8(crudo);
        // fromUtf8 replaces invalid bytes, so a name that does not convert back to the same bytes
        // was not valid UTF-8.
        if (nombreCrudo.toUtf8() != crudo || crudo.contains('\0'))
            return falla(motivo, QStringLiteral("nombre no válido"));
        // Advanced here because a folder leaves the loop body early with continue.
        en += kLargoCentral + largoNombre + largoResto;

        const Clase clase = claseDe(hechoEn, externos, nombreCrudo);
        const std::optional<QString> nombre = nombreSeguro(nombreCrudo, clase);
        // Links, devices and pipes are never made here.
        if (clase == Clase::otra)
            return falla(motivo, QStringLiteral("tipo de entrada no permitido: ") + nombreCrudo);
        if (!nombre)
            return falla(motivo, QStringLiteral("entrada no permitida: ") + nombreCrudo);
        // Compared after the slash is removed, so a folder "a/" and a file "a" also count as
        // repeated.
        if (vistos.contains(*nombre))
            return falla(motivo, QStringLiteral("entrada repetida: ") + *nombre);
        vistos.insert(*nombre);
        const QString ruta = destino.filePath(*nombre);
        if (clase == Clase::carpeta) {
            if (!destino.mkpath(*nombre))
                return falla(motivo, QStringLiteral("no se pudo crear ") + *nombre);
            hechos << *nombre;
            continue;
        }

        // Subtracting keeps the sum from passing the cap. The declared sizes are enough for this
        // because volcar never writes more than `tamano`.
        if (qint64(tamano) > topes.bytes - total)
            return falla(motivo, QStringLiteral("demasiado grande"));
        total += tamano;
        const QByteArray cabecera = leerEn(archivo, local, kLargoLocal);
        if (cabecera.isEmpty() || u32(cabecera, 0) != kLocal)
            return falla(motivo, QStringLiteral("cabecera local dañada"));
        // The local header has its own name and extra lengths, which may differ from the
        // directory's, so the data's start is worked out from these.
        const qint64 datos = local + kLargoLocal + u16(cabecera, 26) + u16(cabecera, 28);
        if (datos + qint64(comprimido) > inicio)
            return falla(motivo, QStringLiteral("datos fuera del archivo"));
        if (metodo == 0 && comprimido != tamano)
            return falla(motivo, QStringLiteral("tamaño distinto"));

        const qsizetype barra = nombre->lastIndexOf(u'/');
        // The archive need not list parent folders, so they are made here; they are not added to
        // `hechos`.
        if (barra > 0 && !destino.mkpath(nombre->left(barra)))
            return falla(motivo, QStringLiteral("no se pudo crear ") + nombre->left(barra));
        QFile salida(ruta);
        // NewOnly refuses a file that already exists, which also stops "A" and "a" from
        // overwriting each other where the file system ignores case.
        if (!salida.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return falla(motivo, QStringLiteral("no se pudo escribir ") + *nombre + QStringLiteral(" (") + salida.errorString() + u')');
        if (!archivo.seek(datos))
            return falla(motivo, QStringLiteral("no se pudo leer"));
        const auto hecho = volcar(archivo, comprimido, metodo, tamano, salida);
        // volcar already refuses data that is too long; comparing the count catches data that is
        // too short.
        if (!hecho || hecho->first != qint64(tamano))
            return falla(motivo, QStringLiteral("datos dañados en ") + *nombre);
        if (hecho->second != crc)
            return falla(motivo, QStringLiteral("CRC distinto en ") + *nombre);
        // QFile buffers its writes, so a full disk may only show up here.
        if (!salida.flush())
            return falla(motivo, QStringLiteral("no se pudo escribir ") + *nombre);
        hechos << *nombre;
    }
    return hechos;
}

} // namespace zip
