/*
 * Shows another DJ's playlist as rows of a Qt list view and carries out their actions.
 * ModeloTemasDJ holds the playlist and one availability flag per track; ListaTemasDJ::fila
 * combines them into a short-lived FilaTemaDJ whenever a row is painted, clicked or asked for its
 * menu. That flag governs the row: without it there are no button zones and the actions return at
 * once. When EnOrden reports new answers the model updates its flags, and other changes, such as
 * the playing track or downloads, just repaint the viewport.
 */
#include "community/vistas/filatemadj.h"

#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/seleccion.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "community/enorden.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "tracks/asa.h"
#include "tracks/etiqueta.h"
#include "tracks/origen.h"
#include "tracks/portada.h"
#include "ui/letras.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kMargenV = 3;
constexpr qreal kMargenH = 4;
constexpr qreal kEntre = 10;
constexpr qreal kPosicion = 26;
constexpr qreal kCubierta = 36;
constexpr qreal kEntreLineas = 2;
constexpr qreal kEntreTitulo = 5;
constexpr qreal kTempo = 30;
constexpr qreal kBotonPre = 22;
constexpr qreal kLadoPre = 12.5;
constexpr qreal kAgarradera = 24;
constexpr qreal kApagada = 0.45;

QFont fPosicion(const QFont& b) { return letras::conPuntos(b, 12, QFont::Bold); }
QFont fTitulo(const QFont& b) { return letras::conPuntos(b, 13, QFont::DemiBold); }
QFont fArtista(const QFont& b) { return letras::conPuntos(b, 11.5); }
QFont fTempo(const QFont& b) { return piezasFila::mono(b, 11); }

} // namespace

// Where the parts of one row lie. Both pintar and zonas get it from disponer, so what is drawn and
// what can be clicked stay in step.
struct FilaTemaDJ::Disposicion
{
    QRectF fondo;
    QRectF posicion;
    QRectF cubierta;
    QRectF texto;
    QRectF etiqueta;
    std::optional<QRectF> tempo;
    // The buttons and the handle, only on a track that is here.
    ZonasFila<Zona> zonas;
};

FilaTemaDJ::FilaTemaDJ(std::shared_ptr<const PlaylistDJ> p, int i, bool disponible, EnOrden* orden,
                       const ModelosFila& modelos)
    : m_p(std::move(p)), m_i(i), m_disponible(disponible), m_orden(orden), m_m(modelos)
{
}

// Needs a playlist whose track list is set and a position inside it; nothing is checked here. The
// model has one row per track, so its valid indexes meet this.
const Tema& FilaTemaDJ::tema() const
{
    return m_p->temas->at(m_i);
}

QString FilaTemaDJ::textoArchivoDJ()
{
    return L("Archivo del DJ");
}

QString FilaTemaDJ::ayudaArchivoDJ()
{
    return L("Es un archivo de la computadora de su DJ: aquí no está disponible y se salta");
}

// The tallest of cover, two text lines and handle, plus the margin above and below, rounded up.
// With text 34 high the cover's 36 wins and the row is 36 + 6 = 42.
int FilaTemaDJ::alto(const QFont& base)
{
    const qreal columna = QFontMetricsF(fTitulo(base)).height() + kEntreLineas + QFontMetricsF(fArtista(base)).height();
    return static_cast<int>(std::ceil(std::max({kCubierta, columna, kAgarradera}) + 2 * kMargenV));
}

FilaTema FilaTemaDJ::comun() const
{
    return FilaTema(tema(), {}, m_m, ArchivoVDJ{m_disponible, true});
}

// Null means no button, either because the track is not here or because nobody has lent one for
// that zone. disponer and pulsarBoton test for it before use.
BotonFila* FilaTemaDJ::boton(Zona zona) const
{
    if (!m_disponible)
        return nullptr;
    if (zona == Zona::meGusta)
        return m_m.de(&VecinosFila::meGusta);
    if (zona == Zona::menu)
        return m_m.de(&VecinosFila::menuFila);
    return nullptr;
}

bool FilaTemaDJ::esActual() const
{
    return m_m.rep && m_m.rep->actual() == tema();
}

