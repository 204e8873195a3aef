#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

struct Seccion;

// The walkthroughs' logs are compared line by line with those of the Mac program, which prints its
// values as Swift does: these write a value the same way.
namespace textoSwift {

// A decoded JSON value as string interpolation writes it: a text as it stands, nothing for an
// absent value, anything else as json() writes it.
QString interpolado(const QJsonValue& valor);
// "true" / "false".
QString si(bool v);
// "Optional(true)", or "nil".
QString opcional(std::optional<bool> v);
// "Optional(" + the text + ")", with the text as it stands; "nil" for nothing.
QString opcional(const std::optional<QString>& texto);
// A text inside a literal: quoted, with backslash, quote and control characters escaped.
QString citado(const QString& texto);
// ["a", "b"]; [] when empty.
QString lista(const QStringList& textos);
// Pairs as a dictionary in the given order: ["pool": 3]; "[:]" when empty. Values as they stand.
QString diccionario(const QList<std::pair<QString, QString>>& pares);
// A JSON value as Swift prints the decoded object: objects as dictionaries with their keys sorted,
// arrays as lists, texts quoted, numbers as numbers, null as "<null>".
QString json(const QJsonValue& valor);
// "Optional(Vireluna.Seccion.inicio)", "Optional(Vireluna.Seccion.set(\"ID\"))"; "nil" for nothing.
// The module is "Vireluna" in both editions: the Mac builds one target.
QString seccion(const std::optional<Seccion>& seccion);
// The shortest decimal that reads back as the same double, with ".0" on whole numbers (96 → "96.0").
QString doble(double v);
// printf's "%.2f", whose rounding differs from Qt's (3.125 → "3.12").
QString dosDecimales(double v);
// Rounded to the nearest whole number, halves away from zero.
qint64 redondear(double v);
// The first `n` user-perceived characters (an emoji with its modifiers is one).
QString prefijo(const QString& texto, qsizetype n);

} // namespace textoSwift
