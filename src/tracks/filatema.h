#pragma once

#include "records/tema.h"
#include "tracks/piezasfila.h"
#include "tracks/vecinosfila.h"

#include <QFont>
#include <QList>
#include <QPalette>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class Descargas;
class EstadoVecinos;
class PreEscucha;
class QMenu;
class QPainter;
class QWidget;
class Red;
class Reproductor;
class Seleccion;

// The models a track row follows: the main player, the downloads, the selection, pre-listening, the
// network, companion mode (the pre-listen button) and what later parts lend the rows. Lists take the
// program's own unless given (tests give their own); a null one is left out.
struct ModelosFila
{
    Reproductor* rep = nullptr;
    Descargas* dl = nullptr;
    Seleccion* sel = nullptr;
    PreEscucha* pre = nullptr;
    Red* red = nullptr;
    EstadoVecinos* estado = nullptr;
    VecinosFila* vecinos = nullptr;

    static ModelosFila delPrograma();

    bool compa() const;
    // What the neighbour `cual` lends; nullptr without neighbours or while its part is not built.
    template <class I>
    I* de(Vecino<I> VecinosFila::*cual) const
    {
        return vecinos ? (vecinos->*cual).get() : nullptr;
    }
};

// What a list last saw of a library track's file: whether the file is there and whether its disk
// is plugged in. A list asks the disk off the window thread and its rows paint from the answer,
// so a slow or vanished network share never holds up painting.
struct ArchivoVDJ
{
    bool existe = true;
    bool montado = true;

    // Asks the disk and the table of mounts now: for a worker thread.
    static ArchivoVDJ mirar(const QString& ruta);

    friend bool operator==(const ArchivoVDJ&, const ArchivoVDJ&) = default;
};

// The standard track row: cover, title with its on-disk mark, artist, tags, key, tempo and length,
// and the row's buttons. It is painted and hit-tested by the track list's delegate; it keeps no
// state, everything comes from the track and the models it is given.
class FilaTema : public FilaConZonas<FilaTema>
{
public:
    // The parts of a row a press can land on.
    enum class Zona { nada, fila, pre, meGusta, cola, agarradera, agarraderaMP3, menu };

    // `archivo`: what the list knows of a library track's file; without it the row asks the disk.
    FilaTema(const Tema& tema, const QList<Tema>& lista, const ModelosFila& modelos = ModelosFila::delPrograma(),
             std::optional<ArchivoVDJ> archivo = std::nullopt);

    const Tema& tema() const { return m_tema; }
    const QList<Tema>& lista() const { return m_lista; }

    // Height of every row, for the list's uniform rows.
    static int alto(const QFont& base);

    using Pintura = PinturaFila<Zona>;
    void pintar(QPainter& p, const QRect& rect, const Pintura& como) const;

    QString ayuda(Zona zona) const;

    // The artist line: artist and version, those not empty, joined by " · ".
    static QString textoArtista(const Tema& tema);
    // Key, tempo and length, those that apply, in order.
    static QStringList datos(const Tema& tema);
    // The tag line after the source badges, in order.
    struct Marca
    {
        enum class Tipo { tipo, desconectado, genero };
        Tipo tipo;
        QString texto;
    };
    static QList<Marca> marcas(const Tema& tema);
    // The same, with whether a library track's disk is plugged in already known.
    static QList<Marca> marcas(const Tema& tema, bool montado);

    // Whether the row needs its spinners turning (pre-listening loading, an MP3 being extracted).
    bool gira() const;

    // --- Actions ------------------------------------------------------------------------------
    void seleccionar() const;
    void tocar() const;
    void preEscuchar() const;
    // The handle's click without a file: downloads the track (or its MP3).
    void bajarDesdeAgarradera(bool mp3) const;
    // The file the handle drags now, when there is one.
    std::optional<QString> archivoAgarradera(bool mp3) const;
    // A click on a button a later part lends (heart, queue, menu); `donde` as BotonFila::pulsar.
    void pulsarBoton(Zona zona, QWidget* vista, const QRect& donde) const;
    // The context menu, built from the state at this moment.
    void llenarMenu(QMenu& menu) const;
    // Puts "Artista - Título" on the clipboard as plain text.
    void copiar() const;

private:
    // Hit-tests the buttons and handles where disponer() lays them out; the whole row takes a
    // press elsewhere, the gaps between its items too.
    friend FilaConZonas<FilaTema>;
    struct Disposicion;
    Disposicion disponer(const QRect& rect, const QFont& base) const;
    ZonasFila<Zona> zonas(const QRect& rect, const QFont& base) const;
    bool esActual() const;
    bool esSeleccionada() const;
    bool preActivo() const;
    bool conAgarraderaMP3() const;
    bool montado() const;
    BotonFila* boton(Zona zona) const;

    Tema m_tema;
    QList<Tema> m_lista;
    ModelosFila m_m;
    std::optional<ArchivoVDJ> m_archivo;
};
