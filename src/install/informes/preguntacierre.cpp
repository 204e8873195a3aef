/*
 * Asks whether the last run's report may be sent and passes the answer to ReporteCierre. The
 * decision is made in seguir, which reads preguntar() afresh and then closes the alert, waits for
 * a window or opens the alert. It runs from the constructor, on preguntarChanged and, while
 * waiting, after a window is shown, so it must bear being called at any time and more than once.
 */
#include "install/informes/preguntacierre.h"

#include "app/idioma.h"
#include "app/producto.h"
#include "install/reportecierre.h"
#include "ui/hojaconidioma.h"
#include "ui/textoplano.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

PreguntaCierre::PreguntaCierre(ReporteCierre& reporte, std::function<QWidget*()> ventana, QObject* parent)
    : QObject(parent), m_reporte(reporte), m_ventana(std::move(ventana))
{
    connect(&m_reporte, &ReporteCierre::preguntarChanged, this, &PreguntaCierre::seguir);
    // A question raised before the connection sent no signal here, so it is picked up now.
    seguir();
}

void PreguntaCierre::esperarVentana(bool esperar)
{
    if (esperar == m_esperando)
        return;
    m_esperando = esperar;
    // Only while a question waits for a window: every window shown is a chance.
    if (esperar)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool PreguntaCierre::eventFilter(QObject* objeto, QEvent* evento)
{
    // The check is put off to the event loop because the filter sees Show before the window has
    // handled it; the event itself still goes on to its target.
    if (evento->type() == QEvent::Show && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow())
        QTimer::singleShot(0, this, &PreguntaCierre::seguir);
    return QObject::eventFilter(objeto, evento);
}

void PreguntaCierre::seguir()
{
    if (!m_reporte.preguntar()) {
        esperarVentana(false);
        // Closing runs the finished handler below, which finds no question left and so neither
        // sends nor discards.
        if (m_alerta)
            m_alerta->close();
        return;
    }
    if (m_alerta)
        return;
    QWidget* ventana = m_ventana ? m_ventana() : nullptr;
    if (!ventana || !ventana->isVisible()) {
        esperarVentana(true);
        return;
    }
    // The alert is itself a window, so the filter comes off before it is shown.
    esperarVentana(false);

    ReporteCierre* reporte = &m_reporte;
    HojaConIdioma::abrir(
        ventana,
        [this, reporte](QWidget* padre) -> QDialog* {
            auto* caja = new QMessageBox(padre);
            caja->setObjectName(QStringLiteral("preguntaCierre"));
            caja->setWindowTitle(Producto::nombre());
            caja->setIcon(QMessageBox::NoIcon);
            textoPlano::caja(caja, L("La app se cerró sola la última vez"),
                             L("¿Mandar el informe a Vireluna? Lleva las últimas acciones de la app y el informe de fallo "
                               "de la app, con tu usuario y tu computadora. Nunca tu música ni tus contraseñas."));
            QPushButton* mandar = caja->addButton(L("Mandar el informe"), QMessageBox::AcceptRole);
            mandar->setObjectName(QStringLiteral("mandar"));
            QPushButton* ahoraNo = caja->addButton(L("Ahora no"), QMessageBox::RejectRole);
            ahoraNo->setObjectName(QStringLiteral("ahoraNo"));
            caja->setDefaultButton(mandar);
            caja->setEscapeButton(ahoraNo);
            // However it closes, the question is answered once: "Mandar el informe", or else "Ahora no".
            connect(caja, &QDialog::finished, this, [this, caja, mandar, reporte] {
                // Cleared first, so that a seguir set off by mandar or descartar does not act on
                // an alert already finished.
                m_alerta = nullptr;
                if (!reporte->preguntar())
                    return;
                if (caja->clickedButton() == mandar)
                    reporte->mandar();
                else
                    reporte->descartar();
            });
            return caja;
        },
        this, [this](QDialog* hoja) { m_alerta = static_cast<QMessageBox*>(hoja); });
}
