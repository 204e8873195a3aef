#pragma once

#include "medios_falsos.h"
#include "player/preescucha.h"
#include "player/reproductor.h"

#include <QHash>
#include <QSet>
#include <QUrl>

#include <functional>
#include <optional>

// A track's file on the tests' disk.
inline QUrl archivoMusica(const QString& id)
{
    return QUrl::fromLocalFile(QStringLiteral("/musica/") + id + QStringLiteral(".mp3"));
}

#ifndef Q_MOC_RUN
// What the main player and pre-listening ask of the rest of the program, answered from the test's
// own tables: files on disk by track key, addresses from a resolver the test answers.
class VecinosFalsos
{
public:
    QHash<QString, QUrl> archivos;
    // Every track has a file, whatever `archivos` says.
    bool todoEnDisco = false;
    // What pre-listening counts as downloaded.
    QSet<QString> enDisco;
    bool conectada = true;
    std::function<void(const QString&)> nota;
    ResolutorFalso resolutor;

    std::optional<QUrl> paraSonar(const Tema& t) const
    {
        if (todoEnDisco)
            return archivoMusica(t.id);
        const auto it = archivos.constFind(t.clave());
        return it == archivos.cend() ? std::nullopt : std::optional<QUrl>(*it);
    }

    Reproductor::Vecinos reproductor()
    {
        Reproductor::Vecinos v;
        v.paraSonar = [this](const Tema& t) { return paraSonar(t); };
        v.direccion = [this](Tema t) { return resolutor.direccion(std::move(t)); };
        return v;
    }

    PreEscucha::Vecinos preEscucha()
    {
        PreEscucha::Vecinos v;
        v.paraSonar = [this](const Tema& t) { return paraSonar(t); };
        v.direccion = [this](Tema t) { return resolutor.direccion(std::move(t)); };
        v.conectada = [this] { return conectada; };
        v.nota = [this](const QString& texto) {
            if (nota)
                nota(texto);
        };
        v.enDisco = [this](const Tema& t) { return enDisco.contains(t.clave()); };
        return v;
    }
};
#endif
