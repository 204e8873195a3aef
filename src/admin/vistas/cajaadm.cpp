#include "admin/vistas/cajaadm.h"

#include "ui/colores.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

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
    if (tenue) {
        auto* efecto = new QGraphicsOpacityEffect(this);
        efecto->setOpacity(kTenue);
        setGraphicsEffect(efecto);
    } else {
        setGraphicsEffect(nullptr);
    }
}

void CajaAdm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), 12, 12);
    QColor tinta = palette().color(QPalette::WindowText);
    tinta.setAlphaF(0.06f);
    p.fillPath(forma, tinta);
}

QPushButton* botonPoolAdm(const QString& texto, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border-radius: 6px;"
                                    " padding: 4px 12px; font-weight: 600; }"
                                    " QPushButton:disabled { background: rgba(128,128,128,60); color: gray; }")
                         .arg(colores::pool().name()));
    return b;
}
