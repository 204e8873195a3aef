#include "install/informes/piezashoja.h"

#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace piezasHoja {

QLabel* etiqueta(double puntos, bool secundaria, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setFont(letras::conPuntos(l->font(), puntos));
    l->setWordWrap(true);
    textoPlano::etiqueta(l);
    if (secundaria)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

QLabel* error(QWidget* padre)
{
    QLabel* l = etiqueta(12, false, padre);
    l->setObjectName(QStringLiteral("error"));
    QPalette rojo = l->palette();
    rojo.setColor(QPalette::WindowText, QColor(Qt::red));
    l->setPalette(rojo);
    return l;
}

QPlainTextEdit* campo(const QString& nombre, int alto, QWidget* padre)
{
    auto* c = new QPlainTextEdit(padre);
    c->setObjectName(nombre);
    c->setMinimumHeight(alto);
    c->setTabChangesFocus(true);
    const QColor borde = colores::secundario(padre);
    c->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid rgba(%1,%2,%3,77); border-radius: 6px; }")
                         .arg(borde.red())
                         .arg(borde.green())
                         .arg(borde.blue()));
    return c;
}

} // namespace piezasHoja
