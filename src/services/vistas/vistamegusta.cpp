/*
 * Shows the likes as a list that can be searched, ordered, played, queued or added to a playlist,
 * and turns dropped tracks into likes. The search text, the stored order and the store's change
 * signal all lead to actualizar(), which gets the filtered list from the cache and sets the count,
 * buttons, rows and empty state from it. The actions ask for that same list at the moment they are
 * used. Drags reach the list through an event filter on its viewport, and a small class at the end
 * does the same work for the sidebar's row.
 */
#include "services/vistas/vistamegusta.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "catalogue/descargas.h"
#include "player/reproductor.h"
#include "playlists/misplaylists.h"
#include "playlists/soltar.h"
#include "playlists/vistas/dialogosplaylist.h"
#include "records/origensonido.h"
#include "services/megusta.h"
#include "tracks/listatemas.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/vistas/botontodocola.h"
#include "ui/textomenu.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A plain-text label in its own font at the given size. Plain text keeps any markup characters in
// what it shows as they are.
QLabel* etiquetaMeGusta(QWidget* padre, qreal puntos, QFont::Weight peso = QFont::Normal)
{
    auto* l = new QLabel(padre);
    l->setTextFormat(Qt::PlainText);
    l->setFont(letras::conPuntos(l->font(), puntos, peso));
    return l;
}

// A label draws its text in the WindowText role, so the placeholder colour is copied into that
// role of its own palette.
void enSecundario(QLabel* l)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::PlaceholderText));
    l->setPalette(pal);
}

} // namespace

// --- The empty state ------------------------------------------------------------------------------

VaciaMeGusta::VaciaMeGusta(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("vaciaMeGusta"));
    // It hides the list's own empty state beneath it.
    setAutoFillBackground(true);
    // Base is also what paintEvent() fills with, so the cover is opaque in the list's own kind of
    // ground.
    setBackgroundRole(QPalette::Base);
    // Drops reach the screen through the list's viewport filter.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* v = new QVBoxLayout(this);
    v->setSpacing(8);
    v->addStretch(1);
    QColor rojo = colores::zenobra();
    rojo.setAlphaF(0.7f);
    v->addWidget(iconos::etiqueta("heart", letras::pixeles(34), rojo, this), 0, Qt::AlignHCenter);
    m_titulo = etiquetaMeGusta(this, 15, QFont::Bold);
    v->addWidget(m_titulo, 0, Qt::AlignHCenter);
    m_pista = etiquetaMeGusta(this, 12);
    m_pista->setText(L("Dale ♡ a cualquier canción (o pulsa L), o suéltala aquí. Darle me gusta no baja nada."));
    m_pista->setWordWrap(true);
    m_pista->setAlignment(Qt::AlignHCenter);
    m_pista->setMaximumWidth(420);
    m_pista->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    enSecundario(m_pista);
    // As wide as it may be, up to 420, and centred.
    auto* centro = new QHBoxLayout;
    centro->addStretch(1);
    // The hint outweighs the side stretches 100 to 1 until it reaches its maximum of 420; what is
    // left is then split evenly. Of 620 pixels, the hint takes 420 and each side gets about 100.
    centro->addWidget(m_pista, 100);
    centro->addStretch(1);
    v->addLayout(centro);
    v->addStretch(1);
    // Gives the title its first text; the screen corrects it in actualizar().
    setSinNada(true);
}

// Tells the two empty cases apart: no likes at all, which also shows the hint on how to add one,
// and likes that the search leaves out, where the hint would not help.
void VaciaMeGusta::setSinNada(bool sinNada)
{
    m_titulo->setText(sinNada ? L("Todavía no te gusta nada") : L("Nada con ese filtro"));
    m_pista->setVisible(sinNada);
}

QString VaciaMeGusta::titulo() const
{
    return m_titulo->text();
}

bool VaciaMeGusta::muestraPista() const
{
    // isHidden() reads the hint's own flag. isVisible() would also be false while the screen
    // itself is not shown.
    return !m_pista->isHidden();
}

void VaciaMeGusta::setEncima(bool encima)
{
    // Drag moves come in a stream and each one sets this again; only a real change repaints.
    if (m_encima == encima)
        return;
    m_encima = encima;
    update();
}

