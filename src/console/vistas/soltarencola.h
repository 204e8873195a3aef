#pragma once

#include <QObject>

class ArrastreCompa;
class ColaVDJ;
class QWidget;

// Makes a widget a drop target for the VirtualDJ queue: dropped tracks are lined up, a whole
// selection when one of it is dropped. A ring in the pool's accent shows while a drag that can be
// dropped hovers it.
class SoltarEnCola : public QObject
{
    Q_OBJECT
public:
    // Lives as long as `objetivo`, which it takes drops for.
    SoltarEnCola(QWidget* objetivo, ColaVDJ& cola, ArrastreCompa& arrastre);

    bool encima() const { return m_encima; }
    // Shows or hides the ring: a child that takes drops itself (the queue's list) marks the whole
    // target while a drag hovers it.
    void setEncima(bool v);
    // The ring drawn over the target.
    QWidget* resalte() const { return m_resalte; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* m_objetivo;
    ColaVDJ& m_cola;
    ArrastreCompa& m_arrastre;
    QWidget* m_resalte;
    bool m_encima = false;
};
