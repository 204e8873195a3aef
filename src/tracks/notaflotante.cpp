/*
 * Shows the current note of an Avisos as a rounded capsule that slides in over the parent's top
 * edge and slides out when the note goes. Each notaChanged leads to seguir(), which compares the
 * note with m_dentro and either starts a slide or, if a note is still there, places the capsule
 * again. A resize of the parent does the latter through the event filter. medir() must settle the
 * size before posicion() is asked, since both resting places come from the widget's own width and
 * height.
 */
#include "notaflotante.h"

#include "app/avisos.h"
#include "ui/letras.h"
#include "ui/sombra.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kArriba = 10;
constexpr int kSombra = 8;
constexpr int kDuracionMs = 220;
constexpr int kMargenNota = 12;

// The capsule: rounded at both ends whatever its height.
class Capsula : public QLabel
{
public:
    explicit Capsula(QWidget* parent) : QLabel(parent)
    {
        QFont f = font();
        f.setPixelSize(letras::tamano(12.5));
        f.setWeight(QFont::Medium);
        setFont(f);
        setContentsMargins(14, 8, 14, 8);
        setAlignment(Qt::AlignCenter);
        setTextFormat(Qt::PlainText);
        // A long note (a long language) takes a second line on a narrow window.
        setWordWrap(true);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath forma;
        const QRectF caja(rect());
        forma.addRoundedRect(caja, caja.height() / 2, caja.height() / 2);
        // A thick, dark, nearly opaque material.
        QColor fondo = palette().color(QPalette::Window).lighter(280);
        fondo.setAlphaF(0.96f);
        p.fillPath(forma, fondo);
        // QLabel opens its own painter on this widget, and two may not be active at once, so this
        // one ends first.
        p.end();
        QLabel::paintEvent(e);
    }
};

} // namespace

NotaFlotante::NotaFlotante(QWidget* parent) : NotaFlotante(parent, Avisos::shared()) {}

NotaFlotante::NotaFlotante(QWidget* parent, Avisos& avisos) : QWidget(parent), m_avisos(&avisos)
{
    setObjectName(QStringLiteral("notaFlotante"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_capsula = new Capsula(this);
    auto* capa = new QVBoxLayout(this);
    // Room for the shadow around the capsule.
    capa->setContentsMargins(kSombra, kSombra, kSombra, kSombra);
    capa->addWidget(m_capsula);
    m_opacidad = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(m_opacidad);
    // An explicit hide keeps the child from appearing along with its parent; seguir() below shows
    // it if a note is already set.
    hide();
    if (parent)
        parent->installEventFilter(this);
    connect(&avisos, &Avisos::notaChanged, this, &NotaFlotante::seguir);
    seguir();
}

QString NotaFlotante::texto() const
{
    return m_dentro ? m_capsula->text() : QString();
}

// Inside, the shadow's margin is taken off: y is 10 - 8 = 2, and the capsule itself starts 10
// below the edge. Outside, the widget lies wholly above the parent.
QPoint NotaFlotante::posicion(bool dentro) const
{
    const int ancho = parentWidget() ? parentWidget()->width() : width();
    const int x = (ancho - width()) / 2;
    return dentro ? QPoint(x, kArriba - kSombra) : QPoint(x, -height());
}

void NotaFlotante::medir()
{
    // Never wider than the window it lies over, less a margin at each side.
    if (parentWidget())
        setMaximumWidth(std::max(kMargenNota * 4, parentWidget()->width() - 2 * kMargenNota));
    adjustSize();
}

void NotaFlotante::colocar()
{
    medir();
    // A running slide would overwrite a plain move at its next step, so its target is changed
    // instead; m_entrada is null once the group is gone.
    if (!m_entrada || m_entrada->state() != QAbstractAnimation::Running)
        move(posicion(m_dentro));
    else
        m_entrada->setEndValue(posicion(m_dentro));
    raise();
}

bool NotaFlotante::eventFilter(QObject* objeto, QEvent* evento)
{
    // The parent already has its new size here. A hidden note is skipped, since seguir() measures
    // it when it next appears.
    if (objeto == parentWidget() && evento->type() == QEvent::Resize && isVisible())
        colocar();
    return QWidget::eventFilter(objeto, evento);
}

void NotaFlotante::paintEvent(QPaintEvent*)
{
    // The capsule's shadow: the note fades through an effect of its own, inside which a child's
    // effect would fail to paint.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF capsula(m_capsula->geometry());
    sombraSuave(p, capsula, capsula.height() / 2, 2 * kSombra, 0.33);
}

void NotaFlotante::seguir()
{
    const std::optional<QString> nota = m_avisos ? m_avisos->nota() : std::nullopt;
    const bool dentro = nota.has_value();
    // On leaving, the old text stays in the capsule so that it does not go blank while sliding
    // out; texto() answers by m_dentro.
    if (nota)
        m_capsula->setText(*nota);
    const bool cambia = dentro != m_dentro;
    m_dentro = dentro;
    // A note replaced by another is placed again for its new size, without a new slide.
    if (!cambia) {
        if (dentro)
            colocar();
        return;
    }
    if (m_entrada)
        m_entrada->stop();
    if (dentro) {
        show();
        medir();
        raise();
    }
    // Slides from the top edge while it fades.
    auto* grupo = new QParallelAnimationGroup(this);
    auto* mover = new QPropertyAnimation(this, "pos", grupo);
    mover->setDuration(kDuracionMs);
    mover->setStartValue(posicion(!dentro));
    mover->setEndValue(posicion(dentro));
    mover->setEasingCurve(QEasingCurve::OutCubic);
    auto* fundir = new QPropertyAnimation(m_opacidad, "opacity", grupo);
    fundir->setDuration(kDuracionMs);
    fundir->setStartValue(dentro ? 0.0 : 1.0);
    fundir->setEndValue(dentro ? 1.0 : 0.0);
    grupo->addAnimation(mover);
    grupo->addAnimation(fundir);
    m_entrada = mover;
    // The check of m_dentro at the end keeps an exit from hiding a note that came back meanwhile.
    connect(grupo, &QAbstractAnimation::finished, this, [this, dentro] {
        if (!dentro && !m_dentro)
            hide();
    });
    grupo->start(QAbstractAnimation::DeleteWhenStopped);
}
