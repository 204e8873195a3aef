#pragma once

#include "records/playlistvireluna.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class CargadorImagenes;
class Portadas;
class QPainter;

// A house playlist's picture: the covers of its first four songs in a 2 × 2 square, the playlist's
// colour rising from the bottom and its title over it. A house playlist has no cover of its own and is
// drawn with this everywhere. Showing it starts the lookups of the covers it lacks; cells fill in as
// they arrive.
class Mosaico : public QWidget
{
    Q_OBJECT
public:
    explicit Mosaico(const PlaylistVireluna& pl, qreal lado = 180, Portadas* por = nullptr, QWidget* parent = nullptr);

    void setPlaylist(const PlaylistVireluna& pl);
    const PlaylistVireluna& playlist() const { return m_pl; }
    qreal lado() const { return m_lado; }
    QSize sizeHint() const override;

    // The items the mosaic shows: the first four (fewer in a shorter playlist).
    static QList<TopItem> primeros(const PlaylistVireluna& pl);
    // The cover address of each of those items, in reading order; nothing where none is known.
    static QList<std::optional<QString>> direcciones(const PlaylistVireluna& pl, const Portadas& por);
    // The playlist's accent; the pool's when the playlist gives none.
    static QColor color(const PlaylistVireluna& pl);
    // Corner radius, title size (in the design's points) and inset for a side.
    static qreal radio(qreal lado) { return lado / 14; }
    static qreal puntosTitulo(qreal lado) { return lado / 9.5; }
    static qreal margen(qreal lado) { return lado / 16; }
    // Repaints `vista` when the store finds a cover or a cover of `*pl` arrives; `pl` lives with it.
    static void seguirPortadas(QWidget* vista, const PlaylistVireluna* pl, Portadas& por);
    // Paints the mosaic into the square `cuadro`.
    static void pintar(QPainter& p, const QRectF& cuadro, const PlaylistVireluna& pl, const Portadas& por,
                       CargadorImagenes& cargador, const QFont& base);

protected:
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    PlaylistVireluna m_pl;
    qreal m_lado;
    Portadas& m_por;
};

// Paints `color` around `texto` (its baseline starting at `punto`) as a round pen of `ancho` would trace
// the glyphs' outlines: the text's mask widened by half that width. Tracing the outlines costs about
// half a millisecond a line, far more than this.
void pintarBordeTexto(QPainter& p, const QPointF& punto, const QFont& letra, const QString& texto, qreal ancho,
                      const QColor& color);

// Text over lines of `ancho`, at most `lineas`, the last one cut with an ellipsis when it does not fit.
QStringList partirEnLineas(const QString& texto, const QFontMetricsF& medidas, qreal ancho, int lineas);
