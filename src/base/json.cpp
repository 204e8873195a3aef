#include "json.h"

#include "anotar.h"

#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>
#include <QVariant>

#include <atomic>
#include <cmath>

namespace {

// 2^63: the first double past qint64's range on either side (-2^63 itself is in range).
constexpr double kLimite = 9223372036854775808.0;

// A JSON number within 64 bits, truncated toward zero; integers Qt kept as such come back exact.
std::optional<qint64> truncado(const QJsonValue& v, bool soloEnteros)
{
    if (!v.isDouble())
        return std::nullopt;
    const QVariant var = v.toVariant();
    if (var.typeId() == QMetaType::LongLong)
        return var.toLongLong();
    const double d = v.toDouble();
    if (!std::isfinite(d) || d < -kLimite || d >= kLimite)
        return std::nullopt;
    if (soloEnteros && std::trunc(d) != d)
        return std::nullopt;
    return static_cast<qint64>(d);
}

} // namespace

namespace json {

std::optional<QString> texto(const QJsonValue& v)
{
    return textoHasta(v, kLargoTexto);
}

std::optional<QString> textoHasta(const QJsonValue& v, qsizetype largo)
{
    if (!v.isString())
        return std::nullopt;
    QString t = v.toString();
    if (t.size() <= largo)
        return t;
    // A few lines tell the log what happened; a file of a million such texts would flood it.
    static std::atomic_int cortados{0};
    if (cortados.fetch_add(1, std::memory_order_relaxed) < 10)
        anotar(QStringLiteral("Texto de %1 caracteres cortado a %2").arg(t.size()).arg(largo));
    if (largo > 0 && t.at(largo - 1).isHighSurrogate())
        --largo;
    t.truncate(largo);
    return t;
}

std::optional<bool> booleano(const QJsonValue& v)
{
    return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

std::optional<double> numero(const QJsonValue& v)
{
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return std::nullopt;
    return v.toDouble();
}

std::optional<qint64> enteroEstricto(const QJsonValue& v)
{
    return truncado(v, true);
}

std::optional<bool> bandera(const QJsonValue& v)
{
    if (v.isBool())
        return v.toBool();
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d == 0)
        return false;
    if (d == 1)
        return true;
    return std::nullopt;
}

std::optional<double> numeroOTexto(const QJsonValue& v)
{
    if (!v.isString())
        return numero(v);
    // Digits, one optional point and an exponent only: the reader below would also take spaces,
    // "inf" and "nan".
    static const QRegularExpression patron(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString s = v.toString();
    if (!patron.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    // QString::toDouble reads the C locale's way whatever the user's locale is.
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<QString> descripcion(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double:
        if (const auto n = enteroEstricto(v))
            return QString::number(*n);
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return std::nullopt;
    }
}

QList<QJsonObject> objetos(const QJsonValue& v)
{
    QList<QJsonObject> r;
    if (!v.isArray())
        return r;
    const QJsonArray lista = v.toArray();
    r.reserve(lista.size());
    for (const QJsonValue& e : lista) {
        // A list with anything else in it is not the list the peer sends.
        if (!e.isObject())
            return {};
        r.append(e.toObject());
    }
    return r;
}

QStringList textos(const QJsonValue& v)
{
    QStringList r;
    if (!v.isArray())
        return r;
    const QJsonArray lista = v.toArray();
    r.reserve(lista.size());
    for (const QJsonValue& e : lista) {
        if (!e.isString())
            return {};
        r.append(e.toString());
    }
    return r;
}

} // namespace json

std::optional<qint64> entero(const QJsonValue& valor)
{
    if (valor.isString()) {
        static const QRegularExpression patron(QStringLiteral("^[+-]?[0-9]+$"));
        const QString s = valor.toString();
        if (!patron.match(s).hasMatch())
            return std::nullopt;
        bool ok = false;
        const qint64 n = (s.startsWith(u'+') ? s.mid(1) : s).toLongLong(&ok, 10);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    return truncado(valor, false);
}
