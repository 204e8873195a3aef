#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTest>

#include <cmath>

namespace prueba {

// The mean colour of a picture: what the eye takes in of a button at a glance.
inline QColor colorMedio(const QImage& imagen)
{
    const QImage rgb = imagen.convertToFormat(QImage::Format_RGB32);
    double r = 0, g = 0, b = 0;
    const qint64 n = qint64(rgb.width()) * rgb.height();
    if (n == 0)
        return {};
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            r += qRed(fila[x]);
            g += qGreen(fila[x]);
            b += qBlue(fila[x]);
        }
    }
    return QColor(int(r / n), int(g / n), int(b / n));
}

inline int distancia(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// How far apart a chosen and an unchosen button must look (the sum of the three channels' differences
// of their mean colours): the style's own pressed shade moves it by a few units, a fill by hundreds.
constexpr int kDistanciaElegido = 80;

// A click on an unchosen checkable button marks it, and the mark shows: its picture changes clearly.
// For a button that a second click unmarks, that click brings the first look back. Empty when all
// holds, else what failed.
inline QString marcaQueSeVe(QAbstractButton& boton, bool segundoClicQuita)
{
    if (!boton.isCheckable())
        return QStringLiteral("no se puede marcar");
    if (boton.isChecked())
        return QStringLiteral("ya estaba marcado");
    const QColor antes = colorMedio(boton.grab().toImage());
    QTest::mouseClick(&boton, Qt::LeftButton);
    if (!boton.isChecked())
        return QStringLiteral("el clic no lo marcó");
    const QColor marcado = colorMedio(boton.grab().toImage());
    if (distancia(antes, marcado) < kDistanciaElegido)
        return QStringLiteral("marcado se ve igual: %1 y %2").arg(antes.name(), marcado.name());
    if (segundoClicQuita) {
        QTest::mouseClick(&boton, Qt::LeftButton);
        if (boton.isChecked())
            return QStringLiteral("el segundo clic no lo quitó");
        const QColor despues = colorMedio(boton.grab().toImage());
        if (distancia(antes, despues) >= kDistanciaElegido / 4)
            return QStringLiteral("sin marcar no vuelve a verse como antes: %1 y %2").arg(antes.name(), despues.name());
    }
    return {};
}

} // namespace prueba
