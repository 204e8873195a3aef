#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// A list of ids, or every id (also ids that appear later).
struct ListaOTodos
{
    bool todos = true;
    QStringList ids;

    static ListaOTodos deTodos() { return {}; }
    static ListaOTodos solo(QStringList lista) { return {false, std::move(lista)}; }

    bool tiene(const QString& id) const { return todos || ids.contains(id); }

    // "todos", or an array of strings; any value that is not an array of strings reads as every id.
    QJsonValue aJson() const;
    static ListaOTodos deJson(const QJsonValue& v);

    friend bool operator==(const ListaOTodos& a, const ListaOTodos& b)
    {
        return a.todos == b.todos && (a.todos || a.ids == b.ids);
    }
};

// One pool store chosen as a folder of its own; known by (sec, id).
struct TiendaVDJ
{
    QString sec; // "latino" or "mundial"
    QString id;
    QString nombre;

    QJsonObject aJson() const;
    static std::optional<TiendaVDJ> deJson(const QJsonValue& v);

    friend bool operator==(const TiendaVDJ&, const TiendaVDJ&) = default;
};

// The member's choice of the folders the booth plugin shows in VirtualDJ's browser. The plugin reads
// it from "Vireluna.config" and the service keeps a copy: every key is required when reading, so a
// half-written record is no choice at all rather than a wrong one.
struct SeleccionVDJ
{
    int v = 1;
    QMap<QString, bool> ver;
    ListaOTodos generos;
    ListaOTodos generos_video;
    QList<TiendaVDJ> tiendas;
    double cuando = 0;

    // Group keys that count as hidden while `ver` does not name them.
    static const QStringList& apagadosSiFaltan();
    bool ve(const QString& clave) const;

    QJsonObject aJson() const;
    static std::optional<SeleccionVDJ> deJson(const QJsonValue& v);

    friend bool operator==(const SeleccionVDJ&, const SeleccionVDJ&) = default;
};

// The switchable folder groups, as the window offers them.
struct GrupoCarpetasVDJ
{
    QString titulo; // already through L()
    QList<QPair<QString, QString>> items; // (key, title through L())
};
QList<GrupoCarpetasVDJ> gruposVDJ();

// One folder of the service's tree for the plugin (or one this program adds: `extra`).
struct CarpetaArbol
{
    QString id;
    QString nombre;
    qint64 n = 0;
    bool extra = false;

    friend bool operator==(const CarpetaArbol&, const CarpetaArbol&) = default;
};
