#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QStringList>

class QLabel;
class QWidget;

// The program's icons, named by the design's symbol names ("wifi.slash"), drawn from one vendored
// open icon set through one name table (resources/icons/nombres.json).
namespace iconos {

// The icon in `color` (the palette's text colour when none is given); a null icon for an unknown name.
QIcon icono(const char* simbolo, const QColor& color = QColor());
QPixmap pixmap(const char* simbolo, int lado, const QColor& color = QColor(), qreal escala = 1.0);
// A label of `lado` pixels showing the symbol in `color` at `padre`'s scale.
QLabel* etiqueta(const char* simbolo, int lado, const QColor& color, QWidget* padre);

// Every name of the table, for the icon test.
QStringList nombres();
bool existe(const QString& simbolo);

} // namespace iconos
