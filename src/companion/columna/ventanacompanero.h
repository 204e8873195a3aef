#pragma once

#include "base/vecino.h"
#include "companion/columna/filacompacta.h"
#include "companion/columna/peticionbuscada.h"
#include "ui/pieza.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Catalogo;
class ColumnaCompa;
class Cuenta;
class Girando;
class ListaCompacta;
class MiniReproductor;
class MiVirtualDJ;
class Modo;
class Preferencias;
class PuenteVDJ;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

// The night's song requests as the compact column and the wide companion's side panel embed them:
// whether the public can send them now (announced by abiertoChanged()), and the pane, given what
// searching from a request means in the place that shows it.
class PeticionesColumna : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool abierto() const = 0;
    virtual QWidget* crearPanel(std::function<void(const PeticionBuscada&)> buscar) = 0;

Q_SIGNALS:
    void abiertoChanged();
};

// What the companion view takes from parts built after it: the wide layout shown over VirtualDJ, the
// plugin notice in its column form and the requests pane. Until a part is built its piece is left
// out.
class VecinosCompanero : public QObject
{
    Q_OBJECT
public:
    static VecinosCompanero& shared();
    using QObject::QObject;

    Vecino<Pieza> ancho{"VentanaCompanero.ancho", Parte::compa};
    Vecino<Pieza> avisoPlugin{"VentanaCompanero.avisoPlugin", Parte::plugins};
    Vecino<PeticionesColumna> peticiones{"VentanaCompanero.peticiones", Parte::peticiones};
};

// The bar above the requests pane: dragging it gives the pane more or less room, 120 to 700 points,
// stored as it moves.
class DivisorPeticiones : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kMinimo = 120;
    static constexpr double kMaximo = 700;

    DivisorPeticiones(Preferencias& prefs, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    Preferencias& m_prefs;
    std::optional<double> m_altoInicio;
    double m_yInicio = 0;
};

// The main window's content while companion mode is on: the wide layout while VirtualDJ runs, else
// the compact column, a narrow dark column at the screen's edge with Hot, new and one search over
// the library, the pool and the download engine, VirtualDJ's queue while VirtualDJ runs, the
// requests while the public can send them and the mini player while the bridge is not connected.
class VentanaCompanero : public QWidget
{
    Q_OBJECT
public:
    explicit VentanaCompanero(QWidget* parent = nullptr);
    struct Modelos
    {
        Modo& modo;
        PuenteVDJ& vdj;
        Preferencias& prefs;
        Catalogo& catalogo;
        MiVirtualDJ& biblioteca;
        Cuenta& cuenta;
        bool ostrial;
        VecinosCompanero& vecinos;
        // The queue section and the mini player; tests give their own.
        std::function<QWidget*()> cola;
        std::function<QWidget*()> mini;
        ModelosCompacta filas;
    };
    VentanaCompanero(const Modelos& m, QWidget* parent = nullptr);
    ~VentanaCompanero() override;

    // --- What the column shows, for whoever checks it --------------------------------------------
    QLineEdit* buscador() const { return m_buscador; }
    QToolButton* botonLimpiar() const { return m_limpiar; }
    QToolButton* botonEncima() const { return m_encima; }
    QList<QToolButton*> pestanas() const { return m_pestanas; }
    ColumnaCompa& modelo() const { return *m_col; }
    ListaCompacta* lista() const { return m_lista; }
    QWidget* columna() const { return m_columna; }
    QString textoVacio() const;
    bool girando() const;
    bool filaBuscando() const;
    QString pista() const;
    QWidget* cola() const { return m_cola; }
    QWidget* mini() const { return m_mini; }
    QWidget* panelPeticiones() const { return m_panelPet; }

    // Searching from a request: its title and artist (its free text without a title), "karaoke "
    // in front of a karaoke request's unless the text says karaoke already, on the search tab.
    static QString textoBusqueda(const PeticionBuscada& p);
    void buscarPeticion(const PeticionBuscada& p);
    DivisorPeticiones* divisor() const { return m_divisor; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    void elegirLayout();
    void textos();
    void alCambiarVista();
    void alCambiarEstado();
    void alCambiarVDJ();
    void alCambiarPeticiones();
    void ajustarAltoPeticiones();
    void colocarCentro();

    Modelos m_m;
    ColumnaCompa* m_col = nullptr;
    QStackedLayout* m_pila = nullptr;
    QWidget* m_columna = nullptr;
    QPointer<QWidget> m_ancho;
    QLabel* m_logo = nullptr;
    QLineEdit* m_buscador = nullptr;
    QToolButton* m_limpiar = nullptr;
    QToolButton* m_encima = nullptr;
    QList<QToolButton*> m_pestanas;
    QWidget* m_filaPestanas = nullptr;
    QWidget* m_cola = nullptr;
    QWidget* m_colaArriba = nullptr;
    QWidget* m_colaAbajo = nullptr;
    ListaCompacta* m_lista = nullptr;
    QLabel* m_vacio = nullptr;
    Girando* m_girando = nullptr;
    QWidget* m_filaBuscando = nullptr;
    QLabel* m_textoBuscando = nullptr;
    QLabel* m_pista = nullptr;
    DivisorPeticiones* m_divisor = nullptr;
    QWidget* m_panelPet = nullptr;
    QWidget* m_lineaMini = nullptr;
    QWidget* m_mini = nullptr;
    QVBoxLayout* m_pilaColumna = nullptr;
    bool m_visible = false;
};
