#pragma once

#include "vdj/library/seleccionvdj.h"

#include <QList>
#include <QString>

// The folder ids of the service's tree for VirtualDJ's browser, and the folders the booth plugin shows
// for a choice: this program's rendering of the plugin's list, for the preview, the summary and the
// log. Pure.
namespace ArbolVDJ {

// The group key a folder id belongs to: a key of SeleccionVDJ::ver, "gen" (an audio genre), "tramo"
// (a part of the genre before it), "sep+"/"sep-" (major/minor separators) or "" (always shown).
QString grupo(const QString& id);

// The tree filtered by the choice, with the folders the choice adds (new music, stores) after the
// pool's first block, and separators left with nothing under them dropped.
QList<CarpetaArbol> aplicar(const QList<CarpetaArbol>& arbol, const SeleccionVDJ& sel);

} // namespace ArbolVDJ
