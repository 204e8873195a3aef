/*
 * Paints and hit-tests one line of the central list, a song or one of its versions, and gives its
 * size, zones and help texts. columnas() cuts the row into cells and acciones() divides the last
 * one; paint(), zona() and rectDe() start from both, so drawing and clicks share one geometry.
 * Within the title cell the parts run from left to right, and rectVersiones() repeats that run by
 * measuring, to find the versions badge. The models come through one pointer that may be null, and
 * what it offers decides which buttons, marks and colours appear.
 */
#include "companion/navegador/vistas/delegadocentro.h"

#include "app/idioma.h"
#include "app/red.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "companion/navegador/filacentro.h"
#include "companion/navegador/listacompa.h"
#include "companion/navegador/modelocentro.h"
#include "companion/navegador/vistas/etiquetascentro.h"
#include "companion/navegador/vistas/modeloscentro.h"
#include "console/vistas/pastillakey.h"
#include "player/preescucha.h"
#include "tracks/agarradera.h"
#include "tracks/botonpre.h"
#include "tracks/marcabajada.h"
#include "tracks/origen.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMargen = 10;
constexpr int kHueco = 8;
// The narrowest a title gets while the artist column can still give way.
constexpr int kTituloMinimo = 160;
constexpr int kArtistaMinimo = 60;
constexpr int kEntreTitulo = 5;
constexpr int kEntreAcciones = 6;

// Cuts `ancho` off the leading edge of `resto`, with the gap after it.
QRect tomar(QRect& resto, int ancho)
{
    // A cell 24 wide taken from x = 10 covers 10 to 33 and leaves resto starting at 42, the gap of
    // 8 included.
    const QRect r(resto.left(), resto.top(), ancho, resto.height());
    resto.setLeft(resto.left() + ancho + kHueco);
    return r;
}

void simbolo(QPainter& p, const QRect& celda, const char* nombre, qreal puntos, const QColor& color, qreal escala)
{
    const int lado = letras::pixeles(puntos);
    const QPixmap px = iconos::pixmap(nombre, lado, color, escala);
    // center() rounds down to a whole pixel, so the added half aims at that pixel's middle. The
    // pixmap is made for the screen's scale; drawing its full rectangle into one lado wide keeps
    // it sharp on dense displays.
    p.drawPixmap(QRectF(celda.center().x() + 0.5 - lado / 2.0, celda.center().y() + 0.5 - lado / 2.0, lado, lado), px,
                 QRectF(px.rect()));
}

QColor conAlfa(QColor c, float alfa)
{
    c.setAlphaF(alfa);
    return c;
}

// Text on a filled capsule; its width.
int capsula(QPainter& p, int x, int centroY, const QString& texto, const QFont& f, const QColor& fondo, const QColor& tinta,
            int lado)
{
    p.setFont(f);
    const QFontMetrics m(f);
    // lado is the padding at one end. The width goes back to the caller, which moves the next part
    // along by it; the text is not elided, so the caller's clip has to bound it.
    const int ancho = m.horizontalAdvance(texto) + 2 * lado;
    const QRectF caja(x, centroY - m.height() / 2.0 - 1.5, ancho, m.height() + 3);
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(caja, caja.height() / 2, caja.height() / 2);
    p.setPen(tinta);
    p.drawText(caja, Qt::AlignCenter, texto);
    return ancho;
}

QFont fuenteVersion(const QFont& base)
{
    QFont f = letras::conPuntos(base, 9.5, QFont::Black);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return f;
}

// Shared by paint() and rectVersiones(): were one of them to use another font, the badge's click
// area would drift from the badge.
QFont fuenteSugerido(const QFont& base)
{
    return letras::conPuntos(base, 9.5, QFont::Black);
}

QFont fuenteVersiones(const QFont& base)
{
    return letras::conPuntos(base, 10.5, QFont::DemiBold);
}

} // namespace

// The action column's buttons of one line, from the trailing edge.
struct DelegadoCentro::Acciones
{
    // Absent while VirtualDJ is not connected; paint() then draws no button and zona() has none to
    // hit.
    std::optional<QRect> cola;
    QRect agarradera;
    QRect menu;
};

// A fixed share of the palette's text colour, so it follows the theme; the folder tree borrows it
// for its own muted texts.
QColor DelegadoCentro::secundario(const QPalette& paleta)
{
    QColor c = paleta.color(QPalette::Text);
    c.setAlphaF(0.55f);
    return c;
}

