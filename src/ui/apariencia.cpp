#include "ui/apariencia.h"

#include "ui/colores.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

void aplicarAparienciaOscura(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    const QColor fondo = colores::fondo();
    const QColor base(28, 31, 38);
    const QColor texto(235, 235, 240);
    const QColor apagado(128, 132, 140);
    p.setColor(QPalette::Window, fondo);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, fondo.lighter(120));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, texto);
    p.setColor(QPalette::PlaceholderText, apagado);
    p.setColor(QPalette::Text, texto);
    p.setColor(QPalette::Button, base);
    p.setColor(QPalette::ButtonText, texto);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Link, colores::pool());
    p.setColor(QPalette::Highlight, colores::pool());
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Text, apagado);
    p.setColor(QPalette::Disabled, QPalette::WindowText, apagado);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, apagado);
    // The style etches disabled text (menu items) with a copy in Light one pixel down: a light
    // smear on this dark look.
    p.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
    app.setPalette(p);
}
