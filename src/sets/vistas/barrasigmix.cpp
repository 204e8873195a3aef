/*
 * Builds the sidebar and keeps it in step with the shared models: a button for a new set, a row
 * for each set, and rows for the library and companion mode. Clicks ask the navigation or the
 * store for a change, and the rows follow when the model's signal comes back to BarraSigmix. A
 * FilaSetBarra works on its own copy of the set, so a change in the list replaces the rows instead
 * of updating them. Work that ends later, such as a prompt or a drop waiting for the library,
 * therefore carries copies and does not rely on the row.
 */
#include "sets/vistas/barrasigmix.h"

#include "app/avisos.h"
#include "app/comandos.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "catalogue/descargas.h"
#include "playlists/soltar.h"
#include "sets/escritorvdj.h"
#include "sets/missets.h"
#include "sets/vistas/botonsigmix.h"
#include "sets/vistas/dialogossets.h"
#include "sets/vistas/medidorsigmix.h"
#include "sets/vistas/piesigmix.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/mivirtualdj.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kLadosBarra = 10;
constexpr int kArribaAbajoBarra = 7;
constexpr int kHuecoBarra = 9;
constexpr int kCajaIcono = 18;
constexpr qreal kRadio = 8;
} // namespace

// --- ItemBarraSigmix ------------------------------------------------------------------------------

ItemBarraSigmix::ItemBarraSigmix(const char* icono, const QString& texto, bool activo,
                                 const std::optional<QString>& extra, const QColor& colorExtra, QWidget* parent)
    : QAbstractButton(parent), m_icono(icono), m_texto(texto), m_activo(activo), m_extra(extra),
      m_colorExtra(colorExtra.isValid() ? colorExtra : Sigmix::gris())
{
    // The label is painted from m_texto and not set as the button's text, so assistive tools need
    // it given here.
    setAccessibleName(texto);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ItemBarraSigmix::setActivo(bool v)
{
    if (v == m_activo)
        return;
    m_activo = v;
    // The active row uses a heavier font, which changes the width sizeHint() reports.
    updateGeometry();
    update();
}

void ItemBarraSigmix::setExtra(const std::optional<QString>& extra)
{
    if (extra == m_extra)
        return;
    m_extra = extra;
    // sizeHint() leaves the extra out, so a repaint is enough.
    update();
}

QFont ItemBarraSigmix::letraTexto() const
{
    return letras::conPuntos(font(), 13, m_activo ? QFont::DemiBold : QFont::Normal);
}

QFont ItemBarraSigmix::letraExtra() const
{
    QFont f = letras::conPuntos(font(), 11);
    f.setStyleHint(QFont::Monospace);
    return f;
}

QSize ItemBarraSigmix::sizeHint() const
{
    // The icon is 13 points high as well, so the row takes whichever is taller, text or icon.
    const int alto = std::max(QFontMetrics(letraTexto()).height(), letras::pixeles(13));
    return {kLadosBarra * 2 + kCajaIcono + kHuecoBarra + QFontMetrics(letraTexto()).horizontalAdvance(m_texto),
            alto + kArribaAbajoBarra * 2};
}

QSize ItemBarraSigmix::minimumSizeHint() const
{
    // Only the margins and the icon's box, 2 * 10 + 18 = 38 pixels wide, so a long name can be
    // squeezed into the sidebar and cut when painted instead of forcing its width.
    return {kLadosBarra * 2 + kCajaIcono, sizeHint().height()};
}

QRectF ItemBarraSigmix::caja() const
{
    return QRectF(rect());
}

void ItemBarraSigmix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Being active wins over the mouse being on top; a row with neither stays transparent and
    // skips the fill.
    QColor fondo = Qt::transparent;
    if (m_activo) {
        fondo = Sigmix::verde();
        fondo.setAlphaF(0.14f);
    } else if (m_encima) {
        fondo = QColor(255, 255, 255, 13);
    }
    if (fondo.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(fondo);
        p.drawRoundedRect(caja(), kRadio, kRadio);
    }
    const QRect zona = rect().adjusted(kLadosBarra, kArribaAbajoBarra, -kLadosBarra, -kArribaAbajoBarra);
    const int lado = letras::pixeles(13);
    const QPixmap simbolo =
        iconos::pixmap(m_icono, lado, m_activo ? Sigmix::verde() : Sigmix::gris(), devicePixelRatioF());
    // The icon is centred in a box of fixed width, so the names of the rows start at the same x.
    p.drawPixmap(QPoint(zona.left() + (kCajaIcono - lado) / 2, zona.center().y() - lado / 2 + 1), simbolo);

    // The right-hand limit for the name. The extra is placed first and moves it left by its own
    // width plus 4: an extra 14 pixels wide takes 18 from the name.
    int derecha = zona.right();
    if (m_extra) {
        // fontMetrics() measures with the painter's current font, so the font has to be set before
        // the width is taken.
        p.setFont(letraExtra());
        p.setPen(m_colorExtra);
        const int ancho = p.fontMetrics().horizontalAdvance(*m_extra);
        // QRect counts its right edge as the last pixel inside, so one more pixel of width makes
        // the box end exactly on `derecha`.
        p.drawText(QRect(derecha - ancho, zona.top(), ancho + 1, zona.height()), Qt::AlignRight | Qt::AlignVCenter,
                   *m_extra);
        derecha -= ancho + 4;
    }
    p.setFont(letraTexto());
    p.setPen(palette().color(QPalette::WindowText));
    const QRect texto(zona.left() + kCajaIcono + kHuecoBarra, zona.top(), derecha - zona.left() - kCajaIcono - kHuecoBarra,
                      zona.height());
    // The DJ's own set names are shown as written: plain text, cut with an ellipsis.
    p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_texto, Qt::ElideRight, std::max(0, texto.width())));
}

