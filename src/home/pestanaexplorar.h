#pragma once

#include <QList>
#include <QString>

// One of the four group families of the browse screen: `id` is the family asked of
// Catalogo::explorar, `campo` the field a group of that family filters by.
struct PestanaExplorar
{
    QString id;
    QString nombre;
    QString campo;

    friend bool operator==(const PestanaExplorar&, const PestanaExplorar&) = default;
};

// Genres, stores, months and languages, in that order; the names in the chosen language.
QList<PestanaExplorar> pestanasExplorar();
