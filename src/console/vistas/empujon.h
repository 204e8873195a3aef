#pragma once

#include "console/vistas/mandovdj.h"

#include <QVariantAnimation>

class PuenteVDJ;

// A nudge button of the pitch column: while held it bends the deck's tempo ("pitch_bend" ±3, sent
// once however the pointer moves), and on release straightens it ("pitch_bend" 0). However the hold
// ends (released, any way of MandoVDJ, its deck changed or emptied, the button gone) the 0 goes,
// so a deck is never left bent on air. A button that is not `habilitado` still shows its help text
// and sends nothing.
class Empujon : public MandoVDJ
{
    Q_OBJECT
public:
    Empujon(int deck, double signo, PuenteVDJ& puente, QWidget* parent = nullptr);
    ~Empujon() override;

    int deck() const { return m_deck; }
    void setDeck(int deck);
    double signo() const { return m_signo; }
    bool habilitado() const { return m_habilitado; }
    void setHabilitado(bool habilitado);
    bool apretado() const { return m_apretado; }

    QSize sizeHint() const override { return {31, 18}; }

protected:
    void terminar() override { soltar(); }
    bool pulsado() const override { return m_apretado; }
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    void apretar();
    void soltar();
    void animar(bool apretado);

    PuenteVDJ& m_puente;
    int m_deck;
    double m_signo;
    bool m_habilitado = true;
    bool m_apretado = false;
    // How far the held look shows, 0 to 1.
    double m_fondo = 0;
    QVariantAnimation m_anim;
};
