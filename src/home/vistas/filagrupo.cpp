/*
 * Lays out, paints and hit-tests one song row: a main line of fixed height and, while open, a
 * block of shorter version lines below it. One layout routine computes the main line's boxes from
 * a rectangle and a font, and painting, hit testing and the lookup of a zone's rectangle all go
 * through it, so a click lands on what was drawn as long as callers pass the same two values. The
 * layout is worked out again on each call. The rectangle is expected to have the height the row
 * reports for its current open state and search result.
 */
#include "home/vistas/filagrupo.h"

#include "app/idioma.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "player/reproductor.h"
#include "tracks/agarradera.h"
#include "tracks/marcabajada.h"
#include "tracks/origen.h"
#include "tracks/portada.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kFlecha = 18;
// Equal to the 52 px line less its 5 px margins above and below, so the cover fills the inner
// height exactly.
constexpr qreal kPortada = 42;
constexpr qreal kEntre = 12;
// The versions start under the main line's texts.
constexpr qreal kSangria = 58;
// Width of the play symbol's column on a version line, used both to centre the symbol and to tell
// a click on it from one on the rest of the line.
constexpr qreal kBotonTocar = 22;
// Fixed column for the tempo on version lines; the main line measures its tempo text instead.
constexpr qreal kAnchoBPM = 70;
constexpr qreal kAgarraderaGrupo = 26;

// Empty in two cases: there is no such button, or the button itself gives no size for this track.
// Either way the caller reserves no room.
std::optional<QSizeF> tamanoDe(const BotonFila* b, const Tema& t)
{
    return b ? b->tamano(t) : std::nullopt;
}

QFont fTitulo(const QFont& base) { return letras::conPuntos(base, 13, QFont::DemiBold); }
QFont fArtista(const QFont& base) { return letras::conPuntos(base, 11.5); }
QFont fMas(const QFont& base) { return letras::conPuntos(base, 11, QFont::Bold); }
QFont fBPM(const QFont& base)
{
    // The style hint lets Qt pick another fixed-pitch font where no family called "monospace"
    // exists.
    QFont f = letras::conPuntos(base, 11);
    f.setStyleHint(QFont::Monospace);
    f.setFamily(QStringLiteral("monospace"));
    return f;
}

} // namespace

// The main line's boxes and the block for the versions, in the coordinates of the row's rectangle.
// An empty optional means that the part is not shown, takes no room and cannot be hit.
struct FilaGrupo::Disposicion
{
    QRectF linea;
    QRectF flecha;
    QRectF cubierta;
    QRectF texto;
    std::optional<QRectF> mas;
    std::optional<QRectF> bpm;
    QRectF origen;
    std::optional<QRectF> meGusta;
    std::optional<QRectF> agarradera;
    std::optional<QRectF> menu;
    QRectF versiones;
};

// The group, the list and the found tracks are copied, so later changes to the caller's lists do
// not reach this row; build a new one to show them. An empty `extra` means the search has not
// answered yet, while an empty list inside it means it found nothing.
FilaGrupo::FilaGrupo(const GrupoTema& g, const QList<Tema>& lista, const QString& medio, bool abierto,
                     const std::optional<QList<Tema>>& extra, const ModelosFila& modelos)
    : m_g(g), m_lista(lista), m_medio(medio), m_abierto(abierto), m_extra(extra), m_m(modelos)
{
}

QString FilaGrupo::textoBuscando(const QString& medio)
{
    return medio == QStringLiteral("video") ? L("Buscando en la Cinarium…") : L("Buscando en la Fonarium y la Cinarium…");
}

QString FilaGrupo::etiquetaVersion(const Tema& v)
{
    if (!v.version.isEmpty())
        return v.version;
    return v.esVideo ? L("Video oficial") : v.titulo;
}

int FilaGrupo::lineasVersiones() const
{
    return static_cast<int>(m_g.versiones.size() + (m_extra ? m_extra->size() : 0));
}

