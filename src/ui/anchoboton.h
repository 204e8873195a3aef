#pragma once

class QPushButton;
class QString;

// The width `boton` would ask for with `texto` in place of its own, as its size hint reckons it:
// for a button that picks a shorter text where the whole one has no room, without trying it on.
int anchoBotonCon(const QPushButton& boton, const QString& texto);
