/*
 * Draws the card of one deck: its letter, the song, the readings and a level meter along the
 * bottom edge. poner receives each report, has vista reduce it to what is shown, and compares that
 * with the previous view to choose what to update or animate. Two stacked song blocks take turns
 * so that one song can fade into the next, while m_brillo and m_sonar carry the master mark and
 * the play state between 0 and 1. ajustarLecturas then hides the readings that do not fit. The
 * menu sends its commands through the bridge, and a separate label follows the recording time.
 */
#include "companion/ancho/tarjetadeck.h"

#include "app/idioma.h"
#include "console/estilovdj.h"
#include "console/vistas/mixervdj.h"
#include "console/vistas/pastillakey.h"
#include "console/vistas/restavdj.h"
#include "console/vistas/vucapas.h"
#include "tracks/lineatexto.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The song's letters a narrow card keeps before it gives up its readings.
constexpr int kCancionMinima = 44;

// Changes this widget's own palette and keeps its other colours.
void colorTexto(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

// The card drops the plugin's answer: a refusal shows in the bridge's own note.
QCoro::Task<> mandarSinEsperar(PuenteVDJ* p, QString accion, int deck)
{
    // The callers drop the task at once, so the arguments are taken by value: the coroutine keeps
    // its own copies while it waits. The bridge is a bare pointer and has to outlive that wait.
    co_await p->mandar(accion, QString(), deck);
}

// Tempo as printf's "%.1f" writes it (127.96 → 128.0).
QString unDecimal(double bpm)
{
    // snprintf is given the buffer's size, so a very long number would be cut rather than written
    // past the end.
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.1f", bpm);
    return QString::fromLatin1(texto);
}

} // namespace

// Works from its arguments alone. Without a loaded track the key, tempo, play state and time left
// keep the defaults of Vista, while the master mark is set whether or not a track is loaded.
TarjetaDeck::Vista TarjetaDeck::vista(const DeckVDJ& d, bool master)
{
    Vista v;
    v.letra = d.letra();
    v.titulo = d.vacio() ? QStringLiteral("—") : d.titulo;
    v.artista = d.artista;
    v.lecturas = d.cargado;
    if (d.cargado) {
        v.key = d.key.value_or(QString());
        // A tempo of zero or less becomes an empty text, which ajustarLecturas takes as a reading
        // to hide.
        v.tempo = d.bpm > 0 ? unDecimal(d.bpm) : QString();
        v.sonando = d.sonando;
        v.resta = d.largo > 0;
    }
    v.master = master;
    return v;
}

