#pragma once

#include "records/playlistvireluna.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Catalogo;
class Cuenta;

// The service's house playlists and the two lists of the music that entered the pool this week
// (Spanish-language, then worldwide), as house playlists that show and play like the built-in ones.
// Main thread only; nothing is kept on disk.
class LoNuevo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<PlaylistVireluna> lista READ lista NOTIFY listaChanged)
    Q_PROPERTY(QList<PlaylistVireluna> semanas READ semanas NOTIFY semanasChanged)
public:
    static constexpr int kMaxSemana = 50;

    static LoNuevo& shared();
    LoNuevo(Cuenta& cuenta, Catalogo& catalogo, QObject* parent = nullptr);

    const QList<PlaylistVireluna>& lista() const { return m_lista; }
    const QList<PlaylistVireluna>& semanas() const { return m_semanas; }
    bool cargando() const { return m_cargando; }

    // The service's playlists; a call while one runs returns at once (false). Only a 200 replaces the
    // list, and only then is the answer true.
    QCoro::Task<bool> cargar();
    // The weekly lists, once per run (an empty result is asked again next time).
    QCoro::Task<> cargarSemana();

    // One playlist of the service's reply; nothing without an id or items.
    static std::optional<PlaylistVireluna> playlistDe(const QJsonObject& o);
    // The key under which two pool tracks count as the same song in a weekly list.
    static QString claveSemana(const QString& artista, const QString& tituloVisto);

Q_SIGNALS:
    void listaChanged();
    void semanasChanged();
    // A load of the service's playlists ended; `ok` when the service answered.
    void cargaTerminada(bool ok);

private:
    QCoro::Task<std::optional<PlaylistVireluna>> semana(QString idioma);

    Cuenta& m_cuenta;
    Catalogo& m_catalogo;
    QList<PlaylistVireluna> m_lista;
    QList<PlaylistVireluna> m_semanas;
    bool m_cargando = false;
};

// A short date from a text beginning "yyyy-MM-dd": "March 5" in English, "5 de marzo" otherwise; empty
// when the text holds no such date.
QString fechaCorta(const QString& texto);
