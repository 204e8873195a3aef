#pragma once

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QString>
#include <QWidget>

#include <functional>

class Girando;
class PluginVDJ;
class PuenteVDJ;
class QLabel;
class QProgressBar;
class QPushButton;
class TextoCortado;

// One plugin's block in the settings' VirtualDJ tab: where it stands, its versions (on this
// computer, running in VirtualDJ, the newest), install or update, what it is, removal, the install
// in progress and, when VirtualDJ must restart to load it, a line that says so. It keeps no state.
class FilaPluginVDJ : public QWidget
{
    Q_OBJECT
public:
    // `queEs`: the "Qué es" button's action; none hides the button.
    FilaPluginVDJ(PluginVDJ& pl, std::function<void()> queEs, QWidget* parent = nullptr);
    FilaPluginVDJ(PluginVDJ& pl, PuenteVDJ& p, std::function<void()> queEs, QWidget* parent = nullptr);

    // For tests: the lines as shown.
    QLabel* nombre() const { return m_nombre; }
    QLabel* estado() const { return m_estado; }
    QLabel* version() const { return m_version; }
    QPushButton* principal() const { return m_principal; }
    QPushButton* queEs() const { return m_queEs; }
    QPushButton* desinstalar() const { return m_desinstalar; }
    // The step: its text (the failure's, cut to three lines, in `error()`), bar and spinner.
    QLabel* paso() const { return m_paso; }
    TextoCortado* error() const { return m_error; }
    QProgressBar* barra() const { return m_barra; }
    Girando* girando() const { return m_girando; }
    // The restart line: its text, the close button and the warning in its place.
    QWidget* reinicio() const { return m_reinicio; }
    QLabel* reinicioTexto() const { return m_reinicioTexto; }
    QPushButton* cerrarVDJ() const { return m_cerrarVDJ; }
    QLabel* reinicioAviso() const { return m_reinicioAviso; }

private:
    void construir();
    void poner();
    void ponerReinicio();

    PluginVDJ& m_pl;
    PuenteVDJ& m_p;
    std::function<void()> m_alQueEs;
    QLabel* m_nombre = nullptr;
    QLabel* m_estado = nullptr;
    QLabel* m_version = nullptr;
    QPushButton* m_principal = nullptr;
    QPushButton* m_queEs = nullptr;
    QPushButton* m_desinstalar = nullptr;
    Girando* m_girando = nullptr;
    QProgressBar* m_barra = nullptr;
    QLabel* m_paso = nullptr;
    TextoCortado* m_error = nullptr;
    QWidget* m_reinicio = nullptr;
    QLabel* m_reinicioTexto = nullptr;
    QPushButton* m_cerrarVDJ = nullptr;
    QLabel* m_reinicioAviso = nullptr;
};

// Asks the member to confirm a plugin's removal (the message and its explanation) in an alert over
// the window in front, without stopping the event loop. True: remove it.
QCoro::Task<bool> confirmarQuitarPlugin(std::function<QString()> mensaje, std::function<QString()> informativo);
