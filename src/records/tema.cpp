/*
 * Turns a track record into the forms it travels in: a list key, a file name, JSON, a hash and an
 * MP3 variant. The origin's text ties them together: the key and the JSON are written with
 * textoOrigen, and reading compares against that same function, so one spelling serves both
 * directions. File names go through the helpers in a fixed order: forbidden characters out, double
 * spaces reduced, ends trimmed, then a cut by UTF-8 bytes if the name is still too long.
 */
#include "records/tema.h"

#include "base/json.h"

#include <QHashFunctions>
#include <QJsonDocument>

QString textoOrigen(Origen origen)
{
    switch (origen) {
    case Origen::pool:
        return QStringLiteral("pool");
    case Origen::zenobra:
        return QStringLiteral("zenobra");
    case Origen::vdj:
        return QStringLiteral("vdj");
    }
    // Reached only by a value outside the enum; the key built from it would begin with the colon.
    return {};
}

std::optional<Origen> origenDesdeTexto(const QString& texto)
{
    // This list is kept by hand next to the switch above. An origin added only to the switch would
    // be written to JSON but refused on reading. The comparison is exact, so "Pool" matches
    // nothing.
    for (Origen o : {Origen::pool, Origen::zenobra, Origen::vdj}) {
        if (texto == textoOrigen(o))
            return o;
    }
    return std::nullopt;
}

QString Tema::clave() const
{
    return textoOrigen(origen) + u':' + id;
}

namespace {

// Counted in UTF-8 bytes and for the whole name, dot and extension included.
constexpr int kMaxBytesNombre = 255;
// Counted in UTF-16 units, not bytes. Sixteen of them take at most 48 bytes, so at least 206 of
// the 255 stay free for the base name.
constexpr qsizetype kMaxLargoExtension = 16;

bool esEspacioHorizontal(QChar c)
{
    // The category covers the no-break space too, while line breaks are control characters and
    // stay.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString recortarHorizontal(const QString& s)
{
    qsizetype inicio = 0;
    qsizetype fin = s.size();
    while (inicio < fin && esEspacioHorizontal(s.at(inicio)))
        ++inicio;
    while (fin > inicio && esEspacioHorizontal(s.at(fin - 1)))
        --fin;
    return s.mid(inicio, fin - inicio);
}

QString sinProhibidos(QString s)
{
    static const QString prohibidos = QStringLiteral("/:\\?%*|\"<>");
    for (QChar& c : s) {
        if (prohibidos.contains(c))
            c = u' ';
    }
    // A NUL cannot stand in a file name at all.
    s.replace(QChar(u'\0'), u' ');
    return s;
}

// Cuts the text so that its UTF-8 form fits in `bytes`, never in the middle of a character.
QString cortarUtf8(const QString& s, qsizetype bytes)
{
    if (bytes <= 0)
        return {};
    if (s.toUtf8().size() <= bytes)
        return s;
    qsizetype usados = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        // A surrogate pair is measured and taken as one step. An emoji needs 4 bytes, so with 2
        // left it is dropped whole instead of leaving half a character.
        const qsizetype largo = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        const qsizetype tam = s.mid(i, largo).toUtf8().size();
        if (usados + tam > bytes)
            break;
        usados += tam;
        i += largo;
    }
    return s.left(i);
}

} // namespace

QString Tema::nombreArchivo() const
{
    QString base = artista.isEmpty() ? titulo : artista + QStringLiteral(" - ") + titulo;
    if (!version.isEmpty())
        base += QStringLiteral(" (") + version + u')';
    // This must come before the spaces are reduced, because each forbidden character turns into
    // one: "AC/DC: Live" becomes "AC DC  Live" and then "AC DC Live".
    base = sinProhibidos(base);
    // One left-to-right pass: each pair of spaces becomes one, so three spaces leave two.
    base.replace(QStringLiteral("  "), QStringLiteral(" "));
    base = recortarHorizontal(base);

    // The extension comes from outside too: it must not add a folder or a NUL to the path, nor
    // crowd the name out (an extension that long is no extension).
    QString extension = sinProhibidos(ext);
    if (extension.size() > kMaxLargoExtension)
        extension = esVideo ? QStringLiteral("mp4") : QStringLiteral("mp3");
    // The 1 is the dot: with "mp3" the base may take 255 - 1 - 3 = 251 bytes.
    const qsizetype resto = kMaxBytesNombre - 1 - extension.toUtf8().size();
    // The cut can land just after a space, so the end is trimmed a second time.
    if (base.toUtf8().size() > resto)
        base = recortarHorizontal(cortarUtf8(base, resto));

    QString nombre = base + u'.' + extension;
    // With no extension, an empty base gives "." and a base of "." gives "..", both of which name
    // folders.
    if (nombre == QStringLiteral(".") || nombre == QStringLiteral(".."))
        nombre.prepend(u'_');
    return nombre;
}

