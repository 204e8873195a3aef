#include "venues/vistas/filasvenue.h"

#include "ui/colores.h"
#include "ui/letras.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace filasvenue {

QLabel* nota(const QString& texto, QWidget* padre, const QColor& color)
{
    auto* l = new QLabel(texto, padre);
    l->setWordWrap(true);
    l->setFont(letras::conPuntos(l->font(), 10));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color.isValid() ? color : colores::secundario(padre));
    l->setPalette(pal);
    return l;
}

void ponerTexto(QLineEdit& campo, const QString& texto)
{
    if (campo.text() != texto)
        campo.setText(texto);
}

QFormLayout* formulario(QWidget* padre)
{
    auto* f = new QFormLayout(padre);
    f->setContentsMargins(0, 0, 0, 0);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f->setRowWrapPolicy(QFormLayout::DontWrapRows);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return f;
}

} // namespace filasvenue
