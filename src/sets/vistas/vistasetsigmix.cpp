/*
 * Shows one set, looked up by its id, as a header with a summary and verdict counts, an energy
 * curve above a column and rows, and a side panel that shares the chosen track with the rows. The
 * constructor builds the fixed widgets once, and from then on actualizar() runs each time the list
 * of sets signals a change and refills whatever depends on the set. Choices made in a row or in
 * the panel both pass through setElegida(), which keeps the two sides equal. Whether each track's
 * file exists is checked on a background thread, and a revision number lets only the newest check
 * write its result.
 */
#include "sets/vistas/vistasetsigmix.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "base/enfondo.h"
#include "sets/escritorvdj.h"
#include "sets/missets.h"
#include "sets/vistas/botonsigmix.h"
#include "sets/vistas/curvasetsigmix.h"
#include "sets/vistas/dialogossets.h"
#include "sets/vistas/panelmezclable.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/soltar.h"
#include "ui/textoplano.h"
#include "vdj/library/mivirtualdj.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// The font is derived from the parent's, so padre must not be null.
QLabel* etiquetaGris(const QString& texto, qreal puntos, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    QPalette gris = l->palette();
    gris.setColor(QPalette::WindowText, Sigmix::gris());
    l->setPalette(gris);
    l->setFont(letras::conPuntos(padre->font(), puntos));
    return l;
}

// A dot and a number in a verdict level's colour.
QWidget* contador(int nivel, int n, QWidget* padre)
{
    // The level goes into the object name, so level 2 gives "contador2" and each counter can be
    // found by its level.
    auto* w = new QWidget(padre);
    w->setObjectName(QStringLiteral("contador%1").arg(nivel));
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(4);
    auto* punto = new QLabel(w);
    const int lado = 7;
    // The pixmap holds 14 by 14 pixels at a ratio of 2, so the painter below works in a 7 by 7
    // space and the dot stays sharp on dense screens.
    QPixmap px(lado * 2, lado * 2);
    px.setDevicePixelRatio(2);
    // A new pixmap has undefined contents; without this fill the corners around the circle could
    // show garbage.
    px.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into the label.
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Sigmix::semaforo(nivel));
        p.drawEllipse(QRectF(0, 0, lado, lado));
    }
    punto->setPixmap(px);
    punto->setFixedSize(lado, lado);
    fila->addWidget(punto);
    auto* numero = new QLabel(QString::number(n), w);
    QPalette c = numero->palette();
    c.setColor(QPalette::WindowText, Sigmix::semaforo(nivel));
    numero->setPalette(c);
    numero->setFont(letras::conPuntos(padre->font(), 12.5, QFont::DemiBold));
    fila->addWidget(numero);
    return w;
}

} // namespace

