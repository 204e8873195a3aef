#include "tracks/instalar.h"

#include "app/estadovecinos.h"
#include "base/programa.h"
#include "tracks/filatema.h"

namespace partes::pistas {

void instalar(Programa& programa)
{
    AvisoFilas& aviso = programa.crear<AvisoFilas>();
    EstadoVecinos& estado = Programa::de<EstadoVecinos>();
    FilaTema::modoCompa = [&estado] { return estado.compa(); };
    QObject::connect(&estado, &EstadoVecinos::compaChanged, &aviso, [] { AvisoFilas::repintar(); });
    programa.marcar(Parte::pistas);
}

} // namespace partes::pistas
