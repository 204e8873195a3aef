#pragma once

#include "vdj/library/carpetasvdj.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Cuenta;
class Descargas;
class EstadoVecinos;
class Preferencias;
class PuenteVDJ;
class QTemporaryDir;
class QWindow;
struct Cita;
namespace zip {
struct Entrada;
}

// The manager of one of the maker's two VirtualDJ plugins: the booth plugin "Palcoral" (the bridge
// inside VirtualDJ, a browser source and an auto-start bundle) or the engine plugin "Zenobra" (the
// Fonarium, Cinarium and Corivox sources). It tells whether VirtualDJ is here, which plugin version
// is on disk and which one runs, the newest package the service offers, one state made of these,
// when the plugin notice shows, and keeps the plugin log. The run has exactly two, shared() and
// zenobra(); every plugin view watches the same one, so an install shows in all of them at once.
class PluginVDJ : public QObject, public PluginCarpetasVDJ
{
    Q_OBJECT
public:
    enum class Cual { palcoral, zenobra };
    using Estado = PluginCarpetasVDJ::Estado;

    // The step of an install in progress.
    struct Paso
    {
        enum class Tipo { error, nada, bajando, verificando, instalador, listo };
        Tipo tipo = Tipo::nada;
        // What the member is shown of a failure.
        QString error;

        static Paso fallo(const QString& texto) { return {Tipo::error, texto}; }
        friend bool operator==(const Paso&, const Paso&) = default;
    };

    // What the disk shows of the plugin.
    struct FotoDisco
    {
        // Booth plugin: from its bundle's "Info.plist" ("0" when that cannot be read); engine
        // plugin: from its package receipt.
        std::optional<QString> version;
        // When its files last changed (engine plugin: or when its package was placed, if later).
        std::optional<QDateTime> fecha;
        // Found only in plugin folders meant for another kind of machine.
        bool fueraDeSitio = false;
        // The booth plugin's auto-start bundle is there, or its version needs none.
        bool arranque = true;
        // Plugin files were found at all.
        bool hay = false;

        friend bool operator==(const FotoDisco&, const FotoDisco&) = default;
    };

    // A package of the plugin: its version and where to download it.
    struct Paquete
    {
        QString version;
        QUrl direccion;
    };

    // What the manager reads of the rest of the program.
    struct Entorno
    {
        PuenteVDJ& puente;
        Cuenta& cuenta;
        EstadoVecinos& estado;
        Preferencias& preferencias;
        // The main window the companion mode holds; nullptr while there is none.
        std::function<QWindow*()> ventana;
        // The downloads: the package's transfer and the floating note.
        Descargas& descargas;
        // Stores the default browser folders for a newly installed booth plugin, when none are chosen.
        std::function<void()> carpetasPorDefecto;
    };
    // A text asked for each time it is shown, so a question made again after a change of language
    // says it in the new one.
    using Texto = std::function<QString()>;
    // Asks the member to confirm (the message and its explanation) without stopping the event loop;
    // the plugin views lend it. True: go ahead.
    using Confirmar = std::function<QCoro::Task<bool>(Texto mensaje, Texto informativo)>;

    // The booth plugin's manager and the engine plugin's.
    static PluginVDJ& shared();
    static PluginVDJ& zenobra();

    PluginVDJ(Cual cual, Entorno entorno, QObject* parent = nullptr);
    ~PluginVDJ() override;

    // --- What it is -------------------------------------------------------------------------------
    Cual cual() const { return m_cual; }
    bool esZenobra() const { return m_cual == Cual::zenobra; }
    // The plugin in running text, and as a title.
    QString nombre() const;
    QString nombreCorto() const;
    // "palcoral" or "zenobra": also its key in the service's lists.
    static QString crudo(Cual cual);
    // The state's name as the plugin log writes it ("sinVDJ", "falta", "viejo", "alDia").
    static QString crudo(Estado estado);

    // The package the build carries, in force until the service offers a newer one.
    static Paquete respaldo(Cual cual);
    // The newest package above `piso` that the service's lists offer of the plugin whose key is
    // `clave` ("/vdj/descargas", "app-mac.json" and "/vdj/version"; a list that did not come is
    // nothing): only installer packages on the service's own host. `ofertas` gets one line per offer.
    static Paquete masNueva(const Paquete& piso, const QString& clave, const std::optional<QJsonObject>& descargas,
                            const std::optional<QJsonObject>& manifiesto, const std::optional<QJsonObject>& version,
                            QStringList& ofertas);
    // The service's lists of plugin packages.
    static QString descargasServidor();
    static QString versionServidor();
    // Where the program notes the engine plugin's package once it placed it (keys "PackageVersion"
    // and "InstallDate").
    static QString reciboZenobra();

