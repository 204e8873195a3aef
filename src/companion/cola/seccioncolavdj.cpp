/*
 * Builds the panel's widgets once and from then on only refreshes them. Signals from the bridge,
 * the queue and the downloads lead to the actualizar methods, which read the present state again
 * instead of relying on what the signal says. Presses go the other way, as calls on the queue or
 * the bridge, and the panel changes when their signals return. Translated texts are set in the
 * refresh methods and not in construir, so a full actualizar() is enough when the language
 * changes.
 */
#include "companion/cola/seccioncolavdj.h"

#include "app/idioma.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "companion/cola/listacolavdj.h"
#include "console/vistas/latido.h"
#include "console/vistas/restavdj.h"
#include "console/vistas/soltarencola.h"
#include "tracks/botonpre.h"
#include "tracks/lineatexto.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPasoSegundos = 5;
constexpr int kMinSegundos = 5;
constexpr int kMaxSegundos = 60;

QColor secundario(const QWidget* w)
{
    return w->palette().color(QPalette::PlaceholderText);
}

void letra(QWidget* w, qreal puntos, QFont::Weight peso = QFont::Normal)
{
    w->setFont(letras::conPuntos(w->font(), puntos, peso));
}

// Sets both roles because labels draw with WindowText and buttons with ButtonText.
void colorTexto(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::ButtonText, c);
    w->setPalette(pal);
}

// Written "Ctrl+Shift+Return" in the help: the Mac's ⌘⇧↩ would mean nothing here.
QKeySequence teclaMixNow()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return);
}

// The whole seconds of the automatic Mix now, as the panel shows them.
qint64 enteros(double segundos)
{
    // Cuts the fraction and does not round: 7.9 shows as 7. The limits of the − and + buttons are
    // tested on this whole number too.
    return static_cast<qint64>(segundos);
}

// Sends a deck command and drops the answer: the panel reports nothing itself.
QCoro::Task<> mandarSinEsperar(PuenteVDJ* p, QString accion, int deck)
{
    // The coroutine goes on after its caller has returned, which is why accion is taken by value:
    // a reference could dangle. The bridge must stay alive until the answer comes. Dropping the
    // returned task doesn't cancel the command.
    co_await p->mandar(accion, QString(), deck);
}

} // namespace

// --- FilaDeckVDJ ----------------------------------------------------------------------------------

FilaDeckVDJ::FilaDeckVDJ(PuenteVDJ& p, VivoVDJ& vivo, Latido& latido, QWidget* parent)
    : QWidget(parent)
    , m_p(p)
    , m_etiqueta(new QLabel(this))
    , m_estado(new QLabel(this))
    , m_nombre(new LineaTexto(11.5, QFont::Normal, this))
    , m_tempo(new QLabel(this))
    , m_resta(new RestaVDJ(1, 11, vivo, latido, this))
    , m_menu(new QToolButton(this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(6);
    letra(m_etiqueta, 10.5, QFont::Black);
    // A fixed width lines up the play states and names of all the deck rows.
    m_etiqueta->setFixedWidth(44);
    m_estado->setFixedSize(letras::pixeles(9), letras::pixeles(9));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_tempo->setFont(letras::conPuntos(mono, 10));
    colorTexto(m_tempo, secundario(this));
    m_menu->setIcon(iconos::icono("ellipsis", secundario(this)));
    m_menu->setAutoRaise(true);
    m_menu->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_menu, &QToolButton::clicked, this, &FilaDeckVDJ::abrirMenu);
    capa->addWidget(m_etiqueta);
    capa->addWidget(m_estado);
    // The name is the only part that stretches, so it takes the width the others leave.
    capa->addWidget(m_nombre, 1);
    capa->addSpacing(2);
    capa->addWidget(m_tempo);
    capa->addWidget(m_resta);
    capa->addWidget(m_menu);
}

