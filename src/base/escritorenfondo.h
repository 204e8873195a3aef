#pragma once

#include "base/esperas.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>

// One state file written in the background: a write at a time, in order, off the main thread. A
// change asked for while a write runs is folded into the next write, which takes the state as it is
// then, so the last state always lands last. Lives on the main thread, inside the model it writes.
class EscritorEnFondo : public QObject
{
    Q_OBJECT
public:
    // One write: made on the main thread with the state to write, run off it; it answers why it
    // failed, or an empty text.
    using Escritura = std::function<QString()>;

    explicit EscritorEnFondo(std::function<Escritura()> instantanea, QObject* parent = nullptr);
    // Waits for the write that runs.
    ~EscritorEnFondo() override;

    void guardar();
    bool guardando() const { return m_guardando; }
    // Resumes once no write runs or waits.
    QCoro::Task<> esperar();
    // For the quit: waits for the write that runs, then writes the state now, on this thread.
    void terminar();

Q_SIGNALS:
    // The writes asked for are done.
    void guardado();
    void fallo(const QString& motivo);

private:
    QCoro::Task<> escribir();

    std::function<Escritura()> m_instantanea;
    QThreadPool m_hilo;
    bool m_guardando = false;
    bool m_otraVez = false;
    Esperas m_espera;
};
