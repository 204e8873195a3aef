/*
 * Shows one of the member's playlists: a header with counts and buttons, a list whose rows are
 * painted instead of built from widgets, and a drop zone while it has no tracks. The screen keeps
 * the playlist's id, and actualizar looks the playlist up again when the playlists or downloads
 * announce a change, then hands it to the list. The list builds a short-lived FilaMiPlaylist to
 * paint, hit-test, explain or act on a row, so what is drawn and what is clicked come from one
 * layout. Edits go out through the shared models, which may be null, and come back as signals.
 */
#include "playlists/vistas/vistamiplaylist.h"

#include "app/avisos.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/vistas/haciavdj.h"
#include "player/vistas/vecinospantallasreproductor.h"
#include "playlists/copiasplaylists.h"
#include "playlists/soltar.h"
#include "playlists/vistas/dialogosplaylist.h"
#include "playlists/vistas/menuplaylist.h"
#include "tracks/agarradera.h"
#include "tracks/asa.h"
#include "tracks/marcabajada.h"
#include "tracks/origen.h"
#include "tracks/portada.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vistas/botontodocola.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace {

// With a rectangle of this height, the background loses 3 above and 3 below and keeps 44, so the
// 36-high cover has 4 to spare on each side.
constexpr int kAlto = 50;
constexpr qreal kPosicion = 26;
constexpr qreal kPortada = 36;
constexpr qreal kTempo = 30;
// Wide enough for the longest state on one line ("no está en esta computadora").
constexpr qreal kEstado = 196;
constexpr qreal kCorazon = 16;
constexpr qreal kAgarradera = 24;
constexpr qreal kMenu = 20;
constexpr qreal kHueco = 10;
// Takes 50 of the 196 in the state column; after a gap of 5 the percentage has the other 141.
constexpr qreal kBarraBajando = 50;

// The muted text colour is the palette's placeholder colour, so it follows the palette the row is
// painted with instead of being fixed here.
QColor secundario(const QPalette& paleta)
{
    return paleta.color(QPalette::PlaceholderText);
}

// Marks the two states in which a library file cannot be reached: its disk is not mounted, or it
// is not on this computer.
QColor naranja()
{
    return QColor(255, 149, 0);
}

// Draws the icon as a centred square whose side is the shorter side of the box, cut to a whole
// number. The pixmap is asked for at the device's pixel ratio and drawn into a box in logical
// units, so it stays sharp on dense screens.
void simbolo(QPainter& p, const QRectF& cuadro, const char* nombre, const QColor& color)
{
    // A painter without a device counts as an ordinary screen.
    const qreal escala = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const int lado = static_cast<int>(std::min(cuadro.width(), cuadro.height()));
    const QPixmap px = iconos::pixmap(nombre, lado, color, escala);
    p.drawPixmap(QRectF(cuadro.center().x() - lado / 2.0, cuadro.center().y() - lado / 2.0, lado, lado), px,
                 QRectF(px.rect()));
}

QLabel* etiqueta(QWidget* padre, qreal puntos, QFont::Weight peso = QFont::Normal)
{
    // Playlist names pass through these labels. Plain text keeps a name such as "<b>x</b>" as
    // typed, where QLabel's automatic detection would take it for markup.
    auto* l = new QLabel(padre);
    l->setTextFormat(Qt::PlainText);
    l->setFont(letras::conPuntos(l->font(), puntos, peso));
    return l;
}

// Recolours only the text role in the label's own palette. Code that reads the label's colour for
// an icon has to run after this.
void pintarSecundario(QLabel* l)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::PlaceholderText));
    l->setPalette(pal);
}

// A count with its symbol in front, as one row of the header.
QWidget* conSimbolo(const char* nombre, const QColor& color, QLabel* texto, QWidget* padre)
{
    auto* w = new QWidget(padre);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(iconos::etiqueta(nombre, letras::pixeles(12), color, w));
    texto->setParent(w);
    h->addWidget(texto);
    return w;
}

// Collects what HaciaVDJ needs to load a track. The neighbouring screens are looked up in the
// program on each call, because ModelosPlaylists does not carry them.
HaciaVDJ::Modelos haciaVDJ(const ModelosPlaylists& m)
{
    HaciaVDJ::Modelos h;
    h.p = m.puente;
    h.rep = m.fila.rep;
    h.pre = m.fila.pre;
    h.dl = m.dl;
    h.vecinos = Programa::buscar<VecinosPantallasReproductor>();
    h.filas = m.fila.vecinos;
    return h;
}

} // namespace

// --- The row ------------------------------------------------------------------------------------

struct FilaMiPlaylist::Disposicion
{
    // The visible body of the row; a point outside it belongs to no zone.
    QRectF fondo;
    QRectF posicion;
    QRectF portada;
    QRectF texto;
    QRectF origen;
    // Empty when the tempo is below 1; the badge and the text then use the space.
    std::optional<QRectF> tempo;
    QRectF estado;
    // Lies inside the state column and is a null rectangle unless the track is sinBajar.
    QRectF bajarEsta;
    QRectF corazon;
    QRectF agarradera;
    QRectF menu;
};

// The state arrives already worked out, so painting, hit testing and both menus of one row value
// agree on whether the track has a file.
FilaMiPlaylist::FilaMiPlaylist(const MiPlaylist& p, int i, const Tema& t, Estado estado, const ModelosPlaylists& m)
    : m_p(p), m_i(i), m_t(t), m_estado(estado), m_m(m)
{
}

int FilaMiPlaylist::alto()
{
    return kAlto;
}

// The switch has no default, so a compiler can warn when a new state lacks a text. The return
// after it serves values outside the enum.
QString FilaMiPlaylist::textoEstado(const Estado& estado)
{
    using C = Estado::Caso;
    switch (estado.caso) {
    case C::bajando:
        return QString::number(porcentaje(estado.progreso)) + u'%';
    case C::enDisco:
        return L("en disco");
    case C::sinBajar:
        return L("sin bajar");
    case C::local:
        return L("Mi VirtualDJ");
    case C::desconectada:
        return L("disco desconectado");
    case C::noEsta:
        return L("no está en esta computadora");
    }
    return {};
}

const char* FilaMiPlaylist::simboloEstado(const Estado& estado)
{
    using C = Estado::Caso;
    switch (estado.caso) {
    case C::bajando:
        // A running download shows a bar in this place, so it has no symbol.
        return "";
    case C::enDisco:
        return "checkmark.circle.fill";
    case C::sinBajar:
        return "icloud";
    case C::local:
        return "internaldrive";
    case C::desconectada:
        return "externaldrive.badge.xmark";
    case C::noEsta:
        return "questionmark.folder";
    }
    return "";
}

// Keeps at least 3% filled so that a download that has just begun is visible: 0 gives 0.03, which
// is 1.5 of the bar's 50, and 1.2 gives 1. Only the bar uses this; the text shows the real
// percentage.
double FilaMiPlaylist::valorBarra(double fraccion)
{
    return std::clamp(std::max(fraccion, 0.03), 0.0, 1.0);
}

// Cuts instead of rounding, so 100 appears only when the fraction reaches 1: 0.999 gives 99.
// Fractions outside 0 to 1 are clamped first.
int FilaMiPlaylist::porcentaje(double fraccion)
{
    return static_cast<int>(std::trunc(std::clamp(fraccion, 0.0, 1.0) * 100));
}

