#pragma once

#include <QMetaType>
#include <QString>

// One group the service offers for browsing the pool (a genre, a store, a month, a week, a language)
// with its track counts. `id` is the value to filter by; screens compare it, never parse it.
struct GrupoExplorar
{
    QString id;
    QString nombre;
    qint64 cuantos = 0;
    qint64 nuevos = 0;

    friend bool operator==(const GrupoExplorar&, const GrupoExplorar&) = default;
};

size_t qHash(const GrupoExplorar& grupo, size_t semilla = 0);

Q_DECLARE_METATYPE(GrupoExplorar)