void VaciaMeGusta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The ground is filled on every paint, so the outline disappears as soon as m_encima is false.
    p.fillRect(rect(), palette().color(QPalette::Base));
    if (!m_encima)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    QColor rojo = colores::zenobra();
    rojo.setAlphaF(0.8f);
    QPen pluma(rojo, 2);
    pluma.setDashPattern({3, 3});  // dashes and gaps of 6 points at a 2-point line
    pluma.setMiterLimit(10);
    p.setPen(pluma);
    // The 2-point line is centred on its path and reaches 1 beyond it, so an inset of 2 keeps it
    // whole within the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 12, 12);
}

// --- The screen -----------------------------------------------------------------------------------

VistaMeGusta::VistaMeGusta(MeGusta& mg, Preferencias& pref, const ModelosPlaylists& m, QWidget* parent)
    : QWidget(parent), m_mg(mg), m_pref(pref), m_m(m)
{
    setObjectName(QStringLiteral("vistaMeGusta"));
    // The default uses the global random generator. The field is public and may be replaced or
    // emptied; tocar() checks for an empty one.
    barajar = [](QList<Tema>& l) { std::shuffle(l.begin(), l.end(), *QRandomGenerator::global()); };

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* cabecera = new QWidget(this);
    auto* c = new QVBoxLayout(cabecera);
    c->setContentsMargins(22, 14, 22, 10);
    c->setSpacing(10);

    auto* encabezado = new QVBoxLayout;
    encabezado->setSpacing(6);
    QLabel* kicker = etiquetaMeGusta(cabecera, 11, QFont::ExtraBold);
    kicker->setText(L("ME GUSTA"));
    QFont fk = kicker->font();
    fk.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    kicker->setFont(fk);
    QPalette pk = kicker->palette();
    pk.setColor(QPalette::WindowText, colores::zenobra());
    kicker->setPalette(pk);
    encabezado->addWidget(kicker);
    auto* linea = new QHBoxLayout;
    linea->setSpacing(8);
    QLabel* nombre = etiquetaMeGusta(cabecera, 30, QFont::Black);
    nombre->setText(L("Me gusta"));
    // Both labels align on the baseline, so the small count stands on the same line as the
    // 30-point name.
    linea->addWidget(nombre, 0, Qt::AlignBaseline);
    m_cuenta = etiquetaMeGusta(cabecera, 12.5);
    m_cuenta->setObjectName(QStringLiteral("cuentaMeGusta"));
    enSecundario(m_cuenta);
    linea->addWidget(m_cuenta, 0, Qt::AlignBaseline);
    linea->addStretch(1);
    encabezado->addLayout(linea);
    c->addLayout(encabezado);

    auto* barra = new QHBoxLayout;
    barra->setSpacing(10);
    m_tocar = new QPushButton(iconos::icono("play.fill", Qt::black), L("Tocar"), cabecera);
    m_tocar->setObjectName(QStringLiteral("botonTocar"));
    colores::destacar(*m_tocar, colores::pool());
    connect(m_tocar, &QPushButton::clicked, this, [this] { tocar(false); });
    barra->addWidget(m_tocar);
    m_aleatorio = new QPushButton(iconos::icono("shuffle"), L("Aleatorio"), cabecera);
    m_aleatorio->setObjectName(QStringLiteral("botonAleatorio"));
    connect(m_aleatorio, &QPushButton::clicked, this, [this] { tocar(true); });
    barra->addWidget(m_aleatorio);
    // Without a bridge there is no queue button and m_cola stays null, which actualizar() allows
    // for.
    if (m_m.puente) {
        m_cola = new BotonTodoCola(
            0, true,
            [this] {
                // The list is asked for at the click, so what is queued is what the search and
                // order show then. The queue may be missing even where the bridge is not.
                if (m_m.cola)
                    m_m.cola->anadirTodos(lista(), L("Me gusta"), 0, std::nullopt);
            },
            *m_m.puente, cabecera);
        barra->addWidget(m_cola);
    }
    m_playlist = new QToolButton(cabecera);
    m_playlist->setObjectName(QStringLiteral("botonPlaylistMeGusta"));
    m_playlist->setText(L("Añadir todo a una playlist…"));
    m_playlist->setIcon(iconos::icono("text.badge.plus"));
    m_playlist->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_playlist->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_playlist);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // The menu is filled anew at each opening, so it has the present playlists and tracks.
        // clear() deletes the actions of the last opening, and with them the lists they captured.
        menu->clear();
        llenarMenuPlaylists(*menu);
    });
    m_playlist->setMenu(menu);
    barra->addWidget(m_playlist);
    barra->addStretch(1);

    auto* campo = new QWidget(cabecera);
    campo->setObjectName(QStringLiteral("campoBuscarMeGusta"));
    campo->setMaximumWidth(240);
    campo->setAutoFillBackground(false);
    auto* h = new QHBoxLayout(campo);
    h->setContentsMargins(8, 5, 8, 5);
    h->setSpacing(6);
    h->addWidget(iconos::etiqueta("magnifyingglass", letras::pixeles(12), colores::secundario(campo), campo));
    m_buscar = new QLineEdit(campo);
    m_buscar->setFrame(false);
    m_buscar->setPlaceholderText(L("Buscar en Me gusta"));
    QPalette pb = m_buscar->palette();
    // A transparent Base lets the rounded ground that eventFilter() paints on the parent show
    // through the field.
    pb.setColor(QPalette::Base, Qt::transparent);
    m_buscar->setPalette(pb);
    h->addWidget(m_buscar, 1);
    m_limpiar = new QToolButton(campo);
    m_limpiar->setAutoRaise(true);
    m_limpiar->setIcon(iconos::icono("xmark.circle.fill", colores::secundario(campo)));
    m_limpiar->setVisible(false);
    connect(m_limpiar, &QToolButton::clicked, m_buscar, &QLineEdit::clear);
    h->addWidget(m_limpiar);
    campo->installEventFilter(this);
    campo->setMinimumWidth(150);
    barra->addWidget(campo, 3);

    m_orden = new QComboBox(cabecera);
    m_orden->setObjectName(QStringLiteral("ordenMeGusta"));
    m_orden->setToolTip(L("Orden"));
    m_orden->addItem(L("Más recientes"), QString::fromLatin1(listaMeGusta::kFecha));
    m_orden->addItem(L("Artista"), QString::fromLatin1(listaMeGusta::kArtista));
    m_orden->addItem(L("Título"), QString::fromLatin1(listaMeGusta::kTitulo));
    m_orden->setFixedWidth(190);
    const int i = m_orden->findData(m_pref.valor(claves::meGustaOrden));
    // An unknown stored order gives -1 and falls back to the first entry. This runs before the
    // signal is connected, so building the screen never writes the preference.
    m_orden->setCurrentIndex(i < 0 ? 0 : i);
    barra->addWidget(m_orden);
    c->addLayout(barra);
    v->addWidget(cabecera);

    m_lista = new ListaTemas({}, this, m_m.fila);
    m_lista->setObjectName(QStringLiteral("listaMeGusta"));
    v->addWidget(m_lista, 1);
    // Over the whole list, its own empty state included.
    m_vacia = new VaciaMeGusta(this);
    // The cover is in no layout. Watching the list's moves and resizes is what keeps it in place
    // over the rows.
    m_lista->installEventFilter(this);
    m_lista->viewport()->setAcceptDrops(true);
    // Drag events go to the viewport and not to the list itself, so it needs both the drop flag
    // and the filter.
    m_lista->viewport()->installEventFilter(this);

    connect(m_buscar, &QLineEdit::textChanged, this, [this](const QString& q) {
        m_limpiar->setVisible(!q.isEmpty());
        actualizar();
    });
    connect(m_orden, &QComboBox::currentIndexChanged, this, [this] {
        m_pref.fijar(claves::meGustaOrden, m_orden->currentData().toString());
        actualizar();
    });
    // The order picked in another likes screen.
    connect(&m_pref.cambios(claves::meGustaOrden), &CambioPreferencia::cambio, this, [this] {
        const int j = m_orden->findData(m_pref.valor(claves::meGustaOrden));
        // Without the blocker, moving the selector would run its handler and write the preference
        // back from here; an unknown value would be overwritten with the first entry. As the
        // handler stays silent, actualizar() is called directly.
        QSignalBlocker quieto(m_orden);
        m_orden->setCurrentIndex(j < 0 ? 0 : j);
        actualizar();
    });
    connect(&m_mg, &MeGusta::itemsChanged, this, &VistaMeGusta::actualizar);
    // Comes last because it touches the buttons, the rows and the cover, which must all exist by
    // now.
    actualizar();
}

