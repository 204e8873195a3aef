/*
 * Shows one shared playlist through a stack of pages: waiting at index 0, failure at index 1, and
 * a third page added once a playlist arrives. The first show starts cargar, which waits for the
 * service and hands a good answer to mostrar; that keeps a copy in m_p and builds the header and
 * track list from it. Follow and like presses change m_p first, repaint through actualizarCabecera
 * and leave a coroutine to settle the result. Coroutines that touch the view after waiting hold a
 * QPointer to it, because the view may be destroyed meanwhile. While the screen shows, a timer
 * keeps asking which tracks are available.
 */
#include "community/vistas/vistaplaylistdj.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "base/programa.h"
#include "community/areadjs.h"
#include "community/enorden.h"
#include "community/vistas/filatemadj.h"
#include "community/vistas/tarjetasdjs.h"
#include "platform/escritorio.h"
#include "ui/avatar.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vistas/botontodocola.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Plain text keeps a playlist or DJ name such as "<b>Mix</b>" exactly as typed; QLabel's automatic
// format would render it as markup. The font is derived from the parent's, so `padre` must not be
// null.
QLabel* texto(const QString& t, qreal puntos, QFont::Weight peso, QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(t, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setTextFormat(Qt::PlainText);
    l->setFont(letras::conPuntos(padre->font(), puntos, peso));
    return l;
}

// Sets both text roles so the colour applies whether the widget paints with WindowText, as a label
// does, or with ButtonText. Starting from the widget's own palette keeps its other roles.
void enColor(QWidget& w, const QColor& c)
{
    QPalette p = w.palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w.setPalette(p);
}

} // namespace

VistaPlaylistDJ::Modelos VistaPlaylistDJ::Modelos::delPrograma()
{
    return {&AreaDJs::shared(), &EnOrden::shared(), &Navegacion::shared(), Programa::buscar<ColaVDJ>(),
            Programa::buscar<PuenteVDJ>(), ModelosFila::delPrograma()};
}

VistaPlaylistDJ::VistaPlaylistDJ(qint64 id, QWidget* parent) : VistaPlaylistDJ(id, Modelos::delPrograma(), parent) {}

// The order in which pages enter the stack matters: cargar selects waiting as 0 and failure as 1.
// Nothing is requested here; the first showEvent does that, so a view given its playlist through
// mostrar beforehand never loads it.
VistaPlaylistDJ::VistaPlaylistDJ(qint64 id, const Modelos& m, QWidget* parent)
    : QWidget(parent), m_m(m), m_id(id), m_pila(new QStackedLayout(this)), m_revisar(new QTimer(this))
{
    setObjectName(QStringLiteral("vistaPlaylistDJ"));
    auto* espera = new QWidget(this);
    auto* centro = new QVBoxLayout(espera);
    auto* rueda = new QProgressBar(espera);
    rueda->setObjectName(QStringLiteral("cargando"));
    // A range of 0 to 0 puts QProgressBar in its busy state, which moves without claiming a
    // percentage.
    rueda->setRange(0, 0);
    rueda->setTextVisible(false);
    rueda->setFixedWidth(120);
    centro->addWidget(rueda, 0, Qt::AlignCenter);
    m_pila->addWidget(espera);

    auto* fallo = new QWidget(this);
    fallo->setObjectName(QStringLiteral("fallo"));
    auto* columna = new QVBoxLayout(fallo);
    columna->setSpacing(8);
    columna->addStretch(1);
    m_textoError = texto(QString(), 13, QFont::Normal, fallo, "error");
    m_textoError->setAlignment(Qt::AlignCenter);
    m_textoError->setWordWrap(true);
    m_textoError->setForegroundRole(QPalette::PlaceholderText);
    columna->addWidget(m_textoError);
    auto* volver = new QPushButton(L("Volver al Área de DJs"), fallo);
    volver->setObjectName(QStringLiteral("volver"));
    connect(volver, &QPushButton::clicked, this, [this] {
        if (m_m.nav)
            m_m.nav->setSeccion(Seccion::de(Seccion::Caso::areaDJs));
    });
    columna->addWidget(volver, 0, Qt::AlignCenter);
    columna->addStretch(1);
    m_pila->addWidget(fallo);

    // Files of the owner's library may appear or go while the screen shows.
    m_revisar->setInterval(kRevisarMs);
    connect(m_revisar, &QTimer::timeout, this, [this] { revisar(); });
}

