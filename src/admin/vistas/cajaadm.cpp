#include "admin/vistas/cajaadm.h"

#include "ui/colores.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

CajaAdm::CajaAdm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cajaAdm"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void CajaAdm::setTenue(bool tenue)
{
    if (tenue == m_tenue)
        return;
    m_tenue = tenue;
    // Dimmed through the colours its contents inherit, not an opacity effect: hundreds of cards
    // each drawn offscreen first would freeze the window.
    QPalette p = parentWidget() ? parentWidget()->palette() : QPalette();
    if (tenue) {
        for (const QPalette::ColorRole rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                               QPalette::PlaceholderText, QPalette::Button, QPalette::Light,
                                               QPalette::Midlight, QPalette::Mid, QPalette::Dark}) {
            QColor c = p.color(rol);
            c.setAlphaF(c.alphaF() * kTenue);
            p.setColor(rol, c);
        }
        setPalette(p);
    } else {
        setPalette(QPalette());
    }
    update();
}

void CajaAdm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), 12, 12);
    QColor tinta = palette().color(QPalette::WindowText);
    tinta.setAlphaF(0.06f * static_cast<float>(opacidad()));
    p.fillPath(forma, tinta);
}

int partirLineasAdm(QTextLayout& capa, qreal ancho, qreal* alto)
{
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    capa.setTextOption(opcion);
    capa.beginLayout();
    int lineas = 0;
    qreal y = 0;
    for (QTextLine l = capa.createLine(); l.isValid(); l = capa.createLine()) {
        l.setLineWidth(std::max<qreal>(ancho, 1));
        l.setPosition(QPointF(0, y));
        y += l.height();
        ++lineas;
    }
    capa.endLayout();
    if (alto)
        *alto = y;
    return lineas;
}

QPushButton* botonPoolAdm(const QString& texto, QWidget* padre, qreal opacidad)
{
    auto* b = new QPushButton(texto, padre);
    // Through the palette: a style sheet per button costs every card of a long list its own style.
    QPalette p = b->palette();
    const QColor fondoApagado = p.color(QPalette::Disabled, QPalette::Button);
    QColor fondo = colores::pool();
    fondo.setAlphaF(opacidad);
    QColor letra(Qt::black);
    letra.setAlphaF(opacidad);
    p.setColor(QPalette::Button, fondo);
    p.setColor(QPalette::ButtonText, letra);
    // Disabled, it must not look pressable: a plain button's grey, without the tint.
    p.setColor(QPalette::Disabled, QPalette::Button, fondoApagado);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 150, 150, letra.alpha()));
    b->setPalette(p);
    QFont f = b->font();
    f.setWeight(QFont::DemiBold);
    b->setFont(f);
    return b;
}
