/*
 * Lists tracks that could go next in a set, best fit first, and lets the user hear, add or drag
 * them. The panel works out a gap from the set and the chosen track, and builds a key from
 * whatever decides which tracks to fetch. A load asks the source for candidates, which are kept
 * and then ranked against the gap and the stored movement; a new movement therefore ranks again
 * without fetching. The list turns mouse gestures into signals, and its rows are painted and
 * hit-tested from the same rectangles. Answers arrive asynchronously, so a load checks that it
 * still counts before touching the panel.
 */
#include "sets/vistas/panelmezclable.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "catalogue/descargas.h"
#include "energy/analisisenergia.h"
#include "player/reproductor.h"
#include "sets/missets.h"
#include "tracks/vistapreviaarrastre.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/textoplano.h"
#include "vdj/library/mivirtualdj.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

// --- The library as the source ---------------------------------------------------------------------

CandidatosDeBiblioteca::CandidatosDeBiblioteca(MiVirtualDJ* vdj) : m_vdj(vdj) {}

// The text is taken by value so that it lives in the coroutine while it waits. After the wait only
// the local result is used, so this source may be gone by then.
QCoro::Task<QList<PistaVDJ>> CandidatosDeBiblioteca::buscar(QString q)
{
    QPointer<MiVirtualDJ> vdj = m_vdj;
    // No library, or one already destroyed, gives an empty list and not an error.
    if (!vdj)
        co_return QList<PistaVDJ>{};
    BibliotecaVDJ::Resultado r = co_await vdj->pistas(q, FiltroVDJ::todo, OrdenVDJ::artista, 300);
    co_return r.pistas;
}

QCoro::Task<QList<PistaVDJ>> CandidatosDeBiblioteca::mezclables(double bpm)
{
    QPointer<MiVirtualDJ> vdj = m_vdj;
    if (!vdj)
        co_return QList<PistaVDJ>{};
    QList<PistaVDJ> r = co_await vdj->mezclables(bpm);
    co_return r;
}

QCoro::Task<QList<PistaVDJ>> CandidatosDeBiblioteca::recientes()
{
    QPointer<MiVirtualDJ> vdj = m_vdj;
    if (!vdj)
        co_return QList<PistaVDJ>{};
    // An empty query with the order by recency: the fallback when there is neither search text nor
    // a tempo to match.
    BibliotecaVDJ::Resultado r = co_await vdj->pistas(QString(), FiltroVDJ::todo, OrdenVDJ::recientes, 300);
    co_return r.pistas;
}

// --- One row ------------------------------------------------------------------------------------------

namespace {
constexpr int kLadosPanel = 10;
constexpr int kEncaje = 40;
constexpr int kHuecoPanel = 8;
constexpr int kMas = 20;

QFont fuenteTitulo(const QFont& base)
{
    return letras::conPuntos(base, 12.5, QFont::DemiBold);
}
QFont fuenteLinea(const QFont& base)
{
    return letras::conPuntos(base, 11);
}
QFont fuenteEncaje(const QFont& base)
{
    QFont f = letras::conPuntos(base, 13, QFont::Black);
    f.setStyleHint(QFont::Monospace);
    return f;
}
} // namespace

int FilaCandidato::alto()
{
    return 46;
}

QColor FilaCandidato::colorEncaje(int encaje)
{
    // The limits belong to the upper band: 80 is green, 79 and 60 are amber, 59 is grey.
    if (encaje >= 80)
        return Sigmix::verde();
    if (encaje >= 60)
        return Sigmix::ambar();
    return Sigmix::gris();
}

QString FilaCandidato::detalles(const PistaVDJ& p)
{
    // Unknown values are left out before joining, so no stray separator appears: a track with only
    // an energy of 6 gives "energía 6", and one with nothing known gives an empty text.
    QStringList partes;
    if (p.bpm > 0)
        partes << QString::number(Mezcla::redondear(p.bpm)) + QStringLiteral(" BPM");
    if (!p.tono.isEmpty())
        partes << Mezcla::camelot(p.tono);
    if (p.energia >= 1)
        partes << L("energía %lld", static_cast<qlonglong>(p.energia));
    return partes.join(QStringLiteral(" · "));
}

