#include "peticiones.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/estadovecinos.h"
#include "app/navegacion.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "catalogue/zenobra.h"
#include "player/reproductor.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

const QString kRutaRevision = QStringLiteral("/app/peticiones");

// Built outside the coroutine: GCC 12 mishandles string literals in braced lists inside one.
Campos camposRevision(qint64 resta)
{
    return {{QStringLiteral("v"), QStringLiteral("1")}, {QStringLiteral("resta"), QString::number(resta)}};
}

// No window of the program is on screen: every one is closed, hidden or minimised.
bool programaOculto()
{
    const QList<QWindow*> ventanas = QGuiApplication::topLevelWindows();
    return std::none_of(ventanas.begin(), ventanas.end(), [](const QWindow* w) {
        return w->isVisible() && !(w->windowStates() & Qt::WindowMinimized);
    });
}

} // namespace

Peticiones& Peticiones::shared()
{
    return Programa::de<Peticiones>();
}

Peticiones::Peticiones(Cuenta& cuenta, Navegacion& nav, EstadoVecinos& estado, Reproductor& reproductor,
                       Avisos& avisos, Catalogo& catalogo, Descargas& descargas, QObject* parent)
    : QObject(parent), m_cuenta(cuenta), m_nav(nav), m_estado(estado), m_reproductor(reproductor), m_avisos(avisos),
      m_catalogo(catalogo), m_descargas(descargas)
{
    connect(&m_cuenta, &Cuenta::dentroChanged, this, [this] {
        if (!m_cuenta.dentro())
            reiniciar();
    });
    connect(this, &Peticiones::listaChanged, this, &Peticiones::publicarEnVecinos);
    connect(this, &Peticiones::abiertoChanged, this, &Peticiones::publicarEnVecinos);
}

Peticiones::~Peticiones()
{
    if (m_corteBusqueda)
        m_corteBusqueda->cortar();
}

void Peticiones::setBuscandoPara(const std::optional<Peticion>& p)
{
    poner(m_buscandoPara, p, &Peticiones::buscandoParaChanged);
}

// --- Polling ------------------------------------------------------------------------------------

void Peticiones::arrancar()
{
    if (m_arrancado)
        return;
    m_arrancado = true;
    revisar();
    latir();
    latirTocada();
}

QCoro::Task<> Peticiones::latir()
{
    QPointer<Peticiones> yo(this);
    for (;;) {
        const bool cumplida = co_await Reloj::actual().esperar(kTick);
        if (!cumplida || !yo)
            co_return;
        yo->alLatir();
    }
}

void Peticiones::alLatir()
{
    // A closed page is polled no more once a state has been applied; before that, whatever it says.
    if (!m_abierto && m_conocidas)
        return;
    const auto pasado = m_ultimaRevision ? Reloj::actual().monotono() - *m_ultimaRevision
                                         : std::chrono::nanoseconds::max();
    const auto espera = aLaVista() ? std::chrono::nanoseconds(kEnPantalla) : std::chrono::nanoseconds(kFuera);
    // Each poll on its own: a slow answer never holds the next tick.
    if (pasado >= espera)
        revisar();
}

QCoro::Task<> Peticiones::revisar()
{
    if (!m_cuenta.dentro())
        co_return;
    m_ultimaRevision = Reloj::actual().monotono();
    const qint64 r = resta(m_reproductor.sonando(), m_reproductor.duracion(), m_reproductor.posicion());
    const quint64 numero = numerar();
    QPointer<Peticiones> yo(this);
    const Cuenta::Resultado respuesta = co_await m_cuenta.post(kRutaRevision, camposRevision(r));
    if (!yo || respuesta.estado != 200)
        co_return;
    // Another request for the state left after this one: its answer is newer than this.
    if (yo->m_enviadas != numero)
        co_return;
    yo->aplicar(respuesta.respuesta, numero);
}

void Peticiones::revisarSiVieja()
{
    if (!m_abierto)
        return;
    if (m_ultimaRevision && Reloj::actual().monotono() - *m_ultimaRevision <= std::chrono::nanoseconds(kVieja))
        return;
    revisar();
}

bool Peticiones::aLaVista() const
{
    if (programaOculto())
        return false;
    if (m_estado.compa())
        return true;
    const auto& seccion = m_nav.seccion();
    return seccion && seccion->caso == Seccion::Caso::peticiones;
}

qint64 Peticiones::resta(bool sonando, double duracion, double posicion)
{
    if (!sonando)
        return 0;
    const double quedan = duracion - posicion;
    if (!std::isfinite(quedan) || quedan < 1)
        return 0;
    // Held inside 64 bits before the cut.
    if (quedan >= 9.0e18)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(quedan);
}

// --- Numbered states ----------------------------------------------------------------------------

quint64 Peticiones::numerar()
{
    return ++m_enviadas;
}

