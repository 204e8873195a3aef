/*
 * Reads the request page's settings and the night's schedule from the service's JSON, writes the
 * settings back, and words durations and amounts. For settings, a default-built object supplies
 * the fallbacks, so a default is changed in the struct and not here. The schedule has its own
 * readers, where an unreadable value means off, zero or absent. Each settings key is spelled once
 * in fromJson and once in json(); if the two differ, that setting falls back to its default after
 * a round trip.
 */
#include "configpeticiones.h"

#include "app/idioma.h"
#include "base/json.h"
#include "requests/fecha.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

QString textoConfig(const QJsonObject& o, QLatin1String clave, const QString& porDefecto)
{
    return json::texto(o.value(clave)).value_or(porDefecto);
}

// A flag as the settings carry it: a boolean, or a whole number (non-zero is on); anything else
// leaves the default.
bool banderaConfig(const QJsonObject& o, QLatin1String clave, bool porDefecto)
{
    const QJsonValue v = o.value(clave);
    // The boolean is tried first and the number second; as only zero is off, -1 turns the flag on.
    if (const auto b = json::booleano(v))
        return *b;
    if (const auto n = entero(v))
        return *n != 0;
    return porDefecto;
}

double numeroConfig(const QJsonObject& o, QLatin1String clave, double porDefecto)
{
    return json::numeroOTexto(o.value(clave)).value_or(porDefecto);
}

// Cut toward zero and held inside 64 bits: a huge value must not make the conversion undefined.
qint64 minutosEnteros(double d)
{
    // As a double this literal rounds up to 2^63, one past the largest qint64. That is why the
    // test is >= and not >: a value equal to the limit would not fit either.
    constexpr double kLimite = 9223372036854775807.0;
    if (d >= kLimite)
        return std::numeric_limits<qint64>::max();
    if (d <= -kLimite)
        return std::numeric_limits<qint64>::min();
    // 29.9 gives 29 and -1.5 gives -1.
    return static_cast<qint64>(std::trunc(d));
}

// A plain function because std::isfinite is overloaded and cannot be handed to std::all_of by name
// alone.
bool numeroFinito(double d)
{
    return std::isfinite(d);
}

// A strict flag of the schedule: off unless the service says true (or 1).
bool banderaHorario(const QJsonObject& o, QLatin1String clave)
{
    return json::bandera(o.value(clave)).value_or(false);
}

std::optional<QDateTime> fechaHorario(const QJsonObject& o, QLatin1String clave)
{
    const auto n = entero(o.value(clave));
    // Zero and negative numbers mean that no time is set, so they do not show up as a date in 1970
    // or earlier.
    if (!n || *n <= 0)
        return std::nullopt;
    return fechaDeSegundos(*n);
}

} // namespace

QList<double> ConfigPeticiones::montosPorDefecto()
{
    return {5, 10, 20};
}

ConfigPeticiones ConfigPeticiones::fromJson(const QJsonObject& o)
{
    // Never changed: it only lends its member defaults to the reads below.
    const ConfigPeticiones d;
    ConfigPeticiones c;
    c.bienvenida = textoConfig(o, QLatin1String("bienvenida"), d.bienvenida);
    c.musica = banderaConfig(o, QLatin1String("musica"), d.musica);
    c.karaoke = banderaConfig(o, QLatin1String("karaoke"), d.karaoke);
    c.propinas = banderaConfig(o, QLatin1String("propinas"), d.propinas);
    c.paypal = textoConfig(o, QLatin1String("paypal"), d.paypal);
    c.ath = textoConfig(o, QLatin1String("ath"), d.ath);
    c.avisarATH = banderaConfig(o, QLatin1String("avisar_ath"), d.avisarATH);
    if (const QJsonValue v = o.value(QLatin1String("montos")); v.isArray()) {
        // Unreadable entries are dropped before the count. Four entries with one unreadable still
        // pass as three, while three with one unreadable leave two and the defaults stay.
        QList<double> montos;
        for (const QJsonValue& e : v.toArray()) {
            if (const auto n = json::numeroOTexto(e))
                montos.append(*n);
        }
        // Exactly the three buttons of the page, or the default three.
        if (montos.size() == 3)
            c.montos = montos;
    }
    c.otroMonto = banderaConfig(o, QLatin1String("otro_monto"), d.otroMonto);
    c.propinaModo = textoConfig(o, QLatin1String("propina_modo"), d.propinaModo);
    c.propinaMin = numeroConfig(o, QLatin1String("propina_min"), d.propinaMin);
    // No else is needed: when the value is unreadable, c still holds the default from its
    // construction.
    if (const auto n = json::numeroOTexto(o.value(QLatin1String("ath_minutos"))))
        c.athMinutos = minutosEnteros(*n);
    c.termina = textoConfig(o, QLatin1String("termina"), d.termina);
    c.empieza = textoConfig(o, QLatin1String("empieza"), d.empieza);
    c.promKaraoke = numeroConfig(o, QLatin1String("prom_karaoke"), d.promKaraoke);
    c.promMusica = numeroConfig(o, QLatin1String("prom_musica"), d.promMusica);
    c.margen = numeroConfig(o, QLatin1String("margen"), d.margen);
    c.musicaLlena = banderaConfig(o, QLatin1String("musica_llena"), d.musicaLlena);
    c.color = textoConfig(o, QLatin1String("color"), d.color);
    // Taken whole or not at all. One value that is not text stops the loop and discards the map
    // built so far, so the default is never mixed with part of what was received.
    if (const QJsonValue v = o.value(QLatin1String("relleno")); v.isObject()) {
        const QJsonObject r = v.toObject();
        QMap<QString, QString> relleno;
        bool todoTexto = true;
        for (auto it = r.begin(); it != r.end() && todoTexto; ++it) {
            todoTexto = it.value().isString();
            relleno.insert(it.key(), it.value().toString());
        }
        if (todoTexto)
            c.relleno = relleno;
    }
    return c;
}

