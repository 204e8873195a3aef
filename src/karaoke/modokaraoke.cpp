// Karaoke mode's turns: the director it installs on the player, who sings now and next, the turns
// it starts, ends and marks played, and the turns followed on VirtualDJ.

#include "modokaraoke.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "base/programa.h"
#include "platform/voz.h"
#include "player/reproductor.h"
#include "requests/peticiones.h"
#include "vdj/bridge/deckcoincide.h"

namespace {

const QString kTocada = QStringLiteral("tocada");

bool esKaraokePendiente(const Peticion& p)
{
    return p.pendiente() && p.esKaraoke();
}

} // namespace

ModoKaraoke& ModoKaraoke::shared()
{
    return Programa::de<ModoKaraoke>();
}

ModoKaraoke::ModoKaraoke(Reproductor& reproductor, Peticiones& peticiones, Preferencias& preferencias,
                         Avisos& avisos, Catalogo& catalogo, Cola& cola, QObject* parent)
    : QObject(parent), m_rep(reproductor), m_pet(peticiones), m_pref(preferencias), m_avisos(avisos),
      m_catalogo(catalogo), m_colaCasa(cola)
{
    m_activo = m_pref.valor(claves::pantallaKaraoke);
    // Queued, with this object as context: the reaction sees the player after the change, and a
    // mode that has gone does nothing.
    const auto alEmpezar = [this] {
        const std::optional<Tema> t = m_rep.actual();
        QMetaObject::invokeMethod(this, [this, t] { empezo(t); }, Qt::QueuedConnection);
        Q_EMIT cambiado();
    };
    connect(&m_rep, &Reproductor::actualChanged, this, alEmpezar);
    alEmpezar();
    connect(&m_pet, &Peticiones::listaChanged, this, &ModoKaraoke::alCambiarLista);
    alCambiarLista();
    connect(&plataforma::Voz::actual(), &plataforma::Voz::termino, this,
            [this](quint64 numero, plataforma::Voz::Fin) { alTerminarVoz(numero); }, Qt::QueuedConnection);
    engancharDirector();
}

ModoKaraoke::~ModoKaraoke()
{
    // The player outlives the mode: it must not keep hooks that lead nowhere useful.
    m_rep.director.reset();
    if (m_hablando)
        m_rep.setAtenuacion(1.0f);
}

// --- State -----------------------------------------------------------------------------------------

void ModoKaraoke::setActivo(bool activo)
{
    ponerActivo(activo, true);
}

void ModoKaraoke::setActivoDesdeVenue(bool activo)
{
    ponerActivo(activo, false);
}

void ModoKaraoke::ponerActivo(bool activo, bool sincronizar)
{
    const bool cambia = activo != m_activo;
    m_activo = activo;
    // The system's voices take seconds to look up, on their own thread: asked now, they are in
    // before the first call of a singer.
    if (activo && vozActiva())
        plataforma::Voz::actual().voces();
    m_pref.fijar(claves::pantallaKaraoke, activo);
    engancharDirector();
    if (cambia) {
        if (sincronizar)
            m_pet.sincronizarKaraoke(activo);
        Q_EMIT cambiado();
    }
}

void ModoKaraoke::setRelleno(const std::optional<Relleno>& relleno)
{
    if (relleno == m_relleno)
        return;
    m_relleno = relleno;
    Q_EMIT cambiado();
}

void ModoKaraoke::ponerEnCurso(const std::optional<Peticion>& p)
{
    if (p == m_enCurso)
        return;
    m_enCurso = p;
    Q_EMIT cambiado();
}

void ModoKaraoke::ponerHablando(bool v)
{
    if (v == m_hablando)
        return;
    m_hablando = v;
    Q_EMIT cambiado();
}

void ModoKaraoke::alCambiarLista()
{
    Q_EMIT cambiado();
    QStringList listos;
    for (const Peticion& p : m_pet.lista()) {
        if (p.enCola() && p.esKaraoke() && p.tema())
            listos << p.id;
    }
    if (m_listos && listos == *m_listos)
        return;
    m_listos = listos;
    // A singer who became ready, left or moved changes the upcoming track.
    QMetaObject::invokeMethod(this, [this] {
        if (m_activo)
            m_rep.precargarSiguiente();
    }, Qt::QueuedConnection);
}

