/*
 * Writes a made-up VirtualDJ database as XML, drawing its contents from a seeded generator. One
 * word list is drawn first, then artists are built from it, then each song takes an artist and
 * more words for its title, album and comment. Because the words come before everything else, they
 * can be had again from the seed alone, without writing a file. All draws share one generator, so
 * adding, removing or moving one changes whatever is drawn after it.
 */
#include "generar_vdj.h"

#include <QFile>
#include <QRandomGenerator>

namespace {

// The first draws of the seed's sequence: the words, before any song.
QStringList vocabulario(QRandomGenerator& azar)
{
    // Plain ASCII with no XML special characters, so the words built from these go into the
    // attributes without escaping.
    static const char* silabas[] = {"ma", "lo", "ra", "ni", "to", "ke", "su", "ven", "dor", "la", "mi", "sol", "ta",
                                    "ri", "bo", "ca", "zu", "el", "an", "qui", "ro", "fe", "li", "na", "go", "pe"};
    // Joins two to four syllables, so a word is never empty and its first letter can be
    // capitalised later. One word in ten has every "a" accented: "lara" becomes "lárá".
    const auto palabra = [&] {
        QString p;
        const int n = 2 + azar.bounded(3);
        for (int i = 0; i < n; ++i)
            p += QLatin1String(silabas[azar.bounded(int(std::size(silabas)))]);
        // A few accents, as real tags have.
        if (azar.bounded(10) == 0)
            p.replace(u'a', QStringLiteral("á"));
        return p;
    };
    QStringList r;
    // Repeated words are kept, so the list always has 3000 entries but may hold fewer distinct
    // words.
    for (int i = 0; i < 3000; ++i)
        r << palabra();
    return r;
}

} // namespace

// Gives the same list that generarBaseVDJ returns for this seed, as both start a new generator and
// draw the words first.
QStringList vocabularioVDJ(quint32 semilla)
{
    QRandomGenerator azar(semilla);
    return vocabulario(azar);
}

