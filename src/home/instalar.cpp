#include "home/instalar.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "base/programa.h"
#include "home/favoritosexplorar.h"

namespace partes::inicio {

void instalar(Programa& programa)
{
    programa.crear<FavoritosExplorar>(Programa::de<Cuenta>(), Programa::de<Avisos>());
}

} // namespace partes::inicio
