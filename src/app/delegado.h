#pragma once

#include "app/comandos.h"
#include "base/vecino.h"

#include <QCoroTask>
#include <QObject>

#include <array>
#include <functional>
#include <type_traits>

class Cuenta;
class QApplication;

// Runs the launch order, the quit order and the reopen rule. It owns no model: every step calls a
// part of the program that connects itself here when it exists. A step that nothing has connected
// yet is passed over; nothing pretends that it ran.
class Delegado : public QObject
{
    Q_OBJECT
public:
    // In the order they run.
    enum class Paso {
        // At launch, before the start task.
        olvidarEscala,  // forget a stored interface scale
        alArrancar,     // start bookkeeping of the action log and run marker
        meGusta,        // read the likes file (in the background)
        teclas,         // the global keys L and space
        // The start task.
        acomodar,       // move out of the installer image / eject leftover installer disks
        instalarMotor,  // install the download engine when missing (awaited)
        actualizador,   // update checks
        mensajes,       // messages from the service
        peticiones,     // song-request timers
        puenteVDJ,      // watch the DJ program start and quit
        pluginVDJ,      // the booth plugin's manager
        pluginZenobra,  // the engine plugin's manager
        carpetasVDJ,    // the DJ program's browser folders
        miVirtualDJ,    // the DJ program's library index
        chequeoMotor,   // the engine health check, 20 s later, for a normal signed-in session
        // At quit.
        alCerrar,       // clean-exit bookkeeping
        limpiarCache,   // remove the prepared-files folder
        instalarActualizacion, // install a verified update without reopening
    };
    static constexpr int kPasos = static_cast<int>(Paso::instalarActualizacion) + 1;

    using Accion = std::function<QCoro::Task<>()>;

    explicit Delegado(QObject* parent = nullptr);

    // Connects a step: a coroutine (awaited in the start task) or a plain function.
    template <typename F>
    void conectar(Paso paso, F&& accion)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<F>>)
            conectarFuncion(paso, std::function<void()>(std::forward<F>(accion)));
        else
            conectarAccion(paso, Accion(std::forward<F>(accion)));
    }
    bool conectado(Paso paso) const;

    // The session: the engine's health check waits for a member signed in with a normal session.
    Vecino<Cuenta> cuenta{"Delegado.cuenta", Parte::nucleo};
    // Whether an update was downloaded and verified, to install it at quit.
    Vecino<Actualizaciones> actualizaciones{"Delegado.actualizaciones", Parte::actualizador};
    // Brings back a companion window that companion mode hid.
    Vecino<Compania> compa{"Delegado.compa", Parte::compa};

    // Launching finished: the launch steps, then the start task, which runs on after this returns.
    void alTerminarArranque();
    // The program is about to end.
    void alTerminar();

    enum class Reapertura { porDefecto, nada, mostrarVentanas };
    // What reopening the program does, given whether any of its windows is visible.
    Reapertura alReabrir(bool hayVentanasVisibles);

Q_SIGNALS:
    // The start task reached its end (for tests and the walkthroughs).
    void tareaDeInicioTerminada();

private:
    void conectarAccion(Paso paso, Accion accion);
    void conectarFuncion(Paso paso, std::function<void()> accion);
    QCoro::Task<> correr(Paso paso);
    QCoro::Task<> tareaDeInicio();

    std::array<Accion, kPasos> m_acciones;
};
