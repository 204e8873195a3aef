#pragma once

#include "catalogue/tema.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>

// moc of Qt 6.4 cannot parse the standard <concepts> header that <coroutine> pulls in.
#ifndef Q_MOC_RUN
#include <coroutine>
#endif
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QNetworkReply;

// Coroutines waiting for a moment of the download manager (the index read, a rescan applied, the
// writes done), resumed in order when it comes. Kept apart from signals, so a waiter never depends
// on a queued call reaching an object that may be gone.
class EsperasDescargas
{
public:
    struct Espera
    {
        EsperasDescargas& lista;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> manija) { lista.m_manijas.push_back(manija); }
        void await_resume() const noexcept {}
    };
    Espera operator co_await() noexcept { return Espera{*this}; }
    void despertar()
    {
        const std::vector<std::coroutine_handle<>> manijas = std::exchange(m_manijas, {});
        for (const auto manija : manijas)
            manija.resume();
    }

private:
    std::vector<std::coroutine_handle<>> m_manijas;
};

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
    Q_PROPERTY(std::optional<QString> nota READ nota WRITE setNota NOTIFY notaChanged)
    Q_PROPERTY(std::optional<QString> aviso READ aviso WRITE setAviso NOTIFY avisoChanged)
    Q_PROPERTY(bool cargado READ cargado NOTIFY cargadoChanged)
public:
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
    explicit Descargas(QObject* parent = nullptr);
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
    // Whether the track can play without the network. Installed as Red::esLocal.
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
    // Whether a new progress value is worth a repaint: a step of 2 % or the end.
    static bool publicarProgreso(double fraccion, double& ultimaPublicada);

    // Text of the last single download that failed.
    const std::optional<QString>& ultimoFallo() const { return m_ultimoFallo; }
    void setUltimoFallo(const std::optional<QString>& texto) { m_ultimoFallo = texto; }

    // --- Note and warning ---------------------------------------------------------------------
    // A one-line note that clears itself 3 s after it was written, unless replaced.
    const std::optional<QString>& nota() const { return m_nota; }
    void setNota(const std::optional<QString>& nota);
    // A warning that stays until dismissed; each text written also goes to the action log.
    const std::optional<QString>& aviso() const { return m_aviso; }
    void setAviso(const std::optional<QString>& aviso);

    // --- Listening-cache limits (read side) ---------------------------------------------------
    // The cap in GiB under "cacheTopeGB"; 5 when missing, not a number or out of range.
    static double topeCacheGB();
    static qint64 limiteCacheBytes();
    // Entries that may go for size, least recently used first: neither already chosen nor the
    // track the player holds.
    static QStringList candidatosPorTamano(const QHash<QString, double>& usos, const QSet<QString>& yaElegidas,
                                           const std::optional<QString>& claveActual);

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

    // Tests stand in for the system here; empty functions use it. Whether a file's volume is
    // plugged in (read off the main thread), and moving a file to the trash.
    static inline std::function<bool(const QString&)> volumenPresente;
    static inline std::function<bool(const QString&)> aPapelera;

Q_SIGNALS:
    void hechasChanged();
    void sinVolumenChanged();
    void enCursoChanged();
    // One key's progress moved: a list repaints that row only.
    void progreso(const QString& clave, double fraccion);
    void fichasChanged();
    void fechasChanged();
    void tamanosChanged();
    void notaChanged();
    void avisoChanged();
    void cargadoChanged();
    void indiceGuardado();
    void refrescoTerminado();

public:
    // What the disk work hands back to the main thread, and what a write takes with it.
    struct Revisado;
    struct Leido;
    struct Instantanea;

private:

    QCoro::Task<> cargar();
    QCoro::Task<> revisar(QHash<QString, QString> foto, quint64 revision);
    QCoro::Task<> escribirEnFondo();
    Instantanea instantanea() const;
    void aplicarCarga(Leido leido, quint64 revision);
    void aplicarRevision(const QHash<QString, QString>& foto, Revisado revisado, quint64 revision);
    void tocar(const QString& clave);
    bool tocadaDesde(const QString& clave, quint64 revision) const;
    void olvidarToques();

    void setHechas(const QHash<QString, QString>& v);
    void setSinVolumen(const QHash<QString, QString>& v);
    void setTamanos(const QHash<QString, qint64>& v);
    QCoro::Task<> borrarNota(QString texto);

    QHash<QString, QString> m_hechas;
    QHash<QString, QString> m_sinVolumen;
    QHash<QString, double> m_enCurso;
    QHash<QString, Tema> m_fichas;
    // Records of the file that this version cannot read: written back as they came.
    QJsonObject m_fichasCrudas;
    QHash<QString, double> m_fechas;
    QHash<QString, qint64> m_tamanos;
    std::optional<QString> m_nota;
    std::optional<QString> m_aviso;
    std::optional<QString> m_ultimoFallo;

    // Name key → track key, over the recorded files; and each record's name key, kept so the
    // index is rebuilt without folding every title again.
    QHash<QString, QString> m_porNombre;
    QHash<QString, QString> m_nombreDe;

    QHash<QString, QPointer<QNetworkReply>> m_tareas;

    QString m_indice;
    QString m_indiceFichas;
    QString m_cache;
    QDateTime m_ultimoRefresco;
    bool m_cargado = false;

    // Changes made on this thread while a load or a rescan looked at the disk win over what it saw.
    quint64 m_revision = 0;
    QHash<QString, quint64> m_tocadas;
    int m_lecturas = 0;

    EsperasDescargas m_esperaCarga;
    EsperasDescargas m_esperaRefresco;
    EsperasDescargas m_esperaGuardado;

    // Writes run one at a time, in order, off the main thread.
    QThreadPool m_escritor;
    bool m_guardando = false;
    bool m_guardarOtraVez = false;
};
