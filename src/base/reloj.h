#pragma once

#include <QCoroTask>
#include <QDateTime>

#include <chrono>

// The one source of time for rules that wait or compare with "now" (the server brake, turns,
// periodic work). Tests install a fake that they advance by hand instead of sleeping.
class Reloj
{
public:
    virtual ~Reloj() = default;

    virtual QDateTime ahora() const = 0;
    // A reading that only moves forward, whatever is done to the system's time; only the difference
    // between two readings means something.
    virtual std::chrono::nanoseconds monotono() const = 0;
    // Resumes the awaiting coroutine once `espera` has passed on this clock.
    virtual QCoro::Task<> esperar(std::chrono::milliseconds espera) = 0;

    static Reloj& actual();
    // Replaces the clock for the whole process; nullptr restores the real one.
    static void instalar(Reloj* reloj);
};

class RelojSistema final : public Reloj
{
public:
    QDateTime ahora() const override;
    std::chrono::nanoseconds monotono() const override;
    QCoro::Task<> esperar(std::chrono::milliseconds espera) override;
};
