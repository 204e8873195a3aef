#pragma once

#include "playlists/misplaylists.h"
#include "playlists/vistas/modelosplaylists.h"
#include "tracks/listafilas.h"
#include "tracks/listatemas.h"

#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <optional>

class BotonTodoCola;
class QCheckBox;
class QLabel;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

// One track of one of the member's playlists: position, cover, title with its on-disk mark, artist
// line, source badge, tempo, where the track stands on this computer, the heart (the pre-listen
// button in companion mode), the file's handle and the "…" menu. Painted and hit-tested by the
// list's delegate from the state the list keeps; it keeps none and never looks at the disk.
class FilaMiPlaylist
{
public:
    enum class Zona { nada, fila, bajarEsta, pre, meGusta, agarradera, menu };
    using Estado = MisPlaylists::Estado;

    FilaMiPlaylist(const MiPlaylist& p, int i, const Tema& t, Estado estado, const ModelosPlaylists& m);

    const Tema& tema() const { return m_t; }
    int indice() const { return m_i; }
    const Estado& estado() const { return m_estado; }

    static int alto();
    void pintar(QPainter& p, const QRect& rect, const QPalette& paleta, const QFont& base) const;
    Zona zona(const QRect& rect, const QPoint& punto, const QFont& base) const;
    QRectF rectDe(Zona zona, const QRect& rect, const QFont& base) const;
    QString ayuda(Zona zona) const;

    // The state column's words and symbol.
    static QString textoEstado(const Estado& estado);
    static const char* simboloEstado(const Estado& estado);
    // The bar's value (at least 0.03) and the percentage of a running download.
    static double valorBarra(double fraccion);
    static int porcentaje(double fraccion);
    // Where the track stands, from the download manager's maps and what the list saw of a library
    // file.
    static Estado estadoDe(const Tema& t, const std::optional<ArchivoVDJ>& archivo, const Descargas& dl);

    void seleccionar() const;
    // Plays the playlist from this track; in companion mode with VirtualDJ connected, only this
    // track goes to a free deck.
    void tocar() const;
    void preEscuchar() const;
    void bajar() const;
    void quitar() const;
    // The secondary click's menu and the "…" menu.
    void llenarMenu(QMenu& menu) const;
    void llenarMenuPuntos(QMenu& menu) const;

private:
    struct Disposicion;
    Disposicion disponer(const QRect& rect, const QFont& base) const;
    bool esActual() const;
    bool tieneArchivo() const;

    MiPlaylist m_p;
    int m_i;
    Tema m_t;
    Estado m_estado;
    ModelosPlaylists m_m;
};

// Paints the playlist's rows.
class DelegadoMiPlaylist : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using Fila = std::function<FilaMiPlaylist(int)>;
    DelegadoMiPlaylist(Fila fila, QObject* parent = nullptr) : QStyledItemDelegate(parent), m_fila(std::move(fila)) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;

    // Tests and the benchmark count the rows painted.
    std::function<void(const Tema&)> alPintar;

private:
    Fila m_fila;
};

// The playlist's tracks: a click selects, a double click plays, the row's parts do their part, the
// rows move by dragging, the delete key takes the selected track out and tracks dropped between
// rows go in there.
class ListaMiPlaylist : public ListaFilas<FilaMiPlaylist>
{
    Q_OBJECT
public:
    // The type of a row dragged inside the list: its position.
    static inline const QString kTipoFila = QStringLiteral("application/x-vireluna-fila-playlist");

    ListaMiPlaylist(const QString& id, const ModelosPlaylists& m, QWidget* parent = nullptr);

    ModeloTemas* modelo() const { return m_modelo; }
    DelegadoMiPlaylist* delegado() const { return m_delegado; }
    FilaMiPlaylist fila(int fila) const override;
    QRect rectFila(int fila) const { return rectDeFila(m_modelo->index(fila, 0)); }
    void setPlaylist(const MiPlaylist& p);
    // Tracks with their file here, from what the list saw (no disk on the window thread).
    int enDisco() const;

    // A drop at position `pos`: rows of this list move there, tracks go in there in drop order.
    void soltarEn(const QMimeData& datos, qsizetype pos, bool nuestro);
    // Where a drop at `punto` (viewport coordinates) goes.
    qsizetype posicionDe(const QPoint& punto) const;

protected:
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    bool acepta(const QMimeData* datos) const;
    void repintarClave(const QString& clave);

