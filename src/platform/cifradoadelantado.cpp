#include "cifradoadelantado.h"

#include <QSslConfiguration>

namespace plataforma {

// Qt guards the back end's loading with its own lock: a request that comes first only waits for it.
CifradoAdelantado::CifradoAdelantado() : m_hilo([] { QSslConfiguration::defaultConfiguration(); }) {}

CifradoAdelantado::~CifradoAdelantado()
{
    if (m_hilo.joinable())
        m_hilo.join();
}

} // namespace plataforma
