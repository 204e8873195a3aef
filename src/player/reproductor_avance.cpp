// What plays next: choosing and preloading the next track, advancing, and the crossfade.

#include "reproductor.h"

#include "base/reloj.h"
#include "catalogue/normalizartitulo.h"
#include "tiempo.h"

#include <QPointer>

#include <chrono>

using namespace std::chrono_literals;

namespace {

QString nombreDoblado(const Tema& t)
{
    return normalizarTitulo(t.artista + u'|' + t.titulo);
}

} // namespace

std::optional<Tema> gemeloFonarium(const Tema& tema, const QList<Tema>& lista)
{
    if (tema.origen != Origen::zenobra || !tema.esVideo)
        return std::nullopt;
    const QString idAudio = QStringLiteral("a_") + tema.id;
    for (const Tema& e : lista) {
        if (e.origen == Origen::zenobra && e.id == idAudio)
            return e;
    }
    const QString nombre = nombreDoblado(tema);
    for (const Tema& e : lista) {
        if (e.origen == Origen::zenobra && !e.esVideo && nombreDoblado(e) == nombre)
            return e;
    }
    return std::nullopt;
}

std::optional<qsizetype> Reproductor::proximoIndice(const Tema& despuesDe) const
{
    const qsizetype i = m_lista.indexOf(despuesDe);
    if (i < 0)
        return std::nullopt;
    // An engine video whose audio version is also in the list is passed over.
    for (qsizetype j = i + 1; j < m_lista.size(); ++j) {
        if (!gemeloFonarium(m_lista.at(j), m_lista))
            return j;
    }
    return std::nullopt;
}

bool Reproductor::siguiente()
{
    if (director && director->siguiente) {
        const auto siguienteKaraoke = director->siguiente;
        if (siguienteKaraoke())
            return true;
    }
    if (siguienteExterno) {
        const auto siguienteCola = siguienteExterno;
        if (siguienteCola())
            return true;
    }
    if (m_actual) {
        if (const auto i = proximoIndice(*m_actual)) {
            const Tema proximo = m_lista.at(*i);
            tocar(proximo, std::nullopt, false, false, std::nullopt);
            return true;
        }
    }
    // After a natural end the item has stopped by itself and stays loaded.
    setSonando(false);
    return false;
}

void Reproductor::termino(quint64)
{
    siguiente();
}

void Reproductor::precargarSiguiente()
{
    precargar();
}

QCoro::Task<> Reproductor::precargar()
{
    QPointer<Reproductor> yo(this);
    std::optional<Tema> s;
    if (director && director->proximo) {
        const auto proximoKaraoke = director->proximo;
        s = co_await proximoKaraoke();
        if (!yo)
            co_return;
    }
    if (!s) {
        if (proximoExterno) {
            // The queue decides: nothing from it means nothing, the list is not asked.
            const auto proximoCola = proximoExterno;
            s = co_await proximoCola();
            if (!yo || !s)
                co_return;
        } else if (m_actual) {
            if (const auto i = proximoIndice(*m_actual))
                s = m_lista.at(*i);
        }
    }
    if (!s)
        co_return;
    if (m_precarga && m_precarga->clave == s->clave())
        co_return;
    if (s == m_actual)
        co_return;

    const std::optional<QUrl> url = co_await direccionPara(*s);
    if (!yo || !url)
        co_return;
    // The second player is the fading-out one during a crossfade.
    if (m_fundiendo)
        co_return;
    m_av2->setMudo(true);
    m_av2->setBufferAdelante(30s);
    const quint64 item = m_av2->cargar(*url);
    m_precarga = Precarga{s->clave(), item, *s};
}

void Reproductor::quizasFundir()
{
    const double largo = m_vecinos.fundido();
    if (!(largo > 0) || m_fundiendo || !m_sonando || !m_precarga || !m_actual || m_actual->esVideo
        || m_precarga->tema.esVideo)
        return;
    // Karaoke mode ends each turn itself (the singer marked, the next one called): no fade into or
    // out of a karaoke while it steers.
    if (director && (m_actual->esKaraoke() || m_precarga->tema.esKaraoke()))
        return;
    const double duracion = m_tiempo.duracion();
    if (!(duracion > 2 * largo) || !(m_tiempo.posicion() >= duracion - largo))
        return;
    if (m_av2->item() != m_precarga->item || !m_av2->listo())
        return;

    m_fundiendo = true;
    Medio* viejo = m_av.get();
    Medio* nuevo = m_av2.get();
    const Tema entrante = m_precarga->tema;
    m_precarga.reset();

    nuevo->setVolumen(0);
    nuevo->setMudo(false);
    nuevo->reproducir();
    cambiarPapeles();

    m_atras.append(*m_actual);
    setActual(entrante);
    setPosicion(0);
    if (m_tiempo.duracion() != entrante.duracion)
        setDuracion(entrante.duracion);
    setError(std::nullopt);
    alHistorial(entrante);
    if (proximoExterno && cola)
        cola->marcarAvance();
    infoAhora();
    fundir(nuevo, viejo, m_volumen, largo);
}

QCoro::Task<> Reproductor::fundir(Medio* nuevo, Medio* viejo, float volumen, double largo)
{
    QPointer<Reproductor> yo(this);
    const auto paso = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::nanoseconds(static_cast<qint64>(largo / kPasosFundido * 1e9)));
    for (int i = 1; i <= kPasosFundido; ++i) {
        const bool cumplida = co_await Reloj::actual().esperar(paso);
        if (!cumplida)
            co_return;
        if (!yo)
            co_return;
        // A call said over the music lowers both sides at once, whenever it starts or ends.
        const float sonando = volumen * yo->m_atenuacion;
        const float parte = static_cast<float>(i) / kPasosFundido;
        nuevo->setVolumen(sonando * parte);
        viejo->setVolumen((1.0f - parte) * sonando);
    }
    viejo->pausar();
    viejo->vaciar();
    viejo->setMudo(true);
    viejo->setVolumen(volumen);
    // The volume may have moved during the fade; the track that stays takes the current one.
    nuevo->setVolumen(volumenSonando());
    m_fundiendo = false;
    precargarSiguiente();
}
