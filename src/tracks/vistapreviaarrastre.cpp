/*
 * Builds the small card shown for dragged tracks and turns it into a picture. The constructor lays
 * out the cover, title, artist and, for two or more tracks, a line with the number of the others.
 * imagen() makes such a card on the stack, sizes it and renders it without showing it on screen.
 * The picture is a still: a cover not yet in memory appears in it as the substitute Portada
 * paints.
 */
#include "vistapreviaarrastre.h"

#include "app/idioma.h"
#include "portada.h"
#include "ui/colores.h"
#include "ui/textoplano.h"
#include "ui/letras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoVista = 220;
constexpr int kMargen = 8;
constexpr qreal kRadioVista = 10;

// A one-line label that elides instead of widening the card.
class Linea : public QLabel
{
public:
    Linea(const QString& texto, qreal puntos, QFont::Weight peso, const QColor& color, QWidget* parent)
        : QLabel(parent), m_completo(texto)
    {
        QFont f = font();
        f.setPixelSize(letras::tamano(puntos));
        f.setWeight(peso);
        setFont(f);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, color);
        setPalette(pal);
        setMinimumWidth(1);
        // With the width ignored, the text asks for no room; the layout decides, and resizeEvent()
        // fits the text to it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        textoPlano::etiqueta(this);
        setText(m_completo);
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        // Cut from the full text each time, so a label that grows again gets its letters back.
        setText(fontMetrics().elidedText(m_completo, Qt::ElideRight, width()));
        QLabel::resizeEvent(e);
    }

private:
    QString m_completo;
};

} // namespace

VistaPreviaArrastre::VistaPreviaArrastre(const Tema& tema, int cuantas, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kAnchoVista);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(kMargen, kMargen, kMargen, kMargen);
    fila->setSpacing(8);
    fila->addWidget(new Portada(tema, 36, this), 0, Qt::AlignVCenter);
    auto* textos = new QVBoxLayout();
    textos->setSpacing(1);
    const QColor principal = palette().color(QPalette::WindowText);
    const QColor secundario = palette().color(QPalette::PlaceholderText);
    textos->addWidget(new Linea(tema.titulo, 12, QFont::DemiBold, principal, this));
    textos->addWidget(new Linea(tema.artista, 10.5, QFont::Normal, secundario, this));
    if (const QString mas = masTexto(cuantas); !mas.isEmpty())
        textos->addWidget(new Linea(mas, 10.5, QFont::Bold, colores::pool(), this));
    // The texts get what 220 leaves after two margins of 8, the cover's 36 and a gap of 8: 160.
    fila->addLayout(textos, 1);
    adjustSize();
}

QString VistaPreviaArrastre::masTexto(int cuantas)
{
    // The track shown on the card is not counted: 3 dragged gives 2, and 1 gives no line.
    return cuantas >= 2 ? L("y %lld más", qint64(cuantas - 1)) : QString();
}

QPixmap VistaPreviaArrastre::imagen(const Tema& tema, int cuantas, qreal escala)
{
    VistaPreviaArrastre vista(tema, cuantas);
    vista.ensurePolished();
    vista.adjustSize();
    QPixmap lienzo(vista.size() * escala);
    // Must be set before rendering, so that the card's 220 fills 440 pixels at a scale of 2.
    lienzo.setDevicePixelRatio(escala);
    lienzo.fill(Qt::transparent);
    // Leaving out the window background flag keeps the corners outside the rounded card
    // transparent.
    vista.render(&lienzo, QPoint(), QRegion(), QWidget::DrawChildren);
    return lienzo;
}

void VistaPreviaArrastre::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(QRectF(rect()), kRadioVista, kRadioVista);
    // A dark, nearly opaque card stands in for the regular material.
    QColor fondo = palette().color(QPalette::Window).lighter(130);
    fondo.setAlphaF(0.94f);
    p.fillPath(forma, fondo);
}
