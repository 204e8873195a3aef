/*
 * Decides whether a package was signed by one of the keys built into the program. comprobar()
 * decodes the signature, hashes the package once and tries that hash against each key until one
 * fits. Each failure, in reading, decoding or OpenSSL, ends in a verdict that is not good, with
 * its reason in words.
 */
#include "install/firma.h"

#include "app/informacion.h"

#include <QIODevice>

#include <openssl/evp.h>

#include <memory>
#include <optional>

namespace {

constexpr qsizetype kLargoClave = 32;
constexpr qsizetype kLargoFirma = 64;
constexpr qint64 kTrozo = 256 * 1024;

struct LiberarContexto
{
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct LiberarClave
{
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

std::optional<QByteArray> resumen(QIODevice& paquete)
{
    const std::unique_ptr<EVP_MD_CTX, LiberarContexto> ctx(EVP_MD_CTX_new());
    // Starts from the beginning wherever the device stood; a device that cannot seek gives no
    // hash.
    if (!ctx || !paquete.seek(0) || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    QByteArray trozo(kTrozo, Qt::Uninitialized);
    for (;;) {
        const qint64 n = paquete.read(trozo.data(), kTrozo);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), trozo.constData(), size_t(n)) != 1)
            return std::nullopt;
    }
    QByteArray r(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int largo = 0;
    if (EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(r.data()), &largo) != 1)
        return std::nullopt;
    // The buffer has room for the largest digest OpenSSL knows; SHA-256 fills 32 bytes of it, and
    // the rest must go because the signature covers exactly those 32.
    r.truncate(largo);
    return r;
}

bool verifica(const QByteArray& clave, const QByteArray& mensaje, const QByteArray& firma)
{
    const std::unique_ptr<EVP_PKEY, LiberarClave> k(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(clave.constData()), size_t(clave.size())));
    const std::unique_ptr<EVP_MD_CTX, LiberarContexto> ctx(EVP_MD_CTX_new());
    // Ed25519 takes no separate digest here, hence the null type: the algorithm hashes its message
    // itself, and that message is the package's SHA-256.
    if (!k || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, k.get()) != 1)
        return false;
    // Only 1 means a valid signature; 0 and negative results are both refusals.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(firma.constData()), size_t(firma.size()),
                            reinterpret_cast<const unsigned char*>(mensaje.constData()), size_t(mensaje.size()))
           == 1;
}

} // namespace

namespace firma {

QList<QByteArray> claves()
{
    QList<QByteArray> r;
    const QString texto = informacion::datos().value(QStringLiteral("VRLNClavesPlugin")).toString();
    for (const QString& parte : texto.split(u';', Qt::SkipEmptyParts)) {
        // Strict decoding: a stray character drops the key instead of being skipped over. Without
        // a usable key the list is empty, and comprobar() then refuses every package.
        const auto clave = QByteArray::fromBase64Encoding(parte.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (clave && clave.decoded.size() == kLargoClave)
            r << clave.decoded;
    }
    return r;
}

Veredicto comprobar(QIODevice& paquete, const QByteArray& firmaBase64, const QList<QByteArray>& claves)
{
    if (claves.isEmpty())
        return {false, QStringLiteral("esta versión no trae la clave de Vireluna")};
    const auto firma = QByteArray::fromBase64Encoding(firmaBase64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // The length is checked before the package is hashed, so a malformed signature costs no
    // reading.
    if (!firma || firma.decoded.size() != kLargoFirma)
        return {false, QStringLiteral("la firma no se puede leer")};
    const std::optional<QByteArray> suma = resumen(paquete);
    if (!suma)
        return {false, QStringLiteral("no se pudo leer el paquete")};
    for (const QByteArray& clave : claves) {
        // The first key that fits settles it. The detail shows 12 base64 characters, which stand
        // for the key's first 9 bytes.
        if (verifica(clave, *suma, firma.decoded))
            return {true, QString::fromLatin1(clave.toBase64().left(12))};
    }
    return {false, QStringLiteral("la firma no corresponde a ninguna clave de Vireluna")};
}

} // namespace firma