void FilaDeckVDJ::poner(const DeckVDJ& d, bool master)
{
    // Kept as a copy because llenarMenu reads the play state and the deck number later, when the
    // menu is opened.
    m_d = d;
    m_master = master;
    m_etiqueta->setText(L("Deck %lld", qint64(d.deck)));
    colorTexto(m_etiqueta, master ? colores::pool() : secundario(this));
    const int lado = letras::pixeles(9);
    m_estado->setPixmap(iconos::pixmap(d.sonando ? "play.fill" : "pause.fill", lado,
                                       d.sonando ? colores::verde() : secundario(this), devicePixelRatioF()));
    // Deck names come from VirtualDJ: shown as they are.
    m_nombre->setTexto(d.vacio() ? QStringLiteral("—") : d.nombre());
    // Starts from the label's own font, so only the weight changes and the size set at
    // construction stays.
    QFont f = m_nombre->font();
    f.setWeight(master ? QFont::Bold : QFont::Normal);
    m_nombre->setFont(f);
    // Rounded to a whole number, 127.6 showing as 128; a tempo of 0 or less is hidden.
    m_tempo->setText(QString::number(d.bpm, 'f', 0));
    m_tempo->setVisible(d.bpm > 0);
    m_resta->setDeck(d.deck);
    // The time left needs a loaded track of known length; otherwise the label is hidden, though it
    // already has its deck.
    m_resta->setVisible(d.cargado && d.largo > 0);
}

void FilaDeckVDJ::llenarMenu(QMenu& menu) const
{
    // The actions capture the bridge and the deck number, not the row, so a choice acts on the
    // deck the menu was filled for even if poner gives the row another one meanwhile. The menu is
    // the context of the connections, which end with it.
    PuenteVDJ* p = &m_p;
    const int n = m_d.deck;
    QAction* play = menu.addAction(m_d.sonando ? L("Ya suena") : L("▶︎ Play"));
    // Play needs a loaded deck that is stopped; on one that is playing the entry stays as a
    // disabled notice.
    play->setEnabled(!m_d.sonando && m_d.cargado);
    QObject::connect(play, &QAction::triggered, &menu, [p, n] { mandarSinEsperar(p, QStringLiteral("play"), n); });
    QAction* sync = menu.addAction(L("Sync"));
    sync->setEnabled(m_d.cargado);
    QObject::connect(sync, &QAction::triggered, &menu, [p, n] { mandarSinEsperar(p, QStringLiteral("sync"), n); });
}

void FilaDeckVDJ::abrirMenu()
{
    // A new menu is filled at each opening, so its entries match the deck's state at that moment.
    QMenu menu(this);
    llenarMenu(menu);
    Gestos::actual().mostrarMenu(menu, m_menu->mapToGlobal(QPoint(0, m_menu->height())));
}

// --- BotonMixNow ----------------------------------------------------------------------------------

