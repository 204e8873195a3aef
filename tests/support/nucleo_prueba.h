#pragma once

#include "app/avisos.h"
#include "app/comandos.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "app/preferencias.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "base/programa.h"

#include <QSettings>

// A program context holding the core a test's models and screens reach through shared(): the
// settings store, the notes, the language, a network state nobody watches (online), the selection,
// the published state of later parts, navigation and the menu commands (their neighbours empty). Make one in init() (after the temporary home) and drop it in
// cleanup(), so nothing one test function builds survives into the next.
struct NucleoPrueba
{
    // Tests read the program's own Spanish texts, whatever the machine's language, unless a test
    // stored another choice first.
    static QObject* enEspanol()
    {
        if (!QSettings().contains(QStringLiteral("idioma")))
            QSettings().setValue(QStringLiteral("idioma"), QStringLiteral("es"));
        return nullptr;
    }

    Programa programa;
    Preferencias& preferencias = programa.crear<Preferencias>();
    Avisos& avisos = programa.crear<Avisos>();
    Idioma& idioma = programa.crear<Idioma>(enEspanol());
    Red& red = programa.crear<Red>(false);
    Seleccion& seleccion = programa.crear<Seleccion>();
    EstadoVecinos& estado = programa.crear<EstadoVecinos>();
    Navegacion& nav = programa.crear<Navegacion>(avisos);
    Comandos& comandos = programa.crear<Comandos>();
};
