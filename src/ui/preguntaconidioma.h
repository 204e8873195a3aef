#pragma once

#include "ui/hojaconidioma.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif

#include <functional>

class QDialog;
class QWidget;

// The member's answer to a question that follows the language (see HojaConIdioma), awaited without
// stopping the event loop. `esSi` reads, from the sheet as it finishes, whether the answer was yes.
// A sheet made again in a new language is no answer; one that goes without being closed (its window
// went away) is a no. `alHacer` gets each sheet made.
QCoro::Task<bool> preguntarConIdioma(QWidget* padre, HojaConIdioma::Fabrica fabrica, std::function<bool(QDialog*)> esSi,
                                     std::function<void(QDialog*)> alHacer = {});