// Leading cells are cut from the left and the others from the right, and the title gets what
// remains between them. The cells depend on the row's rectangle and kind alone, not on its track.
DelegadoCentro::Columnas DelegadoCentro::columnas(const QRect& fila, bool version)
{
    Columnas c;
    QRect resto = fila.adjusted(kMargen, 0, -kMargen, 0);
    if (version)
        resto.setLeft(resto.left() + kSangriaVersion);
    c.play = tomar(resto, 24);
    c.pre = tomar(resto, 22);
    if (!version)
        c.gusta = tomar(resto, 22);
    // From the trailing edge: the fixed columns, then the title takes what is left.
    int derecha = resto.right() + 1;
    // derecha is the first pixel past the free room. A zero width still uses up the gap, which is
    // how the artist column's gap stays reserved when that column is dropped.
    const auto desdeElFinal = [&](int ancho) {
        const QRect r(derecha - ancho, resto.top(), ancho, resto.height());
        derecha -= ancho + kHueco;
        return r;
    };
    // An empty cell at the current edge: a column that gave way takes no room and paints nothing.
    const auto sinSitio = [&] { return QRect(derecha, resto.top(), 0, resto.height()); };
    // In a narrow pane the artist gives way first, then the origin, the key and the BPM, so the
    // title keeps room to be read; measured from a song row's title edge so versions keep the
    // same columns.
    const int tituloCancion = fila.left() + kMargen + 24 + 22 + 22 + 3 * kHueco;
    c.acciones = desdeElFinal(80);
    // What is left once the title, the artist's gap and the time have theirs.
    const int sitio = derecha - tituloCancion - kTituloMinimo - kHueco - (ColTiempo::ancho + kHueco);
    // Each test adds one column to the one before, so the BPM is kept longest: sitio has to reach
    // 52 for the BPM, 98 for the key too and 190 for the origin too. At 100 the BPM and key stay
    // and the origin is dropped.
    const bool conBpm = sitio >= 44 + kHueco;
    const bool conKey = sitio >= 44 + 38 + 2 * kHueco;
    const bool conOrigen = sitio >= 44 + 38 + 84 + 3 * kHueco;
    c.origen = conOrigen ? desdeElFinal(84) : sinSitio();
    c.tiempo = desdeElFinal(ColTiempo::ancho);
    c.key = conKey ? desdeElFinal(38) : sinSitio();
    c.bpm = conBpm ? desdeElFinal(44) : sinSitio();
    // A sliver of artist would show only its ellipsis.
    const int artista = std::clamp(derecha - tituloCancion - kTituloMinimo - kHueco, 0, 190);
    // The artist gets what sitio has beyond those columns, up to 190. With all three kept, a sitio
    // of 250 leaves 60 and the artist is shown; 249 leaves 59, so it is dropped and the title
    // grows.
    c.artista = desdeElFinal(artista < kArtistaMinimo ? 0 : artista);
    c.titulo = QRect(resto.left(), resto.top(), std::max(0, derecha - resto.left()), resto.height());
    return c;
}

DelegadoCentro::DelegadoCentro(QObject* parent) : QStyledItemDelegate(parent) {}

// Keeps the address of m, so the models must outlive the delegate.
DelegadoCentro::DelegadoCentro(const ModelosCentro& m, QObject* parent) : QStyledItemDelegate(parent), m_m(&m) {}

// Empty for another kind of model and for a song row without a main track. A valid parent is what
// tells a version row from a song row.
std::optional<Tema> DelegadoCentro::temaDe(const QModelIndex& index)
{
    const auto* modelo = qobject_cast<const ModeloCentro*>(index.model());
    if (!modelo)
        return std::nullopt;
    if (index.parent().isValid())
        return modelo->version(index);
    const FilaDato* f = modelo->fila(index);
    return f ? f->tema : std::nullopt;
}

bool DelegadoCentro::enDeck(const std::optional<Tema>& t) const
{
    // Without the download model or the bridge there is nothing to compare, so the title keeps its
    // usual colour.
    if (!t || !m_m || !m_m->fila.dl || !m_m->hacia.p)
        return false;
    const QList<DeckVDJ>& decks = m_m->hacia.p->estado().decks;
    const auto enAlguno = [&decks](const QString& ruta) {
        return std::any_of(decks.cbegin(), decks.cend(), [&ruta](const DeckVDJ& d) { return d.ruta == ruta; });
    };
    // A library track's path is its id: the disk is asked only when a deck holds that very path.
    if (t->origen == Origen::vdj && !enAlguno(t->id))
        return false;
    // Paths are compared exactly, case included. A track for which ruta() gives nothing cannot
    // match.
    const std::optional<QString> ruta = m_m->fila.dl->ruta(*t);
    return ruta && enAlguno(*ruta);
}

