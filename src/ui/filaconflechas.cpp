/*
 * Lays two round arrows over a scroll area and drives its horizontal bar with them. A click
 * changes the bar's value; the bar's signals then decide which arrows show, and a resize puts them
 * back at both ends, centred in height.
 */
#include "ui/filaconflechas.h"

#include "app/idioma.h"
#include "ui/iconos.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kLadoFlecha = 30;
constexpr int kMargenFlecha = 8;

// Paints its own disc and chevron, left for a negative `sentido`. The disc is darker under the
// pointer, so entering and leaving ask for a repaint.
class FlechaFila final : public QAbstractButton
{
public:
    FlechaFila(int sentido, QWidget* parent) : QAbstractButton(parent), m_sentido(sentido)
    {
        setCursor(Qt::PointingHandCursor);
        // A click leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(kLadoFlecha, kLadoFlecha);
        setAccessibleName(sentido < 0 ? L("Ver anteriores") : L("Ver más"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, underMouse() ? 220 : 160));
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
        // At side 30 the chevron is 20, with 5 free on each side.
        const int lado = width() * 2 / 3;
        const QPixmap flecha = iconos::pixmap(m_sentido < 0 ? "chevron.left" : "chevron.right", lado, Qt::white,
                                              devicePixelRatioF());
        p.drawPixmap(QRect(QPoint((width() - lado) / 2, (height() - lado) / 2), QSize(lado, lado)), flecha);
    }
    void enterEvent(QEnterEvent* evento) override
    {
        QAbstractButton::enterEvent(evento);
        update();
    }
    void leaveEvent(QEvent* evento) override
    {
        QAbstractButton::leaveEvent(evento);
        update();
    }

private:
    int m_sentido;
};

} // namespace

// The arrows are children of the scroll area itself, not of its content, so they stay put while
// the row scrolls.
FilaConFlechas::FilaConFlechas(QWidget* parent)
    : QScrollArea(parent), m_atras(new FlechaFila(-1, this)), m_adelante(new FlechaFila(1, this))
{
    connect(m_atras, &QAbstractButton::clicked, this, [this] { pasar(-1); });
    connect(m_adelante, &QAbstractButton::clicked, this, [this] { pasar(1); });
    QScrollBar* barra = horizontalScrollBar();
    // The range follows the widths of content and view, the value any scrolling, so the arrows
    // also keep up with the wheel.
    connect(barra, &QScrollBar::rangeChanged, this, &FilaConFlechas::ponerFlechas);
    connect(barra, &QScrollBar::valueChanged, this, &FilaConFlechas::ponerFlechas);
    ponerFlechas();
}

QAbstractButton* FilaConFlechas::atras() const
{
    return m_atras;
}

QAbstractButton* FilaConFlechas::adelante() const
{
    return m_adelante;
}

void FilaConFlechas::resizeEvent(QResizeEvent* evento)
{
    QScrollArea::resizeEvent(evento);
    // A row lower than the arrow gets a smaller one, whole.
    const int lado = std::min(kLadoFlecha, height());
    for (QAbstractButton* f : {m_atras, m_adelante})
        f->setFixedSize(lado, lado);
    const int y = (height() - lado) / 2;
    m_atras->move(kMargenFlecha, y);
    m_adelante->move(width() - kMargenFlecha - lado, y);
    ponerFlechas();
}

void FilaConFlechas::pasar(int sentido)
{
    QScrollBar* barra = horizontalScrollBar();
    // Four fifths of the view: 500 wide moves 400 and leaves 100 of the old view in sight. The bar
    // itself holds the value within its range.
    barra->setValue(barra->value() + sentido * std::max(1, viewport()->width() * 4 / 5));
}

void FilaConFlechas::ponerFlechas()
{
    const QScrollBar* barra = horizontalScrollBar();
    // With nothing to scroll, minimum and maximum are equal and both arrows hide.
    m_atras->setVisible(barra->value() > barra->minimum());
    m_adelante->setVisible(barra->value() < barra->maximum());
    // Raised above the viewport, their sibling, which could otherwise cover them.
    m_atras->raise();
    m_adelante->raise();
}
