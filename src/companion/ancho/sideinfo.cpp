/*
 * Shows the details of the selected row and a list of versions of its track. A selection enters at
 * setFila(), which redraws the header and, when the row is another one, starts cargarVersiones().
 * That coroutine uses the versions the row already carries or asks the pool through the injected
 * search function. m_vuelta goes up with each load and each cleared selection, so an answer that
 * comes late can be told apart and dropped. Each version ends as a FilaVersion, which acts on its
 * track by itself.
 */
#include "companion/ancho/sideinfo.h"

#include "app/idioma.h"
#include "catalogue/catalogo.h"
#include "catalogue/normalizartitulo.h"
#include "companion/navegador/listacompa.h"
#include "player/vistas/menuvdj.h"
#include "tracks/agarradera.h"
#include "tracks/botonpre.h"
#include "tracks/etiqueta.h"
#include "tracks/marcabajada.h"
#include "tracks/origen.h"
#include "tracks/portada.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/soltar.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void secundario(QWidget* w)
{
    // QLabel draws its text with WindowText, so the placeholder colour is copied into that role to
    // dim it.
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::PlaceholderText));
    w->setPalette(pal);
}

QLabel* etiqueta(QWidget* padre, qreal puntos, QFont::Weight peso = QFont::Normal, bool mono = false)
{
    auto* l = new QLabel(padre);
    // Titles, artists and genres come from outside: plain text.
    l->setTextFormat(Qt::PlainText);
    const QFont base = mono ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : padre->font();
    l->setFont(letras::conPuntos(base, puntos, peso));
    return l;
}

} // namespace

namespace versionesPool {

// Builds the search for a track's other versions; a track of any other origin gives nullopt, and
// then no search is made. For "Luna Azul (Extended)" by "Ana, Luis", the title is cut at " (" and
// the artist at the comma: base is the normalized "Luna Azul" and q is "Ana " followed by that
// base.
std::optional<Consulta> consulta(const Tema& principal)
{
    if (principal.origen != Origen::pool && principal.origen != Origen::zenobra)
        return std::nullopt;
    // The space is part of the match, so a title that opens with a parenthesis, such as "(Intro)
    // Luna", is not cut down to nothing.
    const qsizetype parentesis = principal.titulo.indexOf(QStringLiteral(" ("));
    const QString base = normalizarTitulo(parentesis < 0 ? principal.titulo : principal.titulo.left(parentesis));
    const qsizetype coma = principal.artista.indexOf(u',');
    const QString artista = coma < 0 ? principal.artista : principal.artista.left(coma);
    return Consulta{base, artista + u' ' + base};
}

// The selected track comes first even if the search did not return it. Its key is seeded in the
// set, so it is not listed twice: with principal A and results A, B, B the list is A, B. The order
// of the results is kept.
QList<Tema> elegir(const Tema& principal, const QString& base, const QList<Tema>& devueltos)
{
    QList<Tema> r{principal};
    QSet<QString> vistas{principal.clave()};
    for (const Tema& t : devueltos) {
        // base is already normalized by consulta(), so each title must be normalized as well
        // before comparing. Containing it is enough, which leaves room for words that name the
        // version.
        if (t.esKaraoke() || !normalizarTitulo(t.titulo).contains(base))
            continue;
        if (vistas.contains(t.clave()))
            continue;
        vistas.insert(t.clave());
        r << t;
    }
    return r;
}

} // namespace versionesPool

// --- FilaVersion --------------------------------------------------------------------------------

