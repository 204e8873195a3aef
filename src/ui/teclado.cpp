/*
 * Drops the keyboard focus when the active window's focus widget is one the user types in;
 * read-only views, buttons and other widgets keep theirs.
 */
#include "ui/teclado.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
bool esTexto(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
        return true;
    // A combo box counts only while editable; a plain list keeps its focus.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->isEditable();
    if (auto* texto = qobject_cast<QTextEdit*>(w))
        return !texto->isReadOnly();
    if (auto* plano = qobject_cast<QPlainTextEdit*>(w))
        return !plano->isReadOnly();
    return false;
}
}

void soltarTeclado()
{
    QWidget* ventana = QApplication::activeWindow();
    if (!ventana)
        return;
    QWidget* foco = ventana->focusWidget();
    if (foco && esTexto(foco))
        foco->clearFocus();
}
