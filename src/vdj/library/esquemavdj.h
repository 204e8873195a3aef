#pragma once

#include "vdj/library/pistavdj.h"

#include <QString>

class Sentencia;

// The index file's tables, shared by the index and the files a new index is built in: rows move
// between them in bulk only when both sides are made by the same text.
namespace EsquemaVDJ {

// Stored in the file's user_version. 4: the full-text table knows each track's kind and whether
// its file is missing, a summary counts the tracks of each kind, and tracks are indexed only by
// path and date added (lists keep their orders in memory; every index slows down reading a source).
// 5: the path's index is apart from the table, made once a new file holds its tracks; a file of
// version 4 keeps the one its table carries, which does the same.
inline constexpr int version = 5;

inline constexpr const char* pistas =
    "CREATE TABLE IF NOT EXISTS pistas(id INTEGER PRIMARY KEY, fuente TEXT NOT NULL, ruta TEXT NOT NULL, "
    "titulo TEXT, artista TEXT,\n"
    "  remix TEXT, genero TEXT, tono TEXT, bpm REAL, duracion REAL, video INT, karaoke INT, agregada REAL, "
    "volumen TEXT, existe INT);\n";

// Built by sorting once all the tracks are in: kept up track by track, the path's index sends every
// insertion to a random page of a file far larger than the cache. Only a new file's reading adds
// tracks, and it leaves one per path.
inline constexpr const char* indicesPistas = "CREATE INDEX IF NOT EXISTS p_ruta ON pistas(ruta);\n"
                                             "CREATE INDEX IF NOT EXISTS p_ag ON pistas(agregada);\n";

// Each track's words in `texto`; in `clase` its kind ("a" audio, "v" video, "k" karaoke) and "x"
// while its file is missing, so a search counts and filters without reading the tracks. Prefix
// indexes keep the first letters typed quick.
inline constexpr const char* buscar =
    "CREATE VIRTUAL TABLE IF NOT EXISTS buscar USING fts5(texto, clase, tokenize='unicode61 remove_diacritics 2', "
    "prefix='1 2 3', columnsize=0);\n";

inline constexpr const char* fuentes = "CREATE TABLE IF NOT EXISTS fuentes(archivo TEXT PRIMARY KEY, raiz TEXT, "
                                       "mtime REAL, tam INT, pistas INT, ms INT, leida REAL);\n";

// How many tracks of each `clase` there are: the totals of lists without words.
inline constexpr const char* resumen = "CREATE TABLE IF NOT EXISTS resumen(clase TEXT PRIMARY KEY, n INT NOT NULL);\n";

inline constexpr const char* energia = "CREATE TABLE IF NOT EXISTS energia(ruta TEXT PRIMARY KEY, v INT, lufs REAL, "
                                       "flux REAL, centroid REAL, crest REAL, bajo REAL, z REAL, medida REAL)";

// A track's stored columns in the order every query of the index reads them, from a table named `p`.
inline constexpr const char* columnas =
    "p.ruta, p.titulo, p.artista, p.remix, p.genero, p.tono, p.bpm, p.duracion, p.video, p.karaoke, p.agregada";
// The track in the first columns of a row read with `columnas`.
PistaVDJ pista(const Sentencia& s);

// The SQL of a row's `clase`, the row named `fila` ("p", "NEW", "OLD").
QString sqlClase(const QString& fila);
// The same for a track about to be stored; `falta` when its file is known to be missing.
QString clase(const PistaVDJ& p, bool falta);
// The words a track is found by: its tags and its file name without the extension.
QString texto(const PistaVDJ& p);
// The triggers that keep `buscar` and `resumen` in step with the tracks' kind and presence, and
// drop a track's words with it.
QString disparadores();

} // namespace EsquemaVDJ
