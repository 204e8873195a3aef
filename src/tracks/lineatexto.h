#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// One line of text that gives up its end ("…") rather than wrap or push its neighbours away.
class LineaTexto : public QWidget
{
public:
    LineaTexto(qreal puntos, QFont::Weight peso, QWidget* padre);

    void setTexto(const QString& t);
    // Nothing (an invalid colour) paints in the palette's text colour.
    void setColor(const QColor& c);
    QString texto() const { return m_texto; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_texto;
    QColor m_color;
};
