/*
 * Builds pool filters with their keys and hashes, and gives the staff screens their text names.
 */
#include "records/seccion.h"

#include <QHashFunctions>
#include <QStringList>

namespace {

// Only the three characters that build the key are escaped; "%" first, so an escape stays one.
QString escapado(QString s)
{
    // Done last, this would turn the "%26" made from "&" into "%2526".
    s.replace(u'%', QStringLiteral("%25"));
    s.replace(u'&', QStringLiteral("%26"));
    s.replace(u'=', QStringLiteral("%3D"));
    return s;
}

} // namespace

Filtro::Filtro(const QString& campo, const QString& valor, QString nombre) : nombre(std::move(nombre))
{
    campos.insert(campo, valor);
}

QString Filtro::clave() const
{
    // QMap keeps its keys sorted.
    QStringList pares;
    for (auto it = campos.cbegin(); it != campos.cend(); ++it)
        pares << escapado(it.key()) + u'=' + escapado(it.value());
    return pares.join(u'&');
}

Filtro Filtro::mas(const QString& campo, const QString& valor, const QString& etiqueta) const
{
    Filtro f = *this;
    // Replaces the value of a field already present, while the name below still grows by the new
    // label.
    f.campos.insert(campo, valor);
    f.nombre = nombre + QStringLiteral(" \u00B7 ") + etiqueta;
    return f;
}

size_t qHash(const Filtro& filtro, size_t semilla)
{
    // The name counts in equality too, so filters sharing a key usually hash apart.
    return qHashMulti(semilla, filtro.clave(), filtro.nombre);
}

QString textoPantallaAdmin(PantallaAdmin p)
{
    // Indexed by the enum's value, so the order must match PantallaAdmin: dinero is 6, the seventh
    // entry.
    static const char* const nombres[] = {"resumen", "djs",    "suscriptores", "crecimiento", "pase",    "envivo",
                                          "dinero",  "subidas", "comentarios", "anuncios",    "bitacora"};
    return QString::fromLatin1(nombres[static_cast<int>(p)]);
}