QString FilaCandidato::ayuda()
{
    return L("Clic para escuchar · doble clic o + para añadirlo al set");
}

// The one source of the button's place, for both painting and clicks. In a row at 0,0 of 300 by
// 46, right() is 299 and the centre's y is 22, so the "+" starts at 299 - 10 - 20 = 269 across and
// 22 - 10 = 12 down.
QRectF FilaCandidato::rectDe(Zona zona, const QRect& rect) const
{
    switch (zona) {
    case Zona::anadir:
        return QRectF(rect.right() - kLadosPanel - kMas, rect.center().y() - kMas / 2.0, kMas, kMas);
    case Zona::fila:
        return rect;
    case Zona::nada:
        break;
    }
    return {};
}

FilaCandidato::Zona FilaCandidato::zona(const QRect& rect, const QPoint& punto) const
{
    if (!rect.contains(punto))
        return Zona::nada;
    // Tested before the row, since the button lies inside it. The 4 extra pixels on each side make
    // the target 28 wide while the icon stays at 20.
    if (rectDe(Zona::anadir, rect).adjusted(-4, -4, 4, 4).contains(punto))
        return Zona::anadir;
    return Zona::fila;
}

void FilaCandidato::pintar(QPainter& p, const QRect& rect, const QFont& base) const
{
    // The view uses one painter for its rows, so pen, brush, font and hints are put back at the
    // end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (m_encima) {
        QColor fondo(Qt::white);
        fondo.setAlphaF(0.05f);
        p.setPen(Qt::NoPen);
        p.setBrush(fondo);
        p.drawRoundedRect(QRectF(rect).adjusted(2, 1, -2, -1), 7, 7);
    }
    QColor linea(Qt::white);
    linea.setAlphaF(0.05f);
    p.setPen(QPen(linea, 1));
    // bottom() is the row's last pixel line; adding 0.5 puts the 1 pixel pen on its centre, so the
    // line stays sharp with antialiasing on.
    p.drawLine(QPointF(rect.left() + kLadosPanel, rect.bottom() + 0.5), QPointF(rect.right() - kLadosPanel, rect.bottom() + 0.5));

    int x = rect.left() + kLadosPanel;
    // Only a candidate with a score has the percentage column. It moves the texts from 10 to 10 +
    // 40 + 8 = 58 pixels from the row's left; without a score they start at the margin.
    if (m_c.encaje) {
        p.setFont(fuenteEncaje(base));
        p.setPen(colorEncaje(*m_c.encaje));
        p.drawText(QRect(x, rect.top(), kEncaje, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(*m_c.encaje) + u'%');
        x += kEncaje + kHuecoPanel;
    }
    const QRectF mas = rectDe(Zona::anadir, rect);
    // What lies between the texts' start and the "+", less a gap. With the button at 269 and the
    // texts at 58 that is 269 - 8 - 58 = 203 pixels.
    const int ancho = static_cast<int>(mas.left()) - kHuecoPanel - x;
    const QFontMetrics fmTitulo(fuenteTitulo(base));
    const QFontMetrics fmLinea(fuenteLinea(base));
    const int altoTextos = fmTitulo.height() + 2 + fmLinea.height();
    // Centres the two lines, with 2 pixels between them, as one block in the row.
    const int arriba = rect.top() + (rect.height() - altoTextos) / 2;
    p.setFont(fuenteTitulo(base));
    p.setPen(QApplication::palette().color(QPalette::WindowText));
    p.drawText(QRect(x, arriba, ancho, fmTitulo.height()), Qt::AlignLeft | Qt::AlignVCenter,
               fmTitulo.elidedText(Mezcla::limpio(m_c.p.titulo), Qt::ElideRight, ancho));
    // The details keep their width; the artist gives way.
    const QString det = detalles(m_c.p);
    const QString sep = QStringLiteral(" · ");
    int anchoDet = det.isEmpty() ? 0 : fmLinea.horizontalAdvance(det);
    QString segunda = det;
    if (!m_c.p.artista.isEmpty()) {
        // With 203 pixels, details of 110 and a separator of 10, the artist gets 83. The result
        // can be negative when the details alone fill the row, hence the floor of 0 below.
        const int resto = ancho - anchoDet - (det.isEmpty() ? 0 : fmLinea.horizontalAdvance(sep));
        const QString artista = fmLinea.elidedText(m_c.p.artista, Qt::ElideRight, std::max(0, resto));
        segunda = det.isEmpty() ? artista : artista + sep + det;
    }
    p.setFont(fuenteLinea(base));
    p.setPen(Sigmix::gris());
    p.drawText(QRect(x, arriba + fmTitulo.height() + 2, ancho, fmLinea.height()), Qt::AlignLeft | Qt::AlignVCenter,
               fmLinea.elidedText(segunda, Qt::ElideRight, ancho));
    // The icon is made at the device's pixel ratio, so it stays sharp on scaled screens.
    const qreal escala = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    p.drawPixmap(mas.topLeft(), iconos::pixmap("plus.circle.fill", kMas, m_encima ? Sigmix::verde() : Sigmix::gris(), escala));
    p.restore();
}

