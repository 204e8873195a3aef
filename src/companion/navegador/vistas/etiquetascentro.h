#pragma once

#include <QColor>
#include <QString>

class QPainter;
class QRect;
class QFont;

// The small labels of the companion's central list, painted into a row's cells.

// A coloured dot with a short caption, on one line.
struct EtiquetaSuave
{
    QString texto;
    QColor color;
    void pintar(QPainter& p, const QRect& celda, const QFont& base, const QColor& secundario) const;
};

// The duration cell: empty at 0 or less, orange past the longest track VirtualDJ's queue takes.
struct ColTiempo
{
    static constexpr int ancho = 50;
    double seg = 0;
    qreal size = 12;
    QString texto() const;
    bool largo() const;
    void pintar(QPainter& p, const QRect& celda, const QFont& base, const QColor& secundario) const;
};

// How a compatible track's energy compares with the one playing on VirtualDJ.
struct EtiquetaMovimiento
{
    int e = 0;
    // Below 1 when the playing track has no energy level.
    int ref = 0;
    QString texto() const;
    QColor color() const;
    QString ayuda() const;
    // The capsule's natural width.
    int ancho(const QFont& base) const;
    void pintar(QPainter& p, const QRect& celda, const QFont& base) const;
};
