#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class AcopleTempo;
class Ajustes;
class CarpetasVDJ;
class Cuenta;
class Descargas;
class Idioma;
class MiVirtualDJ;
class Navegacion;
class Perfil;
class Preferencias;
class PreEscucha;
class QCheckBox;
class QComboBox;
class QTabWidget;
class QVBoxLayout;
struct VecinosAjustes;

// The settings window's content: six tabs of 620 × 560 (their content scrolls inside) gathering what
// the member sets. It owns no model: every control writes through a model or the settings store at
// once, and follows what they publish.
class VistaAjustes : public QWidget
{
    Q_OBJECT
public:
    struct Modelos
    {
        Ajustes& aj;
        Cuenta& cuenta;
        Descargas& dl;
        PreEscucha& pre;
        Perfil& perfil;
        Idioma& idioma;
        CarpetasVDJ& carpetas;
        MiVirtualDJ& mvdj;
        AcopleTempo& acople;
        Navegacion& nav;
        Preferencias& preferencias;
        VecinosAjustes& vecinos;
    };
    // The shared instances.
    static Modelos compartidos();

    explicit VistaAjustes(QWidget* parent = nullptr);
    VistaAjustes(const Modelos& m, QWidget* parent = nullptr);

    // The tab values in their order.
    static const QStringList& tabs();
    QTabWidget* pestanas() const { return m_tabs; }
    // The tab that shows now, by its value.
    QString tab() const;
    void setTab(const QString& valor);

    // The QR size's label.
    static QString tamanoQR(double valor);
    // The crossfade's label: "Apagado" at 0, else whole seconds.
    static QString textoFundido(double segundos);
    // The running version as the information gives it; "0" when it has none.
    static QString versionActual();

    // Hands an action to the main window: closes this window, brings the main window forward (when
    // there still is one) and runs the action 0.2 s later.
    void abrirEnPrincipal(std::function<void()> accion);
    // Opens an address in the browser; nothing for a text that is no address.
    static void web(const QString& direccion);

    // The advanced sections of the VirtualDJ tab.
    bool avanzado() const { return m_avanzado; }
    void setAvanzado(bool v);

private:
    QWidget* tabCuenta();
    QWidget* tabDescargas();
    QWidget* tabSonido();
    QWidget* tabVDJ();
    QWidget* tabPantalla();
    QWidget* tabAyuda();
    void llenarSalidas();
    void llenarFuentes(QVBoxLayout* capa);

    Modelos m;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_salidas = nullptr;
    QCheckBox* m_verAvanzado = nullptr;
    QWidget* m_bibliotecas = nullptr;
    QWidget* m_acople = nullptr;
    bool m_avanzado = false;
};
