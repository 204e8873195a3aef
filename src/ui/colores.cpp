/*
 * Supplies the program's colours, the looks derived from them and the logo. Colours that depend on
 * the edition are picked on first use and then kept. The ink for a fill is chosen by contrast
 * ratio, and the button palette and the style sheet both build on that choice. The logo is decoded
 * ahead on a worker or, if nobody started that, at its first use; the future shared by the logo
 * functions tells which, so the early start has to come before the first screen asks.
 */
#include "ui/colores.h"

#include "app/producto.h"
#include "base/alterminar.h"
#include "base/enfondo.h"

#include <QFuture>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QtConcurrentRun>
#include <QWidget>

#include <cmath>

namespace colores {

QColor secundario(const QWidget* w)
{
    return w->palette().color(QPalette::PlaceholderText);
}

QPalette paletaDestacada(QPalette p, const QColor& tinte)
{
    const QColor tinta = tintaSobre(tinte);
    // The inactive group gets the same colours, so the button keeps its fill when its window loses
    // the focus.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Button, tinte);
        p.setColor(g, QPalette::ButtonText, tinta);
    }
    // Disabled, the fill drops to 35 % opacity and the ink to 120 of 255, about 47 %.
    QColor apagado = tinte;
    apagado.setAlphaF(0.35f);
    QColor tintaApagada = tinta;
    tintaApagada.setAlpha(120);
    p.setColor(QPalette::Disabled, QPalette::Button, apagado);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, tintaApagada);
    return p;
}

void destacar(QPushButton& boton, const QColor& tinte)
{
    boton.setPalette(paletaDestacada(boton.palette(), tinte));
}

namespace {
qreal luminancia(const QColor& c)
{
    // Undoes the sRGB curve before the channels are weighted: 0.5 becomes about 0.214, and values
    // up to 0.04045 lie on its straight part.
    const auto canal = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * canal(rgb.redF()) + 0.7152 * canal(rgb.greenF()) + 0.0722 * canal(rgb.blueF());
}
} // namespace

qreal contraste(const QColor& a, const QColor& b)
{
    const qreal la = luminancia(a);
    const qreal lb = luminancia(b);
    // Larger over smaller, so the order of the arguments does not matter. The 0.05 keeps the
    // divisor above zero: black and white give 1.05 / 0.05 = 21, equal colours 1.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QString hojaElegido(const char* clase)
{
    const QColor p = pool();
    return QStringLiteral("%1:checked { background: %2; border-color: %2; color: %3; }")
        .arg(QLatin1String(clase), p.name(), tintaSobre(p).name());
}

QColor tintaSobre(const QColor& relleno)
{
    // A tie goes to black. For a fill of (0.95, 0.7, 0.24) the luminance is about 0.51, so black
    // gives about 11 and white under 2: black.
    return contraste(relleno, Qt::black) >= contraste(relleno, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor bordeCasilla()
{
    return QColor(150, 156, 168);
}

QColor pool()
{
    // The edition is read at the first call only; the colour then stays for the whole run.
    static const QColor c = Producto::esOstrial() ? Sigmix::verde() : QColor::fromRgbF(0.95f, 0.7f, 0.24f);
    return c;
}

QColor zenobra()
{
    return QColor::fromRgbF(1.0f, 0.35f, 0.35f);
}

QColor fondo()
{
    static const QColor c = Producto::esOstrial() ? Sigmix::fondo() : QColor::fromRgbF(0.067f, 0.075f, 0.094f);
    return c;
}

QColor cinarium()
{
    return QColor::fromRgbF(0.36f, 0.58f, 1.0f);
}

QColor miVDJ()
{
    return QColor::fromRgbF(0.3f, 0.82f, 0.62f);
}

QColor karaoke()
{
    return QColor::fromRgbF(0.72f, 0.45f, 1.0f);
}

QColor verde()
{
    return QColor::fromRgbF(0.2f, 0.78f, 0.35f);
}

} // namespace colores

namespace Sigmix {

namespace {
QColor rgb(float r, float g, float b, float a = 1)
{
    return QColor::fromRgbF(r, g, b, a);
}
} // namespace

QColor fondo()
{
    static const QColor c = rgb(0.059f, 0.067f, 0.078f);
    return c;
}

QColor panel()
{
    static const QColor c = rgb(0.086f, 0.094f, 0.114f);
    return c;
}

QColor panelAlto()
{
    static const QColor c = rgb(0.115f, 0.125f, 0.15f);
    return c;
}

QColor borde()
{
    static const QColor c = rgb(1, 1, 1, 0.07f);
    return c;
}

QColor verde()
{
    static const QColor c = rgb(0.208f, 0.816f, 0.541f);
    return c;
}

QColor ambar()
{
    static const QColor c = rgb(0.961f, 0.725f, 0.259f);
    return c;
}

QColor rojo()
{
    static const QColor c = rgb(1, 0.365f, 0.365f);
    return c;
}

QColor gris()
{
    static const QColor c = rgb(0.545f, 0.576f, 0.631f);
    return c;
}

QColor tinta()
{
    static const QColor c = rgb(0.031f, 0.075f, 0.051f);
    return c;
}

QColor semaforo(int nivel)
{
    return nivel == 0 ? verde() : nivel == 1 ? ambar() : rojo();
}

} // namespace Sigmix

namespace {

QImage decodificarPortada()
{
    // A QImage, not a QPixmap, because this may run on a worker and pixmaps belong to the GUI
    // thread.
    return QImage(QStringLiteral(":/imagenes/vireluna.png"));
}

// Set on the main thread only, before the first screen.
QFuture<QImage> portadaAdelantada;

} // namespace

void adelantarPortadaVireluna()
{
    // A default-made future is not valid, so the first call starts the decoding and later ones do
    // nothing.
    if (!portadaAdelantada.isValid())
        portadaAdelantada = QtConcurrent::run(&enFondo(), decodificarPortada);
}

void conPortadaVireluna(QObject* contexto, std::function<void()> hacer)
{
    // Nothing was started, so there is nothing to wait for: portadaVireluna decodes the picture
    // itself when asked.
    if (!portadaAdelantada.isValid()) {
        hacer();
        return;
    }
    alTerminar(portadaAdelantada, contexto, std::move(hacer));
}

QPixmap portadaVireluna()
{
    static const QPixmap logo = [] {
        // result() blocks until the worker is done; callers that must not wait go through
        // conPortadaVireluna first.
        QPixmap p = QPixmap::fromImage(portadaAdelantada.isValid() ? portadaAdelantada.result() : decodificarPortada());
        if (p.isNull()) {
            p = QPixmap(64, 64);
            p.fill(Qt::transparent);
        }
        return p;
    }();
    return logo;
}

QPixmap logoRedondeado(int lado, qreal radio, qreal escala)
{
    // The pixmap holds device pixels while the painting below is in points: 40 points at ratio 2
    // make 80 × 80 pixels. The ratio is set before the painter opens, so the painter scales by it.
    QPixmap destino(QSize(lado, lado) * escala);
    destino.setDevicePixelRatio(escala);
    destino.fill(Qt::transparent);
    QPainter p(&destino);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath camino;
    camino.addRoundedRect(QRectF(0, 0, lado, lado), radio, radio);
    p.setClipPath(camino);
    p.drawPixmap(QRect(0, 0, lado, lado), portadaVireluna());
    return destino;
}
