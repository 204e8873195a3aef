/*
 * Turns the service's replies into the list of saved filters, and changes that list only through
 * the service. Loading, saving and removing hand their reply to leer(), which decides whether the
 * list is replaced, emptied or kept; nothing is added or removed locally, so after a save the list
 * is what the reply holds. setLista() alone stores it and signals the change.
 */
#include "home/favoritosexplorar.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "base/json.h"
#include "base/programa.h"

#include <QHashFunctions>
#include <QJsonDocument>
#include <QPointer>

FavoritosExplorar& FavoritosExplorar::shared()
{
    return Programa::de<FavoritosExplorar>();
}

FavoritosExplorar::FavoritosExplorar(Cuenta& cuenta, Avisos& avisos, QObject* parent)
    : QObject(parent), m_cuenta(cuenta), m_avisos(avisos)
{
}

QList<FavoritosExplorar::Fav> FavoritosExplorar::favoritosDe(const QJsonObject& respuesta)
{
    QList<Fav> lista;
    for (const QJsonObject& o : json::objetos(respuesta.value(QStringLiteral("favoritos")))) {
        const auto id = json::texto(o, QStringLiteral("id"));
        const QJsonValue filtro = o.value(QStringLiteral("filtro"));
        if (!id || !filtro.isObject())
            continue;
        QMap<QString, QString> campos;
        const QJsonObject pares = filtro.toObject();
        // The first unreadable pair ends the loop and drops this favourite alone; the rest of the
        // reply is still read.
        bool legible = true;
        for (auto it = pares.begin(); it != pares.end() && legible; ++it) {
            const auto valor = json::descripcion(it.value());
            // A filter with a pair it cannot read would show other tracks than the saved ones.
            legible = valor.has_value();
            if (valor)
                campos.insert(it.key(), *valor);
        }
        if (!legible)
            continue;
        // Without a readable name the id stands in, for the favourite and for its filter alike.
        const QString nombre = json::texto(o, QStringLiteral("nombre")).value_or(*id);
        lista.append(Fav{*id, nombre, Filtro(std::move(campos), nombre)});
    }
    return lista;
}

void FavoritosExplorar::setLista(const QList<Fav>& lista)
{
    // The comparison covers ids, names, filters and their order: a reload that brings the same
    // list signals nothing, while a renamed or reordered favourite does.
    if (lista == m_lista)
        return;
    m_lista = lista;
    Q_EMIT listaChanged();
}

bool FavoritosExplorar::leer(int estado, const QJsonObject& respuesta)
{
    if (estado == 200)
        setLista(favoritosDe(respuesta));
    else if (estado == 401)
        setLista({});
    // A 401 has just changed the list, yet it still counts as a failure for the callers.
    return estado == 200;
}

QCoro::Task<bool> FavoritosExplorar::cargar()
{
    QPointer<FavoritosExplorar> yo(this);
    const Cuenta::Resultado r = co_await m_cuenta.post(QStringLiteral("/app/favoritos"), Campos{});
    // The order of the tests matters: leer() touches members, so it runs only while the object
    // exists, and a result marked anulada leaves the list as it was.
    co_return yo && !r.anulada && leer(r.estado, r.respuesta);
}

std::optional<FavoritosExplorar::Fav> FavoritosExplorar::es(const Filtro& f) const
{
    const QString clave = f.clave();
    for (const Fav& fav : m_lista) {
        if (fav.filtro.clave() == clave)
            return fav;
    }
    return std::nullopt;
}

QCoro::Task<> FavoritosExplorar::alternar(Filtro f)
{
    QPointer<FavoritosExplorar> yo(this);
    // Saving or removing is settled before the wait, and fav is a copy, so a list replaced
    // meanwhile does not alter which id is removed.
    if (const auto fav = es(f)) {
        const Campos campos{{QStringLiteral("id"), fav->id}};
        const Cuenta::Resultado r = co_await m_cuenta.post(QStringLiteral("/app/favoritos/quitar"), campos);
        if (!yo)
            co_return;
        m_avisos.setNota(
            leer(r.estado, r.respuesta) ? L("Quitado de tus favoritos.") : L("No se pudo quitar de tus favoritos."));
        co_return;
    }
    QJsonObject pares;
    for (auto it = f.campos.cbegin(); it != f.campos.cend(); ++it)
        pares.insert(it.key(), it.value());
    // The pairs travel as JSON text inside a single field: a genre pair goes out as
    // {"genero":"salsa"}.
    const Campos campos{{QStringLiteral("nombre"), f.nombre},
        {QStringLiteral("filtro"), QString::fromUtf8(QJsonDocument(pares).toJson(QJsonDocument::Compact))}};
    const Cuenta::Resultado r = co_await m_cuenta.post(QStringLiteral("/app/favoritos/guardar"), campos);
    if (!yo)
        co_return;
    m_avisos.setNota(leer(r.estado, r.respuesta)
            ? L("★ «%@» está en tus favoritos: sale al principio de Inicio.", f.nombre)
            : L("No se pudo guardar en tus favoritos."));
}

size_t qHash(const FavoritosExplorar::Fav& fav, size_t semilla)
{
    // Hashes the same three fields that operator== compares, so equal favourites hash alike; a
    // field hashed here but not compared would break that.
    return qHashMulti(semilla, fav.id, fav.nombre, fav.filtro);
}
