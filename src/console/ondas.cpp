#include "console/ondas.h"

#include "base/anotar.h"
#include "base/archivos.h"
#include "base/cuatro.h"
#include "base/prioridadociosa.h"
#include "base/programa.h"
#include "console/lectoraudio.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// FNV-1a over the path's UTF-8: the same name in every run and on every machine (Qt's own hashes are
// seeded or depend on the processor).
quint64 fnv1a(const QByteArray& bytes)
{
    quint64 h = 14695981039346656037ULL;
    for (const char c : bytes) {
        h ^= static_cast<quint8>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// Each band by itself: its 99th percentile reads 1, so a single click does not flatten the rest.
void normalizar(QList<float>& banda)
{
    if (banda.isEmpty())
        return;
    QList<float> orden = banda;
    std::sort(orden.begin(), orden.end());
    const qsizetype n = orden.size();
    const qsizetype i = std::min<qsizetype>(n - 1, static_cast<qsizetype>(std::floor(static_cast<double>(n) * 0.99)));
    const float referencia = std::max(orden.at(i), 0.0001f);
    for (float& v : banda)
        v = std::min(v / referencia, 1.0f);
}

// A one-pole low-pass, y += (x − y)·k, written as y = a·y + k·x.
struct Filtro
{
    explicit Filtro(float k)
        : k(k), a(1 - k), potencias{a, a * a, a * a * a, a * a * a * a},
          potenciasOcho{potencias * (a * a * a * a)}
    {
    }
    float uno(float x)
    {
        y = a * y + k * x;
        return y;
    }
    // Eight samples a step: each output is a power of a times the state before them plus what the
    // inputs since add. What the inputs add is summed across the lanes (two shifted sums), apart
    // from the state, so the chain one step waits on is one product and one sum per eight samples.
    void ocho(Cuatro x0, Cuatro x1, Cuatro& s0, Cuatro& s1)
    {
        const Cuatro c0 = aportes(k * x0);
        const Cuatro c1 = aportes(k * x1);
        // The second half's inputs with what the first half's leave in the state.
        const Cuatro d1 = potencias * c0[3] + c1;
        s0 = potencias * y + c0;
        s1 = potenciasOcho * y + d1;
        y = s1[3];
    }
    // Lane i: kx[i] + a·kx[i−1] + a²·kx[i−2] + a³·kx[i−3].
    Cuatro aportes(Cuatro kx) const
    {
        const Cuatro cero{};
        const Cuatro uno = kx + a * VRLN_BARAJAR(CuatroEnteros, cero, kx, 0, 4, 5, 6);
        return uno + (a * a) * VRLN_BARAJAR(CuatroEnteros, cero, uno, 0, 1, 4, 5);
    }
    float k;
    float a;
    Cuatro potencias;
    Cuatro potenciasOcho;
    float y = 0;
};

inline Cuatro absoluto(Cuatro v)
{
    return reinterpret_cast<Cuatro>(reinterpret_cast<CuatroEnteros>(v) & 0x7fffffff);
}

inline Cuatro mayor(Cuatro a, Cuatro b)
{
    return a > b ? a : b;
}

inline float mayor(Cuatro v)
{
    return std::max(std::max(v[0], v[1]), std::max(v[2], v[3]));
}

// A slice's peaks so far, in lanes until the slice ends.
struct Picos
{
    Cuatro bajo{};
    Cuatro medio{};
    Cuatro agudo{};
};

// `n` samples through both filters into the slice's peaks.
void recorrerCuatro(const float* x, qint64 n, Filtro& bajos, Filtro& medios, Picos& p)
{
    qint64 j = 0;
    for (; j + 8 <= n; j += 8) {
        const Cuatro x0 = limpia(cargar(x + j));
        const Cuatro x1 = limpia(cargar(x + j + 4));
        Cuatro b0, b1, m0, m1;
        bajos.ocho(x0, x1, b0, b1);
        medios.ocho(x0, x1, m0, m1);
        p.bajo = mayor(p.bajo, mayor(absoluto(b0), absoluto(b1)));
        p.medio = mayor(p.medio, mayor(absoluto(m0 - b0), absoluto(m1 - b1)));
        p.agudo = mayor(p.agudo, mayor(absoluto(x0 - m0), absoluto(x1 - m1)));
    }
    for (; j < n; ++j) {
        const float v = limpia(x[j]);
        const float b = bajos.uno(v);
        const float m = medios.uno(v);
        p.bajo[0] = std::max(p.bajo[0], std::abs(b));
        p.medio[0] = std::max(p.medio[0], std::abs(m - b));
        p.agudo[0] = std::max(p.agudo[0], std::abs(v - m));
    }
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VRLN_OCHO_CARRILES 1
using Ocho = float __attribute__((vector_size(32)));
using OchoEnteros = int __attribute__((vector_size(32)));

// The same filter eight samples a step, in one vector of eight: three shifted sums make what
// the inputs add to each lane, and the state enters through the powers a … a⁸.
struct FiltroOcho
{
    [[gnu::target("avx2,fma"), gnu::always_inline]] explicit FiltroOcho(const Filtro& f)
        : k(f.k), a(f.a), a2(f.a * f.a), a4(a2 * a2),
          potencias{f.potencias[0], f.potencias[1], f.potencias[2], f.potencias[3], f.potenciasOcho[0],
                    f.potenciasOcho[1], f.potenciasOcho[2], f.potenciasOcho[3]},
          y(f.y)
    {
    }
    [[gnu::target("avx2,fma"), gnu::always_inline]] Ocho paso(Ocho x)
    {
        const Ocho cero{};
        Ocho s = k * x;
        s += a * VRLN_BARAJAR(OchoEnteros, cero, s, 0, 8, 9, 10, 11, 12, 13, 14);
        s += a2 * VRLN_BARAJAR(OchoEnteros, cero, s, 0, 1, 8, 9, 10, 11, 12, 13);
        s += a4 * VRLN_BARAJAR(OchoEnteros, cero, s, 0, 1, 2, 3, 8, 9, 10, 11);
        s += potencias * y;
        y = s[7];
        return s;
    }
    float k, a, a2, a4;
    Ocho potencias;
    float y;
};

[[gnu::target("avx2,fma"), gnu::always_inline]] inline Ocho absolutoOcho(Ocho v)
{
    return reinterpret_cast<Ocho>(reinterpret_cast<OchoEnteros>(v) & 0x7fffffff);
}

[[gnu::target("avx2,fma"), gnu::always_inline]] inline Ocho limpiaOcho(Ocho x)
{
    const OchoEnteros dentro = x <= std::numeric_limits<float>::max() && x >= -std::numeric_limits<float>::max();
    return reinterpret_cast<Ocho>(reinterpret_cast<OchoEnteros>(x) & dentro);
}

[[gnu::target("avx2,fma"), gnu::always_inline]] inline Ocho mayorOcho(Ocho a, Ocho b)
{
    return a > b ? a : b;
}

[[gnu::target("avx2,fma"), gnu::always_inline]] inline Cuatro mayorMitades(Ocho v, Cuatro c)
{
    return mayor(c, mayor(Cuatro{v[0], v[1], v[2], v[3]}, Cuatro{v[4], v[5], v[6], v[7]}));
}

// recorrerCuatro for processors with AVX2: half the steps, and the state waits on one product and
// one sum per eight samples.
[[gnu::target("avx2,fma")]] void recorrerOcho(const float* x, qint64 n, Filtro& bajos, Filtro& medios, Picos& p)
{
    FiltroOcho b8(bajos);
    FiltroOcho m8(medios);
    Ocho bajo{}, medio{}, agudo{};
    qint64 j = 0;
    for (; j + 8 <= n; j += 8) {
        Ocho v;
        std::memcpy(&v, x + j, sizeof v);
        v = limpiaOcho(v);
        const Ocho b = b8.paso(v);
        const Ocho m = m8.paso(v);
        bajo = mayorOcho(bajo, absolutoOcho(b));
        medio = mayorOcho(medio, absolutoOcho(m - b));
        agudo = mayorOcho(agudo, absolutoOcho(v - m));
    }
    p.bajo = mayorMitades(bajo, p.bajo);
    p.medio = mayorMitades(medio, p.medio);
    p.agudo = mayorMitades(agudo, p.agudo);
    bajos.y = b8.y;
    medios.y = m8.y;
    recorrerCuatro(x + j, n - j, bajos, medios, p);
}
#endif

using Recorrer = void (*)(const float*, qint64, Filtro&, Filtro&, Picos&);

Recorrer recorrerAqui()
{
#ifdef VRLN_OCHO_CARRILES
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return recorrerOcho;
#endif
    return recorrerCuatro;
}

} // namespace

Ondas& Ondas::shared()
{
    return Programa::de<Ondas>();
}

Ondas::Ondas(const QString& carpeta, QObject* parent) : QObject(parent), m_carpeta(carpeta)
{
    // Two files at a time: decoding is heavy, and the decks show two tracks.
    m_pool.setMaxThreadCount(2);
}

Ondas::~Ondas()
{
    m_parar.store(true);
    m_pool.waitForDone();
}

QString Ondas::nombreArchivo(const QString& ruta)
{
    const QByteArray utf8 = ruta.toUtf8();
    return QString::number(fnv1a(utf8) & 0x7fffffffULL, 16) + u'-' + QString::number(utf8.size())
           + QStringLiteral(".onda3");
}

std::optional<OndaBandas> Ondas::de(const QString& ruta)
{
    const auto it = m_datos.constFind(ruta);
    if (it != m_datos.constEnd())
        return *it;
    if (ruta.isEmpty() || m_calculando.contains(ruta))
        return std::nullopt;
    m_calculando.insert(ruta);
    const QString archivo = m_carpeta + u'/' + nombreArchivo(ruta);
    auto* vigia = new QFutureWatcher<Resultado>(this);
    connect(vigia, &QFutureWatcherBase::finished, this, [this, vigia, ruta] {
        const Resultado r = vigia->result();
        vigia->deleteLater();
        m_calculando.remove(ruta);
        if (r.fallo)
            m_fallidas.insert(ruta);
        m_datos.insert(ruta, r.onda);
        Q_EMIT datosChanged(ruta);
    });
    const std::atomic_bool* parar = &m_parar;
    std::shared_ptr<OyenteOnda> oyente = acompanante ? acompanante->oyentePara(ruta) : nullptr;
    // Decoding gives way to the program and to playback.
    vigia->setFuture(QtConcurrent::run(&m_pool, [ruta, archivo, parar, oyente] {
        return conPrioridadOciosa([&] { return obtener(ruta, archivo, parar, oyente); });
    }));
    return std::nullopt;
}

namespace {

// Whether a stored file of `bytes` can be the waveform of the audio at `ruta`, by the length its
// container announces: one far from it belongs to other audio or was damaged, and drawn it would lie
// about the track (and a huge one would fill the memory).
bool tamanoCreible(qint64 bytes, const QString& ruta, const std::atomic_bool* parar)
{
    // Twelve hours of values.
    constexpr qint64 kSinLargoMax = qint64(12) * 20 * 60 * 60 * 12;
    if (bytes % 12 != 0)
        return false;
    LectorAudio lector;
    lector.pararCon(parar);
    // Audio that tells no length (or cannot be opened, so could not be computed again either) is
    // checked against the longest night only.
    if (!lector.abrir(ruta, LectorAudio::Opciones{0, 1, 1}) || lector.largo() <= 0)
        return bytes <= kSinLargoMax;
    const qint64 esperados = lector.largo() / std::max(1, lector.frecuencia() / 20);
    // Announced lengths of compressed files are estimates: a second or 2 % either way still fits.
    return std::abs(bytes / 12 - esperados) <= std::max<qint64>(20, esperados / 50);
}

} // namespace

Ondas::Resultado Ondas::obtener(const QString& ruta, const QString& archivo, const std::atomic_bool* parar,
                                const std::shared_ptr<OyenteOnda>& oyente)
{
    // The stored file stands only for the audio it was computed from: one older than the audio
    // belongs to a file replaced since.
    const QFileInfo audio(ruta);
    const QFileInfo guardado(archivo);
    if (audio.isFile() && guardado.isFile() && guardado.lastModified() >= audio.lastModified()
        && tamanoCreible(guardado.size(), ruta, parar)) {
        if (const auto bytes = leerArchivo(archivo)) {
            if (auto onda = deBytes(*bytes))
                return {std::move(*onda), false};
        }
    }
    auto onda = calcular(ruta, parar, oyente.get());
    if (oyente)
        oyente->terminado();
    if (!onda)
        return {{}, true};
    if (!guardarArchivo(archivo, aBytes(*onda)))
        anotar(QStringLiteral("Onda sin guardar (") + archivo + QStringLiteral("): ") + errorAlGuardar());
    return {std::move(*onda), false};
}

QByteArray Ondas::aBytes(const OndaBandas& onda)
{
    QByteArray bytes;
    bytes.reserve(onda.count() * 12);
    for (const QList<float>* banda : {&onda.bajos, &onda.medios, &onda.agudos}) {
        for (const float v : *banda) {
            char le[4];
            qToLittleEndian(v, le);
            bytes.append(le, 4);
        }
    }
    return bytes;
}

std::optional<OndaBandas> Ondas::deBytes(const QByteArray& bytes)
{
    if (bytes.size() < 13 || bytes.size() % 12 != 0)
        return std::nullopt;
    const qsizetype n = bytes.size() / 12;
    OndaBandas onda;
    QList<float>* bandas[] = {&onda.bajos, &onda.medios, &onda.agudos};
    const char* p = bytes.constData();
    for (QList<float>* banda : bandas) {
        banda->resize(n);
        for (qsizetype i = 0; i < n; ++i, p += 4) {
            const float v = qFromLittleEndian<float>(p);
            // A damaged or foreign file: recomputed rather than drawn wrong for good.
            if (!std::isfinite(v) || v < 0 || v > 1)
                return std::nullopt;
            (*banda)[i] = v;
        }
    }
    return onda;
}

std::optional<OndaBandas> Ondas::calcular(const QString& ruta, const std::atomic_bool* parar, OyenteOnda* oyente)
{
    LectorAudio lector;
    lector.pararCon(parar);
    // Mono chunks of a second: the reader mixes as it converts, and each chunk is still in the
    // processor's cache when the bands read it. Each band is scaled by itself afterwards, so the
    // mix's own level does not matter.
    if (!lector.abrir(ruta, LectorAudio::Opciones{0, 1, 1}))
        return std::nullopt;
    if (oyente)
        oyente->abierto(lector);
    const int sr = lector.frecuencia();
    const qint64 c = std::max(1, sr / 20);

    OndaBandas onda;
    const qint64 reserva = lector.largo() / c + 1;
    onda.bajos.reserve(reserva);
    onda.medios.reserve(reserva);
    onda.agudos.reserve(reserva);

    // One-pole low-passes at 200 Hz and 2500 Hz: below the first is low, between them mid, above high.
    const auto k = [sr](double corte) {
        return static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * corte / sr));
    };
    Filtro bajos(k(200));
    Filtro medios(k(2500));
    static const Recorrer recorrer = recorrerAqui();
    Picos picos;
    qint64 enRebanada = 0;

    for (;;) {
        if (parar && parar->load(std::memory_order_relaxed))
            return std::nullopt;
        const qint64 frames = lector.leer();
        if (oyente)
            oyente->leido(lector, frames);
        // A read error keeps what came before it.
        if (frames <= 0)
            break;
        const float* x = lector.canal(0);
        for (qint64 i = 0; i < frames;) {
            const qint64 n = std::min(frames - i, c - enRebanada);
            recorrer(x + i, n, bajos, medios, picos);
            i += n;
            enRebanada += n;
            if (enRebanada == c) {
                onda.bajos.append(mayor(picos.bajo));
                onda.medios.append(mayor(picos.medio));
                onda.agudos.append(mayor(picos.agudo));
                picos = {};
                enRebanada = 0;
            }
        }
    }
    // A stop also cuts a read short: what came before it is not the track's waveform.
    if (parar && parar->load(std::memory_order_relaxed))
        return std::nullopt;
    normalizar(onda.bajos);
    normalizar(onda.medios);
    normalizar(onda.agudos);
    return onda;
}
