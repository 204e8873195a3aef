/*
 * Hashes a browse group from the same four fields equality compares.
 */
#include "records/grupoexplorar.h"

#include <QHashFunctions>

size_t qHash(const GrupoExplorar& grupo, size_t semilla)
{
    return qHashMulti(semilla, grupo.id, grupo.nombre, grupo.cuantos, grupo.nuevos);
}
