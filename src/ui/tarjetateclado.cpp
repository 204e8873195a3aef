#include "ui/tarjetateclado.h"

#include "ui/anillo.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace {

// What marks a widget as such a card, so the arrows know where to go next.
constexpr const char* kMarcaTarjeta = "vrlnTarjetaTeclado";

class TeclasTarjeta final : public QObject
{
public:
    TeclasTarjeta(QWidget* tarjeta, std::function<void()> abrir)
        : QObject(tarjeta), m_tarjeta(tarjeta), m_anillo(nuevoAnillo(tarjeta, 10)), m_abrir(std::move(abrir))
    {
        m_anillo->setObjectName(QStringLiteral("anilloFoco"));
        // Installed last, once the ring it moves exists.
        tarjeta->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto != m_tarjeta)
            return false;
        switch (evento->type()) {
        case QEvent::FocusIn:
            m_anillo->setGeometry(m_tarjeta->rect());
            m_anillo->raise();
            m_anillo->show();
            break;
        case QEvent::FocusOut:
            m_anillo->hide();
            break;
        case QEvent::Resize:
            m_anillo->setGeometry(m_tarjeta->rect());
            break;
        case QEvent::ShortcutOverride:
            // The card's own keys come to it before the window's shortcuts (Space plays and pauses
            // elsewhere): the focus is on the card.
            if (propia(static_cast<QKeyEvent*>(evento)))
                evento->accept();
            break;
        case QEvent::KeyPress:
            return tecla(static_cast<QKeyEvent*>(evento));
        default:
            break;
        }
        return false;
    }

private:
    static bool propia(const QKeyEvent* evento)
    {
        if (evento->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Up:
            return true;
        default:
            return false;
        }
    }

    bool tecla(QKeyEvent* evento)
    {
        switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (evento->modifiers() & ~Qt::KeypadModifier)
                return false;
            evento->accept();
            if (!evento->isAutoRepeat() && m_abrir)
                m_abrir();
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            return pasar(true);
        case Qt::Key_Left:
        case Qt::Key_Up:
            return pasar(false);
        default:
            return false;
        }
    }

    // To the next or previous card of the same row or grid, in reading order, when there is one.
    bool pasar(bool adelante)
    {
        QWidget* padre = m_tarjeta->parentWidget();
        if (!padre)
            return false;
        QList<QWidget*> hermanas;
        for (QWidget* w : padre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->property(kMarcaTarjeta).toBool() && w->isVisible() && w->isEnabled())
                hermanas << w;
        }
        std::stable_sort(hermanas.begin(), hermanas.end(), [](const QWidget* a, const QWidget* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        const qsizetype i = hermanas.indexOf(m_tarjeta) + (adelante ? 1 : -1);
        if (i < 0 || i >= hermanas.size() || !hermanas.contains(m_tarjeta))
            return false;
        QWidget* w = hermanas.at(i);
        w->setFocus(adelante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                if (area->widget() && area->widget()->isAncestorOf(w))
                    area->ensureWidgetVisible(w);
            }
        }
        return true;
    }

    QWidget* m_tarjeta;
    // The focus ring.
    QWidget* m_anillo;
    std::function<void()> m_abrir;
};

} // namespace

void abrirConTeclado(QWidget* tarjeta, std::function<void()> abrir)
{
    // The keyboard's stop only: a click opens the card, it does not ring it.
    tarjeta->setFocusPolicy(Qt::TabFocus);
    tarjeta->setProperty(kMarcaTarjeta, true);
    new TeclasTarjeta(tarjeta, std::move(abrir));
}
