#pragma once

#include "app/accesoadmin.h"
#include "app/avisos.h"
#include "app/comandos.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/informacion.h"
#include "app/navegacion.h"
#include "app/preferencias.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "base/programa.h"

#include <QJsonObject>
#include <QUrl>

namespace prueba {
// Every address of the program that still leads off this machine (the service, covers, charts,
// thumbnails, music pages) leads to a closed port here instead: a test that forgets to point one at
// its fake fails at once rather than reaching the internet. Addresses already on this machine stay.
// Named "localhost", so no fake on 127.0.0.1 is taken for the service's host.
inline bool cerrarAfuera()
{
    QJsonObject info = informacion::datos();
    for (auto it = info.begin(); it != info.end(); ++it) {
        const QUrl url(it.value().toString());
        if (it.key().startsWith(QLatin1String("VRLN")) && url.scheme().startsWith(QLatin1String("http"))
            && url.host() != QLatin1String("127.0.0.1") && url.host() != QLatin1String("localhost"))
            it.value() = QStringLiteral("http://localhost:9");
    }
    informacion::sustituir(info);
    return true;
}
} // namespace prueba

// A program context holding the core a test's models and screens reach through shared(): the
// settings store, the notes, the language (Spanish, as the test process's system is), a network state nobody watches (online), the selection,
// the published state of later parts, the staff flag, navigation and the menu commands (their neighbours empty). Make one in init() (after the temporary home) and drop it in
// cleanup(), so nothing one test function builds survives into the next.
struct NucleoPrueba
{
    bool afueraCerrado = prueba::cerrarAfuera();

    Programa programa;
    Preferencias& preferencias = programa.crear<Preferencias>();
    Avisos& avisos = programa.crear<Avisos>();
    Idioma& idioma = programa.crear<Idioma>();
    Red& red = programa.crear<Red>(false);
    Seleccion& seleccion = programa.crear<Seleccion>();
    EstadoVecinos& estado = programa.crear<EstadoVecinos>();
    // Down: a test that opens a staff section raises it.
    AccesoAdmin& acceso = programa.crear<AccesoAdmin>();
    Navegacion& nav = programa.crear<Navegacion>(avisos, acceso);
    Comandos& comandos = programa.crear<Comandos>();
};
