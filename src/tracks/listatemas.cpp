/*
 * Shows a list of tracks under a header, with a spinner or an empty-state panel over the rows. The
 * content lives in m_campos; its setters pass tracks to the model and lay out the header and
 * overlays again. The model indexes rows by track key and has a worker look at the library files,
 * so painting reads stored answers. The delegate paints each row from a short-lived FilaTema, and
 * the mouse handlers build the same kind of row to hit-test it and run its actions. Signals from
 * the models repaint either the rows of one key or the whole viewport.
 */
#include "listatemas.h"

#include "asa.h"
#include "base/enfondo.h"
#include "portada.h"
#include "vistapreviaarrastre.h"

#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "player/preescucha.h"
#include "platform/volumenes.h"
#include "player/reproductor.h"
#include "ui/avatar.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/letras.h"
#include "ui/textoplano.h"
#include "vdj/library/mivirtualdj.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

constexpr int kSangria = 12;  // the header's texts start where the rows' covers do
constexpr int kUmbralAsa = Asa::kUmbral;
// Twenty steps a second; with one turn a second, each step moves the arc about 18 degrees.
constexpr auto kPasoGiro = std::chrono::milliseconds(50);

// The platform's indeterminate progress indicator, as a turning arc.
class Girador : public QWidget
{
public:
    explicit Girador(QWidget* parent) : QWidget(parent)
    {
        // The spinner lies over the rows, so the mouse has to reach what is under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(32, 32);
    }
    void setGiro(qreal giro)
    {
        m_giro = giro;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette().color(QPalette::PlaceholderText), 3);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise; the minus sign makes the
        // arc turn clockwise. A turn of 0.25 gives 90 degrees and a start of -1440, and the
        // 270-degree span leaves a quarter open.
        const int angulo = static_cast<int>(m_giro * 360) % 360;
        p.drawArc(QRectF(rect()).adjusted(3, 3, -3, -3), -angulo * 16, 270 * 16);
    }

private:
    qreal m_giro = 0;
};

// Maps a download key to its track's key: "abc#mp3" gives "abc", and a key without the suffix
// comes back as it is. Both kinds of download thus find the same rows.
QString sinSufijoMP3(const QString& clave)
{
    static const QString mp3 = QStringLiteral("#mp3");
    return clave.endsWith(mp3) ? clave.chopped(mp3.size()) : clave;
}

} // namespace

// --- ModeloTemas ---------------------------------------------------------------------------------

ModeloTemas::ModeloTemas(QObject* parent) : QAbstractListModel(parent) {}

// Replaces the tracks and rebuilds the index from key to rows. A key holds a list of rows because
// the same track may appear more than once, and each of its rows must be repainted. Earlier file
// answers stay in use until the new look ends.
void ModeloTemas::setTemas(const QList<Tema>& temas)
{
    beginResetModel();
    m_temas = temas;
    m_filas.clear();
    for (int i = 0; i < m_temas.size(); ++i)
        m_filas[m_temas.at(i).clave()].append(i);
    endResetModel();
    revisarArchivos();
}

std::optional<ArchivoVDJ> ModeloTemas::archivo(int fila) const
{
    if (fila < 0 || fila >= m_temas.size() || m_temas.at(fila).origen != Origen::vdj)
        return std::nullopt;
    // A path not looked at yet gives a default ArchivoVDJ, present and mounted, so a row starts
    // out as available and changes only if the disk says otherwise.
    return m_archivos.value(m_temas.at(fila).id);
}

