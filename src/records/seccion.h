#pragma once

#include <QMap>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

// A browse filter of the pool: field and value pairs and a display name. Two filters with the same
// pairs and different names are different values, but share their key.
struct Filtro
{
    QMap<QString, QString> campos;
    QString nombre;

    Filtro() = default;
    Filtro(QMap<QString, QString> campos, QString nombre) : campos(std::move(campos)), nombre(std::move(nombre)) {}
    // A filter of one pair.
    Filtro(const QString& campo, const QString& valor, QString nombre);

    // The pairs sorted by field as "k=v" joined by "&", without the name. "%", "&" and "=" inside a
    // field or a value are written as %25, %26 and %3D, so that two different filters never share a key.
    QString clave() const;
    // A new filter narrowed further: the pair added (replacing the field's value when it has one)
    // and the name extended with " · " and the label.
    Filtro mas(const QString& campo, const QString& valor, const QString& etiqueta) const;
    friend bool operator==(const Filtro&, const Filtro&) = default;
};

size_t qHash(const Filtro& filtro, size_t semilla = 0);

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
