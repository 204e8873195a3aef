#pragma once

#include "player/preescucha.h"
#include "player/reproductor.h"

class Ajustes;
class Catalogo;
class Descargas;
class Navegacion;
class Red;

// What the main player and pre-listening take from the rest of the program: files from the download
// manager, addresses from the catalogue, the place shown from navigation, the crossfade from the
// download settings and the network state.
class VecinosDelReproductor final : public Reproductor::Vecinos, public PreEscucha::Vecinos
{
public:
    VecinosDelReproductor(Descargas& descargas, Catalogo& catalogo, Navegacion& navegacion, Ajustes& ajustes, Red& red);

    std::optional<QUrl> paraSonar(const Tema& tema) override;
    QCoro::Task<Direccion> direccion(Tema tema) override;
    std::optional<OrigenSonido> aqui() const override;
    double fundido() const override;
    bool conectada() const override;
    bool enDisco(const Tema& tema) const override;

private:
    Descargas& m_descargas;
    Catalogo& m_catalogo;
    Navegacion& m_navegacion;
    Ajustes& m_ajustes;
    Red& m_red;
};
