/*
 * Draws one line of text in its frame without clipping it, and builds such pieces with the
 * application's font and text colour.
 */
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
    // Centring wins over `derecha`, which is true by default and need not be cleared.
    const Qt::Alignment lado = centrado ? Qt::AlignHCenter : derecha ? Qt::AlignRight : Qt::AlignLeft;
    p.drawText(marco, Qt::TextSingleLine | Qt::TextDontClip | Qt::AlignVCenter | lado, texto);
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
