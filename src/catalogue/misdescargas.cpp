/*
 * Lists the downloaded tracks by type, genre, search text and order, and keeps the list current
 * while downloads change. The free functions build an item from the download manager's maps and
 * decide what passes and what goes first. The model holds every item in m_porId, and in m_visibles
 * sorted pointers to those that pass the filters. Changes in the manager are gathered until a
 * timer fires, and alDia() then rebuilds everything or replaces only the changed keys. Filter
 * changes work on the items already held. Row lookups are binary searches, so m_visibles must stay
 * sorted under the current order.
 */
#include "misdescargas.h"

#include "app/claves.h"
#include "descargas.h"
#include "normalizartitulo.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace misDescargas {

QString grupo(const Tema& tema, const QString& ruta)
{
    // Karaoke comes before the pool genre, so a karaoke track from the pool is grouped as karaoke.
    if (tema.esKaraoke())
        return QStringLiteral("Karaoke");
    if (tema.origen == Origen::pool && !tema.genero.isEmpty())
        return tema.genero;
    // Otherwise the containing folder names the group: a file in ".../Bachata/" gives "Bachata".
    // The names listed below are not taken as genres and give "Otros".
    const QString carpeta = QFileInfo(ruta).dir().dirName();
    static const QStringList propias{QStringLiteral("Fonarium"), QStringLiteral("Cinarium"), QStringLiteral("Audio"),
                                     QStringLiteral("Video"),    QStringLiteral("Karaoke"),  QStringLiteral("Zenobra")};
    return propias.contains(carpeta) ? QStringLiteral("Otros") : carpeta;
}

std::optional<ItemDescarga> item(const Descargas& dl, const QString& clave)
{
    const auto it = dl.hechas().constFind(clave);
    if (it == dl.hechas().cend())
        return std::nullopt;
    const std::optional<Tema> ficha = dl.ficha(clave);
    // A file without a track record is left out as well, since there would be nothing to show in
    // its row.
    if (!ficha)
        return std::nullopt;
    ItemDescarga item;
    item.id = clave;
    item.tema = *ficha;
    item.ruta = it.value();
    // A missing date becomes 0, which sorts last by date, and a missing size becomes 0, which adds
    // nothing to the total.
    item.fecha = dl.fechas().value(clave, 0.0);
    item.bytes = dl.tamanos().value(clave, 0);
    item.genero = grupo(item.tema, item.ruta);
    // Normalised with the same function as the typed search, so that pasa() can compare the two
    // with a plain substring test.
    item.textoBusqueda = normalizarTitulo(item.tema.titulo + u' ' + item.tema.artista + u' ' + item.tema.version
                                          + u' ' + item.genero);
    return item;
}

QList<ItemDescarga> todos(const Descargas& dl)
{
    QList<ItemDescarga> r;
    r.reserve(dl.hechas().size());
    for (auto it = dl.hechas().cbegin(); it != dl.hechas().cend(); ++it) {
        if (std::optional<ItemDescarga> x = item(dl, it.key()))
            r.append(std::move(*x));
    }
    return r;
}

bool pasaTipo(const ItemDescarga& item, const QString& tipo)
{
    if (tipo == QStringLiteral("todo"))
        return true;
    // Karaoke is kept out of both other types, so a karaoke video appears under "karaoke" and not
    // under "video". A type that is none of the three names falls through to audio.
    const bool karaoke = item.tema.esKaraoke();
    if (tipo == QStringLiteral("karaoke"))
        return karaoke;
    if (tipo == QStringLiteral("video"))
        return item.tema.esVideo && !karaoke;
    return !item.tema.esVideo && !karaoke;
}

// claveBusqueda must already be normalised; an empty genre or search lets everything through.
bool pasa(const ItemDescarga& item, const QString& tipo, const QString& genero, const QString& claveBusqueda)
{
    if (!pasaTipo(item, tipo))
        return false;
    if (!genero.isEmpty() && item.genero != genero)
        return false;
    return claveBusqueda.isEmpty() || item.textoBusqueda.contains(claveBusqueda);
}

