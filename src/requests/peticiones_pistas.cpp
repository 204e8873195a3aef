// Tracks kept ready for the night: a karaoke video looked for, one request at a time, for each
// karaoke request typed as free text, and the queue's tracks (then the new karaoke turns') fetched
// one at a time into the listening cache so that they play at once.
#include "peticiones.h"

#include "app/red.h"
#include "base/reloj.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "catalogue/zenobra.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// A fetch that failed waits this long, doubled at each failure of the same track, up to the ceiling.
constexpr std::chrono::minutes kPausaBajada{1};
constexpr std::chrono::minutes kPausaBajadaTope{60};

// The engine's videos that are karaokes, long enough to be a song and not a clip.
bool esKaraokeDelMotor(const Tema& t)
{
    return t.esVideo && t.titulo.contains(QLatin1String("karaok"), Qt::CaseInsensitive) && t.duracion > 60;
}

} // namespace

QString Peticiones::consultaKaraoke(const Peticion& p)
{
    // The first artist ends at the first "," or "&", as it stands.
    qsizetype fin = p.artista.size();
    for (const QChar c : {QLatin1Char(','), QLatin1Char('&')}) {
        const qsizetype i = p.artista.indexOf(c);
        if (i >= 0)
            fin = std::min(fin, i);
    }
    QStringList partes;
    const QString titulo = p.tituloVisible();
    const QString artista = p.artista.left(fin);
    if (!titulo.isEmpty())
        partes << titulo;
    if (!artista.isEmpty())
        partes << artista;
    return QStringLiteral("karaoke ") + partes.join(QLatin1Char(' '));
}

void Peticiones::resolverPistas()
{
    if (m_buscandoPista)
        return;
    const auto it = std::find_if(m_lista.cbegin(), m_lista.cend(), [this](const Peticion& p) {
        return p.pendiente() && p.esKaraoke() && p.temaId.isEmpty() && !p.pista && !m_sinPista.contains(p.id)
            && !p.titulo.isEmpty();
    });
    if (it == m_lista.cend())
        return;
    poner(m_buscandoPista, std::optional<QString>(it->id), &Peticiones::buscandoPistaChanged);
    buscarPista(*it);
}

QCoro::Task<> Peticiones::buscarPista(Peticion p)
{
    m_corteBusqueda = std::make_shared<CorteMotor>();
    const Corte corte = m_corteBusqueda;
    QPointer<Peticiones> yo(this);
    // A failed search is an empty list.
    const QList<Tema> temas = co_await m_catalogo.temasDeZenobra(consultaKaraoke(p), false, corte);
    // Called off by a sign-out: what it found belongs to the member who left.
    if (!yo || corte->cortado())
        co_return;
    yo->m_corteBusqueda.reset();
    const auto it = std::find_if(temas.cbegin(), temas.cend(), esKaraokeDelMotor);
    if (it != temas.cend()) {
        yo->asignarPista(p.id, yo->karaoke ? yo->karaoke->comoKaraoke(*it) : *it);
    } else {
        yo->m_sinPista.insert(p.id);
        Q_EMIT yo->sinPistaChanged();
    }
    yo->poner(yo->m_buscandoPista, std::optional<QString>(), &Peticiones::buscandoPistaChanged);
    yo->resolverPistas();
    yo->predescargar();
}

void Peticiones::predescargar()
{
    if (m_predescargando || !Red::shared().conectada())
        return;
    const auto ahora = Reloj::actual().monotono();
    QList<Peticion> candidatas = cola();
    candidatas += nuevasKaraoke();
    for (const Peticion& p : std::as_const(candidatas)) {
        const std::optional<Tema> t = p.tema();
        if (!t || m_descargas.listoParaSonar(*t))
            continue;
        // A track that keeps failing waits its pause; the next one goes first meanwhile.
        if (const auto f = m_fallosBajada.constFind(t->clave()); f != m_fallosBajada.cend() && ahora < f->hasta)
            continue;
        m_predescargando = true;
        bajarAlCache(*t);
        return;
    }
}

QCoro::Task<> Peticiones::bajarAlCache(Tema t)
{
    QPointer<Peticiones> yo(this);
    const std::optional<QUrl> hecho = co_await m_descargas.alCache(t);
    if (!yo)
        co_return;
    yo->m_predescargando = false;
    if (hecho) {
        yo->m_fallosBajada.remove(t.clave());
    } else {
        FalloBajada& f = yo->m_fallosBajada[t.clave()];
        const auto pausa = std::min<std::chrono::minutes>(kPausaBajada * (qint64(1) << std::min(f.veces, 6)),
                                                          kPausaBajadaTope);
        ++f.veces;
        f.hasta = Reloj::actual().monotono() + pausa;
        yo->predescargarLuego(pausa);
    }
    // From the event loop: a fetch that ends at once (no session) would otherwise walk the whole
    // queue inside the call that started it, an applied state included.
    QTimer::singleShot(0, yo, &Peticiones::predescargar);
}

QCoro::Task<> Peticiones::predescargarLuego(std::chrono::milliseconds espera)
{
    QPointer<Peticiones> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(espera);
    if (cumplida && yo)
        yo->predescargar();
}
