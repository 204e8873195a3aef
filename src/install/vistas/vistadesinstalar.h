#pragma once

#include "ui/marcohoja.h"

class Desinstalador;
class QCheckBox;
class QLabel;
class QPushButton;

// The sheet that uninstalls the program: what goes and what stays, and whether the maker's VirtualDJ
// plugins and the download engine go too. Once "Desinstalar" is pressed there is no way back: the
// sheet stays until the program quits, telling first what could not be removed.
class VistaDesinstalar : public MarcoHoja
{
    Q_OBJECT
public:
    explicit VistaDesinstalar(QWidget* parent = nullptr);
    explicit VistaDesinstalar(Desinstalador& desinstalador, QWidget* parent = nullptr);

    QCheckBox* plugins() const { return m_plugins; }
    QCheckBox* motor() const { return m_motor; }
    // The switches' texts, which wrap and work their switch.
    QLabel* textoPlugins() const { return m_textoPlugins; }
    QLabel* textoMotor() const { return m_textoMotor; }
    QPushButton* botonDesinstalar() const { return botonPrincipal(); }

    // Closing is refused once the uninstall has begun.
    void reject() override;

private:
    void retraducir() override;
    void desinstalar();
    void contarQueQueda(const QString& texto);

    Desinstalador& m_d;
    QCheckBox* m_plugins;
    QCheckBox* m_motor;
    QLabel* m_textoPlugins;
    QLabel* m_textoMotor;
};
