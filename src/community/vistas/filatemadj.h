#pragma once

#include "community/registrosdjs.h"
#include "tracks/filatema.h"
#include "tracks/listafilas.h"

#include <QAbstractListModel>
#include <QList>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <optional>

class EnOrden;

// One track of another DJ's shared playlist: position, cover, title with its on-disk mark, artist
// line, the source badge, tempo and the row's buttons. A file of the owner's VirtualDJ library that
// is not on this computer shows "Archivo del DJ", dimmed, with no buttons and no actions. Whether a
// track is here comes from what the list last saw (`disponible`): painting never asks the disk.
class FilaTemaDJ : public FilaConZonas<FilaTemaDJ>
{
public:
    enum class Zona { nada, fila, pre, meGusta, agarradera, menu };

    FilaTemaDJ(std::shared_ptr<const PlaylistDJ> p, int i, bool disponible, EnOrden* orden,
               const ModelosFila& modelos = ModelosFila::delPrograma());

    const PlaylistDJ& playlist() const { return *m_p; }
    int posicion() const { return m_i; }
    const Tema& tema() const;
    bool disponible() const { return m_disponible; }

    static int alto(const QFont& base);
    void pintar(QPainter& p, const QRect& rect, const FilaTema::Pintura& como) const;
    QString ayuda(Zona zona) const;

    // "Archivo del DJ" and its help.
    static QString textoArchivoDJ();
    static QString ayudaArchivoDJ();

    // --- Actions: none on a track that is not here ------------------------------------------
    void seleccionar() const;
    // The playlist in its order from this row.
    void tocar() const;
    void preEscuchar() const;
    void bajarDesdeAgarradera() const;
    std::optional<QString> archivoAgarradera() const;
    void pulsarBoton(Zona zona, QWidget* vista, const QRect& donde) const;
    void llenarMenu(QMenu& menu) const;

private:
    friend FilaConZonas<FilaTemaDJ>;
    struct Disposicion;
    Disposicion disponer(const QRect& rect, const QFont& base) const;
    ZonasFila<Zona> zonas(const QRect& rect, const QFont& base) const;
    // The standard row of the same track, for the actions the two share.
    FilaTema comun() const;
    BotonFila* boton(Zona zona) const;
    bool esActual() const;

    std::shared_ptr<const PlaylistDJ> m_p;
    int m_i;
    bool m_disponible;
    EnOrden* m_orden;
    ModelosFila m_m;
};

// The tracks of one shared playlist, with whether each is here as last seen: the playlist's library
// files are looked at off the window thread by EnOrden, and each row keeps its answer.
class ModeloTemasDJ : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int kRolTema = Qt::UserRole + 1;

    explicit ModeloTemasDJ(EnOrden* orden, QObject* parent = nullptr);

    void setPlaylist(const PlaylistDJ& p);
    std::shared_ptr<const PlaylistDJ> playlist() const { return m_p; }
    bool disponible(int fila) const { return fila >= 0 && fila < m_disponibles.size() && m_disponibles.at(fila); }
    int cuantasDisponibles() const;
    // Takes the last answers of the disk check; rows whose answer changed are repainted.
    void releer();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

Q_SIGNALS:
    void disponiblesChanged();

private:
    EnOrden* m_orden;
    std::shared_ptr<const PlaylistDJ> m_p;
    QList<bool> m_disponibles;
};

class ListaTemasDJ;

// Paints each index as the FilaTemaDJ the list gives for it.
class DelegadoTemasDJ : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DelegadoTemasDJ(ListaTemasDJ& lista);
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;

    // Tests count the rows painted here.
    std::function<void(int)> alPintar;

private:
    ListaTemasDJ& m_lista;
};

// The rows of a shared playlist: a click selects, a double click plays in order from the row, the
// buttons and the handle act, the context menu is the row's.
class ListaTemasDJ : public ListaFilas<FilaTemaDJ>
{
    Q_OBJECT
public:
    ListaTemasDJ(EnOrden* orden, const ModelosFila& modelos, QWidget* parent = nullptr);

    ModeloTemasDJ* modelo() const { return m_modelo; }
    DelegadoTemasDJ* delegado() const { return m_delegado; }
    FilaTemaDJ fila(int fila) const override;
    const ModelosFila& modelos() const { return m_modelos; }

protected:
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;

private:
    EnOrden* m_orden;
    ModelosFila m_modelos;
    ModeloTemasDJ* m_modelo;
    DelegadoTemasDJ* m_delegado;
};
