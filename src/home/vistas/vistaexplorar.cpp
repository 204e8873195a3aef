/*
 * Builds a tabbed page of group cards, fills it from the catalogue and turns a click on a card
 * into a filter section. Showing the screen, or changing the tab while it is visible, runs
 * cargar(), which stores the answers in m_lista and m_semanas and has poner() rebuild the cards
 * from them. The tab lives both in m_tab and in a preference; setTab() keeps the two and the
 * buttons in step. m_generacion ties a load to the visit and tab that started it, so it has to be
 * checked after each co_await.
 */
#include "home/vistas/vistaexplorar.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "app/preferencias.h"
#include "catalogue/catalogo.h"
#include "home/pestanaexplorar.h"
#include "home/vistas/rejillagrupos.h"
#include "ui/letras.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kMeses = QStringLiteral("meses");

} // namespace

VistaExplorar::VistaExplorar(QWidget* parent)
    : VistaExplorar(Catalogo::shared(), Navegacion::shared(), Preferencias::shared(), parent)
{
}

VistaExplorar::VistaExplorar(Catalogo& cat, Navegacion& nav, Preferencias& pref, QWidget* parent)
    : QWidget(parent), m_cat(cat), m_nav(nav), m_pref(pref), m_tab(pref.valor(claves::explorarTab)),
      m_pestanas(new QButtonGroup(this)), m_progreso(new QProgressBar), m_vacio(nullptr), m_columna(nullptr)
{
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto* desplazar = new QScrollArea;
    desplazar->setWidgetResizable(true);
    desplazar->setFrameShape(QFrame::NoFrame);
    exterior->addWidget(desplazar);
    auto* hoja = new QWidget;
    desplazar->setWidget(hoja);
    m_columna = new QVBoxLayout(hoja);
    m_columna->setContentsMargins(26, 16, 26, 30);
    m_columna->setSpacing(12);

    m_columna->addWidget(lineaExplorar(L("Explorar"), letras::conPuntos(font(), 24, QFont::Black), false));
    m_columna->addWidget(lineaExplorar(L("Todo el pool por género, tienda, fecha o idioma. Lo nuevo del último mes sale marcado."),
                                  font(), true));

    auto* pestanas = new QWidget;
    pestanas->setMaximumWidth(460);
    auto* fila = new QHBoxLayout(pestanas);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    m_pestanas->setExclusive(true);
    for (const PestanaExplorar& p : pestanasExplorar()) {
        QPushButton* b = botonSegmento(p.nombre);
        b->setChecked(p.id == m_tab);
        b->setProperty("id", p.id);
        m_pestanas->addButton(b);
        fila->addWidget(b);
    }
    connect(m_pestanas, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* b) { setTab(b->property("id").toString()); });
    m_columna->addWidget(pestanas, 0, Qt::AlignLeft);

    // An empty range makes the bar a busy indicator, as a load reports no amount.
    m_progreso->setRange(0, 0);
    m_progreso->setTextVisible(false);
    m_progreso->setContentsMargins(40, 40, 40, 40);
    m_columna->addWidget(m_progreso);
    m_vacio = lineaExplorar(L("Nada por aquí todavía."), font(), true);
    m_vacio->setContentsMargins(40, 40, 40, 40);
    m_columna->addWidget(m_vacio);
    m_columna->addStretch(1);

    // The home page's stores link writes the tab before it opens this screen; follow any change.
    connect(&m_pref.cambios(claves::explorarTab), &CambioPreferencia::cambio, this,
            [this] { setTab(m_pref.valor(claves::explorarTab)); });
    // m_cargando starts true, so this first drawing shows the progress bar and not the empty
    // message; the load itself waits for showEvent().
    poner();
}

// Reached from a click, from callers and from the preference's own change. m_tab is set before the
// preference is written, so when that write comes back through cambio the first test ends it
// instead of looping.
void VistaExplorar::setTab(const QString& tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    m_pref.fijar(claves::explorarTab, tab);
    // setChecked() does not emit buttonClicked, so this does not lead back into setTab().
    for (QAbstractButton* b : m_pestanas->buttons())
        b->setChecked(b->property("id").toString() == tab);
    // A hidden screen only remembers the tab; its next showEvent() loads it.
    if (isVisible())
        cargar();
}

void VistaExplorar::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    cargar();
}

// An answer still on its way now fails the generation test in cargar(). m_cargando is left as it
// is, since the next showing starts a load that sets it again.
void VistaExplorar::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    ++m_generacion;
}

// Callers drop the returned task: a QCoro task starts at once and runs on by itself. The widget
// can be destroyed during a co_await, so vivo is tested before any member is read.
QCoro::Task<> VistaExplorar::cargar()
{
    QPointer<VistaExplorar> vivo(this);
    const quint64 generacion = ++m_generacion;
    const QString tab = m_tab;
    m_cargando = true;
    poner();
    QList<GrupoExplorar> lista = co_await m_cat.explorar(tab, {});
    // A change of tab (or leaving) while the answer came: it belongs to nothing shown now.
    if (!vivo || generacion != m_generacion)
        co_return;
    m_lista = std::move(lista);
    // For the months this draws a plain grid first: m_cargando is still true, so poner() does not
    // yet split them into years.
    poner();
    // Stays empty for the other tabs, which also clears the weeks left by an earlier load of the
    // months.
    QList<GrupoExplorar> semanas;
    if (tab == kMeses) {
        semanas = co_await m_cat.explorar(QStringLiteral("semanas"), {});
        if (!vivo || generacion != m_generacion)
            co_return;
    }
    m_semanas = std::move(semanas);
    m_cargando = false;
    poner();
}

