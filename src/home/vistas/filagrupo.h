#pragma once

#include "home/grupotema.h"
#include "tracks/filatema.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QMenu;
class QPainter;
class QWidget;

// One song of a filter's list: the main track's line (disclosure arrow, cover, title with its on-disk
// marks, artist and version, "+N", tempo, source, heart and menu) and, while open, one line per
// version and per track the extra search found. It keeps no state: the list's model says whether
// it is open and what was found. Painted and hit-tested by the list's delegate.
class FilaGrupo
{
public:
    static constexpr int kAltoLinea = 52;
    static constexpr int kAltoVersion = 28;
    static constexpr int kAltoAviso = 30;

    // `mas` is the "+N" count: part of the row, with a tooltip of its own.
    enum class Zona { nada, fila, mas, flecha, meGusta, agarradera, menu, version, tocarVersion, meGustaVersion };
    struct Punto
    {
        Zona zona = Zona::nada;
        // The version line: versions first, then the found tracks.
        int version = -1;
    };

    FilaGrupo(const GrupoTema& g, const QList<Tema>& lista, const QString& medio, bool abierto,
              const std::optional<QList<Tema>>& extra, const ModelosFila& modelos);

    const GrupoTema& grupo() const { return m_g; }
    int alto() const;
    void pintar(QPainter& p, const QRect& rect, const FilaTema::Pintura& como) const;
    Punto zona(const QRect& rect, const QPoint& punto, const QFont& base) const;
    // The main line: the row itself or its count.
    static bool enLinea(Zona zona) { return zona == Zona::fila || zona == Zona::mas; }
    QRect rectDe(const Punto& punto, const QRect& rect, const QFont& base) const;
    QString ayuda(const Punto& punto) const;

    // The version line `k` and the list it plays within.
    std::optional<FilaTema> version(int k) const;
    FilaTema principal() const { return FilaTema(m_g.principal, m_lista, m_m); }
    void pulsarBoton(Zona zona, QWidget* vista, const QRect& donde) const;

    static QString textoMas(qsizetype n) { return QStringLiteral("+%1").arg(n); }
    static QString textoBuscando(const QString& medio);
    // A version's label: its version text, else "Video oficial" for a video, else its title.
    static QString etiquetaVersion(const Tema& v);

private:
    struct Disposicion;
    Disposicion disponer(const QRect& rect, const QFont& base) const;
    int lineasVersiones() const;
    // The version line `k` of the block, and where its heart stands when the likes lend one.
    QRectF lineaVersion(const QRectF& bloque, int k) const;
    std::optional<QRectF> corazonVersion(const QRectF& linea, const Tema& version) const;

    GrupoTema m_g;
    QList<Tema> m_lista;
    QString m_medio;
    bool m_abierto;
    std::optional<QList<Tema>> m_extra;
    ModelosFila m_m;
};
