#pragma once

#include "filatema.h"
#include "listafilas.h"

#include "records/tema.h"

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class Avatar;
class QLabel;
class QMimeData;
class QPushButton;
class QTimer;

// The tracks of a list, in order. Rows are found by the track's key, so a download's progress
// repaints only the rows of that track. The files of its library tracks are looked at off the
// window thread, when the tracks change and whenever files may have changed; the rows paint from
// what was seen.
class ModeloTemas : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int kRolTema = Qt::UserRole + 1;

    explicit ModeloTemas(QObject* parent = nullptr);

    const QList<Tema>& temas() const { return m_temas; }
    void setTemas(const QList<Tema>& temas);
    // The rows showing the track with that key.
    QList<int> filasDe(const QString& clave) const { return m_filas.value(clave); }

    // What was last seen of a library track's file; until the first look, that the library's
    // index is right (the file there, its disk plugged in). Nothing for other tracks.
    std::optional<ArchivoVDJ> archivo(int fila) const;
    // Looks at the library tracks' files again, in the background.
    void revisarArchivos();
    // Looks again whenever they may have changed: a disk came or went, the library was read again,
    // the program comes back to the front.
    void seguirArchivos();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

Q_SIGNALS:
    // A look at the files ended and its answer is in place.
    void archivosMirados();

private:
    void aplicarArchivos(const QHash<QString, ArchivoVDJ>& vistos);

    QList<Tema> m_temas;
    QHash<QString, QList<int>> m_filas;
    QHash<QString, ArchivoVDJ> m_archivos;
    // Each look's number: only the latest one's answer is kept.
    quint64 m_mirada = 0;
};

// Paints each index as a FilaTema.
class DelegadoTemas : public QStyledItemDelegate
{
    Q_OBJECT
public:
    DelegadoTemas(const ModelosFila& modelos, QObject* parent = nullptr);

    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& index) const override;

    void setGiro(qreal giro) { m_giro = giro; }
    void setEncima(const QModelIndex& index, FilaTema::Zona zona);

    // Tests and the benchmark count the rows painted here.
    std::function<void(const Tema&)> alPintar;

private:
    ModelosFila m_modelos;
    qreal m_giro = 0;
    QPersistentModelIndex m_encima;
    FilaTema::Zona m_zonaEncima = FilaTema::Zona::nada;
};

// Repaints the rows of `lista` that show the track `clave`.
void repintarFilasDe(QListView& lista, const ModeloTemas& modelo, const QString& clave);

// The keys that started or stopped downloading since `antes`, which becomes the keys of
// `enCurso`: the download manager announces its whole map at every progress step.
QSet<QString> clavesQueCambian(const QHash<QString, double>& enCurso, QSet<QString>& antes);

// The titled track list: a header with the title, an optional author line and an optional
// subtitle; FilaTema rows; over them a spinner while loading, or the empty state.
class ListaTemas : public ListaFilas<FilaTema>
{
    Q_OBJECT
public:
    struct AccionVacia
    {
        QString titulo{};
        std::function<void()> accion{};
    };
    struct Campos
    {
        QString titulo{};
        std::optional<QString> autor{};
        std::optional<QString> foto{};
        std::optional<QString> subtitulo{};
        QList<Tema> temas{};
        bool cargando = false;
        // The empty state's text; "Nada por aquí." when not given.
        std::optional<QString> vacio{};
        std::optional<AccionVacia> accionVacia{};
    };

    explicit ListaTemas(Campos campos, QWidget* parent = nullptr, const ModelosFila& modelos = ModelosFila::delPrograma());
    ~ListaTemas() override;

    void setCampos(Campos campos);
    void setTitulo(const QString& titulo);
    void setAutor(const std::optional<QString>& autor, const std::optional<QString>& foto);
    void setSubtitulo(const std::optional<QString>& subtitulo);
    void setTemas(const QList<Tema>& temas);
    void setCargando(bool cargando);
    void setVacio(const std::optional<QString>& vacio);
    void setAccionVacia(const std::optional<AccionVacia>& accion);
    const Campos& campos() const { return m_campos; }

    ModeloTemas* modelo() const { return m_modelo; }
    DelegadoTemas* delegado() const { return m_delegado; }
    FilaTema fila(int fila) const override;
    QRect rectFila(int fila) const;

    // What the overlay shows now.
    bool muestraSpinner() const;
    bool muestraVacio() const;
    QString textoVacio() const;
    // The empty state's button, when it shows one.
    QPushButton* botonVacio() const;
    QWidget* encabezado() const;
    bool muestraAutor() const;

protected:
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void conectarModelos();
    void repintarClave(const QString& clave);
    void alCambiarEnCurso();
    void actualizarEncabezado();
    void actualizarCubierta();
    void colocarCubierta();
    void actualizarGiro();
    void repintarGiros();
    void arrastrarFila(const FilaTema& fila);
    void arrastrarArchivo(const QString& ruta);

    Campos m_campos;
    ModelosFila m_modelos;
    ModeloTemas* m_modelo;
    DelegadoTemas* m_delegado;

    QWidget* m_encabezado;
    QWidget* m_lineaAutor;
    Avatar* m_avatar;
    QLabel* m_autor;
    QLabel* m_titulo;
    QLabel* m_subtitulo;

    QWidget* m_spinner;
    QWidget* m_vacio;
    QLabel* m_textoVacio;
    QPushButton* m_botonVacio;

    QTimer* m_giro;
    QSet<QString> m_enCurso;
};
