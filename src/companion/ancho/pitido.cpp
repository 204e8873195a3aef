/*
 * Hands out the installed beep, or a static system one when none is set; the installed pointer is
 * never deleted here.
 */
#include "companion/ancho/pitido.h"

#include <QApplication>

namespace {

class PitidoSistema final : public Pitido
{
public:
    void sonar() override { QApplication::beep(); }
};

Pitido* g_instalado = nullptr;

} // namespace

Pitido& Pitido::actual()
{
    static PitidoSistema sistema;
    return g_instalado ? *g_instalado : sistema;
}

void Pitido::instalar(Pitido* pitido)
{
    g_instalado = pitido;
}
