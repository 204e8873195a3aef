/*
 * Hashes a chart item from every field its equality compares, and also from whether a cover
 * exists.
 */
#include "records/topitem.h"

#include <QHashFunctions>

size_t qHash(const TopItem& item, size_t semilla)
{
    return qHashMulti(
        semilla, item.id, item.titulo, item.artista, item.portada.has_value(), item.portada.value_or(QString()));
}
