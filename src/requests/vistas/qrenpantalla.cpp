/*
 * Lays out and paints a card with a QR code and up to three lines of text, and runs the timer that
 * fades it in and out. disenar() works out the whole geometry from the widget's size, the settings
 * and the request page's state; painting and the public getters each call it anew, so no layout is
 * cached and a change needs just a repaint. The timed cycle is a coroutine tied to a turn number:
 * showing, hiding or a new interval moves the number, and the older loop ends at its next check.
 */
#include "requests/vistas/qrenpantalla.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "base/reloj.h"
#include "requests/peticiones.h"
#include "requests/vistas/vistaqr.h"
#include "ui/colores.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The floor of 1 matters because Qt does not accept a pixel size of zero or less.
QFont letraQR(qreal pixeles, QFont::Weight peso)
{
    QFont f;
    f.setPixelSize(std::max(1, qRound(pixeles)));
    f.setWeight(peso);
    return f;
}

// One line that shrinks down to half its size to fit `ancho`, and is cut short beyond that.
QFont ajustar(const QString& texto, qreal pixeles, QFont::Weight peso, qreal ancho)
{
    QFont f = letraQR(pixeles, peso);
    const qreal natural = QFontMetricsF(f).horizontalAdvance(texto);
    // At 20 px, a text 300 wide shrinks to 13 px for a width of 200; one 600 wide would need under
    // 7 and stops at half, 10 px. An empty text has no width and must not reach the division.
    if (natural > ancho && natural > 0)
        f = letraQR(std::max(pixeles / 2, pixeles * ancho / natural), peso);
    return f;
}

} // namespace

QREnPantalla::QREnPantalla(QWidget* parent) : QREnPantalla(Peticiones::shared(), Preferencias::shared(), parent) {}

