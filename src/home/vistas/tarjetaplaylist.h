#pragma once

#include "records/playlistvireluna.h"

#include <QWidget>

#include <functional>

class Portadas;
class Encima;

// A house playlist's card: its mosaic, its title and "N temas · sub". With the pointer over it the
// card grows a little, its shadow deepens and a round play button rises into the mosaic's corner. A
// click on the button plays the playlist; a click anywhere else opens it. The card only holds the
// hover; what opening and playing do is its creator's.
class TarjetaPlaylist : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kAncho = 180;
    static constexpr qreal kMargen = 8;

    TarjetaPlaylist(const PlaylistVireluna& pl, std::function<void()> abrir, std::function<void()> tocar,
                    Portadas* por = nullptr, QWidget* parent = nullptr);

    const PlaylistVireluna& playlist() const { return m_pl; }
    bool encima() const;
    // 0 without the pointer, 1 with it; in between while the change is animated.
    qreal avance() const;
    // The summary under the title.
    static QString resumen(const PlaylistVireluna& pl);
    // The play button's area, in the card's own coordinates with the pointer over it.
    QRectF botonTocar() const;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void setEncima(bool encima);
    QFont letraTitulo() const;
    QFont letraResumen() const;

    PlaylistVireluna m_pl;
    std::function<void()> m_abrir;
    std::function<void()> m_tocar;
    Portadas& m_por;
    Encima* m_encima;
};
