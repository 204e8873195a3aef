#include "delegado.h"

#include "app/cuenta.h"

#include "base/esperas.h"
#include "base/reloj.h"

#include <QPointer>

#include <chrono>

using namespace std::chrono_literals;

namespace {
constexpr auto kPausaAntesDelChequeo = 20s;
}

Delegado::Delegado(QObject* parent) : QObject(parent) {}

void Delegado::conectarAccion(Paso paso, Accion accion)
{
    m_acciones[static_cast<size_t>(paso)] = std::move(accion);
}

void Delegado::conectarFuncion(Paso paso, std::function<void()> accion)
{
    conectarAccion(paso, Accion([accion = std::move(accion)]() -> QCoro::Task<> {
                 accion();
                 co_return;
             }));
}

bool Delegado::conectado(Paso paso) const
{
    return static_cast<bool>(m_acciones[static_cast<size_t>(paso)]);
}

QCoro::Task<> Delegado::correr(Paso paso)
{
    // Copied: the action is kept alive for the whole await even if it is replaced meanwhile.
    const Accion accion = m_acciones[static_cast<size_t>(paso)];
    if (accion)
        co_await accion();
}

void Delegado::alTerminarArranque()
{
    // The dark appearance is applied with the scenes, before any window exists (see Vireluna).
    correr(Paso::olvidarEscala);
    correr(Paso::alArrancar);
    correr(Paso::meGusta);
    // The start task is left running on its own; it begins after this method returns.
    QMetaObject::invokeMethod(this, [this] { tareaDeInicio(); }, Qt::QueuedConnection);
    correr(Paso::teclas);
}

QCoro::Task<> Delegado::tareaDeInicio()
{
    // The program may end while a step is awaited: nothing more runs then.
    QPointer<Delegado> yo(this);
    for (Paso paso : {Paso::acomodar, Paso::instalarMotor, Paso::actualizador, Paso::mensajes, Paso::peticiones,
                      Paso::puenteVDJ, Paso::pluginVDJ, Paso::pluginZenobra, Paso::carpetasVDJ, Paso::miVirtualDJ}) {
        co_await correr(paso);
        if (!yo || citasCerradas())
            co_return;
    }
    const bool cumplida = co_await Reloj::actual().esperar(kPausaAntesDelChequeo);
    if (!cumplida)
        co_return;
    if (!yo)
        co_return;
    if (cuenta && cuenta->dentro() && !cuenta->prueba()) {
        co_await correr(Paso::chequeoMotor);
        if (!yo)
            co_return;
    }
    Q_EMIT tareaDeInicioTerminada();
}

void Delegado::alTerminar()
{
    // Quitting runs only these steps, synchronously: the process ends right after.
    correr(Paso::alCerrar);
    correr(Paso::limpiarCache);
    if (actualizaciones && actualizaciones->lista())
        correr(Paso::instalarActualizacion);
}

Delegado::Reapertura Delegado::alReabrir(bool hayVentanasVisibles)
{
    if (hayVentanasVisibles)
        return Reapertura::porDefecto;
    if (compa && compa->traerSiEscondida())
        return Reapertura::nada;
    return Reapertura::mostrarVentanas;
}
