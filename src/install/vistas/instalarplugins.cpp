/*
 * Lends the plugin views to the screens that place them, each behind an adapter that makes the
 * widget or dialog when asked. instalar() creates one PiezasPlugins holding all the adapters,
 * connects their addresses to the screens' slots, gives both plugins their removal question and
 * then marks the part as installed. The adapters keep references to the plugins and the bridge,
 * which must therefore outlive them.
 */
#include "install/vistas/instalarplugins.h"

#include "app/idioma.h"
#include "base/programa.h"
#include "companion/ancho/vecinosancho.h"
#include "companion/cola/seccioncolavdj.h"
#include "companion/columna/ventanacompanero.h"
#include "console/vistas/mixervdj.h"
#include "install/pluginvdj.h"
#include "install/vistas/avisopluginvdj.h"
#include "install/vistas/estadosinpuente.h"
#include "install/vistas/filapluginvdj.h"
#include "install/vistas/hojaqueesplugin.h"
#include "ui/hojaconidioma.h"
#include "settings/vistas/vecinosajustes.h"
#include "vdj/bridge/puentevdj.h"
#include "window/vecinosventana.h"

#include <QPointer>
#include <QVBoxLayout>

namespace partes::pantallasPlugins {

namespace {

// One type serves both layouts: `m_columna` is fixed when the piece is built and passed to each
// notice it makes.
class PiezaAvisoPlugin final : public Pieza
{
public:
    PiezaAvisoPlugin(bool columna, PluginVDJ& pl, PuenteVDJ& p) : m_columna(columna), m_pl(pl), m_p(p) {}
    QWidget* crear() override { return new AvisoPluginVDJ(m_columna, m_pl, m_p); }

private:
    const bool m_columna;
    PluginVDJ& m_pl;
    PuenteVDJ& m_p;
};

// The sheet gets an empty callback, so it ends itself with done().
class HojaDelPlugin final : public Hoja
{
public:
    explicit HojaDelPlugin(PluginVDJ& pl) : m_pl(pl) {}
    // Its buttons close it; the window lowers the flag when it closes.
    QDialog* crear(QWidget* padre) override { return new HojaQueEsPlugin({}, m_pl, padre); }

private:
    PluginVDJ& m_pl;
};

// The placeholder for the deck strip and the queue's panel, each in its own size.
class PlacaDelPlugin final : public PlacaSinPuente
{
public:
    PlacaDelPlugin(bool grande, PluginVDJ& pl, PuenteVDJ& p) : m_grande(grande), m_pl(pl), m_p(p) {}
    QWidget* crear(QWidget* padre) override { return new EstadoSinPuente(m_grande, std::nullopt, m_pl, m_p, padre); }

private:
    const bool m_grande;
    PluginVDJ& m_pl;
    PuenteVDJ& m_p;
};

class EstadosDelPlugin final : public EstadosSinPuente
{
public:
    EstadosDelPlugin(PluginVDJ& pl, PuenteVDJ& p) : m_pl(pl), m_p(p) {}
    // Here the caller picks the size at each call, while PlacaDelPlugin has it fixed from
    // construction.
    QWidget* crearEstadoSinPuente(bool grande, QWidget* padre) override
    {
        return new EstadoSinPuente(grande, std::nullopt, m_pl, m_p, padre);
    }

private:
    PluginVDJ& m_pl;
    PuenteVDJ& m_p;
};

class PluginsDeAjustes final : public PluginsAjustes
{
public:
    PluginsDeAjustes(PluginsVDJ& plugins, PuenteVDJ& p) : m_plugins(plugins), m_p(p) {}
    // Each call builds a new container with its two rows, owned by `padre` through Qt's parent
    // tree.
    QWidget* filas(QWidget* padre) override
    {
        auto* w = new QWidget(padre);
        w->setObjectName(QStringLiteral("filasPlugins"));
        auto* capa = new QVBoxLayout(w);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(14);
        PluginVDJ& palcoral = m_plugins.palcoral;
        // The row's action may look at the tab only while it exists: the pointer turns null when
        // the container is destroyed. `palcoral` can be captured by reference because it names a
        // member of `m_plugins`, not an object local to this method.
        QPointer<QWidget> tab(w);
        // The tab opens its own explanation, over the settings window.
        capa->addWidget(new FilaPluginVDJ(palcoral, m_p, [tab, &palcoral] {
            if (!tab)
                return;
            // The window is asked for at the click, not when the rows are built, since the
            // container may not yet be inside the settings window then.
            HojaConIdioma::abrir(
                tab->window(), [&palcoral](QWidget* padre) { return new HojaQueEsPlugin({}, palcoral, padre); },
                tab->window());
        }, w));
        // An empty action hides this row's "Qué es" button.
        capa->addWidget(new FilaPluginVDJ(m_plugins.zenobra, m_p, {}, w));
        return w;
    }
    void verRegistro() override { PluginVDJ::verRegistro(); }

private:
    PluginsVDJ& m_plugins;
    PuenteVDJ& m_p;
};

// What the views lend, one of each, for the program's life.
struct PiezasPlugins
{
    // The settings piece takes the whole set of plugins because it shows a row for each of the
    // two; the others get `palcoral` alone. The flags choose the shape: `grande` passes true and
    // `pequena` false to the same placeholder type.
    PiezasPlugins(PluginsVDJ& plugins, PuenteVDJ& p)
        : fila(false, plugins.palcoral, p), columna(true, plugins.palcoral, p), hoja(plugins.palcoral),
          grande(true, plugins.palcoral, p), pequena(false, plugins.palcoral, p), consola(plugins.palcoral, p),
          ajustes(plugins, p)
    {
    }

    // The notice is only ever the booth plugin's, as is the placeholder.
    PiezaAvisoPlugin fila;
    PiezaAvisoPlugin columna;
    HojaDelPlugin hoja;
    PlacaDelPlugin grande;
    PlacaDelPlugin pequena;
    EstadosDelPlugin consola;
    PluginsDeAjustes ajustes;
};

} // namespace

void instalar(Programa& programa)
{
    PluginsVDJ& plugins = Programa::de<PluginsVDJ>();
    // Created before any slot is connected, as the lines below hand out addresses of this object's
    // members.
    PiezasPlugins& piezas = programa.crear<PiezasPlugins>(plugins, Programa::de<PuenteVDJ>());

    VecinosVentana& ventana = Programa::de<VecinosVentana>();
    ventana.avisoPlugin.conectar(&piezas.fila);
    ventana.hojaQueEsPlugin.conectar(&piezas.hoja);
    VecinosAncho& ancho = Programa::de<VecinosAncho>();
    // The window and the wide view share one piece without sharing a widget, since its crear()
    // returns a new notice each time.
    ancho.avisoPlugin.conectar(&piezas.fila);
    ancho.estadoSinPuente.conectar(&piezas.grande);
    VecinosCompanero::shared().avisoPlugin.conectar(&piezas.columna);
    Programa::de<VecinosSeccionColaVDJ>().estadoSinPuente.conectar(&piezas.pequena);
    Programa::de<VecinosConsola>().sinPuente.conectar(&piezas.consola);
    VecinosAjustes::shared().plugins.conectar(&piezas.ajustes);

    // Removing a plugin asks first, in an alert over the window in front.
    plugins.palcoral.ponerConfirmacion(&confirmarQuitarPlugin);
    plugins.zenobra.ponerConfirmacion(&confirmarQuitarPlugin);
    // Marked last, once the slots and both confirmations are in place.
    programa.marcar(Parte::plugins);
}

} // namespace partes::pantallasPlugins
