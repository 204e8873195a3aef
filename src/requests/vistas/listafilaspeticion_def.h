/*
 * Turns mouse events and the signals of the player, the downloads and the neighbours into
 * repaints, drags and actions on a list of request rows. A row object is made from its row number
 * whenever one is needed, and the same object measures, paints and hit-tests, so the three agree
 * on the geometry. A press fixes the row, the zone and the start point; from there a long enough
 * move becomes a drag, or a release that counts as a click reaches the row's action.
 */
#pragma once

// The bodies of the request lists' shared behaviour, for the two files that instantiate it for their
// rows (the requests screen's list and the companion's compact one).

#include "requests/vistas/listafilaspeticion.h"

#include "catalogue/descargas.h"
#include "player/reproductor.h"
#include "tracks/asa.h"
#include "tracks/listatemas.h"

#include <QApplication>
#include <QMimeData>

#include <cmath>

namespace filasPeticion {

// Rows are indexed by the track's key, while a download's key may carry an ending: `abc#mp3`
// becomes `abc`, and a key without it comes back unchanged.
inline QString sinSufijoMP3(const QString& clave)
{
    static const QString mp3 = QStringLiteral("#mp3");
    return clave.endsWith(mp3) ? clave.chopped(mp3.size()) : clave;
}

} // namespace filasPeticion

template <typename Fila>
DelegadoFilasPeticion<Fila>::DelegadoFilasPeticion(ListaFilasPeticion<Fila>& lista)
    : QStyledItemDelegate(&lista), m_lista(lista)
{
}

template <typename Fila>
void DelegadoFilasPeticion<Fila>::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    const Fila f = m_lista.fila(index.row());
    if (alPintar)
        alPintar(f.peticion());
    // Just the row under the mouse is told its hovered zone; the others paint with `nada`.
    const typename Fila::Zona encima =
        index == QModelIndex(m_lista.m_encima.indice) ? m_lista.m_encima.zona : Fila::Zona::nada;
    f.pintar(*p, rectPintado(opcion.rect, opcion.widget), opcion.palette, opcion.font, encima);
}

template <typename Fila>
QSize DelegadoFilasPeticion<Fila>::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    // The list's own row width is used rather than the option's rectangle, because the height
    // follows from the width.
    const int ancho = m_lista.anchoFilas();
    return {ancho, m_lista.fila(index.row()).alto(opcion.font, ancho)};
}

template <typename Fila>
ListaFilasPeticion<Fila>::ListaFilasPeticion(Peticiones* pet, bool esCola, std::function<void(const Peticion&)> buscar,
                                             const ModelosFila& modelos, int anchoMinimo, QWidget* parent)
    : ListaFilasAlTope<Fila>(anchoMinimo, parent)
    , m_pet(pet)
    , m_esCola(esCola)
    , m_buscar(std::move(buscar))
    , m_modelos(modelos)
    , m_modelo(new ModeloPeticiones(this))
    , m_delegado(new DelegadoFilasPeticion<Fila>(*this))
{
    // Rows as tall as their text.
    this->setUniformItemSizes(false);
    this->setModel(m_modelo);
    this->setItemDelegate(m_delegado);
    this->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    this->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    this->setAutoFillBackground(false);
    this->viewport()->setAutoFillBackground(false);
    conectarModelos();
    // The model has no rows yet, so this fits an empty list; `setPeticiones` fits it again.
    this->ajustarAlto();
}

