#pragma once

#include <QMargins>
#include <QWidget>

#include <functional>

class RejillaPerezosa;

// A grid of cards in as many columns as fit between `minimo` and `maximo` wide, `entre` apart, made
// only as they come near sight (RejillaPerezosa); a width that fits another number of columns lays
// the grid out again.
class RejillaDJs : public QWidget
{
    Q_OBJECT
public:
    RejillaDJs(qsizetype cuantos, int minimo, int maximo, int alto, int entre, const QMargins& margenes,
               std::function<QWidget*(qsizetype)> crear, QWidget* parent = nullptr);

    qsizetype cuantos() const { return m_cuantos; }
    int columnas() const { return m_columnas; }
    RejillaPerezosa* rejilla() const { return m_rejilla; }
    // The columns that fit in `ancho`.
    int columnasPara(int ancho) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void armar(int columnas);
    void colocar();

    qsizetype m_cuantos;
    int m_minimo;
    int m_maximo;
    int m_alto;
    int m_entre;
    QMargins m_margenes;
    std::function<QWidget*(qsizetype)> m_crear;
    int m_columnas = 0;
    RejillaPerezosa* m_rejilla = nullptr;
};
