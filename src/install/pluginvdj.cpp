/*
 * Keeps each plugin manager's published state in step with the disk and the bridge. arrancar
 * connects the events that lead to revisar, which reads the disk on a worker thread and passes the
 * reading to aplicar. There it is combined with what the bridge reports and published through
 * setters that signal only a change. m_revisiones and m_aplicada number the checks, so an older
 * reading is not applied over a newer one. The booth plugin's manager also exchanges flags with
 * EstadoVecinos; the engine plugin's does not.
 */
#include "install/pluginvdj.h"

#include "app/claves.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "app/servicio.h"
#include "base/asignar.h"
#include "base/enfondo.h"
#include "base/esperas.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "base/rutas.h"
#include "catalogue/descargas.h"
#include "vdj/bridge/puentevdj.h"

#include <QCoroFuture>
#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

using namespace std::chrono_literals;

namespace {

// The bridge settles for a moment after it connects or drops before the plugin is looked at.
constexpr auto kPausaConectado = 300ms;
// Coming back to the program checks again, but not more often than this.
constexpr auto kEntreRevisiones = 10s;

} // namespace

// One reading of the disk: the plugin's files and whether VirtualDJ is on the computer.
struct PluginVDJ::Lectura
{
    FotoDisco foto;
    bool vdj = false;
};

PluginVDJ& PluginVDJ::shared()
{
    return Programa::de<PluginsVDJ>().palcoral;
}

PluginVDJ& PluginVDJ::zenobra()
{
    return Programa::de<PluginsVDJ>().zenobra;
}

PluginsVDJ::PluginsVDJ(const PluginVDJ::Entorno& entorno)
    : palcoral(PluginVDJ::Cual::palcoral, entorno), zenobra(PluginVDJ::Cual::zenobra, entorno)
{
}

PluginVDJ::PluginVDJ(Cual cual, Entorno entorno, QObject* parent)
    : QObject(parent), m_cual(cual), m_e(std::move(entorno))
{
    // The build's own package gives aplicar a version to compare with before the service has
    // answered.
    const Paquete r = respaldo(cual);
    m_ultima = r.version;
    m_enlace = r.direccion;
    connect(this, &PluginVDJ::instalacionPorMirar, this, &PluginVDJ::mirarSiQuedo);

    if (esZenobra())
        return;
    // The booth plugin's flags live in the neighbours' state too; the views that lower them there
    // (the companion button, the explanation sheet) lower them here.
    connect(&m_e.estado, &EstadoVecinos::globoCompaChanged, this, [this] {
        if (!m_e.estado.globoCompa())
            setGloboCompa(false);
    });
    connect(&m_e.estado, &EstadoVecinos::verQueEsPluginChanged, this,
            [this] { setVerQueEs(m_e.estado.verQueEsPlugin()); });
}

PluginVDJ::~PluginVDJ()
{
    // Checks still waiting for a newer one leave without touching the manager.
    for (const std::shared_ptr<Cita>& cita : std::exchange(m_esperanRevision, {}))
        anularCita(cita);
}

QString PluginVDJ::nombre() const
{
    return esZenobra() ? L("la Fonarium, la Cinarium y la Corivox") : L("el plugin de Vireluna");
}

QString PluginVDJ::nombreCorto() const
{
    return esZenobra() ? L("Fonarium y Cinarium") : L("Plugin de Vireluna");
}

QString PluginVDJ::crudo(Cual cual)
{
    return cual == Cual::zenobra ? QStringLiteral("zenobra") : QStringLiteral("palcoral");
}

QString PluginVDJ::crudo(Estado estado)
{
    switch (estado) {
    case Estado::sinVDJ:
        return QStringLiteral("sinVDJ");
    case Estado::falta:
        return QStringLiteral("falta");
    case Estado::viejo:
        return QStringLiteral("viejo");
    case Estado::alDia:
        return QStringLiteral("alDia");
    }
    return QString();
}

PluginVDJ::Paquete PluginVDJ::respaldo(Cual cual)
{
    // Version and address come from the same text and so agree: the booth plugin gives 1.3.1 and a
    // path ending in "Vireluna-VirtualDJ-1.3.1.pkg".
    const QString version = cual == Cual::zenobra ? QStringLiteral("1.2.5") : QStringLiteral("1.3.1");
    const QString archivo = cual == Cual::zenobra ? QStringLiteral("Zenobra-VirtualDJ-") : QStringLiteral("Vireluna-VirtualDJ-");
    QUrl direccion = raizWeb();
    direccion.setPath(QStringLiteral("/miembros/wp-content/uploads/vdj/") + archivo + version + QStringLiteral(".pkg"));
    return {version, direccion};
}

