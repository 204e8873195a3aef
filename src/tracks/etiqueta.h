#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QPainter;

// A small upper-case tag: filled with a colour, or outlined in the secondary text colour (then the
// colour is not used). Rows paint it with pintar(); the widget is for layouts.
class Etiqueta : public QWidget
{
    Q_OBJECT
public:
    Etiqueta(const QString& texto, const QColor& color, bool relleno, QWidget* parent = nullptr);

    QString texto() const { return m_texto; }
    void setTexto(const QString& texto);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The tag's letters: `base` at 9.5 points, bold, 0.6 points apart.
    static QFont letra(const QFont& base);
    static QSizeF tamano(const QString& texto, const QFont& base);
    // Paints the tag with its top-left corner at `origen`; answers its size. `secundario` is the
    // secondary text colour of the widget it is drawn in.
    static QSizeF pintar(QPainter& p, const QPointF& origen, const QString& texto, const QColor& color, bool relleno,
                         const QColor& secundario, const QFont& base);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    QString m_texto;
    QColor m_color;
    bool m_relleno;
};