// An open row with two versions and one found track takes 52 + 6 + 3 * 28 = 142 px. While the
// search runs, two versions take 52 + 6 + 56 + 30 = 144. The notice is counted once even when both
// of its conditions hold.
int FilaGrupo::alto() const
{
    if (!m_abierto)
        return kAltoLinea;
    int alto = kAltoLinea + 6 + lineasVersiones() * kAltoVersion;
    // The spinner while searching, or the note that nothing else is there.
    if (!m_extra || lineasVersiones() == 0)
        alto += kAltoAviso;
    return alto;
}

// Boxes are placed from the right edge inwards, then arrow and cover from the left, and the texts
// get what remains between. The order of the calls to `poner` is therefore the order on screen,
// from right to left.
FilaGrupo::Disposicion FilaGrupo::disponer(const QRect& rect, const QFont& base) const
{
    Disposicion d;
    d.linea = QRectF(rect.left(), rect.top(), rect.width(), kAltoLinea).adjusted(10, 5, -10, -5);
    const qreal cy = d.linea.center().y();
    const auto caja = [cy](qreal derecha, QSizeF t) { return QRectF(derecha - t.width(), cy - t.height() / 2, t.width(), t.height()); };
    qreal x = d.linea.right();
    // Puts a box with its right edge at `x` and moves `x` past it and the gap. With `x` at 390, a
    // box 24 wide spans 366 to 390 and the next one ends at 354.
    const auto poner = [&](QSizeF t) {
        const QRectF r = caja(x, t);
        x = r.left() - kEntre;
        return r;
    };
    if (const auto t = tamanoDe(m_m.de(&VecinosFila::menuFila), m_g.principal))
        d.menu = poner(*t);
    // The handle drags the file out, or downloads it first; it needs the downloads.
    if (m_m.dl)
        d.agarradera = poner({kAgarraderaGrupo, kAgarraderaGrupo});
    if (const auto t = tamanoDe(m_m.de(&VecinosFila::meGusta), m_g.principal))
        d.meGusta = poner(*t);
    d.origen = poner(EtiquetaOrigen::tamano(m_g.principal, base));
    // The box is measured with the same font and text that `pintar` draws; a change to one of them
    // must be made in both places. The same holds for the "+N" count below.
    if (m_g.principal.bpm > 0)
        d.bpm = poner({QFontMetricsF(fBPM(base)).horizontalAdvance(L("%lld BPM", m_g.principal.bpm)),
                       QFontMetricsF(fBPM(base)).height()});
    if (!m_g.versiones.isEmpty())
        d.mas = poner({QFontMetricsF(fMas(base)).horizontalAdvance(textoMas(m_g.versiones.size())),
                       QFontMetricsF(fMas(base)).height()});
    d.flecha = QRectF(d.linea.left(), cy - 13, kFlecha, 26);
    d.cubierta = QRectF(d.flecha.right() + kEntre, cy - kPortada / 2, kPortada, kPortada);
    const qreal izquierda = d.cubierta.right() + kEntre;
    // `x` already lies one gap left of the last box, so adding the gap back gives that box's left
    // edge, and the texts stop 8 px before it. On a very narrow row the width stops at zero
    // instead of going negative.
    d.texto = QRectF(izquierda, d.linea.top(), std::max<qreal>(0, x + kEntre - 8 - izquierda), d.linea.height());
    // The 6 px cut off at the bottom are the same 6 that `alto` adds for an open row.
    d.versiones = QRectF(rect).adjusted(kSangria, kAltoLinea, -10, -6);
    return d;
}