    // --- Published state ------------------------------------------------------------------------------
    Estado estado() const override { return m_estado; }
    std::optional<QString> enDisco() const override { return m_enDisco; }
    // The version the running booth plugin reports (never for the engine plugin).
    std::optional<QString> corriendo() const override { return m_corriendo; }
    // The newest version known and its package.
    const QString& ultima() const { return m_ultima; }
    const QUrl& enlace() const { return m_enlace; }
    const Paso& paso() const { return m_paso; }
    void setPaso(const Paso& paso);
    // The package's download, 0…1; nothing while none runs.
    std::optional<double> progreso() const { return m_progreso; }
    void setProgreso(std::optional<double> progreso);
    // The explanation of the plugin is asked for (the main window shows it).
    bool verQueEs() const { return m_verQueEs; }
    void setVerQueEs(bool v);
    // The companion button shows its one-time hint while this holds; it lowers it when done.
    bool globoCompa() const { return m_globoCompa; }
    void setGloboCompa(bool v);
    // The notice was closed, put off or became needless after it showed, in this run.
    bool cerradoEstaSesion() const { return m_cerradoEstaSesion; }
    // The notice came on screen in this run.
    bool salioEstaSesion() const { return m_salioEstaSesion; }

    // The plugin is there (current or not); the booth plugin also whenever the bridge answers.
    bool hayPlugin() const;
    // VirtualDJ counts as installed: on disk, running, or the developer's test folder is set.
    bool vdjInstalado() const;

    // --- Checking ---------------------------------------------------------------------------------------
    // Starts the manager once: follows VirtualDJ, the bridge and the program coming to the front,
    // checks, then asks the service for the newest package (and the booth plugin offers its hint).
    void arrancar();
    // Reads the disk (away from the window's thread) and the bridge, and computes the state. A check
    // begun later wins over one still reading; either way, when this returns the state reflects a
    // reading begun no earlier than the call.
    QCoro::Task<> revisar();
    // The newest package of the service's lists, at most once per 30 minutes.
    QCoro::Task<> consultarServidor();
    // The version a package's file name carries ("Vireluna-VirtualDJ-1.3.1.pkg" → "1.3.1").
    static std::optional<QString> versionDelNombre(const QString& nombre);

    // --- The plugin files ---------------------------------------------------------------------------
    // Here VirtualDJ is its Windows program under Wine, whatever the processor: its plugin folders
    // are those of an Intel machine.
    static constexpr bool esArm = false;
    // Every plugin folder VirtualDJ uses, and those meant for this machine.
    static const QStringList& carpetasPlugins();
    static const QStringList& carpetasPropias();
    // VirtualDJ's home folders to search: the developer's test folder when one is set (read from
    // the settings, so on the window's thread), else those that exist, preferring the ones with
    // VirtualDJ's "settings.xml".
    static QStringList bases();
    static QStringList bases(const QString& carpetaPrueba);
    // What the disk shows of each plugin under those home folders. Only reads; any thread.
    static FotoDisco leerDisco(const QStringList& bases);
    static FotoDisco leerDiscoZenobra(const QStringList& bases);

    // --- The notice -------------------------------------------------------------------------------
    // The plugin is missing or old.
    bool necesitaAviso() const;
    // The notice must show: an install runs or ended, or the plugin needs it and it was neither put
    // off nor closed.
    bool verAviso() const;
    // The notice came on screen.
    void seVio();
    // Put off for 7 days, across runs.
    void ahoraNo();
    // Closed for this run; an install being watched is no longer.
    void cerrarAviso();

    // The watch over an install in progress: the install starts one and reads the flag after each of
    // its waits; closing the notice lowers it.
    std::shared_ptr<const bool> nuevaVigia();
    bool vigilando() const { return m_vigia != nullptr; }

    // --- Installing ---------------------------------------------------------------------------------
    // A package is being downloaded, checked or placed: no second install or removal meanwhile.
    bool ocupado() const;
    // Downloads the newest package, checks its signature, places its files in VirtualDJ's plugin
    // folder and follows it until it has taken. Nothing while busy.
    void instalar();
    // VirtualDJ has to be restarted to load the installed plugin.
    bool faltaReiniciar();
    bool reinicioPendiente() const { return m_reinicioPendiente; }
    // VirtualDJ is open and answering, with decks and none of them playing.
    bool puedeCerrarVDJ() const;
    // Asks VirtualDJ to close when nothing plays, or tells the member to do it.
    void cerrarVDJ();
    // The package's files placed under `casa` (a VirtualDJ home folder): every entry must lie in a
    // ".bundle" under one of the plugin folders; each bundle replaces the one there whole, and on any
    // failure the old ones come back. The error, or nothing when all are in place. Any thread.
    static std::optional<QString> colocar(const QList<zip::Entrada>& entradas, const QString& casa);
    // The home folder the program installs into: the test folder, or the one with VirtualDJ's
    // "settings.xml"; nothing when VirtualDJ never ran.
    static std::optional<QString> casaParaInstalar(const QString& carpetaPrueba);

