#pragma once

#include "app/comandos.h"

#include <QStringList>

// The player as the menus, the keys and the downloads see it, played by the test: it says what
// sounds and what is pre-listened, and writes down what it was asked to do.
class MandosFalsos final : public MandosReproductor
{
public:
    std::optional<Tema> sonando;
    std::optional<Tema> preEscuchado;
    double nivel = 0.5;
    QStringList hechos;

    void reproducirPausar() override { hechos << QStringLiteral("alternar"); }
    void siguiente() override { hechos << QStringLiteral("siguiente"); }
    void anterior() override { hechos << QStringLiteral("anterior"); }
    double volumen() const override { return nivel; }
    void fijarVolumen(double v) override { nivel = v; }
    std::optional<Tema> temaSonando() const override { return sonando; }
    std::optional<Tema> temaPreEscucha() const override { return preEscuchado; }
    void preEscuchar(const Tema& t) override { hechos << QStringLiteral("escuchar ") + t.id; }
    void pararPreEscucha() override { hechos << QStringLiteral("parar"); }
};
