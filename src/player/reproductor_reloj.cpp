// The playback clock, the system's now-playing information and the media keys.

#include "reproductor.h"

#include "app/idioma.h"
#include "platform/medios.h"
#include "tiempo.h"

#include <cmath>

void Reproductor::engancharReloj()
{
    // The old clock sits on what is now the second player.
    disconnect(m_reloj);
    m_reloj = connect(m_av.get(), &Medio::tic, this, [this](double segundos) { alTic(segundos); });
}

void Reproductor::alTic(double segundos)
{
    setPosicion(std::isfinite(segundos) ? segundos : 0.0);
    // A live stream keeps the length its record gave at its start.
    if (m_av->item() != 0) {
        const double d = m_av->duracion();
        if (std::isfinite(d) && d != m_tiempo.duracion())
            setDuracion(d);
    }
    infoAhora();
    quizasFundir();
}

void Reproductor::infoAhora()
{
    if (!m_ahora)
        return;
    if (!m_actual) {
        m_ahora->publicar(std::nullopt);
        return;
    }
    const Tema& t = *m_actual;
    plataforma::InfoAhora info;
    info.titulo = t.version.isEmpty() ? t.titulo : t.titulo + QStringLiteral(" (") + t.version + u')';
    info.artista = t.artista;
    switch (t.origen) {
    case Origen::pool:
        info.album = L("Pool · Vireluna");
        break;
    case Origen::vdj:
        info.album = L("Mi VirtualDJ · Vireluna");
        break;
    case Origen::zenobra:
        info.album = L("Zenobra · Vireluna");
        break;
    }
    info.duracion = m_tiempo.duracion();
    info.posicion = m_tiempo.posicion();
    info.ritmo = m_sonando ? 1.0 : 0.0;
    m_ahora->publicar(info);
    m_ahora->setSonando(m_sonando);
}

void Reproductor::teclasDeMusica()
{
    if (!m_ahora)
        return;
    using plataforma::AhoraSonando;
    // Each command is answered at once by the system layer and handled afterwards, on the player's
    // own turn; a player that is gone takes its connections with it.
    const auto cola = Qt::QueuedConnection;
    connect(m_ahora, &AhoraSonando::alternar, this, [this] { alternar(); }, cola);
    connect(m_ahora, &AhoraSonando::reproducir, this, [this] {
        if (!m_sonando)
            alternar();
    }, cola);
    connect(m_ahora, &AhoraSonando::pausar, this, [this] {
        if (m_sonando)
            alternar();
    }, cola);
    connect(m_ahora, &AhoraSonando::siguiente, this, [this] { siguiente(); }, cola);
    connect(m_ahora, &AhoraSonando::anterior, this, [this] { anterior(); }, cola);
    connect(m_ahora, &AhoraSonando::irA, this, [this](double segundos) { ir(segundos); }, cola);
}
