#pragma once

#include "sets/setsigmix.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Avisos;
class MisSets;
class PuenteVDJ;

// Puts a set into VirtualDJ in its order: a ".vdjfolder" list in "MyLists" (named in its "order"
// file) in each VirtualDJ home folder that has that folder, an M3U in "Playlists" in one that has
// not. Tracks whose file is gone are left out; one on a disk that is not plugged in stays, so
// VirtualDJ finds it when the disk is back. Functions without state.
namespace EscritorVDJ {

// What one write did.
struct Resultado
{
    int listas = 0; // home folders that received the set
    int pistas = 0; // entries written (in each of them)
    int faltan = 0; // entries left out
    // "Listas" when a folder got a list, else "Playlists" when one got an M3U, else empty.
    QString donde;
    // The name the set went in under.
    QString nombre;

    friend bool operator==(const Resultado&, const Resultado&) = default;
};

// A name a file and an "order" line can take: the nine characters file systems refuse, line breaks
// and other control characters become spaces; blanks go from both ends.
QString limpio(const QString& nombre);
// The name a set goes into VirtualDJ under: "Sigmix - " and its clean name; when another set already
// went in under that name (`deOtros`, their `enVDJ`), the first free "<name> 2", "3"…, the set's own
// earlier numbered name first.
QString nombreExport(const SetSigmix& set, const QStringList& deOtros);

// The list file's text and the M3U's text, with the entries as given.
QString vdjfolder(const QList<PistaSet>& pistas);
QString m3u(const QList<PistaSet>& pistas);

// Writes the set into the given home folders, or into every VirtualDJ home folder there is. A list
// of an earlier name is removed unless another set (`deOtros`) holds that name now. It reads and
// writes files: off the main thread.
Resultado escribir(const SetSigmix& set, const QStringList& deOtros = {},
                   const std::optional<QStringList>& carpetas = std::nullopt);

// The "Mandar a VirtualDJ" of the set screen: checks, writes in the background, records the name in
// the set, tells the DJ in a note or a warning and logs it.
QCoro::Task<> mandar(QString id, MisSets& sets, Avisos& avisos, const PuenteVDJ& puente);
QCoro::Task<> mandar(QString id);

} // namespace EscritorVDJ
