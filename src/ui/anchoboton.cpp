/*
 * Measures a push button for a text it does not hold. A style option is filled from the button's
 * present state, icon and text give a contents size, and the button's style turns that into a full
 * width.
 */
#include "ui/anchoboton.h"

#include <QFontMetrics>

#include <algorithm>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

int anchoBotonCon(const QPushButton& boton, const QString& texto)
{
    // The steps of QPushButton::sizeHint, on another text.
    QStyleOptionButton opcion;
    opcion.initFrom(&boton);
    opcion.features = QStyleOptionButton::None;
    if (boton.isFlat())
        opcion.features |= QStyleOptionButton::Flat;
    if (boton.autoDefault())
        opcion.features |= QStyleOptionButton::AutoDefaultButton;
    if (boton.isDefault())
        opcion.features |= QStyleOptionButton::DefaultButton;
    opcion.text = texto;
    opcion.icon = boton.icon();
    opcion.iconSize = boton.iconSize();
    int ancho = 0;
    int alto = 0;
    if (!boton.icon().isNull()) {
        // Four pixels go on top of the icon's width: a 16-pixel icon starts the count at 20.
        ancho += opcion.iconSize.width() + 4;
        alto = opcion.iconSize.height();
    }
    const QSize letras = boton.fontMetrics().size(Qt::TextShowMnemonic, texto.isEmpty() ? QStringLiteral("XXXX") : texto);
    // The XXXX width counts only when there is no icon either.
    if (!texto.isEmpty() || ancho == 0)
        ancho += letras.width();
    if (!texto.isEmpty() || alto == 0)
        alto = std::max(alto, letras.height());
    opcion.rect.setSize(QSize(ancho, alto));
    return boton.style()->sizeFromContents(QStyle::CT_PushButton, &opcion, QSize(ancho, alto), &boton).width();
}