// Starts a look at the files of the library tracks on a worker and returns at once;
// aplicarArchivos() takes the answer later on the model's thread. It can be called again while a
// look is still running.
void ModeloTemas::revisarArchivos()
{
    QStringList rutas;
    for (const Tema& t : std::as_const(m_temas))
        if (t.origen == Origen::vdj)
            rutas << t.id;
    // Counted even when there is nothing to look at, so that an older look still running is
    // dropped. If look 3 ends after look 4 began, 3 no longer matches m_mirada and its answer is
    // ignored.
    const quint64 mirada = ++m_mirada;
    if (rutas.isEmpty()) {
        m_archivos.clear();
        return;
    }
    // A track listed twice needs its file looked at only once.
    rutas.removeDuplicates();
    // A share that does not answer holds up a worker, never the window. The answer comes through a
    // watcher the model owns: a list closed meanwhile takes it down with it, and nothing is handed
    // to a model that is gone.
    auto* vigia = new QFutureWatcher<QHash<QString, ArchivoVDJ>>(this);
    // Connected before setFuture(), so a look that ends very quickly is not missed. The watcher
    // deletes itself whether or not its answer was used.
    connect(vigia, &QFutureWatcherBase::finished, this, [this, vigia, mirada] {
        if (mirada == m_mirada)
            aplicarArchivos(vigia->result());
        vigia->deleteLater();
    });
    // The worker gets its own copy of the paths and touches no member of the model, which belongs
    // to the window thread.
    vigia->setFuture(QtConcurrent::run(&enFondo(), [rutas] {
        QHash<QString, ArchivoVDJ> vistos;
        vistos.reserve(rutas.size());
        for (const QString& ruta : rutas)
            vistos.insert(ruta, ArchivoVDJ::mirar(ruta));
        return vistos;
    }));
}

// Stores a finished look and repaints only the rows whose answer changed. A path seen for the
// first time is compared with the default answer, so a file that is present and mounted causes no
// repaint.
void ModeloTemas::aplicarArchivos(const QHash<QString, ArchivoVDJ>& vistos)
{
    QSet<QString> cambian;
    for (auto it = vistos.cbegin(); it != vistos.cend(); ++it)
        if (m_archivos.value(it.key()) != it.value())
            cambian.insert(it.key());
    // Replaced before the signals go out, because a view answering dataChanged reads archivo()
    // again. Paths no longer in the list drop out here too.
    m_archivos = vistos;
    for (int i = 0; i < m_temas.size() && !cambian.isEmpty(); ++i) {
        const Tema& t = m_temas.at(i);
        if (t.origen == Origen::vdj && cambian.contains(t.id))
            Q_EMIT dataChanged(index(i), index(i));
    }
    // Sent after every answer applied, even when no row changed. An empty set of paths never gets
    // this far.
    Q_EMIT archivosMirados();
}

int ModeloTemas::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_temas.size());
}

QVariant ModeloTemas::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_temas.size())
        return {};
    const Tema& t = m_temas.at(index.row());
    switch (role) {
    case kRolTema:
        return QVariant::fromValue(t);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // With artist "A" and title "B" the text is "A - B"; without an artist it is the title
        // alone, with no stray dash.
        return t.artista.isEmpty() ? t.titulo : t.artista + QStringLiteral(" - ") + t.titulo;
    default:
        return {};
    }
}

// --- DelegadoTemas -------------------------------------------------------------------------------

DelegadoTemas::DelegadoTemas(const ModelosFila& modelos, QObject* parent) : QStyledItemDelegate(parent), m_modelos(modelos)
{
}

// Only notes the part under the pointer; paint() reads it the next time the row is drawn.
void DelegadoTemas::setEncima(const QModelIndex& index, FilaTema::Zona zona)
{
    m_encima = index;
    m_zonaEncima = zona;
}

void DelegadoTemas::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const
{
    const Tema t = index.data(ModeloTemas::kRolTema).value<Tema>();
    // The optional hook runs at each painting of a row, so it hears of tracks as they come into
    // sight and may hear of the same one many times.
    if (alPintar)
        alPintar(t);
    FilaTema::Pintura como;
    como.paleta = opcion.palette;
    como.base = opcion.font;
    como.escala = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    como.giro = m_giro;
    // Only the row under the pointer gets a highlighted part.
    como.encima = index == m_encima ? m_zonaEncima : FilaTema::Zona::nada;
    // The list passes itself when it needs the row's list; painting does not. A library track's
    // file is what the list last saw, never asked of the disk here.
    const auto* modelo = qobject_cast<const ModeloTemas*>(index.model());
    const std::optional<ArchivoVDJ> archivo = modelo ? modelo->archivo(index.row()) : std::nullopt;
    FilaTema(t, {}, m_modelos, archivo).pintar(*p, rectPintado(opcion.rect, opcion.widget), como);
}