// Lays out the row as a gap for the letter, the song, which takes the spare width, and the
// readings. The meter is a child of the card but in no layout; colocarVu places it.
TarjetaDeck::TarjetaDeck(PuenteVDJ& p, VivoVDJ& vivo, Latido& latido, bool grande, QWidget* parent)
    : QWidget(parent)
    , m_p(p)
    , m_grande(grande)
    , m_lecturas(new QWidget(this))
    , m_key(new PastillaKey(QString(), false, m_lecturas))
    , m_tempo(new QLabel(m_lecturas))
    , m_estado(new QLabel(m_lecturas))
    , m_resta(new RestaVDJ(1, grande ? 20 : 13, vivo, latido, m_lecturas))
    , m_marca(new QLabel(QStringLiteral("MASTER"), m_lecturas))
    , m_vu(vuBarraVDJ(1, vivo, latido, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const qreal lado = grande ? 30 : 22;
    auto* fila = new QHBoxLayout(this);
    // The card may be narrower than all it could show: it gives up readings instead.
    fila->setSizeConstraint(QLayout::SetNoConstraint);
    fila->setContentsMargins(8, 3, 8, 3);
    fila->setSpacing(8);
    // The letter is painted, not a widget. This gap reserves its room, so the 30 or 22 here must
    // match insignia.
    fila->addSpacing(qRound(lado));

    // The song block's two copies lie on each other: one fades out as the other fades in.
    auto* cancion = new QWidget(this);
    // Ignored keeps a long title from asking for width at the cost of the readings.
    cancion->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* pila = new QStackedLayout(cancion);
    pila->setStackingMode(QStackedLayout::StackAll);
    for (Bloque& bl : m_bloques) {
        bl = crearBloque(cancion);
        pila->addWidget(bl.caja);
    }
    // One block is visible at rest. fundir recognises the other by its being hidden and starts it
    // from zero.
    m_bloques[1].caja->hide();
    // m_titulo and m_artista point into the current block, and poner moves them when the blocks
    // change places.
    m_titulo = m_bloques[0].titulo;
    m_artista = m_bloques[0].artista;
    fila->addWidget(cancion, 1);

    m_animBrillo = new QVariantAnimation(this);
    m_animSonar = new QVariantAnimation(this);
    for (QVariantAnimation* a : {m_animBrillo, m_animSonar}) {
        a->setDuration(120);
        a->setEasingCurve(QEasingCurve::InOutQuad);
    }
    // m_brillo drives both the "MASTER" label and the painted border, glow and badge, so each step
    // refreshes the label and repaints the card.
    connect(m_animBrillo, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_brillo = v.toReal();
        pintarMarca();
        update();
    });
    // "MASTER" leaves the row once it has faded out.
    connect(m_animBrillo, &QAbstractAnimation::finished, this, &TarjetaDeck::ajustarLecturas);
    connect(m_animSonar, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_sonar = v.toReal();
        pintarEstado();
    });

    auto* lecturas = new QVBoxLayout(m_lecturas);
    lecturas->setContentsMargins(0, 0, 0, 0);
    lecturas->setSpacing(2);
    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(6);
    // The leading stretch pushes the readings to the right edge, as in the row below.
    arriba->addStretch(1);
    arriba->addWidget(m_key);
    m_tempo->setFont(letras::conPuntos(font(), grande ? 22 : 14, QFont::Bold));
    arriba->addWidget(m_tempo);
    auto* abajo = new QHBoxLayout;
    abajo->setSpacing(5);
    abajo->addStretch(1);
    abajo->addWidget(m_estado);
    abajo->addWidget(m_resta);
    m_marca->setFont(letras::conPuntos(font(), 9, QFont::ExtraBold));
    abajo->addWidget(m_marca);
    lecturas->addLayout(arriba);
    lecturas->addLayout(abajo);
    fila->addWidget(m_lecturas);
    // Fixed keeps this column at the width its visible readings need, and the song block gets the
    // rest.
    m_lecturas->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    m_vu->setHorizontal(true);
    // The meter lies over the card's edge and leaves the clicks to the card.
    m_vu->setAttribute(Qt::WA_TransparentForMouseEvents);
    // This empty report is the first one, so its values are set without animation. It also fills
    // m_anterior, against which later reports are compared.
    poner(DeckVDJ{}, false);
}

// Builds one of the two song blocks with its own opacity effect and animation, so that one can
// fade out while the other fades in.
TarjetaDeck::Bloque TarjetaDeck::crearBloque(QWidget* padre)
{
    Bloque b;
    b.caja = new QWidget(padre);
    auto* columna = new QVBoxLayout(b.caja);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(m_grande ? 4 : 1);
    b.titulo = new LineaTexto(m_grande ? 19 : 14, QFont::Bold, b.caja);
    b.artista = new LineaTexto(m_grande ? 15 : 12, QFont::Normal, b.caja);
    // Titles and artists come from VirtualDJ: plain text, one line each, cut short with an ellipsis.
    for (LineaTexto* l : {b.titulo, b.artista}) {
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The same minimum goes into anchoMinimo, so the card's narrowest width leaves room for
        // it.
        l->setMinimumWidth(kCancionMinima);
        columna->addWidget(l);
    }
    b.artista->setColor(colores::secundario(this));
    b.fundido = new QGraphicsOpacityEffect(b.caja);
    b.fundido->setOpacity(1);
    // Off while still: an effect would draw the block through an offscreen buffer on every repaint.
    b.fundido->setEnabled(false);
    // The widget takes ownership of the effect; the animation belongs to the card.
    b.caja->setGraphicsEffect(b.fundido);
    b.animacion = new QPropertyAnimation(b.fundido, "opacity", this);
    b.animacion->setDuration(250);
    b.animacion->setEasingCurve(QEasingCurve::InOutQuad);
    // The callback captures these two pointers and not b, which is a local variable returned by
    // value.
    QGraphicsOpacityEffect* fundido = b.fundido;
    QWidget* caja = b.caja;
    connect(b.animacion, &QAbstractAnimation::finished, this, [fundido, caja] {
        // A block that has faded out is hidden; one that has faded in gets rid of its effect.
        // fundir turns the effect on again for the next fade.
        if (fundido->opacity() <= 0)
            caja->hide();
        else
            fundido->setEnabled(false);
    });
    return b;
}

