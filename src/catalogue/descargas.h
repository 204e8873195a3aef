#pragma once

#include "app/comandos.h"
#include "base/escritorenfondo.h"
#include "base/vecino.h"
#include "base/esperas.h"
#include "records/tema.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Ajustes;
class Avisos;
class Catalogo;
class GenerosArtista;
class QNetworkReply;
class QPoint;

// The download manager: which tracks are on disk and where, the record each file was downloaded as,
// the progress of running transfers, and the program's floating note and warning. One instance,
// on the main thread; every view that shows a track asks it, and the player takes files from it.
class Descargas : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QHash<QString, QString> hechas READ hechas NOTIFY hechasChanged)
    Q_PROPERTY(QHash<QString, QString> sinVolumen READ sinVolumen NOTIFY sinVolumenChanged)
    Q_PROPERTY(QHash<QString, double> enCurso READ enCurso NOTIFY enCursoChanged)
    Q_PROPERTY(QHash<QString, Tema> fichas READ fichas NOTIFY fichasChanged)
    Q_PROPERTY(QHash<QString, double> fechas READ fechas NOTIFY fechasChanged)
    Q_PROPERTY(QHash<QString, qint64> tamanos READ tamanos NOTIFY tamanosChanged)
    Q_PROPERTY(bool cargado READ cargado NOTIFY cargadoChanged)
    Q_PROPERTY(QHash<QString, QString> listos READ listos NOTIFY listosChanged)
    Q_PROPERTY(QSet<QString> cacheEnCurso READ cacheEnCurso NOTIFY cacheEnCursoChanged)