// Works inwards from the right edge: each piece placed through h takes its room to the left of the
// one before, so the order of these calls is the order on screen. The number and cover are fixed
// at the left, and the text gets what remains.
FilaTemaDJ::Disposicion FilaTemaDJ::disponer(const QRect& rect, const QFont& base) const
{
    Disposicion d;
    d.fondo = QRectF(rect);
    const QRectF linea = d.fondo.adjusted(kMargenH, kMargenV, -kMargenH, -kMargenV);
    const qreal cy = linea.center().y();
    piezasFila::Hilera h{linea.right(), cy, kEntre};
    const Tema& t = tema();
    // A track that is not here reserves no room for buttons, so its tempo and label move to the
    // right edge.
    if (m_disponible) {
        if (const BotonFila* b = boton(Zona::menu); b && b->tamano(t))
            d.zonas.poner(Zona::menu, h.poner(*b->tamano(t)));
        d.zonas.poner(Zona::agarradera, h.agarraderas(kAgarradera, false, base).archivo);
        if (const BotonFila* b = boton(Zona::meGusta); b && b->tamano(t))
            d.zonas.poner(Zona::meGusta, h.poner(*b->tamano(t)));
        if (m_m.compa())
            d.zonas.poner(Zona::pre, h.poner({kBotonPre, kBotonPre}));
    }
    // A tempo below 1 counts as unknown: no room is kept and pintar draws none.
    if (t.bpm >= 1)
        d.tempo = h.poner({kTempo, QFontMetricsF(fTempo(base)).height()});
    const QSizeF etiqueta = m_disponible ? EtiquetaOrigen::tamano(t, base) : Etiqueta::tamano(textoArchivoDJ(), base);
    d.etiqueta = h.poner(etiqueta);
    // For a row starting at x = 0, the number runs from 4 to 30, the cover from 40 to 76, and the
    // text starts at 86.
    d.posicion = QRectF(linea.left(), linea.top(), kPosicion, linea.height());
    d.cubierta = QRectF(d.posicion.right() + kEntre, cy - kCubierta / 2, kCubierta, kCubierta);
    const qreal izquierda = d.cubierta.right() + kEntre;
    // In a very narrow row the right-hand pieces can reach past the cover; the width then stops at
    // 0 instead of going negative.
    d.texto = QRectF(izquierda, linea.top(), std::max<qreal>(0, h.x + kEntre - kEntre - izquierda), linea.height());
    return d;
}

ZonasFila<FilaTemaDJ::Zona> FilaTemaDJ::zonas(const QRect& rect, const QFont& base) const
{
    return disponer(rect, base).zonas;
}

