/*
 * Paints and runs the button that enters companion mode, and shows the bubble under it. Its
 * colours and texts depend on `vdj` and `plugin`, which read the bridge and the neighbours' state,
 * or a fixed test value when one is given. Changes in those sources lead to `refrescar`, which
 * renews the texts, the layout and the painting. The bubble follows a flag in the neighbours'
 * state: `seguirGlobo` shows or removes it to match, and a click on the button or a closed bubble
 * clears the flag.
 */
#include "companion/vistas/botoncompanero.h"

#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "companion/modo.h"
#include "companion/vistas/globocompanero.h"
#include "tracks/barrapreescucha.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// `sizeHint` and `paintEvent` both use the margins or the gap, so the width asked for matches the
// width drawn. A measure changed in just one of them would cut the text or leave a hole.
constexpr qreal kMargenH = 10;
constexpr qreal kMargenV = 3;
constexpr qreal kEntre = 8;
constexpr qreal kRadio = 8;
constexpr qreal kPunto = 7;

int ladoSimbolo()
{
    return letras::pixeles(17);
}

} // namespace

// Only gives the text, "Ctrl+Shift+K", for the subtitle and the tooltips; no shortcut is
// registered here.
QString teclaCompanero()
{
    // Written the same in every language, short enough for the button's second line.
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K).toString(QKeySequence::PortableText);
}

BotonCompanero::BotonCompanero(QWidget* parent)
    : BotonCompanero(PuenteVDJ::shared(), EstadoVecinos::shared(), Modo::shared(), std::nullopt, parent)
{
}