// Library tracks are judged by the file the model has looked at, the others by the downloads. The
// progress value is filled in only for bajando.
FilaMiPlaylist::Estado FilaMiPlaylist::estadoDe(const Tema& t, const std::optional<ArchivoVDJ>& archivo,
                                                const Descargas& dl)
{
    using C = Estado::Caso;
    if (t.origen == Origen::vdj) {
        // A file with no result yet is judged by the defaults of ArchivoVDJ.
        const ArchivoVDJ a = archivo.value_or(ArchivoVDJ{});
        if (a.existe)
            return {C::local};
        // A missing file on a mounted disk is not here; with the disk unmounted nothing more can
        // be told, so the row reports the disk instead.
        return {a.montado ? C::noEsta : C::desconectada};
    }
    // Running downloads are tested before finished ones, so a track found in both shows its
    // progress.
    if (const auto it = dl.enCurso().constFind(t.clave()); it != dl.enCurso().cend())
        return {C::bajando, *it};
    if (dl.hechas().contains(t.clave()))
        return {C::enDisco};
    return {C::sinBajar};
}

// Compares whole tracks, not keys, and without a player no row is the current one.
bool FilaMiPlaylist::esActual() const
{
    return m_m.fila.rep && m_m.fila.rep->actual() == m_t;
}

// Only a finished download or a library file that was found counts. A track still downloading does
// not, nor does a library file on a disconnected disk.
bool FilaMiPlaylist::tieneArchivo() const
{
    using C = Estado::Caso;
    return m_estado.caso == C::enDisco || m_estado.caso == C::local;
}

// Places fixed columns from both edges and leaves what remains in the middle to the title and
// artist. pintar, zona and rectDe all use it, so a column moved here moves its drawing and its
// click area together; they must be given the same rectangle and font.
FilaMiPlaylist::Disposicion FilaMiPlaylist::disponer(const QRect& rect, const QFont& base) const
{
    Disposicion d;
    d.fondo = QRectF(rect).adjusted(4, 3, -4, -3);
    const QRectF linea = d.fondo.adjusted(4, 0, -4, 0);
    const qreal medio = linea.center().y();
    const auto caja = [medio](qreal x, qreal ancho, qreal alto) { return QRectF(x, medio - alto / 2, ancho, alto); };
    // In a row 800 wide that starts at 0, linea starts at 8: the number takes 8 to 34, the cover
    // 44 to 80, and the text begins at 90.
    qreal x = linea.left();
    d.posicion = caja(x, kPosicion, linea.height());
    x += kPosicion + kHueco;
    d.portada = caja(x, kPortada, kPortada);
    x += kPortada + kHueco;
    // From the right: menu, handle, heart, state, tempo, badge.
    qreal derecha = linea.right();
    // In the same 800-wide row linea ends at 792: the menu takes 772 to 792, the handle 738 to
    // 762, the heart 712 to 728 and the state 506 to 702, which leaves derecha at 496.
    d.menu = caja(derecha - kMenu, kMenu, kMenu);
    derecha -= kMenu + kHueco;
    d.agarradera = caja(derecha - kAgarradera, kAgarradera, kAgarradera);
    derecha -= kAgarradera + kHueco;
    d.corazon = caja(derecha - kCorazon, kCorazon, kCorazon);
    derecha -= kCorazon + kHueco;
    d.estado = caja(derecha - kEstado, kEstado, linea.height());
    derecha -= kEstado + kHueco;
    if (m_estado.caso == Estado::Caso::sinBajar) {
        // These two fonts and the offset of 16 must match what pintar uses for the state text and
        // its link. Otherwise the link would be drawn over the state or clipped, and its click
        // area would no longer fit the words.
        const QFont f = letras::conPuntos(base, 11, QFont::DemiBold);
        const QFont fe = letras::conPuntos(base, 11);
        const qreal inicio = d.estado.left() + 16 + QFontMetricsF(fe).horizontalAdvance(textoEstado(m_estado)) + 6;
        d.bajarEsta = caja(inicio, QFontMetricsF(f).horizontalAdvance(L("Bajar esta")) + 2, 18);
    }
    // Without a tempo the column is not reserved, and the badge sits 40 further right.
    if (m_t.bpm >= 1) {
        d.tempo = caja(derecha - kTempo, kTempo, linea.height());
        derecha -= kTempo + kHueco;
    }
    // The badge's width depends on the track, so the text column ends at a different place from
    // row to row. With derecha at 456 and a badge 40 wide, the badge takes 416 to 456 and the text
    // ends at 410.
    const QSizeF insignia = EtiquetaOrigen::tamano(m_t, base);
    d.origen = caja(derecha - insignia.width(), insignia.width(), insignia.height());
    derecha -= insignia.width() + 6;
    // In a very narrow list the right-hand columns can reach past the cover; the width then stops
    // at 0 instead of going negative.
    d.texto = QRectF(x, linea.top(), std::max<qreal>(0, derecha - x), linea.height());
    return d;
}

