/*
 * Shows the lack of a network in two ways, both driven by the same signal from the network object.
 * One puts an opacity effect on an existing widget and adjusts it at each change; the other is a
 * banner that shows or hides itself. Each also applies the current state once at the start, since
 * the signal reports only later changes.
 */
#include "ui/avisosinred.h"

#include "app/idioma.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

void grisSinRed(QWidget* fila, const std::optional<Tema>& tema, Red& red)
{
    // The widget owns its effect and holds one at a time, so a second call on the same widget
    // deletes the first effect.
    auto* efecto = new QGraphicsOpacityEffect(fila);
    fila->setGraphicsEffect(efecto);
    const auto actualizar = [efecto, tema, &red] {
        const double o = opacidadSinRed(tema, red);
        efecto->setOpacity(o);
        // A full opacity needs no offscreen pass at all.
        efecto->setEnabled(o < 1.0);
    };
    // With the effect as context, the connection ends when it is deleted and the lambda never
    // touches a dead pointer. The network object is captured by reference, the track by copy.
    QObject::connect(&red, &Red::conectadaChanged, efecto, actualizar);
    actualizar();
}

namespace {
// The banner's background: orange at 12 % in a rounded rectangle.
class FondoAviso : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor naranja(255, 149, 0);
        naranja.setAlphaF(0.12f);
        QPainterPath camino;
        camino.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(camino, naranja);
    }
};
} // namespace

AvisoSinRed::AvisoSinRed(Red& red, QWidget* parent) : QWidget(parent), m_red(red)
{
    setObjectName(QStringLiteral("avisoSinRed"));
    auto* exterior = new QHBoxLayout(this);
    exterior->setContentsMargins(12, 6, 12, 0);
    // The tinted background is an inner widget, so the outer margins stay unpainted and separate
    // it from its surroundings.
    auto* fondo = new FondoAviso(this);
    exterior->addWidget(fondo);

    auto* fila = new QHBoxLayout(fondo);
    fila->setContentsMargins(12, 6, 12, 6);
    fila->setSpacing(8);
    auto* icono = new QLabel(fondo);
    icono->setObjectName(QStringLiteral("icono"));
    icono->setPixmap(iconos::pixmap("wifi.slash", 16, QColor(255, 149, 0), devicePixelRatioF()));
    fila->addWidget(icono, 0, Qt::AlignVCenter);
    m_titulo = new QLabel(fondo);
    m_titulo->setObjectName(QStringLiteral("titulo"));
    QFont f = m_titulo->font();
    f.setPixelSize(letras::tamano(12));
    f.setWeight(QFont::DemiBold);
    m_titulo->setFont(f);
    fila->addWidget(m_titulo, 0, Qt::AlignVCenter);
    m_detalle = new QLabel(fondo);
    m_detalle->setObjectName(QStringLiteral("detalle"));
    f.setPixelSize(letras::tamano(11.5));
    f.setWeight(QFont::Normal);
    m_detalle->setFont(f);
    m_detalle->setForegroundRole(QPalette::PlaceholderText);
    fila->addWidget(m_detalle, 0, Qt::AlignVCenter);
    fila->addStretch();

    retraducir();
    connect(&m_red, &Red::conectadaChanged, this, &AvisoSinRed::actualizar);
    actualizar();
}

void AvisoSinRed::actualizar()
{
    setVisible(!m_red.conectada());
}

void AvisoSinRed::retraducir()
{
    // Texts are set here and not in the constructor, so a language change can set them again on
    // the same labels.
    m_titulo->setText(L("Sin internet · usando tus playlists guardadas"));
    m_detalle->setText(L("Lo que no está bajado sale en gris."));
}

void AvisoSinRed::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::LanguageChange)
        retraducir();
    QWidget::changeEvent(evento);
}
