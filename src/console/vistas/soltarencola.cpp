#include "console/vistas/soltarencola.h"

#include "console/arrastrecompa.h"
#include "ui/colores.h"
#include "vdj/bridge/colavdj.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

namespace {

// The ring over the target: it never takes the mouse, and shows only while a drag hovers.
class Anillo final : public QWidget
{
public:
    explicit Anillo(QWidget* padre)
        : QWidget(padre)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colores::pool(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
};

} // namespace

SoltarEnCola::SoltarEnCola(QWidget* objetivo, ColaVDJ& cola, ArrastreCompa& arrastre)
    : QObject(objetivo)
    , m_objetivo(objetivo)
    , m_cola(cola)
    , m_arrastre(arrastre)
    , m_resalte(new Anillo(objetivo))
{
    objetivo->setAcceptDrops(true);
    objetivo->installEventFilter(this);
}

bool SoltarEnCola::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != m_objetivo)
        return false;
    if (const auto sobre = ArrastreCompa::encima(*evento)) {
        setEncima(*sobre);
        return true;
    }
    switch (evento->type()) {
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(evento);
        setEncima(false);
        if (!e->mimeData() || !ArrastreCompa::legible(*e->mimeData())) {
            e->ignore();
            return true;
        }
        e->acceptProposedAction();
        for (const QList<Tema>& lista : m_arrastre.leerVarios(*e->mimeData()))
            m_cola.soltar(lista);
        return true;
    }
    case QEvent::Resize:
        m_resalte->setGeometry(m_objetivo->rect());
        return false;
    default:
        return false;
    }
}

void SoltarEnCola::setEncima(bool v)
{
    if (m_encima == v)
        return;
    m_encima = v;
    if (v) {
        m_resalte->setGeometry(m_objetivo->rect());
        m_resalte->raise();
    }
    m_resalte->setVisible(v);
}
