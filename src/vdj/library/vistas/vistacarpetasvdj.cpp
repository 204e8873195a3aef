/*
 * Shows the window where the DJ picks which folders VirtualDJ lists, with a live preview beside
 * the switches. Edits go to a working copy, m_b, through cambiar, which ends in sincronizar; that
 * re-reads each bound checkbox and draws the preview again. The first show starts llenar, which
 * loads the stored choice into the copy, and saving stays blocked until that is done. The genre
 * and store lists are torn down and rebuilt when the model or the filter changes. guardarCon
 * passes the copy, or no choice at all, to the model and then closes the window.
 */
#include "vdj/library/vistas/vistacarpetasvdj.h"

#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/soltar.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/arbolvdj.h"
#include "ui/textomenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* texto(const QString& t, QWidget* padre, qreal puntos = 13, QFont::Weight peso = QFont::Normal,
              bool secundario = false)
{
    auto* l = new QLabel(t, padre);
    // Names come from the service: never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(letras::conPuntos(l->font(), puntos, peso));
    // The palette role is used instead of a fixed colour, so secondary text follows the theme.
    if (secundario)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

QPushButton* pequeno(const QString& t, QWidget* padre)
{
    auto* b = new QPushButton(t, padre);
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setFont(letras::conPuntos(b->font(), 11));
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 0 4px; }").arg(colores::pool().name()));
    return b;
}

void vaciar(QWidget* w)
{
    // Out of sight at once; a section's own "all" or "none" button may be what rebuilt it, so its
    // parts end once that click is over.
    for (QWidget* hijo : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        soltarWidget(hijo);
    // A widget that still has a layout does not accept another, so the old one has to go before
    // the caller makes its own. On the first build layout() is null and the delete does nothing.
    delete w->layout();
}

// Separators travel in the same list as the folders and are told apart only by the group part of
// their id. The counter and the preview both depend on this test.
bool esSeparador(const CarpetaArbol& c)
{
    return ArbolVDJ::grupo(c.id).startsWith(QStringLiteral("sep"));
}

// The QPointer turns null by itself when the window is destroyed, so a closed window reads as no
// window and abrir makes a new one.
QPointer<QWidget>& laVentana()
{
    static QPointer<QWidget> v;
    return v;
}

} // namespace

VistaCarpetasVDJ::VistaCarpetasVDJ(std::function<void()> cerrar, CarpetasVDJ& m, PuenteVDJ& p, QWidget* parent)
    : QWidget(parent), m_cerrar(std::move(cerrar)), m_m(m), m_p(p)
{
    setMinimumSize(760, 520);
    // The widgets must exist before the signals are connected, because the slots below write to
    // them directly.
    construir();
    // The rebuilt checkboxes read their own state as they are made; sincronizar is still needed
    // for the preview and the folder count, which also come from the tree.
    connect(&m_m, &CarpetasVDJ::arbolChanged, this, [this] {
        construirGeneros();
        construirVideo();
        sincronizar();
    });
    // With an empty tree, the genre area says either that it is loading or that loading failed, so
    // it is built again whenever that state changes.
    connect(&m_m, &CarpetasVDJ::cargandoChanged, this, &VistaCarpetasVDJ::construirGeneros);
    connect(&m_m, &CarpetasVDJ::tiendasChanged, this, &VistaCarpetasVDJ::construirTiendas);
    connect(&m_p, &PuenteVDJ::abiertoChanged, this, [this] { m_aviso->setText(aviso()); });
    connect(&m_m, &CarpetasVDJ::pluginChanged, this, &VistaCarpetasVDJ::verAvisoVersion);
}

VistaCarpetasVDJ::~VistaCarpetasVDJ() = default;

SeleccionVDJ VistaCarpetasVDJ::todo()
{
    SeleccionVDJ s;
    for (const GrupoCarpetasVDJ& g : gruposVDJ())
        for (const auto& [clave, titulo] : g.items)
            s.ver.insert(clave, !SeleccionVDJ::apagadosSiFaltan().contains(clave));
    // "generos" has a checkbox of its own and is not in gruposVDJ(), so the loop does not reach
    // it.
    s.ver.insert(QStringLiteral("generos"), true);
    return s;
}

// --- The working copy ------------------------------------------------------------------------------

void VistaCarpetasVDJ::cambiar(const std::function<void(SeleccionVDJ&)>& f)
{
    // The genre area looks different only when its switch or its "every genre" flag flips, so
    // these two are remembered to compare after the edit. Other edits leave the checkboxes in
    // place and only refresh them.
    const bool veiaGeneros = m_b.ve(QStringLiteral("generos"));
    const bool todosAntes = m_b.generos.todos;
    f(m_b);
    // Built again after the click that asked for it has returned: its checkbox may be in there.
    if (veiaGeneros != m_b.ve(QStringLiteral("generos")) || todosAntes != m_b.generos.todos)
        QMetaObject::invokeMethod(this, &VistaCarpetasVDJ::construirGeneros, Qt::QueuedConnection);
    // Runs at once, before a queued rebuild, so the preview and the counters already match the
    // edit when the click returns.
    sincronizar();
}

void VistaCarpetasVDJ::ponerTodo()
{
    cambiar([](SeleccionVDJ& b) { b = todo(); });
}

