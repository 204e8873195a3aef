#include "sets/vistas/cuerposigmix.h"

#include "app/navegacion.h"
#include "base/programa.h"
#include "sets/missets.h"
#include "sets/vistas/barrasigmix.h"
#include "sets/vistas/medidorsigmix.h"
#include "sets/vistas/vistabibliotecasigmix.h"
#include "sets/vistas/vistasetsigmix.h"
#include "ui/colores.h"
#include "vdj/library/mivirtualdj.h"
#include "window/vecinosventana.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

CuerpoSigmix::CuerpoSigmix(const ModelosSets& m, QWidget* parent) : QWidget(parent), m_m(m)
{
    setObjectName(QStringLiteral("cuerpoSigmix"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    m_barra = new BarraSigmix(m_m, this);
    fila->addWidget(m_barra);
    QWidget* divisor = divisorSigmix(this);
    divisor->setMinimumHeight(0);
    divisor->setMaximumHeight(QWIDGETSIZE_MAX);
    divisor->setFixedWidth(1);
    fila->addWidget(divisor);

    m_columna = new QVBoxLayout;
    m_columna->setContentsMargins(0, 0, 0, 0);
    m_columna->setSpacing(0);
    // The pre-listening bar and the plugin's notice, lent through the window's neighbours.
    if (const VecinosVentana* vecinos = Programa::buscar<VecinosVentana>()) {
        if (QWidget* pre = crearPieza(vecinos->barraPreEscucha)) {
            pre->setParent(this);
            m_columna->addWidget(pre);
        }
        if (QWidget* aviso = crearPieza(vecinos->avisoPlugin)) {
            aviso->setParent(this);
            auto* conMargen = new QHBoxLayout;
            conMargen->setContentsMargins(12, 8, 12, 2);
            conMargen->addWidget(aviso);
            m_columna->addLayout(conMargen);
        }
    }
    fila->addLayout(m_columna, 1);

    if (m_m.nav)
        connect(m_m.nav, &Navegacion::seccionChanged, this, &CuerpoSigmix::ponerContenido);
    // Only later refreshes count: the one under way at show is covered by the show itself.
    if (m_m.vdj)
        connect(m_m.vdj, &MiVirtualDJ::cambioChanged, this, &CuerpoSigmix::revisar);
    ponerContenido();
}

void CuerpoSigmix::ponerContenido()
{
    const std::optional<Seccion> seccion = m_m.nav ? m_m.nav->seccion() : std::nullopt;
    const QString* id = seccion && seccion->caso == Seccion::Caso::set ? seccion->como<QString>() : nullptr;
    if (id) {
        // Another set gets a screen of its own, so nothing chosen carries over.
        if (auto* actual = qobject_cast<VistaSetSigmix*>(m_contenido); actual && actual->id() == *id)
            return;
    } else if (qobject_cast<VistaBibliotecaSigmix*>(m_contenido)) {
        return;
    }
    QWidget* nuevo = id ? static_cast<QWidget*>(new VistaSetSigmix(*id, m_m, nullptr, this))
                        : static_cast<QWidget*>(new VistaBibliotecaSigmix(m_m, this));
    if (m_contenido) {
        // The layout hands back the old item, which is ours to free.
        delete m_columna->replaceWidget(m_contenido, nuevo);
        // Later: the change may come from the screen's own menu, still open on the stack.
        m_contenido->hide();
        m_contenido->deleteLater();
    } else {
        m_columna->addWidget(nuevo, 1);
    }
    m_contenido = nuevo;
}

void CuerpoSigmix::revisar()
{
    if (!m_m.sets)
        return;
    // The measuring first, through the store's own link to it, then the sets' fresh figures.
    if (m_m.sets->energia)
        m_m.sets->energia->revisar();
    m_m.sets->ponerAlDia();
}

void CuerpoSigmix::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (evento->spontaneous())
        return;
    // The set builder has no title of its own in the title bar.
    window()->setWindowTitle(QString());
    revisar();
}

void CuerpoSigmix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Sigmix::fondo());
}
