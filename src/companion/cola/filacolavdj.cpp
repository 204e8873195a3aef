/*
 * Lays out, paints and acts for one row of the VirtualDJ queue. `disponer` works out the
 * rectangles for both `pintar` and `zonas`, so the drawn buttons and the hit-tested ones agree as
 * long as both get the same rectangle and base font. `estado` reads failures, disk presence and
 * download progress afresh on each call, and the actions hand the track to the queue or the
 * pre-listening player. The queue, download and pre-listening models may be null: painting then
 * falls back to a plainer state and the actions do nothing.
 */
#include "companion/cola/filacolavdj.h"

#include "app/idioma.h"
#include "catalogue/descargas.h"
#include "console/arrastrecompa.h"
#include "player/preescucha.h"
#include "player/vistas/haciavdj.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kMargen = 8;
constexpr qreal kEntre = 6;
constexpr qreal kPre = 22;
constexpr qreal kLadoPre = 11;
constexpr qreal kQuitar = 18;
constexpr qreal kRellenoTexto = 3;

QFont fTitulo(const QFont& base) { return letras::conPuntos(base, 11.5, QFont::DemiBold); }
QFont fArtista(const QFont& base) { return letras::conPuntos(base, 10); }
QFont fEstado(const QFont& base, bool negrita) { return letras::conPuntos(base, 9.5, negrita ? QFont::Bold : QFont::Normal); }
QFont fCargar(const QFont& base) { return letras::conPuntos(base, 10.5); }
QFont fMixNow(const QFont& base) { return letras::conPuntos(base, 10.5, QFont::Bold); }

QColor naranja() { return QColor(255, 149, 0); }

QString textoCargar() { return L("Cargar"); }
QString textoMixNow() { return L("Mix now"); }

} // namespace

ModelosCola ModelosCola::delPrograma()
{
    // The braces fill the struct by position, so this order has to follow the order of the fields
    // in ModelosCola.
    return {&PuenteVDJ::shared(), &ColaVDJ::shared(), &Descargas::shared(), &PreEscucha::shared(),
            &ArrastreCompa::shared()};
}

struct FilaColaVDJ::Disposicion
{
    QRectF agarre;
    QRectF texto;
    // The buttons, all of them always there.
    ZonasFila<Zona> zonas;
    // Dereferences without a check, which holds because `disponer` places all four buttons; `nada`
    // and `fila` are not placed there and must not be asked for.
    QRectF de(Zona zona) const { return *zonas.de(zona); }
};

FilaColaVDJ::FilaColaVDJ(const Tema& tema, const ModelosCola& m, std::optional<ArchivoVDJ> archivo)
    : m_tema(tema)
    , m_m(m)
    , m_archivo(archivo)
{
}

bool FilaColaVDJ::enDisco() const
{
    // A library file is what the list last saw of it; asking the disk here would stall painting on a
    // slow share.
    if (m_tema.origen == Origen::vdj && m_archivo)
        return m_archivo->existe;
    // Without a download model the answer is false, so such a row reads as not downloaded.
    return m_m.dl && m_m.dl->ruta(m_tema).has_value();
}

bool FilaColaVDJ::preActivo() const
{
    return m_m.pre && m_m.pre->tema() == m_tema;
}

FilaColaVDJ::Estado FilaColaVDJ::estado(const QPalette& paleta) const
{
    const QString clave = m_tema.clave();
    const QColor sec = paleta.color(QPalette::PlaceholderText);
    // A failure is looked up first and so hides every other state, even for a track that is on
    // disk or downloading.
    if (m_m.c) {
        const auto fallo = m_m.c->fallos().constFind(clave);
        if (fallo != m_m.c->fallos().cend())
            return {Estado::Tipo::fallo, QStringLiteral("⚠︎ ") + *fallo, naranja(), false};
    }
    // Progress is consulted only while the file is absent; once it counts as on disk, a leftover
    // download entry no longer shows.
    if (!enDisco()) {
        if (m_m.dl) {
            const auto f = m_m.dl->enCurso().constFind(clave);
            if (f != m_m.dl->enCurso().cend()) {
                // Rounded down so that 100% is not announced early: 0.756 shows 75% and 0.999
                // shows 99%.
                const auto porcentaje = static_cast<qint64>(std::floor(*f * 100));
                return {Estado::Tipo::bajando, QStringLiteral("⬇︎ %1%").arg(porcentaje), sec, false};
            }
        }
        return {Estado::Tipo::sinBajar, L("sin bajar"), sec, false};
    }
    return {Estado::Tipo::lista, L("✓ lista"), colores::verde(), true};
}

