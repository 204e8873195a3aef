#pragma once

#include "ventanas.h"

#include <QHash>

#include <cstdint>
#include <optional>

namespace plataforma {

// The window list and the requests for the program's own window on an X11 display, through the
// connection Qt opened. The list is the window manager's stacking list (_NET_CLIENT_LIST_STACKING)
// or, with no such manager, the root's children; the properties of every window are asked in one
// batch, so a list costs the same few round trips to the server whatever the number of windows.
class VentanasX11 final : public Ventanas
{
public:
    std::optional<QList<VentanaListada>> lista() override;
    bool pedirCierre(quint32 numero) override;
    bool deApp(qint64 pid, const QString& app) const override;
    bool colocaVentanas() const override { return true; }
    bool hayCompositor() const override;
    bool appActiva() const override;
    void enTodosLosEscritorios(QWindow& ventana, bool todos) override;

private:
    // The desktop each window was on before it was asked onto every one (none: it said none). By
    // window, not by X window: Qt makes a new X window for it when its stay-on-top flag changed.
    QHash<const QWindow*, std::optional<uint32_t>> m_escritorioAntes;
};

} // namespace plataforma