template <typename Fila>
void ListaFilasPeticion<Fila>::conectarModelos()
{
    QWidget* vp = this->viewport();
    // The viewport is also the context of these connections, so they end with it and the lambda
    // never updates a deleted widget.
    const auto todo = [vp] { vp->update(); };
    if (Reproductor* rep = m_modelos.rep)
        QObject::connect(rep, &Reproductor::actualChanged, vp, todo);
    if (Descargas* dl = m_modelos.dl) {
        // A progress tick repaints the row of its track only.
        QObject::connect(dl, &Descargas::progreso, this,
                         [this](const QString& clave) { repintarClave(filasPeticion::sinSufijoMP3(clave)); });
        QObject::connect(dl, &Descargas::enCursoChanged, this, [this, dl] {
            for (const QString& clave : clavesQueCambian(dl->enCurso(), m_enCurso))
                repintarClave(filasPeticion::sinSufijoMP3(clave));
        });
        QObject::connect(dl, &Descargas::hechasChanged, vp, todo);
        // The set to compare with starts from the downloads already under way, so the first change
        // is measured against them.
        m_enCurso = QSet<QString>(dl->enCurso().keyBegin(), dl->enCurso().keyEnd());
    }
    // "+ Cola" comes and goes with VirtualDJ: the buttons move and the rows may change height.
    if (VecinosFila* vecinos = m_modelos.vecinos)
        QObject::connect(vecinos, &VecinosFila::cambiaron, this, [this] {
            // A new list height is not enough: the view keeps the row positions of its last layout
            // until it is told to lay them out again.
            this->ajustarAlto();
            this->doItemsLayout();
            this->viewport()->update();
        });
}

template <typename Fila>
void ListaFilasPeticion<Fila>::repintarClave(const QString& clave)
{
    // A key that no row has gives an empty list, so downloads of other tracks repaint nothing
    // here.
    for (const int f : m_modelo->filasDe(clave))
        this->viewport()->update(this->visualRect(m_modelo->index(f)));
}

template <typename Fila>
void ListaFilasPeticion<Fila>::setPeticiones(const QList<Peticion>& lista)
{
    // The hovered index belongs to the old rows, so it is dropped before the model resets.
    m_encima = {};
    m_modelo->setPeticiones(lista);
    this->ajustarAlto();
}

template <typename Fila>
QRect ListaFilasPeticion<Fila>::rectDe(int f, Zona zona) const
{
    // Rounds outwards so that the whole button is covered: edges at 10.4 and 20.2 become 10 and
    // 21.
    return this->fila(f).rectDe(zona, this->rectDeFila(m_modelo->index(f)), this->font()).toAlignedRect();
}

template <typename Fila>
QRect ListaFilasPeticion<Fila>::rectATH(int f, int i, bool si) const
{
    return this->fila(f).rectATH(i, si, this->rectDeFila(m_modelo->index(f)), this->font()).toAlignedRect();
}

template <typename Fila>
void ListaFilasPeticion<Fila>::mousePressEvent(QMouseEvent* evento)
{
    // The base class goes first, since the row and zone read below must be those of this press.
    // Any press outside a tip's buttons leaves -1, which no release can match.
    ListaFilas<Fila>::mousePressEvent(evento);
    m_athPulsada = -1;
    if (this->m_zonaPulsada == Zona::athSi || this->m_zonaPulsada == Zona::athNo)
        m_athPulsada = this->fila(this->m_pulsada.row())
                           .athEn(this->rectDeFila(this->m_pulsada), evento->position().toPoint(), this->font());
}