QSize DelegadoTemas::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex&) const
{
    // Before the view has a width, 600 stands in for it. The height depends on the font alone, as
    // the list's uniform row sizes require.
    return {opcion.rect.width() > 0 ? opcion.rect.width() : 600, FilaTema::alto(opcion.font)};
}

// --- ListaTemas ----------------------------------------------------------------------------------

ListaTemas::ListaTemas(Campos campos, QWidget* parent, const ModelosFila& modelos)
    : ListaFilas(parent), m_modelos(modelos), m_modelo(new ModeloTemas(this)), m_delegado(new DelegadoTemas(modelos, this)),
      m_giro(new QTimer(this))
{
    setModel(m_modelo);
    setItemDelegate(m_delegado);
    // The view's own dragging stays off because mouseMoveEvent() starts the drags, with different
    // rules for the row and for its handles.
    setDragEnabled(false);

    // Header: the author line, the title, the subtitle.
    m_encabezado = new QWidget(this);
    // The header continues the rows' background.
    m_encabezado->setBackgroundRole(QPalette::Base);
    m_encabezado->setAutoFillBackground(true);
    auto* columna = new QVBoxLayout(m_encabezado);
    columna->setContentsMargins(kSangria, 10, kSangria, 6);
    columna->setSpacing(2);
    m_lineaAutor = new QWidget(m_encabezado);
    auto* linea = new QHBoxLayout(m_lineaAutor);
    linea->setContentsMargins(0, 0, 0, 4);
    linea->setSpacing(7);
    m_avatar = new Avatar(std::nullopt, 26, QString(), m_lineaAutor);
    m_autor = new QLabel(m_lineaAutor);
    m_autor->setFont(letras::conPuntos(font(), 12.5, QFont::DemiBold));
    QPalette pa = m_autor->palette();
    pa.setColor(QPalette::WindowText, colores::pool());
    m_autor->setPalette(pa);
    linea->addWidget(m_avatar);
    linea->addWidget(m_autor);
    linea->addStretch();
    m_titulo = new QLabel(m_encabezado);
    m_titulo->setFont(letras::conPuntos(font(), 22, QFont::ExtraBold));
    m_subtitulo = new QLabel(m_encabezado);
    m_subtitulo->setFont(letras::conPuntos(font(), 12, QFont::Normal));
    // Titles, names and empty-state texts come from the service and the member's own lists.
    for (QLabel* l : {m_autor, m_titulo, m_subtitulo})
        textoPlano::etiqueta(l);
    m_subtitulo->setForegroundRole(QPalette::PlaceholderText);
    QPalette ps = m_subtitulo->palette();
    ps.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    m_subtitulo->setPalette(ps);
    columna->addWidget(m_lineaAutor);
    columna->addWidget(m_titulo);
    columna->addWidget(m_subtitulo);

    // Over the rows: the spinner, or the empty state.
    m_spinner = new Girador(this);
    // Both overlays are children of the list, not of its viewport, so they stay put while the rows
    // scroll.
    m_vacio = new QWidget(this);
    auto* vacio = new QVBoxLayout(m_vacio);
    vacio->setSpacing(12);
    vacio->setContentsMargins(0, 0, 0, 0);
    m_textoVacio = new QLabel(m_vacio);
    m_textoVacio->setWordWrap(true);
    textoPlano::etiqueta(m_textoVacio);
    m_textoVacio->setAlignment(Qt::AlignCenter);
    QPalette pv = m_textoVacio->palette();
    pv.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    m_textoVacio->setPalette(pv);
    m_botonVacio = new QPushButton(m_vacio);
    m_botonVacio->setCursor(Qt::PointingHandCursor);
    m_botonVacio->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: 1px solid %1; "
                                               "border-radius: 6px; padding: 5px 14px; font-weight: 600; }"
                                               "QPushButton:pressed { background: %2; }")
                                    .arg(colores::pool().name(), colores::pool().darker(120).name()));
    vacio->addWidget(m_textoVacio);
    vacio->addWidget(m_botonVacio, 0, Qt::AlignHCenter);
    // The action is looked up at the click, so setAccionVacia() can replace it without connecting
    // the button again.
    connect(m_botonVacio, &QPushButton::clicked, this, [this] {
        if (m_campos.accionVacia && m_campos.accionVacia->accion)
            m_campos.accionVacia->accion();
    });

    connect(m_giro, &QTimer::timeout, this, &ListaTemas::repintarGiros);
    m_giro->setInterval(kPasoGiro);

    // The models go first: this fills m_enCurso, which setCampos() reads through actualizarGiro()
    // to decide whether the timer runs. setCampos() also needs every widget built above.
    conectarModelos();
    setCampos(std::move(campos));
}