void FilaMiPlaylist::pintar(QPainter& p, const QRect& rect, const QPalette& paleta, const QFont& base) const
{
    const Disposicion d = disponer(rect, base);
    // The delegate paints row after row with one painter. Opacity, font and pen are changed below,
    // and without this save and the final restore a dimmed row would dim the ones after it.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor pool = colores::pool();
    const QColor sec = secundario(paleta);
    const QColor pri = paleta.color(QPalette::WindowText);
    // The selection tint is filled before the opacity is lowered, so a dimmed row still shows its
    // selection at full strength.
    if (m_m.fila.sel && m_m.fila.sel->tema() == m_t) {
        QColor fondo = pool;
        fondo.setAlphaF(0.12f);
        QPainterPath camino;
        camino.addRoundedRect(d.fondo, 6, 6);
        p.fillPath(camino, fondo);
    }
    // Without network, what cannot play without it is dimmed.
    if (!m_m.conRed() && m_t.origen != Origen::vdj && !tieneArchivo())
        p.setOpacity(0.4);
    const bool actual = esActual();

    p.setFont(letras::conPuntos(base, 12, QFont::Bold));
    p.setPen(actual ? pool : sec);
    // Positions count from 0 in the model and from 1 on screen.
    p.drawText(d.posicion, Qt::AlignRight | Qt::AlignVCenter, QString::number(m_i + 1));

    Portada::pintar(p, d.portada, m_t, Portada::cargador());

    const QFont fTitulo = letras::conPuntos(base, 13, QFont::DemiBold);
    const QFont fArtista = letras::conPuntos(base, 11.5);
    const qreal altoTitulo = QFontMetricsF(fTitulo).height();
    const qreal altoArtista = QFontMetricsF(fArtista).height();
    // Centres title and artist as one block with a gap of 2. With heights of 16 and 14 the block
    // is 32, so around a centre of 25 it starts at 9.
    const qreal arriba = d.texto.center().y() - (altoTitulo + 2 + altoArtista) / 2;
    p.setFont(fTitulo);
    p.setPen(actual ? pool : pri);
    const EstadoBajada marca = m_m.dl ? estadoBajada(m_t, *m_m.dl) : EstadoBajada{};
    const qreal anchoMarca = MarcaBajada::tamano(marca, base).width();
    // Room for the mark is set aside before the title is shortened, so a long title cannot push
    // the mark out of the column. The mark is then drawn 5 after the shortened title's real end,
    // which keeps it next to short titles too.
    const qreal anchoTitulo = std::max<qreal>(0, d.texto.width() - (anchoMarca > 0 ? anchoMarca + 5 : 0));
    const QString titulo = QFontMetricsF(fTitulo).elidedText(m_t.titulo, Qt::ElideRight, anchoTitulo);
    const QRectF rTitulo(d.texto.left(), arriba, anchoTitulo, altoTitulo);
    p.drawText(rTitulo, Qt::AlignLeft | Qt::AlignVCenter, titulo);
    if (anchoMarca > 0)
        MarcaBajada::pintar(p, QPointF(d.texto.left() + QFontMetricsF(fTitulo).horizontalAdvance(titulo) + 5,
                                       rTitulo.center().y()),
                            marca, base, p.device() ? p.device()->devicePixelRatioF() : 1.0);
    p.setFont(fArtista);
    p.setPen(sec);
    p.drawText(QRectF(d.texto.left(), arriba + altoTitulo + 2, d.texto.width(), altoArtista),
               Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(fArtista).elidedText(FilaTema::textoArtista(m_t), Qt::ElideRight, d.texto.width()));

    EtiquetaOrigen::pintar(p, d.origen.topLeft(), m_t, sec, base);

    if (d.tempo) {
        QFont f = letras::conPuntos(base, 11);
        // The hint lets Qt choose another fixed-width font where no family has this name.
        f.setStyleHint(QFont::Monospace);
        f.setFamily(QStringLiteral("monospace"));
        p.setFont(f);
        p.setPen(sec);
        p.drawText(*d.tempo, Qt::AlignRight | Qt::AlignVCenter, QString::number(static_cast<int>(std::lround(m_t.bpm))));
    }

    // The state column.
    using C = Estado::Caso;
    const QFont fEstado = letras::conPuntos(base, 11);
    p.setFont(fEstado);
    const qreal medio = d.estado.center().y();
    if (m_estado.caso == C::bajando) {
        const QRectF barra(d.estado.left(), medio - 2.5, kBarraBajando, 5);
        QPainterPath fondo;
        fondo.addRoundedRect(barra, 2.5, 2.5);
        QColor gris = sec;
        gris.setAlphaF(0.3f);
        p.fillPath(fondo, gris);
        QPainterPath lleno;
        // The filled part uses the raised minimum, so at the very start a sliver of 1.5 stands
        // next to "0%".
        lleno.addRoundedRect(QRectF(barra.left(), barra.top(), barra.width() * valorBarra(m_estado.progreso), barra.height()),
                             2.5, 2.5);
        p.fillPath(lleno, pool);
        p.setPen(pri);
        p.drawText(QRectF(barra.right() + 5, d.estado.top(), d.estado.width() - kBarraBajando - 5, d.estado.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, textoEstado(m_estado));
    } else {
        QColor color = sec;
        if (m_estado.caso == C::enDisco)
            color = colores::verde();
        else if (m_estado.caso == C::desconectada || m_estado.caso == C::noEsta)
            color = naranja();
        // The symbol is 12 wide and the text starts at 16, the same offset disponer counts from
        // when it places the download link.
        simbolo(p, QRectF(d.estado.left(), medio - 6, 12, 12), simboloEstado(m_estado), color);
        p.setPen(color);
        const QString texto = textoEstado(m_estado);
        p.drawText(QRectF(d.estado.left() + 16, d.estado.top(), d.estado.width() - 16, d.estado.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, texto);
        if (m_estado.caso == C::sinBajar) {
            p.setFont(letras::conPuntos(base, 11, QFont::DemiBold));
            p.setPen(pool);
            p.drawText(d.bajarEsta, Qt::AlignLeft | Qt::AlignVCenter, L("Bajar esta"));
        }
    }

    // The heart the likes lend, or the pre-listen symbol in companion mode.
    if (m_m.compa()) {
        // Both modes share one box, and zona asks the same compa question to decide what a click
        // there means. The two tests must stay alike.
        const bool activo = m_m.fila.pre && m_m.fila.pre->tema() == m_t;
        simbolo(p, d.corazon, "headphones", activo ? pool : sec);
    } else if (BotonFila* b = m_m.fila.de(&VecinosFila::meGusta); b && b->tamano(m_t)) {
        b->pintar(p, d.corazon, m_t, paleta);
    }
    // A library file that is not here has nothing to drag and nothing to download.
    if (m_m.dl && (m_t.origen != Origen::vdj || tieneArchivo()))
        AgarraderaSimple::pintar(p, d.agarradera, estadoAgarradera(m_t, *m_m.dl, false, tieneArchivo()), false,
                                 p.device() ? p.device()->devicePixelRatioF() : 1.0);
    // The icon is drawn 14 wide inside a box of 20; the whole box takes the click.
    simbolo(p, d.menu.adjusted(3, 3, -3, -3), "ellipsis", pri);
    p.restore();
}

// Hit testing against the same rectangles that were painted. What lies inside the background but
// in no special box counts as the row itself, including the state text beside the download link.
FilaMiPlaylist::Zona FilaMiPlaylist::zona(const QRect& rect, const QPoint& punto, const QFont& base) const
{
    const Disposicion d = disponer(rect, base);
    // The margin of 4 at the sides and 3 above and below belongs to no zone, so a click between
    // two rows does nothing.
    if (!d.fondo.contains(punto))
        return Zona::nada;
    if (d.menu.contains(punto))
        return Zona::menu;
    if (d.agarradera.contains(punto))
        return Zona::agarradera;
    if (d.corazon.contains(punto))
        return m_m.compa() ? Zona::pre : Zona::meGusta;
    if (m_estado.caso == Estado::Caso::sinBajar && d.bajarEsta.contains(punto))
        return Zona::bajarEsta;
    return Zona::fila;
}

// The reverse of zona. The result is a null rectangle for nada, and for bajarEsta when the row's
// state does not show the link.
QRectF FilaMiPlaylist::rectDe(Zona zona, const QRect& rect, const QFont& base) const
{
    const Disposicion d = disponer(rect, base);
    switch (zona) {
    case Zona::menu:
        return d.menu;
    case Zona::agarradera:
        return d.agarradera;
    case Zona::pre:
    case Zona::meGusta:
        return d.corazon;
    case Zona::bajarEsta:
        return d.bajarEsta;
    case Zona::fila:
        return d.fondo;
    case Zona::nada:
        break;
    }
    return {};
}

// An empty text means that the zone has no tooltip; the list then hides the one that is showing.
QString FilaMiPlaylist::ayuda(Zona zona) const
{
    using C = Estado::Caso;
    switch (zona) {
    case Zona::fila:
        if (m_estado.caso == C::enDisco) {
            // Without downloads the iterator is only a placeholder and is never read, because the
            // next line tests m_m.dl first. A finished track with no recorded date passes nullopt.
            const auto it = m_m.dl ? m_m.dl->fechas().constFind(m_t.clave()) : QHash<QString, double>::const_iterator();
            return textoBajada(m_m.dl && it != m_m.dl->fechas().cend() ? std::optional<double>(*it) : std::nullopt);
        }
        if (m_estado.caso == C::noEsta)
            return L("Es un archivo de la VirtualDJ de otra computadora");
        return {};
    case Zona::menu:
        return L("Más: pre-escuchar, añadir a playlist, bajar…");
    case Zona::pre:
        return L("🎧 Pre-escuchar (espacio)");
    case Zona::meGusta:
        if (BotonFila* b = m_m.fila.de(&VecinosFila::meGusta))
            return b->ayuda(m_t);
        return {};
    default:
        return {};
    }
}

void FilaMiPlaylist::seleccionar() const
{
    if (m_m.fila.sel)
        m_m.fila.sel->setTema(m_t);
}

// In companion mode with a connection, only this track is handed over to be loaded. Otherwise the
// player receives it together with the playlist's whole track list and a note of which playlist
// the sound comes from.
void FilaMiPlaylist::tocar() const
{
    if (m_m.conectado() && m_m.compa()) {
        HaciaVDJ::tocar(m_t, {m_t}, haciaVDJ(m_m));
        return;
    }
    if (m_m.fila.rep)
        m_m.fila.rep->tocar(m_t, m_p.temas, false, false,
                            OrigenSonido{Seccion::miPlaylist(m_p.id), std::nullopt, m_p.nombre});
}

void FilaMiPlaylist::preEscuchar() const
{
    if (m_m.fila.pre)
        m_m.fila.pre->escuchar(m_t);
}

void FilaMiPlaylist::bajar() const
{
    if (m_m.dl)
        m_m.dl->bajar(m_t);
}

// Names the track, not its place; the Delete key goes another way and passes row positions.
void FilaMiPlaylist::quitar() const
{
    if (m_m.mis)
        m_m.mis->quitar(m_t, m_p.id);
}

void FilaMiPlaylist::llenarMenu(QMenu& menu) const
{
    // The actions hold a copy of the row, not this: the context menu is filled from a temporary
    // row that is gone before an action can fire. Using the menu as context object ends the
    // connections with it.
    const FilaMiPlaylist f = *this;
    QObject::connect(menu.addAction(L("🎧 Pre-escuchar (espacio)")), &QAction::triggered, &menu, [f] { f.preEscuchar(); });
    const QString tocar = m_m.conectado() && m_m.compa() ? L("Cargar en el deck libre") : L("Reproducir");
    QObject::connect(menu.addAction(tocar), &QAction::triggered, &menu, [f] { f.tocar(); });
    const QList<Tema> solo{m_t};
    if (EntradasMenu* e = m_m.fila.de(&VecinosFila::opcionMeGusta))
        e->anadir(menu, solo);
    // Library tracks are never offered for download, even when their file is missing.
    if (!tieneArchivo() && m_t.origen != Origen::vdj)
        QObject::connect(menu.addAction(L("Bajar esta")), &QAction::triggered, &menu, [f] { f.bajar(); });
    Descargas* dl = m_m.dl;
    const Tema t = m_t;
    if (dl && tieneArchivo())
        QObject::connect(menu.addAction(L("Mostrar en la carpeta")), &QAction::triggered, &menu,
                         [dl, t] { dl->mostrarEnFinder(t); });
    MenuAnadirPlaylist(m_m).anadir(menu, solo);
    if (EntradasMenu* e = m_m.fila.de(&VecinosFila::menuMasCola))
        e->anadir(menu, solo);
    menu.addSeparator();
    QObject::connect(menu.addAction(L("Quitar de la playlist")), &QAction::triggered, &menu, [f] { f.quitar(); });
}

// The menu behind the row's own button is shorter than the context menu: it has no entries for
// playing, liking or queueing.
void FilaMiPlaylist::llenarMenuPuntos(QMenu& menu) const
{
    const FilaMiPlaylist f = *this;
    QObject::connect(menu.addAction(L("🎧 Pre-escuchar (espacio)")), &QAction::triggered, &menu, [f] { f.preEscuchar(); });
    Descargas* dl = m_m.dl;
    const Tema t = m_t;
    if (!tieneArchivo() && m_t.origen != Origen::vdj)
        QObject::connect(menu.addAction(L("Bajar esta")), &QAction::triggered, &menu, [f] { f.bajar(); });
    else if (dl && tieneArchivo())
        QObject::connect(menu.addAction(L("Mostrar en la carpeta")), &QAction::triggered, &menu,
                         [dl, t] { dl->mostrarEnFinder(t); });
    MenuAnadirPlaylist(m_m).anadir(menu, {m_t});
    menu.addSeparator();
    QObject::connect(menu.addAction(L("Quitar de la playlist")), &QAction::triggered, &menu, [f] { f.quitar(); });
}

// --- Delegate and list ----------------------------------------------------------------------------

void DelegadoMiPlaylist::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    // The row is built anew for each paint, so asking the viewport to update is enough to show a
    // changed state; nothing about a row is cached here.
    const FilaMiPlaylist f = m_fila(index.row());
    // Runs for the rows the view really draws, which tells whoever set it which tracks are on
    // screen.
    if (alPintar)
        alPintar(f.tema());
    f.pintar(*p, rectPintado(opcion.rect, opcion.widget), opcion.palette, opcion.font);
}

QSize DelegadoMiPlaylist::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Every row has the same height whatever its index; the width is only a nominal hint.
    return {400, FilaMiPlaylist::alto()};
}

