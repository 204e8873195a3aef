#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QObject;
class QWidget;

// A question before cutting what a deck plays: a warning box on `padre` with the title, what
// happens, the safe answer (the default, also Escape) and the destructive one, deleted as it
// closes. Its texts are asked for each time it is made: a change of language while it is open
// makes it again in the new one.
struct PreguntaDeck
{
    std::function<QString()> titulo;
    std::function<QString()> texto;
    std::function<QString()> no;
    std::function<QString()> si;
    // The destructive answer.
    std::function<void()> alSi;
    // However it closed, the member's close only (a remake is none).
    std::function<void()> alCerrar;
};

// Opens the question; `alHacer` gets each box made, the first and every remake. The callbacks run
// only while `dueno` lives.
void preguntarDeck(QWidget* padre, PreguntaDeck pregunta, QObject* dueno, std::function<void(QMessageBox*)> alHacer);
