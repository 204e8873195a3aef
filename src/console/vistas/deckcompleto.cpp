/*
 * Builds and paints the full panel of one deck, from its badge down to its transport pads. The
 * constructor stacks the pieces and leaves it to aplicar() to fill them. From then on the bridge's
 * change and connection signals call aplicar(), which replaces m_d and m_master and hands the new
 * record to the pieces. The pads send their commands through the same bridge, and the panel
 * follows when a report comes back. Width takes a separate path: medio() decides what fits, and
 * both ajustarMedio() on a resize and altoPara() for a host's question rely on it.
 */
#include "console/vistas/deckcompleto.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "console/arrastrecompa.h"
#include "console/caratulas.h"
#include "console/estilovdj.h"
#include "console/ondas.h"
#include "console/vistas/botonvdj.h"
#include "console/vistas/filasdeck.h"
#include "console/vistas/latido.h"
#include "console/vistas/minionda.h"
#include "console/vistas/pastillakey.h"
#include "console/vistas/pitchvdj.h"
#include "console/vistas/preguntadeck.h"
#include "tracks/lineatexto.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The deck's letter on its colour, glowing while the deck is master.
class Insignia : public QWidget
{
public:
    // The shadow effect stays installed for the badge's whole life and belongs to the widget once
    // setGraphicsEffect takes it. The badge starts with an invisible glow rather than with none.
    Insignia(const QString& letra, const QColor& color, QWidget* parent)
        : QWidget(parent), m_letra(letra), m_color(color), m_brillo(new QGraphicsDropShadowEffect(this))
    {
        setFixedSize(26, 26);
        m_brillo->setOffset(0, 0);
        m_brillo->setBlurRadius(12);
        setGraphicsEffect(m_brillo);
        setMaster(false);
    }
    // Switches the glow by alpha alone: 0.7 of the deck's colour for the master, 0 for any other
    // deck.
    void setMaster(bool master)
    {
        QColor c = m_color;
        c.setAlphaF(master ? 0.7F : 0.0F);
        m_brillo->setColor(c);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), 7, 7);
        p.fillPath(forma, m_color);
        p.setFont(letras::conPuntos(font(), 15, QFont::Black));
        p.setPen(QColor::fromRgbF(0, 0, 0, 0.85F));
        p.drawText(rect(), Qt::AlignCenter, m_letra);
    }

private:
    QString m_letra;
    QColor m_color;
    QGraphicsDropShadowEffect* m_brillo;
};

// An invalid `color` selects the palette's placeholder colour, as the "BPM" caption does. The
// plain text format keeps angle brackets in a text from being read as markup.
QLabel* rotulo(const QString& texto, qreal puntos, QFont::Weight peso, const QColor& color, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(letras::conPuntos(l->font(), puntos, peso));
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, color.isValid() ? color : paleta.color(QPalette::PlaceholderText));
    l->setPalette(paleta);
    return l;
}

} // namespace

// The braces fill the fields by position, so the inner list must follow the declaration order of
// PlatoVDJ::Modelos, with the waves after it.
ModelosConsola ModelosConsola::delPrograma()
{
    return {{PuenteVDJ::shared(), VivoVDJ::shared(), Latido::shared(), ColaVDJ::shared(), Caratulas::shared(),
             ArrastreCompa::shared(), Avisos::shared()},
            Ondas::shared()};
}

TiemposDeck::TiemposDeck(int n, VivoVDJ& vivo, Latido& latido, QWidget* parent) : TiemposCapas(vivo, latido, parent)
{
    setDeck(n);
    setFixedSize(136, 34);
}

