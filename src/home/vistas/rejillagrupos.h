#pragma once

#include "records/grupoexplorar.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

class QFont;
class QGridLayout;
class QLabel;
class QPushButton;

// A wrapping plain-text line of the browse screens, in the secondary colour when asked.
QLabel* lineaExplorar(const QString& texto, const QFont& letra, bool secundaria);

// One segment of the browse screens' segmented pickers: checkable, marked while chosen.
QPushButton* botonSegmento(const QString& texto, const char* icono = nullptr);

// A group card as a plain button: the card is its face, a click is the caller's.
class BotonTarjeta : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BotonTarjeta(const GrupoExplorar& g, QWidget* parent = nullptr);
    const GrupoExplorar& grupo() const { return m_g; }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    GrupoExplorar m_g;
};

// Group cards in as many columns of at least 170 points as the width takes, 12 points apart.
class RejillaGrupos : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinimo = 170;
    static constexpr int kEspacio = 12;

    RejillaGrupos(const QList<GrupoExplorar>& grupos, std::function<void(const GrupoExplorar&)> alElegir,
                  QWidget* parent = nullptr);

    const QList<BotonTarjeta*>& botones() const { return m_botones; }
    static int columnas(int ancho);

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void colocar();

    QList<BotonTarjeta*> m_botones;
    QGridLayout* m_rejilla;
    int m_columnas = 0;
};
