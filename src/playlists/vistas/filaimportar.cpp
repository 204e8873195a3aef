/*
 * Lists the songs of an import with the state of each one's search, and lets the member take songs
 * out or put them back. Importacion holds all the data: the model and the delegate read it afresh
 * each time, and its signals tell the model to reset or refresh a row and the view to start or
 * stop the spinners. The view's timer drives the phase that the delegate paints. A click on a
 * row's button goes back to Importacion through alternarQuitado.
 */
#include "playlists/vistas/filaimportar.h"

#include "app/idioma.h"
#include "playlists/importacion.h"
#include "tracks/botonpre.h"
#include "tracks/origen.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargen = 8;
constexpr int kEntre = 10;
constexpr int kCajaNumero = 26;
constexpr int kBoton = 18;
constexpr int kGiro = 14;
// The widest a version text may be; a longer one is elided so that it leaves room for the title.
constexpr qreal kVersionMaxima = 200;
// The spinners turn as Girando does: twelve spokes, one step each 80 ms.
constexpr int kFases = 12;
// With twelve steps, a full turn takes 960 ms.
constexpr std::chrono::milliseconds kPaso{80};

QFont letraTitulo(const QFont& base)
{
    return letras::conPuntos(base, 12.5, QFont::DemiBold);
}

QFont letraChica(const QFont& base)
{
    return letras::conPuntos(base, 11);
}

} // namespace

// --- FilasImportar --------------------------------------------------------------------------------

FilasImportar::FilasImportar(Importacion& importacion, QObject* parent)
    : QAbstractListModel(parent), m_importacion(importacion)
{
    // The rows live in Importacion, so there is nothing to do between the two calls: the reset
    // just makes the views read everything again.
    connect(&importacion, &Importacion::itemsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // The id is the song's number, not its row, and numbers may have gaps, so the row has to be
    // searched for. An id that is not in the list changes nothing.
    connect(&importacion, &Importacion::itemChanged, this, [this](qint64 id) {
        const QList<TopItem>& items = m_importacion.items();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i).id == id) {
                const QModelIndex cual = index(static_cast<int>(i));
                Q_EMIT dataChanged(cual, cual);
                return;
            }
        }
    });
}

// A flat list: a row has no children, so a valid parent gives 0.
int FilasImportar::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(m_importacion.items().size());
}

QVariant FilasImportar::data(const QModelIndex& indice, int rol) const
{
    const QList<TopItem>& items = m_importacion.items();
    if (!indice.isValid() || indice.row() >= items.size())
        return {};
    const TopItem& item = items.at(indice.row());
    const auto encontrado = m_importacion.encontrados().constFind(item.id);
    // `encontrado` may be dereferenced only when this is true, as RolVersion does.
    const bool hay = encontrado != m_importacion.encontrados().cend();
    switch (rol) {
    case Qt::DisplayRole: return item.titulo;
    case RolId: return item.id;
    case RolArtista: return item.artista;
    case RolEstado:
        // Being found wins over being missing, and a song in neither set counts as still being
        // searched for. paint() tests in the same order, so keep the two in step.
        return static_cast<int>(hay                                      ? Estado::encontrada
                                : m_importacion.noEsta().contains(item.id) ? Estado::noEsta
                                                                           : Estado::buscando);
    case RolQuitada: return m_importacion.quitados().contains(item.id);
    case RolOpacidad: return m_importacion.quitados().contains(item.id) ? kOpacidadQuitada : 1.0;
    case RolVersion: return hay ? encontrado->version : QString();
    default: return {};
    }
}

// --- DelegadoImportar -----------------------------------------------------------------------------

DelegadoImportar::DelegadoImportar(Importacion& importacion, QObject* parent)
    : QStyledItemDelegate(parent), m_importacion(importacion)
{
}

// The one source for the button's place: painting, clicks and the tooltip all use it, so they
// cannot drift apart. QRect::right() is the last pixel inside, hence the + 1: in a row 300 wide
// starting at 0, the button starts at 299 - 8 - 18 + 1 = 274 and ends at 291, leaving the margin
// of 8.
QRect DelegadoImportar::rectBoton(const QRect& fila)
{
    return QRect(fila.right() - kMargen - kBoton + 1, fila.center().y() - kBoton / 2, kBoton, kBoton);
}