// Backgrounds go first and at full strength, then the main line, then the version lines and the
// notice. The outer save and restore give the painter back with its pen, font and opacity
// unchanged.
void FilaGrupo::pintar(QPainter& p, const QRect& rect, const FilaTema::Pintura& como) const
{
    const Disposicion d = disponer(rect, como.base);
    const QColor secundario = como.paleta.color(QPalette::PlaceholderText);
    const QColor primario = como.paleta.color(QPalette::WindowText);
    const Tema& t = m_g.principal;
    const std::optional<Tema> actual = m_m.rep ? m_m.rep->actual() : std::nullopt;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (m_abierto) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(1, 1, 1, 0.035f));
        p.drawRoundedRect(QRectF(rect), 8, 8);
    }
    // Only the main line is tinted, even when the row is open, because the selection is compared
    // with the main track alone.
    const bool elegida = m_m.sel && m_m.sel->tema() == t;
    if (elegida) {
        QColor tinte = colores::pool();
        tinte.setAlphaF(0.12f);
        p.setPen(Qt::NoPen);
        p.setBrush(tinte);
        p.drawRoundedRect(QRectF(rect.left(), rect.top(), rect.width(), kAltoLinea), 6, 6);
    }
    // Offline, what cannot play without the network is dimmed; it stays usable.
    p.setOpacity(m_m.red ? opacidadSinRed(t, *m_m.red) : 1.0);
    {
        const int lado = letras::pixeles(10);
        p.save();
        // The origin moves to the arrow's centre so that the rotation turns the symbol in place:
        // pointing right when closed, down when open. The inner restore undoes both before
        // anything else is drawn.
        p.translate(d.flecha.center());
        if (m_abierto)
            p.rotate(90);
        p.drawPixmap(QPointF(-lado / 2.0, -lado / 2.0),
                     iconos::pixmap("chevron.right", lado, secundario, p.device()->devicePixelRatioF()));
        p.restore();
    }
    Portada::pintar(p, d.cubierta, t, Portada::cargador());

    const QFontMetricsF mt(fTitulo(como.base));
    const QFontMetricsF ma(fArtista(como.base));
    // Centres title and artist as one block, with 2 px between them.
    const qreal y = d.texto.center().y() - (mt.height() + 2 + ma.height()) / 2;
    qreal x = d.texto.left();
    const EstadoBajada marca = m_m.dl ? estadoBajada(t, *m_m.dl) : EstadoBajada{};
    QList<Tema> todas{t};
    // The count on disk covers the main track and the group's versions, not the tracks the extra
    // search found.
    todas += m_g.versiones;
    const std::optional<ConteoEnDisco> conteo = m_m.dl ? conteoEnDisco(todas, *m_m.dl) : std::nullopt;
    const QFont fConteo = letras::conPuntos(como.base, 10);
    // Room for the marks is taken off before the title is cut, so a long title cannot push them
    // out. In a 300 px text box, a mark 20 wide and a count 35 wide take 25 + 40, which leaves 235
    // for the title.
    const qreal anchoMarcas = (marca.tipo == EstadoBajada::Tipo::nada ? 0 : MarcaBajada::tamano(marca, como.base).width() + 5)
                              + (conteo ? QFontMetricsF(fConteo).horizontalAdvance(conteo->texto) + 5 : 0);
    const QString titulo = mt.elidedText(t.titulo, Qt::ElideRight, std::max<qreal>(0, d.texto.width() - anchoMarcas));
    p.setFont(fTitulo(como.base));
    // With nothing playing `actual` is empty, and an empty optional never equals a track, so the
    // normal colour is used.
    p.setPen(actual == t ? colores::pool() : primario);
    p.drawText(QRectF(x, y, d.texto.width(), mt.height()), Qt::AlignLeft | Qt::AlignVCenter, titulo);
    x += mt.horizontalAdvance(titulo) + 5;
    if (marca.tipo != EstadoBajada::Tipo::nada)
        x += MarcaBajada::pintar(p, QPointF(x, y + mt.height() / 2), marca, como.base, como.escala).width() + 5;
    if (conteo) {
        p.setFont(fConteo);
        p.setPen(secundario);
        p.drawText(QRectF(x, y, d.texto.right() - x, mt.height()), Qt::AlignLeft | Qt::AlignVCenter, conteo->texto);
    }
    p.setFont(fArtista(como.base));
    p.setPen(secundario);
    const QString artista = t.version.isEmpty() ? t.artista : t.artista + QStringLiteral("  · ") + t.version;
    p.drawText(QRectF(d.texto.left(), y + mt.height() + 2, d.texto.width(), ma.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ma.elidedText(artista, Qt::ElideRight, d.texto.width()));

    if (d.mas) {
        p.setFont(fMas(como.base));
        p.drawText(*d.mas, Qt::AlignCenter, textoMas(m_g.versiones.size()));
    }
    if (d.bpm) {
        p.setFont(fBPM(como.base));
        p.drawText(*d.bpm, Qt::AlignCenter, L("%lld BPM", t.bpm));
    }
    EtiquetaOrigen::pintar(p, d.origen.topLeft(), t, secundario, como.base);
    // The box exists only if the button did when the layout was made, so the pointer needs no test
    // here. The handle's box depends on the downloads in the same way.
    if (d.meGusta)
        m_m.de(&VecinosFila::meGusta)->pintar(p, *d.meGusta, t, como.paleta);
    if (d.agarradera)
        AgarraderaSimple::pintar(p, *d.agarradera, estadoAgarradera(t, *m_m.dl, false), false, como.escala, como.giro);
    if (d.menu)
        m_m.de(&VecinosFila::menuFila)->pintar(p, *d.menu, t, como.paleta);
    // Each version line sets its own dimming below, so the main track's must not carry over.
    p.setOpacity(1.0);

    if (m_abierto) {
        qreal yv = d.versiones.top();
        for (int k = 0; k < lineasVersiones(); ++k) {
            // Has a value for each `k` below the line count, which is what allows the unchecked
            // access that follows.
            const std::optional<FilaTema> v = version(k);
            const Tema& tv = v->tema();
            const QRectF linea = lineaVersion(d.versiones, k);
            const std::optional<QRectF> corazon = corazonVersion(linea, tv);
            // The right edge of the tempo column: one gap before the heart, or the end of the line
            // without one.
            const qreal finBPM = corazon ? corazon->left() - kEntre : linea.right();
            p.setOpacity(m_m.red ? opacidadSinRed(tv, *m_m.red) : 1.0);
            const bool suena = actual == tv;
            const int lado = letras::pixeles(11);
            p.drawPixmap(QPointF(linea.left() + (kBotonTocar - lado) / 2.0, linea.center().y() - lado / 2.0),
                         iconos::pixmap(suena ? "speaker.wave.2.fill" : "play.fill", lado, colores::pool(),
                                        p.device()->devicePixelRatioF()));
            qreal xv = linea.left() + kBotonTocar + 10;
            const QSizeF insignias = EtiquetaOrigen::pintar(
                p, QPointF(xv, linea.center().y() - EtiquetaOrigen::tamano(tv, como.base).height() / 2), tv, secundario,
                como.base);
            xv += insignias.width() + 10;
            const QFont fv = letras::conPuntos(como.base, 12, suena ? QFont::DemiBold : QFont::Normal);
            p.setFont(fv);
            p.setPen(suena ? colores::pool() : primario);
            // The tempo column and 30 px more for the on-disk mark stay free even when neither is
            // drawn. On a line from 0 to 400 without a heart and with a source tag 40 wide, the
            // label starts at 22 + 10 + 40 + 10 = 82 and gets 400 - 70 - 30 - 82 = 218.
            const qreal ancho = std::max<qreal>(0, finBPM - kAnchoBPM - 30 - xv);
            const QString etiqueta = QFontMetricsF(fv).elidedText(etiquetaVersion(tv), Qt::ElideRight, ancho);
            p.drawText(QRectF(xv, linea.top(), ancho, linea.height()), Qt::AlignLeft | Qt::AlignVCenter, etiqueta);
            xv += QFontMetricsF(fv).horizontalAdvance(etiqueta) + 6;
            if (m_m.dl) {
                const EstadoBajada mv = estadoBajada(tv, *m_m.dl);
                if (mv.tipo != EstadoBajada::Tipo::nada)
                    MarcaBajada::pintar(p, QPointF(xv, linea.center().y()), mv, como.base, como.escala);
            }
            if (tv.bpm > 0) {
                p.setFont(fBPM(como.base));
                p.setPen(secundario);
                p.drawText(QRectF(finBPM - kAnchoBPM, linea.top(), kAnchoBPM, linea.height()),
                           Qt::AlignRight | Qt::AlignVCenter, L("%lld BPM", tv.bpm));
            }
            if (corazon)
                m_m.de(&VecinosFila::meGusta)->pintar(p, *corazon, tv, como.paleta);
            yv += kAltoVersion;
        }
        p.setOpacity(1.0);
        // After the loop `yv` is the bottom of the last version line, or the top of the block when
        // there are none, which is where `alto` left room for the notice.
        const QRectF aviso(d.versiones.left(), yv, d.versiones.width(), kAltoAviso);
        p.setFont(fArtista(como.base));
        p.setPen(secundario);
        if (!m_extra) {
            // A turning arc stands for the spinner.
            const QRectF rueda(aviso.left() + 2, aviso.center().y() - 6, 12, 12);
            p.setPen(QPen(secundario, 1.6));
            // Qt counts arc angles in sixteenths of a degree, counterclockwise, so the minus sign
            // makes the arc turn clockwise. A `giro` of 0.25 starts it at -1440, a quarter turn
            // on.
            p.drawArc(rueda, static_cast<int>(-como.giro * 360 * 16), 270 * 16);
            p.setPen(secundario);
            p.drawText(aviso.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, textoBuscando(m_medio));
        } else if (lineasVersiones() == 0) {
            p.drawText(aviso, Qt::AlignLeft | Qt::AlignVCenter, L("No hay otras versiones de este tema."));
        }
    }
    p.restore();
}

