#pragma once

#include "home/grupotema.h"
#include "records/topitem.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Where a song row looks for what the pool lacks: the song's original audio and its official
// videos. The program's looks through the catalogue; tests answer it themselves.
class BuscaExtra
{
public:
    virtual ~BuscaExtra() = default;
    // With `soloVideo` only videos are looked for. Found tracks, the audio first; never a failure.
    virtual QCoro::Task<QList<Tema>> buscar(TopItem item, bool soloVideo) = 0;
};

// The songs a filter screen lists, with each song's open state and the tracks its extra search
// found, kept by the song's id: a song that leaves the list and comes back keeps them until the
// list is loaded again (olvidar()). Appending songs inserts rows; any other change rebuilds the list.
class ModeloGrupos : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ModeloGrupos(BuscaExtra& busca, QObject* parent = nullptr);

    int rowCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;

    const QList<GrupoTema>& filas() const { return m_filas; }
    // The songs to show; the rows shown stay when the new list only adds songs after them.
    void poner(const QList<GrupoTema>& filas);
    // A new load: every song closed and not searched; a search still running is dropped.
    void olvidar();

    bool abierto(const QString& id) const { return m_abiertos.contains(id); }
    // The tracks the search found; nothing while it was never run or still runs.
    std::optional<QList<Tema>> extra(const QString& id) const;
    // Opens or closes the song; opening a song not searched yet starts its search.
    void alternar(int fila, const QString& medio);

    // How many times the whole list was rebuilt.
    int rehechas() const { return m_rehechas; }

Q_SIGNALS:
    // A song opened or closed, or its search ended: row heights change.
    void estadoChanged();

private:
    QCoro::Task<> buscar(GrupoTema g, bool soloVideo);

    BuscaExtra& m_busca;
    QList<GrupoTema> m_filas;
    QSet<QString> m_abiertos;
    QHash<QString, QList<Tema>> m_extras;
    // Grows with each olvidar(), so a search of an earlier load lands nowhere.
    quint64 m_generacion = 0;
    int m_rehechas = 0;
};

class Catalogo;

// The program's search: the song's original audio through the catalogue (not for videos), then at
// most two official videos.
class ExtraDelCatalogo final : public BuscaExtra
{
public:
    explicit ExtraDelCatalogo(Catalogo& catalogo) : m_catalogo(catalogo) {}
    static ExtraDelCatalogo& shared();
    QCoro::Task<QList<Tema>> buscar(TopItem item, bool soloVideo) override;

private:
    Catalogo& m_catalogo;
};
