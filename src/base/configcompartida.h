#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

// "Vireluna.config" in the DJ program's folder: one JSON object shared with the VirtualDJ plugins,
// which keep keys of their own in it. Every write goes through modificarConfigCompartida(), so no
// writer drops the others' keys or replaces a file it could not read.
QString rutaConfigCompartida();

// Read-modify-write of the shared file (see modificarObjetoJson()): false when it could not be
// read, set aside or written, and then nothing was written over it.
bool modificarConfigCompartida(const std::function<void(QJsonObject&)>& cambiar);
