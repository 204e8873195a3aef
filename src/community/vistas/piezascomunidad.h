#pragma once

#include "playlists/vistas/modelosplaylists.h"
#include "ui/pieza.h"
#include "window/vecinosventana.h"

class AreaDJs;

// What the DJ area's screens lend the window, the home page and the member's playlists: the
// own-profile sheet, the shelf of the DJs the member follows and the strip that shares a playlist.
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

class PanelCompartirDJ final : public PanelCompartir
{
public:
    QWidget* crear(const QString& id, QWidget* padre) override;
};