template <typename Fila>
void ListaFilasPeticion<Fila>::mouseMoveEvent(QMouseEvent* evento)
{
    const QPoint pos = evento->position().toPoint();
    const QModelIndex idx = this->indexAt(pos);
    const Zona zona = idx.isValid() ? this->fila(idx.row()).zona(this->rectDeFila(idx), pos, this->font()) : Zona::nada;
    m_encima.mover(*this, idx, zona);
    // Off the rows the zone is `nada`, which also keeps the next condition from asking for a row
    // that does not exist.
    const bool enAgarradera = zona == Zona::agarradera || zona == Zona::agarraderaMP3;
    if (enAgarradera && this->fila(idx.row()).archivoAgarradera(zona == Zona::agarraderaMP3))
        this->viewport()->setCursor(Qt::OpenHandCursor);
    else
        this->viewport()->unsetCursor();

    if (!this->m_inicio || !(evento->buttons() & Qt::LeftButton) || !this->m_pulsada.isValid())
        return;
    const QPoint d = pos - *this->m_inicio;
    const Fila f = this->fila(this->m_pulsada.row());
    if (this->m_zonaPulsada == Zona::fila) {
        // The row counts the sum of both axes: with a start distance of 10, a move of 6 and 3 is
        // still a click, one of 6 and 5 drags.
        if (d.manhattanLength() < QApplication::startDragDistance())
            return;
        // Cleared before the drag starts, so one press gives one drag: later moves stop at the
        // check above.
        this->m_inicio.reset();
        arrastrarFila(f);
        return;
    }
    if (this->m_zonaPulsada == Zona::agarradera || this->m_zonaPulsada == Zona::agarraderaMP3) {
        // The handle measures the straight distance instead: a move of 3 and 4 counts as 5 here,
        // where the row would count 7.
        if (std::hypot(d.x(), d.y()) <= Asa::kUmbral)
            return;
        // Asked now: the file may have arrived since the press; without one a later move tries again.
        const auto ruta = f.archivoAgarradera(this->m_zonaPulsada == Zona::agarraderaMP3);
        if (!ruta)
            return;
        this->m_inicio.reset();
        Asa::arrastrar(this, *ruta);
    }
}

template <typename Fila>
void ListaFilasPeticion<Fila>::arrastrarFila(const Fila& f)
{
    // The track's file when it is on disk, else what the download manager promises; without a
    // track an empty item.
    QMimeData* datos = f.datosArrastre();
    const QPixmap imagen = f.imagenArrastre(this->devicePixelRatioF());
    // The image's height is in device pixels and the grab point in logical ones: 80 pixels at a
    // ratio of 2 put it at 20, half of the visible 40.
    const qreal escala = std::max<qreal>(1, imagen.devicePixelRatio());
    Gestos::actual().arrastrar(this, datos, imagen,
                               imagen.isNull() ? QPoint() : QPoint(20, static_cast<int>(imagen.height() / escala / 2)));
}

template <typename Fila>
void ListaFilasPeticion<Fila>::mouseReleaseEvent(QMouseEvent* evento)
{
    // Taken and cleared before the early return below, so a release that is no click leaves no tip
    // behind for the next one.
    const int ath = m_athPulsada;
    m_athPulsada = -1;
    const QPoint pos = evento->position().toPoint();
    const auto clic = this->soltar(evento);
    if (!clic)
        return;
    if (clic->zona == Zona::athSi || clic->zona == Zona::athNo) {
        // Only on the line where the press began.
        const QModelIndex idx = this->indexAt(pos);
        // The zone alone cannot tell two tips apart: pressing confirm on tip 0 and releasing on
        // confirm of tip 1 gives `athSi` both times, but 1 is not 0 and nothing is verified.
        if (ath >= 0 && clic->fila.athEn(this->rectDeFila(idx), pos, this->font()) == ath)
            clic->fila.verificarATH(ath, clic->zona == Zona::athSi);
        return;
    }
    clic->fila.accion(clic->zona, this, clic->donde);
}

template <typename Fila>
void ListaFilasPeticion<Fila>::leaveEvent(QEvent* evento)
{
    // Moves stop arriving once the mouse is outside, so the hover and the hand cursor have to be
    // cleared here.
    m_encima.olvidar(*this);
    this->viewport()->unsetCursor();
    ListaFilas<Fila>::leaveEvent(evento);
}

template <typename Fila>
void ListaFilasPeticion<Fila>::contextMenuEvent(QContextMenuEvent* evento)
{
    this->menuDeFila(evento);
}

template <typename Fila>
bool ListaFilasPeticion<Fila>::viewportEvent(QEvent* evento)
{
    // The row's help gets the event first; the base class sees just what the help did not take.
    return this->ayudaDeFila(evento) || ListaFilas<Fila>::viewportEvent(evento);
}
