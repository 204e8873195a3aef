/*
 * Keeps a process-wide register of the live neighbour pointers and gives each program part a
 * printable name. Constructing a Costura enters it in the register and destroying it takes it out,
 * so vivas() reflects the moment it is called.
 */
#include "base/vecino.h"


#include <algorithm>
#include <vector>

namespace {
std::vector<const Costura*>& lista()
{
    // Built on first use, so even a Costura constructed during static initialisation finds it
    // ready.
    static std::vector<const Costura*> l;
    return l;
}

// Same order as Parte, whose value is the index; the assertion below checks the count, not the
// order.
const char* const kNombres[] = {
    "nucleo",        "instalacion",      "catalogo", "reproductor",   "puente",      "biblioteca", "interfaz",
    "pistas",        "pantallasApp",     "pantallasCatalogo",         "pantallasReproductor",
    "buscar",        "ventana",          "ventanaAjustes",            "colaVDJ",     "acople",     "carpetasVDJ",
    "consola",       "compa",            "navegadorCompa",            "inicio",      "misPlaylists", "sets",
    "energia",       "peticiones",       "karaoke",  "venues",        "tarjetaDJ",   "comunidad",  "meGusta",
    "mensajes",      "anuncios",         "medidor",  "webs",          "actualizador", "plugins",   "informes",
    "admin",         "guiones",          "arrastreConsola",
};
static_assert(std::size(kNombres) == static_cast<size_t>(Parte::arrastreConsola) + 1, "one name per part");
} // namespace

QString nombreDe(Parte parte)
{
    return QString::fromLatin1(kNombres[static_cast<int>(parte)]);
}

Costura::Costura(const char* nombre, Parte proveedor) : m_nombre(nombre), m_proveedor(proveedor)
{
    lista().push_back(this);
}

Costura::~Costura()
{
    auto& l = lista();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

QList<const Costura*> Costura::vivas()
{
    return QList<const Costura*>(lista().begin(), lista().end());
}
