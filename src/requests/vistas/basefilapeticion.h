#pragma once

#include "requests/peticion.h"
#include "requests/vistas/avisoath.h"
#include "tracks/filatema.h"

#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class BotonFila;
class QColor;
class QFont;
class Peticiones;
class QMenu;
class QMimeData;
class QPainter;
class QPixmap;
class QPoint;
class QRect;
class QWidget;

// What a request row is and does, whatever it draws: the request and its track, the requests model
// its actions go to, the search of an embedder for a request without a track, and the track rows'
// shared widgets ("+ Cola", the handle, pre-listening). The requests screen's row and the
// companion's compact one differ only in what they draw and which buttons they show.
class BaseFilaPeticion
{
public:
    virtual ~BaseFilaPeticion() = default;
    BaseFilaPeticion(const BaseFilaPeticion&) = default;
    BaseFilaPeticion& operator=(const BaseFilaPeticion&) = default;

    const Peticion& peticion() const { return m_p; }
    // The request's track, when it has one.
    const std::optional<Tema>& tema() const { return m_tema; }
    // Its track is the player's.
    bool sonando() const;

    void seleccionar() const {}
    // A double click: plays the request's track, or searches for one when it has none.
    void tocar() const;
    // The pending ATH tip whose line `punto` is on in the row painted in `rect`; -1 when none.
    int athEn(const QRect& rect, const QPoint& punto, const QFont& base) const;
    // The confirm (`si`) or reject button of the tip `i`.
    QRectF rectATH(int i, bool si, const QRect& rect, const QFont& base) const;
    // Confirms (`ok`) or rejects the request's pending ATH tip `i`.
    void verificarATH(int i, bool ok) const;
    // The file the handle drags now, when there is one.
    std::optional<QString> archivoAgarradera(bool mp3) const;
    // What dragging the row carries, and the picture under the pointer (none without a track).
    QMimeData* datosArrastre() const;
    QPixmap imagenArrastre(qreal escala) const;

protected:
    BaseFilaPeticion(const Peticion& p, Peticiones* pet, std::function<void(const Peticion&)> buscar,
                     const ModelosFila& modelos, std::optional<ArchivoVDJ> archivo);

    // The track row's own behaviour for this track (pre-listening, the handle).
    FilaTema filaTema() const;
    BotonFila* botonMasCola() const;
    // The request moved to `estado` ("en_cola", "tocada", "descartada", "nueva").
    void marcar(const char* estado) const;
    // A click on a part every request row has ("+ Cola", the handle); false for the row's own parts.
    template <typename Zona>
    bool accionComun(Zona zona, QWidget* vista, const QRect& donde) const
    {
        if (zona == Zona::masCola)
            pulsarMasCola(vista, donde);
        else if (zona == Zona::agarradera || zona == Zona::agarraderaMP3)
            pulsarAgarradera(zona == Zona::agarraderaMP3);
        else
            return false;
        return true;
    }
    // "+ Cola" pressed, beside `donde` on the screen of `vista`.
    void pulsarMasCola(QWidget* vista, const QRect& donde) const;
    // A click on the handle: the download it starts or asks for.
    void pulsarAgarradera(bool mp3) const;
    // The help of the parts every request row has: the handle and its tips' buttons; empty for others.
    template <typename Zona>
    QString ayudaComun(Zona zona) const
    {
        if (zona == Zona::agarradera || zona == Zona::agarraderaMP3)
            return ayudaAgarradera(zona == Zona::agarraderaMP3);
        if (zona == Zona::athSi)
            return AvisoATH::ayudaSi();
        if (zona == Zona::athNo)
            return AvisoATH::ayudaNo();
        return {};
    }
    QString ayudaAgarradera(bool mp3) const;
    void pintarAgarradera(QPainter& p, const QRectF& caja, bool mp3, qreal escala) const;
    // The menu's items after "Tocar": the VirtualDJ queue's, and the search under `buscar`.
    void anadirMasColaYBuscar(QMenu& menu, const QString& buscar) const;

    // Where the row painted in `rect` draws its ATH tips' lines.
    virtual QList<AvisoATH::Linea> lineasATH(const QRect& rect, const QFont& base) const = 0;

    // Where a row's parts stand, found the same way in every row: its buttons first, then its ATH
    // tips' buttons (`athSi`, `athNo`); else `fila`.
    template <typename Zona>
    static std::optional<Zona> zonaEn(const QList<QPair<Zona, QRectF>>& botones, const QList<AvisoATH::Linea>& ath,
                                      const QPointF& punto)
    {
        for (const auto& [z, caja] : botones)
            if (caja.contains(punto))
                return z;
        for (const AvisoATH::Linea& l : ath) {
            if (l.si.contains(punto))
                return Zona::athSi;
            if (l.no.contains(punto))
                return Zona::athNo;
        }
        return std::nullopt;
    }
    // The button `zona` stands on, or the first tip's confirm or reject button; nothing elsewhere.
    template <typename Zona>
    static std::optional<QRectF> rectEn(const QList<QPair<Zona, QRectF>>& botones, const QList<AvisoATH::Linea>& ath,
                                        Zona zona)
    {
        for (const auto& [z, caja] : botones)
            if (z == zona)
                return caja;
        if ((zona == Zona::athSi || zona == Zona::athNo) && !ath.isEmpty())
            return zona == Zona::athSi ? ath.first().si : ath.first().no;
        return std::nullopt;
    }
    // Outside text on one line: its line breaks folded.
    static QString unaLinea(const QString& t);
    static qreal escalaDe(const QPainter& p);
    // A symbol of `puntos` centred in `caja`.
    static void simbolo(QPainter& p, const QRectF& caja, const char* nombre, qreal puntos, const QColor& color);

    Peticion m_p;
    std::optional<Tema> m_tema;
    Peticiones* m_pet;
    std::function<void(const Peticion&)> m_buscar;
    ModelosFila m_m;
    std::optional<ArchivoVDJ> m_archivo;
};
