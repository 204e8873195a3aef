#pragma once

#include "companion/navegador/filadato.h"
#include "companion/navegador/nodocompa.h"

#include <QList>
#include <QString>

#include <optional>

// The central list's rules that need no screen.
namespace reglasCentro {

// The top bar's count: "…" while loading, "N temas", or "N de T · escribe para afinar", with the
// locale's digit grouping.
QString cuenta(bool cargando, qint64 filas, std::optional<qint64> total);

// The name under which the shown list goes to VirtualDJ's queue; nothing where the list has none.
// `mia`: the name of the member's playlist the node names, when there is one.
std::optional<QString> nombrePlaylist(const std::optional<NodoCompa>& nodo,
                                      const std::optional<PlaylistVireluna>& playlist,
                                      const std::optional<QString>& tituloDJ, const std::optional<QString>& mia);

// A house playlist's item positions in row order: the last non-empty "|" piece of each row's id,
// read as a decimal number; rows without one are left out.
QList<int> posiciones(const QList<FilaDato>& filas);

// The rows' main tracks in order, rows without one left out: the play context of every row.
QList<Tema> principales(const QList<FilaDato>& filas);

} // namespace reglasCentro