void FilaTemaDJ::pintar(QPainter& p, const QRect& rect, const FilaTema::Pintura& como) const
{
    const Disposicion d = disponer(rect, como.base);
    const Tema& t = tema();
    const auto [sec, pri, pool] = piezasFila::tintas(como.paleta);
    const bool actual = esActual();

    piezasFila::empezar(p);
    // Compared by track, not by row, so a track listed twice is highlighted in both places. The
    // same holds for the playing track.
    if (m_m.sel && m_m.sel->tema() == t)
        piezasFila::fondoElegido(p, d.fondo, 0.12f);
    // Set after the selection background, which therefore keeps its full strength, while
    // everything drawn from here on is dimmed for a missing track. The restore at the end drops
    // the opacity again.
    p.setOpacity(m_disponible ? 1.0 : kApagada);

    p.setFont(fPosicion(como.base));
    p.setPen(actual ? pool : sec);
    p.drawText(d.posicion, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QString::number(m_i + 1));

    Portada::pintar(p, d.cubierta, t, Portada::cargador());

    const QFont ft = fTitulo(como.base);
    const QFont fa = fArtista(como.base);
    const QFontMetricsF mt(ft), ma(fa);
    // Top of the title, so that both lines are centred as one block. With heights 18 and 14 and
    // the gap of 2, the block is 34 high and starts 17 above the centre.
    const qreal y = d.texto.center().y() - (mt.height() + kEntreLineas + ma.height()) / 2;
    // Without the downloads model, or for a track that is not here, the mark stays at its default.
    const EstadoBajada marca = m_disponible && m_m.dl ? estadoBajada(t, *m_m.dl) : EstadoBajada{};
    piezasFila::tituloYArtista(p, d.texto.left(), y, d.texto.width(), t, marca,
                               {ft, fa, actual ? pool : pri, sec, kEntreTitulo, kEntreLineas}, como.base, como.escala);

    if (m_disponible)
        EtiquetaOrigen::pintar(p, d.etiqueta.topLeft(), t, sec, como.base);
    else
        Etiqueta::pintar(p, d.etiqueta.topLeft(), textoArchivoDJ(), Qt::transparent, false, sec, como.base);
    if (d.tempo) {
        p.setFont(fTempo(como.base));
        p.setPen(sec);
        p.drawText(*d.tempo, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QString::number(t.bpm));
    }
    // A track here shows no spinner while it loads for pre-listening.
    if (const auto pre = d.zonas.de(Zona::pre))
        piezasFila::pre(p, *pre, m_m.pre && m_m.pre->tema() == t, false, kLadoPre, sec, como.giro, como.escala,
                        piezasFila::Giro::arco);
    piezasFila::prestado(p, d.zonas, Zona::meGusta, boton(Zona::meGusta), t, como.paleta);
    if (const auto r = d.zonas.de(Zona::agarradera); r && m_m.dl)
        piezasFila::agarraderas(p, {*r, std::nullopt}, t, *m_m.dl, archivoAgarradera().has_value(), como.base, sec,
                                como.escala, como.giro);
    piezasFila::prestado(p, d.zonas, Zona::menu, boton(Zona::menu), t, como.paleta);
    p.restore();
}

QString FilaTemaDJ::ayuda(Zona zona) const
{
    switch (zona) {
    case Zona::pre:
        return comun().ayuda(FilaTema::Zona::pre);
    case Zona::meGusta:
        return comun().ayuda(FilaTema::Zona::meGusta);
    case Zona::menu:
        return comun().ayuda(FilaTema::Zona::menu);
    case Zona::agarradera:
        return comun().ayuda(FilaTema::Zona::agarradera);
    // Only a missing track explains itself on the bare row; an available one has help just on its
    // buttons and handle.
    case Zona::fila:
        return m_disponible ? QString() : ayudaArchivoDJ();
    case Zona::nada:
        return {};
    }
    return {};
}

void FilaTemaDJ::seleccionar() const
{
    if (m_disponible && m_m.sel)
        m_m.sel->setTema(tema());
}

// Hands over the playlist and the position rather than the track, so playback can go on from this
// row in the playlist's order.
void FilaTemaDJ::tocar() const
{
    if (m_disponible && m_orden)
        m_orden->tocarEnOrden(*m_p, m_i);
}

void FilaTemaDJ::preEscuchar() const
{
    if (m_disponible)
        comun().preEscuchar();
}

// Also the test for dragging: mouseMoveEvent starts a drag only when this gives a path, and pintar
// passes on whether there is one.
std::optional<QString> FilaTemaDJ::archivoAgarradera() const
{
    return m_disponible ? comun().archivoAgarradera(false) : std::nullopt;
}

void FilaTemaDJ::bajarDesdeAgarradera() const
{
    if (m_disponible)
        comun().bajarDesdeAgarradera(false);
}

void FilaTemaDJ::pulsarBoton(Zona zona, QWidget* vista, const QRect& donde) const
{
    if (BotonFila* b = boton(zona))
        b->pulsar(tema(), vista, donde);
}

