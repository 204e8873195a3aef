#include "base/programa.h"

#include "base/esperas.h"
#include "base/gestorred.h"
#include "base/turnos.h"

#include <QtGlobal>

namespace {
Programa* g_actual = nullptr;
// Each round ends what the last one let go on; work that keeps starting more is not waited for.
constexpr int kVueltasAlCerrar = 16;
}

Programa::Programa()
{
    if (g_actual)
        qFatal("Programa: a program context already exists");
    g_actual = this;
}

Programa::~Programa()
{
    // Work parked on the clock, on a process, on a request still unanswered or in a queue for its
    // turn leaves while the objects it belongs to are still here; otherwise its frames would wait for
    // ever (as the program quits no event loop is left to resume them). Nothing parks again until
    // they are gone. What leaves may let other work go on for a moment: rounds until none is left.
    terminarPendientes();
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

void Programa::terminarPendientes()
{
    cerrarCitas(true);
    for (int vuelta = 0; vuelta < kVueltasAlCerrar; ++vuelta) {
        anularCitas();
        const int terminadas = terminarRespuestasEnCurso();
        const int despertados = Turnos::despertarTodos();
        if (terminadas == 0 && despertados == 0)
            break;
    }
    anularCitas();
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
