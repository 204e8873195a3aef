#pragma once

#include <QList>
#include <QString>

// The whole-interface zoom. It sits behind one switch, off in this build: no zoom is offered, a
// stored factor is forgotten at every launch, and the main window is drawn at its natural size.
namespace TamanoUI {

inline constexpr bool activo = false;
const QList<double>& opciones();
// The factor in use: 1.0 while the switch is off.
double actual();

void olvidarSiApagado();
// Steps the factor (0 = back to normal), stores it and tells the new size in a note.
void paso(int n);
QString texto(double factor);

} // namespace TamanoUI