void VistaCarpetasVDJ::ponerNada()
{
    // Each key is set to false instead of being removed, because ve shows most keys that are
    // missing. The genre lists are left alone: turning "Enseñar géneros" on again brings back the
    // genres picked before.
    cambiar([](SeleccionVDJ& b) {
        for (const GrupoCarpetasVDJ& g : gruposVDJ())
            for (const auto& [clave, titulo] : g.items)
                b.ver.insert(clave, false);
        b.ver.insert(QStringLiteral("generos"), false);
        b.tiendas.clear();
    });
}

void VistaCarpetasVDJ::ponerPorDefecto()
{
    // The default is taken from the model first; the working copy is then replaced as a whole,
    // stores and genre lists included.
    const SeleccionVDJ d = m_m.porDefecto();
    cambiar([&d](SeleccionVDJ& b) { b = d; });
}

bool VistaCarpetasVDJ::interruptor(const QString& clave) const
{
    return m_b.ve(clave);
}

void VistaCarpetasVDJ::setInterruptor(const QString& clave, bool on)
{
    cambiar([&](SeleccionVDJ& b) { b.ver.insert(clave, on); });
}

void VistaCarpetasVDJ::grupo(int indice, bool on)
{
    // value() gives an empty group for an index out of range, and the loop then changes nothing.
    const GrupoCarpetasVDJ g = gruposVDJ().value(indice);
    cambiar([&](SeleccionVDJ& b) {
        for (const auto& [clave, titulo] : g.items)
            b.ver.insert(clave, on);
    });
}

// Flattens the sections into one list of ids, in the order of the tree. It is empty until the tree
// has loaded, which guardarGeneros has to allow for.
QStringList VistaCarpetasVDJ::todosLosGeneros(bool video) const
{
    QStringList ids;
    for (const SeccionGenerosVDJ& s : m_m.secciones(video))
        for (const CarpetaArbol& g : s.generos)
            ids << g.id;
    return ids;
}

bool VistaCarpetasVDJ::genero(const QString& id, bool video) const
{
    return (video ? m_b.generos_video : m_b.generos).tiene(id);
}

void VistaCarpetasVDJ::guardarGeneros(QStringList lista, bool video)
{
    // A list that covers every genre the tree offers becomes "every genre", so genres the service adds
    // later show too.
    const QStringList todos = todosLosGeneros(video);
    // all_of is true for an empty range, so without the isEmpty test any list saved before the
    // tree arrives would turn into "every genre". With a tree of a, b and c, the list c, a, b
    // becomes "every genre", while c, a is stored as a, c.
    const bool cubre =
        !todos.isEmpty() && std::all_of(todos.begin(), todos.end(), [&lista](const QString& id) { return lista.contains(id); });
    // Lists compare in order, so sorting makes the same genres equal however they were clicked.
    std::sort(lista.begin(), lista.end());
    const ListaOTodos valor = cubre ? ListaOTodos::deTodos() : ListaOTodos::solo(lista);
    cambiar([&](SeleccionVDJ& b) { (video ? b.generos_video : b.generos) = valor; });
}

void VistaCarpetasVDJ::setGenero(const QString& id, bool video, bool on)
{
    const ListaOTodos& l = video ? m_b.generos_video : m_b.generos;
    // "Every genre" has no ids to remove from, so it is first spelled out from the tree. With a, b
    // and c in the tree, turning b off leaves a, c; turning it on again covers the tree and goes
    // back to "every genre". The list is a copy, because cambiar replaces the one that `l` refers
    // to.
    QStringList actual = l.todos ? todosLosGeneros(video) : l.ids;
    if (on) {
        if (!actual.contains(id))
            actual << id;
    } else {
        actual.removeAll(id);
    }
    guardarGeneros(actual, video);
}

void VistaCarpetasVDJ::seccion(const SeccionGenerosVDJ& s, bool video, bool on)
{
    const ListaOTodos& l = video ? m_b.generos_video : m_b.generos;
    QStringList actual = l.todos ? todosLosGeneros(video) : l.ids;
    // Only the ids of this section change and the picks of the other sections stay. With sections
    // a, b and c alone, turning the first one off from "every genre" leaves just c.
    for (const CarpetaArbol& g : s.generos) {
        if (!on)
            actual.removeAll(g.id);
        else if (!actual.contains(g.id))
            actual << g.id;
    }
    guardarGeneros(actual, video);
}

void VistaCarpetasVDJ::generosTodos(bool video)
{
    cambiar([video](SeleccionVDJ& b) {
        if (video) {
            b.generos_video = ListaOTodos::deTodos();
        } else {
            // The audio genres also have a main switch, and asking for all of them turns it on, or
            // the list would stay hidden. The video genres have no such switch here; their box
            // follows the "videos" folder.
            b.ver.insert(QStringLiteral("generos"), true);
            b.generos = ListaOTodos::deTodos();
        }
    });
}

void VistaCarpetasVDJ::generosNinguno(bool video)
{
    // solo({}) is an empty list, which matches no genre. A default ListaOTodos would mean the
    // opposite, every genre.
    cambiar([video](SeleccionVDJ& b) { (video ? b.generos_video : b.generos) = ListaOTodos::solo({}); });
}

