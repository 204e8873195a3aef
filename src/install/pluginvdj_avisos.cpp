// When the plugin notice shows and how the member puts it away, the companion-mode hint, and the
// plugin log.
#include "install/pluginvdj.h"

#include "app/claves.h"
#include "app/cuenta.h"
#include "app/estadovecinos.h"
#include "app/preferencias.h"
#include "base/reloj.h"
#include "base/rutas.h"
#include "platform/escritorio.h"
#include "platform/ventanas.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

constexpr double kSemana = 604800;
// The hint waits for the main window to be in front of the member: a look every 2 s, for about
// three minutes at most.
constexpr auto kEntreMiradas = 2s;
constexpr int kMiradas = 90;
constexpr auto kAntesDelGlobo = 1500ms;
constexpr auto kGloboALaVista = 14s;

double segundosAhora()
{
    return static_cast<double>(Reloj::actual().ahora().toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

bool PluginVDJ::necesitaAviso() const
{
    return m_estado == Estado::falta || m_estado == Estado::viejo;
}

bool PluginVDJ::pospuesto() const
{
    const double hasta = m_e.preferencias.valor(esZenobra() ? claves::pluginZenobraAhoraNo : claves::pluginVDJAhoraNo);
    return segundosAhora() < hasta;
}

bool PluginVDJ::verAviso() const
{
    // An install's progress or failure shows whatever the plugin's state.
    if (m_paso.tipo != Paso::Tipo::nada)
        return true;
    return necesitaAviso() && !pospuesto() && !m_cerradoEstaSesion;
}

void PluginVDJ::seVio()
{
    if (m_salioEstaSesion)
        return;
    m_salioEstaSesion = true;
    anotar(QStringLiteral("aviso a la vista (") + crudo(m_estado) + u')');
}

void PluginVDJ::ahoraNo()
{
    m_e.preferencias.fijar(esZenobra() ? claves::pluginZenobraAhoraNo : claves::pluginVDJAhoraNo,
                           segundosAhora() + kSemana);
    setCerradoEstaSesion(true);
    anotar(QStringLiteral("«Ahora no»: escondido 7 días"));
    Q_EMIT avisoChanged();
}

void PluginVDJ::cerrarAviso()
{
    // Nothing is stored: the notice comes back next run while the plugin still needs it.
    if (m_vigia) {
        *m_vigia = false;
        m_vigia.reset();
    }
    setPaso(Paso{});
    setCerradoEstaSesion(true);
}

std::shared_ptr<const bool> PluginVDJ::nuevaVigia()
{
    if (m_vigia)
        *m_vigia = false;
    m_vigia = std::make_shared<bool>(true);
    return m_vigia;
}

// --- The companion-mode hint -------------------------------------------------------------------------------

bool PluginVDJ::aLaVista() const
{
    if (!m_e.preferencias.valor(claves::avisoBeta) || !m_e.cuenta.dentro() || m_e.estado.compa()
        || !plataforma::Ventanas::actual().appActiva())
        return false;
    const QWindow* ventana = m_e.ventana ? m_e.ventana() : nullptr;
    return ventana && ventana->isVisible() && ventana->isExposed() && !(ventana->windowStates() & Qt::WindowMinimized);
}

QCoro::Task<> PluginVDJ::quizasGlobo()
{
    if (m_e.preferencias.valor(claves::globoCompaVisto))
        co_return;
    QPointer<PluginVDJ> yo(this);
    if (!co_await Reloj::actual().esperar(kEntreMiradas) || !yo)
        co_return;
    bool visto = false;
    for (int mirada = 1;; ++mirada) {
        visto = aLaVista();
        if (visto || mirada == kMiradas)
            break;
        if (!co_await Reloj::actual().esperar(kEntreMiradas) || !yo)
            co_return;
    }
    if (!co_await Reloj::actual().esperar(kAntesDelGlobo) || !yo)
        co_return;
    // Never over the plugin notice, nor for a member who has no VirtualDJ.
    if (!visto || !aLaVista() || !vdjInstalado() || m_salioEstaSesion || verAviso()
        || m_e.preferencias.valor(claves::globoCompaVisto))
        co_return;
    m_e.preferencias.fijar(claves::globoCompaVisto, true);
    setGloboCompa(true);
    anotar(QStringLiteral("globo del modo compañero a la vista"));
    if (!co_await Reloj::actual().esperar(kGloboALaVista) || !yo)
        co_return;
    setGloboCompa(false);
}

// --- The plugin log ----------------------------------------------------------------------------------------

QString PluginVDJ::registro()
{
    return rutas::registros() + QStringLiteral("/Vireluna-plugin.log");
}

void PluginVDJ::anotar(const QString& texto)
{
    const QString linea = Reloj::actual().ahora().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u' '
                          + (esZenobra() ? QStringLiteral("[fonarium/cinarium] ") : QString()) + texto + u'\n';
    // Only ever appended to: a log that cannot be opened loses this line, never what it holds.
    QDir().mkpath(rutas::registros());
    QFile archivo(registro());
    if (archivo.open(QIODevice::WriteOnly | QIODevice::Append))
        archivo.write(linea.toUtf8());
}

void PluginVDJ::verRegistro()
{
    plataforma::Escritorio::actual().abrir(QUrl::fromLocalFile(registro()));
}
