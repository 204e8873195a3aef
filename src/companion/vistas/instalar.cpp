#include "companion/vistas/instalar.h"

#include "base/programa.h"
#include "companion/modo.h"
#include "companion/vistas/botoncompanero.h"
#include "window/vecinosventana.h"

#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace partes::pantallasCompa {

namespace {

class PiezaBotonCompanero final : public Pieza
{
public:
    QWidget* crear() override { return new BotonCompanero(); }
};

// Companion mode's hold on the main window: the window it turns into the companion, and that
// window's smallest size, which is the companion's while companion mode is on.
class CompaDeVentana final : public QObject, public CompaVentana
{
public:
    static constexpr QSize kMinimoColumna{320, 420};
    static constexpr QSize kMinimoAncho{640, 220};

    explicit CompaDeVentana(Modo& modo) : m_modo(modo)
    {
        connect(&modo, &Modo::compaChanged, this, &CompaDeVentana::ajustarMinimo);
        connect(&modo, &Modo::anchoChanged, this, &CompaDeVentana::ajustarMinimo);
    }

    void alColocarVentana(QWidget* ventana) override
    {
        if (!ventana)
            return;
        // The first window shown is the companion's for as long as it lives.
        ventana->winId();
        if (!m_modo.ventana())
            m_modo.fijarVentana(ventana->windowHandle());
        if (m_modo.ventana() == ventana->windowHandle())
            m_ventana = ventana;
        ajustarMinimo();
    }

private:
    void ajustarMinimo()
    {
        QWidget* w = m_ventana;
        if (!w)
            return;
        if (m_modo.compa()) {
            w->setMinimumSize(m_modo.ancho() ? kMinimoAncho : kMinimoColumna);
            m_fijado = true;
        } else if (std::exchange(m_fijado, false)) {
            // No minimum of its own: the full window's content sets it again.
            w->setMinimumSize(0, 0);
            if (QLayout* capa = w->layout()) {
                capa->invalidate();
                capa->activate();
            }
        }
    }

    Modo& m_modo;
    QPointer<QWidget> m_ventana;
    bool m_fijado = false;
};

} // namespace

void instalar(Programa& programa)
{
    VecinosVentana& v = VecinosVentana::shared();
    v.botonCompanero.conectar(&programa.crear<PiezaBotonCompanero>());
    v.compa.conectar(&programa.crear<CompaDeVentana>(Modo::shared()));
}

} // namespace partes::pantallasCompa