ListaTemas::~ListaTemas() = default;

// Ties each model to the repaint it calls for; a null model is skipped. Most changes repaint the
// viewport, which only costs the rows in sight, while download progress is narrowed to one track
// because it comes often.
void ListaTemas::conectarModelos()
{
    QWidget* vp = viewport();
    const auto todo = [vp] { vp->update(); };
    if (m_modelos.rep) {
        connect(m_modelos.rep, &Reproductor::actualChanged, vp, todo);
        connect(m_modelos.rep, &Reproductor::sonandoChanged, vp, todo);
    }
    if (m_modelos.sel)
        connect(m_modelos.sel, &Seleccion::temaChanged, vp, todo);
    if (m_modelos.pre) {
        // Pre-listening can start or stop a row's spinner, so the timer is checked along with the
        // repaint.
        const auto pre = [this] {
            viewport()->update();
            actualizarGiro();
        };
        connect(m_modelos.pre, &PreEscucha::temaChanged, this, pre);
        connect(m_modelos.pre, &PreEscucha::cargandoChanged, this, pre);
    }
    if (m_modelos.red)
        connect(m_modelos.red, &Red::conectadaChanged, vp, todo);
    if (m_modelos.dl) {
        Descargas* dl = m_modelos.dl;
        // Progress ticks repaint the rows of their track only; the map's other changes are rare.
        connect(dl, &Descargas::progreso, this, [this](const QString& clave) { repintarClave(sinSufijoMP3(clave)); });
        connect(dl, &Descargas::enCursoChanged, this, &ListaTemas::alCambiarEnCurso);
        connect(dl, &Descargas::hechasChanged, vp, todo);
        connect(dl, &Descargas::fechasChanged, vp, todo);
        connect(dl, &Descargas::sinVolumenChanged, vp, todo);
        // Downloads already running are the starting point, so the first change is compared with
        // them and not with an empty set.
        m_enCurso = QSet<QString>(dl->enCurso().keyBegin(), dl->enCurso().keyEnd());
    }
    // Companion mode shows the pre-listen button; a later part's button changed what it shows.
    if (m_modelos.estado)
        connect(m_modelos.estado, &EstadoVecinos::compaChanged, vp, todo);
    if (m_modelos.vecinos)
        connect(m_modelos.vecinos, &VecinosFila::cambiaron, vp, todo);
    // Covers load in the background; when one arrives, the rows in sight are painted again to pick
    // it up.
    connect(&Portada::cargador(), &CargadorImagenes::lista, vp, todo);

    m_modelo->seguirArchivos();
}

