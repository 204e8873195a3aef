/*
 * Runs the search section: a typed query goes to the selected sources, and their answers are
 * merged into one track list under a row of chips. A change of query or selection leads to
 * alCambiarClave(), which builds a key from both and starts correr() when that key needs a search.
 * correr() is a coroutine that waits out the typing pause, asks the sources and fills the four
 * lists, stopping once m_gen has moved on. redibujar() derives rows, counts and texts from those
 * lists, so state has to be set before it is called.
 */
#include "tracks/vistas/vistabuscar.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/red.h"
#include "base/programa.h"
#include "base/reloj.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "catalogue/normalizartitulo.h"
#include "tracks/vistas/vecinosbuscar.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/soltar.h"
#include "vdj/library/mivirtualdj.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

// --- Sources -------------------------------------------------------------------------------------

namespace fuentes {

// The order matters beyond display: disponibles() drops the first entry, and guardar() writes the
// stored text in this order.
QList<FuenteBuscar> todas()
{
    return {FuenteBuscar::mivdj, FuenteBuscar::fonarium, FuenteBuscar::cinarium, FuenteBuscar::pool,
            FuenteBuscar::karaoke};
}

QList<FuenteBuscar> disponibles(bool bibliotecaActiva)
{
    // The library has to stay first in todas(), since it is taken out by position.
    QList<FuenteBuscar> r = todas();
    if (!bibliotecaActiva)
        r.removeFirst();
    return r;
}

// These words are what the preference stores, so changing one makes selections saved with it
// unreadable. None may contain a comma, the separator used by guardar() and leer().
QString texto(FuenteBuscar f)
{
    switch (f) {
    case FuenteBuscar::mivdj: return QStringLiteral("mivdj");
    case FuenteBuscar::fonarium: return QStringLiteral("fonarium");
    case FuenteBuscar::cinarium: return QStringLiteral("cinarium");
    case FuenteBuscar::pool: return QStringLiteral("pool");
    case FuenteBuscar::karaoke: return QStringLiteral("karaoke");
    }
    // The switch has no default, so a compiler can warn when a new source lacks a case; only a
    // value outside the enum gets here.
    return {};
}

// The inverse of texto(), by exact match including case; an unknown word gives nullopt.
std::optional<FuenteBuscar> desdeTexto(const QString& t)
{
    for (FuenteBuscar f : todas())
        if (texto(f) == t)
            return f;
    return std::nullopt;
}

QString nombre(FuenteBuscar f)
{
    switch (f) {
    case FuenteBuscar::mivdj: return L("Mi VirtualDJ");
    case FuenteBuscar::fonarium: return L("Fonarium");
    case FuenteBuscar::cinarium: return L("Cinarium");
    case FuenteBuscar::pool: return L("Pool");
    case FuenteBuscar::karaoke: return L("Karaoke");
    }
    return {};
}

QString enLa(FuenteBuscar f)
{
    switch (f) {
    case FuenteBuscar::mivdj: return L("en tu VirtualDJ");
    case FuenteBuscar::fonarium: return L("en la Fonarium");
    case FuenteBuscar::cinarium: return L("en la Cinarium");
    case FuenteBuscar::pool: return L("en el Pool");
    case FuenteBuscar::karaoke: return L("en el Karaoke");
    }
    return {};
}

QColor color(FuenteBuscar f)
{
    switch (f) {
    case FuenteBuscar::mivdj: return colores::miVDJ();
    case FuenteBuscar::fonarium: return colores::zenobra();
    case FuenteBuscar::cinarium: return colores::cinarium();
    case FuenteBuscar::pool: return colores::pool();
    case FuenteBuscar::karaoke: return colores::karaoke();
    }
    return {};
}

QColor letraEncendida(FuenteBuscar f)
{
    return f == FuenteBuscar::cinarium || f == FuenteBuscar::karaoke ? QColor(Qt::white) : QColor(Qt::black);
}

// The order of the tests decides: a karaoke track from the pool or the library counts as karaoke,
// and the kind of media is looked at only when neither origin matches.
FuenteBuscar de(const Tema& t)
{
    if (t.esKaraoke())
        return FuenteBuscar::karaoke;
    if (t.origen == Origen::vdj)
        return FuenteBuscar::mivdj;
    if (t.origen == Origen::pool)
        return FuenteBuscar::pool;
    return t.esVideo ? FuenteBuscar::cinarium : FuenteBuscar::fonarium;
}

// An empty result stands for every source, not for none. With the pool available, "pool,xyz,pool"
// gives just the pool.
QSet<FuenteBuscar> leer(const QString& guardado, const QList<FuenteBuscar>& disp)
{
    QSet<FuenteBuscar> r;
    for (const QString& pieza : guardado.split(u',', Qt::SkipEmptyParts))
        if (const std::optional<FuenteBuscar> f = desdeTexto(pieza); f && disp.contains(*f))
            r.insert(*f);
    return r;
}

// With four sources available, selecting all four stores an empty text, the same as selecting
// none. Only the sizes are compared, so the selection must hold nothing outside the available
// list.
QString guardar(const QSet<FuenteBuscar>& sel, const QList<FuenteBuscar>& disp)
{
    if (sel.size() >= disp.size())
        return {};
    // A QSet has no fixed order; walking todas() gives one selection one text, which the search
    // key relies on.
    QStringList r;
    for (FuenteBuscar f : todas())
        if (sel.contains(f))
            r << texto(f);
    return r.join(u',');
}

// From "everything", pressing a source narrows the search to that one. After that, presses add or
// remove: with pool and karaoke on, pressing fonarium gives "fonarium,pool,karaoke". Removing the
// last source leaves an empty set, which is "everything" again.
QString tocar(const QSet<FuenteBuscar>& actual, std::optional<FuenteBuscar> fuente, const QList<FuenteBuscar>& disp)
{
    QSet<FuenteBuscar> sel = actual;
    if (!fuente)
        sel.clear();
    else if (sel.isEmpty())
        sel = {*fuente};
    else if (sel.contains(*fuente))
        sel.remove(*fuente);
    else
        sel.insert(*fuente);
    return guardar(sel, disp);
}

} // namespace fuentes

