/*
 * Draws the pieces track rows have in common: symbols, the selection tint, the pre-listen button,
 * the title and artist lines and the drag handles. The functions keep no state; a row passes in
 * the painter, the rectangles and the colours. empezar() saves the painter and nothing here undoes
 * it, so the row must call restore() when done. Hilera works from right to left, each item moving
 * the edge `x` for the next.
 */
#include "piezasfila.h"

#include "agarradera.h"
#include "botonpre.h"
#include "filatema.h"
#include "marcabajada.h"

#include "catalogue/estadobajada.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QFontMetricsF>
#include <QPainter>

namespace piezasFila {

QFont mono(const QFont& base, qreal puntos)
{
    QFont f = letras::conPuntos(base, puntos);
    f.setStyleHint(QFont::Monospace);
    f.setFamilies({QStringLiteral("monospace")});
    return f;
}

Tintas tintas(const QPalette& paleta)
{
    return {paleta.color(QPalette::PlaceholderText), paleta.color(QPalette::WindowText), colores::pool()};
}

void empezar(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

void simbolo(QPainter& p, const QRectF& cuadro, const char* nombre, qreal puntos, const QColor& color, qreal escala)
{
    const int lado = letras::pixeles(puntos);
    const QPixmap px = iconos::pixmap(nombre, lado, color, escala);
    // The whole pixmap is the source, so whatever resolution it has for `escala`, it fills the
    // same square of `lado`.
    const QRectF donde(cuadro.center().x() - lado / 2.0, cuadro.center().y() - lado / 2.0, lado, lado);
    p.drawPixmap(donde, px, QRectF(px.rect()));
}

void fondoElegido(QPainter& p, const QRectF& fondo, float alfa)
{
    QColor c = colores::pool();
    c.setAlphaF(alfa);
    // Pen and brush stay changed afterwards; what is painted next must set its own.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(fondo, kRadio, kRadio);
}

void pre(QPainter& p, const QRectF& boton, bool activo, bool cargando, qreal puntos, const QColor& reposo,
         qreal giro, qreal escala, Giro forma)
{
    const QColor color = activo ? colores::pool() : reposo;
    // `cargando` counts only for the active track; an inactive one shows plain headphones even if
    // it is set.
    if (!activo || !cargando) {
        simbolo(p, boton, activo ? "headphones.circle.fill" : "headphones", activo ? puntos + 3 : puntos, color, escala);
        return;
    }
    const QRectF caja(boton.center() - QPointF(6, 6), QSizeF(12, 12));
    if (forma == Giro::rayos) {
        Girando::pintar(p, caja, static_cast<int>(giro * 12) % 12, color);
        return;
    }
    p.save();
    QPen pen(color, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const int angulo = static_cast<int>(giro * 360) % 360;
    // Qt counts sixteenths of a degree, anticlockwise, so the minus makes the arc turn clockwise:
    // giro 0.25 starts it at -1440. The inset of 1 keeps the 1.6 wide stroke within the box.
    p.drawArc(caja.adjusted(1, 1, -1, -1), -angulo * 16, 270 * 16);
    p.restore();
}

qreal tituloYArtista(QPainter& p, qreal x0, qreal y, qreal ancho, const Tema& tema, const EstadoBajada& marca,
                     const Lineas& lineas, const QFont& base, qreal escala)
{
    const QFontMetricsF mt(lineas.titulo), ma(lineas.artista);
    const bool conMarca = marca.tipo != EstadoBajada::Tipo::nada;
    // The mark's room is kept before the title is cut: in 200, a mark of 20 and a gap of 4 leave
    // 176. The mark then follows the title as drawn, so it stands close to a short one.
    const qreal anchoMarca = conMarca ? MarcaBajada::tamano(marca, base).width() + lineas.entreMarca : 0;
    const QString titulo = mt.elidedText(tema.titulo, Qt::ElideRight, std::max<qreal>(0, ancho - anchoMarca));
    p.setFont(lineas.titulo);
    p.setPen(lineas.colorTitulo);
    p.drawText(QRectF(x0, y, ancho, mt.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, titulo);
    if (conMarca)
        MarcaBajada::pintar(p, QPointF(x0 + mt.horizontalAdvance(titulo) + lineas.entreMarca, y + mt.height() / 2), marca,
                            base, escala);
    y += mt.height() + lineas.entreLineas;

    p.setFont(lineas.artista);
    p.setPen(lineas.colorArtista);
    p.drawText(QRectF(x0, y, ancho, ma.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               ma.elidedText(FilaTema::textoArtista(tema), Qt::ElideRight, ancho));
    return y + ma.height() + lineas.entreLineas;
}

Agarraderas Hilera::agarraderas(qreal lado, bool doble, const QFont& base)
{
    // Beside each other in a pair.
    constexpr qreal kEntrePar = 6;
    Agarraderas a;
    if (doble) {
        const qreal arriba = -(1 + QFontMetricsF(leyendasAgarradera::letra(base)).height()) / 2;
        a.mp3 = caja(x, {lado, lado}).translated(0, arriba);
        a.archivo = caja(x - (lado + kEntrePar), {lado, lado}).translated(0, arriba);
    } else {
        a.archivo = caja(x, {lado, lado});
    }
    // `archivo` is the leftmost in both cases. With x 300, lado 20 and entre 8, a pair takes 280
    // to 300 and 254 to 274, and x becomes 246.
    x = a.archivo.left() - entre;
    return a;
}

void agarraderas(QPainter& p, const Agarraderas& donde, const Tema& tema, const Descargas& dl, bool enDisco,
                 const QFont& base, const QColor& leyendas, qreal escala, qreal giro)
{
    AgarraderaSimple::pintar(p, donde.archivo, estadoAgarradera(tema, dl, false, enDisco), false, escala, giro);
    if (!donde.mp3)
        return;
    AgarraderaSimple::pintar(p, *donde.mp3, estadoAgarradera(tema, dl, true), true, escala, giro);
    leyendasAgarradera::pintar(p, donde.archivo, *donde.mp3, base, leyendas);
}

} // namespace piezasFila