void ModeloTemas::seguirArchivos()
{
    // The library's files may have changed: a disk came or went, the library was read again, or
    // the member comes back from elsewhere (where a file may have been moved or deleted).
    const auto mirar = [this] { revisarArchivos(); };
    // The mount watcher and the library are followed only if the program has them at this moment.
    if (auto* vigia = Programa::buscar<plataforma::VigiaMontajes>()) {
        connect(vigia, &plataforma::VigiaMontajes::montado, this, mirar);
        connect(vigia, &plataforma::VigiaMontajes::desmontado, this, mirar);
    }
    if (auto* biblioteca = Programa::buscar<MiVirtualDJ>())
        connect(biblioteca, &MiVirtualDJ::refrescoTerminado, this, mirar);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
        if (estado == Qt::ApplicationActive)
            revisarArchivos();
    });
}

// Asks for a repaint of each row that holds the track. Rows scrolled out of sight lie outside the
// viewport and cost no painting.
void repintarFilasDe(QListView& lista, const ModeloTemas& modelo, const QString& clave)
{
    for (const int fila : modelo.filasDe(clave))
        lista.viewport()->update(lista.visualRect(modelo.index(fila)));
}

// Returns the keys that started or ended since the last call and leaves the present set in
// `antes`. From {A, B} to {B, C} it returns {A, C}; a change in B's progress alone returns
// nothing.
QSet<QString> clavesQueCambian(const QHash<QString, double>& enCurso, QSet<QString>& antes)
{
    QSet<QString> ahora(enCurso.keyBegin(), enCurso.keyEnd());
    if (ahora == antes)
        return {};
    QSet<QString> cambian = (ahora - antes) + (antes - ahora);
    antes = std::move(ahora);
    return cambian;
}

void ListaTemas::repintarClave(const QString& clave)
{
    repintarFilasDe(*this, *m_modelo, clave);
}

// Repaints the tracks whose download started or ended. It is connected only when there is a
// download model, so m_modelos.dl is not null here.
void ListaTemas::alCambiarEnCurso()
{
    const QSet<QString> cambian = clavesQueCambian(m_modelos.dl->enCurso(), m_enCurso);
    // Only progress values moved, and the progress signal already repaints those rows.
    if (cambian.isEmpty())
        return;
    for (const QString& clave : cambian)
        repintarClave(sinSufijoMP3(clave));
    actualizarGiro();
}

void ListaTemas::setCampos(Campos campos)
{
    // Decided before the move below empties `campos`. The same tracks again skip the model reset
    // and the new look at the disk that comes with it.
    const bool otrosTemas = campos.temas != m_campos.temas || m_modelo->rowCount() != campos.temas.size();
    m_campos = std::move(campos);
    if (otrosTemas)
        m_modelo->setTemas(m_campos.temas);
    actualizarEncabezado();
    actualizarCubierta();
}

void ListaTemas::setTitulo(const QString& titulo)
{
    m_campos.titulo = titulo;
    actualizarEncabezado();
}

void ListaTemas::setAutor(const std::optional<QString>& autor, const std::optional<QString>& foto)
{
    m_campos.autor = autor;
    m_campos.foto = foto;
    actualizarEncabezado();
}

void ListaTemas::setSubtitulo(const std::optional<QString>& subtitulo)
{
    m_campos.subtitulo = subtitulo;
    actualizarEncabezado();
}

// Keeps m_campos.temas and the model's tracks equal; fila() takes the track from one and its
// file's state from the other by the same row number.
void ListaTemas::setTemas(const QList<Tema>& temas)
{
    if (temas == m_campos.temas && m_modelo->rowCount() == temas.size())
        return;
    m_campos.temas = temas;
    m_modelo->setTemas(temas);
    actualizarCubierta();
}

void ListaTemas::setCargando(bool cargando)
{
    m_campos.cargando = cargando;
    actualizarCubierta();
}

void ListaTemas::setVacio(const std::optional<QString>& vacio)
{
    m_campos.vacio = vacio;
    actualizarCubierta();
}

