#pragma once

#include "app/preferencias.h"
#include "records/tema.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <unordered_map>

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
// The file the manager holds under `clave`, as the list shows it; nothing when there is none.
std::optional<ItemDescarga> item(const Descargas& dl, const QString& clave);
// Every file the manager holds, in the order its map yields them.
QList<ItemDescarga> todos(const Descargas& dl);
// "todo", "karaoke", "video"; anything else counts as "audio".
bool pasaTipo(const ItemDescarga& item, const QString& tipo);
// Kind, genre and search filters in that order; `claveBusqueda` is the search folded
// (normalizarTitulo).
bool pasa(const ItemDescarga& item, const QString& tipo, const QString& genero, const QString& claveBusqueda);
// Whether `a` goes before `b` in the order ("artista", "titulo", anything else newest first).
bool antes(const ItemDescarga& a, const ItemDescarga& b, const QString& orden);
// The same, the keys settling what the order leaves equal: each file has one place in a list.
bool antesEnLista(const ItemDescarga& a, const ItemDescarga& b, const QString& orden);
// The filters, then the order; stable.
QList<ItemDescarga> visibles(const QList<ItemDescarga>& todos, const QString& tipo, const QString& genero,
                             const QString& q, const QString& orden);
// The distinct groups of all the files, by code point.
QStringList generos(const QList<ItemDescarga>& todos);

} // namespace misDescargas

// The downloads as a list: every file the manager holds, filtered and ordered. It follows the
// manager's lists of files once for a burst of changes: the files of a finished download or a
// deletion are put in or taken out of their rows alone; a load or a rescan rebuilds the whole. A
// running download's progress never touches it.
class ModeloDescargas : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int kRolItem = Qt::UserRole + 1;

    explicit ModeloDescargas(Descargas& dl, Preferencias& preferencias = Preferencias::shared(),
                             QObject* parent = nullptr);

    // How many files there are, shown or not.
    qsizetype cuantos() const { return static_cast<qsizetype>(m_porId.size()); }
    // Every file, unfiltered, and the ones shown in display order (copies, for whoever checks).
    QList<ItemDescarga> todos() const;
    QList<ItemDescarga> visibles() const;
    // The file of a shown row.
    const ItemDescarga& visible(int fila) const { return *m_visibles.at(fila); }
    // The tracks of the shown rows, for the player.
    const QList<Tema>& lista() const;
    const QStringList& generos() const { return m_generos; }
    qint64 bytesVisibles() const { return m_bytesVisibles; }
    // The shown row of a key, or -1.
    int filaDe(const QString& id) const;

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

    // Rebuilds everything now instead of at the next turn of the event loop.
    void reconstruir();
    // How many times the items were brought up to date with the manager, whole or in part (tests
    // and the benchmark).
    int reconstrucciones() const { return m_reconstrucciones; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

Q_SIGNALS:
    // The items, the shown rows or the genre choices changed.
    void cambiaron();

private:
    void programar();
    void alCambiarClaves(const QStringList& claves);
    void alDia();
    void actualizarClaves(const QSet<QString>& claves);
    // Each takes a file out of, or puts it into, its row; true when a group came or went.
    bool quitar(const QString& clave);
    bool poner(ItemDescarga item);
    bool contarGenero(const QString& genero, int paso);
    void ordenarGeneros();
    void ordenarVisibles();
    void filtrar();
    void seguirAjustes();
    bool pasa(const ItemDescarga& item) const;
    // Where `item` stands, or would stand, among the shown rows.
    qsizetype lugar(const ItemDescarga* item) const;

    Descargas& m_dl;
    Preferencias& m_preferencias;
    QTimer* m_pendiente;
    // What the pending update is: everything, or the files of these keys.
    bool m_todoPendiente = false;
    QSet<QString> m_clavesPendientes;
    // Every file by key; the rows point into it (its entries stay put while others come and go).
    std::unordered_map<QString, ItemDescarga> m_porId;
    QList<const ItemDescarga*> m_visibles;
    mutable QList<Tema> m_lista;
    mutable bool m_listaAlDia = false;
    QHash<QString, int> m_porGenero;
    QStringList m_generos;
    qint64 m_bytesVisibles = 0;
    QString m_q;
    QString m_claveQ;
    QString m_tipo;
    QString m_genero;
    QString m_orden;
    int m_reconstrucciones = 0;
};

Q_DECLARE_METATYPE(ItemDescarga)
