/*
 * A child widget paints a rounded outline across its own rectangle and leaves the middle empty, so
 * what lies below stays visible.
 */
#include "ui/anillo.h"

#include "ui/colores.h"

#include <QPainter>
#include <QWidget>

namespace {

class Anillo final : public QWidget
{
public:
    Anillo(QWidget* sobre, int radio)
        : QWidget(sobre)
        , m_radio(radio)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colores::pool(), 2));
        p.setBrush(Qt::NoBrush);
        // The 2-pixel pen straddles its path, so the path sits 1 pixel inside or the outer half
        // would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_radio, m_radio);
    }

private:
    int m_radio;
};

} // namespace

QWidget* nuevoAnillo(QWidget* sobre, int radio)
{
    return new Anillo(sobre, radio);
}
