#pragma once

#include <QAbstractButton>

#include <optional>

class EstadoVecinos;
class GloboAviso;
class Modo;
class PuenteVDJ;

// Stands for the live state in previews and tests: VirtualDJ running, the booth plugin installed.
struct PruebaCompanero
{
    bool vdj = false;
    bool plugin = false;
};

// The full window's button that enters companion mode. Its wording follows whether VirtualDJ runs
// and whether the booth plugin is installed; with VirtualDJ running it is green and carries a dot.
// It holds the one-time bubble while that is due.
class BotonCompanero : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BotonCompanero(QWidget* parent = nullptr);
    BotonCompanero(PuenteVDJ& puente, EstadoVecinos& estado, Modo& modo,
                   std::optional<PruebaCompanero> prueba = std::nullopt, QWidget* parent = nullptr);

    bool vdj() const;
    bool plugin() const;
    QString titulo() const;
    QString subtitulo() const;
    // Null until it first shows.
    GloboAviso* globo() const { return m_globo; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void refrescar();
    void seguirGlobo();
    void pulsar();

    PuenteVDJ& m_puente;
    EstadoVecinos& m_estado;
    Modo& m_modo;
    std::optional<PruebaCompanero> m_prueba;
    GloboAviso* m_globo = nullptr;
};

// "Ctrl+Shift+K", the companion command's key in texts (the Mac's ⌘⇧K).
QString teclaCompanero();
