#include "reloj.h"

#include <QCoreApplication>
#include <QTimer>

#include <coroutine>

namespace {
RelojSistema relojSistema;
Reloj* relojActual = &relojSistema;
}

Reloj& Reloj::actual()
{
    return *relojActual;
}

void Reloj::instalar(Reloj* reloj)
{
    relojActual = reloj ? reloj : &relojSistema;
}

QDateTime RelojSistema::ahora() const
{
    return QDateTime::currentDateTimeUtc();
}

std::chrono::nanoseconds RelojSistema::monotono() const
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

namespace {
struct Despertar
{
    std::chrono::milliseconds espera;
    bool await_ready() const noexcept { return espera.count() <= 0; }
    void await_suspend(std::coroutine_handle<> mango) const
    {
        QTimer::singleShot(espera, Qt::CoarseTimer, QCoreApplication::instance(), [mango] { mango.resume(); });
    }
    void await_resume() const noexcept {}
};
}

QCoro::Task<> RelojSistema::esperar(std::chrono::milliseconds espera)
{
    co_await Despertar{espera};
}
