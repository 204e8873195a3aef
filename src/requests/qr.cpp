/*
 * Turns a text into a QR image and, on request, into PNG bytes. imagen looks in a process-wide
 * cache first and encodes only on a miss; png starts from that same image, so it fills the cache
 * too. A failed encoding is not cached, so the next request for that text tries again.
 */
#include "requests/qr.h"

#include <QBuffer>
#include <QHash>
#include <QPainter>

#include <qrencode.h>

#include <cmath>
#include <memory>

namespace {

QHash<QString, QImage>& cacheQR()
{
    static QHash<QString, QImage> cache;
    return cache;
}

struct BorrarQR
{
    void operator()(QRcode* c) const { QRcode_free(c); }
};

// The image's side is the symbol's width in modules times kPixeles: 21 modules give 21 * 12 = 252
// pixels. The unique_ptr frees the code on every return.
std::optional<QImage> generarQR(const QByteArray& datos)
{
    // Byte mode on the UTF-8 bytes, the smallest version that holds them.
    const std::unique_ptr<QRcode, BorrarQR> codigo(
        QRcode_encodeData(static_cast<int>(datos.size()), reinterpret_cast<const unsigned char*>(datos.constData()), 0,
                          QR_ECLEVEL_M));
    if (!codigo || codigo->width <= 0)
        return std::nullopt;
    const int modulos = codigo->width;
    const int lado = modulos * QR::kPixeles;
    QImage img(lado, lado, QImage::Format_Mono);
    if (img.isNull())
        return std::nullopt;
    // Index 0 white, 1 black.
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    img.fill(0);
    for (int y = 0; y < modulos; ++y) {
        for (int x = 0; x < modulos; ++x) {
            // The lowest bit of each module is dark or light; the others say what the module is for.
            if (!(codigo->data[y * modulos + x] & 1))
                continue;
            for (int py = y * QR::kPixeles; py < (y + 1) * QR::kPixeles; ++py)
                for (int px = x * QR::kPixeles; px < (x + 1) * QR::kPixeles; ++px)
                    img.setPixel(px, py, 1);
        }
    }
    return img;
}

} // namespace

namespace QR {

std::optional<QImage> imagen(const QString& texto)
{
    if (texto.isEmpty())
        return std::nullopt;
    QHash<QString, QImage>& cache = cacheQR();
    const auto it = cache.constFind(texto);
    if (it != cache.constEnd())
        return *it;
    std::optional<QImage> img = generarQR(texto.toUtf8());
    if (!img)
        return std::nullopt;
    cache.insert(texto, *img);
    return img;
}

std::optional<QByteArray> png(const QString& texto, double margen)
{
    const std::optional<QImage> codigo = imagen(texto);
    if (!codigo || !std::isfinite(margen) || margen < 0)
        return std::nullopt;
    // With the default margin, a side of 252 gives 252 * 0.08 = 20.16, rounded to 20, and a square
    // of 252 + 2 * 20 = 292 pixels.
    const int s = codigo->width();
    // std::round takes halves away from zero.
    const double m = std::round(margen * s);
    const double total = s + 2 * m;
    // Checked while still a double: a huge margin would not fit the int conversion below.
    if (total > 20000)
        return std::nullopt;
    const int lado = static_cast<int>(total);
    QImage cuadro(lado, lado, QImage::Format_RGB32);
    if (cuadro.isNull())
        return std::nullopt;
    cuadro.fill(Qt::white);
    {
        // The inner block ends the painter before the square is saved.
        QPainter p(&cuadro);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRect(static_cast<int>(m), static_cast<int>(m), s, s), *codigo);
    }
    QByteArray datos;
    QBuffer buffer(&datos);
    if (!buffer.open(QIODevice::WriteOnly) || !cuadro.save(&buffer, "PNG"))
        return std::nullopt;
    return datos;
}

int enCache()
{
    return static_cast<int>(cacheQR().size());
}

} // namespace QR
