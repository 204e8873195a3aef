/*
 * Adds the queue's entries to a track menu at the moment the menu is built, so the connection is
 * checked then and not again on the click.
 */
#include "vdj/bridge/vistas/menumascola.h"

#include "app/idioma.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"

#include <QAction>
#include <QMenu>

MenuMasCola::MenuMasCola(PuenteVDJ& p, ColaVDJ& c) : m_p(p), m_c(c) {}

void MenuMasCola::anadir(QMenu& menu, const QList<Tema>& temas)
{
    if (!m_p.conectado() || temas.isEmpty())
        return;
    // The click comes after this call returns, so the actions keep their own copy of the list and
    // a pointer to the queue, not references to locals.
    ColaVDJ* c = &m_c;
    const QList<Tema> lista = temas;
    QObject::connect(menu.addAction(L("+ Cola de VirtualDJ")), &QAction::triggered, &menu, [c, lista] {
        if (lista.size() == 1)
            c->anadir(lista.first());
        else
            c->anadirTodos(lista);
    });
    if (lista.size() == 1) {
        QObject::connect(menu.addAction(L("Mix now en VirtualDJ")), &QAction::triggered, &menu,
                         [c, t = lista.first()] { c->mixNow(t); });
    }
}
