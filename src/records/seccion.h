#pragma once

#include <QMap>
#include <QString>

#include <optional>
#include <variant>

// A browse filter of the pool: field and value pairs and a display name.
struct Filtro
{
    QMap<QString, QString> campos;
    QString nombre;

    // The pairs sorted as "k=v" joined by "&".
    QString clave() const;
    friend bool operator==(const Filtro&, const Filtro&) = default;
};

// One of the pool's folders or one of the member's crates, as the service lists them.
struct CarpetaPool
{
    QString id;
    QString nombre;
    qint64 cuantos = 0;
    std::optional<QString> dj;
    std::optional<qint64> djId;
    std::optional<QString> djFoto;

    friend bool operator==(const CarpetaPool&, const CarpetaPool&) = default;
};

// The staff console's screens, in order.
enum class PantallaAdmin { resumen, djs, suscriptores, crecimiento, pase, envivo, dinero, subidas, comentarios, anuncios, bitacora };
QString textoPantallaAdmin(PantallaAdmin p);

// The main window's sections, some of which carry a value.
struct Seccion
{
    enum class Caso {
        set,         // QString: a set's id
        djPerfil,    // QString: the DJ's slug, or numeric id as text
        djPlaylist,  // qint64: a member DJ's shared playlist
        miPlaylist,  // QString: one of the member's playlists
        filtro,      // Filtro
        carpeta,     // CarpetaPool
        admin,       // PantallaAdmin
        adminDJ,     // qint64: a member's account id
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
    using Valor = std::variant<std::monostate, QString, qint64, Filtro, CarpetaPool, PantallaAdmin>;

    Caso caso = Caso::inicio;
    Valor valor;

    static Seccion de(Caso caso) { return Seccion{caso, {}}; }
    static Seccion set(const QString& id) { return Seccion{Caso::set, id}; }
    static Seccion djPerfil(const QString& dj) { return Seccion{Caso::djPerfil, dj}; }
    static Seccion djPlaylist(qint64 id) { return Seccion{Caso::djPlaylist, id}; }
    static Seccion miPlaylist(const QString& id) { return Seccion{Caso::miPlaylist, id}; }
    static Seccion filtro(const Filtro& f) { return Seccion{Caso::filtro, f}; }
    static Seccion carpeta(const CarpetaPool& c) { return Seccion{Caso::carpeta, c}; }
    static Seccion admin(PantallaAdmin p) { return Seccion{Caso::admin, p}; }
    static Seccion adminDJ(qint64 id) { return Seccion{Caso::adminDJ, id}; }

    template <typename T>
    const T* como() const
    {
        return std::get_if<T>(&valor);
    }

    friend bool operator==(const Seccion&, const Seccion&) = default;
};
