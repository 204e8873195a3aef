#pragma once

#include <QColor>
#include <QString>

class QFormLayout;
class QLabel;
class QLineEdit;
class QWidget;

// What the venue sections' rows share.
namespace filasvenue {

// A caption under the fields, in the secondary colour unless another is given; it wraps.
QLabel* nota(const QString& texto, QWidget* padre, const QColor& color = QColor());
// A text field whose edits go to `escribir`, and whose text `poner` changes only when it differs,
// so that a redraw while the DJ types leaves the cursor alone.
void ponerTexto(QLineEdit& campo, const QString& texto);
// A form without labels' colons and with fields that grow, as the sections use.
QFormLayout* formulario(QWidget* padre);

} // namespace filasvenue
