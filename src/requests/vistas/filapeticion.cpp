/*
 * Lays out, paints and hit-tests one full request row, and carries out what its parts do. marcas
 * and botones decide which parts the request's state calls for, and disponer gives them their
 * places. Painting, height, hit tests and tooltips each call disponer afresh and nothing is
 * cached, so they agree only when given the same rectangle and font. A click goes from zona, which
 * names the part under the pointer, to accion, which sends it to the shared actions, the player,
 * the queue or a change of state.
 */
#include "requests/vistas/filapeticion.h"

#include "app/idioma.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "requests/peticiones.h"
#include "requests/vistas/avisoath.h"
#include "tracks/agarradera.h"
#include "tracks/botonpre.h"
#include "tracks/etiqueta.h"
#include "tracks/marcabajada.h"
#include "tracks/portada.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/textomenu.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// kAire is the space above and below the row's content, kHueco the one at its sides.
constexpr qreal kAire = 4;
constexpr qreal kEntrePartes = 12;
constexpr qreal kNumero = 18;
constexpr qreal kPortada = 46;
constexpr qreal kEntreLineas = 3;
constexpr qreal kEntre = 6;
constexpr qreal kAltoBoton = 24;
constexpr qreal kIcono = 26;
constexpr qreal kFlecha = 18;
constexpr qreal kHueco = 8;
constexpr qreal kAgarradera = 26;
constexpr qreal kLadoPre = 11;
constexpr qreal kBotonPre = 18;

QFont fTituloFila(const QFont& b) { return letras::conPuntos(b, 14, QFont::DemiBold); }
QFont fArtistaFila(const QFont& b) { return letras::conPuntos(b, 12); }
QFont fQuien(const QFont& b) { return letras::conPuntos(b, 11.5); }
QFont fHora(const QFont& b) { return letras::conPuntos(b, 11); }
QFont fNota(const QFont& b)
{
    QFont f = letras::conPuntos(b, 12);
    f.setItalic(true);
    return f;
}
QFont fBoton(const QFont& b) { return letras::conPuntos(b, 11); }

QColor naranjaFila()
{
    return QColor(255, 159, 10);
}

// Height of the wrapped text, cut to `lineas` lines: with a line spacing of 17, a text that wraps
// to three lines takes 34 when two are allowed. The width is kept at 1 or more so that wrapping
// has a real box.
qreal altoDe(const QString& texto, const QFont& f, qreal ancho, int lineas)
{
    const QFontMetricsF fm(f);
    const QRectF r = fm.boundingRect(QRectF(0, 0, std::max<qreal>(ancho, 1), 10000), Qt::TextWordWrap, texto);
    return std::min(r.height(), fm.lineSpacing() * lineas);
}

QColor colorDe(const Peticion& p)
{
    return p.esKaraoke() ? colores::karaoke() : colores::pool();
}

} // namespace

// An item of the first line after the kind tag: a text in its letters, or a mark of the track.
struct PiezaLinea
{
    FilaPeticion::Marca marca;
    // Already shortened to fit `caja`; empty for the download and pre-listening marks, which are
    // drawn as graphics.
    QString texto;
    QFont letra;
    QRectF caja;
};

// The places of all the parts, in the coordinates of the rectangle given to disponer. A part the
// request lacks keeps a null rectangle or an empty list.
struct FilaPeticion::Disposicion
{
    QRectF numero;
    QRectF portada;
    QRectF texto;
    QRectF etiqueta;
    QList<PiezaLinea> primera;
    QRectF titulo;
    QRectF artista;
    QRectF quien;
    // The name as shortened by disponer. pintar measures this same string to place the time, so
    // both must use the same text and font.
    QString textoQuien;
    QRectF estado;
    QRectF nota;
    QList<AvisoATH::Linea> ath;
    // From left to right, as drawn.
    QList<QPair<Zona, QRectF>> botones;
    // The height the row needs, margins included, whatever the height of the rectangle it was
    // given.
    qreal alto = 0;
};

FilaPeticion::FilaPeticion(const Peticion& p, std::optional<int> posicion, bool esPrimera, bool esUltima,
                           Peticiones* pet, std::function<void(const Peticion&)> buscar, const ModelosFila& modelos,
                           std::optional<ArchivoVDJ> archivo)
    : BaseFilaPeticion(p, pet, std::move(buscar), modelos, archivo)
    , m_posicion(posicion)
    , m_esPrimera(esPrimera)
    , m_esUltima(esUltima)
{
}