BotonCompanero::BotonCompanero(PuenteVDJ& puente, EstadoVecinos& estado, Modo& modo,
                               std::optional<PruebaCompanero> prueba, QWidget* parent)
    : QAbstractButton(parent), m_puente(puente), m_estado(estado), m_modo(modo), m_prueba(prueba)
{
    setObjectName(QStringLiteral("botonCompanero"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);

    connect(this, &QAbstractButton::clicked, this, &BotonCompanero::pulsar);
    connect(&m_puente, &PuenteVDJ::abiertoChanged, this, &BotonCompanero::refrescar);
    connect(&m_puente, &PuenteVDJ::conectadoChanged, this, &BotonCompanero::refrescar);
    connect(&m_estado, &EstadoVecinos::hayPluginChanged, this, &BotonCompanero::refrescar);
    connect(&m_estado, &EstadoVecinos::globoCompaChanged, this, &BotonCompanero::seguirGlobo);
    refrescar();
}

bool BotonCompanero::vdj() const
{
    return m_prueba ? m_prueba->vdj : m_puente.abierto();
}

// An unknown plugin state counts as no, and then a connected bridge can still turn the answer to
// yes. The same happens when the state is a known no.
bool BotonCompanero::plugin() const
{
    if (m_prueba)
        return m_prueba->plugin;
    // What the plugin manager knows, or else what the running bridge shows: a plugin that answers
    // is installed.
    return m_estado.hayPlugin().value_or(false) || m_puente.conectado();
}

// There are three titles, not four: the plugin matters only while VirtualDJ is open.
QString BotonCompanero::titulo() const
{
    if (!vdj())
        return L("Modo compañero");
    return plugin() ? L("Controlar VirtualDJ desde aquí") : L("Abrir encima de VirtualDJ");
}

QString BotonCompanero::subtitulo() const
{
    return vdj() ? L("modo compañero · %@", teclaCompanero()) : L("para usar encima de VirtualDJ");
}

// The titles differ in length and the size policy is fixed, so the layout must ask for the size
// again or a longer title would be elided in the old width. The accessible name is set by hand
// because the button paints its own words and never sets `text()`.
void BotonCompanero::refrescar()
{
    setToolTip(vdj() ? L("Pone la app encima de VirtualDJ: busca, cola, Mix now y peticiones sin salir de la cabina "
                         "(%@)",
                         teclaCompanero())
                     : L("Encoge la app para usarla encima de VirtualDJ o al lado de Serato, rekordbox o Traktor (%@)",
                         teclaCompanero()));
    setAccessibleName(titulo());
    updateGeometry();
    update();
}

void BotonCompanero::pulsar()
{
    // Cleared before entering, so the bubble is no longer wanted by the time the mode changes.
    m_estado.setGloboCompa(false);
    m_modo.entrar();
}

// Makes the bubble match the flag, and may be called at any time. If the flag is raised while the
// button is hidden nothing is shown, and `showEvent` tries again later.
void BotonCompanero::seguirGlobo()
{
    if (m_estado.globoCompa() && isVisible()) {
        // Built the first time it shows: most starts never show it.
        if (!m_globo) {
            auto* contenido = new GloboCompanero();
            m_globo = new GloboAviso(contenido, this, true);
            // A click on the bubble, or anywhere else, closes it for good.
            connect(contenido, &GloboCompanero::pulsado, this, [this] { m_estado.setGloboCompa(false); });
            // Closing only clears the flag, so the shared state stays the one place that says
            // whether the bubble is wanted.
            connect(m_globo, &GloboAviso::cerradoPorUsuario, this, [this] { m_estado.setGloboCompa(false); });
        }
        m_globo->mostrar();
    } else if (m_globo && m_globo->isVisible()) {
        m_globo->quitar();
    }
}

// Catches up with a flag raised while the button was hidden. The call is queued, so the button may
// be hidden again when it runs; `seguirGlobo` checks that itself.
void BotonCompanero::showEvent(QShowEvent* evento)
{
    QAbstractButton::showEvent(evento);
    // Placed under the button once the window has laid it out.
    QMetaObject::invokeMethod(this, &BotonCompanero::seguirGlobo, Qt::QueuedConnection);
}

// Removes the bubble but leaves the flag alone, so a bubble nobody closed returns the next time
// the button shows.
void BotonCompanero::hideEvent(QHideEvent* evento)
{
    QAbstractButton::hideEvent(evento);
    if (m_globo && m_globo->isVisible())
        m_globo->quitar();
}

void BotonCompanero::changeEvent(QEvent* evento)
{
    // A new language changes texts and size alike; a new font changes only the measures, so there
    // the layout is all that is asked for.
    if (evento->type() == QEvent::LanguageChange)
        refrescar();
    else if (evento->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(evento);
}

// Room for the symbol beside the wider of the two lines, rounded up so that a fraction of a pixel
// does not elide the text. With a 17 px symbol and a widest line of 150.2, the width is 20 + 17 +
// 8 + 150.2 = 195.2, so 196.
QSize BotonCompanero::sizeHint() const
{
    const QFontMetricsF titulo(letras::conPuntos(font(), 12, QFont::Bold));
    const QFontMetricsF sub(letras::conPuntos(font(), 9.5));
    const qreal texto = std::max(titulo.horizontalAdvance(this->titulo()), sub.horizontalAdvance(subtitulo()));
    const qreal alto = std::max<qreal>(ladoSimbolo(), titulo.height() + sub.height());
    return {int(std::ceil(2 * kMargenH + ladoSimbolo() + kEntre + texto)), int(std::ceil(2 * kMargenV + alto))};
}

void BotonCompanero::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool conVDJ = vdj();
    const QColor acento = conVDJ ? colores::verde() : colores::pool();
    QColor relleno = acento;
    relleno.setAlphaF(conVDJ ? 0.15f : 0.12f);
    QColor borde = acento;
    borde.setAlphaF(conVDJ ? 0.55f : 0.40f);
    // While pressed the fill is twice as strong: 0.15 becomes 0.30, and 0.12 becomes 0.24.
    if (isDown())
        relleno.setAlphaF(relleno.alphaF() * 2);

    QPainterPath caja;
    // Moved in by half a pixel so that the 1 px border, centred on the path, falls inside the
    // widget instead of being clipped.
    caja.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadio, kRadio);
    p.fillPath(caja, relleno);
    p.setPen(QPen(borde, 1));
    p.drawPath(caja);

    const int lado = ladoSimbolo();
    const QRectF simbolo(kMargenH, (height() - lado) / 2.0, lado, lado);
    p.drawPixmap(simbolo.topLeft(),
                 iconos::pixmap("rectangle.righthalf.inset.filled", lado, acento, devicePixelRatioF()));
    // The dot ends 4 px past the symbol's right edge, half of the 8 px gap, so it stays clear of
    // the title.
    if (conVDJ) {
        // VirtualDJ runs: a dot on the symbol's top trailing corner.
        const QRectF punto(simbolo.right() - kPunto + 4, simbolo.top() - 3, kPunto, kPunto);
        QColor contorno(Qt::black);
        contorno.setAlphaF(0.6f);
        p.setPen(QPen(contorno, 1));
        p.setBrush(colores::verde());
        p.drawEllipse(punto);
    }

    const QFont letraTitulo = letras::conPuntos(font(), 12, QFont::Bold);
    const QFont letraSub = letras::conPuntos(font(), 9.5);
    const QFontMetricsF mt(letraTitulo);
    const QFontMetricsF ms(letraSub);
    const qreal x = simbolo.right() + kEntre;
    const qreal ancho = width() - x - kMargenH;
    // Centres both lines as one block: in a height of 33, lines of 15 and 12 start at 3.
    const qreal arriba = (height() - mt.height() - ms.height()) / 2.0;
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(letraTitulo);
    p.drawText(QRectF(x, arriba, ancho, mt.height()), Qt::AlignLeft | Qt::AlignVCenter,
               mt.elidedText(titulo(), Qt::ElideRight, ancho));
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.setFont(letraSub);
    p.drawText(QRectF(x, arriba + mt.height(), ancho, ms.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ms.elidedText(subtitulo(), Qt::ElideRight, ancho));
}
