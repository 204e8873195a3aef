#include "puntero.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

namespace plataforma {

namespace {

class PunteroSistema final : public Puntero
{
public:
    bool botonPulsado() const override { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); }

    bool sobreLaApp() const override
    {
        const QPoint donde = QCursor::pos();
        for (const QWindow* w : QGuiApplication::topLevelWindows()) {
            // The drag's own picture follows the pointer; it is not a window of the program's.
            if (!w->isVisible() || w->type() == Qt::ToolTip || w->flags().testFlag(Qt::WindowTransparentForInput))
                continue;
            if (w->frameGeometry().contains(donde))
                return true;
        }
        return false;
    }
};

PunteroSistema punteroSistema;
// Read and replaced on the main thread only.
Puntero* punteroActual = &punteroSistema;

} // namespace

Puntero& Puntero::actual()
{
    return *punteroActual;
}

void Puntero::instalar(Puntero* puntero)
{
    punteroActual = puntero ? puntero : &punteroSistema;
}

} // namespace plataforma