// Of `m` the deck itself keeps only the bridge, by reference, so the bridge must outlive the
// panel. Pieces created without a parent get one when their layout is attached to this widget.
DeckCompleto::DeckCompleto(int n, const ModelosConsola& m, QWidget* parent)
    : QWidget(parent), m_n(n), m_puente(m.plato.puente), m_color(EstiloVDJ::color(n))
{
    m_d.deck = n;
    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(10, 10, 10, 10);
    pila->setSpacing(8);
    pila->addWidget(cabecera());

    // cabecera() has to run before this: it creates m_bpm, and the times go under it, in the
    // column of that label's parent widget. The cast holds only while that column is a
    // QVBoxLayout.
    m_tiempos = new TiemposDeck(n, m.plato.vivo, m.plato.latido);
    static_cast<QVBoxLayout*>(m_bpm->parentWidget()->layout())->addWidget(m_tiempos, 0, Qt::AlignRight);

    m_minionda = new MiniOnda(m.ondas, m.plato.vivo, m.plato.puente, m.plato.latido);
    m_minionda->setColor(m_color);
    pila->addWidget(m_minionda);

    auto* medio = new QHBoxLayout;
    medio->setSpacing(12);
    // Kept so that altoPara() can recognise this row among the stack's items by its address.
    m_medio = medio;
    m_filas = new FilasDeck(n, m.plato.puente, m.plato.vivo);
    // For any other number m_plato and m_pitch stay null, which is why later code tests them
    // before use.
    const bool conPlato = n == 1 || n == 2;
    if (conPlato) {
        m_plato = new PlatoVDJ(n, m.plato, 156);
        m_pitch = new PitchVDJ(n, m.plato.puente, m.plato.vivo, m.plato.latido);
        m_pitch->setColor(m_color);
    }
    // The platter sits at the outer edge of each deck, the pitch between it and the pads.
    if (n == 2) {
        medio->addWidget(m_plato, 0, Qt::AlignTop);
        medio->addWidget(m_pitch, 0, Qt::AlignTop);
    }
    medio->addWidget(m_filas, 1, Qt::AlignTop);
    if (n == 1) {
        medio->addWidget(m_pitch, 0, Qt::AlignTop);
        medio->addWidget(m_plato, 0, Qt::AlignTop);
    }
    pila->addLayout(medio);
    // Spare height collects here, which keeps the transport pads at the bottom edge.
    pila->addStretch(1);
    pila->addWidget(transportes());

    connect(&m_puente, &PuenteVDJ::cambiado, this, &DeckCompleto::aplicar);
    connect(&m_puente, &PuenteVDJ::conectadoChanged, this, &DeckCompleto::aplicar);
    // Fills the panel without waiting for a report. It must come last, since aplicar() writes to
    // nearly every piece made above.
    aplicar();
}

namespace {
// The deck's side margins, the gaps beside the pitch and the platter, and their widths.
constexpr int kMargenes = 20;
constexpr int kHueco = 12;
constexpr int kAnchoPitch = 70;
constexpr int kPlatoMayor = 156;
constexpr int kPlatoMenor = 112;
// The pads' room below which the pitch gives way, and the room the platter leaves them.
constexpr int kFilasConPitch = 240;
constexpr int kFilasConPlato = 280;
} // namespace

// Settles the pitch first, then gives the platter what the pads can spare. At 520 points the
// interior is 500; the pitch and its gap take 82, leaving 418, and 418 - 12 - 280 makes a platter
// of 126. At 340 the pads would keep only 238 beside the pitch, so it goes, and the platter's 28
// is under 112 and becomes 0. The pitch shows from 342 points, the platter from 506, at full size
// from 550.
DeckCompleto::Medio DeckCompleto::medio(int ancho)
{
    Medio m;
    const int interior = ancho - kMargenes;
    m.pitch = interior - kAnchoPitch - kHueco >= kFilasConPitch;
    const int resto = interior - (m.pitch ? kAnchoPitch + kHueco : 0);
    // Without the pitch the interior is at most 321, so this gives 29 or less: the platter never
    // shows alone.
    const int plato = std::min(kPlatoMayor, resto - kHueco - kFilasConPlato);
    m.plato = plato >= kPlatoMenor ? plato : 0;
    return m;
}

// The choice depends on the deck's width alone, so hiding or resizing the pieces cannot feed back
// into it. One null check covers the pitch as well, because the constructor makes both or neither.
void DeckCompleto::ajustarMedio()
{
    if (!m_plato)
        return;
    const Medio m = medio(width());
    // A platter about to be hidden keeps its last side, as 0 here means "none" and not a size.
    if (m.plato)
        m_plato->setLado(m.plato);
    m_plato->setVisible(m.plato > 0);
    m_pitch->setVisible(m.pitch);
}

void DeckCompleto::setMiniOnda(bool ver)
{
    m_minionda->setVisible(ver);
}