// Leaves the menu untouched for a track that is not here. The entries of other areas are added
// only where they have been lent.
void FilaTemaDJ::llenarMenu(QMenu& menu) const
{
    if (!m_disponible)
        return;
    // The action fires later, so it holds a copy of the row. The copy shares ownership of the
    // playlist, which stays alive even if the list is given another one meanwhile.
    const FilaTemaDJ fila = *this;
    QObject::connect(menu.addAction(L("Reproducir desde aquí (en orden)")), &QAction::triggered, &menu,
                     [fila] { fila.tocar(); });
    const QList<Tema> solo{tema()};
    if (EntradasMenu* e = m_m.de(&VecinosFila::opcionMeGusta))
        e->anadir(menu, solo);
    if (EntradasMenu* e = m_m.de(&VecinosFila::menuAnadirPlaylist))
        e->anadir(menu, solo);
    if (EntradasMenu* e = m_m.de(&VecinosFila::menuMasCola))
        e->anadir(menu, solo);
}

// --- ModeloTemasDJ -------------------------------------------------------------------------------

ModeloTemasDJ::ModeloTemasDJ(EnOrden* orden, QObject* parent) : QAbstractListModel(parent), m_orden(orden)
{
    if (m_orden)
        connect(m_orden, &EnOrden::disponiblesChanged, this, &ModeloTemasDJ::releer);
}

// The playlist and its flags are replaced inside one model reset, so a view never reads rows of
// one against flags of the other.
void ModeloTemasDJ::setPlaylist(const PlaylistDJ& p)
{
    beginResetModel();
    m_p = std::make_shared<const PlaylistDJ>(p);
    m_disponibles.clear();
    // One flag per track, in track order. With no EnOrden to ask, every track counts as here
    // except those of VirtualDJ origin. A playlist without a track list leaves no flags and so no
    // rows.
    if (m_p->temas)
        for (const Tema& t : *m_p->temas)
            m_disponibles << (m_orden ? m_orden->temaDisponible(t) : t.origen != Origen::vdj);
    endResetModel();
    Q_EMIT disponiblesChanged();
}

// Signals each changed row by itself, but disponiblesChanged once per pass. Going from yes, no, no
// to yes, yes, no emits dataChanged for row 1 and then a single disponiblesChanged.
void ModeloTemasDJ::releer()
{
    if (!m_p || !m_p->temas || !m_orden)
        return;
    bool alguna = false;
    for (int i = 0; i < m_disponibles.size(); ++i) {
        const bool ahora = m_orden->temaDisponible(m_p->temas->at(i));
        if (ahora == m_disponibles.at(i))
            continue;
        m_disponibles[i] = ahora;
        alguna = true;
        Q_EMIT dataChanged(index(i), index(i));
    }
    if (alguna)
        Q_EMIT disponiblesChanged();
}

int ModeloTemasDJ::cuantasDisponibles() const
{
    return static_cast<int>(std::count(m_disponibles.cbegin(), m_disponibles.cend(), true));
}

// Counted from the flags, so it is 0 before a playlist is set. The list is flat: a valid parent
// has no children.
int ModeloTemasDJ::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_disponibles.size());
}

QVariant ModeloTemasDJ::data(const QModelIndex& index, int role) const
{
    // Past this check the playlist and its track list are known to exist, since flags are only
    // added from them.
    if (!index.isValid() || index.row() >= m_disponibles.size())
        return {};
    const Tema& t = m_p->temas->at(index.row());
    switch (role) {
    case kRolTema:
        return QVariant::fromValue(t);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return t.artista.isEmpty() ? t.titulo : t.artista + QStringLiteral(" - ") + t.titulo;
    default:
        return {};
    }
}

// --- DelegadoTemasDJ -----------------------------------------------------------------------------

DelegadoTemasDJ::DelegadoTemasDJ(ListaTemasDJ& lista) : QStyledItemDelegate(&lista), m_lista(lista) {}

void DelegadoTemasDJ::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    if (alPintar)
        alPintar(index.row());
    FilaTema::Pintura como;
    como.paleta = opcion.palette;
    como.base = opcion.font;
    // Device pixels per logical pixel, or 1 when the painter has no device.
    como.escala = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    m_lista.fila(index.row()).pintar(*p, rectPintado(opcion.rect, &m_lista), como);
}

QSize DelegadoTemasDJ::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex&) const
{
    return {opcion.rect.width(), FilaTemaDJ::alto(opcion.font)};
}

// --- ListaTemasDJ --------------------------------------------------------------------------------