// Builds both pages of the view and fills them at the end through actualizar(), the same path
// later changes take. The curve, the column and the panel need a set when they are created, so
// they get the stored one, or an empty one if the id is unknown. A null m.sets is accepted and
// leaves the view on the "no longer there" page.
VistaSetSigmix::VistaSetSigmix(const QString& id, const ModelosSets& m, FuenteCandidatos* fuente, QWidget* parent)
    : QWidget(parent), m_id(id), m_m(m)
{
    setObjectName(QStringLiteral("vistaSet"));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Sigmix::fondo());
    setPalette(fondo);
    m_set = m_m.sets ? m_m.sets->set(m_id) : std::nullopt;
    const SetSigmix inicial = m_set.value_or(SetSigmix{});

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    m_pila = new QStackedWidget(this);
    raiz->addWidget(m_pila);

    auto* noEsta = etiquetaGris(L("Este set ya no está."), 13, this);
    noEsta->setObjectName(QStringLiteral("noEsta"));
    noEsta->setAlignment(Qt::AlignCenter);
    // Page 0 of m_pila is this notice and page 1 the real screen; actualizar() selects them by
    // number, so the order of the two addWidget calls matters.
    m_pila->addWidget(noEsta);

    auto* pantalla = new QWidget(this);
    auto* fila = new QHBoxLayout(pantalla);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    auto* izquierda = new QWidget(pantalla);
    auto* columna = new QVBoxLayout(izquierda);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    // Header.
    auto* cabeza = new QHBoxLayout;
    cabeza->setContentsMargins(18, 16, 18, 10);
    cabeza->setSpacing(12);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(5);
    m_nombre = new QLabel(izquierda);
    m_nombre->setObjectName(QStringLiteral("nombre"));
    textoPlano::etiqueta(m_nombre);
    m_nombre->setFont(letras::conPuntos(font(), 22, QFont::Black));
    textos->addWidget(m_nombre);
    auto* lineaResumen = new QHBoxLayout;
    lineaResumen->setSpacing(10);
    m_resumen = etiquetaGris(QString(), 12.5, izquierda);
    m_resumen->setObjectName(QStringLiteral("resumen"));
    lineaResumen->addWidget(m_resumen);
    m_contadores = new QHBoxLayout;
    m_contadores->setSpacing(10);
    lineaResumen->addLayout(m_contadores);
    lineaResumen->addStretch(1);
    textos->addLayout(lineaResumen);
    cabeza->addLayout(textos, 1);
    m_menu = new QToolButton(izquierda);
    m_menu->setObjectName(QStringLiteral("menuSet"));
    m_menu->setAutoRaise(true);
    m_menu->setIcon(iconos::icono("ellipsis", Sigmix::gris()));
    m_menu->setCursor(Qt::PointingHandCursor);
    connect(m_menu, &QToolButton::clicked, this, [this] {
        // The menu is built anew for each click and lives only until this handler ends, so its
        // actions must not keep a reference to it.
        QMenu menu(this);
        llenarMenu(menu);
        Gestos::actual().mostrarMenu(menu, m_menu->mapToGlobal(QPoint(0, m_menu->height())));
    });
    auto* conMenu = new QVBoxLayout;
    conMenu->addSpacing(8);
    conMenu->addWidget(m_menu);
    conMenu->addStretch(1);
    cabeza->addLayout(conMenu);
    m_mandar = new BotonSigmix(L("Mandar a VirtualDJ"), true, izquierda);
    m_mandar->setObjectName(QStringLiteral("mandar"));
    m_mandar->setToolTip(L("Escribe este set como una lista de VirtualDJ, en el mismo orden"));
    connect(m_mandar, &QPushButton::clicked, this, [this] { EscritorVDJ::mandar(m_id); });
    auto* conBoton = new QVBoxLayout;
    conBoton->addWidget(m_mandar);
    conBoton->addStretch(1);
    cabeza->addLayout(conBoton);
    columna->addLayout(cabeza);

    // Body: the curve over the column and the rows, or the empty state.
    m_cuerpo = new QStackedWidget(izquierda);
    auto* conPistas = new QWidget(m_cuerpo);
    auto* cuerpo = new QVBoxLayout(conPistas);
    cuerpo->setContentsMargins(0, 0, 0, 0);
    cuerpo->setSpacing(0);
    m_curva = new CurvaSetSigmix(inicial, conPistas);
    m_curva->setFixedHeight(132);
    auto* marcoCurva = new QHBoxLayout;
    marcoCurva->setContentsMargins(18, 0, 18, 8);
    marcoCurva->addWidget(m_curva);
    cuerpo->addLayout(marcoCurva);
    m_desplazar = new QScrollArea(conPistas);
    m_desplazar->setObjectName(QStringLiteral("desplazar"));
    m_desplazar->setFrameShape(QFrame::NoFrame);
    m_desplazar->setWidgetResizable(true);
    m_desplazar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contenido = new QWidget(m_desplazar);
    contenido->setObjectName(QStringLiteral("contenido"));
    auto* filaLista = new QHBoxLayout(contenido);
    filaLista->setContentsMargins(18, 0, 18, 16);
    filaLista->setSpacing(10);
    m_columna = new ColumnaEnergiaSigmix(inicial, contenido);
    filaLista->addWidget(m_columna, 0, Qt::AlignTop);
    auto* lista = new QWidget(contenido);
    m_listaFilas = new QVBoxLayout(lista);
    // Any margin here would shift the rows against the column beside them, just as a different
    // spacing would.
    m_listaFilas->setContentsMargins(0, 0, 0, 0);
    // The column's points meet the rows only with exactly this gap.
    m_listaFilas->setSpacing(saltoFila - altoFila);
    m_listaFilas->setAlignment(Qt::AlignTop);
    filaLista->addWidget(lista, 1, Qt::AlignTop);
    m_desplazar->setWidget(contenido);
    QPalette transparente = m_desplazar->palette();
    transparente.setColor(QPalette::Window, Sigmix::fondo());
    m_desplazar->setPalette(transparente);
    // The scroll area paints through its viewport, so the area, the viewport and the content all
    // get the same background colour.
    m_desplazar->viewport()->setPalette(transparente);
    contenido->setPalette(transparente);
    cuerpo->addWidget(m_desplazar, 1);
    // Page 0 of m_cuerpo holds the tracks and page 1, added further down, the empty state. Both
    // actualizar() and vacioVisible() rely on these numbers.
    m_cuerpo->addWidget(conPistas);

    auto* vacio = new QWidget(m_cuerpo);
    vacio->setObjectName(QStringLiteral("vacio"));
    auto* centro = new QVBoxLayout(vacio);
    centro->setSpacing(10);
    centro->addStretch(1);
    auto* icono = iconos::etiqueta("music.note.list", letras::pixeles(36), Sigmix::verde(), vacio);
    centro->addWidget(icono, 0, Qt::AlignHCenter);
    auto* titulo = new QLabel(L("Tu set está vacío"), vacio);
    titulo->setFont(letras::conPuntos(font(), 14, QFont::Bold));
    centro->addWidget(titulo, 0, Qt::AlignHCenter);
    auto* explica = etiquetaGris(
        L("Escoge el primer tema a la derecha, o arrástralo desde la Biblioteca. Después Sigmix te dice qué pega con cada uno."),
        12.5, vacio);
    explica->setObjectName(QStringLiteral("explicaVacio"));
    explica->setWordWrap(true);
    explica->setAlignment(Qt::AlignCenter);
    // At most 380 wide, and as tall as its lines need: an aligned item gets only its hint.
    explica->setFixedWidth(380);
    explica->setMinimumHeight(explica->heightForWidth(380));
    centro->addWidget(explica, 0, Qt::AlignHCenter);
    centro->addStretch(1);
    m_cuerpo->addWidget(vacio);
    columna->addWidget(m_cuerpo, 1);
    fila->addWidget(izquierda, 1);

    auto* divisor = new QWidget(pantalla);
    divisor->setFixedWidth(1);
    divisor->setAutoFillBackground(true);
    QPalette borde = divisor->palette();
    borde.setColor(QPalette::Window, Sigmix::borde());
    divisor->setPalette(borde);
    fila->addWidget(divisor);

    m_panel = new PanelMezclable(inicial, m_elegida, m_m, fuente, pantalla);
    fila->addWidget(m_panel);
    // setElegida() passes the choice back to the panel, and its early return for an equal value
    // keeps the two from calling each other without end.
    connect(m_panel, &PanelMezclable::elegir, this, &VistaSetSigmix::setElegida);
    m_pila->addWidget(pantalla);

    if (m_m.sets)
        connect(m_m.sets, &MisSets::listaChanged, this, &VistaSetSigmix::actualizar);
    // A change in the library leaves the set as it is, so only the files are checked again; with
    // no set loaded there is nothing to check.
    if (m_m.vdj)
        connect(m_m.vdj, &MiVirtualDJ::cambioChanged, this, [this] {
            if (m_set)
                revisarArchivos(*m_set);
        });
    // Forgets the set read above. Otherwise actualizar() would find it equal to the stored one and
    // return before filling the name, the rows and the counters.
    m_set.reset();
    actualizar();
}

