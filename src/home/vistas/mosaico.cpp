/*
 * Paints a playlist's picture from up to four covers, a colour gradient and an outlined title,
 * either as a widget or straight into another widget's painter. Painting is what requests images:
 * a cover not in memory is asked of the loader and the product's picture stands in for it.
 * seguirPortadas() closes the loop by repainting when an address is found or an image arrives. The
 * address lookups themselves start when the widget is shown, or when a visible one changes
 * playlist. The text helpers that wrap the title and trace its edge can also be used on their own.
 */
#include "home/vistas/mosaico.h"

#include "home/portadas.h"
#include "tracks/portada.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// `imagen` filling `cuadro`: the shorter side fits, the longer one is cut evenly at both ends.
void llenar(QPainter& p, const QRectF& cuadro, const QImage& imagen)
{
    if (imagen.isNull() || imagen.width() <= 0 || imagen.height() <= 0)
        return;
    // The larger ratio covers the whole frame. A 480 × 360 image in a 90 × 90 frame gives
    // max(0.1875, 0.25) = 0.25, so 360 × 360 of it shows, starting at x = 60.
    const qreal escala = std::max(cuadro.width() / imagen.width(), cuadro.height() / imagen.height());
    const QSizeF visible(cuadro.width() / escala, cuadro.height() / escala);
    p.drawImage(cuadro, imagen,
                QRectF((imagen.width() - visible.width()) / 2, (imagen.height() - visible.height()) / 2,
                       visible.width(), visible.height()));
}

} // namespace

void pintarBordeTexto(QPainter& p, const QPointF& punto, const QFont& letra, const QString& texto, qreal ancho,
                      const QColor& color)
{
    if (texto.isEmpty() || ancho <= 0)
        return;
    // Drawn at the device's scale (the window's pixel ratio and any zoom of the painter), so each
    // pixel of the mask lands on one of the screen.
    const QTransform& aDispositivo = p.deviceTransform();
    // The square root of the determinant is the transform's mean linear scale. With `ancho` 3 at
    // scale 2 the radius is 3 device pixels and the box grows by 1.5 + 0.5 = 2 logical units per
    // side.
    const qreal escala = std::max<qreal>(1, std::sqrt(std::abs(aDispositivo.determinant())));
    const qreal radio = ancho / 2 * escala;
    const int r = static_cast<int>(std::ceil(radio));
    const QFontMetricsF medidas(letra);
    // One pixel more each side for the glyphs' smoothed edges.
    const qreal fuera = ancho / 2 + 1 / escala;
    QRectF caja = medidas.boundingRect(texto).translated(punto).adjusted(-fuera, -fuera, fuera, fuera);
    // Starting on a whole pixel of the device, the mask is laid down without resampling.
    const QPointF esquina = aDispositivo.map(caja.topLeft());
    // setTopLeft() leaves the opposite corner where it was, so rounding down enlarges the box
    // instead of shifting it off the glyphs.
    caja.setTopLeft(aDispositivo.inverted().map(QPointF(std::floor(esquina.x()), std::floor(esquina.y()))));
    const QSize tam(static_cast<int>(std::ceil(caja.width() * escala)), static_cast<int>(std::ceil(caja.height() * escala)));
    if (tam.isEmpty())
        return;

    // The glyphs with a margin of the disc's reach, so the widening below reads no pixel outside.
    QImage glifos(tam + QSize(2 * r + 2, 2 * r + 2), QImage::Format_Alpha8);
    glifos.fill(0);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter q(&glifos);
        // Shifts the text by the margin: pixel (0, 0) of the result is (r + 1, r + 1) here.
        q.translate(r + 1, r + 1);
        q.scale(escala, escala);
        q.setFont(letra);
        q.setPen(Qt::white);
        q.drawText(punto - caja.topLeft(), texto);
    }

    // The pen's disc. A glyph pixel's coverage tells how far inside it the outline runs; seen from
    // `d` pixels away it still covers up to the pen's reach, so it adds (radius - d) to that coverage.
    struct Paso
    {
        // Offset in bytes from the centre pixel. It uses bytesPerLine() because scan lines may be
        // padded; an Alpha8 pixel is one byte.
        qsizetype desplazamiento;
        // Added to the coverage found at that offset; negative beyond the radius.
        int sesgo;
    };
    const qsizetype linea = glifos.bytesPerLine();
    std::vector<Paso> disco;
    for (int dy = -r - 1; dy <= r + 1; ++dy)
        for (int dx = -r - 1; dx <= r + 1; ++dx) {
            const qreal alcance = radio - std::hypot(dx, dy);
            // Coverage is at most 255, so a reach of -1 or less could never add anything. With
            // radius 3, the step (2, 3) lies 3.61 away and gets about -154: a full glyph pixel
            // there leaves 255 - 154 = 101.
            if (alcance > -1)
                disco.push_back({dy * linea + dx, static_cast<int>(std::lround(alcance * 255))});
        }

    QImage borde(tam, QImage::Format_ARGB32_Premultiplied);
    // Premultiplied to match the image's format; scaling the four channels by the same coverage
    // then keeps them consistent. Alpha 84 at coverage 101 becomes 84 * 101 / 255 = 33.
    const QRgb tinta = qPremultiply(color.rgba());
    for (int y = 0; y < tam.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(borde.scanLine(y));
        const uchar* centro = glifos.constScanLine(y + r + 1) + r + 1;
        for (int x = 0; x < tam.width(); ++x) {
            int maximo = 0;
            // The strongest contribution wins rather than the sum, so overlapping reaches do not
            // thicken the edge.
            for (const Paso& s : disco) {
                const int cubre = centro[x + s.desplazamiento];
                // Empty pixels must be skipped: the centre step has a large positive bias and
                // would otherwise fill the whole box.
                if (cubre > 0)
                    maximo = std::max(maximo, cubre + s.sesgo);
            }
            const uint a = static_cast<uint>(std::clamp(maximo, 0, 255));
            fila[x] = qRgba(qRed(tinta) * a / 255, qGreen(tinta) * a / 255, qBlue(tinta) * a / 255, qAlpha(tinta) * a / 255);
        }
    }
    // Makes the image take tam / escala logical units, so the painter's scale brings it back to
    // one pixel per device pixel.
    borde.setDevicePixelRatio(escala);
    p.drawImage(caja.topLeft(), borde);
}

