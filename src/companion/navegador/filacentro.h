#pragma once

#include "companion/navegador/filadato.h"

#include <QList>

#include <optional>

// The rules of a song row of the companion's central list that need no screen.
struct FilaCentro
{
    // The song's tracks in display order: the main track and the versions, once each by key,
    // clean edits first, then the clean extended, the original, the other edits; stable.
    static QList<Tema> ordenar(const std::optional<Tema>& tema, const QList<Tema>& versiones);
    // A version's place in that order.
    static int peso(const QString& version);
    // What a double click plays: with 2 versions or more the first clean one that is not extended,
    // else the main track; nothing when neither exists.
    static std::optional<Tema> alDobleClic(const FilaDato& f);
    // Versions are shown from two on (counted as stored).
    static bool conVersiones(const FilaDato& f) { return f.versiones.size() >= 2; }
};
