/*
 * Holds one view in a layout without margins and swaps it for a fresh one from the factory at each
 * language change.
 */
#include "ui/conidioma.h"

#include <QVBoxLayout>

ConIdioma::ConIdioma(Fabrica vista, Idioma& idioma, QWidget* parent)
    : QWidget(parent), m_fabrica(std::move(vista)), m_idioma(idioma)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    connect(&m_idioma, &Idioma::codigoChanged, this, &ConIdioma::construir);
    construir();
}

void ConIdioma::construir()
{
    setLocale(m_idioma.locale());
    // Null the first time; m_vista stays null when the factory gives nothing.
    delete m_vista;
    m_vista = m_fabrica ? m_fabrica() : nullptr;
    if (m_vista) {
        m_vista->setLocale(m_idioma.locale());
        layout()->addWidget(m_vista);
    }
}
