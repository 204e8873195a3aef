#pragma once

#include "ui/paneles.h"

#include <QStringList>

#include <optional>

// The system's open panels as a test answers them: each question is written down (its title or
// message and its button or filter) and answered with `respuesta`. Installed for the object's life.
class PanelesFalsos final : public Paneles
{
public:
    PanelesFalsos() { Paneles::instalar(this); }
    ~PanelesFalsos() override { Paneles::instalar(nullptr); }
    PanelesFalsos(const PanelesFalsos&) = delete;
    PanelesFalsos& operator=(const PanelesFalsos&) = delete;

    std::optional<QString> respuesta;
    QStringList preguntas;

    std::optional<QString> carpeta(QWidget*, const QString& mensaje, const QString& boton) override
    {
        preguntas << mensaje << boton;
        return respuesta;
    }
    std::optional<QString> archivo(QWidget*, const QString& titulo, const QString&, const QString& filtro) override
    {
        preguntas << titulo << filtro;
        return respuesta;
    }
    std::optional<QString> carpetaOArchivo(QWidget*, const QString& titulo, const QString& boton,
                                           const QString& extension) override
    {
        preguntas << titulo << boton << extension;
        return respuesta;
    }
    std::optional<QString> guardarComo(QWidget*, const QString& mensaje, const QString& nombre,
                                       const QString& extension) override
    {
        preguntas << mensaje << nombre << extension;
        return respuesta;
    }
};
