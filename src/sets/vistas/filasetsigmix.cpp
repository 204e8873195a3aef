/*
 * Shows one track of a set as a row widget and carries out what is done on it: choosing, playing,
 * dragging it out, its menu, and tracks dropped onto it. The row is built for a given set,
 * position and track; reordering, removing and adding go to the MisSets store by id and leave the
 * row's own data as it was. A drop is checked by acepta, soltarTemas looks up the paths the set
 * lacks, and aplicarSoltadas then moves or adds them one by one. The mark and the title's colour
 * follow the player's signals.
 */
#include "sets/vistas/filasetsigmix.h"

#include "app/idioma.h"
#include "catalogue/descargas.h"
#include "console/vistas/pastillakey.h"
#include "platform/escritorio.h"
#include "player/reproductor.h"
#include "playlists/soltar.h"
#include "sets/missets.h"
#include "sets/vistas/avisomezcla.h"
#include "sets/vistas/dialogossets.h"
#include "sets/vistas/vistasetsigmix.h"
#include "tracks/lineatexto.h"
#include "tracks/vistapreviaarrastre.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kMarcaSet = 10;
} // namespace

FilaSetSigmix::FilaSetSigmix(const SetSigmix& set, qsizetype i, const PistaSet& p,
                             const std::optional<Mezcla::Juicio>& juicio, bool elegida, std::function<void()> alElegir,
                             const ModelosSets& m, QWidget* parent)
    : QWidget(parent), m_set(set), m_i(i), m_p(p), m_elegida(elegida), m_alElegir(std::move(alElegir)), m_m(m)
{
    setObjectName(QStringLiteral("filaSet"));
    setFixedHeight(VistaSetSigmix::altoFila);
    // Without this the drag and drop handlers below would never be called.
    setAcceptDrops(true);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(14, 0, 14, 0);
    fila->setSpacing(12);

    auto* pos = new QLabel(posicion(i), this);
    pos->setObjectName(QStringLiteral("posicion"));
    QFont mono = letras::conPuntos(font(), 12);
    mono.setStyleHint(QFont::Monospace);
    mono.setFamily(QStringLiteral("monospace"));
    pos->setFont(mono);
    pos->setFixedWidth(22);
    QPalette gris = pos->palette();
    gris.setColor(QPalette::WindowText, Sigmix::gris());
    pos->setPalette(gris);
    fila->addWidget(pos);

    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addStretch(1);
    auto* lineaTitulo = new QHBoxLayout;
    lineaTitulo->setSpacing(5);
    // Left empty here; the call to actualizarActual at the end of the constructor fills or hides
    // it.
    m_marca = new QLabel(this);
    m_marca->setFixedSize(letras::pixeles(kMarcaSet), letras::pixeles(kMarcaSet));
    lineaTitulo->addWidget(m_marca);
    m_titulo = new LineaTexto(13.5, QFont::DemiBold, this);
    m_titulo->setObjectName(QStringLiteral("titulo"));
    m_titulo->setTexto(Mezcla::limpio(p.titulo));
    lineaTitulo->addWidget(m_titulo);
    m_etiqueta = new QLabel(this);
    m_etiqueta->setObjectName(QStringLiteral("etiqueta"));
    m_etiqueta->setFont(letras::conPuntos(font(), 10));
    QPalette ambar = m_etiqueta->palette();
    ambar.setColor(QPalette::WindowText, Sigmix::ambar());
    m_etiqueta->setPalette(ambar);
    // Stays hidden until setArchivo reports a file that isn't there.
    m_etiqueta->hide();
    lineaTitulo->addWidget(m_etiqueta, 0, Qt::AlignVCenter);
    lineaTitulo->addStretch(1);
    textos->addLayout(lineaTitulo);
    // Without an artist the stretches above and below centre the title on its own.
    if (!p.artista.isEmpty()) {
        auto* artista = new LineaTexto(11.5, QFont::Normal, this);
        artista->setObjectName(QStringLiteral("artista"));
        artista->setTexto(p.artista);
        artista->setColor(Sigmix::gris());
        textos->addWidget(artista);
    }
    textos->addStretch(1);
    fila->addLayout(textos, 1);

    if (juicio)
        fila->addWidget(new AvisoMezcla(*juicio, this));

    if (!p.key.isEmpty()) {
        auto* key = new PastillaKey(p.key, false, this);
        key->setFixedWidth(44);
        fila->addWidget(key);
    } else {
        // The same 44 pixels as the key's fixed width, so rows without a key keep their columns in
        // line.
        fila->addSpacing(44);
    }

    auto* bpm = new QLabel(textoBpm(p.bpm), this);
    bpm->setObjectName(QStringLiteral("bpm"));
    QFont cifras = letras::conPuntos(font(), 16, QFont::Bold);
    cifras.setStyleHint(QFont::Monospace);
    bpm->setFont(cifras);
    bpm->setFixedWidth(40);
    bpm->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fila->addWidget(bpm);

    if (m_m.rep) {
        connect(m_m.rep, &Reproductor::actualChanged, this, &FilaSetSigmix::actualizarActual);
        connect(m_m.rep, &Reproductor::sonandoChanged, this, &FilaSetSigmix::actualizarActual);
    }
    // The signals only tell of later changes, so the present state is read once here.
    actualizarActual();
}

