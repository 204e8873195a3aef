#pragma once

#include "app/paises.h"

#include <QString>

// Text lengths as the community's screens show them, from ICU: Qt counts UTF-16 units, not what the
// member sees as characters. Country names (nombrePais) are the program's, in app/paises.h.

// The characters of `texto` as the member counts them (extended grapheme clusters): an emoji with
// its skin-tone modifier or a family joined by zero-width joiners counts one.
qsizetype caracteres(const QString& texto);

// `texto` without the spaces and tabs at both ends (line breaks stay).
QString sinBlancos(const QString& texto);
