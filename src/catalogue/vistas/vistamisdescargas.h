#pragma once

#include "tracks/filatema.h"
#include "tracks/listafilas.h"

#include "catalogue/ajustes.h"
#include "catalogue/descargas.h"
#include "catalogue/misdescargas.h"

#include <QMessageBox>
#include <QListView>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// One row of the downloads screen: cover, title with the on-disk mark, artist line, source badges,
// group, download time, size, the like button, the file's drag handle and the row's menu. Painted
// and hit-tested by the list's delegate; it keeps no state.
class FilaDescarga
{
public:
    enum class Zona { nada, fila, meGusta, asa, menu };

    FilaDescarga(const ItemDescarga& x, const QList<Tema>& lista, std::function<void()> borrar,
                 const ModelosFila& modelos = ModelosFila::delPrograma());

    const ItemDescarga& item() const { return m_x; }

    static int alto();
    void pintar(QPainter& p, const QRect& rect, const QPalette& paleta, const QFont& base) const;
    Zona zona(const QRect& rect, const QPoint& punto, const QFont& base) const;
    QRectF rectDe(Zona zona, const QRect& rect, const QFont& base) const;
    QString ayuda(Zona zona, const QRect& rect, const QPoint& punto, const QFont& base) const;

    // The artist and the version, those not empty, joined by " · ".
    static QString textoArtista(const Tema& tema);

    void seleccionar() const;
    void tocar() const;
    void preEscuchar() const;
    void mostrarEnFinder() const;
    // A click on the heart the likes lend; `donde` as BotonFila::pulsar.
    void pulsarMeGusta(QWidget* vista, const QRect& donde) const;
    // The row's actions, in the order both menus show them.
    void llenarMenu(QMenu& menu) const;

private:
    struct Disposicion;
    Disposicion disponer(const QRect& rect, const QFont& base) const;

    ItemDescarga m_x;
    QList<Tema> m_lista;
    std::function<void()> m_borrar;
    ModelosFila m_m;
};

// Paints each index of a ModeloDescargas as a FilaDescarga.
class DelegadoDescargas : public QStyledItemDelegate
{
    Q_OBJECT
public:
    DelegadoDescargas(const ModelosFila& modelos, QObject* parent = nullptr);
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;

    // Tests count the rows painted here.
    std::function<void(const ItemDescarga&)> alPintar;

private:
    ModelosFila m_modelos;
};

// The list of downloads: rows select on a click, play on a double click, drag their file from the
// handle and open their menu from the "ellipsis" button or a secondary click.
class ListaDescargas : public ListaFilas<FilaDescarga>
{
    Q_OBJECT
public:
    ListaDescargas(ModeloDescargas* modelo, const ModelosFila& modelos, QWidget* parent = nullptr);

    FilaDescarga fila(int fila) const override;
    QRect rectFila(int fila) const { return rectDeFila(model()->index(fila, 0)); }
    DelegadoDescargas* delegado() const { return m_delegado; }

    // Asks to delete the file of a key (the screen confirms first).
    std::function<void(const QString&)> borrar;

protected:
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;

private:
    void abrirMenu(const FilaDescarga& f, const QPoint& global);
    void arrastrar(const QString& ruta);

    ModeloDescargas* m_modelo;
    ModelosFila m_modelos;
    DelegadoDescargas* m_delegado;
};

// "Mis descargas": every downloaded file, narrowed by kind, genre and a search, ordered, and each
// one played, pre-listened, revealed, added to a playlist, dragged out or sent to the trash.
class VistaMisDescargas : public QWidget
{
    Q_OBJECT
public:
    explicit VistaMisDescargas(QWidget* parent = nullptr, Descargas& dl = Descargas::shared(),
                               Ajustes& aj = Ajustes::shared(), const ModelosFila& modelos = ModelosFila::delPrograma(),
                               Preferencias& preferencias = Preferencias::shared());

    ModeloDescargas* modelo() const { return m_modelo; }
    ListaDescargas* lista() const { return m_lista; }

    // The parts tests look at.
    QLabel* cuenta() const { return m_cuenta; }
    QLabel* subtitulo() const { return m_subtitulo; }
    QLabel* notaFiltro() const { return m_notaFiltro; }
    QLabel* vacio() const { return m_vacio; }
    QLineEdit* campo() const { return m_campo; }
    QToolButton* botonLimpiar() const { return m_limpiar; }
    QComboBox* selectorGenero() const { return m_genero; }
    QComboBox* selectorOrden() const { return m_orden; }
    QButtonGroup* selectorTipo() const { return m_tipo; }
    QPushButton* botonAbrirCarpeta() const { return m_abrir; }
    QPushButton* botonCambiarCarpeta() const { return m_cambiar; }

    // The keys waiting for the trash confirmation, and the confirmation while it shows.
    const QStringList& porBorrar() const { return m_porBorrar; }
    QMessageBox* confirmacion() const { return m_confirmacion; }
    void pedirBorrado(const QStringList& claves);

    // Opens the download folder in the file manager.
    void abrirCarpeta();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void retraducir();
    void actualizar();
    void actualizarGeneros();
    void mostrarFiltros();
    void colocarVacio();
    void mandarAPapelera(const QStringList& claves);

    Descargas& m_dl;
    Ajustes& m_aj;
    ModeloDescargas* m_modelo;

    QLabel* m_titulo;
    QLabel* m_cuenta;
    QPushButton* m_abrir;
    QPushButton* m_cambiar;
    QLabel* m_subtitulo;
    QLineEdit* m_campo;
    QToolButton* m_limpiar;
    QButtonGroup* m_tipo;
    QList<QToolButton*> m_botonesTipo;
    QLabel* m_etiquetaGenero;
    QComboBox* m_genero;
    QLabel* m_etiquetaOrden;
    QComboBox* m_orden;
    QLabel* m_notaFiltro;
    ListaDescargas* m_lista;
    QLabel* m_vacio;

    QStringList m_porBorrar;
    QPointer<QMessageBox> m_confirmacion;
};
