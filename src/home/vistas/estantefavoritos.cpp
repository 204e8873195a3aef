/*
 * Shows the favourite folders as a shelf of chips, and draws the card of a group with its counts.
 * The shelf is never patched: whenever the favourites announce a change it is discarded and built
 * anew from the list, and an empty list hides the whole widget. Chips act on the navigation and
 * the favourites directly, without going through the shelf.
 */
#include "home/vistas/estantefavoritos.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "home/favoritosexplorar.h"
#include "home/vistas/estante.h"
#include "records/grupoexplorar.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A chip: the star and the favourite's name on a faint rounded fill with a pool-coloured outline.
class Chip final : public QPushButton
{
public:
    // The favourite is copied, so the chip does not depend on the list it came from. `favs` and
    // `nav` are kept by reference and must outlive the chip.
    Chip(const FavoritosExplorar::Fav& fav, FavoritosExplorar& favs, Navegacion& nav)
        : QPushButton(iconos::icono("star.fill", colores::pool()), fav.nombre), m_fav(fav), m_favs(favs)
    {
        setCursor(Qt::PointingHandCursor);
        setFont(letras::conPuntos(font(), 14, QFont::Black));
        QColor borde = colores::pool();
        borde.setAlphaF(0.35f);
        // The outline's colour is written with its alpha first, 0.35 becoming 59 in hex; the plain
        // `name()` would lose it and draw the line opaque.
        setStyleSheet(QStringLiteral("QPushButton { padding: 14px 16px; border-radius: 12px; "
                                     "background: rgba(255,255,255,15); border: 1px solid %1; }")
                          .arg(borde.name(QColor::HexArgb)));
        connect(this, &QPushButton::clicked, this, [this, &nav] { nav.setSeccion(Seccion::filtro(m_fav.filtro)); });
    }

protected:
    void contextMenuEvent(QContextMenuEvent* evento) override
    {
        QMenu menu(this);
        menu.addAction(L("Quitar de favoritos"), this, [this] { m_favs.alternar(m_fav.filtro); });
        menu.exec(evento->globalPos());
    }

private:
    FavoritosExplorar::Fav m_fav;
    FavoritosExplorar& m_favs;
};

} // namespace

EstanteFavoritos::EstanteFavoritos(QWidget* parent)
    : EstanteFavoritos(FavoritosExplorar::shared(), Navegacion::shared(), parent)
{
}

EstanteFavoritos::EstanteFavoritos(FavoritosExplorar& favs, Navegacion& nav, QWidget* parent)
    : QWidget(parent), m_favs(favs), m_nav(nav)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    connect(&favs, &FavoritosExplorar::listaChanged, this, &EstanteFavoritos::poner);
    // The signal only tells of later changes, so what the list already holds is shown here.
    poner();
}

void EstanteFavoritos::cargar()
{
    m_favs.cargar();
}

void EstanteFavoritos::poner()
{
    if (m_estante) {
        // Hiding takes the old shelf out of the layout's reckoning at once, while its deletion
        // waits for the event loop. The wait matters because the change may come from a chip's own
        // menu, whose handler is then still running inside that shelf.
        m_estante->hide();
        m_estante->deleteLater();
        m_estante = nullptr;
    }
    setVisible(!m_favs.lista().isEmpty());
    if (m_favs.lista().isEmpty())
        return;
    auto* fila = new QWidget;
    auto* chips = new QHBoxLayout(fila);
    chips->setContentsMargins(28, 4, 28, 4);
    chips->setSpacing(12);
    for (const FavoritosExplorar::Fav& fav : m_favs.lista())
        chips->addWidget(new Chip(fav, m_favs, m_nav), 0, Qt::AlignVCenter);
    m_estante = new Estante(L("Mis favoritos"), L("tus carpetas de Explorar · la ★ las pone y las quita"),
                            filaDesplazable(fila));
    layout()->addWidget(m_estante);
}

TarjetaGrupo::TarjetaGrupo(const GrupoExplorar& g, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tarjetaGrupo"));
    // A plain QWidget subclass needs this to paint a style sheet's background. The rule selects by
    // object name so that the labels inside do not take on the fill and border.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#tarjetaGrupo { background: rgba(255,255,255,13); border: 1px solid rgba(255,255,255,20); "
                                 "border-radius: 12px; }"));
    setMinimumHeight(78);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(12, 12, 12, 12);
    columna->setSpacing(4);
    auto* nombre = new QLabel(g.nombre);
    nombre->setTextFormat(Qt::PlainText);
    nombre->setWordWrap(true);
    nombre->setFont(letras::conPuntos(font(), 15, QFont::Black));
    // Room for two lines: at a line spacing of 18 the label stops at 36, and a longer name is cut
    // there.
    nombre->setMaximumHeight(QFontMetrics(nombre->font()).lineSpacing() * 2);
    columna->addWidget(nombre);
    auto* cuenta = new QLabel(cuantos(g.cuantos));
    cuenta->setForegroundRole(QPalette::PlaceholderText);
    columna->addWidget(cuenta);
    // Pushes the badge, when there is one, to the bottom of the card.
    columna->addStretch(1);
    if (g.nuevos > 0) {
        auto* etiqueta = new QLabel(nuevos(g.nuevos));
        etiqueta->setObjectName(QStringLiteral("nuevos"));
        etiqueta->setStyleSheet(QStringLiteral("#nuevos { background: %1; color: black; border-radius: 4px; padding: 1px 6px; }")
                                    .arg(colores::pool().name()));
        columna->addWidget(etiqueta, 0, Qt::AlignLeft);
    }
}

QString TarjetaGrupo::cuantos(qint64 n)
{
    // Only exactly 1 takes the singular; 0 goes with the plural. The number is turned into text
    // first, to carry the locale's digit grouping.
    return n == 1 ? L("1 tema") : L("%@ temas", Idioma::localeActual().toString(n));
}

QString TarjetaGrupo::nuevos(qint64 n)
{
    return n == 1 ? L("1 nuevo") : L("%lld nuevos", n);
}
