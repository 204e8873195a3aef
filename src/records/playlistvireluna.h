#pragma once

#include "records/topitem.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// A house playlist: a named, coloured list of songs chosen by the service (or built into the program),
// given by title and artist only. Equal, and hashed, by `id` alone: two versions of one playlist with
// other items are the same playlist (the play queue recognises the one it plays by it).
struct PlaylistVireluna
{
    QString id;
    QString titulo;
    // One line under the title; may be empty.
    QString sub;
    // The accent; an invalid colour stands for the pool accent of the edition, which only the screens
    // know.
    QColor color;
    QList<TopItem> temas;
    // From the service or the weekly lists, not built in.
    bool nueva = false;
    // The items carry their own position numbers.
    bool ranking = false;
    // Where the list comes from, shown as a credit; may be empty.
    QString fuente;
    // The service's date of the last update, "yyyy-MM-dd…"; may be empty.
    QString actualizada;

    // The number shown before item `i` (from 0): i + 1 for a built-in playlist, the item's own id in a
    // ranking, nothing otherwise.
    std::optional<qint64> numero(qsizetype i) const;

    friend bool operator==(const PlaylistVireluna& a, const PlaylistVireluna& b) { return a.id == b.id; }
};

size_t qHash(const PlaylistVireluna& pl, size_t semilla = 0);

// A colour from the service's texts: spaces and tabs trimmed, every "#" removed, then exactly six
// hexadecimal digits as red, green and blue; nothing otherwise (the caller picks its fallback).
std::optional<QColor> colorHex(const QString& texto);
