/*
 * Installs a proxy style over Fusion and a dark palette for the whole application. The style
 * changes what it is asked to draw by copying the option, altering palette or icon, and handing
 * the copy to the base style; check boxes and radio buttons it paints itself. Switched-on buttons
 * get a highlighted palette first, and the label step then picks the icon's tint from the text
 * colour it receives. Tinted icons are shared through the global pixmap cache.
 */
#include "ui/apariencia.h"

#include "ui/colores.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Icons are drawn in one colour: on a button whose text is dark (a filled button, a chosen one)
// they take the text's colour, or a white symbol would vanish on the pale fill.
bool tintaOscura(const QPalette& p)
{
    // Lightness runs from 0 to 1: black text gives 0 and counts as dark, while the normal 235,
    // 235, 240 gives about 0.93 and leaves icons as they are.
    return p.color(QPalette::ButtonText).lightnessF() < 0.4;
}

// The key holds all that shapes the result: the icon's cache key, size, scale and tint. Leave one
// out and a button could get a pixmap made for another colour or screen. Labels are redrawn often,
// so the tinting is done only on a cache miss.
QIcon entintado(const QIcon& icono, const QSize& tam, qreal escala, const QColor& tinta)
{
    const QString clave = QStringLiteral("entintado|") + QString::number(icono.cacheKey()) + u'|'
        + QString::number(tam.width()) + u'x' + QString::number(tam.height()) + u'@' + QString::number(escala) + u'|'
        + QString::number(tinta.rgba(), 16);
    QPixmap pm;
    if (!QPixmapCache::find(clave, &pm)) {
        pm = icono.pixmap(tam, escala);
        // With nothing to tint, the icon goes back unchanged and no empty pixmap enters the cache.
        if (pm.isNull())
            return icono;
        QPainter p(&pm);
        // SourceIn keeps the pixmap's alpha and replaces its colour, so the symbol's shape and
        // soft edges survive the fill.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // The painter works in logical units on a scaled pixmap: 32 device pixels at scale 2 are
        // covered by a 16-unit rectangle.
        p.fillRect(QRect(QPoint(0, 0), pm.deviceIndependentSize().toSize()), tinta);
        // Painting has to end before the pixmap is shared with the cache.
        p.end();
        QPixmapCache::insert(clave, pm);
    }
    return QIcon(pm);
}

qreal escalaDe(const QPainter* p)
{
    // Without a painter or a device the application's own ratio serves as the scale.
    return p && p->device() ? p->device()->devicePixelRatio() : qApp->devicePixelRatio();
}

// The program's look over Fusion: chosen buttons filled as a screen's main button is, and check
// boxes and radio buttons that read on the dark background whether marked or not. Buttons styled
// by a style sheet of their own keep it: the sheet draws them, not this.
class EstiloVireluna final : public QProxyStyle
{
public:
    // The proxy takes ownership of the Fusion style it is given.
    EstiloVireluna() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement elemento, const QStyleOption* opcion, QPainter* p,
                     const QWidget* widget) const override
    {
        if (elemento == CE_PushButton && (opcion->state & State_On)) {
            if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(opcion)) {
                // The caller's option is const, so a copy carries the new palette. The base style
                // draws the label back through this proxy, where the CE_PushButtonLabel branch
                // sees the replaced text colour.
                QStyleOptionButton elegido(*b);
                elegido.palette = colores::paletaDestacada(b->palette, colores::pool());
                QProxyStyle::drawControl(elemento, &elegido, p, widget);
                return;
            }
        }
        if (elemento == CE_PushButtonLabel) {
            if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(opcion);
                b && !b->icon.isNull() && tintaOscura(b->palette)) {
                QStyleOptionButton copia(*b);
                copia.icon = entintado(b->icon, b->iconSize, escalaDe(p), b->palette.color(QPalette::ButtonText));
                QProxyStyle::drawControl(elemento, &copia, p, widget);
                return;
            }
        }
        if (elemento == CE_ToolButtonLabel) {
            if (const auto* b = qstyleoption_cast<const QStyleOptionToolButton*>(opcion);
                b && !b->icon.isNull() && tintaOscura(b->palette)) {
                QStyleOptionToolButton copia(*b);
                copia.icon = entintado(b->icon, b->iconSize, escalaDe(p), b->palette.color(QPalette::ButtonText));
                QProxyStyle::drawControl(elemento, &copia, p, widget);
                return;
            }
        }
        QProxyStyle::drawControl(elemento, opcion, p, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* opcion, QPainter* p,
                            const QWidget* widget) const override
    {
        // A disclosure arrow shows its own state: only the buttons that choose are filled.
        if (control == CC_ToolButton && (opcion->state & State_On)) {
            if (const auto* b = qstyleoption_cast<const QStyleOptionToolButton*>(opcion);
                b && !(b->features & QStyleOptionToolButton::Arrow)) {
                // Here too the palette travels on to the label, so the icon's tint is judged by
                // the new text colour and not the old one.
                QStyleOptionToolButton elegido(*b);
                elegido.palette = colores::paletaDestacada(b->palette, colores::pool());
                QProxyStyle::drawComplexControl(control, &elegido, p, widget);
                return;
            }
        }
        QProxyStyle::drawComplexControl(control, opcion, p, widget);
    }

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* p,
                       const QWidget* widget) const override
    {
        // The base style is not called for these two indicators, so box, hover, pressed and
        // disabled looks all come from casilla.
        if (elemento == PE_IndicatorCheckBox) {
            casilla(opcion, p, false);
            return;
        }
        if (elemento == PE_IndicatorRadioButton) {
            casilla(opcion, p, true);
            return;
        }
        QProxyStyle::drawPrimitive(elemento, opcion, p, widget);
    }

