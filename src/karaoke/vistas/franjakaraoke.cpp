/*
 * Draws the singers' band along the top of its parent: who sings now, who comes next, or an
 * invitation to ask. disenar works out rows, fonts, positions and band size from the current state
 * and nothing of it is stored; painting, the mask and the click tests ask for it again. Changes in
 * the mode, the requests, the player or the preference, and resizes, go through cambio, which fits
 * the mask and asks for a repaint. A left click on the band turns the preference off, and its
 * change signal then hides the band.
 */
#include "karaoke/vistas/franjakaraoke.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "karaoke/modokaraoke.h"
#include "player/reproductor.h"
#include "requests/peticiones.h"
#include "ui/colores.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QColor blanco(qreal opacidad)
{
    QColor c(Qt::white);
    c.setAlphaF(static_cast<float>(opacidad));
    return c;
}

// A text before it is placed: its size in units.
struct Pedido
{
    QString texto;
    QFont::Weight peso;
    qreal tam;
    QColor color;
    bool unaLinea = false;
};

struct Fila
{
    QList<Pedido> textos;
    // Between its texts, in units.
    qreal entre = 0;
};

// The design's points are logical pixels. The band's sizes come from the screen alone, not from the
// interface's scale: it is read from across the room.
QFont letra(const QFont& base, qreal puntos, QFont::Weight peso)
{
    QFont f = base;
    // Qt takes whole pixel sizes above zero: 10.8 becomes 11, and anything that would round to 0
    // stays at 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(puntos))));
    f.setWeight(peso);
    return f;
}

} // namespace

FranjaKaraoke::FranjaKaraoke(QWidget* parent)
    : FranjaKaraoke(ModoKaraoke::shared(), Peticiones::shared(), Reproductor::shared(), Preferencias::shared(), parent)
{
}