QString PluginVDJ::descargasServidor()
{
    return API() + QStringLiteral("/vdj/descargas");
}

QString PluginVDJ::versionServidor()
{
    return API() + QStringLiteral("/vdj/version");
}

QString PluginVDJ::reciboZenobra()
{
    return rutas::recibos() + QStringLiteral("/com.travesk.vdj.youtube.plist");
}

// --- Published state -------------------------------------------------------------------------------------

void PluginVDJ::setEstado(Estado estado)
{
    if (!asignar(m_estado, estado))
        return;
    Q_EMIT estadoChanged();
    Q_EMIT avisoChanged();
}

void PluginVDJ::setEnDisco(const std::optional<QString>& v)
{
    if (asignar(m_enDisco, v))
        Q_EMIT enDiscoChanged();
}

void PluginVDJ::setCorriendo(const std::optional<QString>& v)
{
    if (asignar(m_corriendo, v))
        Q_EMIT corriendoChanged();
}

void PluginVDJ::setUltima(const Paquete& paquete)
{
    // Both parts are compared, as the same version may move to another address, and both are
    // stored before the one signal, so a listener does not see a mixed pair.
    if (m_ultima == paquete.version && m_enlace == paquete.direccion)
        return;
    m_ultima = paquete.version;
    m_enlace = paquete.direccion;
    Q_EMIT ultimaChanged();
}

void PluginVDJ::setPaso(const Paso& paso)
{
    if (!asignar(m_paso, paso))
        return;
    Q_EMIT pasoChanged();
    Q_EMIT avisoChanged();
}

void PluginVDJ::setProgreso(std::optional<double> progreso)
{
    if (asignar(m_progreso, progreso))
        Q_EMIT progresoChanged();
}

void PluginVDJ::setVerQueEs(bool v)
{
    // Stored before the neighbours are told: a signal they send back re-enters this setter through
    // the constructor's connection, finds the value unchanged and stops there.
    if (!asignar(m_verQueEs, v))
        return;
    if (!esZenobra())
        m_e.estado.setVerQueEsPlugin(v);
    Q_EMIT verQueEsChanged();
}

void PluginVDJ::setGloboCompa(bool v)
{
    if (!asignar(m_globoCompa, v))
        return;
    if (!esZenobra())
        m_e.estado.setGloboCompa(v);
    Q_EMIT globoCompaChanged();
}

void PluginVDJ::setCerradoEstaSesion(bool v)
{
    if (!asignar(m_cerradoEstaSesion, v))
        return;
    Q_EMIT cerradoEstaSesionChanged();
    Q_EMIT avisoChanged();
}

bool PluginVDJ::hayPlugin() const
{
    if (m_estado == Estado::alDia || m_estado == Estado::viejo)
        return true;
    // A connected bridge counts even before the first check, while the state is still the initial
    // sinVDJ.
    return !esZenobra() && m_e.puente.conectado();
}

QString PluginVDJ::carpetaPrueba() const
{
    return m_e.preferencias.valor(claves::pluginVDJCarpetaPrueba);
}

bool PluginVDJ::vdjInstalado() const
{
    // A running VirtualDJ is installed wherever it lives (the stand-in for asking the desktop
    // which applications it knows).
    return Descargas::virtualDJInstalado() || m_e.puente.abierto() || !carpetaPrueba().isEmpty();
}

void PluginVDJ::pasarAVecinos()
{
    // Until a check has been applied, the initial state could wrongly tell the neighbours that
    // there is no plugin.
    if (!esZenobra() && m_conocido)
        m_e.estado.setHayPlugin(hayPlugin());
}

// --- Checking -------------------------------------------------------------------------------------------

