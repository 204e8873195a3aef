#pragma once

#include <QString>
#include <QWidget>

// The QR code of a text on a white rounded card, `lado` wide and high; empty when the text has no
// code.
class VistaQR : public QWidget
{
    Q_OBJECT
public:
    explicit VistaQR(QString texto = {}, qreal lado = 160, QWidget* parent = nullptr);

    const QString& texto() const { return m_texto; }
    void setTexto(const QString& texto);
    qreal lado() const { return m_lado; }
    void setLado(qreal lado);

    // Paints the card into `donde` (a square): the overlay draws it inside its own card.
    static void pintar(QPainter& p, const QRectF& donde, const QString& texto);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString m_texto;
    qreal m_lado;
};
