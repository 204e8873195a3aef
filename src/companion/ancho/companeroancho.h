#pragma once

#include "companion/columna/peticionbuscada.h"
#include "companion/navegador/nodocompa.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Avisos;
template <class T>
struct Clave;
class Modo;
class Preferencias;
class QVBoxLayout;

// A narrow bar between two panes: dragging it sideways gives the pane beside it more or less room,
// every step stored in the setting at once.
class Divisor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAncho = 5;

    // `signo` +1 when the pane lies left of the bar, -1 when right; `maximo` is read at each step.
    Divisor(Preferencias& prefs, const Clave<double>& clave, double signo, double minimo,
            std::function<double()> maximo, QWidget* parent = nullptr);

    std::optional<double> inicio() const { return m_inicio; }
    // The width a drag of `dx` points gives from `inicio`: raised to the minimum, then lowered to the
    // maximum (which wins when it is the smaller).
    static double ancho(double inicio, double signo, double dx, double minimo, double maximo);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    Preferencias& m_prefs;
    const Clave<double>& m_clave;
    double m_signo;
    double m_minimo;
    std::function<double()> m_maximo;
    std::optional<double> m_inicio;
    std::optional<double> m_xPulsado;
};

// The narrow vertical tab that shows or hides a pane: its title turned a quarter clockwise.
class PestanitaVertical : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PestanitaVertical(const char* texto, QWidget* parent = nullptr);
    void setAbierta(bool abierta);
    bool abierta() const { return m_abierta; }
    QString titulo() const;
    QSize sizeHint() const override { return {14, 64}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void ayuda();

    const char* m_texto;
    bool m_abierta = true;
};

// The companion window's content while it lies wide over VirtualDJ: the deck strip, the plugin
// notice, VirtualDJ's console when the whole window is covered, and a row of panes: the folder tree,
// the central list and the side panel, shown and hidden with the strip's switches and the vertical
// tabs, the tree and the side panel resized with their dividers. It owns the chosen folder and the
// search text, and loads the central list for them, one load at a time.
class CompaneroAncho : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPestanita = 16;
    static constexpr double kMinCarpetas = 160;
    static constexpr double kMinSide = 260;
    // The central list narrower than this reads nothing; the other panes give way first.
    static constexpr double kMinLista = 280;
    // The pane row keeps this height: the console above it gives way first, its waveforms before
    // its decks.
    static constexpr int kAltoFila = 140;
    // The least the layout takes; with the plugin notice shown it may need more height.
    static constexpr int kAnchoMinimo = 640;
    static constexpr int kAltoMinimo = 220;

    using Fabrica = std::function<QWidget*(CompaneroAncho&)>;
    struct Modelos
    {
        Preferencias& prefs;
        Modo& modo;
        Avisos& avisos;
        Fabrica franja;
        // Each may be empty: its piece is left out (the central list shows an empty page).
        Fabrica aviso;
        Fabrica consola;
        Fabrica arbol;
        Fabrica centro;
        Fabrica side;
        // Loads the central list for the folder and the text; a newer load supersedes the running
        // one. `cancelar` ends it without another.
        std::function<void(std::optional<NodoCompa>, QString)> cargar;
        std::function<void()> cancelar;

        static Modelos delPrograma();
    };

    // The widths of the pane row's items for a row `W` points wide; 0 for an item not shown.
    struct Reparto
    {
        double arbol = 0;
        bool divArbol = false;
        double centro = 0;
        bool lista = false;
        bool hueco = false;
        double side = 0;
        bool divSide = false;
        // Shown by the member but folded to its tab: the row is too narrow for it beside the list.
        bool sidePlegado = false;
    };
    static double disponible(double W);
    static Reparto repartir(double W, bool verCarpetas, bool verLista, bool verSide, double anchoCarpetas,
                            double anchoSide);

    explicit CompaneroAncho(QWidget* parent = nullptr);
    CompaneroAncho(const Modelos& m, QWidget* parent = nullptr);
    ~CompaneroAncho() override;

    const std::optional<NodoCompa>& nodo() const { return m_nodo; }
    void setNodo(const std::optional<NodoCompa>& nodo);
    const QString& q() const { return m_q; }
    void setQ(const QString& q);
    // The load's key: the folder's description, "|" and the text.
    QString clave() const;
    // Puts the central list in place of the empty page.
    void ponerCentro(QWidget* centro);
    // Hook of the song requests: the request's track in the list.
    void buscarPeticion(const PeticionBuscada& p);
    // Flips a pane's switch, refused with the beep when it would hide the last pane.
    void alternar(const Clave<bool>& clave);
    // The side panel's tab: while the panel is folded (the row too narrow for it beside the list) it
    // opens the panel over the list, or folds it back, leaving the member's setting as it is.
    void pulsarPestanitaSide();
    // The folded side panel lies open over the list.
    bool sideEncima() const { return m_sideEncima; }

Q_SIGNALS:
    // The folder or the text changed (the central list follows both).
    void listaCambiada();

public:
    // --- What it shows, for tests ----------------------------------------------------------------
    QWidget* franja() const { return m_franja; }
    QWidget* consola() const { return m_consola; }
    QWidget* arbol() const { return m_arbol; }
    QWidget* centro() const { return m_centro; }
    QWidget* hueco() const { return m_hueco; }
    QWidget* side() const { return m_side; }
    Divisor* divisorArbol() const { return m_divArbol; }
    Divisor* divisorSide() const { return m_divSide; }
    PestanitaVertical* pestanitaCarpetas() const { return m_tabCarpetas; }
    PestanitaVertical* pestanitaSide() const { return m_tabSide; }
    QWidget* filaPaneles() const { return m_fila; }

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    void actualizarConsola();
    void ajustarAlto();
    void colocar();
    void cargarSiCambio();
    bool sidePlegado() const;
    void abrirSiPlegado();

    Modelos m_m;
    std::optional<NodoCompa> m_nodo;
    QString m_q;
    bool m_sideEncima = false;
    std::optional<QString> m_cargada;
    QVBoxLayout* m_capa = nullptr;
    QWidget* m_franja = nullptr;
    QWidget* m_aviso = nullptr;
    QPointer<QWidget> m_consola;
    QWidget* m_lineaConsola = nullptr;
    bool m_verConsola = false;
    QWidget* m_fila = nullptr;
    QWidget* m_arbol = nullptr;
    QWidget* m_centro = nullptr;
    QWidget* m_hueco = nullptr;
    QWidget* m_side = nullptr;
    Divisor* m_divArbol = nullptr;
    Divisor* m_divSide = nullptr;
    PestanitaVertical* m_tabCarpetas = nullptr;
    PestanitaVertical* m_tabSide = nullptr;
    // Every part is in: until then the filters, the resizes and the settings' changes find
    // nothing to place.
    bool m_construido = false;
};
