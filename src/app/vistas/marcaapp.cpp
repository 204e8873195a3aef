/*
 * Lays out the logo, the product name and the BETA badge in one row. The logo's square of 20
 * pixels is reserved from the start, so the row does not shift when the image arrives later.
 */
#include "app/vistas/marcaapp.h"

#include "app/producto.h"
#include "app/vistas/etiquetabeta.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QHBoxLayout>
#include <QLabel>

MarcaApp::MarcaApp(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("marcaApp"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(7);
    // Ties the widget's size to the row's size hint, so the mark follows the width of the name and
    // the badge without anyone resizing it.
    fila->setSizeConstraint(QLayout::SetFixedSize);

    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("logo"));
    imagen->setFixedSize(20, 20);
    // The logo may still be decoding while the window is built: the mark fills in when it is ready.
    conPortadaVireluna(imagen, [imagen] { imagen->setPixmap(logoRedondeado(20, 5, imagen->devicePixelRatioF())); });
    fila->addWidget(imagen, 0, Qt::AlignVCenter);

    auto* nombre = new QLabel(Producto::nombre(), this);
    nombre->setObjectName(QStringLiteral("nombre"));
    QFont f = nombre->font();
    f.setPixelSize(letras::tamano(13));
    f.setWeight(QFont::ExtraBold);
    nombre->setFont(f);
    fila->addWidget(nombre, 0, Qt::AlignVCenter);

    fila->addWidget(new EtiquetaBeta(this), 0, Qt::AlignVCenter);
}
