/*
 * Draws a rounded box around a frameless line edit and passes its edits and Return on as signals.
 * Typing, the clear button and setTexto all end in the line edit's textChanged, the one place that
 * shows or hides the button and emits textoChanged. Return and the Find key change the section
 * through Navegacion. The keyboard focus sits in the child while the outline is painted here, so
 * an event filter on the child triggers the repaint.
 */
#include "app/vistas/campobuscar.h"

#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/iconos.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QToolButton>

namespace {
constexpr int kAnchoMinimo = 280;
constexpr int kAnchoIdeal = 460;
constexpr int kAnchoMaximo = 520;
constexpr qreal kRadio = 8;
constexpr qreal kBorde = 1.5;

} // namespace

CampoBuscar::CampoBuscar(Navegacion& navegacion, QWidget* parent) : QWidget(parent), m_navegacion(navegacion)
{
    setObjectName(QStringLiteral("campoBuscar"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumWidth(kAnchoMinimo);
    setMaximumWidth(kAnchoMaximo);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(9, 5, 9, 5);
    fila->setSpacing(6);

    auto* lupa = new QLabel(this);
    lupa->setObjectName(QStringLiteral("lupa"));
    // 12 points of symbol font: the glyph box of an SF symbol at that size.
    lupa->setPixmap(iconos::pixmap("magnifyingglass", 14, colores::secundario(this), devicePixelRatioF()));
    fila->addWidget(lupa, 0, Qt::AlignVCenter);

    m_campo = new QLineEdit(this);
    m_campo->setObjectName(QStringLiteral("texto"));
    m_campo->setFrame(false);
    // Plain: the field's own background and frame belong to the rounded shape drawn here.
    m_campo->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    m_campo->installEventFilter(this);
    fila->addWidget(m_campo, 1, Qt::AlignVCenter);

    m_borrar = new QToolButton(this);
    m_borrar->setObjectName(QStringLiteral("borrar"));
    m_borrar->setAutoRaise(true);
    m_borrar->setCursor(Qt::ArrowCursor);
    // Without a focus policy, a click on the button leaves the cursor in the field, ready for a
    // new search.
    m_borrar->setFocusPolicy(Qt::NoFocus);
    m_borrar->setIcon(iconos::icono("xmark.circle.fill", colores::secundario(this)));
    m_borrar->setIconSize(QSize(14, 14));
    m_borrar->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    // The field starts empty and textChanged has not fired yet, so the button has to be hidden by
    // hand.
    m_borrar->setVisible(false);
    fila->addWidget(m_borrar, 0, Qt::AlignVCenter);

    connect(m_campo, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_borrar->setVisible(!t.isEmpty());
        Q_EMIT textoChanged(t);
    });
    connect(m_campo, &QLineEdit::returnPressed, this, &CampoBuscar::alEnviar);
    connect(m_borrar, &QToolButton::clicked, this, [this] { setTexto(QString()); });

    // The window-wide Find key; it works wherever the focus is in the window.
    auto* atajo = new QShortcut(QKeySequence::Find, this);
    atajo->setObjectName(QStringLiteral("atajoBuscar"));
    atajo->setContext(Qt::WindowShortcut);
    connect(atajo, &QShortcut::activated, this, &CampoBuscar::alAtajo);

    // Comes last because it writes to both m_campo and m_borrar.
    retraducir();
}

QString CampoBuscar::texto() const
{
    return m_campo->text();
}

// The comparison also ends the loop in which a textoChanged listener hands the same text back.
// QLineEdit::setText moves the cursor to the end and clears the undo history, so setting an equal
// text would disturb someone typing in the middle.
void CampoBuscar::setTexto(const QString& texto)
{
    // The text's owner calls this on its own change: no echo when nothing changes.
    if (texto == m_campo->text())
        return;
    m_campo->setText(texto);
}

bool CampoBuscar::foco() const
{
    return m_campo->hasFocus();
}

QSize CampoBuscar::sizeHint() const
{
    // Only the width is fixed here; the height follows the layout, and the Fixed vertical policy
    // holds the widget to it.
    return {kAnchoIdeal, QWidget::sizeHint().height()};
}

void CampoBuscar::alEnviar()
{
    // Emitted even for an empty text, and before the text is read: a directly connected listener
    // that empties the field also stops the change of section.
    Q_EMIT enviado();
    if (m_campo->text().isEmpty())
        return;
    m_navegacion.setSeccion(Seccion::de(Seccion::Caso::buscar));
}

// Unlike Return, this opens the search section with an empty field too.
void CampoBuscar::alAtajo()
{
    m_campo->setFocus(Qt::ShortcutFocusReason);
    m_navegacion.setSeccion(Seccion::de(Seccion::Caso::buscar));
}

void CampoBuscar::retraducir()
{
    m_campo->setPlaceholderText(L("Fonarium, Cinarium y Pool"));
    m_borrar->setToolTip(L("Borrar la búsqueda"));
    // The key as this platform writes it ("Ctrl+F"); the Mac's ⌘ sign would mean nothing here.
    setToolTip(L("Buscar (%@)", QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText)));
}

bool CampoBuscar::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_campo && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
        update();
    // The base returns false, so the line edit still handles its own focus events.
    return QWidget::eventFilter(objeto, evento);
}

void CampoBuscar::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::LanguageChange)
        retraducir();
    QWidget::changeEvent(evento);
}

void CampoBuscar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half the outline so the whole line stays inside the widget.
    const QRectF forma = QRectF(rect()).adjusted(kBorde / 2, kBorde / 2, -kBorde / 2, -kBorde / 2);
    QPainterPath camino;
    camino.addRoundedRect(forma, kRadio, kRadio);
    QColor relleno = colores::secundario(this);
    relleno.setAlphaF(0.14f);
    p.fillPath(camino, relleno);
    // The fill is drawn in either state; the outline is added only with focus, so both focus
    // events need a repaint.
    if (foco()) {
        QColor linea = colores::pool();
        linea.setAlphaF(0.7f);
        p.setPen(QPen(linea, kBorde));
        p.drawPath(camino);
    }
}
