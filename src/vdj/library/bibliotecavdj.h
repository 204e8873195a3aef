#pragma once

#include "base/sql.h"
#include "vdj/library/energia.h"
#include "vdj/library/pistavdj.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QReadWriteLock>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The local, searchable copy of the DJ's VirtualDJ library: one SQLite file in WAL mode with a
// full-text table, fed from VirtualDJ's "database.xml" files (sources). Each thread talks to it
// through its own connection, so a search never waits for a refresh and no connection is shared;
// writers take turns. Reading a source builds a new file beside the index and puts it in its place
// whole. The XML is parsed and folders are listed outside any lock.
class BibliotecaVDJ
{
public:
    // Opens (creating) the index file. A file that cannot be opened as this index (not a database,
    // damaged, or another program's tables) is set aside and a new one is built in its place.
    // Nothing when no index can be opened at all.
    static std::unique_ptr<BibliotecaVDJ> abrir(const QString& archivo, int esperaMs = 5000);
    ~BibliotecaVDJ();

    // The damaged file set aside when this index was opened, if one was.
    std::optional<QString> apartado() const { return m_apartado; }

    // --- Sources ----------------------------------------------------------------------------------
    // The sources on this computer: the two standard folders, every mounted volume, then the extra
    // folders or files.
    static QList<FuenteVDJ> fuentes(const QStringList& extra);
    // The same with the volumes' mount points given.
    static QList<FuenteVDJ> fuentes(const QStringList& extra, const QStringList& volumenes);
    // The mount points of the volumes that may hold a VirtualDJ folder: "/Volumes/<name>" and the
    // removable disks the platform reports.
    static QStringList volumenesMontados();
    // The folder a source's relative paths start from; absent for the standard home folders.
    static std::optional<QString> raiz(const QString& archivo);
    // The volume root of a path: "/Volumes/<name>" for VirtualDJ's own paths to other disks, the
    // mount point of a removable disk, "/" for the system's disks.
    static QString volumen(const QString& ruta);
    static QString volumen(const QString& ruta, const QStringList& montados);
    // Whether a volume root is there now ("/" always is).
    static bool volumenPresente(const QString& raizVolumen);

    // Whether the source must be read again.
    bool cambio(const FuenteVDJ& fuente);

    struct Lectura
    {
        qint64 pistas = 0;
        qint64 msLeer = 0;
        qint64 msGuardar = 0;
        qint64 omitidas = 0; // songs of the file the reader left out
    };
    // Reads the source and replaces its tracks: a new file is built beside the index from the
    // other sources' tracks and this source's, while the index goes on answering, and then takes
    // its place whole. Nothing when the file could not be read to its end or the new file could not
    // be completed or put in place: the source's previous tracks and its recorded date and size
    // then stay, so it is read again next time. `motivo` says why.
    std::optional<Lectura> leer(const FuenteVDJ& fuente, const std::function<void(int)>& avance = {},
                                QString* motivo = nullptr);
    // Removes the source with its tracks.
    bool olvidar(const QString& archivo);
    QList<EstadoFuenteVDJ> estadoFuentes();
    // Whether the index stands for the DJ's library: a source was read into it (in this run or an
    // earlier one), or a refresh found every source read, none at all included. A new index is
    // empty because nothing was read yet, not because the library is.
    bool leida();
    void marcarLeida() { m_leida = true; }

