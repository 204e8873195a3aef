#include "console/vistas/preguntadeck.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

PreguntaDeck preguntaDeck(QWidget* padre, const QString& titulo, const QString& texto, const QString& no,
                          const QString& si)
{
    auto* caja = new QMessageBox(padre);
    caja->setAttribute(Qt::WA_DeleteOnClose);
    caja->setIcon(QMessageBox::Warning);
    caja->setWindowTitle(titulo);
    caja->setText(titulo);
    caja->setInformativeText(texto);
    QPushButton* botonNo = caja->addButton(no, QMessageBox::RejectRole);
    QPushButton* botonSi = caja->addButton(si, QMessageBox::DestructiveRole);
    caja->setDefaultButton(botonNo);
    caja->setEscapeButton(botonNo);
    return {caja, botonSi};
}
