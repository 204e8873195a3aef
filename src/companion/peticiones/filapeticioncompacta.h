#pragma once

#include "requests/vistas/basefilapeticion.h"

#include <QColor>

class KaraokePeticiones;

// One request in the companion's requests pane: its kind, its song and artist on one line (in the
// pool colour while its track is the player's), who asked, votes, tip and whether its track is
// ready, its ATH tips waiting for the DJ, and its buttons: "+ Cola" and the handle when it has a
// track, queue or played, discard and the menu. Painted and hit-tested by the pane's lists; it
// keeps no state, every action goes through the requests model, karaoke mode or the track rows'
// shared widgets.
class FilaPeticionCompacta : public BaseFilaPeticion
{
public:
    enum class Zona { nada, fila, masCola, agarradera, agarraderaMP3, estado, descartar, mas, athSi, athNo };
    // The track status at the end of the detail line.
    enum class Estado { nada, lista, bajando, buscando };

    // `siguiente`: the first of the queue. `archivo`: what the list saw of a library track's file.
    FilaPeticionCompacta(const Peticion& p, bool siguiente, Peticiones* pet, std::function<void(const Peticion&)> buscar,
                         const ModelosFila& modelos = {}, std::optional<ArchivoVDJ> archivo = std::nullopt);

    bool siguiente() const { return m_siguiente; }
    // The title line: the title, and " – " and the artist when there is one; on one line.
    static QString textoTitulo(const Peticion& p);
    // The tip as shown: "💸" and the amount in the night's currency; empty without a tip.
    QString textoPropina() const;
    // "· N votos" from 2 votes up; empty below.
    QString textoVotos() const;
    Estado estadoPista() const;
    QString textoEstado() const;
    QColor acento() const;
    // Karaoke mode, when its part lends it and it is on.
    bool karaokeActivo() const;

    int alto(const QFont& base, int ancho) const;
    QList<Zona> botones() const;
    void pintar(QPainter& p, const QRect& rect, const QPalette& paleta, const QFont& base, Zona encima) const;
    Zona zona(const QRect& rect, const QPoint& punto, const QFont& base) const;
    QRectF rectDe(Zona zona, const QRect& rect, const QFont& base) const;
    QString ayuda(Zona zona) const;

    void accion(Zona zona, QWidget* vista = nullptr, const QRect& donde = {}) const;
    void llenarMenu(QMenu& menu) const;

private:
    struct Disposicion;
    Disposicion disponer(const QRect& rect, const QFont& base) const;
    QList<AvisoATH::Linea> lineasATH(const QRect& rect, const QFont& base) const override;
    KaraokePeticiones* karaoke() const;

    bool m_siguiente;
};
