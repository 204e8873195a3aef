#pragma once

#include "player/vistas/vecinospantallasreproductor.h"
#include "vdj/bridge/colavdj.h"

// The deck queue as the hand-off to VirtualDJ and the track menu beside it drive it.
class MandosDeColaVDJ final : public MandosColaVDJ
{
public:
    explicit MandosDeColaVDJ(ColaVDJ& cola) : m_cola(cola) {}
    void cargar(const Tema& tema, int deck, bool forzar) override { m_cola.cargar(tema, deck, forzar); }
    void mixNow(const Tema& tema) override { m_cola.mixNow(tema); }
    void anadir(const Tema& tema) override { m_cola.anadir(tema); }

private:
    ColaVDJ& m_cola;
};