    QString m_id;
    MiPlaylist m_p;
    ModelosPlaylists m_m;
    ModeloTemas* m_modelo;
    DelegadoMiPlaylist* m_delegado;
    // The keys being downloaded at the last repaint of every row.
    QSet<QString> m_enCurso;
};

// The drop zone that covers an empty playlist's list: its dashed outline shows while tracks hover.
class ZonaVacia : public QWidget
{
    Q_OBJECT
public:
    ZonaVacia(const QString& id, const ModelosPlaylists& m, QWidget* parent = nullptr);
    bool encima() const { return m_encima; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragLeaveEvent(QDragLeaveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    QString m_id;
    ModelosPlaylists m_m;
    bool m_encima = false;
};

// The screen of one of the member's playlists: where it comes from, its name, counts and size on
// disk, play, queue, download, the offline switch, its menu and status line above its tracks. It
// keeps nothing: every change of the store or the downloads redraws it.
class VistaMiPlaylist : public QWidget
{
    Q_OBJECT
public:
    explicit VistaMiPlaylist(const QString& id, const ModelosPlaylists& m = ModelosPlaylists::delPrograma(),
                             QWidget* parent = nullptr);

    const QString& id() const { return m_id; }

    // The kicker, the status line and the run's text, from the playlist and the store.
    static QString kicker(const MiPlaylist& p);
    static QString detalle(const MiPlaylist& p, const MisPlaylists& mis);
    static QString textoBajando(const MisPlaylists::Progreso& progreso);
    static QString textoTotal(qint64 canciones);
    // Plays what can be played of the playlist (without network only what is on this computer).
    static void tocar(const MiPlaylist& p, const ModelosPlaylists& m);

    // The parts tests look at.
    QLabel* etiquetaKicker() const { return m_kicker; }
    QLabel* etiquetaNombre() const { return m_nombre; }
    QLabel* etiquetaTotal() const { return m_total; }
    QLabel* etiquetaEnDisco() const { return m_enDisco; }
    QLabel* etiquetaSinBajar() const { return m_sinBajar; }
    QLabel* etiquetaOcupa() const { return m_ocupa; }
    QPushButton* botonTocar() const { return m_tocar; }
    BotonTodoCola* botonCola() const { return m_cola; }
    QPushButton* botonBajar() const { return m_bajar; }
    QProgressBar* barra() const { return m_barra; }
    QLabel* etiquetaBajando() const { return m_bajando; }
    QCheckBox* interruptor() const { return m_sinInternet; }
    QToolButton* botonMenu() const { return m_menu; }
    QLabel* etiquetaDetalle() const { return m_detalle; }
    QLabel* etiquetaNoExiste() const { return m_noExiste; }
    ListaMiPlaylist* lista() const { return m_lista; }
    // The header above the tracks, as the walkthroughs' views place it.
    QWidget* cabecera() const { return m_cabecera; }
    ZonaVacia* zonaVacia() const { return m_vacia; }
    bool muestraNoExiste() const;
    bool preguntaApagar() const { return m_preguntarApagar; }

    // The playlist's menu, as its "…" button shows it.
    void llenarMenu(QMenu& menu);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void actualizar();
    void alCambiarInterruptor(bool encendido);
    void pedirApagar();
    void colocarVacia();

    QString m_id;
    ModelosPlaylists m_m;
    bool m_preguntarApagar = false;

    QStackedWidget* m_pila;
    QLabel* m_noExiste;
    QLabel* m_kicker;
    QLabel* m_nombre;
    QLabel* m_total;
    QLabel* m_enDisco;
    QWidget* m_filaSinBajar;
    QLabel* m_sinBajar;
    QLabel* m_ocupa;
    QPushButton* m_tocar;
    BotonTodoCola* m_cola;
    QProgressBar* m_barra;
    QLabel* m_bajando;
    QPushButton* m_bajar;
    QCheckBox* m_sinInternet;
    QToolButton* m_menu;
    QLabel* m_detalle;
    QWidget* m_cabecera;
    ListaMiPlaylist* m_lista;
    ZonaVacia* m_vacia;
};
