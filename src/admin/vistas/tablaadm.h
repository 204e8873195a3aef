#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <functional>

class QLabel;

// The cells of a staff table: headings and rows of ready texts. A row may be shorter than the
// headings (its last cells empty) or longer (columns without a heading).
class ModeloTablaAdm : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Filas = QList<QStringList>;
    explicit ModeloTablaAdm(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void poner(QStringList columnas, Filas filas);
    const QStringList& columnas() const { return m_columnas; }
    const Filas& filas() const { return m_filas; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

private:
    QStringList m_columnas;
    Filas m_filas;
    int m_ancho = 0;
};

// The view of a staff table: its copy takes every selected cell, not only the current one.
class VistaTablaAdm : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    // The selected cells, a row per line and a tab between cells.
    QString seleccionComoTexto() const;

Q_SIGNALS:
    // Return, Enter or Space on the current row: what a click on it does.
    void abrirFila(int fila);

protected:
    bool event(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool abre(const QKeyEvent* evento) const;
};

// A plain staff table: headings, a divider, one line per row. As tall as its rows (the screen
// scrolls, not the table); each column as wide as its widest cell, up to a limit past which its
// cells wrap onto at most three lines. With `alTocar` a click on a row calls it with the row's
// index, and so do Return, Enter and Space on the current row (Tab reaches the table, the arrows
// move along its rows); the cells can always be selected and copied (Ctrl+C).
class TablaAdm : public QWidget
{
    Q_OBJECT
public:
    using Filas = ModeloTablaAdm::Filas;
    TablaAdm(const QStringList& columnas, const Filas& filas, std::function<void(int)> alTocar = {},
             QWidget* parent = nullptr);

    void setFilas(const Filas& filas);
    const QStringList& columnas() const { return m_modelo->columnas(); }
    const Filas& filas() const { return m_modelo->filas(); }
    bool vacia() const { return m_modelo->filas().isEmpty(); }
    VistaTablaAdm* vista() const { return m_vista; }
    QLabel* etiquetaVacia() const { return m_vacio; }

    // The widest a column grows before its cells wrap.
    static constexpr int kAnchoMaximo = 360;
    static constexpr int kLineasMaximas = 3;

protected:
    void changeEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void medir();
    void ajustarAlto();
    int altoDeUnaLinea() const;

    ModeloTablaAdm* m_modelo;
    VistaTablaAdm* m_vista;
    QLabel* m_vacio;
    int m_altoFilas = 0;
    int m_anchoColumnas = 0;
    bool m_anchoDado = false;
};
