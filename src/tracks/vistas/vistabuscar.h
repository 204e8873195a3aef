#pragma once

#include "app/preferencias.h"
#include "catalogue/zenobra.h"
#include "records/tema.h"
#include "tracks/filatema.h"
#include "tracks/listatemas.h"
#include "ui/pantallas.h"
#include "vdj/library/pistavdj.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif

#include <functional>
#include <optional>

class Catalogo;
class Descargas;
class MiVirtualDJ;
class QBoxLayout;
class QCheckBox;
class QSpacerItem;
class Red;

// The places one search looks in, in the order every list of them follows on screen and in the
// settings.
enum class FuenteBuscar { mivdj, fonarium, cinarium, pool, karaoke };

namespace fuentes {

QList<FuenteBuscar> todas();
// The library only while the DJ has it switched on; the other four always.
QList<FuenteBuscar> disponibles(bool bibliotecaActiva);
QString texto(FuenteBuscar f);
std::optional<FuenteBuscar> desdeTexto(const QString& texto);
QString nombre(FuenteBuscar f);
// "en la Fonarium": for the empty text of a one-source search.
QString enLa(FuenteBuscar f);
QColor color(FuenteBuscar f);
// The text colour of the source's chip while it is on.
QColor letraEncendida(FuenteBuscar f);
// Where a track belongs: karaoke first, then library and pool by origin, the engine by kind.
FuenteBuscar de(const Tema& tema);

// The stored selection ("buscar.fuentes") read against what is available: unknown words and
// sources that are not available now are ignored.
QSet<FuenteBuscar> leer(const QString& guardado, const QList<FuenteBuscar>& disponibles);
// The stored text of a selection, in declaration order; a selection of every available source is
// stored as no selection.
QString guardar(const QSet<FuenteBuscar>& sel, const QList<FuenteBuscar>& disponibles);
// A chip pressed: none is "Todo". Answers the new stored text.
QString tocar(const QSet<FuenteBuscar>& sel, std::optional<FuenteBuscar> fuente,
              const QList<FuenteBuscar>& disponibles);

} // namespace fuentes

// A source chip: a capsule with the source's dot while off, its name, and a count badge.
class BotonFuente : public QAbstractButton
{
    Q_OBJECT
public:
    BotonFuente(QString nombre, std::optional<QColor> color, QColor letra, bool encendido, std::optional<int> n,
                std::function<void()> accion, QWidget* parent = nullptr);

    void setEncendido(bool encendido);
    void setN(std::optional<int> n);
    bool encendido() const { return m_encendido; }
    std::optional<int> n() const { return m_n; }
    QString nombre() const { return m_nombre; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QFont fuenteNombre() const;
    QFont fuenteN() const;

    QString m_nombre;
    std::optional<QColor> m_color;
    QColor m_letra;
    bool m_encendido;
    std::optional<int> m_n;
    std::function<void()> m_accion;
};

#ifndef Q_MOC_RUN
// What the search screen asks of each source. The program's are the library index and the
// catalogue; tests answer from their own tables, in the order they choose. The sources outlive the
// screens that ask them, so a search may end after its screen is gone.
class FuentesBusqueda
{
public:
    virtual ~FuentesBusqueda() = default;
    // The program's, built when the search screen is installed.
    static FuentesBusqueda& delPrograma();

    // The library index: text, filter, limit, without karaoke. Always in artist order.
    virtual QCoro::Task<QList<Tema>> biblioteca(QString texto, FiltroVDJ filtro, int limite, bool sinKaraoke) = 0;
    // The pool: folder (none for all), text, limit.
    virtual QCoro::Task<QList<Tema>> pool(std::optional<QString> carpeta, QString texto, qint64 limite) = 0;
    // The engine, with the music site's songs when asked; `corte` calls the engine's run off.
    virtual QCoro::Task<QList<Tema>> zenobra(QString texto, bool canciones, Corte corte) = 0;
    // Whether the DJ has the library switched on ("vdj.activo").
    virtual bool bibliotecaActiva() const = 0;
};

// The sources over a VirtualDJ library and a catalogue.
class FuentesDelPrograma final : public FuentesBusqueda
{
public:
    FuentesDelPrograma(MiVirtualDJ& biblioteca, Catalogo& catalogo);