// Joins the track count, the minutes and the energy range with a middle dot. Energies 5, 0 and 7
// give "energía de 5 a 7", since the 0 is skipped; 6 and 6 give "energía 6"; with no energy above
// zero that part is left out.
QString VistaSetSigmix::resumen(const SetSigmix& s)
{
    QStringList partes;
    const qsizetype n = s.pistas.size();
    partes << (n == 1 ? L("1 tema") : L("%lld temas", static_cast<qlonglong>(n)));
    partes << L("%lld min", static_cast<qlonglong>(s.minutos()));
    std::optional<qint64> menor;
    std::optional<qint64> mayor;
    for (const PistaSet& p : s.pistas) {
        if (p.energia <= 0)
            continue;
        // On the first counted track value_or returns the track's own energy, so both ends of the
        // range start there.
        menor = std::min(menor.value_or(p.energia), p.energia);
        mayor = std::max(mayor.value_or(p.energia), p.energia);
    }
    if (menor) {
        if (*menor == *mayor)
            partes << L("energía %lld", static_cast<qlonglong>(*menor));
        else
            partes << L("energía de %lld a %lld", static_cast<qlonglong>(*menor), static_cast<qlonglong>(*mayor));
    }
    return partes.join(QStringLiteral(" · "));
}

// Counts the verdicts per level and returns (level, count) pairs in rising level order, without
// the levels that have none. Levels 2, 0 and 2 give (0, 1) and (2, 2). Empty verdicts are skipped,
// and a level outside 0 to 2 is counted at the nearer end, which also keeps the array index in
// range.
QList<QPair<int, int>> VistaSetSigmix::contadores(const SetSigmix& s)
{
    int cuenta[3] = {0, 0, 0};
    for (const auto& j : s.juicios())
        if (j)
            ++cuenta[std::clamp(j->nivel, 0, 2)];
    QList<QPair<int, int>> r;
    for (int nivel = 0; nivel < 3; ++nivel)
        if (cuenta[nivel] > 0)
            r << qMakePair(nivel, cuenta[nivel]);
    return r;
}

