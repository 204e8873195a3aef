#pragma once

#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

// The hottest sound loops are built twice, the second time for processors with AVX2 and fused
// multiply-adds (2013 on), and the loader picks the one this processor runs. The two differ only in
// rounding; the newer one takes about a tenth less time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VRLN_TAMBIEN_AVX2 __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define VRLN_TAMBIEN_AVX2
#endif

// Four floats at once, in the compiler's own vector form (SSE on x86, NEON on ARM): the sound loops
// that the optimiser does not vectorise by itself at -O2.
using Cuatro = float __attribute__((vector_size(16)));
using CuatroEnteros = int __attribute__((vector_size(16)));

inline Cuatro cargar(const float* p)
{
    Cuatro v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void poner(float* p, Cuatro v)
{
    std::memcpy(p, &v, sizeof v);
}

// The four square roots in one instruction where there is one.
inline Cuatro raiz(Cuatro v)
{
#if defined(__SSE__)
    return reinterpret_cast<Cuatro>(_mm_sqrt_ps(reinterpret_cast<__m128>(v)));
#elif defined(__ARM_NEON) && defined(__aarch64__)
    return reinterpret_cast<Cuatro>(vsqrtq_f32(reinterpret_cast<float32x4_t>(v)));
#else
    return Cuatro{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// Lanes of two vectors by index (for four lanes, 0 to 3 the first's and 4 to 7 the second's), in
// GCC's and clang's spelling; Enteros is the vector of indices GCC takes.
#if defined(__clang__)
#define VRLN_BARAJAR(Enteros, a, b, ...) __builtin_shufflevector(a, b, __VA_ARGS__)
#else
#define VRLN_BARAJAR(Enteros, a, b, ...) __builtin_shuffle(a, b, Enteros{__VA_ARGS__})
#endif

// The four lanes in reverse order.
inline Cuatro alReves(Cuatro v)
{
    return VRLN_BARAJAR(CuatroEnteros, v, v, 3, 2, 1, 0);
}

// The sum of the four lanes.
inline float sumar(Cuatro v)
{
    return (v[0] + v[1]) + (v[2] + v[3]);
}

// A damaged sample (a float file may hold any bits) counts as silence rather than stopping a
// filter for the rest of the track. Not finite fails both comparisons.
inline float limpia(float x)
{
    return x <= std::numeric_limits<float>::max() && x >= -std::numeric_limits<float>::max() ? x : 0.0f;
}

inline Cuatro limpia(Cuatro x)
{
    const CuatroEnteros dentro = x <= std::numeric_limits<float>::max() && x >= -std::numeric_limits<float>::max();
    return reinterpret_cast<Cuatro>(reinterpret_cast<CuatroEnteros>(x) & dentro);
}
