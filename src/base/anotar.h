#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// Appends one line to the action log. Every subsystem logs its user-visible actions and background
// failures through it. Lines logged before the action log first opens at start (state files are read
// before it) are kept, and the log writes them when it opens; once it has closed at quit a line is
// dropped.
void anotar(const QString& texto);

// The action log installs itself here when it opens and removes itself when it closes. Setting any
// destination ends the keeping of early lines.
void fijarDestinoAnotar(std::function<void(const QString&)> destino);

// One line logged before the action log was ready, with the moment it was logged.
struct AnotacionTemprana
{
    QDateTime momento;
    QString texto;
};
// The early lines, oldest first, handed over once (the action log takes them as it opens). At most
// kTempranasMaximo are kept; a note of how many more were dropped takes the last place.
QList<AnotacionTemprana> tomarAnotacionesTempranas();
inline constexpr qsizetype kTempranasMaximo = 200;
