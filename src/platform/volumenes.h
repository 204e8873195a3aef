#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <optional>

// Files on removable disks: a DJ's downloads often live on an external drive that is not always
// plugged in, and a missing file there means "not here now", not "gone". The functions without a
// list of mount points read the table of mounts in use (montajes.h).
namespace plataforma {

// The mount point of the removable volume that holds `ruta`, by where the system mounts such
// volumes: "/Volumes/<name>" on the Mac; "/media/<user>/<name>" (or "/media/<name>"),
// "/run/media/<user>/<name>" and "/mnt/<name>" on Linux. Nothing for a path on the system's own
// disks, which are always there.
std::optional<QString> volumen(const QString& ruta);
// The same, against a given list of mount points (it decides between "/media/<name>" and
// "/media/<user>/<name>").
std::optional<QString> volumen(const QString& ruta, const QStringList& montados);

// The mount points the system has now.
QStringList puntosMontados();
// Whether `puntoDeMontaje` is mounted now.
bool montado(const QString& puntoDeMontaje);

// Whether the volume that holds `ruta` is there: always for the system's disks; for a removable
// volume, whether it is mounted. Says nothing about the file itself.
bool volumenPresente(const QString& ruta);
bool volumenPresente(const QString& ruta, const QStringList& montados);

// The mount point that holds `ruta` (the longest mount point it lies under), given the mount
// points now; nothing when that is the root's. Unlike volumen(), any mount counts, wherever it is.
std::optional<QString> montajeDe(const QString& ruta);
std::optional<QString> montajeDe(const QString& ruta, const QStringList& montados);

// The mount points of the removable volumes mounted now (each the volume root of itself), sorted.
QStringList volumenesExtraibles();
QStringList volumenesExtraibles(const QStringList& montados);

// Tells when a removable volume is mounted or unmounted. The kernel marks its table of mounts when
// it changes; the watcher then reads the table again and reports the differences, on the thread
// it lives on (the main thread for shared()).
class VigiaMontajes : public QObject
{
    Q_OBJECT
public:
    static VigiaMontajes& shared();
    explicit VigiaMontajes(QObject* parent = nullptr);
    ~VigiaMontajes() override;

    // The removable volumes known at the last look.
    QStringList volumenes() const { return m_volumenes; }
    // Reads the table now and reports what changed (the kernel's mark calls it; tests too).
    void revisar();

Q_SIGNALS:
    void montado(const QString& puntoDeMontaje);
    void desmontado(const QString& puntoDeMontaje);

private:
    QStringList m_volumenes;
    int m_fd = -1;
    QSocketNotifier* m_aviso = nullptr;
};

} // namespace plataforma
