#pragma once

#include "console/ondas.h"
#include "console/vistas/vistacapas.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>

#include <optional>

// A deck's big waveform: a 12-second window of the track scrolls right to left under a fixed needle
// in the middle, the played half darkened. The waveform is painted once into tiles 1024 points wide
// (images at the screen's pixel ratio) as the track comes into view; a frame only draws the tiles
// at the deck's position, so while a track plays a tile is painted about every 20 seconds.
class OndaCapas : public VistaCapas
{
    Q_OBJECT
public:
    // Seconds of track across the full width; dragging the tape uses it too.
    static constexpr double ventana = 12;
    static constexpr int anchoMosaico = 1024;

    using VistaCapas::VistaCapas;

    int deck() const { return m_deck; }
    void setDeck(int deck);
    QColor color() const { return m_color; }
    // The needle's glow and the glow strip behind it take the deck's colour.
    void setColor(const QColor& color);
    const OndaBandas& datos() const { return m_datos; }
    // Other data (another track, or the same deck's waveform arriving) drops every tile.
    void setDatos(const OndaBandas& datos);

    // --- What the last frame drew, for the hosts' tests ------------------------------------------
    // Tile indices present, in order.
    QList<int> mosaicos() const { return m_mosaicos.keys(); }
    // Tiles painted since the view was made.
    int mosaicosPintados() const { return m_mosaicosPintados; }
    // Where the track's time 0 lies, in the view's x: the needle minus the position in points.
    double origen() const { return m_origen; }
    // Points per second of the tiles present.
    double pps() const { return m_pps; }
    // The pixel ratio of the tiles present.
    qreal escalaMosaicos() const { return m_escalaMosaicos; }

protected:
    void colocar() override;
    void actualizar() override;
    void pintar(QPainter& p) override;

private:
    void limpiarMosaicos();
    QImage pintarMosaico(int i, qreal escala) const;

    int m_deck = 1;
    QColor m_color = Qt::white;
    // Nothing until the host sets a colour other than white.
    std::optional<QColor> m_brillo;
    OndaBandas m_datos;
    QMap<int, QImage> m_mosaicos;
    double m_pps = 0;
    double m_alto = 0;
    double m_ultimaPos = -1;
    double m_ultimoAncho = -1;
    double m_origen = 0;
    qreal m_escalaMosaicos = 0;
    int m_mosaicosPintados = 0;
};
