/*
 * Shows one tab at a time in a column made of a header, a content area and a tab bar. The stored
 * preference decides the tab: a click writes it, its change signal calls actualizar, and that
 * reads it back, checks it against the edition and replaces the content widget. The functions over
 * one small table turn a tab into its stored text, shown name and symbol. News from EstadoVecinos
 * refreshes the counts and rebuilds the requests tab when its page opens or closes. New counts or
 * a new bar size make the buttons be measured again, to decide whether names are shown.
 */
#include "companion/ancho/sideview.h"

#include "app/claves.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "app/producto.h"
#include "base/programa.h"
#include "companion/ancho/sidecola.h"
#include "companion/ancho/sideinfo.h"
#include "companion/ancho/vecinosancho.h"
#include "companion/columna/ventanacompanero.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/pieza.h"
#include "ui/soltar.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace {

// One row per tab. valor is both the text kept in the preferences and the key handed to L, so
// changing it would lose the saved choice as well as the translation.
struct Datos
{
    PestanaSide p;
    const char* valor;
    const char* icono;
};

// The rows follow the order of PestanaSide, because datos uses the enum value as the index. A new
// tab needs its row at the same position.
const Datos kPestanas[] = {
    {PestanaSide::cola, QT_TRID_NOOP("Cola"), "list.bullet"},
    {PestanaSide::peticiones, QT_TRID_NOOP("Peticiones"), "qrcode"},
    {PestanaSide::karaoke, QT_TRID_NOOP("Karaoke"), "music.mic"},
    {PestanaSide::info, QT_TRID_NOOP("Info"), "info.circle"},
};

// Needs one of the four enum values, which index the table directly: info is 3 and lands on the
// last row.
const Datos& datos(PestanaSide p)
{
    return kPestanas[static_cast<int>(p)];
}

} // namespace

namespace pestanaSide {

QString valor(PestanaSide p)
{
    return QString::fromLatin1(datos(p).valor);
}

QString nombre(PestanaSide p)
{
    return L(datos(p).valor);
}

const char* icono(PestanaSide p)
{
    return datos(p).icono;
}

// Compares with the untranslated text, case included: "Info" gives a tab, "info" gives nothing.
std::optional<PestanaSide> leer(const QString& texto)
{
    for (const Datos& d : kPestanas)
        if (texto == QLatin1String(d.valor))
            return d.p;
    return std::nullopt;
}

// The order here is the order of the buttons in the bar. Cola is in both lists, which lets
// mostrada fall back on it in either edition.
QList<PestanaSide> visibles(bool ostrial)
{
    if (ostrial)
        return {PestanaSide::cola, PestanaSide::info};
    return {PestanaSide::cola, PestanaSide::peticiones, PestanaSide::karaoke, PestanaSide::info};
}

// With ostrial true a stored "Karaoke" is a known tab but not a visible one, so Cola is shown. The
// stored text itself is not rewritten.
PestanaSide mostrada(const QString& guardado, bool ostrial)
{
    const std::optional<PestanaSide> p = leer(guardado);
    if (p && visibles(ostrial).contains(*p))
        return *p;
    return PestanaSide::cola;
}

} // namespace pestanaSide

// --- BotonPestana -------------------------------------------------------------------------------

BotonPestana::BotonPestana(PestanaSide pestana, QWidget* parent) : QAbstractButton(parent), m_pestana(pestana)
{
    setFont(letras::conPuntos(font(), 12));
    // Expanding lets the bar's layout share spare width among the tabs.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(26);
    setCursor(Qt::PointingHandCursor);
}

void BotonPestana::poner(bool elegida, qint64 cuenta)
{
    if (elegida == m_elegida && cuenta == m_cuenta)
        return;
    m_elegida = elegida;
    // The badge widens the tab.
    if (cuenta != m_cuenta) {
        m_cuenta = cuenta;
        // The size hint includes the badge, so the layout must ask for it again. A change of
        // selection alone needs just the repaint below.
        updateGeometry();
    }
    update();
}

QSize BotonPestana::sizeHint() const
{
    return {anchoConNombre(), 26};
}

namespace {

// Room left on each side of what a tab draws, so neighbouring tabs never read as one.
constexpr int kMargenPestana = 8;

} // namespace