// --- Chip ----------------------------------------------------------------------------------------

namespace {

// sizeHint() and paintEvent() both add up these measures, in logical pixels; the two must keep the
// same sums or the text no longer fits its capsule.
constexpr qreal kRellenoX = 10;
constexpr qreal kRellenoY = 4;
constexpr qreal kPunto = 7;
constexpr qreal kEntre = 6;
constexpr qreal kInsigniaX = 5;
constexpr qreal kInsigniaY = 1;

// Spaces and tabs off both ends; other white space stays, as typed.
QString recortar(const QString& q)
{
    // The bound between the two indexes stops them from crossing, so a text of blanks alone gives
    // an empty one.
    qsizetype i = 0;
    qsizetype j = q.size();
    while (i < j && (q[i] == u' ' || q[i] == u'\t'))
        ++i;
    while (j > i && (q[j - 1] == u' ' || q[j - 1] == u'\t'))
        --j;
    return q.mid(i, j - i);
}

// The whole text one web address, as a pasted link is: the window reads links itself, and a link
// is never looked up as words.
bool esEnlaceWeb(const QString& texto)
{
    for (const QChar c : texto) {
        if (c.isSpace())
            return false;
    }
    return texto.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
           || texto.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

} // namespace

BotonFuente::BotonFuente(QString nombre, std::optional<QColor> color, QColor letra, bool encendido,
                         std::optional<int> n, std::function<void()> accion, QWidget* parent)
    : QAbstractButton(parent), m_nombre(std::move(nombre)), m_color(color), m_letra(letra), m_encendido(encendido),
      m_n(n), m_accion(std::move(accion))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // The name is painted from m_nombre; the base class's text is what accessibility tools read.
    setText(m_nombre);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_accion)
            m_accion();
    });
}

void BotonFuente::setEncendido(bool encendido)
{
    if (m_encendido == encendido)
        return;
    // Turning on makes the name bold and removes the dot, so the width changes and the layout has
    // to ask for it again.
    m_encendido = encendido;
    updateGeometry();
    update();
}

void BotonFuente::setN(std::optional<int> n)
{
    if (m_n == n)
        return;
    // Zero is still a count and shows a badge; only nullopt hides it.
    m_n = n;
    updateGeometry();
    update();
}

QFont BotonFuente::fuenteNombre() const
{
    return letras::conPuntos(font(), 12, m_encendido ? QFont::Bold : QFont::Normal);
}

QFont BotonFuente::fuenteN() const
{
    QFont f = letras::conPuntos(font(), 10.5, QFont::Bold);
    f.setStyleHint(QFont::Monospace);
    f.setFamily(QStringLiteral("monospace"));
    return f;
}

// Adds up the parts that paintEvent() draws. A coloured chip that is off, with a count, is 20 of
// padding, 7 + 6 for the dot, the name, 6 of gap, and the digits with 5 on each side.
QSize BotonFuente::sizeHint() const
{
    const QFontMetricsF mn(fuenteNombre());
    qreal ancho = mn.horizontalAdvance(m_nombre);
    qreal alto = mn.height();
    if (m_color && !m_encendido)
        ancho += kPunto + kEntre;
    if (m_n) {
        const QFontMetricsF mc(fuenteN());
        ancho += kEntre + mc.horizontalAdvance(QString::number(*m_n)) + 2 * kInsigniaX;
        alto = std::max(alto, mc.height() + 2 * kInsigniaY);
    }
    // toSize() rounds to the nearest pixel, and painting insets the capsule by half a pixel on
    // each side; the extra pixel makes room for that.
    return QSizeF(ancho + 2 * kRellenoX, alto + 2 * kRellenoY).toSize() + QSize(1, 1);
}

// Only the painted capsule takes clicks, not the corners of the rectangle around it; the shape
// must match the one in paintEvent().
bool BotonFuente::hitButton(const QPoint& pos) const
{
    QPainterPath capsula;
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    capsula.addRoundedRect(r, r.height() / 2, r.height() / 2);
    return capsula.contains(pos);
}