// Adds up the stack by hand for a width and an overview setting that need not be the current ones,
// so a host can ask before it changes anything. The gaps come at the end: with the overview there
// are 4 pieces, hence 3 gaps of 8 points, on top of 20 of margins.
int DeckCompleto::altoPara(int ancho, bool miniOnda) const
{
    auto* pila = static_cast<QBoxLayout*>(layout());
    const QMargins margen = pila->contentsMargins();
    const int interior = ancho - margen.left() - margen.right();
    int alto = margen.top() + margen.bottom();
    int piezas = 0;
    for (int i = 0; i < pila->count(); ++i) {
        QLayoutItem* item = pila->itemAt(i);
        const bool mini = item->widget() == m_minionda;
        // The stretch needs no height. The overview counts by `miniOnda`, whether or not it is
        // hidden now; any other piece drops out when its item is empty, as a hidden widget's is.
        if (item->spacerItem() || (mini ? !miniOnda : item->isEmpty()))
            continue;
        ++piezas;
        if (mini) {
            // Asked for while hidden, its layout item has no size: the overview's own height.
            alto += m_minionda->minimumHeight();
            continue;
        }
        // Header and transport: a piece whose height depends on its width is measured at the
        // interior width, the others by their size hint.
        if (item->layout() != m_medio) {
            alto += item->hasHeightForWidth() ? item->heightForWidth(interior) : item->sizeHint().height();
            continue;
        }
        // The platter and the pitch as ajustarMedio leaves them at this width, the pads beside them.
        const Medio m = medio(ancho);
        // What is left for the pads after each neighbour and its gap. On deck 1 at 520 points: 500
        // - (126 + 12) - (70 + 12) = 280, exactly the room medio() reserves for them.
        int filas = interior;
        int medioAlto = m.plato;
        if (m.plato)
            filas -= m.plato + kHueco;
        if (m.pitch && m_pitch) {
            filas -= kAnchoPitch + kHueco;
            medioAlto = std::max(medioAlto, m_pitch->sizeHint().height());
        }
        // The pieces stand side by side, so the row is as tall as its tallest one.
        alto += std::max(medioAlto, m_filas->heightForWidth(filas));
    }
    return alto + std::max(0, piezas - 1) * pila->spacing();
}

// The width is fixed here because the layout's own minimum includes the platter and the pitch
// while they show. With that minimum a host's layout could not shrink the deck to the width at
// which ajustarMedio() hides them.
QSize DeckCompleto::minimumSizeHint() const
{
    // The platter and the pitch give way by themselves; the rest needs this much.
    return {kAnchoMinimo, QWidget::minimumSizeHint().height()};
}

void DeckCompleto::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    ajustarMedio();
}

// Zero and negative tempos give the dash; 127.96 gives "128.0".
QString DeckCompleto::textoBpm(double bpm)
{
    return bpm > 0 ? QString::asprintf("%.1f", bpm) : QStringLiteral("—");
}

// Creates the pieces with placeholder values that aplicar() replaces. The titles carry the only
// stretch factor, so they take the width that the badge and the tempo column leave.
QWidget* DeckCompleto::cabecera()
{
    auto* w = new QWidget;
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(10);
    auto* insignia = new Insignia(DeckVDJ::letra(m_n), m_color, w);
    m_insignia = insignia;
    fila->addWidget(insignia, 0, Qt::AlignVCenter);

    auto* titulos = new QWidget(w);
    auto* bloque = new QVBoxLayout(titulos);
    bloque->setContentsMargins(0, 0, 0, 0);
    bloque->setSpacing(2);
    m_titulo = new LineaTexto(17, QFont::Bold, w);
    // The title and the artist fade in with a new track, each on its own: effects must not nest,
    // and the master mark beside the artist has one of its own.
    m_fundidoTitulo = new QGraphicsOpacityEffect(m_titulo);
    m_fundidoTitulo->setOpacity(1);
    m_titulo->setGraphicsEffect(m_fundidoTitulo);
    bloque->addWidget(m_titulo);
    auto* linea = new QHBoxLayout;
    linea->setSpacing(6);
    m_artista = new LineaTexto(13, QFont::Normal, w);
    m_fundidoArtista = new QGraphicsOpacityEffect(m_artista);
    m_fundidoArtista->setOpacity(1);
    m_artista->setGraphicsEffect(m_fundidoArtista);
    m_artista->setColor(palette().color(QPalette::PlaceholderText));
    linea->addWidget(m_artista);
    m_marca = rotulo(QStringLiteral("MASTER"), 9, QFont::Black, m_color, w);
    QFont f = m_marca->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    m_marca->setFont(f);
    // The mark starts hidden, so it takes no room beside the artist, and transparent, so its first
    // fade rises from 0.
    m_fundidoMarca = new QGraphicsOpacityEffect(m_marca);
    m_fundidoMarca->setOpacity(0);
    m_marca->setGraphicsEffect(m_fundidoMarca);
    m_marca->hide();
    linea->addWidget(m_marca);
    linea->addStretch(1);
    bloque->addLayout(linea);
    fila->addWidget(titulos, 1);

    auto* tempo = new QWidget(w);
    auto* columna = new QVBoxLayout(tempo);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(2);
    auto* valores = new QHBoxLayout;
    valores->setSpacing(8);
    m_pastilla = new PastillaKey(QString(), true, tempo);
    valores->addWidget(m_pastilla, 0, Qt::AlignBottom);
    m_bpm = rotulo(QStringLiteral("—"), 28, QFont::Bold, m_color, tempo);
    QFont digitos = m_bpm->font();
    // Digits of equal width, so the tempo does not jitter as it changes.
    digitos.setStyleHint(QFont::Monospace);
    m_bpm->setFont(digitos);
    valores->addWidget(m_bpm, 0, Qt::AlignBottom);
    valores->addWidget(rotulo(QStringLiteral("BPM"), 9, QFont::Bold, QColor(), tempo), 0, Qt::AlignBottom);
    columna->addLayout(valores);
    columna->setAlignment(valores, Qt::AlignRight);
    fila->addWidget(tempo, 0, Qt::AlignTop);
    return w;
}

