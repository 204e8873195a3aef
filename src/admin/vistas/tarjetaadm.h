#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>

#include <functional>

// The figure of a staff card: as large as the card's width allows, down to 60 % of its size on one
// line, then on two lines at that size; what does not fit in two is cut.
class ValorAdm : public QLabel
{
    Q_OBJECT
public:
    explicit ValorAdm(QWidget* parent = nullptr);

    struct Disposicion
    {
        // Of the full size.
        qreal escala = 1;
        int lineas = 1;
        bool cortado = false;
    };
    Disposicion disposicion(int ancho) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr qreal kPuntos = 22;
    static constexpr qreal kMenor = 0.6;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QFont fuente(qreal escala) const;
    int alto() const;
};

// A figure card of the staff screens: what it is, the figure, a short remark. With an action the
// whole card is a button that runs it; without one a click does nothing.
class TarjetaAdm : public QAbstractButton
{
    Q_OBJECT
public:
    TarjetaAdm(const QString& titulo, const QString& valor, const QString& sub, std::function<void()> accion = {},
               QWidget* parent = nullptr);

    QString titulo() const;
    QString valor() const;
    QString sub() const;
    void poner(const QString& valor, const QString& sub);
    bool tocable() const { return static_cast<bool>(m_accion); }
    ValorAdm* etiquetaValor() const { return m_valor; }

    static constexpr int kAltoMinimo = 74;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* m_titulo;
    ValorAdm* m_valor;
    QLabel* m_sub;
    std::function<void()> m_accion;
};