void BotonFuente::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel border on whole pixels, so it is drawn sharp and
    // not cut at the edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radio = r.height() / 2;
    const QColor primario = palette().color(QPalette::WindowText);
    const QColor secundario = palette().color(QPalette::PlaceholderText);

    // While on, the chip fills with its source's colour; while off it is a faint white film with a
    // thin border.
    QColor fondo = m_encendido ? m_color.value_or(QColor(255, 255, 255, qRound(0.9 * 255)))
                               : QColor(255, 255, 255, qRound(0.06 * 255));
    p.setBrush(fondo);
    p.setPen(m_encendido ? QPen(Qt::NoPen) : QPen(QColor(255, 255, 255, qRound(0.13 * 255)), 1));
    p.drawRoundedRect(r, radio, radio);

    const QColor tinta = m_encendido ? m_letra : primario;
    qreal x = r.left() + kRellenoX;
    const qreal centro = r.center().y();
    // The same condition as in sizeHint(): x advances by 13 only when the dot is drawn.
    if (m_color && !m_encendido) {
        p.setPen(Qt::NoPen);
        p.setBrush(*m_color);
        p.drawEllipse(QRectF(x, centro - kPunto / 2, kPunto, kPunto));
        x += kPunto + kEntre;
    }
    const QFont fn = fuenteNombre();
    const QFontMetricsF mn(fn);
    p.setFont(fn);
    p.setPen(tinta);
    const qreal anchoNombre = mn.horizontalAdvance(m_nombre);
    // The extra unit of width keeps a fractional text width from clipping the last letter.
    p.drawText(QRectF(x, r.top(), anchoNombre + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, m_nombre);
    x += anchoNombre + kEntre;
    if (m_n) {
        const QFont fc = fuenteN();
        const QFontMetricsF mc(fc);
        const QString t = QString::number(*m_n);
        const QRectF insignia(x, centro - mc.height() / 2 - kInsigniaY, mc.horizontalAdvance(t) + 2 * kInsigniaX,
                              mc.height() + 2 * kInsigniaY);
        p.setPen(Qt::NoPen);
        p.setBrush(m_encendido ? QColor(0, 0, 0, qRound(0.16 * 255)) : QColor(255, 255, 255, qRound(0.08 * 255)));
        p.drawRoundedRect(insignia, insignia.height() / 2, insignia.height() / 2);
        p.setFont(fc);
        p.setPen(m_encendido ? m_letra : secundario);
        p.drawText(insignia, Qt::AlignCenter, t);
    }
}

// --- The sources the program searches ---------------------------------------------------------

namespace {

// The screen has no use for the library's count of matches.
QCoro::Task<QList<Tema>> soloTemas(QCoro::Task<QPair<QList<Tema>, qint64>> busqueda)
{
    // The task is a by-value parameter, so this coroutine's frame keeps it alive while it waits.
    const QPair<QList<Tema>, qint64> r = co_await std::move(busqueda);
    co_return r.first;
}

} // namespace

// The object has to exist in the Programa before this is called; the search installer creates it.
FuentesBusqueda& FuentesBusqueda::delPrograma()
{
    return Programa::de<FuentesDelPrograma>();
}

FuentesDelPrograma::FuentesDelPrograma(MiVirtualDJ& biblioteca, Catalogo& catalogo)
    : m_biblioteca(biblioteca), m_catalogo(catalogo)
{
}

// The arguments are taken by value because the work goes on after the caller has returned.
QCoro::Task<QList<Tema>> FuentesDelPrograma::biblioteca(QString texto, FiltroVDJ filtro, int limite, bool sinKaraoke)
{
    return soloTemas(m_biblioteca.buscar(std::move(texto), filtro, OrdenVDJ::artista, limite, sinKaraoke));
}

QCoro::Task<QList<Tema>> FuentesDelPrograma::pool(std::optional<QString> carpeta, QString texto, qint64 limite)
{
    // The text is always passed as a present value, even when empty; only the folder may be left
    // out.
    return m_catalogo.temasDePool(std::move(carpeta), std::optional<QString>(std::move(texto)), limite);
}

QCoro::Task<QList<Tema>> FuentesDelPrograma::zenobra(QString texto, bool canciones, Corte corte)
{
    return m_catalogo.temasDeZenobra(std::move(texto), canciones, std::move(corte));
}

bool FuentesDelPrograma::bibliotecaActiva() const
{
    return MiVirtualDJ::activo();
}

// --- The search itself ------------------------------------------------------------------------

