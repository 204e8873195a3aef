#pragma once

#include <QColor>
#include <QWidget>

class Cuenta;
class Medidor;
class QBoxLayout;
class QLabel;

namespace medidorhoy {
class BarraTope;
}

// Today's downloads in the sidebar's footer: the capped ones on a bar against the cap, with the time
// left until the reset, and those without a cap. No height while nobody is signed in, before the
// first reply, or in the Ostrial edition. Signing in starts the counters.
class MedidorHoy : public QWidget
{
    Q_OBJECT
public:
    MedidorHoy(Medidor& m, Cuenta& cuenta, bool ostrial, QWidget* parent = nullptr);
    explicit MedidorHoy(QWidget* parent = nullptr);

    // What is shown (for tests): whether the counters show, the texts, and the bar's fill and colour
    // (a fill of 0 and an invalid colour without a bar).
    bool conContenido() const;
    QStringList textos() const;
    double fraccion() const;
    QColor colorBarra() const;
    // The fill's width in pixels at the bar's present width.
    qreal anchoRelleno() const;

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void poner();
    void acomodarCabeza();
    void alCambiarSesion();

    Medidor& m_m;
    Cuenta& m_cuenta;
    bool m_ostrial;
    bool m_mostrado = false;
    QWidget* m_contenido;
    QBoxLayout* m_cabeza;
    QLabel* m_titulo;
    QLabel* m_reinicio;
    medidorhoy::BarraTope* m_barra;
    QLabel* m_sinTope;
    QLabel* m_sinLimite;
};
