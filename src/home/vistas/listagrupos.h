#pragma once

#include "home/vistas/filagrupo.h"

#include <QListView>
#include <QPersistentModelIndex>

#include <functional>
#include <optional>

class ModeloGrupos;
class QTimer;

// The songs of a filter as one list, as tall as its rows (the screen scrolls as a whole): a click
// on the arrow opens a song, a click selects, a double click plays the song within the list shown
// and a version within its own list; the context menu is the track menu of what was clicked.
class ListaGrupos : public QListView
{
    Q_OBJECT
public:
    ListaGrupos(ModeloGrupos& modelo, const ModelosFila& modelos, QWidget* parent = nullptr);

    // The medium the extra searches and their texts follow.
    void setMedio(const QString& medio);
    const QString& medio() const { return m_medio; }
    FilaGrupo fila(int i) const;
    QRect rectDeFila(int i) const;
    int altoTotal() const;

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;

private:
    void ajustar();
    std::optional<std::pair<int, FilaGrupo::Punto>> en(const QPoint& pos) const;

    ModeloGrupos& m_modelo;
    ModelosFila m_m;
    QList<Tema> m_principales;
    QString m_medio = QStringLiteral("audio");
    std::optional<QPoint> m_inicio;
    QPersistentModelIndex m_pulsada;
    FilaGrupo::Punto m_puntoPulsado;
    QTimer* m_giro;
    qreal m_fase = 0;
};
