#pragma once

#include <QColor>
#include <QPalette>
#include <QPixmap>

#include <functional>

class QObject;
class QPushButton;
class QWidget;

// The design's colours, one place for the whole program, per edition.
namespace colores {

// Accent of pool items, buttons and the avatar's fallback disc.
QColor pool();
// Error texts.
QColor zenobra();
// The program's background.
QColor fondo();
// Items of the branded video library (the engine's videos).
QColor cinarium();
// Items of the member's own VirtualDJ library.
QColor miVDJ();
// Karaoke items.
QColor karaoke();
// What is done and fine: a file on disk.
QColor verde();
// Secondary text and icons of a widget: its palette's placeholder colour.
QColor secundario(const QWidget* w);
// A screen's main button ("Tocar"): filled with `tinte`, black text, both faded while disabled.
void destacar(QPushButton& boton, const QColor& tinte);
// `base` with a button's colours filled as `destacar` fills them: the look of a main button, and
// of every chosen (checked) button of the program, filled in the pool colour.
QPalette paletaDestacada(QPalette base, const QColor& tinte);
// The chosen look for a button drawn by a style sheet of its own (a segment with its own border),
// the one the style gives every other checkable button: `clase` is "QToolButton" or "QPushButton".
QString hojaElegido(const char* clase);
// The ink that reads on `relleno`: black or white, whichever contrasts more.
QColor tintaSobre(const QColor& relleno);
// The outline of an unmarked check box or radio button, clear of the dark background.
QColor bordeCasilla();
// The contrast ratio of two opaque colours (1 to 21), as the web's accessibility guidelines compute it.
qreal contraste(const QColor& a, const QColor& b);

} // namespace colores

// The set builder's palette, the same in both editions.
namespace Sigmix {
QColor fondo();
QColor panel();
QColor panelAlto();
// White at opacity 0.07.
QColor borde();
// The verdict levels 0, 1 and 2.
QColor verde();
QColor ambar();
QColor rojo();
QColor gris();
// Dark ink for text and icons on green fills.
QColor tinta();
// The colour of a verdict level: green for 0, amber for 1, red for any other.
QColor semaforo(int nivel);
} // namespace Sigmix

// The product's logo; an empty 64 × 64 picture when the resource cannot be read.
QPixmap portadaVireluna();
// Starts decoding the logo on a worker while the program starts: the first screen (signing in or
// the main window) shows it, and then finds it decoded.
void adelantarPortadaVireluna();
// Runs `hacer` once the logo is decoded: at once when it is (or was not started ahead), else from
// the event loop when it is; never once `contexto` is gone. What shows the logo while the window is
// being built asks through here, so the build never waits for the decoding.
void conPortadaVireluna(QObject* contexto, std::function<void()> hacer);

// The logo at `lado` points, clipped to a rounded square of corner radius `radio`, drawn for a
// screen of pixel ratio `escala`.
QPixmap logoRedondeado(int lado, qreal radio, qreal escala);
