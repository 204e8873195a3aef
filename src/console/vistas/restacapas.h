#pragma once

#include "console/fundido.h"
#include "console/vistas/capatexto.h"
#include "console/vistas/vistacapas.h"

// A deck's time left alone ("-2:31"), at a size the host chooses; red in the last 30 seconds while
// the deck plays.
class RestaCapas : public VistaCapas
{
    Q_OBJECT
public:
    using VistaCapas::VistaCapas;

    int deck() const { return m_deck; }
    void setDeck(int deck);
    // The text's size in points, 13 unless set.
    qreal tam() const { return m_tam; }
    void setTam(qreal tam);

    QString texto() const { return m_texto.texto; }
    bool rojo() const { return m_rojo; }
    QColor colorTexto() const { return m_color.meta(); }

protected:
    void armar() override;
    void colores() override;
    void colocar() override;
    void actualizar() override;
    void pintar(QPainter& p) override;

private:
    int m_deck = 1;
    qreal m_tam = 13;
    CapaTexto m_texto;
    ColorFundido m_color;
    bool m_rojo = false;
    QString m_ultimo;
};
