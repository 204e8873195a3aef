#pragma once

#include <QWidget>

#include <optional>

class PluginVDJ;
class PuenteVDJ;
class QLabel;
class QPushButton;

// One line where VirtualDJ's decks would show while the bridge has no data: why nothing is shown
// (VirtualDJ closed, the plugin being installed, installed but silent, missing or old), with the
// install and the explanation at hand. It keeps no state; its host decides when the decks replace it.
class EstadoSinPuente : public QWidget
{
    Q_OBJECT
public:
    explicit EstadoSinPuente(QWidget* parent = nullptr);
    // `grande`: the larger text of the console and the deck strip. `prueba`, when set, stands for
    // whether VirtualDJ is open instead of asking the bridge.
    EstadoSinPuente(bool grande, std::optional<bool> prueba, PluginVDJ& pl, PuenteVDJ& p, QWidget* parent = nullptr);

    bool grande() const { return m_grande; }
    QLabel* texto() const { return m_texto; }
    QPushButton* botonInstalar() const { return m_instalar; }
    QPushButton* botonQueEs() const { return m_queEs; }

private:
    void poner();

    const bool m_grande;
    const std::optional<bool> m_prueba;
    PluginVDJ& m_pl;
    PuenteVDJ& m_p;
    QLabel* m_texto = nullptr;
    QPushButton* m_instalar = nullptr;
    QPushButton* m_queEs = nullptr;
};
