#pragma once

#include <QAbstractScrollArea>
#include <QLayout>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace prueba {

// Whether the layout `capa`, or one nested in it, places `w`.
inline bool enCapa(QLayout* capa, QWidget* w)
{
    if (!capa)
        return false;
    for (int i = 0; i < capa->count(); ++i) {
        QLayoutItem* item = capa->itemAt(i);
        if (item->widget() == w || enCapa(item->layout(), w))
            return true;
    }
    return false;
}

// The widgets shown inside `padre` and drawn with some size, in their stacking order.
inline QList<QWidget*> hijosMostrados(QWidget* padre)
{
    QList<QWidget*> hijos;
    for (QObject* o : padre->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && w->isVisible() && !w->geometry().isEmpty())
            hijos << w;
    }
    return hijos;
}

// What is wrong with the shown widgets under `raiz`: a child that reaches out of its parent ("X cut
// by Y") and two laid-out siblings drawn over one another ("X over Y"). Widgets placed by hand may
// overlap on purpose (layers, a panel opened over a list) and are only checked for being cut; a
// scrolled area's content is larger than its viewport by nature.
inline QStringList solapes(QWidget* raiz)
{
    QStringList faltas;
    const auto nombre = [](QWidget* w) {
        const QString n = w->objectName();
        const QString clase = QString::fromLatin1(w->metaObject()->className());
        return n.isEmpty() ? clase : QString(clase + u'(' + n + u')');
    };
    const std::function<void(QWidget*)> revisar = [&](QWidget* padre) {
        const QList<QWidget*> hijos = hijosMostrados(padre);
        auto* area = qobject_cast<QAbstractScrollArea*>(padre->parentWidget());
        const bool desplazado = area && area->viewport() == padre;
        for (int i = 0; i < hijos.size(); ++i) {
            QWidget* h = hijos.at(i);
            if (!desplazado && !padre->rect().contains(h->geometry()))
                faltas << QStringLiteral("%1 cut by %2").arg(nombre(h), nombre(padre));
            for (int j = i + 1; j < hijos.size(); ++j)
                if (enCapa(padre->layout(), h) && enCapa(padre->layout(), hijos.at(j))
                    && h->geometry().intersects(hijos.at(j)->geometry()))
                    faltas << QStringLiteral("%1 over %2").arg(nombre(h), nombre(hijos.at(j)));
            revisar(h);
        }
    };
    revisar(raiz);
    return faltas;
}

} // namespace prueba
