#pragma once

#include <QVariant>

#include <optional>

// Values read back from the settings file, which keeps numbers as text once written to disk.

// A variant that holds a number of any width.
bool esNumero(const QVariant& v);
// A stored number: a number, or a text that is one; nothing for anything else or a value that is
// not finite ("nan", "inf").
std::optional<double> numeroGuardado(const QVariant& v);