// Placed from the right edge inwards. In a song's cell covering 0 to 79 the menu takes 64 to 79,
// the handle 38 to 57 and the queue button 14 to 31; a version's smaller handle moves the queue
// button 2 to the right.
DelegadoCentro::Acciones DelegadoCentro::acciones(const std::optional<Tema>& t, const QRect& celda, bool version) const
{
    Acciones a;
    if (!t)
        return a;
    const int cy = celda.center().y();
    int x = celda.right() + 1;
    // The menu button, the handle, and the queue button while VirtualDJ is connected.
    a.menu = QRect(x - 16, cy - 8, 16, 16);
    x = a.menu.left() - kEntreAcciones;
    const int lado = version ? 18 : 20;
    a.agarradera = QRect(x - lado, cy - lado / 2, lado, lado);
    x = a.agarradera.left() - kEntreAcciones;
    if (m_m && m_m->hacia.p && m_m->hacia.p->conectado())
        a.cola = QRect(x - 18, cy - 9, 18, 18);
    return a;
}

QSize DelegadoCentro::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    return {opcion.rect.width() > 0 ? opcion.rect.width() : 800, index.parent().isValid() ? kAltoVersion : kAltoCancion};
}

QRect DelegadoCentro::rectVersiones(const FilaDato& f, const QRect& titulo, const QFont& base) const
{
    // The badge stands after the title's own parts; a click on it opens the versions as the
    // disclosure does. Laid out as paint() lays it out, from the title's natural width.
    if (!FilaCentro::conVersiones(f))
        return {};
    // Starts past the 14 pixels of the disclosure and its gap. The steps below must keep the
    // order, fonts and gaps of the song branch in paint(); a part added there and not here shifts
    // the badge away from its click area.
    int x = titulo.left() + 14 + kEntreTitulo;
    const QFontMetrics mt(letras::conPuntos(base, 14, QFont::Medium));
    x += std::min(titulo.width(), mt.horizontalAdvance(f.titulo) + 1) + kEntreTitulo;
    // The 12 is the capsule's padding, 6 at both ends as paint() passes it.
    if (m_m && m_m->lc && m_m->lc->sugerido() == f.id)
        x += QFontMetrics(fuenteSugerido(base)).horizontalAdvance(L("Siguiente sugerido")) + 12 + kEntreTitulo;
    if (f.tema && m_m && m_m->ostrial && m_m->lc && m_m->lc->compat() && f.tema->energia && *f.tema->energia >= 1)
        x += EtiquetaMovimiento{int(*f.tema->energia), int(m_m->lc->compatEnergia())}.ancho(base) + kEntreTitulo;
    if (f.tema && m_m && m_m->fila.dl) {
        const EstadoBajada marca = estadoBajada(*f.tema, *m_m->fila.dl);
        if (marca.tipo != EstadoBajada::Tipo::nada)
            x += int(MarcaBajada::tamano(marca, base).width()) + kEntreTitulo;
    }
    if (f.tema && !f.tema->version.isEmpty())
        x += QFontMetrics(letras::conPuntos(base, 12)).horizontalAdvance(f.tema->version) + 1 + kEntreTitulo;
    const QList<Tema> versiones = FilaCentro::ordenar(f.tema, f.versiones);
    if (m_m && m_m->fila.dl) {
        if (const auto conteo = conteoEnDisco(versiones, *m_m->fila.dl))
            x += QFontMetrics(fuenteVersiones(base)).horizontalAdvance(conteo->texto) + kEntreTitulo;
    }
    const int ancho = QFontMetrics(fuenteVersiones(base)).horizontalAdvance(L("%@ versiones", QString::number(versiones.size())));
    // Cut to the title cell, since paint() clips there. In a cell 200 wide from 0, with a title
    // text 120 wide and no other parts, x is 19 + 121 + 5 = 145; a badge 70 wide is cut to the
    // last 55 pixels, and one starting past the cell becomes empty.
    return QRect(x, titulo.top(), ancho, titulo.height()).intersected(titulo);
}

