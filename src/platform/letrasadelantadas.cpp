/*
 * Runs fontconfig's FcInit() on a separate thread, and the destructor waits for it.
 */
#include "letrasadelantadas.h"

#include <fontconfig/fontconfig.h>

namespace plataforma {

LetrasAdelantadas::LetrasAdelantadas() : m_hilo([] { FcInit(); }) {}

LetrasAdelantadas::~LetrasAdelantadas()
{
    if (m_hilo.joinable())
        m_hilo.join();
}

} // namespace plataforma
