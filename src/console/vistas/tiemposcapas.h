#pragma once

#include "console/fundido.h"
#include "console/vistas/capatexto.h"
#include "console/vistas/vistacapas.h"

// A deck's two time columns: "ELAPSED" over the time played and "REMAIN" over the time left, which
// turns red in the last 30 seconds while the deck plays.
class TiemposCapas : public VistaCapas
{
    Q_OBJECT
public:
    using VistaCapas::VistaCapas;

    int deck() const { return m_deck; }
    void setDeck(int deck);
    double largo() const { return m_largo; }
    void setLargo(double largo);

    // --- What the last frame drew -----------------------------------------------------------------
    QString pasado() const { return m_pasado.texto; }
    QString falta() const { return m_falta.texto; }
    bool rojo() const { return m_rojo; }
    // The colour the time left is going to (it blends there over 0.25 s).
    QColor colorFalta() const { return m_color.meta(); }

protected:
    void armar() override;
    void colores() override;
    void colocar() override;
    void actualizar() override;
    void pintar(QPainter& p) override;

private:
    int m_deck = 1;
    double m_largo = 0;
    CapaTexto m_tPasado;
    CapaTexto m_tFalta;
    CapaTexto m_pasado;
    CapaTexto m_falta;
    ColorFundido m_color;
    bool m_rojo = false;
    QString m_ultimo;
};