// Counts from one with at least two digits: 0 gives "01", 9 gives "10", 99 gives "100". The cast
// matches %lld whatever the width of qsizetype.
QString FilaSetSigmix::posicion(qsizetype i)
{
    char texto[32];
    std::snprintf(texto, sizeof texto, "%02lld", static_cast<long long>(i + 1));
    return QString::fromLatin1(texto);
}

// Zero or less counts as no tempo and gives a dash, where the library's rows leave the cell blank.
QString FilaSetSigmix::textoBpm(double bpm)
{
    return bpm > 0 ? QString::number(Mezcla::redondear(bpm)) : QStringLiteral("—");
}

QString FilaSetSigmix::etiqueta(Archivo a)
{
    switch (a) {
    case Archivo::noEnDisco:
        return L("no está en el disco");
    case Archivo::desconectado:
        return L("disco desconectado");
    case Archivo::esta:
        break;
    }
    return {};
}

// Only repaints the background; m_alElegir is called from a click, not from here.
void FilaSetSigmix::setElegida(bool v)
{
    if (v == m_elegida)
        return;
    m_elegida = v;
    update();
}

void FilaSetSigmix::setArchivo(Archivo a)
{
    m_archivo = a;
    m_etiqueta->setText(etiqueta(a));
    m_etiqueta->setVisible(a != Archivo::esta);
}

QString FilaSetSigmix::textoTitulo() const
{
    return m_titulo->texto();
}

QString FilaSetSigmix::textoEtiqueta() const
{
    // isVisible() is false while the window isn't shown, so the state is asked too: a disconnected
    // row gives its text even before it appears.
    return m_etiqueta->isVisible() || m_archivo != Archivo::esta ? m_etiqueta->text() : QString();
}

// Compares the track's clave, not the id of the entry in the set.
const char* FilaSetSigmix::marca() const
{
    if (!m_m.rep || !m_m.rep->actual() || m_m.rep->actual()->clave() != m_p.tema().clave())
        return nullptr;
    return m_m.rep->sonando() ? "speaker.wave.2.fill" : "pause.fill";
}

// Runs at construction and on both player signals. The layout skips a hidden label, so without a
// mark the title moves to the left.
void FilaSetSigmix::actualizarActual()
{
    const char* simbolo = marca();
    m_marca->setVisible(simbolo != nullptr);
    if (simbolo)
        m_marca->setPixmap(iconos::pixmap(simbolo, letras::pixeles(kMarcaSet), Sigmix::verde(), devicePixelRatioF()));
    m_titulo->setColor(simbolo ? Sigmix::verde() : QColor());
}

// Plays this track with the set's tracks as the list, in the order m_set holds them.
void FilaSetSigmix::tocar() const
{
    if (!m_m.rep)
        return;
    QList<Tema> lista;
    lista.reserve(m_set.pistas.size());
    for (const PistaSet& p : m_set.pistas)
        lista << p.tema();
    m_m.rep->tocar(m_p.tema(), lista, false, false, std::nullopt);
}

