#include "reloj.h"

#include "esperas.h"

#include <QCoreApplication>
#include <QTimer>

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

QCoro::Task<> RelojSistema::esperar(std::chrono::milliseconds espera)
{
    co_await aparcarSalvo([espera] { return espera.count() <= 0; },
                          [espera](std::coroutine_handle<> mango) {
                              QTimer::singleShot(espera, Qt::CoarseTimer, QCoreApplication::instance(),
                                                 [mango] { mango.resume(); });
                          });
}
