#include "app/vistas/teclasglobales.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool editandoTexto()
{
    QWidget* foco = QApplication::focusWidget();
    if (!foco)
        return false;
    if (qobject_cast<QLineEdit*>(foco) || qobject_cast<QAbstractSpinBox*>(foco))
        return true;
    if (auto* combo = qobject_cast<QComboBox*>(foco))
        return combo->isEditable();
    if (auto* texto = qobject_cast<QTextEdit*>(foco))
        return !texto->isReadOnly();
    if (auto* plano = qobject_cast<QPlainTextEdit*>(foco))
        return !plano->isReadOnly();
    return false;
}

// The focused widget takes the key for itself (a card or a row that Space opens), as it tells the
// window's shortcuts by accepting their override.
bool focoLaQuiere(const QKeyEvent& e)
{
    QWidget* foco = QApplication::focusWidget();
    if (!foco)
        return false;
    QKeyEvent consulta(QEvent::ShortcutOverride, e.key(), e.modifiers(), e.text(), e.isAutoRepeat());
    consulta.ignore();
    QCoreApplication::sendEvent(foco, &consulta);
    return consulta.isAccepted();
}

// Caps Lock is no modifier to Qt: it shows in the text of a letter, and in the X11 state mask.
bool bloqueoMayusculas(const QKeyEvent& e)
{
    constexpr quint32 kLockMask = 0x2;
    if (e.key() == Qt::Key_L && e.text() == QStringLiteral("L"))
        return true;
    return QGuiApplication::platformName() == QStringLiteral("xcb") && (e.nativeModifiers() & kLockMask);
}

} // namespace

TeclasGlobales::TeclasGlobales(Comandos& comandos, QObject* parent) : QObject(parent), m_comandos(comandos) {}

bool TeclasGlobales::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
        return false;
    // Seen once per key, at the window that receives it; not again on the way up to the parents.
    if (!static_cast<QWidget*>(objeto)->isWindow() && objeto != QApplication::focusWidget())
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() != Qt::Key_L && tecla->key() != Qt::Key_Space)
        return false;
    if (tecla->modifiers() != Qt::NoModifier || bloqueoMayusculas(*tecla) || editandoTexto() || focoLaQuiere(*tecla))
        return false;
    return tecla->key() == Qt::Key_L ? alternarMeGustaEscogida(m_comandos) : accionEspacio(m_comandos);
}

