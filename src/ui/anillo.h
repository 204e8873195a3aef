#pragma once

class QWidget;

// A frame in the pool colour over `sobre` (a focused card, a drop target) that lets every click
// through and sets nothing of its own: its owner shows it, hides it and keeps it on the widget's
// rectangle. Starts hidden.
QWidget* nuevoAnillo(QWidget* sobre, int radio);