namespace {

// The sources and karaoke are the program's long-lived objects (or a test's): the work holds them by
// pointer while its screen may go.
QCoro::Task<QList<Tema>> delPool(FuentesBusqueda* f, bool encendido, QString texto)
{
    // A source that is off gives an empty list without being asked, so correr() can await every
    // task alike.
    if (!encendido)
        co_return QList<Tema>{};
    // Karaoke is dropped after the limit applies: 100 answers with 12 karaoke tracks leave 88
    // rows.
    const QList<Tema> r = co_await f->pool(std::nullopt, texto, 100);
    QList<Tema> sin;
    for (const Tema& t : r)
        if (!t.esKaraoke())
            sin << t;
    co_return sin;
}

// Fonarium and Cinarium share one engine request, which correr() counts as a single list. Songs
// are asked for only when audio is wanted.
QCoro::Task<QList<Tema>> deZenobra(FuentesBusqueda* f, bool audio, bool video, QString texto, Corte corte)
{
    if (!audio && !video)
        co_return QList<Tema>{};
    const QList<Tema> r = co_await f->zenobra(texto, audio, std::move(corte));
    QList<Tema> quedan;
    // The engine may answer with both kinds, so each track is kept only if its own kind was asked
    // for.
    for (const Tema& t : r)
        if (!t.esKaraoke() && (t.esVideo ? video : audio))
            quedan << t;
    co_return quedan;
}

// Karaoke has no request of its own in the engine: the word is put before the query, and songs are
// left out.
QCoro::Task<QList<Tema>> motorKaraoke(FuentesBusqueda* f, QString texto, Corte corte)
{
    const QList<Tema> r = co_await f->zenobra(QStringLiteral("karaoke ") + texto, false, std::move(corte));
    co_return r;
}

// Without karaoke built, the pool's karaoke folder is not searched and tracks show as they come.
QCoro::Task<QList<Tema>> karaokes(FuentesBusqueda* f, bool encendido, bool bibliotecaActiva, KaraokeBuscar* karaoke,
                                  QString texto, Corte corte)
{
    if (!encendido)
        co_return QList<Tema>{};
    // With no karaoke neighbour, a track passes through unchanged.
    const auto presentar = [karaoke](const Tema& t) { return karaoke ? karaoke->comoKaraoke(t) : t; };
    QList<Tema> deBiblioteca;
    if (bibliotecaActiva)
        deBiblioteca = co_await f->biblioteca(texto, FiltroVDJ::karaoke, 60, false);
    // A QCoro task starts running when it is created, so the engine works while the pool is asked;
    // its answer is collected further down.
    QCoro::Task<QList<Tema>> motor = motorKaraoke(f, texto, std::move(corte));
    QList<Tema> delPool;
    if (karaoke && karaoke->poolListo()) {
        const QList<Tema> r = co_await f->pool(std::optional<QString>(QStringLiteral("@karall")), texto, 60);
        for (const Tema& t : r)
            delPool << presentar(t);
    }
    // The engine's answers are awaited even when the pool folder was skipped. Those that are not
    // video are dropped.
    const QList<Tema> r = co_await std::move(motor);
    QList<Tema> delMotor;
    for (const Tema& t : r)
        if (t.esVideo)
            delMotor << presentar(t);
    // The order counts: filas() keeps the first track of each key, so the library's copy wins over
    // the pool's, and the pool's over the engine's.
    co_return deBiblioteca + delPool + delMotor;
}

} // namespace

// Static and holding only a QPointer, because the screen may be destroyed during any wait. After
// each wait it must check first that the screen exists and then that its generation is current,
// before touching a member.
QCoro::Task<> VistaBuscar::correr(QPointer<VistaBuscar> vista, quint64 gen, QString texto, QString clave)
{
    // Nothing on the screen has changed yet, so leaving here needs no clean-up.
    const bool cumplida = co_await Reloj::actual().esperar(kPausa);
    if (!cumplida)
        co_return;
    // Typing "sal" quickly starts a search for "sa" and another for "sal"; the first finds m_gen
    // changed after its pause and stops without asking any source.
    if (!vista || vista->m_gen != gen)
        co_return;

    // What this search asks is fixed now; the sources outlive the screen, so the work may too.
    const QSet<FuenteBuscar> sel = vista->sel();
    // An empty selection turns these sources on, since hay() reads it as every source.
    const bool enPool = vista->hay(FuenteBuscar::pool);
    const bool audio = vista->hay(FuenteBuscar::fonarium);
    const bool video = vista->hay(FuenteBuscar::cinarium);
    // Karaoke is the exception: it is searched only when its chip is picked, never by an empty
    // selection.
    const bool enKaraoke = sel.contains(FuenteBuscar::karaoke);
    const bool enBiblioteca = vista->hay(FuenteBuscar::mivdj);
    FuentesBusqueda* f = &vista->m_fuentes;
    const bool activa = f->bibliotecaActiva();
    KaraokeBuscar* vecinoKaraoke = VecinosBuscar::shared().karaoke.get();
    // A copy of the shared pointer: cancelar() puts a new one in m_corte, while this search must
    // keep the one that cuts it.
    const Corte corte = vista->m_corte;

    // The lists answer no key while they are being replaced; the key counts as done only when the
    // last list is in, so a search cut short is searched again.
    vista->m_buscando = true;
    vista->m_enCamino = clave;
    vista->m_hecho.clear();
    // Lists of sources not asked are emptied at once; the others keep their earlier rows until
    // their own answer replaces them, so the screen does not go blank in between.
    if (!enPool)
        vista->m_pool.clear();
    if (!audio && !video)
        vista->m_zenobra.clear();
    if (!enKaraoke)
        vista->m_karaoke.clear();
    vista->redibujar();

    // The three tasks start here and run side by side with the library request below. They are
    // awaited in a fixed order, so a pool that answers first still shows after the library.
    QCoro::Task<QList<Tema>> tPool = delPool(f, enPool, texto);
    QCoro::Task<QList<Tema>> tZenobra = deZenobra(f, audio, video, texto, corte);
    QCoro::Task<QList<Tema>> tKaraoke = karaokes(f, enKaraoke, activa, vecinoKaraoke, texto, corte);

    QList<Tema> local;
    if (enBiblioteca) {
        // The library alone may fill the list with 500 rows; beside other sources it gets 50, as
        // its rows come before theirs.
        const int limite = sel == QSet<FuenteBuscar>{FuenteBuscar::mivdj} ? 500 : 50;
        local = co_await f->biblioteca(texto, FiltroVDJ::todo, limite, true);
    }
    // This check also serves when the library was not asked; m_local is then replaced by an empty
    // list.
    if (!vista || vista->m_gen != gen)
        co_return;
    vista->m_local = local;
    vista->redibujar();

    const QList<Tema> pool = co_await std::move(tPool);
    if (!vista || vista->m_gen != gen)
        co_return;
    vista->m_pool = pool;
    vista->redibujar();

    const QList<Tema> zenobra = co_await std::move(tZenobra);
    if (!vista || vista->m_gen != gen)
        co_return;
    vista->m_zenobra = zenobra;
    vista->redibujar();

    const QList<Tema> karaoke = co_await std::move(tKaraoke);
    if (!vista || vista->m_gen != gen)
        co_return;
    vista->m_karaoke = karaoke;
    // The flag and keys change together before the redraw, because the chips show counts only once
    // m_buscando is false.
    vista->m_buscando = false;
    vista->m_enCamino.clear();
    vista->m_hecho = clave;
    vista->redibujar();
}

