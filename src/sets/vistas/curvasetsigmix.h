#pragma once

#include "sets/setsigmix.h"

#include <QList>
#include <QPointF>
#include <QWidget>

// The whole set's energy as a line over its tracks: guides at 1, 5 and 10, the area under it in a
// green gradient, each transition in its verdict's colour, a dot per track (grey outline while not
// measured). Drawn in one pass from the set.
class CurvaSetSigmix : public QWidget
{
    Q_OBJECT
public:
    explicit CurvaSetSigmix(const SetSigmix& s = {}, QWidget* parent = nullptr);

    void setSet(const SetSigmix& s);
    // The drawing area inside the panel's margins and under the title row.
    QRectF lienzo() const;
    // The track's point within a drawing area of width `w` and height `h`.
    static QPointF punto(qsizetype k, qsizetype n, qint64 energia, qreal w, qreal h);
    static qreal y(qint64 energia, qreal h);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    SetSigmix m_s;
};

// The energy column beside the set's rows: energy from left (1) to right (10), one dot per track at
// the vertical middle of its row, the transitions in their verdict's colour (dashed when they call
// for care or clash), the level beside each measured dot.
class ColumnaEnergiaSigmix : public QWidget
{
    Q_OBJECT
public:
    explicit ColumnaEnergiaSigmix(const SetSigmix& s = {}, QWidget* parent = nullptr);

    void setSet(const SetSigmix& s);
    // Where each track's dot is drawn, in the column's own coordinates.
    QList<QPointF> puntos() const;
    static qreal x(qint64 energia, qreal w);
    static qreal y(qsizetype k);
    // The middle of the level number: left of the dot for 9 and 10, right of it below.
    static QPointF numero(const QPointF& punto, qint64 energia);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    SetSigmix m_s;
};
