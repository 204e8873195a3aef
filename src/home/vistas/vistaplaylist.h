#pragma once

#include "records/playlistvireluna.h"

#include <QWidget>

#include <functional>

class Cola;
class Portadas;
class QListView;
class QPushButton;
class Reproductor;

// The screen of one house playlist: its mosaic, kind line, title, subtitle and size, the four actions
// (in order, shuffled, download everything, everything to VirtualDJ's queue) and one row per item,
// which follows the queue's resolution. It only shows the queue's state and calls the queue.
class VistaPlaylist : public QWidget
{
    Q_OBJECT
public:
    // An item's line, and each line of its versions below it while open.
    static constexpr int kAltoFila = 52;
    static constexpr int kAltoVersion = 28;

    VistaPlaylist(const PlaylistVireluna& pl, std::function<void()> volver, QWidget* parent = nullptr);
    VistaPlaylist(const PlaylistVireluna& pl, std::function<void()> volver, Cola& cola, Portadas& por,
                  Reproductor& rep, QWidget* parent = nullptr);

    const PlaylistVireluna& playlist() const { return m_pl; }
    // "LO NUEVO · APPLE MUSIC · 5 DE MARZO" (empty parts left out) or "PLAYLIST DE VIRELUNA".
    static QString lineaTipo(const PlaylistVireluna& pl);
    // "30 temas · suena la Fonarium · …".
    static QString lineaTamano(const PlaylistVireluna& pl);
    QListView* lista() const { return m_lista; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    PlaylistVireluna m_pl;
    std::function<void()> m_volver;
    Cola& m_cola;
    Portadas& m_por;
    Reproductor& m_rep;
    QListView* m_lista;
    class QAbstractListModel* m_modelo = nullptr;
};
