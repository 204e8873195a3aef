#include "admin/ayudasadm.h"

#include "base/json.h"

#include <QByteArray>
#include <QLocale>
#include <QVariant>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace adm {

namespace {

// A finite double as plain decimals: whole numbers digit by digit (1e20 is 100000000000000000000),
// the rest in their shortest round-trip form.
QString numeroPlano(double d)
{
    if (!std::isfinite(d))
        return {};
    if (d == std::trunc(d) && std::fabs(d) < 1e21) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        // "-0" is a zero.
        return QString::fromLatin1(buf) == QLatin1String("-0") ? QStringLiteral("0") : QString::fromLatin1(buf);
    }
    // QString::number ignores the locale, so a Spanish system still writes a point.
    const QString corto = QString::number(d, 'g', QLocale::FloatingPointShortest);
    if (!corto.contains(u'e'))
        return corto;
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

// The design's reading of a money text: the whole text must be one decimal or exponent number.
double leerNumero(const QString& texto)
{
    if (texto.isEmpty())
        return 0;
    for (const QChar c : texto) {
        // strtod would also take spaces, "inf", "nan" and hexadecimal.
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E') || c.unicode() > 127)
            return 0;
    }
    const QByteArray bytes = texto.toLatin1();
    // The C library reads with the process's locale: its decimal point must be the point here.
    QByteArray local = bytes;
    const char* punto = std::localeconv()->decimal_point;
    if (punto && punto[0] && punto[0] != '.')
        local.replace('.', punto[0]);
    char* fin = nullptr;
    const double d = std::strtod(local.constData(), &fin);
    if (fin != local.constData() + local.size() || !std::isfinite(d))
        return 0;
    return d;
}

} // namespace

QString tx(const QJsonValue& valor)
{
    if (valor.isString())
        return valor.toString();
    if (valor.isBool())
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (valor.isDouble()) {
        // Whole numbers the JSON layer holds as integers keep every digit.
        const QVariant v = valor.toVariant();
        if (v.typeId() == QMetaType::LongLong)
            return QString::number(v.toLongLong());
        return numeroPlano(valor.toDouble());
    }
    return {};
}

QString dinero(const QJsonValue& valor)
{
    char buf[64];
    // snprintf, as the design writes it: it rounds 3.125 to "3.12" where Qt gives "3.13".
    std::snprintf(buf, sizeof buf, "$%.2f", leerNumero(tx(valor)));
    QString r = QString::fromLatin1(buf);
    const char* punto = std::localeconv()->decimal_point;
    if (punto && punto[0] && punto[0] != '.')
        r.replace(QChar::fromLatin1(punto[0]), u'.');
    return r;
}

QString corta(const QJsonValue& valor)
{
    return tx(valor).left(16);
}

QList<QJsonObject> filas(const QJsonValue& valor)
{
    return json::objetos(valor);
}

QString estadoTexto(const QString& estado)
{
    if (estado == QLatin1String("pago"))
        return QStringLiteral("🟢 De pago");
    if (estado == QLatin1String("pase"))
        return QStringLiteral("🎁 Pase");
    if (estado == QLatin1String("gratis"))
        return QStringLiteral("Gratis");
    if (estado == QLatin1String("sin nivel"))
        return QStringLiteral("Sin nivel");
    return estado;
}

std::optional<qint64> entero(const QJsonValue& valor)
{
    const QString t = tx(valor);
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negativo = t[i] == u'-';
        ++i;
    }
    if (i == t.size())
        return std::nullopt;
    // Accumulated as a negative number, which reaches the minimum of 64 bits.
    qint64 n = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int d = c - u'0';
        if (n < (std::numeric_limits<qint64>::min() + d) / 10)
            return std::nullopt;
        n = n * 10 - d;
    }
    if (!negativo) {
        if (n == std::numeric_limits<qint64>::min())
            return std::nullopt;
        return -n;
    }
    return n;
}

QJsonObject objeto(const QJsonValue& valor)
{
    return valor.isObject() ? valor.toObject() : QJsonObject();
}

QString oRaya(const QString& texto)
{
    return texto.isEmpty() ? QStringLiteral("—") : texto;
}

QString juntar(const QStringList& partes, const QString& entre)
{
    QStringList hay;
    for (const QString& p : partes) {
        if (!p.trimmed().isEmpty())
            hay << p;
    }
    return hay.join(entre);
}

} // namespace adm