void ListaTemas::setAccionVacia(const std::optional<AccionVacia>& accion)
{
    m_campos.accionVacia = accion;
    actualizarCubierta();
}

// Builds the row for hit-testing and actions. Unlike the painted row it carries the whole list.
// `fila` must be a valid row, since at() does not accept one out of range.
FilaTema ListaTemas::fila(int fila) const
{
    return FilaTema(m_campos.temas.at(fila), m_campos.temas, m_modelos, m_modelo->archivo(fila));
}

QRect ListaTemas::rectFila(int fila) const
{
    return rectDeFila(m_modelo->index(fila));
}

bool ListaTemas::muestraSpinner() const
{
    // isHidden() tells whether the widget itself was hidden, so the answer holds even while the
    // window is not on screen; isVisible() would then be false.
    return !m_spinner->isHidden();
}

bool ListaTemas::muestraVacio() const
{
    return !m_vacio->isHidden();
}

QString ListaTemas::textoVacio() const
{
    return m_textoVacio->text();
}

QPushButton* ListaTemas::botonVacio() const
{
    // This looks at the button's own state, which follows accionVacia and not whether the panel
    // around it is showing.
    return m_botonVacio->isHidden() ? nullptr : m_botonVacio;
}

QWidget* ListaTemas::encabezado() const
{
    return m_encabezado;
}

bool ListaTemas::muestraAutor() const
{
    return !m_lineaAutor->isHidden();
}

// Fills the header, measures it and gives the viewport a top margin of that height, so the rows
// begin below it. Any text that appears, goes or changes can alter the height, so the setters of
// header fields end here.
void ListaTemas::actualizarEncabezado()
{
    // Without an author there is no author line, whatever picture is given.
    m_lineaAutor->setVisible(m_campos.autor.has_value());
    if (m_campos.autor) {
        m_avatar->setUrl(m_campos.foto);
        m_avatar->setNombre(*m_campos.autor);
        m_autor->setText(L("Playlist de %@", *m_campos.autor));
    }
    m_titulo->setText(m_campos.titulo);
    m_subtitulo->setVisible(m_campos.subtitulo.has_value());
    m_subtitulo->setText(m_campos.subtitulo.value_or(QString()));
    m_encabezado->adjustSize();
    const int alto = m_encabezado->sizeHint().height();
    setViewportMargins(0, alto, 0, 0);
    // No layout manages the header inside the list: it is placed by hand, within the frame and
    // across the full width.
    m_encabezado->setGeometry(frameWidth(), frameWidth(), width() - 2 * frameWidth(), alto);
    // The new margin moved the viewport's centre, so the overlays are centred again.
    colocarCubierta();
}

void ListaTemas::actualizarCubierta()
{
    m_spinner->setVisible(m_campos.cargando);
    // Loading wins over empty: a list still waiting for its tracks shows the spinner, not the
    // empty text.
    const bool vacio = !m_campos.cargando && m_campos.temas.isEmpty();
    m_vacio->setVisible(vacio);
    m_textoVacio->setText(m_campos.vacio.value_or(L("Nada por aquí.")));
    // The button's title is shown as given.
    m_botonVacio->setVisible(m_campos.accionVacia.has_value());
    if (m_campos.accionVacia)
        m_botonVacio->setText(m_campos.accionVacia->titulo);
    colocarCubierta();
    actualizarGiro();
}

