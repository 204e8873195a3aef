#pragma once

#include "console/fundido.h"
#include "console/vistas/vistacapas.h"

#include <QColor>

// The ring around a deck's platter: a faint circle, a red arc over the last 30 seconds, a glowing
// progress arc in the deck's colour that turns red in the last 30 seconds and breathes in the last
// 10 while the deck plays, and a white dot that turns with the record, once per 1.8 s of track.
class AnilloCapas : public VistaCapas
{
    Q_OBJECT
public:
    // What a frame draws; a frame that would draw the same paints nothing.
    struct Dibujo
    {
        // Fractions of the circle, clockwise from the top.
        double progresoFin = 0;
        double marcaInicio = 1;
        QColor colorProgreso;
        // The progress arc's opacity.
        double respiro = 1;
        bool brazoVisible = false;
        // The dot's turn, radians clockwise from the top.
        double giro = 0;
        QColor sombraPunto;
        friend bool operator==(const Dibujo&, const Dibujo&) = default;
    };

    using VistaCapas::VistaCapas;

    int deck() const { return m_deck; }
    void setDeck(int deck);
    double largo() const { return m_largo; }
    void setLargo(double largo);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    const Dibujo& dibujo() const { return m_dibujo; }
    // The ring's radius and the dot's centre before turning, from the bounds.
    double radio() const;

protected:
    void actualizar() override;
    void pintar(QPainter& p) override;

private:
    int m_deck = 1;
    double m_largo = 0;
    QColor m_color = Qt::white;
    Dibujo m_dibujo;
    // The progress arc's colour, blending to red and back over 0.4 s.
    ColorFundido m_progreso;
    double m_respiro = 1;
    double m_ultimaPos = -1;
    double m_ultimoLargo = -1;
};