// --- The list -------------------------------------------------------------------------------------

void ModeloCandidatos::poner(QList<Candidato> filas)
{
    // The swap must happen between these two calls: the view drops what it knew of the old rows,
    // and the list forgets its hovered row on the reset.
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

int ModeloCandidatos::rowCount(const QModelIndex& padre) const
{
    // A flat list, so a row has no children. At most `maximo` rows are shown although m_filas may
    // hold more, which is why row checks go by rowCount() and not by the size of the list.
    return padre.isValid() ? 0 : static_cast<int>(std::min<qsizetype>(m_filas.size(), maximo));
}

QVariant ModeloCandidatos::data(const QModelIndex& idx, int rol) const
{
    if (!idx.isValid() || idx.row() >= rowCount())
        return {};
    // The delegate paints from the candidate itself, so changing this text does not change what
    // the row draws.
    if (rol == Qt::DisplayRole)
        return m_filas.at(idx.row()).p.titulo;
    return {};
}

DelegadoCandidatos::DelegadoCandidatos(ListaCandidatos* lista) : QStyledItemDelegate(lista), m_lista(lista) {}

void DelegadoCandidatos::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& idx) const
{
    // Uses the list's own rectangle and not the option's, so that the "+" is drawn exactly where
    // the mouse handlers look for it.
    m_lista->fila(idx.row()).pintar(*p, m_lista->rectFila(idx.row()), opcion.font);
}

QSize DelegadoCandidatos::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {PanelMezclable::ancho, FilaCandidato::alto()};
}

ListaCandidatos::ListaCandidatos(ModeloCandidatos* modelo, const ModelosSets& m, QWidget* parent)
    : QListView(parent), m_modelo(modelo), m_m(m)
{
    setObjectName(QStringLiteral("listaCandidatos"));
    setModel(modelo);
    setItemDelegate(new DelegadoCandidatos(this));
    setUniformItemSizes(true);
    // Without tracking, moves arrive only while a button is held, and the hover light would not
    // follow the pointer.
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_clic.setSingleShot(true);
    // A click waits out the double-click time, so a double click only adds.
    m_clic.setInterval(QApplication::doubleClickInterval());
    // The pending track is taken out before the signal goes, so it is played once at most. It is a
    // copy and not a row number, so a list refilled during the wait does not change what is
    // played.
    connect(&m_clic, &QTimer::timeout, this, [this] {
        if (const auto p = std::exchange(m_pendiente, std::nullopt))
            Q_EMIT escuchar(*p);
    });
    // After a reset the same row number may be another track, so the hover starts again with the
    // next mouse move.
    connect(modelo, &QAbstractItemModel::modelReset, this, [this] { m_encima = -1; });
}

