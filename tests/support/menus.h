#pragma once

#include <QAction>
#include <QMenu>
#include <QString>
#include <QStringList>

namespace prueba {

// A menu's entries as the user reads them, separators as "---".
inline QStringList textos(const QMenu& menu)
{
    QStringList r;
    for (QAction* a : menu.actions())
        r << (a->isSeparator() ? QStringLiteral("---") : a->text());
    return r;
}

// The menu's entry with this text, or null.
inline QAction* accion(const QMenu& menu, const QString& texto)
{
    for (QAction* a : menu.actions())
        if (a->text() == texto)
            return a;
    return nullptr;
}

} // namespace prueba