// Does not look at m_conNombre: the result decides whether names show, so depending on it could
// make them flicker on and off. With a symbol 12 wide, a name 30.4 wide and no badge, 46.4 is
// rounded up to 47, and 8 on each side makes 63.
int BotonPestana::anchoConNombre() const
{
    const QFontMetricsF m(font());
    const QFontMetricsF mn(letras::conPuntos(font(), 10.5, QFont::Bold));
    // A count of zero or less draws no badge. dibujo and paintEvent repeat this test, and the
    // three must agree.
    const bool insignia = m_pestana == PestanaSide::peticiones && m_cuenta > 0;
    const qreal anchoInsignia = insignia ? 4 + mn.horizontalAdvance(QString::number(m_cuenta)) + 10 : 0;
    return qCeil(letras::pixeles(12) + 4 + m.horizontalAdvance(pestanaSide::nombre(m_pestana)) + anchoInsignia)
           + 2 * kMargenPestana;
}

void BotonPestana::setConNombre(bool conNombre)
{
    if (conNombre == m_conNombre)
        return;
    m_conNombre = conNombre;
    // A repaint is enough, since sizeHint counts the name whether it is shown or not.
    update();
}

// The box is centred in the button: a total of 46 in a width of 100 starts at 27. paintEvent
// starts from its left edge, so the gaps of 4 and the badge's padding of 10 must match what is
// painted there.
QRectF BotonPestana::dibujo() const
{
    const QFontMetricsF m(font());
    const QFontMetricsF mn(letras::conPuntos(font(), 10.5, QFont::Bold));
    const qreal lado = letras::pixeles(12);
    const bool insignia = m_pestana == PestanaSide::peticiones && m_cuenta > 0;
    const qreal anchoInsignia = insignia ? mn.horizontalAdvance(QString::number(m_cuenta)) + 10 : 0;
    const qreal total = lado + (m_conNombre ? 4 + m.horizontalAdvance(pestanaSide::nombre(m_pestana)) : 0)
                        + (insignia ? 4 + anchoInsignia : 0);
    const qreal alto = std::max(lado, mn.height() + 2);
    return {(width() - total) / 2, (height() - alto) / 2, total, alto};
}

bool BotonPestana::event(QEvent* evento)
{
    // The name is in the tooltip only while the tab shows its symbol alone.
    if (evento->type() == QEvent::ToolTip) {
        if (m_conNombre) {
            // Takes away a tooltip that may still be up from when the name was hidden.
            QToolTip::hideText();
            evento->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(evento)->globalPos(), pestanaSide::nombre(m_pestana), this);
        }
        return true;
    }
    return QAbstractButton::event(evento);
}

void BotonPestana::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_elegida)
        p.fillRect(rect(), QColor(255, 255, 255, qRound(0.10 * 255)));
    const QColor tinta = m_elegida ? palette().color(QPalette::WindowText) : colores::secundario(this);
    const QString nombre = pestanaSide::nombre(m_pestana);
    const QFontMetricsF m(font());
    const qreal lado = letras::pixeles(12);
    QFont negrita = letras::conPuntos(font(), 10.5, QFont::Bold);
    const QFontMetricsF mn(negrita);
    const QString cuenta = QString::number(m_cuenta);
    const bool insignia = m_pestana == PestanaSide::peticiones && m_cuenta > 0;
    const qreal anchoInsignia = insignia ? mn.horizontalAdvance(cuenta) + 10 : 0;
    // x moves from left to right over symbol, name and badge, with the same gaps that dibujo adds
    // up.
    qreal x = dibujo().left();
    const qreal medio = height() / 2.0;
    // The pixmap is made for the screen's pixel ratio, so the source rectangle is in its own
    // pixels while the target is in logical units.
    const QPixmap px = iconos::pixmap(pestanaSide::icono(m_pestana), int(lado), tinta, devicePixelRatioF());
    p.drawPixmap(QRectF(x, medio - lado / 2, lado, lado), px, QRectF(px.rect()));
    x += lado + 4;
    if (m_conNombre) {
        p.setPen(tinta);
        p.setFont(font());
        // The extra unit of width keeps rounding from clipping the last letter.
        p.drawText(QRectF(x, 0, m.horizontalAdvance(nombre) + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, nombre);
        x += m.horizontalAdvance(nombre) + 4;
    }
    if (insignia) {
        // The padding of 10 leaves 5 on each side of the number, and a radius of half the height
        // makes the ends round.
        const QRectF capsula(x, medio - mn.height() / 2 - 1, anchoInsignia, mn.height() + 2);
        QPainterPath c;
        c.addRoundedRect(capsula, capsula.height() / 2, capsula.height() / 2);
        p.fillPath(c, colores::pool());
        p.setPen(Qt::black);
        p.setFont(negrita);
        p.drawText(capsula, Qt::AlignCenter, cuenta);
    }
}

