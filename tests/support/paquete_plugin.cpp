/*
 * Builds plugin packages in memory and signs them. The lists of entries go through hacerZip(),
 * which lays out each local record while collecting the central directory, then joins the two and
 * closes the archive. Firmante makes a key pair when built, signs the SHA-256 of a finished
 * package, and puts its public half into the program's information.
 */
#include "paquete_plugin.h"

#include "app/informacion.h"

#include <QCryptographicHash>
#include <QJsonObject>

#include <openssl/evp.h>
#include <zlib.h>

#include "base/deflate.h"

namespace prueba {

namespace {

// Low byte first, as zip stores its numbers: 0x0800 becomes 00 08. Bits above the sixteenth are
// dropped.
void u16(QByteArray& b, quint32 v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
void u32(QByteArray& b, quint32 v)
{
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
}

QList<EntradaZip> bundle(const QString& ruta, const QString& version)
{
    // A folder entry is told by the final slash in its name and the directory bits in its mode; it
    // has no data to compress. The version at the end of the DLL makes its contents differ between
    // versions: "1.0" gives 3003 bytes.
    return {{ruta + QStringLiteral("/"), {}, 040755, false},
            {ruta + QStringLiteral("/Contents/Info.plist"), infoPlist(version)},
            {ruta + QStringLiteral("/Contents/Win64/plugin.dll"), QByteArray(3000, 'p') + version.toUtf8()}};
}

} // namespace

QByteArray hacerZip(const QList<EntradaZip>& entradas)
{
    QByteArray archivo;
    QByteArray central;
    for (const EntradaZip& e : entradas) {
        const QByteArray nombre = e.nombre.toUtf8();
        const QByteArray cuerpo = e.comprimir ? comprimirDeflate(e.datos) : e.datos;
        // Taken over the data before compression, as zip requires, even when the compressed body
        // is what gets written.
        const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(e.datos.constData()), uInt(e.datos.size())));
        // The entry's offset, read before its record is appended; the central directory points
        // back to it.
        const auto local = quint32(archivo.size());
        u32(archivo, 0x04034b50);
        u16(archivo, 20);
        // Bit 11 says that the name is UTF-8.
        u16(archivo, 0x0800);
        u16(archivo, e.comprimir ? 8 : 0);
        // Time and date share these four zero bytes, so the archive doesn't depend on when it is
        // built.
        u32(archivo, 0);
        u32(archivo, crc);
        u32(archivo, quint32(cuerpo.size()));
        u32(archivo, quint32(e.datos.size()));
        u16(archivo, quint32(nombre.size()));
        u16(archivo, 0);
        archivo += nombre + cuerpo;

        u32(central, 0x02014b50);
        // The 3 in the high byte marks a Unix origin, which tells a reader to look for the file's
        // mode in the attributes below.
        u16(central, (3 << 8) | 20);
        u16(central, 20);
        u16(central, 0x0800);
        u16(central, e.comprimir ? 8 : 0);
        u32(central, 0);
        u32(central, crc);
        u32(central, quint32(cuerpo.size()));
        u32(central, quint32(e.datos.size()));
        u16(central, quint32(nombre.size()));
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        // The mode goes in the upper half: 0100644, which is 0x81A4, becomes 0x81A40000.
        u32(central, e.modo << 16);
        u32(central, local);
        central += nombre;
    }
    // Must be read before the directory is appended, since the closing record gives the
    // directory's start and not its end.
    const auto inicio = quint32(archivo.size());
    archivo += central;
    u32(archivo, 0x06054b50);
    u16(archivo, 0);
    u16(archivo, 0);
    u16(archivo, quint32(entradas.size()));
    u16(archivo, quint32(entradas.size()));
    u32(archivo, quint32(central.size()));
    u32(archivo, inicio);
    u16(archivo, 0);
    return archivo;
}

QByteArray infoPlist(const QString& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleShortVersionString</key>\n\t<string>"
           + version.toUtf8() + "</string>\n</dict>\n</plist>\n";
}

QList<EntradaZip> archivosPalcoral(const QString& version)
{
    return bundle(QStringLiteral("Plugins64/OnlineSources/Vireluna.bundle"), version)
           + bundle(QStringLiteral("Plugins64/AutoStart/Vireluna-Arranque.bundle"), version);
}

QList<EntradaZip> archivosZenobra()
{
    QList<EntradaZip> r;
    for (const char* b : {"Fonarium", "Cinarium", "Corivox"})
        r += bundle(QStringLiteral("Plugins64/OnlineSources/") + QLatin1String(b) + QStringLiteral(".bundle"),
                    QStringLiteral("1.0"));
    return r;
}

struct Firmante::Clave
{
    EVP_PKEY* k = nullptr;
    // Freeing a null key does nothing, so a failed generation needs no case of its own.
    ~Clave() { EVP_PKEY_free(k); }
};

Firmante::Firmante() : m_clave(std::make_unique<Clave>())
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    // If a step fails the key stays null, and publica() then answers an empty text.
    if (ctx && EVP_PKEY_keygen_init(ctx) == 1)
        EVP_PKEY_keygen(ctx, &m_clave->k);
    EVP_PKEY_CTX_free(ctx);
}

// Defined here because unique_ptr needs the complete Clave to destroy it.
Firmante::~Firmante() = default;

QString Firmante::publica() const
{
    // A raw Ed25519 public key has 32 bytes, which makes 44 characters of base64.
    QByteArray raw(32, '\0');
    size_t largo = size_t(raw.size());
    if (!m_clave->k || EVP_PKEY_get_raw_public_key(m_clave->k, reinterpret_cast<unsigned char*>(raw.data()), &largo) != 1)
        return {};
    return QString::fromLatin1(raw.toBase64());
}

QByteArray Firmante::firmar(const QByteArray& paquete) const
{
    // The 32 raw bytes of the digest are the signed message, so a check has to hash the package
    // first and verify over that result.
    const QByteArray suma = QCryptographicHash::hash(paquete, QCryptographicHash::Sha256);
    QByteArray firma(64, '\0');
    size_t largo = size_t(firma.size());
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 takes no separate digest and signs in one call, hence the null digest and no update
    // step. `largo` goes in as the room available.
    const bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_clave->k) == 1
                    && EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(firma.data()), &largo,
                                      reinterpret_cast<const unsigned char*>(suma.constData()), size_t(suma.size()))
                           == 1;
    EVP_MD_CTX_free(ctx);
    return ok ? firma.toBase64() + '\n' : QByteArray();
}

void Firmante::confiar() const
{
    QJsonObject info = informacion::datos();
    // The other entries are kept, because the whole object is read, changed in this one key and
    // put back.
    info.insert(QStringLiteral("VRLNClavesPlugin"), publica());
    informacion::sustituir(info);
}

} // namespace prueba
