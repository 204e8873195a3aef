#pragma once

#include "requests/vistas/basefilapeticion.h"

// One request of the public as the requests screen lists it: its place in the queue, its cover (or
// the kind's placeholder) with the votes and playing badges, the kind tag, round, tip and the marks
// of its track, the title, artist, who asked and when, the note, its ATH tips waiting for the DJ,
// and the buttons of its state. Painted and hit-tested by the requests list's delegate; it keeps no
// state, and every action goes through the requests model or the track rows' shared widgets.
class FilaPeticion : public BaseFilaPeticion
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


    // A click on a button; `vista` and `donde` (the button on the screen) for what opens beside it.
    void accion(Zona zona, QWidget* vista = nullptr, const QRect& donde = {}) const;
    void llenarMenu(QMenu& menu) const;

private:
    struct Disposicion;
    Disposicion disponer(const QRect& rect, const QFont& base) const;
    QList<AvisoATH::Linea> lineasATH(const QRect& rect, const QFont& base) const override;
    QString titulo(Zona zona) const;
    // The state a button moves the request to; null for the buttons that do something else.
    static const char* estadoDe(Zona zona);

    std::optional<int> m_posicion;
    bool m_esPrimera;
    bool m_esUltima;
};
