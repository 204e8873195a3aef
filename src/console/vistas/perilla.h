#pragma once

#include "console/vistas/mandoarrastre.h"

#include <QColor>
#include <QPointF>
#include <QString>

#include <optional>

class Latido;
class PerillaCapas;
class PuenteVDJ;
class VivoVDJ;

// A console knob bound to one mixer control of one deck (gain, equaliser, filter, a stem's volume).
// Dragging up raises it (180 points cover the range), the wheel steps it, a double click puts it back
// to its rest value. Every move shows at once as the live state's local value and goes through the
// bridge's slider pump; every end of a gesture releases both, also a gesture that ends without a
// release (MandoVDJ) or with the knob gone (MandoArrastre).
class Perilla : public MandoArrastre
{
    Q_OBJECT
public:
    static constexpr double lado = 36;
    // Points of vertical travel that cover the whole range.
    static constexpr double recorrido = 180;

    Perilla(const QString& nombre, int deck, const QString& campo, const QString& verbo, VivoVDJ& vivo,
            PuenteVDJ& puente, Latido& latido, QWidget* parent = nullptr);
    ~Perilla() override;

    const QString& nombre() const { return m_nombre; }
    int deck() const { return m_deck; }
    const QString& campo() const { return m_campo; }
    const QString& verbo() const { return m_verbo; }
    bool habilitada() const { return isEnabled(); }
    void setHabilitada(bool habilitada);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double centro() const { return m_centro; }
    void setCentro(double centro);
    const QString& stem() const { return m_stem; }
    void setStem(const QString& stem);
    std::optional<double> reinicio() const { return m_reinicio; }
    void setReinicio(std::optional<double> reinicio);
    bool conNombre() const { return m_conNombre; }
    void setConNombre(bool conNombre);
    // Drawn faded (a muted stem).
    void setOpacidad(double opacidad);
    double opacidad() const { return m_opacidad; }

    // The rest value: `reinicio`, else `centro`.
    double reposo() const { return m_reinicio.value_or(m_centro); }
    // The value at the start of the drag under way.
    std::optional<double> inicio() const { return m_inicio; }
    // The knob's square, and whether a point lies on its round face.
    QRectF cara() const;
    bool enCara(const QPointF& punto) const;
    PerillaCapas& capas() const { return *m_capas; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QString clave() const;
    // A press or a double click takes only on the round face.
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    // The live value, or the rest value while VirtualDJ reports none.
    double actual() const;
    void mandar(double x) override;
    void soltar() override;
    void pasoRueda(double paso) override;
    double valorArrastre(const QPointF& punto) const override;
    void alEmpezarArrastre() override { m_inicio = actual(); }
    void alAcabarArrastre() override { m_inicio.reset(); }
    void alCambiarEncima() override { update(); }
    void ponerAyuda();
    QFont fuenteNombre() const;

    VivoVDJ& m_vivo;
    PuenteVDJ& m_puente;
    QString m_nombre;
    int m_deck;
    QString m_campo;
    QString m_verbo;
    QColor m_color = Qt::white;
    double m_centro = 0.5;
    QString m_stem;
    std::optional<double> m_reinicio;
    bool m_conNombre = true;
    double m_opacidad = 1;
    std::optional<double> m_inicio;
    PerillaCapas* m_capas;
};