// --- SideView -----------------------------------------------------------------------------------

SideView::Modelos SideView::Modelos::delPrograma()
{
    VecinosAncho* v = VecinosAncho::delPrograma();
    VecinosCompanero* c = Programa::buscar<VecinosCompanero>();
    // The queue and info entries are factories because each rebuild needs a new widget. The
    // requests and karaoke entries are borrowed pointers that may be null, in which case
    // crearContenido uses another page.
    return {Preferencias::shared(),
            EstadoVecinos::shared(),
            Producto::esOstrial(),
            [] { return new SideCola(); },
            [] { return new SideInfo(); },
            c ? c->peticiones.get() : nullptr,
            v ? v->karaoke.get() : nullptr,
            {}};
}

SideView::SideView(QWidget* parent) : SideView(Modelos::delPrograma(), parent)
{
}

// Builds the header, the content's place and the bar before it connects any signal. The closing
// actualizar comes last because it writes to all of them.
SideView::SideView(const Modelos& m, QWidget* parent) : QWidget(parent), m_m(m)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    m_cabecera = new QWidget(this);
    m_cabecera->setFixedHeight(32);
    // Without this the Window colour set below, black at alpha 64, would not be painted.
    m_cabecera->setAutoFillBackground(true);
    {
        QPalette pal = m_cabecera->palette();
        pal.setColor(QPalette::Window, QColor(0, 0, 0, qRound(0.25 * 255)));
        m_cabecera->setPalette(pal);
    }
    auto* cabecera = new QHBoxLayout(m_cabecera);
    cabecera->setContentsMargins(10, 0, 10, 0);
    cabecera->setSpacing(6);
    m_icono = new QLabel(m_cabecera);
    m_nombre = new QLabel(m_cabecera);
    QFont f = letras::conPuntos(font(), 14, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    m_nombre->setFont(f);
    cabecera->addWidget(m_icono);
    cabecera->addWidget(m_nombre);
    cabecera->addStretch(1);
    capa->addWidget(m_cabecera);

    m_capaContenido = new QVBoxLayout;
    m_capaContenido->setContentsMargins(0, 0, 0, 0);
    capa->addLayout(m_capaContenido, 1);

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFixedHeight(1);
    capa->addWidget(linea);

    auto* barra = new QWidget(this);
    m_barra = barra;
    barra->setAutoFillBackground(true);
    barra->setPalette(m_cabecera->palette());
    auto* botones = new QHBoxLayout(barra);
    botones->setContentsMargins(0, 0, 0, 0);
    botones->setSpacing(0);
    for (PestanaSide p : pestanaSide::visibles(m_m.ostrial)) {
        auto* b = new BotonPestana(p, barra);
        // The tab is captured by value, as the loop variable is gone by the time of a click.
        connect(b, &QAbstractButton::clicked, this, [this, p] { m_m.prefs.fijar(claves::compaSide, pestanaSide::valor(p)); });
        // Each tab takes its name's width and an even share of what is left: a long name fits as
        // long as the bar holds all of them.
        botones->addWidget(b);
        m_botones << b;
    }
    capa->addWidget(barra);
    // Watched once its tabs are in: the filter measures them.
    barra->installEventFilter(this);

    // Not forced, so a write that leaves the same tab shown keeps its content and whatever state
    // that holds.
    connect(&m_m.prefs.cambios(claves::compaSide), &CambioPreferencia::cambio, this, [this] { actualizar(false); });
    connect(&m_m.estado, &EstadoVecinos::barraChanged, this, [this] {
        actualizarCuentas();
        // The requests tab's content follows the page opening or closing.
        const bool abierto = m_m.estado.peticionesAbierto();
        // m_abiertoVisto is the state the requests content was last built with. While another tab
        // is shown nothing needs rebuilding, because crearContenido reads the state again on the
        // way back.
        if (abierto != m_abiertoVisto && m_mostrada == PestanaSide::peticiones)
            actualizar(true);
    });
    actualizar(true);
}

