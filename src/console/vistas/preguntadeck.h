#pragma once

#include <QString>

class QMessageBox;
class QPushButton;
class QWidget;

// A question before cutting what a deck plays: a warning box on `padre` with the title, what
// happens, the safe answer (the default, also Escape) and the destructive one, deleted as it
// closes. The caller connects the destructive button (`si`) and opens the box.
struct PreguntaDeck
{
    QMessageBox* caja;
    QPushButton* si;
};
PreguntaDeck preguntaDeck(QWidget* padre, const QString& titulo, const QString& texto, const QString& no,
                          const QString& si);

