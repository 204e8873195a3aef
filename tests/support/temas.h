#pragma once

#include "records/tema.h"

#include <QList>
#include <QStringList>

namespace prueba {

// A track with what a test cares about; the rest empty.
inline Tema tema(Origen origen, const QString& id, const QString& titulo = QStringLiteral("Tema"),
                 const QString& artista = {}, const QString& version = {}, const QString& ext = QStringLiteral("mp3"))
{
    Tema t;
    t.id = id;
    t.origen = origen;
    t.titulo = titulo;
    t.artista = artista;
    t.version = version;
    t.ext = ext;
    return t;
}

// The ids of the tracks, in order.
inline QStringList ids(const QList<Tema>& temas)
{
    QStringList r;
    for (const Tema& t : temas)
        r << t.id;
    return r;
}

} // namespace prueba
