#pragma once

#include "playlists/misplaylists.h"

#include <QList>
#include <QString>
#include <QStringList>

struct DJMini;
struct FilaDato;
struct ItemCarpeta;
struct PlaylistDJ;
struct Tema;

// How the app walkthrough's phases turn what they see into log text: one text per element, in order;
// each phase joins them as it needs.
namespace describir {

// "Boda(3, crate 12, pend false)": no space before the bracket; a playlist without crate shows 0.
QStringList resumen(const QList<MiPlaylist>& lista);
// "Boda(3, pend false)".
QStringList resumenCorto(const QList<MiPlaylist>& lista);
QStringList nombres(const QList<MiPlaylist>& lista);
// "Boda / curador Ana", or "… / curador nil".
QStringList curadores(const QList<MiPlaylist>& lista);
QStringList tempos(const QList<Tema>& temas);
// "Ana [Lima, Perú] 3 pl".
QStringList djs(const QList<DJMini>& djs);
// "Verano de Ana".
QStringList playlistsDJ(const QList<PlaylistDJ>& playlists);
// "Salsa (12 +)": the plus when it opens.
QStringList carpetas(const QList<ItemCarpeta>& items);
// "Uno [8A 124]": the row track's key in Camelot form and its tempo; "Uno [ 0]" without a track.
QStringList compatibles(const QList<FilaDato>& filas);
QStringList titulos(const QList<FilaDato>& filas);

// The mark of a track's state in a playlist state line: the arrow and the cloud carry the
// text-presentation selector, so they print as text and not as emoji.
QString marca(const MisPlaylists::Estado& estado);

// Pool tracks "qa<i>" titled "Cancelar <i>" for i from `primero` to `ultimo`, both included: the ids
// the service keeps for the walkthroughs' downloads. None when the range is empty.
QList<Tema> temasSinteticos(int primero, int ultimo);

} // namespace describir
