#include "app/paises.h"

#include "app/idioma.h"

#include <unicode/uloc.h>

#include <array>

QString nombrePais(const QString& codigo)
{
    return nombrePais(codigo, Idioma::codigoActual());
}

QString nombrePais(const QString& codigo, const QString& idioma)
{
    // Only a bare region code reaches ICU: anything else in a locale name ("_", "@", "=") would be
    // read as more than a country.
    if (codigo.isEmpty() || codigo.size() > 3)
        return codigo;
    for (const QChar c : codigo) {
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return codigo;
    }
    const QByteArray region = "und_" + codigo.toUpper().toLatin1();
    const QByteArray lengua = Idioma::localeDe(idioma).name().toLatin1();
    std::array<UChar, 128> nombre{};
    UErrorCode estado = U_ZERO_ERROR;
    const int32_t largo =
        uloc_getDisplayCountry(region.constData(), lengua.constData(), nombre.data(), nombre.size(), &estado);
    // A code ICU does not know comes back as itself, with a warning.
    if (U_FAILURE(estado) || estado == U_USING_DEFAULT_WARNING || largo <= 0 || largo > int32_t(nombre.size()))
        return codigo;
    return QString(reinterpret_cast<const QChar*>(nombre.data()), largo);
}
