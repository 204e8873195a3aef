#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// Property lists in their XML form (a plugin's "Info.plist", a package receipt): the top-level
// dictionary, its values as texts, dates (QDateTime), whole numbers (qint64), reals, Booleans, data,
// lists and dictionaries. Any other form (the binary one too) or a damaged document gives nothing.
namespace listaPropiedades {

std::optional<QVariantMap> leer(const QByteArray& datos);
// The file's list; nothing as above, and when the file is missing, unreadable or far too large for
// one.
std::optional<QVariantMap> leerArchivo(const QString& ruta);

} // namespace listaPropiedades

namespace listaPropiedades {
// The XML form of a dictionary of texts and dates (a receipt the program writes itself).
QByteArray escribir(const QVariantMap& valores);
} // namespace listaPropiedades