// Does no range check: the row must come from a valid index. pistaEn is the one that accepts any
// number.
FilaCandidato ListaCandidatos::fila(int i) const
{
    return FilaCandidato(m_modelo->todas().at(i), i == m_encima);
}

QRect ListaCandidatos::rectFila(int f) const
{
    QRect r = visualRect(m_modelo->index(f));
    // The size hint asks for the whole panel's width, but the list sits inside the panel's 14
    // pixel margins and cannot scroll sideways. Unclamped, the "+" would fall outside the visible
    // part.
    r.setRight(std::min(r.right(), viewport()->width() - 1));
    return r;
}

// Returns a copy, so the track stays valid when the model is refilled later.
std::optional<PistaVDJ> ListaCandidatos::pistaEn(int fila) const
{
    if (fila < 0 || fila >= m_modelo->rowCount())
        return std::nullopt;
    return m_modelo->todas().at(fila).p;
}

void ListaCandidatos::ponerEncima(int f)
{
    if (f == m_encima)
        return;
    // Only the row that loses the light and the one that gains it are repainted; -1 stands for no
    // row.
    const int antes = std::exchange(m_encima, f);
    if (antes >= 0)
        viewport()->update(visualRect(m_modelo->index(antes)));
    if (f >= 0)
        viewport()->update(visualRect(m_modelo->index(f)));
}

void ListaCandidatos::mousePressEvent(QMouseEvent* evento)
{
    // The base class is not called, so the view's own press handling stays out of the way of the
    // click and drag logic here.
    evento->accept();
    // Cleared before any early return, so a press with another button or on empty space leaves
    // nothing for a later move or release to act on.
    m_inicio.reset();
    m_pulsada = -1;
    if (evento->button() != Qt::LeftButton)
        return;
    const QPoint pos = evento->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    if (!idx.isValid())
        return;
    m_inicio = pos;
    m_pulsada = idx.row();
    // Kept for the release, which counts as a click only in the same row and the same zone.
    m_zonaPulsada = fila(idx.row()).zona(rectFila(idx.row()), pos);
}

void ListaCandidatos::mouseMoveEvent(QMouseEvent* evento)
{
    const QPoint pos = evento->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    ponerEncima(idx.isValid() ? idx.row() : -1);
    // Past this point it is a drag: there was a press on a row, the left button is still down and
    // the pointer has gone at least the system's drag distance.
    if (!m_inicio || !(evento->buttons() & Qt::LeftButton)
        || (pos - *m_inicio).manhattanLength() < QApplication::startDragDistance())
        return;
    // Forgetting the press makes the release that ends the drag return early, so a drag never adds
    // or plays the track as well.
    m_inicio.reset();
    const auto p = pistaEn(std::exchange(m_pulsada, -1));
    if (!p || !m_m.dl)
        return;
    const Tema tema = p->tema();
    // A null result means there is nothing to carry, and no drag starts.
    if (QMimeData* datos = m_m.dl->arrastrar(tema))
        Gestos::actual().arrastrar(this, datos, VistaPreviaArrastre::imagen(tema, 1, devicePixelRatioF()), QPoint(20, 20));
}

void ListaCandidatos::mouseReleaseEvent(QMouseEvent* evento)
{
    evento->accept();
    if (!m_inicio || evento->button() != Qt::LeftButton)
        return;
    m_inicio.reset();
    const QPoint pos = evento->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    // Letting go on another row cancels the click, as does sliding between the "+" and the rest of
    // the row.
    if (!idx.isValid() || idx.row() != m_pulsada)
        return;
    const FilaCandidato::Zona zona = fila(idx.row()).zona(rectFila(idx.row()), pos);
    if (zona != m_zonaPulsada)
        return;
    const auto p = pistaEn(idx.row());
    if (!p)
        return;
    // The "+" acts at once, while a click on the row only starts the timer, because a second click
    // may still turn it into an addition.
    if (zona == FilaCandidato::Zona::anadir) {
        Q_EMIT anadir(*p);
    } else if (zona == FilaCandidato::Zona::fila) {
        m_pendiente = p;
        m_clic.start();
    }
}