// --- The screen ---------------------------------------------------------------------------------

VistaBuscar::VistaBuscar(QString q, Descargas& dl, Red& red, FuentesBusqueda& fuentesBusqueda, QWidget* parent,
                         const ModelosFila& modelos, Preferencias& preferencias)
    : QWidget(parent), m_q(std::move(q)), m_dl(dl), m_red(red), m_preferencias(preferencias), m_fuentes(fuentesBusqueda),
      m_fuentesGuardadas(preferencias.valor(claves::fuentesBusqueda))
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    m_cabecera = new QWidget(this);
    // The header continues the list's background.
    m_cabecera->setBackgroundRole(QPalette::Base);
    m_cabecera->setAutoFillBackground(true);
    m_filaCabecera = new QBoxLayout(QBoxLayout::LeftToRight, m_cabecera);
    m_filaCabecera->setContentsMargins(22, 8, 22, 0);
    m_chips = new QWidget(m_cabecera);
    m_filaChips = new QHBoxLayout(m_chips);
    m_filaChips->setContentsMargins(0, 0, 0, 0);
    m_filaChips->setSpacing(8);
    // The chip strip takes exactly the size of its row, and acomodarCabecera() measures that size.
    m_filaChips->setSizeConstraint(QLayout::SetFixedSize);
    // The minimum of 12 is repeated in acomodarCabecera() and must match it.
    m_hueco = new QSpacerItem(12, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_soloBajado = new QCheckBox(L("Solo lo que tengo bajado"), m_cabecera);
    m_soloBajado->setFont(letras::conPuntos(font(), 12));
    m_soloBajado->setToolTip(L("Solo lo que ya está en tu disco (y lo de tu VirtualDJ). Funciona sin internet."));
    // Set before the signal is connected, so loading the stored value does not write it back.
    m_soloBajado->setChecked(m_preferencias.valor(claves::soloBajado));
    m_filaCabecera->addWidget(m_chips);
    m_filaCabecera->addItem(m_hueco);
    m_filaCabecera->addWidget(m_soloBajado);
    columna->addWidget(m_cabecera);

    m_lista = new ListaTemas({}, this, modelos);
    columna->addWidget(m_lista, 1);

    // The switch filters rows already held, so it redraws without a new search. Following the
    // stored value sets the box to the state it already has, which emits no further toggled
    // signal.
    connect(m_soloBajado, &QCheckBox::toggled, this, [this](bool si) {
        m_preferencias.fijar(claves::soloBajado, si);
        redibujar();
    });
    // Another search screen, or the settings, changed the stored choices: this one follows.
    connect(&m_preferencias.cambios(claves::soloBajado), &CambioPreferencia::cambio, this,
            [this] { m_soloBajado->setChecked(m_preferencias.valor(claves::soloBajado)); });
    connect(&m_preferencias.cambios(claves::fuentesBusqueda), &CambioPreferencia::cambio, this,
            &VistaBuscar::alCambiarFuentes);
    // The merged list follows what is on disk and the network.
    connect(&m_dl, &Descargas::hechasChanged, this, &VistaBuscar::redibujar);
    connect(&m_dl, &Descargas::fichasChanged, this, &VistaBuscar::redibujar);
    connect(&m_red, &Red::conectadaChanged, this, &VistaBuscar::redibujar);

    // Draws once with empty lists, then starts a search if the screen was opened with a usable
    // query.
    redibujar();
    alCambiarClave();
}