// Starts from the opacity the block has now, so a fade turned round halfway does not jump: stopped
// at 0.4 and sent to 1, it runs from 0.4 to 1.
void TarjetaDeck::fundir(Bloque& b, qreal hasta)
{
    // stop does not emit finished, so interrupting a fade does not trigger the hiding in
    // crearBloque.
    b.animacion->stop();
    b.fundido->setEnabled(true);
    // Has to be read before show below, which clears the hidden state.
    b.animacion->setStartValue(b.caja->isHidden() ? 0.0 : b.fundido->opacity());
    b.animacion->setEndValue(hasta);
    b.caja->show();
    b.animacion->start();
}

// The callers pass the value reached so far as the start, so a change in the middle of a run
// continues from there.
void TarjetaDeck::animar(QVariantAnimation* a, qreal desde, qreal hasta)
{
    a->stop();
    a->setStartValue(desde);
    a->setEndValue(hasta);
    a->start();
}

void TarjetaDeck::poner(const DeckVDJ& d, bool master)
{
    // Both comparisons need the previous report, so they stand before m_d is overwritten. A
    // different deck number matters by itself, because the colour, the meter and the time left
    // follow it.
    const bool otroDeck = d.deck != m_d.deck;
    // Another file on the deck brings its song in with a fade, even under the same title; the
    // old song keeps its words while it fades out.
    const bool otraCancion = m_anterior && d.ruta != m_d.ruta;
    // Stored before anything can return, because the menu and the painting read the deck and its
    // state from m_d.
    m_d = d;
    if (otraCancion) {
        fundir(m_bloques[m_actual], 0.0);
        // Swaps 0 and 1. From here on m_titulo and m_artista belong to the incoming block.
        m_actual = 1 - m_actual;
        Bloque& nuevo = m_bloques[m_actual];
        m_titulo = nuevo.titulo;
        m_artista = nuevo.artista;
        fundir(nuevo, 1.0);
        nuevo.caja->raise();
    }
    const Vista v = vista(d, master);
    if (m_anterior && *m_anterior == v && !otroDeck)
        return;
    m_vista = v;
    ++m_cambios;
    const QColor color = EstiloVDJ::color(d.deck);
    m_titulo->setTexto(v.titulo);
    m_artista->setTexto(v.artista);
    // An unloaded deck shows neither readings nor meter.
    m_lecturas->setVisible(v.lecturas);
    m_vu->setVisible(v.lecturas);
    m_vu->setDeck(d.deck);
    m_key->setKey(v.key);
    m_tempo->setText(v.tempo);
    colorTexto(m_tempo, color);
    m_resta->setDeck(d.deck);
    // The master marks and the play state move over 0.12 s; a card's first report shows at once.
    if (!m_anterior) {
        m_brillo = v.master ? 1 : 0;
        m_sonar = v.sonando ? 1 : 0;
        pintarEstado();
    } else {
        // Compared with the old view, so m_anterior may be replaced only after both tests.
        if (m_anterior->master != v.master)
            animar(m_animBrillo, m_brillo, v.master ? 1 : 0);
        if (m_anterior->sonando != v.sonando)
            animar(m_animSonar, m_sonar, v.sonando ? 1 : 0);
    }
    // Needed even when nothing is animated, because the label's colour depends on the deck. The
    // play symbols do not use the deck's colour.
    pintarMarca();
    m_anterior = v;
    // Comes after the new texts are in, as it measures the labels' size hints.
    ajustarLecturas();
    update();
}

// Fades the label through the alpha of its text, so it keeps its place in the row until
// ajustarLecturas hides it.
void TarjetaDeck::pintarMarca()
{
    QColor color = EstiloVDJ::color(m_d.deck);
    color.setAlphaF(m_brillo);
    colorTexto(m_marca, color);
}

// At either end the label gets a single symbol. In between, with m_sonar at 0.25, the pause symbol
// is drawn at 0.75 and the play symbol at 0.25.
void TarjetaDeck::pintarEstado()
{
    const int lado = letras::pixeles(9);
    const qreal escala = devicePixelRatioF();
    const QPixmap pausa = iconos::pixmap("pause.fill", lado, colores::secundario(this), escala);
    const QPixmap play = iconos::pixmap("play.fill", lado, EstiloVDJ::verde(), escala);
    if (m_sonar <= 0 || m_sonar >= 1) {
        m_estado->setPixmap(m_sonar >= 1 ? play : pausa);
        return;
    }
    // Halfway between the two states both symbols show, one fading into the other.
    QPixmap mezcla(play.size().expandedTo(pausa.size()));
    // The pixmap was sized in device pixels; with the ratio set, the two symbols are drawn at
    // their logical size.
    mezcla.setDevicePixelRatio(play.devicePixelRatio());
    mezcla.fill(Qt::transparent);
    QPainter p(&mezcla);
    p.setOpacity(1 - m_sonar);
    p.drawPixmap(0, 0, pausa);
    p.setOpacity(m_sonar);
    p.drawPixmap(0, 0, play);
    // The painter has to let go of the pixmap before the label receives it.
    p.end();
    m_estado->setPixmap(mezcla);
}

