#pragma once

#include "sets/vistas/modelossets.h"
#include "vdj/library/pistavdj.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QStyledItemDelegate>

#include <memory>
#include <optional>

class BarrasEnergia;
class PastillaKey;
class QMenu;

// The columns of the library browser, shared by its header and its rows: widths in pixels, the
// title taking what is left.
namespace columnasSigmix {
inline constexpr int hueco = 12;
inline constexpr int genero = 120;
inline constexpr int bpm = 44;
inline constexpr int key = 46;
inline constexpr int energia = 104;
inline constexpr int tiempo = 50;
} // namespace columnasSigmix

// A library track's menu, shared by the browser's rows and its detail panel: play, add to a set or
// to a new one, show the file, copy "Artist - Title".
struct MenuPistaSigmix
{
    static void llenar(QMenu& menu, const PistaVDJ& p, const QList<PistaVDJ>& lista, const ModelosSets& m,
                       QWidget* padre);
    // Plays the track in the program's own player with the whole list (never on a VirtualDJ deck).
    static void tocar(const PistaVDJ& p, const QList<PistaVDJ>& lista, const ModelosSets& m);
    // Appends the track to the set and says how it went.
    static void anadirA(const PistaVDJ& p, const QString& id, const QString& nombre, const ModelosSets& m);
    // The copied text: artist, " - " and the title as stored.
    static QString copiado(const PistaVDJ& p);
};

// The browser's tracks, one row each; the chosen track and whether the genre column shows.
class ModeloPistasSigmix : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;

    const QList<PistaVDJ>& pistas() const { return m_pistas; }
    // A list of the same paths in the same order updates the rows in place (the scroll and the
    // pointer's row stay); any other list resets.
    void poner(QList<PistaVDJ> pistas);
    const PistaVDJ& pista(int fila) const { return m_pistas.at(fila); }
    const QString& elegida() const { return m_elegida; }
    void setElegida(const QString& ruta);
    bool conGenero() const { return m_conGenero; }

private:
    QList<PistaVDJ> m_pistas;
    QString m_elegida;
    bool m_conGenero = false;
};

// Paints one library row: the player's mark, title, artist and film mark, genre, tempo, key, energy
// bars and length, on the chosen or hovered background.
class FilaPistaSigmix : public QStyledItemDelegate
{
    Q_OBJECT
public:
    FilaPistaSigmix(const ModelosSets& m, QObject* parent = nullptr);
    ~FilaPistaSigmix() override;

    static int alto();
    // The tempo rounded half away from zero; empty without one.
    static QString textoBpm(double bpm);
    // The row's player mark: "speaker.wave.2.fill", "pause.fill", or nothing for a track not loaded.
    static const char* marca(const PistaVDJ& p, const ModelosSets& m);

    void setEncima(const QPersistentModelIndex& indice) { m_encima = indice; }

    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;

private:
    ModelosSets m_m;
    QPersistentModelIndex m_encima;
    std::unique_ptr<BarrasEnergia> m_barras;
    std::unique_ptr<PastillaKey> m_key;
};

// The list of the browser: a click chooses a row, a double click plays it, a drag carries it out,
// a secondary click opens its menu.
class ListaPistasSigmix : public QListView
{
    Q_OBJECT
public:
    ListaPistasSigmix(const ModelosSets& m, QWidget* parent = nullptr);

    ModeloPistasSigmix* modelo() const { return m_modelo; }
    FilaPistaSigmix* fila() const { return m_fila; }

    // What the gestures do, by row.
    void elegir(int fila);
    void tocar(int fila) const;
    void llenarMenu(QMenu& menu, int fila);

Q_SIGNALS:
    void elegida(const PistaVDJ& p);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    void ponerEncima(const QModelIndex& indice);

    ModelosSets m_m;
    ModeloPistasSigmix* m_modelo;
    FilaPistaSigmix* m_fila;
    std::optional<QPoint> m_inicio;
    QPersistentModelIndex m_pulsada;
    QPersistentModelIndex m_encima;
    bool m_doble = false;
};
