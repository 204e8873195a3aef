#pragma once

#include <QString>

#include <optional>

struct EstadoVDJ;

// The reference track of the compatible list, taken from one of VirtualDJ's decks.
struct RefCompat
{
    int deck = 0;
    QString titulo;
    QString ruta;
    // Camelot; empty when VirtualDJ reports none.
    QString key;
    double bpm = 0;

    // "path in lower case|key|rounded tempo": two references with the same file, key and rounded
    // tempo are the same for the list (deck and title do not count). The disks VirtualDJ reads are
    // often FAT or exFAT, so the path's case does not count either.
    QString firma() const;
    // "A", "B", or the number.
    QString letra() const;

    friend bool operator==(const RefCompat&, const RefCompat&) = default;
};

// The reference from VirtualDJ's decks (nothing while the bridge is not connected): among the
// loaded decks, the master while it plays, else the first playing, else the master, else the first.
std::optional<RefCompat> refCompat(const std::optional<EstadoVDJ>& estado);
