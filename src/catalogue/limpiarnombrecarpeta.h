#pragma once

#include <QString>

// A pool folder's name as the lists show it: without emoji that draw as pictures, without the
// box-drawing rules the service frames names with, and trimmed. An emoji that needs the variation
// selector to draw as a picture keeps its plain text form.
QString limpiarNombreCarpeta(const QString& nombre);
