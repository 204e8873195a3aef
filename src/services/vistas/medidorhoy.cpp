/*
 * The day's download counters: a bar against the cap, or a plain figure when there is no cap, and
 * the count of those without limit. poner() writes everything shown, and runs at construction,
 * when the model publishes and when the session changes. The model is started from here, but not
 * before the widget is first shown with a member signed in. BarraTope turns the count and the cap
 * into a fraction and a colour, and paints them from an event filter. The readers at the end take
 * their answers from the widgets themselves.
 */
#include "services/vistas/medidorhoy.h"

#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/producto.h"
#include "base/reloj.h"
#include "services/medidor.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>

namespace medidorhoy {

// The system's orange of the dark appearance: the cap is nearly reached.
const QColor kNaranja = QColor::fromRgb(255, 159, 10);

// The capped downloads against the cap: a thin track with the fill, the caption below.
class BarraTope : public QWidget
{
public:
    explicit BarraTope(QWidget* parent) : QWidget(parent)
    {
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(3);
        m_pista = new QWidget(this);
        m_pista->setFixedHeight(4);
        // The track is a plain widget without a class of its own; its painting is done in
        // eventFilter().
        m_pista->installEventFilter(this);
        columna->addWidget(m_pista);
        m_texto = new QLabel(this);
        m_texto->setFont(letras::conPuntos(font(), 10.5));
        columna->addWidget(m_texto);
    }

    void poner(qint64 valor, qint64 de, const QString& texto)
    {
        // A cap below 1 would divide by zero or turn the fraction negative, so it counts as an
        // empty bar.
        if (de < 1) {
            m_fraccion = 0;
            m_color = colores::pool();
        } else {
            // Held at 1 when the count passes the cap. With a cap of 50, 39 gives 0.78 and the
            // usual colour, 40 gives 0.8 and orange, and 50 or 60 give 1 and the engine's colour.
            m_fraccion = std::min(1.0, static_cast<double>(valor) / static_cast<double>(de));
            m_color = m_fraccion >= 1 ? colores::zenobra() : m_fraccion >= 0.8 ? kNaranja : colores::pool();
        }
        m_texto->setText(texto);
        QPalette pal = m_texto->palette();
        // The normal colour is taken from the bar's palette, not the label's, which may still hold
        // the full-cap colour from the last call.
        pal.setColor(QPalette::WindowText, m_fraccion >= 1 ? colores::zenobra() : palette().color(QPalette::Text));
        m_texto->setPalette(pal);
        m_pista->update();
    }
    double fraccion() const { return m_fraccion; }
    QColor color() const { return m_color; }
    QString texto() const { return m_texto->text(); }
    // Never thinner than 4 points while anything counts.
    qreal anchoRelleno() const
    {
        if (m_fraccion <= 0)
            return 0;
        // On a track 200 wide, 1 of 100 would be 2 wide and is raised to 4; 30 of 100 is 60.
        return std::max<qreal>(4, m_pista->width() * m_fraccion);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == m_pista && evento->type() == QEvent::Paint) {
            QPainter p(m_pista);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            QColor fondo = palette().color(QPalette::Text);
            fondo.setAlphaF(0.12f);
            const QRectF pista(m_pista->rect());
            p.setBrush(fondo);
            p.drawRoundedRect(pista, 2, 2);
            if (const qreal ancho = anchoRelleno(); ancho > 0) {
                p.setBrush(m_color);
                p.drawRoundedRect(QRectF(0, 0, ancho, pista.height()), 2, 2);
            }
            // The paint event ends here, so the track's own handler does not run after it.
            return true;
        }
        return QWidget::eventFilter(objeto, evento);
    }

private:
    QWidget* m_pista;
    QLabel* m_texto;
    double m_fraccion = 0;
    QColor m_color;
};

} // namespace medidorhoy

using medidorhoy::BarraTope;

