#pragma once

#include "base/vecino.h"
#include "records/tema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Descargas;
class QMimeData;
class QUrl;

// The tracks the console's widgets drag: they keep each dragged track under its key, as the
// download manager does for the track rows.
class RegistroArrastres
{
public:
    virtual ~RegistroArrastres() = default;
    virtual std::optional<Tema> tema(const QString& clave) const = 0;
    // The tracks dragged together with the one under `clave`, itself among them, in their order;
    // empty when it went alone.
    virtual QList<Tema> juntos(const QString& clave) const = 0;
};

// What dropping tracks onto the member's playlists reaches of other parts.
class VecinosSoltar
{
public:
    static VecinosSoltar& shared();
    Vecino<RegistroArrastres> consola{"Soltar.consola", Parte::arrastreConsola};
};

namespace soltar {

// The drag types that count as tracks, in order of preference: the program's own track key, then
// file addresses. Every target that takes tracks registers exactly these.
QStringList tipos();

// A dropped audio or video file as a library track: "Artista - Título.ext" gives both, a name
// without " - " only the title.
Tema temaDeArchivo(const QUrl& archivo);

// The tracks a drop carries, in drop order: those named by the program's track key (resolved
// through the download manager's drags, then the console's; a track of a selection the console
// dragged together gives the whole selection), else the dropped files. Only a drag
// this program started and still runs (`nuestro`) that carries neither gives the last track
// dragged out of the program, so a web link or foreign text never adds an unrelated track. Tracks
// found by key no longer need the download their drag may have started. Without `vecinos`, the
// program's own, when it built them.
QList<Tema> temas(const QMimeData& datos, bool nuestro, Descargas& dl, const VecinosSoltar* vecinos = nullptr);

} // namespace soltar
