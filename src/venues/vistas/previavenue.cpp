/*
 * Paints the rounded panel and ties both data sources to one refrescar(), which the subclass
 * supplies.
 */
#include "venues/vistas/previavenue.h"

#include "app/perfil.h"
#include "venues/copiaperfil.h"

#include <QPainter>

PreviaVenue::PreviaVenue(CopiaPerfil& p, Perfil& dj, LogoRemoto::Estilo estilo, QWidget* parent,
                         CargadorImagenes* cargador)
    : QWidget(parent), m_p(p), m_dj(dj), m_logo(new LogoRemoto(estilo, this, cargador))
{
}

// Kept out of the constructor because refrescar() is pure virtual here: the subclass's version
// cannot be reached while the base is being built.
void PreviaVenue::seguir()
{
    connect(&m_p, &CopiaPerfil::cambiado, this, &PreviaVenue::refrescar);
    connect(&m_dj, &Perfil::nombreChanged, this, &PreviaVenue::refrescar);
    refrescar();
}

void PreviaVenue::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fondo());
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}