// A layout deletes the items it holds, so the space is deleted by hand only while it is outside;
// otherwise it would be deleted twice.
VistaBuscar::~VistaBuscar()
{
    // Out of the layout while the header stands in two lines.
    if (m_filaCabecera->indexOf(m_hueco) < 0)
        delete m_hueco;
}

// The title shows the query as typed, so it is redrawn even when the key stays the same: going
// from "sal" to "sal " changes the title but not the search.
void VistaBuscar::setQ(const QString& q)
{
    if (q == m_q)
        return;
    m_q = q;
    redibujar();
    alCambiarClave();
}

// Read afresh at each call, so a library switched off drops out of the selection while the stored
// text still names it.
QSet<FuenteBuscar> VistaBuscar::sel() const
{
    const bool activa = m_fuentes.bibliotecaActiva();
    return fuentes::leer(m_fuentesGuardadas, fuentes::disponibles(activa));
}

// An empty selection answers true for any source; use sel() to know whether one was picked
// explicitly.
bool VistaBuscar::hay(FuenteBuscar f) const
{
    const QSet<FuenteBuscar> s = sel();
    return s.isEmpty() || s.contains(f);
}

void VistaBuscar::tocar(std::optional<FuenteBuscar> f)
{
    const bool activa = m_fuentes.bibliotecaActiva();
    const QString nuevo = fuentes::tocar(sel(), f, fuentes::disponibles(activa));
    const bool igual = nuevo == m_fuentesGuardadas;
    // A new selection comes back through the key's signal, as one made elsewhere does.
    m_preferencias.fijar(claves::fuentesBusqueda, nuevo);
    if (igual)
        redibujar();
}

void VistaBuscar::alCambiarFuentes()
{
    const QString guardadas = m_preferencias.valor(claves::fuentesBusqueda);
    if (guardadas == m_fuentesGuardadas)
        return;
    // Must be updated before the calls below, since sel() and clave() both read it.
    m_fuentesGuardadas = guardadas;
    redibujar();
    alCambiarClave();
}

// The query " salsa " with only the pool selected gives "salsa|pool"; spaces at the ends do not
// make a new search.
QString VistaBuscar::clave() const
{
    return recortar(m_q) + u'|' + m_fuentesGuardadas;
}

// Stops whatever search is under way, including one still in its typing pause. It leaves the lists
// and m_hecho alone, so finished results stay valid.
void VistaBuscar::cancelar()
{
    ++m_gen;
    // The engine's runs of the search left behind end now, freeing their turns for the next one.
    m_corte->cortar();
    // A cut one stays cut, so the next search needs its own; searches already started hold the old
    // one through their copies.
    m_corte = std::make_shared<CorteMotor>();
    // A search cut short leaves no spinner behind; its lists answer no key (m_hecho is empty).
    if (!m_enCamino.isEmpty()) {
        // m_enCamino is filled only after the pause; an earlier search has not raised the loading
        // flag, so there is nothing to lower.
        m_enCamino.clear();
        m_buscando = false;
    }
}

// Decides what a new key needs: empty lists, nothing, the finished lists again, or a search. It
// has to run after each change to the query or the stored selection.
void VistaBuscar::alCambiarClave()
{
    const QString texto = recortar(m_q);
    const QString k = clave();
    // One character or a pasted link is not searched, and rows from the previous query must not
    // stay under it.
    if (texto.size() < 2 || esEnlaceWeb(texto)) {
        cancelar();
        m_local.clear();
        m_zenobra.clear();
        m_pool.clear();
        m_karaoke.clear();
        m_hecho.clear();
        m_buscando = false;
        redibujar();
        return;
    }
    // The running search already answers this key.
    if (!m_enCamino.isEmpty() && k == m_enCamino)
        return;
    // Comes before the test for a finished key: with "salsa" done, typing "salsax" and going back
    // within the pause must drop the pending search, and the lists still answer "salsa".
    cancelar();
    if (k == m_hecho) {
        redibujar();
        return;
    }
    redibujar();
    // m_gen is read after cancelar() has raised it, so this search is the current one. The
    // returned task is not kept; the coroutine goes on by itself.
    correr(QPointer<VistaBuscar>(this), m_gen, texto, k);
}

