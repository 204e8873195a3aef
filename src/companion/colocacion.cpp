/*
 * Chooses which of VirtualDJ's windows the companion follows and computes the frames it may take.
 * elegirVentana() ranks the candidates by visibility, cobertura() and area(). The winner's frame
 * can then go to sobreVDJ(), which finds its screen and cuts the band from it. textoMarco() and
 * leerMarco() turn a frame into text and back, and marcoLibre() filters what was read. No state is
 * kept here: the memory between calls is `ultima`, which belongs to the caller.
 */
#include "companion/colocacion.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace colocacion {

namespace {

// The product is taken in 64 bits because cobertura() multiplies it by 100: 7680 × 4320 × 100 is
// over 3.3 thousand million, past a 32-bit int.
qint64 area(const QRect& r)
{
    return qint64(r.width()) * r.height();
}

} // namespace

int cobertura(const QRect& marco, const QRect& primaria)
{
    const QRect comun = marco.intersected(primaria);
    if (comun.isEmpty())
        return 0;
    // A 1000 × 800 frame with 500 of its columns on the primary gives 400000 * 100 / 800000 = 50.
    return int(area(comun) * 100 / std::max<qint64>(area(marco), 1));
}

std::optional<Candidata> elegirVentana(const QList<Candidata>& candidatas, const QRect& primaria,
                                       std::optional<quint32>& ultima)
{
    // `ultima` is left alone here, so a window that vanishes for one tick is still preferred when
    // it comes back.
    if (candidatas.isEmpty())
        return std::nullopt;
    // The same window as last time, so that the choice holds from one tick to the next.
    if (ultima) {
        const bool algunaEnPantalla =
            std::any_of(candidatas.begin(), candidatas.end(), [](const Candidata& c) { return c.enPantalla; });
        for (const Candidata& c : candidatas) {
            if (c.numero == *ultima && (c.enPantalla || !algunaEnPantalla))
                return c;
        }
    }
    Candidata mejor = candidatas.front();
    // A later window must beat the best strictly, so a full tie keeps the one nearer the front.
    for (qsizetype i = 1; i < candidatas.size(); ++i) {
        const Candidata& c = candidatas[i];
        // Being on screen outranks the rest; coverage and area are compared just between windows
        // that agree on it.
        if (c.enPantalla != mejor.enPantalla) {
            if (c.enPantalla)
                mejor = c;
            continue;
        }
        const int cc = cobertura(c.marco, primaria);
        const int cm = cobertura(mejor.marco, primaria);
        if (cc > cm || (cc == cm && area(c.marco) > area(mejor.marco)))
            mejor = c;
    }
    ultima = mejor.numero;
    return mejor;
}

QRect sobreVDJ(const std::optional<QRect>& vdj, const QList<Pantalla>& pantallas,
               const std::optional<Pantalla>& deVentana, const QRect& marcoVentana, bool todo)
{
    std::optional<Pantalla> pantalla;
    if (vdj) {
        for (const Pantalla& p : pantallas) {
            if (p.marco.contains(vdj->center())) {
                pantalla = p;
                break;
            }
        }
    }
    if (!pantalla)
        pantalla = deVentana ? deVentana : pantallas.isEmpty() ? std::nullopt : std::optional(pantallas.front());
    // Without any screen, the companion's own frame and VirtualDJ's stand for them.
    const QRect vis = pantalla ? pantalla->visible : marcoVentana;

    QRect base = vis;
    if (vdj) {
        // The slack lets a nearly full window count: on a 1920 × 1080 screen, 1918 × 1050 is
        // enough.
        if (pantalla && vdj->width() >= pantalla->marco.width() - 2 && vdj->height() >= pantalla->marco.height() - 30) {
            // VirtualDJ fills its screen: over its panels too.
            base = pantalla->marco;
        } else {
            const QRect comun = vdj->intersected(pantalla ? pantalla->marco : *vdj);
            // VirtualDJ's window becomes the base when it covers more than half the usable width
            // and more than 40 % of its height; a smaller one leaves the whole usable area.
            if (comun.width() * 2 > vis.width() && comun.height() > 0.4 * vis.height())
                base = comun.intersected(vis);
        }
    }
    if (todo)
        return base;
    // A base 1000 high gives 460, one of 400 gives 240 instead of 184, and one of 200 stays at
    // 200.
    const int alto = std::min(base.height(), std::max(qRound(0.46 * base.height()), 240));
    return QRect(base.x(), base.y() + base.height() - alto, base.width(), alto);
}

QString textoMarco(const QRect& marco)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(marco.x()).arg(marco.y()).arg(marco.width()).arg(marco.height());
}

std::optional<QRect> leerMarco(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("-?\\d+(?:\\.\\d+)?"));
    QList<double> n;
    // Punctuation is skipped and decimals are rounded, so "{{10, 20}, {900.6, 400}}" reads as 10,
    // 20, 901, 400.
    for (auto it = numero.globalMatch(texto); it.hasNext();)
        n << it.next().captured().toDouble();
    if (n.size() != 4)
        return std::nullopt;
    return QRect(qRound(n[0]), qRound(n[1]), qRound(n[2]), qRound(n[3]));
}

std::optional<QRect> marcoLibre(const QString& texto, const QList<Pantalla>& pantallas)
{
    const std::optional<QRect> marco = leerMarco(texto);
    if (!marco || marco->width() < 500 || marco->height() < 200)
        return std::nullopt;
    for (const Pantalla& p : pantallas) {
        if (marco->intersects(p.visible))
            return marco;
    }
    return std::nullopt;
}

QRect columna(const QRect& visible)
{
    // A usable height of 1080 gives 820; one of 700 gives 660.
    const int alto = std::min(visible.height() - 40, 820);
    return QRect(visible.x() + visible.width() - 410, visible.y() + 10, 400, alto);
}

bool difiere(const QRect& a, const QRect& b)
{
    return std::abs(a.x() - b.x()) > 2 || std::abs(a.y() - b.y()) > 2 || std::abs(a.width() - b.width()) > 2
           || std::abs(a.height() - b.height()) > 2;
}

QRect enAlgunaPantalla(const QRect& marco, const QList<Pantalla>& pantallas)
{
    if (pantallas.isEmpty())
        return marco;
    for (const Pantalla& p : pantallas) {
        if (marco.intersects(p.visible))
            return marco;
    }
    const QRect vis = pantallas.front().visible;
    // The size is cut before centring: 1000 × 900 on a usable 1440 × 800 at the origin becomes
    // 1000 × 800 at x 220, y 0.
    const QSize tamano = marco.size().boundedTo(vis.size());
    return QRect(QPoint(vis.x() + (vis.width() - tamano.width()) / 2, vis.y() + (vis.height() - tamano.height()) / 2),
                 tamano);
}

} // namespace colocacion
