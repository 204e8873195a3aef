#pragma once

#include "base/vecino.h"
#include "companion/navegador/comunidadcompa.h"
#include "companion/navegador/nodocompa.h"

#include <QCoroTask>
#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class Catalogo;
class Cuenta;
class FavoritosExplorar;
class LoNuevo;

// The colour of a tree row's icon, named; the screens turn it into the edition's colours.
enum class TintaCarpeta { pool, zenobra, cinarium, miVDJ, karaoke, naranja, rosa, verde, secundario, propia };

// One row of the companion's folder tree. Identified, compared and hashed by `id` alone: two rows
// with the same id (one playlist reached from two groups) share their children and their open state.
struct ItemCarpeta
{
    QString id;
    QString nombre;
    // A system symbol name.
    QString icono;
    TintaCarpeta tinta = TintaCarpeta::pool;
    // With TintaCarpeta::propia: the playlist's own colour (invalid: the pool accent).
    QColor color;
    NodoCompa nodo;
    bool expandible = false;
    // Shown beside the title when 1 or more.
    qint64 cuantos = 0;

    friend bool operator==(const ItemCarpeta& a, const ItemCarpeta& b) { return a.id == b.id; }
};

size_t qHash(const ItemCarpeta& item, size_t semilla = 0);

// The companion's folder tree: the roots of the edition and the children of a row, loaded on demand
// from the service, the catalogue and the built-in lists, once per row and member. Only answers that
// arrived are kept: after a failure the row stays without children and the next opening asks again.
// Signing out forgets every child, so the next member never sees the previous one's. Main thread only.
class ArbolCompa : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QSet<QString> cargando READ cargando NOTIFY cargandoChanged)
public:
    static ArbolCompa& shared();
    ArbolCompa(Catalogo& catalogo, FavoritosExplorar& favoritos, LoNuevo& nuevo, Cuenta& cuenta, QObject* parent = nullptr);

    // Built afresh on every read, for the running edition.
    static QList<ItemCarpeta> raices();
    static QList<ItemCarpeta> raices(bool ostrial);

    const QHash<QString, QList<ItemCarpeta>>& hijos() const { return m_hijos; }
    const QSet<QString>& cargando() const { return m_cargando; }
    // The rows whose last load failed, until they ask again.
    const QSet<QString>& fallidas() const { return m_fallidas; }

    // Makes sure `hijos` holds the row's children; at once when they are there or being loaded.
    QCoro::Task<> cargarHijos(ItemCarpeta item);
    // Forgets every child (at sign-out); loads under way store nothing.
    void olvidar();

    // The DJ community area; until it exists the DJs folder lists the catalogue's DJ crates only.
    Vecino<ComunidadCompa> comunidad{"ArbolCompa.comunidad", Parte::comunidad};

Q_SIGNALS:
    void hijosChanged();
    void cargandoChanged();

private:
    // The children, or nothing when a source failed.
    QCoro::Task<std::optional<QList<ItemCarpeta>>> hijosDe(NodoCompa nodo);
    QCoro::Task<std::optional<QList<ItemCarpeta>>> hijosDeDJs();
    QCoro::Task<std::optional<QList<ItemCarpeta>>> hijosDeDJ(qint64 id, QString slug);
    ItemCarpeta itemDJ(qint64 id, const QString& nombre, const QString& slug, qint64 n) const;

    Catalogo& m_catalogo;
    FavoritosExplorar& m_favoritos;
    LoNuevo& m_nuevo;
    QHash<QString, QList<ItemCarpeta>> m_hijos;
    QSet<QString> m_cargando;
    QSet<QString> m_fallidas;
    // Goes up at each sign-out: a load begun before stores nothing.
    quint64 m_miembro = 0;
};
