#pragma once

#include "home/vistas/rejillagrupos.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QWidget>

// What the browse screens' tests look for in a screen: what shows, by type and by text.
namespace prueba {

template <class T>
QList<T*> mostrados(QWidget& w)
{
    QList<T*> r;
    for (T* x : w.findChildren<T*>())
        if (x->isVisibleTo(&w))
            r << x;
    return r;
}

// The button showing `texto`; nullptr when none does.
inline QAbstractButton* botonMostrado(QWidget& w, const QString& texto)
{
    for (QAbstractButton* b : mostrados<QAbstractButton>(w))
        if (b->text() == texto)
            return b;
    return nullptr;
}

// The names of the group cards shown, in order.
inline QStringList tarjetas(QWidget& w)
{
    QStringList r;
    for (RejillaGrupos* g : mostrados<RejillaGrupos>(w))
        for (BotonTarjeta* b : g->botones())
            r << b->text();
    return r;
}

inline QStringList etiquetas(QWidget& w)
{
    QStringList r;
    for (QLabel* l : mostrados<QLabel>(w))
        r << l->text();
    return r;
}

} // namespace prueba
