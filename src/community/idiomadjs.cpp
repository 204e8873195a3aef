/*
 * Measures and trims text for the community's screens, with no state kept between calls.
 */
#include "community/idiomadjs.h"

#include "app/idioma.h"

#include <unicode/ubrk.h>


qsizetype caracteres(const QString& texto)
{
    if (texto.isEmpty())
        return 0;
    UErrorCode estado = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(texto.utf16()),
                                   static_cast<int32_t>(texto.size()), &estado);
    // Without an iterator the answer is the count of UTF-16 units, too high for emoji but never
    // zero.
    if (U_FAILURE(estado) || !it)
        return texto.size();
    qsizetype n = 0;
    ubrk_first(it);
    // Each boundary after the first closes one character: "ab" breaks at 0, 1 and 2, giving 2.
    while (ubrk_next(it) != UBRK_DONE)
        ++n;
    ubrk_close(it);
    return n;
}

QString sinBlancos(const QString& texto)
{
    qsizetype desde = 0;
    qsizetype hasta = texto.size();
    const auto blanco = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (desde < hasta && blanco(texto.at(desde)))
        ++desde;
    while (hasta > desde && blanco(texto.at(hasta - 1)))
        --hasta;
    return texto.mid(desde, hasta - desde);
}