void VistaCarpetasVDJ::setSecTienda(const QString& sec)
{
    if (sec == m_secTienda)
        return;
    m_secTienda = sec;
    for (QPushButton* b : m_secciones)
        b->setChecked(b->property("valor").toString() == sec);
    construirTiendas();
}

void VistaCarpetasVDJ::setBuscaTienda(const QString& t)
{
    if (t == m_buscaTienda)
        return;
    // Stored before setText, because setText emits textChanged and comes back into this method;
    // the second call finds equal text and stops at the check above.
    m_buscaTienda = t;
    if (m_buscar->text() != t)
        m_buscar->setText(t);
    construirTiendas();
}

QList<GrupoExplorar> VistaCarpetasVDJ::tiendasVisibles() const
{
    // A copy of the model's list for the current section, so the filter below removes nothing from
    // the model.
    QList<GrupoExplorar> r = m_m.tiendas().value(m_secTienda);
    if (m_buscaTienda.isEmpty())
        return r;
    const QLocale locale = Idioma::localeActual();
    // Both sides are put in lower case by the rules of the app's language, and the match may fall
    // anywhere in the name: "MIX" finds "Remix Club".
    const QString busca = locale.toLower(m_buscaTienda);
    r.removeIf([&](const GrupoExplorar& t) { return !locale.toLower(t.nombre).contains(busca); });
    return r;
}

bool VistaCarpetasVDJ::tienda(const GrupoExplorar& t) const
{
    // Matched by section and id and not by name, so a store that has been renamed stays ticked,
    // and equal ids in the two sections remain two stores.
    return std::any_of(m_b.tiendas.begin(), m_b.tiendas.end(),
                       [&](const TiendaVDJ& x) { return x.sec == m_secTienda && x.id == t.id; });
}

void VistaCarpetasVDJ::setTienda(const GrupoExplorar& t, bool on)
{
    const QString sec = m_secTienda;
    cambiar([&](SeleccionVDJ& b) {
        // Removing first keeps one entry per store: turning on a store that is already picked
        // moves it to the end with its current name instead of adding it twice.
        b.tiendas.removeIf([&](const TiendaVDJ& x) { return x.sec == sec && x.id == t.id; });
        if (on)
            b.tiendas << TiendaVDJ{sec, t.id, t.nombre};
    });
}

void VistaCarpetasVDJ::tiendasNinguna()
{
    cambiar([](SeleccionVDJ& b) { b.tiendas.clear(); });
}

QString VistaCarpetasVDJ::textoEscogidas() const
{
    // Counts the picks of both sections, whatever section or search is showing. The singular text
    // is used for 1 only, so 0 gives "0 escogidas".
    const auto n = static_cast<qint64>(m_b.tiendas.size());
    return n == 1 ? L("1 escogida") : L("%lld escogidas", n);
}

std::optional<QString> VistaCarpetasVDJ::avisoVersion() const
{
    PluginCarpetasVDJ* pl = m_m.plugin.get();
    if (!pl)
        return std::nullopt;
    // The version that is running comes before the one on disk; the disk is asked only when none
    // is running.
    const std::optional<QString> version = pl->corriendo() ? pl->corriendo() : pl->enDisco();
    // Tested before the version, because without VirtualDJ the advice to install the plugin would
    // be of no use. After this come a plugin that is absent and one that is older than the
    // minimum; in other cases there is no notice.
    if (pl->estado() == PluginCarpetasVDJ::Estado::sinVDJ)
        return L("VirtualDJ no está en esta computadora. Lo que escojas se guarda en tu cuenta para cuando lo instales.");
    if (!version)
        return L("Instala el plugin de Vireluna (Ajustes → VirtualDJ) para verlo en VirtualDJ.");
    const QString minima = QString::fromLatin1(CarpetasVDJ::versionMinima);
    if (PluginCarpetasVDJ::mayor(minima, *version))
        return L("Actualiza el plugin para escoger qué se ve: tienes la %@ y hace falta la %@. Con la %@ VirtualDJ sigue enseñando todo.",
                 *version, minima, *version);
    return std::nullopt;
}

// --- Preview and footer ---------------------------------------------------------------------------

QList<CarpetaArbol> VistaCarpetasVDJ::entradas() const
{
    return ArbolVDJ::aplicar(m_m.arbol(), m_b);
}

QString VistaCarpetasVDJ::lineaCuenta() const
{
    // An empty tree means nothing has arrived yet, and "0 carpetas de 0" would read as a result.
    if (m_m.arbol().isEmpty())
        return QStringLiteral("…");
    const QList<CarpetaArbol> e = entradas();
    const auto contar = [](const QList<CarpetaArbol>& l) {
        return static_cast<qint64>(std::count_if(l.begin(), l.end(), [](const CarpetaArbol& c) { return !esSeparador(c); }));
    };
    // Separators count on neither side: a tree of 10 entries with 2 separators gives a total of 8.
    return L("%lld carpetas de %lld", contar(e), contar(m_m.arbol()));
}

QString VistaCarpetasVDJ::aviso() const
{
    if (m_p.abierto())
        return L("VirtualDJ está abierto: cierra y abre la carpeta «Vireluna» de su navegador para ver el cambio. Si no cambia, reinicia VirtualDJ.");
    return L("Se aplica la próxima vez que abras VirtualDJ.");
}

