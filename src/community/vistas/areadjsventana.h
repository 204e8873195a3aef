#pragma once

#include "window/vecinosventana.h"

class AreaDJs;

// The main window's loads of the DJ community (the followed playlists and the feed, when a member
// is in) and the sidebar's "Dejar de seguir".
class AreaDJsDeVentana final : public AreaDJsVentana
{
public:
    explicit AreaDJsDeVentana(AreaDJs& area) : m_area(area) {}
    QCoro::Task<> cargarSeguidas() override;
    QCoro::Task<> cargarFeed() override;
    // The row goes once the service agrees; a refusal leaves it with a warning.
    void dejarDeSeguir(qint64 id) override;

private:
    AreaDJs& m_area;
};