void ItemBarraSigmix::enterEvent(QEnterEvent* evento)
{
    QAbstractButton::enterEvent(evento);
    m_encima = true;
    update();
}

void ItemBarraSigmix::leaveEvent(QEvent* evento)
{
    QAbstractButton::leaveEvent(evento);
    m_encima = false;
    update();
}

// --- FilaSetBarra ---------------------------------------------------------------------------------

FilaSetBarra::FilaSetBarra(const SetSigmix& s, bool activo, const ModelosSets& m, QWidget* parent)
    : ItemBarraSigmix("music.note.list", s.nombre, activo, QString::number(s.pistas.size()), Sigmix::gris(), parent),
      m_s(s), m_m(m)
{
    setObjectName(QStringLiteral("filaSetBarra"));
    setAcceptDrops(true);
    // Worked out once, in the constructor: when the list changes, ponerSets() makes a new row with
    // a new tooltip.
    if (const auto ayuda = ayudaPunto(s))
        setToolTip(*ayuda);
    // Does not light the row itself; that comes back through seccionChanged and ponerActivos().
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_m.nav)
            m_m.nav->setSeccion(Seccion::set(m_s.id));
    });
}

std::optional<int> FilaSetBarra::peorNivel(const SetSigmix& s)
{
    // Stays empty for a set of fewer than two tracks, which has no transition to judge and differs
    // from a worst level of 0. Levels 0, 2 and 1 give 2.
    std::optional<int> peor;
    for (const auto& j : s.juicios())
        if (j && (!peor || j->nivel > *peor))
            peor = j->nivel;
    return peor;
}

std::optional<QString> FilaSetBarra::ayudaPunto(const SetSigmix& s)
{
    const auto peor = peorNivel(s);
    // Level 0 needs no warning, 1 is told as amber, and 2 or more as red.
    if (!peor || *peor < 1)
        return std::nullopt;
    return *peor >= 2 ? L("Tiene una mezcla en rojo") : L("Tiene una mezcla en ámbar");
}

void FilaSetBarra::paintEvent(QPaintEvent* evento)
{
    // The base row goes first, since the dot and the drop outline are painted over it.
    ItemBarraSigmix::paintEvent(evento);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (const auto peor = peorNivel(m_s); peor && *peor >= 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(Sigmix::semaforo(*peor));
        // The 6-pixel dot ends 34 pixels before the right edge, leaving that strip to the count:
        // in a row 200 wide it covers x 160 to 166.
        p.drawEllipse(QRectF(width() - 34 - 6, height() / 2.0 - 3, 6, 6));
    }
    if (m_soltando) {
        p.setPen(QPen(Sigmix::verde(), 1.5));
        p.setBrush(Qt::NoBrush);
        // Inset by half the 1.5-pixel pen, so the whole stroke stays inside the row.
        p.drawRoundedRect(caja().adjusted(0.75, 0.75, -0.75, -0.75), kRadio, kRadio);
    }
}

