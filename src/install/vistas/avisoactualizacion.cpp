#include "install/vistas/avisoactualizacion.h"

#include "app/idioma.h"
#include "install/actualizador.h"
#include "ui/anchoboton.h"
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
    // The notice's own hints say what the button needs; the button takes what the notice is given.
    m_boton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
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
    if (!lista) {
        setVisible(false);
        return;
    }
    m_corto = L("Versión %@", *lista);
    if (m_act.sinPermiso()) {
        // Nothing is installed from here: the button only opens the download page.
        m_largo = L("Versión %@ disponible", *lista);
        m_ayuda = L("Esta copia no se cambia sola (la instaló el sistema, o su carpeta no se puede escribir): se abre la página para bajar la versión nueva.");
    } else {
        m_largo = L("Versión %@ lista · Reiniciar", *lista);
        m_ayuda = !m_act.notas().isEmpty() ? m_act.notas()
                                            : L("Se reinicia en un par de segundos. Si no, se pone sola al cerrar la app.");
    }
    // The texts first: showing lays the notice out on its hints.
    updateGeometry();
    setVisible(true);
    elegirTexto();
}

int AvisoActualizacion::anchoPara(const QString& texto) const
{
    return anchoBotonCon(*m_boton, texto);
}

QSize AvisoActualizacion::sizeHint() const
{
    const QMargins m = contentsMargins();
    return {anchoPara(m_largo) + m.left() + m.right(), m_boton->sizeHint().height() + m.top() + m.bottom()};
}

QSize AvisoActualizacion::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return {anchoPara(m_corto) + m.left() + m.right(), m_boton->sizeHint().height() + m.top() + m.bottom()};
}

void AvisoActualizacion::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    elegirTexto();
}

void AvisoActualizacion::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    elegirTexto();
}

void AvisoActualizacion::elegirTexto()
{
    // Until it is laid out on screen the button has no width of its own to go by; a notice alone, out
    // of a toolbar, has all the room its text asks for.
    const bool entero = isWindow() || !isVisible() || anchoPara(m_largo) <= m_boton->width();
    m_boton->setText(entero ? m_largo : m_corto);
    m_boton->setToolTip(entero ? m_ayuda : m_largo + u'\n' + m_ayuda);
}
