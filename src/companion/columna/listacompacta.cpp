/*
 * Shows tracks as compact rows. The delegate asks the list for a FilaCompacta, built on the spot
 * from the model's tracks, and has it paint itself; since no row is kept between paints, a change
 * in the player, the downloads or the network just asks for a repaint. A timer turns the spinner
 * while a listed track is loading for pre-listening or having its MP3 extracted. Mouse moves
 * follow the hovered zone and start drags, and a release that ends without a drag runs the action
 * of its zone.
 */
#include "companion/columna/listacompacta.h"

#include "app/red.h"
#include "app/seleccion.h"
#include "catalogue/descargas.h"
#include "console/arrastrecompa.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "tracks/asa.h"
#include "tracks/listatemas.h"
#include "tracks/vistapreviaarrastre.h"
#include "ui/gestos.h"

#include <QApplication>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kPasoGiro = 50;

} // namespace

DelegadoCompacto::DelegadoCompacto(ListaCompacta& lista) : QStyledItemDelegate(&lista), m_lista(lista) {}

void DelegadoCompacto::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    FilaCompacta::Pintura como;
    como.paleta = opcion.palette;
    como.base = opcion.font;
    como.escala = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    como.giro = m_lista.giro();
    // The list holds one hovered zone for all its rows, so it is passed to the row under the mouse
    // and the others get nada.
    como.encima = opcion.state & QStyle::State_MouseOver ? m_lista.encima() : FilaCompacta::Zona::nada;
    m_lista.fila(index.row()).pintar(*p, rectPintado(opcion.rect, opcion.widget), como);
}

QSize DelegadoCompacto::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex&) const
{
    // The option may arrive without a width; 320 stands in then. The height depends on the font
    // alone, not on the track.
    return {opcion.rect.width() > 0 ? opcion.rect.width() : 320, FilaCompacta::alto(opcion.font)};
}