FilaVersion::FilaVersion(const Tema& t, const HaciaVDJ::Modelos& m, ColaVDJ* cola, QWidget* parent)
    : QWidget(parent)
    , m_t(t)
    , m_m(m)
    , m_nombre(etiqueta(this, 13, QFont::DemiBold))
    , m_tempo(etiqueta(this, 11, QFont::Normal, true))
    , m_masCola(new QToolButton(this))
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 2, 0, 2);
    fila->setSpacing(6);
    auto* play = new QToolButton(this);
    play->setAutoRaise(true);
    play->setIcon(iconos::icono("play.fill", colores::pool()));
    connect(play, &QToolButton::clicked, this, &FilaVersion::tocar);
    fila->addWidget(play);

    auto* textos = new QVBoxLayout;
    textos->setSpacing(1);
    m_nombre->setText(t.version.isEmpty() ? t.titulo : t.version);
    // An ignored width hint keeps a long name from widening the row; the label takes whatever room
    // the layout has left.
    m_nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    textos->addWidget(m_nombre);
    auto* linea = new QHBoxLayout;
    linea->setSpacing(4);
    const auto [nombreOrigen, colorOrigen] = origenDe(t);
    linea->addWidget(new Etiqueta(nombreOrigen, colorOrigen, true, this));
    QLabel* tipo = etiqueta(this, 11);
    tipo->setText(t.tipo());
    secundario(tipo);
    linea->addWidget(tipo);
    m_tempo->setText(QString::number(t.bpm));
    // A tempo below 1 counts as unknown and is not shown; the header in mostrarFila() follows the
    // same rule.
    m_tempo->setVisible(t.bpm >= 1);
    secundario(m_tempo);
    linea->addWidget(m_tempo);
    if (m.dl)
        linea->addWidget(new MarcaBajada(t, *m.dl, this));
    linea->addStretch(1);
    textos->addLayout(linea);
    fila->addLayout(textos, 1);

    if (m.pre && m.dl)
        fila->addWidget(new BotonPre(t, 12.5, {}, *m.pre, *m.dl, this));
    m_masCola->setAutoRaise(true);
    m_masCola->setIcon(iconos::icono("text.badge.plus", colores::pool()));
    m_masCola->setToolTip(L("+ Cola de VirtualDJ"));
    // The track is copied into the lambda, but the queue is held as a bare pointer and must
    // outlive the row.
    connect(m_masCola, &QToolButton::clicked, this, [cola, t] {
        if (cola)
            cola->anadir(t);
    });
    // Only while VirtualDJ answers; it takes no room otherwise.
    const auto seguir = [this, p = m.p, cola] { m_masCola->setVisible(p && cola && p->conectado()); };
    // Rows are rebuilt with each list of versions; with this as context, the connection goes away
    // with its row.
    if (m.p)
        connect(m.p, &PuenteVDJ::conectadoChanged, this, seguir);
    // Called once by hand because the signal only tells of changes. Without a bridge or a queue
    // the button stays hidden.
    seguir();
    fila->addWidget(m_masCola);
    if (m.dl)
        fila->addWidget(new AgarraderaSimple(t, 20, *m.dl, false, this));
}

void FilaVersion::tocar()
{
    HaciaVDJ::tocar(m_t, {m_t}, m_m);
}

void FilaVersion::mouseDoubleClickEvent(QMouseEvent*)
{
    tocar();
}

void FilaVersion::contextMenuEvent(QContextMenuEvent* evento)
{
    QMenu menu(this);
    MenuVDJ(m_t, m_m).llenar(menu);
    Gestos::actual().mostrarMenu(menu, evento->globalPos());
}

// --- SideInfo -----------------------------------------------------------------------------------

SideInfo::Modelos SideInfo::Modelos::delPrograma()
{
    return {HaciaVDJ::Modelos::delPrograma(), &ColaVDJ::shared(), buscarEnPool(Catalogo::shared())};
}

SideInfo::Buscar SideInfo::buscarEnPool(Catalogo& catalogo)
{
    Catalogo* c = &catalogo;
    // The function keeps a bare pointer to the catalogue, which must therefore outlive every panel
    // that searches with it.
    return [c](QString q) { return c->temasDePool(std::nullopt, q, kLimite); };
}