ListaMiPlaylist::ListaMiPlaylist(const QString& id, const ModelosPlaylists& m, QWidget* parent)
    : ListaFilas<FilaMiPlaylist>(parent), m_id(id), m_m(m), m_modelo(new ModeloTemas(this)),
      m_delegado(new DelegadoMiPlaylist([this](int i) { return fila(i); }, this))
{
    setObjectName(QStringLiteral("listaMiPlaylist"));
    setModel(m_modelo);
    setItemDelegate(m_delegado);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    // The list has to be able to take the keyboard focus, or the Delete key would not reach it.
    setFocusPolicy(Qt::StrongFocus);
    QWidget* vp = viewport();
    // Repaints whatever is visible. That is enough for the signals below, since painting reads the
    // models again.
    const auto todo = [vp] { vp->update(); };
    if (Descargas* dl = m_m.dl) {
        // A progress tick repaints its track's rows only.
        connect(dl, &Descargas::progreso, this, [this](const QString& clave) { repintarClave(clave); });
        // Every progress step also announces the whole map: only keys that came or went repaint all.
        connect(dl, &Descargas::enCursoChanged, this, [this, dl, vp] {
            // Only keys are compared. With a and b running, a step from 40% to 41% leaves the set
            // as it was and returns; when b ends the set is just a, and the list repaints.
            QSet<QString> ahora(dl->enCurso().keyBegin(), dl->enCurso().keyEnd());
            if (ahora == m_enCurso)
                return;
            m_enCurso = std::move(ahora);
            vp->update();
        });
        // Starts from the downloads already running, so their next progress step is not taken for
        // a change in the set.
        m_enCurso = QSet<QString>(dl->enCurso().keyBegin(), dl->enCurso().keyEnd());
        connect(dl, &Descargas::hechasChanged, vp, todo);
        connect(dl, &Descargas::fechasChanged, vp, todo);
    }
    if (m_m.fila.rep)
        connect(m_m.fila.rep, &Reproductor::actualChanged, vp, todo);
    if (m_m.fila.sel)
        connect(m_m.fila.sel, &Seleccion::temaChanged, vp, todo);
    if (m_m.red)
        connect(m_m.red, &Red::conectadaChanged, vp, todo);
    if (m_m.estado)
        connect(m_m.estado, &EstadoVecinos::compaChanged, vp, todo);
    if (m_m.fila.vecinos)
        connect(m_m.fila.vecinos, &VecinosFila::cambiaron, vp, todo);
    // The cover loader is shared by the program, and a cover that arrives late needs a repaint to
    // replace what was drawn without it.
    connect(&Portada::cargador(), &CargadorImagenes::lista, vp, todo);
    connect(m_modelo, &ModeloTemas::archivosMirados, vp, todo);
    // Comes after the connection above, so an announcement made during this call is not missed.
    m_modelo->seguirArchivos();
}

void ListaMiPlaylist::setPlaylist(const MiPlaylist& p)
{
    // Must be compared before m_p is overwritten. When only the name or the sync state changed,
    // the model is left alone and a repaint is enough.
    const bool mismos = p.temas == m_p.temas;
    m_p = p;
    if (!mismos)
        m_modelo->setTemas(p.temas);
    viewport()->update();
}

