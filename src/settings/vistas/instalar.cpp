#include "settings/vistas/instalar.h"

#include "app/comandos.h"
#include "base/programa.h"
#include "settings/vistas/vecinosajustes.h"
#include "settings/vistas/ventanaajustes.h"

namespace partes::ventanaAjustes {

void instalar(Programa& programa)
{
    // Karaoke, the external screen, the plugins, the updater and the song requests connect theirs.
    programa.crear<VecinosAjustes>();
    Comandos::shared().ajustes.conectar(&programa.crear<VentanaAjustes>());
    programa.marcar(Parte::ventanaAjustes);
}

} // namespace partes::ventanaAjustes
