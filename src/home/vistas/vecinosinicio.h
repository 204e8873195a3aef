#pragma once

#include "base/vecino.h"
#include "ui/pieza.h"

#include <functional>

class QWidget;

// The home page's banner of the newest announcement not yet closed, lent by the announcements' part;
// `abrir` opens the announcements. The banner takes no room while there is no such announcement.
class PiezaAviso
{
public:
    virtual ~PiezaAviso() = default;
    virtual QWidget* crear(std::function<void()> abrir) = 0;
};

// What the home page shows of parts built after it: the announcement banner at the top and, under the
// member's saved filters, the shelf of the DJs the member follows (their new playlists and coming
// nights), which takes no room while both are empty. Neither is placed until its part lends it.
struct VecinosInicio
{
    // Null where the home screens were not installed (a test's bare page).
    static VecinosInicio* buscar();

    Vecino<PiezaAviso> aviso{"VistaInicio.aviso", Parte::anuncios};
    Vecino<Pieza> djsQueSigo{"VistaInicio.djsQueSigo", Parte::comunidad};
};