// Greedy wrapping by words; runs of spaces collapse. With two lines, the first word that does not
// fit closes line one and opens line two, which then receives the remaining words and is elided to
// `ancho`. Text without words gives an empty list.
QStringList partirEnLineas(const QString& texto, const QFontMetricsF& medidas, qreal ancho, int lineas)
{
    QStringList r;
    const QStringList palabras = texto.split(u' ', Qt::SkipEmptyParts);
    QString linea;
    qsizetype i = 0;
    for (; i < palabras.size(); ++i) {
        const QString prueba = linea.isEmpty() ? palabras.at(i) : linea + u' ' + palabras.at(i);
        // A word wider than `ancho` is accepted when the line is empty, since moving it to the
        // next line would not help.
        if (medidas.horizontalAdvance(prueba) <= ancho || linea.isEmpty()) {
            linea = prueba;
            continue;
        }
        r.append(linea);
        linea = palabras.at(i);
        if (r.size() == lineas - 1)
            break;
    }
    // The last line takes the rest, cut with an ellipsis.
    for (qsizetype j = i + 1; j < palabras.size(); ++j)
        linea += u' ' + palabras.at(j);
    if (!linea.isEmpty())
        r.append(medidas.elidedText(linea, Qt::ElideRight, ancho));
    while (r.size() > lineas)
        r.removeLast();
    return r;
}

Mosaico::Mosaico(const PlaylistVireluna& pl, qreal lado, Portadas* por, QWidget* parent)
    : QWidget(parent), m_pl(pl), m_lado(lado), m_por(por ? *por : Portadas::shared())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    seguirPortadas(this, &m_pl, m_por);
}

// `vista` is the context of both connections, so they end with it. The playlist is held by pointer
// and its addresses are worked out at each arrival, so a later setPlaylist() on the widget needs
// no reconnection.
void Mosaico::seguirPortadas(QWidget* vista, const PlaylistVireluna* pl, Portadas& por)
{
    connect(&por, &Portadas::urlsChanged, vista, qOverload<>(&QWidget::update));
    connect(&Portada::cargador(), &CargadorImagenes::lista, vista, [vista, pl, &por](const QUrl& url) {
        for (const auto& d : direcciones(*pl, por)) {
            if (d && QUrl(*d) == url) {
                vista->update();
                return;
            }
        }
    });
}