void ListaCandidatos::mouseDoubleClickEvent(QMouseEvent* evento)
{
    evento->accept();
    const QPoint pos = evento->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    // Qt sends press, release, double click and release. With no press recorded, that last release
    // does nothing.
    m_inicio.reset();
    if (evento->button() != Qt::LeftButton || !idx.isValid())
        return;
    const auto zona = fila(idx.row()).zona(rectFila(idx.row()), pos);
    // The first click's play never comes; the "+" already added on that click.
    m_clic.stop();
    m_pendiente.reset();
    // Only the row's body adds here; doing it for the "+" too would add the track twice.
    if (zona == FilaCandidato::Zona::fila)
        if (const auto p = pistaEn(idx.row()))
            Q_EMIT anadir(*p);
}

void ListaCandidatos::leaveEvent(QEvent* evento)
{
    ponerEncima(-1);
    QListView::leaveEvent(evento);
}

bool ListaCandidatos::viewportEvent(QEvent* evento)
{
    // Handled here because the text depends on the zone under the pointer. Returning true keeps
    // the view from looking for a tooltip in the model.
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const QModelIndex idx = indexAt(ayuda->pos());
        if (idx.isValid()) {
            const bool mas = fila(idx.row()).zona(rectFila(idx.row()), ayuda->pos()) == FilaCandidato::Zona::anadir;
            QToolTip::showText(ayuda->globalPos(), mas ? L("Añadir al set") : FilaCandidato::ayuda(), viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    // The pointer leaving the rows reaches the viewport and not always the list, so both clear the
    // light; ponerEncima ignores the repeat.
    if (evento->type() == QEvent::Leave)
        ponerEncima(-1);
    return QListView::viewportEvent(evento);
}

// --- The panel ------------------------------------------------------------------------------------

PanelMezclable::PanelMezclable(const SetSigmix& set, const std::optional<QString>& elegida, const ModelosSets& m,
                               FuenteCandidatos* fuente, QWidget* parent)
    : QWidget(parent), m_set(set), m_elegida(elegida), m_m(m)
{
    setObjectName(QStringLiteral("panelMezclable"));
    setFixedWidth(ancho);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Sigmix::panel());
    setPalette(fondo);
    // A source given by the caller is not owned and must outlive the panel. Without one, the panel
    // makes and owns a source over the library.
    if (!fuente) {
        m_propia = std::make_unique<CandidatosDeBiblioteca>(m.vdj);
        fuente = m_propia.get();
    }
    m_fuente = fuente;
    // Set before the texts, the ranking and the key are made at the end, since all of them read
    // it.
    m_hueco = Hueco::de(m_set, m_elegida);

    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(14, 16, 14, 10);
    caja->setSpacing(10);
    auto* cabeza = new QVBoxLayout;
    cabeza->setSpacing(3);
    auto* nombre = new QLabel(L("Mezclable"), this);
    nombre->setFont(letras::conPuntos(font(), 15, QFont::Bold));
    cabeza->addWidget(nombre);
    m_titulo = new QLabel(this);
    m_titulo->setObjectName(QStringLiteral("subtitulo"));
    textoPlano::etiqueta(m_titulo);
    m_titulo->setWordWrap(true);
    m_titulo->setFont(letras::conPuntos(font(), 11.5));
    QPalette gris = m_titulo->palette();
    gris.setColor(QPalette::WindowText, Sigmix::gris());
    m_titulo->setPalette(gris);
    // At most two lines.
    m_titulo->setMaximumHeight(2 * QFontMetrics(m_titulo->font()).lineSpacing() + 2);
    cabeza->addWidget(m_titulo);
    caja->addLayout(cabeza);

    m_filaMovimientos = new QWidget(this);
    auto* movs = new QHBoxLayout(m_filaMovimientos);
    movs->setContentsMargins(0, 0, 0, 0);
    movs->setSpacing(6);
    const QStringList textos{L("▼ Bajar"), L("= Mantener"), L("▲ Subir")};
    const QStringList ayudas{L("Lo que baja la pista un punto"), L("Lo que mantiene la energía"),
                             L("Lo que sube la pista un punto")};
    const QList<Movimiento> todos = todosLosMovimientos();
    for (qsizetype k = 0; k < todos.size(); ++k) {
        auto* b = new QPushButton(textos.at(k), m_filaMovimientos);
        b->setToolTip(ayudas.at(k));
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(letras::conPuntos(font(), 11.5));
        const qint64 valor = static_cast<qint64>(todos.at(k));
        // A click only stores the preference. The buttons and the ranking follow from its change
        // signal, so a change made elsewhere has the same effect.
        connect(b, &QPushButton::clicked, this, [valor] { Preferencias::shared().fijar(claves::sigmixMovimiento, valor); });
        movs->addWidget(b, 1);
        m_movimientos << b;
    }
    caja->addWidget(m_filaMovimientos);

    auto* buscador = new QWidget(this);
    buscador->setObjectName(QStringLiteral("buscador"));
    QColor fondoCampo(Qt::white);
    fondoCampo.setAlphaF(0.06f);
    buscador->setStyleSheet(QStringLiteral("#buscador { background: %1; border-radius: 8px; }").arg(fondoCampo.name(QColor::HexArgb)));
    auto* filaBuscar = new QHBoxLayout(buscador);
    filaBuscar->setContentsMargins(8, 3, 6, 3);
    filaBuscar->setSpacing(6);
    filaBuscar->addWidget(iconos::etiqueta("magnifyingglass", letras::pixeles(12), Sigmix::gris(), buscador));
    m_campo = new QLineEdit(buscador);
    m_campo->setObjectName(QStringLiteral("buscar"));
    m_campo->setPlaceholderText(L("Busca en tu música…"));
    m_campo->setFrame(false);
    m_campo->setStyleSheet(QStringLiteral("background: transparent;"));
    filaBuscar->addWidget(m_campo, 1);
    auto* limpiar = new QPushButton(buscador);
    limpiar->setObjectName(QStringLiteral("limpiar"));
    limpiar->setFlat(true);
    limpiar->setCursor(Qt::PointingHandCursor);
    limpiar->setIcon(iconos::icono("xmark.circle.fill", Sigmix::gris()));
    limpiar->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    limpiar->hide();
    filaBuscar->addWidget(limpiar);
    caja->addWidget(buscador);
    connect(limpiar, &QPushButton::clicked, m_campo, &QLineEdit::clear);
    // Clearing the field with its button also comes through here, so it hides the button and asks
    // for the tracks without a search.
    connect(m_campo, &QLineEdit::textChanged, this, [this, limpiar](const QString& q) {
        limpiar->setVisible(!q.isEmpty());
        actualizarClave();
    });

    m_modelo = new ModeloCandidatos(this);
    m_lista = new ListaCandidatos(m_modelo, m_m, this);
    caja->addWidget(m_lista, 1);
    connect(m_lista, &ListaCandidatos::anadir, this, &PanelMezclable::anadir);
    connect(m_lista, &ListaCandidatos::escuchar, this, [this](const PistaVDJ& p) {
        if (!m_m.rep)
            return;
        const Tema t = p.tema();
        // The track is handed over with a list that holds only itself, not the other candidates.
        m_m.rep->tocar(t, QList<Tema>{t}, false, false, std::nullopt);
    });

    // Lies over the list as its child and in no layout, so ponerVacio has to place it by hand.
    m_vacio = new QLabel(m_lista);
    m_vacio->setObjectName(QStringLiteral("vacio"));
    textoPlano::etiqueta(m_vacio);
    m_vacio->setAlignment(Qt::AlignCenter);
    m_vacio->setWordWrap(true);
    m_vacio->setPalette(gris);
    m_vacio->setFont(letras::conPuntos(font(), 12));


    // The movement is not part of the key: it changes the order of the candidates, not which ones
    // are fetched, so ranking again is enough.
    connect(&Preferencias::shared().cambios(claves::sigmixMovimiento), &CambioPreferencia::cambio, this, [this] {
        actualizarMovimientos();
        rankear();
    });
    // Both signals only lead to a new key; the models' counters inside it are what make it differ.
    if (m_m.vdj)
        connect(m_m.vdj, &MiVirtualDJ::cambioChanged, this, &PanelMezclable::actualizarClave);
    if (m_m.energia)
        connect(m_m.energia, &AnalisisEnergia::tandaChanged, this, &PanelMezclable::actualizarClave);

    actualizarMovimientos();
    actualizarTextos();
    // Ranks a still empty list, so the placeholder is in place before the first load is asked for.
    rankear();
    actualizarClave();
}

PanelMezclable::~PanelMezclable() = default;

void PanelMezclable::setSet(const SetSigmix& set)
{
    poner(set, m_elegida);
}

void PanelMezclable::setElegida(const std::optional<QString>& elegida)
{
    poner(m_set, elegida);
}

void PanelMezclable::poner(const SetSigmix& set, const std::optional<QString>& elegida)
{
    // An equal set and choice cost nothing, so the setters may be called freely.
    if (set == m_set && elegida == m_elegida)
        return;
    m_set = set;
    m_elegida = elegida;
    // The new gap comes first, because the three calls after it read it. The candidates at hand
    // are ranked against it straight away and stay until a new load answers.
    m_hueco = Hueco::de(m_set, m_elegida);
    actualizarTextos();
    rankear();
    actualizarClave();
}

QString PanelMezclable::titulo() const
{
    // With no track before the gap the set is being started; with none after it the set is being
    // extended; otherwise both neighbours are named.
    if (!m_hueco.antes)
        return L("Tu música. Escoge con qué tema empieza el set.");
    if (!m_hueco.despues)
        return L("Tu música, lo que mejor encaja después de «%@».", Mezcla::limpio(m_hueco.antes->titulo));
    return L("Lo que mejor encaja entre «%@» y «%@».", Mezcla::limpio(m_hueco.antes->titulo),
             Mezcla::limpio(m_hueco.despues->titulo));
}

QString PanelMezclable::clave() const
{
    const QString ruta = m_hueco.antes ? m_hueco.antes->ruta : QString();
    const double bpm = m_hueco.antes ? m_hueco.antes->bpm : 0;
    // Decimals are cut, so 127.4 and 127.9 both give 127 and a small correction of the tempo does
    // not alter the key. The clamp keeps the cast within qint64, and an infinite or NaN tempo
    // counts as 0.
    const qint64 entero = std::isfinite(bpm) ? static_cast<qint64>(std::clamp(std::trunc(bpm), -1e15, 1e15)) : 0;
    // Holds what decides a load: text, previous track, tempo and the two models' counters. With
    // nothing typed, no previous track and no models it is "||0|0|0". A new input to cargar has to
    // be added here, or its changes would go unnoticed.
    return QStringList{m_campo->text(), ruta, QString::number(entero),
                       QString::number(m_m.vdj ? m_m.vdj->cambio() : 0),
                       QString::number(m_m.energia ? m_m.energia->tanda() : 0)}
        .join(u'|');
}

void PanelMezclable::actualizarClave()
{
    m_carga.cambiar(clave(), !m_campo->text().isEmpty());
}

QCoro::Task<> PanelMezclable::cargar()
{
    // Noted before the wait, to tell afterwards whether this load is still the current one.
    const quint64 generacion = m_carga.generacion();
    QPointer<PanelMezclable> yo(this);
    const QString q = m_campo->text();
    const double bpm = m_hueco.antes ? m_hueco.antes->bpm : 0;
    FuenteCandidatos* fuente = m_fuente;
    QList<PistaVDJ> r;
    // Typed text wins over the gap. Without it, a previous track with a known tempo asks for what
    // mixes with that tempo; a tempo of 0 or no previous track falls back to the recent ones.
    if (!q.isEmpty())
        r = co_await fuente->buscar(q);
    else if (m_hueco.antes && bpm > 0)
        r = co_await fuente->mezclables(bpm);
    else
        r = co_await fuente->recientes();
    // The panel may have been destroyed during the wait, so yo is tested before the member m_carga
    // is read. An outdated answer is dropped and leaves the list as it is.
    if (!yo || !m_carga.vigente(generacion))
        co_return;
    m_candidatos = std::move(r);
    // Must come before rankear, which also chooses the placeholder: otherwise an empty answer
    // would go on saying that it is searching.
    m_cargando = false;
    rankear();
    // Sent last, when the rows and the placeholder already show the answer.
    Q_EMIT cargados();
}

void PanelMezclable::rankear()
{
    ++m_rankings;
    const Movimiento mov = movimientoGuardado(Preferencias::shared().valor(claves::sigmixMovimiento));
    // m_candidatos is kept as it was fetched, so it can be ranked again for another gap or
    // movement.
    m_modelo->poner(Candidato::rankear(m_candidatos, m_set, m_hueco, mov));
    ponerVacio();
}

void PanelMezclable::ponerVacio()
{
    const QString vacio = textoVacio();
    m_vacio->setText(vacio);
    m_vacio->setVisible(!vacio.isEmpty());
    // Follows the list's present size, with 16 pixels free on each side, so it has to be repeated
    // whenever the panel is resized.
    m_vacio->setGeometry(m_lista->rect().adjusted(16, 0, -16, 0));
}

void PanelMezclable::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    ponerVacio();
}

