#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// Every index and state file is written whole through here: the new content goes to a temporary
// file in the same folder and replaces the old one only once it is complete, so a crash mid-write
// never leaves a truncated file behind.
// `soloDueno` makes the file readable and writable by its owner alone (for files holding secrets).
bool guardarArchivo(const QString& ruta, const QByteArray& contenido, bool crearCarpeta = true,
                    bool soloDueno = false);

// Why the last guardarArchivo(), colocarArchivo(), copiarArchivo() or modificarObjetoJson() of this
// thread failed, for the action log.
QString errorAlGuardar();

// Far beyond what any index or state file of the program holds.
inline constexpr qint64 kMaximoArchivo = qint64(256) << 20;
// Far beyond what the member's own lists hold (playlists, sets, likes, the deck queue).
inline constexpr qint64 kMaximoLista = qint64(64) << 20;

// The file's bytes, or nothing when it is missing, unreadable or larger than `maximo` (never read
// into memory: such a file is damaged, not content).
std::optional<QByteArray> leerArchivo(const QString& ruta, qint64 maximo = kMaximoArchivo);

// The file read as one JSON object; nothing when it is missing, unreadable or not an object.
std::optional<QJsonObject> leerObjetoJson(const QString& ruta);

// Puts the finished file `origen` at `destino` in one step, replacing what is there without ever
// deleting it first: a rename over it, or across file systems a copy into a hidden temporary file
// in the destination's folder renamed over it (and then `origen` removed). Whatever fails, the
// destination keeps its old file or gets the whole new one, never nothing or half of one; false
// when it is not in place (errorAlGuardar() says why).
bool colocarArchivo(const QString& origen, const QString& destino);

// Copies `origen` to `destino` the same way: through a hidden temporary file in the destination's
// folder that replaces `destino` only once complete. `origen` stays.
bool copiarArchivo(const QString& origen, const QString& destino);

// A state file of the program that could not be read whole, kept before the next save replaces it:
// copied to "<file>.roto" (moved there when it cannot even be read; a symbolic link is moved there
// itself, so the next save writes a new file in its place and never through it). The damage is said: a line in
// the action log and, once per file and run, a warning to the member naming `que` (what the file
// held, in the member's words) and where the copy is. Any thread. False when nothing could be kept.
bool apartarDanado(const QString& archivo, const QString& que);
// Says the same of a file set aside another way, as `copia`.
void avisarDanado(const QString& archivo, const QString& que, const QString& copia);
// Where the warning goes (the program's notices), on the main thread; warnings of files set aside
// before it is set wait for it. Empty: they wait again.
void fijarDestinoDanado(std::function<void(const QString& que, const QString& copia)> destino);

// Read-modify-write of a JSON object file that others (the DJ program's plugins) write too:
// `cambiar` gets the file's object (empty when the file is missing) and the result is written
// atomically, only if it changed (a missing file stays missing). A file that exists but cannot be read is never written over
// (false); one that is not a JSON object is set aside as "<name>.danado-<stamp>" first.
bool modificarObjetoJson(const QString& ruta, const std::function<void(QJsonObject&)>& cambiar,
                         bool compacto = false);