void ModoKaraoke::engancharDirector()
{
    if (!m_activo) {
        m_rep.director.reset();
        return;
    }
    // Held weakly: the player never keeps the mode alive, and a mode gone leaves it to itself.
    QPointer<ModoKaraoke> yo(this);
    Reproductor::Director d;
    d.siguiente = [yo] { return yo ? yo->siguiente() : false; };
    d.proximo = [yo] { return proximoDe(yo); };
    m_rep.director = std::move(d);
}

QCoro::Task<std::optional<Tema>> ModoKaraoke::proximoDe(QPointer<ModoKaraoke> modo)
{
    if (!modo)
        co_return std::nullopt;
    co_return modo->proximo();
}

// --- Who sings -------------------------------------------------------------------------------------

std::optional<Peticion> ModoKaraoke::vigente(const QString& id) const
{
    for (const Peticion& p : m_pet.lista()) {
        if (p.id == id)
            return p.pendiente() ? std::optional<Peticion>(p) : std::nullopt;
    }
    return std::nullopt;
}

QList<Peticion> ModoKaraoke::cola() const
{
    return m_pet.colaKaraoke();
}

std::optional<Peticion> ModoKaraoke::actual() const
{
    if (m_enVDJ) {
        if (auto p = vigente(m_enVDJ->id))
            return p;
    }
    // Only the turn this player started or plays: never the queue's head in its place, which
    // would mark a singer who has not sung.
    const std::optional<Tema>& t = m_rep.actual();
    if (t && t->esKaraoke() && m_enCurso)
        return vigente(m_enCurso->id);
    return std::nullopt;
}

QList<Peticion> ModoKaraoke::siguientes() const
{
    const std::optional<Peticion> a = actual();
    QList<Peticion> r;
    for (const Peticion& p : cola()) {
        if (!a || p.id != a->id)
            r << p;
    }
    return r;
}

std::optional<Peticion> ModoKaraoke::proximoALlamar() const
{
    const QList<Peticion> s = siguientes();
    return s.isEmpty() ? std::nullopt : std::optional<Peticion>(s.first());
}

bool ModoKaraoke::cantando() const
{
    const std::optional<Tema>& t = m_rep.actual();
    return (t && t->esKaraoke()) || m_enVDJ;
}

std::optional<Peticion> ModoKaraoke::karaokeListo(const std::optional<QString>& sin) const
{
    const std::optional<Tema>& suena = m_rep.actual();
    for (const Peticion& p : cola()) {
        const std::optional<Tema> t = p.tema();
        if (!t || (sin && *sin == p.id) || (suena && *t == *suena))
            continue;
        return p;
    }
    return std::nullopt;
}

// --- What the player started ------------------------------------------------------------------

void ModoKaraoke::empezo(const std::optional<Tema>& t)
{
    if (!t)
        return;
    if (!t->esKaraoke()) {
        m_puesta.reset();
        ponerEnCurso(std::nullopt);
        if (const QList<Tema>* lista = m_relleno ? m_relleno->temas() : nullptr) {
            if (const qsizetype i = lista->indexOf(*t); i >= 0)
                m_ultimoRelleno = static_cast<int>(i);
        }
        return;
    }
    const QList<Peticion>& lista = m_pet.lista();
    std::optional<Peticion> buscada;
    if (const std::optional<Peticion>& b = m_pet.buscandoPara()) {
        for (const Peticion& p : lista) {
            if (p.id == b->id && esKaraokePendiente(p)) {
                buscada = p;
                break;
            }
        }
    }
    std::optional<Peticion> porTema;
    for (const Peticion& p : lista) {
        if (esKaraokePendiente(p) && p.tema() == t) {
            porTema = p;
            break;
        }
    }
    // The turn started here for a request keeps it, even when an earlier request has the same track.
    std::optional<Peticion> puesta;
    if (m_puesta && m_puesta->tema == *t) {
        for (const Peticion& p : lista) {
            if (p.id == m_puesta->id && esKaraokePendiente(p)) {
                puesta = p;
                break;
            }
        }
    } else {
        m_puesta.reset();
    }
    const QList<Peticion> enCola = cola();
    if (puesta)
        ponerEnCurso(puesta);
    else if (porTema)
        ponerEnCurso(porTema);
    else if (buscada)
        ponerEnCurso(buscada);
    else
        ponerEnCurso(enCola.isEmpty() ? std::nullopt : std::optional<Peticion>(enCola.first()));
    // The karaoke the DJ found while looking for that singer becomes the singer's.
    if (buscada && buscada->tema() != t)
        m_pet.asignarPista(buscada->id, *t);
    m_pet.setBuscandoPara(std::nullopt);
}

