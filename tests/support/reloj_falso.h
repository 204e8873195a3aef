#pragma once

#include "base/reloj.h"

#include <QDateTime>

#include <memory>
#include <vector>

// A clock that only moves when the test says so. Installed for the life of the object.
class RelojFalso final : public Reloj
{
public:
    explicit RelojFalso(const QDateTime& inicio = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    ~RelojFalso() override;

    QDateTime ahora() const override { return m_ahora; }
    QCoro::Task<> esperar(std::chrono::milliseconds espera) override;

    // Moves time forward and wakes, in order, every wait that has run out; returns once they and the
    // work they posted have run (the event loop is quiet).
    void avanzar(std::chrono::milliseconds cuanto);
    // Runs the posted events until none is left (bounded).
    static void procesarHastaCalma();
    int esperando() const { return static_cast<int>(m_durmientes.size()); }

    struct Durmiente;

private:
    QDateTime m_ahora;
    std::vector<std::shared_ptr<Durmiente>> m_durmientes;
};