QString ConfigPeticiones::json() const
{
    // JSON cannot carry an infinite or undefined amount (Qt would write null).
    if (!std::all_of(montos.begin(), montos.end(), numeroFinito))
        return QStringLiteral("{}");
    // These are the single double fields; athMinutos is an integer and cannot be infinite. A new
    // double field has to join this list, or a non-finite value in it would go out as null.
    for (double d : {propinaMin, promKaraoke, promMusica, margen}) {
        if (!numeroFinito(d))
            return QStringLiteral("{}");
    }
    QJsonArray m;
    for (double monto : montos)
        m.append(monto);
    QJsonObject r;
    for (auto it = relleno.begin(); it != relleno.end(); ++it)
        r.insert(it.key(), it.value());
    const QJsonObject o{
        {QStringLiteral("bienvenida"), bienvenida},   {QStringLiteral("musica"), musica},
        {QStringLiteral("karaoke"), karaoke},         {QStringLiteral("propinas"), propinas},
        {QStringLiteral("paypal"), paypal},           {QStringLiteral("ath"), ath},
        {QStringLiteral("avisar_ath"), avisarATH},    {QStringLiteral("montos"), m},
        {QStringLiteral("otro_monto"), otroMonto},    {QStringLiteral("propina_modo"), propinaModo},
        {QStringLiteral("propina_min"), propinaMin},  {QStringLiteral("ath_minutos"), athMinutos},
        {QStringLiteral("termina"), termina},         {QStringLiteral("empieza"), empieza},
        {QStringLiteral("prom_karaoke"), promKaraoke}, {QStringLiteral("prom_musica"), promMusica},
        {QStringLiteral("margen"), margen},           {QStringLiteral("musica_llena"), musicaLlena},
        {QStringLiteral("color"), color},             {QStringLiteral("relleno"), r},
    };
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

bool ConfigPeticiones::hayPropinas() const
{
    // Not trimmed: a channel of spaces still counts, as on the service.
    return propinas && (!paypal.isEmpty() || !ath.isEmpty());
}

HorarioNoche HorarioNoche::fromJson(const QJsonObject& o)
{
    // This cannot fail: an empty object gives a schedule with no times, no flags and zero counts.
    HorarioNoche h;
    h.filaSeg = entero(o.value(QLatin1String("fila_seg"))).value_or(0);
    h.fin = fechaHorario(o, QLatin1String("fin_ts"));
    h.cierre = fechaHorario(o, QLatin1String("cierre_ts"));
    h.empieza = fechaHorario(o, QLatin1String("empieza_ts"));
    h.llena = banderaHorario(o, QLatin1String("llena"));
    h.ultimos = banderaHorario(o, QLatin1String("ultimos"));
    h.forzar = json::texto(o.value(QLatin1String("forzar"))).value_or(QString());
    h.musicaLlena = banderaHorario(o, QLatin1String("musica_llena"));
    h.cerrada = banderaHorario(o, QLatin1String("cerrada"));
    h.noCantaran = entero(o.value(QLatin1String("no_cantaran"))).value_or(0);
    h.noCantaranNombres = json::textos(o.value(QLatin1String("no_cantaran_nombres")));
    return h;
}

QString HorarioNoche::filaTexto() const
{
    // Whole minutes, halves away from zero.
    const qint64 m = std::llround(static_cast<double>(filaSeg) / 60.0);
    // Tests the rounded minutes, not the seconds: 3570 s is 59.5 min, rounds to 60 and reads "1 h
    // 0 min", never "60 min".
    if (m < 60)
        return L("%lld min", m);
    // 7500 s is 125 min, hence 2 h 5 min.
    return L("%lld h %lld min", m / 60, m % 60);
}

bool HorarioNoche::sePasa() const
{
    // Both times must be known, and ending exactly at closing time does not count as running over.
    return fin && cierre && *fin > *cierre;
}

QString numeroCorto(double monto)
{
    // Settled before the conversion, so that a NaN's sign bit cannot reach the text.
    if (std::isnan(monto))
        return QStringLiteral("nan");
    if (std::isinf(monto))
        return monto > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // "-0" is no negative amount.
    if (monto == 0)
        return QStringLiteral("0");
    // Wide enough for any finite double in fixed notation. to_chars rounds as printf's "%.2f" does and
    // never uses the locale's decimal comma.
    char texto[400];
    // Wholeness is judged on the amount itself, before it is rounded to two decimals: 5 gives "5",
    // 12.5 gives "12.50", and 4.999 is not whole, so it gives "5.00".
    const bool entera = std::round(monto) == monto;
    const auto r = std::to_chars(texto, texto + sizeof texto, monto, std::chars_format::fixed, entera ? 0 : 2);
    if (r.ec != std::errc())
        return QStringLiteral("nan");
    // to_chars writes no terminating zero, so the length has to come from the end pointer.
    return QString::fromLatin1(texto, r.ptr - texto);
}