// Adds margins, letter, gaps, song minimum and play symbol. A small card with a symbol 9 wide
// needs 8 + 22 + 8 + 44 + 8 + 9 + 8 = 107.
int TarjetaDeck::anchoMinimo() const
{
    return 8 + qRound(insignia().width()) + 8 + kCancionMinima + 8 + m_estado->sizeHint().width() + 8;
}

QSize TarjetaDeck::minimumSizeHint() const
{
    // What the card cannot give up: the letter, a few letters of the song and the play state.
    return {anchoMinimo(), QWidget::minimumSizeHint().height()};
}

// Starts from all the readings the view has and switches them off one by one until the wider of
// the two rows fits. It runs after each new view, on a resize and when the master fade ends.
void TarjetaDeck::ajustarLecturas()
{
    const Vista& v = m_vista;
    // While the mark is still fading out it counts as present.
    bool marca = v.master || m_brillo > 0;
    bool key = !v.key.isEmpty();
    bool resta = v.resta;
    bool tempo = !v.tempo.isEmpty();
    if (v.lecturas) {
        // The width left for the readings column. The play symbol is added back because the bottom
        // row counts it: a small card 200 wide with a symbol of 9 has 200 - 107 + 9 = 102.
        const int libre = width() - anchoMinimo() + m_estado->sizeHint().width();
        const auto fila = [](std::initializer_list<std::pair<bool, int>> piezas, int separacion) {
            int ancho = 0;
            int n = 0;
            for (const auto& [ver, a] : piezas)
                if (ver) {
                    ancho += a;
                    ++n;
                }
            // Gaps lie between pieces, so there is one fewer than pieces, and none for an empty
            // row.
            return ancho + separacion * std::max(0, n - 1);
        };
        // Reads the flags by reference, so each call measures what is still switched on. The 6 and
        // 5 repeat the spacings of the two rows in the constructor.
        const auto ancho = [&] {
            return std::max(fila({{key, m_key->sizeHint().width()}, {tempo, m_tempo->sizeHint().width()}}, 6),
                            fila({{true, m_estado->sizeHint().width()},
                                  {resta, m_resta->sizeHint().width()},
                                  {marca, m_marca->sizeHint().width()}},
                                 5));
        };
        // Least needed first: the master also shows in the badge and the border, the key and the time
        // left matter less in the booth than the tempo.
        for (bool* dejar : {&marca, &key, &resta, &tempo}) {
            // With 102 free, a top row of 86 and a bottom row of 9 + 40 + 45 + 10 = 104, the
            // master mark goes; the bottom row drops to 54 and the loop ends.
            if (ancho() <= libre)
                break;
            *dejar = false;
        }
    }
    bool cambio = false;
    for (auto [w, ver] : {std::pair<QWidget*, bool>{m_key, key}, {m_tempo, tempo}, {m_resta, resta}, {m_marca, marca}})
        if (w->isVisibleTo(this) != ver) {
            w->setVisible(ver);
            cambio = true;
        }
    // Laid out now, so no frame shows the readings cut.
    if (cambio && m_lecturas->isVisibleTo(this)) {
        // The inner layout goes first, so that the card's layout works with the column's new
        // width.
        m_lecturas->layout()->activate();
        layout()->activate();
    }
}

// True while either song block is fading; animando covers the master mark and the play state.
bool TarjetaDeck::fundiendo() const
{
    for (const Bloque& b : m_bloques)
        if (b.animacion->state() == QAbstractAnimation::Running)
            return true;
    return false;
}

// The block that is not current: the one fading out during a change of song, and the hidden one
// afterwards.
QWidget* TarjetaDeck::saliente() const
{
    return m_bloques[1 - m_actual].caja;
}

bool TarjetaDeck::animando() const
{
    return m_animBrillo->state() == QAbstractAnimation::Running ||
           m_animSonar->state() == QAbstractAnimation::Running;
}

