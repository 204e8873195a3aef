#pragma once

#include "console/ondas.h"
#include "vdj/bridge/estadovdj.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class Adelantar;
class Latido;
class LienzoFijo;
class MiniAgujaCapas;
class PuenteVDJ;
class VivoVDJ;

// A deck's overview: the whole track's waveform in a 30-point rounded strip (a flat grey line while
// there is none) with the moving needle over it; a click or a drag along it moves the deck. The
// waveform is painted once per track and size; the needle moves in a layer of its own, so playing
// repaints only the band it crosses.
class MiniOnda : public QWidget
{
    Q_OBJECT
public:
    static constexpr int alto = 30;
    static constexpr qreal esquinas = 6;

    explicit MiniOnda(Ondas& ondas, VivoVDJ& vivo, PuenteVDJ& puente, Latido& latido, QWidget* parent = nullptr);
    // The program's models.
    explicit MiniOnda(QWidget* parent = nullptr);

    const DeckVDJ& deck() const { return m_d; }
    void setDeck(const DeckVDJ& d);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    MiniAgujaCapas* aguja() const { return m_aguja; }
    Adelantar* adelantar() const { return m_adelantar; }
    // The waveform shown; empty while the flat line shows.
    const OndaBandas& datos() const { return m_datos; }
    // Times the waveform was painted into its picture.
    int ondasPintadas() const { return m_ondasPintadas; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void mostrarOnda();
    void pintarFondo(QPainter& p, const QRectF& r);

    Ondas& m_ondas;
    DeckVDJ m_d;
    QColor m_color = Qt::white;
    OndaBandas m_datos;
    // The waveform at the size and pixel ratio it was painted for; null when it must be painted again.
    QImage m_imagen;
    int m_ondasPintadas = 0;
    LienzoFijo* m_lienzo;
    MiniAgujaCapas* m_aguja;
    Adelantar* m_adelantar;
};