    // --- Queries ----------------------------------------------------------------------------------
    // The full-text match of the user's words (each a quoted prefix); nothing when there is no word.
    static std::optional<QString> consulta(const QString& texto);
    // The kinds of track a list shows, as the full-text table names them: "a" audio, "v" video,
    // "k" karaoke.
    static QStringList clases(FiltroVDJ filtro, bool sinKaraoke);
    // The whole full-text expression of a search: the words, looked for in the text column only,
    // and the kinds of track the list shows; without words, the tracks of those kinds. Nothing when
    // no track can fit.
    static std::optional<QString> coincidencia(const QString& texto, FiltroVDJ filtro, bool sinKaraoke);
    // The statements a list search runs: the ids of the matching tracks, then the tracks shown, their
    // ids given as a JSON array (listaJson).
    static QByteArray sqlCoincidencias();
    QByteArray sqlPistas() const;
    static QByteArray listaJson(const std::vector<qint64>& ids, size_t desde, size_t hasta);
    struct Resultado
    {
        QList<PistaVDJ> pistas;
        qint64 total = 0;
    };
    Resultado buscar(const QString& texto, FiltroVDJ filtro, OrdenVDJ orden, int limite, bool sinKaraoke,
                     std::optional<std::pair<int, int>> energia = std::nullopt,
                     std::optional<std::pair<double, double>> bpm = std::nullopt, const QStringList& keys = {});
    // Puts the tracks in a list order ahead of the first search that needs it (it is kept until
    // the tracks change), with each track's kind and the tracks of the first letters typed.
    void prepararOrden(OrdenVDJ o);
    // Tracks with key and tempo whose tempo fits `bpm` (also at double and half tempo).
    QList<PistaVDJ> compatibles(double bpm, double tol = 0.06, int limite = 3000);
    // Mix candidates for the set builder, newest first.
    QList<PistaVDJ> mezclables(double bpm, double tol = Mezcla::bpmCero, int limite = 4000);
    // [title, artist] of every karaoke track, for the public request page; nothing when the index
    // could not be read (told apart from a library without karaokes).
    std::optional<QList<QStringList>> karaokesPublico(int limite = 40000);
    QHash<QString, PistaVDJ> pistas(const QStringList& rutas);

    // The comparison form of a title or an artist.
    static QString limpio(const QString& texto);
    // The library file that best stands for a song as a person typed it.
    std::optional<PistaVDJ> mejorPara(const QString& titulo, const QString& artista, bool karaoke, bool video);

    // --- Energy -----------------------------------------------------------------------------------
    void activarEnergia();
    bool conEnergia() const { return m_conEnergia; }
    // `omitir`: paths already tried in this run, left for the next one.
    QList<QPair<QString, double>> pendientesEnergia(int limite, const QStringList& primero = {},
                                                    const QSet<QString>& omitir = {});
    void guardarEnergia(const QString& ruta, const std::optional<MedidaEnergia>& medida);
    struct ConteoEnergia
    {
        qint64 medidas = 0;
        qint64 pendientes = 0;
        qint64 fallidas = 0;
        friend bool operator==(const ConteoEnergia&, const ConteoEnergia&) = default;
    };
    ConteoEnergia conteoEnergia();
    void olvidarEnergia();

    // --- Whether the indexed files are still there -------------------------------------------------
    using Carpetas = QHash<QString, std::optional<QSet<QString>>>;
    void olvidarRevision();
    // Checks every track not yet checked; `avance` gets (checked so far, to check).
    void verificar(const std::function<void(qint64, qint64)>& avance = {});
    static QList<bool> existen(const QStringList& rutas, Carpetas& carpetas);
    static QList<bool> conCDG(const QStringList& rutas, const Carpetas& carpetas);
    static std::optional<QSet<QString>> nombres(const QString& carpeta);
    struct Conteos
    {
        qint64 visibles = 0;
        qint64 faltan = 0;
        qint64 desconectadas = 0;
        friend bool operator==(const Conteos&, const Conteos&) = default;
    };
    Conteos conteos();

    // --- For tests --------------------------------------------------------------------------------
    // Called by leer() on its thread once the new file holds every track, before it is completed
    // and put in place; the index is still the old one and other writers are held off.
    std::function<void()> alConstruir;
    // How many threads hold a connection to the index now.
    int conexiones() const { return m_conexiones.abiertas(); }

private:
    // This thread's connection for the length of one operation; the index file is not replaced
    // meanwhile.
    class Uso
    {
    public:
        explicit Uso(BibliotecaVDJ& b);
        explicit operator bool() const { return m_db != nullptr; }
        BaseSQL& db() { return *m_db; }

