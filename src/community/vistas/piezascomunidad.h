#pragma once

#include "ui/pieza.h"
#include "window/vecinosventana.h"

class AreaDJs;

// What the DJ area's screens lend the window and the home page: the own-profile sheet and the
// shelf of the DJs the member follows.
class HojaMiPerfilDJ final : public Hoja
{
public:
    QDialog* crear(QWidget* padre) override;
};

class PiezaDJsQueSigo final : public Pieza
{
public:
    QWidget* crear() override;
};
