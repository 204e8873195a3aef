#pragma once

#include "sets/mezcla.h"

#include <QColor>
#include <QWidget>

// The badge of one transition's verdict: a dot and its short text in the level's colour, in a thin
// frame; the reasons' explanations are its help text.
class AvisoMezcla : public QWidget
{
    Q_OBJECT
public:
    explicit AvisoMezcla(const Mezcla::Juicio& j = {}, QWidget* parent = nullptr);

    const Mezcla::Juicio& juicio() const { return m_j; }
    void setJuicio(const Mezcla::Juicio& j);
    QColor color() const;
    // The frame's colour: the level's at 0.35 opacity.
    QColor marco() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QFont letra() const;

    Mezcla::Juicio m_j;
};
