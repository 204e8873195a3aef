#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <optional>

class MisSets;
class PuenteVDJ;

// Measures the energy of every track of the DJ's VirtualDJ library that has no current measurement,
// in the background: the sets' tracks first, then the rest, newest first, in batches of 64, two at
// a time on two workers of its own at idle priority, pausing while a VirtualDJ deck plays. Only in
// the Ostrial edition with the library on. Lives on the main thread; publishes the counts the set
// builder shows and a progress counter the library views follow.
class AnalisisEnergia : public QObject
{
    Q_OBJECT
public:
    static AnalisisEnergia& shared();
    AnalisisEnergia(PuenteVDJ& puente, MisSets& sets, QObject* parent = nullptr);
    // Stops a measurement under way and waits for it (well within a second).
    ~AnalisisEnergia() override;

    // Tracks with a level, still to measure, and tried at this model without a result.
    int conEnergia() const { return m_conEnergia; }
    int porMedir() const { return m_porMedir; }
    int sinMedida() const { return m_sinMedida; }
    // A batch is being measured (false while paused for VirtualDJ).
    bool midiendo() const { return m_midiendo; }
    // Raised at most every 2 s as levels come in.
    int tanda() const { return m_tanda; }
    // A run is under way.
    bool corriendo() const { return m_corriendo; }

    // Starts a run, or asks for one more after the run under way.
    void revisar();
    // Forgets every measurement and measures the whole library again.
    void medirTodoOtraVez();

    // Pause between looks at VirtualDJ's decks while one plays.
    static constexpr std::chrono::milliseconds esperaSonando{5000};

Q_SIGNALS:
    void conEnergiaChanged();
    void porMedirChanged();
    void sinMedidaChanged();
    void midiendoChanged();
    void tandaChanged();
    // A run ended (for tests and the log).
    void terminado();

private:
    struct Conteo
    {
        int medidas = 0;
        int pendientes = 0;
        int fallidas = 0;
    };
    // One track of the pair being measured, filled in by its worker.
    struct Pendiente
    {
        QString ruta;
        double duracion = 0;
        const std::atomic_bool* parar = nullptr;
    };
    QCoro::Task<> correr();
    QCoro::Task<> contar(bool avisar);
    bool suenaVDJ() const;
    void setMidiendo(bool midiendo);

    PuenteVDJ& m_puente;
    MisSets& m_sets;
    int m_conEnergia = 0;
    int m_porMedir = 0;
    int m_sinMedida = 0;
    bool m_midiendo = false;
    int m_tanda = 0;
    bool m_corriendo = false;
    bool m_otraVez = false;
    std::optional<std::chrono::nanoseconds> m_ultimaTanda;
    // What the run under way works on; the workers read them while the main thread waits.
    QStringList m_preferidas;
    QList<QPair<QString, double>> m_lote;
    QList<Pendiente> m_par;
    // Paths tried in this run: left out of the batches that follow, so a failure cannot loop.
    QSet<QString> m_probadas;
    std::atomic_bool m_parar{false};
    QThreadPool m_pool;
};
