#pragma once

#include "requests/peticion.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class Peticiones;
class QFont;
class QMenu;
class QPainter;
class QPalette;
class QPoint;
class QRect;

// One request of the public as the requests screen lists it: its place in the queue, the kind's
// placeholder, the kind tag, round and tip, the title, artist, who asked and when, the note, and the
// buttons of its state. Painted and hit-tested by the requests list's delegate; it keeps no state, and
// every action goes through the requests model.
class FilaPeticion
{
public:
    enum class Zona { nada, fila, subir, bajar, tocar, buscar, aLaCola, tocada, descartar, devolver };

    FilaPeticion(const Peticion& p, std::optional<int> posicion, bool esPrimera, bool esUltima, Peticiones* pet,
                 std::function<void(const Peticion&)> buscar);

    const Peticion& peticion() const { return m_p; }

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

    void seleccionar() const {}
    // A double click: plays the request's track, or finds one when it has none.
    void tocar() const;
    void accion(Zona zona) const;
    void llenarMenu(QMenu& menu) const;

private:
    struct Disposicion;
    Disposicion disponer(const QRect& rect, const QFont& base) const;
    QString titulo(Zona zona) const;

    Peticion m_p;
    std::optional<int> m_posicion;
    bool m_esPrimera;
    bool m_esUltima;
    Peticiones* m_pet;
    std::function<void(const Peticion&)> m_buscar;
};