// --- Turns -----------------------------------------------------------------------------------------

void ModoKaraoke::marcarTocada(const Peticion& p)
{
    const std::optional<Peticion> fresca = vigente(p.id);
    m_pet.marcar(fresca ? *fresca : p, kTocada);
}

void ModoKaraoke::tocarKaraoke(const Tema& tema)
{
    const OrigenSonido origen{Seccion::de(Seccion::Caso::peticiones), std::nullopt, L("Karaoke")};
    m_rep.tocar(tema, QList<Tema>{tema}, false, false, origen);
}

void ModoKaraoke::ponerKaraoke(const Peticion& p)
{
    const std::optional<Tema> tema = p.tema();
    if (!tema)
        return;
    ponerEnCurso(p);
    m_puesta = Puesta{p.id, *tema};
    if (!vozActiva()) {
        tocarKaraoke(*tema);
        return;
    }
    // Paused through the player: the bar shows it, and the preloaded track is kept.
    m_rep.pausar();
    QPointer<ModoKaraoke> yo(this);
    const Tema t = *tema;
    decir(texto(p), [yo, t] {
        if (yo)
            yo->tocarKaraoke(t);
    });
}

bool ModoKaraoke::siguiente()
{
    std::optional<QString> terminada;
    const std::optional<Tema> suena = m_rep.actual();
    if (suena && suena->esKaraoke()) {
        if (const std::optional<Peticion> a = actual()) {
            marcarTocada(*a);
            terminada = a->id;
            ponerEnCurso(std::nullopt);
        }
    }
    if (const std::optional<Peticion> listo = karaokeListo(terminada)) {
        ponerKaraoke(*listo);
        return true;
    }
    if (m_relleno) {
        if (suena && esRelleno(*suena)) {
            if (const QList<Tema>* lista = m_relleno->temas()) {
                // The player walks the list itself; only its end goes round to the start.
                if (!lista->isEmpty() && *suena == lista->last()) {
                    m_rep.tocar(lista->first(), *lista, false, false, origenRelleno());
                    return true;
                }
            }
            return false;
        }
        reanudarRelleno();
        return true;
    }
    if (suena && suena->esKaraoke()) {
        // Silence between karaokes.
        m_rep.detener();
        return true;
    }
    return false;
}

std::optional<Tema> ModoKaraoke::proximo() const
{
    const std::optional<Peticion> a = actual();
    if (const std::optional<Peticion> listo = karaokeListo(a ? std::optional<QString>(a->id) : std::nullopt))
        return listo->tema();
    const std::optional<Tema>& suena = m_rep.actual();
    if (const QList<Tema>* lista = m_relleno ? m_relleno->temas() : nullptr) {
        if (suena && !esRelleno(*suena) && !lista->isEmpty())
            return lista->at((m_ultimoRelleno + 1) % lista->size());
    }
    return std::nullopt;
}

void ModoKaraoke::terminar(const Peticion& p)
{
    if (m_enVDJ && m_enVDJ->id == p.id) {
        m_enVDJ.reset();
        Q_EMIT cambiado();
        marcarTocada(p);
        return;
    }
    const std::optional<Peticion> a = actual();
    if (cantando() && a && a->id == p.id) {
        // The director marks the turn and starts what follows.
        m_rep.siguiente();
        return;
    }
    marcarTocada(p);
}

void ModoKaraoke::vdjEmpezo(const DeckVDJ& deck)
{
    if (!m_activo) {
        if (m_enVDJ) {
            m_enVDJ.reset();
            Q_EMIT cambiado();
        }
        return;
    }
    std::optional<Peticion> nueva;
    for (const Peticion& p : m_pet.lista()) {
        if (esKaraokePendiente(p) && deckCoincide(deck, p)) {
            nueva = p;
            break;
        }
    }
    // Another file of the same singer (the karaoke loaded again) leaves the turn open.
    if (m_enVDJ && (!nueva || nueva->id != m_enVDJ->id)) {
        if (vigente(m_enVDJ->id))
            marcarTocada(*m_enVDJ);
    }
    if (nueva != m_enVDJ) {
        m_enVDJ = nueva;
        Q_EMIT cambiado();
    }
}
