#pragma once

#include "records/tema.h"
#include "sets/setsigmix.h"
#include "sets/vistas/modelossets.h"
#include "vdj/library/pistavdj.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QMimeData;
class QObject;
class QWidget;

namespace sets {

// Asks for a set's name in a modal prompt ("Guardar" when `boton` is empty) and hands the typed
// name, trimmed of spaces and tabs, to `listo` once confirmed; a blank name or "Cancelar" gives
// nothing.
// Each text is asked again when a change of language makes the prompt anew.
void pedirNombreSet(std::function<QString()> titulo, const QString& inicial, std::function<void(QString)> listo,
                    std::function<QString()> boton = {}, QWidget* padre = nullptr);

// On the next turn of the event loop (a menu has closed by then): asks for a name, makes the set
// with these library tracks and shows it.
void nuevoSet(const QList<PistaVDJ>& pistas, const ModelosSets& m = ModelosSets::delPrograma(), QWidget* padre = nullptr);

// Asks before deleting the set; only "Borrar" deletes (Return does not). The set's screen is left
// before the set goes.
void confirmarBorrarSet(const SetSigmix& s, const ModelosSets& m = ModelosSets::delPrograma(), QWidget* padre = nullptr);

// Whether a drag carries tracks: the program's own track key or files.
bool sonTemas(const QMimeData* datos);

// The paths of the dropped tracks that come from the DJ's own library, in drop order.
QStringList rutasDeBiblioteca(const QList<Tema>& temas);

// The library's tracks for these paths, looked up off the main thread; an empty map without an
// index. `listo` runs on the main thread unless `contexto` is gone by then.
void buscarEnBiblioteca(const QStringList& rutas, QObject* contexto,
                        std::function<void(QHash<QString, PistaVDJ>)> listo);

// The dropped tracks that are in the DJ's library, in drop order, handed to `listo` once, on the
// main thread; nothing at all when none of them is.
void pistasSoltadas(const QList<Tema>& temas, QObject* contexto, std::function<void(QList<PistaVDJ>)> listo);

} // namespace sets