QRectF FilaGrupo::lineaVersion(const QRectF& bloque, int k) const
{
    return QRectF(bloque.left(), bloque.top() + k * kAltoVersion, bloque.width(), kAltoVersion);
}

std::optional<QRectF> FilaGrupo::corazonVersion(const QRectF& linea, const Tema& version) const
{
    const std::optional<QSizeF> t = tamanoDe(m_m.de(&VecinosFila::meGusta), version);
    if (!t)
        return std::nullopt;
    return QRectF(linea.right() - t->width(), linea.center().y() - t->height() / 2, t->width(), t->height());
}

// The group's versions come first and the found tracks continue the numbering: with two versions,
// `k` = 3 is the found track at index 1. Each row gets its own source as the list to play within,
// so the two are not mixed.
std::optional<FilaTema> FilaGrupo::version(int k) const
{
    if (k < 0)
        return std::nullopt;
    if (k < m_g.versiones.size())
        return FilaTema(m_g.versiones.at(k), m_g.versiones, m_m);
    const qsizetype e = k - m_g.versiones.size();
    if (m_extra && e < m_extra->size())
        return FilaTema(m_extra->at(e), *m_extra, m_m);
    return std::nullopt;
}

// Parts without a zone of their own, such as the cover, the source tag and the tempo, count as the
// row itself. The arrow is tested first, with 6 px more on each side to make it easier to hit.
FilaGrupo::Punto FilaGrupo::zona(const QRect& rect, const QPoint& punto, const QFont& base) const
{
    if (!rect.contains(punto))
        return {};
    const Disposicion d = disponer(rect, base);
    const QPointF pf(punto);
    if (pf.y() < rect.top() + kAltoLinea) {
        if (d.flecha.adjusted(-6, 0, 6, 0).contains(pf))
            return {Zona::flecha};
        if (d.meGusta && d.meGusta->contains(pf))
            return {Zona::meGusta};
        if (d.menu && d.menu->contains(pf))
            return {Zona::menu};
        if (d.agarradera && d.agarradera->contains(pf))
            return {Zona::agarradera};
        if (d.mas && d.mas->contains(pf))
            return {Zona::mas};
        return {Zona::fila};
    }
    if (!m_abierto || pf.x() < d.versiones.left())
        return {};
    // For a row at y = 0, a click at y = 110 gives (110 - 52) / 28 = 2.07, the third line. The
    // cast drops the fraction, and the upper limit keeps the notice and the bottom padding from
    // passing for a version.
    const int k = static_cast<int>((pf.y() - d.versiones.top()) / kAltoVersion);
    if (pf.y() < d.versiones.top() || k >= lineasVersiones())
        return {};
    if (pf.x() < d.versiones.left() + kBotonTocar)
        return {Zona::tocarVersion, k};
    // `k` was checked above, so the version exists. The heart's rectangle comes from the same two
    // helpers that painting uses.
    if (const auto corazon = corazonVersion(lineaVersion(d.versiones, k), version(k)->tema()); corazon && corazon->contains(pf))
        return {Zona::meGustaVersion, k};
    return {Zona::version, k};
}

