#pragma once

#include "app/comandos.h"

#include <QObject>

// Watches every key press of the program's windows for L and the space bar without modifiers, while
// no text field is being edited; a handled key is swallowed.
class TeclasGlobales : public QObject
{
    Q_OBJECT
public:
    explicit TeclasGlobales(Comandos& comandos = Comandos::shared(), QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Comandos& m_comandos;
};
