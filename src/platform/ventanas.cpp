#include "ventanas.h"

#include "ventanasx11.h"
#include "x11.h"

#include <QGuiApplication>

namespace plataforma {

namespace {

// Any platform but X11: no other program's window can be seen, and the program's own are placed
// by it only where no compositor places them (not on Wayland).
class VentanasSinLista final : public Ventanas
{
public:
    std::optional<QList<VentanaListada>> lista() override { return std::nullopt; }
    bool deApp(qint64, const QString&) const override { return false; }
    bool colocaVentanas() const override
    {
        return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    }
    // Wayland always composites; the test platforms draw nothing on a screen.
    bool hayCompositor() const override { return true; }
    bool appActiva() const override { return QGuiApplication::applicationState() == Qt::ApplicationActive; }
    void enTodosLosEscritorios(QWindow&, bool) override {}
    bool pedirCierre(quint32) override { return false; }
};

VentanasX11 ventanasX11;
VentanasSinLista ventanasSinLista;
// Read and replaced on the main thread only.
Ventanas* ventanasInstaladas = nullptr;

} // namespace

Ventanas& Ventanas::actual()
{
    if (ventanasInstaladas)
        return *ventanasInstaladas;
    if (x11::conexion())
        return ventanasX11;
    return ventanasSinLista;
}

void Ventanas::instalar(Ventanas* ventanas)
{
    ventanasInstaladas = ventanas;
}

} // namespace plataforma