ListaCompacta::ListaCompacta(const ModelosCompacta& m, QWidget* parent)
    : ListaFilas(parent)
    , m_m(m)
    , m_modelo(new ModeloTemas(this))
    , m_giroTimer(new QTimer(this))
{
    setModel(m_modelo);
    setItemDelegate(new DelegadoCompacto(*this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);

    QWidget* vp = viewport();
    // The viewport is both what the lambda captures and the context of its connections, so they
    // end together with it.
    const auto todo = [vp] { vp->update(); };
    const ModelosFila& f = m_m.fila;
    // Each model may be absent; its part of the row then simply has no signal to follow.
    if (f.rep) {
        connect(f.rep, &Reproductor::actualChanged, vp, todo);
        connect(f.rep, &Reproductor::sonandoChanged, vp, todo);
    }
    if (f.sel)
        connect(f.sel, &Seleccion::temaChanged, vp, todo);
    if (f.red)
        connect(f.red, &Red::conectadaChanged, vp, todo);
    if (f.vecinos)
        connect(f.vecinos, &VecinosFila::cambiaron, vp, todo);
    if (f.dl) {
        // A progress tick repaints the rows of its track only.
        connect(f.dl, &Descargas::progreso, this, [this](const QString& clave) { repintarClave(clave); });
        connect(f.dl, &Descargas::enCursoChanged, this, [this, vp] {
            vp->update();
            actualizarGiro();
        });
        connect(f.dl, &Descargas::hechasChanged, vp, todo);
    }
    if (f.pre) {
        const auto pre = [this, vp] {
            vp->update();
            actualizarGiro();
        };
        connect(f.pre, &PreEscucha::temaChanged, this, pre);
        connect(f.pre, &PreEscucha::cargandoChanged, this, pre);
    }
    connect(m_modelo, &ModeloTemas::archivosMirados, vp, todo);
    m_giroTimer->setInterval(kPasoGiro);
    connect(m_giroTimer, &QTimer::timeout, this, [this] {
        // A twelfth of a turn every 50 ms makes a full turn in 600 ms; fmod brings the value back
        // to the start after each one.
        m_giro = std::fmod(m_giro + 1.0 / 12, 1.0);
        // Extractions can touch several tracks at once, so the whole viewport is repainted; a
        // pre-listen concerns one track, and its rows are enough.
        if (extrayendoMP3())
            viewport()->update();
        else if (m_m.fila.pre && m_m.fila.pre->tema())
            repintarClave(m_m.fila.pre->tema()->clave());
    });
    m_modelo->seguirArchivos();
}

void ListaCompacta::setTemas(const QList<Tema>& temas)
{
    m_modelo->setTemas(temas);
}

const QList<Tema>& ListaCompacta::temas() const
{
    return m_modelo->temas();
}

FilaCompacta ListaCompacta::fila(int fila) const
{
    const QList<Tema>& temas = m_modelo->temas();
    // A row number out of range gives a row with an empty track instead of reading past the list,
    // for instance when the list has shrunk since a press.
    if (fila < 0 || fila >= temas.size())
        return FilaCompacta(Tema{}, {}, m_m);
    return FilaCompacta(temas.at(fila), temas, m_m, m_modelo->archivo(fila));
}

void ListaCompacta::repintarClave(const QString& clave)
{
    // The same track can stand in several rows, and each of them has to be repainted.
    for (const int fila : m_modelo->filasDe(clave))
        viewport()->update(visualRect(m_modelo->index(fila)));
}

void ListaCompacta::actualizarGiro()
{
    const PreEscucha* pre = m_m.fila.pre;
    // Work on tracks that this list does not show leaves the timer stopped, so an idle list costs
    // no repaints.
    const bool girar =
        (pre && pre->cargando() && pre->tema() && !m_modelo->filasDe(pre->tema()->clave()).isEmpty()) || extrayendoMP3();
    // Starting an active QTimer restarts its interval; with frequent download signals the next
    // step would keep being put off.
    if (girar && !m_giroTimer->isActive())
        m_giroTimer->start();
    else if (!girar)
        m_giroTimer->stop();
}

bool ListaCompacta::extrayendoMP3() const
{
    if (!m_m.fila.dl)
        return false;
    // An extraction runs under its track's key with this ending.
    const QString sufijo = QStringLiteral("#mp3");
    for (auto it = m_m.fila.dl->enCurso().keyBegin(); it != m_m.fila.dl->enCurso().keyEnd(); ++it) {
        // A key "abc#mp3" loses its last four characters and "abc" is looked up among the rows. A
        // download without the ending does not count.
        if (it->endsWith(sufijo) && !m_modelo->filasDe(it->chopped(sufijo.size())).isEmpty())
            return true;
    }
    return false;
}

void ListaCompacta::mouseMoveEvent(QMouseEvent* evento)
{
    const QPoint pos = evento->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    const FilaCompacta::Zona zona =
        idx.isValid() ? fila(idx.row()).zona(rectDeFila(idx), pos, font()) : FilaCompacta::Zona::nada;
    // The hover is updated before the drag checks, so it follows the mouse with no button pressed
    // too.
    m_encima.mover(*this, idx, zona);
    // An empty m_inicio means that no press is waiting to become a drag, either because there was
    // none or because its drag has already started.
    if (!m_inicio || !(evento->buttons() & Qt::LeftButton) || !m_pulsada.isValid())
        return;
    // The distance adds both axes: with a start distance of 10, moving 6 across and 3 down gives 9
    // and is still a click.
    if ((pos - *m_inicio).manhattanLength() < QApplication::startDragDistance())
        return;
    // A video's MP3 handle drags its file once it is there; before, it is a download button.
    if (m_zonaPulsada == FilaCompacta::Zona::agarraderaMP3) {
        if (const auto ruta = fila(m_pulsada.row()).archivoAgarradera(true)) {
            // Cleared before the drag begins, so that a later move cannot start a second one from
            // the same press.
            m_inicio.reset();
            Asa::arrastrar(this, *ruta);
        }
        return;
    }
    // The row and its handle both drag the track.
    if (m_zonaPulsada != FilaCompacta::Zona::fila && m_zonaPulsada != FilaCompacta::Zona::agarradera)
        return;
    m_inicio.reset();
    arrastrarFila(fila(m_pulsada.row()));
}

void ListaCompacta::mouseReleaseEvent(QMouseEvent* evento)
{
    // The result carries the row itself besides its zone, so the actions below need no new lookup
    // by index.
    const std::optional<Clic> clic = soltar(evento);
    if (!clic)
        return;
    switch (clic->zona) {
    case FilaCompacta::Zona::pre:
        clic->fila.preEscuchar();
        break;
    case FilaCompacta::Zona::cola:
        clic->fila.alCola(this, clic->donde);
        break;
    case FilaCompacta::Zona::agarradera:
    case FilaCompacta::Zona::agarraderaMP3:
        clic->fila.bajarDesdeAgarradera(clic->zona == FilaCompacta::Zona::agarraderaMP3);
        break;
    case FilaCompacta::Zona::fila:
    case FilaCompacta::Zona::nada:
        break;
    }
}

void ListaCompacta::leaveEvent(QEvent* evento)
{
    m_encima.olvidar(*this);
    ListaFilas::leaveEvent(evento);
}

void ListaCompacta::contextMenuEvent(QContextMenuEvent* evento)
{
    menuDeFila(evento);
}

bool ListaCompacta::viewportEvent(QEvent* evento)
{
    // The base class sees the event when the row help has not handled it.
    return ayudaDeFila(evento) || ListaFilas::viewportEvent(evento);
}

void ListaCompacta::arrastrarFila(const FilaCompacta& f)
{
    if (!m_m.arrastre)
        return;
    QMimeData* datos = m_m.arrastre->proveedor(f.tema(), {});
    const QPixmap imagen = VistaPreviaArrastre::imagen(f.tema(), 1, devicePixelRatioF());
    // The hot spot is in logical pixels while the image's height is in device pixels: 80 at a
    // ratio of 2 is 40 logical, and its half puts the mouse at (20, 20). The lower bound of 1
    // keeps a smaller ratio from enlarging the result.
    Gestos::actual().arrastrar(this, datos, imagen,
                               QPoint(20, static_cast<int>(imagen.height() / std::max<qreal>(1, imagen.devicePixelRatio()) / 2)));
}
