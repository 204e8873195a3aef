#pragma once

#include "sets/vistas/cargaporclave.h"
#include "sets/vistas/modelossets.h"
#include "vdj/library/pistavdj.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class BotonSigmix;
class Girando;
class ListaPistasSigmix;
class PanelPistaSigmix;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace bibliotecasigmix {
class BotonFiltro;
}

// The set builder's browser of the DJ's VirtualDJ library: a search field and the type, tempo,
// key, energy and order menus; the chosen track's panel; the column header; up to 400 rows; the
// counts, the refresh button, and the block that asks for VirtualDJ's folder when there is none.
// Every change of the filters, a library refresh or new energy levels load the list again off the
// main thread; only the newest load writes.
class VistaBibliotecaSigmix : public QWidget
{
    Q_OBJECT
public:
    static constexpr int limite = 400;

    // One entry of a range filter: the menu's text, the value its label shows, the range.
    template <typename T>
    struct Rango
    {
        const char* menu;
        const char* etiqueta;
        std::optional<std::pair<T, T>> rango;
    };
    static const QList<Rango<int>>& rangosEnergia();
    static const QList<Rango<double>>& rangosBpm();

    explicit VistaBibliotecaSigmix(const ModelosSets& m = ModelosSets::delPrograma(), QWidget* parent = nullptr);
    ~VistaBibliotecaSigmix() override;

    // --- State --------------------------------------------------------------------------------
    const QString& q() const { return m_q; }
    void setQ(const QString& q);
    int fEnergia() const { return m_fEnergia; }
    void setFEnergia(int i);
    int fBpm() const { return m_fBpm; }
    void setFBpm(int i);
    const QString& fKey() const { return m_fKey; }
    void setFKey(const QString& key);
    // The stored order and type, read as the query reads them ("artista" and "todo" for anything else).
    static OrdenVDJ orden();
    static FiltroVDJ tipo();
    static void setOrden(OrdenVDJ o);
    static void setTipo(FiltroVDJ f);
    const QList<PistaVDJ>& pistas() const { return m_pistas; }
    qint64 cuantas() const { return m_cuantas; }
    bool cargando() const { return m_cargando; }
    const std::optional<PistaVDJ>& elegida() const { return m_elegida; }
    void setElegida(const PistaVDJ& p);
    // The inputs of a load, joined by "|"; a new key starts a new load.
    QString clave() const;

    // --- Texts --------------------------------------------------------------------------------
    static QString textoCuenta(qint64 cuantas);
    // "· 3 en discos desconectados", or nothing.
    static std::optional<QString> textoDesconectadas(qint64 n);
    static QString etiquetaOrden(OrdenVDJ o);
    static QString etiquetaTipo(FiltroVDJ f);

    // --- What it shows, for tests ---------------------------------------------------------------
    bool sinBiblioteca() const;
    // The text over the empty list, or nothing.
    std::optional<QString> textoVacio() const;
    QString textoPie() const;
    bool muestraGenero() const;
    ListaPistasSigmix* lista() const { return m_lista; }
    PanelPistaSigmix* panel() const { return m_panel; }
    QLineEdit* campo() const { return m_campo; }
    QToolButton* botonLimpiar() const;
    // The filter menus by their title ("Tipo", "BPM", "Key", "Energía", "Orden").
    QMenu* menu(const QString& titulo) const;
    // The value a filter's label shows, and whether it shows as active.
    QString valorMenu(const QString& titulo) const;
    bool menuActivo(const QString& titulo) const;
    BotonSigmix* botonEscoger() const { return m_escoger; }
    // How many loads have written their result, and whether the last one is the current key's.
    int cargas() const { return m_cargas; }
    bool alDia() const { return !m_carga.esperando() && m_carga.vigente(m_escrita); }

Q_SIGNALS:
    void cargada();

protected:
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* construirFiltros();
    QWidget* construirLista();
    QWidget* construirSinBase();
    void construirMenus();
    void actualizarClave();
    QCoro::Task<> cargar();
    void ponerBloques();
    void ponerEtiquetas();
    void ponerCabecera();

    ModelosSets m_m;
    QString m_q;
    int m_fEnergia = 0;
    int m_fBpm = 0;
    QString m_fKey;
    QList<PistaVDJ> m_pistas;
    qint64 m_cuantas = 0;
    bool m_cargando = true;
    std::optional<PistaVDJ> m_elegida;
    quint64 m_escrita = 0;
    int m_cargas = 0;
    CargaPorClave m_carga{this, 180, [this] { cargar(); }};

    QLineEdit* m_campo;
    QToolButton* m_limpiar;
    QList<bibliotecasigmix::BotonFiltro*> m_filtros;
    QStackedWidget* m_bloques;
    PanelPistaSigmix* m_panel;
    QWidget* m_cabecera;
    QLabel* m_cabeceraGenero;
    ListaPistasSigmix* m_lista;
    QLabel* m_vacio;
    Girando* m_girando;
    QLabel* m_cuenta;
    QLabel* m_desconectadas;
    BotonSigmix* m_escoger;
};
