#pragma once

#include "energy/analizadorenergia.h"

#include <memory>

// An energy analyser fed on a thread of its own: what is handed in is analysed while the caller goes
// on decoding, so measuring a window adds little to the time of the decode it rides on. Only a few
// chunks wait at a time (memory stays flat); a caller that gets further ahead waits for the analysis.
// The thread inherits the caller's priority, the idle one on the decoding pools.
class AnalizadorAparte
{
public:
    AnalizadorAparte();
    // Waits for the analysis of what was handed in.
    ~AnalizadorAparte();
    AnalizadorAparte(const AnalizadorAparte&) = delete;
    AnalizadorAparte& operator=(const AnalizadorAparte&) = delete;

    // Copies the samples; the caller may reuse its buffer at once.
    void anadir(const float* muestras, qint64 n);
    // Waits until everything handed in is analysed; the analyser then holds all of it.
    AnalizadorEnergia& terminar();

private:
    struct Hilo;
    void trabajar();

    AnalizadorEnergia m_analizador;
    std::unique_ptr<Hilo> d;
    // No thread could be started: the caller analyses on its own thread.
    bool m_enLinea = false;
};
