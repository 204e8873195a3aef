/*
 * Stores the chosen track before any signal goes out, and emits temaChanged ahead of escogida,
 * which clearing the choice does not emit.
 */
#include "app/seleccion.h"
#include "base/programa.h"

#include <QCoreApplication>

Seleccion& Seleccion::shared()
{
    return Programa::de<Seleccion>();
}

void Seleccion::setTema(const std::optional<Tema>& tema)
{
    const bool cambia = tema != m_tema;
    m_tema = tema;
    if (cambia)
        Q_EMIT temaChanged();
    if (m_tema)
        Q_EMIT escogida();
}
