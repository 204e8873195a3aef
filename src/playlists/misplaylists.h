#pragma once

#include "base/esperas.h"
#include "base/vecino.h"
#include "playlists/miplaylist.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <chrono>
#include <optional>

class Cuenta;
class Descargas;
class EstadoVecinos;
class Navegacion;
class Red;

// The offline copies of the playlists kept available without internet.
class CopiasSinInternet
{
public:
    virtual ~CopiasSinInternet() = default;
    // Downloads what the playlist still lacks; without notes when `callado`.
    virtual void bajarLoQueFalta(const QString& id, bool callado) = 0;
    // Stops the playlist's running batch.
    virtual void cancelarTanda(const QString& id) = 0;
    // The network is back (or the store starts): the batches go on; only the downloads when
    // `soloBajar`.
    virtual void alVolverLaRed(bool soloBajar) = 0;
};

// The built-in walkthroughs, which take the start over when the environment names a phase.
class GuionesDeArranque
{
public:
    virtual ~GuionesDeArranque() = default;
    virtual std::optional<QString> fase() const = 0;
    // The general walkthrough, and one phase of the set builder's.
    virtual void correr() = 0;
    virtual void correrSigmix(const QString& fase) = 0;
};

// The member's own playlists: the list, its file "mis-playlists.json", the edits every screen makes,
// what of a playlist is on disk, and the two-way sync with the account's copy on the service. One
// instance, on the main thread; the file is read and written off it.
class MisPlaylists : public QObject
{
    Q_OBJECT
public:
    // A playlist kept available without internet: the track keys its batches downloaded.
    struct Offline
    {
        QStringList bajadas;
        std::optional<QDateTime> ultima;
        friend bool operator==(const Offline&, const Offline&) = default;
    };
    // A running offline batch.
    struct Progreso
    {
        int hechos = 0;
        int total = 0;
        int fallos = 0;
        friend bool operator==(const Progreso&, const Progreso&) = default;
    };
    // Where one track of a playlist stands.
    struct Estado
    {
        enum class Caso {
            bajando,       // a download runs; `progreso` 0…1
            enDisco,       // the download manager knows its file
            sinBajar,      // a pool or engine track not on disk
            local,         // a library track whose file is there
            desconectada,  // a library track on a disk that is not plugged in
            noEsta,        // a library track whose disk is there but whose file is gone
        };
        Caso caso = Caso::sinBajar;
        double progreso = 0;
        friend bool operator==(const Estado&, const Estado&) = default;
    };
    // Everything "mis-playlists.json" holds.
    struct Disco
    {
        QList<MiPlaylist> lista;
        // Deleted here; the service has not confirmed it yet.
        QSet<QString> borradas;
        QHash<QString, Offline> sinInternet;
        std::optional<QDateTime> ultimaSinc;
        // The service's number of the account whose playlists these are.
        std::optional<qint64> cuenta;

        // Compact JSON; dates in seconds since 2001, as the file has always had them.
        QByteArray codificar() const;
        // What can be read of a file: a playlist, deletion or offline entry that cannot be read
        // costs only itself, a track only itself. `entero` tells whether nothing was left out.
        static Disco leer(const QByteArray& archivo, bool* entero = nullptr);
        friend bool operator==(const Disco&, const Disco&) = default;
    };
    // What reading the files gave, and what a write takes with it.
    struct Leido;
    struct Foto;

    // The periodic sync, and the wait after the last edit.
    static constexpr std::chrono::seconds kCadaSinc{180};
    static constexpr std::chrono::milliseconds kTrasEditar{1500};

    static MisPlaylists& shared();
    // Reads the files in the background, starts the periodic sync and follows the network's return.
    MisPlaylists(Cuenta& cuenta, Descargas& dl, Navegacion& nav, EstadoVecinos& estado, Red& red,
                 QObject* parent = nullptr);
    ~MisPlaylists() override;

    // --- Published state ----------------------------------------------------------------------
    const QList<MiPlaylist>& lista() const { return m_disco.lista; }
    const QHash<QString, Offline>& sinInternet() const { return m_disco.sinInternet; }
    const QHash<QString, Progreso>& progreso() const { return m_progreso; }
    bool sincronizando() const { return m_sincronizando; }
    const std::optional<QDateTime>& ultimaSinc() const { return m_disco.ultimaSinc; }
    const QSet<QString>& borradas() const { return m_disco.borradas; }
    std::optional<qint64> cuenta() const { return m_disco.cuenta; }
    // Whether the file has been read (until then the list holds only what was made meanwhile).
    bool cargado() const { return m_cargado; }
    // "mis-playlists.json" in the program's folder.
    const QString& archivo() const { return m_archivo; }

