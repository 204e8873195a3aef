/*
 * Joins the updater to the screens that show it, through two small adapters: one makes the notice
 * widget for the window, the other tells the settings whether a check is running. instalar()
 * creates both through Programa with the same Actualizador and connects their addresses, so they
 * must outlive the screens' use of them.
 */
#include "install/vistas/instalaractualizacion.h"

#include "base/programa.h"
#include "install/actualizador.h"
#include "install/vistas/avisoactualizacion.h"
#include "settings/vistas/vecinosajustes.h"
#include "ui/pieza.h"
#include "window/vecinosventana.h"

namespace partes::pantallasActualizador {

namespace {

class PiezaAvisoActualizacion final : public Pieza
{
public:
    explicit PiezaAvisoActualizacion(Actualizador& act) : m_act(act) {}
    QWidget* crear() override { return new AvisoActualizacion(m_act); }

private:
    Actualizador& m_act;
};

class RevisionDelActualizador final : public RevisionAjustes
{
public:
    explicit RevisionDelActualizador(Actualizador& act) : m_act(act) {}
    bool revisando() const override { return m_act.revisando(); }
    // The connection goes back to the caller, who can end it sooner; otherwise it lasts until
    // `contexto` or the updater is destroyed.
    QMetaObject::Connection alCambiar(QObject* contexto, std::function<void()> hacer) override
    {
        return QObject::connect(&m_act, &Actualizador::revisandoChanged, contexto, std::move(hacer));
    }

private:
    Actualizador& m_act;
};

} // namespace

void instalar(Programa& programa)
{
    Actualizador& act = Programa::de<Actualizador>();
    Programa::de<VecinosVentana>().avisoActualizacion.conectar(&programa.crear<PiezaAvisoActualizacion>(act));
    VecinosAjustes::shared().revision.conectar(&programa.crear<RevisionDelActualizador>(act));
    programa.marcar(Parte::actualizador);
}

} // namespace partes::pantallasActualizador
