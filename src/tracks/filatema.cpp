/*
 * Lays out, paints and answers for one track row, without being a widget itself. disponer() works
 * out where each part goes; pintar() draws from that and zonas() hands out the same boxes for
 * finding what was pressed, so picture and clicks agree. The current, selected and downloading
 * states are read from the shared models at each call and not kept in the row. The action methods
 * pass the track on to those models, and most of them do nothing when their model is absent.
 */
#include "filatema.h"

#include "agarradera.h"
#include "etiqueta.h"
#include "marcabajada.h"
#include "origen.h"
#include "portada.h"

#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "ui/letras.h"
#include "vdj/library/mivirtualdj.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kMargenVFila = 3;     // above and below the line
constexpr qreal kFondoH = 4;      // the selection's shape inside the list's row
constexpr qreal kInteriorH = 8;   // the line inside that shape
constexpr qreal kEntre = 12;      // between the line's items
constexpr qreal kCubierta = 44;
constexpr qreal kEntreLineas = 3;
constexpr qreal kEntreTitulo = 5;
constexpr qreal kEspacioMinimo = 8;
constexpr qreal kBotonPre = 22;
constexpr qreal kLadoPre = 12.5;
constexpr qreal kAgarradera = 28;

// The fixed-width variant ignores the weight.
QFont letra(const QFont& base, qreal puntos, QFont::Weight peso = QFont::Normal, bool mono = false)
{
    return mono ? piezasFila::mono(base, puntos) : letras::conPuntos(base, puntos, peso);
}

QFont fTitulo(const QFont& b) { return letra(b, 13, QFont::DemiBold); }
QFont fArtista(const QFont& b) { return letra(b, 12); }
QFont fGenero(const QFont& b) { return letra(b, 11); }
QFont fDatos(const QFont& b) { return letra(b, 11, QFont::Normal, true); }
QFont fLeyenda(const QFont& b) { return leyendasAgarradera::letra(b); }

// A button that is not lent and one that gives no size are treated alike: the row keeps no room
// for it.
std::optional<QSizeF> tamanoBoton(const BotonFila* b, const Tema& t)
{
    return b ? b->tamano(t) : std::nullopt;
}

} // namespace

ModelosFila ModelosFila::delPrograma()
{
    // The values go by position, so their order matters.
    return {&Reproductor::shared(), &Descargas::shared(), &Seleccion::shared(), &PreEscucha::shared(),
            &Red::shared(),         &EstadoVecinos::shared(), &VecinosFila::shared()};
}

bool ModelosFila::compa() const
{
    return estado && estado->compa();
}

// Only the parts that are present are joined, so a track without a version, or without an artist,
// gets no stray dot.
QString FilaTema::textoArtista(const Tema& t)
{
    QStringList partes;
    if (!t.artista.isEmpty())
        partes << t.artista;
    if (!t.version.isEmpty())
        partes << t.version;
    return partes.join(QStringLiteral(" · "));
}

// Unknown values are left out: an empty key, a tempo below 1, a length of 0. A track with only a
// tempo of 128 gives the single entry "128 BPM". The order is the reading order from left to
// right.
QStringList FilaTema::datos(const Tema& t)
{
    QStringList r;
    if (t.tono && !t.tono->isEmpty())
        r << *t.tono;
    if (t.bpm >= 1)
        r << L("%lld BPM", t.bpm);
    if (t.duracion > 0)
        r << mmss(t.duracion);
    return r;
}

// A row given these two answers uses them in montado() and archivoAgarradera(false) in place of
// asking again.
ArchivoVDJ ArchivoVDJ::mirar(const QString& ruta)
{
    return {QFileInfo::exists(ruta), MiVirtualDJ::montado(ruta)};
}

QList<FilaTema::Marca> FilaTema::marcas(const Tema& t)
{
    // The disk is asked about only for library tracks; for other origins it counts as mounted.
    return marcas(t, t.origen != Origen::vdj || MiVirtualDJ::montado(t.id));
}

