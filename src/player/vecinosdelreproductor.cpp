/*
 * Passes each request on to the one neighbour that can answer it and keeps only references, so all
 * five must outlive this object.
 */
#include "player/vecinosdelreproductor.h"

#include "app/navegacion.h"
#include "app/red.h"
#include "catalogue/ajustes.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"

VecinosDelReproductor::VecinosDelReproductor(Descargas& descargas, Catalogo& catalogo, Navegacion& navegacion,
                                             Ajustes& ajustes, Red& red)
    : m_descargas(descargas), m_catalogo(catalogo), m_navegacion(navegacion), m_ajustes(ajustes), m_red(red)
{
}

std::optional<QUrl> VecinosDelReproductor::paraSonar(const Tema& tema)
{
    return m_descargas.paraSonar(tema);
}

QCoro::Task<Direccion> VecinosDelReproductor::direccion(Tema tema)
{
    // The catalogue's task is returned without being awaited, so this function is no coroutine
    // itself.
    return m_catalogo.direccion(std::move(tema), false);
}

std::optional<OrigenSonido> VecinosDelReproductor::aqui() const
{
    return m_navegacion.aqui();
}

double VecinosDelReproductor::fundido() const
{
    return m_ajustes.fundido();
}

bool VecinosDelReproductor::conectada() const
{
    return m_red.conectada();
}

bool VecinosDelReproductor::enDisco(const Tema& tema) const
{
    // A track counts as on disk when the download manager has a path for it.
    return m_descargas.ruta(tema).has_value();
}
