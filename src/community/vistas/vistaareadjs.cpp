/*
 * Shows the DJ area in one scrolling column: header, news from followed DJs, shelves of highlights
 * and a directory with filters. The data lives in AreaDJs, while the screen keeps the chosen
 * filters and sends them with its requests. Answers come back as the model's signals, which run
 * the pintar methods for the parts concerned; these read the model afresh each time. Those methods
 * use the layouts, the boxes and widget() without testing them, so the constructor creates all of
 * these before it paints for the first time.
 */
#include "community/vistas/vistaareadjs.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "community/areadjs.h"
#include "community/idiomadjs.h"
#include "community/vistas/rejilladjs.h"
#include "community/vistas/tarjetasdjs.h"
#include "home/vistas/estante.h"
#include "platform/escritorio.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/soltar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Takes the parent's font at another size and weight. Plain text is forced so that no text is read
// as markup.
QLabel* textoArea(const QString& texto, qreal puntos, QFont::Weight peso, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setFont(letras::conPuntos(padre->font(), puntos, peso));
    return l;
}

// Empties a layout but keeps the layout itself for the next painting. takeAt hands over the item,
// which has to be deleted here, and the next one moves to index 0.
void vaciar(QLayout* capa)
{
    while (QLayoutItem* item = capa->takeAt(0)) {
        // Out of the screen at once; a card's own click may be what emptied it, so it ends later.
        soltarWidget(item->widget());
        // Deleting a layout does not delete the widgets placed in it, so nested ones are emptied
        // first; otherwise their widgets would stay on the screen.
        if (QLayout* hija = item->layout())
            vaciar(hija);
        delete item;
    }
}

// The index of the choice whose value is `valor`; -1 when none.
int indiceDe(const QComboBox* c, const QString& valor)
{
    for (int i = 0; i < c->count(); ++i) {
        if (c->itemData(i).toString() == valor)
            return i;
    }
    return -1;
}

// The pointer leads into the list passed in, so it is good only while that list lives unchanged.
// Null when no country has that code.
const PaisDJ* paisDe(const QList<PaisDJ>& paises, const QString& iso)
{
    for (const PaisDJ& p : paises) {
        if (p.iso == iso)
            return &p;
    }
    return nullptr;
}

} // namespace

VistaAreaDJs::VistaAreaDJs(QWidget* parent) : VistaAreaDJs(AreaDJs::shared(), Navegacion::shared(), parent) {}