// The inverse of `zona`. A part that is not shown gives an empty rectangle, and both zones of a
// version line other than its heart give the whole line. The remaining zones, `nada` among them,
// give the main line.
QRect FilaGrupo::rectDe(const Punto& punto, const QRect& rect, const QFont& base) const
{
    const Disposicion d = disponer(rect, base);
    switch (punto.zona) {
    case Zona::flecha:
        return d.flecha.toAlignedRect();
    case Zona::mas:
        return d.mas.value_or(QRectF()).toAlignedRect();
    case Zona::meGusta:
        return d.meGusta.value_or(QRectF()).toAlignedRect();
    case Zona::menu:
        return d.menu.value_or(QRectF()).toAlignedRect();
    case Zona::agarradera:
        return d.agarradera.value_or(QRectF()).toAlignedRect();
    case Zona::meGustaVersion:
        if (const std::optional<FilaTema> v = version(punto.version))
            return corazonVersion(lineaVersion(d.versiones, punto.version), v->tema()).value_or(QRectF()).toAlignedRect();
        return {};
    case Zona::version:
    case Zona::tocarVersion:
        return lineaVersion(d.versiones, punto.version).toAlignedRect();
    default:
        return QRectF(rect.left(), rect.top(), rect.width(), kAltoLinea).toAlignedRect();
    }
}

