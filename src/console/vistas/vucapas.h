#pragma once

#include "console/vistas/vistacapas.h"

#include <QColor>
#include <QRectF>

#include <array>

// A level meter of a deck, or of the master output for deck 0: 24 LED segments (green, amber, red)
// lit with the level, the top one fading in proportionally, and a peak marker that holds 0.8 s and
// then falls ever faster. Levels arrive from once to sixty times a second; the meter glides between
// samples, rises at once and falls back smoothly.
class VuCapas : public VistaCapas
{
    Q_OBJECT
public:
    static constexpr int segmentos = 24;

    using VistaCapas::VistaCapas;

    int deck() const { return m_deck; }
    void setDeck(int deck);
    bool horizontal() const { return m_horizontal; }
    void setHorizontal(bool horizontal);

    // The colour of segment i (0 at the bottom or the left).
    static QColor colorSegmento(int i);

    // --- State, for the hosts' tests ---------------------------------------------------------------
    // The opacity last given to each lit segment (−1: never set).
    const std::array<float, segmentos>& brillo() const { return m_brillo; }
    double nivel() const { return m_nivel; }
    double picoNivel() const { return m_picoNivel; }
    QRectF segmento(int i) const;
    QRectF marcoPico() const { return m_marcoPico; }
    double opacidadPico() const { return m_opacidadPico; }
    QColor colorPico() const { return m_colorPico; }
    qreal esquinas() const;

protected:
    void colocar() override;
    void actualizar() override;
    void pintar(QPainter& p) override;

private:
    // The value the interpolation between the last two samples gives at `ahora`.
    double interpolado(double ahora, double intervalo) const;

    int m_deck = 1;
    bool m_horizontal = false;
    std::array<float, segmentos> m_brillo = [] {
        std::array<float, segmentos> a;
        a.fill(-1);
        return a;
    }();
    double m_crudo = -1;
    double m_desde = 0;
    double m_hasta = 0;
    double m_tMuestra = 0;
    double m_nivel = 0;
    double m_picoNivel = 0;
    double m_picoEn = 0;
    double m_picoCae = 0;
    double m_picoPuesto = -1;
    QRectF m_marcoPico;
    double m_opacidadPico = 0;
    QColor m_colorPico = Qt::white;
};
