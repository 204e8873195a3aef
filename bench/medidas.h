#pragma once

#include "humo.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

// What the benchmarks share to start alike and to sum up their times.

// The median of the times measured; 0 when there are none.
inline double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The first of `filas` rows in sight before `desplazar()` scrolls that is still in sight after it;
// -1 when none is, and the benchmark says the window should be larger.
template <typename EnVista, typename Desplazar>
int filaQueSigueEnVista(int filas, EnVista enVista, Desplazar desplazar)
{
    std::vector<int> alPrincipio;
    for (int i = 0; i < filas; ++i)
        if (enVista(i))
            alPrincipio.push_back(i);
    desplazar();
    for (const int i : alPrincipio)
        if (enVista(i))
            return i;
    std::fprintf(stderr, "no row stays in sight over the scroll; enlarge the window\n");
    return -1;
}

// The longest the event loop went without turning between empezar() and terminar(): the longest gap
// between ticks of a 1 ms timer, the longest the window would have frozen.
class PausaMaxima
{
public:
    PausaMaxima()
    {
        m_tic.setInterval(1);
        QObject::connect(&m_tic, &QTimer::timeout, [this] {
            m_mayor = std::max(m_mayor, m_entreTics.nsecsElapsed() / 1e6);
            m_entreTics.restart();
            ++m_tics;
        });
    }
    // Turns the event loop until the timer has ticked once more: steps a benchmark runs back to back
    // would otherwise count as one stall, where a member's next click or scroll comes after the loop
    // has turned.
    void dejarGirar()
    {
        const quint64 antes = m_tics;
        while (m_tics == antes)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    void empezar()
    {
        m_mayor = 0;
        m_entreTics.start();
        m_tic.start();
    }
    // In milliseconds.
    double terminar()
    {
        m_tic.stop();
        return m_mayor;
    }

private:
    QTimer m_tic;
    QElapsedTimer m_entreTics;
    double m_mayor = 0;
    quint64 m_tics = 0;
};

// A home of the run's own, set before the application starts: the download manager reads and
// writes its index files there, never in the real home. It lasts as long as the folder returned.
inline std::unique_ptr<QTemporaryDir> casaAparte()
{
    auto carpeta = std::make_unique<QTemporaryDir>();
    qputenv("HOME", carpeta->path().toUtf8());
    return carpeta;
}

// The same for a benchmark of screens, which draw offscreen unless another platform is asked for.
inline std::unique_ptr<QTemporaryDir> casaAparteSinPantalla()
{
    auto carpeta = casaAparte();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return carpeta;
}