    // --- Operations ---------------------------------------------------------------------------
    // After sign-in: one sync, then the offline copies go on; a walkthrough phase takes over instead.
    void arrancar();
    std::optional<MiPlaylist> playlist(const QString& id) const;
    // A new playlist at the end: "Mi playlist" for a blank name (any other name as given), each
    // track key once.
    MiPlaylist crear(const QString& nombre, const QList<Tema>& temas, const QString& fuente = {},
                     const QString& enlace = {});
    // The tracks not in the playlist yet, at the end; how many went in.
    int anadir(const QList<Tema>& temas, const QString& id);
    // The same at `pos` (clamped; the end when none); nothing new changes nothing.
    int insertar(const QList<Tema>& temas, const QString& id, std::optional<qsizetype> pos = std::nullopt);
    // anadir() and a note that says how it went.
    void anadirConNota(const QList<Tema>& temas, const QString& id);
    // The tracks at those positions; positions outside the playlist are passed over.
    void quitar(const QSet<qsizetype>& posiciones, const QString& id);
    // Every track with that track's key.
    void quitar(const Tema& tema, const QString& id);
    // The tracks at those positions, in their order, to just before the track at `destino` (the end
    // when it is the count). Positions outside the playlist are passed over, and a destination
    // outside it moves nothing.
    void mover(const QString& id, const QSet<qsizetype>& posiciones, qsizetype destino);
    // Trimmed of spaces and tabs; a blank name changes nothing.
    void renombrar(const QString& id, const QString& nombre);
    std::optional<MiPlaylist> duplicar(const QString& id);
    // Gone from here at once; from the service at the next sync. Downloaded files stay.
    void borrar(const QString& id);

    Estado estado(const Tema& tema) const;
    // Tracks still to download (library tracks never are), repeats included.
    QList<Tema> faltan(const MiPlaylist& p) const;
    int enDisco(const MiPlaylist& p) const;
    qint64 bytes(const MiPlaylist& p) const;
    // A name a file can take: the nine characters no file system accepts, line breaks and other
    // control characters become spaces; blanks go from both ends.
    static QString limpio(const QString& nombre);

    // Runs sync passes until none is asked for, or joins the running one; returns when they ended.
    QCoro::Task<> sincronizar();

    // The later pieces of this part and the walkthroughs.
    Vecino<CopiasSinInternet> copias{"MisPlaylists.copias", Parte::misPlaylists};
    Vecino<GuionesDeArranque> guiones{"MisPlaylists.guiones", Parte::guiones};

    // --- Files --------------------------------------------------------------------------------
    QCoro::Task<> esperarCarga();
    // Resumes once no write of the file is running or pending.
    QCoro::Task<> esperarGuardado();
    // Writes the file now, on this thread, after the write that runs; reads it first when the
    // background read has not ended. For the quit.
    void terminarGuardado();

Q_SIGNALS:
    void listaChanged();
    void sinInternetChanged();
    void progresoChanged();
    void sincronizandoChanged();
    void ultimaSincChanged();
    void cargadoChanged();
    // A write of the file ended.
    void archivoGuardado();

private:
    // The offline copies keep the `sinInternet` entries and the runs' `progreso`.
    friend class CopiasPlaylists;

    QCoro::Task<> cargar();
    void aplicarCarga(Leido leido);
    void guardar();
    QCoro::Task<> escribirEnFondo();
    Foto foto() const;
    // Keeps the other account's playlists as "mis-playlists.cuenta-<n>.json" (a free name, never an
    // earlier copy's); false when no copy could be written.
    QCoro::Task<bool> apartarCuenta(qint64 anterior);

    // The common path of every change to one playlist: the change, its time, pending, saved, synced.
    template <typename Cambio>
    void cambiar(const QString& id, Cambio cambio);
    qsizetype indice(const QString& id) const;
    void publicarLista();
    void publicarBarra();
    void setSincronizando(bool v);

    void programarSinc();
    QCoro::Task<> sincronizarTrasEditar(quint64 generacion);
    QCoro::Task<> sincronizarCada();
    QCoro::Task<> arrancarSinc();
    QCoro::Task<> sincronizarUnaVez();
    struct Subida;
    QCoro::Task<std::optional<Subida>> subir(MiPlaylist p);

    void bajarLoQueFalta(const QString& id);
    void cancelarTanda(const QString& id);

    Cuenta& m_sesion;
    Descargas& m_dl;
    Navegacion& m_nav;
    EstadoVecinos& m_estado;
    Red& m_red;
    QString m_archivo;

    Disco m_disco;
    QHash<QString, Progreso> m_progreso;

    bool m_sincronizando = false;
    bool m_otraSinc = false;
    // The delayed sync still wanted: a newer edit replaces it.
    quint64 m_tareaSinc = 0;
    Esperas m_finSinc;

    bool m_cargado = false;
    bool m_guardarAlCargar = false;
    Esperas m_esperaCarga;

    // Writes run one at a time, in order, off the main thread.
    QThreadPool m_escritor;
    bool m_guardando = false;
    bool m_guardarOtraVez = false;
    // A state not written yet.
    bool m_porEscribir = false;
    // Every change to what the file holds.
    quint64 m_revision = 0;
    // The old imported-playlists file, moved aside once the migrated playlists are on disk.
    std::optional<QString> m_moverCrates;
    Esperas m_esperaGuardado;
};
