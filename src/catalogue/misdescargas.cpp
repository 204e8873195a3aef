#include "misdescargas.h"

#include "app/claves.h"
#include "descargas.h"
#include "normalizartitulo.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace misDescargas {

QString grupo(const Tema& tema, const QString& ruta)
{
    if (tema.esKaraoke())
        return QStringLiteral("Karaoke");
    if (tema.origen == Origen::pool && !tema.genero.isEmpty())
        return tema.genero;
    const QString carpeta = QFileInfo(ruta).dir().dirName();
    static const QStringList propias{QStringLiteral("Fonarium"), QStringLiteral("Cinarium"), QStringLiteral("Audio"),
                                     QStringLiteral("Video"),    QStringLiteral("Karaoke"),  QStringLiteral("Zenobra")};
    return propias.contains(carpeta) ? QStringLiteral("Otros") : carpeta;
}

QList<ItemDescarga> todos(const Descargas& dl)
{
    QList<ItemDescarga> r;
    r.reserve(dl.hechas().size());
    const auto& fechas = dl.fechas();
    const auto& tamanos = dl.tamanos();
    for (auto it = dl.hechas().cbegin(); it != dl.hechas().cend(); ++it) {
        const std::optional<Tema> ficha = dl.ficha(it.key());
        if (!ficha)
            continue;
        ItemDescarga item;
        item.id = it.key();
        item.tema = *ficha;
        item.ruta = it.value();
        item.fecha = fechas.value(it.key(), 0.0);
        item.bytes = tamanos.value(it.key(), 0);
        item.genero = grupo(item.tema, item.ruta);
        item.textoBusqueda = normalizarTitulo(item.tema.titulo + u' ' + item.tema.artista + u' ' + item.tema.version
                                              + u' ' + item.genero);
        r.append(std::move(item));
    }
    return r;
}

bool pasaTipo(const ItemDescarga& item, const QString& tipo)
{
    if (tipo == QStringLiteral("todo"))
        return true;
    const bool karaoke = item.tema.esKaraoke();
    if (tipo == QStringLiteral("karaoke"))
        return karaoke;
    if (tipo == QStringLiteral("video"))
        return item.tema.esVideo && !karaoke;
    return !item.tema.esVideo && !karaoke;
}

QList<ItemDescarga> visibles(const QList<ItemDescarga>& todos, const QString& tipo, const QString& genero,
                             const QString& q, const QString& orden)
{
    const QString clave = normalizarTitulo(q);
    QList<ItemDescarga> r;
    for (const ItemDescarga& item : todos) {
        if (!pasaTipo(item, tipo))
            continue;
        if (!genero.isEmpty() && item.genero != genero)
            continue;
        if (!clave.isEmpty() && !item.textoBusqueda.contains(clave))
            continue;
        r.append(item);
    }
    // Code-point order after lower-casing, not the locale's collation.
    if (orden == QStringLiteral("artista")) {
        std::stable_sort(r.begin(), r.end(), [](const ItemDescarga& a, const ItemDescarga& b) {
            const int c = QString::compare(a.tema.artista.toLower(), b.tema.artista.toLower(), Qt::CaseSensitive);
            if (c != 0)
                return c < 0;
            return QString::compare(a.tema.titulo.toLower(), b.tema.titulo.toLower(), Qt::CaseSensitive) < 0;
        });
    } else if (orden == QStringLiteral("titulo")) {
        std::stable_sort(r.begin(), r.end(), [](const ItemDescarga& a, const ItemDescarga& b) {
            return QString::compare(a.tema.titulo.toLower(), b.tema.titulo.toLower(), Qt::CaseSensitive) < 0;
        });
    } else {
        // Newest first; an unknown time (0) is the smallest and so comes last.
        std::stable_sort(r.begin(), r.end(), [](const ItemDescarga& a, const ItemDescarga& b) { return a.fecha > b.fecha; });
    }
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
    // A finished download changes several maps in a row: one rebuild for all of them.
    m_pendiente->setSingleShot(true);
    m_pendiente->setInterval(0);
    connect(m_pendiente, &QTimer::timeout, this, &ModeloDescargas::reconstruir);
    connect(&dl, &Descargas::hechasChanged, this, &ModeloDescargas::programar);
    connect(&dl, &Descargas::fichasChanged, this, &ModeloDescargas::programar);
    connect(&dl, &Descargas::fechasChanged, this, &ModeloDescargas::programar);
    connect(&dl, &Descargas::tamanosChanged, this, &ModeloDescargas::programar);
    reconstruir();
}

void ModeloDescargas::programar()
{
    m_pendiente->start();
}

void ModeloDescargas::reconstruir()
{
    m_pendiente->stop();
    ++m_reconstrucciones;
    m_todos = misDescargas::todos(m_dl);
    m_generos = misDescargas::generos(m_todos);
    filtrar();
}

void ModeloDescargas::filtrar()
{
    beginResetModel();
    m_visibles = misDescargas::visibles(m_todos, m_tipo, m_genero, m_q, m_orden);
    m_lista.clear();
    m_lista.reserve(m_visibles.size());
    m_filas.clear();
    m_bytesVisibles = 0;
    for (int i = 0; i < m_visibles.size(); ++i) {
        const ItemDescarga& item = m_visibles.at(i);
        m_lista.append(item.tema);
        m_filas.insert(item.id, i);
        m_bytesVisibles += item.bytes;
    }
    endResetModel();
    Q_EMIT cambiaron();
}

void ModeloDescargas::setQ(const QString& q)
{
    if (q == m_q)
        return;
    m_q = q;
    filtrar();
}

void ModeloDescargas::setTipo(const QString& tipo)
{
    if (tipo == m_tipo)
        return;
    m_tipo = tipo;
    m_preferencias.fijar(claves::tipoDescargas, tipo);
    filtrar();
}

void ModeloDescargas::setGenero(const QString& genero)
{
    if (genero == m_genero)
        return;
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
    m_tipo = std::move(tipo);
    m_orden = std::move(orden);
    filtrar();
}

int ModeloDescargas::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_visibles.size());
}

QVariant ModeloDescargas::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_visibles.size())
        return {};
    const ItemDescarga& item = m_visibles.at(index.row());
    switch (role) {
    case kRolItem:
        return QVariant::fromValue(item);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return item.tema.artista.isEmpty() ? item.tema.titulo : item.tema.artista + QStringLiteral(" - ") + item.tema.titulo;
    default:
        return {};
    }
}
