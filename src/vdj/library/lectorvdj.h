#pragma once

#include "vdj/library/pistavdj.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;
class QXmlStreamReader;

// Reads one VirtualDJ "database.xml" as a stream and turns every usable song into a PistaVDJ:
// resolves its path against the place the database lives, keeps only audio, video and karaoke
// files, cleans the tags and decides whether it is a karaoke. One reader serves one file.
class LectorVDJ
{
public:
    explicit LectorVDJ(std::optional<QString> raiz);

    // Extensions (lower case, no dot) that count as audio, video and karaoke files.
    static const QSet<QString>& audio();
    static const QSet<QString>& videos();
    static const QSet<QString>& karaokes();

    // Called with the number of records each time it reaches a multiple of 10000.
    std::function<void(int)> avance;
    // When set, each song goes here as soon as its element closes and pistas() stays empty, so a
    // large file is never held whole. The record is not finished yet: the receiver passes it to
    // terminar(), on its own thread, so that the parsing thread only parses. Answering false stops
    // the reading.
    std::function<bool(PistaVDJ&&)> entregar;

    // Parses the whole stream. True when the file was read to its end without an error; on an
    // error, pistas() holds the records read up to it and error() says what and where.
    bool leer(QIODevice& entrada);
    // The same for a document already in memory.
    bool leer(const QByteArray& datos);
    const QList<PistaVDJ>& pistas() const { return m_pistas; }
    QList<PistaVDJ> tomarPistas() { return std::move(m_pistas); }
    // Songs read so far, kept or handed over.
    qint64 leidas() const { return m_leidas; }
    QString error() const { return m_error; }
    // Songs left out: no path, a path that cannot be used here, or (unless handed over) not an
    // audio, video or karaoke file.
    qint64 omitidas() const { return m_omitidas; }

    // Finishes a song's record: keeps only audio, video and karaoke files, cleans the tags, takes a
    // missing title (and artist) from the file name and decides whether it is a karaoke. False when
    // the song is left out.
    static bool terminar(PistaVDJ& p);

    // The absolute path for a "FilePath" value, or nothing when the entry is skipped.
    std::optional<QString> mapear(const QString& valor);
    // The tempo rule: a tempo strictly between 30 and 400, a beat period below 10 s turned into a
    // tempo, anything else 0.
    static double bpm(QStringView texto);

private:
    bool leer(QXmlStreamReader& xml);
    void empieza(const QXmlStreamReader& xml);
    void termina(QStringView nombre);
    void comentario(QStringView texto);
    bool existeVolumen(const QString& raizVolumen);

    std::optional<QString> m_raiz;
    QList<PistaVDJ> m_pistas;
    std::optional<PistaVDJ> m_actual;
    bool m_enComentario = false;
    QHash<QString, bool> m_volumenes;
    QString m_error;
    qint64 m_omitidas = 0;
    qint64 m_leidas = 0;
    bool m_detenida = false;
};