// Builds the rows from the lists at each call and changes nothing. Online it takes the four lists
// in order; offline or with the switch on, only the library and what is on disk.
QList<Tema> VistaBuscar::filas() const
{
    const QList<Tema> enLinea = m_local + m_zenobra + m_pool + m_karaoke;
    const bool soloBajado = m_soloBajado->isChecked();
    QList<Tema> candidatos;
    if (!soloBajado && m_red.conectada()) {
        candidatos = enLinea;
    } else {
        candidatos = m_local;
        const QString buscado = normalizarTitulo(m_q);
        // An empty normalized query would be contained in every title and bring in all the
        // downloads.
        if (buscado.size() >= 2) {
            // Sorted so that the rows keep the same order from one redraw to the next.
            QStringList claves = m_dl.hechas().keys();
            std::sort(claves.begin(), claves.end());
            for (const QString& c : claves) {
                const std::optional<Tema> t = m_dl.ficha(c);
                // A download without a stored record cannot be matched or shown. Karaoke on disk
                // comes in only through the search results below.
                if (!t || t->esKaraoke())
                    continue;
                // The query has to appear as one unbroken piece of the joined text, so it may run
                // from the end of the title into the artist.
                if (normalizarTitulo(t->titulo + u' ' + t->artista + u' ' + t->version).contains(buscado))
                    candidatos << *t;
            }
        }
        // These include the library rows already added; the loop below removes the repeats.
        for (const Tema& t : enLinea)
            if (m_dl.ruta(t))
                candidatos << t;
    }
    const QSet<FuenteBuscar> s = sel();
    QSet<QString> vistas;
    QList<Tema> r;
    for (const Tema& t : candidatos) {
        const QString c = t.clave();
        if (vistas.contains(c))
            continue;
        // The key is noted before the source filter, so the first track with a key speaks for it:
        // if that one is filtered out, later ones are skipped too.
        vistas.insert(c);
        if (!s.isEmpty() && !s.contains(fuentes::de(t)))
            continue;
        r << t;
    }
    return r;
}

// Counts the lists as they arrived, before repeats are merged, so the sum can be greater than the
// number of rows.
QString VistaBuscar::subtitulo(const QSet<FuenteBuscar>& set) const
{
    QStringList partes;
    // With no rows, the library is mentioned only if it was picked, so a search of everything does
    // not show a zero for it.
    if (hay(FuenteBuscar::mivdj) && (!m_local.isEmpty() || set.contains(FuenteBuscar::mivdj)))
        partes << L("%lld en tu VirtualDJ", qint64(m_local.size()));
    // The engine's list holds both kinds: 30 tracks with 12 videos read as 18 for Fonarium and 12
    // for Cinarium.
    const qint64 videos = std::count_if(m_zenobra.begin(), m_zenobra.end(), [](const Tema& t) { return t.esVideo; });
    if (hay(FuenteBuscar::fonarium))
        partes << L("%lld de la Fonarium", qint64(m_zenobra.size()) - videos);
    if (hay(FuenteBuscar::cinarium))
        partes << L("%lld de la Cinarium", videos);
    if (hay(FuenteBuscar::pool))
        partes << L("%lld del Pool", qint64(m_pool.size()));
    // Tests the explicit selection, as correr() does, because an empty one does not search
    // karaoke.
    if (set.contains(FuenteBuscar::karaoke))
        partes << L("%lld de Karaoke", qint64(m_karaoke.size()));
    return partes.join(QStringLiteral(" · "));
}

BotonFuente* VistaBuscar::chip(std::optional<FuenteBuscar> f) const
{
    for (const auto& [fuente, boton] : m_botones)
        if (fuente == f)
            return boton;
    return nullptr;
}

bool VistaBuscar::cabeceraEnFila() const
{
    return m_filaCabecera->direction() == QBoxLayout::LeftToRight;
}

// Buttons are recreated only when the available sources change, for example when the library is
// switched on; otherwise the same ones get a new state and count.
void VistaBuscar::rehacerChips()
{
    const bool activa = m_fuentes.bibliotecaActiva();
    const QList<FuenteBuscar> disp = fuentes::disponibles(activa);
    QList<std::optional<FuenteBuscar>> quiero{std::nullopt};
    for (FuenteBuscar f : disp)
        quiero << f;
    QList<std::optional<FuenteBuscar>> tengo;
    for (const auto& par : m_botones)
        tengo << par.first;
    if (tengo != quiero) {
        for (const auto& par : m_botones)
            soltarWidget(par.second);
        m_botones.clear();
        m_botones << qMakePair(std::optional<FuenteBuscar>(),
                               new BotonFuente(L("Todo"), std::nullopt, QColor(Qt::black), false, std::nullopt,
                                               [this] { tocar(std::nullopt); }, m_chips));
        for (FuenteBuscar f : disp)
            m_botones << qMakePair(std::optional<FuenteBuscar>(f),
                                   new BotonFuente(fuentes::nombre(f), fuentes::color(f), fuentes::letraEncendida(f),
                                                   false, std::nullopt, [this, f] { tocar(f); }, m_chips));
        for (const auto& par : m_botones)
            m_filaChips->addWidget(par.second);
    }

    const QSet<FuenteBuscar> s = sel();
    // Counts appear only for a finished search of everything; with a selection, the missing
    // sources would wrongly read as zero.
    const bool contar = s.isEmpty() && recortar(m_q).size() >= 2 && !m_buscando;
    const QList<Tema> f = contar ? filas() : QList<Tema>{};
    for (const auto& [fuente, boton] : m_botones) {
        if (!fuente) {
            boton->setEncendido(s.isEmpty());
            continue;
        }
        boton->setEncendido(s.contains(*fuente));
        std::optional<int> n;
        // Karaoke gets no count here because a search of everything does not ask it. The others
        // count merged rows, so a repeated track counts once.
        if (contar && *fuente != FuenteBuscar::karaoke)
            n = static_cast<int>(
                std::count_if(f.begin(), f.end(), [&, fuente = fuente](const Tema& t) { return fuentes::de(t) == *fuente; }));
        boton->setN(n);
    }
}

