#pragma once

#include "requests/peticion.h"
#include "tracks/filatema.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class Peticiones;
class QFont;
class QMenu;
class QMimeData;
class QPainter;
class QPalette;
class QPixmap;
class QPoint;
class QRect;
class QWidget;

// One request of the public as the requests screen lists it: its place in the queue, its cover (or
// the kind's placeholder) with the votes and playing badges, the kind tag, round, tip and the marks
// of its track, the title, artist, who asked and when, the note, its ATH tips waiting for the DJ,
// and the buttons of its state. Painted and hit-tested by the requests list's delegate; it keeps no
// state, and every action goes through the requests model or the track rows' shared widgets.
class FilaPeticion
{
public:
    enum class Zona {
        nada,
        fila,
        pre,
        subir,
        bajar,
        tocar,
        masCola,
        agarradera,
        agarraderaMP3,
        buscar,
        aLaCola,
        tocada,
        descartar,
        devolver,
        athSi,
        athNo,
    };
    // What the first line shows after the kind tag, each under its own condition.
    enum class Marca { turno, propina, escritaAMano, buscaClean, enTuVirtualDJ, bajada, pre, busqueda };

    // `modelos`: the player (the playing badge), the downloads (marks, handle, drag), pre-listening
    // and the rows' neighbours ("+ Cola" and the VirtualDJ menu items); a null one is left out.
    // `archivo`: what the list saw of a library track's file; without it the row asks the disk.
    FilaPeticion(const Peticion& p, std::optional<int> posicion, bool esPrimera, bool esUltima, Peticiones* pet,
                 std::function<void(const Peticion&)> buscar, const ModelosFila& modelos = {},
                 std::optional<ArchivoVDJ> archivo = std::nullopt);

    const Peticion& peticion() const { return m_p; }
    // The request's track, when it has one.
    const std::optional<Tema>& tema() const { return m_tema; }
    // Its track is the player's.
    bool sonando() const;
    // What the cover block draws: nothing for the kind's placeholder, else the cover of this track
    // (without a track, one made of the request's cover address).
    std::optional<Tema> temaPortada() const;
    QList<Marca> marcas() const;
    // The karaoke track search's state for a pending karaoke request without a track; empty when
    // there is nothing to say.
    QString textoBusqueda() const;

    // The row's height for this width: its text decides it, never less than the cover.
    int alto(const QFont& base, int ancho) const;
    // The buttons the row shows, left to right.
    QList<Zona> botones() const;
    // Whether a button takes a press (the arrows at the ends of the queue do not).
    bool activo(Zona zona) const;
    // What the copy item puts on the clipboard.
    static QString textoCopia(const Peticion& p);

    void pintar(QPainter& p, const QRect& rect, const QPalette& paleta, const QFont& base, Zona encima) const;
    Zona zona(const QRect& rect, const QPoint& punto, const QFont& base) const;
    QRectF rectDe(Zona zona, const QRect& rect, const QFont& base) const;
    QString ayuda(Zona zona) const;
    // Where the first line's item stands; empty when it does not show (or has no room).
    QRectF rectDe(Marca marca, const QRect& rect, const QFont& base) const;
    // The help of the first line's item under `punto` (the tip, the clean warning); empty elsewhere.
    QString ayudaEn(const QRect& rect, const QPoint& punto, const QFont& base) const;

    // The pending ATH tip whose line `punto` is on; -1 when none.
    int athEn(const QRect& rect, const QPoint& punto, const QFont& base) const;
    // The confirm (`si`) or reject button of the tip `i`.
    QRectF rectATH(int i, bool si, const QRect& rect, const QFont& base) const;
    void verificarATH(int i, bool ok) const;

    void seleccionar() const {}
    // A double click: plays the request's track, or finds one when it has none.
    void tocar() const;
    // A click on a button; `vista` and `donde` (the button on the screen) for what opens beside it.
    void accion(Zona zona, QWidget* vista = nullptr, const QRect& donde = {}) const;
    void llenarMenu(QMenu& menu) const;
    // The file the handle drags now, when there is one.
    std::optional<QString> archivoAgarradera(bool mp3) const;
    // What dragging the row carries, and the picture under the pointer (none without a track).
    QMimeData* datosArrastre() const;
    QPixmap imagenArrastre(qreal escala) const;

private:
    struct Disposicion;
    Disposicion disponer(const QRect& rect, const QFont& base) const;
    QString titulo(Zona zona) const;
    // The track row's own behaviour for this track (pre-listening, the handle).
    FilaTema filaTema() const;
    BotonFila* botonMasCola() const;

    Peticion m_p;
    std::optional<Tema> m_tema;
    std::optional<int> m_posicion;
    bool m_esPrimera;
    bool m_esUltima;
    Peticiones* m_pet;
    std::function<void(const Peticion&)> m_buscar;
    ModelosFila m_m;
    std::optional<ArchivoVDJ> m_archivo;
};
