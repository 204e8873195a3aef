#pragma once

#include <QString>
#include <QWidget>

class QPainter;

// A track's energy level as ten small bars, lit from the left, with the number beside them; a
// track not measured yet lights none and shows "·".
class BarrasEnergia : public QWidget
{
    Q_OBJECT
public:
    explicit BarrasEnergia(qint64 e = 0, qreal alto = 13, QWidget* parent = nullptr);

    qint64 e() const { return m_e; }
    void setE(qint64 e);
    // How many bars are lit (0 to 10).
    int encendidas() const;
    // The number, or "·" while not measured.
    QString texto() const;
    // "Energía 7 de 10", or "Todavía sin medir".
    QString ayuda() const;

    // Draws the bars and the number from the top left of `caja` of another painter (a list's row);
    // paintEvent() draws them the same way.
    void pintar(QPainter& p, const QRectF& caja) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QFont letra() const;

    qint64 m_e;
    qreal m_alto;
};
