#pragma once

#include <QString>

// Links of the streaming and video sites whose songs and playlists the program can read.
namespace enlace {

// Spaces and tabs cut from both ends; line breaks stay.
QString recortar(const QString& texto);
// Whether the whole text is one link of Spotify, Apple Music, Tidal or the video site (its main
// domain or its short links), in any letter case.
bool esMusical(const QString& texto);

} // namespace enlace
