#pragma once

#include "records/playlistvireluna.h"

#include <QList>
#include <QString>

#include <utility>

// The four house playlists built into the program, in the order the home page shows them. Titles are
// names; the one-line descriptions follow the chosen language.
QList<PlaylistVireluna> playlistsVireluna();

// Items numbered from 1 in the given order, without covers: the shape of every built-in playlist.
QList<TopItem> itemsDe(const QList<std::pair<QString, QString>>& artistaTitulo);
