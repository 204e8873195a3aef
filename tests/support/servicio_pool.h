#pragma once

#include "servicio_falso.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The pool's side of the fake service, as the program reads it: the folders ("/vdj/folders"), the
// tracks of a folder or a search ("/vdj/tracks"), the address of a track's file ("/vdj/resolve"),
// the member ("/dj/me") and the browse screens' groups and pages ("/app/explorar", "/app/temas").
// The routes sit below `base` (the REST base, or nothing for a service reached at its root).
class ServicioPoolFalso
{
public:
    struct Genero
    {
        QString id;
        QString nombre;
    };

    ServicioPoolFalso(ServicioFalso& servicio, QString base);
    // The paths answer 404 again: a request that arrives late meets no dead object.
    ~ServicioPoolFalso();
    ServicioPoolFalso(const ServicioPoolFalso&) = delete;
    ServicioPoolFalso& operator=(const ServicioPoolFalso&) = delete;

    QList<Genero> generos;
    // The pool's tracks as the service sends them (see tema()), in its order.
    QList<QJsonObject> temas;
    // Where a track's file is, by id and extension; without it every track resolves to a 404.
    std::function<QUrl(const QString& id, const QString& ext)> direccion;
    // The ids asked to resolve, in order.
    QStringList resueltos;

    // A track as the service lists it.
    static QJsonObject tema(const QString& id, const QString& titulo, const QString& artista, const QString& genero,
                            int bpm = 100, bool video = false, int largo = 180, const QString& version = {},
                            const QUrl& portada = {});

private:
    RespuestaFalsa listar(const PeticionRecibida& p) const;
    RespuestaFalsa resolver(const PeticionRecibida& p);

    ServicioFalso& m_servicio;
    QString m_base;
};
