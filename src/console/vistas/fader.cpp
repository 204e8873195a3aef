/*
 * Turns presses, drags and wheel steps into values from 0 to 1 and paints the still groove, while
 * the child m_capas draws the moving cap and bar over it. A value takes two paths in mandar: to
 * the live state under m_clave, and to the bridge under verb and deck. soltar closes both, so
 * whatever opens a gesture has to reach it in the end.
 */
#include "console/vistas/fader.h"

#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Across the axis.
constexpr int kAnchoVertical = 34;
constexpr int kAltoHorizontal = 30;
constexpr double kRanura = 5;

double acotar(double v)
{
    // NaN is caught first because its comparisons are all false, so std::clamp would hand it back
    // unchanged.
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}
} // namespace

Fader::Fader(Leer leer, const QString& clave, const QString& verbo, int deck, VivoVDJ& vivo, PuenteVDJ& puente,
             Latido& latido, QWidget* parent)
    : MandoArrastre(parent), m_vivo(vivo), m_puente(puente), m_leer(std::move(leer)), m_clave(clave), m_verbo(verbo),
      m_deck(deck), m_capas(new FaderCapas(vivo, latido, this))
{
    // setLeer takes a copy: m_leer stays here too, since pasoRueda reads the current value through
    // it.
    m_capas->setLeer(m_leer);
    m_capas->setClave(m_clave);
    medir();
}

Fader::~Fader()
{
    // Called here, while the object is still a Fader: from a base destructor the virtual soltar
    // would no longer reach this class and the value would stay held.
    terminar();
}

void Fader::medir()
{
    const QSize tam = sizeHint();
    setFixedSize(tam);
    m_capas->setVertical(m_vertical);
    update();
}

QSize Fader::sizeHint() const
{
    const int largo = static_cast<int>(std::lround(m_largo));
    return m_vertical ? QSize(kAnchoVertical, largo) : QSize(largo, kAltoHorizontal);
}

void Fader::setHabilitado(bool habilitado)
{
    setEnabled(habilitado);
    m_capas->setActiva(habilitado);
}

void Fader::setVertical(bool vertical)
{
    m_vertical = vertical;
    medir();
}

void Fader::setLargo(double largo)
{
    m_largo = largo;
    medir();
}

void Fader::setColor(const QColor& color)
{
    m_capas->setColor(color);
}

void Fader::setInvertido(bool invertido)
{
    m_invertido = invertido;
    m_capas->setInvertido(invertido);
}

void Fader::setDesdeCentro(bool desdeCentro)
{
    m_desdeCentro = desdeCentro;
    m_capas->setDesdeCentro(desdeCentro);
    update();
}

void Fader::setReinicio(std::optional<double> reinicio)
{
    m_reinicio = reinicio;
}

void Fader::setPaso(Paso paso)
{
    m_paso = std::move(paso);
}

std::optional<double> Fader::paso() const
{
    return m_paso ? std::optional<double>(m_paso()) : std::nullopt;
}

// On a vertical fader 120 high, y = 30 gives 0.25, turned into 0.75 because the value grows
// upward; an inverted one keeps 0.25. A drag past either end stays at 0 or 1, and the minimum size
// of 1 avoids a division by zero.
double Fader::valorEn(const QPointF& punto) const
{
    double v = 0;
    if (m_vertical) {
        v = punto.y() / std::max(height(), 1);
        if (!m_invertido)
            v = 1 - v;
    } else {
        v = punto.x() / std::max(width(), 1);
    }
    return acotar(v);
}

void Fader::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // No layout manages the cap layer, so it has to be stretched over the fader by hand.
    m_capas->setGeometry(rect());
}

void Fader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const QRectF ranura = m_vertical ? QRectF(r.center().x() - kRanura / 2, 0, kRanura, r.height())
                                     : QRectF(0, r.center().y() - kRanura / 2, r.width(), kRanura);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0, 0, 0, 0.85f));
    p.drawRoundedRect(ranura, 2, 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.06f), 0.5));
    p.drawRoundedRect(ranura.adjusted(0.25, 0.25, -0.25, -0.25), 2, 2);
    p.setPen(Qt::NoPen);
    if (!m_vertical)
        p.fillRect(QRectF(r.center().x() - 0.5, r.center().y() - 7, 1, 14), QColor::fromRgbF(1, 1, 1, 0.25f));
    if (m_desdeCentro) {
        const QSizeF marca = m_vertical ? QSizeF(18, 1.5) : QSizeF(1.5, 18);
        p.fillRect(QRectF(r.center() - QPointF(marca.width() / 2, marca.height() / 2), marca),
                   QColor::fromRgbF(1, 1, 1, 0.45f));
    }
}

void Fader::mandar(double v)
{
    m_vivo.fijarLocal(m_clave, v);
    m_puente.deslizar(m_verbo, m_deck, v, QString());
}

void Fader::soltar()
{
    m_vivo.soltarLocal(m_clave);
    m_puente.soltarDeslizador(m_verbo, m_deck, QString());
}

void Fader::pasoRueda(double delta)
{
    if (!m_paso)
        return;
    // A step starts from the value read now, else from the reset value, else from the middle. Just
    // the sign of delta counts: from 0.5 with a step of 0.05, a negative delta gives 0.45, or 0.55
    // on an inverted vertical fader.
    const double base = (m_leer ? m_leer() : std::nullopt).value_or(m_reinicio.value_or(0.5));
    double s = delta > 0 ? 1 : -1;
    if (m_invertido && m_vertical)
        s = -s;
    mandar(acotar(base + s * m_paso()));
}

void Fader::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton) {
        evento->ignore();
        return;
    }
    // Ends a gesture that is still open before the new one starts, so its hold is released first.
    terminar();
    pulsar(evento->position());
    // Without a reset value a press jumps to the pressed point; with one it waits for a movement,
    // so the clicks of a double click move nothing.
    if (!m_reinicio)
        empezarArrastre(evento->position());
}

void Fader::mouseDoubleClickEvent(QMouseEvent* evento)
{
    // Without a reset value the second click is one more press.
    if (!m_reinicio) {
        mousePressEvent(evento);
        return;
    }
    if (evento->button() != Qt::LeftButton) {
        evento->ignore();
        return;
    }
    terminar();
    // The reset is a whole gesture in itself: no drag follows that could release the value later,
    // so soltar comes right after mandar.
    mandar(acotar(*m_reinicio));
    soltar();
}

void Fader::alCambiarEncima()
{
    m_capas->setEncima(encima() && isEnabled());
}