bool antes(const ItemDescarga& a, const ItemDescarga& b, const QString& orden)
{
    // Code-point order after lower-casing, not the locale's collation.
    const auto comparar = [](const QString& x, const QString& y) {
        return QString::compare(x.toLower(), y.toLower(), Qt::CaseSensitive);
    };
    if (orden == QStringLiteral("artista")) {
        const int c = comparar(a.tema.artista, b.tema.artista);
        return c != 0 ? c < 0 : comparar(a.tema.titulo, b.tema.titulo) < 0;
    }
    if (orden == QStringLiteral("titulo"))
        return comparar(a.tema.titulo, b.tema.titulo) < 0;
    // Newest first; an unknown time (0) is the smallest and so comes last.
    return a.fecha > b.fecha;
}

// Settles ties of antes() by id. As ids are unique in the model, two different items never tie,
// and that gives each row exactly one place for lugar() to find.
bool antesEnLista(const ItemDescarga& a, const ItemDescarga& b, const QString& orden)
{
    if (antes(a, b, orden))
        return true;
    if (antes(b, a, orden))
        return false;
    return QString::compare(a.id, b.id, Qt::CaseSensitive) < 0;
}

QList<ItemDescarga> visibles(const QList<ItemDescarga>& todos, const QString& tipo, const QString& genero,
                             const QString& q, const QString& orden)
{
    const QString clave = normalizarTitulo(q);
    QList<ItemDescarga> r;
    for (const ItemDescarga& item : todos) {
        if (pasa(item, tipo, genero, clave))
            r.append(item);
    }
    // Items that tie keep the order they came in, whereas the model orders them by id.
    std::stable_sort(r.begin(), r.end(), [&orden](const ItemDescarga& a, const ItemDescarga& b) { return antes(a, b, orden); });
    return r;
}

