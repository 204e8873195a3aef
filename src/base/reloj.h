#pragma once

#include <QCoroTask>
#include <QDateTime>

#include <chrono>
#include <memory>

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
    // Resumes the awaiting coroutine once `espera` has passed on this clock: true. False when the
    // waits were called off first (the program is ending): the caller then leaves at once, touching
    // nothing, so that its frame ends with the program instead of waiting for ever.
    QCoro::Task<bool> esperar(std::chrono::milliseconds espera);

    // Calls off every wait pending now, on any clock, and every other parked Cita (base/esperas.h):
    // each resumes at once, here, with false. The program context does this before its objects
    // go; waits begun afterwards wait as usual.
    static void anularEsperas();
    static int esperasPendientes();

    static Reloj& actual();
    // Replaces the clock for the whole process; nullptr restores the real one.
    static void instalar(Reloj* reloj);

    struct Espera;

protected:
    // Arranges for cumplir(cita) once `espera` has passed (before parking, cumplir only marks it).
    virtual void programar(std::chrono::milliseconds espera, std::shared_ptr<Espera> cita) = 0;
    // The wait has run out: resumes its coroutine with true, now or, with `luego`, from the event
    // loop. Nothing when it was called off or already resumed.
    static void cumplir(const std::shared_ptr<Espera>& cita, bool luego);
    // Calls the wait off: its coroutine resumes now with false.
    static void anular(const std::shared_ptr<Espera>& cita);
    static bool vigente(const Espera& cita);
};

class RelojSistema final : public Reloj
{
public:
    QDateTime ahora() const override;
    std::chrono::nanoseconds monotono() const override;

protected:
    void programar(std::chrono::milliseconds espera, std::shared_ptr<Espera> cita) override;
};
