#pragma once

#include "base/esperas.h"

#include <QCoroTask>
#include <QObject>
#include <QThreadPool>

#include <functional>

// A state file written whole off the main thread, one write at a time and in order. A write asked
// for while one runs is gathered, with every other asked meanwhile, into one more write. The owner
// gives a snapshot taken on the main thread: the work that writes it on the worker.
class GuardadoEnFondo : public QObject
{
    Q_OBJECT
public:
    using Escritura = std::function<void()>;
    explicit GuardadoEnFondo(std::function<Escritura()> foto, QObject* parent = nullptr);
    // Waits for the write that runs.
    ~GuardadoEnFondo() override;

    // Writes the state as it is now, after the write that runs.
    void guardar();
    // A write runs or waits for its turn.
    bool guardando() const { return m_guardando; }
    // Resumes once no write runs or is pending.
    QCoro::Task<> esperar();
    // For the quit: waits for the write that runs, then writes what is still pending on this thread.
    void terminar();

Q_SIGNALS:
    // A write ended.
    void guardado();

private:
    QCoro::Task<> correr();

    std::function<Escritura()> m_foto;
    QThreadPool m_escritor;
    bool m_guardando = false;
    bool m_otraVez = false;
    // A state not written yet.
    bool m_pendiente = false;
    Esperas m_fin;
};
