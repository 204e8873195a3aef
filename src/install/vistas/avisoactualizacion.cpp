#include "install/vistas/avisoactualizacion.h"

#include "app/idioma.h"
#include "install/actualizador.h"
#include "ui/colores.h"
#include "ui/iconos.h"

#include <QHBoxLayout>
#include <QPushButton>

AvisoActualizacion::AvisoActualizacion(Actualizador& act, QWidget* parent)
    : QWidget(parent), m_act(act), m_boton(new QPushButton(this))
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(m_boton);
    m_boton->setObjectName(QStringLiteral("avisoActualizacion"));
    m_boton->setIcon(iconos::icono("arrow.down.app.fill", Qt::black));
    m_boton->setIconSize(QSize(12, 12));
    QFont letra = m_boton->font();
    letra.setPointSizeF(11);
    letra.setWeight(QFont::DemiBold);
    m_boton->setFont(letra);
    colores::destacar(*m_boton, colores::pool());
    connect(m_boton, &QPushButton::clicked, this, [this] { m_act.instalar(true); });
    connect(&m_act, &Actualizador::cambiado, this, &AvisoActualizacion::poner);
    poner();
}

AvisoActualizacion::AvisoActualizacion(QWidget* parent) : AvisoActualizacion(Actualizador::shared(), parent) {}

void AvisoActualizacion::poner()
{
    const std::optional<QString>& lista = m_act.versionLista();
    setVisible(lista.has_value());
    if (!lista)
        return;
    if (m_act.sinPermiso()) {
        // Nothing is installed from here: the button only opens the download page.
        m_boton->setText(L("Versión %@ disponible", *lista));
        m_boton->setToolTip(L("Esta copia no se cambia sola (la instaló el sistema, o su carpeta no se puede escribir): se abre la página para bajar la versión nueva."));
        return;
    }
    m_boton->setText(L("Versión %@ lista · Reiniciar", *lista));
    m_boton->setToolTip(!m_act.notas().isEmpty()
                            ? m_act.notas()
                            : L("Se reinicia en un par de segundos. Si no, se pone sola al cerrar la app."));
}
