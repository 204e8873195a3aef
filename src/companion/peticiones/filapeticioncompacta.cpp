/*
 * Lays out, paints and operates one compact song request row: a type symbol, the title over a
 * detail line, optional ATH tips, and buttons along the right edge. Measuring, painting and hit
 * testing all go through disponer, which computes the geometry afresh from the rectangle and base
 * font and stores nothing in the row, so callers must give the same rectangle and font for clicks
 * to land on what was painted. A click runs from zona to accion, which offers it to the base class
 * first and then marks the request, ends a karaoke turn or opens the menu. The matched track, when
 * there is one, decides which extra buttons and state text appear.
 */
#include "companion/peticiones/filapeticioncompacta.h"

#include "app/idioma.h"
#include "catalogue/descargas.h"
#include "player/reproductor.h"
#include "requests/karaokepeticiones.h"
#include "requests/peticiones.h"
#include "requests/vistas/avisoath.h"
#include "tracks/agarradera.h"
#include "tracks/vistapreviaarrastre.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/textomenu.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Measures are in the painter's logical units. The 22 of the drag handle also sets the least
// content height, so with 3 of air above and below no row is shorter than 28.
constexpr qreal kMargen = 10;
constexpr qreal kAire = 3;
constexpr qreal kEntre = 7;
constexpr qreal kEntreBotones = 4;
constexpr qreal kEntreDetalle = 4;
constexpr qreal kTipo = 18;
constexpr qreal kBoton = 20;
constexpr qreal kAgarradera = 22;

// These font helpers serve both disponer, which measures with them, and pintar, which draws with
// them; a size changed in only one of those places would break elision and piece widths.
QFont fTipo(const QFont& b) { return letras::conPuntos(b, 13); }
QFont fTitulo(const QFont& b, bool siguiente)
{
    return letras::conPuntos(b, 12, siguiente ? QFont::Bold : QFont::DemiBold);
}
QFont fSigue(const QFont& b) { return letras::conPuntos(b, 9, QFont::Black); }
QFont fDetalle(const QFont& b) { return letras::conPuntos(b, 10.5); }
QFont fPropina(const QFont& b) { return letras::conPuntos(b, 10.5, QFont::Bold); }
QFont fLista(const QFont& b) { return letras::conPuntos(b, 10, QFont::Bold); }
QFont fEstado(const QFont& b) { return letras::conPuntos(b, 10); }

} // namespace

// One item of the detail line, left to right.
struct PiezaDetalle
{
    // An invalid colour stands for the palette's secondary text colour, which pintar fills in
    // because the layout has no palette. The box stays empty until the last pass of disponer.
    QString texto;
    QFont letra;
    QColor color;
    QRectF caja;
};

// The result of one layout pass, in the coordinates of the rectangle given to disponer. The
// buttons are kept from left to right, and the title is already elided to its box.
struct FilaPeticionCompacta::Disposicion
{
    QRectF tipo;
    QRectF titulo;
    QString textoTitulo;
    QList<PiezaDetalle> detalle;
    QList<AvisoATH::Linea> ath;
    QList<QPair<Zona, QRectF>> botones;
    qreal alto = 0;
};

// The base class receives the request, the models and the file data; only the "next in line" mark
// is kept here, and it affects the title's weight and the SIGUE piece.
FilaPeticionCompacta::FilaPeticionCompacta(const Peticion& p, bool siguiente, Peticiones* pet,
                                           std::function<void(const Peticion&)> buscar, const ModelosFila& modelos,
                                           std::optional<ArchivoVDJ> archivo)
    : BaseFilaPeticion(p, pet, std::move(buscar), modelos, archivo), m_siguiente(siguiente)
{
}

// A borrowed pointer, null when there is no request model or it holds no karaoke mode.
KaraokePeticiones* FilaPeticionCompacta::karaoke() const
{
    return m_pet ? m_pet->karaoke.get() : nullptr;
}

// True guarantees that karaoke() is not null at that moment, which accion relies on when it calls
// terminar without a check of its own.
bool FilaPeticionCompacta::karaokeActivo() const
{
    const KaraokePeticiones* k = karaoke();
    return k && k->activo();
}