// The marks come in painting order. The genre goes last because pintar() gives it whatever width
// is left.
QList<FilaTema::Marca> FilaTema::marcas(const Tema& t, bool montado)
{
    QList<Marca> r;
    // The download engine's tracks show their source badge alone.
    if (t.origen != Origen::zenobra)
        r.append({Marca::Tipo::tipo, t.tipo()});
    if (t.origen == Origen::vdj && !montado)
        r.append({Marca::Tipo::desconectado, L("Disco desconectado")});
    if (t.origen != Origen::zenobra && !t.genero.isEmpty())
        r.append({Marca::Tipo::genero, t.genero});
    return r;
}

FilaTema::FilaTema(const Tema& tema, const QList<Tema>& lista, const ModelosFila& modelos,
                   std::optional<ArchivoVDJ> archivo)
    : m_tema(tema), m_lista(lista), m_m(modelos), m_archivo(tema.origen == Origen::vdj ? archivo : std::nullopt)
{
}

bool FilaTema::montado() const
{
    if (m_tema.origen != Origen::vdj)
        return true;
    return m_archivo ? m_archivo->montado : MiVirtualDJ::montado(m_tema.id);
}

// Where each part of the row goes, from the right edge leftwards, the text column taking the rest.
struct FilaTema::Disposicion
{
    QRectF fondo;
    QRectF cubierta;
    QRectF texto;
    QList<std::pair<QString, QRectF>> datos;
    // The buttons and handles.
    ZonasFila<Zona> zonas;
};

// The tallest of three things decides: the cover, the text column, or the handle with its caption.
// When the cover wins the row is 44 + 2 * 3 = 50 high. The fonts and gaps of the column must stay
// the same as in pintar(), or the text will not fit.
int FilaTema::alto(const QFont& base)
{
    const qreal columna = QFontMetricsF(fTitulo(base)).height() + kEntreLineas + QFontMetricsF(fArtista(base)).height()
                          + kEntreLineas + std::max(Etiqueta::tamano(QStringLiteral("A"), base).height(),
                                                    QFontMetricsF(fGenero(base)).height());
    const qreal leyenda = kAgarradera + 1 + QFontMetricsF(fLeyenda(base)).height();
    return static_cast<int>(std::ceil(std::max({kCubierta, columna, leyenda}) + 2 * kMargenVFila));
}

bool FilaTema::conAgarraderaMP3() const
{
    return Agarradera::doble(m_tema);
}

// Only these three zones are buttons lent by other parts; the rest give null, which callers take
// as nothing to draw or press.
BotonFila* FilaTema::boton(Zona zona) const
{
    switch (zona) {
    case Zona::meGusta:
        return m_m.de(&VecinosFila::meGusta);
    case Zona::cola:
        return m_m.de(&VecinosFila::masCola);
    case Zona::menu:
        return m_m.de(&VecinosFila::menuFila);
    default:
        return nullptr;
    }
}

// Parts are placed from the right edge leftwards, so the order of the calls is the order on screen
// read backwards: menu, handles, queue, like, pre-listening, then the data. Moving a call moves
// the part.
FilaTema::Disposicion FilaTema::disponer(const QRect& rect, const QFont& base) const
{
    Disposicion d;
    d.fondo = QRectF(rect).adjusted(kFondoH, 0, -kFondoH, 0);
    const QRectF linea = d.fondo.adjusted(kInteriorH, kMargenVFila, -kInteriorH, -kMargenVFila);
    const qreal cy = linea.center().y();
    piezasFila::Hilera h{linea.right(), cy, kEntre};
    if (const auto t = tamanoBoton(boton(Zona::menu), m_tema))
        d.zonas.poner(Zona::menu, h.poner(*t));
    // The VirtualDJ queue button and the handle go together, as one block of the line.
    const piezasFila::Agarraderas asas = h.agarraderas(kAgarradera, conAgarraderaMP3(), base);
    d.zonas.poner(Zona::agarraderaMP3, asas.mp3);
    // Placed without a condition, unlike the buttons: pintar() dereferences this zone without a
    // test.
    d.zonas.poner(Zona::agarradera, asas.archivo);
    if (const auto t = tamanoBoton(boton(Zona::cola), m_tema))
        d.zonas.poner(Zona::cola, h.poner(*t));
    if (const auto t = tamanoBoton(boton(Zona::meGusta), m_tema))
        d.zonas.poner(Zona::meGusta, h.poner(*t));
    if (m_m.compa())
        d.zonas.poner(Zona::pre, h.poner({kBotonPre, kBotonPre}));
    const QFontMetricsF md(fDatos(base));
    const QStringList datos = FilaTema::datos(m_tema);
    // Goes backwards because placing runs leftwards: the length is placed first and ends up
    // rightmost. Prepending puts the list back in reading order.
    for (auto it = datos.crbegin(); it != datos.crend(); ++it)
        d.datos.prepend({*it, h.poner({md.horizontalAdvance(*it), md.height()})});

    d.cubierta = QRectF(linea.left(), cy - kCubierta / 2, kCubierta, kCubierta);
    const qreal izquierda = d.cubierta.right() + kEntre;
    // x stands one gap left of the last item; the flexible space is at least 8.
    const qreal derecha = h.x + kEntre - kEspacioMinimo;
    // In a very narrow row the items can reach past the cover; the width then stays at 0 and does
    // not go negative.
    d.texto = QRectF(izquierda, linea.top(), std::max<qreal>(0, derecha - izquierda), linea.height());
    return d;
}

