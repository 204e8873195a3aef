#pragma once

#include "sets/vistas/modelossets.h"

#include <QWidget>

class BarraSigmix;
class QVBoxLayout;

// The set builder as the Ostrial edition's whole window: its sidebar, a divider, and the content the
// navigation names (a set's screen, a new one for every set, or the library browser). Each time it
// comes on screen, and after every later refresh of the library index, the energy measuring looks
// for work and the sets take up their tracks' fresh figures.
class CuerpoSigmix : public QWidget
{
    Q_OBJECT
public:
    explicit CuerpoSigmix(const ModelosSets& m = ModelosSets::delPrograma(), QWidget* parent = nullptr);

    BarraSigmix* barra() const { return m_barra; }
    // What the content area shows now.
    QWidget* contenido() const { return m_contenido; }

protected:
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void ponerContenido();
    void revisar();

    ModelosSets m_m;
    BarraSigmix* m_barra;
    QVBoxLayout* m_columna;
    QWidget* m_contenido = nullptr;
};
