/*
 * Shows the state of an AcopleTempo as a pad with a status line under it, and passes clicks and
 * menu choices back to that model. The widget keeps no copy of the on/off state, the limit or the
 * status: user actions only call the model's setters, and the model's change signals bring the new
 * values back through the seguir methods. The status text is cut to two lines for the label's
 * present width and fades in and out through one animation that drives the label's opacity.
 */
#include "vdj/acople/vistas/interruptoracople.h"

#include "app/idioma.h"
#include "console/vistas/botonvdj.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QEvent>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr qreal kAncho = 150;
constexpr qreal kAlto = 20;
constexpr qreal kLetra = 10.5;
constexpr qreal kLetraEstado = 9.5;
constexpr int kEspacio = 3;
constexpr int kFundidoMs = 150;

// The text in two lines at most at `ancho`, the second cut with an ellipsis when it runs on.
QString dosLineas(const QString& texto, const QFont& fuente, int ancho)
{
    // Without a usable width there is nothing to measure, so the text goes back whole; the label's
    // next resize cuts it again.
    if (ancho <= 0)
        return texto;
    QTextLayout capa(texto, fuente);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WordWrap);
    capa.setTextOption(opcion);
    capa.beginLayout();
    QTextLine primera = capa.createLine();
    if (!primera.isValid())
        return texto;
    primera.setLineWidth(ancho);
    // Index of the first character that did not fit on line one. If the first line takes 12 of 30
    // characters, resto is 12, and characters 12 to 29 are trimmed and elided into the second
    // line.
    const int resto = primera.textStart() + primera.textLength();
    capa.endLayout();
    if (resto >= texto.size())
        return texto;
    const QString segunda = QFontMetrics(fuente).elidedText(texto.mid(resto).trimmed(), Qt::ElideRight, ancho);
    return texto.left(resto).trimmed() + u'\n' + segunda;
}
} // namespace

InterruptorAcople::InterruptorAcople(AcopleTempo& a, QWidget* parent)
    : QWidget(parent),
      m_a(a),
      m_boton(new BotonVDJ(L("Acople de tempo"), this)),
      m_linea(new QLabel(this)),
      m_opacidad(new QGraphicsOpacityEffect(m_linea)),
      m_fundido(new QVariantAnimation(this))
{
    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(kEspacio);
    pila->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_boton->setAncho(kAncho);
    m_boton->setAlto(kAlto);
    m_boton->setLetra(kLetra);
    m_boton->setColor(colores::pool());
    m_boton->setContextMenuPolicy(Qt::CustomContextMenu);
    pila->addWidget(m_boton, 0, Qt::AlignHCenter);
    setMinimumWidth(static_cast<int>(kAncho));

    m_linea->setFont(letras::conPuntos(font(), kLetraEstado, QFont::DemiBold));
    QPalette paleta = m_linea->palette();
    paleta.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    m_linea->setPalette(paleta);
    m_linea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_linea->setWordWrap(true);
    // Two lines at most: a longer status is cut rather than pushing the mixer about.
    const QFontMetricsF medidas(m_linea->font());
    // Rounded up so that the second line keeps its last pixels: a spacing of 14.3 gives 28.6,
    // hence 29.
    m_linea->setMaximumHeight(static_cast<int>(std::ceil(2 * medidas.lineSpacing())));
    // As wide as the mixer gives the switch (at least the pad's width), never wider.
    m_linea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_linea->setGraphicsEffect(m_opacidad);
    m_linea->installEventFilter(this);
    m_linea->setVisible(false);
    pila->addWidget(m_linea);

    m_fundido->setDuration(kFundidoMs);
    m_fundido->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_fundido, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_opacidad->setOpacity(v.toDouble()); });
    // Only a finished fade-out hides the line. The model is asked again here, so a fade that ends
    // while there is a status leaves the line visible.
    connect(m_fundido, &QVariantAnimation::finished, this, [this] {
        if (m_a.estado().isEmpty())
            m_linea->setVisible(false);
    });

    // The pad is not changed here; its look follows when the model emits prendidoChanged.
    connect(m_boton, &QAbstractButton::clicked, this, [this] { m_a.setPrendido(!m_a.prendido()); });
    connect(m_boton, &QWidget::customContextMenuRequested, this, [this](const QPoint& donde) {
        // Built anew at each request so the tick matches the current limit, and deleted on closing
        // so that menus do not pile up under this widget.
        QMenu* m = menu(this);
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->popup(m_boton->mapToGlobal(donde));
    });
    connect(&m_a, &AcopleTempo::prendidoChanged, this, &InterruptorAcople::seguirPrendido);
    connect(&m_a, &AcopleTempo::maxDifChanged, this, &InterruptorAcople::seguirMaxDif);
    connect(&m_a, &AcopleTempo::estadoChanged, this, &InterruptorAcople::seguirEstado);
    seguirPrendido();
    seguirMaxDif();
    // The widget is not shown yet, so this takes the branch without a fade and replaces the
    // opacity effect's default of 0.7 with 0 or 1.
    seguirEstado();
}