ZonasFila<FilaTema::Zona> FilaTema::zonas(const QRect& rect, const QFont& base) const
{
    return disponer(rect, base).zonas;
}

bool FilaTema::esActual() const
{
    return m_m.rep && m_m.rep->actual() == m_tema;
}

bool FilaTema::esSeleccionada() const
{
    return m_m.sel && m_m.sel->tema() == m_tema;
}

bool FilaTema::preActivo() const
{
    return m_m.pre && m_m.pre->tema() == m_tema;
}

// Tells whether the row is waiting on something: its pre-listening is loading, or its MP3 is being
// downloaded. The download of the main file is not counted here.
bool FilaTema::gira() const
{
    if (m_m.compa() && preActivo() && m_m.pre->cargando())
        return true;
    return conAgarraderaMP3() && m_m.dl && m_m.dl->enCurso().contains(Descargas::claveMP3(m_tema));
}

void FilaTema::pintar(QPainter& p, const QRect& rect, const Pintura& como) const
{
    const Disposicion d = disponer(rect, como.base);
    const auto [sec, pri, pool] = piezasFila::tintas(como.paleta);
    const bool actual = esActual();

    piezasFila::empezar(p);
    // Holds for everything drawn after it, so the whole row fades together.
    p.setOpacity(m_m.red ? opacidadSinRed(m_tema, *m_m.red) : 1.0);

    if (esSeleccionada())
        piezasFila::fondoElegido(p, d.fondo, 0.12f);

    // Cover, with the player's mark over it when this is the track it holds.
    Portada::pintar(p, d.cubierta, m_tema, Portada::cargador());
    if (actual) {
        p.setPen(Qt::NoPen);
        // A black veil of 115 out of 255, about 45%, lets the white symbol stand out on a light
        // cover.
        p.setBrush(QColor(0, 0, 0, 115));
        p.drawRoundedRect(d.cubierta, piezasFila::kRadio, piezasFila::kRadio);
        // esActual() has already proved that the player is there, so no further test is needed.
        const bool suena = m_m.rep->sonando();
        piezasFila::simbolo(p, d.cubierta, suena ? "speaker.wave.2.fill" : "pause.fill", 13, Qt::white, como.escala);
    }

    // The text column, vertically centred.
    const QFont ft = fTitulo(como.base);
    const QFont fa = fArtista(como.base);
    const QFont fg = fGenero(como.base);
    const QFontMetricsF mt(ft), ma(fa), mg(fg);
    // The letter is only a sample: a tag's height comes from the font and not from its text.
    // alto() measures with the same one.
    const qreal hEtiquetas = std::max(Etiqueta::tamano(QStringLiteral("A"), como.base).height(), mg.height());
    const qreal hColumna = mt.height() + kEntreLineas + ma.height() + kEntreLineas + hEtiquetas;
    qreal y = d.texto.center().y() - hColumna / 2;
    const qreal x0 = d.texto.left();
    const qreal ancho = d.texto.width();
    p.save();
    // Keeps long titles and tags from running into the data and buttons on the right, with 2 to
    // spare above and below.
    p.setClipRect(d.texto.adjusted(0, -2, 0, 2));

    // Title and its on-disk mark, the artist line.
    const EstadoBajada marca = m_m.dl ? estadoBajada(m_tema, *m_m.dl) : EstadoBajada{};
    // The returned y is the top of the tag line, which the positions below build on.
    y = piezasFila::tituloYArtista(p, x0, y, ancho, m_tema, marca, {ft, fa, actual ? pool : pri, sec, kEntreTitulo, kEntreLineas},
                                   como.base, como.escala);

    // Tags: source, type, a disconnected disk, the genre.
    const qreal cyEtiquetas = y + hEtiquetas / 2;
    // Gives the top at which something of this height is centred on the tag line: with the centre
    // at 40, a tag 16 high starts at 32.
    const auto arriba = [cyEtiquetas](qreal alto) { return cyEtiquetas - alto / 2; };
    qreal x = x0;
    const qreal hOrigen = EtiquetaOrigen::tamano(m_tema, como.base).height();
    x += EtiquetaOrigen::pintar(p, QPointF(x, arriba(hOrigen)), m_tema, sec, como.base).width() + kEntreTitulo;
    for (const Marca& m : marcas(m_tema, montado())) {
        if (m.tipo == Marca::Tipo::genero) {
            p.setFont(fg);
            p.setPen(sec);
            // The genre takes what the tags before it have left, and is shortened to fit. With the
            // column starting at 100, 200 wide and x at 260, it gets 40; with nothing left it is
            // not drawn.
            const qreal resto = x0 + ancho - x;
            if (resto > 0)
                p.drawText(QRectF(x, arriba(mg.height()), resto, mg.height()),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           mg.elidedText(m.texto, Qt::ElideRight, resto));
            continue;
        }
        // Only the disconnected mark is filled. The others are outlined, and an outlined tag does
        // not use its colour, hence the transparent one.
        const bool lleno = m.tipo == Marca::Tipo::desconectado;
        const qreal h = Etiqueta::tamano(m.texto, como.base).height();
        x += Etiqueta::pintar(p, QPointF(x, arriba(h)), m.texto, lleno ? QColor(255, 149, 0) : QColor(Qt::transparent),
                              lleno, sec, como.base)
                 .width()
             + kEntreTitulo;
    }
    p.restore();

    // Key, tempo and length.
    p.setFont(fDatos(como.base));
    p.setPen(sec);
    for (const auto& [texto, r] : d.datos)
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, texto);

    if (const auto pre = d.zonas.de(Zona::pre)) {
        const bool activo = preActivo();
        // The test of activo comes before cargando() because it proves that the pre-listening
        // model is there.
        piezasFila::pre(p, *pre, activo, activo && m_m.pre->cargando(), kLadoPre, sec, como.giro, como.escala,
                        piezasFila::Giro::arco);
    }
    // A button has room only while its part lends it.
    piezasFila::prestado(p, d.zonas, Zona::meGusta, boton(Zona::meGusta), m_tema, como.paleta);
    piezasFila::prestado(p, d.zonas, Zona::cola, boton(Zona::cola), m_tema, como.paleta);
    // Without a download manager the handles keep their room in the layout but are not painted.
    if (m_m.dl)
        piezasFila::agarraderas(p, {*d.zonas.de(Zona::agarradera), d.zonas.de(Zona::agarraderaMP3)}, m_tema, *m_m.dl,
                                archivoAgarradera(false).has_value(), como.base, sec, como.escala, como.giro);
    piezasFila::prestado(p, d.zonas, Zona::menu, boton(Zona::menu), m_tema, como.paleta);
    // No save() in this method matches this call; it pairs with empezar(), so the two must be kept
    // or removed together.
    p.restore();
}