void FilaSetBarra::llenarMenu(QMenu& menu)
{
    // Copies for the actions: changing the store rebuilds the list and deletes this row, perhaps
    // before a prompt opens or is answered. The lambdas therefore do not capture `this`, and `yo`
    // turns null once the row is gone.
    const QString id = m_s.id;
    const QString nombre = m_s.nombre;
    const ModelosSets m = m_m;
    QPointer<QWidget> yo(this);
    // Prompts open once the menu has closed.
    connect(menu.addAction(L("Renombrar…")), &QAction::triggered, &menu, [m, id, nombre, yo] {
        // With the store as context, the pending call is dropped if the store is destroyed first.
        QTimer::singleShot(0, m.sets, [m, id, nombre, yo] {
            sets::pedirNombreSet(
                [] { return L("Renombrar el set"); }, nombre,
                [m, id](const QString& nuevo) {
                    if (m.sets)
                        m.sets->renombrar(id, nuevo);
                },
                [] { return L("Guardar"); }, yo);
        });
    });
    connect(menu.addAction(L("Duplicar")), &QAction::triggered, &menu, [m, id] {
        if (!m.sets)
            return;
        // Moves to the copy only if one was made, and by its new id; otherwise the current section
        // stays.
        if (const auto copia = m.sets->duplicar(id); copia && m.nav)
            m.nav->setSeccion(Seccion::set(copia->id));
    });
    connect(menu.addAction(L("Mandar a VirtualDJ")), &QAction::triggered, &menu, [id] { EscritorVDJ::mandar(id); });
    menu.addSeparator();
    QAction* borrar = menu.addAction(L("Borrar…"));
    borrar->setObjectName(QStringLiteral("destructiva"));
    connect(borrar, &QAction::triggered, &menu, [m, s = m_s, yo] {
        QTimer::singleShot(0, m.sets, [m, s, yo] { sets::confirmarBorrarSet(s, m, yo); });
    });
}

// Uses its arguments alone, because it runs when the library has answered and the row that took
// the drop may no longer exist.
void FilaSetBarra::anadirSoltadas(const ModelosSets& m, const QString& id, const QString& nombre,
                                  const QList<PistaVDJ>& pistas)
{
    if (!m.sets)
        return;
    // The count decides the note: 1 or more says added, 0 says already there. One note serves the
    // whole drop, however many tracks it brought.
    const int n = m.sets->anadir(pistas, id);
    if (m.avisos)
        m.avisos->setNota(n >= 1 ? L("Añadida a «%@».", nombre) : L("Ya estaba en «%@».", nombre));
}

void FilaSetBarra::contextMenuEvent(QContextMenuEvent* evento)
{
    // The menu lives on the stack and ends with this call, which is why llenarMenu() gives its
    // delayed prompts the store as context and not the menu.
    QMenu menu(this);
    llenarMenu(menu);
    Gestos::actual().mostrarMenu(menu, evento->globalPos());
}

bool FilaSetBarra::acepta(const QMimeData* datos) const
{
    return sets::sonTemas(datos);
}

void FilaSetBarra::setSoltando(bool v)
{
    // Returns early when nothing changes, so soltandoChanged() reports real changes only.
    if (v == m_soltando)
        return;
    m_soltando = v;
    update();
    Q_EMIT soltandoChanged();
}

void FilaSetBarra::dragEnterEvent(QDragEnterEvent* evento)
{
    if (!acepta(evento->mimeData())) {
        evento->ignore();
        return;
    }
    // Accepting here is what makes Qt go on sending this row the move and drop events of the drag.
    evento->acceptProposedAction();
    setSoltando(true);
}

void FilaSetBarra::dragMoveEvent(QDragMoveEvent* evento)
{
    if (acepta(evento->mimeData()))
        evento->acceptProposedAction();
    else
        evento->ignore();
}

void FilaSetBarra::dragLeaveEvent(QDragLeaveEvent*)
{
    setSoltando(false);
}

void FilaSetBarra::dropEvent(QDropEvent* evento)
{
    // Qt sends no leave event after a drop, so the outline is cleared here, before the early
    // return below.
    setSoltando(false);
    if (!acepta(evento->mimeData()) || !m_m.dl || !m_m.sets) {
        evento->ignore();
        return;
    }
    // Taken at once; the tracks follow once the library has been asked. The store outlives the row.
    evento->acceptProposedAction();
    // Read now and not in the callback, because the mime data belongs to the drag and may be gone
    // afterwards. source() is null when the drag comes from another application, and
    // soltar::temas() is told which case it is.
    const QList<Tema> temas = soltar::temas(*evento->mimeData(), evento->source() != nullptr, *m_m.dl);
    // Takes copies of the models, id and name, since the row may be replaced while the library is
    // being asked.
    sets::pistasSoltadas(temas, m_m.sets, [m = m_m, id = m_s.id, nombre = m_s.nombre](const QList<PistaVDJ>& pistas) {
        anadirSoltadas(m, id, nombre, pistas);
    });
}

