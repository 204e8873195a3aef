#pragma once

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include "install/informes/piezashoja.h"

#include <QString>

#include <optional>

class Avisos;
class Informe;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The sheet that sends the diagnostic report with an optional comment. Building the report may take
// up to a minute (the engine's test search); the window stays usable meanwhile.
class VistaInforme : public HojaEnvio
{
    Q_OBJECT
public:
    explicit VistaInforme(QWidget* parent = nullptr);
    VistaInforme(Informe& informe, Avisos& avisos, QWidget* parent = nullptr);

    QCoro::Task<> enviar();

private:
    void seguir();
    void retraducir() override;

    Informe& m_informe;
    Avisos& m_avisos;

    QPlainTextEdit* m_texto;
    QLabel* m_ayuda;
};
