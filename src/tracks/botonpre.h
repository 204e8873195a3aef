#pragma once

#include "records/tema.h"

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Descargas;
class PreEscucha;
class QPainter;
class QTimer;

// The small activity indicator of the pre-listening controls: a ring of fading spokes that turns
// while it is visible.
class Girando : public QWidget
{
    Q_OBJECT
public:
    // `lado` in points: 16 for the mini indicator, 20 for the small one.
    explicit Girando(int lado, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_lado, m_lado}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Paints the indicator inside `caja` at step `fase` (0-11).
    static void pintar(QPainter& p, const QRectF& caja, int fase, const QColor& color);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    int m_lado;
    int m_fase = 0;
    QTimer* m_paso;
};

// The headphones toggle of a track row. It carries the row's track, or only a way to find one (a
// resolver) for rows that show a reference not yet matched to a playable track.
class BotonPre : public QAbstractButton
{
    Q_OBJECT
public:
    using Resolver = std::function<QCoro::Task<std::optional<Tema>>()>;

    // How the button shows itself at the moment.
    enum class Aspecto { reposo, activo, cargando };
    Q_ENUM(Aspecto)

    explicit BotonPre(std::optional<Tema> tema, qreal lado = 12.5, Resolver resolver = {}, QWidget* parent = nullptr);
    BotonPre(std::optional<Tema> tema, qreal lado, Resolver resolver, PreEscucha& pre, Descargas& dl,
             QWidget* parent = nullptr);

    // The row's track, or the one the resolver found.
    std::optional<Tema> efectivo() const;
    // The effective track is the one being pre-listened.
    bool activo() const;
    bool buscando() const { return m_buscando; }
    Aspecto aspecto() const;

    QSize sizeHint() const override { return {22, 22}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    // The whole square reacts, not only the symbol.
    bool hitButton(const QPoint& punto) const override { return rect().contains(punto); }

private:
    void pulsar();
    QCoro::Task<> resolver();
    void actualizar();

    std::optional<Tema> m_tema;
    qreal m_lado;
    Resolver m_resolver;
    QPointer<PreEscucha> m_pre;
    QPointer<Descargas> m_dl;
    std::optional<Tema> m_resuelto;
    bool m_buscando = false;
    int m_fase = 0;
    QTimer* m_paso;
};