void DelegadoCentro::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    const auto* modelo = qobject_cast<const ModeloCentro*>(index.model());
    const FilaDato* f = modelo ? modelo->fila(index) : nullptr;
    if (!f)
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QPalette& paleta = opcion.palette;
    const QColor gris = secundario(paleta);
    const QColor pool = colores::pool();
    const qreal escala = p->device()->devicePixelRatioF();
    const QFont base = opcion.font;
    const bool esVersion = index.parent().isValid();
    // A version row shows its own track; a song row its main track.
    const std::optional<Tema> t = temaDe(index);
    const QRect r = opcion.rect;
    const ListaCompa* lc = m_m ? m_m->lc : nullptr;

    // Marked (or the chosen version) > under the pointer > the stripe of even songs.
    bool marcada = false;
    // A version counts as marked when the selection holds its very track; for a song the list
    // itself is asked.
    if (lc)
        marcada = esVersion ? (lc->seleccion() && lc->seleccion()->tema == t) : lc->marcada(*f);
    if (marcada)
        p->fillRect(r, conAlfa(pool, 0.16f));
    else if (opcion.state & QStyle::State_MouseOver)
        p->fillRect(r, QColor(255, 255, 255, 15));
    else if (esVersion)
        p->fillRect(r, QColor(255, 255, 255, 8));
    else if (index.data(ModeloCentro::RolPar).toBool())
        p->fillRect(r, QColor(255, 255, 255, 6));
    // The bar at the edge is for songs; a marked version has the tint alone.
    if (marcada && !esVersion)
        p->fillRect(QRect(r.left(), r.top(), 3, r.height()), pool);

    // Offline, what is not on disk is dimmed.
    if (m_m && m_m->fila.red)
        p->setOpacity(opacidadSinRed(t, *m_m->fila.red));

    const Columnas c = columnas(r, esVersion);
    // Looked up by the track's clave(), so rows that share it show the download symbol together.
    const bool bajando = t && m_m && m_m->fila.dl && m_m->fila.dl->enCurso().contains(t->clave());
    simbolo(*p, c.play, bajando ? "arrow.down.circle" : "play.fill", esVersion ? 11 : 12, t ? pool : gris, escala);
    if (t) {
        const bool oyendo = m_m && m_m->fila.pre && m_m->fila.pre->tema() == t;
        // For the spinner, giro times 12 is cut to a whole step and wrapped at 12, so 0.5 gives
        // step 6.
        if (oyendo && m_m->fila.pre->cargando())
            Girando::pintar(*p, QRectF(c.pre.center() - QPointF(6, 6), QSizeF(12, 12)), int(giro * 12) % 12, pool);
        else
            simbolo(*p, c.pre, oyendo ? "headphones.circle.fill" : "headphones", oyendo ? 15 : 12.5, oyendo ? pool : gris,
                    escala);
        // Songs alone have this cell. The button gives its own size per track, and no size means
        // nothing is drawn for it.
        if (!esVersion && m_m) {
            if (BotonFila* b = m_m->fila.de(&VecinosFila::meGusta)) {
                if (const auto tam = b->tamano(*t))
                    b->pintar(*p, QRectF(QPointF(c.gusta.center()) - QPointF(tam->width() / 2, tam->height() / 2), *tam), *t,
                              paleta);
            }
        }
    }

    const bool tituloPool = enDeck(t);
    QRect titulo = c.titulo;
    p->save();
    // The parts below may run past the cell, since some of them are not elided; the clip keeps
    // them off the artist column. The inner save() is there so that the clip can be lifted again
    // afterwards.
    p->setClipRect(titulo);
    if (esVersion && t) {
        // The version's upper-case label on its capsule: the pool colour for any clean edit.
        const QString etiqueta = (t->version.isEmpty() ? L("Original") : t->version).toUpper();
        const bool clean = t->version.toLower().contains(QLatin1String("clean"));
        // From here titulo is the room still free: once a part is drawn, the left edge moves past
        // it and its gap.
        titulo.setLeft(titulo.left() + capsula(*p, titulo.left(), titulo.center().y(), etiqueta, fuenteVersion(base),
                                               clean ? pool : QColor(255, 255, 255, 140), QColor(0, 0, 0, 204), 5)
                       + 6);
        p->setFont(letras::conPuntos(base, 13));
        p->setPen(tituloPool ? pool : paleta.color(QPalette::Text));
        const QFontMetrics m = p->fontMetrics();
        const int ancho = std::min(titulo.width(), m.horizontalAdvance(t->titulo) + 1);
        p->drawText(QRect(titulo.left(), r.top(), ancho, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    m.elidedText(t->titulo, Qt::ElideRight, ancho));
        titulo.setLeft(titulo.left() + ancho + 6);
        if (m_m && m_m->fila.dl) {
            const EstadoBajada marca = estadoBajada(*t, *m_m->fila.dl);
            if (marca.tipo != EstadoBajada::Tipo::nada)
                MarcaBajada::pintar(*p, QPointF(titulo.left(), titulo.center().y()), marca, base, escala);
        }
    } else {
        if (FilaCentro::conVersiones(*f)) {
            // Turned to point down while the versions are open.
            const QPixmap chevron = iconos::pixmap("chevron.right", 10, gris, escala);
            p->save();
            // The origin moves to the middle of the 14 pixel slot, so the rotation turns the
            // symbol about its own centre.
            p->translate(titulo.left() + 7, titulo.center().y());
            if (opcion.state & QStyle::State_Open)
                p->rotate(90);
            p->drawPixmap(QRectF(-5, -5, 10, 10), chevron, QRectF(chevron.rect()));
            p->restore();
            titulo.setLeft(titulo.left() + 14 + kEntreTitulo);
        }
        p->setFont(letras::conPuntos(base, 14, QFont::Medium));
        p->setPen(tituloPool ? pool : paleta.color(QPalette::Text));
        const QFontMetrics m = p->fontMetrics();
        const int anchoTitulo = std::min(titulo.width(), m.horizontalAdvance(f->titulo) + 1);
        p->drawText(QRect(titulo.left(), r.top(), anchoTitulo, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    m.elidedText(f->titulo, Qt::ElideRight, anchoTitulo));
        titulo.setLeft(titulo.left() + anchoTitulo + kEntreTitulo);
        if (lc && lc->sugerido() == f->id)
            titulo.setLeft(titulo.left()
                           + capsula(*p, titulo.left(), titulo.center().y(), L("Siguiente sugerido"), fuenteSugerido(base),
                                     colores::miVDJ(), QColor(0, 0, 0, 217), 6)
                           + kEntreTitulo);
        if (t && m_m && m_m->ostrial && lc && lc->compat() && t->energia && *t->energia >= 1) {
            const EtiquetaMovimiento mov{int(*t->energia), int(lc->compatEnergia())};
            const int ancho = mov.ancho(base);
            mov.pintar(*p, QRect(titulo.left(), titulo.top(), ancho, titulo.height()), base);
            titulo.setLeft(titulo.left() + ancho + kEntreTitulo);
        }
        if (t && m_m && m_m->fila.dl) {
            const EstadoBajada marca = estadoBajada(*t, *m_m->fila.dl);
            // The width is cut to int as in rectVersiones(), so both reach the same x.
            if (marca.tipo != EstadoBajada::Tipo::nada)
                titulo.setLeft(titulo.left() + int(MarcaBajada::pintar(*p, QPointF(titulo.left(), titulo.center().y()), marca,
                                                                       base, escala)
                                                       .width())
                               + kEntreTitulo);
        }
        if (t && !t->version.isEmpty()) {
            p->setFont(letras::conPuntos(base, 12));
            p->setPen(gris);
            const int ancho = std::min(titulo.width(), p->fontMetrics().horizontalAdvance(t->version) + 1);
            p->drawText(QRect(titulo.left(), r.top(), ancho, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        p->fontMetrics().elidedText(t->version, Qt::ElideRight, ancho));
            titulo.setLeft(titulo.left() + ancho + kEntreTitulo);
        }
        if (FilaCentro::conVersiones(*f)) {
            // The main track goes in with the others, so the number shown counts what ordenar()
            // returns, not f->versiones alone.
            const QList<Tema> versiones = FilaCentro::ordenar(f->tema, f->versiones);
            p->setFont(fuenteVersiones(base));
            if (m_m && m_m->fila.dl) {
                if (const auto conteo = conteoEnDisco(versiones, *m_m->fila.dl)) {
                    p->setPen(colores::verde());
                    p->drawText(titulo, Qt::AlignLeft | Qt::AlignVCenter, conteo->texto);
                    titulo.setLeft(titulo.left() + p->fontMetrics().horizontalAdvance(conteo->texto) + kEntreTitulo);
                }
            }
            p->setPen(conAlfa(pool, 0.9f));
            const QString texto = L("%@ versiones", QString::number(versiones.size()));
            p->drawText(titulo, Qt::AlignLeft | Qt::AlignVCenter, texto);
            titulo.setLeft(titulo.left() + p->fontMetrics().horizontalAdvance(texto) + kEntreTitulo);
        }
        // Last in the run, after the badge, so it does not shift what rectVersiones() measures.
        if (t && m_m && m_m->fila.pre && m_m->fila.pre->tema() == t)
            simbolo(*p, QRect(titulo.left(), titulo.top(), 14, titulo.height()), "headphones", 11, pool, escala);
    }
    p->restore();

    p->setPen(gris);
    const QString artista = esVersion ? (t ? t->artista : QString()) : f->artista;
    p->setFont(letras::conPuntos(base, esVersion ? 12.5 : 13));
    p->drawText(c.artista, Qt::AlignLeft | Qt::AlignVCenter, p->fontMetrics().elidedText(artista, Qt::ElideRight, c.artista.width()));
    if (t) {
        const qreal puntos = esVersion ? 12 : 12.5;
        p->setFont(letras::conPuntos(base, puntos));
        p->setPen(gris);
        // The tempo is cut, not rounded: 127.9 shows as 127. Below 1 the cell stays blank.
        if (t->bpm >= 1 && !c.bpm.isEmpty())
            p->drawText(c.bpm, Qt::AlignRight | Qt::AlignVCenter, QString::number(qint64(t->bpm)));
        const QString tono = t->tono.value_or(QString());
        if (c.key.isEmpty()) {
            // The key gave way to the title in a narrow pane.
        } else if (!esVersion && lc && lc->compat() && !tono.isEmpty()) {
            // The key pill in the colour of its key, while the list is matched against a deck.
            const PastillaKey pastilla(tono);
            const QString texto = pastilla.texto();
            const QFont fp = letras::conPuntos(base, 10.5, QFont::Bold);
            // The padding is 5 at both ends while the pill fits. A text 32 wide would need 42, so
            // ancho stops at the column's 38 and the padding passed to capsula() is (38 - 32) / 2
            // = 3.
            const int ancho = std::min(c.key.width(), QFontMetrics(fp).horizontalAdvance(texto) + 10);
            p->save();
            p->setClipRect(c.key);
            capsula(*p, c.key.left(), c.key.center().y(), texto, fp, pastilla.fondo(), QColor(0, 0, 0, 220),
                    (ancho - QFontMetrics(fp).horizontalAdvance(texto)) / 2);
            p->restore();
        } else {
            p->drawText(c.key, Qt::AlignLeft | Qt::AlignVCenter, tono);
        }
        ColTiempo{t->duracion, puntos}.pintar(*p, c.tiempo, base, gris);
        const auto [nombre, color] = origenDe(*t);
        if (!c.origen.isEmpty())
            EtiquetaSuave{nombre, color}.pintar(*p, c.origen, base, gris);
        if (m_m) {
            const Acciones a = acciones(t, c.acciones, esVersion);
            if (a.cola) {
                // The neighbour's button is used when it offers a size for this track; otherwise a
                // plain symbol holds its place, so the spot is not left empty while connected.
                BotonFila* b = m_m->fila.de(&VecinosFila::masCola);
                if (b && b->tamano(*t))
                    b->pintar(*p, QRectF(*a.cola), *t, paleta);
                else
                    simbolo(*p, *a.cola, "text.badge.plus", 13, pool, escala);
            }
            if (m_m->fila.dl) {
                // A library track counts as on disk without asking for its path.
                const bool enDisco = t->origen == Origen::vdj || m_m->fila.dl->ruta(*t).has_value();
                AgarraderaSimple::pintar(*p, QRectF(a.agarradera), estadoAgarradera(*t, *m_m->fila.dl, false, enDisco), false,
                                         escala, giro);
            }
            if (BotonFila* b = m_m->fila.de(&VecinosFila::menuFila); b && b->tamano(*t))
                b->pintar(*p, QRectF(a.menu), *t, paleta);
        }
    } else {
        p->setFont(letras::conPuntos(base, 11));
        p->setPen(gris);
        // The origin cell may have been dropped in a narrow pane; the time cell keeps its width in
        // every layout.
        const QRect donde = c.origen.isEmpty() ? c.tiempo : c.origen;
        p->drawText(donde, Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(L("buscando…"), Qt::ElideRight, donde.width()));
    }
    p->restore();
}

// Starts from the same cells as paint(), so base must be the font the row was painted with, or
// clicks on the badge would miss it. Gaps between cells answer as the plain row.
DelegadoCentro::Zona DelegadoCentro::zona(const QModelIndex& index, const QRect& rect, const QPoint& punto,
                                          const QFont& base) const
{
    if (!rect.contains(punto))
        return Zona::nada;
    const std::optional<Tema> t = temaDe(index);
    const bool esVersion = index.parent().isValid();
    const Columnas c = columnas(rect, esVersion);
    // A row still without a track has no buttons: a click anywhere in it counts as a click on the
    // row, on the disclosure too.
    if (!t)
        return Zona::fila;
    if (c.play.contains(punto))
        return Zona::play;
    if (c.pre.contains(punto))
        return Zona::pre;
    if (!esVersion && c.gusta.contains(punto) && m_m && m_m->fila.de(&VecinosFila::meGusta))
        return Zona::gusta;
    if (!esVersion) {
        const auto* modelo = qobject_cast<const ModeloCentro*>(index.model());
        if (const FilaDato* f = modelo ? modelo->fila(index) : nullptr; f && FilaCentro::conVersiones(*f)) {
            if (QRect(c.titulo.left(), c.titulo.top(), 14, c.titulo.height()).contains(punto)
                || rectVersiones(*f, c.titulo, base).contains(punto))
                return Zona::versiones;
        }
    }
    if (m_m) {
        const Acciones a = acciones(t, c.acciones, esVersion);
        if (a.cola && a.cola->contains(punto))
            return Zona::cola;
        if (a.agarradera.contains(punto))
            return Zona::agarradera;
        if (a.menu.contains(punto) && m_m->fila.de(&VecinosFila::menuFila))
            return Zona::menu;
    }
    return Zona::fila;
}

// The way back from zona(), from a zone to its rectangle. The queue button while not connected,
// and the like cell of a version, come out as null rectangles.
QRect DelegadoCentro::rectDe(const QModelIndex& index, const QRect& rect, Zona zona, const QFont& base) const
{
    const bool esVersion = index.parent().isValid();
    const Columnas c = columnas(rect, esVersion);
    const Acciones a = acciones(temaDe(index), c.acciones, esVersion);
    switch (zona) {
    case Zona::play: return c.play;
    case Zona::pre: return c.pre;
    case Zona::gusta: return c.gusta;
    case Zona::versiones:
        // The disclosure; the versions badge further on answers the same.
        return QRect(c.titulo.left(), c.titulo.top(), 14, c.titulo.height());
    case Zona::cola: return a.cola.value_or(QRect());
    case Zona::agarradera: return a.agarradera;
    case Zona::menu: return a.menu;
    case Zona::fila: return rect;
    case Zona::nada: break;
    }
    return {};
}

QString DelegadoCentro::ayuda(const QModelIndex& index, Zona zona, bool abierta) const
{
    const std::optional<Tema> t = temaDe(index);
    // The play zone's text depends on the bridge: loading into a VirtualDJ deck while connected,
    // plain playing otherwise.
    const bool conectado = m_m && m_m->hacia.p && m_m->hacia.p->conectado();
    switch (zona) {
    case Zona::play:
        return conectado ? L("Cargar en el deck libre de VirtualDJ (baja la canción)") : L("Tocar");
    case Zona::pre:
        return t && m_m && m_m->fila.pre && m_m->fila.pre->tema() == t ? L("Parar la pre-escucha") : L("🎧 Pre-escuchar");
    case Zona::gusta:
        // The button words its own help for the track at hand; with no button or no track the text
        // is empty.
        if (BotonFila* b = m_m ? m_m->fila.de(&VecinosFila::meGusta) : nullptr; b && t)
            return b->ayuda(*t);
        return {};
    case Zona::versiones:
        // abierta comes from the caller, since whether a song is open is the view's state and not
        // the index's.
        return abierta ? L("Esconder las versiones") : L("Ver sus versiones");
    case Zona::cola:
        return L("+ Cola");
    case Zona::menu:
        if (BotonFila* b = m_m ? m_m->fila.de(&VecinosFila::menuFila) : nullptr; b && t)
            return b->ayuda(*t);
        return {};
    default:
        return {};
    }
}