bool InterruptorAcople::eventFilter(QObject* objeto, QEvent* evento)
{
    // The line is cut again for its new width.
    if (objeto == m_linea && evento->type() == QEvent::Resize && !m_a.estado().isEmpty())
        m_linea->setText(dosLineas(m_a.estado(), m_linea->font(), m_linea->width()));
    // The resize is observed, not consumed: the base class's answer lets the label handle it too.
    return QWidget::eventFilter(objeto, evento);
}

QMenu* InterruptorAcople::menu(QWidget* padre)
{
    auto* m = new QMenu(padre);
    const double actual = m_a.maxDif();
    for (int n : kOpciones) {
        // The tick needs an exact match: a limit of 6.0 ticks the entry for 6, while 6.5 ticks
        // none.
        const QString texto = (actual == n ? QStringLiteral("✓ ") : QString()) + L("Hasta %lld %", n);
        connect(m->addAction(texto), &QAction::triggered, this, [this, n] { m_a.setMaxDif(n); });
    }
    return m;
}

void InterruptorAcople::seguirPrendido()
{
    m_boton->setActivo(m_a.prendido());
}

void InterruptorAcople::seguirMaxDif()
{
    // The cast drops any fraction and gives the integer type that %lld expects.
    const auto entero = static_cast<qlonglong>(m_a.maxDif());
    m_boton->setToolTip(L("Al mezclar, el tempo pasa poco a poco del BPM del que sale al BPM original del que entra, "
                          "siguiendo el crossfader. Hasta %lld % de diferencia.",
                          entero));
}

void InterruptorAcople::seguirEstado()
{
    const QString& estado = m_a.estado();
    // An empty status leaves the old words in the label, so there is still something to see while
    // it fades out.
    if (!estado.isEmpty())
        m_linea->setText(dosLineas(estado, m_linea->font(), m_linea->width()));
    const double meta = estado.isEmpty() ? 0.0 : 1.0;
    // Off screen there is nobody to see the fade: the line takes its state at once.
    if (!isVisible()) {
        m_fundido->stop();
        m_opacidad->setOpacity(meta);
        m_linea->setVisible(!estado.isEmpty());
        return;
    }
    const bool corriendo = m_fundido->state() == QAbstractAnimation::Running;
    // A running fade is judged by where it is heading, a resting line by its opacity and
    // visibility. When the goal is already met or under way, starting again would only stretch the
    // fade.
    if (corriendo ? m_fundido->endValue().toDouble() == meta
                  : m_opacidad->opacity() == meta && m_linea->isVisible() == !estado.isEmpty())
        return;
    m_fundido->stop();
    m_linea->setVisible(true);
    // Starts from the present opacity, so a status that arrives when a fade-out has reached 0.4
    // rises from 0.4 to 1 without a jump.
    m_fundido->setStartValue(m_opacidad->opacity());
    m_fundido->setEndValue(meta);
    m_fundido->start();
}
