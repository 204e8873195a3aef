#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace prueba {

// The visible top-level window of type T (a prompt, an alert), or null.
template <class T>
T* abierto()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// The alert's button with this text, or null.
inline QPushButton* botonDe(QMessageBox* caja, const QString& texto)
{
    for (QAbstractButton* b : caja->buttons())
        if (b->text() == texto)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

} // namespace prueba
