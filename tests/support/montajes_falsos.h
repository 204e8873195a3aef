#pragma once

#include "platform/montajes.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

// A table of mounts the test fills. Besides the system's places for removable volumes, a test can
// name any folder of its own as a removable disk's mount point, so that files "on the disk" can be
// written. Read from other threads too. Installed for the object's life.
class MontajesFalsos final : public plataforma::Montajes
{
public:
    explicit MontajesFalsos(const QStringList& puntos = {}) : m_puntos(puntos) { plataforma::Montajes::instalar(this); }
    ~MontajesFalsos() override { plataforma::Montajes::instalar(nullptr); }
    MontajesFalsos(const MontajesFalsos&) = delete;
    MontajesFalsos& operator=(const MontajesFalsos&) = delete;

    // Replaces the mount points.
    void poner(const QStringList& puntos)
    {
        QMutexLocker l(&m_cerrojo);
        m_puntos = puntos;
    }
    void montar(const QString& punto)
    {
        QMutexLocker l(&m_cerrojo);
        m_puntos << punto;
    }
    void desmontar(const QString& punto)
    {
        QMutexLocker l(&m_cerrojo);
        m_puntos.removeAll(punto);
    }
    // `raiz` is where a removable disk mounts, whether it is mounted or not.
    void disco(const QString& raiz)
    {
        QMutexLocker l(&m_cerrojo);
        m_discos << QDir::cleanPath(raiz);
    }

    QStringList puntos() const override
    {
        QMutexLocker l(&m_cerrojo);
        return m_puntos;
    }
    std::optional<QString> volumen(const QString& ruta, const QStringList& montados) const override
    {
        const QString limpia = QDir::cleanPath(ruta);
        {
            QMutexLocker l(&m_cerrojo);
            for (const QString& raiz : m_discos) {
                if (limpia == raiz || limpia.startsWith(raiz + u'/'))
                    return raiz;
            }
        }
        return plataforma::Montajes::volumen(ruta, montados);
    }

private:
    mutable QMutex m_cerrojo;
    QStringList m_puntos;
    QStringList m_discos;
};