// Counts rows, so a track that is twice in the playlist counts twice. Finished downloads and
// library files that were found both add one; actualizar relies on the model having been given its
// tracks first.
int ListaMiPlaylist::enDisco() const
{
    int n = 0;
    for (int i = 0; i < m_modelo->rowCount(); ++i) {
        const auto caso = fila(i).estado().caso;
        n += caso == FilaMiPlaylist::Estado::Caso::enDisco || caso == FilaMiPlaylist::Estado::Caso::local;
    }
    return n;
}

// The index must be a valid row, since at() does not accept others. Without downloads the row gets
// a default state.
FilaMiPlaylist ListaMiPlaylist::fila(int i) const
{
    const Tema& t = m_modelo->temas().at(i);
    const FilaMiPlaylist::Estado estado =
        m_m.dl ? FilaMiPlaylist::estadoDe(t, m_modelo->archivo(i), *m_m.dl) : FilaMiPlaylist::Estado{};
    return FilaMiPlaylist(m_p, i, t, estado, m_m);
}

// The same track can stand in several rows, so each row with the key is repainted.
void ListaMiPlaylist::repintarClave(const QString& clave)
{
    for (const int f : m_modelo->filasDe(clave))
        viewport()->update(visualRect(m_modelo->index(f)));
}

void ListaMiPlaylist::mouseMoveEvent(QMouseEvent* evento)
{
    const QPoint pos = evento->position().toPoint();
    // A drag begins once the pointer has moved far enough from the press, adding both directions.
    // With a distance of 10, moving 6 across and 4 down is enough.
    if (m_inicio && m_pulsada.isValid() && (evento->buttons() & Qt::LeftButton)
        && (pos - *m_inicio).manhattanLength() >= QApplication::startDragDistance()) {
        // Zone and row are copied and the press is cleared before the drag starts, so later moves
        // cannot start the same drag again.
        const Zona zona = m_zonaPulsada;
        const int desde = m_pulsada.row();
        m_inicio.reset();
        m_pulsada = QPersistentModelIndex();
        if (zona == Zona::fila) {
            // Dragging the row itself moves it inside the list.
            auto* datos = new QMimeData;
            // The payload is the row number as decimal text; soltarEn reads it back to know which
            // row to move.
            datos->setData(kTipoFila, QByteArray::number(desde));
            Gestos::actual().arrastrar(this, datos, QPixmap(), QPoint());
        } else if (zona == Zona::agarradera && m_m.dl) {
            // The handle hands the file to other programs.
            if (const auto ruta = m_m.dl->ruta(m_modelo->temas().value(desde)))
                Asa::arrastrar(this, *ruta);
        }
        // A press that began in another zone starts no drag, but it is used up here as well and
        // the base list does not see this move.
        return;
    }
    QListView::mouseMoveEvent(evento);
}

void ListaMiPlaylist::mouseReleaseEvent(QMouseEvent* evento)
{
    // The base list decides whether press and release make a click; without one there is nothing
    // to do here.
    const std::optional<Clic> clic = soltar(evento);
    if (!clic)
        return;
    const FilaMiPlaylist& f = clic->fila;
    switch (clic->zona) {
    case Zona::bajarEsta:
        f.bajar();
        break;
    case Zona::pre:
        f.preEscuchar();
        break;
    case Zona::meGusta:
        if (BotonFila* b = m_m.fila.de(&VecinosFila::meGusta))
            b->pulsar(f.tema(), this, clic->donde);
        break;
    // The handle is mainly for dragging. A plain click on it downloads the track, and only while
    // it is sinBajar; in the other states it does nothing.
    case Zona::agarradera:
        if (f.estado().caso == FilaMiPlaylist::Estado::Caso::sinBajar)
            f.bajar();
        break;
    case Zona::menu: {
        // The menu lives on the stack and is destroyed at the end of this case, so its actions
        // have to run while mostrarMenu does.
        QMenu menu(this);
        f.llenarMenuPuntos(menu);
        Gestos::actual().mostrarMenu(menu, clic->donde.bottomLeft());
        break;
    }
    case Zona::fila:
    case Zona::nada:
        break;
    }
}

void ListaMiPlaylist::contextMenuEvent(QContextMenuEvent* evento)
{
    const QModelIndex idx = indexAt(evento->pos());
    if (!idx.isValid())
        return;
    QMenu menu(this);
    fila(idx.row()).llenarMenu(menu);
    Gestos::actual().mostrarMenu(menu, evento->globalPos());
}

void ListaMiPlaylist::keyPressEvent(QKeyEvent* evento)
{
    // Acts on the program's shared selection, not on the view's current row. If the selected track
    // is not in this playlist, no position is found and the key goes on to the base list.
    if ((evento->key() == Qt::Key_Delete || evento->key() == Qt::Key_Backspace) && m_m.mis && m_m.fila.sel
        && m_m.fila.sel->tema()) {
        // The selected track's rows, by position.
        QSet<qsizetype> posiciones;
        // The key narrows the search and the full comparison decides, so a different track with
        // the same key stays. Copies of the selected track all go: if it stands at rows 2 and 7,
        // both positions are removed in one call.
        for (const int f : m_modelo->filasDe(m_m.fila.sel->tema()->clave()))
            if (m_modelo->temas().at(f) == *m_m.fila.sel->tema())
                posiciones.insert(f);
        if (!posiciones.isEmpty()) {
            m_m.mis->quitar(posiciones, m_id);
            evento->accept();
            return;
        }
    }
    QListView::keyPressEvent(evento);
}

