#pragma once

#include "community/vistas/vecinoscomunidad.h"

#include <QStringList>

#include <optional>

// The picture upload as a test answers it: every file handed over is written down and answered
// with `direccion` (nothing: refused or failed).
class SubidaFalsa final : public SubidaImagen
{
public:
    QStringList archivos;
    std::optional<QString> direccion;

    QCoro::Task<std::optional<QString>> subirImagen(QString archivo) override
    {
        archivos << archivo;
        co_return direccion;
    }
};