ListaTemasDJ::ListaTemasDJ(EnOrden* orden, const ModelosFila& modelos, QWidget* parent)
    : ListaFilas<FilaTemaDJ>(parent), m_orden(orden), m_modelos(modelos), m_modelo(new ModeloTemasDJ(orden, this)),
      m_delegado(new DelegadoTemasDJ(*this))
{
    setObjectName(QStringLiteral("temasDJ"));
    setModel(m_modelo);
    setItemDelegate(m_delegado);
    // Rows read these models while painting and keep nothing from them, so repainting the viewport
    // is enough. A model that was not given is simply not followed.
    const auto repintar = [this] { viewport()->update(); };
    if (m_modelos.rep)
        connect(m_modelos.rep, &Reproductor::actualChanged, this, repintar);
    if (m_modelos.sel)
        connect(m_modelos.sel, &Seleccion::temaChanged, this, repintar);
    if (m_modelos.dl) {
        connect(m_modelos.dl, &Descargas::hechasChanged, this, repintar);
        connect(m_modelos.dl, &Descargas::enCursoChanged, this, repintar);
    }
    if (m_modelos.pre)
        connect(m_modelos.pre, &PreEscucha::temaChanged, this, repintar);
    if (m_modelos.estado)
        connect(m_modelos.estado, &EstadoVecinos::compaChanged, this, repintar);
    if (m_modelos.vecinos)
        connect(m_modelos.vecinos, &VecinosFila::cambiaron, this, repintar);
}

FilaTemaDJ ListaTemasDJ::fila(int fila) const
{
    return FilaTemaDJ(m_modelo->playlist(), fila, m_modelo->disponible(fila), m_orden, m_modelos);
}

void ListaTemasDJ::mouseMoveEvent(QMouseEvent* evento)
{
    if (!m_inicio || !(evento->buttons() & Qt::LeftButton) || !m_pulsada.isValid()
        || m_zonaPulsada != FilaTemaDJ::Zona::agarradera)
        return;
    const QPoint d = evento->position().toPoint() - *m_inicio;
    // Straight-line distance from the press: a move of 3 across and 4 down counts as 5. Up to the
    // threshold it is still a click.
    if (std::hypot(d.x(), d.y()) <= Asa::kUmbral)
        return;
    // The row itself is no drag source: only an available row's handle, once its file is here.
    const auto ruta = fila(m_pulsada.row()).archivoAgarradera();
    // With no file there is nothing to drag. The press is kept, so the next move asks again.
    if (!ruta)
        return;
    // Cleared before the drag begins, so later moves of the same press cannot start a second one.
    m_inicio.reset();
    Asa::arrastrar(this, *ruta);
}

void ListaTemasDJ::mouseReleaseEvent(QMouseEvent* evento)
{
    const std::optional<Clic> clic = soltar(evento);
    if (!clic)
        return;
    // Releasing on the handle asks for the download, while dragging it is handled in
    // mouseMoveEvent. Releasing on the bare row does nothing here.
    switch (clic->zona) {
    case FilaTemaDJ::Zona::pre:
        clic->fila.preEscuchar();
        break;
    case FilaTemaDJ::Zona::meGusta:
    case FilaTemaDJ::Zona::menu:
        clic->fila.pulsarBoton(clic->zona, this, clic->donde);
        break;
    case FilaTemaDJ::Zona::agarradera:
        clic->fila.bajarDesdeAgarradera();
        break;
    case FilaTemaDJ::Zona::fila:
    case FilaTemaDJ::Zona::nada:
        break;
    }
}

void ListaTemasDJ::contextMenuEvent(QContextMenuEvent* evento)
{
    const QModelIndex idx = indexAt(evento->pos());
    // A track that is not here has an empty menu: nothing opens.
    if (idx.isValid() && fila(idx.row()).disponible())
        menuDeFila(evento);
}

bool ListaTemasDJ::viewportEvent(QEvent* evento)
{
    // Row help gets the event first; what it does not take goes on to the base list.
    if (ayudaDeFila(evento))
        return true;
    return ListaFilas<FilaTemaDJ>::viewportEvent(evento);
}
