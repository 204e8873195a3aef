#include "reproductor.h"

#include "app/claves.h"
#include "app/producto.h"
#include "base/anotar.h"
#include "catalogue/ajustes.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "platform/medios.h"
#include "tiempo.h"
#include "base/programa.h"

#include <QCoreApplication>
#include <QPointer>

#include <cmath>


Reproductor& Reproductor::shared()
{
    return Programa::de<Reproductor>();
}

Reproductor::Reproductor(FabricaMedios& medios, Vecinos& vecinos, plataforma::AhoraSonando* ahora, Tiempo& tiempo,
                         QObject* parent)
    : QObject(parent), m_medios(medios), m_vecinos(vecinos), m_ahora(ahora), m_tiempo(tiempo),
      m_av(medios.crear()), m_av2(medios.crear())
{
    // Both players keep their connections for life; each event says which player and item it is
    // about, and only the one that sounds now counts.
    for (Medio* m : {m_av.get(), m_av2.get()}) {
        connect(m, &Medio::termino, this, [this, m](quint64 item) {
            if (m == m_av.get() && item != 0 && item == m->item())
                termino(item);
        });
        connect(m, &Medio::fallo, this,
                [this, m](quint64 item, const QString& detalle) { alFallar(m, item, detalle); });
    }

    Preferencias& preferencias = Preferencias::shared();
    // Only taken: writing back what was just read would put a settings write (a disk sync) on every start.
    ponerVolumen(static_cast<float>(preferencias.valor(claves::volumen)));
    // The volume stored elsewhere (another player, the settings) is followed, not written back.
    connect(&preferencias.cambios(claves::volumen), &CambioPreferencia::cambio, this, [this] {
        if (const auto v = static_cast<float>(Preferencias::shared().valor(claves::volumen)); v != m_volumen)
            ponerVolumen(v);
    });
    engancharReloj();
    m_av2->setMudo(true);
    teclasDeMusica();
}

Reproductor::~Reproductor()
{
    disconnect(m_reloj);
}

// --- Published state ---------------------------------------------------------------------------

void Reproductor::setActual(const std::optional<Tema>& v)
{
    if (v == m_actual)
        return;
    m_actual = v;
    Q_EMIT actualChanged();
}

void Reproductor::setSonando(bool v)
{
    if (v == m_sonando)
        return;
    m_sonando = v;
    Q_EMIT sonandoChanged();
}

void Reproductor::setCargando(bool v)
{
    if (v == m_cargando)
        return;
    m_cargando = v;
    Q_EMIT cargandoChanged();
}

void Reproductor::setError(const std::optional<QString>& v)
{
    if (v == m_error)
        return;
    m_error = v;
    Q_EMIT errorChanged();
}

void Reproductor::setOrigen(const std::optional<OrigenSonido>& v)
{
    if (v == m_origen)
        return;
    m_origen = v;
    Q_EMIT origenChanged();
}

void Reproductor::setVolumen(float volumen)
{
    ponerVolumen(volumen);
    Preferencias::shared().fijar(claves::volumen, double(volumen));
}

void Reproductor::ponerVolumen(float volumen)
{
    if (volumen != m_volumen) {
        m_volumen = volumen;
        Q_EMIT volumenChanged();
    }
    m_av->setVolumen(volumenSonando());
}

void Reproductor::setAtenuacion(float factor)
{
    m_atenuacion = factor;
    m_av->setVolumen(volumenSonando());
}

double Reproductor::posicion() const
{
    return m_tiempo.posicion();
}

void Reproductor::setPosicion(double segundos)
{
    if (segundos == 0 || std::abs(segundos - m_tiempo.posicion()) > 0.2)
        m_tiempo.setPosicion(segundos);
}

double Reproductor::duracion() const
{
    return m_tiempo.duracion();
}

void Reproductor::setDuracion(double segundos)
{
    m_tiempo.setDuracion(segundos);
}

std::optional<Tema> Reproductor::temaPrecargado() const
{
    return m_precarga ? std::optional<Tema>(m_precarga->tema) : std::nullopt;
}

void Reproductor::alHistorial(const Tema& tema)
{
    m_historial.removeAll(tema);
    m_historial.prepend(tema);
    if (m_historial.size() > kHistorial)
        m_historial.removeLast();
    Q_EMIT historialChanged();
}

void Reproductor::cambiarPapeles()
{
    std::swap(m_av, m_av2);
    Q_EMIT avChanged();
    engancharReloj();
}

// --- Playing -----------------------------------------------------------------------------------

