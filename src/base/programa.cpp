#include "base/programa.h"

#include "base/esperas.h"

#include <QtGlobal>

namespace {
Programa* g_actual = nullptr;
}

Programa::Programa()
{
    if (g_actual)
        qFatal("Programa: a program context already exists");
    g_actual = this;
}

Programa::~Programa()
{
    // Work parked on the clock or on a process leaves while the objects it belongs to are still
    // here; otherwise its frames would wait for ever. Nothing parks again until they are gone.
    cerrarCitas(true);
    anularCitas();
    // The reverse of the order of building: what was built later may still use what came before.
    while (!m_objetos.empty()) {
        Objeto objeto = std::move(m_objetos.back());
        m_objetos.pop_back();
        objeto.dueno.reset();
        objeto.olvidar();
    }
    cerrarCitas(false);
    g_actual = nullptr;
}

Programa* Programa::actual()
{
    return g_actual;
}

void Programa::marcar(Parte parte)
{
    if (!m_partes.contains(parte))
        m_partes.append(parte);
}

void Programa::falta(const char* tipo)
{
    qFatal("Programa: %s was asked for, but the program context did not build it", tipo);
}

void Programa::yaExiste(const char* tipo)
{
    qFatal("Programa: %s is built twice", tipo);
}
