/*
 * Builds the song requests model from services the program already holds and hooks it to what
 * drives it. The model is created first because each later step takes a reference to it. Its start
 * is not run here but handed to a launch step, while navigation and the library reach it through
 * an observer and a signal.
 */
#include "requests/instalar.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/estadovecinos.h"
#include "app/navegacion.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "player/reproductor.h"
#include "requests/peticiones.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"

namespace partes::peticiones {

namespace {

// Entering the requests section polls when the last poll is old.
class RevisionAlMostrar final : public RevisaPeticiones
{
public:
    explicit RevisionAlMostrar(Peticiones& p) : m_p(p) {}
    void revisar() override { m_p.revisarSiVieja(); }

private:
    // Only a reference is held, so the model has to live at least as long as this observer.
    Peticiones& m_p;
};

} // namespace

void instalar(Programa& programa)
{
    Peticiones& p = programa.crear<Peticiones>(Programa::de<Cuenta>(), Programa::de<Navegacion>(),
                                               Programa::de<EstadoVecinos>(), Programa::de<Reproductor>(),
                                               Programa::de<Avisos>(), Programa::de<Catalogo>(),
                                               Programa::de<Descargas>());
    p.unirVDJ(Programa::de<PuenteVDJ>(), Programa::de<ColaVDJ>());
    p.unirBiblioteca(Programa::de<MiVirtualDJ>());
    // The capture refers to the model itself, not to a local of this function, so the step can run
    // after instalar has returned.
    Programa::de<Delegado>().conectar(Delegado::Paso::peticiones, [&p] { p.arrancar(); });
    Programa::de<Navegacion>().peticiones.conectar(&programa.crear<RevisionAlMostrar>(p));
    QObject::connect(&Programa::de<MiVirtualDJ>(), &MiVirtualDJ::peticionHallada, &p, &Peticiones::redibujar);
    // Not marked installed yet: the companion's requests pane is still to come.
}

} // namespace partes::peticiones
