#pragma once

#include "vdj/bridge/estadovdj.h"

#include <QColor>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

class Adelantar;
class AnilloCapas;
class ArrastreCompa;
class Avisos;
class Caratulas;
class ColaVDJ;
class Latido;
class PuenteVDJ;
class SoltarEnDeck;
class VivoVDJ;

// A deck's turntable face: the vinyl, the track's cover as its label, the progress ring that seeks
// when dragged, the invitation to drop a track on an empty deck, the panel of a download for the
// deck, and the ring that lights while a track is dragged over it (dropping loads it on the deck).
class PlatoVDJ : public QWidget
{
    Q_OBJECT
public:
    // What the platter lends of the program's models.
    struct Modelos
    {
        PuenteVDJ& puente;
        VivoVDJ& vivo;
        Latido& latido;
        ColaVDJ& cola;
        Caratulas& caratulas;
        ArrastreCompa& arrastre;
        Avisos& avisos;
    };

    PlatoVDJ(int deck, const Modelos& m, qreal lado = 156, QWidget* parent = nullptr);

    const DeckVDJ& deckVDJ() const { return m_d; }
    // The deck as last reported; its number stays the platter's.
    void setDeck(const DeckVDJ& d);
    QColor color() const { return m_color; }
    qreal lado() const { return m_lado; }
    // A smaller platter gives a narrow deck's pads their room.
    void setLado(qreal lado);

    // --- What a frame shows --------------------------------------------------------------------
    // Who the label stands for: the deck's path, with "·" while its cover is not there.
    QString identidad() const;
    // The label's opacity: the default cover faint on an empty deck.
    qreal opacidadEtiqueta() const;
    qreal ladoEtiqueta() const { return 0.56 * m_lado; }
    bool invitando() const;
    // The title of the track being downloaded for this deck; empty when none.
    QString bajando() const;
    // Times the vinyl was drawn.
    int viniloDibujado() const { return m_vecesVinilo; }
    // How far the new label has faded in over the last one, 0 to 1 (1: no cross-fade running).
    double fundidoEtiqueta() const { return m_fundido; }
    // How far the drop highlight (ring, glow, the larger size) is shown, 0 to 1.
    double resalte() const { return m_resalte; }
    // How far the invitation is shown, 0 to 1.
    double invitacion() const { return m_invitacion; }
    AnilloCapas& anillo() const { return *m_anillo; }
    Adelantar& adelantar() const { return *m_adelantar; }
    SoltarEnDeck& destino() const { return *m_destino; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    const QPixmap& vinilo();
    // The label as it shows now (cover or default cover and its outline), at its size; drawn again
    // only when what it stands for, its opacity or its size change.
    const QPixmap& etiqueta();
    void pintarEtiqueta(QPainter& p, const QRectF& caja) const;
    // Starts the cross-fade when who the label stands for changed.
    void seguirEtiqueta();
    void seguirInvitacion();
    void animar(QVariantAnimation& a, double& valor, double hasta, int ms, QEasingCurve::Type curva);
    void pintarInvitacion(QPainter& p);
    void pintarBajada(QPainter& p, const QString& titulo);

    int m_deck;
    Modelos m_m;
    qreal m_lado;
    QColor m_color;
    DeckVDJ m_d;
    AnilloCapas* m_anillo;
    Adelantar* m_adelantar;
    SoltarEnDeck* m_destino;
    QPixmap m_vinilo;
    int m_vecesVinilo = 0;
    QString m_identidad;
    QPixmap m_etiqueta;
    QString m_claveEtiqueta;
    QPixmap m_etiquetaVieja;
    double m_fundido = 1;
    double m_resalte = 0;
    double m_invitacion = 1;
    double m_giro = 0;
    QVariantAnimation m_animFundido;
    QVariantAnimation m_animResalte;
    QVariantAnimation m_animInvitacion;
    // The spinner of a download for the deck: one turn a second while it runs.
    QVariantAnimation m_animGiro;
};
