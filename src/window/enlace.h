#pragma once

#include <QString>

// Links of the streaming and video sites whose songs and playlists the program can read.
namespace enlace {

// Spaces and tabs cut from both ends; line breaks stay.
QString recortar(const QString& texto);
// Whether the whole text is one web link whose host is Spotify's, Apple Music's, Tidal's or the
// video site's (its main domain or its short links), or a subdomain of one, with any path and
// query, in any letter case.
bool esMusical(const QString& texto);

} // namespace enlace