// Creates the fixed parts once and leaves three empty layouts, for news, shelves and grid, that
// the pintar methods fill again and again. The signals are connected before the first painting,
// which shows what the model already holds; the requests wait for showEvent.
VistaAreaDJs::VistaAreaDJs(AreaDJs& a, Navegacion& nav, QWidget* parent) : QScrollArea(parent), m_a(a), m_nav(nav)
{
    setObjectName(QStringLiteral("vistaAreaDJs"));
    setFrameShape(QFrame::NoFrame);
    // Lets the content take the width of the view, so wrapped texts and the grid adapt to it
    // instead of scrolling sideways.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so the width left for the content does not change when the lists grow past the
    // height of the view and the grid keeps its columns.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Has no parent yet; setWidget at the end takes ownership of it.
    auto* contenido = new QWidget;
    auto* columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 24, 0, 30);
    columna->setSpacing(26);

    // Header.
    auto* cabecera = new QVBoxLayout;
    cabecera->setContentsMargins(28, 0, 28, 0);
    cabecera->setSpacing(6);
    QLabel* antetitulo = textoArea(L("ÁREA DE DJs"), 11, QFont::ExtraBold, contenido);
    QFont f = antetitulo->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    antetitulo->setFont(f);
    QPalette pp = antetitulo->palette();
    pp.setColor(QPalette::WindowText, colores::pool());
    antetitulo->setPalette(pp);
    cabecera->addWidget(antetitulo);
    cabecera->addWidget(textoArea(L("DJs y sus playlists"), 30, QFont::Black, contenido));
    QLabel* explica = textoArea(L("Playlists que los DJs comparten en su orden. Sigue a tus DJs, guarda una copia o sigue la "
                                  "playlist tal cual la armó su DJ."),
                                13, QFont::Normal, contenido);
    explica->setWordWrap(true);
    explica->setForegroundRole(QPalette::PlaceholderText);
    cabecera->addWidget(explica);
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(0, 6, 0, 0);
    botones->setSpacing(12);
    // Made without text, as the words depend on whether the profile is active; pintarCabecera sets
    // them.
    m_miPerfil = new QPushButton(iconos::icono("person.crop.circle", colores::pool()), QString(), contenido);
    m_miPerfil->setObjectName(QStringLiteral("miPerfil"));
    QPalette pb = m_miPerfil->palette();
    pb.setColor(QPalette::ButtonText, colores::pool());
    m_miPerfil->setPalette(pb);
    connect(m_miPerfil, &QPushButton::clicked, this, [this] { m_nav.setPerfilDJ(true); });
    botones->addWidget(m_miPerfil);
    m_web = new QPushButton(L("Ver mi perfil en la web"), contenido);
    m_web->setObjectName(QStringLiteral("miWeb"));
    m_web->setFlat(true);
    m_web->setCursor(Qt::PointingHandCursor);
    // Reads the address at the moment of the click, so it uses the profile the model holds then.
    connect(m_web, &QPushButton::clicked, this,
            [this] { plataforma::abrirDireccion(QUrl(djs::texto(m_a.perfil(), QLatin1String("url")))); });
    botones->addWidget(m_web);
    botones->addStretch(1);
    cabecera->addLayout(botones);
    columna->addLayout(cabecera);

    m_noticias = new QVBoxLayout;
    m_noticias->setContentsMargins(0, 0, 0, 0);
    columna->addLayout(m_noticias);
    m_estantes = new QVBoxLayout;
    m_estantes->setContentsMargins(0, 0, 0, 0);
    m_estantes->setSpacing(26);
    columna->addLayout(m_estantes);

    // The directory.
    auto* directorio = new QVBoxLayout;
    directorio->setSpacing(10);
    auto* titulo = new QVBoxLayout;
    titulo->setContentsMargins(28, 0, 28, 0);
    titulo->setSpacing(4);
    titulo->addWidget(textoArea(L("Todos los DJs"), 21, QFont::ExtraBold, contenido));
    QLabel* linea = textoArea(L("Los DJs con su perfil público activo y al menos una playlist compartida. Toca uno para ver "
                                "su curaduría."),
                              12.5, QFont::Normal, contenido);
    linea->setWordWrap(true);
    linea->setForegroundRole(QPalette::PlaceholderText);
    titulo->addWidget(linea);
    directorio->addLayout(titulo);

    auto* filtros = new QHBoxLayout;
    filtros->setContentsMargins(28, 4, 28, 4);
    filtros->setSpacing(10);
    m_q = new QLineEdit(contenido);
    m_q->setObjectName(QStringLiteral("q"));
    m_q->setPlaceholderText(L("Nombre del DJ"));
    m_q->addAction(iconos::icono("magnifyingglass", colores::secundario(this)), QLineEdit::LeadingPosition);
    m_q->setMaximumWidth(220);
    // Typing alone sends nothing; the name is searched on Enter. A change in one of the boxes also
    // sends whatever text is there.
    connect(m_q, &QLineEdit::returnPressed, this, &VistaAreaDJs::buscar);
    filtros->addWidget(m_q);
    m_generos = new QComboBox(contenido);
    m_generos->setObjectName(QStringLiteral("generos"));
    m_generos->setToolTip(L("Género"));
    m_generos->setFixedWidth(210);
    // The `activated` signal comes only from the member's choice, not from setCurrentIndex, so
    // filling the box in pintarFiltros does not start a request.
    connect(m_generos, &QComboBox::activated, this,
            [this](int i) { setGenero(m_generos->itemData(i).toString()); });
    filtros->addWidget(m_generos);
    m_paises = new QComboBox(contenido);
    m_paises->setObjectName(QStringLiteral("paises"));
    m_paises->setToolTip(L("País"));
    m_paises->setFixedWidth(200);
    connect(m_paises, &QComboBox::activated, this, [this](int i) { setPais(m_paises->itemData(i).toString()); });
    filtros->addWidget(m_paises);
    m_regiones = new QComboBox(contenido);
    m_regiones->setObjectName(QStringLiteral("regiones"));
    m_regiones->setToolTip(L("Región"));
    m_regiones->setFixedWidth(190);
    connect(m_regiones, &QComboBox::activated, this,
            [this](int i) { setRegion(m_regiones->itemData(i).toString()); });
    filtros->addWidget(m_regiones);
    m_cargando = new QProgressBar(contenido);
    m_cargando->setObjectName(QStringLiteral("cargando"));
    // An equal minimum and maximum of 0 makes a QProgressBar show movement without a percentage.
    m_cargando->setRange(0, 0);
    m_cargando->setTextVisible(false);
    m_cargando->setFixedSize(60, 8);
    filtros->addWidget(m_cargando);
    filtros->addStretch(1);
    directorio->addLayout(filtros);

    m_rejilla = new QVBoxLayout;
    m_rejilla->setContentsMargins(0, 0, 0, 0);
    directorio->addLayout(m_rejilla);
    m_vacio = textoArea(QString(), 12.5, QFont::Normal, contenido);
    m_vacio->setObjectName(QStringLiteral("vacio"));
    m_vacio->setWordWrap(true);
    m_vacio->setForegroundRole(QPalette::PlaceholderText);
    m_vacio->setContentsMargins(28, 0, 28, 0);
    directorio->addWidget(m_vacio);
    columna->addLayout(directorio);
    columna->addStretch(1);
    setWidget(contenido);

    connect(&m_a, &AreaDJs::yoChanged, this, &VistaAreaDJs::pintarCabecera);
    connect(&m_a, &AreaDJs::feedChanged, this, &VistaAreaDJs::pintarNoticias);
    // The news part is painted again too: its hint to follow somebody depends on whether the
    // directory has DJs.
    connect(&m_a, &AreaDJs::directorioChanged, this, [this] {
        pintarFiltros();
        pintarNoticias();
        pintarDirectorio();
    });
    connect(&m_a, &AreaDJs::cargandoChanged, this, &VistaAreaDJs::pintarCargando);
    // What the model already holds shows at once; the fresh lists replace it when they come.
    pintarCabecera();
    pintarFiltros();
    pintarNoticias();
    pintarDirectorio();
}

