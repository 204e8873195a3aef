#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The QR code of a text: the request page's address on the requests screen, the external screen,
// the DJ card and the venue editor. Every module is kPixeles pixels wide, with no quiet zone around
// the code; whoever shows it puts its own white around it. Main thread only (the cache is not locked).
namespace QR {

inline constexpr int kPixeles = 12;

// The code of the text's UTF-8 bytes at error correction level M; nothing for an empty text or when
// it cannot be encoded. Kept for the whole run, one bit per pixel, so screens redrawn many times a
// second never encode again.
std::optional<QImage> imagen(const QString& texto);
// PNG data of the code on a white square, with a margin of `margen` times the code's side (rounded)
// on every edge; the modules stay sharp.
std::optional<QByteArray> png(const QString& texto, double margen = 0.08);
// How many texts the cache holds.
int enCache();

} // namespace QR
