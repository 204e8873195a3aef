/*
 * Paints a pad button and fits its symbol and label to the width it gets. The setters change the
 * state and either start an animation or repaint; three running values from 0 to 1 (pressed, lit,
 * symbol change) feed paintEvent(), and the lit one also drives the glow effect. The label goes
 * through rotulo(), which tries full size, smaller letters, two lines or the short form before it
 * cuts the text. paintEvent() and textoVisible() both ask rotulo() with the same room, so what is
 * reported matches what is drawn.
 */
#include "console/vistas/botonvdj.h"

#include "console/fundido.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Room on each side of the label.
constexpr double kRelleno = 6;
// Between the symbol and the text.
constexpr double kEntre = 5;
} // namespace

BotonVDJ::BotonVDJ(const QString& texto, QWidget* parent)
    : QAbstractButton(parent), m_brillo(new QGraphicsDropShadowEffect(this))
{
    setText(texto);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The lambda keeps a reference to the value it is given, so it must be a member that lives as
    // long as the button, not a local.
    const auto seguir = [this](QVariantAnimation& a, double& valor) {
        connect(&a, &QVariantAnimation::valueChanged, this, [this, &valor](const QVariant& v) {
            valor = v.toDouble();
            update();
        });
    };
    seguir(m_animPulsado, m_pulsado);
    seguir(m_animEncendido, m_encendido);
    seguir(m_animCambio, m_cambio);
    // Connected after seguir(), because slots run in the order of connection: m_encendido already
    // holds the new value when the glow reads it.
    connect(&m_animEncendido, &QVariantAnimation::valueChanged, this, [this] { mostrarBrillo(m_encendido); });
    connect(this, &QAbstractButton::pressed, this,
            [this] { animar(m_animPulsado, m_pulsado, 1, 80, QEasingCurve::OutCubic); });
    connect(this, &QAbstractButton::released, this,
            [this] { animar(m_animPulsado, m_pulsado, 0, 80, QEasingCurve::OutCubic); });
    // The glow of a lit pad spreads beyond its bounds, as a shadow of its colour.
    m_brillo->setOffset(0, 0);
    m_brillo->setBlurRadius(14);
    // The widget takes ownership of the effect; m_brillo is just a way to reach it.
    setGraphicsEffect(m_brillo);
    mostrarBrillo(0);
}

void BotonVDJ::animar(QVariantAnimation& a, double& valor, double hasta, int ms, QEasingCurve::Type curva)
{
    // A button not on screen takes its new state at once.
    if (!animarHacia(isVisible(), a, valor, hasta, ms, curva)) {
        // With no animation running there is no valueChanged to refresh the glow and the pad, so
        // both are done here.
        mostrarBrillo(m_encendido);
        update();
    }
}

void BotonVDJ::mostrarBrillo(double encendido)
{
    // An effect at zero is switched off, so an unlit pad is drawn directly and not through the
    // effect's buffer.
    m_brillo->setEnabled(encendido > 0);
    QColor c = m_estilo.color;
    c.setAlphaF(static_cast<float>(0.55 * encendido));
    m_brillo->setColor(c);
}

void BotonVDJ::setActivo(bool activo)
{
    if (m_estilo.activo == activo)
        return;
    m_estilo.activo = activo;
    animar(m_animEncendido, m_encendido, activo ? 1 : 0, 120, QEasingCurve::InOutCubic);
}

void BotonVDJ::setColor(const QColor& color)
{
    if (m_estilo.color == color)
        return;
    m_estilo.color = color;
    // The effect holds its own copy of the colour and would keep glowing in the old one.
    mostrarBrillo(m_encendido);
    update();
}

