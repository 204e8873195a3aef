#include "catalogue/instalar.h"

#include "app/avisos.h"
#include "app/comandos.h"
#include "app/cuenta.h"
#include "app/delegado.h"
#include "app/navegacion.h"
#include "app/red.h"
#include "base/programa.h"
#include "catalogue/ajustes.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "catalogue/generosartista.h"
#include "catalogue/motor.h"

namespace partes::catalogo {

namespace {
// The downloads' menu commands for the track that plays.
class MandosDeDescargas final : public MandosDescargas
{
public:
    explicit MandosDeDescargas(Descargas& descargas) : m_descargas(descargas) {}
    void bajar(const Tema& tema) override { m_descargas.bajar(tema); }
    void mostrarEnCarpeta(const Tema& tema) override { m_descargas.mostrarEnFinder(tema); }

private:
    Descargas& m_descargas;
};
// The tracks on disk or in the listening cache play without the network.
class LocalesDeDescargas final : public ArchivosLocales
{
public:
    explicit LocalesDeDescargas(Descargas& descargas) : m_descargas(descargas) {}
    bool esLocal(const Tema& tema) const override { return m_descargas.esLocal(tema); }

private:
    Descargas& m_descargas;
};
} // namespace

void instalar(Programa& programa)
{
    Ajustes& ajustes = programa.crear<Ajustes>();
    programa.crear<GenerosArtista>();
    Descargas& descargas = programa.crear<Descargas>(Programa::de<Avisos>());
    QObject::connect(&ajustes, &Ajustes::baseFijada, &descargas, [&descargas] { descargas.refrescar(0); });
    Catalogo& catalogo = programa.crear<Catalogo>(Programa::de<Cuenta>(), Programa::de<Navegacion>(), descargas);
    // A folder list that failed to load is asked for again once the network is back.
    QObject::connect(&Programa::de<Red>(), &Red::volvioLaRed, &catalogo, &Catalogo::alVolverLaRed);
    Programa::de<Comandos>().descargas.conectar(&programa.crear<MandosDeDescargas>(descargas));
    // What plays without the network.
    Programa::de<Red>().locales.conectar(&programa.crear<LocalesDeDescargas>(descargas));
    Delegado& delegado = Programa::de<Delegado>();
    delegado.conectar(Delegado::Paso::instalarMotor, [] { return Motor::instalarSiFalta(); });
    delegado.conectar(Delegado::Paso::limpiarCache, [&descargas] { descargas.limpiarCache(); });
    programa.marcar(Parte::catalogo);
}

} // namespace partes::catalogo
