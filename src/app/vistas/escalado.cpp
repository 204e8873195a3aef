/*
 * Adds the zoom commands to a menu, each calling paso with its own step, and provides a widget
 * that holds its content edge to edge.
 */
#include "app/vistas/escalado.h"

#include "app/idioma.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QVBoxLayout>

namespace TamanoUI {

void agregarMenu(QMenu& menu)
{
    const struct
    {
        const char* titulo;
        QKeySequence atajo;
        int n;
    } comandos[] = {
        {QT_TRID_NOOP("Agrandar la app"), QKeySequence(Qt::CTRL | Qt::Key_Plus), 1},
        {QT_TRID_NOOP("Achicar la app"), QKeySequence(Qt::CTRL | Qt::Key_Minus), -1},
        {QT_TRID_NOOP("Tamaño normal"), QKeySequence(Qt::CTRL | Qt::Key_0), 0},
    };
    for (const auto& c : comandos) {
        QAction* a = menu.addAction(L(c.titulo));
        a->setShortcut(c.atajo);
        // The step is copied into the lambda because the local table is gone by the time the
        // action is triggered.
        QObject::connect(a, &QAction::triggered, [n = c.n] { paso(n); });
    }
    menu.addSeparator();
}

} // namespace TamanoUI

Escalado::Escalado(QWidget* contenido, QWidget* parent) : QWidget(parent), m_contenido(contenido)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    // The layout makes the content a child of this widget, which then deletes it; with null the
    // layout stays empty.
    if (m_contenido)
        capa->addWidget(m_contenido);
}
