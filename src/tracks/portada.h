#pragma once

#include "records/tema.h"

#include <QUrl>
#include <QWidget>

#include <optional>

class CargadorImagenes;
class QPainter;

// A track's square cover, loaded from its cover address through the shared picture loader, with the
// product's picture while it loads, when it fails and when there is none. Rows paint it with
// pintar(); the widget is for places that show one cover.
class Portada : public QWidget
{
    Q_OBJECT
public:
    explicit Portada(const std::optional<Tema>& tema = std::nullopt, qreal lado = 44, QWidget* parent = nullptr);

    void setTema(const std::optional<Tema>& tema);
    const std::optional<Tema>& tema() const { return m_tema; }
    void setLado(qreal lado);
    qreal lado() const { return m_lado; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The cover address when the track has one that is a usable address.
    static std::optional<QUrl> direccion(const std::optional<Tema>& tema);
    // Corners of 6 up to 60 points a side, 10 above.
    static qreal radio(qreal lado);
    // Paints the cover into `cuadro`, asking `cargador` for it when it is not in memory yet.
    static void pintar(QPainter& p, const QRectF& cuadro, const std::optional<Tema>& tema, CargadorImagenes& cargador);
    // Paints `imagen` scaled to fill `cuadro`, the overflow cut off, clipped to the rounded square.
    static void pintarImagen(QPainter& p, const QRectF& cuadro, const QImage& imagen);

    // The loader every cover uses; tests give their own.
    static void fijarCargador(CargadorImagenes* cargador);
    static CargadorImagenes& cargador();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    std::optional<Tema> m_tema;
    qreal m_lado;
};
