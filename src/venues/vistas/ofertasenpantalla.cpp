/*
 * Shows one of the active venue's specials at a time on a card, prompted by a clock loop and by
 * track changes. Both end in mostrar(), which advances the counter m_i, updates the photo and
 * fades the card in, leaving an ocultar() task to fade it out later. The layout is not stored:
 * disenar() works it out from the profile, the widget's size and m_i whenever the painter or an
 * accessor asks. The photo travels apart, from seguirFoto() through the image loader into
 * m_imagen, and the card is drawn without it until it arrives.
 */
#include "venues/vistas/ofertasenpantalla.h"

#include "app/idioma.h"
#include "base/reloj.h"
#include "player/reproductor.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "venues/venues.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace {

QFont letraOferta(qreal pixeles, QFont::Weight peso)
{
    QFont f;
    f.setPixelSize(std::max(1, qRound(pixeles)));
    f.setWeight(peso);
    return f;
}

// Only what the image loader can fetch: http or https with a host.
QUrl direccionFoto(const QString& texto)
{
    if (texto.isEmpty())
        return {};
    // Strict parsing leaves malformed text as an invalid address where the default mode would try
    // to repair it.
    const QUrl u(texto, QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    if (!u.isValid() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")) || u.host().isEmpty())
        return {};
    return u;
}

// The one gate for showing, drawing and indexing: once it passes, the list has at least one entry,
// so callers can take a remainder by its size.
bool permiteOfertas(const std::optional<PerfilVenue>& p)
{
    return p && p->especialesPantalla && !p->especiales.isEmpty();
}

// `texto` in lines of at most `ancho`, two at most: the second is cut short with an ellipsis when
// more would follow.
QStringList dosLineas(const QString& texto, const QFont& letra, qreal ancho)
{
    QString plano = texto;
    // A text layout breaks lines at this separator, not at a newline. It swaps one character for
    // one, so the positions found below fit `plano`.
    plano.replace(u'\n', QChar::LineSeparator);
    QTextLayout capa(plano, letra);
    QTextOption opcion;
    // A single word wider than the column is broken inside instead of running past it.
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    capa.setTextOption(opcion);
    capa.beginLayout();
    QList<QPair<int, int>> tramos;
    bool sobra = false;
    for (;;) {
        QTextLine linea = capa.createLine();
        if (!linea.isValid())
            break;
        // The width must be set before the length is read, as it decides how much text the line
        // takes.
        linea.setLineWidth(ancho);
        // A third line is created only to learn that text is left over; it is never stored.
        if (tramos.size() == 2) {
            sobra = true;
            break;
        }
        tramos << qMakePair(linea.textStart(), linea.textLength());
    }
    capa.endLayout();
    QStringList r;
    for (qsizetype i = 0; i < tramos.size(); ++i) {
        const bool ultima = i == tramos.size() - 1;
        // With text left over, the last piece runs to the end of the text so that the elision has
        // something to cut. If lines start at 0, 14 and 27, the second piece is everything from 14
        // on, not just 14 to 27.
        QString parte = ultima && sobra ? plano.mid(tramos.at(i).first) : plano.mid(tramos.at(i).first, tramos.at(i).second);
        parte.replace(QChar::LineSeparator, u' ');
        parte = parte.trimmed();
        if (ultima && sobra)
            parte = QFontMetricsF(letra).elidedText(parte, Qt::ElideRight, ancho);
        r << parte;
    }
    return r;
}

} // namespace

OfertasEnPantalla::OfertasEnPantalla(QWidget* parent)
    : OfertasEnPantalla(Venues::shared(), Reproductor::shared(), nullptr, parent)
{
}

OfertasEnPantalla::OfertasEnPantalla(Venues& v, Reproductor& rep, CargadorImagenes* cargador, QWidget* parent)
    : QWidget(parent), m_v(v), m_rep(rep), m_cargador(cargador ? *cargador : CargadorImagenes::shared())
{
    setObjectName(QStringLiteral("ofertasEnPantalla"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);

    // The track loaded as the layer appears is where it starts from, not a change.
    if (m_rep.actual())
        m_pista = m_rep.actual()->id;
    connect(&m_rep, &Reproductor::actualChanged, this, &OfertasEnPantalla::cambioDePista);
    // A card on screen follows the venue: it goes at once when the venue no longer allows it.
    const auto cambioVenue = [this] {
        seguirFoto();
        update();
    };
    connect(&m_v, &Venues::perfilesChanged, this, cambioVenue);
    connect(&m_v, &Venues::activoChanged, this, cambioVenue);
    connect(&m_cargador, &CargadorImagenes::lista, this, [this](const QUrl& url, const QImage& imagen) {
        // The loader's signal also announces pictures asked for elsewhere, or for an offer already
        // passed; only the current address counts.
        if (url != m_url || imagen.isNull())
            return;
        m_imagen = imagen;
        update();
    });
    // The task is left to run by itself, holding a guarded pointer in case the widget goes first.
    // It waits before showing, so no card appears at construction.
    repetir(QPointer<OfertasEnPantalla>(this));
}

OfertasEnPantalla::~OfertasEnPantalla() = default;

// Comparing ids keeps a repeated signal for the same track from starting a showing. The new id is
// stored even when the venue then allows no card.
void OfertasEnPantalla::cambioDePista()
{
    const std::optional<QString> pista = m_rep.actual() ? std::optional<QString>(m_rep.actual()->id) : std::nullopt;
    if (pista == m_pista)
        return;
    m_pista = pista;
    mostrar();
}

void OfertasEnPantalla::mostrar()
{
    if (!permiteOfertas(m_v.actual()))
        return;
    // A refused showing returns before this, so it uses up no turn. The photo is looked up after
    // the step because oferta() reads m_i. With three offers the first showing has m_i at 1 and
    // picks the second, then come the third and the first.
    ++m_i;
    seguirFoto();
    ponerVisible(true);
    update();
    // Not called off by a later showing: the card leaves this long after the first of them.
    ocultar(QPointer<OfertasEnPantalla>(this));
}

// Static, with the pointer held by value, so that nothing of the widget is touched after the wait
// unless it still exists. With showings at 0 and 5 seconds, the first one's task hides the card at
// 12.
QCoro::Task<> OfertasEnPantalla::ocultar(QPointer<OfertasEnPantalla> yo)
{
    QCoro::Task<bool> espera = Reloj::actual().esperar(kRato);
    const bool cumplida = co_await espera;
    // False only when the program is ending: nothing is touched then.
    if (!cumplida || !yo)
        co_return;
    yo->ponerVisible(false);
}

// Keeps its own pace: a showing started by a track change does not restart this wait.
QCoro::Task<> OfertasEnPantalla::repetir(QPointer<OfertasEnPantalla> yo)
{
    for (;;) {
        QCoro::Task<bool> espera = Reloj::actual().esperar(kCada);
        const bool cumplida = co_await espera;
        // The layer went away: the loop ends with it.
        if (!cumplida || !yo)
            co_return;
        yo->mostrar();
    }
}

void OfertasEnPantalla::ponerVisible(bool visible)
{
    m_fundido.ir(visible);
}

bool OfertasEnPantalla::muestra() const
{
    // The opacity keeps the card drawn while it fades out, when visible() is already false;
    // visible() covers the start of the fade in, when the opacity is still zero.
    return (m_fundido.visible() || m_fundido.opacidad() > 0) && permiteOfertas(m_v.actual());
}

std::optional<qsizetype> OfertasEnPantalla::indice() const
{
    const std::optional<PerfilVenue> p = m_v.actual();
    if (!permiteOfertas(p))
        return std::nullopt;
    // The counter only grows and is reduced on reading, so the place stays in range when the list
    // changes: 4 gives place 1 of three offers and place 0 of two. oferta() must use the same
    // formula.
    return static_cast<qsizetype>(m_i % p->especiales.size());
}

std::optional<EspecialVenue> OfertasEnPantalla::oferta() const
{
    const std::optional<PerfilVenue> p = m_v.actual();
    if (!permiteOfertas(p))
        return std::nullopt;
    return p->especiales.at(static_cast<qsizetype>(m_i % p->especiales.size()));
}

void OfertasEnPantalla::seguirFoto()
{
    const std::optional<EspecialVenue> o = oferta();
    const QUrl url = o ? direccionFoto(o->imagen) : QUrl();
    // An unchanged address keeps the picture already loaded and sends no second request.
    if (url == m_url)
        return;
    m_url = url;
    // The old picture goes before the new one is known, so it is never drawn beside another
    // offer's text.
    m_imagen = QImage();
    if (m_url.isEmpty())
        return;
    if (const std::optional<QImage> enMemoria = m_cargador.enMemoria(m_url))
        m_imagen = *enMemoria;
    else
        m_cargador.pedir(m_url);
}

qreal OfertasEnPantalla::unidad(const QSizeF& area)
{
    // A 1920 by 1080 area gives 0.045 × 1080 = 48.6; the floor of 16 takes over when the shorter
    // side is under about 356.
    return std::max(16.0, 0.045 * std::min(area.width(), area.height()));
}

// Returns an empty design when there is no card, which callers recognise by its empty `tarjeta`.
// Texts are cut to the widest column first, then measured, and only then placed, since the card's
// height decides where its top lies.
OfertasEnPantalla::Diseno OfertasEnPantalla::disenar() const
{
    Diseno d;
    if (!muestra())
        return d;
    const std::optional<EspecialVenue> o = oferta();
    if (!o)
        return d;
    const qreal u = unidad(size());
    const qreal relleno = 0.7 * u;
    const qreal ladoFoto = 3 * u;
    const qreal espacio = 0.6 * u;
    // Room is kept as soon as the address is valid, loaded or not, so the card does not change
    // size when the picture arrives.
    const bool conFoto = !direccionFoto(o->imagen).isEmpty();
    // With u at 48.6 a picture takes 145.8 + 29.16 = 174.96, which leaves a 1920 wide area a
    // column of at most 1579.8.
    const qreal anteColumna = conFoto ? ladoFoto + espacio : 0;
    // What the column may take: the area less the margins, the padding and the picture.
    const qreal anchoMax = std::max(4 * u, width() - 2 * u - 2 * relleno - anteColumna);

    QColor tenue(Qt::white);
    tenue.setAlphaF(0.75f);
    const QFont letraTitulo = letraOferta(0.6 * u, QFont::Bold);
    const QFont letraTexto = letraOferta(1.1 * u, QFont::Black);
    const QFont letraPrecio = letraOferta(0.9 * u, QFont::ExtraBold);
    const auto una = [anchoMax](const QString& texto, const QFont& letra) {
        return QFontMetricsF(letra).elidedText(texto, Qt::ElideRight, anchoMax);
    };
    d.lineas << Linea{una(L("🍹 Especial de esta noche"), letraTitulo), letraTitulo, tenue, {}};
    d.lineasTexto = dosLineas(o->texto, letraTexto, anchoMax);
    for (const QString& l : std::as_const(d.lineasTexto))
        d.lineas << Linea{l, letraTexto, Qt::white, {}};
    if (!o->precio.isEmpty())
        d.lineas << Linea{una(o->precio, letraPrecio), letraPrecio, colores::pool(), {}};

    qreal anchoColumna = 0;
    qreal altoColumna = 0;
    for (qsizetype i = 0; i < d.lineas.size(); ++i) {
        const QFontMetricsF m(d.lineas.at(i).letra);
        // The widest line sets the column's width, so a short offer gets a narrow card.
        anchoColumna = std::max(anchoColumna, std::min(anchoMax, m.horizontalAdvance(d.lineas.at(i).texto)));
        altoColumna += m.height() + (i > 0 ? 0.1 * u : 0);
    }
    const qreal altoFila = std::max(altoColumna, conFoto ? ladoFoto : 0.0);
    const QSizeF tam(2 * relleno + anteColumna + anchoColumna, 2 * relleno + altoFila);
    // Anchored one unit from the left and bottom edges, so a taller card grows upwards.
    d.tarjeta = QRectF(QPointF(u, height() - u - tam.height()), tam);
    d.radio = 0.6 * u;
    d.radioFoto = 0.4 * u;
    // The shorter of picture and column is centred on the taller: beside a 200 high column, a
    // 145.8 picture moves down 27.1.
    if (conFoto)
        d.foto = QRectF(d.tarjeta.left() + relleno, d.tarjeta.top() + relleno + (altoFila - ladoFoto) / 2, ladoFoto, ladoFoto);
    qreal y = d.tarjeta.top() + relleno + (altoFila - altoColumna) / 2;
    const qreal x = d.tarjeta.left() + relleno + anteColumna;
    for (Linea& l : d.lineas) {
        const qreal alto = QFontMetricsF(l.letra).height();
        // The extra pixel keeps rounding from clipping the end of the widest line.
        l.donde = QRectF(x, y, anchoColumna + 1, alto);
        y += alto + 0.1 * u;
    }
    return d;
}

QRectF OfertasEnPantalla::tarjeta() const
{
    return disenar().tarjeta;
}

QRectF OfertasEnPantalla::foto() const
{
    return disenar().foto;
}

QStringList OfertasEnPantalla::lineasTexto() const
{
    return disenar().lineasTexto;
}

// The whole price, even where the drawn line is cut with an ellipsis; empty when no card is drawn.
QString OfertasEnPantalla::precio() const
{
    const Diseno d = disenar();
    const std::optional<EspecialVenue> o = oferta();
    return d.tarjeta.isEmpty() || !o ? QString() : o->precio;
}

void OfertasEnPantalla::paintEvent(QPaintEvent*)
{
    const Diseno d = disenar();
    if (d.tarjeta.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set on the painter, so panel, picture and text fade as one.
    p.setOpacity(std::clamp(m_fundido.opacidad(), 0.0, 1.0));
    QPainterPath fondo;
    fondo.addRoundedRect(d.tarjeta, d.radio, d.radio);
    p.fillPath(fondo, QColor(0, 0, 0, 166));
    if (!d.foto.isEmpty() && !m_imagen.isNull()) {
        // Cropped to fill its square; nothing there while it loads or when it failed.
        p.save();
        QPainterPath marco;
        marco.addRoundedRect(d.foto, d.radioFoto, d.radioFoto);
        p.setClipPath(marco);
        // Scaled in device pixels to stay sharp on dense screens. A 145.8 square at ratio 2 needs
        // 291.6, so an 800 by 400 picture becomes 584 by 292 and is cropped from x = 146.2.
        const QSizeF visible = d.foto.size() * devicePixelRatioF();
        const QImage llena = m_imagen.scaled(visible.toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QRectF fuente((llena.width() - visible.width()) / 2, (llena.height() - visible.height()) / 2,
                            visible.width(), visible.height());
        p.drawImage(d.foto, llena, fuente);
        p.restore();
    }
    for (const Linea& l : d.lineas) {
        p.setFont(l.letra);
        p.setPen(l.color);
        p.drawText(l.donde, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, l.texto);
    }
}
