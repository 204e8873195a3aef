#pragma once

#include "vdj/bridge/estadovdj.h"

#include <QLabel>
#include <QWidget>

#include <optional>

class Latido;
class LineaTexto;
class PastillaKey;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QVariantAnimation;
class PuenteVDJ;
class QMenu;
class RestaVDJ;
class VivoVDJ;
class VuCapas;

// One VirtualDJ deck in the wide companion's strip: its letter, the loaded song, and while a track
// is loaded its key, tempo, play state, time left and level; the master deck is marked. Its menu
// plays, syncs or ejects the deck through the bridge. It keeps nothing of its own: `poner` gives it
// the deck as reported, and only what differs from the last report is redrawn.
class TarjetaDeck : public QWidget
{
    Q_OBJECT
public:
    // What the card shows for a deck.
    struct Vista
    {
        QString letra;
        // "—" for an empty deck.
        QString titulo;
        QString artista;
        // Key, tempo, play state, time left and level: only with a track loaded.
        bool lecturas = false;
        // Empty: no key pill.
        QString key;
        // One decimal; empty for a tempo of 0.
        QString tempo;
        bool sonando = false;
        bool resta = false;
        bool master = false;

        friend bool operator==(const Vista&, const Vista&) = default;
    };
    static Vista vista(const DeckVDJ& d, bool master);

    TarjetaDeck(PuenteVDJ& p, VivoVDJ& vivo, Latido& latido, bool grande = false, QWidget* parent = nullptr);

    void poner(const DeckVDJ& d, bool master);
    const DeckVDJ& deck() const { return m_d; }
    bool master() const { return m_vista.master; }
    const Vista& visto() const { return m_vista; }
    // The menu's entries as they stand now.
    void llenarMenu(QMenu& menu) const;

    // --- What it shows, for tests and the benchmark -------------------------------------------
    LineaTexto* titulo() const { return m_titulo; }
    LineaTexto* artista() const { return m_artista; }
    QLabel* tempo() const { return m_tempo; }
    QLabel* estado() const { return m_estado; }
    QLabel* marcaMaster() const { return m_marca; }
    PastillaKey* key() const { return m_key; }
    RestaVDJ* resta() const { return m_resta; }
    VuCapas* vu() const { return m_vu; }
    QWidget* lecturas() const { return m_lecturas; }
    // Whether the song block is fading in after another file came on the deck, or the old one
    // fading out.
    bool fundiendo() const;
    // The outgoing song block while it fades (hidden otherwise).
    QWidget* saliente() const;
    // How far the master marks and the play state have gone: 0 to 1, moving for 0.12 s after a
    // change.
    qreal brilloMaster() const { return m_brillo; }
    qreal sonar() const { return m_sonar; }
    bool animando() const;
    // Reports that changed what the card shows.
    int cambios() const { return m_cambios; }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;

private:
    struct Bloque
    {
        QWidget* caja = nullptr;
        QGraphicsOpacityEffect* fundido = nullptr;
        QPropertyAnimation* animacion = nullptr;
        LineaTexto* titulo = nullptr;
        LineaTexto* artista = nullptr;
    };
    Bloque crearBloque(QWidget* padre);
    void fundir(Bloque& b, qreal hasta);
    void animar(QVariantAnimation* a, qreal desde, qreal hasta);
    void pintarEstado();
    void pintarMarca();
    // Narrow cards give up readings, least needed first, rather than clip them.
    void ajustarLecturas();
    int anchoMinimo() const;
    void colocarVu();
    QRectF insignia() const;

    PuenteVDJ& m_p;
    bool m_grande;
    DeckVDJ m_d;
    std::optional<Vista> m_anterior;
    Vista m_vista;
    int m_cambios = 0;
    // Two song blocks on top of each other: the current one and the one fading out.
    Bloque m_bloques[2];
    int m_actual = 0;
    LineaTexto* m_titulo;
    LineaTexto* m_artista;
    qreal m_brillo = 0;
    qreal m_sonar = 0;
    QVariantAnimation* m_animBrillo = nullptr;
    QVariantAnimation* m_animSonar = nullptr;
    QWidget* m_lecturas;
    PastillaKey* m_key;
    QLabel* m_tempo;
    QLabel* m_estado;
    RestaVDJ* m_resta;
    QLabel* m_marca;
    VuCapas* m_vu;
};

// "Grabando " and the recording time as the plugin writes it, inside the strip's recording pill.
class TiempoGrabacion : public QLabel
{
    Q_OBJECT
public:
    explicit TiempoGrabacion(VivoVDJ& vivo, QWidget* parent = nullptr);

private:
    void poner();

    VivoVDJ& m_vivo;
};
