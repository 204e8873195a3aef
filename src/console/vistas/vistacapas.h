#pragma once

#include "console/vistas/latido.h"
#include "vdj/bridge/vivovdj.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QPainter;

// The base of the console's display-rate widgets (waveforms, needles, platter, times, meters,
// knobs, faders, pitch). A subclass builds its pieces once (armar), places them from its size
// (colocar), recolours them from the palette (colores) and, per frame, reads the live state,
// compares with what it drew last and calls update() only when its picture changed (actualizar);
// pintar() draws what actualizar() decided. Hosts own these widgets and set their fields; a setter
// that changes the picture calls refrescar(). They never take the mouse: the control around them
// does.
class VistaCapas : public QWidget
{
    Q_OBJECT
public:
    explicit VistaCapas(VivoVDJ& vivo = VivoVDJ::shared(), Latido& latido = Latido::shared(),
                        QWidget* parent = nullptr);
    ~VistaCapas() override;

    // Seconds of the frame being drawn; 0 whenever actualizar() runs outside the ticker.
    double dt() const { return m_dt; }
    void setDt(double dt) { m_dt = dt; }
    // Set while moving toward a target: the view gets frames although nothing changed.
    bool animando() const { return m_animando; }
    void setAnimando(bool animando) { m_animando = animando; }
    // An update now, outside the ticker.
    void refrescar();

    VivoVDJ& vivo() const { return m_vivo; }
    // Paint events this view has had: a frame that changes nothing paints nothing.
    int pintadas() const { return m_pintadas; }

protected:
    // The pixel ratio that pictures made ahead of time (the waveform's tiles) are drawn at: the
    // screen's.
    virtual qreal escala() const { return devicePixelRatioF(); }

    virtual void armar() {}
    virtual void colocar() {}
    virtual void colores() {}
    virtual void actualizar() {}
    virtual void pintar(QPainter& p) { Q_UNUSED(p) }

    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    friend class Latido;
    void armarUnaVez();
    // A frame of the ticker at media time `ahora`, with the live state's `version`.
    void latir(double ahora, quint64 version);
    // On screen: shown in a window that is visible, not minimised, not transparent and exposed.
    bool aLaVista() const;

    VivoVDJ& m_vivo;
    QPointer<Latido> m_latido;
    std::optional<quint64> m_vistaVersion;
    // Media time of the last tick at which the view was on screen; 0 when it was not.
    double m_ultimoCuadro = 0;
    double m_dt = 0;
    bool m_animando = false;
    bool m_armada = false;
    int m_pintadas = 0;
};