// --- BarraSigmix ----------------------------------------------------------------------------------

BarraSigmix::BarraSigmix(const ModelosSets& m, QWidget* parent) : QWidget(parent), m_m(m)
{
    setObjectName(QStringLiteral("barraSigmix"));
    setFixedWidth(ancho);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    auto* arriba = new QVBoxLayout;
    arriba->setContentsMargins(12, 14, 12, 8);
    m_nuevo = new BotonSigmix(L("Nuevo set"), true, this);
    m_nuevo->setObjectName(QStringLiteral("nuevoSet"));
    m_nuevo->setIcon(iconos::icono("plus", Sigmix::tinta()));
    m_nuevo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_nuevo, &QPushButton::clicked, this, [this] { sets::nuevoSet({}, m_m, this); });
    arriba->addWidget(m_nuevo);
    columna->addLayout(arriba);

    auto* desplazar = new QScrollArea(this);
    desplazar->setObjectName(QStringLiteral("desplazarBarra"));
    desplazar->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, and with no sideways scroll bar a long set
    // name is cut in its row.
    desplazar->setWidgetResizable(true);
    desplazar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the content paint no background, so the panel colour from paintEvent()
    // shows through.
    desplazar->viewport()->setAutoFillBackground(false);
    auto* contenido = new QWidget(desplazar);
    contenido->setAutoFillBackground(false);
    auto* lista = new QVBoxLayout(contenido);
    lista->setContentsMargins(8, 0, 8, 8);
    lista->setSpacing(2);
    lista->addWidget(titulo(L("Mis sets"), contenido, 0));
    m_pista = new QLabel(L("Aquí salen tus sets. Crea el primero con «Nuevo set»."), contenido);
    m_pista->setObjectName(QStringLiteral("sinSets"));
    m_pista->setWordWrap(true);
    m_pista->setFont(letras::conPuntos(font(), 11.5));
    m_pista->setContentsMargins(10, 4, 10, 4);
    QPalette gris = m_pista->palette();
    gris.setColor(QPalette::WindowText, Sigmix::gris());
    m_pista->setPalette(gris);
    lista->addWidget(m_pista);
    // The set rows have a layout of their own, so ponerSets() can replace them without disturbing
    // the titles and fixed rows around it.
    m_columnaSets = new QVBoxLayout;
    m_columnaSets->setContentsMargins(0, 0, 0, 0);
    m_columnaSets->setSpacing(2);
    lista->addLayout(m_columnaSets);
    lista->addWidget(titulo(L("Tu música"), contenido, 10));
    m_biblioteca = new ItemBarraSigmix("music.note.house", L("Biblioteca"), false, std::nullopt, Sigmix::gris(), contenido);
    m_biblioteca->setObjectName(QStringLiteral("biblioteca"));
    m_biblioteca->setToolTip(L("Tu biblioteca de VirtualDJ, con BPM, key y energía"));
    connect(m_biblioteca, &QAbstractButton::clicked, this, [this] {
        if (m_m.nav)
            m_m.nav->setSeccion(Seccion::de(Seccion::Caso::miVirtualDJ));
    });
    lista->addWidget(m_biblioteca);
    m_vivo = new ItemBarraSigmix("dot.radiowaves.left.and.right", L("En vivo"), false, std::nullopt, Sigmix::verde(),
                                 contenido);
    m_vivo->setObjectName(QStringLiteral("enVivo"));
    m_vivo->setToolTip(L("Pone Sigmix encima de VirtualDJ: sigue lo que suena y te dice qué pega después"));
    // Can only switch the mode on: alternar() toggles, so without the activa() check a click while
    // it is active would switch it off.
    connect(m_vivo, &QAbstractButton::clicked, this, [] {
        // Companion mode takes the window over VirtualDJ; the sidebar is gone while it lasts.
        if (Compania* compa = Comandos::shared().compa.get(); compa && !compa->activa())
            compa->alternar();
    });
    lista->addWidget(m_vivo);
    // Takes up the spare height, which keeps the rows together at the top when the list is short.
    lista->addStretch(1);
    desplazar->setWidget(contenido);
    columna->addWidget(desplazar, 1);

    m_medidor = new MedidorSigmix(m_m.energia, this);
    columna->addWidget(m_medidor);
    m_pie = new PieSigmix(m_m.energia, this);
    columna->addWidget(m_pie);

    // A model may be null, so each is checked before connecting; its rows then show their empty
    // state.
    if (m_m.sets)
        connect(m_m.sets, &MisSets::listaChanged, this, &BarraSigmix::ponerSets);
    if (m_m.nav)
        connect(m_m.nav, &Navegacion::seccionChanged, this, &BarraSigmix::ponerActivos);
    if (m_m.vdj)
        connect(m_m.vdj, &MiVirtualDJ::totalChanged, this, &BarraSigmix::ponerBiblioteca);
    if (m_m.puente)
        connect(m_m.puente, &PuenteVDJ::abiertoChanged, this, &BarraSigmix::ponerVivo);
    // The signals tell of later changes only, so the first state is read by hand, once the widgets
    // these calls touch exist. ponerBiblioteca() ends in ponerActivos(), which also lights the
    // right row at the start.
    ponerSets();
    ponerBiblioteca();
    ponerVivo();
}

