/*
 * Builds the shelf from the feed held by AreaDJs and rebuilds it whole whenever that feed changes.
 * The constructor connects feedChanged to pintar and runs it once, so a feed already loaded shows
 * at once. Each pass empties the layout, then either hides the widget or adds one new Estante
 * holding the link, the nights and the playlist cards.
 */
#include "community/vistas/estantedjsquesigo.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "community/areadjs.h"
#include "community/vistas/tarjetasdjs.h"
#include "home/vistas/estante.h"
#include "ui/colores.h"
#include "ui/soltar.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

EstanteDJsQueSigo::EstanteDJsQueSigo(QWidget* parent)
    : EstanteDJsQueSigo(AreaDJs::shared(), Navegacion::shared(), parent)
{
}

EstanteDJsQueSigo::EstanteDJsQueSigo(AreaDJs& a, Navegacion& nav, QWidget* parent)
    : QWidget(parent), m_a(a), m_nav(nav), m_capa(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("estanteDJsQueSigo"));
    m_capa->setContentsMargins(0, 0, 0, 0);
    connect(&m_a, &AreaDJs::feedChanged, this, &EstanteDJsQueSigo::pintar);
    pintar();
}

void EstanteDJsQueSigo::pintar()
{
    // takeAt gives up the layout item but not its widget, so each is released on its own. Without
    // this a second pass would stack a new shelf under the old one.
    while (QLayoutItem* item = m_capa->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    const QList<PlaylistDJ>& pls = m_a.feedPls();
    const QList<NocheDJ>& noches = m_a.feedNoches();
    // Nothing to show takes no room on the page.
    if (pls.isEmpty() && noches.isEmpty()) {
        hide();
        return;
    }
    // An earlier pass with an empty feed left the widget explicitly hidden, and that mark would
    // outlast its being placed on a page.
    if (parentWidget())
        show();
    else
        // Not on a page yet: shown with the page, not as a window of its own.
        setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    auto* contenido = new QWidget;
    auto* columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(8);
    auto* ir = new QPushButton(L("Ir al Área de DJs ›"), contenido);
    ir->setObjectName(QStringLiteral("irAreaDJs"));
    ir->setFlat(true);
    ir->setCursor(Qt::PointingHandCursor);
    QPalette p = ir->palette();
    p.setColor(QPalette::ButtonText, colores::pool());
    ir->setPalette(p);
    connect(ir, &QPushButton::clicked, this, [this] { m_nav.setSeccion(Seccion::de(Seccion::Caso::areaDJs)); });
    auto* filaIr = new QHBoxLayout;
    filaIr->setContentsMargins(32, 0, 32, 0);
    filaIr->addWidget(ir);
    filaIr->addStretch(1);
    columna->addLayout(filaIr);
    if (!noches.isEmpty()) {
        auto* lista = new QVBoxLayout;
        lista->setContentsMargins(30, 0, 30, 0);
        lista->setSpacing(2);
        // The first nights in feed order: of six, four are shown; a shorter list is taken whole.
        for (const NocheDJ& n : noches.mid(0, kNoches))
            lista->addWidget(new FilaNoche(n, true, contenido), 0, Qt::AlignLeft);
        columna->addLayout(lista);
    }
    if (!pls.isEmpty()) {
        Navegacion* nav = &m_nav;
        // The cards may be made after this method returns, when the feed's own list may have
        // changed, so the lambda keeps a copy.
        const QList<PlaylistDJ> copia = pls;
        auto* fila = filaDesplazable(new FilaPerezosa(copia.size(), 18, QMargins(28, 4, 28, 4), [copia, nav](qsizetype i) {
            return new TarjetaPlaylistDJ(copia.at(i), *nav);
        }));
        fila->setObjectName(QStringLiteral("playlists"));
        columna->addWidget(fila);
    }
    m_capa->addWidget(new Estante(L("De los DJs que sigues"), L("sus playlists nuevas y dónde tocan"), contenido, this));
}