// The track's own record wins, even if the request brings a cover of its own. With neither, pintar
// draws the placeholder.
std::optional<Tema> FilaPeticion::temaPortada() const
{
    if (m_tema)
        return m_tema;
    if (m_p.portada.isEmpty())
        return std::nullopt;
    // A record made only to carry the request's cover.
    Tema t;
    t.id = m_p.id;
    t.origen = Origen::pool;
    t.portada = m_p.portada;
    return t;
}

// The order is also the priority: disponer fills the line from the left, so in a narrow row the
// last marks are the first to go.
QList<FilaPeticion::Marca> FilaPeticion::marcas() const
{
    QList<Marca> r;
    if (m_p.turno())
        r << Marca::turno;
    if (m_p.propina > 0)
        r << Marca::propina;
    if (!m_p.escogida())
        r << Marca::escritaAMano;
    if (m_p.buscarClean)
        r << Marca::buscaClean;
    // An attended request keeps the marks above, which tell how it was made, and loses those about
    // finding or playing its track.
    if (!m_p.pendiente())
        return r;
    if (m_tema) {
        if (m_tema->origen == Origen::vdj) {
            // A file state handed to the row settles the question by itself; the downloads model
            // is asked only without one.
            const bool existe = m_archivo ? m_archivo->existe : (m_m.dl && m_m.dl->ruta(*m_tema));
            if (existe)
                r << Marca::enTuVirtualDJ;
        } else {
            // Added even without a downloads model; disponer then measures it as empty and leaves
            // it out.
            r << Marca::bajada;
        }
        r << Marca::pre;
    } else if (!textoBusqueda().isEmpty()) {
        r << Marca::busqueda;
    }
    return r;
}

// Only a pending karaoke request without a track has something to say here. A search under way
// comes before an earlier failure, so a request being searched again does not read as not found.
// An empty text means no mark at all.
QString FilaPeticion::textoBusqueda() const
{
    if (!m_p.esKaraoke() || m_tema || !m_p.pendiente() || !m_pet)
        return {};
    if (m_pet->buscandoPista() == m_p.id)
        return L("buscando la pista…");
    if (m_pet->sinPista().contains(m_p.id))
        return m_pet->karaokePausa() ? L("Sin pista en la Cinarium; los karaokes del Pool vuelven el 7 de octubre")
                                     : L("No encontré la pista: búscala");
    return {};
}

// Lists the buttons from left to right; disponer places them from the right edge in reverse. Its
// special cases depend on two neighbours staying in order: subir just before bajar, and agarradera
// just before agarraderaMP3.
QList<FilaPeticion::Zona> FilaPeticion::botones() const
{
    QList<Zona> r;
    if (m_p.enCola())
        r << Zona::subir << Zona::bajar;
    if (m_tema) {
        r << Zona::tocar;
        // Left out when the shared button reports no size for this track.
        if (const BotonFila* b = botonMasCola(); b && b->tamano(*m_tema))
            r << Zona::masCola;
        // The handles need both the track and the downloads model, which is what pintarAgarradera
        // relies on.
        if (m_m.dl) {
            r << Zona::agarradera;
            if (Agarradera::doble(*m_tema))
                r << Zona::agarraderaMP3;
        }
    } else {
        r << Zona::buscar;
    }
    if (m_p.nueva())
        r << Zona::aLaCola;
    if (m_p.pendiente())
        r << Zona::tocada << Zona::descartar;
    if (!m_p.nueva())
        r << Zona::devolver;
    return r;
}

// An arrow at its end of the queue is still laid out and painted, in the secondary colour, but
// accion ignores it.
bool FilaPeticion::activo(Zona zona) const
{
    if (zona == Zona::subir)
        return !m_esPrimera;
    if (zona == Zona::bajar)
        return !m_esUltima;
    return zona != Zona::nada;
}

// An empty title marks a button drawn as a symbol: disponer gives it the fixed icon width instead
// of measuring text.
QString FilaPeticion::titulo(Zona zona) const
{
    switch (zona) {
    case Zona::masCola:
        return L("+ Cola");
    case Zona::buscar:
        return L("Buscar");
    case Zona::aLaCola:
        return L("A la cola");
    case Zona::tocada:
        return L("Tocada");
    case Zona::devolver:
        return L("Devolver");
    default:
        return {};
    }
}

