/*
 * Lays out, paints and answers for one dense row of the column's list. disponer() computes the
 * geometry, and both pintar() and zonas() read it, so a click lands on what was drawn. aspecto()
 * turns the track and the models into what is shown, afresh at each call. Actions are handed on:
 * plays and the menu to the VirtualDJ side, the handles to a standard row built on the spot by
 * comoFila(). The models are pointers that may be null, and each use checks its own first.
 */
#include "companion/columna/filacompacta.h"

#include "app/idioma.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "console/arrastrecompa.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "player/vistas/menuvdj.h"
#include "tracks/agarradera.h"
#include "tracks/etiqueta.h"
#include "tracks/origen.h"
#include "tracks/portada.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

// alto(), disponer() and pintar() share these lengths. A gap changed in one of them alone would
// make the text column miss the height reserved for it.
constexpr qreal kMargen = 6;
constexpr qreal kRelleno = 2;
constexpr qreal kCubierta = 38;
constexpr qreal kEntre = 9;
constexpr qreal kEntreLineas = 2;
constexpr qreal kEntreEtiquetas = 4;
constexpr qreal kEspacioMinimo = 4;
constexpr qreal kBotonPre = 20;
constexpr qreal kLadoPre = 12.5;
constexpr qreal kAgarradera = 26;

// Measuring and painting both take their fonts from these three, which keeps alto() true to what
// pintar() draws.
QFont fTitulo(const QFont& b) { return letras::conPuntos(b, 12.5, QFont::DemiBold); }
QFont fArtista(const QFont& b) { return letras::conPuntos(b, 11); }
QFont fDatos(const QFont& b) { return piezasFila::mono(b, 10); }

QColor naranja() { return QColor(255, 149, 0); }

// The third line mixes labels with monospaced figures, so its height is the taller of the two. The
// "A" is a sample text for measuring a label.
qreal altoEtiquetas(const QFont& base)
{
    return std::max(Etiqueta::tamano(QStringLiteral("A"), base).height(), QFontMetricsF(fDatos(base)).height());
}

} // namespace

ModelosCompacta ModelosCompacta::delPrograma()
{
    // Filled by position: the order must follow the fields of ModelosCompacta.
    return {ModelosFila::delPrograma(), HaciaVDJ::Modelos::delPrograma(), &ArrastreCompa::shared()};
}

// The geometry of one row, in the same coordinates as the rectangle given to disponer().
struct FilaCompacta::Disposicion
{
    QRectF fondo;
    QRectF cubierta;
    QRectF texto;
    // The buttons and handles.
    ZonasFila<Zona> zonas;
};

FilaCompacta::FilaCompacta(const Tema& tema, const QList<Tema>& lista, const ModelosCompacta& m,
                           std::optional<ArchivoVDJ> archivo)
    : m_tema(tema)
    , m_lista(lista)
    , m_m(m)
    , m_archivo(archivo)
{
}

// The tallest of cover, three text lines and handle with its caption sets the height. With text of
// 45.3 and a caption of 12, the candidates are 38, 45.3 and 39; adding 4 of padding and 2 for the
// background's inset gives 51.3, rounded up to 52. It depends on the font alone, so rows of one
// list are equally high.
int FilaCompacta::alto(const QFont& base)
{
    const qreal texto = QFontMetricsF(fTitulo(base)).height() + kEntreLineas + QFontMetricsF(fArtista(base)).height()
                        + kEntreLineas + altoEtiquetas(base);
    const qreal leyenda = kAgarradera + 1 + QFontMetricsF(leyendasAgarradera::letra(base)).height();
    return static_cast<int>(std::ceil(std::max({kCubierta, texto, leyenda}) + 2 * kRelleno + 2));
}

// A missing model leaves its part at the default: not playing, not chosen, full opacity.
FilaCompacta::Aspecto FilaCompacta::aspecto() const
{
    const ModelosFila& f = m_m.fila;
    Aspecto a;
    a.tocando = f.rep && f.rep->actual() == m_tema;
    a.elegida = f.sel && f.sel->tema() == m_tema;
    a.artista = FilaTema::textoArtista(m_tema);
    if (m_tema.origen == Origen::pool)
        a.tipo = m_tema.tipo();
    // The fraction is cut, not rounded: 127.9 shows as 127. A tempo below 1 counts as unknown.
    if (m_tema.bpm >= 1)
        a.bpm = QString::number(static_cast<qint64>(m_tema.bpm));
    if (m_tema.duracion > 0) {
        a.duracion = duracionTexto(m_tema.duracion);
        a.larga = m_tema.duracion > ColaVDJ::largo;
    }
    a.opacidad = f.red ? opacidadSinRed(m_tema, *f.red) : 1.0;
    return a;
}