public:
    // One track kept in the listening cache.
    struct EnCache
    {
        QString ruta;
        double uso = 0;
        qint64 bytes = 0;
        Tema tema;

        QJsonObject toJson() const;
        // Nothing when a member is missing or has another type.
        static std::optional<EnCache> fromJson(const QJsonValue& json);
        friend bool operator==(const EnCache&, const EnCache&) = default;
    };
    // The listening cache's index: its entries by key, each read alone (a damaged one costs itself).
    // Whether an entry's file is still in the cache is the loader's to check.
    static QHash<QString, EnCache> leerCache(const QByteArray& bytes);

    // What "descargas-fichas.json" holds: the track records by key (those this version cannot read
    // kept raw, to be written back as they came), their dates and the mount points of their files.
    struct Fichas
    {
        QHash<QString, Tema> fichas;
        QJsonObject crudas;
        QHash<QString, double> fechas;
        QHash<QString, QString> montajes;
    };
    // Nothing when the file is not such an object as a whole.
    static std::optional<Fichas> leerFichas(const QByteArray& bytes);
    // "descargas.json", key → path: a member that is not a path is passed over. Nothing when the
    // file is not a JSON object.
    static std::optional<QHash<QString, QString>> leerRutas(const QByteArray& bytes);
    // Where a batch member's file came from.
    struct DeTanda
    {
        std::optional<QString> url;
        bool nueva = false;
        friend bool operator==(const DeTanda&, const DeTanda&) = default;
    };
    // The program's own drag type of a track; its data is the track's key in UTF-8.
    static inline const QString tipoTema = QStringLiteral("com.vireluna.tema");
    // Days an unused cache entry is kept.
    static constexpr int diasCache = 7;

    // Why a transfer did not leave a file, for callers that tell the member more than "it failed".
    enum class Fallo {
        ninguno,
        sinRed,     // no network is simulated
        red,        // connection, time-out, redirect loop, body shorter than announced
        estado,     // the server answered, but not 200
        disco,      // the partial file could not be created, written or put in place
        cancelada,
    };
    struct Transferencia
    {
        Fallo fallo = Fallo::ninguno;
        int estadoHttp = 0;
        QString detalle;
        bool ok() const { return fallo == Fallo::ninguno; }
    };

    static Descargas& shared();
    // A manager of its own, loading the index files of the current home; the program uses shared().
    explicit Descargas(Avisos& avisos, QObject* parent = nullptr);
    ~Descargas() override;

    // --- Published state ----------------------------------------------------------------------
    // Key (Tema::clave, "#mp3" appended for an extracted MP3) → absolute path of the file on disk.
    const QHash<QString, QString>& hechas() const { return m_hechas; }
    // Downloads on a removable disk that is not plugged in: kept in the index, not on disk for now.
    const QHash<QString, QString>& sinVolumen() const { return m_sinVolumen; }
    // Key → progress 0…1 of each running download; a key is present exactly while it runs.
    const QHash<QString, double>& enCurso() const { return m_enCurso; }
    // The record each file was downloaded as; kept after the file goes to the trash.
    const QHash<QString, Tema>& fichas() const { return m_fichas; }
    // Key → download time in seconds since 1970.
    const QHash<QString, double>& fechas() const { return m_fechas; }
    // Key → file size in bytes; rebuilt by each rescan.
    const QHash<QString, qint64>& tamanos() const { return m_tamanos; }
    qint64 totalBytes() const;
    // Whether the index files have been read (lookups answer "not on disk" until then).
    bool cargado() const { return m_cargado; }

    // --- Lookups --------------------------------------------------------------------------------
    // Where the track's file is: a library track's own file when it exists; any other track's
    // recorded file, trusted until the next rescan.
    std::optional<QString> ruta(const Tema& tema) const;
    // Whether the track can play without the network: on disk or in the listening cache.
    bool esLocal(const Tema& tema) const;
    static QString nombreClave(const QString& artista, const QString& titulo);
    bool bajadoPorNombre(const QString& artista, const QString& titulo) const;
    // The record of a downloaded file: the stored one, or one read from the file's name.
    std::optional<Tema> ficha(const QString& clave) const;

    // --- Changes ------------------------------------------------------------------------------
    // Records a finished file under `clave` and saves the index files.
    void apuntar(const Tema& tema, const QString& clave, const QString& archivo);
    // Moves the files to the trash and forgets their keys (record and date stay); how many went.
    int aLaPapelera(const QStringList& claves);
    // Checks every recorded file again, in the background, when the last rescan is that old.
    void refrescar(double siHaceMas);
    void rehacerNombres();
    // Records the track as its file's record when the index has none of its own yet.
    void completarFicha(const Tema& tema);
    // Writes both index files (in the background, whole, through a temporary file).
    void guardarIndice();

    // The running downloads' progress, written by the downloads that own the key.
    void ponerEnCurso(const QString& clave, double fraccion);
    void quitarEnCurso(const QString& clave);

    // --- Transfers ----------------------------------------------------------------------------
    // Fetches `url` into `destino` (whose folder must exist), streaming to "<destino>.parte" and
    // renaming it only when complete. With a key, publishes progress under it in enCurso (when the
    // caller put the key there) and can be cancelled through it. True when the file is in place.
    QCoro::Task<bool> bajarURL(QUrl url, QString destino, std::optional<QString> clave = std::nullopt);
    // The same, telling why it failed.
    QCoro::Task<Transferencia> transferir(QUrl url, QString destino, std::optional<QString> clave = std::nullopt);
    // Stops the transfer running under the key; it then answers false. False when none runs.
    bool cancelarTarea(const QString& clave);
    bool tieneTarea(const QString& clave) const;
    // The partial file a transfer or copy writes before it takes the destination's name.
    static QString parteDe(const QString& destino);
    // Whether a new progress value is worth a repaint: a step of 2 % or the end.
    static bool publicarProgreso(double fraccion, double& ultimaPublicada);

    // Text of the last single download that failed.
    const std::optional<QString>& ultimoFallo() const { return m_ultimoFallo; }
    void setUltimoFallo(const std::optional<QString>& texto) { m_ultimoFallo = texto; }

    // --- Note and warning ---------------------------------------------------------------------
    // Where the downloads tell the member how things went.
    Avisos& avisos() const { return m_avisos; }

    // --- Listening-cache limits (read side) ---------------------------------------------------
    // The cap in GiB under "cacheTopeGB"; 5 when missing, not a number or out of range.
    static double topeCacheGB();
    static qint64 limiteCacheBytes();
    // Entries that may go for size, least recently used first: neither already chosen nor the
    // track the player holds.
    static QStringList candidatosPorTamano(const QHash<QString, double>& usos, const QSet<QString>& yaElegidas,
                                           const std::optional<QString>& claveActual);

    // --- Listening cache --------------------------------------------------------------------------
    // Key → cached file of tracks fetched to be played, not downloaded.
    const QHash<QString, EnCache>& cacheEscuchar() const { return m_cacheEscuchar; }
    // Keys whose fetch into the cache runs.
    const QSet<QString>& cacheEnCurso() const { return m_cacheEnCurso; }
    // The local file to play the track from: the downloaded file, else the cached copy (whose
    // last use is then set to now), else nothing (the track streams).
    std::optional<QUrl> paraSonar(const Tema& tema);
    // Nothing more needs fetching: downloaded, cached, or being fetched either way.
    bool listoParaSonar(const Tema& tema) const;
    // Fetches the track into the cache; its local file, or nothing.
    QCoro::Task<std::optional<QUrl>> alCache(Tema tema);
    // Drops what passed the age limit, then the least recently used over the size cap (sparing
    // the track that plays), and files no entry names.
    void podarCache();
    qint64 bytesCache() const;
    // Stores the cap under "cacheTopeGB" and prunes at once.
    void setTopeCacheGB(double gb);
    // Empties the listening cache and the prepared files.
    void vaciarCache();
    void cargarCache();
    void guardarCache();
    // ~/Library/Caches/Vireluna/escuchar, beside "listos".
    QString carpetaEscuchar() const;
    // The folder of a key inside the cache folders: one path component whatever the key holds.
    static QString carpetaDeClave(const QString& clave);
    // The entry's own folder for a cached file's path: one folder right inside "escuchar", as
    // written and as the disk resolves it; nothing for any other path.
    std::optional<QString> carpetaEnCache(const QString& ruta) const;
    // Where removed cache folders wait, moved aside at once, while a worker deletes them: a cache
    // of many gigabytes is emptied without holding the window.
    QString carpetaBorrando() const;
    // Removals handed to the worker that have not finished yet.
    int borrandoAhora() const { return m_borrando; }
    // The player: the size rule spares the track it holds.
    Vecino<MandosReproductor> reproductor{"Descargas.reproductor", Parte::reproductor};

    // --- Downloading ----------------------------------------------------------------------------
    // The neighbours the downloads use; the shared ones unless given (tests give their own).
    void usarCatalogo(Catalogo* catalogo) { m_catalogo = catalogo; }
    void usarAjustes(Ajustes* ajustes) { m_ajustes = ajustes; }
    void usarGeneros(GenerosArtista* generos) { m_generos = generos; }

    // Starts a download and returns at once.
    void bajar(const Tema& tema);
    // Downloads one track into its folder (or the crate `subcarpeta`); the file, or nothing.
    // Quiet (no warning) when `silencioso` or a crate is given.
    QCoro::Task<std::optional<QString>> bajarAhora(Tema tema, std::optional<QString> subcarpeta = std::nullopt,
                                                   bool silencioso = false);
    // One member of a batch of the playlists' offline copies: always quiet; `nueva` only when this
    // call produced the file.
    QCoro::Task<DeTanda> bajarDeTanda(Tema tema);
    // Downloads the missing tracks two at a time, into the crate when named, and tells the member
    // once how many it got.
    void bajarVarios(const QList<Tema>& temas, std::optional<QString> subcarpeta = std::nullopt);
    // The folder the track belongs in; not created here.
    QString carpeta(const Tema& tema, bool video, const std::optional<QString>& subcarpeta = std::nullopt) const;
    // The file the track goes to: its name, or a free variant of it when another track's file
    // already has that name in the folder.
    QString destino(const Tema& tema, const std::optional<QString>& subcarpeta = std::nullopt) const;
    void cancelar(const QSet<QString>& claves);
    bool cancelando(const QString& clave) const;
    void noBajarPorArrastre(const Tema& tema);
    // Crate names, genres and keys made one folder name: never a separator, ".", ".." or empty.
    static QString componente(QString texto);

    // --- M3U export and promotion -------------------------------------------------------------
    // Writes the tracks on disk as "VRLN - <nombre>.m3u" into each VirtualDJ home's "Playlists";
    // how many files were written.
    int playlistVirtualDJ(const QString& nombre, const QList<Tema>& temas);
    // The playlist's text, and its file name.
    QByteArray contenidoM3U(const QList<Tema>& temas) const;
    static QString nombreM3U(const QString& nombre);
    // A name made safe for a file: / \ : * ? " < > |, line breaks and other control characters
    // become spaces, and blanks go from both ends.
    static QString nombreLimpio(const QString& nombre);
    // The VirtualDJ home folders that exist, the program's support folder first.
    static QStringList carpetasVDJ();
    // VirtualDJ's Windows program folder in the Wine prefix ("WINEPREFIX", else ~/.wine).
    static QString programaVDJ();
    // Whether VirtualDJ is on this computer: its program folder, or one of its home folders.
    static bool virtualDJInstalado();
    // Moves the cached copy into the music folder and records it as downloaded.
    std::optional<QString> pasarAOficial(const Tema& tema);

    // --- Preparing and dragging ---------------------------------------------------------------
    // Tracks prepared for instant dragging: key → file under "listos".
    const QHash<QString, QString>& listos() const { return m_listos; }
    bool preparando(const QString& clave) const { return m_preparando.contains(clave); }
    const QHash<QString, Tema>& arrastrados() const { return m_arrastrados; }
    const std::optional<Tema>& ultimoArrastrado() const { return m_ultimoArrastrado; }
    bool bajandoPorArrastre(const QString& clave) const { return m_bajandoPorArrastre.contains(clave); }
    // A drag of that key that this program started is still under way.
    bool arrastrando(const QString& clave) const { return !m_datosArrastre.value(clave).isNull(); }
    // What a drag of the track carries: its key under tipoTema, and its file's address when it is
    // on disk or promised from the cache. A missing track starts downloading once the pointer
    // leaves the program's windows. The caller owns the result (QDrag takes it).
    QMimeData* arrastrar(const Tema& tema);
    // The file part alone (an address, or nothing yet).
    std::optional<QUrl> arrastrarArchivo(const Tema& tema);
    // True once the pointer is outside every visible window with the button still held; false when
    // the drag ended, was withdrawn or stayed in the program for a minute.
    QCoro::Task<bool> esperarQueSalgaDeLaApp(QString clave);
    // Fetches the track into "listos" after the pointer rests on its row.
    void preparar(const Tema& tema);
    // A track's file for a drag, at once: on disk, promoted from the cache or from "listos".
    std::optional<QString> paraArrastrar(const Tema& tema);
    // Empties "listos".
    void limpiarCache();

    // --- MP3 extraction -------------------------------------------------------------------------
    // The engine's ffmpeg when it is executable.
    static std::optional<QString> ffmpeg();
    static QString claveMP3(const Tema& tema) { return tema.clave() + QStringLiteral("#mp3"); }
    std::optional<QString> rutaMP3(const Tema& tema) const;
    QString destinoMP3(const Tema& tema) const;
    // Starts the extraction and returns at once.
    void bajarMP3(const Tema& tema);
    // How long ffmpeg may take over one extraction before it is ended and the key freed.
    static constexpr std::chrono::seconds kLimiteMP3{20 * 60};
    // The 13 arguments given to ffmpeg.
    static QStringList argumentosMP3(const QString& entrada, const QString& salida);
    // Shows the downloaded file in the file manager.
    void mostrarEnFinder(const Tema& tema);

    // --- Files --------------------------------------------------------------------------------
    QString indice() const { return m_indice; }
    QString indiceFichas() const { return m_indiceFichas; }
    // The prepared-files folder "listos" under the caches.
    QString cache() const { return m_cache; }
    QDateTime ultimoRefresco() const { return m_ultimoRefresco; }

    // Resumes once the index files are read.
    QCoro::Task<> esperarCarga();
    // Resumes once no write of the index files is running or pending.
    QCoro::Task<> esperarGuardado();
    // Resumes once no rescan is running.
    QCoro::Task<> esperarRefresco();
    // Writes the index files now, on this thread, after any write that runs. For the quit.
    void terminarGuardado();
    // The quit: running transfers end, their partial and temporary files go, and the index files
    // are written.
    void alSalir();
    // Removes the partial files that runs before this one left in the download folders (older
    // than this manager); how many went. Runs by itself once the index files are read.
    QCoro::Task<int> barrerPartes();

