#pragma once

#include "player/reproductor.h"

#include <QHash>
#include <QUrl>

#include <optional>

#ifndef Q_MOC_RUN
// What the player asks of the program when it plays real files: the file of each track from the
// test's table (read at every question, so the test may fill it later), no address for anything
// else, and no crossfade.
inline Reproductor::Vecinos vecinosDeArchivos(const QHash<QString, QUrl>& archivos)
{
    Reproductor::Vecinos v;
    v.paraSonar = [&archivos](const Tema& t) -> std::optional<QUrl> {
        const auto it = archivos.constFind(t.clave());
        return it == archivos.cend() ? std::nullopt : std::optional<QUrl>(*it);
    };
    v.direccion = [](Tema) -> QCoro::Task<Direccion> { co_return Direccion::fallo(QString()); };
    v.fundido = [] { return 0.0; };
    return v;
}
#endif
