#include "console/vistas/capatexto.h"

#include "ui/letras.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

void CapaTexto::pintar(QPainter& p) const
{
    if (texto.isEmpty() || marco.isEmpty())
        return;
    p.save();
    p.setFont(letra);
    p.setPen(color);
    p.drawText(marco, Qt::TextSingleLine | Qt::TextDontClip | Qt::AlignVCenter | (derecha ? Qt::AlignRight : Qt::AlignLeft),
               texto);
    p.restore();
}

CapaTexto capaTexto(qreal tamano, QFont::Weight peso, bool derecha)
{
    CapaTexto c;
    c.letra = letras::conPuntos(QApplication::font(), tamano, peso);
    c.color = QApplication::palette().color(QPalette::WindowText);
    c.derecha = derecha;
    return c;
}
