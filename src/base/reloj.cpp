#include "reloj.h"

#include <QCoroTimer>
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

QCoro::Task<> RelojSistema::esperar(std::chrono::milliseconds espera)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::CoarseTimer);
    timer.start(espera);
    co_await timer;
}