// Two lines with 1 pixel between them, rounded up, plus 12 that paint() splits above and below by
// centring the block. Line heights of 17.5 and 14.2 give 33 + 12 = 45.
QSize DelegadoImportar::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex&) const
{
    const QFontMetricsF titulo(letraTitulo(opcion.font));
    const QFontMetricsF chica(letraChica(opcion.font));
    return QSize(opcion.rect.width(), static_cast<int>(std::ceil(titulo.height() + 1 + chica.height())) + 12);
}

// Paints the number at the left and the button and status from the right, then gives the title and
// artist whatever width remains. The status must therefore come first, as it fixes `derecha`.
void DelegadoImportar::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const
{
    const QList<TopItem>& items = m_importacion.items();
    if (indice.row() >= items.size())
        return;
    const TopItem& item = items.at(indice.row());
    const QRect fila = opcion.rect;
    const QColor texto = opcion.palette.color(QPalette::Text);
    const QColor secundario = opcion.palette.color(QPalette::PlaceholderText);

    p->save();
    // Applies to everything painted until restore(), so a song taken out fades as a whole, button
    // included.
    p->setOpacity(indice.data(FilasImportar::RolOpacidad).toReal());

    // The song's own number, as the reader gave it (gaps stay); the interface font's digits are all
    // of one width, so the numbers line up at the right.
    p->setFont(letraChica(opcion.font));
    p->setPen(secundario);
    const QRect numero(fila.left() + kMargen, fila.top(), kCajaNumero, fila.height());
    p->drawText(numero, Qt::AlignRight | Qt::AlignVCenter, QString::number(item.id));

    // The status, from the right edge leftwards.
    const QRect boton = rectBoton(fila);
    const bool quitada = m_importacion.quitados().contains(item.id);
    p->drawPixmap(boton, iconos::pixmap(quitada ? "arrow.uturn.backward.circle" : "xmark.circle", kBoton, secundario,
                                        p->device()->devicePixelRatioF()));
    // The right edge of the free space; each piece painted moves it left. In a row 300 wide it
    // starts at 274 - 10 = 264; a version 50 wide and its gap of 6 bring it to 208, and a badge 30
    // wide to 178.
    qreal derecha = boton.left() - kEntre;
    const QFont chica = letraChica(opcion.font);
    const QFontMetricsF medidaChica(chica);
    const auto encontrado = m_importacion.encontrados().constFind(item.id);
    if (encontrado != m_importacion.encontrados().cend()) {
        const Tema& tema = *encontrado;
        if (!tema.version.isEmpty()) {
            const QString version = medidaChica.elidedText(tema.version, Qt::ElideRight, kVersionMaxima);
            const qreal ancho = std::min(kVersionMaxima, medidaChica.horizontalAdvance(version));
            p->setFont(chica);
            p->setPen(secundario);
            p->drawText(QRectF(derecha - ancho, fila.top(), ancho, fila.height()), Qt::AlignRight | Qt::AlignVCenter,
                        version);
            derecha -= ancho + 6;
        }
        // The badge is placed by its top left corner, so its size must be known before it is
        // painted.
        const QSizeF insignia = EtiquetaOrigen::tamano(tema, opcion.font);
        derecha -= insignia.width();
        EtiquetaOrigen::pintar(*p, QPointF(derecha, fila.center().y() - insignia.height() / 2), tema, secundario,
                               opcion.font);
    } else if (m_importacion.noEsta().contains(item.id)) {
        const QString noEsta = L("No está");
        const qreal ancho = medidaChica.horizontalAdvance(noEsta);
        p->setFont(chica);
        p->setPen(secundario);
        p->drawText(QRectF(derecha - ancho, fila.top(), ancho, fila.height()), Qt::AlignRight | Qt::AlignVCenter,
                    noEsta);
        derecha -= ancho;
    } else {
        // Neither found nor missing yet: a spinner at the phase last set through setFase.
        const QRectF caja(derecha - kGiro, fila.center().y() - kGiro / 2.0, kGiro, kGiro);
        Girando::pintar(*p, caja, m_fase, secundario);
        derecha -= kGiro;
    }

    // Title over artist, each on one line, in what is left.
    const qreal izquierda = numero.right() + 1 + kEntre;
    // Following the example above, the number column ends at 34, the text starts at 44 and gets
    // 178 - 10 - 44 = 124. In a very narrow row the difference would be negative, so it stops at
    // 0.
    const qreal ancho = std::max<qreal>(0, derecha - kEntre - izquierda);
    const QFont fTitulo = letraTitulo(opcion.font);
    const QFontMetricsF mTitulo(fTitulo);
    const qreal alto = mTitulo.height() + 1 + medidaChica.height();
    const qreal arriba = fila.top() + (fila.height() - alto) / 2;
    p->setFont(fTitulo);
    p->setPen(texto);
    p->drawText(QRectF(izquierda, arriba, ancho, mTitulo.height()), Qt::AlignLeft | Qt::AlignVCenter,
                mTitulo.elidedText(item.titulo, Qt::ElideRight, ancho));
    p->setFont(chica);
    p->setPen(secundario);
    p->drawText(QRectF(izquierda, arriba + mTitulo.height() + 1, ancho, medidaChica.height()),
                Qt::AlignLeft | Qt::AlignVCenter, medidaChica.elidedText(item.artista, Qt::ElideRight, ancho));
    p->restore();
}