    QCoro::Task<QList<Tema>> biblioteca(QString texto, FiltroVDJ filtro, int limite, bool sinKaraoke) override;
    QCoro::Task<QList<Tema>> pool(std::optional<QString> carpeta, QString texto, qint64 limite) override;
    QCoro::Task<QList<Tema>> zenobra(QString texto, bool canciones, Corte corte) override;
    bool bibliotecaActiva() const override;

private:
    MiVirtualDJ& m_biblioteca;
    Catalogo& m_catalogo;
};
#endif

// The search section's screen: the source chips and the only-on-disk switch over one merged track
// list. The query belongs to the main window, which hands every change in with setQ().
class VistaBuscar : public QWidget
{
    Q_OBJECT
public:
#ifndef Q_MOC_RUN
    VistaBuscar(QString q, Descargas& dl, Red& red, FuentesBusqueda& fuentes = FuentesBusqueda::delPrograma(),
                QWidget* parent = nullptr, const ModelosFila& modelos = ModelosFila::delPrograma(),
                Preferencias& preferencias = Preferencias::shared());
#endif
    ~VistaBuscar() override;

    // The typing pause: only a query left alone this long is searched.
    static constexpr std::chrono::milliseconds kPausa = TextoBusqueda::kPausa;

    void setQ(const QString& q);
    const QString& q() const { return m_q; }

    // The current selection: the stored one ("buscar.fuentes"), followed as it changes anywhere.
    QSet<FuenteBuscar> sel() const;
    bool hay(FuenteBuscar f) const;
    void tocar(std::optional<FuenteBuscar> f);
    QString subtitulo(const QSet<FuenteBuscar>& set) const;

    // What the screen holds now (for tests and the window).
    const QList<Tema>& local() const { return m_local; }
    const QList<Tema>& pool() const { return m_pool; }
    const QList<Tema>& zenobra() const { return m_zenobra; }
    const QList<Tema>& karaoke() const { return m_karaoke; }
    bool buscando() const { return m_buscando; }
    const QString& hecho() const { return m_hecho; }
    // The merged rows, as the list shows them.
    QList<Tema> filas() const;
    ListaTemas* lista() const { return m_lista; }
    QCheckBox* casilla() const { return m_soloBajado; }
    // The chip of a source ("Todo" for none); nullptr when it has no chip.
    BotonFuente* chip(std::optional<FuenteBuscar> f) const;
    // Whether the header sits in one row (false: two lines).
    bool cabeceraEnFila() const;

Q_SIGNALS:
    // Every time the lists, the loading flag or what they are merged with changed.
    void cambiado();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
#ifndef Q_MOC_RUN
    static QCoro::Task<> correr(QPointer<VistaBuscar> vista, quint64 gen, QString texto, QString clave);
#endif
    QString clave() const;
    void alCambiarClave();
    void alCambiarFuentes();
    void cancelar();
    void rehacerChips();
    void redibujar();
    void acomodarCabecera();

    QString m_q;
    Descargas& m_dl;
    Red& m_red;
    Preferencias& m_preferencias;
#ifndef Q_MOC_RUN
    FuentesBusqueda& m_fuentes;
#endif
    // The stored selection's text, as last read.
    QString m_fuentesGuardadas;

    QList<Tema> m_pool;
    QList<Tema> m_zenobra;
    QList<Tema> m_local;
    QList<Tema> m_karaoke;
    bool m_buscando = false;
    // The key whose answers the four lists hold in full; empty while a search is replacing them.
    QString m_hecho;
    // The key being searched now (after the typing pause), empty when none.
    QString m_enCamino;
    // Bumped by every new query or selection: older searches see it and stop.
    quint64 m_gen = 0;
    // Cut when the search it belongs to is cancelled, so its engine runs end and free their turns.
    Corte m_corte = std::make_shared<CorteMotor>();

    QWidget* m_cabecera;
    QBoxLayout* m_filaCabecera;
    QSpacerItem* m_hueco;
    QWidget* m_chips;
    QBoxLayout* m_filaChips;
    QList<QPair<std::optional<FuenteBuscar>, BotonFuente*>> m_botones;
    QCheckBox* m_soloBajado;
    ListaTemas* m_lista;
};
