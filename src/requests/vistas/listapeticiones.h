#pragma once

#include "requests/vistas/filapeticion.h"
#include "tracks/listafilas.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class ListaPeticiones;

// The requests a list shows, one row each. Rows are found by their track's key, so a download's
// progress repaints only the row of that track; the files of library tracks are looked at once,
// when the requests are set, and the rows paint from what was seen.
class ModeloPeticiones : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    const QList<Peticion>& peticiones() const { return m_lista; }
    void setPeticiones(const QList<Peticion>& lista);
    // The rows whose track has that key.
    QList<int> filasDe(const QString& clave) const { return m_filas.value(clave); }
    std::optional<ArchivoVDJ> archivo(int fila) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Peticion> m_lista;
    QHash<QString, QList<int>> m_filas;
    QHash<int, ArchivoVDJ> m_archivos;
};

// Paints each request as a FilaPeticion, each as tall as its text.
class DelegadoPeticiones : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DelegadoPeticiones(ListaPeticiones& lista);
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;

    // Tests and the benchmark count the rows painted here.
    std::function<void(const Peticion&)> alPintar;

private:
    ListaPeticiones& m_lista;
};

// One section's requests, as tall as its rows (the screen scrolls, not the list). In the queue the
// rows are numbered and the first and last know it.
class ListaPeticiones : public ListaFilasAlTope<FilaPeticion>
{
    Q_OBJECT
public:
    ListaPeticiones(Peticiones* pet, bool esCola, std::function<void(const Peticion&)> buscar,
                    const ModelosFila& modelos = {}, QWidget* parent = nullptr);

    void setPeticiones(const QList<Peticion>& lista);
    ModeloPeticiones* modelo() const { return m_modelo; }
    DelegadoPeticiones* delegado() const { return m_delegado; }
    FilaPeticion fila(int fila) const override;
    // Where the row's part stands, in viewport coordinates (tests press there).
    QRect rectDe(int fila, FilaPeticion::Zona zona) const;
    // The confirm (`si`) or reject button of the row's ATH tip `i`.
    QRect rectATH(int fila, int i, bool si) const;

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;

private:
    friend class DelegadoPeticiones;
    void conectarModelos();
    void repintarClave(const QString& clave);
    void arrastrarFila(const FilaPeticion& fila);

    Peticiones* m_pet;
    bool m_esCola;
    std::function<void(const Peticion&)> m_buscar;
    ModelosFila m_modelos;
    ModeloPeticiones* m_modelo;
    DelegadoPeticiones* m_delegado;
    EncimaDeFila<FilaPeticion::Zona> m_encima;
    // The ATH tip whose line the press began on.
    int m_athPulsada = -1;
    QSet<QString> m_enCurso;
};