Tema Tema::comoMP3() const
{
    // The id and origin are copied as they are, so the result has the same clave() as its source
    // although the two records compare unequal.
    Tema t = *this;
    t.esVideo = false;
    t.ext = QStringLiteral("mp3");
    t.plays30.reset();
    t.descargas30.reset();
    t.energia.reset();
    return t;
}

bool Tema::esKaraoke() const
{
    if (titulo.startsWith(QStringLiteral("\U0001F3A4")))
        return true;
    // The spaces keep the word from forming across two fields, such as a title's end and a
    // version's start.
    const QString textos = titulo + u' ' + version + u' ' + genero;
    if (textos.contains(QStringLiteral("karaoke"), Qt::CaseInsensitive))
        return true;
    // From here on the id and the extension count as evidence, and only for vdj tracks: a pool
    // track with the extension "zip" is not karaoke on that account.
    if (origen != Origen::vdj)
        return false;
    return id.contains(QStringLiteral("karaoke"), Qt::CaseInsensitive) || ext == QStringLiteral("cdg")
        || ext == QStringLiteral("zip") || ext == QStringLiteral("kar");
}

QString Tema::tipo() const
{
    return esVideo ? QStringLiteral("Video") : QStringLiteral("Audio");
}

QJsonObject Tema::toJson() const
{
    QJsonObject o{
        {QStringLiteral("id"), id},
        {QStringLiteral("origen"), textoOrigen(origen)},
        {QStringLiteral("titulo"), titulo},
        {QStringLiteral("artista"), artista},
        {QStringLiteral("version"), version},
        {QStringLiteral("genero"), genero},
        {QStringLiteral("bpm"), bpm},
        {QStringLiteral("esVideo"), esVideo},
        {QStringLiteral("ext"), ext},
        {QStringLiteral("duracion"), duracion},
    };
    // Optional fields are written only when set, so a count of 0 stays distinct from an unknown
    // one.
    if (portada)
        o.insert(QStringLiteral("portada"), *portada);
    if (plays30)
        o.insert(QStringLiteral("plays30"), *plays30);
    if (descargas30)
        o.insert(QStringLiteral("descargas30"), *descargas30);
    if (tono)
        o.insert(QStringLiteral("tono"), *tono);
    if (energia)
        o.insert(QStringLiteral("energia"), *energia);
    return o;
}

std::optional<Tema> Tema::fromJson(const QJsonObject& json)
{
    json::Lector l(json);
    Tema t;
    t.id = l.texto(QLatin1String("id"));
    const auto origen = origenDesdeTexto(l.texto(QLatin1String("origen")));
    if (!origen)
        return std::nullopt;
    t.origen = *origen;
    t.titulo = l.titulo(QLatin1String("titulo"));
    t.artista = l.titulo(QLatin1String("artista"));
    t.version = l.titulo(QLatin1String("version"));
    t.genero = l.titulo(QLatin1String("genero"));
    t.bpm = l.entero(QLatin1String("bpm"));
    t.portada = l.textoOpcional(QLatin1String("portada"));
    t.esVideo = l.booleano(QLatin1String("esVideo"));
    t.ext = l.texto(QLatin1String("ext"));
    t.duracion = l.numero(QLatin1String("duracion"));
    t.plays30 = l.enteroOpcional(QLatin1String("plays30"));
    t.descargas30 = l.enteroOpcional(QLatin1String("descargas30"));
    t.tono = l.textoOpcional(QLatin1String("tono"));
    t.energia = l.enteroOpcional(QLatin1String("energia"));
    // The reader is asked once, after all the fields, so nothing in t may be relied on before this
    // check.
    if (!l.ok())
        return std::nullopt;
    return t;
}

size_t qHash(const Tema& t, size_t semilla)
{
    // Covers the same fields as the defaulted operator==. An absent count hashes like 0 and an
    // absent text like an empty one; such records may share a hash, and equality still tells them
    // apart.
    QtPrivate::QHashCombine combinar;
    size_t h = semilla;
    h = combinar(h, t.id);
    h = combinar(h, static_cast<int>(t.origen));
    h = combinar(h, t.titulo);
    h = combinar(h, t.artista);
    h = combinar(h, t.version);
    h = combinar(h, t.genero);
    h = combinar(h, t.bpm);
    h = combinar(h, t.portada.value_or(QString()));
    h = combinar(h, t.esVideo);
    h = combinar(h, t.ext);
    h = combinar(h, t.duracion);
    h = combinar(h, t.plays30.value_or(0));
    h = combinar(h, t.descargas30.value_or(0));
    h = combinar(h, t.tono.value_or(QString()));
    h = combinar(h, t.energia.value_or(0));
    return h;
}
