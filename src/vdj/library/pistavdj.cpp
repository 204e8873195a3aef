/*
 * Turns the library's plain records into the forms other code uses: a track becomes a Tema or a
 * DatoMezcla, a source gets a display name, and filters and orders convert to and from text.
 * Reading a text back walks the list of values and compares each one's text, so a new enum value
 * must be added to both the switch and the list.
 */
#include "pistavdj.h"

#include "app/idioma.h"
#include "vdj/library/bibliotecavdj.h"

#include <QHashFunctions>

#include <cmath>

QString PistaVDJ::ext() const
{
    // The dot is looked for only after the last slash, so dotted folders do not count:
    // "/a.b/Tema.MP3" gives "mp3" and "/a.b/Tema" gives an empty text. With no slash, barra is -1
    // and the whole text is the name.
    const qsizetype barra = ruta.lastIndexOf(u'/');
    const QStringView nombre = QStringView(ruta).mid(barra + 1);
    const qsizetype punto = nombre.lastIndexOf(u'.');
    return punto < 0 ? QString() : nombre.mid(punto + 1).toString().toLower();
}

Tema PistaVDJ::tema() const
{
    Tema t;
    t.id = ruta;
    t.origen = Origen::vdj;
    t.titulo = titulo;
    t.artista = artista;
    t.version = remix;
    t.genero = genero;
    // Rounded to a whole number, 127.5 becoming 128; dato() keeps the fraction for mixing.
    t.bpm = std::llround(bpm);
    t.esVideo = video;
    t.ext = ext();
    t.duracion = duracion;
    // An empty key or an energy of 0 means unknown, so the Tema's field keeps its default.
    if (!tono.isEmpty())
        t.tono = tono;
    if (energia > 0)
        t.energia = energia;
    return t;
}

DatoMezcla PistaVDJ::dato() const
{
    return DatoMezcla{bpm, tono, energia};
}

// Covers the same fields as operator==, so two records with one path but different titles count as
// different; keep it in step when fields change.
size_t qHash(const PistaVDJ& p, size_t semilla)
{
    return qHashMulti(semilla, p.ruta, p.titulo, p.artista, p.remix, p.genero, p.tono, p.bpm, p.duracion, p.video,
                      p.karaoke, p.agregada, p.energia, p.flag, p.marcas);
}

QString textoFiltro(FiltroVDJ f)
{
    switch (f) {
    case FiltroVDJ::todo:
        return QStringLiteral("todo");
    case FiltroVDJ::audio:
        return QStringLiteral("audio");
    case FiltroVDJ::video:
        return QStringLiteral("video");
    case FiltroVDJ::karaoke:
        return QStringLiteral("karaoke");
    }
    return {};
}

QList<FiltroVDJ> todosLosFiltros()
{
    return {FiltroVDJ::todo, FiltroVDJ::audio, FiltroVDJ::video, FiltroVDJ::karaoke};
}

std::optional<FiltroVDJ> filtroDesdeTexto(const QString& texto)
{
    for (FiltroVDJ f : todosLosFiltros()) {
        if (textoFiltro(f) == texto)
            return f;
    }
    // The match is exact, case included; an unknown text gives nothing, and the caller picks the
    // fallback.
    return std::nullopt;
}

QString textoOrden(OrdenVDJ o)
{
    switch (o) {
    case OrdenVDJ::artista:
        return QStringLiteral("artista");
    case OrdenVDJ::titulo:
        return QStringLiteral("titulo");
    case OrdenVDJ::bpm:
        return QStringLiteral("bpm");
    case OrdenVDJ::recientes:
        return QStringLiteral("recientes");
    case OrdenVDJ::energia:
        return QStringLiteral("energia");
    }
    return {};
}

QList<OrdenVDJ> todosLosOrdenes()
{
    return {OrdenVDJ::artista, OrdenVDJ::titulo, OrdenVDJ::bpm, OrdenVDJ::recientes, OrdenVDJ::energia};
}

std::optional<OrdenVDJ> ordenDesdeTexto(const QString& texto)
{
    for (OrdenVDJ o : todosLosOrdenes()) {
        if (textoOrden(o) == texto)
            return o;
    }
    return std::nullopt;
}

QString FuenteVDJ::nombre() const
{
    if (!raiz) {
        if (archivo.contains(QStringLiteral("/Application Support/")))
            return L("Tu computadora (Application Support)");
        return L("Tu computadora (Documentos)");
    }
    const QString v = BibliotecaVDJ::volumen(*raiz);
    const QString cabeza = v == QStringLiteral("/") ? L("Tu computadora") : v.section(u'/', -1, -1, QString::SectionSkipEmpty);
    // For root "/Volumes/Disco/Musica/DJ" on volume "/Volumes/Disco", the head is "Disco" and the
    // rest "/Musica/DJ", shown as "Disco › Musica › DJ" once the outer slashes are trimmed.
    QString resto = v == QStringLiteral("/") ? *raiz : raiz->mid(v.size());
    while (resto.startsWith(u'/'))
        resto.remove(0, 1);
    while (resto.endsWith(u'/'))
        resto.chop(1);
    if (resto.isEmpty())
        return cabeza;
    return cabeza + QStringLiteral(" \u203A ") + resto.replace(u'/', QStringLiteral(" \u203A "));
}

size_t qHash(const FuenteVDJ& f, size_t semilla)
{
    // has_value() is hashed too because an absent root and an empty one are unequal but would
    // otherwise collide.
    return qHashMulti(semilla, f.archivo, f.raiz.value_or(QString()), f.raiz.has_value());
}

QColor colorMiVDJ()
{
    static const QColor color = QColor::fromRgbF(0.30f, 0.82f, 0.62f, 1.0f);
    return color;
}
