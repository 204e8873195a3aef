#pragma once

#include <QString>

// Spaces and tabs cut from both ends; line breaks stay (QString::trimmed would take them too).
QString recortarEspacios(const QString& texto);
