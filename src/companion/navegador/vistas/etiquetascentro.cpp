/*
 * Draws the small labels of a list row straight into a cell rectangle: a dot with a caption, a
 * right-aligned duration and a capsule that compares two energy levels. Each painter brackets its
 * changes between save and restore, so the caller's pen, brush and font come back as they were.
 * Texts, colours and widths are worked out from the fields on every call, so a width asked for
 * beforehand fits the capsule painted later as long as the base font is the same.
 */
#include "companion/navegador/vistas/etiquetascentro.h"

#include "app/idioma.h"
#include "player/tiempo.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

void EtiquetaSuave::pintar(QPainter& p, const QRect& celda, const QFont& base, const QColor& secundario) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(celda.left(), celda.center().y() - 3, 6, 6));
    const QFont f = letras::conPuntos(base, 10.5, QFont::Medium);
    p.setFont(f);
    p.setPen(secundario);
    // The caption starts 10 in from the cell's left edge, which leaves 4 between it and the 6-wide
    // dot, and is elided to what remains.
    const QRect resto = celda.adjusted(10, 0, 0, 0);
    p.drawText(resto, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(f).elidedText(texto, Qt::ElideRight, resto.width()));
    p.restore();
}

QString ColTiempo::texto() const
{
    return seg > 0 ? duracionTexto(seg) : QString();
}

bool ColTiempo::largo() const
{
    return seg > ColaVDJ::largo;
}

void ColTiempo::pintar(QPainter& p, const QRect& celda, const QFont& base, const QColor& secundario) const
{
    const QString t = texto();
    if (t.isEmpty())
        return;
    p.save();
    // The system font's digits are of one width already.
    p.setFont(letras::conPuntos(base, size));
    p.setPen(largo() ? QColor(255, 149, 0) : secundario);
    p.drawText(celda, Qt::AlignRight | Qt::AlignVCenter, t);
    p.restore();
}

QString EtiquetaMovimiento::texto() const
{
    // With ref 5, an e of 7 reads "▲ sube 2" and an e of 3 reads "▼ baja 2": the arrow carries the
    // sign, so the number stays positive. The test on ref comes first because a difference from a
    // missing level means nothing.
    const int d = e - ref;
    if (ref < 1)
        return L("energía %@", QString::number(e));
    if (d < 0)
        return L("▼ baja %@", QString::number(ref - e));
    if (d == 0)
        return L("= mantiene");
    return L("▲ sube %@", QString::number(d));
}

QColor EtiquetaMovimiento::color() const
{
    // Tests in the same order as texto(), so colour and wording agree.
    const int d = e - ref;
    if (ref < 1)
        return Sigmix::gris();
    if (d < 0)
        return QColor::fromRgbF(0.42f, 0.66f, 1.0f);
    if (d == 0)
        return Sigmix::verde();
    return Sigmix::ambar();
}

QString EtiquetaMovimiento::ayuda() const
{
    if (ref < 1)
        return L("Energía %@ de 10.", QString::number(e));
    return L("Energía %@ de 10; lo que suena va en %@.", QString::number(e), QString::number(ref));
}

int EtiquetaMovimiento::ancho(const QFont& base) const
{
    // The 12 leaves 6 on each side of the text; the font must stay the one pintar() uses.
    return QFontMetrics(letras::conPuntos(base, 10.5, QFont::Bold)).horizontalAdvance(texto()) + 12;
}

void EtiquetaMovimiento::pintar(QPainter& p, const QRect& celda, const QFont& base) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = letras::conPuntos(base, 10.5, QFont::Bold);
    const int alto = QFontMetrics(f).height() + 3;
    // Inset by half a unit so that the outline, 1 wide, stays inside the box.
    const QRectF caja(celda.left() + 0.5, celda.center().y() - alto / 2.0 + 0.5, ancho(base) - 1, alto - 1);
    QColor borde = color();
    borde.setAlphaF(0.5f);
    p.setPen(QPen(borde, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(caja, caja.height() / 2, caja.height() / 2);
    p.setFont(f);
    p.setPen(color());
    p.drawText(caja, Qt::AlignCenter, texto());
    p.restore();
}
