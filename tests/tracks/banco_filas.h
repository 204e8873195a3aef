#pragma once

#include "app/red.h"
#include "app/seleccion.h"
#include "player/banco_reproductor.h"
#include "tracks/filatema.h"
#include "tracks/instalar.h"
#include "ui/colores.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#ifndef Q_MOC_RUN
// Pixels close to the accent colour in a part of a picture.
inline int tonosPool(const QImage& img, const QRect& zona)
{
    const QColor pool = colores::pool();
    int n = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - pool.red()) < 30 && std::abs(c.green() - pool.green()) < 30
                && std::abs(c.blue() - pool.blue()) < 30)
                ++n;
        }
    return n;
}

// The player's bench plus what track rows read besides: the core's network state (nobody watches
// it), selection and companion mode, and the rows' neighbours.
struct BancoFilas : BancoReproductor
{
    BancoFilas() { partes::pistas::instalar(nucleo.programa); }

    Red& red = nucleo.red;
    // The rows' neighbours as the program builds them, for the test to connect its fakes to.
    VecinosFila& vecinos() { return VecinosFila::shared(); }

    ModelosFila modelos() { return {&rep, &dl, &nucleo.seleccion, &*pre, &red, &nucleo.estado, &vecinos()}; }

    // The row painted alone, as a list paints it, over the palette's base colour.
    static QImage pintar(const FilaTema& fila, int ancho = 760)
    {
        const int alto = FilaTema::alto(qApp->font());
        QImage img(ancho, alto, QImage::Format_ARGB32_Premultiplied);
        img.fill(qApp->palette().color(QPalette::Base));
        QPainter p(&img);
        FilaTema::Pintura como;
        como.paleta = qApp->palette();
        como.base = qApp->font();
        fila.pintar(p, img.rect(), como);
        return img;
    }
};
#endif
