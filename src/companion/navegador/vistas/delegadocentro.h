#pragma once

#include <QRect>
#include <QStyledItemDelegate>

// Paints the central list's song and version rows in the columns of its header: play, pre-listen,
// like, title area, artist, tempo, key, length, source and actions. Version rows are indented 30
// points so that their title area and every later column line up with the song's.
class DelegadoCentro : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The cells of one line, from the leading edge.
    struct Columnas
    {
        QRect play, pre, gusta, titulo, artista, bpm, key, tiempo, origen, acciones;
    };
    static constexpr int kAltoCancion = 32;
    static constexpr int kAltoVersion = 26;
    static constexpr int kSangriaVersion = 30;

    // The secondary text colour of the browser's columns.
    static QColor secundario(const QPalette& paleta);
    // The cells of a line `fila`; a version line has no like cell.
    static Columnas columnas(const QRect& fila, bool version);

    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
};