// The hints for the handles follow what a click would do: there is no offer to download while that
// same download is running, since bajarDesdeAgarradera() would ignore the click.
QString FilaTema::ayuda(Zona zona) const
{
    switch (zona) {
    case Zona::pre:
        if (preActivo())
            return L("Parar la pre-escucha (espacio)");
        return L("🎧 Pre-escuchar sin bajar (espacio) · suena por ") + (m_m.pre ? m_m.pre->nombreSalida() : QString());
    case Zona::meGusta:
    case Zona::cola:
    case Zona::menu:
        if (const BotonFila* b = boton(zona))
            return b->ayuda(m_tema);
        return {};
    case Zona::agarradera:
        if (archivoAgarradera(false))
            return L("Arrástralo al deck de Serato, rekordbox, Traktor o VirtualDJ");
        if (m_m.dl && !m_m.dl->enCurso().contains(m_tema.clave()))
            return L("Bajar (luego lo arrastras de aquí mismo)");
        return {};
    case Zona::agarraderaMP3:
        // Once the MP3 exists the handle gives no hint.
        if (!archivoAgarradera(true) && m_m.dl && !m_m.dl->enCurso().contains(Descargas::claveMP3(m_tema)))
            return L("Bajar solo el audio en MP3");
        return {};
    case Zona::nada:
    case Zona::fila:
        return {};
    }
    return {};
}

