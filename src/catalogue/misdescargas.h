#pragma once

#include "app/preferencias.h"
#include "records/tema.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Descargas;
class QTimer;

// One downloaded file as the downloads screen lists it.
struct ItemDescarga
{
    // The key in the manager's maps: the track's key, with "#mp3" for an MP3 taken from a video.
    QString id;
    Tema tema;
    QString ruta;
    // Seconds since 1970; 0 when unknown.
    double fecha = 0;
    qint64 bytes = 0;
    // The group of the genre column and filter.
    QString genero;
    // Title, artist, version and group folded together, for the search.
    QString textoBusqueda;

    friend bool operator==(const ItemDescarga&, const ItemDescarga&) = default;
};

// The rules of the downloads list, apart from any model.
namespace misDescargas {

// A pool track's genre; else the folder holding the file, with the program's own folders as
// "Otros"; a karaoke is always "Karaoke".
QString grupo(const Tema& tema, const QString& ruta);
// Every file the manager holds, in the order its map yields them.
QList<ItemDescarga> todos(const Descargas& dl);
// "todo", "karaoke", "video"; anything else counts as "audio".
bool pasaTipo(const ItemDescarga& item, const QString& tipo);
// Kind, genre and search filters in that order, then the order ("artista", "titulo", anything else
// newest first). Stable.
QList<ItemDescarga> visibles(const QList<ItemDescarga>& todos, const QString& tipo, const QString& genero,
                             const QString& q, const QString& orden);
// The distinct groups of all the files, by code point.
QStringList generos(const QList<ItemDescarga>& todos);

} // namespace misDescargas

// The downloads as a list: every file the manager holds, filtered and ordered. It rebuilds its
// items only when the manager's lists of files change (a finished download, a rescan, a deletion),
// once for a burst of such changes; a running download's progress never rebuilds it.
class ModeloDescargas : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int kRolItem = Qt::UserRole + 1;

    explicit ModeloDescargas(Descargas& dl, Preferencias& preferencias = Preferencias::shared(),
                             QObject* parent = nullptr);

    // Every file, unfiltered, and the ones shown in display order.
    const QList<ItemDescarga>& todos() const { return m_todos; }
    const QList<ItemDescarga>& visibles() const { return m_visibles; }
    // The tracks of the shown rows, for the player.
    const QList<Tema>& lista() const { return m_lista; }
    const QStringList& generos() const { return m_generos; }
    qint64 bytesVisibles() const { return m_bytesVisibles; }
    // The shown row of a key, or -1.
    int filaDe(const QString& id) const { return m_filas.value(id, -1); }

    const QString& q() const { return m_q; }
    const QString& tipo() const { return m_tipo; }
    const QString& genero() const { return m_genero; }
    const QString& orden() const { return m_orden; }
    void setQ(const QString& q);
    // The kind and the order are kept in the settings ("misDescargas.tipo", "misDescargas.orden"),
    // and followed when they change anywhere.
    void setTipo(const QString& tipo);
    void setGenero(const QString& genero);
    void setOrden(const QString& orden);

    // Rebuilds now instead of at the next turn of the event loop.
    void reconstruir();
    // How many times the items were rebuilt from the manager (tests and the benchmark).
    int reconstrucciones() const { return m_reconstrucciones; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

Q_SIGNALS:
    // The items, the shown rows or the genre choices changed.
    void cambiaron();

private:
    void programar();
    void filtrar();
    void seguirAjustes();

    Descargas& m_dl;
    Preferencias& m_preferencias;
    QTimer* m_pendiente;
    QList<ItemDescarga> m_todos;
    QList<ItemDescarga> m_visibles;
    QList<Tema> m_lista;
    QHash<QString, int> m_filas;
    QStringList m_generos;
    qint64 m_bytesVisibles = 0;
    QString m_q;
    QString m_tipo;
    QString m_genero;
    QString m_orden;
    int m_reconstrucciones = 0;
};

Q_DECLARE_METATYPE(ItemDescarga)