// Brings the whole screen in line with the current state without starting a search. The chips go
// first because their width decides how the header is arranged.
void VistaBuscar::redibujar()
{
    rehacerChips();
    acomodarCabecera();

    const QSet<FuenteBuscar> s = sel();
    const bool soloBajado = m_soloBajado->isChecked();
    const bool conectada = m_red.conectada();
    const QList<Tema> f = filas();

    ListaTemas::Campos c;
    c.titulo = m_q.isEmpty() ? L("Buscar") : QString(QStringLiteral("\u201C") + m_q + QStringLiteral("\u201D"));
    // The per-source subtitle needs both the network and the switch off; otherwise the rows come
    // from disk and a single total is shown.
    if (!m_q.isEmpty()) {
        if (!soloBajado && conectada)
            c.subtitulo = subtitulo(s);
        else if (conectada)
            c.subtitulo = L("%lld en tu disco", qint64(f.size()));
        else
            c.subtitulo = L("%lld en tu disco · sin internet", qint64(f.size()));
    } else if (!s.isEmpty()) {
        // Walks todas() because the selection is a set without order.
        QStringList nombres;
        for (FuenteBuscar x : fuentes::todas())
            if (s.contains(x))
                nombres << fuentes::nombre(x);
        c.subtitulo = L("Busca solo en: %@.", nombres.join(QStringLiteral(", ")));
    } else {
        c.subtitulo = L("Busca en la Fonarium, la Cinarium y el Pool a la vez (lo de tu VirtualDJ, arriba de todo).");
    }
    c.temas = f;
    // The loading sign shows only while there are no rows; partial answers take its place as they
    // arrive.
    c.cargando = m_buscando && f.isEmpty();
    if (!m_q.isEmpty() && !s.isEmpty()) {
        // One picked source is named in the message; two or more share a general phrase.
        const QString donde = s.size() == 1 ? fuentes::enLa(*s.begin()) : L("en lo que marcaste");
        c.vacio = L("Nada de «%@» %@.", m_q, donde) + u'\n' + L("Quizás está en otra fuente.");
        c.accionVacia = ListaTemas::AccionVacia{L("Buscar en todo"), [this] { tocar(std::nullopt); }};
    } else if (!m_q.isEmpty()) {
        c.vacio = L("Nada con “%@”.", m_q);
    } else {
        c.vacio = L("Escribe arriba: artista, canción o género.");
    }
    m_lista->setCampos(std::move(c));
    Q_EMIT cambiado();
}

// Puts the header in one row if it fits, otherwise in two lines. With chips 400 wide, a checkbox
// of 180 and a style spacing of 6, a row needs 400 + 12 + 180 + 12 = 604, so with the margins of
// 22 it fits from a width of 648.
void VistaBuscar::acomodarCabecera()
{
    const QMargins m = m_filaCabecera->contentsMargins();
    const int disponible = width() - m.left() - m.right();
    const int enFila = m_chips->sizeHint().width() + 12 + m_soloBajado->sizeHint().width()
        + 2 * style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType, Qt::Horizontal);
    const bool fila = disponible >= enFila;
    // Usual outcome on a resize; it also ensures that the space is never inserted or removed
    // twice.
    if (fila == cabeceraEnFila())
        return;
    if (fila) {
        // The chips, a flexible space of at least 12, the checkbox.
        m_filaCabecera->setDirection(QBoxLayout::LeftToRight);
        // A negative spacing goes back to the style's own, undoing the 8 of the two-line form.
        m_filaCabecera->setSpacing(-1);
        m_filaCabecera->insertItem(1, m_hueco);
        m_filaCabecera->setAlignment(m_chips, Qt::AlignVCenter);
        m_filaCabecera->setAlignment(m_soloBajado, Qt::AlignVCenter);
    } else {
        // Two lines, 8 apart, on the leading edge.
        m_filaCabecera->removeItem(m_hueco);
        m_filaCabecera->setDirection(QBoxLayout::TopToBottom);
        m_filaCabecera->setSpacing(8);
        m_filaCabecera->setAlignment(m_chips, Qt::AlignLeft);
        m_filaCabecera->setAlignment(m_soloBajado, Qt::AlignLeft);
    }
    m_filaCabecera->invalidate();
    // The header's height changes with its arrangement: settle it now, not on a later pass.
    m_filaCabecera->activate();
    if (layout())
        layout()->activate();
}

// Activating the layouts from here does not repeat without end, as acomodarCabecera() returns at
// once when the arrangement already fits the width.
void VistaBuscar::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    acomodarCabecera();
}
