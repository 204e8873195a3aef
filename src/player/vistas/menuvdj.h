#pragma once

#include "haciavdj.h"

#include "records/tema.h"

class QMenu;

// The context menu of a track in the compact lists used beside VirtualDJ. While the bridge is
// connected its first entries load into a deck, mix now or queue; otherwise it plays here. Then
// pre-listening, like, add to a playlist and the download entries.
class MenuVDJ
{
public:
    explicit MenuVDJ(const Tema& tema, const HaciaVDJ::Modelos& m = HaciaVDJ::Modelos::delPrograma());

    // Fills `menu` from the state now, and fills it again whenever the bridge or the downloads
    // change while it exists.
    void poner(QMenu& menu) const;
    // The entries alone, from the state now.
    void llenar(QMenu& menu) const;

private:
    Tema m_tema;
    HaciaVDJ::Modelos m_m;
};
