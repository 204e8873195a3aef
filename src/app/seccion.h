#pragma once

#include <QString>

#include <variant>

// The main window's sections, some of which carry a value. The values of the sections that belong
// to later parts of the program (a browse filter, a pool folder, a staff screen) join the variant as
// those parts arrive; until then they are named by text.
struct Seccion
{
    enum class Caso {
        set,
        djPerfil,
        djPlaylist,
        miPlaylist,
        filtro,
        carpeta,
        admin,
        adminDJ,
        meGusta,
        areaDJs,
        miVirtualDJ,
        explorar,
        inicio,
        anuncios,
        karaoke,
        flyers,
        crm,
        clasificados,
        buscar,
        historial,
        peticiones,
        descargas,
    };
    static constexpr int kCasos = 22;

    Caso caso = Caso::inicio;
    std::variant<std::monostate, QString, qint64> valor;

    static Seccion de(Caso caso) { return Seccion{caso, {}}; }
    static Seccion set(const QString& id) { return Seccion{Caso::set, id}; }

    friend bool operator==(const Seccion&, const Seccion&) = default;
};
