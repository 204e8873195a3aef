#include "requests/vistas/listapeticiones.h"

#include "catalogue/descargas.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "tracks/asa.h"
#include "tracks/listatemas.h"
#include "tracks/portada.h"
#include "ui/cargadorimagenes.h"

#include <QApplication>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

QString sinSufijoMP3(const QString& clave)
{
    static const QString mp3 = QStringLiteral("#mp3");
    return clave.endsWith(mp3) ? clave.chopped(mp3.size()) : clave;
}

} // namespace

void ModeloPeticiones::setPeticiones(const QList<Peticion>& lista)
{
    beginResetModel();
    m_lista = lista;
    m_filas.clear();
    m_archivos.clear();
    for (int i = 0; i < m_lista.size(); ++i) {
        const std::optional<Tema> t = m_lista.at(i).tema();
        if (!t)
            continue;
        m_filas[t->clave()].append(i);
        // Asked once here, not at every paint: a library on a slow share never holds up painting.
        if (t->origen == Origen::vdj && m_lista.at(i).pendiente())
            m_archivos.insert(i, ArchivoVDJ::mirar(t->id));
    }
    endResetModel();
}

std::optional<ArchivoVDJ> ModeloPeticiones::archivo(int fila) const
{
    const auto it = m_archivos.constFind(fila);
    if (it == m_archivos.cend())
        return std::nullopt;
    return *it;
}

int ModeloPeticiones::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lista.size());
}

QVariant ModeloPeticiones::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lista.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_lista.at(index.row()).tituloVisible();
    return {};
}

DelegadoPeticiones::DelegadoPeticiones(ListaPeticiones& lista) : QStyledItemDelegate(&lista), m_lista(lista) {}

void DelegadoPeticiones::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    const FilaPeticion f = m_lista.fila(index.row());
    if (alPintar)
        alPintar(f.peticion());
    const FilaPeticion::Zona encima =
        index == QModelIndex(m_lista.m_encima.indice) ? m_lista.m_encima.zona : FilaPeticion::Zona::nada;
    f.pintar(*p, rectPintado(opcion.rect, opcion.widget), opcion.palette, opcion.font, encima);
}

QSize DelegadoPeticiones::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    const int ancho = m_lista.anchoFilas();
    return {ancho, m_lista.fila(index.row()).alto(opcion.font, ancho)};
}

ListaPeticiones::ListaPeticiones(Peticiones* pet, bool esCola, std::function<void(const Peticion&)> buscar,
                                 const ModelosFila& modelos, QWidget* parent)
    : ListaFilasAlTope(300, parent)
    , m_pet(pet)
    , m_esCola(esCola)
    , m_buscar(std::move(buscar))
    , m_modelos(modelos)
    , m_modelo(new ModeloPeticiones(this))
    , m_delegado(new DelegadoPeticiones(*this))
{
    // Rows as tall as their text.
    setUniformItemSizes(false);
    setModel(m_modelo);
    setItemDelegate(m_delegado);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    conectarModelos();
    ajustarAlto();
}

void ListaPeticiones::conectarModelos()
{
    QWidget* vp = viewport();
    const auto todo = [vp] { vp->update(); };
    if (Reproductor* rep = m_modelos.rep)
        connect(rep, &Reproductor::actualChanged, vp, todo);
    if (PreEscucha* pre = m_modelos.pre) {
        connect(pre, &PreEscucha::temaChanged, vp, todo);
        connect(pre, &PreEscucha::cargandoChanged, vp, todo);
    }
    if (Descargas* dl = m_modelos.dl) {
        // A progress tick repaints the row of its track only.
        connect(dl, &Descargas::progreso, this, [this](const QString& clave) { repintarClave(sinSufijoMP3(clave)); });
        connect(dl, &Descargas::enCursoChanged, this, [this, dl] {
            for (const QString& clave : clavesQueCambian(dl->enCurso(), m_enCurso))
                repintarClave(sinSufijoMP3(clave));
        });
        connect(dl, &Descargas::hechasChanged, vp, todo);
        m_enCurso = QSet<QString>(dl->enCurso().keyBegin(), dl->enCurso().keyEnd());
    }
    // "+ Cola" comes and goes with VirtualDJ: the buttons move and the rows may change height.
    if (VecinosFila* vecinos = m_modelos.vecinos)
        connect(vecinos, &VecinosFila::cambiaron, this, [this] {
            ajustarAlto();
            doItemsLayout();
            viewport()->update();
        });
    connect(&Portada::cargador(), &CargadorImagenes::lista, vp, todo);
}

void ListaPeticiones::repintarClave(const QString& clave)
{
    for (const int f : m_modelo->filasDe(clave))
        viewport()->update(visualRect(m_modelo->index(f)));
}

void ListaPeticiones::setPeticiones(const QList<Peticion>& lista)
{
    m_encima = {};
    m_modelo->setPeticiones(lista);
    ajustarAlto();
}

FilaPeticion ListaPeticiones::fila(int fila) const
{
    const QList<Peticion>& lista = m_modelo->peticiones();
    if (fila < 0 || fila >= lista.size())
        return FilaPeticion(Peticion{}, std::nullopt, false, false, nullptr, {});
    const int n = static_cast<int>(lista.size());
    return FilaPeticion(lista.at(fila), m_esCola ? std::optional<int>(fila + 1) : std::nullopt, m_esCola && fila == 0,
                        m_esCola && fila == n - 1, m_pet, m_buscar, m_modelos, m_modelo->archivo(fila));
}