QREnPantalla::QREnPantalla(Peticiones& pet, Preferencias& preferencias, QWidget* parent)
    : QWidget(parent), m_pet(pet), m_pref(preferencias)
{
    setObjectName(QStringLiteral("qrEnPantalla"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);

    const auto repintar = [this] { update(); };
    // Repainting is enough for these signals, since paintEvent reads the page's state and computes
    // the layout again.
    for (auto senal : {&Peticiones::abiertoChanged, &Peticiones::urlChanged, &Peticiones::cortaChanged,
                       &Peticiones::configChanged})
        connect(&m_pet, senal, this, repintar);
    connect(&m_pref.cambios(claves::pantallaQR), &CambioPreferencia::cambio, this, repintar);
    connect(&m_pref.cambios(claves::pantallaQRLugar), &CambioPreferencia::cambio, this, repintar);
    connect(&m_pref.cambios(claves::pantallaQRTam), &CambioPreferencia::cambio, this, repintar);
    // The karaoke mode keeps its switch in this key: the title follows it.
    connect(&m_pref.cambios(claves::pantallaKaraoke), &CambioPreferencia::cambio, this, repintar);
    connect(&m_pref.cambios(claves::pantallaQRRatos), &CambioPreferencia::cambio, this, [this] {
        // While hidden there is no cycle to restart; showEvent begins one with the new interval.
        if (isVisible())
            reiniciarCiclo();
    });
}

QREnPantalla::~QREnPantalla() = default;

bool QREnPantalla::muestra() const
{
    // Tests the cycle's phase, not the opacity, so it can already be false while paintEvent still
    // draws the fading card.
    return m_pref.valor(claves::pantallaQR) && m_fundido.visible() && m_pet.abierto() && !m_pet.url().isEmpty();
}

qreal QREnPantalla::ladoCodigo() const
{
    // The setting is a fraction of the shorter side: 0.1 on 1920 × 1080 gives 108 px, while on 400
    // × 300 it would give 30 and the floor raises it to 70.
    const qreal s = std::min(width(), height());
    return std::max(s * m_pref.valor(claves::pantallaQRTam), 70.0);
}

QRectF QREnPantalla::tarjeta() const
{
    return disenar().tarjeta;
}

QStringList QREnPantalla::lineas() const
{
    QStringList r;
    for (const auto& [l, donde] : disenar().lineas)
        r << l.texto;
    return r;
}

// Same order as lineas(), so an index means the same line in both.
QList<QRectF> QREnPantalla::cajasLineas() const
{
    QList<QRectF> r;
    for (const auto& [l, donde] : disenar().lineas)
        r << donde;
    return r;
}

qreal QREnPantalla::letraMinima(const QSizeF& area)
{
    return 0.02 * std::min(area.width(), area.height());
}

QREnPantalla::Diseno QREnPantalla::disenar() const
{
    Diseno d;
    const qreal lado = ladoCodigo();
    d.lado = lado;
    const double tam = m_pref.valor(claves::pantallaQRTam);
    // Padding, outer margin and line gap follow the code's side, so the card keeps its
    // proportions; the margin alone has a floor in pixels.
    const qreal relleno = 0.1 * lado;
    const qreal afuera = std::max(0.15 * lado, 14.0);
    const qreal espacio = 0.06 * lado;
    // What a line may take before it shrinks: the area less both margins.
    const qreal anchoMax = std::max<qreal>(lado, width() - 2 * afuera - 2 * relleno);
    // The texts keep their proportions to one another, all grown together until the smallest (the
    // tips' line) is readable: at the screen's own small window the code's side alone would make
    // them a few pixels tall.
    const qreal escala = std::max(lado, letraMinima(size()) / 0.08);

    // On 1920 × 1080 with a side of 108, the least letter is 21.6 px, so escala is 270 rather than
    // 108: the title asks for 35.1 px, the address for 24.3 and the tips for 21.6, before any
    // shrinking to fit.
    QList<Linea> lineas;
    const bool karaoke = m_pet.karaoke && m_pet.karaoke->activo();
    const QString titulo = karaoke ? L("Pide tu karaoke") : L("Pide tu canción");
    lineas << Linea{titulo, ajustar(titulo, std::max(0.13 * escala, 11.0), QFont::Black, anchoMax), Qt::white};
    // Below a tenth of the shorter side the card carries just the title.
    if (tam >= 0.1) {
        const QString corta = m_pet.corta();
        QColor blanco(Qt::white);
        blanco.setAlphaF(0.85f);
        lineas << Linea{corta, ajustar(corta, 0.09 * escala, QFont::DemiBold, anchoMax), blanco};
        const ConfigPeticiones& c = m_pet.config();
        QStringList canales;
        if (!c.paypal.isEmpty())
            canales << QStringLiteral("PayPal");
        if (!c.ath.isEmpty())
            canales << QStringLiteral("ATH Móvil");
        // Tips need both the switch and at least one channel filled in; with two, the names are
        // joined by a slash.
        if (c.propinas && !canales.isEmpty()) {
            const QString propinas = L("Propinas: %@", canales.join(QStringLiteral(" / ")));
            QColor verde = colores::verde();
            verde.setAlphaF(0.9f);
            lineas << Linea{propinas, ajustar(propinas, 0.08 * escala, QFont::DemiBold, anchoMax), verde};
        }
    }

    qreal ancho = lado;
    qreal alto = lado;
    QList<QSizeF> tamanos;
    for (const Linea& l : lineas) {
        const QFontMetricsF fm(l.letra);
        // A text still too wide at half size gets a box of anchoMax, and paintEvent elides it to
        // that box.
        const QSizeF t(std::min(anchoMax, fm.horizontalAdvance(l.texto)), fm.height());
        tamanos << t;
        ancho = std::max(ancho, t.width());
        alto += espacio + t.height();
    }
    // The card is as wide as its widest element, code or line, plus padding on both sides.
    const QSizeF tarjeta(ancho + 2 * relleno, alto + 2 * relleno);

    const QString lugar = m_pref.valor(claves::pantallaQRLugar);
    const QRectF area(0, 0, width(), height());
    // Bottom right is the starting place, and it stays for any setting value not matched below.
    qreal x = area.right() - afuera - tarjeta.width();
    qreal y = area.bottom() - afuera - tarjeta.height();
    if (lugar == QLatin1String("arribaIzquierda") || lugar == QLatin1String("abajoIzquierda"))
        x = afuera;
    else if (lugar == QLatin1String("abajoCentro"))
        x = (area.width() - tarjeta.width()) / 2;
    if (lugar == QLatin1String("arribaIzquierda") || lugar == QLatin1String("arribaDerecha"))
        y = afuera;
    d.tarjeta = QRectF(QPointF(x, y), tarjeta);

    // Second pass: the card's place is now known, so the code and the lines are stacked from its
    // top, centred, with the same gaps that were summed into its height.
    const qreal centro = d.tarjeta.center().x();
    qreal arriba = d.tarjeta.top() + relleno;
    d.codigo = QRectF(centro - lado / 2, arriba, lado, lado);
    arriba += lado;
    for (int i = 0; i < lineas.size(); ++i) {
        arriba += espacio;
        const QSizeF t = tamanos.at(i);
        d.lineas.append({lineas.at(i), QRectF(centro - t.width() / 2, arriba, t.width(), t.height())});
        arriba += t.height();
    }
    return d;
}

void QREnPantalla::paintEvent(QPaintEvent*)
{
    // Also while it fades out.
    const bool encendida = m_pref.valor(claves::pantallaQR) && m_pet.abierto() && !m_pet.url().isEmpty();
    // Leaves before the layout and the QR are computed when there is nothing to draw.
    if (!encendida || m_fundido.opacidad() <= 0)
        return;
    const Diseno d = disenar();
    QPainter p(this);
    p.setOpacity(m_fundido.opacidad());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QPainterPath fondo;
    fondo.addRoundedRect(d.tarjeta, 0.1 * d.lado, 0.1 * d.lado);
    p.fillPath(fondo, QColor(0, 0, 0, 140));
    VistaQR::pintar(p, d.codigo, m_pet.url());
    for (const auto& [l, donde] : d.lineas) {
        p.setFont(l.letra);
        p.setPen(l.color);
        // The extra pixel leaves room for rounding, so a line whose box is exactly its own width
        // is not elided.
        const QString texto = QFontMetricsF(l.letra).elidedText(l.texto, Qt::ElideRight, donde.width() + 1);
        p.drawText(donde, Qt::AlignCenter | Qt::TextSingleLine, texto);
    }
}

void QREnPantalla::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    reiniciarCiclo();
}

