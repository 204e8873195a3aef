/*
 * Lists the system's mount points, from `/proc/self/mounts` or, when that cannot be opened, from
 * QStorageInfo, and guards which table the process uses. A handle from actual() holds the read
 * lock for its whole life and instalar() takes the write lock, so a swap waits until the last
 * handle is gone. A thread that still holds a handle must not call instalar(): it would wait for
 * itself.
 */
#include "montajes.h"

#include "volumenes.h"

#include <QFile>
#include <QReadWriteLock>
#include <QStorageInfo>

namespace plataforma {

namespace {

// The table's fields escape spaces, tabs, newlines and backslashes as three octal digits.
QString desescapar(const QByteArray& campo)
{
    QByteArray r;
    r.reserve(campo.size());
    for (qsizetype i = 0; i < campo.size(); ++i) {
        // In `MI\040USB` the digits 040 are octal for 32, a space, which gives `MI USB`. A
        // backslash without three octal digits after it is kept as it stands.
        if (campo.at(i) == '\\' && i + 3 < campo.size()) {
            const QByteArray octal = campo.mid(i + 1, 3);
            bool ok = false;
            const int valor = octal.toInt(&ok, 8);
            if (ok && octal.size() == 3) {
                r.append(static_cast<char>(valor));
                i += 3;
                continue;
            }
        }
        r.append(campo.at(i));
    }
    return QString::fromUtf8(r);
}

class MontajesSistema final : public Montajes
{
public:
    QStringList puntos() const override
    {
        QStringList puntos;
        QFile tabla(QStringLiteral("/proc/self/mounts"));
        if (tabla.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lineas = tabla.readAll().split('\n');
            for (const QByteArray& linea : lineas) {
                const QList<QByteArray> campos = linea.split(' ');
                // The piece after the last newline is empty and has a single field, so it is
                // skipped here.
                if (campos.size() >= 2)
                    puntos << desescapar(campos.at(1));
            }
            return puntos;
        }
        // Systems without that table (the Mac).
        for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
            puntos << v.rootPath();
        return puntos;
    }
};

MontajesSistema montajesSistema;
// A read on one thread may nest another: recursive, so a waiting install cannot block it.
QReadWriteLock cerrojo(QReadWriteLock::Recursive);
const Montajes* montajesActual = &montajesSistema;

} // namespace

std::optional<QString> Montajes::volumen(const QString& ruta, const QStringList& montados) const
{
    return plataforma::volumen(ruta, montados);
}

Montajes::EnUso::EnUso()
{
    cerrojo.lockForRead();
    m_montajes = montajesActual;
}

Montajes::EnUso::~EnUso()
{
    // The recursive lock counts its readers by thread, so a handle must end on the thread that
    // made it.
    cerrojo.unlock();
}

Montajes::EnUso Montajes::actual()
{
    return {};
}

void Montajes::instalar(Montajes* montajes)
{
    QWriteLocker l(&cerrojo);
    // The table is not owned: the caller keeps it alive until another one is installed.
    montajesActual = montajes ? montajes : &montajesSistema;
}

} // namespace plataforma
