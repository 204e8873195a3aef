#pragma once

#include "records/tema.h"

#include <QList>
#include <QString>

#include <optional>

class Descargas;

// What the on-disk marks next to a track show, decided from the download manager's published maps
// alone (the marks never look at the disk). The widgets that draw them come with the track rows.

// A moment (seconds since 1970) as the chosen language writes a short date and time.
QString fechaCortaHora(double segundos);
// A size in bytes as the file manager writes it ("4.2 MB").
QString formatoBytes(qint64 bytes);

// The tooltip of the on-disk mark: "En tu disco", with the download's date and time when known.
QString textoBajada(std::optional<double> fecha);

// The mark of one track.
struct EstadoBajada
{
    enum class Tipo {
        nada,     // a library file, or not on disk
        bajando,  // a download runs: arrow and percentage
        enDisco,  // check mark
    };
    Tipo tipo = Tipo::nada;
    // 0…100, the fraction cut to a whole number; only while bajando.
    int porcentaje = 0;
    // "Bajando…" or textoBajada of the download's date.
    QString ayuda;

    friend bool operator==(const EstadoBajada&, const EstadoBajada&) = default;
};
EstadoBajada estadoBajada(const Tema& tema, const Descargas& dl);

// The mark of an item known only by artist and title: the tooltip when a download of it is on
// record, nothing otherwise.
std::optional<QString> ayudaBajadaPorNombre(const QString& artista, const QString& titulo, const Descargas& dl);

// "2 de 3 bajadas" over the versions of one song; nothing for a single version or none on disk.
struct ConteoEnDisco
{
    int enDisco = 0;
    int total = 0;
    QString texto;
    QString ayuda;
};
std::optional<ConteoEnDisco> conteoEnDisco(const QList<Tema>& versiones, const Descargas& dl);