void PluginVDJ::arrancar()
{
    // A second call would connect every signal twice.
    if (m_arrancado)
        return;
    m_arrancado = true;

    // VirtualDJ starting or quitting, and (booth plugin) the bridge connecting or dropping; a value
    // already current when the manager starts is not a change.
    m_abierto = m_e.puente.abierto();
    m_conectado = m_e.puente.conectado();
    connect(&m_e.puente, &PuenteVDJ::abiertoChanged, this, [this] {
        if (!asignar(m_abierto, m_e.puente.abierto()))
            return;
        revisar();
    });
    if (!esZenobra()) {
        connect(&m_e.puente, &PuenteVDJ::conectadoChanged, this, [this] {
            // The neighbours hear at once, because hayPlugin reads the bridge directly; only the
            // disk check waits for the pause.
            pasarAVecinos();
            if (!asignar(m_conectado, m_e.puente.conectado()))
                return;
            revisarLuego();
        });
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
            if (estado != Qt::ApplicationActive)
                return;
            // With the last check begun at 100 s, coming back at 108 s is skipped and at 111 s
            // checks again. Checks started by VirtualDJ or the bridge ignore this limit.
            if (m_ultimaRevision && Reloj::actual().monotono() - *m_ultimaRevision <= kEntreRevisiones)
                return;
            revisar();
        });
    }

    // This first check compares with the build's package. The one after consultarServidor is
    // needed because the newest version may have risen, turning alDia into viejo.
    revisar();

    // The pointer is a parameter, not a capture, because the coroutine's frame keeps parameters
    // while this temporary lambda is gone after the first suspension. It turns null if the manager
    // is destroyed, hence the test after each wait.
    [](QPointer<PluginVDJ> yo) -> QCoro::Task<> {
        co_await yo->consultarServidor();
        if (!yo)
            co_return;
        co_await yo->revisar();
        if (!yo || yo->esZenobra())
            co_return;
        co_await yo->quizasGlobo();
    }(this);
}

void PluginVDJ::revisarLuego()
{
    [](QPointer<PluginVDJ> yo) -> QCoro::Task<> {
        const bool cumplida = co_await Reloj::actual().esperar(kPausaConectado);
        if (!cumplida || !yo)
            co_return;
        co_await yo->revisar();
    }(this);
}

// A connected bridge that has not reported a version yet counts as unknown, not as an empty
// version.
std::optional<QString> PluginVDJ::vivo() const
{
    if (esZenobra() || !m_e.puente.conectado() || m_e.puente.estado().version.isEmpty())
        return std::nullopt;
    return m_e.puente.estado().version;
}

PluginVDJ::Lectura PluginVDJ::leer(Cual cual, const QString& carpetaPrueba)
{
    const QStringList casas = bases(carpetaPrueba);
    Lectura l;
    l.foto = cual == Cual::zenobra ? leerDiscoZenobra(casas) : leerDisco(casas);
    l.vdj = Descargas::virtualDJInstalado();
    return l;
}

QCoro::Task<> PluginVDJ::revisar()
{
    m_ultimaRevision = Reloj::actual().monotono();
    const quint64 numero = ++m_revisiones;
    QPointer<PluginVDJ> yo(this);
    // The test folder is read from the settings here, on the calling thread; the worker gets only
    // copies and does not touch the manager.
    QFuture<Lectura> lectura = QtConcurrent::run(&enFondo(), &PluginVDJ::leer, m_cual, carpetaPrueba());
    const Lectura l = co_await lectura;
    if (!yo)
        co_return;
    // If checks 1 and 2 overlap and 1 finishes first, it discards its reading and waits; 2 applies
    // its own, sets m_aplicada to 2 and wakes it. If 2 finishes first, 1 finds m_aplicada already
    // past it and returns without waiting.
    if (numero == m_revisiones) {
        aplicar(l);
        m_aplicada = numero;
        // m_aplicada must be set by now, or the woken checks would wait again. The list is emptied
        // first, so one that does wait again joins a new list and not the one being walked.
        for (const std::shared_ptr<Cita>& cita : std::exchange(m_esperanRevision, {}))
            cumplirCita(cita, true);
        co_return;
    }
    // A later check began meanwhile: its reading is the one that counts, once it is applied.
    while (m_aplicada < numero) {
        const std::shared_ptr<Cita> cita = nuevaCita();
        m_esperanRevision.push_back(cita);
        co_await esperarCita(cita.get());
        // The destructor cancels these waits, so the coroutine must leave before the loop
        // condition reads a member again.
        if (!citaCumplida(*cita) || !yo)
            co_return;
    }
}

