#pragma once

#include "console/vistas/vistacapas.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

// The drawing of a console fader: a gradient cap with a centre line moving along the track, and
// on a vertical fader a thin coloured bar from the bottom (or from the middle) to the cap. It glides
// to each value VirtualDJ reports and follows the user's own movement at once.
class FaderCapas : public VistaCapas
{
    Q_OBJECT
public:
    using Leer = std::function<std::optional<double>()>;

    using VistaCapas::VistaCapas;

    bool vertical() const { return m_vertical; }
    void setVertical(bool vertical);
    // Vertical faders: the value grows downward.
    bool invertido() const { return m_invertido; }
    void setInvertido(bool invertido);
    // Vertical faders: the bar runs from the middle of the track to the cap.
    bool desdeCentro() const { return m_desdeCentro; }
    void setDesdeCentro(bool desdeCentro);
    // Reads the value (0…1) from the live state; nothing puts the cap in the middle.
    void setLeer(Leer leer);
    // The control's key in the live state (VivoVDJ::clave); empty: never the user's own value.
    const QString& clave() const { return m_clave; }
    void setClave(const QString& clave);
    bool activa() const { return m_activa; }
    void setActiva(bool activa);
    // The pointer is over the fader: the cap lightens.
    bool encima() const { return m_encima; }
    void setEncima(bool encima);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // --- What the last frame drew -----------------------------------------------------------------
    double visto() const { return m_visto; }
    QRectF tapa() const { return m_tapa; }
    // Empty when the bar is hidden (horizontal or inactive faders).
    QRectF barra() const;
    // The cap's two gradient colours, top first.
    std::pair<QColor, QColor> degradado() const;

protected:
    void colocar() override;
    void actualizar() override;
    void pintar(QPainter& p) override;

private:
    void olvidar();

    bool m_vertical = true;
    bool m_invertido = false;
    bool m_desdeCentro = false;
    Leer m_leer;
    QString m_clave;
    bool m_activa = true;
    bool m_encima = false;
    QColor m_color = Qt::white;
    double m_visto = -1;
    QRectF m_tapa;
    QRectF m_barra;
};
