#pragma once

#include "tracks/vecinosfila.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <utility>

class Descargas;
class QPainter;
struct EstadoBajada;

// What every painted track row (the track list's, a shared playlist's, the companion's compact and
// queue rows) is made of alike: how a list asks for a row's picture, the parts a press can land on,
// and the pieces they draw the same way.

// How a list paints a row: its palette and font, the screen's scale, the spinners' turn and the part
// of the row under the pointer.
template <typename Zona>
struct PinturaFila
{
    QPalette paleta;
    QFont base;
    qreal escala = 1;
    // Turn of the spinners, 0…1.
    qreal giro = 0;
    // The zone under the pointer, for a hover look of the buttons.
    Zona encima = Zona::nada;
};

// The parts of a row a press can land on, each with its one rectangle: a row lays them out once
// and both paints each part in its rectangle and hit-tests the same rectangle, so a button is hit
// exactly where it is drawn. `Zona` has `nada` (outside the row) and `fila` (the row itself).
template <typename Zona>
class ZonasFila
{
public:
    void poner(Zona zona, const QRectF& rect) { m_zonas.append({zona, rect}); }
    // A part not shown now takes no room and no press.
    void poner(Zona zona, const std::optional<QRectF>& rect)
    {
        if (rect)
            poner(zona, *rect);
    }

    // Where the part is painted; nothing while the row does not show it.
    std::optional<QRectF> de(Zona zona) const
    {
        for (const auto& [z, r] : m_zonas)
            if (z == zona)
                return r;
        return std::nullopt;
    }

    // Where a press at `punto` lands in the row laid out in `fila`: the part under it, the row itself
    // in the gaps between its parts, nothing outside the row.
    Zona en(const QRect& fila, const QPoint& punto) const
    {
        if (!fila.contains(punto))
            return Zona::nada;
        const QPointF q(punto);
        for (const auto& [z, r] : m_zonas)
            if (r.contains(q))
                return z;
        return Zona::fila;
    }

    // The rectangle of `zona` in the row laid out in `fila`: the whole row for the row itself, an
    // empty one for a part not shown.
    QRectF rectDe(Zona zona, const QRect& fila) const
    {
        if (zona == Zona::nada)
            return {};
        if (zona == Zona::fila)
            return QRectF(fila);
        return de(zona).value_or(QRectF());
    }

private:
    QList<std::pair<Zona, QRectF>> m_zonas;
};

// What a list asks of a row's parts, answered from the one layout the row paints from: `Fila`
// gives zonas(rect, base), the parts as it lays them out in `rect` and paints them.
template <typename Fila>
class FilaConZonas
{
public:
    // Where a press at `punto` lands in a row laid out in `rect`.
    auto zona(const QRect& rect, const QPoint& punto, const QFont& base) const
    {
        return static_cast<const Fila&>(*this).zonas(rect, base).en(rect, punto);
    }
    template <typename Zona>
    QRectF rectDe(Zona zona, const QRect& rect, const QFont& base) const
    {
        return static_cast<const Fila&>(*this).zonas(rect, base).rectDe(zona, rect);
    }
};

namespace piezasFila {

// The radius of the selection's tint.
constexpr qreal kRadio = 6;

// The colours a row paints with: secondary and primary text, and the accent.
struct Tintas
{
    QColor sec;
    QColor pri;
    QColor pool;
};
Tintas tintas(const QPalette& paleta);

// Saves the painter and smooths its edges and scaled pictures, for a row to paint.
void empezar(QPainter& p);

// The monospaced face of a row's figures (key, tempo, length).
QFont mono(const QFont& base, qreal puntos);

// The symbol `nombre`, `puntos` high, centred in `cuadro`.
void simbolo(QPainter& p, const QRectF& cuadro, const char* nombre, qreal puntos, const QColor& color, qreal escala);

// The button a later part lends for `zona`, where the row laid it out; nothing while none is lent.
template <typename Zona>
void prestado(QPainter& p, const ZonasFila<Zona>& zonas, Zona zona, const BotonFila* boton, const Tema& tema,
              const QPalette& paleta)
{
    if (const auto r = zonas.de(zona); r && boton)
        boton->pintar(p, *r, tema, paleta);
}

// The chosen track's tint behind its row.
void fondoElegido(QPainter& p, const QRectF& fondo, float alfa);

// The pre-listen button: headphones in `reposo`, filled and larger in the accent colour while the
// track is heard, and while it loads a spinner: an arc, or the pre-listening controls' spokes.
enum class Giro { arco, rayos };
void pre(QPainter& p, const QRectF& boton, bool activo, bool cargando, qreal puntos, const QColor& reposo,
         qreal giro, qreal escala, Giro forma);

// The title with its on-disk mark after it, and the artist line under it, from the top `y` of a
// text column `ancho` wide at `x0`. Returns where the next line would start.
struct Lineas
{
    QFont titulo;
    QFont artista;
    QColor colorTitulo;
    QColor colorArtista;
    // Between the title and its mark.
    qreal entreMarca = 0;
    qreal entreLineas = 0;
};
qreal tituloYArtista(QPainter& p, qreal x0, qreal y, qreal ancho, const Tema& tema, const EstadoBajada& marca,
                     const Lineas& lineas, const QFont& base, qreal escala);

// A row's drag handle, or a video's pair of them: its own file's and the MP3's on the right.
struct Agarraderas
{
    QRectF archivo;
    std::optional<QRectF> mp3;
};

// A row's items laid out along its line from the right edge leftwards, each centred on the line's
// middle `cy` and `entre` from the next.
struct Hilera
{
    // The right edge of the next item.
    qreal x;
    qreal cy;
    qreal entre;

    // Where an item of size `t` stands with its right edge at `derecha`.
    QRectF caja(qreal derecha, QSizeF t) const
    {
        return QRectF(derecha - t.width(), cy - t.height() / 2, t.width(), t.height());
    }
    // The next item.
    QRectF poner(QSizeF t)
    {
        const QRectF r = caja(x, t);
        x = r.left() - entre;
        return r;
    }
    // The next item: the drag handle, `lado` square, or a video's pair, which stands a little higher
    // over its captions.
    Agarraderas agarraderas(qreal lado, bool doble, const QFont& base);
};

// Paints them; `enDisco`: whether the track's own file is there to drag.
void agarraderas(QPainter& p, const Agarraderas& donde, const Tema& tema, const Descargas& dl, bool enDisco,
                 const QFont& base, const QColor& leyendas, qreal escala, qreal giro);

} // namespace piezasFila