bool FilaColaVDJ::mixNowActivo() const
{
    // False without a queue too, which is what lets `mixNow` use the queue pointer after this test
    // alone.
    return m_m.c && !m_m.c->esperando().has_value();
}

FilaColaVDJ::Disposicion FilaColaVDJ::disponer(const QRect& rect, const QFont& base) const
{
    Disposicion d;
    const QRectF r(rect);
    const qreal cy = r.center().y();
    // The row of buttons grows from the right edge inward, so the calls run in reverse screen
    // order: remove ends up outermost and pre-listen innermost, next to the text.
    piezasFila::Hilera h{r.right() - kMargen, cy, kEntre};
    d.zonas.poner(Zona::quitar, h.poner({kQuitar, kQuitar}));
    // Measured with the same font and translated text that `pintar` draws, plus 3 on each side; a
    // longer translation widens the button and takes the room from the title.
    d.zonas.poner(Zona::mixNow, h.poner({QFontMetricsF(fMixNow(base)).horizontalAdvance(textoMixNow()) + 2 * kRellenoTexto, 22}));
    d.zonas.poner(Zona::cargar, h.poner({QFontMetricsF(fCargar(base)).horizontalAdvance(textoCargar()) + 2 * kRellenoTexto, 22}));
    d.zonas.poner(Zona::pre, h.poner({kPre, kPre}));
    const qreal lado = letras::pixeles(10);
    d.agarre = QRectF(r.left() + kMargen, cy - lado / 2, lado, lado);
    const qreal izquierda = d.agarre.right() + kEntre;
    // The text ends 2 short of the pre-listen button. In a very narrow row the difference can turn
    // negative, as with a button at 30 and text starting at 34 (30 - 2 - 34 = -6), and is held at
    // 0.
    d.texto = QRectF(izquierda, r.top(), std::max<qreal>(0, d.de(Zona::pre).left() - 2 - izquierda), r.height());
    return d;
}

ZonasFila<FilaColaVDJ::Zona> FilaColaVDJ::zonas(const QRect& rect, const QFont& base) const
{
    return disponer(rect, base).zonas;
}

