#pragma once

#include "tracks/vecinosfila.h"

class ColaVDJ;
class PuenteVDJ;

// The track row's "+ Cola" button: the symbol "text.badge.plus" in the pool colour, which queues the
// row's track for VirtualDJ. While the bridge is not connected it is not there and takes no room.
class BotonMasCola final : public BotonFila
{
public:
    explicit BotonMasCola(PuenteVDJ& p, ColaVDJ& c);

    std::optional<QSizeF> tamano(const Tema& tema) const override;
    void pintar(QPainter& p, const QRectF& donde, const Tema& tema, const QPalette& paleta) const override;
    void pulsar(const Tema& tema, QWidget* vista, const QRect& donde) override;
    QString ayuda(const Tema& tema) const override;

private:
    PuenteVDJ& m_p;
    ColaVDJ& m_c;
};