QString VistaMeGusta::orden() const
{
    // An unknown stored value is shown as the first entry and sorts by date all the same.
    return m_pref.valor(claves::meGustaOrden);
}

// Gives a reference to the list behind the cache. Callers that reorder it or keep it for later,
// such as tocar() and llenarMenuPlaylists(), take a copy first.
const QList<Tema>& VistaMeGusta::lista()
{
    return m_cache.lista(m_mg, m_buscar->text(), orden());
}

void VistaMeGusta::actualizar()
{
    const QList<Tema>& l = lista();
    // The heading counts the whole store and the queue button only the rows on show: with 40 likes
    // and a search that finds 3, they get 40 and 3.
    m_cuenta->setText(L("%lld canciones · no se bajan solas", m_mg.cuantos()));
    const bool hay = !l.isEmpty();
    m_tocar->setEnabled(hay);
    m_aleatorio->setEnabled(hay);
    m_playlist->setEnabled(hay);
    if (m_cola)
        m_cola->setCuantas(int(l.size()));
    // The rows are set again only when the tracks or their order differ, so a store signal that
    // changes neither leaves the list alone.
    if (m_lista->campos().temas != l)
        m_lista->setTemas(l);
    // The title depends on the store and the cover's visibility on the filtered list. With 40
    // likes and no match, the cover shows and speaks of the filter.
    m_vacia->setSinNada(m_mg.cuantos() == 0);
    m_vacia->setVisible(!hay);
    // Tracks can arrive while a drag is still over the list; this clears the outline so that it is
    // not there when the cover next shows.
    if (hay)
        m_vacia->setEncima(false);
    colocarVacia();
}