    private:
        QReadLocker m_cerrojo;
        BaseSQL* m_db;
    };
    // The tracks in one list order: each id's place, and the ids in order.
    struct Orden
    {
        quint64 generacion = 0;
        std::vector<quint32> puesto;
        std::vector<qint64> ids;
    };
    // Each track's kind and presence by id, as the full-text table's `clase` tells them: 1 audio,
    // 2 video, 4 karaoke, plus 8 while its file is missing; 0 where no track has the id. Lists
    // filter by it without asking the full-text table.
    struct Clases
    {
        quint64 generacion = 0;
        quint64 revision = 0;
        std::vector<quint8> de;
        // Tracks of each value, to tell a summary changed by another program.
        std::array<qint64, 16> cuentas{};
        // For each set of kinds (1 to 7, as in `de`), one bit per id of the tracks present of them.
        std::array<std::vector<quint64>, 8> presentes;
    };
    // The tracks found by the first letters typed (one to five), more than the full-text table reads
    // quickly: one bit per id where they are a large part of the library, else their ids in order.
    struct Inicial
    {
        std::vector<quint64> bits;
        std::vector<quint32> ids;
    };
    struct Coincidencias
    {
        std::shared_ptr<const Inicial> inicial;
        std::vector<qint64> ids;
    };

    BibliotecaVDJ(QString archivo, int esperaMs, std::optional<QString> apartado);
    QString columnas() const;
    QString unionEnergia() const;
    PistaVDJ pista(const Sentencia& s) const;
    QList<PistaVDJ> pistasDe(const QString& sql, const QList<ValorSQL>& valores);
    std::shared_ptr<const Orden> orden(BaseSQL& db, OrdenVDJ o);
    // Nothing while the files are being checked and the kinds still change, or when they cannot be read.
    std::shared_ptr<const Clases> clasesVigentes(BaseSQL& db);
    Coincidencias coincidenciasTexto(BaseSQL& db, const QString& m);
    void prepararIniciales(BaseSQL& db);
    Resultado buscarSQL(BaseSQL& db, const std::optional<QString>& m, FiltroVDJ filtro, OrdenVDJ orden, int limite,
                        bool sinKaraoke, std::optional<std::pair<int, int>> energia,
                        std::optional<std::pair<double, double>> bpm, const QStringList& keys);
    bool reemplazar(const QString& nuevo, QString* error);
    void cambiaronLasPistas() { ++m_generacion; }
    void cambiaronLasClases() { ++m_revision; }

    QString m_archivo;
    int m_esperaMs;
    ConexionesSQL m_conexiones;
    // Shared by every operation; taken whole only while the file is replaced.
    QReadWriteLock m_reemplazo;
    // One writer at a time, so that a new file being built misses no change made meanwhile.
    QMutex m_escritura;
    // Goes up whenever tracks come, go or are numbered anew; list orders are kept per value.
    std::atomic<quint64> m_generacion = 1;
    QMutex m_cerrojoOrdenes;
    std::array<std::shared_ptr<const Orden>, 5> m_ordenes;
    // Goes up whenever tracks' kinds or presence change; the kinds kept are per value.
    std::atomic<quint64> m_revision = 1;
    std::atomic<int> m_revisando = 0;
    QMutex m_cerrojoClases;
    std::shared_ptr<const Clases> m_clases;
    QMutex m_cerrojoIniciales;
    quint64 m_generacionIniciales = 0;
    qint64 m_memoriaIniciales = 0;
    QHash<QString, std::shared_ptr<const Inicial>> m_iniciales;
    std::atomic<bool> m_conEnergia = false;
    std::atomic<bool> m_leida = false;
    std::optional<QString> m_apartado;
};