// The state is derived, not stored: a playlist wins, then an error, and neither means loading.
// That is why cargar empties both optionals before it waits and mostrar clears the error.
VistaPlaylistDJ::Estado VistaPlaylistDJ::estado() const
{
    if (m_p)
        return Estado::cargada;
    return m_error ? Estado::error : Estado::cargando;
}

void VistaPlaylistDJ::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The exchange returns the old flag: false on the first show, which loads, and true on later
    // ones, which only look at the files again.
    if (!std::exchange(m_pedido, true))
        cargar();
    else
        revisar();
    m_revisar->start();
}

void VistaPlaylistDJ::hideEvent(QHideEvent* evento)
{
    m_revisar->stop();
    QWidget::hideEvent(evento);
}

// The timer also runs while the screen is loading or has failed, so a missing playlist, track list
// or order model simply ends the call.
QCoro::Task<> VistaPlaylistDJ::revisar()
{
    if (!m_p || !m_p->temas || !m_m.orden)
        co_return;
    // The model takes the answers as they come (EnOrden announces them).
    co_await m_m.orden->revisar(*m_p->temas);
}

QCoro::Task<> VistaPlaylistDJ::cargar()
{
    // Becomes null if the view is destroyed during the wait; it must be tested before any member
    // is touched again.
    QPointer<VistaPlaylistDJ> yo(this);
    m_p.reset();
    m_error.reset();
    m_pila->setCurrentIndex(0);
    AreaDJs::Abierta r = co_await m_m.a->playlist(m_id);
    if (!yo)
        co_return;
    if (r.playlist) {
        mostrar(*r.playlist);
        co_return;
    }
    m_error = r.error;
    m_textoError->setText(m_error.value_or(QString()));
    m_pila->setCurrentIndex(1);
    // A followed playlist that is gone leaves the followed list (and the sidebar).
    const auto& seguidas = m_m.a->seguidas();
    // The followed list is requested again only when it still holds this id, so a failure on a
    // playlist the member does not follow costs no second request.
    if (std::any_of(seguidas.cbegin(), seguidas.cend(), [this](const PlaylistDJ& p) { return p.id == m_id; })) {
        QCoro::Task<bool> recargar = m_m.a->cargarSeguidas();
        co_await std::move(recargar);
    }
}

// The steps depend on each other: m_p is filled before the header reads it, and the list exists
// before actualizarCabecera asks its model how many tracks are available. The new page is selected
// by widget because, unlike the two fixed pages, no code relies on its index.
void VistaPlaylistDJ::mostrar(const PlaylistDJ& p)
{
    // A playlist given is the one shown: showing the screen later asks for nothing.
    m_pedido = true;
    m_p = p;
    m_error.reset();
    m_cargada = new QWidget(this);
    m_cargada->setObjectName(QStringLiteral("cargada"));
    auto* columna = new QVBoxLayout(m_cargada);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    m_cabecera = construirCabecera(*m_p);
    columna->addWidget(m_cabecera);
    m_lista = new ListaTemasDJ(m_m.orden, m_m.fila, m_cargada);
    m_lista->modelo()->setPlaylist(*m_p);
    // Later changes in availability refresh the header through this connection; the first figures
    // come from the direct call below.
    connect(m_lista->modelo(), &ModeloTemasDJ::disponiblesChanged, this, &VistaPlaylistDJ::actualizarCabecera);
    columna->addWidget(m_lista, 1);
    m_pila->addWidget(m_cargada);
    m_pila->setCurrentWidget(m_cargada);
    actualizarCabecera();
    // Which library files are here, off the window thread; the rows paint from the answer.
    revisar();
}

