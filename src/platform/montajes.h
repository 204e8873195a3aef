#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace plataforma {

// The system's table of mounts, and where on it removable volumes go. Read from any thread (the
// download manager checks its files in the background); tests install a fake that they fill.
class Montajes
{
public:
    virtual ~Montajes() = default;

    // The mount points the system has now, as its table writes them.
    virtual QStringList puntos() const = 0;
    // The mount point of the removable volume that holds `ruta`, mounted now or not, given the
    // mount points now; nothing for a path on the system's own disks. The system answers by where
    // it mounts such volumes: plataforma::volumen(ruta, montados).
    virtual std::optional<QString> volumen(const QString& ruta, const QStringList& montados) const;

    // The table in use, kept installed for as long as the handle lives, so that a read on another
    // thread never meets a fake that its test is removing.
    class EnUso
    {
    public:
        EnUso();
        ~EnUso();
        EnUso(const EnUso&) = delete;
        EnUso& operator=(const EnUso&) = delete;
        const Montajes* operator->() const { return m_montajes; }

    private:
        const Montajes* m_montajes;
    };

    // The system's table, unless a test installed another.
    static EnUso actual();
    // Replaces the table for the whole process, once no read of the old one runs; nullptr restores
    // the system's.
    static void instalar(Montajes* montajes);
};

} // namespace plataforma
