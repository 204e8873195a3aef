#pragma once

#include "home/grupotema.h"
#include "records/grupoexplorar.h"
#include "records/seccion.h"
#include "tracks/filatema.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class BuscaExtra;
class Catalogo;
class FavoritosExplorar;
class ListaGrupos;
class ModeloGrupos;
class Navegacion;
class Preferencias;
class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class RejillaGrupos;

// The pool's songs of one browse filter, one row per song with its versions, page after page: a bar
// with the way back, the favourite star, the on-disk and Clean switches, the medium and the order;
// where the filter can still be split by genre or subgenre, the order offers the split, which shows
// the cards of the narrower filters instead. Without network it lists what is on disk.
class VistaFiltro : public QWidget
{
    Q_OBJECT
public:
    struct Modelos
    {
        Catalogo& cat;
        Navegacion& nav;
        Preferencias& pref;
        FavoritosExplorar& favs;
        BuscaExtra& busca;
        ModelosFila filas;
        static Modelos compartidos();
    };

    explicit VistaFiltro(const Filtro& f, QWidget* parent = nullptr);
    VistaFiltro(const Filtro& f, const Modelos& modelos, QWidget* parent = nullptr);
    ~VistaFiltro() override;

    // Another filter on the same screen: the order and what is loaded carry over until the new load.
    void setFiltro(const Filtro& f);
    const Filtro& filtro() const { return m_f; }

    // How the filter can still be split: the group family asked for, the field a card adds, its name.
    struct Particion
    {
        QString tipo;
        QString campo;
        QString nombre;
    };
    static std::optional<Particion> partir(const Filtro& f);
    std::optional<Particion> partir() const { return partir(m_f); }

    const QString& orden() const { return m_orden; }
    // The order the pages ask for: "nuevo" while the split is chosen and the filter has none.
    QString ordenEnviado() const;
    void setOrden(const QString& orden);
    QString medio() const;
    bool soloClean() const;
    bool soloBajado() const;
    // Filter, order, medium and Clean switch: what a load depends on.
    QString claveCarga() const;

    const QList<GrupoTema>& grupos() const { return m_grupos; }
    const QList<GrupoTema>& visibles() const { return m_visibles; }
    const QList<GrupoExplorar>& carpetas() const { return m_carpetas; }
    bool mas() const { return m_mas; }
    int pagina() const { return m_pagina; }
    bool cargando() const { return m_cargando; }
    // The split is what shows.
    bool partiendo() const;

    ModeloGrupos& modelo() const { return *m_modelo; }
    ListaGrupos* lista() const { return m_lista; }
    QPushButton* botonMas() const { return m_botonMas; }
    QAbstractButton* estrella() const { return m_estrella; }
    // The status text shown now; empty when none shows.
    QString estado() const;

    // Asks for the next page (the "Cargar más" button).
    void cargarMas();

Q_SIGNALS:
    // A load ended or what shows changed.
    void puesta();

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void armarBarra(QVBoxLayout* exterior);
    void ajustarBarra();
    void ponerBarra();
    void alCambiarOpcion();
    void actualizarVisibles();
    void poner();
    QCoro::Task<> recargar();
    QCoro::Task<> cargar(quint64 generacion);
    QCoro::Task<> cargarCarpetas(quint64 generacion);

    Filtro m_f;
    Modelos m_m;
    QString m_orden = QStringLiteral("nuevo");
    QList<GrupoTema> m_grupos;
    QList<GrupoTema> m_visibles;
    QList<GrupoExplorar> m_carpetas;
    bool m_mas = false;
    int m_pagina = 0;
    bool m_cargando = true;
    // The key of the last load started; a load of another key, or of an earlier generation, lands nowhere.
    std::optional<QString> m_claveCargada;
    quint64 m_generacion = 0;
    bool m_favoritosVistos = false;

    ModeloGrupos* m_modelo;
    QAbstractButton* m_estrella = nullptr;
    QPushButton* m_soloBajado = nullptr;
    QPushButton* m_soloClean = nullptr;
    QButtonGroup* m_medios = nullptr;
    QButtonGroup* m_ordenes = nullptr;
    QAbstractButton* m_botonPartir = nullptr;
    QWidget* m_pickerOrden = nullptr;
    // The bar's two halves (back and star; switches, medium and order): side by side where they fit,
    // one over the other where they do not, so a narrow window never squeezes the sidebar.
    QBoxLayout* m_barra = nullptr;
    QLayout* m_barraIzquierda = nullptr;
    QLayout* m_barraDerecha = nullptr;
    QWidget* m_temas = nullptr;
    QLabel* m_titulo = nullptr;
    QLabel* m_pista = nullptr;
    QProgressBar* m_progreso = nullptr;
    QLabel* m_vacio = nullptr;
    ListaGrupos* m_lista = nullptr;
    QPushButton* m_botonMas = nullptr;
    QWidget* m_particion = nullptr;
    QLabel* m_tituloParticion = nullptr;
    QProgressBar* m_progresoParticion = nullptr;
    QLabel* m_vacioParticion = nullptr;
    QVBoxLayout* m_columnaParticion = nullptr;
    RejillaGrupos* m_rejilla = nullptr;
    QList<GrupoExplorar> m_enRejilla;
    Filtro m_fRejilla;
};
