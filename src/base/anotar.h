#pragma once

#include <QString>

#include <functional>

// Appends one line to the action log. Every subsystem logs its user-visible actions and background
// failures through it. Until the action log is opened at start (and again after it is closed at
// quit) the line is dropped.
void anotar(const QString& texto);

// The action log installs itself here when it opens and removes itself when it closes.
void fijarDestinoAnotar(std::function<void(const QString&)> destino);
