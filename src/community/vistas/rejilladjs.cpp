/*
 * Shows cards in a grid whose column count follows the width. A resize picks the count, armar
 * replaces the inner grid if it changed, and colocar sizes it.
 */
#include "community/vistas/rejilladjs.h"

#include "home/vistas/estante.h"

#include <QResizeEvent>

RejillaDJs::RejillaDJs(qsizetype cuantos, int minimo, int maximo, int alto, int entre, const QMargins& margenes,
                       std::function<QWidget*(qsizetype)> crear, QWidget* parent)
    : QWidget(parent), m_cuantos(cuantos), m_minimo(minimo), m_maximo(maximo), m_alto(alto), m_entre(entre),
      m_margenes(margenes), m_crear(std::move(crear))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    armar(1);
}

int RejillaDJs::columnasPara(int ancho) const
{
    const int util = ancho - m_margenes.left() - m_margenes.right();
    // The last column needs no gap after it, hence the added one: with a minimum of 200 and a gap
    // of 10, 620 gives 630 / 210 = 3 columns and 619 gives 2.
    return std::max(1, (util + m_entre) / (m_minimo + m_entre));
}

void RejillaDJs::armar(int columnas)
{
    if (columnas == m_columnas)
        return;
    m_columnas = columnas;
    delete m_rejilla;
    m_rejilla = new RejillaPerezosa(m_cuantos, columnas, m_alto, m_entre, m_entre, m_margenes, m_crear, this);
    colocar();
    // Qt leaves a child added to a visible parent hidden until shown.
    if (isVisible())
        m_rejilla->show();
    updateGeometry();
}

void RejillaDJs::colocar()
{
    // Columns at most as wide as the widest card; the rest of the row stays empty on the right.
    const int tope = m_margenes.left() + m_margenes.right() + m_columnas * m_maximo + (m_columnas - 1) * m_entre;
    m_rejilla->setGeometry(0, 0, std::min(width(), tope), m_rejilla->sizeHint().height());
}

QSize RejillaDJs::sizeHint() const
{
    return m_rejilla->sizeHint();
}

QSize RejillaDJs::minimumSizeHint() const
{
    return {0, m_rejilla->sizeHint().height()};
}

void RejillaDJs::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    armar(columnasPara(evento->size().width()));
    // Needed even when the column count stayed the same, as the width has changed.
    colocar();
}
