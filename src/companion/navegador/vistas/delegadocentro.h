#pragma once

#include "records/tema.h"

#include <QRect>
#include <QStyledItemDelegate>

#include <optional>

struct FilaDato;
struct ModelosCentro;

// Paints the central list's song and version rows in the columns of its header: play, pre-listen,
// like, title area, artist, tempo, key, length, source and actions. Version rows are indented 30
// points so that their title area and every later column line up with the song's. With the list's
// models it also paints what they say now: marks, the suggestion, the pool title of a track on a
// deck, the download under way, the row's buttons and the offline dimming.
class DelegadoCentro : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The cells of one line, from the leading edge.
    struct Columnas
    {
        QRect play, pre, gusta, titulo, artista, bpm, key, tiempo, origen, acciones;
    };
    // The parts of a line a press can land on.
    enum class Zona { nada, fila, play, pre, gusta, versiones, cola, agarradera, menu };

    static constexpr int kAltoCancion = 32;
    static constexpr int kAltoVersion = 28;
    static constexpr int kSangriaVersion = 30;

    // The secondary text colour of the browser's columns.
    static QColor secundario(const QPalette& paleta);
    // The cells of a line `fila`; a version line has no like cell.
    static Columnas columnas(const QRect& fila, bool version);

    explicit DelegadoCentro(QObject* parent = nullptr);
    DelegadoCentro(const ModelosCentro& m, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;

    // Where a press at `punto` lands in the line `index` laid out in `rect`, and where that part is.
    Zona zona(const QModelIndex& index, const QRect& rect, const QPoint& punto, const QFont& base) const;
    QRect rectDe(const QModelIndex& index, const QRect& rect, Zona zona, const QFont& base) const;
    // The hover help of a part; `abierta`: the song's versions are showing.
    QString ayuda(const QModelIndex& index, Zona zona, bool abierta) const;
    // The track a line acts on: a version line's own, a song line's main track.
    static std::optional<Tema> temaDe(const QModelIndex& index);
    // A track is on a deck when its file on disk is, exactly, the path one of VirtualDJ's decks holds.
    bool enDeck(const std::optional<Tema>& t) const;

    // The spinners' turn, 0…1.
    qreal giro = 0;

private:
    struct Acciones;
    Acciones acciones(const std::optional<Tema>& t, const QRect& celda, bool version) const;
    QRect rectVersiones(const FilaDato& f, const QRect& titulo, const QFont& base) const;

    const ModelosCentro* m_m = nullptr;
};
