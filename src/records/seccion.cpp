#include "records/seccion.h"

#include <QStringList>

QString Filtro::clave() const
{
    // QMap keeps its keys sorted.
    QStringList pares;
    for (auto it = campos.cbegin(); it != campos.cend(); ++it)
        pares << it.key() + u'=' + it.value();
    return pares.join(u'&');
}

QString textoPantallaAdmin(PantallaAdmin p)
{
    static const char* const nombres[] = {"resumen", "djs",    "suscriptores", "crecimiento", "pase",    "envivo",
                                          "dinero",  "subidas", "comentarios", "anuncios",    "bitacora"};
    return QString::fromLatin1(nombres[static_cast<int>(p)]);
}
