#pragma once

#include "app/avisos.h"

#include <QObject>
#include <QStringList>

// Every note and warning written to the notes model while this lives, in order.
class NotasVistas : public QObject
{
public:
    explicit NotasVistas(Avisos& avisos)
    {
        connect(&avisos, &Avisos::notaEscrita, this, [this](const QString& t) { notas << t; });
        connect(&avisos, &Avisos::avisoEscrito, this, [this](const QString& t) { this->avisos << t; });
    }

    QStringList notas;
    QStringList avisos;
};
