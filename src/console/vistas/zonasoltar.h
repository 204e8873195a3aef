#pragma once

#include <QWidget>

class ArrastreCompa;
class Avisos;
class ColaVDJ;
class PuenteVDJ;
class SoltarEnDeck;

// The small labelled tile a track is dropped on to load it onto a deck; its arrow turns solid while
// the queue downloads a track for that deck.
class ZonaSoltar : public QWidget
{
    Q_OBJECT
public:
    ZonaSoltar(int deck, PuenteVDJ& puente, ColaVDJ& cola, ArrastreCompa& arrastre, Avisos& avisos,
               QWidget* parent = nullptr);

    int deck() const { return m_deck; }
    QString texto() const;
    SoltarEnDeck& destino() const { return *m_destino; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int m_deck;
    ColaVDJ& m_cola;
    SoltarEnDeck* m_destino;
};
