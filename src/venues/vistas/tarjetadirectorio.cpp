/*
 * Lays out the logo beside a column of labels once, then refills the texts from the profile each
 * time refrescar() runs. The labels keep their places, while the night lines are put again from
 * the profile's list, as their number can vary. noches() reads those lines back from the layout
 * and not from the profile, so it gives what was last drawn.
 */
#include "venues/vistas/tarjetadirectorio.h"

#include "app/idioma.h"
#include "app/perfil.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "venues/copiaperfil.h"
#include "venues/vistas/filasvenue.h"
#include "venues/vistas/logoremoto.h"

#include <QBoxLayout>
#include <QLabel>

TarjetaDirectorio::TarjetaDirectorio(CopiaPerfil& p, QWidget* parent) : TarjetaDirectorio(p, Perfil::shared(), parent) {}

TarjetaDirectorio::TarjetaDirectorio(CopiaPerfil& p, Perfil& dj, QWidget* parent, CargadorImagenes* cargador)
    : PreviaVenue(p, dj, LogoRemoto::Estilo::Tarjeta, parent, cargador)
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(10, 10, 10, 10);
    fila->setSpacing(12);
    fila->addWidget(logo(), 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(3);
    m_nombre = filasvenue::linea(this, 15, QFont::Bold);
    col->addWidget(m_nombre);
    m_direccion = filasvenue::linea(this, 12, QFont::Normal, true);
    col->addWidget(m_direccion);
    m_noches = new QVBoxLayout;
    m_noches->setSpacing(3);
    col->addLayout(m_noches);
    m_conDj = filasvenue::linea(this, 11, QFont::Normal, true);
    col->addWidget(m_conDj);
    col->addStretch(1);
    fila->addLayout(col, 1);
    // Comes last: refrescar() writes through label pointers that have no value until the lines
    // above set them.
    seguir();
}

QString TarjetaDirectorio::lineaDireccion(const PerfilVenue& p)
{
    QStringList partes;
    for (const QString* t : {&p.direccion, &p.ciudad, &p.paisNombre}) {
        // With an empty town, "Calle 1" and "España" give "Calle 1, España", with no doubled
        // comma.
        if (!t->isEmpty())
            partes << *t;
    }
    return partes.join(QStringLiteral(", "));
}

QStringList TarjetaDirectorio::noches() const
{
    return filasvenue::textosDe(*m_noches);
}

void TarjetaDirectorio::refrescar()
{
    const PerfilVenue& v = m_p.perfil();
    logo()->setDireccion(v.logo);
    m_nombre->setText(v.nombre);
    m_direccion->setText(lineaDireccion(v));
    QStringList noches;
    // A night with no text of its own is listed by its title.
    for (const NocheVenue& n : v.noches)
        noches << (n.texto.isEmpty() ? n.titulo : n.texto);
    filasvenue::ponerLineas(*m_noches, noches, this, 11.5, false);
    m_conDj->setText(L("con %@", m_dj.nombre()));
}

QColor TarjetaDirectorio::fondo() const
{
    QColor c = colores::secundario(this);
    c.setAlphaF(0.08f);
    return c;
}
