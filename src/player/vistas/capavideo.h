#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "player/medio.h"
class Reproductor;
class QVideoFrame;
class QVideoSink;

// The picture of the player that sounds. One sink per player, fed by whichever of the two platform
// players sounds now: when the preloaded track takes over (the players swap roles) the picture moves
// with it. Every picture view of the program (panel, corner, full screen, external screen) draws it.
class FuenteVideo : public QObject
{
    Q_OBJECT
public:
    // The player's own source, made on first use and living as long as the player.
    static FuenteVideo& de(Reproductor& rep);
    explicit FuenteVideo(Reproductor& rep);
    ~FuenteVideo() override;

    // The last frame as a picture; null until a frame arrives for the track that is loaded.
    QImage imagen() const;
    // Made with the first track the player takes: a sink starts Qt's media back end (GStreamer),
    // which the first window must not wait for.
    QVideoSink* sink();
    // The platform player that feeds the picture now.
    Medio* medio() const { return m_medio; }
    // Frames received so far.
    quint64 cuadros() const { return m_cuadros; }

Q_SIGNALS:
    void imagenChanged();

private:
    void asegurar();
    void seguir();

    Reproductor& m_rep;
    QVideoSink* m_sink = nullptr;
    QPointer<Medio> m_medio;
    quint64 m_cuadros = 0;
    // The frame turned into a picture once, however many views draw it.
    mutable QImage m_imagen;
    mutable bool m_alDia = false;
};

// The player's picture: the whole frame letterboxed on black, following the widget's size. It reports
// clicks, double clicks and pointer movements; what they do is the owner's choice.
class CapaVideo : public QWidget
{
    Q_OBJECT
public:
    explicit CapaVideo(Reproductor& rep, QWidget* parent = nullptr);

    FuenteVideo& fuente() const { return m_fuente; }

Q_SIGNALS:
    void clic();
    void dobleClic();
    void movido();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;

private:
    FuenteVideo& m_fuente;
};
