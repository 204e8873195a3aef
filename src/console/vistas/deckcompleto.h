#pragma once

#include "console/vistas/platovdj.h"
#include "console/vistas/tiemposcapas.h"
#include "vdj/bridge/estadovdj.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class BotonVDJ;
class QBoxLayout;
class FilasDeck;
class LineaTexto;
class MiniOnda;
class Ondas;
class PastillaKey;
class PitchVDJ;
class QGraphicsOpacityEffect;
class QLabel;
class QMessageBox;

// What the full decks and the console lend of the program's models.
struct ModelosConsola
{
    PlatoVDJ::Modelos plato;
    Ondas& ondas;

    static ModelosConsola delPrograma();
};

// A deck's time display: elapsed and remaining side by side, in its fixed frame.
class TiemposDeck : public TiemposCapas
{
    Q_OBJECT
public:
    TiemposDeck(int n, VivoVDJ& vivo, Latido& latido, QWidget* parent = nullptr);
};

// The full panel of one VirtualDJ deck: letter, title and artist, the master mark, tempo, key and
// times, the overview, platter and pitch (decks 1 and 2), the rows of effects, stems, hot cues and
// loops, and the transport pads. It follows the bridge's reports; every pad sends through it, and
// ejecting a playing deck asks first.
class DeckCompleto : public QWidget
{
    Q_OBJECT
public:
    // The narrowest a deck gets: its header and transport whole, pads wrapped into more lines.
    static constexpr int kAnchoMinimo = 300;
    // What a deck `ancho` points wide shows beside its pads: the platter's side (0 without it) and
    // whether the pitch shows. The platter shrinks, then goes, then the pitch, before the pads get
    // too narrow to read.
    struct Medio
    {
        int plato = 0;
        bool pitch = false;
    };
    static Medio medio(int ancho);
    // The height the deck takes `ancho` points wide, with its overview or without it: its pads
    // wrap into more lines when narrow.
    int altoPara(int ancho, bool miniOnda = true) const;
    // Short of height, the overview gives way before the pads.
    void setMiniOnda(bool ver);

    DeckCompleto(int n, const ModelosConsola& m, QWidget* parent = nullptr);

    int n() const { return m_n; }
    // The deck as last shown: the reported one, or the empty record under this number.
    const DeckVDJ& d() const { return m_d; }
    bool master() const { return m_master; }
    QColor color() const { return m_color; }
    // "128.0", or "—" without a tempo.
    static QString textoBpm(double bpm);

    // --- The pieces, for hosts and tests ----------------------------------------------------------
    QString titulo() const;
    QString artista() const;
    QString bpm() const;
    // The key pill while the deck reports a key; null otherwise.
    PastillaKey* pastilla() const;
    bool masterVisible() const;
    // How far the title shows, 0 to 1: below 1 only while a new track fades in.
    double opacidadTitulo() const;
    PlatoVDJ* plato() const { return m_plato; }
    PitchVDJ* pitch() const { return m_pitch; }
    MiniOnda& minionda() const { return *m_minionda; }
    TiemposDeck& tiempos() const { return *m_tiempos; }
    FilasDeck& filas() const { return *m_filas; }
    // "cue", "play", "sync", "eject".
    BotonVDJ* transporte(const QString& nombre) const;
    // The eject confirmation while it is open.
    QMessageBox* alerta() const;

    // Reads the bridge again; the panel does so by itself on every report.
    void aplicar();

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QWidget* cabecera();
    QBoxLayout* m_medio = nullptr;
    QWidget* transportes();
    void expulsar();
    void ajustarMedio();
    void fundir(QGraphicsOpacityEffect* efecto, double desde, double hasta, int ms);

    int m_n;
    PuenteVDJ& m_puente;
    QColor m_color;
    DeckVDJ m_d;
    bool m_master = false;
    QWidget* m_insignia = nullptr;
    QGraphicsOpacityEffect* m_fundidoTitulo = nullptr;
    QGraphicsOpacityEffect* m_fundidoArtista = nullptr;
    QGraphicsOpacityEffect* m_fundidoMarca = nullptr;
    LineaTexto* m_titulo = nullptr;
    LineaTexto* m_artista = nullptr;
    QLabel* m_marca = nullptr;
    PastillaKey* m_pastilla = nullptr;
    QLabel* m_bpm = nullptr;
    TiemposDeck* m_tiempos = nullptr;
    MiniOnda* m_minionda = nullptr;
    PlatoVDJ* m_plato = nullptr;
    PitchVDJ* m_pitch = nullptr;
    FilasDeck* m_filas = nullptr;
    BotonVDJ* m_cue = nullptr;
    BotonVDJ* m_play = nullptr;
    BotonVDJ* m_sync = nullptr;
    BotonVDJ* m_eject = nullptr;
    QPointer<QMessageBox> m_alerta;
    QPixmap m_sombra;
};
