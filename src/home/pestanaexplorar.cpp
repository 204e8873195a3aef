#include "home/pestanaexplorar.h"

#include "app/idioma.h"

QList<PestanaExplorar> pestanasExplorar()
{
    // Built on each call, so the names follow a change of language.
    return {
        {QStringLiteral("generos"), L("Géneros"), QStringLiteral("genero")},
        {QStringLiteral("tiendas"), L("Tiendas"), QStringLiteral("tienda")},
        {QStringLiteral("meses"), L("Por fecha"), QStringLiteral("mes")},
        {QStringLiteral("idiomas"), L("Idioma"), QStringLiteral("idioma")},
    };
}
