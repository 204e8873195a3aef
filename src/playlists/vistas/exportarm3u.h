#pragma once

class CopiasPlaylists;
class QString;
class QWidget;

// Asks where to save the playlist's M3U file and writes it there. With nothing of it on disk the
// member gets the warning and no panel; cancelling the panel does nothing.
void exportarM3U(CopiasPlaylists& copias, const QString& id, QWidget* padre = nullptr);