BotonMixNow::BotonMixNow(QWidget* parent) : QAbstractButton(parent), m_paso(new QTimer(this))
{
    setFont(letras::conPuntos(font(), 13, QFont::Bold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_paso->setInterval(80);
    connect(m_paso, &QTimer::timeout, this, [this] {
        // Twelve phases at 80 ms each make one turn of the spinner last 960 ms.
        m_fase = (m_fase + 1) % 12;
        update();
    });
}

// m_fase is not reset, so the spinner goes on from where it was when only the text changes, as
// from the download to the mix. The closing update() is needed because setText does not repaint
// for an equal text, while the indicator may have changed.
void BotonMixNow::poner(const QString& texto, bool girando)
{
    setText(texto);
    m_girando = girando;
    if (girando)
        m_paso->start();
    else
        m_paso->stop();
    update();
}

bool BotonMixNow::ponerEnCamino(const Tema& t, const ColaVDJ& c, const Descargas& dl)
{
    const std::optional<QString>& esperando = c.esperando();
    // Matched by key: while another track is the one waited for, this returns false and the caller
    // sets its usual text.
    if (!esperando || *esperando != t.clave())
        return false;
    // Titles come from outside; the button paints them as plain text.
    if (dl.enCurso().contains(t.clave()))
        poner(L("Bajando «%@»…", t.titulo), true);
    else
        poner(L("Mezclando…"), true);
    return true;
}

QSize BotonMixNow::sizeHint() const
{
    const QFontMetrics m(font());
    // The additions must cover what paintEvent lays out around the text: 10 at each side, the
    // indicator and the gap of 6 across, and 5 above and below. Change them together.
    return {m.horizontalAdvance(text()) + 40, m.height() + 2 * 5 + 4};
}

QSize BotonMixNow::minimumSizeHint() const
{
    // Lets a layout squeeze the button far below its text's width, since paintEvent shortens the
    // text to fit.
    return {60, sizeHint().height()};
}

void BotonMixNow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fondo = colores::pool();
    // The order matters: a disabled button looks disabled even with the mouse over it, and pressed
    // wins over hovered.
    if (!isEnabled())
        fondo.setAlphaF(0.45);
    else if (isDown())
        fondo = fondo.darker(120);
    else if (underMouse())
        fondo = fondo.lighter(110);
    QPainterPath camino;
    camino.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.fillPath(camino, fondo);

    QColor tinta = Qt::white;
    if (!isEnabled())
        tinta.setAlphaF(0.7);
    const QRectF dentro = QRectF(rect()).adjusted(10, 5, -10, -5);
    const qreal lado = letras::pixeles(12);
    const QFontMetricsF m(font());
    // With an inner width of 200 and an indicator of 12, the text gets at most 182. A longer title
    // is cut to that and the pair fills the width; a shorter one leaves the pair centred with room
    // at both sides.
    const qreal anchoTexto = std::min(m.horizontalAdvance(text()), dentro.width() - lado - 6);
    // Indicator and text centred together; the text gives up its end when the title is long.
    const qreal x0 = dentro.center().x() - (lado + 6 + anchoTexto) / 2;
    const QRectF indicador(x0, dentro.center().y() - lado / 2, lado, lado);
    if (m_girando) {
        Girando::pintar(p, indicador, m_fase, tinta);
    } else {
        // The pixmap is made for the screen's pixel ratio. Its rect() counts device pixels, so the
        // source covers the whole image while the target stays in logical units.
        const QPixmap px = iconos::pixmap("play.fill", static_cast<int>(lado), tinta, devicePixelRatioF());
        p.drawPixmap(indicador, px, QRectF(px.rect()));
    }
    p.setPen(tinta);
    p.drawText(QRectF(indicador.right() + 6, dentro.top(), anchoTexto, dentro.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m.elidedText(text(), Qt::ElideRight, anchoTexto));
}

// --- SeccionColaVDJ -------------------------------------------------------------------------------

SeccionColaVDJ::SeccionColaVDJ(QWidget* parent)
    : SeccionColaVDJ(ModelosCola::delPrograma(), VivoVDJ::shared(), Latido::shared(),
                     Programa::buscar<VecinosSeccionColaVDJ>()
                         ? Programa::buscar<VecinosSeccionColaVDJ>()->estadoSinPuente.get()
                         : nullptr,
                     parent)
{
}

// The bridge, the queue, the downloads and the drag model are used here without null tests, so m
// must carry them all. vivo and latido are kept as references and must outlive the panel. placa
// may be null and is used only during construction.
SeccionColaVDJ::SeccionColaVDJ(const ModelosCola& m, VivoVDJ& vivo, Latido& latido, PlacaSinPuente* placa,
                               QWidget* parent)
    : QWidget(parent)
    , m_m(m)
    , m_vivo(vivo)
    , m_latido(latido)
    , m_fabricaPlaca(placa)
{
    // The widgets must exist before anything is connected, because the refresh methods use them
    // untested. The closing actualizar() shows the state of the moment, since the signals only
    // tell of later changes.
    construir();
    connect(m_m.p, &PuenteVDJ::conectadoChanged, this, &SeccionColaVDJ::actualizar);
    connect(m_m.p, &PuenteVDJ::cambiado, this, &SeccionColaVDJ::actualizarDecks);
    connect(m_m.c, &ColaVDJ::temasChanged, this, &SeccionColaVDJ::actualizarCola);
    connect(m_m.c, &ColaVDJ::esperandoChanged, this, &SeccionColaVDJ::actualizarMixNow);
    connect(m_m.c, &ColaVDJ::solaChanged, this, &SeccionColaVDJ::actualizarAjustes);
    connect(m_m.c, &ColaVDJ::segundosChanged, this, &SeccionColaVDJ::actualizarAjustes);
    // Only a download coming or going can change the Mix now's text; its ticks never do.
    connect(m_m.dl, &Descargas::enCursoChanged, this, &SeccionColaVDJ::actualizarMixNow);
    actualizar();
}

void SeccionColaVDJ::construir()
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    // The decks.
    m_decks = new QWidget(this);
    auto* decks = new QVBoxLayout(m_decks);
    decks->setContentsMargins(10, 6, 10, 6);
    decks->setSpacing(3);
    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(6);
    cabecera->addWidget(iconos::etiqueta("dial.medium", letras::pixeles(13), colores::miVDJ(), m_decks));
    m_titulo = new QLabel(QStringLiteral("VirtualDJ"), m_decks);
    letra(m_titulo, 12.5, QFont::Bold);
    cabecera->addWidget(m_titulo);
    cabecera->addStretch(1);
    m_sola = new QCheckBox(m_decks);
    letra(m_sola, 11);
    connect(m_sola, &QCheckBox::toggled, this, [this](bool on) { m_m.c->setSola(on); });
    cabecera->addWidget(m_sola);
    // One container for the seconds and their two buttons, so that they are shown and hidden
    // together.
    m_paso = new QWidget(m_decks);
    m_paso->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* paso = new QHBoxLayout(m_paso);
    paso->setContentsMargins(0, 0, 0, 0);
    paso->setSpacing(2);
    m_segundos = new QLabel(m_paso);
    letra(m_segundos, 11);
    m_menos = new QToolButton(m_paso);
    m_mas = new QToolButton(m_paso);
    for (QToolButton* b : {m_menos, m_mas}) {
        letra(b, 11, QFont::Bold);
        b->setAutoRaise(true);
        b->setFixedSize(18, 18);
    }
    m_menos->setText(QStringLiteral("−"));
    m_mas->setText(QStringLiteral("+"));
    connect(m_menos, &QToolButton::clicked, this, [this] { cambiarSegundos(-kPasoSegundos); });
    connect(m_mas, &QToolButton::clicked, this, [this] { cambiarSegundos(kPasoSegundos); });
    paso->addWidget(m_segundos);
    paso->addWidget(m_menos);
    paso->addWidget(m_mas);
    cabecera->addWidget(m_paso);
    decks->addLayout(cabecera);
    // The deck rows have a layout of their own, so rows added later still land between the header
    // and the plugin's state.
    m_capaDecks = new QVBoxLayout;
    m_capaDecks->setSpacing(3);
    m_capaDecks->setContentsMargins(0, 0, 0, 0);
    decks->addLayout(m_capaDecks);
    // Where the plugin's state stands while the bridge is not connected; empty until the plugin
    // manager lends it.
    m_placa = m_fabricaPlaca ? m_fabricaPlaca->crear(m_decks) : new QWidget(m_decks);
    decks->addWidget(m_placa);
    capa->addWidget(m_decks);

    // The queue.
    m_bloque = new QWidget(this);
    auto* bloque = new QVBoxLayout(m_bloque);
    bloque->setContentsMargins(0, 0, 0, 4);
    bloque->setSpacing(0);
    // The frame carries the button's margins, so hiding it leaves no gap. It also makes the button
    // itself not visible, which the shortcut tests.
    m_marcoMix = new QWidget(m_bloque);
    auto* marco = new QVBoxLayout(m_marcoMix);
    marco->setContentsMargins(10, 0, 10, 4);
    m_mixNow = new BotonMixNow(m_marcoMix);
    connect(m_mixNow, &QAbstractButton::clicked, this, &SeccionColaVDJ::pulsarMixNow);
    marco->addWidget(m_mixNow);
    bloque->addWidget(m_marcoMix);
    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(10, 0, 10, 0);
    m_cuenta = new QLabel(m_bloque);
    letra(m_cuenta, 11, QFont::Bold);
    colorTexto(m_cuenta, secundario(this));
    fila->addWidget(m_cuenta);
    fila->addStretch(1);
    m_vaciar = new QPushButton(m_bloque);
    m_vaciar->setFlat(true);
    letra(m_vaciar, 10.5);
    connect(m_vaciar, &QPushButton::clicked, this, [this] { m_m.c->vaciar(); });
    fila->addWidget(m_vaciar);
    bloque->addLayout(fila);
    m_lista = new ListaColaVDJ(m_m, m_bloque);
    bloque->addWidget(m_lista);
    m_soltar = new SoltarEnCola(m_bloque, *m_m.c, *m_m.arrastre);
    // The list takes the drops between its rows; the whole block still shows the drag is welcome.
    connect(m_lista, &ListaColaVDJ::encimaCambiado, m_soltar, &SoltarEnCola::setEncima);
    capa->addWidget(m_bloque);
    // Takes the spare height, keeping the decks and the queue at the top.
    capa->addStretch(1);

    m_atajo = new QShortcut(teclaMixNow(), this);
    // The keys work wherever the focus is within this window, not only inside the panel.
    m_atajo->setContext(Qt::WindowShortcut);
    connect(m_atajo, &QShortcut::activated, this, [this] {
        // Only while the button is there to be pressed.
        if (m_mixNow->isVisible() && m_mixNow->isEnabled())
            pulsarMixNow();
    });
}

QList<FilaDeckVDJ*> SeccionColaVDJ::filasDecks() const
{
    return m_filasDecks;
}

void SeccionColaVDJ::actualizar()
{
    const bool conectado = m_m.p->conectado();
    // The plugin's state and the queue take turns: exactly one of them is set to show, according
    // to the connection.
    m_placa->setVisible(!conectado);
    m_bloque->setVisible(conectado);
    m_sola->setVisible(conectado);
    actualizarAjustes();
    actualizarDecks();
    actualizarCola();
}

void SeccionColaVDJ::actualizarDecks()
{
    const bool conectado = m_m.p->conectado();
    // Without a connection there are no decks, so the loop below removes all the rows and none
    // keeps old data.
    const QList<DeckVDJ> decks = conectado ? m_m.p->estado().decks : QList<DeckVDJ>{};
    // One row per deck, in the order reported; rows are kept while the decks stay the same.
    while (m_filasDecks.size() > decks.size())
        delete m_filasDecks.takeLast();
    // Rows are added and removed only at the end, and each remaining one is reused for whatever
    // deck now has its position, because poner rewrites all it shows. Going from four decks to two
    // deletes the last two rows and refills the first two.
    while (m_filasDecks.size() < decks.size()) {
        auto* f = new FilaDeckVDJ(*m_m.p, m_vivo, m_latido, m_decks);
        m_capaDecks->addWidget(f);
        m_filasDecks << f;
    }
    // Matched by deck number; when there is no master, no row is highlighted.
    const std::optional<DeckVDJ> master = m_m.p->deckMaster();
    for (int i = 0; i < decks.size(); ++i)
        m_filasDecks.at(i)->poner(decks.at(i), master && master->deck == decks.at(i).deck);
}

void SeccionColaVDJ::actualizarAjustes()
{
    const bool conectado = m_m.p->conectado();
    const bool sola = m_m.c->sola();
    const qint64 s = enteros(m_m.c->segundos());
    m_sola->setText(L("Mezclar sola"));
    {
        // Without the blocker, showing the queue's value would fire toggled, and its handler would
        // write the value back into the queue.
        const QSignalBlocker bloqueo(m_sola);
        m_sola->setChecked(sola);
    }
    m_sola->setToolTip(L("Cuando al deck que suena le queden %lld s, hace Mix now con la siguiente de la cola", s));
    m_segundos->setText(L("%lld s", s));
    // At 5 the − button is disabled and at 60 the + button.
    m_menos->setEnabled(s > kMinSegundos);
    m_mas->setEnabled(s < kMaxSegundos);
    // The seconds matter only to the automatic mix, so they are hidden while it is off.
    m_paso->setVisible(conectado && sola);
}

void SeccionColaVDJ::cambiarSegundos(int paso)
{
    const double ahora = m_m.c->segundos();
    // A step that passes a limit stops on it: 58 plus 5 gives 60, and 7 minus 5 gives 5. If that
    // changes nothing, the queue is not called. The label isn't touched here; it follows
    // segundosChanged.
    const double nuevo = std::clamp(ahora + paso, double(kMinSegundos), double(kMaxSegundos));
    if (nuevo != ahora)
        m_m.c->setSegundos(nuevo);
}

void SeccionColaVDJ::actualizarCola()
{
    const QList<Tema>& temas = m_m.c->temas();
    const bool hay = !temas.isEmpty();
    m_cuenta->setText(hay ? L("Cola · %lld", qint64(temas.size())) : L("Cola vacía · añade con «+ Cola»"));
    m_vaciar->setText(L("Vaciar"));
    m_vaciar->setVisible(hay);
    // Set even when empty and about to be hidden, so that the list never keeps tracks that have
    // left the queue.
    m_lista->setTemas(temas);
    m_lista->setVisible(hay);
    // A change in the queue can also change which track comes next.
    actualizarMixNow();
}

void SeccionColaVDJ::actualizarMixNow()
{
    const std::optional<Tema> t = m_m.c->siguiente();
    m_marcoMix->setVisible(t.has_value());
    m_mixNow->setToolTip(L("Carga la siguiente en el deck libre y VirtualDJ hace la transición (%@)",
                           teclaMixNow().toString(QKeySequence::PortableText)));
    const std::optional<QString>& esperando = m_m.c->esperando();
    // Any Mix now under way disables the button and the shortcut, whichever track it is for, so a
    // second one can't be asked for meanwhile.
    m_mixNow->setEnabled(!esperando.has_value());
    m_atajo->setEnabled(t.has_value() && !esperando.has_value());
    // With no next track the frame is already hidden, so the old text doesn't matter.
    if (!t)
        return;
    // The progress text goes first; only when this track is not the one waited for does the button
    // offer it by its title.
    if (!m_mixNow->ponerEnCamino(*t, *m_m.c, *m_m.dl))
        m_mixNow->poner(L("Mix now: %@", t->titulo), false);
}

// The button and the shortcut both end here. The waiting state is asked of the queue again, not
// taken from the button, and the next track is read at the time of the press.
void SeccionColaVDJ::pulsarMixNow()
{
    // The queue may have emptied since the button was drawn.
    if (m_m.c->esperando())
        return;
    if (const std::optional<Tema> t = m_m.c->siguiente())
        m_m.c->mixNow(*t);
}

void SeccionColaVDJ::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // 0.18 of 255 is 45.9, rounded to an alpha of 46: a light black veil over whatever is behind
    // the panel.
    p.fillRect(rect(), QColor(0, 0, 0, qRound(0.18 * 255)));
}

void SeccionColaVDJ::changeEvent(QEvent* evento)
{
    // Refreshing everything sets all the translated texts again, tooltips included.
    if (evento->type() == QEvent::LanguageChange)
        actualizar();
    QWidget::changeEvent(evento);
}
