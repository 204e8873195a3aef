/*
 * Keeps the list of parked coroutines and resumes each one either because its wait was fulfilled
 * or because it was called off. A Cita enters the list when made and leaves it just before its
 * coroutine resumes. Its done mark is set first, so a second wake-up, even from inside the resumed
 * coroutine, returns at once.
 */
#include "esperas.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <vector>

void reanudarLuego(std::coroutine_handle<> mango, std::shared_ptr<const void> sosten)
{
    if (!QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [mango, sosten = std::move(sosten)] { mango.resume(); }, Qt::QueuedConnection);
}

namespace {
// Every Cita not yet resumed.
std::vector<std::shared_ptr<Cita>> pendientes;
bool cerradas = false;

void quitar(const Cita* cita)
{
    const auto it = std::find_if(pendientes.begin(), pendientes.end(), [cita](const auto& p) { return p.get() == cita; });
    if (it != pendientes.end())
        pendientes.erase(it);
}
} // namespace

std::shared_ptr<Cita> nuevaCita()
{
    auto cita = std::make_shared<Cita>();
    // Already marked done, so awaiting it does not suspend, and citaCumplida() answers false.
    if (cerradas) {
        cita->hecha = true;
        cita->anulada = true;
        return cita;
    }
    pendientes.push_back(cita);
    return cita;
}

void cerrarCitas(bool c)
{
    cerradas = c;
}

bool citasCerradas()
{
    return cerradas;
}

void cumplirCita(const std::shared_ptr<Cita>& cita, bool luego)
{
    if (cita->hecha)
        return;
    // A null handle means nobody has parked yet: marking the Cita now is enough, as the later
    // co_await finds it done and goes straight on.
    if (luego && cita->mango) {
        // Stays pending until the event loop gets to it: if it never does (the program is
        // ending), anularCitas() still resumes it.
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [cita] { cumplirCita(cita, false); }, Qt::QueuedConnection);
        return;
    }
    cita->hecha = true;
    quitar(cita.get());
    if (cita->mango)
        cita->mango.resume();
}

void anularCita(const std::shared_ptr<Cita>& cita)
{
    if (cita->hecha)
        return;
    cita->hecha = true;
    cita->anulada = true;
    quitar(cita.get());
    if (cita->mango)
        cita->mango.resume();
}

void anularCitas()
{
    // The list is emptied first because resumed coroutines may add new Citas, which would
    // otherwise invalidate this loop.
    const std::vector<std::shared_ptr<Cita>> ahora = std::exchange(pendientes, {});
    for (const auto& cita : ahora)
        anularCita(cita);
}

int citasPendientes()
{
    return static_cast<int>(pendientes.size());
}
