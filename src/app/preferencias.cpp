/*
 * Converts what QSettings gives back into typed values, and writes, removes and announces settings
 * keys. The header's templates pass the raw value to one of the readers here, where an empty
 * result means unreadable and lets the key's default stand. Changes are stored first and announced
 * afterwards, so a listener that reads the key again finds the new state.
 */
#include "app/preferencias.h"

#include "base/programa.h"
#include "base/valores.h"

#include <QSettings>

#include <cmath>

namespace leerAjuste {

std::optional<bool> booleano(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // What a stored boolean or a 0/1 becomes on disk also counts; any other text does not.
    if (esNumero(v)) {
        // A stored 2 or 0.5 is neither state, so it yields nothing instead of counting as true.
        const double d = v.toDouble();
        if (d == 0 || d == 1)
            return d == 1;
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        if (t == QStringLiteral("true") || t == QStringLiteral("1"))
            return true;
        if (t == QStringLiteral("false") || t == QStringLiteral("0"))
            return false;
    }
    return std::nullopt;
}

// 3.0 gives 3, while 3.5 and NaN fail the trunc comparison. The limit of 9.0e15 lies below 2^53,
// where a double still holds whole numbers exactly.
std::optional<qint64> entero(const QVariant& v)
{
    const std::optional<double> d = numeroGuardado(v);
    // Checked before the cast: a value outside the range has no defined conversion.
    if (!d || *d != std::trunc(*d) || *d < -9.0e15 || *d > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(*d);
}

std::optional<double> numero(const QVariant& v)
{
    return numeroGuardado(v);
}

std::optional<QString> texto(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString || esNumero(v))
        return v.toString();
    return std::nullopt;
}

std::optional<QStringList> lista(const QVariant& v)
{
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    // One element comes back from the file as plain text.
    if (v.typeId() == QMetaType::QString)
        return QStringList{v.toString()};
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList l;
        for (const QVariant& e : v.toList()) {
            // One element that is not text rejects the whole list; none is dropped silently.
            if (e.typeId() != QMetaType::QString)
                return std::nullopt;
            l << e.toString();
        }
        return l;
    }
    return std::nullopt;
}

std::optional<QVariantMap> mapa(const QVariant& v)
{
    if (v.typeId() == QMetaType::QVariantMap)
        return v.toMap();
    return std::nullopt;
}

} // namespace leerAjuste

Preferencias& Preferencias::shared()
{
    return Programa::de<Preferencias>();
}

Preferencias::Preferencias(QObject* parent) : QObject(parent) {}

Preferencias::~Preferencias() = default;

QVariant Preferencias::crudo(const char* nombre) const
{
    // Built without arguments, QSettings takes its location from the application and organization
    // names, which must be set beforehand.
    return QSettings().value(QLatin1String(nombre));
}

void Preferencias::escribir(const char* nombre, const QVariant& valor, bool avisando)
{
    QSettings().setValue(QLatin1String(nombre), valor);
    if (avisando)
        avisar(nombre);
}

void Preferencias::borrar(const char* nombre)
{
    QSettings ajustes;
    const QString clave = QLatin1String(nombre);
    // Removing an absent key announces nothing.
    if (!ajustes.contains(clave))
        return;
    ajustes.remove(clave);
    avisar(nombre);
}

void Preferencias::avisar(const char* nombre)
{
    // Looked up with find, so announcing a key nobody asked to follow creates no signal object.
    const auto it = m_senales.find(nombre);
    if (it != m_senales.end())
        Q_EMIT it->second->cambio();
    Q_EMIT cambiada(QLatin1String(nombre));
}

CambioPreferencia& Preferencias::senal(const char* nombre)
{
    // Keyed by the text, not the pointer, so equal names share one object; its address stays put
    // as the map grows.
    std::unique_ptr<CambioPreferencia>& s = m_senales[nombre];
    if (!s)
        s = std::make_unique<CambioPreferencia>();
    return *s;
}
