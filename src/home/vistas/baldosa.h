#pragma once

#include "tracks/filatema.h"

#include "records/tema.h"

#include <QList>
#include <QPoint>
#include <QRectF>
#include <QWidget>

#include <optional>

class Descargas;
class Reproductor;

// A track as a tile: its cover with a round play button that rises while the pointer is over it (or
// stays while the track is the player's), the origin badge, the drag handle (a pair, MP4 and MP3, for
// a video) and the heart, then the title, artist and version, and the counts of the last 30 days. A
// click plays the track within its row, or pauses and resumes it when it is the player's; dragging
// hands over the track's file. The handle and the heart show under the pointer, and beyond it while
// they carry a state (on disk or downloading; liked).
class Baldosa : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kLado = 164;

    Baldosa(const Tema& tema, const QList<Tema>& lista, Reproductor& rep, Descargas& dl, QWidget* parent = nullptr);

    const Tema& tema() const { return m_tema; }
    bool encima() const;
    // The play button shows: with the pointer over the tile or while the track is the player's.
    bool conBoton() const;
    // The handle shows: with the pointer over the tile, or while the file is on disk or coming.
    bool conAgarradera() const;
    // The heart shows: while the likes lend one for the track, with the pointer over the tile or
    // while the track is liked.
    bool conCorazon() const;
    // "artist · version", leaving out what is empty.
    static QString segunda(const Tema& tema);

    // Where the controls over the cover stand: one layout for painting and for clicks.
    struct Capas
    {
        QRectF boton;
        // The dark plate under the handles, and the handles on it.
        QRectF placa;
        QRectF agarradera;
        std::optional<QRectF> agarraderaMP3;
        // The heart's dark disc and the heart in it, while the likes lend one.
        std::optional<QRectF> disco;
        std::optional<QRectF> corazon;
    };
    // In the widget's coordinates.
    Capas capas() const;
    enum class Zona { nada, baldosa, agarradera, agarraderaMP3, corazon };
    // What a press at `punto` lands on; a control counts only while it shows.
    Zona zona(const QPoint& punto) const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;

private:
    bool esActual() const;
    // In the tile's own coordinates, its cover's top left at 0, 0.
    Capas capasEnBaldosa() const;
    BotonFila* corazon() const;
    FilaTema fila() const { return FilaTema(m_tema, m_lista, m_m); }
    void ponerEncima(bool encima);

    Tema m_tema;
    QList<Tema> m_lista;
    Reproductor& m_rep;
    Descargas& m_dl;
    // What the track's menu follows: likes, playlists and the disk.
    ModelosFila m_m;
    // The hover, eased: the rising button, the fading controls, the growing cover and its shadow.
    class Encima* m_encima;
    QPoint m_inicio;
    Zona m_pulsada = Zona::nada;
    bool m_arrastrando = false;
};

// The most-downloaded tracks as a horizontal row of tiles.
QWidget* filaBaldosas(const QList<Tema>& temas, Reproductor& rep, Descargas& dl);