void FilaSetSigmix::llenarMenu(QMenu& menu) const
{
    // The handlers that change the set hold ids by value and the store through a QPointer, so they
    // don't touch the row and do nothing once the store is gone. Escuchar does use the row, which
    // must still exist when it is triggered.
    const QString set = m_set.id;
    const QString id = m_p.id;
    QPointer<MisSets> sets = m_m.sets;
    QObject::connect(menu.addAction(L("Escuchar")), &QAction::triggered, &menu, [this] { tocar(); });
    QAction* arriba = menu.addAction(L("Mover arriba"));
    arriba->setEnabled(m_i > 0);
    QObject::connect(arriba, &QAction::triggered, &menu, [sets, set, id] {
        // A step of one place up. The explicit type picks this form of mover over the one that
        // takes an optional id, used for drops.
        if (sets)
            sets->mover(id, qsizetype(-1), set);
    });
    QAction* abajo = menu.addAction(L("Mover abajo"));
    // In a set of three the last row has m_i = 2, and 3 < 3 disables the action.
    abajo->setEnabled(m_i + 1 < m_set.pistas.size());
    QObject::connect(abajo, &QAction::triggered, &menu, [sets, set, id] {
        if (sets)
            sets->mover(id, qsizetype(1), set);
    });
    QObject::connect(menu.addAction(L("Mostrar en la carpeta")), &QAction::triggered, &menu,
                     [ruta = m_p.ruta] { plataforma::Escritorio::actual().revelar(ruta); });
    menu.addSeparator();
    QObject::connect(menu.addAction(L("Quitar del set")), &QAction::triggered, &menu, [sets, set, id] {
        if (sets)
            sets->quitar(id, set);
    });
}

// Paths already in the set are moved, the others are added from halladas. Dropping B and C on X in
// the set A, X, B gives A, B, X and then A, B, C, X.
void FilaSetSigmix::aplicarSoltadas(MisSets& sets, const QString& set, const QString& antesDe, qsizetype i,
                                    const QStringList& rutas, const QHash<QString, PistaVDJ>& halladas)
{
    // One at a time, each before the row: together they stand in drop order.
    for (const QString& ruta : rutas) {
        // Read again for each path, since the step before may have shifted the positions. If the
        // set has gone, the rest of the drop is abandoned.
        const std::optional<SetSigmix> s = sets.set(set);
        if (!s)
            return;
        const auto en = std::find_if(s->pistas.cbegin(), s->pistas.cend(), [&ruta](const PistaSet& p) { return p.ruta == ruta; });
        if (en != s->pistas.cend()) {
            // A track dropped on its own row stays where it is.
            if (en->id != antesDe)
                sets.mover(en->id, std::optional<QString>(antesDe), set);
            continue;
        }
        const auto hallada = halladas.constFind(ruta);
        // A path the lookup didn't find is skipped and the rest go on.
        if (hallada == halladas.cend())
            continue;
        const auto fila = std::find_if(s->pistas.cbegin(), s->pistas.cend(), [&antesDe](const PistaSet& p) { return p.id == antesDe; });
        // The row's present position, or the one it had at the drop if it has left the set
        // meanwhile. A row at 2 passes 1 to anadir, a row at 0 passes -1.
        const qsizetype donde = fila != s->pistas.cend() ? fila - s->pistas.cbegin() : i;
        sets.anadir({*hallada}, set, donde - 1);
    }
}

void FilaSetSigmix::soltarTemas(const QList<Tema>& temas) const
{
    if (!m_m.sets)
        return;
    QStringList rutas = sets::rutasDeBiblioteca(temas);
    // Keeps the first of each repeated path, so the drop order holds.
    rutas.removeDuplicates();
    if (rutas.isEmpty())
        return;
    // Asks the store for the set as it is now, because m_set dates from when the row was built.
    const std::optional<SetSigmix> ahora = m_m.sets->set(m_set.id);
    QStringList buscar;
    for (const QString& r : rutas) {
        const bool enSet = ahora && std::any_of(ahora->pistas.cbegin(), ahora->pistas.cend(),
                                                [&r](const PistaSet& p) { return p.ruta == r; });
        if (!enSet)
            buscar << r;
    }
    // Plain locals for the lambda: naming the members inside it would capture the row itself.
    MisSets* sets = m_m.sets;
    const QString set = m_set.id;
    const QString antesDe = m_p.id;
    const qsizetype i = m_i;
    // Every path is already in the set, so the moves need no lookup and happen at once.
    if (buscar.isEmpty()) {
        aplicarSoltadas(*sets, set, antesDe, i, rutas, {});
        return;
    }
    // The row may be rebuilt meanwhile: the store outlives it.
    sets::buscarEnBiblioteca(buscar, sets, [sets, set, antesDe, i, rutas](const QHash<QString, PistaVDJ>& halladas) {
        // Gets the full list of paths, not just those looked up, so moves and additions share one
        // pass in drop order.
        aplicarSoltadas(*sets, set, antesDe, i, rutas, halladas);
    });
}

