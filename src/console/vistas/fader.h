#pragma once

#include "console/vistas/fadercapas.h"

#include "console/vistas/mandoarrastre.h"

#include <QColor>
#include <QPointF>

#include <QString>

#include <functional>
#include <optional>

class Latido;
class PuenteVDJ;
class VivoVDJ;

// The console's slider bound to one VirtualDJ verb: a deck's pitch, a channel volume, the
// crossfader. It shows the value `leer` gives at display rate; a press or drag sets the value under
// the pointer (with a reset value, from 1 point of movement, so a double click can reset it), the
// wheel moves it one `paso` per event. Every value goes to the live state as a local value and to the
// bridge's slider pump; every end of a gesture releases both, also one that ends without a release
// (MandoVDJ) or with the fader gone (MandoArrastre).
class Fader : public MandoArrastre
{
    Q_OBJECT
public:
    using Leer = FaderCapas::Leer;
    using Paso = std::function<double()>;

    Fader(Leer leer, const QString& clave, const QString& verbo, int deck, VivoVDJ& vivo, PuenteVDJ& puente,
          Latido& latido, QWidget* parent = nullptr);
    ~Fader() override;

    const QString& clave() const { return m_clave; }
    const QString& verbo() const { return m_verbo; }
    int deck() const { return m_deck; }
    bool habilitado() const { return isEnabled(); }
    void setHabilitado(bool habilitado);
    bool vertical() const { return m_vertical; }
    void setVertical(bool vertical);
    double largo() const { return m_largo; }
    void setLargo(double largo);
    void setColor(const QColor& color);
    bool invertido() const { return m_invertido; }
    void setInvertido(bool invertido);
    void setDesdeCentro(bool desdeCentro);
    bool desdeCentro() const { return m_desdeCentro; }
    std::optional<double> reinicio() const { return m_reinicio; }
    void setReinicio(std::optional<double> reinicio);
    // Without a step the fader takes no wheel.
    void setPaso(Paso paso);
    std::optional<double> paso() const;

    // The value under a point of the fader.
    double valorEn(const QPointF& punto) const;
    const FaderCapas& capas() const { return *m_capas; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    double valorArrastre(const QPointF& punto) const override { return valorEn(punto); }
    void mandar(double v) override;
    void soltar() override;
    void pasoRueda(double delta) override;
    bool tomaRueda() const override { return bool(m_paso); }
    void alCambiarEncima() override;
    void medir();

    VivoVDJ& m_vivo;
    PuenteVDJ& m_puente;
    Leer m_leer;
    QString m_clave;
    QString m_verbo;
    int m_deck;
    bool m_vertical = true;
    double m_largo = 120;
    bool m_invertido = false;
    bool m_desdeCentro = false;
    std::optional<double> m_reinicio;
    Paso m_paso;
    FaderCapas* m_capas;
};