void VistaCarpetasVDJ::guardar()
{
    // The Enter key also ends up here, so a disabled button is not enough. Before llenar has
    // finished, m_b does not hold the stored choice yet and saving would replace it; during a
    // save, a second one must not start.
    if (!m_listo || m_guardando)
        return;
    guardarCon(m_b);
}

void VistaCarpetasVDJ::comoSiempre()
{
    // Saves "no choice" instead of the working copy, so edits made in the window are dropped.
    guardarCon(std::nullopt);
}

QCoro::Task<> VistaCarpetasVDJ::guardarCon(std::optional<SeleccionVDJ> s)
{
    // The window can be closed while the save is pending, so nothing of this object may be touched
    // after the wait until the pointer has been checked. The selection comes in by value, so later
    // edits do not reach the save that is under way.
    QPointer<VistaCarpetasVDJ> yo(this);
    m_guardando = true;
    // Shows "Guardando…" and disables the button for as long as the save lasts.
    sincronizar();
    co_await m_m.guardar(std::move(s));
    if (!yo)
        co_return;
    m_guardando = false;
    sincronizar();
    // Closed in every case, also when the upload failed: the model sends it again at the next load.
    if (m_cerrar)
        m_cerrar();
}

void VistaCarpetasVDJ::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // A window is shown again after being hidden or minimised. Loading only the first time keeps a
    // later show from replacing the edits with the stored choice.
    if (!m_empezada) {
        m_empezada = true;
        llenar();
    }
}

void VistaCarpetasVDJ::keyPressEvent(QKeyEvent* evento)
{
    // Enter saves and Escape closes without saving. Both stop here; the other keys go on to
    // QWidget.
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        guardar();
        return;
    case Qt::Key_Escape:
        if (m_cerrar)
            m_cerrar();
        return;
    default:
        QWidget::keyPressEvent(evento);
    }
}

QCoro::Task<> VistaCarpetasVDJ::llenar()
{
    // Loading may take longer than the window lives, so the pointer is checked before the members
    // are used again.
    QPointer<VistaCarpetasVDJ> yo(this);
    if (!m_m.cargado())
        co_await m_m.cargar();
    if (!yo)
        co_return;
    const SeleccionVDJ b = m_m.sel().value_or(todo());
    // Set before cambiar, so that the sincronizar at its end already enables "Guardar".
    m_listo = true;
    cambiar([&b](SeleccionVDJ& x) { x = b; });
    // cambiar asks for a rebuild only when the switch or the flag flips; the call here builds the
    // genres even if the stored choice has the same two values as the empty copy.
    construirGeneros();
    Q_EMIT lista();
    // The stores come last and do not hold back lista or the saving. No member is touched after
    // this wait, so it needs no check of its own.
    co_await m_m.cargarTiendas();
}

// --- Building ---------------------------------------------------------------------------------------

int VistaCarpetasVDJ::columnas(int minimo) const
{
    // Takes off the side margins of the column, 18 + 18, and of the box, 12 + 12. A viewport 600
    // wide leaves 540, which gives 3 columns of at least 170. The result never drops below 1,
    // because callers divide by it, and before the first layout the viewport can be narrower than
    // one column.
    const int ancho = m_scroll ? m_scroll->viewport()->width() - 36 - 24 : 500;
    return std::max(1, ancho / minimo);
}

QCheckBox* VistaCarpetasVDJ::casilla(const QString& t, std::optional<qint64> cuenta, std::function<bool()> leer,
                                     std::function<void(bool)> escribir, QWidget* padre)
{
    // A checkbox's own text is never markup; the count goes in a label of its own.
    auto* fila = new QWidget(padre);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    auto* c = new QCheckBox(t, fila);
    h->addWidget(c);
    if (cuenta)
        h->addWidget(texto(L("  %lld", *cuenta), fila, 10, QFont::Normal, true));
    h->addStretch(1);
    c->setChecked(leer());
    // clicked fires for the user's clicks and not for setChecked, so showing a state never writes
    // it back. Connecting toggled instead would turn each refresh into an edit.
    connect(c, &QCheckBox::clicked, this, std::move(escribir));
    // sincronizar uses this pair to bring the box up to date after any edit, wherever the edit
    // came from.
    m_enlaces.push_back({c, std::move(leer)});
    return c;
}

QWidget* VistaCarpetasVDJ::caja(const QString& titulo, const std::function<void()>& todos,
                                const std::function<void()>& ninguno, QWidget* contenido)
{
    auto* marco = new QFrame(m_izquierda);
    marco->setObjectName(QStringLiteral("caja"));
    // The selector by object name keeps the background on the frame itself; without it the style
    // would also reach the widgets inside.
    marco->setStyleSheet(QStringLiteral("#caja { background: rgba(255,255,255,10); border-radius: 10px; }"));
    auto* v = new QVBoxLayout(marco);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(8);
    auto* cabeza = new QHBoxLayout();
    cabeza->addWidget(texto(titulo, marco, 14, QFont::Bold));
    cabeza->addStretch(1);
    if (todos) {
        QPushButton* b = pequeno(L("Todos"), marco);
        connect(b, &QPushButton::clicked, this, todos);
        cabeza->addWidget(b);
    }
    QPushButton* n = pequeno(L("Ninguno"), marco);
    connect(n, &QPushButton::clicked, this, ninguno);
    cabeza->addWidget(n);
    v->addLayout(cabeza);
    contenido->setParent(marco);
    v->addWidget(contenido);
    return marco;
}

