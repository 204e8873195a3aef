#pragma once

#include "tracks/vecinosfila.h"

#include <QWidget>

class MeGusta;

// The heart of a track: filled in the engine's colour when gusta, an outline in the secondary
// colour at 0.55 otherwise; nothing for a karaoke track. A click asks the store at that moment, so
// two clicks like and then unlike.
namespace corazon {
inline constexpr qreal kCuadro = 22;
inline constexpr qreal kLadoFila = 12.5;
inline constexpr qreal kLadoBarra = 15;

bool muestra(const Tema& tema);
const char* simbolo(bool gusta);
QColor color(bool gusta, const QPalette& paleta);
QString ayuda(bool gusta);
void pintar(QPainter& p, const QRectF& donde, bool gusta, qreal lado, const QPalette& paleta);
} // namespace corazon

// The heart every track row, tile and list paints and hit-tests in its own rectangle.
class BotonMeGusta final : public BotonFila
{
public:
    explicit BotonMeGusta(MeGusta& mg, qreal lado = corazon::kLadoFila) : m_mg(mg), m_lado(lado) {}

    std::optional<QSizeF> tamano(const Tema& tema) const override;
    void pintar(QPainter& p, const QRectF& donde, const Tema& tema, const QPalette& paleta) const override;
    void pulsar(const Tema& tema, QWidget* vista, const QRect& donde) override;
    QString ayuda(const Tema& tema) const override;
    bool conEstado(const Tema& tema) const override;

private:
    MeGusta& m_mg;
    qreal m_lado;
};

// The player bar's heart: a 22-point square, wholly clickable, following the store.
class CorazonMeGusta final : public QWidget
{
    Q_OBJECT
public:
    CorazonMeGusta(MeGusta& mg, const Tema& tema, qreal lado, QWidget* parent = nullptr);

    bool lleno() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void actualizar();

    MeGusta& m_mg;
    Tema m_tema;
    qreal m_lado;
};

// "♥ Me gusta" or "Quitar de Me gusta" in every track menu, for one track or a selection; karaoke
// tracks do not count.
class OpcionMeGusta final : public EntradasMenu
{
public:
    explicit OpcionMeGusta(MeGusta& mg) : m_mg(mg) {}
    void anadir(QMenu& menu, const QList<Tema>& temas) override;

private:
    MeGusta& m_mg;
};
