#pragma once

#include "base/vecino.h"
#include "records/tema.h"
#include "vdj/library/bibliotecavdj.h"
#include "vdj/library/pistavdj.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

// Every text under which a track's key may be stored for the same Camelot code ("8A", "Am", ...).
class FormasTono
{
public:
    virtual ~FormasTono() = default;
    virtual QStringList formas(const QString& camelot) const = 0;
};

// The DJ's VirtualDJ library as the rest of the program sees it: keeps the index up to date with
// VirtualDJ's files in the background, publishes progress, counts and sources, writes the library
// log, and answers searches off the main thread. One instance, on the main thread.
class MiVirtualDJ : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> trabajo READ trabajo NOTIFY trabajoChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY totalChanged)
    Q_PROPERTY(qint64 desconectadas READ desconectadas NOTIFY desconectadasChanged)
    Q_PROPERTY(qint64 faltan READ faltan NOTIFY totalChanged)
    Q_PROPERTY(QList<EstadoFuenteVDJ> fuentes READ fuentes NOTIFY fuentesChanged)
    Q_PROPERTY(qint64 cambio READ cambio NOTIFY cambioChanged)
    Q_PROPERTY(QString carpetaExtra READ carpetaExtra WRITE setCarpetaExtra NOTIFY carpetaExtraChanged)
public:
    static MiVirtualDJ& shared();
    // A model of its own; the program uses shared().
    explicit MiVirtualDJ(QObject* parent = nullptr);
    ~MiVirtualDJ() override;

    // --- Published state ------------------------------------------------------------------------
    // What the running refresh is doing; nothing while it shows no progress.
    const std::optional<QString>& trabajo() const { return m_trabajo; }
    // Tracks not marked missing, and of those the ones on a disk that is not here.
    qint64 total() const { return m_total; }
    qint64 desconectadas() const { return m_desconectadas; }
    // Tracks whose file was looked for and is not there; changes with the total.
    qint64 faltan() const { return m_faltan; }
    const QList<EstadoFuenteVDJ>& fuentes() const { return m_fuentes; }
    // Goes up whenever lists of the library should be loaded again.
    qint64 cambio() const { return m_cambio; }
    // The extra VirtualDJ folder, or a database file, chosen by the DJ.
    const QString& carpetaExtra() const { return m_carpetaExtra; }
    // Stores the folder (even the same one) and asks for a refresh.
    void setCarpetaExtra(const QString& carpeta);

    // --- The index --------------------------------------------------------------------------------
    // "mi-virtualdj.sqlite" in the program's folder.
    static QString archivoCache();
    // The index, opened on first use (nothing when it cannot be opened; never retried). Other
    // subsystems query it directly from their background work.
    static std::shared_ptr<BibliotecaVDJ> biblioteca();
    // Tests put an index of their own in its place.
    static void usarBiblioteca(std::shared_ptr<BibliotecaVDJ> indice);
    // The one VirtualDJ folder to read instead of the normal places (developer facility).
    static std::optional<QString> soloPrueba();
    // The settings "vdj.activo" and "vdj.peticiones" (both on unless switched off).
    static bool activo();
    static bool peticionesActivas();

    // --- Operations ---------------------------------------------------------------------------------
    // Once at start: follows disks coming and going, and refreshes when the library is on.
    void arrancar();
    // Asks for a refresh; `forzar` reads every source and checks every file again. Requests made
    // while one runs collapse into one more run (forced when any of them was).
    void refrescar(bool forzar);
    // Switches the library on, then asks for a refresh.
    void alAbrir();
    // Forgets a source with its tracks.
    void olvidar(const QString& archivo);

    // Searches for the search screen and the companion: tracks and the count of matches.
    QCoro::Task<QPair<QList<Tema>, qint64>> buscar(QString texto, FiltroVDJ filtro, OrdenVDJ orden, int limite,
                                                  bool sinKaraoke);
    // Tracks that mix with a tempo, for the companion.
    QCoro::Task<QList<Tema>> compatibles(double bpm, double tol);
    // Library rows for the set builder (never karaoke).
    QCoro::Task<BibliotecaVDJ::Resultado> pistas(QString texto, FiltroVDJ filtro, OrdenVDJ orden, int limite = 300,
                                                 std::optional<std::pair<int, int>> energia = std::nullopt,
                                                 std::optional<std::pair<double, double>> bpm = std::nullopt,
                                                 QString key = {});
    QCoro::Task<QList<PistaVDJ>> mezclables(double bpm);

    // Appends one entry to the library log; callable from any thread, entries never interleave.
    static void bitacora(const QString& texto);
    // Whether the disk that holds the file is here.
    static bool montado(const QString& ruta);

    // --- Song requests ------------------------------------------------------------------------------
    // What the lookup reads of a request of the public.
    struct Pedido
    {
        QString id;
        QString cancion;
        QString titulo;
        QString artista;
        QString tipo; // "musica" or "karaoke"
        bool video = false;
        QString estado; // "nueva", "en_cola", "tocada", "descartada"
    };
    // The library's track for a request, from a cache: the first look starts a search in the
    // background and answers nothing; peticionHallada() tells when a track was found. Never waits.
    static std::optional<Tema> local(const Pedido& p);
    static void olvidarPeticiones();

    // Whether a refresh is running (for tests and the walkthroughs).
    bool refrescando() const { return m_refrescando; }
    // Reading the library, counting a refresh that has not yet said so while nothing has been found.
    bool leyendo() const { return m_trabajo || (m_refrescando && m_fuentes.isEmpty()); }

    // The console's key helpers.
    Vecino<FormasTono> formas{"MiVirtualDJ.formas", Parte::consola};
    // Every text a key may be stored under for the same Camelot code.
    static QStringList formasDe(const QString& key, const FormasTono* conversion);

Q_SIGNALS:
    void trabajoChanged();
    void totalChanged();
    void desconectadasChanged();
    void fuentesChanged();
    void cambioChanged();
    void carpetaExtraChanged();
    // A refresh run ended (with or without changes).
    void refrescoTerminado();
    // Emitted by shared(): the song requests redraw, the lookup now has a track for a request.
    void peticionHallada();
    // After a refresh that changed something, or the first that filled the index: the song
    // requests decide whether to upload the DJ's karaoke list again.
    void sincronizarDisco(bool forzar);

private:
    struct Cuentas
    {
        BibliotecaVDJ::Conteos conteos;
        QList<EstadoFuenteVDJ> fuentes;
    };
    void correr(const QString& carpeta, bool forzar);
    void publicarTrabajo(std::optional<QString> texto);
    void publicarCuentas(const Cuentas& c);
    void terminar(bool huboCambio, bool primeraLectura);
    void ponerTrabajo(const std::optional<QString>& texto);

    std::optional<QString> m_trabajo;
    qint64 m_total = 0;
    qint64 m_desconectadas = 0;
    qint64 m_faltan = 0;
    QList<EstadoFuenteVDJ> m_fuentes;
    qint64 m_cambio = 0;
    QString m_carpetaExtra;
    bool m_refrescando = false;
    bool m_otraVez = false;
    bool m_otraForzada = false;
    bool m_arrancado = false;
    QFuture<void> m_corrida;
};