bool ListaMiPlaylist::viewportEvent(QEvent* evento)
{
    // The zones are painted, not widgets, so they cannot carry tooltips of their own. The text is
    // found through the same hit test as a click, and returning true keeps the default tooltip
    // handling out.
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const QModelIndex idx = indexAt(ayuda->pos());
        if (idx.isValid()) {
            const FilaMiPlaylist f = fila(idx.row());
            const QString texto = f.ayuda(f.zona(rectDeFila(idx), ayuda->pos(), font()));
            if (!texto.isEmpty()) {
                QToolTip::showText(ayuda->globalPos(), texto, viewport());
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return ListaFilas<FilaMiPlaylist>::viewportEvent(evento);
}

// Two kinds of drop are welcome: a row being moved, and the track formats that soltar lists. Only
// the format is checked here; the content is read at the drop.
bool ListaMiPlaylist::acepta(const QMimeData* datos) const
{
    if (!datos)
        return false;
    if (datos->hasFormat(kTipoFila))
        return true;
    for (const QString& tipo : soltar::tipos())
        if (datos->hasFormat(tipo))
            return true;
    return false;
}

void ListaMiPlaylist::dragEnterEvent(QDragEnterEvent* evento)
{
    if (acepta(evento->mimeData()))
        evento->acceptProposedAction();
    else
        evento->ignore();
}

// Overridden together with the enter event because the item view would otherwise judge each move
// by what its model accepts, not by acepta.
void ListaMiPlaylist::dragMoveEvent(QDragMoveEvent* evento)
{
    if (acepta(evento->mimeData()))
        evento->acceptProposedAction();
    else
        evento->ignore();
}

void ListaMiPlaylist::dropEvent(QDropEvent* evento)
{
    if (!acepta(evento->mimeData())) {
        evento->ignore();
        return;
    }
    // Qt gives a source only when the drag began in this program, and that is how the drop is
    // marked as ours.
    soltarEn(*evento->mimeData(), posicionDe(evento->position().toPoint()), evento->source() != nullptr);
    evento->acceptProposedAction();
}

// Turns a point into an insertion place between rows. For row 3 drawn from y 150 to 199 the centre
// is 174: y 160 gives 3, before it, and y 180 gives 4, after it. Below the last row the result is
// the end of the list.
qsizetype ListaMiPlaylist::posicionDe(const QPoint& punto) const
{
    const QModelIndex idx = indexAt(punto);
    if (!idx.isValid())
        return m_modelo->rowCount();
    const QRect r = visualRect(idx);
    return punto.y() > r.center().y() ? idx.row() + 1 : idx.row();
}

void ListaMiPlaylist::soltarEn(const QMimeData& datos, qsizetype pos, bool nuestro)
{
    if (!m_m.mis)
        return;
    // A moved row is handled first and returns, so it is never also inserted as a new track. A row
    // number that cannot be read changes nothing.
    if (datos.hasFormat(kTipoFila)) {
        bool ok = false;
        const qsizetype desde = datos.data(kTipoFila).toLongLong(&ok);
        if (ok)
            m_m.mis->mover(m_id, {desde}, pos);
        return;
    }
    if (!m_m.dl)
        return;
    // The tracks of one drop go in in the order they were dropped, from the drop's position on.
    for (const Tema& t : soltar::temas(datos, nuestro, *m_m.dl)) {
        // The position advances by what really went in. Dropping A, B and C at 2 when B is not
        // inserted puts A at 2 and C at 3; advancing for B as well would leave C one place too
        // far. The note appears only for tracks that were added.
        const int n = m_m.mis->insertar({t}, m_id, pos);
        if (n > 0) {
            pos += n;
            if (m_m.avisos)
                m_m.avisos->setNota(L("Añadida a «%@»", m_p.nombre));
        }
    }
}

// --- The empty playlist's drop zone ---------------------------------------------------------------

ZonaVacia::ZonaVacia(const QString& id, const ModelosPlaylists& m, QWidget* parent)
    : QWidget(parent), m_id(id), m_m(m)
{
    setObjectName(QStringLiteral("zonaVacia"));
    setAcceptDrops(true);
    auto* v = new QVBoxLayout(this);
    v->setSpacing(8);
    v->addStretch(1);
    QColor pool = colores::pool();
    pool.setAlphaF(0.7f);
    QLabel* icono = iconos::etiqueta("music.note.list", letras::pixeles(36), pool, this);
    v->addWidget(icono, 0, Qt::AlignHCenter);
    QLabel* titulo = etiqueta(this, 13, QFont::Bold);
    titulo->setText(L("Todavía está vacía"));
    v->addWidget(titulo, 0, Qt::AlignHCenter);
    QLabel* texto = etiqueta(this, 12);
    texto->setText(L("Clic derecho o «…» en cualquier canción → «Añadir a playlist», o arrástrala aquí o a la playlist en la barra lateral. Añadir no baja nada."));
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignHCenter);
    texto->setMaximumWidth(420);
    texto->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pintarSecundario(texto);
    // As wide as it may be, up to 420, and centred.
    auto* centro = new QHBoxLayout;
    centro->addStretch(1);
    centro->addWidget(texto, 100);
    centro->addStretch(1);
    v->addLayout(centro);
    v->addStretch(1);
}

// Draws nothing until a drag with a known format is over the zone; then a dashed frame, set in by
// 12, shows that it can be dropped.
void ZonaVacia::paintEvent(QPaintEvent*)
{
    if (!m_encima)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor pool = colores::pool();
    pool.setAlphaF(0.8f);
    QPen pluma(pool, 2);
    pluma.setDashPattern({3, 3});  // dashes of 6 points at a 2-point line
    p.setPen(pluma);
    p.drawRoundedRect(QRectF(rect()).adjusted(12, 12, -12, -12), 12, 12);
}

void ZonaVacia::dragEnterEvent(QDragEnterEvent* evento)
{
    // The format for moving rows is not tested apart, as an empty list has no row to move.
    for (const QString& tipo : soltar::tipos()) {
        if (evento->mimeData()->hasFormat(tipo)) {
            m_encima = true;
            update();
            evento->acceptProposedAction();
            return;
        }
    }
    evento->ignore();
}

void ZonaVacia::dragLeaveEvent(QDragLeaveEvent*)
{
    m_encima = false;
    update();
}

void ZonaVacia::dropEvent(QDropEvent* evento)
{
    // Qt sends no leave event after a drop, so the flag is cleared here too; without this the
    // frame would stay.
    m_encima = false;
    update();
    playlists::soltarEn(m_id, *evento->mimeData(), evento->source() != nullptr, m_m);
    evento->acceptProposedAction();
}

// --- The screen -----------------------------------------------------------------------------------

VistaMiPlaylist::VistaMiPlaylist(const QString& id, const ModelosPlaylists& m, QWidget* parent)
    : QWidget(parent), m_id(id), m_m(m)
{
    setObjectName(QStringLiteral("vistaMiPlaylist"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    m_pila = new QStackedWidget(this);
    raiz->addWidget(m_pila);

    auto* pagina = new QWidget(m_pila);
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* cabecera = new QWidget(pagina);
    cabecera->setObjectName(QStringLiteral("cabeceraMiPlaylist"));
    m_cabecera = cabecera;
    auto* c = new QVBoxLayout(cabecera);
    c->setContentsMargins(22, 14, 22, 8);
    c->setSpacing(8);

    m_kicker = etiqueta(cabecera, 11, QFont::Black);
    QFont fk = m_kicker->font();
    fk.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    m_kicker->setFont(fk);
    QPalette pk = m_kicker->palette();
    pk.setColor(QPalette::WindowText, colores::pool());
    m_kicker->setPalette(pk);
    c->addWidget(m_kicker);

    m_nombre = etiqueta(cabecera, 26, QFont::Black);
    m_nombre->setWordWrap(true);
    c->addWidget(m_nombre);

    auto* cuentas = new QHBoxLayout;
    cuentas->setSpacing(12);
    m_total = etiqueta(cabecera, 12);
    pintarSecundario(m_total);
    cuentas->addWidget(m_total);
    m_enDisco = etiqueta(cabecera, 12);
    QPalette pv = m_enDisco->palette();
    pv.setColor(QPalette::WindowText, colores::verde());
    m_enDisco->setPalette(pv);
    cuentas->addWidget(conSimbolo("checkmark.circle.fill", colores::verde(), m_enDisco, cabecera));
    m_sinBajar = etiqueta(cabecera, 12);
    pintarSecundario(m_sinBajar);
    // The label has to be tinted first, because the cloud takes its colour from the label's
    // palette.
    m_filaSinBajar = conSimbolo("icloud", m_sinBajar->palette().color(QPalette::WindowText), m_sinBajar, cabecera);
    cuentas->addWidget(m_filaSinBajar);
    m_ocupa = etiqueta(cabecera, 12);
    pintarSecundario(m_ocupa);
    cuentas->addWidget(m_ocupa);
    cuentas->addStretch(1);
    c->addLayout(cuentas);

    auto* botones = new QHBoxLayout;
    botones->setSpacing(10);
    m_tocar = new QPushButton(iconos::icono("play.fill", Qt::black), L("Tocar"), cabecera);
    m_tocar->setObjectName(QStringLiteral("botonTocar"));
    colores::destacar(*m_tocar, colores::pool());
    m_tocar->setDefault(false);
    // The playlist is looked up at the moment of the click, so tracks added since are played and a
    // deleted playlist does nothing.
    connect(m_tocar, &QPushButton::clicked, this, [this] {
        if (m_m.mis)
            if (const auto p = m_m.mis->playlist(m_id))
                tocar(*p, m_m);
    });
    botones->addWidget(m_tocar);
    // Exists only when there is a bridge; actualizar tests for null before setting the count,
    // which starts at 0 here.
    m_cola = nullptr;
    if (m_m.puente) {
        m_cola = new BotonTodoCola(
            0, true,
            [this] {
                if (!m_m.mis || !m_m.cola)
                    return;
                if (const auto p = m_m.mis->playlist(m_id))
                    m_m.cola->anadirTodos(p->temas, p->nombre, 0, std::nullopt);
            },
            *m_m.puente, cabecera);
        botones->addWidget(m_cola);
    }
    m_barra = new QProgressBar(cabecera);
    m_barra->setFixedWidth(160);
    m_barra->setTextVisible(false);
    m_barra->setMaximumHeight(8);
    QPalette pb = m_barra->palette();
    pb.setColor(QPalette::Highlight, colores::pool());
    m_barra->setPalette(pb);
    botones->addWidget(m_barra);
    m_bajando = etiqueta(cabecera, 12);
    botones->addWidget(m_bajando);
    m_bajar = new QPushButton(cabecera);
    m_bajar->setObjectName(QStringLiteral("botonBajar"));
    connect(m_bajar, &QPushButton::clicked, this, [this] {
        if (m_m.copias)
            m_m.copias->bajarLoQueFalta(m_id, false);
    });
    botones->addWidget(m_bajar);
    m_sinInternet = new QCheckBox(L("Disponible sin internet"), cabecera);
    m_sinInternet->setIcon(iconos::icono("arrow.down.circle"));
    m_sinInternet->setToolTip(L("Baja todo lo que falta y lo mantiene bajado: lo nuevo que añadas se baja solo. Sin internet, la playlist sigue funcionando."));
    // clicked is emitted for the user's action and not for setChecked, so actualizar can set the
    // box without activating the offline mode or asking a question. Connecting to toggled would
    // break that.
    connect(m_sinInternet, &QCheckBox::clicked, this, &VistaMiPlaylist::alCambiarInterruptor);
    botones->addWidget(m_sinInternet);
    botones->addStretch(1);
    m_menu = new QToolButton(cabecera);
    m_menu->setObjectName(QStringLiteral("botonMenuPlaylist"));
    m_menu->setAutoRaise(true);
    m_menu->setIcon(iconos::icono("ellipsis.circle"));
    m_menu->setIconSize(QSize(letras::pixeles(16), letras::pixeles(16)));
    m_menu->setToolTip(L("Renombrar, duplicar, exportar, borrar…"));
    connect(m_menu, &QToolButton::clicked, this, [this] {
        QMenu menu(this);
        llenarMenu(menu);
        Gestos::actual().mostrarMenu(menu, m_menu->mapToGlobal(QPoint(0, m_menu->height())));
    });
    botones->addWidget(m_menu);
    c->addLayout(botones);

    m_detalle = etiqueta(cabecera, 11);
    m_detalle->setWordWrap(true);
    pintarSecundario(m_detalle);
    c->addWidget(m_detalle);
    // Sharing on the DJ profile, once the community part lends it.
    if (m_m.vecinos && m_m.vecinos->compartir)
        if (QWidget* compartir = m_m.vecinos->compartir->crear(id, cabecera))
            c->addWidget(compartir);
    v->addWidget(cabecera);

    m_lista = new ListaMiPlaylist(id, m_m, pagina);
    v->addWidget(m_lista, 1);
    // A child of the list, not part of a layout: it disappears with the list's page and, while
    // visible, receives the drops made over it.
    m_vacia = new ZonaVacia(id, m_m, m_lista);
    // The empty state covers the list as it is laid out.
    m_lista->installEventFilter(this);
    // Added before the message page, so it has index 0, which actualizar selects by number.
    m_pila->addWidget(pagina);

    m_noExiste = etiqueta(m_pila, 13);
    m_noExiste->setText(L("Esta playlist ya no existe."));
    m_noExiste->setAlignment(Qt::AlignCenter);
    pintarSecundario(m_noExiste);
    m_pila->addWidget(m_noExiste);

    if (m_m.mis) {
        connect(m_m.mis, &MisPlaylists::listaChanged, this, &VistaMiPlaylist::actualizar);
        connect(m_m.mis, &MisPlaylists::sinInternetChanged, this, &VistaMiPlaylist::actualizar);
        connect(m_m.mis, &MisPlaylists::progresoChanged, this, &VistaMiPlaylist::actualizar);
        connect(m_m.mis, &MisPlaylists::ultimaSincChanged, this, &VistaMiPlaylist::actualizar);
    }
    // The library files seen again change what is on disk.
    connect(m_lista->modelo(), &ModeloTemas::archivosMirados, this, &VistaMiPlaylist::actualizar);
    if (m_m.dl) {
        connect(m_m.dl, &Descargas::hechasChanged, this, &VistaMiPlaylist::actualizar);
        connect(m_m.dl, &Descargas::tamanosChanged, this, &VistaMiPlaylist::actualizar);
    }
    // Comes last, because it writes to nearly every widget created above.
    actualizar();
}

bool VistaMiPlaylist::muestraNoExiste() const
{
    return m_pila->currentWidget() == m_noExiste;
}

// The source decides the line: empty is the member's own playlist, exactly "dj" is a curated one,
// and anything else is an import. The capitals are applied after the name is put in, so the name
// is in capitals too.
QString VistaMiPlaylist::kicker(const MiPlaylist& p)
{
    if (p.fuente.isEmpty())
        return L("MI PLAYLIST");
    // A curator that is absent and one that is an empty text both fall back to the general
    // wording.
    if (p.fuente == QLatin1String("dj"))
        return L("CURADA POR %@", p.curador && !p.curador->isEmpty() ? *p.curador : L("un DJ")).toUpper();
    const QString fuente =
        p.fuente.contains(QLatin1String("youtube"), Qt::CaseInsensitive) ? L("la plataforma de videos") : p.fuente;
    return L("IMPORTADA DE %@", fuente).toUpper();
}

// Builds the line from the parts that apply, joined by dots. When none applies the result is empty
// and actualizar hides the label.
QString VistaMiPlaylist::detalle(const MiPlaylist& p, const MisPlaylists& mis)
{
    QStringList piezas;
    if (const auto it = mis.sinInternet().constFind(p.id); it != mis.sinInternet().cend()) {
        const qsizetype faltan = mis.faltan(p).size();
        piezas << (faltan > 0 ? L("Disponible sin internet: faltan %lld", static_cast<qlonglong>(faltan))
                              : L("Disponible sin internet ✓"));
        // The date is kept in milliseconds and the formatter is given seconds.
        if (it->ultima)
            piezas << L("al día desde el %@", fechaCortaHora(it->ultima->toMSecsSinceEpoch() / 1000.0));
    }
    // Once there has been a sync, the line says either that changes are waiting or that the
    // playlist is saved, with the time. Before the first sync only waiting changes are mentioned.
    if (const auto& ultima = mis.ultimaSinc()) {
        const QString fecha = fechaCortaHora(ultima->toMSecsSinceEpoch() / 1000.0);
        piezas << (p.pendiente ? L("cambios por subir a tu cuenta · última sincronización %@", fecha)
                               : L("guardada en tu cuenta · última sincronización %@", fecha));
    } else if (p.pendiente) {
        piezas << L("cambios por subir a tu cuenta");
    }
    if (p.crate)
        piezas << L("lo del Pool también en VirtualDJ → Vireluna → 📁");
    return piezas.join(QStringLiteral(" · "));
}

QString VistaMiPlaylist::textoTotal(qint64 canciones)
{
    return canciones == 1 ? L("1 canción") : L("%lld canciones", static_cast<qlonglong>(canciones));
}

QString VistaMiPlaylist::textoBajando(const MisPlaylists::Progreso& progreso)
{
    // The song under way is the one after those done or failed: 3 done and 1 failed of 10 gives 5.
    // When all are through the sum would be 11, so it stops at the total.
    const int k = std::min(progreso.hechos + progreso.fallos + 1, progreso.total);
    return L("Bajando %lld de %lld…", static_cast<qlonglong>(k), static_cast<qlonglong>(progreso.total));
}

// Plays the playlist from the first track that can be used now, and passes on only such tracks.
// Unlike a row's own tocar, it filters the list before handing it over.
void VistaMiPlaylist::tocar(const MiPlaylist& p, const ModelosPlaylists& m)
{
    QList<Tema> lista;
    for (const Tema& t : p.temas) {
        // With a network every track stays. Without one, library tracks stay whether or not their
        // file was found, and the others need a downloaded file.
        if (m.conRed() || t.origen == Origen::vdj || (m.dl && m.dl->ruta(t)))
            lista << t;
    }
    // Returning here is what makes the calls to first() below valid.
    if (lista.isEmpty()) {
        if (m.avisos)
            m.avisos->setNota(L("Sin internet y sin nada bajado de esta playlist."));
        return;
    }
    if (m.conectado() && m.compa()) {
        HaciaVDJ::tocar(lista.first(), lista, haciaVDJ(m));
        return;
    }
    if (m.fila.rep)
        m.fila.rep->tocar(lista.first(), lista, false, false, OrigenSonido{Seccion::miPlaylist(p.id), std::nullopt, p.nombre});
}

void VistaMiPlaylist::llenarMenu(QMenu& menu)
{
    if (!m_m.mis)
        return;
    const auto p = m_m.mis->playlist(m_id);
    if (!p)
        return;
    // The callback may run after this screen has been destroyed, so it holds a guarded pointer
    // instead of this.
    QPointer<VistaMiPlaylist> yo = this;
    playlists::llenarMenuPlaylist(
        menu, *p,
        [yo] {
            if (yo)
                yo->pedirApagar();
        },
        m_m, this);
}

void VistaMiPlaylist::alCambiarInterruptor(bool encendido)
{
    if (encendido) {
        if (m_m.copias)
            m_m.copias->activarSinInternet(m_id);
        // Reads the switch back from the copies, so it returns to off if the offline mode was not
        // turned on.
        actualizar();
        return;
    }
    // Off only through an answer: the switch stays on meanwhile.
    m_sinInternet->setChecked(true);
    pedirApagar();
}

void VistaMiPlaylist::pedirApagar()
{
    // One question at a time: until the answer clears the flag, further requests from the switch
    // or the menu return at once.
    if (m_preguntarApagar || !m_m.mis)
        return;
    const auto p = m_m.mis->playlist(m_id);
    if (!p)
        return;
    m_preguntarApagar = true;
    QPointer<VistaMiPlaylist> yo = this;
    // Waits until the click or menu action that asked has finished before opening the question.
    // The playlist is carried as a copy, and if the screen is destroyed first the timer does not
    // fire.
    QTimer::singleShot(0, this, [this, p = *p, yo] {
        playlists::preguntarApagar(
            p,
            [yo] {
                if (!yo)
                    return;
                // Runs once the question is over, allows the next one and sets the switch to the
                // state that really holds.
                yo->m_preguntarApagar = false;
                yo->actualizar();
            },
            m_m, this);
    });
}

// Recomputes the whole screen from the models, so any signal can call it in any order and it needs
// no record of what changed.
void VistaMiPlaylist::actualizar()
{
    const std::optional<MiPlaylist> p = m_m.mis ? m_m.mis->playlist(m_id) : std::nullopt;
    // The playlist may be deleted while its screen is open; the message page then takes over and
    // the old header is left as it was.
    if (!p) {
        m_pila->setCurrentWidget(m_noExiste);
        return;
    }
    m_pila->setCurrentIndex(0);
    const MisPlaylists& mis = *m_m.mis;
    m_kicker->setText(kicker(*p));
    m_nombre->setText(p->nombre);
    const qsizetype total = p->temas.size();
    // Must come before the count on the next line, which goes through the list's rows.
    m_lista->setPlaylist(*p);
    const int enDisco = m_lista->enDisco();
    // Library tracks are left out, so the two counts need not add up to the total: of 10 tracks, 6
    // may be on disk, 3 not downloaded, and 1 a library file on a disconnected disk.
    qsizetype sinBajar = 0;
    for (const Tema& t : p->temas)
        if (t.origen != Origen::vdj && !(m_m.dl && m_m.dl->ruta(t)))
            ++sinBajar;
    const qsizetype faltan = mis.faltan(*p).size();
    m_total->setText(textoTotal(total));
    m_enDisco->setText(L("%lld en disco", static_cast<qlonglong>(enDisco)));
    m_sinBajar->setText(L("%lld sin bajar", static_cast<qlonglong>(sinBajar)));
    m_filaSinBajar->setVisible(sinBajar > 0);
    m_ocupa->setText(L("ocupa %@", formatoBytes(mis.bytes(*p))));
    m_ocupa->setVisible(enDisco > 0);

    m_tocar->setEnabled(total > 0);
    if (m_cola)
        m_cola->setCuantas(static_cast<int>(total));
    const auto progreso = mis.progreso().constFind(p->id);
    // An entry in the progress map means that a download of this playlist is running; the bar and
    // its text then replace the button.
    const bool enMarcha = progreso != mis.progreso().cend();
    m_barra->setVisible(enMarcha);
    m_bajando->setVisible(enMarcha);
    m_bajar->setVisible(!enMarcha);
    if (enMarcha) {
        // The range is never 0 to 0, which QProgressBar shows as an endless busy bar. Failed songs
        // count as passed, so 3 done and 1 failed of 4 fills the bar.
        m_barra->setRange(0, std::max(progreso->total, 1));
        m_barra->setValue(std::min(progreso->hechos + progreso->fallos, std::max(progreso->total, 1)));
        m_bajando->setText(textoBajando(*progreso));
    }
    if (faltan > 0) {
        m_bajar->setText(L("Bajar solo lo que falta (%lld)", static_cast<qlonglong>(faltan)));
        m_bajar->setIcon(iconos::icono("arrow.down"));
        m_bajar->setToolTip(L("Baja las %lld canciones que todavía no están en tu disco.", static_cast<qlonglong>(faltan)));
    } else {
        m_bajar->setText(L("Todo bajado"));
        m_bajar->setIcon(iconos::icono("checkmark"));
        m_bajar->setToolTip(L("Todo lo de esta playlist ya está en tu disco."));
    }
    // The button also stays disabled when there is no copies object to do the work.
    m_bajar->setEnabled(faltan > 0 && m_m.copias);
    m_sinInternet->setChecked(m_m.copias && m_m.copias->esSinInternet(p->id));
    m_sinInternet->setEnabled(m_m.copias);
    const QString d = detalle(*p, mis);
    m_detalle->setText(d);
    m_detalle->setVisible(!d.isEmpty());

    m_vacia->setVisible(total == 0);
    // Placed again on each refresh, since the zone may just have become visible.
    colocarVacia();
}

// The zone is a sibling of the list's viewport, so it takes the list's full inner rectangle and
// has to be raised to lie above the rows.
void VistaMiPlaylist::colocarVacia()
{
    m_vacia->setGeometry(m_lista->rect());
    m_vacia->raise();
}

// No layout follows the list's size for the drop zone, so each resize is watched here. The event
// is then passed on, and the list still handles it.
bool VistaMiPlaylist::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_lista && evento->type() == QEvent::Resize)
        colocarVacia();
    return QWidget::eventFilter(objeto, evento);
}
