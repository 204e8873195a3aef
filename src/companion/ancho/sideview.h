#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class EstadoVecinos;
class PeticionesColumna;
struct PeticionBuscada;
class Pieza;
class Preferencias;
class QLabel;
class QVBoxLayout;

// The side panel's tabs, in this order.
enum class PestanaSide { cola, peticiones, karaoke, info };

namespace pestanaSide {
// The stored text ("Cola", "Peticiones", "Karaoke", "Info").
QString valor(PestanaSide p);
// The shown name, through L.
QString nombre(PestanaSide p);
const char* icono(PestanaSide p);
// Exact raw values only: anything else is no tab.
std::optional<PestanaSide> leer(const QString& texto);
// The tabs of the edition: Cola and Info alone in Ostrial.
QList<PestanaSide> visibles(bool ostrial);
// The tab shown for the stored text: Cola when it is no tab or not in the edition.
PestanaSide mostrada(const QString& guardado, bool ostrial);
} // namespace pestanaSide

// One button of the side panel's tab bar: symbol and name, and on the requests tab the count of new
// requests on a capsule.
class BotonPestana : public QAbstractButton
{
    Q_OBJECT
public:
    BotonPestana(PestanaSide pestana, QWidget* parent = nullptr);
    PestanaSide pestana() const { return m_pestana; }
    void poner(bool elegida, qint64 cuenta);
    bool elegida() const { return m_elegida; }
    qint64 cuenta() const { return m_cuenta; }
    QSize sizeHint() const override;
    // Narrow, the bar shows its tabs' symbols alone, each tab's name in its tooltip.
    void setConNombre(bool conNombre);
    bool conNombre() const { return m_conNombre; }
    // The width the symbol, the name and the badge take with their margins.
    int anchoConNombre() const;
    // Where the symbol, the name (when shown) and the badge are drawn.
    QRectF dibujo() const;

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    PestanaSide m_pestana;
    bool m_conNombre = true;
    bool m_elegida = false;
    qint64 m_cuenta = 0;
};

// The wide companion's right-hand column: a header with the shown tab's symbol and name, the tab's
// content and the tab bar. The tab is the setting "compa.side": whoever writes it (the bar, the
// strip's badge, entering companion mode from the requests) switches the panel at once.
class SideView : public QWidget
{
    Q_OBJECT
public:
    struct Modelos
    {
        Preferencias& prefs;
        EstadoVecinos& estado;
        bool ostrial = false;
        // Fresh content of the queue and info tabs.
        std::function<QWidget*()> cola;
        std::function<QWidget*()> info;
        // The requests pane and the karaoke turns, once their parts lend them.
        PeticionesColumna* peticiones = nullptr;
        Pieza* karaoke = nullptr;
        // What searching from a request means here, handed to the requests pane.
        std::function<void(const PeticionBuscada&)> buscar;

        static Modelos delPrograma();
    };

    explicit SideView(QWidget* parent = nullptr);
    SideView(const Modelos& m, QWidget* parent = nullptr);

    PestanaSide mostrada() const { return m_mostrada; }
    QLabel* cabecera() const { return m_nombre; }
    QList<BotonPestana*> botones() const { return m_botones; }
    QWidget* contenido() const { return m_contenido; }

protected:
    void changeEvent(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void actualizar(bool forzar);
    // The tabs' names show while every one of them fits its tab.
    void ajustarPestanas();
    void actualizarCuentas();
    QWidget* crearContenido(PestanaSide p);
    QWidget* vacioPeticiones();

    Modelos m_m;
    PestanaSide m_mostrada = PestanaSide::cola;
    bool m_abiertoVisto = false;
    QLabel* m_icono = nullptr;
    QLabel* m_nombre = nullptr;
    QWidget* m_cabecera = nullptr;
    QVBoxLayout* m_capaContenido = nullptr;
    QPointer<QWidget> m_contenido;
    QWidget* m_barra = nullptr;
    QList<BotonPestana*> m_botones;
};