// A hidden mosaic looks nothing up yet; showEvent() does it with the playlist held by then.
void Mosaico::setPlaylist(const PlaylistVireluna& pl)
{
    m_pl = pl;
    if (isVisible())
        m_por.buscar(primeros(m_pl));
    update();
}

QSize Mosaico::sizeHint() const
{
    const int l = static_cast<int>(std::ceil(m_lado));
    return {l, l};
}

QList<TopItem> Mosaico::primeros(const PlaylistVireluna& pl)
{
    return pl.temas.mid(0, 4);
}

QList<std::optional<QString>> Mosaico::direcciones(const PlaylistVireluna& pl, const Portadas& por)
{
    QList<std::optional<QString>> r;
    for (const TopItem& item : primeros(pl))
        r.append(por.de(item));
    return r;
}

QColor Mosaico::color(const PlaylistVireluna& pl)
{
    return pl.color.isValid() ? pl.color : colores::pool();
}

void Mosaico::pintar(QPainter& p, const QRectF& cuadro, const PlaylistVireluna& pl, const Portadas& por,
                     CargadorImagenes& cargador, const QFont& base)
{
    // Converted once, on the first paint, and shared by later ones. It fills cells without a
    // cover, including those of a playlist with fewer than four songs.
    static const QImage kProducto = portadaVireluna().toImage();
    const qreal lado = cuadro.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath borde;
    borde.addRoundedRect(cuadro, radio(lado), radio(lado));
    // Intersecting respects a clip the caller already set; the closing restore() lifts only this
    // one.
    p.setClipPath(borde, Qt::IntersectClip);

    const QList<std::optional<QString>> urls = direcciones(pl, por);
    const qreal media = lado / 2;
    for (int i = 0; i < 4; ++i) {
        const QRectF celda(cuadro.left() + (i % 2) * media, cuadro.top() + (i / 2) * media, media, media);
        // A stand-in track carrying only the cover address, as every cover is drawn.
        std::optional<Tema> t;
        if (i < urls.size() && urls.at(i)) {
            t = Tema{};
            t->portada = urls.at(i);
        }
        const QImage* imagen = &kProducto;
        // Declared outside the `if` below because `imagen` may point into it until the cell is
        // drawn.
        std::optional<QImage> cargada;
        if (const auto url = Portada::direccion(t)) {
            cargada = cargador.enMemoria(*url);
            if (cargada && !cargada->isNull())
                imagen = &*cargada;
            else
                cargador.pedir(*url);
        }
        p.save();
        // Cuts the cell out of the rounded outline; replacing the clip would square the corners.
        // The inner save and restore bring the outline back for the next cell.
        p.setClipRect(celda, Qt::IntersectClip);
        llenar(p, celda, *imagen);
        p.restore();
    }

    QLinearGradient degradado(cuadro.center().x(), cuadro.center().y(), cuadro.center().x(), cuadro.bottom());
    QColor tinte = color(pl);
    tinte.setAlphaF(0.95f);
    // Same colour at zero alpha, so only the opacity changes from the middle to the bottom.
    QColor claro = tinte;
    claro.setAlphaF(0);
    degradado.setColorAt(0, claro);
    degradado.setColorAt(1, tinte);
    p.fillRect(QRectF(cuadro.left(), cuadro.center().y(), lado, lado / 2), degradado);

    const QFont letra = letras::conPuntos(base, puntosTitulo(lado), QFont::Black);
    const QFontMetricsF medidas(letra);
    const qreal m = margen(lado);
    const QStringList lineas = partirEnLineas(pl.titulo, medidas, lado - 2 * m, 2);
    p.setFont(letra);
    // Places the first baseline so the last line ends at the inset. With side 180 from y = 0,
    // inset 11.25, line height 20 and ascent 16, two lines sit at 144.75 and 164.75.
    qreal y = cuadro.bottom() - m - medidas.height() * lineas.size() + medidas.ascent();
    for (const QString& linea : lineas) {
        const QPointF punto(cuadro.left() + m, y);
        // A soft dark edge keeps the white readable over light covers.
        pintarBordeTexto(p, punto, letra, linea, std::max<qreal>(2, lado / 60), QColor(0, 0, 0, 84));
        p.setPen(Qt::white);
        p.drawText(punto, linea);
        y += medidas.height();
    }
    p.restore();
}

void Mosaico::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    m_por.buscar(primeros(m_pl));
}

void Mosaico::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintar(p, QRectF(0, 0, m_lado, m_lado), m_pl, m_por, Portada::cargador(), font());
}
