#pragma once

#include "services/megusta.h"

#include <QHash>
#include <QList>
#include <QString>

#include <string>
#include <vector>

// The likes screen's list: the liked tracks that hold the search, in the chosen order.
namespace listaMeGusta {

// The orders, as kept under "meGusta.orden"; any other value sorts by date.
inline constexpr auto kFecha = "fecha";
inline constexpr auto kArtista = "artista";
inline constexpr auto kTitulo = "titulo";

// One like with what the search and the orders compare, worked out once per change of the likes.
struct Entrada
{
    Tema tema;
    double fecha = 0;
    // "titulo artista version", folded.
    QString plegado;
    // Lower-cased and composed, as code points.
    std::u32string artista;
    std::u32string titulo;
};
using Indice = std::vector<Entrada>;

Indice indexar(const QHash<QString, MeGusta::Item>& items);

// Folded search `q` over "titulo artista version"; an empty fold keeps every track. Newest like
// first by default; by artist (then title) or by title, lower-cased and compared by code points
// after canonical composition, so "Á…" comes after "z…". Stable.
QList<Tema> visibles(const Indice& indice, const QString& q, const QString& orden);
QList<Tema> visibles(const QHash<QString, MeGusta::Item>& items, const QString& q, const QString& orden);

// The list for the store as it is now, built again only when the store, the search or the order
// moved since the last one: repaints ask for it freely, and a keystroke folds no like again.
class Cache
{
public:
    const QList<Tema>& lista(const MeGusta& mg, const QString& q, const QString& orden);
    // How many times the list, and the index under it, were built (for the tests).
    int construidas() const { return m_construidas; }
    int indexadas() const { return m_indexadas; }

private:
    bool m_hay = false;
    bool m_hayIndice = false;
    quint64 m_revision = 0;
    Indice m_indice;
    QString m_q;
    QString m_orden;
    QList<Tema> m_lista;
    int m_construidas = 0;
    int m_indexadas = 0;
};

} // namespace listaMeGusta
