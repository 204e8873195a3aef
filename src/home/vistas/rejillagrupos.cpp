/*
 * Builds the small controls of the browse screens and a grid of clickable group cards. The grid
 * creates its buttons once; after that only their cells change, when a new width gives a different
 * number of columns.
 */
#include "home/vistas/rejillagrupos.h"

#include "home/vistas/estantefavoritos.h"

#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/textomenu.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

QLabel* lineaExplorar(const QString& texto, const QFont& letra, bool secundaria)
{
    auto* l = new QLabel(texto);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(letra);
    if (secundaria)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

QPushButton* botonSegmento(const QString& texto, const char* icono)
{
    auto* b = icono ? new QPushButton(iconos::icono(icono), texto) : new QPushButton(texto);
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { padding: 3px 10px; } ") + colores::hojaElegido("QPushButton"));
    return b;
}

BotonTarjeta::BotonTarjeta(const GrupoExplorar& g, QWidget* parent) : QAbstractButton(parent), m_g(g)
{
    // The button paints nothing itself, so this text is not drawn; it still names the button for
    // accessibility.
    setText(textoPlano::menu(g.nombre));
    setCursor(Qt::PointingHandCursor);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* tarjeta = new TarjetaGrupo(g);
    // The card is only the face: clicks belong to the button.
    tarjeta->setAttribute(Qt::WA_TransparentForMouseEvents);
    capa->addWidget(tarjeta);
}

RejillaGrupos::RejillaGrupos(const QList<GrupoExplorar>& grupos, std::function<void(const GrupoExplorar&)> alElegir,
                             QWidget* parent)
    : QWidget(parent), m_rejilla(new QGridLayout(this))
{
    m_rejilla->setContentsMargins(0, 0, 0, 0);
    m_rejilla->setSpacing(kEspacio);
    for (const GrupoExplorar& g : grupos) {
        auto* b = new BotonTarjeta(g, this);
        // The group is captured by value, so the click does not depend on the list passed to the
        // constructor.
        connect(b, &QAbstractButton::clicked, this, [alElegir, g] {
            if (alElegir)
                alElegir(g);
        });
        m_botones.append(b);
    }
    colocar();
}

// Each column needs its minimum plus one gap, except the last, hence the gap added to the width.
// Two columns need 2 * 170 + 12 = 352: (352 + 12) / 182 = 2, while 351 gives 1. The floor of 1
// also keeps colocar() from dividing by zero.
int RejillaGrupos::columnas(int ancho)
{
    return std::max(1, (ancho + kEspacio) / (kMinimo + kEspacio));
}

void RejillaGrupos::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    if (columnas(evento->size().width()) != m_columnas)
        colocar();
}

void RejillaGrupos::colocar()
{
    const int n = columnas(width());
    // Taking a widget out of the layout does not delete it; the buttons remain children of the
    // grid.
    for (BotonTarjeta* b : std::as_const(m_botones))
        m_rejilla->removeWidget(b);
    // Old stretches outlive their widgets: going from 3 columns to 2, the third would still claim
    // its share of the width. On the first call m_columnas is 0 and there is nothing to reset.
    for (int c = 0; c < m_columnas; ++c)
        m_rejilla->setColumnStretch(c, 0);
    m_columnas = n;
    for (int i = 0; i < m_botones.size(); ++i)
        m_rejilla->addWidget(m_botones.at(i), i / n, i % n);
    for (int c = 0; c < n; ++c)
        m_rejilla->setColumnStretch(c, 1);
}
