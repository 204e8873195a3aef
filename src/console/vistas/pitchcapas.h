#pragma once

#include "console/vistas/capatexto.h"
#include "console/vistas/vistacapas.h"

#include <QColor>

#include <optional>

// A deck's pitch read-out: the pitch in percent with its sign ("+2.5 %") and, below it, the tempo it
// gives in BPM, which follows the user's own fader before VirtualDJ confirms it.
class PitchCapas : public VistaCapas
{
    Q_OBJECT
public:
    using VistaCapas::VistaCapas;

    int deck() const { return m_deck; }
    void setDeck(int deck);
    // Show the BPM line under the pitch.
    bool conBpm() const { return m_conBpm; }
    void setConBpm(bool conBpm);
    // The BPM line's colour, once the host gives one other than white.
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The deck's pitch in percent, or nothing while VirtualDJ reports none.
    static std::optional<double> porcentaje(const VivoVDJ& vivo, int deck);
    // The two lines as the last frame drew them.
    QString texto() const { return m_texto.texto; }
    QString bpm() const { return m_bpm.texto; }

protected:
    void armar() override;
    void colores() override;
    void colocar() override;
    void actualizar() override;
    void pintar(QPainter& p) override;

private:
    int m_deck = 1;
    bool m_conBpm = false;
    QColor m_color = Qt::white;
    bool m_colorPuesto = false;
    CapaTexto m_texto;
    CapaTexto m_bpm;
    QString m_ultimo;
};
