#include "energy/analizadorenergia.h"

#include "base/cuatro.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

constexpr int kVentana = 2048;
constexpr int kSalto = 1024;
constexpr int kMitad = kVentana / 2;
constexpr int kCuarto = AnalizadorEnergia::frecuencia / 10;
constexpr int kBloqueBajo = 1024;

// The filters are biquads: y = b0·x + b1·x1 + b2·x2 − a1·y1 − a2·y2, coefficients {b0, b1, b2, a1, a2},
// state {x1, x2, y1, y2}. The last output's term comes last: the next sample waits on one product
// and one sum only.

double sonoridad(double potencia)
{
    return -0.691 + 10 * std::log10(potencia);
}

} // namespace

AnalizadorEnergia::AnalizadorEnergia()
{
    m_fifo.reserve(kVentana + kSalto);
    for (int n = 0; n < kVentana; ++n)
        m_hann[n] = static_cast<float>(0.5 * (1 - std::cos(2 * std::numbers::pi * n / (kVentana - 1))));
    for (int n = 0; n < kVentana; ++n) {
        m_girosRe[n] = static_cast<float>(std::cos(-2 * std::numbers::pi * n / kVentana));
        m_girosIm[n] = static_cast<float>(std::sin(-2 * std::numbers::pi * n / kVentana));
    }
    for (int n = 0; n < kMitad; ++n) {
        int r = 0;
        for (int b = 1, v = n; b < kMitad; b <<= 1, v >>= 1)
            r = (r << 1) | (v & 1);
        m_inverso[n] = r;
    }
    for (int h = 1; h < kMitad; h <<= 1) {
        for (int j = 0; j < h; ++j) {
            m_etapaRe[h + j] = m_girosRe[j * (kVentana / (2 * h))];
            m_etapaIm[h + j] = m_girosIm[j * (kVentana / (2 * h))];
        }
    }

    // BS.1770's K-weighting: a high shelf and a high pass, designed for this rate.
    const double fs = frecuencia;
    {
        const double f0 = 1681.974450955533;
        const double g = 3.999843853973347;
        const double q = 0.7071752369554196;
        const double k = std::tan(std::numbers::pi * f0 / fs);
        const double vh = std::pow(10.0, g / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        m_pre = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    {
        const double f0 = 38.13547087602444;
        const double q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / fs);
        const double a0 = 1.0 + k / q + k * k;
        m_rlb = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    // "lowpass=f=150": two poles, Q 0.707.
    {
        const double w0 = 2 * std::numbers::pi * 150 / fs;
        const double alfa = std::sin(w0) / (2 * 0.707);
        const double a0 = 1 + alfa;
        const double c = std::cos(w0);
        m_paso = {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alfa) / a0};
    }
}

VRLN_TAMBIEN_AVX2 void AnalizadorEnergia::anadir(const float* muestras, qint64 n)
{
    // The running state in locals for the loop, so it stays in registers rather than going back
    // to memory on every sample.
    // The K-weighting's first filter and the bass low-pass read the same samples: they run side by
    // side in the two lanes of one vector, each lane one biquad.
    using Dos = double __attribute__((vector_size(16)));
    const Dos b0{m_pre[0], m_paso[0]};
    const Dos b1{m_pre[1], m_paso[1]};
    const Dos b2{m_pre[2], m_paso[2]};
    const Dos a1{m_pre[3], m_paso[3]};
    const Dos a2{m_pre[4], m_paso[4]};
    double x1 = m_estadoPre[0];
    double x2 = m_estadoPre[1];
    Dos y1{m_estadoPre[2], m_estadoPaso[2]};
    Dos y2{m_estadoPre[3], m_estadoPaso[3]};
    const double a1Rlb = m_rlb[3];
    const double a2Rlb = m_rlb[4];
    auto rlb = m_estadoRlb;
    double pico = m_pico;
    double cuadrados = m_cuadrados;
    double sumaCuarto = m_sumaCuarto;
    int enCuarto = m_enCuarto;
    double sumaBajo = m_sumaBajo;
    int enBajo = m_enBajo;
    // Runs of samples up to the next block's end, so the loop over samples holds no block checks.
    for (qint64 i = 0; i < n;) {
        const int tramo = static_cast<int>(std::min<qint64>(n - i, std::min(kCuarto - enCuarto, kBloqueBajo - enBajo)));
        for (const qint64 hasta = i + tramo; i < hasta; ++i) {
            // A damaged sample counts as silence rather than poisoning every sum after it.
            const double d = limpia(muestras[i]);

            pico = std::max(pico, std::abs(d));
            cuadrados += d * d;

            const Dos y = (b0 * d + b1 * x1 + b2 * x2 - a2 * y2) - a1 * y1;
            x2 = x1;
            x1 = d;
            y2 = y1;
            y1 = y;

            // The high pass's feed-forward is 1, −2, 1: sums alone give the same bits as the products.
            const double k = (y[0] - 2 * rlb[0] + rlb[1] - a2Rlb * rlb[3]) - a1Rlb * rlb[2];
            rlb[1] = rlb[0];
            rlb[0] = y[0];
            rlb[3] = rlb[2];
            rlb[2] = k;
            sumaCuarto += k * k;
            sumaBajo += y[1] * y[1];
        }
        enCuarto += tramo;
        if (enCuarto == kCuarto) {
            m_cuartos[m_cuarto] = sumaCuarto;
            m_cuarto = (m_cuarto + 1) % 4;
            m_cuartosLlenos = std::min(4, m_cuartosLlenos + 1);
            sumaCuarto = 0;
            enCuarto = 0;
            // A 400 ms block every 100 ms, once 400 ms have passed; only blocks above −70 LUFS count.
            if (m_cuartosLlenos == 4) {
                const double potencia =
                    1e-12 + (m_cuartos[0] + m_cuartos[1] + m_cuartos[2] + m_cuartos[3]) / (4.0 * kCuarto);
                if (sonoridad(potencia) >= -70)
                    m_bloques.push_back(potencia);
            }
        }
        enBajo += tramo;
        if (enBajo == kBloqueBajo) {
            if (sumaBajo > 0)
                m_bajos.push_back(std::sqrt(sumaBajo / kBloqueBajo));
            sumaBajo = 0;
            enBajo = 0;
        }
    }
    m_estadoPre = {x1, x2, y1[0], y2[0]};
    m_estadoPaso = {x1, x2, y1[1], y2[1]};
    m_estadoRlb = rlb;
    m_pico = pico;
    m_cuadrados = cuadrados;
    m_muestras += n;
    m_sumaCuarto = sumaCuarto;
    m_enCuarto = enCuarto;
    m_sumaBajo = sumaBajo;
    m_enBajo = enBajo;

    // The spectral windows: whole runs of samples into the queue, a window each time it fills.
    for (qint64 i = 0; i < n;) {
        const size_t desde = m_fifo.size();
        const qint64 tomar = std::min<qint64>(n - i, kVentana - static_cast<qint64>(desde));
        m_fifo.resize(desde + tomar);
        float* destino = m_fifo.data() + desde;
        const float* origen = muestras + i;
        qint64 j = 0;
        for (; j + 4 <= tomar; j += 4)
            poner(destino + j, limpia(cargar(origen + j)));
        for (; j < tomar; ++j)
            destino[j] = limpia(origen[j]);
        i += tomar;
        if (m_fifo.size() == kVentana) {
            ventana(kVentana);
            m_fifo.erase(m_fifo.begin(), m_fifo.begin() + kSalto);
        }
    }
}

VRLN_TAMBIEN_AVX2 void AnalizadorEnergia::ventana(int validas)
{
    // A real transform of 2048 as a complex one of 1024 (even samples real, odd imaginary), split
    // apart afterwards: half the work of transforming the real samples as complex ones. Radix-2
    // stages, two to a pass, written out in real arithmetic: std::complex's product checks for
    // infinities on every butterfly.
    float* re = m_re.data();
    float* im = m_im.data();
    const float* fifo = m_fifo.data();
    const float* hann = m_hann.data();
    const int* inverso = m_inverso.data();
    if (validas == kVentana) {
        // Every window but the tail's, four groups at a time: the first two stages combine the points
        // a quarter of the transform apart, so they run on the samples in their own order, before
        // the reordering, which then moves whole groups of four.
        const auto complejos = [&](int m, Cuatro& r, Cuatro& i) {
            const Cuatro v0 = cargar(fifo + 2 * m) * cargar(hann + 2 * m);
            const Cuatro v1 = cargar(fifo + 2 * m + 4) * cargar(hann + 2 * m + 4);
            r = VRLN_BARAJAR(CuatroEnteros, v0, v1, 0, 2, 4, 6);
            i = VRLN_BARAJAR(CuatroEnteros, v0, v1, 1, 3, 5, 7);
        };
        // Group m's four results to its place, lane by lane.
        const auto repartir = [&](float* destino, int m, Cuatro o0, Cuatro o1, Cuatro o2, Cuatro o3) {
            const Cuatro t0 = VRLN_BARAJAR(CuatroEnteros, o0, o1, 0, 4, 1, 5);
            const Cuatro t1 = VRLN_BARAJAR(CuatroEnteros, o0, o1, 2, 6, 3, 7);
            const Cuatro t2 = VRLN_BARAJAR(CuatroEnteros, o2, o3, 0, 4, 1, 5);
            const Cuatro t3 = VRLN_BARAJAR(CuatroEnteros, o2, o3, 2, 6, 3, 7);
            poner(destino + inverso[m], VRLN_BARAJAR(CuatroEnteros, t0, t2, 0, 1, 4, 5));
            poner(destino + inverso[m + 1], VRLN_BARAJAR(CuatroEnteros, t0, t2, 2, 3, 6, 7));
            poner(destino + inverso[m + 2], VRLN_BARAJAR(CuatroEnteros, t1, t3, 0, 1, 4, 5));
            poner(destino + inverso[m + 3], VRLN_BARAJAR(CuatroEnteros, t1, t3, 2, 3, 6, 7));
        };
        constexpr int q = kMitad / 4;
        for (int m = 0; m < q; m += 4) {
            Cuatro er0, ei0, er1, ei1, er2, ei2, er3, ei3;
            complejos(m, er0, ei0);
            complejos(m + 2 * q, er1, ei1);
            complejos(m + q, er2, ei2);
            complejos(m + 3 * q, er3, ei3);
            const Cuatro r0 = er0 + er1, i0 = ei0 + ei1;
            const Cuatro r1 = er0 - er1, i1 = ei0 - ei1;
            const Cuatro r2 = er2 + er3, i2 = ei2 + ei3;
            const Cuatro r3 = er2 - er3, i3 = ei2 - ei3;
            // (r3, i3) · −i = (i3, −r3).
            repartir(re, m, r0 + r2, r1 + i3, r0 - r2, r1 - i3);
            repartir(im, m, i0 + i2, i1 - r3, i0 - i2, i1 + r3);
        }
    } else {
        for (int n = 0; n < kMitad; ++n) {
            const int k = inverso[n];
            const int par = 2 * n;
            re[k] = par < validas ? fifo[par] * hann[par] : 0.0f;
            im[k] = par + 1 < validas ? fifo[par + 1] * hann[par + 1] : 0.0f;
        }
        // The first two stages as one four-point transform per group: their twiddles are 1 and −i,
        // so only sums are left.
        for (int i = 0; i < kMitad; i += 4) {
            const float r0 = re[i] + re[i + 1], i0 = im[i] + im[i + 1];
            const float r1 = re[i] - re[i + 1], i1 = im[i] - im[i + 1];
            const float r2 = re[i + 2] + re[i + 3], i2 = im[i + 2] + im[i + 3];
            const float r3 = re[i + 2] - re[i + 3], i3 = im[i + 2] - im[i + 3];
            re[i] = r0 + r2;
            im[i] = i0 + i2;
            re[i + 2] = r0 - r2;
            im[i + 2] = i0 - i2;
            // (r3, i3) · −i = (i3, −r3).
            re[i + 1] = r1 + i3;
            im[i + 1] = i1 - r3;
            re[i + 3] = r1 - i3;
            im[i + 3] = i1 + r3;
        }
    }
    // The remaining eight stages two at a time, each pass through the memory doing what two radix-2
    // passes would: the points h apart first, then those 2h apart, whose second twiddle is the first
    // turned by −i.
    for (int h = 4; h < kMitad; h <<= 2) {
        const float* primeraRe = m_etapaRe.data() + h;
        const float* primeraIm = m_etapaIm.data() + h;
        const float* segundaRe = m_etapaRe.data() + 2 * h;
        const float* segundaIm = m_etapaIm.data() + 2 * h;
        for (int i = 0; i < kMitad; i += 4 * h) {
            for (int j = 0; j < h; j += 4) {
                float* r0 = re + i + j;
                float* i0 = im + i + j;
                const Cuatro ar = cargar(r0), ai = cargar(i0);
                const Cuatro br = cargar(r0 + h), bi = cargar(i0 + h);
                const Cuatro cr = cargar(r0 + 2 * h), ci = cargar(i0 + 2 * h);
                const Cuatro dr = cargar(r0 + 3 * h), di = cargar(i0 + 3 * h);
                const Cuatro g1r = cargar(primeraRe + j), g1i = cargar(primeraIm + j);
                const Cuatro tbr = g1r * br - g1i * bi, tbi = g1r * bi + g1i * br;
                const Cuatro tdr = g1r * dr - g1i * di, tdi = g1r * di + g1i * dr;
                const Cuatro a1r = ar + tbr, a1i = ai + tbi;
                const Cuatro b1r = ar - tbr, b1i = ai - tbi;
                const Cuatro c1r = cr + tdr, c1i = ci + tdi;
                const Cuatro d1r = cr - tdr, d1i = ci - tdi;
                const Cuatro g2r = cargar(segundaRe + j), g2i = cargar(segundaIm + j);
                const Cuatro tcr = g2r * c1r - g2i * c1i, tci = g2r * c1i + g2i * c1r;
                // (g2 · d1) · −i = (im, −re).
                const Cuatro tdr2 = g2r * d1i + g2i * d1r, tdi2 = g2i * d1i - g2r * d1r;
                poner(r0, a1r + tcr);
                poner(i0, a1i + tci);
                poner(r0 + 2 * h, a1r - tcr);
                poner(i0 + 2 * h, a1i - tci);
                poner(r0 + h, b1r + tdr2);
                poner(i0 + h, b1i + tdi2);
                poner(r0 + 3 * h, b1r - tdr2);
                poner(i0 + 3 * h, b1i - tdi2);
            }
        }
    }
    const float escala = 1.0f / kVentana;
    const float hz = (frecuencia / 2) / static_cast<float>(kSalto);
    // Bin n of the real transform from bins n and 1024 − n of the half-size one (0 pairs with
    // itself), four at a time: the even part is (sr, si) / 2, the odd part (di, −dr) / 2 turned by
    // the full size's twiddle.
    Cuatro flux4{};
    Cuatro num4{};
    Cuatro den4{};
    Cuatro indice{0, 1, 2, 3};
    for (int n = 0; n < kSalto; n += 4) {
        const auto pareja = [n](const float* v) {
            return n == 0 ? Cuatro{v[0], v[kMitad - 1], v[kMitad - 2], v[kMitad - 3]} : alReves(cargar(v + kMitad - n - 3));
        };
        const Cuatro rn = cargar(re + n);
        const Cuatro in = cargar(im + n);
        const Cuatro ro = pareja(re);
        const Cuatro io = pareja(im);
        const Cuatro sr = rn + ro;
        const Cuatro si = in - io;
        const Cuatro dr = rn - ro;
        const Cuatro di = in + io;
        const Cuatro gr = cargar(m_girosRe.data() + n);
        const Cuatro gi = cargar(m_girosIm.data() + n);
        const Cuatro xr = 0.5f * (sr + gr * di + gi * dr);
        const Cuatro xi = 0.5f * (si + gi * di - gr * dr);
        const Cuatro m = raiz(xr * xr + xi * xi) * escala;
        const Cuatro cambio = m - cargar(m_previa.data() + n);
        flux4 += cambio * cambio;
        num4 += m * indice * hz;
        den4 += m;
        poner(m_previa.data() + n, m);
        indice += 4.0f;
    }
    const float flux = sumar(flux4);
    const float num = sumar(num4);
    const float den = sumar(den4);
    m_sumaFlux += std::sqrt(flux);
    m_sumaCentroide += den <= FLT_EPSILON ? 1.0 : num / den;
    ++m_ventanas;
}

void AnalizadorEnergia::terminar()
{
    if (m_terminado)
        return;
    m_terminado = true;
    // The tail: windows of what is left, padded with silence, one hop at a time.
    while (!m_fifo.empty()) {
        ventana(static_cast<int>(m_fifo.size()));
        m_fifo.erase(m_fifo.begin(), m_fifo.begin() + std::min<size_t>(kSalto, m_fifo.size()));
    }
    // A last short bass block counts as well.
    if (m_enBajo > 0 && m_sumaBajo > 0)
        m_bajos.push_back(std::sqrt(m_sumaBajo / m_enBajo));
    m_enBajo = 0;
}

AnalizadorEnergia::Crudo AnalizadorEnergia::crudo()
{
    terminar();
    Crudo c;
    c.ventanas = m_ventanas;
    if (m_ventanas > 0) {
        c.fluxMedio = m_sumaFlux / m_ventanas;
        c.centroideMedio = m_sumaCentroide / m_ventanas;
    }
    if (m_cuadrados > 0)
        c.crest = m_pico / std::sqrt(m_cuadrados / m_muestras);
    // Gated twice: blocks above −70 LUFS, then those within 10 LU of their mean.
    if (!m_bloques.empty()) {
        double suma = 0;
        for (const double p : m_bloques)
            suma += p;
        const double umbral = sonoridad(suma / m_bloques.size()) - 10;
        double dentro = 0;
        qint64 n = 0;
        for (const double p : m_bloques) {
            if (sonoridad(p) >= umbral) {
                dentro += p;
                ++n;
            }
        }
        if (n > 0)
            c.lufs = sonoridad(dentro / n);
    }
    c.bajos = m_bajos;
    return c;
}

std::optional<MedidaEnergia> AnalizadorEnergia::resultado()
{
    const Crudo c = crudo();
    if (c.ventanas == 0 || m_muestras == 0 || c.lufs < -50)
        return std::nullopt;
    std::vector<double> bajos = c.bajos;
    if (bajos.size() < 20)
        return std::nullopt;
    std::sort(bajos.begin(), bajos.end());
    const double d = -14 - c.lufs;
    const double ganancia = d < 20 ? std::pow(10.0, std::max(d, -20.0) / 20) : 10.0;
    const size_t n = bajos.size();
    MedidaEnergia m;
    m.lufs = c.lufs;
    m.flux = c.fluxMedio * ganancia;
    m.centroid = c.centroideMedio;
    m.crest = c.crest;
    m.bajo = (bajos[static_cast<size_t>(std::floor(0.9 * n))] - bajos[static_cast<size_t>(std::floor(0.1 * n))]) * ganancia;
    return m;
}