// A title A with artist B gives "A – B"; without an artist the dash is dropped too.
QString FilaPeticionCompacta::textoTitulo(const Peticion& p)
{
    QString t = unaLinea(p.tituloVisible());
    if (!p.artista.isEmpty())
        t += QStringLiteral(" – ") + unaLinea(p.artista);
    return t;
}

// Empty for a zero or negative tip, which makes disponer leave the piece out. Without a request
// model the amount is shown in USD.
QString FilaPeticionCompacta::textoPropina() const
{
    if (m_p.propina <= 0)
        return {};
    return QStringLiteral("💸") + dolares(m_p.propina, m_pet ? m_pet->moneda() : QStringLiteral("USD"));
}

// Shown from two votes up: 1 gives an empty text, 3 fills the pattern as "· 3 votos".
QString FilaPeticionCompacta::textoVotos() const
{
    if (m_p.votos < 2)
        return {};
    return L("· %lld votos", m_p.votos);
}

// With a matched track the answer is about its file, and being on disk wins over a download in
// progress. The karaoke track search is only looked at while no track is matched.
FilaPeticionCompacta::Estado FilaPeticionCompacta::estadoPista() const
{
    if (m_tema) {
        // The file data decides only for a VirtualDJ track that carries it. The condition groups
        // as (vdj and m_archivo), so a VirtualDJ track without that data falls back to asking the
        // downloads for a path, as other origins do.
        const bool enDisco = m_tema->origen == Origen::vdj && m_archivo ? m_archivo->existe
                                                                        : (m_m.dl && m_m.dl->ruta(*m_tema));
        if (enDisco)
            return Estado::lista;
        if (m_m.dl && m_m.dl->enCurso().contains(m_tema->clave()))
            return Estado::bajando;
        return Estado::nada;
    }
    if (m_p.esKaraoke() && m_pet && m_pet->buscandoPista() == m_p.id)
        return Estado::buscando;
    return Estado::nada;
}

QString FilaPeticionCompacta::textoEstado() const
{
    switch (estadoPista()) {
    case Estado::lista:
        return L("✓ lista");
    case Estado::bajando:
        return QStringLiteral("⬇︎");
    case Estado::buscando:
        return L("buscando pista…");
    case Estado::nada:
        break;
    }
    return {};
}

QColor FilaPeticionCompacta::acento() const
{
    return m_p.esKaraoke() ? colores::karaoke() : colores::pool();
}

// The zones from left to right, the order disponer places them in. masCola is listed only when
// both the button and its size for this track exist, and the handles only with a track; disponer
// and pintar dereference them on the strength of that, without testing again.
QList<FilaPeticionCompacta::Zona> FilaPeticionCompacta::botones() const
{
    QList<Zona> r;
    if (m_tema) {
        if (const BotonFila* b = botonMasCola(); b && b->tamano(*m_tema))
            r << Zona::masCola;
        if (m_m.dl) {
            r << Zona::agarradera;
            if (Agarradera::doble(*m_tema))
                r << Zona::agarraderaMP3;
        }
    }
    r << Zona::estado << Zona::descartar << Zona::mas;
    return r;
}

