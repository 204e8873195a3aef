#pragma once

#include "companion/navegador/modelocentro.h"
#include "companion/navegador/nodocompa.h"
#include "companion/navegador/vistas/delegadocentro.h"
#include "companion/navegador/vistas/modeloscentro.h"

#include <QPersistentModelIndex>
#include <QStringList>
#include <QTreeView>
#include <QWidget>

#include <optional>

class BotonTodoCola;
class FranjaCompat;
class Girando;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QTimer;

// The rows of the central list: songs with their versions under them, painted by DelegadoCentro.
// A click on a song selects it (Shift extends, Ctrl marks several) and gives the keyboard back to
// the list; a double click plays; a drag carries the song, with every marked song when it is one
// of them, or a version alone; the secondary click opens VirtualDJ's track menu.
class VistaCentro : public QTreeView
{
    Q_OBJECT
public:
    VistaCentro(const ModelosCentro& m, ModeloCentro& modelo, QWidget* parent = nullptr);

    DelegadoCentro& delegado() { return m_delegado; }
    // The line of `index` as it is painted, in viewport coordinates.
    QRect rectDe(const QModelIndex& index) const;
    DelegadoCentro::Zona zonaEn(const QPoint& punto) const;
    // Opens or closes a song's versions.
    void alternar(const QModelIndex& cancion);

Q_SIGNALS:
    // A click on a row: the search field is to give up the keyboard.
    void filaTocada();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    // A click on the row itself: selects, marks or chooses the version.
    void tocar(const QModelIndex& index, Qt::KeyboardModifiers modificadores);
    void arrastrar(const QModelIndex& index);
    void pulsar(const QModelIndex& index, DelegadoCentro::Zona zona);
    void actualizarGiro();

    const ModelosCentro& m_m;
    ModeloCentro& m_modelo;
    DelegadoCentro m_delegado;
    std::optional<QPoint> m_inicio;
    QPersistentModelIndex m_pulsada;
    DelegadoCentro::Zona m_zonaPulsada = DelegadoCentro::Zona::nada;
    QTimer* m_giro;
};

// The wide companion's middle pane: the song list of the chosen folder (or of everything when no
// folder is chosen), under a bar with the search field, the library filter, the count, "Todo a la
// cola" and pre-listening, and the column header; the compatibility strip heads the compatible
// tracks; a hint or a spinner stands in for an empty list; a line of usage hints closes it. It
// never loads the list for a folder or a search on its own (the layout does, on every change of
// either, from `qCambiada` and what it passes to `mostrar`); it reloads the shown folder when the
// library filter, the reference deck's track, the energy movement, the member's playlists or their
// likes change under it.
class ListaCentro : public QWidget
{
    Q_OBJECT
public:
    explicit ListaCentro(const ModelosCentro& m = ModelosCentro::delPrograma(), QWidget* parent = nullptr);
    ~ListaCentro() override;

    // The folder shown; nothing for the whole catalogue. Starts no load.
    void mostrar(const std::optional<NodoCompa>& nodo);
    const std::optional<NodoCompa>& nodo() const { return m_nodo; }
    // The search text: the layout owns it, the field shows and edits it.
    QString q() const;
    void setQ(const QString& q);

    // The name the list goes to VirtualDJ's queue under; nothing when it has none.
    std::optional<QString> nombrePlaylist() const;
    // "Todo a la cola": the house playlist's items on show, else the rows' tracks under the name.
    void todoALaCola();

    QLineEdit* buscador() const { return m_buscador; }
    VistaCentro* vista() const { return m_vista; }
    ModeloCentro& modelo() { return m_modelo; }
    QLabel* cuenta() const { return m_cuenta; }
    QLabel* vacio() const { return m_vacio; }
    BotonTodoCola* botonTodoCola() const { return m_todoCola; }
    // Whether "Todo a la cola" has its place in the bar now (it shows while VirtualDJ is connected).
    bool conTodoCola() const;
    FranjaCompat* franja() const { return m_franja; }
    QWidget* filtro() const { return m_filtro; }
    QAbstractButton* limpiar() const { return m_limpiar; }
    // How many reloads of its own the list started: for whoever checks the triggers.
    int recargas() const { return m_recargas; }

Q_SIGNALS:
    // The member typed: the layout loads the list for the folder and this text.
    void qCambiada(const QString& q);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ponerIndicacion();
    void recargar();
    void refrescar();
    void siCambiaReferencia();

    ModelosCentro m_m;
    std::optional<NodoCompa> m_nodo;
    // Another folder opened: its first rows show from the top, whatever the last one's scroll.
    bool m_alPrincipio = false;
    ModeloCentro m_modelo;
    VistaCentro* m_vista;
    QLineEdit* m_buscador;
    QAbstractButton* m_limpiar;
    QWidget* m_filtro;
    QButtonGroup* m_segmentos;
    QLabel* m_cuenta;
    Girando* m_buscandoMas;
    QWidget* m_todoColaCaja = nullptr;
    BotonTodoCola* m_todoCola = nullptr;
    QWidget* m_encabezado;
    FranjaCompat* m_franja;
    QLabel* m_vacio;
    Girando* m_cargando;
    // The likes last seen: their count and their keys.
    struct FirmaMeGusta
    {
        std::optional<qint64> cuantos;
        QStringList claves;
        friend bool operator==(const FirmaMeGusta&, const FirmaMeGusta&) = default;
    };
    FirmaMeGusta firmaMeGusta() const;
    FirmaMeGusta m_meGusta;
    // The reference signature the last reload of the compatible list asked for.
    QString m_firmaPedida;
    int m_recargas = 0;
};
