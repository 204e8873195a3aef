#pragma once

#include "vdj/library/energia.h"

#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

// The five features of a track's energy, computed in one streaming pass over its window of mono
// sound at 44 100 Hz, as ffmpeg's filters compute them: the spectral flux and centroid of
// "aspectralstats" (Hann windows of 2048 with half overlap), the crest factor of "astats", the
// integrated loudness of "ebur128", and the spread of the RMS levels of 1024-sample blocks after a
// 150 Hz "lowpass". Memory grows only with the window's block count, never with its samples.
class AnalizadorEnergia
{
public:
    static constexpr int frecuencia = 44100;

    AnalizadorEnergia();

    void anadir(const float* muestras, qint64 n);
    // The measurement of what was added; nothing when it cannot be measured: no sound, a loudness
    // below −50 LUFS or fewer than 20 bass blocks with sound.
    std::optional<MedidaEnergia> resultado();

    // What resultado() reads, for checks against ffmpeg's own output.
    struct Crudo
    {
        double lufs = -70;
        double fluxMedio = 0;
        double centroideMedio = 0;
        double crest = 1;
        // The linear RMS of each bass block with sound, in order.
        std::vector<double> bajos;
        qint64 ventanas = 0;
    };
    Crudo crudo();

private:
    void ventana(int validas);
    void terminar();

    // Spectral part.
    std::vector<float> m_fifo;
    std::array<float, 1024> m_previa{};
    std::array<float, 2048> m_hann{};
    std::array<float, 2048> m_girosRe{};
    std::array<float, 2048> m_girosIm{};
    // The half-size transform's twiddles stage by stage: those of the stage with butterflies `h`
    // apart start at h, side by side so that four go at once.
    std::array<float, 1024> m_etapaRe{};
    std::array<float, 1024> m_etapaIm{};
    // The window's 2048 real samples go through a complex transform of half the size.
    std::array<int, 1024> m_inverso{};
    std::array<float, 1024> m_re{};
    std::array<float, 1024> m_im{};
    double m_sumaFlux = 0;
    double m_sumaCentroide = 0;
    qint64 m_ventanas = 0;

    // Peak and power of the samples.
    double m_pico = 0;
    double m_cuadrados = 0;
    qint64 m_muestras = 0;

    // Loudness: the K-weighting's two filters, 100 ms sums, and the power of each 400 ms block.
    std::array<double, 5> m_pre{};
    std::array<double, 5> m_rlb{};
    std::array<double, 4> m_estadoPre{};
    std::array<double, 4> m_estadoRlb{};
    std::array<double, 4> m_cuartos{};
    int m_cuarto = 0;
    int m_cuartosLlenos = 0;
    double m_sumaCuarto = 0;
    int m_enCuarto = 0;
    std::vector<double> m_bloques;

    // Bass: the low-pass and the block being summed.
    std::array<double, 5> m_paso{};
    std::array<double, 4> m_estadoPaso{};
    double m_sumaBajo = 0;
    int m_enBajo = 0;
    std::vector<double> m_bajos;

    bool m_terminado = false;
};