// Builds the header once, deciding here which widgets exist; actualizarCabecera fills in whatever
// can change afterwards. The member's own playlist gets no copy, follow, like or report button, so
// those pointers stay null and are tested before use. The widget is returned without a parent and
// the caller's layout adopts it.
QWidget* VistaPlaylistDJ::construirCabecera(const PlaylistDJ& p)
{
    auto* cab = new QWidget;
    cab->setObjectName(QStringLiteral("cabecera"));
    auto* col = new QVBoxLayout(cab);
    col->setContentsMargins(22, 14, 22, 8);
    col->setSpacing(8);

    // The owner.
    auto* dueno = new QPushButton(cab);
    dueno->setObjectName(QStringLiteral("dueno"));
    dueno->setFlat(true);
    dueno->setCursor(Qt::PointingHandCursor);
    dueno->setToolTip(L("Ver el perfil de %@", p.djNombre));
    auto* filaDueno = new QHBoxLayout(dueno);
    filaDueno->setContentsMargins(0, 0, 0, 0);
    filaDueno->setSpacing(7);
    filaDueno->addWidget(new Avatar(p.djFoto, 24, p.djNombre, dueno));
    QLabel* deQuien = texto(L("Playlist de %@", p.djNombre), 12.5, QFont::DemiBold, dueno, "deQuien");
    enColor(*deQuien, colores::pool());
    // The label lies on top of the button; letting the mouse through makes a click on the text
    // press the button beneath.
    deQuien->setAttribute(Qt::WA_TransparentForMouseEvents);
    filaDueno->addWidget(deQuien);
    // QPushButton sizes itself from its own text and icon, both empty here, and ignores the layout
    // inside it. Without this minimum the picture and the name would be cut off.
    dueno->setMinimumSize(filaDueno->sizeHint());
    // Falls back to the number when there is no slug: an empty slug with id 42 gives "42". The
    // lambda keeps its own copy of the string and does not depend on `p`.
    const QString dj = p.djSlug.isEmpty() ? QString::number(p.djId) : p.djSlug;
    connect(dueno, &QPushButton::clicked, this, [this, dj] {
        if (m_m.nav)
            m_m.nav->setSeccion(Seccion::djPerfil(dj));
    });
    col->addWidget(dueno, 0, Qt::AlignLeft);

    QLabel* titulo = texto(p.nombre, 30, QFont::Black, cab, "titulo");
    titulo->setWordWrap(true);
    // Limits the title to two lines: with a line spacing of 36, the label is at most 72 high.
    titulo->setMaximumHeight(2 * titulo->fontMetrics().lineSpacing());
    col->addWidget(titulo);

    // Figures.
    auto* cifras = new QHBoxLayout;
    cifras->setSpacing(12);
    if (p.ordenImporta) {
        QLabel* orden = texto(L("🧵 El orden importa"), 12, QFont::Bold, cab, "ordenImporta");
        enColor(*orden, colores::pool());
        orden->setToolTip(L("Su DJ la armó para escucharla en este orden"));
        cifras->addWidget(orden);
    }
    m_canciones = texto(QString(), 12, QFont::Normal, cab, "canciones");
    m_canciones->setForegroundRole(QPalette::PlaceholderText);
    cifras->addWidget(m_canciones);
    m_cifras = texto(QString(), 12, QFont::Normal, cab, "cifras");
    m_cifras->setForegroundRole(QPalette::PlaceholderText);
    cifras->addWidget(m_cifras);
    if (p.esMia) {
        QLabel* tuya = texto(L("Es tuya"), 12, QFont::Normal, cab, "esTuya");
        enColor(*tuya, colores::pool());
        cifras->addWidget(tuya);
    }
    cifras->addStretch(1);
    col->addLayout(cifras);

    // Actions.
    auto* acciones = new QHBoxLayout;
    acciones->setSpacing(10);
    m_escuchar = new QPushButton(iconos::icono("play.fill", Qt::white), L("Escuchar en orden"), cab);
    m_escuchar->setObjectName(QStringLiteral("escuchar"));
    colores::destacar(*m_escuchar, colores::pool());
    connect(m_escuchar, &QPushButton::clicked, this, &VistaPlaylistDJ::escucharEnOrden);
    acciones->addWidget(m_escuchar);
    if (m_m.puente) {
        // Starts at 0 because the number of available tracks is known only once the list's model
        // exists; actualizarCabecera supplies it.
        m_cola = new BotonTodoCola(0, true, [this] { todoALaCola(); }, *m_m.puente, cab);
        m_cola->setObjectName(QStringLiteral("todoCola"));
        acciones->addWidget(m_cola);
    }
    if (!p.esMia) {
        m_copiar = new QPushButton(iconos::icono("square.and.arrow.down.on.square"), QString(), cab);
        m_copiar->setObjectName(QStringLiteral("copiar"));
        m_copiar->setToolTip(L("Una copia en Mis playlists, en este mismo orden, que puedes cambiar. No baja nada."));
        connect(m_copiar, &QPushButton::clicked, this, &VistaPlaylistDJ::copiar);
        acciones->addWidget(m_copiar);
        m_seguir = new QPushButton(cab);
        m_seguir->setObjectName(QStringLiteral("seguir"));
        m_seguir->setToolTip(L("Sale en «Playlists que sigo», siempre como su DJ la tenga (solo lectura)."));
        connect(m_seguir, &QPushButton::clicked, this, &VistaPlaylistDJ::seguir);
        acciones->addWidget(m_seguir);
        m_gusta = new QPushButton(cab);
        m_gusta->setObjectName(QStringLiteral("gusta"));
        m_gusta->setToolTip(L("Me gusta esta playlist"));
        connect(m_gusta, &QPushButton::clicked, this, &VistaPlaylistDJ::gustar);
        acciones->addWidget(m_gusta);
    }
    acciones->addStretch(1);
    if (direccionValida(p.url)) {
        auto* web = new QPushButton(L("Ver en la web"), cab);
        web->setObjectName(QStringLiteral("web"));
        web->setFlat(true);
        web->setCursor(Qt::PointingHandCursor);
        const QUrl direccion(p.url);
        connect(web, &QPushButton::clicked, this, [direccion] { plataforma::abrirDireccion(direccion); });
        acciones->addWidget(web);
    }
    if (!p.esMia)
        acciones->addWidget(new MenuReportar(QStringLiteral("playlist"), QString::number(p.id), *m_m.a, cab));
    col->addLayout(acciones);
    return cab;
}

