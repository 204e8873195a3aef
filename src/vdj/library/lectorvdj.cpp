/*
 * Turns VirtualDJ's XML into song records, pulling one token at a time. An opening Song starts a
 * record in m_actual, its child elements fill it, and its closing tag either hands it over raw
 * through entregar or finishes it with terminar() and keeps it. Paths go through mapear() as soon
 * as the song opens, so a song without a usable path is dropped before its tags are read. The
 * counts, the error and the stop flag are not reset between readings, which is why a reader serves
 * one file.
 */
#include "lectorvdj.h"

#include "vdj/library/bibliotecavdj.h"

#include <QFileInfo>
#include <QIODevice>
#include <QLocale>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <iterator>

namespace {

const QString kKaraoke = QStringLiteral("karaoke");
// Scratch text (comments can be long) is let go beyond this, after looking for the word in it.
constexpr qsizetype kMaxMarcas = 8192;

// Whether the word is in the text, letter case aside. Plain ASCII text, most tags and paths, is
// searched directly; any other goes through Qt's full case folding.
bool conKaraoke(QStringView t)
{
    static constexpr char16_t palabra[] = u"karaoke";
    constexpr qsizetype largo = std::size(palabra) - 1;
    // A single character outside ASCII sends the whole text to Qt, because the bit trick below
    // holds only for ASCII.
    for (const QChar c : t) {
        if (c.unicode() >= 0x80)
            return t.contains(kKaraoke, Qt::CaseInsensitive);
    }
    for (qsizetype i = 0; i + largo <= t.size(); ++i) {
        qsizetype j = 0;
        // Setting bit 0x20 turns 'K' (0x4B) into 'k' (0x6B) and leaves small letters as they are.
        // No other ASCII character lands on a letter of the word, so there are no false matches.
        while (j < largo && (t[i + j].unicode() | 0x20) == palabra[j])
            ++j;
        if (j == largo)
            return true;
    }
    return false;
}

bool esEspacioOTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Cuts spaces and tabs from both ends, but keeps line breaks. A text made only of blanks ends with
// i equal to f and gives an empty string.
QString recortar(const QString& s)
{
    qsizetype i = 0;
    qsizetype f = s.size();
    while (i < f && esEspacioOTab(s.at(i)))
        ++i;
    while (f > i && esEspacioOTab(s.at(f - 1)))
        --f;
    return s.mid(i, f - i);
}

// The plain form VirtualDJ writes ("128", "0.491803", "-3"), read without a locale: every song has
// several numbers. Nothing for any other form, which the locale then reads.
std::optional<double> decimalLlano(QStringView t)
{
    // The length check below keeps every write to this buffer in range, since at most one byte is
    // stored per character of the text.
    char ascii[40];
    if (t.size() > qsizetype(sizeof ascii))
        return std::nullopt;
    qsizetype i = 0;
    // Copies a run of digits and tells whether there was at least one. That is why "-", ".5" and
    // "5." are refused here and left to the locale.
    const auto cifras = [&] {
        const qsizetype desde = i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
            ascii[i] = char(t[i].unicode());
            ++i;
        }
        return i > desde;
    };
    if (i < t.size() && t[i] == u'-')
        ascii[i++] = '-';
    if (!cifras())
        return std::nullopt;
    if (i < t.size() && t[i] == u'.') {
        ascii[i++] = '.';
        if (!cifras())
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    double v = 0;
    // The buffer has no terminator, so the end is passed explicitly, and the conversion must have
    // used all of it to count.
    const auto r = std::from_chars(ascii, ascii + i, v);
    if (r.ec != std::errc() || r.ptr != ascii + i)
        return std::nullopt;
    return v;
}

// A whole text that is a decimal number, nothing around it.
std::optional<double> decimal(QStringView t)
{
    if (t.isEmpty() || t.front().isSpace() || t.back().isSpace())
        return std::nullopt;
    if (const auto v = decimalLlano(t))
        return v;
    // Reached by forms such as "1e3". Infinities can also get through here, so callers check the
    // range or that the value is finite.
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// Base 10 is fixed, so "0x20" is refused instead of being read as hexadecimal. A number too large
// for 64 bits gives nothing as well.
std::optional<qint64> enteroDecimal(QStringView t)
{
    if (t.isEmpty() || t.front().isSpace() || t.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

// The result is a view into `ruta`, valid only while that string lives unchanged. The dot must
// come after the last slash: in "/music.old/track" the dot is at 6 and the slash at 10, so there
// is no extension.
QStringView extension(const QString& ruta)
{
    const qsizetype barra = ruta.lastIndexOf(u'/');
    const qsizetype punto = ruta.lastIndexOf(u'.');
    return punto > barra ? QStringView(ruta).mid(punto + 1) : QStringView();
}

} // namespace

LectorVDJ::LectorVDJ(std::optional<QString> raiz) : m_raiz(std::move(raiz)) {}

const QSet<QString>& LectorVDJ::audio()
{
    static const QSet<QString> s{QStringLiteral("mp3"),  QStringLiteral("m4a"),  QStringLiteral("aac"),
                                 QStringLiteral("wav"),  QStringLiteral("aif"),  QStringLiteral("aiff"),
                                 QStringLiteral("flac"), QStringLiteral("ogg"),  QStringLiteral("wma"),
                                 QStringLiteral("alac"), QStringLiteral("opus"), QStringLiteral("mp2"),
                                 QStringLiteral("m4b"),  QStringLiteral("caf")};
    return s;
}

const QSet<QString>& LectorVDJ::videos()
{
    static const QSet<QString> s{QStringLiteral("mp4"),  QStringLiteral("m4v"), QStringLiteral("mov"),
                                 QStringLiteral("avi"),  QStringLiteral("mkv"), QStringLiteral("wmv"),
                                 QStringLiteral("mpg"),  QStringLiteral("mpeg"), QStringLiteral("vob"),
                                 QStringLiteral("flv"),  QStringLiteral("webm"), QStringLiteral("3gp"),
                                 QStringLiteral("ts"),   QStringLiteral("divx"), QStringLiteral("mts")};
    return s;
}

// A file with one of these extensions is a karaoke whatever its tags say, and terminar() marks it
// as video too.
const QSet<QString>& LectorVDJ::karaokes()
{
    static const QSet<QString> s{QStringLiteral("cdg"), QStringLiteral("zip"), QStringLiteral("kar")};
    return s;
}

bool LectorVDJ::leer(QIODevice& entrada)
{
    QXmlStreamReader xml(&entrada);
    return leer(xml);
}

bool LectorVDJ::leer(const QByteArray& datos)
{
    QXmlStreamReader xml(datos);
    return leer(xml);
}

bool LectorVDJ::leer(QXmlStreamReader& xml)
{
    // Element names are matched as written; prefixes are not VirtualDJ's and must not stop a read.
    xml.setNamespaceProcessing(false);
    // Entities declared inside the file expand to a bounded size; external ones are never fetched.
    xml.setEntityExpansionLimit(4096);
    // The stop flag is tested before each token, so a refusal from entregar ends the reading right
    // after that song's closing tag.
    while (!xml.atEnd() && !m_detenida) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            empieza(xml);
            break;
        case QXmlStreamReader::EndElement:
            termina(xml.qualifiedName());
            break;
        case QXmlStreamReader::Characters:
            // A comment's text may come in several pieces, and each one is added to the song's
            // scratch text.
            if (m_enComentario && m_actual)
                comentario(xml.text());
            break;
        default:
            break;
        }
    }
    // A stop is reported as a failure, so that a true result keeps meaning that the whole file was
    // read.
    if (m_detenida) {
        m_error = QStringLiteral("lectura detenida");
        return false;
    }
    if (xml.hasError()) {
        m_error = xml.errorString() + QStringLiteral(" (línea ") + QString::number(xml.lineNumber()) + u')';
        return false;
    }
    return true;
}

void LectorVDJ::empieza(const QXmlStreamReader& xml)
{
    // Attributes are looked at only for the elements that give something: most are cue points.
    const QStringView nombre = xml.qualifiedName();
    if (nombre == u"Song") {
        // A song still open at this point is discarded without being counted.
        m_actual.reset();
        m_enComentario = false;
        const QXmlStreamAttributes a = xml.attributes();
        const auto ruta = a.hasAttribute(QStringLiteral("FilePath"))
            ? mapear(a.value(QStringLiteral("FilePath")).toString())
            : std::nullopt;
        if (!ruta) {
            // With m_actual left empty, the child elements are ignored and the closing tag does
            // not count the song a second time.
            ++m_omitidas;
            return;
        }
        m_actual = PistaVDJ{};
        m_actual->ruta = *ruta;
        if (a.hasAttribute(QStringLiteral("Flag"))) {
            if (const auto f = enteroDecimal(a.value(QStringLiteral("Flag"))))
                m_actual->flag = *f;
        }
        return;
    }
    if (nombre == u"Comment") {
        // Set only inside an accepted song, because comentario() writes into m_actual without
        // testing it.
        m_enComentario = m_actual.has_value();
        return;
    }
    if (!m_actual)
        return;
    PistaVDJ& p = *m_actual;
    if (nombre == u"Tags") {
        const QXmlStreamAttributes a = xml.attributes();
        // These are views into the attributes in `a`. They are added after the loop, so the album
        // goes before the grouping in whatever order the file has them.
        std::optional<QStringView> album;
        std::optional<QStringView> agrupacion;
        // One pass over the attributes instead of a search for each name.
        for (const QXmlStreamAttribute& x : a) {
            const QStringView clave = x.qualifiedName();
            if (clave == u"Author")
                p.artista = x.value().toString();
            else if (clave == u"Title")
                p.titulo = x.value().toString();
            else if (clave == u"Genre")
                p.genero = x.value().toString();
            else if (clave == u"Remix")
                p.remix = x.value().toString();
            else if (clave == u"Key")
                p.tono = x.value().toString();
            else if (clave == u"Bpm")
                p.bpm = bpm(x.value());
            else if (clave == u"Album")
                album = x.value();
            else if (clave == u"Grouping")
                agrupacion = x.value();
        }
        for (const auto& texto : {album, agrupacion}) {
            if (texto) {
                // The space keeps the end of one text and the start of the next from forming the
                // word between them.
                comentario(u" ");
                comentario(*texto);
            }
        }
    } else if (nombre == u"Infos") {
        const QXmlStreamAttributes a = xml.attributes();
        const auto ponerFinito = [&a](const QString& clave, double& campo) {
            if (!a.hasAttribute(clave))
                return;
            // A missing, unreadable or infinite value leaves the field as it was.
            const auto v = decimal(a.value(clave));
            if (v && std::isfinite(*v))
                campo = *v;
        };
        ponerFinito(QStringLiteral("SongLength"), p.duracion);
        ponerFinito(QStringLiteral("FirstSeen"), p.agregada);
    } else if (nombre == u"Scan") {
        const QXmlStreamAttributes a = xml.attributes();
        // Scan fills only a tempo still at 0 and a key still empty, so values already taken from
        // Tags stay.
        if (p.bpm == 0 && a.hasAttribute(QStringLiteral("Bpm")))
            p.bpm = bpm(a.value(QStringLiteral("Bpm")));
        if (p.tono.isEmpty() && a.hasAttribute(QStringLiteral("Key")))
            p.tono = a.value(QStringLiteral("Key")).toString();
    }
}

// Needs an open song. The tail kept is 6 characters, one fewer than the word: enough for "karaok"
// to meet an "e" in the next piece, and too short to hold the word itself.
void LectorVDJ::comentario(QStringView texto)
{
    PistaVDJ& p = *m_actual;
    p.marcas += texto;
    if (p.marcas.size() > kMaxMarcas) {
        // Only the word matters: once seen it is all that is kept; otherwise a tail, in case the
        // word is split across pieces.
        p.marcas = conKaraoke(p.marcas) ? kKaraoke : p.marcas.right(kKaraoke.size() - 1);
    }
}

void LectorVDJ::termina(QStringView nombre)
{
    if (nombre == u"Comment") {
        m_enComentario = false;
        return;
    }
    if (nombre != u"Song")
        return;
    // The record is moved out first, so the reader holds no open song while the receiver runs.
    std::optional<PistaVDJ> abierta = std::exchange(m_actual, std::nullopt);
    m_enComentario = false;
    if (!abierta)
        return;
    if (entregar) {
        // Counted before the receiver answers, so the song it stops at is included. The extension
        // has not been checked yet, and a song that terminar() later refuses still counts as read
        // here.
        ++m_leidas;
        if (!entregar(std::move(*abierta)))
            m_detenida = true;
        return;
    }
    if (!terminar(*abierta)) {
        ++m_omitidas;
        return;
    }
    ++m_leidas;
    m_pistas.append(std::move(*abierta));
    if (avance && m_leidas % 10000 == 0)
        avance(static_cast<int>(m_leidas));
}

// Works only on the record, the constant sets and a buffer of the thread's own, so several threads
// can finish different songs at once. When the extension is not a known one it returns before
// changing the record.
bool LectorVDJ::terminar(PistaVDJ& p)
{
    // Extensions are nearly always ASCII: folded into one buffer per thread, no allocation per song.
    thread_local QString e;
    const QStringView original = extension(p.ruta);
    e.resize(original.size());
    for (qsizetype i = 0; i < original.size(); ++i) {
        const char16_t c = original[i].unicode();
        if (c >= 0x80) {
            // One character outside ASCII makes Qt lower the whole extension again, replacing the
            // letters already folded.
            e = original.toString().toLower();
            break;
        }
        e[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    const bool esKaraokeArchivo = karaokes().contains(e);
    const bool esVideo = videos().contains(e);
    if (!esVideo && !esKaraokeArchivo && !audio().contains(e))
        return false;
    p.video = esVideo || esKaraokeArchivo;
    p.titulo = recortar(p.titulo);
    p.artista = recortar(p.artista);
    p.genero = recortar(p.genero);
    p.remix = recortar(p.remix);
    if (p.titulo.isEmpty()) {
        // From "/m/Grupo - Tema.v2.mp3" the last dot is cut, leaving "Grupo - Tema.v2". The
        // separator is at 5, so the title starts at 8, "Tema.v2", and "Grupo" becomes the artist
        // only if there was none. Without a separator, "mi_tema" becomes "mi tema".
        QString n = p.ruta.mid(p.ruta.lastIndexOf(u'/') + 1);
        if (const qsizetype punto = n.lastIndexOf(u'.'); punto >= 0)
            n.truncate(punto);
        const qsizetype guion = n.indexOf(QStringLiteral(" - "));
        if (guion >= 0) {
            if (p.artista.isEmpty())
                p.artista = n.left(guion).trimmed();
            p.titulo = n.mid(guion + 3).trimmed();
        } else {
            p.titulo = n.replace(u'_', u' ');
        }
    }
    // A remix the title already names is dropped, so it is not shown or searched twice.
    if (!p.remix.isEmpty() && p.titulo.contains(p.remix, Qt::CaseInsensitive))
        p.remix.resize(0);
    // The file type or bit 0x20 of the flag is enough on its own. Otherwise the texts are searched
    // until one has the word, and since the path is among them, a folder called "Karaoke" marks
    // every song in it.
    p.karaoke = esKaraokeArchivo || (p.flag & 0x20) != 0;
    for (const QString* t : {&p.genero, &p.titulo, &p.remix, &p.ruta, &p.marcas}) {
        if (p.karaoke)
            break;
        p.karaoke = conKaraoke(*t);
    }
    // Emptied (here and the remix above) without letting the memory go: the record is freed where it
    // was made, and with glibc's allocator one thread freeing what another allocated slows both down.
    p.marcas.resize(0);
    return true;
}

// The forms are tried in order: addresses and "td" names without a slash are skipped, then come
// drive letters, absolute paths and relative ones. Without a root, only absolute paths can be
// used.
std::optional<QString> LectorVDJ::mapear(const QString& valor)
{
    if (valor.contains(QStringLiteral("://")))
        return std::nullopt;
    if (valor.startsWith(QStringLiteral("td")) && !valor.contains(u'/'))
        return std::nullopt;
    const bool unidad = valor.size() >= 2 && valor.at(1) == u':' && valor.at(0).unicode() < 128
        && valor.at(0).isLetter() && valor.toUtf8().size() >= 3;
    if (unidad) {
        if (!m_raiz)
            return std::nullopt;
        // With the root "/Volumes/USB", "C:\Music\a.mp3" becomes "/Volumes/USB/Music/a.mp3". The
        // letter itself is lost, so every drive letter maps to the same root.
        QString resto = valor.mid(2).replace(u'\\', u'/');
        if (!resto.startsWith(u'/'))
            resto.prepend(u'/');
        return *m_raiz + resto;
    }
    if (valor.startsWith(u'/')) {
        if (m_raiz && valor.startsWith(QStringLiteral("/Volumes/"))) {
            // With the database on "/Volumes/USB" and no "/Volumes/OLD" present,
            // "/Volumes/OLD/a.mp3" becomes "/Volumes/USB/a.mp3". The new path hangs from the
            // volume, not from the whole root.
            const QString v = BibliotecaVDJ::volumen(valor);
            const QString r = BibliotecaVDJ::volumen(*m_raiz);
            // A track on a drive that is not here is looked for on the drive that holds the database.
            // (On the system's disk the rest already begins with the "/".)
            if (v != r && !existeVolumen(v))
                return r == u'/' ? valor.mid(v.size()) : r + valor.mid(v.size());
        }
        return valor;
    }
    if (!m_raiz)
        return std::nullopt;
    return *m_raiz + u'/' + valor;
}

// Each volume is looked up on disk once per reader, since many songs share a few volumes. A drive
// that appears during the reading is therefore not noticed until the next reader.
bool LectorVDJ::existeVolumen(const QString& raizVolumen)
{
    const auto it = m_volumenes.constFind(raizVolumen);
    if (it != m_volumenes.cend())
        return *it;
    const bool existe = QFileInfo::exists(raizVolumen);
    m_volumenes.insert(raizVolumen, existe);
    return existe;
}

double LectorVDJ::bpm(QStringView texto)
{
    const auto v = decimal(texto);
    // Written as a negation so that "not a number" is refused too, and zero never reaches the
    // division.
    if (!v || !(*v > 0))
        return 0;
    // "0.5" is a beat period and gives 60 / 0.5 = 120, while "128" is kept. "2" gives exactly 30
    // and "20" is taken as a tempo, so both end as 0.
    const double tempo = *v < 10 ? 60.0 / *v : *v;
    return tempo > 30 && tempo < 400 ? tempo : 0;
}
