#pragma once

#include "records/tema.h"

#include <QPixmap>
#include <QWidget>

class QLabel;

// The card under the pointer while tracks are dragged inside the program: cover, title, artist and,
// for several tracks, how many more come along.
class VistaPreviaArrastre : public QWidget
{
    Q_OBJECT
public:
    explicit VistaPreviaArrastre(const Tema& tema, int cuantas = 1, QWidget* parent = nullptr);

    // The card as a picture for the drag, transparent around its rounded corners.
    static QPixmap imagen(const Tema& tema, int cuantas, qreal escala);

    // "y 2 más" for three tracks; nothing for one.
    static QString masTexto(int cuantas);

protected:
    void paintEvent(QPaintEvent* evento) override;
};
