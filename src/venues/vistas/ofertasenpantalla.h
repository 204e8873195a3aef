#pragma once

#include "ui/desvanecido.h"

#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <optional>

class CargadorImagenes;
class Reproductor;
class Venues;
struct EspecialVenue;

// The active venue's offers over the external screen: now and then, for a few seconds, a dark card
// in the bottom-left corner with one offer (its picture, its text and price), fading in and out. One
// shows every two minutes and whenever the player loads another track, going through the venue's
// list in turn; nothing while the venue keeps them off the screen, has none, or no venue is active.
// Clicks go through to what lies beneath. The external screen lays it over its whole content.
class OfertasEnPantalla : public QWidget
{
    Q_OBJECT
public:
    // Between two showings of the loop.
    static constexpr std::chrono::seconds kCada{120};
    // How long a showing lasts.
    static constexpr std::chrono::seconds kRato{12};

    explicit OfertasEnPantalla(QWidget* parent = nullptr);
    // `cargador`: the program's image loader when none.
    OfertasEnPantalla(Venues& v, Reproductor& rep, CargadorImagenes* cargador = nullptr, QWidget* parent = nullptr);
    ~OfertasEnPantalla() override;

    // Starts a showing of the next offer when the active venue allows one.
    void mostrar();

    // How many showings were started.
    qint64 vueltas() const { return m_i; }
    // In a showing (the fade aside).
    bool visible() const { return m_fundido.visible(); }
    // The card is drawn now: in a showing, or fading out of one, and the venue allows it.
    bool muestra() const;
    // The offer a card shows now, by its place in the venue's list.
    std::optional<qsizetype> indice() const;

    // The unit every size of the card is made of, for an area of this size.
    static qreal unidad(const QSizeF& area);
    // Where the card goes and what it holds, for the widget's size and the offer shown; empty when
    // there is no card to draw.
    QRectF tarjeta() const;
    QRectF foto() const;
    // The offer's text as drawn, at most two lines.
    QStringList lineasTexto() const;
    QString precio() const;
    // The picture's address, when the offer has a valid one.
    const QUrl& urlFoto() const { return m_url; }
    bool fotoCargada() const { return !m_imagen.isNull(); }
    // The card's opacity as it fades.
    qreal opacidad() const { return m_fundido.opacidad(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    struct Linea
    {
        QString texto;
        QFont letra;
        QColor color;
        QRectF donde;
    };
    struct Diseno
    {
        QRectF tarjeta;
        QRectF foto;
        QList<Linea> lineas;
        QStringList lineasTexto;
        qreal radio = 0;
        qreal radioFoto = 0;
    };
    std::optional<EspecialVenue> oferta() const;
    Diseno disenar() const;
    void ponerVisible(bool visible);
    void seguirFoto();
    void cambioDePista();
    static QCoro::Task<> ocultar(QPointer<OfertasEnPantalla> yo);
    static QCoro::Task<> repetir(QPointer<OfertasEnPantalla> yo);

    Venues& m_v;
    Reproductor& m_rep;
    CargadorImagenes& m_cargador;
    qint64 m_i = 0;
    Desvanecido m_fundido{*this, false, QEasingCurve::InOutQuad};
    // The id of the track loaded when last looked at; nothing while the player is empty.
    std::optional<QString> m_pista;
    QUrl m_url;
    QImage m_imagen;
};
