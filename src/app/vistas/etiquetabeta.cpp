/*
 * Paints the fixed word BETA on a rounded rectangle and reports a size that just holds it. The
 * measuring in sizeHint and the painting in paintEvent both take their font from letra, so the two
 * agree. A font change asks the layout to measure again, while a language change renews only the
 * tooltip.
 */
#include "app/vistas/etiquetabeta.h"

#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr qreal kMargenH = 5;
constexpr qreal kMargenV = 2;
constexpr qreal kRadioBeta = 4;
const QString kTexto = QStringLiteral("BETA");
} // namespace

EtiquetaBeta::EtiquetaBeta(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("etiquetaBeta"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    retraducir();
}

QFont EtiquetaBeta::letra() const
{
    QFont f = font();
    f.setPixelSize(letras::tamano(9.5));
    f.setWeight(QFont::Black);
    // Each letter brings one extra pixel, so horizontalAdvance in sizeHint already counts four of
    // them for the word.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return f;
}

QSize EtiquetaBeta::sizeHint() const
{
    const QFontMetricsF m(letra());
    // Rounded up because a widget has whole pixels: an advance of 30.2 plus 2 * 5 of margin gives
    // 40.2, and cutting that to 40 could clip the text.
    return {static_cast<int>(std::ceil(m.horizontalAdvance(kTexto) + 2 * kMargenH)),
            static_cast<int>(std::ceil(m.height() + 2 * kMargenV))};
}

void EtiquetaBeta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fondo;
    fondo.addRoundedRect(QRectF(rect()), kRadioBeta, kRadioBeta);
    p.fillPath(fondo, colores::pool());
    QColor tinta(Qt::black);
    tinta.setAlphaF(0.85f);
    p.setPen(tinta);
    p.setFont(letra());
    // The spacing after the last letter is not part of the word: centre without it.
    p.drawText(QRectF(rect()).adjusted(0, 0, 1, 0), Qt::AlignCenter, kTexto);
}

void EtiquetaBeta::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::LanguageChange)
        retraducir();
    else if (evento->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(evento);
}

void EtiquetaBeta::retraducir()
{
    setToolTip(L("Versión de prueba: pruébala antes de usarla en un evento en vivo."));
}