// --- ListaImportar --------------------------------------------------------------------------------

ListaImportar::ListaImportar(Importacion& importacion, QWidget* parent)
    : QListView(parent),
      m_importacion(importacion),
      m_filas(new FilasImportar(importacion, this)),
      m_delegado(new DelegadoImportar(importacion, this)),
      m_giro(new QTimer(this))
{
    setObjectName(QStringLiteral("listaImportar"));
    setModel(m_filas);
    setItemDelegate(m_delegado);
    // Lets the view measure one row and use its size for all. This holds because sizeHint()
    // depends on the font and the width, not on the song; a height that varied by song would break
    // the layout.
    setUniformItemSizes(true);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);

    m_giro->setInterval(kPaso);
    connect(m_giro, &QTimer::timeout, this, [this] {
        // Runs from 0 to 11 and wraps. All spinners share this phase, so one repaint of the
        // viewport moves them together.
        m_fase = (m_fase + 1) % kFases;
        m_delegado->setFase(m_fase);
        viewport()->update();
    });
    connect(&importacion, &Importacion::estadoChanged, this, &ListaImportar::seguirBusqueda);
    // A search may already be running when the list is made, with no signal to announce it.
    seguirBusqueda();
}

void ListaImportar::seguirBusqueda()
{
    if (m_importacion.buscando())
        m_giro->start();
    else
        m_giro->stop();
}

// Only remembers the row whose button was pressed; the toggle waits for the release. The index is
// persistent, so it follows its row if rows move and becomes invalid if the model is reset. The
// base class is not called, so its own handling of presses does not run.
void ListaImportar::mousePressEvent(QMouseEvent* evento)
{
    const QPoint pos = evento->position().toPoint();
    const QModelIndex indice = indexAt(pos);
    m_pulsada = evento->button() == Qt::LeftButton && indice.isValid()
                        && DelegadoImportar::rectBoton(visualRect(indice)).contains(pos)
                    ? QPersistentModelIndex(indice)
                    : QPersistentModelIndex();
    evento->accept();
}

void ListaImportar::mouseReleaseEvent(QMouseEvent* evento)
{
    const QPoint pos = evento->position().toPoint();
    const QModelIndex indice = indexAt(pos);
    // The release must fall on the button of the row that was pressed; dragging off it before
    // letting go cancels the click.
    const bool mismo = m_pulsada.isValid() && indice == m_pulsada
                       && DelegadoImportar::rectBoton(visualRect(indice)).contains(pos);
    // Forgotten before the toggle and whatever the outcome, so no later release can act on an old
    // press.
    m_pulsada = QPersistentModelIndex();
    evento->accept();
    if (mismo)
        m_importacion.alternarQuitado(indice.data(FilasImportar::RolId).toLongLong());
}

// Only the button has a tooltip, and its text follows the same state as its icon. Elsewhere in the
// list any visible tip is hidden, and returning true keeps the base class from handling the event
// too.
bool ListaImportar::viewportEvent(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const QModelIndex indice = indexAt(ayuda->pos());
        if (indice.isValid() && DelegadoImportar::rectBoton(visualRect(indice)).contains(ayuda->pos())) {
            QToolTip::showText(ayuda->globalPos(), indice.data(FilasImportar::RolQuitada).toBool()
                                                       ? L("Volver a ponerla")
                                                       : L("Quitar de la playlist"),
                               viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QListView::viewportEvent(evento);
}
