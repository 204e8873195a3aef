#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class ModoKaraoke;
class Peticiones;
class Preferencias;
class Reproductor;

// The band across the top of the external screen: who sings now, who comes next and the few after,
// or a call to ask for a turn, with the list's notices. Drawn only while karaoke mode is on and
// "pantallaKaraokeFranja" is on; one click on it turns that setting off. Every size is a multiple of
// one unit taken from the screen's smaller side. It covers its parent and lets clicks through
// everywhere but the band.
class FranjaKaraoke : public QWidget
{
    Q_OBJECT
public:
    explicit FranjaKaraoke(QWidget* parent = nullptr);
    FranjaKaraoke(ModoKaraoke& mk, Peticiones& pet, Reproductor& rep, Preferencias& pref, QWidget* parent = nullptr);

    // One text of the band as drawn: its font (its size already shrunk to fit), colour and
    // place; `escala` is the part of its size it kept (0.5 at least).
    struct Texto
    {
        QString texto;
        QFont letra;
        // Its size before rounding to whole pixels.
        qreal puntos = 0;
        QColor color;
        qreal escala = 1;
        bool unaLinea = false;
        QRectF rect;
    };

    // The unit for an area: the larger of 16 points and 5 % of its smaller side.
    static qreal unidad(const QSizeF& area);
    qreal u() const { return unidad(size()); }
    // Drawn now: the mode on and the setting on.
    bool muestra() const;
    // The band's lines, top to bottom, each a row of texts; empty while nothing is drawn.
    QList<QList<Texto>> lineas() const;
    // The band's rectangle; empty while nothing is drawn.
    QRectF banda() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Diseno
    {
        QList<QList<Texto>> lineas;
        QRectF banda;
    };
    Diseno disenar() const;
    void cambio();

    ModoKaraoke& m_mk;
    Peticiones& m_pet;
    Reproductor& m_rep;
    Preferencias& m_pref;
};
