#pragma once

#include <QString>

// The country of the two-letter code in the language chosen in the program ("Estados Unidos" /
// "United States"), from ICU (Qt names countries in English only); the code itself when ICU has no
// name for it.
QString nombrePais(const QString& codigo);
// The same in the language of `idioma` ("es", "en").
QString nombrePais(const QString& codigo, const QString& idioma);
