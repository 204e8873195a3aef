#include "adelantado.h"

#include <QSslConfiguration>

#include <fontconfig/fontconfig.h>

namespace plataforma {

// fontconfig and Qt guard their own set-up: a caller that comes first only waits for it.
Adelantado::Adelantado(Que que)
    : m_hilo([que] {
          if (que == Que::letras)
              FcInit();
          else
              QSslConfiguration::defaultConfiguration();
      })
{
}

Adelantado::~Adelantado()
{
    if (m_hilo.joinable())
        m_hilo.join();
}

} // namespace plataforma
