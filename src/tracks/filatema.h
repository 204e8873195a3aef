#pragma once

#include "records/tema.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Descargas;
class PreEscucha;
class QMenu;
class QPainter;
class QWidget;
class Red;
class Reproductor;
class Seleccion;

// The models a track row follows: the main player, the downloads, the selection, pre-listening and
// the network. Lists take the program's own unless given (tests give their own).
struct ModelosFila
{
    Reproductor* rep;
    Descargas* dl;
    Seleccion* sel;
    PreEscucha* pre;
    Red* red;

    static ModelosFila delPrograma();
};

// A button that a later part of the program places in every track row (the heart, the VirtualDJ
// queue, the row's menu). Until it is installed the row has no such button and keeps no room for it.
struct BotonFila
{
    // The button's size for this track; nothing when the track shows no such button now.
    std::function<std::optional<QSizeF>(const Tema&)> tamano;
    std::function<void(QPainter&, const QRectF&, const Tema&, const QPalette&)> pintar;
    // A click. `donde` is the button's rectangle in global coordinates, to anchor a menu.
    std::function<void(const Tema&, QWidget* vista, const QRect& donde)> pulsar;
    std::function<QString(const Tema&)> ayuda;

    bool instalado() const { return tamano && pintar; }
};

// The standard track row: cover, title with its on-disk mark, artist, tags, key, tempo and length,
// and the row's buttons. It is painted and hit-tested by the track list's delegate; it keeps no
// state, everything comes from the track and the models it is given.
class FilaTema
{
public:
    // The parts of a row a press can land on.
    enum class Zona { nada, fila, pre, meGusta, cola, agarradera, agarraderaMP3, menu };

    FilaTema(const Tema& tema, const QList<Tema>& lista, const ModelosFila& modelos = ModelosFila::delPrograma());

    const Tema& tema() const { return m_tema; }
    const QList<Tema>& lista() const { return m_lista; }

    // Height of every row, for the list's uniform rows.
    static int alto(const QFont& base);

    struct Pintura
    {
        QPalette paleta;
        QFont base;
        qreal escala = 1;
        // Turn of the spinners, 0…1.
        qreal giro = 0;
        // The zone under the pointer, for a hover look of the buttons.
        Zona encima = Zona::nada;
    };
    void pintar(QPainter& p, const QRect& rect, const Pintura& como) const;

    // Where a press at `punto` lands in a row laid out in `rect`.
    Zona zona(const QRect& rect, const QPoint& punto, const QFont& base) const;
    QRectF rectDe(Zona zona, const QRect& rect, const QFont& base) const;
    QString ayuda(Zona zona) const;

    // The artist line: artist and version, those not empty, joined by " · ".
    static QString textoArtista(const Tema& tema);
    // Key, tempo and length, those that apply, in order.
    static QStringList datos(const Tema& tema);
    // The tag line after the source badges, in order.
    struct Marca
    {
        enum class Tipo { tipo, desconectado, genero };
        Tipo tipo;
        QString texto;
    };
    static QList<Marca> marcas(const Tema& tema);

    // Whether the row needs its spinners turning (pre-listening loading, an MP3 being extracted).
    bool gira() const;

    // --- Actions ------------------------------------------------------------------------------
    void seleccionar() const;
    void tocar() const;
    void preEscuchar() const;
    // The handle's click without a file: downloads the track (or its MP3).
    void bajarDesdeAgarradera(bool mp3) const;
    // The file the handle drags now, when there is one.
    std::optional<QString> archivoAgarradera(bool mp3) const;
    // The context menu, built from the state at this moment.
    void llenarMenu(QMenu& menu) const;
    // Puts "Artista - Título" on the clipboard as plain text.
    void copiar() const;

    // --- Seams that later parts of the program install -----------------------------------------
    // Companion mode is on: rows show the pre-listen button.
    static inline std::function<bool()> modoCompa;
    static inline BotonFila meGusta;
    // Shows only while VirtualDJ is connected; its `tamano` answers nothing otherwise.
    static inline BotonFila masCola;
    static inline BotonFila menuFila;
    // Menu entries: like/unlike, add to a playlist, the VirtualDJ queue entries.
    static inline std::function<void(QMenu&, const QList<Tema>&)> opcionMeGusta;
    static inline std::function<void(QMenu&, const QList<Tema>&)> menuAnadirPlaylist;
    static inline std::function<void(QMenu&, const Tema&)> menuMasCola;

    // The disk a library file lives on is connected; MiVirtualDJ::montado unless tests stand in.
    static inline std::function<bool(const QString&)> montado;

private:
    struct Disposicion;
    Disposicion disponer(const QRect& rect, const QFont& base) const;
    bool esActual() const;
    bool esSeleccionada() const;
    bool preActivo() const;
    bool conAgarraderaMP3() const;

    Tema m_tema;
    QList<Tema> m_lista;
    ModelosFila m_m;
};

// Tells every track list that something rows draw from outside the shared models changed (a
// button a later part installed, companion mode); the lists repaint.
class AvisoFilas : public QObject
{
    Q_OBJECT
public:
    static AvisoFilas& shared();
    using QObject::QObject;
    static void repintar() { Q_EMIT shared().cambiaron(); }

Q_SIGNALS:
    void cambiaron();
};
