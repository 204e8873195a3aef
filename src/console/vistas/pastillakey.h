#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A musical key in Camelot notation on the key's colour, wherever the program shows a key; its
// help text gives the key as received.
class QPainter;

class PastillaKey : public QWidget
{
    Q_OBJECT
public:
    explicit PastillaKey(const QString& key = {}, bool grande = false, QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    void setKey(const QString& key);
    bool grande() const { return m_grande; }
    void setGrande(bool grande);
    // The Camelot form shown.
    QString texto() const;
    // The fill: the key's hue, the own library's colour for a key that is no Camelot code.
    QColor fondo() const;

    // Draws the pill into `caja` of another painter (a list's row); paintEvent() draws it the same way.
    void pintar(QPainter& p, const QRectF& caja) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void cambiado();
    QFont letra() const;

    QString m_key;
    bool m_grande = false;
};