void PluginVDJ::aplicar(const Lectura& lectura)
{
    const FotoDisco& foto = lectura.foto;
    const std::optional<QString> vivo = this->vivo();
    setCorriendo(vivo);
    setEnDisco(foto.version);
    const Estado previo = m_estado;

    // Of the versions known (disk, then running), the newest.
    std::optional<QString> instalada;
    // With 1.3.1 on disk and 1.2.5 still running, 1.3.1 counts, so a plugin just installed is not
    // called old while VirtualDJ has yet to restart.
    for (const std::optional<QString>& v : {foto.version, vivo}) {
        if (v && (!instalada || mayor(*v, *instalada)))
            instalada = v;
    }

    const bool vdj = lectura.vdj || m_e.puente.abierto() || !carpetaPrueba().isEmpty();
    Estado nuevo;
    if (!vivo && !vdj) {
        nuevo = Estado::sinVDJ;
    } else if (esZenobra()) {
        // The engine plugin is judged by its files alone. Misplaced files count as old whatever
        // their version; files without a known version leave nothing to compare and count as
        // current.
        if (!foto.hay)
            nuevo = Estado::falta;
        else if (foto.fueraDeSitio)
            nuevo = Estado::viejo;
        else if (foto.version)
            nuevo = mayor(m_ultima, *foto.version) ? Estado::viejo : Estado::alDia;
        else
            nuevo = Estado::alDia;
    } else {
        // A running plugin of sufficient version has shown that it loads, so its folder and
        // auto-start bundle matter only when it is not running.
        if (!instalada)
            nuevo = Estado::falta;
        else if (mayor(m_ultima, *instalada))
            nuevo = Estado::viejo;
        else if (vivo)
            nuevo = Estado::alDia;
        else
            nuevo = foto.fueraDeSitio || !foto.arranque ? Estado::viejo : Estado::alDia;
    }

    // The developer's forced state.
    const auto forzar = m_e.preferencias.guardado(esZenobra() ? claves::pluginZenobraForzar : claves::pluginVDJForzar);
    // Replaces the computed state and the versions published above; a text that matches none of
    // the names changes nothing.
    if (forzar) {
        const QString f = forzar->toLower();
        if (f == QStringLiteral("falta")) {
            setEnDisco(std::nullopt);
            setCorriendo(std::nullopt);
            nuevo = Estado::falta;
        } else if (f == QStringLiteral("viejo")) {
            setEnDisco(esZenobra() ? QStringLiteral("1.2.0") : QStringLiteral("1.2.5"));
            setCorriendo(std::nullopt);
            nuevo = Estado::viejo;
        } else if (f == QStringLiteral("aldia") || f == QStringLiteral("al día") || f == QStringLiteral("al dia")) {
            setEnDisco(m_ultima);
            nuevo = Estado::alDia;
        } else if (f == QStringLiteral("sinvdj")) {
            setEnDisco(std::nullopt);
            setCorriendo(std::nullopt);
            nuevo = Estado::sinVDJ;
        }
    }

    setEstado(nuevo);
    // Must follow setEstado and precede pasarAVecinos, which reads the state and does nothing
    // while this is false.
    m_conocido = true;
    pasarAVecinos();
    // A notice that was on screen stays away once the plugin no longer needs it.
    if (m_salioEstaSesion && !necesitaAviso())
        setCerradoEstaSesion(true);

    // Logged only on a change, with the real readings even under a forced state, for example
    // "estado viejo · disco 1.2.5 · corriendo — · última 1.3.1".
    if (nuevo != previo) {
        const QString disco = foto.version ? *foto.version : foto.hay ? QStringLiteral("sin versión") : QStringLiteral("—");
        QString linea = QStringLiteral("estado ") + crudo(nuevo) + QStringLiteral(" · disco ") + disco;
        if (foto.fueraDeSitio)
            linea += QStringLiteral(" (fuera de sitio)");
        if (!foto.arranque)
            linea += QStringLiteral(" (sin arranque)");
        linea += QStringLiteral(" · corriendo ") + vivo.value_or(QStringLiteral("—")) + QStringLiteral(" · última ")
                 + m_ultima;
        anotar(linea);
    }

    // Sent even when the state did not change, and last, so mirarSiQuedo finds the new values
    // already published.
    if (m_paso.tipo == Paso::Tipo::instalador || m_paso.tipo == Paso::Tipo::listo)
        Q_EMIT instalacionPorMirar();
}
