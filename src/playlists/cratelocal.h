#pragma once

#include "records/tema.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// A playlist imported by an older version of the program, kept in "crates-importadas.json" until
// it is moved into the member's playlists once.
struct CrateLocal
{
    QUuid id;
    QString nombre;
    QString enlace;
    QString fuente;
    // Seconds since 2001-01-01 00:00:00 UTC.
    double fecha = 0;
    QList<Tema> temas;
    std::optional<qint64> crateServidor;

    // The whole file: nothing when it is not an array of readable crates (one bad crate is enough).
    static std::optional<QList<CrateLocal>> lista(const QByteArray& archivo);
    static std::optional<CrateLocal> fromJson(const QJsonObject& json);

    friend bool operator==(const CrateLocal&, const CrateLocal&) = default;
};
