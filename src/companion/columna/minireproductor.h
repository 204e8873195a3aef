#pragma once

#include <QPointer>
#include <QWidget>

class BotonAhora;
class QAbstractButton;
class LineaTexto;
class Navegacion;
class Portada;
class QSlider;
class QToolButton;
class Reproductor;
class RitmoBusqueda;
class Tiempo;

// The program's own player in one strip, for the companion column while VirtualDJ's bridge is not
// connected: cover, title and artist of what plays (a button back to the list it came from),
// previous, play or pause, next, and the position slider. It keeps no state: it shows the player
// and calls it.
class MiniReproductor : public QWidget
{
    Q_OBJECT
public:
    explicit MiniReproductor(QWidget* parent = nullptr);
    MiniReproductor(Reproductor& rep, Tiempo& tiempo, Navegacion& nav, QWidget* parent = nullptr);

    // --- What the strip shows, for whoever checks it -------------------------------------------
    QString titulo() const;
    QString artista() const;
    const char* simboloPlay() const { return m_simboloPlay; }
    QSlider* deslizador() const { return m_deslizador; }
    QAbstractButton* botonOrigen() const;
    QToolButton* botonAnterior() const { return m_anterior; }
    QToolButton* botonPlay() const { return m_play; }
    QToolButton* botonSiguiente() const { return m_siguiente; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void alCambiarTema();
    void transporte();
    void reloj();

    QPointer<Reproductor> m_rep;
    Tiempo& m_tiempo;
    Navegacion& m_nav;
    BotonAhora* m_origen = nullptr;
    Portada* m_portada = nullptr;
    LineaTexto* m_titulo = nullptr;
    LineaTexto* m_artista = nullptr;
    QToolButton* m_anterior = nullptr;
    QToolButton* m_play = nullptr;
    QToolButton* m_siguiente = nullptr;
    QSlider* m_deslizador = nullptr;
    RitmoBusqueda* m_ritmo = nullptr;
    const char* m_simboloPlay = "play.circle.fill";
};
