#include "ui/textoplano.h"

#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

namespace textoPlano {

void etiqueta(QLabel* etiqueta)
{
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setOpenExternalLinks(false);
}

QString ayuda(const QString& texto)
{
    // A tooltip has no format of its own: text that looks like markup goes escaped.
    return Qt::mightBeRichText(texto) ? Qt::convertFromPlainText(texto, Qt::WhiteSpaceNormal) : texto;
}

void caja(QMessageBox* caja, const QString& texto, const QString& informativo)
{
    caja->setTextFormat(Qt::PlainText);
    caja->setText(texto);
    caja->setInformativeText(informativo);
    // The informative text has a label of its own, made with the first such text, which reads
    // markup and opens links unless told otherwise.
    for (QLabel* l : caja->findChildren<QLabel*>())
        etiqueta(l);
}

} // namespace textoPlano