void SideView::actualizar(bool forzar)
{
    const PestanaSide p = pestanaSide::mostrada(m_m.prefs.valor(claves::compaSide), m_m.ostrial);
    // m_contenido is a QPointer and turns null if the content is destroyed elsewhere; the tab is
    // then rebuilt even though it has not changed.
    if (p == m_mostrada && !forzar && m_contenido)
        return;
    // Set before actualizarCuentas, which marks the button whose tab equals it.
    m_mostrada = p;
    m_icono->setPixmap(iconos::pixmap(pestanaSide::icono(p), letras::pixeles(14), colores::pool(), devicePixelRatioF()));
    m_nombre->setText(pestanaSide::nombre(p).toUpper());
    // The tab's own content may be what changed the tab.
    soltarWidget(m_contenido);
    m_contenido = crearContenido(p);
    m_contenido->setParent(this);
    m_capaContenido->addWidget(m_contenido);
    // setParent leaves a widget hidden, so this has to come after it.
    m_contenido->show();
    actualizarCuentas();
}

void SideView::actualizarCuentas()
{
    const qint64 nuevas = m_m.estado.peticionesNuevas();
    for (BotonPestana* b : m_botones)
        b->poner(b->pestana() == m_mostrada, b->pestana() == PestanaSide::peticiones ? nuevas : 0);
    // A badge that appears or grows can leave too little room for the names.
    ajustarPestanas();
}

// All names show or none does. Tabs needing 70, 95, 80 and 60 make 305; in a bar of 290 at least
// one falls short, so all four go down to symbols.
void SideView::ajustarPestanas()
{
    const bool nombres = std::all_of(m_botones.cbegin(), m_botones.cend(),
                                     [](const BotonPestana* b) { return b->anchoConNombre() <= b->width(); });
    for (BotonPestana* b : m_botones)
        b->setConNombre(nombres);
}

bool SideView::eventFilter(QObject* objeto, QEvent* evento)
{
    // The tabs take their widths from the bar's layout, which has placed them by the time the bar
    // hears of its new size.
    if (objeto == m_barra && (evento->type() == QEvent::Resize || evento->type() == QEvent::LayoutRequest))
        ajustarPestanas();
    return QWidget::eventFilter(objeto, evento);
}

// Returns a new widget without a parent; actualizar adopts it. Missing factories or panes give a
// substitute page, because the caller uses the result without a null test.
QWidget* SideView::crearContenido(PestanaSide p)
{
    switch (p) {
    case PestanaSide::cola:
        return m_m.cola ? m_m.cola() : new QWidget;
    case PestanaSide::peticiones:
        m_abiertoVisto = m_m.estado.peticionesAbierto();
        if (m_abiertoVisto && m_m.peticiones)
            return m_m.peticiones->crearPanel(m_m.buscar);
        // Reached when the page is closed and also when there is no requests pane to ask.
        return vacioPeticiones();
    case PestanaSide::karaoke:
        // Until the karaoke turns are built the tab is an empty page under its title.
        return m_m.karaoke ? m_m.karaoke->crear() : new QWidget;
    case PestanaSide::info:
        return m_m.info ? m_m.info() : new QWidget;
    }
    return new QWidget;
}

QWidget* SideView::vacioPeticiones()
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("vacioPeticiones"));
    auto* capa = new QVBoxLayout(w);
    capa->setSpacing(6);
    // This stretch and the one at the end keep the two lines in the middle of the height.
    capa->addStretch(1);
    auto* titulo = new QLabel(L("Las peticiones están apagadas."), w);
    titulo->setFont(letras::conPuntos(font(), 14, QFont::DemiBold));
    auto* pista = new QLabel(L("Préndelas en la app completa → Peticiones."), w);
    pista->setFont(letras::conPuntos(font(), 12.5));
    QPalette pal = pista->palette();
    pal.setColor(QPalette::WindowText, colores::secundario(this));
    pista->setPalette(pal);
    for (QLabel* l : {titulo, pista}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        capa->addWidget(l);
    }
    capa->addStretch(1);
    return w;
}

void SideView::changeEvent(QEvent* evento)
{
    // The tab is still the same, so it must be forced: the header and the content took their texts
    // through L when they were built.
    if (evento->type() == QEvent::LanguageChange)
        actualizar(true);
    QWidget::changeEvent(evento);
}