// Null when no such button is lent; callers test it each time because it can come and go between
// painting and a click.
BotonFila* FilaCompacta::botonCola() const
{
    return m_m.fila.de(&VecinosFila::masCola);
}

FilaTema FilaCompacta::comoFila() const
{
    return FilaTema(m_tema, m_lista, m_m.fila, m_archivo);
}

bool FilaCompacta::preActivo() const
{
    return m_m.fila.pre && m_m.fila.pre->tema() == m_tema;
}

// Works inwards from both ends. The cover sits at the left, while the row of controls is filled
// from the right edge, so the order of the calls is the order on screen from right to left:
// handles, queue button, pre-listen. The text takes what is left between them.
FilaCompacta::Disposicion FilaCompacta::disponer(const QRect& rect, const QFont& base) const
{
    Disposicion d;
    const QRectF r(rect);
    d.fondo = r.adjusted(2, 1, -2, -1);
    const qreal cy = r.center().y();
    d.cubierta = QRectF(r.left() + kMargen, cy - kCubierta / 2, kCubierta, kCubierta);
    piezasFila::Hilera h{r.right() - kMargen, cy, kEntre};
    const piezasFila::Agarraderas asas = h.agarraderas(kAgarradera, Agarradera::doble(m_tema), base);
    d.zonas.poner(Zona::agarradera, asas.archivo);
    d.zonas.poner(Zona::agarraderaMP3, asas.mp3);
    // The queue button takes room only while the bridge lends it.
    if (BotonFila* b = botonCola()) {
        // A button can also decline a track by giving no size; then no zone is set and the text
        // gains the room.
        if (const auto t = b->tamano(m_tema))
            d.zonas.poner(Zona::cola, h.poner(*t));
    }
    const QRectF pre = h.poner({kBotonPre, kBotonPre});
    d.zonas.poner(Zona::pre, pre);
    const qreal izquierda = d.cubierta.right() + kEntre;
    // Text starts at 6 + 38 + 9 = 53 from the row's left edge. In a row too narrow for it the
    // width stops at 0 and does not turn negative.
    d.texto = QRectF(izquierda, r.top() + kRelleno, std::max<qreal>(0, pre.left() - kEspacioMinimo - izquierda),
                     r.height() - 2 * kRelleno);
    return d;
}

ZonasFila<FilaCompacta::Zona> FilaCompacta::zonas(const QRect& rect, const QFont& base) const
{
    return disponer(rect, base).zonas;
}

