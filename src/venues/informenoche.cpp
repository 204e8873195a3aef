/*
 * Turns the service's JSON report of a night into plain values and prepares some of them for
 * display. InformeNoche::de does all the reading through the small readers below, which put 0 or
 * an empty text where a value cannot be read. The other methods work only on the filled fields, or
 * on the text they are given, and change nothing.
 */
#include "venues/informenoche.h"

#include "base/json.h"

#include <QJsonArray>
#include <QtNumeric>

#include <algorithm>

namespace {

qint64 cuentaInforme(const QJsonValue& v)
{
    return entero(v).value_or(0);
}

// A number as it comes; else a whole number as counts are read; else 0.
double montoInforme(const QJsonValue& v)
{
    if (const auto n = json::numero(v))
        return *n;
    return static_cast<double>(entero(v).value_or(0));
}

QString textoInforme(const QJsonValue& v)
{
    return json::texto(v).value_or(QString());
}

InformeNoche::Aparte aparteInforme(const QJsonValue& v)
{
    // Anything but an object turns into an empty one here, so a missing record reads as 0 tips and
    // 0 money.
    const QJsonObject o = v.toObject();
    return {cuentaInforme(o.value(QLatin1String("n"))), montoInforme(o.value(QLatin1String("monto")))};
}

} // namespace

InformeNoche InformeNoche::de(const QJsonObject& inf)
{
    InformeNoche r;
    r.noche = textoInforme(inf.value(QLatin1String("noche")));
    r.nocheTexto = textoInforme(inf.value(QLatin1String("noche_texto")));
    r.personas = cuentaInforme(inf.value(QLatin1String("personas")));
    r.peticiones = cuentaInforme(inf.value(QLatin1String("peticiones")));
    const QJsonValue karaokes = inf.value(QLatin1String("karaokes"));
    // Counted on the raw array, before json::objetos decides what can be listed, so the count does
    // not depend on the entries being readable.
    r.karaokesCantados = karaokes.isArray() ? karaokes.toArray().size() : 0;
    r.repiten = entero(inf.value(QLatin1String("repiten")));
    if (inf.contains(QLatin1String("propinas")))
        r.propinas = montoInforme(inf.value(QLatin1String("propinas")));
    r.pendientes = aparteInforme(inf.value(QLatin1String("propinas_pendientes")));
    r.descartadas = aparteInforme(inf.value(QLatin1String("propinas_descartadas")));
    for (const QJsonObject& o : json::objetos(inf.value(QLatin1String("top"))))
        r.top.append({textoInforme(o.value(QLatin1String("cancion"))), cuentaInforme(o.value(QLatin1String("veces")))});
    for (const QJsonObject& o : json::objetos(karaokes)) {
        r.karaokes.append({textoInforme(o.value(QLatin1String("nombre"))), textoInforme(o.value(QLatin1String("cancion"))),
                           textoInforme(o.value(QLatin1String("hora")))});
    }
    for (const QJsonObject& o : json::objetos(inf.value(QLatin1String("horas"))))
        r.horas.append({textoInforme(o.value(QLatin1String("texto"))), cuentaInforme(o.value(QLatin1String("n")))});
    return r;
}

// Two counts overflow only when they share a sign, so the sign of the pending one tells which way
// the sum went. Without overflow a negative count offsets the other: 2 and -2 add up to 0.
bool InformeNoche::hayAparte() const
{
    qint64 suma = 0;
    // Counts come from outside: a sum past 64 bits is plainly more than one.
    if (qAddOverflow(pendientes.n, descartadas.n, &suma))
        return pendientes.n > 0;
    return suma >= 1;
}

QList<double> InformeNoche::anchos(double largo) const
{
    qint64 mayor = 0;
    for (const Hora& h : horas)
        mayor = std::max(mayor, h.n);
    // The divisor is at least 1, so nights without counts do not divide by zero. With counts 2 and
    // 4 and a width of 260, the bars are 130 and 260.
    const double m = mayor < 1 ? 1.0 : static_cast<double>(mayor);
    QList<double> r;
    r.reserve(horas.size());
    // A negative count draws nothing rather than a bar of negative width.
    for (const Hora& h : horas)
        r.append(std::max(0.0, static_cast<double>(h.n) / m * largo));
    return r;
}

QString InformeNoche::capitalizado(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    // Only a blank starts a new word: "rock-pop EN vivo" gives "Rock-pop En Vivo".
    bool inicio = true;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isSpace()) {
            r.append(c);
            inicio = true;
            continue;
        }
        // One letter may be two UTF-16 units.
        const qsizetype largo = c.isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QString letra = texto.mid(i, largo);
        r.append(inicio ? letra.toUpper() : letra.toLower());
        inicio = false;
        // Skips the second unit of a pair; the loop's own step covers the first.
        i += largo - 1;
    }
    return r;
}
