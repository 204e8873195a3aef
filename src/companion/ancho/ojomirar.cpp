/*
 * Turns a press into a look-through that ends by itself: pulsar() starts a timer, and vigilar()
 * calls soltar() once the button is up.
 */
#include "companion/ancho/ojomirar.h"

#include "platform/puntero.h"

#include <QTimer>

OjoMirar::OjoMirar(std::function<void(bool)> mirar, QObject* parent)
    : QObject(parent)
    , m_mirar(std::move(mirar))
    , m_vigia(new QTimer(this))
{
    m_vigia->setInterval(kVigilarMs);
    connect(m_vigia, &QTimer::timeout, this, &OjoMirar::vigilar);
}

void OjoMirar::pulsar()
{
    m_activo = true;
    m_vigia->start();
    m_mirar(true);
}

void OjoMirar::soltar()
{
    if (!m_activo)
        return;
    m_activo = false;
    m_vigia->stop();
    m_mirar(false);
}

void OjoMirar::olvidar()
{
    // Unlike soltar(), this leaves the callback alone: the look-through is already over.
    m_activo = false;
    m_vigia->stop();
}

void OjoMirar::vigilar()
{
    if (!plataforma::Puntero::actual().botonPulsado())
        soltar();
}
