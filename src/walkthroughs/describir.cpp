/*
 * Turns lists of playlists, tracks, DJs, folders and compatible rows into short lines of text, one
 * per element and in the same order, so that a state can be printed or compared as plain strings.
 * The list functions share one mapping helper and differ only in the text they build. Two
 * functions stand apart: one gives a mark for a playlist's state, the other builds numbered tracks
 * to feed in. Nothing here keeps state between calls.
 */
#include "walkthroughs/describir.h"

#include "community/registrosdjs.h"
#include "companion/navegador/arbolcompa.h"
#include "companion/navegador/filadato.h"
#include "console/estilovdj.h"
#include "records/tema.h"
#include "walkthroughs/textoswift.h"

namespace describir {

namespace {

template <class T, class F>
QStringList cada(const QList<T>& lista, F texto)
{
    QStringList r;
    r.reserve(lista.size());
    for (const T& x : lista)
        r << texto(x);
    return r;
}

} // namespace

// A playlist without a crate prints as crate 0, so the text can't tell it from one whose crate is
// 0. A playlist "House" with 3 tracks and no crate starts "House(3, crate 0, pend ".
QStringList resumen(const QList<MiPlaylist>& lista)
{
    return cada(lista, [](const MiPlaylist& p) -> QString {
        return p.nombre + u'(' + QString::number(p.temas.size()) + QStringLiteral(", crate ")
               + QString::number(p.crate.value_or(0)) + QStringLiteral(", pend ") + textoSwift::si(p.pendiente) + u')';
    });
}

QStringList resumenCorto(const QList<MiPlaylist>& lista)
{
    return cada(lista, [](const MiPlaylist& p) -> QString {
        return p.nombre + u'(' + QString::number(p.temas.size()) + QStringLiteral(", pend ")
               + textoSwift::si(p.pendiente) + u')';
    });
}

QStringList nombres(const QList<MiPlaylist>& lista)
{
    return cada(lista, [](const MiPlaylist& p) -> QString { return p.nombre; });
}

// A missing curator reads "nil", while one that is present but empty leaves nothing after the
// label.
QStringList curadores(const QList<MiPlaylist>& lista)
{
    return cada(lista, [](const MiPlaylist& p) -> QString {
        return p.nombre + QStringLiteral(" / curador ") + p.curador.value_or(QStringLiteral("nil"));
    });
}

QStringList tempos(const QList<Tema>& temas)
{
    return cada(temas, [](const Tema& t) -> QString { return QString::number(t.bpm); });
}

QStringList djs(const QList<DJMini>& lista)
{
    return cada(lista, [](const DJMini& d) -> QString {
        return d.nombre + QStringLiteral(" [") + d.lugar() + QStringLiteral("] ") + QString::number(d.nPlaylists)
               + QStringLiteral(" pl");
    });
}

QStringList playlistsDJ(const QList<PlaylistDJ>& playlists)
{
    return cada(playlists, [](const PlaylistDJ& p) -> QString { return p.nombre + QStringLiteral(" de ") + p.djNombre; });
}

QStringList carpetas(const QList<ItemCarpeta>& items)
{
    // With 4 items, "Sets" gives "Sets (4 +)" if it can be expanded and "Sets (4)" if not.
    return cada(items, [](const ItemCarpeta& i) -> QString {
        return i.nombre + QStringLiteral(" (") + QString::number(i.cuantos)
               + (i.expandible ? QStringLiteral(" +") : QString()) + u')';
    });
}

QStringList compatibles(const QList<FilaDato>& filas)
{
    return cada(filas, [](const FilaDato& f) -> QString {
        // A row without a track still gets its line, with an empty key passed on and a tempo of 0.
        const QString key = f.tema ? f.tema->tono.value_or(QString()) : QString();
        const qint64 bpm = f.tema ? f.tema->bpm : 0;
        return f.titulo + QStringLiteral(" [") + EstiloVDJ::camelot(key) + u' ' + QString::number(bpm) + u']';
    });
}

QStringList titulos(const QList<FilaDato>& filas)
{
    return cada(filas, [](const FilaDato& f) -> QString { return f.titulo; });
}

QString marca(const MisPlaylists::Estado& estado)
{
    using Caso = MisPlaylists::Estado::Caso;
    switch (estado.caso) {
    // U+FE0E asks for the plain text form of the arrow instead of the emoji.
    case Caso::bajando: return QStringLiteral("\u2B07\uFE0E");
    case Caso::enDisco: return QStringLiteral("\u2713");
    case Caso::sinBajar: return QStringLiteral("\u2601\uFE0E");
    case Caso::local: return QStringLiteral("vdj");
    case Caso::desconectada: return QStringLiteral("desc");
    case Caso::noEsta: return QStringLiteral("noEsta");
    }
    // Reached only by a value outside the listed cases, which gives a null string.
    return {};
}

// Both ends are included: 3 and 5 give qa3, qa4 and qa5, and a first number above the last gives
// an empty list. Ids depend only on the number, so overlapping ranges repeat them.
QList<Tema> temasSinteticos(int primero, int ultimo)
{
    QList<Tema> r;
    for (int i = primero; i <= ultimo; ++i) {
        Tema t;
        t.id = QStringLiteral("qa") + QString::number(i);
        t.origen = Origen::pool;
        t.titulo = QStringLiteral("Cancelar ") + QString::number(i);
        t.artista = QStringLiteral("QA");
        t.version = QStringLiteral("Clean");
        t.genero = QStringLiteral("QA");
        t.bpm = 100;
        t.ext = QStringLiteral("mp3");
        r << t;
    }
    return r;
}

} // namespace describir