// Works in from both sides: the symbol takes the left, the buttons are stacked from the right, and
// the text gets what remains. Only the position and width of the rectangle are used, never its
// height, which is what lets alto ask for the height with a made-up one.
FilaPeticionCompacta::Disposicion FilaPeticionCompacta::disponer(const QRect& rect, const QFont& base) const
{
    Disposicion d;
    const QRectF r(rect);
    const qreal arriba = r.top() + kAire;
    qreal x = r.left() + kMargen;
    // The height is set further down, once the taller of text and buttons is known.
    d.tipo = QRectF(x, arriba, kTipo, 0);
    x += kTipo + kEntre;

    // The text column's height first: the buttons stand at its middle.
    const QFontMetricsF ft(fTitulo(base, m_siguiente));
    const qreal altoTitulo = ft.lineSpacing();
    const qreal altoDetalle =
        std::max({QFontMetricsF(fDetalle(base)).lineSpacing(), QFontMetricsF(fSigue(base)).lineSpacing(),
                  QFontMetricsF(fPropina(base)).lineSpacing()});
    const qreal altoBotones = kAgarradera;

    // Buttons from the right edge.
    qreal derecha = r.right() - kMargen;
    const QList<Zona> lista = botones();
    QList<QPair<Zona, qreal>> anchos;
    for (const Zona z : lista) {
        qreal ancho = kBoton;
        if (z == Zona::masCola)
            ancho = botonMasCola()->tamano(*m_tema)->width();
        else if (z == Zona::agarradera || z == Zona::agarraderaMP3)
            ancho = kAgarradera;
        anchos.append({z, ancho});
    }
    // Walking backwards while prepending restores the left-to-right order, so xs and anchos stay
    // parallel and can share an index below. In a row 300 wide starting at 0 with just the three
    // fixed buttons, they land at 270, 246 and 222, leaving derecha at 218.
    QList<QPair<Zona, qreal>> xs;
    for (auto it = anchos.crbegin(); it != anchos.crend(); ++it) {
        xs.prepend({it->first, derecha - it->second});
        derecha -= it->second + kEntreBotones;
    }
    // With derecha at 218 and x at 35 the text gets 218 - 2 - 35 = 181. The floor of 30 keeps the
    // width positive for elision when the buttons leave no room.
    const qreal anchoTexto = std::max<qreal>(derecha - 2 - x, 30);

    // ATH tips under the detail line while the request is pending.
    qreal altoATH = 0;
    if (m_p.pendiente() && !m_p.ath.isEmpty()) {
        // The tips are placed from the row's top, before y0 is known. The two agree whenever the
        // text column is at least as tall as the buttons, since y0 then equals arriba.
        d.ath = AvisoATH::disponer(m_p, true, base, QPointF(x, arriba + altoTitulo + 1 + altoDetalle + 1), anchoTexto);
        altoATH = AvisoATH::alto(d.ath) + 1;
    }
    const qreal altoTexto = altoTitulo + 1 + altoDetalle + altoATH;
    const qreal alto = std::max(altoTexto, altoBotones);
    const qreal centro = arriba + alto / 2;
    d.tipo.setHeight(alto);
    for (qsizetype i = 0; i < xs.size(); ++i) {
        const Zona z = xs.at(i).first;
        const qreal ancho = anchos.at(i).second;
        qreal altoZ = kBoton;
        if (z == Zona::agarradera || z == Zona::agarraderaMP3)
            altoZ = kAgarradera;
        else if (z == Zona::masCola)
            altoZ = botonMasCola()->tamano(*m_tema)->height();
        d.botones.append({z, QRectF(xs.at(i).second, centro - altoZ / 2, ancho, altoZ)});
    }

    // The text column, centred when the buttons are taller.
    const qreal y0 = arriba + (alto - altoTexto) / 2;
    d.titulo = QRectF(x, y0, anchoTexto, altoTitulo);
    d.textoTitulo = ft.elidedText(textoTitulo(m_p), Qt::ElideRight, anchoTexto);
    const qreal yDetalle = y0 + altoTitulo + 1;
    // Deliberately invalid: pintar reads it as "use the secondary colour".
    const QColor sec = QColor();
    QList<PiezaDetalle> fijas;
    if (m_siguiente)
        fijas.append({L("SIGUE"), fSigue(base), acento(), {}});
    // Remembers the slot for the requester's name, 0 or 1 depending on SIGUE. The name is inserted
    // last because its width depends on what the other pieces take.
    const int posQuien = static_cast<int>(fijas.size());
    if (const QString v = textoVotos(); !v.isEmpty())
        fijas.append({v, fDetalle(base), sec, {}});
    if (const QString t = textoPropina(); !t.isEmpty())
        fijas.append({t, fPropina(base), colores::verde(), {}});
    const Estado estado = estadoPista();
    if (estado == Estado::lista)
        fijas.append({textoEstado(), fLista(base), colores::verde(), {}});
    else if (estado != Estado::nada)
        fijas.append({textoEstado(), fEstado(base), sec, {}});
    // Each fixed piece counts with its gap. If they take 90 of a column of 181, the name is elided
    // to 91; it never gets less than 24, so a crowded line can pass the column's edge and pintar
    // clips it.
    qreal ocupado = 0;
    for (const PiezaDetalle& f : fijas)
        ocupado += QFontMetricsF(f.letra).horizontalAdvance(f.texto) + kEntreDetalle;
    const QFontMetricsF fq(fDetalle(base));
    const QString quien = fq.elidedText(unaLinea(m_p.quien()), Qt::ElideRight, std::max<qreal>(anchoTexto - ocupado, 24));
    fijas.insert(posQuien, PiezaDetalle{quien, fDetalle(base), sec, {}});
    qreal xd = x;
    for (PiezaDetalle& f : fijas) {
        const QFontMetricsF fm(f.letra);
        const qreal ancho = fm.horizontalAdvance(f.texto);
        f.caja = QRectF(xd, yDetalle, ancho, altoDetalle);
        xd += ancho + kEntreDetalle;
        d.detalle.append(f);
    }
    // Rounded up so that the conversion to int in alto cannot cut the row: a content of 30.2 plus
    // 6 of air gives 37.
    d.alto = std::ceil(alto + 2 * kAire);
    return d;
}