QString VistaExplorar::mesMasNuevo(const QList<GrupoExplorar>& semanas)
{
    // Relies on the newest week coming last and on ids that begin with year and month: a last id
    // beginning 2024-05 gives 2024-05.
    return semanas.isEmpty() ? QString() : semanas.last().id.left(7);
}

// With months 2024-05, 2024-04 and 2023-12 and the last week in 2024-05, the result is 2024 with
// the weeks and 2024-04, then 2023 with 2023-12. The weeks' year is put in first, so it gets an
// entry even when no listed month has it.
QList<VistaExplorar::Anio> VistaExplorar::anios(const QList<GrupoExplorar>& lista, const QList<GrupoExplorar>& semanas)
{
    const QString nuevo = mesMasNuevo(semanas);
    QStringList anios{nuevo.left(4)};
    for (const GrupoExplorar& g : lista)
        anios << g.id.left(4);
    // Without weeks, nuevo and its year are empty; removing the empty text keeps a nameless year
    // out of the result.
    anios.removeAll(QString());
    anios.removeDuplicates();
    std::sort(anios.begin(), anios.end(), std::greater<>());
    QList<Anio> r;
    for (const QString& anio : std::as_const(anios)) {
        Anio a{anio, {}, {}};
        if (anio == nuevo.left(4))
            a.semanas = semanas;
        // The newest month is skipped because its weeks stand in its place.
        for (const GrupoExplorar& g : lista)
            if (g.id.startsWith(anio) && g.id != nuevo)
                a.meses.append(g);
        r.append(a);
    }
    return r;
}

QString VistaExplorar::nombreSemana(const GrupoExplorar& semana, const QList<GrupoExplorar>& lista,
                                    const QList<GrupoExplorar>& semanas)
{
    const QString nuevo = mesMasNuevo(semanas);
    const auto mes = std::find_if(lista.cbegin(), lista.cend(), [&nuevo](const GrupoExplorar& g) { return g.id == nuevo; });
    if (mes == lista.cend() || mes->nombre.isEmpty())
        return semana.nombre;
    return semana.nombre + QStringLiteral(" · ") + mes->nombre;
}

void VistaExplorar::abrir(const QString& campo, const GrupoExplorar& g, const QString& nombre)
{
    m_nav.setSeccion(Seccion::filtro(Filtro(campo, g.id, nombre)));
}

void VistaExplorar::poner()
{
    m_progreso->setVisible(m_cargando);
    m_vacio->setVisible(!m_cargando && m_lista.isEmpty() && m_semanas.isEmpty());
    if (m_grupos) {
        // deleteLater() acts only once control is back in the event loop; hiding keeps the old
        // cards from showing beside the new ones.
        m_grupos->hide();
        m_grupos->deleteLater();
    }
    m_grupos = new QWidget;
    auto* columna = new QVBoxLayout(m_grupos);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);
    if (m_tab != kMeses || m_cargando) {
        // The cards keep the tab they were made for, and its field is looked up at the click;
        // "genero" serves when no tab has that id.
        const QString tab = m_tab;
        columna->addWidget(new RejillaGrupos(m_lista, [this, tab](const GrupoExplorar& g) {
            QString campo = QStringLiteral("genero");
            for (const PestanaExplorar& p : pestanasExplorar())
                if (p.id == tab)
                    campo = p.campo;
            abrir(campo, g, g.nombre);
        }));
    } else {
        // Copies for the click handlers, so a week's name is made from the lists its card was
        // drawn from even after m_lista changes.
        const QList<GrupoExplorar> lista = m_lista;
        const QList<GrupoExplorar> semanas = m_semanas;
        for (const Anio& a : anios(m_lista, m_semanas)) {
            auto* titulo = lineaExplorar(a.anio, letras::conPuntos(font(), 20, QFont::Bold), false);
            titulo->setContentsMargins(0, 10, 0, 0);
            columna->addWidget(titulo);
            QList<GrupoExplorar> tarjetas = a.semanas + a.meses;
            // Weeks come first, so the position tells the two kinds apart: with 4 weeks and 3
            // months, indexes 0 to 3 open "semana" and 4 to 6 open "mes".
            const qsizetype cuantasSemanas = a.semanas.size();
            columna->addWidget(new RejillaGrupos(tarjetas, [this, lista, semanas, cuantasSemanas, tarjetas](const GrupoExplorar& g) {
                const qsizetype i = tarjetas.indexOf(g);
                if (i >= 0 && i < cuantasSemanas)
                    abrir(QStringLiteral("semana"), g, nombreSemana(g, lista, semanas));
                else
                    abrir(QStringLiteral("mes"), g, g.nombre);
            }));
        }
    }
    // Before the closing stretch.
    m_columna->insertWidget(m_columna->count() - 1, m_grupos);
    // Shown now rather than by the layout's deferred show: no frame without the cards.
    m_grupos->show();
    Q_EMIT puesta();
}