// Places everything in one pass: number and cover from the left, buttons from the right, and the
// text column in what remains between them. Only the left, top and right of `rect` are used; the
// height is a result.
FilaPeticion::Disposicion FilaPeticion::disponer(const QRect& rect, const QFont& base) const
{
    Disposicion d;
    const QRectF r(rect);
    qreal x = r.left() + kHueco;
    const qreal arriba = r.top() + kAire;
    // In a row that starts at 0, the cover stands at 8 + 18 + 12 = 38 with a number and at 8
    // without one; the text column begins 46 + 12 = 58 further on, at 96 or 66.
    if (m_posicion) {
        d.numero = QRectF(x, arriba + 12, kNumero, 18);
        x += kNumero + kEntrePartes;
    }
    d.portada = QRectF(x, arriba, kPortada, kPortada);
    x += kPortada + kEntrePartes;

    // Buttons from the right edge, each as wide as its title.
    const QFontMetricsF fm(fBoton(base));
    const QList<Zona> lista = botones();
    qreal derecha = r.right() - kHueco;
    const qreal centro = arriba + kPortada / 2;
    const bool doble = lista.contains(Zona::agarraderaMP3);
    // A video's pair of handles stands over its captions.
    const qreal subida = doble ? (1 + QFontMetricsF(leyendasAgarradera::letra(base)).height()) / 2 : 0;
    // `derecha` is the right edge still free and moves left with each button; prepend restores the
    // left-to-right order.
    for (auto it = lista.crbegin(); it != lista.crend(); ++it) {
        const Zona z = *it;
        if (z == Zona::bajar) {
            // In the reversed walk bajar comes before subir. It leaves `derecha` where it is so
            // that subir lands in the same column, and subir then moves it for both. The two stand
            // one pixel below and above the cover's middle.
            d.botones.prepend({z, QRectF(derecha - kFlecha, centro + 1, kFlecha, kFlecha)});
            continue;
        }
        if (z == Zona::subir) {
            // The arrows stand one over the other.
            d.botones.prepend({z, QRectF(derecha - kFlecha, centro - 1 - kFlecha, kFlecha, kFlecha)});
            derecha -= kFlecha + kEntre;
            continue;
        }
        if (z == Zona::agarradera || z == Zona::agarraderaMP3) {
            d.botones.prepend(
                {z, QRectF(derecha - kAgarradera, centro - kAgarradera / 2 - subida, kAgarradera, kAgarradera)});
            derecha -= kAgarradera + kEntre;
            continue;
        }
        const QString t = titulo(z);
        // A title 40 wide makes a button of 60, ten pixels of padding on each side.
        const qreal ancho = t.isEmpty() ? kIcono : fm.horizontalAdvance(t) + 20;
        d.botones.prepend({z, QRectF(derecha - ancho, centro - kAltoBoton / 2, ancho, kAltoBoton)});
        derecha -= ancho + kEntre;
    }
    // With `derecha` at 400 and the text starting at 96, the column is 400 - 8 - 96 = 296 wide.
    // The floor of 40 keeps it usable in a very narrow row, where it can reach under the buttons.
    const qreal anchoTexto = std::max<qreal>(derecha - kHueco - x, 40);
    // Its height is set at the end, once the last line is known.
    d.texto = QRectF(x, arriba, anchoTexto, 0);
    const qreal fin = x + anchoTexto;

    // The first line: the kind tag, then each item while there is room.
    const QString etiqueta = m_p.esKaraoke() ? L("🎤 Karaoke") : L("🎵 Música");
    const QSizeF tam = Etiqueta::tamano(etiqueta, base);
    // All the pieces of the first line are centred on `medio`, whatever their own heights.
    const qreal altoLinea = std::max(tam.height(), QFontMetricsF(letras::conPuntos(base, 11)).height());
    const qreal medio = arriba + altoLinea / 2;
    d.etiqueta = QRectF(QPointF(x, medio - tam.height() / 2), tam);
    qreal xl = d.etiqueta.right() + kEntre;
    // Adds a text if at least 16 pixels remain, shortened to the space left: with 22 free, a text
    // of 60 is cut to fit in 22. After such a cut the line is practically full, so the marks that
    // follow find no room.
    const auto poner = [&](Marca m, const QString& texto, const QFont& letra) {
        const qreal resto = fin - xl;
        if (resto < 16)
            return;
        const QFontMetricsF f(letra);
        const QString corto = f.elidedText(texto, Qt::ElideRight, resto);
        const qreal ancho = f.horizontalAdvance(corto);
        d.primera.append({m, corto, letra, QRectF(xl, medio - f.height() / 2, ancho, f.height())});
        xl += ancho + kEntre;
    };
    for (const Marca m : marcas()) {
        switch (m) {
        case Marca::turno:
            poner(m, unaLinea(*m_p.turno()), letras::conPuntos(base, 11, QFont::DemiBold));
            break;
        case Marca::propina:
            poner(m, L("💸 %@", dolares(m_p.propina, m_pet ? m_pet->moneda() : QStringLiteral("USD"))),
                  letras::conPuntos(base, 11, QFont::Bold));
            break;
        case Marca::escritaAMano:
            poner(m, L("escrita a mano"), letras::conPuntos(base, 10.5));
            break;
        case Marca::buscaClean:
            poner(m, L("⚠︎ busca la clean"), letras::conPuntos(base, 10.5, QFont::Bold));
            break;
        case Marca::enTuVirtualDJ:
            poner(m, L("✓ en tu VirtualDJ"), letras::conPuntos(base, 10.5, QFont::Bold));
            break;
        case Marca::busqueda:
            poner(m, textoBusqueda(), letras::conPuntos(base, 10.5));
            break;
        case Marca::bajada: {
            // The download mark cannot be shortened, so it goes in whole or not at all. Without a
            // downloads model its size is empty and it is skipped, which is why pintar can use
            // that model for any such piece.
            const QSizeF t = m_m.dl ? MarcaBajada::tamano(estadoBajada(*m_tema, *m_m.dl), base) : QSizeF();
            if (t.width() > 0 && xl + t.width() <= fin) {
                d.primera.append({m, {}, base, QRectF(QPointF(xl, medio - t.height() / 2), t)});
                xl += t.width() + kEntre;
            }
            break;
        }
        case Marca::pre:
            // Tested by itself: this small mark can still fit after a wider download mark was left
            // out.
            if (xl + kBotonPre <= fin) {
                d.primera.append({m, {}, base, QRectF(xl, medio - kBotonPre / 2, kBotonPre, kBotonPre)});
                xl += kBotonPre + kEntre;
            }
            break;
        }
    }
    qreal y = arriba + altoLinea + kEntreLineas;

    const QString titulo = unaLinea(m_p.tituloVisible());
    // Measured with the same folded text and font that pintar draws, up to two lines.
    d.titulo = QRectF(x, y, anchoTexto, altoDe(titulo, fTituloFila(base), anchoTexto, 2));
    y = d.titulo.bottom() + kEntreLineas;
    if (!m_p.artista.isEmpty()) {
        d.artista = QRectF(x, y, anchoTexto, QFontMetricsF(fArtistaFila(base)).lineSpacing());
        y = d.artista.bottom() + kEntreLineas;
    }

    // Who asked and when, then the tag of an attended state.
    const QFontMetricsF fq(fQuien(base));
    // pintar builds this same string again to draw it; a change of format has to be made in both
    // places.
    const QString hora = L("· %@", QLocale().toString(m_p.fecha.toLocalTime().time(), QLocale::ShortFormat));
    std::optional<QString> tag;
    if (m_p.estado == QLatin1String("tocada"))
        tag = L("Tocada");
    else if (m_p.estado == QLatin1String("descartada"))
        tag = L("Descartada");
    const qreal anchoTag = tag ? Etiqueta::tamano(*tag, base).width() + kEntre : 0;
    const QString quien = unaLinea(m_p.esKaraoke() ? L("Canta: %@", m_p.quien()) : L("Pidió: %@", m_p.quien()));
    const qreal anchoHora = QFontMetricsF(fHora(base)).horizontalAdvance(hora);
    // The time and the tag keep their whole width and only the name is shortened: in a column of
    // 296, with a time of 50 and a tag of 60, the name gets 296 - 50 - 6 - (60 + 6) = 174. The
    // floor of 20 leaves some of it in a narrow column.
    d.textoQuien = fq.elidedText(quien, Qt::ElideRight, std::max<qreal>(anchoTexto - anchoHora - kEntre - anchoTag, 20));
    const qreal altoQuien = std::max(fq.lineSpacing(), tag ? Etiqueta::tamano(*tag, base).height() : 0.0);
    d.quien = QRectF(x, y, anchoTexto, altoQuien);
    if (tag) {
        // The tag follows the name as shortened, not the full one, so it stays next to the time
        // when the name is short.
        const qreal xTag = x + fq.horizontalAdvance(d.textoQuien) + kEntre + anchoHora + kEntre;
        const QSizeF t = Etiqueta::tamano(*tag, base);
        d.estado = QRectF(QPointF(xTag, d.quien.center().y() - t.height() / 2), t);
    }
    y = d.quien.bottom() + kEntreLineas;

    if (!m_p.nota.isEmpty()) {
        d.nota = QRectF(x, y, anchoTexto, altoDe(L("“%@”", m_p.nota), fNota(base), anchoTexto, 3));
        y = d.nota.bottom() + kEntreLineas;
    }
    // An attended request shows no tips. An empty list here also means that zona finds no tip
    // buttons and pintar draws none.
    if (m_p.pendiente() && !m_p.ath.isEmpty()) {
        d.ath = AvisoATH::disponer(m_p, false, base, QPointF(x, y), anchoTexto);
        y += AvisoATH::alto(d.ath) + kEntreLineas;
    }
    // Each part leaves `y` one gap past its bottom, so the last gap is taken off.
    d.texto.setHeight(y - kEntreLineas - arriba);
    // The cover sets the least height: a text 30 high still gives 46 + 2 * 4 = 54, while one of 80
    // gives 88. Rounding up keeps the last line from being cut when alto turns it into an int.
    d.alto = std::ceil(std::max(d.texto.height(), kPortada) + 2 * kAire);
    return d;
}