QString BarraSigmix::extraBiblioteca(qint64 total)
{
    // The digits are grouped by the app's language. With no tracks counted the row says
    // "VirtualDJ" instead of 0.
    return total >= 1 ? Idioma::localeActual().toString(total) : QStringLiteral("VirtualDJ");
}

QLabel* BarraSigmix::titulo(const QString& texto, QWidget* padre, int arriba)
{
    auto* t = new QLabel(texto.toUpper(), padre);
    t->setObjectName(QStringLiteral("tituloBarra"));
    QFont f = letras::conPuntos(font(), 10.5, QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    t->setFont(f);
    // `arriba` is added to the usual 8 pixels: the first title gets 8 above it, the second 8 + 10
    // = 18, which sets the two sections apart.
    t->setContentsMargins(10, 8 + arriba, 10, 3);
    QPalette gris = t->palette();
    gris.setColor(QPalette::WindowText, Sigmix::gris());
    t->setPalette(gris);
    return t;
}

void BarraSigmix::ponerSets()
{
    // Later: the change may come from a row's own menu, still open on the stack.
    for (FilaSetBarra* f : std::as_const(m_filas)) {
        // deleteLater() leaves the old row alive until control returns to the event loop, so it is
        // taken out of the layout and hidden at once; otherwise it could show beside the new ones.
        m_columnaSets->removeWidget(f);
        f->hide();
        f->deleteLater();
    }
    m_filas.clear();
    const QList<SetSigmix> lista = m_m.sets ? m_m.sets->lista() : QList<SetSigmix>();
    m_pista->setVisible(lista.isEmpty());
    const std::optional<Seccion> seccion = m_m.nav ? m_m.nav->seccion() : std::nullopt;
    for (const SetSigmix& s : lista) {
        // An empty optional equals no section, so without a current section no set row is lit.
        auto* fila = new FilaSetBarra(s, seccion == Seccion::set(s.id), m_m, m_columnaSets->parentWidget());
        m_columnaSets->addWidget(fila);
        m_filas << fila;
    }
}

void BarraSigmix::ponerActivos()
{
    const std::optional<Seccion> seccion = m_m.nav ? m_m.nav->seccion() : std::nullopt;
    for (FilaSetBarra* f : std::as_const(m_filas))
        f->setActivo(seccion == Seccion::set(f->set().id));
    // Having no section counts as being in the library, so its row is lit then too.
    m_biblioteca->setActivo(!seccion || *seccion == Seccion::de(Seccion::Caso::miVirtualDJ));
}

void BarraSigmix::ponerBiblioteca()
{
    m_biblioteca->setExtra(extraBiblioteca(m_m.vdj ? m_m.vdj->total() : 0));
    ponerActivos();
}

void BarraSigmix::ponerVivo()
{
    // Without a bridge the row looks the same as with a closed one: no dot.
    const bool abierto = m_m.puente && m_m.puente->abierto();
    m_vivo->setExtra(abierto ? std::optional<QString>(QStringLiteral("●")) : std::nullopt);
}

void BarraSigmix::paintEvent(QPaintEvent*)
{
    // A plain QWidget subclass gets no such background by itself, and the transparent scroll area
    // relies on this fill.
    QPainter p(this);
    p.fillRect(rect(), Sigmix::panel());
}
