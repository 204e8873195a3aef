/*
 * Offers one field for the venue's phone, bound to the profile copy, with a note beneath it.
 */
#include "venues/vistas/secciontelefono.h"

#include "app/idioma.h"
#include "venues/copiaperfil.h"
#include "venues/vistas/filasvenue.h"

#include <QFormLayout>
#include <QLineEdit>

SeccionTelefono::SeccionTelefono(CopiaPerfil& p, QWidget* parent) : QWidget(parent), m_p(p)
{
    auto* form = filasvenue::formulario(this);
    m_telefono = filasvenue::campo(p, this, &PerfilVenue::telefono, L("787-555-0123"));
    form->addRow(L("Teléfono del local"), m_telefono);
    form->addRow(filasvenue::nota(L("El tipo de noche (karaoke, DJ o ambos) va en cada noche, en el paso siguiente."), this));
    connect(&m_p, &CopiaPerfil::cambiado, this, &SeccionTelefono::refrescar);
    refrescar();
}

// Called once on creation and then on each cambiado, so a phone changed elsewhere in the copy
// shows here too.
void SeccionTelefono::refrescar()
{
    filasvenue::ponerTexto(*m_telefono, m_p->telefono);
}