void VistaCarpetasVDJ::construir()
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto* arriba = new QHBoxLayout();
    arriba->setSpacing(0);
    columna->addLayout(arriba, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Made before the boxes, since caja and most of the widgets below take it as their parent.
    m_izquierda = new QWidget(m_scroll);
    auto* izq = new QVBoxLayout(m_izquierda);
    izq->setContentsMargins(18, 18, 18, 18);
    izq->setSpacing(16);
    m_scroll->setWidget(m_izquierda);
    arriba->addWidget(m_scroll, 1);

    // Header.
    auto* cabeza = new QVBoxLayout();
    cabeza->setSpacing(4);
    cabeza->addWidget(texto(L("Qué ver en VirtualDJ"), m_izquierda, 20, QFont::Black));
    QLabel* explica = texto(L("Solo lo que prendas aquí sale en la fuente «Vireluna» del navegador de VirtualDJ. Lo demás sigue en esta app."),
                            m_izquierda, 13, QFont::Normal, true);
    explica->setWordWrap(true);
    cabeza->addWidget(explica);
    // Starts empty; verAvisoVersion fills it and shows or hides it.
    m_avisoVersion = texto(QString(), m_izquierda, 12.5, QFont::DemiBold);
    m_avisoVersion->setObjectName(QStringLiteral("avisoVersion"));
    m_avisoVersion->setStyleSheet(QStringLiteral("color: orange; margin-top: 4px;"));
    m_avisoVersion->setWordWrap(true);
    cabeza->addWidget(m_avisoVersion);
    izq->addLayout(cabeza);

    // Quick choices.
    auto* rapidas = new QHBoxLayout();
    rapidas->setSpacing(8);
    QPushButton* todoB = new QPushButton(L("Todo"), m_izquierda);
    QPushButton* nadaB = new QPushButton(L("Nada"), m_izquierda);
    QPushButton* defectoB = new QPushButton(L("Lo nuevo y mis géneros"), m_izquierda);
    defectoB->setToolTip(L("Lo que sale por defecto a un DJ nuevo"));
    for (QPushButton* b : {todoB, nadaB, defectoB}) {
        b->setAutoDefault(false);
        rapidas->addWidget(b);
    }
    rapidas->addStretch(1);
    connect(todoB, &QPushButton::clicked, this, &VistaCarpetasVDJ::ponerTodo);
    connect(nadaB, &QPushButton::clicked, this, &VistaCarpetasVDJ::ponerNada);
    connect(defectoB, &QPushButton::clicked, this, &VistaCarpetasVDJ::ponerPorDefecto);
    izq->addLayout(rapidas);

    // The groups.
    const QList<GrupoCarpetasVDJ> grupos = gruposVDJ();
    for (int i = 0; i < grupos.size(); ++i) {
        auto* contenido = new QWidget(m_izquierda);
        auto* rejilla = new QGridLayout(contenido);
        rejilla->setContentsMargins(0, 0, 0, 0);
        rejilla->setVerticalSpacing(6);
        const int cols = 2;
        int k = 0;
        for (const auto& [clave, titulo] : grupos.at(i).items) {
            // The lambdas outlive this loop and its list of groups, so they hold a copy of the
            // key.
            const QString c = clave;
            rejilla->addWidget(casilla(titulo, std::nullopt, [this, c] { return interruptor(c); },
                                       [this, c](bool on) { setInterruptor(c, on); }, contenido),
                               k / cols, k % cols);
            ++k;
        }
        // Only the index is kept. grupo asks gruposVDJ() again, which gives the same order on each
        // call.
        izq->addWidget(caja(grupos.at(i).titulo, [this, i] { grupo(i, true); }, [this, i] { grupo(i, false); }, contenido));
    }

    // Genres.
    auto* generos = new QWidget(m_izquierda);
    auto* gv = new QVBoxLayout(generos);
    gv->setContentsMargins(0, 0, 0, 0);
    // Sits outside m_generosCuerpo, so it stays visible when that area is hidden and survives its
    // rebuilds.
    gv->addWidget(casilla(L("Enseñar géneros"), std::nullopt, [this] { return interruptor(QStringLiteral("generos")); },
                          [this](bool on) { setInterruptor(QStringLiteral("generos"), on); }, generos));
    m_generosCuerpo = new QWidget(generos);
    gv->addWidget(m_generosCuerpo);
    izq->addWidget(caja(L("Géneros"), [this] { generosTodos(false); }, [this] { generosNinguno(false); }, generos));

    m_videoCuerpo = new QWidget(m_izquierda);
    // Kept as a member so that sincronizar can hide the whole box, title included, while the
    // "videos" folder is off.
    m_video = caja(L("Géneros de video"), [this] { generosTodos(true); }, [this] { generosNinguno(true); }, m_videoCuerpo);
    izq->addWidget(m_video);

    // Stores.
    auto* tiendas = new QWidget(m_izquierda);
    auto* tv = new QVBoxLayout(tiendas);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->setSpacing(6);
    tv->addWidget(texto(L("Cada tienda que escojas sale como su propia carpeta, con lo más nuevo primero."), tiendas, 10,
                        QFont::Normal, true));
    auto* filaT = new QHBoxLayout();
    auto* segmentos = new QWidget(tiendas);
    segmentos->setFixedWidth(200);
    auto* sh = new QHBoxLayout(segmentos);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->setSpacing(0);
    for (const auto& [valor, nombre] : {std::pair{QStringLiteral("latino"), L("Latino")}, std::pair{QStringLiteral("mundial"), L("Mundial")}}) {
        auto* b = new QPushButton(nombre, segmentos);
        b->setCheckable(true);
        b->setAutoDefault(false);
        // The section key travels as a property because the visible text is translated.
        b->setProperty("valor", valor);
        b->setChecked(valor == m_secTienda);
        const QString v = valor;
        connect(b, &QPushButton::clicked, this, [this, v] { setSecTienda(v); });
        m_secciones << b;
        sh->addWidget(b, 1);
    }
    filaT->addWidget(segmentos);
    m_buscar = new QLineEdit(tiendas);
    m_buscar->setPlaceholderText(L("Buscar tienda"));
    m_buscar->setMaximumWidth(220);
    connect(m_buscar, &QLineEdit::textChanged, this, &VistaCarpetasVDJ::setBuscaTienda);
    filaT->addWidget(m_buscar);
    m_escogidas = texto(QString(), tiendas, 10, QFont::Normal, true);
    filaT->addWidget(m_escogidas);
    filaT->addStretch(1);
    tv->addLayout(filaT);
    m_tiendasCuerpo = new QWidget(tiendas);
    tv->addWidget(m_tiendasCuerpo);
    izq->addWidget(caja(L("Por tienda"), {}, [this] { tiendasNinguna(); }, tiendas));
    izq->addStretch(1);

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::VLine);
    arriba->addWidget(linea);

    // The preview.
    auto* derecha = new QWidget(this);
    derecha->setObjectName(QStringLiteral("previa"));
    derecha->setAttribute(Qt::WA_StyledBackground);
    derecha->setStyleSheet(QStringLiteral("#previa { background: rgba(0,0,0,46); }"));
    derecha->setFixedWidth(300);
    auto* dv = new QVBoxLayout(derecha);
    dv->setContentsMargins(0, 0, 0, 0);
    dv->setSpacing(0);
    auto* dcabeza = new QVBoxLayout();
    dcabeza->setContentsMargins(12, 12, 12, 12);
    dcabeza->setSpacing(2);
    dcabeza->addWidget(texto(L("Así se ve en VirtualDJ"), derecha, 13, QFont::Bold));
    m_cuenta = texto(QString(), derecha, 10, QFont::Normal, true);
    dcabeza->addWidget(m_cuenta);
    dv->addLayout(dcabeza);
    auto* dl = new QFrame(derecha);
    dl->setFrameShape(QFrame::HLine);
    dv->addWidget(dl);
    auto* pscroll = new QScrollArea(derecha);
    pscroll->setWidgetResizable(true);
    pscroll->setFrameShape(QFrame::NoFrame);
    pscroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // m_previaFilas is kept apart from the other layouts because construirPrevia empties and fills
    // it on each refresh.
    m_previa = new QWidget(pscroll);
    m_previaFilas = new QVBoxLayout(m_previa);
    m_previaFilas->setContentsMargins(12, 0, 12, 12);
    m_previaFilas->setSpacing(0);
    pscroll->setWidget(m_previa);
    dv->addWidget(pscroll, 1);
    arriba->addWidget(derecha);

    auto* hl = new QFrame(this);
    hl->setFrameShape(QFrame::HLine);
    columna->addWidget(hl);

    // The footer.
    auto* pie = new QHBoxLayout();
    pie->setContentsMargins(18, 12, 18, 12);
    pie->setSpacing(10);
    m_comoSiempre = new QPushButton(L("Como siempre (todo)"), this);
    m_comoSiempre->setAutoDefault(false);
    m_comoSiempre->setToolTip(L("Borra lo escogido: el plugin vuelve a enseñar todas las carpetas"));
    connect(m_comoSiempre, &QPushButton::clicked, this, &VistaCarpetasVDJ::comoSiempre);
    pie->addWidget(m_comoSiempre);
    pie->addStretch(1);
    m_aviso = texto(aviso(), this, 10, QFont::Normal, true);
    m_aviso->setWordWrap(true);
    m_aviso->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_aviso->setMaximumWidth(360);
    pie->addWidget(m_aviso);
    m_cancelar = new QPushButton(L("Cancelar"), this);
    m_cancelar->setAutoDefault(false);
    connect(m_cancelar, &QPushButton::clicked, this, [this] {
        if (m_cerrar)
            m_cerrar();
    });
    pie->addWidget(m_cancelar);
    m_guardar = new QPushButton(L("Guardar"), this);
    m_guardar->setAutoDefault(false);
    m_guardar->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; padding: 5px 16px; }"
                                            "QPushButton:disabled { background: rgba(128,128,128,90); color: rgba(255,255,255,120); }")
                                 .arg(colores::pool().name()));
    connect(m_guardar, &QPushButton::clicked, this, &VistaCarpetasVDJ::guardar);
    pie->addWidget(m_guardar);
    columna->addLayout(pie);

    // These come last because they need the three body widgets, the scroll area for the number of
    // columns and, for sincronizar, the labels and buttons of the preview and the footer.
    construirGeneros();
    construirVideo();
    construirTiendas();
    sincronizar();
}

