#pragma once

#include <QColor>
#include <QWidget>

class CapaVideo;
class CuadroVideo;
class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QToolButton;
class Reproductor;

// The control strip over the picture: what plays, and the buttons that minimise or enlarge, go full
// screen and close. `mini` is the corner picture's compact form (symbols only, no full-screen button).
// Play and next show only in full screen.
class FranjaVideo : public QWidget
{
    Q_OBJECT
public:
    explicit FranjaVideo(QWidget* parent = nullptr);
    FranjaVideo(Reproductor& rep, CuadroVideo& cv, bool mini, QWidget* parent = nullptr);

    bool mini() const { return m_mini; }
    // The line of what plays, empty when nothing is loaded or the track has no title or artist.
    QString texto() const;
    bool muestraSimbolo() const;
    QToolButton* botonAlternar() const { return m_alternar; }
    QToolButton* botonSiguiente() const { return m_siguiente; }
    QToolButton* botonMinimizar() const { return m_minimizar; }
    QToolButton* botonCompleta() const { return m_completa; }
    QToolButton* botonCerrar() const { return m_cerrar; }

    // Filled behind the strip; none by default.
    void setFondo(const QColor& fondo);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void actualizar();

    Reproductor& m_rep;
    CuadroVideo& m_cv;
    bool m_mini;
    QColor m_fondo;
    QLabel* m_simbolo;
    QWidget* m_linea;
    QToolButton* m_alternar;
    QToolButton* m_siguiente;
    QToolButton* m_minimizar;
    QToolButton* m_completa = nullptr;
    QToolButton* m_cerrar;
};

// The picture with the strip over it in a rounded frame: what the section column's picture and
// the corner picture share. Each shows itself after what the picture does now, looked at again
// when the player or the picture changes and when it moves to another parent.
class MarcoVideo : public QWidget
{
    Q_OBJECT
public:
    FranjaVideo* franja() const { return m_franja; }
    CapaVideo* capa() const { return m_capa; }

protected:
    MarcoVideo(Reproductor& rep, CuadroVideo& cv, QWidget* parent);

    // Builds the frame inside `dentro` with `radio` rounded corners, the strip (compact when
    // `mini`) over the picture; the caller places the frame returned and sizes the parts.
    QWidget* armar(QWidget* dentro, int radio, bool mini);
    virtual void actualizar() = 0;
    bool event(QEvent* evento) override;

    Reproductor& m_rep;
    CuadroVideo& m_cv;
    FranjaVideo* m_franja = nullptr;
    CapaVideo* m_capa = nullptr;
};

// The picture in the main window's section column, above the section's content. It takes no room
// unless a video plays with the picture neither closed, minimised nor full screen.
class PanelVideo : public MarcoVideo
{
    Q_OBJECT
public:
    explicit PanelVideo(QWidget* parent = nullptr);
    PanelVideo(Reproductor& rep, CuadroVideo& cv, QWidget* parent = nullptr);

private:
    void actualizar() override;
};

// The small picture in the bottom corner of the section column while the picture is minimised.
class VideoMini : public MarcoVideo
{
    Q_OBJECT
public:
    explicit VideoMini(QWidget* parent = nullptr);
    VideoMini(Reproductor& rep, CuadroVideo& cv, QWidget* parent = nullptr);

private:
    void actualizar() override;
};

// The content of the full-screen window: the picture over black, the strip at the top on a fading
// shadow and the exit hint at the bottom. Pointer movements and clicks count as activity; a double
// click leaves full screen.
class VistaVideoCompleta : public QWidget
{
    Q_OBJECT
public:
    explicit VistaVideoCompleta(QWidget* parent = nullptr);
    VistaVideoCompleta(Reproductor& rep, CuadroVideo& cv, QWidget* parent = nullptr);

    FranjaVideo* franja() const { return m_franja; }
    CapaVideo* capa() const { return m_capa; }
    QLabel* pista() const { return m_pista; }
    // The strip's layer (the strip and its shadow) and its opacity, 0 while hidden.
    QWidget* capaFranja() const { return m_capaFranja; }
    qreal opacidadFranja() const;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void colocar();
    void alCambiarFranja();

    CuadroVideo& m_cv;
    CapaVideo* m_capa;
    QWidget* m_capaFranja;
    FranjaVideo* m_franja;
    QGraphicsOpacityEffect* m_opacidad;
    QPropertyAnimation* m_fundido;
    QLabel* m_pista;
};
