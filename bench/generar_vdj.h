#pragma once

#include <QString>
#include <QStringList>

// Writes a synthetic VirtualDJ "database.xml" of `canciones` songs with the fields and sizes of a
// real one (tags, infos, scan data, cue and beat-grid points, some comments, videos, karaokes,
// relative and drive-letter paths) under `raiz`. Same seed, same file. Returns the words used in
// artists and titles, for queries.
QStringList generarBaseVDJ(const QString& archivo, const QString& raiz, int canciones, quint32 semilla = 7);
// The words generarBaseVDJ() returns for the seed, without writing anything.
QStringList vocabularioVDJ(quint32 semilla = 7);