void VistaMeGusta::colocarVacia()
{
    m_vacia->setGeometry(m_lista->geometry());
    // The list and the cover are siblings, so the cover has to be raised to lie on top.
    m_vacia->raise();
}

void VistaMeGusta::tocar(bool aleatorio)
{
    // A copy, as shuffling in place would disturb the cached order that the rows show.
    QList<Tema> l = lista();
    if (aleatorio && barajar)
        barajar(l);
    if (l.isEmpty())
        return;
    const Tema primera = l.first();
    // In companion mode only the first track is sent and the rest of the list stays here. If A, B,
    // C is shuffled to C, A, B, then C is loaded. The return holds even without a queue, so the
    // player does not start in its place.
    if (m_m.conectado() && m_m.compa()) {
        if (m_m.cola)
            m_m.cola->cargar(primera, 0);
        return;
    }
    if (m_m.fila.rep)
        m_m.fila.rep->tocar(primera, l, false, false,
                            OrigenSonido{Seccion::de(Seccion::Caso::meGusta), std::nullopt, L("Me gusta")});
}

void VistaMeGusta::llenarMenuPlaylists(QMenu& menu)
{
    // The actions capture this copy, so a choice adds the tracks that were on show when the menu
    // opened, even if the likes change before the click.
    const QList<Tema> l = lista();
    if (m_m.mis) {
        MisPlaylists* mis = m_m.mis;
        for (const MiPlaylist& p : mis->lista()) {
            QAction* a = menu.addAction(textoPlano::menu(p.nombre));
            // Captures the id and not `p`, which refers to an entry of the model's list and may
            // not last until the click.
            connect(a, &QAction::triggered, this, [mis, l, id = p.id] { mis->anadirConNota(l, id); });
        }
        if (!mis->lista().isEmpty())
            menu.addSeparator();
    }
    connect(menu.addAction(L("Nueva playlist…")), &QAction::triggered, this,
            [l, m = m_m] { playlists::nuevaPlaylist(l, false, m); });
}