void FilaSetSigmix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fondo = Sigmix::panel();
    if (m_elegida) {
        fondo = Sigmix::verde();
        fondo.setAlphaF(0.14f);
    }
    // Half the pen's width of 1.5, so the outline falls inside the widget and isn't clipped.
    const QRectF caja = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setBrush(fondo);
    // The drop outline wins over the chosen one, while the chosen background stays under it.
    if (m_soltando) {
        p.setPen(QPen(Sigmix::verde(), 1.5));
    } else if (m_elegida) {
        QColor borde = Sigmix::verde();
        borde.setAlphaF(0.5f);
        p.setPen(QPen(borde, 1.5));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.drawRoundedRect(caja, 9, 9);
}

void FilaSetSigmix::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        m_inicio = evento->position().toPoint();
    evento->accept();
}

void FilaSetSigmix::mouseMoveEvent(QMouseEvent* evento)
{
    if (!m_inicio || !(evento->buttons() & Qt::LeftButton)
        || (evento->position().toPoint() - *m_inicio).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before anything else, so one press starts at most one drag and its release isn't
    // taken for a click.
    m_inicio.reset();
    if (!m_m.dl)
        return;
    const Tema tema = m_p.tema();
    if (QMimeData* datos = m_m.dl->arrastrar(tema)) {
        const QPixmap imagen = VistaPreviaArrastre::imagen(tema, 1, devicePixelRatioF());
        Gestos::actual().arrastrar(this, datos, imagen, QPoint(20, 20));
    }
}

void FilaSetSigmix::mouseReleaseEvent(QMouseEvent* evento)
{
    evento->accept();
    const bool clic = m_inicio.has_value() && evento->button() == Qt::LeftButton && !m_doble;
    m_inicio.reset();
    m_doble = false;
    // A widget that took the press also gets the release outside it, hence the test on the
    // rectangle. The callback may be empty, and it comes last, after the state is cleared, so
    // nothing here touches the row afterwards.
    if (clic && rect().contains(evento->position().toPoint()) && m_alElegir)
        m_alElegir();
}

void FilaSetSigmix::mouseDoubleClickEvent(QMouseEvent* evento)
{
    evento->accept();
    if (evento->button() != Qt::LeftButton)
        return;
    // The release that ends a double click chooses nothing more.
    m_doble = true;
    m_inicio.reset();
    tocar();
}

void FilaSetSigmix::contextMenuEvent(QContextMenuEvent* evento)
{
    QMenu menu(this);
    llenarMenu(menu);
    Gestos::actual().mostrarMenu(menu, evento->globalPos());
}

bool FilaSetSigmix::acepta(const QMimeData* datos) const
{
    return sets::sonTemas(datos);
}

// Repaints and signals on real changes only, so repeated calls with the same value cost nothing.
void FilaSetSigmix::setSoltando(bool v)
{
    if (v == m_soltando)
        return;
    m_soltando = v;
    update();
    Q_EMIT soltandoChanged();
}

// Qt sends the moves and the drop only to a widget that accepted the entry.
void FilaSetSigmix::dragEnterEvent(QDragEnterEvent* evento)
{
    if (!acepta(evento->mimeData())) {
        evento->ignore();
        return;
    }
    evento->acceptProposedAction();
    setSoltando(true);
}

void FilaSetSigmix::dragMoveEvent(QDragMoveEvent* evento)
{
    if (acepta(evento->mimeData()))
        evento->acceptProposedAction();
    else
        evento->ignore();
}

void FilaSetSigmix::dragLeaveEvent(QDragLeaveEvent*)
{
    setSoltando(false);
}

void FilaSetSigmix::dropEvent(QDropEvent* evento)
{
    // A drop isn't followed by a leave event, so the outline is cleared here, before either way
    // out.
    setSoltando(false);
    if (!acepta(evento->mimeData()) || !m_m.dl) {
        evento->ignore();
        return;
    }
    evento->acceptProposedAction();
    // source() is null when the drag comes from another program, and soltar::temas is told which
    // case it is.
    soltarTemas(soltar::temas(*evento->mimeData(), evento->source() != nullptr, *m_m.dl));
}