// Gives the text as typed, blanks included; recortar is applied by those who need it.
QString VistaAreaDJs::q() const
{
    return m_q->text();
}

// Used both for the search and for the test of whether a name filter is set, so a text of blanks
// alone counts as none in both.
QString VistaAreaDJs::recortar(const QString& texto)
{
    return sinBlancos(texto);
}

// Loads each time the program shows the screen. Spontaneous events come from the window system,
// such as a minimised window being restored, and do not load again.
void VistaAreaDJs::showEvent(QShowEvent* evento)
{
    QScrollArea::showEvent(evento);
    if (!evento->spontaneous())
        cargar();
}

QCoro::Task<> VistaAreaDJs::cargar()
{
    // The three at once; each fills its own part as its answer comes.
    QCoro::Task<bool> yo = m_a.cargarYo();
    // A QCoro task starts when it is called, so the three requests are under way before the first
    // co_await. Waiting for them one after another only holds the coroutine until the last is
    // done. No member of the screen is used after the first wait.
    QCoro::Task<> feed = m_a.cargarFeed();
    QCoro::Task<> directorio = m_a.descubrir(m_genero, m_pais, m_region, q());
    co_await yo;
    co_await feed;
    co_await directorio;
}

// Sends the filters as they stand now. The task is not waited for: the result is painted when the
// model gives its signal.
void VistaAreaDJs::recargar()
{
    m_a.descubrir(m_genero, m_pais, m_region, recortar(q()));
}

// Choosing the same genre again sends nothing. After a change the boxes are filled again, so they
// show the choice also when it was not made in them.
void VistaAreaDJs::setGenero(const QString& genero)
{
    if (genero == m_genero)
        return;
    m_genero = genero;
    recargar();
    pintarFiltros();
}

void VistaAreaDJs::setPais(const QString& pais)
{
    if (pais == m_pais)
        return;
    m_pais = pais;
    if (!m_region.isEmpty()) {
        // Regions are listed under their country, so a code chosen for the former one means
        // nothing for the new one.
        m_region.clear();
        recargar();
    }
    recargar();
    pintarFiltros();
}

// The country is left as it is, since the regions offered are those of the country chosen.
void VistaAreaDJs::setRegion(const QString& region)
{
    if (region == m_region)
        return;
    m_region = region;
    recargar();
    pintarFiltros();
}

void VistaAreaDJs::buscar()
{
    recargar();
}

// The button for the member's own profile is there in both states and only changes its words. The
// one for the web needs an active profile with an address that can be opened.
void VistaAreaDJs::pintarCabecera()
{
    const bool activo = m_a.perfilActivo();
    m_miPerfil->setText(activo ? L("Mi perfil de DJ") : L("Activar mi perfil de DJ"));
    m_web->setVisible(activo && direccionValida(djs::texto(m_a.perfil(), QLatin1String("url"))));
}

