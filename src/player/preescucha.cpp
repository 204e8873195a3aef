/*
 * Plays one track at a time on a second player with its own output, and pauses the main player
 * when both would share the system's. A request marks the state as loading, then a coroutine finds
 * the address, applies the output and loads the item. The item's end, a failure, a lost output or
 * a second request for the same track all lead to parar(), which clears the state and brings back
 * the main player if it was paused here.
 */
#include "preescucha.h"

#include "app/avisos.h"
#include "app/claves.h"
#include "app/idioma.h"
#include "app/red.h"
#include "base/anotar.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "reproductor.h"
#include "base/programa.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

PreEscucha& PreEscucha::shared()
{
    return Programa::de<PreEscucha>();
}

PreEscucha::PreEscucha(FabricaMedios& medios, Reproductor& reproductor, Vecinos& vecinos, Avisos& avisos,
                       QObject* parent)
    : QObject(parent), m_medios(medios), m_reproductor(reproductor), m_vecinos(vecinos), m_avisos(avisos),
      m_av(medios.crear()), m_revisar(new QTimer(this))
{
    Preferencias& preferencias = Preferencias::shared();
    m_salida = preferencias.valor(claves::salidaPreescucha);
    // Only the choice and its name are kept here; the player gets the output in empezar(), just
    // before it loads.
    m_nombreSalida = nombre(m_salida, m_medios);
    // An output chosen elsewhere (the settings window, another model) is applied at once.
    connect(&preferencias.cambios(claves::salidaPreescucha), &CambioPreferencia::cambio, this, [this] {
        if (const QString uid = Preferencias::shared().valor(claves::salidaPreescucha); uid != m_salida)
            ponerSalida(uid);
    });

    // Only the end of this player's own item ends pre-listening.
    connect(m_av.get(), &Medio::termino, this, [this](quint64 item) {
        // Unloading sets the player's item to 0, so a late report of an item that was stopped or
        // replaced does not match.
        if (item != 0 && item == m_av->item())
            parar();
    });
    // An item that cannot play ends pre-listening as its end would: nothing is left loading and
    // the main player comes back.
    connect(m_av.get(), &Medio::fallo, this, [this](quint64 item, const QString& detalle) {
        if (item == 0 || item != m_av->item())
            return;
        // Written before parar(), which clears the track whose title it needs.
        anotar(QStringLiteral("Pre-escucha: no sonó «") + (m_tema ? m_tema->titulo : QString()) + QStringLiteral("»: ")
               + detalle);
        parar();
    });
    connect(&m_medios, &FabricaMedios::salidasChanged, this, &PreEscucha::revisarSalida);
    // The timer only gets its interval here; it runs while something sounds on a chosen output.
    m_revisar->setInterval(kRevisarSalida);
    connect(m_revisar, &QTimer::timeout, this, &PreEscucha::revisarSalida);
}

PreEscucha::~PreEscucha() = default;

// --- State -------------------------------------------------------------------------------------

void PreEscucha::setTema(const std::optional<Tema>& v)
{
    // Like the setters below, it signals real changes only, so callers can set a state again
    // without a false notice.
    if (v == m_tema)
        return;
    m_tema = v;
    Q_EMIT temaChanged();
}

void PreEscucha::setSonando(bool v)
{
    if (v == m_sonando)
        return;
    m_sonando = v;
    Q_EMIT sonandoChanged();
}

void PreEscucha::setCargando(bool v)
{
    if (v == m_cargando)
        return;
    m_cargando = v;
    Q_EMIT cargandoChanged();
}

void PreEscucha::setAvisoDobleClic(bool v)
{
    if (v == m_avisoDobleClic)
        return;
    m_avisoDobleClic = v;
    Q_EMIT avisoDobleClicChanged();
}

// --- Listening ---------------------------------------------------------------------------------

void PreEscucha::escuchar(const Tema& t)
{
    if (m_tema == t && (m_sonando || m_cargando)) {
        parar();
        return;
    }
    const std::optional<QUrl> url = m_vecinos.paraSonar(t);
    anotar(QStringLiteral("Pre-escuchar «") + t.titulo + QStringLiteral("» (") + t.clave() + u')');
    // Leaves before anything is touched, so a track already being pre-listened goes on.
    if (!url && !m_vecinos.conectada()) {
        m_avisos.setNota(L("Sin internet: «%@» no está bajada.", t.titulo));
        return;
    }
    // Both would sound on the system output.
    if (m_reproductor.sonando() && m_salida.isEmpty()) {
        m_reproductor.alternar();
        // Tells parar() that the pause was made here. Moving on to another track does not clear
        // it, so the main player still comes back at the end.
        m_pausoReproductor = true;
    }
    // The old item falls silent now, not when the new address arrives.
    m_av->pausar();
    setTema(t);
    // Set before there is any sound: sonando together with cargando means the track is still on
    // its way, and the output checks skip that state.
    setSonando(true);
    setCargando(true);
    // The number tells apart two requests for one track: if it is stopped and asked for again, the
    // first search finds the same m_tema but an older number, and gives up.
    empezar(url, t, ++m_peticion);
}

