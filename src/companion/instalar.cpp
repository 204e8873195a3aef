/*
 * Builds the companion mode controller and plugs it into the rest of the program through two thin
 * adapters. Each adapter holds only a reference to the one Modo and forwards every call to it, so
 * the core and the bridge see the same state and neither adapter keeps any of its own. Calls such
 * as alternar() or entrar() therefore reach the same object whichever side makes them.
 */
#include "companion/instalar.h"

#include "app/comandos.h"
#include "app/delegado.h"
#include "app/estadovecinos.h"
#include "app/navegacion.h"
#include "app/preferencias.h"
#include "base/programa.h"
#include "companion/modo.h"
#include "player/reproductor.h"
#include "vdj/bridge/puentevdj.h"

namespace partes::compa {

namespace {

// Companion mode as the core asks it.
class CompaniaDelModo final : public Compania
{
public:
    explicit CompaniaDelModo(Modo& modo) : m_modo(modo) {}
    bool activa() const override { return m_modo.compa(); }
    void alternar() override { m_modo.alternar(); }
    void salir() override { m_modo.salir(); }
    std::optional<Tema> seleccion() const override
    {
        // Without a list attached to the mode there is no selection to report, so the caller gets
        // an empty optional.
        return m_modo.lista ? m_modo.lista->seleccion() : std::nullopt;
    }
    bool traerSiEscondida() override { return m_modo.traerSiEscondida(); }

private:
    Modo& m_modo;
};

// Companion mode as the bridge follows and drives it.
class CompaneroDelModo final : public CompaneroPuente
{
public:
    explicit CompaneroDelModo(Modo& modo) : m_modo(modo) {}
    bool compa() const override { return m_modo.compa(); }
    bool ancho() const override { return m_modo.ancho(); }
    bool mirando() const override { return m_modo.mirando(); }
    void entrar() override { m_modo.entrar(); }
    void salir() override { m_modo.salir(); }
    void recolocar() override { m_modo.recolocar(); }
    QWindow* ventana() const override { return m_modo.ventana(); }

private:
    Modo& m_modo;
};

} // namespace

void instalar(Programa& programa)
{
    // Created before the adapters, which bind a reference to it and must not outlive it.
    Modo& modo = programa.crear<Modo>(Programa::de<PuenteVDJ>(), Programa::de<Reproductor>(), Programa::de<Navegacion>(),
                                      Programa::de<EstadoVecinos>(), Programa::de<Preferencias>());
    auto& compania = programa.crear<CompaniaDelModo>(modo);
    // The three core users get the address of the same adapter, so it has to stay alive as long as
    // any of them may call it.
    Programa::de<Navegacion>().compa.conectar(&compania);
    Programa::de<Comandos>().compa.conectar(&compania);
    Programa::de<Delegado>().compa.conectar(&compania);
    Programa::de<PuenteVDJ>().companero.conectar(&programa.crear<CompaneroDelModo>(modo));
    // Not marked installed yet: the companion's own layouts (the compact column and the wide
    // companion) are still to come.
}

} // namespace partes::compa