// Runs for a new tree, for a change in loading and when cambiar sees the switch or the flag flip.
// With the switch off it leaves the area empty and hidden, which is why turning it on again needs
// a rebuild and not just a refresh.
void VistaCarpetasVDJ::construirGeneros()
{
    vaciar(m_generosCuerpo);
    auto* v = new QVBoxLayout(m_generosCuerpo);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    m_generosCuerpo->setVisible(m_b.ve(QStringLiteral("generos")));
    if (!m_b.ve(QStringLiteral("generos")))
        return;
    if (m_m.arbol().isEmpty())
        v->addWidget(texto(m_m.cargando() ? L("Cargando los géneros…") : L("No pude traer los géneros. Revisa el internet."),
                           m_generosCuerpo, 13, QFont::Normal, true));
    seccionesGeneros(m_generosCuerpo, v, false);
    // The note is tied to the flag and not to what is ticked, so it has to go as soon as one genre
    // is turned off; that is the flip cambiar looks for.
    if (m_b.generos.todos)
        v->addWidget(texto(L("Con «Todos», los géneros que entren al pool también salen."), m_generosCuerpo, 10,
                           QFont::Normal, true));
}

void VistaCarpetasVDJ::construirVideo()
{
    vaciar(m_videoCuerpo);
    auto* v = new QVBoxLayout(m_videoCuerpo);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    // The same sections as for audio, but each read and write goes to generos_video.
    seccionesGeneros(m_videoCuerpo, v, true);
}

