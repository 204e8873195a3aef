#pragma once

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>

class PuenteVDJ;
class VivoVDJ;

// Moving a VirtualDJ deck by dragging on one of its position displays. Laid over the display (it
// covers it and follows its size), in one of three forms: `barra`, the overview strip, where the
// horizontal place is the time (a click seeks); `anillo`, the platter's ring, where the angle from
// 12 o'clock is the time (only the outer 16-point band answers); `cinta`, the scrolling waveform,
// where dragging the tape sideways moves the time by the distance (from 4 points of movement, 12
// seconds across the width). While the button is held every position display of the deck shows the
// target and a label gives it as "m:ss"; one seek goes to VirtualDJ at release. However the drag
// ends (released, hidden, the window left, the widget gone), the preview and the cursor go.
class Adelantar : public QWidget
{
    Q_OBJECT
public:
    enum class Forma { barra, anillo, cinta };
    // Width of the ring's band that answers, in points.
    static constexpr double grosorAro = 16;
    // The label's centre keeps this far from the overview's ends.
    static constexpr double margenEtiqueta = 26;

    Adelantar(QWidget* sobre, Forma forma, VivoVDJ& vivo, PuenteVDJ& puente);
    // Ends a drag under way.
    ~Adelantar() override;

    Forma forma() const { return m_forma; }
    int deck() const { return m_deck; }
    void setDeck(int deck);
    // The track's length in seconds; a deck without one ignores drags and shows no hover cursor.
    double largo() const { return m_largo; }
    void setLargo(double largo);

    // --- The gesture's state -----------------------------------------------------------------------
    // The target shown while dragging.
    std::optional<double> destino() const { return m_destino; }
    // The deck's position when the drag began: set while a drag is under way.
    std::optional<double> inicio() const { return m_inicio; }
    // The pointer is over the zone and its cursor shows.
    bool encima() const { return m_encima; }
    // The label's text ("m:ss"), and where its centre is; empty while not dragging.
    QString etiqueta() const;
    QPointF centroEtiqueta() const;
    // Whether a point (in this widget) lies where the gesture answers.
    bool enZona(const QPointF& punto) const;
    // The target for the pointer at `punto`, the drag having started at `pulsado`.
    double posicion(const QPointF& punto, const QPointF& pulsado) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void cambio(const QPointF& punto);
    void terminar(const QPointF& punto);
    // Ends the drag without seeking.
    void cancelar();
    void soltar();
    void ponerEncima(bool encima);
    void ponerCursor();
    QRectF marcoEtiqueta() const;
    void repintarEtiqueta();

    Forma m_forma;
    VivoVDJ& m_vivo;
    PuenteVDJ& m_puente;
    int m_deck = 1;
    double m_largo = 0;
    std::optional<double> m_destino;
    std::optional<double> m_inicio;
    QPointF m_dedo;
    bool m_encima = false;
    // The button went down in the zone and has not come up.
    bool m_pulsado = false;
    QPointF m_desde;
    // Where the label was last drawn.
    QRectF m_etiquetaPintada;
};