    // --- Removing ---------------------------------------------------------------------------------
    // The plugin's files and folders on disk, and of them those inside VirtualDJ's folders.
    QStringList archivos() const;
    QStringList enVirtualDJ() const;
    bool hayArchivos() const { return !enVirtualDJ().isEmpty(); }
    void ponerConfirmacion(Confirmar confirmar) { m_confirmar = std::move(confirmar); }
    // Asks, closes VirtualDJ and deletes the plugin's files; the outcome goes to the note.
    QCoro::Task<> desinstalar();

    // --- The plugin log ---------------------------------------------------------------------------
    // One line of the plugin log, tagged for the engine plugin.
    void anotar(const QString& texto) override;
    // ~/Library/Logs/Vireluna-plugin.log
    static QString registro();
    // Opens the log in the desktop's program for it.
    static void verRegistro();

    // --- Inner state, for tests -----------------------------------------------------------------
    // Checks begun so far, and whether one is still reading.
    quint64 revisiones() const { return m_revisiones; }
    bool revisando() const { return m_aplicada < m_revisiones; }

Q_SIGNALS:
    void estadoChanged();
    void enDiscoChanged();
    void corriendoChanged();
    // `ultima` and `enlace`.
    void ultimaChanged();
    void pasoChanged();
    void progresoChanged();
    void verQueEsChanged();
    void globoCompaChanged();
    void cerradoEstaSesionChanged();
    // Something verAviso() reads changed.
    void avisoChanged();
    // A check found an install in the Installer or finished: the install decides whether it took.
    void instalacionPorMirar();

private:
    struct Lectura;
    static Lectura leer(Cual cual, const QString& carpetaPrueba);
    void aplicar(const Lectura& lectura);
    std::optional<QString> vivo() const;
    QString carpetaPrueba() const;
    bool pospuesto() const;
    void setEstado(Estado estado);
    void setEnDisco(const std::optional<QString>& v);
    void setCorriendo(const std::optional<QString>& v);
    void setUltima(const Paquete& paquete);
    void setCerradoEstaSesion(bool v);
    void pasarAVecinos();
    void seguirPuente();
    void revisarLuego();
    static void considerar(Paquete& mejor, QStringList& ofertas, const std::optional<QString>& version,
                           const std::optional<QString>& direccion, const QString& fuente);
    static QCoro::Task<std::optional<QJsonObject>> json(QString direccion);
    QCoro::Task<> quizasGlobo();
    bool aLaVista() const;
    QCoro::Task<> instalarAhora();
    void vigilar();
    void mirarSiQuedo();
    void fallar(const QString& texto);
    int pedirCierreVDJ();

    const Cual m_cual;
    Entorno m_e;
    Estado m_estado = Estado::sinVDJ;
    std::optional<QString> m_enDisco;
    std::optional<QString> m_corriendo;
    QString m_ultima;
    QUrl m_enlace;
    Paso m_paso;
    std::optional<double> m_progreso;
    bool m_verQueEs = false;
    bool m_globoCompa = false;
    bool m_cerradoEstaSesion = false;
    bool m_salioEstaSesion = false;
    std::shared_ptr<bool> m_vigia;
    // Readings of the monotonic clock: the last server query and the last check.
    std::optional<std::chrono::nanoseconds> m_consultado;
    std::optional<std::chrono::nanoseconds> m_ultimaRevision;

    bool m_arrancado = false;
    // The bridge's flags as last followed, so that a repeated value starts no check.
    bool m_abierto = false;
    bool m_conectado = false;
    // Checks begun and the newest one applied; the older ones still reading wait for it.
    quint64 m_revisiones = 0;
    quint64 m_aplicada = 0;
    std::vector<std::shared_ptr<Cita>> m_esperanRevision;
    // A check has been applied: the neighbours may be told where the plugin stands.
    bool m_conocido = false;

    // The install: the package's files being placed, the disk before, the state when it began,
    // VirtualDJ still running the old plugin, and the private folder of the download.
    bool m_colocando = false;
    std::pair<std::optional<QString>, std::optional<QDateTime>> m_antes;
    Estado m_estadoAlInstalar = Estado::falta;
    bool m_reinicioPendiente = false;
    std::unique_ptr<QTemporaryDir> m_temporal;
    Confirmar m_confirmar;
};

// The two managers of the run, built together by the plugins' part.
class PluginsVDJ
{
public:
    explicit PluginsVDJ(const PluginVDJ::Entorno& entorno);

    PluginVDJ palcoral;
    PluginVDJ zenobra;
};