QRect ListaPeticiones::rectDe(int f, FilaPeticion::Zona zona) const
{
    const QModelIndex idx = m_modelo->index(f);
    return fila(f).rectDe(zona, rectDeFila(idx), font()).toAlignedRect();
}

QRect ListaPeticiones::rectATH(int f, int i, bool si) const
{
    const QModelIndex idx = m_modelo->index(f);
    return fila(f).rectATH(i, si, rectDeFila(idx), font()).toAlignedRect();
}

void ListaPeticiones::mousePressEvent(QMouseEvent* evento)
{
    ListaFilas::mousePressEvent(evento);
    m_athPulsada = -1;
    if (m_zonaPulsada == FilaPeticion::Zona::athSi || m_zonaPulsada == FilaPeticion::Zona::athNo)
        m_athPulsada = fila(m_pulsada.row()).athEn(rectDeFila(m_pulsada), evento->position().toPoint(), font());
}

void ListaPeticiones::mouseMoveEvent(QMouseEvent* evento)
{
    const QPoint pos = evento->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    const FilaPeticion::Zona zona = idx.isValid() ? fila(idx.row()).zona(rectDeFila(idx), pos, font())
                                                  : FilaPeticion::Zona::nada;
    m_encima.mover(*this, idx, zona);
    const bool enAgarradera = zona == FilaPeticion::Zona::agarradera || zona == FilaPeticion::Zona::agarraderaMP3;
    if (enAgarradera && fila(idx.row()).archivoAgarradera(zona == FilaPeticion::Zona::agarraderaMP3))
        viewport()->setCursor(Qt::OpenHandCursor);
    else
        viewport()->unsetCursor();

    if (!m_inicio || !(evento->buttons() & Qt::LeftButton) || !m_pulsada.isValid())
        return;
    const QPoint d = pos - *m_inicio;
    const FilaPeticion f = fila(m_pulsada.row());
    if (m_zonaPulsada == FilaPeticion::Zona::fila) {
        if (d.manhattanLength() < QApplication::startDragDistance())
            return;
        m_inicio.reset();
        arrastrarFila(f);
        return;
    }
    if (m_zonaPulsada == FilaPeticion::Zona::agarradera || m_zonaPulsada == FilaPeticion::Zona::agarraderaMP3) {
        if (std::hypot(d.x(), d.y()) <= Asa::kUmbral)
            return;
        // Asked now: the file may have arrived since the press; without one a later move tries again.
        const auto ruta = f.archivoAgarradera(m_zonaPulsada == FilaPeticion::Zona::agarraderaMP3);
        if (!ruta)
            return;
        m_inicio.reset();
        Asa::arrastrar(this, *ruta);
    }
}

void ListaPeticiones::arrastrarFila(const FilaPeticion& f)
{
    // The track's file when it is on disk, else what the download manager promises; without a
    // track an empty item.
    QMimeData* datos = f.datosArrastre();
    const QPixmap imagen = f.imagenArrastre(devicePixelRatioF());
    const qreal escala = std::max<qreal>(1, imagen.devicePixelRatio());
    Gestos::actual().arrastrar(this, datos, imagen,
                               imagen.isNull() ? QPoint() : QPoint(20, static_cast<int>(imagen.height() / escala / 2)));
}

void ListaPeticiones::mouseReleaseEvent(QMouseEvent* evento)
{
    const int ath = m_athPulsada;
    m_athPulsada = -1;
    const QPoint pos = evento->position().toPoint();
    const std::optional<Clic> clic = soltar(evento);
    if (!clic)
        return;
    if (clic->zona == FilaPeticion::Zona::athSi || clic->zona == FilaPeticion::Zona::athNo) {
        // Only on the line where the press began.
        const QModelIndex idx = indexAt(pos);
        if (ath >= 0 && clic->fila.athEn(rectDeFila(idx), pos, font()) == ath)
            clic->fila.verificarATH(ath, clic->zona == FilaPeticion::Zona::athSi);
        return;
    }
    clic->fila.accion(clic->zona, this, clic->donde);
}

void ListaPeticiones::leaveEvent(QEvent* evento)
{
    m_encima.olvidar(*this);
    viewport()->unsetCursor();
    ListaFilas::leaveEvent(evento);
}

void ListaPeticiones::contextMenuEvent(QContextMenuEvent* evento)
{
    menuDeFila(evento);
}

bool ListaPeticiones::viewportEvent(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        // The first line's items explain themselves; the rest is the row's parts' help.
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const QModelIndex idx = indexAt(ayuda->pos());
        if (idx.isValid()) {
            const QString texto = fila(idx.row()).ayudaEn(rectDeFila(idx), ayuda->pos(), font());
            if (!texto.isEmpty()) {
                QToolTip::showText(ayuda->globalPos(), textoPlano::ayuda(texto), viewport());
                return true;
            }
        }
    }
    return ayudaDeFila(evento) || ListaFilas::viewportEvent(evento);
}
