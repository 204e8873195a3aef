/*
 * Ignores the path it gets and returns the struct's defaults.
 */
#include "platform/medioinstalador.h"

namespace plataforma {

MedioInstalador medioInstalador(const QString&)
{
    return {};
}

} // namespace plataforma
