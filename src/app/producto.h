#pragma once

#include "records/seccion.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One edition of the program: the full application ("vireluna") or the Ostrial edition built around
// the set builder ("ostrial"). Chosen when the program is packaged, never by the user.
struct Edicion
{
    QString actual;
    bool esOstrial = false;
    QString nombre;

    Seccion inicio() const;
    bool permitida(const std::optional<Seccion>& seccion) const;

    static Edicion desde(const QJsonObject& informacion);
};

// The edition of this process, read once from the embedded information.
namespace Producto {
const Edicion& edicion();
inline QString actual() { return edicion().actual; }
inline bool esOstrial() { return edicion().esOstrial; }
inline QString nombre() { return edicion().nombre; }
inline Seccion inicio() { return edicion().inicio(); }
inline bool permitida(const std::optional<Seccion>& s) { return edicion().permitida(s); }
} // namespace Producto