// The 100 is a placeholder, as the layout ignores the height. The width does matter, because the
// ATH tips are laid out in the text width it leaves.
int FilaPeticionCompacta::alto(const QFont& base, int ancho) const
{
    return static_cast<int>(disponer(QRect(0, 0, ancho, 100), base).alto);
}

// Draws from a fresh layout. The outer save and restore return the painter's hints, font and pen
// to the caller as they were; the inner pair confines the clip to the detail line, so the tips and
// buttons are not cut by it.
void FilaPeticionCompacta::pintar(QPainter& p, const QRect& rect, const QPalette& paleta, const QFont& base,
                                  Zona encima) const
{
    const Disposicion d = disponer(rect, base);
    const QColor texto = paleta.color(QPalette::WindowText);
    const QColor sec = paleta.color(QPalette::PlaceholderText);
    const qreal escala = escalaDe(p);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    p.setFont(fTipo(base));
    p.setPen(texto);
    p.drawText(d.tipo, Qt::AlignCenter, m_p.esKaraoke() ? QStringLiteral("🎤") : QStringLiteral("🎵"));

    p.setFont(fTitulo(base, m_siguiente));
    p.setPen(sonando() ? colores::pool() : texto);
    p.drawText(d.titulo, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, d.textoTitulo);

    // The detail line stays inside the text column.
    p.save();
    p.setClipRect(QRectF(d.titulo.left(), d.titulo.bottom(), d.titulo.width() + 1, rect.bottom() - d.titulo.bottom()));
    for (const PiezaDetalle& f : d.detalle) {
        p.setFont(f.letra);
        p.setPen(f.color.isValid() ? f.color : sec);
        p.drawText(f.caja, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, f.texto);
    }
    p.restore();
    if (!d.ath.isEmpty())
        AvisoATH::pintar(p, d.ath, m_p, true, paleta, base);

    for (const auto& [z, caja] : d.botones) {
        // Hovering lights a button with a faint white plate; the drag handles are left out of it.
        if (encima == z && z != Zona::agarradera && z != Zona::agarraderaMP3) {
            QPainterPath fondo;
            fondo.addRoundedRect(caja, 5, 5);
            p.fillPath(fondo, QColor(255, 255, 255, 26));
        }
        switch (z) {
        case Zona::masCola:
            botonMasCola()->pintar(p, caja, *m_tema, paleta);
            break;
        case Zona::agarradera:
        case Zona::agarraderaMP3:
            pintarAgarradera(p, caja, z == Zona::agarraderaMP3, escala);
            break;
        case Zona::estado:
            // The same test on nueva() chooses the symbol here, the help in ayuda and the action
            // in accion, so the three must change together.
            if (m_p.nueva())
                simbolo(p, caja, "text.line.first.and.arrowtriangle.forward", 13, acento());
            else
                simbolo(p, caja, "checkmark.circle", 13, colores::verde());
            break;
        case Zona::descartar:
            simbolo(p, caja, "xmark", 10.5, sec);
            break;
        case Zona::mas:
            simbolo(p, caja, "ellipsis.circle", 13, encima == z ? texto : sec);
            break;
        default:
            break;
        }
    }
    p.restore();
}

FilaPeticionCompacta::Zona FilaPeticionCompacta::zona(const QRect& rect, const QPoint& punto, const QFont& base) const
{
    // Needed before the lookup: its fallback is the row itself, so a point outside would otherwise
    // count as a hit on the row.
    if (!rect.contains(punto))
        return Zona::nada;
    const Disposicion d = disponer(rect, base);
    return zonaEn(d.botones, d.ath, punto).value_or(Zona::fila);
}

