#pragma once

#include "records/tema.h"
#include "records/topitem.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class Avisos;
class Catalogo;
class MisPlaylists;
class Navegacion;

// What the import sheet holds while a client's link is read, its songs matched to the engine's
// tracks and the kept ones saved as one of the member's playlists. One per sheet, on the main thread.
// A new read, or the end of this object, stops the matching of the read before: searches already
// running finish, their results go nowhere, and no further one starts.
class Importacion : public QObject
{
    Q_OBJECT
public:
    // Song searches running at once for one read (the engine itself runs two at a time).
    static constexpr int kALaVez = 4;
    // A Tidal list this long may have been cut by Tidal's embed page.
    static constexpr qsizetype kTopeTidal = 50;

    Importacion(Catalogo& catalogo, MisPlaylists& mis, Navegacion& nav, Avisos& avisos, QObject* parent = nullptr);

    const QString& enlace() const { return m_enlace; }
    void setEnlace(const QString& enlace);
    const QString& nombre() const { return m_nombre; }
    void setNombre(const QString& nombre);

    const QString& fuente() const { return m_fuente; }
    const QList<TopItem>& items() const { return m_items; }
    const QHash<qint64, Tema>& encontrados() const { return m_encontrados; }
    const QSet<qint64>& noEsta() const { return m_noEsta; }
    const QSet<qint64>& quitados() const { return m_quitados; }
    bool leyendo() const { return m_leyendo; }
    bool buscando() const { return m_buscando; }
    bool guardando() const { return m_guardando; }
    const std::optional<QString>& error() const { return m_error; }
    // Searches of the current read running now.
    int enVuelo() const { return m_enVuelo; }

    // The tracks to save: the found ones of the songs kept, in list order.
    QList<Tema> listos() const;
    bool puedeLeer() const { return !m_enlace.isEmpty() && !m_leyendo; }
    bool puedeGuardar() const { return !m_buscando && !m_guardando && !listos().isEmpty(); }
    // The source as the count names it: the video platform by its description.
    QString fuenteMostrada() const;
    // Tidal's embed page lists at most 50 songs: the member is told when the list reaches that.
    bool avisoTidal() const { return m_fuente == u"Tidal" && m_items.size() >= kTopeTidal; }

    // Reads the link field: a song closes the sheet and opens the search for it; a playlist is
    // listed and its songs matched.
    void leer();
    // The link another screen handed over in navigation, taken (and cleared there) and read.
    void tomarEnlaceDado();
    // Drops a song from what is saved, or brings it back.
    void alternarQuitado(qint64 id);
    // Saves the kept tracks as a new playlist of the member's, opens it and closes the sheet.
    void guardar();
    // The sheet closed: a running read ends, and no further search starts (those running finish
    // and their results go nowhere).
    void detener();

Q_SIGNALS:
    void enlaceChanged();
    void nombreChanged();
    // The list was replaced (a new read).
    void itemsChanged();
    // One song's row changed: found, not found, removed or back.
    void itemChanged(qint64 id);
    // Flags, error, counts.
    void estadoChanged();
    // The sheet is done: a song was handed to the search, or the playlist was saved.
    void terminado();

private:
    static QCoro::Task<> correr(QPointer<Importacion> yo, quint64 generacion, QString texto);
    static QCoro::Task<> buscarUna(QPointer<Importacion> yo, quint64 generacion, TopItem item, Catalogo* catalogo);
    // Starts searches until kALaVez run or none is left; ends the matching when all are back.
    void seguirBuscando();

    Catalogo& m_catalogo;
    MisPlaylists& m_mis;
    Navegacion& m_nav;
    Avisos& m_avisos;

    QString m_enlace;
    // The link the playlist was read from, saved with it.
    QString m_enlaceLeido;
    QString m_nombre;
    QString m_fuente;
    QList<TopItem> m_items;
    QHash<qint64, Tema> m_encontrados;
    QSet<qint64> m_noEsta;
    QSet<qint64> m_quitados;
    bool m_leyendo = false;
    bool m_buscando = false;
    bool m_guardando = false;
    std::optional<QString> m_error;

    // Each read has its number; what comes back for an older one is dropped.
    quint64 m_generacion = 0;
    // Ends the yt-dlp run of a read that is no longer wanted.
    QPointer<QObject> m_corte;
    qsizetype m_siguiente = 0;
    int m_enVuelo = 0;
};
