#pragma once

class QLabel;
class QPlainTextEdit;
class QString;
class QWidget;

// What the feedback and report sheets are built of, drawn alike.
namespace piezasHoja {

// A plain-text label that wraps, of `puntos` points; secondary ones in the placeholder colour.
QLabel* etiqueta(double puntos, bool secundaria, QWidget* padre);
// The red line under the text where a failure is said.
QLabel* error(QWidget* padre);
// The text field with a thin rounded frame in the secondary colour.
QPlainTextEdit* campo(const QString& nombre, int alto, QWidget* padre);

} // namespace piezasHoja
