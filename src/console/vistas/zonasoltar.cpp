/*
 * Paints the drop tile and keeps its look in step with two sources: the drop handler, which tells
 * whether a drag is over it, and the queue, which tells which decks have a download coming.
 * Neither state is copied here; a change signal only asks for a repaint, and paintEvent() reads
 * both afresh. The queue is held by reference, so it must outlive the tile.
 */
#include "console/vistas/zonasoltar.h"

#include "app/idioma.h"
#include "console/vistas/soltarendeck.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/estadovdj.h"

#include <QPainter>
#include <QPainterPath>

ZonaSoltar::ZonaSoltar(int deck, PuenteVDJ& puente, ColaVDJ& cola, ArrastreCompa& arrastre, Avisos& avisos,
                       QWidget* parent)
    : QWidget(parent)
    , m_deck(deck)
    , m_cola(cola)
    , m_destino(new SoltarEnDeck(this, deck, puente, cola, arrastre, avisos))
{
    setFixedSize(sizeHint());
    setToolTip(L("Suelta aquí un tema para cargarlo en el Deck %@", DeckVDJ::letra(deck)));
    connect(m_destino, &SoltarEnDeck::encimaChanged, this, qOverload<>(&QWidget::update));
    connect(&cola, &ColaVDJ::bajandoParaChanged, this, qOverload<>(&QWidget::update));
}

QString ZonaSoltar::texto() const
{
    const QString letra = DeckVDJ::letra(m_deck);
    return m_cola.bajandoPara().contains(m_deck) ? L("⬇︎ %@", letra) : L("⇣ %@", letra);
}

QSize ZonaSoltar::sizeHint() const
{
    return {40, 26};
}

void ZonaSoltar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool encima = m_destino->encima();
    // Half a pixel in on each side, so the 1-pixel outline, centred on its path, fills whole
    // pixels and is not cut off at the edge.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fondo = encima ? colores::pool() : QColor(Qt::white);
    fondo.setAlphaF(encima ? 0.6F : 0.08F);
    QColor borde = encima ? colores::pool() : QColor(Qt::white);
    if (!encima)
        borde.setAlphaF(0.2F);
    QPen pluma(borde, 1);
    pluma.setDashPattern({3, 3});
    p.setPen(pluma);
    p.setBrush(fondo);
    p.drawRoundedRect(caja, 6, 6);
    p.setPen(Qt::white);
    p.setFont(letras::conPuntos(font(), 13, QFont::Black));
    p.drawText(rect(), Qt::AlignCenter, texto());
}