// This constructor ties the panel to the shared list's selection and reads it once at the end, for
// a row chosen before the panel existed. The other constructor connects to no list and waits for
// setFila().
SideInfo::SideInfo(QWidget* parent) : SideInfo(Modelos::delPrograma(), parent)
{
    ListaCompa& lc = ListaCompa::shared();
    connect(&lc, &ListaCompa::seleccionChanged, this, [this, &lc] { setFila(lc.seleccion()); });
    setFila(lc.seleccion());
}

SideInfo::SideInfo(const Modelos& m, QWidget* parent) : QWidget(parent), m_m(m)
{
    construir();
    mostrarFila();
}

void SideInfo::construir()
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    m_nada = etiqueta(this, 13);
    m_nada->setText(L("Escoge un tema en la lista para ver sus detalles y versiones."));
    m_nada->setAlignment(Qt::AlignCenter);
    m_nada->setWordWrap(true);
    m_nada->setContentsMargins(16, 16, 16, 16);
    secundario(m_nada);
    capa->addWidget(m_nada, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent: the scroll area takes ownership in setWidget() below, once the
    // content is laid out.
    auto* dentro = new QWidget;
    auto* col = new QVBoxLayout(dentro);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(8);
    m_cabecera = new QWidget(dentro);
    auto* cabecera = new QHBoxLayout(m_cabecera);
    cabecera->setContentsMargins(0, 0, 0, 0);
    cabecera->setSpacing(10);
    m_portada = new Portada(std::nullopt, 64, m_cabecera);
    cabecera->addWidget(m_portada, 0, Qt::AlignTop);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(3);
    m_titulo = etiqueta(m_cabecera, 16, QFont::Bold);
    m_titulo->setWordWrap(true);
    m_artista = etiqueta(m_cabecera, 13);
    secundario(m_artista);
    m_lineaDetalles = new QWidget(m_cabecera);
    auto* detalles = new QHBoxLayout(m_lineaDetalles);
    detalles->setContentsMargins(0, 0, 0, 0);
    detalles->setSpacing(6);
    // A layout of its own holds the place for the origin label, which is replaced with each row;
    // added straight to the line, it would land after the tempo and the genre.
    m_capaOrigen = new QHBoxLayout;
    m_capaOrigen->setContentsMargins(0, 0, 0, 0);
    detalles->addLayout(m_capaOrigen);
    m_detalles = etiqueta(m_lineaDetalles, 12, QFont::Normal, true);
    detalles->addWidget(m_detalles);
    m_genero = etiqueta(m_lineaDetalles, 12);
    secundario(m_genero);
    detalles->addWidget(m_genero);
    detalles->addStretch(1);
    textos->addWidget(m_titulo);
    textos->addWidget(m_artista);
    textos->addWidget(m_lineaDetalles);
    textos->addStretch(1);
    cabecera->addLayout(textos, 1);
    col->addWidget(m_cabecera);
    col->addSpacing(4);
    QLabel* versiones = etiqueta(dentro, 11, QFont::Black);
    versiones->setText(L("VERSIONES"));
    secundario(versiones);
    col->addWidget(versiones);
    m_girando = new Girando(16, dentro);
    col->addWidget(m_girando);
    m_capaFilas = new QVBoxLayout;
    m_capaFilas->setSpacing(0);
    col->addLayout(m_capaFilas);
    m_sinVersiones = etiqueta(dentro, 12.5);
    m_sinVersiones->setText(L("No hay otras versiones en el pool."));
    secundario(m_sinVersiones);
    col->addWidget(m_sinVersiones);
    col->addStretch(1);
    m_scroll->setWidget(dentro);
    capa->addWidget(m_scroll, 1);
}

void SideInfo::setFila(const std::optional<FilaDato>& fila)
{
    // Rows are compared by id. The same row arriving again with fresh data only redraws the
    // header, and its versions or a search under way are left alone. Coming back to a row after an
    // empty selection counts as another row and loads again.
    const bool otra = !fila || !m_fila || fila->id != m_fila->id;
    m_fila = fila;
    mostrarFila();
    if (!fila) {
        // The lookup under way belongs to no row now.
        ++m_vuelta;
        ponerBuscando(false);
        return;
    }
    if (otra)
        cargarVersiones(*fila, ++m_vuelta);
}

