#pragma once

#include "vdj/acople/acopletempo.h"

#include <QWidget>

class BotonVDJ;
class QGraphicsOpacityEffect;
class QLabel;
class QMenu;
class QVariantAnimation;

// The tempo coupling's switch, for the console's mixer: a pad that turns the coupling on and off
// (its context menu sets the largest tempo difference) over the coupling's status line.
class InterruptorAcople : public QWidget
{
    Q_OBJECT
public:
    explicit InterruptorAcople(AcopleTempo& a = AcopleTempo::shared(), QWidget* parent = nullptr);

    BotonVDJ* boton() const { return m_boton; }
    QLabel* linea() const { return m_linea; }
    // The differences offered in the pad's context menu.
    static constexpr int kOpciones[] = {4, 6, 8, 10, 12};
    // The context menu as it reads now; choosing an entry sets the model's maxDif.
    QMenu* menu(QWidget* padre);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void seguirPrendido();
    void seguirMaxDif();
    void seguirEstado();

    AcopleTempo& m_a;
    BotonVDJ* m_boton;
    QLabel* m_linea;
    QGraphicsOpacityEffect* m_opacidad;
    QVariantAnimation* m_fundido;
};
