#pragma once

#include "tracks/vecinosfila.h"

#include <QColor>
#include <QMenu>
#include <QPainter>

// A row button as a test lends it: a square of `lado` filled with `color`, or no button at all while
// `visible` is false (as VirtualDJ's queue button while the bridge is away); the tracks clicked are
// written down.
class BotonFalso final : public BotonFila
{
public:
    QSizeF lado{22, 22};
    bool visible = true;
    QColor color = Qt::red;
    QString texto;
    QList<Tema> pulsados;
    // The tracks the button carries a state for (liked).
    QList<Tema> conMarca;

    std::optional<QSizeF> tamano(const Tema&) const override
    {
        if (!visible)
            return std::nullopt;
        return lado;
    }
    void pintar(QPainter& p, const QRectF& donde, const Tema&, const QPalette&) const override
    {
        p.fillRect(donde, color);
    }
    void pulsar(const Tema& tema, QWidget*, const QRect&) override { pulsados << tema; }
    QString ayuda(const Tema&) const override { return texto; }
    bool conEstado(const Tema& tema) const override { return conMarca.contains(tema); }
};

// Menu entries as a test lends them: one entry titled `texto`; the tracks of every menu asked for are
// written down.
class EntradasFalsas final : public EntradasMenu
{
public:
    explicit EntradasFalsas(QString texto) : texto(std::move(texto)) {}

    QString texto;
    QList<QList<Tema>> pedidas;

    void anadir(QMenu& menu, const QList<Tema>& temas) override
    {
        pedidas << temas;
        menu.addAction(texto);
    }
};
