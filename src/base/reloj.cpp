#include "reloj.h"

#include "esperas.h"

#include <QCoreApplication>
#include <QTimer>

// A clock wait is a Cita, so the program's end calls it off with the rest.
struct Reloj::Espera
{
    std::shared_ptr<Cita> cita;
};

namespace {
RelojSistema relojSistema;
Reloj* relojActual = &relojSistema;
} // namespace

Reloj& Reloj::actual()
{
    return *relojActual;
}

void Reloj::instalar(Reloj* reloj)
{
    relojActual = reloj ? reloj : &relojSistema;
}

QCoro::Task<bool> Reloj::esperar(std::chrono::milliseconds espera)
{
    auto e = std::make_shared<Espera>(Espera{nuevaCita()});
    const std::shared_ptr<Cita> cita = e->cita;
    if (!cita->hecha)
        programar(espera, std::move(e));
    co_await esperarCita(cita.get());
    co_return citaCumplida(*cita);
}

void Reloj::cumplir(const std::shared_ptr<Espera>& espera, bool luego)
{
    cumplirCita(espera->cita, luego);
}

void Reloj::anular(const std::shared_ptr<Espera>& espera)
{
    anularCita(espera->cita);
}

bool Reloj::vigente(const Espera& espera)
{
    return !espera.cita->hecha;
}

void Reloj::anularEsperas()
{
    anularCitas();
}

int Reloj::esperasPendientes()
{
    return citasPendientes();
}

QDateTime RelojSistema::ahora() const
{
    return QDateTime::currentDateTimeUtc();
}

std::chrono::nanoseconds RelojSistema::monotono() const
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

void RelojSistema::programar(std::chrono::milliseconds espera, std::shared_ptr<Espera> cita)
{
    if (!QCoreApplication::instance()) {
        // No event loop will ever run the timer: the program is ending.
        anular(cita);
        return;
    }
    if (espera.count() <= 0) {
        cumplir(cita, false);
        return;
    }
    // The timer holds the wait, not its coroutine: one called off meanwhile is left alone. Waits are
    // minimums (a search 0.3 s after the last key), and a coarse timer may fire up to 5 % early.
    QTimer::singleShot(espera, Qt::PreciseTimer, QCoreApplication::instance(),
                       [cita = std::move(cita)] { cumplir(cita, false); });
}
