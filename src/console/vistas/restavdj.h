#pragma once

#include "console/vistas/latido.h"
#include "vdj/bridge/vivovdj.h"

#include <QWidget>

class RestaCapas;

// One deck's time left in a frame of its own, 3.6 × `tam` wide and 1.35 × `tam` high, so that a row
// of text beside it keeps its place while the digits change.
class RestaVDJ : public QWidget
{
    Q_OBJECT
public:
    explicit RestaVDJ(int deck, qreal tam = 13, VivoVDJ& vivo = VivoVDJ::shared(), Latido& latido = Latido::shared(),
                      QWidget* parent = nullptr);

    int deck() const;
    void setDeck(int deck);
    qreal tam() const;
    RestaCapas* capas() const { return m_capas; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    RestaCapas* m_capas;
};
