#pragma once

#include <QPushButton>
#include <QWidget>

class QTextLayout;

// The box of a staff card or block: a rounded, faintly tinted rectangle; dimmed to 0.55 when what
// it shows is done or hidden.
class CajaAdm : public QWidget
{
    Q_OBJECT
public:
    explicit CajaAdm(QWidget* parent = nullptr);
    void setTenue(bool tenue);
    bool tenue() const { return m_tenue; }
    qreal opacidad() const { return m_tenue ? kTenue : 1.0; }

    static constexpr qreal kTenue = 0.55;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool m_tenue = false;
};

// Lays `capa` out in lines of `ancho`, one under the other from the top: broken between words, and a
// word longer than a line broken where it meets the edge. The number of lines; their height in `alto`.
int partirLineasAdm(QTextLayout& capa, qreal ancho, qreal* alto = nullptr);

// The prominent button of a staff screen, in the pool colour.
QPushButton* botonPoolAdm(const QString& texto, QWidget* padre, qreal opacidad = 1);
