#pragma once

#include <QWidget>

// The one-time bubble that announces the companion, shown under its button.
class GloboCompanero : public QWidget
{
    Q_OBJECT
public:
    explicit GloboCompanero(QWidget* parent = nullptr);

Q_SIGNALS:
    // A click anywhere on it.
    void pulsado();

protected:
    void mousePressEvent(QMouseEvent* evento) override;
};
