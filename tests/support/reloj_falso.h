#pragma once

#include "base/reloj.h"

#include <QDateTime>

#include <memory>
#include <vector>

// A clock that only moves when the test says so. Installed for the life of the object; its waits
// still pending when it goes are called off.
class RelojFalso final : public Reloj
{
public:
    explicit RelojFalso(const QDateTime& inicio = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    ~RelojFalso() override;

    QDateTime ahora() const override { return m_ahora; }
    // Starts at one minute, as on a machine that has been up a while: never zero.
    std::chrono::nanoseconds monotono() const override { return m_monotono; }

    // Moves time forward and wakes, in order, every wait that has run out; returns once they and the
    // work they posted have run (the event loop is quiet).
    void avanzar(std::chrono::milliseconds cuanto);
    // The system's time is set to `hora`, earlier or later: the monotonic reading and the waits,
    // which follow it, do not move.
    void cambiarHora(const QDateTime& hora) { m_ahora = hora; }
    // Runs the posted events until none is left (bounded).
    static void procesarHastaCalma();
    int esperando() const;

    struct Durmiente;

protected:
    void programar(std::chrono::milliseconds espera, std::shared_ptr<Espera> cita) override;

private:
    QDateTime m_ahora;
    std::chrono::nanoseconds m_monotono = std::chrono::minutes(1);
    std::vector<std::shared_ptr<Durmiente>> m_durmientes;
};
