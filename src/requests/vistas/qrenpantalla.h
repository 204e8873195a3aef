#pragma once

#include "ui/desvanecido.h"

#include <QCoroTask>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <chrono>

class Peticiones;
class Preferencias;

// The request page's QR over the external screen: a dark card in a corner with the code, "Pide tu
// canción" (or karaoke) and, when big enough, the page's short address and the tip channels. It
// follows the four "pantallaQR…" settings at once, wherever they are changed, and shows all the time
// or for 30 s every few minutes. Clicks go through to what lies beneath. The external screen lays it
// over its whole content.
class QREnPantalla : public QWidget
{
    Q_OBJECT
public:
    // How long the card shows in each appearance.
    static constexpr std::chrono::seconds kRato{30};

    explicit QREnPantalla(QWidget* parent = nullptr);
    QREnPantalla(Peticiones& pet, Preferencias& preferencias, QWidget* parent = nullptr);
    ~QREnPantalla() override;

    // The card is drawn: switched on, in its shown phase, the page open and with an address.
    bool muestra() const;
    // The cycle's phase.
    bool visibleCiclo() const { return m_fundido.visible(); }
    // The code's side and the card's place in this widget, for the current size and settings.
    qreal ladoCodigo() const;
    QRectF tarjeta() const;
    // The texts under the code, in order, and the box each is drawn in.
    QStringList lineas() const;
    QList<QRectF> cajasLineas() const;
    // The least letter size of the card's texts in an area of `area`: read from across the room on a
    // small window as on a projector.
    static qreal letraMinima(const QSizeF& area);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    struct Linea
    {
        QString texto;
        QFont letra;
        QColor color;
    };
    struct Diseno
    {
        qreal lado = 0;
        QRectF tarjeta;
        QRectF codigo;
        QList<QPair<Linea, QRectF>> lineas;
    };
    Diseno disenar() const;
    void reiniciarCiclo();
    void detenerCiclo();
    void ponerVisible(bool visible);
    static QCoro::Task<> ciclo(QPointer<QREnPantalla> yo, quint64 vuelta);

    Peticiones& m_pet;
    Preferencias& m_pref;
    Desvanecido m_fundido{*this, true};
    // Moves at each restart and stop: an older cycle's waits end in nothing.
    quint64 m_vuelta = 0;
};
