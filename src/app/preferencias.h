#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

// One settings key: its name in the settings file, the type of its value, and the value it has
// while nothing (readable) is stored.
template <class T>
struct Clave
{
    const char* nombre;
    T porDefecto;
};

// Stored values as the settings file gives them back: once written to disk a number or a boolean
// comes back as text. Nothing for a value of another kind or out of range.
namespace leerAjuste {
std::optional<bool> booleano(const QVariant& v);
std::optional<qint64> entero(const QVariant& v);
std::optional<double> numero(const QVariant& v);
std::optional<QString> texto(const QVariant& v);
std::optional<QStringList> lista(const QVariant& v);
std::optional<QVariantMap> mapa(const QVariant& v);
} // namespace leerAjuste

// The signal of one settings key.
class CambioPreferencia : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // The key's stored value changed (written with another value, or removed).
    void cambio();
};

// The settings store: every key, with its type and default, is declared once (in the keys list
// beside this class); every read is tolerant of what the file holds; every change is announced
// by the key's own signal, so open screens follow a change made anywhere at once.
class Preferencias : public QObject
{
    Q_OBJECT
public:
    static Preferencias& shared();
    explicit Preferencias(QObject* parent = nullptr);
    ~Preferencias() override;

    template <class T>
    T valor(const Clave<T>& clave) const
    {
        return guardado(clave).value_or(clave.porDefecto);
    }
    // The stored value, when there is a readable one.
    template <class T>
    std::optional<T> guardado(const Clave<T>& clave) const
    {
        return convertir<T>(crudo(clave.nombre));
    }
    // Announced only when the value read back differs from the one written.
    template <class T>
    void fijar(const Clave<T>& clave, const T& valor)
    {
        const bool cambia = guardado(clave) != std::optional<T>(valor);
        escribir(clave.nombre, QVariant::fromValue(valor), cambia);
    }
    template <class T>
    void quitar(const Clave<T>& clave)
    {
        borrar(clave.nombre);
    }
    template <class T>
    bool contiene(const Clave<T>& clave) const
    {
        return crudo(clave.nombre).isValid();
    }
    template <class T>
    CambioPreferencia& cambios(const Clave<T>& clave)
    {
        return senal(clave.nombre);
    }

Q_SIGNALS:
    // Any key changed.
    void cambiada(const QString& nombre);

private:
    template <class T>
    static std::optional<T> convertir(const QVariant& v);

    QVariant crudo(const char* nombre) const;
    void escribir(const char* nombre, const QVariant& valor, bool avisando);
    void borrar(const char* nombre);
    void avisar(const char* nombre);
    CambioPreferencia& senal(const char* nombre);

    std::map<std::string, std::unique_ptr<CambioPreferencia>> m_senales;
};

template <>
inline std::optional<bool> Preferencias::convertir<bool>(const QVariant& v)
{
    return leerAjuste::booleano(v);
}
template <>
inline std::optional<int> Preferencias::convertir<int>(const QVariant& v)
{
    const auto n = leerAjuste::entero(v);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*n);
}
template <>
inline std::optional<qint64> Preferencias::convertir<qint64>(const QVariant& v)
{
    return leerAjuste::entero(v);
}
template <>
inline std::optional<double> Preferencias::convertir<double>(const QVariant& v)
{
    return leerAjuste::numero(v);
}
template <>
inline std::optional<QString> Preferencias::convertir<QString>(const QVariant& v)
{
    return leerAjuste::texto(v);
}
template <>
inline std::optional<QStringList> Preferencias::convertir<QStringList>(const QVariant& v)
{
    return leerAjuste::lista(v);
}
template <>
inline std::optional<QVariantMap> Preferencias::convertir<QVariantMap>(const QVariant& v)
{
    return leerAjuste::mapa(v);
}