QString PanelMezclable::textoVacio() const
{
    // The order matters: rows leave no placeholder, and a running load is told before the two
    // "nothing found" texts, which are only true once an answer is in.
    if (m_modelo->rowCount() > 0)
        return {};
    if (m_cargando)
        return L("Buscando…");
    if (!m_campo->text().isEmpty())
        return L("Nada con «%@».", m_campo->text());
    return L("Nada en tu biblioteca con un BPM cercano. Usa el buscador.");
}

void PanelMezclable::actualizarTextos()
{
    m_titulo->setText(titulo());
    // The movement buttons are hidden while the gap has no track before it.
    m_filaMovimientos->setVisible(m_hueco.antes.has_value());
}

void PanelMezclable::actualizarMovimientos()
{
    const qint64 guardado = Preferencias::shared().valor(claves::sigmixMovimiento);
    const QList<Movimiento> todos = todosLosMovimientos();
    QColor tenue(Qt::white);
    tenue.setAlphaF(0.06f);
    for (qsizetype k = 0; k < m_movimientos.size(); ++k) {
        QPushButton* b = m_movimientos.at(k);
        // A stored value that is no movement lights none.
        const bool elegido = static_cast<qint64>(todos.at(k)) == guardado;
        b->setProperty("elegido", elegido);
        b->setStyleSheet(elegido ? QStringLiteral("QPushButton { background: %1; color: %2; font-weight: bold; border: none;"
                                                  " border-radius: 6px; padding: 4px 2px; }")
                                       .arg(Sigmix::verde().name(), Sigmix::tinta().name())
                                 : QStringLiteral("QPushButton { background: %1; border: none; border-radius: 6px;"
                                                  " padding: 4px 2px; }")
                                       .arg(tenue.name(QColor::HexArgb)));
    }
}

void PanelMezclable::anadir(const PistaVDJ& p)
{
    if (!m_m.sets)
        return;
    // Position and id are copied before the call, because adding changes the set and may bring the
    // panel a new one, which recomputes m_hueco.
    const std::optional<qsizetype> posicion = m_hueco.posicion;
    const QString id = m_set.id;
    const int n = m_m.sets->anadir({p}, id, posicion);
    // When nothing was added, or the gap had no position, the choice is left as it was.
    if (n == 0 || !posicion)
        return;
    std::optional<QString> nueva;
    // The set is read again, since the entry's id exists only after adding. It is found by path,
    // and the first match wins if the path appears more than once; with no match the signal
    // carries no id.
    if (const auto s = m_m.sets->set(id)) {
        for (const PistaSet& e : s->pistas) {
            if (e.ruta == p.ruta) {
                nueva = e.id;
                break;
            }
        }
    }
    Q_EMIT elegir(nueva);
}