QStringList generos(const QList<ItemDescarga>& todos)
{
    QStringList r;
    for (const ItemDescarga& item : todos)
        r.append(item.genero);
    r.removeDuplicates();
    std::sort(r.begin(), r.end(), [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return r;
}

} // namespace misDescargas

ModeloDescargas::ModeloDescargas(Descargas& dl, Preferencias& preferencias, QObject* parent)
    : QAbstractListModel(parent), m_dl(dl), m_preferencias(preferencias), m_pendiente(new QTimer(this)),
      m_tipo(preferencias.valor(claves::tipoDescargas)), m_orden(preferencias.valor(claves::ordenDescargas))
{
    connect(&preferencias.cambios(claves::tipoDescargas), &CambioPreferencia::cambio, this,
            &ModeloDescargas::seguirAjustes);
    connect(&preferencias.cambios(claves::ordenDescargas), &CambioPreferencia::cambio, this,
            &ModeloDescargas::seguirAjustes);
    // A finished download changes several maps in a row: one update for all of them.
    m_pendiente->setSingleShot(true);
    // Zero means as soon as control is back in the event loop, after the manager has finished its
    // run of changes.
    m_pendiente->setInterval(0);
    connect(m_pendiente, &QTimer::timeout, this, &ModeloDescargas::alDia);
    connect(&dl, &Descargas::entradasCambiaron, this, &ModeloDescargas::alCambiarClaves);
    connect(&dl, &Descargas::entradasRehechas, this, &ModeloDescargas::programar);
    // Called directly, so the rows are there when the constructor returns.
    reconstruir();
}

void ModeloDescargas::programar()
{
    // A full rebuild covers single keys too, so those gathered so far are dropped and
    // alCambiarClaves() adds no more until it is done.
    m_todoPendiente = true;
    m_clavesPendientes.clear();
    m_pendiente->start();
}

void ModeloDescargas::alCambiarClaves(const QStringList& claves)
{
    if (!m_todoPendiente)
        m_clavesPendientes.unite(QSet<QString>(claves.cbegin(), claves.cend()));
    m_pendiente->start();
}

void ModeloDescargas::alDia()
{
    if (m_todoPendiente) {
        reconstruir();
        return;
    }
    // The set is emptied before the work starts, so keys reported while cambiaron is being handled
    // form a new batch instead of being lost.
    const QSet<QString> claves = std::exchange(m_clavesPendientes, {});
    if (claves.isEmpty())
        return;
    ++m_reconstrucciones;
    actualizarClaves(claves);
}

void ModeloDescargas::reconstruir()
{
    m_pendiente->stop();
    m_todoPendiente = false;
    m_clavesPendientes.clear();
    ++m_reconstrucciones;
    beginResetModel();
    // The rows point into the files: they go first.
    m_visibles.clear();
    m_porId.clear();
    m_porGenero.clear();
    QList<ItemDescarga> todos = misDescargas::todos(m_dl);
    m_porId.reserve(static_cast<size_t>(todos.size()));
    for (ItemDescarga& x : todos) {
        contarGenero(x.genero, 1);
        // The id is copied first because the item is moved from in the next call. The genre is
        // counted before that for the same reason.
        QString id = x.id;
        m_porId.insert_or_assign(std::move(id), std::move(x));
    }
    ordenarGeneros();
    // Comes after the map is complete, because the rows keep the addresses of its values. The
    // container must therefore leave a value in place while others are added or removed.
    ordenarVisibles();
    endResetModel();
    Q_EMIT cambiaron();
}

void ModeloDescargas::actualizarClaves(const QSet<QString>& claves)
{
    bool generos = false;
    for (const QString& clave : claves) {
        // The call stands to the left of || so that it runs even when the flag is already true;
        // swapped, later keys would not be removed. The same holds for poner() below.
        generos = quitar(clave) || generos;
        // A changed item is taken out and put in again, since new data may move it to another row
        // or hide it. A key no longer on disk is only taken out.
        if (std::optional<ItemDescarga> x = misDescargas::item(m_dl, clave))
            generos = poner(std::move(*x)) || generos;
    }
    if (generos)
        ordenarGeneros();
    m_listaAlDia = false;
    Q_EMIT cambiaron();
}

void ModeloDescargas::ordenarGeneros()
{
    m_generos = QStringList(m_porGenero.keyBegin(), m_porGenero.keyEnd());
    std::sort(m_generos.begin(), m_generos.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
}

bool ModeloDescargas::quitar(const QString& clave)
{
    const auto it = m_porId.find(clave);
    if (it == m_porId.end())
        return false;
    const ItemDescarga* x = &it->second;
    // Filter and position are worked out from the stored, old item: that is the data its row was
    // sorted by.
    if (pasa(*x)) {
        const qsizetype fila = lugar(x);
        if (fila < m_visibles.size() && m_visibles.at(fila) == x) {
            beginRemoveRows({}, static_cast<int>(fila), static_cast<int>(fila));
            m_visibles.removeAt(fila);
            m_bytesVisibles -= x->bytes;
            endRemoveRows();
        }
    }
    const bool generos = contarGenero(x->genero, -1);
    // Comes last, because x and the pointer in m_visibles both refer to this entry.
    m_porId.erase(it);
    return generos;
}

// The id must not be in the map when this is called. Assigning over an entry whose row is still
// listed would change its sort data in place and list it twice, which is why actualizarClaves()
// calls quitar() first.
bool ModeloDescargas::poner(ItemDescarga item)
{
    const bool generos = contarGenero(item.genero, 1);
    QString id = item.id;
    const auto it = m_porId.insert_or_assign(std::move(id), std::move(item)).first;
    const ItemDescarga* x = &it->second;
    if (pasa(*x)) {
        const qsizetype fila = lugar(x);
        beginInsertRows({}, static_cast<int>(fila), static_cast<int>(fila));
        m_visibles.insert(fila, x);
        m_bytesVisibles += x->bytes;
        endInsertRows();
    }
    return generos;
}

bool ModeloDescargas::contarGenero(const QString& genero, int paso)
{
    int& n = m_porGenero[genero];
    const bool habia = n > 0;
    n += paso;
    if (n <= 0)
        m_porGenero.remove(genero);
    return habia != (n > 0);
}

bool ModeloDescargas::pasa(const ItemDescarga& item) const
{
    return misDescargas::pasa(item, m_tipo, m_genero, m_claveQ);
}

qsizetype ModeloDescargas::lugar(const ItemDescarga* item) const
{
    // Gives the row the item has or would take. With dates 30, 20, 10 and newest first, an item
    // dated 15 gets row 2. Past the last row the result equals the list's size, so callers check
    // the bound before reading.
    const auto it = std::lower_bound(m_visibles.cbegin(), m_visibles.cend(), item,
                                     [this](const ItemDescarga* a, const ItemDescarga* b) {
                                         return misDescargas::antesEnLista(*a, *b, m_orden);
                                     });
    return it - m_visibles.cbegin();
}

void ModeloDescargas::ordenarVisibles()
{
    m_visibles.clear();
    m_bytesVisibles = 0;
    // The map's own order does not matter here, since the sort below leaves no ties.
    for (const auto& [id, item] : m_porId) {
        if (pasa(item)) {
            m_visibles.append(&item);
            m_bytesVisibles += item.bytes;
        }
    }
    std::sort(m_visibles.begin(), m_visibles.end(), [this](const ItemDescarga* a, const ItemDescarga* b) {
        return misDescargas::antesEnLista(*a, *b, m_orden);
    });
    m_listaAlDia = false;
}

void ModeloDescargas::filtrar()
{
    beginResetModel();
    ordenarVisibles();
    endResetModel();
    Q_EMIT cambiaron();
}

QList<ItemDescarga> ModeloDescargas::todos() const
{
    QList<ItemDescarga> r;
    r.reserve(static_cast<qsizetype>(m_porId.size()));
    for (const auto& [id, item] : m_porId)
        r.append(item);
    return r;
}

QList<ItemDescarga> ModeloDescargas::visibles() const
{
    QList<ItemDescarga> r;
    r.reserve(m_visibles.size());
    for (const ItemDescarga* x : m_visibles)
        r.append(*x);
    return r;
}

// The reference is to the model's own list, whose contents are replaced by the first call after a
// change; copy it to keep a fixed queue.
const QList<Tema>& ModeloDescargas::lista() const
{
    // Made when asked for after a change, not at every change.
    if (!m_listaAlDia) {
        m_lista.clear();
        m_lista.reserve(m_visibles.size());
        for (const ItemDescarga* x : m_visibles)
            m_lista.append(x->tema);
        m_listaAlDia = true;
    }
    return m_lista;
}

int ModeloDescargas::filaDe(const QString& id) const
{
    const auto it = m_porId.find(id);
    // A hidden item has no row, though lugar() would still name the place where it would go.
    if (it == m_porId.end() || !pasa(it->second))
        return -1;
    const qsizetype fila = lugar(&it->second);
    return fila < m_visibles.size() && m_visibles.at(fila) == &it->second ? static_cast<int>(fila) : -1;
}

void ModeloDescargas::setQ(const QString& q)
{
    if (q == m_q)
        return;
    m_q = q;
    // Normalised once here rather than for each item tested.
    m_claveQ = normalizarTitulo(q);
    filtrar();
}

void ModeloDescargas::setTipo(const QString& tipo)
{
    if (tipo == m_tipo)
        return;
    // Set before the preference is written, so that seguirAjustes() finds nothing new when the
    // change is reported back and the list is not filtered twice. setOrden() keeps the same order
    // of steps.
    m_tipo = tipo;
    m_preferencias.fijar(claves::tipoDescargas, tipo);
    filtrar();
}

void ModeloDescargas::setGenero(const QString& genero)
{
    if (genero == m_genero)
        return;
    // Unlike the type and the order, the genre is not written to the preferences.
    m_genero = genero;
    filtrar();
}

void ModeloDescargas::setOrden(const QString& orden)
{
    if (orden == m_orden)
        return;
    m_orden = orden;
    m_preferencias.fijar(claves::ordenDescargas, orden);
    filtrar();
}

void ModeloDescargas::seguirAjustes()
{
    // This model's own change is already in place: only one made elsewhere filters again.
    QString tipo = m_preferencias.valor(claves::tipoDescargas);
    QString orden = m_preferencias.valor(claves::ordenDescargas);
    if (tipo == m_tipo && orden == m_orden)
        return;
    // Both values are taken over before filtering, as sorting with one new and one old would need
    // a second pass.
    m_tipo = std::move(tipo);
    m_orden = std::move(orden);
    filtrar();
}

int ModeloDescargas::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_visibles.size());
}

QVariant ModeloDescargas::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_visibles.size())
        return {};
    const ItemDescarga& item = *m_visibles.at(index.row());
    switch (role) {
    case kRolItem:
        return QVariant::fromValue(item);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // The same text serves the display and screen readers; without an artist it is the title
        // alone, with no leading dash.
        return item.tema.artista.isEmpty() ? item.tema.titulo : item.tema.artista + QStringLiteral(" - ") + item.tema.titulo;
    default:
        return {};
    }
}