void QREnPantalla::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    detenerCiclo();
}

void QREnPantalla::reiniciarCiclo()
{
    // The number moves before a new loop starts, so two loops never drive the fade at once. With
    // an interval of zero or less no loop starts and the card stays shown.
    ++m_vuelta;
    m_fundido.fijar(true);
    if (m_pref.valor(claves::pantallaQRRatos) > 0)
        ciclo(QPointer<QREnPantalla>(this), m_vuelta);
}

void QREnPantalla::detenerCiclo()
{
    // The pending wait is not cancelled; the loop finds the changed number when it wakes and
    // returns.
    ++m_vuelta;
    m_fundido.detener();
}

void QREnPantalla::ponerVisible(bool visible)
{
    m_fundido.ir(visible);
}

// Static and holding a QPointer because the widget may be destroyed during a wait; pointer and
// number are checked after each one, before any member is touched.
QCoro::Task<> QREnPantalla::ciclo(QPointer<QREnPantalla> yo, quint64 vuelta)
{
    for (;;) {
        // False only when the program is ending.
        if (!co_await Reloj::actual().esperar(kRato))
            co_return;
        if (!yo || yo->m_vuelta != vuelta)
            co_return;
        yo->ponerVisible(false);
        // Read again on each lap. The shown time counts as part of the interval: a value of 5
        // hides the card for 300 − 30 = 270 s, and 1 hides it for 30 s.
        const int ratos = yo->m_pref.valor(claves::pantallaQRRatos);
        const int n = ratos >= 2 ? ratos : 1;
        if (!co_await Reloj::actual().esperar(std::chrono::seconds(n * 60) - kRato))
            co_return;
        if (!yo || yo->m_vuelta != vuelta)
            co_return;
        yo->ponerVisible(true);
    }
}
