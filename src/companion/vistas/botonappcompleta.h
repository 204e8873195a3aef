#pragma once

#include <QPushButton>

class Modo;

// The companion's button back to the full window.
class BotonAppCompleta : public QPushButton
{
    Q_OBJECT
public:
    explicit BotonAppCompleta(QWidget* parent = nullptr);
    explicit BotonAppCompleta(Modo& modo, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* evento) override;

private:
    void retraducir();
};