void VistaMeGusta::soltarAqui(const QMimeData& datos, bool nuestro)
{
    // Reading the tracks out of a drop needs the downloads model; without it the drop likes
    // nothing.
    if (!m_m.dl)
        return;
    // One by one, each with its note: a drop of several ends on the last one's.
    for (const Tema& t : soltar::temas(datos, nuestro, *m_m.dl))
        m_mg.poner({t}, true);
}

// One known format is enough. Only the format names are looked at, not whether the data really
// holds tracks, which keeps it cheap enough for every drag move.
bool VistaMeGusta::acepta(const QMimeData* datos) const
{
    if (!datos)
        return false;
    for (const QString& tipo : soltar::tipos())
        if (datos->hasFormat(tipo))
            return true;
    return false;
}

void VistaMeGusta::setEncima(bool encima)
{
    // Only an empty list shows the outline.
    m_vacia->setEncima(encima && !m_vacia->isHidden());
}

void VistaMeGusta::showEvent(QShowEvent* evento)
{
    // Unlike the announcements screen, this one does not filter spontaneous events, so restoring a
    // minimised window asks for a sync too.
    QWidget::showEvent(evento);
    // The store keeps to one pass: a running one only makes one more exchange.
    m_mg.sincronizar();
}

bool VistaMeGusta::eventFilter(QObject* objeto, QEvent* evento)
{
    // Placing the cover does not consume the event: it goes on to the list as usual.
    if (objeto == m_lista && (evento->type() == QEvent::Resize || evento->type() == QEvent::Move))
        colocarVacia();
    // The search box is a plain widget with no paint code of its own, so its ground is drawn here.
    // It is found by its object name; renaming it there alone would lose the ground.
    if (objeto->objectName() == QLatin1String("campoBuscarMeGusta") && evento->type() == QEvent::Paint) {
        auto* w = static_cast<QWidget*>(objeto);
        QPainter p(w);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fondo = colores::secundario(w);
        fondo.setAlphaF(0.12f);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(w->rect()), 7, 7);
        p.fillPath(forma, fondo);
        return false;
    }
    if (objeto == m_lista->viewport()) {
        switch (evento->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto* e = static_cast<QDragMoveEvent*>(evento);
            if (!acepta(e->mimeData())) {
                e->ignore();
                // Returning true keeps the event from the list's own drag handling, which could
                // otherwise change the answer given here.
                return true;
            }
            setEncima(true);
            e->acceptProposedAction();
            return true;
        }
        case QEvent::DragLeave:
            setEncima(false);
            return true;
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(evento);
            // Qt sends no DragLeave after a drop, so the outline is cleared here, before either
            // way out.
            setEncima(false);
            if (!acepta(e->mimeData())) {
                e->ignore();
                return true;
            }
            // Taken at once; its tracks are read after.
            e->acceptProposedAction();
            // source() is null for a drag from another program, so a non-null one marks the drag
            // as ours. The data belongs to the event and has to be read before this returns.
            soltarAqui(*e->mimeData(), e->source() != nullptr);
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// --- The main window's side ------------------------------------------------------------------------

void MeGustaDeVentana::arrancarMeGusta()
{
    m_mg.arrancar();
}

// The same formats that acepta() tests, so the sidebar's row and the list take the same kinds of
// drop.
QStringList MeGustaDeVentana::tiposSoltar() const
{
    return soltar::tipos();
}

// The sidebar's counterpart of soltarAqui(). With no event to ask for a source, a drag counts as
// ours only if there is a last dragged track and its key is still being dragged; with none, the
// test stops before using it.
bool MeGustaDeVentana::soltarEnMeGusta(const QMimeData& datos)
{
    // The sidebar's model sees no drop event: a drag of ours still runs while its data lives.
    const bool nuestro = m_dl.ultimoArrastrado() && m_dl.arrastrando(m_dl.ultimoArrastrado()->clave());
    for (const Tema& t : soltar::temas(datos, nuestro, m_dl))
        m_mg.poner({t}, true);
    // Accepted whatever it carried, as the drop is taken before its tracks are read.
    return true;
}
