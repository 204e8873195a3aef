#pragma once

#include "tracks/filatema.h"

#include "records/tema.h"

#include <QList>
#include <QPoint>
#include <QWidget>

class Descargas;
class Reproductor;

// A track as a tile: its cover with a round play button that rises while the pointer is over it (or
// stays while the track is the player's), the title, artist and version, and the counts of the last
// 30 days. A click plays the track within its row, or pauses and resumes it when it is the player's;
// dragging hands over the track's file.
class Baldosa : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kLado = 164;

    Baldosa(const Tema& tema, const QList<Tema>& lista, Reproductor& rep, Descargas& dl, QWidget* parent = nullptr);

    const Tema& tema() const { return m_tema; }
    bool encima() const { return m_encima; }
    // The play button shows: with the pointer over the tile or while the track is the player's.
    bool conBoton() const;
    // "artist · version", leaving out what is empty.
    static QString segunda(const Tema& tema);

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;

private:
    bool esActual() const;

    Tema m_tema;
    QList<Tema> m_lista;
    Reproductor& m_rep;
    Descargas& m_dl;
    // What the track's menu follows: likes, playlists and the disk.
    ModelosFila m_m;
    bool m_encima = false;
    QPoint m_inicio;
    bool m_arrastrando = false;
};

// The most-downloaded tracks as a horizontal row of tiles.
QWidget* filaBaldosas(const QList<Tema>& temas, Reproductor& rep, Descargas& dl);