QCoro::Task<> PreEscucha::empezar(std::optional<QUrl> url, Tema t, quint64 peticion)
{
    // This object may be destroyed while the address is awaited, so no member is touched before yo
    // is checked. The track and the address are taken by value to outlive the caller.
    QPointer<PreEscucha> yo(this);
    if (!url) {
        const Direccion d = co_await m_vecinos.direccion(t);
        if (!yo)
            co_return;
        if (d.esOk())
            url = d.url();
        else if (!d.mensaje().isEmpty() && m_tema == t && peticion == m_peticion)
            m_avisos.setNota(d.mensaje());
    }
    // The latest request wins.
    if (m_tema != t || peticion != m_peticion)
        co_return;
    setCargando(false);
    // parar() also resumes the main player that escuchar() may have paused for nothing.
    if (!url) {
        parar();
        co_return;
    }
    // Never the room's output in place of the headphones.
    if (!m_av->setSalida(m_salida)) {
        salidaPerdida();
        co_return;
    }
    m_av->cargar(*url);
    m_av->reproducir();
    if (!m_salida.isEmpty())
        m_revisar->start();
}

void PreEscucha::parar()
{
    m_revisar->stop();
    m_av->pausar();
    m_av->vaciar();
    setSonando(false);
    setCargando(false);
    setTema(std::nullopt);
    if (m_pausoReproductor) {
        // Cleared first, so that a parar() set off by the main player's restart does not toggle it
        // again.
        m_pausoReproductor = false;
        // Not when the DJ started the main player meanwhile, nor when it has nothing loaded.
        if (!m_reproductor.sonando() && m_reproductor.actual())
            m_reproductor.alternar();
    }
}

void PreEscucha::quizasAvisarDobleClic(const Tema& t)
{
    // A track on disk does not use up the notice, which is shown once and then remembered in the
    // preferences.
    if (m_vecinos.enDisco(t))
        return;
    Preferencias& preferencias = Preferencias::shared();
    if (preferencias.valor(claves::avisoDobleClic))
        return;
    preferencias.fijar(claves::avisoDobleClic, true);
    setAvisoDobleClic(true);
}

// --- Outputs -----------------------------------------------------------------------------------

void PreEscucha::setSalida(const QString& uid)
{
    // A copy, because fijar() can change m_salida through the signal: from "a" to "b" it is
    // already "b" below and nothing is repeated; "a" again leaves it equal and is applied by hand.
    const QString antes = m_salida;
    // A new output comes back through the key's signal; the same one is applied again here.
    Preferencias::shared().fijar(claves::salidaPreescucha, uid);
    if (m_salida == antes)
        ponerSalida(uid);
}

void PreEscucha::ponerSalida(const QString& uid)
{
    const bool cambia = uid != m_salida;
    m_salida = uid;
    m_nombreSalida = nombre(uid, m_medios);
    // The choice stays even when its device is absent; only a track already sounding is stopped.
    // One still loading needs nothing here, as empezar() applies m_salida itself.
    if (!m_av->setSalida(uid)) {
        if (m_sonando && !m_cargando)
            salidaPerdida();
    } else if (m_sonando && !m_cargando) {
        if (uid.isEmpty())
            m_revisar->stop();
        else
            m_revisar->start();
    }
    if (cambia)
        Q_EMIT salidaChanged();
}

bool PreEscucha::salidaPresente() const
{
    if (m_salida.isEmpty())
        return true;
    const QList<Salida> lista = m_medios.salidas();
    return std::any_of(lista.begin(), lista.end(), [&](const Salida& s) { return s.uid == m_salida; });
}

void PreEscucha::salidaPerdida()
{
    // m_salida is not cleared, so the same output serves again once it is plugged back in.
    anotar(QStringLiteral("Pre-escucha: falta la salida ") + m_salida);
    m_avisos.setNota(L("No encuentro la salida de pre-escucha escogida: conéctala o escoge otra en Ajustes."));
    parar();
}

void PreEscucha::revisarSalida()
{
    // The system would carry a stream whose device went away over to the room's output.
    if (m_sonando && !m_cargando && !salidaPresente())
        salidaPerdida();
}

QList<Salida> PreEscucha::salidas(FabricaMedios& medios)
{
    return medios.salidas();
}

QString PreEscucha::nombre(const QString& uid, FabricaMedios& medios)
{
    if (uid.isEmpty())
        return L("la salida del sistema");
    const QList<Salida> lista = medios.salidas();
    const auto s = std::find_if(lista.begin(), lista.end(), [&](const Salida& e) { return e.uid == uid; });
    // An absent device has no name to look up, so a general one stands in until ponerSalida() runs
    // again.
    return s != lista.end() ? s->nombre : L("la salida escogida");
}
