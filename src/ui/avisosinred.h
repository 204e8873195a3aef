#pragma once

#include "app/red.h"

#include <QWidget>

class QLabel;

// Greys a row or tile widget that shows `tema` while offline, following the network.
void grisSinRed(QWidget* fila, const std::optional<Tema>& tema, Red& red = Red::shared());

// The offline banner over lists: nothing while the network is usable.
class AvisoSinRed : public QWidget
{
    Q_OBJECT
public:
    explicit AvisoSinRed(Red& red = Red::shared(), QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* evento) override;

private:
    void actualizar();
    void retraducir();

    Red& m_red;
    QLabel* m_titulo;
    QLabel* m_detalle;
};