void SideInfo::mostrarFila()
{
    m_nada->setVisible(!m_fila);
    m_scroll->setVisible(m_fila.has_value());
    if (!m_fila)
        return;
    const FilaDato& f = *m_fila;
    // The cast holds because construir() puts a Portada here.
    static_cast<Portada*>(m_portada)->setTema(f.tema);
    m_titulo->setText(f.titulo);
    m_artista->setText(f.artista);
    delete m_origen;
    QStringList partes;
    if (f.tema) {
        const Tema& t = *f.tema;
        m_origen = new EtiquetaOrigen(t, m_lineaDetalles);
        m_capaOrigen->addWidget(m_origen);
        if (t.bpm >= 1)
            partes << L("%lld BPM", qint64(t.bpm));
        if (t.tono && !t.tono->isEmpty())
            partes << *t.tono;
        m_genero->setText(t.genero);
        m_genero->setVisible(!t.genero.isEmpty());
    }
    // With 128 BPM and the key "8A" this reads "128 BPM  8A"; a missing value leaves no gap, since
    // only known ones are in the list.
    m_detalles->setText(partes.join(QStringLiteral("  ")));
    // Without a track the whole line is hidden, and with it the genre text left from the row
    // before.
    m_lineaDetalles->setVisible(f.tema.has_value());
}

// The row is taken by value because the coroutine can suspend and go on after setFila() has
// returned, when a reference to its argument could be dangling.
QCoro::Task<> SideInfo::cargarVersiones(FilaDato fila, quint64 vuelta)
{
    // A new row's load: whatever an older lookup was doing, its spinner is not this row's.
    ponerBuscando(false);
    // Versions that come with the row are shown as they are, with no search and no filtering.
    if (!fila.versiones.isEmpty()) {
        ponerVersiones(fila.versiones);
        co_return;
    }
    // The track itself is listed at once, so there is something to use while the search runs and
    // also when no search can be made.
    ponerVersiones(fila.tema ? QList<Tema>{*fila.tema} : QList<Tema>{});
    if (!fila.tema || !m_m.buscar)
        co_return;
    const std::optional<versionesPool::Consulta> c = versionesPool::consulta(*fila.tema);
    if (!c)
        co_return;
    ponerBuscando(true);
    QPointer<SideInfo> yo(this);
    const QList<Tema> devueltos = co_await m_m.buscar(c->q);
    // The panel may have been destroyed during the wait, so yo is tested before any member is
    // read. If row A was load 4 and row B has since begun load 5, A's answer finds 4 against 5 and
    // is dropped; it leaves the spinner alone too, as that now belongs to B.
    if (!yo || vuelta != m_vuelta)
        co_return;
    ponerVersiones(versionesPool::elegir(*fila.tema, c->base, devueltos));
    ponerBuscando(false);
}

void SideInfo::ponerVersiones(const QList<Tema>& v)
{
    m_versiones = v;
    for (QWidget* f : std::as_const(m_filas))
        soltarWidget(f);
    m_filas.clear();
    for (const Tema& t : v) {
        auto* f = new FilaVersion(t, m_m.vdj, m_m.cola, m_scroll->widget());
        m_capaFilas->addWidget(f);
        m_filas << f;
    }
    // With a row loaded, this text appears only when the row has neither versions nor a track,
    // since otherwise at least the track itself is listed.
    m_sinVersiones->setVisible(!m_buscando && m_versiones.isEmpty());
}

void SideInfo::ponerBuscando(bool v)
{
    m_buscando = v;
    m_girando->setVisible(v);
    // The same rule as in ponerVersiones(), repeated because either the list or the search state
    // may be the last to change.
    m_sinVersiones->setVisible(!m_buscando && m_versiones.isEmpty());
}
