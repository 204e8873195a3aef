#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// How the staff screens read the service's replies: every value is loosely typed (a figure may come
// as a number or as a text), so each is read through these, and a value of an unexpected kind
// shows as empty text, never as an error.
namespace adm {

// A text as it is; a number (or a flag, true as 1) as its plain decimal text; anything else, or a
// missing value, as the empty text. Never in exponent form and never in the user's locale.
QString tx(const QJsonValue& valor);
// "$" and the amount with two decimals and a point ("$-3.00"); 0 when the text of tx() is not a
// plain decimal or exponent number.
QString dinero(const QJsonValue& valor);
// The first 16 characters of tx(): a date and time down to the minute.
QString corta(const QJsonValue& valor);
// The value as a list of objects; empty unless every item is one.
QList<QJsonObject> filas(const QJsonValue& valor);
// A member's account state as the screens show it; an unknown state as it is.
QString estadoTexto(const QString& estado);
// A whole number read from the text of tx(): optional sign and decimal digits only, within 64 bits;
// nothing for "7.0", " 7", 7.5 or an empty text.
std::optional<qint64> entero(const QJsonValue& valor);
// The value as an object; an empty one when it is anything else.
QJsonObject objeto(const QJsonValue& valor);
// A figure as shown: "—" in place of a missing (empty) one, so its label stays whole.
QString oRaya(const QString& texto);
// The parts that are there joined by `entre` (" · " unless told): an empty part and its separator
// are left out.
QString juntar(const QStringList& partes, const QString& entre = QStringLiteral(" · "));

// The grid of cards of every staff screen: as many columns of at least this width as fit.
struct ColumnasTarjetas
{
    int minimo = 170;
    int espacio = 10;
};
inline constexpr ColumnasTarjetas columnasTarjetas{};

} // namespace adm