void Reproductor::tocar(const Tema& tema, const std::optional<QList<Tema>>& en, bool esAtras, bool deCola,
                        const std::optional<OrigenSonido>& desde)
{
    if (!deCola) {
        siguienteExterno = nullptr;
        proximoExterno = nullptr;
    }
    std::optional<OrigenSonido> origen = desde;
    if (!origen) {
        if (deCola)
            origen = m_origen;
        else
            origen = m_vecinos.aqui();
    }
    setOrigen(origen);
    anotar(QStringLiteral("Tocar «") + tema.titulo + QStringLiteral("» (") + tema.clave() + QStringLiteral(") desde ")
           + (origen ? origen->nombre : QStringLiteral("?")));

    if (en)
        m_lista = *en;
    if (m_actual && *m_actual != tema && !esAtras)
        m_atras.append(*m_actual);

    setActual(tema);
    setError(std::nullopt);
    setCargando(true);
    setPosicion(0);
    if (m_tiempo.duracion() != tema.duracion)
        setDuracion(tema.duracion);
    alHistorial(tema);

    ++m_peticion;
    m_detenida = false;

    // The preloaded track starts at once, without waiting for an address.
    if (m_precarga && m_precarga->clave == tema.clave() && m_precarga->item != 0
        && m_av2->item() == m_precarga->item && !m_fundiendo) {
        m_precarga.reset();
        m_av->pausar();
        m_av->vaciar();
        m_av->setMudo(true);
        cambiarPapeles();
        m_av->setVolumen(volumenSonando());
        m_av->setMudo(false);
        m_av->reproducir();
        setSonando(true);
        setCargando(false);
        infoAhora();
        precargarSiguiente();
        return;
    }

    m_precarga.reset();
    m_av2->vaciar();
    resolver(tema, m_peticion);
}

QCoro::Task<std::optional<QUrl>> Reproductor::direccionPara(Tema tema)
{
    if (std::optional<QUrl> archivo = m_vecinos.paraSonar(tema))
        co_return archivo;
    const Direccion d = co_await m_vecinos.direccion(tema);
    if (!d.esOk())
        co_return std::nullopt;
    co_return d.url();
}

QCoro::Task<> Reproductor::resolver(Tema tema, quint64 peticion)
{
    QPointer<Reproductor> yo(this);
    std::optional<QUrl> url = m_vecinos.paraSonar(tema);
    std::optional<Direccion> fallida;
    if (!url) {
        const Direccion d = co_await m_vecinos.direccion(tema);
        if (!yo)
            co_return;
        if (d.esOk())
            url = d.url();
        else
            fallida = d;
    }
    // Only the latest request changes the state.
    if (peticion != m_peticion || m_actual != tema)
        co_return;
    if (fallida) {
        if (fallida->mensaje().isEmpty()) {
            setError(std::nullopt);
        } else {
            setError(fallida->mensaje());
            anotar(QStringLiteral("No sonó «") + tema.titulo + QStringLiteral("»: ") + fallida->mensaje());
        }
    }
    setCargando(false);
    if (!url) {
        setSonando(false);
        m_av->pausar();
        infoAhora();
        co_return;
    }
    m_av->cargar(*url);
    m_av->setVolumen(volumenSonando());
    if (m_detenida) {
        // Stopped while the address was on its way (a sign-out elsewhere, an eviction): the track
        // is there to be started by hand, but it does not start by itself.
        setSonando(false);
        infoAhora();
        co_return;
    }
    m_av->reproducir();
    setSonando(true);
    infoAhora();
    precargarSiguiente();
}

void Reproductor::alternar()
{
    if (!m_actual)
        return;
    if (m_sonando)
        m_av->pausar();
    else
        m_av->reproducir();
    setSonando(!m_sonando);
    // Play pressed while the address is still on its way: the track starts when it arrives.
    if (m_cargando)
        m_detenida = !m_sonando;
    infoAhora();
}

void Reproductor::pausar()
{
    if (!m_actual)
        return;
    m_av->pausar();
    // A track still finding its address waits to be started by hand.
    if (m_cargando)
        m_detenida = true;
    setSonando(false);
    infoAhora();
}

void Reproductor::detener()
{
    m_av->pausar();
    m_av2->pausar();
    m_av2->vaciar();
    m_precarga.reset();
    m_detenida = true;
    setSonando(false);
    infoAhora();
}

void Reproductor::cerrar()
{
    detener();
    m_av->vaciar();
    setActual(std::nullopt);
    setCargando(false);
    setError(std::nullopt);
    setPosicion(0);
    if (m_tiempo.duracion() != 0)
        setDuracion(0);
    infoAhora();
}

void Reproductor::anterior()
{
    if (m_tiempo.posicion() <= 3.0 && !m_atras.isEmpty()) {
        const Tema previo = m_atras.takeLast();
        tocar(previo, std::nullopt, true, false, std::nullopt);
        return;
    }
    ir(0);
}

void Reproductor::ir(double segundos)
{
    m_av->buscar(segundos);
    // A paused player sends no tick: the clock and the system's position follow the seek here.
    setPosicion(segundos);
    infoAhora();
}

void Reproductor::alFallar(Medio* medio, quint64 item, const QString& detalle)
{
    if (item == 0 || item != medio->item())
        return;
    if (medio == m_av.get()) {
        // Nothing plays any more, and the player says so; the next request starts afresh.
        anotar(QStringLiteral("No sonó «") + (m_actual ? m_actual->titulo : QString()) + QStringLiteral("»: ")
               + detalle);
        m_av->pausar();
        setSonando(false);
        infoAhora();
    } else if (m_precarga && m_precarga->item == item) {
        // A preload that cannot play is no preload: the next track is resolved afresh when its
        // turn comes.
        anotar(QStringLiteral("No se pudo precargar «") + m_precarga->tema.titulo + QStringLiteral("»: ") + detalle);
        m_precarga.reset();
        m_av2->vaciar();
    }
}