// Ends in one of three ways: a shelf when there are nights or playlists, a hint when the member
// follows nobody but there are DJs to follow, or nothing. Without spacing or margins of its own,
// the empty layout draws nothing.
void VistaAreaDJs::pintarNoticias()
{
    vaciar(m_noticias);
    QWidget* dueno = widget();
    if (!m_a.feedPls().isEmpty() || !m_a.feedNoches().isEmpty()) {
        auto* contenido = new QWidget;
        auto* capa = new QVBoxLayout(contenido);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(10);
        // Nights and playlists are tested apart, as the shelf is also made when only one of the
        // two has entries.
        if (!m_a.feedNoches().isEmpty()) {
            auto* noches = new QVBoxLayout;
            noches->setContentsMargins(30, 0, 30, 0);
            noches->setSpacing(2);
            // Shows at most the first six nights, in the model's order. They mix several DJs, so
            // each row is asked to name its own.
            for (const NocheDJ& n : m_a.feedNoches().mid(0, 6))
                noches->addWidget(new FilaNoche(n, true), 0, Qt::AlignLeft);
            capa->addLayout(noches);
        }
        if (!m_a.feedPls().isEmpty())
            capa->addWidget(filaPls(m_a.feedPls()));
        auto* estante = new Estante(L("De los DJs que sigues"), L("lo nuevo y lo actualizado de los últimos 30 días"),
                                    contenido, dueno);
        estante->setObjectName(QStringLiteral("noticias"));
        m_noticias->addWidget(estante);
    } else if (m_a.sigo() == 0 && !m_a.djs().isEmpty()) {
        QLabel* pista = textoArea(L("Sigue a algún DJ y aquí te sale lo nuevo que comparta y dónde toca esta semana."), 12.5,
                                  QFont::Normal, dueno);
        pista->setObjectName(QStringLiteral("pistaSeguir"));
        pista->setWordWrap(true);
        pista->setForegroundRole(QPalette::PlaceholderText);
        pista->setContentsMargins(30, 0, 30, 0);
        m_noticias->addWidget(pista);
    }
}

// The lambda can be called after this method has returned, so it holds its own copy of the list:
// index i keeps meaning the same DJ even if the model has replaced its list. The area and
// navigation go as pointers and have to outlive the row.
QWidget* VistaAreaDJs::filaDJs(const QList<DJMini>& lista)
{
    AreaDJs* a = &m_a;
    Navegacion* nav = &m_nav;
    return filaDesplazable(new FilaPerezosa(lista.size(), 14, QMargins(28, 0, 28, 0), [lista, a, nav](qsizetype i) {
        return new TarjetaDJMini(lista.at(i), std::nullopt, *a, *nav);
    }));
}

// Works like filaDJs, with the list copied for the same reason; these cards need only the
// navigation.
QWidget* VistaAreaDJs::filaPls(const QList<PlaylistDJ>& lista)
{
    Navegacion* nav = &m_nav;
    return filaDesplazable(new FilaPerezosa(lista.size(), 18, QMargins(28, 4, 28, 4), [lista, nav](qsizetype i) {
        return new TarjetaPlaylistDJ(lista.at(i), *nav);
    }));
}

// Rebuilds shelves and grid from nothing at each change of the directory, so cards are never
// updated in place. A list without entries gets no shelf, not an empty one.
void VistaAreaDJs::pintarDirectorio()
{
    vaciar(m_estantes);
    QWidget* dueno = widget();
    // Captures by reference, which is fine as it is only called inside this method.
    const auto estante = [&](const char* nombre, const QString& titulo, const std::optional<QString>& sub, QWidget* fila) {
        auto* e = new Estante(titulo, sub, fila, dueno);
        e->setObjectName(QString::fromLatin1(nombre));
        m_estantes->addWidget(e);
    };
    if (!m_a.destacados().isEmpty())
        estante("destacados", L("Destacados"), std::nullopt, filaDJs(m_a.destacados()));
    if (!m_a.curadores().isEmpty())
        estante("curadores", L("Curadores de la semana"), L("los DJs cuyas playlists más se guardaron y siguieron"),
                filaDJs(m_a.curadores()));
    // The title follows what the model says the list is: "semana" gives the playlists of the week,
    // any other value the recent ones.
    if (!m_a.plsSemana().isEmpty())
        estante("plsSemana", m_a.plsTipo() == u"semana" ? L("Playlists de la semana") : L("Playlists recientes"),
                std::nullopt, filaPls(m_a.plsSemana()));

    vaciar(m_rejilla);
    // The copy serves both the size and the lambda, so the count given to the grid and the indexes
    // it asks for belong to the same list.
    const QList<DJMini> lista = m_a.djs();
    if (!lista.isEmpty()) {
        AreaDJs* a = &m_a;
        Navegacion* nav = &m_nav;
        // Builds a card only to ask its height; it is gone at the end of the line. One is enough
        // because a card without a place keeps a blank line, so all are as tall. The list must not
        // be empty, as first() needs an entry.
        const int alto = TarjetaDJMini(lista.first(), std::nullopt, m_a, m_nav).sizeHint().height();
        auto* rejilla = new RejillaDJs(lista.size(), TarjetaDJMini::kAncho, 170, alto, 14, QMargins(28, 0, 28, 0),
                                       [lista, a, nav](qsizetype i) -> QWidget* {
                                           return new TarjetaDJMini(lista.at(i), std::nullopt, *a, *nav);
                                       },
                                       dueno);
        rejilla->setObjectName(QStringLiteral("rejilla"));
        // With no DJs no grid is made, and the empty message takes its place.
        m_rejilla->addWidget(rejilla);
    }
    // The message also depends on the list just painted, so it is worked out again here and not
    // only when loading starts or ends.
    pintarCargando();
}

