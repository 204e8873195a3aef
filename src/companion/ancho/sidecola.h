#pragma once

#include "companion/cola/filacolavdj.h"

#include <QWidget>

class BotonMixNow;
class ListaColaVDJ;
class QCheckBox;
class QLabel;
class QPushButton;
class QShortcut;
class QToolButton;
class SoltarEnCola;

// The side panel's queue tab: the big Mix now of the next queued track, the automatic Mix now and
// how early it fires, "Vaciar", and the queue itself, reorderable and taking tracks dropped between
// its rows or anywhere on the tab (at the end). It keeps nothing: what it shows follows the bridge,
// the queue and the downloads, and every action is a call into the queue.
class SideCola : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPaso = 5;
    static constexpr int kMinimo = 5;
    static constexpr int kMaximo = 60;

    explicit SideCola(QWidget* parent = nullptr);
    SideCola(const ModelosCola& m, QWidget* parent = nullptr);

    // --- What it shows, for tests ----------------------------------------------------------------
    BotonMixNow* mixNow() const { return m_mixNow; }
    QWidget* ajustes() const { return m_ajustes; }
    QCheckBox* sola() const { return m_sola; }
    QWidget* paso() const { return m_paso; }
    QLabel* segundos() const { return m_segundos; }
    QToolButton* menos() const { return m_menos; }
    QToolButton* mas() const { return m_mas; }
    QPushButton* vaciar() const { return m_vaciar; }
    ListaColaVDJ* lista() const { return m_lista; }
    QLabel* vacio() const { return m_vacio; }
    SoltarEnCola* soltar() const { return m_soltar; }
    QShortcut* atajo() const { return m_atajo; }

protected:
    void changeEvent(QEvent* evento) override;

private:
    void construir();
    void actualizar();
    void actualizarAjustes();
    void actualizarMixNow();
    void pulsarMixNow();
    void cambiarSegundos(int paso);

    ModelosCola m_m;
    BotonMixNow* m_mixNow = nullptr;
    QWidget* m_ajustes = nullptr;
    QCheckBox* m_sola = nullptr;
    QWidget* m_paso = nullptr;
    QLabel* m_segundos = nullptr;
    QToolButton* m_menos = nullptr;
    QToolButton* m_mas = nullptr;
    QPushButton* m_vaciar = nullptr;
    ListaColaVDJ* m_lista = nullptr;
    QLabel* m_vacio = nullptr;
    SoltarEnCola* m_soltar = nullptr;
    QShortcut* m_atajo = nullptr;
};
