#pragma once

#include "venues/perfilvenue.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class CopiaPerfil;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// What the venue sections' rows share.
namespace filasvenue {

// A caption under the fields, in the secondary colour unless another is given; it wraps.
QLabel* nota(const QString& texto, QWidget* padre, const QColor& color = QColor());
// Sets the field's text only when it differs, so that a redraw while the DJ types leaves the cursor
// alone.
void ponerTexto(QLineEdit& campo, const QString& texto);
// A text field whose edits go into `campo` of the copy as typed, `ejemplo` as its prompt.
QLineEdit* campo(CopiaPerfil& p, QWidget* padre, QString PerfilVenue::*campo, const QString& ejemplo = {});
// A line of the previews at the design's size, wrapping; secondary in the secondary colour.
QLabel* linea(QWidget* padre, qreal puntos, QFont::Weight peso = QFont::Normal, bool secundaria = false);
// The lines of a column, made again when the profile changes, and read back.
void ponerLineas(QVBoxLayout& columna, const QStringList& textos, QWidget* padre, qreal puntos, bool secundaria);
QStringList textosDe(const QVBoxLayout& columna);
// A date picker that writes dates the way the chosen language does ("vie 18 dic 2026",
// "Fri, Dec 18, 2026"), whatever the system's own locale.
void fechaDelIdioma(QDateEdit& campo);
// A form without labels' colons and with fields that grow, as the sections use.
QFormLayout* formulario(QWidget* padre);
// The service's warnings of a save, one wrapping line each in the warning colour, in place of those
// `lista` showed; it hides with none.
void ponerAvisos(QWidget& lista, const QStringList& avisos);

} // namespace filasvenue