void VistaCarpetasVDJ::seccionesGeneros(QWidget* cuerpo, QVBoxLayout* v, bool video)
{
    const int cols = columnas(170);
    for (const SeccionGenerosVDJ& s : m_m.secciones(video)) {
        auto* fila = new QHBoxLayout();
        fila->addWidget(texto(s.titulo, cuerpo, 12, QFont::DemiBold, true));
        QPushButton* todos = pequeno(L("Todos"), cuerpo);
        QPushButton* ninguno = pequeno(L("Ninguno"), cuerpo);
        // The section is captured by value, because the list being looped over ends with this
        // method while the buttons live on.
        connect(todos, &QPushButton::clicked, this, [this, s, video] { seccion(s, video, true); });
        connect(ninguno, &QPushButton::clicked, this, [this, s, video] { seccion(s, video, false); });
        fila->addWidget(todos);
        fila->addWidget(ninguno);
        fila->addStretch(1);
        v->addLayout(fila);
        auto* rejilla = new QGridLayout();
        rejilla->setVerticalSpacing(3);
        for (int i = 0; i < s.generos.size(); ++i) {
            const CarpetaArbol g = s.generos.at(i);
            // The boxes fill row by row: with 3 columns, the fifth genre, i = 4, goes to row 1,
            // column 1. Each lambda keeps just the id and looks the state up in m_b when asked.
            rejilla->addWidget(casilla(textoPlano::menu(g.nombre), g.n, [this, id = g.id, video] { return genero(id, video); },
                                       [this, id = g.id, video](bool on) { setGenero(id, video, on); }, cuerpo),
                               i / cols, i % cols);
        }
        v->addLayout(rejilla);
    }
}

// Runs when the stores arrive and when the section or the search changes. The picks live in m_b
// and not in the checkboxes, so a store that is filtered out stays picked and shows as ticked when
// it comes back.
void VistaCarpetasVDJ::construirTiendas()
{
    vaciar(m_tiendasCuerpo);
    auto* v = new QVBoxLayout(m_tiendasCuerpo);
    v->setContentsMargins(0, 0, 0, 0);
    if (m_m.tiendas().isEmpty())
        v->addWidget(texto(L("Cargando las tiendas…"), m_tiendasCuerpo, 13, QFont::Normal, true));
    auto* rejilla = new QGridLayout();
    rejilla->setVerticalSpacing(4);
    const int cols = columnas(230);
    const QList<GrupoExplorar> lista = tiendasVisibles();
    for (int i = 0; i < lista.size(); ++i) {
        // The lambdas keep a whole copy, because setTienda also stores the name next to the id.
        const GrupoExplorar t = lista.at(i);
        rejilla->addWidget(casilla(textoPlano::menu(t.nombre), t.cuantos, [this, t] { return tienda(t); },
                                   [this, t](bool on) { setTienda(t, on); }, m_tiendasCuerpo),
                           i / cols, i % cols);
    }
    v->addLayout(rejilla);
}