void Peticiones::aplicar(const QJsonObject& estado)
{
    aplicar(estado, numerar());
}

void Peticiones::aplicar(const QJsonObject& estado, quint64 numero)
{
    // Never over the state of a request sent later, nor from before a sign-out.
    if (numero <= m_aplicada)
        return;
    static const QLatin1String kClaves[] = {
        QLatin1String("abierto"),       QLatin1String("hasta"),          QLatin1String("codigo"),
        QLatin1String("url"),           QLatin1String("corta"),          QLatin1String("karaoke_pausa"),
        QLatin1String("disco_firma"),   QLatin1String("disco_n"),        QLatin1String("peticiones"),
        QLatin1String("config"),        QLatin1String("horario"),        QLatin1String("paypal_verificado"),
        QLatin1String("ath_tipo"),      QLatin1String("propinas_noche"), QLatin1String("ath_pendientes"),
        QLatin1String("moneda"),        QLatin1String("propinas"),
        // Read by the venue store.
        QLatin1String("perfiles"),      QLatin1String("perfil"),         QLatin1String("conectados"),
        QLatin1String("llegadas"),
    };
    // An empty object, a body that was not JSON or an error is no state: applied, it would close the
    // page, empty the lists and announce every request again with the next state.
    if (std::none_of(std::begin(kClaves), std::end(kClaves), [&](QLatin1String c) { return estado.contains(c); }))
        return;
    m_aplicada = numero;
    aplicarEstado(estado);
}

// --- Sign-out -----------------------------------------------------------------------------------

void Peticiones::reiniciar()
{
    // Answers to what was sent before now belong to the member who left.
    m_aplicada = m_enviadas;
    m_conocidas.reset();
    m_propinasConocidas.reset();
    m_marcadasSolas.clear();
    if (m_corteBusqueda) {
        m_corteBusqueda->cortar();
        m_corteBusqueda.reset();
    }
    m_discoServidor.reset();
    m_discoRevisado.reset();
    ++m_sesionDisco;
    m_ultimaRevision.reset();
    setBuscandoPara(std::nullopt);
    poner(m_abierto, false, &Peticiones::abiertoChanged);
    poner(m_hasta, std::optional<QDateTime>(), &Peticiones::hastaChanged);
    poner(m_codigo, QString(), &Peticiones::codigoChanged);
    poner(m_url, QString(), &Peticiones::urlChanged);
    poner(m_corta, QString(), &Peticiones::cortaChanged);
    poner(m_lista, QList<Peticion>(), &Peticiones::listaChanged);
    poner(m_cambiando, false, &Peticiones::cambiandoChanged);
    poner(m_error, std::optional<QString>(), &Peticiones::errorChanged);
    poner(m_karaokePausa, false, &Peticiones::karaokePausaChanged);
    poner(m_config, ConfigPeticiones(), &Peticiones::configChanged);
    poner(m_paypalVerificado, false, &Peticiones::paypalVerificadoChanged);
    poner(m_athTipo, QString(), &Peticiones::athTipoChanged);
    poner(m_propinas, QList<Propina>(), &Peticiones::propinasChanged);
    poner(m_propinasNoche, 0.0, &Peticiones::propinasNocheChanged);
    poner(m_athPendientes, qint64(0), &Peticiones::athPendientesChanged);
    poner(m_moneda, QStringLiteral("USD"), &Peticiones::monedaChanged);
    poner(m_erroresConfig, QStringList(), &Peticiones::erroresConfigChanged);
    poner(m_horario, HorarioNoche(), &Peticiones::horarioChanged);
    poner(m_pistas, QHash<QString, Tema>(), &Peticiones::pistasChanged);
    poner(m_sinPista, QSet<QString>(), &Peticiones::sinPistaChanged);
    poner(m_buscandoPista, std::optional<QString>(), &Peticiones::buscandoPistaChanged);
    poner(m_discoN, qint64(0), &Peticiones::discoNChanged);
}

// --- Tracks -------------------------------------------------------------------------------------

void Peticiones::asignarPista(const QString& id, const Tema& tema)
{
    if (!m_pistas.contains(id) || m_pistas.value(id) != tema) {
        m_pistas.insert(id, tema);
        Q_EMIT pistasChanged();
    }
    if (m_sinPista.remove(id))
        Q_EMIT sinPistaChanged();
    for (Peticion& p : m_lista) {
        if (p.id != id)
            continue;
        if (p.pista != tema) {
            p.pista = tema;
            Q_EMIT listaChanged();
        }
        break;
    }
}

void Peticiones::redibujar()
{
    Q_EMIT listaChanged();
}

void Peticiones::publicarEnVecinos()
{
    // What the sidebar, the deck strip and the side panel show.
    m_estado.setPeticionesNuevas(nuevas());
    m_estado.setPeticionesAbierto(m_abierto);
}
