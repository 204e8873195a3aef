/*
 * A push button that runs the action given to it when clicked. Two independent conditions govern
 * it: the track count decides whether it is enabled and what its tooltip says, and the bridge's
 * connection decides whether it is visible. The constructor applies both once, and later changes
 * arrive through setCuantas and conectadoChanged.
 */
#include "vdj/bridge/vistas/botontodocola.h"

#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"

BotonTodoCola::BotonTodoCola(int cuantas, bool grande, std::function<void()> accion, PuenteVDJ& p, QWidget* parent)
    : QPushButton(parent), m_p(p), m_grande(grande), m_accion(std::move(accion))
{
    setObjectName(QStringLiteral("botonTodoCola"));
    setText(L("Todo a la cola"));
    setCursor(Qt::PointingHandCursor);
    if (grande) {
        setIcon(iconos::icono("text.badge.plus"));
    } else {
        setFlat(true);
        setFont(letras::conPuntos(font(), 12, QFont::DemiBold));
        QPalette paleta = palette();
        // Active and inactive groups are both set so the text keeps its colour when the window
        // loses focus.
        paleta.setColor(QPalette::Active, QPalette::ButtonText, colores::pool());
        paleta.setColor(QPalette::Inactive, QPalette::ButtonText, colores::pool());
        // Disabled, it fades as the other controls do.
        QColor apagado = colores::pool();
        apagado.setAlphaF(0.4f);
        paleta.setColor(QPalette::Disabled, QPalette::ButtonText, apagado);
        setPalette(paleta);
        setIcon(iconos::icono("text.badge.plus", colores::pool()));
    }
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_accion)
            m_accion();
    });
    connect(&m_p, &PuenteVDJ::conectadoChanged, this, &BotonTodoCola::seguirPuente);
    // No real count equals -1, so the first setCuantas call passes its equality check even for 0
    // and sets the enabled state and tooltip.
    m_cuantas = -1;
    setCuantas(cuantas);
    // The signal reports only changes, so the present connection state is applied here.
    seguirPuente();
}

BotonTodoCola::BotonTodoCola(int cuantas, bool grande, std::function<void()> accion, QWidget* parent)
    : BotonTodoCola(cuantas, grande, std::move(accion), PuenteVDJ::shared(), parent)
{
}

void BotonTodoCola::setCuantas(int cuantas)
{
    if (cuantas == m_cuantas)
        return;
    m_cuantas = cuantas;
    setEnabled(cuantas > 0);
    setToolTip(L("Manda las %lld a la cola de VirtualDJ, en este orden, para darles Mix now (o «Mezclar sola»)",
                 cuantas));
}

void BotonTodoCola::seguirPuente()
{
    // Hidden, it takes no room in its header.
    if (!m_p.conectado()) {
        // An explicit hide holds when the parent is shown later; the button returns only through
        // this method.
        hide();
        return;
    }
    // Not in its header yet: it shows with the header that takes it, never as a window of its own.
    if (isWindow())
        setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    else
        show();
}