QWidget* DeckCompleto::transportes()
{
    auto* w = new QWidget;
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    // In a narrow deck the pads narrow down to what keeps their labels whole.
    const auto pad = [&](const QString& texto, qreal ancho, qreal letra, const QColor& color) {
        auto* b = new BotonVDJ(texto, w);
        b->setAlto(40);
        b->setLetra(letra);
        b->setColor(color);
        b->setMaximumWidth(qRound(ancho));
        // The lower bound is the legible width, at least 52, but never above the pad's own
        // maximum. A 78-point pad whose label needs 60 can shrink to 60; one that needs 90 stays
        // at 78. The 44-point eject pad cannot shrink at all.
        b->setMinimumWidth(std::min(qRound(ancho), std::max(b->anchoLegible(), 52)));
        fila->addWidget(b);
        return b;
    };
    m_cue = pad(QStringLiteral("CUE"), 78, 14, m_color);
    connect(m_cue, &QAbstractButton::clicked, this,
            [this] { m_puente.control(QStringLiteral("cue_button"), m_n, 0, 0, QString()); });
    m_play = pad(QString(), 96, 16, EstiloVDJ::verde());
    // m_d is read at the moment of the click, so the command follows the last report: a deck shown
    // as playing gets "pause".
    connect(m_play, &QAbstractButton::clicked, this, [this] {
        m_puente.control(m_d.sonando ? QStringLiteral("pause") : QStringLiteral("play"), m_n, 0, 0, QString());
    });
    m_sync = pad(QStringLiteral("SYNC"), 78, 14, m_color);
    connect(m_sync, &QAbstractButton::clicked, this,
            [this] { m_puente.control(QStringLiteral("sync"), m_n, 0, 0, QString()); });
    m_eject = pad(QString(), 44, 13, colores::pool());
    m_eject->setIcono("eject.fill");
    m_eject->setMinimumWidth(44);
    connect(m_eject, &QAbstractButton::clicked, this, &DeckCompleto::expulsar);
    fila->addStretch(1);
    return w;
}

// Any other name returns null.
BotonVDJ* DeckCompleto::transporte(const QString& nombre) const
{
    if (nombre == u"cue")
        return m_cue;
    if (nombre == u"play")
        return m_play;
    if (nombre == u"sync")
        return m_sync;
    if (nombre == u"eject")
        return m_eject;
    return nullptr;
}

