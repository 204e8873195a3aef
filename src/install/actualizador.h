#pragma once

#include "app/comandos.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class Descargas;

// The program's own updates: where the service publishes them (the manifest, which also lists the
// current packages of the VirtualDJ plugins), the check at start, every six hours and on request, the
// signed download, and putting the new program file in place at quit or from the toolbar's notice.
//
// Only a build made to update itself, running as one program file in a folder the member can write,
// ever replaces itself. Any other copy (a system package, a developer build) only tells that a new
// version exists and opens its download page. Main thread only.
class Actualizador : public QObject, public Actualizaciones
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kCadaRevision{21600};
    // The name of the program file inside an update's archive, beside its "Info.json".
    static inline const QString kPrograma = QStringLiteral("vireluna");

    // The steps of putting the new file in place, in order (a test can make any of them fail).
    enum class Etapa { copiar, permisos, sincronizar, renombrar };

    struct Entorno
    {
        explicit Entorno(Descargas& d) : descargas(d) {}

        Descargas& descargas;
        bool ostrial = false;
        // The running version; "0" when unknown.
        QString actual;
        // The running build's edition code: an archive of another edition is refused.
        QString edicion;
        // The program file this copy replaces; empty when it never replaces itself.
        QString programa;
        // The keys that may sign an update.
        QList<QByteArray> claves;
        // Before each step of the replacement: false makes that step fail.
        std::function<bool(Etapa)> antesDe;
        // Starts the new copy, to begin once this process (pid) has ended; false when it did not start.
        std::function<bool(const QString& programa, qint64 pid)> lanzar;
        // Ends this run through the normal quit.
        std::function<void()> salir;

        // The running program's own: its version, edition, keys and program file (only in a build
        // made to update itself).
        static Entorno delPrograma(Descargas& descargas);
    };

    static Actualizador& shared();
    explicit Actualizador(Entorno entorno, QObject* parent = nullptr);
    ~Actualizador() override;

    // The service's web site + "/miembros/wp-content/uploads/vdj/app-mac.json".
    static QUrl manifiesto();
    // The folder of the download: "com.vireluna.pool/actualizacion" in the caches.
    static QString carpeta();
    // Whether dotted version `a` is newer than `que`.
    static bool mayor(const QString& a, const QString& que);

    // What the manifest announces: the version and the archive's address (both needed), the disk
    // image's address and the notes when it gives them. Addresses are absolute, with a host.
    struct Manifiesto
    {
        QString version;
        QUrl zip;
        std::optional<QUrl> dmg;
        QString notas;
    };
    static std::optional<Manifiesto> leerManifiesto(const QJsonObject& m);

    // The version downloaded, verified and waiting to be put in place (or, in a copy that never
    // replaces itself, the newer version found); set once for the rest of the run.
    const std::optional<QString>& versionLista() const { return m_lista; }
    bool revisando() const { return m_revisando; }
    const QString& notas() const { return m_notas; }
    // This copy cannot put the new version in place: its notice opens the download page instead.
    bool sinPermiso() const { return m_sinPermiso; }
    // The new program file, unpacked and verified.
    const std::optional<QString>& appNueva() const { return m_appNueva; }
    const QUrl& dmg() const { return m_dmg; }
    bool yaInstalando() const { return m_yaInstalando; }

    // Actualizaciones: the menu item and the settings' button; and whether the quit installs.
    void buscar() override { revisar(true); }
    bool lista() const override { return m_lista.has_value() && !m_renunciado; }

    // A check now and one every six hours for the rest of the run; nothing in the Ostrial edition.
    void arrancar();
    // One check; `aMano` when the member asked, the only time its outcome is told.
    QCoro::Task<> revisar(bool aMano);
    // Puts the verified file in place; with `reabrir` the new copy starts once this run has ended.
    void instalar(bool reabrir);
    // The program is being uninstalled: nothing is put in place for the rest of the run, so the quit
    // does not bring back the file that went to the trash.
    void renunciar() { m_renunciado = true; }

    // Replaces `destino` with a copy of `nuevo` in one rename: the copy is written beside it, made
    // executable and synced first, so a failure at any step leaves the old file as it was. The error,
    // or nothing when the new file is in place. Blocks.
    static std::optional<QString> reemplazar(const QString& nuevo, const QString& destino,
                                             const std::function<bool(Etapa)>& antesDe = {});

Q_SIGNALS:
    // Any of the published fields changed.
    void cambiado();
    void revisandoChanged();

private:
    struct Bajada;
    QCoro::Task<std::optional<Bajada>> bajar(QUrl zip);
    void nota(const QString& texto);
    void setRevisando(bool revisando);
    void setSinPermiso(bool sinPermiso);
    void abrirDmg();
    QCoro::Task<> reemplazarYReabrir(QString nuevo, QString destino);

    Entorno m_e;
    std::optional<QString> m_lista;
    bool m_revisando = false;
    QString m_notas;
    bool m_sinPermiso = false;
    std::optional<QString> m_appNueva;
    QUrl m_dmg;
    bool m_yaInstalando = false;
    bool m_latiendo = false;
    bool m_renunciado = false;
};