// Reads the deck's state once, when the menu is filled. Play and eject need a loaded deck that is
// not playing, sync just a loaded one.
void TarjetaDeck::llenarMenu(QMenu& menu) const
{
    PuenteVDJ* p = &m_p;
    const int n = m_d.deck;
    QAction* play = menu.addAction(m_d.sonando ? L("Ya suena") : L("▶︎ Play"));
    play->setEnabled(m_d.cargado && !m_d.sonando);
    // The deck number is copied, so a report that arrives while the menu is open cannot redirect
    // the command. The menu is the context object, so the connection ends with it.
    QObject::connect(play, &QAction::triggered, &menu, [p, n] { mandarSinEsperar(p, QStringLiteral("play"), n); });
    QAction* sync = menu.addAction(L("Sync"));
    sync->setEnabled(m_d.cargado);
    QObject::connect(sync, &QAction::triggered, &menu, [p, n] { mandarSinEsperar(p, QStringLiteral("sync"), n); });
    QAction* expulsar = menu.addAction(L("⏏ Expulsar"));
    expulsar->setEnabled(m_d.cargado && !m_d.sonando);
    QObject::connect(expulsar, &QAction::triggered, &menu, [p, n] { p->expulsar(n); });
}

// Centred in height: a small card 50 high puts the letter's box at 14. The left edge of 8 equals
// the row's margin.
QRectF TarjetaDeck::insignia() const
{
    const qreal lado = m_grande ? 30 : 22;
    return {8, (height() - lado) / 2, lado, lado};
}

void TarjetaDeck::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = EstiloVDJ::color(m_d.deck);
    // 0 for another deck, 1 for the master, in between while the mark moves.
    const qreal m = m_brillo;
    QPainterPath fondo;
    // The inset of half a unit keeps the one-unit border inside the card.
    fondo.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    // The alpha goes from 9 for an ordinary deck to 18 for the master.
    p.fillPath(fondo, QColor(255, 255, 255, qRound((0.035 + 0.035 * m) * 255)));
    if (m > 0) {
        QColor borde = color;
        borde.setAlphaF(0.5 * m);
        p.setPen(QPen(borde, 1));
        p.drawPath(fondo);
    }

    const QRectF r = insignia();
    if (m > 0) {
        // The glow of the master deck's letter.
        for (int i = 3; i >= 1; --i) {
            // The layers run from widest to narrowest. At full brightness their alphas are 0.15,
            // 0.2 and 0.3, and they overlap, so the glow grows stronger towards the letter.
            QColor halo = color;
            halo.setAlphaF(0.6 * m / (i + 1));
            QPainterPath aura;
            aura.addRoundedRect(r.adjusted(-i * 1.5, -i * 1.5, i * 1.5, i * 1.5), 6 + i, 6 + i);
            p.fillPath(aura, halo);
        }
    }
    QColor relleno = color;
    relleno.setAlphaF(0.45 + 0.55 * m);
    QPainterPath caja;
    caja.addRoundedRect(r, 6, 6);
    p.fillPath(caja, relleno);
    p.setPen(QColor(0, 0, 0, qRound(0.85 * 255)));
    p.setFont(letras::conPuntos(font(), m_grande ? 20 : 13, QFont::Black));
    p.drawText(r, Qt::AlignCenter, m_vista.letra);
}

void TarjetaDeck::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The width decides which readings fit, so they are chosen again at each new size.
    ajustarLecturas();
    colocarVu();
}

void TarjetaDeck::colocarVu()
{
    // Three high and one above the bottom: in a card 50 high it starts at 46. The width is held at
    // zero for cards narrower than 20.
    m_vu->setGeometry(10, height() - 1 - 3, std::max(0, width() - 20), 3);
    m_vu->raise();
}

void TarjetaDeck::contextMenuEvent(QContextMenuEvent* evento)
{
    // The menu is a local object, filled anew from the latest report at each opening.
    QMenu menu(this);
    llenarMenu(menu);
    Gestos::actual().mostrarMenu(menu, evento->globalPos());
}

// --- TiempoGrabacion ----------------------------------------------------------------------------

TiempoGrabacion::TiempoGrabacion(VivoVDJ& vivo, QWidget* parent) : QLabel(parent), m_vivo(vivo)
{
    setTextFormat(Qt::PlainText);
    QFont f = letras::conPuntos(font(), 12.5, QFont::Bold);
    f.setStyleHint(QFont::Monospace);
    setFont(f);
    connect(&m_vivo, &VivoVDJ::grabTiempoChanged, this, &TiempoGrabacion::poner);
    // The signal tells of later changes, so the first text is set by hand.
    poner();
}

void TiempoGrabacion::poner()
{
    setText(L("Grabando %@", m_vivo.grabTiempo()));
}
