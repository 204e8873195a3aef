#pragma once

#include "records/playlistvireluna.h"
#include "tracks/filatema.h"

#include <QWidget>

#include <functional>
#include <optional>

class Cola;
class Portadas;
class QListView;
class QPalette;
class QPixmap;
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
    // `fila`: what the rows' marks, handles, buttons and menus follow; the program's own where left null.
    VistaPlaylist(const PlaylistVireluna& pl, std::function<void()> volver, Cola& cola, Portadas& por,
                  Reproductor& rep, const ModelosFila& fila = {}, QWidget* parent = nullptr);

    // The parts of an item's line and of its version lines that a press can land on.
    // A video has two handles: its file ("MP4") and its audio as MP3.
    enum class Zona { nada, flecha, linea, meGusta, agarradera, agarraderaMP3, menu, version, tocarVersion,
                      meGustaVersion, agarraderaVersion, agarraderaMP3Version, menuVersion };
    struct Punto
    {
        Zona zona = Zona::nada;
        // The version line, from 0; -1 on the item's line.
        int version = -1;
    };
    // Where a point of the list's viewport lands, and the rectangle of a part of row `i`.
    std::pair<int, Punto> en(const QPoint& punto) const;
    QRect rectDe(int i, const Punto& punto) const;

    const PlaylistVireluna& playlist() const { return m_pl; }
    // "LO NUEVO · APPLE MUSIC · 5 DE MARZO" (empty parts left out) or "PLAYLIST DE VIRELUNA".
    static QString lineaTipo(const PlaylistVireluna& pl);
    // "30 temas · suena la Fonarium · …".
    static QString lineaTamano(const PlaylistVireluna& pl);
    QListView* lista() const { return m_lista; }
    // What an item not resolved yet shows under the pointer while dragged: its title, inset 6 points.
    static QPixmap imagenTitulo(const QString& titulo, const QFont& base, const QPalette& paleta, qreal escala);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    // The header's picture beside its lines where both fit, above them on a narrow window.
    void apilarCabecera();

    // The track a point stands for: the item's once resolved, or one of its versions.
    std::optional<Tema> temaEn(int i, const Punto& punto) const;
    void soltar(int i, const Punto& punto, bool doble);
    void arrastrar(int i, const Punto& punto);
    void menu(int i, const Punto& punto, const QPoint& global);

    PlaylistVireluna m_pl;
    std::function<void()> m_volver;
    Cola& m_cola;
    Portadas& m_por;
    Reproductor& m_rep;
    ModelosFila m_m;
    QListView* m_lista;
    class QBoxLayout* m_cabecera = nullptr;
    class QWidget* m_mosaico = nullptr;
    class QLayout* m_lineas = nullptr;
    std::optional<QPoint> m_inicio;
    int m_pulsada = -1;
    Punto m_puntoPulsado;
    class QAbstractListModel* m_modelo = nullptr;
};
