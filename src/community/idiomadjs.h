#pragma once

#include <QString>

// Country names and text lengths as the community's screens show them, from ICU: Qt names countries
// in English only and counts UTF-16 units, not what the member sees as characters.

// The country of the two-letter code in the language chosen in the program ("Estados Unidos" /
// "United States"); the code itself when ICU has no name for it.
QString nombrePais(const QString& codigo);
// The same in the language of `idioma` ("es", "en").
QString nombrePais(const QString& codigo, const QString& idioma);

// The characters of `texto` as the member counts them (extended grapheme clusters): an emoji with
// its skin-tone modifier or a family joined by zero-width joiners counts one.
qsizetype caracteres(const QString& texto);

// `texto` without the spaces and tabs at both ends (line breaks stay).
QString sinBlancos(const QString& texto);
