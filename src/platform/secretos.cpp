#include "secretos.h"

#include "secretossistema.h"

namespace plataforma {

namespace {
SecretosSistema secretosSistema;
// Read and replaced on the main thread only.
Secretos* secretosActual = &secretosSistema;
}

Secretos& Secretos::actual()
{
    return *secretosActual;
}

void Secretos::instalar(Secretos* secretos)
{
    secretosActual = secretos ? secretos : &secretosSistema;
}

} // namespace plataforma