FranjaKaraoke::FranjaKaraoke(ModoKaraoke& mk, Peticiones& pet, Reproductor& rep, Preferencias& pref, QWidget* parent)
    : QWidget(parent), m_mk(mk), m_pet(pet), m_rep(rep), m_pref(pref)
{
    setObjectName(QStringLiteral("franjaKaraoke"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    const auto cambia = [this] { cambio(); };
    connect(&m_mk, &ModoKaraoke::cambiado, this, cambia);
    connect(&m_pet, &Peticiones::listaChanged, this, cambia);
    connect(&m_pet, &Peticiones::abiertoChanged, this, cambia);
    connect(&m_pet, &Peticiones::horarioChanged, this, cambia);
    // Who counts as singing now follows the player's track.
    connect(&m_rep, &Reproductor::actualChanged, this, cambia);
    connect(&m_pref.cambios(claves::pantallaKaraokeFranja), &CambioPreferencia::cambio, this, cambia);
    if (parent) {
        // No layout places the band: it covers its parent and follows its size through the event
        // filter.
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    cambio();
}

// One unit is 5 % of the shorter side, and at least 16: a 1920×1080 area gives 54, while 640×300
// would give 15 and gets 16.
qreal FranjaKaraoke::unidad(const QSizeF& area)
{
    return std::max(16.0, 0.05 * std::min(area.width(), area.height()));
}

bool FranjaKaraoke::muestra() const
{
    return m_mk.activo() && m_pref.valor(claves::pantallaKaraokeFranja);
}

FranjaKaraoke::Diseno FranjaKaraoke::disenar() const
{
    // The empty design returned here has an empty band, which the other methods take as nothing to
    // show.
    Diseno d;
    if (!muestra())
        return d;
    const qreal u = this->u();
    const std::optional<Peticion> actual = m_mk.actual();
    const QList<Peticion> siguientes = m_mk.siguientes();
    const HorarioNoche& horario = m_pet.horario();
    const QColor karaoke = colores::karaoke();

    QList<Fila> filas;
    if (actual) {
        filas << Fila{{{L("🎤 Ahora canta:"), QFont::Bold, 0.9, blanco(0.8)},
                       {actual->cantante(), QFont::Black, 1.5, karaoke},
                       {actual->tituloVisible(), QFont::DemiBold, 0.85, blanco(0.85), true}},
                      0.5};
    }
    if (!siguientes.isEmpty()) {
        const Peticion& p = siguientes.first();
        // With someone singing, the next singer is secondary and goes smaller, 1.0 units instead
        // of 1.3.
        filas << Fila{{{actual ? L("Próximo:") : L("🎤 Próximo en cantar:"), QFont::Bold, actual ? 0.75 : 0.9, blanco(0.8)},
                       {QStringLiteral("%1 — %2").arg(p.cantante(), p.tituloVisible()), QFont::ExtraBold,
                        actual ? 1.0 : 1.3, Qt::white, true}},
                      0.4};
        if (siguientes.size() >= 2) {
            QStringList nombres;
            // Index 0 already has its own row. With five waiting, indexes 1 to 3 are named and the
            // fifth is not.
            for (qsizetype i = 1; i < std::min<qsizetype>(4, siguientes.size()); ++i)
                nombres << siguientes[i].cantante();
            filas << Fila{{{L("Después: %@", nombres.join(QStringLiteral(" · "))), QFont::DemiBold, 0.6, blanco(0.65), true}}};
        }
    } else if (!actual) {
        // A full list wins over open requests, and the QR is mentioned only while requests are
        // open.
        const QString llamada = horario.llena  ? L("🎤 Lista llena por esta noche. ¡Gracias!")
                                : m_pet.abierto() ? L("🎤 ¡Pide tu karaoke!  Escanea el QR")
                                                  : L("🎤 ¡Pide tu karaoke!");
        filas << Fila{{{llamada, QFont::Black, 1.3, Qt::white}}};
    }
    // At most one of these notices is added, the full list first; it needs someone waiting.
    if (!siguientes.isEmpty() && horario.llena)
        filas << Fila{{{L("Lista llena por esta noche"), QFont::Bold, 0.6, karaoke}}};
    else if (horario.ultimos)
        filas << Fila{{{L("⏳ ¡Última ronda! Pide el tuyo ya"), QFont::ExtraBold, 0.7, colores::pool()}}};

    const qreal izquierda = 0.9 * u;
    // Never negative, even when the widget is narrower than its two margins.
    const qreal disponible = std::max<qreal>(0, width() - 2 * izquierda);
    qreal y = 0.5 * u;
    bool primera = true;
    for (const Fila& fila : filas) {
        if (!primera)
            y += 0.25 * u;
        primera = false;
        const qreal entre = fila.entre * u;
        // Every text may shrink to half its size for the row to fit on one line.
        qreal natural = entre * (fila.textos.size() - 1);
        for (const Pedido& t : fila.textos)
            natural += QFontMetricsF(letra(font(), t.tam * u, t.peso)).horizontalAdvance(t.texto);
        // The gaps keep their size; only the texts shrink. With 1800 available and 2400 needed the
        // scale is 0.75; with 4000 needed, 0.45 is raised to 0.5.
        qreal escala = natural > disponible && natural > 0 ? std::max(0.5, disponible / natural) : 1.0;
        // Whole pixel sizes do not scale exactly: smaller still until the row fits.
        for (int vuelta = 0; vuelta < 8 && escala > 0.5; ++vuelta) {
            qreal ancho = entre * (fila.textos.size() - 1);
            for (const Pedido& t : fila.textos)
                ancho += QFontMetricsF(letra(font(), t.tam * u * escala, t.peso)).horizontalAdvance(t.texto);
            if (ancho <= disponible)
                break;
            // If the 2400 were 100 of gaps and 2300 of text, 0.75 gives 1825, still over 1800;
            // this step lowers the scale to about 0.736, and the row then takes about 1793,
            // rounding aside.
            escala = std::max(0.5, escala * disponible / ancho * 0.995);
        }
        QList<Texto> textos;
        qreal ascenso = 0;
        qreal descenso = 0;
        for (const Pedido& t : fila.textos) {
            Texto x;
            x.puntos = t.tam * u * escala;
            x.letra = letra(font(), x.puntos, t.peso);
            x.texto = t.texto;
            x.color = t.color;
            x.escala = escala;
            x.unaLinea = t.unaLinea;
            const QFontMetricsF m(x.letra);
            // The tallest ascent and deepest descent set the row's height, so texts of different
            // sizes share a baseline.
            ascenso = std::max(ascenso, m.ascent());
            descenso = std::max(descenso, m.descent());
            textos << x;
        }
        qreal x = izquierda;
        for (Texto& t : textos) {
            const QFontMetricsF m(t.letra);
            const qreal resto = std::max<qreal>(0, izquierda + disponible - x);
            // What still does not fit is cut on its one line.
            t.texto = m.elidedText(t.texto, Qt::ElideRight, resto);
            const qreal ancho = std::min(m.horizontalAdvance(t.texto), resto);
            // Each text is lowered by what its ascent lacks: with ascents of 20 and 50, the first
            // starts 30 lower and both baselines fall at y + 50.
            t.rect = QRectF(x, y + ascenso - m.ascent(), ancho, m.ascent() + m.descent());
            x += ancho + entre;
        }
        y += ascenso + descenso;
        d.lineas << textos;
    }
    d.banda = QRectF(0, 0, width(), y + 0.5 * u);
    return d;
}

QList<QList<FranjaKaraoke::Texto>> FranjaKaraoke::lineas() const
{
    return disenar().lineas;
}

QRectF FranjaKaraoke::banda() const
{
    return disenar().banda;
}

void FranjaKaraoke::cambio()
{
    const QRectF b = banda();
    // Where the band is not, clicks reach the layers beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents, b.isEmpty());
    // The mask keeps the rest of the widget, which covers the whole parent, out of painting and
    // clicks. toAlignedRect rounds outwards, so a fractional lower edge is not cut off.
    if (b.isEmpty())
        clearMask();
    else
        setMask(QRegion(b.toAlignedRect()));
    update();
}

bool FranjaKaraoke::eventFilter(QObject* objeto, QEvent* evento)
{
    // The parent already has its new size when this event arrives. The new geometry leads to
    // resizeEvent and so to cambio; raise keeps the band above its siblings.
    if (objeto == parentWidget() && evento->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(objeto, evento);
}

void FranjaKaraoke::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    cambio();
}

void FranjaKaraoke::mousePressEvent(QMouseEvent* evento)
{
    // An ignored press goes on to the parent; an accepted one brings its release here.
    evento->setAccepted(muestra() && banda().contains(evento->position()));
}

void FranjaKaraoke::mouseReleaseEvent(QMouseEvent* evento)
{
    // The release must also fall on the band, so dragging off it before letting go cancels the
    // click. The preference is the one the karaoke panel's button switches, so the band can be
    // brought back there.
    if (evento->button() == Qt::LeftButton && muestra() && banda().contains(evento->position())) {
        m_pref.fijar(claves::pantallaKaraokeFranja, false);
        evento->accept();
        return;
    }
    evento->ignore();
}

void FranjaKaraoke::paintEvent(QPaintEvent*)
{
    const Diseno d = disenar();
    if (d.banda.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient degradado(d.banda.topLeft(), d.banda.bottomLeft());
    // The black fades downwards, from alpha 199 to 115 of 255.
    degradado.setColorAt(0, QColor(0, 0, 0, qRound(0.78 * 255)));
    degradado.setColorAt(1, QColor(0, 0, 0, qRound(0.45 * 255)));
    p.fillRect(d.banda, degradado);
    for (const QList<Texto>& fila : d.lineas) {
        for (const Texto& t : fila) {
            p.setFont(t.letra);
            p.setPen(t.color);
            // drawText takes the baseline, not the top, so the ascent is added back to the
            // rectangle's top.
            p.drawText(QPointF(t.rect.left(), t.rect.top() + QFontMetricsF(t.letra).ascent()), t.texto);
        }
    }
}