// A zone that was not laid out, such as a handle on a row without a track, gives the whole row's
// rectangle.
QRectF FilaPeticionCompacta::rectDe(Zona zona, const QRect& rect, const QFont& base) const
{
    const Disposicion d = disponer(rect, base);
    return rectEn(d.botones, d.ath, zona).value_or(QRectF(rect));
}

QList<AvisoATH::Linea> FilaPeticionCompacta::lineasATH(const QRect& rect, const QFont& base) const
{
    return disponer(rect, base).ath;
}

QString FilaPeticionCompacta::ayuda(Zona zona) const
{
    switch (zona) {
    case Zona::masCola:
        if (const BotonFila* b = botonMasCola(); b && m_tema)
            return b->ayuda(*m_tema);
        return {};
    case Zona::estado:
        return m_p.nueva() ? L("A la cola") : L("✓ Tocada");
    case Zona::descartar:
        return L("✕ Descartar");
    case Zona::mas:
        return L("Más");
    default:
        return ayudaComun(zona);
    }
}

// The base class goes first, and when it reports the zone as handled nothing else runs. What is
// left here is the menu and the buttons that change the request's state.
void FilaPeticionCompacta::accion(Zona zona, QWidget* vista, const QRect& donde) const
{
    if (accionComun(zona, vista, donde))
        return;
    switch (zona) {
    case Zona::mas: {
        // The menu lives on the stack and its connections die with it, so the choice has to be
        // made before mostrarMenu returns.
        QMenu menu(vista);
        llenarMenu(menu);
        Gestos::actual().mostrarMenu(menu, donde.bottomLeft());
        break;
    }
    case Zona::estado:
        // A new request goes to the queue even in karaoke mode; the next press, once it is no
        // longer new, ends the turn or marks it played.
        if (m_p.nueva())
            marcar("en_cola");
        else if (m_p.esKaraoke() && karaokeActivo())
            // Ends the turn: karaoke mode marks it played and moves on.
            karaoke()->terminar(m_p);
        else
            marcar("tocada");
        break;
    case Zona::descartar:
        marcar("descartada");
        break;
    default:
        break;
    }
}

// Fills the menu according to the request's state at this moment. The actions capture copies of
// the request and the model pointer rather than the row, so they do not depend on this object
// while the menu is open; the request model itself must still outlive it.
void FilaPeticionCompacta::llenarMenu(QMenu& menu) const
{
    const Peticion p = m_p;
    Peticiones* pet = m_pet;
    // Inside this function the name marcar means this lambda, which adds a menu entry, and not the
    // function that accion calls to change the state at once. The menu is the connection's
    // context, so the entry stops acting when it is destroyed.
    const auto marcar = [&menu, pet, p](const QString& titulo, const char* estado) {
        const QString e = QString::fromLatin1(estado);
        QObject::connect(menu.addAction(titulo), &QAction::triggered, &menu, [pet, p, e] {
            if (pet)
                pet->marcar(p, e);
        });
    };
    if (m_tema)
        QObject::connect(menu.addAction(L("▶︎ Tocar")), &QAction::triggered, &menu, [pet, p] {
            if (pet)
                pet->tocar(p);
        });
    anadirMasColaYBuscar(menu, L("Buscar arriba"));
    if (p.nueva())
        marcar(L("A la cola"), "en_cola");
    // Only marks it, also a karaoke turn while karaoke mode is on.
    marcar(L("✓ Tocada"), "tocada");
    marcar(L("✕ Descartar"), "descartada");
    if (p.enCola())
        marcar(L("Devolver a nuevas"), "nueva");
    if (p.esKaraoke() && karaokeActivo()) {
        menu.addSeparator();
        KaraokePeticiones* k = karaoke();
        QObject::connect(menu.addAction(textoPlano::menu(L("📢 Llamar a %@", unaLinea(p.cantante())))),
                         &QAction::triggered, &menu, [pet, k, p] {
                             // Reached anew: the mode may have gone since the menu opened.
                             if (pet && pet->karaoke.get() == k && k)
                                 k->anunciar(p, {});
                         });
    }
    if (!p.nota.isEmpty()) {
        menu.addSeparator();
        // A disabled entry: the note can be read in the menu but not chosen.
        QAction* nota = menu.addAction(textoPlano::menu(L("“%@”", unaLinea(p.nota))));
        nota->setEnabled(false);
    }
}
