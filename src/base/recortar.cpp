/*
 * Moves two indices inwards past the blanks and copies once; a text of only blanks gives an empty
 * string.
 */
#include "base/recortar.h"

QString recortarEspacios(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    const auto blanco = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (inicio < fin && blanco(texto.at(inicio)))
        ++inicio;
    while (fin > inicio && blanco(texto.at(fin - 1)))
        --fin;
    return texto.mid(inicio, fin - inicio);
}
