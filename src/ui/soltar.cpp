#include "ui/soltar.h"

#include <QPointer>
#include <QWidget>

void soltarWidget(QWidget* widget, std::initializer_list<const QObject*> dejarDeOir)
{
    if (!widget)
        return;
    if (dejarDeOir.size() > 0) {
        QList<QObject*> oyentes = widget->findChildren<QObject*>();
        oyentes.prepend(widget);
        for (const QObject* origen : dejarDeOir) {
            for (QObject* o : std::as_const(oyentes))
                QObject::disconnect(origen, nullptr, o, nullptr);
        }
    }
    QWidget* padre = widget->parentWidget();
    widget->hide();
    // Out of the tree it stops answering its parent's layout, focus and look-ups (findChild) at
    // once; deleteLater() ends it when the event that is being delivered is over.
    widget->setParent(nullptr);
    widget->deleteLater();
    // It still goes no later than its old parent would have taken it: what it refers to may be
    // the parent's.
    if (padre) {
        QPointer<QWidget> guarda(widget);
        QObject::connect(padre, &QObject::destroyed, widget, [guarda] { delete guarda.data(); });
    }
}
