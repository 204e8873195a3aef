#pragma once

#include "vdj/bridge/estadovdj.h"

#include <QColor>
#include <QWidget>

class Adelantar;
class Latido;
class OndaCapas;
class Ondas;
class PuenteVDJ;
class QLabel;
class VivoVDJ;

// A deck's big scrolling waveform with the deck's letter in its corner, a notice while the waveform
// is being computed (or could not be read), and the tape to drag for seeking. It switches to the
// waveform by itself when the cache publishes it. Its container gives its size.
class OndaGrande : public QWidget
{
    Q_OBJECT
public:
    explicit OndaGrande(Ondas& ondas, VivoVDJ& vivo, PuenteVDJ& puente, Latido& latido, QWidget* parent = nullptr);
    // The program's models.
    explicit OndaGrande(QWidget* parent = nullptr);

    const DeckVDJ& deck() const { return m_d; }
    // The deck as VirtualDJ reports it: its number, file and length.
    void setDeck(const DeckVDJ& d);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    OndaCapas* capas() const { return m_capas; }
    Adelantar* adelantar() const { return m_adelantar; }
    // The notice shown over the waveform; empty when none.
    QString aviso() const;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void mostrarOnda();
    void colocarTextos();

    Ondas& m_ondas;
    DeckVDJ m_d;
    QColor m_color = Qt::white;
    OndaCapas* m_capas;
    QLabel* m_letra;
    QLabel* m_aviso;
    Adelantar* m_adelantar;
};
