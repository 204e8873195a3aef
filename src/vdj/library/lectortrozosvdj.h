#pragma once

#include "vdj/library/pistavdj.h"

#include <QString>

#include <functional>
#include <optional>

// Reads a VirtualDJ "database.xml" on several threads at once: the file is cut into pieces just
// before a song's tag, each piece is parsed by a LectorVDJ of its own, and the songs are handed over
// in the file's order. Parsing is most of a reading's time, and a library of a million songs is
// 700 MB of XML.
//
// The cuts are found by looking for "<Song", which is not a song's tag inside a comment or CDATA:
// from a piece that does not parse whole on, and for a file with a document type, in another
// encoding or small, one LectorVDJ reads from the beginning, passing over the songs already handed
// over. The songs, their order, the counts and the error are always those of one LectorVDJ reading
// the whole file.
class LectorTrozosVDJ
{
public:
    // `hilos` parsing threads besides the caller's, which hands the songs over.
    LectorTrozosVDJ(std::optional<QString> raiz, int hilos);

    // Each song, in the file's order, as LectorVDJ::entregar gets it; false stops the reading.
    std::function<bool(PistaVDJ&&)> entregar;
    // The size of a piece: a piece's songs wait whole until those before them are handed over, so
    // it bounds the memory a reading takes.
    qint64 tamTrozo = qint64(1) << 20;

    // True when the file was read to its end without an error.
    bool leer(const QString& archivo);
    qint64 leidas() const { return m_leidas; }
    qint64 omitidas() const { return m_omitidas; }
    QString error() const { return m_error; }
    // Songs handed over from the threads' pieces; the rest came from the single reader.
    qint64 deTrozos() const { return m_deTrozos; }

private:
    bool deUnaVez(const QString& archivo, qint64 saltar);

    std::optional<QString> m_raiz;
    int m_hilos;
    qint64 m_leidas = 0;
    qint64 m_omitidas = 0;
    qint64 m_deTrozos = 0;
    QString m_error;
};
