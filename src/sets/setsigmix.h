#pragma once

#include "records/tema.h"
#include "sets/mezcla.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

struct PistaVDJ;

// A new random id in the standard upper-case UUID form, for sets and their entries.
QString nuevoIdSet();

// One track of a set, as "mis-sets.json" keeps it.
struct PistaSet
{
    QString id;   // this entry's own id: the same file may be in a set twice
    QString ruta; // the library track's path
    QString titulo;
    QString artista;
    QString key; // as the library stores it; may be empty
    double bpm = 0;
    double duracion = 0;
    qint64 energia = 0; // 1…10; 0 not measured

    // A new entry (with a fresh id) for a library track.
    static PistaSet desde(const PistaVDJ& p);

    DatoMezcla dato() const;
    // The entry as a library track anyone can play, pre-listen or drag.
    Tema tema() const;

    QJsonObject toJson() const;
    // Nothing without a usable path; a missing or mistyped value reads as its empty value (a
    // missing id as a fresh one), and `entero` then turns false.
    static std::optional<PistaSet> fromJson(const QJsonObject& json, bool* entero = nullptr);

    friend bool operator==(const PistaSet&, const PistaSet&) = default;
};

// One of the DJ's sets.
struct SetSigmix
{
    QString id;
    QString nombre;
    QList<PistaSet> pistas; // in playing order
    double creado = 0;      // seconds since 1970
    double actualizado = 0; // seconds since 1970, the last edit
    // The name the set was last written into VirtualDJ under; absent until then.
    std::optional<QString> enVDJ;

    // The whole length, in minutes rounded half up.
    qint64 minutos() const;
    // The verdict of the transition into each entry; none for the first.
    QList<std::optional<Mezcla::Juicio>> juicios() const;

    QJsonObject toJson() const;
    // Nothing without a usable id; entries without a usable path are left out; other missing or
    // mistyped values read as their empty values. `entero` turns false when anything was.
    static std::optional<SetSigmix> fromJson(const QJsonObject& json, bool* entero = nullptr);

    friend bool operator==(const SetSigmix&, const SetSigmix&) = default;
};

size_t qHash(const PistaSet& p, size_t semilla = 0);
size_t qHash(const SetSigmix& s, size_t semilla = 0);

Q_DECLARE_METATYPE(SetSigmix)
