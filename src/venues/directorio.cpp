/*
 * Builds the address of a town's nights page: nochesDireccion() joins the service's domain, the
 * lowercased country and the slug that slugPueblo() makes of the city.
 */
#include "venues/directorio.h"

#include "app/servicio.h"

namespace {

// Decomposes and drops the marks, so "í" and "ñ" leave their plain letter.
QString sinAcentos(const QString& texto)
{
    const QString d = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (const QChar c : d) {
        const QChar::Category k = c.category();
        if (k != QChar::Mark_NonSpacing && k != QChar::Mark_SpacingCombining && k != QChar::Mark_Enclosing)
            r.append(c);
    }
    return r;
}

} // namespace

QString slugPueblo(const QString& ciudad)
{
    const QString t = sinAcentos(sinAcentos(ciudad).toLower());
    QString r;
    bool separar = false;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) {
            // A run of other characters becomes one hyphen, written only when a letter or digit
            // follows, so none starts or ends the slug: “San José (PR)” gives “san-jose-pr”.
            if (separar && !r.isEmpty())
                r.append(u'-');
            separar = false;
            r.append(c);
        } else {
            separar = true;
        }
    }
    return r;
}

QString nochesDireccion(const QString& pais, const QString& ciudad)
{
    return dominioServicio() + QStringLiteral("/noches/") + pais.toLower() + u'/' + slugPueblo(ciudad) + u'/';
}
