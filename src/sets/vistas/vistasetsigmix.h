#pragma once

#include "sets/setsigmix.h"
#include "sets/vistas/filasetsigmix.h"
#include "sets/vistas/modelossets.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class BotonSigmix;
class ColumnaEnergiaSigmix;
class CurvaSetSigmix;
class FuenteCandidatos;
class PanelMezclable;
class QHBoxLayout;
class QLabel;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The screen of one set: its name, figures and verdict counters, the menu and the button that sends
// it to VirtualDJ; the energy curve; the energy column beside the track rows; and the mix panel on
// the right. It follows the store: every change of the set redraws it.
class VistaSetSigmix : public QWidget
{
    Q_OBJECT
public:
    // The rows' rhythm, shared by the list and the energy column.
    static constexpr int altoFila = 54;
    static constexpr int saltoFila = 60;
    static constexpr int anchoColumna = 150;

    explicit VistaSetSigmix(const QString& id, const ModelosSets& m = ModelosSets::delPrograma(),
                            FuenteCandidatos* fuente = nullptr, QWidget* parent = nullptr);

    const QString& id() const { return m_id; }
    const std::optional<QString>& elegida() const { return m_elegida; }
    void setElegida(const std::optional<QString>& elegida);

    // "3 temas · 12 min · energía de 3 a 8".
    static QString resumen(const SetSigmix& s);
    // How many transitions have each level, for the levels that occur, in order 0, 1, 2.
    static QList<QPair<int, int>> contadores(const SetSigmix& s);

    // --- What it shows, for tests -------------------------------------------------------------
    bool existe() const { return m_existe; }
    QString nombre() const;
    QString textoResumen() const;
    BotonSigmix* botonMandar() const { return m_mandar; }
    QToolButton* botonMenu() const { return m_menu; }
    const QList<FilaSetSigmix*>& filas() const { return m_filas; }
    ColumnaEnergiaSigmix* columna() const { return m_columna; }
    CurvaSetSigmix* curva() const { return m_curva; }
    PanelMezclable* panel() const { return m_panel; }
    // The counters shown: level and count.
    QList<QPair<int, int>> contadoresVistos() const { return m_contadoresVistos; }
    bool vacioVisible() const;
    void llenarMenu(QMenu& menu);

private:
    void actualizar();
    void ponerFilas(const SetSigmix& s);
    void revisarArchivos(const SetSigmix& s);

    QString m_id;
    ModelosSets m_m;
    std::optional<QString> m_elegida;
    std::optional<SetSigmix> m_set;
    bool m_existe = false;
    QHash<QString, FilaSetSigmix::Archivo> m_archivos;
    quint64 m_revision = 0;
    QList<QPair<int, int>> m_contadoresVistos;

    QStackedWidget* m_pila;
    QLabel* m_nombre;
    QLabel* m_resumen;
    QHBoxLayout* m_contadores;
    QToolButton* m_menu;
    BotonSigmix* m_mandar;
    QStackedWidget* m_cuerpo;
    CurvaSetSigmix* m_curva;
    QScrollArea* m_desplazar;
    ColumnaEnergiaSigmix* m_columna;
    QVBoxLayout* m_listaFilas;
    QList<FilaSetSigmix*> m_filas;
    PanelMezclable* m_panel;
};
