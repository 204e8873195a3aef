#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class Anuncios;
class Etiqueta;
class QLabel;
class QHBoxLayout;

namespace avisoinicio {
class TextoDosLineas;
}

// The home page's banner: the first announcement neither read nor closed, in its kind's colour, with
// a way to the announcements and a button that closes it. With no such announcement it is hidden and
// takes no room.
class AvisoInicio : public QWidget
{
    Q_OBJECT
public:
    AvisoInicio(Anuncios& an, std::function<void()> abrir, QWidget* parent = nullptr);

    // The announcement shown, empty when none (for tests).
    QString mostrado() const { return m_id; }
    // The colour it is drawn in.
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void poner();

    Anuncios& m_an;
    std::function<void()> m_abrir;
    QString m_id;
    QColor m_color;
    QWidget* m_caja;
    QLabel* m_icono;
    QHBoxLayout* m_cabeza;
    Etiqueta* m_etiqueta = nullptr;
    QLabel* m_titulo;
    avisoinicio::TextoDosLineas* m_texto;
};
