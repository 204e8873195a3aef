#pragma once

#include <QString>

// The text as the matching of chart and playlist items compares it: canonical decomposition,
// combining marks dropped ("é" and "ñ" become "e" and "n"), case folded, without a locale.
// Punctuation and spaces stay, unlike normalizarTitulo().
QString plegar(const QString& texto);

// Whether `aguja` occurs in `texto`; an empty needle occurs nowhere, so an empty text never matches.
bool contiene(const QString& texto, const QString& aguja);
