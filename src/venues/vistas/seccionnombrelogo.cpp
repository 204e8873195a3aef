/*
 * Edits a venue's name and logo, including the upload of a new image. Simple edits go straight
 * into the CopiaPerfil through cambiar, and refrescar redraws from it on each cambiado. The upload
 * is a coroutine that picks a file, waits for the address from Venues and writes it to the copy.
 * m_subiendo spans that whole path and keeps a second upload from starting.
 */
#include "venues/vistas/seccionnombrelogo.h"

#include "app/idioma.h"
#include "ui/paneles.h"
#include "venues/copiaperfil.h"
#include "venues/venues.h"
#include "venues/vistas/filasvenue.h"
#include "venues/vistas/logoremoto.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

SeccionNombreLogo::SeccionNombreLogo(CopiaPerfil& p, QWidget* parent) : SeccionNombreLogo(p, Venues::shared(), parent) {}

SeccionNombreLogo::SeccionNombreLogo(CopiaPerfil& p, Venues& venues, QWidget* parent, CargadorImagenes* cargador)
    : QWidget(parent), m_p(p), m_venues(venues)
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(8);

    m_filaNombre = new QWidget(this);
    auto* form = filasvenue::formulario(m_filaNombre);
    m_nombre = new QLineEdit(m_filaNombre);
    m_nombre->setPlaceholderText(L("Bar La Placita"));
    form->addRow(L("Nombre del venue"), m_nombre);
    raiz->addWidget(m_filaNombre);

    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    m_caja = new LogoRemoto(LogoRemoto::Estilo::Caja, this, cargador);
    fila->addWidget(m_caja, 0, Qt::AlignVCenter);
    auto* columna = new QVBoxLayout;
    columna->setSpacing(6);
    auto* botones = new QHBoxLayout;
    m_subir = new QPushButton(this);
    m_quitar = new QPushButton(L("Quitar"), this);
    botones->addWidget(m_subir);
    botones->addWidget(m_quitar);
    botones->addStretch(1);
    columna->addLayout(botones);
    fila->addLayout(columna, 1);
    raiz->addLayout(fila);
    // Its long label takes the section's whole width: beside the box it would be cut off.
    m_usar = new QCheckBox(L("Enseñar este logo en la página del público y en la pantalla externa"), this);
    raiz->addWidget(m_usar);

    connect(m_nombre, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_p.cambiar([&t](PerfilVenue& v) { v.nombre = t; }); });
    connect(m_quitar, &QPushButton::clicked, this,
            [this] { m_p.cambiar([](PerfilVenue& v) { v.logo.clear(); }); });
    // toggled also fires for changes made from code, hence the blocker around setChecked in
    // refrescar.
    connect(m_usar, &QCheckBox::toggled, this,
            [this](bool si) { m_p.cambiar([si](PerfilVenue& v) { v.usarLogo = si; }); });
    connect(m_subir, &QPushButton::clicked, this, [this] {
        if (!m_subiendo)
            subir();
    });
    connect(&m_p, &CopiaPerfil::cambiado, this, &SeccionNombreLogo::refrescar);
    refrescar();
}

SeccionNombreLogo::~SeccionNombreLogo() = default;

void SeccionNombreLogo::refrescar()
{
    const PerfilVenue& v = m_p.perfil();
    // The whole row is hidden, label included, for profiles that are not flagged as a venue.
    m_filaNombre->setVisible(v.venue);
    filasvenue::ponerTexto(*m_nombre, v.nombre);
    m_caja->setDireccion(v.logo);
    // The upload state wins over the logo: while one runs the button reads "Subiendo…" whether or
    // not a logo exists.
    m_subir->setText(m_subiendo ? L("Subiendo…") : v.logo.isEmpty() ? L("Subir logo…") : L("Cambiar logo…"));
    m_subir->setEnabled(!m_subiendo);
    m_quitar->setVisible(!v.logo.isEmpty());
    {
        const QSignalBlocker quieto(m_usar);
        m_usar->setChecked(v.usarLogo);
    }
    m_usar->setEnabled(!v.logo.isEmpty());
}

void SeccionNombreLogo::setSubiendo(bool v)
{
    // Keeps subiendoChanged to real changes, so listeners get one signal at the start and one at
    // the end.
    if (m_subiendo == v)
        return;
    m_subiendo = v;
    refrescar();
    Q_EMIT subiendoChanged();
}

// Runs at once up to the co_await, then continues when the upload answers. Its caller does not
// wait for the returned task, so the result is delivered only through the profile and
// subiendoChanged.
QCoro::Task<> SeccionNombreLogo::subir()
{
    setSubiendo(true);
    // The section or the copy may be destroyed before the upload ends. Both are watched separately
    // because m_p is a plain reference and cannot tell whether its object still exists.
    QPointer<SeccionNombreLogo> yo(this);
    QPointer<CopiaPerfil> copia(&m_p);
    const QString mensaje = L("Escoge el logo de %@", m_p->etiqueta());
    const std::optional<QString> ruta = Paneles::actual().imagen(this, mensaje);
    std::optional<QString> direccion;
    if (ruta && yo)
        direccion = co_await m_venues.subirImagen(*ruta);
    // From here on members are used, so a destroyed section has to leave first; the check itself
    // touches only locals kept by the coroutine.
    if (!yo)
        co_return;
    // A cancelled picker or an upload without an address leaves the current logo and switch as
    // they were, and the busy state still ends below.
    if (direccion && copia) {
        // Two writes, the logo first: whoever follows the copy sees the logo before its switch.
        m_p.cambiar([&direccion](PerfilVenue& v) { v.logo = *direccion; });
        m_p.cambiar([](PerfilVenue& v) { v.usarLogo = true; });
    }
    setSubiendo(false);
}
