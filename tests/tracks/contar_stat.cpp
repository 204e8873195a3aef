// The C library's file lookups, taken over for the test executable: each counts when the counting
// thread calls it, then goes on to the real one. No system header declares them here, so the
// definitions take plain pointers; C linkage matches them by name alone.

#include "contar_stat.h"

#include <atomic>

#include <dlfcn.h>
#include <pthread.h>

namespace {

std::atomic<bool> g_contando{false};
std::atomic<int> g_cuenta{0};
pthread_t g_hilo;

void contar()
{
    if (g_contando.load(std::memory_order_acquire) && pthread_equal(pthread_self(), g_hilo))
        g_cuenta.fetch_add(1, std::memory_order_relaxed);
}

template <class F>
F real(const char* nombre)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nombre));
}

} // namespace

namespace contarStat {

void empezar()
{
    g_hilo = pthread_self();
    g_cuenta = 0;
    g_contando.store(true, std::memory_order_release);
}

int parar()
{
    g_contando.store(false, std::memory_order_release);
    return g_cuenta.load();
}

} // namespace contarStat

extern "C" {

int statx(int dir, const char* ruta, int banderas, unsigned int mascara, void* datos)
{
    contar();
    static const auto f = real<int (*)(int, const char*, int, unsigned int, void*)>("statx");
    return f(dir, ruta, banderas, mascara, datos);
}

int stat(const char* ruta, void* datos)
{
    contar();
    static const auto f = real<int (*)(const char*, void*)>("stat");
    return f(ruta, datos);
}

int stat64(const char* ruta, void* datos)
{
    contar();
    static const auto f = real<int (*)(const char*, void*)>("stat64");
    return f(ruta, datos);
}

int lstat64(const char* ruta, void* datos)
{
    contar();
    static const auto f = real<int (*)(const char*, void*)>("lstat64");
    return f(ruta, datos);
}

int access(const char* ruta, int modo)
{
    contar();
    static const auto f = real<int (*)(const char*, int)>("access");
    return f(ruta, modo);
}

} // extern "C"