// Brings every changing text, icon and enabled state in line with m_p, so callers alter m_p and
// then call this. It can be repeated freely and does nothing before there is a header.
void VistaPlaylistDJ::actualizarCabecera()
{
    if (!m_p || !m_cabecera)
        return;
    // An absent track list counts as zero, which shows 0 songs and disables listening.
    const qsizetype cuantas = m_p->temas ? m_p->temas->size() : 0;
    m_canciones->setText(L("%lld canciones", static_cast<qint64>(cuantas)));
    m_cifras->setText(L("%lld guardadas · %lld la siguen · %lld ♥", m_p->guardadas, m_p->seguidores, m_p->megusta));
    m_escuchar->setEnabled(cuantas > 0);
    // This button counts only what is available: with 20 tracks of which 14 are available, the
    // label above says 20 and the button gets 14.
    if (m_cola && m_lista)
        m_cola->setCuantas(m_lista->modelo()->cuantasDisponibles());
    if (m_copiar)
        m_copiar->setText(m_p->laCopie ? L("Guardar otra copia") : L("Guardar copia"));
    if (m_seguir) {
        m_seguir->setText(m_p->laSigo ? L("Siguiendo la playlist") : L("Seguir playlist"));
        m_seguir->setIcon(iconos::icono(m_p->laSigo ? "checkmark" : "plus"));
    }
    if (m_gusta) {
        const QColor c = m_p->meGusta ? colores::zenobra() : palette().color(QPalette::WindowText);
        m_gusta->setIcon(iconos::icono(m_p->meGusta ? "heart.fill" : "heart", c));
        m_gusta->setProperty("meGusta", m_p->meGusta);
    }
}

void VistaPlaylistDJ::escucharEnOrden()
{
    if (m_p && m_m.orden)
        m_m.orden->tocarEnOrden(*m_p, 0);
}