// A deck that is not playing is emptied at once. A playing one opens a question, and only its yes
// answer sends the command; further clicks while that question is open do nothing.
void DeckCompleto::expulsar()
{
    if (!m_d.sonando) {
        m_puente.expulsar(m_n);
        return;
    }
    if (m_alerta)
        return;
    const QString letra = m_d.letra();
    PreguntaDeck pregunta;
    pregunta.titulo = [letra] { return L("Deck %@ está sonando. ¿Expulsar?", letra); };
    pregunta.texto = [] { return L("La música de ese deck se corta."); };
    pregunta.no = [] { return L("Cancelar"); };
    pregunta.si = [] { return L("Expulsar"); };
    pregunta.alSi = [this] { m_puente.expulsar(m_n); };
    // m_alerta is a QPointer, so it returns to null by itself when the box is destroyed, and the
    // next click can ask again.
    preguntarDeck(this, std::move(pregunta), this, [this](QMessageBox* caja) { m_alerta = caja; });
}

QMessageBox* DeckCompleto::alerta() const
{
    return m_alerta;
}

QString DeckCompleto::titulo() const
{
    return m_titulo->texto();
}

QString DeckCompleto::artista() const
{
    return m_artista->texto();
}

QString DeckCompleto::bpm() const
{
    return m_bpm->text();
}

// isHidden() reflects the explicit hide from aplicar(), not whether the window is on screen, so
// this also answers for a panel not yet shown.
PastillaKey* DeckCompleto::pastilla() const
{
    return m_pastilla->isHidden() ? nullptr : m_pastilla;
}

bool DeckCompleto::masterVisible() const
{
    // Fading out counts as gone.
    return !m_marca->isHidden() && m_master;
}

double DeckCompleto::opacidadTitulo() const
{
    return m_fundidoTitulo->opacity();
}

