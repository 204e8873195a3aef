#pragma once

#include "records/tema.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The DJ community's records, each built from one object of the service's replies. Building never
// fails: every field has one key, one reading and an empty value for a key that is missing or holds
// another kind of value. Equal and hashed over every field, in order.

// A member DJ as the directory, the feed and the profiles show one.
struct DJMini
{
    qint64 id = 0;
    QString slug;
    QString url;
    QString nombre = QStringLiteral("DJ");
    std::optional<QString> foto;
    QString estilo;
    QStringList generos;
    QString paisNombre;
    QString region;
    // A place text that, when given, stands for the whole place line.
    QString origen;
    bool destacado = false;
    qint64 seguidores = 0;
    qint64 nPlaylists = 0;
    bool loSigo = false;

    static DJMini desde(const QJsonObject& o);
    // `origen`, else the region and the country's name, the empty ones left out, joined by ", ".
    QString lugar() const;

    friend bool operator==(const DJMini&, const DJMini&) = default;
};

// A playlist a DJ shares with the community: its owner, its figures, the member's own marks on it
// and, in the reply for one playlist, its tracks.
struct PlaylistDJ
{
    qint64 id = 0;
    QString nombre;
    QString url;
    bool ordenImporta = false;
    qint64 n = 0;
    QStringList portadas;
    // The owner, from the object under "dj"; no "DJ" default for its name here.
    qint64 djId = 0;
    QString djSlug;
    QString djNombre;
    std::optional<QString> djFoto;
    qint64 guardadas = 0;
    qint64 seguidores = 0;
    qint64 megusta = 0;
    bool laCopie = false;
    bool laSigo = false;
    bool meGusta = false;
    bool esMia = false;
    // Absent is "not loaded", apart from an empty playlist.
    std::optional<QList<Tema>> temas;
    // Why it is in the feed: "nueva" or "actualizada".
    QString feed;

    static PlaylistDJ desde(const QJsonObject& o);

    friend bool operator==(const PlaylistDJ&, const PlaylistDJ&) = default;
};

// A DJ's coming night at a venue.
struct NocheDJ
{
    // "codigo" (else the venue's name), "-", and "ini" in decimal: two nights of one venue differ by it.
    QString id;
    QString venue;
    QString ciudad;
    // When, as the service writes it for display.
    QString cuando;
    bool enVivo = false;
    // The reminder's address; empty when there is none.
    QString recordar;
    QString lugar;
    // The name of the DJ who plays.
    QString dj;

    static NocheDJ desde(const QJsonObject& o);

    friend bool operator==(const NocheDJ&, const NocheDJ&) = default;
};

// How one of the member's own playlists is shared.
struct MiCompartida
{
    // The member's playlist id: only a JSON text counts, a number gives the empty id.
    QString id;
    bool compartida = false;
    bool ordenImporta = false;
    bool ocultaPorAdmin = false;
    QString url;
    qint64 guardadas = 0;
    qint64 seguidores = 0;
    qint64 megusta = 0;

    static MiCompartida desde(const QJsonObject& o);

    friend bool operator==(const MiCompartida&, const MiCompartida&) = default;
};

size_t qHash(const DJMini& d, size_t semilla = 0);
size_t qHash(const PlaylistDJ& p, size_t semilla = 0);
size_t qHash(const NocheDJ& n, size_t semilla = 0);
size_t qHash(const MiCompartida& m, size_t semilla = 0);

// The directory's filter choices.
struct GeneroDJ
{
    QString clave;
    QString nombre;
    qint64 n = 0;
    friend bool operator==(const GeneroDJ&, const GeneroDJ&) = default;
};

struct RegionDJ
{
    QString codigo;
    QString nombre;
    friend bool operator==(const RegionDJ&, const RegionDJ&) = default;
};

struct PaisDJ
{
    QString iso;
    qint64 n = 0;
    // By name, in code-point order after canonical composition.
    QList<RegionDJ> regiones;
    friend bool operator==(const PaisDJ&, const PaisDJ&) = default;
};

namespace djs {

// The readings of the service's values, key by key.
// A text only from a JSON text.
QString texto(const QJsonObject& o, QLatin1String clave);
// A whole number or a decimal text (`entero`); 0 otherwise.
qint64 entero(const QJsonObject& o, QLatin1String clave);
// A JSON boolean, or the numbers 1 and 0; nothing for anything else (the text "1" included).
std::optional<bool> booleano(const QJsonValue& v);
inline bool booleano(const QJsonObject& o, QLatin1String clave)
{
    return booleano(o.value(clave)).value_or(false);
}
// A text that is not empty.
std::optional<QString> textoOpcional(const QJsonObject& o, QLatin1String clave);
// A list made only of texts; empty otherwise.
QStringList textos(const QJsonObject& o, QLatin1String clave);

// The directory's genres and countries from the reply's "filtros"; countries with more DJs first.
QList<GeneroDJ> generosDe(const QJsonObject& filtros);
QList<PaisDJ> paisesDe(const QJsonObject& filtros);
// Code-point order of the canonically composed texts (no locale, case-sensitive): "Zona" before
// "arica", "Ñuble" after both. QString's own order compares UTF-16 units, which puts a character
// past the surrogates before one beyond the first plane.
bool antesPorPuntos(const QString& a, const QString& b);

} // namespace djs
