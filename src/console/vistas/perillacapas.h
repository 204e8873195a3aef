#pragma once

#include "console/vistas/vistacapas.h"

#include <QColor>
#include <QString>

#include <optional>

// The drawing of a console knob: a 270° track, a value arc in the control's colour (from the centre
// for bipolar controls such as gain and the equaliser, from the minimum otherwise) and a white
// pointer. It glides to each value VirtualDJ reports and follows the user's own movement at once.
class PerillaCapas : public VistaCapas
{
    Q_OBJECT
public:
    using VistaCapas::VistaCapas;

    int deck() const { return m_deck; }
    void setDeck(int deck);
    // The deck's mixer control shown ("gain", "bajos", "stem_vocal"...).
    const QString& campo() const { return m_campo; }
    void setCampo(const QString& campo);
    // Above 0 the arc grows from this value; at 0 from the minimum.
    double centro() const { return m_centro; }
    void setCentro(double centro);
    // Shown while VirtualDJ reports no value.
    std::optional<double> defecto() const { return m_defecto; }
    void setDefecto(std::optional<double> defecto);
    bool activa() const { return m_activa; }
    void setActiva(bool activa);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The value last drawn (−1: none yet), and the arc's ends as fractions of the track.
    double visto() const { return m_visto; }
    double arcoDesde() const { return m_arcoDesde; }
    double arcoHasta() const { return m_arcoHasta; }
    // The pointer's turn in degrees: −135 at the minimum, upright at the middle.
    double giro() const { return m_visto * 270 - 135; }

protected:
    void colocar() override;
    void actualizar() override;
    void pintar(QPainter& p) override;

private:
    void olvidar();

    int m_deck = 1;
    QString m_campo = QStringLiteral("gain");
    double m_centro = 0.5;
    std::optional<double> m_defecto;
    bool m_activa = true;
    QColor m_color = Qt::white;
    double m_visto = -1;
    double m_arcoDesde = 0;
    double m_arcoHasta = 0;
};