// Sets the progress bar and the message for an empty directory. The text is chosen even while the
// label is hidden, so it is right when it appears.
void VistaAreaDJs::pintarCargando()
{
    const bool cargando = m_a.cargando();
    m_cargando->setVisible(cargando);
    // The region is not tested because its box is shown only while a country is chosen. The name
    // is read from the box as it stands, so it counts before Enter is pressed.
    const bool sinFiltros = m_genero.isEmpty() && m_pais.isEmpty() && recortar(q()).isEmpty();
    // A directory that did not answer is not an empty one.
    if (m_a.directorioFallo())
        m_vacio->setText(L("No pude cargar el directorio de DJs. Revisa tu conexión y vuelve a abrir esta sección."));
    else
        m_vacio->setText(sinFiltros ? L("Todavía ningún DJ comparte playlists. Activa tu perfil de DJ y comparte una de "
                                        "Mis playlists para salir aquí.")
                                    : L("No hay DJs con esos filtros todavía."));
    // Hidden while loading, so "no DJs" is not said before the answer. A failure that leaves
    // earlier DJs in the model shows no message either.
    m_vacio->setVisible(m_a.djs().isEmpty() && !cargando);
}

// Fills the three boxes again from the model and puts each choice back by its key, not by its
// position, since the new lists can have another order or length.
void VistaAreaDJs::pintarFiltros()
{
    {
        // Clearing and adding items moves the current index. The signals stay blocked until the
        // end of this block, so these passing states are not announced.
        const QSignalBlocker quieto(m_generos);
        m_generos->clear();
        // The first entry has an empty key, the value the filter has when nothing is chosen, so
        // indiceDe finds it at index 0.
        m_generos->addItem(L("Todos los géneros"), QString());
        for (const GeneroDJ& g : m_a.generos())
            m_generos->addItem(g.nombre + QStringLiteral(" (") + QString::number(g.n) + u')', g.clave);
        // A choice the new answer no longer lists stays chosen, by its key.
        if (indiceDe(m_generos, m_genero) < 0)
            m_generos->addItem(m_genero, m_genero);
        // The index is never -1 here, as a key that was not found has just been added.
        m_generos->setCurrentIndex(indiceDe(m_generos, m_genero));
    }
    {
        const QSignalBlocker quieto(m_paises);
        m_paises->clear();
        m_paises->addItem(L("Todos los países"), QString());
        for (const PaisDJ& p : m_a.paises())
            m_paises->addItem(nombrePais(p.iso) + QStringLiteral(" (") + QString::number(p.n) + u')', p.iso);
        // Keeps a country that the answer left out. It is added without a number, as there is no
        // count for it.
        if (indiceDe(m_paises, m_pais) < 0)
            m_paises->addItem(nombrePais(m_pais), m_pais);
        m_paises->setCurrentIndex(indiceDe(m_paises, m_pais));
    }
    {
        const QSignalBlocker quieto(m_regiones);
        m_regiones->clear();
        // Regions come from the entry of the chosen country. Without a choice, or if the answer
        // does not list that country, the pointer is null and the box stays empty.
        const PaisDJ* p = m_pais.isEmpty() ? nullptr : paisDe(m_a.paises(), m_pais);
        const bool hay = p && !p->regiones.isEmpty();
        if (hay) {
            m_regiones->addItem(L("Todas"), QString());
            for (const RegionDJ& r : p->regiones)
                m_regiones->addItem(r.nombre, r.codigo);
            // As with the genres, the chosen region stays even if it is not listed; its code
            // serves as the text because no name is known for it.
            if (indiceDe(m_regiones, m_region) < 0)
                m_regiones->addItem(m_region, m_region);
            m_regiones->setCurrentIndex(indiceDe(m_regiones, m_region));
        }
        // Hides the box when the country has no regions to choose from, instead of offering
        // "Todas" alone.
        m_regiones->setVisible(hay);
    }
}