Q_SIGNALS:
    void hechasChanged();
    void sinVolumenChanged();
    void enCursoChanged();
    // One key's progress moved: a list repaints that row only.
    void progreso(const QString& clave, double fraccion);
    void fichasChanged();
    void fechasChanged();
    void tamanosChanged();
    // What the four maps above hold changed for these keys alone (a file recorded, or sent to the
    // trash): a list of the files updates their rows only. Sent after the maps' own signals.
    void entradasCambiaron(const QStringList& claves);
    // The maps above changed for any number of keys (a load, a rescan): a list starts over.
    void entradasRehechas();
    void cargadoChanged();
    void indiceGuardado();
    void refrescoTerminado();
    void listosChanged();
    void cacheEscucharChanged();
    void cacheEnCursoChanged();
    void topeCacheGBChanged();
    // A batch finished (its note is set just before).
    void tandaTerminada(int bajados, int faltaban);
    // An MP3 extraction ended, with or without a file.
    void mp3Terminado(const QString& clave, bool ok);

public:
    // What the disk work hands back to the main thread, and what a write takes with it.
    struct Revisado;
    struct Leido;
    struct Instantanea;

private:

    QCoro::Task<> cargar();
    QCoro::Task<> revisar(QHash<QString, QString> foto, quint64 revision);
    Instantanea instantanea() const;
    // Both index files as they are now, to be written off the main thread.
    EscritorEnFondo::Escritura escrituraIndices() const;
    void aplicarCarga(Leido leido, quint64 revision);
    void aplicarRevision(const QHash<QString, QString>& foto, Revisado revisado, quint64 revision);
    void anotarMontajes(const Revisado& revisado, quint64 revision);
    void rehacerFichas();
    void tocar(const QString& clave);
    bool tocadaDesde(const QString& clave, quint64 revision) const;
    void olvidarToques();

    // Each true when the value changed.
    bool setHechas(const QHash<QString, QString>& v);
    void setSinVolumen(const QHash<QString, QString>& v);
    bool setTamanos(const QHash<QString, qint64>& v);

    Catalogo& catalogo() const;
    Ajustes& ajustes() const;
    GenerosArtista& generos() const;
    // The file the key would take in `carpeta`: its reserved one, or the first name no other key
    // holds, reserves and no unrecorded file occupies.
    QString elegirDestino(const QString& clave, const QString& carpeta, const QString& nombre) const;
    void reservar(const QString& clave, const QString& ruta);
    void liberar(const QString& clave);
    void terminarIntento(const QString& clave);
    void guardarCacheYPublicar();
    // Moves the files and folders aside at once and deletes them on a worker.
    void borrarEnFondo(const QStringList& rutas);
    void quitarDeCache(const QString& clave);
    QCoro::Task<> promoverAlSalir(Tema tema);
    QCoro::Task<> bajarAlSalir(Tema tema);
    QCoro::Task<> prepararEnFondo(Tema tema);
    QCoro::Task<> tanda(QList<Tema> faltan, std::optional<QString> subcarpeta, QList<Tema> todas);
    QCoro::Task<> trabajoMP3(Tema tema, QString clave, QString ffmpeg);

    Avisos& m_avisos;
    QHash<QString, QString> m_hechas;
    QHash<QString, QString> m_sinVolumen;
    QHash<QString, double> m_enCurso;
    QHash<QString, Tema> m_fichas;
    // Records of the file that this version cannot read: written back as they came.
    QJsonObject m_fichasCrudas;
    // Records made from a file's name for want of the real one, which the next download replaces.
    QSet<QString> m_fichasRehechas;
    QHash<QString, double> m_fechas;
    QHash<QString, qint64> m_tamanos;
    // Key → the mount that holds its file, when that is not the root's: while that mount is
    // absent the file counts as on an unplugged disk, wherever the disk was mounted.
    QHash<QString, QString> m_montajes;
    std::optional<QString> m_ultimoFallo;

    // Name key → track key, over the recorded files; and each record's name key, kept so the
    // index is rebuilt without folding every title again.
    QHash<QString, QString> m_porNombre;
    QHash<QString, QString> m_nombreDe;

    QHash<QString, QPointer<QNetworkReply>> m_tareas;
    // Partial and temporary files being written now (with the transfer writing each, when one
    // does), so the quit ends them and takes them away.
    QHash<QString, QPointer<QNetworkReply>> m_partes;
    QDateTime m_inicio;

    QHash<QString, EnCache> m_cacheEscuchar;
    QSet<QString> m_cacheEnCurso;
    int m_borrando = 0;
    int m_lotesBorrados = 0;
    QSet<QString> m_cancelados;
    QSet<QString> m_bajandoPorArrastre;
    QHash<QString, QString> m_listos;
    QSet<QString> m_preparando;
    QHash<QString, Tema> m_arrastrados;
    std::optional<Tema> m_ultimoArrastrado;
    // The data of each key's latest drag, alive while its drag runs.
    QHash<QString, QPointer<QMimeData>> m_datosArrastre;
    // Key → file promised to it (a running download, or a drag's promised address), so that no
    // other track takes the same name meanwhile.
    QHash<QString, QString> m_reservas;
    Catalogo* m_catalogo = nullptr;
    Ajustes* m_ajustes = nullptr;
    GenerosArtista* m_generos = nullptr;

    QString m_indice;
    QString m_indiceFichas;
    QString m_cache;
    QDateTime m_ultimoRefresco;
    bool m_cargado = false;

    // Changes made on this thread while a load or a rescan looked at the disk win over what it saw.
    quint64 m_revision = 0;
    QHash<QString, quint64> m_tocadas;
    int m_lecturas = 0;

    // Coroutines waiting for the index read, a rescan applied.
    Esperas m_esperaCarga;
    Esperas m_esperaRefresco;

    // Writes run one at a time, in order, off the main thread.
    EscritorEnFondo m_escritor;
};
