#pragma once

#include <QDialog>

#include <functional>

class PluginVDJ;
class QPushButton;

// The sheet that explains the booth plugin in four short paragraphs, shows its newest version and,
// while it is missing or old, offers to install or update it. It keeps no state.
class HojaQueEsPlugin : public QDialog
{
    Q_OBJECT
public:
    // `cerrar` closes the sheet (its presenter's way); without one the sheet closes itself.
    explicit HojaQueEsPlugin(std::function<void()> cerrar, QWidget* parent = nullptr);
    HojaQueEsPlugin(std::function<void()> cerrar, PluginVDJ& pl, QWidget* parent = nullptr);

    QPushButton* botonCerrar() const { return m_cerrarBoton; }
    // Shown only while the plugin is missing or old.
    QPushButton* botonInstalar() const { return m_instalar; }

public Q_SLOTS:
    // Escape.
    void reject() override;

private:
    void cerrar();
    void poner();

    std::function<void()> m_cerrar;
    PluginVDJ& m_pl;
    QPushButton* m_cerrarBoton = nullptr;
    QPushButton* m_instalar = nullptr;
};
