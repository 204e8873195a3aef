/*
 * A push button whose click goes straight to `Modo::salir`; its label and tooltip are set only in
 * `retraducir`, which runs at the end of construction and again on each language change.
 */
#include "companion/vistas/botonappcompleta.h"

#include "app/idioma.h"
#include "companion/modo.h"
#include "companion/vistas/botoncompanero.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QEvent>

BotonAppCompleta::BotonAppCompleta(QWidget* parent) : BotonAppCompleta(Modo::shared(), parent) {}

BotonAppCompleta::BotonAppCompleta(Modo& modo, QWidget* parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("botonAppCompleta"));
    // The small bordered button of the design.
    setAttribute(Qt::WA_MacSmallSize);
    setFont(letras::conPuntos(font(), 11));
    setIcon(iconos::icono("arrow.up.left.and.arrow.down.right"));
    setCursor(Qt::PointingHandCursor);
    // The button keeps no pointer to `modo`; Qt drops the connection when either of the two is
    // destroyed.
    connect(this, &QPushButton::clicked, &modo, &Modo::salir);
    retraducir();
}

void BotonAppCompleta::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::LanguageChange)
        retraducir();
    QPushButton::changeEvent(evento);
}

void BotonAppCompleta::retraducir()
{
    setText(L("App completa"));
    setToolTip(L("Volver a la app completa (%@)", teclaCompanero()));
}
