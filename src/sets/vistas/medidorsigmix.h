#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class AnalisisEnergia;
class Girando;
class QLabel;

// A line of the set builder's border colour, 1 pixel thick across its layout (or as wide as it is set).
QWidget* divisorSigmix(QWidget* padre);

// The energy measuring's progress at the foot of the set builder's sidebar: how many tracks have a
// level out of how many can have one, a bar, a spinner while a batch is measured and how many wait.
class MedidorSigmix : public QWidget
{
    Q_OBJECT
public:
    explicit MedidorSigmix(AnalisisEnergia* an, QWidget* parent = nullptr);

    // "1,234 / 2,000", grouped as the language does; the total is never below 1.
    static QString textoCuenta(qint64 con, qint64 por);
    // What part of the bar is green (0 to 1).
    static double fraccion(qint64 con, qint64 por);
    // The bar's green width within `ancho`, never under 3.
    static double anchoVerde(qint64 con, qint64 por, double ancho);
    // The line under the bar; nothing when nothing waits.
    static std::optional<QString> textoEstado(qint64 por, bool midiendo);

    // Shows these counts; the analyser's own changes call it.
    void mostrar(qint64 con, qint64 por, bool midiendo);

    // What it shows now, for tests.
    QString cuenta() const;
    std::optional<QString> estado() const;
    bool girando() const;
    // The bar's rectangle and its green width, in this widget's pixels.
    QRectF barra() const;
    double verde() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void actualizar();

    AnalisisEnergia* m_an;
    qint64 m_con = 0;
    qint64 m_por = 0;
    QLabel* m_cuenta;
    Girando* m_girando;
    QLabel* m_estado;
    QWidget* m_barra;
};