// The animation is a child of the effect it drives and deletes itself when it stops, so callers
// keep no pointer to it.
void DeckCompleto::fundir(QGraphicsOpacityEffect* efecto, double desde, double hasta, int ms)
{
    auto* a = new QPropertyAnimation(efecto, "opacity", efecto);
    a->setStartValue(desde);
    a->setEndValue(hasta);
    a->setDuration(ms);
    a->setEasingCurve(QEasingCurve::InOutQuad);
    // A fade to 0 leaves the mark transparent but still in the layout; hiding it at the end frees
    // its room. m_master is read again then, because the deck may have become master once more
    // during the fade.
    if (efecto == m_fundidoMarca && hasta == 0)
        connect(a, &QAbstractAnimation::finished, m_marca, [this] {
            if (!m_master)
                m_marca->hide();
        });
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

// Redraws the whole panel from the bridge's current state. The previous path and master flag are
// saved before m_d and m_master are overwritten, since the fades depend on what changed.
void DeckCompleto::aplicar()
{
    const std::optional<DeckVDJ> reportado = m_puente.deck(m_n);
    const QString rutaAntes = m_d.ruta;
    const bool masterAntes = m_master;
    // A deck the bridge does not report becomes an empty record. The number is set again below
    // because that record does not carry it.
    m_d = reportado.value_or(DeckVDJ());
    m_d.deck = m_n;
    const std::optional<DeckVDJ> master = m_puente.deckMaster();
    m_master = master && master->deck == m_n;
    const bool controles = m_puente.conControles();

    static_cast<Insignia*>(m_insignia)->setMaster(m_master);
    if (m_d.vacio()) {
        m_titulo->setTexto(L("Deck vacío · arrastra una canción aquí"));
        m_titulo->setColor(palette().color(QPalette::PlaceholderText));
    } else {
        m_titulo->setTexto(m_d.titulo);
        m_titulo->setColor(QColor());
    }
    m_artista->setTexto(m_d.artista);
    // A new track fades in; the master mark comes and goes with a fade. Off screen, at once.
    const bool animar = isVisible();
    // The path identifies the track: a report with a new tempo or title under the same path starts
    // no fade. Emptying the deck also changes the path, so the empty notice fades in too.
    if (m_d.ruta != rutaAntes && animar) {
        for (QGraphicsOpacityEffect* efecto : {m_fundidoTitulo, m_fundidoArtista})
            fundir(efecto, 0, 1, 250);
    }
    // The second condition brings the mark back whenever the deck is master but the mark is
    // hidden, even if the flag itself did not change.
    if (m_master != masterAntes || (m_master && m_marca->isHidden())) {
        if (m_master)
            m_marca->show();
        if (animar) {
            // Starting from the present opacity avoids a jump when the master changes back before
            // the 120 ms are over. show() has to come first, or a rising fade would run on a
            // hidden label.
            fundir(m_fundidoMarca, m_fundidoMarca->opacity(), m_master ? 1 : 0, 120);
        } else {
            m_fundidoMarca->setOpacity(m_master ? 1 : 0);
            m_marca->setVisible(m_master);
        }
    }

    // A missing key and an empty one are treated alike: the pill is hidden.
    const QString key = m_d.key.value_or(QString());
    m_pastilla->setKey(key);
    m_pastilla->setVisible(!key.isEmpty());
    m_bpm->setText(textoBpm(m_d.bpm));
    m_tiempos->setLargo(m_d.largo);

    m_minionda->setDeck(m_d);
    if (m_plato)
        m_plato->setDeck(m_d);
    m_filas->fijar(m_d, controles);

    // Cue needs both the plugin's controls and a loaded deck; play, sync and eject below need only
    // the loaded deck.
    m_cue->setEnabled(controles && m_d.cargado);
    m_cue->setToolTip(controles ? L("cue_button: el CUE de VirtualDJ, según su modo de cue")
                                : L("Necesita el plugin 1.2.8"));
    // Icon, active look and tooltip all come from the same flag the click handler reads, so the
    // pad shows the command it will send.
    m_play->setIcono(m_d.sonando ? QByteArrayLiteral("pause.fill") : QByteArrayLiteral("play.fill"));
    m_play->setActivo(m_d.sonando);
    m_play->setEnabled(m_d.cargado);
    m_play->setToolTip(m_d.sonando ? QStringLiteral("pause") : QStringLiteral("play"));
    m_sync->setEnabled(m_d.cargado);
    m_eject->setEnabled(m_d.cargado);
    m_eject->setToolTip(m_d.sonando ? L("Expulsar (el deck está sonando: pide confirmación)")
                                    : L("Expulsar: vacía el deck para poner otra canción (unload)"));
    update();
}

void DeckCompleto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a point inward, so the 1-point border drawn at the end falls inside the widget instead
    // of being cut at its edge.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath forma;
    forma.addRoundedRect(caja, 12, 12);
    p.fillPath(forma, EstiloVDJ::fondoDeck());
    if (m_plato && m_plato->isVisible()) {
        // The platter's shadow falls on the panel, 4 points down and 10 soft. It is drawn once:
        // the platter repaints at display rate, and the panel under it with it.
        const qreal r = m_plato->width() / 2.0;
        const qreal escala = devicePixelRatioF();
        const qreal lado = 2 * (r + 10);
        // The pixmap is made again only when the platter's size or the screen's scale changes. A
        // 156-point platter has r = 78, so `lado` is 176, which takes 352 pixels at scale 2.
        if (m_sombra.isNull() || m_sombra.deviceIndependentSize().width() != lado
            || m_sombra.devicePixelRatio() != escala) {
            m_sombra = QPixmap((QSizeF(lado, lado) * escala).toSize());
            m_sombra.setDevicePixelRatio(escala);
            m_sombra.fill(Qt::transparent);
            QPainter s(&m_sombra);
            s.setRenderHint(QPainter::Antialiasing);
            QRadialGradient degradado(QPointF(lado / 2, lado / 2), r + 10);
            // The shadow is even up to 10 points inside the platter's rim and fades to nothing 10
            // points outside it. With r = 78 the fade starts at 68 / 88, about 0.77 of the radius.
            const qreal borde = (r - 10) / (r + 10);
            degradado.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.55F));
            degradado.setColorAt(borde, QColor::fromRgbF(0, 0, 0, 0.55F));
            degradado.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
            s.setPen(Qt::NoPen);
            s.setBrush(degradado);
            s.drawEllipse(QRectF(0, 0, lado, lado));
        }
        // The centre is mapped at each paint because the layout moves the platter with the deck's
        // width and its side of the console.
        const QPointF centro = QRectF(m_plato->mapTo(this, QPoint(0, 0)), QSizeF(m_plato->size())).center();
        p.drawPixmap(centro + QPointF(-lado / 2, 4 - lado / 2), m_sombra);
    }
    // Drawn after the shadow so that the outline stays on top: the deck's colour at 0.35 for the
    // master, a faint white otherwise.
    QColor borde = m_master ? m_color : QColor(Qt::white);
    borde.setAlphaF(m_master ? 0.35F : 0.05F);
    p.setPen(QPen(borde, 1));
    p.drawPath(forma);
}
