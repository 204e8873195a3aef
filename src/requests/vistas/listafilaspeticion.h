#pragma once

#include "requests/peticion.h"
#include "tracks/filatema.h"
#include "tracks/listafilas.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class Peticiones;
template <typename Fila>
class ListaFilasPeticion;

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

// Paints each request as its list's row (`Fila`), each as tall as its text.
template <typename Fila>
class DelegadoFilasPeticion : public QStyledItemDelegate
{
public:
    explicit DelegadoFilasPeticion(ListaFilasPeticion<Fila>& lista);
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;

    // Tests and the benchmark count the rows painted here.
    std::function<void(const Peticion&)> alPintar;

private:
    ListaFilasPeticion<Fila>& m_lista;
};

// One section's requests, as tall as its rows (the page scrolls, not the list), whatever its rows
// draw (`Fila`: the requests screen's row or the companion's compact one): it follows the player,
// the downloads (a progress tick repaints that track's rows) and "+ Cola" coming and going; a press
// on a row's button acts on its release there, a press on an ATH tip's button only on that tip's
// line; the row or its handle drag the track. Each list makes its rows (`fila`).
template <typename Fila>
class ListaFilasPeticion : public ListaFilasAlTope<Fila>
{
public:
    using Zona = typename Fila::Zona;

    ListaFilasPeticion(Peticiones* pet, bool esCola, std::function<void(const Peticion&)> buscar,
                       const ModelosFila& modelos, int anchoMinimo, QWidget* parent);

    void setPeticiones(const QList<Peticion>& lista);
    ModeloPeticiones* modelo() const { return m_modelo; }
    DelegadoFilasPeticion<Fila>* delegado() const { return m_delegado; }
    // Where the row's part stands, in viewport coordinates (tests press there).
    QRect rectDe(int fila, Zona zona) const;
    // The confirm (`si`) or reject button of the row's ATH tip `i`.
    QRect rectATH(int fila, int i, bool si) const;

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;

    Peticiones* m_pet;
    bool m_esCola;
    std::function<void(const Peticion&)> m_buscar;
    ModelosFila m_modelos;

private:
    friend class DelegadoFilasPeticion<Fila>;
    void conectarModelos();
    void repintarClave(const QString& clave);
    void arrastrarFila(const Fila& fila);

    ModeloPeticiones* m_modelo;
    DelegadoFilasPeticion<Fila>* m_delegado;
    EncimaDeFila<Zona> m_encima;
    // The ATH tip whose line the press began on.
    int m_athPulsada = -1;
    QSet<QString> m_enCurso;
};