void VistaCarpetasVDJ::construirPrevia()
{
    // takeAt hands the item over to the caller, so it is deleted here apart from its widget. The
    // stretch added at the end is taken out too, or one more would pile up on each refresh.
    while (QLayoutItem* item = m_previaFilas->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    // Builds one line of the preview. A null `simbolo` leaves out the icon. `alto` is the space
    // above and below, rounded to whole pixels: 2.5 becomes 3. Text under 12 points gets the
    // larger icon, 10 against 9.
    const auto fila = [this](const char* simbolo, const QString& t, int sangria, qreal puntos, QFont::Weight peso,
                             std::optional<QColor> color, bool secundario, qreal alto) {
        auto* w = new QWidget(m_previa);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(sangria, qRound(alto), 0, qRound(alto));
        h->setSpacing(6);
        if (simbolo)
            h->addWidget(iconos::etiqueta(simbolo, letras::pixeles(puntos < 12 ? 10 : 9), palette().color(QPalette::PlaceholderText), w));
        QLabel* l = texto(t, w, puntos, peso, secundario);
        if (color)
            l->setStyleSheet(QStringLiteral("color: %1;").arg(color->name()));
        h->addWidget(l);
        h->addStretch(1);
        m_previaFilas->addWidget(w);
    };
    fila("chevron.down", QStringLiteral("Vireluna"), 0, 12, QFont::DemiBold, std::nullopt, false, 4);
    const QList<CarpetaArbol> e = entradas();
    // Before the choice has loaded, an empty list means nothing yet, so the hint waits for
    // m_listo.
    if (m_listo && e.isEmpty())
        fila(nullptr, L("Escoge qué ver en la app Vireluna (Ajustes → VirtualDJ)"), 16, 11.5, QFont::Normal, std::nullopt, true, 2.5);
    for (const CarpetaArbol& c : e) {
        // Separators are tested first, so they get neither an icon nor a count. Folders added by
        // this program are coloured and have no count; the others show it, as in "Salsa (120)".
        if (esSeparador(c))
            fila(nullptr, c.nombre, 16, 10.5, QFont::DemiBold, std::nullopt, true, 2.5);
        else if (c.extra)
            fila("folder", c.nombre, 16, 11.5, QFont::Normal, colores::pool(), false, 2.5);
        else
            fila("folder", c.nombre + QStringLiteral(" (") + QString::number(c.n) + u')', 16, 11.5, QFont::Normal,
                 std::nullopt, false, 2.5);
    }
    m_previaFilas->addStretch(1);
}

void VistaCarpetasVDJ::sincronizar()
{
    // Rebuilds destroy checkboxes whose pairs are still listed here. Their pointers read as null
    // by then and must go before the loop, which uses each one without checking.
    std::erase_if(m_enlaces, [](const Enlace& e) { return e.casilla.isNull(); });
    for (const Enlace& e : m_enlaces) {
        // A refresh is not an edit, so the box sends no signal while it takes its state from the
        // working copy.
        const QSignalBlocker bloqueo(e.casilla);
        e.casilla->setChecked(e.leer());
    }
    m_video->setVisible(m_b.ve(QStringLiteral("videos")));
    m_escogidas->setText(textoEscogidas());
    verAvisoVersion();
    m_cuenta->setText(lineaCuenta());
    m_guardar->setText(m_guardando ? L("Guardando…") : L("Guardar"));
    // Enabled under the same two conditions that guardar checks, so the button and the Enter key
    // agree.
    m_guardar->setEnabled(m_listo && !m_guardando);
    m_aviso->setText(aviso());
    construirPrevia();
}

void VistaCarpetasVDJ::verAvisoVersion()
{
    const std::optional<QString> version = avisoVersion();
    // Hidden when there is nothing to say, so that an empty label takes no room in the header.
    m_avisoVersion->setVisible(version.has_value());
    m_avisoVersion->setText(version.value_or(QString()));
}

// --- The window ----------------------------------------------------------------------------------------

namespace VentanaCarpetasVDJ {

// Null when no window is open, also after one has been closed, since closing destroys it.
QWidget* ventana()
{
    return laVentana().data();
}

void abrir()
{
    abrir(CarpetasVDJ::shared(), PuenteVDJ::shared());
}

void abrir(CarpetasVDJ& m, PuenteVDJ& p)
{
    // There is one window at most. If it is already open it comes to the front with its edits
    // intact, and `m` and `p` are not used.
    if (QWidget* v = laVentana()) {
        v->show();
        v->raise();
        v->activateWindow();
        return;
    }
    auto* v = new QWidget(nullptr, Qt::Window);
    // Closing deletes the window and the view inside it, which also clears the pointer in
    // laVentana().
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->setWindowTitle(L("Qué ver en VirtualDJ"));
    // On top only when it opens over the companion; it stays as it opened.
    if (EstadoVecinos::shared().compa())
        v->setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* capa = new QVBoxLayout(v);
    capa->setContentsMargins(0, 0, 0, 0);
    // The closer is kept inside the view and may be called when the window is already going away,
    // so it holds a guarded pointer and not a plain one.
    QPointer<QWidget> guia(v);
    capa->addWidget(new VistaCarpetasVDJ([guia] {
        if (guia)
            guia->close();
    }, m, p, v));
    v->setMinimumSize(760, 520);
    v->resize(900, 640);
    // Needs the size set just above. On a free area of 1920 by 1040 from the origin, the centres
    // are (959, 519) and (449, 319), so the window goes to (510, 200). With no screen it stays
    // where the system puts it.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        v->move(pantalla->availableGeometry().center() - v->rect().center());
    laVentana() = v;
    v->show();
    v->raise();
    v->activateWindow();
}

} // namespace VentanaCarpetasVDJ