void VistaPlaylistDJ::todoALaCola()
{
    if (!m_p || !m_p->temas || !m_m.cola || !m_m.orden)
        return;
    // Only what plays here, in order; the others are counted as not found, so the note says so.
    QList<Tema> aqui;
    for (const Tema& t : *m_p->temas)
        if (m_m.orden->temaDisponible(t))
            aqui << t;
    // With 20 tracks and 14 available, `aqui` holds 14 and the last argument is 6.
    m_m.cola->anadirTodos(aqui, m_p->nombre, static_cast<int>(m_p->temas->size() - aqui.size()));
}

// Shows the result of the press before the service answers. From not following with 10 followers
// it goes to following with 11, and passes false and 10 along so that a failure can restore them.
void VistaPlaylistDJ::seguir()
{
    if (!m_p)
        return;
    const bool antes = m_p->laSigo;
    const qint64 seguidoresAntes = m_p->seguidores;
    m_p->laSigo = !antes;
    m_p->seguidores += antes ? -1 : 1;
    actualizarCabecera();
    pedirSeguir(m_p->laSigo, antes, seguidoresAntes, ++m_vezSeguir);
}

// `vez` numbers the presses. If press 1 fails after press 2 was made, 1 no longer equals
// m_vezSeguir and nothing is restored; otherwise the older failure would undo the newer choice on
// screen.
QCoro::Task<> VistaPlaylistDJ::pedirSeguir(bool nuevo, bool antes, qint64 seguidoresAntes, quint64 vez)
{
    QPointer<VistaPlaylistDJ> yo(this);
    const std::optional<bool> r = co_await m_m.a->seguirPlaylist(m_id, nuevo);
    if (!yo || !m_p)
        co_return;
    if (r)
        m_p->laSigo = *r;
    else if (vez == m_vezSeguir) {
        // No answer is no change: flag and count go back to before the press.
        m_p->laSigo = antes;
        m_p->seguidores = seguidoresAntes;
    }
    actualizarCabecera();
}

// Works like seguir but with its own counter, so a follow press in between does not stop a failed
// like from being undone.
void VistaPlaylistDJ::gustar()
{
    if (!m_p)
        return;
    const bool antes = m_p->meGusta;
    const qint64 megustaAntes = m_p->megusta;
    m_p->meGusta = !antes;
    m_p->megusta += antes ? -1 : 1;
    actualizarCabecera();
    pedirGusta(m_p->meGusta, antes, megustaAntes, ++m_vezGusta);
}

QCoro::Task<> VistaPlaylistDJ::pedirGusta(bool nuevo, bool antes, qint64 megustaAntes, quint64 vez)
{
    QPointer<VistaPlaylistDJ> yo(this);
    const std::optional<bool> r = co_await m_m.a->gustaPlaylist(m_id, nuevo);
    if (!yo || !m_p)
        co_return;
    // An answer decides the flag; with none, only the latest press puts back the old flag and the
    // old count, for example from 8 hearts to 7.
    if (r)
        m_p->meGusta = *r;
    else if (vez == m_vezGusta) {
        m_p->meGusta = antes;
        m_p->megusta = megustaAntes;
    }
    actualizarCabecera();
}

void VistaPlaylistDJ::copiar()
{
    if (m_p)
        pedirCopia(*m_p);
}

// The playlist is taken by value because the coroutine outlives the call: its own copy stays valid
// whatever happens to m_p or the view during the wait.
QCoro::Task<> VistaPlaylistDJ::pedirCopia(PlaylistDJ p)
{
    QPointer<VistaPlaylistDJ> yo(this);
    const bool tomada = co_await m_m.a->copiar(std::move(p));
    // A refused copy is no copy: the call has said why.
    if (!yo || !m_p || !tomada)
        co_return;
    // Only the first copy raises the figure: 5 becomes 6 when laCopie was false, and a further
    // copy leaves it at 6. The test must come before the flag is set.
    if (!m_p->laCopie)
        ++m_p->guardadas;
    m_p->laCopie = true;
    actualizarCabecera();
}
