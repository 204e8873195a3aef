#pragma once

#include "app/informacion.h"
#include "servicio_falso.h"

#include <QJsonObject>
#include <QUrl>

#include <initializer_list>

namespace prueba {

// Points the program's web addresses (the information keys "VRLNServicio", "VRLNMusica"…) at `url`.
inline void apuntar(const QUrl& url, std::initializer_list<const char*> claves = {"VRLNServicio"})
{
    QJsonObject info = informacion::datos();
    for (const char* clave : claves)
        info.insert(QString::fromLatin1(clave), url.toString());
    informacion::sustituir(info);
}

// Starts the fake service and points those addresses at it, with no test token standing in for a
// session; false when it could not listen.
inline bool arrancarServicio(ServicioFalso& servicio, std::initializer_list<const char*> claves = {"VRLNServicio"})
{
    if (!servicio.escuchar())
        return false;
    qunsetenv("VRLN_TOKEN_PRUEBA");
    apuntar(servicio.url(), claves);
    return true;
}

} // namespace prueba