void ListaTemas::colocarCubierta()
{
    // Taken in the list's coordinates, those of the overlays; viewport()->rect() would start at
    // 0,0 and ignore the header's height.
    const QRect vp = viewport()->geometry();
    m_spinner->move(vp.center() - QPoint(m_spinner->width() / 2, m_spinner->height() / 2));
    m_spinner->raise();
    // Leaves 20 pixels on each side, between 40 and 420 wide: a viewport of 300 gives 260, one of
    // 600 gives 420 and one of 60 gives 40.
    const int ancho = std::max(40, std::min(vp.width() - 40, 420));
    // The text wraps, so its height depends on the width just chosen; the size hint serves when
    // the layout gives no such height.
    const int alto = m_vacio->layout()->heightForWidth(ancho) > 0 ? m_vacio->layout()->heightForWidth(ancho)
                                                                   : m_vacio->sizeHint().height();
    m_vacio->setGeometry(vp.center().x() - ancho / 2, vp.center().y() - alto / 2, ancho, alto);
    m_vacio->raise();
}

// Runs the timer only while something in this list turns: the list is loading, a track of it has
// an MP3 under way, or the track loading for pre-listening is in it. Plain downloads do not count.
void ListaTemas::actualizarGiro()
{
    bool gira = m_campos.cargando;
    if (!gira && m_modelos.dl)
        for (const QString& clave : std::as_const(m_enCurso))
            if (clave.endsWith(QStringLiteral("#mp3")) && !m_modelo->filasDe(sinSufijoMP3(clave)).isEmpty())
                gira = true;
    if (!gira && m_modelos.pre && m_modelos.pre->cargando() && m_modelos.pre->tema())
        gira = !m_modelo->filasDe(m_modelos.pre->tema()->clave()).isEmpty();
    // An active timer is left alone, since starting it again would put off its next tick.
    if (gira && !m_giro->isActive())
        m_giro->start();
    else if (!gira)
        m_giro->stop();
}

void ListaTemas::repintarGiros()
{
    // The turn comes from the clock, not from counting ticks, so a late tick does not slow it. At
    // 12.3 seconds past midnight it is 0.3, or 108 degrees.
    const qreal giro = std::fmod(QTime::currentTime().msecsSinceStartOfDay() / 1000.0, 1.0);
    m_delegado->setGiro(giro);
    static_cast<Girador*>(m_spinner)->setGiro(giro);
    // Only the rows whose spinner shows, of those in sight.
    const QModelIndex primera = indexAt(QPoint(1, 1));
    if (!primera.isValid())
        return;
    // Goes down from the first row in sight and stops at the first that begins below the viewport,
    // so a long list costs no more than a short one.
    for (int i = primera.row(); i < m_modelo->rowCount(); ++i) {
        const QRect r = rectFila(i);
        if (r.top() > viewport()->height())
            break;
        if (fila(i).gira())
            viewport()->update(r);
    }
}

// --- Input ---------------------------------------------------------------------------------------

void ListaTemas::mouseMoveEvent(QMouseEvent* evento)
{
    const QPoint pos = evento->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    const FilaTema::Zona zona = idx.isValid() ? fila(idx.row()).zona(rectDeFila(idx), pos, font()) : FilaTema::Zona::nada;
    m_delegado->setEncima(idx, zona);
    const bool enAgarradera = zona == FilaTema::Zona::agarradera || zona == FilaTema::Zona::agarraderaMP3;
    // The open hand shows only when there is a file to drag; otherwise the handle's click
    // downloads one.
    if (enAgarradera && fila(idx.row()).archivoAgarradera(zona == FilaTema::Zona::agarraderaMP3))
        viewport()->setCursor(Qt::OpenHandCursor);
    else
        viewport()->unsetCursor();

    // From here on a press is being followed. m_pulsada turns invalid if the model is reset
    // meanwhile, and the press is then dropped.
    if (!m_inicio || !(evento->buttons() & Qt::LeftButton) || !m_pulsada.isValid())
        return;
    const QPoint d = pos - *m_inicio;
    const FilaTema f = fila(m_pulsada.row());
    if (m_zonaPulsada == FilaTema::Zona::fila) {
        // The row adds both directions and uses the system's drag distance, while the handles
        // measure a straight line against their own threshold: a move of 3 by 4 counts as 7 here
        // and as 5 there.
        if (d.manhattanLength() < QApplication::startDragDistance())
            return;
        // Cleared before the drag starts, so later moves do not start a second one and soltar()
        // does not take the release as a click.
        m_inicio.reset();
        arrastrarFila(f);
        return;
    }
    if (m_zonaPulsada == FilaTema::Zona::agarradera || m_zonaPulsada == FilaTema::Zona::agarraderaMP3) {
        if (std::hypot(d.x(), d.y()) <= kUmbralAsa)
            return;
        // Asked now: the file may have arrived since the press; without one a later move tries again.
        const auto ruta = f.archivoAgarradera(m_zonaPulsada == FilaTema::Zona::agarraderaMP3);
        if (!ruta)
            return;
        m_inicio.reset();
        arrastrarArchivo(*ruta);
    }
}