void BotonVDJ::setAncho(std::optional<qreal> ancho)
{
    m_ancho = ancho;
    // The layout may stretch the pad across unless it has a width of its own; sizeHint() then
    // returns that width.
    setSizePolicy(ancho ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

void BotonVDJ::setIcono(const QByteArray& simbolo)
{
    // Setting the same symbol again must not restart the fade.
    if (m_icono == simbolo)
        return;
    // A change in the middle of a fade drops the oldest symbol at once: just two are kept.
    m_iconoAnterior = m_icono;
    m_icono = simbolo;
    // The old symbol fades out as the new one fades in.
    m_cambio = 0;
    animar(m_animCambio, m_cambio, 1, 120, QEasingCurve::InOutCubic);
    updateGeometry();
}

void BotonVDJ::setAlto(qreal alto)
{
    m_alto = alto;
    updateGeometry();
    update();
}

void BotonVDJ::setLetra(qreal letra)
{
    m_letra = letra;
    updateGeometry();
    update();
}

QFont BotonVDJ::fuente() const
{
    return letras::conPuntos(font(), m_letra, QFont::DemiBold);
}

void BotonVDJ::setCorto(const QString& corto)
{
    m_corto = corto;
    update();
}

void BotonVDJ::setDosLineas(bool dos)
{
    m_dosLineas = dos;
    update();
}

// Splits the text in two lines at the break that leaves the wider half narrowest, then looks for a
// letter size at which both fit. Returns nothing when there is no break or the size would fall
// below 60 %; rotulo() then goes on with one line.
std::optional<BotonVDJ::Rotulo> BotonVDJ::partido(double espacio) const
{
    // Where a name may break: between words, after a hyphen, or where a capital starts a word
    // ("BeatGrid").
    const QString t = text();
    QList<int> cortes;
    for (int i = 1; i < t.size(); ++i) {
        // The index is the first character of the second line. "BeatGrid" is cut at 4, into "Beat"
        // and "Grid"; a space at the cut is trimmed off below.
        if (t.at(i) == u' ' || t.at(i - 1) == u'-' || t.at(i - 1) == u'_'
            || (t.at(i).isUpper() && t.at(i - 1).isLower()))
            cortes << i;
    }
    QFont f = fuente();
    std::optional<std::pair<QString, QString>> mejor;
    double masAncha = 0;
    for (const int i : cortes) {
        const QString a = t.left(i).trimmed();
        const QString b = t.mid(i).trimmed();
        if (a.isEmpty() || b.isEmpty())
            continue;
        const QFontMetricsF m(f);
        const double ancho = std::max(m.horizontalAdvance(a), m.horizontalAdvance(b));
        // Between equal widths the earlier break stays.
        if (!mejor || ancho < masAncha) {
            mejor = std::pair(a, b);
            masAncha = ancho;
        }
    }
    if (!mejor || masAncha <= 0)
        return std::nullopt;
    // As large as both lines fit across and one over the other, down to 60 %.
    double puntos = std::min(m_letra, m_letra * espacio / masAncha);
    for (; puntos >= 0.6 * m_letra; puntos -= 0.25) {
        f.setPixelSize(letras::tamano(puntos));
        const QFontMetricsF m(f);
        // One line's height plus one line's advance must fit in the pad's height less 2, so 26 for
        // a pad of 28.
        const bool caben = m.height() + m.lineSpacing() <= m_alto - 2
                           && std::max(m.horizontalAdvance(mejor->first), m.horizontalAdvance(mejor->second)) <= espacio;
        if (caben)
            return Rotulo{f, mejor->first + u'\n' + mejor->second};
    }
    return std::nullopt;
}

// Returns the first form that fits in `espacio`, with its font. The order of the attempts is the
// order of preference, and the last step gives a result whatever the room.
BotonVDJ::Rotulo BotonVDJ::rotulo(double espacio) const
{
    // A label at its size, else shrunk to `minimo` of it; empty when even that does not fit.
    const auto encoger = [&](const QString& t, double minimo) -> std::optional<Rotulo> {
        QFont f = fuente();
        const double a = QFontMetricsF(f).horizontalAdvance(t);
        if (a <= espacio)
            return Rotulo{f, t};
        // A text 100 wide in a room of 70 fails with a minimum of 0.85, as it would need 85, but
        // passes with 0.6 and is drawn at 70 % of its size.
        if (a * minimo > espacio)
            return std::nullopt;
        f.setPixelSize(letras::tamano(m_letra * espacio / a));
        return Rotulo{f, t};
    };
    if (text().isEmpty())
        return {fuente(), {}};
    if (m_corto.isEmpty()) {
        // Two lines of a readable size before one of small letters.
        if (m_dosLineas) {
            if (auto r = encoger(text(), 0.85))
                return *r;
            if (auto r = partido(espacio))
                return *r;
        }
        if (auto r = encoger(text(), 0.6))
            return *r;
    } else {
        // The whole text gives way to the short one before it gets small.
        if (auto r = encoger(text(), 0.85))
            return *r;
        if (auto r = encoger(m_corto, 0.6))
            return *r;
    }
    QFont f = fuente();
    const QString t = m_corto.isEmpty() ? text() : m_corto;
    f.setPixelSize(letras::tamano(m_letra * 0.6));
    // A pad narrower than its margins gives a negative room, taken as zero here.
    return {f, QFontMetricsF(f).elidedText(t, Qt::ElideRight, std::max(espacio, 0.0))};
}

QString BotonVDJ::textoVisible() const
{
    // Must take off the same symbol and gap as paintEvent(), or the text reported would differ
    // from the one drawn.
    const double icono = m_icono.isEmpty() ? 0 : letras::pixeles(m_letra + 2) + kEntre;
    return rotulo(width() - 2 * kRelleno - icono).texto;
}

int BotonVDJ::anchoLegible() const
{
    double ancho = 2 * kRelleno + (m_icono.isEmpty() ? 0 : letras::pixeles(m_letra + 2) + kEntre);
    const QString t = m_corto.isEmpty() ? text() : m_corto;
    if (!t.isEmpty())
        ancho += 0.75 * QFontMetricsF(fuente()).horizontalAdvance(t);
    // Never narrower than it is tall, so a pad with a very short label stays at least square.
    return static_cast<int>(std::ceil(std::max(ancho, m_alto)));
}

QSize BotonVDJ::sizeHint() const
{
    const int alto = static_cast<int>(std::ceil(m_alto));
    if (m_ancho)
        return {static_cast<int>(std::ceil(*m_ancho)), alto};
    double ancho = 2 * kRelleno;
    if (!m_icono.isEmpty())
        ancho += letras::pixeles(m_letra + 2);
    // The gap counts when there is a symbol and a text; a pad with one of them has just the
    // margins around it.
    if (!text().isEmpty())
        ancho += (m_icono.isEmpty() ? 0 : kEntre) + QFontMetricsF(fuente()).horizontalAdvance(text());
    return {static_cast<int>(std::ceil(std::max(ancho, m_alto))), alto};
}

QSize BotonVDJ::minimumSizeHint() const
{
    if (m_ancho)
        return sizeHint();
    // A layout may squeeze the pad down to a square, where the label is shrunk or cut; a pad with
    // a set width does not give way.
    return {static_cast<int>(std::ceil(m_alto)), static_cast<int>(std::ceil(m_alto))};
}

void BotonVDJ::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    m_estilo.pintar(p, r, EstiloPad::Estado{m_encima, isEnabled(), m_pulsado, m_encendido});

    EstiloPad::press(p, r, m_pulsado);
    const QColor tinta = EstiloPad::colorTexto(palette(), isEnabled(), m_encendido);
    // The size stays while an old symbol is fading out, even if the new one is empty. The text's
    // room on the next line counts the new symbol alone.
    const int ladoIcono = m_icono.isEmpty() && m_iconoAnterior.isEmpty() ? 0 : letras::pixeles(m_letra + 2);
    const double espacioTexto = r.width() - 2 * kRelleno - (m_icono.isEmpty() ? 0 : ladoIcono + kEntre);

    const Rotulo rot = rotulo(espacioTexto);
    const QFont& f = rot.fuente;
    const QString& texto = rot.texto;
    const bool dos = texto.contains(u'\n');
    double anchoTexto = 0;
    for (const QString& l : texto.split(u'\n', Qt::SkipEmptyParts))
        anchoTexto = std::max(anchoTexto, QFontMetricsF(f).horizontalAdvance(l));
    // Symbol, gap and text are centred as one row; for two lines the wider one counts.
    const double fila = (m_icono.isEmpty() ? 0 : ladoIcono) + (!m_icono.isEmpty() && !texto.isEmpty() ? kEntre : 0)
                        + anchoTexto;
    double x = r.center().x() - fila / 2;
    const double dpr = devicePixelRatioF();
    const auto pintarIcono = [&](const QByteArray& simbolo, double opacidad) {
        if (simbolo.isEmpty() || opacidad <= 0)
            return;
        const QPixmap px = iconos::pixmap(simbolo.constData(), ladoIcono, tinta, dpr);
        p.setOpacity(opacidad);
        p.drawPixmap(QPointF(x, r.center().y() - ladoIcono / 2.0), px);
        p.setOpacity(1);
    };
    // Both symbols are drawn at the same place with opacities that add up to 1. Once the change is
    // over, the old one is no longer painted.
    if (m_cambio < 1)
        pintarIcono(m_iconoAnterior, 1 - m_cambio);
    pintarIcono(m_icono, m_cambio);
    if (!m_icono.isEmpty())
        x += ladoIcono + (texto.isEmpty() ? 0 : kEntre);
    if (!texto.isEmpty()) {
        p.setFont(f);
        p.setPen(tinta);
        // The extra point keeps rounding of the measured width from wrapping or clipping the last
        // letter.
        p.drawText(QRectF(x, r.top(), anchoTexto + 1, r.height()),
                   dos ? Qt::AlignHCenter | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   texto);
    }
}

void BotonVDJ::enterEvent(QEnterEvent* evento)
{
    m_encima = true;
    update();
    QAbstractButton::enterEvent(evento);
}

void BotonVDJ::leaveEvent(QEvent* evento)
{
    m_encima = false;
    update();
    QAbstractButton::leaveEvent(evento);
}