private:
    // Unmarked: an outlined box (or ring) on the field colour. Marked: filled in the pool colour with
    // a dark tick (a dash when partly marked, a dot for a radio button).
    static void casilla(const QStyleOption* opcion, QPainter* p, bool redonda)
    {
        const bool activa = opcion->state & State_Enabled;
        // A partly marked box counts as marked here and gets the filled look; the symbol is told
        // apart further down.
        const bool marcada = opcion->state & (State_On | State_NoChange);
        const QPalette& pal = opcion->palette;
        // The shape is a centred square on the shorter side: in a 20 by 16 rectangle it is 16
        // wide, starts 2 in from the left, and the 1-pixel inset leaves 14.
        const qreal lado = qMin(opcion->rect.width(), opcion->rect.height());
        QRectF caja(0, 0, lado, lado);
        caja.moveCenter(QRectF(opcion->rect).center());
        caja.adjust(1, 1, -1, -1);

        // The painter belongs to the caller, so its pen, brush and hints are put back at the end.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QColor relleno = marcada ? colores::pool() : pal.color(QPalette::Base);
        QColor borde = marcada ? colores::pool() : colores::bordeCasilla();
        if (!marcada && (opcion->state & State_MouseOver) && activa)
            borde = colores::pool();
        if (opcion->state & State_Sunken)
            relleno = relleno.lighter(130);
        // This comes after the hover and pressed changes so that it fades whatever colours they
        // left.
        if (!activa) {
            relleno.setAlphaF(relleno.alphaF() * 0.4f);
            borde.setAlphaF(0.4f);
        }
        // A tenth of the side, but at least 1.5: a side of 20 gives 2, one of 13 gives 1.5. The
        // path moves in by half of that, which puts the stroke's outer edge on the box.
        const qreal grosor = qMax<qreal>(1.5, lado / 10.0);
        const QRectF dentro = caja.adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2);
        p->setPen(QPen(borde, grosor));
        p->setBrush(relleno);
        if (redonda)
            p->drawEllipse(dentro);
        else
            p->drawRoundedRect(dentro, lado / 5.0, lado / 5.0);

        if (marcada) {
            QColor tinta = colores::tintaSobre(colores::pool());
            if (!activa)
                tinta.setAlphaF(0.5f);
            const QRectF r = caja;
            if (redonda) {
                QRectF punto(0, 0, r.width() * 0.4, r.height() * 0.4);
                punto.moveCenter(r.center());
                p->setPen(Qt::NoPen);
                p->setBrush(tinta);
                p->drawEllipse(punto);
            } else {
                p->setPen(QPen(tinta, qMax<qreal>(1.6, lado / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p->setBrush(Qt::NoBrush);
                // Tested only for square boxes: a radio button with this state has already taken
                // the dot.
                if (opcion->state & State_NoChange) {
                    p->drawLine(QPointF(r.left() + r.width() * 0.27, r.center().y()),
                                QPointF(r.right() - r.width() * 0.27, r.center().y()));
                } else {
                    // The points are fractions of the box, so the tick scales with it. In a box of
                    // 14 it runs from about (3.4, 7.3) down to (5.9, 9.8) and up to (10.8, 4.3).
                    QPainterPath tilde;
                    tilde.moveTo(r.left() + r.width() * 0.24, r.top() + r.height() * 0.52);
                    tilde.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.70);
                    tilde.lineTo(r.left() + r.width() * 0.77, r.top() + r.height() * 0.31);
                    p->drawPath(tilde);
                }
            }
        }
        p->restore();
    }
};

} // namespace

void aplicarAparienciaOscura(QApplication& app)
{
    // The application takes ownership of the style.
    app.setStyle(new EstiloVireluna);
    QPalette p;
    const QColor fondo = colores::fondo();
    const QColor base(28, 31, 38);
    const QColor texto(235, 235, 240);
    const QColor apagado(128, 132, 140);
    p.setColor(QPalette::Window, fondo);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, fondo.lighter(120));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, texto);
    p.setColor(QPalette::PlaceholderText, apagado);
    p.setColor(QPalette::Text, texto);
    p.setColor(QPalette::Button, base);
    p.setColor(QPalette::ButtonText, texto);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Link, colores::pool());
    p.setColor(QPalette::Highlight, colores::pool());
    p.setColor(QPalette::HighlightedText, Qt::black);
    // The calls above set a colour for all groups at once, so the disabled greys must follow them
    // or be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, apagado);
    p.setColor(QPalette::Disabled, QPalette::WindowText, apagado);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, apagado);
    // The style etches disabled text (menu items) with a copy in Light one pixel down: a light
    // smear on this dark look.
    p.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
    app.setPalette(p);
}