void ListaTemas::mouseReleaseEvent(QMouseEvent* evento)
{
    const std::optional<Clic> clic = soltar(evento);
    if (!clic)
        return;
    const FilaTema& f = clic->fila;
    switch (clic->zona) {
    case FilaTema::Zona::pre:
        f.preEscuchar();
        break;
    case FilaTema::Zona::meGusta:
    case FilaTema::Zona::cola:
    case FilaTema::Zona::menu:
        f.pulsarBoton(clic->zona, this, clic->donde);
        break;
    case FilaTema::Zona::agarradera:
    case FilaTema::Zona::agarraderaMP3:
        // A handle released without a drag counts as a click. That includes a press moved past the
        // threshold with no file yet, if it ends on the same handle.
        f.bajarDesdeAgarradera(clic->zona == FilaTema::Zona::agarraderaMP3);
        break;
    // Selecting was done at the press and playing belongs to the double click, so the release has
    // nothing left to do.
    case FilaTema::Zona::fila:
    case FilaTema::Zona::nada:
        break;
    }
}

void ListaTemas::leaveEvent(QEvent* evento)
{
    m_delegado->setEncima({}, FilaTema::Zona::nada);
    viewport()->unsetCursor();
    QListView::leaveEvent(evento);
}

void ListaTemas::contextMenuEvent(QContextMenuEvent* evento)
{
    menuDeFila(evento);
}

bool ListaTemas::viewportEvent(QEvent* evento)
{
    // A tooltip event ends in ayudaDeFila() even when there is no text to show; everything else
    // goes on to the view.
    return ayudaDeFila(evento) || QListView::viewportEvent(evento);
}

void ListaTemas::resizeEvent(QResizeEvent* evento)
{
    QListView::resizeEvent(evento);
    // The header has to follow the new width, and this also centres the overlays again.
    actualizarEncabezado();
}

void ListaTemas::changeEvent(QEvent* evento)
{
    QListView::changeEvent(evento);
    if (evento->type() == QEvent::LanguageChange) {
        // The author line and the default empty text were translated when they were set, so they
        // are set again.
        actualizarEncabezado();
        actualizarCubierta();
        viewport()->update();
    }
}

// --- Drags ---------------------------------------------------------------------------------------

void ListaTemas::arrastrarFila(const FilaTema& f)
{
    // The dragged data comes from the download manager, so without one a row cannot be dragged.
    if (!m_modelos.dl)
        return;
    // The file when it is on disk, else a promise the download manager keeps once the pointer
    // leaves the program.
    QMimeData* datos = m_modelos.dl->arrastrar(f.tema());
    const QPixmap imagen = VistaPreviaArrastre::imagen(f.tema(), 1, devicePixelRatioF());
    // The pointer holds the image 20 pixels in and halfway down. The height is in device pixels:
    // 80 at a ratio of 2 is 40 on screen, so the point is at 20.
    Gestos::actual().arrastrar(this, datos, imagen,
                               QPoint(20, imagen.height() / std::max<qreal>(1, imagen.devicePixelRatio()) / 2));
}

void ListaTemas::arrastrarArchivo(const QString& ruta)
{
    Asa::arrastrar(this, ruta);
}
