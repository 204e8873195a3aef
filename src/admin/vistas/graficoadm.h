#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;

// The bar chart of the staff screens: one column per entry, the first on the left, each with its
// figure above, a pool-coloured bar and its label below, standing on a common base. A bar's height
// is a share of the tallest possible, so every bar shows, however small or odd its figure.
class GraficoAdm : public QWidget
{
    Q_OBJECT
public:
    struct Barra
    {
        QString valor;
        QString etiqueta;
        // Of the tallest bar: below 0 counts as 0, above 1 as 1.
        qreal proporcion = 0;
        // Hovering the bar shows it, as written.
        QString ayuda;
    };

    explicit GraficoAdm(QWidget* parent = nullptr);

    void poner(const QList<Barra>& barras);
    int cuantas() const { return static_cast<int>(m_columnas.size()); }
    // The column of bar `i` (figure, bar and label), which carries its tooltip.
    QWidget* columna(int i) const { return m_columnas.value(i); }
    // The heights of the bars drawn now, left to right.
    QList<int> altos() const;
    QStringList valores() const;
    QStringList etiquetas() const;

    // The height of a bar for its share.
    static int altoPara(qreal proporcion);

    static constexpr int kAlto = 200;
    static constexpr int kAncho = 34;
    static constexpr int kRadio = 5;
    static constexpr int kEspacio = 12;
    static constexpr int kMinimo = 4;
    static constexpr int kRecorrido = 140;

private:
    QHBoxLayout* m_fila;
    QList<QWidget*> m_columnas;
};
