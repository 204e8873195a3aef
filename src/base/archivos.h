#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Every index and state file is written whole through here: the new content goes to a temporary
// file in the same folder and replaces the old one only once it is complete, so a crash mid-write
// never leaves a truncated file behind.
// `soloDueno` makes the file readable and writable by its owner alone (for files holding secrets).
bool guardarArchivo(const QString& ruta, const QByteArray& contenido, bool crearCarpeta = true,
                    bool soloDueno = false);

// Why the last guardarArchivo() of this thread failed, for the action log.
QString errorAlGuardar();

// The file's bytes, or nothing when it is missing or unreadable.
std::optional<QByteArray> leerArchivo(const QString& ruta);

// The file read as one JSON object; nothing when it is missing, unreadable or not an object.
std::optional<QJsonObject> leerObjetoJson(const QString& ruta);
