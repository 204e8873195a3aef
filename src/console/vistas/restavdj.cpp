/*
 * Gives a RestaCapas layer a fixed frame whose size follows from the text size; deck and text size
 * are kept by the layer alone.
 */
#include "console/vistas/restavdj.h"

#include "console/vistas/restacapas.h"

#include <cmath>

RestaVDJ::RestaVDJ(int deck, qreal tam, VivoVDJ& vivo, Latido& latido, QWidget* parent)
    : QWidget(parent)
    , m_capas(new RestaCapas(vivo, latido, this))
{
    m_capas->setDeck(deck);
    m_capas->setTam(tam);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Comes after setTam because sizeHint reads the size back from the layer. At 13 points it
    // gives 47 × 18 (46.8 and 17.55 rounded up).
    setFixedSize(sizeHint());
}

int RestaVDJ::deck() const
{
    return m_capas->deck();
}

void RestaVDJ::setDeck(int deck)
{
    m_capas->setDeck(deck);
}

qreal RestaVDJ::tam() const
{
    return m_capas->tam();
}

QSize RestaVDJ::sizeHint() const
{
    return {static_cast<int>(std::ceil(3.6 * tam())), static_cast<int>(std::ceil(1.35 * tam()))};
}

void RestaVDJ::resizeEvent(QResizeEvent*)
{
    m_capas->setGeometry(rect());
}
