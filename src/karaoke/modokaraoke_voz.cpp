// Karaoke mode's spoken call of the next singer: the sentence, the best Spanish voice, the music
// lowered while it is said, and what runs when it ends.

#include "modokaraoke.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "app/vozkaraoke.h"
#include "base/reloj.h"
#include "platform/voz.h"
#include "player/reproductor.h"

namespace {

// The accents preferred, best first.
const QStringList kAcentos{QStringLiteral("es-US"), QStringLiteral("es-MX"), QStringLiteral("es-PR"),
                           QStringLiteral("es-ES")};

int puntosVoz(const plataforma::DatosVoz& v)
{
    int calidad = 100;
    if (v.calidad == plataforma::DatosVoz::Calidad::premium)
        calidad = 300;
    else if (v.calidad == plataforma::DatosVoz::Calidad::mejorada)
        calidad = 200;
    const qsizetype i = kAcentos.indexOf(v.idioma);
    return calidad + (i < 0 ? 0 : 10 - static_cast<int>(i));
}

} // namespace

QString ModoKaraoke::textoPorDefecto()
{
    return vozKaraoke::textoPorDefecto();
}

QString ModoKaraoke::plantilla() const
{
    return vozKaraoke::plantilla(m_pref);
}

bool ModoKaraoke::vozActiva() const
{
    return m_pref.valor(claves::karaokeVoz);
}

QString ModoKaraoke::texto(const Peticion& p) const
{
    return vozKaraoke::llenar(plantilla(), p.cantante(), p.tituloVisible());
}

void ModoKaraoke::anunciar(const Peticion& p, std::function<void()> luego)
{
    decir(texto(p), std::move(luego));
}

std::optional<plataforma::DatosVoz> ModoKaraoke::mejorVoz(const QList<plataforma::DatosVoz>& voces)
{
    std::optional<plataforma::DatosVoz> mejor;
    int puntos = -1;
    for (const plataforma::DatosVoz& v : voces) {
        if (!v.idioma.startsWith(QLatin1String("es")))
            continue;
        // Strictly more: of equals, the one the system lists first.
        if (const int p = puntosVoz(v); p > puntos) {
            mejor = v;
            puntos = p;
        }
    }
    return mejor;
}

std::optional<plataforma::DatosVoz> ModoKaraoke::mejorVoz()
{
    return mejorVoz(plataforma::Voz::actual().voces(QStringLiteral("es")));
}

QString ModoKaraoke::nombreVoz()
{
    if (const std::optional<plataforma::DatosVoz> v = mejorVoz())
        return v->nombre + QStringLiteral(" (") + v->idioma + u')';
    // The system's voices are still being looked up, off the window thread.
    if (!plataforma::Voz::actual().vocesCargadas())
        return L("buscando…");
    return L("ninguna en español");
}

void ModoKaraoke::decir(const QString& texto, std::function<void()> luego)
{
    // A call that brings its own continuation (a new turn) replaces the waiting one; a call
    // without (a button) leaves it for when this one ends.
    if (luego || !m_hablando)
        m_alCallar = std::move(luego);
    if (m_enVoz) {
        m_enVoz.reset();
        plataforma::Voz::actual().parar();
    }
    const quint64 llamada = ++m_llamada;
    m_rep.setAtenuacion(kAtenuacion);
    ponerHablando(true);
    vigilarLlamada(llamada, kLimiteVoz + kPorLetra * texto.size());
    hablar(llamada, texto);
}

QCoro::Task<> ModoKaraoke::hablar(quint64 llamada, QString texto)
{
    QPointer<ModoKaraoke> yo(this);
    // A breath before the voice, under the lowered music.
    const bool cumplida = co_await Reloj::actual().esperar(kPausaVoz);
    if (!cumplida || !yo || yo->m_llamada != llamada || !yo->m_hablando)
        co_return;
    yo->m_enVoz = plataforma::Voz::actual().decir(texto, mejorVoz(), kRitmoVoz);
}

QCoro::Task<> ModoKaraoke::vigilarLlamada(quint64 llamada, std::chrono::milliseconds limite)
{
    QPointer<ModoKaraoke> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(limite);
    if (!cumplida || !yo || yo->m_llamada != llamada || !yo->m_hablando)
        co_return;
    // The voice never said it ended: the music comes back and the singer starts all the same.
    if (yo->m_enVoz) {
        yo->m_enVoz.reset();
        plataforma::Voz::actual().parar();
    }
    yo->termino();
}

void ModoKaraoke::alTerminarVoz(quint64 numero)
{
    // Only the current call's utterance: a replaced one's report ends nothing.
    if (!m_enVoz || *m_enVoz != numero)
        return;
    m_enVoz.reset();
    termino();
}

void ModoKaraoke::callar()
{
    if (!m_hablando)
        return;
    if (m_enVoz) {
        m_enVoz.reset();
        plataforma::Voz::actual().parar();
    }
    termino();
}

void ModoKaraoke::termino()
{
    // No later report or limit belongs to this call any more.
    ++m_llamada;
    ponerHablando(false);
    // The volume as it is now, not as it was before the call.
    m_rep.setAtenuacion(1.0f);
    const std::function<void()> luego = std::exchange(m_alCallar, nullptr);
    if (luego)
        luego();
}
