/*
 * Shows four optional texts of the profile, the menu address, Instagram and the Wi-Fi name and
 * password, in one form. Each field is created with the copy and a pointer to its own profile
 * member, and refrescar puts the current texts back on each cambiado.
 */
#include "venues/vistas/seccionenlaces.h"

#include "app/idioma.h"
#include "venues/copiaperfil.h"
#include "venues/vistas/filasvenue.h"

#include <QFormLayout>
#include <QLineEdit>

SeccionEnlaces::SeccionEnlaces(CopiaPerfil& p, QWidget* parent) : QWidget(parent), m_p(p)
{
    auto* form = filasvenue::formulario(this);
    m_menu = filasvenue::campo(p, this, &PerfilVenue::menu, L("https://mibar.com/menu"));
    m_instagram = filasvenue::campo(p, this, &PerfilVenue::instagram, L("@mibar"));
    m_wifiRed = filasvenue::campo(p, this, &PerfilVenue::wifiRed);
    m_wifiClave = filasvenue::campo(p, this, &PerfilVenue::wifiClave);
    form->addRow(L("Menú (dirección web)"), m_menu);
    form->addRow(L("Instagram"), m_instagram);
    form->addRow(L("Wifi: red"), m_wifiRed);
    form->addRow(L("Wifi: clave"), m_wifiClave);
    form->addRow(filasvenue::nota(L("Todo opcional. Sale en la página del QR."), this));
    connect(&m_p, &CopiaPerfil::cambiado, this, &SeccionEnlaces::refrescar);
    refrescar();
}

void SeccionEnlaces::refrescar()
{
    const PerfilVenue& v = m_p.perfil();
    // These pairs must match the members given to campo in the constructor; a mismatch would show
    // one text in another's field.
    filasvenue::ponerTexto(*m_menu, v.menu);
    filasvenue::ponerTexto(*m_instagram, v.instagram);
    filasvenue::ponerTexto(*m_wifiRed, v.wifiRed);
    filasvenue::ponerTexto(*m_wifiClave, v.wifiClave);
}
