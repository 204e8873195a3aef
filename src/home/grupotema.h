#pragma once

#include "records/tema.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

class Descargas;

// One song of a browse list: the track the service puts at its head (the Clean one first) and its
// other versions, in the service's order.
struct GrupoTema
{
    Tema principal;
    QList<Tema> versiones;

    // Two groups with the same main track are the same row.
    QString id() const { return principal.clave(); }

    friend bool operator==(const GrupoTema&, const GrupoTema&) = default;
};

Q_DECLARE_METATYPE(GrupoTema)

// What decides which songs a filter screen lists.
struct OpcionesVisibles
{
    bool soloBajado = false;
    // "audio" or "video".
    QString medio;
    // The filter's pairs: only "genero" counts, and only for the offline list.
    QMap<QString, QString> campos;
    bool conectada = true;
};

// The songs to list. Online without the on-disk switch: the loaded songs as they are. Otherwise the
// loaded songs of which some version is on disk, whole; and when none is and there is no network,
// the downloaded pool tracks of the medium (and of the filter's genre, folded) from the download
// index, one row each, in the order of their keys, so the screen still works without internet.
QList<GrupoTema> visibles(const QList<GrupoTema>& grupos, const OpcionesVisibles& o, const Descargas& dl);
