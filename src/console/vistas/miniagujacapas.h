#pragma once

#include "console/vistas/vistacapas.h"

#include <QColor>
#include <QRectF>
#include <QString>

// The needle over a deck's overview waveform: the played part darkened, the last 30 seconds tinted
// red and a thin glowing needle at the deck's position. It has no background: the overview under it
// shows through.
class MiniAgujaCapas : public VistaCapas
{
    Q_OBJECT
public:
    using VistaCapas::VistaCapas;

    int deck() const { return m_deck; }
    void setDeck(int deck);
    // Seconds; 0 shows nothing.
    double largo() const { return m_largo; }
    void setLargo(double largo);
    QColor color() const { return m_color; }
    // The needle's glow.
    void setColor(const QColor& color);
    // The corner radius of the host's rounded edge, which the pieces keep inside.
    void setEsquinas(qreal radio);

    // --- What the last frame drew -----------------------------------------------------------------
    QRectF oscuro() const { return m_oscuro; }
    QRectF fin() const { return m_fin; }
    QRectF aguja() const { return m_aguja; }

protected:
    void colocar() override;
    void actualizar() override;
    void pintar(QPainter& p) override;

private:
    int m_deck = 1;
    double m_largo = 0;
    QColor m_color = Qt::white;
    qreal m_esquinas = 0;
    QRectF m_oscuro;
    QRectF m_fin;
    QRectF m_aguja;
    QString m_ultimo;
};