int FilaPeticion::alto(const QFont& base, int ancho) const
{
    // The 100 is only a filler, since the layout does not read the rectangle's height. The width
    // matters, because it decides how the title and the note wrap.
    return static_cast<int>(disponer(QRect(0, 0, ancho, 100), base).alto);
}

// Without an artist it gives the request's `cancion` as it is, not the visible title.
QString FilaPeticion::textoCopia(const Peticion& p)
{
    if (!p.artista.isEmpty())
        return p.artista + QStringLiteral(" - ") + p.tituloVisible();
    return p.cancion;
}

// Draws from a fresh layout and leaves the painter as it found it. `encima` is the zone under the
// pointer and changes only the colours of the buttons and of the idle pre-listening mark, never a
// position.
void FilaPeticion::pintar(QPainter& p, const QRect& rect, const QPalette& paleta, const QFont& base, Zona encima) const
{
    const Disposicion d = disponer(rect, base);
    const bool pendiente = m_p.pendiente();
    const QColor tipo = colorDe(m_p);
    const QColor texto = paleta.color(QPalette::WindowText);
    const QColor sec = paleta.color(QPalette::PlaceholderText);
    const qreal escala = escalaDe(p);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    if (m_posicion) {
        p.setFont(letras::conPuntos(base, 13, QFont::Black));
        p.setPen(sec);
        p.drawText(d.numero, Qt::AlignCenter, QString::number(*m_posicion));
    }

    // The cover, or the kind's placeholder when there is nothing to show.
    if (const std::optional<Tema> cubierta = temaPortada()) {
        Portada::pintar(p, d.portada, cubierta, Portada::cargador());
    } else {
        QColor relleno = pendiente ? tipo : sec;
        relleno.setAlphaF(pendiente ? 0.18f : 0.12f);
        QPainterPath cuadro;
        cuadro.addRoundedRect(d.portada, 8, 8);
        p.fillPath(cuadro, relleno);
        simbolo(p, d.portada, m_p.esKaraoke() ? "music.mic" : "music.note", 18, pendiente ? tipo : sec);
    }
    // Both badges sit past the cover's bottom-right corner; the speaker over the votes.
    const QPointF esquina = d.portada.bottomRight() + QPointF(4, 4);
    // A single vote is not worth a badge; the same threshold decides the row's tooltip in ayuda.
    if (m_p.votos >= 2) {
        const QFont f = letras::conPuntos(base, 10.5, QFont::Black);
        const QString n = QString::number(m_p.votos);
        // Grows to the left from the fixed corner: a number 14 wide gives a capsule of 24.
        const qreal ancho = QFontMetricsF(f).horizontalAdvance(n) + 10;
        const qreal altoVotos = QFontMetricsF(f).height() + 2;
        const QRectF capsula(esquina.x() - ancho, esquina.y() - altoVotos, ancho, altoVotos);
        QPainterPath c;
        c.addRoundedRect(capsula, altoVotos / 2, altoVotos / 2);
        p.fillPath(c, colores::pool());
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(capsula, Qt::AlignCenter, n);
    }
    if (sonando()) {
        const qreal lado = letras::pixeles(12) + 8;
        const QRectF circulo(esquina.x() - lado, esquina.y() - lado, lado, lado);
        QPainterPath c;
        c.addEllipse(circulo);
        p.fillPath(c, QColor(0, 0, 0, 153));
        simbolo(p, circulo, "speaker.wave.2.fill", 12, Qt::white);
    }

    // The first line.
    Etiqueta::pintar(p, d.etiqueta.topLeft(), m_p.esKaraoke() ? L("🎤 Karaoke") : L("🎵 Música"), tipo, true, sec, base);
    // `continue` inside the switch moves on to the next piece, so only text marks reach the
    // drawing below it.
    for (const PiezaLinea& pieza : d.primera) {
        switch (pieza.marca) {
        case Marca::bajada:
            MarcaBajada::pintar(p, QPointF(pieza.caja.left(), pieza.caja.center().y()), estadoBajada(*m_tema, *m_m.dl),
                                base, escala);
            continue;
        case Marca::pre: {
            // This mark exists only for a row with a track, so the comparison is never between two
            // missing tracks.
            const bool activo = m_m.pre && m_m.pre->tema() == m_tema;
            if (activo && m_m.pre->cargando())
                Girando::pintar(p, pieza.caja.adjusted(2, 2, -2, -2), 0, colores::pool());
            else if (activo)
                simbolo(p, pieza.caja, "headphones.circle.fill", kLadoPre + 3, colores::pool());
            else
                simbolo(p, pieza.caja, "headphones", kLadoPre, encima == Zona::pre ? texto : sec);
            continue;
        }
        default:
            break;
        }
        QColor color = sec;
        if (pieza.marca == Marca::turno)
            color = colores::karaoke();
        else if (pieza.marca == Marca::propina || pieza.marca == Marca::enTuVirtualDJ)
            color = colores::verde();
        else if (pieza.marca == Marca::buscaClean)
            color = naranjaFila();
        else if (pieza.marca == Marca::busqueda && m_pet && m_pet->buscandoPista() != m_p.id)
            color = naranjaFila();
        p.setFont(pieza.letra);
        p.setPen(color);
        p.drawText(pieza.caja, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pieza.texto);
    }

    QFont ft = fTituloFila(base);
    ft.setStrikeOut(m_p.estado == QLatin1String("descartada"));
    p.setFont(ft);
    // An attended request is dimmed even if its track is playing; among pending ones, the playing
    // track takes the pool colour.
    p.setPen(!pendiente ? sec : sonando() ? colores::pool() : texto);
    p.drawText(d.titulo, Qt::TextWordWrap | Qt::AlignLeft, unaLinea(m_p.tituloVisible()));
    if (!m_p.artista.isEmpty()) {
        const QFontMetricsF fa(fArtistaFila(base));
        p.setFont(fArtistaFila(base));
        p.setPen(sec);
        p.drawText(d.artista, Qt::AlignLeft | Qt::AlignVCenter,
                   fa.elidedText(unaLinea(m_p.artista), Qt::ElideRight, d.artista.width()));
    }
    p.setFont(fQuien(base));
    p.setPen(sec);
    p.drawText(d.quien, Qt::AlignLeft | Qt::AlignVCenter, d.textoQuien);
    // The same sum disponer uses to place the tag after the time; if one changes, the tag would
    // cover the time.
    const qreal xHora = d.quien.left() + QFontMetricsF(fQuien(base)).horizontalAdvance(d.textoQuien) + kEntre;
    p.setFont(fHora(base));
    p.drawText(QRectF(xHora, d.quien.top(), std::max<qreal>(d.quien.right() - xHora, 0), d.quien.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               L("· %@", QLocale().toString(m_p.fecha.toLocalTime().time(), QLocale::ShortFormat)));
    if (m_p.estado == QLatin1String("tocada"))
        Etiqueta::pintar(p, d.estado.topLeft(), L("Tocada"), colores::verde(), true, sec, base);
    else if (m_p.estado == QLatin1String("descartada"))
        Etiqueta::pintar(p, d.estado.topLeft(), L("Descartada"), Qt::transparent, false, sec, base);
    if (!m_p.nota.isEmpty()) {
        QColor c = tipo;
        c.setAlphaF(0.9f);
        p.setFont(fNota(base));
        p.setPen(c);
        p.drawText(d.nota, Qt::TextWordWrap | Qt::AlignLeft, L("“%@”", m_p.nota));
    }
    if (!d.ath.isEmpty())
        AvisoATH::pintar(p, d.ath, m_p, false, paleta, base);

    // The buttons.
    const QFont fb = fBoton(base);
    // The handles draw themselves; the arrows get a symbol without a frame, and the rest a frame
    // with either a symbol or a title.
    for (const auto& [z, caja] : d.botones) {
        if (z == Zona::agarradera || z == Zona::agarraderaMP3) {
            pintarAgarradera(p, caja, z == Zona::agarraderaMP3, escala);
            continue;
        }
        const bool vivo = activo(z);
        const QColor tinta = !vivo                ? sec
                             : z == Zona::tocada  ? colores::verde()
                             : z == Zona::aLaCola ? tipo
                             : z == Zona::masCola ? colores::pool()
                                                  : texto;
        if (z != Zona::subir && z != Zona::bajar) {
            QPainterPath borde;
            borde.addRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            QColor fondo = paleta.color(QPalette::Button);
            if (encima == z)
                fondo = fondo.lighter(120);
            p.fillPath(borde, fondo);
            p.setPen(QColor(sec.red(), sec.green(), sec.blue(), 100));
            p.drawPath(borde);
        }
        const char* nombre = z == Zona::subir       ? "chevron.up"
                             : z == Zona::bajar     ? "chevron.down"
                             : z == Zona::tocar     ? "play.fill"
                             : z == Zona::descartar ? "xmark"
                                                    : nullptr;
        // No symbol name means a button with a title.
        if (nombre) {
            simbolo(p, caja, nombre, 11, tinta);
            continue;
        }
        p.setFont(fb);
        p.setPen(tinta);
        p.drawText(caja, Qt::AlignCenter, titulo(z));
    }
    // Captions go only under a pair, found by zone rather than by position in the list.
    if (d.botones.size() > 1) {
        // A video's pair of handles: their captions under them.
        const auto mp3 = std::find_if(d.botones.cbegin(), d.botones.cend(),
                                      [](const auto& b) { return b.first == Zona::agarraderaMP3; });
        const auto simple = std::find_if(d.botones.cbegin(), d.botones.cend(),
                                         [](const auto& b) { return b.first == Zona::agarradera; });
        if (mp3 != d.botones.cend() && simple != d.botones.cend())
            leyendasAgarradera::pintar(p, simple->second, mp3->second, base, sec);
    }
    p.restore();
}

// Buttons and tips win over the pre-listening mark, and what is left of the rectangle is the row
// itself. Outside it the answer is `nada`, which activo turns down.
FilaPeticion::Zona FilaPeticion::zona(const QRect& rect, const QPoint& punto, const QFont& base) const
{
    if (!rect.contains(punto))
        return Zona::nada;
    const Disposicion d = disponer(rect, base);
    if (const std::optional<Zona> z = zonaEn(d.botones, d.ath, punto))
        return *z;
    for (const PiezaLinea& pieza : d.primera)
        if (pieza.marca == Marca::pre && pieza.caja.contains(punto))
            return Zona::pre;
    return Zona::fila;
}

// Falls back to the whole row for a zone that is not laid out, including a pre-listening mark that
// did not fit, so a caller has somewhere to anchor a popup or tooltip.
QRectF FilaPeticion::rectDe(Zona zona, const QRect& rect, const QFont& base) const
{
    const Disposicion d = disponer(rect, base);
    if (zona == Zona::pre)
        if (const QRectF r = rectDe(Marca::pre, rect, base); !r.isEmpty())
            return r;
    return rectEn(d.botones, d.ath, zona).value_or(QRectF(rect));
}

// An empty rectangle means the mark does not apply or had no room.
QRectF FilaPeticion::rectDe(Marca marca, const QRect& rect, const QFont& base) const
{
    for (const PiezaLinea& pieza : disponer(rect, base).primera)
        if (pieza.marca == marca)
            return pieza.caja;
    return {};
}

QList<AvisoATH::Linea> FilaPeticion::lineasATH(const QRect& rect, const QFont& base) const
{
    return disponer(rect, base).ath;
}

// Zones without a case of their own go to ayudaComun, which knows the handles and the tips'
// buttons and gives an empty text for the others, such as `tocada`, whose title is already on the
// button.
QString FilaPeticion::ayuda(Zona zona) const
{
    switch (zona) {
    case Zona::pre:
        return filaTema().ayuda(FilaTema::Zona::pre);
    case Zona::subir:
        return L("Subir en la cola");
    case Zona::bajar:
        return L("Bajar en la cola");
    case Zona::tocar:
        return L("Tocar (doble clic en la fila también)");
    case Zona::masCola:
        return L("A la cola de VirtualDJ");
    case Zona::buscar:
        return m_p.esKaraoke() ? L("Buscar la pista de karaoke") : L("Buscarla en el Pool, la Fonarium y la Cinarium");
    case Zona::descartar:
        return L("Descartar");
    case Zona::devolver:
        return L("Volver a ponerla como nueva");
    case Zona::fila:
        if (m_p.votos >= 2)
            return L("%lld votos", m_p.votos);
        return {};
    default:
        return ayudaComun(zona);
    }
}

// Covers only the marks of the first line that need explaining; an empty text anywhere else.
QString FilaPeticion::ayudaEn(const QRect& rect, const QPoint& punto, const QFont& base) const
{
    const Disposicion d = disponer(rect, base);
    for (const PiezaLinea& pieza : d.primera) {
        if (!pieza.caja.contains(punto))
            continue;
        if (pieza.marca == Marca::propina)
            return L("Propina verificada (PayPal o ATH que confirmaste): sube con las reglas de «Con propina va primero»");
        if (pieza.marca == Marca::buscaClean)
            return L("Este venue es solo de versiones clean y la pidieron en la explícita");
        if (pieza.marca == Marca::bajada && m_m.dl)
            return estadoBajada(*m_tema, *m_m.dl).ayuda;
    }
    return {};
}

// The state each button moves the request to, in the strings the model stores; null for a zone
// that changes no state, which accion uses to do nothing.
const char* FilaPeticion::estadoDe(Zona zona)
{
    switch (zona) {
    case Zona::aLaCola:
        return "en_cola";
    case Zona::tocada:
        return "tocada";
    case Zona::descartar:
        return "descartada";
    case Zona::devolver:
        return "nueva";
    default:
        return nullptr;
    }
}

// The activity test comes first, so an arrow at its end never reaches the model, and the shared
// parts are handled next. The tips' buttons fall through to the default and do nothing: a zone
// does not say which tip was pressed, so they have to go through athEn and verificarATH with an
// index.
void FilaPeticion::accion(Zona zona, QWidget* vista, const QRect& donde) const
{
    if (!activo(zona) || accionComun(zona, vista, donde))
        return;
    switch (zona) {
    case Zona::tocar:
    case Zona::buscar:
        tocar();
        break;
    case Zona::pre:
        if (m_tema)
            filaTema().preEscuchar();
        break;
    case Zona::subir:
    case Zona::bajar:
        // -1 moves the request one place towards the start of the queue and +1 towards the end.
        if (m_pet)
            m_pet->mover(m_p, zona == Zona::subir ? -1 : +1);
        break;
    default:
        if (const char* estado = estadoDe(zona))
            marcar(estado);
        break;
    }
}

void FilaPeticion::llenarMenu(QMenu& menu) const
{
    // The actions capture these copies instead of the row, which may be gone by the time an item
    // is chosen. The model is held by pointer and must outlive the menu.
    const Peticion p = m_p;
    Peticiones* pet = m_pet;
    if (m_tema && pet)
        QObject::connect(menu.addAction(L("Tocar")), &QAction::triggered, &menu, [pet, p] { pet->tocar(p); });
    anadirMasColaYBuscar(menu, L("Buscar…"));
    if (p.enCola() && pet)
        QObject::connect(menu.addAction(L("Devolver a nuevas")), &QAction::triggered, &menu,
                         [pet, p] { pet->marcar(p, QStringLiteral("nueva")); });
    menu.addSeparator();
    QAction* copiar = menu.addAction(textoPlano::menu(L("Copiar «%@»", unaLinea(p.tituloVisible()))));
    copiar->setObjectName(QStringLiteral("copiar"));
    // The item's label shows only the title, but what is copied is textoCopia's text, with the
    // artist in front when there is one.
    QObject::connect(copiar, &QAction::triggered, &menu, [p] {
        QClipboard* portapapeles = QGuiApplication::clipboard();
        portapapeles->clear();
        portapapeles->setText(textoCopia(p));
    });
}