QString FilaGrupo::ayuda(const Punto& punto) const
{
    switch (punto.zona) {
    case Zona::flecha:
        return m_abierto ? L("Esconder las versiones") : L("Ver sus versiones, la Fonarium y la Cinarium");
    case Zona::meGusta:
    case Zona::menu:
    case Zona::agarradera:
        // The main track's row supplies these texts, so the zone is translated into that class's
        // own enum.
        return principal().ayuda(punto.zona == Zona::meGusta  ? FilaTema::Zona::meGusta
                                 : punto.zona == Zona::menu ? FilaTema::Zona::menu
                                                            : FilaTema::Zona::agarradera);
    case Zona::tocarVersion:
        return L("Tocar esta versión");
    case Zona::meGustaVersion:
        if (const std::optional<FilaTema> v = version(punto.version))
            return v->ayuda(FilaTema::Zona::meGusta);
        return {};
    case Zona::mas:
        return L("%lld versiones más", static_cast<qint64>(m_g.versiones.size()));
    default:
        return {};
    }
}

// Meant for the main line's heart and menu only: any zone other than `meGusta` presses the menu. A
// version's heart has to be pressed through the row that `version` returns.
void FilaGrupo::pulsarBoton(Zona zona, QWidget* vista, const QRect& donde) const
{
    principal().pulsarBoton(zona == Zona::meGusta ? FilaTema::Zona::meGusta : FilaTema::Zona::menu, vista, donde);
}
