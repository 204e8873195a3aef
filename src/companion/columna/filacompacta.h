#pragma once

#include "player/vistas/haciavdj.h"
#include "records/tema.h"
#include "tracks/filatema.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <optional>

class ArrastreCompa;

// The models a compact row follows and acts on: the track rows' own, where a play request goes (the
// bridge and its deck queue) and the console's drag. The column passes the program's own.
struct ModelosCompacta
{
    ModelosFila fila;
    HaciaVDJ::Modelos hacia;
    ArrastreCompa* arrastre = nullptr;

    static ModelosCompacta delPrograma();
};

// One row of the companion column's list: cover, title with its on-disk mark, artist and version,
// the origin, type, tempo and length line, and the pre-listen, VirtualDJ queue and drag handle
// buttons (a video's MP4 and MP3 pair). Dense enough to read at a glance beside VirtualDJ. Painted
// and hit-tested by the list's delegate; it keeps no state, everything comes from the track and the
// models.
class FilaCompacta : public FilaConZonas<FilaCompacta>
{
public:
    enum class Zona { nada, fila, pre, cola, agarradera, agarraderaMP3 };

    FilaCompacta(const Tema& tema, const QList<Tema>& lista, const ModelosCompacta& m,
                 std::optional<ArchivoVDJ> archivo = std::nullopt);

    const Tema& tema() const { return m_tema; }
    const QList<Tema>& lista() const { return m_lista; }

    static int alto(const QFont& base);

    // What the row shows, derived from the models now.
    struct Aspecto
    {
        // The player holds this track, playing or paused: the title in the pool colour.
        bool tocando = false;
        // The chosen track: the tinted background.
        bool elegida = false;
        QString artista;
        // "Audio" or "Video", for pool tracks only.
        std::optional<QString> tipo;
        // Tempo and length as written; empty when unknown.
        QString bpm;
        QString duracion;
        // Longer than what VirtualDJ loads without asking: the length in orange.
        bool larga = false;
        // Dimmed while offline unless a file plays it.
        qreal opacidad = 1;
    };
    Aspecto aspecto() const;

    using Pintura = PinturaFila<Zona>;
    void pintar(QPainter& p, const QRect& rect, const Pintura& como) const;

    QString ayuda(Zona zona) const;

    // --- Actions ------------------------------------------------------------------------------
    void seleccionar() const;
    // VirtualDJ's free deck while the bridge answers, else the program's player within the list.
    void tocar() const;
    void preEscuchar() const;
    void alCola(QWidget* vista, const QRect& donde) const;
    // A handle's click without a file: downloads the track (or its MP3), as a track row's handle does.
    void bajarDesdeAgarradera(bool mp3) const;
    // The file the handle drags now, when there is one.
    std::optional<QString> archivoAgarradera(bool mp3) const;
    void llenarMenu(QMenu& menu) const;

private:
    // The gaps between the parts are the row's too.
    friend FilaConZonas<FilaCompacta>;
    struct Disposicion;
    Disposicion disponer(const QRect& rect, const QFont& base) const;
    ZonasFila<Zona> zonas(const QRect& rect, const QFont& base) const;
    bool preActivo() const;
    BotonFila* botonCola() const;
    // The standard row of the same track, whose handles behave as these do.
    FilaTema comoFila() const;

    Tema m_tema;
    QList<Tema> m_lista;
    ModelosCompacta m_m;
    std::optional<ArchivoVDJ> m_archivo;
};
