#pragma once

#include "player/vistas/mandosreproductor.h"
#include "records/tema.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

class CuadroVideo;
class Descargas;
class EtiquetaOrigen;
class LineaTexto;
class Navegacion;
class Portada;
class QHBoxLayout;
class QLabel;
class QSlider;
class QToolButton;
class Reproductor;
class Tiempo;
struct VecinosPantallasReproductor;

// The strip at the bottom of the main window: what the program's own player plays and where it was
// started from, the transport with the seek slider, the playing track's like button and drag
// handle, the way back to a hidden video, the external screen and the volume. It keeps no state of
// its own: it shows the models and calls them.
class BarraReproductor : public QWidget
{
    Q_OBJECT
public:
    // Seeks sent while the slider is dragged are at least this far apart; the last one always lands.
    static constexpr int kEntreBusquedasMs = RitmoBusqueda::kEntreMs;

    explicit BarraReproductor(QWidget* parent = nullptr);
    // `video` is the frame whose closed picture the bar brings back (none: no such button); the
    // external screen and the heart come from `vecinos`, while their parts lend them.
    BarraReproductor(Reproductor& rep, Tiempo& tiempo, Navegacion& nav, Descargas& dl, CuadroVideo* video,
                     VecinosPantallasReproductor& vecinos, QWidget* parent = nullptr);

    // --- What the bar shows, for whoever checks it ---------------------------------------------
    QString titulo() const;
    QString artista() const;
    // The third line (an error or "Sonando desde …"), and whether it shows as an error.
    QString lineaOrigen() const;
    bool lineaEsError() const;
    // The play button's symbol.
    const char* simboloReproducir() const { return m_simboloPlay; }
    const char* simboloVolumen() const { return m_simboloVol; }
    QString tiempoTranscurrido() const;
    QString tiempoTotal() const;
    QSlider* deslizador() const { return m_seek; }
    QSlider* deslizadorVolumen() const { return m_volumen; }
    QWidget* columnaAhora() const { return m_ahora; }
    QToolButton* botonAnterior() const { return m_anterior; }
    QToolButton* botonReproducir() const { return m_play; }
    QToolButton* botonSiguiente() const { return m_siguiente; }
    QToolButton* botonVideo() const { return m_video; }
    QToolButton* botonPantalla() const { return m_pantalla; }
    QLabel* iconoVolumen() const { return m_mudo; }
    QWidget* agarradera() const { return m_agarradera; }
    QWidget* meGusta() const { return m_meGusta; }
    Portada* portada() const { return m_portada; }

public Q_SLOTS:
    // The video frame was hidden or shown again.
    void videoCambio();
    // The external screen opened or closed.
    void pantallaCambio();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void construir();
    void alCambiarTema();
    void lineas();
    void transporte();
    void reloj();
    void volumen();
    void herramientas();
    void textos();

    QPointer<Reproductor> m_rep;
    Tiempo& m_tiempo;
    Navegacion& m_nav;
    Descargas& m_dl;
    QPointer<CuadroVideo> m_cuadro;
    VecinosPantallasReproductor& m_vecinos;

    QWidget* m_ahora = nullptr;
    Portada* m_portada = nullptr;
    LineaTexto* m_titulo = nullptr;
    QWidget* m_filaArtista = nullptr;
    LineaTexto* m_artista = nullptr;
    EtiquetaOrigen* m_etiqueta = nullptr;
    LineaTexto* m_origen = nullptr;

    QToolButton* m_anterior = nullptr;
    QToolButton* m_play = nullptr;
    QToolButton* m_siguiente = nullptr;
    QLabel* m_transcurrido = nullptr;
    QSlider* m_seek = nullptr;
    QLabel* m_total = nullptr;

    QHBoxLayout* m_filaHerramientas = nullptr;
    QPointer<QWidget> m_meGusta;
    QPointer<QWidget> m_agarradera;
    QWidget* m_espacioAgarradera = nullptr;
    QToolButton* m_video = nullptr;
    QToolButton* m_pantalla = nullptr;
    QLabel* m_mudo = nullptr;
    QSlider* m_volumen = nullptr;

    const char* m_simboloPlay = "play.circle.fill";
    const char* m_simboloVol = "speaker.wave.2.fill";
    std::optional<Tema> m_temaHerramientas;

    RitmoBusqueda* m_ritmo = nullptr;
    // Set while the bar moves a slider itself, so only the user's moves act.
    bool m_poniendo = false;
};
