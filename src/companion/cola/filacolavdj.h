#pragma once

#include "records/tema.h"
#include "tracks/filatema.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <optional>

class ArrastreCompa;
class ColaVDJ;
class PuenteVDJ;

// The models a queue row acts on and follows; the panel passes the program's own, tests their own.
// A null pre-listening player leaves pre-listening out.
struct ModelosCola
{
    PuenteVDJ* p = nullptr;
    ColaVDJ* c = nullptr;
    Descargas* dl = nullptr;
    PreEscucha* pre = nullptr;
    ArrastreCompa* arrastre = nullptr;

    static ModelosCola delPrograma();
};

// One queued track of the VirtualDJ queue: grip, title, artist and where its file stands, the
// pre-listen button and the load, Mix now and remove buttons, and the context menu. It is painted and
// hit-tested by the queue list's delegate and keeps no state: everything comes from the track and the
// models.
class FilaColaVDJ : public FilaConZonas<FilaColaVDJ>
{
public:
    enum class Zona { nada, fila, pre, cargar, mixNow, quitar };

    // `archivo`: what the list saw of a library track's file; without it the row asks the disk.
    FilaColaVDJ(const Tema& tema, const ModelosCola& m, std::optional<ArchivoVDJ> archivo = std::nullopt);

    const Tema& tema() const { return m_tema; }

    static constexpr int kAlto = 40;

    // Where the track's file stands, as the row writes it.
    struct Estado
    {
        enum class Tipo { fallo, bajando, sinBajar, lista };
        Tipo tipo = Tipo::sinBajar;
        QString texto;
        QColor color;
        bool negrita = false;
    };
    Estado estado(const QPalette& paleta) const;

    using Pintura = PinturaFila<Zona>;
    void pintar(QPainter& p, const QRect& rect, const Pintura& como) const;

    QString ayuda(Zona zona) const;
    // Whether the Mix now button takes a press now.
    bool mixNowActivo() const;

    // The row's actions.
    void seleccionar() const {}
    void tocar() const {}
    void preEscuchar() const;
    void cargar(int deck) const;
    void mixNow() const;
    void quitar() const;
    void alAutomix() const;
    // The context menu's entries, built from the models' state now.
    void llenarMenu(QMenu& menu) const;

private:
    friend FilaConZonas<FilaColaVDJ>;
    struct Disposicion;
    Disposicion disponer(const QRect& rect, const QFont& base) const;
    ZonasFila<Zona> zonas(const QRect& rect, const QFont& base) const;
    bool enDisco() const;
    bool preActivo() const;

    Tema m_tema;
    ModelosCola m_m;
    std::optional<ArchivoVDJ> m_archivo;
};
