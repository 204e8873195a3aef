#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

// Reading JSON the program did not write itself (the service, the engine, the plugins, files on
// disk): a value of the wrong kind gives nothing, never a made-up default. Numbers are checked for
// range before any cast, so no input can make a conversion undefined.
namespace json {

// Texts are cut where they are read, with a line in the log: no screen shows more, and a hostile
// file or answer cannot make every later step slow. Names and titles are cut shorter.
inline constexpr qsizetype kLargoTexto = 64 * 1024;
inline constexpr qsizetype kLargoTitulo = 1000;

// A text, cut to kLargoTexto characters.
std::optional<QString> texto(const QJsonValue& v);
// A text cut to `largo` characters (never inside a surrogate pair).
std::optional<QString> textoHasta(const QJsonValue& v, qsizetype largo);
// A name or title: a text cut to kLargoTitulo.
inline std::optional<QString> titulo(const QJsonValue& v) { return textoHasta(v, kLargoTitulo); }
std::optional<bool> booleano(const QJsonValue& v);
// A finite JSON number.
std::optional<double> numero(const QJsonValue& v);
// A JSON number that is a whole number within 64 bits: 120 and 120.0, not 120.5, "120" or 1e300.
std::optional<qint64> enteroEstricto(const QJsonValue& v);

// The same within the range of a narrower type (int for decks, counts of the plugins).
template <typename T>
std::optional<T> enteroEstrictoEn(const QJsonValue& v)
{
    const auto n = enteroEstricto(v);
    if (!n || *n < std::numeric_limits<T>::min() || *n > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(*n);
}

// The service's strict flags: a JSON boolean, or the JSON number 0 or 1; nothing for any other value
// (the text "1" included).
std::optional<bool> bandera(const QJsonValue& v);
// A finite JSON number, or a text that is wholly such a number written with "." as its point ("7.5",
// "-2", "1e3"); nothing for " 7.5", "7,5", "inf" or a number past the range of a double.
std::optional<double> numeroOTexto(const QJsonValue& v);

// A scalar's ordinary description: a text itself, a whole number in digits (123, never "123.0"),
// any other number in its shortest form, true "1" and false "0"; nothing for null, lists and objects.
std::optional<QString> descripcion(const QJsonValue& v);
// The value as a list of objects; empty when it is no list or any of its items is not an object.
QList<QJsonObject> objetos(const QJsonValue& v);
// The value as a list of texts; empty when it is no list or any of its items is not a text.
QStringList textos(const QJsonValue& v);

// The field `clave` of `o`, read as above (missing gives nothing).
template <typename C> std::optional<QString> texto(const QJsonObject& o, const C& clave) { return texto(o.value(clave)); }
template <typename C> std::optional<bool> booleano(const QJsonObject& o, const C& clave) { return booleano(o.value(clave)); }
template <typename C> std::optional<double> numero(const QJsonObject& o, const C& clave) { return numero(o.value(clave)); }
template <typename C> std::optional<qint64> enteroEstricto(const QJsonObject& o, const C& clave) { return enteroEstricto(o.value(clave)); }

// Reads one object's fields by the strict rule: a required key missing, or any value of the wrong
// kind, marks the whole object unreadable (ok() turns false); an optional key may be missing or null.
class Lector
{
public:
    explicit Lector(const QJsonObject& objeto) : m_o(objeto) {}

    bool ok() const { return m_ok; }
    void fallar() { m_ok = false; }

    QString texto(QLatin1String clave) { return requerido(clave, comoTexto, QString()); }
    // A name or title, cut shorter.
    QString titulo(QLatin1String clave) { return requerido(clave, &json::titulo, QString()); }
    bool booleano(QLatin1String clave) { return requerido(clave, comoBooleano, false); }
    double numero(QLatin1String clave) { return requerido(clave, comoNumero, 0.0); }
    template <typename T = qint64>
    T entero(QLatin1String clave)
    {
        return requerido(clave, &json::enteroEstrictoEn<T>, T(0));
    }

    std::optional<QString> textoOpcional(QLatin1String clave) { return opcional(clave, comoTexto); }
    std::optional<bool> booleanoOpcional(QLatin1String clave) { return opcional(clave, comoBooleano); }
    std::optional<double> numeroOpcional(QLatin1String clave) { return opcional(clave, comoNumero); }
    std::optional<qint64> enteroOpcional(QLatin1String clave)
    {
        return opcional(clave, &json::enteroEstrictoEn<qint64>);
    }

    // The readers above as plain functions, for lists and maps of values.
    static std::optional<QString> comoTexto(const QJsonValue& v) { return json::texto(v); }
    static std::optional<bool> comoBooleano(const QJsonValue& v) { return json::booleano(v); }
    static std::optional<double> comoNumero(const QJsonValue& v) { return json::numero(v); }

    // An optional value read by `leer`, which gives nothing for a value it refuses.
    template <typename C>
    auto opcional(QLatin1String clave, C leer) -> decltype(leer(QJsonValue()))
    {
        const QJsonValue v = m_o.value(clave);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        auto r = leer(v);
        if (!r)
            m_ok = false;
        return r;
    }

private:
    template <typename T, typename C>
    T requerido(QLatin1String clave, C leer, T vacio)
    {
        auto r = leer(m_o.value(clave));
        if (!r) {
            m_ok = false;
            return vacio;
        }
        return std::move(*r);
    }

    const QJsonObject& m_o;
    bool m_ok = true;
};

} // namespace json

// A loosely typed JSON value to a whole number: integers unchanged, plain base-10 texts with an
// optional sign, finite numbers within 64 bits truncated toward zero; anything else gives nothing.
std::optional<qint64> entero(const QJsonValue& valor);
