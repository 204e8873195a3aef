#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class Importacion;
class QTimer;

// The songs of a read playlist, one row each, for the import sheet's list.
class FilasImportar : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Rol {
        RolId = Qt::UserRole + 1,
        RolArtista,
        // Estado as a whole number.
        RolEstado,
        RolQuitada,
        // The row's opacity: dimmed while the song is removed.
        RolOpacidad,
        // The found track's version, or an empty text.
        RolVersion,
    };
    enum class Estado { buscando, encontrada, noEsta };
    static constexpr qreal kOpacidadQuitada = 0.35;

    explicit FilasImportar(Importacion& importacion, QObject* parent = nullptr);

    int rowCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;

private:
    Importacion& m_importacion;
};

// Paints one song: its number, title and artist, what was found for it, and the remove button.
class DelegadoImportar : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DelegadoImportar(Importacion& importacion, QObject* parent = nullptr);

    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;

    // Where the remove (or restore) button of a row lies.
    static QRect rectBoton(const QRect& fila);
    // The step of the spinners of songs still searched.
    void setFase(int fase) { m_fase = fase; }

private:
    Importacion& m_importacion;
    int m_fase = 0;
};

// The list of songs: the button of a row removes the song or brings it back; the spinners turn
// while songs are being searched.
class ListaImportar : public QListView
{
    Q_OBJECT
public:
    explicit ListaImportar(Importacion& importacion, QWidget* parent = nullptr);

    FilasImportar& filas() const { return *m_filas; }

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;

private:
    void seguirBusqueda();

    Importacion& m_importacion;
    FilasImportar* m_filas;
    DelegadoImportar* m_delegado;
    QTimer* m_giro;
    int m_fase = 0;
    QPersistentModelIndex m_pulsada;
};
