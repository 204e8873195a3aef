/*
 * Creates the program's Admin, whose constructor at once lowers the staff flag and zeroes both
 * badges.
 */
#include "admin/instalar.h"

#include "admin/admin.h"
#include "app/accesoadmin.h"
#include "app/cuenta.h"
#include "app/estadovecinos.h"
#include "base/programa.h"

namespace partes::admin {

void instalar(Programa& programa)
{
    programa.crear<Admin>(Programa::de<Cuenta>(), Programa::de<AccesoAdmin>(), Programa::de<EstadoVecinos>());
}

} // namespace partes::admin
