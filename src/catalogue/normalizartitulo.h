#pragma once

#include <QString>

// Title folding shared by every match of a track by its words (the name index of the downloads, the
// DJ program's decks, the requests): case and diacritics folded, every run of characters that are
// not letters or digits turned into one space, no space at either end.
QString normalizarTitulo(const QString& texto);
