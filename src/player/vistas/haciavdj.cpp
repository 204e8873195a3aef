/*
 * Sends a play request to VirtualDJ's deck queue while the bridge is connected, and to the
 * program's own player otherwise. Nothing is kept between calls: the state is read from the given
 * models each time, and a null model is skipped.
 */
#include "haciavdj.h"

#include "base/anotar.h"
#include "catalogue/descargas.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/vistas/vecinospantallasreproductor.h"
#include "tracks/vecinosfila.h"
#include "vdj/bridge/puentevdj.h"

HaciaVDJ::Modelos HaciaVDJ::Modelos::delPrograma()
{
    return {&PuenteVDJ::shared(),    &Reproductor::shared(), &PreEscucha::shared(), &Descargas::shared(),
            &VecinosPantallasReproductor::shared(), &VecinosFila::shared()};
}

bool HaciaVDJ::activo(const Modelos& m)
{
    return m.p && m.p->conectado();
}

MandosColaVDJ* HaciaVDJ::cola(const Modelos& m)
{
    return m.vecinos ? m.vecinos->cola.get() : nullptr;
}

void HaciaVDJ::tocar(const Tema& t, const QList<Tema>& lista, const Modelos& m)
{
    if (activo(m)) {
        if (m.pre)
            m.pre->quizasAvisarDobleClic(t);
        if (MandosColaVDJ* c = cola(m))
            c->cargar(t, 0, false);
        else
            anotar(QStringLiteral("Sin cola de VirtualDJ: «") + t.titulo + QStringLiteral("» no se cargó"));
        return;
    }
    if (m.rep)
        m.rep->tocar(t, lista, false, false, std::nullopt);
}

bool HaciaVDJ::libre(int n, const Modelos& m)
{
    // With no bridge there is no deck state to read, so nothing counts as playing.
    if (!m.p)
        return true;
    const std::optional<DeckVDJ> deck = m.p->deck(n);
    return !deck || !deck->sonando;
}
