#pragma once

#include <cstdlib>

// A smoke run (VRLN_BENCH_HUMO set, as the test build's bench_humo tests run every benchmark): each
// benchmark once, at its smallest size, only to show that it still builds and runs to its end. Its
// figures mean nothing.
inline bool humo()
{
    static const bool enHumo = std::getenv("VRLN_BENCH_HUMO") != nullptr;
    return enHumo;
}

// `n` iterations, one in a smoke run.
inline int vueltas(int n)
{
    return humo() ? 1 : n;
}

// `normal`, or `pequeno` in a smoke run.
template <typename T>
T segunHumo(T normal, T pequeno)
{
    return humo() ? pequeno : normal;
}