QString VistaSetSigmix::nombre() const
{
    return m_nombre->text();
}

QString VistaSetSigmix::textoResumen() const
{
    return m_resumen->text();
}

bool VistaSetSigmix::vacioVisible() const
{
    // m_cuerpo keeps its last page when the set disappears, so the page alone does not prove that
    // the empty state is on screen.
    return m_existe && m_cuerpo->currentIndex() == 1;
}

// Sets the chosen track, or none, and tells the rows and the panel. An empty choice equals no
// track id, so it turns every row off.
void VistaSetSigmix::setElegida(const std::optional<QString>& elegida)
{
    if (elegida == m_elegida)
        return;
    m_elegida = elegida;
    for (FilaSetSigmix* f : std::as_const(m_filas))
        f->setElegida(m_elegida == f->pista().id);
    m_panel->setElegida(m_elegida);
}

// Reads the set again and brings the view in line with it. A missing set only switches the page,
// and a set equal to the one shown leaves all widgets alone, so the rows are not rebuilt for
// nothing. The comparison needs m_set to be what the widgets currently show.
void VistaSetSigmix::actualizar()
{
    const std::optional<SetSigmix> s = m_m.sets ? m_m.sets->set(m_id) : std::nullopt;
    m_existe = s.has_value();
    m_pila->setCurrentIndex(m_existe ? 1 : 0);
    if (!s) {
        // With no stored set, one that comes back under this id is filled in again even if it did
        // not change.
        m_set.reset();
        return;
    }
    if (m_set && *m_set == *s)
        return;
    m_set = s;
    m_nombre->setText(s->nombre);
    m_resumen->setText(resumen(*s));
    // takeAt(0) moves the remaining items up, so index 0 is right until it returns null. The
    // layout gives up the item, and deleting the item does not delete its widget, which is why the
    // two are released separately.
    while (QLayoutItem* item = m_contadores->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    m_contadoresVistos = contadores(*s);
    for (const auto& [nivel, n] : m_contadoresVistos)
        m_contadores->addWidget(contador(nivel, n, this));
    m_mandar->setEnabled(!s->pistas.isEmpty());
    m_cuerpo->setCurrentIndex(s->pistas.isEmpty() ? 1 : 0);
    m_curva->setSet(*s);
    m_columna->setSet(*s);
    // A chosen track that left the set is no choice any more.
    if (m_elegida && std::none_of(s->pistas.cbegin(), s->pistas.cend(), [this](const PistaSet& p) { return p.id == *m_elegida; }))
        m_elegida.reset();
    // Rows and panel are filled after the choice has been cleaned, so neither receives the id of a
    // track that is gone.
    ponerFilas(*s);
    m_panel->poner(*s, m_elegida);
    // The rows already stand with the last known file states; this check corrects them when it
    // finishes.
    revisarArchivos(*s);
}

// Replaces all rows with new ones in the set's order, using the current choice and the file states
// known so far.
void VistaSetSigmix::ponerFilas(const SetSigmix& s)
{
    // A row may be the one whose click, drop or menu changed the set: it goes once that is over.
    for (FilaSetSigmix* f : std::as_const(m_filas)) {
        m_listaFilas->removeWidget(f);
        // Leaving the layout does not hide a widget, and the old row would stay visible over the
        // new ones until its deferred deletion.
        f->hide();
        f->deleteLater();
    }
    m_filas.clear();
    const auto juicios = s.juicios();
    QWidget* lista = m_listaFilas->parentWidget();
    for (qsizetype i = 0; i < s.pistas.size(); ++i) {
        const PistaSet& p = s.pistas.at(i);
        // The row's callback outlives this loop, so it captures its own copy of the id and not the
        // reference p.
        const QString id = p.id;
        // The callback toggles: choosing the row that is already chosen clears the choice. It
        // reads m_elegida when it runs, not when the row is built. juicios.value(i) gives a
        // default verdict if the list has no entry for i.
        auto* f = new FilaSetSigmix(s, i, p, juicios.value(i), m_elegida == id,
                                    [this, id] { setElegida(m_elegida == id ? std::nullopt : std::optional<QString>(id)); },
                                    m_m, lista);
        // A path that has not been checked yet counts as present, so a new track shows no missing
        // file until the check says so.
        f->setArchivo(m_archivos.value(p.ruta, FilaSetSigmix::Archivo::esta));
        m_listaFilas->addWidget(f);
        m_filas << f;
    }
}

// Collects the set's paths here, tests them on a background thread and applies the answer back on
// the view's thread. The worker gets only a copy of the paths, so it touches neither the set nor
// the view and can finish after the view is gone.
void VistaSetSigmix::revisarArchivos(const SetSigmix& s)
{
    QStringList rutas;
    for (const PistaSet& p : s.pistas)
        rutas << p.ruta;
    rutas.removeDuplicates();
    // Each call takes the next number. If check 4 ends after check 5 has started, it sees
    // m_revision at 5 and its result is dropped.
    const quint64 revision = ++m_revision;
    using Mapa = QHash<QString, FilaSetSigmix::Archivo>;
    auto* vigia = new QFutureWatcher<Mapa>(this);
    // Connected before setFuture(), so even a check that ends at once is noticed.
    connect(vigia, &QFutureWatcher<Mapa>::finished, this, [this, vigia, revision] {
        // Comes before the revision test so that outdated watchers are released too. The deletion
        // is deferred, so result() can still be read below.
        vigia->deleteLater();
        if (revision != m_revision)
            return;
        m_archivos = vigia->result();
        // The rows may have been rebuilt since the check began, so each one looks up its state by
        // path and not by position.
        for (FilaSetSigmix* f : std::as_const(m_filas))
            f->setArchivo(m_archivos.value(f->pista().ruta, FilaSetSigmix::Archivo::esta));
    });
    // A disk that sleeps or is gone must not hold the window.
    vigia->setFuture(QtConcurrent::run(&enFondo(), [rutas] {
        Mapa r;
        for (const QString& ruta : rutas) {
            // A file that is not found is told apart by its disk: noEnDisco if montado() says the
            // path's disk is there, desconectado if not.
            if (QFileInfo::exists(ruta))
                r.insert(ruta, FilaSetSigmix::Archivo::esta);
            else
                r.insert(ruta, MiVirtualDJ::montado(ruta) ? FilaSetSigmix::Archivo::noEnDisco
                                                           : FilaSetSigmix::Archivo::desconectado);
        }
        return r;
    }));
}

// Adds the rename, duplicate and delete actions. They work on copies of the models and the id,
// with a guarded pointer to the view, because the rename and delete dialogs open after the menu
// has closed, when the view may no longer exist.
void VistaSetSigmix::llenarMenu(QMenu& menu)
{
    QPointer<VistaSetSigmix> yo(this);
    const ModelosSets m = m_m;
    const QString id = m_id;
    QObject::connect(menu.addAction(L("Renombrar…")), &QAction::triggered, this, [yo, m, id] {
        // After the menu has closed.
        QTimer::singleShot(0, m.sets, [yo, m, id] {
            const auto s = m.sets ? m.sets->set(id) : std::nullopt;
            if (!s)
                return;
            // The name may be confirmed much later, so the callback checks that the sets object
            // still exists before renaming.
            QPointer<MisSets> sets = m.sets;
            sets::pedirNombreSet(
                [] { return L("Renombrar el set"); }, s->nombre,
                [sets, id](const QString& nombre) {
                    if (sets)
                        sets->renombrar(id, nombre);
                },
                [] { return L("Guardar"); }, yo);
        });
    });
    // Duplicating asks nothing, so it runs at once with no timer. Navigation moves to the copy
    // only if one was made.
    QObject::connect(menu.addAction(L("Duplicar")), &QAction::triggered, this, [m, id] {
        if (!m.sets)
            return;
        if (const auto copia = m.sets->duplicar(id); copia && m.nav)
            m.nav->setSeccion(Seccion::set(copia->id));
    });
    menu.addSeparator();
    QObject::connect(menu.addAction(L("Borrar…")), &QAction::triggered, this, [yo, m, id] {
        // Waits for the menu to close, as renaming does, and reads the set again then, so the
        // confirmation gets its current contents and does not appear if it is already gone.
        QTimer::singleShot(0, m.sets, [yo, m, id] {
            if (const auto s = m.sets ? m.sets->set(id) : std::nullopt)
                sets::confirmarBorrarSet(*s, m, yo);
        });
    });
}