void FilaCompacta::pintar(QPainter& p, const QRect& rect, const Pintura& como) const
{
    const Disposicion d = disponer(rect, como.base);
    const Aspecto a = aspecto();
    const auto [sec, pri, pool] = piezasFila::tintas(como.paleta);

    piezasFila::empezar(p);
    // Set before anything is drawn, so that it dims the cover, the text and the controls alike.
    p.setOpacity(a.opacidad);
    if (a.elegida)
        piezasFila::fondoElegido(p, d.fondo, 0.14f);
    Portada::pintar(p, d.cubierta, m_tema, Portada::cargador());

    const QFont ft = fTitulo(como.base);
    const QFont fa = fArtista(como.base);
    const QFont fd = fDatos(como.base);
    const QFontMetricsF mt(ft), ma(fa), md(fd);
    const qreal hEtiquetas = altoEtiquetas(como.base);
    // The same sum as the text height in alto(); half of it above the centre places the three
    // lines in the middle of the row.
    const qreal hColumna = mt.height() + kEntreLineas + ma.height() + kEntreLineas + hEtiquetas;
    const qreal x0 = d.texto.left();
    const qreal ancho = d.texto.width();
    qreal y = d.texto.center().y() - hColumna / 2;
    p.save();
    // The third line is not shortened to fit, so the clip keeps it from running under the buttons.
    // The 2 extra units above and below spare glyphs that reach past their line. The restore()
    // after the figures lifts the clip, as the controls lie outside it.
    p.setClipRect(d.texto.adjusted(0, -2, 0, 2));

    // Title and its on-disk mark, the artist line; outside text, drawn as it is and cut to one line.
    const EstadoBajada marca = m_m.fila.dl ? estadoBajada(m_tema, *m_m.fila.dl) : EstadoBajada{};
    // Returns where the third line begins, which is why `y` is taken over from it.
    y = piezasFila::tituloYArtista(p, x0, y, ancho, m_tema, marca,
                                   {ft, fa, a.tocando ? pool : pri, sec, kEntreEtiquetas, kEntreLineas}, como.base,
                                   como.escala);

    // Origin, type, tempo, length.
    const qreal cy = y + hEtiquetas / 2;
    qreal x = x0;
    const qreal hOrigen = EtiquetaOrigen::tamano(m_tema, como.base).height();
    x += EtiquetaOrigen::pintar(p, QPointF(x, cy - hOrigen / 2), m_tema, sec, como.base).width() + kEntreEtiquetas;
    if (a.tipo) {
        const qreal h = Etiqueta::tamano(*a.tipo, como.base).height();
        x += Etiqueta::pintar(p, QPointF(x, cy - h / 2), *a.tipo, QColor(Qt::transparent), false, sec, como.base).width()
             + kEntreEtiquetas;
    }
    p.setFont(fd);
    // An unknown tempo or length is skipped together with its gap, so the next figure moves left.
    for (const auto& [texto, color] : {std::pair{a.bpm, sec}, std::pair{a.duracion, a.larga ? naranja() : sec}}) {
        if (texto.isEmpty())
            continue;
        p.setPen(color);
        const qreal w = md.horizontalAdvance(texto);
        // One unit wider than measured, so that rounding does not cut the last digit.
        p.drawText(QRectF(x, cy - md.height() / 2, w + 1, md.height()), Qt::AlignLeft | Qt::AlignVCenter, texto);
        x += w + kEntreEtiquetas;
    }
    p.restore();

    // Pre-listening: headphones, filled while this track is heard, a spinner while it loads.
    const bool activo = preActivo();
    // The zone can be dereferenced because disponer() sets it for each row. `activo` implies a
    // pre-listen model, so the call to cargando() must stay behind it.
    piezasFila::pre(p, *d.zonas.de(Zona::pre), activo, activo && m_m.fila.pre->cargando(), kLadoPre,
                    como.encima == Zona::pre ? pri : sec, como.giro, como.escala, piezasFila::Giro::rayos);
    piezasFila::prestado(p, d.zonas, Zona::cola, botonCola(), m_tema, como.paleta);
    if (m_m.fila.dl) {
        // A file counts as present if the downloads know its path, or if this is a library track
        // whose file was reported to exist. Without `m_archivo`, the downloads alone decide.
        const bool enDisco = m_m.fila.dl->ruta(m_tema).has_value() || (m_tema.origen == Origen::vdj && m_archivo && m_archivo->existe);
        // The first handle's zone is dereferenced, while the MP3 one is passed on as found, since
        // a track with a single handle has none.
        piezasFila::agarraderas(p, {*d.zonas.de(Zona::agarradera), d.zonas.de(Zona::agarraderaMP3)}, m_tema,
                                *m_m.fila.dl, enDisco, como.base, sec, como.escala, como.giro);
    }
    // Pairs with piezasFila::empezar(), as the restore() above pairs with the save() before the
    // clip.
    p.restore();
}

QString FilaCompacta::ayuda(Zona zona) const
{
    switch (zona) {
    case Zona::pre:
        return preActivo() ? L("Parar la pre-escucha") : L("🎧 Pre-escuchar");
    case Zona::cola:
        return botonCola() ? botonCola()->ayuda(m_tema) : QString();
    case Zona::agarradera:
        return comoFila().ayuda(FilaTema::Zona::agarradera);
    case Zona::agarraderaMP3:
        return comoFila().ayuda(FilaTema::Zona::agarraderaMP3);
    // The row's body and the gaps have no help text.
    default:
        return {};
    }
}

void FilaCompacta::seleccionar() const
{
    if (m_m.fila.sel)
        m_m.fila.sel->setTema(m_tema);
}

void FilaCompacta::tocar() const
{
    // The list goes along so that the program's player can go on from this track when VirtualDJ
    // does not take it.
    HaciaVDJ::tocar(m_tema, m_lista, m_m.hacia);
}

void FilaCompacta::preEscuchar() const
{
    if (m_m.fila.pre)
        m_m.fila.pre->escuchar(m_tema);
}

void FilaCompacta::alCola(QWidget* vista, const QRect& donde) const
{
    // The button may have been withdrawn since the row was painted; the click then does nothing.
    if (BotonFila* b = botonCola())
        b->pulsar(m_tema, vista, donde);
}

void FilaCompacta::bajarDesdeAgarradera(bool mp3) const
{
    // Left to the standard row, so both kinds of row start a download by the same rules.
    comoFila().bajarDesdeAgarradera(mp3);
}

std::optional<QString> FilaCompacta::archivoAgarradera(bool mp3) const
{
    return comoFila().archivoAgarradera(mp3);
}

void FilaCompacta::llenarMenu(QMenu& menu) const
{
    MenuVDJ(m_tema, m_m.hacia).poner(menu);
}