// Replaces any existing file and returns the words its songs were made from, or an empty list if
// the file cannot be opened. raiz goes in front of "/Musica/", so it needs no trailing slash.
QStringList generarBaseVDJ(const QString& archivo, const QString& raiz, int canciones, quint32 semilla)
{
    QRandomGenerator azar(semilla);
    const QStringList vocabulario = ::vocabulario(azar);
    QStringList artistas;
    // One artist for every 12 songs, but at least 50: 12000 songs give 1000 artists, 240 songs
    // still give 50. About half get a second word.
    for (int i = 0; i < std::max(50, canciones / 12); ++i) {
        QString a = vocabulario.at(azar.bounded(int(vocabulario.size())));
        a[0] = a[0].toUpper();
        if (azar.bounded(2))
            a += u' ' + vocabulario.at(azar.bounded(int(vocabulario.size())));
        artistas << a;
    }
    // These are written into the XML as they stand, both as genre and as a folder in the path, so
    // the ampersand is already escaped.
    static const char* generos[] = {"Reggaeton", "House", "Tech House", "Pop", "Rock", "Salsa", "Bachata", "Cumbia",
                                    "Hip Hop", "R&amp;B", "Latin", "Electro", "Dembow", "Merengue", "Disco"};
    static const char* tonos[] = {"Am", "C", "8A", "9B", "F#m", "Dbm", "G", "11B", "4A", "Ebm", "E", "1A"};
    // Repeats act as weights: mp3 fills five of the ten places, so it comes up half the time.
    static const char* exts[] = {"mp3", "mp3", "mp3", "mp3", "m4a", "flac", "wav", "mp4", "mp3", "aiff"};

    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualDJ_Database Version=\"2023\">\n");
    QByteArray bloque;
    for (int i = 0; i < canciones; ++i) {
        const QString artista = artistas.at(azar.bounded(int(artistas.size())));
        QString titulo;
        const int palabras = 1 + azar.bounded(4);
        for (int w = 0; w < palabras; ++w)
            titulo += (w ? QStringLiteral(" ") : QString()) + vocabulario.at(azar.bounded(int(vocabulario.size())));
        titulo[0] = titulo[0].toUpper();
        // About one song in 40 is karaoke, and half of those take the cdg extension; the rest draw
        // from the common list.
        const bool karaoke = azar.bounded(40) == 0;
        const char* ext = karaoke && azar.bounded(2) ? "cdg" : exts[azar.bounded(int(std::size(exts)))];
        const char* genero = generos[azar.bounded(int(std::size(generos)))];
        QString ruta;
        const QString nombre = artista + QStringLiteral(" - ") + titulo + u'.' + QLatin1String(ext);
        // One path in ten is on a Windows drive and one in ten is relative; the other eight lie
        // under raiz.
        switch (azar.bounded(10)) {
        case 0:
            ruta = QStringLiteral("E:\\Musica\\") + QLatin1String(genero) + u'\\' + nombre;
            break;
        case 1:
            ruta = QStringLiteral("Musica/") + QLatin1String(genero) + u'/' + nombre;
            break;
        default:
            ruta = raiz + QStringLiteral("/Musica/") + QLatin1String(genero) + u'/' + nombre;
        }
        QByteArray s = "<Song FilePath=\"" + ruta.toUtf8() + "\" FileSize=\"" + QByteArray::number(3000000 + azar.bounded(9000000))
            + "\" Flag=\"" + QByteArray::number(karaoke ? 32 : 0) + "\">\n";
        // Seconds per beat, not beats per minute: 120 BPM is written as 0.500000. Kept in a
        // variable so that Tags and Scan agree on the tempo.
        const double periodo = 60.0 / (80 + azar.bounded(90) + azar.generateDouble());
        s += " <Tags Author=\"" + artista.toUtf8() + "\" Title=\"" + titulo.toUtf8() + "\" Genre=\"" + genero
            + "\" Album=\"" + vocabulario.at(azar.bounded(int(vocabulario.size()))).toUtf8() + "\" Year=\""
            + QByteArray::number(1980 + azar.bounded(45)) + "\"";
        // A third of the songs carry no tempo or key in their tags and have them only in Scan. The
        // two keys are drawn separately, so they can differ.
        if (azar.bounded(3))
            s += " Bpm=\"" + QByteArray::number(periodo, 'f', 6) + "\" Key=\"" + tonos[azar.bounded(int(std::size(tonos)))] + "\"";
        if (azar.bounded(5) == 0)
            s += " Remix=\"Extended Mix\"";
        // Both dates grow with the song's index, and the first play never precedes the first
        // sighting: song 10 gets 1500000600 and 1500000900.
        s += " Flag=\"1\" />\n <Infos SongLength=\"" + QByteArray::number(60 + azar.bounded(360) + azar.generateDouble(), 'f', 6)
            + "\" FirstSeen=\"" + QByteArray::number(1500000000 + i * 60) + "\" FirstPlay=\"" + QByteArray::number(1500000000 + i * 90)
            + "\" PlayCount=\"" + QByteArray::number(azar.bounded(50)) + "\" Bitrate=\"320\" Cover=\"1\" />\n";
        if (azar.bounded(6) == 0)
            s += " <Comment>" + vocabulario.at(azar.bounded(int(vocabulario.size()))).toUtf8() + " edit, pista buena para abrir</Comment>\n";
        s += " <Scan Version=\"801\" Bpm=\"" + QByteArray::number(periodo, 'f', 6) + "\" AltBpm=\"" + QByteArray::number(periodo * 2, 'f', 6)
            + "\" Volume=\"" + QByteArray::number(0.7 + azar.generateDouble() * 0.3, 'f', 6) + "\" Key=\""
            + tonos[azar.bounded(int(std::size(tonos)))] + "\" Flag=\"32768\" />\n";
        s += " <Poi Pos=\"" + QByteArray::number(azar.generateDouble(), 'f', 6) + "\" Type=\"beatgrid\" />\n";
        // From none to four cues, numbered from 1; their positions are drawn independently, so
        // they need not ascend.
        const int cues = azar.bounded(5);
        for (int c = 0; c < cues; ++c)
            s += " <Poi Name=\"Cue " + QByteArray::number(c + 1) + "\" Pos=\"" + QByteArray::number(azar.generateDouble() * 200, 'f', 6)
                + "\" Num=\"" + QByteArray::number(c + 1) + "\" Type=\"cue\" />\n";
        s += " <Poi Pos=\"" + QByteArray::number(azar.generateDouble() * 30, 'f', 6) + "\" Type=\"automix\" Point=\"realStart\" />\n";
        s += "</Song>\n";
        bloque += s;
        // Writing in blocks of just over 1 MiB keeps memory bounded however many songs are asked
        // for.
        if (bloque.size() > (1 << 20)) {
            f.write(bloque);
            bloque.clear();
        }
    }
    // The closing tag goes out with whatever is left in the block, so zero songs still give a
    // complete, empty database.
    bloque += "</VirtualDJ_Database>\n";
    f.write(bloque);
    return vocabulario;
}
