#pragma once

#include <QString>

class QLabel;
class QMessageBox;

// Text from outside the program (the service, the download engine, the member's files and
// devices) is shown as written: a label, a tooltip or a dialog never reads it as markup, so a title
// like "<img src=…>" shows those characters instead of fetching a picture.
namespace textoPlano {

// The label shows its text as it is, and opens no link.
void etiqueta(QLabel* etiqueta);
// A tooltip that shows `texto` as it is.
QString ayuda(const QString& texto);
// Sets the box's text and informative text, both shown as they are.
void caja(QMessageBox* caja, const QString& texto, const QString& informativo);

} // namespace textoPlano