namespace {

QLabel* cifras(QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setFont(letras::conPuntos(padre->font(), 10.5));
    // A role and not a fixed colour, so the text follows the palette when it changes.
    l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

} // namespace

MedidorHoy::MedidorHoy(QWidget* parent) : MedidorHoy(Medidor::shared(), Cuenta::shared(), Producto::esOstrial(), parent)
{
}

// The model and the account are kept by reference and must outlive the widget.
MedidorHoy::MedidorHoy(Medidor& m, Cuenta& cuenta, bool ostrial, QWidget* parent)
    : QWidget(parent), m_m(m), m_cuenta(cuenta), m_ostrial(ostrial)
{
    setObjectName(QStringLiteral("medidorHoy"));
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->setSpacing(0);
    m_contenido = new QWidget(this);
    exterior->addWidget(m_contenido);
    auto* columna = new QVBoxLayout(m_contenido);
    columna->setContentsMargins(12, 8, 12, 2);
    columna->setSpacing(5);

    // A QBoxLayout rather than a QHBoxLayout, because acomodarCabeza() turns its direction.
    m_cabeza = new QBoxLayout(QBoxLayout::LeftToRight);
    m_cabeza->setSpacing(4);
    m_titulo = new QLabel(L("Descargas de hoy"), m_contenido);
    m_titulo->setFont(letras::conPuntos(font(), 11, QFont::DemiBold));
    m_cabeza->addWidget(m_titulo);
    m_cabeza->addStretch(1);
    m_reinicio = new QLabel(m_contenido);
    m_reinicio->setObjectName(QStringLiteral("reinicio"));
    m_reinicio->setFont(letras::conPuntos(font(), 10));
    m_reinicio->setForegroundRole(QPalette::PlaceholderText);
    m_cabeza->addWidget(m_reinicio);
    columna->addLayout(m_cabeza);

    m_barra = new BarraTope(m_contenido);
    columna->addWidget(m_barra);
    m_sinTope = cifras(m_contenido);
    columna->addWidget(m_sinTope);
    m_sinLimite = cifras(m_contenido);
    columna->addWidget(m_sinLimite);

    connect(&m_m, &Medidor::cambiado, this, &MedidorHoy::poner);
    connect(&m_cuenta, &Cuenta::dentroChanged, this, &MedidorHoy::alCambiarSesion);
    poner();
}

void MedidorHoy::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (m_mostrado)
        return;
    // Set before the call below, which starts the model only when it finds this flag true. Later
    // shows do nothing more.
    m_mostrado = true;
    alCambiarSesion();
}

void MedidorHoy::alCambiarSesion()
{
    poner();
    // Each sign-in refreshes the counters (and starts their timer the first time).
    if (m_mostrado && m_cuenta.dentro())
        m_m.arrancar();
}

bool MedidorHoy::conContenido() const
{
    // isHidden() looks at the widget's own flag; isVisible() would also be false while a parent is
    // not on screen.
    return !m_contenido->isHidden();
}

void MedidorHoy::poner()
{
    const bool ver = !m_ostrial && m_cuenta.dentro() && m_m.listo();
    // Only the contents are hidden, not the widget: its first showEvent() is what starts the
    // model, and would not come if it hid itself.
    m_contenido->setVisible(ver);
    if (!ver)
        return;
    // Below 1 means there is no cap: the bar and the reset text give way to m_sinTope. With a cap
    // of 50 and 12 downloads, the bar gets 12 / 50 = 0.24.
    const qint64 tope = m_m.tope();
    setToolTip(L("Unos temas tienen un tope de %lld descargas al día y los demás bajan sin límite. Escuchar no "
                 "cuenta. El tope se reinicia a las 12 de la noche, hora de Puerto Rico.",
                 tope));
    // Redrawn when the model publishes, not by a clock of its own.
    m_reinicio->setVisible(tope >= 1);
    m_reinicio->setText(L("se reinicia en %@", m_m.faltaParaReinicio(Reloj::actual().ahora())));
    m_barra->setVisible(tope >= 1);
    m_sinTope->setVisible(tope < 1);
    if (tope >= 1)
        m_barra->poner(m_m.conLimite(), tope, L("%lld de %lld con límite", m_m.conLimite(), tope));
    else
        m_sinTope->setText(L("%lld sin tope diario", m_m.conLimite()));
    m_sinLimite->setText(L("%lld sin límite", m_m.sinLimite()));
    // Last, because the width of the new reset text decides whether the head fits on one line.
    acomodarCabeza();
}

void MedidorHoy::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    acomodarCabeza();
}

void MedidorHoy::acomodarCabeza()
{
    // One line when the title and the reset text fit side by side, else stacked.
    const int disponible = width() - 24;
    // The 24 taken off the width are the contents' side margins, 12 and 12, and the 4 is the
    // spacing on one line. At a width of 220 there are 196 left: a title of 110 and a reset text
    // of 90 need 204 and are stacked.
    const int junto = m_titulo->sizeHint().width() + 4 + (m_reinicio->isHidden() ? 0 : m_reinicio->sizeHint().width());
    const bool apilar = width() > 0 && junto > disponible;
    m_cabeza->setDirection(apilar ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_cabeza->setSpacing(apilar ? 1 : 4);
}

QStringList MedidorHoy::textos() const
{
    QStringList r;
    if (!conContenido())
        return r;
    r << m_titulo->text();
    // Hidden texts are left out, so the list has three entries without a cap and four with one.
    if (!m_reinicio->isHidden())
        r << m_reinicio->text();
    r << (m_barra->isHidden() ? m_sinTope->text() : m_barra->texto());
    r << m_sinLimite->text();
    return r;
}

double MedidorHoy::fraccion() const
{
    // A bar hidden for lack of a cap keeps its last fraction, so 0 is given instead.
    return m_barra->isHidden() ? 0 : m_barra->fraccion();
}

QColor MedidorHoy::colorBarra() const
{
    // An invalid colour stands for no bar.
    return m_barra->isHidden() ? QColor() : m_barra->color();
}

qreal MedidorHoy::anchoRelleno() const
{
    return m_barra->isHidden() ? 0 : m_barra->anchoRelleno();
}