// --- Actions -------------------------------------------------------------------------------------

void FilaTema::seleccionar() const
{
    if (m_m.sel)
        m_m.sel->setTema(m_tema);
}

void FilaTema::tocar() const
{
    if (m_m.rep)
        m_m.rep->tocar(m_tema, m_lista, false, false, std::nullopt);
}

void FilaTema::preEscuchar() const
{
    seleccionar();
    if (m_m.pre)
        m_m.pre->escuchar(m_tema);
}

// An empty answer means that there is nothing to drag yet, and a click on the handle downloads
// instead. A library track with a known state answers with its own id as the path; the MP3 and the
// remaining cases are asked of the download manager. Without a manager the answer is empty even
// for a library track.
std::optional<QString> FilaTema::archivoAgarradera(bool mp3) const
{
    if (!m_m.dl)
        return std::nullopt;
    // A library track's file as the list last saw it.
    if (m_archivo && !mp3)
        return m_archivo->existe ? std::optional<QString>(m_tema.id) : std::nullopt;
    return mp3 ? m_m.dl->rutaMP3(m_tema) : m_m.dl->ruta(m_tema);
}

void FilaTema::bajarDesdeAgarradera(bool mp3) const
{
    // A click on a handle that already has its file does nothing, as that handle is there for
    // dragging.
    if (!m_m.dl || archivoAgarradera(mp3))
        return;
    // While it runs the handle shows its progress and takes no click.
    if (m_m.dl->enCurso().contains(mp3 ? Descargas::claveMP3(m_tema) : m_tema.clave()))
        return;
    if (mp3)
        m_m.dl->bajarMP3(m_tema);
    else
        m_m.dl->bajar(m_tema);
}

void FilaTema::pulsarBoton(Zona zona, QWidget* vista, const QRect& donde) const
{
    if (BotonFila* b = boton(zona))
        b->pulsar(m_tema, vista, donde);
}

void FilaTema::copiar() const
{
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(m_tema.artista + QStringLiteral(" - ") + m_tema.titulo);
}

void FilaTema::llenarMenu(QMenu& menu) const
{
    // The actions run later, when this row object may be gone, so they hold a copy of it. The menu
    // is the context of the connections, which end with it.
    const FilaTema fila = *this;
    QObject::connect(menu.addAction(L("Reproducir")), &QAction::triggered, &menu, [fila] { fila.tocar(); });
    // The lent entries take a list of tracks, so the row passes a list of one.
    const QList<Tema> solo{m_tema};
    if (EntradasMenu* e = m_m.de(&VecinosFila::opcionMeGusta))
        e->anadir(menu, solo);
    if (EntradasMenu* e = m_m.de(&VecinosFila::menuAnadirPlaylist))
        e->anadir(menu, solo);
    Descargas* dl = m_m.dl;
    const Tema t = m_tema;
    // One of the two entries appears, never both: show the file if there is one, otherwise
    // download it. Without a manager neither is added.
    if (dl && archivoAgarradera(false))
        QObject::connect(menu.addAction(L("Mostrar en la carpeta")), &QAction::triggered, &menu,
                         [dl, t] { dl->mostrarEnFinder(t); });
    else if (dl)
        QObject::connect(menu.addAction(L("Bajar")), &QAction::triggered, &menu, [dl, t] { dl->bajar(t); });
    if (EntradasMenu* e = m_m.de(&VecinosFila::menuMasCola))
        e->anadir(menu, solo);
    menu.addSeparator();
    QObject::connect(menu.addAction(L("Copiar «Artista - Título»")), &QAction::triggered, &menu,
                     [fila] { fila.copiar(); });
}