void FilaColaVDJ::pintar(QPainter& p, const QRect& rect, const Pintura& como) const
{
    const Disposicion d = disponer(rect, como.base);
    const QColor sec = como.paleta.color(QPalette::PlaceholderText);
    const QColor texto = como.paleta.color(QPalette::Text);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    piezasFila::simbolo(p, d.agarre, "line.3.horizontal", 10, sec, como.escala);

    // Title over artist and state; outside text, drawn as it is and cut to one line.
    const QFont ft = fTitulo(como.base);
    const QFont fa = fArtista(como.base);
    const Estado e = estado(como.paleta);
    const QFont fe = fEstado(como.base, e.negrita);
    const QFontMetricsF mt(ft), ma(fa), me(fe);
    const qreal hLinea2 = std::max(ma.height(), me.height());
    // Centres both lines as one block with a gap of 1. In a row 40 high from 0, lines of 15 and 13
    // make 29, so the title starts at 20 - 14.5 = 5.5.
    qreal y = d.texto.center().y() - (mt.height() + 1 + hLinea2) / 2;
    p.setClipRect(d.texto);
    p.setFont(ft);
    p.setPen(texto);
    p.drawText(QRectF(d.texto.left(), y, d.texto.width(), mt.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               mt.elidedText(m_tema.titulo, Qt::ElideRight, d.texto.width()));
    y += mt.height() + 1;
    // The state keeps its room; the artist takes what is left.
    const qreal anchoEstado = std::min(me.horizontalAdvance(e.texto), d.texto.width());
    // With 200 of width and a state 60 wide, the artist gets 136 after the gap of 4. A state that
    // fills the whole width leaves the artist 0 rather than a negative width.
    const qreal anchoArtista = std::max<qreal>(0, d.texto.width() - anchoEstado - (m_tema.artista.isEmpty() ? 0 : 4));
    qreal x = d.texto.left();
    if (!m_tema.artista.isEmpty()) {
        const QString artista = ma.elidedText(m_tema.artista, Qt::ElideRight, anchoArtista);
        p.setFont(fa);
        p.setPen(sec);
        p.drawText(QRectF(x, y, anchoArtista, hLinea2), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, artista);
        // Advances by the width of the shortened artist, not by the room reserved for it, so the
        // state follows right after a short name.
        x += ma.horizontalAdvance(artista) + 4;
    }
    p.setFont(fe);
    p.setPen(e.color);
    p.drawText(QRectF(x, y, anchoEstado, hLinea2), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               me.elidedText(e.texto, Qt::ElideRight, anchoEstado));
    // The buttons lie outside the text rectangle and would be cut away if its clip stayed on.
    p.setClipping(false);

    // Pre-listening: headphones, filled while this track is heard, a spinner while it loads.
    const bool activo = preActivo();
    // `activo` is true only with a player present, so testing it first guards the `cargando` call.
    piezasFila::pre(p, d.de(Zona::pre), activo, activo && m_m.pre->cargando(), kLadoPre, sec, como.giro, como.escala,
                    piezasFila::Giro::rayos);

    const auto conEncima = [&como](Zona z, QColor c) {
        if (como.encima == z)
            c = c.lighter(130);
        return c;
    };
    p.setFont(fCargar(como.base));
    p.setPen(conEncima(Zona::cargar, texto));
    p.drawText(d.de(Zona::cargar), Qt::AlignCenter | Qt::TextSingleLine, textoCargar());

    QColor pool = colores::pool();
    // While Mix now can't be pressed it is dimmed and also skips the hover brightening, so it
    // doesn't look clickable.
    if (!mixNowActivo())
        pool.setAlphaF(0.35);
    else
        pool = conEncima(Zona::mixNow, pool);
    p.setFont(fMixNow(como.base));
    p.setPen(pool);
    p.drawText(d.de(Zona::mixNow), Qt::AlignCenter | Qt::TextSingleLine, textoMixNow());

    piezasFila::simbolo(p, d.de(Zona::quitar), "xmark", 9.5, conEncima(Zona::quitar, sec), como.escala);
    p.restore();
}

QString FilaColaVDJ::ayuda(Zona zona) const
{
    switch (zona) {
    case Zona::cargar:
        return L("Cargar en el deck libre");
    case Zona::quitar:
        return L("Quitar");
    case Zona::pre:
        return preActivo() ? L("Parar la pre-escucha") : L("🎧 Pre-escuchar");
    default:
        return {};
    }
}

void FilaColaVDJ::preEscuchar() const
{
    if (m_m.pre)
        m_m.pre->escuchar(m_tema);
}

void FilaColaVDJ::cargar(int deck) const
{
    if (m_m.c)
        m_m.c->cargar(m_tema, deck, false);
}

void FilaColaVDJ::mixNow() const
{
    // A second Mix now never starts while one is under way.
    if (mixNowActivo())
        m_m.c->mixNow(m_tema);
}

void FilaColaVDJ::quitar() const
{
    if (m_m.c)
        m_m.c->quitar(m_tema);
}

void FilaColaVDJ::alAutomix() const
{
    if (m_m.c)
        m_m.c->alAutomix(m_tema);
}

void FilaColaVDJ::llenarMenu(QMenu& menu) const
{
    // Only the bridge is filled in. `libre` is asked once per deck as the menu is built, so an
    // open menu does not follow later deck changes.
    HaciaVDJ::Modelos hacia;
    hacia.p = m_m.p;
    const auto entrada = [&menu](const QString& texto, bool activa, auto accion) {
        QAction* a = menu.addAction(texto);
        a->setEnabled(activa);
        // The menu is the connection's context, so the handlers go away with it.
        QObject::connect(a, &QAction::triggered, &menu, accion);
    };
    // Each handler captures its own copy of the row, so it still works if this one is gone when
    // the entry is chosen. The copy shares the model pointers, which must outlive the menu.
    const FilaColaVDJ f = *this;
    entrada(L("Cargar en Deck A"), HaciaVDJ::libre(1, hacia), [f] { f.cargar(1); });
    entrada(L("Cargar en Deck B"), HaciaVDJ::libre(2, hacia), [f] { f.cargar(2); });
    entrada(L("🎧 Pre-escuchar"), m_m.pre != nullptr, [f] { f.preEscuchar(); });
    entrada(L("Añadir al automix de VirtualDJ"), true, [f] { f.alAutomix(); });
    menu.addSeparator();
    entrada(L("Quitar de la cola"), true, [f] { f.quitar(); });
}
