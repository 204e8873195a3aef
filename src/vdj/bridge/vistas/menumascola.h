#pragma once

#include "tracks/vecinosfila.h"

class ColaVDJ;
class PuenteVDJ;

// The entries "+ Cola de VirtualDJ" and "Mix now en VirtualDJ" of track menus, only while the bridge
// is connected. Several tracks go to the queue as one block; Mix now takes one track.
class MenuMasCola final : public EntradasMenu
{
public:
    explicit MenuMasCola(PuenteVDJ& p, ColaVDJ& c);

    void anadir(QMenu& menu, const QList<Tema>& temas) override;

private:
    PuenteVDJ& m_p;
    ColaVDJ& m_c;
};
