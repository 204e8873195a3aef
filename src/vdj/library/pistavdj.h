#pragma once

#include "records/tema.h"
#include "vdj/library/energia.h"

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// One track of the DJ's VirtualDJ library as the local index holds it.
struct PistaVDJ
{
    QString ruta; // absolute path: the track's identity in the index
    QString titulo;
    QString artista;
    QString remix;
    QString genero;
    QString tono; // as VirtualDJ stores it; empty when it gives none
    double bpm = 0;
    double duracion = 0;
    bool video = false; // a video or a karaoke file
    bool karaoke = false;
    double agregada = 0; // VirtualDJ's first-seen time; orders lists by recency
    qint64 energia = 0;  // 1…10 when measured and the energy table is on; otherwise 0
    qint64 flag = 0;     // VirtualDJ's flag word; only meaningful while reading
    QString marcas;      // scratch text of the reader; always empty outside it

    // Lower-case extension of the file, without the dot.
    QString ext() const;
    Tema tema() const;
    DatoMezcla dato() const;

    friend bool operator==(const PistaVDJ&, const PistaVDJ&) = default;
};

size_t qHash(const PistaVDJ& p, size_t semilla = 0);

// Library lists: which tracks, and in which order. The raw values are stored in the settings.
enum class FiltroVDJ { todo, audio, video, karaoke };
enum class OrdenVDJ { artista, titulo, bpm, recientes, energia };

QString textoFiltro(FiltroVDJ f);
std::optional<FiltroVDJ> filtroDesdeTexto(const QString& texto);
QList<FiltroVDJ> todosLosFiltros();
QString textoOrden(OrdenVDJ o);
std::optional<OrdenVDJ> ordenDesdeTexto(const QString& texto);
QList<OrdenVDJ> todosLosOrdenes();

// One "database.xml" that feeds the index, with the folder its relative paths start from.
struct FuenteVDJ
{
    QString archivo;
    std::optional<QString> raiz; // absent for the two standard folders of the home folder

    // "Tu computadora", "Disco › Musica › DJ", …
    QString nombre() const;

    friend bool operator==(const FuenteVDJ&, const FuenteVDJ&) = default;
};

size_t qHash(const FuenteVDJ& f, size_t semilla = 0);

// What the index knows about one source.
struct EstadoFuenteVDJ
{
    QString archivo;
    QString nombre;
    qint64 pistas = 0;
    qint64 ms = 0;
    bool conectada = false;

    friend bool operator==(const EstadoFuenteVDJ&, const EstadoFuenteVDJ&) = default;
};

// The accent that marks the DJ's own library in every screen.
QColor colorMiVDJ();

Q_DECLARE_METATYPE(PistaVDJ)
Q_DECLARE_METATYPE(EstadoFuenteVDJ)
