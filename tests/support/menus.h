#pragma once

#include <QAction>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTest>

namespace prueba {

// A title as Qt shows it on a menu item, button or tab: a lone "&" marks the next letter and is not
// shown, "&&" shows one "&".
inline QString textoVisible(const QString& titulo)
{
    QAction a;
    a.setText(titulo);
    return a.iconText();
}

// The names from outside that such a title must show whole: an "&" inside, a doubled one, one at the
// end.
inline QStringList nombresConAmpersand()
{
    return {QStringLiteral("La Terraza Bar & Grill"), QStringLiteral("R&&B Lounge"), QStringLiteral("Salsa &")};
}

// A test's table over those names, in one column "nombre".
inline void filasConAmpersand()
{
    QTest::addColumn<QString>("nombre");
    for (const QString& n : nombresConAmpersand())
        QTest::newRow(qPrintable(n)) << n;
}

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
