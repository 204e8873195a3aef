#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class ReporteCierre;

// The question about the last run's report: a window-modal alert over the main window while the
// report asks for it. When the window does not exist or is not shown yet, the alert waits for it.
class PreguntaCierre : public QObject
{
    Q_OBJECT
public:
    PreguntaCierre(ReporteCierre& reporte, std::function<QWidget*()> ventana, QObject* parent = nullptr);

    QMessageBox* alerta() const { return m_alerta; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void seguir();
    void esperarVentana(bool esperar);

    ReporteCierre& m_reporte;
    std::function<QWidget*()> m_ventana;
    QPointer<QMessageBox> m_alerta;
    bool m_esperando = false;
};
