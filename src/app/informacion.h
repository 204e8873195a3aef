#pragma once

#include <QJsonObject>
#include <QString>

// The program's own embedded information, the counterpart of the Mac bundle's information list:
// the edition code "VRLNProducto", the version "CFBundleShortVersionString" and the service's web
// address "VRLNServicio". Written by the build into a resource (see resources/info).
namespace informacion {

const QJsonObject& datos();

// Replaces the embedded information for the rest of the process. Only for tests. The edition is read
// once, so it must be replaced before anything asks for it; the service address is read on each use.
void sustituir(const QJsonObject& datos);

// A web address of the information (a peer's scheme and host) without trailing slashes;
// `porDefecto` when the key is missing or empty.
QString direccion(const QString& clave, const QString& porDefecto);

// The version text, or "?" when the information has none.
QString version();

// Whether this build replaces its own program file with a verified update ("VRLNSeActualizaSolo" =
// "si", a build option); a system package or a developer build never does.
bool seActualizaSolo();

} // namespace informacion
