#include "vdj/library/instalar.h"

#include "app/delegado.h"
#include "base/programa.h"
#include "platform/volumenes.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"

namespace partes::biblioteca {

void instalar(Programa& programa)
{
    programa.crear<plataforma::VigiaMontajes>();
    MiVirtualDJ& biblioteca = programa.crear<MiVirtualDJ>();
    QObject::connect(&Programa::de<PuenteVDJ>(), &PuenteVDJ::refrescarBiblioteca, &biblioteca, &MiVirtualDJ::refrescar);
    Programa::de<Delegado>().conectar(Delegado::Paso::miVirtualDJ, [&biblioteca] { biblioteca.arrancar(); });
    programa.marcar(Parte::biblioteca);
}

} // namespace partes::biblioteca
