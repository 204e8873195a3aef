/*
 * Builds the deck question as a message box and hands it to HojaConIdioma::abrir. One callback
 * makes the box from the question's text functions, another passes each box made to the caller,
 * and the close callback goes along separately.
 */
#include "console/vistas/preguntadeck.h"

#include "ui/hojaconidioma.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

void preguntarDeck(QWidget* padre, PreguntaDeck pregunta, QObject* dueno, std::function<void(QMessageBox*)> alHacer)
{
    // Copied out before the call because `pregunta` is moved into the builder's capture there, and
    // C++ leaves the order of argument evaluation open: read inside the call, it could already be
    // empty.
    auto cerrada = pregunta.alCerrar;
    // The answer reaches the owner only while it lives, as the other callbacks do.
    const QPointer<QObject> vivo(dueno);
    HojaConIdioma::abrir(
        padre,
        [pregunta = std::move(pregunta), vivo](QWidget* ventana) -> QDialog* {
            auto* caja = new QMessageBox(ventana);
            caja->setIcon(QMessageBox::Warning);
            const QString titulo = pregunta.titulo();
            caja->setWindowTitle(titulo);
            caja->setText(titulo);
            caja->setInformativeText(pregunta.texto());
            QPushButton* botonNo = caja->addButton(pregunta.no(), QMessageBox::RejectRole);
            QPushButton* botonSi = caja->addButton(pregunta.si(), QMessageBox::DestructiveRole);
            caja->setDefaultButton(botonNo);
            caja->setEscapeButton(botonNo);
            if (pregunta.alSi)
                QObject::connect(botonSi, &QPushButton::clicked, caja, [vivo, alSi = pregunta.alSi] {
                    // Checked at the click, since the owner may have gone while the box stayed
                    // open.
                    if (vivo)
                        alSi();
                });
            return caja;
        },
        dueno,
        [alHacer = std::move(alHacer)](QDialog* hoja) {
            if (alHacer)
                alHacer(static_cast<QMessageBox*>(hoja));
        },
        std::move(cerrada));
}
