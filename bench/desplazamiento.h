#pragma once

#include "catalogue/descargas.h"
#include "humo.h"
#include "medidas.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QString>

#include <cstdio>
#include <functional>
#include <vector>

// A long list scrolled frame by frame while a download's progress ticks: what the list benchmarks
// measure against the same scroll without the ticks.

// One download's progress moving a hundredth each tick, and round again; taken away when this ends,
// and what that dirtied painted.
class ProgresoQueAvanza
{
public:
    ProgresoQueAvanza(Descargas& dl, QString clave) : m_dl(dl), m_clave(std::move(clave)) {}
    ~ProgresoQueAvanza()
    {
        m_dl.quitarEnCurso(m_clave);
        QApplication::processEvents();
    }
    ProgresoQueAvanza(const ProgresoQueAvanza&) = delete;
    ProgresoQueAvanza& operator=(const ProgresoQueAvanza&) = delete;

    void tic()
    {
        m_fraccion = m_fraccion >= 0.99 ? 0.01 : m_fraccion + 0.01;
        m_dl.ponerEnCurso(m_clave, m_fraccion);
    }

private:
    Descargas& m_dl;
    QString m_clave;
    double m_fraccion = 0;
};

// One frame an iteration, from the top: the bar moves `paso` pixels back and forth between 0 and
// `recorrido`, `alCuadro(n)` runs for the n-th frame (ticks, other news), then the list paints what
// became dirty. Each frame's time, in milliseconds, goes to `tiempos`.
template <typename AlCuadro>
void desplazarCuadros(benchmark::State& estado, QScrollBar& barra, int paso, int recorrido, std::vector<double>& tiempos,
                      AlCuadro alCuadro)
{
    barra.setValue(0);
    QApplication::processEvents();
    int cuadro = 0;
    int direccion = 1;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        int v = barra.value() + direccion * paso;
        if (v > recorrido || v < 0) {
            direccion = -direccion;
            v = barra.value() + direccion * paso;
        }
        barra.setValue(v);
        alCuadro(cuadro);
        QApplication::processEvents();
        tiempos.push_back(reloj.nsecsElapsed() / 1e6);
        ++cuadro;
    }
}

// Ticks alone, the list still at the top: one tick an iteration, painted. The rows painted per tick,
// as the list's painting hook counts them in `pintadas`.
inline double filasPorTic(benchmark::State& estado, QScrollBar& barra, ProgresoQueAvanza& progreso, const int& pintadas)
{
    barra.setValue(0);
    QApplication::processEvents();
    const int antes = pintadas;
    int tics = 0;
    for (auto _ : estado) {
        progreso.tic();
        QApplication::processEvents();
        ++tics;
    }
    return tics ? double(pintadas - antes) / tics : 0;
}

// A list delegate's painting hook that counts the rows it paints into `pintadas`; none for nullptr.
template <typename Fila>
std::function<void(const Fila&)> contarEn(int* pintadas)
{
    if (!pintadas)
        return {};
    return [pintadas](const Fila&) { ++*pintadas; };
}

// The three measures of a list's benchmark, on the list it is given: BM_desplazar (the scroll alone),
// BM_desplazarConProgreso (the same scroll with the download `clave` ticking every few frames) and
// BM_soloProgreso (the ticks alone, the list still: rows painted per tick).
struct MedidasDesplazamiento
{
    QScrollBar* barra = nullptr;
    Descargas* dl = nullptr;
    // A download on a row in sight over the whole scroll.
    QString clave;
    int paso = 7;           // pixels scrolled per frame
    int recorrido = 320;    // the scroll goes back and forth over this many pixels
    int cuadrosPorTic = 3;  // at 60 frames a second, 20 ticks a second
    // Turns the list's painting hook on, counting rows into the number given, or off (nullptr).
    std::function<void(int*)> contarPintadas;

    std::vector<double> base;
    std::vector<double> conTic;
    double filasPorTic = 0;

    void registrar()
    {
        const auto desplazar = [this](bool tic, std::vector<double>& tiempos) {
            return [this, tic, &tiempos](benchmark::State& estado) {
                ProgresoQueAvanza progreso(*dl, clave);
                desplazarCuadros(estado, *barra, paso, recorrido, tiempos, [&](int cuadro) {
                    if (tic && cuadro % cuadrosPorTic == 0)
                        progreso.tic();
                });
            };
        };
        benchmark::RegisterBenchmark("BM_desplazar", desplazar(false, base))
            ->Iterations(vueltas(600))->UseRealTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_desplazarConProgreso", desplazar(true, conTic))
            ->Iterations(vueltas(600))->UseRealTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_soloProgreso", [this](benchmark::State& estado) {
            int pintadas = 0;
            contarPintadas(&pintadas);
            {
                ProgresoQueAvanza progreso(*dl, clave);
                filasPorTic = ::filasPorTic(estado, *barra, progreso, pintadas);
            }
            contarPintadas(nullptr);
        })->Iterations(vueltas(200))->UseRealTime()->Unit(benchmark::kMicrosecond);
    }

    // After the run: what `filas` in `tamano` took per frame in each case, their ratio, and the rows
    // one tick painted with the `lista` ("list", "screen") still on row `fila`.
    void informar(const char* filas, const char* tamano, const char* lista, int fila) const
    {
        const double sinTic = mediana(base);
        const double tic = mediana(conTic);
        std::printf("\n%s, %s, %d px per frame, median frame time:\n", filas, tamano, paso);
        std::printf("  scrolling             %8.3f ms\n", sinTic);
        std::printf("  scrolling + progress  %8.3f ms (one row ticking every %d frames)\n", tic, cuadrosPorTic);
        if (sinTic > 0)
            std::printf("  ratio with / without progress = %.2f\n", tic / sinTic);
        std::printf("  rows painted per progress tick, %s still: %.2f (row %d)\n", lista, filasPorTic, fila);
    }
};
