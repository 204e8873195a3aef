#pragma once

#include "base/sql.h"
#include "vdj/library/energia.h"
#include "vdj/library/pistavdj.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The local, searchable copy of the DJ's VirtualDJ library: one SQLite file with a full-text table,
// fed from VirtualDJ's "database.xml" files (sources). One connection, shared by every caller; each
// operation holds the store's lock while it uses it, so statement sequences never interleave. The
// XML is parsed and folders are listed outside the lock.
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
    // Reads the source and replaces its tracks in one transaction. Nothing when the file could not
    // be read to its end or the replacement did not commit: the source's previous tracks and its
    // recorded date and size then stay, so it is read again next time. `motivo` says why.
    std::optional<Lectura> leer(const FuenteVDJ& fuente, const std::function<void(int)>& avance = {},
                                QString* motivo = nullptr);
    // Removes the source with its tracks.
    bool olvidar(const QString& archivo);
    QList<EstadoFuenteVDJ> estadoFuentes();

    // --- Queries ----------------------------------------------------------------------------------
    // The full-text match of the user's words (each a quoted prefix); nothing when there is no word.
    static std::optional<QString> consulta(const QString& texto);
    struct Resultado
    {
        QList<PistaVDJ> pistas;
        qint64 total = 0;
    };
    Resultado buscar(const QString& texto, FiltroVDJ filtro, OrdenVDJ orden, int limite, bool sinKaraoke,
                     std::optional<std::pair<int, int>> energia = std::nullopt,
                     std::optional<std::pair<double, double>> bpm = std::nullopt, const QStringList& keys = {});
    // Tracks with key and tempo whose tempo fits `bpm` (also at double and half tempo).
    QList<PistaVDJ> compatibles(double bpm, double tol = 0.06, int limite = 3000);
    // Mix candidates for the set builder, newest first.
    QList<PistaVDJ> mezclables(double bpm, double tol = Mezcla::bpmCero, int limite = 4000);
    // [title, artist] of every karaoke track, for the public request page.
    QList<QStringList> karaokesPublico(int limite = 40000);
    QHash<QString, PistaVDJ> pistas(const QStringList& rutas);

    // The comparison form of a title or an artist.
    static QString limpio(const QString& texto);
    // The library file that best stands for a song as a person typed it.
    std::optional<PistaVDJ> mejorPara(const QString& titulo, const QString& artista, bool karaoke, bool video);

    // --- Energy -----------------------------------------------------------------------------------
    void activarEnergia();
    bool conEnergia() const { return m_conEnergia; }
    QList<QPair<QString, double>> pendientesEnergia(int limite, const QStringList& primero = {});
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

private:
    BibliotecaVDJ(std::unique_ptr<BaseSQL> db, std::optional<QString> apartado);
    QString columnas() const;
    QString unionEnergia() const;
    PistaVDJ pista(const Sentencia& s) const;
    QList<PistaVDJ> pistasDe(const QString& sql, const QList<ValorSQL>& valores);

    std::unique_ptr<BaseSQL> m_db;
    QMutex m_lock;
    std::atomic<bool> m_conEnergia = false;
    std::optional<QString> m_apartado;
};
